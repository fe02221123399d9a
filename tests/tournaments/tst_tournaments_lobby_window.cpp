// The tournament tab: its nine stored check boxes and what they filter, the shared Hong Kong
// choice, column sizing, showing a tournament by persistent id, and the short information page.

#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "domain/TableInfo.h"
#include "lobby/LobbyWindow.h"
#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "tournaments/TournamentLobbyFilter.h"
#include "tournaments/TournamentsLobbyModel.h"
#include "tournaments/TournamentsLobbyWindow.h"

#include "UiFixtures.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace {

using mjtest::tournament;

QString settingsPath()
{
    // Every fixture, `stored()` and `LobbyWindow` use this one ini file in the temp directory, and
    // `init()` deletes it before each test, so each test starts with no stored choices.
    return QDir::temp().filePath(QStringLiteral("tournament-lobby.ini"));
}

// Each window gets its own `QSettings` handle on the shared file, passed as a `unique_ptr`, so the
// window owns the handle.
std::unique_ptr<QSettings> settings()
{
    return std::make_unique<QSettings>(settingsPath(), QSettings::IniFormat);
}

QVariant stored(const char* key)
{
    // Reads through a new `QSettings` object rather than through the window's handle, so the check
    // goes through the settings file.
    return QSettings(settingsPath(), QSettings::IniFormat).value(QLatin1String(key));
}

QCheckBox* box(const QWidget& window, const char* name)
{
    // Looks the box up by object name and returns null if no check box has that name; only
    // `boxes()` guards against null, and the other tests dereference the result directly.
    return window.findChild<QCheckBox*>(QLatin1String(name));
}

// Ids of the listed rows, top to bottom.
QList<qint32> listed(const TournamentsLobbyWindow& window)
{
    QList<qint32> ids;
    // The view's model is the filter proxy, so only rows that pass the current filters are
    // counted, and `Qt::UserRole` on column 0 gives each row's tournament id.
    const QAbstractItemModel* model = window.treeView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        ids << model->index(row, 0).data(Qt::UserRole).toInt();
    return ids;
}

// One tournament per ruleset, buy-in level and fullness.
void fill(TournamentsLobbyModel& model)
{
    // Each tournament has 16 seats and starts `id` minutes after the fixed time, so start order
    // follows id; only ruleset, bet and registered count vary between rows.
    auto add = [&model](qint32 id, int ruleset, int bet, int registered) {
        TournamentInfo t = tournament(id, QStringLiteral("T%1").arg(id));
        t.ruleset = ruleset;
        t.cost = { bet, 0 };
        t.additionalPayout = 0;
        t.registered = registered;
        t.maxPlayers = 16;
        t.start = mjtest::fixedNow().addSecs(60 * id);
        model.addOrUpdateTournament(t);
    };
    add(1, 0, 500, 3); // classic, level 1
    add(2, 1, 500, 3); // international
    add(3, 2, 500, 3); // riichi kinds
    add(4, 3, 500, 3);
    add(5, 4, 500, 3);
    add(6, 5, 500, 3); // hong kong
    // A bet of 0 makes this the only tournament with no buy-in.
    add(7, 0, 0, 3); // practice
    add(8, 0, 2000, 3); // level 2
    add(9, 0, 9000, 3); // level 3
    // 16 registered out of 16 seats makes this the only full tournament, so only the view-all box
    // hides it.
    add(10, 0, 500, 16); // full
}

struct Fixture {
    // Members are built in this order: the fixed server time first, then the model, then the
    // window. They are destroyed in reverse, so the window, which holds a pointer to the model,
    // goes before the model.
    mjtest::FixedServerNow now;
    TournamentsLobbyModel model;
    TournamentsLobbyWindow window { settings(), nullptr, mjtest::fakePages() };

    // Passing `false` leaves the model empty, which lets the column tests see the widths before
    // any content has been sized.
    explicit Fixture(bool filled = true)
    {
        if (filled)
            fill(model);
        window.setModel(&model);
        window.resize(900, 600);
        window.show();
    }

