#pragma once

// The lobby's table list: a flat tree view whose model changes are shown once per frame, and
// only where rows on screen look different.

#include <QList>
#include <QTimer>
#include <QTreeView>
#include <QVariant>

#include <functional>

class MemoItemDelegate;

// A busy lobby changes many times a second, mostly in rows nobody sees. The base view repaints
// its whole viewport for every changed row and every re-sort; this one notes the change, and
// at the next frame compares the rows on screen with what it last showed: only rows that look
// different are repainted, and nothing when no row on screen changed. A change to rows off
// screen costs no frame, and rows that came, went or moved elsewhere cost no comparison while
// the rows on screen are still the same rows in the same places. A scroll, a resize or
// different columns repaint the whole viewport as before. Selection, focus and hover are
// repainted by the base view as they change.
class LobbyTableView : public QTreeView {
    Q_OBJECT

public:
    // ms between two looks at the rows: one 60 Hz frame.
    static constexpr int frameInterval = 16;

    explicit LobbyTableView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // Compares the rows on screen now instead of at the next frame.
    void updateChangedRows();
    // Whether a change waits for the next frame to be shown.
    bool frameDue() const { return m_frame.isActive(); }

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
    void doItemsLayout() override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Whatever makes a row look as it does, in the roles the delegate paints.
    struct ShownRow {
        QPersistentModelIndex index;
        QList<QVariant> looks;
        bool operator==(const ShownRow& other) const { return index == other.index && looks == other.looks; }
    };
    void modelChanged();
    // Runs place, which may place the scroll bars again: they repaint only if they moved.
    void placeBarsQuietly(const std::function<void()>& place);
    // The base view's layout of the items, noted.
    void layOut();
    QList<ShownRow> shownRows() const;
    QList<int> geometry() const;
    // What the viewport shows now is what it was last compared with.
    void noteShown(QList<ShownRow> rows, QList<int> geometry);
    // Whether the rows last shown are still the rows in those places, and nothing told of a
    // change to one of them.
    bool shownRowsInPlace() const;

    // Whether the items laid out last are still the model's items, in place: a re-sort of a
    // flat list keeps its row count and every row's index, only what each row holds moves.
    bool layoutStillFits() const;

    QTimer m_frame;
    MemoItemDelegate* m_cells = nullptr;
    // A layout of the items is due because rows moved, came or went.
    bool m_rowsMoved = false;
    // ... and because the rows were only re-sorted.
    bool m_sortOnly = false;
    // The row count and the first row's index id at the last layout.
    int m_laidOutRows = -1;
    quintptr m_laidOutId = 0;
    // What the viewport showed after the last look; empty when it is to be repainted whole.
    QList<ShownRow> m_shown;
    QList<int> m_shownGeometry;
    // The list row of the first shown row then, and whether the shown rows filled the viewport.
    int m_shownFirstRow = -1;
    bool m_shownFilled = false;
    // A change told of a shown row since.
    bool m_shownChanged = false;
};
