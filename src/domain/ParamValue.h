#pragma once

// A table or tournament parameter's value as the lobby records take it, decoded from its
// wire form in "server/ParamList.h".

#include <QDebug>

#include <cstdint>
#include <string>
#include <variant>

namespace styx {

// Alternative 0 an integer, alternative 1 a byte string.
using param_value = std::variant<std::int32_t, std::string>;

// Debug text: "int32(5)", "string(x)".
std::string paramValueText(const param_value& v);

// The value as the one alternative a parameter of that name must hold; the other raises
// std::bad_variant_access, which the record setters catch.
inline std::int32_t intOf(const param_value& v)
{
    return std::get<std::int32_t>(v);
}

inline const std::string& textOf(const param_value& v)
{
    return std::get<std::string>(v);
}

QDebug operator<<(QDebug d, const param_value& v);

}
