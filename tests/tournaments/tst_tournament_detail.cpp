// The tournament detail dialog: its sections for each status, the round box (short server lists
// included), the prize structure for the registered count, the tables of its own tournament
// only, watches that keep a closed dialog alive, the removed page, and its information page.

#include "base/Utils.h"
#include "domain/LobbyValues.h"
#include "lobby/TableModel.h"
#include "server/ConnectionManager.h"
#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "tournaments/TournamentDetailDialog.h"
#include "tournaments/TournamentPrizeStructureModel.h"
#include "tournaments/TournamentRankingModel.h"
#include "ui/UPushButton.h"

#include "UiFixtures.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace {

using mjtest::tournament;

// Returns a "<no name>" placeholder for a missing label, so a comparison fails readably instead of
// crashing.
QString text(const TournamentDetailDialog& dialog, const char* name)
{
    const auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Visibility is checked relative to the dialog. A widget that is absent counts as hidden.
bool shown(const TournamentDetailDialog& dialog, const char* name)
{
    const auto* widget = dialog.findChild<QWidget*>(QLatin1String(name));
    return widget && widget->isVisibleTo(&dialog);
}

// Only the id and the address vary between tables. The address is the path compared against the
// tournament's subscription, for example "101/mtt/7".
TableInfo table(qint32 id, const QString& path)
{
    TableInfo t;
    t.id = id;
    t.address = path;
    t.capacity = TableCapacity(4, 4, 0);
    t.gameType = 1;
    return t;
}

prize_structure_t shares(std::initializer_list<std::pair<position_range_t, qint32>> entries)
{
    prize_structure_t structure;
    // Each position range maps to one share. A repeated range overwrites the earlier entry, since
    // the map is filled through operator[].
    for (const auto& [range, share] : entries)
        structure[range] = pot_share_t { share };
    return structure;
}

// Names the tables as the lobby's name store does, by id.
class NumberedTables : public QObject {
    Q_OBJECT
public:
    // Id 40201 becomes "Table 40201", which is the prefix that tableListShowsItsRows checks.
    QString tableName(const TableInfo& table) const { return QStringLiteral("Table %1").arg(table.id); }

signals:
    void tableNamesUpdated();
};

// How many rows of the tables list the user sees whole: names and Watch buttons laid out at
// their own width, inside the list's viewport and inside the dialog.
int wholeTableRows(const QScrollArea& area, const QWidget& dialog)
{
    // A widget counts as whole when it has at least its size-hint width and its rectangle lies
    // inside both the viewport and the dialog. The result is the smaller of the label count and
    // the button count: 5 whole names and 4 whole buttons give 4.
    const QWidget* viewport = area.viewport();
    // mapTo with the origin gives the widget's top-left corner in the other widget's coordinates,
    // so the full rectangle can be tested for containment.
    const auto whole = [&](const QWidget* w) {
        return w->width() >= w->sizeHint().width()
            && viewport->rect().contains(QRect(w->mapTo(viewport, QPoint()), w->size()))
            && dialog.rect().contains(QRect(w->mapTo(&dialog, QPoint()), w->size()));
    };
    int names = 0;
    // Every QLabel inside the list is counted as a table name.
    for (const QLabel* label : area.widget()->findChildren<QLabel*>())
        names += whole(label) ? 1 : 0;
    int buttons = 0;
    for (const UPushButton* button : area.widget()->findChildren<UPushButton*>(QStringLiteral("watchButton")))
        buttons += whole(button) ? 1 : 0;
    return std::min(names, buttons);
}

TournamentRankings rankings()
{
    return { { 41, QStringLiteral("alice"), 10, 3, false, 0 }, { 42, QStringLiteral("<b>bob</b>"), 6, 2, false, 0 },
        { 43, QStringLiteral("carol"), 6, 2, false, 0 } };
}

// A dialog in a host window as the controller opens it, with a table model of its own.
struct Fixture {
    // Members are constructed in order, so the clock, connection and table model all exist before
    // the constructor body builds the dialog.
    mjtest::FixedServerNow now;
    ConnectionManager cm { false };
    TableModel tables { &cm };
    // Declared after the table model, so it is destroyed first. Any dialog still open is deleted
    // while the model it is subscribed to is still alive.
    QWidget host;
    QPointer<TournamentDetailDialog> dialog;

    explicit Fixture(const TournamentInfo& info)
    {
        host.resize(1400, 800);
        dialog = new TournamentDetailDialog(&host, mjtest::fakePages());
        dialog->setTournament(info);
        dialog->setTableModel(&tables);
        // The name is built from the id, for example "detailmtt7".
        dialog->setObjectName(QStringLiteral("detailmtt%1").arg(info.id));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        host.show();
        dialog->showAndRaise(true);
    }

    mjtest::FakeInfoPage& page() { return *static_cast<mjtest::FakeInfoPage*>(dialog->infoPage()); }

    // A table under path, once the model subscribes what covers it.
    void addTable(qint32 id, const QString& path)
    {
        // Waits until the model has no request outstanding, so the table is added only after the
        // subscription covering its path is in place.
        QTRY_VERIFY(tables.pendingRequests() == 0);
        tables.addOrUpdateTable(table(id, path));
    }
};

}

