// The lobby summary's player list: which names it shows and in what order, answers that
// come late for a list already replaced, and clicks that give back the name as stored.

#include "account/PlayerDb.h"
#include "fakeserver/ScriptedServer.h"
#include "lobby/PlayerList.h"
#include "server/ConnectionManager.h"
#include "server/SessionPackets.h"
#include "server/WireRecords.h"
#include "support/ScriptedLogin.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <map>
#include <string>
#include <vector>

namespace {

using Ids = QList<qint32>;

// A game server that knows some players' names. Lookups by "player-<id>" are answered at
// once, or held until the test releases them in the order it likes.
struct NameServer {
    // Player id to name. An id that is absent is answered with error_response code 11.
    std::map<qint32, QString> names;
    // When this is true, lookups are stored in held and not answered. A later lookup for the same
    // id overwrites the earlier envelope.
    bool hold = false;
    // Held lookups by player id: the envelope to answer.
    std::map<qint32, styx::service_envelope> held;

    fakeserver::ScriptedServer server;
    // cm is declared before db, so it is built first and already exists when db receives its
    // address.
    ConnectionManager cm { false };
    PlayerDb db { &cm, nullptr };

    // The login script is set up before the responder, which handles every other message through
    // answer().
    NameServer()
    {
        mjtest::scriptLogin(server, 1);
        server.setResponder([this](const message_t& m) { return answer(m); });
    }

    // Returns an empty string when the start and login succeed; the tests compare the result with
    // QString().
    QString start() { return mjtest::startAndLogIn(cm, server); }

    // "player-42" gives 42. Any other text, or a non-number after the prefix, gives 0.
    static qint32 askedId(const std::string& name)
    {
        const QString text = QString::fromStdString(name);
        return text.startsWith(QLatin1String("player-")) ? text.mid(7).toInt() : 0;
    }

    // The reply reuses the lookup's sequence number and service id so the client can match it to
    // its request. The inner message is either the name or an error.
    message_t reply(const styx::service_envelope& envelope, qint32 pid) const
    {
        const auto it = names.find(pid);
        const message_t inner = it == names.end()
            ? styx::encode(styx::error_response { 11, {} })
            : styx::encode(styx::query_screenname_response { it->second.toStdString(), pid, 0 });
        return styx::encode(styx::service_envelope { -1, envelope.sequenceNumber, envelope.serviceId, 1, inner });
    }

    // Returns no reply for anything that is not a service envelope holding a screen-name query.
    std::vector<message_t> answer(const message_t& m)
    {
        if (m.empty() || m.front() != styx::service_envelope::class_id)
            return {};
        const auto envelope = styx::decode<styx::service_envelope>(m);
        const message_t inner = open_inner_message(envelope.inner);
        if (inner.empty() || inner.front() != styx::query_screenname_request::class_id)
            return {};
        const qint32 pid = askedId(styx::decode<styx::query_screenname_request>(inner).screenName);
        if (hold) {
            held[pid] = envelope;
            return {};
        }
        return { reply(envelope, pid) };
    }

    // Answers the held lookup of each id, in this order; the lookups must have arrived.
    bool release(const Ids& ids)
    {
        if (!QTest::qWaitFor(
                [&] { return std::all_of(ids.begin(), ids.end(), [&](qint32 id) { return held.count(id) != 0; }); },
                5000))
            return false;
        for (const qint32 id : ids) {
            server.push(reply(held[id], id));
            held.erase(id);
        }
        return true;
    }

