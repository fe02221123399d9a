// The scripted server's typed capture of what the client sent: the real connection manager
// sends requests of every kind, and a plain socket sends frames nobody knows.

#include "fakeserver/ScriptedServer.h"
#include "fakeserver/SentRecords.h"
#include "server/ConnectionManager.h"
#include "server/TablePackets.h"
#include "server/WireRecords.h"
#include "support/Frames.h"
#include "support/ScriptedLogin.h"
#include "support/TestEnv.h"

#include "BuildConfig.h"

#include <QTcpSocket>

using fakeserver::SentRecord;

namespace {

// Which envelope a record came in: 0 none, then table, service, local service, tournament.
std::size_t envelopeOf(const SentRecord& r)
{
    return r.envelope.index();
}

}

// Each test runs a ScriptedServer on a local port. The first drives the real ConnectionManager;
// the second writes bytes through a plain QTcpSocket, so frames that no client would build can be
// fed in.
class TestSentRecords : public QObject {
    Q_OBJECT
private slots:
    void clientRequestsComeBackTypedInOrder();
    void unreadableFramesAreKeptRaw_data();
    void unreadableFramesAreKeptRaw();
};

// The login script runs first, so the server already holds the login frames before the seven
// requests below are made.
void TestSentRecords::clientRequestsComeBackTypedInOrder()
{
    fakeserver::ScriptedServer server;
    mjtest::scriptLogin(server, 42);
    QVERIFY(server.start());
    ConnectionManager cm(false);
    QCOMPARE(mjtest::logInAndRunScript(cm, server), QString());

    // Earlier records from the login exchange stay in received(), so every index below is offset
    // by this count: the seven calls land at before+0 through before+6.
    const std::size_t before = server.received().size();
    cm.join_table(7, 2);
    cm.watch_table(9);
    cm.discard_tile(7, 42, tile(12));
    cm.query_current_time();
    cm.register_user("bob", "pw", "bob@example.test", "friend");
    cm.leave_tournament(301);
    cm.join_table(8);
    // QTRY_COMPARE keeps the event loop running while it polls, which lets the queued writes reach
    // the server before the records are read.
    QTRY_COMPARE(server.received().size(), before + 7);

    const fakeserver::SentRecords sent = server.sentRecords();
    // sentRecords() holds one record per frame received, so its size matches received().
    QCOMPARE(sent.size(), before + 7);
    // raw() lists only frames that could not be decoded; every request here decodes.
    QCOMPARE(sent.raw().size(), std::size_t(0));

    // Top-level packets of one type, in order.
    const std::vector<styx::join_packet> joins = server.sent<styx::join_packet>();
    // The two joins are before+0 and before+6, with other packet types between them.
    QCOMPARE(joins.size(), std::size_t(2));
    QCOMPARE(joins[0].tableId, 7);
    QCOMPARE(int(joins[0].seat), 2);
    QCOMPARE(joins[1].tableId, 8);
    // join_table(8) is called without a seat and arrives with seat -1.
    QCOMPARE(int(joins[1].seat), -1);
    QCOMPARE(server.sent<styx::watch_packet>().size(), std::size_t(1));
    QCOMPARE(server.sent<styx::watch_packet>().front().tableId, 9);
    // sent<T>() searches every record, including those before the window, so the login packet is
    // found too.
    QCOMPARE(server.sent<styx::login_packet>().front().user, std::string("Me"));

    // Inner records, with the envelope they came in.
    const std::vector<SentRecord>& all = sent.all();
    // before+2 is the discard_tile call. get<T>() yields null when the record holds another type,
    // so the QVERIFY also checks the type.
    const SentRecord& discard = all[before + 2];
    QVERIFY(discard.get<styx::discard>());
    QCOMPARE(discard.get<styx::discard>()->t, tile(12));
    // The discard travels in a table envelope carrying the table id passed to discard_tile and the
    // player id given to scriptLogin.
    QVERIFY(discard.in<styx::table_envelope>());
    QCOMPARE(discard.in<styx::table_envelope>()->tableId, 7);
    QCOMPARE(discard.in<styx::table_envelope>()->playerId, 42);

    const SentRecord& time = all[before + 3];
    QVERIFY(time.get<styx::current_time_request>());
    // The time query is wrapped in a service envelope addressed by the server-info service id.
    QVERIFY(time.in<styx::service_envelope>());
    QCOMPARE(time.in<styx::service_envelope>()->serviceId, std::string(styx::service_ids::serverInfo));

    const auto registrations = server.sent<styx::register_user_request>();
    QCOMPARE(registrations.size(), std::size_t(1));
    QCOMPARE(registrations[0].userName, std::string("bob"));
    QCOMPARE(registrations[0].email, std::string("bob@example.test"));
    QCOMPARE(registrations[0].affiliateCode, std::string("friend"));
    // partnerId is not an argument of register_user; the client fills it in from the build
    // configuration.
    QCOMPARE(registrations[0].partnerId, qint32(build::partnerId));
    // before+4 is the registration, which comes in a local service envelope (index 3).
    QVERIFY(all[before + 4].in<styx::local_service_envelope>());

    const SentRecord& leave = all[before + 5];
    QVERIFY(leave.get<styx::leave_tournament_request>());
    // The tournament request comes in the tournament envelope, which carries id 301.
    QCOMPARE(leave.in<styx::mtt_envelope>()->tournamentId, 301);

    // Every record in the order sent, with its class and envelope.
    QList<QPair<int, std::size_t>> order;
    // Pairs each record's class id with its envelope index, from the first request onward.
    for (std::size_t i = before; i < sent.size(); ++i)
        order << qMakePair(int(all[i].classId), envelopeOf(all[i]));
    const QList<QPair<int, std::size_t>> expected { { styx::join_packet::class_id, 0 },
        { styx::watch_packet::class_id, 0 }, { styx::discard::class_id, 1 },
        { styx::current_time_request::class_id, 2 }, { styx::register_user_request::class_id, 3 },
        { styx::leave_tournament_request::class_id, 4 }, { styx::join_packet::class_id, 0 } };
    // The inner records carry the inner class id, such as discard's, not the envelope's.
    QCOMPARE(order, expected);
    // A record is found by its own type only: the table envelope is opened, not listed.
    QCOMPARE(server.sent<styx::table_envelope>().size(), std::size_t(0));
    // A type that was never sent gives an empty vector rather than a failure.
    QCOMPARE(server.sent<styx::pass>().size(), std::size_t(0));
    cm.prepareToQuit();
}

