#pragma once

#include "scene/Matrix4.h"

#include <QBrush>
#include <QGraphicsItem>
#include <QPen>
#include <QPointF>
#include <QTransform>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// A small 3-D object: homogeneous vertices projected through a 4 x 4 matrix as row vectors
// (r = v x matrix, drawn at (r.x / r.w, r.y / r.w)), drawn as points, lines or textured
// triangles. A vertex that projects to no point (w = 0, as with the all-zero matrix it starts
// with) is left out of the bounds and of the drawing.
class Object3DView : public QGraphicsItem {
public:
    enum Mode : std::int32_t {
        Points = 0,
        // Vertex 2k to vertex 2k + 1.
        Lines = 1,
        // Vertices 3i, 3i + 1, 3i + 2, drawn when they face the viewer.
        TexturedTriangles = 2,
    };
    using Vertex = std::array<double, 4>;

    explicit Object3DView(int mode, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void setMatrix(const Matrix4& matrix);
    void setVertices(const std::vector<Vertex>& vertices);
    void setBrush(const QBrush& brush);
    // Triangles mode only: one triple of brush points per triangle, mapped onto the triangle
    // with perspective. A count that is not a multiple of 3 drops them all.
    void setTextureCoordinates(const std::vector<QPointF>& points);

    int mode() const { return m_mode; }
    const Matrix4& matrix() const { return m_matrix; }
    const std::vector<Vertex>& vertices() const { return m_vertices; }
    const std::vector<QPointF>& textureCoordinates() const { return m_texturePoints; }
    // Per triangle, from brush space to the unit triangle; none for a degenerate triple.
    const std::vector<std::optional<QTransform>>& textureTransforms() const { return m_textureTransforms; }
    const QBrush& brush() const { return m_brush; }
    const QPen& pen() const { return m_pen; }

    // v x matrix, the homogeneous result.
    Vertex transformed(const Vertex& v) const;
    // The screen point of a vertex; none when it has no finite projection.
    std::optional<QPointF> project(const Vertex& v) const;
    // Whether the triangle p0, p1, p2 faces the viewer.
    static bool isFrontFacing(QPointF p0, QPointF p1, QPointF p2);

private:
    void paintTriangles(QPainter* painter) const;

    std::int32_t m_mode;
    Matrix4 m_matrix { 0.0 };
    std::vector<Vertex> m_vertices;
    std::vector<QPointF> m_texturePoints;
    QBrush m_brush { Qt::white, Qt::SolidPattern };
    QPen m_pen;
    std::vector<std::optional<QTransform>> m_textureTransforms;
};
