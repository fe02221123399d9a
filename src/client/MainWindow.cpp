/*
 * Builds and runs the client's main window. The constructor creates the services that share one
 * ConnectionManager (players, table names, session, page addresses, games, lobby, table pages and
 * invitations), builds the form and wires their signals together. onStartupFinished connects and
 * shows the window, and a completed version check enables the login. Session's loggedIn leads to
 * onLoggedIn, which queries the account and has displayLobby build the six tabs on first use; the
 * first client configuration starts the chat. Quitting passes through a modeless question,
 * aboutToQuit sends a settings report, and the destructor tears down in a fixed order while the
 * connection still exists.
 */
#include "client/MainWindow.h"

#include "account/MachineIdentifier.h"
#include "account/PlayerDb.h"
#include "account/ServerTime.h"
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
#include "client/Session.h"
#include "client/TableInvitations.h"
#include "client/TablePages.h"
#include "game/GameController.h"
#include "game/GameWindow.h"
#include "lobby/ComingEventsModel.h"
#include "lobby/ComingEventsView.h"
#include "lobby/LobbyController.h"
#include "lobby/LobbySummary.h"
#include "lobby/LobbyWindow.h"
#include "lobby/LocalizationDb.h"
#include "lobby/TableModel.h"
#include "lobby/TablePreview.h"
#include "lobby/TableSelector.h"
#include "table/GameModel.h"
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

// Index of the last shown main tab; the destructor saves it and displayLobby reads it back.
const char lobbyTabKey[] = "game/lobbyTab";
// The lobby path the window itself keeps subscribed while the lobby shows.
const char practiceLobbyPath[] = "101/Practice";
// Written by saveWindowMode and toggleWindowed, and only while the window is not fullscreen; read
// by restoreWindowMode.
const char windowSizeKey[] = "game/windowSize";
const char windowFullscreenKey[] = "game/windowFullscreen";
// Below this screen size the saved window mode is not restored. It is also the size used when none
// was saved.
const QSize minimumScreen(1024, 768);

// The values are the tabs' positions: displayLobby adds the tabs in this order, and tabNames,
// tabIcons, retranslateTabs and onCurrentTabChanged index by them. TabCount must stay last, since
// it sizes the arrays.
enum Tab { WelcomeTab = 0, LobbyTab, TournamentsTab, SettingsTab, FriendsTab, HowtoTab, TabCount };

// The names web pages use to switch tabs through onDisplayTab; "tournament" selects index 2.
const char* const tabNames[TabCount] = { "welcome", "lobby", "tournament", "preferences", "friends", "howto" };
const char* const tabIcons[TabCount]
    = { "resources:tabicons/startpage.png", "resources:tabicons/lobby.png", "resources:tabicons/tournament.png",
          "resources:tabicons/preferences.png", "resources:tabicons/friends.png", "resources:tabicons/help.png" };

// Settings sent in the quit report. quitReport skips keys with no stored value and names already
// in the report, so a key listed twice is sent once.
const char* const reportedKeys[] = { "game/windowSize", "game/windowFullscreen", "game/sound", "game/animations",
    "game/compactView", "game/showtableinvites", "game/language", "lobby/classic", "lobby/international",
    "lobby/riichi", "lobby/hongkong", "lobby/playforfree", "lobby/level1buyin", "lobby/level2buyin",
    "lobby/level3buyin", "lobby/singlehand", "lobby/fullgame", "lobby/eastonly", "mttlobby/riichi",
    "mttlobby/international", "mttlobby/classic", "lobby/hongkong", "mttlobby/nobuyin", "mttlobby/level1buyin",
    "mttlobby/level2buyin", "mttlobby/level3buyin" };

// Example: 1920 by 1080 gives "@Size(1920 1080)".
QString sizeText(QSize size)
{
    return QStringLiteral("@Size(%1 %2)").arg(size.width()).arg(size.height());
}

// Without a ServerTime instance the clock falls back to mj::serverNow.
QDateTime serverTimeNow()
{
    ServerTime* serverTime = ServerTime::instance();
    return serverTime ? serverTime->currentDateTime() : mj::serverNow();
}

}

