// The end-of-hand score board: column order, shown hand, claim marks, score sheets, Payment and
// dora rows, buttons by game type, the countdown, avatars, a new tile set, a language change,
// and pictures of the board in English and Japanese under the real style sheet.

#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "base/Utils.h"
#include "game/ScoreBoard.h"
#include "game/TimerView.h"
#include "scene/DeclaredView.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"
#include "scene/TileView.h"
#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "table/GameClock.h"

#include <QDir>
#include <QFrame>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

namespace {

// A GameClock whose now() always returns the time held in m_now. The field is public, so a test
// can set the next-round time as an offset from the same instant the board reads, and the result
// is the same on every run.
class FixedClock : public GameClock {
public:
    QDateTime now() const override { return m_now; }
    QDateTime m_now = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
};

// Fills only the id, name, score type and hand score of a HandScore; every other field keeps its
// default. An empty name falls back to "P" plus the id, so id 7 becomes "P7". columnsAndShownHand
// relies on this to predict each column's name label. In these tests score type 2 marks the
// winner, 1 a ready hand and 0 a losing hand.
HandScore result(qint32 id, int type, int handScore, const QString& name = {})
{
    HandScore s;
    s.playerId = id;
    s.name = name.isEmpty() ? QStringLiteral("P%1").arg(id) : name;
    s.scoreType = type;
    s.handScore = handScore;
    return s;
}

// Keys the scores by playerId, so of two results with the same id only the last one stays. The
// default end type 2 is the one the claimMarks rows label ron.
EndHand endOf(const std::vector<HandScore>& scores, int endType = 2)
{
    EndHand e;
    e.endType = endType;
    for (const HandScore& s : scores)
        e.scores[s.playerId] = s;
    return e;
}

// Sets only the ruleset and game type. Value fields such as stake and settlement keep their
// defaults unless a test sets them afterwards.
TableInfo tableOf(int ruleset, int gameType = 0)
{
    TableInfo t;
    t.ruleset = ruleset;
    t.gameType = gameType;
    return t;
}

// Turns a braced list of ids into the QList<qint32> type that the data columns declare, so rows
// can stream it directly.
QList<qint32> ids(std::initializer_list<qint32> list)
{
    return QList<qint32>(list);
}

// Puts both sides into one pixel format, so QCOMPARE checks pixels rather than pixmap handles or
// native formats.
QImage imageOf(const QPixmap& p)
{
    return p.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Reads exactly four tab titles. The board is expected to keep four tabs at all times, with empty
// text on tabs that have no player, as the three-player row checks.
QStringList tabTitles(const ScoreBoard& board)
{
    QStringList titles;
    for (int i = 0; i < 4; ++i)
        titles << board.handTabs()->tabText(i);
    return titles;
}

// A winning Classic hand with every part of a sheet, and three others; for the pictures.
EndHand sampleHand(int ruleset)
{
    // The winner, with score type 2. The hand ends with end type 3, the tsumo case in claimMarks.
    // Every sheet section is filled, so the pictures show points, doubles and bonus rows together.
    HandScore winner = result(1002, 2, 320, QStringLiteral("Mei"));
    winner.points = { { QStringLiteral("Mahjong"), 20 }, { QStringLiteral("Pung of dragons"), 8 },
        { QStringLiteral("Concealed kong"), 16 } };
    winner.pointsTotal = 44;
    winner.doubles = { { QStringLiteral("Dragon pung"), 1 }, { QStringLiteral("Self-drawn"), 1 } };
    winner.doublesTotal = 2;
    winner.bonusPoints = { { QStringLiteral("Flower"), 4 } };
    winner.settlement = 960;
    winner.currentScore = 2960;
    winner.payment = 960;
    // Each group pairs its tiles with a highlight number. In handTiles this number acts as a
    // one-based position with 0 for none: 2 lights tile item 1, while 0, or a number past the
    // group's size, lights nothing.
    winner.highlightedGroups = { { { tile(1), tile(2), tile(3) }, 0 }, { { tile(31), tile(31), tile(31) }, 0 },
        { { tile(14), tile(15), tile(16) }, 2 }, { { tile(22), tile(22), tile(22), tile(22) }, 0 },
        { { tile(9), tile(9) }, 0 } };
    EndHand e = endOf({ winner }, 3);
    const char* names[] = { "Jun", "Ana", "Kenta" };
    for (int i = 0; i < 3; ++i) {
        // Only for rulesets 2 to 4, which get a ready mark in claimMarks, is the first loser a
        // ready hand (type 1). All other losers are type 0. Their hand scores run 16, 12 and 8 for
        // i = 0, 1, 2.
        HandScore loser = result(1003 + i, ruleset >= 2 && ruleset <= 4 && i == 0 ? 1 : 0, 16 - 4 * i, names[i]);
        loser.points = { { QStringLiteral("Pung"), 4 }, { QStringLiteral("Kong"), 8 + 4 * i } };
        // Matches the sum of the two rows: 4 + (8 + 4i), which gives 12, 16 and 20.
        loser.pointsTotal = 12 + 4 * i;
        loser.settlement = -320;
        // Gives standings of 1680, 1580 and 1480, so each loser's total label differs.
        loser.currentScore = 1680 - 100 * i;
        loser.payment = -320;
        loser.highlightedGroups = { { { tile(4), tile(5), tile(6) }, 0 }, { { tile(18), tile(18) }, 0 } };
        e.scores[loser.playerId] = loser;
    }
    // Every ruleset gets dora tiles, so the dora frame shows in both pictures. Only rulesets 2 to
    // 4 also get an ura dora tile.
    e.doraTiles = { tile(7), tile(27) };
    if (ruleset >= 2 && ruleset <= 4)
        e.uraDoraTiles = { tile(12) };
    return e;
}

}

// A fresh TileGraphics and installation are built for every test function and dropped after it, so
// tile changes made by newTileSet cannot leak into other tests. The translations manager lives for
// the whole case, so language tests can switch to another language and back.
class TestScoreBoard : public QObject {
    Q_OBJECT

private:
    // Created in init and reset in cleanup only after m_installation, which was built from this
    // object's raw pointer.
    std::unique_ptr<TileGraphics> m_graphics;
    // Built from m_graphics' raw pointer, so it must not outlive m_graphics; cleanup resets it
    // first for that reason.
    std::unique_ptr<mj::Installation<TileGraphics>> m_installation;
    std::unique_ptr<TranslationsManager> m_translations;

private slots:
    void initTestCase()
    {
        // Resource bundles and search paths must be registered before any "textimages:" or
        // "avatars:" pixmap is loaded; otherwise those pixmaps come back null.
        registerResourceBundles();
        setupSearchPaths({});
        m_translations = std::make_unique<TranslationsManager>();
        // Every expected string in these tests is English, so a failure here stops the whole case
        // rather than letting each test fail on its own.
        QVERIFY(m_translations->setLanguage(QStringLiteral("en")));
    }

