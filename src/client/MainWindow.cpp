#include "client/MainWindow.h"

#include "account/MachineIdentifier.h"
#include "account/PlayerDb.h"
#include "account/ServerTime.h"
#include "account/SetScreennameDialog.h"
#include "app/ClientSettings.h"
#include "app/SystemInfo.h"
#include "app/TranslationsManager.h"
#include "app/UrlTemplate.h"
#include "base/Clock.h"
#include "base/ProcessControl.h"
#include "base/Utils.h"
#include "client/ClientLog.h"
#include "client/LobbyMusic.h"
#include "client/MahjongApplication.h"
#include "client/MainWindowChat.h"
#include "client/MiscDialogsPreview.h"
#include "client/PreferencesWindow.h"
#include "game/GameController.h"
#include "game/GameModel.h"
#include "game/GameWindow.h"
#include "game/TableWindow.h"
#include "lobby/ComingEventsModel.h"
#include "lobby/ComingEventsView.h"
#include "lobby/LobbyController.h"
#include "lobby/LobbySummary.h"
#include "lobby/LobbyWindow.h"
#include "lobby/LocalizationDb.h"
#include "lobby/TableInvitationDialog.h"
#include "lobby/TableModel.h"
#include "lobby/TablePreview.h"
#include "lobby/TableSelector.h"
#include "tournaments/TournamentsController.h"
#include "tournaments/TournamentsLobbyWindow.h"
#include "ui/MessageBoxes.h"
#include "ui/ModelessMsgBox.h"
#include "ui/UTabWidget.h"
#include "web/UrlHandler.h"

#include "BuildConfig.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTabBar>
#include <QUrlQuery>

namespace {

const char userNameKey[] = "login/userName";
const char lobbyTabKey[] = "game/lobbyTab";
const char windowSizeKey[] = "game/windowSize";
const char windowFullscreenKey[] = "game/windowFullscreen";
const QSize minimumScreen(1024, 768);
// The build's edition: with 1, invitations count only for Hong Kong tables.
constexpr int buildEdition = 0;

enum Tab { WelcomeTab = 0, LobbyTab, TournamentsTab, SettingsTab, FriendsTab, HowtoTab, TabCount };

const char* const tabNames[TabCount] = { "welcome", "lobby", "tournament", "preferences", "friends", "howto" };
const char* const tabIcons[TabCount]
    = { "resources:tabicons/startpage.png", "resources:tabicons/lobby.png", "resources:tabicons/tournament.png",
          "resources:tabicons/preferences.png", "resources:tabicons/friends.png", "resources:tabicons/help.png" };

const char* const reportedKeys[] = { "game/windowSize", "game/windowFullscreen", "game/sound", "game/animations",
    "game/compactView", "game/showtableinvites", "game/language", "lobby/classic", "lobby/international",
    "lobby/riichi", "lobby/hongkong", "lobby/playforfree", "lobby/level1buyin", "lobby/level2buyin",
    "lobby/level3buyin", "lobby/singlehand", "lobby/fullgame", "lobby/eastonly", "mttlobby/riichi",
    "mttlobby/international", "mttlobby/classic", "lobby/hongkong", "mttlobby/nobuyin", "mttlobby/level1buyin",
    "mttlobby/level2buyin", "mttlobby/level3buyin" };

QString sizeText(QSize size)
{
    return QStringLiteral("@Size(%1 %2)").arg(size.width()).arg(size.height());
}

QDateTime now()
{
    return mj::Clock::instance().currentDateTimeUtc();
}

QDateTime serverTimeNow()
{
    ServerTime* serverTime = ServerTime::instance();
    return serverTime ? serverTime->currentDateTime() : mj::serverNow();
}

}

