/*
 * Decides whether a newer client exists by downloading a client-versions XML file, parsing it into
 * maps, and matching the running platform and OS against it. VersionChecker drives a FileLoader:
 * check() starts a load, and the loader's signals land in fileFailed or fileSucceeded, each of
 * which emits finished() once. fileSucceeded parses with ClientVersionsParser, finds the OS entry,
 * follows it to its client and compares that client's version with the built-in one. Parse
 * problems surface as parse_error exceptions and become CheckFailed.
 */
#include "app/VersionChecker.h"

#include "app/AppLog.h"

#include "BuildConfig.h"

#include <QXmlStreamReader>

#include <exception>

QDebug operator<<(QDebug debug, VersionCheckerResult result)
{
    // The saver restores the stream's quoting and spacing when it goes out of scope, so
    // noquote/nospace do not leak to later output.
    QDebugStateSaver saver(debug);
    switch (result) {
    case CheckFailed:
        return debug.noquote() << "CheckFailed";
    case NoNewVersion:
        return debug.noquote() << "NoNewVersion";
    case NewVersionAvailable:
        return debug.noquote() << "NewVersionAvailable";
    }
    // Reached only for values outside the enum; for example, 5 prints as
    // "VersionCheckerResult(5)".
    return debug.nospace() << "VersionCheckerResult(" << int(result) << ')';
}

QDebug operator<<(QDebug debug, const client_version_t& version)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << version.major << '.' << version.minor << '.' << version.patch;
    return debug;
}

std::optional<client_version_t> parseClientVersion(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 3)
        return std::nullopt;
    quint16 numbers[3] {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const uint value = parts[i].toUInt(&ok, 10);
        // Larger numbers would wrap around and could turn a newer version into an older one.
        if (!ok || value > 0xFFFF)
            return std::nullopt;
        numbers[i] = quint16(value);
    }
    return client_version_t { numbers[0], numbers[1], numbers[2] };
}

client_version_t runningClientVersion()
{
    return { build::versionMajor, build::versionMinor, build::versionPatch };
}

namespace {

class ClientVersionsParser {
public:
    explicit ClientVersionsParser(const QByteArray& bytes)
        : m_reader(bytes)
    {
    }

    client_versions_t parse()
    {
        // atEnd() also turns true once the reader hits an error, so a malformed document ends the
        // loop and is reported just below.
        while (!m_reader.atEnd()) {
            m_reader.readNext();
            if (m_reader.isStartElement())
                startElement();
            else if (m_reader.isEndElement())
                endElement();
        }
        if (m_reader.hasError())
            fail(m_reader.errorString());
        return std::move(m_result);
    }

private:
    // Every validation failure goes through here, so each message carries the reader's current
    // line number.
    [[noreturn]] void fail(const QString& message) const
    {
        const QString text = QStringLiteral("parse error near line %1 : %2").arg(m_reader.lineNumber()).arg(message);
        throw parse_error(text.toStdString());
    }

    QString attribute(const char* name) const { return m_reader.attributes().value(QLatin1String(name)).toString(); }

    void startElement()
    {
        const QStringView name = m_reader.name();
        if (name == QLatin1String("client"))
            readClient();
        else if (name == QLatin1String("description"))
            readDescription();
        else if (name == QLatin1String("clientdescription"))
            readClientDescription();
        else if (name == QLatin1String("platform"))
            readPlatform();
        else if (name == QLatin1String("os"))
            readOs();
    }

    // Clearing the current client or platform at its end tag makes description and os elements
    // outside one be ignored.
    void endElement()
    {
        const QStringView name = m_reader.name();
        if (name == QLatin1String("client"))
            m_currentClient.reset();
        else if (name == QLatin1String("platform"))
            m_currentPlatform.reset();
    }

