/*
 * Tests TournamentsLobbyModel directly, with no server, by feeding it records built by
 * tournament() and reading back cells, roles, signals and lookups. The registered flag is treated
 * as client state: notification lists and register, unregister and leave successes set it, while
 * snapshots cannot clear it. Other tests check the order of tournamentUpdated and
 * tournamentStatusChanged, lookups by id and persistent id, idempotent removal, and the schedule
 * and game-lobby views that share the same rows. Most tests attach a QAbstractItemModelTester, so
 * every row insertion, removal and dataChanged is also checked for model consistency as it
 * happens.
 */
#include "domain/LobbyValues.h"
#include "game/TournamentLobby.h"
#include "lobby/LobbyCells.h"
#include "lobby/TournamentScheduleSource.h"
#include "support/TestEnv.h"
#include "tournaments/TournamentsLobbyModel.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

namespace {

// Each record differs only by id: tournament(7) has persistentId 1007, name "Cup 7", a start 7
// days after the base date, 3 of 8 seats taken and cost {500, 50}. A test can make two rows share
// a persistent id by setting it to another row's 1000 + id.
TournamentInfo tournament(qint32 id, TournamentInfo::status_t status = TournamentInfo::Open)
{
    TournamentInfo info;
    info.id = id;
    info.persistentId = 1000 + id;
    info.status = status;
    info.name = QStringLiteral("Cup %1").arg(id);
    info.start = QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC).addDays(id);
    info.registered = 3;
    info.maxPlayers = 8;
    info.cost = TournamentCost { 500, 50 };
    return info;
}

// Reads the Registered role of the row found by id, so it reflects the model's client-side flag
// rather than any field a snapshot carries.
bool rowRegistered(const TournamentsLobbyModel& model, qint32 id)
{
    return model.data(model.indexOf(id), LobbyRoles::Registered).toBool();
}

// A one-step update list whose only function overwrites the status; passed to updateTournamentInfo
// to drive status changes.
TournamentInfoUpdates setStatus(TournamentInfo::status_t status)
{
    return { [status](TournamentInfo& info) { info.status = status; } };
}

}

class TestTournamentsLobbyModel : public QObject {
    Q_OBJECT
private slots:
    void rowCells();
    void registeredFlagIsClientState();
    void statusChangeFollowsUpdate();
    void queriesAndRemoval();
    void interfaces();
    void receiverRemovesDuringUpdate();
    void badUpdateKeepsEarlierChanges();
    void retranslateAnnouncesEveryCell();
    void namesInToolTipsShownAsTyped_data();
    void namesInToolTipsShownAsTyped();
};

