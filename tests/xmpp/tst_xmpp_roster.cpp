// The roster: items read from queries (flags, names, groups, bad addresses), the roster
// change the server accepts, and the roster model (arrival order, bare addresses, best
// presence by rank, what leaves rows alone).

#include "support/TestEnv.h"
#include "xmpp/IqRoster.h"
#include "xmpp/StreamWriter.h"
#include "xmpp/XMPPClient.h"
#include "xmpp/XMPPRosterModel.h"
#include "xmpp/XmppTestUtil.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

using namespace xmpp;

namespace {

// Renders each item as "address flags remove name group" and joins the items with '|'. An item
// with no name or group therefore ends in two spaces, as in "b@l 1 0  ". The two-argument arg
// fills %4 and %5 in one pass, so a name holding "%5" is not substituted again.
QString itemsText(const IqRoster& roster)
{
    QStringList lines;
    // Items come out in the order the roster holds them, and the "two in order" row expects that
    // to be document order rather than sorted order.
    for (const RosterItem& item : roster.items)
        lines << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(item.jid.toString())
                     .arg(item.subscribeFlags)
                     .arg(item.remove)
                     .arg(item.name, item.group);
    return lines.join(QLatin1Char('|'));
}

// Wraps the sender, any extra attributes and any child content into one presence element and
// parses it. A stanza that fails to read yields a default XMPPPresence.
XMPPPresence presenceFrom(const QString& from, const QByteArray& attributes = {}, const QByteArray& content = {})
{
    auto stanza = xmpptest::readAs<PresenceStanza>(
        "<presence from='" + from.toUtf8() + "' " + attributes + ">" + content + "</presence>");
    return stanza ? XMPPPresence(*stanza) : XMPPPresence();
}

}

// Qt Test runs each private slot as a test. A slot with a matching _data slot runs once per row
// added there and fetches the columns by name.
class TestXmppRoster : public QObject {
    Q_OBJECT

private slots:
    void readItems_data();
    void readItems();
    void writeChange_data();
    void writeChange();
    void writeRequest();

    void modelRowsInArrivalOrder();
    void modelUpdateAndRemove();
    void modelIndexes();
    void bestPresence_data();
    void bestPresence();
    void presencesOfStrangersAndRooms();
    void unavailableWithoutEarlierPresence();
    void resetAndDisconnect();
};

// The flags column follows from the rows: 'to' gives 1, 'from' gives 2 and 'both' gives 3 (1 plus
// 2). ask='subscribe' adds 4, so 'both' with an ask gives 7. A removal reports flags 0 and remove
// 1. An unknown subscription value falls back to 0 without a warning.
void TestXmppRoster::readItems_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("warning"); // empty: none
    QTest::addRow("both and asked") << QByteArray("<item jid='b@l' subscription='both' ask='subscribe'/>")
                                    << QStringLiteral("b@l 7 0  ") << QString();
    QTest::addRow("from") << QByteArray("<item jid='b@l' subscription='from'/>") << QStringLiteral("b@l 2 0  ")
                          << QString();
    QTest::addRow("to") << QByteArray("<item jid='b@l' subscription='to'/>") << QStringLiteral("b@l 1 0  ")
                        << QString();
    QTest::addRow("none, asked") << QByteArray("<item jid='b@l' subscription='none' ask='subscribe'/>")
                                 << QStringLiteral("b@l 4 0  ") << QString();
    QTest::addRow("remove") << QByteArray("<item jid='b@l' subscription='remove'/>") << QStringLiteral("b@l 0 1  ")
                            << QString();
    QTest::addRow("unknown subscription")
        << QByteArray("<item jid='b@l' subscription='sometimes'/>") << QStringLiteral("b@l 0 0  ") << QString();
    // The entity in the name is decoded, and only the first group is kept, so "Others" is dropped.
    QTest::addRow("name attribute, first group")
        << QByteArray("<item jid='b@l' name='Bob &amp; co' subscription='to'><group>Friends</group>"
                      "<group>Others</group></item>")
        << QStringLiteral("b@l 1 0 Bob & co Friends") << QString();
    QTest::addRow("two in order") << QByteArray("<item jid='z@l' subscription='to'/><item jid='a@l/r'/>")
                                  << QStringLiteral("z@l 1 0  |a@l/r 0 0  ") << QString();
    // The address is 1100 'n' characters plus "@l". That item is skipped with a warning, and the
    // item after it is still read.
    QTest::addRow("over-long address skipped")
        << "<item jid='" + QByteArray(1100, 'n') + "@l'/><item jid='c@l' subscription='both'/>"
        << QStringLiteral("c@l 3 0  ") << QStringLiteral("skipping a roster item");
    QTest::addRow("no address skipped") << QByteArray("<item subscription='both'/><item jid='c@l'/>")
                                        << QStringLiteral("c@l 0 0  ") << QStringLiteral("skipping a roster item");
    // An item in a foreign namespace is dropped silently. The empty warning column means any
    // warning would fail this row.
    QTest::addRow("item in another namespace") << QByteArray("<item xmlns='urn:other' jid='x@l'/><item jid='c@l'/>")
                                               << QStringLiteral("c@l 0 0  ") << QString();
}

