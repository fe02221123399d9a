#include "game/GameWindow.h"

#include "game/ConcealedActionDialog.h"
#include "game/GameBackground.h"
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
#include "game/TimerView.h"
#include "game/WaitingForPlayersWindow.h"
#include "game/WashoutWindow.h"
#include "game/WatchingWindow.h"
#include "scene/DeclaredView.h"
#include "scene/DiscardView.h"
#include "scene/GameGraphicsScene.h"
#include "scene/GameTableLayout.h"
#include "scene/HandView.h"
#include "scene/Matrix4.h"
#include "scene/Object3DView.h"
#include "scene/PlayerActionView.h"
#include "scene/TableItems.h"
#include "scene/TileGraphics.h"
#include "scene/WindView.h"

#include "ui/UPushButton.h"

#include <QAbstractButton>
#include <QAction>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QLinearGradient>
#include <QResizeEvent>
#include <QSettings>
#include <QShortcut>
#include <QTime>

#include <cmath>

namespace {

constexpr int DefaultWidth = 1024;
constexpr int DefaultHeight = 768;
constexpr int ShadowWidth = 8;
constexpr int CubeInterval = 20;
constexpr double MarkerZ = 300;
constexpr double HandZ = 150;
constexpr double CubeZ = 100000;

const QString TimeoutPicture = QStringLiteral("textimages:/timeout.png");
const QString FuritenPicture = QStringLiteral("textimages:/furiten.png");
const QString CubePicture = QStringLiteral("avatars:/pig.png");

QBrush shadowBrush(QPointF from, QPointF to)
{
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0, QColor(0, 0, 0, 100));
    gradient.setColorAt(1, QColor(0, 0, 0, 0));
    return QBrush(gradient);
}

// One unit of texture space is the whole picture.
QBrush cubeBrush(const QPixmap& picture)
{
    QBrush brush(picture);
    if (picture.width() > 0 && picture.height() > 0)
        brush.setTransform(QTransform::fromScale(1.0 / picture.width(), 1.0 / picture.height()));
    return brush;
}

}

GameWindow::GameWindow(const TableInfo& info, qint32 ownPlayerId, GameWindowContext context, QWidget* parent)
    : TableWindow(parent)
    , m_context(std::move(context))
    , m_ownPlayerId(ownPlayerId)
    , m_tableInfo(info)
    , m_seats(ownPlayerId)
    // A hidden table does not animate: its steps run as they come, so that it is bounded and
    // current whenever it is shown.
    , m_queue([this] { return readBoolSetting(QStringLiteral("game/animations"), true) && isTableVisible(); },
          [this] {
              if (m_view)
                  m_view->viewport()->update();
          })
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("GameForm"));
    resize(DefaultWidth, DefaultHeight);

    m_view = new QGraphicsView(this);
    m_view->setObjectName(QStringLiteral("GameView"));
    m_view->setGeometry(0, 0, DefaultWidth, DefaultHeight);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setCacheMode(QGraphicsView::CacheNone);
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    buildScene();
    buildDialogs();

    switchLayout(false);

    if (TileGraphics* graphics = TileGraphics::instance()) {
        connect(graphics, &TileGraphics::tileGraphicsChanged, this, &GameWindow::onTileGraphicsChanged);
        connect(graphics, &TileGraphics::gameScaleChanged, this, &GameWindow::onGameScaleChanged, Qt::QueuedConnection);
    }

    buildCube();

    resetTable();
    m_sideBar->clear();
    onTableInfo(info);
}

GameWindow::~GameWindow()
{
    // Unrun steps go first; an unrun animation end deletes its animation.
    m_queue.discard();
    m_seats.clear();
}

