// The table's side bar: table and tournament facts, the rules link, the wind-round line and
// the East position, sticks, hand id, panels sorted from the head player, free seats, round
// time, context menu and the chat room; and its picture in English and Japanese.

#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "base/Utils.h"
#include "game/PlayerWidget.h"
#include "game/SideBar.h"
#include "game/SystemLinesChatRoom.h"
#include "game/TimerView.h"
#include "support/FakeNameDirectories.h"
#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "table/GameClock.h"
#include "table/GameModel.h"
#include "ui/ULabel.h"
#include "ui/UPushButton.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <memory>

namespace {

// Converts both sides of a picture comparison to one pixel format, so that two pictures compare
// equal when their pixels match, whatever format each pixmap came in.
QImage imageOf(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A GameClock whose now() returns the field current. The fixtures hand it to the side bar through
// setClock, so round-time lines, panel timers and chat stamps are computed from a value the tests
// set and advance with addSecs.
class TestClock final : public GameClock {
public:
    QDateTime current = QDateTime(QDate(2026, 5, 4), QTime(12, 0, 0), Qt::UTC);
    QDateTime now() const override { return current; }
};

// Every table gets id 4711. The name checks and the chat room's joined table rely on that id. The
// name given here is not what the side bar shows (see tableFacts).
TableInfo table(int ruleset, int gameType, int seats = 4, int windRounds = 4)
{
    TableInfo t;
    t.id = 4711;
    t.name = QStringLiteral("Bamboo Grove");
    t.ruleset = ruleset;
    t.gameType = gameType;
    t.windRounds = windRounds;
    // The seat count decides how many free-seat panels appear while no player is seated: four by
    // default.
    t.capacity = TableCapacity(seats, 0, 0);
    // These doubles limits appear in the Hong Kong rules line as "(3-10 fans)".
    t.minDoubles = 3;
    t.maxDoubles = 10;
    return t;
}

// Wind numbers follow the tests below: 0 East, 1 South, 2 West, 3 North. An East panel reports
// wind 0, and the players named after winds in sortedFromTheHeadPlayer carry these numbers.
PlayerData player(qint32 id, const QString& name, int wind, int score = 0)
{
    PlayerData p(id, name);
    p.setWind(wind);
    p.setScore(score);
    p.setSeated(true);
    return p;
}

// A model whose snapshot lists the players and names the head player and the sticks.
void feed(GameModel& model, const std::vector<PlayerData>& players, qint32 head, int riichiSticks = 0, int counters = 0)
{
    // Only head player and stick counts are set. Everything else in the table state keeps its
    // default.
    TableState state;
    state.headPlayerId = head;
    state.riichiSticks = riichiSticks;
    state.repeatCounter = counters;
    // Delivers the players and state as an initial-state snapshot for hand 12 with an empty wall.
    // The side bar reads the head player and sticks from the model afterwards.
    model.onGameData(12, server_game_state::INITIAL_STATE, players, state, WallState());
}

// Lists names in the order playerPanels() returns them. Free seats do not appear here, unlike
// columnOrder.
QStringList panelNames(const SideBar& bar)
{
    QStringList names;
    for (PlayerWidget* panel : bar.playerPanels())
        names << panel->name();
    return names;
}

// The panels in the order the column shows them: "name" for a player, "-" for a free seat.
QStringList columnOrder(const SideBar& bar)
{
    QStringList order;
    // The column is the layout of the frame named playersFrame. Layout items that are neither a
    // player panel nor a free-seat panel, such as spacers, add nothing to the list.
    auto* frame = bar.findChild<QFrame*>(QStringLiteral("playersFrame"));
    QLayout* column = frame->layout();
    for (int i = 0; i < column->count(); ++i) {
        QWidget* w = column->itemAt(i)->widget();
        if (auto* panel = qobject_cast<PlayerWidget*>(w))
            order << panel->name();
        else if (qobject_cast<EmptySeatWidget*>(w))
            order << QStringLiteral("-");
    }
    return order;
}

// Uses isHidden rather than isVisible because most side bars here are never shown on screen.
// isVisible would then be false for every child, while isHidden reflects only an explicit hide or
// show.
bool shown(const SideBar& bar, const char* name)
{
    auto* w = bar.findChild<QWidget*>(QString::fromLatin1(name));
    return w && !w->isHidden();
}

// Holds a side bar wired to a model, a name directory and a movable clock. The clock is set before
// the model is attached.
struct Fixture {
    mjtest::FakeTableNames names;
    TestClock clock;
    std::unique_ptr<GameModel> model;
    std::unique_ptr<SideBar> bar;

    // The model gets the table's id and record, the value 1 and the name "Mei". Whether labels
    // fill at all depends on the model's game type (see nothingChangesWithoutModelOrGameType).
    explicit Fixture(const TableInfo& info)
        : model(std::make_unique<GameModel>(info.id, info, 1, QStringLiteral("Mei")))
        , bar(std::make_unique<SideBar>(nullptr, &names))
    {
        bar->setClock(&clock);
        bar->setGameModel(model.get());
    }
    // Drops the side bar before the model it points at. This is the same order reverse-declaration
    // destruction would give, written out because the bar keeps a raw model pointer.
    ~Fixture()
    {
        bar.reset();
        model.reset();
    }
};

}

// Lets a QTest data column hold a callable. missingPlayerIsSkipped uses this to run one different
// side-bar call per row.
Q_DECLARE_METATYPE(std::function<void(SideBar&)>)

class TestSideBar : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other slot, so search paths are in place before any side bar is
    // built.
    void initTestCase();
    void form();
    void nothingChangesWithoutModelOrGameType();
    void rulesLink_data();
    void rulesLink();
    void linkStyleAndNamesAreEscaped();
    void linkActivation();
    void tableFacts();
    void eastPosition_data();
    void eastPosition();
    void windRoundLine();
    void handId();
    void sticks();
    void sortedFromTheHeadPlayer();
    void emptySeats();
    void highlight();
    void missingPlayerIsSkipped_data();
    void missingPlayerIsSkipped();
    void claimsReadyScoresTimers();
    void roundTime_data();
    void roundTime();
    void roundTimeTicks();
    void contextMenu();
    void chatRoom();
    void chatRoomRewritesClientLines();
    void chatRoomShowsItsLastLine();
    void namesAndPicturesFollowTheDirectory();
    void clearKeepsLabels();
    void retranslation();
    void languageSwitch();
    void gallery();
};

