#pragma once

#include "xmpp/XMPPJid.h"
#include "xmpp/XMPPMessage.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class XMPPClient;
class XMPPChatManager;

// One private conversation with one peer. The own lines go out with the conversation's
// thread id and are shown at once (the peer does not echo them).
class XMPPChat : public QObject {
    Q_OBJECT

public:
    XMPPChat(XMPPChatManager* manager, const XMPPJid& peer, const QString& thread);
    ~XMPPChat() override;

    XMPPChatManager* manager() const { return m_manager; }
    XMPPJid jid() const { return m_peer; }
    QString thread() const { return m_thread; }

    // Sends one line and shows it. Outside the session nothing is shown or sent and false
    // comes back, so the window's slot can say so instead of failing.
    bool send(const QString& text);

signals:
    // Every line of the conversation, incoming and own.
    void message(XMPPMessage message);
    // From the destructor, while jid() and thread() still answer.
    void destroyed(XMPPChat* chat);

private:
    friend class XMPPChatManager;

    XMPPChatManager* const m_manager;
    const XMPPJid m_peer;
    const QString m_thread;
};

// Hands every private message the client receives to the conversation it belongs to (by
// thread id, then by the sender's full, then bare address) and opens a conversation for
// one that belongs to none. The chats are its children; their owners (the chat windows)
// delete them.
class XMPPChatManager : public QObject {
    Q_OBJECT

public:
    // client is not owned and may go first.
    explicit XMPPChatManager(XMPPClient* client, QObject* parent = nullptr);
    ~XMPPChatManager() override;

    // A new thread id: "{uuid}-n", the uuid made once per process, n counting from 0.
    static QString makeThreadId();

    // A conversation opened by the own user, with a new thread id; null when a receiver of
    // chatCreated deleted it at once.
    XMPPChat* createChat(const XMPPJid& jid);
    XMPPChat* chatForJid(const XMPPJid& jid) const;
    XMPPChat* chatForThread(const QString& thread) const;

    bool isConnected() const;
    // False, with nothing sent, outside the session.
    bool sendMessage(const XMPPMessage& message);
    XMPPJid ownJid() const;

signals:
    void chatCreated(XMPPChat* chat, bool createdLocally);

public slots:
    void onMessage(const XMPPMessage& message);
    void onChatDestroyed(XMPPChat* chat);

private:
    XMPPChat* openChat(const XMPPJid& jid, const QString& thread, bool createdLocally);
    static void deliver(XMPPChat* chat, const XMPPMessage& message);

    QPointer<XMPPClient> m_client;
    QMap<QString, XMPPChat*> m_byThread;
    QMap<QString, XMPPChat*> m_byJid;
};
