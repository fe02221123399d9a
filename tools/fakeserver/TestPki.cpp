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

QString makeTestPki(const QString& dir, TestPki& pki)
{
    const QDir d(dir);
    QFile extensions(d.filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1").arg(extensions.fileName());
    extensions.write("basicConstraints=CA:FALSE\n"
                     "keyUsage=critical,digitalSignature,keyEncipherment\n"
                     "extendedKeyUsage=serverAuth\n"
                     "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    extensions.close();

    const QStringList ecKey { QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes") };
    const QList<QStringList> commands {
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
    };
    for (const QStringList& command : commands) {
        const QString problem = runOpenssl(dir, command);
        if (!problem.isEmpty())
            return problem;
    }

    pki.caCertificateFile = d.filePath(QStringLiteral("ca.crt"));
    const auto ca = QSslCertificate::fromData(readAll(pki.caCertificateFile), QSsl::Pem);
    const auto server = QSslCertificate::fromData(readAll(d.filePath(QStringLiteral("server.crt"))), QSsl::Pem);
    const QSslKey key(readAll(d.filePath(QStringLiteral("server.key"))), QSsl::Ec, QSsl::Pem);
    if (ca.isEmpty() || server.isEmpty() || key.isNull())
        return QStringLiteral("the made certificates could not be read back");
    pki.caCertificate = ca.first();
    pki.serverCertificate = server.first();
    pki.serverKey = key;
    return {};
}

}
