#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace artgen {

// Writes generated files below a root directory, one subdirectory per bundle, and keeps
// count of failures so the build step fails instead of shipping half the art.
class ArtOutput {
public:
    explicit ArtOutput(const QString& root);

    // Saves image as <root>/<bundle>/<relativePath>; the format follows the file suffix.
    bool save(const QString& bundle, const QString& relativePath, const QImage& image, int quality = -1);
    // Saves bytes as they are (SVG documents), in the same place and with the same bookkeeping.
    bool saveFile(const QString& bundle, const QString& relativePath, const QByteArray& contents);

    int failures() const { return m_failures; }
    // Bundle-relative names of everything written, in the order written.
    const QStringList& written() const { return m_written; }

private:
    QString m_root;
    int m_failures = 0;
    QStringList m_written;
};

}
