// The tile painter on fixture art: every draw operation probed by pixel, with each picture a
// flat colour of its own and every face marked in one corner.
#include "PainterFixture.h"
#include "scene/TileImages.h"
#include "scene/TilePainter.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>

#include <functional>
#include <vector>

using namespace painterfixture;

namespace {

// The position every draw call is given; ten pixels in from the canvas edge, poses whose place
// moves them up or left by a pixel or two still land on the canvas.
const QPoint p(10, 10);

// The face-up, turned and indicator tables store these as ints and turn them back with
// Corner(corner).
enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// Gives a probe point two pixels in from both edges at the chosen corner: the last column is width
// - 1, so width - 3 is two in. For a 30 by 40 face, TopRight gives (27, 2) and BottomRight (27,
// 37).
QPoint inside(QSize size, Corner corner)
{
    const int right = size.width() - 3;
    const int bottom = size.height() - 3;
    switch (corner) {
    case Corner::TopLeft:
        return { 2, 2 };
    case Corner::TopRight:
        return { right, 2 };
    case Corner::BottomLeft:
        return { 2, bottom };
    case Corner::BottomRight:
        // BottomRight breaks out to the shared return below the switch.
        break;
    }
    return { right, bottom };
}

// Where the marked corner of a seat's face lies.
Corner markCorner(int seat)
{
    // Seats 0 to 3 take these corners in order, the same pairs faceUpTile_data and dora_data list;
    // the seat must lie from 0 to 3, as the array has no other entries.
    static const Corner corners[] = { Corner::TopLeft, Corner::BottomLeft, Corner::BottomRight, Corner::TopRight };
    return corners[seat];
}

// The diagonally opposite corner, where the probe finds the face's own colour rather than its
// mark; together the two probes fix the face's rotation.
Corner opposite(Corner corner)
{
    switch (corner) {
    case Corner::TopLeft:
        return Corner::BottomRight;
    case Corner::TopRight:
        return Corner::BottomLeft;
    case Corner::BottomLeft:
        return Corner::TopRight;
    case Corner::BottomRight:
        break;
    }
    return Corner::TopLeft;
}

// Size in logical pixels: the pixel size divided by the picture's ratio, rounded to whole pixels,
// so a 60 by 88 picture at ratio 2 gives 30 by 44.
QSize logical(const QImage& picture)
{
    return picture.deviceIndependentSize().toSize();
}

// Runs one draw on a fresh canvas(120, 120, ratio) and returns it; the painter is ended before the
// image is returned so all painting has reached it.
QImage drawn(const std::function<void(QPainter*)>& draw, qreal ratio = 1)
{
    QImage image = canvas(120, 120, ratio);
    QPainter painter(&image);
    draw(&painter);
    painter.end();
    return image;
}

// Counts its deletions, to see who owns a set.
class CountedImages : public TileImages {
public:
    // Copies the base set at the base's own scale, so a counted set draws like the base; the
    // counter must outlive the object.
    CountedImages(const TileImages& base, int* deleted)
        : TileImages(base, base.scale())
        , m_deleted(deleted)
    {
    }
    // Each destruction adds one to the shared count, which listenersAreToldBeforeAndAfter reads to
    // see when the painter deletes a set it was given.
    ~CountedImages() override { ++*m_deleted; }

private:
    // Not owned; points at a counter kept by the test.
    int* m_deleted;
};

// Records what each listener saw of the painter when told.
struct Recorder : TilePainter::Listner {
    // One notification: whether it came before or after the change, the painter that sent it, and
    // the set that painter held at that moment.
    struct Call {
        bool before;
        TilePainter* painter;
        TileImages* images;
    };
    // Shared by every recorder of a test, so the order of entries is the order in which listeners
    // were told.
    std::vector<Call>* calls;
    // Optional hook run right after a before-notification is recorded, so a test can change the
    // painter's listeners while it is notifying.
    std::function<void()> onBefore;

    explicit Recorder(std::vector<Call>* c)
        : calls(c)
    {
    }
    // Records images() as it stands before the change, which is the old set or null.
    void beforeImagesChange(TilePainter* painter) override
    {
        calls->push_back({ true, painter, painter->images() });
        if (onBefore)
            onBefore();
    }
    // Records the set the change installed.
    void afterImagesChange(TilePainter* painter) override { calls->push_back({ false, painter, painter->images() }); }
};

}

// Qt Test runs these private slots in declaration order, which outOfRangeCodeWarnsOnce relies on
// to be the first to draw a bad code.
class TestTilePainter : public QObject {
    Q_OBJECT

private:
    // Built on first use by art() and then shared by every test function, so the fixture art is
    // made once per run.
    std::unique_ptr<Art> m_art;