    void init()
    {
        // The cache goes to the temp directory and no pre-rendered folders are listed. With a
        // pixel ratio of 1.0, tile sizes come from the images set below and not from the screen
        // the tests run on.
        TileGraphics::Options options;
        options.folders.userCache = QDir::tempPath() + QStringLiteral("/tilesets");
        options.folders.preRendered.clear();
        options.devicePixelRatio = 1.0;
        m_graphics = std::make_unique<TileGraphics>(options);
        m_installation = std::make_unique<mj::Installation<TileGraphics>>(m_graphics.get());
        // Default scale for the base set. newTileSet swaps in a 1.5 scale to check that every row
        // grows and its view follows.
        m_graphics->basePainter().setImages(
            std::make_unique<TileImages>(TileGraphics::sources(0, 0), TileScale {}, 1.0));
    }

    void cleanup()
    {
        // The installation holds a raw pointer to the graphics, so it is released before them.
        m_installation.reset();
        m_graphics.reset();
    }

    void cleanupTestCase() { m_translations.reset(); }

    void newBoard();
    void columnsAndShownHand_data();
    void columnsAndShownHand();
    void emptyHandEndShowsFirstTab();
    void namesAreText();
    void claimMarks_data();
    void claimMarks();
    void scoreSheet_data();
    void scoreSheet();
    void totalRuleIsWiderThanTheTotal_data();
    void totalRuleIsWiderThanTheTotal();
    void paymentRows_data();
    void paymentRows();
    void doraRows_data();
    void doraRows();
    void nextStepButton_data();
    void nextStepButton();
    void handTiles();
    void avatars();
    void readyAndClose();
    void countdown_data();
    void countdown();
    void buttonSignals();
    void newTileSet();
    void languageChangeMarksEveryText();
    void languageChangeSwapsTextImages();
    void gallery();
};

// A board parented to a table starts hidden and already carries every named child widget. Each
// name is printed if it is missing. Before any settlement the tabs carry place names, and tab 0 is
// current.
void TestScoreBoard::newBoard()
{
    QWidget table;
    table.resize(1000, 700);
    ScoreBoard board(&table);
    QVERIFY(board.isHidden());
    QCOMPARE(board.windowTitle(), QStringLiteral("Scores"));
    QVERIFY(board.findChild<QFrame*>(QStringLiteral("ScoreBoard")));
    for (const char* name : { "topFrame4", "avatar1", "name2", "exclamation3", "score4", "total1", "graphicsView4",
             "doraTilesLabel", "uraDoraTilesLable", "doraTilesView", "uraDoraTilesView", "bottomFrame" })
        QVERIFY2(board.findChild<QWidget*>(QLatin1String(name)), name);
    QCOMPARE(board.findChild<TimerView*>(QStringLiteral("nextRoundTimer")), board.nextRoundTimer());
    QCOMPARE(board.content()->minimumSize(), QSize(736, 536));
    QCOMPARE(board.handTabs()->height(), 107);
    QCOMPARE(tabTitles(board),
        QStringList({ QStringLiteral("Winning Hand"), QStringLiteral("2:nd place"), QStringLiteral("3:rd place"),
            QStringLiteral("4:th place") }));
    QCOMPARE(board.handTabs()->currentIndex(), 0);

    // The table is shown first, because isVisible is false while any ancestor is hidden. By
    // default the ready and leave buttons show, close is hidden, and the countdown stays hidden
    // until a next-round time is set.
    table.show();
    board.showAndRaise(true);
    QVERIFY(board.readyButton()->isVisible());
    QVERIFY(board.leaveButton()->isVisible());
    QVERIFY(!board.closeButton()->isVisible());
    QVERIFY(!board.nextRoundLabel()->isVisible());
    QVERIFY(!board.nextRoundTimer()->isVisible());
    QCOMPARE(board.readyButton()->text(), QStringLiteral("Ready"));
}

// Columns put the winner first, then the others by falling hand score, with ties going to the
// lower id. For example, scores 3:20, 5:win, 7:20 and 9:30 give 5, 9, 3, 7. The shown hand is the
// own player's, or the first column's when the own player has no tab. With five results,
// columnOrder keeps all five, but only four tabs exist, so player 1 in fifth place leaves column
// one (player 5) shown.
void TestScoreBoard::columnsAndShownHand_data()
{
    QTest::addColumn<EndHand>("endHand");
    QTest::addColumn<qint32>("own");
    QTest::addColumn<QList<qint32>>("order");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<qint32>("shown");

    const QString win = QStringLiteral("Winning hand");
    const QString lose = QStringLiteral("Losing hand");
    const QString ready = QStringLiteral("Ready hand");
    const EndHand winnerFirst = endOf({ result(3, 0, 20), result(5, 2, 10), result(7, 0, 20), result(9, 0, 30) });
    QTest::newRow("winner, then by score, ties by id")
        << winnerFirst << qint32(7) << ids({ 5, 9, 3, 7 }) << QStringList { win, lose, lose, lose } << qint32(5);
    const EndHand draw = endOf({ result(2, 1, 0), result(4, 0, 0), result(6, 1, 0), result(8, 0, 0) }, 4);
    QTest::newRow("draw, own hand shown")
        << draw << qint32(8) << ids({ 2, 4, 6, 8 }) << QStringList { ready, lose, ready, lose } << qint32(8);
    QTest::newRow("draw, spectator sees the first column")
        << draw << qint32(99) << ids({ 2, 4, 6, 8 }) << QStringList { ready, lose, ready, lose } << qint32(2);
    QTest::newRow("three players") << endOf({ result(1, 0, 5), result(2, 2, 1), result(3, 0, 9) }) << qint32(1)
                                   << ids({ 2, 3, 1 }) << QStringList { win, lose, lose, QString() } << qint32(2);
    QTest::newRow("five results, the fifth kept but not shown")
        << endOf({ result(1, 0, 1), result(2, 0, 2), result(3, 0, 3), result(4, 0, 4), result(5, 0, 5) }) << qint32(1)
        << ids({ 5, 4, 3, 2, 1 }) << QStringList { lose, lose, lose, lose } << qint32(5);
    QTest::newRow("own player fifth: not in a tab, first tab")
        << endOf({ result(1, 0, 1), result(2, 0, 2), result(3, 0, 3), result(4, 0, 4), result(5, 0, 5) }) << qint32(99)
        << ids({ 5, 4, 3, 2, 1 }) << QStringList { lose, lose, lose, lose } << qint32(5);
}

// Every column past the number of results must have an empty name, sheet and total. A fifth result
// has no column, so the loop never checks it.
void TestScoreBoard::columnsAndShownHand()
{
    QFETCH(EndHand, endHand);
    QFETCH(qint32, own);
    QFETCH(QList<qint32>, order);
    QFETCH(QStringList, titles);
    QFETCH(qint32, shown);

    // Every result has a line to show in its sheet.
    for (auto& entry : endHand.scores)
        entry.second.points = { { QStringLiteral("Base"), 10 } };
    // Built with no parent and never shown; only texts and tab state are checked here.
    ScoreBoard board;
    board.showSettlement(endHand, own, tableOf(0));
    QCOMPARE(board.columnOrder(), order);
    QCOMPARE(tabTitles(board), titles);
    QCOMPARE(board.shownPlayer(), shown);
    for (int i = 0; i < 4; ++i) {
        const QString name = i < order.size() ? QStringLiteral("P%1").arg(order[i]) : QString();
        QCOMPARE(board.nameLabel(i)->text(), name);
        QCOMPARE(board.scoreSheetView(i)->toPlainText().isEmpty(), i >= order.size());
        QCOMPARE(board.totalLabel(i)->text().isEmpty(), i >= order.size());
    }
}

// With winner 2 first, then 3 (score 3), then player 1 (score 1), showHandOf(1) selects tab 2. A
// later settlement with no results must then go back to tab 0 and clear every column's name,
// total, claim mark and tiles.
void TestScoreBoard::emptyHandEndShowsFirstTab()
{
    ScoreBoard board;
    board.showSettlement(endOf({ result(1, 0, 1), result(2, 2, 2), result(3, 0, 3) }), 1, tableOf(0));
    board.showHandOf(1);
    QCOMPARE(board.handTabs()->currentIndex(), 2);

    board.showSettlement(endOf({}), 1, tableOf(0));
    QCOMPARE(board.columnOrder(), QList<qint32>());
    QCOMPARE(board.handTabs()->currentIndex(), 0);
    QCOMPARE(tabTitles(board), QStringList({ QString(), QString(), QString(), QString() }));
    for (int i = 0; i < 4; ++i) {
        QVERIFY(board.nameLabel(i)->text().isEmpty());
        QVERIFY(board.totalLabel(i)->text().isEmpty());
        QVERIFY(board.claimMarkLabel(i)->pixmap().isNull());
        QCOMPARE(board.handGroup(i)->meldCount(), 0);
    }
}

// A name with markup and an ampersand must come back unchanged and be shown as plain text, so
// nothing in a player's name is rendered as rich text.
void TestScoreBoard::namesAreText()
{
    ScoreBoard board;
    const QString name = QStringLiteral("<b>Mei</b> & <i>co</i>");
    board.showSettlement(endOf({ result(1, 2, 8, name) }), 1, tableOf(0));
    QCOMPARE(board.nameLabel(0)->text(), name);
    QCOMPARE(board.nameLabel(0)->textFormat(), Qt::PlainText);
}

// Player 1 wins (type 2), player 2 is ready (type 1) and player 3 loses (type 0), giving columns
// 1, 2, 3. The winner's mark depends on the end type: 2 gives ron, 3 tsumo and 1 the mahjong
// picture, while 5 gives no winner mark at all. The ready mark appears only for rulesets 2, 3 and
// 4, and ruleset 9 gets none. A losing hand never has a mark.
void TestScoreBoard::claimMarks_data()
{
    QTest::addColumn<int>("ruleset");
    QTest::addColumn<int>("endType");
    // Expected picture per column: the winner, then a ready hand, then a losing hand.
    QTest::addColumn<QStringList>("marks");

    const QString tenpai = QStringLiteral("textimages:claim-tenpai.png");
    QTest::newRow("Japanese Riichi, ron") << 3 << 2 << QStringList { "textimages:claim-ron.png", tenpai, "" };
    QTest::newRow("EMA Riichi, tsumo") << 2 << 3 << QStringList { "textimages:claim-tsumo.png", tenpai, "" };
    QTest::newRow("Kansai Riichi, end type 1")
        << 4 << 1 << QStringList { "textimages:claim-mahjong-game-view.png", tenpai, "" };
    QTest::newRow("Classic, ron: winner only") << 0 << 2 << QStringList { "textimages:claim-ron.png", "", "" };
    QTest::newRow("Hong Kong, tsumo: winner only") << 5 << 3 << QStringList { "textimages:claim-tsumo.png", "", "" };
    QTest::newRow("Japanese Riichi, washout: ready hands only") << 3 << 5 << QStringList { "", tenpai, "" };
    QTest::newRow("unknown ruleset: no ready mark") << 9 << 2 << QStringList { "textimages:claim-ron.png", "", "" };
}

// Each expected picture is loaded from resources. A path that fails to load fails the row with the
// path printed, rather than comparing two null images. With three players, column 4 must stay
// empty.
void TestScoreBoard::claimMarks()
{
    QFETCH(int, ruleset);
    QFETCH(int, endType);
    QFETCH(QStringList, marks);

    ScoreBoard board;
    board.showSettlement(endOf({ result(1, 2, 40), result(2, 1, 30), result(3, 0, 20) }, endType), 1, tableOf(ruleset));
    QCOMPARE(board.columnOrder(), ids({ 1, 2, 3 }));
    for (int i = 0; i < 3; ++i) {
        const QPixmap shown = board.claimMarkLabel(i)->pixmap();
        if (marks[i].isEmpty()) {
            QVERIFY2(shown.isNull(), qPrintable(QStringLiteral("column %1").arg(i + 1)));
        } else {
            const QPixmap expected(marks[i]);
            QVERIFY2(!expected.isNull(), qPrintable(marks[i]));
            QCOMPARE(imageOf(shown), imageOf(expected));
        }
    }
    QVERIFY(board.claimMarkLabel(3)->pixmap().isNull());
}

// The expected HTML is compared character by character. Sections run in this order: points,
// doubles, limit hands, bonus points. Points and doubles end in an overlined total, and each
// section is followed by a spacer row. A Hand Score row comes last only when the ruleset shows one
// and the score is above zero. Names are escaped, so < > & appear as entities. Row values are
// grouped ("1,200"), but totals and bonus values are not ("1220", "1000"), and a limit hand's cell
// is empty.
void TestScoreBoard::scoreSheet_data()
{
    QTest::addColumn<HandScore>("score");
    QTest::addColumn<int>("ruleset");
    QTest::addColumn<QString>("html");

    const QString start = QStringLiteral("<table rules=\"groups\" width=\"100%\">");
    const QString end = QStringLiteral("</table>");
    const QString spacer = QStringLiteral("<tr><td colspan=\"2\">&nbsp;</td></tr>\n");
    auto header = [](const QString& t) {
        return QStringLiteral("<tr><td align=\"left\" colspan=\"2\"><u>%1</u></td></tr>\n").arg(t);
    };
    auto row = [](const QString& a, const QString& b) {
        return QStringLiteral("<tr><td align=\"left\">%1</td><td align=\"right\">%2</td></tr>\n").arg(a, b);
    };
    auto total = [](const QString& t) {
        return QStringLiteral("<tr><td></td><td align=\"right\"><span "
                              "style=\"text-decoration:overline;\">&nbsp;&nbsp;%1</span></td></tr>\n")
            .arg(t);
    };

    HandScore full = result(1, 2, 1500);
    full.points = { { QStringLiteral("Mahjong"), 20 }, { QStringLiteral("Kong <b>bold</b>"), 1200 } };
    full.pointsTotal = 1220;
    full.doubles = { { QStringLiteral("Dragon pung"), 1 } };
    full.doublesTotal = 1;
    full.limitHands = { { QStringLiteral("Thirteen orphans & more"), 0 } };
    full.bonusPoints = { { QStringLiteral("Flower"), 1000 } };
    QTest::newRow("Classic, every section, names as text") << full << 0
                                                           << start + header("Points:") + row("Mahjong", "20")
            + row("Kong &lt;b&gt;bold&lt;/b&gt;", "1,200") + total("1220") + spacer + header("Doubles:")
            + row("Dragon pung", "1") + total("1") + spacer + header("Limit hands:")
            + QStringLiteral("<tr><td align=\"left\">Thirteen orphans &amp; more</td><td align=\"right\"></td></tr>\n")
            + spacer + header("Bonus points:") + row("Flower", "1000") + spacer + row("Hand Score", "1,500") + end;

    // Ruleset 5 titles the doubles "Fans:" and omits Hand Score. Ruleset 1 keeps the title
    // "Doubles:" and adds Hand Score, and ruleset 3 omits it. A score of 0 or -8 with no lines
    // leaves only the table tags.
    HandScore fans = result(1, 2, 64);
    fans.doubles = { { QStringLiteral("All pungs"), 3 } };
    fans.doublesTotal = 3;
    QTest::newRow("Hong Kong: Fans, no Hand Score")
        << fans << 5 << start + header("Fans:") + row("All pungs", "3") + total("3") + spacer + end;
    QTest::newRow("International: Doubles and Hand Score")
        << fans << 1
        << start + header("Doubles:") + row("All pungs", "3") + total("3") + spacer + row("Hand Score", "64") + end;
    QTest::newRow("Japanese Riichi: no Hand Score")
        << fans << 3 << start + header("Doubles:") + row("All pungs", "3") + total("3") + spacer + end;
    QTest::newRow("Classic with hand score 0: no Hand Score row") << result(1, 0, 0) << 0 << start + end;
    QTest::newRow("negative hand score: no Hand Score row") << result(1, 0, -8) << 1 << start + end;
}

void TestScoreBoard::scoreSheet()
{
    QFETCH(HandScore, score);
    QFETCH(int, ruleset);
    QFETCH(QString, html);

    // The sheet is built by a static function, so no board or widget is needed.
    QCOMPARE(ScoreBoard::scoreSheet(score, ruleset), html);
}

// Lone narrow totals such as 1 and 11 are where a tight rule would look like a cursor. The third
// row adds a points total, so two overlined fragments are found.
void TestScoreBoard::totalRuleIsWiderThanTheTotal_data()
{
    QTest::addColumn<int>("pointsTotal");
    QTest::addColumn<int>("doublesTotal");
    QTest::addRow("one double") << 0 << 1;
    QTest::addRow("eleven doubles") << 0 << 11;
    QTest::addRow("points and doubles") << 1220 << 1;
}

// The rule over a total must read as a sum line, not hug the digits: over a lone "1" a rule
// exactly as wide as the digit, with the digit's foot below, looks like a text cursor.
void TestScoreBoard::totalRuleIsWiderThanTheTotal()
{
    // Hand score 0 keeps the Hand Score row out, so the overlined fragments are only the section
    // totals.
    QFETCH(int, pointsTotal);
    QFETCH(int, doublesTotal);
    HandScore score = result(1, 2, 0);
    if (pointsTotal != 0) {
        score.points = { { QStringLiteral("Mahjong"), pointsTotal } };
        score.pointsTotal = pointsTotal;
    }
    score.doubles = { { QStringLiteral("Dragon pung"), doublesTotal } };
    score.doublesTotal = doublesTotal;

    // A fixed 10 px font makes the measured widths independent of the platform's default font
    // size.
    QTextDocument sheet;
    QFont font;
    font.setPixelSize(10);
    sheet.setDefaultFont(font);
    sheet.setHtml(ScoreBoard::scoreSheet(score, 0));
    QStringList totals;
    // Every fragment of every block is walked, and only the overlined ones are totals. They are
    // collected in document order, so the points total comes before the doubles total.
    for (QTextBlock block = sheet.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().fontOverline())
                continue;
            const QFontMetricsF metrics(fragment.charFormat().font());
            // The rule's width is the advance of the whole fragment, including its two
            // non-breaking spaces of padding. The number itself is the same text with that padding
            // stripped.
            const QString number = fragment.text().trimmed().remove(QChar::Nbsp);
            totals << number;
            const qreal rule = metrics.horizontalAdvance(fragment.text());
            // At least half a figure beyond the number, so the rule stands out to its left.
            QVERIFY2(rule >= metrics.horizontalAdvance(number) + metrics.horizontalAdvance(QLatin1Char('0')) / 2,
                qPrintable(QStringLiteral("rule of %1 px over %2").arg(rule).arg(number)));
        }
    }
    QStringList expected;
    if (pointsTotal != 0)
        expected << QString::number(pointsTotal);
    expected << QString::number(doublesTotal);
    QCOMPARE(totals, expected);
}

