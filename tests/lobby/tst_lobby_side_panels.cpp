// The lobby's side panels and the table selector together, filled from the demo lobby over
// the scripted game server and drawn under the default style sheet, as a user sees them.

#include "app/Identity.h"
#include "base/Utils.h"
#include "lobby/LobbySummary.h"
#include "lobby/PlayerList.h"
#include "lobby/SelectorButton.h"
#include "lobby/TableModel.h"
#include "lobby/TablePreview.h"
#include "lobby/TablePreviewPlayersWidget.h"
#include "lobby/TableSelector.h"
#include "server/ConnectionManager.h"
#include "support/DemoLobbyPeer.h"
#include "support/LobbyClient.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "ui/ULabel.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// Builds the selector, summary and preview in one window and checks what they show once the demo
// lobby has answered.
class TestLobbySidePanels : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void filledFromTheDemoLobby();
};

// Loads the default style sheet for the whole application, so every widget is drawn as it would be
// for a user; cleanupTestCase clears it again.
void TestLobbySidePanels::initTestCase()
{
    setupSearchPaths({});
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
}

void TestLobbySidePanels::cleanupTestCase()
{
    qApp->setStyleSheet(QString());
}

void TestLobbySidePanels::filledFromTheDemoLobby()
{
    mjtest::DemoLobbyPeer peer;
    peer.names
        = { { 1001, "Mei" }, { 1002, "Jun" }, { 1003, "Ana" }, { 1010, "Kenta" }, { 1011, "Lin" }, { 1012, "Oskar" } };
    // Player ids seated at table 2002; their names come from the list above, and the preview shows
    // Oskar in seat 2.
    peer.seated[2002] = { 1012, 1010, 1011 };
    mjtest::LobbyClient client;
    TableModel& model = client.model;
    ConnectionManager& cm = client.cm;
    // An empty string means the client logged in and filled its table model.
    QCOMPARE(client.logInAndFill(peer), QString());

    QWidget window;
    window.setObjectName(QStringLiteral("sidePanels"));
    window.setStyleSheet(QStringLiteral("#sidePanels { background-color: #3b2414; }"));
    auto* column = new QVBoxLayout(&window);
    auto* selector = new TableSelector(&window);
    column->addWidget(selector);
    auto* row = new QHBoxLayout;
    auto* summary = new LobbySummary(&window);
    summary->setFixedWidth(190);
    auto* preview = new TablePreview(&window);
    preview->setFixedWidth(330);
    row->addWidget(summary, 0, Qt::AlignTop);
    row->addWidget(preview, 0, Qt::AlignTop);
    column->addLayout(row);

    summary->setPlayerDb(&client.players);
    QObject::connect(&cm, &ConnectionManager::lobbySummary, summary, &LobbySummary::onLobbySummary);
    preview->setTableModel(&model);
    preview->setConnectionManager(&cm);
    preview->setPlayerDb(&client.players);
    selector->setLocalizationDb(&client.names);

    // The spy lets the test wait for the one summary answer before checking the list.
    QSignalSpy summaries(&cm, &ConnectionManager::lobbySummary);
    cm.query_lobby_summary();
    QTRY_COMPARE(summaries.count(), 1);

    // Three tables come from the table model. Table 811 is built by hand, and its tooltip falls
    // back to "Table(811)".
    for (qint32 id : { 2001, 2005, 2008 })
        selector->addTable(model.tableInfo(id));
    TableInfo tournament;
    tournament.id = 811;
    tournament.address = QStringLiteral("101/mtt/7");
    tournament.gameType = 1;
    selector->addTable(tournament);
    selector->setCurrentTable(2005);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    selector->onTableActivity(2008, true, TimeSpan(now, now.addSecs(25)));
    // 2005 is the current table, so its activity raises no attention, unlike 2008's.
    selector->onTableActivity(2005, true, TimeSpan(now, now.addSecs(12)));
    preview->onPreviewTable(2002);

    window.resize(560, 470);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(preview->players()->seatWidget(2)->screenName(), QStringLiteral("Oskar"));
    // The players have no photo of their own: the default pictures.
    for (const QString& jid : client.chat.vCardRequests)
        client.chat.answerVCard(jid, QImage(), QByteArray());
    QTRY_COMPARE(summary->playerList()->shownNames(), (QStringList { "Mei", "Jun", "Ana" }));

    QCOMPARE(preview->findChild<ULabel*>(QStringLiteral("tablePreviewHeaderLabel"))->fullText(),
        QStringLiteral("Classic high stakes 2002"));
    QCOMPARE(selector->button(2005)->toolTip(), QStringLiteral("East only 2005"));
    QCOMPARE(selector->button(811)->toolTip(), QStringLiteral("Table(811)"));
    QVERIFY(selector->button(2008)->attention());
    QVERIFY(!selector->button(2005)->attention());
    QVERIFY(!mjtest::grab(&window, QStringLiteral("side-panels")).isEmpty());
    // One release brings the count to zero, so none of the panels took a hold of its own on this
    // path.
    model.unsubscribe(QStringLiteral("101/Regular"));
    QTRY_COMPARE(model.subscriptionCount(QStringLiteral("101/Regular")), 0);
}

MJ_TEST_MAIN(TestLobbySidePanels)
#include "tst_lobby_side_panels.moc"
