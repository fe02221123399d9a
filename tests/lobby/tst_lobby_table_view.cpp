// The lobby's table list repaints once a frame, only rows on screen that look different, and
// what it shows always equals a fresh paint of the list.

#include "lobby/LobbyTableView.h"
#include "lobby/LobbyWindow.h"
#include "support/TestEnv.h"
#include "ui/UHeaderView.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr int rowCount = 400;
constexpr int columnCount = 6;

// Paint events of a widget and the rectangle each covered.
class PaintLog : public QObject {
public:
    QList<QRect> rects;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            rects << static_cast<QPaintEvent*>(event)->region().boundingRect();
        return QObject::eventFilter(watched, event);
    }
};

// Counts the events the application delivers, to any object.
class Deliveries : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        ++count;
        return QObject::eventFilter(watched, event);
    }
};

// Runs the timers due now and the events posted, and what they post or make due in turn, until
// a pass delivers nothing; false if that never comes. Takes no time of its own: a busy machine
// only makes it slower, never cuts it short.
bool runWhatIsDue()
{
    Deliveries deliveries;
    QCoreApplication::instance()->installEventFilter(&deliveries);
    for (int pass = 0; pass < 1000; ++pass) {
        const int before = deliveries.count;
        QCoreApplication::processEvents();
        if (deliveries.count == before)
            return true;
    }
    return false;
}

// Rows "table <n>" with n seated in column 1, listed as the lobby lists them: by that column,
// highest first, through a proxy that re-sorts on every change.
struct List {
    QStandardItemModel source { rowCount, columnCount };
    QSortFilterProxyModel sorted;
    LobbyTableView view;
    PaintLog paints;