// A Payment row appears in every column once any of the first four results has a non-zero payment.
// A payment on a fifth result has no column, so it adds no rows.
void TestScoreBoard::paymentRows_data()
{
    QTest::addColumn<QList<qint64>>("payments");
    QTest::addColumn<bool>("rows");

    QTest::newRow("no payment anywhere") << QList<qint64> { 0, 0, 0, 0 } << false;
    QTest::newRow("one payment of -150 cents") << QList<qint64> { 0, 0, -150, 0 } << true;
    QTest::newRow("a payment beyond the fourth column only") << QList<qint64> { 0, 0, 0, 0, 500 } << false;
}

// Each total label must hold Settlement and Current Score rows. The current score is formatted by
// QLocale, so 24000 is matched as the locale writes it. Matching between ">" and "<" finds the
// text as the whole content of a cell.
void TestScoreBoard::paymentRows()
{
    QFETCH(QList<qint64>, payments);
    QFETCH(bool, rows);

    std::vector<HandScore> scores;
    for (int i = 0; i < payments.size(); ++i) {
        // Descending hand scores keep the columns in list order.
        HandScore s = result(i + 1, 0, 100 - i);
        s.settlement = -1000 * i;
        s.currentScore = 25000 - 1000 * i;
        s.payment = payments[i];
        scores.push_back(s);
    }
    ScoreBoard board;
    board.showSettlement(endOf(scores), 1, tableOf(0));
    for (int i = 0; i < 4; ++i) {
        const QString text = board.totalLabel(i)->text();
        QVERIFY2(text.contains(QStringLiteral(">Settlement<")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(">Current Score<")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(">%1<").arg(QLocale().toString(25000 - 1000 * i))), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral(">Payment<")), rows);
        // When rows are present, zero payments are shown too, formatted by formatMoney, in the
        // columns that did not pay.
        if (rows)
            QVERIFY2(text.contains(QStringLiteral(">%1<").arg(formatMoney(payments[i], false))), qPrintable(text));
    }
    // This check ensures -150 and 0 format differently, so the per-column match above would notice
    // a swapped value.
    if (rows)
        QVERIFY(formatMoney(-150, false) != formatMoney(0, false));
}

