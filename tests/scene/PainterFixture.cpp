/*
 * Writes a small tile art set into a folder and provides the pixel probes the painter tests use on
 * it. The Art constructor writes an SVG background with one flat rectangle per element id, an SVG
 * face sheet, a bitmap atlas and a highlight sheet, and records each colour so a test can look up
 * which picture a pixel came from. Construction throws if a file cannot be written or if any two
 * pictures share an RGB value. graphics() wires a TileGraphics whose render callback always draws
 * from the art's SVG sources. The free functions then read back what a painter drew on a canvas.
 */
#include "PainterFixture.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace painterfixture {

namespace {

// Indexed by orientation 0 to 3; suffix() indexes this array without a range check.
const char* const suffixes[] = { "Bottom", "Right", "Top", "Left" };

// The atlas rectangles a bitmap background is cut from (left, top, width, height).
const QRect atlasRects[] = {
    { 0, 40, 29, 43 }, { 0, 5, 40, 34 }, { 60, 40, 29, 43 }, { 224, 90, 40, 34 }, // face up
    { 208, 40, 29, 44 }, { 183, 90, 40, 33 }, { 148, 40, 29, 44 }, { 259, 6, 40, 33 }, // face down, single
    { 41, 5, 40, 34 }, // turned, bottom (top is the face-up left rectangle)
    { 268, 40, 27, 26 }, { 109, 0, 26, 39 }, { 90, 40, 27, 26 }, { 82, 0, 26, 39 }, // hidden
    { 178, 40, 29, 49 }, { 142, 90, 40, 38 }, { 118, 40, 29, 49 }, { 218, 1, 40, 38 }, // double
    { 112, 90, 29, 54 }, { 71, 90, 40, 43 }, { 41, 90, 29, 54 }, { 0, 90, 40, 43 }, // triple
    { 41, 145, 29, 49 }, { 224, 164, 40, 38 }, { 71, 145, 29, 49 }, { 265, 164, 40, 38 }, // indicator
    { 30, 40, 29, 45 }, { 238, 40, 29, 45 }, // hand, highlighted hand
};

// One rectangle per orientation, filled with highlight(o) on the 150 by 50 highlights sheet.
const QRect highlightRects[] = { { 43, 1, 29, 43 }, { 1, 1, 40, 34 }, { 74, 1, 29, 43 }, { 105, 1, 40, 34 } };

// Builds 27 suit ids followed by 15 named ids, 42 in all. A face's position in this list is the
// tile number passed to face(t).
QStringList faceIds()
{
    QStringList ids;
    for (const char* suit : { "bamboo", "character", "circle" })
        for (int n = 1; n <= 9; ++n)
            ids << QStringLiteral("%1_%2").arg(QLatin1String(suit)).arg(n);
    for (const char* name :
        { "east_wind", "south_wind", "west_wind", "north_wind", "green_dragon", "red_dragon", "white_dragon",
            "plum_blossom", "orchid", "chrysanthemum", "bamboo", "spring", "summer", "autumn", "winter" })
        ids << QLatin1String(name);
    return ids;
}

// Throws on a failed open or a short write, so the Art constructor stops instead of leaving a
// partial fixture.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write fixture " + path.toStdString());
}

}

// Gives 4 fixed ids plus 6 stems times 4 suffixes, 28 in all. Their order sets each element's hue
// in the constructor.
QStringList backgroundIds()
{
    QStringList ids { QStringLiteral("hand"), QStringLiteral("handHighlight"), QStringLiteral("declaredTopTurned"),
        QStringLiteral("declaredBottomTurned") };
    for (const char* stem : { "declared", "wallSingle", "wallDouble", "wallTriple", "wallDora", "hidden" })
        for (const char* s : suffixes)
            ids << QLatin1String(stem) + QLatin1String(s);
    return ids;
}

QString suffix(int orientation)
{
    return QLatin1String(suffixes[orientation]);
}