MainWindow::MainWindow(const QString& host, quint16 port, const QString& userName, const QString& password, bool useSsl,
    const QString& webHost, const QMap<int, QString>& pageUrls, TranslationsManager* translations,
    MainWindowSeams seams)
    : QMainWindow(nullptr)
    , m_connection(useSsl)
    , m_seams(std::move(seams))
    , m_pages(m_seams.webPages ? m_seams.webPages : &m_plainPages)
    , m_chat(m_seams.chat ? m_seams.chat : &m_noChat)
    , m_tournamentLobby(m_seams.tournamentLobby)
    , m_tournamentSchedule(m_seams.tournamentSchedule)
    , m_translations(translations)
    , m_ui(std::make_unique<MainView>())
    , m_reloadStyleSheetAction(this)
    , m_miscDialogsAction(this)
    , m_host(host)
    , m_port(port)
    , m_userName(userName)
    , m_password(password)
    , m_webHost(webHost)
    , m_pageUrls(pageUrls)
{
    m_playerDb = new PlayerDb(&m_connection, m_chat->accountLink(), this);
    m_localizationDb = new LocalizationDb(&m_connection, translations, this);

    m_ui->setupUi(this);
    setCentralWidget(m_ui->centralWidget);

    PageAddressing addressing;
    addressing.language = [translations] { return translations ? translations->language() : QString(); };
    addressing.expand = [translations, webHost](const QString& templ, const QString& fallback) {
        return expandUrlTemplate(UrlTemplateContext(translations, webHost), templ, fallback);
    };
    m_urlHandler = new UrlHandler(&m_connection, pageUrls, addressing, this);
    connect(m_urlHandler, &UrlHandler::webPageRequested, this, &MainWindow::onWebPageRequested);
    connect(m_urlHandler, &UrlHandler::webPageReceived, this, &MainWindow::onWebPageReceived);
    connect(m_urlHandler, &UrlHandler::launchBrowser, this, &MainWindow::onLaunchBrowser);
    connect(m_urlHandler, &UrlHandler::internalPage, this, &MainWindow::onInternalPage);
    connect(m_urlHandler, &UrlHandler::accountPagesAvailable, this, &MainWindow::onAccountPagesAvailable);

    setUpTournaments();
    TableWindowFactory* tableWindows = m_seams.tableWindows;
    if (!tableWindows) {
        GameWindowContext context;
        context.players = m_playerDb;
        context.tableNames = m_localizationDb;
        m_gameWindows = std::make_unique<GameWindowFactory>(std::move(context));
        tableWindows = m_gameWindows.get();
    }
    m_gameController = new GameController(&m_connection, m_playerDb, m_tournamentLobby, tableWindows, this);
    m_gameController->setCompactTableLayout(QSettings().value(QStringLiteral("game/compactView"), true).toBool());
    m_lobbyController = new LobbyController(&m_connection, m_ui->centralWidget);
    setUpChat();

    setWindowTitle(mainWindowTitle());

    ConnectionManager* cm = &m_connection;
    connect(cm, &ConnectionManager::exceptionCaught, this, &MainWindow::onExceptionCaught);
    connect(cm, &ConnectionManager::connected, this, &MainWindow::onConnected);
    connect(cm, &ConnectionManager::disconnected, this, &MainWindow::onDisconnected);
    connect(cm, &ConnectionManager::connectionAbandoned, this, &MainWindow::onConnectionAbandoned);
    connect(cm, &ConnectionManager::forcedLogout, this, &MainWindow::onForcedLogout);
    connect(cm, &ConnectionManager::systemMessage, this, &MainWindow::onSystemMessage);
    connect(cm, &ConnectionManager::versionCheckComplete, this, &MainWindow::onVersionCheckComplete);
    connect(cm, &ConnectionManager::joinFailed, this, &MainWindow::onJoinFailed);
    connect(cm, &ConnectionManager::watchFailed, this, &MainWindow::onWatchTableFailed);
    connect(cm, &ConnectionManager::alreadySeated, this, &MainWindow::onAlreadySeated);
    connect(cm, &ConnectionManager::notifyInvited, this,
        [this](qint32 tableId, qint32 playerId, int) { onInvited(tableId, playerId); });
    connect(cm, &ConnectionManager::unwatchFailed, this, &MainWindow::onUnwatchTableFailed);
    connect(cm, &ConnectionManager::gameData, this, &MainWindow::onGameData);
    connect(m_playerDb, &PlayerDb::changePictureOk, this, &MainWindow::onChangePictureOk);
    connect(m_playerDb, &PlayerDb::changePictureFailed, this, &MainWindow::onChangePictureFailed);
    connect(m_playerDb, &PlayerDb::playerNameUpdate, this, &MainWindow::onPlayerNameUpdate);
    connect(m_playerDb, &PlayerDb::setScreennameOk, this, &MainWindow::onSetScreennameOk);
    connect(m_playerDb, &PlayerDb::setScreennameFailed, this, &MainWindow::onSetScreennameFailed);
    connect(m_playerDb, &PlayerDb::playerPictureUpdate, this, &MainWindow::onPlayerPictureUpdate);
    connect(cm, &ConnectionManager::tableInfoUpdate, this, &MainWindow::onTableInfoUpdate);
    connect(m_gameController, &GameController::tableViewCreated, this, &MainWindow::onTableViewCreated);
    connect(m_gameController, &GameController::tableViewDestroyed, this, &MainWindow::onTableViewDestroyed);
    connect(m_gameController, &GameController::tableViewAboutToBeDestroyed, this,
        &MainWindow::onTableViewAboutToBeDestroyed);
    connect(m_gameController, &GameController::regularTableJoined, this, &MainWindow::onRegularTableJoined);
    connect(m_gameController, &GameController::tableWatched, this, &MainWindow::onTableWatched);
    connect(m_gameController, &GameController::tournamentTableJoined, this, &MainWindow::onTournamentTableJoined);
    connect(m_gameController, &GameController::invitePlayers, this, &MainWindow::onInvitePlayers);
    connect(m_gameController, &GameController::tableUnavailableError, this, &MainWindow::onTableUnavailableError);
    connect(m_gameController, &GameController::depositFunds, this, &MainWindow::onDeposit);
    connect(m_gameController, &GameController::tournamentScoreDialogClosed, this,
        &MainWindow::onTournamentScoreDialogClosed);

    LoginWindow* loginWindow = m_ui->loginWindow;
    connect(loginWindow, &LoginWindow::login, this, &MainWindow::login);
    connect(loginWindow, &LoginWindow::createUser, this, &MainWindow::onCreateUser);
    connect(loginWindow, &LoginWindow::resetPassword, this, &MainWindow::onResetPassword);
    connect(cm, &ConnectionManager::loginFailed, loginWindow, &LoginWindow::onLoginFailed);
    // A refused login takes back the cursor its request pushed, and only that.
    loginWindow->setCursorRestorer([this] { m_waitCursor.pop(); });
    connect(cm, &ConnectionManager::connecting, loginWindow, &LoginWindow::onConnecting);
    connect(cm, &ConnectionManager::connected, loginWindow, &LoginWindow::onConnected);
    connect(cm, &ConnectionManager::disconnected, loginWindow, &LoginWindow::onDisconnected);
    CreateUserWindow* createUserWindow = m_ui->createUserWindow;
    connect(createUserWindow, &CreateUserWindow::cancelPressed, this, &MainWindow::onCreateUserCancel);
    connect(createUserWindow, &CreateUserWindow::termsPressed, this, &MainWindow::onCreateUserTerms);
    connect(createUserWindow, &CreateUserWindow::registerUser, this, &MainWindow::onCreateUserInfo);
    connect(m_playerDb, &PlayerDb::registerUserOk, createUserWindow, &CreateUserWindow::onRegisterSucceeded);
    connect(m_playerDb, &PlayerDb::registerUserFailed, createUserWindow, &CreateUserWindow::onRegisterFailed);
    connect(createUserWindow, &CreateUserWindow::doLogin, cm, &ConnectionManager::login);
    connect(cm, &ConnectionManager::loginSuccess, this, &MainWindow::loginSuccessful);
    connect(cm, &ConnectionManager::clientConfig, this, &MainWindow::onClientConfig);
    connect(cm, &ConnectionManager::notifySeated, this, &MainWindow::previouslySeated);
    connect(cm, &ConnectionManager::notifyWatching, this, &MainWindow::previouslyWatching);
    connect(cm, &ConnectionManager::currentAccountBalance, this, &MainWindow::onCurrentAccountBalance);
    connect(cm, &ConnectionManager::playerMessage, this, &MainWindow::onPlayerMessage);
    connect(cm, &ConnectionManager::lobbySummary, m_ui->lobbySummary, &LobbySummary::onLobbySummary);

    m_reloadStyleSheetAction.setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
    m_miscDialogsAction.setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    connect(&m_reloadStyleSheetAction, &QAction::triggered, this, [] {
        if (auto* app = qobject_cast<MahjongApplication*>(QCoreApplication::instance()))
            app->loadStyleSheet();
    });
    connect(&m_miscDialogsAction, &QAction::triggered, this, &MainWindow::onDisplayMiscDialogs);
    addAction(&m_reloadStyleSheetAction);
    addAction(&m_miscDialogsAction);

    showLoginForm(m_userName, m_password);

    m_ui->placeAdSidePage(createWebPage(QStringLiteral("adSidePage")));
    m_pages->setTitle(m_ui->adSidePage, QPixmap(), true);
    m_ui->lobbySummary->setPlayerDb(m_playerDb);
    connect(m_ui->lobbySummary, &LobbySummary::userMenuRequested, this, &MainWindow::onUserMenuRequested);
    connect(m_ui->quitButton, &QPushButton::clicked, this, &MainWindow::on_quitButton_clicked);
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &MainWindow::onAboutToQuit);

    m_connection.setRetryQuestion([this](const QString& text) {
        mj::MessageBoxRequest request;
        request.icon = QMessageBox::Critical;
        request.parent = this;
        // The retry box keeps its title untranslated, unlike the other error boxes.
        request.title = QStringLiteral("Error");
        request.text = text;
        request.buttons = QMessageBox::Retry | QMessageBox::Abort;
        return mj::execMessageBox(request) == QMessageBox::Retry;
    });
    m_logoutCloseTimer.setSingleShot(true);
    connect(&m_logoutCloseTimer, &QTimer::timeout, this, [this] {
        if (m_reconnectState != 1)
            return;
        qCWarning(lcClient) << "the server kept the connection after the logout; closing it";
        // The close is reported like the server's own and continues the reconnection.
        m_connection.connection().abort();
    });
}

