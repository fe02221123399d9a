#include "xmpp/StreamParser.h"

#include "xmpp/ElementReaders.h"
#include "xmpp/Exceptions.h"
#include "xmpp/XmlElement.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace xmpp {

namespace {

// Bytes handed to the reader at a time: the caps are checked between slices, so the reader
// never holds more than a cap plus one slice.
constexpr qsizetype sliceBytes = 16 * 1024;

// A DTD is refused before the reader sees it: Qt's reader would expand the internal
// entities it declares.
constexpr QByteArrayView dtdMarkers[] = { QByteArrayView("<!DOCTYPE"), QByteArrayView("<!ENTITY") };
constexpr qsizetype longestMarker = 9;
constexpr QByteArrayView cdataEnd("]]>");

// The name table: slots (a power of two), names kept (at most half the slots, so a probe
// always ends) and the longest name kept.
constexpr std::size_t nameSlots = 1024;
constexpr qsizetype maxNames = nameSlots / 2;
constexpr qsizetype maxNameLength = 64;

// Where the first DTD marker starts in `window`, or -1. Both start with "<!", whose "!" is
// rare in a stream, so this looks for that before comparing.
qsizetype firstMarker(QByteArrayView window)
{
    const char* data = window.data();
    const qsizetype n = window.size();
    qsizetype from = 1;
    while (from < n) {
        const void* hit = std::memchr(data + from, '!', std::size_t(n - from));
        if (!hit)
            return -1;
        const qsizetype at = static_cast<const char*>(hit) - data;
        if (data[at - 1] == '<') {
            const QByteArrayView rest = window.sliced(at - 1);
            for (QByteArrayView marker : dtdMarkers) {
                if (rest.startsWith(marker))
                    return at - 1;
            }
        }
        from = at + 1;
    }
    return -1;
}

enum class Utf8 { Complete, Incomplete, Invalid };

// The length of the longest prefix of whole, well-formed UTF-8 sequences, and why it ends
// there: the end of the bytes, a sequence cut by that end, or an ill-formed sequence.
std::pair<qsizetype, Utf8> utf8Prefix(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Most of a stream is ASCII: eight bytes at a time while no high bit is set.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, data + i, sizeof word);
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned char b = data[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F; // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F; // nothing above U+10FFFF
        } else {
            return { i, Utf8::Invalid };
        }
        for (int k = 1; k < length; ++k) {
            if (i + k >= n)
                return { i, Utf8::Incomplete };
            const unsigned char c = data[i + k];
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF))
                return { i, Utf8::Invalid };
        }
        i += length;
    }
    return { i, Utf8::Complete };
}

bool isXmlWhitespace(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    });
}

}

StreamParser::StreamParser()
{
    m_reader.setNamespaceProcessing(true);
}

StreamParser::~StreamParser() = default;

void StreamParser::addData(QByteArrayView bytes)
{
    if (m_pendingPos > 0 && m_pendingPos >= m_pending.size() / 2) {
        m_pending.remove(0, m_pendingPos);
        m_pendingPos = 0;
    }
    m_pending.append(bytes);
}

void StreamParser::reset()
{
    m_reader.clear();
    m_reader.setNamespaceProcessing(true);
    m_pending.clear();
    m_pendingPos = 0;
    m_fedBytes = 0;
    m_levelMark = 0;
    m_stream.reset();
    m_current = nullptr;
    m_depth = 0;
    m_text.clear();
    m_element.reset();
    m_streamLanguage.clear();
    m_streamFrom = XMPPJid();
    m_ended = false;
    m_failure = nullptr;
}

