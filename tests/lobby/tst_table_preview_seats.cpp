// The preview's row of seats: players who stay seated keep their places, newcomers follow
// by id, names and pictures follow the player database, a click on a seated player asks
// for the user menu.

#include "account/PlayerDb.h"
#include "app/Identity.h"
#include "lobby/TablePreviewPlayersWidget.h"
#include "server/ConnectionManager.h"
#include "support/FakeXmppAccountLink.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

using Ids = QList<qint32>;

// Copies the ids into the vector that onPlayers takes, keeping their order, so each data row can
// be fed as one report.
std::vector<qint32> toVector(const Ids& ids)
{
    return { ids.begin(), ids.end() };
}

// Reads the seating back left to right as a list so QCOMPARE can check it against the data column;
// as the data rows show, -1 marks an empty seat.
Ids seated(const TablePreviewPlayersWidget& row)
{
    const std::vector<qint32> ids = row.seatedIds();
    return { ids.begin(), ids.end() };
}

// Both sides of every picture check go through ARGB32, so two images compare by their pixels and
// not by how each happened to be stored.
QImage shown(const TablePreviewPlayerWidget* seat)
{
    return seat->avatarLabel()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

// A 48x48 single-colour photo, easy to tell apart from both the empty-seat picture and the default
// picture for an id.
QImage solid(QColor colour)
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A player database on a connection that knows a few names, with a chat link that answers
// picture requests only when told.
struct Players {
    // C++ builds members in the order they are declared, so cm and link already exist when db is
    // built from their addresses; reordering these lines would hand db unbuilt objects.
    ConnectionManager cm { false };
    FakeXmppAccountLink link;
    PlayerDb db { &cm, &link };

    Players()
    {
        // Names for the ids the data rows use. Id 77 is left out so one row has a player the
        // database does not know, and id 5 carries markup so the click test can show that the name
        // reaches the menu unchanged.
        cm.setPlayerName(3, QStringLiteral("Cho"));
        cm.setPlayerName(9, QStringLiteral("Ines"));
        cm.setPlayerName(10, QStringLiteral("Ann"));
        cm.setPlayerName(20, QStringLiteral("Bo"));
        cm.setPlayerName(30, QStringLiteral("Cy"));
        cm.setPlayerName(40, QStringLiteral("Dee"));
        cm.setPlayerName(5, QStringLiteral("<b>Eve</b>"));
    }
};

}

class TestTablePreviewSeats : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void placesPlayers_data();
    void placesPlayers();
    void moreReportedThanSeatsChangesNothing();
    void seatCount();
    void namesFollowTheDatabase();
    void pictureArrivesLater();
    void replacedDatabaseIsNotHeard();
    void clickOnSeatedPlayerAsksForMenu();
};

void TestTablePreviewSeats::initTestCase()
{
    // Checks that the empty-seat picture resolves through the resources: search path.
    // placesPlayers and pictureArrivesLater compare seats against that picture, so a failure here
    // points at the paths rather than at the seats.
    setupSearchPaths({});
    QVERIFY(!QPixmap(QStringLiteral("resources:/empty-seat.png")).isNull());
}

