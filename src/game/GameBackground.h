#pragma once

#include "base/Installed.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <Qt>

#include <memory>

class QPainter;
class QSvgRenderer;

// The picture behind every table: a plain colour, the background image fitted into the
// table's area, and a pattern tiled over both in multiply mode. It is rendered once per size,
// colour, scale, aspect mode and device pixel ratio; every table of that size and look gets a
// brush over the same stored image. GUI thread only.
//
// An SVG background image is drawn as vectors at the target's device pixels, so it stays sharp
// at any size and pixel ratio; a bitmap one is scaled smoothly. The pattern is tiled in device
// pixels from the top-left corner, one pattern pixel to one device pixel, so the multiply never
// resamples it.
//
// The program makes the client's one from the bundled art while the splash shows and installs
// it (GameBackground::instance(), nullptr when none is installed); the table windows share it.
class GameBackground : public mj::Installed<GameBackground> {
public:
    // The client's table background, from the bundled art; loads the two pictures.
    GameBackground();
    // A background from other pictures (tests and benchmarks). A picture that cannot be read
    // is left out of the rendering, with a warning.
    GameBackground(const QString& patternPath, const QString& backgroundImagePath);
    ~GameBackground();
    GameBackground(const GameBackground&) = delete;
    GameBackground& operator=(const GameBackground&) = delete;

    // The installed instance's brush for a table area of `size` (device-independent pixels):
    // update(), then a texture brush over the last rendering. A devicePixelRatio <= 0 means the
    // application's. With none installed, no brush (Qt::NoBrush).
    static QBrush brush(
        QSize size, const QColor& color, qreal scale, Qt::AspectRatioMode mode, qreal devicePixelRatio = 0);

    // Renders for these values unless the width or the height is not positive (nothing
    // changes) or they equal the last rendering's (the stored image is kept). `scale` applies to
    // the area before the background image is fitted into it with `mode`.
    void update(QSize size, const QColor& color, qreal scale, Qt::AspectRatioMode mode, qreal devicePixelRatio = 0);

    // A texture brush over the last rendering; over a null image before the first valid size.
    QBrush currentBrush() const { return QBrush(m_rendered); }
    // The last rendering, its device pixel ratio set; null before the first valid size.
    const QImage& rendered() const { return m_rendered; }
    // How many times this object has rendered: a call answered from the stored image leaves it.
    int renderCount() const { return m_renderCount; }

    QSize size() const { return QSize(m_width, m_height); }
    QColor color() const { return m_color; }
    qreal scale() const { return m_scale; }
    Qt::AspectRatioMode aspectMode() const { return m_aspectMode; }
    qreal devicePixelRatio() const { return m_devicePixelRatio; }

    // Whether the pictures were read.
    bool hasPattern() const { return !m_pattern.isNull(); }
    bool hasBackgroundImage() const;
    // The background image's own size (an SVG document's declared size); empty when unread.
    QSize backgroundImageSize() const;

    // Where the client's pictures are looked up.
    static QString defaultPatternPath();
    static QString defaultBackgroundImagePath();

    // The rectangle the background image is drawn into, in an area of `size`: the image's own
    // size fitted with `mode` to the area times `scale` (truncated), centred by integer halving.
    // It may reach past the area, which then crops it equally on both sides.
    static QRect fittedRect(QSize imageSize, QSize size, qreal scale, Qt::AspectRatioMode mode);

private:
    // False, leaving the last rendering, when no image of the size can be made.
    bool render();
    void drawBackgroundImage(QPainter& painter, const QRect& target);

    int m_width = 0;
    int m_height = 0;
    QColor m_color = Qt::white;
    qreal m_scale = 1.0;
    Qt::AspectRatioMode m_aspectMode = Qt::IgnoreAspectRatio;
    qreal m_devicePixelRatio = 1.0;
    QImage m_pattern;
    // Exactly one of the two holds the background image: an SVG stays a document.
    QImage m_backgroundImage;
    std::unique_ptr<QSvgRenderer> m_svg;
    QImage m_rendered;
    int m_renderCount = 0;
};
