// The session on its own, without the main window, against the demo game server on loopback:
// the login without a screen name, the logout after a new name, the wait for the server's close
// (or the session's own close), the pause and the second login with the stored values.
#include "account/PlayerDb.h"
#include "client/MainWindowSeams.h"
#include "client/Session.h"
#include "client/WaitCursorGuard.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/ScriptedServer.h"
#include "server/ConnectionManager.h"
#include "server/SessionPackets.h"
#include "server/WireRecords.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QWidget>

using Frames = std::vector<message_t>;

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void screenNameReconnects_data();
    void screenNameReconnects();
};

void TestSession::screenNameReconnects_data()
{
    QTest::addColumn<bool>("serverCloses");
    QTest::addColumn<bool>("refused");
    QTest::addRow("server closes") << true << false;
    QTest::addRow("server keeps the line") << false << false;
    QTest::addRow("name refused, server closes") << true << true;
}

void TestSession::screenNameReconnects()
{
    QFETCH(bool, serverCloses);
    QFETCH(bool, refused);
    fakeserver::DemoServer demo { fakeserver::DemoServerOptions() };
    QElapsedTimer sinceLogout;
    int logins = 0;
    std::vector<styx::login_packet> loginPackets;
    demo.server().setResponder([&](const message_t& m) {
        if (m.front() == styx::login_packet::class_id) {
            loginPackets.push_back(styx::decode<styx::login_packet>(m));
            const std::string name = ++logins == 1 ? "player-5" : "Alice";
            return Frames { styx::encode(styx::login_response_packet { name, 5, styx::session::loginOk, 1, "", {} }) };
        }
        if (m.front() == styx::quit_packet::class_id) {
            sinceLogout.start();
            if (!serverCloses)
                return Frames {};
        }
        return demo.answer(m);
    });
    QVERIFY(demo.start());

    ConnectionManager connection(false);
    OfflineXmppLink link;
    PlayerDb players(&connection, &link);
    WaitCursorGuard cursor;
    QWidget window;
    Session::Timing timing;
    timing.reconnectDelayMs = 300;
    timing.logoutCloseTimeoutMs = 400;
    Session session(connection, &players, cursor, &window, QStringLiteral("alice"), QStringLiteral("pw"), timing);
    QSignalSpy asked(&session, &Session::screennameAsked);
    QSignalSpy loggedIn(&session, &Session::loggedIn);
    // The steps as the session has taken them when the connection reports.
    QList<int> atDisconnect;
    QList<int> atConnect;
    connect(&connection, &ConnectionManager::disconnected, this, [&] { atDisconnect << session.reconnectState(); });
    connect(&connection, &ConnectionManager::connected, this, [&] { atConnect << session.reconnectState(); });
    connect(&connection, &ConnectionManager::versionCheckComplete, &session, &Session::loginWithStartValues);
    qint64 reconnectAfter = -1;
    connect(&demo.server(), &fakeserver::ScriptedServer::clientConnected, this, [&](int n) {
        if (n == 2)
            reconnectAfter = sinceLogout.elapsed();
    });

    connection.connectToHost(QStringLiteral("127.0.0.1"), demo.port());
    QTRY_COMPARE(asked.size(), 1);
    QCOMPARE(session.reconnectState(), int(Session::NotReconnecting));
    QCOMPARE(session.playerId(), 5);
    QCOMPARE(loggedIn.size(), 0);
    if (refused)
        session.onSetScreennameFailed(QStringLiteral("No"), false);
    else
        session.onSetScreennameOk();
    QCOMPARE(session.reconnectState(), int(Session::LoggingOut));

    QTRY_COMPARE_WITH_TIMEOUT(loggedIn.size(), 1, 10000);
    QCOMPARE(logins, 2);
    QCOMPARE(demo.server().connectionCount(), 2);
    QCOMPARE(session.reconnectState(), int(Session::LoggingIn));
    QCOMPARE(atDisconnect, QList<int> { Session::Reconnecting });
    // The first connection reported nothing to reconnect; the second found the session waiting.
    QCOMPARE(atConnect, (QList<int> { Session::NotReconnecting, Session::LoggingIn }));
    // The session's own close comes after its wait; either close is followed by the pause (less
    // the coarse timers' leeway).
    const qint64 least = (timing.reconnectDelayMs + (serverCloses ? 0 : timing.logoutCloseTimeoutMs)) * 9 / 10;
    QVERIFY2(reconnectAfter >= least, qPrintable(QString::number(reconnectAfter)));
    QCOMPARE(QString::fromStdString(loginPackets.at(1).user), QStringLiteral("alice"));
    QCOMPARE(QString::fromStdString(loginPackets.at(1).password), QStringLiteral("pw"));
    QCOMPARE(session.playerName(), QStringLiteral("Alice"));
    QVERIFY(!session.hasEnded());
    // The second login's cursor stays for the lobby to take back.
    QCOMPARE(cursor.depth(), 1);
}

MJ_TEST_MAIN(TestSession)
#include "tst_session.moc"
