// The player database against a scripted game server: user lookups and their cache, the
// registration relay and the own screen name, which changes only when the server agrees.

#include "account/PlayerDb.h"
#include "fakeserver/ScriptedServer.h"
#include "server/ConnectionManager.h"
#include "server/SessionPackets.h"
#include "server/WireRecords.h"
#include "support/ScriptedLogin.h"
#include "support/TestEnv.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <stdexcept>
#include <string>

namespace {

// The player id the scripted login gives the client; the screen-name tests pass it to setPlayer so
// the database treats it as its own player.
constexpr qint32 ownId = 77;

// Writes down every answer it gets; throws from found when told to.
class RecordingCallback : public QueryUserCallback {
public:
    // The log is borrowed and must outlive the callback; the parent keeps it alive until the
    // database deletes it, which the tests watch through QPointer.
    RecordingCallback(QStringList* log, QObject* parent, bool throws = false)
        : QueryUserCallback(parent)
        , m_log(log)
        , m_throws(throws)
    {
    }

    // userFlag prints as 0 or 1, as the expected strings such as "found 123 Carol 0" show.
    void found(const UserInfo& user) override
    {
        *m_log << QStringLiteral("found %1 %2 %3").arg(user.pid).arg(user.screenname).arg(user.userFlag);
        // The throw comes after the entry is logged, so the test can tell that the callback was
        // reached before it failed.
        if (m_throws)
            throw std::runtime_error("boom");
    }
    void failed(const QString& reason) override { *m_log << QStringLiteral("failed ") + reason; }

private:
    QStringList* m_log;
    bool m_throws;
};

// A game server with a small user directory. It logs the client in, answers user lookups
// (by name, or by "player-<id>"), screen-name changes and registrations; refusals carry
// the message code given per name.
struct PlayerServer {
    // pid and the raw flag bits returned unchanged in a query_screenname_response; the database is
    // left to turn the bits into userFlag.
    struct User {
        qint32 pid;
        qint32 flags;
    };
    // Keyed by screen name; lookUp walks it in key order and stops at the first match.
    std::map<std::string, User> users;
    // These three maps send back an error_response with the given message code for the listed name
    // instead of the normal answer.
    std::map<std::string, std::uint8_t> refusedLookups;
    std::map<std::string, std::uint8_t> refusedScreennames;
    std::map<std::string, std::uint8_t> refusedRegistrations;
    // The value copied into new_player_registered when a registration is accepted.
    bool registeredActive = true;

    // Declared after the maps its responder reads, so it is destroyed before them while the
    // responder captures this.
    fakeserver::ScriptedServer server;
    ConnectionManager cm { false };

    PlayerServer()
    {
        mjtest::scriptLogin(server, ownId);
        // Each request the login script does not cover goes through answer, and whatever it
        // returns is sent back.
        server.setResponder([this](const message_t& m) { return answer(m); });
    }

    // Listens, connects and logs in; an empty text when all went well.
    QString start() { return mjtest::startAndLogIn(cm, server); }

    std::vector<message_t> answer(const message_t& m)
    {
        // Needed before front(): an empty message carries no class id to dispatch on.
        if (m.empty())
            return {};
        if (m.front() == styx::service_envelope::class_id) {
            const auto envelope = styx::decode<styx::service_envelope>(m);
            const message_t inner = open_inner_message(envelope.inner);
            // Replies reuse the request's sequence number and service id, which is how the client
            // pairs an answer with its request.
            const auto reply = [&envelope](const message_t& answer) {
                return std::vector<message_t> { styx::encode(
                    styx::service_envelope { -1, envelope.sequenceNumber, envelope.serviceId, 1, answer }) };
            };
            if (!inner.empty() && inner.front() == styx::query_screenname_request::class_id)
                return reply(lookUp(styx::decode<styx::query_screenname_request>(inner).screenName));
            if (!inner.empty() && inner.front() == styx::set_screenname_request::class_id) {
                const auto refused
                    = refusedScreennames.find(styx::decode<styx::set_screenname_request>(inner).screenName);
                if (refused != refusedScreennames.end())
                    return reply(styx::encode(styx::error_response { refused->second, {} }));
                // Any name not listed in refusedScreennames is accepted.
                return reply(styx::encode(styx::ok_response {}));
            }
        }
        if (m.front() == styx::local_service_envelope::class_id) {
            const auto envelope = styx::decode<styx::local_service_envelope>(m);
            const message_t inner = open_inner_message(envelope.inner);
            if (!inner.empty() && inner.front() == styx::register_user_request::class_id) {
                const auto request = styx::decode<styx::register_user_request>(inner);
                const auto refused = refusedRegistrations.find(request.userName);
                const message_t answer = refused != refusedRegistrations.end()
                    ? styx::encode(styx::error_response { refused->second, {} })
                    : styx::encode(styx::new_player_registered { registeredActive });
                // Registrations come in a local_service_envelope and are answered in one with the
                // same sequence number.
                return { styx::encode(styx::local_service_envelope { envelope.sequenceNumber, answer }) };
            }
        }
        // Unknown messages get no reply at all, so a client waiting on one would simply wait.
        return {};
    }