    List()
    {
        for (int r = 0; r < rowCount; ++r) {
            source.setData(source.index(r, 0), QStringLiteral("table %1").arg(r));
            source.setData(source.index(r, 1), r);
            for (int c = 2; c < columnCount; ++c)
                source.setData(source.index(r, c), QStringLiteral("cell %1.%2").arg(r).arg(c));
        }
        sorted.setSourceModel(&source);
        sorted.setDynamicSortFilter(true);
        view.setModel(&sorted);
        LobbyWindow::setUpTableView(&view);
        view.sortByColumn(1, Qt::DescendingOrder);
        view.resize(500, 300);
    }
    bool show()
    {
        view.show();
        if (!QTest::qWaitForWindowExposed(&view) || !settle())
            return false;
        view.viewport()->installEventFilter(&paints);
        return true;
    }
    // Waits for the frame the changes asked for, however late it comes, and runs whatever it and
    // the layout before it asked for: the screen is painted, and no paint is still to come.
    [[nodiscard]] bool settle()
    {
        do {
            if (!QTest::qWaitFor([this] { return !view.frameDue(); }, 30000) || !runWhatIsDue())
                return false;
        } while (view.frameDue());
        return true;
    }
    // The source row shown at the given row of the list.
    int sourceRowAt(int listRow) const { return sorted.mapToSource(sorted.index(listRow, 0)).row(); }
    // Each change tells of the whole row, as the table model does.
    void setText(int sourceRow, int column, const QVariant& value)
    {
        {
            const QSignalBlocker quiet(source);
            source.setData(source.index(sourceRow, column), value);
        }
        emit source.dataChanged(source.index(sourceRow, 0), source.index(sourceRow, columnCount - 1));
    }
    void setSeated(int sourceRow, int seated) { setText(sourceRow, 1, seated); }
    // A plain tree over the same rows, set up and sorted as the list.
    void showAlsoIn(QTreeView& tree)
    {
        tree.setModel(&sorted);
        LobbyWindow::setUpTableView(&tree);
        tree.sortByColumn(1, Qt::DescendingOrder);
        tree.resize(view.size());
    }
    int rowHeight() const { return view.visualRect(sorted.index(0, 0)).height(); }
    // What the screen holds of the viewport (or another part of the list) now, and what a fresh
    // paint of it gives.
    QImage onScreen(const QWidget* part = nullptr) const
    {
        part = part ? part : view.viewport();
        const QRect area(part->mapTo(&view, QPoint(0, 0)), part->size());
        return view.screen()
            ->grabWindow(view.winId(), area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage freshPaint(QWidget* part = nullptr) const
    {
        return (part ? part : view.viewport())->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

}

class TestLobbyTableView : public QObject {
    Q_OBJECT

private slots:
    void repaintsOnlyChangedRowsOnScreen_data();
    void repaintsOnlyChangedRowsOnScreen();
    void showsWhatAFreshPaintShows_data();
    void showsWhatAFreshPaintShows();
    void rowsComingAndGoingOffScreen_data();
    void rowsComingAndGoingOffScreen();
    void frameRepaintsOnlyWhatMoved_data();
    void frameRepaintsOnlyWhatMoved();
    void headerSetUpAsATreesOwn_data();
    void headerSetUpAsATreesOwn();
    void measuresCellsAsAPlainTree_data();
    void measuresCellsAsAPlainTree();
};

using Change = std::function<void(List&)>;
using HeaderSetting = std::function<QVariant(const QHeaderView*)>;

void TestLobbyTableView::repaintsOnlyChangedRowsOnScreen_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("paints"); // paint events, at most
    QTest::addColumn<int>("rows"); // rows the painted area covers, at most; -1 for none

    QTest::newRow("a row far below the screen")
        << Change([](List& l) { l.setText(l.sourceRowAt(rowCount - 5), 2, QStringLiteral("changed")); }) << 0 << -1;
    QTest::newRow("many rows below the screen, each re-sorted") << Change([](List& l) {
        // Fewer seats, so each stays below the screen: rows move, none of them into view.
        for (int i = 100; i < 140; ++i)
            l.setSeated(l.sourceRowAt(i), rowCount - 1000 - i);
    }) << 0 << -1;
    QTest::newRow("a row on screen, one cell")
        << Change([](List& l) { l.setText(l.sourceRowAt(3), 4, QStringLiteral("changed")); }) << 1 << 1;
    QTest::newRow("a row on screen, the same text again")
        << Change([](List& l) { l.setText(l.sourceRowAt(3), 4, l.sorted.index(3, 4).data().toString()); }) << 0 << -1;
    QTest::newRow("ten rows on screen at once") << Change([](List& l) {
        for (int i = 0; i < 10; ++i)
            l.setText(l.sourceRowAt(i), 5, QStringLiteral("changed %1").arg(i));
    }) << 1 << 10;
}

// A busy lobby changes mostly rows nobody sees: they cost no paint, and rows on screen are
// repainted alone, once a frame however many changes came.
void TestLobbyTableView::repaintsOnlyChangedRowsOnScreen()
{
    QFETCH(Change, change);
    QFETCH(int, paints);
    QFETCH(int, rows);
    List list;
    QVERIFY(list.show());
    list.paints.rects.clear();
    change(list);
    QVERIFY(list.settle());
    QVERIFY2(list.paints.rects.size() <= paints,
        qPrintable(QStringLiteral("%1 paint events").arg(list.paints.rects.size())));
    if (rows < 0)
        return;
    QVERIFY(!list.paints.rects.isEmpty());
    for (const QRect& rect : std::as_const(list.paints.rects))
        QVERIFY2(rect.height() <= rows * list.rowHeight(),
            qPrintable(QStringLiteral("%1 px painted for %2 rows of %3 px")
                           .arg(rect.height())
                           .arg(rows)
                           .arg(list.rowHeight())));
    QCOMPARE(list.onScreen(), list.freshPaint());
}

void TestLobbyTableView::showsWhatAFreshPaintShows_data()
{
    QTest::addColumn<Change>("change");

    QTest::newRow("a row from below moves to the top")
        << Change([](List& l) { l.setSeated(l.sourceRowAt(rowCount - 3), 10 * rowCount); });
    QTest::newRow("the top row moves below the screen") << Change([](List& l) { l.setSeated(l.sourceRowAt(0), -1); });
    QTest::newRow("a row on screen removed") << Change([](List& l) { l.source.removeRow(l.sourceRowAt(2)); });
    QTest::newRow("the rows after the screen removed") << Change([](List& l) { l.source.removeRows(0, rowCount - 5); });
    QTest::newRow("a row inserted at the top") << Change([](List& l) {
        l.source.appendRow({ new QStandardItem(QStringLiteral("new table")), new QStandardItem });
        l.source.setData(l.source.index(rowCount, 1), 5 * rowCount);
    });
    QTest::newRow("a short list gets a row at its end") << Change([](List& l) {
        l.source.removeRows(0, rowCount - 5);
        QVERIFY(l.settle());
        l.source.appendRow({ new QStandardItem(QStringLiteral("new table")), new QStandardItem });
        l.source.setData(l.source.index(5, 1), -5);
    });
    QTest::newRow("changes, then a scroll") << Change([](List& l) {
        l.setText(l.sourceRowAt(1), 0, QStringLiteral("renamed"));
        l.view.verticalScrollBar()->setValue(3);
    });
    QTest::newRow("a wider column") << Change([](List& l) {
        l.setText(l.sourceRowAt(4), 0, QStringLiteral("renamed"));
        l.view.setColumnWidth(0, 220);
    });
}

// Whatever changed, the screen holds what painting the list afresh gives.
void TestLobbyTableView::showsWhatAFreshPaintShows()
{
    QFETCH(Change, change);
    List list;
    QVERIFY(list.show());
    change(list);
    QVERIFY(list.settle());
    QCOMPARE(list.onScreen(), list.freshPaint());
}

void TestLobbyTableView::rowsComingAndGoingOffScreen_data()
{
    QTest::addColumn<Change>("change");
    // Whether the list is painted into an image right after the change, before its frame: what
    // is painted there never reaches the screen.
    QTest::addColumn<bool>("grabbed");

    // The list is scrolled to row 100; the row selected is on screen.
    const std::pair<const char*, Change> changes[] = {
        { "a row inserted above the screen",
            [](List& l) {
                l.source.appendRow({ new QStandardItem(QStringLiteral("new table")), new QStandardItem });
                l.source.setData(l.source.index(rowCount, 1), rowCount - 50);
            } },
        { "a row removed above the screen", [](List& l) { l.source.removeRow(l.sourceRowAt(50)); } },
        { "rows inserted and removed above the screen",
            [](List& l) {
                l.source.removeRows(l.sourceRowAt(60), 1);
                for (int i = 0; i < 3; ++i) {
                    l.source.appendRow({ new QStandardItem(QStringLiteral("new table %1").arg(i)), new QStandardItem });
                    l.source.setData(l.source.index(l.source.rowCount() - 1, 1), rowCount - 20 - i);
                }
            } },
        { "a row inserted below the screen",
            [](List& l) {
                l.source.appendRow({ new QStandardItem(QStringLiteral("new table")), new QStandardItem });
                l.source.setData(l.source.index(rowCount, 1), 3);
            } },
        { "a row removed below the screen", [](List& l) { l.source.removeRow(l.sourceRowAt(rowCount - 10)); } },
        { "a row from above moves below the screen", [](List& l) { l.setSeated(l.sourceRowAt(40), 7); } },
        { "a row from below moves above the screen", [](List& l) { l.setSeated(l.sourceRowAt(300), rowCount - 30); } },
        { "a row from below moves below, a row above changes",
            [](List& l) {
                l.setSeated(l.sourceRowAt(300), 20);
                l.setText(l.sourceRowAt(10), 3, QStringLiteral("changed"));
            } },
    };
    for (const auto& [name, change] : changes) {
        QTest::newRow(name) << change << false;
        QTest::addRow("%s, painted into an image before the frame", name) << change << true;
    }
}

// Rows that come, go or move off screen leave the selection on its table and the scroll bar
// where it was, and the screen shows what a fresh paint of the list shows, whether the rows
// on screen moved or not, and whether the list was painted elsewhere before its frame.
void TestLobbyTableView::rowsComingAndGoingOffScreen()
{
    QFETCH(Change, change);
    QFETCH(bool, grabbed);
    List list;
    QVERIFY(list.show());
    QScrollBar* bar = list.view.verticalScrollBar();
    bar->setValue(100);
    QVERIFY(list.settle());
    const QModelIndex picked = list.sorted.index(105, 0);
    QVERIFY(list.view.viewport()->rect().contains(list.view.visualRect(picked)));
    list.view.setCurrentIndex(picked);
    const QString table = picked.data().toString();
    // Waited for, not settled: on a loaded machine a frame may come late, never wrongly.
    QTRY_COMPARE(list.onScreen(), list.freshPaint());

    change(list);
    if (grabbed)
        list.freshPaint();
    QVERIFY(list.settle());
    QCOMPARE(bar->value(), 100);
    QCOMPARE(list.view.currentIndex().data().toString(), table);
    const QModelIndexList selected = list.view.selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().data().toString(), table);
    QTRY_COMPARE(list.onScreen(), list.freshPaint());
}

void TestLobbyTableView::frameRepaintsOnlyWhatMoved_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("width"); // of the list: every column fits in 700 px, not in 500
    QTest::addColumn<bool>("barMoves"); // the scroll bar's handle looks different after it

