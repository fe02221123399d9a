/*
 * Builds display strings that need Qt GUI. One shortens text to a pixel width by measuring
 * candidate strings with font metrics; the others make small rich-text fragments for colour, links
 * and tooltips.
 */
#include "ui/TextUtils.h"

#include "base/BaseLog.h"
#include "base/Utils.h"

#include <QCoreApplication>
#include <QTextDocument>

namespace Utils {

QString elidedText(const QFontMetrics& fm, const QString& text, Qt::TextElideMode mode, int width)
{
    const auto fits = [&fm, width](const QString& candidate) { return fm.boundingRect(candidate).width() <= width; };

    const qsizetype length = text.size();
    // Texts of 0 or 1 characters, and texts that already fit, come back unchanged.
    if (length < 2 || fits(text))
        return text;

    QString ellipsis = QCoreApplication::translate("Utils", "...", "the ellipsis character");
    for (const QChar ch : std::as_const(ellipsis)) {
        // If the font lacks any character of the translated ellipsis, three plain dots are used
        // instead.
        if (!fm.inFont(ch)) {
            qCWarning(lcBase) << "character in ellipsis text not in font";
            ellipsis = QStringLiteral("...");
            break;
        }
    }

    qsizetype kept = 0;
    switch (mode) {
    case Qt::ElideRight:
        // Each loop grows the kept part one character at a time while the candidate still fits.
        // kept therefore ends at the longest part that fits, or at 0, which gives the ellipsis
        // alone. For "abcdef", where "abc..." fits and "abcd..." does not, the result is "abc...".
        for (qsizetype k = 1; k < length && fits(text.left(k) + ellipsis); ++k)
            kept = k;
        return text.left(kept) + ellipsis;
    case Qt::ElideLeft:
        for (qsizetype k = 1; k < length && fits(ellipsis + text.right(k)); ++k)
            kept = k;
        return ellipsis + text.right(kept);
    case Qt::ElideMiddle:
        // Both sides stay apart, so no character is shown twice.
        for (qsizetype k = 1; 2 * k < length && fits(text.left(k) + ellipsis + text.right(k)); ++k)
            kept = k;
        return text.left(kept) + ellipsis + text.right(kept);
    case Qt::ElideNone:
    default:
        return text;
    }
}

QString htmlFont(const QString& text, const QColor& color)
{
    QString html = QStringLiteral("<font");
    if (color.isValid())
        html += QStringLiteral(" color=\"") + color.name() + QLatin1Char('"');
    html += QLatin1Char('>') + text.toHtmlEscaped() + QStringLiteral("</font>");
    return html;
}

QString htmlLink(const QString& url, const QString& text, const QColor& color)
{
    return htmlLinkStyled(url, text, color.isValid() ? QStringLiteral("color: ") + color.name() : QString());
}

QString plainToolTip(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

}