MainWindow::~MainWindow()
{
    saveWindowMode();
    if (m_ui->mainTabs->count() > 0)
        QSettings().setValue(QString::fromLatin1(lobbyTabKey), m_ui->mainTabs->currentIndex());
    ServerTime* serverTime = ServerTime::instance();
    if (serverTime && serverTime->connectionManager() == &m_connection)
        serverTime->setConnectionManager(nullptr);
    if (auto* app = qobject_cast<MahjongApplication*>(QCoreApplication::instance()))
        app->setConnectionManager(nullptr);
    // Everything that holds the connection goes while it still exists: the tables first (their
    // windows sit in the page stack), then the widgets, then the services.
    delete m_gameController;
    const QObjectList children = this->children();
    for (QObject* child : children) {
        if (child->isWidgetType())
            delete child;
    }
    delete m_comingEventsModel;
    delete m_urlHandler;
    delete m_localizationDb;
    delete m_playerDb;
    m_ui.reset();
}

QWidget* MainWindow::createWebPage(const QString& objectName)
{
    WebPageCalls calls;
    calls.displayTab = [this](const QString& tab) { onDisplayTab(tab); };
    calls.joinTable = [this](const QString& path) { onQuickJoinTable(path); };
    calls.launchBrowser = [this](const QString& url) { m_urlHandler->openUrl(url); };
    calls.displayTournament = [this](qint32 id) { onDisplayTournament(id); };
    return m_pages->createPage(this, objectName, m_host, std::move(calls));
}

// --- session ---

QSize MainWindow::screenSize() const
{
    if (m_seams.screenSize.isValid())
        return m_seams.screenSize;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

void MainWindow::onStartupFinished(bool success)
{
    if (!success)
        return;
    if (m_seams.connectionStarter)
        m_seams.connectionStarter(m_connection, m_host, m_port);
    else
        m_connection.connectToHost(m_host, m_port);
    const QSize screen = screenSize();
    if (screen.width() < minimumScreen.width() || screen.height() < minimumScreen.height()) {
        ModelessMsgBox::warning(this, tr("Resolution too low!"),
            tr("You should have a resolution of at least 1024x768, you currently have %L1x%L2")
                .arg(screen.width())
                .arg(screen.height()));
    } else {
        restoreWindowMode();
    }
    show();
}

void MainWindow::showLoginForm(const QString& user, const QString& password)
{
    LoginWindow* form = m_ui->loginWindow;
    form->setUserName(user.isEmpty() ? QSettings().value(QString::fromLatin1(userNameKey)).toString() : user);
    form->setPassword(password);
    form->setTranslationsManager(m_translations);
    form->setInitialFocus();
    form->show();
    m_ui->centralWidget->setCurrentWidget(m_ui->loginWidget);
}

void MainWindow::onConnected()
{
    qCDebug(lcClient) << "connected to host";
    if (m_reconnectState == 2) {
        m_reconnectState = 3;
        m_waitCursor.push();
        m_connection.login(m_userName, m_password);
        return;
    }
    if (auto* app = qobject_cast<MahjongApplication*>(QCoreApplication::instance()))
        app->setConnectionManager(&m_connection);
}

void MainWindow::onVersionCheckComplete()
{
    qCDebug(lcClient) << "version check complete";
    m_ui->loginWindow->setVersionChecked(true);
    // Both given on the command line: log in at once, before anything else is asked.
    if (m_reconnectState == 0 && !m_userName.isEmpty() && !m_password.isEmpty() && !m_connection.isLoggedIn())
        login(m_userName, m_password);
    m_urlHandler->openWebPage(WebPageRequest::ADVERTISEMENT_LOBBY_SIDE);
}

void MainWindow::login(const QString& userName, const QString& password)
{
    m_userName = userName;
    m_password = password;
    QSettings().setValue(QString::fromLatin1(userNameKey), userName);
    if (!m_connection.usesSsl())
        qCWarning(lcClient) << "logging in without TLS: the password crosses the network in clear";
    m_waitCursor.push();
    m_connection.login(userName, password);
}

void MainWindow::loginSuccessful(qint32 pid, const QString& name, const QString& credentials, bool fullyRegistered)
{
    m_fullyRegistered = fullyRegistered;
    qCInfo(lcClient) << "logged in, pid:" << pid << " fully registered:" << fullyRegistered;
    m_playerId = pid;
    m_gameController->setPlayerId(pid);
    m_tournamentsController->setPlayerId(pid);
    m_playerDb->setPlayer(pid, name);
    if (name.startsWith(QStringLiteral("player-"), Qt::CaseInsensitive)) {
        showScreennameDialog(QString());
        m_waitCursor.pop();
        m_ui->loginWindow->hide();
        return;
    }
    setPlayerName(name);
    m_urlHandler->setLoggedIn();
    m_urlHandler->requestAccountPages();
    m_connection.log_client_uuid(machineIdentifier());
    m_connection.query_account_balance();
    m_connection.query_lobby_summary();
    m_localizationDb->queryTableNames();
    if (ServerTime* serverTime = ServerTime::instance())
        serverTime->setConnectionManager(&m_connection);
    if (!m_comingEventsModel) {
        m_comingEventsModel = new ComingEventsModel(&m_connection, m_tournamentSchedule, this);
        connect(m_comingEventsModel, &ComingEventsModel::comingEventsChanged, this, &MainWindow::onComingEvents);
        m_comingEventsView = new ComingEventsView(m_comingEventsModel, m_ui->loggedInWidget);
    }
    m_xmppCredentials = credentials;
    m_connection.query_client_config();
    displayLobby();
    // Placed once the logged-in page shows and is laid out: its top bar's height is wanted.
    m_ui->loggedInWidget->layout()->activate();
    m_comingEventsView->setPosition(m_ui->topBar->geometry().bottomLeft());
    if (m_fullscreen)
        setWindowState(windowState() | Qt::WindowFullScreen);
    else
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    m_connection.tournaments_lobby_subscribe();
    if (!m_clockTimer.isActive()) {
        m_clockTimer.setInterval(1000);
        connect(&m_clockTimer, &QTimer::timeout, this, &MainWindow::onUpdateTimeout, Qt::UniqueConnection);
        if (ServerTime* serverTime = ServerTime::instance()) {
            connect(serverTime, &ServerTime::updatedEstimate, this, &MainWindow::onUpdateTimeout, Qt::UniqueConnection);
            connect(serverTime, &ServerTime::updatedPing, this, &MainWindow::onUpdatedPing, Qt::UniqueConnection);
        }
        onUpdateTimeout();
        m_clockTimer.start();
    }
    if (m_ui->createUserWindow->justRegistered())
        m_urlHandler->openWebPage(WebPageRequest::POST_REGISTRATION);
    if (!m_fullyRegistered)
        offerCompleteRegistration(0);
}

void MainWindow::onClientConfig(const ClientConfig& config)
{
    m_clientConfig = config;
    // One XMPP connection per session: a later configuration only updates what is stored.
    if (m_xmppStarted)
        return;
    m_xmppStarted = true;
    XmppStart start;
    start.host = ClientConfig::hostFromAddress(config.xmppServer, m_host);
    start.port = ClientConfig::portFromAddress(config.xmppServer, 5222);
    start.searchService = config.hasSearchService() ? config.searchService() : QStringLiteral("search.") + start.host;
    start.user = m_playerDb->playerIdText();
    start.password = m_xmppCredentials.isEmpty() ? m_password : m_xmppCredentials;
    start.tlsPolicy = m_connection.usesSsl() ? 0 : 1;
    start.conferenceService = config.conferenceService();
    start.lobbyRoom = config.lobbyRoomName();
    startChat(start);
}

void MainWindow::onDisconnected()
{
    qCDebug(lcClient) << "disconnected";
    if (m_reconnectState == 1) {
        m_logoutCloseTimer.stop();
        m_reconnectState = 2;
        QTimer::singleShot(m_seams.reconnectDelayMs, this, &MainWindow::reconnectAfterScreenNameChange);
        return;
    }
    endSession(tr("Error"), tr("The server closed the connection"));
}

void MainWindow::endSession(const QString& title, const QString& text)
{
    // One end, one box: the box's own event loop may still run timers that find the
    // connection gone.
    if (m_sessionEnded)
        return;
    m_sessionEnded = true;
    mj::criticalBox(this, title, text);
    mj::exitEventLoop(1);
}

void MainWindow::onExceptionCaught(const std::string& what)
{
    endSession(tr("Error"), QString::fromStdString(what));
}

void MainWindow::onForcedLogout()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window != this && window->isVisible())
            window->close();
    }
    m_pages->hideBrowser(this);
    m_ui->centralWidget->hide();
    m_connection.setDisconnectReported(true);
    endSession(tr("Forced logout"), tr("You were forcefully logged out!"));
}