    // The list is at its top: a row more or less leaves the handle where and as long as it was.
    const Change inserted = [](List& l) {
        l.source.appendRow({ new QStandardItem(QStringLiteral("new table")), new QStandardItem });
        l.source.setData(l.source.index(rowCount, 1), 3);
    };
    const Change removed = [](List& l) { l.source.removeRow(l.sourceRowAt(rowCount - 10)); };
    const Change resorted = [](List& l) {
        for (int i = 100; i < 110; ++i)
            l.setSeated(l.sourceRowAt(i), 7 - i);
    };
    QTest::newRow("a row inserted below the screen") << inserted << 700 << false;
    QTest::newRow("a row removed below the screen") << removed << 700 << false;
    QTest::newRow("rows re-sorted below the screen") << resorted << 700 << false;
    QTest::newRow("a row inserted below the screen, both bars") << inserted << 500 << false;
    QTest::newRow("a row removed below the screen, both bars") << removed << 500 << false;
    QTest::newRow("most rows removed") << Change([](List& l) { l.source.removeRows(0, rowCount - 30); }) << 700 << true;
    QTest::newRow("most rows removed, both bars")
        << Change([](List& l) { l.source.removeRows(0, rowCount - 30); }) << 500 << true;
}

// Rows coming and going off screen change the scroll bar's range by a row; the bar, the header
// and the frame around them repaint only when the bar looks different, and then show what a
// fresh paint of them shows.
void TestLobbyTableView::frameRepaintsOnlyWhatMoved()
{
    QFETCH(Change, change);
    QFETCH(int, width);
    QFETCH(bool, barMoves);
    List list;
    list.view.resize(width, 300);
    QVERIFY(list.show());
    QCOMPARE(list.view.horizontalScrollBar()->isVisible(), width < 600);
    QScrollBar* bar = list.view.verticalScrollBar();
    QVERIFY(bar->isVisible());
    PaintLog barPaints;
    PaintLog framePaints;
    PaintLog headerPaints;
    bar->installEventFilter(&barPaints);
    list.view.installEventFilter(&framePaints);
    list.view.header()->installEventFilter(&headerPaints);
    list.view.header()->viewport()->installEventFilter(&headerPaints);

    change(list);
    QVERIFY(list.settle());
    QVERIFY2(headerPaints.rects.isEmpty(),
        qPrintable(QStringLiteral("%1 paint events of the header").arg(headerPaints.rects.size())));
    QCOMPARE(!barPaints.rects.isEmpty(), barMoves);
    // The frame shows through the bar, and nowhere else was anything to repaint.
    const QRect barArea(bar->parentWidget()->geometry());
    for (const QRect& rect : std::as_const(framePaints.rects))
        QVERIFY2(barMoves && barArea.contains(rect),
            qPrintable(QStringLiteral("the frame painted at %1,%2 %3x%4")
                           .arg(rect.x())
                           .arg(rect.y())
                           .arg(rect.width())
                           .arg(rect.height())));
    // The bar is not opaque: what shows through it is part of what it shows.
    QCOMPARE(list.onScreen(&list.view), list.freshPaint(&list.view));
}