// Each seam left empty falls back to a built-in: m_plainPages for web pages, m_noChat for chat,
// and further down a GameWindowFactory for table windows. The connection gets only the SSL choice
// here; onStartupFinished uses the host and port later.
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
    , m_webHost(webHost)
    , m_pageUrls(pageUrls)
{
    // Limits from the seams are set before anything can connect.
    m_connection.setLimits(m_seams.connectionLimits);
    m_playerDb = new PlayerDb(&m_connection, m_chat->accountLink(), this);
    m_localizationDb = new LocalizationDb(&m_connection, translations, this);
    // Session takes the start credentials and shares the window's wait cursor, which the table
    // pages and the login form's restorer also pop.
    m_session = new Session(m_connection, m_playerDb, m_waitCursor, this, userName, password,
        { m_seams.reconnectDelayMs, m_seams.logoutCloseTimeoutMs });

    // The form must exist before anything below touches m_ui, such as the login form or the table
    // selector.
    m_ui->setupUi(this);
    setCentralWidget(m_ui->centralWidget);

    PageAddressing addressing;
    // The lambdas read the translations manager on each call, so page addresses follow the
    // language in force when a page is requested. A null manager gives an empty language.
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
    // Without a factory from the seams, the window owns one in m_gameWindows, built on the player
    // and table-name databases.
    if (!tableWindows) {
        GameWindowContext context;
        context.players = m_playerDb;
        context.tableNames = m_localizationDb;
        m_gameWindows = std::make_unique<GameWindowFactory>(std::move(context));
        tableWindows = m_gameWindows.get();
    }
    m_gameController = new GameController(&m_connection, m_playerDb, m_tournamentLobby, tableWindows, this);
    m_gameController->setOwnPlayer(m_session->playerIdReader(), m_session->playerNameReader());
    // The compact layout defaults to on; the preferences page changes it later through
    // compactViewChanged.
    m_gameController->setCompactTableLayout(QSettings().value(QStringLiteral("game/compactView"), true).toBool());
    // Parented to the central widget; the destructor detaches it before the widgets are deleted.
    m_lobbyController = new LobbyController(&m_connection, m_ui->centralWidget);
    setUpChat();

    setWindowTitle(mainWindowTitle());

    ConnectionManager* cm = &m_connection;
    connect(m_session, &Session::playerNameChanged, this, &MainWindow::showPlayerName);
    connect(m_session, &Session::loggedIn, this, &MainWindow::onLoggedIn);
    // A screen-name question from the session hides the login form.
    connect(m_session, &Session::screennameAsked, m_ui->loginWindow, &LoginWindow::hide);
    connect(cm, &ConnectionManager::forcedLogout, this, &MainWindow::onForcedLogout);
    connect(cm, &ConnectionManager::systemMessage, this, &MainWindow::onSystemMessage);
    connect(cm, &ConnectionManager::versionCheckComplete, this, &MainWindow::onVersionCheckComplete);
    TablePages::Parts pageParts;
    pageParts.connection = cm;
    pageParts.games = m_gameController;
    pageParts.lobby = m_lobbyController;
    pageParts.tableNames = m_localizationDb;
    pageParts.tournaments = m_tournamentLobby;
    pageParts.selector = m_ui->tableSelector;
    pageParts.stack = m_ui->loggedInStack;
    pageParts.urls = m_urlHandler;
    pageParts.waitCursor = &m_waitCursor;
    pageParts.window = this;
    m_tablePages = new TablePages(pageParts, this);
    connect(m_tablePages, &TablePages::lobbyWanted, this, &MainWindow::displayLobby);
    connect(m_tablePages, &TablePages::showingTable, this, &MainWindow::stopLobbyMusic);
    connect(m_tablePages, &TablePages::tableWatched, this, &MainWindow::tableWatched);
    connect(m_tablePages, &TablePages::userMenuRequested, this, &MainWindow::onUserMenuRequested);
    TableInvitations::Parts invitationParts;
    invitationParts.connection = cm;
    invitationParts.players = m_playerDb;
    invitationParts.lobby = m_lobbyController;
    invitationParts.pages = m_tablePages;
    invitationParts.session = m_session;
    invitationParts.window = this;
    m_invitations = new TableInvitations(invitationParts, this);
    connect(m_playerDb, &PlayerDb::changePictureOk, this, &MainWindow::onChangePictureOk);
    connect(m_playerDb, &PlayerDb::changePictureFailed, this, &MainWindow::onChangePictureFailed);
    connect(m_playerDb, &PlayerDb::playerPictureUpdate, this, &MainWindow::onPlayerPictureUpdate);
    connect(m_gameController, &GameController::invitePlayers, m_invitations, &TableInvitations::onInvitePlayers);
    connect(m_gameController, &GameController::depositFunds, this, &MainWindow::onDeposit);
    connect(m_gameController, &GameController::tournamentScoreDialogClosed, this,
        &MainWindow::onTournamentScoreDialogClosed);

    LoginWindow* loginWindow = m_ui->loginWindow;
    connect(loginWindow, &LoginWindow::login, m_session, &Session::login);
    connect(loginWindow, &LoginWindow::createUser, this, &MainWindow::onCreateUser);
    connect(loginWindow, &LoginWindow::resetPassword, this, &MainWindow::onResetPassword);
    connect(cm, &ConnectionManager::loginFailed, loginWindow, &LoginWindow::onLoginFailed);
    // A refused login takes back the cursor its request pushed, and only that.
    loginWindow->setCursorRestorer([this] { m_waitCursor.pop(WaitCursorGuard::login()); });
    connect(cm, &ConnectionManager::connecting, loginWindow, &LoginWindow::onConnecting);
    connect(cm, &ConnectionManager::connected, loginWindow, &LoginWindow::onConnected);
    connect(cm, &ConnectionManager::disconnected, loginWindow, &LoginWindow::onDisconnected);
    CreateUserWindow* createUserWindow = m_ui->createUserWindow;
    connect(createUserWindow, &CreateUserWindow::cancelPressed, this, &MainWindow::onCreateUserCancel);
    connect(createUserWindow, &CreateUserWindow::termsPressed, this, &MainWindow::onCreateUserTerms);
    connect(createUserWindow, &CreateUserWindow::registerUser, this, &MainWindow::onCreateUserInfo);
    connect(m_playerDb, &PlayerDb::registerUserOk, createUserWindow, &CreateUserWindow::onRegisterSucceeded);
    connect(m_playerDb, &PlayerDb::registerUserFailed, createUserWindow, &CreateUserWindow::onRegisterFailed);
    // The registration form logs in straight through the connection, not through Session.
    connect(createUserWindow, &CreateUserWindow::doLogin, cm, &ConnectionManager::login);
    connect(cm, &ConnectionManager::clientConfig, this, &MainWindow::onClientConfig);
    connect(cm, &ConnectionManager::currentAccountBalance, this, &MainWindow::onCurrentAccountBalance);
    connect(cm, &ConnectionManager::playerMessage, this, &MainWindow::onPlayerMessage);
    connect(cm, &ConnectionManager::lobbySummary, m_ui->lobbySummary, &LobbySummary::onLobbySummary);

    // Debug shortcuts: Ctrl+Alt+R reloads the style sheet when the application is a
    // MahjongApplication, and Ctrl+Alt+D previews the assorted dialogs. They are added to the
    // window so they fire while it is active.
    m_reloadStyleSheetAction.setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
    m_miscDialogsAction.setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    connect(&m_reloadStyleSheetAction, &QAction::triggered, this, [] {
        if (auto* app = qobject_cast<MahjongApplication*>(QCoreApplication::instance()))
            app->loadStyleSheet();
    });
    connect(&m_miscDialogsAction, &QAction::triggered, this, &MainWindow::onDisplayMiscDialogs);
    addAction(&m_reloadStyleSheetAction);
    addAction(&m_miscDialogsAction);

    // An empty user name falls back to the remembered one inside showLoginForm.
    showLoginForm(m_session->userName(), m_session->password());

    // The side page is made before any tab exists, so the advertisement request in
    // onVersionCheckComplete has a page to load into.
    m_ui->placeAdSidePage(createWebPage(QStringLiteral("adSidePage")));
    m_pages->setTitle(m_ui->adSidePage, QPixmap(), true);
    m_ui->lobbySummary->setPlayerDb(m_playerDb);
    connect(m_ui->lobbySummary, &LobbySummary::userMenuRequested, this, &MainWindow::onUserMenuRequested);
    connect(m_ui->quitButton, &QPushButton::clicked, this, &MainWindow::on_quitButton_clicked);
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &MainWindow::onAboutToQuit);

    // The connection's retry question is a modal box whose answer is true only for Retry.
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
}

