// The tile item on fixture art, drawn through the painter of an installed tile graphics manager.
#include "PainterFixture.h"
#include "app/Identity.h"
#include "domain/Tile.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"
#include "scene/TileView.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QGraphicsScene>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>

#include <functional>

using namespace painterfixture;

namespace {

// Painting happens with the painter translated to this point. The tile then lies inside the
// 120x120 canvas, and 40 pixels stay free above it for the marker that a highlighted hand grows
// upward to hold.
const QPoint origin(30, 40);

// The item painted with its origin at `origin`.
QImage painted(TileView& item)
{
    // Both helpers draw on a canvas of the same size, so their images can be compared pixel for
    // pixel.
    QImage image = canvas(120, 120);
    QPainter painter(&image);
    painter.translate(origin);
    QStyleOptionGraphicsItem option;
    // The item's paint is called directly, with a default style option and no widget. No scene is
    // involved, so the result depends only on the item and the painter it holds.
    item.paint(&painter, &option, nullptr);
    painter.end();
    return image;
}

// Runs a reference drawing on a fresh canvas with no translation. Callers pass `origin` to the
// TilePainter draw calls themselves, so the result lines up with what `painted` produces.
QImage drawnBy(const std::function<void(QPainter*)>& draw)
{
    QImage image = canvas(120, 120);
    QPainter painter(&image);
    draw(&painter);
    painter.end();
    return image;
}

// Reads the shadow that an item publishes in its data slot 1. An invalid variant yields a default
// ShadowGeometry.
ShadowGeometry shadowOf(const QGraphicsItem& item)
{
    return item.data(1).value<ShadowGeometry>();
}

}

// Each test gets a freshly built and installed TileGraphics, set up in init and torn down in
// cleanup. TileView items constructed without a painter pick up that manager's scaled painter.
class TestTileView : public QObject {
    Q_OBJECT

private:
    // Written once under the temp directory in initTestCase and shared by every test.
    std::unique_ptr<Art> m_art;
    std::unique_ptr<TileGraphics> m_graphics;
    // While this object lives, TileGraphics::instance() returns m_graphics. Resetting it alone
    // makes instance() null, which withoutManagerItemIsEmpty relies on.
    std::unique_ptr<mj::Installation<TileGraphics>> m_installation;
    // The hand drawn at a z other than 1, so the marker's scaling shows.
    const TileScale m_scale { 1.0, 1.0, 1.5 };

    const Art& art() const { return *m_art; }
    // The painter that new items attach to. images() follows whatever set it currently holds, so
    // it reflects a later setImages at once.
    TilePainter& painter() { return m_graphics->scaledPainter(); }
    const TileImages& images() { return *painter().images(); }

private slots:
    void initTestCase()
    {
        // Resources and search paths are set up before Art writes its files.
        registerResourceBundles();
        setupSearchPaths({});
        m_art = std::make_unique<Art>(QDir::tempPath() + QStringLiteral("/view-art"));
    }

    void init()
    {
        // A new manager for each test, so an image set swapped by one test does not reach the
        // next.
        m_graphics = graphics(*m_art);
        m_installation = std::make_unique<mj::Installation<TileGraphics>>(m_graphics.get());
        // Renders the SVG art at m_scale, where z is 1.5, so any scaling of the marker by z is
        // visible.
        painter().setImages(art().render(art().svg(), m_scale));
    }

    void cleanup()
    {
        // The installation is dropped before the manager it refers to is destroyed.
        m_installation.reset();
        m_graphics.reset();
    }

