/*
 * Reads the server-information XML that m_loader fetches. Callers set an address with setUrl() and
 * call load(). The loader's signals come back as fileFailed() or fileSucceeded(), and each ends in
 * exactly one loadFinished(error). Parsing walks root → downtime/server-down and root → servers →
 * version-check/game-server. At each level selectElement() prefers a child marked for this build's
 * sku over one without an sku. Only the down state is reset per load. The version-check text and
 * the game-server address keep their earlier values when a later file omits them, is invalid or
 * fails to load.
 */
#include "app/ServerInfo.h"

#include "app/AppLog.h"

#include "BuildConfig.h"

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>

namespace {

// The child named for this build, else the first one meant for every build.
QDomElement selectElement(const QDomElement& parent, const QString& name)
{
    const QString sku = QString::fromLatin1(build::sku);
    QDomElement common;
    // An exact sku match returns at once; otherwise the first child without an sku wins. With
    // children <x sku="other"/>, <x/> and <x sku=this-build/>, the third is chosen; without the
    // third, the second. Children whose sku names another build are never chosen.
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name)) {
        if (!e.hasAttribute(QStringLiteral("sku"))) {
            if (common.isNull())
                common = e;
        } else if (e.attribute(QStringLiteral("sku")) == sku) {
            return e;
        }
    }
    return common;
}

QString encodedQueryPart(const QString& text)
{
    // Every byte outside the unreserved set is escaped, so "a b&c" becomes "a%20b%26c" and cannot
    // break the query.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}

ServerInfo::ServerInfo(QObject* parent)
    : QObject(parent)
{
    // The loader's start passes straight through as this object's loadStarted().
    connect(&m_loader, &FileLoader::started, this, &ServerInfo::loadStarted);
    connect(&m_loader, &FileLoader::failed, this, &ServerInfo::fileFailed);
    connect(&m_loader, &FileLoader::succeeded, this, &ServerInfo::fileSucceeded);
}

void ServerInfo::setUrl(const QUrl& url, FileLoader::UrlSource source)
{
    m_loader.setUrl(url, source);
}

void ServerInfo::load()
{
    // Cleared first so that a file without a server-down element, or a failed load, reads as "up".
    m_downState = 0;
    m_loader.load();
}

QString ServerInfo::downMessage() const
{
    if (m_downState == 0)
        return QString();
    if (m_downState == 1)
        return tr("Server is down for maintenance");
    return tr("Server is down for unknown reasons");
}

QUrl ServerInfo::versionCheckUrl() const
{
    // Tolerant parsing because the text may still hold "{…}" placeholders.
    return m_versionCheckUrl.isEmpty() ? QUrl() : QUrl(m_versionCheckUrl, QUrl::TolerantMode);
}

QString ServerInfo::gameServerHost() const
{
    return m_gameServerUrl.isEmpty() ? QString() : m_gameServerUrl.host();
}

void ServerInfo::fileFailed()
{
    // A failed fetch reports an error and leaves earlier addresses in place.
    emit loadFinished(true);
}

void ServerInfo::fileSucceeded(const QByteArray& byteArray)
{
    QDomDocument document;
    QString problem;
    int line = 0;
    // A malformed document is treated like a failed fetch: nothing is parsed and the error flag is
    // set.
    if (!document.setContent(byteArray, false, &problem, &line)) {
        qCDebug(lcApp).noquote() << "server info not readable, line" << line << ":" << problem;
        emit loadFinished(true);
        return;
    }
    parse(document.documentElement());
    emit loadFinished(false);
}

void ServerInfo::parse(const QDomElement& root)
{
    const QDomElement downtime = selectElement(root, QStringLiteral("downtime"));
    if (!downtime.isNull())
        readDowntime(downtime);
    const QDomElement servers = selectElement(root, QStringLiteral("servers"));
    if (!servers.isNull())
        readServers(servers);
}

void ServerInfo::readDowntime(const QDomElement& downtime)
{
    const QDomElement serverDown = selectElement(downtime, QStringLiteral("server-down"));
    if (serverDown.isNull())
        return;
    // "down" defaults to "true" and "message" to "0", so a bare <server-down/> yields state 0
    // (up). message="1" means maintenance. Any other non-zero number gives "unknown reasons", and
    // non-numeric text converts to 0.
    if (serverDown.attribute(QStringLiteral("down"), QStringLiteral("true")) == QLatin1String("true"))
        m_downState = serverDown.attribute(QStringLiteral("message"), QStringLiteral("0")).toInt();
    else
        m_downState = 0;
}

void ServerInfo::readServers(const QDomElement& servers)
{
    const QDomElement versionCheck = selectElement(servers, QStringLiteral("version-check"));
    if (!versionCheck.isNull())
        readVersionCheck(versionCheck);
    const QDomElement gameServer = selectElement(servers, QStringLiteral("game-server"));
    if (!gameServer.isNull())
        readGameServer(gameServer);
}

void ServerInfo::readVersionCheck(const QDomElement& versionCheck)
{
    if (!versionCheck.hasAttribute(QStringLiteral("url")))
        return;
    // Kept as text: the address may carry placeholders (even in its host) that are only
    // filled when the check starts.
    QString url = versionCheck.attribute(QStringLiteral("url"));
    QString fragment;
    // The fragment is set aside so that parameters land before it: "h/v?x=1#top" with parameter
    // a=b becomes "h/v?x=1&a=b#top".
    if (const qsizetype hash = url.indexOf(QLatin1Char('#')); hash >= 0) {
        fragment = url.mid(hash);
        url.truncate(hash);
    }
    QStringList parameters;
    for (QDomElement param = versionCheck.firstChildElement(QStringLiteral("param")); !param.isNull();
         param = param.nextSiblingElement(QStringLiteral("param"))) {
        const QString name = param.attribute(QStringLiteral("name"));
        // A parameter without a name is dropped entirely.
        if (name.isEmpty())
            continue;
        QString item = encodedQueryPart(name);
        // A literal value is percent-encoded. A "ref" becomes an unencoded "{ref}" placeholder for
        // later expansion. With neither attribute, the encoded name stands alone.
        if (param.hasAttribute(QStringLiteral("value")))
            item += QLatin1Char('=') + encodedQueryPart(param.attribute(QStringLiteral("value")));
        else if (param.hasAttribute(QStringLiteral("ref")))
            item += QStringLiteral("={%1}").arg(param.attribute(QStringLiteral("ref")));
        parameters.append(item);
    }
    if (!parameters.isEmpty()) {
        // Adds "?" when there is no query yet, and "&" only when the existing query does not
        // already end in a separator.
        if (!url.contains(QLatin1Char('?')))
            url += QLatin1Char('?');
        else if (!url.endsWith(QLatin1Char('?')) && !url.endsWith(QLatin1Char('&')))
            url += QLatin1Char('&');
        url += parameters.join(QLatin1Char('&'));
    }
    m_versionCheckUrl = url + fragment;
}

void ServerInfo::readGameServer(const QDomElement& gameServer)
{
    if (!gameServer.hasAttribute(QStringLiteral("address")))
        return;
    const QString address = gameServer.attribute(QStringLiteral("address"));
    // The scheme prefix makes QUrl split "host:port": "h:6000" gives host "h" and port 6000;
    // without a port, port() is -1.
    const QUrl url(QStringLiteral("styx://") + address, QUrl::StrictMode);
    // An address without a host would leave the client without a server to connect to.
    if (!url.isValid() || url.host().isEmpty()) {
        qCDebug(lcApp).noquote() << "ignoring invalid game server address" << address;
        return;
    }
    m_gameServerUrl = url;
}