void MainWindow::onConnectionAbandoned()
{
    // The retry question was the report.
    if (m_sessionEnded)
        return;
    m_sessionEnded = true;
    mj::exitEventLoop(1);
}

void MainWindow::reconnectAfterScreenNameChange()
{
    m_connection.connectToServer();
}

void MainWindow::showScreennameDialog(const QString& reason)
{
    deleteScreennameDialog();
    auto* dialog = new SetScreennameDialog(this);
    connect(dialog, &SetScreennameDialog::setScreenname, this, &MainWindow::onSetScreenname);
    if (!reason.isEmpty())
        dialog->setErrorMessage(reason);
    dialog->show();
    dialog->move(geometry().center() - dialog->rect().center());
}

void MainWindow::deleteScreennameDialog()
{
    const auto dialogs = findChildren<SetScreennameDialog*>(Qt::FindDirectChildrenOnly);
    for (SetScreennameDialog* dialog : dialogs) {
        dialog->hide();
        dialog->deleteLater();
    }
}

void MainWindow::onSetScreenname(const QString& name)
{
    m_playerDb->setScreenname(name);
}

void MainWindow::onSetScreennameFailed(const QString& reason, bool needsScreenname)
{
    if (needsScreenname) {
        showScreennameDialog(reason);
        return;
    }
    deleteScreennameDialog();
    // The reason is the server's text.
    auto* box = ModelessMsgBox::warning(this, tr("Failed"), reason);
    box->textLabel()->setTextFormat(Qt::PlainText);
    // The session has no name and no form: start it again, so that the next login asks anew.
    logoutAndReconnect();
}

void MainWindow::onSetScreennameOk()
{
    deleteScreennameDialog();
    logoutAndReconnect();
}

void MainWindow::logoutAndReconnect()
{
    m_reconnectState = 1;
    m_connection.logout();
    m_logoutCloseTimer.start(m_seams.logoutCloseTimeoutMs);
}

void MainWindow::onCreateUser()
{
    m_urlHandler->openWebPage(WebPageRequest::FULL_REGISTRATION);
}

void MainWindow::onCreateUserTerms()
{
    m_urlHandler->openWebPage(WebPageRequest::TERMS);
}

void MainWindow::onCreateUserCancel()
{
    showLoginForm(QString(), QString());
}

void MainWindow::onCreateUserInfo(const QString& userName, const QString& password, const QString& email)
{
    m_playerDb->registerUser(userName, password, email.trimmed(), QString());
}

void MainWindow::on_quitButton_clicked()
{
    if (m_quitBox)
        return;
    m_ui->quitButton->setEnabled(false);
    m_quitBox = ModelessMsgBox::question(this, tr("Quit"), tr("Are you sure you want to quit?"),
        QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes);
    ModelessMsgBox::setFinishedHandler(m_quitBox, [this](int result) {
        if (result == QDialogButtonBox::Yes) {
            // Not quit(): it closes the top-level windows first, and this window answers a
            // close with this very question.
            QCoreApplication::exit(0);
            return;
        }
        m_quitBox = nullptr;
        m_ui->quitButton->setEnabled(true);
    });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    on_quitButton_clicked();
    event->ignore();
}

QMap<QString, QString> MainWindow::quitReport()
{
    QMap<QString, QString> report;
    QSettings settings;
    for (const char* key : reportedKeys) {
        const QString name = QString::fromLatin1(key);
        const QVariant value = settings.value(name);
        if (!value.isValid() || report.contains(name))
            continue;
        report.insert(name, Utils::variantToString(value));
    }
    const system_info_t info = currentSystemInfo();
    report.insert(QStringLiteral("system/platform"), platformName(info.platform));
    report.insert(QStringLiteral("system/os"), osName(info));
    report.insert(QStringLiteral("system/osVersion"), osVersionName(info));
    const QScreen* screen = QGuiApplication::primaryScreen();
    report.insert(QStringLiteral("system/primaryDesktop"), sizeText(screen ? screen->size() : QSize()));
    return report;
}

void MainWindow::onAboutToQuit()
{
    saveWindowMode();
    m_connection.sendStringMap(quitReport());
    m_connection.prepareToQuit();
}

// --- tabs, lobby display and window mode ---

