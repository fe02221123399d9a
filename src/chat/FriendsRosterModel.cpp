/*
 * Presents the XMPP roster to the friends UI through stacked models. XMPPRosterModelProxy wraps
 * the roster model and maps proxy indexes back to it, so callers can get roster items from the
 * proxy's own indexes. FriendsRosterModel builds on it to answer the display, icon and tooltip
 * roles from a player database and each item's best presence, and it re-emits dataChanged when the
 * database reports a new name. FriendsFilter sits on top of such a proxy and keeps only friend
 * subscriptions. RosterInviteList reads the raw roster model row by row and hands out copied
 * contacts.
 */
#include "chat/FriendsRosterModel.h"

#include "account/PlayerDb.h"
#include "base/Utils.h"
#include "chat/ChatLog.h"
#include "xmpp/IqRoster.h"

#include <QIcon>
#include <QTextDocument>

XMPPRosterModelProxy::XMPPRosterModelProxy(XMPPRosterModel* source, QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_roster(source)
{
    // Making the roster the source is what lets mapToSource and mapFromSource in the lookups below
    // translate between this proxy's rows and the roster's rows.
    setSourceModel(source);
}

const XMPPRosterItem* XMPPRosterModelProxy::itemAt(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    // Indexes given here belong to the proxy, and the roster only understands its own, so the
    // index is mapped first.
    return m_roster->itemAt(mapToSource(index));
}

const XMPPRosterItem* XMPPRosterModelProxy::itemForJid(const QString& jid) const
{
    // No mapping is needed because the result is a roster item, not an index.
    return m_roster->itemForJid(jid);
}

QModelIndex XMPPRosterModelProxy::indexForJid(const QString& jid) const
{
    // The result is mapped into this proxy's rows, so onPlayerNameUpdate can emit dataChanged with
    // it.
    return mapFromSource(m_roster->indexForJid(jid));
}

FriendsRosterModel::FriendsRosterModel(XMPPRosterModel* source, PlayerDb* db, QObject* parent)
    : XMPPRosterModelProxy(source, parent)
    , m_db(db)
{
    // No connection is made without a database, so names never refresh here and data() shows the
    // bare jid.
    if (m_db)
        connect(m_db, &PlayerDb::playerNameUpdate, this, &FriendsRosterModel::onPlayerNameUpdate);
}

QVariant FriendsRosterModel::data(const QModelIndex& index, int role) const
{
    const XMPPRosterItem* item = itemAt(index);
    if (!item)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_db ? m_db->screennameForJid(item->jid) : item->jid;
    case Qt::DecorationRole:
        return statusIcon(*item);
    case Qt::ToolTipRole:
        // The tooltip reuses the display role, so it names the contact exactly as the list row
        // does, by screen name or jid.
        return toolTipText(data(index, Qt::DisplayRole).toString(), *item);
    default:
        // Any other role falls through to the proxy, which forwards it to the roster model.
        return XMPPRosterModelProxy::data(index, role);
    }
}

QString FriendsRosterModel::statusIconFile(const XMPPRosterItem& item)
{
    const QString notAvailable = QStringLiteral("resources:xmpp_not_available.png");
    const QString unknown = QStringLiteral("resources:xmpp_unknown.png");
    // Presence only counts once the user is subscribed to the contact. Before that, a pending
    // request gives the not-available picture and anything else gives the unknown one; for
    // example, flags holding only SubscriptionAsked give xmpp_not_available.
    if (!(item.subscribeFlags & xmpp::SubscribedTo))
        return (item.subscribeFlags & xmpp::SubscriptionAsked) ? notAvailable : unknown;
    switch (item.availability()) {
    case XMPPPresence::Offline:
    case XMPPPresence::Busy:
        return notAvailable;
    case XMPPPresence::Online:
    case XMPPPresence::Talkative:
        return QStringLiteral("resources:xmpp_available.png");
    case XMPPPresence::Away:
        return QStringLiteral("resources:xmpp_away.png");
    case XMPPPresence::ExtendedAway:
        return QStringLiteral("resources:xmpp_extended_away.png");
    // Falls out of the switch to the unknown picture.
    case XMPPPresence::AvailabilityError:
        break;
    }
    return unknown;
}

QIcon FriendsRosterModel::statusIcon(const XMPPRosterItem& item)
{
    // Five pictures, loaded once.
    static const QHash<QString, QIcon> icons = [] {
        QHash<QString, QIcon> loaded;
        for (const char* name :
            { "xmpp_not_available", "xmpp_available", "xmpp_away", "xmpp_extended_away", "xmpp_unknown" }) {
            const QString file = QStringLiteral("resources:%1.png").arg(QLatin1String(name));
            loaded.insert(file, QIcon(file));
        }
        return loaded;
    }();
    return icons.value(statusIconFile(item));
}

