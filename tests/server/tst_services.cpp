// Service requests and answers byte for byte: every request slot's envelope, every
// service and local service message and the signal it becomes, the outcome of ok and
// error answers by the request's class, message texts and the chat server address.

#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "server/RequestRegistry.h"
#include "server/SessionPackets.h"
#include "support/Frames.h"
#include "support/ReceivedMessages.h"
#include "support/TestEnv.h"
#include "support/WireTap.h"
#include "support/WireTestUtil.h"

#include "BuildConfig.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using Call = std::function<void(ConnectionManager&)>;
using Ask = std::function<ServiceReply*(ServerServices&)>;
using Render = std::function<QString(const QVariant&)>;

using mjtest::errorText;

namespace {

// The six service identifiers as strings on the wire.
const QString playerDbId = QStringLiteral("00 24 63 6F 6D 2E 50 65 6C 6F 72 76 61 6E 65 2E 6D 61 68 6A 6F 6E 67 2E 6C "
                                          "6F 67 69 6E 2E 50 6C 61 79 65 72 44 42");
const QString highScoreId
    = QStringLiteral("00 30 63 6F 6D 2E 50 65 6C 6F 72 76 61 6E 65 2E 6D 61 68 6A 6F 6E 67 2E 68 "
                     "69 67 68 73 63 6F 72 65 2E 48 69 67 68 53 63 6F 72 65 53 65 72 76 69 63 65");
const QString backendId = QStringLiteral("00 24 63 6F 6D 2E 50 65 6C 6F 72 76 61 6E 65 2E 62 61 63 6B 65 6E 64 2E 42 "
                                         "61 63 6B 65 6E 64 53 65 72 76 69 63 65");
const QString serverInfoId = QStringLiteral("00 32 63 6F 6D 2E 50 65 6C 6F 72 76 61 6E 65 2E 6D 61 68 6A 6F 6E 67 2E "
                                            "73 65 72 76 65 72 69 6E 66 6F 2E 53 65 72 76 65 72 49 6E 66 6F 53 65 72 "
                                            "76 69 63 65");
const QString lobbySummaryId = QStringLiteral("00 36 63 6F 6D 2E 50 65 6C 6F 72 76 61 6E 65 2E 6D 61 68 6A 6F 6E 67 2E "
                                              "6C 6F 62 62 79 73 75 6D 6D 61 72 79 2E 4C 6F 62 62 79 53 75 6D 6D 61 "
                                              "72 79 53 65 72 76 69 63 65");
const QString localizationId = QStringLiteral("00 36 63 6F 6D 2E 50 65 6C 6F 72 76 61 6E 65 2E 6D 61 68 6A 6F 6E 67 2E "
                                              "6C 6F 63 61 6C 69 7A 61 74 69 6F 6E 2E 4C 6F 63 61 6C 69 7A 61 74 69 6F "
                                              "6E 53 65 72 76 69 63 65");

// Formats a value as exactly eight hexadecimal digits with no spaces inside, so a sequence number
// or partner id can be dropped into a hex text. The value is first cut to 32 unsigned bits, so -1
// becomes ffffffff and 5 becomes 00000005; digits come out in lower case.
QString hex32(qint64 v)
{
    return QString::number(quint32(v), 16).rightJustified(8, QLatin1Char('0'));
}

// The number the registry hands out next.
std::int32_t nextNumber(request_handler& registry)
{
    // next(0) reserves a number under class 0 and take() hands it straight back, so the registry
    // is left as it was. The result relies on numbers being handed out in increasing order: if
    // next gives 4 here, the request under test gets 5.
    const std::int32_t n = registry.next(0);
    registry.take(n);
    return n + 1;
}

// A received service (or local service) envelope around an inner frame given in hex.
std::shared_ptr<message_t> envelope(bool local, qint32 seq, const QString& innerHex)
{
    // The inner frame is parsed on its own and then wrapped, so data rows only spell out the
    // message itself and not the envelope.
    const auto inner = mjtest::hex(innerHex.toLatin1().constData());
    // A local envelope head is one tag byte plus the number. A service head has fixed bytes, the
    // number, the server-info identifier and a closing byte, whichever service the request went
    // to. Answers to player-database requests still reach their askers, so the tests show that
    // answers are matched by number alone.
    const QString head = local ? QStringLiteral("67 %1").arg(hex32(seq))
                               : QStringLiteral("65 FF FF FF FF %1 %2 01").arg(hex32(seq), serverInfoId);
    // The head and the inner frame are passed separately, so the helper can frame the inner
    // message inside the head.
    return std::make_shared<message_t>(mjtest::enveloped(mjtest::hex(head.toLatin1().constData()), inner));
}

// Marks the argument that is the request's own sequence number.
const QVariant seqMarker = QStringLiteral("<seq>");

}

// A Qt Test object. Each private slot is one test, and each _data slot fills the rows for the test
// of the same name. Every test builds its own ConnectionManager, so no state is carried over
// between rows.
class TestServices : public QObject {
    Q_OBJECT

private slots:
    void requestBytes_data();
    void requestBytes();
    void requestIdsComeBackInTheAnswers();
    void overlappingRepliesReachTheirAskers_data();
    void overlappingRepliesReachTheirAskers();
    void replyOfARequestNotSentFails();
    void answers_data();
    void answers();
    void answersWithoutSignal_data();
    void answersWithoutSignal();
    void badAnswersEndTheSession_data();
    void badAnswersEndTheSession();
    void lobbyPathsAreSubscribedInOrder_data();
    void lobbyPathsAreSubscribedInOrder();
    void messageCodeTexts_data();
    void messageCodeTexts();
    void chatServerAddress_data();
    void chatServerAddress();
    void clientConfigOfEmptyTexts();
    void requestsThatCannotBeWrittenSendNothing();
};

