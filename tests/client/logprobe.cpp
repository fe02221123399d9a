// Sets up logging the way the client does, then raises what the first argument asks for.
#include "app/Identity.h"
#include "app/Logging.h"
#include "base/Errors.h"
#include "client/MahjongApplication.h"

#include <QThread>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

int main(int argc, char** argv)
{
    setApplicationIdentity();
    MahjongApplication app(argc, argv);
    // The first argument picks the failure and the second, if given, goes to startLogging; with
    // neither, the probe only logs.
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    startLogging(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    // The log file's path is printed and flushed before anything fails, so a caller reading stdout
    // has it even after a crash.
    std::printf("%s\n", qPrintable(logFilePath()));
    std::fflush(stdout);
    qWarning("probe started");

    // Deferred to the event loop, so each failure is raised from inside app.exec() as in the
    // running client.
    QTimer::singleShot(0, &app, [mode] {
        if (mode == "fatal")
            qFatal("probe fatal");
        if (mode == "throw-server")
            throw server_error("tile 99");
        if (mode == "throw-runtime")
            throw std::runtime_error("disk gone");
        if (mode == "throw-internal")
            throw internal_error("state dump");
        if (mode == "throw-int")
            throw 7;
        if (mode == "fatal-thread") {
            QThread* worker = QThread::create([] { qFatal("worker fatal"); });
            worker->start();
            worker->wait();
        }
        // An empty or unknown mode ends here with exit code 3.
        QCoreApplication::exit(3);
    });
    return app.exec();
}
