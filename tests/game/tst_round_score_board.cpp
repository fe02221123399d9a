// The round score board: rows of a tournament or a money round in their order with their
// texts, tournament points from the rankings, names and pictures that follow the directory,
// closing, dragging by the title, a language change, and pictures of both kinds of board.

#include "app/Identity.h"
#include "base/Utils.h"
#include "domain/LobbyValues.h"
#include "game/RoundScoreBoard.h"
#include "game/RoundScoreWidget.h"

#include "support/FakeNameDirectories.h"
#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

using Ids = QList<qint32>;
using Points = QList<QPoint>;

namespace {

// Warns with the name when no child of type T has that name, then returns null, so a failing
// lookup says which child it was.
template <typename T> T* child(QWidget* parent, const char* name)
{
    auto* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qWarning() << "no child" << name;
    return found;
}

// Gives "<missing>" instead of dereferencing null, so an absent label fails a text comparison
// rather than crashing.
QString text(QWidget* parent, const char* name)
{
    auto* label = child<QLabel>(parent, name);
    return label ? label->text() : QStringLiteral("<missing>");
}

// Defaults to 64 pixels, the size of a row's avatar frame checked in form().
QPixmap solid(QColor colour, int size = 64)
{
    QPixmap picture(size, size);
    picture.fill(colour);
    return picture;
}

// A table window holding the board, with the two directories the board reads.
struct Fixture {
    // Player directory the board reads names and pictures from. The tests set names and pictures
    // on it before filling and change them while the board is open.
    mjtest::FakePlayerDirectory players;
    // Table-name directory that gives the title of a money board.
    mjtest::FakeTableNames tableNames;
    QWidget window;
    // Created with the window as its Qt parent, so it is deleted together with the window when the
    // fixture goes out of scope.
    RoundScoreBoard* board;

    Fixture()
        : board(nullptr)
    {
        // The board is placed at (200, 40) inside an 800 by 600 window, a layout the drag rows
        // depend on.
        window.resize(800, 600);
        board = new RoundScoreBoard(&players, &tableNames, &window);
        board->move(200, 40);
        window.show();
    }

    // Maps each shown row back to a player by asking the board which row belongs to each id
    // recorded by fill. A row that matches no id gives -1.
    Ids order() const
    {
        Ids ids;
        for (RoundScoreWidget* row : board->rows()) {
            // The row's player is the one whose name it shows.
            qint32 found = -1;
            // Scans every id fill has recorded. When an id was recorded twice, the last match is
            // the one kept.
            for (qint32 id : known) {
                if (board->row(id) == row)
                    found = id;
            }
            ids << found;
        }
        return ids;
    }
    // One text for each row in the board's order, taken from the named label, with "<missing>"
    // where a row lacks it.
    QStringList column(const char* name) const
    {
        QStringList texts;
        for (RoundScoreWidget* row : board->rows())
            texts << text(row, name);
        return texts;
    }
    // Records the ids before filling so that order() can map rows back to players. The list is
    // never cleared, so ids from earlier fills stay and simply match no row.
    void fill(const TournamentRoundScores& scores)
    {
        for (const auto& score : scores)
            known << score.playerId;
        board->setRoundScores(scores);
    }
    void fill(const MonetaryRoundScores& scores)
    {
        for (const auto& score : scores)
            known << score.playerId;
        board->setMonetaryRoundScores(scores);
    }

    // Every player id passed to either fill, in order, across all calls.
    Ids known;
};

// currentRound counts from zero: in titles(), 2 of 5 is shown as "Round 3/5".
TournamentInfo tournament(const QString& name, int currentRound, int rounds)
{
    TournamentInfo info;
    info.id = 77;
    info.name = name;
    info.currentRound = currentRound;
    info.numberOfRounds = rounds;
    return info;
}

// Carries a raw name of its own. The titles checked in titles() come from the table-name directory
// instead.
TableInfo table(qint32 id)
{
    TableInfo info;
    info.id = id;
    info.name = QStringLiteral("Raw name %1").arg(id);
    return info;
}

// A pointer pressed on the board, moved through points of the window and released where it
// ended, as the platform reports it: each event's position relative to where the board is
// at that moment.
void pointerDrag(QWidget* board, QPoint pressAt, Qt::MouseButton button, const Points& path)
{
    QWidget* window = board->parentWidget();
    // The pointer is tracked in the window's coordinates, so a point on the path stays fixed while
    // the board moves under it.
    QPoint pointer = board->mapTo(window, pressAt);
    auto send = [&](QEvent::Type type, Qt::MouseButton changed, Qt::MouseButtons held) {
        // The local position is worked out again from where the board is now. After the board
        // moves, the same window point lands elsewhere on the board, as it would for a real
        // pointer.
        const QPoint local = board->mapFrom(window, pointer);
        QMouseEvent event(type, local, board->mapToGlobal(local), changed, held, Qt::NoModifier);
        // Delivered to the board itself, not to whichever child lies under the point.
        qApp->notify(board, &event);
    };
    // The press names the button both as the one that changed and as the one held. Moves hold it
    // without changing it, and the release changes it and leaves nothing held.
    send(QEvent::MouseButtonPress, button, button);
    for (QPoint at : path) {
        pointer = at;
        send(QEvent::MouseMove, Qt::NoButton, button);
    }
    send(QEvent::MouseButtonRelease, button, Qt::NoButton);
}

}

