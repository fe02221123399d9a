#pragma once

#include "fakeserver/TestPki.h"

namespace mjtest {

// Keys and certificates made at test time with the openssl command line: a certificate
// authority and a server certificate for 127.0.0.1 and localhost signed by it, or a lone
// self-signed server certificate that no test trusts.
struct TestCa : fakeserver::TestPki {
    // Writes the CA and the server certificate under dir (created when missing). Returns an
    // empty text on success, else what went wrong.
    QString create(const QString& dir) { return fakeserver::makeTestPki(dir, *this); }

    // Writes a self-signed server certificate for the same names under dir.
    QString createSelfSigned(const QString& dir) { return fakeserver::makeSelfSignedPki(dir, *this); }

    // Makes, under dir, a server certificate signed by this CA for one DNS name (also its
    // common name, and no address) and puts it with its key into `into`, whose CA fields
    // become this CA's; expired: one whose validity has ended. Returns an empty text on
    // success, else what went wrong.
    QString issueServerCertificate(const QString& dir, const QString& dnsName, TestCa& into, bool expired = false) const
    {
        return fakeserver::issueServerCertificate(*this, dir, dnsName, into, expired);
    }

    // Adds the CA to the default TLS configuration's CA list, as the client does with the
    // certificates it ships.
    void trustInDefaultConfiguration() const;

    // Trusts the CA the way the client comes to trust its own: the CA file goes where the
    // client looks for its first CA certificate, under dir, and dir goes in front of the
    // "resources" search path (as the client's search-path option does); what is found
    // there joins the default TLS configuration. Returns an empty text, else what went wrong.
    QString trustThroughResources(const QString& dir) const;
};

}
