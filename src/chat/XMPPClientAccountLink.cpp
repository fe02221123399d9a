/*
 * Adapts the XMPP client to the XmppAccountLink interface. Client signals are forwarded with each
 * JID reduced to its bare form as text, and requests are passed on to the client. m_client is a
 * QPointer, so it reads null once the client is destroyed. Every call checks it and then acts as
 * if there were no client. Failures while sending a vCard request or upload are logged and turned
 * into the matching error signal.
 */
#include "chat/XMPPClientAccountLink.h"

#include "chat/ChatLog.h"
#include "xmpp/XMPPClient.h"

#include <stdexcept>

XMPPClientAccountLink::XMPPClientAccountLink(XMPPClient* client, QObject* parent)
    : XmppAccountLink(parent)
    , m_client(client)
{
    connect(client, &XMPPClient::connected, this, &XmppAccountLink::connected);
    connect(client, &XMPPClient::disconnected, this, &XmppAccountLink::disconnected);
    connect(client, &XMPPClient::vCardReceived, this, [this](const XMPPJid& jid, const XMPPVCard& vCard) {
        emit vCardReceived(jid.bare().toString(), vCard.photo(), vCard.photoHash());
    });
    connect(client, &XMPPClient::vCardReceivedError, this,
        [this](const XMPPJid& jid) { emit vCardReceivedError(jid.bare().toString()); });
    connect(client, &XMPPClient::uploadVCardOk, this, &XmppAccountLink::uploadVCardOk);
    connect(client, &XMPPClient::uploadVCardError, this, &XmppAccountLink::uploadVCardError);
    connect(client, &XMPPClient::presence, this, [this](const XMPPPresence& presence) {
        // this-> is needed because the lambda's parameter named presence hides the signal of the
        // same name.
        emit this->presence(presence.from().bare().toString(), presence.hasPhotoHash(), presence.photoHash());
    });
}

bool XMPPClientAccountLink::isSessionEstablished() const
{
    return m_client && m_client->state() == XMPPClient::ConnectedState;
}

QString XMPPClientAccountLink::domain() const
{
    return m_client ? m_client->jid().domain() : QString();
}

void XMPPClientAccountLink::requestVCard(const QString& jid)
{
    try {
        // A missing client goes through the same catch as a failing request, so the caller gets
        // vCardReceivedError with the very text it passed.
        if (!m_client)
            throw std::runtime_error("no client");
        m_client->requestVCard(XMPPJid::fromString(jid));
    } catch (const std::exception& e) {
        qCWarning(lcChat) << "vCard of" << jid << "not requested:" << e.what();
        emit vCardReceivedError(jid);
    }
}

void XMPPClientAccountLink::uploadVCard(const QImage& photo)
{
    try {
        if (!m_client)
            throw std::runtime_error("no client");
        // A vCard with only the photo set is what gets uploaded; the caller's other vCard fields
        // are not read here.
        XMPPVCard vCard;
        vCard.setPhoto(photo);
        m_client->uploadVCard(vCard);
    } catch (const std::exception& e) {
        qCWarning(lcChat) << "vCard not uploaded:" << e.what();
        emit uploadVCardError();
    }
}

void XMPPClientAccountLink::setPhotoHash(const QByteArray& hash)
{
    if (m_client)
        m_client->setPhotoHash(hash);
}
