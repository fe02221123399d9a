#pragma once

#include "xmpp/StreamElements.h"
#include "xmpp/XMPPJid.h"

#include <QBuffer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QXmlStreamWriter>

#include <chrono>

class QIODevice;

namespace xmpp {

// `text` without the characters XML 1.0 cannot carry.
QString xmlSafe(const QString& text);

// The client's side of one XMPP stream: the header, one element per device write, a single
// space after a minute without output, and the closing tag.
class StreamWriter : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds keepAliveInterval { 60000 };

    StreamWriter(const XMPPJid& server, const QString& language);
    ~StreamWriter() override;

    // Writes the stream header to `device` (not owned).
    void open(QIODevice* device);
    // One element; throws std::runtime_error "writing requires an open stream" when the
    // stream is not open.
    void write(const StreamElement& element);
    // The closing tag of the stream; nothing when already closed.
    void close();
    void flush();

    bool isOpen() const { return m_open != 0; }
    // For tests that cannot wait a minute.
    void setKeepAliveInterval(std::chrono::milliseconds interval) { m_keepAlive.setInterval(interval); }
    std::chrono::milliseconds keepAliveTimeout() const { return m_keepAlive.intervalAsDuration(); }

private slots:
    void sendKeepAlive();

private:
    void writeStanzaStart(const QString& name, const Stanza& stanza);
    void writeStanzaEnd(const Stanza& stanza);
    void writeStreamError(const StreamError& error);
    void writeMessageContent(const MessageStanza& message);
    void writePresenceContent(const PresenceStanza& presence);
    void writePhotoUpdate(const PresenceStanza& presence);
    void writeEmptyInNamespace(const QString& name, const QString& namespaceUri);
    void writeText(const QString& text);
    void writeTextElement(const QString& name, const QString& text);
    void writeAttribute(const QString& name, const QString& value);

    int m_open = 0;
    XMPPJid m_server;
    QString m_language;
    QXmlStreamWriter m_xml;
    QPointer<QIODevice> m_device;
    QBuffer m_buffer;
    QTimer m_keepAlive;
};

}
