#pragma once

// A client session negotiated with a scripted raw peer, built afresh in every test function.

#include "support/ScriptedXmppPeer.h"
#include "support/TestCa.h"

#include "xmpp/XMPPClient.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using mjtest::ScriptedXmppPeer;

const QByteArray initialPresence = "<presence><x xmlns=\"vcard-temp:x:update\"/></presence>";
const QByteArray stanzaNs = "urn:ietf:params:xml:ns:xmpp-stanzas";

// What a negotiated session is made of, built afresh in every test function.
struct Session {
    explicit Session(const mjtest::TestCa& ca)
        : peer(ca)
        , connected(&client, &XMPPClient::connected)
        , disconnected(&client, &XMPPClient::disconnected)
        , errors(&client, &XMPPClient::xmppError)
        , socketErrors(&client, &XMPPClient::socketError)
    {
        client.setCaCertificates({ ca.caCertificate });
        client.setCredentials(QStringLiteral("alice"), QStringLiteral("secret"));
    }

    bool start(int policy = XMPPClient::TlsRequired, const QString& host = QStringLiteral("localhost"))
    {
        if (!peer.start())
            return false;
        client.connectToHost(host, peer.port(), policy);
        return peer.waitForClient();
    }

    // Negotiated up to ConnectedState, with the initial presence received.
    bool up(bool session = true)
    {
        return start() && peer.doStartTls() && peer.doAuth() && peer.doBind("alice@localhost/r1", session)
            && QTest::qWaitFor([this] { return client.state() == XMPPClient::ConnectedState; }, 5000)
            && peer.waitFor(initialPresence);
    }

    // The session ended: the client's stream error (when one is named), the socket gone,
    // state 0.
    bool closedWith(const QByteArray& condition)
    {
        if (!condition.isEmpty()
            && !peer.waitFor("<stream:error><" + condition + " xmlns=\"urn:ietf:params:xml:ns:xmpp-streams\""))
            return false;
        return peer.waitForClientGone()
            && QTest::qWaitFor([this] { return client.state() == XMPPClient::UnconnectedState; }, 5000);
    }

    QString lastError() const { return errors.isEmpty() ? QString() : errors.last().at(1).toString(); }
    int lastErrorCode() const { return errors.isEmpty() ? -1 : errors.last().at(0).toInt(); }

    ScriptedXmppPeer peer;
    XMPPClient client;
    QSignalSpy connected;
    QSignalSpy disconnected;
    QSignalSpy errors;
    QSignalSpy socketErrors;
};

}
