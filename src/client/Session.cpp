/*
 * Tracks the login and the logged-in player over the game connection. The constructor wires the
 * connection's and the player database's signals to slots, and these slots move m_reconnectState
 * from NotReconnecting to LoggingOut, Reconnecting and LoggingIn when a screen name has to be set.
 * A login whose name begins with "player-" opens the screen-name dialog instead of emitting
 * loggedIn. Once the name is set or refused, the session logs out, waits for the server's close
 * (or aborts it after a timeout), reconnects after a pause and logs in again with the stored name
 * and password. Any other close, an exception or an abandoned connection ends the program once,
 * guarded by m_ended.
 */
#include "client/Session.h"

#include "account/PlayerDb.h"
#include "account/SetScreennameDialog.h"
#include "base/ProcessControl.h"
#include "client/ClientLog.h"
#include "client/MahjongApplication.h"
#include "client/WaitCursorGuard.h"
#include "server/ConnectionManager.h"
#include "ui/MessageBoxes.h"
#include "ui/ModelessMsgBox.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSettings>
#include <QWidget>

namespace {

// QSettings key under which login() stores the user name and rememberedUserName() reads it back.
const char userNameKey[] = "login/userName";

}

// The window is the QObject parent, so the session is deleted with it; connection and waitCursor
// are held by reference and must outlive the session.
Session::Session(ConnectionManager& connection, PlayerDb* players, WaitCursorGuard& waitCursor, QWidget* window,
    const QString& userName, const QString& password, Timing timing)
    : QObject(window)
    , m_connection(connection)
    , m_players(players)
    , m_waitCursor(waitCursor)
    , m_window(window)
    , m_timing(timing)
    , m_userName(userName)
    , m_password(password)
{
    connect(&m_connection, &ConnectionManager::exceptionCaught, this, &Session::onExceptionCaught);
    connect(&m_connection, &ConnectionManager::connected, this, &Session::onConnected);
    connect(&m_connection, &ConnectionManager::disconnected, this, &Session::onDisconnected);
    connect(&m_connection, &ConnectionManager::connectionAbandoned, this, &Session::onConnectionAbandoned);
    connect(&m_connection, &ConnectionManager::loginSuccess, this, &Session::loginSuccessful);
    connect(m_players, &PlayerDb::playerNameUpdate, this, &Session::onPlayerNameUpdate);
    connect(m_players, &PlayerDb::setScreennameOk, this, &Session::onSetScreennameOk);
    connect(m_players, &PlayerDb::setScreennameFailed, this, &Session::onSetScreennameFailed);

    // Started by logoutAndReconnect and stopped by onDisconnected; the lambda acts only in
    // LoggingOut, so a timeout that fires after the state has moved on does nothing.
    m_logoutCloseTimer.setSingleShot(true);
    connect(&m_logoutCloseTimer, &QTimer::timeout, this, [this] {
        if (m_reconnectState != LoggingOut)
            return;
        qCWarning(lcClient) << "the server kept the connection after the logout; closing it";
        // The close is reported like the server's own and continues the reconnection.
        m_connection.connection().abort();
    });
}

std::function<qint32()> Session::playerIdReader() const
{
    // Captures this, so a reader must not be called after the session is gone; each call returns
    // the current value, not the value at the time the reader was made.
    return [this] { return m_playerId; };
}

std::function<QString()> Session::playerNameReader() const
{
    return [this] { return m_playerName; };
}

void Session::setPlayerId(qint32 pid)
{
    // An unchanged id emits nothing, so logging in again as the same player after a reconnection
    // sends no playerIdChanged; setPlayerName, by contrast, always emits.
    if (pid == m_playerId)
        return;
    m_playerId = pid;
    emit playerIdChanged(pid);
}

void Session::setPlayerName(const QString& name)
{
    m_playerName = name;
    emit playerNameChanged(name);
}

void Session::onPlayerNameUpdate(qint32 pid, const QString& name)
{
    // Updates about other players are ignored here.
    if (pid == m_playerId)
        setPlayerName(name);
}

void Session::onConnected()
{
    qCDebug(lcClient) << "connected to host";
    // During the screen-name reconnection the fresh connection logs in at once with the stored
    // values, pushing the login wait cursor as login() does; the application's connection manager
    // is not set again.
    if (m_reconnectState == Reconnecting) {
        m_reconnectState = LoggingIn;
        m_waitCursor.push(WaitCursorGuard::login());
        m_connection.login(m_userName, m_password);
        return;
    }
    if (auto* app = qobject_cast<MahjongApplication*>(QCoreApplication::instance()))
        app->setConnectionManager(&m_connection);
}

void Session::loginWithStartValues()
{
    // Skipped during a reconnection, when either value is empty, or when already logged in; for
    // example, a user name without a password leaves the login to the form.
    if (m_reconnectState == NotReconnecting && !m_userName.isEmpty() && !m_password.isEmpty()
        && !m_connection.isLoggedIn())
        login(m_userName, m_password);
}

QString Session::rememberedUserName()
{
    return QSettings().value(QString::fromLatin1(userNameKey)).toString();
}

