/*
 * Declares the message value type: a numeric type plus an xmpp::MessageStanza holding recipient,
 * sender, thread, bodies and an optional delay. The accessors read or write that stanza in place.
 * The mutable stanza() gives direct access but does not touch m_type, so a type text changed
 * through it is not seen by type() until setType is called.
 */
#pragma once

#include "xmpp/StreamElements.h"
#include "xmpp/XMPPJid.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

// A message, received or to be sent, copied by value.
class XMPPMessage {
public:
    // These values index typeNames in the .cpp, so their order must match that array.
    enum Type { Error = 0, Chat = 1, GroupChat = 2, Headline = 3, Normal = 4 };

    XMPPMessage() = default;
    // For sending.
    XMPPMessage(const XMPPJid& to, int type);
    // For a received stanza; the stream's language stands for "no language given".
    XMPPMessage(const xmpp::MessageStanza& stanza, const QString& streamLanguage);

    // Maps a stanza's type text back to a Type value, falling back to Normal.
    static int typeFromString(const QString& text);

    int type() const { return m_type; }
    void setType(int type);
    XMPPJid from() const { return m_stanza.from; }
    void setFrom(const XMPPJid& jid) { m_stanza.from = jid; }
    XMPPJid to() const { return m_stanza.to; }
    QString thread() const { return m_stanza.thread; }
    void setThread(const QString& thread) { m_stanza.thread = thread; }

    void setBody(const QString& language, const QString& text);
    QString body(const QString& language) const;
    void setBody(const QString& text);
    QString body() const;

    bool hasDelay() const { return m_stanza.delay.has_value(); }
    QDateTime delayStamp() const { return m_stanza.delay ? m_stanza.delay->stamp : QDateTime(); }

    const xmpp::MessageStanza& stanza() const { return m_stanza; }
    xmpp::MessageStanza& stanza() { return m_stanza; }

private:
    // Chooses the map key for a language, folding the effective language into noLanguage.
    QString bodyKey(const QString& language) const;

    // Kept alongside the stanza's type text; setType updates both, the received-stanza constructor
    // derives this one from the text.
    int m_type = Normal;
    xmpp::MessageStanza m_stanza;
};

Q_DECLARE_METATYPE(XMPPMessage)
