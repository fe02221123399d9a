/*
 * Thin forwarding from each extension to its XMPPClient, plus the answer classification that every
 * result handler shares.
 */
#include "xmpp/ClientExtension.h"

#include "xmpp/XMPPClient.h"

namespace xmpp {

ClientExtension::ClientExtension(XMPPClient* client)
    : m_client(client)
{
}

ClientExtension::Answer ClientExtension::classify(const Iq* answer, int expectedType)
{
    // Null (the connection ended), any iq type other than "result", and a result carrying an error
    // type all count as errors. Only then is the payload type compared.
    if (!answer || answer->typeText != QLatin1String("result") || answer->errorType != ErrorTypeNone)
        return Answer::Error;
    return answer->type() == expectedType ? Answer::Expected : Answer::Unexpected;
}

QString ClientExtension::nextId()
{
    return m_client->nextId();
}

void ClientExtension::registerCallback(const QString& id, const XMPPJid& to, std::function<void(const Iq*)> handler)
{
    m_client->sendIq(id, to, std::move(handler));
}

void ClientExtension::updatePhotoHash(const QByteArray& hash)
{
    m_client->updatePhotoHash(hash);
}

}
