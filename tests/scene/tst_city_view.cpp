// The wall in both city views: stacks per style and wall state, the end points the deal and
// draws take tiles from, and server values that do not fit the ring.
#include "PainterFixture.h"
#include "app/Identity.h"
#include "domain/TableInfo.h"
#include "scene/CityView.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"
#include "scene/TileView.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QDir>
#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>

using namespace painterfixture;

// Registers CityWallState so it can be a QTest data column.
Q_DECLARE_METATYPE(CityWallState)

namespace {

// The scene drawn on white, kept beside the test's other pictures.
QImage render(QGraphicsScene& scene, const QString& name)
{
    // Takes the item bounds with a 10-pixel margin, saves the PNG under the artefact folder and
    // returns the same image for probing.
    const QRectF area = scene.itemsBoundingRect().adjusted(-10, -10, 10, 10);
    QImage image(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(image.rect()), area);
    painter.end();
    image.save(mjtest::artefactDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

// Stack kinds as characters: '1'-'3' tiles, '.' none, 'i' an indicator face.
QString kindChars(const std::vector<int>& kinds)
{
    QString text;
    for (const int kind : kinds)
        text += kind == 8 ? QChar('.') : kind == 9 ? QChar('i') : QChar('0' + kind - 4);
    return text;
}

// A ring written as runs, e.g. {{4, '2'}, {1, '3'}}.
QString runs(std::initializer_list<std::pair<int, char>> parts)
{
    // {{4, '2'}, {1, '3'}} gives "22223".
    QString text;
    for (const auto& [count, c] : parts)
        text += QString(count, QChar(c));
    return text;
}

// The ring as the four sides show it.
QString ringOf(const SquareCityView& view)
{
    const int P = view.stacksPerSide();
    // Normalises wind into 0 to 3, so -1 becomes 3.
    const int wind = ((view.wallState().wind % 4) + 4) % 4;
    std::vector<int> ring(std::size_t(4 * P), -1);
    for (int j = 0; j < 4; ++j) {
        const WallView& side = *view.side(j);
        for (int i = 0; i < side.stackCount(); ++i)
            ring[std::size_t(((j + wind) % 4) * P + i)] = side.stack(i)->kind();
    }
    return kindChars(ring);
}

QString wallOf(const WallView& wall)
{
    std::vector<int> kinds;
    for (int i = 0; i < wall.stackCount(); ++i)
        kinds.push_back(wall.stack(i)->kind());
    return kindChars(kinds);
}

TableInfo table(int ruleset)
{
    // Only the ruleset is set; every other TableInfo field keeps its default.
    TableInfo info;
    info.ruleset = ruleset;
    return info;
}

// Where the ring's stack s stands in the scene.
QPointF stackPoint(const SquareCityView& view, int s)
{
    const int P = view.stacksPerSide();
    // Inverts ringOf: with P 18 and wind 2, ring stack 3 lies on side (0 - 2) mod 4 = 2, at stack
    // 3 of that side.
    const int side = (((s / P) - view.wallState().wind) % 4 + 4) % 4;
    const WallView& wall = *view.side(side);
    return wall.pos() + wall.stackPos(s % P);
}

}

class TestCityView : public QObject {
    Q_OBJECT

private:
    // The art is written once per run; the graphics and their installation are rebuilt for each
    // test function.
    std::unique_ptr<Art> m_art;
    std::unique_ptr<TileGraphics> m_graphics;
    std::unique_ptr<mj::Installation<TileGraphics>> m_installation;

private slots:
    void initTestCase()
    {
        registerResourceBundles();
        setupSearchPaths({});
        m_art = std::make_unique<Art>(QDir::tempPath() + QStringLiteral("/city-art"));
    }

    void init()
    {
        // Each test gets a freshly installed manager whose base and scaled painters already hold
        // images from the fixture's SVG art, the scaled set at (0.75, 1.0, 1.5).
        m_graphics = graphics(*m_art);
        m_installation = std::make_unique<mj::Installation<TileGraphics>>(m_graphics.get());
        m_graphics->basePainter().setImages(m_art->render(m_art->svg()));
        m_graphics->scaledPainter().setImages(m_art->render(m_art->svg(), TileScale { 0.75, 1.0, 1.5 }));
    }

    void cleanup()
    {
        // The installation is removed before the manager it points to is destroyed.
        m_installation.reset();
        m_graphics.reset();
    }

    void squareStacks_data()
    {
        QTest::addColumn<int>("ruleset");
        QTest::addColumn<CityWallState>("state");
        QTest::addColumn<QString>("ring");
        // front and back are ring indices of the stacks that the live and dead end points must
        // stand on.
        QTest::addColumn<int>("front");
        QTest::addColumn<int>("back");

        // deadPos 4 on a Classic ring of 72: six dead stacks with loose tiles on the second and
        // fifth, one empty stack, the live wall round to the stack before the dead wall.
        QTest::newRow("none") << 0 << CityWallState {} << runs({ { 72, '2' } }) << 0 << 0;
        QTest::newRow("classic 14 dead") << 0 << CityWallState { 0, 130, 14, 4, 0, {} }
                                         << runs({ { 4, '2' }, { 1, '2' }, { 1, '3' }, { 2, '2' }, { 1, '3' },
                                                { 1, '2' }, { 1, '.' }, { 61, '2' } })
                                         << 3 << 5;
        // A dealt replacement drops the loose tile on ring stack 5, leaving only the one on 8,
        // which becomes the back end.
        QTest::newRow("classic 13 dead") << 0 << CityWallState { 0, 130, 13, 4, 1, {} }
                                         << runs({ { 8, '2' }, { 1, '3' }, { 1, '2' }, { 1, '.' }, { 61, '2' } }) << 3
                                         << 8;
        // The same ring and ends as "classic 14 dead": ringOf and stackPoint both rotate by the
        // wind, so only the side each stack sits on changes.
        QTest::newRow("classic, west at the bottom")
            << 0 << CityWallState { 2, 130, 14, 4, 0, {} }
            << runs({ { 5, '2' }, { 1, '3' }, { 2, '2' }, { 1, '3' }, { 1, '2' }, { 1, '.' }, { 61, '2' } }) << 3 << 5;
        // Japanese riichi, 17 a side: seven dead stacks with the indicators on the third and fourth.
        QTest::newRow("riichi indicators")
            << 3 << CityWallState { 0, 70, 14, 10, 0, { tile(4), tile(30) } }
            << runs({ { 10, '.' }, { 2, '2' }, { 2, 'i' }, { 3, '2' }, { 35, '2' }, { 16, '.' } }) << 52 << 10;
        // No dead wall: five empty stacks, then 50 full ones for 100 tiles, from back 5 to front 5
        // + 50 - 1 = 54.
        QTest::newRow("international") << 1 << CityWallState { 0, 100, 0, 5, 0, {} }
                                       << runs({ { 5, '.' }, { 50, '2' }, { 17, '.' } }) << 54 << 5;
        // Fourteen dead tiles make seven stacks (2 + 1 + 4), with the indicator on the third; 94
        // live tiles fill the next 47.
        QTest::newRow("kansai") << 4 << CityWallState { 0, 94, 14, 0, 0, { tile(20) } }
                                << runs({ { 2, '2' }, { 1, 'i' }, { 4, '2' }, { 47, '2' }, { 18, '.' } }) << 54 << 0;
        // 144 tiles and the gap fill the ring of 72 exactly; the front is the last live stack.
        QTest::newRow("hong kong 130/14")
            << 5 << CityWallState { 0, 130, 14, 0, 0, {} }
            << runs({ { 1, '2' }, { 1, '3' }, { 2, '2' }, { 1, '3' }, { 1, '2' }, { 1, '.' }, { 65, '2' } }) << 71 << 1;
        // Each position of "classic 14 dead" shifts back by five: the dead wall starts at 71,
        // loose tiles sit on 0 and 3, the gap is at 5, and the front 3 - 5 wraps to 70.
        QTest::newRow("negative dead-wall position wraps")
            << 0 << CityWallState { 0, 130, 14, -1, 0, {} }
            << runs({ { 1, '3' }, { 2, '2' }, { 1, '3' }, { 1, '2' }, { 1, '.' }, { 66, '2' } }) << 70 << 0;
    }

    void squareStacks()
    {
        QFETCH(int, ruleset);
        QFETCH(CityWallState, state);
        QFETCH(QString, ring);
        QFETCH(int, front);
        QFETCH(int, back);

        QGraphicsScene scene;
        SquareCityView view(&scene);
        view.setGameSettings(table(ruleset));
        // The position is set before the wall, so the end points are checked in scene coordinates
        // that include the offset.
        view.setPosition(QPoint(30, 20));
        view.setupWall(state.wind, state.live, state.dead, state.deadPos, state.dealt, state.indicators);
        QCOMPARE(ringOf(view), ring);
        QCOMPARE(view.frontPoint(), stackPoint(view, front));
        QCOMPARE(view.backPoint(), stackPoint(view, back));
        // Indicator faces show the given tiles, in order.
        int shown = 0;
        // Each stack of indicator kind must show one of the given tiles, and their count must
        // equal the number given.
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < view.side(j)->stackCount(); ++i) {
                const TileView& stack = *view.side(j)->stack(i);
                if (stack.kind() == 9)
                    QVERIFY(std::find(state.indicators.begin(), state.indicators.end(), tile(stack.tile()))
                        != state.indicators.end());
                shown += stack.kind() == 9 ? 1 : 0;
            }
        }
        QCOMPARE(shown, int(state.indicators.size()));
        // The sources start their tiles on the end points.
        const TileKeyFrames live = view.wallSource(false)->positions(2);
        QCOMPARE(live.size(), std::size_t(2));
        // The second of the two frames the live source yields begins at the front point, on the
        // front side.
        QCOMPARE(live[1], (TileKeyFrame { view.frontPoint(), 5, view.frontSide() }));
        QCOMPARE(view.wallSource(true)->positions(1).front(), (TileKeyFrame { view.backPoint(), 5, view.backSide() }));
    }

