/*
 * Sets up the process identity and environment: application names, a check of the settings file
 * with fallbacks and logging, resource bundle checks, and file search prefixes. It also provides a
 * single-instance guard built on a QLockFile. acquire() takes the lock at once, or judges whether
 * the holder is gone: either its process no longer exists on this machine, or the file has stayed
 * unreadable past a grace period. Copies then take over an abandoned lock one at a time through a
 * second lock file.
 */
#include "app/Identity.h"

#include "app/AppLog.h"
#include "app/ClientSettings.h"

#include "BuildConfig.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quillorna"));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(build::organisationDomain));
    // The build's sku is appended to the application name, so each build variant keeps its own
    // settings.
    QCoreApplication::setApplicationName(QStringLiteral("Quillorna-%1").arg(QLatin1String(build::sku)));
    QCoreApplication::setApplicationVersion(clientVersion());
}

void checkSettingsFile()
{
    // Its status is its own: a second object would share the file already read.
    const QSettings settings;
    const QString path = settings.fileName();
    if (QFileInfo(path).isSymLink()) {
        // The folder is static, so it lives until the process ends. Both native and INI settings
        // are redirected into it, so the link is never followed.
        static QTemporaryDir session;
        qCWarning(lcApp) << "the settings file" << path
                         << "is a link: neither read nor written; settings last for this session only";
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, session.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, session.path());
        return;
    }
    if (settings.status() != QSettings::NoError)
        qCWarning(lcApp) << "the settings file" << path << "cannot be read:" << settings.status();
    else if (QFileInfo(path).isFile() && QFileInfo(path).size() == 0)
        qCWarning(lcApp) << "the settings file" << path << "is empty: earlier settings are lost";
    if (!settings.isWritable())
        qCWarning(lcApp) << "the settings file" << path << "cannot be written: settings last for this session only";
    if (QCoreApplication::instance()) {
        // Syncing once more at quit is what reveals a save failure, which would otherwise pass
        // silently.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
            QSettings last;
            last.sync();
            if (last.status() != QSettings::NoError)
                qCWarning(lcApp) << "the settings could not be saved to" << last.fileName() << ":" << last.status();
        });
    }
}

void registerResourceBundles()
{
    const QString partner = QStringLiteral(":/%1").arg(QLatin1String(build::sku));
    for (const QString& bundle : { QStringLiteral(":/default"), partner }) {
        if (!QDir(bundle).exists())
            qCWarning(lcApp) << "resource bundle missing:" << bundle;
    }
}

void setupSearchPaths(const QStringList& directories)
{
    const QString partner = QStringLiteral(":/%1/").arg(QLatin1String(build::sku));
    // Given directories come first, then the build's own bundle, then the default one, so a file
    // in the build's bundle replaces the default one of the same name.
    QDir::setSearchPaths(
        QStringLiteral("resources"), directories + QStringList { partner, QStringLiteral(":/default/") });
    QDir::setSearchPaths(
        QStringLiteral("translations"), directories + QStringList { QStringLiteral("resources:/translations") });
    QDir::setSearchPaths(QStringLiteral("avatars"), directories + QStringList { QStringLiteral("resources:avatars") });
    QDir::setSearchPaths(QStringLiteral("sounds"),
        directories
            + QStringList { QStringLiteral("sounds"), QStringLiteral("resources/external/sounds/wav"),
                QStringLiteral("resources/external/sounds/wma") });
}

namespace {

// An unreadable lock this young may be another copy that has created it and not yet
// written its name into it.
constexpr qint64 unreadableLockGraceMs = 5000;

bool processLives(qint64 pid)
{
#ifdef Q_OS_UNIX
    // kill with signal 0 only probes. EPERM means the process exists but belongs to someone else.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#else
    // Without a probe the owner is assumed alive, so a readable lock is never judged abandoned
    // here.
    Q_UNUSED(pid);
    return true;
#endif
}

// Nobody holds a lock whose owner on this machine is gone, nor one that cannot be read at
// all: an empty file is what a crash or a full disk leaves.
bool isAbandoned(const QLockFile& lock, const QString& path)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock.getLockInfo(&pid, &host, &application))
        return (host.isEmpty() || host == QSysInfo::machineHostName()) && !processLives(pid);
    const QFileInfo file(path);
    // qAbs means a modification time in the future also counts as old once it is more than 5 s
    // away.
    return file.exists() && qAbs(file.lastModified().msecsTo(QDateTime::currentDateTime())) > unreadableLockGraceMs;
}

}

SingleInstanceGuard& SingleInstanceGuard::instance()
{
    static SingleInstanceGuard guard;
    return guard;
}

QString SingleInstanceGuard::lockName()
{
    return QStringLiteral("QUILLORNA-6F3A2C81-94D7-4B5E-A0C3-1D8E27F4B9A6");
}

QString SingleInstanceGuard::lockFilePath()
{
    // When the platform reports no runtime directory, the temporary directory is used instead.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/') + lockName() + QStringLiteral(".lock");
}

bool SingleInstanceGuard::acquire()
{
    if (m_lock)
        return true;
    const QString path = lockFilePath();
    auto lock = std::make_unique<QLockFile>(path);
    // A live holder is never waited for, however old its lock.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError) {
        if (!isAbandoned(*lock, path))
            return false;
        // One copy at a time takes an abandoned lock over, and looks again once it may:
        // the one before it may have just done so.
        QLockFile takeover(path + QStringLiteral(".takeover"));
        // The second isAbandoned check runs while holding the takeover lock. A copy that took the
        // lock over just before would make the lock live again.
        if (!takeover.tryLock(0) || !isAbandoned(*lock, path))
            return false;
        qCWarning(lcApp) << "taking over the abandoned single-instance lock at" << path;
        if (!lock->removeStaleLockFile()) {
            qCWarning(lcApp) << "the abandoned single-instance lock could not be removed";
            return true;
        }
        // Another copy may have created the lock between its removal and this attempt.
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            return true;
        }
        if (lock->error() == QLockFile::LockFailedError)
            return false;
    }
    qCWarning(lcApp) << "single-instance lock could not be created at" << path;
    // Any other failure leaves the start unblocked, without holding the guard.
    return true;
}

void SingleInstanceGuard::release()
{
    // Destroying the QLockFile unlocks it and removes its file.
    m_lock.reset();
}
