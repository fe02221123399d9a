// The projected 3-D item: row-vector projection, bounds, the all-zero first matrix, points, lines
// and textured triangles.
#include "scene/Matrix4.h"
#include "scene/Object3DView.h"
#include "support/TestEnv.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {

using Vertex = Object3DView::Vertex;

// Row vectors: (x, y, z, 1) x this = (x + dx, y + dy, z, 1).
Matrix4 translation(double dx, double dy)
{
    Matrix4 m(1.0);
    m(3, 0) = dx;
    m(3, 1) = dy;
    return m;
}

// A camera at the origin looking along +z: w = z, so points twice as far are drawn half as
// far from the centre.
Matrix4 perspective()
{
    Matrix4 m(0.0);
    m(0, 0) = 100;
    m(1, 1) = 100;
    m(2, 3) = 1;
    return m;
}

QImage render(Object3DView& item, QSize size = { 100, 100 })
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    item.paint(&painter, &option, nullptr);
    painter.end();
    return image;
}

int countColour(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// A texture whose left half is red and right half green.
QBrush halvesTexture()
{
    QImage texture(100, 100, QImage::Format_RGB32);
    texture.fill(Qt::red);
    QPainter painter(&texture);
    painter.fillRect(50, 0, 50, 100, Qt::green);
    painter.end();
    return QBrush(texture);
}

}

class TestObject3D : public QObject {
    Q_OBJECT

private slots:
    void startsAllZero()
    {
        Object3DView item(Object3DView::TexturedTriangles);
        QCOMPARE(item.matrix(), Matrix4(0.0));
        QCOMPARE(item.brush().color(), QColor(Qt::white));
        QCOMPARE(item.brush().style(), Qt::SolidPattern);
        QCOMPARE(item.pen().style(), Qt::NoPen);
        Object3DView lines(Object3DView::Lines);
        QCOMPARE(lines.pen().style(), Qt::SolidLine);
        QCOMPARE(lines.pen().color(), QColor(Qt::white));
        QCOMPARE(lines.pen().widthF(), 0.0);
        QVERIFY(item.boundingRect().isNull());
    }

