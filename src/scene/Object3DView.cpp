/*
 * Draws homogeneous vertices through a 4 x 4 matrix as points, lines or textured triangles.
 * transformed multiplies a vertex as a row vector by the matrix, and project divides by w,
 * dropping a vertex without a finite result. boundingRect and paint both go through project, so
 * setMatrix and setVertices call prepareGeometryChange before changing their data. In triangle
 * mode, setTextureCoordinates computes a brush-to-unit-triangle map for each triangle.
 * paintTriangles composes that map with a per-triangle projective map so the brush follows the
 * triangle with perspective.
 */
#include "scene/Object3DView.h"

#include "scene/SceneLog.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

Object3DView::Object3DView(int mode, QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , m_mode(mode)
    , m_pen(mode == TexturedTriangles ? QPen(Qt::NoPen) : QPen(Qt::white, 0))
{
}

Object3DView::Vertex Object3DView::transformed(const Vertex& v) const
{
    Vertex r {};
    for (int column = 0; column < 4; ++column) {
        double sum = 0;
        for (int row = 0; row < 4; ++row)
            sum += v[std::size_t(row)] * m_matrix(row, column);
        r[std::size_t(column)] = sum;
    }
    return r;
}

std::optional<QPointF> Object3DView::project(const Vertex& v) const
{
    const Vertex r = transformed(v);
    // With the all-zero matrix every vertex lands here.
    if (r[3] == 0)
        return std::nullopt;
    const double x = r[0] / r[3];
    const double y = r[1] / r[3];
    // A tiny nonzero w can still overflow to infinity, and any NaN in the input also ends up here.
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return QPointF(x, y);
}

bool Object3DView::isFrontFacing(QPointF p0, QPointF p1, QPointF p2)
{
    // Uses the sign of the cross product of p0 - p1 and p0 - p2, and a zero-area triangle counts
    // as front facing. Example: p0 (0,0), p1 (1,0), p2 (0,1) give (-1)(-1) - 0 * 0 = 1 >= 0, so
    // front.
    return (p0.x() - p1.x()) * (p0.y() - p2.y()) - (p0.y() - p1.y()) * (p0.x() - p2.x()) >= 0;
}

QRectF Object3DView::boundingRect() const
{
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const Vertex& v : m_vertices) {
        const std::optional<QPointF> p = project(v);
        if (!p)
            continue;
        // The first projected point seeds all four edges, so the rectangle does not take in the
        // origin unless a point lies there.
        if (!any) {
            left = right = p->x();
            top = bottom = p->y();
            any = true;
            continue;
        }
        left = std::min(left, p->x());
        right = std::max(right, p->x());
        top = std::min(top, p->y());
        bottom = std::max(bottom, p->y());
    }
    if (!any)
        return {};
    // Half the pen width on each side keeps the stroke inside the bounds. For the cosmetic width 0
    // and for NoPen the margin is zero.
    const qreal margin = m_pen.widthF() / 2;
    return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-margin, -margin, margin, margin);
}

void Object3DView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    switch (m_mode) {
    case Points:
        painter->setPen(m_pen);
        for (const Vertex& v : m_vertices) {
            if (const std::optional<QPointF> p = project(v))
                painter->drawPoint(*p);
        }
        break;
    case Lines:
        // An odd vertex count draws no lines at all rather than leaving out the last vertex.
        if (m_vertices.size() % 2 != 0)
            break;
        painter->setPen(m_pen);
        for (std::size_t k = 0; k + 1 < m_vertices.size(); k += 2) {
            const std::optional<QPointF> a = project(m_vertices[k]);
            const std::optional<QPointF> b = project(m_vertices[k + 1]);
            if (a && b)
                painter->drawLine(*a, *b);
        }
        break;
    case TexturedTriangles:
        paintTriangles(painter);
        break;
    default:
        break;
    }
}

