// Versions, login, ping, system messages, forced logout, player names and the quit report.

#include "server/ConnectionManager.h"
#include "server/ConnectionManagerPrivate.h"
#include "server/Converters.h"
#include "server/ServerLog.h"
#include "server/SessionPackets.h"

#include "BuildConfig.h"

#include <QDebug>

#include <stdexcept>

namespace {

// The login form's "authentication failed" code, used for a user name the server could
// never match.
constexpr qint32 localLoginRefusal = 2;

// Name shown until the server answers, e.g. player 42 becomes "player-42".
QString placeholderName(qint32 playerId)
{
    return QStringLiteral("player-") + QString::number(playerId);
}

// Cuts the UTF-8 bytes at the first NUL: "ab", NUL, "c" becomes "ab"; text without a NUL is
// returned whole.
std::string toUtf8UpToZero(const QString& text)
{
    std::string bytes = text.toUtf8().toStdString();
    const auto end = bytes.find('\0');
    if (end != std::string::npos)
        bytes.resize(end);
    return bytes;
}

bool isLatin1(const QString& text)
{
    // Checks each UTF-16 unit, so any character above U+00FF, including a surrogate pair, fails;
    // an empty name passes.
    for (const QChar c : text) {
        if (c.unicode() > 0xff)
            return false;
    }
    return true;
}

}

// First step of the version handshake: the answer handler for this packet then sends game_version,
// whose answer emits versionCheckComplete.
void ConnectionManager::platform_version()
{
    d->sendRecord(styx::platform_version_packet {
        styx::session::gameId, qint32(build::partnerId), styx::session::platformProtocolVersion });
}

void ConnectionManager::game_version()
{
    d->sendRecord(styx::game_version_packet {
        styx::session::gameId, qint32(build::partnerId), styx::session::gameProtocolVersion });
}

// The user name goes out as Latin-1 and the password as UTF-8, both as raw bytes with their exact
// lengths.
void ConnectionManager::login(const QString& user, const QString& password)
{
    // The wire carries the user name as Latin-1; a character outside it would silently
    // become "?" and log in as a different name, so such a name is refused here.
    if (!isLatin1(user)) {
        qCWarning(lcServer) << "cm:login refused: the user name has characters outside Latin-1";
        emit loginFailed(localLoginRefusal);
        return;
    }
    const QByteArray latin1 = user.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    const styx::login_packet packet { std::string(latin1.constData(), size_t(latin1.size())),
        std::string(utf8.constData(), size_t(utf8.size())), qint32(build::partnerId), {} };
    // A failed send reports the same local refusal code as a bad name, so the caller sees one
    // failure path.
    if (!d->sendRecord(packet)) {
        emit loginFailed(localLoginRefusal);
        return;
    }
    // The login answer deadline starts only when the socket is connected; otherwise no timeout is
    // armed for this attempt.
    if (m_connection->state() == QAbstractSocket::ConnectedState)
        m_deadlines->begin(ConnectionDeadlines::LoginAnswer);
}

void ConnectionManager::logout()
{
    d->sendRecord(styx::quit_packet { 1 });
}

void ConnectionManager::Private::on(const styx::platform_version_packet& answer)
{
    // A mismatched platform version throws, so game_version is never sent and the handshake stops
    // here.
    if (answer.version != styx::session::platformProtocolVersion)
        throw std::runtime_error("platform protocol mismatch! server: " + std::to_string(answer.version)
            + " client:" + std::to_string(styx::session::platformProtocolVersion));
    q.game_version();
}

void ConnectionManager::Private::on(const styx::game_version_packet& answer)
{
    // A mismatched game version throws before versionCheckComplete is emitted.
    if (answer.version != styx::session::gameProtocolVersion)
        throw std::runtime_error(
            "game protocol mismatch! server:" + answer.version + " client:" + styx::session::gameProtocolVersion);
    emit q.versionCheckComplete();
}

void ConnectionManager::Private::on(const styx::bad_packet& packet)
{
    qCWarning(lcServer).noquote() << QStringLiteral("bad_packet recieved:\n    cmd: %1\n    error: %2")
                                         .arg(int(packet.cmd))
                                         .arg(int(packet.error));
}

void ConnectionManager::Private::on(const styx::system_message_packet& packet)
{
    const QString text = fromServerText(packet.message);
    qCInfo(lcServer) << "cm:system message:" << text;
    emit q.systemMessage(packet.type, packet.level, text);
}

// The ping is answered by sending the same packet straight back.
void ConnectionManager::Private::on(const styx::ping_packet& ping)
{
    qCDebug(lcServer) << "ping - pong";
    sendRecord(ping);
}

