#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace xmpp {

// Base of the library's failures; what() gives the text in the local 8-bit encoding.
class Exception : public std::exception {
public:
    explicit Exception(const QString& text);
    ~Exception() override;
    const char* what() const noexcept override;

protected:
    void setText(const QString& text);

private:
    QByteArray m_text;
};

// This stream cannot go on: the client sends the code back as a stream error and closes.
class stream_error : public Exception {
public:
    stream_error(int code, const QString& message);
    ~stream_error() override;

    int code() const { return m_code; }
    QString message() const { return m_message; }

protected:
    struct Untitled { };
    stream_error(Untitled, int code, const QString& message);

private:
    int m_code;
    QString m_message;
};

// Input the parser or an element reader cannot read.
class stream_parse_error : public stream_error {
public:
    stream_parse_error(int code, const QString& message);
    ~stream_parse_error() override;
};

// One stanza is answered with an error; the stream goes on.
class stanza_error : public Exception {
public:
    stanza_error(int kind, int type, int condition, const QString& id);
    ~stanza_error() override;

    int kind() const { return m_kind; }
    int type() const { return m_type; }
    int condition() const { return m_condition; }
    QString id() const { return m_id; }

private:
    int m_kind;
    int m_type;
    int m_condition;
    QString m_id;
};

}