class TestRoundScoreBoard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void tournamentRows_data();
    void tournamentRows();
    void moneyRows_data();
    void moneyRows();
    void halfPoints_data();
    void halfPoints();
    void titles();
    void tournamentPoints();
    void refillReplacesRows();
    void liveNamesAndPictures();
    void close();
    void drag_data();
    void drag();
    void languageChange();
    void japanese();
    void gallery_data();
    void gallery();
};

void TestRoundScoreBoard::initTestCase()
{
    registerResourceBundles();
    setupSearchPaths({});
}

// Before any info or scores arrive, the board shows "Tournament 1" and "Round 1", and a lone row
// shows its labels and layout.
void TestRoundScoreBoard::form()
{
    Fixture f;
    // Hidden inside the shown window until a round ends.
    QVERIFY(f.window.isVisible());
    QVERIFY(f.board->isHidden());
    QCOMPARE(f.board->objectName(), QStringLiteral("RoundScoreBoard"));
    QCOMPARE(f.board->size(), QSize(358, 518));
    QCOMPARE(child<QLabel>(f.board, "titleLabel")->geometry(), QRect(0, 15, 358, 20));
    QCOMPARE(child<QLabel>(f.board, "roundLabel")->geometry(), QRect(0, 37, 358, 17));
    QCOMPARE(child<QPushButton>(f.board, "closeButton")->geometry(), QRect(136, 475, 86, 28));
    QCOMPARE(text(f.board, "titleLabel"), QStringLiteral("Tournament 1"));
    QCOMPARE(text(f.board, "roundLabel"), QStringLiteral("Round 1"));
    QCOMPARE(child<QPushButton>(f.board, "closeButton")->text(), QStringLiteral("Close"));

    // A row built on its own, outside any board, shows the tournament texts by default.
    RoundScoreWidget row(RoundScoreWidget::TournamentRound);
    QCOMPARE(row.objectName(), QStringLiteral("RoundScoreWidget"));
    QCOMPARE(row.size(), QSize(334, 94));
    QCOMPARE(child<QLabel>(&row, "avatar")->geometry(), QRect(13, 14, 64, 64));
    QCOMPARE(child<QLabel>(&row, "screenName")->geometry(), QRect(95, 10, 241, 18));
    QCOMPARE(child<QWidget>(&row, "widget")->geometry(), QRect(106, 27, 216, 65));
    QCOMPARE(text(&row, "mahjongPointsLabel"), QStringLiteral("Mahjong points:"));
    QCOMPARE(text(&row, "roundResultsLabel"), QStringLiteral("Round results:"));
    QCOMPARE(text(&row, "tournamentPointsLabel"), QStringLiteral("Tournament points:"));
    // Nothing known yet about the tournament points.
    QCOMPARE(text(&row, "tournamentPoints"), QStringLiteral("?"));
    QVERIFY(child<QLabel>(&row, "tournamentPoints")->alignment() & Qt::AlignRight);
}

