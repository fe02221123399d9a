#pragma once

#include "xmpp/StreamElements.h"
#include "xmpp/XMPPJid.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QXmlStreamReader>

#include <QStringView>

#include <exception>
#include <memory>
#include <vector>

namespace xmpp {

class XmlElement;
class XmlName;

// Turns the bytes of one XMPP stream into its top-level elements, one at a time, whatever
// the chunks the bytes arrive in. Bounded: an element over maxElementBytes, nesting deeper
// than maxDepth, text at stream level, a DTD or an entity declaration end the stream with
// an exception before more input is taken in.
class StreamParser {
public:
    enum Result { NeedMoreData = 0, EndOfStream = 1, ElementReady = 2 };

    // Largest top-level element, in bytes as received (markup, attributes and text).
    static constexpr qsizetype maxElementBytes = 1024 * 1024;
    // Deepest nesting below the stream element (a top-level element is at depth 1).
    static constexpr int maxDepth = 64;

    StreamParser();
    ~StreamParser();
    StreamParser(const StreamParser&) = delete;
    StreamParser& operator=(const StreamParser&) = delete;

    // Appends bytes; parses nothing.
    void addData(QByteArrayView bytes);

    // Reads until the input runs out (NeedMoreData), the stream ends (EndOfStream) or a
    // top-level element is complete (ElementReady: element()). Throws stream_error or
    // stream_parse_error; after that every call throws the same until reset(). A stanza
    // its reader refuses throws stanza_error once; the element is dropped and the next call
    // reads on.
    int parse();

    // Drops buffered bytes, the open stream and the last element; the next start tag must be
    // a stream header again.
    void reset();

    // The last complete element; valid until the next parse() or reset().
    StreamElement* element() const { return m_element.get(); }
    std::unique_ptr<StreamElement> takeElement() { return std::move(m_element); }

    // "xml:lang" and "from" of the received stream header; empty and null before one.
    QString streamLanguage() const { return m_streamLanguage; }
    XMPPJid streamFrom() const { return m_streamFrom; }

private:
    bool feedMore();
    void startElement();
    bool endElement();
    void characters();
    void flushText();
    void atStreamLevel() { m_levelMark = m_fedBytes; }
    // The name from the table (added when new and there is room), or a copy of its own.
    XmlName kept(QStringView text);

    QXmlStreamReader m_reader;
    // Received, not yet given to the reader; handed over in slices so that the caps hold
    // before the reader buffers more.
    QByteArray m_pending;
    qsizetype m_pendingPos = 0;
    qsizetype m_fedBytes = 0;
    // m_fedBytes when the reader last stood between top-level elements.
    qsizetype m_levelMark = 0;

    // Element and attribute names and namespaces, each kept once and lent to the elements
    // that use it: an open-addressed table, bounded so that hostile input cannot grow it.
    // Sized once and never cleared, so the names stay where they are while the parser lives;
    // declared before the tree, which goes first.
    std::vector<QString> m_names;
    qsizetype m_nameCount = 0;

    std::unique_ptr<XmlElement> m_stream;
    XmlElement* m_current = nullptr;
    int m_depth = 0;
    // Character data of the current element, merged until the next tag so that its
    // whitespace test does not depend on how the reader cut it.
    QString m_text;

    std::unique_ptr<StreamElement> m_element;
    QString m_streamLanguage;
    XMPPJid m_streamFrom;
    bool m_ended = false;
    std::exception_ptr m_failure;
};

}