MainWindow::~MainWindow()
{
    // Saved first, while the window still has its size and state.
    saveWindowMode();
    // The tab index is stored only if displayLobby built the tabs.
    if (m_ui->mainTabs->count() > 0)
        QSettings().setValue(QString::fromLatin1(lobbyTabKey), m_ui->mainTabs->currentIndex());
    // ServerTime is detached only when it points at this connection; the debug dialog always drops
    // it.
    ServerTime* serverTime = ServerTime::instance();
    if (serverTime && serverTime->connectionManager() == &m_connection)
        serverTime->setConnectionManager(nullptr);
    if (auto* app = qobject_cast<MahjongApplication*>(QCoreApplication::instance()))
        app->setConnectionManager(nullptr);
    // Everything that holds the connection goes while it still exists: the tables first (their
    // windows sit in the page stack), then the widgets, then the services. The lobby's tables
    // outlive whatever subscribed to them, so that each ends its own subscriptions first.
    m_lobbyController->setParent(nullptr);
    delete m_gameController;
    // Iterates over a copy, since each deletion removes the child from the live list.
    const QObjectList children = this->children();
    for (QObject* child : children) {
        if (child->isWidgetType())
            delete child;
    }
    // Set by displayLobby; without it the practice path was never subscribed.
    if (m_practiceSubscribed)
        m_lobbyController->tableModel()->unsubscribe(QString::fromLatin1(practiceLobbyPath));
    delete m_lobbyController;
    delete m_invitations;
    delete m_tablePages;
    delete m_session;
    delete m_comingEventsModel;
    delete m_urlHandler;
    delete m_localizationDb;
    delete m_playerDb;
    // The form goes last; it holds only pointers to widgets already deleted above.
    m_ui.reset();
}

