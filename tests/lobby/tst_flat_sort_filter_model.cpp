// The lobby list's sorting and filtering proxy against a full sort of its source after every
// change of a long random stream, with persistent indexes kept on every listed row, and the
// notices a single change sends.

#include "lobby/FlatSortFilterModel.h"
#include "support/TestEnv.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

constexpr int IdRole = Qt::UserRole + 7;

// Rows whose number (column 1) is a multiple of 5 are left out.
class Proxy : public FlatSortFilterModel {
public:
    bool acceptsNumber(int n) const { return n % 5 != 0; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override
    {
        return acceptsNumber(sourceModel()->index(sourceRow, 1, sourceParent).data().toInt());
    }
};

// Two columns: a word and a number; every row carries an id of its own.
struct Source {
    QStandardItemModel model { 0, 2 };
    int nextId = 0;

    void insert(int row, const QString& word, int number)
    {
        auto* text = new QStandardItem(word);
        text->setData(nextId++, IdRole);
        auto* value = new QStandardItem;
        value->setData(number, Qt::DisplayRole);
        model.insertRow(row, { text, value });
    }
    int idAt(int row) const { return model.index(row, 0).data(IdRole).toInt(); }
};

// The ids a full stable sort of the accepted source rows lists.
QList<int> expectedIds(const Source& s, const Proxy& proxy, int column, Qt::SortOrder order, bool localeAware)
{
    std::vector<int> rows;
    for (int r = 0; r < s.model.rowCount(); ++r) {
        if (proxy.acceptsNumber(s.model.index(r, 1).data().toInt()))
            rows.push_back(r);
    }
    const auto less = [&](int a, int b) {
        const QVariant l = s.model.index(a, column).data();
        const QVariant r = s.model.index(b, column).data();
        if (column == 1)
            return l.toInt() < r.toInt();
        return localeAware ? QString::localeAwareCompare(l.toString(), r.toString()) < 0 : l.toString() < r.toString();
    };
    if (column >= 0) {
        std::stable_sort(rows.begin(), rows.end(),
            [&](int a, int b) { return order == Qt::AscendingOrder ? less(a, b) : less(b, a); });
    }
    QList<int> ids;
    for (const int r : rows)
        ids << s.idAt(r);
    return ids;
}

QList<int> listedIds(const Proxy& proxy)
{
    QList<int> ids;
    for (int r = 0; r < proxy.rowCount(); ++r)
        ids << proxy.index(r, 0).data(IdRole).toInt();
    return ids;
}

QString word(QRandomGenerator& random)
{
    // Few letters, so words repeat and tie.
    static const char* const words[] = { "pung", "kong", "chow", "Wind", "wind", "dragon", "Äpfel", "apfel" };
    return QString::fromUtf8(words[random.bounded(int(std::size(words)))]);
}

}

class TestFlatSortFilterModel : public QObject {
    Q_OBJECT

private slots:
    void followsAFullSortThroughAStream_data();
    void followsAFullSortThroughAStream();
    void oneChangeSendsTheLeastNotice_data();
    void oneChangeSendsTheLeastNotice();
    void staticListWaitsForInvalidate();
    void scatteredRowsLeaveInOneLayoutChange();
};

void TestFlatSortFilterModel::followsAFullSortThroughAStream_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<bool>("localeAware");
    QTest::addRow("numbers, highest first") << 1 << Qt::DescendingOrder << false;
    QTest::addRow("numbers, lowest first") << 1 << Qt::AscendingOrder << false;
    QTest::addRow("words by the locale") << 0 << Qt::AscendingOrder << true;
    QTest::addRow("words by code point, last first") << 0 << Qt::DescendingOrder << false;
    QTest::addRow("unsorted") << -1 << Qt::AscendingOrder << false;
}