void MainWindow::displayLobby()
{
    UTabWidget* tabs = m_ui->mainTabs;
    if (tabs->count() == 0) {
        updatePoweredByText();
        m_ui->tableSelector->setLocalizationDb(m_localizationDb);
        connect(tabs, &UTabWidget::currentChanged, this, &MainWindow::onCurrentTabChanged);
        connect(&m_connection, &ConnectionManager::waitingList, this, &MainWindow::onWaitingList);

        m_welcomePage = createWebPage(QStringLiteral("welcomePage"));
        tabs->addTab(m_welcomePage, QString());
        m_urlHandler->openWebPage(WebPageRequest::INTERNAL_WELCOME);

        TableModel* tables = m_lobbyController->tableModel();
        m_lobbyWindow = m_lobbyController->createLobbyWindow();
        m_lobbyWindow->setParent(m_ui->lobbyWidget);
        m_lobbyWindow->show();
        tables->subscribe(QStringLiteral("101/Practice"));
        tables->setLocalizationDb(m_localizationDb);
        m_localizationDb->setTableModel(tables);
        m_gameController->setTableModel(tables);
        connect(m_lobbyWindow, &LobbyWindow::tableActivated, this, [this](qint32 id) { joinTable(id); });
        TablePreview* preview = m_ui->tablePreview;
        connect(m_lobbyWindow, &LobbyWindow::tableSelected, preview, &TablePreview::onPreviewTable);
        connect(preview, &TablePreview::userMenuRequested, this, &MainWindow::onUserMenuRequested);
        preview->setTableModel(tables);
        preview->setConnectionManager(&m_connection);
        preview->setPlayerDb(m_playerDb);
        connect(preview, &TablePreview::joinTable, this, [this](qint32 id) { joinTable(id); });
        connect(preview, &TablePreview::watchTable, this, &MainWindow::watchTable);
        tabs->addTab(m_lobbyWindow, QString());

        tabs->addTab(displayTournaments(tables), QString());

        auto* preferences = new PreferencesWindow(m_translations, m_playerDb, m_ui->lobbyWidget);
        connect(preferences, &PreferencesWindow::compactViewChanged, m_gameController,
            &GameController::setCompactTableLayout);
        m_preferencesWindow = preferences;
        tabs->addTab(preferences, QString());

        createLobbyChat();
        tabs->addTab(createFriendsPage(), QString());

        m_howtoPage = createWebPage(QStringLiteral("howtoPage"));
        tabs->addTab(m_howtoPage, QString());
        m_urlHandler->openWebPage(WebPageRequest::INTERNAL_HOWTO);

        for (int i = 0; i < TabCount; ++i)
            tabs->setTabIcon(i, QIcon(QString::fromLatin1(tabIcons[i])));
        retranslateTabs();
        // The tabs were added while the page was hidden, which leaves the bar's old height in
        // its container's layout.
        tabs->tabBar()->updateGeometry();

        TableSelector* selector = m_ui->tableSelector;
        connect(selector, &TableSelector::tableClicked, this, &MainWindow::onTableClicked);
        connect(m_gameController, &GameController::tableActivity, selector, &TableSelector::onTableActivity);
        connect(m_gameController, &GameController::tableActiveChanged, selector, &TableSelector::onTableActiveChanged);
        connect(m_ui->toggleFullscreenButton, &QPushButton::clicked, this, &MainWindow::toggleWindowed);
        connect(m_ui->supportButton, &QPushButton::clicked, this, &MainWindow::onExternSupport);
        connect(m_ui->cashierButton, &QPushButton::clicked, this, &MainWindow::onDeposit);
        m_ui->accountButton->setMenu(&m_accountMenu);

        const int tab = QSettings().value(QString::fromLatin1(lobbyTabKey), 0).toInt();
        tabs->setCurrentIndex(tab >= 0 && tab < TabCount ? tab : 0);
        onCurrentTabChanged(tabs->currentIndex());
    }
    m_ui->tableSelector->setCurrentTable(-1);
    m_ui->loggedInStack->setCurrentWidget(m_ui->lobbyWidget);
    m_ui->centralWidget->setCurrentWidget(m_ui->loggedInWidget);
    startLobbyMusic();
    m_waitCursor.pop();
}

void MainWindow::onCurrentTabChanged(int index)
{
    MainView& ui = *m_ui;
    auto show = [](QWidget* w, bool visible) { w->setVisible(visible); };
    switch (index) {
    case WelcomeTab:
    case SettingsTab:
    case HowtoTab:
        show(ui.lobbyChatFrame, false);
        show(ui.containerWidget, true);
        show(ui.lobbySummaryContainer, true);
        show(ui.tablePreviewContainer, false);
        show(ui.tournamentPreviewContainer, false);
        show(ui.comingTournamentsContainer, true);
        break;
    case LobbyTab:
        show(ui.lobbyChatFrame, false);
        show(ui.containerWidget, true);
        show(ui.lobbySummaryContainer, false);
        show(ui.tablePreviewContainer, true);
        show(ui.tournamentPreviewContainer, false);
        show(ui.comingTournamentsContainer, false);
        break;
    case TournamentsTab:
        show(ui.lobbyChatFrame, false);
        show(ui.containerWidget, true);
        show(ui.lobbySummaryContainer, false);
        show(ui.tablePreviewContainer, false);
        show(ui.tournamentPreviewContainer, true);
        show(ui.comingTournamentsContainer, false);
        break;
    case FriendsTab:
        show(ui.lobbyChatFrame, true);
        show(ui.containerWidget, false);
        break;
    default:
        show(ui.containerWidget, true);
        break;
    }
}

void MainWindow::onDisplayTab(const QString& tab)
{
    for (int i = 0; i < TabCount; ++i) {
        if (tab == QLatin1String(tabNames[i])) {
            m_ui->mainTabs->setCurrentIndex(i);
            return;
        }
    }
}

void MainWindow::onDisplayTournament(qint32 persistentId)
{
    m_ui->mainTabs->setCurrentIndex(TournamentsTab);
    if (m_tournamentsLobbyWindow)
        m_tournamentsLobbyWindow->showTournament(persistentId);
}

void MainWindow::startLobbyMusic()
{
    m_lobbyMusicPlaying = true;
    LobbyMusic::play();
}

void MainWindow::stopLobbyMusic()
{
    m_lobbyMusicPlaying = false;
    LobbyMusic::stop();
}

void MainWindow::restoreWindowMode()
{
    QSettings settings;
    resize(settings.value(QString::fromLatin1(windowSizeKey), minimumScreen).toSize());
    m_fullscreen = settings.value(QString::fromLatin1(windowFullscreenKey), m_fullscreen).toBool();
    m_windowModeRestored = true;
    updateToggleWindowedText();
}

void MainWindow::saveWindowMode()
{
    // A window that never took the saved mode (never shown, or on a too small screen) keeps
    // its form's size, which must not replace the user's.
    if (!m_windowModeRestored)
        return;
    QSettings settings;
    if (!isFullScreen())
        settings.setValue(QString::fromLatin1(windowSizeKey), size());
    settings.setValue(QString::fromLatin1(windowFullscreenKey), m_fullscreen);
}

void MainWindow::updateToggleWindowedText()
{
    m_ui->toggleFullscreenButton->setText(m_fullscreen ? tr("Windowed") : tr("Fullscreen"));
}

void MainWindow::toggleWindowed()
{
    if (!isFullScreen())
        QSettings().setValue(QString::fromLatin1(windowSizeKey), size());
    const bool wasFullscreen = m_fullscreen;
    m_fullscreen = !m_fullscreen;
    if (wasFullscreen)
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    else
        setWindowState(windowState() | Qt::WindowFullScreen);
    updateToggleWindowedText();
    emit setToggleWindowedText(m_ui->toggleFullscreenButton->text());
}

void MainWindow::onUpdateTimeout()
{
    m_ui->serverTime->setText(tr("Local time is %1").arg(Utils::formatDateTime(serverTimeNow())));
    updateNextTournamentLabel();
}

QDateTime MainWindow::firstTournamentStart(const ComingEvents& events, const QDateTime& now)
{
    for (const ComingEvent& event : events) {
        if (event.kind == ComingEventsModel::TournamentStart && event.time > now)
            return event.time;
    }
    return QDateTime();
}

void MainWindow::onComingEvents(const ComingEvents& events)
{
    m_nextTournamentStart = firstTournamentStart(events, serverTimeNow());
}

void MainWindow::updateNextTournamentLabel()
{
    const QDateTime current = serverTimeNow();
    if (m_nextTournamentStart.isValid() && m_nextTournamentStart < current && m_comingEventsModel)
        m_nextTournamentStart = firstTournamentStart(m_comingEventsModel->comingEvents(), current);
    if (m_nextTournamentStart.isValid())
        m_ui->nextTournamentTextLabel->setText(
            tr("Tournament starts in: %1").arg(Utils::timeToStartTitle(m_nextTournamentStart)));
    else
        m_ui->nextTournamentTextLabel->clear();
}

void MainWindow::setTrademarkStyle(const QString& style)
{
    m_trademarkStyle = style;
    updatePoweredByText();
}

