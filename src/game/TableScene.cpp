/*
 * Builds and lays out the game table's graphics scene. The constructor adds two edge shadows, the
 * time-out and furiten markers and a textured cube to the scene of the TableItems. fit() sizes the
 * view, background and shadows to the table area and then calls placeMarkers(), which keeps the
 * markers over the hand's first tile. showCube() starts a timer whose updateCube() recomputes the
 * cube's matrix from the time of day and stops itself once the cube is hidden.
 */
#include "game/TableScene.h"

#include "game/GameBackground.h"
#include "game/TableSeats.h"
#include "scene/DeclaredView.h"
#include "scene/DiscardView.h"
#include "scene/GameGraphicsScene.h"
#include "scene/HandView.h"
#include "scene/Matrix4.h"
#include "scene/Object3DView.h"
#include "scene/PlayerActionView.h"
#include "scene/TableItems.h"
#include "scene/TileGraphics.h"
#include "scene/WindView.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QLinearGradient>
#include <QTime>

#include <cmath>

namespace {

// Depth of both shadow strips, in scene units.
constexpr int ShadowWidth = 8;
// Milliseconds between cube updates, about fifty frames a second.
constexpr int CubeInterval = 20;
// The markers draw above the hand (HandZ) and the cube above both.
constexpr double MarkerZ = 300;
constexpr double HandZ = 150;
constexpr double CubeZ = 100000;

const QString TimeoutPicture = QStringLiteral("textimages:/timeout.png");
const QString FuritenPicture = QStringLiteral("textimages:/furiten.png");
const QString CubePicture = QStringLiteral("avatars:/pig.png");

// Dark at from and fully transparent at to, so each shadow fades out toward the middle of the
// table.
QBrush shadowBrush(QPointF from, QPointF to)
{
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0, QColor(0, 0, 0, 100));
    gradient.setColorAt(1, QColor(0, 0, 0, 0));
    return QBrush(gradient);
}

// One unit of texture space is the whole picture.
QBrush cubeBrush(const QPixmap& picture)
{
    // The size check keeps an empty picture from producing a division by zero; such a brush keeps
    // the default transform.
    QBrush brush(picture);
    if (picture.width() > 0 && picture.height() > 0)
        brush.setTransform(QTransform::fromScale(1.0 / picture.width(), 1.0 / picture.height()));
    return brush;
}

}

TableScene::TableScene(QGraphicsView& view, QWidget& turnTimer)
    : m_items(std::make_unique<TableItems>(&view, &turnTimer))
{
    GameGraphicsScene* scene = m_items->scene();

    m_topShadow = std::make_unique<QGraphicsRectItem>();
    m_topShadow->setPen(Qt::NoPen);
    scene->addItem(m_topShadow.get());
    m_rightShadow = std::make_unique<QGraphicsRectItem>();
    m_rightShadow->setPen(Qt::NoPen);
    scene->addItem(m_rightShadow.get());

    m_items->handView()->setZValue(HandZ);

    // Both markers are set up alike and start hidden; only their pictures differ.
    for (auto* marker : { &m_timeoutMarker, &m_furitenMarker }) {
        *marker = std::make_unique<QGraphicsPixmapItem>();
        (*marker)->setZValue(MarkerZ);
        (*marker)->setTransformationMode(Qt::SmoothTransformation);
        (*marker)->hide();
        scene->addItem(marker->get());
    }
    m_timeoutMarker->setPixmap(QPixmap(TimeoutPicture));
    m_furitenMarker->setPixmap(QPixmap(FuritenPicture));

    // The cube is built last, above every item added here.
    buildCube();
}

// Members are destroyed in reverse order of declaration, so the cube, markers and shadows go
// before m_items.
TableScene::~TableScene() = default;

void TableScene::buildCube()
{
    m_cube = std::make_unique<Object3DView>(Object3DView::TexturedTriangles);
    std::vector<Object3DView::Vertex> corners;
    // With x outermost and z innermost, corner 6 is (x +1, y +1, z -1) and corner 1 is (-1, -1,
    // +1).
    for (double x : { -1.0, 1.0 })
        for (double y : { -1.0, 1.0 })
            for (double z : { -1.0, 1.0 })
                corners.push_back({ x, y, z, 1.0 });
    // Corner index = 4x + 2y + z (each 0 or 1); two triangles per face.
    static constexpr int Faces[6][4] = {
        { 0, 4, 6, 2 }, // z = -1
        { 5, 1, 3, 7 }, // z = +1
        { 1, 0, 2, 3 }, // x = -1
        { 4, 5, 7, 6 }, // x = +1
        { 1, 5, 4, 0 }, // y = -1
        { 2, 6, 7, 3 }, // y = +1
    };
    std::vector<Object3DView::Vertex> triangles;
    std::vector<QPointF> texture;
    for (int i = 0; i < 6; ++i) {
        const auto& f = Faces[i];
        // Face corners f0 f1 f2 form one triangle and f2 f3 f0 the other.
        for (int k : { f[0], f[1], f[2], f[2], f[3], f[0] })
            triangles.push_back(corners[std::size_t(k)]);
        // Face i takes u from i to i+1. Since the brush maps one unit to the whole picture and
        // texture brushes repeat, every face shows the full picture. For example, face 2 maps f0
        // to (2,0), f1 to (3,0), f2 to (3,1) and f3 to (2,1).
        const double u = i;
        for (QPointF p :
            { QPointF(u, 0), QPointF(u + 1, 0), QPointF(u + 1, 1), QPointF(u + 1, 1), QPointF(u, 1), QPointF(u, 0) })
            texture.push_back(p);
    }
    m_cube->setVertices(triangles);
    m_cube->setTextureCoordinates(texture);
    m_cube->setBrush(cubeBrush(QPixmap(CubePicture)));
    m_cube->setZValue(CubeZ);
    m_cube->hide();
    m_items->scene()->addItem(m_cube.get());

    m_cubeTimer.setInterval(CubeInterval);
    // The timer is only connected here; showCube() starts it.
    connect(&m_cubeTimer, &QTimer::timeout, this, &TableScene::updateCube);
}

