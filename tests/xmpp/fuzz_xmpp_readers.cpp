// libFuzzer entry: arbitrary bytes after a server stream header, so that whatever elements
// they hold reach the element readers. Readers throw nothing but stream errors; every
// element read works with the value types; a stanza written back by the writer reads back
// with the same addresses, id, type, language and error.

#include "net/FuzzCheck.h"
#include "xmpp/StreamWriter.h"
#include "xmpp/XMPPMessage.h"
#include "xmpp/XMPPPresence.h"
#include "xmpp/XmppTestUtil.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

using namespace xmpp;

namespace {

// Builds one comparable line from the fields a stanza must keep across a write and read: type
// code, to, from, id, type text, language, error type and condition, joined with "|". Bodies,
// statuses and other payload are left out, so the round trip below checks only these.
QString stanzaFields(const StreamElement& e)
{
    const auto* s = dynamic_cast<const Stanza*>(&e);
    // A non-stanza yields a null string, so any two non-stanza elements compare equal.
    if (!s)
        return QString();
    return QStringList { QString::number(e.type()), s->to.toString(), s->from.toString(), s->id, s->typeText, s->lang,
        QString::number(s->errorType), QString::number(s->errorCondition) }
        .join(QLatin1Char('|'));
}

// Exercises the value types built over an element that was just read, and checks that their
// answers stay inside their enumerations' ranges whatever the input held.
void use(const StreamElement& e)
{
    if (const auto* p = dynamic_cast<const PresenceStanza*>(&e)) {
        const XMPPPresence presence(*p);
        MJ_FUZZ_CHECK(presence.availability() >= 0 && presence.availability() <= 6);
        MJ_FUZZ_CHECK(presence.mucError() >= 0 && presence.mucError() <= 8);
        // Each status code read must come out through the presence, none dropped or merged.
        MJ_FUZZ_CHECK(presence.mucStatusCodes().size() == p->mucUserData.statusCodes.size());
        // Priority must fit a signed byte even when the input's number does not.
        MJ_FUZZ_CHECK(p->priority >= -128 && p->priority <= 127);
        MJ_FUZZ_CHECK(p->show >= 0 && p->show <= 4);
        // The presence keeps the stanza's own class; a room presence still answers with its room
        // code.
        MJ_FUZZ_CHECK(presence.stanza().type() == p->type());
    }
    if (const auto* m = dynamic_cast<const MessageStanza*>(&e)) {
        // The body is read only to run that path; its value is not checked.
        const XMPPMessage message(*m, QStringLiteral("en"));
        MJ_FUZZ_CHECK(message.type() >= 0 && message.type() <= 4);
        // A delay element is only kept when its stamp parsed.
        MJ_FUZZ_CHECK(!m->delay || m->delay->stamp.isValid());
        (void)message.body();
    }
}

}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Static, so one application object lives through every input of the process.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A fresh parser for each input, so no state carries over; the header goes first so the fuzzed
    // bytes land inside an open stream.
    StreamParser parser;
    parser.addData(xmpptest::serverHeader());
    parser.addData(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        // Reads for as long as elements come ready; any other parse result ends the input.
        while (xmpptest::parseReadingOn(parser) == StreamParser::ElementReady) {
            const StreamElement& e = *parser.element();
            use(e);
            const int type = e.type();
            // Only stanza kinds are written back; features, SASL and stream errors are read and
            // used only.
            if (type != TypeMessage && type != TypePresence && type != TypeMucPresence && type != TypeIq
                && type != TypeIqSession && type != TypeIqDiscoInfo && type != TypeIqDiscoItems && type != TypeIqBind)
                continue;
            QBuffer device;
            device.open(QIODevice::WriteOnly);
            StreamWriter writer(XMPPJid(QStringLiteral("localhost")), QStringLiteral("en"));
            writer.open(&device);
            // Drops what the writer's open put in the buffer, so the stream header is not read
            // back as part of the stanza.
            device.buffer().clear();
            writer.write(e);
            const auto back = xmpptest::readOne(device.buffer());
            MJ_FUZZ_CHECK(back);
            // Only the fields in stanzaFields must survive the trip.
            MJ_FUZZ_CHECK(stanzaFields(*back) == stanzaFields(e));
        }
    } catch (const stream_error&) {
    }
    // A stream error ends the input normally; any other exception escapes.
    return 0;
}
