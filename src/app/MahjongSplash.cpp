#include "app/MahjongSplash.h"

#include "app/AppLog.h"
#include "app/FontWarmUp.h"
#include "ui/RawImage.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QResource>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace {

// The folder the splash picture is found in, as the "resources:" prefix finds it.
QString splashFolder()
{
    for (const QString& folder : QDir::searchPaths(QStringLiteral("resources"))) {
        if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("splash.png"))))
            return folder;
    }
    return {};
}

// The bytes of the pixels file; null when there is none. Stored unpacked in the program, they are
// read where they lie (the image made from them copies them once, into the pixmap).
QByteArray readPixels(const QString& path)
{
    // Only a resource path: QResource would also take a folder on disk for the resource of
    // the same name.
    if (path.startsWith(QLatin1Char(':'))) {
        const QResource stored(path);
        if (stored.isValid() && stored.compressionAlgorithm() == QResource::NoCompression && stored.data())
            return QByteArray::fromRawData(reinterpret_cast<const char*>(stored.data()), stored.size());
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // An empty file is there and unreadable, not missing.
    return bytes.isNull() ? QByteArray("") : bytes;
}

QImage splashImage()
{
    const QString found = splashFolder();
    if (found.isEmpty())
        return {};
    const QDir folder(found);
    // The pixels made beside the picture at build time need no decoding; a folder with a
    // picture of its own and no pixels beside it shows its picture.
    const QString pixelsPath = folder.filePath(QStringLiteral("splash.px"));
    const QByteArray pixels = readPixels(pixelsPath);
    if (!pixels.isNull()) {
        QImage image = mj::decodeRawImage(pixels);
        if (!image.isNull())
            return image;
        qCWarning(lcApp, "splash pixels %s unreadable: the picture is decoded", qPrintable(pixelsPath));
    }
    // Read as what it is, so no image format plugin is loaded to guess.
    QImageReader reader(folder.filePath(QStringLiteral("splash.png")), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap splashPixmap()
{
    // Handed over whole: the pixmap converts the image where it lies instead of copying it.
    // Both show in the time before the splash appears.
    QPixmap pixmap = QPixmap::fromImage(splashImage());
    if (pixmap.isNull()) {
        // Without its image the splash would have no size and its status line would not show.
        qCWarning(lcApp, "splash image resources:/splash.png not found");
        pixmap = QPixmap(480, 300);
        pixmap.fill(QColor(40, 28, 20));
    }
    return pixmap;
}

}

MahjongSplash::MahjongSplash()
    : QSplashScreen(splashPixmap())
{
}

void MahjongSplash::setMessage(const QString& msg)
{
    m_message = msg;
    emit messageChanged(msg);
    QWidget::repaint();
}

void MahjongSplash::drawContents(QPainter* painter)
{
    // The line would wait for the fonts being read and hold the picture back with it: the
    // picture shows now, the line once they are read.
    if (FontWarmUp* warmUp = FontWarmUp::running()) {
        if (!std::exchange(m_waitingForFonts, true)) {
            connect(warmUp, &FontWarmUp::done, this, [this] {
                m_waitingForFonts = false;
                QWidget::repaint();
            });
        }
        return;
    }
    const QFont font(QStringLiteral("Verdana"), 10);
    QTextDocument document;
    document.setDefaultFont(font);
    document.setTextWidth(width() - 10);
    QTextCursor cursor(&document);
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(block);
    QTextCharFormat chars;
    chars.setFont(font);
    chars.setForeground(QBrush(QColor(255, 244, 189)));
    cursor.insertText(m_message, chars);

    painter->save();
    painter->translate(5, height() - 48);
    document.drawContents(painter);
    painter->restore();
}
