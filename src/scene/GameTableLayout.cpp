/*
 * Sizes and places the table's items for two layouts built on one base: a compact one with a
 * CompactCityView and a regular one with a SquareCityView, each made by its constructor. baseSize
 * adds up a table at a base TileScale from the base image measures, and scaleFor grows or shrinks
 * that scale evenly to fit a widget. placeItems then works at the game scale: it refreshes the
 * items' own layouts, centres the centre area and wall on the scene rectangle and sets winds,
 * claims, sticks, ponds, declared rows, hands, the turn timer and the light around it. The host
 * owns every item; the layout only reads and moves them.
 */
#include "scene/GameTableLayout.h"

#include "domain/RulesetInfo.h"
#include "domain/TableInfo.h"
#include "scene/CityView.h"
#include "scene/DeclaredView.h"
#include "scene/DiscardView.h"
#include "scene/GameGraphicsScene.h"
#include "scene/HandView.h"
#include "scene/HiddenHandView.h"
#include "scene/PlayerActionView.h"
#include "scene/RiichiStickView.h"
#include "scene/SceneLog.h"
#include "scene/TableHost.h"
#include "scene/TileGraphics.h"
#include "scene/WindView.h"

#include <QGraphicsView>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Halves round up.
int roundHalfUp(double v)
{
    // floor(v + 0.5): 2.5 gives 3 and -2.5 gives -2.
    return int(std::floor(v + 0.5));
}

QPoint roundHalfUp(double x, double y)
{
    return { roundHalfUp(x), roundHalfUp(y) };
}

QSize scaledSize(QSizeF s, double f)
{
    return { roundHalfUp(s.width() * f), roundHalfUp(s.height() * f) };
}

// The base scale b grown or shrunk evenly until a table of base size fits width x height;
// 0 without a base size.
TileScale fitScale(int width, int height, QSize base, const TileScale& b)
{
    if (base.width() <= 0 || base.height() <= 0)
        return { 0, 0, 0 };
    // The smaller ratio wins so both sides fit: base 1000x800 in 1500x1000 gives min(1.25, 1.5) =
    // 1.25, and every component of b is multiplied by it.
    const double f = std::min(double(height) / base.height(), double(width) / base.width());
    return { f * b.x, f * b.y, f * b.z };
}

const RulesetInfo* knownRuleset(const TableInfo& info)
{
    // rulesetInfo throws std::runtime_error for a ruleset it does not know; callers get null
    // instead.
    try {
        return &info.rulesetInfo();
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

}

GameTableLayout::GameTableLayout(TableHost& host)
    : m_host(host)
{
}

GameTableLayout::~GameTableLayout() = default;

bool GameTableLayout::usableScale(const TileScale& s)
{
    // Rejects NaN, infinities, zero and negative components, such as the all-zero scale that
    // fitScale and scaleFor return.
    return std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z) && s.x > 0 && s.y > 0 && s.z > 0;
}

int GameTableLayout::seatCount(const TableInfo& info)
{
    const int seats = info.capacity.seats;
    // A seat count outside 2..4 counts as 4.
    return seats >= 2 && seats <= 4 ? seats : 4;
}

int GameTableLayout::wallSize(const TableInfo& info)
{
    const RulesetInfo* ruleset = knownRuleset(info);
    if (!ruleset) {
        qCWarning(lcScene) << "layout: unknown ruleset" << info.ruleset << "sized as the classic one";
        // Without a known ruleset the wall is sized by ruleset 0.
        ruleset = &rulesetInfo(0);
    }
    return ruleset->deadWallSize() + ruleset->liveWallSize();
}

bool GameTableLayout::isRiichi(const TableInfo& info)
{
    const RulesetInfo* ruleset = knownRuleset(info);
    // An unknown ruleset counts as not riichi.
    return ruleset && ruleset->isRiichi();
}