class TestTournamentDetail : public QObject {
    Q_OBJECT

private slots:
    void sectionsByStatus_data();
    void sectionsByStatus();
    void labels();
    void roundTexts_data();
    void roundTexts();
    void pausedInTheLastRoundKeepsItsText();
    void payoutFollowsTheRegisteredCount();
    void freeTournamentHidesPayout();
    void standings();
    void sameTournamentKeepsItsRanking();
    void tablesOfItsOwnTournamentOnly();
    void tableListShowsItsRows_data();
    void tableListShowsItsRows();
    void watchKeepsAClosedDialogAlive();
    void reopeningClearsThePendingClose();
    void removedPage();
    void buttons();
    void informationPage();
    void retranslates();
};

void TestTournamentDetail::sectionsByStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("timer");
    QTest::addColumn<bool>("join");
    QTest::addColumn<bool>("leave");
    QTest::addColumn<bool>("roundBox");
    QTest::addColumn<QString>("playersHeader");
    QTest::addColumn<QString>("rightHeader"); // empty: hidden
    QTest::addColumn<bool>("subscribed");

    const QString players = QStringLiteral("Players");
    const QString standings = QStringLiteral("Standings");
    const QString payout = QStringLiteral("Payout structure");
    const QString tables = QStringLiteral("Tables");
    // Registration flips which button an open tournament offers: Join while unregistered, Leave
    // once the player has registered.
    QTest::addRow("open") << 0 << false << true << true << false << false << players << payout << false;
    QTest::addRow("open, registered") << 0 << true << true << false << true << false << players << payout << false;
    QTest::addRow("closed") << 1 << false << true << false << false << false << players << payout << false;
    // Only seating and playing list the tables and hold the "101/mtt/7" subscription. Paused keeps
    // the round box and standings but hides the right-hand section.
    QTest::addRow("seating") << 2 << true << false << false << false << true << standings << tables << true;
    QTest::addRow("playing") << 3 << false << true << false << false << true << standings << tables << true;
    QTest::addRow("paused") << 4 << false << true << false << false << true << standings << QString() << false;
    QTest::addRow("done") << 5 << false << false << false << false << false << standings << QString() << false;
    QTest::addRow("cancelled") << 6 << false << false << false << false << false << players << QString() << false;
    QTest::addRow("aborted") << 7 << true << false << false << false << false << players << QString() << false;
}

void TestTournamentDetail::sectionsByStatus()
{
    QFETCH(int, status);
    QFETCH(bool, registered);
    QFETCH(bool, timer);
    QFETCH(bool, join);
    QFETCH(bool, leave);
    QFETCH(bool, roundBox);
    QFETCH(QString, playersHeader);
    QFETCH(QString, rightHeader);
    QFETCH(bool, subscribed);

    TournamentInfo info = tournament(7, QStringLiteral("Weekly"), TournamentInfo::status_t(status));
    info.flag = registered;
    Fixture f(info);
    // The prize configuration covers 2 to 100 players, so the payout list has rows for whichever
    // statuses show it.
    f.dialog->onTournamentPrizeConfiguration(
        7, { { { 2, 100 }, shares({ { { 1, 1 }, 600000 }, { { 2, 3 }, 200000 } }) } });
    f.dialog->onTournamentRankings(7, rankings());

    QCOMPARE(f.dialog->isRefreshing(), timer);
    QCOMPARE(shown(*f.dialog, "joinButton"), join);
    QCOMPARE(shown(*f.dialog, "leaveButton"), leave);
    QCOMPARE(shown(*f.dialog, "tournamentInPlayContainer"), roundBox);
    QCOMPARE(text(*f.dialog, "playersHeader"), playersHeader);
    const auto* players = f.dialog->findChild<QTreeView*>(QStringLiteral("playerList"));
    QVERIFY(players->isVisibleTo(f.dialog));
    // Column 2 is hidden exactly when the header reads "Players". Column 0 stays hidden under
    // every status.
    QCOMPARE(players->isColumnHidden(2), playersHeader == QLatin1String("Players"));
    QVERIFY(players->isColumnHidden(0));
    QCOMPARE(shown(*f.dialog, "payoutAndTablesHeaderFrame"), !rightHeader.isEmpty());
    if (!rightHeader.isEmpty())
        QCOMPARE(text(*f.dialog, "payoutAndTablesHeader"), rightHeader);
    QCOMPARE(shown(*f.dialog, "prizeList"), rightHeader == QLatin1String("Payout structure"));
    QCOMPARE(shown(*f.dialog, "tableListScrollArea"), rightHeader == QLatin1String("Tables"));
    QCOMPARE(f.dialog->holdsTablesSubscription(), subscribed);
    // Polled, because subscribing and releasing through the table model need not complete at once.
    QTRY_COMPARE(f.tables.subscriptionCount(QStringLiteral("101/mtt/7")), subscribed ? 1 : 0);
    QCOMPARE(f.dialog->windowTitle(), QStringLiteral("Weekly"));
    QVERIFY(shown(*f.dialog, "startsLabel"));
    QVERIFY(!shown(*f.dialog, "removedContainer"));
}