void TestSideBar::initTestCase()
{
    setupSearchPaths({});
}

// Checks the side bar built without model or clock: its object names, size floor, default link
// style, and the placeholder texts left until a table arrives.
void TestSideBar::form()
{
    mjtest::FakeTableNames names;
    SideBar bar(nullptr, &names);
    QCOMPARE(bar.objectName(), QStringLiteral("SideBar"));
    QVERIFY(bar.minimumWidth() >= 229 && bar.minimumHeight() >= 500);
    QCOMPARE(bar.linkStyle(), QStringLiteral("color: rgb(255,244,189); text-decoration: underline;"));
    QCOMPARE(bar.leaveButton()->text(), QStringLiteral("Leave Table"));
    QCOMPARE(bar.label("chatTitle"), QStringLiteral("Chat"));
    // "TextLabel" and ".HandId" are the untouched placeholder texts. Later tests use them to prove
    // a label was not refreshed.
    QCOMPARE(bar.label("tableName"), QStringLiteral("TextLabel"));
    QCOMPARE(bar.label("handId"), QStringLiteral(".HandId"));
    QCOMPARE(bar.label("riichiStickText"), QStringLiteral("0"));
    QCOMPARE(bar.chatRoom()->objectName(), QStringLiteral("tableConference"));
    for (const char* name : { "topContainer", "frame", "tournamentTableInfo", "tableInfo", "riichiInfo", "playersFrame",
             "chatContainer", "chatTop", "riichiStickImage", "counterStickImage" })
        QVERIFY2(bar.findChild<QWidget*>(QString::fromLatin1(name)), name);
    // The chat room hides joins, leaves and others' kicks, not the own kick.
    auto* room = qobject_cast<SystemLinesChatRoom*>(bar.chatRoom());
    QVERIFY(room);
    QCOMPARE(room->hiddenNotices(), 11);
}

// Without a model, setTableInfo and setHandId leave the placeholders. A model whose table has game
// type -1 also leaves the table name, description and hand id as they were.
void TestSideBar::nothingChangesWithoutModelOrGameType()
{
    mjtest::FakeTableNames names;
    SideBar bar(nullptr, &names);
    bar.setTableInfo(table(0, 2));
    bar.setHandId(7);
    QCOMPARE(bar.label("tableName"), QStringLiteral("TextLabel"));
    QCOMPARE(bar.label("handId"), QStringLiteral(".HandId"));

    GameModel model(4711, table(0, -1), 1, QStringLiteral("Mei"));
    bar.setGameModel(&model);
    bar.setHandId(7);
    QCOMPARE(bar.label("tableName"), QStringLiteral("TextLabel"));
    QCOMPARE(bar.label("tableDescription"), QStringLiteral("TextLabel"));
    QCOMPARE(bar.label("handId"), QStringLiteral(".HandId"));
}

// Each row gives ruleset, game type and wind rounds, plus the label that should carry the line and
// its expected text. Game type 0 reads "single hand", and 2 reads "full game", or "east only" with
// one wind round. Game type 1 fills the tournament label, where no suffix follows the link.
void TestSideBar::rulesLink_data()
{
    QTest::addColumn<int>("ruleset");
    QTest::addColumn<int>("gameType");
    QTest::addColumn<int>("windRounds");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");

    // The link's style attribute is whatever setLinkStyle got. rulesLink sets "s", giving this
    // fragment.
    const QString style = QStringLiteral(" style=\"s\">");
    QTest::addRow("classic single hand") << 0 << 0 << 4 << "tableDescription"
                                         << "<a href=\"client://rules/classic\"" + style + "Classic</a>  single hand";
    QTest::addRow("international full game")
        << 1 << 2 << 4 << "tableDescription"
        << "<a href=\"client://rules/international\"" + style + "MCR</a>  full game";
    QTest::addRow("japanese riichi east only")
        << 3 << 2 << 1 << "tableDescription"
        << "<a href=\"client://rules/riichi\"" + style + "Japanese Riichi</a>  east only";
    QTest::addRow("ema riichi single hand")
        << 2 << 0 << 4 << "tableDescription"
        << "<a href=\"client://rules/riichi\"" + style + "EMA Riichi</a>  single hand";
    // Hong Kong adds the doubles range from the table record: min 3 and max 10 give "(3-10 fans)".
    // Rulesets 2, 3 and 4 all point at the same riichi rules page.
    QTest::addRow("hong kong full game") << 5 << 2 << 4 << "tableDescription"
                                         << "<a href=\"client://rules/hongkong\"" + style
            + "Hong Kong</a> (3-10 fans)  full game";
    QTest::addRow("hong kong tournament, no suffix")
        << 5 << 1 << 4 << "tournamentTableDescription"
        << "<a href=\"client://rules/hongkong\"" + style + "Hong Kong</a> (3-10 fans) ";
    QTest::addRow("kansai tournament") << 4 << 1 << 4 << "tournamentTableDescription"
                                       << "<a href=\"client://rules/riichi\"" + style + "Kansai Riichi</a> ";
}

// English is set first so that the ruleset names and suffixes compare as plain English text.
void TestSideBar::rulesLink()
{
    QFETCH(int, ruleset);
    QFETCH(int, gameType);
    QFETCH(int, windRounds);
    QFETCH(QString, label);
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("en")));

    Fixture f(table(ruleset, gameType, 4, windRounds));
    f.bar->setLinkStyle(QStringLiteral("s"));
    // The label name comes from the data row as a QString, so it is turned into the const char*
    // that label() takes.
    QTEST(f.bar->label(label.toLatin1().constData()), "expected");
}