    // The cast relies on `fakePages()` giving the window a `FakeInfoPage` as its info page.
    mjtest::FakeInfoPage& page() { return *static_cast<mjtest::FakeInfoPage*>(window.infoPage()); }
    void select(qint32 id)
    {
        // The source index is mapped through the filter. An invalid index, meaning the tournament
        // is unknown or filtered out, fails the test and returns from `select` before the current
        // index is set.
        const QModelIndex index = window.filter()->mapFromSource(model.indexOf(id));
        QVERIFY(index.isValid());
        window.treeView()->setCurrentIndex(index);
    }
};

}

class TestTournamentsLobbyWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void firstStart();
    void boxes_data();
    void boxes();
    void storedChoicesApplyAtStart();
    void hongKongIsSharedWithTheTableLobby();
    void columnWidths();
    void cellsKeepRoomAfterTheirText_data();
    void cellsKeepRoomAfterTheirText();
    void showTournamentByPersistentId();
    void selectionAndActivation();
    void informationPage();
    void freeText();
    void externalLinks_data();
    void externalLinks();
    void retranslates();
};

void TestTournamentsLobbyWindow::init()
{
    // `init()` runs before every test function, so stored values from one test never reach the
    // next.
    QFile::remove(settingsPath());
}

void TestTournamentsLobbyWindow::firstStart()
{
    // With no settings file, every check box must start checked and all ten tournaments are
    // listed.
    Fixture f;
    for (auto* check : f.window.findChildren<QCheckBox*>())
        QVERIFY2(check->isChecked(), qPrintable(check->objectName()));
    QCOMPARE(listed(f.window).size(), 10);
    // The information page stays hidden until a tournament with a short-info address is selected.
    QVERIFY(!f.page().isVisibleTo(&f.window));

    // Unchecking hides only the full tournament 10, and the new value is written to the settings
    // file at once.
    box(f.window, "viewAllAvailableTournamentsCheckBox")->setChecked(false);
    QVERIFY(!listed(f.window).contains(10));
    QCOMPARE(listed(f.window).size(), 9);
    QCOMPARE(stored("mttlobby/viewallavailabletournaments"), QVariant(false));
    box(f.window, "viewAllAvailableTournamentsCheckBox")->setChecked(true);
    QCOMPARE(listed(f.window).size(), 10);
    QCOMPARE(stored("mttlobby/viewallavailabletournaments"), QVariant(true));
}

void TestTournamentsLobbyWindow::boxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QList<qint32>>("hidden");

    // The classic box hides every ruleset 0 tournament, whatever its buy-in: 1, 7, 8, 9 and 10.
    QTest::addRow("classic") << "classicRules"
                             << "mttlobby/classic" << QList<qint32> { 1, 7, 8, 9, 10 };
    QTest::addRow("international") << "internationalRules"
                                   << "mttlobby/international" << QList<qint32> { 2 };
    QTest::addRow("riichi") << "riichiRules"
                            << "mttlobby/riichi" << QList<qint32> { 3, 4, 5 };
    // This key lives under `lobby/` rather than `mttlobby/`, because the table lobby reads and
    // writes it too.
    QTest::addRow("hong kong") << "hongKongRules"
                               << "lobby/hongkong" << QList<qint32> { 6 };
    // Level 1 is the 500 bet, so 1–6 and 10 go; 7 (bet 0), 8 (2000) and 9 (9000) stay.
    QTest::addRow("level 1") << "level1BuyIn"
                             << "mttlobby/level1buyin" << QList<qint32> { 1, 2, 3, 4, 5, 6, 10 };
    QTest::addRow("level 2") << "level2BuyIn"
                             << "mttlobby/level2buyin" << QList<qint32> { 8 };
    QTest::addRow("level 3") << "level3BuyIn"
                             << "mttlobby/level3buyin" << QList<qint32> { 9 };
    QTest::addRow("practice") << "noBuyIn"
                              << "mttlobby/nobuyin" << QList<qint32> { 7 };
    QTest::addRow("view all") << "viewAllAvailableTournamentsCheckBox"
                              << "mttlobby/viewallavailabletournaments" << QList<qint32> { 10 };
}

