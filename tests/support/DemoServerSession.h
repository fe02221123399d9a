#pragma once

// The whole demo server in process, its clock in the test's hands, and a connection logged
// in to it: for tests that drive the client against the server's tournaments, tables and
// bots. Script the tournaments through server.tournaments() (and the account through
// server.lobby()) after construction: the clock is set first and the demo made from it.

#include "fakeserver/DemoServer.h"
#include "fakeserver/DemoTournaments.h"
#include "server/ConnectionManager.h"

#include <QSignalSpy>
#include <QTest>

#include <QString>

namespace mjtest {

struct DemoServerSession {
    // 2024-03-01 12:00:00 UTC; move it and call server.tournaments().followClock() or step().
    qint64 nowMs = 1709294400000;
    fakeserver::DemoServer server;

    explicit DemoServerSession(fakeserver::DemoServerOptions options = quietOptions())
        : server(options)
    {
        server.setClock([this] { return nowMs; });
    }

    // Bots act quickly and the tournaments change only when the test says so.
    static fakeserver::DemoServerOptions quietOptions()
    {
        fakeserver::DemoServerOptions options;
        options.botDelayMs = 50;
        options.tournamentIntervalMs = 0;
        return options;
    }

    // Starts the server and logs the manager in; returns what went wrong, or an empty text.
    QString logIn(ConnectionManager& cm, const QString& user = QStringLiteral("demo"))
    {
        if (!server.start())
            return QStringLiteral("demo server did not start");
        QSignalSpy versions(&cm, &ConnectionManager::versionCheckComplete);
        QSignalSpy logins(&cm, &ConnectionManager::loginSuccess);
        cm.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        if (!versions.wait(5000))
            return QStringLiteral("no version check");
        cm.login(user, QStringLiteral("secret"));
        if (!logins.count() && !logins.wait(5000))
            return QStringLiteral("no login");
        return QString();
    }
};

}