// The link style is escaped as an HTML attribute value: double quotes become &quot; and angle
// brackets &lt; and &gt;. The table name set to markup must not turn into markup.
void TestSideBar::linkStyleAndNamesAreEscaped()
{
    TableInfo info = table(0, 0);
    Fixture f(info);
    // The label takes the table's name from the directory by id 4711, so renaming there reaches
    // it.
    f.names.rename(info.id, QStringLiteral("<b>Night</b> & day"));
    f.bar->setLinkStyle(QStringLiteral("color: \"red\"; <x>"));
    const QString link = f.bar->label("tableDescription");
    QVERIFY2(link.startsWith(QStringLiteral(
                 "<a href=\"client://rules/classic\" style=\"color: &quot;red&quot;; &lt;x&gt;\">Classic</a>")),
        qPrintable(link));
    // Table and tournament names are shown as typed.
    auto* name = f.bar->findChild<ULabel*>(QStringLiteral("tableName"));
    QCOMPARE(name->textFormat(), Qt::PlainText);
    QCOMPARE(name->fullText(), QStringLiteral("<b>Night</b> & day"));
    QCOMPARE(f.bar->findChild<ULabel*>(QStringLiteral("tournamentName"))->textFormat(), Qt::PlainText);
}

// Both rule labels forward their link activations through the side bar's one linkActivated signal
// with the URL unchanged, so two emits give two signals.
void TestSideBar::linkActivation()
{
    Fixture f(table(3, 2));
    QSignalSpy links(f.bar.get(), &SideBar::linkActivated);
    for (const char* name : { "tableDescription", "tournamentTableDescription" }) {
        auto* label = f.bar->findChild<QLabel*>(QString::fromLatin1(name));
        emit label->linkActivated(QStringLiteral("client://rules/riichi"));
    }
    QCOMPARE(links.count(), 2);
    QCOMPARE(links.at(1).at(0).toString(), QStringLiteral("client://rules/riichi"));
    // The label follows no link of its own.
    QVERIFY(!f.bar->findChild<QLabel*>(QStringLiteral("tableDescription"))->openExternalLinks());
}

// A table with a stake must show the record's own value text in tableCost. The normal
// (non-tournament) info block is shown and the tournament block hidden.
void TestSideBar::tableFacts()
{
    TableInfo info = table(0, 0);
    info.value.settlement = 1;
    info.value.stake = 500;
    Fixture f(info);
    // The record's name is "Bamboo Grove", yet the label reads "Table 4711". The shown name comes
    // from the directory, which has no entry yet.
    QCOMPARE(f.bar->label("tableName"), QStringLiteral("Table 4711"));
    // Guards against both sides of the next comparison being empty, which would let it pass
    // without proving anything.
    QVERIFY(!info.valueText().isEmpty());
    QCOMPARE(f.bar->label("tableCost"), info.valueText());
    QVERIFY(shown(*f.bar, "tableInfo"));
    QVERIFY(!shown(*f.bar, "tournamentTableInfo"));
    // New names from the directory reach the label.
    f.names.rename(4711, QStringLiteral("Bamboo Grove"));
    QCOMPARE(f.bar->label("tableName"), QStringLiteral("Bamboo Grove"));
}

// position is the 1-based place of the East panel, counted from the head player in wind order.
// Example: four players with the head at South (wind 1) show South, West, North, East, so East is
// 4th. Three players with the head at West (wind 2) show West, East, South, so East is 2nd.
void TestSideBar::eastPosition_data()
{
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("headWind");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("line");

    QTest::addRow("4 players, head South") << 4 << 1 << 4 << "4th player is East";
    QTest::addRow("4 players, head West") << 4 << 2 << 3 << "3rd player is East";
    QTest::addRow("4 players, head North") << 4 << 3 << 2 << "2nd player is East";
    QTest::addRow("4 players, head East") << 4 << 0 << 1 << "1st player is East";
    QTest::addRow("3 players, head West") << 3 << 2 << 2 << "2nd player is East";
    QTest::addRow("2 players, head South") << 2 << 1 << 2 << "2nd player is East";
}

void TestSideBar::eastPosition()
{
    QFETCH(int, players);
    QFETCH(int, headWind);
    QFETCH(int, position);
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("en")));

    // A full game of one wind round counts as east only.
    Fixture f(table(3, 2, 4, 1));
    // The seats take the winds from East on; the head player is the one with headWind.
    std::vector<PlayerData> seated;
    // Player ids are wind + 1, so the head id headWind + 1 names the player holding headWind.
    for (int wind = 0; wind < players; ++wind)
        seated.push_back(player(wind + 1, QStringLiteral("P%1").arg(wind + 1), wind));
    feed(*f.model, seated, headWind + 1);
    for (const PlayerData& p : seated)
        f.bar->setPlayerData(p);
    // With one wind round of a full game, the wind-round label shows the East line instead of
    // "Wind round 1 of 1".
    f.bar->setWindRound(1);
    QCOMPARE(f.bar->eastPosition(), position);
    QTEST(f.bar->label("tableWindRound"), "line");
    QVERIFY(shown(*f.bar, "tableWindRound"));
    // Counted from the top, the East player's panel is at that place.
    QCOMPARE(f.bar->playerPanels().at(position - 1)->wind(), 0);
}

// With four wind rounds the line counts rounds. Wind round -1 hides it, and a single-hand game
// (type 0) never shows it.
void TestSideBar::windRoundLine()
{
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    {
        Fixture f(table(0, 2, 4, 4));
        f.bar->setWindRound(2);
        QCOMPARE(f.bar->label("tableWindRound"), QStringLiteral("Wind round 2 of 4"));
        QVERIFY(shown(*f.bar, "tableWindRound"));
        // After the game's last hand.
        f.bar->setWindRound(-1);
        QVERIFY(!shown(*f.bar, "tableWindRound"));
    }
    {
        Fixture f(table(0, 0));
        f.bar->setWindRound(1);
        QVERIFY(!shown(*f.bar, "tableWindRound"));
    }
    {
        // No head player: East is the first panel.
        Fixture f(table(0, 2, 4, 1));
        f.bar->setWindRound(1);
        QCOMPARE(f.bar->label("tableWindRound"), QStringLiteral("1st player is East"));
    }
}

// -1 hides the hand id and empties its text, while 0 is a real id and is shown. A 64-bit id is
// printed in full, without the group separators scores get.
void TestSideBar::handId()
{
    Fixture f(table(0, 0));
    f.bar->setHandId(-1);
    QVERIFY(!shown(*f.bar, "handId"));
    QCOMPARE(f.bar->label("handId"), QString());
    f.bar->setHandId(0);
    QVERIFY(shown(*f.bar, "handId"));
    QCOMPARE(f.bar->label("handId"), QStringLiteral("Hand Id: 0"));
    f.bar->setHandId(987654321012LL);
    QCOMPARE(f.bar->label("handId"), QStringLiteral("Hand Id: 987654321012"));
}

