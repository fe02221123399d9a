#pragma once

// The session with the game server, from the login form to its end: the login, the
// reconnection after a new screen name, and the player the client is logged in as. It alone
// writes the own id and name; the parts below read them through the readers it hands out.

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <string>

class ConnectionManager;
class PlayerDb;
class WaitCursorGuard;
class QWidget;

class Session : public QObject {
    Q_OBJECT
public:
    // The screen-name reconnection's steps.
    enum ReconnectState { NotReconnecting = 0, LoggingOut, Reconnecting, LoggingIn };

    struct Timing {
        // The pause after the server's close, and how long the session waits for that close
        // before closing the connection itself.
        int reconnectDelayMs = 1000;
        int logoutCloseTimeoutMs = 10000;
    };

    // window parents the boxes and the screen-name dialog.
    Session(ConnectionManager& connection, PlayerDb* players, WaitCursorGuard& waitCursor, QWidget* window,
        const QString& userName, const QString& password, Timing timing);

    // -1 before the first login.
    qint32 playerId() const { return m_playerId; }
    // Empty until a login with a screen name.
    QString playerName() const { return m_playerName; }
    // For the parts below the client, which cannot see this class.
    std::function<qint32()> playerIdReader() const;
    std::function<QString()> playerNameReader() const;

    // What the session was started with, then what the login form gave.
    QString userName() const { return m_userName; }
    // The name of the last login on this machine, for the login form; empty before any.
    static QString rememberedUserName();
    QString password() const { return m_password; }
    bool isFullyRegistered() const { return m_fullyRegistered; }
    int reconnectState() const { return m_reconnectState; }
    bool hasEnded() const { return m_ended; }

    // The version check done: logs in at once when both the user name and the password were
    // given on the command line.
    void loginWithStartValues();
    // One end, one box.
    void end(const QString& title, const QString& text);

signals:
    void playerIdChanged(qint32 playerId);
    void playerNameChanged(const QString& name);
    // A login with a screen name; the name and the id are already set.
    void loggedIn(const QString& credentials);
    // A login without a screen name: the dialog asking for one shows instead of the lobby.
    void screennameAsked();

public slots:
    void login(const QString& userName, const QString& password);
    void loginSuccessful(qint32 pid, const QString& name, const QString& credentials, bool fullyRegistered);
    void setPlayerName(const QString& name);
    void onPlayerNameUpdate(qint32 pid, const QString& name);
    void onConnected();
    void onDisconnected();
    void onExceptionCaught(const std::string& what);
    void onConnectionAbandoned();
    void reconnectAfterScreenNameChange();
    void onSetScreenname(const QString& name);
    void onSetScreennameOk();
    void onSetScreennameFailed(const QString& reason, bool needsScreenname);

private:
    void setPlayerId(qint32 pid);
    void showScreennameDialog(const QString& reason);
    void deleteScreennameDialog();
    void logoutAndReconnect();

    ConnectionManager& m_connection;
    PlayerDb* m_players;
    WaitCursorGuard& m_waitCursor;
    QWidget* m_window;
    Timing m_timing;
    QTimer m_logoutCloseTimer;
    QString m_userName;
    QString m_password;
    qint32 m_playerId = -1;
    QString m_playerName;
    bool m_fullyRegistered = false;
    int m_reconnectState = NotReconnecting;
    bool m_ended = false;
};