bool StreamParser::feedMore()
{
    const qsizetype available = m_pending.size() - m_pendingPos;
    if (available == 0)
        return false;
    if (m_fedBytes - m_levelMark > maxElementBytes)
        throw stream_error(StreamResourceConstraint, QStringLiteral("element too large"));
    qsizetype size = std::min(sliceBytes, available);

    // The reader gets the bytes before a marker and stops there; a marker is refused once
    // the reader has used up everything before it, so the outcome does not depend on how
    // the bytes were cut.
    const QByteArrayView rest(m_pending.constData() + m_pendingPos, available);
    const qsizetype marker = firstMarker(rest.first(std::min(available, size + longestMarker - 1)));
    if (marker == 0)
        throw stream_error(StreamRestrictedXml, QStringLiteral("DTD or entity declaration"));
    if (marker > 0)
        size = std::min(size, marker);
    // The reader only ever sees well-formed UTF-8: how it reports a broken sequence depends
    // on where its input was cut. A broken sequence is refused, like a marker, once
    // everything before it is used up; a sequence whose end has not arrived waits.
    const QByteArrayView sequences = rest.first(std::min(available, size + 3));
    const auto [valid, why] = utf8Prefix(sequences);
    if (why == Utf8::Invalid) {
        if (valid == 0)
            throw stream_parse_error(
                StreamXmlNotWellFormed, QStringLiteral("Encountered incorrectly encoded content."));
        size = std::min(size, valid);
    } else if (why == Utf8::Incomplete && sequences.size() == available) {
        size = std::min(size, valid);
        if (size == 0)
            return false;
    }

    // Qt's reader misses a "]]>" in content that reaches it split over two feeds, so a
    // slice never ends inside one.
    if (size < available) {
        const qsizetype from = std::max<qsizetype>(0, size - 2);
        const qsizetype at = rest.first(std::min(available, size + 2)).sliced(from).indexOf(cdataEnd);
        if (at >= 0 && from + at < size)
            size = from + at > 0 ? from + at : cdataEnd.size();
    }

    if (size == available) {
        // Held back: the start of a marker, or of "]]>", whose end has not arrived yet.
        for (qsizetype keep = std::min(available, longestMarker - 1); keep > 0; --keep) {
            const QByteArrayView tail = rest.last(keep);
            const bool prefix = (keep < cdataEnd.size() && cdataEnd.startsWith(tail))
                || std::any_of(std::begin(dtdMarkers), std::end(dtdMarkers),
                    [&](QByteArrayView marker) { return marker.startsWith(tail); });
            if (prefix) {
                size -= keep;
                break;
            }
        }
        if (size == 0)
            return false;
    }

    m_fedBytes += size;
    if (m_pendingPos == 0 && size == available) {
        // All of it: the reader shares the bytes instead of a copy.
        m_reader.addData(std::exchange(m_pending, QByteArray()));
        return true;
    }
    m_reader.addData(rest.first(size).toByteArray());
    m_pendingPos += size;
    if (m_pendingPos == m_pending.size()) {
        m_pending.clear();
        m_pendingPos = 0;
    }
    return true;
}

int StreamParser::parse()
{
    if (m_failure)
        std::rethrow_exception(m_failure);
    if (m_ended)
        return EndOfStream;
    try {
        for (;;) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::NoToken:
                if (!feedMore())
                    return NeedMoreData;
                break;
            case QXmlStreamReader::Invalid:
                if (m_reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                    throw stream_parse_error(StreamXmlNotWellFormed, m_reader.errorString());
                if (!feedMore())
                    return NeedMoreData;
                break;
            case QXmlStreamReader::StartDocument:
                // A stream is UTF-8; the reader would decode anything else it is told to.
                if (!m_reader.documentEncoding().isEmpty()
                    && m_reader.documentEncoding().compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0) {
                    throw stream_error(StreamUnsupportedEncoding,
                        QStringLiteral("unsupported encoding: %1").arg(m_reader.documentEncoding()));
                }
                break;
            case QXmlStreamReader::EndDocument:
                m_ended = true;
                return EndOfStream;
            case QXmlStreamReader::StartElement:
                startElement();
                break;
            case QXmlStreamReader::EndElement:
                if (m_depth == 1) {
                    // The stream element itself ends.
                    flushText();
                    m_depth = 0;
                    m_current = nullptr;
                    m_ended = true;
                    return EndOfStream;
                }
                if (endElement())
                    return ElementReady;
                break;
            case QXmlStreamReader::Characters:
                characters();
                break;
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
                break;
            case QXmlStreamReader::DTD:
                throw stream_error(StreamRestrictedXml, QStringLiteral("DTD or entity declaration"));
            case QXmlStreamReader::EntityReference:
                throw stream_parse_error(
                    StreamXmlNotWellFormed, QStringLiteral("undeclared entity: %1").arg(m_reader.name()));
            default:
                throw stream_parse_error(
                    StreamInvalidXml, QStringLiteral("unknown xml stream token: %1").arg(int(m_reader.tokenType())));
            }
        }
    } catch (const stanza_error&) {
        // One stanza refused by its reader: it has left the tree, the stream reads on.
        throw;
    } catch (...) {
        m_failure = std::current_exception();
        throw;
    }
}

