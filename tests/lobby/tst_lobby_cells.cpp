// The one ordering of typed lobby cells, the plain cell factories, and every column of
// the table model sorted through the lobby proxy.

#include "LobbyPeer.h"
#include "domain/TournamentInfo.h"
#include "lobby/LobbyCells.h"
#include "lobby/LobbyController.h"
#include "lobby/LobbyFilter.h"
#include "lobby/LobbyModel.h"
#include "lobby/TableModel.h"
#include "support/TestEnv.h"

#include <QAbstractItemModelTester>
#include <QTranslator>

namespace {

// Tests the lobby's single ordering of typed cell values, the plain cell factories, and sorting of
// every table column through the lobby proxy. buyIn and typed build the values that
// lessThanColumnValue compares in both directions. rulesFollowLanguage installs a translator that
// renames one ruleset, to show that rules sort by their translated name. sortEveryColumn logs a
// fake peer in, lists all its tables through LobbyModel, and checks each pair of neighbours
// against the same ordering, or against a locale-aware text comparison for the name column.
ValueColumnType buyIn(int settlement, int stake, int fee)
{
    ValueColumnType v;
    v.settlement = settlement;
    v.stake = stake;
    v.fee = fee;
    v.players = 4;
    return v;
}

// Wrapping in QVariant::fromValue keeps the custom metatype, so lessThanColumnValue takes its
// typed path rather than seeing a plain number.
template <typename T> QVariant typed(const T& value)
{
    return QVariant::fromValue(value);
}

// Renames one ruleset, as a language whose names sort differently would.
class RulesetTranslator : public QTranslator {
public:
    // Reports false so the translator is not treated as an empty one.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // Only "Classic" in the TableInfo context is renamed, and the "Zz" prefix pushes it late
        // in text order. Every other lookup returns an empty string, which Qt reads as no
        // translation, so the source text stands.
        if (QByteArray(context) == "TableInfo" && QByteArray(source) == "Classic")
            return QStringLiteral("Zz classic");
        return QString();
    }
};

}

class TestLobbyCells : public QObject {
    Q_OBJECT

private slots:
    void lessThan_data();
    void lessThan();
    void rulesFollowLanguage();
    void plainCells();
    void sortEveryColumn_data();
    void sortEveryColumn();
};