    void hongKongHasLooseTilesOnlyOnTheDeadWall()
    {
        QGraphicsScene scene;
        SquareCityView view(&scene);
        view.setGameSettings(table(5));
        // Hong Kong keeps 18 stacks a side and no centring, unlike the 17-stack rulesets.
        QCOMPARE(view.stacksPerSide(), 18);
        QVERIFY(!view.isCentred());
        view.setupWall(0, 130, 14, 9, 0, {});
        const QString ring = ringOf(view);
        QCOMPARE(ring.count('3'), 2);
        // With deadPos 9, the two loose tiles land on stacks 10 and 13, the same offsets from the
        // dead wall start as 5 and 8 for deadPos 4.
        QCOMPARE(ring.indexOf('3'), 10);
        QCOMPARE(ring.lastIndexOf('3'), 13);
        // The live end is a stack of the live wall, not the dead wall behind it.
        QCOMPARE(view.frontPoint(), stackPoint(view, 8));
        QCOMPARE(ring.at(8), QChar('2'));
    }

    void takesFromBothEnds()
    {
        QGraphicsScene scene;
        SquareCityView view(&scene);
        view.setGameSettings(table(0));
        view.setupWall(0, 130, 14, 4, 0, {});
        QCOMPARE(view.frontPoint(), stackPoint(view, 3));

        // The last live stack of two becomes a stack of one (standing lower on the same line).
        view.wallSource(false)->take(1);
        QCOMPARE(view.wallState().live, 129);
        QCOMPARE(ringOf(view).at(3), QChar('1'));
        QCOMPARE(view.frontPoint(), stackPoint(view, 3));
        // The tile-list overload also removes one tile; emptying stack 3 moves the front to stack
        // 2.
        view.wallSource(false)->take(tile_vector { tile(1) });
        QCOMPARE(view.wallState().live, 128);
        QCOMPARE(ringOf(view).at(3), QChar('.'));
        QCOMPARE(view.frontPoint(), stackPoint(view, 2));

        // A replacement tile leaves 13 in the dead wall: the loose tile on the second stack goes
        // and the back end moves to the fifth.
        view.wallSource(true)->take(1);
        QCOMPARE(view.wallState().dead, 13);
        QCOMPARE(view.wallState().dealt, 1);
        // Stacks 4 to 10 now read as in the "classic 13 dead" row.
        QCOMPARE(ringOf(view).mid(4, 7), QStringLiteral("222232."));
        QCOMPARE(view.backPoint(), stackPoint(view, 8));
    }

