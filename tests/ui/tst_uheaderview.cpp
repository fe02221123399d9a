// The header keeps its size hint while nothing it is measured from changed, and the hint is
// always what a plain header measures afresh.

#include "support/TestEnv.h"
#include "ui/UHeaderView.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QTreeView>

#include <algorithm>
#include <functional>

namespace {

// Column titles and a few empty rows; each change tells of itself with one signal only.
class TitleModel : public QAbstractTableModel {
public:
    // The third title has two lines, so at the start it is the tallest section; several rows below
    // hide, remove or move exactly that column.
    QStringList titles { QStringLiteral("Table"), QStringLiteral("Players"), QStringLiteral("Stakes\nbuy-in"),
        QStringLiteral("Time") };
    int rows = 3;

    // Only the invisible root has rows or columns, so each tree view shows a flat table with no
    // expandable items.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(titles.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Row 2, column 3 shows 23; the values only give the rows some content, while the header
        // measures from headerData.
        return role == Qt::DisplayRole ? QVariant(index.row() * 10 + index.column()) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only horizontal display titles come from the list; any other orientation, role or
        // out-of-range section falls back to the base class.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < titles.size())
            return titles[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    void setTitle(int section, const QString& title)
    {
        titles[section] = title;
        // No layout or reset signal goes with this, so a header that keeps its measure has to
        // react to headerDataChanged alone to follow the new title.
        emit headerDataChanged(Qt::Horizontal, section, section);
    }
    void insertTitle(int section, const QString& title)
    {
        // The begin/end pair brackets the list change, so the views see the column count go from n
        // to n+1 with the new title already in place when endInsertColumns fires.
        beginInsertColumns({}, section, section);
        titles.insert(section, title);
        endInsertColumns();
    }
    void removeTitle(int section)
    {
        beginRemoveColumns({}, section, section);
        titles.removeAt(section);
        endRemoveColumns();
    }
    void addRows(int count)
    {
        // With 3 rows and count 2 this announces rows 3 to 4; rows change but no title does.
        beginInsertRows({}, rows, rows + count - 1);
        rows += count;
        endInsertRows();
    }
    void reset(const QStringList& others)
    {
        beginResetModel();
        titles = others;
        endResetModel();
    }
    void changeLayout(const std::function<void()>& change, LayoutChangeHint hint)
    {
        // The change runs between the two layout signals with an empty parent list; the hint says
        // whether columns (HorizontalSortHint) or rows (VerticalSortHint) were reordered, which
        // separates a title move from a row re-sort.
        emit layoutAboutToBeChanged({}, hint);
        change();
        emit layoutChanged({}, hint);
    }
};

// A header that counts how often it measures a section's title.
template <class Base> class Counted : public Base {
public:
    using Base::Base;
    // Mutable because sectionSizeFromContents is const; the tests zero it themselves before the
    // step they count.
    mutable int measures = 0;

protected:
    QSize sectionSizeFromContents(int section) const override
    {
        // Every call counts, whether or not the header later keeps the result.
        ++measures;
        return Base::sectionSizeFromContents(section);
    }
};

// Two tree views side by side on one model, one with the kept header, one with a plain header,
// both set up as a tree sets up its own.
struct Pair {
    // Declared first so it is destroyed after both views, which still refer to it while they are
    // torn down.
    TitleModel model;
    QWidget host;
    QTreeView keptView;
    QTreeView plainView;
    // setHeader in the constructor gives each header to its view, so these raw pointers are never
    // deleted here.
    Counted<UHeaderView>* kept = new Counted<UHeaderView>(Qt::Horizontal);
    Counted<QHeaderView>* plain = new Counted<QHeaderView>(Qt::Horizontal);