void TestTablePreviewSeats::placesPlayers_data()
{
    // earlier holds the reports given before the one under test, replayed in order; seats holds
    // the expected ids from left to right; names holds the screen names the seats show.
    QTest::addColumn<QList<Ids>>("earlier");
    QTest::addColumn<Ids>("report");
    QTest::addColumn<Ids>("seats");
    QTest::addColumn<QStringList>("names");

    const QString empty = QStringLiteral("(empty)");
    // With no earlier seating the players sit in id order: the report {9, 3} gives 3, 9, then two
    // empty seats.
    QTest::addRow("first report in id order")
        << QList<Ids> {} << Ids { 9, 3 } << Ids { 3, 9, -1, -1 } << QStringList { "Cho", "Ines", empty, empty };
    // Traced: the row seats 10, 20, 30. The next report drops 20, so 10 and 30 close up and keep
    // their order, and the newcomer 40 takes the next seat: 10, 30, 40, -1.
    QTest::addRow("staying players close up, newcomer after")
        << QList<Ids> { { 10, 20, 30 } } << Ids { 30, 40, 10 } << Ids { 10, 30, 40, -1 }
        << QStringList { "Ann", "Cy", "Dee", empty };
    QTest::addRow("one player stays") << QList<Ids> { { 10, 20, 30 } } << Ids { 20 } << Ids { 20, -1, -1, -1 }
                                      << QStringList { "Bo", empty, empty, empty };
    // A newcomer with a lower id still sits right of those who stayed.
    QTest::addRow("kept before lower newcomer")
        << QList<Ids> { { 10, 20, 30 } } << Ids { 5, 30 } << Ids { 30, 5, -1, -1 }
        << QStringList { "Cy", "<b>Eve</b>", empty, empty };
    // Traced: {20, 30} seats 20, 30. {30, 10} keeps 30 first and adds 10 after it. {10, 30, 40}
    // keeps 30, 10 and adds 40, even though the report lists 10 first.
    QTest::addRow("order kept over two reports") << QList<Ids> { { 20, 30 }, { 30, 10 } } << Ids { 10, 30, 40 }
                                                 << Ids { 30, 10, 40, -1 } << QStringList { "Cy", "Ann", "Dee", empty };
    // An empty report is a real report: every seat is cleared, not left as it was.
    QTest::addRow("empty report empties every seat")
        << QList<Ids> { { 10, 20 } } << Ids {} << Ids { -1, -1, -1, -1 } << QStringList { empty, empty, empty, empty };
    // Id 77 has no name in the database, so its seat shows the fallback player-77.
    QTest::addRow("unknown player shows the default name")
        << QList<Ids> {} << Ids { 77 } << Ids { 77, -1, -1, -1 } << QStringList { "player-77", empty, empty, empty };
    // Ids below 1 are no players; taken as such they would read as empty seats.
    QTest::addRow("ids below 1 skipped") << QList<Ids> {} << Ids { 0, 10, -1 } << Ids { 10, -1, -1, -1 }
                                         << QStringList { "Ann", empty, empty, empty };
}

void TestTablePreviewSeats::placesPlayers()
{
    QFETCH(QList<Ids>, earlier);
    QFETCH(Ids, report);
    QFETCH(Ids, seats);
    QFETCH(QStringList, names);

    Players players;
    TablePreviewPlayersWidget row;
    row.setPlayerDb(&players.db);
    row.setSeatCount(4);
    // Each earlier report is given in turn, so the row has a previous seating for the report under
    // test to keep or change.
    for (const Ids& e : earlier)
        row.onPlayers(toVector(e));
    // Registered only for the rows that contain 0 or -1, because a message that is expected but
    // never logged fails the test.
    if (report.contains(0))
        QTest::ignoreMessage(QtWarningMsg, "table preview skips the player id 0");
    if (report.contains(-1))
        QTest::ignoreMessage(QtWarningMsg, "table preview skips the player id -1");
    row.onPlayers(toVector(report));

    QCOMPARE(seated(row), seats);
    QStringList shownNames;
    // Walks every seat, empty ones included, so the empty placeholder is checked as well as the
    // players' names.
    for (int i = 0; i < row.seatCount(); ++i)
        shownNames << row.seatWidget(i)->screenName();
    QCOMPARE(shownNames, names);
    // Emptied seats show the empty-seat picture again.
    const QImage emptySeat
        = QPixmap(QStringLiteral("resources:/empty-seat.png")).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int i = 0; i < row.seatCount(); ++i) {
        // Only seats expected to be empty are checked; pictures of seated players are the subject
        // of pictureArrivesLater.
        if (seats[i] == -1)
            QCOMPARE(shown(row.seatWidget(i)), emptySeat);
    }
}

