/*
 * Builds one table's window: a QGraphicsView over a TableScene, the floating timers, the dialogs
 * and windows, the side bar, and two parts, HandPresenter and GameInputController. Both parts
 * share the step queue and the seats, and reach back through the window as their Host; the
 * controller's requests are forwarded as the window's own signals. Queued steps animate only while
 * animations are enabled and the table is seen. For a watcher whose table is out of sight, steps
 * are dropped and catchUpScene rebuilds the scene once it is seen again. Minimising, hiding and
 * resizing first flush the queue, then stop or resume painting the view.
 */
#include "game/GameWindow.h"

#include "game/ConcealedActionDialog.h"
#include "game/GameLog.h"
#include "game/MeldAuction.h"
#include "game/PlayerDirectory.h"
#include "game/PlayerInactiveWindow.h"
#include "game/RoundScoreBoard.h"
#include "game/ScoreBoard.h"
#include "game/SeatedWindow.h"
#include "game/SideBar.h"
#include "game/TableInviteDialog.h"
#include "game/TableInviteFlow.h"
#include "game/TableScene.h"
#include "game/TimerView.h"
#include "game/WaitingForPlayersWindow.h"
#include "game/WashoutWindow.h"
#include "game/WatchingWindow.h"
#include "scene/DiscardView.h"
#include "scene/GameGraphicsScene.h"
#include "scene/GameTableLayout.h"
#include "scene/HandView.h"
#include "scene/Object3DView.h"
#include "scene/PlayerActionView.h"
#include "scene/TableItems.h"
#include "scene/TileGraphics.h"
#include "scene/WindView.h"

#include "ui/UPushButton.h"
#include "ui/WidgetUtils.h"

#include <QAbstractButton>
#include <QAction>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QResizeEvent>
#include <QSettings>
#include <QShortcut>

#include <array>
#include <utility>

namespace {

// The window and the view start at 1024 by 768 until the first resize event.
constexpr int DefaultWidth = 1024;
constexpr int DefaultHeight = 768;

}

GameWindow::GameWindow(const TableInfo& info, qint32 ownPlayerId, GameWindowContext context, QWidget* parent)
    : TableWindow(parent)
    , m_context(std::move(context))
    , m_ownPlayerId(ownPlayerId)
    , m_tableInfo(info)
    , m_seats(ownPlayerId)
    // A hidden table does not animate: its steps run as they come, so that it is bounded and
    // current whenever it is shown.
    // The scene repaints what the steps change: the queue asks for no whole repaint.
    , m_queue([this] { return readBoolSetting(QStringLiteral("game/animations"), true) && isTableVisible(); }, {})
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("GameForm"));
    // Nothing is lost for a watcher: the model holds what the steps would have drawn. Once the
    // table is seen again (or the own player sits down) the scene is rebuilt before a step runs.
    m_queue.setDropWhile([this] {
        if (isSceneDeferred())
            return true;
        catchUpScene();
        return false;
    });
    resize(DefaultWidth, DefaultHeight);

    m_view = new QGraphicsView(this);
    m_view->setObjectName(QStringLiteral("GameView"));
    m_view->setGeometry(0, 0, DefaultWidth, DefaultHeight);
    TableItems::setUpView(*m_view);
    // Remembered so that setScenePainted can restore this mode when painting resumes.
    m_paintedUpdateMode = m_view->viewportUpdateMode();
    // Not painted until shown.
    m_view->setViewportUpdateMode(QGraphicsView::NoViewportUpdate);

    buildScene();
    buildDialogs();

    switchLayout(false);

    if (TileGraphics* graphics = TileGraphics::instance()) {
        connect(graphics, &TileGraphics::tileGraphicsChanged, this, &GameWindow::onTileGraphicsChanged);
        connect(graphics, &TileGraphics::gameScaleChanged, this, &GameWindow::onGameScaleChanged, Qt::QueuedConnection);
    }

    buildCubeAction();

    resetTable();
    m_sideBar->clear();
    onTableInfo(info);
}

