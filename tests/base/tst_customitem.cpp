/*
 * Checks the typed table cells made by createCustomItem and CustomItem<T>: each keeps a value of
 * type T under CustomItemValueRole and builds its display text on each request by calling a
 * formatter with that value. The tests cover int, QDateTime and a registered struct. They show
 * that writes to the display or edit role leave the formatter's text in place, and that a sort
 * proxy keyed on the value role orders by amount rather than by text. The last two tests cover a
 * missing formatter and the release of the formatter when the owning model deletes the item.
 */
#include "base/Utils.h"
#include "support/TestEnv.h"
#include "ui/CustomItem.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <memory>

namespace {

// Small value type for a cell that is neither a number nor a Qt type; the defaulted comparison
// lets QCOMPARE check values read back from a QVariant.
struct Seats {
    int seated = 0;
    int seats = 0;
    bool operator==(const Seats&) const = default;
};

// Formatter for int cells, taking the value by const reference as the formatter is called. Codes 1
// and 3 get their own titles, so a test can tell a stored 3 from the default case.
QString gameTypeTitle(const int& type)
{
    switch (type) {
    case 1:
        return QStringLiteral("Riichi");
    case 3:
        return QStringLiteral("Hong Kong");
    default:
        return QStringLiteral("Other");
    }
}

// Renders "seated/seats", e.g. { 2, 4 } gives "2/4".
QString seatsText(const Seats& value)
{
    return QStringLiteral("%1/%2").arg(value.seated).arg(value.seats);
}

}

// Registration lets Seats be stored in a QVariant under CustomItemValueRole and read back with
// value<Seats>().
Q_DECLARE_METATYPE(Seats)

class TestCustomItem : public QObject {
    Q_OBJECT

private slots:
    void valueRoleNumber();
    void intCell();
    void dateTimeCell();
    void valueTypeCell();
    void displayFollowsValue();
    void setDataDoesNotOverrideDisplay_data();
    void setDataDoesNotOverrideDisplay();
    void factorySetsFlagsAlignmentAndTooltip();
    void proxySortsByValue();
    void emptyFormatterDoesNotThrow();
    void destructionReleasesFormatter();
};

void TestCustomItem::valueRoleNumber()
{
    // Clear of the roles the lobby models use themselves (Qt::UserRole to Qt::UserRole + 2).
    QCOMPARE(CustomItemValueRole, int(Qt::UserRole) + 100);
}

void TestCustomItem::intCell()
{
    std::unique_ptr<QStandardItem> item(createCustomItem<int>(3, QStringLiteral("tip"), gameTypeTitle));
    QCOMPARE(item->data(Qt::DisplayRole), QVariant(QStringLiteral("Hong Kong")));
    const QVariant value = item->data(CustomItemValueRole);
    QCOMPARE(value.typeId(), int(QMetaType::Int));
    QCOMPARE(value.toInt(), 3);
    // The item keeps QStandardItem::Type, so code that looks only at type() sees a plain item;
    // telling it apart takes the dynamic_cast to CustomItemBase.
    QVERIFY(dynamic_cast<CustomItemBase*>(item.get()));
    QCOMPARE(item->type(), int(QStandardItem::Type));
}

void TestCustomItem::dateTimeCell()
{
    const QDateTime start(QDate(2024, 5, 6), QTime(7, 8), Qt::UTC);
    std::unique_ptr<QStandardItem> item(
        createCustomItem<QDateTime>(start, QStringLiteral("Spring Cup"), Utils::formatDateTime));
    QCOMPARE(item->data(Qt::DisplayRole).toString(), Utils::formatDateTime(start));
    const QVariant value = item->data(CustomItemValueRole);
    QCOMPARE(value.typeId(), int(QMetaType::QDateTime));
    QCOMPARE(value.toDateTime(), start);
}

void TestCustomItem::valueTypeCell()
{
    // An empty tooltip is accepted here.
    std::unique_ptr<QStandardItem> item(createCustomItem<Seats>(Seats { 2, 4 }, QString(), seatsText));
    QCOMPARE(item->data(Qt::DisplayRole).toString(), QStringLiteral("2/4"));
    const QVariant value = item->data(CustomItemValueRole);
    QCOMPARE(value.metaType(), QMetaType::fromType<Seats>());
    QCOMPARE(value.value<Seats>(), (Seats { 2, 4 }));
}

void TestCustomItem::displayFollowsValue()
{
    // Owners overwrite the value in place; the text is made on each request.
    CustomItem<Seats> item(Seats { 1, 4 }, seatsText);
    QCOMPARE(item.data(Qt::DisplayRole).toString(), QStringLiteral("1/4"));
    // Changes the public value member directly with no setData call, yet the next display read
    // already shows the new count.
    item.value.seated = 3;
    QCOMPARE(item.data(Qt::DisplayRole).toString(), QStringLiteral("3/4"));
    QCOMPARE(item.data(CustomItemValueRole).value<Seats>().seated, 3);
}

