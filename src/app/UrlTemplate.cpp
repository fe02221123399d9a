/*
 * Expands URL templates by replacing each "{name}" placeholder with a value taken from the
 * context, the build configuration, the system information or a build-tag file. expandUrlTemplate
 * scans the text once and asks urlTemplateValues for each name. A null answer leaves the
 * placeholder as written, and an empty answer removes it. The build tag is read from disk on the
 * first request only.
 */
#include "app/UrlTemplate.h"

#include "BuildConfig.h"
#include "app/SystemInfo.h"
#include "app/TranslationsManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

UrlTemplateContext::UrlTemplateContext(TranslationsManager* translations, QString host)
    : translations(translations)
    , host(std::move(host))
{
}

namespace {

// Known names always have a value, if only an empty one; null means "no value".
QString present(const QString& value)
{
    // QString(QLatin1String("")) is empty but not null, so the placeholder is replaced by nothing
    // instead of being kept.
    return value.isNull() ? QString(QLatin1String("")) : value;
}

}

QString urlTemplateValues(const UrlTemplateContext& context, const QString& name)
{
    if (name == QLatin1String("host"))
        return present(context.host);
    if (name == QLatin1String("locale"))
        return present(context.translations ? context.translations->language() : QString());
    if (name == QLatin1String("sku"))
        return present(QString::fromLatin1(build::sku));
    if (name == QLatin1String("partnerId"))
        return QString::number(build::partnerId);
    if (name == QLatin1String("tag"))
        return present(readBuildTag());
    if (name == QLatin1String("platform"))
        return present(platformName(currentSystemInfo().platform));
    if (name == QLatin1String("os"))
        return present(osName(currentSystemInfo()));
    if (name == QLatin1String("osVersion"))
        return present(osVersionName(currentSystemInfo()));
    // Unknown names give a null text, which expandUrlTemplate takes as "leave the placeholder
    // unchanged".
    return QString();
}

QString expandUrlTemplate(const UrlTemplateContext& context, const QString& templ, const QString& fallback)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{([a-zA-Z0-9_.-]+)\\}"));

    const QString text = templ.isEmpty() ? fallback : templ;
    // Only the first "?" counts. For "{host}/a?x={locale}", the host goes in raw and the locale is
    // percent-encoded; with no "?", queryStart is -1 and nothing is encoded.
    const qsizetype queryStart = text.indexOf(QLatin1Char('?'));
    QString result;
    result.reserve(text.size());
    qsizetype done = 0;
    auto matches = placeholder.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Copies the literal text between the end of the previous match and the start of this one.
        result += QStringView(text).mid(done, match.capturedStart() - done);
        done = match.capturedEnd();
        const QString value = urlTemplateValues(context, match.captured(1));
        if (value.isNull())
            result += match.captured(0);
        else if (queryStart >= 0 && match.capturedStart() > queryStart)
            result += QString::fromLatin1(QUrl::toPercentEncoding(value));
        else
            result += value;
    }
    // Appends the text after the last placeholder, which is the whole text when there is none.
    result += QStringView(text).mid(done);
    return result;
}

QString readBuildTagFile(const QString& directory)
{
    QFile file(QDir(directory).filePath(QStringLiteral("build.tag")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readLine()).trimmed();
}

QString readBuildTag()
{
    // As a function-local static, the file is read on the first call only; a later change to the
    // file is not seen, and a missing file stays a null tag.
    static const QString tag = readBuildTagFile(QCoreApplication::applicationDirPath());
    return tag;
}