void TestTournamentsLobbyWindow::boxes()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(QList<qint32>, hidden);

    Fixture f;
    QCheckBox* check = box(f.window, qPrintable(name));
    QVERIFY(check);
    // The click goes through the widget as a user's would, so the box toggles and emits its signal
    // as in real use.
    QVERIFY(mjtest::click(check));
    QVERIFY(!check->isChecked());
    QCOMPARE(stored(qPrintable(key)), QVariant(false));
    QList<qint32> shown = listed(f.window);
    // Each of the ten ids must be either listed or in the expected hidden set, never both and
    // never neither; for example, unchecking level 2 must list every id but 8.
    for (qint32 id = 1; id <= 10; ++id)
        QVERIFY2(shown.contains(id) != hidden.contains(id), qPrintable(QString::number(id)));

    // A second click restores the box, writes `true` and brings back all ten rows.
    QVERIFY(mjtest::click(check));
    QCOMPARE(stored(qPrintable(key)), QVariant(true));
    QCOMPARE(listed(f.window).size(), 10);
}

void TestTournamentsLobbyWindow::storedChoicesApplyAtStart()
{
    {
        // The scope block destroys this `QSettings` object before the fixture is built, so the
        // values reach the file before the window reads them.
        QSettings s(settingsPath(), QSettings::IniFormat);
        s.setValue(QStringLiteral("mttlobby/riichi"), false);
        s.setValue(QStringLiteral("mttlobby/level2buyin"), false);
        s.setValue(QStringLiteral("mttlobby/viewallavailabletournaments"), false);
    }
    Fixture f;
    QVERIFY(!box(f.window, "riichiRules")->isChecked());
    QVERIFY(!box(f.window, "level2BuyIn")->isChecked());
    QVERIFY(!box(f.window, "viewAllAvailableTournamentsCheckBox")->isChecked());
    QVERIFY(box(f.window, "classicRules")->isChecked());
    QList<qint32> shown = listed(f.window);
    std::sort(shown.begin(), shown.end());
    // Riichi hides 3, 4 and 5, level 2 hides 8 and view-all hides the full 10, which leaves 1, 2,
    // 6, 7 and 9.
    QCOMPARE(shown, (QList<qint32> { 1, 2, 6, 7, 9 }));
}

void TestTournamentsLobbyWindow::hongKongIsSharedWithTheTableLobby()
{
    {
        Fixture f;
        // Leaving the block destroys this window; the next block's `LobbyWindow` then reads the
        // value the tournament tab wrote.
        box(f.window, "hongKongRules")->setChecked(false);
    }
    {
        LobbyWindow tables(settings());
        QVERIFY(!box(tables, "hongKongRules")->isChecked());
        // Checking the box in the table lobby must reach a tournament window created afterwards.
        box(tables, "hongKongRules")->setChecked(true);
    }
    Fixture again;
    QVERIFY(box(again.window, "hongKongRules")->isChecked());
    // No key of its own for it.
    QVERIFY(!QSettings(settingsPath(), QSettings::IniFormat).contains(QStringLiteral("mttlobby/hongkong")));
}

