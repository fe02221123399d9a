// Tournament packets byte for byte: lobby snapshots, updates and removals, registration
// and seating answers, and the messages of a running tournament.

#include "domain/TournamentInfo.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "support/Frames.h"
#include "support/ReceivedMessages.h"
#include "support/ScriptedLogin.h"
#include "support/TestEnv.h"
#include "support/WireTestUtil.h"

#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <string>

using mjtest::errorText;
using mjtest::received;
using mjtest::wire;

namespace {

// A tournament envelope for tournament 301 around an inner frame (its own length first).
message_t mttEnvelope(const char* innerFrameHex)
{
    // The fixed head holds class byte 0x68 and tournament id 0x12D = 301. The inner frame is
    // passed on as written, so its first four bytes must give its whole length, length field
    // included. For example, "00 00 00 06 4B 00" is six bytes.
    return mjtest::enveloped(mjtest::hex("68 00 00 01 2D FF FF FF FF"), mjtest::hex(innerFrameHex));
}

// 2024-03-01 12:00:00 UTC and the three following half hours.
constexpr qint64 noon = 1709294400;

// Builds the value with Qt::UTC so that it carries the UTC spec as well as the instant. The
// QDateTime operator== compares only instants, which is why some tests check timeSpec()
// separately.
QDateTime utc(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// Every parameter has the same layout: a two-byte key length and the key, a kind byte (00 for
// text, 01 for a number), a four-byte value length, then the value. Here the value length is 0x10
// = 16: a two-byte string length of 0x0E = 14, plus the 14 characters.
const char* const name = "00 04 4E 41 4D 45  00  00 00 00 10 00 0E 53 75 6E 64 61 79 20 43 6C 61 73 73 69 63";
// The NAME key sent with the numeric kind byte 01 and a four-byte value, so the key's value
// arrives as the wrong kind.
const char* const nameAsNumber = "00 04 4E 41 4D 45  01  00 00 00 04 00 00 00 05";
// Status 0 decodes to Open, as the "every key" row shows. Status 3 decodes to Playing in the
// updates test. Status 9 lies outside the status table and ends the session.
const char* const status0 = "00 06 53 54 41 54 55 53  01  00 00 00 04 00 00 00 00";
const char* const status3 = "00 06 53 54 41 54 55 53  01  00 00 00 04 00 00 00 03";
const char* const status9 = "00 06 53 54 41 54 55 53  01  00 00 00 04 00 00 00 09";
const char* const capacity64 = "00 08 43 41 50 41 43 49 54 59  01  00 00 00 04 00 00 00 40";
const char* const registered5 = "00 0A 52 45 47 49 53 54 45 52 45 44  01  00 00 00 04 00 00 00 05";
const char* const registered12 = "00 0A 52 45 47 49 53 54 45 52 45 44  01  00 00 00 04 00 00 00 0C";
const char* const activePlayers10 = "00 0E 41 43 54 49 56 45 5F 50 4C 41 59 45 52 53  01  00 00 00 04 00 00 00 0A";
const char* const minPlayers8 = "00 0B 4D 49 4E 5F 50 4C 41 59 45 52 53  01  00 00 00 04 00 00 00 08";
const char* const maxPlayers64 = "00 0B 4D 41 58 5F 50 4C 41 59 45 52 53  01  00 00 00 04 00 00 00 40";
// 0x65E1C340 = 1709294400 = noon. end is 0x65E1DF60, which is 7200 more, and closeRegister is
// 0x65E1C214, which is 300 less.
const char* const start = "00 05 53 54 41 52 54  01  00 00 00 04 65 E1 C3 40";
// A zero start must still decode to a valid time, the epoch, and not to an unset one.
const char* const startAtEpoch = "00 05 53 54 41 52 54  01  00 00 00 04 00 00 00 00";
const char* const end = "00 03 45 4E 44  01  00 00 00 04 65 E1 DF 60";
const char* const closeRegister = "00 0E 43 4C 4F 53 45 5F 52 45 47 49 53 54 45 52  01  00 00 00 04 65 E1 C2 14";
const char* const rounds4 = "00 10 4E 55 4D 42 45 52 5F 4F 46 5F 52 4F 55 4E 44 53  01  00 00 00 04 00 00 00 04";
const char* const currentRound1 = "00 0D 43 55 52 52 45 4E 54 5F 52 4F 55 4E 44  01  00 00 00 04 00 00 00 01";
// A text parameter with value length 0x2D = 45 and string length 0x2B = 43. That is four ten-digit
// second counts and three commas, which give noon, noon+1800, noon+3600 and noon+5400.
const char* const roundsStartParam = "00 0C 52 4F 55 4E 44 53 5F 53 54 41 52 54  00  00 00 00 2D 00 2B "
                                     "31 37 30 39 32 39 34 34 30 30 2C 31 37 30 39 32 39 36 32 30 30 2C "
                                     "31 37 30 39 32 39 38 30 30 30 2C 31 37 30 39 32 39 39 38 30 30";
// The string length 0x13 = 19 covers four "1200" parts and three commas.
const char* const roundsLengthParam = "00 0D 52 4F 55 4E 44 53 5F 4C 45 4E 47 54 48  00  00 00 00 15 00 13 "
                                      "31 32 30 30 2C 31 32 30 30 2C 31 32 30 30 2C 31 32 30 30";
const char* const ruleset3 = "00 07 52 55 4C 45 53 45 54  01  00 00 00 04 00 00 00 03";
// Ruleset 6 is outside the ruleset table, so an update carrying it ends the session.
const char* const ruleset6 = "00 07 52 55 4C 45 53 45 54  01  00 00 00 04 00 00 00 06";
// bet (0x1F4 = 500) and fee (0x32 = 50) together fill cost as {500, 50}.
const char* const bet500 = "00 03 42 45 54  01  00 00 00 04 00 00 01 F4";
const char* const fee50 = "00 03 46 45 45  01  00 00 00 04 00 00 00 32";
const char* const payout5000
    = "00 18 41 44 44 49 54 49 4F 4E 41 4C 5F 50 41 59 4F 55 54 5F 41 4D 4F 55 4E 54  01  00 00 00 04 00 00 13 88";
const char* const infoUrlParam // "example.org/t/301"
    = "00 08 49 4E 46 4F 5F 55 52 4C  00  00 00 00 13 00 11 65 78 61 6D 70 6C 65 2E 6F 72 67 2F 74 2F 33 30 31";
const char* const shortInfoUrl // "http://example.org/s"
    = "00 0E 53 48 4F 52 54 5F 49 4E 46 4F 5F 55 52 4C  00  00 00 00 16 "
      "00 14 68 74 74 70 3A 2F 2F 65 78 61 6D 70 6C 65 2E 6F 72 67 2F 73";
const char* const tournamentId301 = "00 0D 54 4F 55 52 4E 41 4D 45 4E 54 5F 49 44  01  00 00 00 04 00 00 01 2D";
// 0x14B5 = 5301, matching sundayClassic's persistentId.
const char* const persistentId5301 = "00 0D 50 45 52 53 49 53 54 45 4E 54 5F 49 44  01  00 00 00 04 00 00 14 B5";
const char* const minDoubles1 = "00 0B 4D 49 4E 5F 44 4F 55 42 4C 45 53  01  00 00 00 04 00 00 00 01";
const char* const maxDoubles13 = "00 0B 4D 41 58 5F 44 4F 55 42 4C 45 53  01  00 00 00 04 00 00 00 0D";
// Bare keys with no kind or value, used in the removed-key lists of updates.
const char* const keyRuleset = "00 07 52 55 4C 45 53 45 54";
const char* const keyStatus = "00 06 53 54 41 54 55 53";
const char* const keyPersistentId = "00 0D 50 45 52 53 49 53 54 45 4E 54 5F 49 44";
const char* const keyRegistered = "00 0A 52 45 47 49 53 54 45 52 45 44";

// The record that the updates are applied to. Its id 301 matches the id in every packet of this
// file.
TournamentInfo sundayClassic()
{
    TournamentInfo t;
    t.id = 301;
    t.persistentId = 5301;
    t.status = TournamentInfo::Open;
    t.name = QStringLiteral("Sunday Classic");
    t.capacity = 64;
    t.registered = 5;
    t.ruleset = 3;
    return t;
}

}

// QCOMPARE uses this overload to print a mismatching TournamentInfo. QTest frees the returned
// string with delete[], which is why it is copied with qstrdup.
char* toString(const TournamentInfo& info)
{
    QString text;
    QDebug(&text) << info;
    return qstrdup(text.toUtf8().constData());
}

using TournamentList = QList<TournamentInfo>;
using Edit = std::function<void(TournamentInfo&)>;

// QTest runs each private slot in turn. A slot named X_data supplies the rows that slot X fetches
// with QFETCH.
class TestTournamentPackets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void snapshots_data();
    void snapshots();
    void serverTimesAreUtc();
    void roundsStart_data();
    void roundsStart();
    void roundsLength();
    void infoUrl_data();
    void infoUrl();
    void updatesApplyInOrder_data();
    void updatesApplyInOrder();
    void badServerValuesEndTheSession_data();
    void badServerValuesEndTheSession();
    void valueOfTheWrongKindIsSkipped();
    void removed();
    void registrationAndSeating_data();
    void registrationAndSeating();
    void endOfRound_data();
    void endOfRound();
    void rankingList();
    void tournamentOverTheScriptedServer();
    void leaveAnswers_data();
    void leaveAnswers();
    void prizeConfiguration();
    void extendedRegistration();
    void unknownTournamentMessage();
};