void MainWindow::updatePoweredByText()
{
    const QString mark = QStringLiteral("<span style=\"%1\">%2</span>")
                             .arg(m_trademarkStyle.toHtmlEscaped(), tr("TM", "Trademark abbreviation").toHtmlEscaped());
    m_ui->quillornaLogo->setText(tr("Powered by Quillorna%1").arg(mark));
}

void MainWindow::retranslateTabs()
{
    UTabWidget* tabs = m_ui->mainTabs;
    if (tabs->count() < TabCount)
        return;
    tabs->setTabText(WelcomeTab, tr("Start"));
    tabs->setTabText(LobbyTab, tr("Play"));
    tabs->setTabText(TournamentsTab, tr("Tournaments"));
    tabs->setTabText(SettingsTab, tr("Settings"));
    tabs->setTabText(FriendsTab, tr("Friends"));
    tabs->setTabText(HowtoTab, tr("Game Guide"));
    m_pages->setTitle(m_welcomePage, QPixmap(QStringLiteral("textimages:welcome.png")), false);
    m_pages->setTitle(m_howtoPage, QPixmap(QStringLiteral("textimages:howto.png")), false);
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_ui) {
        m_ui->retranslateUi(this);
        updatePoweredByText();
        retranslateTabs();
        updateToggleWindowedText();
        updateAccountBalanceLabels();
        m_urlHandler->requestAccountPages();
        m_urlHandler->openWebPage(WebPageRequest::INTERNAL_WELCOME);
        m_urlHandler->openWebPage(WebPageRequest::INTERNAL_HOWTO);
        m_urlHandler->openWebPage(WebPageRequest::ADVERTISEMENT_LOBBY_SIDE);
    }
    QMainWindow::changeEvent(event);
}

// --- joining and watching ---

void MainWindow::joinTable(qint32 tableId, bool previouslySeated)
{
    if (tableId < 1)
        return;
    if (!m_gameController->canJoinTable(tableId)) {
        qCWarning(lcClient) << "won't join table without subscription";
        onTableUnavailableError(tableId, UsageReason::Join);
        return;
    }
    if (m_gameController->hasTable(tableId)) {
        showTable(tableId);
        return;
    }
    m_waitCursor.push();
    if (!previouslySeated && m_lobbyController->tableModel()->isTableFull(tableId)) {
        qCInfo(lcClient) << "watching table" << tableId;
        m_connection.watch_table(tableId);
    } else {
        qCInfo(lcClient) << "joining table" << tableId;
        m_connection.join_table(tableId, -1);
    }
}

void MainWindow::watchTable(qint32 tableId)
{
    if (tableId < 1)
        return;
    if (!m_gameController->canJoinTable(tableId)) {
        qCWarning(lcClient) << "won't watch table without subscription";
        onTableUnavailableError(tableId, UsageReason::Watch);
        return;
    }
    if (m_gameController->hasTable(tableId)) {
        showTable(tableId);
        return;
    }
    m_waitCursor.push();
    qCInfo(lcClient) << "watching table" << tableId;
    m_connection.watch_table(tableId);
}

void MainWindow::showTable(qint32 tableId)
{
    stopLobbyMusic();
    TableWindow* window = m_gameController->tableView(tableId);
    m_ui->tableSelector->setCurrentTable(tableId);
    if (window)
        m_ui->loggedInStack->setCurrentWidget(window);
}

void MainWindow::onTableClicked(int tableId)
{
    if (tableId == -1)
        displayLobby();
    else
        showTable(tableId);
}

void MainWindow::onQuickJoinTable(const QString& tablePath)
{
    m_connection.filter_join(tablePath);
    m_waitCursor.push();
}

void MainWindow::onWaitingList(int seq)
{
    m_connection.cancel_filter_join(seq);
    m_waitCursor.pop();
    ModelessMsgBox::warning(this, tr("Join game failed!"),
        tr("Failed to join game.\nPlease try again in a little while.\nIf problem persists please contact support"));
}

void MainWindow::onGameData()
{
    m_waitCursor.pop();
}

void MainWindow::onTableViewCreated(qint32 tableId, TableWindow* window)
{
    qCDebug(lcClient) << "creating game page" << tableId;
    m_ui->loggedInStack->addWidget(window);
    const TableLobby* tables = m_lobbyController->tableModel();
    if (tables->hasTable(tableId) && !m_ui->tableSelector->hasTable(tableId))
        m_ui->tableSelector->addTable(tables->tableInfo(tableId));
    // The same player menu as in the lobby; the rules links go where the lobby's links go.
    connect(window, &TableWindow::userMenuRequested, this, &MainWindow::onUserMenuRequested);
    connect(window, &TableWindow::linkActivated, m_urlHandler, &UrlHandler::openUrl);
}

void MainWindow::onRegularTableJoined(qint32 tableId)
{
    if (m_ui->tableSelector->currentTable() != tableId)
        showTable(tableId);
}

void MainWindow::onTableWatched(qint32 tableId, bool fromLobby)
{
    if (m_ui->tableSelector->currentTable() == tableId)
        return;
    if (fromLobby)
        showTable(tableId);
    emit tableWatched(tableId);
}

QString MainWindow::tableNameOrId(qint32 tableId) const
{
    const QString name = m_localizationDb->tableNameForId(tableId);
    return name.isEmpty() ? QString::number(tableId) : name;
}

void MainWindow::onTableInfoUpdate(const TableInfo& ti)
{
    m_waitCursor.pop();
    const qint32 tableId = ti.id;
    if (m_previouslySeatedTables.erase(tableId) != 0 && ti.gameType != 1) {
        auto* box = ModelessMsgBox::question(this, tr("Rejoin Table"),
            tr("Do you want to rejoin table %1?").arg(tableNameOrId(tableId)),
            QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes);
        box->textLabel()->setTextFormat(Qt::PlainText);
        ModelessMsgBox::setFinishedHandler(box, [this, tableId](int result) {
            if (result == QDialogButtonBox::Yes)
                joinTable(tableId, true);
        });
    }
    if (m_previouslyWatchedTables.erase(tableId) != 0) {
        auto* box = ModelessMsgBox::question(this, tr("Watch Table"),
            tr("Do you want to continue watching table %1?").arg(tableNameOrId(tableId)),
            QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes);
        box->textLabel()->setTextFormat(Qt::PlainText);
        ModelessMsgBox::setFinishedHandler(box, [this, tableId](int result) {
            if (result == QDialogButtonBox::Yes)
                watchTable(tableId);
        });
    }
}

QString MainWindow::joinFailedText(int reason)
{
    switch (reason) {
    case 0:
        return tr("Not allowed to join table");
    case 1:
        return tr("Join Error");
    case 2:
        return tr("Table Full");
    case 3:
        return tr("Table In Play");
    case 4:
        return tr("You don't have enough money on your account to join the table.\nDo you want to make a deposit now?");
    case 5:
        return tr("A player with the same IP address as you has already joined the table.\nPlease contact the support "
                  "to remedy the situation.");
    case 6:
        return tr("You are not allowed to play on money tables.");
    case 7:
        return tr("You are not fully registered and therefore not allowed to play for money.\nDo you want to complete "
                  "your registration now?");
    case 8:
        return tr("You are not allowed to play, server will be unavailable due to maintenance.");
    case 9:
        return tr("You are not allowed to play, the table will soon be removed.");
    default:
        return QString();
    }
}

