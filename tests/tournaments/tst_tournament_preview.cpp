// The tournament preview: the empty state, what each status shows (buttons, countdown), that it
// follows the lobby model's updates and removal, and where its buttons lead.

#include "base/Utils.h"
#include "domain/LobbyValues.h"
#include "domain/TableInfo.h"
#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "tournaments/TournamentPreview.h"
#include "tournaments/TournamentsLobbyModel.h"
#include "ui/ULabel.h"
#include "ui/UPushButton.h"

#include "UiFixtures.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// Returns the ULabel's fullText when the named child is a ULabel, and otherwise a plain QLabel's
// text. When neither exists it returns "<no name>" rather than an empty string, so a failed
// QCOMPARE names the missing widget instead of passing against an empty expectation.
QString text(const TournamentPreview& preview, const char* name)
{
    if (const auto* label = preview.findChild<ULabel*>(QLatin1String(name)))
        return label->fullText();
    const auto* label = preview.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// isVisibleTo(&preview) judges visibility relative to the preview, so a child the preview has
// hidden reads as not shown. A child that does not exist also counts as not shown.
bool shown(const TournamentPreview& preview, const char* name)
{
    const auto* widget = preview.findChild<QWidget*>(QLatin1String(name));
    return widget && widget->isVisibleTo(&preview);
}

// The visible ones of the three buttons, by object name.
QStringList buttons(const TournamentPreview& preview)
{
    QStringList names;
    // The buttons are checked in this fixed order, so every expected list must name them as join,
    // leave, info.
    for (const char* name : { "joinButton", "leaveButton", "infoButton" }) {
        if (shown(preview, name))
            names << QLatin1String(name);
    }
    return names;
}

// Members are destroyed in reverse order, so the preview goes first and never outlives the model,
// opener and clock it uses. `now` is the clock that countdownTicks moves with set().
struct Fixture {
    mjtest::FixedServerNow now;
    TournamentsLobbyModel model;
    mjtest::RecordingOpener opener;
    TournamentPreview preview;

    // The model and the controller are attached before the preview is shown, and no tournament is
    // chosen. Every test therefore starts from the empty state.
    Fixture()
    {
        preview.setModel(&model);
        preview.setController(&opener);
        preview.resize(300, 400);
        preview.show();
    }
};

}

class TestTournamentPreview : public QObject {
    Q_OBJECT

private slots:
    void emptyState();
    void byStatus_data();
    void byStatus();
    void labels();
    void followsRegistration();
    void countdownTicks();
    void removalReturnsToEmpty();
    void unknownIdShowsEmpty();
    void buttonsLead();
    void otherTournamentsIgnored();
    void retranslates();
};

// A fresh preview has id -1, the prompt and the generic "Tournament" header, no buttons and no
// detail labels. No countdown timer is running.
void TestTournamentPreview::emptyState()
{
    Fixture f;
    QCOMPARE(f.preview.currentTournament(), -1);
    QVERIFY(shown(f.preview, "chooseInfoLabel"));
    QCOMPARE(
        text(f.preview, "chooseInfoLabel"), QStringLiteral("Please, choose a tournament in the list to your left!"));
    QCOMPARE(text(f.preview, "tournamentPreviewHeaderLabel"), QStringLiteral("Tournament"));
    QCOMPARE(buttons(f.preview), QStringList());
    for (const char* name : { "statusLabel", "startsLabel", "buyInLabel", "potLabel", "rulesLabel", "durationLabel",
             "pausesLabel", "registeredLabel" })
        QVERIFY2(!shown(f.preview, name), name);
    QVERIFY(!f.preview.isCountingDown());
}