    // With no installed manager, an item of any kind from 0 to 9 keeps its kind but has no
    // painter, an empty bounding rectangle, no shadow data and a default tile size. It paints
    // nothing even when highlighted.
    void withoutManagerItemIsEmpty()
    {
        // Only the installation goes; m_graphics itself lives on until cleanup.
        m_installation.reset();
        QCOMPARE(TileGraphics::instance(), nullptr);
        for (int kind = 0; kind < 10; ++kind) {
            TileView item(0, kind, 5);
            QCOMPARE(item.tilePainter(), nullptr);
            QCOMPARE(item.kind(), kind);
            QVERIFY(item.boundingRect().isEmpty());
            QVERIFY(!item.data(1).isValid());
            QCOMPARE(item.tileSize(), TileSize {});
            // Highlighting would grow a hand for its marker, but with no painter there is still
            // nothing to draw.
            item.setHighlighted(true);
            QCOMPARE(drawnRect(painted(item)), QRect());
        }
    }

    // Kind 3, the hand, gets a single row in orientation 0. Kind 8 is left out because it has no
    // picture, as emptyKindPaintsNothingAndCastsNoShadow shows.
    void takesTheScaledPainter_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("kind");
        for (int o = 0; o < 4; ++o)
            for (const int kind : { 0, 1, 2, 4, 5, 6, 7, 9 })
                QTest::addRow("o%d kind %d", o, kind) << o << kind;
        QTest::addRow("hand") << 0 << 3;
    }

    void takesTheScaledPainter()
    {
        QFETCH(int, orientation);
        QFETCH(int, kind);
        // The third constructor argument is the tile, read back by tile() as an int8.
        TileView item(orientation, kind, 9);
        QCOMPARE(item.tilePainter(), &painter());
        QCOMPARE(item.tile(), std::int8_t(9));
        QCOMPARE(item.orientation(), orientation);
        QCOMPARE(item.kind(), kind);
        QVERIFY(!item.isHighlighted());
        // Bounding rectangle, tile size and shadow are all taken from the painter's current image
        // set for this orientation and kind.
        QCOMPARE(item.boundingRect(), images().imageRect(orientation, kind));
        QVERIFY(!item.boundingRect().isEmpty());
        QCOMPARE(item.tileSize(), images().tileSize(orientation, kind));
        // The shadow is stored as a registered ShadowGeometry, so it can be looked up by type name
        // as well.
        QCOMPARE(item.data(1).metaType(), QMetaType::fromType<ShadowGeometry>());
        QCOMPARE(shadowOf(item), images().shadow(orientation, kind));
        QVERIFY(QMetaType::fromName("ShadowGeometry").isValid());
        // With two arguments the tile defaults to 0, and the geometry does not depend on the tile.
        TileView twoArguments(orientation, kind);
        QCOMPARE(twoArguments.tile(), std::int8_t(0));
        QCOMPARE(twoArguments.boundingRect(), item.boundingRect());
    }

    void paintsThroughThePainter_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("kind");
        // Most rows use tile 30. The face-down rows put tile -1 on kind 0 with the highlight on.
        QTest::addColumn<int>("tile");
        QTest::addColumn<bool>("highlighted");
        for (int o = 0; o < 4; ++o) {
            for (const int kind : { 0, 1, 2, 4, 5, 6, 7, 9 }) {
                QTest::addRow("o%d kind %d", o, kind) << o << kind << 30 << false;
                QTest::addRow("o%d kind %d highlighted", o, kind) << o << kind << 30 << true;
            }
            QTest::addRow("o%d face down", o) << o << 0 << -1 << true;
        }
        QTest::addRow("hand") << 0 << 3 << 4 << false;
    }

    // Each kind must paint exactly what one TilePainter call draws at `origin`. Kinds 5 to 7 map
    // to drawWall with kind minus 5, so kind 7 draws wall 2.
    void paintsThroughThePainter()
    {
        QFETCH(int, orientation);
        QFETCH(int, kind);
        QFETCH(int, tile);
        QFETCH(bool, highlighted);
        TileView item(orientation, kind, std::int8_t(tile));
        item.setHighlighted(highlighted);
        const TilePainter& tp = painter();
        const QImage expected = drawnBy([&](QPainter* qp) {
            switch (kind) {
            case 0:
                return tp.drawTile(qp, origin, tile, orientation, highlighted);
            case 1:
                return tp.drawFaceDown(qp, origin, orientation);
            case 2:
                return tp.drawTurned(qp, origin, tile, orientation);
            case 3:
                // The final argument is the enabled flag; disabledHandIsShaded passes false for a
                // disabled item.
                return tp.drawHand(qp, origin, tile, highlighted, true);
            case 4:
                return tp.drawHidden(qp, origin, orientation);
            case 9:
                return tp.drawDora(qp, origin, tile, orientation);
            default:
                return tp.drawWall(qp, origin, orientation, kind - 5);
            }
        });
        // Guards against a vacuous pass in which both images are blank.
        QVERIFY(drawnRect(expected).isValid());
        QCOMPARE(painted(item), expected);
    }

    // Kind 8 has no picture. It publishes no shadow and paints nothing. Switching to kind 0 brings
    // a shadow, switching back removes it, and a shadow lift does not restore it.
    void emptyKindPaintsNothingAndCastsNoShadow()
    {
        TileView item(0, 8, 3);
        QCOMPARE(item.kind(), 8);
        QVERIFY(!item.data(1).isValid());
        QCOMPARE(drawnRect(painted(item)), QRect());
        item.setKind(0);
        QVERIFY(item.data(1).isValid());
        item.setKind(8);
        QVERIFY(!item.data(1).isValid());
        item.setShadowLift(5, 2);
        QVERIFY(!item.data(1).isValid());
    }

    // Disabling a hand item changes its painting to drawHand with enabled false.
    void disabledHandIsShaded()
    {
        TileView item(0, 3, 12);
        const QImage enabled = painted(item);
        item.setEnabled(false);
        const QImage disabled = painted(item);
        QVERIFY(enabled != disabled);
        QCOMPARE(disabled, drawnBy([&](QPainter* qp) { painter().drawHand(qp, origin, 12, false, false); }));
    }

    // The marker sits centred above a highlighted hand tile, scaled by z, and the item grows
    // upward to hold it.
    void highlightedHandShowsTheMarker()
    {
        // The marker comes from the manager, not from the image set.
        const QPixmap marker = m_graphics->lastTileMarker();
        QVERIFY2(!marker.isNull(), "the last-tile marker art");
        // The marker's logical size times the set's z is the room the item adds. A marker 20 high
        // would take 30 pixels at z 1.5.
        const QSizeF size = marker.deviceIndependentSize() * m_scale.z;
        TileView item(0, 3, 12);
        const QRectF plain = item.boundingRect();
        QCOMPARE(plain, images().imageRect(0, 3));

        item.setHighlighted(true);
        const QRectF grown = item.boundingRect();
        // Only the top moves, up by the scaled marker height; the bottom, the left edge and the
        // width stay the same.
        QCOMPARE(grown.top(), plain.top() - size.height());
        QCOMPARE(grown.bottom(), plain.bottom());
        QCOMPARE(grown.left(), plain.left());
        QCOMPARE(grown.width(), plain.width());

        const QImage image = painted(item);
        const QImage hand = drawnBy([&](QPainter* qp) { painter().drawHand(qp, origin, 12, true, true); });
        // Below the origin: the highlighted hand alone.
        QCOMPARE(image.copy(0, origin.y(), image.width(), image.height() - origin.y()),
            hand.copy(0, origin.y(), hand.width(), hand.height() - origin.y()));
        // Above it: the marker, centred over the tile's width.
        const QRect above = drawnRect(image.copy(0, 0, image.width(), origin.y()));
        QVERIFY(above.isValid());
        // Offset from the item's left that centres the marker: half of the tile width minus the
        // marker width.
        const double left = (images().tileSize(0, 3).width - size.width()) / 2;
        const QRectF markerRect(origin.x() + left, origin.y() - size.height(), size.width(), size.height());
        // One pixel of slack on each side allows for antialiasing at fractional positions.
        QVERIFY2(markerRect.adjusted(-1, -1, 1, 1).contains(QRectF(above)),
            qPrintable(QStringLiteral("marker drawn over %1,%2 %3x%4")
                           .arg(above.x())
                           .arg(above.y())
                           .arg(above.width())
                           .arg(above.height())));
        // The marker is drawn nearly at full scaled height, within 2 pixels, rather than clipped.
        QVERIFY(above.height() >= int(size.height()) - 2);

        item.setHighlighted(false);
        QCOMPARE(item.boundingRect(), plain);
        // Highlighting another kind leaves its rectangle alone.
        TileView lying(0, 0, 12);
        // A highlighted tile of kind 0 keeps its rectangle; only the hand grows.
        const QRectF before = lying.boundingRect();
        lying.setHighlighted(true);
        QCOMPARE(lying.boundingRect(), before);
    }

    void shadowLift()
    {
        TileView item(1, 0, 12);
        const ShadowGeometry own = images().shadow(1, 0);
        QVERIFY(!own.outline.isEmpty());
        QCOMPARE(shadowOf(item), own);

        // setShadowLift(dy, base) moves the outline down by dy and replaces the base, while the
        // height is unchanged.
        item.setShadowLift(5, 2);
        const ShadowGeometry lifted = shadowOf(item);
        QCOMPARE(lifted.outline, own.outline.translated(0, 5));
        QCOMPARE(lifted.base, 2);
        QCOMPARE(lifted.height, own.height);

        // The lift follows a change of pose.
        item.setKind(2);
        // The lift is kept on the item and applied again to the new kind's shadow.
        QCOMPARE(shadowOf(item).outline, images().shadow(1, 2).outline.translated(0, 5));
        QCOMPARE(shadowOf(item).base, 2);

        // A lift of (0, 0) gives back the set's shadow exactly.
        item.setShadowLift(0, 0);
        QCOMPARE(shadowOf(item), images().shadow(1, 2));
        // A base alone leaves the outline in place.
        item.setShadowLift(0, 3);
        QCOMPARE(shadowOf(item).outline, images().shadow(1, 2).outline);
        QCOMPARE(shadowOf(item).base, 3);
    }

    // Only kinds 0 to 3 and kind 9 carry a tooltip naming the tile; every other kind has an empty
    // one.
    void toolTips_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("named");
        for (int kind = 0; kind < 10; ++kind)
            QTest::addRow("kind %d", kind) << kind << (kind <= 3 || kind == 9);
    }

    void toolTips()
    {
        QFETCH(int, kind);
        QFETCH(bool, named);
        TileView item(2, kind, 31);
        // The expected text comes from the domain's tile(n).text(), for a normal tile, for -1 and
        // for 0 alike.
        QCOMPARE(item.toolTip(), named ? tile(31).text() : QString());
        item.setTile(-1);
        QCOMPARE(item.toolTip(), named ? tile(-1).text() : QString());
        item.setTile(0);
        QCOMPARE(item.toolTip(), named ? tile(0).text() : QString());
        // Guards against named rows passing only because tile(n).text() is itself empty.
        if (named)
            QVERIFY(!item.toolTip().isEmpty());
    }

    // The pointing-hand cursor belongs to kind 3 only, and setKind updates it both ways.
    void cursorPointsAtHandTiles()
    {
        TileView item(0, 3, 1);
        QCOMPARE(item.cursor().shape(), Qt::PointingHandCursor);
        item.setKind(0);
        QCOMPARE(item.cursor().shape(), Qt::ArrowCursor);
        item.setKind(3);
        QCOMPARE(item.cursor().shape(), Qt::PointingHandCursor);
        TileView wall(1, 5);
        QCOMPARE(wall.cursor().shape(), Qt::ArrowCursor);
    }

    // Each value lies outside 0 to 9, on either side.
    void kindOutsideRangeIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addRow("10") << 10;
        QTest::addRow("-1") << -1;
        QTest::addRow("11") << 11;
    }

    void kindOutsideRangeIsRefused()
    {
        QFETCH(int, kind);
        const QRegularExpression warning(QStringLiteral("no image kind %1").arg(kind));
        // The warning naming the kind is expected from setKind here and again from the constructor
        // below.
        QTest::ignoreMessage(QtWarningMsg, warning);
        TileView item(0, 1, 5);
        item.setKind(kind);
        // A refused setKind keeps the previous kind and its geometry, and the item still paints.
        QCOMPARE(item.kind(), 1);
        QCOMPARE(item.boundingRect(), images().imageRect(0, 1));
        QVERIFY(drawnRect(painted(item)).isValid());

        // Constructed with one, the item stays unset: empty, painting nothing, and no throw.
        QTest::ignoreMessage(QtWarningMsg, warning);
        TileView unset(0, kind, 5);
        // Constructed out of range, the kind reads back as 10. The item then acts like one with no
        // painter.
        QCOMPARE(unset.kind(), 10);
        QVERIFY(unset.boundingRect().isEmpty());
        QVERIFY(!unset.data(1).isValid());
        QCOMPARE(drawnRect(painted(unset)), QRect());
    }

    // Changing orientation or kind makes the item read its rectangle, shadow and tile size again
    // from the set.
    void settersMoveGeometryAndShadow()
    {
        TileView item(0, 0, 12);
        item.setOrientation(3);
        QCOMPARE(item.boundingRect(), images().imageRect(3, 0));
        QCOMPARE(shadowOf(item), images().shadow(3, 0));
        item.setKind(6);
        QCOMPARE(item.boundingRect(), images().imageRect(3, 6));
        QCOMPARE(shadowOf(item), images().shadow(3, 6));
        QCOMPARE(item.tileSize(), images().tileSize(3, 6));
    }

    // An unchanged value neither repaints nor announces a geometry change; a changed one does.
    void unchangedSettersDoNothing_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<bool>("changed");
        // "lift" gets only an unchanged row.
        for (const char* setter : { "kind", "tile", "orientation", "highlighted", "lift", "painter" }) {
            QTest::addRow("%s unchanged", setter) << QString::fromLatin1(setter) << false;
            if (QByteArray(setter) != "lift")
                QTest::addRow("%s changed", setter) << QString::fromLatin1(setter) << true;
        }
    }

    void unchangedSettersDoNothing()
    {
        QFETCH(QString, setter);
        QFETCH(bool, changed);
        // The item is placed in a real scene, and the test watches the scene's changed signal.
        QGraphicsScene scene(0, 0, 200, 200);
        auto* item = new TileView(0, 3, 7);
        item->setHighlighted(true);
        item->setShadowLift(2, 1);
        scene.addItem(item);
        item->setPos(50, 50);
        QSignalSpy spy(&scene, &QGraphicsScene::changed);
        // First waits for the add and move to be reported, then lets late updates settle before
        // clearing. Only the setter's own effect is counted.
        QTRY_VERIFY(spy.count() > 0);
        QTest::qWait(20);
        spy.clear();
        const QVariant shadow = item->data(1);
        const QRectF rect = item->boundingRect();

        // A second painter rendered from the atlas gives setPainter a distinct target for the
        // changed row.
        TilePainter other;
        other.setImages(art().render(art().atlas()));
        // Each unchanged value equals what was set above: kind 3, tile 7, orientation 0, highlight
        // on, lift (2, 1) and the scaled painter.
        if (setter == "kind")
            item->setKind(changed ? 0 : 3);
        else if (setter == "tile")
            item->setTile(changed ? 8 : 7);
        else if (setter == "orientation")
            item->setOrientation(changed ? 2 : 0);
        else if (setter == "highlighted")
            item->setHighlighted(!changed);
        else if (setter == "lift")
            item->setShadowLift(2, 1);
        else
            item->setPainter(changed ? &other : &painter());

        if (changed) {
            QTRY_VERIFY(spy.count() > 0);
        } else {
            // After 50 ms of silence, the rectangle and the shadow must still be the ones recorded
            // before.
            QTest::qWait(50);
            QCOMPARE(spy.count(), 0);
            QCOMPARE(item->boundingRect(), rect);
            QCOMPARE(item->data(1), shadow);
        }
        // `other` is destroyed before the scene that owns the item, so the item is moved back to
        // the scaled painter first.
        item->setPainter(&painter());
    }

    // After a new set the items take their size and shadow from it.
    void itemsFollowANewSet()
    {
        TileView item(2, 7, 3);
        TileView hand(0, 3, 3);
        hand.setHighlighted(true);
        const QRectF oldHand = hand.boundingRect();
        // Every factor differs from m_scale, so every dimension changes.
        const TileScale larger { 1.5, 1.25, 2.0 };
        // Giving the painter a new set updates its items without any call on them.
        painter().setImages(art().render(art().svg(), larger));
        QCOMPARE(item.boundingRect(), images().imageRect(2, 7));
        QCOMPARE(shadowOf(item), images().shadow(2, 7));
        // A height over 65 confirms that the larger set took effect.
        QVERIFY(item.boundingRect().height() > 65);
        const double markerHeight = m_graphics->lastTileMarker().deviceIndependentSize().height();
        // The highlighted hand's top sits at minus the marker height times the new z of 2.
        QCOMPARE(hand.boundingRect().top(), -markerHeight * larger.z);
        QVERIFY(hand.boundingRect() != oldHand);
    }

    // setPainter moves the item to the other painter, keeping its lift and taking geometry and
    // shadow from the new set.
    void setPainterMovesTheListener()
    {
        TilePainter other;
        other.setImages(art().render(art().atlas()));
        TileView item(0, 1, 3);
        item.setShadowLift(4, 1);
        item.setPainter(&other);
        QCOMPARE(item.tilePainter(), &other);
        QCOMPARE(item.boundingRect(), other.images()->imageRect(0, 1));
        QCOMPARE(shadowOf(item).outline, other.images()->shadow(0, 1).outline.translated(0, 4));

        // The old painter no longer reaches the item; the new one does.
        painter().setImages(art().render(art().svg(), { 2, 2, 2 }));
        QCOMPARE(item.boundingRect(), other.images()->imageRect(0, 1));
        other.setImages(art().render(art().atlas(), { 2, 2, 2 }));
        QCOMPARE(item.boundingRect(), other.images()->imageRect(0, 1));
        QVERIFY(item.boundingRect().height() > 80);

        // A null painter leaves the item empty, with no shadow and nothing painted.
        item.setPainter(nullptr);
        QVERIFY(item.boundingRect().isEmpty());
        QVERIFY(!item.data(1).isValid());
        QCOMPARE(drawnRect(painted(item)), QRect());
        // The other painter's set is cleared before the item returns to the scaled painter, which
        // then supplies its geometry.
        other.setImages(nullptr);
        item.setPainter(&painter());
        QCOMPARE(item.boundingRect(), images().imageRect(0, 1));
    }

    // A destroyed item leaves its painter; the next set change must not reach it.
    void destroyedItemLeavesThePainter()
    {
        {
            // Two items are attached to the painter and destroyed at the end of this block.
            TileView item(0, 0, 1);
            TileView other(1, 0, 2);
        }
        // The set changes after the items are gone; these changes must not reach the destroyed
        // items.
        painter().setImages(art().render(art().svg()));
        TileView survivor(0, 0, 1);
        painter().setImages(art().render(art().svg(), { 2, 2, 2 }));
        // An item created after they are gone still follows the painter's changes.
        QCOMPARE(survivor.boundingRect(), images().imageRect(0, 0));
    }
};

MJ_TEST_MAIN(TestTileView)
#include "tst_tile_view.moc"
