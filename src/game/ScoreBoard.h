#pragma once

#include "domain/GameTypes.h"
#include "domain/ServerTypes.h"
#include "domain/TableInfo.h"
#include "ui/MahjongDialog.h"

#include <QList>
#include <QPixmap>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class DeclaredView;
class GameClock;
class QFrame;
class QGraphicsScene;
class QGraphicsView;
class QHBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QVBoxLayout;
class TimerView;

// The end-of-hand dialog of a table: up to four players side by side with avatar, name, claim
// mark, scoring breakdown and settlement, each player's hand in a tab, the dora rows, the
// countdown to the next hand and the buttons Ready, Close and Leave Table. It reports the
// buttons by signals and changes no game state itself.
class ScoreBoard : public MahjongDialog {
    Q_OBJECT
public:
    static constexpr int Columns = 4;

    explicit ScoreBoard(QWidget* parent = nullptr);
    ~ScoreBoard() override;

    // Fills the board from one hand's end: the column order, marks, names, hands, sheets,
    // settlements, dora rows, tab titles, the next-step button and the hand shown first.
    void showSettlement(const EndHand& endHand, qint32 ownPlayerId, const TableInfo& table);

    void clearAvatars();
    // Only players among the shown columns; any other id changes nothing.
    void setAvatar(qint32 playerId, const QPixmap& picture);
    void setReadyButtonShown(bool shown);
    // The label and the countdown show only when the end lies ahead of the clock's now.
    void setNextRoundTime(const QDateTime& end);
    void clearNextRoundTimer();

    // The clock the countdown reads (not owned); nullptr restores the server clock.
    void setClock(const GameClock* clock);

    // The players' ids, column 1 first; every result of the last fill, shown or not.
    QList<qint32> columnOrder() const { return m_columnOrder; }
    // The current tab's column player, -1 without one.
    qint32 shownPlayer() const;

    static QPixmap claimMark(const HandScore& score, int ruleset, int endType);
    static QString scoreSheet(const HandScore& score, int ruleset);
    static QString settlementSheet(const HandScore& score, bool withPayment);
    static QString handResultTitle(const std::vector<HandScore>& sorted, int column);
    // Winning hands first, then by hand score, both descending; ties keep ascending player id.
    static std::vector<HandScore> sortedResults(const EndHand& endHand);

    void showHandOf(qint32 playerId);

    // The form's parts, by their object names' roles; for the game window and the tests.
    QLabel* avatarLabel(int column) const;
    QLabel* nameLabel(int column) const;
    QLabel* claimMarkLabel(int column) const;
    QTextEdit* scoreSheetView(int column) const;
    QLabel* totalLabel(int column) const;
    QTabWidget* handTabs() const;
    QGraphicsView* handView(int column) const;
    DeclaredView* handGroup(int column) const;
    DeclaredView* doraGroup() const;
    DeclaredView* uraDoraGroup() const;
    QGraphicsView* doraView() const;
    QGraphicsView* uraDoraView() const;
    QFrame* doraFrame() const;
    QLabel* uraDoraLabel() const;
    QLabel* nextRoundLabel() const;
    TimerView* nextRoundTimer() const;
    QPushButton* readyButton() const;
    QPushButton* closeButton() const;
    QPushButton* leaveButton() const;

signals:
    void closeClicked();
    void readyClicked();
    void leaveClicked();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onCloseClick();
    void onReadyClick();
    void onLeaveClick();
    void onTileGraphicsChanged();

private:
    struct Form;
    struct HandScene;
    struct Settlement {
        EndHand endHand;
        qint32 ownPlayerId = -1;
        TableInfo table;
    };

    void setupForm();
    void retranslateForm();
    // The texts and pictures computed from the last hand end, again in the current language.
    void applyTexts(const Settlement& settlement, const std::vector<HandScore>& sorted);
    void fitViews();

    std::unique_ptr<Form> m_form;
    std::array<std::unique_ptr<HandScene>, Columns> m_hands;
    QList<qint32> m_columnOrder;
    std::unique_ptr<HandScene> m_dora;
    std::unique_ptr<HandScene> m_uraDora;
    std::optional<Settlement> m_last;
    std::array<QPixmap, Columns> m_avatars;
    const GameClock* m_clock;
};
