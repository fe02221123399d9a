/*
 * Shows one recorded table in an interactive view that owns its TableItems and a copy of the
 * table. Keys start a layout switch, a replayed deal or a discard. Every animation goes through
 * run, which records it in m_running with an optional follow-up, and through end, which removes
 * the entry, finishes the animation, schedules its deletion and calls the follow-up. finishAll
 * cuts every animation short before any layout change, resize or new deal. Discards change only
 * the copy's drawn list, never the players' tiles, so a replayed deal restores the recorded hand.
 */
#include "TableViewer.h"

#include "ShowRecordedTable.h"
#include "scene/DealStartHandAnimation.h"
#include "scene/DiscardView.h"
#include "scene/GameGraphicsScene.h"
#include "scene/GameTableLayout.h"
#include "scene/HandView.h"
#include "scene/HiddenHandView.h"
#include "scene/SceneLog.h"
#include "scene/TileAnimation.h"
#include "scene/TileGraphics.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// The duration given to each discard's TileAnimationSet.
constexpr int DiscardDuration = 300;

}

TableViewer::TableViewer(const RecordedTable& table, bool compact)
    : m_table(table)
    , m_items(std::make_unique<TableItems>(this))
{
    setWindowTitle(tr("Table viewer"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::SmoothPixmapTransform);
    m_items->scene()->setBackgroundBrush(tableColour());
    m_items->setCompactLayout(compact);
    showRecordedTable(*m_items, m_table);
    // A clicked hand tile is discarded through the same path as the X key.
    connect(m_items->handView(), &HandView::tileClicked, this, &TableViewer::discard);
    if (TileGraphics* graphics = TileGraphics::instance()) {
        // Items are placed again whenever the tile scale changes.
        connect(graphics, &TileGraphics::gameScaleChanged, this, [this] {
            if (GameTableLayout* layout = m_items->layout())
                layout->placeItems();
        });
    }
}

TableViewer::~TableViewer()
{
    // The follow-ups are dropped first, so finishing a replayed deal here does not show the table
    // again on a viewer being destroyed.
    for (Running& r : m_running)
        r.then = {};
    finishAll();
    // Finished animations wait for deleteLater; their moving tiles must go before the scene.
    qDeleteAll(findChildren<GameWindowAnimation*>(Qt::FindDirectChildrenOnly));
}

void TableViewer::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    // Fitting finishes running animations before the layout moves under them.
    fit();
}

void TableViewer::fit()
{
    finishAll();
    m_items->fitView(viewport()->size());
}

void TableViewer::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_L:
        switchLayout();
        return;
    case Qt::Key_D:
        replayDeal();
        return;
    case Qt::Key_X:
    case Qt::Key_Space:
        discardNext();
        return;
    default:
        QGraphicsView::keyPressEvent(event);
    }
}

void TableViewer::switchLayout()
{
    finishAll();
    m_items->setCompactLayout(!m_items->isCompactLayout());
    fit();
}

void TableViewer::replayDeal()
{
    finishAll();
    m_items->resetDealtTiles();
    // Hidden hands start empty and the bottom hand is hidden, so the deal animation alone shows
    // tiles arriving.
    for (int seat = 0; seat < TableItems::SeatCount; ++seat)
        m_items->hiddenHandView(seat)->setTileCount(0);
    m_items->handView()->setVisible(false);
    run(new DealStartHandAnimation(m_items.get()), [this] {
        // The table as recorded again, the flown tiles put away.
        m_items->hideDealtTiles();
        m_items->handView()->setVisible(true);
        showRecordedTable(*m_items, m_table);
        if (GameTableLayout* layout = m_items->layout())
            layout->placeItems();
    });
}

void TableViewer::discardNext()
{
    // With drawn tiles left, the last hand tile goes as a highlighted one. With the hand b1 … o5
    // and drawn {o5}, o5 goes first, and after that the first tile goes.
    const tile_vector tiles = m_items->handView()->tiles();
    if (tiles.empty())
        return;
    // Highlighted (newly drawn) slots come last.
    const bool drawn = !m_table.drawn.empty();
    discard(drawn ? tiles.back() : tiles.front(), drawn);
}

void TableViewer::discard(tile t, bool highlighted)
{
    if (highlighted) {
        // Only the first matching entry is erased, so with two drawn copies of a tile one stays
        // highlighted.
        auto it = std::find(m_table.drawn.begin(), m_table.drawn.end(), t);
        if (it != m_table.drawn.end())
            m_table.drawn.erase(it);
    }
    auto* set = new TileAnimationSet(m_items->scene(), m_items->handView()->animationSource(highlighted),
        m_items->discardView(0)->animationTarget(), DiscardDuration, tile_vector { t });
    run(set);
}

void TableViewer::run(GameWindowAnimation* animation, std::function<void()> then)
{
    // Parented to the viewer, so the destructor can find any animation that is still waiting for
    // deletion.
    animation->setParent(this);
    // The entry exists before the animation starts, so a finished signal sent during start still
    // finds it in end.
    m_running.push_back({ animation, std::move(then) });
    connect(animation, &GameWindowAnimation::finished, this, [this, animation] { end(animation); });
    animation->start(false);
    // An animation that does not run after starting is ended at once; if it had already ended
    // through its signal, end finds no entry and does nothing.
    if (!animation->isRunning())
        end(animation);
}

void TableViewer::end(GameWindowAnimation* animation)
{
    const auto it = std::find_if(
        m_running.begin(), m_running.end(), [animation](const Running& r) { return r.animation == animation; });
    // Unknown or already ended animations are ignored, which makes a second end call harmless.
    if (it == m_running.end())
        return;
    const std::function<void()> then = std::move(it->then);
    // The entry is removed before finish and the follow-up run, so a finished signal sent again,
    // or a follow-up that starts animations, sees a consistent list.
    m_running.erase(it);
    animation->finish(false);
    animation->deleteLater();
    if (then)
        then();
}

void TableViewer::finishAll()
{
    while (!m_running.empty()) {
        // The front entry is taken each time because end removes it; an entry whose animation is
        // already deleted is simply dropped.
        GameWindowAnimation* animation = m_running.front().animation;
        if (animation)
            end(animation);
        else
            m_running.erase(m_running.begin());
    }
}
