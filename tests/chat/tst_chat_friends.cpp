// The friends list's models: who counts as a friend, the order by screen name, the presence
// icons, availability texts and tooltips, and the roster as the invite dialog reads it.

#include "account/PlayerDb.h"
#include "app/Identity.h"
#include "chat/FriendsRosterModel.h"
#include "server/ConnectionManager.h"
#include "support/FakeXmppAccountLink.h"
#include "support/TestEnv.h"
#include "xmpp/IqRoster.h"
#include "xmpp/StreamElements.h"
#include "xmpp/XMPPClient.h"
#include "xmpp/XMPPRosterModel.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// All addresses in this file share this domain, so a roster entry and a presence built for the
// same player id refer to the same contact.
const QString domain = QStringLiteral("chat.test");

QString jidOf(qint32 pid)
{
    return QString::number(pid) + QLatin1Char('@') + domain;
}

// Gives the presence a full address (bare address, a slash and the resource) and the given
// availability. The status is inserted whenever it is not null, so an empty status is still
// stored; the "away, empty status" tooltip row depends on that.
XMPPPresence presence(qint32 pid, const QString& resource, int availability, const QString& status = QString())
{
    xmpp::PresenceStanza stanza;
    stanza.from = XMPPJid::fromString(jidOf(pid) + QLatin1Char('/') + resource);
    XMPPPresence::applyAvailability(availability, stanza);
    if (!status.isNull())
        stanza.statuses.insert(QStringLiteral("UND"), status);
    return XMPPPresence(stanza);
}

// Builds a roster entry for player 5 with the given subscription flags. A negative availability
// leaves the entry with no presence at all, which is how the "no presence" rows are made.
// Otherwise one presence under the resource "home" is attached, carrying the status.
XMPPRosterItem item(int flags, int availability = -1, const QString& status = QString())
{
    XMPPRosterItem contact;
    contact.jid = jidOf(5);
    contact.subscribeFlags = flags;
    if (availability >= 0)
        contact.presences.insert(QStringLiteral("home"), presence(5, QStringLiteral("home"), availability, status));
    return contact;
}

// The session objects behind the friends list, without a server.
struct Roster {
    // The local player is set to id 1 before any contact is added.
    Roster() { db.setPlayer(1, QStringLiteral("Me")); }

    // An empty name skips setPlayerName, so that player's screen name stays unknown;
    // friendsSortedByName relies on this for player 13.
    void add(qint32 pid, int flags, const QString& name)
    {
        if (!name.isEmpty())
            cm.setPlayerName(pid, name);
        roster.onRosterUpdate(XMPPJid::fromString(jidOf(pid)), flags, false, QString(), QString());
    }

    // Reads column 0 of the filter row by row, which gives the names in the filtered and sorted
    // order. It only returns entries once the test has set the filter's source model.
    QStringList names() const
    {
        QStringList out;
        for (int row = 0; row < filter.rowCount(); ++row)
            out << filter.index(row, 0).data().toString();
        return out;
    }

    // Members are built in declaration order: db needs cm and link, roster needs client, and
    // friends needs roster and db. Reordering these fields would hand out objects that are not yet
    // constructed.
    ConnectionManager cm { false };
    FakeXmppAccountLink link;
    PlayerDb db { &cm, &link };
    XMPPClient client;
    XMPPRosterModel roster { &client };
    FriendsRosterModel friends { &roster, &db };
    // The filter starts with no source; the test sets it to friends and then sorts.
    FriendsFilter filter;
};

}

class TestChatFriends : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void availabilityTexts_data();
    void availabilityTexts();
    void statusIcons_data();
    void statusIcons();
    void toolTips_data();
    void toolTips();
    void friendsSortedByName();
    void inviteRosterReadsContacts();
};

// Runs once before all tests. The icon checks resolve "resources:" file names through the bundles
// and search paths set up here.
void TestChatFriends::initTestCase()
{
    registerResourceBundles();
    setupSearchPaths({});
}