void TestXmppRoster::readItems()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, expected);
    QFETCH(QString, warning);
    // The expected warning is registered before failOnWarning, so that one message is consumed.
    // Any other warning-level message with text then fails the row.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    // Every row sits inside the same set query with id p1, so only the items differ between rows.
    const auto iq = xmpptest::readAs<IqRoster>(
        "<iq type='set' id='p1'><query xmlns='jabber:iq:roster'>" + items + "</query></iq>");
    QVERIFY(iq);
    QCOMPARE(iq->type(), int(TypeIqRoster));
    QCOMPARE(iq->id, QStringLiteral("p1"));
    QCOMPARE(itemsText(*iq), expected);
}

void TestXmppRoster::writeChange_data()
{
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QByteArray>("item");
    // Only a removal writes subscription="remove", but a name is still written even then. An empty
    // name or group leaves out its attribute or element, and attributes come out in the order jid,
    // name, subscription.
    QTest::addRow("remove") << true << QString() << QString()
                            << QByteArray("<item jid=\"12@localhost\" subscription=\"remove\"/>");
    QTest::addRow("remove, named") << true << QStringLiteral("Bob") << QString()
                                   << QByteArray("<item jid=\"12@localhost\" name=\"Bob\" subscription=\"remove\"/>");
    // The angle brackets in the name are written as entities inside the attribute.
    QTest::addRow("name and group")
        << false << QStringLiteral("Bob <b>") << QStringLiteral("Friends")
        << QByteArray("<item jid=\"12@localhost\" name=\"Bob &lt;b&gt;\"><group>Friends</group></item>");
    QTest::addRow("plain") << false << QString() << QString() << QByteArray("<item jid=\"12@localhost\"/>");
}

void TestXmppRoster::writeChange()
{
    QFETCH(bool, remove);
    QFETCH(QString, name);
    QFETCH(QString, group);
    QFETCH(QByteArray, item);
    // Builds a set change with one item for 12@localhost and id "8". No subscription flags are
    // passed, and none appear in the expected output.
    const IqRoster change(
        { RosterItem(XMPPJid::fromString(QStringLiteral("12@localhost")), remove, name, group) }, QStringLiteral("8"));
    const QByteArray xml = xmpptest::writtenIq(change);
    QCOMPARE(xml, "<iq id=\"8\" type=\"set\"><query xmlns=\"jabber:iq:roster\">" + item + "</query></iq>");
    // What we send reads back as the same change.
    const auto back = xmpptest::readAs<IqRoster>(xml);
    QVERIFY(back);
    QCOMPARE(back->items.size(), 1);
    QCOMPARE(back->items.first().remove, remove);
    QCOMPARE(back->items.first().name, name);
    QCOMPARE(back->items.first().group, group);
}