void TestTournamentDetail::labels()
{
    TournamentInfo info = tournament(7, QStringLiteral("<b>Weekly</b>"));
    // Together the bet and fee pass the 32-bit range; the expected total is
    // formatMoney(4000000000).
    info.cost = { 2000000000, 2000000000 };
    info.ruleset = 5;
    info.minDoubles = 3;
    info.maxDoubles = 10;
    info.registered = 5;
    info.minPlayers = 4;
    info.maxPlayers = 32;
    Fixture f(info);
    QCOMPARE(text(*f.dialog, "statusLabel"), QStringLiteral("Status: Open"));
    QCOMPARE(text(*f.dialog, "buyInLabel"), QStringLiteral("Buy-in: ") + formatMoney(4000000000LL));
    QCOMPARE(text(*f.dialog, "potLabel"), QStringLiteral("Pot: ") + formatMoney(info.prizePool()));
    // Unlike the join dialog, the rules label includes the doubles range through rulesetText.
    QCOMPARE(text(*f.dialog, "rulesLabel"), QStringLiteral("Rules: ") + TableInfo::rulesetText(5, 3, 10));
    QCOMPARE(text(*f.dialog, "registeredLabel"), QStringLiteral("Registered players: 5/32"));
    QCOMPARE(text(*f.dialog, "minimumLabel"), QStringLiteral("Minimum players: 4"));
    QCOMPARE(text(*f.dialog, "maximumLabel"), QStringLiteral("Maximum players: 32"));
    QCOMPARE(text(*f.dialog, "registrationCloseLabel"),
        QStringLiteral("Registration closes: ") + Utils::formatDateTime(info.closeRegister));
    // While the tournament is open, the countdown comes from timeToStartTitle.
    QCOMPARE(text(*f.dialog, "startsLabel"), QStringLiteral("Starts in: ") + Utils::timeToStartTitle(info.start));
    QCOMPARE(f.dialog->windowTitle(), QStringLiteral("<b>Weekly</b>"));
    QCOMPARE(f.dialog->titleLabel()->text(), QStringLiteral("<b>Weekly</b>"));
    QCOMPARE(f.dialog->titleLabel()->textFormat(), Qt::PlainText);

    info.status = TournamentInfo::Playing;
    // Once the tournament is playing, the start countdown is replaced by "-".
    f.dialog->onTournamentUpdated(info);
    QCOMPARE(text(*f.dialog, "startsLabel"), QStringLiteral("Starts in: -"));
}