void Object3DView::paintTriangles(QPainter* painter) const
{
    // Likewise, a count that is not a multiple of 3 draws no triangles.
    if (m_vertices.size() % 3 != 0)
        return;
    painter->save();
    // With antialiasing, each triangle's edge would be blended on its own, showing seams where
    // triangles meet.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    // A working copy whose transform changes per triangle, while m_brush keeps the base transform.
    QBrush brush = m_brush;
    const QTransform brushTransform = m_brush.transform();
    for (std::size_t i = 0; i * 3 < m_vertices.size(); ++i) {
        const Vertex& v0 = m_vertices[3 * i];
        const Vertex& v1 = m_vertices[3 * i + 1];
        const Vertex& v2 = m_vertices[3 * i + 2];
        const std::optional<QPointF> p0 = project(v0);
        const std::optional<QPointF> p1 = project(v1);
        const std::optional<QPointF> p2 = project(v2);
        // Skips triangles with a vertex that has no projection and triangles facing away.
        if (!p0 || !p1 || !p2 || !isFrontFacing(*p0, *p1, *p2))
            continue;
        // Triangles past the end of the texture list, or with a degenerate triple, get the brush's
        // own transform.
        if (i < m_textureTransforms.size() && m_textureTransforms[i]) {
            // The unit triangle onto the projected one, with perspective: (u, v, 1) goes to
            // r0 + u (r0 - r1) + v (r0 - r2) in homogeneous (x, y, w).
            const Vertex r0 = transformed(v0);
            const Vertex r1 = transformed(v1);
            const Vertex r2 = transformed(v2);
            // QTransform maps row vectors, so the rows are r0 - r1, r0 - r2 and r0. The third
            // column carries w, which is what makes the mapping perspective-correct.
            const QTransform projective(r0[0] - r1[0], r0[1] - r1[1], r0[3] - r1[3], r0[0] - r2[0], r0[1] - r2[1],
                r0[3] - r2[3], r0[0], r0[1], r0[3]);
            // The maps apply left to right: the brush's transform, then brush space to the unit
            // triangle, then the unit triangle to the screen.
            brush.setTransform(brushTransform * *m_textureTransforms[i] * projective);
        } else {
            brush.setTransform(brushTransform);
        }
        painter->setBrush(brush);
        const QPolygonF triangle { *p0, *p1, *p2 };
        painter->drawPolygon(triangle, Qt::OddEvenFill);
    }
    painter->restore();
}

void Object3DView::setMatrix(const Matrix4& matrix)
{
    // Bounds come from projected vertices, so the scene must be told before the matrix changes.
    prepareGeometryChange();
    m_matrix = matrix;
    update();
}

void Object3DView::setVertices(const std::vector<Vertex>& vertices)
{
    prepareGeometryChange();
    m_vertices = vertices;
    update();
}

void Object3DView::setBrush(const QBrush& brush)
{
    // There is no prepareGeometryChange here because the brush does not affect the bounds.
    m_brush = brush;
    update();
}

void Object3DView::setTextureCoordinates(const std::vector<QPointF>& points)
{
    // Other modes ignore the call and keep their current lists.
    if (m_mode != TexturedTriangles)
        return;
    m_textureTransforms.clear();
    // A bad count leaves both lists empty, so every triangle is drawn with the plain brush.
    if (points.size() % 3 != 0) {
        m_texturePoints.clear();
        update();
        return;
    }
    m_texturePoints = points;
    for (std::size_t i = 0; i < points.size(); i += 3) {
        const QPointF t0 = points[i];
        const QPointF t1 = points[i + 1];
        const QPointF t2 = points[i + 2];
        // (u, v) to t0 + u (t0 - t1) + v (t0 - t2); the brush needs the way back.
        const QTransform forward(t0.x() - t1.x(), t0.y() - t1.y(), t0.x() - t2.x(), t0.y() - t2.y(), t0.x(), t0.y());
        bool invertible = false;
        // A triple on one line, such as (0,0), (1,1), (2,2), gives determinant (-1)(-2) - (-1)(-2)
        // = 0 and no inverse.
        const QTransform back = forward.inverted(&invertible);
        if (!invertible)
            qCDebug(lcScene) << "texture triangle" << i / 3 << "is degenerate; drawn with the plain brush";
        // Storing one entry per triple, even a degenerate one, keeps index i matched with triangle
        // i in paintTriangles.
        m_textureTransforms.push_back(invertible ? std::optional<QTransform>(back) : std::nullopt);
    }
    update();
}