// Scores are {player id, mahjong points, round result in half points}. Rows sort by result first
// and then by points, both descending.
void TestRoundScoreBoard::tournamentRows_data()
{
    QTest::addColumn<TournamentRoundScores>("scores");
    QTest::addColumn<QStringList>("names"); // of the ids in the scores' order; empty: not known
    QTest::addColumn<Ids>("order");
    QTest::addColumn<QStringList>("points");
    QTest::addColumn<QStringList>("results");

    // Results 8 and 8 tie, so points 3 over 1 put player 5 before 9. Player 2's -4 half points
    // read "-2".
    QTest::addRow("by result, then points")
        << TournamentRoundScores { { 2, 0, -4 }, { 9, 1, 8 }, { 5, 3, 8 } } << QStringList { "Ann", "Bo", "Cy" }
        << Ids { 5, 9, 2 } << QStringList { "3", "1", "0" } << QStringList { "4", "4", "-2" };
    // A result of 3 half points (1.5) beats 2 (1), even though the other player has far more
    // points.
    QTest::addRow("result before points")
        << TournamentRoundScores { { 1, 90, 2 }, { 2, 10, 3 } } << QStringList { "Ann", "Bo" } << Ids { 2, 1 }
        << QStringList { "10", "90" } << QStringList { "1.5", "1" };
    // At equal results and points the greater name by code units comes first: lower-case
    // letters after capitals, whatever the locale's collation says.
    QTest::addRow("tie: greater name first")
        << TournamentRoundScores { { 1, 4, 6 }, { 2, 4, 6 }, { 3, 4, 6 } } << QStringList { "Bob", "ann", "Zed" }
        << Ids { 2, 3, 1 } << QStringList { "4", "4", "4" } << QStringList { "3", "3", "3" };
    // A name not known yet takes part under its placeholder.
    QTest::addRow("tie: placeholder name")
        << TournamentRoundScores { { 7, 0, 0 }, { 8, 0, 0 } } << QStringList { "", "Zed" } << Ids { 7, 8 }
        << QStringList { "0", "0" } << QStringList { "0", "0" };
    // Results tie at -1 half point (-0.5), so points of -2 over -5 put player 4 first.
    QTest::addRow("negative points") << TournamentRoundScores { { 3, -5, -1 }, { 4, -2, -1 } }
                                     << QStringList { "Ann", "Bo" } << Ids { 4, 3 } << QStringList { "-2", "-5" }
                                     << QStringList { "-0.5", "-0.5" };
    QTest::addRow("none") << TournamentRoundScores {} << QStringList {} << Ids {} << QStringList {} << QStringList {};
}

void TestRoundScoreBoard::tournamentRows()
{
    QFETCH(TournamentRoundScores, scores);
    QFETCH(QStringList, names);
    QFETCH(Ids, order);
    QFETCH(QStringList, points);
    QFETCH(QStringList, results);

    Fixture f;
    // Only entries that are not empty are set, so an empty entry leaves the id unknown and its row
    // falls back to the directory's placeholder.
    for (std::size_t i = 0; i < scores.size(); ++i) {
        if (!names.at(int(i)).isEmpty())
            f.players.names[scores[i].playerId] = names.at(int(i));
    }
    f.board->setTournamentInfo(tournament(QStringLiteral("Spring Cup"), 0, 3));
    f.fill(scores);
    f.board->show();

    QVERIFY(f.board->isTournamentBoard());
    QCOMPARE(f.order(), order);
    QCOMPARE(f.column("mahjongPoints"), points);
    QCOMPARE(f.column("roundResults"), results);
    QStringList zeros;
    for (std::size_t i = 0; i < scores.size(); ++i)
        zeros << QStringLiteral("0");
    // Before any rankings arrive, a filled row shows 0 tournament points, not the "?" of a row
    // outside a board.
    QCOMPARE(f.column("tournamentPoints"), zeros);
    for (int i = 0; i < int(f.board->rows().size()); ++i) {
        RoundScoreWidget* row = f.board->rows()[std::size_t(i)];
        QCOMPARE(row->kind(), RoundScoreWidget::TournamentRound);
        // Rows stack from y 55 in steps of 95, which is a height of 94 plus a one-pixel gap. The
        // fourth row therefore starts at 340.
        QCOMPARE(row->geometry(), QRect(11, 55 + 95 * i, 334, 94));
        QVERIFY(row->isVisible());
        // The expected name is the directory's answer for the expected id, so rows that show the
        // placeholder are covered too.
        QCOMPARE(text(row, "screenName"), f.players.screenname(order.at(i)));
        QCOMPARE(text(row, "mahjongPointsLabel"), QStringLiteral("Mahjong points:"));
        for (const char* shown : { "roundResultsLabel", "roundResults", "tournamentPointsLabel", "tournamentPoints" })
            QVERIFY2(row->findChild<QLabel*>(QLatin1String(shown))->isVisible(), shown);
    }
}

// Money scores are {player id, mahjong points, balance in cents}. Rows sort by balance first and
// then by points, both descending.
void TestRoundScoreBoard::moneyRows_data()
{
    QTest::addColumn<MonetaryRoundScores>("scores");
    QTest::addColumn<Ids>("order");
    QTest::addColumn<QStringList>("balances");

    // Balances in cents: 2500 reads "$25" and -1250 reads "-$12.50". Whole dollars drop the cents.
    QTest::addRow("balances") << MonetaryRoundScores { { 1, 20, -1250 }, { 2, 5, 2500 }, { 3, 40, 0 } }
                              << Ids { 2, 3, 1 } << QStringList { "$25", "$0", "-$12.50" };
    // Both balances read "$1", so points of 35 over 20 put player 2 first.
    QTest::addRow("equal balances, points decide")
        << MonetaryRoundScores { { 1, 20, 100 }, { 2, 35, 100 } } << Ids { 2, 1 } << QStringList { "$1", "$1" };
    // Balances past 32 bits keep their order and their digits.
    QTest::addRow("large") << MonetaryRoundScores { { 1, 0, 500000000000 }, { 2, 0, 500000000001 } } << Ids { 2, 1 }
                           << QStringList { formatMoney(500000000001), formatMoney(500000000000) };
}