// Runs once before every other slot, so all later decoding happens under this zone. tzset makes
// the C runtime reread TZ at once.
void TestTournamentPackets::initTestCase()
{
    // Far from UTC, so that a date-time made in local time would show.
    qputenv("TZ", "Asia/Tokyo");
    ::tzset();
}

// Each row pairs a raw payload with the records it must produce, in the order of the signals.
void TestTournamentPackets::snapshots_data()
{
    QTest::addColumn<message_t>("payload");
    QTest::addColumn<TournamentList>("expected");

    // Each key in the "every key" row sets exactly one of these fields. Fields with no key stay as
    // sundayClassic set them.
    TournamentInfo full = sundayClassic();
    full.registered = 12;
    full.activePlayers = 10;
    full.minPlayers = 8;
    full.maxPlayers = 64;
    full.start = utc(noon);
    full.end = utc(noon + 7200);
    full.closeRegister = utc(noon - 300);
    full.numberOfRounds = 4;
    full.currentRound = 1;
    full.roundsStart = { utc(noon), utc(noon + 1800), utc(noon + 3600), utc(noon + 5400) };
    full.roundsLength = { 1200, 1200, 1200, 1200 };
    full.cost = { 500, 50 };
    full.additionalPayout = 5000;
    full.infoUrl = QUrl(QStringLiteral("http://example.org/t/301"));
    full.shortInfoUrl = QUrl(QStringLiteral("http://example.org/s"));
    full.minDoubles = 1;
    full.maxDoubles = 13;
    // Class 0x94 carries one tournament: id 301, a text, then a parameter count. The count 0x18 =
    // 24 must match the 24 parameters that follow.
    QTest::addRow("every key") << wire(
        { "94", "00 00 01 2D", "00 0B 31 30 31 2F 6D 74 74 2F 33 30 31" /* 101/mtt/301 */, "00 00 00 18", name, status0,
            capacity64, registered12, activePlayers10, minPlayers8, maxPlayers64, start, end, closeRegister, rounds4,
            currentRound1, roundsStartParam, roundsLengthParam, ruleset3, bet500, fee50, payout5000, infoUrlParam,
            shortInfoUrl, tournamentId301, persistentId5301, minDoubles1, maxDoubles13 })
                               << TournamentList { full };

    // Only the id is set, so every other field keeps its default. This matches an entry with an
    // empty text and zero parameters.
    TournamentInfo bare;
    bare.id = 1;
    TournamentInfo epoch;
    epoch.id = 2;
    epoch.start = utc(0);
    // Class 0x9B first gives an entry count of 2. Each entry is an id, a two-byte empty text and a
    // parameter count (0 for id 1, 1 for id 2).
    QTest::addRow("list; a start at the epoch is a valid time") << wire({ "9B", "00 00 00 02", "00 00 00 01", "00 00",
        "00 00 00 00", "00 00 00 02", "00 00", "00 00 00 01", startAtEpoch })
                                                                << TournamentList { bare, epoch };
}