int GameTableLayout::meldRowHeight(int orientation)
{
    const TileImages* images = TileGraphics::currentBaseImages();
    if (!images || (orientation != 0 && orientation != 2))
        return 0;
    // The larger of one kind-0 tile's height and two kind-2 tiles stacked.
    return std::max(images->tileSize(orientation, 0).height, 2 * images->tileSize(orientation, 2).height);
}

int GameTableLayout::meldRowWidth(int orientation)
{
    const TileImages* images = TileGraphics::currentBaseImages();
    if (!images || (orientation != 1 && orientation != 3))
        return 0;
    return std::max(images->tileSize(orientation, 0).width, 2 * images->tileSize(orientation, 2).width);
}

int GameTableLayout::declaredAreaHeight(int orientation)
{
    const TileImages* images = TileGraphics::currentBaseImages();
    if (!images || (orientation != 0 && orientation != 2))
        return 0;
    // Half an upright tile's width plus two meld rows; 0 for the side seats or without images.
    return images->tileSize(orientation, 0).width / 2 + 2 * meldRowHeight(orientation);
}

int GameTableLayout::declaredAreaWidth(int orientation)
{
    const TileImages* images = TileGraphics::currentBaseImages();
    if (!images || (orientation != 1 && orientation != 3))
        return 0;
    return images->tileSize(orientation, 0).height / 2 + 2 * meldRowWidth(orientation);
}

void GameTableLayout::createCityView(bool compact)
{
    // The host's city view is set to none before the new one is made on the same scene; the new
    // one gets the table settings before the host takes it.
    m_host.setCityView(nullptr);
    std::unique_ptr<CityView> city;
    if (compact)
        city = std::make_unique<CompactCityView>(m_host.scene());
    else
        city = std::make_unique<SquareCityView>(m_host.scene());
    city->setGameSettings(m_host.tableInfo());
    m_host.setCityView(std::move(city));
    m_host.updateCityView(-1);
}

void GameTableLayout::setWindPosition(int i, QPointF point)
{
    m_host.setWindPosition(i, point);
}

bool GameTableLayout::canPlace() const
{
    // Placing needs both image sets, a view, a city view, a non-empty scene rectangle and a usable
    // game scale; placeItems does nothing otherwise.
    if (!TileGraphics::currentBaseImages() || !TileGraphics::currentScaledImages() || !m_host.view()
        || !m_host.cityView())
        return false;
    const QRectF r = sceneRect();
    return r.width() > 0 && r.height() > 0 && usableScale(TileGraphics::instance()->gameScale());
}

int GameTableLayout::baseStackWidth()
{
    const TileImages* images = TileGraphics::currentBaseImages();
    return images ? images->tileSize(0, 5).width : 0;
}

int GameTableLayout::margin()
{
    const TileImages* images = TileGraphics::currentScaledImages();
    // A third of a scaled kind-5 width; the base sizes use baseStackWidth times the scale over 3
    // for the same gap.
    return images ? images->tileSize(0, 5).width / 3 : 0;
}

QRectF GameTableLayout::sceneRect() const
{
    return m_host.tableRect();
}

QPoint GameTableLayout::centre(const QRectF& r)
{
    return roundHalfUp(r.x() + r.width() * 0.5, r.y() + r.height() * 0.5);
}

void GameTableLayout::moveTurnTimer(QPointF scenePoint) const
{
    QWidget* timer = m_host.turnTimer();
    // The scene point is mapped into the view's coordinates.
    if (timer)
        timer->move(m_host.view()->mapFromScene(scenePoint));
}

void GameTableLayout::setLight(QPointF light) const
{
    // Every seat's pond, declared row and hidden hand, then the own hand, share one light;
    // placeItems sets the city's light apart.
    for (int i = 0; i < TableHost::SeatCount; ++i) {
        m_host.discardView(i)->setLightPosition(light);
        m_host.declaredView(i)->setLightPosition(light);
        m_host.hiddenHandView(i)->setLightPosition(light);
    }
    m_host.handView()->setLightPosition(light);
}