    void seventeenStacksRebuildCentred()
    {
        QGraphicsScene scene;
        SquareCityView view(&scene);
        view.setGameSettings(table(0));
        view.setupWall(0, 130, 14, 4, 0, {});
        QCOMPARE(view.side(0)->stackCount(), 18);
        // Item count with 18-stack sides, compared after the rebuild.
        const int sides18 = int(scene.items().size());

        // The Classic state does not fit a riichi ring of 68.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not fit the ring"));
        view.setGameSettings(table(3));
        QCOMPARE(view.stacksPerSide(), 17);
        QVERIFY(view.isCentred());
        for (int j = 0; j < 4; ++j)
            QCOMPARE(view.side(j)->stackCount(), 17);
        // The old sides left the scene.
        QCOMPARE(int(scene.items().size()), sides18 - 4);
        QCOMPARE(view.style(), 0);
        // The square's width is the bottom side plus one side wall on each side.
        QCOMPARE(view.width(), view.side(0)->width() + 2 * view.side(1)->width());
        // The bottom side is centred under the top one.
        QCOMPARE(view.side(0)->pos().x(), view.side(2)->pos().x());
    }

    void hugeCountsDrawWhatFitsAndWarnOnce()
    {
        QGraphicsScene scene;
        SquareCityView view(&scene);
        view.setGameSettings(table(0));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not fit the ring"));
        view.setupWall(0, 1000000000, 14, 0, 0, {});
        const QString ring = ringOf(view);
        // Every stack laid once: the dead wall with its loose tiles, the gap, the rest full.
        QCOMPARE(ring, runs({ { 1, '2' }, { 1, '3' }, { 2, '2' }, { 1, '3' }, { 1, '2' }, { 1, '.' }, { 65, '2' } }));
        QCOMPARE(view.frontPoint(), stackPoint(view, 71));
        // The counters are kept as given.
        QCOMPARE(view.wallState().live, 1000000000);

        // Any further "does not fit" warning now fails the test, so the second oversized setup
        // must stay silent.
        QTest::failOnWarning(QRegularExpression("does not fit the ring"));
        view.setupWall(0, 500, 14, -700000, 2000000000, {});
        // No stack laid twice: the ring holds at most its two tiles a stack and the two loose ones.
        int tiles = 0;
        for (const QChar c : ringOf(view))
            tiles += c.isDigit() ? c.digitValue() : 0;
        // At most two tiles per stack plus the two loose ones, 146, and more than 120, so most of
        // the ring is still laid.
        QVERIFY(tiles <= 2 * 72 + 2);
        QVERIFY(tiles > 2 * 60);
    }