void TestLobbyTableView::headerSetUpAsATreesOwn_data()
{
    QTest::addColumn<HeaderSetting>("setting");
    // Every property of a header and of an item view, and what a header sets without one.
    const QMetaObject& header = QHeaderView::staticMetaObject;
    for (int i = QAbstractScrollArea::staticMetaObject.propertyCount(); i < header.propertyCount(); ++i) {
        const QByteArray name = header.property(i).name();
        QTest::newRow(name.constData()) << HeaderSetting([name](const QHeaderView* h) { return h->property(name); });
    }
    QTest::newRow("sectionsMovable") << HeaderSetting([](const QHeaderView* h) { return h->sectionsMovable(); });
    QTest::newRow("sectionsClickable") << HeaderSetting([](const QHeaderView* h) { return h->sectionsClickable(); });
    QTest::newRow("sectionResizeMode") << HeaderSetting(
        [](const QHeaderView* h) { return int(h->sectionResizeMode(0)); });
    QTest::newRow("focusPolicy") << HeaderSetting([](const QHeaderView* h) { return int(h->focusPolicy()); });
}

// The list's own header is set up as the tree's own is: the lobby relies on its defaults.
void TestLobbyTableView::headerSetUpAsATreesOwn()
{
    QFETCH(HeaderSetting, setting);
    List list;
    QTreeView tree;
    list.showAlsoIn(tree);
    QVERIFY(qobject_cast<UHeaderView*>(list.view.header()));
    QCOMPARE(setting(list.view.header()), setting(tree.header()));
}