    void readClient()
    {
        const QString id = attribute("id");
        if (id.isEmpty())
            fail(QStringLiteral("id attribute empty or missing"));
        // Client ids must be unique within the file; a second element with the same id fails the
        // whole parse.
        if (m_result.clients.count(id))
            fail(QStringLiteral("duplicate client id"));
        const QString versionText = attribute("version");
        if (versionText.isEmpty())
            fail(QStringLiteral("version attribute empty or missing"));
        const std::optional<client_version_t> version = parseClientVersion(versionText);
        if (!version)
            fail(QStringLiteral("version attribute invalid"));
        const QString url = attribute("url");
        if (url.isEmpty())
            fail(QStringLiteral("url attribute empty or missing"));

        client_entry_t entry;
        entry.version = *version;
        entry.url = url;
        // Only the exact text "true" marks a required update; "TRUE", "1" or a missing attribute
        // give false.
        entry.required = attribute("required") == QLatin1String("true");
        m_result.clients.emplace(id, entry);
        // Makes later description elements, until the client's end tag, attach to this client.
        m_currentClient = id;
    }

    void readDescription()
    {
        if (!m_currentClient)
            return;
        const QString sharedId = attribute("clientdescriptionid");
        QString text;
        if (!sharedId.isEmpty()) {
            // The shared description must appear earlier in the document, since only descriptions
            // already read can be found here.
            const auto shared = m_result.descriptions.find(sharedId);
            if (shared == m_result.descriptions.end())
                fail(QStringLiteral("client description id not found"));
            text = shared->second;
        }
        // Reading the text consumes the end tag, which therefore never reaches endElement().
        text += m_reader.readElementText();
        if (m_reader.hasError())
            fail(m_reader.errorString());
        // The client was inserted by readClient, so this lookup does not create a new entry;
        // several description elements in one client are concatenated in order.
        m_result.clients[*m_currentClient].description += text;
    }

    void readClientDescription()
    {
        const QString id = attribute("id");
        if (id.isEmpty())
            fail(QStringLiteral("id attribute empty or missing"));
        if (m_result.descriptions.count(id))
            fail(QStringLiteral("duplicate client description id"));
        const QString text = m_reader.readElementText();
        if (m_reader.hasError())
            fail(m_reader.errorString());
        m_result.descriptions.emplace(id, text);
    }

    void readPlatform()
    {
        const QString base = attribute("base");
        if (base.isEmpty())
            fail(QStringLiteral("base attribute empty or missing"));
        // A nested platform replaces the current one, and its end tag then clears it entirely.
        m_currentPlatform = base;
    }

    void readOs()
    {
        if (!m_currentPlatform)
            return;
        os_entry_t entry;
        entry.name = attribute("name");
        if (entry.name.isEmpty())
            fail(QStringLiteral("name attribute empty or missing"));
        entry.clientid = attribute("clientid");
        if (entry.clientid.isEmpty())
            fail(QStringLiteral("clientId attribute empty or missing"));
        // The client must already be defined above this os element; forward references fail the
        // parse.
        if (!m_result.clients.count(entry.clientid))
            fail(QStringLiteral("client id not found"));
        // An empty or missing version is kept, and findOsEntry treats it as matching any OS
        // version.
        entry.version = attribute("version");
        m_result.platforms.emplace(*m_currentPlatform, entry);
    }

    QXmlStreamReader m_reader;
    client_versions_t m_result;
    std::optional<QString> m_currentClient;
    std::optional<QString> m_currentPlatform;
};

}

client_versions_t parseClientVersions(const QByteArray& bytes)
{
    return ClientVersionsParser(bytes).parse();
}

const os_entry_t* findOsEntry(
    const client_versions_t& versions, const QString& platform, const QString& os, const QString& osVersion)
{
    const auto [begin, end] = versions.platforms.equal_range(platform);
    // The first match in document order wins, so an entry without a version placed before a
    // versioned one for the same OS shadows it.
    for (auto it = begin; it != end; ++it) {
        const os_entry_t& entry = it->second;
        if (entry.name == os && (entry.version.isEmpty() || entry.version == osVersion))
            return &entry;
    }
    return nullptr;
}