// Row names give each availability number its word. 6 reads as away. 0 and 7 both give the
// unknown-availability text, and capitalizing does not change that text.
void TestChatFriends::availabilityTexts_data()
{
    QTest::addColumn<int>("availability");
    QTest::addColumn<bool>("capitalize");
    QTest::addColumn<QString>("text");
    QTest::addRow("offline") << 1 << false << QStringLiteral("offline");
    QTest::addRow("online") << 2 << false << QStringLiteral("online");
    QTest::addRow("away") << 3 << false << QStringLiteral("away");
    QTest::addRow("talkative") << 4 << false << QStringLiteral("talkative");
    QTest::addRow("busy") << 5 << false << QStringLiteral("busy");
    QTest::addRow("extended away reads as away") << 6 << false << QStringLiteral("away");
    QTest::addRow("error") << 0 << false << QStringLiteral("<unknown availability>");
    QTest::addRow("out of range") << 7 << true << QStringLiteral("<unknown availability>");
    QTest::addRow("online capitalized") << 2 << true << QStringLiteral("Online");
    QTest::addRow("extended away capitalized") << 6 << true << QStringLiteral("Away");
}

void TestChatFriends::availabilityTexts()
{
    QFETCH(int, availability);
    QFETCH(bool, capitalize);
    QFETCH(QString, text);
    QCOMPARE(FriendsRosterModel::availabilityText(availability, capitalize), text);
}

// Per the row names, flag 1 is "to", 2 "from", 3 both, 4 asked and 6 asked plus from; an
// availability of -1 means no presence. The icon follows the presence only when "to" is set, and
// busy or no presence then counts as not available. Asked without "to" shows not available, while
// "from" alone or no flags shows unknown.
void TestChatFriends::statusIcons_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("availability");
    QTest::addColumn<QString>("icon");
    // Turns a base name into the "resources:NAME.png" path that statusIconFile is expected to
    // return.
    const auto file = [](const char* name) { return QStringLiteral("resources:%1.png").arg(QLatin1String(name)); };
    QTest::addRow("to, no presence") << 1 << -1 << file("xmpp_not_available");
    QTest::addRow("to, busy") << 1 << 5 << file("xmpp_not_available");
    QTest::addRow("to, online") << 1 << 2 << file("xmpp_available");
    QTest::addRow("both, talkative") << 3 << 4 << file("xmpp_available");
    QTest::addRow("to, away") << 1 << 3 << file("xmpp_away");
    QTest::addRow("to, extended away") << 1 << 6 << file("xmpp_extended_away");
    QTest::addRow("asked only") << 4 << -1 << file("xmpp_not_available");
    QTest::addRow("asked, from") << 6 << 2 << file("xmpp_not_available");
    QTest::addRow("from only") << 2 << 2 << file("xmpp_unknown");
    QTest::addRow("none") << 0 << -1 << file("xmpp_unknown");
}

void TestChatFriends::statusIcons()
{
    QFETCH(int, flags);
    QFETCH(int, availability);
    QFETCH(QString, icon);
    const XMPPRosterItem contact = item(flags, availability);
    QCOMPARE(FriendsRosterModel::statusIconFile(contact), icon);
    // Beyond the file name, the icon must load and match an icon read straight from that file,
    // pixel for pixel at 16x16. A file missing from the bundle therefore fails here.
    const QIcon shown = FriendsRosterModel::statusIcon(contact);
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.pixmap(16, 16).toImage(), QIcon(icon).pixmap(16, 16).toImage());
}

// A "%1" in the status must survive literally, and an empty status reads like none. Markup in the
// status switches the tip to "<qt>" rich text with the status escaped, so the markup shows as
// text.
void TestChatFriends::toolTips_data()
{
    QTest::addColumn<int>("availability");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("tip");
    QTest::addRow("online with status") << 2 << QStringLiteral("at the table %1")
                                        << QStringLiteral("Ann is online with status \"at the table %1\"");
    QTest::addRow("online") << 2 << QString() << QStringLiteral("Ann is online");
    QTest::addRow("away, empty status") << 3 << QStringLiteral("") << QStringLiteral("Ann is away");
    QTest::addRow("no presence") << -1 << QString() << QStringLiteral("Ann is offline");
    QTest::addRow("markup stays text") << 5 << QStringLiteral("<b>busy</b>")
                                       << QStringLiteral(
                                              "<qt>Ann is busy with status &quot;&lt;b&gt;busy&lt;/b&gt;&quot;</qt>");
}

void TestChatFriends::toolTips()
{
    QFETCH(int, availability);
    QFETCH(QString, status);
    QFETCH(QString, tip);
    // Every row uses the "to" flag (1) and the name "Ann", so only availability and status vary.
    QCOMPARE(FriendsRosterModel::toolTipText(QStringLiteral("Ann"), item(1, availability, status)), tip);
}

