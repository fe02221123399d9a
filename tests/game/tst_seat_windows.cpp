// The windows that tell the own player where they stand at a table: seated (table terms and
// the countdown to the automatic unseat), watching, washout and player inactive. They run
// offscreen over a parent window, against a server clock the test holds.
#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "base/Clock.h"
#include "base/Utils.h"
#include "game/PlayerInactiveWindow.h"
#include "game/SeatedWindow.h"
#include "game/TimerView.h"
#include "game/WashoutWindow.h"
#include "game/WatchingWindow.h"
#include "ui/MahjongStyle.h"
#include "ui/UTimer.h"

#include "support/FakeNameDirectories.h"
#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolButton>

#include <limits>
#include <memory>

namespace {

// Server time under the test's control; the default source comes back when it ends.
struct ServerClock {
    // The clock starts at one fixed UTC instant, so every countdown is measured from a known
    // origin; tests move server time only by assigning to now.
    QDateTime now = QDateTime(QDate(2026, 5, 4), QTime(12, 0, 0), Qt::UTC);
    // The installed source is a lambda that captures this and reads now on every call, so
    // assigning a new value to now moves server time for every window that asks, with no other
    // call needed.
    ServerClock()
    {
        mj::setServerNowSource([this] { return now; });
    }
    // An empty source is installed on destruction, so no later test reads a clock that no longer
    // exists; one ServerClock per test body keeps this pairing.
    ~ServerClock() { mj::setServerNowSource({}); }
    // Copying is deleted because the installed lambda points at this object: a copy's destructor
    // would clear the source while the original still expects to be read.
    ServerClock(const ServerClock&) = delete;
    ServerClock& operator=(const ServerClock&) = delete;
    // Returns an instant offset from the current now without moving it; a negative offset gives a
    // time already past, as the countdown and next-hand rows use.
    QDateTime in(qint64 ms) const { return now.addMSecs(ms); }
};

// The table window the seat windows lie over.
struct Table {
    // The parent every seat window lies over; seatedForm computes the expected centred position
    // from its 720 by 540 size.
    QWidget window;
    Table()
    {
        window.resize(720, 540);
        // The window is shown so children that are shown report isVisible, which many checks below
        // rely on.
        window.show();
    }
};

// The last argument becomes place bonuses only when it holds exactly four values, in place order;
// any other count, including the empty default, leaves them unset, which hides the place bonus
// row.
ValueColumnType moneyValue(int settlement, int stake, int fee, int players, QList<int> bonuses = {})
{
    ValueColumnType v;
    v.settlement = settlement;
    v.stake = stake;
    v.fee = fee;
    v.players = players;
    if (bonuses.size() == 4)
        v.setPlaceBonuses(bonuses[0], bonuses[1], bonuses[2], bonuses[3]);
    return v;
}

// Defaults are four seats, 15000 ms speed and four wind rounds. The ruleset is copied into the
// value as well, so both carry the same rules. Ruleset 5 alone gets doubles limits of 3 and 10,
// which the seated window shows as "Hong Kong (3-10 fans)". The name "Server name <id>" is what
// shows when no name directory replaces it.
TableInfo table(qint32 id, int ruleset, int gameType, const ValueColumnType& value, int seats = 4, int speedMs = 15000,
    int windRounds = 4)
{
    TableInfo ti;
    ti.id = id;
    ti.name = QStringLiteral("Server name %1").arg(id);
    ti.address = QStringLiteral("101/Regular");
    ti.ruleset = ruleset;
    ti.gameType = gameType;
    ti.value = value;
    ti.value.ruleset = ruleset;
    ti.capacity = TableCapacity(seats, 0, 0);
    ti.speed = speedMs;
    ti.windRounds = windRounds;
    if (ruleset == 5) {
        ti.minDoubles = 3;
        ti.maxDoubles = 10;
    }
    return ti;
}

// Searches the whole subtree by object name. A miss is logged with the name before null is
// returned, so a test that dereferences the result straight away still leaves a clue about which
// child was absent.
template <typename T = QLabel> T* child(const QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// A missing label yields a "<missing name>" text rather than an empty one, so a check that expects
// empty text cannot pass by accident when the label is gone.
QString text(const QWidget* window, const char* name)
{
    if (auto* label = child<QLabel>(window, name))
        return label->text();
    return QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

QStringList texts(const QWidget* window, std::initializer_list<const char*> names)
{
    QStringList all;
    for (const char* name : names)
        all << text(window, name);
    return all;
}

// Same placeholder rule as for labels, for push buttons.
QString buttonText(const QWidget* window, const char* name)
{
    auto* button = child<QPushButton>(window, name);
    return button ? button->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

// Uses isHidden, the widget's own hidden flag, so it answers even while the window itself is not
// shown; a missing widget counts as not shown.
bool shown(const QWidget* window, const char* name)
{
    const QWidget* widget = window->findChild<QWidget*>(QString::fromLatin1(name));
    return widget && !widget->isHidden();
}

// Converts the label's pixmap to an image so pictures can be compared pixel by pixel; a label
// without a pixmap gives a null image.
QImage pictureOf(const QLabel* label)
{
    return label->pixmap().toImage();
}

// %L1 formats with the default locale, en_US since initTestCase, so large counts get group
// separators, for example 2147484 becomes "2,147,484". The plural "s" is dropped only for exactly
// 1, so 0 would read "seconds".
QString countdownText(int seconds)
{
    return QStringLiteral("You will automatically be unseated from this table in %L1 second%2")
        .arg(seconds)
        .arg(seconds == 1 ? QString() : QStringLiteral("s"));
}

// Every window's visible texts, as one list, for the language round trips.
QStringList seatedTexts(const SeatedWindow& w)
{
    // The first two entries are the window title and the title label; seatedForm drops them with
    // mid(2) after checking them on their own, and the retranslation checks use the whole list.
    return QStringList { w.windowTitle(), w.titleLabel()->text() }
    + texts(&w,
        { "label", "label_2", "label_5", "placeBonusLabel", "feedingPenaltyLabel", "label_4", "label_3",
            "feedingPenaltyInfo" })
        + QStringList { buttonText(&w, "playButton"), buttonText(&w, "leaveButton") };
}

}

// Each slot with a _data partner runs once per row added there. The windows are built fresh in
// each slot, so no window state carries over between rows.
class TestSeatWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void seatedForm();
    void seatedFacts_data();
    void seatedFacts();
    void seatedNamesArePlainAndFollowUpdates();
    void seatedCountdown_data();
    void seatedCountdown();
    void seatedCountdownRunsOut();
    void seatedCountdownWithoutEnd();
    void seatedAnswerStopsCountdown_data();
    void seatedAnswerStopsCountdown();
    void seatedStopClearsText();
    void seatedRetranslated();

    void watchingForm();
    void watchingStates_data();
    void watchingStates();
    void watchingRetranslated();

    void washoutForm();
    void washoutReasons_data();
    void washoutReasons();
    void washoutButtons_data();
    void washoutButtons();
    void washoutButtonsHide_data();
    void washoutButtonsHide();
    void washoutNextHand_data();
    void washoutNextHand();
    void washoutCounterByStyleSheet();
    void washoutRetranslated();

    void inactiveForm();
    void inactiveReactivatesOncePerShowing();
    void inactiveRetranslated();

    void languageRoundTrip();
    void wrappedTextsWhole_data();
    void wrappedTextsWhole();
    void gallery();

private:
    // Held for the whole run so each test can switch language and back; it is released in
    // cleanupTestCase.
    std::unique_ptr<TranslationsManager> m_translations;
};

void TestSeatWindows::initTestCase()
{
    // Resources and search paths are set up before anything below loads from the textimages: and
    // resources: prefixes.
    registerResourceBundles();
    setupSearchPaths({});
    m_translations = std::make_unique<TranslationsManager>();
    // Also points the text pictures at the English set.
    QVERIFY(m_translations->setLanguage(QStringLiteral("en")));
    // The default locale fixes number and money formatting, so every expected English text below,
    // including the %L1 countdown, matches regardless of the machine's locale.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}

void TestSeatWindows::cleanupTestCase()
{
    // The manager is destroyed here, after every test has finished with it.
    m_translations.reset();
}

// --- seated ---

void TestSeatWindows::seatedForm()
{
    // The table is declared before the window so the window, a child of the table's widget, is
    // destroyed first; in the other order the parent would delete it and its own destructor would
    // then run on a deleted object.
    Table t;
    mjtest::FakeTableNames names;
    SeatedWindow w(&names, &t.window);
    // Built hidden: nothing shows until the game window asks with showAndRaise.
    QVERIFY(w.isHidden());
    QCOMPARE(w.parentWidget(), &t.window);
    QCOMPARE(w.content()->objectName(), QStringLiteral("SeatedWindowWidget"));
    QCOMPARE(w.content()->minimumWidth(), 360);
    QCOMPARE(w.windowTitle(), QStringLiteral("You have been seated"));
    QCOMPARE(w.titleLabel()->text(), QStringLiteral("You have been seated"));
    QVERIFY(w.closeButton()->isHidden());
    // The title texts were checked above, so only the form's labels, the feeding notice and the
    // two buttons are compared.
    QCOMPARE(seatedTexts(w).mid(2),
        (QStringList { "Rules:", "Bet:", "Max win:", "Place bonus:", "Feeding penalty:", "Number of players:", "Speed:",
            "If you discard the winning tile, you will pay the feeding penalty.", "Play", "Leave Table" }));
    // Each value row must exist under its object name; QVERIFY2 reports the missing name.
    for (const char* name : { "tableName", "hr1", "infoFrame", "rules", "buyIn", "maxWin", "placeBonus",
             "feedingPenalty", "capacity", "speed", "hr2", "leaveWarning" })
        QVERIFY2(w.findChild<QWidget*>(QString::fromLatin1(name)), name);
    QVERIFY(child<QLabel>(&w, "leaveWarning")->wordWrap());
    // The warning label stays empty until a countdown starts.
    QVERIFY(text(&w, "leaveWarning").isEmpty());
    auto* play = child<QPushButton>(&w, "playButton");
    auto* leave = child<QPushButton>(&w, "leaveButton");
    // Neither answer is the default button, and tab order goes from Play to Leave Table.
    QVERIFY(!play->isDefault());
    QCOMPARE(play->nextInFocusChain(), leave);

    w.showAndRaise(true);
    QVERIFY(w.isVisible());
    // showAndRaise centres the window over its parent: x is (720 minus the window width) halved,
    // and y the same with the height, using integer division.
    QCOMPARE(w.pos(), QPoint((t.window.width() - w.width()) / 2, (t.window.height() - w.height()) / 2));
}

void TestSeatWindows::seatedFacts_data()
{
    QTest::addColumn<TableInfo>("info");
    QTest::addColumn<QStringList>("facts"); // rules, bet, max win, players, speed
    QTest::addColumn<QString>("placeBonus"); // empty: the row is hidden
    QTest::addColumn<QString>("feedingPenalty"); // empty: the row and the notice are hidden

    // A free table shows "-" for both bet and max win, and neither optional row appears.
    QTest::addRow("free single hand") << table(11, 0, 0, moneyValue(0, 0, 0, 4))
                                      << QStringList { "Classic single hand", "-", "-", "4", "15 seconds" } << ""
                                      << "";
    // Three seats and 10000 ms speed. Stake 100 and fee 10 show as "$1 ... + $0.10", so amounts
    // are cents; the fee is what brings in the feeding penalty row, here $0.50, while no bonuses
    // keeps the place bonus row hidden.
    QTest::addRow("feeding penalty, three seats")
        << table(12, 0, 2, moneyValue(1, 100, 10, 3), 3, 10000)
        << QStringList { "Classic full game", "$1 ($1.50) + $0.10", "$3", "3", "10 seconds" } << ""
        << "$0.50";
    // Ruleset 3 with a single wind round reads "Japanese Riichi east only". Bonuses 300, 100, -100
    // and -300 show one place per line as $3, $1, -$1 and -$3.
    QTest::addRow("place bonuses, east only")
        << table(13, 3, 2, moneyValue(3, 100, 0, 4, { 300, 100, -100, -300 }), 4, 20000, 1)
        << QStringList { "Japanese Riichi east only", "$1 ($4 reserved)", "$7", "4", "20 seconds" }
        << "1st $3\n2nd $1\n3rd -$1\n4th -$3"
        << "";
    // A speed of 1999 ms shows "1 second": whole seconds, not rounded up to 2, and in the
    // singular.
    QTest::addRow("hong kong tournament, one second")
        << table(14, 5, 1, moneyValue(2, 1000, 0, 4), 4, 1999)
        << QStringList { "Hong Kong (3-10 fans) tournament", "$10", "$40", "4", "1 second" } << ""
        << "";
}

void TestSeatWindows::seatedFacts()
{
    QFETCH(TableInfo, info);
    QFETCH(QStringList, facts);
    QFETCH(QString, placeBonus);
    QFETCH(QString, feedingPenalty);

    Table t;
    mjtest::FakeTableNames names;
    // The directory name is keyed by this row's id, so the window must look it up by the table it
    // was given, not by any earlier one.
    names.names[info.id] = QStringLiteral("Bamboo Grove");
    SeatedWindow w(&names, &t.window);
    // A table with every row first: the next table's facts must replace all of them.
    w.onTableInfo(table(99, 0, 0, moneyValue(1, 100, 0, 4, { 300, 100, -100, -300 })));
    // The second call must reset every row the first one filled, including hiding the optional
    // rows again.
    w.onTableInfo(info);
    w.showAndRaise(true);

    QCOMPARE(text(&w, "tableName"), QStringLiteral("Bamboo Grove"));
    QCOMPARE(texts(&w, { "rules", "buyIn", "maxWin", "capacity", "speed" }), facts);
    QCOMPARE(shown(&w, "placeBonus"), !placeBonus.isEmpty());
    QCOMPARE(shown(&w, "placeBonusLabel"), !placeBonus.isEmpty());
    if (!placeBonus.isEmpty())
        QCOMPARE(text(&w, "placeBonus"), placeBonus);
    QCOMPARE(shown(&w, "feedingPenalty"), !feedingPenalty.isEmpty());
    QCOMPARE(shown(&w, "feedingPenaltyLabel"), !feedingPenalty.isEmpty());
    QCOMPARE(shown(&w, "feedingPenaltyInfo"), !feedingPenalty.isEmpty());
    if (!feedingPenalty.isEmpty())
        QCOMPARE(text(&w, "feedingPenalty"), feedingPenalty);
    // tableInfo gives back the last info passed in, equal to what the row supplied.
    QCOMPARE(w.tableInfo(), info);

    // The stored facts are shown again after a language change, with the same rows hidden.
    mjtest::MarkingTranslator marking("SeatedWindowWidget");
    QVERIFY(QCoreApplication::installTranslator(&marking));
    // The guard removes the translator even when a comparison fails and the test returns early, so
    // later tests do not start out marked.
    const auto remove = qScopeGuard([&] { QCoreApplication::removeTranslator(&marking); });
    // Installing a translator posts a language change event; delivering it now makes the window
    // retranslate before the checks.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(text(&w, "label"), QStringLiteral("~Rules:"));
    QCOMPARE(texts(&w, { "rules", "buyIn", "maxWin", "capacity", "speed" }), facts);
    QCOMPARE(shown(&w, "placeBonus"), !placeBonus.isEmpty());
    QCOMPARE(shown(&w, "feedingPenaltyInfo"), !feedingPenalty.isEmpty());
}

void TestSeatWindows::seatedNamesArePlainAndFollowUpdates()
{
    Table t;
    mjtest::FakeTableNames names;
    SeatedWindow w(&names, &t.window);
    // No table yet: a names update has nothing to name.
    names.rename(21, QStringLiteral("Early"));
    QVERIFY(text(&w, "tableName").isEmpty());

    w.onTableInfo(table(21, 0, 0, moneyValue(0, 0, 0, 4)));
    QCOMPARE(text(&w, "tableName"), QStringLiteral("Early"));
    // Markup in a name is kept as literal characters: the label uses plain text format, so tags
    // show rather than style the text.
    names.rename(21, QStringLiteral("<b>Lotus</b> & <i>Pond</i>"));
    QCOMPARE(text(&w, "tableName"), QStringLiteral("<b>Lotus</b> & <i>Pond</i>"));
    QCOMPARE(child<QLabel>(&w, "tableName")->textFormat(), Qt::PlainText);
    // Another table's name changing leaves this one as it is.
    names.rename(22, QStringLiteral("Elsewhere"));
    QCOMPARE(text(&w, "tableName"), QStringLiteral("<b>Lotus</b> & <i>Pond</i>"));

    // Without a name directory the server's name stands.
    SeatedWindow bare(nullptr, &t.window);
    bare.onTableInfo(table(23, 0, 0, moneyValue(0, 0, 0, 4)));
    QCOMPARE(text(&bare, "tableName"), QStringLiteral("Server name 23"));
}

void TestSeatWindows::seatedCountdown_data()
{
    QTest::addColumn<qint64>("leftMs");
    QTest::addColumn<int>("seconds"); // 0: the window hides without a text

    // The count rounds to the nearest second, half up: 499 ms gives 0, which hides the window, 500
    // and 1499 give 1, and 1500 gives 2.
    QTest::addRow("499 ms hides") << qint64(499) << 0;
    QTest::addRow("500 ms is one second") << qint64(500) << 1;
    QTest::addRow("1499 ms is one second") << qint64(1499) << 1;
    QTest::addRow("1500 ms is two seconds") << qint64(1500) << 2;
    // An end already three seconds past hides the window and, unlike the 499 ms row, also emits
    // timeout.
    QTest::addRow("already over hides") << qint64(-3000) << 0;
    QTest::addRow("a minute") << qint64(60000) << 60;
    // The timer reports at most the int range; the rounding must not overflow there.
    QTest::addRow("largest report") << qint64(std::numeric_limits<int>::max()) << 2147484;
}

void TestSeatWindows::seatedCountdown()
{
    QFETCH(qint64, leftMs);
    QFETCH(int, seconds);

    ServerClock clock;
    Table t;
    SeatedWindow w(nullptr, &t.window);
    // The spy is attached before the countdown starts because the first report, and a possible
    // timeout, arrive inside startCountdown itself.
    QSignalSpy timeouts(&w, &SeatedWindow::timeout);
    w.showAndRaise(true);
    // The first report comes at once.
    w.startCountdown(TimeSpan(clock.now, clock.in(leftMs)));
    if (seconds == 0) {
        QVERIFY(w.isHidden());
        QVERIFY(text(&w, "leaveWarning").isEmpty());
    } else {
        QVERIFY(w.isVisible());
        QCOMPARE(text(&w, "leaveWarning"), countdownText(seconds));
    }
    // timeout fires only when no time is left at all; a short positive rest such as 499 ms hides
    // the window without it.
    QCOMPARE(timeouts.count(), leftMs <= 0 ? 1 : 0);
}

void TestSeatWindows::seatedCountdownRunsOut()
{
    ServerClock clock;
    Table t;
    SeatedWindow w(nullptr, &t.window);
    QSignalSpy timeouts(&w, &SeatedWindow::timeout);
    QSignalSpy plays(&w, &SeatedWindow::playButtonClicked);
    QSignalSpy leaves(&w, &SeatedWindow::leaveButtonClicked);
    // Starting before showing is allowed, and the count is already in place when the window
    // appears.
    w.startCountdown(TimeSpan(clock.now, clock.in(2000)));
    w.showAndRaise(true);
    QCOMPARE(text(&w, "leaveWarning"), countdownText(2));

    // Moving server time alone changes nothing on screen; QTRY_COMPARE spins the event loop until
    // the countdown's next tick reads the new time and shows one second.
    clock.now = clock.in(1000);
    QTRY_COMPARE(text(&w, "leaveWarning"), countdownText(1));
    QVERIFY(w.isVisible());
    // At zero left the window hides itself and emits timeout once.
    clock.now = clock.in(1000);
    QTRY_VERIFY(w.isHidden());
    QCOMPARE(timeouts.count(), 1);
    // Running out only hides the window: neither answer goes to the game window.
    QCOMPARE(plays.count(), 0);
    QCOMPARE(leaves.count(), 0);
    // The countdown timer stops after running out, so no further ticks arrive.
    QVERIFY(!w.countdown()->isRunning());
}

void TestSeatWindows::seatedCountdownWithoutEnd()
{
    ServerClock clock;
    Table t;
    SeatedWindow w(nullptr, &t.window);
    QSignalSpy timeouts(&w, &SeatedWindow::timeout);
    // An earlier offer left its count behind.
    w.startCountdown(TimeSpan(clock.now, clock.in(9000)));
    w.showAndRaise(true);
    QCOMPARE(text(&w, "leaveWarning"), countdownText(9));

    // An invalid end counts as no time left: the window hides, timeout fires and the timer stops,
    // clearing the earlier count.
    w.startCountdown(TimeSpan(clock.now, QDateTime()));
    QVERIFY(w.isHidden());
    QCOMPARE(timeouts.count(), 1);
    QVERIFY(!w.countdown()->isRunning());

    // Shown again, the warning is empty, and a clock jump followed by a wait longer than one tick
    // neither hides the window nor fires a second timeout, which shows that nothing is still
    // counting.
    w.showAndRaise(true);
    QVERIFY(text(&w, "leaveWarning").isEmpty());
    clock.now = clock.in(5000);
    QTest::qWait(1200);
    QVERIFY(w.isVisible());
    QCOMPARE(timeouts.count(), 1);
}

void TestSeatWindows::seatedAnswerStopsCountdown_data()
{
    QTest::addColumn<QString>("button");
    QTest::addRow("play") << "playButton";
    QTest::addRow("leave") << "leaveButton";
}

void TestSeatWindows::seatedAnswerStopsCountdown()
{
    QFETCH(QString, button);

    ServerClock clock;
    Table t;
    SeatedWindow w(nullptr, &t.window);
    QSignalSpy plays(&w, &SeatedWindow::playButtonClicked);
    QSignalSpy leaves(&w, &SeatedWindow::leaveButtonClicked);
    QSignalSpy timeouts(&w, &SeatedWindow::timeout);
    w.startCountdown(TimeSpan(clock.now, clock.in(3000)));
    w.showAndRaise(true);
    // The object name from the row chooses the button, converted to the const char* that child
    // expects.
    QVERIFY(mjtest::click(child<QPushButton>(&w, button.toLatin1().constData())));

    // Each button emits only its own signal, once.
    QCOMPARE(plays.count(), button == QLatin1String("playButton") ? 1 : 0);
    QCOMPARE(leaves.count(), button == QLatin1String("leaveButton") ? 1 : 0);
    // Either answer stops the timer but leaves the last count and the visibility alone; only the
    // game window hides this window after an answer.
    QVERIFY(!w.countdown()->isRunning());
    // The last count stays and the window stays up until the game window hides it.
    clock.now = clock.in(5000);
    QTest::qWait(1200);
    QVERIFY(w.isVisible());
    // The text still reads three seconds, even after five seconds of server time and a wait longer
    // than a tick.
    QCOMPARE(text(&w, "leaveWarning"), countdownText(3));
    QCOMPARE(timeouts.count(), 0);
}

void TestSeatWindows::seatedStopClearsText()
{
    ServerClock clock;
    Table t;
    SeatedWindow w(nullptr, &t.window);
    // The start time is invalid, yet the count still comes from the end and the clock's now: 4000
    // ms gives 4 seconds.
    w.startCountdown(TimeSpan(QDateTime(), clock.in(4000)));
    QCOMPARE(text(&w, "leaveWarning"), countdownText(4));
    // stopCountdown clears the warning as well as stopping the timer, unlike the answers above,
    // which keep the text.
    w.stopCountdown();
    QVERIFY(text(&w, "leaveWarning").isEmpty());
    QVERIFY(!w.countdown()->isRunning());
}

void TestSeatWindows::seatedRetranslated()
{
    ServerClock clock;
    Table t;
    mjtest::FakeTableNames names;
    SeatedWindow w(&names, &t.window);
    w.onTableInfo(table(31, 0, 0, moneyValue(1, 100, 0, 4)));
    w.startCountdown(TimeSpan(clock.now, clock.in(7000)));
    // The helper is given the form's context and a lambda that reads the texts afresh on each
    // call, so it sees them before and after a language change.
    mjtest::checkRetranslation("SeatedWindowWidget", [&] { return seatedTexts(w); });
    // The countdown text is the window's own, re-made with the same count.
    // The marking translator has no plural forms, so the count shows in the source's wording.
    {
        // This translator covers only the window's own context, so just the countdown text, made
        // in code, is marked.
        mjtest::MarkingTranslator marking("SeatedWindow");
        QVERIFY(QCoreApplication::installTranslator(&marking));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(text(&w, "leaveWarning"),
            QStringLiteral("~You will automatically be unseated from this table in 7 second(s)"));
        // removeTranslator returns true only for an installed translator; the events delivered
        // next bring the English texts back.
        QVERIFY(QCoreApplication::removeTranslator(&marking));
        QCoreApplication::sendPostedEvents();
    }
    // After removal the English plural text returns with the same count of 7, so the count
    // survived both language changes.
    QCOMPARE(text(&w, "leaveWarning"), countdownText(7));
}

// --- watching ---

void TestSeatWindows::watchingForm()
{
    Table t;
    WatchingWindow w(&t.window);
    QVERIFY(w.isHidden());
    QCOMPARE(w.content()->objectName(), QStringLiteral("WatchingWindowWidget"));
    // The content widget's minimum size is 400 by 100.
    QCOMPARE(w.content()->minimumSize(), QSize(400, 100));
    QCOMPARE(w.windowTitle(), QStringLiteral("Watching"));
    QVERIFY(w.closeButton()->isHidden());
    // The unseated notice and the watching hint are both in the form from construction.
    QCOMPARE(text(&w, "pickedUpInfo"), QStringLiteral("You've been unseated from this table."));
    QCOMPARE(text(&w, "watchingInfo"), QStringLiteral("If you want to watch the game, just wait until it starts."));
    QCOMPARE(buttonText(&w, "joinButton"), QStringLiteral("Join"));
    QCOMPARE(buttonText(&w, "leaveButton"), QStringLiteral("Leave Table"));
    QVERIFY(!child<QPushButton>(&w, "joinButton")->isDefault());
}

void TestSeatWindows::watchingStates_data()
{
    QTest::addColumn<bool>("watchingOnly");
    QTest::addColumn<bool>("joinable");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("joins");
    QTest::addColumn<int>("leaves");

    QTest::addRow("came to watch, joins") << true << true << "joinButton" << 1 << 0;
    QTest::addRow("lost the seat, joins") << false << true << "joinButton" << 1 << 0;
    QTest::addRow("came to watch, leaves") << true << false << "leaveButton" << 0 << 1;
    QTest::addRow("lost the seat, leaves") << false << false << "leaveButton" << 0 << 1;
}

void TestSeatWindows::watchingStates()
{
    QFETCH(bool, watchingOnly);
    QFETCH(bool, joinable);
    QFETCH(QString, press);
    QFETCH(int, joins);
    QFETCH(int, leaves);

    Table t;
    WatchingWindow w(&t.window);
    QSignalSpy joinSpy(&w, &WatchingWindow::joinButtonClicked);
    QSignalSpy leaveSpy(&w, &WatchingWindow::leaveButtonClicked);
    // The opposite first, so each call must change what it governs.
    w.setWatchingOnly(!watchingOnly);
    w.onJoinableChanged(!joinable);
    w.setWatchingOnly(watchingOnly);
    w.onJoinableChanged(joinable);
    w.showAndRaise(true);

    // The unseated notice shows only for a player who lost a seat, not for one who came only to
    // watch; the watching hint shows in both cases.
    QCOMPARE(child(&w, "pickedUpInfo")->isVisible(), !watchingOnly);
    QVERIFY(child(&w, "watchingInfo")->isVisible());
    // The join button is enabled exactly when the table is joinable; the rows with a disabled join
    // test the leave button instead.
    QCOMPARE(child<QPushButton>(&w, "joinButton")->isEnabled(), joinable);
    QVERIFY(mjtest::click(child<QPushButton>(&w, press.toLatin1().constData())));
    QCOMPARE(joinSpy.count(), joins);
    QCOMPARE(leaveSpy.count(), leaves);
    // The game window decides when it goes.
    QVERIFY(w.isVisible());
}

void TestSeatWindows::watchingRetranslated()
{
    Table t;
    WatchingWindow w(&t.window);
    mjtest::checkRetranslation("WatchingWindowWidget", [&] {
        return QStringList { w.windowTitle(), w.titleLabel()->text() } + texts(&w, { "pickedUpInfo", "watchingInfo" })
            + QStringList { buttonText(&w, "joinButton"), buttonText(&w, "leaveButton") };
    });
}

// --- washout ---

void TestSeatWindows::washoutForm()
{
    Table t;
    WashoutWindow w(&t.window);
    QVERIFY(w.isHidden());
    QCOMPARE(w.content()->objectName(), QStringLiteral("WashoutWidget"));
    // The washout content does not fill its own background.
    QCOMPARE(w.content()->minimumSize(), QSize(300, 140));
    QVERIFY(!w.content()->autoFillBackground());
    QVERIFY(w.windowTitle().isEmpty());
    QVERIFY(w.closeButton()->isHidden());
    // A new window starts with reason 4, one of the reasons that shows no line.
    QCOMPARE(w.reason(), 4);
    QVERIFY(child(&w, "washoutReason")->wordWrap());
    QVERIFY(text(&w, "washoutReason").isEmpty());
    QCOMPARE(text(&w, "nextRoundLabel"), QStringLiteral("Next hand starts in:"));
    QCOMPARE(w.nextRoundTimer()->objectName(), QStringLiteral("nextRoundTimer"));
    QVERIFY(w.nextRoundTimer()->minimumWidth() >= 32 && w.nextRoundTimer()->minimumHeight() >= 32);
    // The picture is the English lettering of the text pictures.
    const QImage washout(QStringLiteral("textimages:washout.png"));
    QVERIFY(!washout.isNull());
    // The loaded file is converted to the label's image format before comparing, so only pixels
    // count, not storage format.
    QCOMPARE(pictureOf(child(&w, "textImage")), washout.convertToFormat(pictureOf(child(&w, "textImage")).format()));
    // No table known yet: the button row as the form has it, "Ready" the default.
    QCOMPARE(buttonText(&w, "readyButton"), QStringLiteral("Ready"));
    QCOMPARE(buttonText(&w, "okButton"), QStringLiteral("Ok"));
    QVERIFY(shown(&w, "readyButton"));
    QVERIFY(!shown(&w, "okButton"));
    QVERIFY(child<QPushButton>(&w, "readyButton")->isDefault());
}

void TestSeatWindows::washoutReasons_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("expected"); // empty: no line

    // Only reasons 6 to 9 have a line; 4, 5, 10 and a negative value leave the label empty and
    // hidden.
    QTest::addRow("4, no text") << 4 << "";
    QTest::addRow("5, no text") << 5 << "";
    QTest::addRow("nine honors or terminals") << 6 << "Nine honors or terminals.";
    QTest::addRow("four kongs") << 7 << "Four kongs.";
    QTest::addRow("same wind") << 8 << "Same wind discard.";
    QTest::addRow("all riichi") << 9 << "No-one declared win after all player declared riichi.";
    QTest::addRow("10, no text") << 10 << "";
    QTest::addRow("negative, no text") << -1 << "";
}

void TestSeatWindows::washoutReasons()
{
    QFETCH(int, reason);
    QFETCH(QString, expected);

    Table t;
    WashoutWindow w(&t.window);
    // A reason with a line first: the next one replaces or removes it.
    w.setReason(7);
    w.setReason(reason);
    w.showAndRaise(true);
    QCOMPARE(w.reason(), reason);
    QCOMPARE(text(&w, "washoutReason"), expected);
    QCOMPARE(child(&w, "washoutReason")->isVisible(), !expected.isEmpty());
    // The lettered picture shows for every reason, including those without a line.
    QVERIFY(child(&w, "textImage")->isVisible());
    QVERIFY(!pictureOf(child(&w, "textImage")).isNull());
}

void TestSeatWindows::washoutButtons_data()
{
    QTest::addColumn<int>("gameType");
    QTest::addColumn<int>("windRounds");
    QTest::addColumn<bool>("gameOver");
    QTest::addColumn<bool>("watching");
    QTest::addColumn<QString>("ready"); // empty: hidden
    QTest::addColumn<bool>("leave");

    // A single hand offers Ready and Leave Table whether or not the game is over.
    QTest::addRow("single hand") << 0 << 4 << false << false << "Ready" << true;
    QTest::addRow("single hand, game over") << 0 << 4 << true << false << "Ready" << true;
    // A tournament offers "Next hand" and never Leave Table, whether or not the game is over.
    QTest::addRow("tournament") << 1 << 4 << false << false << "Next hand" << false;
    QTest::addRow("tournament, game over") << 1 << 4 << true << false << "Next hand" << false;
    QTest::addRow("full game before the last hand") << 2 << 4 << false << false << "Next hand" << false;
    // A finished full game turns Ready into a play offer priced from the table: stake 200 and fee
    // 20 read "$2 + $0.20", and Leave Table appears.
    QTest::addRow("full game after the last hand") << 2 << 4 << true << false << "Play ($2 + $0.20)" << true;
    // The table's own field decides: east only is a full game here.
    QTest::addRow("east only after the last hand") << 2 << 1 << true << false << "Play ($2 + $0.20)" << true;
    QTest::addRow("east only before the last hand") << 2 << 1 << false << false << "Next hand" << false;
    // An unknown game type leaves the form's own texts, so Ready shows with Leave Table.
    QTest::addRow("unknown type leaves the texts") << 7 << 4 << true << false << "Ready" << true;
    // Six watcher rows, one for each known type in both game states: Ready and Leave Table are
    // hidden and Ok takes their place.
    for (int type : { 0, 1, 2 }) {
        for (bool over : { false, true })
            QTest::addRow("watcher, type %d%s", type, over ? ", game over" : "")
                << type << 4 << over << true << "" << false;
    }
}

void TestSeatWindows::washoutButtons()
{
    QFETCH(int, gameType);
    QFETCH(int, windRounds);
    QFETCH(bool, gameOver);
    QFETCH(bool, watching);
    QFETCH(QString, ready);
    QFETCH(bool, leave);

    Table t;
    WashoutWindow w(&t.window);
    // Stake 200 and fee 20 give the play price expected in the full game rows.
    w.setTableInfo(table(41, 0, gameType, moneyValue(2, 200, 20, 4), 4, 15000, windRounds));
    w.setGameOver(gameOver);
    w.setWatching(watching);
    w.showAndRaise(true);

    auto* readyButton = child<QPushButton>(&w, "readyButton");
    auto* okButton = child<QPushButton>(&w, "okButton");
    QCOMPARE(readyButton->isVisible(), !ready.isEmpty());
    if (!ready.isEmpty())
        QCOMPARE(readyButton->text(), ready);
    QCOMPARE(child<QPushButton>(&w, "leaveButton")->isVisible(), leave);
    // Ok shows and is the default only for a watcher; otherwise Ready is the default.
    QCOMPARE(okButton->isVisible(), watching);
    QCOMPARE(okButton->isDefault(), watching);
    QCOMPARE(readyButton->isDefault(), !watching);

    // Seated again: the buttons of the game type come back.
    if (watching) {
        w.setWatching(false);
        QVERIFY(readyButton->isVisible());
        QVERIFY(readyButton->isDefault());
        QVERIFY(!okButton->isVisible());
        QCOMPARE(child<QPushButton>(&w, "leaveButton")->isVisible(), gameType == 0 || (gameType == 2 && gameOver));
    }
}

void TestSeatWindows::washoutButtonsHide_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("watching");
    QTest::addColumn<int>("readies");
    QTest::addColumn<int>("leaves");

    // Ready and Leave Table each emit their signal; Ok only hides the window and emits neither.
    QTest::addRow("ready") << "readyButton" << false << 1 << 0;
    QTest::addRow("leave") << "leaveButton" << false << 0 << 1;
    QTest::addRow("ok") << "okButton" << true << 0 << 0;
}

void TestSeatWindows::washoutButtonsHide()
{
    QFETCH(QString, button);
    QFETCH(bool, watching);
    QFETCH(int, readies);
    QFETCH(int, leaves);

    Table t;
    WashoutWindow w(&t.window);
    QSignalSpy readySpy(&w, &WashoutWindow::readyButtonClicked);
    QSignalSpy leaveSpy(&w, &WashoutWindow::leaveButtonClicked);
    // The window is still up while the game window handles the signal.
    bool visibleInHandler = false;
    const auto seen = [&] { visibleInHandler = w.isVisible(); };
    connect(&w, &WashoutWindow::readyButtonClicked, this, seen);
    connect(&w, &WashoutWindow::leaveButtonClicked, this, seen);
    // Type 0 shows both Ready and Leave Table when not watching, so each row's button is on screen
    // to click.
    w.setTableInfo(table(42, 0, 0, moneyValue(0, 0, 0, 4)));
    w.setWatching(watching);
    w.showAndRaise(true);
    QVERIFY(mjtest::click(child<QPushButton>(&w, button.toLatin1().constData())));
    // Every one of the three buttons hides the window.
    QVERIFY(w.isHidden());
    QCOMPARE(readySpy.count(), readies);
    QCOMPARE(leaveSpy.count(), leaves);
    // With Ok no handler runs, so the recorded value stays false.
    QCOMPARE(visibleInHandler, readies + leaves > 0);
}

void TestSeatWindows::washoutNextHand_data()
{
    QTest::addColumn<qint64>("inMs"); // from now; 0 with invalid: no end at all
    QTest::addColumn<bool>("invalid");
    QTest::addColumn<bool>("shownRow");

    // The countdown row shows only for an end strictly in the future: 1 ms ahead shows it, while
    // exactly now, a past time and no end hide it.
    QTest::addRow("ahead") << qint64(12000) << false << true;
    QTest::addRow("just ahead") << qint64(1) << false << true;
    QTest::addRow("now") << qint64(0) << false << false;
    QTest::addRow("already past") << qint64(-5000) << false << false;
    QTest::addRow("no end") << qint64(0) << true << false;
}

void TestSeatWindows::washoutNextHand()
{
    QFETCH(qint64, inMs);
    QFETCH(bool, invalid);
    QFETCH(bool, shownRow);

    ServerClock clock;
    Table t;
    WashoutWindow w(&t.window);
    // Hiding before showing gives a known start in which neither the label nor the timer is
    // visible.
    w.hideNextHandTime();
    w.showAndRaise(true);
    QVERIFY(!child(&w, "nextRoundLabel")->isVisible());
    QVERIFY(!w.nextRoundTimer()->isVisible());

    const QDateTime end = invalid ? QDateTime() : clock.in(inMs);
    w.setNextHandTime(end);
    QCOMPARE(child(&w, "nextRoundLabel")->isVisible(), shownRow);
    QCOMPARE(w.nextRoundTimer()->isVisible(), shownRow);
    // The timer view's first QTimer child runs only while the row shows, so a hidden countdown
    // keeps no timer running; the result is used without a null check, so the view must have one.
    QCOMPARE(w.nextRoundTimer()->findChild<QTimer*>()->isActive(), shownRow);

    w.hideNextHandTime();
    QVERIFY(!child(&w, "nextRoundLabel")->isVisible());
    QVERIFY(!w.nextRoundTimer()->isVisible());
}

void TestSeatWindows::washoutCounterByStyleSheet()
{
    // The application style sheet is global, so the guard clears it again whatever the outcome.
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
    const auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    Table t;
    WashoutWindow w(&t.window);
    // The display type follows the style sheet only once shown: a pie before, a counter after
    // showAndRaise.
    QCOMPARE(w.nextRoundTimer()->displayType(), TimerView::DEC_PIE);
    w.showAndRaise(true);
    QCOMPARE(w.nextRoundTimer()->displayType(), TimerView::DEC_COUNTER);
}

void TestSeatWindows::washoutRetranslated()
{
    Table t;
    WashoutWindow w(&t.window);
    w.setReason(8);
    w.setTableInfo(table(43, 0, 2, moneyValue(2, 100, 0, 4)));
    // Type 2 not over gives a ready text that is computed, not taken from the form.
    w.setGameOver(false);
    const auto formTexts = [&] {
        return texts(&w, { "nextRoundLabel" })
            + QStringList { buttonText(&w, "leaveButton"), buttonText(&w, "okButton") };
    };
    // The form's texts are checked first under the form's context.
    mjtest::checkRetranslation("WashoutWidget", formTexts);
    // The reason and the computed button text are re-made after the form's.
    mjtest::checkRetranslation("WashoutWindow", [&] {
        return QStringList { text(&w, "washoutReason"), buttonText(&w, "readyButton") };
    });
    // After both round trips the computed English text is back.
    QCOMPARE(buttonText(&w, "readyButton"), QStringLiteral("Next hand"));
}

// --- player inactive ---

void TestSeatWindows::inactiveForm()
{
    Table t;
    PlayerInactiveWindow w(&t.window);
    QVERIFY(w.isHidden());
    QCOMPARE(w.content()->objectName(), QStringLiteral("PlayerInactiveWidget"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Player inactive"));
    QVERIFY(w.closeButton()->isHidden());
    QCOMPARE(text(&w, "mainText"),
        QStringLiteral("You have been inactive, and will therefore automatically stand down. Please press reactivate "
                       "to regain control."));
    QVERIFY(child(&w, "mainText")->wordWrap());
    QCOMPARE(buttonText(&w, "reactivateButton"), QStringLiteral("Reactivate"));
    w.showAndRaise(true);
    QVERIFY(child<QPushButton>(&w, "reactivateButton")->isVisible());
    // The leave button is never offered.
    QVERIFY(!child<QPushButton>(&w, "leaveButton")->isVisible());
    w.hide();
    w.showAndRaise(true);
    QVERIFY(!child<QPushButton>(&w, "leaveButton")->isVisible());
}

void TestSeatWindows::inactiveReactivatesOncePerShowing()
{
    Table t;
    PlayerInactiveWindow w(&t.window);
    QSignalSpy reactivations(&w, &PlayerInactiveWindow::reactivateButtonClicked);
    auto* button = child<QPushButton>(&w, "reactivateButton");
    w.showAndRaise(true);
    QVERIFY(button->isEnabled());

    // The first click emits once and disables the button, which blocks any repeat.
    QVERIFY(mjtest::click(button));
    QCOMPARE(reactivations.count(), 1);
    QVERIFY(!button->isEnabled());
    // A second press, by mouse or by a programmatic click, sends nothing more.
    QTest::mouseClick(button, Qt::LeftButton);
    button->click();
    QCOMPARE(reactivations.count(), 1);
    // Raised again while up (the game window re-shows on every state change): still one.
    w.showAndRaise(true);
    QVERIFY(!button->isEnabled());
    QCOMPARE(reactivations.count(), 1);

    w.hide();
    w.showAndRaise(true);
    QVERIFY(button->isEnabled());
    QVERIFY(mjtest::click(button));
    QCOMPARE(reactivations.count(), 2);
    // Reactivating does not hide the window.
    QVERIFY(w.isVisible());
}

void TestSeatWindows::inactiveRetranslated()
{
    Table t;
    PlayerInactiveWindow w(&t.window);
    mjtest::checkRetranslation("PlayerInactiveWidget", [&] {
        return QStringList { w.windowTitle(), w.titleLabel()->text(), text(&w, "mainText"),
            buttonText(&w, "reactivateButton"), buttonText(&w, "leaveButton") };
    });
}

// --- all four in the real languages ---

void TestSeatWindows::languageRoundTrip()
{
    // All four windows get their state before the switch, so each text is the one made from that
    // state, not an empty default.
    ServerClock clock;
    Table t;
    mjtest::FakeTableNames names;
    names.names[51] = QStringLiteral("Plum Blossom");
    SeatedWindow seated(&names, &t.window);
    seated.onTableInfo(table(51, 0, 0, moneyValue(1, 100, 10, 4)));
    seated.startCountdown(TimeSpan(clock.now, clock.in(5000)));
    WatchingWindow watching(&t.window);
    WashoutWindow washout(&t.window);
    washout.setReason(7);
    washout.setTableInfo(table(52, 0, 2, moneyValue(2, 200, 0, 4)));
    washout.setGameOver(true);
    PlayerInactiveWindow inactive(&t.window);

    const auto everything = [&] {
        // The lists line up by index between languages; the tableName entry is the directory's
        // "Plum Blossom", the only text expected to stay the same.
        return seatedTexts(seated) + texts(&seated, { "tableName", "rules", "speed", "leaveWarning" })
            + QStringList { watching.windowTitle(), text(&watching, "pickedUpInfo"),
                  buttonText(&watching, "joinButton"), text(&washout, "washoutReason"),
                  text(&washout, "nextRoundLabel"), buttonText(&washout, "readyButton"),
                  buttonText(&washout, "okButton"), inactive.windowTitle(), text(&inactive, "mainText"),
                  buttonText(&inactive, "reactivateButton") };
    };
    const QStringList english = everything();
    // The English picture is kept to compare against the Japanese one and against the picture
    // after returning.
    const QImage englishPicture = pictureOf(child(&washout, "textImage"));
    QVERIFY(!englishPicture.isNull());

    // The guard puts English back even when a check fails partway, so later tests start in
    // English.
    const auto back = qScopeGuard([this] { m_translations->setLanguage(QStringLiteral("en")); });
    QVERIFY(m_translations->setLanguage(QStringLiteral("ja")));
    // The language change is delivered before the texts are read again.
    QCoreApplication::sendPostedEvents();
    const QStringList japanese = everything();
    QCOMPARE(japanese.size(), english.size());
    // Every text but the table's own name changed language.
    for (int i = 0; i < english.size(); ++i) {
        if (english[i] != QLatin1String("Plum Blossom"))
            QVERIFY2(japanese[i] != english[i], qPrintable(english[i]));
    }
    QCOMPARE(seated.windowTitle(), QStringLiteral("着席しました"));
    QCOMPARE(text(&washout, "washoutReason"), QStringLiteral("四槓流局。"));
    const QImage japanesePicture = pictureOf(child(&washout, "textImage"));
    // After the switch the textimages: prefix resolves to the Japanese set, and the label has
    // loaded that picture again.
    QCOMPARE(
        japanesePicture, QImage(QStringLiteral("textimages:washout.png")).convertToFormat(japanesePicture.format()));
    QVERIFY(japanesePicture != englishPicture);

    QVERIFY(m_translations->setLanguage(QStringLiteral("en")));
    QCoreApplication::sendPostedEvents();
    // Going back restores every text and the picture exactly, so nothing translated was left
    // behind.
    QCOMPARE(everything(), english);
    QCOMPARE(pictureOf(child(&washout, "textImage")), englishPicture);
}

void TestSeatWindows::wrappedTextsWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addRow("English") << "en";
    QTest::addRow("Japanese") << "ja";
}

void TestSeatWindows::wrappedTextsWhole()
{
    QFETCH(QString, language);

    // The default style sheet sets the fonts and margins that wrapping depends on; the guard
    // restores both the sheet and English.
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
    const auto restore = qScopeGuard([this] {
        qApp->setStyleSheet(QString());
        m_translations->setLanguage(QStringLiteral("en"));
    });
    // The language is set before the windows are built, so they are created in it rather than
    // retranslated.
    QVERIFY(m_translations->setLanguage(language));
    ServerClock clock;
    Table t;
    SeatedWindow seated(nullptr, &t.window);
    seated.onTableInfo(table(71, 0, 2, moneyValue(1, 100, 10, 4)));
    seated.startCountdown(TimeSpan(clock.now, clock.in(30000)));
    seated.showAndRaise(true);
    WatchingWindow watching(&t.window);
    // A player who lost a seat sees both notices, so both wrapped labels in this window are on
    // screen.
    watching.setWatchingOnly(false);
    watching.showAndRaise(true);
    WashoutWindow washout(&t.window);
    // Reason 9 has the longest reason line.
    washout.setReason(9);
    washout.showAndRaise(true);
    PlayerInactiveWindow inactive(&t.window);
    inactive.showAndRaise(true);

    // Each wrapped text gets the height it needs at the width it was given: no line is cut.
    const QList<QPair<QWidget*, const char*>> labels { { &seated, "feedingPenaltyInfo" }, { &seated, "leaveWarning" },
        { &watching, "pickedUpInfo" }, { &watching, "watchingInfo" }, { &washout, "washoutReason" },
        { &inactive, "mainText" } };
    for (const auto& [window, name] : labels) {
        QLabel* label = child(window, name);
        QVERIFY2(label->isVisible(), name);
        QVERIFY2(!label->text().isEmpty(), name);
        // QTRY lets the layouts settle; a label shorter than its height for its current width
        // would cut its last line.
        QTRY_VERIFY2(label->height() >= label->heightForWidth(label->width()), name);
    }
    // The place bonus lines each stand whole.
    SeatedWindow bonuses(nullptr, &t.window);
    // Four bonuses give four lines in the place bonus label.
    bonuses.onTableInfo(table(72, 0, 0, moneyValue(3, 100, 0, 4, { 300, 100, -100, -300 })));
    bonuses.showAndRaise(true);
    QLabel* placeBonus = child(&bonuses, "placeBonus");
    // The label must be at least four line spacings tall so no place is cut off.
    QTRY_VERIFY(placeBonus->height() >= placeBonus->fontMetrics().lineSpacing() * 4);
}

// --- pictures for a person to look at ---

void TestSeatWindows::gallery()
{
    // QApplication takes ownership of the style set here.
    QApplication::setStyle(new mj::MahjongStyle);
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
    const auto restore = qScopeGuard([this] {
        qApp->setStyleSheet(QString());
        m_translations->setLanguage(QStringLiteral("en"));
    });

    ServerClock clock;
    for (const QString& language : { QStringLiteral("en"), QStringLiteral("ja") }) {
        QVERIFY(m_translations->setLanguage(language));
        // The felt stands in for the table with a green background, so the pictures show the
        // windows over a coloured surface.
        QWidget felt;
        felt.setObjectName(QStringLiteral("felt"));
        felt.setStyleSheet(QStringLiteral("#felt { background-color: #1f5a35; }"));
        felt.resize(420, 420);
        felt.show();
        // The window must be exposed before grabbing, or the pictures could come out blank.
        QVERIFY(QTest::qWaitForWindowExposed(&felt));

        mjtest::FakeTableNames names;
        // The name follows the language, so each picture carries a name in its own script.
        names.names[61]
            = language == QLatin1String("ja") ? QStringLiteral("竹林 61") : QStringLiteral("Bamboo Grove 61");
        SeatedWindow seated(&names, &felt);
        seated.onTableInfo(table(61, 3, 2, moneyValue(1, 100, 10, 4, { 300, 100, -100, -300 }), 4, 20000));
        seated.startCountdown(TimeSpan(clock.now, clock.in(14000)));
        seated.showAndRaise(true);
        // The picture's name carries the language, so the two passes do not share names.
        QVERIFY(!mjtest::grab(&seated, QStringLiteral("seated-window-%1").arg(language)).isEmpty());
        // Each window is hidden after its picture so the next one is grabbed alone.
        seated.hide();

        WatchingWindow watching(&felt);
        watching.setWatchingOnly(false);
        watching.onJoinableChanged(true);
        watching.showAndRaise(true);
        QVERIFY(!mjtest::grab(&watching, QStringLiteral("watching-window-%1").arg(language)).isEmpty());
        watching.hide();

        WashoutWindow washout(&felt);
        washout.setTableInfo(table(62, 2, 2, moneyValue(2, 200, 0, 4)));
        washout.setReason(9);
        washout.setGameOver(true);
        washout.setNextHandTime(clock.in(9000));
        washout.showAndRaise(true);
        QVERIFY(!mjtest::grab(&washout, QStringLiteral("washout-window-%1").arg(language)).isEmpty());
        washout.hide();

        PlayerInactiveWindow inactive(&felt);
        inactive.showAndRaise(true);
        QVERIFY(!mjtest::grab(&inactive, QStringLiteral("player-inactive-window-%1").arg(language)).isEmpty());
        inactive.hide();

        // All four over the table, as the game window could stack them.
        seated.showAndRaise(true);
        seated.move(8, 8);
        washout.showAndRaise(true);
        washout.move(felt.width() - washout.width() - 8, felt.height() - washout.height() - 8);
        QVERIFY(!mjtest::grab(&felt, QStringLiteral("seat-windows-%1").arg(language)).isEmpty());
    }
}

MJ_TEST_MAIN(TestSeatWindows)
#include "tst_seat_windows.moc"