void TestServices::requestBytes_data()
{
    // The row's request is issued through a ConnectionManager slot, so every public request entry
    // point is checked against its exact encoding.
    QTest::addColumn<Call>("call");
    // Picks the registry whose next number the test predicts. Local requests take their numbers
    // from a separate registry and use the short head.
    QTest::addColumn<bool>("local");
    QTest::addColumn<QString>("bytes"); // {seq}: the request's number, {partner}: the build's partner number

    // Rows for the same service differ only in the inner message. The length fields must be
    // changed together with any text in a row.
    QTest::addRow("tournament lobby subscription")
        << Call([](ConnectionManager& cm) { cm.tournaments_lobby_subscribe(); }) << false
        << QString("00 00 00 3D 65 FF FF FF FF {seq} " + playerDbId + " 01 00 00 00 05 00 00 00 05 5A");
    // One of only two local rows. Its texts use non-ASCII letters, so the expected bytes pin down
    // the text encoding of this request.
    QTest::addRow("user registration")
        << Call([](ConnectionManager& cm) {
               cm.register_user(QStringLiteral("Zoë"), QStringLiteral("pässwort"), QStringLiteral("z@example.org"),
                   QStringLiteral("AFF1"));
           })
        << true
        << QString("00 00 00 3C 67 {seq} 00 00 00 2F 00 00 00 2F 5C {partner} 00 04 41 46 46 31 00 04 5A 6F C3 AB 00 "
                   "09 70 C3 A4 73 73 77 6F 72 74 00 0D 7A 40 65 78 61 6D 70 6C 65 2E 6F 72 67");
    QTest::addRow("password change") << Call([](ConnectionManager& cm) {
        cm.change_password(QStringLiteral("pässwort"));
    }) << false
                                     << QString("00 00 00 48 65 FF FF FF FF {seq} " + playerDbId
                                            + " 01 00 00 00 10 00 00 00 10 51 00 09 70 C3 A4 73 73 77 6F 72 74");
    QTest::addRow("screen name") << Call([](ConnectionManager& cm) { cm.set_screenname(QStringLiteral("Zoë")); })
                                 << false
                                 << QString("00 00 00 43 65 FF FF FF FF {seq} " + playerDbId
                                        + " 01 00 00 00 0B 00 00 00 0B 52 00 04 5A 6F C3 AB");
    QTest::addRow("user query")
        << Call([](ConnectionManager& cm) { cm.query_user_by_screenname(QStringLiteral("Bob")); }) << false
        << QString("00 00 00 42 65 FF FF FF FF {seq} " + playerDbId + " 01 00 00 00 0A 00 00 00 0A 53 00 03 42 6F 62");
    // The id passed in does not show up in the bytes, which is what the row name states.
    QTest::addRow("high scores; the player id is not sent")
        << Call([](ConnectionManager& cm) { cm.get_highscore_list(42); }) << false
        << QString("00 00 00 49 65 FF FF FF FF {seq} " + highScoreId + " 01 00 00 00 05 00 00 00 05 55");
    QTest::addRow("account balance") << Call([](ConnectionManager& cm) {
        cm.query_account_balance();
    }) << false << QString("00 00 00 3D 65 FF FF FF FF {seq} " + backendId + " 01 00 00 00 05 00 00 00 05 4F");
    QTest::addRow("client uuid") << Call([](ConnectionManager& cm) { cm.log_client_uuid("0f:1e"); }) << false
                                 << QString("00 00 00 44 65 FF FF FF FF {seq} " + backendId
                                        + " 01 00 00 00 0C 00 00 00 0C 50 00 05 30 66 3A 31 65");
    QTest::addRow("server time") << Call([](ConnectionManager& cm) {
        cm.query_current_time();
    }) << false << QString("00 00 00 4B 65 FF FF FF FF {seq} " + serverInfoId + " 01 00 00 00 05 00 00 00 05 56");
    QTest::addRow("client configuration")
        << Call([](ConnectionManager& cm) { cm.query_client_config(); }) << false
        << QString("00 00 00 4B 65 FF FF FF FF {seq} " + serverInfoId + " 01 00 00 00 05 00 00 00 05 57");
    QTest::addRow("coming events") << Call([](ConnectionManager& cm) {
        cm.query_coming_events();
    }) << false << QString("00 00 00 4B 65 FF FF FF FF {seq} " + serverInfoId + " 01 00 00 00 05 00 00 00 05 69");
    QTest::addRow("lobby summary") << Call([](ConnectionManager& cm) {
        cm.query_lobby_summary();
    }) << false << QString("00 00 00 4F 65 FF FF FF FF {seq} " + lobbySummaryId + " 01 00 00 00 05 00 00 00 05 6E");
    QTest::addRow("lobby structure") << Call([](ConnectionManager& cm) {
        cm.query_lobby_structure();
    }) << false << QString("00 00 00 4F 65 FF FF FF FF {seq} " + lobbySummaryId + " 01 00 00 00 05 00 00 00 05 70");
    // This row and the two web page rows below carry the {partner} placeholder, so the expected
    // bytes follow the build's partner number.
    QTest::addRow("sub pages") << Call([](ConnectionManager& cm) {
        cm.query_sub_pages_available(WebPageRequest::ACCOUNT, QStringLiteral("de"));
    }) << false
                               << QString("00 00 00 46 65 FF FF FF FF {seq} " + playerDbId
                                      + " 01 00 00 00 0E 00 00 00 0E 58 01 {partner} 00 02 64 65");
    QTest::addRow("web page from the player database")
        << Call([](ConnectionManager& cm) {
               cm.query_web_page(WebPageRequest::HELP, QStringLiteral("en"), QStringLiteral("faq"));
           })
        << false
        << QString("00 00 00 4B 65 FF FF FF FF {seq} " + playerDbId
               + " 01 00 00 00 13 00 00 00 13 59 06 {partner} 00 03 66 61 71 00 02 65 6E");
    // Served locally and written in Latin-1. A character that Latin-1 cannot hold still produces a
    // fixed byte, so changing the encoder changes this row.
    QTest::addRow("web page served locally, texts in Latin-1") << Call([](ConnectionManager& cm) {
        cm.query_web_page(WebPageRequest::TERMS, QStringLiteral("fü"), QStringLiteral("✓x"));
    }) << true << QString("00 00 00 1F 67 {seq} 00 00 00 12 00 00 00 12 59 0A {partner} 00 02 3F 78 00 02 66 FC");
    QTest::addRow("localized names") << Call([](ConnectionManager& cm) {
        cm.query_localized_table_names(
            QStringLiteral("de"), { QStringLiteral("/Regular/"), QStringLiteral("/Práctica/") });
    }) << false
                                     << QString("00 00 00 6F 65 FF FF FF FF {seq} " + localizationId
                                            + " 01 00 00 00 25 00 00 00 25 6C 00 02 64 65 00 00 00 02 00 09 2F 52 65 "
                                              "67 75 6C 61 72 2F 00 0B 2F 50 72 C3 A1 63 74 69 63 61 2F");
    // An empty list of paths is still written, with its count, rather than being left out.
    QTest::addRow("all localized names of a language")
        << Call([](ConnectionManager& cm) { cm.query_localized_table_names(QStringLiteral("en"), {}); }) << false
        << QString("00 00 00 57 65 FF FF FF FF {seq} " + localizationId
               + " 01 00 00 00 0D 00 00 00 0D 6C 00 02 65 6E 00 00 00 00");
}

