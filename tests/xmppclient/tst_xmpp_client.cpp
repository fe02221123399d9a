// The client session against a scripted raw peer: negotiation and each way it fails,
// routing, requests and their callbacks, the chat-room service search, hostile input.

#include "ScriptedSession.h"
#include "support/ScriptedXmppPeer.h"
#include "support/TestCa.h"
#include "support/TestEnv.h"

#include "xmpp/ClientExtension.h"
#include "xmpp/XMPPClient.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using mjtest::ScriptedXmppPeer;
using namespace std::chrono_literals;

namespace {

// Answers the client's service discovery requests from a fixed graph until it goes quiet;
// records which entity was asked what.
struct DiscoGraph {
    // Features each entity lists in its disco#info answer, keyed by the address the request was
    // sent to; an entity missing from the map answers with the identity alone, because value()
    // yields an empty list.
    QMap<QString, QStringList> features;
    // Item addresses each entity lists in its disco#items answer; a missing entity gets an empty
    // items query, which ends that branch of the walk.
    QMap<QString, QStringList> items;
    // Every info request in the order it came, duplicates kept, so a test can compare the list's
    // size with its set's size to catch an entity asked twice.
    QStringList infoAsked;
    // Same record for items requests, also with duplicates kept.
    QStringList itemsAsked;

    // Polls what the client sent every 10 ms and answers each new get request. Each answer
    // restarts the quiet timer, so the loop ends only after quietMs pass with no new request.
    // Answers can draw further requests, so the client's whole walk is served. For example, with
    // the default 300 ms, if the last request comes at 1.2 s, serve returns about 1.5 s after it
    // started.
    void serve(ScriptedXmppPeer& peer, int quietMs = 300)
    {
        // Matches the client's exact serialisation, with attributes in the order to, id, type and
        // a self-closing query, and captures target, id and namespace. A request written any other
        // way is never answered, and serve just returns once it goes quiet.
        static const QRegularExpression request(
            QStringLiteral("<iq to=\"([^\"]*)\" id=\"([^\"]*)\" type=\"get\"><query xmlns=\"([^\"]*)\"/></iq>"));
        // Offset just past the last request answered. Each pass reads received() afresh and
        // searches from here, so a request matched on an earlier pass is not answered twice.
        qsizetype at = 0;
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < quietMs) {
            QTest::qWait(10);
            const QString text = QString::fromUtf8(peer.received());
            QRegularExpressionMatch match = request.match(text, at);
            while (match.hasMatch()) {
                // Moved before the answer is built so the next search in this snapshot starts
                // after this request.
                at = match.capturedEnd();
                // Any request counts as activity, so the quiet period starts over from the latest
                // one.
                quiet.restart();
                const QString to = match.captured(1);
                const QString id = match.captured(2);
                // Echoes the asked entity as sender and the request's id so the client can match
                // the answer to its handler.
                QByteArray answer = "<iq type='result' from='" + to.toUtf8() + "' id='" + id.toUtf8() + "'>";
                // Only a namespace ending in #info gets an info answer; every other get,
                // disco#items included, gets an items answer.
                if (match.captured(3).endsWith(QLatin1String("#info"))) {
                    infoAsked << to;
                    // The identity is the same for every entity; only the feature list varies
                    // between entities.
                    answer += "<query xmlns='http://jabber.org/protocol/disco#info'><identity category='server' "
                              "type='im'/>";
                    for (const QString& feature : features.value(to))
                        answer += "<feature var='" + feature.toUtf8() + "'/>";
                } else {
                    itemsAsked << to;
                    answer += "<query xmlns='http://jabber.org/protocol/disco#items'>";
                    for (const QString& item : items.value(to))
                        answer += "<item jid='" + item.toUtf8() + "'/>";
                }
                // Both branches leave the query open, so the closing tags are added here once.
                peer.send(answer + "</query></iq>");
                // Searches the same snapshot again; bytes that arrive meanwhile are seen on the
                // next pass.
                match = request.match(text, at);
            }
        }
    }
};

// The id of the last bind request in what the client sent.
QString lastBindId(const QByteArray& sent)
{
    // Matches bind set requests in the client's serialisation, capturing the id.
    static const QRegularExpression bind(QStringLiteral("<iq id=\"([^\"]*)\" type=\"set\"><bind"));
    // Stays empty if no bind request was sent, which the callers check.
    QString id;
    for (const QRegularExpressionMatch& match : bind.globalMatch(QString::fromUtf8(sent)))
        id = match.captured(1);
    return id;
}

// An extension as the vCard, roster and search ones are built: one request, one handler
// that follows the common convention.
class ProbeExtension : public QObject, public xmpp::ClientExtension {
    Q_OBJECT

public:
    // Only hands the client to the base; the extension keeps no state of its own.
    explicit ProbeExtension(XMPPClient* client)
        : xmpp::ClientExtension(client)
    {
    }

    // Takes a fresh id, writes a disco#info get to the target, and registers requestResult under
    // that id and target. The id is returned so the test can put it into the answer it sends.
    QString request(const XMPPJid& to)
    {
        const QString id = nextId();
        client()->write(xmpp::IqDiscoInfo(id, to));
        // Per the extensionConvention rows, this runs once with the reply, or with nullptr when
        // the connection ends first.
        registerCallback(id, to, [this](const xmpp::Iq* answer) { requestResult(answer); });
        return id;
    }

signals:
    void succeeded(QStringList features);
    void failed(bool withStanza);

private:
    // classify sorts the reply into three cases. Error covers both an error reply and a missing
    // reply, and the failed signal tells them apart by whether a stanza exists. Expected relies on
    // classify having matched the disco#info type before the downcast.
    void requestResult(const xmpp::Iq* answer)
    {
        switch (classify(answer, xmpp::TypeIqDiscoInfo)) {
        case Answer::Error:
            emit failed(answer != nullptr);
            return;
        case Answer::Expected:
            emit succeeded(static_cast<const xmpp::IqDiscoInfo*>(answer)->features);
            return;
        case Answer::Unexpected:
            // A throw from the handler ends the session: the "other payload" row sees the stream
            // closed with undefined-condition and this text, and neither signal is emitted.
            throw xmpp::stream_error(xmpp::StreamUndefinedCondition, QStringLiteral("Expected disco info"));
        }
    }
};

}

class TestXmppClient : public QObject {
    Q_OBJECT

private slots:
    // Creates both CAs once for the whole case; every Session borrows one of them.
    void initTestCase();

    void negotiation_data();
    void negotiation();
    void tlsOnlyNewerVersions();
    void untrustedCertificate();
    void hostNameChecked_data();
    void hostNameChecked();
    void tlsPolicy_data();
    void tlsPolicy();
    void saslFailure_data();
    void saslFailure();
    void bindAndSessionFailures_data();
    void bindAndSessionFailures();
    void stanzaBeforeConnected();
    void negotiationTimeout_data();
    void negotiationTimeout();
    void refusedConnectionAndSecondConnect();
    void dropWhileNegotiating_data();
    void dropWhileNegotiating();

    // Tests that run with the session already up: replies, handlers, ids, routing, presence and
    // rooms.
    void errorRepliesGoToTheSender();
    void answersAreNeverAnswered();
    void callbacksRunOnce();
    void idsNeverRepeat();
    void destructionCallsNothing();
    void routing();
    void serverEndsTheStream();
    void ownPresence();
    void rooms();

    // Conference service search driven by DiscoGraph, then room listing.
    void discoWalk_data();
    void discoWalk();
    void conferenceRooms();

    void extensionConvention_data();
    void extensionConvention();

    // Input the client must refuse by closing the stream, input it must tolerate, and byte-level
    // delivery.
    void hostileInput_data();
    void hostileInput();
    void toleratedFields_data();
    void toleratedFields();
    void chunkedDelivery_data();
    void chunkedDelivery();
    void throwingReceiverClosesOnlyXmpp();

private:
    // CA whose certificate the sessions trust, and which signs the server certificates the peer
    // presents.
    mjtest::TestCa m_ca;
    // A second CA the client may be told to trust instead, so a certificate from m_ca fails
    // validation.
    mjtest::TestCa m_otherCa;
};