int GameTableLayout::baseRowHeight() const
{
    HandView* hand = m_host.handView();
    return hand ? hand->baseRowHeight() : 0;
}

// --- compact ---

GameTableCompactLayout::GameTableCompactLayout(TableHost& host)
    : GameTableLayout(host)
{
    createCityView(true);
}

QSize GameTableCompactLayout::centreSize(const TileScale& v) const
{
    const double m = baseStackWidth() * v.x / 3;
    const TableInfo& info = host().tableInfo();
    const int seats = seatCount(info);
    // Discards per seat for sizing the ponds: a wall of 136 with 4 seats gives (136 - 44 - 1) / 4
    // = 22.
    const int n = (wallSize(info) - 11 * seats - 1) / seats;
    const bool sideways = isRiichi(info);
    const QSize p0 = scaledSize(host().discardView(0)->pondSize(n, sideways), v.y);
    const QSize p1 = scaledSize(host().discardView(1)->pondSize(n, sideways), v.y);
    // With three or four seats the centre holds the bottom and right ponds side by side with three
    // margins; with two it takes the larger of each pair of sums.
    if (seats != 2)
        return { int(3 * m + p0.width() + p1.width()), int(3 * m + p0.height() + p1.height()) };
    return { int(std::max(2 * m + p1.width(), 3 * m + 2 * p0.width())),
        int(std::max(3 * m + 2 * p1.height(), 2 * m + p0.height())) };
}

QSize GameTableCompactLayout::baseSize(const TileScale& b) const
{
    const auto* city = dynamic_cast<CompactCityView*>(host().cityView());
    if (!city || !TileGraphics::currentBaseImages())
        return {};
    const double m = baseStackWidth() * b.x / 3;
    const QSize c = centreSize(b);
    // Extra height when the hand row at b.z is taller than half the bottom declared area at b.y: a
    // row of 80 at 1.1 against an area of 100 at 1.0 gives 88 - 50 = 38.
    const double e = std::max(baseRowHeight() * b.z - declaredAreaHeight(0) * b.y * 0.5, 0.0);
    // The centre area with the wall below it.
    const int t = int(c.height() + city->baseSize().height() * b.x);
    return { int(c.width() + 3 * m + declaredAreaWidth(1) + declaredAreaWidth(3)),
        int(declaredAreaHeight(0) + declaredAreaHeight(2) + t + 3 * m + e) };
}

TileScale GameTableCompactLayout::scaleFor(int width, int height) const
{
    if (width <= 0 || height <= 0)
        return { 0, 0, 0 };
    // The compact layout always starts from BaseScale.
    return fitScale(width, height, baseSize(BaseScale), BaseScale);
}

