#pragma once

// The table's scene as the game window shows it: the scene's items (TableItems), the shadows
// along its top and right edges, the time-out and furiten markers over the own hand, and the
// cube that spins over the table on Ctrl+Alt+E.

#include <QObject>
#include <QTimer>

#include <memory>

class Object3DView;
class QColor;
class QGraphicsPixmapItem;
class QGraphicsRectItem;
class QGraphicsView;
class QPixmap;
class QSize;
class QWidget;
class TableItems;

class TableScene final : public QObject {
    Q_OBJECT

public:
    // The scene shows in view; turnTimer is the own timer the layout places beside the hand.
    TableScene(QGraphicsView& view, QWidget& turnTimer);
    ~TableScene() override;

    TableItems& items() const { return *m_items; }
    QGraphicsPixmapItem* timeoutMarker() const { return m_timeoutMarker.get(); }
    QGraphicsPixmapItem* furitenMarker() const { return m_furitenMarker.get(); }
    Object3DView* cube() const { return m_cube.get(); }
    bool isCubeTimerActive() const { return m_cubeTimer.isActive(); }

    // Sizes the scene to the table area (w x h), its background and shadows, and places the
    // markers. aspectMode: 0 stretch, 1 inscribe, 2 outscribe.
    void fit(QSize size, const QColor& backgroundColor, qreal backgroundScale, int aspectMode);
    // The markers stand over the hand's first tile.
    void placeMarkers();
    // The items' tool tips and the markers' pictures in the new language.
    void retranslate();
    void showCube();
    void setCubePicture(const QPixmap& picture);

private:
    void buildCube();
    void updateCube();

    std::unique_ptr<TableItems> m_items;
    std::unique_ptr<QGraphicsRectItem> m_topShadow;
    std::unique_ptr<QGraphicsRectItem> m_rightShadow;
    std::unique_ptr<QGraphicsPixmapItem> m_timeoutMarker;
    std::unique_ptr<QGraphicsPixmapItem> m_furitenMarker;
    std::unique_ptr<Object3DView> m_cube;
    QTimer m_cubeTimer;
};
