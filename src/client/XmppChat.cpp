#include "client/XmppChat.h"

#include "client/ClientLog.h"

#include <QSslConfiguration>

XmppChat::XmppChat(const QList<QSslCertificate>& certificates)
    : m_link(&m_client)
{
    if (!certificates.isEmpty()) {
        m_client.setCaCertificates(certificates);
        m_ownCertificates = true;
    }
}

void XmppChat::startXmpp(const XmppStart& start)
{
    // A second connection would log the player in twice with the same resource.
    if (m_starts++ > 0) {
        qCWarning(lcClient) << "chat connection already started, ignoring the start to" << start.host;
        return;
    }
    qCInfo(lcClient).noquote() << "chat connection to" << start.host << start.port << "as" << start.user;
    // The client copied the default authorities when it was made, which may have been before
    // the bundled ones joined them.
    if (!m_ownCertificates)
        m_client.setCaCertificates(QSslConfiguration::defaultConfiguration().caCertificates());
    m_client.setCredentials(start.user, start.password);
    m_client.connectToHost(start.host, start.port, start.tlsPolicy);
}