void TestFlatSortFilterModel::followsAFullSortThroughAStream()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(bool, localeAware);
    QRandomGenerator random(42);
    Source s;
    for (int i = 0; i < 60; ++i)
        s.insert(i, word(random), random.bounded(12));
    Proxy proxy;
    proxy.setSortLocaleAware(localeAware);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxy.setSourceModel(&s.model);
    proxy.sort(column, order);
    QCOMPARE(listedIds(proxy), expectedIds(s, proxy, column, order, localeAware));

    int kinds[7] = {};
    for (int step = 0; step < 1500; ++step) {
        // Every listed row held: each must still point at its own row afterwards, or be gone.
        QList<QPersistentModelIndex> held;
        QList<int> heldIds;
        for (int r = 0; r < proxy.rowCount(); ++r) {
            held << QPersistentModelIndex(proxy.index(r, r % 2));
            heldIds << proxy.index(r, 0).data(IdRole).toInt();
        }
        const int rows = s.model.rowCount();
        const int kind = rows < 20 ? 1 : random.bounded(int(std::size(kinds)));
        ++kinds[kind];
        switch (kind) {
        case 0: // a number changes: the row moves, comes or goes
            s.model.setData(s.model.index(random.bounded(rows), 1), random.bounded(12));
            break;
        case 1: // a row comes anywhere
            s.insert(random.bounded(rows + 1), word(random), random.bounded(12));
            break;
        case 2: { // a few rows go
            const int first = random.bounded(rows);
            s.model.removeRows(first, std::min(1 + random.bounded(3), rows - first));
            break;
        }
        case 3: // a word changes
            s.model.setData(s.model.index(random.bounded(rows), 0), word(random));
            break;
        case 4: // the source sorts itself: a layout change of its own
            s.model.sort(random.bounded(2), random.bounded(2) ? Qt::AscendingOrder : Qt::DescendingOrder);
            break;
        case 6: // a long stretch of rows goes at once, or comes row by row
            if (rows > 80) {
                s.model.removeRows(random.bounded(rows - 40), 40);
            } else {
                for (int i = 0; i < 40; ++i)
                    s.insert(random.bounded(s.model.rowCount() + 1), word(random), random.bounded(12));
            }
            break;
        case 5: { // many rows change at once, announced as one range
            QSignalBlocker quiet(&s.model);
            const int first = random.bounded(rows);
            const int last = std::min(rows - 1, first + random.bounded(8));
            for (int r = first; r <= last; ++r)
                s.model.item(r, 1)->setData(random.bounded(12), Qt::DisplayRole);
            quiet.unblock();
            emit s.model.dataChanged(s.model.index(first, 0), s.model.index(last, 1));
            break;
        }
        }
        QCOMPARE(listedIds(proxy), expectedIds(s, proxy, column, order, localeAware));
        const QList<int> now = listedIds(proxy);
        for (qsizetype i = 0; i < held.size(); ++i) {
            if (held[i].isValid()) {
                QCOMPARE(held[i].sibling(held[i].row(), 0).data(IdRole).toInt(), heldIds[i]);
                QCOMPARE(held[i].column(), int(i % 2));
            } else {
                QVERIFY2(!now.contains(heldIds[i]), "a listed row's index was dropped");
            }
        }
        // Mapping both ways agrees.
        for (int r = 0; r < proxy.rowCount(); ++r)
            QCOMPARE(proxy.mapFromSource(proxy.mapToSource(proxy.index(r, 1))), proxy.index(r, 1));
    }
    for (const int n : kinds)
        QVERIFY(n > 0);
    QVERIFY(proxy.rowCount() > 0);
}

void TestFlatSortFilterModel::oneChangeSendsTheLeastNotice_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("inserted");
    // Source numbers 1 3 4 6 8 9 11 5, listed in that order but the 5.
    QTest::addRow("stays in its place") << 1 << 2 << false << 0 << 0;
    QTest::addRow("moves down, before its equal") << 0 << 9 << true << 0 << 0;
    QTest::addRow("moves up") << 6 << 2 << true << 0 << 0;
    QTest::addRow("filtered out") << 3 << 10 << false << 1 << 0;
    QTest::addRow("filtered in") << 7 << 7 << false << 0 << 1;
}