QWidget* MainWindow::createWebPage(const QString& objectName)
{
    // The page's links call back into the window: switching tabs, quick-joining a table, opening a
    // URL through the handler and showing a tournament.
    WebPageCalls calls;
    calls.displayTab = [this](const QString& tab) { onDisplayTab(tab); };
    calls.joinTable = [this](const QString& path) { m_tablePages->onQuickJoinTable(path); };
    calls.launchBrowser = [this](const QString& url) { m_urlHandler->openUrl(url); };
    calls.displayTournament = [this](qint32 id) { onDisplayTournament(id); };
    return m_pages->createPage(this, objectName, m_host, std::move(calls));
}

// --- session ---

QSize MainWindow::screenSize() const
{
    // A screen size from the seams wins. With no primary screen the result is an invalid QSize of
    // -1 by -1, which fails the minimum check.
    if (m_seams.screenSize.isValid())
        return m_seams.screenSize;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

void MainWindow::onStartupFinished(bool success)
{
    // A failed startup leaves the window hidden and unconnected.
    if (!success)
        return;
    if (m_seams.connectionStarter)
        m_seams.connectionStarter(m_connection, m_host, m_port);
    else
        m_connection.connectToHost(m_host, m_port);
    const QSize screen = screenSize();
    // Example: a 1280 by 720 screen fails on height, so the warning shows and restoreWindowMode is
    // skipped. m_windowModeRestored then stays false, and saveWindowMode later writes nothing over
    // the user's saved size.
    if (screen.width() < minimumScreen.width() || screen.height() < minimumScreen.height()) {
        ModelessMsgBox::warning(this, tr("Resolution too low!"),
            tr("You should have a resolution of at least 1024x768, you currently have %L1x%L2")
                .arg(screen.width())
                .arg(screen.height()));
    } else {
        restoreWindowMode();
    }
    // Shown in either case; a saved fullscreen choice is applied later, in onLoggedIn.
    show();
}

void MainWindow::showLoginForm(const QString& user, const QString& password)
{
    LoginWindow* form = m_ui->loginWindow;
    // The form gets the translations manager each time, to fill its language choice.
    form->setUserName(user.isEmpty() ? Session::rememberedUserName() : user);
    form->setPassword(password);
    form->setTranslationsManager(m_translations);
    form->setInitialFocus();
    form->show();
    // Switches the central stack to the login page, whatever page showed before.
    m_ui->centralWidget->setCurrentWidget(m_ui->loginWidget);
}

void MainWindow::onVersionCheckComplete()
{
    qCDebug(lcClient) << "version check complete";
    // Tells the form a login may now go out.
    m_ui->loginWindow->setVersionChecked(true);
    // Both given on the command line: log in at once, before anything else is asked.
    m_session->loginWithStartValues();
    m_urlHandler->openWebPage(WebPageRequest::ADVERTISEMENT_LOBBY_SIDE);
}

void MainWindow::showPlayerName(const QString& name)
{
    // Plain text, so a name that contains markup shows as typed.
    m_ui->loggedInAsLabel->setTextFormat(Qt::PlainText);
    m_ui->loggedInAsLabel->setText(name);
}

void MainWindow::onLoggedIn(const QString& credentials)
{
    // The handler learns of the login before the account pages are asked for.
    m_urlHandler->setLoggedIn();
    m_urlHandler->requestAccountPages();
    m_connection.log_client_uuid(machineIdentifier());
    m_connection.query_account_balance();
    m_connection.query_lobby_summary();
    m_localizationDb->queryTableNames();
    // ServerTime starts using this connection only once the player is logged in.
    if (ServerTime* serverTime = ServerTime::instance())
        serverTime->setConnectionManager(&m_connection);
    // Built on the first login only and kept across later logins.
    if (!m_comingEventsModel) {
        m_comingEventsModel = new ComingEventsModel(&m_connection, m_tournamentSchedule, this);
        connect(m_comingEventsModel, &ComingEventsModel::comingEventsChanged, this, &MainWindow::onComingEvents);
        m_comingEventsView = new ComingEventsView(m_comingEventsModel, m_ui->loggedInWidget);
    }
    // Stored before the client configuration is asked for, because its answer, in onClientConfig,
    // starts the chat with these credentials.
    m_xmppCredentials = credentials;
    m_connection.query_client_config();
    displayLobby();
    // Placed once the logged-in page shows and is laid out: its top bar's height is wanted.
    m_ui->loggedInWidget->layout()->activate();
    // Under the top bar, right of the logo: at the left edge the notice covered the logo.
    const int besideLogo = m_ui->logo->mapTo(m_ui->loggedInWidget, QPoint(m_ui->logo->width(), 0)).x();
    // Example: a logo ending 200 pixels from the page's left edge puts the notice at x 208, with
    // its top on the top bar's bottom edge.
    m_comingEventsView->setPosition(QPoint(besideLogo + 8, m_ui->topBar->geometry().bottom()));
    // The fullscreen choice restored by restoreWindowMode takes effect here, at login.
    if (m_fullscreen)
        setWindowState(windowState() | Qt::WindowFullScreen);
    else
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    m_connection.tournaments_lobby_subscribe();
    // The clock is set up once. Qt::UniqueConnection keeps a later login from adding duplicate
    // connections, and the immediate call fills the labels without waiting a second.
    if (!m_clockTimer.isActive()) {
        m_clockTimer.setInterval(1000);
        connect(&m_clockTimer, &QTimer::timeout, this, &MainWindow::onUpdateTimeout, Qt::UniqueConnection);
        // ServerTime's estimate updates also refresh the clock between ticks.
        if (ServerTime* serverTime = ServerTime::instance()) {
            connect(serverTime, &ServerTime::updatedEstimate, this, &MainWindow::onUpdateTimeout, Qt::UniqueConnection);
            connect(serverTime, &ServerTime::updatedPing, this, &MainWindow::onUpdatedPing, Qt::UniqueConnection);
        }
        onUpdateTimeout();
        m_clockTimer.start();
    }
    // The post-registration page opens only after a registration made in this window.
    if (m_ui->createUserWindow->justRegistered())
        m_urlHandler->openWebPage(WebPageRequest::POST_REGISTRATION);
    // Context 0 titles the offer "Registration".
    if (!m_session->isFullyRegistered())
        offerCompleteRegistration(0);
}

void MainWindow::onClientConfig(const ClientConfig& config)
{
    // The newest configuration is always kept, even when the chat is already running.
    m_clientConfig = config;
    // One XMPP connection per session: a later configuration only updates what is stored.
    if (m_xmppStarted)
        return;
    m_xmppStarted = true;
    XmppStart start;
    // Host and port come from the configured XMPP address, falling back to the game host and to
    // port 5222.
    start.host = ClientConfig::hostFromAddress(config.xmppServer, m_host);
    start.port = ClientConfig::portFromAddress(config.xmppServer, 5222);
    // Without a search service, the host is prefixed with "search.".
    start.searchService = config.hasSearchService() ? config.searchService() : QStringLiteral("search.") + start.host;
    start.user = m_playerDb->playerIdText();
    // The chat credentials from the login are preferred; when none came, the session's password is
    // used.
    start.password = m_xmppCredentials.isEmpty() ? m_session->password() : m_xmppCredentials;
    // The TLS policy value follows whether the game connection uses SSL.
    start.tlsPolicy = m_connection.usesSsl() ? 0 : 1;
    start.conferenceService = config.conferenceService();
    start.lobbyRoom = config.lobbyRoomName();
    startChat(start);
}

void MainWindow::onForcedLogout()
{
    // Every other visible top-level window is closed before the session ends.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window != this && window->isVisible())
            window->close();
    }
    m_pages->hideBrowser(this);
    m_ui->centralWidget->hide();
    m_connection.setDisconnectReported(true);
    m_session->end(tr("Forced logout"), tr("You were forcefully logged out!"));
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
    // The email is trimmed, and the fourth field is sent empty.
    m_playerDb->registerUser(userName, password, email.trimmed(), QString());
}

