/*
 * Builds a debug text for a param_value that wraps the held int32 or string in its type name, and
 * streams that text to QDebug.
 */
#include "domain/ParamValue.h"

namespace styx {

std::string paramValueText(const param_value& v)
{
    if (const auto* i = std::get_if<std::int32_t>(&v))
        return "int32(" + std::to_string(*i) + ")";
    return "string(" + std::get<std::string>(v) + ")";
}

QDebug operator<<(QDebug d, const param_value& v)
{
    d << paramValueText(v).c_str();
    return d;
}

}