void TestTournamentsLobbyModel::rowCells()
{
    TournamentsLobbyModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    TournamentInfo info = tournament(7);
    // 2 × 1.5 billion cents passes 32 bits.
    info.cost = TournamentCost { 1'500'000'000, 1'500'000'000 };
    model.addOrUpdateTournament(info);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 8);
    QCOMPARE(model.data(model.index(0, TournamentColumns::Name)).toString(), QStringLiteral("Cup 7"));
    QCOMPARE(model.data(model.index(0, TournamentColumns::Players)).toString(), QStringLiteral("3/8"));
    // The buy-in value is the sum of both cost parts, 1.5e9 + 1.5e9 = 3e9, which only fits in a
    // 64-bit value.
    QCOMPARE(model.data(model.index(0, TournamentColumns::BuyIn), LobbyRoles::Value).toLongLong(), 3'000'000'000LL);
    // The pot is registered players times the first cost part: 3 × 1.5e9 = 4.5e9.
    QCOMPARE(model.data(model.index(0, TournamentColumns::Pot), LobbyRoles::Value).toLongLong(), 4'500'000'000LL);
    // Every one of the 8 columns carries the tournament id in its Id role, the name as its
    // tooltip, and is never editable.
    for (int column = 0; column < 8; ++column) {
        QCOMPARE(model.data(model.index(0, column), LobbyRoles::Id).toInt(), 7);
        QCOMPARE(model.data(model.index(0, column), Qt::ToolTipRole).toString(), QStringLiteral("Cup 7"));
        QVERIFY(!(model.flags(model.index(0, column)) & Qt::ItemIsEditable));
    }

    // Free tournaments show "-" for both amounts.
    TournamentInfo free = tournament(8);
    free.cost = TournamentCost { 0, 0 };
    model.addOrUpdateTournament(free);
    const QModelIndex row = model.indexOf(8);
    QCOMPARE(model.data(row.siblingAtColumn(TournamentColumns::BuyIn)).toString(), QStringLiteral("-"));
    QCOMPARE(model.data(row.siblingAtColumn(TournamentColumns::Pot)).toString(), QStringLiteral("-"));
}

void TestTournamentsLobbyModel::registeredFlagIsClientState()
{
    TournamentsLobbyModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The list arrives before any row exists, so it is kept and applied when tournament 2 is added
    // later.
    model.onRegisteredNotification({ 2 });
    model.addOrUpdateTournament(tournament(1));
    model.addOrUpdateTournament(tournament(2));
    QVERIFY(!rowRegistered(model, 1));
    QVERIFY(rowRegistered(model, 2));

    // A later list does not touch listed rows, only later additions.
    model.onRegisteredNotification({ 1, 3 });
    QVERIFY(!rowRegistered(model, 1));
    QVERIFY(rowRegistered(model, 2));
    model.addOrUpdateTournament(tournament(3));
    QVERIFY(rowRegistered(model, 3));

    // Snapshots keep the flag whatever they carry.
    TournamentInfo snapshot = tournament(2);
    snapshot.flag = false;
    model.addOrUpdateTournament(snapshot);
    QVERIFY(rowRegistered(model, 2));
    QVERIFY(model.findTournament(2)->flag);

    // Register success sets the flag, while unregister and leave successes clear it. An id with no
    // row changes nothing and adds no row, as the unchanged row count of 3 shows.
    model.onTournamentRegisterSuccess(1);
    QVERIFY(rowRegistered(model, 1));
    model.onTournamentUnregisterSuccess(1);
    QVERIFY(!rowRegistered(model, 1));
    model.onTournamentLeaveSuccess(2);
    QVERIFY(!rowRegistered(model, 2));
    model.onTournamentRegisterSuccess(99); // unknown: nothing
    QCOMPARE(model.rowCount(), 3);

    // The check cell shows the flag as its icon only; its display data stays empty text.
    const QVariant checked = model.data(model.indexOf(3), Qt::DecorationRole);
    const QVariant empty = model.data(model.indexOf(1), Qt::DecorationRole);
    QCOMPARE(checked.metaType(), QMetaType::fromType<QIcon>());
    // Comparing cache keys proves the checked and unchecked icons are different images, not just
    // two valid icons.
    QVERIFY(checked.value<QIcon>().cacheKey() != empty.value<QIcon>().cacheKey());
    QVERIFY(!model.data(model.indexOf(3), Qt::DisplayRole).isValid());
}

// Adding rows emits neither signal, so the recorded order starts with the first update. Tournament
// 4 going from Open to Closed emits the update and then the status change, in that order.
// Tournament 5 leaving Unset emits only the update, and repeating Closed on 4 emits only the
// update, since the status did not change.
void TestTournamentsLobbyModel::statusChangeFollowsUpdate()
{
    TournamentsLobbyModel model;
    QStringList order;
    connect(&model, &TournamentsLobbyModel::tournamentUpdated, this,
        [&order](const TournamentInfo& info) { order << QStringLiteral("updated %1").arg(int(info.status)); });
    connect(&model, &TournamentsLobbyModel::tournamentStatusChanged, this,
        [&order](qint32 id, TournamentInfo::status_t from, TournamentInfo::status_t to) {
            order << QStringLiteral("status %1 %2->%3").arg(id).arg(int(from)).arg(int(to));
        });
    model.addOrUpdateTournament(tournament(4, TournamentInfo::Open));
    model.addOrUpdateTournament(tournament(5, TournamentInfo::Unset));
    model.updateTournamentInfo(4, setStatus(TournamentInfo::Closed));
    model.updateTournamentInfo(5, setStatus(TournamentInfo::Open));
    model.updateTournamentInfo(4, setStatus(TournamentInfo::Closed));
    QCOMPARE(order,
        QStringList({ QStringLiteral("updated 1"), QStringLiteral("status 4 0->1"), QStringLiteral("updated 0"),
            QStringLiteral("updated 1") }));
    // The Status column's Value role holds the numeric status, 1 after the Closed update.
    QCOMPARE(model.data(model.indexOf(4).siblingAtColumn(TournamentColumns::Status), LobbyRoles::Value).toInt(), 1);
}

// Ids are returned in ascending order whatever the insertion order: 9, 5, 6 come back as 5, 6, 9.
// While 5 and 6 both hold persistent id 1005, the lookup answers 5; once 5 is removed it answers
// 6. Removing 5 a second time emits no second tournamentRemoved.
void TestTournamentsLobbyModel::queriesAndRemoval()
{
    TournamentsLobbyModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(model.tournamentIds().isEmpty());
    QCOMPARE(model.tournamentIdForPersistentId(1005), -1);
    model.addOrUpdateTournament(tournament(9));
    model.addOrUpdateTournament(tournament(5));
    TournamentInfo twin = tournament(6);
    twin.persistentId = 1005;
    model.addOrUpdateTournament(twin);
    QCOMPARE(model.tournamentIds(), QList<qint32>({ 5, 6, 9 }));
    QCOMPARE(model.tournamentIdForPersistentId(1005), 5);
    QCOMPARE(model.data(model.indexOf(9), LobbyRoles::Id).toInt(), 9);
    QVERIFY(!model.indexOf(4).isValid());

    QSignalSpy removed(&model, &TournamentsLobbyModel::tournamentRemoved);
    model.onTournamentRemoved(5);
    model.onTournamentRemoved(5);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(!model.tournamentInfo(5).has_value());
    QCOMPARE(model.tournamentInfo(9)->name, QStringLiteral("Cup 9"));
    QCOMPARE(model.tournamentIdForPersistentId(1005), 6);
}

// The schedule source and the game lobby are two views onto the same rows. An update for
// tournament 4, which has no row, reaches neither, so each records only id 3. After removal the
// schedule answers with a record whose id is -1.
void TestTournamentsLobbyModel::interfaces()
{
    TournamentsLobbyModel model;
    TournamentScheduleSource* schedule = model.scheduleSource();
    TournamentLobby* game = model.gameLobby();
    QSignalSpy added(schedule, &TournamentScheduleSource::tournamentAdded);
    QSignalSpy removed(schedule, &TournamentScheduleSource::tournamentRemoved);
    QList<qint32> updates;
    QList<qint32> gameAdded;
    game->connectTournamentAdded(this, [&gameAdded](const TournamentInfo& info) { gameAdded << info.id; });
    game->connectTournamentUpdates(this, [&updates](qint32 id, const TournamentInfoUpdates&) { updates << id; });

    model.addOrUpdateTournament(tournament(3));
    model.updateTournamentInfo(3, setStatus(TournamentInfo::Closed));
    model.updateTournamentInfo(4, setStatus(TournamentInfo::Closed));
    QCOMPARE(added.count(), 1);
    QCOMPARE(gameAdded, QList<qint32>({ 3 }));
    QCOMPARE(updates, QList<qint32>({ 3 }));
    QCOMPARE(schedule->tournamentIds(), QList<qint32>({ 3 }));
    QCOMPARE(schedule->tournamentInfo(3).status, TournamentInfo::Closed);
    QVERIFY(game->hasTournament(3));
    QCOMPARE(game->tournamentInfo(3).name, QStringLiteral("Cup 3"));

    model.onTournamentRemoved(3);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(schedule->tournamentInfo(3).id, -1);
    // A late caller gets the defaults, never a throw.
    QCOMPARE(game->tournamentInfo(3).id, defaultTournamentInfo().id);
}

// The first receiver removes the row while tournamentUpdated is still being emitted, yet the
// second receiver still reads a valid record named "Cup 1". Because the tournament is gone by
// then, no status change follows the Closed update.
void TestTournamentsLobbyModel::receiverRemovesDuringUpdate()
{
    TournamentsLobbyModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.addOrUpdateTournament(tournament(1));
    model.addOrUpdateTournament(tournament(2));
    QStringList seen;
    connect(&model, &TournamentsLobbyModel::tournamentUpdated, this,
        [&model](const TournamentInfo& info) { model.onTournamentRemoved(info.id); });
    connect(&model, &TournamentsLobbyModel::tournamentUpdated, this,
        [&seen](const TournamentInfo& info) { seen << info.name; });
    QSignalSpy status(&model, &TournamentsLobbyModel::tournamentStatusChanged);
    model.updateTournamentInfo(1, setStatus(TournamentInfo::Closed));
    // Later receivers still read the record; a gone tournament has no status change.
    QCOMPARE(seen, QStringList({ QStringLiteral("Cup 1") }));
    QCOMPARE(status.count(), 0);
    QCOMPARE(model.tournamentIds(), QList<qint32>({ 2 }));
}

// Updates are applied in order. The status change made before the empty function throws is kept,
// and tournamentUpdated is still emitted once.
void TestTournamentsLobbyModel::badUpdateKeepsEarlierChanges()
{
    TournamentsLobbyModel model;
    model.addOrUpdateTournament(tournament(1));
    QSignalSpy updated(&model, &TournamentsLobbyModel::tournamentUpdated);
    TournamentInfoUpdates updates = setStatus(TournamentInfo::Closed);
    updates.push_back({}); // empty: applying it throws
    model.updateTournamentInfo(1, updates);
    QCOMPARE(model.tournamentInfo(1)->status, TournamentInfo::Closed);
    QCOMPARE(updated.count(), 1);
}

// The last dataChanged spans index (0, 0) to (1, 7), covering all 2 rows and 8 columns. The header
// of column 0 is empty text, while the Pot column is labelled "Pot".
void TestTournamentsLobbyModel::retranslateAnnouncesEveryCell()
{
    TournamentsLobbyModel model;
    model.addOrUpdateTournament(tournament(1));
    model.addOrUpdateTournament(tournament(2));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.retranslate();
    QVERIFY(!changed.isEmpty());
    QCOMPARE(changed.last().at(0).toModelIndex(), model.index(0, 0));
    QCOMPARE(changed.last().at(1).toModelIndex(), model.index(1, 7));
    QCOMPARE(model.headerData(TournamentColumns::Pot, Qt::Horizontal).toString(), QStringLiteral("Pot"));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString());
}

