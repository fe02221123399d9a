/*
 * Serializes the client's outgoing side of one XMPP stream: open writes the header, write turns
 * one element into markup according to its type, and close writes the stream's end tag. The
 * QXmlStreamWriter never writes to the device directly; it writes into an in-memory QBuffer, and
 * flush hands the whole buffer to the device in one write and then empties it. Each flush also
 * restarts the keep-alive timer, so the single space from sendKeepAlive goes out only after a full
 * interval with no other output. Every text and attribute value passes through xmlSafe, and text
 * also has its carriage returns written as character references. write must come after open and
 * before close; otherwise it throws.
 */
#include "xmpp/StreamWriter.h"

#include "xmpp/IqRoster.h"
#include "xmpp/IqSearch.h"
#include "xmpp/IqVCard.h"
#include "xmpp/XmppLog.h"

#include <QIODevice>

#include <stdexcept>

namespace xmpp {

namespace {

// It is given single UTF-16 units as well as whole code points. A lone surrogate unit
// (0xD800–0xDFFF) falls in the gap between 0xD7FF and 0xE000, so it is refused.
bool allowedInXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

}

// Without the characters XML 1.0 cannot carry (controls, lone surrogates, U+FFFE/U+FFFF):
// Qt's writer would otherwise break the element, and the server would end the stream.
QString xmlSafe(const QString& text)
{
    // This scan comes first so that the common case returns the input unchanged, without building
    // a copy. A high surrogate followed by a low one encodes a code point from 0x10000 upward and
    // is skipped as a pair. Any other unit is tested alone, which makes a lone surrogate fail.
    const auto clean = [](const QString& t) {
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (c.isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) {
                ++i;
                continue;
            }
            if (!allowedInXml(c.unicode()))
                return false;
        }
        return true;
    };
    if (clean(text))
        return text;
    // The second pass copies only what passes the same test: both halves of a valid pair, and
    // single units that are allowed. For example "a\x01b" becomes "ab", and a trailing high
    // surrogate with no partner is dropped.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (allowedInXml(c.unicode())) {
            out += c;
        }
    }
    return out;
}

// With auto-formatting off, no line breaks or indentation appear between elements. The timer
// repeats, but it runs only once the first flush has started it.
StreamWriter::StreamWriter(const XMPPJid& server, const QString& language)
    : m_server(server)
    , m_language(language)
{
    m_xml.setAutoFormatting(false);
    m_buffer.open(QIODevice::ReadWrite);
    m_keepAlive.setSingleShot(false);
    m_keepAlive.setInterval(keepAliveInterval);
    connect(&m_keepAlive, &QTimer::timeout, this, &StreamWriter::sendKeepAlive);
}

StreamWriter::~StreamWriter() = default;

// The writer targets the buffer, so nothing reaches the device before flush. The stream element is
// left open for the life of the stream. Writing empty characters makes the writer finish the
// pending start tag with its ">", so the header is complete when it is flushed rather than waiting
// for the next element.
void StreamWriter::open(QIODevice* device)
{
    m_xml.setDevice(&m_buffer);
    m_device = device;
    m_open = 1;
    m_xml.writeStartDocument(QStringLiteral("1.0"));
    m_xml.writeDefaultNamespace(QLatin1String(ns::client));
    m_xml.writeNamespace(QLatin1String(ns::stream), QStringLiteral("stream"));
    m_xml.writeStartElement(QLatin1String(ns::stream), QStringLiteral("stream"));
    writeAttribute(QStringLiteral("xml:lang"), m_language);
    writeAttribute(QStringLiteral("to"), m_server.toString());
    writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    m_xml.writeCharacters(QString());
    flush();
}

// Stopping and then starting the timer restarts its interval. Without a device the buffered bytes
// are discarded. After the clear, the seek puts the write position back at 0, so the next element
// starts at the beginning of the empty buffer.
void StreamWriter::flush()
{
    m_keepAlive.stop();
    if (m_device)
        m_device->write(m_buffer.data());
    m_buffer.buffer().clear();
    m_buffer.seek(0);
    m_keepAlive.start();
}

