// The upcoming tournaments box: which open tournaments it lists and in what order, that rows
// are rebuilt only when the id sequence changes, and its buttons.

#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "tournaments/ComingTournamentsWidget.h"
#include "tournaments/TournamentsLobbyModel.h"
#include "ui/ULabel.h"
#include "ui/UPushButton.h"

#include "UiFixtures.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

using mjtest::tournament;

// The visible rows as "name:button text", top to bottom.
QStringList rows(const ComingTournamentsWidget& box)
{
    // Collected text for each visible row, in order from top to bottom.
    QStringList texts;
    QList<QPair<int, QString>> placed;
    for (const auto* name : box.findChildren<ULabel*>(QStringLiteral("nameLabel"))) {
        const QWidget* frame = name->parentWidget();
        // Rows the box has hidden keep their labels, so only visible frames count.
        if (!frame->isVisibleTo(&box))
            continue;
        const auto* button = frame->findChild<UPushButton*>(QStringLiteral("joinLeaveButton"));
        // The frame's top edge in box coordinates gives the row's screen position.
        placed << qMakePair(frame->mapTo(&box, QPoint(0, 0)).y(), name->fullText() + QLatin1Char(':') + button->text());
    }
    // Sorting the pairs orders rows by height first, with text breaking ties.
    std::sort(placed.begin(), placed.end());
    for (const auto& [y, text] : placed)
        texts << text;
    return texts;
}

// Finds a visible button by object name and tournament id, so hidden rows are skipped. Returns
// null when no row matches.
UPushButton* rowButton(const ComingTournamentsWidget& box, qint32 id, const char* name)
{
    for (auto* button : box.findChildren<UPushButton*>(QLatin1String(name))) {
        if (button->id() == id && button->isVisibleTo(&box))
            return button;
    }
    return nullptr;
}

// Members are destroyed in reverse order, so the box goes first and never outlives the model or
// opener it points to.
struct Fixture {
    TournamentsLobbyModel model;
    mjtest::RecordingOpener opener;
    ComingTournamentsWidget box;

    Fixture()
    {
        box.setController(&opener);
        box.resize(320, 160);
        // The model is not set here; each test chooses whether to set it before or after filling
        // the model.
        box.show();
    }
};

}

class TestComingTournaments : public QObject {
    Q_OBJECT

private slots:
    void order_data();
    void order();
    void closingMovesTheNextIn();
    void registrationChangesOnlyTheButton();
    void nameChangeWaitsForARebuild();
    void buttonsLead();
    void noOpenTournament();
    void retranslates();
};

void TestComingTournaments::order_data()
{
    // Each tournament as (id, status, minutes until registration closes).
    QTest::addColumn<QList<QList<int>>>("tournaments");
    QTest::addColumn<QList<qint32>>("shown");

    // Closing in 50, 10, 40, 20 and 30 minutes gives the order 2, 4, 5, 3, 1. Only the first three
    // are shown.
    QTest::addRow("five open, three closing first") << QList<QList<int>> { { 1, 0, 50 }, { 2, 0, 10 }, { 3, 0, 40 },
        { 4, 0, 20 }, { 5, 0, 30 } } << QList<qint32> { 2, 4, 5 };
    // Only the status-0 rows, 2 and 4, are listed, even though rows 1 and 3 close sooner.
    QTest::addRow("only open ones") << QList<QList<int>> { { 1, 1, 5 }, { 2, 0, 10 }, { 3, 3, 1 }, { 4, 0, 20 } }
                                    << QList<qint32> { 2, 4 };
    // Registrations closing together: by id, whatever the order they arrived in.
    QTest::addRow("same closing time") << QList<QList<int>> { { 9, 0, 10 }, { 3, 0, 10 }, { 6, 0, 10 }, { 1, 0, 10 } }
                                       << QList<qint32> { 1, 3, 6 };
}

void TestComingTournaments::order()
{
    QFETCH(QList<QList<int>>, tournaments);
    QFETCH(QList<qint32>, shown);

    Fixture f;
    f.box.setModel(&f.model);
    for (const QList<int>& t : tournaments) {
        f.model.addOrUpdateTournament(
            tournament(t[0], QStringLiteral("T%1").arg(t[0]), TournamentInfo::status_t(t[1]), t[2]));
    }
    QCOMPARE(f.box.shownIds(), shown);
    QStringList expected;
    for (qint32 id : shown)
        expected << QStringLiteral("T%1:Register").arg(id);
    QCOMPARE(rows(f.box), expected);
    // The static upcoming() with a limit of three picks the same number as the box shows.
    QCOMPARE(ComingTournamentsWidget::upcoming(f.model, 3).size(), shown.size());
}

void TestComingTournaments::closingMovesTheNextIn()
{
    Fixture f;
    f.box.setModel(&f.model);
    for (int id = 1; id <= 4; ++id)
        f.model.addOrUpdateTournament(tournament(id, QStringLiteral("T%1").arg(id), TournamentInfo::Open, id * 10));
    QCOMPARE(f.box.shownIds(), (QList<qint32> { 1, 2, 3 }));
    // Closing registration for 2 lets 4 move in behind 3.
    f.model.addOrUpdateTournament(tournament(2, QStringLiteral("T2"), TournamentInfo::Closed, 20));
    QCOMPARE(f.box.shownIds(), (QList<qint32> { 1, 3, 4 }));
    // After 1 is removed only two open tournaments remain, so the box shows fewer than three.
    f.model.onTournamentRemoved(1);
    QCOMPARE(f.box.shownIds(), (QList<qint32> { 3, 4 }));
    // shownIds changes at once, while the rows are polled, which allows for a rebuild that lands
    // later.
    QTRY_COMPARE(rows(f.box), (QStringList { QStringLiteral("T3:Register"), QStringLiteral("T4:Register") }));
}

