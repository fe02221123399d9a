/*
 * Builds messages to send and wraps received message stanzas. The type is kept both as a number
 * and as the stanza's type text, and bodies are stored per language in the stanza's body map. A
 * body whose language equals the message's own language (or, without one, the stream's) is filed
 * under the noLanguage key, so body() and body(language) then reach the same entry.
 */
#include "xmpp/XMPPMessage.h"

using namespace xmpp;

namespace {

const char* const typeNames[] = { "error", "chat", "groupchat", "headline", "normal" };

}

XMPPMessage::XMPPMessage(const XMPPJid& to, int type)
{
    m_stanza.to = to;
    setType(type);
}

XMPPMessage::XMPPMessage(const MessageStanza& stanza, const QString& streamLanguage)
    : m_stanza(stanza)
{
    m_stanza.defaultLanguage = streamLanguage;
    m_type = typeFromString(stanza.typeText);
}

int XMPPMessage::typeFromString(const QString& text)
{
    // The loop stops before Normal because Normal is the fallback anyway, so unknown or empty text
    // also gives Normal.
    for (int i = Error; i < Normal; ++i) {
        if (text == QLatin1String(typeNames[i]))
            return i;
    }
    return Normal;
}

void XMPPMessage::setType(int type)
{
    m_type = type;
    // An out-of-range type, such as 7, stores the number but leaves the type text null.
    m_stanza.typeText = type >= Error && type <= Normal ? QString::fromLatin1(typeNames[type]) : QString();
}

QString XMPPMessage::bodyKey(const QString& language) const
{
    // The message's own lang wins, and the stream's language applies only when it is empty.
    // Example: lang empty, stream "en": bodyKey("en") gives noLanguage, while bodyKey("de") gives
    // "de".
    const QString effective = m_stanza.lang.isEmpty() ? m_stanza.defaultLanguage : m_stanza.lang;
    return language == effective ? QString::fromLatin1(noLanguage) : language;
}

void XMPPMessage::setBody(const QString& language, const QString& text)
{
    m_stanza.bodies.insert(bodyKey(language), text);
}

QString XMPPMessage::body(const QString& language) const
{
    return m_stanza.bodies.value(bodyKey(language));
}

void XMPPMessage::setBody(const QString& text)
{
    m_stanza.bodies.insert(QString::fromLatin1(noLanguage), text);
}

QString XMPPMessage::body() const
{
    return m_stanza.bodies.value(QString::fromLatin1(noLanguage));
}
