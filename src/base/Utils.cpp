/*
 * Text helpers for the client: translated durations, locale-aware date and time strings, HTML
 * links, eliding, settings check states, settings value texts, file reading and parsing player ids
 * out of JIDs. The duration texts build on per-unit plural translations combined with "%1 and %2"
 * patterns. Date and time formatting uses the default QLocale, so its output follows the current
 * language.
 */
#include "base/Utils.h"

#include "base/BaseLog.h"
#include "base/Clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QSize>
#include <QTextStream>
#include <QtDebug>

#include <limits>

namespace Utils {

namespace {

// Each text is spelled out in its own translate() call so that lupdate finds it.
QString daysText(int days)
{
    return QCoreApplication::translate("MahjongApplication", "%Ln day(s)", nullptr, days);
}

QString hoursText(int hours)
{
    return QCoreApplication::translate("MahjongApplication", "%Lnh", nullptr, hours);
}

QString minutesPart(int minutes)
{
    return QCoreApplication::translate("MahjongApplication", "%Ln min(s)", nullptr, minutes);
}

QString secondsText(int seconds)
{
    return QCoreApplication::translate("MahjongApplication", "%Ln s", nullptr, seconds);
}

QString escapedAttribute(const QString& value)
{
    // toHtmlEscaped also turns '"' into &quot;, so the value cannot leave its quotes.
    return value.toHtmlEscaped();
}

QString anchor(const QString& url, const QString& text, const QString& style)
{
    // Both the URL and the style are attribute-escaped, and the link text is HTML-escaped as well,
    // so markup in the text is shown literally.
    QString html = QStringLiteral("<a href=\"") + escapedAttribute(url) + QLatin1Char('"');
    if (!style.isEmpty())
        html += QStringLiteral(" style=\"") + escapedAttribute(style) + QLatin1Char('"');
    html += QLatin1Char('>') + text.toHtmlEscaped() + QStringLiteral("</a>");
    return html;
}

}

namespace {

// Some locales' short time formats (zh_TW) use the day period "B", which QLocale writes out as
// a letter; the morning/afternoon text of "ap" is what such a format means.
QString withDayPeriods(const QString& format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u'B') {
            out += c;
            continue;
        }
        // A run such as "BBBB" collapses into a single "ap"; for example, "h:mm B" becomes "h:mm
        // ap", while a B inside quotes is copied unchanged.
        while (i + 1 < format.size() && format[i + 1] == u'B')
            ++i;
        out += QStringLiteral("ap");
    }
    return out;
}

}

QString formatDateTime(const QDateTime& dateTime)
{
    const QLocale locale;
    return locale.toString(dateTime.toLocalTime(), withDayPeriods(locale.dateTimeFormat(QLocale::ShortFormat)));
}

QString formatDate(const QDateTime& dateTime)
{
    return QLocale().toString(dateTime.toLocalTime().date(), QLocale::ShortFormat);
}

QString formatTime(const QDateTime& dateTime)
{
    const QLocale locale;
    return locale.toString(dateTime.toLocalTime().time(), withDayPeriods(locale.timeFormat(QLocale::ShortFormat)));
}

QString minutesText(int seconds)
{
    // Truncates toward zero, so 119 seconds give "1 min(s)".
    return minutesPart(seconds / 60);
}

QString timeLeftSecondsText(int seconds)
{
    // Negative spans give a null text rather than a duration.
    if (seconds < 0)
        return QString();

    const int days = seconds / 86400;
    const int hours = (seconds % 86400) / 3600;
    const int minutes = (seconds % 3600) / 60;
    const int secs = seconds % 60;

    // The shown precision falls as the span grows; for example, 90061 seconds are 1 day, 1 hour, 1
    // minute and 1 second and give "1 day(s) and 1h", while 3700 seconds give "1h and 1 min(s)".
    if (days >= 3)
        return daysText(days);
    if (days > 0) {
        return QCoreApplication::translate("MahjongApplication", "%1 and %2", "Days and hours")
            .arg(daysText(days), hoursText(hours));
    }
    if (hours >= 5)
        return hoursText(hours);
    if (hours > 0) {
        return QCoreApplication::translate("MahjongApplication", "%1 and %2", "Hours and minutes")
            .arg(hoursText(hours), minutesPart(minutes));
    }
    if (minutes >= 10)
        return minutesPart(minutes);
    if (minutes > 0) {
        return QCoreApplication::translate("MahjongApplication", "%1 and %2", "Minutes and seconds")
            .arg(minutesPart(minutes), secondsText(secs));
    }
    return secondsText(secs);
}