void TestServices::requestBytes()
{
    QFETCH(Call, call);
    QFETCH(bool, local);
    QFETCH(QString, bytes);

    // Each row starts from a fresh manager, so the first request's number is predictable from the
    // registry alone.
    ConnectionManager cm(false);
    mjtest::WireTap tap;
    // The tap must be attached before the call; bytes written earlier would not be captured.
    QVERIFY(tap.attach(cm));
    request_handler& registry = local ? cm.localServiceRequests() : cm.serviceRequests();
    // This must run before call(): the prediction reserves and frees a number, and the request
    // then takes the following one.
    const std::int32_t seq = nextNumber(registry);
    call(cm);
    // Shows the request was registered under the predicted number, which is also the number
    // written into the expected bytes. Taking it out afterwards leaves no pending request behind.
    QVERIFY(registry.contains(seq));
    registry.take(seq);
    // The placeholders are filled with eight-digit hex, which matches the four-byte fields they
    // stand in for.
    const QString text = QString(bytes)
                             .replace(QStringLiteral("{seq}"), hex32(seq))
                             .replace(QStringLiteral("{partner}"), hex32(build::partnerId));
    const auto expected = mjtest::hex(text.toLatin1().constData());
    // The wait lets the write reach the tap. The full comparison that follows shows the request
    // was the only thing written.
    QVERIFY(tap.waitForTail(expected));
    MJ_COMPARE_BYTES(tap.bytes(), expected);
}

void TestServices::requestIdsComeBackInTheAnswers()
{
    ConnectionManager cm(false);
    mjtest::WireTap tap;
    QVERIFY(tap.attach(cm));
    QSignalSpy times(&cm, &ConnectionManager::timeFromServer);
    QSignalSpy users(&cm, &ConnectionManager::queryScreennameOk);
    // The two requests go to different services but share one number sequence, so the numbers
    // differ.
    const qint32 timeRequest = cm.query_current_time();
    const qint32 userRequest = cm.query_user_by_screenname(QStringLiteral("Bob"));
    QVERIFY(timeRequest != userRequest);
    // The answers come back in the reverse order. A router that went by order instead of number
    // would swap the two signals.
    cm.onMessage(envelope(false, userRequest, QStringLiteral("00 00 00 12 54 00 03 42 6F 62 00 00 00 11 00 00 00 03")));
    cm.onMessage(envelope(false, timeRequest, QStringLiteral("00 00 00 0D 62 00 00 01 8D F9 E2 B2 7B")));
    QCOMPARE(times.count(), 1);
    QCOMPARE(times.first().at(0).toInt(), timeRequest);
    // The time is given back in UTC. A QDateTime comparison only compares instants, so the next
    // line checks the time spec separately.
    QCOMPARE(times.first().at(1).toDateTime(), QDateTime::fromMSecsSinceEpoch(1709294400123, Qt::UTC));
    QCOMPARE(times.first().at(1).toDateTime().timeSpec(), Qt::UTC);
    QCOMPARE(users.count(), 1);
    QCOMPARE(users.first().at(0).toInt(), userRequest);
    // The answer also names the player.
    QCOMPARE(cm.playerName(17), QStringLiteral("Bob"));

    // A web page request's number is the one its answer takes out of the registry.
    QSignalSpy pages(&cm, &ConnectionManager::webPage);
    const qint32 pageRequest = cm.query_web_page(WebPageRequest::HELP, QStringLiteral("en"), QStringLiteral("faq"));
    // The web page request returns its number, and the registry holds it until the answer comes.
    QVERIFY(cm.serviceRequests().contains(pageRequest));
    cm.onMessage(envelope(false, pageRequest, QStringLiteral("00 00 00 09 66 06 00 01 68")));
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.first().at(1).toString(), QStringLiteral("h"));
    // The answer removes the number, so a second answer with the same number would find no
    // request.
    QVERIFY(!cm.serviceRequests().contains(pageRequest));
}

