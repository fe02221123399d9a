#pragma once

// The client's main window, the shell: it owns the game-server connection, builds the lobby,
// the table controller, the services, the session, the table pages and the invitations, wires
// them, and keeps the top bar, the tabs, the account menu and the pages shown in the window.

#include "client/MainView.h"
#include "client/MainWindowSeams.h"
#include "client/WaitCursorGuard.h"
#include "server/ConnectionManager.h"
#include "tournaments/InfoPage.h"
#include "xmpp/XMPPJid.h"

#include <QAction>
#include <QDateTime>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QSize>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class ComingEventsModel;
class ConferenceWidget;
class FriendsWindow;
class XMPPRosterModel;
struct MainWindowChatParts;
class ComingEventsView;
class GameController;
class GameWindowFactory;
class LobbyController;
class LobbyWindow;
class LocalizationDb;
class PlayerDb;
class SetScreennameDialog;
class Session;
class TableInvitations;
class TableModel;
class TablePages;
class TableWindow;
class TableWindowFactory;
class TournamentsController;
class TournamentsLobbyWindow;
class MainWindowTournamentsHost;
class TranslationsManager;
class UrlHandler;
namespace ModelessMsgBox {
class MsgBox;
}

// What the window is given besides the command line: the parts built elsewhere (none owned;
// null takes the plain stand-in) and what tests replace.
struct MainWindowSeams {
    WebPages* webPages = nullptr;
    ChatSeam* chat = nullptr;
    TableWindowFactory* tableWindows = nullptr;
    TournamentLobby* tournamentLobby = nullptr;
    TournamentScheduleSource* tournamentSchedule = nullptr;
    // The information pages of the tournament windows; empty: plain pages without a web engine.
    InfoPageFactory tournamentPages;
    // How the game connection is opened; empty: to the game host.
    std::function<void(ConnectionManager&, const QString& host, quint16 port)> connectionStarter;
    // The screen the resolution check measures; invalid: the primary screen.
    QSize screenSize;
    // The screen-name reconnection: the pause after the server's close, and how long the
    // window waits for that close before closing itself.
    int reconnectDelayMs = 1000;
    int logoutCloseTimeoutMs = 10000;
    // How long the game connection waits for the server at each step.
    ConnectionLimits connectionLimits;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
    Q_PROPERTY(QString trademarkStyle READ trademarkStyle WRITE setTrademarkStyle)
public:
    MainWindow(const QString& host, quint16 port, const QString& userName, const QString& password, bool useSsl,
        const QString& webHost, const QMap<int, QString>& pageUrls, TranslationsManager* translations,
        MainWindowSeams seams = {});
    ~MainWindow() override;

    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    bool usesSsl() const { return m_connection.usesSsl(); }
    QString httpHost() const { return m_webHost; }
    QMap<int, QString> pageUrls() const { return m_pageUrls; }
    QString trademarkStyle() const { return m_trademarkStyle; }
    void setTrademarkStyle(const QString& style);

    ConnectionManager& connectionManager() { return m_connection; }
    const MainView& form() const { return *m_ui; }
    GameController* gameController() const { return m_gameController; }
    LobbyController* lobbyController() const { return m_lobbyController; }
    PlayerDb* playerDb() const { return m_playerDb; }
    UrlHandler* urlHandler() const { return m_urlHandler; }
    LobbyWindow* lobbyWindow() const { return m_lobbyWindow; }
    const WaitCursorGuard& waitCursor() const { return m_waitCursor; }
    // The login and the player (the user name and password follow the login form).
    Session& session() const { return *m_session; }
    TablePages& tablePages() const { return *m_tablePages; }
    TableInvitations& invitations() const { return *m_invitations; }
    qint64 accountBalance() const { return m_accountBalance; }
    bool isFullscreenMode() const { return m_fullscreen; }
    bool isLobbyMusicPlaying() const { return m_lobbyMusicPlaying; }
    // Chat (MainWindowChat.cpp): the lobby room pane once the lobby was shown; the friends
    // tab and the roster only with an XMPP client.
    ConferenceWidget* lobbyChat() const;
    FriendsWindow* friendsWindow() const;
    XMPPRosterModel* rosterModel() const;
    // The player context menu as last filled.
    const QMenu& userMenu() const { return m_userMenu; }
    TournamentsController* tournamentsController() const { return m_tournamentsController; }
    TournamentsLobbyWindow* tournamentsLobbyWindow() const { return m_tournamentsLobbyWindow; }
    TournamentLobby* tournamentLobby() const { return m_tournamentLobby; }
    TournamentScheduleSource* tournamentSchedule() const { return m_tournamentSchedule; }

