#pragma once

#include <QGraphicsScene>

// The table scene. Paints the groups' shadow shapes over its background in one translucent fill
// per exposed rectangle, so overlapping shadows darken a pixel once, and tells the window about
// presses that no tile of the own hand claimed.
class GameGraphicsScene : public QGraphicsScene {
    Q_OBJECT

public:
    GameGraphicsScene();
    ~GameGraphicsScene() override;

signals:
    void clickedOutsideHand();

public slots:
    // Connected to the own hand's tileClicked: the current press hit a hand tile.
    void onTileClick();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    bool m_pressHitTile = false;
};