void TestServices::overlappingRepliesReachTheirAskers_data()
{
    QTest::addColumn<Ask>("ask");
    QTest::addColumn<bool>("local");
    QTest::addColumn<Render>("render");
    QTest::addColumn<QString>("firstAnswer");
    QTest::addColumn<QString>("secondAnswer");
    QTest::addColumn<QString>("firstOutcome");
    QTest::addColumn<QString>("secondOutcome");

    // Each renderer turns the value a reply finishes with into text, so one log format serves
    // every reply type.
    const Render players = [](const QVariant& v) {
        QStringList ids;
        for (const qint32 id : v.value<std::vector<qint32>>())
            ids << QString::number(id);
        return ids.join(QLatin1Char(' '));
    };
    // A user answer is rendered as name, player id and flags, matching the outcome columns such as
    // "Bob 17 1".
    const Render user = [](const QVariant& v) {
        const auto a = v.value<ScreennameAnswer>();
        return QStringLiteral("%1 %2 %3").arg(a.screenname).arg(a.playerId).arg(a.userFlags);
    };
    // Rendered with milliseconds and the UTC marker, so a lost zone or lost milliseconds would
    // show in the log.
    const Render time = [](const QVariant& v) { return v.toDateTime().toString(Qt::ISODateWithMs); };
    const Render text = [](const QVariant& v) { return v.toString(); };

    // Both asks in a row are identical, so only the request number can tell the two replies apart.
    QTest::addRow("players online") << Ask([](ServerServices& s) { return s.queryPlayersOnline(10, { 1 }); }) << false
                                    << players << "00 00 00 11 68 00 00 00 02 00 00 00 05 00 00 00 06"
                                    << "00 00 00 0D 68 00 00 00 01 00 00 00 07"
                                    << "finished 5 6"
                                    << "finished 7";
    QTest::addRow("user query") << Ask([](ServerServices& s) { return s.queryUserByScreenname(QStringLiteral("x")); })
                                << false << user << "00 00 00 12 54 00 03 42 6F 62 00 00 00 11 00 00 00 03"
                                << "00 00 00 11 54 00 02 41 6C 00 00 00 05 00 00 00 00"
                                << "finished Bob 17 1"
                                << "finished Al 5 0";
    // The second answer is an error answer: that reply fails with the message text while the first
    // one still finishes.
    QTest::addRow("user query, the other refused")
        << Ask([](ServerServices& s) { return s.queryUserByScreenname(QStringLiteral("x")); }) << false << user
        << "00 00 00 12 54 00 03 42 6F 62 00 00 00 11 00 00 00 03"
        << "00 00 00 0A 5E 0B 00 00 00 00"
        << "finished Bob 17 1"
        << "failed Screen name not found";
    QTest::addRow("server time") << Ask([](ServerServices& s) { return s.queryCurrentTime(); }) << false << time
                                 << "00 00 00 0D 62 00 00 01 8D F9 E2 B2 7B"
                                 << "00 00 00 0D 62 00 00 00 00 00 00 03 E8"
                                 << "finished 2024-03-01T12:00:00.123Z"
                                 << "finished 1970-01-01T00:00:01.000Z";
    QTest::addRow("web page") << Ask([](ServerServices& s) {
        return s.queryWebPage(WebPageRequest::HELP, QStringLiteral("en"), QString());
    }) << false << text << "00 00 00 09 66 06 00 01 68"
                              << "00 00 00 0A 66 06 00 02 68 69"
                              << "finished h"
                              << "finished hi";
    // The same routing also holds for the local registry; the envelope is built with the short
    // head.
    QTest::addRow("web page served locally")
        << Ask([](ServerServices& s) { return s.queryWebPage(WebPageRequest::TERMS, QStringLiteral("en"), QString()); })
        << true << text << "00 00 00 09 66 0A 00 01 74"
        << "00 00 00 0A 66 0A 00 02 74 75"
        << "finished t"
        << "finished tu";
}

// Two requests of one kind overlap and are answered in the other order: each answer
// reaches the reply of its own request, once.
void TestServices::overlappingRepliesReachTheirAskers()
{
    QFETCH(Ask, ask);
    QFETCH(bool, local);
    QFETCH(Render, render);
    QFETCH(QString, firstAnswer);
    QFETCH(QString, secondAnswer);
    QFETCH(QString, firstOutcome);
    QFETCH(QString, secondOutcome);

    ConnectionManager cm(false);
    mjtest::WireTap tap;
    QVERIFY(tap.attach(cm));
    // errorText turns caught exceptions into text; an empty result means none was caught.
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    // QPointer guards are used because settled replies are deleted, which the last line of the
    // test checks.
    QPointer<ServiceReply> first = ask(cm.services());
    QPointer<ServiceReply> second = ask(cm.services());
    QVERIFY(first->requestId() >= 0);
    // Numbers increase, so the second ask gets the larger one.
    QVERIFY(second->requestId() > first->requestId());
    QStringList firstLog;
    QStringList secondLog;
    // The inner lambdas copy render and the log pointer, because they run later, when onMessage
    // delivers an answer.
    const auto record = [&render](ServiceReply* reply, QStringList* log) {
        QObject::connect(reply, &ServiceReply::finished,
            [log, render](const QVariant& v) { *log << QStringLiteral("finished ") + render(v); });
        QObject::connect(
            reply, &ServiceReply::failed, [log](const QString& reason) { *log << QStringLiteral("failed ") + reason; });
    };
    record(first, &firstLog);
    record(second, &secondLog);

    cm.onMessage(envelope(local, second->requestId(), secondAnswer));
    // The first reply's log staying empty shows that the second answer did not reach it.
    QCOMPARE(firstLog, QStringList());
    QCOMPARE(secondLog, QStringList { secondOutcome });
    cm.onMessage(envelope(local, first->requestId(), firstAnswer));
    // Checked before the logs, so a parse failure shows up as its exception text and not as an
    // empty log.
    QCOMPARE(errorText(failures), std::string());
    QCOMPARE(firstLog, QStringList { firstOutcome });
    QCOMPARE(secondLog, QStringList { secondOutcome });
    // Settled replies go away.
    QTRY_VERIFY(first.isNull() && second.isNull());
}

void TestServices::replyOfARequestNotSentFails()
{
    ConnectionManager cm(false);
    // Kind 15 is outside the page kinds, so the request is refused. The warning must come, or the
    // test fails.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("web page not requested")));
    QPointer<ServiceReply> reply
        = cm.services().queryWebPage(WebPageRequest::enum_t(15), QStringLiteral("en"), QString());
    // -1 means no number was taken, so no answer will ever settle this reply.
    QCOMPARE(reply->requestId(), -1);
    QSignalSpy failed(reply.data(), &ServiceReply::failed);
    QSignalSpy finished(reply.data(), &ServiceReply::finished);
    // The failure comes once the asker has connected to it.
    QCOMPARE(failed.count(), 0);
    // The failure is not emitted while the call runs, so a caller that connects after getting the
    // reply still receives it. wait() runs the event loop for up to 2000 ms.
    QVERIFY(failed.wait(2000));
    QCOMPARE(finished.count(), 0);
    QTRY_VERIFY(reply.isNull());
}

