// Scroll-bar images: arrows are scaled whole into their 15 x 15 buttons; slider and groove are
// nine-patch images whose two ends keep 5 pixels and whose long sides keep 3. Everything
// between the ends must therefore look the same on every row (it gets stretched), so the
// slider and groove only shade across the bar, never along it.

#include "ArtOutput.h"
#include "Generators.h"
#include "Paint.h"
#include "Themes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>

namespace artgen {

namespace {

constexpr int barWidth = 15;
constexpr int arrowLength = 15;
constexpr int patchLength = 30;

enum class State { Normal, Hover, Pressed };
enum class Arrow { Up, Down };

const std::array<State, 3> allStates { State::Normal, State::Hover, State::Pressed };

QString stateName(State state)
{
    switch (state) {
    case State::Hover:
        return QStringLiteral("hover");
    case State::Pressed:
        return QStringLiteral("active");
    case State::Normal:
        break;
    }
    return QStringLiteral("normal");
}

QImage arrowImage(const Theme& theme, Arrow arrow, State state)
{
    QImage image = transparentCanvas(barWidth, arrowLength);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Wooden button: raised when idle, lit when hovered, sunk when pressed.
    const QRectF body(0.5, 0.5, barWidth - 1, arrowLength - 1);
    QLinearGradient face(0, 0, 0, arrowLength);
    switch (state) {
    case State::Normal:
        face.setColorAt(0, theme.woodLight);
        face.setColorAt(1, theme.woodDark);
        break;
    case State::Hover:
        face.setColorAt(0, theme.woodLight.lighter(135));
        face.setColorAt(1, theme.woodMid);
        break;
    case State::Pressed:
        face.setColorAt(0, theme.woodDark);
        face.setColorAt(1, theme.woodMid);
        break;
    }
    painter.setPen(QPen(theme.outline, 1));
    painter.setBrush(face);
    painter.drawRoundedRect(body, 3, 3);
    if (state != State::Pressed) {
        QColor sheen = theme.metalLight;
        sheen.setAlpha(state == State::Hover ? 110 : 60);
        painter.setPen(QPen(sheen, 1));
        painter.drawLine(QPointF(3.5, 1.5), QPointF(barWidth - 3.5, 1.5));
    }

    // Brass triangle; it moves down a pixel while pressed.
    const double shift = state == State::Pressed ? 1.0 : 0.0;
    QPolygonF triangle;
    if (arrow == Arrow::Up)
        triangle << QPointF(7.5, 4.0 + shift) << QPointF(11.5, 10.0 + shift) << QPointF(3.5, 10.0 + shift);
    else
        triangle << QPointF(3.5, 5.0 + shift) << QPointF(11.5, 5.0 + shift) << QPointF(7.5, 11.0 + shift);
    QLinearGradient metal(0, 4, 0, 11);
    switch (state) {
    case State::Normal:
        metal.setColorAt(0, theme.metalLight);
        metal.setColorAt(1, theme.metalBody);
        break;
    case State::Hover:
        metal.setColorAt(0, theme.metalLight.lighter(115));
        metal.setColorAt(1, theme.metalLight);
        break;
    case State::Pressed:
        metal.setColorAt(0, theme.metalGlow.lighter(120));
        metal.setColorAt(1, theme.metalGlow);
        break;
    }
    painter.setPen(QPen(theme.metalShadow, 0.8));
    painter.setBrush(metal);
    painter.drawPolygon(triangle);
    return image;
}

QImage sliderImage(const Theme& theme, State state)
{
    QImage image = transparentCanvas(barWidth, patchLength);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // A brass rod, shaded across its width only.
    QLinearGradient rod(1.5, 0, barWidth - 1.5, 0);
    switch (state) {
    case State::Normal:
        rod.setColorAt(0, theme.metalShadow);
        rod.setColorAt(0.3, theme.metalLight);
        rod.setColorAt(0.55, theme.metalBody);
        rod.setColorAt(1, theme.metalShadow);
        break;
    case State::Hover:
        rod.setColorAt(0, theme.metalBody);
        rod.setColorAt(0.3, theme.metalLight.lighter(112));
        rod.setColorAt(0.55, theme.metalLight);
        rod.setColorAt(1, theme.metalBody.darker(115));
        break;
    case State::Pressed:
        // Light from the other side reads as the rod being gripped.
        rod.setColorAt(0, theme.metalShadow.darker(120));
        rod.setColorAt(0.45, theme.metalBody);
        rod.setColorAt(0.75, theme.metalGlow);
        rod.setColorAt(1, theme.metalShadow);
        break;
    }
    painter.setPen(QPen(theme.outline, 1));
    painter.setBrush(rod);
    painter.drawRoundedRect(QRectF(1.5, 0.5, barWidth - 3, patchLength - 1), 3.5, 3.5);

    // Engraved rings on both end caps, inside the 5 pixels that are never stretched.
    QColor ring = theme.metalShadow;
    ring.setAlpha(170);
    painter.setPen(QPen(ring, 1));
    painter.drawLine(QPointF(4, 3.5), QPointF(barWidth - 4, 3.5));
    painter.drawLine(QPointF(4, patchLength - 3.5), QPointF(barWidth - 4, patchLength - 3.5));
    return image;
}

QImage grooveImage(const Theme& theme)
{
    QImage image = transparentCanvas(barWidth, patchLength);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // A channel cut into the wood: shadow on the left wall, light on the right one.
    QLinearGradient channel(0.5, 0, barWidth - 0.5, 0);
    channel.setColorAt(0, theme.outline);
    channel.setColorAt(0.25, theme.channel);
    channel.setColorAt(0.8, theme.woodDark);
    channel.setColorAt(1, theme.woodMid);
    painter.setPen(QPen(theme.outline, 1));
    painter.setBrush(channel);
    painter.drawRoundedRect(QRectF(0.5, 0.5, barWidth - 1, patchLength - 1), 4, 4);
    return image;
}

}

void generateScrollBars(ArtOutput& out, const Theme& theme)
{
    auto both = [&](const QString& vertical, const QString& horizontal, const QImage& image) {
        out.save(theme.bundle, QStringLiteral("scroll-vert-%1.png").arg(vertical), image);
        out.save(theme.bundle, QStringLiteral("scroll-horiz-%1.png").arg(horizontal), transposed(image));
    };
    for (const State state : allStates) {
        const QString name = stateName(state);
        both(QStringLiteral("up-") + name, QStringLiteral("left-") + name, arrowImage(theme, Arrow::Up, state));
        both(QStringLiteral("down-") + name, QStringLiteral("right-") + name, arrowImage(theme, Arrow::Down, state));
        both(QStringLiteral("drag-") + name, QStringLiteral("drag-") + name, sliderImage(theme, state));
    }
    both(QStringLiteral("empty-normal"), QStringLiteral("empty-normal"), grooveImage(theme));
}

}