QString timeLeftText(const QDateTime& from, const QDateTime& to)
{
    const qint64 seconds = from.secsTo(to);
    // Spans beyond the int range must not wrap into a short or negative time.
    if (seconds < 0)
        return timeLeftSecondsText(-1);
    if (seconds > std::numeric_limits<int>::max())
        return timeLeftSecondsText(std::numeric_limits<int>::max());
    return timeLeftSecondsText(static_cast<int>(seconds));
}

QString timeToStartTitle(const QDateTime& start)
{
    const QDateTime now = mj::serverNow();
    // Uses server time, so a start that has been reached or passed reads "now".
    if (now.secsTo(start) <= 0)
        return QCoreApplication::translate("MahjongApplication", "now");
    return QCoreApplication::translate("MahjongApplication", "%1", "%1 - time to start").arg(timeLeftText(now, start));
}

QString notAvailableText()
{
    return QCoreApplication::translate("Utils", "N/A");
}

QString ellipsisText()
{
    return QCoreApplication::translate("Utils", "...");
}

QString undefinedText()
{
    return QCoreApplication::translate("Utils", "<undefined>");
}

QString elideMiddleChars(const QString& text, int maxChars)
{
    // Fewer than three characters cannot hold the dots.
    const qsizetype limit = std::max(maxChars, 3);
    const qsizetype length = text.size();
    if (length <= limit)
        return text;

    // For example, a length of 10 with a limit of 7 gives half 3, mid 5, head 2 and tail 2, which
    // is "ab...ij", exactly 7 characters.
    const qsizetype half = (length - limit + 3) / 2;
    const qsizetype mid = length / 2;
    const qsizetype head = mid - half;
    // The tail takes what is left of the limit, so an odd surplus does not overshoot it.
    const qsizetype tail = limit - 3 - head;
    return text.left(head) + QStringLiteral("...") + text.right(tail);
}

Qt::CheckState settingsCheckState(QSettings& settings, const char* key, bool defaultValue)
{
    // Missing keys take the default, and the stored value is read as a bool.
    return settings.value(QString::fromUtf8(key), defaultValue).toBool() ? Qt::Checked : Qt::Unchecked;
}

Qt::CheckState invertCheckState(Qt::CheckState state)
{
    switch (state) {
    case Qt::Checked:
        return Qt::Unchecked;
    case Qt::Unchecked:
        return Qt::Checked;
    default:
        // Qt::PartiallyChecked has no opposite and is returned unchanged.
        return state;
    }
}

QString htmlLinkStyled(const QString& url, const QString& text, const QString& style)
{
    return anchor(url, text, style);
}

QString variantToString(const QVariant& value)
{
    if (value.canConvert<QString>())
        return value.toString();
    // QSize has no QString conversion; it gets the "@Size(w h)" form that QSettings itself writes
    // for sizes.
    if (value.typeId() == QMetaType::QSize) {
        const QSize size = value.toSize();
        return QStringLiteral("@Size(%1 %2)").arg(size.width()).arg(size.height());
    }
    // Callers build reports from whole settings groups; one odd value must not stop them.
    const QString name = value.isValid() ? QString::fromLatin1(value.typeName()) : QStringLiteral("<invalid>");
    qCWarning(lcBase) << "no text form for a setting value of type" << name;
    return name;
}

QString readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a null text; Text mode turns CRLF line endings into "\n".
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream stream(&file);
    return stream.readAll();
}

qint32 playerIdFromJid(const QString& jid)
{
    // A resource may itself hold '@', so it goes first.
    const QStringView bare = QStringView(jid).left(jid.indexOf(QLatin1Char('/')));
    const qsizetype at = bare.indexOf(QLatin1Char('@'));
    // An '@' at position 0, or no '@' at all (-1), means the JID has no node and gives -1.
    if (at <= 0)
        return -1;
    const QStringView node = bare.left(at);
    for (const QChar c : node) {
        // Only ASCII digits pass, so signs and spaces are refused before toInt, for example in
        // "+5@host".
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    bool ok = false;
    const qint32 pid = node.toInt(&ok, 10);
    // Overflow makes toInt fail, and zero is refused, so every valid id is a positive number and
    // -1 means none.
    return ok && pid > 0 ? pid : -1;
}

bool isFriendSubscription(int subscriptionFlags)
{
    return (subscriptionFlags & 5) != 0;
}

}