    // The quit report: the stored values of the reported settings and the system facts.
    static QMap<QString, QString> quitReport();
    // The integer after the last "/" of a path; -1 when that is not an integer.
    static qint32 tableIdFromPath(const QString& path);
    // The first tournament start after now; invalid when none.
    static QDateTime firstTournamentStart(const ComingEvents& events, const QDateTime& now);

    void offerCompleteRegistration(int context);

signals:
    void setToggleWindowedText(const QString& text);
    void tableWatched(qint32 tableId);

public slots:
    // Start, login page and quit; the session itself is Session's.
    void onStartupFinished(bool success);
    void onVersionCheckComplete();
    void onLoggedIn(const QString& credentials);
    void onClientConfig(const ClientConfig& config);
    void onForcedLogout();
    void onCreateUser();
    void onCreateUserCancel();
    void onCreateUserTerms();
    void onCreateUserInfo(const QString& userName, const QString& password, const QString& email);
    void on_quitButton_clicked();
    void onAboutToQuit();

    // Tabs, lobby display and window mode.
    void displayLobby();
    void onCurrentTabChanged(int index);
    void onDisplayTab(const QString& tab);
    void onDisplayTournament(qint32 persistentId);
    void toggleWindowed();
    void startLobbyMusic();
    void stopLobbyMusic();
    void onUpdateTimeout();
    void onUpdatedPing() { }
    void onComingEvents(const ComingEvents& events);
    // The developer preview (Ctrl+Alt+D).
    void onDisplayMiscDialogs();

    // Notices, menus and web pages.
    void onSystemMessage(qint32 type, qint32 level, const QString& message);
    void onPlayerMessage(const QString& message);
    void onPlayerTournamentAborted(qint32 tournamentId);
    // Tournament notices (MainWindowTournaments.cpp).
    void onPlayerDiscardedFromTournament(qint32 tournamentId, MttDiscardedReason::enum_t reason);
    void onTournamentAdded(const TournamentInfo& info);
    void onTournamentScoreDialogClosed(qint32 tournamentId, qint32 tableId, bool lastRound);
    void onUserMenuRequested(const QString& playerName, QPoint pos);
    void onAccountMenuAction();
    void onAccountPagesAvailable(const QList<QPair<QString, QString>>& pages);
    void onInternalPage(WebPageRequest::enum_t page, const QUrl& url);
    void onWebPageRequested(WebPageRequest::enum_t page);
    void onWebPageReceived(WebPageRequest::enum_t page);
    void onLaunchBrowser(const QUrl& url, bool defaultExternalTarget = true);
    void onHelp();
    void onDeposit();
    void onResetPassword();
    void onExternSupport();
    void showPlayerName(const QString& name);
    void onPlayerPictureUpdate(qint32 pid);
    void onChangePictureOk() { }
    void onChangePictureFailed();
    void onCurrentAccountBalance(qint64 balance, qint64 reserved, qint64 counter);

