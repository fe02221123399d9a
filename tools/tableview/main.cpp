// mj_tableview: lays a table out from a recorded state (a small JSON file, see RecordedTable.h).
//
//   mj_tableview FILE                      a window; L switches layout, D replays the deal,
//                                          X discards
//   mj_tableview FILE --png OUT --size WxH --layout compact|regular --ratio R
//                                          writes one picture and exits
#include "RecordedTable.h"
#include "ShowRecordedTable.h"
#include "TableViewer.h"
#include "app/Identity.h"
#include "base/Installed.h"
#include "scene/TileGraphics.h"
#include "sound/SoundEffects.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>

namespace {

// Prints the message with the program's prefix and gives exit status 2 for main to return.
int fail(const QString& message)
{
    std::fprintf(stderr, "mj_tableview: %s\n", qPrintable(message));
    return 2;
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Set before the cache path below, which Qt builds from the application name.
    QApplication::setApplicationName(QStringLiteral("mj_tableview"));
    registerResourceBundles();
    setupSearchPaths({});

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Lays a mahjong table out from a recorded state."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The recorded table (JSON)."));
    const QCommandLineOption pngOption(
        QStringLiteral("png"), QStringLiteral("Write one picture."), QStringLiteral("file"));
    const QCommandLineOption sizeOption(
        QStringLiteral("size"), QStringLiteral("View size WxH."), QStringLiteral("size"), QStringLiteral("1280x800"));
    const QCommandLineOption layoutOption(QStringLiteral("layout"), QStringLiteral("compact or regular."),
        QStringLiteral("layout"), QStringLiteral("regular"));
    const QCommandLineOption ratioOption(
        QStringLiteral("ratio"), QStringLiteral("Device pixel ratio."), QStringLiteral("ratio"), QStringLiteral("1"));
    parser.addOptions({ pngOption, sizeOption, layoutOption, ratioOption });
    // Qt's parser prints help and exits for --help and for unknown options.
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    // Exactly one file is accepted; none or several is an error.
    if (files.size() != 1)
        return fail(QStringLiteral("one recorded table expected"));
    QString error;
    const auto table = readRecordedTable(files.front(), &error);
    if (!table)
        return fail(error);

    // Each side takes 1 to 5 digits: "1280x800" gives 1280 by 800. "0x800" matches but fails the
    // positive check below.
    const QRegularExpressionMatch size
        = QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(parser.value(sizeOption));
    if (!size.hasMatch() || size.captured(1).toInt() <= 0 || size.captured(2).toInt() <= 0)
        return fail(QStringLiteral("--size wants WxH, got %1").arg(parser.value(sizeOption)));
    const QSize viewSize(size.captured(1).toInt(), size.captured(2).toInt());
    const QString layout = parser.value(layoutOption);
    if (layout != QLatin1String("compact") && layout != QLatin1String("regular"))
        return fail(QStringLiteral("--layout wants compact or regular, got %1").arg(layout));
    bool ratioOk = false;
    const double ratio = parser.value(ratioOption).toDouble(&ratioOk);
    // The negated range test also rejects NaN, since every comparison with NaN is false.
    if (!ratioOk || !(ratio >= 1 && ratio <= 4))
        return fail(QStringLiteral("--ratio wants a number from 1 to 4, got %1").arg(parser.value(ratioOption)));

    // Silent: the viewer plays no sounds.
    SoundEffects sounds;
    const mj::Installation installedSounds(&sounds);
    TileGraphics::Options options;
    // Tile images are cached in a tilesets folder under the application's writable cache location.
    options.folders.userCache
        = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/tilesets");
    options.devicePixelRatio = ratio;
    TileGraphics graphics(options);
    // Installed for the rest of main, so the rendering helpers and the viewer reach these graphics
    // through TileGraphics::instance().
    const mj::Installation installedGraphics(&graphics);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &graphics, &TileGraphics::onAboutToQuit);
    graphics.setTileset(0, 0);

    // Picture mode writes the image and returns without starting the event loop.
    if (parser.isSet(pngOption)) {
        const QImage image = renderRecordedTable(*table, viewSize, layout == QLatin1String("compact"), ratio);
        if (image.isNull())
            return fail(QStringLiteral("the tile images did not settle"));
        // Always saved as PNG, whatever the output name's extension.
        if (!image.save(parser.value(pngOption), "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(parser.value(pngOption)));
        // Called directly because aboutToQuit is never emitted when the event loop never runs.
        graphics.onAboutToQuit();
        return 0;
    }

    TableViewer viewer(*table, layout == QLatin1String("compact"));
    viewer.resize(viewSize);
    viewer.show();
    // Once the window is shown, its screen's pixel ratio replaces the one from --ratio.
    graphics.setDevicePixelRatio(viewer.devicePixelRatioF());
    return QApplication::exec();
}
