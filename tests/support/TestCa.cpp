/*
 * Makes the test CA trusted by the process's default TLS configuration, either by adding it
 * directly or through the same file lookup the client uses for its own CA certificates.
 */
#include "support/TestCa.h"

#include "net/Connection.h"

#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace mjtest {

void TestCa::trustInDefaultConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> authorities = configuration.caCertificates();
    // The check keeps repeated calls from listing the CA twice.
    if (!authorities.contains(caCertificate))
        authorities.append(caCertificate);
    configuration.setCaCertificates(authorities);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

QString TestCa::trustThroughResources(const QString& dir) const
{
    const QString file = QDir(dir).filePath(QStringLiteral("ca-certs/ca-networksolutions.crt"));
    if (!QDir(dir).mkpath(QStringLiteral("ca-certs")))
        return QStringLiteral("cannot make %1").arg(dir);
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(file);
    if (!QFile::copy(caCertificateFile, file))
        return QStringLiteral("cannot copy the CA to %1").arg(file);
    QDir::setSearchPaths(
        QStringLiteral("resources"), QStringList { dir } + QDir::searchPaths(QStringLiteral("resources")));
    // The first certificate the lookup finds must be this CA, so a test cannot pass on some other
    // certificate found earlier on the search path.
    const QList<QSslCertificate> found = loadCaCertificates();
    if (found.value(0) != caCertificate)
        return QStringLiteral("the CA is not the first certificate found through %1").arg(dir);
    addDefaultCaCertificates(found);
    return QString();
}

}