// Both CAs live under one temp directory, in separate subdirectories.
void TestXmppClient::initTestCase()
{
    const QString root = QDir::temp().filePath(QStringLiteral("xmpp-client-ca"));
    // create returns an empty string on success; any message fails the case before any session
    // starts.
    QCOMPARE(m_ca.create(root + QStringLiteral("/trusted")), QString());
    QCOMPARE(m_otherCa.create(root + QStringLiteral("/other")), QString());
}

void TestXmppClient::negotiation_data()
{
    QTest::addColumn<bool>("sessionOffered");
    QTest::addRow("with session") << true;
    QTest::addRow("without session") << false;
}

// Runs the full negotiation step by step and checks the exact bytes the client sent at each stage.
void TestXmppClient::negotiation()
{
    QFETCH(bool, sessionOffered);
    Session s(m_ca);
    // A listener of connected() sends before the initial presence leaves.
    connect(&s.client, &XMPPClient::connected, this, [&] {
        // joinRoom is called from within connected(); line ordering checks below show that this
        // join goes out before the initial presence.
        s.client.joinRoom(
            XMPPJid(QStringLiteral("conference.localhost"), QStringLiteral("lobby")), QStringLiteral("alice"));
    });
    QVERIFY(s.start());
    QVERIFY2(s.peer.doStartTls(), qPrintable(s.peer.lastProblem()));
    // Either modern version is accepted here; tlsOnlyNewerVersions pins TLS 1.3.
    QVERIFY(s.peer.negotiatedProtocol() == QSsl::TlsV1_2 || s.peer.negotiatedProtocol() == QSsl::TlsV1_3);
    // After the handshake the client still reports TlsStartState until the next features arrive.
    QCOMPARE(s.client.state(), int(XMPPClient::TlsStartState));
    QVERIFY2(s.peer.doAuth(), qPrintable(s.peer.lastProblem()));
    // PLAIN: empty authorisation identity, user, password.
    const QByteArray auth = s.peer.received();
    // Finds the auth element and the byte after its start tag, where the base64 payload begins.
    const qsizetype authAt = auth.indexOf("<auth");
    const qsizetype dataAt = auth.indexOf('>', authAt) + 1;
    // The length must be given because the data holds NUL bytes: 1 + 5 ("alice") + 1 + 6
    // ("secret") = 13.
    QCOMPARE(QByteArray::fromBase64(auth.mid(dataAt, auth.indexOf("</auth>", dataAt) - dataAt)),
        QByteArray("\0alice\0secret", 13));
    // Checks the exact attribute order and double quotes, from the auth start tag onward.
    QVERIFY(auth.mid(authAt).startsWith("<auth xmlns=\"urn:ietf:params:xml:ns:xmpp-sasl\" mechanism=\"PLAIN\">"));
    QVERIFY2(s.peer.doBind("alice@localhost/assigned", sessionOffered), qPrintable(s.peer.lastProblem()));
    QTRY_COMPARE(s.connected.size(), 1);
    QCOMPARE(s.client.state(), int(XMPPClient::ConnectedState));
    QCOMPARE(s.client.jid().toString(), QStringLiteral("alice@localhost/assigned"));
    QCOMPARE(s.client.serverJid().toString(), QStringLiteral("localhost"));
    // The initial presence must have arrived before the bind/session and join checks below can
    // read the whole transcript.
    QVERIFY(s.peer.waitFor(initialPresence));

    const QByteArray all = s.peer.received();
    // The bind request names no resource; bind and session each take an id of their own.
    static const QRegularExpression bind(QStringLiteral(
        "<iq id=\"([0-9a-f]{32})\" type=\"set\"><bind xmlns=\"urn:ietf:params:xml:ns:xmpp-bind\"/></iq>"));
    static const QRegularExpression session(QStringLiteral(
        "<iq id=\"([0-9a-f]{32})\" type=\"set\"><session xmlns=\"urn:ietf:params:xml:ns:xmpp-session\"/></iq>"));
    const QRegularExpressionMatch bound = bind.match(QString::fromUtf8(all));
    QVERIFY2(bound.hasMatch(), all.constData());
    const QRegularExpressionMatch started = session.match(QString::fromUtf8(all));
    QCOMPARE(started.hasMatch(), sessionOffered);
    // When both requests exist, they must not share an id.
    if (sessionOffered)
        QVERIFY(started.captured(1) != bound.captured(1));
    const QByteArray join = "<presence to=\"lobby@conference.localhost/alice\"";
    QVERIFY(all.contains(join));
    // The join written from within connected() precedes the initial presence, and the presence is
    // sent exactly once.
    QVERIFY(all.indexOf(join) < all.indexOf(initialPresence));
    QCOMPARE(all.count(initialPresence), 1);
    QCOMPARE(s.errors.size(), 0);
    QCOMPARE(s.disconnected.size(), 0);
}

void TestXmppClient::tlsOnlyNewerVersions()
{
    // A peer that speaks nothing older than TLS 1.3 is reached.
    Session s(m_ca);
    // The peer refuses anything below TLS 1.3, so the handshake succeeds only if the client offers
    // 1.3.
    s.peer.setTlsProtocol(QSsl::TlsV1_3);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    QCOMPARE(s.peer.negotiatedProtocol(), QSsl::TlsV1_3);
    QCOMPARE(s.client.socket().sessionProtocol(), QSsl::TlsV1_3);
    // Nothing older is offered (this OpenSSL refuses TLS 1.1 peers on its own, so a
    // handshake with one would prove nothing about the client).
    QCOMPARE(s.client.socket().sslConfiguration().protocol(), QSsl::TlsV1_2OrLater);
}

void TestXmppClient::untrustedCertificate()
{
    Session s(m_ca);
    // Replaces the trust list with the other CA, so the peer's certificate from m_ca cannot be
    // verified.
    s.client.setCaCertificates({ m_otherCa.caCertificate });
    QVERIFY(s.start());
    // Per the tlsPolicy row names, the two flags mean TLS offered and TLS required.
    QVERIFY(s.peer.acceptStream(ScriptedXmppPeer::features(true, true, { "PLAIN" })));
    QVERIFY(s.peer.waitFor("<starttls"));
    s.peer.send(ScriptedXmppPeer::proceed());
    // The peer's side of the handshake fails because the client refuses the certificate.
    QVERIFY(!s.peer.startTls());
    QTRY_COMPARE(s.client.state(), int(XMPPClient::UnconnectedState));
    // The first client error is an SSL error with a message, and the socket reports its own error
    // as well.
    QVERIFY(s.errors.size() >= 1);
    QCOMPARE(s.errors.first().at(0).toInt(), int(XMPPClient::SslError));
    QVERIFY(!s.errors.first().at(1).toString().isEmpty());
    QCOMPARE(s.connected.size(), 0);
    QVERIFY(!s.socketErrors.isEmpty());
}

void TestXmppClient::hostNameChecked_data()
{
    // The one name the trusted certificate carries, the host the client connects to.
    QTest::addColumn<QString>("certificateName");
    // Connecting by address while the certificate names only "localhost" must fail, since no
    // address entry is present.
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("accepted");
    QTest::addRow("the name it carries") << "localhost"
                                         << "localhost" << true;
    QTest::addRow("a certificate for another name") << "chat.example.test"
                                                    << "localhost" << false;
    QTest::addRow("an address it does not carry") << "localhost"
                                                  << "127.0.0.1" << false;
}

// Every certificate here is signed by the trusted CA, so the outcome depends only on the name it
// carries matching the host dialled.
void TestXmppClient::hostNameChecked()
{
    QFETCH(QString, certificateName);
    QFETCH(QString, host);
    QFETCH(bool, accepted);
    // Signed by the CA the client trusts: only the name can be wrong.
    mjtest::TestCa issued;
    // Each name gets its own file prefix under the temp directory, so rows do not overwrite each
    // other's files.
    QCOMPARE(
        m_ca.issueServerCertificate(
            QDir::temp().filePath(QStringLiteral("xmpp-client-ca/issued-") + certificateName), certificateName, issued),
        QString());
    // The session's peer presents the issued certificate instead of the default one.
    Session s(issued);
    QVERIFY(s.start(XMPPClient::TlsRequired, host));
    // The peer goes on as a server would, offering PLAIN once TLS is up.
    const bool authSent = s.peer.doStartTls() && s.peer.doAuth();
    QCOMPARE(authSent, accepted);
    if (accepted) {
        QCOMPARE(s.errors.size(), 0);
        return;
    }
    QTRY_COMPARE(s.client.state(), int(XMPPClient::UnconnectedState));
    // Refused before the credentials could leave.
    QVERIFY(!s.peer.received().contains("<auth"));
    QVERIFY(s.errors.size() >= 1);
    QCOMPARE(s.errors.first().at(0).toInt(), int(XMPPClient::SslError));
    // Compares against Qt's own HostNameMismatch text, so the check holds in any locale Qt prints
    // in.
    QVERIFY2(s.errors.first().at(1).toString().contains(QSslError(QSslError::HostNameMismatch).errorString()),
        qPrintable(s.errors.first().at(1).toString()));
    QCOMPARE(s.connected.size(), 0);
}

