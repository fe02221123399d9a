#pragma once

#include "app/FileLoader.h"
#include "app/SystemInfo.h"

#include <QByteArray>
#include <QDebug>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUrl>

#include <compare>
#include <map>
#include <optional>
#include <stdexcept>

enum VersionCheckerResult { CheckFailed = 0, NoNewVersion = 1, NewVersionAvailable = 2 };
Q_DECLARE_METATYPE(VersionCheckerResult)

QDebug operator<<(QDebug debug, VersionCheckerResult result);

// A client version: three unsigned 16-bit numbers.
struct client_version_t {
    quint16 major = 0;
    quint16 minor = 0;
    quint16 patch = 0;

    auto operator<=>(const client_version_t&) const = default;
};

QDebug operator<<(QDebug debug, const client_version_t& version);

// "1.17.1"; nothing for a text that is not three decimal numbers of at most 65535.
std::optional<client_version_t> parseClientVersion(const QString& text);

// The running client's own version.
client_version_t runningClientVersion();

struct client_entry_t {
    client_version_t version;
    QString url;
    QString description;
    bool required = false;
};

struct os_entry_t {
    QString name;
    QString version;
    QString clientid;
};

// The client-versions file as read for one evaluation.
struct client_versions_t {
    std::map<QString, client_entry_t> clients;
    // Keyed by platform name; entries under one name keep document order.
    std::multimap<QString, os_entry_t> platforms;
    std::map<QString, QString> descriptions;
};

// Raised with "parse error near line N : message".
class parse_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a client-versions file; throws parse_error.
client_versions_t parseClientVersions(const QByteArray& bytes);

// The first entry under the platform for this OS whose version is empty or equal; null when none.
const os_entry_t* findOsEntry(
    const client_versions_t& versions, const QString& platform, const QString& os, const QString& osVersion);

// A download link: a url starting with "/" is a path on the versions file's scheme, host and
// port; anything else is a complete URL.
QUrl rebaseDownloadLink(const QUrl& versionsUrl, const QString& url);

// Asks the web host whether a newer client exists for this platform and OS.
class VersionChecker : public QObject {
    Q_OBJECT
public:
    explicit VersionChecker(QObject* parent = nullptr);

    QUrl url() const { return m_url; }
    system_info_t systemInfo() const { return m_systemInfo; }
    FileLoader& loader() { return m_loader; }

public slots:
    // Also the base of download links that are only a path.
    void setUrl(const QUrl& url, FileLoader::UrlSource source = FileLoader::UrlSource::Remote);
    void setSystemInfo(const system_info_t& s);
    // started(), then one finished(): at once for an unknown platform, else when the file came.
    void check();

signals:
    void started();
    void finished(VersionCheckerResult result, const QString& description = QString(), const QUrl& link = QUrl(),
        bool required = false);

private slots:
    void fileFailed();
    void fileSucceeded(const QByteArray& byteArray);

private:
    FileLoader m_loader { this };
    QUrl m_url;
    FileLoader::UrlSource m_source = FileLoader::UrlSource::Remote;
    system_info_t m_systemInfo;
};