void TestRoundScoreBoard::moneyRows()
{
    QFETCH(MonetaryRoundScores, scores);
    QFETCH(Ids, order);
    QFETCH(QStringList, balances);

    Fixture f;
    // Table 12 has no name in the directory here, since only the rows are checked.
    f.board->setTableInfo(table(12));
    f.fill(scores);
    f.board->show();

    QVERIFY(!f.board->isTournamentBoard());
    QCOMPARE(f.order(), order);
    QCOMPARE(f.column("mahjongPoints"), balances);
    for (int i = 0; i < int(f.board->rows().size()); ++i) {
        RoundScoreWidget* row = f.board->rows()[std::size_t(i)];
        QCOMPARE(row->kind(), RoundScoreWidget::MoneyRound);
        QCOMPARE(row->geometry(), QRect(11, 55 + 95 * i, 334, 94));
        // In a money row the first value label is retitled "Round balance:" and holds the balance.
        // The three tournament labels are hidden.
        QCOMPARE(text(row, "mahjongPointsLabel"), QStringLiteral("Round balance:"));
        QVERIFY(row->findChild<QLabel*>(QStringLiteral("mahjongPoints"))->isVisible());
        for (const char* hidden : { "roundResultsLabel", "roundResults", "tournamentPointsLabel", "tournamentPoints" })
            QVERIFY2(row->findChild<QLabel*>(QLatin1String(hidden))->isHidden(), hidden);
    }
}

// Each row gives a value in half points and its expected text. The text shows half the value, for
// example 3 as "1.5".
void TestRoundScoreBoard::halfPoints_data()
{
    QTest::addColumn<qint64>("halfPoints");
    QTest::addColumn<QString>("shown");

    QTest::addRow("zero") << qint64(0) << "0";
    QTest::addRow("whole") << qint64(8) << "4";
    QTest::addRow("half") << qint64(3) << "1.5";
    QTest::addRow("negative half") << qint64(-1) << "-0.5";
    // 1999998 half points is 999999, still six digits, so no exponent appears.
    QTest::addRow("six digits") << qint64(1999998) << "999999";
    // Past six significant digits the general format turns to an exponent.
    QTest::addRow("seven digits") << qint64(2000000) << "1e+06";
    // Ten billion does not fit in 32 bits, and the qint64 column carries it whole. Half of it,
    // five billion, reads "5e+09".
    QTest::addRow("past 32 bits") << qint64(10000000000) << "5e+09";
}

void TestRoundScoreBoard::halfPoints()
{
    QFETCH(qint64, halfPoints);
    QFETCH(QString, shown);

    // Both the round result and the tournament points take half points and show the same text.
    // Their getters return the stored half-point count unchanged.
    RoundScoreWidget row(RoundScoreWidget::TournamentRound);
    row.setRoundResult(halfPoints);
    row.setTournamentPoints(halfPoints);
    QCOMPARE(text(&row, "roundResults"), shown);
    QCOMPARE(text(&row, "tournamentPoints"), shown);
    QCOMPARE(row.roundResult(), halfPoints);
    QCOMPARE(row.tournamentPoints(), halfPoints);
    // The points are whole numbers.
    row.setMahjongPoints(-7);
    QCOMPARE(text(&row, "mahjongPoints"), QStringLiteral("-7"));
    QCOMPARE(row.mahjongPoints(), -7);
}

void TestRoundScoreBoard::titles()
{
    Fixture f;
    auto* title = child<QLabel>(f.board, "titleLabel");
    // The organiser's name is shown as it is written, never as markup.
    f.board->setTournamentInfo(tournament(QStringLiteral("<b>Spring</b> & Cup"), 2, 5));
    QCOMPARE(title->text(), QStringLiteral("<b>Spring</b> & Cup"));
    QCOMPARE(title->textFormat(), Qt::PlainText);
    // The round label reads currentRound + 1 over numberOfRounds, so 2 and 5 give "3/5".
    QCOMPARE(text(f.board, "roundLabel"), QStringLiteral("Round 3/5"));

    // The title comes from this directory name, not from the table info's raw name.
    f.tableNames.names[12] = QStringLiteral("<i>Bamboo</i> room");
    f.board->setTableInfo(table(12));
    QCOMPARE(title->text(), QStringLiteral("<i>Bamboo</i> room"));
    QCOMPARE(title->textFormat(), Qt::PlainText);
    // A table board shows "Round results" instead of a round count.
    QCOMPARE(text(f.board, "roundLabel"), QStringLiteral("Round results"));
    // The localized name may arrive while the board is open.
    f.tableNames.rename(12, QStringLiteral("Bamboo hall"));
    QCOMPARE(title->text(), QStringLiteral("Bamboo hall"));

    // Back to a tournament: another table's renaming leaves its title alone.
    f.board->setTournamentInfo(tournament(QStringLiteral("Autumn Cup"), 0, 1));
    // Once a tournament is shown, renaming the earlier table no longer reaches the title.
    f.tableNames.rename(12, QStringLiteral("Elsewhere"));
    QCOMPARE(title->text(), QStringLiteral("Autumn Cup"));
    QCOMPARE(text(f.board, "roundLabel"), QStringLiteral("Round 1/1"));
}

