/*
 * Builds the roster iqs a client sends and turns a received roster query into RosterItem values.
 * read walks the "item" children in the roster namespace, maps each item's attributes onto the
 * item fields, and drops entries whose address is missing or fails to parse. writePayload emits an
 * empty query for "get" and the items only for "set".
 */
#include "xmpp/IqRoster.h"

#include "xmpp/ElementReaders.h"
#include "xmpp/Exceptions.h"
#include "xmpp/StreamWriter.h"
#include "xmpp/XmppLog.h"

#include <QXmlStreamWriter>

namespace xmpp {

RosterItem::RosterItem(const XMPPJid& jid, bool remove, const QString& name, const QString& group)
    : jid(jid)
    , remove(remove)
    , name(name)
    , group(group)
{
}

// The flags combine: subscription "both" with ask "subscribe" gives 1 | 2 | 4 = 7. A subscription
// of "none", "remove" or empty adds nothing, and any ask other than "subscribe" is ignored.
int subscribeFlagsFrom(const QString& subscription, const QString& ask)
{
    int flags = 0;
    if (subscription == QLatin1String("to") || subscription == QLatin1String("both"))
        flags |= SubscribedTo;
    if (subscription == QLatin1String("from") || subscription == QLatin1String("both"))
        flags |= SubscribedFrom;
    if (ask == QLatin1String("subscribe"))
        flags |= SubscriptionAsked;
    return flags;
}

IqRoster::IqRoster(const QString& id)
    : Iq(id, XMPPJid(), IqGet)
{
}

IqRoster::IqRoster(const QList<RosterItem>& items, const QString& id)
    : Iq(id, XMPPJid(), IqSet)
    , items(items)
{
}

std::unique_ptr<IqRoster> IqRoster::read(const XmlElement& query)
{
    std::unique_ptr<IqRoster> roster(new IqRoster());
    const QString rosterNs = QLatin1String(ns::roster);
    for (const XmlElement* item = firstChildElementNS(&query, QStringLiteral("item"), rosterNs); item;
         item = nextSiblingElementNS(item, QStringLiteral("item"), rosterNs)) {
        RosterItem entry;
        const QString jid = item->attribute(QStringLiteral("jid"));
        // One bad entry must not cost the whole roster or the session.
        if (jid.isEmpty()) {
            qCWarning(lcXmpp) << "skipping a roster item without an address";
            continue;
        }
        // Only parse failures are caught here; any other exception from parseJid leaves read.
        try {
            entry.jid = parseJid(jid);
        } catch (const stream_parse_error& e) {
            qCWarning(lcXmpp) << "skipping a roster item:" << e.what();
            continue;
        }
        const QString subscription = item->attribute(QStringLiteral("subscription"));
        // A "remove" item gets no subscription flags, since subscribeFlagsFrom only knows "to",
        // "from" and "both".
        entry.remove = subscription == QLatin1String("remove");
        entry.subscribeFlags = subscribeFlagsFrom(subscription, item->attribute(QStringLiteral("ask")));
        entry.name = item->attribute(QStringLiteral("name"));
        // Only the first group child is kept; further groups of the same item are dropped.
        if (const XmlElement* group = firstChildElementNS(item, QStringLiteral("group"), rosterNs))
            entry.group = group->text();
        roster->items.append(entry);
    }
    return roster;
}

void IqRoster::writePayload(QXmlStreamWriter& xml) const
{
    // Any other type, such as "result", writes no payload at all.
    if (typeText != QLatin1String("get") && typeText != QLatin1String("set"))
        return;
    xml.writeStartElement(QStringLiteral("query"));
    xml.writeDefaultNamespace(QLatin1String(ns::roster));
    // A "get" leaves the query empty; items are written only for "set".
    if (typeText == QLatin1String("set")) {
        for (const RosterItem& item : items) {
            xml.writeStartElement(QStringLiteral("item"));
            // The address is written unconditionally, even when the item holds an empty one.
            xml.writeAttribute(QStringLiteral("jid"), xmlSafe(item.jid.toString()));
            if (!item.name.isEmpty())
                xml.writeAttribute(QStringLiteral("name"), xmlSafe(item.name));
            if (item.remove)
                xml.writeAttribute(QStringLiteral("subscription"), QStringLiteral("remove"));
            if (!item.group.isEmpty())
                xml.writeTextElement(QStringLiteral("group"), xmlSafe(item.group));
            xml.writeEndElement();
        }
    }
    xml.writeEndElement();
}

}
