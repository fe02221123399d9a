#include "web/WebProfile.h"

#include "web/EngineTrust.h"
#include "web/WebSchemes.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineProfile>

QWebEngineProfile* sharedWebProfile()
{
    static QPointer<QWebEngineProfile> profile;
    // Before the engine starts, and again for authorities added since.
    trustClientAuthoritiesInEngine();
    if (!profile) {
        // No storage name: nothing of the session is written to disk.
        profile = new QWebEngineProfile(QCoreApplication::instance());
        auto* handler = new LocalSchemeHandler(profile);
        for (const QString& scheme : localWebSchemes())
            profile->installUrlSchemeHandler(scheme.toLatin1(), handler);
    }
    return profile;
}
