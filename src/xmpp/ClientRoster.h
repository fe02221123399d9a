#pragma once

#include "xmpp/ClientExtension.h"
#include "xmpp/IqRoster.h"
#include "xmpp/XMPPJid.h"

#include <QObject>
#include <QString>

namespace xmpp {

// The roster: fetches it whole, changes one entry, and takes the server's pushes. Everything
// it learns leaves as a reset and one update per entry; it keeps no roster of its own.
class ClientRoster : public QObject, public ClientExtension {
    Q_OBJECT

public:
    explicit ClientRoster(XMPPClient* client);

    void requestRoster();
    void updateRosterItem(const XMPPJid& jid, bool remove, const QString& name, const QString& group);
    // A roster request from outside that no handler waited for. Only the own server may
    // push: one from anybody else is ignored.
    void handlePush(const IqRoster& iq);

signals:
    void rosterReset();
    void rosterUpdate(XMPPJid jid, int subscribeFlags, bool remove, QString name, QString group);

private:
    void requestRosterResult(const Iq* answer);
    void updateRosterItemResult(const Iq* answer);
    void emitRoster(const IqRoster& roster);
};

}
