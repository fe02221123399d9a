/*
 * Decides which documents may use the script object "client", and hands the same rule to page
 * scripts. forHosts turns configured host entries into three lists: local schemes, exact hosts,
 * and domains whose subdomains are trusted. isTrusted checks a URL against those lists, and
 * scriptFunction writes the same check as a script with the lists filled in. One process-wide copy
 * starts from the build's web and game hosts, is read by trustedOrigins and replaced by
 * setTrustedOrigins.
 */
#include "web/TrustedOrigins.h"

#include "web/WebSchemes.h"

#include "BuildConfig.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace {

QString hostOf(const QString& entry)
{
    const QString trimmed = entry.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const QUrl url = trimmed.contains(QLatin1String("://")) ? QUrl(trimmed) : QUrl(QStringLiteral("//") + trimmed);
    return url.host().toLower();
}

// Hosts are compared without the brackets an IPv6 address has in a URL.
QString bareHost(QString host)
{
    host = host.toLower();
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    return host;
}

// Compact JSON arrays are also valid script array literals, so they can stand in for the
// placeholders of scriptFunction.
QString jsonArray(const QStringList& list)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

// A function-local static, so it is built on first use from the build's two hosts; both accessors
// below go through it.
TrustedOrigins& currentOrigins()
{
    static TrustedOrigins origins = TrustedOrigins::forHosts(
        { QString::fromLatin1(build::defaultWebHost), QString::fromLatin1(build::defaultGameHost) });
    return origins;
}

}

TrustedOrigins TrustedOrigins::forHosts(const QStringList& hostEntries)
{
    TrustedOrigins origins;
    origins.schemes = localWebSchemes();
    for (const QString& entry : hostEntries) {
        const QString host = hostOf(entry);
        if (host.isEmpty())
            continue;
        // Each host is listed once even if several entries name it.
        if (!origins.hosts.contains(host))
            origins.hosts << host;
        // Addresses and single names ("localhost") have no domain.
        if (!QHostAddress(host).isNull() || !host.contains(QLatin1Char('.')))
            continue;
        const QStringList labels = host.split(QLatin1Char('.'));
        QString domain = host;
        if (labels.size() >= 3) {
            const QStringList parent = labels.mid(1);
            // A short second-level label ("co.uk", "com.au") is most likely a public suffix,
            // shared with strangers: then only the host's own subdomains are trusted.
            if (parent.first().size() > 3)
                domain = parent.join(QLatin1Char('.'));
        }
        if (!origins.domains.contains(domain))
            origins.domains << domain;
    }
    return origins;
}

bool TrustedOrigins::isTrusted(const QUrl& url) const
{
    // A local scheme is trusted whatever its host; only https addresses get a host check.
    const QString scheme = url.scheme().toLower();
    if (schemes.contains(scheme))
        return true;
    // Plain http could be rewritten on the way, calls to "client" included.
    if (scheme != QLatin1String("https"))
        return false;
    const QString host = bareHost(url.host());
    if (host.isEmpty())
        return false;
    if (hosts.contains(host))
        return true;
    for (const QString& domain : domains) {
        // The leading dot keeps look-alikes out: with domain "example.com", "a.example.com"
        // matches but "badexample.com" does not.
        if (host == domain || host.endsWith(QLatin1Char('.') + domain))
            return true;
    }
    return false;
}

QString TrustedOrigins::scriptFunction() const
{
    // location.protocol carries a trailing colon ("https:"), so the schemes get one here to
    // compare equal.
    QStringList protocols;
    for (const QString& scheme : schemes)
        protocols << scheme + QLatin1Char(':');
    QString source = QStringLiteral(R"(function (location) {
    var protocols = @PROTOCOLS@, hosts = @HOSTS@, domains = @DOMAINS@;
    var protocol = String(location.protocol).toLowerCase();
    if (protocols.indexOf(protocol) >= 0)
        return true;
    if (protocol !== "https:")
        return false;
    var host = String(location.hostname).toLowerCase().replace(/^\[(.*)\]$/, "$1");
    if (host === "")
        return false;
    if (hosts.indexOf(host) >= 0)
        return true;
    for (var i = 0; i < domains.length; ++i) {
        var domain = domains[i];
        if (host === domain || (host.length > domain.length && host.slice(-domain.length - 1) === "." + domain))
            return true;
    }
    return false;
})");
    // Each placeholder occurs once in the template, so one replace per list fills it.
    source.replace(QLatin1String("@PROTOCOLS@"), jsonArray(protocols));
    source.replace(QLatin1String("@HOSTS@"), jsonArray(hosts));
    source.replace(QLatin1String("@DOMAINS@"), jsonArray(domains));
    return source;
}

QDebug operator<<(QDebug debug, const TrustedOrigins& origins)
{
    // Restores the stream's spacing mode when this returns, so nospace() does not leak into the
    // caller's output.
    QDebugStateSaver saver(debug);
    debug.nospace() << "TrustedOrigins(schemes " << origins.schemes << ", hosts " << origins.hosts << ", domains "
                    << origins.domains << ')';
    return debug;
}

TrustedOrigins trustedOrigins()
{
    // Returns a copy; a later setTrustedOrigins does not change what a caller already holds.
    return currentOrigins();
}

void setTrustedOrigins(const TrustedOrigins& origins)
{
    currentOrigins() = origins;
}