void TestCustomItem::setDataDoesNotOverrideDisplay_data()
{
    // Both roles through which a view or caller might try to replace the text.
    QTest::addColumn<int>("role");
    QTest::addRow("display") << int(Qt::DisplayRole);
    QTest::addRow("edit") << int(Qt::EditRole);
}

void TestCustomItem::setDataDoesNotOverrideDisplay()
{
    QFETCH(int, role);
    std::unique_ptr<QStandardItem> item(createCustomItem<int>(1, QStringLiteral("tip"), gameTypeTitle));
    // The base item accepts the write, but the display read below still goes to the formatter, so
    // the value 1 keeps showing "Riichi".
    item->setData(QStringLiteral("Overwritten"), role);
    QCOMPARE(item->data(Qt::DisplayRole).toString(), QStringLiteral("Riichi"));
    QCOMPARE(item->data(CustomItemValueRole).toInt(), 1);
    // Other roles still belong to the base item.
    item->setData(QStringLiteral("extra"), Qt::UserRole + 5);
    QCOMPARE(item->data(Qt::UserRole + 5).toString(), QStringLiteral("extra"));
}

void TestCustomItem::factorySetsFlagsAlignmentAndTooltip()
{
    QStandardItemModel model;
    model.appendRow(createCustomItem<int>(3, QStringLiteral("Table 7"), gameTypeTitle));
    const QModelIndex index = model.index(0, 0);
    QVERIFY(!(model.flags(index) & Qt::ItemIsEditable));
    QVERIFY(model.flags(index) & Qt::ItemIsEnabled);
    QVERIFY(model.flags(index) & Qt::ItemIsSelectable);
    QCOMPARE(model.data(index, Qt::ToolTipRole).toString(), QStringLiteral("Table 7"));
    // The factory sets left alignment and takes the tooltip from its second argument.
    QCOMPARE(model.data(index, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft));
    QCOMPARE(model.data(index, Qt::DisplayRole).toString(), QStringLiteral("Hong Kong"));
    QCOMPARE(model.data(index, CustomItemValueRole).toInt(), 3);
    // A view's edit attempt goes through setData, which must leave the text alone.
    QVERIFY(model.setData(index, QStringLiteral("typed"), Qt::EditRole));
    QCOMPARE(model.data(index, Qt::DisplayRole).toString(), QStringLiteral("Hong Kong"));
}

void TestCustomItem::proxySortsByValue()
{
    // Money texts sort differently as strings than as amounts.
    const auto money = [](const int& cents) { return QStringLiteral("$%1").arg(cents / 100); };
    QStandardItemModel model;
    for (int cents : { 1000, 200, 3300 })
        model.appendRow(createCustomItem<int>(cents, QString(), money));
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // As strings "$10" would sort before "$2"; by the stored cents 200 < 1000 < 3300 gives "$2",
    // "$10", "$33".
    proxy.setSortRole(CustomItemValueRole);
    proxy.sort(0, Qt::AscendingOrder);
    QStringList shown;
    for (int row = 0; row < proxy.rowCount(); ++row)
        shown << proxy.index(row, 0).data().toString();
    QCOMPARE(shown, (QStringList { QStringLiteral("$2"), QStringLiteral("$10"), QStringLiteral("$33") }));
}

void TestCustomItem::emptyFormatterDoesNotThrow()
{
    QStandardItemModel model;
    model.appendRow(createCustomItem<int>(5, QStringLiteral("tip"), {}));
    const QModelIndex index = model.index(0, 0);
    QTest::ignoreMessage(QtWarningMsg, "typed cell without a formatter");
    QVariant display;
    try {
        display = model.data(index, Qt::DisplayRole);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QVERIFY(!display.isValid());
    QCOMPARE(model.data(index, CustomItemValueRole).toInt(), 5);
    QCOMPARE(model.data(index, Qt::ToolTipRole).toString(), QStringLiteral("tip"));
}

void TestCustomItem::destructionReleasesFormatter()
{
    auto token = std::make_shared<int>(0);
    // The lambda holds its own copy of token, so the count is 2 while the formatter lives.
    auto* item = new CustomItem<int>(1, [token](const int& v) { return QString::number(v + *token); });
    QCOMPARE(token.use_count(), 2);
    {
        QStandardItemModel model;
        // The model takes ownership of the item; leaving the block destroys the model, which
        // deletes the item and its formatter, dropping the count back to 1.
        model.appendRow(item);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("1"));
    }
    QCOMPARE(token.use_count(), 1);
}

MJ_TEST_MAIN(TestCustomItem)

#include "tst_customitem.moc"
