#pragma once

#include "domain/Tile.h"
#include "ui/MahjongDialog.h"

#include <QList>
#include <QPointer>

#include <memory>

class MeldChoice;
class QFrame;
class QHBoxLayout;
class QKeySequence;
class QShortcut;
class QVBoxLayout;
class UPushButton;

// The claim panel: the claims the server offers the own player for one suggestion, one row
// per chow, pong or kong, the Mahjong button for a win, and Pass or Close. It only reports
// the choice; the table window turns it into the request. One panel lives for one
// suggestion.
class MeldAuction : public MahjongDialog {
    Q_OBJECT
public:
    // What the panel is shown for.
    enum Mode { ClaimDiscard = 0, SelfDrawnWin = 1, RobKong = 2, ReplaceTiles = 3 };
    Q_ENUM(Mode)

    explicit MeldAuction(QWidget* parent);
    ~MeldAuction() override;

    void setDefaultActionKey(const QKeySequence& key);
    // Adds one offer. A win shows the Mahjong button; an offer no row can draw (riichi, pong
    // to kong, pair, bonus, a chow without the claimed tile) is left out with a warning and
    // false. Either way the panel may be passed from then on.
    bool addMeldChoice(const meld_offer& offer, tile claimedTile);
    // Stores the mode and sets the title; a mode outside 0-3 has none.
    void setMode(int mode);
    int mode() const { return m_mode; }
    void showPassButton();
    void showCloseButton();
    // No rows, nothing offered, every button hidden.
    void clear();

    static QString modeTitle(int mode);

    QList<MeldChoice*> choices() const;
    bool isMahjongOffered() const { return m_mahjongOffered; }
    bool isPassAllowed() const { return m_passAllowed; }
    QFrame* form() const { return m_content; }
    UPushButton* mahjongButton() const;
    UPushButton* passButton() const;
    UPushButton* closeButton() const;
    QShortcut* defaultActionShortcut() const { return m_defaultAction; }

signals:
    void meldSelected(meld_offer offer);
    void passSelected();
    void closeSelected();

private slots:
    void mahjongClicked();
    void passClicked();
    void closeClicked();
    void onDefaultActionActivated();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Form {
        QVBoxLayout* vboxLayout = nullptr;
        QFrame* meldChoice = nullptr;
        QVBoxLayout* meldChoiceLayout = nullptr;
        QFrame* mahjongButtonFrame = nullptr;
        QHBoxLayout* horizontalLayout = nullptr;
        UPushButton* mahjongButton = nullptr;
        QFrame* meldChoiceSeparator = nullptr;
        QFrame* buttonRow = nullptr;
        QHBoxLayout* hboxLayout = nullptr;
        UPushButton* passButton = nullptr;
        UPushButton* closeButton = nullptr;
    };

    void setupForm();
    void retranslateUi();
    void removeRows();

    std::unique_ptr<Form> m_form;
    QFrame* m_content;
    // The rows and the separator after each; children of the panel.
    QList<QPointer<QWidget>> m_rowWidgets;
    bool m_mahjongOffered = false;
    bool m_passAllowed = false;
    int m_mode = ClaimDiscard;
    QShortcut* m_defaultAction;
};