void TestTournamentDetail::roundTexts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("currentRound");
    QTest::addColumn<int>("rounds");
    // The length of the start and length lists. It may be shorter than the number of rounds.
    QTest::addColumn<int>("listLength");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("currentText");
    // "%1" stands for the countdown to the moment given in minutes after fixedNow.
    QTest::addColumn<QString>("nextText");
    QTest::addColumn<int>("minutes");

    // Rounds start every 40 minutes from fixedNow - 10 minutes and last 30 minutes.
    QTest::addRow("playing, first of three")
        << 3 << 0 << 3 << 3 << true << QStringLiteral("Round 1") << QStringLiteral("Next break in: %1") << 20;
    // With starts at now-10, now+30 and now+70 minutes, each lasting 30 minutes, round 1 ends at
    // now+20, which is "Next break in". The last round ends at now+100, which is "Ends in".
    QTest::addRow("playing, last of three")
        << 3 << 2 << 3 << 3 << true << QStringLiteral("Round 3") << QStringLiteral("Ends in: %1") << 100;
    // Paused after round 1, the countdown targets round 2's start at now+30.
    QTest::addRow("paused before the last")
        << 4 << 0 << 3 << 3 << true << QStringLiteral("Round 1") << QStringLiteral("Next round in: %1") << 30;
    // Seating shows the round name but no countdown.
    QTest::addRow("seating") << 2 << 0 << 3 << 3 << true << QStringLiteral("Round 1") << QString() << 0;
    QTest::addRow("open") << 0 << 0 << 3 << 3 << false << QString() << QString() << 0;
    QTest::addRow("closed") << 1 << 0 << 3 << 3 << false << QString() << QString() << 0;
    QTest::addRow("done") << 5 << 2 << 3 << 3 << false << QString() << QString() << 0;
    QTest::addRow("cancelled") << 6 << 0 << 3 << 3 << false << QString() << QString() << 0;
    QTest::addRow("aborted") << 7 << 1 << 3 << 3 << false << QString() << QString() << 0;
    // Lists shorter than the counts: "-" for the countdown, nothing read outside them.
    QTest::addRow("playing, short lists")
        << 3 << 2 << 3 << 1 << true << QStringLiteral("Round 3") << QStringLiteral("Ends in: -") << 0;
    QTest::addRow("playing, no lists") << 3 << 0 << 3 << 0 << true << QStringLiteral("Round 1")
                                       << QStringLiteral("Next break in: -") << 0;
    QTest::addRow("paused, next round missing")
        << 4 << 0 << 3 << 1 << true << QStringLiteral("Round 1") << QStringLiteral("Next round in: -") << 0;
    // A current round of -1 is shown as "Round 0", and its countdown is "-".
    QTest::addRow("playing, round unset")
        << 3 << -1 << 3 << 3 << true << QStringLiteral("Round 0") << QStringLiteral("Next break in: -") << 0;
}

void TestTournamentDetail::roundTexts()
{
    QFETCH(int, status);
    QFETCH(int, currentRound);
    QFETCH(int, rounds);
    QFETCH(int, listLength);
    QFETCH(bool, shown);
    QFETCH(QString, currentText);
    QFETCH(QString, nextText);
    QFETCH(int, minutes);

    mjtest::FixedServerNow now;
    TournamentInfo info = tournament(7, QStringLiteral("Weekly"), TournamentInfo::status_t(status));
    info.currentRound = currentRound;
    info.numberOfRounds = rounds;
    info.roundsStart.clear();
    info.roundsLength.clear();
    // Start i lies at fixedNow plus 60·(-10+40i) seconds, and each round lasts 1800 seconds, which
    // is 30 minutes.
    for (int i = 0; i < listLength; ++i) {
        info.roundsStart << mjtest::fixedNow().addSecs(60 * (-10 + 40 * i));
        info.roundsLength << 1800;
    }
    // The static text builder is checked directly first, then through a real dialog built from the
    // same info.
    const TournamentDetailDialog::RoundTexts texts = TournamentDetailDialog::roundTexts(info);
    QCOMPARE(texts.shown, shown);
    QCOMPARE(texts.currentRound, currentText);
    // The "%1" placeholder is filled with the same countdown text the dialog produces for fixedNow
    // plus the row's minutes.
    const QString expected = nextText.contains(QLatin1String("%1"))
        ? nextText.arg(Utils::timeToStartTitle(mjtest::fixedNow().addSecs(60 * minutes)))
        : nextText;
    QCOMPARE(texts.nextBreak, expected);

    Fixture f(info);
    // The helper is qualified because the local bool named shown hides it.
    QCOMPARE(::shown(*f.dialog, "tournamentInPlayContainer"), shown);
    if (shown) {
        QCOMPARE(text(*f.dialog, "currentRoundLabel"), currentText);
        QCOMPARE(text(*f.dialog, "nextBreakLabel"), expected);
    }
}

void TestTournamentDetail::pausedInTheLastRoundKeepsItsText()
{
    // The second of two rounds started 10 minutes ago and ends in 20 minutes. Pausing in it must
    // keep the "Ends in" text instead of switching to a next-round countdown.
    TournamentInfo info = tournament(7, QStringLiteral("Weekly"), TournamentInfo::Playing);
    info.currentRound = 1;
    info.roundsStart = { mjtest::fixedNow().addSecs(-3000), mjtest::fixedNow().addSecs(-600) };
    info.roundsLength = { 1800, 1800 };
    Fixture f(info);
    const QString playing = text(*f.dialog, "nextBreakLabel");
    QVERIFY(playing.startsWith(QStringLiteral("Ends in: ")));
    info.status = TournamentInfo::Paused;
    f.dialog->onTournamentUpdated(info);
    QCOMPARE(text(*f.dialog, "nextBreakLabel"), playing);
    // A current round of 1 is shown as "Round 2".
    QCOMPARE(text(*f.dialog, "currentRoundLabel"), QStringLiteral("Round 2"));
}

