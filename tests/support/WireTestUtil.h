#pragma once

// Helpers for wire tests: hex byte literals and readable failure output for records.

#include "net/Record.h"

#include <QByteArray>
#include <QString>
#include <QTest>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace mjtest {

// "00 0A ff" -> {0x00, 0x0a, 0xff}; blanks are ignored.
inline std::vector<std::uint8_t> hex(const char* text)
{
    const QByteArray digits = QByteArray(text).replace(' ', "").replace('\n', "");
    if (digits.size() % 2 != 0)
        throw std::invalid_argument("odd number of hex digits");
    const QByteArray raw = QByteArray::fromHex(digits);
    if (raw.size() * 2 != digits.size())
        throw std::invalid_argument("not a hex literal");
    return std::vector<std::uint8_t>(raw.begin(), raw.end());
}

inline QString hexText(const std::vector<std::uint8_t>& bytes)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())).toHex(' ').toUpper());
}

// The received form of a finished frame: without its four length bytes.
inline message_t payloadOf(const message_t& frame)
{
    return message_t(frame.begin() + 4, frame.end());
}

}

namespace styx {

template <wire_record T> char* toString(const T& v)
{
    return qstrdup(debugText(v).toUtf8().constData());
}

}

// Compares byte vectors as hex text so that a failure shows both sides.
#define MJ_COMPARE_BYTES(actual, expected) QCOMPARE(mjtest::hexText(actual), mjtest::hexText(expected))
