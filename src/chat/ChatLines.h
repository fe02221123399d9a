#pragma once

#include <QColor>
#include <QString>
#include <QUrl>

// The rich-text lines of a chat transcript. Nicks, bodies and system texts come from other
// users and are always treated as plain text here, so nothing a peer sends can add markup.
namespace ChatLines {

enum class SenderKind { Unknown = 0, User = 1, Manager = 2 };

struct Style {
    QColor timeColor;
    QColor nickColor;
    QColor unknownNickColor;
    QString unknownNickStyle;
    QColor managerNickColor;
    QString managerNickStyle;
    QColor chatMessageColor;
    QColor systemMessageColor;
    QColor dateSeparatorColor;
};

// "user", "manager" or "unknown".
QString linkScheme(SenderKind kind);
// The sender link: the scheme and the nick, percent-encoded, as the path ("user:///a%20b"),
// so that case and every character survive the trip through QUrl.
QUrl senderUrl(SenderKind kind, const QString& nick);
// The nick of a sender link; empty for a link of another shape.
QString nickFromUrl(const QUrl& url);
// The CSS of a sender's name by kind.
QString nickStyle(const Style& style, SenderKind kind);

// "(time) nick: body" with the sender link, and the manager mark after a manager's name.
QString messageHtml(
    const Style& style, const QString& timeText, const QString& nick, const QString& text, SenderKind kind);
QString systemHtml(const Style& style, const QString& text);
QString dateHtml(const Style& style, const QString& dateText);

}