void MainWindow::onJoinFailed(qint32 tableId, join_failed_reason::enum_t reason)
{
    m_waitCursor.pop();
    const int code = int(reason);
    if (code == 4 || code == 7) {
        auto* box = ModelessMsgBox::question(this, tr("Join Failed"), joinFailedText(code),
            QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes);
        ModelessMsgBox::setFinishedHandler(box, [this](int result) {
            if (result == QDialogButtonBox::Yes)
                m_urlHandler->openWebPage(WebPageRequest::ACCOUNT, QStringLiteral("TTM"));
        });
        return;
    }
    QString text = joinFailedText(code);
    if (text.isEmpty()) {
        qCWarning(lcClient) << "join of table" << tableId << "refused for unknown reason" << code;
        text = joinFailedText(1);
    }
    ModelessMsgBox::critical(this, tr("Join Failed"), text);
}

void MainWindow::onTableUnavailableError(qint32, UsageReason reason)
{
    ModelessMsgBox::critical(this, reason == UsageReason::Join ? tr("Join not allowed") : tr("Watch not allowed"),
        tr("Table not accessible."));
}

void MainWindow::onWatchTableFailed(qint32, const QString& reason)
{
    m_waitCursor.pop();
    auto* box = ModelessMsgBox::critical(this, tr("Watch Failed"), reason);
    box->textLabel()->setTextFormat(Qt::PlainText);
}

void MainWindow::onUnwatchTableFailed(qint32 tableId)
{
    qCWarning(lcClient) << "unwatch table" << tableId << "failed";
    if (m_ui->tableSelector->currentTable() == tableId)
        displayLobby();
}

void MainWindow::onAlreadySeated(qint32 tableId)
{
    m_waitCursor.pop();
    auto* box = ModelessMsgBox::question(this, tr("Rejoin Table"),
        tr("You are already seated at table %L1.\nDo you want to rejoin?").arg(tableId),
        QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes);
    ModelessMsgBox::setFinishedHandler(box, [this, tableId](int result) {
        if (result != QDialogButtonBox::Yes)
            return;
        const TableLobby* tables = m_lobbyController->tableModel();
        // The table may have left the lobby while the question was open.
        if (!tables->hasTable(tableId)) {
            onTableUnavailableError(tableId, UsageReason::Join);
            return;
        }
        const TableInfo& info = tables->tableInfo(tableId);
        if (info.gameType == 1)
            m_gameController->onTournamentSeated(info.tournamentId, tableId, 2);
        else
            joinTable(tableId, true);
    });
}

void MainWindow::previouslySeated(qint32 tableId, qint32, qint32 tournamentId)
{
    if (tournamentId == -1)
        m_previouslySeatedTables.insert(tableId);
    else
        m_gameController->onTournamentSeated(tournamentId, tableId, 1);
}

void MainWindow::previouslyWatching(qint32 tableId)
{
    m_previouslyWatchedTables.insert(tableId);
}

void MainWindow::onTournamentTableJoined(qint32 tournamentId, qint32 tableId, int reason)
{
    if (m_ui->tableSelector->currentTable() == tableId)
        return;
    if (reason != 0 && reason != 1) {
        showTable(tableId);
        return;
    }
    const QString name = m_tournamentLobby->hasTournament(tournamentId)
        ? m_tournamentLobby->tournamentInfo(tournamentId).name
        : QString::number(tournamentId);
    const QString title
        = reason == 0 ? tr("New tournament round - %1").arg(name) : tr("Continuing tournament round - %1").arg(name);
    const QString text = reason == 0 ? tr("You have been assigned to tournament table %1. Show now?").arg(tableId)
                                     : tr("You are assigned to tournament table %1. Show now?").arg(tableId);
    auto* box = ModelessMsgBox::question(
        this, title, text, QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes);
    ModelessMsgBox::setFinishedHandler(box, [this, tableId](int result) {
        if (result == QDialogButtonBox::Yes && m_gameController->hasTable(tableId))
            showTable(tableId);
    });
}

void MainWindow::onTableViewAboutToBeDestroyed(qint32 tableId)
{
    qCDebug(lcClient) << "table view" << tableId << "about to be destroyed";
    if (m_ui->tableSelector->currentTable() == tableId)
        displayLobby();
}

void MainWindow::onTableViewDestroyed(qint32 tableId)
{
    qCDebug(lcClient) << "table view" << tableId << "destroyed, destroying game page";
    if (m_ui->tableSelector->hasTable(tableId))
        m_ui->tableSelector->removeTable(tableId);
}

// --- notices, invitations, menus and web pages ---

void MainWindow::onSystemMessage(qint32, qint32, const QString& message)
{
    auto* box = ModelessMsgBox::information(this, tr("System message"), message);
    box->textLabel()->setTextFormat(Qt::PlainText);
}

void MainWindow::onPlayerMessage(const QString& message)
{
    auto* box = ModelessMsgBox::information(this, tr("Information"), message);
    box->textLabel()->setTextFormat(Qt::PlainText);
}

void MainWindow::onPlayerTournamentAborted(qint32 tournamentId)
{
    ModelessMsgBox::information(this, tr("Information"),
        tr("A server error occurred during tournament %1 and the tournament was aborted.\nCheck tournament rules for "
           "details regarding the distribution of the prize pool.")
            .arg(tournamentId));
}

bool MainWindow::isBusyAtActiveTable() const
{
    const int current = m_ui->tableSelector->currentTable();
    if (current == -1)
        return false;
    const GameModel* model = m_gameController->model(current);
    if (!model) {
        qCWarning(lcClient) << "active table " << current << " not found in game controller";
        return false;
    }
    if (model->tableInfo().address.startsWith(QStringLiteral("101/Practice")))
        return false;
    if (model->isGameInProgress())
        return true;
    return model->playerState() != GameModel::WAITING;
}

bool MainWindow::shouldShowInvitation(qint32 tableId, qint32 playerId)
{
    if (!QSettings().value(QStringLiteral("game/showtableinvites"), true).toBool())
        return false;
    const TableModel* tables = m_lobbyController->tableModel();
    if (!tables->hasTable(tableId))
        return false;
    if (buildEdition == 1 && tables->tableInfo(tableId).ruleset != 5)
        return false;
    if (isBusyAtActiveTable())
        return false;
    const QDateTime last = m_lastInvitationShown.value(playerId);
    const qint64 limit = qint64(m_invitationIntervalMinutes) * 60;
    if (last.isValid()) {
        const qint64 seconds = last.secsTo(now());
        if (seconds <= limit) {
            qCInfo(lcClient) << "Too short since last table invite:" << seconds << "<" << limit;
            return false;
        }
    }
    return true;
}

void MainWindow::onInvited(qint32 tableId, qint32 playerId)
{
    if (shouldShowInvitation(tableId, playerId))
        showTableInvitation(tableId, playerId);
    else
        qCInfo(lcClient) << "won't show invite from player " << playerId;
}

void MainWindow::showTableInvitation(qint32 tableId, qint32 playerId)
{
    m_lastInvitationShown.insert(playerId, now());
    auto* dialog = new TableInvitationDialog(m_playerDb, m_lobbyController->tableModel()->tableInfo(tableId), playerId,
        m_gameController->playerName(), this);
    connect(dialog, &TableInvitationDialog::accepted, this, &MainWindow::onTableInvitationAccepted);
    connect(dialog, &TableInvitationDialog::watch, this, &MainWindow::watchTable);
    dialog->showAndRaise(true);
}