GameWindow::~GameWindow()
{
    // Unrun steps go first; an unrun animation end deletes its animation.
    m_queue.discard();
    // The seats are cleared only after the queue is discarded, so no unrun step reaches the seats'
    // data.
    m_seats.clear();
}

void GameWindow::buildScene()
{
    // Both timers start tiny and hidden; fitScene sizes them from the hand's tile height.
    m_ownTimer = new TimerView(m_view, {}, TimerView::DEC_PIE);
    m_ownTimer->setObjectName(QStringLiteral("ownTimer"));
    m_ownTimer->setGeometry(0, 0, 20, 20);
    m_ownTimer->hide();
    m_claimTimer = new TimerView(m_view, {}, TimerView::DEC_PIE);
    m_claimTimer->setObjectName(QStringLiteral("claimTimer"));
    m_claimTimer->setShadowOffset(4);
    m_claimTimer->setGeometry(0, 0, 20, 20);
    m_claimTimer->hide();
    if (m_context.clock) {
        m_ownTimer->setClock(m_context.clock);
        m_claimTimer->setClock(m_context.clock);
    }

    // m_items points into the scene and stays valid only while m_scene holds it.
    m_scene = std::make_unique<TableScene>(*m_view, *m_ownTimer);
    m_items = &m_scene->items();
}