void TestTournamentsLobbyWindow::columnWidths()
{
    // An empty model shows the default widths, before any content sizing.
    Fixture f(false);
    QHeaderView* header = f.window.treeView()->header();
    // The last column stretches to the view's edge.
    const QList<int> fixed { 20, 45, 100, 90, 80, 80, 60 };
    QList<int> widths;
    // The first seven columns have fixed default widths; column 7 is checked only for a minimum.
    for (int column = 0; column < 7; ++column)
        widths << header->sectionSize(column);
    QCOMPARE(widths, fixed);
    QVERIFY(header->sectionSize(7) >= 60);
    // No delayed resize is pending while the model holds nothing.
    QVERIFY(!f.window.resizeTimer().isActive());

    // `resizeTimer()` returns a const reference, so the spy needs a cast to watch its `timeout`.
    QSignalSpy resized(const_cast<QTimer*>(&f.window.resizeTimer()), &QTimer::timeout);
    TournamentInfo t = tournament(1, QStringLiteral("A tournament with a long name that needs room"));
    f.model.addOrUpdateTournament(t);
    // Adding a tournament does not resize at once; it starts the single-shot timer with
    // `resizeDelayMs`.
    QVERIFY(f.window.resizeTimer().isActive());
    QCOMPARE(f.window.resizeTimer().interval(), TournamentsLobbyWindow::resizeDelayMs);
    QVERIFY(f.window.resizeTimer().isSingleShot());
    QTest::qWait(500);
    f.model.addOrUpdateTournament(tournament(2, QStringLiteral("Second")));
    // Restarted by the second addition: one resize, two seconds after the last.
    QVERIFY(f.window.resizeTimer().remainingTime() > 1600);
    // Two additions half a second apart must produce exactly one timeout within three seconds.
    QVERIFY(resized.wait(3000));
    QCOMPARE(resized.count(), 1);
    // After that one resize, the name column has widened past its default 100 pixels to fit the
    // long name.
    QVERIFY(header->sectionSize(TournamentColumns::Name) > 100);

    // A model that already holds tournaments sizes the columns at once.
    TournamentsLobbyWindow second(settings(), nullptr, mjtest::fakePages());
    // `setModel` on a model that already has rows sizes at once, so both windows agree on the name
    // column's width.
    second.setModel(&f.model);
    QCOMPARE(second.treeView()->header()->sectionSize(TournamentColumns::Name),
        header->sectionSize(TournamentColumns::Name));
}

void TestTournamentsLobbyWindow::cellsKeepRoomAfterTheirText_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("chosenOutOfSight"); // the language changed while the tab was hidden
    QTest::addRow("English") << "en" << false;
    QTest::addRow("Japanese") << "ja" << false;
    QTest::addRow("Japanese, chosen out of sight") << "ja" << true;
}

// Columns sized to their contents keep a character's room after their longest text: the last
// glyph of a cell fitted to the pixel is cut where the font draws past its advance, as the
// Hong Kong rules text lost its ")" in Japanese.
void TestTournamentsLobbyWindow::cellsKeepRoomAfterTheirText()
{
    QFETCH(QString, language);
    QFETCH(bool, chosenOutOfSight);
    const QLocale locale;
    // The default locale is put back at the end of the test, on every exit path, in case the
    // language change altered it.
    const auto restoreLocale = qScopeGuard([locale] { QLocale::setDefault(locale); });
    setupSearchPaths({});
    TranslationsManager translations;
    // In the out-of-sight case the tab first starts in English; the language under test is set
    // later, while the window is hidden.
    QVERIFY(translations.setLanguage(chosenOutOfSight ? QStringLiteral("en") : language));
    Fixture f(false);
    QSignalSpy resized(const_cast<QTimer*>(&f.window.resizeTimer()), &QTimer::timeout);
    TournamentInfo hongKong = tournament(1, QStringLiteral("Full House"));
    // Ruleset 5 with doubles 3 to 8 gives the Hong Kong rules text, compared below with
    // `rulesetText(5, 3, 8)`.
    hongKong.ruleset = 5;
    hongKong.minDoubles = 3;
    hongKong.maxDoubles = 8;
    f.model.addOrUpdateTournament(hongKong);
    TournamentInfo mcr = tournament(2, QStringLiteral("Weekend MCR"));
    mcr.ruleset = 1;
    f.model.addOrUpdateTournament(mcr);
    // Waits for the delayed resize that the two additions started.
    QVERIFY(resized.wait(3000));
    if (chosenOutOfSight) {
        f.window.hide();
        // Changing the language while the window is hidden must still start a resize, and the test
        // waits for its timeout before showing the window.
        QVERIFY(translations.setLanguage(language));
        QVERIFY(resized.wait(3000));
        f.window.show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));

    QTreeView* tree = f.window.treeView();
    // Column 4 is the rules column of tournament 1's row in the filtered view.
    const QModelIndex rules = f.window.filter()->mapFromSource(f.model.indexOf(1)).siblingAtColumn(4);
    QCOMPARE(rules.data().toString(), TableInfo::rulesetText(5, 3, 8));
    const QImage shot = tree->viewport()->grab().toImage();
    const QRect cell = tree->visualRect(rules);
    // Ink is any pixel whose gray differs from the background's by more than 80; for example, a
    // background of 255 and a pixel of 150 differ by 105, which counts as ink.
    const int base = qGray(tree->palette().color(QPalette::Base).rgb());
    int inkEnd = -1;
    // Every pixel of the cell is scanned, so `inkEnd` ends as the rightmost column that holds any
    // ink; it stays at -1 if there is none.
    for (int x = cell.left(); x <= cell.right(); ++x) {
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            if (std::abs(qGray(shot.pixel(x, y)) - base) > 80)
                inkEnd = x;
        }
    }
    QVERIFY(inkEnd > cell.left());
    // The gap from the last ink to the cell's right edge must be at least one average character
    // width.
    const int room = cell.right() - inkEnd;
    QVERIFY2(room >= tree->fontMetrics().averageCharWidth(),
        qPrintable(QStringLiteral("%1 px after \"%2\"").arg(room).arg(rules.data().toString())));
}

