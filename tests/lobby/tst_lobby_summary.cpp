// The lobby summary: the counts and the latest logins of the last summary, before any
// summary and after a language change, against the demo lobby's answer.

#include "account/PlayerDb.h"
#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "lobby/LobbySummary.h"
#include "lobby/PlayerList.h"
#include "server/ConnectionManager.h"
#include "support/DemoLobbyPeer.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "ui/ULabel.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// Prefers a ULabel's full, unelided text, then a plain QLabel's text. A missing label yields "<no
// name>", so the failed compare names it.
QString text(const LobbySummary& summary, const char* name)
{
    if (const auto* l = summary.findChild<ULabel*>(QLatin1String(name)))
        return l->fullText();
    const auto* label = summary.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// isVisibleTo the summary, so this works before the summary is shown.
bool headingShown(const LobbySummary& summary)
{
    return summary.findChild<QWidget*>(QStringLiteral("latestLoginsLabel"))->isVisibleTo(&summary);
}

// Player names the connection already knows, so the list answers at once.
struct Known {
    mjtest::DemoLobbyPeer peer;
    ConnectionManager cm { false };
    PlayerDb db { &cm, nullptr };

    Known()
    {
        peer.names = { { 1001, "Mei" }, { 1002, "Jun" }, { 1003, "Ana" }, { 1004, "Bo" }, { 1005, "Cy" } };
        QVERIFY(peer.logIn(cm));
    }
};

}

// Checks the labels and the login list of LobbySummary against summaries fed by hand or answered
// by the demo lobby.
class TestLobbySummary : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void beforeFirstSummary();
    void summaries_data();
    void summaries();
    void languageChangeBeforeSummary();
    void menuRequestPassedOn();
    void fromTheServer();
};

void TestLobbySummary::initTestCase()
{
    setupSearchPaths({});
}

// Before any summary the counts are empty and the "Latest logins:" heading stays hidden.
void TestLobbySummary::beforeFirstSummary()
{
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    LobbySummary summary;
    QCOMPARE(summary.objectName(), QStringLiteral("lobbySummary"));
    QCOMPARE(text(summary, "lobbySummaryHeaderLabel"), QStringLiteral("Lobby"));
    QCOMPARE(text(summary, "latestLoginsLabel"), QStringLiteral("Latest logins:"));
    QVERIFY(!headingShown(summary));
    QCOMPARE(text(summary, "playersOnline"), QString());
    QCOMPARE(text(summary, "tablesInPlay"), QString());
    QCOMPARE(summary.playerList()->objectName(), QStringLiteral("playerList"));
}

// Each row feeds its summaries in order; only the last one decides the labels and the names. For
// example, five ids yield only the first four names, in the order given.
void TestLobbySummary::summaries_data()
{
    QTest::addColumn<QList<lobby_summary_t>>("received");
    QTest::addColumn<QString>("online");
    QTest::addColumn<QString>("inPlay");
    QTest::addColumn<QStringList>("names");

    QTest::addRow("one summary") << QList<lobby_summary_t> { { 57, 3, { 1001, 1003 } } } << "Players online: 57"
                                 << "Tables in play: 3" << QStringList { "Mei", "Ana" };
    QTest::addRow("empty login list still shows the heading")
        << QList<lobby_summary_t> { { 0, 0, {} } } << "Players online: 0"
        << "Tables in play: 0" << QStringList {};
    QTest::addRow("a second with fewer logins replaces the list")
        << QList<lobby_summary_t> { { 57, 3, { 1001, 1002, 1003 } }, { 58, 4, { 1004 } } } << "Players online: 58"
        << "Tables in play: 4" << QStringList { "Bo" };
    QTest::addRow("at most four names") << QList<lobby_summary_t> { { 9, 1, { 1005, 1004, 1003, 1002, 1001 } } }
                                        << "Players online: 9"
                                        << "Tables in play: 1" << QStringList { "Cy", "Bo", "Ana", "Jun" };
    // Counts as plain decimal numbers, without grouping.
    QTest::addRow("large counts") << QList<lobby_summary_t> { { 12345, 1000, {} } } << "Players online: 12345"
                                  << "Tables in play: 1000" << QStringList {};
}