void MainWindow::on_quitButton_clicked()
{
    // Only one quit question at a time; the button stays disabled while it is open.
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
        // On No the question is forgotten and the button works again.
        m_quitBox = nullptr;
        m_ui->quitButton->setEnabled(true);
    });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    on_quitButton_clicked();
    // The close is always refused; the window leaves only through the Yes answer, which exits the
    // event loop.
    event->ignore();
}

QMap<QString, QString> MainWindow::quitReport()
{
    QMap<QString, QString> report;
    QSettings settings;
    for (const char* key : reportedKeys) {
        const QString name = QString::fromLatin1(key);
        const QVariant value = settings.value(name);
        // For example, "game/sound" with no stored value is left out.
        if (!value.isValid() || report.contains(name))
            continue;
        report.insert(name, Utils::variantToString(value));
    }
    const system_info_t info = currentSystemInfo();
    report.insert(QStringLiteral("system/platform"), platformName(info.platform));
    report.insert(QStringLiteral("system/os"), osName(info));
    report.insert(QStringLiteral("system/osVersion"), osVersionName(info));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The primary screen's size in the same "@Size(w h)" form; with no screen it is "@Size(-1
    // -1)".
    report.insert(QStringLiteral("system/primaryDesktop"), sizeText(screen ? screen->size() : QSize()));
    return report;
}