void TestServices::answers_data()
{
    // Every other value is the class the test registers the number under, without sending
    // anything. The class alone decides how an answer is read.
    QTest::addColumn<int>("requestClass"); // 0: pushed, sequence number -1
    QTest::addColumn<bool>("local");
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariantList>("arguments");

    using Page = WebPageRequest::enum_t;
    // The same instant is used by every row that carries a time.
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(1709294400123, Qt::UTC);
    // The answered and pushed rows share the inner bytes and the signal, so a balance is emitted
    // the same way whether it was asked for or not.
    QTest::addRow("account balance")
        << 79 << false << "00 00 00 1D 5F 00 00 00 00 00 00 05 DC 00 00 00 00 00 00 00 FA 00 00 00 00 00 00 00 07"
        << QByteArray("currentAccountBalance(qint64,qint64,qint64)")
        << QVariantList { qint64(1500), qint64(250), qint64(7) };
    QTest::addRow("account balance pushed")
        << 0 << false << "00 00 00 1D 5F 00 00 00 00 00 00 05 DC 00 00 00 00 00 00 00 FA 00 00 00 00 00 00 00 07"
        << QByteArray("currentAccountBalance(qint64,qint64,qint64)")
        << QVariantList { qint64(1500), qint64(250), qint64(7) };
    QTest::addRow("high scores") << 85 << false
                                 << "00 00 00 1B 60 00 00 00 01 00 00 00 09 00 04 41 6E 6E 61 00 00 00 00 00 00 04 D2"
                                 << QByteArray("highscoreList(HighscoreList)")
                                 << QVariantList { QVariant::fromValue(
                                        HighscoreList { { QStringLiteral("Anna"), 1234 } }) };
    // The time signal leads with the request's number, given here by the marker.
    QTest::addRow("server time") << 86 << false << "00 00 00 0D 62 00 00 01 8D F9 E2 B2 7B"
                                 << QByteArray("timeFromServer(qint32,QDateTime)") << QVariantList { seqMarker, time };
    // No lobby room is set, matching the row name; only the three fields that are set must compare
    // equal.
    ClientConfig config;
    config.setXmppServer(QStringLiteral("chat.example.org:5223"));
    config.setConferenceService(QStringLiteral("conference.example.org"));
    config.setSearchService(QStringLiteral("search.example.org"));
    QTest::addRow("client configuration without a lobby room")
        << 87 << false
        << "00 00 00 4A 63 00 15 63 68 61 74 2E 65 78 61 6D 70 6C 65 2E 6F 72 67 3A 35 32 32 33 00 16 63 6F 6E 66 65 "
           "72 65 6E 63 65 2E 65 78 61 6D 70 6C 65 2E 6F 72 67 00 00 00 12 73 65 61 72 63 68 2E 65 78 61 6D 70 6C 65 "
           "2E 6F 72 67"
        << QByteArray("clientConfig(ClientConfig)") << QVariantList { QVariant::fromValue(config) };
    QTest::addRow("sub pages") << 88 << false << "00 00 00 17 65 01 00 00 00 01 00 03 54 54 4D 00 06 54 6F 70 20 75 70"
                               << QByteArray("subPagesAvailable(WebPageRequest::enum_t,QList<QPair<QString,QString>>)")
                               << QVariantList { QVariant::fromValue(Page::ACCOUNT),
                                      QVariant::fromValue(QList<QPair<QString, QString>> {
                                          { QStringLiteral("TTM"), QStringLiteral("Top up") } }) };
    QTest::addRow("web page")
        << 89 << false << "00 00 00 1F 66 06 00 17 68 74 74 70 3A 2F 2F 65 78 61 6D 70 6C 65 2E 6F 72 67 2F 68 65 6C 70"
        << QByteArray("webPage(WebPageRequest::enum_t,QString)")
        << QVariantList { QVariant::fromValue(Page::HELP), QStringLiteral("http://example.org/help") };
    // When pushed, the first argument is -1; the answered row below gives the request's number
    // instead.
    QTest::addRow("players online pushed") << 0 << false << "00 00 00 11 68 00 00 00 02 00 00 00 05 00 00 00 06"
                                           << QByteArray("playersOnline(int,std::vector<qint32>)")
                                           << QVariantList { -1, QVariant::fromValue(std::vector<qint32> { 5, 6 }) };
    QTest::addRow("players online answered")
        << 91 << false << "00 00 00 11 68 00 00 00 02 00 00 00 05 00 00 00 06"
        << QByteArray("playersOnline(int,std::vector<qint32>)")
        << QVariantList { seqMarker, QVariant::fromValue(std::vector<qint32> { 5, 6 }) };
    QTest::addRow("coming events") << 105 << false << "00 00 00 12 6B 00 00 00 01 00 00 00 01 8D F9 E2 B2 7B"
                                   << QByteArray("comingEvents(ComingEvents)")
                                   << QVariantList { QVariant::fromValue(ComingEvents { ComingEvent(0, time) }) };
    QTest::addRow("localized table names")
        << 108 << false
        << "00 00 00 2A 6D 00 02 64 65 00 00 00 01 00 09 2F 52 65 67 75 6C 61 72 2F 00 0F 54 69 73 63 68 20 7B 74 61 "
           "62 6C 65 49 64 7D 01"
        << QByteArray("localizedTableNames(QString,std::vector<LocalizedTableName>)")
        << QVariantList { QStringLiteral("de"),
               QVariant::fromValue(std::vector<LocalizedTableName> {
                   { true, QStringLiteral("/Regular/"), QStringLiteral("Tisch {tableId}") } }) };
    QTest::addRow("lobby summary pushed")
        << 0 << false << "00 00 00 19 6F 00 00 00 39 00 00 00 02 00 00 00 01 00 00 00 02 00 00 00 03"
        << QByteArray("lobbySummary(lobby_summary_t)")
        << QVariantList { QVariant::fromValue(lobby_summary_t { 57, 3, { 1, 2 } }) };
    QTest::addRow("lobby structure") << 112 << false
                                     << "00 00 00 1A 72 00 00 00 00 00 00 01 00 07 52 65 67 75 6C 61 72 01 00 00 00 00"
                                     << QByteArray("lobbyStructure(LobbyStructure)")
                                     << QVariantList { QVariant::fromValue(LobbyStructure {
                                            {}, { { QStringLiteral("Regular"), {}, true } }, false }) };
    // A player message turns its code into text through the same table as messageCodeText.
    QTest::addRow("player message") << 0 << false
                                    << "00 00 00 1A 16 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 04 00 00 00 00"
                                    << QByteArray("playerMessage(QString)") << QVariantList { "Password invalid" };
    // An unknown code gives the "<undefined>" text that messageCodeText returns outside its table.
    QTest::addRow("player message of an unknown code")
        << 0 << false << "00 00 00 1A 16 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0C 00 00 00 00"
        << QByteArray("playerMessage(QString)") << QVariantList { "<undefined>" };
    QTest::addRow("discarded from a tournament")
        << 0 << false << "00 00 00 0A 4C 00 00 01 2D 01"
        << QByteArray("playerDiscardedFromTournament(qint32,MttDiscardedReason::enum_t)")
        << QVariantList { 301, QVariant::fromValue(MttDiscardedReason::enum_t(1)) };
    QTest::addRow("screen name found") << 83 << false << "00 00 00 12 54 00 03 42 6F 62 00 00 00 11 00 00 00 03"
                                       << QByteArray("queryScreennameOk(qint32,QString,qint32,qint32)")
                                       << QVariantList { seqMarker, "Bob", 17, 1 };
    // This row and the next send identical ok bytes but expect different signals: an ok answer's
    // meaning comes from the class its number was registered under.
    QTest::addRow("password changed") << 81 << false << "00 00 00 05 5D" << QByteArray("changePasswordOk()")
                                      << QVariantList {};
    QTest::addRow("screen name set") << 82 << false << "00 00 00 05 5D" << QByteArray("setScreennameOk()")
                                     << QVariantList {};
    QTest::addRow("password refused") << 81 << false << "00 00 00 0A 5E 04 00 00 00 00"
                                      << QByteArray("changePasswordFailed(QString)")
                                      << QVariantList { "Password invalid" };
    // The bool differs between the two refusals: false when a name was chosen already, true when
    // the name is taken.
    QTest::addRow("screen name refused, one was chosen already")
        << 82 << false << "00 00 00 0A 5E 08 00 00 00 00" << QByteArray("setScreennameFailed(QString,bool)")
        << QVariantList { "You have already chosen a screen name", false };
    QTest::addRow("screen name refused, taken")
        << 82 << false << "00 00 00 0A 5E 07 00 00 00 00" << QByteArray("setScreennameFailed(QString,bool)")
        << QVariantList { "Screen name already taken", true };
    QTest::addRow("screen name not found")
        << 83 << false << "00 00 00 0A 5E 0B 00 00 00 00" << QByteArray("queryScreennameFailed(qint32,QString)")
        << QVariantList { seqMarker, "Screen name not found" };
    // Registration is answered through the local registry, unlike the other account requests.
    QTest::addRow("player registered") << 92 << true << "00 00 00 06 61 01" << QByteArray("registerUserOk(bool)")
                                       << QVariantList { true };
    // Any byte but 0 means active.
    QTest::addRow("player registered, active byte 0")
        << 92 << true << "00 00 00 06 61 00" << QByteArray("registerUserOk(bool)") << QVariantList { false };
    QTest::addRow("player registered, active byte 2")
        << 92 << true << "00 00 00 06 61 02" << QByteArray("registerUserOk(bool)") << QVariantList { true };
    QTest::addRow("player registered, active byte 255")
        << 92 << true << "00 00 00 06 61 FF" << QByteArray("registerUserOk(bool)") << QVariantList { true };
    QTest::addRow("registration refused")
        << 92 << true << "00 00 00 0A 5E 02 00 00 00 00" << QByteArray("registerUserFailed(QString)")
        << QVariantList { "User name already in use" };
    QTest::addRow("web page served locally")
        << 89 << true
        << "00 00 00 20 66 0A 00 18 68 74 74 70 3A 2F 2F 65 78 61 6D 70 6C 65 2E 6F 72 67 2F 74 65 72 6D 73"
        << QByteArray("webPage(WebPageRequest::enum_t,QString)")
        << QVariantList { QVariant::fromValue(Page::TERMS), QStringLiteral("http://example.org/terms") };
}