void TestScoreBoard::doraRows_data()
{
    QTest::addColumn<int>("dora");
    QTest::addColumn<int>("uraDora");
    QTest::addColumn<bool>("frameShown");
    QTest::addColumn<bool>("uraShown");

    QTest::newRow("no dora: the whole frame hidden") << 0 << 0 << false << false;
    QTest::newRow("dora without ura dora") << 2 << 0 << true << false;
    QTest::newRow("dora and ura dora") << 3 << 2 << true << true;
}

// The board is shown so that isVisible reflects its own choices. A previous hand with four tiles
// in each row is shown first, so the counts prove that rows are rebuilt and not appended. The ura
// view and label are checked only while the frame shows, because a hidden frame hides them anyway.
// Each dora tile sits in its own one-tile meld with nothing highlighted.
void TestScoreBoard::doraRows()
{
    QFETCH(int, dora);
    QFETCH(int, uraDora);
    QFETCH(bool, frameShown);
    QFETCH(bool, uraShown);

    ScoreBoard board;
    board.showAndRaise(false);
    EndHand e = endOf({ result(1, 2, 8) });
    for (int i = 0; i < dora; ++i)
        e.doraTiles.push_back(tile(std::int8_t(10 + i)));
    for (int i = 0; i < uraDora; ++i)
        e.uraDoraTiles.push_back(tile(std::int8_t(20 + i)));
    // A previous hand with both rows: nothing of it may stay.
    EndHand before = endOf({ result(1, 2, 8) });
    before.doraTiles = { tile(1), tile(2), tile(3), tile(4) };
    before.uraDoraTiles = { tile(5), tile(6), tile(7), tile(8) };
    board.showSettlement(before, 1, tableOf(3));
    board.showSettlement(e, 1, tableOf(3));

    QCOMPARE(board.doraFrame()->isVisible(), frameShown);
    if (frameShown) {
        QCOMPARE(board.uraDoraView()->isVisible(), uraShown);
        QCOMPARE(board.uraDoraLabel()->isVisible(), uraShown);
    }
    QCOMPARE(board.doraGroup()->meldCount(), dora);
    QCOMPARE(board.uraDoraGroup()->meldCount(), uraDora);
    for (int i = 0; i < dora; ++i) {
        QCOMPARE(board.doraGroup()->meld(i)->tiles(), tile_vector { tile(std::int8_t(10 + i)) });
        QVERIFY(!board.doraGroup()->meld(i)->tileItem(0)->isHighlighted());
    }
}