void GameWindow::buildDialogs()
{
    // A child of the view, so placeConcealedDialog places it in view coordinates.
    m_concealedDialog = new ConcealedActionDialog(m_view);
    m_concealedDialog->hide();

    m_scoreBoard = new ScoreBoard(this);
    m_scoreBoard->hide();
    connect(m_scoreBoard, &ScoreBoard::readyClicked, this, &GameWindow::onReadyButtonClick);
    connect(m_scoreBoard, &ScoreBoard::leaveClicked, this, &GameWindow::onLeaveButtonClick);

    m_waitingWindow = new WaitingForPlayersWindow(this);
    m_waitingWindow->hide();
    connect(m_waitingWindow, &WaitingForPlayersWindow::leaveButtonClicked, this, &GameWindow::onLeaveButtonClick);
    connect(m_waitingWindow, &WaitingForPlayersWindow::inviteButtonClicked, this, &GameWindow::onInviteButtonClick);

    m_seatedWindow = new SeatedWindow(m_context.tableNames, this);
    m_seatedWindow->hide();
    connect(m_seatedWindow, &SeatedWindow::leaveButtonClicked, this, &GameWindow::onLeaveButtonClick);
    connect(m_seatedWindow, &SeatedWindow::playButtonClicked, this, &GameWindow::onReadyButtonClick);

    m_watchingWindow = new WatchingWindow(this);
    m_watchingWindow->hide();
    connect(m_watchingWindow, &WatchingWindow::leaveButtonClicked, this, &GameWindow::onLeaveButtonClick);
    connect(m_watchingWindow, &WatchingWindow::joinButtonClicked, this, &GameWindow::onJoinButtonClick);

    m_inactiveWindow = new PlayerInactiveWindow(this);
    m_inactiveWindow->hide();
    connect(
        m_inactiveWindow, &PlayerInactiveWindow::reactivateButtonClicked, this, &GameWindow::onReactivateButtonClicked);
    connect(m_inactiveWindow, &PlayerInactiveWindow::leaveButtonClicked, this, &GameWindow::onLeaveButtonClick);

    m_sideBar = new SideBar(m_context.makeChatRoom ? m_context.makeChatRoom() : nullptr, m_context.tableNames, this);
    if (m_context.players) {
        m_sideBar->setPlayerDirectory(m_context.players);
        m_context.players->connectNameUpdates(this, [this](qint32 id, const QString& name) {
            // Joins seen before the player's name was known wait in m_unnamedJoins. erase returns
            // 1 only for such an id, so each one gets its join line exactly once.
            if (m_unnamedJoins.erase(id) != 0)
                addJoinedLine(name);
        });
    }
    if (m_context.clock)
        m_sideBar->setClock(m_context.clock);
    // Like the scene, a watched table's panels nobody sees follow the turn at the catch-up.
    m_sideBar->setLookDeferred([this] { return isSceneDeferred(); });
    connect(m_sideBar->leaveButton(), &QAbstractButton::clicked, this, &GameWindow::onLeaveButtonClick);
    connect(m_sideBar, &SideBar::userMenuRequested, this, &GameWindow::userMenuRequested);
    connect(m_sideBar, &SideBar::linkActivated, this, &GameWindow::linkActivated);

    m_inviteDialog = new TableInviteDialog(m_context.roster, m_context.players, this);
    m_inviteDialog->hide();
    connect(m_inviteDialog, &TableInviteDialog::invitePlayers, this, &TableWindow::invitePlayers);
    m_inviteFlow = new TableInviteFlow(m_inviteDialog, m_ownPlayerId, this);

    m_washoutWindow = new WashoutWindow(this);
    m_washoutWindow->hide();
    connect(m_washoutWindow, &WashoutWindow::readyButtonClicked, this, &GameWindow::onReadyButtonClick);
    connect(m_washoutWindow, &WashoutWindow::leaveButtonClicked, this, &GameWindow::onLeaveButtonClick);

    m_roundScoreBoard = new RoundScoreBoard(m_context.players, m_context.tableNames, this);
    m_roundScoreBoard->hide();
    connect(m_roundScoreBoard, &RoundScoreBoard::closeClick, this, &GameWindow::onRoundScoreCloseClick);

    // The parts: the hand's presenter draws on the scene and the side bar; the input controller
    // takes the clicks on the hand (before the scene sees them) and asks through the window.
    m_hand = std::make_unique<HandPresenter>(
        HandPresenter::Views { *m_items, *m_view, *m_sideBar, *m_ownTimer, *m_claimTimer }, m_queue, m_seats,
        static_cast<HandPresenter::Host&>(*this));
    m_input = std::make_unique<GameInputController>(*this, *m_view, *m_concealedDialog, *m_items, m_queue, m_seats,
        *m_hand, static_cast<GameInputController::Host&>(*this));
    // Connected after the controller's own connection in its constructor. Qt calls slots in
    // connection order, so onTileClick runs before the scene's handler.
    connect(m_items->handView(), &HandView::tileClicked, m_items->scene(), &GameGraphicsScene::onTileClick);
    connect(m_input.get(), &GameInputController::discardTile, this, &TableWindow::discardTile);
    connect(m_input.get(), &GameInputController::callPass, this, &TableWindow::callPass);
    connect(m_input.get(), &GameInputController::callChow, this, &TableWindow::callChow);
    connect(m_input.get(), &GameInputController::callPong, this, &TableWindow::callPong);
    connect(m_input.get(), &GameInputController::callPongToKong, this, &TableWindow::callPongToKong);
    connect(m_input.get(), &GameInputController::callKong, this, &TableWindow::callKong);
    connect(m_input.get(), &GameInputController::callRiichi, this, &TableWindow::callRiichi);
    connect(m_input.get(), &GameInputController::callBonus, this, &TableWindow::callBonus);
    connect(m_input.get(), &GameInputController::callMahjong, this, &TableWindow::callMahjong);

    // The timers stay above the scene's view and its floating dialog.
    m_ownTimer->raise();
    m_claimTimer->raise();
}

void GameWindow::buildCubeAction()
{
    m_cubeAction = new QAction(this);
    // Ctrl+Alt+E shows the cube and toggles the compact layout (onShowCube).
    m_cubeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
    m_cubeAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_cubeAction, &QAction::triggered, this, &GameWindow::onShowCube);
    addAction(m_cubeAction);
}

qint32 GameWindow::tableId() const
{
    return m_tableInfo.id;
}

bool GameWindow::isCompactLayout() const
{
    return m_items->isCompactLayout();
}

