// Blank tile bodies: the SVG backgrounds (28 named poses) and the bitmap atlases (fixed cells),
// the highlight sheet and the last-tile marker. A body is a stack of bands seen from the
// table's camera: the tile's top surface (face or back) and the layers of its front edge, the
// ivory face layer and the coloured back layer. No shadows: the scene draws them.

#include "Noise.h"
#include "Paint.h"
#include "SvgWriter.h"
#include "TileArt.h"

#include <QPainter>

#include <cmath>

namespace artgen::tileart {

namespace {

// The colours of one blank design. The ivory trio paints face surfaces and the ivory layer of
// edges, the back trio paints back surfaces and back layers, and outline paints the rim and the
// seams. The seed only feeds hash32 to place texture lines.
struct BlankPalette {
    QColor ivoryLight, ivory, ivoryShade;
    QColor backLight, back, backDark;
    QColor outline;
    enum class Texture { Plain, Fibre, Grain } texture = Texture::Plain;
    quint32 seed = 0;
};

// Every design starts from the shared ivory trio. Green2 and DarkWood replace it with their own.
// Only Bamboo (Fibre) and DarkWood (Grain) get a texture and a seed; Green1, Red and Green2 stay
// Plain with seed 0.
BlankPalette paletteFor(BlankDesign design)
{
    BlankPalette p;
    p.ivoryLight = QColor(0xfb, 0xf7, 0xea);
    p.ivory = QColor(0xf1, 0xe9, 0xd2);
    p.ivoryShade = QColor(0xcf, 0xc2, 0x9c);
    switch (design) {
    case BlankDesign::Bamboo:
        p.backLight = QColor(0xe8, 0xc8, 0x7a);
        p.back = QColor(0xc9, 0x9a, 0x45);
        p.backDark = QColor(0x8a, 0x62, 0x24);
        p.outline = QColor(0x5a, 0x40, 0x1c);
        p.texture = BlankPalette::Texture::Fibre;
        p.seed = 0x7b1a0001;
        break;
    case BlankDesign::Green1:
        p.backLight = QColor(0x5c, 0xb8, 0x84);
        p.back = QColor(0x1f, 0x8a, 0x52);
        p.backDark = QColor(0x0e, 0x55, 0x31);
        p.outline = QColor(0x0b, 0x3a, 0x22);
        break;
    case BlankDesign::Red:
        p.backLight = QColor(0xe4, 0x62, 0x60);
        p.back = QColor(0xb5, 0x22, 0x2b);
        p.backDark = QColor(0x78, 0x10, 0x18);
        p.outline = QColor(0x52, 0x0c, 0x10);
        break;
    case BlankDesign::Green2:
        p.ivoryLight = QColor(0xfd, 0xfb, 0xf4);
        p.ivory = QColor(0xf2, 0xee, 0xe0);
        p.ivoryShade = QColor(0xd2, 0xcb, 0xb2);
        p.backLight = QColor(0x43, 0xa8, 0x8c);
        p.back = QColor(0x0c, 0x6c, 0x54);
        p.backDark = QColor(0x05, 0x3e, 0x30);
        p.outline = QColor(0x04, 0x2c, 0x22);
        break;
    case BlankDesign::DarkWood:
        p.ivoryLight = QColor(0xf7, 0xee, 0xd8);
        p.ivory = QColor(0xea, 0xdc, 0xbb);
        p.ivoryShade = QColor(0xc2, 0xab, 0x80);
        p.backLight = QColor(0x86, 0x5a, 0x3a);
        p.back = QColor(0x4e, 0x2f, 0x19);
        p.backDark = QColor(0x28, 0x16, 0x0a);
        p.outline = QColor(0x1c, 0x0f, 0x06);
        p.texture = BlankPalette::Texture::Grain;
        p.seed = 0x7b1a0005;
        break;
    }
    return p;
}

// Lit is a face surface drawn in fixed warm colours with a gold rim. It marks the highlighted hand
// tile.
enum class Material { Face, Lit, Back };

// Bands are stacked from top to bottom, and their heights add up to the body's height.
struct Band {
    double height;
    Material material;
    bool surface; // a top surface, else a layer of the front edge
    bool newTile = false; // a seam between two stacked tiles runs above it
};

// Sizes of one body, in the units of the art it goes into.
struct BodyMetrics {
    double outline; // width of the dark rim
    double radius; // corner radius
    double side; // width of the shaded right side (bitmaps show one pixel of it)
};

// Cuts one horizontal slice out of the rounded inner shape, so a band keeps the rounded corners
// only where it touches the top or bottom of the body.
QPainterPath bandPath(const QPainterPath& inner, const QRectF& band)
{
    QPainterPath r;
    r.addRect(band);
    QPainterPath p = inner.intersected(r);
    p.setFillRule(Qt::WindingFill);
    return p;
}

// unit sets the line width and spacing. inset is the corner radius, and it is trimmed from every
// side so the lines stay on the straight part of the surface.
void addTexture(Drawing& d, const BlankPalette& p, const QRectF& r, double unit, double inset)
{
    if (p.texture == BlankPalette::Texture::Plain)
        return;
    // Lines stop short of the rounded corners, so they need no clipping.
    const QRectF area = r.adjusted(inset, inset, -inset, -inset);
    QPainterPath lines;
    if (p.texture == BlankPalette::Texture::Fibre) {
        // Bamboo fibres run along the tile.
        const int count = std::max(3, int(area.width() / (unit * 5)));
        for (int i = 1; i < count; ++i) {
            // hash % 100 gives 0..99, and the result is shifted to −0.5..0.49 and multiplied by 2
            // units, so each fibre moves between −1 and about +1 unit from its even spacing. The
            // same seed always gives the same fibres.
            const double jitter = (double(hash32(p.seed + quint32(i)) % 100) / 100 - 0.5) * unit * 2;
            const double x = area.left() + area.width() * i / count + jitter;
            lines.moveTo(x, area.top());
            lines.lineTo(x, area.bottom());
        }
    } else {
        // Wood grain: gently waving lines across the back.
        const int count = std::max(3, int(area.height() / (unit * 6)));
        for (int i = 1; i < count; ++i) {
            const double y = area.top() + area.height() * i / count;
            // The amplitude runs from 1 unit (hash 0) to 1 + 99/60 ≈ 2.65 units. Each line keeps
            // one amplitude, while every third of its width picks its own wave direction from a
            // separate hash.
            const double amp = unit * (1.0 + double(hash32(p.seed + quint32(i)) % 100) / 60);
            lines.moveTo(area.left(), y);
            const int waves = 3;
            for (int k = 0; k < waves; ++k) {
                const double x0 = area.left() + area.width() * k / waves;
                const double x1 = area.left() + area.width() * (k + 1) / waves;
                const double sign = (hash32(p.seed + quint32(i * 7 + k)) & 1) ? 1 : -1;
                // Each segment ends back on the line's y, so the three cubic segments join without
                // steps.
                lines.cubicTo(x0 + (x1 - x0) / 3, y - sign * amp, x0 + 2 * (x1 - x0) / 3, y + sign * amp, x1, y);
            }
        }
    }
    // Fibres are lighter than the back and grain is darker. All lines are 0.6 unit wide and drawn
    // at 45% opacity over the gradient.
    Shape s = stroked(lines, p.texture == BlankPalette::Texture::Fibre ? p.backLight : p.backDark, unit * 0.6);
    s.opacity = 0.45;
    d << s;
}

// A tile body of width w (plus the side) made of bands from top to bottom.
Drawing body(const BlankPalette& p, double w, const QList<Band>& bands, const BodyMetrics& m)
{
    double h = 0;
    for (const Band& b : bands)
        h += b.height;
    const double total = w + m.side;
    Drawing d;
    const QRectF outer(0, 0, total, h);
    d << filled(roundedRectPath(outer, m.radius), p.outline);
    const double o = m.outline;
    // The inner radius shrinks with the inset but is clamped at zero, because the atlas bodies use
    // a 0.6 rim on a 2.2 radius and the SVG bodies a 3.5 rim on 16.
    const QPainterPath inner = roundedRectPath(outer.adjusted(o, o, -o, -o), std::max(0.0, m.radius - o * 0.7));

    double y = 0;
    for (const Band& b : bands) {
        // Band rectangles cover only the width w. Between w and the inner shape's right edge the
        // outline colour is left showing, and the side overlay darkens that strip further.
        const QRectF r(0, y, w, b.height);
        const QPainterPath area = bandPath(inner, r);
        if (b.surface) {
            if (b.material == Material::Back) {
                d << filled(area,
                    Fill::linear(QPointF(0, 0), QPointF(1, 1),
                        { { 0.0, p.backLight }, { 0.45, p.back }, { 1.0, mix(p.back, p.backDark, 0.6) } }));
                // The texture uses 1.5 rim widths as its unit and the corner radius as its inset.
                addTexture(d, p, r, m.outline * 1.5, m.radius);
                // A soft sheen on the polished back.
                Shape sheen = filled(bandPath(inner, QRectF(r.left(), r.top(), r.width(), r.height() * 0.45)),
                    Fill::vertical(QColor(255, 255, 255, 60), QColor(255, 255, 255, 0)));
                d << sheen;
            } else {
                // A Lit face ignores the palette's light and mid ivory and uses fixed warm tones;
                // the shade colour still comes from the palette.
                const bool lit = b.material == Material::Lit;
                const QColor light = lit ? QColor(0xff, 0xfb, 0xe0) : p.ivoryLight;
                const QColor mid = lit ? QColor(0xfb, 0xee, 0xb8) : p.ivory;
                d << filled(area,
                    Fill::linear(QPointF(0, 0), QPointF(1, 1),
                        { { 0.0, light }, { 0.6, mid }, { 1.0, mix(mid, p.ivoryShade, 0.7) } }));
                // The raised face: a light rim at the top left, a shaded one at the bottom right.
                const double bevel = std::min(w, b.height) * 0.05;
                // The face is inset by the bevel on all sides and also by the rim on the left and
                // right. The top adds the rim only when this is the body's first band, since a
                // band above already separates it from the outer edge.
                const QRectF face = r.adjusted(bevel + o, bevel + (y == 0 ? o : 0), -bevel - o, -bevel);
                // The rim gradient fills the whole face rectangle. The smaller face drawn next
                // covers all of it except a ring half a bevel wide, so only the ring of this
                // gradient remains visible.
                d << filled(roundedRectPath(face, m.radius * 0.8),
                    Fill::linear(QPointF(0, 0), QPointF(1, 1),
                        { { 0.0, mix(mid, p.ivoryShade, 0.45) }, { 1.0, mix(light, QColor(Qt::white), 0.5) } }));
                d << filled(roundedRectPath(
                                face.adjusted(bevel * 0.5, bevel * 0.5, -bevel * 0.5, -bevel * 0.5), m.radius * 0.7),
                    Fill::linear(QPointF(0, 0), QPointF(1, 1), { { 0.0, light }, { 1.0, mid } }));
                if (lit)
                    d << stroked(roundedRectPath(face, m.radius * 0.8), QColor(0xe0, 0xa0, 0x10), o * 1.4, false);
            }
        } else {
            // An edge layer is a vertical gradient from the base colour of its material down to
            // its darker shade. A Lit material here falls into the ivory branch.
            const QColor top = b.material == Material::Back ? p.back : p.ivory;
            const QColor bottom = b.material == Material::Back ? p.backDark : p.ivoryShade;
            d << filled(area, Fill::vertical(top, bottom));
            if (b.newTile) {
                QPainterPath seam;
                // The seam is one rim width thick and centred on the band's top edge, so it
                // overlaps the layer above by half. It is clipped to the inner shape so it stops
                // at the rim.
                seam.addRect(QRectF(0, y - o * 0.5, w, o));
                d << filled(seam.intersected(inner), p.outline);
            }
        }
        y += b.height;
    }
    // With a side width (1 pixel in the atlases, 0 in SVG), the strip to the right of the bands
    // gets translucent black at alpha 110.
    if (m.side > 0) {
        Shape side = filled(bandPath(inner, QRectF(w, 0, m.side, h)), QColor(0, 0, 0, 110));
        d << side;
    }
    return d;
}

// A concealed tile of a side seat: its top edge, then its long side, each split into the ivory
// face layer (towards the table's centre) and the back layer.
Drawing hiddenSide(const BlankPalette& p, double w, double topH, double sideH, bool faceOnLeft, const BodyMetrics& m)
{
    const double h = topH + sideH;
    Drawing d;
    const QRectF outer(0, 0, w, h);
    d << filled(roundedRectPath(outer, m.radius), p.outline);
    const double o = m.outline;
    const QPainterPath inner = roundedRectPath(outer.adjusted(o, o, -o, -o), std::max(0.0, m.radius - o * 0.7));
    const double ivoryW = w * 0.36;
    const QRectF ivoryCol = faceOnLeft ? QRectF(0, 0, ivoryW, h) : QRectF(w - ivoryW, 0, ivoryW, h);
    const QRectF backCol = faceOnLeft ? QRectF(ivoryW, 0, w - ivoryW, h) : QRectF(0, 0, w - ivoryW, h);
    auto part = [&](const QRectF& col, double top, double height) {
        return bandPath(inner, QRectF(col.left(), top, col.width(), height));
    };
    d << filled(part(ivoryCol, 0, topH), Fill::vertical(p.ivoryLight, p.ivory));
    d << filled(part(backCol, 0, topH), Fill::vertical(p.backLight, p.back));
    d << filled(part(ivoryCol, topH, sideH), Fill::vertical(p.ivory, p.ivoryShade));
    d << filled(part(backCol, topH, sideH), Fill::vertical(p.back, p.backDark));
    QPainterPath edge;
    edge.addRect(QRectF(0, topH - o * 0.5, w, o));
    d << filled(edge.intersected(inner), p.outline);
    return d;
}

// The front-edge layers of n stacked tiles; the top tile turned face up when `topFaceUp`.
QList<Band> edgeLayers(int n, double ivory, double back, bool topFaceUp)
{
    QList<Band> bands;
    for (int i = 0; i < n; ++i) {
        const bool faceUp = topFaceUp && i == 0;
        if (faceUp) {
            bands << Band { ivory, Material::Face, false, i > 0 } << Band { back, Material::Back, false };
        } else {
            bands << Band { back, Material::Back, false, i > 0 } << Band { ivory, Material::Face, false };
        }
    }
    return bands;
}

// --- SVG backgrounds ---

constexpr double svgIvory = 25; // of the 69-unit edge of one tile
// The two layers add up to the 69-unit edge: 25 of ivory above 44 of back.
constexpr double svgBack = 44;

// Normal poses get their height from the sum of their bands. Special poses have no bands and use
// height, which hiddenSide splits 18:21.
struct SvgPose {
    QString id;
    double width;
    QList<Band> bands;
    enum class Special { None, HiddenRight, HiddenLeft } special = Special::None;
    double height = 0; // for the special poses
};

// Builds the 28 poses in a fixed order: 2 hand, 4 declared, 2 turned, 12 wall stacks, 4 indicators
// and 4 concealed. blankSvg lays them out and blankElements reports their ids and sizes in this
// same order.
QList<SvgPose> svgPoses()
{
    const QStringList suffix
        = { QStringLiteral("Bottom"), QStringLiteral("Right"), QStringLiteral("Top"), QStringLiteral("Left") };
    QList<SvgPose> poses;
    // Orientations 0 and 2 (Bottom, Top) are upright, 192 wide with a 220 face. Orientations 1 and
    // 3 are sideways, 220 wide with a 192 face.
    auto up = [](int o) { return o % 2 == 0; };

    // The own hand: the top edge seen from above, then the standing face.
    const double handTop = 240.0 * 10 / 35;
    poses << SvgPose { QStringLiteral("hand"), 192,
        { Band { handTop * 0.58, Material::Back, false }, Band { handTop * 0.42, Material::Face, false },
            Band { 240, Material::Face, true } } };
    poses << SvgPose { QStringLiteral("handHighlight"), 192,
        { Band { handTop * 0.58, Material::Back, false }, Band { handTop * 0.42, Material::Face, false },
            Band { 240, Material::Lit, true } } };

    for (int o = 0; o < 4; ++o) {
        const double w = up(o) ? 192 : 220;
        const double face = up(o) ? 220 : 192;
        QList<Band> bands { Band { face, Material::Face, true } };
        bands << edgeLayers(1, svgIvory, svgBack, true);
        poses << SvgPose { QStringLiteral("declared") + suffix[o], w, bands };
    }
    // Turned tiles are split like upright ones (face 220/289 of the height) but drawn sideways.
    for (int o : { 0, 2 }) {
        // edge = 192 × 69 / 220 ≈ 60.2, so ivory ≈ 21.8 and back ≈ 38.4. This keeps the upright
        // edge-to-face ratio of 69:220 on a 192 face, giving a 220 × 252.2 pose.
        const double edge = 192.0 * 69 / 220;
        QList<Band> bands { Band { 192, Material::Face, true } };
        bands << edgeLayers(1, edge * svgIvory / 69, edge * svgBack / 69, true);
        poses << SvgPose { QStringLiteral("declared") + suffix[o] + QStringLiteral("Turned"), 220, bands };
    }
    const QStringList stack = { QStringLiteral("Single"), QStringLiteral("Double"), QStringLiteral("Triple") };
    for (int n = 1; n <= 3; ++n) {
        for (int o = 0; o < 4; ++o) {
            // A wall stack shows the back of the top tile over the edges of n face-down tiles. For
            // example, wallTripleBottom is 220 + 3 × 69 = 427 high.
            QList<Band> bands { Band { up(o) ? 220.0 : 192.0, Material::Back, true } };
            bands << edgeLayers(n, svgIvory, svgBack, false);
            poses << SvgPose { QStringLiteral("wall") + stack[n - 1] + suffix[o], up(o) ? 192.0 : 220.0, bands };
        }
    }
    for (int o = 0; o < 4; ++o) {
        // The indicator: the upper tile turned face up (blank face; the client lays the glyph on it).
        QList<Band> bands { Band { up(o) ? 220.0 : 192.0, Material::Face, true } };
        bands << edgeLayers(2, svgIvory, svgBack, true);
        poses << SvgPose { QStringLiteral("wallDora") + suffix[o], up(o) ? 192.0 : 220.0, bands };
    }
    // hiddenBottom is only the back surface (198 × 140). hiddenTop puts a 70-high edge of 28 ivory
    // and 42 back above that same surface, 210 in all.
    poses << SvgPose { QStringLiteral("hiddenBottom"), 198, { Band { 140, Material::Back, true } } };
    poses << SvgPose { QStringLiteral("hiddenTop"), 198,
        { Band { 28, Material::Face, false }, Band { 42, Material::Back, false },
            Band { 140, Material::Back, true } } };
    poses << SvgPose { QStringLiteral("hiddenRight"), 148, {}, SvgPose::Special::HiddenRight, 272 };
    poses << SvgPose { QStringLiteral("hiddenLeft"), 148, {}, SvgPose::Special::HiddenLeft, 272 };
    return poses;
}

double poseHeight(const SvgPose& pose)
{
    // Special poses have empty band lists, so they must report their stored height.
    if (pose.special != SvgPose::Special::None)
        return pose.height;
    double h = 0;
    for (const Band& b : pose.bands)
        h += b.height;
    return h;
}

Drawing svgPoseDrawing(const SvgPose& pose, const BlankPalette& p)
{
    // The SVG bodies use a 3.5 rim, a 16 radius and no shaded side.
    const BodyMetrics m { 3.5, 16, 0 };
    switch (pose.special) {
    case SvgPose::Special::HiddenRight:
        // 272 × 18/39 ≈ 125.5 for the top edge and 272 × 21/39 ≈ 146.5 for the long side.
        return hiddenSide(p, pose.width, pose.height * 18 / 39, pose.height * 21 / 39, true, m);
    case SvgPose::Special::HiddenLeft:
        return hiddenSide(p, pose.width, pose.height * 18 / 39, pose.height * 21 / 39, false, m);
    case SvgPose::Special::None:
        break;
    }
    return body(p, pose.width, pose.bands, m);
}

// --- bitmap atlases ---

struct AtlasCell {
    // rect is in atlas pixels. The same rectangles are hard-coded in the contact sheet's bodyImage
    // table and in handImage, so moving a cell means changing them there as well.
    QRect rect;
    enum class Pose {
        FaceUp,
        FaceDown,
        Stack2,
        Stack3,
        Indicator,
        HiddenBottom,
        HiddenTop,
        HiddenRight,
        HiddenLeft,
        Hand,
        HandLit
    };
    Pose pose;
};

// These 27 cells fill a 305 × 202 atlas: the farthest ones end at x = 265 + 40 = 305 and y = 164 +
// 38 = 202, which is the canvas blankAtlas creates.
QList<AtlasCell> atlasCells()
{
    using P = AtlasCell::Pose;
    return {
        // kind 0 (face up); kind 2 shares (224,90) and uses (41,5) for the bottom seat
        { { 0, 40, 29, 43 }, P::FaceUp },
        { { 0, 5, 40, 34 }, P::FaceUp },
        { { 60, 40, 29, 43 }, P::FaceUp },
        { { 224, 90, 40, 34 }, P::FaceUp },
        { { 41, 5, 40, 34 }, P::FaceUp },
        // kinds 1 and 5 (face down)
        { { 208, 40, 29, 44 }, P::FaceDown },
        { { 183, 90, 40, 33 }, P::FaceDown },
        { { 148, 40, 29, 44 }, P::FaceDown },
        { { 259, 6, 40, 33 }, P::FaceDown },
        // kind 4 (concealed)
        { { 268, 40, 27, 26 }, P::HiddenBottom },
        { { 109, 0, 26, 39 }, P::HiddenRight },
        { { 90, 40, 27, 26 }, P::HiddenTop },
        { { 82, 0, 26, 39 }, P::HiddenLeft },
        // kind 6
        { { 178, 40, 29, 49 }, P::Stack2 },
        { { 142, 90, 40, 38 }, P::Stack2 },
        { { 118, 40, 29, 49 }, P::Stack2 },
        { { 218, 1, 40, 38 }, P::Stack2 },
        // kind 7
        { { 112, 90, 29, 54 }, P::Stack3 },
        { { 71, 90, 40, 43 }, P::Stack3 },
        { { 41, 90, 29, 54 }, P::Stack3 },
        { { 0, 90, 40, 43 }, P::Stack3 },
        // kind 9
        { { 41, 145, 29, 49 }, P::Indicator },
        { { 224, 164, 40, 38 }, P::Indicator },
        { { 71, 145, 29, 49 }, P::Indicator },
        { { 265, 164, 40, 38 }, P::Indicator },
        // the own hand, plain and highlighted
        { { 30, 40, 29, 45 }, P::Hand },
        { { 238, 40, 29, 45 }, P::HandLit },
    };
}

Drawing atlasCellDrawing(const AtlasCell& cell, const BlankPalette& p)
{
    using P = AtlasCell::Pose;
    // Metrics are in pixels: a 0.6 px rim, a 2.2 px radius and a 1 px shaded side. This makes an
    // upright body 28 + 1 = 29 wide and a sideways one 39 + 1 = 40, the two cell widths.
    const BodyMetrics m { 0.6, 2.2, 1.0 };
    const QRect& r = cell.rect;
    // Faces are 28 x 39 upright and 39 x 28 sideways at the cell's top left; the rest is edge.
    const bool upright = r.width() < 35; // upright cells are 29 wide, sideways ones 40
    const double faceW = upright ? 28 : 39;
    const double faceH = upright ? 39 : 28;
    // The edge is everything below the face, split over n tiles at 40% ivory and 60% back. For
    // example, a Stack3 upright cell is 54 − 39 = 15 deep, giving 5 per tile: 2 ivory and 3 back.
    const double edge = r.height() - faceH;
    auto layers = [&](int n, bool topFaceUp) { return edgeLayers(n, edge / n * 0.4, edge / n * 0.6, topFaceUp); };
    switch (cell.pose) {
    case P::FaceUp:
        return body(p, faceW, QList<Band> { Band { faceH, Material::Face, true } } + layers(1, true), m);
    case P::FaceDown:
        return body(p, faceW, QList<Band> { Band { faceH, Material::Back, true } } + layers(1, false), m);
    case P::Stack2:
        return body(p, faceW, QList<Band> { Band { faceH, Material::Back, true } } + layers(2, false), m);
    case P::Stack3:
        return body(p, faceW, QList<Band> { Band { faceH, Material::Back, true } } + layers(3, false), m);
    case P::Indicator:
        return body(p, faceW, QList<Band> { Band { faceH, Material::Face, true } } + layers(2, true), m);
    case P::HiddenBottom:
        // A bottom-seat concealed tile shows a fixed 4 px edge above its back; a 26-high cell
        // leaves 22 for the back. The side is zeroed, so the body fills the full cell width.
        return body(p, r.width(),
            { Band { 1.6, Material::Face, false }, Band { 2.4, Material::Back, false },
                Band { r.height() - 4.0, Material::Back, true } },
            BodyMetrics { m.outline, m.radius, 0 });
    case P::HiddenTop:
        // The top seat's edge is a fixed 6 px (2.4 + 3.6), leaving 20 of a 26-high cell for the
        // back.
        return body(p, r.width(),
            { Band { 2.4, Material::Face, false }, Band { 3.6, Material::Back, false },
                Band { r.height() - 6.0, Material::Back, true } },
            BodyMetrics { m.outline, m.radius, 0 });
    case P::HiddenRight:
        return hiddenSide(p, r.width(), r.height() * 18.0 / 39, r.height() * 21.0 / 39, true, m);
    case P::HiddenLeft:
        return hiddenSide(p, r.width(), r.height() * 18.0 / 39, r.height() * 21.0 / 39, false, m);
    case P::Hand:
    case P::HandLit:
        // The hand body is 28 wide plus the 1 px side, and 3.4 + 2.6 + 39 = 45 high, matching the
        // 29 × 45 hand cells.
        return body(p, 28,
            { Band { 3.4, Material::Back, false }, Band { 2.6, Material::Face, false },
                Band { 39, cell.pose == P::HandLit ? Material::Lit : Material::Face, true } },
            m);
    }
    // Every enum value returns inside the switch; this empty drawing is only reached for a value
    // outside the enum.
    return {};
}

// Paints a drawing of w x h units into an image of that many pixels, finely, then reduced.
QImage rasterise(const Drawing& drawing, int w, int h)
{
    // The drawing is painted at four times the size and smoothly scaled down, so sub-pixel rims
    // such as 0.6 px come out as blended edges.
    constexpr int fine = 4;
    QImage big = transparentCanvas(w * fine, h * fine);
    {
        QPainter p(&big);
        p.scale(fine, fine);
        paint(p, drawing);
    }
    return big.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}

QList<BlankElement> blankElements()
{
    QList<BlankElement> list;
    for (const SvgPose& pose : svgPoses())
        list << BlankElement { pose.id, QRectF(0, 0, pose.width, poseHeight(pose)) };
    return list;
}

QByteArray blankSvg(BlankDesign design)
{
    const BlankPalette p = paletteFor(design);
    const QList<SvgPose> poses = svgPoses();
    // Laid out in rows of six so the document can be looked at as a whole.
    const double cellW = 240;
    const double cellH = 450;
    const int perRow = 6;
    // 28 poses in rows of six give (28 + 5) / 6 = 5 rows, so the document is 1440 × 2250.
    const int rows = int((poses.size() + perRow - 1) / perRow);
    SvgWriter svg(perRow * cellW, rows * cellH);
    for (int i = 0; i < poses.size(); ++i) {
        const SvgPose& pose = poses[i];
        // Each cell leaves a 10-unit margin. The largest pose, 220 wide and up to 427 high, fits
        // the remaining 230 × 440.
        const QPointF offset(10 + (i % perRow) * cellW, 10 + (i / perRow) * cellH);
        svg.addGroup(pose.id, svgPoseDrawing(pose, p), QRectF(0, 0, pose.width, poseHeight(pose)), offset);
    }
    return svg.document();
}

QImage blankAtlas(BlankDesign design)
{
    const BlankPalette p = paletteFor(design);
    QImage atlas = transparentCanvas(305, 202);
    QPainter painter(&atlas);
    for (const AtlasCell& cell : atlasCells())
        painter.drawImage(
            cell.rect.topLeft(), rasterise(atlasCellDrawing(cell, p), cell.rect.width(), cell.rect.height()));
    painter.end();
    return atlas;
}

QImage highlightSheet()
{
    // One translucent overlay per orientation; each is stretched over a face.
    QImage sheet = transparentCanvas(146, 45);
    QPainter painter(&sheet);
    // These four rectangles, in seat order Bottom, Right, Top, Left, are also hard-coded in the
    // contact sheet's highlight(), which cuts them back out.
    for (const QRect& r : { QRect(43, 1, 29, 43), QRect(1, 1, 40, 34), QRect(74, 1, 29, 43), QRect(105, 1, 40, 34) }) {
        Drawing d;
        const QRectF box(0, 0, r.width(), r.height());
        // The fill is a centred radial gradient that gets more opaque towards the edges (alpha 40
        // to 110), under a 1.6 px red rim inset by one pixel.
        d << filled(roundedRectPath(box.adjusted(0.5, 0.5, -0.5, -0.5), 2.5),
            Fill::radial(
                QPointF(0.5, 0.5), 0.7, { { 0.0, QColor(255, 90, 40, 40) }, { 1.0, QColor(255, 40, 20, 110) } }));
        d << stroked(roundedRectPath(box.adjusted(1, 1, -1, -1), 2.2), QColor(235, 30, 20, 220), 1.6, false);
        painter.drawImage(r.topLeft(), rasterise(d, r.width(), r.height()));
    }
    painter.end();
    return sheet;
}

QImage lastTileMarker()
{
    // A small arrow pointing down at the tile just drawn.
    Drawing d;
    QPainterPath arrow(QPointF(0.8, 0.8));
    arrow.lineTo(11.2, 0.8);
    arrow.lineTo(6, 7.4);
    arrow.closeSubpath();
    d << filled(arrow, Fill::vertical(QColor(0xff, 0xd2, 0x4a), QColor(0xe0, 0x3a, 0x1c)));
    d << stroked(arrow, QColor(0x5a, 0x14, 0x08), 0.8);
    // The triangle spans 0.8 to 11.2 across and 0.8 to 7.4 down, so it fits a 12 × 8 pixel image
    // with its point at the bottom centre.
    return rasterise(d, 12, 8);
}

QString blankFileName(BlankDesign design)
{
    // The extension decides the format: generateTileArt saves the .png names as atlases and the
    // .svg names as documents.
    switch (design) {
    case BlankDesign::Bamboo:
        return QStringLiteral("tiles-blank-default.png");
    case BlankDesign::Green1:
        return QStringLiteral("tiles-blank-green.png");
    case BlankDesign::Red:
        return QStringLiteral("tiles-blank-red.png");
    case BlankDesign::Green2:
        return QStringLiteral("tiles-blank-green.svg");
    case BlankDesign::DarkWood:
        return QStringLiteral("tiles-blank-darkwood.svg");
    }
    return {};
}

// Only Rustic is a bitmap. The contact sheet loads the one non-SVG name as the shared face strip.
QString faceFileName(FaceDesign design)
{
    switch (design) {
    case FaceDesign::Numbered:
        return QStringLiteral("tiles-fg.svg");
    case FaceDesign::HalfMarked:
        return QStringLiteral("tiles-fg-half-marked.svg");
    case FaceDesign::NoMarks:
        return QStringLiteral("tiles-fg-no-marks.svg");
    case FaceDesign::Simple:
        return QStringLiteral("tiles-fg-simple.svg");
    case FaceDesign::Rustic:
        return QStringLiteral("tiles-fg.png");
    }
    return {};
}

}