void TestXmppClient::tlsPolicy_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<QByteArray>("features");
    QTest::addColumn<bool>("afterTls");
    // An error, when given, is the full text lastError must equal.
    QTest::addColumn<QString>("error"); // empty: authentication starts in clear
    const QList<QByteArray> plain { "PLAIN" };
    // The client demands TLS and the server offers none, so the client closes before
    // authenticating.
    QTest::addRow("required, not offered")
        << int(XMPPClient::TlsRequired) << ScriptedXmppPeer::features(false, false, plain) << false
        << QStringLiteral("stream_error, code: 13, what: TLS required");
    // The server requires TLS, but the client must never use it.
    QTest::addRow("never, required by the server")
        << int(XMPPClient::TlsNever) << ScriptedXmppPeer::features(true, true, plain) << false
        << QStringLiteral("stream_error, code: 13, what: won't use TLS");
    QTest::addRow("if offered, not offered")
        << int(XMPPClient::TlsIfOffered) << ScriptedXmppPeer::features(false, false, plain) << false << QString();
    QTest::addRow("never, offered but optional")
        << int(XMPPClient::TlsNever) << ScriptedXmppPeer::features(true, false, plain) << false << QString();
    // TLS comes up first, and the features that follow offer only a mechanism the client does not
    // implement.
    QTest::addRow("no PLAIN after TLS") << int(XMPPClient::TlsRequired)
                                        << ScriptedXmppPeer::features(false, false, { "SCRAM-SHA-1" }) << true
                                        << QStringLiteral("stream_error, code: 13, what: PLAIN auth required");
}

// Starts with the row's policy and feeds one features element, then checks whether auth went out
// in clear or the stream closed.
void TestXmppClient::tlsPolicy()
{
    QFETCH(int, policy);
    QFETCH(QByteArray, features);
    QFETCH(bool, afterTls);
    QFETCH(QString, error);
    Session s(m_ca);
    QVERIFY(s.start(policy));
    // Only the last row negotiates TLS first; its bad features come after the handshake.
    if (afterTls)
        QVERIFY2(s.peer.doStartTls(), qPrintable(s.peer.lastProblem()));
    if (error.isEmpty()) {
        // Policy 1 without the server's TLS (and policy 2) log that the password goes in clear.
        QTest::ignoreMessage(QtWarningMsg, "Sending PLAIN credentials unencrypted: the server offers no TLS");
    }
    QVERIFY(s.peer.acceptStream(features));
    if (error.isEmpty()) {
        QVERIFY(s.peer.waitFor("<auth"));
        // No starttls was sent, the socket is plain, and the client waits for the SASL outcome.
        QVERIFY(!s.peer.received().contains("<starttls"));
        QVERIFY(!s.client.socket().isEncrypted());
        QCOMPARE(s.client.state(), int(XMPPClient::AuthenticatingState));
        return;
    }
    // Every refusal row closes the stream with policy-violation and reports a SessionError
    // carrying the row's text.
    QVERIFY(s.closedWith("policy-violation"));
    QCOMPARE(s.lastErrorCode(), int(XMPPClient::SessionError));
    QCOMPARE(s.lastError(), error);
    QVERIFY(!s.peer.received().contains("<auth"));
    // disconnect() moved the state to 6, so the end of the socket is reported.
    QTRY_COMPARE(s.disconnected.size(), 1);
    QCOMPARE(s.connected.size(), 0);
}

void TestXmppClient::saslFailure_data()
{
    QTest::addColumn<QByteArray>("condition");
    QTest::addColumn<bool>("retry");
    // The first three conditions leave the connection open so new credentials can be tried; the
    // last two end the session.
    QTest::addRow("not-authorized") << QByteArray("not-authorized") << true;
    QTest::addRow("temporary-auth-failure") << QByteArray("temporary-auth-failure") << true;
    QTest::addRow("invalid-authzid") << QByteArray("invalid-authzid") << true;
    QTest::addRow("invalid-mechanism") << QByteArray("invalid-mechanism") << false;
    QTest::addRow("aborted") << QByteArray("aborted") << false;
}

// Fails the first PLAIN attempt with the row's condition, then checks either a clean close or a
// retry with new credentials.
void TestXmppClient::saslFailure()
{
    QFETCH(QByteArray, condition);
    QFETCH(bool, retry);
    Session s(m_ca);
    QVERIFY(s.start());
    QVERIFY2(s.peer.doStartTls(), qPrintable(s.peer.lastProblem()));
    QVERIFY2(s.peer.doAuth(ScriptedXmppPeer::saslFailure(condition)), qPrintable(s.peer.lastProblem()));
    QTRY_COMPARE(s.errors.size(), 1);
    if (!retry) {
        QCOMPARE(s.lastErrorCode(), int(XMPPClient::SessionError));
        QCOMPARE(s.lastError(), QStringLiteral("PLAIN auth failed"));
        QVERIFY(s.closedWith({}));
        // The client closes its stream, so the last thing it sent is the closing tag.
        QVERIFY2(s.peer.received().trimmed().endsWith("</stream:stream>"), s.peer.received().right(200).constData());
        return;
    }
    QCOMPARE(s.lastErrorCode(), int(XMPPClient::RetryAuthentication));
    QCOMPARE(s.lastError(), QStringLiteral("retry auth"));
    // A retry keeps the client in AuthenticatingState, with the TCP connection still open.
    QCOMPARE(s.client.state(), int(XMPPClient::AuthenticatingState));
    QVERIFY(s.peer.clientConnected());
    // New credentials go out at once, and the session comes up with them.
    s.client.setCredentials(QStringLiteral("alice"), QStringLiteral("right"));
    QVERIFY(s.peer.waitFor("<auth"));
    QVERIFY(s.peer.waitFor("</auth>"));
    const QByteArray all = s.peer.received();
    // lastIndexOf picks the second auth element, not the rejected first one.
    const qsizetype dataAt = all.indexOf('>', all.lastIndexOf("<auth")) + 1;
    QCOMPARE(
        QByteArray::fromBase64(all.mid(dataAt, all.lastIndexOf("</auth>") - dataAt)), QByteArray("\0alice\0right", 12));
    s.peer.send(ScriptedXmppPeer::saslSuccess());
    QVERIFY2(s.peer.doBind(), qPrintable(s.peer.lastProblem()));
    QTRY_COMPARE(s.connected.size(), 1);
}

void TestXmppClient::bindAndSessionFailures_data()
{
    // Each answer is a template; the id of the client's latest iq replaces %1 before it is sent.
    QTest::addColumn<QByteArray>("bindAnswer"); // %1 is the request's id
    QTest::addColumn<QByteArray>("sessionAnswer"); // empty: the bind answer decides
    QTest::addColumn<QString>("error");
    // Shared error child used by both refusal templates.
    const QByteArray notAllowed
        = "<error type='cancel'><not-allowed xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error>";
    const QByteArray goodBind = "<iq type='result' id='%1'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'>"
                                "<jid>alice@localhost/r</jid></bind></iq>";
    QTest::addRow("bind refused") << "<iq type='error' id='%1'>" + notAllowed + "</iq>" << QByteArray()
                                  << QStringLiteral("stream_error, code: 19, what: bind failed");
    // An error reply that also echoes the bind request still counts as a failed bind.
    QTest::addRow("bind refused, request repeated")
        << "<iq type='error' id='%1'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/>" + notAllowed + "</iq>"
        << QByteArray() << QStringLiteral("stream_error, code: 19, what: bind failed");
    // A result whose bind carries no jid element fails just as a refusal does.
    QTest::addRow("bind result without address")
        << QByteArray("<iq type='result' id='%1'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/></iq>") << QByteArray()
        << QStringLiteral("stream_error, code: 19, what: bind failed");
    // The bind succeeds here, so failure comes only from the session step.
    QTest::addRow("session refused") << goodBind << "<iq type='error' id='%1'>" + notAllowed + "</iq>"
                                     << QStringLiteral("stream_error, code: 19, what: session failed");
}

