#include "xmpp/XMPPConference.h"

#include "xmpp/XMPPClient.h"
#include "xmpp/XmppLog.h"

#include <stdexcept>

XMPPConference::XMPPConference(QObject* parent)
    : QObject(parent)
{
    m_joinTimer.setSingleShot(true);
    m_joinTimer.setInterval(retryInterval);
    connect(&m_joinTimer, &QTimer::timeout, this, &XMPPConference::onJoinTimerTimeout);
}

XMPPConference::~XMPPConference()
{
    if (!m_client)
        return;
    try {
        leave();
    } catch (const std::exception& e) {
        qCWarning(lcXmpp) << "Leaving room" << m_room << "failed:" << e.what();
    }
}

void XMPPConference::setClient(XMPPClient* client)
{
    if (m_client)
        QObject::disconnect(m_client, nullptr, this, nullptr);
    m_joinTimer.stop();
    m_client = client;
    if (!client)
        return;
    connect(client, &QObject::destroyed, this, &XMPPConference::onClientDestroyed);
    connect(client, &XMPPClient::disconnected, this, &XMPPConference::onDisconnected);
    connect(client, &XMPPClient::messageReceived, this, &XMPPConference::onMessage);
    connect(client, &XMPPClient::presence, this, &XMPPConference::onPresence);
}

void XMPPConference::setRoom(const XMPPJid& room)
{
    if (m_joined)
        throw std::runtime_error("user joined to a room");
    m_joinTimer.stop();
    m_room = room;
    m_occupants.clear();
}

void XMPPConference::join(const QString& nick)
{
    m_joinTimer.stop();
    m_tries = 0;
    if (!m_client)
        throw std::runtime_error("xmpp client not set");
    if (m_room.isNull())
        throw std::runtime_error("room jid is null");
    // An empty nick would address the room itself rather than an occupant.
    m_nick = nick.isEmpty() ? jidNode(m_client->jid()) : nick;
    m_client->joinRoom(m_room, m_nick);
}

void XMPPConference::leave()
{
    if (!m_client)
        throw std::runtime_error("xmpp client not set");
    // A pending retry would enter the room again after the leave.
    m_joinTimer.stop();
    if (m_joined)
        m_client->leaveRoom(m_room, m_nick);
    m_joined = false;
    m_occupants.clear();
}

XMPPJid XMPPConference::occupantJid(const QString& nick) const
{
    if (m_joined && nick == m_nick)
        return m_client ? m_client->jid() : XMPPJid();
    const auto it = m_occupants.constFind(nick);
    return it == m_occupants.cend() ? XMPPJid() : it->mucItem().jid;
}

bool XMPPConference::sendMessage(const QString& text)
{
    if (!m_client || m_room.isNull() || m_client->state() != XMPPClient::ConnectedState)
        return false;
    XMPPMessage line(m_room, XMPPMessage::GroupChat);
    line.setFrom(m_client->jid());
    line.setBody(text);
    m_client->sendMessage(line);
    return true;
}

void XMPPConference::onMessage(const XMPPMessage& line)
{
    // Lines of the room's own address (subject, service notices) have no occupant.
    if (line.type() == XMPPMessage::GroupChat && line.from().bare() == m_room && line.from() != m_room)
        emit message(line);
}

XMPPPresence::error_t XMPPConference::entryError(const XMPPPresence& p)
{
    // A room whose creator has not opened it yet refuses others with item-not-found
    // (cancel); some servers say recipient-unavailable (wait). Both are a locked room.
    const XMPPPresence::error_t error = p.mucError();
    if (error == XMPPPresence::UndefinedError && p.stanza().errorCondition == xmpp::ConditionItemNotFound)
        return XMPPPresence::RoomLocked;
    return error;
}

bool XMPPConference::isOwn(const XMPPPresence& presence, const QString& nick) const
{
    // The room marks presences about the own occupant, also when it changed the nick.
    return nick == m_nick || presence.mucStatusCodes().contains(xmpp::MucStatusSelfPresence);
}

void XMPPConference::onPresence(const XMPPPresence& p)
{
    if (m_room.isNull() || p.from().bare() != m_room)
        return;
    const XMPPPresence::Availability availability = p.availability();
    if (availability == XMPPPresence::AvailabilityError) {
        m_joinTimer.stop();
        const XMPPPresence::error_t error = entryError(p);
        if (error == XMPPPresence::RoomLocked && m_tries < maxRetries) {
            m_joinTimer.start();
            return;
        }
        emit userError(this, error);
        return;
    }

    const QString nick = p.from().resource();
    // The room's own address is no occupant (some servers announce their capabilities so).
    if (nick.isEmpty())
        return;
    const bool own = isOwn(p, nick);
    // A receiver may delete this room object (a window closing on a kick).
    const QPointer<XMPPConference> self(this);
    if (p.hasMucUserData()) {
        XMPPPresence::MucItem item = p.mucItem();
        // An actor named only by nick is that occupant of this room.
        if (item.actor.isNull() && !item.actorNick.isEmpty())
            item.actor = XMPPJid::fromString(m_room.toString() + QLatin1Char('/') + item.actorNick);
        const QList<int> codes = p.mucStatusCodes();
        if (availability == XMPPPresence::Offline && codes.contains(xmpp::MucStatusKicked)) {
            if (own)
                emit userKicked(this, item.actor, item.reason);
            else
                emit participantKicked(this, nick, item.actor, item.reason);
        } else if (availability == XMPPPresence::Offline && codes.contains(xmpp::MucStatusBanned)) {
            if (own)
                emit userBanned(this, item.actor, item.reason);
            else
                emit participantBanned(this, nick, item.actor, item.reason);
        } else if (availability == XMPPPresence::Online && own && codes.contains(xmpp::MucStatusRoomCreated)) {
            // The own entry made the room: open it with the default configuration.
            if (m_client)
                m_client->createInstantRoom(m_room);
        }
    }
    if (!self)
        return;

    switch (availability) {
    case XMPPPresence::Online:
        if (own) {
            m_joinTimer.stop();
            m_nick = nick;
            // A role change repeats the own presence; that is no new entry.
            if (m_joined)
                break;
            m_joined = true;
            emit userJoined(this);
        } else {
            m_occupants.insert(nick, p);
            emit participantJoined(this, nick);
        }
        break;
    case XMPPPresence::Offline:
        if (own) {
            // The room renamed the own occupant: its presence under the new nick follows.
            const XMPPPresence::MucItem item = p.mucItem();
            if (m_joined && p.mucStatusCodes().contains(xmpp::MucStatusNickChanged) && !item.nick.isEmpty()) {
                m_nick = item.nick;
                break;
            }
            m_joined = false;
            m_occupants.clear();
            emit userLeft(this);
        } else {
            m_occupants.remove(nick);
            emit participantLeft(this, nick);
        }
        break;
    default:
        if (!own)
            m_occupants.insert(nick, p);
        emit presence(p);
        break;
    }
}

void XMPPConference::onDisconnected()
{
    m_joinTimer.stop();
    m_joined = false;
    m_occupants.clear();
}

void XMPPConference::onClientDestroyed()
{
    m_joinTimer.stop();
    m_client = nullptr;
    m_joined = false;
    m_occupants.clear();
}

void XMPPConference::onJoinTimerTimeout()
{
    if (!m_client)
        return;
    ++m_tries;
    try {
        m_client->joinRoom(m_room, m_nick);
    } catch (const std::exception& e) {
        qCWarning(lcXmpp) << "Joining room" << m_room << "failed:" << e.what();
    }
}