void GameTableCompactLayout::placeItems()
{
    auto* city = dynamic_cast<CompactCityView*>(host().cityView());
    if (!city || !canPlace())
        return;
    TableHost& h = host();
    HandView* hand = h.handView();

    // The items' own layouts are refreshed before their sizes are read below.
    city->updateLayout();
    for (int i = 0; i < TableHost::SeatCount; ++i) {
        h.hiddenHandView(i)->updateLayout();
        h.discardView(i)->updateLayout();
    }
    hand->layoutTiles();

    const QRectF R = sceneRect();
    const QPoint Z = centre(R);
    const TileScale s = TileGraphics::instance()->gameScale();
    const int a = margin();
    const int rowH = hand->rowHeight();
    const int tileH = hand->tileHeight();
    const int wm = h.windView(0)->width();
    const int hm = h.windView(0)->height();
    const int dH = declaredAreaHeight(0);
    const int dW = declaredAreaWidth(1);

    const QSize c = centreSize(s);
    const int cw = c.width();
    const int ch = c.height();
    const int k = int(city->rect().height());
    // v is two-ninths of a scaled kind-7 depth: the wall moves v up into the centre area, so L, ch
    // + k - v, is the distance from Y0 to the wall's bottom edge.
    const int v = (2 * TileGraphics::currentScaledImages()->tileSize(3, 7).depth) / 9;
    const int X0 = Z.x() - cw / 2;
    // The centre area and wall together, ch + k high, are centred on the scene centre Z, with X0
    // and Y0 the centre area's top-left.
    const int Y0 = Z.y() - (ch + k) / 2;
    const int L = ch + k - v;

    // Bottom and top seats get rows as long as the centre is wide, the side seats as long as it is
    // high.
    for (int i = 0; i < TableHost::SeatCount; ++i)
        h.declaredView(i)->setMaxLength(i % 2 == 0 ? cw : ch);

    city->setPosition(QPoint(X0 + int((cw - city->wallWidth()) * 0.5), Y0 + ch - v));

    PrevalentWindView* prevalent = h.prevalentWindView();
    prevalent->setScale(s.x);
    // The prevalent wind is centred on the centre area, not on the scene.
    prevalent->setPos(
        roundHalfUp(X0 + cw * 0.5, Y0 + ch * 0.5) - roundHalfUp(prevalent->width() / 2.0, prevalent->height() / 2.0));

    // M is the middle of the block from Y0 down to the wall's bottom edge; the claim views sit on
    // that block's edges.
    const QPoint M = roundHalfUp(X0 + cw * 0.5, Y0 + L * 0.5);
    // Each wind view touches a corner from outside: the bottom seat's the wall's bottom-left, the
    // others the centre area's bottom-right, top-right and top-left.
    setWindPosition(0, QPointF(X0 - wm, Y0 + L));
    setWindPosition(1, QPointF(X0 + cw, Y0 + ch));
    setWindPosition(2, QPointF(X0 + cw, Y0 - hm));
    setWindPosition(3, QPointF(X0 - wm, Y0 - hm));
    const QPointF claims[4] = { { double(M.x()), double(Y0 + L) }, { double(X0 + cw), double(M.y()) },
        { double(M.x()), double(Y0) }, { double(X0), double(M.y()) } };
    // Sticks touch the wind views: the bottom seat's at its wind's bottom-right corner, the top
    // seat's at its wind's top-left.
    const QPointF sticks[4] = { h.windPosition(0) + QPointF(wm, hm), h.windPosition(1) + QPointF(wm, 0),
        h.windPosition(2), h.windPosition(3) + QPointF(0, hm) };
    // Ponds are inset by the margin from the centre area's corners, bottom at bottom-left, right
    // at bottom-right, top at top-right, left at top-left, matching the way DiscardView::tilePos
    // grows each row.
    const QPointF ponds[4] = { { double(X0 + a), double(Y0 + ch - a) }, { double(X0 + cw - a), double(Y0 + ch - a) },
        { double(X0 + cw - a), double(Y0 + a) }, { double(X0 + a), double(Y0 + a) } };
    // Declared rows lie a margin outside: below the wall, right of the centre area, above it and
    // left of it.
    const QPointF declared[4] = { { double(X0 + a), double(Y0 + L + a) }, { double(X0 + cw + a), double(Y0 + ch - a) },
        { double(X0 + cw - a), double(Y0 - a) }, { double(X0 - a), double(Y0 + a) } };
    for (int i = 0; i < TableHost::SeatCount; ++i) {
        PlayerActionView* claim = h.playerActionView(i);
        claim->setPlacement(1);
        claim->setScale(s.y);
        claim->setPos(claims[i]);
        h.riichiStickView(i)->setScale(s.x);
        h.riichiStickView(i)->setPos(sticks[i]);
        h.discardView(i)->setPos(ponds[i]);
        h.declaredView(i)->setPos(declared[i]);
    }

    // Gaps between the block and the hands: the margin plus two thirds of a scaled declared depth.
    const int B0 = a + int(2 * dH * s.y / 3);
    const int B1 = a + int(2 * dW * s.y / 3);
    const QPointF handPos(
        X0 + cw, std::max(int((R.y() + R.height() + Y0 + L + B0 / 2 - rowH) * 0.5), int(Y0 + L + B0)));
    hand->setPos(handPos);
    if (QWidget* timer = h.turnTimer())
        moveTurnTimer(QPointF(X0 + cw + B0 / 2, hand->scenePos().y() + (tileH - timer->height()) / 2));

    // The bottom hidden hand shares the own hand's spot.
    h.hiddenHandView(0)->setPos(handPos);
    h.hiddenHandView(1)->setPos(X0 + cw + B1, Y0);
    h.hiddenHandView(2)->setPos(X0, Y0 - B0);
    h.hiddenHandView(3)->setPos(X0 - B1, Y0 + L);

    // The city and the other items both take their light from the scene centre.
    city->setLightPosition(Z);
    setLight(Z);
}

