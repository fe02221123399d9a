/*
 * Holds the start-up sequence's connection details for later use and shows them in a translated
 * label, which retranslateUi() rebuilds on each language change. Nothing is shown until
 * onStartupFinished(true). That call either warns about a small screen or restores the saved
 * window size. The destructor writes the size back only when it was restored, so a window that
 * never restored its size leaves the setting alone.
 */
#include "app/ScaffoldMainWindow.h"

#include "app/ClientSettings.h"
#include "ui/ModelessMsgBox.h"

#include "BuildConfig.h"

#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSettings>

namespace {
// QSettings key read by restoreWindowMode() and written by saveWindowMode().
const char windowSizeKey[] = "game/windowSize";
// Both the resolution threshold and the window size used when no size was saved.
const QSize minimumScreen(1024, 768);
}

ScaffoldMainWindow::ScaffoldMainWindow(const QString& host, quint16 port, const QString& user,
    const QString& password, bool ssl, const QString& httpHost, const QMap<int, QString>& pageUrls,
    TranslationsManager* translations, QWidget* parent)
    : QMainWindow(parent)
    , m_host(host)
    , m_port(port)
    , m_user(user)
    , m_password(password)
    , m_ssl(ssl)
    , m_httpHost(httpHost)
    , m_pageUrls(pageUrls)
    , m_translations(translations)
{
    setObjectName(QStringLiteral("MainView"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("scaffoldText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    setCentralWidget(m_text);
    // The first fill of the texts; changeEvent() repeats it whenever the language changes.
    retranslateUi();
}

ScaffoldMainWindow::~ScaffoldMainWindow()
{
    // Saving here covers every way the window is closed; saveWindowMode() decides whether anything
    // is written.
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
    setWindowTitle(mainWindowTitle());
    m_text->setText(tr("Game server: %1:%2 (%3)\n\n"
                       "Not connected: the connection to the game server, the login and the lobby "
                       "are not built yet in this version of the client.")
                        .arg(m_host)
                        .arg(m_port)
                        .arg(m_ssl ? tr("TLS") : tr("without TLS")));
}

QSize ScaffoldMainWindow::screenSize() const
{
    if (m_screenSizeOverride.isValid())
        return m_screenSizeOverride;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen this returns QSize(), which is -1x-1, so the check below fails and
    // the warning shows "-1x-1".
    return screen ? screen->geometry().size() : QSize();
}

void ScaffoldMainWindow::onStartupFinished(bool success)
{
    // A failed start-up leaves the window hidden.
    if (!success)
        return;
    qWarning().noquote() << "game connection is not built yet; not connecting to" << m_host << m_port;
    const QSize screen = screenSize();
    // For example, 1280x720 fails on height (720 < 768), so the saved size is not restored and,
    // with m_windowModeRestored still false, not overwritten at exit.
    if (screen.width() < minimumScreen.width() || screen.height() < minimumScreen.height()) {
        ModelessMsgBox::warning(this, tr("Resolution too low!"),
            tr("You should have a resolution of at least 1024x768, you currently have %L1x%L2")
                .arg(screen.width())
                .arg(screen.height()));
    } else {
        restoreWindowMode();
    }
    // Shown after the warning too, so the warning box does not replace the window.
    show();
}

void ScaffoldMainWindow::restoreWindowMode()
{
    resize(QSettings().value(QString::fromLatin1(windowSizeKey), minimumScreen).toSize());
    m_windowModeRestored = true;
}

void ScaffoldMainWindow::saveWindowMode()
{
    if (!m_windowModeRestored || isFullScreen())
        return;
    // A full-screen size is skipped so the next start does not open a normal window at screen
    // size.
    QSettings().setValue(QString::fromLatin1(windowSizeKey), size());
}

QString mainWindowTitle()
{
    return QString::fromLatin1(build::siteName) + QStringLiteral(" - ") + clientVersion();
}
