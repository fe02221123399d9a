#pragma once

#include "net/Connection.h"
#include "net/MessageBuffer.h"
#include "net/Record.h"

#include <QAbstractSocket>
#include <QDebug>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslError>
#include <QString>

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>

// The client's one link to the game server: opens the connection, reports its state and
// failures, queues incoming messages and dispatches them by class id, and turns the
// program's requests into packets.
class ConnectionManager : public QObject {
    Q_OBJECT

public:
    // Asked when the server cannot be reached; true retries, false ends the program.
    // The application shows a box; tests answer directly.
    using RetryQuestion = std::function<bool(const QString& text)>;

    explicit ConnectionManager(bool useSsl, QObject* parent = nullptr);
    ~ConnectionManager() override;

    void connectToHost(const QString& host, quint16 port);
    bool usesSsl() const { return m_useSsl; }
    void setDisconnectReported(bool reported) { m_disconnectReported = reported; }
    void setRetryQuestion(RetryQuestion question) { m_retryQuestion = std::move(question); }

    Connection& connection() { return *m_connection; }
    const Connection& connection() const { return *m_connection; }
    qint32 ownPlayerId() const { return m_ownPlayerId; }
    bool isLoggedIn() const { return m_loggedIn; }
    // Messages received but not yet handled (only while a handler runs a nested loop).
    std::size_t queuedMessageCount() const { return m_incoming.size(); }

    // Screen names learned from the server. An unknown player is asked for at once and
    // shown as "player-<id>" (placeholder) or a null string meanwhile.
    QString playerName(qint32 playerId, bool placeholder = true);
    void setPlayerName(qint32 playerId, const QString& name);

    // The report sent as the program quits (before prepareToQuit).
    void sendStringMap(const QMap<QString, QString>& map);

    // Envelopes around a finished inner frame.
    void send_table_envelope(qint32 tableId, qint32 playerId, const message_t& inner);
    void send_service_envelope(qint32 sequenceNumber, const std::string& serviceId, const message_t& inner);
    void send_local_service_envelope(qint32 sequenceNumber, const message_t& inner);
    void send_mtt_envelope(qint32 tournamentId, qint32 playerId, const message_t& inner);

    // Takes a number from the service registry, sends the request and returns the number.
    qint32 sendServiceRequest(const std::string& serviceId, std::uint8_t innerClassId, const message_t& inner);

public slots:
    void connectToServer();
    void prepareToQuit();

    void platform_version();
    void game_version();
    void login(const QString& user, const QString& password);
    void logout();

    void onMessage(std::shared_ptr<message_t> message);
    void error(QAbstractSocket::SocketError socketError);
    void stateChanged(QAbstractSocket::SocketState state);
    void onDisconnected();
    void onEncrypted();
    void onSSLErrors(const QList<QSslError>& errors);

signals:
    void exceptionCaught(std::string text);
    void connecting();
    void connected();
    void disconnected();

    void versionCheckComplete();
    void loginSuccess(qint32 pid, QString name, QString credentials, bool fullyRegistered);
    void loginFailed(qint32 loginResponseStatus);
    void forcedLogout();
    void systemMessage(qint32 type, qint32 level, QString message);
    void playerNameUpdate(qint32 pid, QString nick);

private:
    using Handler = void (ConnectionManager::*)(message_reader&);

    // Encodes and sends one packet; a value the wire cannot carry is logged and nothing
    // is sent (false).
    template <class Record> bool sendRecord(const Record& record);

    void onConnectionException(const std::string& text);
    void failDispatch(const std::string& text);
    void askRetry(const QString& text);
    void dispatch(message_reader& reader);
    static const std::map<std::uint8_t, Handler>& dispatchTable();

    // Session.
    void handlePlatformVersion(message_reader& reader);
    void handleGameVersion(message_reader& reader);
    void handleBadPacket(message_reader& reader);
    void handleSystemMessage(message_reader& reader);
    void handlePing(message_reader& reader);
    void handleLoginResponse(message_reader& reader);
    void handlePlayerInfo(message_reader& reader);
    void handleForcedLogout(message_reader& reader);
    void handlePlayerQueryResponse(message_reader& reader);

    // Envelopes.
    void handleTableEnvelope(message_reader& reader);
    void handleServiceEnvelope(message_reader& reader);
    void handleLocalServiceEnvelope(message_reader& reader);
    void handleMttEnvelope(message_reader& reader);

    std::deque<std::shared_ptr<message_t>> m_incoming;
    Connection* m_connection; // child
    std::map<qint32, QString> m_playerNames;
    QString m_host;
    quint16 m_port = 0;
    bool m_disconnectReported = false;
    qint32 m_ownPlayerId = 0;
    bool m_loggedIn = false;
    bool m_useSsl;
    bool m_dispatching = false;
    // Set once a message could not be handled: nothing more is handled from then on.
    bool m_failed = false;
    RetryQuestion m_retryQuestion;
};

template <class Record> bool ConnectionManager::sendRecord(const Record& record)
{
    message_t frame;
    try {
        frame = styx::encode(record);
    } catch (const std::exception& e) {
        qWarning() << "cm:not sent:" << Record::wire_name << e.what();
        return false;
    }
    m_connection->send(frame);
    return true;
}