// A report of four players for three seats is refused as a whole: the warning is logged and the
// earlier seating of 10 and 20 stays, with no cut-down version of the new report.
void TestTablePreviewSeats::moreReportedThanSeatsChangesNothing()
{
    Players players;
    TablePreviewPlayersWidget row;
    row.setPlayerDb(&players.db);
    row.setSeatCount(3);
    row.onPlayers({ 10, 20 });
    QTest::ignoreMessage(QtWarningMsg, "more players than seats in table preview");
    row.onPlayers({ 3, 9, 10, 20 });
    QCOMPARE(seated(row), (Ids { 10, 20, -1 }));
    QCOMPARE(row.seatWidget(1)->screenName(), QStringLiteral("Bo"));
}

// Giving the seat count it already has keeps the seat widgets and the seating. A different count
// deletes the old seat widgets and leaves every new seat empty.
void TestTablePreviewSeats::seatCount()
{
    Players players;
    TablePreviewPlayersWidget row;
    row.setPlayerDb(&players.db);
    row.setSeatCount(4);
    row.onPlayers({ 10, 20 });
    const TablePreviewPlayerWidget* first = row.seatWidget(0);

    row.setSeatCount(4);
    QCOMPARE(seated(row), (Ids { 10, 20, -1, -1 }));
    QCOMPARE(row.seatWidget(0), first);

    // The QPointer turns null when the watched widget is deleted, so the deletion can be checked
    // without touching freed memory.
    QPointer<const TablePreviewPlayerWidget> old = first;
    row.setSeatCount(3);
    QCOMPARE(seated(row), (Ids { -1, -1, -1 }));
    QVERIFY(old.isNull());
    // Exactly three seat widgets remain, so none of the four old ones is kept as a hidden child.
    QCOMPARE(row.findChildren<TablePreviewPlayerWidget*>().size(), 3);
    QCOMPARE(row.seatWidget(2)->screenName(), QStringLiteral("(empty)"));

    // With no seats, even a single player counts as more players than seats and draws the warning.
    row.setSeatCount(0);
    QCOMPARE(row.seatCount(), 0);
    QTest::ignoreMessage(QtWarningMsg, "more players than seats in table preview");
    row.onPlayers({ 10 });
}

void TestTablePreviewSeats::namesFollowTheDatabase()
{
    Players players;
    TablePreviewPlayersWidget row;
    row.setPlayerDb(&players.db);
    row.setSeatCount(4);
    row.onPlayers({ 10, 20 });

    // The rename shows on seat 1 at once, with no new report: the seat follows the database's name
    // changes.
    players.cm.setPlayerName(20, QStringLiteral("Bob"));
    QCOMPARE(row.seatWidget(1)->screenName(), QStringLiteral("Bob"));
    // Nobody seated under that id: nothing changes.
    players.cm.setPlayerName(40, QStringLiteral("Dora"));
    QCOMPARE(row.seatWidget(2)->screenName(), QStringLiteral("(empty)"));
    QCOMPARE(row.seatWidget(0)->screenName(), QStringLiteral("Ann"));
}

