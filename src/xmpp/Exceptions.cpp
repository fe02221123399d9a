/*
 * Exceptions keep their message as local 8-bit bytes, so what() can return a pointer that lives as
 * long as the exception. Subclasses pass an empty text to the base and set the real text with
 * setText once their own fields are in place. The Untitled tag lets stream_parse_error reuse
 * stream_error's fields without stream_error building its own text first.
 */
#include "xmpp/Exceptions.h"

namespace xmpp {

Exception::Exception(const QString& text)
    : m_text(text.toLocal8Bit())
{
}

Exception::~Exception() = default;

const char* Exception::what() const noexcept
{
    return m_text.constData();
}

void Exception::setText(const QString& text)
{
    m_text = text.toLocal8Bit();
}

stream_error::stream_error(int code, const QString& message)
    : stream_error(Untitled {}, code, message)
{
    setText(QStringLiteral("stream_error, code: %1, what: %2").arg(QString::number(code), message));
}

stream_error::stream_error(Untitled, int code, const QString& message)
    : Exception(QString())
    , m_code(code)
    , m_message(message)
{
}

stream_error::~stream_error() = default;

stream_parse_error::stream_parse_error(int code, const QString& message)
    : stream_error(Untitled {}, code, message)
{
    setText(QStringLiteral("stream_parse_error, code: %1, what: %2").arg(QString::number(code), message));
}

stream_parse_error::~stream_parse_error() = default;

stanza_error::stanza_error(int kind, int type, int condition, const QString& id)
    : Exception(QString())
    , m_kind(kind)
    , m_type(type)
    , m_condition(condition)
    , m_id(id)
{
    // Kind 0 is labelled "message" and any other kind "iq"; e.g. (0, 2, 5, "a1") gives
    // "message_error, type: 2, error: 5, id: a1".
    setText(QStringLiteral("%1_error, type: %2, error: %3, id: %4")
                .arg(kind == 0 ? QStringLiteral("message") : QStringLiteral("iq"), QString::number(type),
                    QString::number(condition), id));
}

stanza_error::~stanza_error() = default;

}
