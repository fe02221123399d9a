#pragma once

#include "server/ConnectionManager.h"

#include <QMainWindow>
#include <QMap>
#include <QSize>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TranslationsManager;

// Scaffold of the main window until the lobby exists: it takes what the start-up sequence
// hands over, checks the screen, restores the window size, opens the game connection and
// offers a plain login form; after a login it says that the lobby is not built yet.
// Connection failures end the program as the real main window does.
class ScaffoldMainWindow : public QMainWindow {
    Q_OBJECT
public:
    // How the window opens its game connection once started; empty: it connects to the host.
    // Tests of the start-up sequence record the address here so that no real host is contacted.
    using ConnectionStarter = std::function<void(ConnectionManager&, const QString& host, quint16 port)>;

    ScaffoldMainWindow(const QString& host, quint16 port, const QString& user, const QString& password, bool ssl,
        const QString& httpHost, const QMap<int, QString>& pageUrls, TranslationsManager* translations,
        ConnectionStarter connectionStarter = {}, QWidget* parent = nullptr);
    ~ScaffoldMainWindow() override;

    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    bool usesSsl() const { return m_ssl; }
    QString httpHost() const { return m_httpHost; }
    QMap<int, QString> pageUrls() const { return m_pageUrls; }
    TranslationsManager* translations() const { return m_translations; }

    ConnectionManager& connectionManager() { return m_connection; }

    QString statusText() const;

    // The screen size the resolution check uses; an invalid size means the primary screen.
    void setScreenSizeOverride(QSize size) { m_screenSizeOverride = size; }

public slots:
    // With true: checks the screen (warning without blocking when it is below 1024x768,
    // otherwise restores the saved size) and shows the window.
    void onStartupFinished(bool success);

    void onConnected();
    void onVersionCheckComplete();
    void login(const QString& user, const QString& password);
    void onLoginSuccess(qint32 pid, const QString& name, const QString& credentials, bool fullyRegistered);
    void onLoginFailed(qint32 code);
    void onDisconnected();
    void onForcedLogout();
    void onExceptionCaught(const std::string& text);
    // The retry question was answered no: its box was the report, the program ends.
    void onConnectionAbandoned();
    void onAboutToQuit();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void restoreWindowMode();
    void saveWindowMode();
    QSize screenSize() const;

    QString m_host;
    quint16 m_port;
    QString m_user;
    QString m_password;
    bool m_ssl;
    QString m_httpHost;
    QMap<int, QString> m_pageUrls;
    TranslationsManager* m_translations;
    ConnectionStarter m_connectionStarter;
    void showStatus(const QString& text);

    ConnectionManager m_connection;
    QLabel* m_text = nullptr;
    QLineEdit* m_userEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QPushButton* m_loginButton = nullptr;
    QWidget* m_loginForm = nullptr;
    QString m_status;
    QSize m_screenSizeOverride;
    // Only a size that was restored at start is written back.
    bool m_windowModeRestored = false;
};

// The build's site name, " - " and the client version.
QString mainWindowTitle();
