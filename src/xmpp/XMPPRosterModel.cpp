/*
 * Keeps the roster as a list of items keyed by bare JID text, updated from the client's signals. A
 * reset empties it, roster pushes add, change or drop rows, and presences fill each item's
 * per-resource map. Rows are found by a linear scan on bare text, and every change goes through
 * the matching begin/end calls or dataChanged, so attached views stay in step. Lookups strip any
 * resource, so a full JID finds its contact's row.
 */
#include "xmpp/XMPPRosterModel.h"

#include "xmpp/XMPPClient.h"
#include "xmpp/XmppLog.h"

namespace {

QString bareText(const QString& jid)
{
    // Cuts at the first "/": "a@b/c/d" gives "a@b", and text without one comes back unchanged.
    const qsizetype slash = jid.indexOf(QLatin1Char('/'));
    return slash >= 0 ? jid.left(slash) : jid;
}

}

const XMPPPresence* XMPPRosterItem::bestPresence() const
{
    const XMPPPresence* best = nullptr;
    for (auto it = presences.cbegin(); it != presences.cend(); ++it) {
        // The comparison is strict, so a later resource replaces the best only when it ranks
        // higher. Ties keep the earlier key of the sorted map.
        if (!best || presenceLessAvailable(*best, it.value()))
            best = &it.value();
    }
    return best;
}

XMPPPresence::Availability XMPPRosterItem::availability() const
{
    const XMPPPresence* best = bestPresence();
    return best ? best->availability() : XMPPPresence::Offline;
}

XMPPRosterModel::XMPPRosterModel(XMPPClient* client, QObject* parent)
    : QAbstractItemModel(parent)
    , m_client(client)
{
    // The connections are made before the roster is requested, so the reply is not missed.
    connect(client, &XMPPClient::connected, this, &XMPPRosterModel::onConnected);
    connect(client, &XMPPClient::disconnected, this, &XMPPRosterModel::onDisconnected);
    connect(client, &XMPPClient::rosterReset, this, &XMPPRosterModel::onRosterReset);
    connect(client, &XMPPClient::rosterUpdate, this, &XMPPRosterModel::onRosterUpdate);
    connect(client, &XMPPClient::presence, this, &XMPPRosterModel::onPresence);
    connect(client, &XMPPClient::authorizationRequestReceived, this, &XMPPRosterModel::onAuthorizationRequestReceived);
    // A client that is already connected will not emit connected() again, so the roster is
    // requested here.
    if (client->state() == XMPPClient::ConnectedState)
        client->requestRoster();
}

bool XMPPRosterModel::isOwnIndex(const QModelIndex& index) const
{
    // Rejects indexes of other models and indexes whose row lies past the end after rows were
    // removed.
    return index.isValid() && index.model() == this && index.column() == 0 && index.row() >= 0
        && index.row() < m_items.size();
}

QModelIndex XMPPRosterModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= m_items.size())
        return QModelIndex();
    return createIndex(row, 0);
}

QModelIndex XMPPRosterModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int XMPPRosterModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int XMPPRosterModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant XMPPRosterModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !isOwnIndex(index))
        return QVariant();
    return m_items.at(index.row()).jid;
}

const XMPPRosterItem* XMPPRosterModel::itemAt(const QModelIndex& index) const
{
    return isOwnIndex(index) ? &m_items.at(index.row()) : nullptr;
}

int XMPPRosterModel::rowForJid(const QString& jid) const
{
    const QString bare = bareText(jid);
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        // An exact, case-sensitive text comparison with no JID normalisation.
        if (m_items.at(row).jid == bare)
            return int(row);
    }
    return -1;
}

const XMPPRosterItem* XMPPRosterModel::itemForJid(const QString& jid) const
{
    const int row = rowForJid(jid);
    return row >= 0 ? &m_items.at(row) : nullptr;
}

QModelIndex XMPPRosterModel::indexForJid(const QString& jid) const
{
    const int row = rowForJid(jid);
    return row >= 0 ? createIndex(row, 0) : QModelIndex();
}

void XMPPRosterModel::onConnected()
{
    m_client->requestRoster();
}

void XMPPRosterModel::onDisconnected()
{
    // Rows and presences stay until the next session's roster replaces them.
}

void XMPPRosterModel::onRosterReset()
{
    beginResetModel();
    // Presences go with the rows; later pushes recreate items with empty presence maps.
    m_items.clear();
    endResetModel();
}

void XMPPRosterModel::onRosterUpdate(
    const XMPPJid& jid, int subscribeFlags, bool remove, const QString& name, const QString& group)
{
    qCDebug(lcXmpp).nospace() << "onRosterUpdate: " << jid.toString() << " flags " << subscribeFlags << " remove "
                              << remove;
    // A known contact that the push removes loses its row and presences. Any other known contact
    // keeps its presences, and only flags, name and group change. An unknown contact is appended
    // unless the push removes it, in which case nothing happens.
    const int row = rowForJid(jid.toString());
    if (row >= 0 && remove) {
        beginRemoveRows(QModelIndex(), row, row);
        m_items.removeAt(row);
        endRemoveRows();
        return;
    }
    if (row >= 0) {
        XMPPRosterItem& item = m_items[row];
        item.subscribeFlags = subscribeFlags;
        item.name = name;
        item.group = group;
        const QModelIndex changed = createIndex(row, 0);
        emit dataChanged(changed, changed);
        return;
    }
    if (remove)
        return;
    const int n = int(m_items.size());
    beginInsertRows(QModelIndex(), n, n);
    // Stored without any resource, so later lookups by bare text match.
    m_items.append(XMPPRosterItem { bareText(jid.toString()), name, group, subscribeFlags, {} });
    endInsertRows();
}

void XMPPRosterModel::onPresence(const XMPPPresence& presence)
{
    const QString from = presence.from().toString();
    const int row = rowForJid(from);
    if (row < 0)
        return; // rooms and strangers
    const qsizetype slash = from.indexOf(QLatin1Char('/'));
    // A sender without "/" files its presence under the null resource.
    const QString resource = slash >= 0 ? from.mid(slash + 1) : QString();
    XMPPRosterItem& item = m_items[row];
    switch (presence.availability()) {
    case XMPPPresence::AvailabilityError:
        qCWarning(lcXmpp) << "got error state as presence for a roster item, treating as unavailable";
        [[fallthrough]];
    case XMPPPresence::Offline:
        // Nothing is changed, so no dataChanged is emitted.
        if (!item.presences.contains(resource)) {
            qCDebug(lcXmpp) << "got unavailable presence for roster item with no previous online presence, ignoring";
            return;
        }
        item.presences.remove(resource);
        break;
    default:
        // Replaces any earlier presence from the same resource.
        item.presences.insert(resource, presence);
        break;
    }
    const QModelIndex changed = createIndex(row, 0);
    emit dataChanged(changed, changed);
}

void XMPPRosterModel::onAuthorizationRequestReceived(const XMPPJid& from)
{
    // Anyone may follow a player's presence and tables: every request is granted.
    if (from.isEmpty()) {
        qCWarning(lcXmpp) << "ignoring a subscription request without a sender";
        return;
    }
    // Answered for the bare JID, whatever resource the request came from.
    m_client->answerSubscription(from.bare(), 1);
}
