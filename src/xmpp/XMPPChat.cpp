/*
 * Connects private conversations to the client. The manager receives each incoming message from
 * the client and looks up a conversation by thread id, then by the sender's full address, then by
 * the bare address, and emits that conversation's message signal. A chat line with a body from an
 * unknown sender opens a new conversation. Conversations are children of the manager and are
 * indexed in two maps, by thread and by address text. Each one's destroyed signal, emitted from
 * its destructor, removes its own entries. An own line is emitted to the conversation's listeners
 * first and then handed to the client through the manager.
 */
#include "xmpp/XMPPChat.h"

#include "xmpp/XMPPClient.h"
#include "xmpp/XmppLog.h"

#include <QUuid>

#include <stdexcept>

XMPPChat::XMPPChat(XMPPChatManager* manager, const XMPPJid& peer, const QString& thread)
    : QObject(manager)
    , m_manager(manager)
    , m_peer(peer)
    , m_thread(thread)
{
}

XMPPChat::~XMPPChat()
{
    // This is emitted while the members still hold their values; the manager's slot reads jid()
    // and thread() to find its map entries.
    emit destroyed(this);
}

bool XMPPChat::send(const QString& text)
{
    if (!m_manager || !m_manager->isConnected())
        return false;
    XMPPMessage line(m_peer, XMPPMessage::Chat);
    line.setFrom(m_manager->ownJid());
    line.setBody(text);
    line.setThread(m_thread);
    // The echo's receiver may close the conversation; the line goes out all the same.
    const QPointer<XMPPChatManager> manager = m_manager;
    emit message(line);
    return manager && manager->sendMessage(line);
}

XMPPChatManager::XMPPChatManager(XMPPClient* client, QObject* parent)
    : QObject(parent)
    , m_client(client)
{
    if (client)
        connect(client, &XMPPClient::messageReceived, this, &XMPPChatManager::onMessage);
}

XMPPChatManager::~XMPPChatManager()
{
    // The chats go with their parent; their last signal must not reach a half-destroyed
    // manager.
    for (XMPPChat* chat : findChildren<XMPPChat*>(Qt::FindDirectChildrenOnly))
        QObject::disconnect(chat, nullptr, this, nullptr);
}

// Example: the first two calls give "{uuid}-0" and "{uuid}-1".
QString XMPPChatManager::makeThreadId()
{
    static const QString prefix = QUuid::createUuid().toString();
    static int counter = 0;
    return QStringLiteral("%1-%2").arg(prefix).arg(counter++);
}

XMPPChat* XMPPChatManager::createChat(const XMPPJid& jid)
{
    return openChat(jid, makeThreadId(), true);
}

// The key is the address's text form, so full and bare addresses are different keys.
XMPPChat* XMPPChatManager::chatForJid(const XMPPJid& jid) const
{
    return m_byJid.value(jid.toString());
}

// An empty thread never matches, so a message without a thread falls through to the lookups by
// address.
XMPPChat* XMPPChatManager::chatForThread(const QString& thread) const
{
    return thread.isEmpty() ? nullptr : m_byThread.value(thread);
}

bool XMPPChatManager::isConnected() const
{
    // This is false as well once the client has been destroyed, because the QPointer is then null.
    return m_client && m_client->state() == XMPPClient::ConnectedState;
}

bool XMPPChatManager::sendMessage(const XMPPMessage& message)
{
    if (!isConnected())
        return false;
    // A failure from the client becomes false plus a warning; it does not reach the conversation.
    try {
        m_client->sendMessage(message);
    } catch (const std::exception& e) {
        qCWarning(lcXmpp) << "Sending a chat message failed:" << e.what();
        return false;
    }
    return true;
}

XMPPJid XMPPChatManager::ownJid() const
{
    return m_client ? m_client->jid() : XMPPJid();
}

// An insert replaces any earlier conversation under the same key. That earlier one stays alive but
// is no longer found. Both maps are filled before chatCreated, so receivers can already look the
// new conversation up.
XMPPChat* XMPPChatManager::openChat(const XMPPJid& jid, const QString& thread, bool createdLocally)
{
    auto* chat = new XMPPChat(this, jid, thread);
    connect(chat, &XMPPChat::destroyed, this, &XMPPChatManager::onChatDestroyed);
    if (!thread.isEmpty())
        m_byThread.insert(thread, chat);
    m_byJid.insert(jid.toString(), chat);
    // A receiver may delete the chat at once (a window that does not want it).
    const QPointer<XMPPChat> guard = chat;
    emit chatCreated(chat, createdLocally);
    return guard.data();
}

void XMPPChatManager::deliver(XMPPChat* chat, const XMPPMessage& message)
{
    emit chat->message(message);
}

// Example: a line whose thread matches an open conversation goes there even when it comes from
// another resource of the peer. Group chat is matched only by the room's bare address and never
// opens a conversation. All other message types are ignored.
void XMPPChatManager::onMessage(const XMPPMessage& message)
{
    const XMPPJid from = message.from();
    switch (message.type()) {
    case XMPPMessage::Chat: {
        if (XMPPChat* chat = chatForThread(message.thread()))
            return deliver(chat, message);
        if (XMPPChat* chat = chatForJid(from))
            return deliver(chat, message);
        if (XMPPChat* chat = chatForJid(from.bare()))
            return deliver(chat, message);
        // A line from nobody, or one without text (a typing notice), starts no conversation.
        if (from.isEmpty() || message.stanza().bodies.isEmpty())
            return;
        // The new conversation takes the sender's full address and the incoming thread, which may
        // be empty and then goes unindexed by thread. openChat returns null when a receiver
        // deleted the conversation at once.
        if (XMPPChat* chat = openChat(from, message.thread(), false))
            deliver(chat, message);
        return;
    }
    case XMPPMessage::GroupChat:
        if (XMPPChat* chat = chatForJid(from.bare()))
            deliver(chat, message);
        return;
    default:
        return;
    }
}

// Entries are removed only while they still point to this conversation, so a newer one registered
// under the same thread or address keeps its entries.
void XMPPChatManager::onChatDestroyed(XMPPChat* chat)
{
    const QString thread = chat->thread();
    if (!thread.isEmpty() && m_byThread.value(thread) == chat)
        m_byThread.remove(thread);
    const QString jid = chat->jid().toString();
    if (m_byJid.value(jid) == chat)
        m_byJid.remove(jid);
}
