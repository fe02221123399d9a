// Whole tables on the bundled art, rendered as the window shows them: every recorded fixture in
// both layouts at pixel ratios 1 and 2 kept as pictures in the build folder, pixel probes of the
// faces where the layout put tiles, the turned riichi discard, the wall's indicators, a tile
// lifted under the mouse and the shadows, and the viewer writing a picture as a child process.
//
// Run a second time with QT_SCALE_FACTOR=2: the probes then work at the screen's ratio 2.
#include "TableFixture.h"
#include "scene/DiscardView.h"
#include "scene/GameGraphicsScene.h"
#include "scene/GameTableLayout.h"
#include "scene/HandView.h"
#include "scene/TableItems.h"
#include "scene/TileGraphics.h"
#include "scene/TileView.h"
#include "support/ChildProcess.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "tableview/RecordedTable.h"
#include "tableview/ShowRecordedTable.h"
#include "tableview/TableViewer.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTest>

#include <cmath>

namespace {

// Each name is the base name of a JSON file in the fixtures folder, and the name drives the data
// rows of the render and probe tests below. readsEveryFixture keeps its own rows with the expected
// ruleset and seat count, so a name added here is rendered and probed but not checked there until
// it gets a row of its own.
const QStringList fixtures = { "japanese-riichi", "classic-flowers", "kansai-three", "two-seats", "hong-kong" };

QString fixturePath(const QString& name)
{
    // MJ_TABLEVIEW_FIXTURES is a string literal joined to the pattern at compile time, so
    // "two-seats" becomes that folder followed by "/two-seats.json".
    return QStringLiteral(MJ_TABLEVIEW_FIXTURES "/%1.json").arg(name);
}

// Callers need the table by value. So a file that cannot be read stops the whole run through
// qFatal, with the reader's error text, and does not merely fail one row.
RecordedTable fixture(const QString& name)
{
    QString error;
    const auto table = readRecordedTable(fixturePath(name), &error);
    if (!table)
        qFatal("fixture %s: %s", qPrintable(name), qPrintable(error));
    return *table;
}

// Walks down through children that are not tiles, such as rows and groups, but does not go on
// below a TileView. Hidden tiles are kept, and the order follows childItems(). Callers rely on
// that order for hand.front(), hand.back() and hand[3].
QList<TileView*> tilesOf(const QGraphicsItem* group)
{
    QList<TileView*> list;
    for (QGraphicsItem* child : group->childItems()) {
        if (auto* tileItem = dynamic_cast<TileView*>(child))
            list.append(tileItem);
        else
            list.append(tilesOf(child));
    }
    return list;
}

// scene->items() already lists nested items, so no recursion is needed here. Unlike tilesOf, only
// visible tiles are taken.
QList<TileView*> allTiles(QGraphicsScene* scene)
{
    QList<TileView*> list;
    for (QGraphicsItem* item : scene->items()) {
        if (auto* tileItem = dynamic_cast<TileView*>(item); tileItem && tileItem->isVisible())
            list.append(tileItem);
    }
    return list;
}

// The item painted alone, where it stands in the scene, into a transparent picture of the
// render's size and ratio.
QImage alone(const QGraphicsItem* item, const QImage& like)
{
    // The picture takes the render's pixel size and ratio, so the painter works in scene units
    // just as the render does. Without the ratio, a tile at ratio 2 would land at half its place.
    QImage image(like.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(like.devicePixelRatio());
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Only this item is painted, with its own scene transform. Its parents and siblings are not
    // drawn, which is what makes the comparison with the full render meaningful.
    painter.setTransform(item->sceneTransform());
    QStyleOptionGraphicsItem option;
    option.exposedRect = item->boundingRect();
    // paint() is a non-const member of QGraphicsItem, hence the cast. No widget is passed.
    const_cast<QGraphicsItem*>(item)->paint(&painter, &option, nullptr);
    painter.end();
    return image;
}

QRect devicePixels(const QRectF& logical, qreal ratio)
{
    // Scales the logical rectangle by the ratio and rounds outward to whole pixels. For example,
    // (10.3, 5, 20 x 10) at ratio 2 is (20.6, 10, 40 x 20), which becomes QRect(20, 10, 41, 20).
    return QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect();
}

// Of the opaque pixels the item draws alone inside its middle half, the share the whole render
// shows unchanged.
double shownShare(const QGraphicsItem* item, const QImage& render)
{
    const QImage solo = alone(item, render);
    const QRectF r = item->sceneBoundingRect();
    // Trims a quarter of the width and height from each side, so a 40 x 56 tile is probed over its
    // central 20 x 28. This keeps the edges, where shadows and neighbours may overlap, out of the
    // count. Clipping to the render keeps every pixel() call inside the image.
    const QRect middle = devicePixels(
        r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4), render.devicePixelRatio())
                             .intersected(render.rect());
    int opaque = 0;
    int same = 0;
    // QRect's bottom() and right() are the last pixel rows and columns, so both loops include
    // them.
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        for (int x = middle.left(); x <= middle.right(); ++x) {
            const QRgb s = solo.pixel(x, y);
            // Only fully opaque pixels of the lone picture count, so anti-aliased and transparent
            // parts never weigh in.
            if (qAlpha(s) != 255)
                continue;
            ++opaque;
            same += render.pixel(x, y) == s ? 1 : 0;
        }
    }
    // A tile with no opaque middle pixels gives 0, so a share check above a threshold fails rather
    // than passing on nothing. Otherwise, for example, 950 matching pixels of 1000 give 0.95.
    return opaque == 0 ? 0.0 : double(same) / opaque;
}

