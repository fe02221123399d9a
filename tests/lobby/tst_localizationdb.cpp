// Table names per language and lobby path: lookups, answers of the localization service,
// the batch of unknown paths and the language change, alone and against the scripted
// game server.

#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "lobby/LobbyController.h"
#include "lobby/LocalizationDb.h"
#include "lobby/TableModel.h"
#include "server/ConnectionManager.h"
#include "support/DemoLobbyPeer.h"
#include "support/TestEnv.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Only id, address and gameType are set; every other TableInfo field keeps its default. A gameType
// of 1 is what the tournament test uses to get a translated name instead of a stored one.
TableInfo table(qint32 id, const QString& address, int gameType = 0)
{
    TableInfo t;
    t.id = id;
    t.address = address;
    t.gameType = gameType;
    return t;
}

// Each pair becomes a LocalizedTableName whose first field is false, with the path and the name
// converted from UTF-8. The path is left in whatever slash form the test writes, so normalisation
// stays the database's job.
std::vector<LocalizedTableName> entries(std::initializer_list<std::pair<const char*, const char*>> list)
{
    std::vector<LocalizedTableName> out;
    for (const auto& [path, name] : list)
        out.push_back({ false, QString::fromUtf8(path), QString::fromUtf8(name) });
    return out;
}

// Copies pendingPaths() into a QStringList so QCOMPARE can match it whole. The order is the
// container's own: the expected lists below are alphabetical, and a duplicate path appears only
// once.
QStringList pending(const LocalizationDb& db)
{
    QStringList out;
    for (const QString& p : db.pendingPaths())
        out << p;
    return out;
}

// Finds the timer by its object name. The result is null if no child carries that name, so callers
// verify it before using it.
QTimer* batchTimer(LocalizationDb& db)
{
    return db.findChild<QTimer*>(QStringLiteral("batchTimer"));
}

// Raises the timer's timeout signal through the meta-object, so a batch runs at once instead of
// after the 3000 ms interval. The timer must already be active, just as it would be for a real
// tick.
void fire(QTimer* timer)
{
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}

// The demo lobby, which records every localized-names request.
struct DemoServer : mjtest::DemoLobbyPeer {
    // Every localized-names request the demo peer saw, in the order it saw them. The tests check
    // both the count and the last entry.
    std::vector<styx::localized_table_names_request> nameRequests() const
    {
        return sent<styx::localized_table_names_request>();
    }
};

// A language of the shipped translations, chosen for the test.
struct Language {
    // The database keeps a pointer to these translations. For that reason each test declares its
    // Language before the LocalizationDb that uses it, so the Language is destroyed after it.
    TranslationsManager translations;
    explicit Language(const QString& code) { QVERIFY(translations.setLanguage(code)); }
};

}

class TestLocalizationDb : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void lookup_data();
    void lookup();
    void tournamentTableInEveryLanguage_data();
    void tournamentTableInEveryLanguage();
    void answerPaths_data();
    void answerPaths();
    void answerSignals_data();
    void answerSignals();
    void languagesKeptApart();
    void batchSendsEachPathOnce();
    void pathsBeforeFirstAnswerDropped();
    void languageChange();
    void nameForId();
    void namesFromTheServer();
};

// Runs once, before any test function builds a Language.
void TestLocalizationDb::initTestCase()
{
    setupSearchPaths({});
}

// For the current language "en", an answer's path "/Regular/Classic/" is stored under the key
// "101/Regular/Classic". Each {tableId} is replaced by the id: "Table {tableId} ({tableId})" with
// id 12 becomes "Table 12 (12)". The replacement is case-sensitive, so "{TableId}" stays as
// written. Any miss returns "" and queues the address exactly as given. That includes the server's
// own path form and a path only the "de" answer holds. An empty address is neither named nor
// queued.
void TestLocalizationDb::lookup_data()
{
    QTest::addColumn<TableInfo>("info");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("pendingAfter");

    QTest::addRow("stored name") << table(5, "101/Regular/Classic") << "Classic" << QStringList {};
    QTest::addRow("placeholder twice") << table(12, "101/Regular/Twice") << "Table 12 (12)" << QStringList {};
    QTest::addRow("placeholder of another case stays")
        << table(12, "101/Regular/Case") << "Table {TableId}" << QStringList {};
    QTest::addRow("unknown path") << table(7, "101/Regular/Nowhere") << "" << QStringList { "101/Regular/Nowhere" };
    // Keys are the normalised paths; the server's own form is no key.
    QTest::addRow("server form of a path")
        << table(7, "/Regular/Classic/") << "" << QStringList { "/Regular/Classic/" };
    QTest::addRow("only the other language has it")
        << table(8, "101/Regular/German") << "" << QStringList { "101/Regular/German" };
    QTest::addRow("no path, nothing to ask") << table(9, "") << "" << QStringList {};
}

