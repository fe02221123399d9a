#include "app/Identity.h"

#include "app/AppLog.h"
#include "app/ClientSettings.h"

#include "BuildConfig.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QStandardPaths>

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quillorna"));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(build::organisationDomain));
    QCoreApplication::setApplicationName(QStringLiteral("Quillorna-%1").arg(QLatin1String(build::sku)));
    QCoreApplication::setApplicationVersion(clientVersion());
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
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/') + lockName() + QStringLiteral(".lock");
}

bool SingleInstanceGuard::acquire()
{
    if (m_lock)
        return true;
    auto lock = std::make_unique<QLockFile>(lockFilePath());
    // A lock left by a crashed copy is taken over; a live holder is never waited for.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError)
        return false;
    qCWarning(lcApp) << "single-instance lock could not be created at" << lockFilePath();
    return true;
}

void SingleInstanceGuard::release()
{
    m_lock.reset();
}