// Status is the int value of TournamentInfo::status_t. Registration swaps Join for Leave only at
// status 0, and the starts label shows only at 0 and 1. For example, "closed, registered" (1,
// true) gives only Info with the countdown still visible.
void TestTournamentPreview::byStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("countdown");

    const QString join = QStringLiteral("joinButton");
    const QString leave = QStringLiteral("leaveButton");
    const QString info = QStringLiteral("infoButton");
    QTest::addRow("open") << 0 << false << QStringList { join, info } << true;
    QTest::addRow("open, registered") << 0 << true << QStringList { leave, info } << true;
    QTest::addRow("closed") << 1 << false << QStringList { info } << true;
    QTest::addRow("closed, registered") << 1 << true << QStringList { info } << true;
    QTest::addRow("seating") << 2 << true << QStringList { info } << false;
    QTest::addRow("playing") << 3 << false << QStringList { info } << false;
    QTest::addRow("paused") << 4 << false << QStringList { info } << false;
    QTest::addRow("done") << 5 << false << QStringList { info } << false;
    QTest::addRow("aborted") << 7 << false << QStringList { info } << false;
}

void TestTournamentPreview::byStatus()
{
    // The fetched QStringList is named buttons and hides the helper, so the helper is called below
    // as ::buttons.
    QFETCH(int, status);
    QFETCH(bool, registered);
    QFETCH(QStringList, buttons);
    QFETCH(bool, countdown);

    Fixture f;
    // The tournament enters the model first and registration is applied through the model
    // afterwards. The preview learns its registered state only from the model.
    f.model.addOrUpdateTournament(mjtest::tournament(7, QStringLiteral("Weekly"), TournamentInfo::status_t(status)));
    if (registered)
        f.model.onTournamentRegisterSuccess(7);
    f.preview.onPreviewTournament(7);
    QCOMPARE(::buttons(f.preview), buttons);
    QCOMPARE(shown(f.preview, "startsLabel"), countdown);
    QVERIFY(!shown(f.preview, "chooseInfoLabel"));
    // The timer runs in every state; its ticks hide the countdown where it does not apply.
    QVERIFY(f.preview.isCountingDown());
}

// The name carries markup to check how the header treats it. The two halves of the cost add to a
// sum beyond 32 bits.
void TestTournamentPreview::labels()
{
    Fixture f;
    TournamentInfo info = mjtest::tournament(7, QStringLiteral("<i>Weekly</i>"));
    info.ruleset = 5;
    info.minDoubles = 3;
    info.maxDoubles = 10;
    // 2,000,000,000 + 2,000,000,000 = 4,000,000,000, which is above the int maximum of
    // 2,147,483,647. The expected buy-in below matches only if the preview adds bet and fee in 64
    // bits.
    info.cost = { 2000000000, 2000000000 };
    info.registered = 5;
    info.maxPlayers = 32;
    f.model.addOrUpdateTournament(info);
    f.preview.onPreviewTournament(7);

    QCOMPARE(text(f.preview, "tournamentPreviewHeaderLabel"), QStringLiteral("<i>Weekly</i>"));
    // With PlainText the "<i>" tags appear as characters rather than as italics.
    QCOMPARE(f.preview.findChild<QLabel*>(QStringLiteral("tournamentPreviewHeaderLabel"))->textFormat(), Qt::PlainText);
    QCOMPARE(text(f.preview, "statusLabel"), QStringLiteral("Status: Open"));
    QCOMPARE(text(f.preview, "startsLabel"), QStringLiteral("Starts in: ") + Utils::timeToStartTitle(info.start));
    QCOMPARE(text(f.preview, "buyInLabel"), QStringLiteral("Buy-in: ") + formatMoney(4000000000LL));
    QCOMPARE(text(f.preview, "potLabel"), QStringLiteral("Pot: ") + formatMoney(info.prizePool()));
    QCOMPARE(text(f.preview, "rulesLabel"), QStringLiteral("Rules: ") + TableInfo::rulesetText(5, 3, 10));
    QCOMPARE(text(f.preview, "durationLabel"), QStringLiteral("Duration: ") + TournamentInfo::roundsText(info));
    QCOMPARE(text(f.preview, "pausesLabel"), QStringLiteral("Pauses: ") + info.breakText());
    // The label is registered over maxPlayers: 5 and 32 give "5/32".
    QCOMPARE(text(f.preview, "registeredLabel"), QStringLiteral("Registered Players: 5/32"));
}