void TestTournamentsLobbyWindow::showTournamentByPersistentId()
{
    Fixture f;
    QSignalSpy selected(&f.window, &TournamentsLobbyWindow::tournamentSelected);
    // 1003 is the persistent id that the comparisons below expect for tournament 3.
    f.window.showTournament(1003);
    // Once as the new current row, once more for the request itself.
    QCOMPARE(selected.count(), 2);
    QCOMPARE(selected.at(0).at(0).value<qint32>(), 3);
    QCOMPARE(selected.at(1).at(0).value<qint32>(), 3);
    const QModelIndex current = f.window.treeView()->currentIndex();
    QCOMPARE(f.window.tournamentIdAt(current), 3);
    QVERIFY(f.window.treeView()->selectionModel()->isRowSelected(current.row(), QModelIndex()));

    // Filtered out: announced, not selected.
    box(f.window, "level3BuyIn")->setChecked(false);
    // Tournament 9 is hidden by the level 3 box, so it is announced through `tournamentSelected`
    // but the current row stays on 3.
    f.window.showTournament(1009);
    QCOMPARE(selected.count(), 3);
    QCOMPARE(selected.last().at(0).value<qint32>(), 9);
    QCOMPARE(f.window.tournamentIdAt(f.window.treeView()->currentIndex()), 3);

    // Unknown: nothing at all.
    f.window.showTournament(4242);
    QCOMPARE(selected.count(), 3);
}

void TestTournamentsLobbyWindow::selectionAndActivation()
{
    Fixture f;
    QSignalSpy selected(&f.window, &TournamentsLobbyWindow::tournamentSelected);
    QSignalSpy activated(&f.window, &TournamentsLobbyWindow::tournamentActivated);
    // Making the row current emits `tournamentSelected` once, with the row's tournament id.
    f.select(4);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).value<qint32>(), 4);
    QTreeView* tree = f.window.treeView();
    // Return on the view activates the current row, which emits `tournamentActivated` with its id.
    QVERIFY(mjtest::key(tree, Qt::Key_Return));
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).value<qint32>(), 4);
    // An invalid index gives -1 rather than an id.
    QCOMPARE(f.window.tournamentIdAt(QModelIndex()), -1);
}