// Columns: the message to frame, the class id and envelope index the odd record must report, and a
// prefix its error must start with. An empty prefix only demands some error, because every string
// starts with it.
void TestSentRecords::unreadableFramesAreKeptRaw_data()
{
    QTest::addColumn<message_t>("message");
    QTest::addColumn<int>("classId");
    QTest::addColumn<std::size_t>("envelope");
    QTest::addColumn<QString>("error");

    // A whole frame of an unknown inner class, reused as the inner block of two different
    // envelopes.
    const message_t unknownInner = mjtest::framed("F0 01 02");
    // The error text names the unknown class id.
    QTest::addRow("unknown top-level class")
        << mjtest::hex("FA 00 01") << 0xFA << std::size_t(0) << "unknown class 250";
    // The class id is known, so the row expects watch_packet's id, but the body is too short to
    // fill the packet's fields.
    QTest::addRow("known class, fields cut short")
        << mjtest::hex("20 00 00") << int(styx::watch_packet::class_id) << std::size_t(0) << "";
    // When the inner class is unknown, the envelope is still opened: the record reports the inner
    // class id and envelope index 3.
    QTest::addRow("unknown class in a local service envelope")
        << mjtest::enveloped(mjtest::hex("67 00 00 00 05"), unknownInner) << 0xF0 << std::size_t(3) << "";
    // The same unknown inner frame in a table envelope reports envelope index 1.
    QTest::addRow("unknown class in a table envelope")
        << mjtest::enveloped(mjtest::hex("64 00 00 00 07 00 00 00 2A"), unknownInner) << 0xF0 << std::size_t(1) << "";
    // The inner block is too short to hold a frame: the envelope stays whole.
    QTest::addRow("inner frame that does not open")
        << mjtest::enveloped(mjtest::hex("67 00 00 00 05"), mjtest::hex("00 00 09"))
        << int(styx::local_service_envelope::class_id) << std::size_t(0) << "unreadable inner frame";
}

void TestSentRecords::unreadableFramesAreKeptRaw()
{
    QFETCH(message_t, message);
    QFETCH(int, classId);
    QFETCH(std::size_t, envelope);
    QFETCH(QString, error);

    // No login script: the server only records whatever frames arrive.
    fakeserver::ScriptedServer server;
    QVERIFY(server.start());
    // A plain socket lets the test frame and write arbitrary bytes.
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(client.waitForConnected(5000));
    // A known packet on each side of the unknown one: nothing is dropped or reordered.
    const message_t before = styx::encode(styx::watch_packet { 1 });
    const message_t after = styx::encode(styx::leave_packet { 2 });
    // All three frames go out in a single write, so the server has to find each frame's end within
    // the stream itself.
    client.write(mjtest::toBytes(before) + mjtest::toBytes(mjtest::framed(message)) + mjtest::toBytes(after));
    QTRY_COMPARE(server.received().size(), std::size_t(3));

    const fakeserver::SentRecords sent = server.sentRecords();
    QCOMPARE(sent.size(), std::size_t(3));
    QVERIFY(sent.all()[0].get<styx::watch_packet>());
    QVERIFY(sent.all()[2].get<styx::leave_packet>());
    const SentRecord& odd = sent.all()[1];
    // A record that could not be decoded into a type reports known() as false.
    QVERIFY(!odd.known());
    QCOMPARE(int(odd.classId), classId);
    QCOMPARE(envelopeOf(odd), envelope);
    // Every row must leave some error text, even those whose expected prefix is empty.
    QVERIFY(!odd.error.isEmpty());
    QVERIFY2(odd.error.startsWith(error), qPrintable(odd.error));
    // Exactly one raw record, holding the same bytes as the odd record.
    QCOMPARE(sent.raw().size(), std::size_t(1));
    MJ_COMPARE_BYTES(sent.raw().front().message, odd.message);
    // The bytes kept are the record's own: the whole message, or the inner message.
    if (envelope == 0)
        MJ_COMPARE_BYTES(odd.message, message);
    else
        MJ_COMPARE_BYTES(odd.message, mjtest::hex("F0 01 02"));
}

MJ_TEST_MAIN_CORE(TestSentRecords)
#include "tst_sentrecords.moc"
