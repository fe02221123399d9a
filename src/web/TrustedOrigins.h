#pragma once

#include <QDebug>
#include <QString>
#include <QStringList>

class QUrl;

// The documents that may use the script object "client": the client's own local pages and
// the service's pages over https. Advertisements and pages reached by following links
// elsewhere are strangers and get nothing.
struct TrustedOrigins {
    // Lower case, without the colon.
    QStringList schemes;
    // Host names or addresses trusted exactly, lower case.
    QStringList hosts;
    // A host equal to one of these or ending in "." and one of these is trusted.
    QStringList domains;

    // The local schemes, each host itself and, for a host name, the domain it belongs to.
    // Entries may carry a scheme and a port ("https://www.example.com:8443"); both are
    // ignored.
    static TrustedOrigins forHosts(const QStringList& hostEntries);

    // https on a trusted host, or a local scheme. Never plain http: anyone on the network
    // path could put calls into such a page.
    bool isTrusted(const QUrl& url) const;

    // A script function of one argument (a Location) that answers the same as isTrusted,
    // with the lists written into it.
    QString scriptFunction() const;

    bool operator==(const TrustedOrigins&) const = default;
};

QDebug operator<<(QDebug debug, const TrustedOrigins& origins);

// The process-wide policy; until set, the build's web host and game host.
TrustedOrigins trustedOrigins();
// Takes effect for documents of pages made afterwards and for every later script call.
void setTrustedOrigins(const TrustedOrigins& origins);