void ConnectionManager::Private::on(const styx::login_response_packet& response)
{
    // Only loginOk counts as success; every other status takes the failure branch and forwards the
    // server's code.
    if (response.status == styx::session::loginOk) {
        qCInfo(lcServer) << "cm:logged in as pid:" << response.playerId;
        q.m_ownPlayerId = response.playerId;
        q.m_loggedIn = true;
        const QString name = fromServerText(response.screenName);
        // The credential bytes are copied into a string first so they go through the same text
        // conversion as the screen name.
        const std::string credentialBytes(response.credentials.begin(), response.credentials.end());
        const QString credentials = fromServerText(credentialBytes);
        q.setPlayerName(response.playerId, name);
        // A code of 1 is passed on as the boolean flag of loginSuccess; any other code gives
        // false.
        emit q.loginSuccess(response.playerId, name, credentials, response.code == 1);
        return;
    }
    // Any status that is neither loginOk nor loginFailed is logged as "denied".
    qCWarning(lcServer).nospace() << "cm:login "
                                  << (response.status == styx::session::loginFailed ? "failed" : "denied") << "!";
    emit q.loginFailed(response.code);
}

void ConnectionManager::Private::on(const styx::player_info_packet& packet)
{
    const QString name = fromServerText(packet.nick);
    q.setPlayerName(packet.playerId, name);
    qCDebug(lcServer).noquote() << "app:got fb:player_info_packet" + QStringLiteral("\n  pid:        ")
            + QString::number(packet.playerId) + QStringLiteral("\n  nick:       ") + name;
}

void ConnectionManager::Private::on(const styx::forced_logout_packet&)
{
    // The session is over: what queued behind the logout, or arrives while its box is
    // open, is not handled (a ping answered now would keep a dead session going).
    q.m_loggedOut = true;
    q.m_incoming.clear();
    emit q.forcedLogout();
}

void ConnectionManager::Private::on(const styx::player_query_response_packet& response)
{
    const QString head = QStringLiteral("app:got fb:player_query_response_packet\n  pid:        ")
        + QString::number(response.playerId);
    // Only an OK answer stores a name; failed and denied answers are only logged, and unknown
    // statuses are ignored.
    switch (response.status) {
    case styx::session::playerQueryOk: {
        const QString name = fromServerText(response.nick);
        q.setPlayerName(response.playerId, name);
        qCDebug(lcServer).noquote() << head + QStringLiteral("\n  nick:       ") + name;
        break;
    }
    case styx::session::playerQueryFailed:
        qCDebug(lcServer).noquote() << head + QStringLiteral("\n  status:     FAILED (server error)");
        break;
    case styx::session::playerQueryDenied:
        qCDebug(lcServer).noquote() << head + QStringLiteral("\n  status:     DENIED (player not found)");
        break;
    default:
        break;
    }
}

// Cached names return at once; an unknown id returns a placeholder, or an empty string when
// placeholder is false.
QString ConnectionManager::playerName(qint32 playerId, bool placeholder)
{
    const auto it = m_playerNames.find(playerId);
    if (it != m_playerNames.end())
        return it->second;
    // One request per player until the answer comes: a view asks for the same name often.
    if (m_pendingNames.insert(playerId).second && !d->sendRecord(styx::player_info_request_packet { playerId }))
        m_pendingNames.erase(playerId);
    return placeholder ? placeholderName(playerId) : QString();
}

void ConnectionManager::setPlayerName(qint32 playerId, const QString& name)
{
    // Any answer ends the pending request, even one that changes nothing.
    m_pendingNames.erase(playerId);
    // An empty name from the server is stored as the placeholder, and no update is emitted when
    // the stored name is unchanged.
    const QString stored = name.isEmpty() ? placeholderName(playerId) : name;
    const auto it = m_playerNames.find(playerId);
    if (it != m_playerNames.end() && it->second == stored)
        return;
    m_playerNames[playerId] = stored;
    emit playerNameUpdate(playerId, stored);
}

void ConnectionManager::sendStringMap(const QMap<QString, QString>& map)
{
    // Sent only while logged in on a connected socket; otherwise the map is dropped silently.
    if (!m_loggedIn || m_connection->state() != QAbstractSocket::ConnectedState)
        return;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        pairs.emplace_back(toUtf8UpToZero(it.key()), toUtf8UpToZero(it.value()));
    message_t inner;
    try {
        inner = styx::encode(styx::system_info_map { std::move(pairs) });
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "cm:quit report not sent:" << e.what();
        return;
    }
    // The encoded map goes to the player database service under the map's own class id.
    d->sendServiceRequest(styx::service_ids::playerDb, styx::system_info_map::class_id, inner);
}