// Answers bind, and session when the row gives one, then expects the stream to close with the
// row's error.
void TestXmppClient::bindAndSessionFailures()
{
    QFETCH(QByteArray, bindAnswer);
    QFETCH(QByteArray, sessionAnswer);
    QFETCH(QString, error);
    Session s(m_ca);
    QVERIFY(s.start());
    QVERIFY(s.peer.doStartTls() && s.peer.doAuth());
    // The last two flags are set so the session row finds a session request to refuse.
    QVERIFY(s.peer.acceptStream(ScriptedXmppPeer::features(false, false, {}, true, true)));
    QVERIFY(s.peer.waitFor("<bind"));
    // Copies the template before replace, which changes its object, and fills in the id of the
    // bind request.
    s.peer.send(QByteArray(bindAnswer).replace("%1", s.peer.lastAttribute("iq", "id").toUtf8()));
    if (!sessionAnswer.isEmpty()) {
        QVERIFY(s.peer.waitFor("<session"));
        s.peer.send(QByteArray(sessionAnswer).replace("%1", s.peer.lastAttribute("iq", "id").toUtf8()));
    }
    QVERIFY(s.closedWith("undefined-condition"));
    QCOMPARE(s.lastError(), error);
    QCOMPARE(s.connected.size(), 0);
}

// Checks how a request and a stanza from the server are handled while bind is still pending.
void TestXmppClient::stanzaBeforeConnected()
{
    Session s(m_ca);
    QVERIFY(s.start());
    QVERIFY(s.peer.doStartTls() && s.peer.doAuth());
    QVERIFY(s.peer.acceptStream(ScriptedXmppPeer::features(false, false, {}, true, false)));
    QVERIFY(s.peer.waitFor("<bind"));
    // A bind "set" from the server is refused on its own and the negotiation goes on.
    s.peer.send("<iq type='set' id='b1'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>x@y/z</jid></bind></iq>");
    QVERIFY(s.peer.waitFor("<iq id=\"b1\" type=\"error\"><error type=\"wait\"><unexpected-request "
                           "xmlns=\"urn:ietf:params:xml:ns:xmpp-stanzas\"/></error></iq>"));
    // The refused request left negotiation where it was.
    QCOMPARE(s.client.state(), int(XMPPClient::BindingState));
    // Any stanza before the session is up ends it.
    s.peer.send("<presence from='bob@localhost/x'/>");
    // The close reports a stream_error with an empty what.
    QVERIFY(s.closedWith("not-authorized"));
    QCOMPARE(s.lastError(), QStringLiteral("stream_error, code: 12, what: "));
    QCOMPARE(s.connected.size(), 0);
}

// Stage 0 never answers, stage 1 fails SASL and waits, and stage 2 reaches ConnectedState.
void TestXmppClient::negotiationTimeout_data()
{
    QTest::addColumn<int>("stage");
    QTest::addRow("silent server") << 0;
    QTest::addRow("refused credentials, never retried") << 1;
    QTest::addRow("session up in time") << 2;
}

void TestXmppClient::negotiationTimeout()
{
    QFETCH(int, stage);
    Session s(m_ca);
    // The steps the peer answers must not race the limit on a loaded machine: it is long while
    // they run, and shortened once the client waits where the row wants it to give up.
    const auto limit = stage == 0 ? 400ms : 60000ms;
    // The getter returns the exact duration set.
    s.client.setNegotiationTimeout(limit);
    QCOMPARE(s.client.negotiationTimeout(), limit);
    QVERIFY(s.start());
    if (stage >= 1) {
        QVERIFY(s.peer.doStartTls());
        QVERIFY(s.peer.doAuth(
            stage == 1 ? ScriptedXmppPeer::saslFailure("not-authorized") : ScriptedXmppPeer::saslSuccess()));
    }
    if (stage == 1) {
        // Refused and waiting for credentials, the limit still runs (shortening restarts it).
        QTRY_COMPARE(s.lastErrorCode(), int(XMPPClient::RetryAuthentication));
        s.client.setNegotiationTimeout(400ms);
    }
    if (stage == 2) {
        QVERIFY(s.peer.doBind());
        QTRY_COMPARE(s.connected.size(), 1);
        // The limit is over once the session is up: shortening it now (which restarts a timer
        // still running) closes nothing.
        s.client.setNegotiationTimeout(1ms);
        // 200 ms far exceeds the 1 ms limit, so a timer still counting would have closed the
        // session by now.
        QTest::qWait(200);
        QCOMPARE(s.client.state(), int(XMPPClient::ConnectedState));
        QVERIFY(s.peer.clientConnected());
        return;
    }
    // Stages 0 and 1 both end with a SessionError whose text starts with the timeout message.
    QVERIFY(s.closedWith({}));
    QCOMPARE(s.lastErrorCode(), int(XMPPClient::SessionError));
    QVERIFY2(s.lastError().startsWith(QLatin1String("negotiation timed out")), qPrintable(s.lastError()));
    QCOMPARE(s.connected.size(), 0);
}

// Uses a bare client with no Session, since no peer is needed: the target port is expected to
// refuse the connection.
void TestXmppClient::refusedConnectionAndSecondConnect()
{
    XMPPClient client;
    QSignalSpy socketErrors(&client, &XMPPClient::socketError);
    QSignalSpy disconnected(&client, &XMPPClient::disconnected);
    client.connectToHost(QStringLiteral("127.0.0.1"), mjtest::freePort(), XMPPClient::TlsRequired);
    // The state changes synchronously inside connectToHost.
    QCOMPARE(client.state(), int(XMPPClient::ConnectingState));
    // A second call while not unconnected is ignored and logs this exact debug line; QTest fails
    // the test if the line does not appear.
    QTest::ignoreMessage(QtDebugMsg, "Ignoring connectToHost call. UnconnectedState != 1");
    // Port 1 would be a different target, but the call is ignored, so only the first attempt
    // fails.
    client.connectToHost(QStringLiteral("127.0.0.1"), 1, XMPPClient::TlsRequired);
    QTRY_COMPARE(client.state(), int(XMPPClient::UnconnectedState));
    // Exactly one socket error, from the single attempt that was made.
    QCOMPARE(socketErrors.size(), 1);
    QCOMPARE(socketErrors.first().at(0).value<QAbstractSocket::SocketError>(), QAbstractSocket::ConnectionRefusedError);
    // A connection that never opened does not report disconnected.
    QCOMPARE(disconnected.size(), 0);
}

void TestXmppClient::dropWhileNegotiating_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addRow("after the handshake") << false;
    QTest::addRow("after the login") << true;
}

