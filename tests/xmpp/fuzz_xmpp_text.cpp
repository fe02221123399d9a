// libFuzzer entry: arbitrary UTF-8 as address text and as a date-time. Reading an address
// either succeeds or is a stream parse error 0; the lenient and the strict reading agree;
// the parts split at the first "/" and then at the first "@"; the bare address never
// throws; a date-time read is in UTC and reads back the same from its own text.

#include "net/FuzzCheck.h"
#include "xmpp/ElementReaders.h"
#include "xmpp/Exceptions.h"

#include <cstddef>
#include <cstdint>

using namespace xmpp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    std::optional<XMPPJid> strict;
    try {
        strict = parseJid(text);
    } catch (const stream_parse_error& e) {
        MJ_FUZZ_CHECK(e.code() == StreamBadFormat);
    }
    const XMPPJid lenient = XMPPJid::fromString(text);
    MJ_FUZZ_CHECK(lenient.isNull() == !strict.has_value());
    if (strict) {
        MJ_FUZZ_CHECK(*strict == lenient);
        const qsizetype slash = text.indexOf(QLatin1Char('/'));
        const QString resource = slash >= 0 ? text.mid(slash + 1) : QString();
        const QString bare = slash >= 0 ? text.left(slash) : text;
        const qsizetype at = bare.indexOf(QLatin1Char('@'));
        MJ_FUZZ_CHECK(strict->resource() == resource);
        // An empty node leaves no "@" in the text, so a domain holding one splits anew.
        const QString domain = at >= 0 ? bare.mid(at + 1) : bare;
        const bool resplits = at == 0 && domain.contains(QLatin1Char('@'));
        if (!resplits)
            MJ_FUZZ_CHECK(strict->domain() == domain);
        const QString bareText = strict->bare().toString();
        MJ_FUZZ_CHECK(!bareText.contains(QLatin1Char('/')));
        MJ_FUZZ_CHECK(strict->toString().startsWith(bareText));
        if (!resplits)
            MJ_FUZZ_CHECK(parseJid(strict->toString()) == *strict);
    }

    const QDateTime stamp = parseDateTime(text);
    if (stamp.isValid()) {
        MJ_FUZZ_CHECK(stamp.timeSpec() == Qt::UTC);
        const int year = stamp.date().year();
        if (year >= 1 && year <= 9999) {
            const QDateTime again = parseDateTime(stamp.toString(Qt::ISODateWithMs));
            MJ_FUZZ_CHECK(again == stamp);
        }
    }
    return 0;
}