    const Art& art()
    {
        // The fixture art is written under the system temp folder on the first call.
        if (!m_art)
            m_art = std::make_unique<Art>(QDir::tempPath() + QStringLiteral("/painter-art"));
        return *m_art;
    }

    // Renders the sources at the given ratio and installs the result in the painter, which then
    // holds it and deletes any set it held before; the painter is returned for use in one
    // expression.
    TilePainter* painterFor(const TileSources& sources, TilePainter& painter, qreal ratio = 1)
    {
        painter.setImages(art().render(sources, {}, ratio));
        return &painter;
    }

private slots:
    // Before any other draws out-of-range codes: the warning is once per process.
    void outOfRangeCodeWarnsOnce()
    {
        TilePainter painter;
        painterFor(art().svg(), painter);
        // Expects exactly one warning naming code 42; with failOnWarning, any further out-of-range
        // warning, such as one for -2 or 100 below, fails the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("tile code 42 out of range")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("out of range")));
        // The first bad code raises the single warning; the later draws, with other bad codes and
        // through drawHand as well as drawTile, must stay silent.
        drawn([&](QPainter* qp) { painter.drawTile(qp, p, 42, 0, false); });
        drawn([&](QPainter* qp) { painter.drawTile(qp, p, -2, 1, false); });
        drawn([&](QPainter* qp) { painter.drawHand(qp, p, 100, false, true); });
    }

    void outOfRangeCodesAreDrawnFaceDown_data()
    {
        QTest::addColumn<bool>("atlas");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("orientation");
        // Bad codes above and below the valid range, each in two orientations and with both art
        // sources: twenty rows.
        for (const int code : { 42, 43, 127, -2, -128 }) {
            for (const int o : { 0, 2 }) {
                QTest::addRow("svg %d o%d", code, o) << false << code << o;
                QTest::addRow("atlas %d o%d", code, o) << true << code << o;
            }
        }
    }

    void outOfRangeCodesAreDrawnFaceDown()
    {
        QFETCH(bool, atlas);
        QFETCH(int, code);
        QFETCH(int, orientation);
        TilePainter painter;
        painterFor(atlas ? art().atlas() : art().svg(), painter);
        const TileImages* images = painter.images();
        // Where a pose's body lands: p moved by the whole-pixel part of that pose's image place,
        // truncating as int() does.
        const auto placedAt = [&](int kind) {
            const QRectF place = images->imageRect(orientation, kind);
            return p + QPoint(int(place.x()), int(place.y()));
        };

        // A bad code must draw exactly as the face-down code -1 in both highlight states, and show
        // no face mark.
        for (const bool highlighted : { false, true }) {
            const QImage bad = drawn([&](QPainter* qp) { painter.drawTile(qp, p, code, orientation, highlighted); });
            const QImage faceDown = drawn([&](QPainter* qp) { painter.drawTile(qp, p, -1, orientation, highlighted); });
            QCOMPARE(bad, faceDown);
            QVERIFY(!contains(bad, Art::mark()));
        }
        // The turned, hand and indicator poses keep their body, without a face.
        const QImage turned = drawn([&](QPainter* qp) { painter.drawTurned(qp, p, code, orientation); });
        // The turned pose with a bad code draws only the kind-2 body at its placed point, with no
        // face on it.
        const QImage turnedBody
            = drawn([&](QPainter* qp) { qp->drawImage(placedAt(2), images->background(orientation, 2)); });
        QCOMPARE(turned, turnedBody);
        const QImage hand = drawn([&](QPainter* qp) { painter.drawHand(qp, p, code, false, true); });
        // The hand has no seat, so its bad-code draw is just the unhighlighted hand body at p, not
        // moved by any place.
        const QImage handBody = drawn([&](QPainter* qp) { qp->drawImage(p, images->hand(false)); });
        QCOMPARE(hand, handBody);
        const QImage dora = drawn([&](QPainter* qp) { painter.drawDora(qp, p, code, orientation); });
        // The indicator body, kind 9, is drawn at p with no place offset.
        const QImage doraBody = drawn([&](QPainter* qp) { qp->drawImage(p, images->background(orientation, 9)); });
        QCOMPARE(dora, doraBody);
        // Makes sure the comparison above was not between two empty canvases.
        QVERIFY(drawnRect(dora).isValid());
    }

