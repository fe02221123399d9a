// The friends tab over a scripted XMPP peer: only friends are listed, the selected one is
// detailed, removal unsubscribes a follower and deletes any other entry, adding skips the
// own address and existing friends, and the search box follows the session.

#include "account/PlayerDb.h"
#include "app/Identity.h"
#include "chat/FriendDetailWindow.h"
#include "chat/FriendsWindow.h"
#include "server/ConnectionManager.h"
#include "support/FakeXmppAccountLink.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "xmpp/IqRoster.h"
#include "xmpp/XMPPRosterModel.h"
#include "xmppclient/ScriptedSession.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QtTest/QtTest>

namespace {

XMPPJid jidOf(qint32 pid)
{
    return XMPPJid(QStringLiteral("localhost"), QString::number(pid));
}

struct Tab {
    explicit Tab(const mjtest::TestCa& ca)
        : session(ca)
    {
        link.serverDomain = QStringLiteral("localhost");
        db.setPlayer(1, QStringLiteral("Me"));
        cm.setPlayerName(10, QStringLiteral("Ann"));
        cm.setPlayerName(11, QStringLiteral("Bob"));
        cm.setPlayerName(12, QStringLiteral("Cy"));
        cm.setPlayerName(13, QStringLiteral("Dee"));
        roster.onRosterUpdate(jidOf(10), xmpp::SubscribedTo | xmpp::SubscribedFrom, false, QString(), QString());
        roster.onRosterUpdate(jidOf(11), xmpp::SubscribedTo, false, QString(), QString());
        roster.onRosterUpdate(jidOf(12), xmpp::SubscribedFrom, false, QString(), QString());
        roster.onRosterUpdate(jidOf(13), xmpp::SubscriptionAsked, false, QString(), QString());
    }

    QStringList names() const
    {
        QStringList out;
        const QAbstractItemModel* model = window.friendList()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->index(row, 0).data().toString();
        return out;
    }

    void select(int row) { window.friendList()->setCurrentIndex(window.friendList()->model()->index(row, 0)); }

    Session session;
    ConnectionManager cm { false };
    FakeXmppAccountLink link;
    PlayerDb db { &cm, &link };
    XMPPRosterModel roster { &session.client };
    FriendsWindow window { &session.client, &roster, &db, nullptr };
};

}

class TestChatFriendsWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void listsFriendsAndDetails();
    void removeBranches();
    void addFriend();
    void searchFollowsSession();

private:
    mjtest::TestCa m_ca;
};

void TestChatFriendsWindow::initTestCase()
{
    registerResourceBundles();
    setupSearchPaths({});
    QCOMPARE(m_ca.create(QDir::temp().filePath(QStringLiteral("chat-friends-window-ca"))), QString());
}

void TestChatFriendsWindow::listsFriendsAndDetails()
{
    Tab tab(m_ca);
    // The follower (Cy) is no friend.
    QCOMPARE(tab.names(), QStringList({ QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Dee") }));
    tab.select(1);
    QCOMPARE(tab.window.detail()->playerId(), 11);
    QCOMPARE(tab.window.detail()->findChild<QLabel*>(QStringLiteral("nameLabel"))->text(), QStringLiteral("Bob"));
    // A change of the shown friend reaches the details.
    xmpp::PresenceStanza stanza;
    stanza.from = XMPPJid::fromString(QStringLiteral("11@localhost/pc"));
    XMPPPresence::applyAvailability(XMPPPresence::Online, stanza);
    stanza.tablePaths = { QStringLiteral("101/Regular/42") };
    tab.roster.onPresence(XMPPPresence(stanza));
    QCOMPARE(tab.window.detail()->findChild<QLabel*>(QStringLiteral("presenceAndStatusLabel"))->text(),
        QStringLiteral("online"));
    QVERIFY(tab.window.detail()->tableFilter().tableIds.contains(42));
    tab.window.resize(591, 400);
    tab.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab.window));
    QVERIFY(!mjtest::grab(&tab.window, QStringLiteral("friends-list")).isEmpty());
}

void TestChatFriendsWindow::removeBranches()
{
    Tab tab(m_ca);
    QVERIFY(tab.session.up());
    // Ann also follows the user: only the own following ends.
    tab.select(0);
    tab.window.removeAction()->trigger();
    QVERIFY(tab.session.peer.waitFor("to=\"10@localhost\" type=\"unsubscribe\""));
    // Bob does not: his entry goes.
    tab.select(1);
    QVERIFY(tab.window.detail()->findChild<QPushButton*>(QStringLiteral("removeButton"))->isEnabled());
    emit tab.window.detail()->removeClicked();
    QVERIFY(tab.session.peer.waitFor("<item jid=\"11@localhost\" subscription=\"remove\""));
}

void TestChatFriendsWindow::addFriend()
{
    Tab tab(m_ca);
    QVERIFY(tab.session.up());
    // Oneself and an existing friend: nothing; a new contact and the follower: asked for.
    tab.window.addFriend(XMPPJid::fromString(QStringLiteral("alice@localhost")));
    tab.window.addFriend(jidOf(11));
    tab.window.addFriend(jidOf(12));
    tab.window.addFriend(jidOf(20));
    QVERIFY(tab.session.peer.waitFor("to=\"12@localhost\" type=\"subscribe\""));
    QVERIFY(tab.session.peer.waitFor("to=\"20@localhost\" type=\"subscribe\""));
    QVERIFY(!tab.session.peer.waitFor("to=\"11@localhost\" type=\"subscribe\"", 300));
    QVERIFY(!tab.session.peer.waitFor("to=\"alice@localhost\" type=\"subscribe\"", 300));
}

void TestChatFriendsWindow::searchFollowsSession()
{
    Tab tab(m_ca);
    auto* edit = tab.window.findChild<QLineEdit*>(QStringLiteral("friendSearchEdit"));
    auto* button = tab.window.findChild<QPushButton*>(QStringLiteral("searchButton"));
    QVERIFY(!edit->isEnabled() && !button->isEnabled());
    QVERIFY(tab.session.up());
    // No search service: still off.
    QVERIFY(!edit->isEnabled());
    int opened = 0;
    tab.window.setSearchWindowFactory([&](XMPPClient*, const XMPPJid& service, const QString& text, QWidget* frame) {
        ++opened;
        auto* label = new QLabel(service.toString() + QLatin1Char(' ') + text, frame);
        return label;
    });
    tab.window.setSearchService(XMPPJid(QStringLiteral("search.localhost")));
    QVERIFY(edit->isEnabled() && button->isEnabled());
    tab.window.openSearchWindow(QString());
    QCOMPARE(opened, 0);
    tab.window.openSearchWindow(QStringLiteral("ann"));
    tab.window.openSearchWindow(QStringLiteral("bob"));
    // One search window at a time.
    QCOMPARE(opened, 1);
    tab.session.client.disconnect();
    QTRY_VERIFY(!edit->isEnabled() && !button->isEnabled());
}

MJ_TEST_MAIN(TestChatFriendsWindow)
#include "tst_chat_friends_window.moc"