void TestTournamentDetail::payoutFollowsTheRegisteredCount()
{
    // Below every range: the lowest one.
    TournamentInfo info = tournament(7, QStringLiteral("Weekly"));
    // One registered player is below every configured range, and the lowest range, 2 to 4,
    // applies. It has a single share, hence one row.
    info.registered = 1;
    Fixture f(info);
    f.dialog->onTournamentPrizeConfiguration(7,
        { { { 2, 4 }, shares({ { { 1, 1 }, 1000000 } }) },
            { { 5, 9 }, shares({ { { 1, 1 }, 700000 }, { { 2, 2 }, 300000 } }) } });
    QCOMPARE(f.dialog->prizeModel()->rowCount(), 1);
    // Five players fall in the 5 to 9 range, which has two shares.
    info.registered = 5;
    f.dialog->onTournamentUpdated(info);
    QCOMPARE(f.dialog->prizeModel()->rowCount(), 2);
    // Another tournament's configuration changes nothing.
    f.dialog->onTournamentPrizeConfiguration(8, {});
    // A configuration for id 8 is ignored.
    QCOMPARE(f.dialog->prizeModel()->rowCount(), 2);
    // An empty one empties the list and hides it.
    f.dialog->onTournamentPrizeConfiguration(7, {});
    // An empty configuration for the dialog's own id empties the model and hides both the list and
    // its header.
    QCOMPARE(f.dialog->prizeModel()->rowCount(), 0);
    QVERIFY(!shown(*f.dialog, "prizeList"));
    QVERIFY(!shown(*f.dialog, "payoutAndTablesHeaderFrame"));
}

void TestTournamentDetail::freeTournamentHidesPayout()
{
    // With no buy-in and no additional payout, the payout section stays hidden even though a
    // configuration has arrived.
    TournamentInfo info = tournament(7, QStringLiteral("Free"));
    info.cost = { 0, 0 };
    info.additionalPayout = 0;
    Fixture f(info);
    f.dialog->onTournamentPrizeConfiguration(7, { { { 2, 100 }, shares({ { { 1, 1 }, 1000000 } }) } });
    QVERIFY(!shown(*f.dialog, "prizeList"));
    QVERIFY(!shown(*f.dialog, "payoutAndTablesHeaderFrame"));
    // An additional payout makes the shares worth something.
    info.additionalPayout = 10000;
    // An additional payout alone is enough to show the payout list again.
    f.dialog->onTournamentUpdated(info);
    QVERIFY(shown(*f.dialog, "prizeList"));
    QCOMPARE(text(*f.dialog, "payoutAndTablesHeader"), QStringLiteral("Payout structure"));
}

void TestTournamentDetail::standings()
{
    Fixture f(tournament(7, QStringLiteral("Weekly"), TournamentInfo::Playing));
    // Rankings for another id leave the model empty.
    f.dialog->onTournamentRankings(8, rankings());
    QCOMPARE(f.dialog->rankingModel()->rowCount(), 0);
    f.dialog->onTournamentRankings(7, rankings());
    QCOMPARE(f.dialog->rankingModel()->rowCount(), 3);

    auto* players = f.dialog->findChild<QTreeView*>(QStringLiteral("playerList"));
    QSignalSpy menu(f.dialog.data(), &TournamentDetailDialog::userMenuRequested);
    // The view is given a size so the rows have visual rectangles to click into.
    players->resize(300, 200);
    const QModelIndex second = players->model()->index(1, 1);
    const QPoint at = players->visualRect(second).center();
    // The signal carries column 1 of the clicked row and the click position mapped to global
    // coordinates.
    emit players->customContextMenuRequested(at);
    QCOMPARE(menu.count(), 1);
    QCOMPARE(menu.at(0).at(0).toString(), players->model()->index(1, 1).data().toString());
    QCOMPARE(menu.at(0).at(1).toPoint(), players->viewport()->mapToGlobal(at));
    // Below the rows: nothing.
    emit players->customContextMenuRequested(QPoint(5, 190));
    // The point lies below the three rows, so no menu is requested.
    QCOMPARE(menu.count(), 1);

    // The search narrows the list.
    auto* find = f.dialog->findChild<QLineEdit*>(QStringLiteral("freeTextSearch"));
    // "CAR" matches "carol" regardless of case.
    find->setText(QStringLiteral("CAR"));
    QCOMPARE(players->model()->rowCount(), 1);
    QCOMPARE(players->model()->index(0, 1).data().toString(), QStringLiteral("carol"));
}