using Restyle = std::function<void(List&, QTreeView&)>;

namespace {

QFont scaled(QFont font, int times)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() * times);
    else
        font.setPointSizeF(font.pointSizeF() * times);
    return font;
}

}

void TestLobbyTableView::measuresCellsAsAPlainTree_data()
{
    QTest::addColumn<Restyle>("restyle");
    const auto firstRowCell = [](List& l, int role, const QVariant& value) {
        l.source.setData(l.source.index(l.sourceRowAt(0), 2), value, role);
    };
    QTest::newRow("nothing changed") << Restyle([](List&, QTreeView&) {});
    QTest::newRow("a bigger font in the first row")
        << Restyle([=](List& l, QTreeView&) { firstRowCell(l, Qt::FontRole, scaled(l.view.font(), 3)); });
    QTest::newRow("two lines in the first row")
        << Restyle([=](List& l, QTreeView&) { firstRowCell(l, Qt::DisplayRole, QStringLiteral("two\nlines")); });
    QTest::newRow("a longer text in the first row") << Restyle(
        [=](List& l, QTreeView&) { firstRowCell(l, Qt::DisplayRole, QStringLiteral("a much longer cell")); });
    QTest::newRow("another first row") << Restyle([](List& l, QTreeView&) {
        l.setText(5, 2, QStringLiteral("the widest cell of all, now first"));
        l.setSeated(5, rowCount * 2);
    });
    QTest::newRow("the views' font") << Restyle([](List& l, QTreeView& tree) {
        const QFont big = scaled(l.view.font(), 2);
        l.view.setFont(big);
        tree.setFont(big);
    });
    QTest::newRow("the views' style sheet") << Restyle([](List& l, QTreeView& tree) {
        const QString sheet = QStringLiteral("QTreeView::item { padding: 9px; }");
        l.view.setStyleSheet(sheet);
        tree.setStyleSheet(sheet);
    });
}

// The list remembers the cells it measured: after any change it lays its rows out and sizes its
// columns as a plain tree over the same rows does.
void TestLobbyTableView::measuresCellsAsAPlainTree()
{
    QFETCH(Restyle, restyle);
    List list;
    QTreeView tree;
    list.showAlsoIn(tree);
    const auto measures = [](QTreeView& v) {
        v.doItemsLayout();
        QList<int> m { v.visualRect(v.model()->index(0, 0)).height(), v.visualRect(v.model()->index(1, 0)).height() };
        for (int c = 0; c < columnCount; ++c)
            m << static_cast<QAbstractItemView&>(v).sizeHintForColumn(c);
        // Last measured: the first row's cells, as a layout of a busy list leaves them.
        v.doItemsLayout();
        return m;
    };
    const QList<int> before = measures(tree);
    QCOMPARE(measures(list.view), before);
    restyle(list, tree);
    const QList<int> expected = measures(tree);
    // Each change but the first changes some measure.
    QCOMPARE(expected != before, QByteArray(QTest::currentDataTag()) != "nothing changed");
    QCOMPARE(measures(list.view), expected);
    QTest::qWait(0);
    QCOMPARE(measures(list.view), expected);
}

MJ_TEST_MAIN(TestLobbyTableView)
#include "tst_lobby_table_view.moc"