    // Refusals are checked before the directory. A name matches either as itself or as
    // "player-<pid>": "player-123" finds Carol with pid 123, and the answer carries "Carol".
    // Anything unmatched gets code 11.
    message_t lookUp(const std::string& name) const
    {
        const auto refused = refusedLookups.find(name);
        if (refused != refusedLookups.end())
            return styx::encode(styx::error_response { refused->second, {} });
        for (const auto& [userName, user] : users) {
            if (userName == name || "player-" + std::to_string(user.pid) == name)
                return styx::encode(styx::query_screenname_response { userName, user.pid, user.flags });
        }
        return styx::encode(styx::error_response { 11, {} });
    }

    // Lists the names of the lookup requests the server received, in order, so tests can tell
    // round trips apart from cache hits.
    QStringList lookupsSent() const
    {
        QStringList names;
        for (const auto& r : server.sent<styx::query_screenname_request>())
            names << QString::fromStdString(r.screenName);
        return names;
    }
};

}

class TestPlayerDb : public QObject {
    Q_OBJECT

private slots:
    void lookupByName_data();
    void lookupByName();
    void lookupByIdAnswersTheReturnedNameFromCache();
    void destroyedCallbackFillsCacheOnly_data();
    void destroyedCallbackFillsCacheOnly();
    void unknownRequestIdDropped();
    void refusalReasonPassedUnchanged_data();
    void refusalReasonPassedUnchanged();
    void unsentLookupFailsAtOnce();
    void throwingCallbackStaysInside();
    void registrationRelayed_data();
    void registrationRelayed();
    void screennameAnnouncedOnlyWhenAccepted();
    void screennameRefusalKeepsOldName_data();
    void screennameRefusalKeepsOldName();
};

void TestPlayerDb::lookupByName_data()
{
    QTest::addColumn<qint32>("flags");
    QTest::addColumn<bool>("userFlag");
    // Only the lowest bit decides userFlag: 1 and 7 set it, while 6 (bits 2 and 4) does not.
    QTest::addRow("manager") << 1 << true;
    QTest::addRow("other bits dropped") << 6 << false;
    QTest::addRow("manager among other bits") << 7 << true;
}

void TestPlayerDb::lookupByName()
{
    QFETCH(qint32, flags);
    QFETCH(bool, userFlag);
    PlayerServer peer;
    peer.users["Bob"] = { 17, flags };
    QCOMPARE(peer.start(), QString());
    PlayerDb db(&peer.cm, nullptr);
    QObject owner;
    QStringList log;
    const QString expected = QStringLiteral("found 17 Bob %1").arg(userFlag);

    QPointer<RecordingCallback> first = new RecordingCallback(&log, &owner);
    db.queryUserByScreenname(QStringLiteral("Bob"), first);
    // The query fills in the callback's screenname at once, but the answer arrives only later from
    // the server.
    QCOMPARE(first->screenname, QStringLiteral("Bob"));
    QVERIFY(log.isEmpty());
    QTRY_COMPARE(log, QStringList { expected });
    // The database deletes the callback after answering, while its parent still exists.
    QTRY_VERIFY(first.isNull());

    // From the cache: answered before the call returns, nothing sent.
    QPointer<RecordingCallback> second = new RecordingCallback(&log, &owner);
    db.queryUserByScreenname(QStringLiteral("Bob"), second);
    // A cached answer is delivered inside the call itself, so no QTRY is needed.
    QCOMPARE(log, QStringList({ expected, expected }));
    QTRY_VERIFY(second.isNull());
    QCOMPARE(peer.lookupsSent(), QStringList { QStringLiteral("Bob") });

    // The cache is exact: another spelling asks the server.
    db.queryUserByScreenname(QStringLiteral("bob"), new RecordingCallback(&log, &owner));
    QTRY_COMPARE(log.size(), 3);
    // "bob" misses both the cache and the directory, so the server answers code 11 and its text is
    // passed on.
    QCOMPARE(log.last(), ConnectionManager::messageCodeText(11).prepend(QStringLiteral("failed ")));
    QCOMPARE(peer.lookupsSent(), QStringList({ QStringLiteral("Bob"), QStringLiteral("bob") }));
}

