// The lobby tab as a logged-in user sees it: the table selector in the top bar, the table
// list under the "Play" tab and the lobby summary and table preview beside it, filled from
// the demo lobby over the scripted game server and drawn in the client's own style.

#include "app/Identity.h"
#include "domain/ServerTypes.h"
#include "lobby/LobbyCells.h"
#include "lobby/LobbySummary.h"
#include "lobby/LobbyWindow.h"
#include "lobby/PlayerList.h"
#include "lobby/SelectorButton.h"
#include "lobby/TablePreview.h"
#include "lobby/TablePreviewPlayersWidget.h"
#include "lobby/TableSelector.h"
#include "support/DemoLobbyPeer.h"
#include "support/LobbyClient.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "ui/MahjongStyle.h"
#include "ui/ULabel.h"
#include "ui/UTabWidget.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QMainWindow>
#include <QPalette>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

namespace {

// A box of the side frame: the container the style sheet knows, holding one panel.
QFrame* sideBox(const char* name, QWidget* panel)
{
    auto* box = new QFrame;
    box->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    return box;
}

int rowOfTable(const QAbstractItemModel* model, qint32 tableId)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data(LobbyRoles::Id).toInt() == tableId)
            return row;
    }
    return -1;
}

// Labels of the panel whose text does not fit the width they were given; labels that elide
// by design (ULabel) and word-wrapped ones are left out.
QStringList clippedLabels(const QWidget* panel)
{
    QStringList clipped;
    for (const QLabel* label : panel->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(panel) || label->wordWrap() || qobject_cast<const ULabel*>(label)
            || label->text().isEmpty())
            continue;
        if (label->sizeHint().width() > label->width())
            clipped << QStringLiteral("%1 (%2 > %3)")
                           .arg(label->objectName())
                           .arg(label->sizeHint().width())
                           .arg(label->width());
    }
    return clipped;
}

}

class TestLobbyTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void filledFromTheDemoLobby_data();
    void filledFromTheDemoLobby();

private:
    QPalette m_palette;
};

void TestLobbyTab::initTestCase()
{
    setupSearchPaths({});
    // The client's look, as its start sets it up.
    m_palette = qApp->palette();
    QApplication::setStyle(new mj::MahjongStyle);
    qApp->setPalette(mj::clientPalette(qApp->palette()));
    qApp->setStyleSheet(mj::clientStyleSheet());
}

void TestLobbyTab::cleanupTestCase()
{
    qApp->setStyleSheet(QString());
    qApp->setPalette(m_palette);
}

void TestLobbyTab::filledFromTheDemoLobby_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("speed"); // of table 2002
    QTest::addRow("en") << "en"
                        << "20 seconds";
    QTest::addRow("ja") << "ja"
                        << "20 秒";
    QTest::addRow("zh") << "zh"
                        << "20 秒";
    QTest::addRow("zh_TW") << "zh_TW"
                           << "20 秒";
}