void MainWindow::onAboutToQuit()
{
    // Saved before the report is built, so the report carries this session's window size and mode.
    saveWindowMode();
    m_connection.sendStringMap(quitReport());
    // Called last, after the report has been handed to the connection.
    m_connection.prepareToQuit();
}

// --- tabs, lobby display and window mode ---

void MainWindow::displayLobby()
{
    UTabWidget* tabs = m_ui->mainTabs;
    // The tabs are built on the first call only; later calls just bring the lobby page back and
    // restart the music.
    if (tabs->count() == 0) {
        updatePoweredByText();
        m_ui->tableSelector->setLocalizationDb(m_localizationDb);
        connect(tabs, &UTabWidget::currentChanged, this, &MainWindow::onCurrentTabChanged);
        connect(&m_connection, &ConnectionManager::waitingList, m_tablePages, &TablePages::onWaitingList);

        // Tabs are added in Tab order, and each page's index must match its enum value.
        m_welcomePage = createWebPage(QStringLiteral("welcomePage"));
        tabs->addTab(m_welcomePage, QString());
        m_urlHandler->openWebPage(WebPageRequest::INTERNAL_WELCOME);

        TableModel* tables = m_lobbyController->tableModel();
        m_lobbyWindow = m_lobbyController->createLobbyWindow();
        m_lobbyWindow->setParent(m_ui->lobbyWidget);
        m_lobbyWindow->show();
        // The flag tells the destructor to unsubscribe this path.
        tables->subscribe(QString::fromLatin1(practiceLobbyPath));
        m_practiceSubscribed = true;
        // The table model and the localization database are linked both ways, and the game
        // controller reads the same model.
        tables->setLocalizationDb(m_localizationDb);
        m_localizationDb->setTableModel(tables);
        m_gameController->setTableModel(tables);
        connect(m_lobbyWindow, &LobbyWindow::tableActivated, m_tablePages,
            [this](qint32 id) { m_tablePages->joinTable(id); });
        TablePreview* preview = m_ui->tablePreview;
        connect(m_lobbyWindow, &LobbyWindow::tableSelected, preview, &TablePreview::onPreviewTable);
        connect(preview, &TablePreview::userMenuRequested, this, &MainWindow::onUserMenuRequested);
        preview->setTableModel(tables);
        preview->setConnectionManager(&m_connection);
        preview->setPlayerDb(m_playerDb);
        connect(preview, &TablePreview::joinTable, m_tablePages, [this](qint32 id) { m_tablePages->joinTable(id); });
        connect(preview, &TablePreview::watchTable, m_tablePages, &TablePages::watchTable);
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

        // Icons and texts are set only after all six tabs exist; retranslateTabs does nothing
        // before then.
        for (int i = 0; i < TabCount; ++i)
            tabs->setTabIcon(i, QIcon(QString::fromLatin1(tabIcons[i])));
        retranslateTabs();
        // The tabs were added while the page was hidden, which leaves the bar's old height in
        // its container's layout.
        tabs->tabBar()->updateGeometry();

        TableSelector* selector = m_ui->tableSelector;
        connect(selector, &TableSelector::tableClicked, m_tablePages, &TablePages::onTableClicked);
        connect(m_gameController, &GameController::tableActivity, selector, &TableSelector::onTableActivity);
        connect(m_gameController, &GameController::tableActiveChanged, selector, &TableSelector::onTableActiveChanged);
        connect(m_ui->toggleFullscreenButton, &QPushButton::clicked, this, &MainWindow::toggleWindowed);
        connect(m_ui->supportButton, &QPushButton::clicked, this, &MainWindow::onExternSupport);
        connect(m_ui->cashierButton, &QPushButton::clicked, this, &MainWindow::onDeposit);
        m_ui->accountButton->setMenu(&m_accountMenu);

        // A stored index outside 0 to 5 falls back to the start tab; for example, 9 gives 0.
        const int tab = QSettings().value(QString::fromLatin1(lobbyTabKey), 0).toInt();
        tabs->setCurrentIndex(tab >= 0 && tab < TabCount ? tab : 0);
        // Called directly, so the side column matches the restored tab even when no change signal
        // fires.
        onCurrentTabChanged(tabs->currentIndex());
    }
    // -1 leaves no table selected in the top bar.
    m_ui->tableSelector->setCurrentTable(-1);
    m_ui->loggedInStack->setCurrentWidget(m_ui->lobbyWidget);
    m_ui->centralWidget->setCurrentWidget(m_ui->loggedInWidget);
    // Every return to the lobby restarts the music; stopLobbyMusic runs when TablePages shows a
    // table.
    startLobbyMusic();
    // The login's wait only: a table request still waiting keeps its cursor.
    m_waitCursor.pop(WaitCursorGuard::login());
}