// The same settlement and stake as the test's table are set here, so buyInText gives the text the
// board builds. Game type 0 always reads Ready, with Leave shown. Type 1 reads Next hand without
// Leave. Type 2 reads Next hand until the game is over, then Play with the buy-in, and Leave shows
// again.
void TestScoreBoard::nextStepButton_data()
{
    QTest::addColumn<int>("gameType");
    QTest::addColumn<bool>("gameOver");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("leaveShown");

    ValueColumnType value;
    value.settlement = 1;
    value.stake = 500;
    QTest::newRow("single hand") << 0 << false << "Ready" << true;
    QTest::newRow("single hand, over") << 0 << true << "Ready" << true;
    QTest::newRow("tournament") << 1 << false << "Next hand" << false;
    QTest::newRow("tournament, over") << 1 << true << "Next hand" << false;
    QTest::newRow("full game goes on") << 2 << false << "Next hand" << false;
    QTest::newRow("full game over") << 2 << true << QStringLiteral("Play (%1)").arg(value.buyInText()) << true;
    // Other values leave what the last fill set.
    QTest::newRow("unknown game type keeps the last text") << 7 << true << "Next hand" << false;
}

// The first fill uses game type 1, so the unknown type 7 in the second fill has a known state to
// keep: Next hand, with Leave hidden. The last check confirms the placeholder was replaced.
void TestScoreBoard::nextStepButton()
{
    QFETCH(int, gameType);
    QFETCH(bool, gameOver);
    QFETCH(QString, text);
    QFETCH(bool, leaveShown);

    ScoreBoard board;
    board.showAndRaise(false);
    TableInfo table = tableOf(0, 1);
    table.value.settlement = 1;
    table.value.stake = 500;
    board.showSettlement(endOf({ result(1, 2, 8) }), 1, table);
    EndHand e = endOf({ result(1, 2, 8) });
    e.gameOver = gameOver;
    table.gameType = gameType;
    board.showSettlement(e, 1, table);
    QCOMPARE(board.readyButton()->text(), text);
    QCOMPARE(board.leaveButton()->isVisible(), leaveShown);
    QVERIFY(!text.contains(QStringLiteral("%1")));
}

