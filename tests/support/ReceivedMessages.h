#pragma once

// Messages handed to the manager as if received, and the failure it reports about them.

#include "support/WireTestUtil.h"

#include <QSignalSpy>

#include <initializer_list>
#include <memory>
#include <string>

namespace mjtest {

// A received message (class id and fields) from hex parts, one field or parameter each.
inline message_t wire(std::initializer_list<const char*> parts)
{
    std::string text;
    for (const char* p : parts)
        text += std::string(p) + ' ';
    return hex(text.c_str());
}

inline std::shared_ptr<message_t> received(const message_t& payload)
{
    return std::make_shared<message_t>(payload);
}

// The text of the first failure reported on the spied exceptionCaught signal, or nothing.
inline std::string errorText(const QSignalSpy& spy)
{
    return spy.isEmpty() ? std::string() : spy.first().at(0).value<std::string>();
}

}
