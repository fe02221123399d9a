/*
 * Small raster helpers for the art: blank premultiplied canvases, colour blending, diagonal
 * mirroring and a checkerboard backdrop.
 */
#include "Paint.h"

#include <QPainter>

#include <algorithm>

namespace artgen {

QImage transparentCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // Adding 0.5 before truncating rounds the non-negative result: mixing 0 and 255 at t = 0.5
    // gives 128.
    auto channel = [t](int from, int to) { return int(from + (to - from) * t + 0.5); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
        channel(a.alpha(), b.alpha()));
}

QImage transposed(const QImage& image)
{
    // Converting first makes every pixel one QRgb word, so raw scan lines can be copied; pixel (x,
    // y) lands at (y, x).
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage result(source.height(), source.width(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x)
            reinterpret_cast<QRgb*>(result.scanLine(x))[y] = line[x];
    }
    return result;
}

void checkerboard(QPainter& p, const QRect& rect)
{
    constexpr int cell = 8;
    // The clip keeps edge cells from spilling past rect, and save/restore keeps the clip from
    // leaking into the caller's painter.
    p.save();
    p.setClipRect(rect);
    for (int y = rect.top(); y < rect.bottom(); y += cell) {
        for (int x = rect.left(); x < rect.right(); x += cell) {
            // Parity is counted from rect's corner, so the first cell is always the dark one.
            const bool dark = ((x - rect.left()) / cell + (y - rect.top()) / cell) % 2 == 0;
            p.fillRect(QRect(x, y, cell, cell), dark ? QColor(0x58, 0x58, 0x5c) : QColor(0x70, 0x70, 0x74));
        }
    }
    p.restore();
}

}
