// The tournament tab as a logged-in user sees it, drawn in the client's own style: the list in
// several states with the upcoming box and the preview beside it, and a detail dialog with its
// players and payout, in English and Japanese. Nothing the user must read is cut off.

#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "lobby/LobbyCells.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "tournaments/ComingTournamentsWidget.h"
#include "tournaments/TournamentDetailDialog.h"
#include "tournaments/TournamentLobbyFilter.h"
#include "tournaments/TournamentPreview.h"
#include "tournaments/TournamentsLobbyModel.h"
#include "tournaments/TournamentsLobbyWindow.h"
#include "ui/MahjongStyle.h"
#include "ui/ULabel.h"
#include "ui/UPushButton.h"
#include "ui/UTabWidget.h"

#include "UiFixtures.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMainWindow>
#include <QSettings>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

using mjtest::fixedNow;
using mjtest::tournament;

QFrame* sideBox(const char* name, QWidget* panel)
{
    // Wraps a panel in a frame that carries the given object name and has no margins, so the panel
    // fills the frame.
    auto* box = new QFrame;
    box->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    return box;
}

// Labels whose text does not fit; eliding and wrapping labels are left out.
QStringList clippedLabels(const QWidget* panel)
{
    QStringList clipped;
    for (const QLabel* label : panel->findChildren<QLabel*>()) {
        // Hidden labels, word-wrapping labels, `ULabel`s and empty labels are skipped, because
        // they cannot be cut the way a plain label is.
        if (!label->isVisibleTo(panel) || label->wordWrap() || qobject_cast<const ULabel*>(label)
            || label->text().isEmpty())
            continue;
        // A label counts as clipped when its size hint is wider than the width it was given, and
        // it is reported as "name (hint > width)".
        if (label->sizeHint().width() > label->width())
            clipped << QStringLiteral("%1 (%2 > %3)")
                           .arg(label->objectName())
                           .arg(label->sizeHint().width())
                           .arg(label->width());
    }
    return clipped;
}

// Tournaments in every state, free and paid, across rulesets; one full.
void fill(TournamentsLobbyModel& model)
{
    auto add = [&model](qint32 id, const char* name, TournamentInfo::status_t status, int ruleset, int bet, int fee,
                   int registered, int max, int startMinutes) {
        TournamentInfo t = tournament(id, QString::fromUtf8(name), status);
        t.ruleset = ruleset;
        // Only the Hong Kong ruleset 5 gets a doubles range, 3 to 10; every other ruleset gets 0
        // to 0.
        t.minDoubles = ruleset == 5 ? 3 : 0;
        t.maxDoubles = ruleset == 5 ? 10 : 0;
        t.cost = { bet, fee };
        t.registered = registered;
        t.capacity = max;
        t.maxPlayers = max;
        t.start = fixedNow().addSecs(60 * startMinutes);
        // Registration closes ten minutes before the start.
        t.closeRegister = t.start.addSecs(-600);
        t.numberOfRounds = 4;
        t.roundsStart.clear();
        t.roundsLength.clear();
        // Four rounds start 2700 seconds (45 minutes) apart and each lasts 2400 seconds (40
        // minutes).
        for (int round = 0; round < 4; ++round) {
            t.roundsStart << t.start.addSecs(round * 2700);
            t.roundsLength << 2400;
        }
        // Only Playing and Paused tournaments are in round 1; every other state is at round 0.
        t.currentRound = status == TournamentInfo::Playing || status == TournamentInfo::Paused ? 1 : 0;
        model.addOrUpdateTournament(t);
    };
    add(101, "Sunday Classic Cup", TournamentInfo::Open, 0, 1000, 100, 23, 64, 45);
    add(102, "Riichi Weekly", TournamentInfo::Open, 3, 500, 50, 12, 32, 20);
    add(103, "Free Hong Kong Practice", TournamentInfo::Open, 5, 0, 0, 40, 128, 90);
    add(104, "MCR Masters", TournamentInfo::Open, 1, 5000, 250, 16, 16, 120);
    add(105, "Night Owls", TournamentInfo::Closed, 2, 2000, 100, 30, 32, 5);
    // A negative start puts the tournament in the past; for example, -60 means it started an hour
    // before the fixed time.
    add(106, "Lunch Break Express", TournamentInfo::Playing, 0, 300, 30, 24, 32, -60);
    add(107, "Kansai Open", TournamentInfo::Seating, 4, 1000, 100, 8, 16, -1);
    add(108, "Autumn Series 3", TournamentInfo::Paused, 3, 1500, 100, 20, 32, -100);
    add(109, "Spring Series Final", TournamentInfo::Done, 0, 10000, 500, 64, 64, -600);
    add(110, "Server Test Cup", TournamentInfo::Aborted, 5, 0, 0, 6, 16, -300);
    // Tournament 102 becomes the user's own registration; the list and the upcoming box put it
    // first.
    model.onTournamentRegisterSuccess(102);
}

