// Declared melds: the tiles each meld type shows, which lie turned or face down, kongs extended
// in place, bonus groups, rows that wrap, and claims the server gets wrong.
#include "PainterFixture.h"
#include "app/Identity.h"
#include "scene/DeclaredView.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"
#include "scene/TileView.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QDir>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <stdexcept>

using namespace painterfixture;

namespace {

// Tiles of a meld as "code:kind" pairs, kind 0 upright, 1 face down, 2 turned.
QString describe(const MeldView& meld)
{
    // Joins the pairs with single spaces in the meld's own item order, so an expected string
    // checks both which tiles show and where each sits, e.g. a pong claimed from the right reads
    // "5:0 5:0 5:2".
    QStringList parts;
    for (int i = 0; i < meld.tileCount(); ++i)
        parts << QStringLiteral("%1:%2").arg(meld.tileItem(i)->tile()).arg(meld.tileItem(i)->kind());
    return parts.join(' ');
}

// Counts the items that report a highlight; the tests compare exact counts to show that only the
// chosen copy is marked.
int highlighted(const MeldView& meld)
{
    int n = 0;
    for (int i = 0; i < meld.tileCount(); ++i)
        n += meld.tileItem(i)->isHighlighted() ? 1 : 0;
    return n;
}

}

class TestDeclaredView : public QObject {
    Q_OBJECT

private:
    // Built once in initTestCase and kept for the whole run, while m_graphics and m_installation
    // are rebuilt in init for every test.
    std::unique_ptr<Art> m_art;
    std::unique_ptr<TileGraphics> m_graphics;
    // Holds the raw pointer taken from m_graphics, so cleanup resets it before m_graphics is
    // destroyed.
    std::unique_ptr<mj::Installation<TileGraphics>> m_installation;

    // Expected geometry comes from the scaled painter's image set, so the checks follow the
    // rendered art's real sizes rather than fixed pixel numbers.
    TileSize size(int orientation, int kind) const
    {
        return m_graphics->scaledPainter().images()->tileSize(orientation, kind);
    }

private slots:
    void initTestCase()
    {
        // Resources and search paths are registered before the art is created.
        registerResourceBundles();
        setupSearchPaths({});
        m_art = std::make_unique<Art>(QDir::tempPath() + QStringLiteral("/meld-art"));
    }

    void init()
    {
        m_graphics = graphics(*m_art);
        m_installation = std::make_unique<mj::Installation<TileGraphics>>(m_graphics.get());
        // Both painters get images rendered from the same SVG, so base and scaled tile sizes agree
        // within a test.
        m_graphics->basePainter().setImages(m_art->render(m_art->svg()));
        m_graphics->scaledPainter().setImages(m_art->render(m_art->svg()));
    }

    void cleanup()
    {
        m_installation.reset();
        m_graphics.reset();
    }

    void meldTiles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("visibility");
        QTest::addColumn<QString>("tiles");