void TestLobbyCells::lessThan_data()
{
    // Called in the data function because the typed QVariants below are built here, before the
    // test body runs.
    registerLobbyValueTypes();
    QTest::addColumn<QVariant>("left");
    QTest::addColumn<QVariant>("right");
    // Each row states both directions: true/false is a strict order, while false/false means the
    // two values tie.
    QTest::addColumn<bool>("leftFirst");
    QTest::addColumn<bool>("rightFirst");

    QTest::addRow("buy-in") << typed(buyIn(2, 100, 10)) << typed(buyIn(1, 200, 0)) << true << false;
    // Settlements 0 and 7 tie even though their stakes are 100 and 900, so the stake does not
    // break the tie here.
    QTest::addRow("buy-ins outside 1-5 equal") << typed(buyIn(0, 100, 0)) << typed(buyIn(7, 900, 0)) << false << false;
    QTest::addRow("registered count") << typed(TournamentRegisteredInfo { 3, 10 })
                                      << typed(TournamentRegisteredInfo { 4, 5 }) << true << false;
    // The registered counts are equal at 4, so capacity decides: 5 lists before 10.
    QTest::addRow("registered, then capacity")
        << typed(TournamentRegisteredInfo { 4, 10 }) << typed(TournamentRegisteredInfo { 4, 5 }) << false << true;
    // The sums are 150 against 130, so the right-hand cost lists first even though its first part
    // is larger.
    QTest::addRow("tournament cost by sum")
        << typed(TournamentCost { 100, 50 }) << typed(TournamentCost { 120, 10 }) << false << true;
    QTest::addRow("capacity: more bots first")
        << typed(TableCapacity(4, 2, 0)) << typed(TableCapacity(4, 2, 1)) << false << true;
    // Two seated lists before three seated despite 8 seats against 4, so seated is compared before
    // seats.
    QTest::addRow("capacity: seated before seats")
        << typed(TableCapacity(4, 3, 0)) << typed(TableCapacity(8, 2, 0)) << false << true;
    // The expected results come from the ruleset names themselves, so the row holds under any
    // active language.
    QTest::addRow("rules by text") << typed(RulesColumnType { 3, 0, 0 }) << typed(RulesColumnType { 0, 0, 0 })
                                   << (TableInfo::rulesetName(3) < TableInfo::rulesetName(0))
                                   << (TableInfo::rulesetName(0) < TableInfo::rulesetName(3));
    QTest::addRow("int") << QVariant(-3) << QVariant(2) << true << false;
    // 4000000000 does not fit in int, so the comparison must be unsigned.
    QTest::addRow("uint") << QVariant(3u) << QVariant(4000000000u) << true << false;
    QTest::addRow("long long") << QVariant(qint64(-5000000000)) << QVariant(qint64(1)) << true << false;
    // 18000000000000000000 is beyond qint64, so only an unsigned 64-bit comparison puts it last.
    QTest::addRow("unsigned long long") << QVariant(quint64(18000000000000000000ull)) << QVariant(quint64(1)) << false
                                        << true;
    QTest::addRow("double") << QVariant(0.5) << QVariant(0.25) << false << true;
    // 'a' is code unit 97 and 'B' is 66, so the comparison is by code unit, not case-folded.
    QTest::addRow("char") << QVariant(QChar(u'a')) << QVariant(QChar(u'B')) << false << true;
    QTest::addRow("date") << QVariant(QDate(2026, 1, 2)) << QVariant(QDate(2025, 12, 31)) << false << true;
    QTest::addRow("time") << QVariant(QTime(9, 0)) << QVariant(QTime(10, 0)) << true << false;
    QTest::addRow("date-time") << QVariant(QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC))
                               << QVariant(QDateTime(QDate(2026, 1, 1), QTime(11, 0), Qt::UTC)) << false << true;
    // 'Z' (90) precedes 'a' (97): text is compared by code units, not by the locale.
    QTest::addRow("text by code units") << QVariant(QStringLiteral("Zebra")) << QVariant(QStringLiteral("apple"))
                                        << true << false;
    // Booleans compare as their text, and "false" < "true".
    QTest::addRow("bool as text") << QVariant(false) << QVariant(true) << true << false;
    // Values of two different typed kinds tie in both directions.
    QTest::addRow("mixed typed values") << typed(TableCapacity(4, 1, 0)) << typed(buyIn(2, 100, 0)) << false << false;
}

void TestLobbyCells::lessThan()
{
    QFETCH(QVariant, left);
    QFETCH(QVariant, right);
    QFETCH(bool, leftFirst);
    QFETCH(bool, rightFirst);
    QCOMPARE(lessThanColumnValue(left, right), leftFirst);
    QCOMPARE(lessThanColumnValue(right, left), rightFirst);
}

void TestLobbyCells::rulesFollowLanguage()
{
    const QVariant classic = typed(RulesColumnType { 0, 0, 0 });
    const QVariant mcr = typed(RulesColumnType { 1, 0, 0 });
    const bool before = lessThanColumnValue(classic, mcr);
    RulesetTranslator translator;
    // Must succeed, or the "after" value would just repeat the untranslated order.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const bool after = lessThanColumnValue(classic, mcr);
    // Removed before any check, so a failing QCOMPARE, which returns early, cannot leave the
    // translator installed.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(before, TableInfo::rulesetName(0) < TableInfo::rulesetName(1));
    // Once renamed to "Zz classic", ruleset 0 no longer sorts before ruleset 1.
    QCOMPARE(after, false);
    // Checked after removal: the untranslated pair is strictly ordered one way or the other, never
    // tied.
    QVERIFY(lessThanColumnValue(mcr, classic) || before);
}