void TestTournamentDetail::sameTournamentKeepsItsRanking()
{
    Fixture f(tournament(7, QStringLiteral("Weekly"), TournamentInfo::Playing));
    f.dialog->onTournamentRankings(7, rankings());
    // The guarded pointer shows whether the ranking model is replaced or deleted.
    QPointer<TournamentRankingModel> first = f.dialog->rankingModel();
    // The same id keeps the existing ranking model and does not change the window title.
    f.dialog->setTournament(tournament(7, QStringLiteral("Weekly again"), TournamentInfo::Playing));
    QCOMPARE(f.dialog->rankingModel(), first.data());
    QCOMPARE(f.dialog->windowTitle(), QStringLiteral("Weekly"));
    // A different id drops the old model, which is polled because its deletion may be deferred. It
    // also releases the old tournament's tables subscription.
    f.dialog->setTournament(tournament(9, QStringLiteral("Other"), TournamentInfo::Open));
    QTRY_VERIFY(first.isNull());
    QCOMPARE(f.dialog->rankingModel()->rowCount(), 0);
    QTRY_COMPARE(f.tables.subscriptionCount(QStringLiteral("101/mtt/7")), 0);
}

void TestTournamentDetail::tablesOfItsOwnTournamentOnly()
{
    Fixture f(tournament(7, QStringLiteral("Weekly"), TournamentInfo::Playing));
    // Other subscribers of the shared model.
    f.tables.subscribe(QStringLiteral("101/mtt/8"));
    // "101/mtt/71" starts with the same characters as "101/mtt/7" but is another tournament, while
    // "101/mtt/7/final" lies under its path. The listed ids show that 1 and 5 are kept and 3 is
    // not.
    f.tables.subscribe(QStringLiteral("101/mtt/71"));
    f.tables.subscribe(QStringLiteral("101/Regular"));
    f.addTable(1, QStringLiteral("101/mtt/7"));
    f.addTable(2, QStringLiteral("101/mtt/8"));
    f.addTable(3, QStringLiteral("101/mtt/71"));
    f.addTable(4, QStringLiteral("101/Regular/Test"));
    f.addTable(5, QStringLiteral("101/mtt/7/final"));
    QCOMPARE(f.dialog->listedTables(), (QList<qint32> { 1, 5 }));
    QCOMPARE(f.dialog->findChildren<UPushButton*>(QStringLiteral("watchButton")).size(), 2);

    // Once only, however often the model reports it.
    f.tables.addOrUpdateTable(table(1, QStringLiteral("101/mtt/7")));
    // A repeated update and a repeated added signal for table 1 must not create a second Watch
    // button.
    emit f.tables.tableAdded(1);
    QCOMPARE(f.dialog->findChildren<UPushButton*>(QStringLiteral("watchButton")).size(), 2);

    // Removing a table drops its row and its Watch button.
    f.tables.onTableRemoved(1);
    QCOMPARE(f.dialog->listedTables(), QList<qint32> { 5 });
    QCOMPARE(f.dialog->findChildren<UPushButton*>(QStringLiteral("watchButton")).size(), 1);
    QVERIFY(!mjtest::grab(f.dialog).isEmpty());

    // Done: the subscription goes, and with it the rows of the tables.
    f.dialog->onTournamentUpdated(tournament(7, QStringLiteral("Weekly"), TournamentInfo::Done));
    // Reaching Done releases the subscription and clears the rows. Another subscriber's
    // "101/mtt/8" subscription is untouched.
    QVERIFY(!f.dialog->holdsTablesSubscription());
    QTRY_COMPARE(f.tables.subscriptionCount(QStringLiteral("101/mtt/7")), 0);
    QTRY_COMPARE(f.dialog->listedTables(), QList<qint32>());
    QCOMPARE(f.tables.subscriptionCount(QStringLiteral("101/mtt/8")), 1);
}

void TestTournamentDetail::tableListShowsItsRows_data()
{
    // One and four tables fit without scrolling. Twelve need a vertical scroll bar.
    QTest::addColumn<int>("tables");
    QTest::addColumn<bool>("scrolls");
    QTest::addRow("one table") << 1 << false;
    QTest::addRow("four tables") << 4 << false;
    QTest::addRow("twelve tables") << 12 << true;
}

