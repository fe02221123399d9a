/*
 * Builds the input a StreamParser needs and turns what it returns into comparable text. readOne
 * and readAs put serverHeader before the XML, so the parser has an open stream, then hand over the
 * first element. parseChunks feeds pieces to one parser in order, reading past refused stanzas
 * through parseReadingOn, and records each element as a describe line in an Outcome. writtenIq
 * goes the other way, taking an element to the bytes StreamWriter produces.
 */
#pragma once

// Helpers of the XMPP tests and fuzz targets: a server stream header, reading one element
// through the parser, and a canonical text of an element's fields for comparisons.

#include "xmpp/Exceptions.h"
#include "xmpp/StreamElements.h"
#include "xmpp/StreamParser.h"
#include "xmpp/StreamWriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace xmpptest {

// lang is inserted unescaped into the xml:lang attribute.
inline QByteArray serverHeader(const QByteArray& lang = "en")
{
    return "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
           "xmlns:stream='http://etherx.jabber.org/streams' from='localhost' id='s1' xml:lang='"
        + lang + "' version='1.0'>";
}

// What the client's writer puts on the wire for an iq, from its start tag on.
inline QByteArray writtenIq(const xmpp::StreamElement& element)
{
    // An in-memory device; the writer's output starts with the stream opening, which the mid at
    // "<iq" cuts away.
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    xmpp::StreamWriter writer(XMPPJid(QStringLiteral("localhost")), QStringLiteral("en"));
    writer.open(&device);
    writer.write(element);
    const QByteArray all = device.data();
    return all.mid(all.indexOf("<iq"));
}

// The one element `xml` holds, read after a server header; exceptions pass through.
inline std::unique_ptr<xmpp::StreamElement> readOne(const QByteArray& xml)
{
    xmpp::StreamParser parser;
    parser.addData(serverHeader());
    parser.addData(xml);
    // Incomplete input or an end of stream gives nullptr; stream errors and refused stanzas leave
    // as exceptions.
    if (parser.parse() != xmpp::StreamParser::ElementReady)
        return nullptr;
    return parser.takeElement();
}

template <class T> std::unique_ptr<T> readAs(const QByteArray& xml)
{
    std::unique_ptr<xmpp::StreamElement> e = readOne(xml);
    // A null result or an element of another type gives nullptr, and the read element is
    // destroyed.
    if (!e || !dynamic_cast<T*>(e.get()))
        return nullptr;
    // The dynamic_cast above has confirmed the type, so the static_cast and the transfer of
    // ownership hold.
    return std::unique_ptr<T>(static_cast<T*>(e.release()));
}

