// The registration dialog: the form for each join type, its texts (64-bit buy-in, bare ruleset
// name, plain-text names), what Accept and Deposit emit, and closing on the tournament's removal.

#include "UiFixtures.h"
#include "app/Identity.h"
#include "base/Utils.h"
#include "domain/LobbyValues.h"
#include "domain/TableInfo.h"
#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "tournaments/JoinDialog.h"
#include "ui/UPushButton.h"

#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {

// Returns the label's text, or a "<no name>" placeholder when the label is absent. A missing label
// then fails the comparison with a readable value instead of dereferencing null.
QString text(const JoinDialog& dialog, const char* name)
{
    const auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Visibility is judged relative to the dialog, so the result does not depend on whether the host
// window has been exposed yet. A widget that is not found counts as hidden.
bool shown(const JoinDialog& dialog, const char* name)
{
    const auto* widget = dialog.findChild<QWidget*>(QLatin1String(name));
    return widget && widget->isVisibleTo(&dialog);
}

// Yields null when no push button has that object name.
UPushButton* button(const JoinDialog& dialog, const char* name)
{
    return dialog.findChild<UPushButton*>(QLatin1String(name));
}

// A dialog as the controller opens it: in a host window, deleted on close.
struct Opened {
    // Declared before the QPointer, so it is destroyed after it. Destroying the host deletes the
    // dialog as its child if the dialog is still open when a test ends.
    QWidget host;
    // Goes null once the dialog is deleted. Tests poll this to see that a button press or a
    // removal really closed the dialog.
    QPointer<JoinDialog> dialog;

    Opened(const TournamentInfo& info, int joinType)
    {
        host.resize(800, 600);
        dialog = new JoinDialog(&host, info, joinType);
        // Closing deletes the dialog through deleteLater. The deletion therefore waits for the
        // event loop, which is why the close checks use QTRY_VERIFY.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        host.show();
        dialog->showAndRaise(true);
    }
};

}

class TestJoinDialog : public QObject {
    Q_OBJECT

private slots:
    void joinTypes_data();
    void joinTypes();
    void texts_data();
    void texts();
    void acceptRegistersOnceAndCloses();
    void depositAsksForTheDepositPage();
    void cancelOnlyCloses();
    void removalClosesWithoutRegistering();
    void retranslates();
    void picture();
    void linesFitUnderTheStyleSheet_data();
    void linesFitUnderTheStyleSheet();
};

// One row per join type: 0 is a player who can pay, 1 is a player who lacks the funds, and 7
// matches neither. The columns give which buttons are shown and which explanatory text the info
// label starts with.
void TestJoinDialog::joinTypes_data()
{
    QTest::addColumn<int>("joinType");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("deposit");
    QTest::addColumn<bool>("withdrawalText");
    QTest::addColumn<bool>("fundsText");

    QTest::addRow("can pay") << 0 << true << false << true << false;
    QTest::addRow("insufficient funds") << 1 << false << true << false << true;
    // A type outside 0 and 1 shows both Accept and Deposit and leaves the info label empty.
    QTest::addRow("unknown") << 7 << true << true << false << false;
}

void TestJoinDialog::joinTypes()
{
    QFETCH(int, joinType);
    QFETCH(bool, accept);
    QFETCH(bool, deposit);
    QFETCH(bool, withdrawalText);
    QFETCH(bool, fundsText);

    // The expected warnings must be registered before the dialog is built, because the first one
    // is logged during construction. The message text names 7, so only that unknown type is
    // covered here.
    if (joinType != 0 && joinType != 1) {
        // Once while building, once for the texts.
        QTest::ignoreMessage(QtWarningMsg, "unknown join type 7");
        QTest::ignoreMessage(QtWarningMsg, "unknown join type 7");
    }
    Opened opened(mjtest::tournament(7, QStringLiteral("Weekly")), joinType);
    QCOMPARE(shown(*opened.dialog, "cancelButton"), true);
    QCOMPARE(shown(*opened.dialog, "acceptButton"), accept);
    QCOMPARE(shown(*opened.dialog, "depositButton"), deposit);
    const QString info = text(*opened.dialog, "confirmationInfoLabel");
    QCOMPARE(info.startsWith(QStringLiteral("Accepting the tournament will withdraw")), withdrawalText);
    QCOMPARE(info.startsWith(QStringLiteral("You do not have sufficient funds")), fundsText);
    // With neither text expected, the label must be exactly empty rather than hold some other
    // message.
    if (!withdrawalText && !fundsText)
        QCOMPARE(info, QString());
    QCOMPARE(opened.dialog->windowTitle(), QStringLiteral("Tournament registration"));
}

