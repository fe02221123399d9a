#pragma once

#include "domain/Tile.h"
#include "scene/DeclaredView.h"

#include <QFrame>
#include <QGraphicsScene>

#include <memory>
#include <optional>

class QGraphicsView;
class QHBoxLayout;
class QVBoxLayout;
class UPushButton;

// One claim the own player may make on a discard: the meld drawn in tiles above a named
// button. The claimed tile is highlighted in the drawing.
class MeldChoice : public QFrame {
    Q_OBJECT
public:
    // The width of the claim panel's contents under the application style sheet.
    static constexpr int PanelWidth = 225;

    // What the row offers: a chow by where the claimed tile stands in its run.
    enum Kind { ChowLow = 0, ChowMid = 1, ChowHi = 2, Kong = 3, Pong = 4 };
    Q_ENUM(Kind)

    // The row an offer gets; none for the offers a row cannot draw (mahjong, riichi, pong to
    // kong, pair, bonus) and for a chow the claimed tile does not belong to, which the server
    // would refuse as a claim.
    static std::optional<Kind> kindFor(const meld_offer& offer, tile claimedTile);

    // The offer must be one kindFor() accepts; any other is drawn as an empty row without a
    // text (warned).
    MeldChoice(QWidget* parent, const meld_offer& offer, tile claimedTile);
    ~MeldChoice() override;

    const meld_offer& offer() const { return m_offer; }
    // Empty for an offer kindFor() refuses.
    std::optional<Kind> kind() const { return m_kind; }
    UPushButton* button() const;
    QGraphicsView* view() const;
    // Null for an offer that cannot be drawn.
    MeldView* meldView() const { return m_meldView.get(); }

    // A click that shows before it happens, as the default key gives it.
    void animateClick();

    QSize sizeHint() const override;

signals:
    void selected(meld_offer offer);

public slots:
    void buttonClicked();
    void onTileGraphicsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Form {
        QVBoxLayout* verticalLayout = nullptr;
        QGraphicsView* meldChoiceView = nullptr;
        QFrame* meldButtonSeparator = nullptr;
        QHBoxLayout* horizontalLayout = nullptr;
        UPushButton* meldChoiceButton = nullptr;
    };

    void setupForm();
    void retranslateUi();
    void fitView();

    std::unique_ptr<Form> m_form;
    QGraphicsScene m_scene;
    std::unique_ptr<MeldView> m_meldView;
    meld_offer m_offer;
    std::optional<Kind> m_kind;
};