    void indicatorFacesShow()
    {
        QGraphicsScene scene;
        SquareCityView square(&scene);
        square.setGameSettings(table(3));
        square.setupWall(1, 70, 14, 10, 0, {});
        // Checks that face 20's colour is absent before the indicator is added, so finding it
        // afterwards proves addDoraTile drew it.
        QVERIFY(!contains(render(scene, QStringLiteral("square-before")), Art::face(20)));
        square.addDoraTile(tile(20));
        QCOMPARE(square.wallState().indicators, tile_vector { tile(20) });
        QVERIFY(contains(render(scene, QStringLiteral("square-indicator")), Art::face(20)));

        QGraphicsScene compactScene;
        CompactCityView compact(&compactScene);
        compact.setGameSettings(table(3));
        // Here the indicator comes with setupWall rather than addDoraTile, and the view is laid
        // out before rendering.
        compact.setupWall(0, 70, 14, 10, 0, { tile(12) });
        compact.updateLayout();
        QVERIFY(contains(render(compactScene, QStringLiteral("compact-indicator")), Art::face(12)));
    }

    void sceneDeletedFirst()
    {
        // The scene deletes the walls' items; the views must not delete them again.
        auto scene = std::make_unique<QGraphicsScene>();
        auto square = std::make_unique<SquareCityView>(scene.get());
        auto compact = std::make_unique<CompactCityView>(scene.get());
        QCOMPARE(int(scene->items().size()), 4 + 4 * 18 + 1 + (2 + CompactCityView::Stacks));
        scene.reset();
        square.reset();
        compact.reset();

        // Without a scene the views own their items outright.
        QPointer<QObject> alone = new SquareCityView(nullptr);
        QCOMPARE(static_cast<SquareCityView*>(alone.data())->side(0)->scene(), nullptr);
        delete alone.data();
        QVERIFY(alone.isNull());
    }