// The server's next features and the end of the connection come together, so the client reads
// them from a socket that has already dropped: that is a lost connection, whatever the socket
// now says of its encryption.
void TestXmppClient::dropWhileNegotiating()
{
    // Drops right after the handshake, or after a successful login too.
    QFETCH(bool, loggedIn);
    Session s(m_ca);
    QVERIFY(s.start());
    QVERIFY2(s.peer.doStartTls(), qPrintable(s.peer.lastProblem()));
    if (loggedIn)
        QVERIFY2(s.peer.doAuth(), qPrintable(s.peer.lastProblem()));
    // The dropped socket is no longer encrypted, so the client must not mistake it for a plaintext
    // server and warn about TLS.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("TLS required|unencrypted")));
    // Sends the next features: bind after a login, PLAIN after the handshake.
    QVERIFY(s.peer.acceptStream(loggedIn ? ScriptedXmppPeer::features(false, false, {}, true, true)
                                         : ScriptedXmppPeer::features(false, false, { "PLAIN" })));
    QSslSocket* peerLine = s.peer.socket();
    peerLine->disconnectFromHost();
    // waitForDisconnected runs only if the peer's socket has not closed yet.
    QVERIFY(peerLine->state() == QAbstractSocket::UnconnectedState || peerLine->waitForDisconnected(5000));
    // A client busy elsewhere: its socket takes in the features and the close before the client
    // reads what the socket holds.
    auto& line = const_cast<QSslSocket&>(s.client.socket());
    QVERIFY(line.waitForDisconnected(5000));
    // Nothing has been processed yet, so the state is unchanged.
    QCOMPARE(s.client.state(), int(loggedIn ? XMPPClient::AuthenticatingState : XMPPClient::TlsStartState));

    // Once the event loop runs, the buffered features and the close are handled together and the
    // client ends up unconnected.
    QTRY_COMPARE(s.client.state(), int(XMPPClient::UnconnectedState));
    // No client-level error: the drop counts as a lost connection, not a negotiation failure.
    QCOMPARE(s.errors.size(), 0);
    // The TLS layer and the socket each report the close.
    QVERIFY(!s.socketErrors.isEmpty());
    // Each socket error, from the TLS layer or the socket, is RemoteHostClosedError.
    for (const QList<QVariant>& error : std::as_const(s.socketErrors))
        QCOMPARE(error.at(0).value<QAbstractSocket::SocketError>(), QAbstractSocket::RemoteHostClosedError);
    QCOMPARE(s.connected.size(), 0);
}

// Unhandled requests get feature-not-implemented, addressed back to the from of the request.
void TestXmppClient::errorRepliesGoToTheSender()
{
    Session s(m_ca);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    s.peer.send("<iq type='get' id='v1' from='bob@localhost/x' to='alice@localhost/r1'>"
                "<query xmlns='jabber:iq:version'/></iq>");
    QVERIFY(s.peer.waitFor("<iq to=\"bob@localhost/x\" id=\"v1\" type=\"error\"><error type=\"cancel\">"
                           "<feature-not-implemented xmlns=\"urn:ietf:params:xml:ns:xmpp-stanzas\"/></error></iq>"));
    // From the server itself: no address, so the answer goes to the server.
    s.peer.send("<iq type='set' id='v2'><query xmlns='urn:xmpp:other'/></iq>");
    QVERIFY(s.peer.waitFor("<iq id=\"v2\" type=\"error\"><error type=\"cancel\">"));
    QCOMPARE(s.client.state(), int(XMPPClient::ConnectedState));
}

// Results and errors, whether they are iq or message, never draw a reply, even when no handler
// waits for them.
void TestXmppClient::answersAreNeverAnswered()
{
    Session s(m_ca);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    s.peer.send("<iq type='result' id='nobody' from='bob@localhost/x'/>");
    s.peer.send("<iq type='error' id='nobody2' from='bob@localhost/x'><error type='cancel'>"
                "<item-not-found xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>");
    s.peer.send("<message type='error' id='m1' from='bob@localhost/x'><error type='cancel'>"
                "<item-not-found xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></message>");
    // A request after them is answered; nothing went out before its answer.
    s.peer.send("<iq type='get' id='after' from='bob@localhost/x'><query xmlns='urn:xmpp:other'/></iq>");
    QVERIFY(s.peer.waitFor("<iq to=\"bob@localhost/x\" id=\"after\" type=\"error\">"));
    const QByteArray all = s.peer.received();
    // The marker's reply is the one error the client sent.
    QCOMPARE(all.count("type=\"error\""), 1);
    // "nobody" also covers "nobody2", so neither id was echoed.
    QVERIFY(!all.contains("nobody"));
    QCOMPARE(s.client.state(), int(XMPPClient::ConnectedState));
}

// Registers two handlers: one whose request is really written, and one that is only registered,
// with nothing sent under its id.
void TestXmppClient::callbacksRunOnce()
{
    Session s(m_ca);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    const QString id = s.client.nextId();
    QList<bool> calls; // true: with an answer
    QString answeredId;
    const XMPPJid server(QStringLiteral("localhost"));
    // The request is written first; sendIq then registers the handler under that same id.
    s.client.write(xmpp::IqDiscoInfo(id, server));
    s.client.sendIq(id, server, [&](const xmpp::Iq* answer) {
        calls << (answer != nullptr);
        if (answer)
            answeredId = answer->id;
    });
    const QString waiting = s.client.nextId();
    QVERIFY(waiting != id);
    s.client.sendIq(waiting, server, [&](const xmpp::Iq* answer) { calls << (answer != nullptr); });
    QVERIFY(s.peer.waitFor("id=\"" + id.toUtf8() + "\""));
    const QByteArray answer = "<iq type='result' id='" + id.toUtf8()
        + "' from='localhost'><query xmlns='http://jabber.org/protocol/disco#info'/></iq>";
    // The same answer twice in one send; only the first may reach the handler.
    s.peer.send(answer + answer);
    // Same marker technique: its reply proves both answers were processed.
    s.peer.send("<iq type='get' id='marker'><query xmlns='urn:xmpp:other'/></iq>");
    QVERIFY(s.peer.waitFor("id=\"marker\""));
    // One call, with an answer, and the answer's id is the request's id.
    QCOMPARE(calls, QList<bool> { true });
    QCOMPARE(answeredId, id);
    // The second answer found no handler and got no reply.
    QVERIFY(!s.peer.received().contains("id=\"" + id.toUtf8() + "\" type=\"error\""));
    // The one still waiting runs once, with nothing, when the connection ends.
    s.peer.dropClient();
    QTRY_COMPARE(s.client.state(), int(XMPPClient::UnconnectedState));
    QCOMPARE(calls, (QList<bool> { true, false }));
    // The spy covers the whole session, so one disconnected means a single drop was reported.
    QCOMPARE(s.disconnected.size(), 1);
}

// Checks the id format, the absence of repeats within a session, and new bind ids after a
// reconnect on the same client.
void TestXmppClient::idsNeverRepeat()
{
    Session s(m_ca);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    // The bind id from the first session, read from the transcript.
    const QString firstBind = lastBindId(s.peer.received());
    QVERIFY(!firstBind.isEmpty());
    // Not a count anyone could follow: 128 random bits each.
    QSet<QString> ids;
    for (int i = 0; i < 1000; ++i) {
        const QString id = s.client.nextId();
        // Each id is exactly 32 lowercase hex digits.
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(id).hasMatch(), qPrintable(id));
        ids.insert(id);
    }
    // All 1000 ids differ, and none equals the bind id already used.
    QCOMPARE(ids.size(), 1000);
    QVERIFY(!ids.contains(firstBind));
    s.peer.dropClient();
    QTRY_COMPARE(s.client.state(), int(XMPPClient::UnconnectedState));
    // The same client object reconnects to the same peer.
    s.client.connectToHost(QStringLiteral("localhost"), s.peer.port(), XMPPClient::TlsRequired);
    QVERIFY(s.peer.waitForClient());
    QVERIFY(s.peer.doStartTls() && s.peer.doAuth() && s.peer.doBind("alice@localhost/r2", false));
    // The spy counts connected signals across both sessions, so the second connect makes two.
    QTRY_COMPARE(s.connected.size(), 2);
    const QString secondBind = lastBindId(s.peer.received());
    QVERIFY(!secondBind.isEmpty());
    QVERIFY(secondBind != firstBind);
    QVERIFY(!ids.contains(secondBind));
    QCOMPARE(s.client.jid().toString(), QStringLiteral("alice@localhost/r2"));
}

// The Session here only supplies the peer; the client is on the heap so it can be destroyed
// mid-negotiation.
void TestXmppClient::destructionCallsNothing()
{
    Session s(m_ca);
    auto client = std::make_unique<XMPPClient>();
    client->setCaCertificates({ m_ca.caCertificate });
    client->setCredentials(QStringLiteral("alice"), QStringLiteral("secret"));
    QVERIFY(s.peer.start());
    client->connectToHost(QStringLiteral("localhost"), s.peer.port(), XMPPClient::TlsRequired);
    QVERIFY(s.peer.waitForClient());
    int calls = 0;
    // A handler that no answer will ever reach, so only teardown could call it.
    client->sendIq(client->nextId(), XMPPJid(), [&](const xmpp::Iq*) { ++calls; });
    QSignalSpy disconnected(client.get(), &XMPPClient::disconnected);
    QSignalSpy socketErrors(client.get(), &XMPPClient::socketError);
    // Destroys the client while its connection is open and a handler is pending.
    client.reset();
    QVERIFY(s.peer.waitForClientGone());
    // Gives queued events time to run before the counts are read.
    QTest::qWait(50);
    // Destruction runs no handler and emits neither signal; the spies keep their recorded lists
    // after the client is gone.
    QCOMPARE(calls, 0);
    QCOMPARE(disconnected.size(), 0);
    QCOMPARE(socketErrors.size(), 0);
}