// The tables of a running tournament get room in the dialog: four rows at least are seen
// whole, names and Watch buttons; a longer list scrolls up and down, never sideways.
void TestTournamentDetail::tableListShowsItsRows()
{
    QFETCH(int, tables);
    QFETCH(bool, scrolls);
    NumberedTables names;
    Fixture f(tournament(7, QStringLiteral("Quick Start Freeroll"), TournamentInfo::Playing));
    // Tables are then named "Table <id>" through the NumberedTables object.
    f.tables.setLocalizationDb(&names);
    for (int i = 0; i < tables; ++i)
        f.addTable(40201 + i, QStringLiteral("101/mtt/7"));
    auto* area = f.dialog->findChild<QScrollArea*>(QStringLiteral("tableListScrollArea"));
    QVERIFY(area && area->isVisibleTo(f.dialog));
    // A scrolling list must still show at least four whole rows. A short list must show every row
    // whole.
    if (scrolls)
        QTRY_VERIFY2(
            wholeTableRows(*area, *f.dialog) >= 4, qPrintable(QString::number(wholeTableRows(*area, *f.dialog))));
    else
        QTRY_COMPARE(wholeTableRows(*area, *f.dialog), tables);
    QCOMPARE(area->verticalScrollBar()->isVisible(), scrolls);
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    // Every label in the list must carry a name from the name store.
    for (const QLabel* label : area->widget()->findChildren<QLabel*>())
        QVERIFY(label->text().startsWith(QStringLiteral("Table 402")));
    QVERIFY(!mjtest::grab(f.dialog).isEmpty());
}

void TestTournamentDetail::watchKeepsAClosedDialogAlive()
{
    Fixture f(tournament(7, QStringLiteral("Weekly"), TournamentInfo::Playing));
    f.addTable(1, QStringLiteral("101/mtt/7"));
    f.addTable(2, QStringLiteral("101/mtt/7"));
    QSignalSpy watch(f.dialog.data(), &TournamentDetailDialog::watchTable);
    auto buttons = f.dialog->findChildren<UPushButton*>(QStringLiteral("watchButton"));
    // One Watch button per table on the tournament's path.
    QCOMPARE(buttons.size(), 2);
    for (UPushButton* button : buttons)
        QVERIFY(mjtest::click(button));
    QCOMPARE(watch.count(), 2);
    // Each Watch click records its table id as pending.
    QCOMPARE(f.dialog->pendingWatches(), (QSet<qint32> { 1, 2 }));

    // With watches pending, closing hides the dialog but does not delete it.
    f.dialog->close();
    QVERIFY(f.dialog);
    QVERIFY(!f.dialog->isVisible());
    // A confirmation of a table it did not ask for changes nothing.
    f.dialog->onTableWatched(3);
    // Id 3 was never requested, so it is ignored. Id 1 is confirmed, but 2 is still pending.
    f.dialog->onTableWatched(1);
    // Runs any deferred deletion now, so the check below proves the dialog survived rather than
    // that its deletion was merely delayed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f.dialog);
    f.dialog->onTableWatched(2);
    // Confirming the last pending id deletes the hidden dialog.
    QTRY_VERIFY(f.dialog.isNull());
}

void TestTournamentDetail::reopeningClearsThePendingClose()
{
    Fixture f(tournament(7, QStringLiteral("Weekly"), TournamentInfo::Playing));
    f.addTable(1, QStringLiteral("101/mtt/7"));
    QVERIFY(mjtest::click(f.dialog->findChild<UPushButton*>(QStringLiteral("watchButton"))));
    f.dialog->close();
    QVERIFY(!f.dialog->isVisible());
    // Showing the dialog again cancels the pending close. The later confirmation of table 1 then
    // leaves it open.
    f.dialog->showAndRaise(true);
    f.dialog->onTableWatched(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f.dialog);
    QVERIFY(f.dialog->isVisible());
    // Nothing pending: a close is final.
    f.dialog->close();
    // With no watch pending, closing deletes the dialog.
    QTRY_VERIFY(f.dialog.isNull());
}

void TestTournamentDetail::removedPage()
{
    Fixture f(tournament(7, QStringLiteral("Weekly"), TournamentInfo::Playing));
    // The subscription must be in place before the removal, so its release can be observed.
    QTRY_COMPARE(f.tables.subscriptionCount(QStringLiteral("101/mtt/7")), 1);
    // A removal for another id leaves the dialog's tournament in place.
    f.dialog->onTournamentRemoved(8);
    QVERIFY(f.dialog->tournamentExists());
    f.dialog->onTournamentRemoved(7);
    QVERIFY(!f.dialog->tournamentExists());
    QVERIFY(shown(*f.dialog, "removedContainer"));
    QVERIFY(!shown(*f.dialog, "contentContainer"));
    QCOMPARE(text(*f.dialog, "removedLabel"), QStringLiteral("Tournament is removed"));
    // The removed page stops the refresh timer and gives up the tables subscription.
    QVERIFY(!f.dialog->isRefreshing());
    QTRY_COMPARE(f.tables.subscriptionCount(QStringLiteral("101/mtt/7")), 0);
    // Later news of the id no longer reaches it.
    f.dialog->onTournamentUpdated(tournament(7, QStringLiteral("Back"), TournamentInfo::Playing));
    // Updates for the removed id neither bring the content back nor subscribe again.
    QVERIFY(shown(*f.dialog, "removedContainer"));
    QCOMPARE(f.tables.subscriptionCount(QStringLiteral("101/mtt/7")), 0);
}

