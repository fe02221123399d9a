// Arbitrary nick and body bytes through the chat-line builder: no markup of the peer's may
// survive, and the sender link must give the nick back.

#include "ChatLineCheck.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // First byte: the sender kind; then the nick up to the first zero byte, then the body.
    const auto kind = static_cast<ChatLines::SenderKind>(data[0] % 3);
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype cut = rest.indexOf('\0');
    const QString nick = QString::fromUtf8(cut < 0 ? rest : rest.left(cut));
    const QString text = cut < 0 ? QString() : QString::fromUtf8(rest.mid(cut + 1));
    const QString violation = mjtest::chatLineViolation(nick, text, kind);
    if (!violation.isEmpty()) {
        std::fprintf(stderr, "%s\n", violation.toUtf8().constData());
        std::abort();
    }
    return 0;
}