void StreamParser::startElement()
{
    flushText();
    const QStringView namespaceUri = m_reader.namespaceUri();
    const QStringView name = m_reader.name();
    const QStringView qualifiedName = m_reader.qualifiedName();
    // A child mostly shares its parent's namespace.
    XmlName uri = m_current && !namespaceUri.isEmpty() && m_current->namespaceUri() == namespaceUri
        ? m_current->namespaceName()
        : kept(namespaceUri);
    XmlName local = kept(name);
    // Without a prefix the qualified name is the local name.
    XmlName qualified = qualifiedName.size() == name.size() ? local : kept(qualifiedName);
    auto element = std::make_unique<XmlElement>(std::move(uri), std::move(local), std::move(qualified));
    // A const copy: iterating the reader's list through a non-const one would detach it.
    const QXmlStreamAttributes attributes = m_reader.attributes();
    if (!attributes.isEmpty())
        element->reserveAttributes(attributes.size());
    for (const QXmlStreamAttribute& a : attributes) {
        XmlName attributeName = kept(a.name());
        XmlName attributeQualified
            = a.qualifiedName().size() == a.name().size() ? attributeName : kept(a.qualifiedName());
        element->addAttribute(XmlElement::Attribute(
            kept(a.namespaceUri()), std::move(attributeName), std::move(attributeQualified), a.value().toString()));
    }

    if (!m_current) {
        if (element->namespaceUri() != QLatin1String(ns::stream) || element->name() != QLatin1String("stream")) {
            throw stream_parse_error(
                StreamBadFormat, QStringLiteral("invalid stream start tag: %1").arg(element->qualifiedName()));
        }
        const QString version = element->attribute(QStringLiteral("version"));
        if (version != QLatin1String("1.0"))
            throw stream_parse_error(StreamUnsupportedVersion, QStringLiteral("unsupported version: %1").arg(version));
        m_streamLanguage = element->attribute(QStringLiteral("lang"));
        if (m_streamLanguage.isNull())
            m_streamLanguage = QLatin1String("");
        const QString from = element->attribute(QStringLiteral("from"));
        try {
            m_streamFrom = XMPPJid(from.isNull() ? QLatin1String("") : from);
        } catch (const std::invalid_argument& e) {
            throw stream_parse_error(
                StreamBadFormat, QStringLiteral("invalid JID <%1>: %2").arg(from, QString::fromLatin1(e.what())));
        }
        m_stream = std::move(element);
        m_current = m_stream.get();
        m_depth = 1;
        atStreamLevel();
        return;
    }

    if (m_depth > maxDepth)
        throw stream_error(StreamResourceConstraint, QStringLiteral("elements nested too deep"));
    m_current = m_current->appendChild(std::move(element));
    ++m_depth;
}

bool StreamParser::endElement()
{
    flushText();
    XmlElement* parent = m_current->parent();
    m_current = parent;
    --m_depth;
    if (m_depth != 1)
        return false;

    // A top-level element is complete: it leaves the tree whatever its reader makes of it.
    const std::unique_ptr<XmlElement> top = m_stream->takeLastChild();
    atStreamLevel();
    std::unique_ptr<StreamElement> read = readStreamElement(*top);
    m_element = std::move(read);
    return true;
}

void StreamParser::characters()
{
    if (!m_current)
        return;
    const QStringView text = m_reader.text();
    if (m_depth == 1) {
        // Between top-level elements only whitespace (the peer's keep-alive) is allowed.
        if (!isXmlWhitespace(text))
            throw stream_error(StreamResourceConstraint, QStringLiteral("text at stream level"));
        atStreamLevel();
        return;
    }
    m_text.append(text);
}

void StreamParser::flushText()
{
    if (m_text.isEmpty())
        return;
    if (m_current && m_depth > 1 && !isXmlWhitespace(m_text)) {
        m_current->appendText(std::move(m_text));
        m_text = QString();
        return;
    }
    m_text.clear();
}

XmlName StreamParser::kept(QStringView text)
{
    if (text.isEmpty() || text.size() > maxNameLength)
        return XmlName(text.toString());
    if (m_names.empty())
        m_names.resize(nameSlots);
    for (std::size_t i = qHash(text, QHashSeed::globalSeed()) & (nameSlots - 1);; i = (i + 1) & (nameSlots - 1)) {
        QString& slot = m_names[i];
        if (slot.isNull()) {
            if (m_nameCount >= maxNames)
                return XmlName(text.toString());
            slot = text.toString();
            ++m_nameCount;
            return XmlName::borrowed(slot);
        }
        if (slot == text)
            return XmlName::borrowed(slot);
    }
}

}