// Each name would be taken as markup or entities if a tooltip used it unescaped: a bold tag, an
// image tag, and a bare ampersand next to an entity.
void TestTournamentsLobbyModel::namesInToolTipsShownAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("plain") << QStringLiteral("Cup 7");
    QTest::addRow("bold tag") << QStringLiteral("<b>Free</b> money");
    QTest::addRow("image") << QStringLiteral("<img src=\"https://example.invalid/x.png\">");
    QTest::addRow("ampersand and entity") << QStringLiteral("Tom & Jerry &lt;3");
}

// The tooltip in every column, and the Name tooltip again after retranslate, must render back to
// exactly the typed name. So the model has to escape any name that Qt would otherwise show as rich
// text.
void TestTournamentsLobbyModel::namesInToolTipsShownAsTyped()
{
    QFETCH(QString, name);
    TournamentsLobbyModel model;
    TournamentInfo info = tournament(7);
    info.name = name;
    model.addOrUpdateTournament(info);
    // Rendered as Qt renders a tooltip: rich text when the first line looks like markup.
    const auto shown = [](const QString& toolTip) {
        if (!Qt::mightBeRichText(toolTip))
            return toolTip;
        QTextDocument document;
        document.setHtml(toolTip);
        return document.toPlainText();
    };
    // Checks every column, not only Name, since each column carries the name as its tooltip.
    for (int column = 0; column < model.columnCount(); ++column)
        QCOMPARE(shown(model.data(model.index(0, column), Qt::ToolTipRole).toString()), name);
    model.retranslate();
    QCOMPARE(shown(model.data(model.index(0, TournamentColumns::Name), Qt::ToolTipRole).toString()), name);
}

MJ_TEST_MAIN(TestTournamentsLobbyModel)
#include "tst_tournaments_lobby_model.moc"