void MainWindow::onTableInvitationAccepted(qint32 tableId)
{
    joinTable(tableId, false);
}

void MainWindow::onInvitePlayers(qint32 tableId, const std::vector<qint32>& invitees)
{
    m_connection.invite_players(tableId, invitees);
}

void MainWindow::onUserMenuRequested(const QString& playerName, QPoint pos)
{
    qCDebug(lcClient) << "Received onUserMenuRequested, name " << playerName << ", pos " << pos;
    // The friends' entries come with the chat connection; without it no menu opens.
    if (!m_chat->accountLink()->isSessionEstablished())
        return;
    class ScreennameCallback : public QueryUserCallback {
    public:
        ScreennameCallback(MainWindow* window, QPoint pos)
            : QueryUserCallback(window)
            , m_window(window)
            , m_pos(pos)
        {
        }
        void found(const UserInfo& user) override { m_window->showUserMenu(user.pid, m_pos); }
        void failed(const QString& reason) override
        {
            m_window->m_userMenu.clear();
            m_window->m_userMenu.addAction(reason)->setEnabled(false);
            m_window->m_userMenu.popup(m_pos);
        }

    private:
        MainWindow* m_window;
        QPoint m_pos;
    };
    m_playerDb->queryUserByScreenname(playerName, new ScreennameCallback(this, pos));
}

void MainWindow::showUserMenu(qint32 playerId, QPoint pos)
{
    m_userMenu.clear();
    if (playerId == m_playerId)
        m_userMenu.addAction(tr("This is you"))->setEnabled(false);
    else
        addFriendEntries(playerId);
    if (!m_userMenu.isEmpty())
        m_userMenu.popup(pos);
}

void MainWindow::onCurrentAccountBalance(qint64 balance, qint64 reserved, qint64 counter)
{
    if (counter <= m_balanceCounter)
        return;
    m_accountBalance = balance;
    m_reservedBalance = reserved;
    m_balanceCounter = counter;
    updateAccountBalanceLabels();
}

void MainWindow::updateAccountBalanceLabels()
{
    if (m_balanceCounter < 0)
        return;
    const QString text = balanceText(m_accountBalance, m_reservedBalance);
    m_ui->accountBalanceLabel->setText(tr("You have %1").arg(text));
    m_ui->topBarAccountBalanceLabel->setText(text);
}

void MainWindow::onAccountPagesAvailable(const QList<QPair<QString, QString>>& pages)
{
    m_accountMenu.clear();
    for (const auto& page : pages) {
        QAction* action = m_accountMenu.addAction(page.second);
        action->setData(page.first);
        connect(action, &QAction::triggered, this, &MainWindow::onAccountMenuAction);
    }
}

void MainWindow::onAccountMenuAction()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        m_urlHandler->openWebPage(WebPageRequest::ACCOUNT, action->data().toString());
}

void MainWindow::onWebPageRequested(WebPageRequest::enum_t page)
{
    if (page != WebPageRequest::ACCOUNT)
        return;
    m_ui->accountButton->setEnabled(false);
    m_ui->cashierButton->setEnabled(false);
}

void MainWindow::onWebPageReceived(WebPageRequest::enum_t page)
{
    if (page != WebPageRequest::ACCOUNT)
        return;
    m_ui->accountButton->setEnabled(true);
    m_ui->cashierButton->setEnabled(true);
}

void MainWindow::onDeposit()
{
    m_urlHandler->openUrl(QStringLiteral("client://my-account/deposit"));
}

void MainWindow::offerCompleteRegistration(int context)
{
    QString title;
    if (context == 0)
        title = tr("Registration");
    else if (context == 1)
        title = tr("Join Failed");
    else if (context == 2)
        title = tr("Tournament registration");
    auto* box = ModelessMsgBox::question(
        this, title, joinFailedText(7), QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes);
    ModelessMsgBox::setFinishedHandler(box, [this](int result) {
        if (result == QDialogButtonBox::Yes)
            m_urlHandler->openWebPage(WebPageRequest::ACCOUNT, QStringLiteral("TTM"));
    });
}

void MainWindow::onHelp()
{
    m_urlHandler->openWebPage(WebPageRequest::HELP);
}

void MainWindow::onExternSupport()
{
    m_urlHandler->openWebPage(WebPageRequest::SUPPORT);
}

void MainWindow::onResetPassword()
{
    m_urlHandler->openWebPage(WebPageRequest::RESET_PASSWORD);
}

void MainWindow::onInternalPage(WebPageRequest::enum_t page, const QUrl& url)
{
    QWidget* target = nullptr;
    QUrl local;
    if (page == WebPageRequest::INTERNAL_WELCOME) {
        target = m_welcomePage;
        local = QUrl(QStringLiteral("localwww:/welcome.html"));
    } else if (page == WebPageRequest::INTERNAL_HOWTO) {
        target = m_howtoPage;
        local = QUrl(QStringLiteral("localwww:/howto.html"));
    } else if (page == WebPageRequest::ADVERTISEMENT_LOBBY_SIDE) {
        m_pages->load(m_ui->adSidePage, url.isEmpty() ? QUrl(QStringLiteral("about:blank")) : url, QUrl());
        return;
    }
    if (!target)
        return;
    m_pages->load(target, url.isEmpty() ? local : url, local);
}

void MainWindow::onLaunchBrowser(const QUrl& url, bool defaultExternalTarget)
{
    if (url.isEmpty())
        return;
    if (UrlHandler::opensInEmbeddedBrowser(url, defaultExternalTarget)) {
        m_pages->openBrowser(this, url, [this](const QString& link) { m_urlHandler->openUrl(link); });
        return;
    }
    // The system browser gets only web and mail addresses.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")) {
        qCWarning(lcClient) << "not opening" << url.toDisplayString() << "in the system browser";
        return;
    }
    QDesktopServices::openUrl(url);
}

void MainWindow::setPlayerName(const QString& name)
{
    m_gameController->setPlayerName(name);
    m_ui->loggedInAsLabel->setTextFormat(Qt::PlainText);
    m_ui->loggedInAsLabel->setText(name);
}

void MainWindow::onPlayerNameUpdate(qint32 pid, const QString& name)
{
    if (pid == m_playerId)
        setPlayerName(name);
}

void MainWindow::onPlayerPictureUpdate(qint32 pid)
{
    if (pid != m_playerId)
        return;
    // The first update comes with the login, before any picture is known.
    if (!m_ownPictureSeen) {
        m_ownPictureSeen = true;
        return;
    }
    m_ui->avatarLabel->setPixmap(m_playerDb->picture(pid, true));
}

void MainWindow::onChangePictureFailed()
{
    qCWarning(lcClient) << "changing avatar picture failed :(";
}

qint32 MainWindow::tableIdFromPath(const QString& path)
{
    bool ok = false;
    const qint32 id = path.section(QLatin1Char('/'), -1).toInt(&ok);
    return ok ? id : -1;
}

QString mainWindowTitle()
{
    return QString::fromLatin1(build::siteName) + QStringLiteral(" - ") + clientVersion();
}

void MainWindow::onDisplayMiscDialogs()
{
    showMiscDialogsPreview(this, m_ui->topBar, m_playerDb, m_localizationDb);
}