    // The first matrix is all zero: every vertex has w = 0 and projects to no point. The
    // bounds stay null (no NaN reaches the scene's index) and nothing is drawn.
    void zeroMatrixGivesNoPoints_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addRow("points") << int(Object3DView::Points);
        QTest::addRow("lines") << int(Object3DView::Lines);
        QTest::addRow("triangles") << int(Object3DView::TexturedTriangles);
    }

    void zeroMatrixGivesNoPoints()
    {
        QFETCH(int, mode);
        QGraphicsScene scene;
        auto* item = new Object3DView(mode);
        scene.addItem(item);
        item->setVertices({ { 10, 10, 1, 1 }, { 40, 10, 1, 1 }, { 10, 40, 1, 1 }, { 50, 50, 1, 1 }, { 80, 50, 1, 1 },
            { 50, 80, 1, 1 } });
        QVERIFY(!item->project({ 1, 1, 1, 1 }));
        const QRectF bounds = item->boundingRect();
        QVERIFY2(bounds.isNull(), qPrintable(QDebug::toString(bounds)));
        QVERIFY(std::isfinite(bounds.x()) && std::isfinite(bounds.width()));
        const QRectF sceneBounds = scene.itemsBoundingRect();
        QVERIFY2(std::isfinite(sceneBounds.x()) && std::isfinite(sceneBounds.y()) && std::isfinite(sceneBounds.width())
                && std::isfinite(sceneBounds.height()),
            qPrintable(QDebug::toString(sceneBounds)));
        // The scene's index still answers.
        QVERIFY(scene.items(QRectF(-10, -10, 20, 20)).isEmpty());
        QCOMPARE(countColour(render(*item), qRgb(255, 255, 255)), 0);

        // Once the real matrix arrives the item has bounds and draws.
        item->setMatrix(Matrix4(1.0));
        QVERIFY(!item->boundingRect().isNull());
        QVERIFY(countColour(render(*item), qRgb(255, 255, 255)) > 0);
    }

    // Only the vertices without a point are left out.
    void boundsSkipVerticesWithoutAPoint()
    {
        Object3DView item(Object3DView::Points);
        item.setMatrix(perspective());
        item.setVertices({ { 0.1, 0.2, 1, 1 }, { 0.5, 0.5, 0, 1 }, { -0.3, 0.4, 2, 1 } });
        QCOMPARE(*item.project({ 0.1, 0.2, 1, 1 }), QPointF(10, 20));
        QVERIFY(!item.project({ 0.5, 0.5, 0, 1 }));
        QCOMPARE(*item.project({ -0.3, 0.4, 2, 1 }), QPointF(-15, 20));
        // Pen width 0: no margin.
        QCOMPARE(item.boundingRect(), QRectF(QPointF(-15, 20), QPointF(10, 20)));
    }

    // r = v x matrix, the row vector on the left: the translation sits in the bottom row.
    void projectsRowVectors()
    {
        Object3DView item(Object3DView::Points);
        item.setMatrix(translation(30, -5));
        const Vertex r = item.transformed({ 1, 2, 3, 1 });
        QCOMPARE(r, (Vertex { 31, -3, 3, 1 }));
        QCOMPARE(*item.project({ 1, 2, 3, 2 }), QPointF(30.5, -4));
        Matrix4 columnStyle(1.0);
        columnStyle(0, 3) = 30;
        item.setMatrix(columnStyle);
        // Column vectors would give x = 31 here; as a row vector x stays and w grows.
        QCOMPARE(item.transformed({ 1, 2, 3, 1 }), (Vertex { 1, 2, 3, 31 }));
    }

    void boundsWidenByHalfThePen()
    {
        Object3DView item(Object3DView::TexturedTriangles);
        item.setMatrix(Matrix4(1.0));
        item.setVertices({ { 10, 10, 0, 1 }, { 40, 10, 0, 1 }, { 10, 30, 0, 1 } });
        const qreal margin = item.pen().widthF() / 2;
        QCOMPARE(item.boundingRect(), QRectF(10, 10, 30, 20).adjusted(-margin, -margin, margin, margin));
        item.setVertices({});
        QVERIFY(item.boundingRect().isNull());
    }

    void pointsAndLines()
    {
        Object3DView points(Object3DView::Points);
        points.setMatrix(Matrix4(1.0));
        points.setVertices({ { 10, 10, 0, 1 }, { 50, 60, 0, 1 } });
        const QImage dots = render(points);
        QCOMPARE(dots.pixel(10, 10), qRgb(255, 255, 255));
        QCOMPARE(dots.pixel(50, 60), qRgb(255, 255, 255));
        QCOMPARE(dots.pixel(30, 35), qRgb(0, 0, 0));

        Object3DView lines(Object3DView::Lines);
        lines.setMatrix(Matrix4(1.0));
        lines.setVertices({ { 10, 20, 0, 1 }, { 90, 20, 0, 1 }, { 50, 40, 0, 1 }, { 50, 90, 0, 1 } });
        const QImage drawn = render(lines);
        QCOMPARE(drawn.pixel(50, 20), qRgb(255, 255, 255));
        QCOMPARE(drawn.pixel(50, 70), qRgb(255, 255, 255));
        // No line joins vertex 1 to vertex 2.
        QCOMPARE(drawn.pixel(70, 30), qRgb(0, 0, 0));

        // An odd count draws nothing at all.
        lines.setVertices({ { 10, 20, 0, 1 }, { 90, 20, 0, 1 }, { 50, 40, 0, 1 } });
        QCOMPARE(countColour(render(lines), qRgb(0, 0, 0)), 100 * 100);
    }

    void trianglesDrawOnlyFrontFaces()
    {
        Object3DView item(Object3DView::TexturedTriangles);
        item.setMatrix(Matrix4(1.0));
        item.setBrush(QBrush(Qt::blue));
        // Triangle 0 winds one way, triangle 1 the other.
        const std::vector<Vertex> front { { 10, 10, 0, 1 }, { 90, 10, 0, 1 }, { 10, 90, 0, 1 } };
        QVERIFY(Object3DView::isFrontFacing({ 10, 10 }, { 90, 10 }, { 10, 90 }));
        QVERIFY(!Object3DView::isFrontFacing({ 10, 10 }, { 10, 90 }, { 90, 10 }));
        item.setVertices(front);
        QCOMPARE(render(item).pixel(30, 30), qRgb(0, 0, 255));
        item.setVertices({ front[0], front[2], front[1] });
        QCOMPARE(countColour(render(item), qRgb(0, 0, 255)), 0);
        // Not a multiple of three: nothing.
        item.setVertices({ front[0], front[1], front[2], front[0] });
        QCOMPARE(countColour(render(item), qRgb(0, 0, 255)), 0);
    }

    void sevenTexturePointsAreDropped()
    {
        Object3DView item(Object3DView::TexturedTriangles);
        item.setMatrix(Matrix4(1.0));
        item.setBrush(halvesTexture());
        item.setTextureCoordinates({ { 0, 0 }, { 50, 0 }, { 0, 50 } });
        QCOMPARE(item.textureTransforms().size(), std::size_t(1));
        item.setTextureCoordinates({ { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 }, { 2, 0 }, { 0, 2 }, { 3, 3 } });
        QVERIFY(item.textureCoordinates().empty());
        QVERIFY(item.textureTransforms().empty());
        // The plain brush: the texture as it lies, red on the left, green on the right.
        item.setVertices({ { 10, 10, 0, 1 }, { 90, 10, 0, 1 }, { 10, 90, 0, 1 } });
        const QImage image = render(item);
        QCOMPARE(image.pixel(20, 20), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(60, 15), qRgb(0, 255, 0));
    }

    void textureIgnoredOutsideTriangles()
    {
        Object3DView item(Object3DView::Lines);
        item.setTextureCoordinates({ { 0, 0 }, { 1, 0 }, { 0, 1 } });
        QVERIFY(item.textureCoordinates().empty());
        QVERIFY(item.textureTransforms().empty());
    }

    // Triangle 0 faces away; triangle 1 is drawn with texture transform 1, which takes the
    // green half, not transform 0's red half.
    void hiddenTriangleKeepsItsTransform()
    {
        Object3DView item(Object3DView::TexturedTriangles);
        item.setMatrix(Matrix4(1.0));
        item.setBrush(halvesTexture());
        item.setTextureCoordinates({ { 10, 10 }, { 40, 10 }, { 10, 40 }, { 60, 10 }, { 90, 10 }, { 60, 40 } });
        item.setVertices({ { 10, 10, 0, 1 }, { 10, 90, 0, 1 }, { 90, 10, 0, 1 }, { 10, 10, 0, 1 }, { 90, 10, 0, 1 },
            { 10, 90, 0, 1 } });
        const QImage image = render(item);
        QCOMPARE(image.pixel(20, 20), qRgb(0, 255, 0));
        QCOMPARE(countColour(image, qRgb(255, 0, 0)), 0);
        QVERIFY(countColour(image, qRgb(0, 255, 0)) > 2500);
    }

    // Texture point i lands on triangle vertex i, also under perspective.
    void textureFollowsTheVertices()
    {
        QImage texture(90, 90, QImage::Format_RGB32);
        texture.fill(Qt::black);
        QPainter paint(&texture);
        paint.fillRect(0, 0, 30, 30, Qt::red);
        paint.fillRect(60, 0, 30, 30, Qt::green);
        paint.fillRect(0, 60, 30, 30, Qt::blue);
        paint.end();

        Object3DView item(Object3DView::TexturedTriangles);
        item.setBrush(QBrush(texture));
        // Red corner to p0, green to p1, blue to p2.
        item.setTextureCoordinates({ { 1, 1 }, { 89, 1 }, { 1, 89 } });
        Matrix4 m = perspective();
        m(3, 0) = 0;
        item.setMatrix(m);
        // Corners at different depths, drawn at (10, 10), (90, 10), (10, 90) on screen.
        item.setVertices({ { 0.1, 0.1, 1, 1 }, { 1.8, 0.2, 2, 1 }, { 0.05, 0.45, 0.5, 1 } });
        QCOMPARE(*item.project({ 1.8, 0.2, 2, 1 }), QPointF(90, 10));
        QVERIFY(Object3DView::isFrontFacing({ 10, 10 }, { 90, 10 }, { 10, 90 }));
        const QImage image = render(item);
        QCOMPARE(image.pixel(13, 13), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(84, 12), qRgb(0, 255, 0));
        QCOMPARE(image.pixel(12, 84), qRgb(0, 0, 255));
    }

    void degenerateTextureTriangleUsesThePlainBrush()
    {
        Object3DView item(Object3DView::TexturedTriangles);
        item.setMatrix(Matrix4(1.0));
        item.setBrush(QBrush(Qt::yellow));
        item.setTextureCoordinates({ { 5, 5 }, { 5, 5 }, { 5, 5 } });
        QCOMPARE(item.textureTransforms().size(), std::size_t(1));
        QVERIFY(!item.textureTransforms()[0]);
        item.setVertices({ { 10, 10, 0, 1 }, { 90, 10, 0, 1 }, { 10, 90, 0, 1 } });
        QCOMPARE(render(item).pixel(30, 30), qRgb(255, 255, 0));
    }
};

MJ_TEST_MAIN(TestObject3D)
#include "tst_object3d.moc"