void TestPlayerDb::lookupByIdAnswersTheReturnedNameFromCache()
{
    PlayerServer peer;
    peer.users["Carol"] = { 123, 0 };
    QCOMPARE(peer.start(), QString());
    PlayerDb db(&peer.cm, nullptr);
    QObject owner;
    QStringList log;

    auto* byId = new RecordingCallback(&log, &owner);
    db.queryUserById(123, byId);
    // A lookup by id is sent as the name "player-123".
    QCOMPARE(byId->screenname, QStringLiteral("player-123"));
    QTRY_COMPARE(log, QStringList { QStringLiteral("found 123 Carol 0") });

    db.queryUserByScreenname(QStringLiteral("Carol"), new RecordingCallback(&log, &owner));
    db.queryUserById(123, new RecordingCallback(&log, &owner));
    db.queryUserByJid(QStringLiteral("123@chat.test/desk"), new RecordingCallback(&log, &owner));
    // The name, id and JID queries are all answered from the one reply; the JID's resource part
    // does not stop the match.
    QCOMPARE(log, QStringList(4, QStringLiteral("found 123 Carol 0")));
    QCOMPARE(peer.lookupsSent(), QStringList { QStringLiteral("player-123") });
    // The connection's name cache learned it from the same answer.
    QCOMPARE(db.screenname(123), QStringLiteral("Carol"));
}

void TestPlayerDb::destroyedCallbackFillsCacheOnly_data()
{
    QTest::addColumn<bool>("byId");
    QTest::addRow("by name") << false;
    QTest::addRow("by id") << true;
}

void TestPlayerDb::destroyedCallbackFillsCacheOnly()
{
    QFETCH(bool, byId);
    PlayerServer peer;
    peer.users["Bob"] = { 17, 0 };
    QCOMPARE(peer.start(), QString());
    PlayerDb db(&peer.cm, nullptr);
    // Waiting on the connection's own signal confirms the reply was processed, even with no
    // callback left to report it.
    QSignalSpy answers(&peer.cm, &ConnectionManager::queryScreennameOk);
    QStringList log;
    const auto ask = [&](QueryUserCallback* callback) {
        if (byId)
            db.queryUserById(17, callback);
        else
            db.queryUserByScreenname(QStringLiteral("Bob"), callback);
    };

    {
        // The owner leaves scope before the reply arrives and takes the callback with it.
        QObject owner;
        ask(new RecordingCallback(&log, &owner));
    }
    QVERIFY(answers.wait(5000));
    // The deleted callback is not called, yet the next query is answered without a new request.
    QVERIFY(log.isEmpty());

    QObject owner;
    ask(new RecordingCallback(&log, &owner));
    QCOMPARE(log, QStringList { QStringLiteral("found 17 Bob 0") });
    QCOMPARE(peer.lookupsSent().size(), 1);
}

void TestPlayerDb::unknownRequestIdDropped()
{
    PlayerServer peer;
    peer.users["Bob"] = { 17, 0 };
    QCOMPARE(peer.start(), QString());
    PlayerDb db(&peer.cm, nullptr);
    QObject owner;
    QStringList log;
    db.queryUserByScreenname(QStringLiteral("Bob"), new RecordingCallback(&log, &owner));

    // Answers to requests nobody made: the waiting lookup is left alone.
    db.onQueryScreennameOk(-5, QStringLiteral("Dave"), 44, 1);
    db.onQueryScreennameFailed(99999, QStringLiteral("Forbidden"));
    QVERIFY(log.isEmpty());
    QTRY_COMPARE(log, QStringList { QStringLiteral("found 17 Bob 0") });

    // A stray success still fills the cache.
    db.queryUserByScreenname(QStringLiteral("Dave"), new RecordingCallback(&log, &owner));
    // The stray reply's pid 44 and flags 1 were cached under Dave and come back without a request.
    QCOMPARE(log.last(), QStringLiteral("found 44 Dave 1"));
    QCOMPARE(peer.lookupsSent(), QStringList { QStringLiteral("Bob") });
}

