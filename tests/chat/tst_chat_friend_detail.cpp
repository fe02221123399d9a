// The friend details: status texts, the tables read from the best presence, the buttons'
// states and signals, and remote text kept plain.

#include "account/PlayerDb.h"
#include "app/Identity.h"
#include "chat/FriendDetailWindow.h"
#include "server/ConnectionManager.h"
#include "support/FakeXmppAccountLink.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "xmpp/IqRoster.h"
#include "xmpp/StreamElements.h"
#include "xmpp/XMPPRosterModel.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

XMPPRosterItem friendItem(
    int flags, int availability, const QString& status = QString(), const QStringList& tables = QStringList())
{
    XMPPRosterItem item;
    item.jid = QStringLiteral("42@chat.test");
    item.subscribeFlags = flags;
    if (availability >= 0) {
        xmpp::PresenceStanza stanza;
        stanza.from = XMPPJid::fromString(QStringLiteral("42@chat.test/pc"));
        XMPPPresence::applyAvailability(availability, stanza);
        // Only a null status is skipped; an empty but non-null string would still be stored as a
        // status.
        if (!status.isNull())
            stanza.statuses.insert(QStringLiteral("UND"), status);
        stanza.tablePaths = QSet<QString>(tables.cbegin(), tables.cend());
        item.presences.insert(QStringLiteral("pc"), XMPPPresence(stanza));
    }
    return item;
}

// The members are declared in this order because db takes the addresses of cm and link, and
// members are initialised in declaration order.
struct Pane {
    Pane()
    {
        // The name carries markup so the tests can check that it is shown literally rather than
        // rendered.
        cm.setPlayerName(42, QStringLiteral("<b>Kim</b>"));
        // Without a player db, setRosterItem throws std::runtime_error (see needsPlayerDb).
        window.setPlayerDb(&db);
    }
    ConnectionManager cm { false };
    FakeXmppAccountLink link;
    PlayerDb db { &cm, &link };
    FriendDetailWindow window;
};

}

class TestChatFriendDetail : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void statusTexts_data();
    void statusTexts();
    void tablesFromBestPresence();
    void buttons();
    void needsPlayerDb();
};

void TestChatFriendDetail::initTestCase()
{
    registerResourceBundles();
    setupSearchPaths({});
}

void TestChatFriendDetail::statusTexts_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("availability");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("text");
    // Per these rows, flags 2 gives an empty text even with an online presence, and flags 1
    // without any presence gives "offline".
    QTest::addRow("not a friend") << 2 << 2 << QString() << QString();
    QTest::addRow("no presence") << 1 << -1 << QString() << QStringLiteral("offline");
    QTest::addRow("online") << 1 << 2 << QString() << QStringLiteral("online");
    QTest::addRow("asked, away") << 4 << 3 << QString() << QStringLiteral("away");
    // The %1 in the status must come out unchanged, so the status is not used as an argument
    // placeholder when the sentence is built.
    QTest::addRow("busy with status") << 3 << 5 << QStringLiteral("at lunch %1")
                                      << QStringLiteral("Busy with status \"at lunch %1\"");
}

void TestChatFriendDetail::statusTexts()
{
    QFETCH(int, flags);
    QFETCH(int, availability);
    QFETCH(QString, status);
    QFETCH(QString, text);
    QCOMPARE(FriendDetailWindow::statusText(friendItem(flags, availability, status)), text);
}