void GameWindow::buildScene()
{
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

    m_items = std::make_unique<TableItems>(m_view, m_ownTimer);
    GameGraphicsScene* scene = m_items->scene();

    m_topShadow = std::make_unique<QGraphicsRectItem>();
    m_topShadow->setPen(Qt::NoPen);
    scene->addItem(m_topShadow.get());
    m_rightShadow = std::make_unique<QGraphicsRectItem>();
    m_rightShadow->setPen(Qt::NoPen);
    scene->addItem(m_rightShadow.get());

    m_items->handView()->setZValue(HandZ);

    for (auto* marker : { &m_timeoutMarker, &m_furitenMarker }) {
        *marker = std::make_unique<QGraphicsPixmapItem>();
        (*marker)->setZValue(MarkerZ);
        (*marker)->setTransformationMode(Qt::SmoothTransformation);
        (*marker)->hide();
        scene->addItem(marker->get());
    }
    m_timeoutMarker->setPixmap(QPixmap(TimeoutPicture));
    m_furitenMarker->setPixmap(QPixmap(FuritenPicture));
}

void GameWindow::buildDialogs()
{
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
            if (m_unnamedJoins.erase(id) != 0)
                addJoinedLine(name);
        });
    }
    if (m_context.clock)
        m_sideBar->setClock(m_context.clock);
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

void GameWindow::buildCube()
{
    m_cube = std::make_unique<Object3DView>(Object3DView::TexturedTriangles);
    std::vector<Object3DView::Vertex> corners;
    for (double x : { -1.0, 1.0 })
        for (double y : { -1.0, 1.0 })
            for (double z : { -1.0, 1.0 })
                corners.push_back({ x, y, z, 1.0 });
    // Corner index = 4x + 2y + z (each 0 or 1); two triangles per face.
    static constexpr int Faces[6][4] = {
        { 0, 4, 6, 2 }, // z = -1
        { 5, 1, 3, 7 }, // z = +1
        { 1, 0, 2, 3 }, // x = -1
        { 4, 5, 7, 6 }, // x = +1
        { 1, 5, 4, 0 }, // y = -1
        { 2, 6, 7, 3 }, // y = +1
    };
    std::vector<Object3DView::Vertex> triangles;
    std::vector<QPointF> texture;
    for (int i = 0; i < 6; ++i) {
        const auto& f = Faces[i];
        for (int k : { f[0], f[1], f[2], f[2], f[3], f[0] })
            triangles.push_back(corners[std::size_t(k)]);
        const double u = i;
        for (QPointF p :
            { QPointF(u, 0), QPointF(u + 1, 0), QPointF(u + 1, 1), QPointF(u + 1, 1), QPointF(u, 1), QPointF(u, 0) })
            texture.push_back(p);
    }
    m_cube->setVertices(triangles);
    m_cube->setTextureCoordinates(texture);
    m_cube->setBrush(cubeBrush(QPixmap(CubePicture)));
    m_cube->setZValue(CubeZ);
    m_cube->hide();
    m_items->scene()->addItem(m_cube.get());

    m_cubeTimer.setInterval(CubeInterval);
    connect(&m_cubeTimer, &QTimer::timeout, this, &GameWindow::onCubeUpdate);

    m_cubeAction = new QAction(this);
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
    if (m_context.settings)
        return m_context.settings->value(key, fallback).toBool();
    return QSettings().value(key, fallback).toBool();
}

bool GameWindow::isTableVisible() const
{
    return isVisible();
}

void GameWindow::playSound(SoundEffect effect)
{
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
    const int w = std::max(0, size.width());
    const int h = std::max(0, size.height());
    m_items->fitView(QSize(w, h));
    const int tileHeight = m_items->handView()->tileHeight();
    const int own = int(tileHeight * 0.67);
    const int claim = int(tileHeight * 0.5);
    m_ownTimer->resize(own, own);
    m_claimTimer->resize(claim, claim);
    // Without an installed background the scene keeps its plain one.
    if (w > 0 && h > 0 && GameBackground::instance()) {
        static constexpr Qt::AspectRatioMode Modes[]
            = { Qt::IgnoreAspectRatio, Qt::KeepAspectRatio, Qt::KeepAspectRatioByExpanding };
        m_items->scene()->setBackgroundBrush(
            GameBackground::brush(QSize(w, h), m_backgroundColor, m_backgroundScale, Modes[m_backgroundAspectMode]));
    }
    m_topShadow->setRect(0, 0, w, ShadowWidth);
    m_topShadow->setBrush(shadowBrush(QPointF(0, 0), QPointF(0, ShadowWidth)));
    m_rightShadow->setRect(w - ShadowWidth, 0, ShadowWidth, h);
    m_rightShadow->setBrush(shadowBrush(QPointF(w, 0), QPointF(w - ShadowWidth, 0)));
    placeMarkers();
}

