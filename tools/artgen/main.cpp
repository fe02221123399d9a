// mj_artgen <outdir> [group...]: draws the project's art into <outdir>/default and
// <outdir>/<partner>. Run by the build; every output is listed in resources/CMakeLists.txt.
//
// Without groups everything is drawn in one run. The build runs one process per group instead,
// side by side; the groups share no state, so either way gives the same files:
//   scroll         scroll bars and wood textures
//   interface      icons, panels, logo, avatars, text images, splash
//   tiles          tile designs and the table scene
//   contact-ui     <outdir>/contact-ui.png, after "interface"
//   contact-tiles  <outdir>/contact-tiles.png, after "interface" and "tiles"
// The interface sheet lays its pictures out in the order they were written: "interface" leaves
// that order in <outdir>/../art-interface-order.txt for "contact-ui" to read.

#include "ArtOutput.h"
#include "Generators.h"
#include "Themes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

const QStringList allGroups { QStringLiteral("scroll"), QStringLiteral("interface"), QStringLiteral("tiles"),
    QStringLiteral("contact-ui"), QStringLiteral("contact-tiles") };

// Beside the output folder, not in it: the folder holds exactly the art.
QString interfaceOrderFile(const QString& root)
{
    return QFileInfo(root).absolutePath() + QStringLiteral("/art-interface-order.txt");
}

bool writeInterfaceOrder(const QString& root, const QStringList& files)
{
    QSaveFile file(interfaceOrderFile(root));
    return file.open(QIODevice::WriteOnly) && file.write((files.join(QLatin1Char('\n')) + u'\n').toUtf8()) >= 0
        && file.commit();
}

bool readInterfaceOrder(const QString& root, QStringList* files)
{
    QFile file(interfaceOrderFile(root));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *files = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return true;
}

}

int main(int argc, char** argv)
{
    // Text and font rendering need a GUI application; no display is needed to draw images.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QCoreApplication::arguments();
    const QStringList groups = args.mid(2);
    bool usable = args.size() >= 2 && !args.at(1).startsWith(QLatin1Char('-'));
    for (const QString& group : groups)
        usable = usable && allGroups.contains(group);
    if (!usable) {
        std::fprintf(stderr, "usage: mj_artgen <outdir> [%s]...\n", qPrintable(allGroups.join(QLatin1Char('|'))));
        return 2;
    }
    const bool all = groups.isEmpty();
    const auto wanted = [&](const char* group) { return all || groups.contains(QLatin1String(group)); };

    const QString root = QDir(args.at(1)).absolutePath();
    artgen::ArtOutput out(root);
    if (wanted("scroll")) {
        for (const artgen::Theme& theme : artgen::themes()) {
            artgen::generateScrollBars(out, theme);
            artgen::generateTextures(out, theme);
        }
    }
    QStringList interfaceFiles;
    if (wanted("interface")) {
        const qsizetype firstInterfaceFile = out.written().size();
        for (const artgen::Theme& theme : artgen::themes())
            artgen::generateInterfaceArt(out, theme);
        interfaceFiles = out.written().mid(firstInterfaceFile);
        if (!all && !writeInterfaceOrder(root, interfaceFiles)) {
            std::fprintf(stderr, "mj_artgen: cannot write %s\n", qPrintable(interfaceOrderFile(root)));
            return 1;
        }
    }
    if (wanted("contact-ui")) {
        if (!all && !readInterfaceOrder(root, &interfaceFiles)) {
            std::fprintf(
                stderr, "mj_artgen: cannot read %s; draw \"interface\" first\n", qPrintable(interfaceOrderFile(root)));
            return 1;
        }
        artgen::generateUiContactSheet(out, root, interfaceFiles);
    }
    if (wanted("tiles")) {
        for (const artgen::Theme& theme : artgen::themes()) {
            if (!artgen::generateTileArt(out, theme))
                return 1;
            artgen::generateTableScene(out, theme);
        }
    }
    if (wanted("contact-tiles"))
        artgen::generateTileContactSheet(out, root, artgen::themes().constLast().bundle);
    if (out.failures() > 0) {
        std::fprintf(stderr, "mj_artgen: %d file(s) could not be written\n", out.failures());
        return 1;
    }
    return 0;
}