void TestTournamentsLobbyWindow::informationPage()
{
    Fixture f;
    // Tournament 20 is the only one with a short-info address; the ten from `fill` have none set.
    TournamentInfo withPage = tournament(20, QStringLiteral("With page"));
    withPage.shortInfoUrl = QUrl(QStringLiteral("https://example.test/short/20"));
    f.model.addOrUpdateTournament(withPage);

    f.select(20);
    // Selecting it loads exactly that address, once, and shows the page.
    QCOMPARE(f.page().loads, QList<QUrl> { withPage.shortInfoUrl });
    QVERIFY(f.page().isVisibleTo(&f.window));
    // The request stays pending until the page reports that its load has finished.
    QVERIFY(f.window.isPageRequested());
    f.page().finish(true);
    QVERIFY(!f.window.isPageRequested());
    QVERIFY(f.page().isVisibleTo(&f.window));
    // A load the window did not ask for changes nothing.
    f.page().finish(false);
    QVERIFY(f.page().isVisibleTo(&f.window));

    // A link clicked inside the page is passed on through `launchBrowser` with its full address.
    QSignalSpy browser(&f.window, &TournamentsLobbyWindow::launchBrowser);
    f.page().click(QUrl(QStringLiteral("https://example.test/elsewhere")));
    QCOMPARE(browser.count(), 1);
    QCOMPARE(browser.at(0).at(0).toString(), QStringLiteral("https://example.test/elsewhere"));

    // Without an address the page goes.
    const int clears = f.page().clears;
    // Selecting a tournament without an address hides the page and clears it, and starts no new
    // load.
    f.select(1);
    QVERIFY(!f.page().isVisibleTo(&f.window));
    QVERIFY(f.page().clears > clears);
    QCOMPARE(f.page().loads.size(), 1);

    // A failed load hides it.
    f.select(20);
    QVERIFY(f.page().isVisibleTo(&f.window));
    f.page().finish(false);
    QVERIFY(!f.page().isVisibleTo(&f.window));
}

void TestTournamentsLobbyWindow::freeText()
{
    Fixture f;
    // Typing lowercase "t1" lists T1 and T10, so the search ignores case and matches the start of
    // T10 as well.
    QVERIFY(mjtest::type(f.window.findChild<QLineEdit*>(QStringLiteral("freeTextSearch")), QStringLiteral("t1")));
    QList<qint32> shown = listed(f.window);
    std::sort(shown.begin(), shown.end());
    QCOMPARE(shown, (QList<qint32> { 1, 10 }));
}

void TestTournamentsLobbyWindow::externalLinks_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("external");
    // The http, https, client and mailto schemes count as external links.
    QTest::addRow("https") << "https://example.test/rules" << true;
    QTest::addRow("http") << "http://example.test/rules" << true;
    QTest::addRow("client page") << "client://my-account/deposit" << true;
    QTest::addRow("mail") << "mailto:help@example.test" << true;
    // Local files, resources, `about:`, `data:` and relative addresses do not count as external.
    QTest::addRow("file") << "file:///tmp/rules.html" << false;
    QTest::addRow("resource") << "qrc:/pages/rules.html" << false;
    QTest::addRow("blank") << "about:blank" << false;
    QTest::addRow("data") << "data:text/html,<p>x</p>" << false;
    QTest::addRow("relative") << "rules.html" << false;
}

void TestTournamentsLobbyWindow::externalLinks()
{
    QFETCH(QString, url);
    QFETCH(bool, external);
    QCOMPARE(isExternalLink(QUrl(url)), external);
}

void TestTournamentsLobbyWindow::retranslates()
{
    Fixture f;
    TournamentsLobbyWindow* window = &f.window;
    // The lambda collects every check box text, group box title and the find label's text, so
    // `checkRetranslation` can compare them under the `TournamentsLobbyView` context.
    mjtest::checkRetranslation("TournamentsLobbyView", [window] {
        QStringList texts;
        for (auto* check : window->findChildren<QCheckBox*>())
            texts << check->text();
        for (auto* group : window->findChildren<QGroupBox*>())
            texts << group->title();
        texts << window->findChild<QLabel*>(QStringLiteral("findLabel"))->text();
        return texts;
    });
}

MJ_TEST_MAIN(TestTournamentsLobbyWindow)
#include "tst_tournaments_lobby_window.moc"