    Pair()
    {
        keptView.setHeader(kept);
        plainView.setHeader(plain);
        // Both headers get the same settings and the same model, so the header class is the only
        // difference between the two sides.
        for (QTreeView* view : views()) {
            view->header()->setSectionsMovable(true);
            view->header()->setStretchLastSection(true);
            view->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            view->setModel(&model);
        }
        auto* layout = new QHBoxLayout(&host);
        layout->addWidget(&keptView);
        layout->addWidget(&plainView);
        // Shown at a fixed size so both headers lay out and measure for real before the first
        // comparison.
        host.resize(900, 300);
        host.show();
    }
    ~Pair()
    {
        // Not the host's children: they go first.
        keptView.setParent(nullptr);
        plainView.setParent(nullptr);
    }
    QList<QTreeView*> views() { return { &keptView, &plainView }; }
    QList<QHeaderView*> headers() { return { kept, plain }; }
};

using Change = std::function<void(Pair&)>;

}

class TestUHeaderView : public QObject {
    Q_OBJECT

private slots:
    void sizeHintFollowsChanges_data();
    void sizeHintFollowsChanges();
    void keepsItsMeasureWhileNothingChanged_data();
    void keepsItsMeasureWhileNothingChanged();
};

void TestUHeaderView::sizeHintFollowsChanges_data()
{
    QTest::addColumn<Change>("change");

    // Three lines outgrow the two-line title of section 2, so the height has to grow.
    QTest::newRow("a title made three lines tall")
        << Change([](Pair& p) { p.model.setTitle(1, QStringLiteral("Players\nseated\nwaiting")); });
    QTest::newRow("a longer title") << Change(
        [](Pair& p) { p.model.setTitle(3, QStringLiteral("Time left in the round")); });
    // The point size is doubled on both headers, for example 9 to 18, so both width and height
    // change.
    QTest::newRow("a bigger font") << Change([](Pair& p) {
        for (QHeaderView* header : p.headers()) {
            QFont font = header->font();
            font.setPointSize(font.pointSize() * 2);
            header->setFont(font);
        }
    });
    // The sizeHint between the two sheets makes each header measure under the first one, so a
    // header that keeps that measure has to notice a sheet change on its parent view, not only on
    // itself.
    QTest::newRow("a style sheet above the header changed") << Change([](Pair& p) {
        for (QTreeView* view : p.views()) {
            view->setStyleSheet(QStringLiteral("QHeaderView::section { padding: 1px; }"));
            view->header()->sizeHint();
            view->setStyleSheet(QStringLiteral("QHeaderView::section { padding: 12px 30px; }"));
        }
    });
    // Measuring with section 0 hidden keeps a height that still counts section 2; hiding section 2
    // instead leaves only one-line titles shown, so the hint must shrink although one section is
    // hidden both times.
    QTest::newRow("the tallest section hidden instead of another") << Change([](Pair& p) {
        for (QHeaderView* header : p.headers()) {
            header->hideSection(0);
            header->sizeHint();
            header->showSection(0);
            header->hideSection(2);
        }
    });
    QTest::newRow("a model reset with other titles") << Change([](Pair& p) {
        p.model.reset({ QStringLiteral("Name"), QStringLiteral("Seats\nfree\nnow"), QStringLiteral("Stakes"),
            QStringLiteral("Time") });
    });
    QTest::newRow("columns inserted") << Change(
        [](Pair& p) { p.model.insertTitle(1, QStringLiteral("Seats free\nat the table\nnow")); });
    // The column count stays at four and every title is now one line, so only the lost height
    // shows the change.
    QTest::newRow("the tallest column removed and another inserted") << Change([](Pair& p) {
        p.model.removeTitle(2);
        p.model.insertTitle(3, QStringLiteral("Rules"));
    });
    // Reversing moves the two-line title from column 2 to column 1; no headerDataChanged is sent,
    // only the layout signals with HorizontalSortHint.
    QTest::newRow("columns re-sorted, the tallest title into a shown section") << Change([](Pair& p) {
        for (QHeaderView* header : p.headers()) {
            header->hideSection(2);
            header->sizeHint();
        }
        p.model.changeLayout([&p] { std::reverse(p.model.titles.begin(), p.model.titles.end()); },
            QAbstractItemModel::HorizontalSortHint);
    });
    // The indicator adds room for its arrow to each section.
    QTest::newRow("sort indicator shown") << Change([](Pair& p) {
        for (QHeaderView* header : p.headers())
            header->setSortIndicatorShown(true);
    });
}

// Each change makes a plain header measure a different size; the kept one follows.
void TestUHeaderView::sizeHintFollowsChanges()
{
    QFETCH(Change, change);
    Pair p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.host));
    // The first sizeHint on each side measures with both views laid out and shown.
    const QSize before = p.plain->sizeHint();
    QCOMPARE(p.kept->sizeHint(), before);
    change(p);
    for (QTreeView* view : p.views())
        view->doItemsLayout();
    // A change that left the plain measure alone would let the comparison below pass without
    // testing anything.
    QVERIFY(p.plain->sizeHint() != before);
    QCOMPARE(p.kept->sizeHint(), p.plain->sizeHint());
}

void TestUHeaderView::keepsItsMeasureWhileNothingChanged_data()
{
    QTest::addColumn<Change>("change");

    QTest::newRow("items laid out again") << Change([](Pair&) {});
    // Rows 3 and 4 are added; no title changes.
    QTest::newRow("rows inserted") << Change([](Pair& p) { p.model.addRows(2); });
    QTest::newRow("rows re-sorted") << Change(
        [](Pair& p) { p.model.changeLayout([] {}, QAbstractItemModel::VerticalSortHint); });
}

// After a change that leaves the titles as they were, the plain header measures them all again
// at the next layouts; the kept one measures none.
void TestUHeaderView::keepsItsMeasureWhileNothingChanged()
{
    QFETCH(Change, change);
    Pair p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.host));
    QCOMPARE(p.kept->sizeHint(), p.plain->sizeHint());
    // Counting starts only after the first measure, so only what the change and the layouts cause
    // is counted.
    p.kept->measures = 0;
    p.plain->measures = 0;
    change(p);
    // The plain header forgets its measure at a layout, after the view asked for it.
    for (int layout = 0; layout < 2; ++layout) {
        for (QTreeView* view : p.views())
            view->doItemsLayout();
    }
    // At least one measure per column, four here, shows that the layouts really made the plain
    // header measure again.
    QVERIFY(p.plain->measures >= p.model.titles.size());
    QCOMPARE(p.kept->measures, 0);
    QCOMPARE(p.kept->sizeHint(), p.plain->sizeHint());
}

MJ_TEST_MAIN(TestUHeaderView)
#include "tst_uheaderview.moc"