// Player 6 is the own player but loses, so winner 4 still takes column 0. With two results, column
// 2 has no tiles.
void TestScoreBoard::handTiles()
{
    ScoreBoard board;
    HandScore winner = result(4, 2, 10);
    winner.highlightedGroups
        = { { { tile(1), tile(2), tile(3) }, 2 }, { { tile(31), tile(31) }, 0 }, { { tile(5), tile(5) }, 3 } };
    HandScore loser = result(6, 0, 0);
    loser.highlightedGroups = { { { tile(9), tile(9), tile(9) }, 0 } };
    board.showSettlement(endOf({ winner, loser }), 6, tableOf(0));

    DeclaredView* hand = board.handGroup(0);
    QCOMPARE(hand->meldCount(), 3);
    QCOMPARE(hand->meld(0)->tiles(), (tile_vector { tile(1), tile(2), tile(3) }));
    QCOMPARE(hand->meld(1)->tiles(), (tile_vector { tile(31), tile(31) }));
    QVERIFY(!hand->meld(0)->tileItem(0)->isHighlighted());
    QVERIFY(hand->meld(0)->tileItem(1)->isHighlighted());
    QVERIFY(!hand->meld(1)->tileItem(0)->isHighlighted());
    // A highlight beyond the group marks nothing.
    QVERIFY(!hand->meld(2)->tileItem(0)->isHighlighted());
    QVERIFY(!hand->meld(2)->tileItem(1)->isHighlighted());
    QCOMPARE(board.handGroup(1)->meldCount(), 1);
    QCOMPARE(board.handGroup(2)->meldCount(), 0);
    // Fitted: the view's scene is the hand's extent, and it is not empty.
    const QRectF extent = hand->childrenBoundingRect();
    QVERIFY(extent.width() > 0);
    QCOMPARE(board.handView(0)->sceneRect(), extent);

    // The board is filled anew: the old tiles go.
    board.showSettlement(endOf({ loser }), 6, tableOf(0));
    QCOMPARE(board.handGroup(0)->meldCount(), 1);
    QCOMPARE(board.handGroup(1)->meldCount(), 0);
}

// The five results order as 5, 4, 3, 2, 1, so player 4 sits in column 1. Player 1 in fifth place
// and the unknown id 42 change no label, and the red picture stays. clearAvatars then empties all
// four labels.
void TestScoreBoard::avatars()
{
    ScoreBoard board;
    board.showSettlement(
        endOf({ result(1, 0, 1), result(2, 0, 2), result(3, 0, 3), result(4, 0, 4), result(5, 0, 5) }), 1, tableOf(0));
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);

    board.setAvatar(4, red);
    QCOMPARE(imageOf(board.avatarLabel(1)->pixmap()), imageOf(red));
    // The fifth player has no column; an unknown player neither.
    board.setAvatar(1, blue);
    board.setAvatar(42, blue);
    for (int i : { 0, 2, 3 })
        QVERIFY(board.avatarLabel(i)->pixmap().isNull());
    QCOMPARE(imageOf(board.avatarLabel(1)->pixmap()), imageOf(red));

    board.clearAvatars();
    for (int i = 0; i < 4; ++i)
        QVERIFY(board.avatarLabel(i)->pixmap().isNull());
}