QRgb felt()
{
    // QColor::rgb() returns the colour with full alpha, so comparisons with image pixels of an
    // opaque render hold exactly.
    return tableColour().rgb();
}

// The felt under the one shadow fill: black at alpha 48 over it.
QRgb shadowedFelt()
{
    const QColor c = tableColour();
    // Black at alpha 48 over a channel leaves v times 207/255, rounded. A channel of 100 becomes
    // 81.18, rounded to 81.
    auto under = [](int v) { return int(std::lround(v * (255 - 48) / 255.0)); };
    return qRgb(under(c.red()), under(c.green()), under(c.blue()));
}

bool near(QRgb a, QRgb b, int tolerance)
{
    // Compares red, green and blue within the tolerance and ignores alpha.
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QString rgbText(QRgb c)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c));
}

// A table shown in a view of the test's ratio.
struct Shown {
    // The view is declared before the items because the items take its address when they are
    // built, and members are built in declaration order.
    QGraphicsView view;
    TableItems items { &view };
    QSize size;

    Shown(const RecordedTable& table, bool compact, QSize viewSize = QSize(1280, 800))
        : size(viewSize)
    {
        // With no frame and no scroll bars, the viewport is the full view size, so the scene
        // rectangle matches the rendered picture.
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        items.scene()->setBackgroundBrush(tableColour());
        // The layout is chosen before the table is shown, so the items are first placed by that
        // layout.
        items.setCompactLayout(compact);
        showRecordedTable(items, table);
        view.resize(size);
        items.fitView(size);
        waitForTileGraphics();
        // After waiting for the tile graphics, the items are placed once more, so positions come
        // from the graphics as they stand when the wait returns.
        items.layout()->placeItems();
    }

    // Renders at the view's own device pixel ratio, which is 2 in a run with QT_SCALE_FACTOR=2.
    QImage render() const { return renderScene(items, size, view.devicePixelRatioF()); }
};

}

