// Writes the tile art and the table-scene art into their bundles.

#include "ArtOutput.h"
#include "Generators.h"
#include "Glyphs.h"
#include "Themes.h"
#include "TileArt.h"

#include <cstdio>

namespace artgen {

namespace {

// The tile designs and the markers are common to all skins; the partner brings the table.
bool isCommonBundle(const Theme& theme)
{
    return theme.bundle == QLatin1String("default");
}

}

bool generateTileArt(ArtOutput& out, const Theme& theme)
{
    // Any bundle other than "default" returns success without writing, so the shared tile art is
    // written only once; partner bundles get only the table scene from generateTableScene.
    if (!isCommonBundle(theme))
        return true;
    QString problem;
    // This is checked before any file is saved, so when the lettering cannot be drawn the bundle
    // gets no tile art at all, and the reason it reports goes to stderr.
    if (!letteringAvailable(&problem)) {
        std::fprintf(stderr, "mj_artgen: cannot draw the tile lettering: %s\n", qPrintable(problem));
        return false;
    }
    using namespace tileart;
    // These three designs become PNG atlases and the next two become SVG documents; the split must
    // agree with the extensions that blankFileName returns, because the contact sheet picks its
    // loader by extension.
    for (BlankDesign b : { BlankDesign::Bamboo, BlankDesign::Green1, BlankDesign::Red })
        out.save(theme.bundle, blankFileName(b), blankAtlas(b));
    for (BlankDesign b : { BlankDesign::Green2, BlankDesign::DarkWood })
        out.saveFile(theme.bundle, blankFileName(b), blankSvg(b));
    for (FaceDesign f : { FaceDesign::Numbered, FaceDesign::HalfMarked, FaceDesign::NoMarks, FaceDesign::Simple })
        out.saveFile(theme.bundle, faceFileName(f), faceSvg(f));
    out.save(theme.bundle, faceFileName(FaceDesign::Rustic), faceStrip());
    out.save(theme.bundle, QStringLiteral("tile-highlights-red.png"), highlightSheet());
    out.save(theme.bundle, QStringLiteral("last-tile-marker.png"), lastTileMarker());
    return true;
}

void generateTableScene(ArtOutput& out, const Theme& theme)
{
    using namespace tileart;
    // The common bundle gets the wind markers and the riichi stick; any other bundle gets its
    // themed background image and a JPEG pattern saved at quality 92.
    if (isCommonBundle(theme)) {
        out.saveFile(theme.bundle, QStringLiteral("wind-indicators.svg"), windIndicatorsSvg());
        out.saveFile(theme.bundle, QStringLiteral("riichi-stick.svg"), riichiStickSvg());
    } else {
        out.saveFile(theme.bundle, QStringLiteral("game-bg-image.svg"), gameBackgroundSvg(theme));
        out.save(theme.bundle, QStringLiteral("game-bg-pattern.jpg"), gameBackgroundPattern(theme), 92);
    }
}

}