// One tournamentInfoUpdate signal must fire for each record, in payload order, with no exception
// raised.
void TestTournamentPackets::snapshots()
{
    QFETCH(message_t, payload);
    QFETCH(TournamentList, expected);

    ConnectionManager cm(false);
    QSignalSpy tournaments(&cm, &ConnectionManager::tournamentInfoUpdate);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    cm.onMessage(received(payload));
    // errorText gives an empty string when exceptionCaught never fired, so any decoding error
    // shows up here as text.
    QCOMPARE(errorText(failures), std::string());
    QCOMPARE(tournaments.count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const auto actual = tournaments.at(i).at(0).value<TournamentInfo>();
        QCOMPARE(actual, expected.at(i));
        // Validity is checked on its own so that the epoch row fails if start comes back unset,
        // whatever the record's equality does with times.
        QCOMPARE(actual.start.isValid(), expected.at(i).start.isValid());
    }
}

// A snapshot carrying only time keys. Under the Tokyo zone set in initTestCase, a local-time
// result would read 21:00 instead of 12:00.
void TestTournamentPackets::serverTimesAreUtc()
{
    ConnectionManager cm(false);
    QSignalSpy tournaments(&cm, &ConnectionManager::tournamentInfoUpdate);
    cm.onMessage(
        received(wire({ "94", "00 00 01 2D", "00 00", "00 00 00 04", start, end, closeRegister, roundsStartParam })));
    QCOMPARE(tournaments.count(), 1);
    const auto info = tournaments.first().at(0).value<TournamentInfo>();
    // Equal instants are not enough: the record must not carry local time.
    for (const QDateTime& t : { info.start, info.end, info.closeRegister, info.roundsStart.first() })
        QCOMPARE(t.timeSpec(), Qt::UTC);
    // The ISO form ends in Z only for a UTC spec, and time() gives 12:00 only when no local shift
    // was applied.
    QCOMPARE(info.start.toString(Qt::ISODate), QStringLiteral("2024-03-01T12:00:00Z"));
    QCOMPARE(info.start.time(), QTime(12, 0));
}