void TestLobbyTab::filledFromTheDemoLobby()
{
    // The demo lobby names its tables in English for every language but German.
    QFETCH(QString, language);
    QFETCH(QString, speed);
    mjtest::DemoLobbyPeer peer;
    peer.names
        = { { 1001, "Mei" }, { 1002, "Jun" }, { 1003, "Ana" }, { 1010, "Kenta" }, { 1011, "Lin" }, { 1012, "Oskar" } };
    peer.seated[2002] = { 1012, 1010, 1011 };
    mjtest::LobbyClient client(language);
    ConnectionManager& cm = client.cm;
    TableModel& model = client.model;
    QCOMPARE(client.logInAndFill(peer, QStringLiteral("101/Practice")), QString());

    // The logged-in page of the main window, cut down to the lobby tab.
    QMainWindow main;
    main.setObjectName(QStringLiteral("MainView"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("loggedInWidget"));
    main.setCentralWidget(page);
    auto* pageLayout = new QVBoxLayout(page);
    auto* topBar = new QFrame;
    topBar->setObjectName(QStringLiteral("topBar"));
    auto* topLayout = new QHBoxLayout(topBar);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto* balance = new QLabel(balanceText(250000, 0));
    balance->setObjectName(QStringLiteral("topBarAccountBalanceLabel"));
    auto* selector = new TableSelector;
    selector->setObjectName(QStringLiteral("tableSelector"));
    topLayout->addWidget(balance);
    topLayout->addWidget(selector, 1);
    pageLayout->addWidget(topBar);

    auto* row = new QHBoxLayout;
    auto* tabs = new UTabWidget;
    tabs->setObjectName(QStringLiteral("mainTabs"));
    tabs->setMinimumSize(640, 480);
    auto* window = new LobbyWindow;
    tabs->addTab(window, QStringLiteral("Play"));
    tabs->setTabIcon(0, QIcon(QStringLiteral("resources:tabicons/lobby.png")));
    row->addWidget(tabs, 1);
    auto* side = new QFrame;
    side->setObjectName(QStringLiteral("sideFrame"));
    side->setMinimumWidth(330);
    side->setMaximumWidth(330);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    auto* summary = new LobbySummary;
    summary->setObjectName(QStringLiteral("lobbySummary"));
    auto* preview = new TablePreview;
    preview->setObjectName(QStringLiteral("tablePreview"));
    sideLayout->addWidget(sideBox("lobbySummaryContainer", summary));
    sideLayout->addWidget(sideBox("tablePreviewContainer", preview));
    sideLayout->addStretch(1);
    row->addWidget(side);
    pageLayout->addLayout(row, 1);

    summary->setPlayerDb(&client.players);
    QObject::connect(&cm, &ConnectionManager::lobbySummary, summary, &LobbySummary::onLobbySummary);
    preview->setTableModel(&model);
    preview->setConnectionManager(&cm);
    preview->setPlayerDb(&client.players);
    selector->setLocalizationDb(&client.names);
    QObject::connect(window, &LobbyWindow::tableSelected, preview, &TablePreview::onPreviewTable);
    QSignalSpy summaries(&cm, &ConnectionManager::lobbySummary);
    cm.query_lobby_summary();
    window->setTableModel(&model);

    // The window subscribes the regular part of the lobby tree; the list shows all of it.
    int regular = 0;
    for (const fakeserver::DemoTable& t : peer.lobby.tables())
        regular += t.address.rfind("101/Regular/", 0) == 0 ? 1 : 0;
    QTreeView* view = window->tableView();
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), regular, 5000);
    QTRY_COMPARE(summaries.count(), 1);

    for (qint32 id : { 2001, 2005, 2008 })
        selector->addTable(model.tableInfo(id));
    selector->setCurrentTable(2005);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    selector->onTableActivity(2008, true, TimeSpan(now, now.addSecs(25)));

    main.resize(1280, 800);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const int row2002 = rowOfTable(view->model(), 2002);
    QVERIFY(row2002 >= 0);
    QVERIFY(mjtest::click(view->viewport(), view->visualRect(view->model()->index(row2002, 1)).center()));
    QTRY_COMPARE(preview->players()->seatWidget(2)->screenName(), QStringLiteral("Oskar"));
    for (const QString& jid : client.chat.vCardRequests)
        client.chat.answerVCard(jid, QImage(), QByteArray());
    QTRY_COMPARE(summary->playerList()->shownNames(), (QStringList { "Mei", "Jun", "Ana" }));

    QCOMPARE(preview->findChild<ULabel*>(QStringLiteral("tablePreviewHeaderLabel"))->fullText(),
        QStringLiteral("Classic high stakes 2002"));
    QCOMPARE(view->model()->index(row2002, 0).data().toString(), QStringLiteral("Classic high stakes 2002"));
    QCOMPARE(selector->button(2005)->toolTip(), QStringLiteral("East only 2005"));
    QCOMPARE(preview->findChild<QLabel*>(QStringLiteral("speedValue"))->text(), speed);
    QVERIFY(!mjtest::grab(&main, QStringLiteral("lobby-window-") + language).isEmpty());
    // Nothing the user must read is cut off.
    for (const QWidget* panel : std::initializer_list<const QWidget*> { preview, summary, window }) {
        const QStringList clipped = clippedLabels(panel);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(", "))));
    }

    // The window lets its paths go when it closes; then the practice path goes too.
    delete window;
    QTRY_COMPARE(model.subscribedPaths(), QStringList { QStringLiteral("101/Practice") });
    model.unsubscribe(QStringLiteral("101/Practice"));
    QTRY_COMPARE(model.subscribedPaths(), QStringList());
}

MJ_TEST_MAIN(TestLobbyTab)
#include "tst_lobby_tab.moc"