// m_open is cleared only after the flush, so the end tag goes out and a second call does nothing.
void StreamWriter::close()
{
    if (!m_open)
        return;
    // The stream element's end tag alone: ending the document would add a line break.
    m_xml.writeEndElement();
    flush();
    m_open = 0;
}

// The timer keeps running after close, because flush restarted it; this check stops it from
// writing after the end tag. The space is character data at stream level, between elements.
void StreamWriter::sendKeepAlive()
{
    if (!m_open)
        return;
    m_xml.writeCharacters(QStringLiteral(" "));
    flush();
}

// Example: "a\r\nb" is written as "a", then "&#13;", then "\nb". When there is no carriage return,
// from stays 0 and the safe text is written without a copy.
void StreamWriter::writeText(const QString& text)
{
    // A carriage return as a reference: the reader turns a literal one into a line feed.
    const QString safe = xmlSafe(text);
    qsizetype from = 0;
    // Each search starts just past the previous carriage return and stops at -1.
    for (qsizetype cr = safe.indexOf(QLatin1Char('\r')); cr >= 0; cr = safe.indexOf(QLatin1Char('\r'), from)) {
        m_xml.writeCharacters(safe.mid(from, cr - from));
        m_xml.writeEntityReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    m_xml.writeCharacters(from == 0 ? safe : safe.mid(from));
}

// The element has no namespace of its own, so it inherits the default namespace of its enclosing
// element.
void StreamWriter::writeTextElement(const QString& name, const QString& text)
{
    m_xml.writeStartElement(name);
    writeText(text);
    m_xml.writeEndElement();
}

void StreamWriter::writeAttribute(const QString& name, const QString& value)
{
    m_xml.writeAttribute(name, xmlSafe(value));
}

// This writes an element with no content whose own default namespace is declared on it, such as
// the payload of starttls or session.
void StreamWriter::writeEmptyInNamespace(const QString& name, const QString& namespaceUri)
{
    m_xml.writeStartElement(name);
    m_xml.writeDefaultNamespace(namespaceUri);
    m_xml.writeEndElement();
}

// Only attributes that are set are written: a null from or to, and an empty id, type or lang, are
// left out. The start tag stays open for the payload, and writeStanzaEnd must close it.
void StreamWriter::writeStanzaStart(const QString& name, const Stanza& stanza)
{
    m_xml.writeStartElement(name);
    if (!stanza.from.isNull())
        writeAttribute(QStringLiteral("from"), stanza.from.toString());
    if (!stanza.to.isNull())
        writeAttribute(QStringLiteral("to"), stanza.to.toString());
    if (!stanza.id.isEmpty())
        writeAttribute(QStringLiteral("id"), stanza.id);
    if (!stanza.typeText.isEmpty())
        writeAttribute(QStringLiteral("type"), stanza.typeText);
    if (!stanza.lang.isEmpty())
        writeAttribute(QStringLiteral("xml:lang"), stanza.lang);
}

// The error child comes after any payload. Its condition is an empty element in the stanzas
// namespace. The final end tag closes the stanza that writeStanzaStart opened.
void StreamWriter::writeStanzaEnd(const Stanza& stanza)
{
    if (stanza.errorCondition != ConditionNone) {
        m_xml.writeStartElement(QStringLiteral("error"));
        writeAttribute(QStringLiteral("type"), stanzaErrorTypeName(stanza.errorType));
        writeEmptyInNamespace(stanzaErrorConditionName(stanza.errorCondition), QLatin1String(ns::stanzas));
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
}

void StreamWriter::writeStreamError(const StreamError& error)
{
    // In the stream namespace, with condition and text in the stream-errors namespace, so
    // that the peer can read it.
    m_xml.writeStartElement(QLatin1String(ns::stream), QStringLiteral("error"));
    // streamErrorConditionName supplies the condition's element name. Only see-other-host carries
    // text: the new host, and only when one is set.
    m_xml.writeStartElement(streamErrorConditionName(error.condition));
    m_xml.writeDefaultNamespace(QLatin1String(ns::streams));
    if (error.condition == StreamSeeOtherHost && !error.redirectHost.isEmpty())
        writeText(error.redirectHost);
    m_xml.writeEndElement();
    if (!error.text.isEmpty()) {
        m_xml.writeStartElement(QStringLiteral("text"));
        m_xml.writeDefaultNamespace(QLatin1String(ns::streams));
        writeText(error.text);
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
}

// Each entry of the map becomes one subject or body element. The key noLanguage marks text with no
// language. Alone, such text gets no xml:lang. Next to other entries it takes the stanza's lang,
// or defaultLanguage when lang is empty. Example: {noLanguage: "hi"} gives a plain body, but
// {noLanguage: "hi", "de": "hallo"} tags both bodies.
void StreamWriter::writeMessageContent(const MessageStanza& message)
{
    const QString und = QString::fromLatin1(noLanguage);
    const auto writeTexts = [&](const QString& name, const QMap<QString, QString>& texts) {
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            m_xml.writeStartElement(name);
            if (it.key() != und)
                writeAttribute(QStringLiteral("xml:lang"), it.key());
            else if (texts.size() > 1)
                writeAttribute(
                    QStringLiteral("xml:lang"), message.lang.isEmpty() ? message.defaultLanguage : message.lang);
            writeText(it.value());
            m_xml.writeEndElement();
        }
    };
    writeTexts(QStringLiteral("subject"), message.subjects);
    writeTexts(QStringLiteral("body"), message.bodies);
    if (!message.thread.isEmpty())
        writeTextElement(QStringLiteral("thread"), message.thread);
}

// The x element is written even without a photo hash, and then it is empty. With a hash it holds a
// photo child with the hash as hex text.
void StreamWriter::writePhotoUpdate(const PresenceStanza& presence)
{
    m_xml.writeStartElement(QStringLiteral("x"));
    m_xml.writeDefaultNamespace(QLatin1String(ns::vcardUpdate));
    if (!presence.photoHash.isNull())
        writeTextElement(QStringLiteral("photo"), QString::fromLatin1(presence.photoHash.toHex()));
    m_xml.writeEndElement();
}

// Defaults are left out: a show for which presenceShowName gives empty text, a status with empty
// text, a priority of 0, and a tables element when there are no paths.
void StreamWriter::writePresenceContent(const PresenceStanza& presence)
{
    const QString show = presenceShowName(presence.show);
    if (!show.isEmpty())
        writeTextElement(QStringLiteral("show"), show);
    for (auto it = presence.statuses.cbegin(); it != presence.statuses.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        m_xml.writeStartElement(QStringLiteral("status"));
        if (it.key() != QLatin1String(noLanguage))
            writeAttribute(QStringLiteral("xml:lang"), it.key());
        writeText(it.value());
        m_xml.writeEndElement();
    }
    if (presence.priority != 0)
        writeTextElement(QStringLiteral("priority"), QString::number(presence.priority));
    if (!presence.tablePaths.isEmpty()) {
        m_xml.writeStartElement(QStringLiteral("tables"));
        m_xml.writeDefaultNamespace(QLatin1String(ns::tablePresence));
        for (const QString& path : presence.tablePaths)
            writeTextElement(QStringLiteral("path"), path);
        m_xml.writeEndElement();
    }
    writePhotoUpdate(presence);
}

// The throw comes before anything is written. A type without a case writes nothing and only logs,
// but it still flushes, which restarts the keep-alive timer.
void StreamWriter::write(const StreamElement& element)
{
    if (!m_open)
        throw std::runtime_error("writing requires an open stream");
    switch (element.type()) {
    case TypeStreamError:
        writeStreamError(static_cast<const StreamError&>(element));
        break;
    case TypeTLSStart:
        writeEmptyInNamespace(QStringLiteral("starttls"), QLatin1String(ns::tls));
        break;
    // The mechanism data goes out base64-encoded, through writeCharacters rather than writeText.
    // With no data, the auth element stays empty.
    case TypeSASLAuth: {
        const auto& auth = static_cast<const SASLAuth&>(element);
        m_xml.writeStartElement(QStringLiteral("auth"));
        m_xml.writeDefaultNamespace(QLatin1String(ns::sasl));
        writeAttribute(QStringLiteral("mechanism"), auth.mechanism);
        if (!auth.data.isEmpty())
            m_xml.writeCharacters(QString::fromLatin1(auth.data.toBase64()));
        m_xml.writeEndElement();
        break;
    }
    case TypeMessage: {
        const auto& message = static_cast<const MessageStanza&>(element);
        writeStanzaStart(QStringLiteral("message"), message);
        writeMessageContent(message);
        writeStanzaEnd(message);
        break;
    }
    case TypePresence: {
        const auto& presence = static_cast<const PresenceStanza&>(element);
        writeStanzaStart(QStringLiteral("presence"), presence);
        writePresenceContent(presence);
        writeStanzaEnd(presence);
        break;
    }
    // A room presence carries no show, status or priority: just the empty muc x and the photo
    // update.
    case TypeMucPresence: {
        const auto& presence = static_cast<const PresenceStanza&>(element);
        writeStanzaStart(QStringLiteral("presence"), presence);
        writeEmptyInNamespace(QStringLiteral("x"), QLatin1String(ns::muc));
        writePhotoUpdate(presence);
        writeStanzaEnd(presence);
        break;
    }
    // A plain iq has no payload; it carries only its attributes and any error.
    case TypeIq: {
        const auto& iq = static_cast<const Iq&>(element);
        writeStanzaStart(QStringLiteral("iq"), iq);
        writeStanzaEnd(iq);
        break;
    }
    case TypeIqBind: {
        const auto& bind = static_cast<const IqBind&>(element);
        writeStanzaStart(QStringLiteral("iq"), bind);
        m_xml.writeStartElement(QStringLiteral("bind"));
        m_xml.writeDefaultNamespace(QLatin1String(ns::bind));
        if (!bind.resource.isEmpty())
            writeTextElement(QStringLiteral("resource"), bind.resource);
        m_xml.writeEndElement();
        writeStanzaEnd(bind);
        break;
    }
    case TypeIqSession: {
        const auto& iq = static_cast<const Iq&>(element);
        writeStanzaStart(QStringLiteral("iq"), iq);
        writeEmptyInNamespace(QStringLiteral("session"), QLatin1String(ns::session));
        writeStanzaEnd(iq);
        break;
    }
    // Both query types share this case; the namespace is chosen by the type.
    case TypeIqDiscoInfo:
    case TypeIqDiscoItems: {
        const auto& iq = static_cast<const Iq&>(element);
        writeStanzaStart(QStringLiteral("iq"), iq);
        writeEmptyInNamespace(
            QStringLiteral("query"), QLatin1String(element.type() == TypeIqDiscoInfo ? ns::discoInfo : ns::discoItems));
        writeStanzaEnd(iq);
        break;
    }
    case TypeIqVCard: {
        const auto& iq = static_cast<const IqVCard&>(element);
        writeStanzaStart(QStringLiteral("iq"), iq);
        iq.writePayload(m_xml);
        writeStanzaEnd(iq);
        break;
    }
    case TypeIqRoster: {
        const auto& iq = static_cast<const IqRoster&>(element);
        writeStanzaStart(QStringLiteral("iq"), iq);
        iq.writePayload(m_xml);
        writeStanzaEnd(iq);
        break;
    }
    case TypeIqSearch: {
        const auto& iq = static_cast<const IqSearch&>(element);
        writeStanzaStart(QStringLiteral("iq"), iq);
        iq.writePayload(m_xml);
        writeStanzaEnd(iq);
        break;
    }
    // This writes a query in the muc owner namespace holding an empty data form of type submit.
    case TypeIqInstantRoom: {
        const auto& iq = static_cast<const Iq&>(element);
        writeStanzaStart(QStringLiteral("iq"), iq);
        m_xml.writeStartElement(QStringLiteral("query"));
        m_xml.writeDefaultNamespace(QLatin1String(ns::mucOwner));
        m_xml.writeStartElement(QStringLiteral("x"));
        m_xml.writeDefaultNamespace(QLatin1String(ns::dataForms));
        writeAttribute(QStringLiteral("type"), QStringLiteral("submit"));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        writeStanzaEnd(iq);
        break;
    }
    default:
        qCDebug(lcXmpp) << "not writing element of type" << element.type();
        break;
    }
    // Closes any start tag the writer still holds pending, so the buffer holds complete markup
    // when flush sends it.
    m_xml.writeCharacters(QString());
    flush();
}

}