// The text is split on commas. An empty or non-numeric part becomes 0, the epoch, and empty text
// still makes one part. Values are cut to 32 bits: 4294967297 = 2^32 + 1 becomes 1.
void TestTournamentPackets::roundsStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint64>>("seconds");

    QTest::addRow("empty part in the middle") << "1000,,2000" << QList<qint64> { 1000, 0, 2000 };
    QTest::addRow("empty text is one part") << "" << QList<qint64> { 0 };
    QTest::addRow("not a number") << "12x,5" << QList<qint64> { 0, 5 };
    QTest::addRow("narrowed to 32 bits") << "4294967297" << QList<qint64> { 1 };
}

void TestTournamentPackets::roundsStart()
{
    QFETCH(QString, text);
    QFETCH(QList<qint64>, seconds);

    // Each result must equal the given instant and also carry the UTC spec, checked in the loop
    // below.
    const QList<QDateTime> starts = parse_rounds_start(text.toStdString());
    QCOMPARE(starts.size(), seconds.size());
    for (int i = 0; i < seconds.size(); ++i) {
        QCOMPARE(starts.at(i), utc(seconds.at(i)));
        QCOMPARE(starts.at(i).timeSpec(), Qt::UTC);
    }
}

void TestTournamentPackets::roundsLength()
{
    // The same splitting as for round starts: "x" and the empty part both become 0, and empty text
    // gives one zero.
    QCOMPARE(parse_rounds_length("1200,x,,900"), (QList<int> { 1200, 0, 0, 900 }));
    QCOMPARE(parse_rounds_length(""), (QList<int> { 0 }));
}

void TestTournamentPackets::infoUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url");

    QTest::addRow("empty") << "" << QString();
    QTest::addRow("no scheme") << "example.org/t"
                               << "http://example.org/t";
    QTest::addRow("web scheme") << "http://example.org/t"
                                << "http://example.org/t";
    QTest::addRow("upper-case scheme") << "HTTP://example.org"
                                       << "http://example.org";
    QTest::addRow("secure scheme") << "https://example.org/t?x=1"
                                   << "https://example.org/t?x=1";
    QTest::addRow("mixed-case secure scheme") << "HttpS://example.org"
                                              << "https://example.org";
    QTest::addRow("host with a port") << "example.org:8080/t"
                                      << "http://example.org:8080/t";
    QTest::addRow("script scheme refused") << "javascript:alert(1)" << QString();
    QTest::addRow("file scheme refused") << "file:///etc/passwd" << QString();
}

