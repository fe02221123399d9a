#pragma once

#include "scene/TileImages.h"

#include <QPointF>
#include <QSize>

class TableHost;
struct TableInfo;

// Turns the size of the table view into a game scale and puts every item of the table in its
// place. The layout owns none of the items: it reaches them through its host, and keeps nothing
// else, so every placement starts afresh from the view's scene rectangle, the game scale the
// tile graphics hold and the items' own sizes. Building a layout replaces the host's city view.
//
// Nothing is placed while the view has no size or the tile graphics have no image sets: the
// first placement after they have one puts everything in its place.
class GameTableLayout {
public:
    explicit GameTableLayout(TableHost& host);
    virtual ~GameTableLayout();

    GameTableLayout(const GameTableLayout&) = delete;
    GameTableLayout& operator=(const GameTableLayout&) = delete;

    // The game scale that fits the table into a view of this size. An empty view (or no base
    // image set to measure) gives a zero scale, which usableScale() refuses.
    virtual TileScale scaleFor(int width, int height) const = 0;
    virtual void placeItems() = 0;

    // Every component positive and finite: a scale worth handing to the tile graphics.
    static bool usableScale(const TileScale& scale);

    // The seat count the layouts size the table for: a table that names no seat count between
    // 2 and 4 (a fresh one names 0) counts as a table of 4.
    static int seatCount(const TableInfo& info);
    // The wall size of the table's ruleset; a ruleset the client does not know counts as the
    // classic one.
    static int wallSize(const TableInfo& info);
    static bool isRiichi(const TableInfo& info);

    // The depth of the bottom and top rows of declared melds (two rows and the half-tile gap
    // between them) and the width of the right and left ones, on the base image set; 0 for the
    // other orientations and without a base set.
    static int declaredAreaHeight(int orientation);
    static int declaredAreaWidth(int orientation);
    static int meldRowHeight(int orientation);
    static int meldRowWidth(int orientation);

protected:
    // Deletes the host's city view, makes a compact or a square one on the host's scene, gives it
    // the table info and pushes the wall state into it.
    void createCityView(bool compact);
    void setWindPosition(int i, QPointF point);
    TableHost& host() const { return m_host; }

    // Whether a placement can be made now: a view with a size, image sets in both painters.
    bool canPlace() const;
    // The width of a one-tile wall stack at the bottom on the base set (ws).
    static int baseStackWidth();
    // The same on the scaled set, divided by 3 (a): the margin between neighbouring groups.
    static int margin();
    // The table's area in the view (the view's scene rectangle) and its integer centre.
    QRectF sceneRect() const;
    static QPoint centre(const QRectF& r);
    // Places the turn timer widget (when the host has one) at a scene point.
    void moveTurnTimer(QPointF scenePoint) const;
    // The light over the table for every shadowed group, walls first, the own hand last.
    void setLight(QPointF light) const;
    // The own hand's row height on the base set (0 without a hand view).
    int baseRowHeight() const;

private:
    TableHost& m_host;
};

// The end of the wall in a band under the four ponds.
class GameTableCompactLayout final : public GameTableLayout {
public:
    explicit GameTableCompactLayout(TableHost& host);

    TileScale scaleFor(int width, int height) const override;
    void placeItems() override;

    // The area that holds the four ponds for a scale vector.
    QSize centreSize(const TileScale& v) const;
    QSize baseSize(const TileScale& b) const;

    static constexpr TileScale BaseScale { 0.75, 1.0, 1.0 };
};

// The four-sided wall with the ponds inside it.
class GameTableRegularLayout final : public GameTableLayout {
public:
    explicit GameTableRegularLayout(TableHost& host);

    TileScale scaleFor(int width, int height) const override;
    void placeItems() override;

    static TileScale baseScale(const TableInfo& info);
    QSize baseSize(const TileScale& b) const;
};
