// The concealed actions: which buttons an offer list shows, Cancel while the tiles are chosen
// and the offered buttons back after it, the signal of each button as a user clicks it, and a
// new language.
#include "ClaimOffers.h"
#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "game/ConcealedActionDialog.h"
#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using claimoffers::parse;

namespace {

// The texts of the buttons a user can see, top to bottom.
QStringList shown(const ConcealedActionDialog& dialog)
{
    QStringList texts;
    // The order comes from this list, not from the dialog's layout. isVisibleTo asks only about
    // the dialog, so hidden buttons drop out whether or not the view is on screen.
    for (const QPushButton* button : { dialog.riichiButton(), dialog.kongButton(), dialog.pongToKongButton(),
             dialog.replaceBonusButton(), dialog.cancelButton() }) {
        if (button->isVisibleTo(&dialog))
            texts << button->text();
    }
    return texts;
}

}

// Each test puts the dialog under a plain parent widget. The two tests that click show that widget
// and wait until it is exposed before clicking.
class TestConcealedActionDialog : public QObject {
    Q_OBJECT

private slots:
    void form();
    void options_data();
    void options();
    void cancelAndBack();
    void buttons_data();
    void buttons();
    void retranslation();
    void japaneseAndBack();
};

// A fresh dialog, before any setOptions, shows all five buttons at a fixed 99 x 162 with no frame
// line. The object names checked here are also the names buttons() uses to find each button.
void TestConcealedActionDialog::form()
{
    QWidget view;
    ConcealedActionDialog dialog(&view);
    QCOMPARE(dialog.objectName(), QStringLiteral("ConcealedActionDialog"));
    QCOMPARE(dialog.parentWidget(), &view);
    QCOMPARE(dialog.lineWidth(), 0);
    QCOMPARE(dialog.size(), QSize(99, 162));
    QCOMPARE(shown(dialog), (QStringList { "Riichi", "Kong", "Pong to kong", "Replace flower", "Cancel" }));
    QCOMPARE(dialog.riichiButton()->objectName(), QStringLiteral("riichiButton"));
    QCOMPARE(dialog.kongButton()->objectName(), QStringLiteral("kongButton"));
    QCOMPARE(dialog.pongToKongButton()->objectName(), QStringLiteral("pongToKongButton"));
    QCOMPARE(dialog.replaceBonusButton()->objectName(), QStringLiteral("replaceBonusButton"));
    QCOMPARE(dialog.cancelButton()->objectName(), QStringLiteral("cancelButton"));
}

// Offers are type:tile pairs for parse. The buttons come out in the dialog's order whatever the
// order of the offers, with one button per action however many offers share it, and Cancel never
// appears.
void TestConcealedActionDialog::options_data()
{
    QTest::addColumn<QString>("offers");
    QTest::addColumn<QStringList>("buttons");

    QTest::addRow("two kongs and a riichi") << "kong:3 riichi:5 kong:9" << QStringList { "Riichi", "Kong" };
    QTest::addRow("every concealed action") << "bonus:35 pongToKong:4 kong:9 riichi:0"
                                            << QStringList { "Riichi", "Kong", "Pong to kong", "Replace flower" };
    QTest::addRow("nothing offered") << "" << QStringList {};
    QTest::addRow("only claims and a win") << "chow:3 pong:4 mahjong:0 pair:5" << QStringList {};
    // A bonus offer still shows Replace flower when it sits among claims that have no button here.
    QTest::addRow("a flower among claims") << "pong:4 bonus:38" << QStringList { "Replace flower" };
}

void TestConcealedActionDialog::options()
{
    QFETCH(QString, offers);
    QFETCH(QStringList, buttons);

    QWidget view;
    ConcealedActionDialog dialog(&view);
    // Whatever an earlier turn showed goes, Cancel included.
    dialog.setOptions(parse("riichi:1 kong:2 pongToKong:3 bonus:34"));
    // hideOptions runs first, so each case also checks that setOptions takes Cancel away again.
    dialog.hideOptions();
    dialog.setOptions(parse(offers));
    QCOMPARE(shown(dialog), buttons);
}