    // Counts the queries the server has seen, so a test can tell answers from the cache apart from
    // ones that went to the server.
    int lookupsSent() const { return int(server.sent<styx::query_screenname_request>().size()); }
};

// Waits for an answer and does nothing with it.
class Quiet : public QueryUserCallback {
public:
    using QueryUserCallback::QueryUserCallback;
    // Both outcomes count as an answer, so learn also finishes for ids the server does not know.
    void found(const UserInfo&) override { ++*answers; }
    void failed(const QString&) override { ++*answers; }
    // Must point to a counter that outlives the pending lookup.
    int* answers = nullptr;
};

// Fills the player database's cache with these ids' names.
bool learn(NameServer& server, const Ids& ids)
{
    int answers = 0;
    for (const qint32 id : ids) {
        auto* callback = new Quiet(&server.db);
        callback->answers = &answers;
        server.db.queryUserById(id, callback);
    }
    // True once as many answers have arrived as ids were asked, within 5000 ms.
    return QTest::qWaitFor([&] { return answers == ids.size(); }, 5000);
}

std::vector<qint32> toVector(const Ids& ids)
{
    return std::vector<qint32>(ids.begin(), ids.end());
}

// Renders the label's HTML to plain text, so an escaped name compares equal to the name as typed.
QString shownText(const QLabel* label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

}

class TestPlayerList : public QObject {
    Q_OBJECT

private slots:
    void shows_data();
    void shows();
    void staleAnswersDropped();
    void replacedDatabaseAnswersDropped();
    void emptyListClears();
    void clickGivesStoredName_data();
    void clickGivesStoredName();
    void otherLinks_data();
    void otherLinks();
};

// names[i] belongs to id i + 1, and an empty entry leaves that id unknown to the server. At most
// four names are shown. A name equal to "player-<id>" is skipped and the next name takes its
// place; a repeated id is shown once. Uncached names appear in the order their answers arrive:
// answers 6, 5, 2, 4 fill the list, and 1 and 3 come too late.
void TestPlayerList::shows_data()
{
    QTest::addColumn<Ids>("ids");
    QTest::addColumn<QStringList>("names"); // of ids 1, 2, 3 ...; "" for unknown to the server
    QTest::addColumn<bool>("known"); // cached before the list asks
    QTest::addColumn<Ids>("answerOrder");
    QTest::addColumn<QStringList>("expected");

    const QStringList six { "Ann", "Bo", "Cy", "Di", "Ed", "Flo" };
    QTest::addRow("six known, first four in list order")
        << Ids { 1, 2, 3, 4, 5, 6 } << six << true << Ids {} << QStringList { "Ann", "Bo", "Cy", "Di" };
    QTest::addRow("known, list order not id order")
        << Ids { 5, 3, 1 } << six << true << Ids {} << QStringList { "Ed", "Cy", "Ann" };
    QTest::addRow("known placeholder skipped, the next takes its place")
        << Ids { 1, 2, 3, 4, 5, 6 } << QStringList { "Ann", "player-2", "Cy", "Di", "Ed", "Flo" } << true << Ids {}
        << QStringList { "Ann", "Cy", "Di", "Ed" };
    QTest::addRow("known, one id twice") << Ids { 1, 1, 2 } << six << true << Ids {} << QStringList { "Ann", "Bo" };
    QTest::addRow("unknown in answer order")
        << Ids { 1, 2, 3 } << six << false << Ids { 3, 1, 2 } << QStringList { "Cy", "Ann", "Bo" };
    QTest::addRow("unknown, first four answers of six") << Ids { 1, 2, 3, 4, 5,
        6 } << six << false << Ids { 6, 5, 2, 4, 1, 3 } << QStringList { "Flo", "Ed", "Bo", "Di" };
    QTest::addRow("unknown placeholder skipped")
        << Ids { 1, 2, 3, 4, 5 } << QStringList { "player-1", "Bo", "Cy", "Di", "Ed" } << false << Ids { 1, 2, 3, 4, 5 }
        << QStringList { "Bo", "Cy", "Di", "Ed" };
    QTest::addRow("failed lookup leaves no gap") << Ids { 1, 2, 3 } << QStringList { "Ann", "", "Cy" } << false
                                                 << Ids { 2, 1, 3 } << QStringList { "Ann", "Cy" };
}

void TestPlayerList::shows()
{
    QFETCH(Ids, ids);
    QFETCH(QStringList, names);
    QFETCH(bool, known);
    QFETCH(Ids, answerOrder);
    QFETCH(QStringList, expected);

    NameServer server;
    // Empty entries are left out of the map, so those lookups fail.
    for (int i = 0; i < names.size(); ++i) {
        if (!names[i].isEmpty())
            server.names[i + 1] = names[i];
    }
    QCOMPARE(server.start(), QString());
    if (known)
        QVERIFY(learn(server, ids));
    // Measured after learn and before holding, so any lookup the list makes later shows up as a
    // difference.
    const int lookupsBefore = server.lookupsSent();
    server.hold = true;

    PlayerList list;
    list.setPlayerDb(&server.db);
    list.onPlayers(toVector(ids));
    if (known) {
        // Answered from the cache inside the call, without asking the server.
        QCOMPARE(list.shownNames(), expected);
        QCOMPARE(server.lookupsSent(), lookupsBefore);
    } else {
        QVERIFY(server.release(answerOrder));
        QTRY_COMPARE(list.shownNames(), expected);
    }
    // There is one label per shown name, with none left over for skipped or failed ids.
    QCOMPARE(list.findChildren<QLabel*>().size(), expected.size());
}

void TestPlayerList::staleAnswersDropped()
{
    NameServer server;
    server.names = { { 1, "Ann" }, { 2, "Bo" }, { 3, "Cy" }, { 4, "Di" } };
    QCOMPARE(server.start(), QString());
    // Holding makes the list's lookups wait, so the test controls when and in what order the
    // answers arrive.
    server.hold = true;

    PlayerList list;
    list.setPlayerDb(&server.db);
    list.onPlayers({ 1, 2 });
    QVERIFY(server.release({}));
    // Replacing the list makes the answers for 1 and 2 stale.
    list.onPlayers({ 3, 4 });
    // The old list's answers come first and then the new one's.
    QVERIFY(server.release({ 1, 2, 3 }));
    QTRY_COMPARE(list.shownNames(), QStringList { "Cy" });
    QVERIFY(server.release({ 4 }));
    QTRY_COMPARE(list.shownNames(), (QStringList { "Cy", "Di" }));
    // The dropped answers still taught the database the names.
    int answers = 0;
    auto* callback = new Quiet(&server.db);
    callback->answers = &answers;
    const int lookups = server.lookupsSent();
    // The database cached id 1 from a stale answer. The query is answered inside the call, with no
    // new lookup to the server.
    server.db.queryUserById(1, callback);
    QCOMPARE(answers, 1);
    QCOMPARE(server.lookupsSent(), lookups);
}

void TestPlayerList::replacedDatabaseAnswersDropped()
{
    NameServer old;
    old.names = { { 1, "Ann" } };
    QCOMPARE(old.start(), QString());
    old.hold = true;
    NameServer current;
    current.names = { { 2, "Bo" } };
    QCOMPARE(current.start(), QString());

    // The list asks the old database, then switches to the current one before that answer is
    // released.
    PlayerList list;
    list.setPlayerDb(&old.db);
    list.onPlayers({ 1 });
    list.setPlayerDb(&current.db);
    QCOMPARE(list.playerDb(), &current.db);
    QVERIFY(old.release({ 1 }));
    // The old database has the answer (and has passed it on) once its connection knows the name.
    QTRY_COMPARE(old.cm.playerName(1, false), QStringLiteral("Ann"));
    QCOMPARE(list.shownNames(), QStringList());
    list.onPlayers({ 2 });
    QTRY_COMPARE(list.shownNames(), QStringList { "Bo" });
}

void TestPlayerList::emptyListClears()
{
    NameServer server;
    server.names = { { 1, "Ann" }, { 2, "Bo" } };
    QCOMPARE(server.start(), QString());
    QVERIFY(learn(server, { 1, 2 }));

    PlayerList list;
    list.setPlayerDb(&server.db);
    list.onPlayers({ 1, 2 });
    QCOMPARE(list.shownNames(), (QStringList { "Ann", "Bo" }));
    // A QPointer becomes null when its label is deleted, so the empty list must remove labels and
    // not just hide them.
    const QPointer<QLabel> first = list.labelOf(1);
    QVERIFY(first);
    list.onPlayers({});
    QCOMPARE(list.shownNames(), QStringList());
    QVERIFY(first.isNull());
    QVERIFY(list.findChildren<QLabel*>().isEmpty());
}

void TestPlayerList::clickGivesStoredName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("color");