// Sets which side-column panels are visible for each tab. The start, settings and guide tabs show
// the lobby summary and the coming tournaments. The lobby tab shows the table preview, and the
// tournaments tab shows the tournament preview. The friends tab shows the chat frame in place of
// all the panels.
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
    // Only the chat frame and the container are switched; the boxes keep their state for the next
    // tab.
    case FriendsTab:
        show(ui.lobbyChatFrame, true);
        show(ui.containerWidget, false);
        break;
    // Any other index, such as -1 from an empty tab widget, just shows the panel container.
    default:
        show(ui.containerWidget, true);
        break;
    }
}

void MainWindow::onDisplayTab(const QString& tab)
{
    // An unknown name is ignored.
    for (int i = 0; i < TabCount; ++i) {
        if (tab == QLatin1String(tabNames[i])) {
            m_ui->mainTabs->setCurrentIndex(i);
            return;
        }
    }
}

void MainWindow::onDisplayTournament(qint32 persistentId)
{
    // The tab switches even when no tournaments lobby window exists to show the tournament.
    m_ui->mainTabs->setCurrentIndex(TournamentsTab);
    if (m_tournamentsLobbyWindow)
        m_tournamentsLobbyWindow->showTournament(persistentId);
}

void MainWindow::startLobbyMusic()
{
    // The flag records the last request sent to the player.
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
    // A missing size defaults to 1024 by 768, and a missing fullscreen setting keeps the current
    // choice. The fullscreen state itself is applied at login, not here.
    resize(settings.value(QString::fromLatin1(windowSizeKey), minimumScreen).toSize());
    m_fullscreen = settings.value(QString::fromLatin1(windowFullscreenKey), m_fullscreen).toBool();
    // From now on saveWindowMode may write.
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
    // The size is written only when windowed, so a fullscreen geometry never becomes the saved
    // window size.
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
    // The windowed size is saved before going fullscreen, so it can be restored later.
    if (!isFullScreen())
        QSettings().setValue(QString::fromLatin1(windowSizeKey), size());
    const bool wasFullscreen = m_fullscreen;
    m_fullscreen = !m_fullscreen;
    if (wasFullscreen)
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    else
        setWindowState(windowState() | Qt::WindowFullScreen);
    updateToggleWindowedText();
    // Hands the new button text to any listener.
    emit setToggleWindowedText(m_ui->toggleFullscreenButton->text());
}

void MainWindow::onUpdateTimeout()
{
    // Runs every second from m_clockTimer and on each ServerTime estimate update.
    m_ui->serverTime->setText(tr("Local time is %1").arg(Utils::formatDateTime(serverTimeNow())));
    updateNextTournamentLabel();
}

// Returns the first tournament start, in the list's order, that lies strictly after now, or an
// invalid time if there is none.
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
    // A start that has passed is replaced by the next one from the model. For example, a stored
    // 12:00 start read at 12:00:01 moves on to the following tournament, or clears the label if
    // none remains.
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
    // Both the style and the translated mark are HTML-escaped before going into the span, so
    // neither can add markup of its own.
    const QString mark = QStringLiteral("<span style=\"%1\">%2</span>")
                             .arg(m_trademarkStyle.toHtmlEscaped(), tr("TM", "Trademark abbreviation").toHtmlEscaped());
    m_ui->quillornaLogo->setText(tr("Powered by Quillorna%1").arg(mark));
}

void MainWindow::retranslateTabs()
{
    UTabWidget* tabs = m_ui->mainTabs;
    // Does nothing until displayLobby has added all six tabs.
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
    // m_ui is null once the destructor has reset it, so late events skip the retranslation.
    if (event->type() == QEvent::LanguageChange && m_ui) {
        m_ui->retranslateUi(this);
        updatePoweredByText();
        retranslateTabs();
        updateToggleWindowedText();
        updateAccountBalanceLabels();
        // Web content is requested again in the new language.
        m_urlHandler->requestAccountPages();
        m_urlHandler->openWebPage(WebPageRequest::INTERNAL_WELCOME);
        m_urlHandler->openWebPage(WebPageRequest::INTERNAL_HOWTO);
        m_urlHandler->openWebPage(WebPageRequest::ADVERTISEMENT_LOBBY_SIDE);
        // The clock and the countdown in the new language now, not at the next tick.
        if (m_clockTimer.isActive())
            onUpdateTimeout();
    }
    QMainWindow::changeEvent(event);
}

// --- joining and watching ---

// --- notices, invitations, menus and web pages ---