void TestXmppRoster::writeRequest()
{
    // A roster request is a get carrying an empty query element and no items.
    QCOMPARE(xmpptest::writtenIq(IqRoster(QStringLiteral("2"))),
        QByteArray("<iq id=\"2\" type=\"get\"><query xmlns=\"jabber:iq:roster\"/></iq>"));
}

void TestXmppRoster::modelRowsInArrivalOrder()
{
    XMPPClient client;
    XMPPRosterModel model(&client);
    // rowsInserted carries the parent, first row and last row, so at(1) of the third signal is its
    // first row, 2.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // The contacts arrive out of alphabetical order, and the last one carries a resource.
    for (const char* jid : { "b@l", "a@l", "c@l/phone" })
        model.onRosterUpdate(XMPPJid::fromString(QString::fromLatin1(jid)), 1, false, QString(), QString());
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(inserted.size(), 3);
    QCOMPARE(inserted.last().at(1).toInt(), 2);
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.data(model.index(row, 0)).toString();
    // Rows keep arrival order and show only the bare address, so the "/phone" resource is gone.
    QCOMPARE(rows, (QStringList { "b@l", "a@l", "c@l" }));
    // Lookup matches on the bare part, so a different resource of c@l still finds row 2.
    QCOMPARE(model.indexForJid(QStringLiteral("c@l/other")).row(), 2);
    QCOMPARE(model.itemForJid(QStringLiteral("a@l")), model.itemAt(model.index(1, 0)));
    // Matching is case-sensitive: "A@l" finds nothing even though "a@l" is present.
    QVERIFY(model.itemForJid(QStringLiteral("A@l")) == nullptr);
}

void TestXmppRoster::modelUpdateAndRemove()
{
    XMPPClient client;
    XMPPRosterModel model(&client);
    const XMPPJid bob = XMPPJid::fromString(QStringLiteral("bob@l"));
    model.onRosterUpdate(bob, 4, false, QStringLiteral("Bob"), QString());
    // Stores a presence under resource r1, used below to show that an update leaves presences in
    // place.
    model.onPresence(presenceFrom(QStringLiteral("bob@l/r1")));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    // A change keeps the presences.
    model.onRosterUpdate(
        XMPPJid::fromString(QStringLiteral("bob@l/r9")), 3, false, QStringLiteral("B"), QStringLiteral("G"));
    QCOMPARE(changed.size(), 1);
    const XMPPRosterItem* item = model.itemForJid(QStringLiteral("bob@l"));
    QVERIFY(item);
    QCOMPARE(item->subscribeFlags, 3);
    QCOMPARE(item->name, QStringLiteral("B"));
    QCOMPARE(item->group, QStringLiteral("G"));
    QCOMPARE(item->presences.keys(), QStringList { "r1" });

    // Removing an unknown contact changes nothing.
    model.onRosterUpdate(XMPPJid::fromString(QStringLiteral("nobody@l")), 0, true, QString(), QString());
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(removed.size(), 0);
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(changed.size(), 1);

    // Removing by bare address drops the row together with its stored presences.
    model.onRosterUpdate(bob, 0, true, QString(), QString());
    QCOMPARE(removed.size(), 1);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(model.itemForJid(QStringLiteral("bob@l")) == nullptr);
}