void TestJoinDialog::texts_data()
{
    QTest::addColumn<int>("bet");
    QTest::addColumn<int>("fee");
    QTest::addColumn<int>("ruleset");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("buyIn");
    QTest::addColumn<QString>("rules");

    // The buy-in shown is bet plus fee: 500 + 50 gives formatMoney(550). Zero, as in the "free"
    // row, is shown through betAmountText(0) instead.
    QTest::addRow("bet and fee") << 500 << 50 << 0 << QStringLiteral("Weekly") << formatMoney(550)
                                 << TableInfo::rulesetName(0);
    QTest::addRow("free") << 0 << 0 << 0 << QStringLiteral("Free") << betAmountText(0) << TableInfo::rulesetName(0);
    // Together past the 32-bit range: no wrap to a negative amount.
    QTest::addRow("64-bit buy-in") << 2000000000 << 2000000000 << 1 << QStringLiteral("Huge")
                                   << formatMoney(4000000000LL) << TableInfo::rulesetName(1);
    // The bare name, without the fan range the detail dialog adds.
    QTest::addRow("hong kong") << 100 << 0 << 5 << QStringLiteral("HK") << formatMoney(100)
                               << TableInfo::rulesetName(5);
    QTest::addRow("markup name") << 100 << 0 << 0 << QStringLiteral("<b>bold</b> & co") << formatMoney(100)
                                 << TableInfo::rulesetName(0);
}

void TestJoinDialog::texts()
{
    QFETCH(int, bet);
    QFETCH(int, fee);
    QFETCH(int, ruleset);
    QFETCH(QString, name);
    QFETCH(QString, buyIn);
    QFETCH(QString, rules);

    TournamentInfo info = mjtest::tournament(7, name);
    info.cost = { bet, fee };
    info.ruleset = ruleset;
    // A doubles range is set, yet the expected rules text is the bare rulesetName. Any fan range
    // added to it would fail the comparison.
    info.minDoubles = 3;
    info.maxDoubles = 10;
    // Registered 5 of at most 32 players gives "5/32".
    info.registered = 5;
    info.maxPlayers = 32;
    Opened opened(info, 0);

    QCOMPARE(text(*opened.dialog, "nameLabel"), QStringLiteral("Name: ") + name);
    QCOMPARE(opened.dialog->findChild<QLabel*>(QStringLiteral("nameLabel"))->textFormat(), Qt::PlainText);
    QCOMPARE(text(*opened.dialog, "buyInLabel"), QStringLiteral("Buy-in: ") + buyIn);
    QCOMPARE(text(*opened.dialog, "rulesLabel"), QStringLiteral("Rules: ") + rules);
    QCOMPARE(text(*opened.dialog, "registeredLabel"), QStringLiteral("Registered Players: 5/32"));
    // The pot follows the same zero rule as the buy-in: betAmountText(0) for an empty prize pool,
    // formatMoney otherwise.
    QCOMPARE(text(*opened.dialog, "potLabel"),
        QStringLiteral("Pot: ") + (info.prizePool() == 0 ? betAmountText(0) : formatMoney(info.prizePool())));
    QCOMPARE(text(*opened.dialog, "startsLabel"), QStringLiteral("Start: ") + Utils::formatDateTime(info.start));
}

void TestJoinDialog::acceptRegistersOnceAndCloses()
{
    Opened opened(mjtest::tournament(7, QStringLiteral("Weekly")), 0);
    // Both spies are attached before the click, so any signal the press emits is counted,
    // including a wrong one.
    QSignalSpy registered(opened.dialog.data(), &JoinDialog::registerTournament);
    QSignalSpy deposit(opened.dialog.data(), &JoinDialog::deposit);
    QVERIFY(mjtest::click(button(*opened.dialog, "acceptButton")));
    QCOMPARE(registered.count(), 1);
    // The signal carries the tournament id taken from the info, here 7.
    QCOMPARE(registered.at(0).at(0).value<qint32>(), 7);
    QCOMPARE(deposit.count(), 0);
    QTRY_VERIFY(opened.dialog.isNull());
}

void TestJoinDialog::depositAsksForTheDepositPage()
{
    // Join type 1 is the form that offers Deposit instead of Accept.
    Opened opened(mjtest::tournament(7, QStringLiteral("Weekly")), 1);
    QSignalSpy registered(opened.dialog.data(), &JoinDialog::registerTournament);
    QSignalSpy deposit(opened.dialog.data(), &JoinDialog::deposit);
    QVERIFY(mjtest::click(button(*opened.dialog, "depositButton")));
    QCOMPARE(deposit.count(), 1);
    QCOMPARE(registered.count(), 0);
    QTRY_VERIFY(opened.dialog.isNull());
}

