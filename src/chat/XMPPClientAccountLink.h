#pragma once

#include "account/XmppAccountLink.h"

#include <QPointer>

class XMPPClient;

// The player database's view of the XMPP client: vCard pictures and their hashes, the own
// upload, and the senders of presences as bare JID texts. A request the client cannot send
// is answered with the error signal, never with an exception.
class XMPPClientAccountLink : public XmppAccountLink {
    Q_OBJECT
public:
    // The client is not owned and must outlive the link.
    explicit XMPPClientAccountLink(XMPPClient* client, QObject* parent = nullptr);

    bool isSessionEstablished() const override;
    QString domain() const override;
    void requestVCard(const QString& jid) override;
    void uploadVCard(const QImage& photo) override;
    void setPhotoHash(const QByteArray& hash) override;

private:
    QPointer<XMPPClient> m_client;
};