QPointF GameWindow::windPosition(int seat) const
{
    return m_items->windPosition(seat);
}

void GameWindow::updateCityView(int live)
{
    m_items->updateCityView(live);
}

bool GameWindow::readBoolSetting(const QString& key, bool fallback) const
{
    // The context's settings take precedence; without them the application's default QSettings are
    // read.
    if (m_context.settings)
        return m_context.settings->value(key, fallback).toBool();
    return QSettings().value(key, fallback).toBool();
}

bool GameWindow::isTableVisible() const
{
    // A minimised window stays "visible" to Qt, but nobody sees it.
    return isVisible() && !window()->isMinimized();
}

bool GameWindow::isSceneDeferred() const
{
    // Out of sight in a window that is there: a page behind another, or a minimised window.
    // A played table keeps every step: claim offers and dialogs follow them.
    const bool outOfSight = window()->isMinimized() || Utils::isBehindAnotherPage(*this);
    // Only a watcher's table is deferred. A table without a model, or with the own player seated,
    // never is.
    return outOfSight && model() && !model()->isOwnPlayerSeated();
}

void GameWindow::catchUpScene()
{
    // Both flags are consumed here, even when the method returns early without a model.
    const bool dropped = m_queue.takeDropped();
    const bool placeOwed = std::exchange(m_placementStale, false);
    m_sideBar->catchUp();
    if (!model())
        return;
    // Steps dropped before the first rebuild had no scene to draw on.
    if (!m_sceneStale && !(dropped && m_sceneBuilt)) {
        if (placeOwed) {
            if (GameTableLayout* layout = m_items->layout())
                layout->placeItems();
            placeMarkers();
        }
        return;
    }
    // The claim marks and the turn follow the events directly; the rebuild keeps them.
    std::array<bool, SeatCount> claimShown {};
    std::array<bool, SeatCount> windActive {};
    for (int seat = 0; seat < SeatCount; ++seat) {
        claimShown[std::size_t(seat)] = m_items->playerActionView(seat)->isVisible();
        windActive[std::size_t(seat)] = m_items->windView(seat)->isActive();
    }
    // The rebuilt hands stand for any dealt tiles.
    m_items->resetDealtTiles();
    rebuildScene();
    for (int seat = 0; seat < SeatCount; ++seat) {
        m_items->playerActionView(seat)->setVisible(claimShown[std::size_t(seat)]);
        m_items->windView(seat)->setActive(windActive[std::size_t(seat)]);
    }
    if (model()->lastDiscardState() == GameModel::Discarded) {
        const int seat = seatOf(model()->lastDiscarderId());
        // Only the last discarder's seat stays highlighted. A seat of -1 clears the highlight
        // everywhere.
        for (int s = 0; s < SeatCount; ++s)
            m_items->discardView(s)->setLastTileHighlighted(seat >= 0 && s == seat);
    }
    placeMarkers();
    m_hand->restoreClaimTimer();
    updateFuritenMarker();
}

void GameWindow::watchTopLevel()
{
    QWidget* top = window();
    // The filter follows the window to a new top-level after reparenting. onTopLevelStateChanged
    // then reads the current minimised state.
    if (top == m_topLevel)
        return;
    if (m_topLevel)
        m_topLevel->removeEventFilter(this);
    m_topLevel = top;
    m_topLevel->installEventFilter(this);
    onTopLevelStateChanged();
}

void GameWindow::onTopLevelStateChanged()
{
    const bool minimised = window()->isMinimized();
    // Reacts only to a change, so repeated state events do no work.
    if (minimised == m_minimised)
        return;
    m_minimised = minimised;
    if (minimised) {
        // Nothing waits for an animation nobody sees, and nothing is drawn until restored.
        flushActions();
        setUpdatesEnabled(false);
        setScenePainted(false);
    } else {
        catchUpScene();
        setScenePainted(isVisible());
        setUpdatesEnabled(true);
        flushActions();
    }
}

