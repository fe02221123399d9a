#pragma once

#include "xmpp/XMPPJid.h"
#include "xmpp/XMPPMessage.h"
#include "xmpp/XMPPPresence.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>

class XMPPClient;

// One multi-user chat room as the own user sees it: enters and leaves it through the client,
// keeps only the client's messages and presences of this room, and turns the room's
// presences into events (own entry, exit, kick, ban or refusal; the same for the others). A
// room that says it is locked (its creator has not opened it yet) is tried again a few times.
class XMPPConference : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds retryInterval { 1000 };
    // Retries after the first attempt; the answer after the last one is reported.
    static constexpr int maxRetries = 5;

    explicit XMPPConference(QObject* parent = nullptr);
    ~XMPPConference() override;

    // Replaces the client (not owned); the joined flag stays as it is.
    void setClient(XMPPClient* client);
    XMPPClient* client() const { return m_client; }
    // Throws std::runtime_error "user joined to a room" while joined.
    void setRoom(const XMPPJid& room);
    XMPPJid room() const { return m_room; }
    QString nick() const { return m_nick; }
    // Retries made since the last join().
    int tries() const { return m_tries; }
    bool isRetryPending() const { return m_joinTimer.isActive(); }

    // Enters the room under nick, or under the node of the own address (the player id) when
    // nick is empty. Throws std::runtime_error "xmpp client not set" or "room jid is null",
    // and passes on the client's "not a room JID (had resource part)".
    void join(const QString& nick);
    // Throws std::runtime_error "xmpp client not set".
    void leave();
    bool isJoined() const { return m_joined; }
    // The other occupants by nick, each with its latest presence; emptied when the own user
    // is out.
    QMap<QString, XMPPPresence> occupants() const { return m_occupants; }
    // The real address of whoever holds nick in the room now: the own address for the own
    // nick, else the address the room put in that occupant's presence. Null when nobody
    // holds it or the room keeps the address to itself (anonymous rooms, and semi-anonymous
    // ones towards all but moderators).
    XMPPJid occupantJid(const QString& nick) const;

    // Sends one line to the room; it is shown when the room echoes it. Without a client or
    // outside the session nothing is sent and false comes back, so a widget's slot can say
    // so instead of failing.
    bool sendMessage(const QString& text);

signals:
    void message(XMPPMessage message);
    void presence(XMPPPresence presence);
    void userError(XMPPConference* room, XMPPPresence::error_t error);
    void userJoined(XMPPConference* room);
    void userLeft(XMPPConference* room);
    void userKicked(XMPPConference* room, XMPPJid actor, QString reason);
    void userBanned(XMPPConference* room, XMPPJid actor, QString reason);
    void participantJoined(XMPPConference* room, QString nick);
    void participantLeft(XMPPConference* room, QString nick);
    void participantKicked(XMPPConference* room, QString nick, XMPPJid actor, QString reason);
    void participantBanned(XMPPConference* room, QString nick, XMPPJid actor, QString reason);

public slots:
    void onMessage(const XMPPMessage& message);
    void onPresence(const XMPPPresence& presence);
    void onDisconnected();
    void onClientDestroyed();
    void onJoinTimerTimeout();

    // Why the room refused the own entry, a locked room under each name servers give it.
    static XMPPPresence::error_t entryError(const XMPPPresence& presence);

private:
    bool isOwn(const XMPPPresence& presence, const QString& nick) const;

    QPointer<XMPPClient> m_client;
    XMPPJid m_room;
    QString m_nick;
    bool m_joined = false;
    QTimer m_joinTimer;
    int m_tries = 0;
    QMap<QString, XMPPPresence> m_occupants;
};
