#pragma once

#include "xmpp/StreamElements.h"
#include "xmpp/XMPPJid.h"
#include "xmpp/XmlElement.h"

#include <QList>
#include <QString>

#include <memory>

class QXmlStreamWriter;

namespace xmpp {

// Bits of RosterItem::subscribeFlags.
enum SubscribeFlag {
    // The user receives the contact's presence ("to" or "both").
    SubscribedTo = 1,
    // The contact receives the user's presence ("from" or "both").
    SubscribedFrom = 2,
    // The user's own subscription request waits for an answer (ask "subscribe").
    SubscriptionAsked = 4,
};

// One roster entry as the protocol carries it.
struct RosterItem {
    RosterItem() = default;
    RosterItem(const XMPPJid& jid, bool remove, const QString& name, const QString& group);

    XMPPJid jid;
    int subscribeFlags = 0;
    bool remove = false;
    QString name;
    QString group;
};

// Flags from an item's "subscription" and "ask" attributes.
int subscribeFlagsFrom(const QString& subscription, const QString& ask);

// An iq carrying a "jabber:iq:roster" query: the request for the whole roster, a change of
// entries, or a roster read from the wire.
class IqRoster : public Iq {
public:
    // Asks for the whole roster (type "get", no addressee).
    explicit IqRoster(const QString& id);
    // Changes entries (type "set", no addressee).
    IqRoster(const QList<RosterItem>& items, const QString& id);
    // Read from a received query; an item without a usable address is skipped with a warning.
    static std::unique_ptr<IqRoster> read(const XmlElement& query);

    int type() const override { return TypeIqRoster; }

    // Each item as <item jid name [subscription='remove']><group/></item>: the name an
    // attribute, the group a child, both only when not empty (a server refuses an empty group).
    void writePayload(QXmlStreamWriter& xml) const;

    QList<RosterItem> items;

private:
    IqRoster() = default;
};

}