void GameWindow::setScenePainted(bool painted)
{
    // A view that is not painted tracks no changes: the scene then skips it at every step, and
    // the view draws everything once it is painted again.
    const auto mode = painted ? m_paintedUpdateMode : QGraphicsView::NoViewportUpdate;
    // Leaving the mode unchanged avoids a needless full repaint.
    if (m_view->viewportUpdateMode() == mode)
        return;
    m_view->setViewportUpdateMode(mode);
    if (painted)
        m_view->viewport()->update();
}

void GameWindow::playSound(SoundEffect effect)
{
    // A table nobody sees makes no sound. The context's sound hook, when set, replaces TableSound.
    if (!isTableVisible())
        return;
    if (m_context.sound)
        m_context.sound(effect);
    else
        TableSound::play(effect);
}

// --- the queue ---

void GameWindow::enqueueCall(std::function<void()> f)
{
    m_queue.enqueueCall(std::move(f));
}

void GameWindow::enqueueAnimation(std::unique_ptr<GameWindowAnimation> animation)
{
    m_queue.enqueueAnimation(std::move(animation));
}

void GameWindow::flushActions()
{
    m_queue.flush();
}

// --- what the parts ask of the window ---

void GameWindow::turnTimersCleared()
{
    // Without a model there is no timeout to clear.
    if (model())
        emit clearTimeout(tableId());
}

void GameWindow::reportActivity(bool activity, const TimeSpan& timeout)
{
    emit tableActivity(tableId(), activity, timeout);
}

MeldAuction* GameWindow::meldAuction() const
{
    return m_input->meldAuction();
}

QShortcut* GameWindow::defaultActionShortcut() const
{
    return m_input->defaultActionShortcut();
}

// --- layout and sizing ---

int GameWindow::sideBarWidth() const
{
    return m_sideBar ? m_sideBar->width() : 0;
}

QSize GameWindow::tableAreaSize() const
{
    // The side bar's width is taken off the window's width, never going below zero.
    return QSize(std::max(0, width() - sideBarWidth()), height());
}

void GameWindow::setCompactLayout(bool compact)
{
    flushActions();
    switchLayout(compact);
}

void GameWindow::switchLayout(bool compact)
{
    m_items->setCompactLayout(compact);
    m_items->setTableInfo(m_tableInfo);
    fitScene(tableAreaSize());
}

void GameWindow::fitScene(QSize size)
{
    m_scene->fit(size, m_backgroundColor, m_backgroundScale, m_backgroundAspectMode);
    const int tileHeight = m_items->handView()->tileHeight();
    // The own timer is 67% of the tile height and the claim timer 50%. Example: tiles 60 high give
    // 40 and 30.
    const int own = int(tileHeight * 0.67);
    const int claim = int(tileHeight * 0.5);
    m_ownTimer->resize(own, own);
    m_claimTimer->resize(claim, claim);
}

void GameWindow::placeMarkers()
{
    m_scene->placeMarkers();
}

QString GameWindow::backgroundAspectMode() const
{
    // Mode 1 is inscribe and 2 is outscribe. Any other value reads as stretch, and
    // setBackgroundAspectMode maps unknown names to 0.
    switch (m_backgroundAspectMode) {
    case 1:
        return QStringLiteral("inscribe");
    case 2:
        return QStringLiteral("outscribe");
    default:
        return QStringLiteral("stretch");
    }
}

void GameWindow::setBackgroundAspectMode(const QString& mode)
{
    if (mode == QLatin1String("inscribe"))
        m_backgroundAspectMode = 1;
    else if (mode == QLatin1String("outscribe"))
        m_backgroundAspectMode = 2;
    else
        m_backgroundAspectMode = 0;
}

