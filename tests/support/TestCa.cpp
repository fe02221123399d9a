#include "support/TestCa.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>

namespace mjtest {

namespace {

const QStringList ecKey { QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
    QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes") };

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

QString runAll(const QString& dir, const QList<QStringList>& commands)
{
    for (const QStringList& command : commands) {
        const QString problem = runOpenssl(dir, command);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString readServerFiles(const QDir& d, TestCa& ca)
{
    ca.serverCertificateFile = d.filePath(QStringLiteral("server.crt"));
    ca.serverKeyFile = d.filePath(QStringLiteral("server.key"));
    const auto server = QSslCertificate::fromData(readAll(ca.serverCertificateFile), QSsl::Pem);
    const QSslKey key(readAll(ca.serverKeyFile), QSsl::Ec, QSsl::Pem);
    if (server.isEmpty() || key.isNull())
        return QStringLiteral("the server certificate or key could not be read back from %1").arg(d.path());
    ca.serverCertificate = server.first();
    ca.serverKey = key;
    return {};
}

}

QString TestCa::create(const QString& dir)
{
    if (!QDir().mkpath(dir))
        return QStringLiteral("cannot create %1").arg(dir);
    const QDir d(dir);
    QFile extensions(d.filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1").arg(extensions.fileName());
    extensions.write("basicConstraints=CA:FALSE\n"
                     "keyUsage=critical,digitalSignature,keyEncipherment\n"
                     "extendedKeyUsage=serverAuth\n"
                     "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    extensions.close();

    const QString problem = runAll(dir,
        {
            QStringList { QStringLiteral("req"), QStringLiteral("-x509") } + ecKey
                + QStringList { QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                    QStringLiteral("ca.crt"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=Mahjong Test CA"), QStringLiteral("-addext"),
                    QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                    QStringLiteral("keyUsage=critical,keyCertSign,cRLSign") },
            QStringList { QStringLiteral("req") } + ecKey
                + QStringList { QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                    QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost") },
            QStringList { QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.crt"), QStringLiteral("-CAkey"),
                QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                QStringLiteral("server.crt"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                QStringLiteral("server.ext") },
        });
    if (!problem.isEmpty())
        return problem;

    caCertificateFile = d.filePath(QStringLiteral("ca.crt"));
    caKeyFile = d.filePath(QStringLiteral("ca.key"));
    const auto authority = QSslCertificate::fromData(readAll(caCertificateFile), QSsl::Pem);
    if (authority.isEmpty())
        return QStringLiteral("the CA certificate could not be read back");
    caCertificate = authority.first();
    return readServerFiles(d, *this);
}

QString TestCa::createSelfSigned(const QString& dir)
{
    if (!QDir().mkpath(dir))
        return QStringLiteral("cannot create %1").arg(dir);
    const QString problem = runAll(dir,
        {
            QStringList { QStringLiteral("req"), QStringLiteral("-x509") } + ecKey
                + QStringList { QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                    QStringLiteral("server.crt"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                    QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost") },
        });
    if (!problem.isEmpty())
        return problem;
    caCertificateFile.clear();
    caKeyFile.clear();
    caCertificate = QSslCertificate();
    return readServerFiles(QDir(dir), *this);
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

}
