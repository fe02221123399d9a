#pragma once

// The window of one open table: the table scene in a view on the left, the side bar on the
// right, and the dialogs that float over the table. It draws and paces what the model says;
// the model stays the source of truth.

#include "game/GameInputController.h"
#include "game/GameWindowQueue.h"
#include "game/HandPresenter.h"
#include "game/MeldAuction.h"
#include "game/TableSeats.h"
#include "game/TableWindow.h"
#include "scene/TableSound.h"
#include "ui/ModelessMsgBox.h"

#include <QColor>
#include <QGraphicsView>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <set>

class ConcealedActionDialog;
class GameClock;
class InviteRoster;
class MeldAuction;
class Object3DView;
class PlayerDirectory;
class PlayerInactiveWindow;
class QAction;
class QGraphicsPixmapItem;
class QSettings;
class QShortcut;
class RoundScoreBoard;
class ScoreBoard;
class SeatedWindow;
class SideBar;
class TableChatRoom;
class TableInviteDialog;
class TableInviteFlow;
class TableItems;
class TableScene;
class TableNames;
class TimerView;
class WaitingForPlayersWindow;
class WashoutWindow;
class WatchingWindow;

// What a game window uses of the client around it. Every pointer may be null (the window
// then goes without: no names beyond ids, a chat room of system lines, no friends to
// invite, the server clock, the default settings store).
struct GameWindowContext {
    PlayerDirectory* players = nullptr;
    // Makes the table's chat room; the side bar takes it as its child.
    std::function<TableChatRoom*()> makeChatRoom;
    TableNames* tableNames = nullptr;
    InviteRoster* roster = nullptr;
    const GameClock* clock = nullptr;
    // Plays the table's sounds; empty plays through the installed table sound.
    TableSound::Player sound;
    // Where "game/animations" and the other game settings are read; not owned.
    QSettings* settings = nullptr;
};

// The window: it builds the scene and the dialogs, keeps the seats and the table state, and
// hands the hand's events to its presenter and the own player's gestures to its input
// controller.
class GameWindow : public TableWindow, private HandPresenter::Host, private GameInputController::Host {
    Q_OBJECT
    Q_PROPERTY(QString backgroundAspectMode READ backgroundAspectMode WRITE setBackgroundAspectMode DESIGNABLE true)
    Q_PROPERTY(qreal backgroundScale READ backgroundScale WRITE setBackgroundScale DESIGNABLE true)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor DESIGNABLE true)

public:
    static constexpr int SeatCount = TableSeats::Count;
    // Past this many waiting steps the queue catches up at once.
    static constexpr int MaxQueuedActions = GameWindowQueue::MaxQueued;
    // The time-out marker stays this long.
    static constexpr int TimeoutMarkerMs = 2000;

    GameWindow(const TableInfo& info, qint32 ownPlayerId, GameWindowContext context, QWidget* parent = nullptr);
    ~GameWindow() override;

    // --- TableWindow ---
    void setModel(GameModel* model) override;
    void setCompactLayout(bool compact) override;
    void setPlayerPicture(qint32 playerId, const QPixmap& picture) override;
    void setPlayersOnlineRequest(int requestId) override;
    void showMeldSuggestion(
        const meld_offer_vector& offers, qint32 discarderId, tile discard, const TimeSpan& timeout) override;
    void showConcealedMeldSuggestion(const meld_offer_vector& offers, const TimeSpan& timeout) override;
    void showRobTheKongSuggestion(const meld_offer_vector& offers, const TimeSpan& timeout) override;
    void showReplacementMeldSuggestion(const meld_offer_vector& offers, const TimeSpan& timeout) override;
    void showRoundEnd(const MonetaryRoundScores& scores) override;
    void showTimeout() override;
    void showMahjongClaim(qint32 playerId, int style) override;
    void showMeldClaim(qint32 playerId, int kind) override;

    // --- what the controller, the layouts and the tests read ---
    const TableInfo& tableInfo() const { return m_tableInfo; }
    qint32 tableId() const override;
    qint32 ownPlayerId() const { return m_ownPlayerId; }
    GameModel* model() const { return m_seats.model(); }
    TableItems* tableItems() const { return m_items; }
    QGraphicsView* tableView() const { return m_view; }
    SideBar* sideBar() const { return m_sideBar; }
    bool isCompactLayout() const;
    QPointF windPosition(int seat) const;
    void updateCityView(int live);

    // The player id at a seat (0 bottom, 1 right, 2 top, 3 left), -1 for a free seat.
    qint32 seatPlayerId(int seat) const { return m_seats.playerId(seat); }
    // The model's record of the player at a seat; null for a free seat or without a model.
    const PlayerData* seatPlayer(int seat) const { return m_seats.player(seat); }
    // The seat of a player id, -1 when no seat holds it.
    int seatOf(qint32 playerId) const { return m_seats.seatOf(playerId); }

    // The parts: the hand's presenter and the own player's input.
    HandPresenter* hand() const { return m_hand.get(); }
    GameInputController* input() const { return m_input.get(); }

    // The action queue (scene steps paced by the animations).
    GameWindowQueue& queue() { return m_queue; }
    bool isBusy() const { return m_queue.isBusy(); }
    // A step that calls f; f captures its arguments by value.
    void enqueueCall(std::function<void()> f);
    void enqueueAnimation(std::unique_ptr<GameWindowAnimation> animation);
    void flushActions();

    QString backgroundAspectMode() const;
    void setBackgroundAspectMode(const QString& mode);
    qreal backgroundScale() const { return m_backgroundScale; }
    void setBackgroundScale(qreal scale) { m_backgroundScale = scale; }
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color) { m_backgroundColor = color; }

    // The floating widgets, for the tests and the main window.
    ScoreBoard* scoreBoard() const { return m_scoreBoard; }
    WaitingForPlayersWindow* waitingWindow() const { return m_waitingWindow; }
    SeatedWindow* seatedWindow() const { return m_seatedWindow; }
    WatchingWindow* watchingWindow() const { return m_watchingWindow; }
    PlayerInactiveWindow* inactiveWindow() const { return m_inactiveWindow; }
    WashoutWindow* washoutWindow() const { return m_washoutWindow; }
    RoundScoreBoard* roundScoreBoard() const { return m_roundScoreBoard; }
    ConcealedActionDialog* concealedActionDialog() const { return m_concealedDialog; }
    TableInviteDialog* inviteDialog() const { return m_inviteDialog; }
    TimerView* ownTimer() const { return m_ownTimer; }
    TimerView* claimTimer() const { return m_claimTimer; }
    MeldAuction* meldAuction() const;
    QGraphicsPixmapItem* timeoutMarker() const;
    QGraphicsPixmapItem* furitenMarker() const;
    Object3DView* cube() const;
    bool isCubeTimerActive() const;
    QShortcut* defaultActionShortcut() const;
    // The open box of a kick, a removal or a failed leave; null when none is open.
    ModelessMsgBox::MsgBox* tableMessageBox() const { return m_tableBox; }
    QMessageBox* leaveQuestion() const { return m_leaveQuestion; }