    void compactStacks_data()
    {
        QTest::addColumn<int>("ruleset");
        QTest::addColumn<CityWallState>("state");
        QTest::addColumn<QString>("wall");
        QTest::addColumn<QString>("count");

        // Before any setup the nine stacks are full and the count text is empty.
        QTest::newRow("none") << 0 << CityWallState {} << QStringLiteral("222222222") << QString();
        QTest::newRow("classic 14 dead") << 0 << CityWallState { 0, 130, 14, 4, 0, {} } << QStringLiteral("232232.22")
                                         << QStringLiteral("130");
        QTest::newRow("classic 13 dead") << 0 << CityWallState { 0, 129, 13, 4, 1, {} } << QStringLiteral("222232.22")
                                         << QStringLiteral("129");
        QTest::newRow("riichi indicators") << 3 << CityWallState { 0, 70, 14, 10, 0, { tile(4), tile(30) } }
                                           << QStringLiteral("22ii22222") << QStringLiteral("70");
        // Three dealt tiles empty the first stack and leave one tile on the second.
        QTest::newRow("riichi, three dealt") << 3 << CityWallState { 0, 60, 14, 10, 3, { tile(4) } }
                                             << QStringLiteral(".1i222222") << QStringLiteral("60");
        QTest::newRow("indicators past the ninth stack")
            << 4 << CityWallState { 0, 2, 14, 0, 0, tile_vector(9, tile(5)) } << QStringLiteral("22iiiiiii")
            << QStringLiteral("2");
        // Ten live tiles fill five stacks; the other four stay empty.
        QTest::newRow("international") << 1 << CityWallState { 0, 10, 0, 0, 0, {} } << QStringLiteral("22222....")
                                       << QStringLiteral("10");
        QTest::newRow("international, long wall")
            << 1 << CityWallState { 0, 100, 0, 0, 0, {} } << QStringLiteral("222222222") << QStringLiteral("100");
        // Three live tiles leave the last stack at height one.
        QTest::newRow("hong kong, three live")
            << 5 << CityWallState { 0, 3, 14, 0, 0, {} } << QStringLiteral("232232.21") << QStringLiteral("3");
        // A negative dealt count leaves every stack full.
        QTest::newRow("wild dealt") << 3 << CityWallState { 0, 5, 14, 0, -40, {} } << QStringLiteral("222222222")
                                    << QStringLiteral("5");
    }

    void compactStacks()
    {
        QFETCH(int, ruleset);
        QFETCH(CityWallState, state);
        QFETCH(QString, wall);
        QFETCH(QString, count);

        QGraphicsScene scene;
        CompactCityView view(&scene);
        view.setGameSettings(table(ruleset));
        view.setPosition(QPoint(40, 60));
        view.setupWall(state.wind, state.live, state.dead, state.deadPos, state.dealt, state.indicators);
        QCOMPARE(wallOf(*view.wall()), wall);
        QCOMPARE(view.countText()->text(), count);
        QCOMPARE(view.shadowText()->text(), count);

        const QPointF at = view.wall()->pos();
        QCOMPARE(at, QPointF(40, 60));
        // The live source starts on stack 8, the last of the strip, and the dead source on stack
        // 0, both on side 0.
        QCOMPARE(view.wallSource(false)->positions(1).front(), (TileKeyFrame { at + view.wall()->stackPos(8), 5, 0 }));
        QCOMPARE(view.wallSource(true)->positions(1).front(), (TileKeyFrame { at + view.wall()->stackPos(0), 5, 0 }));
    }

    void compactTakesAndCounts()
    {
        QGraphicsScene scene;
        CompactCityView view(&scene);
        view.setGameSettings(table(0));
        view.setupWall(0, 5, 14, 4, 0, {});
        QCOMPARE(wallOf(*view.wall()), QStringLiteral("232232.22"));
        // Two live tiles taken from five leave a count of 3, and the last stack drops to height
        // one.
        view.wallSource(false)->take(2);
        QCOMPARE(view.countText()->text(), QStringLiteral("3"));
        QCOMPARE(wallOf(*view.wall()), QStringLiteral("232232.21"));
        // A replacement tile takes the loose tile off the second stack, as in the square view.
        view.wallSource(true)->take(1);
        QCOMPARE(view.wallState().dead, 13);
        QCOMPARE(wallOf(*view.wall()), QStringLiteral("222232.21"));
        view.addDoraTile(tile(7));
        QCOMPARE(view.wallState().indicators, tile_vector { tile(7) });
    }

    void compactCountText()
    {
        QGraphicsScene scene;
        CompactCityView view(&scene);
        const QFont font = view.countText()->font();
        QCOMPARE(font.pixelSize(), 18);
        QCOMPARE(font.weight(), QFont::DemiBold);
        QCOMPARE(view.countText()->toolTip(), QStringLiteral("Remaining tiles"));
        QCOMPARE(view.shadowText()->font(), font);
        // The count text is translucent white over a fainter black shadow drawn beneath it.
        QCOMPARE(view.countText()->brush().color(), QColor(255, 255, 255, 80));
        QCOMPARE(view.shadowText()->brush().color(), QColor(0, 0, 0, 64));
        QVERIFY(view.countText()->zValue() > view.shadowText()->zValue());
        view.setupWall(0, 77, 14, 0, 0, {});
        view.setPosition(QPoint(10, 10));
        // The text stands right of the wall, its shadow below and to the right of it.
        QVERIFY(view.countText()->pos().x() >= 10 + view.wallWidth());
        QVERIFY(view.shadowText()->pos().x() > view.countText()->pos().x());
    }
};

MJ_TEST_MAIN(TestCityView)
#include "tst_city_view.moc"