// First block: riichi full game with two sticks and one counter in the table state. Second block:
// Hong Kong (ruleset 5) hides the stick area. Third block: no model at all.
void TestSideBar::sticks()
{
    {
        Fixture f(table(3, 2));
        std::vector<PlayerData> seated { player(1, "A", 0), player(2, "B", 1) };
        // B's discards carry the marker that counts as a riichi declared in the current hand,
        // adding one stick to the two from the state.
        seated[1].setDiscards({ tile(3), tile(4) }, 1);
        feed(*f.model, seated, 1, 2, 1);
        f.bar->updateSticks();
        QVERIFY(shown(*f.bar, "riichiInfo"));
        // Two from earlier hands and one declared in this hand.
        QCOMPARE(f.bar->label("riichiStickText"), QStringLiteral("x3"));
        QCOMPARE(f.bar->label("counterStickText"), QStringLiteral("x1"));
    }
    {
        Fixture f(table(5, 2));
        QVERIFY(!shown(*f.bar, "riichiInfo"));
    }
    {
        mjtest::FakeTableNames names;
        SideBar bar(nullptr, &names);
        // With no model, updateSticks still writes both counters, replacing the "0" placeholder
        // with "x0".
        bar.updateSticks();
        QCOMPARE(bar.label("riichiStickText"), QStringLiteral("x0"));
        QCOMPARE(bar.label("counterStickText"), QStringLiteral("x0"));
    }
}

// The head player is id 3, "South" with wind 1. Panels run in wind order from the head: South (1),
// West (2), North (3), East (0). playerPanels() and the column agree.
void TestSideBar::sortedFromTheHeadPlayer()
{
    Fixture f(table(0, 2));
    const std::vector<PlayerData> seated { player(1, "East", 0), player(2, "North", 3), player(3, "South", 1),
        player(4, "West", 2) };
    feed(*f.model, seated, 3);
    for (const PlayerData& p : seated)
        f.bar->setPlayerData(p);
    QCOMPARE(panelNames(*f.bar), (QStringList { "South", "West", "North", "East" }));
    QCOMPARE(columnOrder(*f.bar), (QStringList { "South", "West", "North", "East" }));

    // New winds: the list is sorted again.
    f.bar->setPlayerWind(3, 2);
    f.bar->setPlayerWind(4, 1);
    QCOMPARE(columnOrder(*f.bar), (QStringList { "South", "North", "East", "West" }));
}

void TestSideBar::emptySeats()
{
    // Four seats and no players give four free-seat panels. Players added with equal winds and no
    // head player keep join order, each taking the first free seat.
    Fixture f(table(0, 0, 4));
    QCOMPARE(columnOrder(*f.bar), (QStringList { "-", "-", "-", "-" }));
    f.bar->addOrUpdatePlayer(1, QStringLiteral("Mei"), 0, 0, 0, false);
    f.bar->addOrUpdatePlayer(2, QStringLiteral("Jun"), 0, 0, 0, false);
    QCOMPARE(columnOrder(*f.bar), (QStringList { "Mei", "Jun", "-", "-" }));
    f.bar->addOrUpdatePlayer(3, QStringLiteral("Ana"), 0, 0, 0, false);
    QCOMPARE(columnOrder(*f.bar), (QStringList { "Mei", "Jun", "Ana", "-" }));
    QCOMPARE(f.bar->emptySeatPanels().front()->text(), QStringLiteral("Waiting for player"));
    // Updating a player keeps one panel.
    f.bar->addOrUpdatePlayer(3, QStringLiteral("Ana Maria"), 0, 0, 0, false);
    QCOMPARE(columnOrder(*f.bar), (QStringList { "Mei", "Jun", "Ana Maria", "-" }));

    // Removing a player closes up the column and puts a free seat back at the end.
    f.bar->removePlayer(1);
    QCOMPARE(columnOrder(*f.bar), (QStringList { "Jun", "Ana Maria", "-", "-" }));
    QVERIFY(!f.bar->hasPlayer(1));
    QVERIFY(f.bar->hasPlayer(2));

    // More players than seats leaves no free seat.
    for (qint32 id = 10; id < 13; ++id)
        f.bar->addOrUpdatePlayer(id, QStringLiteral("X%1").arg(id), 0, 0, 0, false);
    // Five players on four seats give zero free seats rather than a negative count, and every
    // player still gets a panel.
    QCOMPARE(f.bar->emptySeatPanels().size(), std::size_t(0));
    QCOMPARE(f.bar->playerPanels().size(), std::size_t(5));
}

// At most one panel is highlighted. Removing the active player, or clearActivePlayer, leaves no
// active player (-1) and no highlight.
void TestSideBar::highlight()
{
    Fixture f(table(0, 0));
    f.bar->addOrUpdatePlayer(1, QStringLiteral("Mei"), 0, 0, 0, false);
    f.bar->addOrUpdatePlayer(2, QStringLiteral("Jun"), 1, 0, 0, false);
    f.bar->setActivePlayer(1);
    QVERIFY(f.bar->playerWidget(1)->highlight());
    f.bar->setActivePlayer(2);
    QVERIFY(!f.bar->playerWidget(1)->highlight());
    QVERIFY(f.bar->playerWidget(2)->highlight());
    QCOMPARE(f.bar->activePlayer(), 2);

    f.bar->removePlayer(2);
    QCOMPARE(f.bar->activePlayer(), -1);
    QVERIFY(!f.bar->playerWidget(1)->highlight());

    f.bar->setActivePlayer(1);
    f.bar->clearActivePlayer();
    QCOMPARE(f.bar->activePlayer(), -1);
    QVERIFY(!f.bar->playerWidget(1)->highlight());
}

