#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

namespace fakeserver {

// A certificate authority and a server certificate for 127.0.0.1 and localhost signed by
// it, made on the spot with the openssl command line.
struct TestPki {
    QString caCertificateFile;
    QSslCertificate caCertificate;
    QSslCertificate serverCertificate;
    QSslKey serverKey;
};

// Writes the keys and certificates under dir (which must exist). Returns an empty text on
// success, else what went wrong.
QString makeTestPki(const QString& dir, TestPki& pki);

}