TournamentRankings players()
{
    // Six players; every field but the id and the name is zero or false.
    return { { 1001, QStringLiteral("Mei"), 0, 0, false, 0 }, { 1002, QStringLiteral("Jun"), 0, 0, false, 0 },
        { 1003, QStringLiteral("Ana"), 0, 0, false, 0 }, { 1010, QStringLiteral("Kenta"), 0, 0, false, 0 },
        { 1011, QStringLiteral("Lin"), 0, 0, false, 0 }, { 1012, QStringLiteral("Oskar"), 0, 0, false, 0 } };
}

tournament_prize_configuration_t prizes()
{
    // Each structure's shares add up to 1000000; in the larger one, 450000 + 250000 + 150000 + 3 ×
    // 50000 for places 4 to 6.
    prize_structure_t few { { { 1, 1 }, pot_share_t { 700000 } }, { { 2, 2 }, pot_share_t { 300000 } } };
    prize_structure_t many { { { 1, 1 }, pot_share_t { 450000 } }, { { 2, 2 }, pot_share_t { 250000 } },
        { { 3, 3 }, pot_share_t { 150000 } }, { { 4, 6 }, pot_share_t { 50000 } } };
    // The smaller structure covers 2 to 15 entrants, and the larger covers 16 up to the largest
    // `int` value, which leaves the top of the range open.
    return { { { 2, 15 }, few }, { { 16, 2147483647 }, many } };
}

}

class TestTournamentsTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tabAndDetail_data();
    void tabAndDetail();

private:
    // Holds the application palette from before the test, so `cleanupTestCase` can put it back.
    QPalette m_palette;
};

void TestTournamentsTab::initTestCase()
{
    setupSearchPaths({});
    // The palette is saved before the client style, palette and style sheet replace it for the
    // whole application.
    m_palette = qApp->palette();
    QApplication::setStyle(new mj::MahjongStyle);
    qApp->setPalette(mj::clientPalette(qApp->palette()));
    qApp->setStyleSheet(mj::clientStyleSheet());
}

void TestTournamentsTab::cleanupTestCase()
{
    qApp->setStyleSheet(QString());
    qApp->setPalette(m_palette);
}

void TestTournamentsTab::tabAndDetail_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("unregister");
    QTest::addRow("en") << "en"
                        << "Unregister";
    QTest::addRow("ja") << "ja"
                        << "登録解除";
}