// Between steps only the model changes and onPreviewTournament is never called again. The buttons
// and the status label must follow the model's update signals for the shown id.
void TestTournamentPreview::followsRegistration()
{
    Fixture f;
    f.model.addOrUpdateTournament(mjtest::tournament(7, QStringLiteral("Weekly")));
    f.preview.onPreviewTournament(7);
    QCOMPARE(buttons(f.preview), (QStringList { QStringLiteral("joinButton"), QStringLiteral("infoButton") }));
    f.model.onTournamentRegisterSuccess(7);
    QCOMPARE(buttons(f.preview), (QStringList { QStringLiteral("leaveButton"), QStringLiteral("infoButton") }));
    f.model.onTournamentUnregisterSuccess(7);
    QCOMPARE(buttons(f.preview), (QStringList { QStringLiteral("joinButton"), QStringLiteral("infoButton") }));

    // Registration closes: no more Register.
    f.model.addOrUpdateTournament(mjtest::tournament(7, QStringLiteral("Weekly"), TournamentInfo::Closed));
    QCOMPARE(buttons(f.preview), QStringList { QStringLiteral("infoButton") });
    QCOMPARE(text(f.preview, "statusLabel"), QStringLiteral("Status: Closed"));
}

// The starts label is rebuilt on each timer tick from the server clock held by the fixture.
void TestTournamentPreview::countdownTicks()
{
    Fixture f;
    TournamentInfo info = mjtest::tournament(7, QStringLiteral("Weekly"));
    f.model.addOrUpdateTournament(info);
    f.preview.onPreviewTournament(7);
    const QString first = text(f.preview, "startsLabel");

    // The next tick reads the server clock again.
    f.now.set(mjtest::fixedNow().addSecs(3000));
    // Waits up to 3000 ms for the text to change. The step passes only if a tick comes within that
    // time and moving the clock 3000 seconds alters the title.
    QTRY_VERIFY_WITH_TIMEOUT(text(f.preview, "startsLabel") != first, 3000);
    QCOMPARE(text(f.preview, "startsLabel"), QStringLiteral("Starts in: ") + Utils::timeToStartTitle(info.start));

    // Past the start: the passed-start text on every tick.
    f.now.set(info.start.addSecs(5));
    // Past the start, the expected text is still whatever Utils::timeToStartTitle returns for
    // info.start read at the moved clock.
    QTRY_COMPARE_WITH_TIMEOUT(
        text(f.preview, "startsLabel"), QStringLiteral("Starts in: ") + Utils::timeToStartTitle(info.start), 3000);

    // A change to Playing read at a tick hides the countdown.
    info.status = TournamentInfo::Playing;
    f.model.addOrUpdateTournament(info);
    // Checked straight after the model update, without waiting for a tick.
    QVERIFY(!shown(f.preview, "startsLabel"));
}

// Removing the shown tournament from the model brings back the fresh-fixture state: id -1, prompt,
// generic header, no buttons, and the timer stopped.
void TestTournamentPreview::removalReturnsToEmpty()
{
    Fixture f;
    f.model.addOrUpdateTournament(mjtest::tournament(7, QStringLiteral("Weekly")));
    f.preview.onPreviewTournament(7);
    QVERIFY(f.preview.isCountingDown());
    f.model.onTournamentRemoved(7);
    QCOMPARE(f.preview.currentTournament(), -1);
    QVERIFY(shown(f.preview, "chooseInfoLabel"));
    QCOMPARE(text(f.preview, "tournamentPreviewHeaderLabel"), QStringLiteral("Tournament"));
    QVERIFY(!f.preview.isCountingDown());
    QCOMPARE(buttons(f.preview), QStringList());
}

