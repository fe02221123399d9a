// The tile contact sheet: every face of every background/foreground pair at two scales, each
// background in all its poses, and the table-scene art, read back from the written files and
// put together the way the client does, so a person can judge the whole set at once.

#include "ArtOutput.h"
#include "Generators.h"
#include "Paint.h"
#include "TileArt.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <memory>

namespace artgen {

namespace {

using namespace tileart;

// The sheet width sets where text-image rows wrap and how wide the output image is.
constexpr int sheetWidth = 1320;
// The left margin for every row and label, and the top offset of the first block.
constexpr int margin = 9;
const QColor tableColour(0x1d, 0x5c, 0x3e);

// One tile design's sources, loaded the way the client loads them.
struct Design {
    // A design uses either the SVG renderer or the atlas for its bodies, and either the face SVG
    // or the strip for its faces. A null renderer selects the bitmap path.
    std::unique_ptr<QSvgRenderer> blankSvg;
    QImage atlas;
    std::unique_ptr<QSvgRenderer> faceSvg;
    QImage strip;
    bool svgBlank() const { return blankSvg != nullptr; }
    bool svgFace() const { return faceSvg != nullptr; }
};

// w and h are the face size and d is the depth of the edge below it; a negative d marks a value
// that is not used.
struct Size3 {
    int w, h, d;
};

Size3 scaled(Size3 s, double f)
{
    // Negative values pass through unscaled, so a −1 depth stays −1. Other values are truncated,
    // so 35 at scale 1.5 gives 52.
    auto t = [f](int v) { return v < 0 ? v : int(v * f); };
    return { t(s.w), t(s.h), t(s.d) };
}

QImage svgFilled(QSvgRenderer& r, const QString& id, QSize size)
{
    QImage img = transparentCanvas(size.width(), size.height());
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    r.render(&p, id, QRectF(0, 0, size.width(), size.height()));
    return img;
}

// The painter is mapped so that source (in element coordinates) lands on dest, and it is clipped
// to dest. The whole element is then rendered at its own bounds, and only the mapped part shows.
// save/restore keeps each call's transform and clip from affecting the next.
void svgMapped(QPainter& p, QSvgRenderer& r, const QString& id, const QRectF& source, const QRectF& dest)
{
    const QRectF b = r.boundsOnElement(id);
    p.save();
    p.setClipRect(dest);
    p.translate(dest.topLeft());
    p.scale(dest.width() / source.width(), dest.height() / source.height());
    p.translate(-source.topLeft());
    r.render(&p, id, b);
    p.restore();
}

QImage svgSplit(QSvgRenderer& r, const QString& id, Size3 source, Size3 dest)
{
    QImage img = transparentCanvas(dest.w, dest.h + dest.d);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF b = r.boundsOnElement(id);
    // For example, declaredBottom's source {192, 220, 69} puts the top 220/289 ≈ 76% of the
    // element into the 35-high face area and the rest into the 10-high edge. Face and edge are
    // stretched independently.
    const double faceFraction = double(source.h) / (source.h + source.d);
    const QRectF top(b.left(), b.top(), b.width(), b.height() * faceFraction);
    const QRectF bottom(b.left(), top.bottom(), b.width(), b.height() - top.height());
    svgMapped(p, r, id, top, QRectF(0, 0, dest.w, dest.h));
    svgMapped(p, r, id, bottom, QRectF(0, dest.h, dest.w, dest.d));
    return img;
}

// The element's bounds are normalised to a unit square about their centre, rotated, then stretched
// to size. A rotated face therefore still fills the whole image, whatever its aspect.
QImage svgTransformed(QSvgRenderer& r, const QString& id, QSize size, double rotation)
{
    QImage img = transparentCanvas(size.width(), size.height());
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF b = r.boundsOnElement(id);
    p.scale(size.width(), size.height());
    p.translate(0.5, 0.5);
    p.rotate(rotation);
    p.scale(1.0 / b.width(), 1.0 / b.height());
    p.translate(-b.center());
    r.render(&p, id, b);
    return img;
}

QImage cut(const QImage& atlas, const QRect& rect, double f)
{
    // The copied atlas cell is scaled by f on each axis, truncating to whole pixels.
    return atlas.copy(rect).scaled(
        int(rect.width() * f), int(rect.height() * f), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

const QStringList suffixes
    = { QStringLiteral("Bottom"), QStringLiteral("Right"), QStringLiteral("Top"), QStringLiteral("Left") };

// Kind-0 face sizes of orientations 0 and 1 and the hand face, for a background at scale s.
struct FaceSizes {
    QSize upright;
    QSize sideways;
    QSize hand;
    int handDepth;
};

// SVG blanks leave a 28 × 35 upright face (38 × 26 sideways) with a 10-deep edge, and the hand
// face is drawn 10 down. Atlas blanks have 28 × 39 and 39 × 28 faces, whose depth is unused, and a
// hand face 6 × s down.
FaceSizes faceSizes(const Design& d, double s)
{
    if (d.svgBlank()) {
        const Size3 u = scaled({ 28, 35, 10 }, s);
        const Size3 w = scaled({ 38, 26, 10 }, s);
        return { QSize(u.w, u.h), QSize(w.w, w.h), QSize(u.w, u.h), u.d };
    }
    const Size3 u = scaled({ 28, 39, -1 }, s);
    const Size3 w = scaled({ 39, 28, -1 }, s);
    return { QSize(u.w, u.h), QSize(w.w, w.h), QSize(u.w, u.h), int(6 * s) };
}

// Face (orientation, tile) as the client makes it.
QImage face(Design& d, int o, int tile, double s)
{
    const FaceSizes fs = faceSizes(d, s);
    const QString id = faceIds().at(tile);
    if (d.svgFace()) {
        const QImage f0 = svgTransformed(*d.faceSvg, id, fs.upright, 0);
        // With atlas sizes the sideways face is the upright one transposed, so rotating f0 is
        // enough. SVG sizes (28 × 35 and 38 × 26) are not transposes, so the sideways face gets
        // its own render rotated −90.
        const bool transposed = fs.sideways == fs.upright.transposed();
        if (o == 0)
            return f0;
        if (transposed)
            return f0.transformed(QTransform().rotate(-90.0 * o));
        const QImage f1 = svgTransformed(*d.faceSvg, id, fs.sideways, -90);
        if (o == 1)
            return f1;
        // Top reuses the upright render and Left reuses the sideways one, each turned 180 degrees.
        return (o == 2 ? f0 : f1).transformed(QTransform().rotate(-180));
    }
    // The strip holds 42 faces, each strip.width() / 42 wide, of which 27 × 42 pixels are taken.
    const QImage cell = d.strip.copy(tile * (d.strip.width() / 42), 0, 27, 42);
    const QSize size = o % 2 ? fs.sideways : fs.upright;
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    static const QPoint offsets[4] = { QPoint(1, 0), QPoint(2, -1), QPoint(1, -5), QPoint(-4, 1) };
    // trueMatrix moves the rotated 27 × 42 cell back to positive coordinates. Then a per-seat
    // pixel offset is applied, and the result is stretched from the atlas face size (28 × 39 or 39
    // × 28) to the target size.
    QTransform t = QImage::trueMatrix(QTransform().rotate(-90.0 * o), 27, 42);
    t *= QTransform::fromTranslate(offsets[o].x(), offsets[o].y());
    t *= o % 2 ? QTransform::fromScale(size.width() / 39.0, size.height() / 28.0)
               : QTransform::fromScale(size.width() / 28.0, size.height() / 39.0);
    p.setTransform(t);
    p.drawImage(0, 0, cell);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage handFace(Design& d, int tile, double s)
{
    const FaceSizes fs = faceSizes(d, s);
    if (d.svgFace())
        return svgFilled(*d.faceSvg, faceIds().at(tile), fs.hand);
    const QImage cell = d.strip.copy(tile * (d.strip.width() / 42), 0, 27, 42);
    QImage img = transparentCanvas(fs.hand.width(), fs.hand.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The strip cell is shifted one pixel right, like the Bottom offset in face(), then scaled
    // from 28 × 39.
    p.translate(1, 0);
    p.scale(fs.hand.width() / 28.0, fs.hand.height() / 39.0);
    p.drawImage(0, 0, cell);
    return img;
}

// Body of (orientation, kind) for kinds 0, 1, 2, 4, 6, 7, 9.
QImage bodyImage(Design& d, int o, int kind, double s)
{
    const bool up = o % 2 == 0;
    if (d.svgBlank()) {
        const Size3 upright { 28, 35, 10 };
        const Size3 sideways { 38, 26, 10 };
        const Size3 pUp { 192, 220, 69 };
        const Size3 pSide { 220, 192, 69 };
        switch (kind) {
        case 0:
            return svgSplit(*d.blankSvg, QStringLiteral("declared") + suffixes[o], up ? pUp : pSide,
                scaled(up ? upright : sideways, s));
        case 1:
            return svgSplit(*d.blankSvg, QStringLiteral("wallSingle") + suffixes[o], up ? pUp : pSide,
                scaled(up ? upright : sideways, s));
        case 2:
            // Seats 1 and 3 turn a tile upright, so they reuse the upright declared body of the
            // seat before them.
            if (o % 2)
                return bodyImage(d, o - 1, 0, s);
            // Even seats map the upright pose proportions onto sideways destination sizes.
            return svgSplit(*d.blankSvg, QStringLiteral("declared") + suffixes[o] + QStringLiteral("Turned"), pUp,
                scaled(sideways, s));
        case 4: {
            // Bottom shows only a 28 × 20 back and Top adds a 10-deep edge, while the side seats
            // are 21 wide with an 18 top and a 21 side, rendered whole into h + d rows.
            const Size3 hidden = o == 0 ? Size3 { 28, 20, 0 } : (o == 2 ? Size3 { 28, 20, 10 } : Size3 { 21, 18, 21 });
            const Size3 h = scaled(hidden, s);
            return svgFilled(*d.blankSvg, QStringLiteral("hidden") + suffixes[o], QSize(h.w, h.h + h.d));
        }
        default: {
            // n is the number of tiles: 1, 2 or 3 for kinds 5 to 7, and 2 for the indicator.
            // Multiplying both depths keeps the split proportional; for example, kind 7 upright
            // splits at 220 / (220 + 207).
            const int n = kind == 9 ? 2 : kind - 4;
            Size3 base = scaled(up ? upright : sideways, s);
            base.d *= n;
            Size3 source = up ? pUp : pSide;
            source.d *= n;
            const QString id = kind == 9
                ? QStringLiteral("wallDora") + suffixes[o]
                : QStringLiteral("wall") + QStringList { "Single", "Double", "Triple" }[n - 1] + suffixes[o];
            return svgSplit(*d.blankSvg, id, source, base);
        }
        }
    }
    // Rows are indexed by kind and columns by seat. Rows 3 and 8 are empty. Row 2 swaps in kind
    // 0's cells for turned tiles, and row 5 repeats row 1, since a single stack is the face-down
    // cell.
    static const QRect rects[10][4] = {
        { { 0, 40, 29, 43 }, { 0, 5, 40, 34 }, { 60, 40, 29, 43 }, { 224, 90, 40, 34 } },
        { { 208, 40, 29, 44 }, { 183, 90, 40, 33 }, { 148, 40, 29, 44 }, { 259, 6, 40, 33 } },
        { { 41, 5, 40, 34 }, { 0, 40, 29, 43 }, { 224, 90, 40, 34 }, { 60, 40, 29, 43 } },
        {},
        { { 268, 40, 27, 26 }, { 109, 0, 26, 39 }, { 90, 40, 27, 26 }, { 82, 0, 26, 39 } },
        { { 208, 40, 29, 44 }, { 183, 90, 40, 33 }, { 148, 40, 29, 44 }, { 259, 6, 40, 33 } },
        { { 178, 40, 29, 49 }, { 142, 90, 40, 38 }, { 118, 40, 29, 49 }, { 218, 1, 40, 38 } },
        { { 112, 90, 29, 54 }, { 71, 90, 40, 43 }, { 41, 90, 29, 54 }, { 0, 90, 40, 43 } },
        {},
        { { 41, 145, 29, 49 }, { 224, 164, 40, 38 }, { 71, 145, 29, 49 }, { 265, 164, 40, 38 } },
    };
    return cut(d.atlas, rects[kind][o], s);
}

QImage handImage(Design& d, bool lit, double s)
{
    if (d.svgBlank()) {
        const Size3 h = scaled({ 28, 35, 10 }, s);
        return svgFilled(
            *d.blankSvg, lit ? QStringLiteral("handHighlight") : QStringLiteral("hand"), QSize(h.w, h.h + h.d));
    }
    // These are the two hand cells of the atlas, 29 × 45 each.
    return cut(d.atlas, lit ? QRect(238, 40, 29, 45) : QRect(30, 40, 29, 45), s);
}

QImage highlight(const QImage& sheet, const Design& d, int o, double s)
{
    static const QRect rects[4] = { { 43, 1, 29, 43 }, { 1, 1, 40, 34 }, { 74, 1, 29, 43 }, { 105, 1, 40, 34 } };
    const FaceSizes fs = faceSizes(d, s);
    // The overlay is stretched to the face size only, so it covers the face and not the edge below
    // it.
    return sheet.copy(rects[o]).scaled(
        o % 2 ? fs.sideways : fs.upright, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Draws a face-up tile and returns its width.
int drawTile(
    QPainter& p, QPoint at, Design& d, int o, int tile, double s, bool lit = false, const QImage* sheet = nullptr)
{
    // The body and the face share a top-left corner because each face size is the top part of its
    // body. The body's width is returned so the caller can advance x.
    const QImage b = bodyImage(d, o, 0, s);
    p.drawImage(at, b);
    p.drawImage(at, face(d, o, tile, s));
    if (lit && sheet)
        p.drawImage(at, highlight(*sheet, d, o, s));
    return b.width();
}

int drawHand(QPainter& p, QPoint at, Design& d, int tile, double s, bool lit, const QImage& marker)
{
    const QImage h = handImage(d, lit, s);
    // The marker is scaled by s and centred above the hand's top edge, so it is drawn outside the
    // hand image.
    if (lit) {
        const QSize m(int(marker.width() * s), int(marker.height() * s));
        p.drawImage(QRect(at.x() + (h.width() - m.width()) / 2, at.y() - m.height(), m.width(), m.height()), marker);
    }
    p.drawImage(at, h);
    // The face starts handDepth pixels down, below the top-edge bands drawn in the hand body.
    p.drawImage(at + QPoint(0, faceSizes(d, s).handDepth), handFace(d, tile, s));
    return h.width();
}

void label(QPainter& p, QPoint at, const QString& text, int pixelSize = 13)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0xf4, 0xee, 0xd8));
    // drawText takes a baseline, so adding the pixel size makes at the text's top-left.
    p.drawText(at + QPoint(0, pixelSize), text);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened yields an empty array, and makeDesign treats an empty source as
    // not SVG.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text images of the common folder and of each language folder, a labelled block per folder
// on a checkerboard so their transparency shows. Returns the y below the last block; with no
// painter it only measures.
int drawTextImages(QPainter* p, const QString& textImagesDir, int y)
{
    // The empty name stands for the common folder itself; the others are its subfolders. A missing
    // folder lists no files and leaves only its label and spacing.
    for (const QString& language : { QString(), QStringLiteral("ja"), QStringLiteral("zh"), QStringLiteral("zh_TW") }) {
        const QDir folder(language.isEmpty() ? textImagesDir : textImagesDir + QLatin1Char('/') + language);
        if (p)
            label(*p, QPoint(margin, y),
                QStringLiteral("Text images: %1").arg(language.isEmpty() ? QStringLiteral("common (en)") : language));
        y += 20;
        int x = margin;
        int rowHeight = 0;
        for (const QString& name : folder.entryList({ QStringLiteral("*.png") }, QDir::Files, QDir::Name)) {
            const QImage image(folder.filePath(name));
            // A new row starts when an image would cross the right margin, except as a row's first
            // image, so an over-wide image still gets a row to itself.
            if (x > margin && x + image.width() > sheetWidth - margin) {
                x = margin;
                y += rowHeight + 8;
                rowHeight = 0;
            }
            if (p) {
                checkerboard(*p, QRect(QPoint(x, y), image.size()));
                p->drawImage(QPoint(x, y), image);
            }
            x += image.width() + 8;
            rowHeight = std::max(rowHeight, image.height());
        }
        y += rowHeight + 14;
    }
    return y;
}

const QStringList blankNames = { QStringLiteral("Bamboo"), QStringLiteral("Green 1"), QStringLiteral("Red"),
    QStringLiteral("Green 2"), QStringLiteral("Dark wood") };
const QStringList faceNames = { QStringLiteral("Numbered"), QStringLiteral("Mixed numbered"),
    QStringLiteral("Without numbers"), QStringLiteral("Rustic numbered"), QStringLiteral("Simple tiles") };
// The foreground list's order: the bitmap strip is position 3.
const FaceDesign faceOrder[5]
    = { FaceDesign::Numbered, FaceDesign::HalfMarked, FaceDesign::NoMarks, FaceDesign::Rustic, FaceDesign::Simple };

}

void generateTileContactSheet(ArtOutput& out, const QString& root, const QString& partnerBundle)
{
    const QString dir = root + QStringLiteral("/default/");
    // Each slot is indexed by design number. An SVG design fills blankSources and a bitmap one
    // fills atlases, leaving the other empty.
    QList<QByteArray> blankSources(5);
    QList<QImage> atlases(5);
    QList<QByteArray> faceSources(5);
    QImage strip;
    for (int b = 0; b < 5; ++b) {
        const QString name = blankFileName(BlankDesign(b));
        if (name.endsWith(QLatin1String(".svg")))
            blankSources[b] = readAll(dir + name);
        else
            atlases[b] = QImage(dir + name);
    }
    for (int f = 0; f < 5; ++f) {
        // faceOrder maps list position to design, so the single bitmap face (Rustic) is loaded
        // into the shared strip.
        const QString name = faceFileName(faceOrder[f]);
        if (name.endsWith(QLatin1String(".svg")))
            faceSources[f] = readAll(dir + name);
        else
            strip = QImage(dir + name);
    }
    const QImage sheetImage(dir + QStringLiteral("tile-highlights-red.png"));
    const QImage marker(dir + QStringLiteral("last-tile-marker.png"));

    // Each call builds fresh renderers owned by the returned Design, which is moved out because it
    // holds unique_ptrs.
    auto makeDesign = [&](int b, int f) {
        Design d;
        if (!blankSources[b].isEmpty())
            d.blankSvg = std::make_unique<QSvgRenderer>(blankSources[b]);
        else
            d.atlas = atlases[b];
        if (!faceSources[f].isEmpty())
            d.faceSvg = std::make_unique<QSvgRenderer>(faceSources[f]);
        else
            d.strip = strip;
        return d;
    };

    // One block is an 18-pixel label, a 51-pixel row at scale 1 and two 96-pixel rows at scale 2,
    // so 261 pixels. The 25 pairs take 6525 pixels.
    const int blockHeight = 18 + 51 + 2 * 96;
    const int posesHeight = 5 * 340 + 24;
    const int sceneHeight = 520;
    const QString textImagesDir = dir + QStringLiteral("text-images");
    // A painter-less pass measures the text-image section, so the sheet can be allocated at its
    // final height before anything is drawn.
    const int textImagesHeight = drawTextImages(nullptr, textImagesDir, 0);
    QImage sheet(sheetWidth, margin + 25 * blockHeight + posesHeight + sceneHeight + textImagesHeight,
        QImage::Format_ARGB32_Premultiplied);
    sheet.fill(tableColour);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    int y = margin;
    for (int b = 0; b < 5; ++b) {
        for (int f = 0; f < 5; ++f) {
            Design d = makeDesign(b, f);
            label(p, QPoint(margin, y),
                QStringLiteral("%1 + %2   (%3 + %4)   scale 1 and 2")
                    .arg(blankNames[b], faceNames[f], blankFileName(BlankDesign(b)), faceFileName(faceOrder[f])));
            y += 18;
            int x = margin;
            // All 42 faces at scale 1, each body width plus 2 pixels.
            for (int t = 0; t < 42; ++t)
                x += drawTile(p, QPoint(x, y), d, 0, t, 1.0) + 2;
            y += 51;
            for (int row = 0; row < 2; ++row) {
                x = margin;
                // At scale 2 the 42 faces are split into two rows of 21 to fit the sheet width.
                for (int t = row * 21; t < row * 21 + 21; ++t)
                    x += drawTile(p, QPoint(x, y), d, 0, t, 2.0) + 4;
                y += 96;
            }
        }
    }

    // Every pose of each background at scale 2, with faces of the matching foreground.
    label(p, QPoint(margin, y),
        QStringLiteral("Poses at scale 2: hand, hand highlighted, face up (4 seats, one highlighted), "
                       "turned, face down, concealed, stacks of 1-3, indicator"));
    y += 24;
    for (int b = 0; b < 5; ++b) {
        // Here each background is shown with the foreground at the same list position.
        Design d = makeDesign(b, b);
        label(p, QPoint(margin, y), blankNames[b] + QStringLiteral(" with ") + faceNames[b]);
        // First row: the tiles that show faces.
        int top = y + 38;
        int x = margin;
        x += drawHand(p, QPoint(x, top), d, 22, 2.0, false, marker) + 6;
        x += drawHand(p, QPoint(x, top), d, 27, 2.0, true, marker) + 16;
        for (int o = 0; o < 4; ++o)
            x += drawTile(p, QPoint(x, top), d, o, o == 0 ? 0 : 9 + 8 * o, 2.0, o == 1, &sheetImage) + 8;
        x += 8;
        for (int o : { 0, 2 }) {
            const QImage turned = bodyImage(d, o, 2, 2.0);
            p.drawImage(QPoint(x, top), turned);
            // Turned tiles on seats 0 and 2 carry sideways faces, taken from seats 1 and 3.
            p.drawImage(QPoint(x, top), face(d, o == 0 ? 1 : 3, 31, 2.0));
            x += turned.width() + 8;
        }
        x += 8;
        for (int o = 0; o < 4; ++o) {
            const QImage dora = bodyImage(d, o, 9, 2.0);
            p.drawImage(QPoint(x, top), dora);
            p.drawImage(QPoint(x, top), face(d, o, 33 + o, 2.0));
            x += dora.width() + 8;
        }
        // Second row: backs, concealed tiles and the wall.
        top += 150;
        x = margin;
        for (int kind : { 1, 4, 6, 7 }) {
            for (int o = 0; o < 4; ++o) {
                const QImage img = bodyImage(d, o, kind, 2.0);
                p.drawImage(QPoint(x, top), img);
                x += img.width() + 6;
            }
            x += 14;
        }
        y += 340;
    }

    // The table scene.
    label(p, QPoint(margin, y),
        QStringLiteral("Table scene: seat markers (4 seats, plain and active), prevalent markers, "
                       "riichi sticks, background and pattern"));
    y += 24;
    {
        QSvgRenderer winds(readAll(dir + QStringLiteral("wind-indicators.svg")));
        double ref = -1;
        // The seat markers share the widest of these three elements as their reference, so blank,
        // seat and glow layers line up at one scale.
        for (const char* id : { "east", "blank", "glow" })
            ref = std::max(ref, winds.boundsOnElement(QLatin1String(id)).width());
        auto marker = [&](const QString& id, double scale, double refWidth, int seat) {
            // At scale 1.5 each marker is a 93-pixel square on a 100-pixel pitch. The reference
            // width maps to the full square, and each seat turns its marker a further −90 degrees.
            const int side = int(std::ceil(62 * scale));
            QImage img = transparentCanvas(side, side);
            QPainter mp(&img);
            mp.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            mp.translate(31 * scale, 31 * scale);
            mp.scale(62 * scale, 62 * scale);
            mp.scale(1.0 / refWidth, 1.0 / refWidth);
            mp.rotate(seat * -90.0);
            const QRectF bounds = winds.boundsOnElement(id);
            mp.translate(-bounds.center());
            winds.render(&mp, id, bounds);
            return img;
        };
        const QStringList seat = { "east", "south", "west", "north" };
        const QStringList prevalent = { "prevalentEast", "prevalentSouth", "prevalentWest", "prevalentNorth" };
        int x = margin;
        for (int active = 0; active < 2; ++active) {
            for (int s = 0; s < 4; ++s) {
                p.drawImage(QPoint(x, y), marker(QStringLiteral("blank"), 1.5, ref, s));
                p.drawImage(QPoint(x, y), marker(seat[s], 1.5, ref, s));
                if (active)
                    p.drawImage(QPoint(x, y), marker(QStringLiteral("glow"), 1.5, ref, s));
                x += 100;
            }
        }
        for (int w = 0; w < 4; ++w) {
            // Each prevalent marker is scaled by its own width, so each one fills the square.
            p.drawImage(QPoint(x, y), marker(prevalent[w], 1.5, winds.boundsOnElement(prevalent[w]).width(), 0));
            x += 100;
        }

        QSvgRenderer stick(readAll(dir + QStringLiteral("riichi-stick.svg")));
        const QRectF sb = stick.boundsOnElement(QStringLiteral("stick"));
        for (double scale : { 1.0, 2.0 }) {
            const int thick = int(15 * scale);
            // The length keeps the stick element's aspect ratio at a thickness of 15 or 30 pixels.
            // Three sticks are stacked per scale, with the scale-2 set 200 pixels further right.
            const int length = int(thick * sb.width() / sb.height());
            for (int i = 0; i < 3; ++i)
                stick.render(&p, QStringLiteral("stick"),
                    QRectF(margin + (scale - 1) * 200, y + 110 + i * thick, length, thick));
        }

        // These two files come from the partner bundle, not from default.
        const QImage background(root + QLatin1Char('/') + partnerBundle + QStringLiteral("/game-bg-image.svg"));
        const QImage pattern(root + QLatin1Char('/') + partnerBundle + QStringLiteral("/game-bg-pattern.jpg"));
        const QRect area(margin + 560, y + 100, 480, 300);
        QImage scene(area.size(), QImage::Format_ARGB32_Premultiplied);
        scene.fill(Qt::white);
        {
            QPainter sp(&scene);
            sp.setRenderHint(QPainter::SmoothPixmapTransform);
            if (!background.isNull())
                sp.drawImage(scene.rect(), background);
            // The pattern is multiplied over the background, or over plain white when the SVG did
            // not load as an image.
            sp.setCompositionMode(QPainter::CompositionMode_Multiply);
            sp.fillRect(scene.rect(), QBrush(pattern));
        }
        p.drawImage(area.topLeft(), scene);
        if (background.isNull())
            label(p, area.topLeft() + QPoint(10, 10), QStringLiteral("game-bg-image.svg did not load as an image"));
        // The pattern tiled two by two, to show its seams.
        for (int i = 0; i < 4; ++i)
            p.drawImage(QPoint(area.right() + 20 + (i % 2) * 100, area.top() + (i / 2) * 100), pattern,
                QRect(i % 2 ? 0 : 156, i / 2 ? 0 : 156, 100, 100));
    }
    y += sceneHeight;
    // This draws with the same inputs as the measuring pass, so the text images fill exactly the
    // height reserved for them.
    drawTextImages(&p, textImagesDir, y);
    p.end();
    // The contact sheet goes to the "." bundle rather than into the default or partner bundle.
    out.save(QStringLiteral("."), QStringLiteral("contact-tiles.png"), sheet);
}

}
