#pragma once

#include "xmpp/ClientRoster.h"
#include "xmpp/ClientSearch.h"
#include "xmpp/ClientVCard.h"
#include "xmpp/Exceptions.h"
#include "xmpp/StreamParser.h"
#include "xmpp/StreamWriter.h"
#include "xmpp/XMPPJid.h"
#include "xmpp/XMPPMessage.h"
#include "xmpp/XMPPPresence.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSslCertificate>
#include <QSslError>
#include <QSslSocket>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

// The one XMPP session: negotiates STARTTLS, SASL PLAIN, resource binding and the session
// over its own socket, then routes what arrives and sends requests. Failures end the
// session, never the program: nothing thrown below a socket slot leaves it.
class XMPPClient : public QObject {
    Q_OBJECT

public:
    enum ClientState {
        UnconnectedState = 0,
        ConnectingState = 1,
        TlsStartState = 2,
        AuthenticatingState = 3,
        BindingState = 4,
        ConnectedState = 5,
        DisconnectingState = 6,
    };
    Q_ENUM(ClientState)

    enum TlsPolicy { TlsRequired = 0, TlsIfOffered = 1, TlsNever = 2 };
    Q_ENUM(TlsPolicy)

    enum XMPPError { SslError = 0, SessionError = 1, RetryAuthentication = 3 };
    Q_ENUM(XMPPError)

    // Runs once with the answer to a request, or with null when the connection ends first.
    using IqCallback = std::function<void(const xmpp::Iq*)>;

    // A session not up by then is given up (xmppError(SessionError) and disconnect).
    static constexpr std::chrono::milliseconds defaultNegotiationTimeout { 30000 };
    // Bounds of one search for the chat-room service.
    static constexpr int maxDiscoDepth = 4;
    static constexpr int maxDiscoRequests = 64;

    explicit XMPPClient(QObject* parent = nullptr);
    ~XMPPClient() override;

    void connectToHost(const QString& host, quint16 port, int policy);
    void setCredentials(const QString& user, const QString& password);
    // Closes the stream and the connection (hides QObject::disconnect in this class).
    void disconnect();
    // Sends one element; dropped with a debug line outside states 1 to 5.
    void write(const xmpp::StreamElement& element);

    int state() const { return m_state; }
    XMPPJid jid() const { return m_jid; }
    XMPPJid serverJid() const { return m_parser.streamFrom(); }
    QString streamLanguage() const { return m_parser.streamLanguage(); }

    // The certificate authorities the TLS handshake trusts; by default those of the
    // default TLS configuration (the ones the program ships).
    void setCaCertificates(const QList<QSslCertificate>& certificates);
    void setNegotiationTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds negotiationTimeout() const { return m_negotiationTimer.intervalAsDuration(); }
    const QSslSocket& socket() const { return m_socket; }

    // --- requests ---
    // Random, so that nobody else on the network can guess the id of an answer.
    QString nextId();
    // Waits for the answer to the iq with this id written to `to` (null: to the own account
    // or server). Only an answer from that address is taken, see isFromAddressee().
    void sendIq(const QString& id, const XMPPJid& to, IqCallback callback);
    // Whether `from` may answer a request sent to `to`: for the own account or its server
    // (no 'to', the own bare JID or the own domain) no 'from', the own bare or full JID or
    // the own domain; for anyone else that very address.
    bool isFromAddressee(const XMPPJid& to, const XMPPJid& from) const;
    // No 'from', the own bare or full JID or the own domain: what the server says for us.
    bool isFromOwnAccount(const XMPPJid& from) const;

    void sendPresence();
    void setPhotoHash(const QByteArray& hash) { m_photoHash = hash; }
    void updatePhotoHash(const QByteArray& hash);
    QByteArray photoHash() const { return m_photoHash; }
    void addTablePresence(const QString& path);
    void removeTablePresence(const QString& path);
    QSet<QString> tablePaths() const { return m_tablePaths; }
    void subscribe(const XMPPJid& jid, bool cancel);
    void answerSubscription(const XMPPJid& jid, int answer);

    // Throws std::runtime_error "not connected" outside ConnectedState.
    void sendMessage(const XMPPMessage& message);

    // Throw std::runtime_error "not a room JID (had resource part)" for a room with a resource.
    void joinRoom(const XMPPJid& room, const QString& nick);
    void leaveRoom(const XMPPJid& room, const QString& nick);
    void createInstantRoom(const XMPPJid& room);

    // Throw "not connected" outside ConnectedState.
    void discoverConferenceService();
    void requestConferenceRooms(const XMPPJid& service);
    void requestDiscoInfo(const XMPPJid& jid);