// The ready and close buttons swap: showing one hides the other, in both directions.
void TestScoreBoard::readyAndClose()
{
    ScoreBoard board;
    board.showAndRaise(false);
    board.setReadyButtonShown(false);
    QVERIFY(!board.readyButton()->isVisible());
    QVERIFY(board.closeButton()->isVisible());
    board.setReadyButtonShown(true);
    QVERIFY(board.readyButton()->isVisible());
    QVERIFY(!board.closeButton()->isVisible());
}

// The countdown shows only for a time strictly after the clock's now. Zero seconds counts as
// already past.
void TestScoreBoard::countdown_data()
{
    QTest::addColumn<int>("secondsAhead");
    QTest::addColumn<bool>("shown");

    QTest::newRow("ten seconds ahead") << 10 << true;
    QTest::newRow("already past") << -3 << false;
    QTest::newRow("exactly now") << 0 << false;
}

// The clock is set before the next-round time, so the board compares the time against the fixed
// now. clearNextRoundTimer hides both label and timer, whichever state came before.
void TestScoreBoard::countdown()
{
    QFETCH(int, secondsAhead);
    QFETCH(bool, shown);

    FixedClock clock;
    ScoreBoard board;
    board.setClock(&clock);
    board.showAndRaise(false);
    board.setNextRoundTime(clock.m_now.addSecs(secondsAhead));
    QCOMPARE(board.nextRoundLabel()->isVisible(), shown);
    QCOMPARE(board.nextRoundTimer()->isVisible(), shown);

    board.clearNextRoundTimer();
    QVERIFY(!board.nextRoundLabel()->isVisible());
    QVERIFY(!board.nextRoundTimer()->isVisible());
}

// Leave emits its signal but keeps the board open. Ready and close each emit their own signal and
// hide the board. The final counts show that no click emitted another button's signal.
void TestScoreBoard::buttonSignals()
{
    ScoreBoard board;
    QSignalSpy ready(&board, &ScoreBoard::readyClicked);
    QSignalSpy closed(&board, &ScoreBoard::closeClicked);
    QSignalSpy leave(&board, &ScoreBoard::leaveClicked);

    board.showAndRaise(false);
    QVERIFY(mjtest::click(board.leaveButton()));
    QCOMPARE(leave.count(), 1);
    QVERIFY(board.isVisible());

    QVERIFY(mjtest::click(board.readyButton()));
    QCOMPARE(ready.count(), 1);
    QVERIFY(!board.isVisible());

    board.showAndRaise(false);
    board.setReadyButtonShown(false);
    QVERIFY(mjtest::click(board.closeButton()));
    QCOMPARE(closed.count(), 1);
    QVERIFY(!board.isVisible());
    QCOMPARE(ready.count(), 1);
    QCOMPARE(leave.count(), 1);
}

// A ruleset 3 sample fills all rows, including ura dora. After tileGraphicsChanged is emitted on
// the graphics, the hand and dora groups are rebuilt at the larger scale. Every view's scene
// rectangle is refitted, including the hidden tab's view and the ura dora view.
void TestScoreBoard::newTileSet()
{
    ScoreBoard board;
    board.resize(800, 600);
    board.showAndRaise(false);
    EndHand e = sampleHand(3);
    board.showSettlement(e, 1002, tableOf(3));
    const QRectF before = board.handGroup(0)->childrenBoundingRect();
    const QRectF doraBefore = board.doraGroup()->childrenBoundingRect();
    QCOMPARE(board.handView(0)->sceneRect(), before);

    // A larger base set: every row grows and each view follows.
    m_graphics->basePainter().setImages(
        std::make_unique<TileImages>(TileGraphics::sources(0, 0), TileScale { 1.5, 1.5, 1.0 }, 1.0));
    emit m_graphics->tileGraphicsChanged();

    const QRectF after = board.handGroup(0)->childrenBoundingRect();
    QVERIFY2(
        after.width() > before.width(), qPrintable(QStringLiteral("%1 -> %2").arg(before.width()).arg(after.width())));
    QCOMPARE(board.handView(0)->sceneRect(), after);
    QVERIFY(board.doraGroup()->childrenBoundingRect().width() > doraBefore.width());
    QCOMPARE(board.doraView()->sceneRect(), board.doraGroup()->childrenBoundingRect());
    QCOMPARE(board.uraDoraView()->sceneRect(), board.uraDoraGroup()->childrenBoundingRect());
    QGraphicsView* view = board.handView(1);
    QCOMPARE(view->sceneRect(), board.handGroup(1)->childrenBoundingRect());
    // Centred: the middle of the shown tab's view is the middle of the hand.
    QCoreApplication::processEvents();
    QGraphicsView* shown = board.handView(0);
    const QPointF middle = shown->mapToScene(shown->viewport()->rect().center());
    QVERIFY2(qAbs(middle.x() - after.center().x()) <= 1.0 && qAbs(middle.y() - after.center().y()) <= 1.0,
        qPrintable(QStringLiteral("(%1, %2) vs (%3, %4)")
                       .arg(middle.x())
                       .arg(middle.y())
                       .arg(after.center().x())
                       .arg(after.center().y())));
}