void GameWindow::resizeEvent(QResizeEvent* event)
{
    // Queued steps finish before the geometry changes.
    flushActions();
    QWidget::resizeEvent(event);
    const int W = event->size().width();
    const int H = event->size().height();
    const QSize old = event->oldSize();
    const int sideWidth = sideBarWidth();
    m_view->resize(std::max(0, W - sideWidth), H);
    m_sideBar->setGeometry(W - sideWidth, 0, sideWidth, H);
    fitScene(QSize(W - sideWidth, H));
    m_input->placeConcealedDialog();
    m_scoreBoard->resize(m_scoreBoard->width(), int(H * 0.8));

    const QWidget* floating[] = { m_watchingWindow, m_waitingWindow, m_seatedWindow, m_inactiveWindow, m_scoreBoard,
        m_washoutWindow, m_roundScoreBoard, m_sideBar, m_input->meldAuction(), m_claimTimer, m_leaveQuestion.data() };
    for (const QWidget* c : floating) {
        if (!c)
            continue;
        QWidget* widget = const_cast<QWidget*>(c);
        const int w = widget->width();
        const int h = widget->height();
        // A widget at least as wide or as tall as the window is left where it is.
        if (W - w <= 0 || H - h <= 0)
            continue;
        // Keeps each widget at the same fraction of its free space. Example: old width 800, widget
        // 200 wide at x 300 (free 600); new width 1000 (free 800) gives x = 300 × 800 / 600 = 400.
        // With no usable old size, the widget is centred.
        if (old.isValid() && old.width() - w > 0 && old.height() - h > 0)
            widget->move(widget->x() * (W - w) / (old.width() - w), widget->y() * (H - h) / (old.height() - h));
        else
            widget->move((W - w) / 2, (H - h) / 2);
    }
}

void GameWindow::showEvent(QShowEvent* event)
{
    watchTopLevel();
    catchUpScene();
    // A minimised window stays unpainted even when shown. The scene is fitted after the base
    // handler, to the view's current size.
    setScenePainted(!m_minimised);
    flushActions();
    QWidget::showEvent(event);
    fitScene(m_view->size());
}

void GameWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // What waits for an animation would wait unseen: the table catches up at once.
    flushActions();
    setScenePainted(false);
}

void GameWindow::onTileGraphicsChanged()
{
    flushActions();
    fitScene(tableAreaSize());
}

void GameWindow::onGameScaleChanged()
{
    if (GameTableLayout* layout = m_items->layout())
        layout->placeItems();
    placeMarkers();
}

void GameWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_scene->retranslate();
    QWidget::changeEvent(event);
}

bool GameWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only the watched top-level's state changes are handled here; every event still goes on to
    // TableWindow.
    if (watched == m_topLevel && event->type() == QEvent::WindowStateChange)
        onTopLevelStateChanged();
    return TableWindow::eventFilter(watched, event);
}

bool GameWindow::event(QEvent* event)
{
    // Records the activation time for the controller's table-click guard.
    if (event->type() == QEvent::WindowActivate)
        m_input->windowActivated();
    return QWidget::event(event);
}

// --- the cube ---

void GameWindow::onShowCube()
{
    m_scene->showCube();
    flushActions();
    // The queue is flushed before the layout switch, so no step runs between the two layouts.
    switchLayout(!m_items->isCompactLayout());
}

QGraphicsPixmapItem* GameWindow::timeoutMarker() const
{
    return m_scene->timeoutMarker();
}

QGraphicsPixmapItem* GameWindow::furitenMarker() const
{
    return m_scene->furitenMarker();
}

Object3DView* GameWindow::cube() const
{
    return m_scene->cube();
}

bool GameWindow::isCubeTimerActive() const
{
    return m_scene->isCubeTimerActive();
}

// --- the factory ---

GameWindowFactory::GameWindowFactory(GameWindowContext context)
    : m_context(std::move(context))
{
}

TableWindow* GameWindowFactory::createWindow(const TableInfo& info, qint32 ownPlayerId, QWidget*)
{
    // The parent argument is not used. Each window gets its own copy of the factory's context.
    return new GameWindow(info, ownPlayerId, m_context);
}