        // Chows from tile 10: the claimed tile 10 + offset lands at the slot.
        QTest::newRow("chow unclaimed") << 1 << -1 << -1 << 0 << "10:0 11:0 12:0";
        // Row k is the offset and column s the slot: the claimed tile 10 + k lies turned at slot s
        // and the other two keep rising order, e.g. offset 1, slot 2 gives "10:0 12:0 11:2".
        const char* chows[3][3] = {
            { "10:2 11:0 12:0", "11:0 10:2 12:0", "11:0 12:0 10:2" },
            { "11:2 10:0 12:0", "10:0 11:2 12:0", "10:0 12:0 11:2" },
            { "12:2 10:0 11:0", "10:0 12:2 11:0", "10:0 11:0 12:2" },
        };
        for (int k = 0; k < 3; ++k)
            for (int s = 0; s < 3; ++s)
                QTest::addRow("chow offset %d slot %d", k, s) << 1 << s << k << 0 << QString(chows[k][s]);
        QTest::newRow("pong from the right") << 2 << 2 << -1 << 0 << "5:0 5:0 5:2";
        // Visibility 2 lays every tile face down; visibility 1 on a kong turns only the two outer
        // tiles down.
        QTest::newRow("concealed pong") << 2 << -1 << -1 << 2 << "5:1 5:1 5:1";
        QTest::newRow("kong from the left") << 8 << 0 << -1 << 0 << "7:2 7:0 7:0 7:0";
        QTest::newRow("kong from the right") << 8 << 2 << -1 << 0 << "7:0 7:0 7:0 7:2";
        QTest::newRow("kong, outer tiles down") << 8 << -1 << -1 << 1 << "7:1 7:0 7:0 7:1";
        QTest::newRow("concealed kong") << 8 << -1 << -1 << 2 << "7:1 7:1 7:1 7:1";
        // Slot 1 on an extended kong turns the two middle tiles, as the extended kong test lays
        // them out.
        QTest::newRow("extended kong") << 4 << 1 << -1 << 0 << "7:0 7:2 7:2 7:0";
        QTest::newRow("pair") << 32 << 1 << -1 << 0 << "31:0 31:2";
        QTest::newRow("bonus") << 64 << -1 << -1 << 0 << "35:0";
        // Slots outside 0-2 and chow offsets outside 0-2 leave every tile upright, as for an
        // unclaimed meld.
        QTest::newRow("pong, slot 7 upright") << 2 << 7 << -1 << 0 << "5:0 5:0 5:0";
        QTest::newRow("kong, slot -2 upright") << 8 << -2 << -1 << 0 << "7:0 7:0 7:0 7:0";
        QTest::newRow("chow, offset 5 upright") << 1 << 1 << 5 << 0 << "10:0 11:0 12:0";
        QTest::newRow("chow, offset -1 upright") << 1 << 0 << -1 << 0 << "10:0 11:0 12:0";
    }

    void meldTiles()
    {
        QFETCH(int, type);
        QFETCH(int, slot);
        QFETCH(int, offset);
        QFETCH(int, visibility);
        QFETCH(QString, tiles);

        // The meld's tile is read from the first pair of the expected string; chows always start
        // from 10 instead, since their first listed tile may be the claimed one, as in "12:2 10:0
        // 11:0".
        const tile first(std::int8_t(tiles.section(':', 0, 0).toInt()));
        const tile a = type == 1 ? tile(10) : first;
        const MeldView meld(0, type, a, slot, offset, visibility);
        QCOMPARE(describe(meld), tiles);
        // Only the out-of-range rows are checked here: a slot other than -1 outside 0-2, or a chow
        // with a real slot but an offset outside 0-2, must also report no claim.
        if (slot < -1 || slot > 2 || (type == 1 && slot >= 0 && (offset < 0 || offset > 2)))
            QCOMPARE(meld.claimSlot(), -1);
    }

    void unhandledTypeThrows()
    {
        // The constructor throws for type 16, yet addMeld must let neither type 16 nor type 3
        // escape as an exception and must add nothing for them.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, MeldView(0, 16, tile(3), -1, -1, 0));
        DeclaredView view(0, 400);
        view.addMeld(16, tile(3), -1, -1, 0, 0);
        view.addMeld(3, tile(3), -1, -1, 0, 0);
        QCOMPARE(view.meldCount(), 0);
    }

    void tilesRunAlongTheSeat_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QPoint>("direction");
        QTest::newRow("bottom") << 0 << QPoint(1, 0);
        QTest::newRow("right") << 1 << QPoint(0, -1);
        QTest::newRow("top") << 2 << QPoint(-1, 0);
        QTest::newRow("left") << 3 << QPoint(0, 1);
    }

    void tilesRunAlongTheSeat()
    {
        QFETCH(int, orientation);
        QFETCH(QPoint, direction);
        // An unclaimed pong, so all three tiles are upright and each step is one upright tile
        // along the seat, e.g. on the right seat each tile lies one tile height above the one
        // before.
        const MeldView meld(orientation, 2, tile(4), -1, -1, 0);
        const TileSize t = size(orientation, 0);
        const QPointF step(direction.x() * t.width, direction.y() * t.height);
        QCOMPARE(meld.tileItem(1)->pos() - meld.tileItem(0)->pos(), step);
        QCOMPARE(meld.tileItem(2)->pos() - meld.tileItem(1)->pos(), step);
        // The extent runs the length of the tiles and is deep enough for two turned ones.
        const QRect extent = meld.extent();
        const TileSize turned = size(orientation, 2);
        // Even orientations lie along x, odd ones along y, so length and depth swap axes.
        if (orientation % 2 == 0)
            QCOMPARE(extent.size(), QSize(3 * t.width, std::max(t.height, 2 * turned.height)));
        else
            QCOMPARE(extent.size(), QSize(std::max(t.width, 2 * turned.width), 3 * t.height));
    }

    void extendedKongReplacesThePongInPlace()
    {
        QGraphicsScene scene;
        auto* view = new DeclaredView(0, 2000);
        scene.addItem(view);
        view->addMeld(2, tile(5), 1, -1, 0, 0);
        view->addMeld(1, tile(20), 0, 0, 0, 0);
        view->addBonusTile(tile(35));
        // Counted before the kong so that replacing the pong can be checked by item count alone.
        const int items = int(scene.items().size());

        // The kong keeps the pong's claim (slot 1), whatever the update says.
        view->addMeld(4, tile(5), 2, -1, 0, 0);
        QCOMPARE(view->meldCount(), 3);
        const MeldView& kong = *view->meld(0);
        QCOMPARE(kong.type(), 4);
        QCOMPARE(kong.claimSlot(), 1);
        QCOMPARE(describe(kong), QStringLiteral("5:0 5:2 5:2 5:0"));
        QCOMPARE(view->meld(1)->type(), 1);
        QCOMPARE(view->meld(2)->type(), 64);
        // The pong left the scene; the kong has one more tile.
        QCOMPARE(int(scene.items().size()), items + 1);
        // The two turned tiles lie stacked: the claimed one a turned tile nearer the centre.
        const TileSize turned = size(0, 2);
        // The claimed turned tile sits one turned tile's height above the other turned tile, and
        // the last upright tile follows one turned width to the right of the stack.
        QCOMPARE(kong.tileItem(1)->pos(), kong.tileItem(2)->pos() - QPointF(0, turned.height));
        QCOMPARE(kong.tileItem(3)->pos().x(), kong.tileItem(2)->pos().x() + turned.width);

        // No pong of that tile: a new kong ahead of the bonus group.
        view->addMeld(4, tile(9), 0, -1, 0, 0);
        QCOMPARE(view->meldCount(), 4);
        // The new kong is inserted before the bonus group, which moves from index 2 to 3.
        QCOMPARE(view->meld(2)->type(), 4);
        QCOMPARE(view->meld(3)->type(), 64);
    }

    void bonusTilesMerge()
    {
        DeclaredView view(0, 2000);
        view.addBonusTile(tile(36));
        // Tiles 34 and 36 share one group, kept in rising order whatever order they arrive in; 39
        // does not join it and opens a second group.
        view.addBonusTile(tile(34));
        QCOMPARE(view.meldCount(), 1);
        QCOMPARE(view.meld(0)->tiles(), (tile_vector { tile(34), tile(36) }));
        view.addBonusTile(tile(39));
        QCOMPARE(view.meldCount(), 2);
        QCOMPARE(view.meld(1)->tiles(), tile_vector { tile(39) });
        view.addBonusTile(tile(35));
        QCOMPARE(view.meld(0)->tiles(), (tile_vector { tile(34), tile(35), tile(36) }));
        // Melds stay ahead of the bonus groups.
        view.addMeld(2, tile(3), -1, -1, 0, 0);
        // Loose tiles from addTiles form a meld of type 16 that goes after the pong and before
        // both bonus groups.
        view.addTiles({ tile(1), tile(2) }, 0);
        QCOMPARE(view.meldCount(), 4);
        QCOMPARE(view.meld(0)->type(), 2);
        QCOMPARE(view.meld(1)->type(), 16);
        QCOMPARE(view.meld(2)->type(), 64);
        QCOMPARE(view.meld(3)->type(), 64);
    }

    void rowsWrap()
    {
        const TileSize t = size(0, 0);
        const MeldView probe(0, 2, tile(1), -1, -1, 0);
        const int meldWidth = probe.extent().width();
        // Room for two pongs and the gap between them, not three.
        DeclaredView view(0, 2 * meldWidth + t.width / 2);
        for (int i = 0; i < 3; ++i)
            view.addMeld(2, tile(std::int8_t(i)), -1, -1, 0, 0);
        QCOMPARE(view.meld(0)->pos(), QPointF(0, 0));
        QCOMPARE(view.meld(1)->pos(), QPointF(meldWidth + t.width / 2, 0));
        // The third starts a new row below the first.
        QCOMPARE(view.meld(2)->pos(), QPointF(0, probe.extent().height() + t.width / 2));

        // Changing the length lays out the melds already placed again; 4000 fits all three in one
        // row.
        view.setMaxLength(4000);
        QCOMPARE(view.meld(2)->pos().y(), 0.0);
        view.clear();
        QCOMPARE(view.meldCount(), 0);
        // Once cleared, no shadow area is left.
        QVERIFY(view.shadowBounds().isNull());
    }

    void highlights()
    {
        DeclaredView view(0, 2000);
        // A chow highlighted by its selector: 3 marks the first tile, 1 the last.
        view.addMeld(1, tile(10), -1, -1, 0, 1);
        QVERIFY(view.meld(0)->tileItem(2)->isHighlighted());
        QCOMPARE(highlighted(*view.meld(0)), 1);
        view.addMeld(2, tile(4), 0, -1, 0, 2);
        // A claimed pong with selector 2 still marks exactly one tile.
        QCOMPARE(highlighted(*view.meld(1)), 1);

        view.addTiles({ tile(7), tile(3), tile(5) }, 2);
        // Selector 2 marks the middle of three loose tiles, counting from the end as with the
        // chow.
        QVERIFY(view.meld(2)->tileItem(1)->isHighlighted());
        QCOMPARE(highlighted(*view.meld(2)), 1);

        // Beyond the group: no highlight, the row as given.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no tile 4 in a group of 3"));
        view.addTiles({ tile(7), tile(3), tile(5) }, 4);
        QCOMPARE(highlighted(*view.meld(3)), 0);
        // With a selector past the group, the warning is expected and the tiles stay in the order
        // given.
        QCOMPARE(view.meld(3)->tiles(), (tile_vector { tile(7), tile(3), tile(5) }));

        // A tile the row lacks: nothing changes.
        MeldView& row = *view.meld(3);
        // An absent tile returns false and leaves both highlights and order unchanged.
        QVERIFY(!row.highlightTile(tile(30)));
        QCOMPARE(highlighted(row), 0);
        QCOMPARE(row.tiles(), (tile_vector { tile(7), tile(3), tile(5) }));
        QVERIFY(row.highlightTile(tile(5)));
        QVERIFY(row.tileItem(2)->isHighlighted());
        // Each call marks the next unmarked copy only.
        const MeldView pong(0, 2, tile(8), -1, -1, 0);
        MeldView& p = const_cast<MeldView&>(pong);
        QVERIFY(p.highlightTile(tile(8)));
        QVERIFY(p.highlightTile(tile(8)));
        QCOMPARE(highlighted(p), 2);
    }

    void fourSeatsRender()
    {
        QGraphicsScene scene;
        // One view per seat, each in its own part of the 600 by 600 scene, so faces from different
        // seats do not cover one another.
        const QPointF at[4] = { { 150, 470 }, { 480, 450 }, { 450, 130 }, { 130, 150 } };
        for (int o = 0; o < 4; ++o) {
            auto* view = new DeclaredView(o, 360);
            scene.addItem(view);
            view->setPos(at[o]);
            // Each seat's pong and kong use tile 4 + o, so finding faces 4 to 7 shows that every
            // seat drew its melds.
            view->addMeld(2, tile(std::int8_t(4 + o)), 1, -1, 0, 0);
            view->addMeld(1, tile(18), 2, 1, 0, 0);
            view->addMeld(4, tile(std::int8_t(4 + o)), -1, -1, 0, 0);
            // Visibility 1 lays only the outer tiles of the kong down, so its face still shows in
            // the middle.
            view->addMeld(8, tile(31), -1, -1, 1, 0);
            view->addBonusTile(tile(35));
        }
        QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter, QRectF(image.rect()), QRectF(0, 0, 600, 600));
        painter.end();
        // The picture is saved for a person to look at; the checks below search the pixels for
        // each face.
        image.save(mjtest::artefactDir() + QStringLiteral("/four-seats.png"));
        // Every seat's own tile shows, as do the shared chow, dragons and flower.
        for (const int code : { 4, 5, 6, 7, 18, 19, 20, 31, 35 })
            QVERIFY2(contains(image, Art::face(code)), qPrintable(QString::number(code)));
    }

    void targetPointsAtTheNextMeld()
    {
        QGraphicsScene scene;
        auto* view = new DeclaredView(0, 2000);
        scene.addItem(view);
        view->setPos(100, 300);
        const TileSize t = size(0, 0);
        // An empty row is zero wide and as deep as the taller of an upright tile and two stacked
        // turned tiles.
        const int v = meldRowHeight(0);
        QCOMPARE(meldRowWidth(0), 0);
        QCOMPARE(v, std::max(t.height, 2 * size(0, 2).height));

        // With no melds the targets start half a tile width in from the view's left edge,
        // bottom-aligned to the row depth, and step one tile width apart; with the view at (100,
        // 300) the first lies at x 100 + t.width / 2.
        const TileKeyFrames empty = view->positions(2);
        QCOMPARE(empty.size(), std::size_t(2));
        QCOMPARE(empty[0], (TileKeyFrame { QPointF(100 + t.width / 2, 300 + v - t.height), 0, 0 }));
        QCOMPARE(empty[1].position - empty[0].position, QPointF(t.width, 0));

        view->addMeld(2, tile(4), -1, -1, 0, 0);
        const QRectF melds = view->childrenBoundingRect();
        // After a meld the first target lies half a tile width past the right edge of the melds,
        // in scene coordinates.
        const TileKeyFrames next = view->positions(tile_vector { tile(1) });
        QCOMPARE(next.front().position.x(), 100 + melds.right() + t.width / 2);
        // put leaves adding the meld to the game window.
        view->put(3);
        QCOMPARE(view->meldCount(), 1);
    }
};

MJ_TEST_MAIN(TestDeclaredView)
#include "tst_declared_view.moc"