// The ConnectionManager never logs in, so queued paths just stay pending. Both answers arrive
// before the lookup, so the lookup is noted after the first answer and is not dropped.
void TestLocalizationDb::lookup()
{
    QFETCH(TableInfo, info);
    QFETCH(QString, name);
    QFETCH(QStringList, pendingAfter);

    Language en(QStringLiteral("en"));
    ConnectionManager cm(false);
    LocalizationDb db(&cm, &en.translations);
    db.onLocalizedTableNames(QStringLiteral("en"),
        entries({ { "/Regular/Classic/", "Classic" }, { "Regular/Twice", "Table {tableId} ({tableId})" },
            { "/Regular/Case", "Table {TableId}" } }));
    db.onLocalizedTableNames(QStringLiteral("de"), entries({ { "/Regular/German/", "Deutsch" } }));

    QCOMPARE(db.tableName(info), name);
    QCOMPARE(pending(db), pendingAfter);
}

// Tables with gameType 1 take their name from the translations, built from the table id, in every
// language tested.
void TestLocalizationDb::tournamentTableInEveryLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    QTest::addRow("en") << "en"
                        << "Table(57)";
    QTest::addRow("ja") << "ja"
                        << "テーブル(57)";
    QTest::addRow("zh") << "zh"
                        << "牌桌(57)";
    QTest::addRow("zh_TW") << "zh_TW"
                           << "牌桌(57)";
}

void TestLocalizationDb::tournamentTableInEveryLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, name);
    Language lang(language);
    ConnectionManager cm(false);
    LocalizationDb db(&cm, &lang.translations);
    // A stored name for the tournament path exists only to show that it is ignored.
    db.onLocalizedTableNames(language, entries({ { "/mtt/3/", "not this" } }));

    QCOMPARE(db.tableName(table(57, "101/mtt/3", 1)), name);
    // replace() changes name itself: "Table(57)" becomes "Table(58)". No path is queued even
    // though the second address was never answered.
    QCOMPARE(db.tableName(table(58, "101/mtt/unknown", 1)), name.replace("57", "58"));
    QCOMPARE(pending(db), QStringList {});
}

// A key is "101" followed by the server path with at most one leading and one trailing slash
// removed. So "//a//" becomes "101//a/", and both "" and "/" become "101/".
void TestLocalizationDb::answerPaths_data()
{
    QTest::addColumn<QString>("serverPath");
    QTest::addColumn<QString>("key");
    QTest::addRow("both slashes") << "/a/b/"
                                  << "101/a/b";
    QTest::addRow("trailing slash") << "a/b/"
                                    << "101/a/b";
    QTest::addRow("leading slash") << "/a/b"
                                   << "101/a/b";
    QTest::addRow("bare") << "a/b"
                          << "101/a/b";
    QTest::addRow("one slash off each end") << "//a//"
                                            << "101//a/";
    QTest::addRow("empty") << ""
                           << "101/";
    QTest::addRow("slash alone") << "/"
                                 << "101/";
}

// The static function is checked first. Then the same path is passed through a full answer and a
// lookup. With no ConnectionManager, answers and lookups still work; the name "N{tableId}" for id
// 4 comes back as "N4".
void TestLocalizationDb::answerPaths()
{
    QFETCH(QString, serverPath);
    QFETCH(QString, key);
    QCOMPARE(LocalizationDb::normalisedPath(serverPath), key);

    Language en(QStringLiteral("en"));
    LocalizationDb db(nullptr, &en.translations);
    db.onLocalizedTableNames(QStringLiteral("en"), { { false, serverPath, QStringLiteral("N{tableId}") } });
    QCOMPARE(db.tableName(table(4, key)), QStringLiteral("N4"));
}

