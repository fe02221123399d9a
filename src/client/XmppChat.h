#pragma once

// The chat side of the main window with a real XMPP session: one client, the player
// database's link to it, and the start of its connection once the game server names it.

#include "chat/XMPPClientAccountLink.h"
#include "client/MainWindowSeams.h"
#include "xmpp/XMPPClient.h"

#include <QList>
#include <QSslCertificate>

class XmppChat final : public ChatSeam {
public:
    // certificates: the authorities the XMPP server's certificate may chain to; empty takes
    // the default configuration's as they are when the connection starts, after the
    // bundled ones were added to it.
    explicit XmppChat(const QList<QSslCertificate>& certificates = {});

    XmppAccountLink* accountLink() override { return &m_link; }
    XMPPClient* xmppClient() override { return &m_client; }
    // Only the first call of a session connects.
    void startXmpp(const XmppStart& start) override;
    int startCount() const { return m_starts; }

private:
    XMPPClient m_client;
    XMPPClientAccountLink m_link;
    bool m_ownCertificates = false;
    int m_starts = 0;
};
