#pragma once

#include "RecordedTable.h"
#include "scene/TableItems.h"

#include <QGraphicsView>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class GameWindowAnimation;

// The viewer's window: one recorded table in a view that fills it. Keys: L switches between the
// compact and the regular layout, D replays the deal, X (or a click on a hand tile) discards.
class TableViewer : public QGraphicsView {
    Q_OBJECT

public:
    TableViewer(const RecordedTable& table, bool compact);
    ~TableViewer() override;

    TableItems& items() { return *m_items; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();
    void switchLayout();
    void replayDeal();
    void discard(tile t, bool highlighted);
    void discardNext();
    // Runs an animation on its own: when its time line ends (or a layout change or another
    // key cuts it short) it is finished, then, then deleted.
    void run(GameWindowAnimation* animation, std::function<void()> then = {});
    void end(GameWindowAnimation* animation);
    void finishAll();

    struct Running {
        QPointer<GameWindowAnimation> animation;
        std::function<void()> then;
    };

    RecordedTable m_table;
    std::unique_ptr<TableItems> m_items;
    std::vector<Running> m_running;
};