    // An invalid QColor means the label gets no colour style at all.
    QTest::addRow("plain") << "Mei" << QColor();
    QTest::addRow("capitals and letters outside ASCII") << "ÄnnaBöll" << QColor(Qt::red);
    QTest::addRow("slash, at sign and spaces") << "a/b @c d" << QColor();
    QTest::addRow("markup") << "<b>x</b> & <a href=\"user:9\">y</a>" << QColor(Qt::blue);
    QTest::addRow("looks like a link") << "user://other" << QColor();
}

void TestPlayerList::clickGivesStoredName()
{
    QFETCH(QString, name);
    QFETCH(QColor, color);

    NameServer server;
    server.names = { { 42, name } };
    QCOMPARE(server.start(), QString());
    QVERIFY(learn(server, { 42 }));

    PlayerList list;
    list.setNickColor(color);
    QCOMPARE(list.property("nickColor").value<QColor>(), color);
    list.setPlayerDb(&server.db);
    list.onPlayers({ 42 });
    list.resize(300, 100);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QLabel* label = list.labelOf(42);
    QVERIFY(label);
    // Shown as typed: the markup is text, and the only link is the list's own.
    QCOMPARE(shownText(label), name);
    QCOMPARE(label->text().count(QStringLiteral("<a ")), 1);
    // The colour style is present only when a valid colour was set.
    QCOMPARE(label->text().contains(QStringLiteral("color: ") + color.name()), color.isValid());
    QCOMPARE(label->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(!mjtest::grab(&list).isEmpty());

    QSignalSpy menus(&list, &PlayerList::userMenuRequested);
    // The first letters of the name are the link.
    QVERIFY(mjtest::click(label, QPoint(label->contentsRect().left() + 3, label->height() / 2)));
    QCOMPARE(menus.count(), 1);
    QCOMPARE(menus.first().at(0).toString(), name);
    QCOMPARE(menus.first().at(1).toPoint(), QCursor::pos());
}

void TestPlayerList::otherLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("warns");

    // Links with other schemes are ignored silently. A user: link to an id not shown, or to a
    // name, must log the warning.
    QTest::addRow("another scheme") << "http://example.org/42" << false;
    QTest::addRow("mail") << "mailto:42@example.org" << false;
    QTest::addRow("player not shown") << "user:43" << true;
    QTest::addRow("a name instead of an id") << "user://Mei" << true;
}

void TestPlayerList::otherLinks()
{
    QFETCH(QString, link);
    QFETCH(bool, warns);

    NameServer server;
    server.names = { { 42, "Mei" } };
    QCOMPARE(server.start(), QString());
    QVERIFY(learn(server, { 42 }));
    PlayerList list;
    list.setPlayerDb(&server.db);
    list.onPlayers({ 42 });
    QCOMPARE(list.shownNames(), QStringList { "Mei" });

    QSignalSpy menus(&list, &PlayerList::userMenuRequested);
    // ignoreMessage also makes the test fail if the expected warning never comes.
    if (warns)
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^player list: link to a player not shown")));
    list.onLinkActivated(link);
    QCOMPARE(menus.count(), 0);
    // The list's own link still works.
    list.onLinkActivated(QStringLiteral("user:42"));
    QCOMPARE(menus.count(), 1);
    QCOMPARE(menus.first().at(0).toString(), QStringLiteral("Mei"));
}

MJ_TEST_MAIN(TestPlayerList)
#include "tst_playerlist.moc"
