/*
 * A minimal main window that connects to the game server and logs in, showing the server address
 * and a status line above a login form. It owns the ConnectionManager and reacts to its signals in
 * order. onStartupFinished starts the connection, onConnected hands the manager to the
 * application, and the version check enables the login button, logging in at once when both user
 * and password were given. A successful login attaches ServerTime and hides the form. A
 * disconnect, forced logout, exception or abandoned connection ends the event loop with code 1,
 * and the window size is restored at start and saved on destruction.
 */
#include "client/ScaffoldMainWindow.h"

#include "account/ServerTime.h"
#include "app/ClientSettings.h"
#include "base/ProcessControl.h"
#include "client/ClientLog.h"
#include "client/MahjongApplication.h"
#include "ui/MessageBoxes.h"
#include "ui/ModelessMsgBox.h"

#include "BuildConfig.h"

#include <QDebug>
#include <QEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

namespace {
// Settings keys for the saved window size and for the last user name sent to login.
const char windowSizeKey[] = "game/windowSize";
const char userNameKey[] = "login/userName";
// The smallest screen accepted without a warning; it is also the default window size.
const QSize minimumScreen(1024, 768);
}

// m_connection is built from the ssl flag alone. Host and port reach it only when
// onStartupFinished starts the connection.
ScaffoldMainWindow::ScaffoldMainWindow(const QString& host, quint16 port, const QString& user, const QString& password,
    bool ssl, const QString& httpHost, const QMap<int, QString>& pageUrls, TranslationsManager* translations,
    ConnectionStarter connectionStarter, QWidget* parent)
    : QMainWindow(parent)
    , m_host(host)
    , m_port(port)
    , m_user(user)
    , m_password(password)
    , m_ssl(ssl)
    , m_httpHost(httpHost)
    , m_pageUrls(pageUrls)
    , m_translations(translations)
    , m_connectionStarter(std::move(connectionStarter))
    , m_connection(ssl)
{
    setObjectName(QStringLiteral("MainView"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_text = new QLabel(central);
    m_text->setObjectName(QStringLiteral("scaffoldText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    layout->addStretch();
    layout->addWidget(m_text);

    m_loginForm = new QWidget(central);
    m_loginForm->setObjectName(QStringLiteral("loginForm"));
    auto* form = new QFormLayout(m_loginForm);
    m_userEdit = new QLineEdit(m_loginForm);
    m_userEdit->setObjectName(QStringLiteral("userName"));
    // A user name given on the command line wins; otherwise the name of the last login attempt is
    // filled in.
    m_userEdit->setText(m_user.isEmpty() ? QSettings().value(QString::fromLatin1(userNameKey)).toString() : m_user);
    m_passwordEdit = new QLineEdit(m_loginForm);
    m_passwordEdit->setObjectName(QStringLiteral("password"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setText(m_password);
    m_loginButton = new QPushButton(m_loginForm);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    // The button stays disabled until the version check completes, and again while a login waits
    // for its answer.
    m_loginButton->setEnabled(false);
    form->addRow(QString(), m_userEdit);
    form->addRow(QString(), m_passwordEdit);
    form->addRow(QString(), m_loginButton);
    layout->addWidget(m_loginForm, 0, Qt::AlignHCenter);
    layout->addStretch();
    setCentralWidget(central);

    connect(m_loginButton, &QPushButton::clicked, this, [this] { login(m_userEdit->text(), m_passwordEdit->text()); });
    // Enter in the password field clicks the button, which does nothing while the button is
    // disabled.
    connect(m_passwordEdit, &QLineEdit::returnPressed, m_loginButton, &QPushButton::click);

    connect(&m_connection, &ConnectionManager::connected, this, &ScaffoldMainWindow::onConnected);
    connect(&m_connection, &ConnectionManager::versionCheckComplete, this, &ScaffoldMainWindow::onVersionCheckComplete);
    connect(&m_connection, &ConnectionManager::loginSuccess, this, &ScaffoldMainWindow::onLoginSuccess);
    connect(&m_connection, &ConnectionManager::loginFailed, this, &ScaffoldMainWindow::onLoginFailed);
    connect(&m_connection, &ConnectionManager::disconnected, this, &ScaffoldMainWindow::onDisconnected);
    connect(&m_connection, &ConnectionManager::forcedLogout, this, &ScaffoldMainWindow::onForcedLogout);
    connect(&m_connection, &ConnectionManager::exceptionCaught, this, &ScaffoldMainWindow::onExceptionCaught);
    connect(&m_connection, &ConnectionManager::connectionAbandoned, this, &ScaffoldMainWindow::onConnectionAbandoned);
    // Without an application object there is no aboutToQuit to connect.
    if (QCoreApplication::instance()) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &ScaffoldMainWindow::onAboutToQuit);
    }
    m_connection.setRetryQuestion([this](const QString& text) {
        mj::MessageBoxRequest request;
        request.icon = QMessageBox::Critical;
        request.parent = this;
        // The retry box keeps its title untranslated, unlike the other error boxes.
        request.title = QStringLiteral("Error");
        request.text = text;
        request.buttons = QMessageBox::Retry | QMessageBox::Abort;
        // Returns true only when the user picks Retry; Abort or closing the box gives false.
        return mj::execMessageBox(request) == QMessageBox::Retry;
    });
    // The status is kept separately and combined with the server line in retranslateUi.
    m_status = tr("Connecting to the game server...");
    retranslateUi();
}

ScaffoldMainWindow::~ScaffoldMainWindow()
{
    ServerTime* serverTime = ServerTime::instance();
    // Detaches ServerTime only when it points at this window's connection, which is a member and
    // is destroyed with the window.
    if (serverTime && serverTime->connectionManager() == &m_connection)
        serverTime->setConnectionManager(nullptr);
    // Writes the size only under the rules in saveWindowMode.
    saveWindowMode();
}

void ScaffoldMainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QMainWindow::changeEvent(event);
}

void ScaffoldMainWindow::retranslateUi()
{
    // m_status holds text already translated when it was set. A language change updates the title,
    // the placeholders, the button and the server line.
    setWindowTitle(mainWindowTitle());
    m_userEdit->setPlaceholderText(tr("User name"));
    m_passwordEdit->setPlaceholderText(tr("Password"));
    m_loginButton->setText(tr("Login"));
    // For example, port 443 with TLS gives a server line ending in :443 (TLS), followed by a blank
    // line and the status.
    m_text->setText(tr("Game server: %1:%2 (%3)").arg(m_host).arg(m_port).arg(m_ssl ? tr("TLS") : tr("without TLS"))
        + QStringLiteral("\n\n") + m_status);
}

void ScaffoldMainWindow::showStatus(const QString& text)
{
    m_status = text;
    retranslateUi();
}

QString ScaffoldMainWindow::statusText() const
{
    return m_status;
}

void ScaffoldMainWindow::onConnected()
{
    qCDebug(lcClient) << "connected to host";
    // Only a MahjongApplication receives the connection manager; any other application object is
    // left alone.
    if (auto* app = qobject_cast<MahjongApplication*>(QCoreApplication::instance()))
        app->setConnectionManager(&m_connection);
    showStatus(tr("Connected; checking versions..."));
}

void ScaffoldMainWindow::onVersionCheckComplete()
{
    qCDebug(lcClient) << "version check complete";
    m_loginButton->setEnabled(true);
    showStatus(tr("Please log in."));
    // Both given on the command line: log in at once.
    if (!m_user.isEmpty() && !m_password.isEmpty())
        login(m_user, m_password);
}

void ScaffoldMainWindow::login(const QString& user, const QString& password)
{
    // The name is saved before the server answers, so it is filled in on the next start even when
    // this login fails.
    QSettings().setValue(QString::fromLatin1(userNameKey), user);
    m_loginButton->setEnabled(false);
    showStatus(tr("Logging in..."));
    m_connection.login(user, password);
}

// The third and fourth parameters are not used here.
void ScaffoldMainWindow::onLoginSuccess(qint32 pid, const QString& name, const QString&, bool)
{
    // The countdowns and time stamps follow the server's clock from now on.
    if (ServerTime* serverTime = ServerTime::instance())
        serverTime->setConnectionManager(&m_connection);
    m_loginForm->hide();
    // The name is HTML-escaped because the label may read its text as rich text.
    showStatus(tr("Logged in as %1 (player %2). The lobby is not built yet in this version of the client.")
                   .arg(name.toHtmlEscaped())
                   .arg(pid));
}

void ScaffoldMainWindow::onLoginFailed(qint32 code)
{
    QString reason;
    // Codes 2 and 4, and unknown codes, log a warning but give no reason, so the status falls back
    // to Login failed. Code 5, for example, shows the email verification message.
    switch (code) {
    case 2:
        qCWarning(lcClient) << "Authentication failed!";
        break;
    case 3:
        qCWarning(lcClient) << "Login disallowed!";
        reason = tr("You are not allowed to login, please contact support.");
        break;
    case 4:
        qCWarning(lcClient) << "Server error!";
        break;
    case 5:
        qCWarning(lcClient) << "Email not verified!";
        reason = tr("You need to verify your email first! Please check your inbox for verification email. "
                    "Contact support if problem persists.");
        break;
    case 6:
        qCWarning(lcClient) << "User self excluded!";
        reason = tr("You have excluded yourself from playing. Contact support if this is incorrect.");
        break;
    case 7:
        qCWarning(lcClient) << "Temporary denied!";
        reason = tr("You have made 6 wrong login attempts. Your account is inactive for 10 minutes.");
        break;
    case 8:
        qCWarning(lcClient) << "IP blacklisted!";
        reason = tr("Your IP address is blacklisted, please contact support.");
        break;
    default:
        qCWarning(lcClient) << "Unknown login failure!";
        break;
    }
    // The button comes back so the user can try again.
    m_loginButton->setEnabled(true);
    showStatus(reason.isEmpty() ? tr("Login failed") : reason);
}

void ScaffoldMainWindow::onDisconnected()
{
    qCDebug(lcClient) << "disconnected";
    mj::criticalBox(this, tr("Error"), tr("The server closed the connection"));
    // Each fatal handler ends with mj::exitEventLoop(1) after its box.
    mj::exitEventLoop(1);
}

void ScaffoldMainWindow::onForcedLogout()
{
    m_connection.setDisconnectReported(true);
    mj::criticalBox(this, tr("Forced logout"), tr("You were forcefully logged out!"));
    mj::exitEventLoop(1);
}

void ScaffoldMainWindow::onExceptionCaught(const std::string& text)
{
    mj::criticalBox(this, tr("Error"), QString::fromStdString(text));
    mj::exitEventLoop(1);
}

void ScaffoldMainWindow::onConnectionAbandoned()
{
    // No box here; the loop ends with code 1, as in the other fatal cases.
    mj::exitEventLoop(1);
}

void ScaffoldMainWindow::onAboutToQuit()
{
    // Lets the connection prepare before the application quits.
    m_connection.prepareToQuit();
}

QSize ScaffoldMainWindow::screenSize() const
{
    // A valid override takes the place of the primary screen.
    if (m_screenSizeOverride.isValid())
        return m_screenSizeOverride;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the size is invalid, -1 by -1, so onStartupFinished shows the
    // low-resolution warning.
    return screen ? screen->geometry().size() : QSize();
}

void ScaffoldMainWindow::onStartupFinished(bool success)
{
    // A failed startup leaves the window hidden and starts no connection.
    if (!success)
        return;
    // A given starter opens the connection itself; otherwise the manager connects to host and port
    // directly.
    if (m_connectionStarter)
        m_connectionStarter(m_connection, m_host, m_port);
    else
        m_connection.connectToHost(m_host, m_port);
    const QSize screen = screenSize();
    // Both sides are checked, so 1366 by 768 passes and 1280 by 720 warns. After a warning the
    // saved size is not restored, so it is not saved on exit either.
    if (screen.width() < minimumScreen.width() || screen.height() < minimumScreen.height()) {
        ModelessMsgBox::warning(this, tr("Resolution too low!"),
            tr("You should have a resolution of at least 1024x768, you currently have %L1x%L2")
                .arg(screen.width())
                .arg(screen.height()));
    } else {
        restoreWindowMode();
    }
    // The window is shown in either case.
    show();
}

void ScaffoldMainWindow::restoreWindowMode()
{
    // Without a stored size, the window takes 1024 by 768.
    resize(QSettings().value(QString::fromLatin1(windowSizeKey), minimumScreen).toSize());
    // Only a restored size may be saved back later.
    m_windowModeRestored = true;
}

void ScaffoldMainWindow::saveWindowMode()
{
    // Skipped in full screen, so the full-screen geometry never becomes the stored window size.
    if (!m_windowModeRestored || isFullScreen())
        return;
    QSettings().setValue(QString::fromLatin1(windowSizeKey), size());
}
