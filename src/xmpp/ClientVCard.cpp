/*
 * Fetches vCards over iq stanzas and reports each answer through signals. requestVCard writes a
 * vCard query, and requestVCardResult turns the reply into vCardReceived or vCardReceivedError.
 * uploadVCard takes two round trips. It first reads the user's own vCard, then ownVCardResult
 * writes the new one, built from the given vCard and the fields read back. uploadVCardResult then
 * stores that upload's photo hash and emits uploadVCardOk or uploadVCardError. Each write is
 * followed by registerCallback under the same id from nextId, with the data the next step needs
 * captured in the lambda.
 */
#include "xmpp/ClientVCard.h"

#include "xmpp/XMPPClient.h"
#include "xmpp/XmppLog.h"

#include <stdexcept>

namespace xmpp {

ClientVCard::ClientVCard(XMPPClient* client)
    : ClientExtension(client)
{
}

void ClientVCard::requestVCard(const XMPPJid& jid)
{
    if (client()->state() != XMPPClient::ConnectedState)
        throw std::runtime_error("not connected");
    const QString id = nextId();
    client()->write(IqVCard(id, jid));
    // The asked address is captured so that the result can fall back to it when the answer carries
    // no from address.
    registerCallback(id, jid, [this, jid](const Iq* answer) { requestVCardResult(answer, jid); });
}

void ClientVCard::uploadVCard(const XMPPVCard& vCard)
{
    if (client()->state() != XMPPClient::ConnectedState)
        throw std::runtime_error("not connected");
    const QString id = nextId();
    // An empty address reads the user's own vCard, which is the first step of the upload. The
    // vCard to store waits in the callback's capture until the read is answered.
    client()->write(IqVCard(id, XMPPJid()));
    registerCallback(id, XMPPJid(), [this, vCard](const Iq* answer) { ownVCardResult(answer, vCard); });
}

void ClientVCard::requestVCardResult(const Iq* answer, const XMPPJid& asked)
{
    switch (classify(answer, TypeIqVCard)) {
    case Answer::Error:
        // Prosody answers an account that never stored a vCard so: that is no photo.
        if (answer && answer->errorCondition == ConditionItemNotFound) {
            emit vCardReceived(answer->from.isEmpty() ? asked : answer->from, XMPPVCard());
            qCDebug(lcXmpp) << "VCard recieved, no photo";
            return;
        }
        // The address asked for, so that the receiver knows whose vCard failed.
        emit vCardReceivedError(asked);
        qCWarning(lcXmpp) << "Download vCard error";
        return;
    case Answer::Unexpected:
        // Some servers answer an account without a vCard with an empty result.
        emit vCardReceived(answer->from.isEmpty() ? asked : answer->from, XMPPVCard());
        qCDebug(lcXmpp) << "VCard recieved, no photo";
        return;
    case Answer::Expected: {
        const auto* iq = static_cast<const IqVCard*>(answer);
        // A result without a vCard payload still counts as received, with an empty vCard.
        const XMPPVCard vCard = iq->vCard() ? *iq->vCard() : XMPPVCard();
        emit vCardReceived(answer->from.isEmpty() ? asked : answer->from, vCard);
        qCDebug(lcXmpp) << "VCard recieved," << (vCard.photo().isNull() ? "no photo" : "has photo");
        return;
    }
    }
}

void ClientVCard::ownVCardResult(const Iq* answer, const XMPPVCard& upload)
{
    std::vector<VCardField> fields;
    switch (classify(answer, TypeIqVCard)) {
    case Answer::Error:
        // Without the stored vCard an upload would erase it; only "there is none" goes on.
        if (!answer || answer->errorCondition != ConditionItemNotFound) {
            emit uploadVCardError();
            qCWarning(lcXmpp) << "Upload vCard error: the own vCard could not be read";
            return;
        }
        break;
    case Answer::Unexpected:
        // An unexpected answer leaves fields empty, and the upload goes on with the given vCard
        // alone.
        break;
    case Answer::Expected:
        fields = static_cast<const IqVCard*>(answer)->fields();
        break;
    }
    // The session can drop while the read is in flight. This runs from a callback after
    // uploadVCard has returned, so it signals the error instead of throwing.
    if (client()->state() != XMPPClient::ConnectedState) {
        emit uploadVCardError();
        qCWarning(lcXmpp) << "Upload vCard error: not connected";
        return;
    }
    const QString id = nextId();
    // The fields read back travel with the new vCard, so that what the server already stored is
    // written again alongside it.
    const IqVCard element(id, std::make_unique<XMPPVCard>(upload), std::move(fields));
    client()->write(element);
    // The digest of the very bytes just written (a null array for no photo).
    const QByteArray hash = element.photoHash();
    registerCallback(id, XMPPJid(), [this, hash](const Iq* result) { uploadVCardResult(result, hash); });
}

void ClientVCard::uploadVCardResult(const Iq* answer, const QByteArray& hash)
{
    // This is checked against the plain iq type rather than the vCard type, so any reply other
    // than an error counts as success.
    const Answer kind = classify(answer, TypeIq);
    if (kind == Answer::Error) {
        emit uploadVCardError();
        qCWarning(lcXmpp) << "Upload vCard error";
        return;
    }
    if (kind == Answer::Unexpected)
        qCWarning(lcXmpp).noquote() << "Unexpected stanza type " + QString::number(answer->type())
                + " in uploadVCardResult";
    // The hash is stored only once the server accepts the upload, and it is the one taken from the
    // element actually written.
    updatePhotoHash(hash);
    emit uploadVCardOk();
    qCDebug(lcXmpp) << "Upload vCard ok";
}

}