void TestXmppClient::routing()
{
    Session s(m_ca);
    QSignalSpy messages(&s.client, &XMPPClient::messageReceived);
    QSignalSpy presences(&s.client, &XMPPClient::presence);
    QSignalSpy requests(&s.client, &XMPPClient::authorizationRequestReceived);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    // Seven stanzas in one write, so they are parsed and routed from a single read.
    s.peer.send("<message type='chat' from='bob@localhost/x'><body>hi</body></message>"
                "<presence from='bob@localhost/x'><show>away</show></presence>"
                "<presence type='unavailable' from='carol@localhost/x'/>"
                "<presence type='subscribe' from='dave@localhost'/>"
                "<presence type='subscribed' from='erin@localhost'/>"
                "<presence type='error' from='room@conference.localhost/alice'><error type='wait'>"
                "<recipient-unavailable xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></presence>"
                "<presence type='probe' from='bob@localhost/x'/>");
    QVERIFY(s.peer.waitFor(initialPresence));
    QCOMPARE(messages.size(), 1);
    const auto message = messages.first().at(0).value<XMPPMessage>();
    QCOMPARE(message.body(), QStringLiteral("hi"));
    QCOMPARE(message.from().toString(), QStringLiteral("bob@localhost/x"));
    QCOMPARE(message.type(), int(XMPPMessage::Chat));
    // Three presence signals: bob away, carol offline, and the error presence. Subscribe goes to
    // the authorization request signal; subscribed and probe emit nothing.
    QCOMPARE(presences.size(), 3);
    QCOMPARE(presences.at(0).at(0).value<XMPPPresence>().availability(), XMPPPresence::Away);
    QCOMPARE(presences.at(1).at(0).value<XMPPPresence>().availability(), XMPPPresence::Offline);
    // An error presence with recipient-unavailable is reported as RoomLocked.
    QCOMPARE(presences.at(2).at(0).value<XMPPPresence>().mucError(), XMPPPresence::RoomLocked);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().at(0).value<XMPPJid>().toString(), QStringLiteral("dave@localhost"));

    // A stream-level element that is no stanza ends the session.
    s.peer.send("<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>");
    QVERIFY(s.closedWith("undefined-condition"));
    QCOMPARE(s.lastError(), QStringLiteral("stream_error, code: 19, what: unexpected non-stanza stream element"));
    QTRY_COMPARE(s.disconnected.size(), 1);
}

void TestXmppClient::serverEndsTheStream()
{
    Session s(m_ca);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    // A stream error followed by the closing tag, in one write.
    s.peer.send("<stream:error><system-shutdown xmlns='urn:ietf:params:xml:ns:xmpp-streams'/>"
                "<text xmlns='urn:ietf:params:xml:ns:xmpp-streams'>bye</text></stream:error></stream:stream>");
    // The client answers with its own closing tag.
    QVERIFY(s.peer.waitFor("</stream:stream>"));
    QVERIFY(s.closedWith({}));
    // The error's text element becomes lastError.
    QCOMPARE(s.lastError(), QStringLiteral("bye"));
    QTRY_COMPARE(s.disconnected.size(), 1);
    // Nothing is answered with a stream error of the client's own.
    QVERIFY(!s.peer.received().contains("<stream:error>"));
}

// Items set before connecting are queued and go out with the first presence.
void TestXmppClient::ownPresence()
{
    Session s(m_ca);
    s.client.addTablePresence(QStringLiteral("101/Regular/7"));
    // Two bytes; the presence carries them back as the hex digits "ab01".
    s.client.setPhotoHash(QByteArray::fromHex("ab01"));
    QVERIFY(s.start());
    QVERIFY(s.peer.doStartTls() && s.peer.doAuth() && s.peer.doBind());
    // The first presence carries what was set before the session existed.
    QVERIFY(s.peer.waitFor("<presence><tables xmlns=\"http://quillorna.net/protocol/tablepresence\">"
                           "<path>101/Regular/7</path></tables><x xmlns=\"vcard-temp:x:update\"><photo>ab01</photo>"
                           "</x></presence>"));
    // Adding a path already present still sends a presence.
    s.client.addTablePresence(QStringLiteral("101/Regular/7"));
    QVERIFY(s.peer.waitFor("<path>101/Regular/7</path>"));
    s.client.removeTablePresence(QStringLiteral("absent"));
    s.client.removeTablePresence(QStringLiteral("101/Regular/7"));
    // Removing the last path sends a presence with only the photo update.
    QVERIFY(s.peer.waitFor("<presence><x xmlns=\"vcard-temp:x:update\"><photo>ab01</photo></x></presence>"));
    // A new hash sends an updated presence at once.
    s.client.updatePhotoHash(QByteArray::fromHex("cd"));
    QVERIFY(s.peer.waitFor("<presence><x xmlns=\"vcard-temp:x:update\"><photo>cd</photo></x></presence>"));
    s.client.subscribe(XMPPJid(QStringLiteral("localhost"), QStringLiteral("bob")), false);
    // 1 answers subscribed and 0 answers unsubscribed.
    s.client.answerSubscription(XMPPJid(QStringLiteral("localhost"), QStringLiteral("dave")), 1);
    s.client.answerSubscription(XMPPJid(QStringLiteral("localhost"), QStringLiteral("erin")), 0);
    QVERIFY(s.peer.waitFor("<presence to=\"bob@localhost\" type=\"subscribe\">"));
    QVERIFY(s.peer.waitFor("<presence to=\"dave@localhost\" type=\"subscribed\">"));
    QVERIFY(s.peer.waitFor("<presence to=\"erin@localhost\" type=\"unsubscribed\">"));
    // Removing an absent path sent nothing.
    QCOMPARE(s.peer.received().count("<presence><"), 4);
}

// Room actions before and after connecting, then join, instant creation, a message and leaving.
void TestXmppClient::rooms()
{
    Session s(m_ca);
    const XMPPJid room(QStringLiteral("conference.localhost"), QStringLiteral("lobby"));
    XMPPMessage early(room, XMPPMessage::GroupChat);
    // Both calls throw runtime_error before a session exists.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, s.client.sendMessage(early));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, s.client.discoverConferenceService());
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    try {
        // A room address must not carry a resource; the call throws with this exact text.
        s.client.joinRoom(XMPPJid(QStringLiteral("s"), QStringLiteral("r"), QStringLiteral("x")), QStringLiteral("n"));
        QFAIL("a room JID with a resource was taken");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("not a room JID (had resource part)"));
    }
    s.client.joinRoom(room, QStringLiteral("alice"));
    // The join presence carries an id and the muc element.
    QVERIFY(s.peer.waitFor("<presence to=\"lobby@conference.localhost/alice\" id=\""));
    QVERIFY(s.peer.waitFor("<x xmlns=\"http://jabber.org/protocol/muc\"/>"));
    s.client.createInstantRoom(room);
    // Instant creation submits an empty data form to the room's owner namespace.
    QVERIFY(s.peer.waitFor(
        "<query xmlns=\"http://jabber.org/protocol/muc#owner\"><x xmlns=\"jabber:x:data\" type=\"submit\"/></query>"));
    // The instant room's answer is taken by its handler, not refused.
    s.peer.send(
        "<iq type='result' from='lobby@conference.localhost' id='" + s.peer.lastAttribute("iq", "id").toUtf8() + "'/>");
    XMPPMessage line(room, XMPPMessage::GroupChat);
    line.setBody(QStringLiteral("hello"));
    line.stanza().lang = QStringLiteral("en");
    s.client.sendMessage(line);
    QVERIFY(s.peer.waitFor("<message to=\"lobby@conference.localhost\" id=\""));
    QVERIFY(s.peer.waitFor("type=\"groupchat\"><body>hello</body></message>"));
    s.client.leaveRoom(room, QStringLiteral("alice"));
    // Leaving sends unavailable presence with the muc element.
    QVERIFY(s.peer.waitFor("type=\"unavailable\"><x xmlns=\"http://jabber.org/protocol/muc\"/>"));
    QVERIFY(!s.peer.received().contains("type=\"error\""));
    // The stanza's language is the stream's, so it is not repeated on the stanza.
    const QByteArray sent = s.peer.received();
    // Only the message element is searched, so xml:lang elsewhere in the transcript cannot hide a
    // wrong result.
    const qsizetype messageAt = sent.indexOf("<message");
    QVERIFY(!sent.mid(messageAt, sent.indexOf("</message>", messageAt) - messageAt).contains("xml:lang"));
}