// Rankings are in half points too, and they reach only the rows whose player they name.
void TestRoundScoreBoard::tournamentPoints()
{
    Fixture f;
    f.fill(TournamentRoundScores { { 5, 3, 8 }, { 9, 1, 4 }, { 2, 0, -4 } });
    QCOMPARE(f.order(), (Ids { 5, 9, 2 }));

    // Player 40 has no row; player 2 has no ranking.
    f.board->updateTournamentPoints(TournamentRankings {
        { 9, QStringLiteral("Bo"), 7, 0, false, 0 },
        { 40, QStringLiteral("Elsewhere"), 100, 0, false, 0 },
        { 5, QStringLiteral("Ann"), -4, 0, false, 0 },
    });
    // In the row order 5, 9, 2: -4 halves to "-2" and 7 to "3.5", and player 2, with no ranking,
    // reads "0". Player 40's ranking is dropped.
    QCOMPARE(f.column("tournamentPoints"), (QStringList { "-2", "3.5", "0" }));
    QCOMPARE(f.board->row(9)->tournamentPoints(), qint64(7));
    QVERIFY(!f.board->row(40));
    // The rows keep their places.
    QCOMPARE(f.order(), (Ids { 5, 9, 2 }));

    // Later rankings replace the earlier ones whole: a player missing from them reads 0.
    f.board->updateTournamentPoints(TournamentRankings { { 2, QStringLiteral("Cy"), 12, 0, false, 0 } });
    // Player 2's 12 half points read "6", while players 5 and 9, absent from these rankings, fall
    // back to "0".
    QCOMPARE(f.column("tournamentPoints"), (QStringList { "0", "0", "6" }));
}

// A second fill deletes the earlier rows rather than hiding them, and the board's kind follows the
// latest fill.
void TestRoundScoreBoard::refillReplacesRows()
{
    Fixture f;
    f.fill(TournamentRoundScores { { 5, 3, 8 }, { 9, 1, 4 } });
    // QPointer turns null when the row it watches is destroyed, which is how the refill's deletion
    // is seen.
    QPointer<RoundScoreWidget> old = f.board->row(5);
    QVERIFY(old);

    f.fill(MonetaryRoundScores { { 9, 0, 300 } });
    QVERIFY(!old);
    QCOMPARE(f.board->rows().size(), std::size_t(1));
    // Counting the board's children, not just rows(), shows that no old row lingers as a hidden
    // child.
    QCOMPARE(f.board->findChildren<RoundScoreWidget*>().size(), qsizetype(1));
    QVERIFY(!f.board->row(5));
    QCOMPARE(f.board->row(9)->kind(), RoundScoreWidget::MoneyRound);
    QVERIFY(!f.board->isTournamentBoard());
    // A player no longer on the board is not looked at.
    f.players.setName(5, QStringLiteral("Gone"));
    // Player 9 has no name set and so shows the placeholder. Renaming player 5 must not disturb
    // it.
    QCOMPARE(text(f.board->row(9), "screenName"), QStringLiteral("player-9"));
}