void TestTournamentPackets::infoUrl()
{
    QFETCH(QString, text);
    QFETCH(QString, url);

    // Only refused schemes log a warning. If an expected warning is missing, or an unexpected one
    // appears, the row fails. Empty text therefore gives an empty URL without any warning.
    if (url.isEmpty() && !text.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^cm:info url with a refused scheme:"));
    const QUrl made = make_info_url(text.toStdString());
    // Emptiness is checked apart from equality, so a refused scheme cannot pass by comparing equal
    // to some non-empty URL.
    QCOMPARE(made.isEmpty(), url.isEmpty());
    QCOMPARE(made, QUrl(url));
}

// Each row gives a payload, how many tournamentUpdated signals it must raise, and an edit that
// turns sundayClassic into the expected result.
void TestTournamentPackets::updatesApplyInOrder_data()
{
    QTest::addColumn<message_t>("payload");
    QTest::addColumn<int>("updates");
    QTest::addColumn<Edit>("edit");

    // Class 0x95 carries one update: id 301, a count of 2 changed parameters, then a count of 0
    // removed keys.
    QTest::addRow("changed parameters") << wire({ "95", "00 00 01 2D", "00 00 00 02", registered12, status3,
        "00 00 00 00" }) << 1 << Edit([](TournamentInfo& t) {
        t.registered = 12;
        t.status = TournamentInfo::Playing;
    });
    // No changes, then one removed key. Removing STATUS resets it to Unset.
    QTest::addRow("removed status is unset") << wire({ "95", "00 00 01 2D", "00 00 00 00", "00 00 00 01", keyStatus })
                                             << 1 << Edit([](TournamentInfo& t) { t.status = TournamentInfo::Unset; });
    // Removing ruleset or persistent id must leave both values as they were, so the edit is empty.
    QTest::addRow("removed ruleset and persistent id stay")
        << wire({ "95", "00 00 01 2D", "00 00 00 00", "00 00 00 02", keyRuleset, keyPersistentId }) << 1
        << Edit([](TournamentInfo&) {});
    // Class 0x9C carries two updates to 301. The first sets registered to 12 and the second
    // removes it, so the final -1 proves the updates are applied in packet order.
    QTest::addRow("list; change, then reset") << wire({ "9C", "00 00 00 02", "00 00 01 2D", "00 00 00 01", registered12,
        "00 00 00 00", "00 00 01 2D", "00 00 00 00", "00 00 00 01", keyRegistered })
                                              << 2 << Edit([](TournamentInfo& t) { t.registered = -1; });
}

void TestTournamentPackets::updatesApplyInOrder()
{
    QFETCH(message_t, payload);
    QFETCH(int, updates);
    QFETCH(Edit, edit);

    ConnectionManager cm(false);
    QSignalSpy spy(&cm.tournaments(), &TournamentService::tournamentUpdated);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    cm.onMessage(received(payload));
    QCOMPARE(errorText(failures), std::string());
    QCOMPARE(spy.count(), updates);
    TournamentInfo held = sundayClassic();
    TournamentInfo expected = sundayClassic();
    edit(expected);
    // Each signal carries the id and a set of updates, applied to held in the order the signals
    // fired.
    for (const QVariantList& arguments : spy) {
        QCOMPARE(arguments.at(0).toInt(), 301);
        held.applyUpdates(arguments.at(1).value<TournamentInfoUpdates>());
    }
    QCOMPARE(held, expected);
}

// Each row must raise exceptionCaught with exactly this text. No tournament signal may fire, even
// for the parts that decoded before the bad value.
void TestTournamentPackets::badServerValuesEndTheSession_data()
{
    QTest::addColumn<message_t>("payload");
    QTest::addColumn<QString>("error");

    QTest::addRow("status outside its table")
        << wire({ "94", "00 00 01 2D", "00 00", "00 00 00 01", status9 }) << "illegal tournament status 9";
    QTest::addRow("status outside its table in an update")
        << wire({ "95", "00 00 01 2D", "00 00 00 01", status9, "00 00 00 00" }) << "illegal tournament status 9";
    QTest::addRow("ruleset outside its table in an update")
        << wire({ "95", "00 00 01 2D", "00 00 00 01", ruleset6, "00 00 00 00" }) << "illegal ruleset value 6";
    // In the register answers, byte 00 means success. In the failure rows the byte is one above
    // the enum value passed on: 04 gives Reason(3) and 07 gives Reason(6). 08 has no entry.
    QTest::addRow("register answer with an unknown status")
        << wire({ "CE", "00 00 01 2D", "08" }) << "illegal tournament registration failure reason 8";
    // Inner class 0x4E, with a count of 1 and requirement byte 01. Byte 00 decodes to
    // REAL_MONEY_DEPOSIT in extendedRegistration, but 01 is refused.
    QTest::addRow("unknown requirement") << mttEnvelope("00 00 00 0A 4E 00 00 00 01 01")
                                         << "Unexpected tournament requirement : 1";
}

void TestTournamentPackets::badServerValuesEndTheSession()
{
    QFETCH(message_t, payload);
    QFETCH(QString, error);

    ConnectionManager cm(false);
    QSignalSpy snapshots(&cm, &ConnectionManager::tournamentInfoUpdate);
    QSignalSpy updates(&cm.tournaments(), &TournamentService::tournamentUpdated);
    QSignalSpy failed(&cm, &ConnectionManager::tournamentRegisterFailed);
    QSignalSpy requirements(&cm, &ConnectionManager::tournamentExtendedRegisterResponse);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    cm.onMessage(received(payload));
    QCOMPARE(QString::fromStdString(errorText(failures)), error);
    // All four outcome signals are summed, so any single one firing fails the row.
    QCOMPARE(snapshots.count() + updates.count() + failed.count() + requirements.count(), 0);
}

// The mismatched NAME is logged at critical level and dropped, leaving name at its default.
// REGISTERED, which comes after it, still applies, so decoding goes on past the bad parameter.
void TestTournamentPackets::valueOfTheWrongKindIsSkipped()
{
    ConnectionManager cm(false);
    QSignalSpy tournaments(&cm, &ConnectionManager::tournamentInfoUpdate);
    QTest::ignoreMessage(QtCriticalMsg, "bad param: \"NAME\" type:0");
    cm.onMessage(received(wire({ "94", "00 00 01 2D", "00 00", "00 00 00 02", nameAsNumber, registered5 })));
    QCOMPARE(tournaments.count(), 1);
    const auto info = tournaments.first().at(0).value<TournamentInfo>();
    QCOMPARE(info.name, TournamentInfo().name);
    QCOMPARE(info.registered, 5);
}

// Class 0x96 carries only the id.
void TestTournamentPackets::removed()
{
    ConnectionManager cm(false);
    QSignalSpy spy(&cm, &ConnectionManager::tournamentRemoved);
    cm.onMessage(received(wire({ "96", "00 00 01 2D" })));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toInt(), 301);
}

