// The main window's own rules, without a server: the form's names, the tabs and side frame,
// the window mode, the texts it computes, the quit report and the browser targets.
#include "app/ClientSettings.h"
#include "app/Identity.h"
#include "client/MainView.h"
#include "client/MainWindow.h"
#include "client/Session.h"
#include "client/TablePages.h"
#include "game/MeldAuction.h"
#include "game/RoundScoreBoard.h"
#include "game/ScoreBoard.h"
#include "lobby/ComingEventPopup.h"
#include "lobby/ComingEventsModel.h"
#include "lobby/TableSelector.h"
#include "ui/ModelessMsgBox.h"
#include "ui/UTabWidget.h"

#include "support/TestEnv.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>

namespace {

// Both style sheets, as the program loads them.
QString styleSheets()
{
    // The resources: paths open only after the bundles are registered and the search paths are
    // set. A sheet that fails to open is skipped and adds nothing, so the result can be empty.
    registerResourceBundles();
    setupSearchPaths({});
    QString css;
    for (const char* path : { "resources:/defaultui.css", "resources:/customui.css" }) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly))
            css += QString::fromUtf8(file.readAll());
    }
    return css;
}

// A 1280x1024 screen is above the 1024x768 limit that screenCheck probes, so windows made here get
// no resolution warning box.
std::unique_ptr<MainWindow> makeWindow()
{
    MainWindowSeams seams;
    seams.screenSize = QSize(1280, 1024);
    return std::make_unique<MainWindow>(
        QStringLiteral("127.0.0.1"), 1, QString(), QString(), false, QString(), QMap<int, QString> {}, nullptr, seams);
}