    void faceDownTile_data()
    {
        QTest::addColumn<bool>("atlas");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("dy");
        QTest::addColumn<bool>("highlighted");
        // Each art source is tried on a few seats, once plain and once highlighted; dy is how far
        // the drawn body lies below p.
        for (const bool highlighted : { false, true }) {
            const char* h = highlighted ? "highlighted" : "plain";
            QTest::addRow("svg bottom %s", h) << false << 0 << 0 << highlighted;
            QTest::addRow("svg left %s", h) << false << 3 << 0 << highlighted;
            // The atlas's face-down bodies of the bottom and top seats sit one pixel higher.
            QTest::addRow("atlas bottom %s", h) << true << 0 << -1 << highlighted;
            QTest::addRow("atlas right %s", h) << true << 1 << 0 << highlighted;
            QTest::addRow("atlas top %s", h) << true << 2 << -1 << highlighted;
        }
    }

    // -1 face up is the face-down body, placed; the highlight goes on the unplaced point.
    void faceDownTile()
    {
        QFETCH(bool, atlas);
        QFETCH(int, orientation);
        QFETCH(int, dy);
        QFETCH(bool, highlighted);
        TilePainter painter;
        painterFor(atlas ? art().atlas() : art().svg(), painter);
        const TileImages* images = painter.images();
        // The face-down body's rectangle in the atlas for seats 0 to 3, indexed by orientation;
        // its colour is what a correct draw shows.
        static const QRect faceDownRects[]
            = { { 208, 40, 29, 44 }, { 183, 90, 40, 33 }, { 148, 40, 29, 44 }, { 259, 6, 40, 33 } };
        // The expected body colour comes from the atlas at that rectangle, or from the SVG element
        // for this seat's single wall tile.
        const QColor body = atlas ? art().atlasRect(faceDownRects[orientation])
                                  : art().element(QStringLiteral("wallSingle") + suffix(orientation));
        QVERIFY(body.isValid());
        const QColor mark = Art::highlight(orientation);
        // Kind 1 is the face-down body; its logical size fixes the expected drawn rectangle.
        const QSize bodySize = logical(images->background(orientation, 1));
        QVERIFY(!bodySize.isEmpty());

        const QImage image = drawn([&](QPainter* qp) { painter.drawTile(qp, p, -1, orientation, highlighted); });

        // Only the body's rectangle is covered, starting dy pixels below p; the highlight does not
        // widen it.
        QCOMPARE(drawnRect(image), QRect(p + QPoint(0, dy), bodySize));
        // The highlight is anchored at p itself, not at the placed body, so p shows it whenever
        // the tile is lit.
        QCOMPARE(at(image, p), highlighted ? mark : body);
        // With dy of -1 this is the body's top row, one above where the highlight starts, so it
        // keeps the body colour even when lit: atlas bottom lit shows body at (10, 9) and
        // highlight at (10, 10).
        QCOMPARE(at(image, p + QPoint(0, dy)), highlighted && dy == 0 ? mark : body);
        // The body's far corner keeps its colour, so the highlight does not cover the whole body.
        QCOMPARE(at(image, p + QPoint(bodySize.width() - 1, dy + bodySize.height() - 1)), body);
        QCOMPARE(contains(image, mark), highlighted);
        QVERIFY(!contains(image, Art::mark()));
        QVERIFY(!contains(image, Art::face(0)));
        // The highlight spans its own logical width along the row of p.
        if (highlighted)
            QCOMPARE(at(image, p + QPoint(logical(images->highlight(orientation)).width() - 1, 0)), mark);
    }