QString FriendsRosterModel::availabilityText(int availability, bool capitalize)
{
    QString text;
    switch (availability) {
    case XMPPPresence::Offline:
        text = tr("offline");
        break;
    case XMPPPresence::Online:
        text = tr("online");
        break;
    case XMPPPresence::Away:
    case XMPPPresence::ExtendedAway:
        text = tr("away");
        break;
    case XMPPPresence::Talkative:
        text = tr("talkative");
        break;
    case XMPPPresence::Busy:
        text = tr("busy");
        break;
    default:
        text = tr("<unknown availability>");
        break;
    }
    // Only the first character is raised, so "online" becomes "Online"; the rest of the
    // translation is kept as returned.
    if (capitalize && !text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

QString FriendsRosterModel::toolTipText(const QString& name, const XMPPRosterItem& item)
{
    const XMPPPresence* best = item.bestPresence();
    // A contact with no presence at all is described as offline.
    const QString availability = availabilityText(best ? best->availability() : XMPPPresence::Offline, false);
    const QString status = best ? best->statusText() : QString();
    // Tooltips are rich text when they look like markup: the peer's status must stay text.
    QString text;
    if (!status.isEmpty())
        text
            = tr("%1 is %2 with status \"%3\"", "%1 is friend name, %2 is availability type, %3 is user status message")
                  .arg(name, availability, status);
    else
        text = tr("%1 is %2", "%1 is friend name, %2 is availability type").arg(name, availability);
    // Escaping and then wrapping in <qt> forces rich-text mode, in which the escaped characters
    // show as typed; a status of "<b>hi</b>" appears with its angle brackets.
    if (Qt::mightBeRichText(text))
        return QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
    return text;
}

void FriendsRosterModel::onPlayerNameUpdate(qint32 pid, const QString&)
{
    if (!m_db)
        return;
    // Only the renamed player's row is refreshed, and data() then reads its new screen name;
    // nothing is emitted when the index is not valid.
    const QModelIndex index = indexForJid(m_db->jidForPlayer(pid));
    if (index.isValid())
        emit dataChanged(index, index);
}

FriendsFilter::FriendsFilter(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    // Dynamic sorting re-sorts and re-filters as the source changes, so a renamed or newly
    // subscribed friend moves into place; locale-aware sorting compares names by the user's
    // locale.
    setDynamicSortFilter(true);
    setSortLocaleAware(true);
}

bool FriendsFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // The filter needs roster items, which only the XMPPRosterModelProxy family exposes, so with
    // any other source every row passes.
    const auto* roster = qobject_cast<const XMPPRosterModelProxy*>(sourceModel());
    if (!roster) {
        qCWarning(lcChat) << "not XMPPRosterModelProxy";
        return true;
    }
    const QModelIndex index = roster->index(sourceRow, 0, sourceParent);
    const XMPPRosterItem* item = roster->itemAt(index);
    if (!item) {
        qCWarning(lcChat) << "no item at index " << index;
        // A row with no item is hidden.
        return false;
    }
    // Utils::isFriendSubscription decides which flag combinations count as friends.
    return Utils::isFriendSubscription(item->subscribeFlags);
}

class RosterInviteList::Contact : public RosterContact {
public:
    explicit Contact(const XMPPRosterItem& item)
        : m_address(item.jid)
        , m_subscription(item.subscribeFlags)
    {
        // Only the availability of the best presence is kept. With no presence, m_presence stays
        // null, and bestPresence() returns that null.
        if (const XMPPPresence* best = item.bestPresence())
            m_presence = std::make_unique<Presence>(best->availability());
    }
    QString address() const override { return m_address; }
    int subscription() const override { return m_subscription; }
    const Presence* bestPresence() const override { return m_presence.get(); }

private:
    QString m_address;
    int m_subscription;
    std::unique_ptr<Presence> m_presence;
};

RosterInviteList::RosterInviteList(const XMPPRosterModel* roster)
    : m_roster(roster)
{
}

RosterInviteList::~RosterInviteList() = default;

int RosterInviteList::contactCount() const
{
    return m_roster->rowCount();
}

const RosterContact* RosterInviteList::contactAt(int row) const
{
    // A row out of range gives null instead of reading past the roster.
    if (row < 0 || row >= m_roster->rowCount())
        return nullptr;
    const XMPPRosterItem* item = m_roster->itemAt(m_roster->index(row, 0));
    if (!item)
        return nullptr;
    // A copy: roster items move when rows come and go.
    if (m_contacts.size() < size_t(m_roster->rowCount()))
        m_contacts.resize(size_t(m_roster->rowCount()));
    // The slot vector only grows, and each read replaces that row's copy, so a pointer returned
    // earlier for the same row is destroyed here.
    m_contacts[size_t(row)] = std::make_unique<Contact>(*item);
    return m_contacts[size_t(row)].get();
}