class TestTableRender : public QObject {
    Q_OBJECT

private:
    // Holds the bundled art for the whole run. It is reset in cleanupTestCase.
    std::unique_ptr<tablefixture::BundledTable> m_table;
    // The application's ratio. Tests that change the ratio of the shared graphics set it back to
    // this value.
    qreal m_ratio = 1;

private slots:
    void initTestCase()
    {
        registerResourceBundles();
        setupSearchPaths({});
        m_ratio = qApp->devicePixelRatio();
        // The bundled table is built at the screen's ratio, so the probes in a QT_SCALE_FACTOR=2
        // run compare pictures at ratio 2.
        m_table = std::make_unique<tablefixture::BundledTable>(true, m_ratio);
        QVERIFY(m_table->graphics().basePainter().images());
    }

    void cleanupTestCase() { m_table.reset(); }

    void readsEveryFixture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("ruleset");
        QTest::addColumn<int>("players");
        QTest::addRow("japanese-riichi") << "japanese-riichi" << 3 << 4;
        QTest::addRow("classic-flowers") << "classic-flowers" << 0 << 4;
        QTest::addRow("kansai-three") << "kansai-three" << 4 << 3;
        QTest::addRow("two-seats") << "two-seats" << 1 << 2;
        QTest::addRow("hong-kong") << "hong-kong" << 5 << 4;
    }

    void readsEveryFixture()
    {
        QFETCH(QString, name);
        QFETCH(int, ruleset);
        QFETCH(int, players);
        QString error;
        const auto table = readRecordedTable(fixturePath(name), &error);
        QVERIFY2(table, qPrintable(error));
        QCOMPARE(table->info.ruleset, ruleset);
        QCOMPARE(table->playerCount(), players);
        QCOMPARE(table->info.capacity.seats, players);
        // Later tests dereference players[0] without checking it, so every fixture must have the
        // own seat filled.
        QVERIFY(table->players[0].has_value());
    }

    void refusesBrokenFiles_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        // Four empty players. Concatenated into rows where another key must be the one refused.
        const QByteArray seats = R"("players": [{}, {}, {}, {}])";
        // An empty message is contained in any string, so this row only checks that parsing fails
        // with some error text.
        QTest::addRow("not json") << QByteArray("{") << "";
        QTest::addRow("array") << QByteArray("[]") << "not a JSON object";
        QTest::addRow("three seats listed") << QByteArray(R"({"players": [{}, {}, {}]})") << "four seats";
        QTest::addRow("unknown tile") << QByteArray(R"({"players": [{"tiles": "b1 x9"}, {}, {}, {}]})")
                                      << "unknown tile \"x9\"";
        QTest::addRow("tile code") << QByteArray(R"({"players": [{"discards": [3, 42]}, {}, {}, {}]})")
                                   << "tile code 42";
        QTest::addRow("ruleset") << QByteArray("{\"ruleset\": 6, " + seats + "}") << "\"ruleset\" 6";
        QTest::addRow("riichi index past the pond")
            << QByteArray(R"({"players": [{"discards": "b1", "riichiIndex": 1}, {}, {}, {}]})") << "riichiIndex";
        QTest::addRow("meld type") << QByteArray(
            R"({"players": [{"melds": [{"type": "set", "tile": "b1"}]}, {}, {}, {}]})")
                                   << "unknown meld type";
        QTest::addRow("seats and players")
            << QByteArray(R"({"seats": 3, "players": [{}, {}, {}, {}]})") << "4 players at a table of 3 seats";
        QTest::addRow("drawn not held") << QByteArray(R"({"players": [{"tiles": "b1", "drawn": "b2"}, {}, {}, {}]})")
                                        << "drawn tile";
    }

    void refusesBrokenFiles()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!parseRecordedTable(json, &error));
        QVERIFY(!error.isEmpty());
        // The error is printed when the expected words are missing, so a changed message shows its
        // new text.
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void readsTileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addRow("b1") << "b1" << 0;
        QTest::addRow("c9") << "c9" << 17;
        QTest::addRow("o5") << "o5" << 22;
        QTest::addRow("Ea") << "Ea" << 27;
        QTest::addRow("No") << "No" << 30;
        QTest::addRow("Wh") << "Wh" << 33;
        QTest::addRow("f1") << "f1" << 34;
        QTest::addRow("s4") << "s4" << 41;
        // A negative code marks a name that must give no tile at all; the exact negative value is
        // only a marker.
        QTest::addRow("f5") << "f5" << -2;
        QTest::addRow("b0") << "b0" << -2;
        QTest::addRow("empty") << "" << -2;
    }

    void readsTileNames()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        const auto t = tileFromName(name);
        // Having a value must agree with the sign of the expected code, and the code is compared
        // only when a tile came back.
        QCOMPARE(t.has_value(), code >= 0);
        if (t)
            QCOMPARE(int(t->code), code);
    }

    // Every fixture in both layouts at ratios 1 and 2, kept for a person to look at.
    void rendersEveryFixture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<qreal>("ratio");
        for (const QString& name : fixtures)
            for (const bool compact : { false, true })
                for (const qreal ratio : { 1.0, 2.0 })
                    QTest::addRow("%s-%s-%gx", qPrintable(name), compact ? "compact" : "regular", ratio)
                        << name << compact << ratio;
    }

    void rendersEveryFixture()
    {
        QFETCH(QString, name);
        QFETCH(bool, compact);
        QFETCH(qreal, ratio);
        const QSize size(1280, 800);
        const QImage image = renderRecordedTable(fixture(name), size, compact, ratio);
        // The shared graphics are set back to the run's ratio before any check can return early,
        // so a failing row does not leave later tests at this row's ratio.
        m_table->graphics().setDevicePixelRatio(m_ratio);
        QVERIFY(!image.isNull());
        // The picture is the logical size times the ratio: 1280 x 800 at 2 is 2560 x 1600.
        QCOMPARE(image.size(), size * ratio);
        const QString path
            = QDir(mjtest::artefactDir())
                  .filePath(QStringLiteral("%1-%2-%3x.png")
                                .arg(name, compact ? QStringLiteral("compact") : QStringLiteral("regular"))
                                .arg(ratio));
        QVERIFY(image.save(path));
        qInfo("wrote %s", qPrintable(path));

        // Felt in the corner, tiles over a good part of the table.
        QCOMPARE(image.pixel(1, 1), felt());
        // Samples every fourth pixel in both directions. A sample within 3 of the felt or of the
        // shadowed felt counts as table; anything else counts as covered.
        int covered = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                covered += near(image.pixel(x, y), felt(), 3) || near(image.pixel(x, y), shadowedFelt(), 3) ? 0 : 1;
        // At 1280 x 800 there are 320 x 200 = 64000 samples, so the check asks for between 2560
        // and 44800 covered samples.
        const double share = double(covered) / ((image.height() / 4) * (image.width() / 4));
        QVERIFY2(share > 0.04 && share < 0.7, qPrintable(QString::number(share)));
    }

    // At ratio 2 the faces carry detail of their own, not a ratio-1 picture doubled.
    void ratioTwoIsSharp()
    {
        const QSize size(1280, 800);
        Shown shown(fixture("japanese-riichi"), false);
        // Ratio 2 is set on the graphics here whatever the screen's ratio is, and the render below
        // asks for ratio 2 explicitly.
        m_table->graphics().setDevicePixelRatio(2);
        shown.items.fitView(size);
        QVERIFY(waitForTileGraphics());
        shown.items.layout()->placeItems();
        const QImage image = renderScene(shown.items, size, 2);
        m_table->graphics().setDevicePixelRatio(m_ratio);
        // The hand's children's bounds, in the hand's coordinates, are moved to its scene position
        // and turned into device pixels at ratio 2.
        const QRect hand = devicePixels(
            shown.items.handView()->childrenBoundingRect().translated(shown.items.handView()->scenePos()), 2)
                               .intersected(image.rect());
        QVERIFY(!hand.isEmpty());
        int blocks = 0;
        int detailed = 0;
        // Walks 2 x 2 blocks that start on even pixels; & ~1 rounds an odd start down. A ratio-1
        // picture doubled would make every aligned block uniform, so a block counts as detailed
        // when any of its four pixels differs from the top-left one.
        for (int y = hand.top() & ~1; y + 1 <= hand.bottom(); y += 2) {
            for (int x = hand.left() & ~1; x + 1 <= hand.right(); x += 2) {
                const QRgb a = image.pixel(x, y);
                ++blocks;
                if (image.pixel(x + 1, y) != a || image.pixel(x, y + 1) != a || image.pixel(x + 1, y + 1) != a)
                    ++detailed;
            }
        }
        // More than one block in five must carry detail: of 10000 blocks, at least 2001.
        QVERIFY2(detailed * 5 > blocks, qPrintable(QStringLiteral("%1 of %2").arg(detailed).arg(blocks)));
    }

    // Each tile's face shows where the layout put the tile: the pixels it draws alone are the
    // render's pixels there.
    void facesWhereTheLayoutPutTiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("compact");
        for (const QString& name : fixtures)
            for (const bool compact : { false, true })
                QTest::addRow("%s %s", qPrintable(name), compact ? "compact" : "regular") << name << compact;
    }

    void facesWhereTheLayoutPutTiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, compact);
        const RecordedTable table = fixture(name);
        Shown shown(table, compact);
        const QImage image = shown.render();

        QList<TileView*> probed;
        for (int seat = 0; seat < 4; ++seat) {
            const std::vector<TileView*> pond = shown.items.discardView(seat)->tileItems();
            const auto& player = table.players[std::size_t(seat)];
            // The pond holds as many tile items as the seat's recorded discards, and none for an
            // empty seat.
            QCOMPARE(int(pond.size()), player ? int(player->discards().size()) : 0);
            // The first and last tile of each pond are probed, which covers both ends of the rows
            // the layout builds.
            if (!pond.empty())
                probed << pond.front() << pond.back();
        }
        const QList<TileView*> hand = tilesOf(shown.items.handView());
        QCOMPARE(hand.size(), int(table.players[0]->tiles().size()));
        // The own hand must not be empty here, since front() and back() are taken without a check.
        probed << hand.front() << hand.back();
        for (const TileView* item : probed) {
            const double share = shownShare(item, image);
            // More than 90% of the opaque middle pixels the tile draws alone must be the render's
            // pixels at that spot.
            QVERIFY2(share > 0.9,
                qPrintable(QStringLiteral("tile %1 kind %2 at %3,%4 shows %5")
                               .arg(item->tile())
                               .arg(item->kind())
                               .arg(item->scenePos().x())
                               .arg(item->scenePos().y())
                               .arg(share)));
        }
    }

    // The riichi discard lies turned and shows its face.
    void turnedRiichiDiscard_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addRow("regular") << false;
        QTest::addRow("compact") << true;
    }

    void turnedRiichiDiscard()
    {
        QFETCH(bool, compact);
        const RecordedTable table = fixture("japanese-riichi");
        Shown shown(table, compact);
        const QImage image = shown.render();
        const int riichi = table.players[1]->riichiDiscardIndex();
        // The fixture records the riichi declaration on the sixth discard of seat 1. The neighbour
        // taken below at riichi - 1 needs an index above 0.
        QCOMPARE(riichi, 5);
        const std::vector<TileView*> pond = shown.items.discardView(1)->tileItems();
        for (int i = 0; i < int(pond.size()); ++i)
            QCOMPARE(pond[i]->kind(), i == riichi ? 2 : 0);
        const TileView* turned = pond[std::size_t(riichi)];
        const TileView* upright = pond[std::size_t(riichi - 1)];
        QCOMPARE(int(turned->tile()), int(table.players[1]->discards()[std::size_t(riichi)].code));
        // Turned: the long side lies across the right seat's row, unlike its neighbour.
        const QSizeF t = turned->sceneBoundingRect().size();
        const QSizeF u = upright->sceneBoundingRect().size();
        // Compares whether each bounding box is wider than tall, which holds whichever direction
        // the seat faces.
        QVERIFY2((t.width() > t.height()) != (u.width() > u.height()),
            qPrintable(
                QStringLiteral("%1x%2 against %3x%4").arg(t.width()).arg(t.height()).arg(u.width()).arg(u.height())));
        QVERIFY(shownShare(turned, image) > 0.9);
    }

    // The two indicators lie face up on the wall, in both wall views.
    void wallIndicators_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addRow("regular") << false;
        QTest::addRow("compact") << true;
    }

    void wallIndicators()
    {
        QFETCH(bool, compact);
        const RecordedTable table = fixture("japanese-riichi");
        Shown shown(table, compact);
        const QImage image = shown.render();
        QList<TileView*> indicators;
        for (TileView* item : allTiles(shown.items.scene())) {
            if (item->kind() == 9)
                indicators.append(item);
        }
        // Exactly two visible tiles of that kind must stand in the scene.
        QCOMPARE(indicators.size(), 2);
        QList<int> faces;
        for (const TileView* item : indicators) {
            faces.append(item->tile());
            // Neighbouring stacks stand a little over a stack's body.
            QVERIFY2(shownShare(item, image) > 0.8, qPrintable(QString::number(shownShare(item, image))));
        }
        // Scene order is stacking order, not wall order, so the faces are sorted before being
        // compared with the recorded pair.
        std::sort(faces.begin(), faces.end());
        QCOMPARE(faces, (QList<int> { table.wall.doraTiles[0].code, table.wall.doraTiles[1].code }));
    }

    // A tile under the mouse lifts: the render shows it 5 pixels higher, over what lay there.
    void liftedTile()
    {
        const RecordedTable table = fixture("classic-flowers");
        // Small enough for the offscreen screen at ratio 2, which takes no events beyond it.
        Shown shown(table, false, QSize(390, 290));
        // The view must be on screen for mouse moves to reach its viewport.
        shown.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
        const QList<TileView*> hand = tilesOf(shown.items.handView());
        TileView* tileItem = hand[3];
        const QRectF before = tileItem->sceneBoundingRect();
        // The scene position of the tile's own origin, unlike its bounding box, moves exactly by
        // the lift.
        const QPointF origin = tileItem->mapToScene(QPointF(0, 0));
        const QImage flat = shown.render();

        QTest::mouseMove(shown.view.viewport(), shown.view.mapFromScene(before.center()));
        // QTRY_COMPARE polls until the lift shows or the wait times out, so the lift need not
        // follow the move at once.
        QTRY_COMPARE(tileItem->mapToScene(QPointF(0, 0)), origin + QPointF(0, -5));
        const QImage lifted = shown.render();
        QVERIFY(shownShare(tileItem, lifted) > 0.9);

        // Just above the old top edge: table before, the tile now.
        const qreal ratio = lifted.devicePixelRatio();
        // Two logical pixels above the old top edge at the tile's centre, scaled to device pixels.
        const QPoint above = (QPointF(before.center().x(), before.top() - 2) * ratio).toPoint();
        QVERIFY(flat.pixel(above) != lifted.pixel(above));
        // That pixel in the render is exactly the lone tile's pixel, so the lifted tile is drawn
        // over whatever lay there.
        QCOMPARE(lifted.pixel(above), alone(tileItem, lifted).pixel(above));

        QTest::mouseMove(shown.view.viewport(), QPoint(2, 2));
        // Moving to a corner away from the tiles returns the tile to its old origin.
        QTRY_COMPARE(tileItem->mapToScene(QPointF(0, 0)), origin);
    }

    // Shadows darken the felt once, next to the tiles; the felt away from them is untouched.
    void shadows_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addRow("regular") << false;
        QTest::addRow("compact") << true;
    }

    void shadows()
    {
        QFETCH(bool, compact);
        Shown shown(fixture("hong-kong"), compact);
        const QImage image = shown.render();
        const qreal ratio = image.devicePixelRatio();
        QList<QRectF> drawn;
        for (QGraphicsItem* item : shown.items.scene()->items()) {
            if (item->isVisible() && item->childItems().isEmpty() && !item->boundingRect().isEmpty())
                drawn.append(item->sceneBoundingRect().adjusted(-1, -1, 1, 1));
        }
        auto onItem = [&](QPointF p) {
            return std::any_of(drawn.begin(), drawn.end(), [p](const QRectF& r) { return r.contains(p); });
        };

        QPainterPath shadows;
        for (QGraphicsItem* item : shown.items.scene()->items()) {
            // Shadow shapes are read from each item's data under key 0 as painter paths and mapped
            // into scene coordinates. Items without such data are skipped.
            const QVariant shape = item->data(0);
            if (shape.canConvert<QPainterPath>())
                shadows.addPath(item->sceneTransform().map(shape.value<QPainterPath>()));
        }
        QVERIFY(!shadows.isEmpty());
        int probed = 0;
        // Probing is limited to the shadows' bounds inside the view.
        const QRectF bounds = shadows.boundingRect().intersected(QRectF(QPointF(0, 0), QSizeF(shown.size)));
        // Probes pixel centres every three logical pixels.
        for (qreal y = bounds.top() + 0.5; y < bounds.bottom(); y += 3) {
            for (qreal x = bounds.left() + 0.5; x < bounds.right(); x += 3) {
                const QPointF p(x, y);
                const QRectF pixel(QPointF(std::floor(x), std::floor(y)), QSizeF(1, 1));
                // Whole pixels inside one shadow shape, away from every drawn item.
                if (onItem(p) || !shadows.contains(pixel.adjusted(-1, -1, 1, 1)))
                    continue;
                // Scene points are logical, so they are scaled by the picture's ratio to read the
                // device pixel.
                const QRgb c = image.pixel((p * ratio).toPoint());
                // A tolerance of 1 leaves no room for a second fill: a channel of 100 becomes 81
                // after one shadow and 67 after two.
                QVERIFY2(near(c, shadowedFelt(), 1),
                    qPrintable(QStringLiteral("%1 at %2,%3, shadowed felt %4")
                                   .arg(rgbText(c))
                                   .arg(x)
                                   .arg(y)
                                   .arg(rgbText(shadowedFelt()))));
                ++probed;
            }
        }
        // More than 20 probes are required, so the test cannot pass without looking at any shadow.
        QVERIFY2(probed > 20, qPrintable(QString::number(probed)));
        // The corner stays untouched felt.
        QCOMPARE(image.pixel(1, 1), felt());
    }

    // The viewer's keys: L switches the layout, D deals again (the table as recorded once the
    // tiles have landed), X discards the drawn tile into the own pond.
    void viewerKeys()
    {
        const RecordedTable table = fixture("japanese-riichi");
        TableViewer viewer(table, false);
        viewer.resize(1024, 700);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        // A reference into the viewer's own items, so the checks below see each key's effect
        // directly.
        TableItems& items = viewer.items();
        QVERIFY(!items.isCompactLayout());
        const QPointF regularWind = items.windPosition(0);
        QVERIFY(regularWind != QPointF());

        QTest::keyClick(&viewer, Qt::Key_L);
        QVERIFY(items.isCompactLayout());
        QVERIFY(dynamic_cast<GameTableCompactLayout*>(items.layout()));
        // The wind point must move, which shows that the other layout really placed the items.
        QVERIFY(items.windPosition(0) != regularWind);

        QTest::keyClick(&viewer, Qt::Key_D);
        // Dealing fills the first and last of the 53 slots at once.
        QVERIFY(items.dealtTile(0));
        QVERIFY(items.dealtTile(52));
        // Waits up to 5 s for the first dealt tile to be hidden, after which the hand must hold
        // the recorded tiles.
        QTRY_VERIFY_WITH_TIMEOUT(!items.dealtTile(0)->item()->isVisible(), 5000);
        QCOMPARE(items.handView()->tiles().size(), table.players[0]->tiles().size());
        QVERIFY(items.handView()->isVisible());

        const std::size_t discards = table.players[0]->discards().size();
        QCOMPARE(items.discardView(0)->tiles().size(), discards);
        QTest::keyClick(&viewer, Qt::Key_X);
        // The own pond grows by one once the discard lands, and its last tile is the first
        // recorded drawn tile.
        QTRY_COMPARE(items.discardView(0)->tiles().size(), discards + 1);
        QCOMPARE(items.discardView(0)->tiles().back(), table.drawn.front());
        // The hand is left one tile short after the discard.
        QCOMPARE(items.handView()->tiles().size(), table.players[0]->tiles().size() - 1);
    }

    // The viewer as a child: one picture of the asked size and ratio, and plain refusals.
    void viewerWritesAPicture_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QSize>("pixels");
        QTest::addRow("compact 1") << "compact"
                                   << "1" << QSize(900, 700);
        QTest::addRow("regular 2") << "regular"
                                   << "2" << QSize(1800, 1400);
    }

    void viewerWritesAPicture()
    {
        QFETCH(QString, layout);
        QFETCH(QString, ratio);
        QFETCH(QSize, pixels);
        const QString out
            = QDir(mjtest::artefactDir()).filePath(QStringLiteral("viewer-%1-%2x.png").arg(layout, ratio));
        // An old picture is removed first, so a picture left by an earlier run cannot pass.
        QFile::remove(out);
        const mjtest::ChildResult result = mjtest::runChild(QStringLiteral(MJ_TABLEVIEW_BINARY),
            { fixturePath("kansai-three"), "--png", out, "--size", "900x700", "--layout", layout, "--ratio", ratio },
            120000);
        QVERIFY2(result.finished, result.err.constData());
        QCOMPARE(result.exitCode, 0);
        QImage image(out);
        QVERIFY(!image.isNull());
        // The asked size is multiplied by the ratio: 900 x 700 at ratio 2 gives 1800 x 1400.
        QCOMPARE(image.size(), pixels);
        QCOMPARE(image.pixel(1, 1), felt());
        bool tiles = false;
        // Scans the middle row every third pixel for anything that is not felt, to show that tiles
        // were drawn.
        for (int x = 0; x < image.width() && !tiles; x += 3)
            tiles = !near(image.pixel(x, image.height() / 2), felt(), 3);
        QVERIFY(tiles);
    }

    void viewerRefusesBadArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addRow("no file") << QStringList {} << "one recorded table";
        QTest::addRow("missing file") << QStringList { "/nonexistent/table.json" } << "table.json";
        QTest::addRow("size") << QStringList { fixturePath("two-seats"), "--size", "800" } << "--size";
        QTest::addRow("zero size") << QStringList { fixturePath("two-seats"), "--size", "0x600" } << "--size";
        QTest::addRow("layout") << QStringList { fixturePath("two-seats"), "--layout", "round" } << "--layout";
        QTest::addRow("ratio") << QStringList { fixturePath("two-seats"), "--ratio", "0" } << "--ratio";
    }

    void viewerRefusesBadArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const mjtest::ChildResult result = mjtest::runChild(QStringLiteral(MJ_TABLEVIEW_BINARY), arguments);
        QVERIFY(result.finished);
        // Every refusal ends with exit code 2, and the error output must name the bad argument or
        // file.
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(QString::fromLocal8Bit(result.err).contains(message), result.err.constData());
    }
};

MJ_TEST_MAIN(TestTableRender)
#include "tst_table_render.moc"