VersionChecker::VersionChecker(QObject* parent)
    : QObject(parent)
{
    // These loader signals are the only way a started load reports back, so each load ends in
    // exactly one of the two slots.
    connect(&m_loader, &FileLoader::failed, this, &VersionChecker::fileFailed);
    connect(&m_loader, &FileLoader::succeeded, this, &VersionChecker::fileSucceeded);
}

void VersionChecker::setUrl(const QUrl& url, FileLoader::UrlSource source)
{
    m_url = url;
    m_source = source;
    m_loader.setUrl(url, source);
}

void VersionChecker::setSystemInfo(const system_info_t& s)
{
    m_systemInfo = s;
}

void VersionChecker::check()
{
    emit started();
    if (m_systemInfo.platform == system_info_t::PlatformUnknown) {
        qCDebug(lcApp) << "won't look for new client version for unknown platform";
        emit finished(NoNewVersion);
        return;
    }
    // Re-applies the URL and source stored by setUrl, so the load uses them even if the loader was
    // changed through loader().
    m_loader.setUrl(m_url, m_source);
    m_loader.load();
}

void VersionChecker::fileFailed()
{
    qCDebug(lcApp) << "Error loading versions xml for" << m_url;
    emit finished(CheckFailed);
}

QUrl rebaseDownloadLink(const QUrl& versionsUrl, const QString& url)
{
    // Anything not starting with "/" is parsed as a complete URL in tolerant mode.
    if (!url.startsWith(QLatin1Char('/')))
        return QUrl(url, QUrl::TolerantMode);
    QUrl link;
    link.setScheme(versionsUrl.scheme());
    link.setHost(versionsUrl.host());
    // port() is -1 when the versions URL names no port, and setPort(-1) then leaves the link
    // without one.
    link.setPort(versionsUrl.port());
    link.setPath(url, QUrl::TolerantMode);
    return link;
}

void VersionChecker::fileSucceeded(const QByteArray& byteArray)
{
    if (byteArray.isEmpty()) {
        qCDebug(lcApp) << "got empty reply for" << m_url;
        emit finished(CheckFailed);
        return;
    }

    // Starts as CheckFailed so that an exception leaves the failure result with an empty
    // description and link.
    VersionCheckerResult result = CheckFailed;
    QString description;
    QUrl link;
    bool required = false;
    try {
        const client_versions_t versions = parseClientVersions(byteArray);
        const QString platform = platformName(m_systemInfo.platform);
        const QString os = osName(m_systemInfo);
        const QString osVersion = osVersionName(m_systemInfo);
        qCDebug(lcApp) << "checking for new client with config,"
                       << "platform:" << platform << "os:" << os << "version:" << osVersion;
        const os_entry_t* entry = findOsEntry(versions, platform, os, osVersion);
        if (!entry) {
            qCDebug(lcApp) << "found no matching os for" << platform << os << osVersion;
            result = NoNewVersion;
        } else {
            // at() finds the client because readOs rejected os entries whose client id was not
            // already defined.
            const client_entry_t& client = versions.clients.at(entry->clientid);
            // The defaulted <=> compares major, then minor, then patch, so 1.17.1 is newer than
            // 1.9.30; an equal version counts as no new version.
            if (client.version > runningClientVersion()) {
                qCDebug(lcApp) << "new client version found";
                result = NewVersionAvailable;
                description = client.description;
                link = rebaseDownloadLink(m_url, client.url);
                required = client.required;
            } else {
                qCDebug(lcApp) << "no new client version found";
                result = NoNewVersion;
            }
        }
    } catch (const std::exception& e) {
        // parse_error derives from std::runtime_error, so malformed files are caught here along
        // with any other standard exception.
        qCWarning(lcApp) << e.what();
        result = CheckFailed;
    }
    emit finished(result, description, link, required);
}