// Each row calls one per-player method with id 77, which has no panel.
void TestSideBar::missingPlayerIsSkipped_data()
{
    QTest::addColumn<std::function<void(SideBar&)>>("call");

    QTest::addRow("removePlayer") << std::function<void(SideBar&)>([](SideBar& b) { b.removePlayer(77); });
    QTest::addRow("setPlayerWind") << std::function<void(SideBar&)>([](SideBar& b) { b.setPlayerWind(77, 2); });
    QTest::addRow("setActivePlayer") << std::function<void(SideBar&)>([](SideBar& b) { b.setActivePlayer(77); });
    QTest::addRow("setPlayerReady") << std::function<void(SideBar&)>([](SideBar& b) { b.setPlayerReady(77); });
    QTest::addRow("updatePlayer") << std::function<void(SideBar&)>([](SideBar& b) { b.updatePlayer(77, 2, 0); });
    QTest::addRow("setPlayerScore") << std::function<void(SideBar&)>([](SideBar& b) { b.setPlayerScore(77, 5); });
    QTest::addRow("setPlayerTimeSpan") << std::function<void(SideBar&)>([](SideBar& b) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        b.setPlayerTimeSpan(77, TimeSpan(now, now.addSecs(10)));
    });
}

// ignoreMessage fails the row unless the call logs exactly that warning. The checks after it prove
// the lookup failure left panels, highlight, claim and the three free seats as they were.
void TestSideBar::missingPlayerIsSkipped()
{
    QFETCH(std::function<void(SideBar&)>, call);
    Fixture f(table(0, 0));
    // Arguments after the name are wind 1, score 10, 0, and false for not ready.
    f.bar->addOrUpdatePlayer(1, QStringLiteral("Mei"), 1, 10, 0, false);
    f.bar->setActivePlayer(1);

    QTest::ignoreMessage(QtWarningMsg, "no such player, pid: 77");
    call(*f.bar);
    // Nothing else changed.
    QCOMPARE(panelNames(*f.bar), QStringList { "Mei" });
    QCOMPARE(f.bar->activePlayer(), 1);
    QVERIFY(f.bar->playerWidget(1)->highlight());
    QVERIFY(!f.bar->playerWidget(1)->isClaimShown());
    QCOMPARE(f.bar->emptySeatPanels().size(), std::size_t(3));
}

void TestSideBar::claimsReadyScoresTimers()
{
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    Fixture f(table(3, 2));
    // The last argument true marks Mei as ready, which shows the ready picture at once.
    f.bar->addOrUpdatePlayer(1, QStringLiteral("Mei"), 0, 25000, 0, true);
    f.bar->addOrUpdatePlayer(2, QStringLiteral("Jun"), 1, 25000, 0, false);
    PlayerWidget* mei = f.bar->playerWidget(1);
    PlayerWidget* jun = f.bar->playerWidget(2);
    QCOMPARE(mei->claimPictureName(), QStringLiteral("textimages:ready.png"));
    QVERIFY(mei->isClaimShown());
    // Each panel receives the table's game type.
    QCOMPARE(mei->gameType(), 2);

    // The claim picture follows the table's ruleset.
    f.bar->updatePlayer(2, 1, 0);
    QCOMPARE(jun->claimPictureName(), QStringLiteral("textimages:claim-chii.png"));
    f.bar->hideClaims();
    QVERIFY(!jun->isClaimShown());
    f.bar->clearReady();
    QVERIFY(!mei->isClaimShown());
    f.bar->setPlayerReady(2);
    QCOMPARE(jun->claimPictureName(), QStringLiteral("textimages:ready.png"));

    // Scores are grouped with separators and keep their sign: -1200 becomes "-1,200", with the
    // unit "pts" in English.
    f.bar->setPlayerScore(2, -1200);
    QCOMPARE(jun->scoreText(), QStringLiteral("-1,200"));
    QCOMPARE(jun->unitText(), QStringLiteral("pts"));

    f.bar->setScoresVisible(true);
    f.bar->setWindsVisible(true);
    QVERIFY(!jun->findChild<QLabel*>(QStringLiteral("scoresAndWins"))->isHidden());
    QVERIFY(!jun->findChild<QLabel*>(QStringLiteral("windText"))->isHidden());

    // The panels' timers read the side bar's clock.
    f.bar->setPlayerTimeSpan(2, TimeSpan(f.clock.current, f.clock.current.addSecs(20)));
    f.bar->setPlayerPicture(2, QPixmap());
    f.bar->setPlayerPicture(99, QPixmap());
    f.bar->stopTimers();
}

// Status 3 is the playing state and 4 the paused state, as the row names and the timer check show.
// starts and lengths give how many round starts and round lengths the tournament lists. The
// current round is 1, so fewer than two of either leaves it without a start or length.
void TestSideBar::roundTime_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("starts");
    QTest::addColumn<int>("lengths");
    QTest::addColumn<int>("secondsIntoRound");
    QTest::addColumn<QString>("expected");

    // Round 1 (counted from 0) lasts 600 s; %1 stands for the text of 500 s left.
    QTest::addRow("playing, 500 s left") << 3 << 2 << 2 << 100 << "Round ends in %1";
    QTest::addRow("playing, end passed") << 3 << 2 << 2 << 600 << "Round ends in now";
    QTest::addRow("paused") << 4 << 2 << 2 << 100 << "No round playing";
    QTest::addRow("no start of the current round") << 3 << 1 << 2 << 100 << "No round playing";
    QTest::addRow("no length of the current round") << 3 << 2 << 1 << 100 << "No round playing";
}

void TestSideBar::roundTime()
{
    QFETCH(int, status);
    QFETCH(int, starts);
    QFETCH(int, lengths);
    QFETCH(int, secondsIntoRound);
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("en")));

    Fixture f(table(0, 1));
    TournamentInfo t;
    t.name = QStringLiteral("<i>Spring</i> Cup");
    t.status = TournamentInfo::status_t(status);
    t.numberOfRounds = 3;
    t.currentRound = 1;
    const QDateTime roundStart = f.clock.current.addSecs(-secondsIntoRound);
    for (int i = 0; i < starts; ++i)
        t.roundsStart << roundStart.addSecs((i - 1) * 900);
    for (int i = 0; i < lengths; ++i)
        t.roundsLength << 600;
    f.bar->setTournamentInfo(t);
    QVERIFY(shown(*f.bar, "tournamentTableInfo"));
    QVERIFY(!shown(*f.bar, "tableInfo"));
    // The tournament name is kept verbatim, markup included. currentRound 1 counts from 0, so it
    // reads as round 2 of 3.
    QCOMPARE(f.bar->label("tournamentName"), QStringLiteral("<i>Spring</i> Cup"));
    QCOMPARE(f.bar->label("tournamentRound"), QStringLiteral("Round 2 of 3"));
    QFETCH(QString, expected);
    if (expected.contains(QLatin1String("%1")))
        expected = expected.arg(Utils::timeLeftText(f.clock.current, f.clock.current.addSecs(500)));
    QCOMPARE(f.bar->label("tournamentRoundTime"), expected);
    // The one-second round timer runs only while the tournament is playing and a line is being
    // counted down.
    QCOMPARE(f.bar->isRoundTimerActive(), status == 3);
}