void TestServices::answers()
{
    QFETCH(int, requestClass);
    QFETCH(bool, local);
    QFETCH(QString, inner);
    QFETCH(QByteArray, signal);
    QFETCH(QVariantList, arguments);

    ConnectionManager cm(false);
    // The signal is looked up from its normalized signature, so rows can name any signal as text.
    // QVERIFY2 prints the signature when the signal is missing.
    const int index = cm.metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal.constData()));
    QVERIFY2(index >= 0, signal.constData());
    // The spy is built from the QMetaMethod, which works for any signal a row names.
    QSignalSpy spy(&cm, cm.metaObject()->method(index));
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    request_handler& registry = local ? cm.localServiceRequests() : cm.serviceRequests();
    const std::size_t before = registry.size();
    // Registering with next(requestClass) sets the class that the answer is read by. Pushed rows
    // use -1, which takes nothing from the registry.
    const qint32 seq = requestClass ? registry.next(requestClass) : -1;

    cm.onMessage(envelope(local, seq, inner));
    QCOMPARE(errorText(failures), std::string());
    // Answered requests are settled; a pushed message touches no registry.
    QCOMPARE(registry.size(), before);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().size(), arguments.size());
    for (int i = 0; i < arguments.size(); ++i) {
        // Only marker entries are replaced, so fixed arguments like -1 for a pushed list are
        // compared as written.
        const QVariant expected = arguments.at(i) == seqMarker ? QVariant(seq) : arguments.at(i);
        QCOMPARE(spy.first().at(i), expected);
    }
}

void TestServices::answersWithoutSignal_data()
{
    QTest::addColumn<int>("requestClass");
    QTest::addColumn<bool>("local");
    QTest::addColumn<QString>("inner");
    // An empty warning means the answer must be handled silently; any other text must appear with
    // %1 replaced by the sequence number.
    QTest::addColumn<QString>("warning"); // %1: the sequence number; empty: none

    // An ok for the client uuid needs no signal and raises no warning, while the same ok for a
    // user query below does.
    QTest::addRow("ok for the client uuid") << 80 << false << "00 00 00 05 5D" << QString();
    QTest::addRow("ok for a user query") << 83 << false << "00 00 00 05 5D"
                                         << "cm:unhandled ok_response! class: 83";
    QTest::addRow("error for the client uuid") << 80 << false << "00 00 00 0A 5E 01 00 00 00 00"
                                               << "cm:unhandled error_response! class: 80";
    QTest::addRow("ok for the quit report") << 116 << false << "00 00 00 05 5D"
                                            << "cm:unhandled ok_response! class: 116";
    // The service message type is one the client does not handle, so the warning names it and
    // nothing fails.
    QTest::addRow("unknown service message") << 86 << false << "00 00 00 0B 64 00 01 61 00 01 62"
                                             << "cm:   Service packet 100 was not handled";
    // Local answers with no handler give their own warning, which names both the number and the
    // class.
    QTest::addRow("local ok") << 92 << true << "00 00 00 05 5D"
                              << "cm:got ok response (seq %1) for unhandled class_id 92";
    QTest::addRow("local error for a web page") << 89 << true << "00 00 00 0A 5E 01 00 00 00 00"
                                                << "cm:got error response (seq %1) for unhandled class_id 89";
}

