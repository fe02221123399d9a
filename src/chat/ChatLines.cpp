#include "chat/ChatLines.h"

#include "base/Utils.h"
#include "ui/TextUtils.h"

#include <QCoreApplication>

namespace ChatLines {

QString linkScheme(SenderKind kind)
{
    switch (kind) {
    case SenderKind::User:
        return QStringLiteral("user");
    case SenderKind::Manager:
        return QStringLiteral("manager");
    case SenderKind::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QUrl senderUrl(SenderKind kind, const QString& nick)
{
    // A nick read as the host would be lower-cased and cut at the first reserved character.
    return QUrl(linkScheme(kind) + QStringLiteral(":///") + QString::fromLatin1(QUrl::toPercentEncoding(nick)),
        QUrl::StrictMode);
}

QString nickFromUrl(const QUrl& url)
{
    // Decoded by hand: QUrl leaves some sequences (non-characters) encoded in its decoded forms.
    const QString path = url.path(QUrl::FullyEncoded);
    if (!url.host().isEmpty() || !path.startsWith(QLatin1Char('/')))
        return QString();
    return QUrl::fromPercentEncoding(path.mid(1).toLatin1());
}

QString nickStyle(const Style& style, SenderKind kind)
{
    const auto colorStyle = [](const QColor& color) { return QStringLiteral("color: ") + color.name(); };
    switch (kind) {
    case SenderKind::User:
        return colorStyle(style.nickColor);
    case SenderKind::Manager:
        if (!style.managerNickStyle.isEmpty())
            return style.managerNickStyle;
        return colorStyle(style.managerNickColor.isValid() ? style.managerNickColor : style.nickColor);
    case SenderKind::Unknown:
        break;
    }
    if (!style.unknownNickStyle.isEmpty())
        return style.unknownNickStyle;
    return colorStyle(style.unknownNickColor.isValid() ? style.unknownNickColor : style.nickColor);
}

QString messageHtml(
    const Style& style, const QString& timeText, const QString& nick, const QString& text, SenderKind kind)
{
    // The helpers escape their text, so the pieces go in as plain text.
    const QString timePart
        = Utils::htmlFont(QCoreApplication::translate("ChatOutputWidget", "(%1)").arg(timeText), style.timeColor);
    QString namePart
        = Utils::htmlLinkStyled(senderUrl(kind, nick).toString(QUrl::FullyEncoded), nick, nickStyle(style, kind));
    if (kind == SenderKind::Manager)
        namePart += QStringLiteral("<img src=\"textimages:chat-manager-icon.png\" alt=\"Manager\"/>");
    const QString bodyPart = Utils::htmlFont(text, style.chatMessageColor);
    // One arg() call, so a "%1" inside a part is not filled in again.
    return QCoreApplication::translate("ChatOutputWidget", "%1 %2: %3").arg(timePart, namePart, bodyPart);
}

QString systemHtml(const Style& style, const QString& text)
{
    return Utils::htmlFont(text, style.systemMessageColor);
}

QString dateHtml(const Style& style, const QString& dateText)
{
    return Utils::htmlFont(dateText, style.dateSeparatorColor);
}

}