void TestPlayerDb::refusalReasonPassedUnchanged_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addRow("not found") << "Nobody" << 11;
    QTest::addRow("forbidden") << "Hidden" << 1;
    // 200 is passed through messageCodeText unchanged, just as the listed codes are.
    QTest::addRow("code outside the table") << "Odd" << 200;
}

void TestPlayerDb::refusalReasonPassedUnchanged()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    PlayerServer peer;
    peer.refusedLookups[name.toStdString()] = std::uint8_t(code);
    QCOMPARE(peer.start(), QString());
    PlayerDb db(&peer.cm, nullptr);
    QObject owner;
    QStringList log;

    db.queryUserByScreenname(name, new RecordingCallback(&log, &owner));
    QTRY_COMPARE(log, QStringList { QStringLiteral("failed ") + ConnectionManager::messageCodeText(code) });
    // A refusal is not cached: asking again asks the server again.
    db.queryUserByScreenname(name, new RecordingCallback(&log, &owner));
    QTRY_COMPARE(log.size(), 2);
    QCOMPARE(peer.lookupsSent(), QStringList({ name, name }));
}

void TestPlayerDb::unsentLookupFailsAtOnce()
{
    // This manager is never started, so no server exists and the only failure is the write itself.
    ConnectionManager cm(false);
    PlayerDb db(&cm, nullptr);
    QObject owner;
    QStringList log;
    QPointer<RecordingCallback> callback = new RecordingCallback(&log, &owner);
    // Too long for its length field: the connection refuses to write it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cm:not sent: query_screenname_request")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^user query not sent")));
    db.queryUserByScreenname(QString(70000, QLatin1Char('x')), callback);
    // The failure is reported inside the call with a fixed text, not the text of a message code.
    QCOMPARE(log, QStringList { QStringLiteral("failed The request could not be sent.") });
    QTRY_VERIFY(callback.isNull());
}

void TestPlayerDb::throwingCallbackStaysInside()
{
    PlayerServer peer;
    peer.users["Bob"] = { 17, 0 };
    QCOMPARE(peer.start(), QString());
    PlayerDb db(&peer.cm, nullptr);
    QSignalSpy failures(&peer.cm, &ConnectionManager::exceptionCaught);
    QObject owner;
    QStringList log;

    QPointer<RecordingCallback> throwing = new RecordingCallback(&log, &owner, true);
    // The exception's message is logged as a warning; the connection's exceptionCaught signal
    // stays silent.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("user query callback failed: boom")));
    db.queryUserByScreenname(QStringLiteral("Bob"), throwing);
    QTRY_COMPARE(log.size(), 1);
    QTRY_VERIFY(throwing.isNull());
    QCOMPARE(failures.count(), 0);

    // The connection carries on.
    db.queryUserByScreenname(QStringLiteral("Carl"), new RecordingCallback(&log, &owner));
    QTRY_COMPARE(log.size(), 2);
    QVERIFY(peer.cm.isLoggedIn());
}

void TestPlayerDb::registrationRelayed_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("failure"); // empty: accepted
    QTest::addRow("active at once") << "Zoë" << true << QString();
    QTest::addRow("waits for activation") << "Zoë" << false << QString();
    // "Taken" is mapped to code 2 below, so only this row is refused.
    QTest::addRow("name in use") << "Taken" << false << ConnectionManager::messageCodeText(2);
}

void TestPlayerDb::registrationRelayed()
{
    QFETCH(QString, userName);
    QFETCH(bool, active);
    QFETCH(QString, failure);
    PlayerServer peer;
    peer.registeredActive = active;
    peer.refusedRegistrations["Taken"] = 2;
    QCOMPARE(peer.start(), QString());
    PlayerDb db(&peer.cm, nullptr);
    QSignalSpy ok(&db, &PlayerDb::registerUserOk);
    QSignalSpy failed(&db, &PlayerDb::registerUserFailed);

    db.registerUser(userName, QStringLiteral("pässwort"), QStringLiteral("z@example.org"));
    // Exactly one of the two signals fires: registerUserOk carries the server's active flag, and
    // registerUserFailed carries the code's text.
    QTRY_COMPARE(ok.count() + failed.count(), 1);
    if (failure.isEmpty()) {
        QCOMPARE(ok.first().at(0).toBool(), active);
    } else {
        QCOMPARE(failed.first().at(0).toString(), failure);
    }
    const auto sent = peer.server.sent<styx::register_user_request>();
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(sent[0].userName), userName);
    // The password is sent as UTF-8; ä becomes the two bytes C3 A4.
    QCOMPARE(sent[0].password, std::string("p\xC3\xA4sswort"));
    QCOMPARE(sent[0].email, std::string("z@example.org"));
    // No affiliate code is passed, so the request carries an empty one.
    QCOMPARE(sent[0].affiliateCode, std::string());
}