// A round of 5 s starts now. After the clock moves 6 s, the running timer must redraw the line
// within three seconds without any further call.
void TestSideBar::roundTimeTicks()
{
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    Fixture f(table(0, 1));
    TournamentInfo t;
    t.status = TournamentInfo::Playing;
    t.numberOfRounds = 2;
    t.currentRound = 0;
    t.roundsStart << f.clock.current;
    t.roundsLength << 5;
    f.bar->setTournamentInfo(t);
    QVERIFY(f.bar->label("tournamentRoundTime") != QStringLiteral("Round ends in now"));
    // The one-second timer reads the clock again.
    f.clock.current = f.clock.current.addSecs(6);
    QTRY_COMPARE_WITH_TIMEOUT(f.bar->label("tournamentRoundTime"), QStringLiteral("Round ends in now"), 3000);

    // clear() stops the round timer along with removing panels.
    f.bar->clear();
    QVERIFY(!f.bar->isRoundTimerActive());
}

// A panel's custom context menu request becomes userMenuRequested with the player's name and the
// point mapped to global coordinates.
void TestSideBar::contextMenu()
{
    Fixture f(table(0, 0));
    f.bar->addOrUpdatePlayer(5, QStringLiteral("Oskar"), 0, 0, 0, false);
    PlayerWidget* panel = f.bar->playerWidget(5);
    QCOMPARE(panel->contextMenuPolicy(), Qt::CustomContextMenu);
    QSignalSpy menus(f.bar.get(), &SideBar::userMenuRequested);
    emit panel->customContextMenuRequested(QPoint(10, 12));
    QCOMPARE(menus.count(), 1);
    QCOMPARE(menus.at(0).at(0).toString(), QStringLiteral("Oskar"));
    QCOMPARE(menus.at(0).at(1).toPoint(), panel->mapToGlobal(QPoint(10, 12)));

    // Anything but a panel asking is refused.
    QTest::ignoreMessage(QtWarningMsg, "Bogus widget requested player context menu");
    // Invoked directly, the slot has no sending panel, so it logs the warning and emits nothing.
    QVERIFY(QMetaObject::invokeMethod(f.bar.get(), "onPlayerWidgetContextMenu", Q_ARG(QPoint, QPoint(1, 1))));
    QCOMPARE(menus.count(), 1);

    // The chat room's requests are passed on unchanged.
    emit f.bar->chatRoom()->userMenuRequested(QStringLiteral("Lin"), QPoint(40, 50));
    QCOMPARE(menus.count(), 2);
    QCOMPARE(menus.at(1).at(0).toString(), QStringLiteral("Lin"));
    QCOMPARE(menus.at(1).at(1).toPoint(), QPoint(40, 50));
}

// Chat joins the table's room only when made active. Activating twice keeps the same table, and
// deactivating leaves.
void TestSideBar::chatRoom()
{
    Fixture f(table(0, 0));
    auto* room = qobject_cast<SystemLinesChatRoom*>(f.bar->chatRoom());
    QVERIFY(room);
    QVERIFY(!room->isJoined());
    f.bar->setChatActive(false);
    QVERIFY(!room->isJoined());
    f.bar->setChatActive(true);
    QCOMPARE(room->joinedTable(), 4711);
    f.bar->setChatActive(true);
    QCOMPARE(room->joinedTable(), 4711);
    f.bar->setChatActive(false);
    QVERIFY(!room->isJoined());

    // Each forwarded line is stamped with the side bar's clock in local time, HH:mm:ss. Moving the
    // clock 75 s between lines gives two different stamps.
    f.bar->forwardToConference(QStringLiteral("Mei sat down"));
    f.clock.current = f.clock.current.addSecs(75);
    f.bar->forwardToConference(QStringLiteral("<b>Jun</b> left"));
    const QString first = f.clock.current.addSecs(-75).toLocalTime().toString(QStringLiteral("HH:mm:ss"));
    const QString second = f.clock.current.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
    QCOMPARE(room->lines(),
        (QStringList {
            QStringLiteral("[%1] Mei sat down").arg(first), QStringLiteral("[%1] <b>Jun</b> left").arg(second) }));
}

// Player 2 is added before any directory is set, then gets the stock picture once the directory
// arrives. Player 1 is added after and gets its own red picture straight away.
void TestSideBar::namesAndPicturesFollowTheDirectory()
{
    Fixture f(table(0, 0));
    mjtest::FakePlayerDirectory directory;
    QPixmap red(64, 64);
    red.fill(Qt::red);
    directory.pictures[1] = red;
    f.bar->addOrUpdatePlayer(2, QStringLiteral("player-2"), 1, 0, 0, false);
    f.bar->setPlayerDirectory(&directory);
    f.bar->addOrUpdatePlayer(1, QStringLiteral("Mei"), 0, 0, 0, false);
    auto avatar = [&](qint32 id) {
        return imageOf(f.bar->playerWidget(id)->findChild<QLabel*>(QStringLiteral("avatarLabel"))->pixmap());
    };
    QCOMPARE(avatar(1), imageOf(red));
    // The stock picture until the player's own arrives.
    QCOMPARE(avatar(2), imageOf(directory.picture(2, true)));
    QPixmap blue(64, 64);
    blue.fill(Qt::blue);
    // Pictures and names set in the directory later reach panels that already exist.
    directory.setPicture(2, blue);
    QCOMPARE(avatar(2), imageOf(blue));
    directory.setName(2, QStringLiteral("Jun"));
    QCOMPARE(f.bar->playerWidget(2)->name(), QStringLiteral("Jun"));
    // A name for someone without a panel changes nothing.
    directory.setName(9, QStringLiteral("Nobody"));
    QCOMPARE(panelNames(*f.bar), (QStringList { "Mei", "Jun" }));
}