// signalsPerAnswer gives how many tableNamesUpdated signals each answer must raise: one when
// anything new or different arrives, and none otherwise. In "same texts again", the second
// answer's "a" and "b/" normalise to the same keys with the same texts, so it raises nothing. In
// the duplicate row, "/b/" and "b" both map to "101/b" and the later text is kept.
void TestLocalizationDb::answerSignals_data()
{
    using Answers = QList<std::vector<LocalizedTableName>>;
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QList<int>>("signalsPerAnswer");
    QTest::addColumn<QString>("nameOfB");

    // Paths "/p/0/" to "/p/99/", each named "Name <i>"; index 42 is the only one changed in the
    // second answer.
    std::vector<LocalizedTableName> hundred;
    for (int i = 0; i < 100; ++i)
        hundred.push_back({ false, QStringLiteral("/p/%1/").arg(i), QStringLiteral("Name %1").arg(i) });
    std::vector<LocalizedTableName> oneChanged = hundred;
    oneChanged[42].name = QStringLiteral("Changed");

    QTest::addRow("same texts again") << Answers { entries({ { "/a/", "A" }, { "/b/", "B" } }),
        entries({ { "a", "A" }, { "b/", "B" } }) }
                                      << QList<int> { 1, 0 } << "B";
    QTest::addRow("one text changed") << Answers { entries({ { "/a/", "A" }, { "/b/", "B" } }),
        entries({ { "/a/", "A" }, { "/b/", "B2" } }) }
                                      << QList<int> { 1, 1 } << "B2";
    QTest::addRow("one new path") << Answers { entries({ { "/a/", "A" } }),
        entries({ { "/a/", "A" }, { "/b/", "B" } }) }
                                  << QList<int> { 1, 1 } << "B";
    QTest::addRow("empty answer") << Answers { {} } << QList<int> { 0 } << "";
    QTest::addRow("an empty text is a name too")
        << Answers { entries({ { "/b/", "" } }), entries({ { "/b/", "" } }) } << QList<int> { 1, 0 } << "";
    QTest::addRow("same key twice, the later wins")
        << Answers { entries({ { "/b/", "first" }, { "b", "second" } }) } << QList<int> { 1 } << "second";
    QTest::addRow("one of a hundred changed") << Answers { hundred, oneChanged } << QList<int> { 1, 1 } << "";
}

// The count for each answer is the difference in the spy's total before and after that one answer.
void TestLocalizationDb::answerSignals()
{
    using Answers = QList<std::vector<LocalizedTableName>>;
    QFETCH(Answers, answers);
    QFETCH(QList<int>, signalsPerAnswer);
    QFETCH(QString, nameOfB);

    Language en(QStringLiteral("en"));
    LocalizationDb db(nullptr, &en.translations);
    QSignalSpy updated(&db, &LocalizationDb::tableNamesUpdated);
    QList<int> counts;
    for (const auto& answer : answers) {
        const int before = int(updated.count());
        db.onLocalizedTableNames(QStringLiteral("en"), answer);
        counts << int(updated.count()) - before;
    }
    QCOMPARE(counts, signalsPerAnswer);
    QCOMPARE(db.tableName(table(1, "101/b")), nameOfB);
    // Only the hundred-path row also checks every stored name, so it shows the changed answer
    // replaced entry 42 and kept the other 99.
    if (QTest::currentDataTag() == QLatin1String("one of a hundred changed")) {
        for (int i = 0; i < 100; ++i) {
            const QString expected = i == 42 ? QStringLiteral("Changed") : QStringLiteral("Name %1").arg(i);
            QCOMPARE(db.tableName(table(1, QStringLiteral("101/p/%1").arg(i))), expected);
        }
    }
}

// An answer for a language other than the current one still raises a signal and is stored. Lookups
// keep using the current language, and a language never answered reports no names.
void TestLocalizationDb::languagesKeptApart()
{
    Language en(QStringLiteral("en"));
    LocalizationDb db(nullptr, &en.translations);
    QSignalSpy updated(&db, &LocalizationDb::tableNamesUpdated);
    db.onLocalizedTableNames(QStringLiteral("en"), entries({ { "/a/", "English {tableId}" } }));
    // Not the current language, and still news.
    db.onLocalizedTableNames(QStringLiteral("de"), entries({ { "/a/", "Deutsch {tableId}" } }));
    QCOMPARE(updated.count(), 2);
    QCOMPARE(db.tableName(table(3, "101/a")), QStringLiteral("English 3"));
    QVERIFY(db.hasNamesFor(QStringLiteral("de")));
    QVERIFY(!db.hasNamesFor(QStringLiteral("ja")));
}