void TestXmppClient::discoWalk_data()
{
    // Each edge "a>b" makes b an item of a; every listed muc entity gets the muc feature.
    QTest::addColumn<QStringList>("edges"); // "from>to" item links
    QTest::addColumn<QStringList>("mucEntities");
    QTest::addColumn<QStringList>("found");
    QTest::addRow("server offers it") << QStringList() << QStringList { "localhost" } << QStringList { "localhost" };
    // Two items from the server plus a self-link; only conference.localhost has the feature.
    QTest::addRow("one item of two") << QStringList { "localhost>conference.localhost", "localhost>pubsub.localhost",
        "localhost>localhost" } << QStringList { "conference.localhost" }
                                     << QStringList { "conference.localhost" };
    // a and b link to each other, and b links back to the server; c is reachable only through a.
    QTest::addRow("cycle") << QStringList { "localhost>a.localhost", "a.localhost>b.localhost",
        "b.localhost>a.localhost", "b.localhost>localhost", "a.localhost>c.localhost" }
                           << QStringList { "c.localhost" } << QStringList { "c.localhost" };
    // Builds a ten-link chain: localhost>n0.localhost, n0.localhost>n1.localhost, up to
    // n8.localhost>n9.localhost.
    QStringList chain;
    for (int i = 0; i < 10; ++i)
        chain << QStringLiteral("%1>n%2.localhost")
                     .arg(i ? QStringLiteral("n%1.localhost").arg(i - 1) : QStringLiteral("localhost"))
                     .arg(i);
    // Only the last link has the feature, and the walk stops before reaching it, so nothing is
    // found.
    QTest::addRow("too deep") << chain << QStringList { "n9.localhost" } << QStringList();
}

// Walks the row's graph and checks which services were found and that no entity is asked twice.
void TestXmppClient::discoWalk()
{
    QFETCH(QStringList, edges);
    QFETCH(QStringList, mucEntities);
    QFETCH(QStringList, found);
    Session s(m_ca);
    QSignalSpy conferences(&s.client, &XMPPClient::conferenceJID);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    DiscoGraph graph;
    for (const QString& edge : edges)
        graph.items[edge.section(QLatin1Char('>'), 0, 0)] << edge.section(QLatin1Char('>'), 1);
    for (const QString& entity : mucEntities)
        graph.features[entity] << QStringLiteral("http://jabber.org/protocol/muc");
    s.client.discoverConferenceService();
    // Serves requests until the client has been quiet for 300 ms, so the walk is over when serve
    // returns.
    graph.serve(s.peer);
    QStringList reported;
    for (const QList<QVariant>& args : conferences)
        reported << args.at(0).value<XMPPJid>().toString();
    // Compared as an ordered list, so a service reported twice would fail.
    QCOMPARE(reported, found);
    // Every entity is asked at most once for each kind of answer, and never past the depth.
    QCOMPARE(QSet<QString>(graph.infoAsked.begin(), graph.infoAsked.end()).size(), graph.infoAsked.size());
    QCOMPARE(QSet<QString>(graph.itemsAsked.begin(), graph.itemsAsked.end()).size(), graph.itemsAsked.size());
    QCOMPARE(s.client.state(), int(XMPPClient::ConnectedState));
}

void TestXmppClient::conferenceRooms()
{
    Session s(m_ca);
    QSignalSpy rooms(&s.client, &XMPPClient::conferenceRooms);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    s.client.requestConferenceRooms(XMPPJid(QStringLiteral("conference.localhost")));
    QVERIFY(s.peer.waitFor("<query xmlns=\"http://jabber.org/protocol/disco#items\"/>"));
    // The second item's name attribute is not reported; the list keeps the order the items came
    // in.
    s.peer.send("<iq type='result' from='conference.localhost' id='" + s.peer.lastAttribute("iq", "id").toUtf8()
        + "'><query xmlns='http://jabber.org/protocol/disco#items'><item jid='lobby@conference.localhost'/>"
          "<item jid='table-5@conference.localhost' name='t'/></query></iq>");
    QTRY_COMPARE(rooms.size(), 1);
    const auto list = rooms.first().at(0).value<QList<XMPPJid>>();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).toString(), QStringLiteral("lobby@conference.localhost"));
    QCOMPARE(list.at(1).toString(), QStringLiteral("table-5@conference.localhost"));
    // An answer of the wrong kind breaks the stream.
    s.client.requestConferenceRooms(XMPPJid(QStringLiteral("conference.localhost")));
    QVERIFY(s.peer.waitFor("<query xmlns=\"http://jabber.org/protocol/disco#items\"/>"));
    // Answers an items request with an info payload.
    s.peer.send("<iq type='result' from='conference.localhost' id='" + s.peer.lastAttribute("iq", "id").toUtf8()
        + "'><query xmlns='http://jabber.org/protocol/disco#info'/></iq>");
    QVERIFY(s.closedWith("undefined-condition"));
    QCOMPARE(s.lastError(), QStringLiteral("stream_error, code: 19, what: expected disco items"));
}

void TestXmppClient::extensionConvention_data()
{
    // Outcome 3 is the handler's throw: the stream closes and neither signal fires.
    QTest::addColumn<QByteArray>("answer"); // empty: the connection ends; %1 is the id
    QTest::addColumn<int>("outcome"); // 0 success, 1 error with the reply, 2 error without, 3 session closed
    QTest::addRow("result") << QByteArray("<iq type='result' id='%1' from='localhost'>"
                                          "<query xmlns='http://jabber.org/protocol/disco#info'>"
                                          "<feature var='urn:x'/></query></iq>")
                            << 0;
    QTest::addRow("error reply") << QByteArray("<iq type='error' id='%1' from='localhost'><error type='cancel'>"
                                               "<item-not-found xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/>"
                                               "</error></iq>")
                                 << 1;
    QTest::addRow("connection ends") << QByteArray() << 2;
    // A result with no query has the wrong payload, so classify calls it unexpected.
    QTest::addRow("other payload") << QByteArray("<iq type='result' id='%1' from='localhost'/>") << 3;
}

void TestXmppClient::extensionConvention()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, outcome);
    Session s(m_ca);
    // Built before the session is up, so its handler exists before any traffic.
    ProbeExtension extension(&s.client);
    QSignalSpy succeeded(&extension, &ProbeExtension::succeeded);
    QSignalSpy failed(&extension, &ProbeExtension::failed);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    const QString id = extension.request(XMPPJid(QStringLiteral("localhost")));
    QVERIFY(s.peer.waitFor("id=\"" + id.toUtf8() + "\""));
    if (answer.isEmpty())
        s.peer.dropClient();
    else
        s.peer.send(QByteArray(answer).replace("%1", id.toUtf8()));
    switch (outcome) {
    case 0:
        QTRY_COMPARE(succeeded.size(), 1);
        QCOMPARE(succeeded.first().at(0).toStringList(), QStringList { "urn:x" });
        break;
    case 1:
    case 2:
        QTRY_COMPARE(failed.size(), 1);
        // true only for the error reply, false for the dropped connection.
        QCOMPARE(failed.first().at(0).toBool(), outcome == 1);
        break;
    default:
        QVERIFY(s.closedWith("undefined-condition"));
        QCOMPARE(s.lastError(), QStringLiteral("stream_error, code: 19, what: Expected disco info"));
        break;
    }
    // Lets any second callback run before counting: exactly one signal, or none where the handler
    // threw.
    QTest::qWait(50);
    QCOMPARE(succeeded.size() + failed.size(), outcome == 3 ? 0 : 1);
}

