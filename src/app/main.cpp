#include "app/ClientSettings.h"
#include "app/Identity.h"
#include "app/Logging.h"
#include "app/MahjongApplication.h"
#include "app/Startup.h"
#include "app/TranslationsManager.h"
#include "ui/MahjongStyle.h"
#include "ui/MessageBoxes.h"

#include "BuildConfig.h"

#include <QDate>

#include <memory>

namespace {

void applyStyle(MahjongApplication& app)
{
    QApplication::setStyle(new mj::MahjongStyle);
    app.loadStyleSheet();
}

}

int main(int argc, char** argv)
{
    setApplicationIdentity();
    MahjongApplication app(argc, argv);
    auto settings = std::make_unique<ClientSettings>(argc, argv);

    registerResourceBundles();
    setupSearchPaths(settings->searchPaths);

    if (settings->install) {
        // Tile designs are rendered into the cache once the tile graphics exist.
        qInfo("install: no tile designs are built in yet; nothing to render");
        return 0;
    }

    // Checked before the log is opened, so a refused copy leaves the running copy's log alone.
    if (!SingleInstanceGuard::instance().acquire()) {
        applyStyle(app);
        mj::criticalBox(nullptr, MahjongApplication::tr("Application Started"),
            MahjongApplication::tr("The application is already started in another window!"));
        return 1;
    }

    setMinLogLevel(settings->minLogLevel);
    openLogFile();
    qInstallMessageHandler(messageHandler);
    logInfo() << "Session started at" << QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
              << (QByteArray(build::revision) + " " + build::buildTime).constData();

    applyStyle(app);

    TranslationsManager translations;
    setStartLanguage(translations, settings->language);

    int status = 0;
    {
        // The sound effects and the game background are handed to the start-up here once
        // the client has them (StartupHooks).
        Startup startup(*settings, &translations);
        status = app.exec();
    }
    qInstallMessageHandler(nullptr);
    return status;
}