void MainWindow::onSystemMessage(qint32, qint32, const QString& message)
{
    auto* box = ModelessMsgBox::information(this, tr("System message"), message);
    // Plain text, so markup in a server message shows literally.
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

void MainWindow::onUserMenuRequested(const QString& playerName, QPoint pos)
{
    qCDebug(lcClient) << "Received onUserMenuRequested, name " << playerName << ", pos " << pos;
    // The friends' entries come with the chat connection; without it no menu opens.
    if (!m_chat->accountLink()->isSessionEstablished())
        return;
    // Answers the screen-name lookup: a found player gets the usual menu at the click position,
    // and a failure gets a menu holding just the disabled reason.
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
    // Clicking one's own name gives a single disabled entry. Any other player gets the friend
    // entries, and an empty menu is not shown.
    if (playerId == m_session->playerId())
        m_userMenu.addAction(tr("This is you"))->setEnabled(false);
    else
        addFriendEntries(playerId);
    if (!m_userMenu.isEmpty())
        m_userMenu.popup(pos);
}

void MainWindow::onCurrentAccountBalance(qint64 balance, qint64 reserved, qint64 counter)
{
    // Balance updates carry a counter, and one that is not newer than the last accepted is
    // dropped. For example, after counter 5 has been accepted, an update with 4 or 5 changes
    // nothing.
    if (counter <= m_balanceCounter)
        return;
    m_accountBalance = balance;
    m_reservedBalance = reserved;
    m_balanceCounter = counter;
    updateAccountBalanceLabels();
}

void MainWindow::updateAccountBalanceLabels()
{
    // A negative counter means no balance has been accepted yet, and the labels are left alone.
    if (m_balanceCounter < 0)
        return;
    const QString text = balanceText(m_accountBalance, m_reservedBalance);
    m_ui->accountBalanceLabel->setText(tr("You have %1").arg(text));
    m_ui->topBarAccountBalanceLabel->setText(text);
}

void MainWindow::onAccountPagesAvailable(const QList<QPair<QString, QString>>& pages)
{
    // Rebuilt on each delivery; each entry's data carries the page key that onAccountMenuAction
    // passes on.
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
    // Only account pages block the buttons; both stay disabled from the request until
    // onWebPageReceived enables them again.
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
    // Goes through the URL handler as an internal client address, like any in-page link.
    m_urlHandler->openUrl(QStringLiteral("client://my-account/deposit"));
}

void MainWindow::offerCompleteRegistration(int context)
{
    QString title;
    // Contexts 0, 1 and 2 pick the title; any other value leaves it empty. The Yes answer opens
    // the account page with the key "TTM".
    if (context == 0)
        title = tr("Registration");
    else if (context == 1)
        title = tr("Join Failed");
    else if (context == 2)
        title = tr("Tournament registration");
    auto* box = ModelessMsgBox::question(this, title, TablePages::joinFailedText(7),
        QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes);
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
    // When the address is empty, the welcome and guide pages fall back to their local files, and
    // each also gets its local file as the second address; the side page gets about:blank.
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
    // Other page kinds load nothing, and so does a page that displayLobby has not made yet.
    if (!target)
        return;
    m_pages->load(target, url.isEmpty() ? local : url, local);
}

void MainWindow::onLaunchBrowser(const QUrl& url, bool defaultExternalTarget)
{
    if (url.isEmpty())
        return;
    // Links clicked inside the embedded browser come back through the URL handler.
    if (UrlHandler::opensInEmbeddedBrowser(url, defaultExternalTarget)) {
        m_pages->openBrowser(this, url, [this](const QString& link) { m_urlHandler->openUrl(link); });
        return;
    }
    // The system browser gets only web and mail addresses.
    const QString scheme = url.scheme().toLower();
    // For example, a file: address is refused and logged.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")) {
        qCWarning(lcClient) << "not opening" << url.toDisplayString() << "in the system browser";
        return;
    }
    QDesktopServices::openUrl(url);
}

void MainWindow::onPlayerPictureUpdate(qint32 pid)
{
    // Only the player's own picture updates the avatar.
    if (pid != m_session->playerId())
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
    // The table id is the last path section. For example, "101/Practice/42" gives 42, while
    // "101/Practice" gives -1 because "Practice" is not a number.
    const qint32 id = path.section(QLatin1Char('/'), -1).toInt(&ok);
    return ok ? id : -1;
}

QString mainWindowTitle()
{
    // The site name, then " - ", then the client version.
    return QString::fromLatin1(build::siteName) + QStringLiteral(" - ") + clientVersion();
}

void MainWindow::onDisplayMiscDialogs()
{
    // Opened by the Ctrl+Alt+D shortcut.
    showMiscDialogsPreview(this, m_ui->topBar, m_playerDb, m_localizationDb);
}