void TestServices::answersWithoutSignal()
{
    QFETCH(int, requestClass);
    QFETCH(bool, local);
    QFETCH(QString, inner);
    QFETCH(QString, warning);

    ConnectionManager cm(false);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    QSignalSpy users(&cm, &ConnectionManager::queryScreennameFailed);
    QSignalSpy registrations(&cm, &ConnectionManager::registerUserFailed);
    request_handler& registry = local ? cm.localServiceRequests() : cm.serviceRequests();
    const qint32 seq = registry.next(requestClass);
    // ignoreMessage must be registered before the message is produced; an expected warning that
    // never comes fails the test.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning.arg(seq)));
    cm.onMessage(envelope(local, seq, inner));
    QCOMPARE(errorText(failures), std::string());
    // The number is settled even though no signal followed, so an unhandled answer does not leave
    // a pending request.
    QVERIFY(!registry.contains(seq));
    // An error answer for an unhandled class must not reach the failure signals of the classes
    // that do handle one.
    QCOMPARE(users.count() + registrations.count(), 0);
}

void TestServices::badAnswersEndTheSession_data()
{
    // Here -1 stands for an answer with no request behind it, which is an error and not a push for
    // these messages.
    QTest::addColumn<int>("requestClass"); // 0: sequence number -1
    QTest::addColumn<bool>("local");
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("error");

    QTest::addRow("high scores nobody asked for")
        << 0 << false << "00 00 00 1B 60 00 00 00 01 00 00 00 09 00 04 41 6E 6E 61 00 00 00 00 00 00 04 D2"
        << "non-existant request with seq -1 (\"service_requests\")";
    QTest::addRow("ok nobody asked for") << 0 << false << "00 00 00 05 5D"
                                         << "non-existant request with seq -1 (\"service_requests\")";
    // The coming event row matches the good answers_data row except for the event type field.
    QTest::addRow("unknown coming event") << 105 << false << "00 00 00 12 6B 00 00 00 01 01 00 00 01 8D F9 E2 B2 7B"
                                          << "Unexpected coming event type";
    QTest::addRow("unknown page kind") << 88 << false << "00 00 00 0A 65 0F 00 00 00 00"
                                       << "Unexpected web page type type";
    // This row and the next send an answer that exists but does not fit the class of its request,
    // so the class check rejects it.
    QTest::addRow("registered for a web page request")
        << 89 << true << "00 00 00 06 61 01"
        << "server sent new_player_registered for request with class id 89";
    QTest::addRow("web page for a registration")
        << 92 << true
        << "00 00 00 20 66 0A 00 18 68 74 74 70 3A 2F 2F 65 78 61 6D 70 6C 65 2E 6F 72 67 2F 74 65 72 6D 73"
        << "server sent web_page for request with class id 92";
}

void TestServices::badAnswersEndTheSession()
{
    QFETCH(int, requestClass);
    QFETCH(bool, local);
    QFETCH(QString, inner);
    QFETCH(QString, error);

    ConnectionManager cm(false);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    QSignalSpy highscores(&cm, &ConnectionManager::highscoreList);
    QSignalSpy events(&cm, &ConnectionManager::comingEvents);
    QSignalSpy pages(&cm, &ConnectionManager::subPagesAvailable);
    QSignalSpy registered(&cm, &ConnectionManager::registerUserOk);
    QSignalSpy webPages(&cm, &ConnectionManager::webPage);
    request_handler& registry = local ? cm.localServiceRequests() : cm.serviceRequests();
    // The number is registered under the row's class, so each failure comes from the content or
    // the class and not from an unknown number.
    const qint32 seq = requestClass ? registry.next(requestClass) : -1;
    cm.onMessage(envelope(local, seq, inner));
    // The exact exception text is compared, so rewording an error message means updating these
    // rows.
    QCOMPARE(QString::fromStdString(errorText(failures)), error);
    // No signal may be emitted on the way to the error, so nothing is half-delivered.
    QCOMPARE(highscores.count() + events.count() + pages.count() + registered.count() + webPages.count(), 0);
}

void TestServices::lobbyPathsAreSubscribedInOrder_data()
{
    QTest::addColumn<bool>("pushed");
    QTest::addRow("answer to the tournaments-lobby subscription") << false;
    QTest::addRow("pushed with sequence number -1") << true;
}

void TestServices::lobbyPathsAreSubscribedInOrder()
{
    QFETCH(bool, pushed);
    ConnectionManager cm(false);
    mjtest::WireTap tap;
    QVERIFY(tap.attach(cm));
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    // -1 is used for the pushed row; the answer then arrives with no request.
    qint32 seq = -1;
    if (!pushed) {
        // Numbers are handed out in order, so the subscription takes the one after this.
        seq = cm.serviceRequests().next(0) + 1;
        cm.serviceRequests().take(seq - 1);
        cm.tournaments_lobby_subscribe();
        QVERIFY(cm.serviceRequests().contains(seq));
        // Drops the subscription's bytes once they are all in.
        cm.query_table_seated(0x7FFFFFFF);
        QVERIFY(tap.waitForTail(mjtest::hex("00 00 00 09 26 7F FF FF FF")));
        tap.clear();
    }
    cm.onMessage(envelope(false, seq,
        QStringLiteral("00 00 00 25 67 00 00 00 03 00 07 52 65 67 75 6C 61 72 00 08 50 72 61 63 74 69 63 65 00 07 "
                       "6D 74 74 2F 33 30 31")));
    // The answered row removes its number; in the pushed row -1 was never registered.
    QVERIFY(!cm.serviceRequests().contains(seq));
    QCOMPARE(failures.count(), 0);
    // Three subscriptions of kind 1 for game 102, as received.
    const auto expected = mjtest::hex("00 00 00 13 91 01 00 00 00 66 00 07 52 65 67 75 6C 61 72"
                                      "00 00 00 14 91 01 00 00 00 66 00 08 50 72 61 63 74 69 63 65"
                                      "00 00 00 13 91 01 00 00 00 66 00 07 6D 74 74 2F 33 30 31");
    // Only the three subscription frames, in the order of the paths in the answer, may follow the
    // clear().
    QVERIFY(tap.waitForTail(expected));
    MJ_COMPARE_BYTES(tap.bytes(), expected);
}

