#pragma once

#include "game/InviteRoster.h"
#include "xmpp/XMPPRosterModel.h"

#include <QIcon>
#include <QSortFilterProxyModel>

#include <memory>
#include <vector>

class PlayerDb;

// The roster model behind a proxy, with typed lookups that map through it.
class XMPPRosterModelProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    XMPPRosterModelProxy(XMPPRosterModel* source, QObject* parent = nullptr);

    XMPPRosterModel* rosterModel() const { return m_roster; }
    // Null for an invalid index.
    const XMPPRosterItem* itemAt(const QModelIndex& index) const;
    const XMPPRosterItem* itemForJid(const QString& jid) const;
    QModelIndex indexForJid(const QString& jid) const;

private:
    XMPPRosterModel* m_roster;
};

// The roster as the friends list shows it: screen names, presence icons and tooltips.
class FriendsRosterModel : public XMPPRosterModelProxy {
    Q_OBJECT
public:
    FriendsRosterModel(XMPPRosterModel* source, PlayerDb* db, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    static QIcon statusIcon(const XMPPRosterItem& item);
    // The picture file statusIcon shows.
    static QString statusIconFile(const XMPPRosterItem& item);
    static QString availabilityText(int availability, bool capitalize);
    // "name is online with status ..." as the list's tooltip; name as given, plain text.
    static QString toolTipText(const QString& name, const XMPPRosterItem& item);

private slots:
    void onPlayerNameUpdate(qint32 pid, const QString& name);

private:
    PlayerDb* m_db;
};

// Only the friends (the user follows them or asked to), sorted by name.
class FriendsFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit FriendsFilter(QObject* parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

// The roster as the table invite dialog reads it: every contact in roster order.
class RosterInviteList : public InviteRoster {
public:
    // Not owned; must outlive this list.
    explicit RosterInviteList(const XMPPRosterModel* roster);
    ~RosterInviteList() override;

    int contactCount() const override;
    const RosterContact* contactAt(int row) const override;

private:
    class Contact;
    const XMPPRosterModel* m_roster;
    // Rebuilt on each read: the dialog reads a snapshot while it fills its list.
    mutable std::vector<std::unique_ptr<Contact>> m_contacts;
};