    // Chat (MainWindowChat.cpp).
    void onXMPPConnected();
    void onXMPPDisconnected();
    void onConferenceJID(const XMPPJid& jid);
    void onConferenceRooms(const QList<XMPPJid>& rooms);
    void onAddFriendAction();
    void onWatchTableAction();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showLoginForm(const QString& user, const QString& password);
    void restoreWindowMode();
    void saveWindowMode();
    void updateToggleWindowedText();
    void updatePoweredByText();
    void retranslateTabs();
    void updateNextTournamentLabel();
    void updateAccountBalanceLabels();
    void showUserMenu(qint32 playerId, QPoint pos);
    QSize screenSize() const;
    QWidget* createWebPage(const QString& objectName);
    // Tournaments (MainWindowTournaments.cpp): the controller before the game controller
    // that reads its store, then the tab, preview and upcoming box at the first lobby.
    void setUpTournaments();
    QWidget* displayTournaments(TableModel* tables);
    void showDiscardedFromTournament(qint32 tournamentId, MttDiscardedReason::enum_t reason);

    // Chat (MainWindowChat.cpp).
    void setUpChat();
    void createLobbyChat();
    QWidget* createFriendsPage();
    void startChat(const XmppStart& start);
    void showChatUnavailable();
    void addFriendEntries(qint32 playerId);

    ConnectionManager m_connection;
    MainWindowSeams m_seams;
    PlainWebPages m_plainPages;
    NoChat m_noChat;
    EmptyTournamentLobby m_noTournamentLobby;
    EmptyTournamentSchedule m_noTournamentSchedule;
    // The game windows, unless the seams give another factory.
    std::unique_ptr<GameWindowFactory> m_gameWindows;
    WebPages* m_pages;
    ChatSeam* m_chat;
    TournamentLobby* m_tournamentLobby;
    TournamentScheduleSource* m_tournamentSchedule;

    PlayerDb* m_playerDb = nullptr;
    TranslationsManager* m_translations;
    QString m_xmppCredentials;
    ClientConfig m_clientConfig;
    bool m_xmppStarted = false;
    std::unique_ptr<MainView> m_ui;
    QAction m_reloadStyleSheetAction;
    QAction m_miscDialogsAction;
    QTimer m_clockTimer;
    QString m_host;
    quint16 m_port;
    QString m_webHost;
    QMap<int, QString> m_pageUrls;
    QMenu m_userMenu;
    QMenu m_accountMenu;
    LocalizationDb* m_localizationDb = nullptr;
    UrlHandler* m_urlHandler = nullptr;
    GameController* m_gameController = nullptr;
    LobbyController* m_lobbyController = nullptr;
    LobbyWindow* m_lobbyWindow = nullptr;
    bool m_practiceSubscribed = false;
    QWidget* m_welcomePage = nullptr;
    QWidget* m_howtoPage = nullptr;
    QWidget* m_preferencesWindow = nullptr;
    QPointer<ModelessMsgBox::MsgBox> m_quitBox;
    QString m_trademarkStyle;
    bool m_fullscreen = true;
    qint64 m_accountBalance = 0;
    qint64 m_reservedBalance = 0;
    qint64 m_balanceCounter = -1;
    QDateTime m_nextTournamentStart;
    ComingEventsModel* m_comingEventsModel = nullptr;
    ComingEventsView* m_comingEventsView = nullptr;
    WaitCursorGuard m_waitCursor;
    bool m_ownPictureSeen = false;
    bool m_lobbyMusicPlaying = false;
    bool m_windowModeRestored = false;
    Session* m_session = nullptr;
    TablePages* m_tablePages = nullptr;
    TableInvitations* m_invitations = nullptr;

    // Chat (MainWindowChat.cpp); null without an XMPP client.
    std::unique_ptr<MainWindowChatParts> m_chatParts;
    // Tournaments.
    MainWindowTournamentsHost* m_tournamentsHost = nullptr;
    TournamentsController* m_tournamentsController = nullptr;
    TournamentsLobbyWindow* m_tournamentsLobbyWindow = nullptr;
    // Discard notices that came before their tournament.
    QMap<qint32, MttDiscardedReason::enum_t> m_pendingTournamentDiscards;
};

// The build's site name, " - " and the client version.
QString mainWindowTitle();
