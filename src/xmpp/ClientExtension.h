#pragma once

#include "xmpp/StreamElements.h"

#include <QByteArray>
#include <QString>

#include <functional>

class XMPPClient;

namespace xmpp {

// Common base of the protocol extensions that live inside XMPPClient (vCard, roster,
// search): the way back to the client, and the request pattern they share. Each request
// takes an id, writes its iq through the client, then registers its result handler under
// that id; the client runs the handler once, with the answer or with null when the
// connection ends first.
class ClientExtension {
public:
    explicit ClientExtension(XMPPClient* client);

    // How a result handler reads what it was given.
    enum class Answer {
        // No answer (the connection ended) or an error reply: the error path.
        Error,
        // A result carrying the payload the handler expects: the success path.
        Expected,
        // A result with some other payload.
        Unexpected,
    };
    // expectedType is the element type of the awaited payload (TypeIq for an empty result).
    static Answer classify(const Iq* answer, int expectedType);

protected:
    QString nextId();
    // `to` is where the request went (null: the own account or server).
    void registerCallback(const QString& id, const XMPPJid& to, std::function<void(const Iq*)> handler);
    void updatePhotoHash(const QByteArray& hash);
    XMPPClient* client() const { return m_client; }

private:
    XMPPClient* const m_client;
};

}