void TestComingTournaments::registrationChangesOnlyTheButton()
{
    Fixture f;
    f.box.setModel(&f.model);
    f.model.addOrUpdateTournament(tournament(1, QStringLiteral("T1"), TournamentInfo::Open, 10));
    f.model.addOrUpdateTournament(tournament(2, QStringLiteral("T2"), TournamentInfo::Open, 20));
    // QPointer turns null if the button is deleted, so the later checks would catch a rebuilt row.
    QPointer<UPushButton> button = rowButton(f.box, 2, "joinLeaveButton");
    QVERIFY(button);

    f.model.onTournamentRegisterSuccess(2);
    // Registering keeps the id sequence the same, so the same button object stays in place and
    // only its text changes.
    QCOMPARE(button.data(), rowButton(f.box, 2, "joinLeaveButton"));
    QCOMPARE(button->text(), QStringLiteral("Unregister"));
    QCOMPARE(rows(f.box), (QStringList { QStringLiteral("T1:Register"), QStringLiteral("T2:Unregister") }));

    QSignalSpy unregister(&f.box, &ComingTournamentsWidget::unregisterTournament);
    // An Unregister click emits unregisterTournament instead of opening the join dialog.
    QVERIFY(mjtest::click(button));
    QCOMPARE(unregister.count(), 1);
    QCOMPARE(unregister.at(0).at(0).value<qint32>(), 2);
    QCOMPARE(f.opener.joins, QList<qint32>());

    f.model.onTournamentUnregisterSuccess(2);
    QCOMPARE(button->text(), QStringLiteral("Register"));
}

// Renaming tournament 1 without changing the sequence leaves the old label in place.
void TestComingTournaments::nameChangeWaitsForARebuild()
{
    Fixture f;
    f.box.setModel(&f.model);
    f.model.addOrUpdateTournament(tournament(1, QStringLiteral("T1"), TournamentInfo::Open, 10));
    f.model.addOrUpdateTournament(tournament(1, QStringLiteral("Renamed"), TournamentInfo::Open, 10));
    QCOMPARE(rows(f.box), QStringList { QStringLiteral("T1:Register") });
    // A new tournament closing sooner changes the sequence: the rows are rebuilt.
    f.model.addOrUpdateTournament(tournament(2, QStringLiteral("T2"), TournamentInfo::Open, 5));
    // T2 closes in 5 minutes, ahead of tournament 1, which changes the sequence. The rebuilt rows
    // show the new name.
    QTRY_COMPARE(rows(f.box), (QStringList { QStringLiteral("T2:Register"), QStringLiteral("Renamed:Register") }));
}

// Register opens the join dialog and info opens the detail dialog, both through the opener.
// Neither emits unregister.
void TestComingTournaments::buttonsLead()
{
    Fixture f;
    f.box.setModel(&f.model);
    f.model.addOrUpdateTournament(tournament(1, QStringLiteral("T1"), TournamentInfo::Open, 10));
    QSignalSpy unregister(&f.box, &ComingTournamentsWidget::unregisterTournament);
    QVERIFY(mjtest::click(rowButton(f.box, 1, "joinLeaveButton")));
    QCOMPARE(f.opener.joins, QList<qint32> { 1 });
    QVERIFY(mjtest::click(rowButton(f.box, 1, "infoButton")));
    QCOMPARE(f.opener.details, QList<qint32> { 1 });
    QCOMPARE(unregister.count(), 0);
}

void TestComingTournaments::noOpenTournament()
{
    Fixture f;
    // The model is filled before the box sees it, so setModel itself has to read the current
    // tournaments. A Playing one is not listed.
    f.model.addOrUpdateTournament(tournament(1, QStringLiteral("T1"), TournamentInfo::Playing, 10));
    f.box.setModel(&f.model);
    QCOMPARE(f.box.shownIds(), QList<qint32>());
    QCOMPARE(rows(f.box), QStringList());
    // With no rows, the header still shows its text.
    QCOMPARE(f.box.findChild<ULabel*>(QStringLiteral("comingTournamentsHeaderLabel"))->fullText(),
        QStringLiteral("Upcoming tournaments"));
    // The grab leaves a picture of the empty box among the test's artefacts.
    QVERIFY(!mjtest::grab(&f.box).isEmpty());
}

void TestComingTournaments::retranslates()
{
    Fixture f;
    f.box.setModel(&f.model);
    f.model.addOrUpdateTournament(tournament(1, QStringLiteral("T1"), TournamentInfo::Open, 10));
    ComingTournamentsWidget* box = &f.box;
    // The lambda captures a pointer to the box, and on each call it reads the header and both
    // button texts of row 1.
    mjtest::checkRetranslation("ComingTournamentsWidget", [box] {
        return QStringList { box->findChild<ULabel*>(QStringLiteral("comingTournamentsHeaderLabel"))->fullText(),
            rowButton(*box, 1, "joinLeaveButton")->text(), rowButton(*box, 1, "infoButton")->text() };
    });
}

MJ_TEST_MAIN(TestComingTournaments)
#include "tst_coming_tournaments.moc"
