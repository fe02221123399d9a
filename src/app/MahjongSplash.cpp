#include "app/MahjongSplash.h"

#include "app/AppLog.h"
#include "app/FontWarmUp.h"

#include <QDebug>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace {

QPixmap splashPixmap()
{
    // Read as what it is, so no image format plugin is loaded to guess, and handed over whole:
    // the pixmap converts the image where it lies instead of copying it. Both show in the time
    // before the splash appears.
    QImageReader reader(QStringLiteral("resources:/splash.png"), "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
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