void TestXmppClient::hostileInput_data()
{
    // When set, the bytes replace the server's stream header answer; otherwise they come after an
    // established session.
    QTest::addColumn<bool>("atStart"); // sent in place of the first stream header's answer
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("condition");
    // A DTD before the stream header is refused, even though the entity it declares is never used.
    QTest::addRow("DTD before the stream")
        << true
        << QByteArray("<?xml version='1.0'?><!DOCTYPE stream:stream [<!ENTITY x 'boom'>]>"
                      "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
                      "from='localhost' version='1.0'>")
        << QByteArray("restricted-xml");
    QTest::addRow("entity declaration inside")
        << false << QByteArray("<!ENTITY x 'boom'><message><body>&x;</body></message>") << QByteArray("restricted-xml");
    QTest::addRow("undeclared entity") << false << QByteArray("<message><body>&x;</body></message>")
                                       << QByteArray("xml-not-well-formed");
    QTest::addRow("element over the cap")
        << false << "<message><body>" + QByteArray(1100 * 1024, 'a') + "</body></message>"
        << QByteArray("resource-constraint");
    // 100 nested start tags that are never closed: the depth is refused before the element ends.
    QTest::addRow("nested too deep") << false << "<message>" + QByteArray("<x>").repeated(100)
                                     << QByteArray("resource-constraint");
    QTest::addRow("text at stream level")
        << false << QByteArray("hello<message/>") << QByteArray("resource-constraint");
    // A 1100-byte from address.
    QTest::addRow("over-long address") << false
                                       << "<message from='" + QByteArray(1100, 'd') + "'><body>x</body></message>"
                                       << QByteArray("bad-format");
    QTest::addRow("unknown namespace") << false << QByteArray("<thing xmlns='urn:other'/>")
                                       << QByteArray("unsupported-stanza-type");
    QTest::addRow("mismatched tag") << false << QByteArray("<message></presence>") << QByteArray("xml-not-well-formed");
}

// Sends the row's bytes on one session and checks that it closes with the row's condition while
// another session keeps working.
void TestXmppClient::hostileInput()
{
    QFETCH(bool, atStart);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, condition);
    // A second session on its own peer shows that only the hostile one closes.
    Session bystander(m_ca);
    QSignalSpy bystanderMessages(&bystander.client, &XMPPClient::messageReceived);
    QVERIFY2(bystander.up(), qPrintable(bystander.peer.lastProblem()));

    Session s(m_ca);
    QSignalSpy messages(&s.client, &XMPPClient::messageReceived);
    if (atStart) {
        QVERIFY(s.start());
        QVERIFY(s.peer.waitFor("<stream:stream"));
        s.peer.send(bytes);
    } else {
        QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
        s.peer.send(bytes);
    }
    // On failure, prints the start of what the peer has not yet read.
    QVERIFY2(s.closedWith(condition), s.peer.unread().left(300).constData());
    QCOMPARE(s.lastErrorCode(), int(XMPPClient::SessionError));
    // The declared entity's value never appears in anything the client sent.
    QVERIFY(!s.peer.received().contains("boom"));
    QCOMPARE(messages.size(), 0);

    // The bystander still receives and stays connected.
    bystander.peer.send("<message from='bob@localhost/x'><body>still here</body></message>");
    QTRY_COMPARE(bystanderMessages.size(), 1);
    QCOMPARE(bystander.client.state(), int(XMPPClient::ConnectedState));
}

void TestXmppClient::toleratedFields_data()
{
    QTest::addColumn<QByteArray>("stanza");
    // Every row has a field that cannot be parsed or is out of range; each must be skipped without
    // closing the stream.
    QTest::addRow("bad show") << QByteArray("<presence from='r@c/x'><show>sleepy</show></presence>");
    QTest::addRow("bad priority") << QByteArray("<presence from='r@c/x'><priority>high</priority></presence>");
    QTest::addRow("priority out of range") << QByteArray("<presence from='r@c/x'><priority>900</priority></presence>");
    QTest::addRow("bad affiliation and role")
        << QByteArray("<presence from='r@c/x'><x xmlns='http://jabber.org/protocol/muc#user'>"
                      "<item affiliation='boss' role='king'/><status code='x1'/></x></presence>");
    QTest::addRow("bad stamp") << QByteArray("<message from='r@c/x' type='groupchat'><body>b</body>"
                                             "<delay xmlns='urn:xmpp:delay' stamp='yesterday'/></message>");
    // A stamp with six fractional digits.
    QTest::addRow("microsecond stamp") << QByteArray(
        "<message from='r@c/x' type='groupchat'><body>b</body>"
        "<delay xmlns='urn:xmpp:delay' stamp='2026-12-12T19:00:00.123456Z'/></message>");
}

// Any client error warning fails the row, and the stanza must still be delivered as one message or
// presence.
void TestXmppClient::toleratedFields()
{
    QFETCH(QByteArray, stanza);
    Session s(m_ca);
    QSignalSpy messages(&s.client, &XMPPClient::messageReceived);
    QSignalSpy presences(&s.client, &XMPPClient::presence);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Xmpp client error")));
    s.peer.send(stanza);
    // Exactly one signal, whichever kind the row sends.
    QTRY_COMPARE(messages.size() + presences.size(), 1);
    QCOMPARE(s.client.state(), int(XMPPClient::ConnectedState));
    QCOMPARE(s.errors.size(), 0);
    if (!messages.isEmpty() && stanza.contains("123456")) {
        const auto message = messages.first().at(0).value<XMPPMessage>();
        // Only milliseconds are kept: .123456 becomes 123 ms.
        QCOMPARE(message.delayStamp(), QDateTime(QDate(2026, 12, 12), QTime(19, 0, 0, 123), Qt::UTC));
    }
}

// Piece sizes that cut both markup and multibyte characters.
void TestXmppClient::chunkedDelivery_data()
{
    QTest::addColumn<int>("pieceSize");
    QTest::addRow("single bytes") << 1;
    QTest::addRow("seven bytes") << 7;
}

// Each message is 54 bytes, and its body holds characters of 2, 3 and 4 bytes in UTF-8.
void TestXmppClient::chunkedDelivery()
{
    QFETCH(int, pieceSize);
    Session s(m_ca);
    QSignalSpy messages(&s.client, &XMPPClient::messageReceived);
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    // Two messages and half of a third arrive in pieces; the third completes later.
    const QByteArray text = QStringLiteral("<message from='b@l/x'><body>é中🀄</body></message>").toUtf8();
    // text.left(20) stops just before the closing quote of the third message's from. With 7-byte
    // pieces, the four-byte character sits at bytes 33 to 36 of the first message, so the cut at
    // byte 35 splits it.
    s.peer.sendInPieces(text + text + text.left(20), pieceSize);
    QTRY_COMPARE(messages.size(), 2);
    // The rest of the third message, sent in one write.
    s.peer.send(text.mid(20));
    QTRY_COMPARE(messages.size(), 3);
    for (const QList<QVariant>& args : messages)
        QCOMPARE(args.at(0).value<XMPPMessage>().body(), QStringLiteral("é中🀄"));
    QCOMPARE(s.client.state(), int(XMPPClient::ConnectedState));
}

// A receiver that throws ends only this XMPP session; the test run goes on.
void TestXmppClient::throwingReceiverClosesOnlyXmpp()
{
    Session s(m_ca);
    connect(&s.client, &XMPPClient::messageReceived, this,
        [](const XMPPMessage&) { throw std::runtime_error("receiver failed"); });
    // Receivers of the socket's own reports may throw too.
    connect(&s.client, &XMPPClient::disconnected, this, [] { throw std::runtime_error("late receiver failed"); });
    QVERIFY2(s.up(), qPrintable(s.peer.lastProblem()));
    s.peer.send("<message from='bob@localhost/x'><body>x</body></message>");
    QVERIFY(s.closedWith("undefined-condition"));
    // The exception's message becomes lastError.
    QCOMPARE(s.lastError(), QStringLiteral("receiver failed"));
    QTRY_COMPARE(s.disconnected.size(), 1);
    QCOMPARE(s.client.state(), int(XMPPClient::UnconnectedState));
}

MJ_TEST_MAIN(TestXmppClient)
#include "tst_xmpp_client.moc"