void TestConcealedActionDialog::cancelAndBack()
{
    QWidget view;
    auto* dialog = new ConcealedActionDialog(&view);
    // The offers are kept so that the same list can be set again after Cancel.
    const meld_offer_vector offers = parse("riichi:2 pongToKong:7");
    dialog->setOptions(offers);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(shown(*dialog), (QStringList { "Riichi", "Pong to kong" }));

    QSignalSpy riichi(dialog, &ConcealedActionDialog::riichiSelected);
    QVERIFY(mjtest::click(dialog->riichiButton()));
    QCOMPARE(riichi.count(), 1);
    // The table window answers the choice with hideOptions: only Cancel remains.
    dialog->hideOptions();
    QCOMPARE(shown(*dialog), QStringList { "Cancel" });
    QSignalSpy cancelled(dialog, &ConcealedActionDialog::cancelSelected);
    QVERIFY(mjtest::click(dialog->cancelButton()));
    QCOMPARE(cancelled.count(), 1);
    // Setting the same offers again brings back both buttons and drops Cancel.
    dialog->setOptions(offers);
    QCOMPARE(shown(*dialog), (QStringList { "Riichi", "Pong to kong" }));
    // The dialog never hides or shows itself.
    QVERIFY(dialog->isVisible());
}

void TestConcealedActionDialog::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("signal");

    QTest::addRow("riichi") << "riichiButton"
                            << "riichiSelected";
    QTest::addRow("kong") << "kongButton"
                          << "kongSelected";
    QTest::addRow("pong to kong") << "pongToKongButton"
                                  << "pongToKongSelected";
    QTest::addRow("replace flower") << "replaceBonusButton"
                                    << "replaceFlowerSelected";
    QTest::addRow("cancel") << "cancelButton"
                            << "cancelSelected";
}

void TestConcealedActionDialog::buttons()
{
    QFETCH(QString, button);
    QFETCH(QString, signal);

    QWidget view;
    // The view is the parent and owns the dialog, so the dialog is deleted with the view at the
    // end of the test.
    auto* dialog = new ConcealedActionDialog(&view);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QStringList signalNames
        = { "riichiSelected", "kongSelected", "pongToKongSelected", "replaceFlowerSelected", "cancelSelected" };
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const QString& name : signalNames) {
        // The string form of QSignalSpy wants a SIGNAL()-style signature, which starts with the
        // code 2. Building the signatures from names lets one row's signal be checked against all
        // five.
        const QByteArray signature = QByteArray("2") + name.toLatin1() + "()";
        spies.push_back(std::make_unique<QSignalSpy>(dialog, signature.constData()));
    }
    // The button is found by the object name that form() checks.
    QVERIFY(mjtest::click(dialog->findChild<QPushButton*>(button)));
    // Only the clicked button's own signal fires, once; the other four spies stay at zero.
    for (int i = 0; i < signalNames.size(); ++i)
        QCOMPARE(spies[i]->count(), signalNames[i] == signal ? 1 : 0);
}

void TestConcealedActionDialog::retranslation()
{
    QWidget view;
    ConcealedActionDialog dialog(&view);
    // The lambda holds the dialog by reference, so each call reads the buttons' texts as they are
    // at that moment.
    mjtest::checkRetranslation("ConcealedActionDialog", [&dialog] { return shown(dialog); });
}

void TestConcealedActionDialog::japaneseAndBack()
{
    setupSearchPaths({});
    TranslationsManager translations;
    // English is set first so that the starting texts do not depend on a language left behind by
    // earlier code.
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    QWidget view;
    ConcealedActionDialog dialog(&view);
    const QStringList english = { "Riichi", "Kong", "Pong to kong", "Replace flower", "Cancel" };
    QCOMPARE(shown(dialog), english);
    QVERIFY(translations.setLanguage(QStringLiteral("ja")));
    // QTRY_COMPARE retries while the event loop runs, so it still passes when the new texts reach
    // the buttons after setLanguage has returned.
    QTRY_COMPARE(shown(dialog), (QStringList { "リーチ", "カン", "加槓", "花牌を補充", "キャンセル" }));
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    QTRY_COMPARE(shown(dialog), english);
}

// Q_OBJECT is declared in this .cpp, so the moc output has to be included after the class.
MJ_TEST_MAIN(TestConcealedActionDialog)
#include "tst_concealed_action_dialog.moc"
