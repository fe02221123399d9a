#include "game/GameBackground.h"

#include "game/GameLog.h"

#include "BuildConfig.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <tuple>

namespace {

// Past this a side is no table area but a slip; the product of two such sides would not fit
// an image anyway, and the bound keeps the integer conversions defined.
constexpr double largestSide = 1 << 20;

bool isSvgPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0
        || suffix.compare(QLatin1String("svgz"), Qt::CaseInsensitive) == 0;
}

qreal effectiveRatio(qreal requested)
{
    if (requested > 0 && std::isfinite(requested))
        return requested;
    if (const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return app->devicePixelRatio();
    return 1.0;
}

// The colour as the rendering holds it, 8 bits a channel, so colours written in other specs
// that render alike share a rendering. No colour (a style that sets none) means white.
QColor normalized(const QColor& color)
{
    return color.isValid() ? QColor::fromRgba(color.rgba()) : QColor(Qt::white);
}

}

GameBackground::GameBackground()
    : GameBackground(defaultPatternPath(), defaultBackgroundImagePath())
{
}

GameBackground::GameBackground(const QString& patternPath, const QString& backgroundImagePath)
    : m_pattern(patternPath)
{
    if (m_pattern.isNull())
        qCWarning(lcGame) << "game background: cannot read the pattern" << patternPath;
    if (isSvgPath(backgroundImagePath)) {
        auto svg = std::make_unique<QSvgRenderer>(backgroundImagePath);
        if (svg->isValid() && !svg->defaultSize().isEmpty())
            m_svg = std::move(svg);
    } else {
        m_backgroundImage = QImage(backgroundImagePath);
    }
    if (!hasBackgroundImage())
        qCWarning(lcGame) << "game background: cannot read the background image" << backgroundImagePath;
}

GameBackground::~GameBackground() = default;

QBrush GameBackground::brush(
    QSize size, const QColor& color, qreal scale, Qt::AspectRatioMode mode, qreal devicePixelRatio)
{
    GameBackground* background = instance();
    if (!background)
        return QBrush();
    background->update(size, color, scale, mode, devicePixelRatio);
    return background->currentBrush();
}

void GameBackground::update(
    QSize size, const QColor& color, qreal scale, Qt::AspectRatioMode mode, qreal devicePixelRatio)
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    const QColor rgb = normalized(color);
    const qreal ratio = effectiveRatio(devicePixelRatio);
    // Not a number would never equal the stored value; it draws what 0 draws, the colour alone.
    scale = std::isnan(scale) ? 0.0 : scale;
    if (!m_rendered.isNull() && size == this->size() && rgb == m_color && scale == m_scale && mode == m_aspectMode
        && ratio == m_devicePixelRatio)
        return;
    const auto previous = std::make_tuple(m_width, m_height, m_color, m_scale, m_aspectMode, m_devicePixelRatio);
    m_width = size.width();
    m_height = size.height();
    m_color = rgb;
    m_scale = scale;
    m_aspectMode = mode;
    m_devicePixelRatio = ratio;
    if (!render())
        std::tie(m_width, m_height, m_color, m_scale, m_aspectMode, m_devicePixelRatio) = previous;
}

bool GameBackground::hasBackgroundImage() const
{
    return m_svg || !m_backgroundImage.isNull();
}

QSize GameBackground::backgroundImageSize() const
{
    if (m_svg)
        return m_svg->defaultSize();
    return m_backgroundImage.size();
}

QString GameBackground::defaultPatternPath()
{
    return QStringLiteral("resources:/game-bg-pattern.jpg");
}

QString GameBackground::defaultBackgroundImagePath()
{
    return QString::fromUtf8(build::gameBackgroundImage);
}

QRect GameBackground::fittedRect(QSize imageSize, QSize size, qreal scale, Qt::AspectRatioMode mode)
{
    const double targetWidth = double(size.width()) * scale;
    const double targetHeight = double(size.height()) * scale;
    // Also false for a NaN scale.
    if (!(targetWidth >= 1 && targetHeight >= 1) || imageSize.isEmpty())
        return {};
    const QSize target(int(std::min(targetWidth, largestSide)), int(std::min(targetHeight, largestSide)));
    const QSize fitted = imageSize.scaled(target, mode);
    return QRect(QPoint(size.width() / 2 - fitted.width() / 2, size.height() / 2 - fitted.height() / 2), fitted);
}

bool GameBackground::render()
{
    const qreal ratio = m_devicePixelRatio;
    const QSize pixels(int(std::ceil(std::min(m_width * ratio, largestSide))),
        int(std::ceil(std::min(m_height * ratio, largestSide))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        // Too large to allocate: keep the last rendering and try again on the next call.
        qCWarning(lcGame) << "game background: cannot make an image of" << pixels;
        return false;
    }
    ++m_renderCount;
    image.fill(m_color);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
        const QRect target = fittedRect(backgroundImageSize(), size(), m_scale, m_aspectMode);
        if (!target.isEmpty()) {
            // Drawn in the area's own units, so a vector image lands on device pixels.
            painter.scale(ratio, ratio);
            drawBackgroundImage(painter, target);
            painter.resetTransform();
        }
        if (!m_pattern.isNull()) {
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
            painter.fillRect(image.rect(), QBrush(m_pattern));
        }
    }
    image.setDevicePixelRatio(ratio);
    m_rendered = image;
    return true;
}

void GameBackground::drawBackgroundImage(QPainter& painter, const QRect& target)
{
    if (m_svg)
        m_svg->render(&painter, QRectF(target));
    else
        painter.drawImage(QRectF(target), m_backgroundImage);
}