// Rows keep following the player directory after the fill. A changed name or picture reaches only
// the matching row.
void TestRoundScoreBoard::liveNamesAndPictures()
{
    Fixture f;
    f.players.pictures[5] = solid(Qt::red);
    f.fill(TournamentRoundScores { { 5, 3, 8 }, { 9, 1, 4 } });
    auto* name9 = child<QLabel>(f.board->row(9), "screenName");
    auto* avatar5 = child<QLabel>(f.board->row(5), "avatar");
    auto* avatar9 = child<QLabel>(f.board->row(9), "avatar");
    QCOMPARE(name9->text(), QStringLiteral("player-9"));
    QCOMPARE(avatar5->pixmap().toImage(), solid(Qt::red).toImage());
    // Player 9's picture is the stock one until its own arrives.
    QCOMPARE(avatar9->pixmap().toImage(), f.players.picture(9, true).toImage());

    // The markup is shown exactly as written, and only in player 9's row.
    f.players.setName(9, QStringLiteral("<b>Bo</b>"));
    QCOMPARE(name9->text(), QStringLiteral("<b>Bo</b>"));
    QCOMPARE(name9->textFormat(), Qt::PlainText);
    QCOMPARE(text(f.board->row(5), "screenName"), QStringLiteral("player-5"));

    f.players.setPicture(9, solid(Qt::blue));
    QCOMPARE(avatar9->pixmap().toImage(), solid(Qt::blue).toImage());
    QCOMPARE(avatar5->pixmap().toImage(), solid(Qt::red).toImage());
    // Another size is fitted into the frame.
    f.players.setPicture(5, solid(Qt::green, 128));
    // A 128-pixel picture is shown at 64 by 64. Only the size is checked here, not the pixels.
    QCOMPARE(avatar5->pixmap().size(), QSize(64, 64));

    // Updates for players without a row change nothing.
    f.players.setName(33, QStringLiteral("Other"));
    f.players.setPicture(33, solid(Qt::black));
    // The column follows the row order, player 5 then player 9.
    QCOMPARE(f.column("screenName"), (QStringList { "player-5", "<b>Bo</b>" }));
}

void TestRoundScoreBoard::close()
{
    Fixture f;
    f.fill(TournamentRoundScores { { 5, 3, 8 } });
    f.board->show();
    QSignalSpy closed(f.board, &RoundScoreBoard::closeClick);
    bool visibleAtSignal = true;
    // The board is the connection's context, so the lambda runs during the click and records
    // whether the board was still visible when the signal arrived.
    connect(f.board, &RoundScoreBoard::closeClick, f.board, [&] { visibleAtSignal = f.board->isVisible(); });

    QVERIFY(mjtest::click(child<QPushButton>(f.board, "closeButton")));
    QCOMPARE(closed.count(), 1);
    QVERIFY(!f.board->isVisible());
    // The board is already hidden by the time closeClick is emitted.
    QVERIFY(!visibleAtSignal);
    // The board remembers what it showed for the window that reports the closing.
    QVERIFY(f.board->isTournamentBoard());
}

// The board keeps the offset it had from the pointer at the press. Pressing at (100, 25) puts the
// pointer at (300, 65) in the window, so moving to (350, 100) moves the board by (50, 35) to (250,
// 75).
void TestRoundScoreBoard::drag_data()
{
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<int>("button");
    QTest::addColumn<Points>("path"); // in the window's coordinates
    QTest::addColumn<QPoint>("end");

    // The board starts at (200, 40); a press at (100, 25) lies on the title.
    QTest::addRow("title") << QPoint(100, 25) << int(Qt::LeftButton) << Points { { 310, 70 }, { 350, 100 } }
                           << QPoint(250, 75);
    // (0, 15) is the title label's top-left corner. The pointer goes from (200, 55) to (210, 65),
    // so the board moves by (10, 10) to (210, 50).
    QTest::addRow("title's edge") << QPoint(0, 15) << int(Qt::LeftButton) << Points { { 210, 65 } } << QPoint(210, 50);
    // y 45 falls in the round label (37 to 53), below the title's 15 to 34, so the board does not
    // move.
    QTest::addRow("below the title") << QPoint(100, 45) << int(Qt::LeftButton) << Points { { 350, 100 } }
                                     << QPoint(200, 40);
    QTest::addRow("among the rows") << QPoint(100, 200) << int(Qt::LeftButton) << Points { { 350, 300 } }
                                    << QPoint(200, 40);
    // Only the left button drags, even when it is pressed on the title.
    QTest::addRow("right button") << QPoint(100, 25) << int(Qt::RightButton) << Points { { 350, 100 } }
                                  << QPoint(200, 40);
    // Outside the window the board waits where it was and follows again once back inside.
    QTest::addRow("out and back") << QPoint(100, 25) << int(Qt::LeftButton)
                                  << Points { { 350, 100 }, { 900, 100 }, { 350, -5 }, { 300, 120 } }
                                  << QPoint(200, 95);
    // As in the row before, (350, 100) moves the board to (250, 75). Points outside the 800 by 600
    // window then leave it there. Back inside, (300, 120) is measured from the press point (300,
    // 65), which gives (200, 95), while here the release outside keeps (250, 75).
    QTest::addRow("ends outside") << QPoint(100, 25) << int(Qt::LeftButton) << Points { { 350, 100 }, { 350, 700 } }
                                  << QPoint(250, 75);
}

