// Every pair of the bundled tile backgrounds and foregrounds renders a complete set: every body,
// face, hand face, hand picture and highlight has something visible, and the set's geometry is
// what the cache check expects.
#include "app/Identity.h"
#include "scene/TileImages.h"
#include "support/TestEnv.h"

#include <QTest>

namespace {

// Five backgrounds, in PNG and SVG, crossed with five foregrounds.
const QStringList backgrounds = { "resources:/tiles-blank-default.png", "resources:/tiles-blank-green.png",
    "resources:/tiles-blank-red.png", "resources:/tiles-blank-green.svg", "resources:/tiles-blank-darkwood.svg" };
const QStringList foregrounds = { "resources:/tiles-fg.svg", "resources:/tiles-fg-half-marked.svg",
    "resources:/tiles-fg-no-marks.svg", "resources:/tiles-fg.png", "resources:/tiles-fg-simple.svg" };

// Non-empty with at least one pixel that is not fully transparent.
bool visible(const QImage& image)
{
    // A null image counts as invisible.
    if (image.isNull())
        return false;
    for (int y = 0; y < image.height(); ++y) {
        // Each scan line is read as 32-bit QRgb values. The first pixel with any alpha ends the
        // search.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0)
                return true;
    }
    return false;
}

}

class TestTileDesigns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setupSearchPaths({}); }

    void design_data()
    {
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("foreground");
        QTest::addColumn<double>("scale");
        // Every pair is rendered at scales 1 and 1.5, giving 50 rows.
        for (double scale : { 1.0, 1.5 })
            for (const QString& background : backgrounds)
                for (const QString& foreground : foregrounds)
                    QTest::addRow("%s %s %g", qPrintable(background.mid(11)), qPrintable(foreground.mid(11)), scale)
                        << background << foreground << scale;
    }

    void design()
    {
        QFETCH(QString, background);
        QFETCH(QString, foreground);
        QFETCH(double, scale);
        // One red highlight file serves every pair.
        const TileSources sources { background, foreground, "resources:/tile-highlights-red.png" };
        const TileImages images(sources, { scale, scale, scale });
        // A set just rendered from these sources must pass the same geometry check the cache
        // applies.
        QVERIFY(images.matchesGeometry(sources));
        for (int o = 0; o < TileImages::Orientations; ++o) {
            for (int k : { 0, 1, 2, 4, 5, 6, 7, 9 })
                QVERIFY2(visible(images.background(o, k)), qPrintable(QStringLiteral("body %1 %2").arg(o).arg(k)));
            // Kinds 3 and 8 have no body picture in any orientation.
            QVERIFY(images.background(o, 3).isNull());
            QVERIFY(images.background(o, 8).isNull());
            for (int t = 0; t < TileImages::Tiles; ++t)
                QVERIFY2(visible(images.face(o, t)), qPrintable(QStringLiteral("face %1 %2").arg(o).arg(t)));
            QVERIFY2(visible(images.highlight(o)), qPrintable(QStringLiteral("highlight %1").arg(o)));
        }
        for (int t = 0; t < TileImages::Tiles; ++t)
            QVERIFY2(visible(images.handFace(t)), qPrintable(QStringLiteral("hand face %1").arg(t)));
        QVERIFY(visible(images.hand(false)));
        QVERIFY(visible(images.hand(true)));
        QVERIFY(visible(images.handShade()));
    }
};

MJ_TEST_MAIN(TestTileDesigns)
#include "tst_tiledesigns.moc"