// The batch timer repeats every 3000 ms and stays stopped until the first answer arrives.
void TestLocalizationDb::batchSendsEachPathOnce()
{
    Language en(QStringLiteral("en"));
    DemoServer demo;
    ConnectionManager cm(false);
    LocalizationDb db(&cm, &en.translations);
    QTimer* timer = batchTimer(db);
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 3000);
    QVERIFY(!timer->isSingleShot());
    QVERIFY(!timer->isActive());

    // Even an empty first answer starts the timer.
    db.onLocalizedTableNames(QStringLiteral("en"), {});
    QVERIFY(timer->isActive());
    // Nothing pending: a tick sends nothing.
    db.onPendingTableNameQueriesTimeout();

    // The same address looked up three times is queued once. An address without the "101/" prefix
    // is queued unchanged.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(db.tableName(table(40 + i, "101/Regular/Nowhere")), QString());
    QCOMPARE(db.tableName(table(50, "101/Regular/Elsewhere")), QString());
    QCOMPARE(db.tableName(table(51, "Regular/NoRoot")), QString());
    QCOMPARE(pending(db), (QStringList { "101/Regular/Elsewhere", "101/Regular/Nowhere", "Regular/NoRoot" }));

    // The spy waits for the server's answer, which the ConnectionManager passes on.
    QSignalSpy sent(&cm, &ConnectionManager::localizedTableNames);
    // The database is built before the login; it still sends its batch once the login is done.
    QVERIFY(demo.logIn(cm));
    // The first tick empties the queue. The second has nothing left to send, so exactly one
    // request must reach the server.
    fire(timer);
    QCOMPARE(pending(db), QStringList {});
    fire(timer);
    QTRY_COMPARE(demo.nameRequests().size(), std::size_t(1));
    const auto request = demo.nameRequests().front();
    QCOMPARE(request.locale, std::string("en"));
    // Sent paths lose the "101" prefix, so "101/Regular/Elsewhere" goes out as
    // "/Regular/Elsewhere". "Regular/NoRoot" has no prefix and goes out unchanged.
    QCOMPARE(request.paths, (std::vector<std::string> { "/Regular/Elsewhere", "/Regular/Nowhere", "Regular/NoRoot" }));
    // The server's answer names none of them: they are asked again at the next lookup.
    QTRY_COMPARE(sent.count(), 1);
    // The answer named none of the paths, so the sent paths were not kept; the next lookup queues
    // the address again.
    QCOMPARE(db.tableName(table(40, "101/Regular/Nowhere")), QString());
    QCOMPARE(pending(db), QStringList { "101/Regular/Nowhere" });
}

// Before the first answer the batch timer is stopped. An address looked up then is queued, but the
// first answer clears the whole queue.
void TestLocalizationDb::pathsBeforeFirstAnswerDropped()
{
    Language en(QStringLiteral("en"));
    LocalizationDb db(nullptr, &en.translations);
    QCOMPARE(db.tableName(table(1, "101/early")), QString());
    QCOMPARE(pending(db), QStringList { "101/early" });
    QVERIFY(!batchTimer(db)->isActive());

    db.onLocalizedTableNames(QStringLiteral("en"), entries({ { "/other/", "Other" } }));
    QCOMPARE(pending(db), QStringList {});
    // Still unknown: the next lookup notes it again.
    QCOMPARE(db.tableName(table(1, "101/early")), QString());
    QCOMPARE(pending(db), QStringList { "101/early" });
    // A second answer does not drop what was noted after the first.
    db.onLocalizedTableNames(QStringLiteral("en"), entries({ { "/other/", "Other" } }));
    QCOMPARE(pending(db), QStringList { "101/early" });
}

// The login comes first so that queryTableNames reaches the demo server.
void TestLocalizationDb::languageChange()
{
    DemoServer demo;
    ConnectionManager cm(false);
    QVERIFY(demo.logIn(cm));

    Language lang(QStringLiteral("en"));
    LocalizationDb db(&cm, &lang.translations);
    QSignalSpy answers(&cm, &ConnectionManager::localizedTableNames);
    // A full query; in namesFromTheServer its request carries an empty path list.
    db.queryTableNames();
    QVERIFY(answers.wait(5000));
    QCOMPARE(db.tableName(table(2001, "101/Regular/Classic/Low")), QStringLiteral("Classic low stakes 2001"));
    QCOMPARE(db.tableName(table(7, "101/Regular/Nowhere")), QString());
    QCOMPARE(pending(db), QStringList { "101/Regular/Nowhere" });

    // The translator's change reaches the names by itself; ja has none yet: one request
    // for all of them, however many change events the switch made.
    QVERIFY(lang.translations.setLanguage(QStringLiteral("ja")));
    QVERIFY(answers.wait(5000));
    QCOMPARE(pending(db), QStringList {});
    QTest::qWait(200);
    auto requests = demo.nameRequests();
    QCOMPARE(requests.size(), std::size_t(2));
    QCOMPARE(requests.back().locale, std::string("ja"));
    QCOMPARE(requests.back().paths, std::vector<std::string> {});
    QVERIFY(db.hasNamesFor(QStringLiteral("ja")));

    // Back to a language with names: nothing is asked.
    QVERIFY(lang.translations.setLanguage(QStringLiteral("en")));
    QTest::qWait(200);
    QCOMPARE(demo.nameRequests().size(), std::size_t(2));
    QCOMPARE(db.tableName(table(2001, "101/Regular/Classic/Low")), QStringLiteral("Classic low stakes 2001"));

    // The event alone, as a window passes it on, to an object without names of its language.
    Language zh(QStringLiteral("zh"));
    // A second database with "zh" translations on the same connection. The wait lets anything its
    // construction sends arrive before the count is taken.
    LocalizationDb fresh(&cm, &zh.translations);
    QTest::qWait(200);
    const std::size_t before = demo.nameRequests().size();
    QEvent change(QEvent::LanguageChange);
    // Two LanguageChange events, sent straight to the object, must result in a single "zh"
    // request.
    QVERIFY(QCoreApplication::sendEvent(&fresh, &change));
    QVERIFY(QCoreApplication::sendEvent(&fresh, &change));
    QVERIFY(answers.wait(5000));
    QTest::qWait(200);
    QCOMPARE(demo.nameRequests().size(), before + 1);
    QCOMPARE(demo.nameRequests().back().locale, std::string("zh"));
}