void TestRoundScoreBoard::drag()
{
    QFETCH(QPoint, pressAt);
    QFETCH(int, button);
    QFETCH(Points, path);
    QFETCH(QPoint, end);

    Fixture f;
    f.fill(TournamentRoundScores { { 5, 3, 8 }, { 9, 1, 4 } });
    f.board->show();
    // The column stores the button as an int, so it is cast back here.
    pointerDrag(f.board, pressAt, Qt::MouseButton(button), path);
    QCOMPARE(f.board->pos(), end);

    // Once released, moving the pointer leaves the board alone.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), f.board->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    // A move with no button held, sent after the release, must not start a drag again.
    qApp->notify(f.board, &move);
    QCOMPARE(f.board->pos(), end);
}

// Retranslation is checked on the empty board, then on a tournament board and a money board after
// filling, and the data shown must stay the same through every change.
void TestRoundScoreBoard::languageChange()
{
    Fixture f;
    // The form's own texts before the board is filled.
    mjtest::checkRetranslation("RoundScoreBoard", [&] {
        // The lambda reads the labels again on each call, so each call gives the texts in the
        // language in force at that moment.
        return QStringList { text(f.board, "titleLabel"), text(f.board, "roundLabel"),
            child<QPushButton>(f.board, "closeButton")->text() };
    });

    f.players.names[5] = QStringLiteral("Ann");
    f.board->setTournamentInfo(tournament(QStringLiteral("Spring Cup"), 1, 4));
    f.fill(TournamentRoundScores { { 5, 3, 7 } });
    // A ranking of 9 half points reads "4.5", and the result of 7 reads "3.5".
    f.board->updateTournamentPoints(TournamentRankings { { 5, QStringLiteral("Ann"), 9, 0, false, 0 } });
    RoundScoreWidget* row = f.board->row(5);
    mjtest::checkRetranslation("RoundScoreBoard", [&] {
        return QStringList { text(f.board, "roundLabel"), child<QPushButton>(f.board, "closeButton")->text() };
    });
    mjtest::checkRetranslation("RoundScoreWidget", [&] {
        return QStringList { text(row, "mahjongPointsLabel"), text(row, "roundResultsLabel"),
            text(row, "tournamentPointsLabel") };
    });
    // The data the board shows stays through both changes.
    QCOMPARE(text(f.board, "titleLabel"), QStringLiteral("Spring Cup"));
    QCOMPARE(text(row, "screenName"), QStringLiteral("Ann"));
    QCOMPARE(text(row, "mahjongPoints"), QStringLiteral("3"));
    QCOMPARE(text(row, "roundResults"), QStringLiteral("3.5"));
    QCOMPARE(text(row, "tournamentPoints"), QStringLiteral("4.5"));

    // Refilling the same board with money scores rebuilds the row, so the row is looked up again.
    f.tableNames.names[12] = QStringLiteral("Bamboo hall");
    f.board->setTableInfo(table(12));
    f.fill(MonetaryRoundScores { { 5, 3, -250 } });
    row = f.board->row(5);
    mjtest::checkRetranslation("RoundScoreBoard", [&] { return QStringList { text(f.board, "roundLabel") }; });
    mjtest::checkRetranslation("RoundScoreWidget", [&] { return QStringList { text(row, "mahjongPointsLabel") }; });
    QCOMPARE(text(f.board, "titleLabel"), QStringLiteral("Bamboo hall"));
    // The balance of -250 cents reads "-$2.50".
    QCOMPARE(text(row, "mahjongPoints"), QStringLiteral("-$2.50"));
}

// Installing a translator while the board is open retranslates both the board and its row.
// Removing it brings back the English texts.
void TestRoundScoreBoard::japanese()
{
    Fixture f;
    f.board->setTournamentInfo(tournament(QStringLiteral("Spring Cup"), 1, 4));
    f.fill(TournamentRoundScores { { 5, 3, 7 } });
    RoundScoreWidget* row = f.board->row(5);
    auto texts = [&] {
        return QStringList { text(f.board, "roundLabel"), child<QPushButton>(f.board, "closeButton")->text(),
            text(row, "mahjongPointsLabel"), text(row, "roundResultsLabel"), text(row, "tournamentPointsLabel") };
    };
    const QStringList english = texts();
    QCOMPARE(
        english, (QStringList { "Round 2/4", "Close", "Mahjong points:", "Round results:", "Tournament points:" }));

    // The translator is on the stack, so it is removed again before the function returns.
    QTranslator japanese;
    QVERIFY(japanese.load(QStringLiteral(":/default/translations/mahjong_ja.qm")));
    QVERIFY(QCoreApplication::installTranslator(&japanese));
    QTRY_COMPARE(
        texts(), (QStringList { "ラウンド 2/4", "閉じる", "麻雀点数:", "ラウンド結果:", "トーナメントポイント:" }));
    // Numbers keep their "." decimal point under the Japanese translator.
    QCOMPARE(text(row, "roundResults"), QStringLiteral("3.5"));
    QVERIFY(QCoreApplication::removeTranslator(&japanese));
    QTRY_COMPARE(texts(), english);
}