void GameWindow::placeMarkers()
{
    const QPointF at = m_items->handView()->firstTilePos();
    double scale = 1.2;
    if (TileGraphics* graphics = TileGraphics::instance())
        scale *= graphics->gameScale().y;
    for (QGraphicsPixmapItem* marker : { m_timeoutMarker.get(), m_furitenMarker.get() }) {
        marker->setScale(scale);
        const QSizeF size = QSizeF(marker->pixmap().size()) * scale;
        marker->setPos(at.x() - size.width() / 2, at.y() - size.height());
    }
}

QString GameWindow::backgroundAspectMode() const
{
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
        if (W - w <= 0 || H - h <= 0)
            continue;
        if (old.isValid() && old.width() - w > 0 && old.height() - h > 0)
            widget->move(widget->x() * (W - w) / (old.width() - w), widget->y() * (H - h) / (old.height() - h));
        else
            widget->move((W - w) / 2, (H - h) / 2);
    }
}

void GameWindow::showEvent(QShowEvent* event)
{
    flushActions();
    QWidget::showEvent(event);
    fitScene(m_view->size());
}

void GameWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // What waits for an animation would wait unseen: the table catches up at once.
    flushActions();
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
    if (event->type() == QEvent::LanguageChange) {
        m_items->handView()->updateToolTips();
        for (int seat = 0; seat < SeatCount; ++seat) {
            m_items->discardView(seat)->updateToolTips();
            m_items->declaredView(seat)->updateToolTips();
            m_items->windView(seat)->updateToolTip();
            m_items->playerActionView(seat)->retranslate();
        }
        m_items->prevalentWindView()->updateToolTip();
        m_timeoutMarker->setPixmap(QPixmap(TimeoutPicture));
        m_furitenMarker->setPixmap(QPixmap(FuritenPicture));
        placeMarkers();
    }
    QWidget::changeEvent(event);
}

bool GameWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        m_input->windowActivated();
    return QWidget::event(event);
}

// --- the cube ---

void GameWindow::onShowCube()
{
    m_cube->show();
    if (!m_cubeTimer.isActive())
        m_cubeTimer.start();
    flushActions();
    switchLayout(!m_items->isCompactLayout());
}

void GameWindow::onCubeUpdate()
{
    if (!m_cube->isVisible()) {
        m_cubeTimer.stop();
        return;
    }
    constexpr double Radians = 0.017453292222222222;
    const double t = QTime::currentTime().msecsSinceStartOfDay();
    const double a = t * 73 / 2000 * Radians;
    const double b = t * 90 / 2000 * Radians;
    Matrix4 rx = Matrix4::identity();
    rx(1, 1) = std::cos(b);
    rx(1, 2) = std::sin(b);
    rx(2, 1) = -std::sin(b);
    rx(2, 2) = std::cos(b);
    Matrix4 ry = Matrix4::identity();
    ry(0, 0) = std::cos(a);
    ry(0, 2) = -std::sin(a);
    ry(2, 0) = std::sin(a);
    ry(2, 2) = std::cos(a);
    Matrix4 move = Matrix4::identity();
    move(3, 2) = 5;
    Matrix4 perspective = Matrix4::identity();
    perspective(2, 3) = 0.5;
    perspective(3, 3) = 0;
    Matrix4 scale = Matrix4::identity();
    scale(0, 0) = 100;
    scale(1, 1) = 100;
    scale(3, 0) = 100;
    scale(3, 1) = 100;
    m_cube->setMatrix(rx * ry * move * perspective * scale);
}

// --- the factory ---

GameWindowFactory::GameWindowFactory(GameWindowContext context)
    : m_context(std::move(context))
{
}

TableWindow* GameWindowFactory::createWindow(const TableInfo& info, qint32 ownPlayerId, QWidget*)
{
    return new GameWindow(info, ownPlayerId, m_context);
}