// QMap iterates in key order, so equal maps give equal text; {"en": "hi"} becomes "{en=hi}", and
// an empty map becomes "{}".
inline QString mapText(const QMap<QString, QString>& map)
{
    QStringList parts;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        parts << it.key() + QLatin1Char('=') + it.value();
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Every field of an element as one line, so that two reads can be compared whole.
inline QString describe(const xmpp::StreamElement& e)
{
    using namespace xmpp;
    QStringList f;
    // The type comes first. Each later block adds fields for every class the element matches, so a
    // message contributes both its Stanza fields and its MessageStanza fields.
    f << QString::number(e.type());
    if (const auto* s = dynamic_cast<const Stanza*>(&e)) {
        f << s->to.toString() << s->from.toString() << s->id << s->typeText << s->lang << QString::number(s->errorType)
          << QString::number(s->errorCondition);
    }
    if (const auto* m = dynamic_cast<const MessageStanza*>(&e)) {
        f << mapText(m->subjects) << mapText(m->bodies) << m->thread << m->defaultLanguage;
        if (m->delay)
            f << m->delay->from.toString() << m->delay->stamp.toString(Qt::ISODateWithMs);
    }
    if (const auto* p = dynamic_cast<const PresenceStanza*>(&e)) {
        // Sorted so the line does not depend on the order in which the container iterates.
        QStringList paths(p->tablePaths.begin(), p->tablePaths.end());
        paths.sort();
        QStringList codes;
        for (int c : p->mucUserData.statusCodes)
            codes << QString::number(c);
        f << QString::number(p->show) << mapText(p->statuses) << QString::number(p->priority)
          << QString::number(p->hasMucUserData) << p->mucUserData.actor.toString() << p->mucUserData.reason
          << p->mucUserData.continueThread << p->mucUserData.itemJid.toString() << p->mucUserData.nick
          << QString::number(p->mucUserData.affiliation) << QString::number(p->mucUserData.role)
          << codes.join(QLatin1Char(',')) << paths.join(QLatin1Char(','))
          << (p->photoHash.isNull() ? QStringLiteral("null") : QString::fromLatin1(p->photoHash.toHex()));
    }
    if (const auto* b = dynamic_cast<const IqBind*>(&e))
        f << b->resource << b->jid.toString();
    if (const auto* d = dynamic_cast<const IqDiscoInfo*>(&e)) {
        for (const DiscoIdentity& i : d->identities)
            f << i.category + QLatin1Char('/') + i.name + QLatin1Char('/') + i.type;
        f << d->features.join(QLatin1Char(','));
    }
    if (const auto* d = dynamic_cast<const IqDiscoItems*>(&e)) {
        for (const DiscoItem& i : d->items)
            f << i.jid.toString() + QLatin1Char('/') + i.name + QLatin1Char('/') + i.node;
    }
    if (const auto* x = dynamic_cast<const StreamFeatures*>(&e)) {
        f << QString::number(x->tlsOffered) << QString::number(x->tlsRequired) << QString::number(x->bindingOffered)
          << QString::number(x->sessionOffered) << x->mechanisms.join(QLatin1Char(','));
    }
    if (const auto* x = dynamic_cast<const StreamError*>(&e))
        f << QString::number(x->condition) << x->text << x->redirectHost;
    if (const auto* x = dynamic_cast<const SASLAuth*>(&e))
        f << x->mechanism << QString::fromLatin1(x->data.toHex());
    if (const auto* x = dynamic_cast<const SASLChallenge*>(&e))
        f << QString::fromLatin1(x->data.toHex());
    if (const auto* x = dynamic_cast<const SASLResponse*>(&e))
        f << QString::fromLatin1(x->data.toHex());
    if (const auto* x = dynamic_cast<const SASLFailure*>(&e))
        f << QString::number(x->condition);
    return f.join(QLatin1Char('|'));
}

// What a parser makes of a stream fed in the given pieces: a line per element, then
// "end", "more" or the error's code and message.
struct Outcome {
    QStringList elements;
    QString last;
    // Two outcomes are equal only if both the lines and the final state match.
    bool operator==(const Outcome&) const = default;
};

// parse(), reading on past stanzas a reader refused; each refusal is noted in `refused`.
inline int parseReadingOn(xmpp::StreamParser& parser, QStringList* refused = nullptr)
{
    // Each stanza_error restarts parse; the first result that doesn't throw is returned, and
    // stream errors propagate to the caller.
    for (;;) {
        try {
            return parser.parse();
        } catch (const xmpp::stanza_error& e) {
            if (refused)
                refused->append(QStringLiteral("refused %1 %2").arg(e.condition()).arg(e.id()));
        }
    }
}

template <class Chunks> Outcome parseChunks(const Chunks& chunks)
{
    Outcome out;
    xmpp::StreamParser parser;
    try {
        for (const QByteArray& chunk : chunks) {
            parser.addData(chunk);
            for (;;) {
                // Refusal notes go into the same list as element lines, so their order among the
                // elements is compared too.
                const int r = parseReadingOn(parser, &out.elements);
                if (r == xmpp::StreamParser::ElementReady) {
                    out.elements << describe(*parser.element());
                    continue;
                }
                // "more" means the parser waits for data, and the loop moves on to the next chunk;
                // if it is the last chunk, "more" stays.
                out.last = r == xmpp::StreamParser::EndOfStream ? QStringLiteral("end") : QStringLiteral("more");
                if (r == xmpp::StreamParser::EndOfStream)
                    return out;
                break;
            }
        }
    } catch (const xmpp::stream_error& e) {
        // After a stream error no further chunks are fed, and the elements read so far are kept.
        out.last = QStringLiteral("error %1: %2").arg(e.code()).arg(e.message());
    }
    return out;
}

}
