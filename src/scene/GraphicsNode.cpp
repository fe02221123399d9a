#include "scene/GraphicsNode.h"

GraphicsNode::GraphicsNode(QGraphicsItem* parent)
    : QGraphicsItem(parent)
{
    // Children are painted on their own; the node has nothing to draw.
    setFlag(ItemHasNoContents);
}

GraphicsNode::~GraphicsNode() = default;

QRectF GraphicsNode::boundingRect() const
{
    return {};
}

void GraphicsNode::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) { }