// Game type 2 with the game still running gives Next hand. Hiding the ready button shows close,
// and tab 2 is chosen by hand. The lambda gathers every fixed text of the board, including the
// four tab titles, for checkRetranslation under the ScoreBoard context.
void TestScoreBoard::languageChangeMarksEveryText()
{
    ScoreBoard board;
    board.showAndRaise(false);
    EndHand e = sampleHand(0);
    e.gameOver = false;
    board.showSettlement(e, 1002, tableOf(0, 2));
    board.setReadyButtonShown(false);
    board.handTabs()->setCurrentIndex(2);

    mjtest::checkRetranslation("ScoreBoard", [&] {
        QStringList texts { board.windowTitle(), board.readyButton()->text(), board.closeButton()->text(),
            board.leaveButton()->text(), board.findChild<QLabel*>(QStringLiteral("doraTilesLabel"))->text(),
            board.uraDoraLabel()->text(), board.nextRoundLabel()->text() };
        texts += tabTitles(board);
        return texts;
    });
    // The tab the user chose stays.
    QCOMPARE(board.handTabs()->currentIndex(), 2);

    // Posted events are sent so the language change reaches the board. The score sheets and
    // totals, which are built from each hand, must also be rebuilt with marked text. Column 0 is
    // the winner, whose sheet has points and doubles. Column 1 is a loser whose -320 payment
    // brings a Payment row.
    mjtest::MarkingTranslator marking("ScoreBoard");
    QVERIFY(QCoreApplication::installTranslator(&marking));
    QCoreApplication::sendPostedEvents();
    QVERIFY(board.scoreSheetView(0)->toPlainText().contains(QStringLiteral("~Points:")));
    QVERIFY(board.scoreSheetView(0)->toPlainText().contains(QStringLiteral("~Doubles:")));
    QVERIFY(board.totalLabel(1)->text().contains(QStringLiteral("~Settlement")));
    QVERIFY(board.totalLabel(1)->text().contains(QStringLiteral("~Payment")));
    QVERIFY(QCoreApplication::removeTranslator(&marking));
    QCoreApplication::sendPostedEvents();
    QVERIFY(!board.scoreSheetView(0)->toPlainText().contains(QStringLiteral("~")));
}

// Player 1 wins by ron and player 2 is ready under ruleset 3, so both columns carry a mark. After
// switching to Japanese, the same "textimages:" path loads a different picture, and the marks must
// follow. Avatars set by the window must survive the change. Switching back must restore the
// English pictures and texts, with tab 1 reading "Ready hand".
void TestScoreBoard::languageChangeSwapsTextImages()
{
    ScoreBoard board;
    board.showAndRaise(false);
    board.showSettlement(endOf({ result(1, 2, 40), result(2, 1, 30) }, 2), 1, tableOf(3));
    QPixmap avatar(16, 16);
    avatar.fill(Qt::green);
    board.setAvatar(2, avatar);
    const QImage ronEn = imageOf(board.claimMarkLabel(0)->pixmap());
    const QImage tenpaiEn = imageOf(board.claimMarkLabel(1)->pixmap());
    QVERIFY(!ronEn.isNull());

    QVERIFY(m_translations->setLanguage(QStringLiteral("ja")));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(imageOf(board.claimMarkLabel(0)->pixmap()), imageOf(QPixmap(QStringLiteral("textimages:claim-ron.png"))));
    QVERIFY(imageOf(board.claimMarkLabel(0)->pixmap()) != ronEn);
    QVERIFY(imageOf(board.claimMarkLabel(1)->pixmap()) != tenpaiEn);
    QVERIFY(board.readyButton()->text() != QStringLiteral("Ready"));
    QVERIFY(board.handTabs()->tabText(0) != QStringLiteral("Winning hand"));
    // A language change keeps the pictures the window gave.
    QCOMPARE(imageOf(board.avatarLabel(1)->pixmap()), imageOf(avatar));

    QVERIFY(m_translations->setLanguage(QStringLiteral("en")));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(imageOf(board.claimMarkLabel(0)->pixmap()), ronEn);
    QCOMPARE(imageOf(board.claimMarkLabel(1)->pixmap()), tenpaiEn);
    QCOMPARE(board.readyButton()->text(), QStringLiteral("Ready"));
    QCOMPARE(board.handTabs()->tabText(0), QStringLiteral("Winning hand"));
    QCOMPARE(board.handTabs()->tabText(1), QStringLiteral("Ready hand"));
}

// The application style sheet is applied so the pictures match the real look. Each language is
// shown with ruleset 0 (full game, over, so the Play button shows) and ruleset 3 (single hand).
// Player 1003, a loser, is the own player. Avatars are set by column order after clearing, and a
// countdown 15 seconds ahead makes the timer visible. The window must be exposed before grabbing.
void TestScoreBoard::gallery()
{
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
    FixedClock clock;
    for (const QString& language : { QStringLiteral("en"), QStringLiteral("ja") }) {
        QVERIFY(m_translations->setLanguage(language));
        QCoreApplication::sendPostedEvents();
        for (int ruleset : { 0, 3 }) {
            QWidget table;
            table.setObjectName(QStringLiteral("galleryTable"));
            table.setStyleSheet(QStringLiteral("#galleryTable { background-color: #1f4a2c; }"));
            table.resize(800, 640);
            ScoreBoard board(&table);
            board.setClock(&clock);
            TableInfo info = tableOf(ruleset, ruleset == 0 ? 2 : 0);
            info.value.settlement = 1;
            info.value.stake = 500;
            EndHand e = sampleHand(ruleset);
            e.gameOver = true;
            board.showSettlement(e, 1003, info);
            board.clearAvatars();
            const char* pictures[] = { "panda", "fox", "owl", "tiger" };
            for (int i = 0; i < 4; ++i)
                board.setAvatar(board.columnOrder()[i],
                    QPixmap(QStringLiteral("avatars:%1.png").arg(QLatin1String(pictures[i])))
                        .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            board.clearNextRoundTimer();
            board.setNextRoundTime(clock.m_now.addSecs(15));
            table.show();
            board.showAndRaise(true);
            QVERIFY(QTest::qWaitForWindowExposed(&table));
            QVERIFY(board.nextRoundTimer()->isVisible());
            const QString kind = ruleset == 0 ? QStringLiteral("classic") : QStringLiteral("riichi");
            const QString name = QStringLiteral("score-board-%1-%2").arg(kind, language);
            // mjtest::grab is expected to return a non-empty result for the picture named after
            // the ruleset kind and language.
            QVERIFY(!mjtest::grab(&board, name).isEmpty());
        }
    }
    // English and an empty style sheet are restored, because both are application-wide and would
    // otherwise carry past this test.
    QVERIFY(m_translations->setLanguage(QStringLiteral("en")));
    qApp->setStyleSheet(QString());
}

MJ_TEST_MAIN(TestScoreBoard)
#include "tst_score_board.moc"
