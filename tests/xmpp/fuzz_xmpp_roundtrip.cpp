// libFuzzer entry: elements built from the input (any UTF-16 in their texts, controls and
// lone surrogates included), written by the writer and read back by the parser. Every
// element written must read back as itself, less what the wire cannot carry: characters
// XML forbids, text that is only whitespace, fields the writer leaves out.

#include "net/FuzzCheck.h"
#include "xmpp/StreamWriter.h"
#include "xmpp/XmppTestUtil.h"

#include <QBuffer>
#include <QCoreApplication>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace xmpp;

namespace {

// Up to 24 UTF-16 units; fewer when the input runs out, since each unit consumes bytes.
QString text(FuzzedDataProvider& in)
{
    const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, 24);
    QString out;
    for (std::size_t i = 0; i < length && in.remaining_bytes() > 0; ++i) {
        // Mostly printable ASCII, sometimes any UTF-16 unit.
        out += in.ConsumeBool() ? QChar(in.ConsumeIntegralInRange<char16_t>(0x20, 0x7e))
                                : QChar(in.ConsumeIntegral<char16_t>());
    }
    return out;
}

XMPPJid jid(FuzzedDataProvider& in)
{
    // Half the time a null address; otherwise the text is parsed leniently, which may itself give
    // a null address.
    return in.ConsumeBool() ? XMPPJid() : XMPPJid::fromString(text(in));
}

// The text as it comes back: without forbidden characters, and empty when only whitespace.
QString wire(const QString& t)
{
    // Whitespace is kept when anything else is present: " \ta" comes back as is, " \t" comes back
    // empty.
    const QString safe = xmlSafe(t);
    for (QChar c : safe) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return safe;
    }
    return QString();
}

XMPPJid wire(const XMPPJid& j)
{
    // A null address stays null; otherwise the text without forbidden characters is parsed again,
    // since removing characters can change where the parts split.
    return j.isNull() ? j : XMPPJid::fromString(xmlSafe(j.toString()));
}

// Fills the fields every stanza kind shares; error type and condition are drawn only for "error",
// within 1–5 and 1–22, the named codes of those tables.
void stanzaBase(FuzzedDataProvider& in, Stanza& s, const QStringList& types)
{
    s.to = jid(in);
    s.from = jid(in);
    s.id = text(in);
    s.typeText = types.at(in.ConsumeIntegralInRange<qsizetype>(0, types.size() - 1));
    // The language is either absent or a fixed tag, so it always comes back unchanged.
    s.lang = in.ConsumeBool() ? QString() : QStringLiteral("it");
    if (s.typeText == QLatin1String("error")) {
        s.errorType = in.ConsumeIntegralInRange(1, 5);
        s.errorCondition = in.ConsumeIntegralInRange(1, 22);
    }
}

// The id passes through xmlSafe only, so unlike wire() an id of only whitespace is expected back
// as it is.
void expectBase(Stanza& s)
{
    s.to = wire(s.to);
    s.from = wire(s.from);
    s.id = xmlSafe(s.id);
}