public slots:
    void onJoinFailed() override;
    void onLeaveFailed(const QString& reason) override;
    void onPlayersOnline(int requestId, const std::vector<qint32>& playerIds) override;

    void reset() override;
    void onTableInfo(const TableInfo& info) override;
    void onTournamentInfo(const TournamentInfo& info) override;
    void onPlayerShouldAct(qint32 playerId, const TimeSpan& timeout) override;
    void onWaitingFor(
        WaitCondition::enum_t condition, const TimeSpan& timeout, const std::vector<qint32>& players) override;
    void onWaitingOver() override;
    void onPrivatePlayerData(const PrivatePlayerData& data) override;
    void onTilesFromWall(qint32 playerId, const tile_vector& tiles, bool fromDeadWall) override;
    void onKanDora(tile t) override;
    void onHiddenTilesFromWall(qint32 playerId, qint32 count, bool fromDeadWall) override;
    void onTileDiscarded(qint32 playerId, tile t, bool riichiDiscard) override;
    void onTileClaimed(qint32 discardPlayer, qint32 claimingPlayer) override;
    void onPlayerSeated(qint32 playerId, qint32 tableId, bool fromGameData) override;
    void onPlayerUnseated(qint32 playerId) override;
    void onMeldDeclared(qint32 playerId, const meld_tuple& m) override;
    void onBonusDeclared(qint32 playerId, const tile_vector& tiles) override;
    void onGameStateChanged() override;
    void onStartHand(bool newRound) override;
    void onHandEnd(const EndHand& endHand) override;
    void onEndOfTournamentRound(bool lastRound, const TournamentRoundScores& scores) override;
    void onTournamentRankings(const TournamentRankings& rankings) override;
    void onTournamentRoundEnded() override;
    void onFuritenChanged(bool furiten) override;
    void onActiveChanged(bool active) override;
    void onAreYouReady(const TimeSpan& timeout, bool seated) override;
    void onPlayerIsReady(qint32 playerId) override;
    void onPlayerStateChanged(GameModel::player_state_t state) override;
    void onWallStateChanged() override;

    // The seat windows' buttons.
    void onJoinButtonClick();
    void onLeaveButtonClick();
    void onReactivateButtonClicked();
    void onReadyButtonClick();
    void onRoundScoreCloseClick();
    void onInviteButtonClick();

    void onShowCube();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // --- HandPresenter::Host and GameInputController::Host ---
    void playSound(SoundEffect effect) override;
    void placeMarkers() override;
    void updateFuritenMarker() override;
    void hideTimeoutItem() override;
    void turnTimersCleared() override;
    void reportActivity(bool activity, const TimeSpan& timeout) override;
    bool readBoolSetting(const QString& key, bool fallback) const override;

    // --- construction and layout ---
    void buildScene();
    void buildDialogs();
    void buildCubeAction();
    int sideBarWidth() const;
    QSize tableAreaSize() const;
    // Sizes the scene to the table area and places every item and the markers.
    void fitScene(QSize size);
    void switchLayout(bool compact);
    bool isTableVisible() const;
    // Follows the state of the window that holds the table (minimised or not).
    void watchTopLevel();
    void onTopLevelStateChanged();
    void setScenePainted(bool painted);
    void onTileGraphicsChanged();
    void onGameScaleChanged();

    // --- table state and seats ---
    void resetTable();
    void rebuildTable();
    // The scene from the model's state: seats, hands, ponds, melds and the wall.
    void rebuildScene();
    // A watched table nobody sees runs no scene steps: its scene is rebuilt when shown.
    bool isSceneDeferred() const;
    // Rebuilds the scene when steps were dropped or a rebuild was put off.
    void catchUpScene();
    void clearSeats();
    void applyReadyButton();
    void updateInactiveWindow();
    void updateWaitingWindow();
    void updateWatchingWindow();
    void updateLeaveButton();
    bool canJoin() const;
    void showKickBox(int reason);
    void showTableBox(ModelessMsgBox::MsgBox* box);
    // A line of the table chat in the current language; text is asked again after a switch.
    void addSystemLine(const std::function<QString()>& text);
    void addJoinedLine(const QString& name);
    void setLeaveButtonsEnabled(bool enabled);
    void handStartTidy();
    // The declarers' names, or none for a washout; logs a declared mahjong without them.
    QStringList mahjongDeclarers(const EndHand& endHand) const;
    static QString mahjongMessage(bool won, const QStringList& declarers);
    bool showsScoreBoard(const EndHand& endHand) const;
    QTimer* timeoutTimer();

    // --- members ---
    GameWindowContext m_context;
    qint32 m_ownPlayerId;
    TableInfo m_tableInfo;
    // The model and who sits where; the parts read both.
    TableSeats m_seats;
    GameWindowQueue m_queue;

    QGraphicsView* m_view = nullptr;
    std::unique_ptr<TableScene> m_scene;
    // The scene's items, owned by m_scene.
    TableItems* m_items = nullptr;

    ConcealedActionDialog* m_concealedDialog = nullptr;
    ScoreBoard* m_scoreBoard = nullptr;
    WaitingForPlayersWindow* m_waitingWindow = nullptr;
    SeatedWindow* m_seatedWindow = nullptr;
    PlayerInactiveWindow* m_inactiveWindow = nullptr;
    WatchingWindow* m_watchingWindow = nullptr;
    SideBar* m_sideBar = nullptr;
    WashoutWindow* m_washoutWindow = nullptr;
    TimerView* m_ownTimer = nullptr;
    TimerView* m_claimTimer = nullptr;
    QPointer<QMessageBox> m_leaveQuestion;
    QPointer<ModelessMsgBox::MsgBox> m_tableBox;
    TableInviteDialog* m_inviteDialog = nullptr;
    TableInviteFlow* m_inviteFlow = nullptr;
    RoundScoreBoard* m_roundScoreBoard = nullptr;

    // The parts; the presenter outlives the input controller, which calls it.
    std::unique_ptr<HandPresenter> m_hand;
    std::unique_ptr<GameInputController> m_input;

    // Players who sat down before their names were known: their line waits for the name.
    std::set<qint32> m_unnamedJoins;

    int m_backgroundAspectMode = 0;
    qreal m_backgroundScale = 1.0;
    QColor m_backgroundColor = Qt::white;

    bool m_lastTournamentRound = false;
    // A rebuild was put off while the scene was deferred.
    bool m_sceneStale = false;
    // The items were not placed after a change while the scene was deferred.
    bool m_placementStale = false;
    // The scene was rebuilt since the last reset.
    bool m_sceneBuilt = false;

    QTimer* m_timeoutTimer = nullptr;
    // The window holding the table, watched for minimising.
    QPointer<QWidget> m_topLevel;
    bool m_minimised = false;
    // The view's update mode while it is painted.
    QGraphicsView::ViewportUpdateMode m_paintedUpdateMode = QGraphicsView::MinimalViewportUpdate;
    QAction* m_cubeAction = nullptr;
    bool m_inviteListStale = true;
    int m_playersOnlineRequest = -1;
};

// Makes real game windows for the controller, all sharing one context.
class GameWindowFactory final : public TableWindowFactory {
public:
    explicit GameWindowFactory(GameWindowContext context);
    TableWindow* createWindow(const TableInfo& info, qint32 ownPlayerId, QWidget* mainWindow) override;

    GameWindowContext& context() { return m_context; }

private:
    GameWindowContext m_context;
};