// Records the URLs the system browser would get.
class BrowserRecorder : public QObject {
    Q_OBJECT
public:
    // Registering this object for the five schemes sends every QDesktopServices::openUrl call for
    // them to open() instead of the system browser. file and javascript are included so a test can
    // show that those URLs are never passed on.
    BrowserRecorder()
    {
        for (const char* scheme : { "http", "https", "mailto", "file", "javascript" })
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // Unsetting the handlers restores the default for later tests. Leaving them set would point
    // openUrl at a deleted object.
    ~BrowserRecorder() override
    {
        for (const char* scheme : { "http", "https", "mailto", "file", "javascript" })
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // The URLs in call order; launchBrowserTargets expects zero or one.
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

}

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void formHasTheStyleSheetNames_data();
    void formHasTheStyleSheetNames();
    void titleAndShortcuts();
    void developerPreview();
    void tabsBuiltOnce();
    void sideFramePerTab_data();
    void sideFramePerTab();
    void displayTabNames_data();
    void displayTabNames();
    void windowModeSavesSizeOnlyWindowed();
    void joinFailedTexts_data();
    void joinFailedTexts();
    void unknownJoinReasonSaysJoinError();
    void balanceCounter();
    void tableIdFromPath_data();
    void tableIdFromPath();
    void firstTournamentStart();
    void quitReport_data();
    void quitReport();
    void launchBrowserTargets_data();
    void launchBrowserTargets();
    void serverTextsArePlain();
    void screenCheck_data();
    void screenCheck();
};

// Each row is one object name the style sheets reach under the main window. The test then demands
// that the name still appears in the sheets and that a widget in the form carries it.
void TestMainWindow::formHasTheStyleSheetNames_data()
{
    QTest::addColumn<QString>("name");
    // Every name the style sheets select under the main window.
    const QString css = styleSheets();
    QSet<QString> names;
    // Matches a single selector that starts with #MainView and runs up to the next comma or brace.
    // For example, "#MainView #topBar QLabel, QFrame" yields "#MainView #topBar QLabel".
    static const QRegularExpression rule(QStringLiteral("#MainView\\b[^,{]*"));
    static const QRegularExpression name(QStringLiteral("#([A-Za-z_][A-Za-z0-9_]*)"));
    for (auto it = rule.globalMatch(css); it.hasNext();) {
        const QString selector = it.next().captured(0);
        // Every #name inside that selector counts. From the example above, both MainView and
        // topBar go into the set, which also removes duplicates.
        for (auto n = name.globalMatch(selector); n.hasNext();)
            names.insert(n.next().captured(1));
    }
    // The boxes of the form the style sheets name without the window in front.
    for (const char* own :
        { "mainTabs", "lobbyChatFrame", "chatHeader", "chatIcon", "loginWindow", "createUserWindow" })
        names.insert(QString::fromLatin1(own));
    // Sorting keeps the row order the same from run to run, since QSet order is not fixed.
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    for (const QString& n : sorted)
        QTest::addRow("%s", qPrintable(n)) << n;
}

void TestMainWindow::formHasTheStyleSheetNames()
{
    QFETCH(QString, name);
    // This catches names removed from the sheets but still listed in the hand-written set above.
    QVERIFY2(styleSheets().contains(QRegularExpression("#" + name + "\\b")),
        qPrintable("the style sheets no longer name " + name));
    auto window = makeWindow();
    // The lobby is built first, because names such as mainTabs belong to widgets that exist only
    // once the lobby is shown.
    window->displayLobby();
    // The window's own object name also counts, which covers MainView itself.
    QVERIFY2(window->findChild<QWidget*>(name) || window->objectName() == name, qPrintable(name));
}

void TestMainWindow::titleAndShortcuts()
{
    auto window = makeWindow();
    // The title must end with " - " followed by the client version.
    QVERIFY(window->windowTitle().endsWith(QStringLiteral(" - ") + clientVersion()));
    QStringList shortcuts;
    for (QAction* action : window->actions())
        shortcuts << action->shortcut().toString();
    // actions() returns the window's actions in the order they were added, so this also checks
    // their order.
    QCOMPARE(shortcuts, QStringList({ "Ctrl+Alt+R", "Ctrl+Alt+D" }));
    // The login page first.
    QCOMPARE(window->form().centralWidget->currentWidget(), window->form().loginWidget);
}

// Ctrl+Alt+D shows the in-game dialogs with sample data: a score board of a won hand, two claim
// panels with one row each, a tournament round board and a coming-event popup under the top bar.
void TestMainWindow::developerPreview()
{
    auto window = makeWindow();
    // isVisible() on the preview dialogs is true only once the window is really shown, hence the
    // wait for exposure.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QAction* preview = nullptr;
    for (QAction* action : window->actions()) {
        if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+Alt+D")))
            preview = action;
    }
    QVERIFY(preview);
    preview->trigger();

    // A generic lambda whose element type comes from the typed null pointer passed in. It returns
    // only the visible children of that type, so hidden leftovers don't count.
    const auto visible = [&]<class T>(T*) {
        QList<T*> out;
        for (T* w : window->findChildren<T*>()) {
            if (w->isVisible())
                out << w;
        }
        return out;
    };
    const QList<ScoreBoard*> boards = visible(static_cast<ScoreBoard*>(nullptr));
    QCOMPARE(boards.size(), 1);
    QCOMPARE(boards.first()->columnOrder().size(), 4);
    QCOMPARE(boards.first()->shownPlayer(), 1001);
    const QList<MeldAuction*> auctions = visible(static_cast<MeldAuction*>(nullptr));
    QCOMPARE(auctions.size(), 2);
    for (MeldAuction* auction : auctions)
        QCOMPARE(auction->choices().size(), 1);
    QCOMPARE(visible(static_cast<RoundScoreBoard*>(nullptr)).size(), 1);
    const QList<ComingEventPopup*> popups = visible(static_cast<ComingEventPopup*>(nullptr));
    QCOMPARE(popups.size(), 1);
    QCOMPARE(popups.first()->event().kind, 0);
    // The sample event is about 180 seconds ahead. The lower bound of 170 allows up to ten seconds
    // between the trigger and this check.
    const qint64 ahead = ComingEventPopup::now().secsTo(popups.first()->event().time);
    QVERIFY2(ahead > 170 && ahead <= 180, qPrintable(QString::number(ahead)));
    QWidget* topBar = window->form().topBar;
    QCOMPARE(popups.first()->parentWidget(), window.get());
    // The popup is a direct child of the window. Its top-left corner sits on the top bar's
    // bottom-left corner, mapped into window coordinates.
    QCOMPARE(popups.first()->geometry().topLeft(), topBar->mapTo(window.get(), topBar->rect().bottomLeft()));
    QCOMPARE(popups.first()->size(), popups.first()->sizeHint());

    // Closing deletes them.
    QPointer<ScoreBoard> board = boards.first();
    board->close();
    // QTRY_VERIFY spins the event loop while it waits, so a deletion that finishes after close()
    // returns still passes.
    QTRY_VERIFY(board.isNull());
}

void TestMainWindow::tabsBuiltOnce()
{
    auto window = makeWindow();
    QSignalSpy changed(window->form().mainTabs, &UTabWidget::currentChanged);
    window->displayLobby();
    // The lobby builds six tabs, in the order checked by texts below.
    QCOMPARE(window->form().mainTabs->count(), 6);
    const QStringList texts = [&] {
        QStringList t;
        for (int i = 0; i < 6; ++i)
            t << window->form().mainTabs->tabBar()->tabText(i);
        return t;
    }();
    QCOMPARE(texts, QStringList({ "Start", "Play", "Tournaments", "Settings", "Friends", "Game Guide" }));
    // A second displayLobby must reuse the tabs and add none.
    window->displayLobby();
    QCOMPARE(window->form().mainTabs->count(), 6);
    // One connection: one change signal reaches the side frame once.
    window->form().mainTabs->setCurrentIndex(4);
    // Tab 4 (Friends) shows the chat frame, as in the friends row of sideFramePerTab.
    QVERIFY(window->form().lobbyChatFrame->isVisibleTo(window.get()));
    QCOMPARE(window->form().tableSelector->currentTable(), -1);
    QCOMPARE(window->form().centralWidget->currentWidget(), window->form().loggedInWidget);
    // The chosen tab is kept for the next start.
    window.reset();
    QCOMPARE(QSettings().value("game/lobbyTab").toInt(), 4);
}

void TestMainWindow::sideFramePerTab_data()
{
    QTest::addColumn<int>("tab");
    // The expected visible widget names, space-joined, in the fixed order of the loop in
    // sideFramePerTab.
    QTest::addColumn<QString>("shown");
    QTest::addRow("start") << 0 << "containerWidget lobbySummaryContainer comingTournamentsContainer";
    QTest::addRow("play") << 1 << "containerWidget tablePreviewContainer";
    QTest::addRow("tournaments") << 2 << "containerWidget tournamentPreviewContainer";
    QTest::addRow("settings") << 3 << "containerWidget lobbySummaryContainer comingTournamentsContainer";
    QTest::addRow("friends") << 4 << "lobbyChatFrame";
    QTest::addRow("guide") << 5 << "containerWidget lobbySummaryContainer comingTournamentsContainer";
}

void TestMainWindow::sideFramePerTab()
{
    QFETCH(int, tab);
    QFETCH(QString, shown);
    // The stored tab is read when the lobby is built, so it must be written before the window
    // exists.
    QSettings().setValue("game/lobbyTab", tab);
    auto window = makeWindow();
    window->displayLobby();
    QCOMPARE(window->form().mainTabs->currentIndex(), tab);
    QStringList visible;
    for (const char* name : { "lobbyChatFrame", "containerWidget", "lobbySummaryContainer", "tablePreviewContainer",
             "tournamentPreviewContainer", "comingTournamentsContainer" }) {
        QWidget* w = window->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY(w);
        // isVisibleTo is used rather than isVisible because the window itself is never shown here.
        if (w->isVisibleTo(window.get()))
            visible << QString::fromLatin1(name);
    }
    QCOMPARE(visible.join(' '), shown);
}

void TestMainWindow::displayTabNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tab");
    QTest::addRow("welcome") << "welcome" << 0;
    QTest::addRow("lobby") << "lobby" << 1;
    QTest::addRow("tournament") << "tournament" << 2;
    QTest::addRow("preferences") << "preferences" << 3;
    QTest::addRow("friends") << "friends" << 4;
    QTest::addRow("howto") << "howto" << 5;
    // Name matching is case-sensitive. "Lobby" and the unknown "settings" both leave the current
    // tab, which is tab 3 as stored, unchanged.
    QTest::addRow("other case") << "Lobby" << 3;
    QTest::addRow("unknown") << "settings" << 3;
}

