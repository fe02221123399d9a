#pragma once

#include "xmpp/ClientExtension.h"
#include "xmpp/IqVCard.h"
#include "xmpp/XMPPJid.h"
#include "xmpp/XMPPVCard.h"

#include <QByteArray>
#include <QObject>

#include <vector>

namespace xmpp {

// vCard avatars: downloads another player's vCard and stores the user's own photo.
class ClientVCard : public QObject, public ClientExtension {
    Q_OBJECT

public:
    explicit ClientVCard(XMPPClient* client);

    // Both throw std::runtime_error "not connected" unless the session is up.
    void requestVCard(const XMPPJid& jid);
    // Fetches the own vCard first and stores it back with only the photo replaced, so that
    // the name and whatever else another client put there survive.
    void uploadVCard(const XMPPVCard& vCard);

signals:
    void vCardReceived(XMPPJid jid, XMPPVCard vCard);
    void vCardReceivedError(XMPPJid jid);
    void uploadVCardOk();
    void uploadVCardError();

private:
    void requestVCardResult(const Iq* answer, const XMPPJid& asked);
    void ownVCardResult(const Iq* answer, const XMPPVCard& upload);
    void uploadVCardResult(const Iq* answer, const QByteArray& hash);
};

}
