#include "fakeserver/TestPki.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace fakeserver {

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

namespace {

QString runAll(const QString& dir, const QList<QStringList>& commands)
{
    for (const QStringList& command : commands) {
        const QString problem = runOpenssl(dir, command);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

const QStringList ecKey { QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
    QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes") };

QString readServerFiles(const QDir& d, TestPki& pki)
{
    pki.serverCertificateFile = d.filePath(QStringLiteral("server.crt"));
    pki.serverKeyFile = d.filePath(QStringLiteral("server.key"));
    const auto server = QSslCertificate::fromData(readAll(pki.serverCertificateFile), QSsl::Pem);
    const QSslKey key(readAll(pki.serverKeyFile), QSsl::Ec, QSsl::Pem);
    if (server.isEmpty() || key.isNull())
        return QStringLiteral("the server certificate or key could not be read back from %1").arg(d.path());
    pki.serverCertificate = server.first();
    pki.serverKey = key;
    return {};
}

}

QString makeTestPki(const QString& dir, TestPki& pki)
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
                    QStringLiteral("/CN=Fake Server Test CA"), QStringLiteral("-addext"),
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

    pki.caCertificateFile = d.filePath(QStringLiteral("ca.crt"));
    pki.caKeyFile = d.filePath(QStringLiteral("ca.key"));
    const auto ca = QSslCertificate::fromData(readAll(pki.caCertificateFile), QSsl::Pem);
    if (ca.isEmpty())
        return QStringLiteral("the CA certificate could not be read back");
    pki.caCertificate = ca.first();
    return readServerFiles(d, pki);
}

QString makeSelfSignedPki(const QString& dir, TestPki& pki)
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
    pki.caCertificateFile.clear();
    pki.caKeyFile.clear();
    pki.caCertificate = QSslCertificate();
    return readServerFiles(QDir(dir), pki);
}

}