void TestChatFriends::friendsSortedByName()
{
    Roster r;
    // Player 10 is subscribed both ways, 11 only follows, 12 has only asked, and 13 is "to" with
    // no known name. The follower, 11, is the only one expected to be left out.
    r.add(10, xmpp::SubscribedTo | xmpp::SubscribedFrom, QStringLiteral("zoe"));
    r.add(11, xmpp::SubscribedFrom, QStringLiteral("Follower"));
    r.add(12, xmpp::SubscriptionAsked, QStringLiteral("Asked"));
    r.add(13, xmpp::SubscribedTo, QString());
    // The source is attached after the entries exist, so the filter takes them over on attach.
    r.filter.setSourceModel(&r.friends);
    r.filter.sort(0);
    // The one without a known name shows the placeholder until the name arrives.
    const QString placeholder = r.db.screenname(13, true);
    // Column 0 sorts ascending, and the placeholder for player 13 lands between "Asked" and "zoe".
    QCOMPARE(r.names(), QStringList({ QStringLiteral("Asked"), placeholder, QStringLiteral("zoe") }));

    // The spy watches the filter, so the name change must pass from cm through db and friends up
    // to the filter. The re-sort then places "Bea" between "Asked" and "zoe".
    QSignalSpy changed(&r.filter, &QAbstractItemModel::dataChanged);
    r.cm.setPlayerName(13, QStringLiteral("Bea"));
    QVERIFY(changed.count() >= 1);
    QCOMPARE(r.names(), QStringList({ QStringLiteral("Asked"), QStringLiteral("Bea"), QStringLiteral("zoe") }));

    // A presence for player 10 from resource "pc" makes zoe online with the status "hi".
    r.roster.onPresence(presence(10, QStringLiteral("pc"), XMPPPresence::Online, QStringLiteral("hi")));
    // After the sort, zoe is row 2.
    const QModelIndex zoe = r.filter.index(2, 0);
    QCOMPARE(zoe.data(Qt::ToolTipRole).toString(), QStringLiteral("zoe is online with status \"hi\""));
    QCOMPARE(zoe.data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage(),
        QIcon(QStringLiteral("resources:xmpp_available.png")).pixmap(16, 16).toImage());
    // Row 0, "Asked", has no presence and so reads as offline.
    QCOMPARE(r.filter.index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("Asked is offline"));

    // Following stops: the entry leaves the list.
    r.roster.onRosterUpdate(XMPPJid::fromString(jidOf(10)), xmpp::SubscribedFrom, false, QString(), QString());
    // Once player 10 keeps only the "from" flag, zoe leaves the list and the other two keep their
    // order.
    QCOMPARE(r.names(), QStringList({ QStringLiteral("Asked"), QStringLiteral("Bea") }));
}

void TestChatFriends::inviteRosterReadsContacts()
{
    Roster r;
    r.add(20, xmpp::SubscribedTo, QStringLiteral("On"));
    r.add(21, xmpp::SubscribedTo, QStringLiteral("Off"));
    // Only player 20 gets a presence, and it is away. Away still counts as online for
    // isOnlineFriend.
    r.roster.onPresence(presence(20, QStringLiteral("pc"), XMPPPresence::Away));
    // The invite list follows the order in which contacts were added, so player 20 is index 0 and
    // player 21 is index 1.
    RosterInviteList list(&r.roster);
    QCOMPARE(list.contactCount(), 2);
    const RosterContact* on = list.contactAt(0);
    const RosterContact* off = list.contactAt(1);
    QVERIFY(on && off);
    QCOMPARE(on->address(), jidOf(20));
    QCOMPARE(on->subscription(), int(xmpp::SubscribedTo));
    QVERIFY(on->bestPresence());
    QCOMPARE(on->bestPresence()->availability(), int(XMPPPresence::Away));
    QVERIFY(Utils::isOnlineFriend(on));
    // A contact without any presence has a null bestPresence.
    QCOMPARE(off->bestPresence(), nullptr);
    QVERIFY(!Utils::isOnlineFriend(off));
    // An index past the end, like a negative one, returns null.
    QCOMPARE(list.contactAt(2), nullptr);
    QCOMPARE(list.contactAt(-1), nullptr);
}

MJ_TEST_MAIN(TestChatFriends)
#include "tst_chat_friends.moc"
