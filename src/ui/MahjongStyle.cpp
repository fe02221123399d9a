/*
 * Gives the client its look on top of Fusion. Scroll bars are painted from image sets, one per
 * orientation, drawn as nine-patches; focus frames are suppressed; and the dialog-button hints and
 * scroll-bar metrics are fixed. drawNinePatch splits both the target and the image into three
 * bands per axis with bandEdges and copies each of the nine cells. ScrollBarImages names, loads
 * and caches the ten images of each orientation once per process, and drawComplexControl picks the
 * normal, hover or pressed image for each sub-control through stateImage. clientPalette and
 * clientStyleSheet supply the palette and the concatenated CSS that go with the style.
 */
#include "ui/MahjongStyle.h"

#include "base/Utils.h"

#include <QDebug>
#include <QDialogButtonBox>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QWidget>

#include <algorithm>

namespace mj {

namespace {

// Thickness of every scroll bar in pixels, returned for PM_ScrollBarExtent.
constexpr int scrollBarExtent = 15;
// Shortest slider length in pixels, returned for PM_ScrollBarSliderMin.
constexpr int scrollBarSliderMin = 17;

// Edges of the three bands along one axis. Where the length cannot hold both borders, they
// share it in proportion, so the bands never cross and nothing is drawn outside the length.
std::array<int, 4> bandEdges(int start, int length, int lead, int trail)
{
    // Negative inputs count as zero, so bad margins or sizes give empty bands instead of inverted
    // ones.
    length = std::max(length, 0);
    lead = std::max(lead, 0);
    trail = std::max(trail, 0);
    // For example, a length of 6 with borders 5 and 3 gives lead 6*5/8 = 3 and trail 3, so the
    // edges are start, +3, +3, +6 with an empty middle band.
    if (lead + trail > length) {
        const int total = lead + trail;
        lead = length * lead / total;
        trail = length - lead;
    }
    // The edges are half-open: band i covers [edges[i], edges[i+1]).
    return { start, start + lead, start + length - trail, start + length };
}

QString stateName(int state)
{
    // Maps an image index's remainder (0, 1 or 2) to the state part of its file name.
    switch (state) {
    case 1:
        return QStringLiteral("hover");
    case 2:
        return QStringLiteral("active");
    default:
        return QStringLiteral("normal");
    }
}

// Normal, hover (active sub-control) or pressed (active and the bar sunken).
int stateImage(int normalIndex, QStyle::SubControl subControl, const QStyleOptionSlider& option)
{
    if (!(option.activeSubControls & subControl))
        return normalIndex;
    // This relies on each part's normal, hover and pressed images sitting next to each other in
    // ScrollBarImages::Index.
    return (option.state & QStyle::State_Sunken) ? normalIndex + 2 : normalIndex + 1;
}

}

QDebug operator<<(QDebug debug, const NinePatchMargins& margins)
{
    // The saver restores the stream's spacing mode when it goes out of scope, so nospace does not
    // leak to the caller's stream.
    QDebugStateSaver saver(debug);
    debug.nospace() << "NinePatchMargins(top " << margins.top << ", right " << margins.right << ", bottom "
                    << margins.bottom << ", left " << margins.left << ')';
    return debug;
}

void drawNinePatch(QPainter* painter, const QRect& target, const QPixmap& pixmap, const NinePatchMargins& margins)
{
    if (!painter || pixmap.isNull() || target.isEmpty())
        return;
    // An image with no middle left between its borders has nothing to stretch: that axis is
    // then scaled as a whole, so the target never gets a hole.
    NinePatchMargins m = margins;
    // For example, left and right margins of 5 on a 10-pixel-wide image leave no middle, so both
    // are zeroed and the whole width stretches.
    if (pixmap.width() <= std::max(m.left, 0) + std::max(m.right, 0))
        m.left = m.right = 0;
    if (pixmap.height() <= std::max(m.top, 0) + std::max(m.bottom, 0))
        m.top = m.bottom = 0;
    // Target and source are split with the same margins, so the corners map one to one when the
    // target is large enough and shrink in proportion when it is not.
    const auto targetColumns = bandEdges(target.left(), target.width(), m.left, m.right);
    const auto targetRows = bandEdges(target.top(), target.height(), m.top, m.bottom);
    const auto sourceColumns = bandEdges(0, pixmap.width(), m.left, m.right);
    const auto sourceRows = bandEdges(0, pixmap.height(), m.top, m.bottom);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // QRect's two-point constructor is inclusive, hence the -1 on the far edges; a
            // zero-width band gives an empty rectangle, which is skipped.
            const QRect to(QPoint(targetColumns[column], targetRows[row]),
                QPoint(targetColumns[column + 1] - 1, targetRows[row + 1] - 1));
            const QRect from(QPoint(sourceColumns[column], sourceRows[row]),
                QPoint(sourceColumns[column + 1] - 1, sourceRows[row + 1] - 1));
            if (to.isEmpty() || from.isEmpty())
                continue;
            // Drawing with two rectangles scales the source cell into the target cell, and this is
            // what stretches the edges and the centre.
            painter->drawPixmap(to, pixmap, from);
        }
    }
}