void TestTournamentDetail::buttons()
{
    Fixture f(tournament(7, QStringLiteral("Weekly")));
    QSignalSpy registered(f.dialog.data(), &TournamentDetailDialog::registerTournament);
    QSignalSpy unregistered(f.dialog.data(), &TournamentDetailDialog::unregisterTournament);
    // Join emits the registration with the dialog's id, 7.
    QVERIFY(mjtest::click(f.dialog->findChild<UPushButton*>(QStringLiteral("joinButton"))));
    QCOMPARE(registered.count(), 1);
    QCOMPARE(registered.at(0).at(0).value<qint32>(), 7);
    TournamentInfo info = tournament(7, QStringLiteral("Weekly"));
    info.flag = true;
    // With the registered flag set, the Leave button replaces Join and emits the unregistration
    // for the same id.
    f.dialog->onTournamentUpdated(info);
    QVERIFY(mjtest::click(f.dialog->findChild<UPushButton*>(QStringLiteral("leaveButton"))));
    QCOMPARE(unregistered.count(), 1);
    QCOMPARE(unregistered.at(0).at(0).value<qint32>(), 7);
}

void TestTournamentDetail::informationPage()
{
    TournamentInfo info = tournament(7, QStringLiteral("Weekly"));
    info.infoUrl = QUrl(QStringLiteral("https://example.test/rules/7"));
    Fixture f(info);
    // The info address is loaded once, and the page stays hidden until the load succeeds.
    QCOMPARE(f.page().loads, QList<QUrl> { info.infoUrl });
    QVERIFY(!f.page().isVisibleTo(f.dialog));
    f.page().finish(true);
    QVERIFY(f.page().isVisibleTo(f.dialog));
    // A successful load makes the page transparent once.
    QCOMPARE(f.page().transparent, 1);
    QSignalSpy browser(f.dialog.data(), &TournamentDetailDialog::launchBrowser);
    // A link to another address opens in the browser through launchBrowser instead of inside the
    // page.
    f.page().click(QUrl(QStringLiteral("https://example.test/elsewhere")));
    QCOMPARE(browser.count(), 1);
    QCOMPARE(browser.at(0).at(0).toString(), QStringLiteral("https://example.test/elsewhere"));
    // A failed load hides the page again.
    f.page().finish(false);
    QVERIFY(!f.page().isVisibleTo(f.dialog));

    // No address, nothing loaded.
    Fixture none(tournament(8, QStringLiteral("Plain")));
    // A tournament without an info address loads nothing.
    QCOMPARE(none.page().loads, QList<QUrl>());
}

void TestTournamentDetail::retranslates()
{
    Fixture f(tournament(7, QStringLiteral("Weekly"), TournamentInfo::Playing));
    // A table is added so that a Watch button exists for the texts collected below.
    f.addTable(1, QStringLiteral("101/mtt/7"));
    TournamentDetailDialog* dialog = f.dialog;
    mjtest::checkRetranslation("TournamentDetailDialog", [dialog] {
        QStringList texts;
        // Each label text is cut at the first colon and then at the first space, so only its
        // leading word is compared. For example, "Status: Open" becomes "Status", and "Registered
        // players: 5/32" becomes "Registered".
        for (const char* name : { "statusLabel", "startsLabel", "buyInLabel", "potLabel", "rulesLabel", "durationLabel",
                 "registeredLabel", "registrationCloseLabel", "minimumLabel", "maximumLabel", "pausesLabel",
                 "currentRoundLabel", "nextBreakLabel", "playersHeader", "payoutAndTablesHeader", "findLabel" })
            texts << text(*dialog, name).section(QLatin1Char(':'), 0, 0).section(QLatin1Char(' '), 0, 0);
        texts << dialog->findChild<UPushButton*>(QStringLiteral("watchButton"))->text();
        texts << dialog->findChild<QGroupBox*>(QStringLiteral("informationContainer"))->title();
        return texts;
    });
}

MJ_TEST_MAIN(TestTournamentDetail)
#include "tst_tournament_detail.moc"