// clear() deletes every player and free-seat panel, so the guarded pointers go null, and resets
// the active player. It keeps the link style and the label texts already shown.
void TestSideBar::clearKeepsLabels()
{
    Fixture f(table(0, 0));
    f.bar->addOrUpdatePlayer(1, QStringLiteral("Mei"), 0, 0, 0, false);
    f.bar->setActivePlayer(1);
    f.bar->setHandId(5);
    f.bar->setLinkStyle(QStringLiteral("s"));
    QPointer<PlayerWidget> panel = f.bar->playerWidget(1);
    QPointer<EmptySeatWidget> seat = f.bar->emptySeatPanels().front();
    f.bar->clear();
    QVERIFY(panel.isNull());
    QVERIFY(seat.isNull());
    QVERIFY(f.bar->playerPanels().empty());
    QVERIFY(f.bar->emptySeatPanels().empty());
    QCOMPARE(f.bar->activePlayer(), -1);
    QCOMPARE(f.bar->linkStyle(), QStringLiteral("s"));
    QCOMPARE(f.bar->label("handId"), QStringLiteral("Hand Id: 5"));
    QCOMPARE(f.bar->label("tableName"), QStringLiteral("Table 4711"));
    // With the table record gone, a refresh changes nothing.
    f.bar->setHandId(6);
    QCOMPARE(f.bar->label("handId"), QStringLiteral("Hand Id: 5"));
}

// A room on its own: 40 lines while hidden, one while shown and one while hidden again make 42
// lines in all.
void TestSideBar::chatRoomShowsItsLastLine()
{
    SystemLinesChatRoom room;
    room.resize(240, 120);
    auto* list = room.findChild<QListWidget*>(QStringLiteral("chatOutput"));
    QVERIFY(list);
    QScrollBar* bar = list->verticalScrollBar();
    // Lines that come while the room is out of sight: it opens on the last of them.
    for (int i = 0; i < 40; ++i)
        room.addSystemMessage(QStringLiteral("line %1").arg(i));
    room.show();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    // In sight, each line scrolls it.
    const int before = bar->maximum();
    room.addSystemMessage(QStringLiteral("one more"));
    QVERIFY(bar->maximum() > before);
    QCOMPARE(bar->value(), bar->maximum());
    // Scrolled back, then hidden while lines come: shown again, it is at the last line.
    bar->setValue(0);
    room.hide();
    room.addSystemMessage(QStringLiteral("while away"));
    room.show();
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(room.lines().size(), 42);
}

// A client line is given as a function, so its text can be produced again in the current language.
// A forwarded server line is stored as text once.
void TestSideBar::chatRoomRewritesClientLines()
{
    Fixture f(table(0, 0));
    auto* room = qobject_cast<SystemLinesChatRoom*>(f.bar->chatRoom());
    QVERIFY(room);
    f.bar->forwardToConference(QStringLiteral("Mei sat down"));
    room->addClientLine([] { return QCoreApplication::translate("GameWindow", "Hand started"); });
    const QString stamp = f.clock.current.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
    const QStringList english { "[" + stamp + "] Mei sat down", "[" + stamp + "] Hand started" };
    QCOMPARE(room->lines(), english);

    // The client's line follows the language; the server's stays as it came.
    mjtest::MarkingTranslator translator("GameWindow");
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Delivers the queued language-change event so the room rewrites its client lines before the
    // check.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(room->lines(), (QStringList { english[0], "[" + stamp + "] ~Hand started" }));
    room->addClientLine([] { return QCoreApplication::translate("GameWindow", "Table round ended"); });
    QCOMPARE(room->lines().constLast(), "[" + stamp + "] ~Table round ended");

    QVERIFY(QCoreApplication::removeTranslator(&translator));
    QCoreApplication::sendPostedEvents();
    // Once the translator is removed, every client line is English again, including the one added
    // while it was installed.
    QCOMPARE(room->lines(), (english + QStringList { "[" + stamp + "] Table round ended" }));
}

void TestSideBar::retranslation()
{
    Fixture f(table(3, 2, 4, 4));
    // One player, one riichi stick and two counters, so every label read below has text that a
    // translation can change.
    feed(*f.model, { player(1, "A", 0) }, 1, 1, 2);
    f.bar->setPlayerData(player(1, "A", 0));
    f.bar->setHandId(31);
    f.bar->setWindRound(2);
    mjtest::checkRetranslation("SideBar", [&] {
        return QStringList { f.bar->leaveButton()->text(), f.bar->label("chatTitle"), f.bar->label("handId"),
            f.bar->label("tableWindRound"), f.bar->label("riichiStickText"), f.bar->label("counterStickText") };
    });

    // A paused tournament so the round-time line holds the "No round playing" text.
    Fixture t(table(0, 1));
    TournamentInfo info;
    info.status = TournamentInfo::Paused;
    info.numberOfRounds = 4;
    info.currentRound = 0;
    t.bar->setTournamentInfo(info);
    mjtest::checkRetranslation("SideBar", [&] {
        return QStringList { t.bar->label("tournamentRound"), t.bar->label("tournamentRoundTime") };
    });
}

void TestSideBar::languageSwitch()
{
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    Fixture f(table(3, 2, 4, 4));
    f.bar->setPlayerData(player(1, "Mei", 1, 25000));
    f.bar->setWindRound(2);
    // For player 1 at this riichi table, this claim value gives the pon picture, as the Japanese
    // picture check below expects.
    f.bar->updatePlayer(1, 2, 0);
    PlayerWidget* mei = f.bar->playerWidget(1);
    const QString englishLink = f.bar->label("tableDescription");

    QVERIFY(translations.setLanguage(QStringLiteral("ja")));
    // The language change reaches widgets as an event, so the first check waits for it. The others
    // follow once it has arrived.
    QTRY_COMPARE(f.bar->leaveButton()->text(), QStringLiteral("テーブルを離れる"));
    QCOMPARE(f.bar->label("tableWindRound"), QStringLiteral("場 2/4"));
    QCOMPARE(mei->unitText(), QStringLiteral("点"));
    QCOMPARE(mei->windName(), QStringLiteral("南"));
    // The rules link is rebuilt in Japanese and returns to exactly the English text after
    // switching back.
    QVERIFY(f.bar->label("tableDescription") != englishLink);
    QCOMPARE(imageOf(mei->findChild<QLabel*>(QStringLiteral("claimLabel"))->pixmap()),
        imageOf(QPixmap(QStringLiteral(":/default/text-images/ja/claim-pon.png"))));
    QCOMPARE(f.bar->emptySeatPanels().front()->text(), QStringLiteral("プレイヤーを待っています"));

    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    QTRY_COMPARE(f.bar->leaveButton()->text(), QStringLiteral("Leave Table"));
    QCOMPARE(f.bar->label("tableWindRound"), QStringLiteral("Wind round 2 of 4"));
    QCOMPARE(f.bar->label("tableDescription"), englishLink);
    QCOMPARE(mei->unitText(), QStringLiteral("pts"));
    QCOMPARE(mei->windName(), QStringLiteral("South"));
}