void TestTournamentsTab::tabAndDetail()
{
    QFETCH(QString, language);
    QFETCH(QString, unregister);
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(language));
    // Holding the server time fixed makes the start offsets in `fill` relative to one known
    // moment.
    mjtest::FixedServerNow now;
    TournamentsLobbyModel model;
    fill(model);
    mjtest::RecordingOpener opener;

    QMainWindow main;
    main.setObjectName(QStringLiteral("MainView"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("loggedInWidget"));
    main.setCentralWidget(page);
    auto* row = new QHBoxLayout(page);
    auto* tabs = new UTabWidget;
    tabs->setObjectName(QStringLiteral("mainTabs"));
    auto* window = new TournamentsLobbyWindow(
        std::make_unique<QSettings>(QDir::temp().filePath(QStringLiteral("tab.ini")), QSettings::IniFormat), nullptr,
        mjtest::fakePages());
    // The main window names its own tabs; this one borrows a text of the preview.
    tabs->addTab(window, QCoreApplication::translate("TournamentPreview", "Tournament"));
    row->addWidget(tabs, 1);
    auto* side = new QFrame;
    side->setObjectName(QStringLiteral("sideFrame"));
    // The side column is fixed at 330 pixels, with the upcoming box above the preview and a
    // stretch below them.
    side->setFixedWidth(330);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    auto* panels = new QWidget;
    auto* panelsLayout = new QVBoxLayout(panels);
    panelsLayout->setContentsMargins(0, 0, 0, 0);
    auto* coming = new ComingTournamentsWidget;
    auto* preview = new TournamentPreview;
    panelsLayout->addWidget(sideBox("comingTournamentsContainer", coming));
    panelsLayout->addWidget(sideBox("tournamentPreviewContainer", preview));
    sideLayout->addWidget(panels);
    sideLayout->addStretch(1);
    row->addWidget(side);

    window->setModel(&model);
    coming->setModel(&model);
    coming->setController(&opener);
    preview->setModel(&model);
    preview->setController(&opener);
    // Selecting a row in the list drives what the preview shows.
    QObject::connect(
        window, &TournamentsLobbyWindow::tournamentSelected, preview, &TournamentPreview::onPreviewTournament);

    main.resize(1280, 800);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QTreeView* view = window->treeView();
    QCOMPARE(view->model()->rowCount(), 10);
    // Registered first, then by start.
    QCOMPARE(view->model()->index(0, 0).data(LobbyRoles::Id).toInt(), 102);
    // 1102 is the persistent id that the following comparisons expect for tournament 102.
    window->showTournament(1102);
    QCOMPARE(preview->currentTournament(), 102);
    // Because the user is registered for 102, the preview offers the translated unregister text.
    QCOMPARE(preview->findChild<UPushButton*>(QStringLiteral("leaveButton"))->text(), unregister);
    // The upcoming box shows the registered 102 first, then 101 (starting at 45 minutes) and 103
    // (starting at 90 minutes).
    QCOMPARE(coming->shownIds(), (QList<qint32> { 102, 101, 103 }));
    // Waits for the window's own delayed resize to finish, so it cannot undo the forced resize on
    // the next line.
    QTRY_VERIFY(window->resizeTimer().isActive() == false);
    view->header()->resizeSections(QHeaderView::ResizeToContents);
    QVERIFY(!mjtest::grab(&main, QStringLiteral("tournaments-tab-") + language).isEmpty());
    QVERIFY(!mjtest::grab(panels, QStringLiteral("tournament-preview-") + language).isEmpty());
    // The preview, the upcoming box and the tab itself must each have no clipped labels.
    for (const QWidget* panel : std::initializer_list<const QWidget*> { preview, coming, window }) {
        const QStringList clipped = clippedLabels(panel);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(", "))));
    }

    // The detail dialog of an open tournament: its players and the payout for 23 of them.
    auto* dialog = new TournamentDetailDialog(page, mjtest::fakePages());
    dialog->setTournament(*model.tournamentInfo(101));
    dialog->onTournamentRankings(101, players());
    dialog->onTournamentPrizeConfiguration(101, prizes());
    dialog->showAndRaise(true);
    // The 23 registered fall in the 16-and-up structure, whose four entries give four payout rows.
    QCOMPARE(dialog->prizeModel()->rowCount(), 4);
    // The frame follows its content's layout once the style has been applied.
    QTest::qWait(100);
    // The payout list must actually be visible before the screenshot and the clipping check.
    QVERIFY(dialog->findChild<QTreeView*>(QStringLiteral("prizeList"))->isVisible());
    QVERIFY(!mjtest::grab(dialog, QStringLiteral("tournament-detail-") + language).isEmpty());
    const QStringList clipped = clippedLabels(dialog);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(", "))));
}

MJ_TEST_MAIN(TestTournamentsTab)
#include "tst_tournaments_tab.moc"