void Session::login(const QString& userName, const QString& password)
{
    m_userName = userName;
    m_password = password;
    // Only the user name is stored, and before the server answers, so even a failed login is
    // remembered for the form.
    QSettings().setValue(QString::fromLatin1(userNameKey), userName);
    if (!m_connection.usesSsl())
        qCWarning(lcClient) << "logging in without TLS: the password crosses the network in clear";
    // In the code shown, this cursor is popped in loginSuccessful when a screen name is asked for.
    m_waitCursor.push(WaitCursorGuard::login());
    m_connection.login(userName, password);
}

void Session::loginSuccessful(qint32 pid, const QString& name, const QString& credentials, bool fullyRegistered)
{
    m_fullyRegistered = fullyRegistered;
    qCInfo(lcClient) << "logged in, pid:" << pid << " fully registered:" << fullyRegistered;
    setPlayerId(pid);
    m_players->setPlayer(pid, name);
    // Matches case-insensitively, e.g. "Player-17": the id and the player record are set, but the
    // name is not, and loggedIn is not emitted.
    if (name.startsWith(QStringLiteral("player-"), Qt::CaseInsensitive)) {
        showScreennameDialog(QString());
        m_waitCursor.pop(WaitCursorGuard::login());
        emit screennameAsked();
        return;
    }
    setPlayerName(name);
    emit loggedIn(credentials);
}

void Session::onDisconnected()
{
    qCDebug(lcClient) << "disconnected";
    // In LoggingOut the close is the expected one: the timer stops so it cannot abort, and the
    // reconnection runs after reconnectDelayMs (1000 by default). Any other close ends the
    // program.
    if (m_reconnectState == LoggingOut) {
        m_logoutCloseTimer.stop();
        m_reconnectState = Reconnecting;
        QTimer::singleShot(m_timing.reconnectDelayMs, this, &Session::reconnectAfterScreenNameChange);
        return;
    }
    end(QCoreApplication::translate("MainWindow", "Error"),
        QCoreApplication::translate("MainWindow", "The server closed the connection"));
}

void Session::end(const QString& title, const QString& text)
{
    // One end, one box: the box's own event loop may still run timers that find the
    // connection gone.
    if (m_ended)
        return;
    m_ended = true;
    mj::criticalBox(m_window, title, text);
    // Leaves the event loop with 1, as onConnectionAbandoned does.
    mj::exitEventLoop(1);
}

void Session::onExceptionCaught(const std::string& what)
{
    end(QCoreApplication::translate("MainWindow", "Error"), QString::fromStdString(what));
}

void Session::onConnectionAbandoned()
{
    // The retry question was the report.
    if (m_ended)
        return;
    m_ended = true;
    mj::exitEventLoop(1);
}

void Session::reconnectAfterScreenNameChange()
{
    m_connection.connectToServer();
}

void Session::showScreennameDialog(const QString& reason)
{
    // A dialog left from an earlier attempt goes first, so a refused name brings one fresh dialog
    // that shows the reason.
    deleteScreennameDialog();
    auto* dialog = new SetScreennameDialog(m_window);
    connect(dialog, &SetScreennameDialog::setScreenname, this, &Session::onSetScreenname);
    if (!reason.isEmpty())
        dialog->setErrorMessage(reason);
    // In the window's own co-ordinates: the frame is a child, not a window of its own.
    dialog->showAndRaise(true);
}

void Session::deleteScreennameDialog()
{
    // Only dialogs parented directly to the window are found; deleteLater defers the deletion to
    // the event loop, so a dialog still on the call stack is not destroyed under it.
    const auto dialogs = m_window->findChildren<SetScreennameDialog*>(Qt::FindDirectChildrenOnly);
    for (SetScreennameDialog* dialog : dialogs) {
        dialog->hide();
        dialog->deleteLater();
    }
}

void Session::onSetScreenname(const QString& name)
{
    // The answer comes back through PlayerDb's setScreennameOk or setScreennameFailed, both wired
    // in the constructor.
    m_players->setScreenname(name);
}

void Session::onSetScreennameFailed(const QString& reason, bool needsScreenname)
{
    // The server still wants a name: ask again, with the refusal shown in the new dialog.
    if (needsScreenname) {
        showScreennameDialog(reason);
        return;
    }
    deleteScreennameDialog();
    // The reason is the server's text.
    auto* box = ModelessMsgBox::warning(m_window, QCoreApplication::translate("MainWindow", "Failed"), reason);
    // Plain text, so markup in the server's text is shown as typed and not rendered.
    box->textLabel()->setTextFormat(Qt::PlainText);
    // The session has no name and no form: start it again, so that the next login asks anew.
    logoutAndReconnect();
}

void Session::onSetScreennameOk()
{
    deleteScreennameDialog();
    logoutAndReconnect();
}

void Session::logoutAndReconnect()
{
    // Set before the logout, so the close that follows is taken as expected; if the server keeps
    // the connection, the timer (10000 ms by default) aborts it.
    m_reconnectState = LoggingOut;
    m_connection.logout();
    m_logoutCloseTimer.start(m_timing.logoutCloseTimeoutMs);
}