void TestLobbyCells::plainCells()
{
    // The unique_ptrs own the items, since no model takes them.
    std::unique_ptr<QStandardItem> text(createItem(QStringLiteral("East"), QStringLiteral("tip"), Qt::AlignRight));
    QCOMPARE(text->text(), QStringLiteral("East"));
    QCOMPARE(text->toolTip(), QStringLiteral("tip"));
    QCOMPARE(text->textAlignment(), Qt::AlignRight);
    QVERIFY(!text->isEditable());
    // A plain text cell carries no typed value, so sorting falls back to its text.
    QVERIFY(!text->data(LobbyRoles::Value).isValid());

    std::unique_ptr<QStandardItem> number(createIntItem(42, QStringLiteral("n"), Qt::AlignHCenter));
    // Stored as Int, not as a string, so the cell sorts by number.
    QCOMPARE(number->data(Qt::DisplayRole).typeId(), QMetaType::Int);
    QCOMPARE(number->data(Qt::DisplayRole).toInt(), 42);
    QCOMPARE(number->toolTip(), QStringLiteral("n"));
    QCOMPARE(number->textAlignment(), Qt::AlignHCenter);
    QVERIFY(!number->isEditable());
}

void TestLobbyCells::sortEveryColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    for (int c = 0; c < TableModel::ColumnCount; ++c) {
        QTest::addRow("column %d ascending", c) << c << int(Qt::AscendingOrder);
        QTest::addRow("column %d descending", c) << c << int(Qt::DescendingOrder);
    }
}

void TestLobbyCells::sortEveryColumn()
{
    QFETCH(int, column);
    QFETCH(int, order);
    lobbytest::LobbyPeer peer;
    ConnectionManager cm(false);
    LobbyController controller(&cm);
    QVERIFY(lobbytest::logIn(cm, peer));
    TableModel& model = *controller.tableModel();
    TableLobbyFilter filter;
    filter.paths << QStringLiteral("101");
    for (const fakeserver::DemoTable& t : peer.lobby.tables())
        filter.tableIds.insert(t.id);
    LobbyModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxy.setSourceModel(&model);
    proxy.setFilter(&filter);
    proxy.sort(column, Qt::SortOrder(order));
    // Polls because the tables arrive through the event loop after login.
    QTRY_COMPARE(proxy.rowCount(), int(peer.lobby.tables().size()));

    // Neighbours in order, by the typed values where the column has them.
    for (int r = 1; r < proxy.rowCount(); ++r) {
        const QModelIndex a = proxy.index(r - 1, column);
        const QModelIndex b = proxy.index(r, column);
        const QVariant va = a.data(LobbyRoles::Value);
        const QVariant vb = b.data(LobbyRoles::Value);
        // Every column except the name column must carry a typed value.
        QCOMPARE(va.isValid(), column != TableModel::NameColumn);
        bool outOfOrder = false;
        // In ascending order a pair is wrong when the later value is less than the earlier one; in
        // descending order the test is reversed.
        if (va.isValid())
            outOfOrder = order == Qt::AscendingOrder ? lessThanColumnValue(vb, va) : lessThanColumnValue(va, vb);
        else
            outOfOrder = order == Qt::AscendingOrder
                ? QString::localeAwareCompare(b.data().toString(), a.data().toString()) < 0
                : QString::localeAwareCompare(a.data().toString(), b.data().toString()) < 0;
        QVERIFY2(!outOfOrder,
            qPrintable(QStringLiteral("rows %1 and %2: %3 / %4")
                           .arg(r - 1)
                           .arg(r)
                           .arg(a.data().toString(), b.data().toString())));
    }
    proxy.setFilter(nullptr);
}

MJ_TEST_MAIN(TestLobbyCells)
#include "tst_lobby_cells.moc"