void TestMainWindow::displayTabNames()
{
    QFETCH(QString, name);
    QFETCH(int, tab);
    // Starting on tab 3 tells a row that leaves the tab alone apart from one that switches to tab
    // 3.
    QSettings().setValue("game/lobbyTab", 3);
    auto window = makeWindow();
    window->displayLobby();
    window->onDisplayTab(name);
    QCOMPARE(window->form().mainTabs->currentIndex(), tab);
}

void TestMainWindow::windowModeSavesSizeOnlyWindowed()
{
    QSettings().setValue("game/windowFullscreen", false);
    QSettings().setValue("game/windowSize", QSize(1100, 800));
    auto window = makeWindow();
    // Startup restores the saved windowed size of 1100x800.
    window->onStartupFinished(true);
    QCOMPARE(window->size(), QSize(1100, 800));
    QVERIFY(!window->isFullscreenMode());
    QCOMPARE(window->form().toggleFullscreenButton->text(), QStringLiteral("Fullscreen"));
    QSignalSpy texts(window.get(), &MainWindow::setToggleWindowedText);
    window->toggleWindowed();
    QVERIFY(window->isFullscreenMode());
    // After switching to fullscreen, the button text offers the way back: "Windowed".
    QCOMPARE(texts.takeFirst().at(0).toString(), QStringLiteral("Windowed"));
    // Going fullscreen must not overwrite the saved windowed size with the full-screen geometry.
    QCOMPARE(QSettings().value("game/windowSize").toSize(), QSize(1100, 800));
    window->toggleWindowed();
    QCOMPARE(texts.takeFirst().at(0).toString(), QStringLiteral("Fullscreen"));
    QCOMPARE(QSettings().value("game/windowSize").toSize(), QSize(1100, 800));
    window.reset();
    // The last mode, windowed, is the one saved when the window is destroyed.
    QCOMPARE(QSettings().value("game/windowFullscreen").toBool(), false);
}

