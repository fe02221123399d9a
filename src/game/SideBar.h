#pragma once

#include "domain/ServerTypes.h"
#include "domain/TableInfo.h"
#include "domain/Tile.h"
#include "domain/TournamentInfo.h"

#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class EmptySeatWidget;
class GameClock;
class GameModel;
class PlayerDirectory;
class PlayerWidget;
class QLabel;
class QVBoxLayout;
class TableChatRoom;
class TableNames;
class UPushButton;

// The panel at the right of a table window: leave button, what the table (or tournament)
// is, the sticks, the hand id, one panel per seat and the table's chat room. It never talks
// to the server: the table window feeds it the model and every per-player change.
class SideBar : public QFrame {
    Q_OBJECT
    // The CSS of the rules link's style attribute; the style sheet sets it.
    Q_PROPERTY(QString linkStyle READ linkStyle WRITE setLinkStyle DESIGNABLE true)

public:
    // `room` becomes the side bar's child; without one a list of system lines stands in.
    // `names` (not owned) gives the tables' display names.
    SideBar(TableChatRoom* room, TableNames* names, QWidget* parent = nullptr);
    ~SideBar() override;

    void setLeaveButtonVisible(bool visible);
    void setLeaveButtonEnabled(bool enabled);
    UPushButton* leaveButton() const;

    // Not owned. Copies the model's table record.
    void setGameModel(GameModel* model);
    void setTableInfo(const TableInfo& info);
    void setTournamentInfo(const TournamentInfo& info);
    void setHandId(qint64 handId);
    // Counted from 1; -1 for none (the game is over).
    void setWindRound(int windRound);

    QString linkStyle() const { return m_linkStyle; }
    void setLinkStyle(const QString& style);

    // Back to the empty state; the model, the chat room and the link style stay.
    void clear();

    void setPlayerData(const PlayerData& player);
    void addOrUpdatePlayer(qint32 id, const QString& name, int wind, int score, int wins, bool ready);
    void removePlayer(qint32 id);
    bool hasPlayer(qint32 id) const;
    // The player's panel, or null.
    PlayerWidget* playerWidget(qint32 id) const;
    void setPlayerWind(qint32 id, int wind);
    void setActivePlayer(qint32 id);
    void clearActivePlayer();
    qint32 activePlayer() const { return m_activePlayer; }
    // Asked at every change of turn: while it holds, only the side bar keeps whose turn it is,
    // and the panels show it at catchUp(). Restyling a panel nobody sees costs the most.
    void setLookDeferred(std::function<bool()> deferred) { m_lookDeferred = std::move(deferred); }
    // The panels show what was kept while their look was deferred.
    void catchUp();
    void setPlayerReady(qint32 id);
    void clearReady();
    // The claim picture of a meld type and win kind, with the table's ruleset.
    void updatePlayer(qint32 id, int type, int kind);
    void hideClaims();
    void setPlayerScore(qint32 id, int score);
    void setPlayerTimeSpan(qint32 id, const TimeSpan& span);
    void stopTimers();
    void setPlayerPicture(qint32 id, const QPixmap& picture);
    void setWindsVisible(bool visible);
    void setScoresVisible(bool visible);
    void updateSticks();

    // Joins or leaves the table's chat room.
    void setChatActive(bool active);
    void forwardToConference(const QString& text);
    TableChatRoom* chatRoom() const { return m_room; }

    // Names and pictures of the panels follow the directory (not owned); pictures of new
    // panels come from it.
    void setPlayerDirectory(PlayerDirectory* directory);
    // The clock of the round time and the turn timers (not owned); nullptr restores the
    // server clock.
    void setClock(const GameClock* clock);

    // The panels from the top: players first, then free seats.
    std::vector<PlayerWidget*> playerPanels() const { return m_playerWidgets; }
    std::vector<EmptySeatWidget*> emptySeatPanels() const { return m_emptySeats; }
    // The place of the East player's panel counted from the top, 1-4.
    int eastPosition() const;
    QString label(const char* objectName) const;
    bool isRoundTimerActive() const { return m_roundTimer.isActive(); }

signals:
    void userMenuRequested(const QString& name, QPoint pos);
    void linkActivated(const QString& link);

public slots:
    void on_leaveButton_clicked();
    void onTimerTimeout();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onPlayerWidgetContextMenu(QPoint p);
    void onLinkActivated(const QString& link);
    void onTableNamesUpdated();

private:
    struct Form;

    void setupForm();
    void retranslateForm();
    void refresh();
    QString rulesLinkText() const;
    void updateWindRoundText();
    void updateRoundTime();
    void updateEmptySeats();
    void sortPlayers();
    bool isLookDeferred() const { return m_lookDeferred && m_lookDeferred(); }
    // Each panel highlighted when it is the active player's.
    void applyHighlights();
    // The panel, or null with a warning naming the player.
    PlayerWidget* knownPlayer(qint32 id) const;

    std::unique_ptr<Form> m_form;
    QPointer<GameModel> m_model;
    std::map<qint32, PlayerWidget*> m_players;
    std::vector<PlayerWidget*> m_playerWidgets;
    std::vector<EmptySeatWidget*> m_emptySeats;
    qint32 m_activePlayer = -1;
    std::function<bool()> m_lookDeferred;
    // The panels' highlight lags behind the active player.
    bool m_highlightStale = false;
    int m_gameType = -1;
    TournamentInfo m_tournamentInfo;
    TableInfo m_tableInfo;
    QTimer m_roundTimer;
    qint64 m_handId = -1;
    QString m_linkStyle;
    TableNames* m_names;
    int m_windRound = -1;
    TableChatRoom* m_room;
    PlayerDirectory* m_directory = nullptr;
    const GameClock* m_clock;
};