void TestChatFriendDetail::tablesFromBestPresence()
{
    Pane pane;
    // Each path's last segment becomes a table id and the rest becomes a filter path.
    // "101/Regular/Beginners/42" gives 42 and "101/Regular/Beginners", and "101/mtt/3/7" gives 7
    // and "101/mtt/3". "101/Regular/not-a-number" yields neither an id nor a path.
    pane.window.setRosterItem(friendItem(xmpp::SubscribedTo, XMPPPresence::Online, QStringLiteral("<i>hi</i>"),
        { QStringLiteral("101/Regular/Beginners/42"), QStringLiteral("101/mtt/3/7"),
            QStringLiteral("101/Regular/not-a-number") }));
    QCOMPARE(pane.window.playerId(), 42);
    QList<int> ids(pane.window.tableFilter().tableIds.cbegin(), pane.window.tableFilter().tableIds.cend());
    // Sorted so the comparison does not depend on the order of the id container.
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, QList<int>({ 7, 42 }));
    QStringList paths = pane.window.tableFilter().paths;
    paths.sort();
    QCOMPARE(paths, QStringList({ QStringLiteral("101/Regular/Beginners"), QStringLiteral("101/mtt/3") }));
    // The comparison is by address: the list model uses the window's own filter object.
    QCOMPARE(pane.window.tableListModel().filter(), &pane.window.tableFilter());

    auto* name = pane.window.findChild<QLabel*>(QStringLiteral("nameLabel"));
    auto* status = pane.window.findChild<QLabel*>(QStringLiteral("presenceAndStatusLabel"));
    // Both labels use plain text, so the markup in the name and in the status appears as typed.
    QCOMPARE(name->text(), QStringLiteral("<b>Kim</b>"));
    QCOMPARE(name->textFormat(), Qt::PlainText);
    QCOMPARE(status->text(), QStringLiteral("Online with status \"<i>hi</i>\""));
    QCOMPARE(status->textFormat(), Qt::PlainText);
    QCOMPARE(pane.window.windowTitle(), QStringLiteral("Friend details for <b>Kim</b>"));
    pane.window.displayStatusIcon(true);
    // A fixed size keeps the grabbed picture comparable between runs; the only check is that the
    // grab is not empty.
    pane.window.resize(283, 290);
    pane.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane.window));
    QVERIFY(!mjtest::grab(&pane.window, QStringLiteral("friend-details")).isEmpty());

    // Another friend without presence: no tables, and the filter is gone.
    XMPPRosterItem other = friendItem(xmpp::SubscribedTo, -1);
    pane.window.setRosterItem(other);
    QVERIFY(pane.window.tableFilter().tableIds.isEmpty());
    // After a friend without any presence, the model's filter pointer is null, not merely empty.
    QCOMPARE(pane.window.tableListModel().filter(), nullptr);
    QCOMPARE(status->text(), QStringLiteral("offline"));
}

void TestChatFriendDetail::buttons()
{
    Pane pane;
    auto* message = pane.window.findChild<QPushButton*>(QStringLiteral("messageButton"));
    auto* remove = pane.window.findChild<QPushButton*>(QStringLiteral("removeButton"));
    auto* join = pane.window.findChild<QPushButton*>(QStringLiteral("joinButton"));
    QVERIFY(message && remove && join);
    pane.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane.window));
    // Before any roster item is set, the message button is hidden and removal is disabled.
    QVERIFY(!message->isVisible());
    QVERIFY(!remove->isEnabled());

    // The signal name is spelled as the class declares it.
    QSignalSpy chats(&pane.window, &FriendDetailWindow::reqestChat);
    QSignalSpy removals(&pane.window, &FriendDetailWindow::removeClicked);
    QSignalSpy joins(&pane.window, &FriendDetailWindow::joinTable);
    pane.window.setRosterItem(friendItem(xmpp::SubscribedTo, XMPPPresence::Online));
    QVERIFY(remove->isEnabled());
    QVERIFY(mjtest::click(remove));
    QCOMPARE(removals.count(), 1);
    // No table chosen: nothing to join.
    QVERIFY(mjtest::click(join));
    QCOMPARE(joins.count(), 0);

    // The message button stays hidden until this call, so it cannot be clicked before.
    pane.window.showMessageButton();
    QVERIFY(mjtest::click(message));
    QCOMPARE(chats.count(), 1);
    // The chat request carries the bare jid, without the "/pc" resource of the presence.
    QCOMPARE(chats.at(0).at(0).value<XMPPJid>().toString(), QStringLiteral("42@chat.test"));

    pane.window.clear();
    QVERIFY(!remove->isEnabled());
    QCOMPARE(pane.window.playerId(), -1);
    // No friend shown, none named.
    QCOMPARE(pane.window.windowTitle(), QStringLiteral("Friend Details"));
    // After clear the click still reaches the button, but no chat is requested because no friend
    // is shown.
    QVERIFY(mjtest::click(message));
    QCOMPARE(chats.count(), 1);
}

void TestChatFriendDetail::needsPlayerDb()
{
    FriendDetailWindow window;
    // No player db was set on this window, so showing any roster item must throw.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, window.setRosterItem(friendItem(1, 2)));
}

MJ_TEST_MAIN(TestChatFriendDetail)
#include "tst_chat_friend_detail.moc"