void TestFlatSortFilterModel::oneChangeSendsTheLeastNotice()
{
    QFETCH(int, row);
    QFETCH(int, number);
    QFETCH(bool, moves);
    QFETCH(int, removed);
    QFETCH(int, inserted);
    Source s;
    int at = 0;
    for (const int n : { 1, 3, 4, 6, 8, 9, 11, 5 })
        s.insert(at++, QStringLiteral("w"), n);
    Proxy proxy;
    proxy.setSourceModel(&s.model);
    proxy.sort(1, Qt::AscendingOrder);
    QSignalSpy layouts(&proxy, &QAbstractItemModel::layoutChanged);
    QSignalSpy removals(&proxy, &QAbstractItemModel::rowsRemoved);
    QSignalSpy insertions(&proxy, &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(&proxy, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&proxy, &QAbstractItemModel::dataChanged);
    s.model.setData(s.model.index(row, 1), number);

    QCOMPARE(layouts.size(), moves ? 1 : 0);
    if (moves)
        QCOMPARE(
            layouts.front().at(1).value<QAbstractItemModel::LayoutChangeHint>(), QAbstractItemModel::VerticalSortHint);
    QCOMPARE(removals.size(), removed);
    QCOMPARE(insertions.size(), inserted);
    QCOMPARE(resets.size(), 0);
    QList<int> numbers;
    for (int r = 0; r < proxy.rowCount(); ++r)
        numbers << proxy.index(r, 1).data().toInt();
    QVERIFY(std::is_sorted(numbers.begin(), numbers.end()));
    QCOMPARE(numbers.size(), 7 - removed + inserted);
    // The row's own cell is announced where the row is now.
    if (removed == 0 && inserted == 0) {
        QCOMPARE(changes.size(), 1);
        const auto where = changes.front().at(0).value<QModelIndex>();
        QCOMPARE(where.data().toInt(), number);
    }
}

void TestFlatSortFilterModel::staticListWaitsForInvalidate()
{
    Source s;
    int at = 0;
    for (const int n : { 3, 1, 2 })
        s.insert(at++, QStringLiteral("w"), n);
    Proxy proxy;
    proxy.setDynamicSortFilter(false);
    proxy.setSourceModel(&s.model);
    proxy.sort(1, Qt::AscendingOrder);
    const QList<int> before = listedIds(proxy);
    QCOMPARE(before, QList<int>({ 1, 2, 0 }));
    s.model.setData(s.model.index(1, 1), 9);
    s.model.setData(s.model.index(0, 1), 5);
    QCOMPARE(listedIds(proxy), before);
    proxy.invalidate();
    QCOMPARE(listedIds(proxy), QList<int>({ 2, 1 }));
    // Back to the source's order.
    proxy.sort(-1);
    proxy.invalidate();
    s.model.setData(s.model.index(0, 1), 4);
    proxy.invalidate();
    QCOMPARE(listedIds(proxy), QList<int>({ 0, 1, 2 }));
}

// A stretch of source rows whose listed rows lie apart leaves in one layout change, not in a
// notice per run; the rows left keep their persistent indexes, the others lose them.
void TestFlatSortFilterModel::scatteredRowsLeaveInOneLayoutChange()
{
    Source s;
    // Rows i and i + 100 hold the same number and list next to each other.
    for (int i = 0; i < 200; ++i)
        s.insert(i, QStringLiteral("w"), i % 100);
    Proxy proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxy.setSourceModel(&s.model);
    proxy.sort(1, Qt::AscendingOrder);
    QList<QPersistentModelIndex> held;
    for (int r = 0; r < proxy.rowCount(); ++r)
        held << QPersistentModelIndex(proxy.index(r, 0));
    QSignalSpy removals(&proxy, &QAbstractItemModel::rowsRemoved);
    QSignalSpy layouts(&proxy, &QAbstractItemModel::layoutChanged);
    QCOMPARE(proxy.rowCount(), 160);
    // Every other listed row: 80 runs.
    s.model.removeRows(0, 100);
    QCOMPARE(removals.size(), 0);
    QCOMPARE(layouts.size(), 1);
    QCOMPARE(proxy.rowCount(), 80);
    QCOMPARE(listedIds(proxy), expectedIds(s, proxy, 1, Qt::AscendingOrder, false));
    int kept = 0;
    for (const QPersistentModelIndex& i : held) {
        if (i.isValid()) {
            ++kept;
            QVERIFY(i.data(IdRole).toInt() >= 100);
        }
    }
    QCOMPARE(kept, 80);
    // A few runs still go as removals.
    s.model.removeRows(0, 3);
    QVERIFY(removals.size() > 0);
    QCOMPARE(layouts.size(), 1);
    QCOMPARE(listedIds(proxy), expectedIds(s, proxy, 1, Qt::AscendingOrder, false));
}

MJ_TEST_MAIN(TestFlatSortFilterModel)
#include "tst_flat_sort_filter_model.moc"
