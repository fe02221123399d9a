#pragma once

#include "app/ClientSettings.h"
#include "app/VersionChecker.h"
#include "client/MainWindow.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class ConnectionManager;
class MahjongSplash;
class ServerInfo;
class TranslationsManager;
class QWidget;

// The pauses of the start-up sequence in milliseconds. A negative value leaves that timer
// unarmed (tests then call the slot themselves).
struct StartupTimings {
    int serverInfoDelay = 10;
    int preloadDelay = 100;
    int minimumSplashTime = 750;
    // From the server information's answer to the version check.
    int versionCheckDelay = 10;
    // From the last of the three start conditions to the main window.
    int mainWindowDelay = 10;
};

// What the start-up sequence calls in parts of the client that are wired in by main.
struct StartupHooks {
    // Loads the sound effects with the new main window as owner of the sound device. Empty
    // while the client has no sound effects.
    std::function<void(QWidget* owner)> loadSoundEffects;
    // Builds the game background early, so that its images are loaded before the first
    // table opens (main makes and installs the client's GameBackground). Empty: nothing is
    // preloaded.
    std::function<void()> preloadGameBackground;
    // Runs before the sequence's first connection (the server information), from the event
    // loop, so after the splash has shown. Empty when nothing must be in place first.
    std::function<void()> beforeFirstConnection;
    // Tells the embedded pages which sites are the service's own, once the game host is final:
    // the web host, the game host and the hosts of configured page addresses. Called before
    // the main window exists.
    std::function<void(const QStringList& hosts)> serviceHostsKnown;
    // Handed to the main window: how it opens its game connection. Empty: it connects to the
    // game host.
    std::function<void(ConnectionManager&, const QString& host, quint16 port)> connectionStarter;
    // The parts of the main window made elsewhere (web pages, chat, table windows,
    // tournaments); asked for when the window is made, so that a module loaded meanwhile counts.
    std::function<MainWindowSeams()> mainWindowSeams;
};

// Drives the start: splash, server information, client-version check, update offer, image
// preload, and finally the main window once the splash time is over, the version check is
// done and the images are loaded.
class Startup : public QObject {
    Q_OBJECT
public:
    Startup(const ClientSettings& settings, TranslationsManager* translations, StartupHooks hooks = {},
        StartupTimings timings = {});
    ~Startup() override;

    const ClientSettings& settings() const { return m_settings; }
    MahjongSplash* splash() const { return m_splash.get(); }
    MainWindow* mainWindow() const { return m_mainWindow.get(); }
    ServerInfo* serverInfo() const { return m_serverInfo.get(); }
    VersionChecker* versionChecker() const { return m_versionChecker.get(); }
    bool isTimerDone() const { return m_timerDone; }
    bool isVersionChecked() const { return m_versionChecked; }
    bool isBackgroundPreloaded() const { return m_backgroundPreloaded; }
    const QList<QPixmap>& scorePixmaps() const { return m_scorePixmaps; }

    // The web host, the game host and the hosts of the configured page addresses.
    QStringList serviceHosts() const;

    // The client-versions address used when the server information names none.
    static QString defaultVersionCheckUrl();

    // Run by the timers and the loaders' answers; public so tests can order the conditions.
public slots:
    void startServerInfoCheck();
    void onServerInfoFinished(bool error);
    void startClientVersionCheck();
    void onClientVersionCheckFinished(
        VersionCheckerResult result, const QString& description, const QUrl& link, bool required);
    void onTimerFinished();
    void onPreloadGameBackground();
    void displayMainWindow();

private:
    void showDowntime(const QString& message);
    void join();
    void setSplashMessage(const QString& message);
    void arm(int delay, void (Startup::*slot)());

    ClientSettings m_settings;
    TranslationsManager* m_translations;
    StartupHooks m_hooks;
    StartupTimings m_timings;
    std::unique_ptr<MahjongSplash> m_splash;
    std::unique_ptr<ServerInfo> m_serverInfo;
    std::unique_ptr<VersionChecker> m_versionChecker;
    std::unique_ptr<MainWindow> m_mainWindow;
    bool m_timerDone = false;
    bool m_versionChecked = false;
    bool m_backgroundPreloaded = false;
    bool m_mainWindowArmed = false;
    // Held for the life of the sequence, so that the images stay loaded.
    QList<QPixmap> m_scorePixmaps;
};
