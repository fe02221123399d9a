#include "support/TestCa.h"

#include "net/Connection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

namespace mjtest {

namespace {

QString runOpenssl(const QString& dir, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForStarted(10000))
        return QStringLiteral("openssl could not be started: %1").arg(process.errorString());
    if (!process.waitForFinished(60000))
        return QStringLiteral("openssl did not finish");
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("openssl %1 failed: %2")
            .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll()));
    return {};
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

QString TestCa::issueServerCertificate(const QString& dir, const QString& dnsName, TestCa& into) const
{
    if (caKeyFile.isEmpty())
        return QStringLiteral("no CA to sign with");
    if (!QDir().mkpath(dir))
        return QStringLiteral("cannot create %1").arg(dir);
    const QDir d(dir);
    QFile extensions(d.filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1").arg(extensions.fileName());
    extensions.write("basicConstraints=CA:FALSE\n"
                     "keyUsage=critical,digitalSignature,keyEncipherment\n"
                     "extendedKeyUsage=serverAuth\n"
                     "subjectAltName=DNS:"
        + dnsName.toUtf8() + "\n");
    extensions.close();
    // A serial of its own, so nothing is written beside the CA that other tests share.
    const QString serial = QString::number(QRandomGenerator::global()->bounded(1, 0x7fffffff));
    const QList<QStringList> commands {
        { QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
            QStringLiteral("server.key"), QStringLiteral("-out"), QStringLiteral("server.csr"), QStringLiteral("-subj"),
            QStringLiteral("/CN=") + dnsName },
        { QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
            QStringLiteral("-CA"), caCertificateFile, QStringLiteral("-CAkey"), caKeyFile,
            QStringLiteral("-set_serial"), serial, QStringLiteral("-out"), QStringLiteral("server.crt"),
            QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext") },
    };
    for (const QStringList& command : commands) {
        if (QString problem = runOpenssl(dir, command); !problem.isEmpty())
            return problem;
    }
    const auto certificates = QSslCertificate::fromData(readAll(d.filePath(QStringLiteral("server.crt"))), QSsl::Pem);
    const QSslKey key(readAll(d.filePath(QStringLiteral("server.key"))), QSsl::Ec, QSsl::Pem);
    if (certificates.isEmpty() || key.isNull())
        return QStringLiteral("the certificate or key could not be read back from %1").arg(dir);
    into = *this;
    into.serverCertificateFile = d.filePath(QStringLiteral("server.crt"));
    into.serverKeyFile = d.filePath(QStringLiteral("server.key"));
    into.serverCertificate = certificates.first();
    into.serverKey = key;
    return {};
}

void TestCa::trustInDefaultConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> authorities = configuration.caCertificates();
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
    QFile::remove(file);
    if (!QFile::copy(caCertificateFile, file))
        return QStringLiteral("cannot copy the CA to %1").arg(file);
    QDir::setSearchPaths(
        QStringLiteral("resources"), QStringList { dir } + QDir::searchPaths(QStringLiteral("resources")));
    const QList<QSslCertificate> found = loadCaCertificates();
    if (found.value(0) != caCertificate)
        return QStringLiteral("the CA is not the first certificate found through %1").arg(dir);
    addDefaultCaCertificates(found);
    return QString();
}

}