QString ScrollBarImages::imagePath(Qt::Orientation orientation, int index)
{
    if (index < 0 || index >= Count)
        return {};
    const bool horizontal = orientation == Qt::Horizontal;
    const QString direction = horizontal ? QStringLiteral("horiz") : QStringLiteral("vert");
    QString part;
    QString state = QStringLiteral("normal");
    // The groove has a single image, always named with the "normal" state.
    if (index == Groove) {
        part = QStringLiteral("empty");
    } else {
        static const std::array<const char*, 3> vertical { "up", "down", "drag" };
        static const std::array<const char*, 3> horizontalParts { "left", "right", "drag" };
        // index / 3 picks the part (sub-line, add-line or slider) and index % 3 picks the state;
        // for example, AddLineHover (4) gives "down" or "right" with "hover".
        part = QLatin1String((horizontal ? horizontalParts : vertical)[index / 3]);
        state = stateName(index % 3);
    }
    // For example, vertical SliderPressed (8) gives "resources:/scroll-vert-drag-active.png".
    return QStringLiteral("resources:/scroll-%1-%2-%3.png").arg(direction, part, state);
}

NinePatchMargins ScrollBarImages::marginsFor(Qt::Orientation orientation)
{
    // The two ends of the bar keep 5 pixels, the long sides 3.
    if (orientation == Qt::Horizontal)
        return { 3, 5, 3, 5 };
    return { 5, 3, 5, 3 };
}

ScrollBarImages ScrollBarImages::load(Qt::Orientation orientation)
{
    ScrollBarImages images;
    images.margins = marginsFor(orientation);
    for (int index = 0; index < Count; ++index)
        images.pixmaps[index] = QPixmap(imagePath(orientation, index));
    return images;
}

const ScrollBarImages& ScrollBarImages::shared(Qt::Orientation orientation)
{
    if (orientation == Qt::Horizontal) {
        // Function-local statics load each orientation only on its first request and keep it until
        // the process exits.
        static const ScrollBarImages horizontal = load(Qt::Horizontal);
        return horizontal;
    }
    static const ScrollBarImages vertical = load(Qt::Vertical);
    return vertical;
}

// Everything not overridden below falls back to Fusion.
MahjongStyle::MahjongStyle()
    : QProxyStyle(QStringLiteral("Fusion"))
{
}

void MahjongStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    // Focus rectangles are dropped for every widget drawn with this style.
    if (element == PE_FrameFocusRect)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void MahjongStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    if (control != CC_ScrollBar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // Without a slider option nothing is painted at all.
    if (!bar || !painter)
        return;

    // Scroll-bar sub-control rectangles are relative to the bar's own origin.
    const QPoint origin = bar->rect.topLeft();
    const QRect subLine = proxy()->subControlRect(control, bar, SC_ScrollBarSubLine, widget).translated(origin);
    const QRect addLine = proxy()->subControlRect(control, bar, SC_ScrollBarAddLine, widget).translated(origin);
    const QRect slider = proxy()->subControlRect(control, bar, SC_ScrollBarSlider, widget).translated(origin);
    const QRect groove = proxy()->subControlRect(control, bar, SC_ScrollBarGroove, widget).translated(origin);

    // Widgets that promise opaque painting, and draws with no widget, first get the whole bar
    // filled black so that every pixel of it is painted.
    if (!widget || widget->testAttribute(Qt::WA_OpaquePaintEvent))
        painter->fillRect(bar->rect, QColor(0, 0, 0, 255));

    // The caller's antialiasing hint is restored at the end, so the painter is returned as it
    // came.
    const bool wasAntialiased = painter->testRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::Antialiasing, true);

    const ScrollBarImages& images = ScrollBarImages::shared(bar->orientation);
    // The groove goes first so that the arrows and the slider lie on top of it.
    drawNinePatch(painter, groove, images.pixmaps[ScrollBarImages::Groove], images.margins);

    // Arrow images are scaled whole into their rectangles, not nine-patched; a null image or an
    // empty rectangle draws nothing.
    const QPixmap& subLineImage = images.pixmaps[stateImage(ScrollBarImages::SubLineNormal, SC_ScrollBarSubLine, *bar)];
    if (!subLineImage.isNull() && !subLine.isEmpty())
        painter->drawPixmap(subLine, subLineImage);
    const QPixmap& addLineImage = images.pixmaps[stateImage(ScrollBarImages::AddLineNormal, SC_ScrollBarAddLine, *bar)];
    if (!addLineImage.isNull() && !addLine.isEmpty())
        painter->drawPixmap(addLine, addLineImage);
    // The slider is nine-patched with the same margins as the groove, so its ends keep their
    // borders at any length.
    drawNinePatch(painter, slider, images.pixmaps[stateImage(ScrollBarImages::SliderNormal, SC_ScrollBarSlider, *bar)],
        images.margins);

    painter->setRenderHint(QPainter::Antialiasing, wasAntialiased);
}

int MahjongStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return scrollBarExtent;
    case PM_ScrollBarSliderMin:
        return scrollBarSliderMin;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int MahjongStyle::styleHint(
    StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_DialogButtonLayout:
        // Dialog buttons use the Windows order.
        return QDialogButtonBox::WinLayout;
    case SH_DialogButtonBox_ButtonsHaveIcons:
        return 0;
    case SH_MessageBox_CenterButtons:
        return 1;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QPalette clientPalette(const QPalette& base)
{
    QPalette palette = base;
    // Fully transparent, so the style sheet alone decides window backgrounds in the active,
    // inactive and disabled groups.
    const QBrush clear(QColor(128, 128, 128, 0));
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        palette.setBrush(QPalette::ColorGroup(group), QPalette::Window, clear);
    return palette;
}

QString clientStyleSheet()
{
    return Utils::readFile(QStringLiteral("resources:/defaultui.css"))
        + Utils::readFile(QStringLiteral("resources:/customui.css"));
}

}
