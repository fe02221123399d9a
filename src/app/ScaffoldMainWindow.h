#pragma once

#include <QMainWindow>
#include <QMap>
#include <QSize>
#include <QString>

class QLabel;
class TranslationsManager;

// Scaffold of the main window until the lobby, the login and the game connection exist: it
// takes what the start-up sequence hands over, checks the screen, restores the window size
// and says plainly on screen that the connection to the game server is not built yet.
class ScaffoldMainWindow : public QMainWindow {
    Q_OBJECT
public:
    ScaffoldMainWindow(const QString& host, quint16 port, const QString& user, const QString& password, bool ssl,
        const QString& httpHost, const QMap<int, QString>& pageUrls, TranslationsManager* translations,
        QWidget* parent = nullptr);
    ~ScaffoldMainWindow() override;

    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    bool usesSsl() const { return m_ssl; }
    QString httpHost() const { return m_httpHost; }
    QMap<int, QString> pageUrls() const { return m_pageUrls; }
    TranslationsManager* translations() const { return m_translations; }

    // The screen size the resolution check uses; an invalid size means the primary screen.
    void setScreenSizeOverride(QSize size) { m_screenSizeOverride = size; }

public slots:
    // With true: checks the screen (warning without blocking when it is below 1024x768,
    // otherwise restores the saved size) and shows the window.
    void onStartupFinished(bool success);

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
    QLabel* m_text = nullptr;
    QSize m_screenSizeOverride;
    // Only a size that was restored at start is written back.
    bool m_windowModeRestored = false;
};

// The build's site name, " - " and the client version.
QString mainWindowTitle();
