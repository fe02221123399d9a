#include "xmpp/StreamWriter.h"

#include "xmpp/XmppLog.h"

#include <QIODevice>

#include <stdexcept>

namespace xmpp {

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

void StreamWriter::open(QIODevice* device)
{
    m_xml.setDevice(&m_buffer);
    m_device = device;
    m_open = 1;
    m_xml.writeStartDocument(QStringLiteral("1.0"));
    m_xml.writeDefaultNamespace(QLatin1String(ns::client));
    m_xml.writeNamespace(QLatin1String(ns::stream), QStringLiteral("stream"));
    m_xml.writeStartElement(QLatin1String(ns::stream), QStringLiteral("stream"));
    m_xml.writeAttribute(QStringLiteral("xml:lang"), m_language);
    m_xml.writeAttribute(QStringLiteral("to"), m_server.toString());
    m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    m_xml.writeCharacters(QString());
    flush();
}

void StreamWriter::flush()
{
    m_keepAlive.stop();
    if (m_device)
        m_device->write(m_buffer.data());
    m_buffer.buffer().clear();
    m_buffer.seek(0);
    m_keepAlive.start();
}

void StreamWriter::close()
{
    if (!m_open)
        return;
    // The stream element's end tag alone: ending the document would add a line break.
    m_xml.writeEndElement();
    flush();
    m_open = 0;
}

void StreamWriter::sendKeepAlive()
{
    if (!m_open)
        return;
    m_xml.writeCharacters(QStringLiteral(" "));
    flush();
}

void StreamWriter::writeEmptyInNamespace(const QString& name, const QString& namespaceUri)
{
    m_xml.writeStartElement(name);
    m_xml.writeDefaultNamespace(namespaceUri);
    m_xml.writeEndElement();
}

void StreamWriter::writeStanzaStart(const QString& name, const Stanza& stanza)
{
    m_xml.writeStartElement(name);
    if (!stanza.from.isNull())
        m_xml.writeAttribute(QStringLiteral("from"), stanza.from.toString());
    if (!stanza.to.isNull())
        m_xml.writeAttribute(QStringLiteral("to"), stanza.to.toString());
    if (!stanza.id.isEmpty())
        m_xml.writeAttribute(QStringLiteral("id"), stanza.id);
    if (!stanza.typeText.isEmpty())
        m_xml.writeAttribute(QStringLiteral("type"), stanza.typeText);
    if (!stanza.lang.isEmpty())
        m_xml.writeAttribute(QStringLiteral("xml:lang"), stanza.lang);
}

void StreamWriter::writeStanzaEnd(const Stanza& stanza)
{
    if (stanza.errorCondition != ConditionNone) {
        m_xml.writeStartElement(QStringLiteral("error"));
        m_xml.writeAttribute(QStringLiteral("type"), stanzaErrorTypeName(stanza.errorType));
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
    m_xml.writeStartElement(streamErrorConditionName(error.condition));
    m_xml.writeDefaultNamespace(QLatin1String(ns::streams));
    if (error.condition == StreamSeeOtherHost && !error.redirectHost.isEmpty())
        m_xml.writeCharacters(error.redirectHost);
    m_xml.writeEndElement();
    if (!error.text.isEmpty()) {
        m_xml.writeStartElement(QStringLiteral("text"));
        m_xml.writeDefaultNamespace(QLatin1String(ns::streams));
        m_xml.writeCharacters(error.text);
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
}

void StreamWriter::writeMessageContent(const MessageStanza& message)
{
    const QString und = QString::fromLatin1(noLanguage);
    const auto writeTexts = [&](const QString& name, const QMap<QString, QString>& texts) {
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            m_xml.writeStartElement(name);
            if (it.key() != und)
                m_xml.writeAttribute(QStringLiteral("xml:lang"), it.key());
            else if (texts.size() > 1)
                m_xml.writeAttribute(
                    QStringLiteral("xml:lang"), message.lang.isEmpty() ? message.defaultLanguage : message.lang);
            m_xml.writeCharacters(it.value());
            m_xml.writeEndElement();
        }
    };
    writeTexts(QStringLiteral("subject"), message.subjects);
    writeTexts(QStringLiteral("body"), message.bodies);
    if (!message.thread.isEmpty())
        m_xml.writeTextElement(QStringLiteral("thread"), message.thread);
}

void StreamWriter::writePhotoUpdate(const PresenceStanza& presence)
{
    m_xml.writeStartElement(QStringLiteral("x"));
    m_xml.writeDefaultNamespace(QLatin1String(ns::vcardUpdate));
    if (!presence.photoHash.isNull())
        m_xml.writeTextElement(QStringLiteral("photo"), QString::fromLatin1(presence.photoHash.toHex()));
    m_xml.writeEndElement();
}

void StreamWriter::writePresenceContent(const PresenceStanza& presence)
{
    const QString show = presenceShowName(presence.show);
    if (!show.isEmpty())
        m_xml.writeTextElement(QStringLiteral("show"), show);
    for (auto it = presence.statuses.cbegin(); it != presence.statuses.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        m_xml.writeStartElement(QStringLiteral("status"));
        if (it.key() != QLatin1String(noLanguage))
            m_xml.writeAttribute(QStringLiteral("xml:lang"), it.key());
        m_xml.writeCharacters(it.value());
        m_xml.writeEndElement();
    }
    if (presence.priority != 0)
        m_xml.writeTextElement(QStringLiteral("priority"), QString::number(presence.priority));
    if (!presence.tablePaths.isEmpty()) {
        m_xml.writeStartElement(QStringLiteral("tables"));
        m_xml.writeDefaultNamespace(QLatin1String(ns::tablePresence));
        for (const QString& path : presence.tablePaths)
            m_xml.writeTextElement(QStringLiteral("path"), path);
        m_xml.writeEndElement();
    }
    writePhotoUpdate(presence);
}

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
    case TypeSASLAuth: {
        const auto& auth = static_cast<const SASLAuth&>(element);
        m_xml.writeStartElement(QStringLiteral("auth"));
        m_xml.writeDefaultNamespace(QLatin1String(ns::sasl));
        m_xml.writeAttribute(QStringLiteral("mechanism"), auth.mechanism);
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
    case TypeMucPresence: {
        const auto& presence = static_cast<const PresenceStanza&>(element);
        writeStanzaStart(QStringLiteral("presence"), presence);
        writeEmptyInNamespace(QStringLiteral("x"), QLatin1String(ns::muc));
        writePhotoUpdate(presence);
        writeStanzaEnd(presence);
        break;
    }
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
            m_xml.writeTextElement(QStringLiteral("resource"), bind.resource);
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
    case TypeIqDiscoInfo:
    case TypeIqDiscoItems: {
        const auto& iq = static_cast<const Iq&>(element);
        writeStanzaStart(QStringLiteral("iq"), iq);
        writeEmptyInNamespace(
            QStringLiteral("query"), QLatin1String(element.type() == TypeIqDiscoInfo ? ns::discoInfo : ns::discoItems));
        writeStanzaEnd(iq);
        break;
    }
    case TypeIqInstantRoom: {
        const auto& iq = static_cast<const Iq&>(element);
        writeStanzaStart(QStringLiteral("iq"), iq);
        m_xml.writeStartElement(QStringLiteral("query"));
        m_xml.writeDefaultNamespace(QLatin1String(ns::mucOwner));
        m_xml.writeStartElement(QStringLiteral("x"));
        m_xml.writeDefaultNamespace(QLatin1String(ns::dataForms));
        m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("submit"));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        writeStanzaEnd(iq);
        break;
    }
    default:
        qCDebug(lcXmpp) << "not writing element of type" << element.type();
        break;
    }
    m_xml.writeCharacters(QString());
    flush();
}

}
