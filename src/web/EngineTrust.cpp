#include "web/EngineTrust.h"

#include "web/WebLog.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <cert.h>
#include <certdb.h>
#include <nss.h>

#include <vector>

namespace {

// As the engine opens it: the user's database, else none. Opened here first, the engine's own
// opening finds it open; the engine then adds its built-in roots, whose trust comes before the
// trust given here to any of the system's authorities added meanwhile.
bool openStore()
{
    if (NSS_IsInitialized())
        return true;
    const QString dir = QDir::home().filePath(QStringLiteral(".pki/nssdb"));
    const QByteArray database = "sql:" + QFile::encodeName(dir);
    if (!QDir().mkpath(dir) || NSS_InitReadWrite(database.constData()) != SECSuccess) {
        if (NSS_NoDB_Init(nullptr) != SECSuccess) {
            qCWarning(lcWeb) << "the web engine's certificate store could not be opened";
            return false;
        }
    }
    return true;
}

}

void trustClientAuthoritiesInEngine()
{
    // Every authority looked at once, and the store's temporary certificates held for the
    // process: the store forgets one as soon as nobody holds it.
    static QSet<QSslCertificate> seen;
    static std::vector<CERTCertificate*> held;
    static const bool open = openStore();
    if (!open)
        return;
    CERTCertDBHandle* store = CERT_GetDefaultCertDB();
    for (const QSslCertificate& authority : QSslConfiguration::defaultConfiguration().caCertificates()) {
        if (seen.contains(authority))
            continue;
        seen.insert(authority);
        QByteArray der = authority.toDer();
        SECItem item { siBuffer, reinterpret_cast<unsigned char*>(der.data()), static_cast<unsigned>(der.size()) };
        if (CERTCertificate* known = CERT_FindCertByDERCert(store, &item)) {
            CERT_DestroyCertificate(known);
            continue;
        }
        CERTCertificate* certificate = CERT_NewTempCertificate(store, &item, nullptr, PR_FALSE, PR_TRUE);
        CERTCertTrust trust {};
        char asAuthority[] = "C,,";
        if (!certificate || CERT_DecodeTrustString(&trust, asAuthority) != SECSuccess
            || CERT_ChangeCertTrust(store, certificate, &trust) != SECSuccess) {
            qCWarning(lcWeb).noquote() << "the web engine does not trust" << authority.subjectDisplayName();
            if (certificate)
                CERT_DestroyCertificate(certificate);
            continue;
        }
        held.push_back(certificate);
    }
}