void TestPlayerDb::screennameAnnouncedOnlyWhenAccepted()
{
    PlayerServer peer;
    QCOMPARE(peer.start(), QString());
    PlayerDb db(&peer.cm, nullptr);
    db.setPlayer(ownId, QStringLiteral("player-77"));
    QStringList events;
    connect(&db, &PlayerDb::playerNameUpdate, &db,
        [&](qint32 pid, const QString& name) { events << QStringLiteral("name %1 %2").arg(pid).arg(name); });
    connect(&db, &PlayerDb::setScreennameOk, &db, [&] { events << QStringLiteral("ok"); });

    db.setScreenname(QStringLiteral("Zoë"));
    // Nothing is announced and the old name stays until the server accepts the change.
    QVERIFY(events.isEmpty());
    QCOMPARE(db.ownScreenname(), QStringLiteral("player-77"));

    // The name update comes before setScreennameOk, and the connection's name cache gets the new
    // name as well.
    QTRY_COMPARE(events, QStringList({ QStringLiteral("name 77 Zoë"), QStringLiteral("ok") }));
    QCOMPARE(db.ownScreenname(), QStringLiteral("Zoë"));
    QCOMPARE(db.screenname(ownId), QStringLiteral("Zoë"));
    const auto sent = peer.server.sent<styx::set_screenname_request>();
    QCOMPARE(sent.size(), std::size_t(1));
    // ë is sent as UTF-8, the bytes C3 AB.
    QCOMPARE(sent[0].screenName, std::string("Zo\xC3\xAB"));
    // Other names still come through.
    peer.cm.setPlayerName(5, QStringLiteral("Eve"));
    QCOMPARE(events.last(), QStringLiteral("name 5 Eve"));
}

void TestPlayerDb::screennameRefusalKeepsOldName_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("needsScreenname");
    QTest::addRow("taken") << 7 << true;
    QTest::addRow("already chosen") << 8 << false;
}

void TestPlayerDb::screennameRefusalKeepsOldName()
{
    QFETCH(int, code);
    QFETCH(bool, needsScreenname);
    PlayerServer peer;
    peer.refusedScreennames["Taken"] = std::uint8_t(code);
    QCOMPARE(peer.start(), QString());
    PlayerDb db(&peer.cm, nullptr);
    db.setPlayer(ownId, QStringLiteral("player-77"));
    QSignalSpy names(&db, &PlayerDb::playerNameUpdate);
    QSignalSpy ok(&db, &PlayerDb::setScreennameOk);
    QSignalSpy failed(&db, &PlayerDb::setScreennameFailed);

    db.setScreenname(QStringLiteral("Taken"));
    QVERIFY(failed.wait(5000));
    QCOMPARE(failed.first().at(0).toString(), ConnectionManager::messageCodeText(code));
    // The second argument of setScreennameFailed follows the code: 7 gives true and 8 gives false
    // in these rows.
    QCOMPARE(failed.first().at(1).toBool(), needsScreenname);
    QCOMPARE(names.count(), 0);
    QCOMPARE(ok.count(), 0);
    QCOMPARE(db.ownScreenname(), QStringLiteral("player-77"));

    // The refused name is forgotten: the next accepted one is the one announced.
    db.setScreenname(QStringLiteral("Fine"));
    QVERIFY(ok.wait(5000));
    QCOMPARE(names.count(), 1);
    // Exactly one announcement, for the accepted name, so the refused "Taken" was never stored.
    QCOMPARE(names.first().at(1).toString(), QStringLiteral("Fine"));
    QCOMPARE(db.ownScreenname(), QStringLiteral("Fine"));
}

MJ_TEST_MAIN(TestPlayerDb)
#include "tst_playerdb.moc"