namespace {

// A riichi full game in its second wind round, three players and a free seat, one of them
// on turn with a running timer; beside it a tournament table.
void fillGalleryWindow(QWidget* window, Fixture& game, Fixture& tournament, mjtest::FakePlayerDirectory& directory)
{
    window->setObjectName(QStringLiteral("galleryWindow"));
    // The background is set by object name so that it applies to this window and not to the side
    // bars inside it.
    window->setStyleSheet(QStringLiteral("#galleryWindow { background-color: #3b2414; }"));
    auto* row = new QHBoxLayout(window);

    // Pictures are keyed by player id. Kenta (id 8) has no entry and shows the stock picture.
    const std::map<qint32, QColor> colours { { 1, QColor(0xc0, 0x50, 0x40) }, { 2, QColor(0x40, 0x90, 0x60) },
        { 3, QColor(0x50, 0x60, 0xb0) }, { 7, QColor(0xb0, 0x90, 0x40) } };
    for (const auto& [id, colour] : colours) {
        QPixmap picture(64, 64);
        picture.fill(colour);
        directory.pictures[id] = picture;
    }
    game.names.rename(4711, QStringLiteral("Bamboo Grove"));
    std::vector<PlayerData> seated { player(1, "Mei", 1, 32000), player(2, "Jun", 2, 18700),
        player(3, "A player with a very long screen name", 0, 24300) };
    // Mei's single discard is marked at index 0, so the riichi count in the state gains one
    // declared stick.
    seated[0].setDiscards({ tile(5) }, 0);
    feed(*game.model, seated, 1, 1, 2);
    game.bar->setPlayerDirectory(&directory);
    for (const PlayerData& p : seated)
        game.bar->setPlayerData(p);
    game.bar->setHandId(120034);
    game.bar->setWindRound(2);
    game.bar->setWindsVisible(true);
    game.bar->setScoresVisible(true);
    game.bar->updatePlayer(1, 128, 0);
    game.bar->updatePlayer(2, 2, 0);
    game.bar->setActivePlayer(2);
    // Jun's turn timer started 4 s before the clock's time and ends 8 s after it.
    game.bar->setPlayerTimeSpan(2, TimeSpan(game.clock.current.addSecs(-4), game.clock.current.addSecs(8)));
    game.bar->forwardToConference(QStringLiteral("Mei joined the table"));
    game.bar->forwardToConference(QStringLiteral("Hand 120034 started"));
    row->addWidget(game.bar.get());

    TournamentInfo t;
    t.name = QStringLiteral("Spring Cup");
    t.status = TournamentInfo::Playing;
    t.numberOfRounds = 3;
    t.currentRound = 1;
    // Round 1 started 200 s ago and lasts 1500 s, so the tournament bar counts down 1300 s.
    t.roundsStart << tournament.clock.current.addSecs(-1200) << tournament.clock.current.addSecs(-200);
    t.roundsLength << 900 << 1500;
    tournament.bar->setTournamentInfo(t);
    tournament.bar->setPlayerDirectory(&directory);
    tournament.bar->setPlayerData(player(7, "Lin", 0, 3));
    tournament.bar->setPlayerData(player(8, "Kenta", 1, 0));
    tournament.bar->setScoresVisible(true);
    tournament.bar->setWindsVisible(true);
    tournament.bar->setHandId(55);
    tournament.bar->setPlayerReady(8);
    row->addWidget(tournament.bar.get());

    // Both bars get one fixed height so that they line up in the picture.
    game.bar->setFixedHeight(780);
    tournament.bar->setFixedHeight(780);
}

}

void TestSideBar::gallery()
{
    TranslationsManager translations;
    // The application style sheet sets the link colour and the timers' shadow offset checked
    // below. It is cleared again at the end, so later widgets are unaffected.
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
    mjtest::FakePlayerDirectory directory;

    for (const QString& language : { QStringLiteral("en"), QStringLiteral("ja") }) {
        QVERIFY(translations.setLanguage(language));
        // Made before the fixtures, so that it outlives the side bars it holds.
        auto window = std::make_unique<QWidget>();
        // A riichi full game of two wind rounds with a stake, so the cost line and the wind-round
        // line are both filled.
        TableInfo riichi = table(3, 2, 4, 2);
        riichi.value.settlement = 1;
        riichi.value.stake = 2000;
        Fixture game(riichi);
        Fixture tournament(table(5, 1, 4));
        fillGalleryWindow(window.get(), game, tournament, directory);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The style sheet's link colour reached the property.
        QCOMPARE(game.bar->linkStyle(), QStringLiteral("color: rgba(255,244,189,200);"));
        QCOMPARE(game.bar->playerPanels().at(0)->timerView()->shadowOffset(), 5);
        // A picture is saved for the whole window and for the game bar alone, once per language.
        QVERIFY(!mjtest::grab(window.get(), QStringLiteral("side-bar-%1").arg(language)).isEmpty());
        QVERIFY(!mjtest::grab(game.bar.get(), QStringLiteral("side-bar-table-%1").arg(language)).isEmpty());
    }
    // Puts English and an empty style sheet back, so nothing set for the pictures outlasts this
    // slot.
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    qApp->setStyleSheet(QString());
}

MJ_TEST_MAIN(TestSideBar)
#include "tst_side_bar.moc"
