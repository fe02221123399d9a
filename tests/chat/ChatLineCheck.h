#pragma once

// What must hold for every chat line built from a peer's text: the markup is exactly that of
// a harmless line (so nothing the peer typed became a tag, an attribute or an entity
// boundary), and the sender link gives the nick back unchanged.

#include "chat/ChatLines.h"

#include <QRegularExpression>
#include <QString>
#include <QUrl>

namespace mjtest {

inline QString markupOf(const QString& html)
{
    QString marks;
    for (const QChar c : html) {
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('"'))
            marks += c;
    }
    return marks;
}

// Empty when the lines of nick and text hold; otherwise what went wrong.
inline QString chatLineViolation(const QString& nick, const QString& text, ChatLines::SenderKind kind)
{
    ChatLines::Style style;
    style.timeColor = Qt::yellow;
    style.nickColor = Qt::green;
    style.chatMessageColor = Qt::white;
    style.systemMessageColor = Qt::gray;
    const QString line = ChatLines::messageHtml(style, text, nick, text, kind);
    const QString harmless
        = ChatLines::messageHtml(style, QStringLiteral("t"), QStringLiteral("n"), QStringLiteral("t"), kind);
    if (markupOf(line) != markupOf(harmless))
        return QStringLiteral("chat line markup changed: ") + line;
    const QString system = ChatLines::systemHtml(style, text + nick);
    if (markupOf(system) != markupOf(ChatLines::systemHtml(style, QStringLiteral("t"))))
        return QStringLiteral("system line markup changed: ") + system;

    static const QRegularExpression hrefPattern(QStringLiteral("href=\"([^\"]*)\""));
    const QRegularExpressionMatch href = hrefPattern.match(line);
    if (!href.hasMatch())
        return QStringLiteral("no sender link: ") + line;
    const QUrl url(href.captured(1));
    if (url.scheme() != ChatLines::linkScheme(kind))
        return QStringLiteral("sender link scheme ") + url.scheme();
    if (ChatLines::nickFromUrl(url) != nick)
        return QStringLiteral("sender link gives back ") + ChatLines::nickFromUrl(url);
    return QString();
}

}
