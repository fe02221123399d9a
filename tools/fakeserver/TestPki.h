#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

namespace fakeserver {

// A certificate authority and a server certificate for 127.0.0.1 and localhost signed by
// it, made on the spot with the openssl command line.
struct TestPki {
    QString caCertificateFile; // empty for a self-signed set
    QString caKeyFile;
    QString serverCertificateFile;
    QString serverKeyFile;
    QSslCertificate caCertificate;
    QSslCertificate serverCertificate;
    QSslKey serverKey;
};

// Writes the keys and certificates under dir (created when missing). Returns an empty text
// on success, else what went wrong.
QString makeTestPki(const QString& dir, TestPki& pki);

// A lone self-signed server certificate for the same names, which nobody trusts.
QString makeSelfSignedPki(const QString& dir, TestPki& pki);

// Makes, under dir (created when missing), a server certificate signed by the authority of ca
// for one DNS name (also its common name, and no address) and puts it with its key into
// `into`, whose CA fields become those of ca; expired: one whose validity has ended. Returns an
// empty text on success, else what went wrong.
QString issueServerCertificate(
    const TestPki& ca, const QString& dir, const QString& dnsName, TestPki& into, bool expired = false);

}