// Four rows cover the tournament and money boards in English and Japanese. The data tag also names
// the picture that grab saves.
void TestRoundScoreBoard::gallery_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("tournamentRound");

    for (const char* language : { "en", "ja" }) {
        QTest::addRow("round-score-board-tournament-%s", language) << QString::fromLatin1(language) << true;
        QTest::addRow("round-score-board-money-%s", language) << QString::fromLatin1(language) << false;
    }
}

void TestRoundScoreBoard::gallery()
{
    QFETCH(QString, language);
    QFETCH(bool, tournamentRound);

    QTranslator translator;
    // English needs no translator. At the end, removeTranslator on a translator that was never
    // installed just returns false.
    if (language != QLatin1String("en")) {
        QVERIFY(translator.load(QStringLiteral(":/default/translations/mahjong_%1.qm").arg(language)));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    // An application-wide style sheet gives the board its default look. It is cleared at the end
    // so the tests that follow see no style.
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));

    Fixture f;
    f.window.setObjectName(QStringLiteral("galleryTable"));
    f.window.setStyleSheet(QStringLiteral("#galleryTable { background-color: #1f4d2e; }"));
    // At 420 by 580 with the board at (31, 31), the margins come out equal on every side: 420 - 31
    // - 358 = 31 and 580 - 31 - 518 = 31.
    f.window.resize(420, 580);
    f.board->move(31, 31);
    const QStringList pictures { "resources:/avatar-default-blue.png", "resources:/avatar-default-green.png",
        "resources:/avatar-default-brown.png", "resources:/avatar-default-1.png" };
    const Ids ids { 1001, 1002, 1003, 1004 };
    const QStringList names { "Mei", "Kenta", "A rather long screen name of a player", "Oskar" };
    for (int i = 0; i < ids.size(); ++i) {
        f.players.names[ids[i]] = names[i];
        const QPixmap picture(pictures[i]);
        // A stock avatar that does not load stops the test with its path in the message.
        QVERIFY2(!picture.isNull(), qPrintable(pictures[i]));
        f.players.pictures[ids[i]] = picture;
    }
    if (tournamentRound) {
        f.board->setTournamentInfo(tournament(QStringLiteral("Spring Cup"), 2, 4));
        f.fill(TournamentRoundScores { { 1001, 42, 9 }, { 1002, 18, -3 }, { 1003, 30, 4 }, { 1004, 0, -10 } });
        f.board->updateTournamentPoints(TournamentRankings { { 1001, QStringLiteral("Mei"), 21, 0, false, 0 },
            { 1002, QStringLiteral("Kenta"), 5, 0, false, 0 }, { 1003, QStringLiteral("x"), 12, 0, false, 0 },
            { 1004, QStringLiteral("Oskar"), -6, 0, false, 0 } });
    } else {
        f.tableNames.names[12] = QStringLiteral("Bamboo hall");
        f.board->setTableInfo(table(12));
        // Balances in cents, so 12550 reads "$125.50" and -9725 reads "-$97.25".
        f.fill(
            MonetaryRoundScores { { 1001, 42, 12550 }, { 1002, 18, -4025 }, { 1003, 30, 1200 }, { 1004, 0, -9725 } });
    }
    f.board->show();
    // Delivers events still queued, so the sizes and fonts measured below are those the board
    // paints with.
    QCoreApplication::sendPostedEvents();

    // Every row lies above the close button and every value fits its label.
    auto* close = child<QPushButton>(f.board, "closeButton");
    for (RoundScoreWidget* row : f.board->rows()) {
        // With four rows, the last one ends at 55 + 95 * 3 + 93 = 433, since bottom() is top +
        // height - 1. That is above the close button at 475.
        QVERIFY(row->geometry().bottom() < close->geometry().top());
        for (QLabel* label : row->findChildren<QLabel*>()) {
            // Only visible plain-text labels are measured. The screen name is left out, so the
            // long name in the data does not fail the check.
            if (label->isVisible() && label->textFormat() == Qt::PlainText
                && label->objectName() != QLatin1String("screenName"))
                QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                    qPrintable(label->objectName() + ": " + label->text()));
        }
    }
    // grab must return a non-empty result, and the data tag names the picture.
    QVERIFY(!mjtest::grab(&f.window, QString::fromLatin1(QTest::currentDataTag())).isEmpty());

    qApp->setStyleSheet(QString());
    QCoreApplication::removeTranslator(&translator);
}

MJ_TEST_MAIN(TestRoundScoreBoard)
#include "tst_round_score_board.moc"