// Choosing an id the model does not hold drops the tournament shown before, so 7 is not kept.
void TestTournamentPreview::unknownIdShowsEmpty()
{
    Fixture f;
    f.model.addOrUpdateTournament(mjtest::tournament(7, QStringLiteral("Weekly")));
    f.preview.onPreviewTournament(7);
    f.preview.onPreviewTournament(99);
    QCOMPARE(f.preview.currentTournament(), -1);
    QVERIFY(shown(f.preview, "chooseInfoLabel"));
    QVERIFY(!f.preview.isCountingDown());
}

// Join and Info go to the controller, which records the ids in joins and details. Leave is a
// signal of the preview itself. After Leave, joins still holds only the first 7 and deposit never
// fired, so Leave took neither path.
void TestTournamentPreview::buttonsLead()
{
    Fixture f;
    f.model.addOrUpdateTournament(mjtest::tournament(7, QStringLiteral("Weekly")));
    f.preview.onPreviewTournament(7);
    QSignalSpy unregister(&f.preview, &TournamentPreview::unregisterTournament);
    QSignalSpy deposit(&f.preview, &TournamentPreview::deposit);

    QVERIFY(mjtest::click(f.preview.findChild<UPushButton*>(QStringLiteral("joinButton"))));
    QCOMPARE(f.opener.joins, QList<qint32> { 7 });
    QVERIFY(mjtest::click(f.preview.findChild<UPushButton*>(QStringLiteral("infoButton"))));
    QCOMPARE(f.opener.details, QList<qint32> { 7 });

    f.model.onTournamentRegisterSuccess(7);
    QVERIFY(mjtest::click(f.preview.findChild<UPushButton*>(QStringLiteral("leaveButton"))));
    QCOMPARE(unregister.count(), 1);
    QCOMPARE(unregister.at(0).at(0).value<qint32>(), 7);
    QCOMPARE(f.opener.joins, QList<qint32> { 7 });
    QCOMPARE(deposit.count(), 0);
}

// Updating and then removing tournament 8 must leave the shown tournament 7 and its header
// untouched.
void TestTournamentPreview::otherTournamentsIgnored()
{
    Fixture f;
    f.model.addOrUpdateTournament(mjtest::tournament(7, QStringLiteral("Weekly")));
    f.model.addOrUpdateTournament(mjtest::tournament(8, QStringLiteral("Daily")));
    f.preview.onPreviewTournament(7);
    f.model.addOrUpdateTournament(mjtest::tournament(8, QStringLiteral("Daily renamed"), TournamentInfo::Closed));
    f.model.onTournamentRemoved(8);
    QCOMPARE(f.preview.currentTournament(), 7);
    QCOMPARE(text(f.preview, "tournamentPreviewHeaderLabel"), QStringLiteral("Weekly"));
}

// Each detail label is cut at its first colon, so only the translatable caption is compared and
// not values such as amounts or times. The three button texts are added to the list.
void TestTournamentPreview::retranslates()
{
    Fixture f;
    f.model.addOrUpdateTournament(mjtest::tournament(7, QStringLiteral("Weekly")));
    f.preview.onPreviewTournament(7);
    // The lambda captures a plain pointer and calls back into the preview each time
    // checkRetranslation asks for the texts.
    TournamentPreview* preview = &f.preview;
    mjtest::checkRetranslation("TournamentPreview", [preview] {
        QStringList texts;
        for (const char* name : { "statusLabel", "startsLabel", "buyInLabel", "potLabel", "rulesLabel", "durationLabel",
                 "pausesLabel", "registeredLabel" })
            texts << text(*preview, name).section(QLatin1Char(':'), 0, 0);
        for (const char* name : { "joinButton", "leaveButton", "infoButton" })
            texts << preview->findChild<UPushButton*>(QLatin1String(name))->text();
        return texts;
    });
}

MJ_TEST_MAIN(TestTournamentPreview)
#include "tst_tournament_preview.moc"
