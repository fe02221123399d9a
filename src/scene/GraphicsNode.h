#pragma once

#include <QGraphicsItem>

// A plain grouping item: draws nothing, has an empty bounding rectangle and only holds children.
class GraphicsNode : public QGraphicsItem {
public:
    explicit GraphicsNode(QGraphicsItem* parent = nullptr);
    ~GraphicsNode() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};