QMap<QString, QString> texts(FuzzedDataProvider& in)
{
    // "UND" is the key the message case renames when other languages are present.
    static const QString keys[] = { QStringLiteral("UND"), QStringLiteral("de"), QStringLiteral("fr") };
    QMap<QString, QString> out;
    for (const QString& key : keys) {
        // Each key is present or absent independently, and a present key may hold empty text.
        if (in.ConsumeBool())
            out.insert(key, text(in));
    }
    return out;
}

}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    // The null entry and "x y" test an absent type and a type text holding a space.
    const QStringList anyType { QString(), QStringLiteral("chat"), QStringLiteral("error"), QStringLiteral("x y") };
    const QStringList iqTypes { QStringLiteral("get"), QStringLiteral("set"), QStringLiteral("result"),
        QStringLiteral("error") };

    std::unique_ptr<StreamElement> element;
    std::unique_ptr<StreamElement> expected;
    // Picks the element kind: 1 and 2 both give a presence, 8 falls to the session request.
    switch (in.ConsumeIntegralInRange(0, 8)) {
    case 0: {
        auto m = std::make_unique<MessageStanza>();
        stanzaBase(in, *m, anyType);
        // Written with "en" as the default language; the read side reports "UND", which is why the
        // expectation sets it at the end.
        m->defaultLanguage = QStringLiteral("en");
        m->bodies = texts(in);
        m->subjects = texts(in);
        m->thread = text(in);
        auto e = std::make_unique<MessageStanza>(*m);
        expectBase(*e);
        // "UND" goes out with the stanza's language when it is not alone.
        const QString language = e->lang.isEmpty() ? e->defaultLanguage : e->lang;
        // Example: bodies {UND:"hi", de:"x"} with no lang expect {en:"hi", de:"x"}; {UND:"hi"}
        // alone keeps its key. A whitespace-only value keeps its key with empty text.
        for (QMap<QString, QString>* map : { &e->bodies, &e->subjects }) {
            QMap<QString, QString> out;
            for (auto it = map->cbegin(); it != map->cend(); ++it)
                out.insert(it.key() == QLatin1String("UND") && map->size() > 1 ? language : it.key(), wire(it.value()));
            *map = out;
        }
        e->thread = wire(e->thread);
        e->defaultLanguage = QStringLiteral("UND");
        element = std::move(m);
        expected = std::move(e);
        break;
    }
    case 1:
    case 2: {
        // A room presence is the subclass, built through the same base pointer.
        const bool room = in.ConsumeBool();
        std::unique_ptr<PresenceStanza> p;
        if (room)
            p = std::make_unique<MucPresenceStanza>();
        else
            p = std::make_unique<PresenceStanza>();
        stanzaBase(in, *p, anyType);
        p->show = in.ConsumeIntegralInRange(0, 4);
        p->statuses = texts(in);
        p->priority = in.ConsumeIntegralInRange(-128, 127);
        // A set, so equal paths collapse before the write.
        for (int i = in.ConsumeIntegralInRange(0, 3); i > 0; --i)
            p->tablePaths.insert(text(in));
        if (in.ConsumeBool()) {
            const std::string bytes = in.ConsumeRandomLengthString(8);
            p->photoHash = QByteArray(bytes.data(), qsizetype(bytes.size()));
            // Makes a chosen but empty hash empty and non-null, so it stays distinct from no hash
            // at all.
            if (p->photoHash.isNull())
                p->photoHash = QByteArray("");
        }
        // clone keeps the dynamic class, so a room presence is compared with a room presence.
        std::unique_ptr<PresenceStanza> e = p->clone();
        expectBase(*e);
        // A room presence is expected back without show, statuses, priority or table paths.
        if (room) {
            e->show = ShowNone;
            e->statuses.clear();
            e->priority = 0;
            e->tablePaths.clear();
        } else {
            QMap<QString, QString> statuses;
            for (auto it = e->statuses.cbegin(); it != e->statuses.cend(); ++it) {
                // An empty status is expected to vanish, while a whitespace-only one comes back as
                // its key with empty text.
                if (!it.value().isEmpty())
                    statuses.insert(it.key(), wire(it.value()));
            }
            e->statuses = statuses;
            QSet<QString> paths;
            // Two paths that differ only in forbidden characters come back as one.
            for (const QString& path : e->tablePaths)
                paths.insert(wire(path));
            e->tablePaths = paths;
        }
        element = std::move(p);
        expected = std::move(e);
        break;
    }
    case 3: {
        auto iq = std::make_unique<Iq>();
        stanzaBase(in, *iq, iqTypes);
        auto e = std::make_unique<Iq>(*iq);
        expectBase(*e);
        element = std::move(iq);
        expected = std::move(e);
        break;
    }
    case 4: {
        auto bind = std::make_unique<IqBind>(text(in), text(in));
        auto e = std::make_unique<IqBind>(*bind);
        expectBase(*e);
        // The resource follows the same text rules as message texts.
        e->resource = wire(e->resource);
        element = std::move(bind);
        expected = std::move(e);
        break;
    }
    case 5: {
        auto info = std::make_unique<IqDiscoInfo>(text(in), jid(in));
        info->features << text(in);
        auto e = std::make_unique<IqDiscoInfo>(*info);
        expectBase(*e);
        // Features are not expected back on the request.
        e->features.clear();
        element = std::move(info);
        expected = std::move(e);
        break;
    }
    case 6: {
        // Condition covers all 24 names; the redirect host is expected only for see-other-host and
        // is null for every other condition.
        auto error = std::make_unique<StreamError>(in.ConsumeIntegralInRange(0, 23), text(in));
        error->redirectHost = text(in);
        auto e = std::make_unique<StreamError>(*error);
        e->text = wire(e->text);
        e->redirectHost = e->condition == StreamSeeOtherHost ? wire(e->redirectHost) : QString();
        element = std::move(error);
        expected = std::move(e);
        break;
    }
    case 7: {
        const std::string bytes = in.ConsumeRandomLengthString(32);
        // The payload bytes are expected back unchanged; only the mechanism text loses forbidden
        // characters.
        auto auth = std::make_unique<SASLAuth>(text(in), QByteArray(bytes.data(), qsizetype(bytes.size())));
        auto e = std::make_unique<SASLAuth>(*auth);
        e->mechanism = xmlSafe(e->mechanism);
        element = std::move(auth);
        expected = std::move(e);
        break;
    }
    default: {
        auto session = std::make_unique<IqSession>(text(in));
        auto e = std::make_unique<IqSession>(*session);
        expectBase(*e);
        element = std::move(session);
        expected = std::move(e);
        break;
    }
    }

    QBuffer device;
    device.open(QIODevice::WriteOnly);
    StreamWriter writer(XMPPJid(QStringLiteral("localhost")), QStringLiteral("en"));
    writer.open(&device);
    writer.write(*element);
    // Closing ends the stream, so the parser can see its end below.
    writer.close();

    // The writer's own stream, header included, read as a whole.
    StreamParser parser;
    parser.addData(device.buffer());
    // The whole stream holds exactly one element followed by the end of the stream.
    MJ_FUZZ_CHECK(parser.parse() == StreamParser::ElementReady);
    // The elements are compared through their descriptions, field by field.
    MJ_FUZZ_CHECK(xmpptest::describe(*parser.element()) == xmpptest::describe(*expected));
    MJ_FUZZ_CHECK(parser.parse() == StreamParser::EndOfStream);
    return 0;
}
