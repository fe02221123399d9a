/*
 * Writes generated art below a root directory at <root>/<bundle>/<relativePath>. save() encodes a
 * QImage and saveFile() stores raw bytes, each after creating the parent directories. Every
 * failure increments the failure count and prints one line to stderr, and every success appends
 * the bundle-relative name to the written list.
 */
#include "ArtOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <cstdio>

namespace artgen {

ArtOutput::ArtOutput(const QString& root)
    : m_root(root)
{
}

bool ArtOutput::save(const QString& bundle, const QString& relativePath, const QImage& image, int quality)
{
    // The parts are joined with '/' as given. relativePath may contain subdirectories, and mkpath
    // below creates them.
    const QString path = m_root + QLatin1Char('/') + bundle + QLatin1Char('/') + relativePath;
    const QString dir = QFileInfo(path).absolutePath();
    QString error;
    if (image.isNull()) {
        error = QStringLiteral("empty image");
    } else if (!QDir().mkpath(dir)) {
        error = QStringLiteral("cannot create %1").arg(dir);
    } else {
        QImageWriter writer(path);
        // The default of -1 keeps the writer's own default quality.
        writer.setQuality(quality);
        if (!writer.write(image))
            error = writer.errorString();
    }
    if (!error.isEmpty()) {
        ++m_failures;
        std::fprintf(stderr, "mj_artgen: cannot write %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    m_written.append(bundle + QLatin1Char('/') + relativePath);
    return true;
}

bool ArtOutput::saveFile(const QString& bundle, const QString& relativePath, const QByteArray& contents)
{
    const QString path = m_root + QLatin1Char('/') + bundle + QLatin1Char('/') + relativePath;
    QString error;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = QStringLiteral("cannot create the directory");
    } else {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // or short write leaves any earlier file in place.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
            error = file.errorString();
    }
    if (!error.isEmpty()) {
        ++m_failures;
        std::fprintf(stderr, "mj_artgen: cannot write %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    m_written.append(bundle + QLatin1Char('/') + relativePath);
    return true;
}

}