void TestMainWindow::joinFailedTexts_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("text");
    QTest::addRow("0") << 0 << "Not allowed to join table";
    QTest::addRow("1") << 1 << "Join Error";
    QTest::addRow("3") << 3 << "Table In Play";
    QTest::addRow("5") << 5
                       << "A player with the same IP address as you has already joined the table.\nPlease contact "
                          "the support to remedy the situation.";
    QTest::addRow("6") << 6 << "You are not allowed to play on money tables.";
    QTest::addRow("8") << 8 << "You are not allowed to play, server will be unavailable due to maintenance.";
    // Reason 12 has no text of its own and maps to an empty string. unknownJoinReasonSaysJoinError
    // shows what the window then displays.
    QTest::addRow("12") << 12 << "";
}

void TestMainWindow::joinFailedTexts()
{
    QFETCH(int, reason);
    QFETCH(QString, text);
    QCOMPARE(TablePages::joinFailedText(reason), text);
}

void TestMainWindow::unknownJoinReasonSaysJoinError()
{
    auto window = makeWindow();
    // An unknown reason logs a warning naming the reason number. Declaring it here keeps the
    // expected warning from counting as an unexpected message.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused for unknown reason 12"));
    window->tablePages().onJoinFailed(1001, join_failed_reason::enum_t(12));
    const auto boxes = window->findChildren<ModelessMsgBox::MsgBox*>();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0]->windowTitle(), QStringLiteral("Join Failed"));
    // The empty text for reason 12 is replaced by the general "Join Error" text.
    QCOMPARE(boxes[0]->textLabel()->text(), QStringLiteral("Join Error"));
    // A refusal that came without a request of ours leaves the cursor alone.
    QCOMPARE(window->waitCursor().depth(), 0);
}

void TestMainWindow::balanceCounter()
{
    auto window = makeWindow();
    window->onCurrentAccountBalance(250000, 0, 0);
    // The balance arrives in cents: 250000 / 100 = 2500, shown with a thousands separator as
    // "$2,500".
    QCOMPARE(window->form().accountBalanceLabel->text(), QStringLiteral("You have $2,500"));
    // Equal and older counters are ignored.
    window->onCurrentAccountBalance(100, 0, 0);
    QCOMPARE(window->accountBalance(), 250000);
    // The third argument acts as a counter. 3 is newer than the 0 stored earlier, so balance 5 is
    // taken; the later call with counter 2 is older and changes nothing.
    window->onCurrentAccountBalance(5, 0, 3);
    QCOMPARE(window->accountBalance(), 5);
    window->onCurrentAccountBalance(7, 0, 2);
    QCOMPARE(window->accountBalance(), 5);
}