// The signal is named by signature so that one test body can spy on any signal. Its arguments are
// listed in emission order.
void TestTournamentPackets::registrationAndSeating_data()
{
    QTest::addColumn<message_t>("payload");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariantList>("arguments");

    using Reason = tmnt_register_failed_reason::enum_t;
    QTest::addRow("registered") << wire({ "CE", "00 00 01 2D", "00" })
                                << QByteArray("tournamentRegisterSuccess(qint32)") << QVariantList { 301 };
    QTest::addRow("register refused, tournament full")
        << wire({ "CE", "00 00 01 2D", "04" })
        << QByteArray("tournamentRegisterFailed(qint32,tmnt_register_failed_reason::enum_t)")
        << QVariantList { 301, QVariant::fromValue(Reason(3)) };
    QTest::addRow("unregistered") << wire({ "D0", "00 00 01 2D", "00" })
                                  << QByteArray("tournamentUnregisterSuccess(qint32)") << QVariantList { 301 };
    QTest::addRow("unregister refused, running")
        << wire({ "D0", "00 00 01 2D", "07" })
        << QByteArray("tournamentUnregisterFailed(qint32,tmnt_register_failed_reason::enum_t)")
        << QVariantList { 301, QVariant::fromValue(Reason(6)) };
    // The trailing seat byte 02 is read but not passed on as an argument.
    QTest::addRow("seated; the seat is not passed on")
        << wire({ "D1", "00 00 01 2D", "00 00 10 92", "02" }) << QByteArray("tournamentSeated(qint32,qint32)")
        << QVariantList { 301, 4242 };
    // The trailing byte sets the bool: 05 gives true here, and 00 gives false in the next row.
    QTest::addRow("picked up, kept watching")
        << wire({ "D2", "00 00 01 2D", "00 00 10 92", "05" }) << QByteArray("tournamentPickedUp(qint32,qint32,bool)")
        << QVariantList { 301, 4242, true };
    QTest::addRow("picked up") << wire({ "D2", "00 00 01 2D", "00 00 10 92", "00" })
                               << QByteArray("tournamentPickedUp(qint32,qint32,bool)")
                               << QVariantList { 301, 4242, false };
    // A count, then that many ids, passed on as one vector.
    QTest::addRow("registered tournaments") << wire({ "D3", "00 00 00 02", "00 00 01 2D", "00 00 01 2E" })
                                            << QByteArray("notifyRegistered(std::vector<qint32>)")
                                            << QVariantList { QVariant::fromValue(std::vector<qint32> { 301, 302 }) };
    // Inside the tournament envelope, inner class 0x4B with status 00 means the leave succeeded.
    QTest::addRow("leave answer in the tournament envelope")
        << mttEnvelope("00 00 00 06 4B 00") << QByteArray("tournamentLeaveSuccess(qint32)") << QVariantList { 301 };
}

void TestTournamentPackets::registrationAndSeating()
{
    QFETCH(message_t, payload);
    QFETCH(QByteArray, signal);
    QFETCH(QVariantList, arguments);

    ConnectionManager cm(false);
    // The signature is normalized before lookup. A row whose signature matches no signal gets -1
    // and fails here with the signature as the message.
    const int index = cm.metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal.constData()));
    QVERIFY2(index >= 0, signal.constData());
    QSignalSpy spy(&cm, cm.metaObject()->method(index));
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    cm.onMessage(received(payload));
    QCOMPARE(errorText(failures), std::string());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().size(), arguments.size());
    for (int i = 0; i < arguments.size(); ++i)
        QCOMPARE(spy.first().at(i), arguments.at(i));
}

// Besides 1 and 0, the values 2 and 255 check that every non-zero byte counts as the last round.
void TestTournamentPackets::endOfRound_data()
{
    QTest::addColumn<int>("flag");
    for (const int flag : { 1, 0, 2, 255 })
        QTest::addRow("last-round byte %d", flag) << flag;
}

