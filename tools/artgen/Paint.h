#pragma once

#include <QColor>
#include <QImage>

class QPainter;
class QRect;

namespace artgen {

// A transparent ARGB canvas of the given size.
QImage transparentCanvas(int width, int height);

// Linear blend of two colours (t = 0 gives a, t = 1 gives b), alpha included.
QColor mix(const QColor& a, const QColor& b, double t);

// Mirrors an image across its main diagonal: column x becomes row x. Turns vertical
// scroll-bar art into horizontal art with the light still falling from the same corner.
QImage transposed(const QImage& image);

// Fills rect with a grey checkerboard, so that transparent parts of art laid over it show.
void checkerboard(QPainter& p, const QRect& rect);

}