void TestLobbySummary::summaries()
{
    QFETCH(QList<lobby_summary_t>, received);
    QFETCH(QString, online);
    QFETCH(QString, inPlay);
    QFETCH(QStringList, names);

    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    Known known;
    LobbySummary summary;
    summary.setPlayerDb(&known.db);
    for (const lobby_summary_t& s : received)
        summary.onLobbySummary(s);
    // Any summary shows the heading, even one with no logins.
    QVERIFY(headingShown(summary));
    QCOMPARE(text(summary, "playersOnline"), online);
    QCOMPARE(text(summary, "tablesInPlay"), inPlay);
    QTRY_COMPARE(summary.playerList()->shownNames(), names);
    // summary() keeps the last summary received.
    QCOMPARE(summary.summary(), received.last());
}

// A language change before any summary shows zero counts in the new language and keeps the heading
// hidden; switching back restores the English text.
void TestLobbySummary::languageChangeBeforeSummary()
{
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    LobbySummary summary;
    summary.show();
    QVERIFY(translations.setLanguage(QStringLiteral("ja")));
    QTRY_COMPARE(text(summary, "playersOnline"), QStringLiteral("オンラインのプレイヤー: 0"));
    QCOMPARE(text(summary, "tablesInPlay"), QStringLiteral("対局中のテーブル: 0"));
    QCOMPARE(text(summary, "lobbySummaryHeaderLabel"), QStringLiteral("ロビー"));
    QCOMPARE(text(summary, "latestLoginsLabel"), QStringLiteral("最近のログイン:"));
    // Still no summary: the heading stays hidden.
    QVERIFY(!headingShown(summary));
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    QTRY_COMPARE(text(summary, "playersOnline"), QStringLiteral("Players online: 0"));
}

// A menu request from the player list is passed on by the summary with the same name and point.
void TestLobbySummary::menuRequestPassedOn()
{
    LobbySummary summary;
    QSignalSpy menu(&summary, &LobbySummary::userMenuRequested);
    emit summary.playerList()->userMenuRequested(QStringLiteral("Mei"), QPoint(12, 34));
    QCOMPARE(menu.count(), 1);
    QCOMPARE(menu[0][0].toString(), QStringLiteral("Mei"));
    QCOMPARE(menu[0][1].toPoint(), QPoint(12, 34));
}

// The demo lobby answers with 57 players online. Tables in play are counted as the tables whose
// seated count equals their seats, and the latest logins are Mei, Jun and Ana.
void TestLobbySummary::fromTheServer()
{
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    Known known;
    LobbySummary summary;
    summary.setPlayerDb(&known.db);
    QObject::connect(&known.cm, &ConnectionManager::lobbySummary, &summary, &LobbySummary::onLobbySummary);
    QSignalSpy answers(&known.cm, &ConnectionManager::lobbySummary);
    known.cm.query_lobby_summary();
    // Waits up to 5000 ms for the answer.
    QVERIFY(answers.wait(5000));
    QCOMPARE(text(summary, "playersOnline"), QStringLiteral("Players online: 57"));
    int full = 0;
    for (const auto& t : known.peer.lobby.tables())
        full += t.seated == t.seats ? 1 : 0;
    QCOMPARE(text(summary, "tablesInPlay"), QStringLiteral("Tables in play: %1").arg(full));
    QTRY_COMPARE(summary.playerList()->shownNames(), (QStringList { "Mei", "Jun", "Ana" }));
    summary.resize(220, 200);
    summary.show();
    QVERIFY(QTest::qWaitForWindowExposed(&summary));
    mjtest::grab(&summary, QStringLiteral("summary"));
}

MJ_TEST_MAIN(TestLobbySummary)
#include "tst_lobby_summary.moc"