    // --- the extensions' requests, answered by the relayed signals below ---
    // Throw "not connected" outside ConnectedState.
    void requestVCard(const XMPPJid& jid);
    void uploadVCard(const XMPPVCard& vCard);
    void requestRoster();
    void updateRosterItem(const XMPPJid& jid, bool remove, const QString& name, const QString& group);
    // User search; the tag given comes back with the answer.
    void requestSearchForm(const XMPPJid& service, const QString& requestTag);
    void search(const XMPPJid& service, const XMPPDataForm& form, const QString& requestTag);

signals:
    void connected();
    void disconnected();
    void socketError(QAbstractSocket::SocketError se);
    void xmppError(XMPPClient::XMPPError se, QString msg);
    void messageReceived(XMPPMessage message);
    void authorizationRequestReceived(XMPPJid from);
    void conferenceJID(XMPPJid jid);
    void conferenceRooms(QList<XMPPJid> jids);
    void presence(XMPPPresence presence);

    // Relayed from the vCard extension.
    void vCardReceived(XMPPJid jid, XMPPVCard vCard);
    void vCardReceivedError(XMPPJid jid);
    void uploadVCardOk();
    void uploadVCardError();
    // Relayed from the roster extension.
    void rosterReset();
    void rosterUpdate(XMPPJid jid, int subscribeFlags, bool remove, QString name, QString group);
    // Relayed from the search extension.
    void requestSearchFormResult(XMPPDataForm searchFields, QString requestTag);
    void requestSearchFormError(QString requestTag);
    void searchReport(XMPPDataReport searchReport, QString requestTag);
    void searchError(QString requestTag);

private slots:
    void socketConnected();
    void socketReadyRead();
    void socketDisconnected();
    void onSocketError(QAbstractSocket::SocketError se);
    void socketEncrypted();
    void socketSslErrors(const QList<QSslError>& errors);

private:
    void readStream();
    void handleElement(const xmpp::StreamElement& element);
    void answerStanzaError(const xmpp::stanza_error& error, const xmpp::StreamElement* offending);
    void failStream(int condition, const QString& message, const QString& fullText);
    void openStream();
    void closeConnection();
    void onNegotiationTimeout();

    // Negotiation steps.
    void featuresStep(const xmpp::StreamFeatures& features);
    void authenticate();
    void saslFailureStep(const xmpp::SASLFailure& failure);
    void bindStep(const xmpp::Iq& result);
    void sessionStep(const xmpp::Iq& result);
    void finish();

    // Routing once connected.
    void route(const xmpp::StreamElement& element);
    void routePresence(const xmpp::PresenceStanza& stanza);

    // The search for the chat-room service; bounded by a visited set, a depth and a count.
    void discoInfoStep(const XMPPJid& jid, int depth);
    void discoItemsStep(const XMPPJid& jid, int depth);
    void onDiscoInfoResult(const xmpp::Iq* answer, const XMPPJid& asked, int depth);
    void onDiscoItemsResult(const xmpp::Iq* answer, const XMPPJid& asked, int depth);
    void onConferenceRoomsResult(const xmpp::Iq* answer);

    QString m_user;
    QString m_password;
    QString m_resource;
    XMPPJid m_jid;
    QString m_host;
    quint16 m_port = 0;
    int m_policy = TlsRequired;
    QSslSocket m_socket;
    // Set by the finished handshake until the next connection: a socket that has dropped no
    // longer says it was encrypted, while what it received before may still be read.
    bool m_tlsEstablished = false;
    std::unique_ptr<xmpp::StreamWriter> m_writer;
    xmpp::StreamParser m_parser;
    int m_state = UnconnectedState;
    struct PendingIq {
        XMPPJid to;
        IqCallback callback;
    };
    QMap<QString, PendingIq> m_pending;
    bool m_sessionOffered = false;
    int m_availability = XMPPPresence::Online;
    QString m_status;
    QSet<QString> m_tablePaths;
    QByteArray m_photoHash;

    QString m_bindId;
    QString m_sessionId;
    QTimer m_negotiationTimer;
    bool m_reading = false;
    QSet<XMPPJid> m_discoInfoAsked;
    QSet<XMPPJid> m_discoItemsAsked;
    int m_discoRequests = 0;

    // Last, so that they are destroyed first, while the client they point back to is whole.
    xmpp::ClientVCard m_vCard { this };
    xmpp::ClientRoster m_roster { this };
    xmpp::ClientSearch m_search { this };
};
