#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

// The web engine trusts only the system's authorities; the client also trusts the CA
// certificates it ships, which it adds to the default TLS configuration at start-up. True when
// the chain (server certificate first) leads to one of those configured authorities and is
// valid for host; a chain of authorities alone is never enough.
bool isChainTrustedByClient(const QList<QSslCertificate>& chain, const QString& host);
