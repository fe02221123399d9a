#pragma once

#include "xmpp/XMPPJid.h"
#include "xmpp/XMPPPresence.h"

#include <QAbstractItemModel>
#include <QList>
#include <QMap>
#include <QString>

class XMPPClient;

// One contact of the roster with its current presences.
struct XMPPRosterItem {
    // The bare JID text.
    QString jid;
    QString name;
    QString group;
    // Bits of xmpp::SubscribeFlag.
    int subscribeFlags = 0;
    // Available presences by resource.
    QMap<QString, XMPPPresence> presences;

    // The most available presence (Online, Talkative, Away, ExtendedAway, Busy); a tie goes to
    // the alphabetically first resource. Null without presences.
    const XMPPPresence* bestPresence() const;
    // That presence's availability, or Offline.
    XMPPPresence::Availability availability() const;
};

// The user's contacts as a flat one-column list, in the order they first arrived, fed by the
// client's roster signals and presences. Asks for the roster on every connected(), and
// grants every subscription request.
class XMPPRosterModel : public QAbstractItemModel {
    Q_OBJECT

public:
    XMPPRosterModel(XMPPClient* client, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The bare JID for the display role.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Valid until the next row insertion, removal or reset: use at once.
    const XMPPRosterItem* itemAt(const QModelIndex& index) const;
    const XMPPRosterItem* itemForJid(const QString& jid) const;
    QModelIndex indexForJid(const QString& jid) const;

public slots:
    void onConnected();
    void onDisconnected();
    void onRosterReset();
    void onRosterUpdate(const XMPPJid& jid, int subscribeFlags, bool remove, const QString& name, const QString& group);
    void onPresence(const XMPPPresence& presence);
    void onAuthorizationRequestReceived(const XMPPJid& from);

private:
    int rowForJid(const QString& jid) const;
    bool isOwnIndex(const QModelIndex& index) const;

    XMPPClient* m_client;
    QList<XMPPRosterItem> m_items;
};