void TestTablePreviewSeats::pictureArrivesLater()
{
    Players players;
    // Connects the fake chat session so the row's picture requests are recorded in vCardRequests.
    players.link.connectSession();
    TablePreviewPlayersWidget row;
    row.setPlayerDb(&players.db);
    row.setSeatCount(2);
    // Taken before anyone is seated, this is the empty-seat picture exactly as the row draws it.
    const QImage emptySeat = shown(row.seatWidget(0));
    QVERIFY(!emptySeat.isNull());

    row.onPlayers({ 10 });
    // Not cached yet: the seat keeps what it showed, and the picture is asked for.
    QCOMPARE(shown(row.seatWidget(0)), emptySeat);
    // The request is made by chat address, the player id followed by @chat.test.
    QCOMPARE(players.link.vCardRequests, QList<QString> { QStringLiteral("10@chat.test") });

    const QImage red = solid(Qt::red);
    // The answer carries a photo and a hash, and seat 0 shows the photo as soon as the answer is
    // given.
    players.link.answerVCard(QStringLiteral("10@chat.test"), red, "h10");
    QCOMPARE(shown(row.seatWidget(0)), red);

    // A player without a photo gets the default picture for the id.
    row.onPlayers({ 10, 20 });
    QCOMPARE(shown(row.seatWidget(1)), emptySeat);
    // An answer with a null image and an empty hash still counts as the player's picture and
    // brings the default picture for id 20.
    players.link.answerVCard(QStringLiteral("20@chat.test"), QImage(), QByteArray());
    QCOMPARE(shown(row.seatWidget(1)), PlayerDb::defaultPicture(20).toImage().convertToFormat(QImage::Format_ARGB32));

    // A cached picture is shown at once; the seat it leaves shows the empty seat again.
    row.onPlayers({ 20 });
    QCOMPARE(seated(row), (Ids { 20, -1 }));
    QCOMPARE(shown(row.seatWidget(1)), emptySeat);
    // 10 comes back as a newcomer in seat 1 and shows red straight from the cache, with no new
    // vCard answer.
    row.onPlayers({ 10, 20 });
    QCOMPARE(shown(row.seatWidget(1)), red);
}

void TestTablePreviewSeats::replacedDatabaseIsNotHeard()
{
    Players first;
    Players second;
    second.cm.setPlayerName(10, QStringLiteral("Annie"));
    TablePreviewPlayersWidget row;
    row.setPlayerDb(&first.db);
    // The same database is set twice before the switch. If that connected to it twice, one
    // connection could outlive the switch and the Old rename below would show.
    row.setPlayerDb(&first.db);
    row.setSeatCount(2);
    row.setPlayerDb(&second.db);
    row.onPlayers({ 10 });
    // Names come from the database set last, so the seat reads Annie from the second connection.
    QCOMPARE(row.seatWidget(0)->screenName(), QStringLiteral("Annie"));

    first.cm.setPlayerName(10, QStringLiteral("Old"));
    QCOMPARE(row.seatWidget(0)->screenName(), QStringLiteral("Annie"));
    second.cm.setPlayerName(10, QStringLiteral("New"));
    QCOMPARE(row.seatWidget(0)->screenName(), QStringLiteral("New"));
}

void TestTablePreviewSeats::clickOnSeatedPlayerAsksForMenu()
{
    Players players;
    TablePreviewPlayersWidget row;
    row.setPlayerDb(&players.db);
    row.setSeatCount(3);
    // Seated in id order: 5 in seat 0 and 10 in seat 1, with seat 2 left empty.
    row.onPlayers({ 5, 10 });
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QSignalSpy menu(&row, &TablePreviewPlayersWidget::userMenuRequested);

    QVERIFY(mjtest::click(row.seatWidget(0)));
    // Clicks at (30, 5) so the position sent with the request can be checked against that point
    // mapped to global coordinates.
    QVERIFY(mjtest::click(row.seatWidget(1), QPoint(30, 5)));
    QCOMPARE(menu.size(), 2);
    // The name as the player chose it, markup and all.
    QCOMPARE(menu[0][0].toString(), QStringLiteral("<b>Eve</b>"));
    QCOMPARE(menu[1][0].toString(), QStringLiteral("Ann"));
    QCOMPARE(menu[1][1].toPoint(), row.seatWidget(1)->mapToGlobal(QPoint(30, 5)));

    // An empty seat and a right click ask for nothing.
    QVERIFY(mjtest::click(row.seatWidget(2)));
    QVERIFY(mjtest::click(row.seatWidget(0), std::nullopt, Qt::RightButton));
    // The count is still 2 after the empty-seat click and the right click.
    QCOMPARE(menu.size(), 2);
    mjtest::grab(&row, QStringLiteral("seats"));
}

MJ_TEST_MAIN(TestTablePreviewSeats)
#include "tst_table_preview_seats.moc"
