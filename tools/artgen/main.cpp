// mj_artgen <outdir>: draws the project's art into <outdir>/default and <outdir>/<partner>.
// Run by the build; every output is listed in resources/CMakeLists.txt.

#include "ArtOutput.h"
#include "Generators.h"
#include "Themes.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Text and font rendering need a GUI application; no display is needed to draw images.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: mj_artgen <outdir>\n");
        return 2;
    }

    artgen::ArtOutput out(QDir(args.at(1)).absolutePath());
    for (const artgen::Theme& theme : artgen::themes()) {
        artgen::generateScrollBars(out, theme);
        artgen::generateTextures(out, theme);
    }
    // Interface art, then its contact sheet from what was just written.
    const qsizetype firstInterfaceFile = out.written().size();
    for (const artgen::Theme& theme : artgen::themes())
        artgen::generateInterfaceArt(out, theme);
    artgen::generateUiContactSheet(out, QDir(args.at(1)).absolutePath(), out.written().mid(firstInterfaceFile));
    // Tile and table-scene art, then the tile contact sheet.
    for (const artgen::Theme& theme : artgen::themes()) {
        if (!artgen::generateTileArt(out, theme))
            return 1;
        artgen::generateTableScene(out, theme);
    }
    artgen::generateTileContactSheet(out, QDir(args.at(1)).absolutePath(), artgen::themes().constLast().bundle);
    if (out.failures() > 0) {
        std::fprintf(stderr, "mj_artgen: %d file(s) could not be written\n", out.failures());
        return 1;
    }
    return 0;
}