// The model is a flat list with one column: in a one-row model only (0,0) is valid, rows have no
// children and every parent is invalid.
void TestXmppRoster::modelIndexes()
{
    XMPPClient client;
    XMPPRosterModel model(&client);
    model.onRosterUpdate(XMPPJid::fromString(QStringLiteral("a@l")), 1, false, QString(), QString());
    QVERIFY(model.index(0, 0).isValid());
    QVERIFY(!model.index(0, 1).isValid());
    QVERIFY(!model.index(1, 0).isValid());
    QVERIFY(!model.index(-1, 0).isValid());
    QVERIFY(!model.index(0, 0, model.index(0, 0)).isValid());
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    QCOMPARE(model.columnCount(), 1);
    QVERIFY(!model.parent(model.index(0, 0)).isValid());
    // The tool tip role yields an invalid variant; only the display text is checked as filled.
    QVERIFY(!model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
    QVERIFY(model.itemAt(QModelIndex()) == nullptr);
    QVERIFY(!model.indexForJid(QStringLiteral("b@l")).isValid());
    // An index of another model is not ours.
    QStringListModel other(QStringList { "x" });
    // itemAt and data look at the index's model, so an index from a QStringListModel gives null
    // and an invalid value.
    QVERIFY(model.itemAt(other.index(0, 0)) == nullptr);
    QVERIFY(!model.data(other.index(0, 0)).isValid());
}

void TestXmppRoster::bestPresence_data()
{
    // Taken together, the rows rank show values as chat, then plain available, then away, then xa,
    // then dnd. Availability reports the rank of the chosen presence, or Offline when none
    // remains.
    QTest::addColumn<QStringList>("presences"); // "resource:show" in arrival order; show "-" none, "off" gone
    QTest::addColumn<QString>("best"); // empty: none
    QTest::addColumn<int>("availability");
    QTest::addRow("available over away") << QStringList { "r1:away", "r2:-" } << QStringLiteral("r2")
                                         << int(XMPPPresence::Online);
    QTest::addRow("chat over away and xa")
        << QStringList { "a:xa", "b:chat", "c:away" } << QStringLiteral("b") << int(XMPPPresence::Talkative);
    QTest::addRow("xa over dnd") << QStringList { "a:dnd", "b:xa" } << QStringLiteral("b")
                                 << int(XMPPPresence::ExtendedAway);
    // Both resources are away, and the expected winner is "m" although "z" arrived first. The tie
    // therefore goes to the resource that sorts first, not to arrival order.
    QTest::addRow("tie to the first resource")
        << QStringList { "z:away", "m:away" } << QStringLiteral("m") << int(XMPPPresence::Away);
    QTest::addRow("gone resource no longer counts")
        << QStringList { "a:-", "b:dnd", "a:off" } << QStringLiteral("b") << int(XMPPPresence::Busy);
    // An error presence removes the resource as an unavailable one would, and logs a warning.
    QTest::addRow("error removes as unavailable")
        << QStringList { "a:-", "a:error" } << QString() << int(XMPPPresence::Offline);
    // A second presence from the same resource replaces the first rather than adding another
    // entry.
    QTest::addRow("replaced by the newer presence")
        << QStringList { "a:-", "a:dnd" } << QStringLiteral("a") << int(XMPPPresence::Busy);
    QTest::addRow("none") << QStringList() << QString() << int(XMPPPresence::Offline);
}

void TestXmppRoster::bestPresence()
{
    QFETCH(QStringList, presences);
    QFETCH(QString, best);
    QFETCH(int, availability);
    XMPPClient client;
    XMPPRosterModel model(&client);
    model.onRosterUpdate(XMPPJid::fromString(QStringLiteral("bob@l")), 1, false, QString(), QString());
    // Each entry is split at its first colon into resource and show. "off" sends an unavailable
    // presence, "error" sends an error presence, and "-" sends one with no show element.
    for (const QString& entry : presences) {
        const QString resource = entry.section(QLatin1Char(':'), 0, 0);
        const QString show = entry.section(QLatin1Char(':'), 1);
        const QString from = QStringLiteral("bob@l/") + resource;
        if (show == QLatin1String("off")) {
            model.onPresence(presenceFrom(from, "type='unavailable'"));
        } else if (show == QLatin1String("error")) {
            // The warning is registered before each error presence, since each one logs it.
            QTest::ignoreMessage(
                QtWarningMsg, "got error state as presence for a roster item, treating as unavailable");
            model.onPresence(presenceFrom(from, "type='error'",
                "<error type='cancel'><item-not-found xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error>"));
        } else {
            model.onPresence(presenceFrom(
                from, {}, show == QLatin1String("-") ? QByteArray() : "<show>" + show.toUtf8() + "</show>"));
        }
    }
    const XMPPRosterItem* item = model.itemForJid(QStringLiteral("bob@l"));
    QVERIFY(item);
    const XMPPPresence* chosen = item->bestPresence();
    // A null best presence compares as an empty resource, which matches the rows that expect none.
    QCOMPARE(chosen ? chosen->from().resource() : QString(), best);
    QCOMPARE(int(item->availability()), availability);
}

void TestXmppRoster::presencesOfStrangersAndRooms()
{
    XMPPClient client;
    XMPPRosterModel model(&client);
    model.onRosterUpdate(XMPPJid::fromString(QStringLiteral("bob@l")), 1, false, QString(), QString());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // These senders only resemble bob: another contact, a room occupant whose resource is "bob@l",
    // and a domain that extends "l". None of them matches, so there is no dataChanged and no
    // stored presence.
    model.onPresence(presenceFrom(QStringLiteral("carol@l/x")));
    model.onPresence(presenceFrom(QStringLiteral("lobby@conference.l/bob@l")));
    model.onPresence(presenceFrom(QStringLiteral("bob@l.evil/x")));
    QCOMPARE(changed.size(), 0);
    QVERIFY(model.itemForJid(QStringLiteral("bob@l"))->presences.isEmpty());
    // A bare sender is stored under the empty resource.
    model.onPresence(presenceFrom(QStringLiteral("bob@l")));
    // The bare sender counts as bob's presence and sends exactly one dataChanged.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(model.itemForJid(QStringLiteral("bob@l"))->presences.keys(), QStringList { QString() });
}

void TestXmppRoster::unavailableWithoutEarlierPresence()
{
    XMPPClient client;
    XMPPRosterModel model(&client);
    model.onRosterUpdate(XMPPJid::fromString(QStringLiteral("bob@l")), 1, false, QString(), QString());
    model.onPresence(presenceFrom(QStringLiteral("bob@l/r1")));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Resource r2 never sent a presence, so its unavailable presence is ignored with this debug
    // message and emits no change.
    QTest::ignoreMessage(
        QtDebugMsg, "got unavailable presence for roster item with no previous online presence, ignoring");
    model.onPresence(presenceFrom(QStringLiteral("bob@l/r2"), "type='unavailable'"));
    QCOMPARE(changed.size(), 0);
    // The unavailable presence for the known resource r1 removes it and sends one dataChanged.
    model.onPresence(presenceFrom(QStringLiteral("bob@l/r1"), "type='unavailable'"));
    QCOMPARE(changed.size(), 1);
    QVERIFY(model.itemForJid(QStringLiteral("bob@l"))->presences.isEmpty());
}

void TestXmppRoster::resetAndDisconnect()
{
    XMPPClient client;
    XMPPRosterModel model(&client);
    model.onRosterUpdate(XMPPJid::fromString(QStringLiteral("bob@l")), 1, false, QString(), QString());
    model.onPresence(presenceFrom(QStringLiteral("bob@l/r1")));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Disconnection leaves the rows and their presences untouched and does not reset the model.
    emit client.disconnected();
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.itemForJid(QStringLiteral("bob@l"))->presences.size(), 1);
    QCOMPARE(reset.size(), 0);
    // Only rosterReset clears the rows, with a single modelReset.
    emit client.rosterReset();
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.rowCount(), 0);
    // The relayed update reaches the model too.
    emit client.rosterUpdate(XMPPJid::fromString(QStringLiteral("carol@l")), 2, false, QString(), QString());
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.itemAt(model.index(0, 0))->subscribeFlags, 2);
}

MJ_TEST_MAIN(TestXmppRoster)
#include "tst_xmpp_roster.moc"
