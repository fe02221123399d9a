#pragma once

#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QString>

#include <array>

class QDebug;
class QPainter;

namespace mj {

// Widths of the fixed borders of a nine-patch image.
struct NinePatchMargins {
    int top = 0;
    int right = 0;
    int bottom = 0;
    int left = 0;

    friend bool operator==(const NinePatchMargins&, const NinePatchMargins&) = default;
};

QDebug operator<<(QDebug debug, const NinePatchMargins& margins);

// Draws pixmap into target: the corners keep their size, the edges stretch along the edge and
// the centre both ways. A target too small for both borders of an axis shares it between them
// in proportion; an image too small for both of its own borders is scaled whole along that axis;
// a null pixmap draws nothing.
void drawNinePatch(QPainter* painter, const QRect& target, const QPixmap& pixmap, const NinePatchMargins& margins);

// The ten images of one scroll-bar orientation.
struct ScrollBarImages {
    enum Index {
        SubLineNormal,
        SubLineHover,
        SubLinePressed,
        AddLineNormal,
        AddLineHover,
        AddLinePressed,
        SliderNormal,
        SliderHover,
        SliderPressed,
        Groove,
        Count
    };

    std::array<QPixmap, Count> pixmaps;
    NinePatchMargins margins;

    // "resources:/scroll-vert-up-normal.png" and so on; empty for an index out of range.
    static QString imagePath(Qt::Orientation orientation, int index);
    static NinePatchMargins marginsFor(Qt::Orientation orientation);
    // Reads the set now; a missing file leaves a null pixmap.
    static ScrollBarImages load(Qt::Orientation orientation);
    // The set every scroll bar shares, read on first use and kept for the life of the process.
    static const ScrollBarImages& shared(Qt::Orientation orientation);
};

// The application style: Fusion with Windows dialog-button order, centred message-box
// buttons, no focus frames and scroll bars drawn from the resource images.
class MahjongStyle : public QProxyStyle {
    Q_OBJECT

public:
    MahjongStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    int pixelMetric(
        PixelMetric metric, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
        QStyleHintReturn* returnData = nullptr) const override;
};

// The client's palette over base: window backgrounds clear in every group, for the style
// sheet paints the real ones.
QPalette clientPalette(const QPalette& base);
// The client's style sheet: "resources:/defaultui.css" with the partner's
// "resources:/customui.css" after it, which wins where both set a property.
QString clientStyleSheet();

}