// --- regular ---

GameTableRegularLayout::GameTableRegularLayout(TableHost& host)
    : GameTableLayout(host)
{
    createCityView(false);
}

TileScale GameTableRegularLayout::baseScale(const TableInfo& info)
{
    const int seats = seatCount(info);
    // Four seats, or three with a wall of at most 108 tiles, use the first scale; three seats with
    // 136 tiles, or two seats, use the second.
    if (seats == 4 || (seats == 3 && wallSize(info) <= 108))
        return { 0.85, 1.0, 1.1 };
    return { 1.0, 1.0, 1.25 };
}

QSize GameTableRegularLayout::baseSize(const TileScale& b) const
{
    const auto* city = dynamic_cast<SquareCityView*>(host().cityView());
    if (!city || !TileGraphics::currentBaseImages())
        return {};
    const int mi = int(baseStackWidth() * b.x / 3);
    // The same extra height for a tall hand row as in the compact layout.
    const double e = std::max(baseRowHeight() * b.z - declaredAreaHeight(0) * b.y * 0.5, 0.0);
    const QSize wall = scaledSize(city->baseSize(), b.x);
    // Declared areas on both sides scaled by b.y, three margins and the wall scaled by b.x.
    return { int((declaredAreaWidth(1) + declaredAreaWidth(3)) * b.y + 3 * mi + wall.width()),
        int((declaredAreaHeight(0) + declaredAreaHeight(2)) * b.y + 3 * mi + wall.height() + e) };
}

TileScale GameTableRegularLayout::scaleFor(int width, int height) const
{
    if (width <= 0 || height <= 0)
        return { 0, 0, 0 };
    // The base scale follows the table's seats and wall.
    const TileScale b = baseScale(host().tableInfo());
    return fitScale(width, height, baseSize(b), b);
}