// tableNameForId finds the TableInfo through the table model and then names it as tableName does.
void TestLocalizationDb::nameForId()
{
    Language en(QStringLiteral("en"));
    ConnectionManager cm(false);
    LobbyController lobby(&cm);
    TableModel& model = *lobby.tableModel();
    LocalizationDb db(&cm, &en.translations);
    db.onLocalizedTableNames(QStringLiteral("en"), entries({ { "/Regular/A/", "Alpha {tableId}" } }));
    const TableInfo alpha = table(31, "101/Regular/A");
    const TableInfo unnamed = table(32, "101/Regular/B");

    // No model yet: nothing to look up, nothing asked.
    QCOMPARE(db.tableNameForId(31), QString());
    // Setting the model and subscribing are not enough: until a table's info arrives its id is
    // unknown, so nothing is named and nothing is queued.
    db.setTableModel(&model);
    model.subscribe(QStringLiteral("101/Regular"));
    QTRY_COMPARE(model.subscriptionCount(QStringLiteral("101/Regular")), 1);
    QCOMPARE(db.tableNameForId(31), QString());
    QCOMPARE(pending(db), QStringList {});

    // Emitting the connection's signal feeds the model as if the server had sent the table info.
    emit cm.tableInfoUpdate(alpha);
    emit cm.tableInfoUpdate(unnamed);
    QVERIFY(model.hasTable(31) && model.hasTable(32));
    QCOMPARE(db.tableNameForId(31), QStringLiteral("Alpha 31"));
    QCOMPARE(db.tableNameForId(32), QString());
    // Only the table without a stored name is queued.
    QCOMPARE(pending(db), QStringList { "101/Regular/B" });
    // Unsubscribing removes the tables from the model.
    model.unsubscribe(QStringLiteral("101/Regular"));
    QTRY_VERIFY(!model.hasTable(31));
}

// Every demo table must be named with its English name, with {tableId} replaced by its id. No path
// stays pending after the full answer.
void TestLocalizationDb::namesFromTheServer()
{
    // The login's query for every name, the names as the demo server sends them, and the
    // path the demo does not know asked for in the next batch.
    Language en(QStringLiteral("en"));
    DemoServer demo;
    ConnectionManager cm(false);
    QVERIFY(demo.logIn(cm));
    LocalizationDb db(&cm, &en.translations);
    QSignalSpy updated(&db, &LocalizationDb::tableNamesUpdated);

    db.queryTableNames();
    QVERIFY(updated.wait(5000));
    QCOMPARE(updated.count(), 1);
    const auto requests = demo.nameRequests();
    QCOMPARE(requests.size(), std::size_t(1));
    QCOMPARE(requests.front().locale, std::string("en"));
    QCOMPARE(requests.front().paths, std::vector<std::string> {});
    for (const auto& t : demo.lobby.tables()) {
        const TableInfo info = table(t.id, QString::fromStdString(t.address));
        QString expected = QString::fromStdString(t.englishName);
        QCOMPARE(db.tableName(info), expected.replace(QStringLiteral("{tableId}"), QString::number(t.id)));
    }
    QCOMPARE(pending(db), QStringList {});

    // The same answer again changes nothing.
    QSignalSpy answers(&cm, &ConnectionManager::localizedTableNames);
    db.queryTableNames();
    QVERIFY(answers.wait(5000));
    QCOMPARE(updated.count(), 1);
}

MJ_TEST_MAIN(TestLocalizationDb)
#include "tst_localizationdb.moc"