void TableScene::fit(QSize size, const QColor& backgroundColor, qreal backgroundScale, int aspectMode)
{
    // Negative sizes are clamped to zero before anything is laid out.
    const int w = std::max(0, size.width());
    const int h = std::max(0, size.height());
    m_items->fitView(QSize(w, h));
    // Without an installed background the scene keeps its plain one.
    if (w > 0 && h > 0 && GameBackground::instance()) {
        static constexpr Qt::AspectRatioMode Modes[]
            = { Qt::IgnoreAspectRatio, Qt::KeepAspectRatio, Qt::KeepAspectRatioByExpanding };
        // aspectMode indexes Modes: 0 stretches, 1 keeps the aspect inside the area, 2 keeps it
        // while covering the area.
        m_items->scene()->setBackgroundBrush(
            GameBackground::brush(QSize(w, h), backgroundColor, backgroundScale, Modes[aspectMode]));
    }
    m_topShadow->setRect(0, 0, w, ShadowWidth);
    m_topShadow->setBrush(shadowBrush(QPointF(0, 0), QPointF(0, ShadowWidth)));
    // For w = 800, the right shadow covers x 792 to 800 and fades from x 800 toward x 792.
    m_rightShadow->setRect(w - ShadowWidth, 0, ShadowWidth, h);
    m_rightShadow->setBrush(shadowBrush(QPointF(w, 0), QPointF(w - ShadowWidth, 0)));
    // The hand may have moved with the new view size, so the markers are placed again.
    placeMarkers();
}

void TableScene::placeMarkers()
{
    const QPointF at = m_items->handView()->firstTilePos();
    // The markers are 1.2 times the tile graphics' vertical game scale, or 1.2 alone without tile
    // graphics.
    double scale = 1.2;
    if (TileGraphics* graphics = TileGraphics::instance())
        scale *= graphics->gameScale().y;
    for (QGraphicsPixmapItem* marker : { m_timeoutMarker.get(), m_furitenMarker.get() }) {
        marker->setScale(scale);
        const QSizeF size = QSizeF(marker->pixmap().size()) * scale;
        // Centres each marker over the first tile with its bottom edge at the tile's y. A 100 by
        // 50 picture at scale 1.2 becomes 120 by 60 and sits at (x - 60, y - 60).
        marker->setPos(at.x() - size.width() / 2, at.y() - size.height());
    }
}

void TableScene::retranslate()
{
    m_items->handView()->updateToolTips();
    // Every seat's discard, declared, wind and action views are updated, plus the prevalent wind
    // view after the loop.
    for (int seat = 0; seat < TableSeats::Count; ++seat) {
        m_items->discardView(seat)->updateToolTips();
        m_items->declaredView(seat)->updateToolTips();
        m_items->windView(seat)->updateToolTip();
        m_items->playerActionView(seat)->retranslate();
    }
    m_items->prevalentWindView()->updateToolTip();
    // The pictures are loaded again so the resource for the new language is used, then placed
    // again since their sizes may differ.
    m_timeoutMarker->setPixmap(QPixmap(TimeoutPicture));
    m_furitenMarker->setPixmap(QPixmap(FuritenPicture));
    placeMarkers();
}

// --- the cube ---

void TableScene::showCube()
{
    m_cube->show();
    // A second showCube() while the cube spins leaves the running timer alone.
    if (!m_cubeTimer.isActive())
        m_cubeTimer.start();
}

void TableScene::setCubePicture(const QPixmap& picture)
{
    QBrush brush(picture);
    brush.setTransform(QTransform::fromScale(1.0 / picture.width(), 1.0 / picture.height()));
    m_cube->setBrush(brush);
}

void TableScene::updateCube()
{
    // The timer stops itself on the first tick after the cube is hidden; showCube() restarts it.
    if (!m_cube->isVisible()) {
        m_cubeTimer.stop();
        return;
    }
    constexpr double Radians = 0.017453292222222222;
    const double t = QTime::currentTime().msecsSinceStartOfDay();
    // Both angles grow linearly with the milliseconds since midnight, at different rates, so the
    // cube tumbles rather than turning about one axis.
    const double a = t * 73 / 2000 * Radians;
    const double b = t * 90 / 2000 * Radians;
    Matrix4 rx = Matrix4::identity();
    rx(1, 1) = std::cos(b);
    rx(1, 2) = std::sin(b);
    rx(2, 1) = -std::sin(b);
    rx(2, 2) = std::cos(b);
    Matrix4 ry = Matrix4::identity();
    ry(0, 0) = std::cos(a);
    ry(0, 2) = -std::sin(a);
    ry(2, 0) = std::sin(a);
    ry(2, 2) = std::cos(a);
    Matrix4 move = Matrix4::identity();
    move(3, 2) = 5;
    Matrix4 perspective = Matrix4::identity();
    perspective(2, 3) = 0.5;
    perspective(3, 3) = 0;
    Matrix4 scale = Matrix4::identity();
    scale(0, 0) = 100;
    scale(1, 1) = 100;
    scale(3, 0) = 100;
    scale(3, 1) = 100;
    // Rotations about two axes come first, then the move, the perspective and the scaling,
    // multiplied in that order.
    m_cube->setMatrix(rx * ry * move * perspective * scale);
}