// The atlas map is keyed by this string because QMap needs an ordering and QRect has none. For
// example, {0, 40, 29, 43} gives "0,40,29,43".
QString Art::key(const QRect& rect)
{
    return QStringLiteral("%1,%2,%3,%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

Art::Art(const QString& folder)
    : m_folder(folder)
{
    // If mkpath fails, the first writeFile below throws.
    QDir().mkpath(folder);

    // Background: one flat rectangle per element, side by side.
    const QStringList ids = backgroundIds();
    QString svg;
    QTextStream out(&svg);
    // Each element gets its own 250-wide column holding a 200-wide rectangle, so 28 ids make the
    // sheet 7000 wide.
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << ids.size() * 250 << "\" height=\"320\">\n";
    for (int i = 0; i < ids.size(); ++i) {
        // Hues step by 359 / 28 in integer division, so element 1 gets hue 12. Converting back
        // through rgba() gives an RGB-spec colour, which compares equal to the colours at() reads.
        const QColor colour = QColor::fromRgba(QColor::fromHsv(i * 359 / ids.size(), 200, 220).rgba());
        m_elements.insert(ids[i], colour);
        out << "<rect id=\"" << ids[i] << "\" x=\"" << i * 250 << "\" y=\"10\" width=\"200\" height=\"300\" fill=\""
            << colour.name() << "\"/>\n";
    }
    out << "</svg>\n";
    out.flush();
    writeFile(folder + QStringLiteral("/blank.svg"), svg.toUtf8());

    // Faces: a flat face per tile with its top-left quarter marked.
    const QStringList faces = faceIds();
    QString fg;
    QTextStream fout(&fg);
    fout << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << faces.size() * 250 << "\" height=\"240\">\n";
    // Each face sits in a 250-wide column: a 192 by 220 face, then a 96 by 110 rectangle in mark()
    // over its top-left quarter.
    for (int t = 0; t < faces.size(); ++t) {
        fout << "<g id=\"" << faces[t] << "\"><rect x=\"" << t * 250
             << "\" y=\"10\" width=\"192\" height=\"220\" fill=\"" << face(t).name() << "\"/><rect x=\"" << t * 250
             << "\" y=\"10\" width=\"96\" height=\"110\" fill=\"" << mark().name() << "\"/></g>\n";
    }
    fout << "</svg>\n";
    fout.flush();
    writeFile(folder + QStringLiteral("/faces.svg"), fg.toUtf8());

    // Atlas: one flat colour per distinct rectangle.
    QImage atlas(320, 210, QImage::Format_ARGB32);
    atlas.fill(Qt::transparent);
    {
        QPainter painter(&atlas);
        int i = 0;
        for (const QRect& rect : atlasRects) {
            // Same hue spread as the elements, over the 27 rectangles, but with a lower saturation
            // and value than the elements.
            const QColor colour
                = QColor::fromRgba(QColor::fromHsv(i * 359 / int(std::size(atlasRects)), 160, 200).rgba());
            m_atlas.insert(key(rect), colour);
            painter.fillRect(rect, colour);
            ++i;
        }
    }
    if (!atlas.save(folder + QStringLiteral("/blank.png")))
        throw std::runtime_error("cannot write fixture atlas");

    // The highlight rectangles reach x 145 and y 44, inside this 150 by 50 sheet.
    QImage highlights(150, 50, QImage::Format_ARGB32);
    highlights.fill(Qt::transparent);
    {
        QPainter painter(&highlights);
        for (int o = 0; o < 4; ++o)
            painter.fillRect(highlightRects[o], highlight(o));
    }
    if (!highlights.save(folder + QStringLiteral("/highlights.png")))
        throw std::runtime_error("cannot write fixture highlights");

    // Probes rely on telling every picture apart.
    QSet<QRgb> seen;
    for (const QColor& c : m_elements)
        seen.insert(c.rgb());
    for (const QColor& c : m_atlas)
        seen.insert(c.rgb());
    // 42 matches the number of ids faceIds() returns.
    for (int t = 0; t < 42; ++t)
        seen.insert(face(t).rgb());
    for (int o = 0; o < 4; ++o)
        seen.insert(highlight(o).rgb());
    seen.insert(mark().rgb());
    // 28 elements, 27 atlas keys, 42 faces, 4 highlights and the mark must give 102 distinct
    // colours.
    if (seen.size() != m_elements.size() + m_atlas.size() + 42 + 4 + 1)
        throw std::logic_error("fixture colours collide");
}

TileSources Art::svg() const
{
    return { m_folder + QStringLiteral("/blank.svg"), m_folder + QStringLiteral("/faces.svg"),
        m_folder + QStringLiteral("/highlights.png") };
}

TileSources Art::atlas() const
{
    return { m_folder + QStringLiteral("/blank.png"), m_folder + QStringLiteral("/faces.svg"),
        m_folder + QStringLiteral("/highlights.png") };
}

// Builds images from exactly the given sources, scale and ratio, with no caching.
std::unique_ptr<TileImages> Art::render(const TileSources& sources, const TileScale& scale, qreal ratio) const
{
    return std::make_unique<TileImages>(sources, scale, ratio);
}

// Hue is tile * 8, so tiles 0 to 41 take hues 0 to 328, at saturation 120 and value 150.
QColor Art::face(int tile)
{
    return QColor::fromRgba(QColor::fromHsv(tile * 8, 120, 150).rgba());
}

// Orientations 0 to 3 take hues 45, 135, 225 and 315, at full saturation.
QColor Art::highlight(int orientation)
{
    return QColor::fromRgba(QColor::fromHsv(orientation * 90 + 45, 255, 120).rgba());
}

std::unique_ptr<TileGraphics> graphics(const Art& art)
{
    TileGraphics::Options options;
    options.folders.userCache = QDir::tempPath() + QStringLiteral("/tilesets");
    options.folders.preRendered.clear();
    options.devicePixelRatio = 1;
    // Ignores the requested sources and always renders art.svg(). art is captured by reference.
    options.render = [&art](const TileSources&, const TileScale& scale, qreal ratio) {
        return art.render(art.svg(), scale, ratio);
    };
    return std::make_unique<TileGraphics>(options);
}

QImage canvas(int width, int height, qreal ratio)
{
    // The device size is rounded, so 120 logical pixels at ratio 1.5 give 180 device pixels.
    QImage image(qRound(width * ratio), qRound(height * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

QColor at(const QImage& image, QPoint p)
{
    // A point outside the image yields an invalid QColor, so a comparison with any real colour
    // fails instead of reading out of range.
    if (!image.rect().contains(p))
        return QColor();
    return QColor::fromRgba(image.pixel(p));
}

QRect drawnRect(const QImage& image)
{
    // Starts null and unites a 1 by 1 rectangle per visible pixel. An untouched canvas returns a
    // null rectangle.
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                drawn |= QRect(x, y, 1, 1);
    return drawn;
}

bool contains(const QImage& image, const QColor& colour)
{
    // Compares raw pixel words. In a premultiplied image these equal the plain ARGB only for
    // opaque colours.
    const QRgb wanted = colour.rgba();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == wanted)
                return true;
    return false;
}

QColor shaded(const QColor& colour, int alpha)
{
    // Scales each channel by (255 - alpha) / 255, rounded: red 200 under alpha 64 gives (200 * 191
    // + 127) / 255 = 150. The colour's own alpha is kept.
    const auto channel = [alpha](int c) { return (c * (255 - alpha) + 127) / 255; };
    return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()), colour.alpha());
}

int distance(const QColor& a, const QColor& b)
{
    // The largest single-channel gap: (10, 20, 30, 255) against (12, 15, 30, 255) gives 5.
    return std::max({ std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()),
        std::abs(a.alpha() - b.alpha()) });
}

}