void GameTableRegularLayout::placeItems()
{
    auto* city = dynamic_cast<SquareCityView*>(host().cityView());
    if (!city || !canPlace())
        return;
    TableHost& h = host();
    HandView* hand = h.handView();

    const QRectF R = sceneRect();
    const QPoint Z = centre(R);
    const TileScale s = TileGraphics::instance()->gameScale();
    const int a = margin();
    const int rowH = hand->rowHeight();
    const int tileH = hand->tileHeight();
    const int wm = h.windView(0)->width();
    const int hm = h.windView(0)->height();
    const int dH = declaredAreaHeight(0);
    const int dW = declaredAreaWidth(1);

    // q is how far the hand row reaches past half the scaled bottom declared depth, at least 0,
    // and is kept free below the wall when centring.
    const int q = std::max(rowH - int(dH * s.y) / 2, 0);

    city->updateLayout();
    for (int i = 0; i < TableHost::SeatCount; ++i) {
        h.hiddenHandView(i)->updateLayout();
        h.discardView(i)->updateLayout();
    }
    hand->layoutTiles();

    const int ww = city->width();
    const int wh = city->height();
    const int wd = city->depth();
    const int X = Z.x() - ww / 2;
    // The wall with its depth and q is centred vertically on Z.
    const int Y = Z.y() - (wh + wd + q) / 2;
    city->setPosition(QPoint(X, Y));

    // The city's centre rectangle in scene coordinates; ponds, winds and declared rows line up
    // with it.
    const QRectF CR = city->centreRect().translated(X, Y);
    const int RH = int(city->rect().height());

    for (int i = 0; i < TableHost::SeatCount; ++i)
        h.declaredView(i)->setMaxLength(i % 2 == 0 ? CR.width() : CR.height());

    const QPoint M = roundHalfUp(X + ww * 0.5, Y + RH * 0.5);
    setWindPosition(0, QPointF(CR.x() - wm, Y + RH));
    setWindPosition(1, QPointF(X + ww, CR.y() + CR.height()));
    setWindPosition(2, QPointF(CR.x() + CR.width(), Y - hm));
    setWindPosition(3, QPointF(X - wm, CR.y() - hm));
    const QPointF claims[4] = { { double(M.x()), double(Y + RH) }, { double(X + ww), double(M.y()) },
        { double(M.x()), double(Y) }, { double(X), double(M.y()) } };
    const QPointF sticks[4] = { h.windPosition(0) + QPointF(wm, hm), h.windPosition(1) + QPointF(wm, 0),
        h.windPosition(2), h.windPosition(3) + QPointF(0, hm) };
    const QPointF ponds[4]
        = { { CR.x() + a, CR.y() + CR.height() - a }, { CR.x() + CR.width() - a, CR.y() + CR.height() - a },
              { CR.x() + CR.width() - a, CR.y() + a }, { CR.x() + a, CR.y() + a } };
    const QPointF declared[4] = { { CR.x() + a, double(Y + RH + a) }, { double(X + ww + a), CR.y() + CR.height() - a },
        { CR.x() + CR.width() - a, double(Y - a) }, { double(X - a), CR.y() + a } };
    for (int i = 0; i < TableHost::SeatCount; ++i) {
        PlayerActionView* claim = h.playerActionView(i);
        claim->setPlacement(1);
        claim->setScale(s.y);
        claim->setPos(claims[i]);
        h.riichiStickView(i)->setScale(s.y);
        h.riichiStickView(i)->setPos(sticks[i]);
        h.discardView(i)->setPos(ponds[i]);
        h.declaredView(i)->setPos(declared[i]);
    }

    // Half the declared depth here, against two thirds in the compact layout.
    const int B0 = a + int(dH * s.y / 2);
    const int B1 = a + int(dW * s.y / 2);
    // As in the compact layout, but the whole gap B0 is added before halving.
    const QPointF handPos(X + ww, std::max(int((R.y() + R.height() + Y + RH + B0 - rowH) * 0.5), Y + RH + B0));
    hand->setPos(handPos);
    if (QWidget* timer = h.turnTimer())
        moveTurnTimer(QPointF(X + ww + B0 / 2, hand->scenePos().y() + (tileH - timer->height()) / 2));

    PrevalentWindView* prevalent = h.prevalentWindView();
    // The prevalent wind is 1.4 times the x scale and centred on the scene centre Z.
    prevalent->setScale(1.4 * s.x);
    prevalent->setPos(Z - roundHalfUp(prevalent->width() / 2.0, prevalent->height() / 2.0));

    h.hiddenHandView(0)->setPos(handPos);
    // The side and top hidden hands stand a gap outside the wall's edges.
    h.hiddenHandView(1)->setPos(X + ww + B1, Y);
    h.hiddenHandView(2)->setPos(X, Y - B0);
    h.hiddenHandView(3)->setPos(X - B1, Y + RH);

    city->setLightPosition(Z);
    setLight(Z);
}