// The log shows the byte the server sent; any byte but 0 is the last round.
void TestTournamentPackets::endOfRound()
{
    QFETCH(int, flag);
    // The length is 0x26 = 38: 4 length bytes, the class, the flag, the table, the count, and two
    // 12-byte players. The results are signed 32-bit values, so 0xFFFFFF9C is -100 and 0xFFFFFFFD
    // is -3.
    const QByteArray inner = "00 00 00 26 49" // end of round
        + QByteArray::number(flag, 16).rightJustified(2, '0') // last round
        + "00 00 10 92" // table 4242
          "00 00 00 02" // two players: id, two results
          "00 00 00 11 00 00 00 64 00 00 00 03"
          "00 00 00 12 FF FF FF 9C FF FF FF FD";
    ConnectionManager cm(false);
    QSignalSpy spy(&cm, &ConnectionManager::endOfTournamentRound);
    // The info log prints the flag byte in decimal, exactly as sent, before it is reduced to a
    // bool.
    QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("cm:end of tournament round, last_round: %1").arg(flag)));
    cm.onMessage(received(mttEnvelope(inner.constData())));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toInt(), 301);
    QCOMPARE(spy.first().at(1).toInt(), 4242);
    QCOMPARE(spy.first().at(2).toBool(), flag != 0);
    QCOMPARE(
        spy.first().at(3).value<TournamentRoundScores>(), (TournamentRoundScores { { 17, 100, 3 }, { 18, -100, -3 } }));
}

void TestTournamentPackets::rankingList()
{
    ConnectionManager cm(false);
    QSignalSpy spy(&cm, &ConnectionManager::tournamentRankings);
    // The length is 0x23 = 35: 4 + 1 + 4 bytes of head, then one 26-byte entry. The payout 0x2710
    // = 10000 takes eight bytes, and the final 01 becomes true.
    cm.onMessage(received(mttEnvelope("00 00 00 23 4A" // ranking list
                                      "00 00 00 01" // one entry
                                      "00 00 00 11 00 03 41 6E 6E" // player 17, "Ann"
                                      "00 00 00 32 00 00 00 04" // table and competition points
                                      "00 00 00 00 00 00 27 10" // payout in cents
                                      "01")));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toInt(), 301);
    QCOMPARE(spy.first().at(1).value<TournamentRankings>(),
        (TournamentRankings { { 17, QStringLiteral("Ann"), 50, 4, true, 10000 } }));
}

// Registration, seating and the ranking list over a real connection; the client's
// requests byte for byte.
void TestTournamentPackets::tournamentOverTheScriptedServer()
{
    // The scripted server logs in user 42. Each expect then matches one client request of the
    // given class and returns the frames to send back.
    fakeserver::ScriptedServer server;
    mjtest::scriptLogin(server, 42);
    // The register request must be exactly these 13 bytes: the length, class 0xCD, id 301 and four
    // zero bytes. The reply is a success followed by a seating at table 4242.
    server.expect(0xCD, mjtest::exactly("00 00 00 0D CD 00 00 01 2D 00 00 00 00"), [](const message_t&) {
        return std::vector<message_t> { mjtest::framed(wire({ "CE", "00 00 01 2D", "00" })),
            mjtest::framed(wire({ "D1", "00 00 01 2D", "00 00 10 92", "02" })) };
    });
    // The ranking request is the 22-byte frame of class 0x68 for 301, and it includes 0x2A = 42,
    // the logged-in user. The reply has two entries, and the second gives -10 (0xFFFFFFF6) and a
    // final byte of 00, so false.
    server.expect(0x68, mjtest::exactly("00 00 00 16 68 00 00 01 2D 00 00 00 2A 00 00 00 05 00 00 00 05 45"),
        [](const message_t&) {
            return std::vector<message_t> { mjtest::framed(mttEnvelope("00 00 00 3C 4A 00 00 00 02"
                                                                       "00 00 00 11 00 03 41 6E 6E 00 00 00 32"
                                                                       "00 00 00 04 00 00 00 00 00 00 27 10 01"
                                                                       "00 00 00 2A 00 02 4D 65 FF FF FF F6"
                                                                       "00 00 00 01 00 00 00 00 00 00 00 00 00")) };
        });
    server.closeConnection();
    QVERIFY(server.start());

    ConnectionManager cm(false);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    QSignalSpy registered(&cm, &ConnectionManager::tournamentRegisterSuccess);
    QSignalSpy seated(&cm, &ConnectionManager::tournamentSeated);
    QSignalSpy rankings(&cm, &ConnectionManager::tournamentRankings);
    // Chaining the requests on signals keeps them in the order the script expects: log in, then
    // register, then after seating ask for the rankings.
    connect(&cm, &ConnectionManager::loginSuccess, &cm, [&cm] { cm.register_tournament_request(301); });
    connect(&cm, &ConnectionManager::tournamentSeated, &cm,
        [&cm](qint32 tournamentId, qint32) { cm.get_tournament_ranking_list(tournamentId); });
    // An empty result means the script ran and every expected request arrived.
    QCOMPARE(mjtest::logInAndRunScript(cm, server), QString());
    QCOMPARE(failures.count(), 0);

    QCOMPARE(registered.count(), 1);
    QCOMPARE(registered.first().at(0).toInt(), 301);
    QCOMPARE(seated.count(), 1);
    QCOMPARE(seated.first(), (QVariantList { 301, 4242 }));
    // The ranking reply comes after the seating, through the event loop, so this waits instead of
    // checking at once.
    QTRY_COMPARE(rankings.count(), 1);
    QCOMPARE(rankings.first().at(0).toInt(), 301);
    QCOMPARE(rankings.first().at(1).value<TournamentRankings>(),
        (TournamentRankings {
            { 17, QStringLiteral("Ann"), 50, 4, true, 10000 }, { 42, QStringLiteral("Me"), -10, 1, false, 0 } }));
}

