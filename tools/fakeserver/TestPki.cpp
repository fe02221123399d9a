/*
 * Builds throwaway TLS material by running the openssl command line in a directory and reading the
 * PEM files it writes back into a TestPki. Every step returns an empty string on success or a
 * message, and a chain of commands stops at its first failure. makeTestPki creates an authority
 * and a localhost server certificate signed by it. issueServerCertificate signs further server
 * certificates with an authority made earlier. makeSelfSignedPki makes a lone certificate and
 * leaves the CA fields empty. File names are fixed within the target directory, so a later call on
 * the same directory overwrites the files of an earlier one.
 */
#include "fakeserver/TestPki.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

namespace fakeserver {

namespace {

// Runs one openssl command with dir as its working directory. Standard output and error are
// merged, so the failure message carries openssl's own text. The calling thread blocks for up to
// 10 s while the process starts and up to 60 s while it runs.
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
    // A crash and a nonzero exit code both count as failure. The joined argument list goes into
    // the message so the failing step can be identified.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("openssl %1 failed: %2")
            .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll()));
    return {};
}

// Yields an empty array when the file cannot be opened. The PEM parsers then reject that array, so
// a missing file shows up as a read-back error.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

namespace {

// Runs the commands in order and returns the first failure's message. Files written by earlier
// commands stay in dir.
QString runAll(const QString& dir, const QList<QStringList>& commands)
{
    for (const QStringList& command : commands) {
        const QString problem = runOpenssl(dir, command);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

// The openssl req options every key uses: a new P-256 EC key written without a passphrase, so it
// loads with no password.
const QStringList ecKey { QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
    QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes") };

// The server file paths are set in pki before anything is parsed, so on failure pki already names
// files that could not be read. The key is parsed as EC, which matches the ecKey options.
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

// A fresh key and a server certificate for it, signed by the authority of ca, as server.key and
// server.crt in d. A serial of its own, so nothing is written beside a CA that others share.
// An expired one ends a day before it begins, so it is past its end from the start.
QString signServerCertificate(
    const QDir& d, const TestPki& ca, const QString& commonName, const QString& altNames, bool expired = false)
{
    // The extension file makes the signed certificate a non-CA certificate for server
    // authentication, with the given subjectAltName. It is rewritten on every call.
    QFile extensions(d.filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1").arg(extensions.fileName());
    extensions.write("basicConstraints=CA:FALSE\n"
                     "keyUsage=critical,digitalSignature,keyEncipherment\n"
                     "extendedKeyUsage=serverAuth\n"
                     "subjectAltName="
        + altNames.toUtf8() + "\n");
    extensions.close();
    // bounded(1, 0x7fffffff) excludes the upper bound, so the serial is always positive and at
    // most 0x7ffffffe.
    const QString serial = QString::number(QRandomGenerator::global()->bounded(1, 0x7fffffff));
    // The first command writes the new key and a signing request; the second signs that request
    // with the CA's files. The CA paths are used as given, and relative ones resolve against d.
    return runAll(d.path(),
        {
            QStringList { QStringLiteral("req") } + ecKey
                + QStringList { QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                    QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=") + commonName },
            QStringList { QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                QStringLiteral("server.csr"), QStringLiteral("-CA"), ca.caCertificateFile, QStringLiteral("-CAkey"),
                ca.caKeyFile, QStringLiteral("-set_serial"), serial, QStringLiteral("-out"),
                QStringLiteral("server.crt"), QStringLiteral("-days"),
                expired ? QStringLiteral("-1") : QStringLiteral("2"), QStringLiteral("-extfile"),
                QStringLiteral("server.ext") },
        });
}

}

QString makeTestPki(const QString& dir, TestPki& pki)
{
    // mkpath also succeeds for a directory that already exists, so files left there from an
    // earlier run get overwritten.
    if (!QDir().mkpath(dir))
        return QStringLiteral("cannot create %1").arg(dir);
    const QDir d(dir);
    // A self-signed authority valid for two days. It is marked CA, with certificate-signing and
    // CRL-signing usage, so that it can act as an issuer.
    const QString problem = runAll(dir,
        {
            QStringList { QStringLiteral("req"), QStringLiteral("-x509") } + ecKey
                + QStringList { QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                    QStringLiteral("ca.crt"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=Fake Server Test CA"), QStringLiteral("-addext"),
                    QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                    QStringLiteral("keyUsage=critical,keyCertSign,cRLSign") },
        });
    if (!problem.isEmpty())
        return problem;

    pki.caCertificateFile = d.filePath(QStringLiteral("ca.crt"));
    pki.caKeyFile = d.filePath(QStringLiteral("ca.key"));
    // Reading the file back confirms it holds valid PEM. Only the first certificate in the file is
    // kept.
    const auto ca = QSslCertificate::fromData(readAll(pki.caCertificateFile), QSsl::Pem);
    if (ca.isEmpty())
        return QStringLiteral("the CA certificate could not be read back");
    pki.caCertificate = ca.first();
    const QString signing
        = signServerCertificate(d, pki, QStringLiteral("localhost"), QStringLiteral("IP:127.0.0.1,DNS:localhost"));
    // When signing succeeds, the server files are loaded into pki. Otherwise the signing message
    // is returned and pki's server fields are left unchanged.
    return signing.isEmpty() ? readServerFiles(d, pki) : signing;
}

QString issueServerCertificate(
    const TestPki& ca, const QString& dir, const QString& dnsName, TestPki& into, bool expired)
{
    // An empty CA key path, as makeSelfSignedPki leaves it, means the set cannot sign.
    if (ca.caKeyFile.isEmpty())
        return QStringLiteral("no CA to sign with");
    if (!QDir().mkpath(dir))
        return QStringLiteral("cannot create %1").arg(dir);
    const QDir d(dir);
    if (QString problem = signServerCertificate(d, ca, dnsName, QStringLiteral("DNS:") + dnsName, expired);
        !problem.isEmpty())
        return problem;
    // Filling a copy leaves `into` untouched if the read-back fails. The copy starts from ca, so
    // its CA fields carry over.
    TestPki issued = ca;
    if (QString problem = readServerFiles(d, issued); !problem.isEmpty())
        return problem;
    into = issued;
    return {};
}

QString makeSelfSignedPki(const QString& dir, TestPki& pki)
{
    if (!QDir().mkpath(dir))
        return QStringLiteral("cannot create %1").arg(dir);
    // A single req -x509 command makes the server certificate sign itself, with no authority
    // behind it.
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
    // Clearing the CA fields stops a reused pki from keeping an earlier authority. It also makes
    // issueServerCertificate refuse this set as a signer.
    pki.caCertificateFile.clear();
    pki.caKeyFile.clear();
    pki.caCertificate = QSslCertificate();
    return readServerFiles(QDir(dir), pki);
}

}
