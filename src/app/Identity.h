#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

// Organisation, domain, application name and version under which settings are stored.
void setApplicationIdentity();

// Settings go through QSettings, which reads and writes through a link to its target: a
// link in the settings file's place is refused (logged), and this session's settings are
// then kept in a private folder of their own. A settings file that cannot be read, or
// will not take changes, is logged, as is a failure to save them when the program ends.
void checkSettingsFile();

// The compiled-in bundles register themselves when the program starts; this checks that
// they are present and warns otherwise.
void registerResourceBundles();

// Fills the "resources", "translations", "avatars" and "sounds" search prefixes; the
// given directories come first in each.
void setupSearchPaths(const QStringList& directories);

// Keeps a second copy of the client from running. A lock file in the user's runtime
// directory stands in for a system-wide named mutex.
class SingleInstanceGuard {
public:
    static SingleInstanceGuard& instance();

    // False when another process holds the guard; true otherwise, also when the lock
    // could not be created for another reason.
    bool acquire();
    void release();
    bool isHeld() const { return m_lock != nullptr; }

    static QString lockName();
    static QString lockFilePath();

private:
    SingleInstanceGuard() = default;
    std::unique_ptr<QLockFile> m_lock;
};