// Each status byte of a leave answer maps to a reason text. A byte with no entry gives
// "<undefined>".
void TestTournamentPackets::leaveAnswers_data()
{
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("reason");

    QTest::addRow("finished") << "00 00 00 06 4B 02"
                              << "Tournament finished";
    QTest::addRow("not registered") << "00 00 00 06 4B 01"
                                    << "Not registered";
    QTest::addRow("invalid state") << "00 00 00 06 4B 04"
                                   << "Invalid state";
    QTest::addRow("unknown status") << "00 00 00 06 4B 09"
                                    << "<undefined>";
}

void TestTournamentPackets::leaveAnswers()
{
    QFETCH(QString, inner);
    QFETCH(QString, reason);

    ConnectionManager cm(false);
    QSignalSpy ok(&cm, &ConnectionManager::tournamentLeaveSuccess);
    QSignalSpy failed(&cm, &ConnectionManager::tournamentLeaveFailed);
    // The hex text is ASCII, so toLatin1 turns it into the bytes that mttEnvelope parses.
    cm.onMessage(received(mttEnvelope(inner.toLatin1().constData())));
    QCOMPARE(ok.count(), 0);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().at(0).toInt(), 301);
    QCOMPARE(failed.first().at(1).toString(), reason);
}

void TestTournamentPackets::prizeConfiguration()
{
    ConnectionManager cm(false);
    QSignalSpy spy(&cm, &ConnectionManager::tournamentPrizeConfiguration);
    cm.onMessage(received(mttEnvelope("00 00 00 3B 4D" // prize configuration
                                      "00 00 00 02" // two groups
                                      "00 00 00 04 00 00 00 02" // from 4 players; two places
                                      "00 00 00 01 1C 00 07 A1 20" // place 1: a share (tag 28), 50%
                                      "00 00 00 02 01 00 01 78" // place 2: a string (tag 1)
                                      "00 00 00 03" // last place
                                      "00 00 00 09 00 00 00 01" // from 9 players; one place
                                      "00 00 00 01 1C 00 0F 42 40" // the whole pot
                                      "00 00 00 01")));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toInt(), 301);
    // A group's player range ends one below the next group's start (4..8), and the last group ends
    // at 2147483647. A place range ends one below the next place, and the last place ends at the
    // trailing count, giving {2,3} and then {1,1}. A share of 1000000 is the whole pot, and a text
    // place gives nullopt.
    const tournament_prize_configuration_t expected {
        { { 4, 8 }, { { { 1, 1 }, pot_share_t { 500000 } }, { { 2, 3 }, std::nullopt } } },
        { { 9, 2147483647 }, { { { 1, 1 }, pot_share_t { 1000000 } } } },
    };
    QCOMPARE(spy.first().at(1).value<tournament_prize_configuration_t>(), expected);
}

void TestTournamentPackets::extendedRegistration()
{
    ConnectionManager cm(false);
    QSignalSpy spy(&cm, &ConnectionManager::tournamentExtendedRegisterResponse);
    // Inner class 0x4E with a count of 1 and requirement byte 00.
    cm.onMessage(received(mttEnvelope("00 00 00 0A 4E 00 00 00 01 00")));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toInt(), 301);
    QCOMPARE(spy.first().at(1).value<extended_tournament_register_response>(),
        extended_tournament_register_response { tournament_requirement::REAL_MONEY_DEPOSIT });
}

// Inner class 0x45, which is 69, is not handled. It only logs a warning and does not raise an
// exception.
void TestTournamentPackets::unknownTournamentMessage()
{
    ConnectionManager cm(false);
    QSignalSpy failures(&cm, &ConnectionManager::exceptionCaught);
    QTest::ignoreMessage(QtWarningMsg, "cm:   MTT packet mttid: 301 cls: 69 was not handled");
    cm.onMessage(received(mttEnvelope("00 00 00 05 45")));
    QCOMPARE(failures.count(), 0);
}

// Because the Q_OBJECT class is declared in this .cpp, the .moc include that follows is what
// supplies its meta-object code.
MJ_TEST_MAIN_CORE(TestTournamentPackets)
#include "tst_tournament_packets.moc"