void TestServices::messageCodeTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::addRow("0") << 0 << "Plain string";
    QTest::addRow("3") << 3 << "User name invalid";
    QTest::addRow("10") << 10 << "Too long or too short screen name";
    QTest::addRow("11") << 11 << "Screen name not found";
    // The last known code and beyond it: 12 and -1 check both ends of the table.
    QTest::addRow("12") << 12 << "<undefined>";
    QTest::addRow("-1") << -1 << "<undefined>";
}

void TestServices::messageCodeTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(ConnectionManager::messageCodeText(code), text);
}

// Host and port are parsed on their own, with a fallback for each: the game host for an empty host
// part and 5222 for a bad or missing port.
void TestServices::chatServerAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");

    QTest::addRow("host and port") << "chat.example.org:5223"
                                   << "chat.example.org" << 5223;
    QTest::addRow("no colon") << "chat.example.org"
                              << "chat.example.org" << 5222;
    // An empty host before the colon takes the fallback host while the port still comes from the
    // text.
    QTest::addRow("port only") << ":5223"
                               << "game.example.org" << 5223;
    QTest::addRow("not a number") << "chat.example.org:x"
                                  << "chat.example.org" << 5222;
    // 70000 does not fit in 16 bits, so it falls back to 5222 instead of wrapping.
    QTest::addRow("beyond 16 bits") << "chat.example.org:70000"
                                    << "chat.example.org" << 5222;
    // Only the part after the first colon is read as the port; anything after a second colon is
    // ignored.
    QTest::addRow("a further part") << "chat.example.org:5223:extra"
                                    << "chat.example.org" << 5223;
    QTest::addRow("empty port") << "chat.example.org:"
                                << "chat.example.org" << 5222;
    QTest::addRow("empty") << ""
                           << "game.example.org" << 5222;
}

void TestServices::chatServerAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, host);
    QFETCH(int, port);

    QCOMPARE(ClientConfig::hostFromAddress(address, QStringLiteral("game.example.org")), host);
    // Only these two rows expect a warning. It is registered just before portFromAddress, so the
    // warning must come from the port parse.
    if (QByteArray(QTest::currentDataTag()) == "not a number"
        || QByteArray(QTest::currentDataTag()) == "beyond 16 bits")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^cm:invalid port in "));
    // Converted to int to match the int column.
    QCOMPARE(int(ClientConfig::portFromAddress(address, 5222)), port);
}

void TestServices::clientConfigOfEmptyTexts()
{
    ConnectionManager cm(false);
    QSignalSpy configs(&cm, &ConnectionManager::clientConfig);
    const qint32 seq = cm.serviceRequests().next(87);
    // Every text field in this config answer is empty.
    cm.onMessage(envelope(false, seq, QStringLiteral("00 00 00 0D 63 00 00 00 00 00 00 00 00")));
    QCOMPARE(configs.count(), 1);
    const auto config = configs.first().at(0).value<ClientConfig>();
    // An empty server text gives a null string, not just an empty one, so callers can test
    // isNull().
    QVERIFY(config.xmppServer.isNull());
    QCOMPARE(config.hasConferenceService(), false);
    QCOMPARE(config.hasLobbyRoom(), false);
    QCOMPARE(config.hasSearchService(), false);
}

void TestServices::requestsThatCannotBeWrittenSendNothing()
{
    ConnectionManager cm(false);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    // The sizes are kept so the test can show that no refused request left a number behind.
    const std::size_t services = cm.serviceRequests().size();
    const std::size_t localServices = cm.localServiceRequests().size();
    // A page kind outside the table must not throw into the signal that called the slot.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cm:web page not requested")));
    // Kind 15 is above the page kinds and -1 below them for the sub pages query; both are refused
    // with a warning and nothing is thrown.
    cm.query_web_page(WebPageRequest::enum_t(15), QStringLiteral("en"), QString());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cm:sub pages not requested")));
    cm.query_sub_pages_available(WebPageRequest::enum_t(-1), QStringLiteral("en"));
    // A text too long for its length field.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cm:not sent: query_screenname_request")));
    // The refusal returns -1 instead of a number.
    QCOMPARE(cm.query_user_by_screenname(QString(70000, QLatin1Char('x'))), -1);
    // An overlong page hint, for a page of the player database and for one served locally:
    // refused before a number is taken, so no answer is waited for.
    const QString longHint(70000, QLatin1Char('h'));
    // The hint is the same for both, so the refusal holds on the player-database path and on the
    // local path alike.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cm:not sent: web_page_request")));
    QCOMPARE(cm.query_web_page(WebPageRequest::HELP, QStringLiteral("en"), longHint), -1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cm:not sent: web_page_request")));
    QCOMPARE(cm.query_web_page(WebPageRequest::TERMS, QStringLiteral("en"), longHint), -1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cm:web page not requested")));
    QCOMPARE(cm.query_web_page(WebPageRequest::enum_t(15), QStringLiteral("en"), QString()), -1);
    QCOMPARE(cm.serviceRequests().size(), services);
    QCOMPARE(cm.localServiceRequests().size(), localServices);
    // Zero bytes sent shows that no refused request wrote part of a frame.
    QCOMPARE(cm.connection().bytesSent(), quint64(0));
    // Every refusal went out as a warning; none reached exceptionCaught.
    QCOMPARE(failures.count(), 0);
}

MJ_TEST_MAIN_CORE(TestServices)
#include "tst_services.moc"
