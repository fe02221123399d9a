// The session on its own, without the main window, against the demo game server on loopback:
// the login without a screen name, the logout after a new name, the wait for the server's close
// (or the session's own close), the pause and the second login with the stored values; the
// screen-name dialog inside its window wherever that window stands on the screen.
#include "account/PlayerDb.h"
#include "account/SetScreennameDialog.h"
#include "client/MainWindowSeams.h"
#include "client/Session.h"
#include "client/WaitCursorGuard.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/ScriptedServer.h"
#include "server/ConnectionManager.h"
#include "server/SessionPackets.h"
#include "server/WireRecords.h"
#include "support/ClientLook.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QWidget>

using Frames = std::vector<message_t>;

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void screenNameReconnects_data();
    void screenNameReconnects();
    void screenNameDialogInsideItsWindow_data();
    void screenNameDialogInsideItsWindow();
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

void TestSession::screenNameDialogInsideItsWindow_data()
{
    QTest::addColumn<QRect>("windowGeometry");
    QTest::addRow("at the screen's corner") << QRect(0, 0, 640, 480);
    QTest::addRow("away from the corner") << QRect(240, 160, 520, 400);
    QTest::addRow("small, low and right") << QRect(420, 380, 360, 400);
}

void TestSession::screenNameDialogInsideItsWindow()
{
    QFETCH(QRect, windowGeometry);
    const mjtest::ClientLook look(windowGeometry.size());
    ConnectionManager connection(false);
    OfflineXmppLink link;
    PlayerDb players(&connection, &link);
    WaitCursorGuard cursor;
    QWidget window;
    window.setGeometry(windowGeometry);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Where asked, give or take the frame the platform allows for.
    QCOMPARE(window.size(), windowGeometry.size());
    QVERIFY2((window.pos() - windowGeometry.topLeft()).manhattanLength() <= 4,
        qPrintable(QStringLiteral("%1,%2").arg(window.x()).arg(window.y())));
    Session session(connection, &players, cursor, &window, QStringLiteral("alice"), QStringLiteral("pw"), {});
    // The frame is a child: its geometry is in the window's co-ordinates, whole and centred.
    const auto placement = [&window](const SetScreennameDialog* dialog) {
        const QRect frame = dialog->geometry();
        const QPoint offCentre = frame.center() - window.rect().center();
        const bool centred = qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1;
        return QStringLiteral("%1,%2 %3x%4, inside: %5, centred: %6")
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height())
            .arg(window.rect().contains(frame) ? "yes" : "no", centred ? "yes" : "no");
    };
    const auto expected = [&window](const SetScreennameDialog* dialog) {
        const QRect frame = dialog->geometry();
        return QStringLiteral("%1,%2 %3x%4, inside: yes, centred: yes")
            .arg((window.width() - frame.width()) / 2)
            .arg((window.height() - frame.height()) / 2)
            .arg(frame.width())
            .arg(frame.height());
    };

    session.loginSuccessful(5, QStringLiteral("player-5"), QString(), true);
    const auto* dialog = window.findChild<SetScreennameDialog*>();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(placement(dialog), expected(dialog));
    // A refusal that still needs a name brings a fresh dialog, placed the same way.
    session.onSetScreennameFailed(QStringLiteral("Taken"), true);
    QTRY_COMPARE(window.findChildren<SetScreennameDialog*>().size(), 1);
    dialog = window.findChild<SetScreennameDialog*>();
    QVERIFY(dialog->errorMessage()->isVisibleTo(dialog));
    QCOMPARE(placement(dialog), expected(dialog));
    QVERIFY(!mjtest::grab(&window).isEmpty());
}

MJ_TEST_MAIN(TestSession)
#include "tst_session.moc"
