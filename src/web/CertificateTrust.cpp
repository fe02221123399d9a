/*
 * Decides trust in a server chain in three steps. Configured authorities are stripped from the end
 * of the chain. The remaining top certificate must name a configured authority as its issuer. Qt
 * then verifies the chain and the host.
 */
#include "web/CertificateTrust.h"

#include <QSslConfiguration>

#include <algorithm>

namespace {

bool issuedBy(const QSslCertificate& certificate, const QSslCertificate& authority)
{
    const QList<QByteArray> attributes = certificate.issuerInfoAttributes();
    // Only names are compared: the same issuer attributes in the same order, with the same values.
    if (attributes.isEmpty() || attributes != authority.subjectInfoAttributes())
        return false;
    return std::all_of(attributes.begin(), attributes.end(), [&](const QByteArray& attribute) {
        return certificate.issuerInfo(attribute) == authority.subjectInfo(attribute);
    });
}

}

bool isChainTrustedByClient(const QList<QSslCertificate>& chain, const QString& host)
{
    if (host.isEmpty())
        return false;
    const QList<QSslCertificate> authorities = QSslConfiguration::defaultConfiguration().caCertificates();
    QList<QSslCertificate> path = chain;
    // A server may send its root along; the root is looked up, not taken from the server.
    while (!path.isEmpty() && authorities.contains(path.last()))
        path.removeLast();
    if (path.isEmpty() || path.first().isNull())
        return false;
    const QSslCertificate& top = path.last();
    const bool anchored = std::any_of(authorities.begin(), authorities.end(),
        [&](const QSslCertificate& authority) { return issuedBy(top, authority); });
    if (!anchored)
        return false;
    // An empty error list means the chain is valid for host.
    return QSslCertificate::verify(path, host).isEmpty();
}