    // Each seat's face carries the mark in the corner markCorner gives for that seat.
    void faceUpTile_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("corner");
        QTest::addRow("bottom") << 0 << int(Corner::TopLeft);
        QTest::addRow("right") << 1 << int(Corner::BottomLeft);
        QTest::addRow("top") << 2 << int(Corner::BottomRight);
        QTest::addRow("left") << 3 << int(Corner::TopRight);
    }

    // Body, then the seat's face on its upper part, then the highlight over the face.
    void faceUpTile()
    {
        QFETCH(int, orientation);
        QFETCH(int, corner);
        TilePainter painter;
        painterFor(art().svg(), painter);
        const TileImages* images = painter.images();
        // Any valid code; the fixture gives each code a face colour of its own, which
        // Art::face(tile) returns.
        const int tile = 20;
        // This seat's face-up body element, whose colour shows where the face does not reach.
        const QColor body = art().element(QStringLiteral("declared") + suffix(orientation));
        const QSize faceSize = logical(images->face(orientation, tile));
        const QSize bodySize = logical(images->background(orientation, 0));
        QVERIFY(!faceSize.isEmpty());

        const QImage plain = drawn([&](QPainter* qp) { painter.drawTile(qp, p, tile, orientation, false); });
        // With SVG art the face-up body is not moved, so the drawn area is exactly its logical
        // size from p.
        QCOMPARE(drawnRect(plain), QRect(p, bodySize));
        // The face is drawn from p: its marked corner shows the mark and the opposite corner the
        // face colour, which checks the face's rotation for this seat.
        QCOMPARE(at(plain, p + inside(faceSize, Corner(corner))), Art::mark());
        QCOMPARE(at(plain, p + inside(faceSize, opposite(Corner(corner)))), Art::face(tile));
        // Bottom-centre, two rows up, lies below the face, so it shows the body.
        QCOMPARE(at(plain, p + QPoint(bodySize.width() / 2, bodySize.height() - 2)), body);

        const QImage lit = drawn([&](QPainter* qp) { painter.drawTile(qp, p, tile, orientation, true); });
        // Lit, the highlight covers the face's marked corner.
        QCOMPARE(at(lit, p + inside(faceSize, Corner(corner))), Art::highlight(orientation));
        // The lower body stays as it was, so the highlight lies over the face only.
        QCOMPARE(at(lit, p + QPoint(bodySize.width() / 2, bodySize.height() - 2)), body);
    }

    void turnedTile_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("corner");
        // The turned face is the next seat's; the left and right seats borrow the upright bodies
        // of the top and bottom seats.
        QTest::addRow("bottom") << 0 << "declaredBottomTurned" << int(Corner::BottomLeft);
        // Each corner is markCorner of the next seat, whose face the turned pose shows.
        QTest::addRow("right") << 1 << "declaredBottom" << int(Corner::BottomRight);
        QTest::addRow("top") << 2 << "declaredTopTurned" << int(Corner::TopRight);
        QTest::addRow("left") << 3 << "declaredTop" << int(Corner::TopLeft);
    }

    void turnedTile()
    {
        QFETCH(int, orientation);
        QFETCH(QString, body);
        QFETCH(int, corner);
        TilePainter painter;
        painterFor(art().svg(), painter);
        const TileImages* images = painter.images();
        const int tile = 33;
        // The turned pose shows the next seat's face, so seat 3 wraps round to seat 0.
        const QSize faceSize = logical(images->face((orientation + 1) % 4, tile));
        // Kind 2 is the turned body.
        const QSize bodySize = logical(images->background(orientation, 2));
        QVERIFY(!faceSize.isEmpty());

        const QImage image = drawn([&](QPainter* qp) { painter.drawTurned(qp, p, tile, orientation); });

        QCOMPARE(drawnRect(image), QRect(p, bodySize));
        QCOMPARE(at(image, p + inside(faceSize, Corner(corner))), Art::mark());
        QCOMPARE(at(image, p + inside(faceSize, opposite(Corner(corner)))), Art::face(tile));
        // The lower middle of the turned body shows the body element named in the data row.
        QCOMPARE(at(image, p + QPoint(bodySize.width() / 2, bodySize.height() - 2)), art().element(body));
    }

    void placedBodies_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QPoint>("offset");
        // The atlas's place offsets at scale 1.
        const QPoint offsets[3][4] = {
            { { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } },
            { { 0, -1 }, { 0, 0 }, { 0, -1 }, { 0, 0 } },
            { { 0, -2 }, { 0, 1 }, { 0, 0 }, { 0, 0 } },
        };
        // Twelve rows: three poses by four seats.
        for (int kind = 0; kind < 3; ++kind)
            for (int o = 0; o < 4; ++o)
                QTest::addRow("kind %d o%d", kind, o) << kind << o << offsets[kind][o];
    }

    // The three table poses move by the integer part of their image place; the face with them.
    void placedBodies()
    {
        QFETCH(int, kind);
        QFETCH(int, orientation);
        QFETCH(QPoint, offset);
        TilePainter painter;
        painterFor(art().atlas(), painter);
        const TileImages* images = painter.images();
        const int tile = 7;
        // Kind 0 is face up, 1 face down and 2 turned; the tile code is used only by the poses
        // with a face.
        const QImage image = drawn([&](QPainter* qp) {
            if (kind == 0)
                painter.drawTile(qp, p, tile, orientation, false);
            else if (kind == 1)
                painter.drawFaceDown(qp, p, orientation);
            else
                painter.drawTurned(qp, p, tile, orientation);
        });
        // The drawn area is the body's logical rectangle moved by the table's offset.
        QCOMPARE(drawnRect(image), QRect(p + offset, logical(images->background(orientation, kind))));
        if (kind != 1) {
            // The turned pose shows the next seat's face; face up shows its own.
            const int faceSeat = kind == 2 ? (orientation + 1) % 4 : orientation;
            const QSize faceSize = logical(images->face(faceSeat, tile));
            // The face moves with the body by the same offset.
            QCOMPARE(at(image, p + offset + inside(faceSize, markCorner(faceSeat))), Art::mark());
            QCOMPARE(at(image, p + offset + inside(faceSize, opposite(markCorner(faceSeat)))), Art::face(tile));
        }
    }

    void unplacedBodies_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("stack");
        QTest::addColumn<QString>("element");
        // For each seat: the hidden body, three wall heights, and stacks -1 and 3, which must draw
        // nothing.
        for (int o = 0; o < 4; ++o) {
            QTest::addRow("hidden o%d", o) << 0 << o << 0 << QStringLiteral("hidden") + suffix(o);
            QTest::addRow("single o%d", o) << 1 << o << 0 << QStringLiteral("wallSingle") + suffix(o);
            QTest::addRow("double o%d", o) << 1 << o << 1 << QStringLiteral("wallDouble") + suffix(o);
            QTest::addRow("triple o%d", o) << 1 << o << 2 << QStringLiteral("wallTriple") + suffix(o);
            QTest::addRow("no stack -1 o%d", o) << 1 << o << -1 << QString();
            QTest::addRow("no stack 3 o%d", o) << 1 << o << 3 << QString();
        }
    }

    void unplacedBodies()
    {
        QFETCH(int, operation);
        QFETCH(int, orientation);
        QFETCH(int, stack);
        QFETCH(QString, element);
        TilePainter painter;
        painterFor(art().svg(), painter);
        const QImage image = drawn([&](QPainter* qp) {
            if (operation == 0)
                painter.drawHidden(qp, p, orientation);
            else
                painter.drawWall(qp, p, orientation, stack);
        });
        // An empty element marks a stack outside 0 to 2; such a call leaves the canvas untouched.
        if (element.isEmpty()) {
            QCOMPARE(drawnRect(image), QRect());
            return;
        }
        // Hidden uses kind 4 and walls kinds 5 to 7, so stack 2 reads kind 7.
        const int kind = operation == 0 ? 4 : 5 + stack;
        const QSize size = logical(painter.images()->background(orientation, kind));
        QVERIFY(!size.isEmpty());
        QCOMPARE(drawnRect(image), QRect(p, size));
        // Both corners of the drawn rectangle carry the element's colour, so the body fills its
        // rectangle from p with no offset.
        QCOMPARE(at(image, p), art().element(element));
        QCOMPARE(at(image, p + QPoint(size.width() - 1, size.height() - 1)), art().element(element));
    }

    void hand_data()
    {
        QTest::addColumn<bool>("highlighted");
        QTest::addColumn<bool>("enabled");
        QTest::addRow("plain") << false << true;
        QTest::addRow("highlighted") << true << true;
        QTest::addRow("disabled") << false << false;
        QTest::addRow("highlighted disabled") << true << false;
    }

    // The face sits below the body's top edge by the hand's depth; disabled, the shade covers
    // body and face with a third of the body's alpha.
    void hand()
    {
        QFETCH(bool, highlighted);
        QFETCH(bool, enabled);
        TilePainter painter;
        painterFor(art().svg(), painter);
        const TileImages* images = painter.images();
        const int tile = 40;
        // Read from tileSize(0, 3) and pinned at 10 for the fixture, so the probes on rows depth -
        // 1 and depth fall on either side of the face's top edge.
        const int depth = images->tileSize(0, 3).depth;
        QCOMPARE(depth, 10);
        const QSize size = logical(images->hand(false));
        // Disabled, the shade alpha is 255 / 3, which integer division makes 85; enabled means no
        // shade at all.
        const int shade = enabled ? 0 : 255 / 3;
        // A highlighted hand takes its body colour from a separate element.
        const QColor body = art().element(highlighted ? QStringLiteral("handHighlight") : QStringLiteral("hand"));

        const QImage image = drawn([&](QPainter* qp) { painter.drawHand(qp, p, tile, highlighted, enabled); });

        QCOMPARE(drawnRect(image), QRect(p, size));
        // Allows a difference of 1 for rounding in the shade's blend, and logs both colours on a
        // miss so a failure shows what was drawn.
        const auto near = [](const QColor& actual, const QColor& expected) {
            if (distance(actual, expected) <= 1)
                return true;
            qWarning() << "got" << actual << "expected" << expected;
            return false;
        };
        // The last row above the face is still body, shaded when disabled.
        QVERIFY(near(at(image, p + QPoint(2, depth - 1)), shaded(body, shade)));
        // The first row at the depth already shows the face's mark.
        QVERIFY(near(at(image, p + QPoint(2, depth)), shaded(Art::mark(), shade)));
        // Near the bottom-right corner the face colour shows, shaded the same way as the body.
        QVERIFY(near(at(image, p + QPoint(size.width() - 3, size.height() - 3)), shaded(Art::face(tile), shade)));
        // Top-right above the depth is still body, so the face does not rise above the depth at
        // either side.
        QVERIFY(near(at(image, p + QPoint(size.width() - 3, depth - 1)), shaded(body, shade)));
    }

    void dora_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("corner");
        QTest::addRow("bottom") << 0 << int(Corner::TopLeft);
        QTest::addRow("right") << 1 << int(Corner::BottomLeft);
        QTest::addRow("top") << 2 << int(Corner::BottomRight);
        QTest::addRow("left") << 3 << int(Corner::TopRight);
    }

    void dora()
    {
        QFETCH(int, orientation);
        QFETCH(int, corner);
        TilePainter painter;
        painterFor(art().svg(), painter);
        const TileImages* images = painter.images();
        const int tile = 27;

        // Code -1 draws no indicator at all, unlike drawTile, where -1 is the face-down body.
        const QImage none = drawn([&](QPainter* qp) { painter.drawDora(qp, p, -1, orientation); });
        QCOMPARE(drawnRect(none), QRect());

        const QImage image = drawn([&](QPainter* qp) { painter.drawDora(qp, p, tile, orientation); });
        const QSize bodySize = logical(images->background(orientation, 9));
        // The indicator has a face picture of its own, doraFace, rather than face.
        const QSize faceSize = logical(images->doraFace(orientation, tile));
        QVERIFY(!faceSize.isEmpty());
        // The indicator body, kind 9, lands at p unmoved.
        QCOMPARE(drawnRect(image), QRect(p, bodySize));
        // The mark corner per seat is the same as for face-up tiles.
        QCOMPARE(at(image, p + inside(faceSize, Corner(corner))), Art::mark());
        QCOMPARE(at(image, p + inside(faceSize, opposite(Corner(corner)))), Art::face(tile));
        QCOMPARE(at(image, p + QPoint(bodySize.width() / 2, bodySize.height() - 2)),
            art().element(QStringLiteral("wallDora") + suffix(orientation)));
    }

    void withoutSetNothingIsDrawn()
    {
        TilePainter painter;
        // Every draw operation once, with valid codes and with -1.
        const auto all = [&](QPainter* qp) {
            painter.drawTile(qp, p, 0, 0, true);
            painter.drawTile(qp, p, -1, 1, true);
            painter.drawFaceDown(qp, p, 0);
            painter.drawTurned(qp, p, 3, 2);
            painter.drawHidden(qp, p, 3);
            painter.drawHand(qp, p, 5, true, false);
            painter.drawWall(qp, p, 1, 2);
            painter.drawDora(qp, p, 6, 0);
        };
        // A fresh painter has no set, and every call leaves the canvas empty.
        QCOMPARE(drawnRect(drawn(all)), QRect());
        painterFor(art().svg(), painter);
        QVERIFY(drawnRect(drawn(all)).isValid());
        // Clearing the set returns the painter to drawing nothing.
        painter.setImages(nullptr);
        QCOMPARE(painter.images(), nullptr);
        QCOMPARE(drawnRect(drawn(all)), QRect());
    }

    void listenersAreToldBeforeAndAfter()
    {
        std::vector<Recorder::Call> calls;
        Recorder first(&calls);
        Recorder second(&calls);
        Recorder removed(&calls);
        int deleted = 0;
        // One rendered set is the source for each counted copy.
        const auto base = art().render(art().svg());
        {
            // Scoped so that the painter's destruction, and what it deletes, can be checked after
            // the block.
            TilePainter painter;
            painter.addListener(&first);
            painter.addListener(&second);
            painter.addListener(&removed);
            // Dropped before any change, so it never records anything.
            painter.removeListener(&removed);
            // Adding first again keeps a single entry: the change below yields four calls, not
            // six.
            painter.addListener(&first);

            // setImages takes the raw pointer and from then on owns the set.
            auto* one = new CountedImages(*base, &deleted);
            painter.setImages(one);
            QCOMPARE(painter.images(), one);
            // Two listeners, each told once before and once after: both before-calls come first
            // and see no set yet, then both after-calls see the new one.
            QCOMPARE(calls.size(), 4u);
            for (int i = 0; i < 2; ++i) {
                QVERIFY(calls[i].before);
                QCOMPARE(calls[i].images, nullptr);
                QVERIFY(!calls[2 + i].before);
                QCOMPARE(calls[2 + i].images, one);
                QCOMPARE(calls[i].painter, &painter);
            }
            calls.clear();

            // A listener may leave while told; the other is still told and nobody twice.
            first.onBefore = [&] { painter.removeListener(&second); };
            auto* two = new CountedImages(*base, &deleted);
            painter.setImages(two);
            // Replacing the first set deletes it.
            QCOMPARE(deleted, 1);
            QCOMPARE(painter.images(), two);
            // Counts after-calls that saw the new set; first removed second during its own
            // before-call, so only first is told after.
            int told = 0;
            for (const auto& call : calls)
                told += call.images == two && !call.before;
            QCOMPARE(told, 1);
            // Cleared so the next change runs no hook.
            first.onBefore = nullptr;
            calls.clear();

            // The same set again is no change.
            painter.setImages(two);
            // Setting the set already held deletes nothing.
            QCOMPARE(deleted, 1);
            QCOMPARE(painter.images(), two);
        }
        // Destroying the painter deletes the set it owns.
        QCOMPARE(deleted, 2);
        // Neither setting the same set again nor destroying the painter told any listener.
        QVERIFY(calls.empty());
    }

    // Pictures carry their ratio: drawn at a point they cover their logical size, so the same
    // calls place a ratio-2 set exactly where a ratio-1 set goes.
    void highDpiPositionsStayLogical_data()
    {
        QTest::addColumn<bool>("atlas");
        QTest::addColumn<qreal>("canvasRatio");
        QTest::addRow("svg on 1x") << false << 1.0;
        QTest::addRow("svg on 2x") << false << 2.0;
        QTest::addRow("atlas on 1x") << true << 1.0;
        QTest::addRow("atlas on 2x") << true << 2.0;
    }

    void highDpiPositionsStayLogical()
    {
        QFETCH(bool, atlas);
        QFETCH(qreal, canvasRatio);
        TilePainter sharp;
        TilePainter plain;
        painterFor(atlas ? art().atlas() : art().svg(), sharp, 2);
        painterFor(atlas ? art().atlas() : art().svg(), plain, 1);
        // The ratio-2 set reports ratio 2, and its pictures carry that ratio with twice the pixels
        // in each direction.
        QCOMPARE(sharp.images()->devicePixelRatio(), 2.0);
        QCOMPARE(sharp.images()->background(0, 1).devicePixelRatio(), 2.0);
        QCOMPARE(sharp.images()->background(0, 1).size(), plain.images()->background(0, 1).size() * 2);

        const int tile = 12;
        for (const auto& draw : std::vector<std::function<void(TilePainter&, QPainter*)>> {
                 [&](TilePainter&t, QPainter*qp) { t.drawTile(qp, p, tile, 0, true); },
                 [&](TilePainter&t, QPainter*qp) { t.drawFaceDown(qp, p, 0); },
                 [&](TilePainter&t, QPainter*qp) { t.drawTurned(qp, p, tile, 0); },
                 [&](TilePainter&t, QPainter*qp) { t.drawHand(qp, p, tile, false, false); },
                 [&](TilePainter&t, QPainter*qp) { t.drawDora(qp, p, tile, 1); } }) {
            // Both sets are drawn on canvases of the same ratio, so the drawn rectangles compare
            // in the same pixels.
            const QImage expected = drawn([&](QPainter* qp) { draw(plain, qp); }, canvasRatio);
            const QImage actual = drawn([&](QPainter* qp) { draw(sharp, qp); }, canvasRatio);
            QCOMPARE(drawnRect(actual), drawnRect(expected));
        }
        const QImage face = drawn([&](QPainter* qp) { sharp.drawTile(qp, p, tile, 0, false); }, canvasRatio);
        const QRectF place = sharp.images()->imageRect(0, 0);
        // The probe lies two device pixels in from the placed body's corner: with canvas ratio 2
        // and a zero place, (10, 10) * 2 + (2, 2) gives (22, 22).
        QCOMPARE(at(face, ((p + QPoint(int(place.x()), int(place.y()))) * canvasRatio) + QPoint(2, 2)), Art::mark());
    }

    // A view repaints what changed as a region of rectangles, which reaches the painter as its
    // device's clip. Whatever way a picture is drawn under it, the window must show what one
    // smoothed draw under that clip shows: the picture inside the region, nothing outside it,
    // and the painter left as it was.
    void drawsUnderARegionAsOneDraw_data()
    {
        QTest::addColumn<qreal>("canvasRatio");
        QTest::addColumn<qreal>("picturesRatio");
        QTest::addColumn<QPointF>("shift");
        QTest::addColumn<bool>("ownClip");
        QTest::addRow("ratio 2, pixel for pixel") << 2.0 << 2.0 << QPointF() << false;
        QTest::addRow("ratio 1, pixel for pixel") << 1.0 << 1.0 << QPointF() << false;
        QTest::addRow("ratio 2, half a device pixel off") << 2.0 << 2.0 << QPointF(0.25, 0.75) << false;
        QTest::addRow("ratio 2 pictures on ratio 1") << 1.0 << 2.0 << QPointF() << false;
        QTest::addRow("ratio 2, with a clip of the painter's own") << 2.0 << 2.0 << QPointF() << true;
    }

    void drawsUnderARegionAsOneDraw()
    {
        QFETCH(qreal, canvasRatio);
        QFETCH(qreal, picturesRatio);
        QFETCH(QPointF, shift);
        QFETCH(bool, ownClip);
        TilePainter tiles;
        painterFor(art().svg(), tiles, picturesRatio);
        const TileImages* images = tiles.images();
        const int tile = 7;
        // at is where the face-up body lands: p moved by the whole-pixel part of its place.
        const QRectF place = images->imageRect(0, 0);
        const QPoint at = p + QPoint(int(place.x()), int(place.y()));
        const QSizeF body = images->background(0, 0).deviceIndependentSize();
        QVERIFY(!body.isEmpty());

        // Device pixels: one rectangle cuts the tile's top-left corner, one a band across its
        // middle, one lies beside it, and the rest of the tile is outside the region.
        const QRect tileOnDevice = QRectF(QPointF(at) * canvasRatio, body * canvasRatio).toAlignedRect();
        // Starts four device pixels above and left of the tile and is 12 by 10, so it covers the
        // tile's top-left 8 by 6.
        QRegion region(QRect(tileOnDevice.topLeft() - QPoint(4, 4), QSize(12, 10)));
        // A band six device pixels high at the tile's middle row, from the left edge across 100
        // logical pixels.
        region += QRect(0, tileOnDevice.center().y(), 100 * int(canvasRatio), 6);
        // Starts six device pixels right of the tile's last column, so it takes in none of the
        // tile.
        region += QRect(tileOnDevice.right() + 6, tileOnDevice.top(), 10, 10);
        // The painter's own clip in logical coordinates: half the body's width, starting two
        // pixels into the tile.
        const QRectF own(QPointF(at) + QPointF(2, 0), QSizeF(body.width() / 2, body.height()));

        const auto paint = [&](const std::function<void(QPainter*)>& draw) {
            QImage image = canvas(120, 120, canvasRatio);
            // Set on the engine before the painter begins, the region acts as the device's clip,
            // as a widget's update region does.
            image.paintEngine()->setSystemClip(region);
            QPainter painter(&image);
            // The reference draw is smoothed, and drawTile must leave this hint on when it
            // returns.
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // The half-pixel row moves the whole drawing off the device-pixel grid.
            painter.translate(shift);
            if (ownClip)
                painter.setClipRect(own);
            draw(&painter);
            painter.end();
            return image;
        };
        // Reference: the body, then the face, drawn directly at the placed point under the same
        // clip, hint and shift.
        const QImage expected = paint([&](QPainter* qp) {
            qp->drawImage(at, images->background(0, 0));
            qp->drawImage(at, images->face(0, tile));
        });
        bool smoothAfter = false;
        // Starts true so a painter left without clipping must have set it to false.
        bool clippedAfter = true;
        const QImage actual = paint([&](QPainter* qp) {
            tiles.drawTile(qp, p, tile, 0, false);
            smoothAfter = qp->testRenderHint(QPainter::SmoothPixmapTransform);
            clippedAfter = qp->hasClipping();
        });
        QVERIFY(drawnRect(expected).isValid());
        // The painter's output must match the direct draws pixel for pixel.
        QCOMPARE(actual, expected);
        QVERIFY(smoothAfter);
        // The region is the device's clip, not the painter's, so hasClipping is true only with the
        // painter's own clip; drawTile must neither add one nor drop it.
        QCOMPARE(clippedAfter, ownClip);
    }
};

MJ_TEST_MAIN(TestTilePainter)
#include "tst_tile_painter.moc"
