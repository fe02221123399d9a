#pragma once

#include <QPoint>

#include <memory>
#include <set>

class QPainter;
class TileImages;

// Owns the image set in use for one scale and draws single tiles from it. Items whose size
// depends on the set listen and are told just before and just after it is replaced.
// GUI thread only. Without a set every draw operation draws nothing.
class TilePainter {
public:
    class Listner {
    public:
        virtual ~Listner() = default;
        virtual void beforeImagesChange(TilePainter* painter) = 0;
        virtual void afterImagesChange(TilePainter* painter) = 0;
    };

    TilePainter() = default;
    ~TilePainter();
    TilePainter(const TilePainter&) = delete;
    TilePainter& operator=(const TilePainter&) = delete;

    TileImages* images() const { return m_images.get(); }
    // Takes ownership; the listeners are told before and after, the previous set is deleted.
    void setImages(TileImages* images);
    void setImages(std::unique_ptr<TileImages> images) { setImages(images.release()); }

    void addListener(Listner* listener);
    void removeListener(Listner* listener);

    // p is where the picture's top-left goes; "placed" pictures move by their image place.
    // Positions are logical pixels whatever the set's device pixel ratio.
    // A tile code outside -1..41 is drawn face down (warned once per process): drawTile draws
    // the face-down body, the other operations their body without a face. -1 turned or in the
    // hand is the body alone; drawDora draws nothing for -1.
    void drawTile(QPainter* painter, QPoint p, int tile, int orientation, bool highlighted) const;
    void drawFaceDown(QPainter* painter, QPoint p, int orientation) const;
    void drawTurned(QPainter* painter, QPoint p, int tile, int orientation) const;
    void drawHidden(QPainter* painter, QPoint p, int orientation) const;
    void drawHand(QPainter* painter, QPoint p, int tile, bool highlighted, bool enabled) const;
    void drawWall(QPainter* painter, QPoint p, int orientation, int stack) const;
    void drawDora(QPainter* painter, QPoint p, int tile, int orientation) const;

private:
    QPoint placed(QPoint p, int orientation, int kind) const;

    std::unique_ptr<TileImages> m_images;
    std::set<Listner*> m_listeners;
};