void TestJoinDialog::cancelOnlyCloses()
{
    Opened opened(mjtest::tournament(7, QStringLiteral("Weekly")), 0);
    QSignalSpy registered(opened.dialog.data(), &JoinDialog::registerTournament);
    QSignalSpy deposit(opened.dialog.data(), &JoinDialog::deposit);
    QVERIFY(mjtest::click(button(*opened.dialog, "cancelButton")));
    // The counts are read only after the dialog is gone, so a signal emitted while closing would
    // also be caught.
    QTRY_VERIFY(opened.dialog.isNull());
    QCOMPARE(registered.count(), 0);
    QCOMPARE(deposit.count(), 0);
}

void TestJoinDialog::removalClosesWithoutRegistering()
{
    Opened opened(mjtest::tournament(7, QStringLiteral("Weekly")), 0);
    QSignalSpy registered(opened.dialog.data(), &JoinDialog::registerTournament);
    // A removal for another id must leave the dialog open.
    opened.dialog->onTournamentRemoved(8);
    QVERIFY(opened.dialog->isVisible());
    // The matching id closes the dialog without ever emitting registerTournament.
    opened.dialog->onTournamentRemoved(7);
    QCOMPARE(registered.count(), 0);
    QTRY_VERIFY(opened.dialog.isNull());
}

void TestJoinDialog::retranslates()
{
    Opened opened(mjtest::tournament(7, QStringLiteral("Weekly")), 0);
    JoinDialog* dialog = opened.dialog;
    // For labels, only the part before the first colon is kept. Values such as the name or the
    // amounts therefore stay out of the compared texts; button texts are kept whole.
    mjtest::checkRetranslation("JoinDialog", [dialog] {
        QStringList texts;
        for (const char* name : { "nameLabel", "startsLabel", "rulesLabel", "buyInLabel", "potLabel", "registeredLabel",
                 "confirmationInfoLabel" })
            texts << text(*dialog, name).section(QLatin1Char(':'), 0, 0);
        for (const char* name : { "cancelButton", "acceptButton", "depositButton" })
            texts << button(*dialog, name)->text();
        return texts;
    });
}

void TestJoinDialog::picture()
{
    Opened opened(mjtest::tournament(7, QStringLiteral("Weekly")), 1);
    // The insufficient-funds form must render to a non-empty image.
    QVERIFY(!mjtest::grab(opened.dialog).isEmpty());
}

void TestJoinDialog::linesFitUnderTheStyleSheet_data()
{
    QTest::addColumn<int>("joinType");
    QTest::addRow("can pay") << int(JoinDialog::CanPay);
    QTest::addRow("insufficient funds") << int(JoinDialog::InsufficientFunds);
}

// As the client shows it, under its style sheet: every line whole, none cut at the bottom.
void TestJoinDialog::linesFitUnderTheStyleSheet()
{
    QFETCH(int, joinType);
    // Set up before the style sheet below is read from a resources: path.
    setupSearchPaths({});
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
    // Clears the application-wide style sheet on every exit, a failed check included, so later
    // tests run unstyled.
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    TournamentInfo info = mjtest::tournament(7, QStringLiteral("Weekly"));
    info.registered = 3;
    info.maxPlayers = 16;
    Opened opened(info, joinType);
    // The host must be exposed so that label geometry comes from a real layout.
    QVERIFY(QTest::qWaitForWindowExposed(&opened.host));
    // The image is discarded; the grab renders the dialog so that label sizes are settled before
    // they are read.
    mjtest::grab(opened.dialog);
    for (const char* name : { "nameLabel", "startsLabel", "rulesLabel", "buyInLabel", "potLabel", "registeredLabel",
             "confirmationInfoLabel" }) {
        const auto* label = opened.dialog->findChild<QLabel*>(QLatin1String(name));
        QVERIFY2(label && label->isVisible(), name);
        // A word-wrapping label needs heightForWidth at its current width, for example two line
        // heights when its text breaks once. Other labels need their size hint's height.
        const int needed
            = label->hasHeightForWidth() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        // On failure the message reads like "potLabel: 14 px of 18", giving the actual and needed
        // heights.
        QVERIFY2(label->height() >= needed,
            qPrintable(QStringLiteral("%1: %2 px of %3").arg(QLatin1String(name)).arg(label->height()).arg(needed)));
    }
}

MJ_TEST_MAIN(TestJoinDialog)
#include "tst_join_dialog.moc"
