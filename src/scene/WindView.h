#pragma once

#include <QGraphicsItem>
#include <QPixmap>
#include <QString>
#include <QTransform>

#include <cstdint>

class QSvgRenderer;

// The shared drawing of the wind markers: "resources:/wind-indicators.svg", loaded on first use
// and kept until exit. Seat markers share one reference size, so their letters line up.
namespace WindIndicators {

// Marker sides are this many pixels at scale 1.
constexpr int BaseSide = 62;

QSvgRenderer& renderer();
// The largest width and the largest height among "east", "blank" and "glow"; (-1, -1) when
// none of them exists.
QSizeF referenceSize();
// ceil(62 x scale).
int side(double scale);

// The pixmap cache key of one picture at device pixel ratio 1; another ratio appends "@<ratio>".
QString cacheKey(const QString& element, double scale, int keyNumber, qreal ratio = 1);
// A square picture of side(scale) logical pixels with the element centred in it, drawn through
// transform after a scale by 62 x scale. Rendered once per key and kept in Qt's pixmap cache.
// A missing element gives a transparent picture.
QPixmap picture(const QString& element, double scale, const QTransform& transform, int keyNumber, qreal ratio = 1);

}

// The wind marker of one seat: its seat wind, with a glow while that player is to act. Turned
// with the seat.
class WindView : public QGraphicsItem {
public:
    explicit WindView(int seat, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Setters do nothing when the value is unchanged.
    void setWind(int wind);
    void setActive(bool active);
    // Hides QGraphicsItem::setScale: the marker draws itself at this scale.
    void setScale(double scale);
    void updateToolTip();

    int seat() const { return m_seat; }
    int wind() const { return m_wind; }
    bool isActive() const { return m_active; }
    double markerScale() const { return m_scale; }
    int width() const;
    int height() const;

    // Element id of a seat wind 0-3; empty for any other.
    static QString windElement(int wind);

private:
    std::int32_t m_seat;
    std::int32_t m_wind = 0;
    bool m_active = false;
    double m_scale = 1.0;
};

// The marker of the round's prevalent wind.
class PrevalentWindView : public QGraphicsItem {
public:
    explicit PrevalentWindView(QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Setters do nothing when the value is unchanged.
    void setWind(int wind);
    void setScale(double scale);
    void updateToolTip();

    int wind() const { return m_wind; }
    double markerScale() const { return m_scale; }
    int width() const;
    int height() const;

    // Element id of a prevalent wind 0-3; empty for any other.
    static QString windElement(int wind);

private:
    std::int32_t m_wind = 0;
    double m_scale = 1.0;
};