void TestMainWindow::tableIdFromPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("id");
    // The last path segment is the id. "101/Practice" therefore gives -1 rather than 101, because
    // "Practice" is not a number.
    QTest::addRow("table") << "101/Practice/1001" << 1001;
    QTest::addRow("bare") << "42" << 42;
    QTest::addRow("name") << "101/Practice" << -1;
    QTest::addRow("empty") << "" << -1;
}

void TestMainWindow::tableIdFromPath()
{
    QFETCH(QString, path);
    QFETCH(int, id);
    QCOMPARE(MainWindow::tableIdFromPath(path), id);
}

void TestMainWindow::firstTournamentStart()
{
    // A fixed instant makes the result independent of the test's run time.
    const QDateTime now(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
    // Kind 1 entries are the tournament starts. The +60 entry is kind 0 and the -60 entry is
    // already past. Of the two later ones, +300 comes first in the list and wins over the earlier
    // +200.
    const ComingEvents events { { 0, now.addSecs(60) }, { 1, now.addSecs(-60) }, { 1, now.addSecs(300) },
        { 1, now.addSecs(200) } };
    // The first later tournament start in list order.
    QCOMPARE(MainWindow::firstTournamentStart(events, now), now.addSecs(300));
    // With no tournament entry in the list, the result is an invalid QDateTime.
    QVERIFY(!MainWindow::firstTournamentStart({ { 0, now.addSecs(60) } }, now).isValid());
}

void TestMainWindow::quitReport_data()
{
    QTest::addColumn<bool>("allStored");
    QTest::addRow("nothing stored") << false;
    QTest::addRow("every key stored") << true;
}

void TestMainWindow::quitReport()
{
    QFETCH(bool, allStored);
    QSettings settings;
    // Clearing the settings makes the counts independent of what earlier tests stored.
    settings.clear();
    if (allStored) {
        for (const char* key : { "game/windowSize", "game/windowFullscreen", "game/sound", "game/animations",
                 "game/compactView", "game/showtableinvites", "game/language", "lobby/classic", "lobby/international",
                 "lobby/riichi", "lobby/hongkong", "lobby/playforfree", "lobby/level1buyin", "lobby/level2buyin",
                 "lobby/level3buyin", "lobby/singlehand", "lobby/fullgame", "lobby/eastonly", "mttlobby/riichi",
                 "mttlobby/international", "mttlobby/classic", "mttlobby/nobuyin", "mttlobby/level1buyin",
                 "mttlobby/level2buyin", "mttlobby/level3buyin", "lobby/viewallavailabletables" })
            settings.setValue(QString::fromLatin1(key), true);
        // Storing a QSize checks that the report shows QSettings' "@Size(w h)" form for size
        // values.
        settings.setValue("game/windowSize", QSize(1100, 800));
    }
    const QMap<QString, QString> report = MainWindow::quitReport();
    // With nothing stored, the report has 4 entries. The expected 29 equals those 4 plus 25 of the
    // 26 keys above, every key except lobby/viewallavailabletables.
    QCOMPARE(report.size(), allStored ? 29 : 4);
    QVERIFY(report.contains("system/primaryDesktop"));
    QVERIFY(report.value("system/primaryDesktop").startsWith("@Size("));
    // This key is left out even when it is stored.
    QVERIFY(!report.contains("lobby/viewallavailabletables"));
    if (allStored) {
        QCOMPARE(report.value("game/windowSize"), QStringLiteral("@Size(1100 800)"));
        QCOMPARE(report.value("lobby/hongkong"), QStringLiteral("true"));
    }
}

void TestMainWindow::launchBrowserTargets_data()
{
    QTest::addColumn<QString>("url");
    // external is the caller's choice. inside is the URL the embedded browser should show and
    // outside the URL handed to the system browser; an empty string means nothing goes there.
    QTest::addColumn<bool>("external");
    QTest::addColumn<QString>("inside");
    QTest::addColumn<QString>("outside");
    QTest::addRow("web, default") << "https://www.example/a" << true << ""
                                  << "https://www.example/a";
    QTest::addRow("mail") << "mailto:help@example.com" << true << ""
                          << "mailto:help@example.com";
    // A _Target query value overrides the external flag in both directions: internal opens inside
    // even when true, and external opens outside even when false.
    QTest::addRow("internal wins") << "https://www.example/b?_Target=internal" << true
                                   << "https://www.example/b?_Target=internal"
                                   << "";
    QTest::addRow("external wins") << "http://www.example/c?_Target=external" << false << ""
                                   << "http://www.example/c?_Target=external";
    QTest::addRow("inside by default") << "https://www.example/d" << false << "https://www.example/d"
                                       << "";
    // file and javascript URLs open nowhere, whatever the flag says.
    QTest::addRow("file dropped") << "file:///etc/passwd" << true << ""
                                  << "";
    QTest::addRow("script dropped") << "javascript:alert(1)" << true << ""
                                    << "";
    QTest::addRow("empty") << "" << true << ""
                           << "";
}

void TestMainWindow::launchBrowserTargets()
{
    QFETCH(QString, url);
    QFETCH(bool, external);
    QFETCH(QString, inside);
    QFETCH(QString, outside);
    BrowserRecorder browser;
    auto window = makeWindow();
    // Only the dropped schemes log a warning, so it is declared just for those rows.
    if (url.startsWith("file") || url.startsWith("javascript"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not opening .* in the system browser"));
    window->onLaunchBrowser(QUrl(url), external);
    // The system browser gets nothing, or exactly the expected URL once.
    QCOMPARE(browser.opened, outside.isEmpty() ? QList<QUrl> {} : QList<QUrl> { QUrl(outside) });
    QWidget* embedded = window->findChild<QWidget*>("embeddedBrowser");
    QCOMPARE(embedded != nullptr, !inside.isEmpty());
    if (embedded) {
        QCOMPARE(embedded->property("pageUrl").toUrl(), QUrl(inside));
        // One browser, reused.
        window->onLaunchBrowser(QUrl("https://www.example/again?_Target=internal"));
        QCOMPARE(window->findChildren<QWidget*>("embeddedBrowser").size(), 1);
        QCOMPARE(embedded->property("pageUrl").toUrl(), QUrl("https://www.example/again?_Target=internal"));
    }
}

void TestMainWindow::serverTextsArePlain()
{
    auto window = makeWindow();
    // Each text carries markup, and each label must still show it as plain text.
    window->onSystemMessage(1, 1, QStringLiteral("<img src=x>down at 5"));
    window->tablePages().onWatchTableFailed(3, QStringLiteral("<b>no</b>"));
    window->session().setPlayerName(QStringLiteral("<i>eve</i>"));
    for (auto* box : window->findChildren<ModelessMsgBox::MsgBox*>())
        QCOMPARE(box->textLabel()->textFormat(), Qt::PlainText);
    // The system message and the watch failure each open a box. Setting the player name opens
    // none; it only fills loggedInAsLabel.
    QCOMPARE(window->findChildren<ModelessMsgBox::MsgBox*>().size(), 2);
    QCOMPARE(window->form().loggedInAsLabel->textFormat(), Qt::PlainText);
}

void TestMainWindow::screenCheck_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("warned");
    // The limit is inclusive: exactly 1024x768 passes, while one pixel less in either width or
    // height warns.
    QTest::addRow("exactly 1024x768") << QSize(1024, 768) << false;
    QTest::addRow("1023 wide") << QSize(1023, 900) << true;
    QTest::addRow("767 high") << QSize(1280, 767) << true;
}

void TestMainWindow::screenCheck()
{
    QFETCH(QSize, screen);
    QFETCH(bool, warned);
    // With a 1200x900 saved size, the test can tell whether the saved size was restored.
    QSettings().setValue("game/windowSize", QSize(1200, 900));
    MainWindowSeams seams;
    seams.screenSize = screen;
    // A no-op starter keeps startup from opening any connection.
    seams.connectionStarter = [](ConnectionManager&, const QString&, quint16) {};
    MainWindow window("127.0.0.1", 1, QString(), QString(), false, QString(), {}, nullptr, seams);
    window.onStartupFinished(true);
    // The window is shown even when it warns about the resolution.
    QVERIFY(window.isVisible());
    const auto boxes = window.findChildren<ModelessMsgBox::MsgBox*>();
    QCOMPARE(boxes.size(), warned ? 1 : 0);
    if (warned) {
        QCOMPARE(boxes[0]->windowTitle(), QStringLiteral("Resolution too low!"));
        // The saved size is not restored.
        QVERIFY(window.size() != QSize(1200, 900));
    } else {
        QCOMPARE(window.size(), QSize(1200, 900));
    }
}

MJ_TEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
