/*
 * Tests SetScreennameDialog as the main window opens it: over a shown QMainWindow, with an
 * optional error message set before it is shown. The tests type and press keys through the
 * WidgetDriver helpers, then check which widgets are enabled, what setScreenname emits and how the
 * error label shows its text. Layout tests compare each word-wrapped label's height with the
 * height its width needs, with and without the application stylesheet. The last tests check that
 * the form's texts follow a language change, and grab pictures of the dialog.
 */
#include "account/SetScreennameDialog.h"
#include "app/Identity.h"
#include "base/Utils.h"
#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "ui/MahjongStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolButton>
#include <QTranslator>

namespace {

// The dialog as the main window opens it.
struct Host {
    QMainWindow window;
    SetScreennameDialog* dialog;

    explicit Host(const QString& error = {})
    {
        window.resize(640, 480);
        window.show();
        dialog = new SetScreennameDialog(&window);
        // An empty error leaves the dialog as created, with no message set.
        if (!error.isEmpty())
            dialog->setErrorMessage(error);
        dialog->showAndRaise(true);
        // Makes the main window active so the edit's focus, checked with hasFocus in startsEmpty,
        // can take effect.
        QApplication::setActiveWindow(&window);
    }
};

// Collects the five texts that must change with the language: window title, title label, both
// labels and the Set button.
QStringList formTexts(const SetScreennameDialog* dialog)
{
    return { dialog->windowTitle(), dialog->titleLabel()->text(),
        dialog->findChild<QLabel*>(QStringLiteral("label"))->text(),
        dialog->findChild<QLabel*>(QStringLiteral("label1"))->text(), dialog->setButton()->text() };
}

}

// initTestCase runs once before any test slot.
class TestSetScreennameDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void startsEmpty();
    void setFollowsText_data();
    void setFollowsText();
    void submit_data();
    void submit();
    void errorMessage_data();
    void errorMessage();
    void wrappedTextsFit_data();
    void wrappedTextsFit();
    void retranslated();
    void picture();
};

void TestSetScreennameDialog::initTestCase()
{
    // Set up once so that later tests can read resources:/defaultui.css.
    registerResourceBundles();
    setupSearchPaths({});
}

void TestSetScreennameDialog::startsEmpty()
{
    Host host;
    SetScreennameDialog* dialog = host.dialog;
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Set screen name"));
    QVERIFY(dialog->topBar()->isVisible());
    QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Set screen name"));
    QVERIFY(dialog->closeButton()->isHidden());
    QCOMPARE(dialog->content()->objectName(), QStringLiteral("SetScreennameDialog"));
    QCOMPARE(
        dialog->findChild<QLabel*>(QStringLiteral("label"))->text(), QStringLiteral("Please enter new screen name."));
    auto* explanation = dialog->findChild<QLabel*>(QStringLiteral("label1"));
    QVERIFY(explanation->wordWrap());
    QVERIFY(explanation->text().startsWith(QStringLiteral("This name will be shown to other players.")));
    QVERIFY(dialog->errorMessage()->isHidden());
    QVERIFY(dialog->screennameEdit()->text().isEmpty());
    QVERIFY(dialog->screennameEdit()->isEnabled());
    QVERIFY(dialog->screennameEdit()->hasFocus());
    QCOMPARE(dialog->setButton()->objectName(), QStringLiteral("setButton"));
    QCOMPARE(dialog->setButton()->text(), QStringLiteral("Set"));
    // An empty edit leaves Set disabled.
    QVERIFY(!dialog->setButton()->isEnabled());
}

void TestSetScreennameDialog::setFollowsText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("erased");
    QTest::addColumn<bool>("enabled");

    QTest::addRow("a name") << "ann" << 0 << true;
    // A lone space counts as text, so Set is enabled.
    QTest::addRow("a single space") << " " << 0 << true;
    // Two letters typed then two backspaces leave the edit empty, so Set is disabled again.
    QTest::addRow("typed and erased") << "ab" << 2 << false;
    QTest::addRow("partly erased") << "ab" << 1 << true;
}

void TestSetScreennameDialog::setFollowsText()
{
    QFETCH(QString, typed);
    QFETCH(int, erased);
    QFETCH(bool, enabled);

    Host host;
    QVERIFY(mjtest::type(host.dialog->screennameEdit(), typed));
    for (int i = 0; i < erased; ++i)
        QVERIFY(mjtest::key(host.dialog->screennameEdit(), Qt::Key_Backspace));
    QCOMPARE(host.dialog->setButton()->isEnabled(), enabled);
    QVERIFY(host.dialog->screennameEdit()->isEnabled());
}

void TestSetScreennameDialog::submit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("sent");

    // Return in an empty edit sends nothing.
    QTest::addRow("return in an empty edit") << ""
                                             << "return" << QStringList();
    QTest::addRow("set with a name") << "Lotus"
                                     << "button" << QStringList { "Lotus" };
    QTest::addRow("return with a name") << "Lotus"
                                        << "return" << QStringList { "Lotus" };
    QTest::addRow("enter with a name") << "Lotus"
                                       << "enter" << QStringList { "Lotus" };
    QTest::addRow("a single space, as is") << " "
                                           << "button" << QStringList { " " };
    // The name is sent exactly as typed, with leading, inner and trailing spaces.
    QTest::addRow("spaces around kept") << "  Lo tus "
                                        << "return" << QStringList { "  Lo tus " };
    // Markup goes out as literal text.
    QTest::addRow("markup kept") << "<b>x</b>"
                                 << "button" << QStringList { "<b>x</b>" };
    // However the slot is reached again, a dialog sends one name.
    QTest::addRow("slot called again") << "Lotus"
                                       << "twice" << QStringList { "Lotus" };
    QTest::addRow("slot on an empty edit") << ""
                                           << "slot" << QStringList();
}

void TestSetScreennameDialog::submit()
{
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QStringList, sent);

    Host host;
    SetScreennameDialog* dialog = host.dialog;
    QSignalSpy names(dialog, &SetScreennameDialog::setScreenname);
    // Rows with no typed text leave the edit empty, so the slot rows call setClicked on nothing.
    if (!typed.isEmpty())
        QVERIFY(mjtest::type(dialog->screennameEdit(), typed));

    if (how == QLatin1String("button")) {
        QVERIFY(mjtest::click(dialog->setButton()));
    } else if (how == QLatin1String("return") || how == QLatin1String("enter")) {
        QVERIFY(mjtest::key(dialog->screennameEdit(), how == QLatin1String("return") ? Qt::Key_Return : Qt::Key_Enter));
    } else if (how == QLatin1String("twice")) {
        // Return submits once; the direct setClicked after it must add no second name.
        QVERIFY(mjtest::key(dialog->screennameEdit(), Qt::Key_Return));
        dialog->setClicked();
    } else {
        dialog->setClicked();
    }

    QStringList got;
    // The first argument of each emission is the name that was sent.
    for (const QList<QVariant>& arguments : std::as_const(names))
        got << arguments.at(0).toString();
    QCOMPARE(got, sent);
    const bool submitted = !sent.isEmpty();
    // Set ends disabled in every row, whether or not a name went out; the edit is disabled only
    // once a name was sent, and its text and the dialog both stay.
    QCOMPARE(dialog->setButton()->isEnabled(), false);
    QCOMPARE(dialog->screennameEdit()->isEnabled(), !submitted);
    QCOMPARE(dialog->screennameEdit()->text(), typed);
    QVERIFY(dialog->isVisible());
}

void TestSetScreennameDialog::errorMessage_data()
{
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("shown");

    QTest::addRow("created without error") << QStringList() << false;
    // An empty message leaves the error label hidden.
    QTest::addRow("empty error") << QStringList { "" } << false;
    QTest::addRow("a reason") << QStringList { "Screen name already taken" } << true;
    QTest::addRow("a reason with markup") << QStringList { "<b>Bad</b> name &amp; <a href='x'>more</a>" } << true;
    // An empty message after a reason hides the label again.
    QTest::addRow("a reason, then none") << QStringList { "Screen name already taken", "" } << false;
    // The later message replaces the earlier one.
    QTest::addRow("a new reason") << QStringList { "first", "second" } << true;
}

void TestSetScreennameDialog::errorMessage()
{
    QFETCH(QStringList, messages);
    QFETCH(bool, shown);

    Host host;
    for (const QString& message : std::as_const(messages))
        host.dialog->setErrorMessage(message);

    QLabel* error = host.dialog->errorMessage();
    QCOMPARE(error->objectName(), QStringLiteral("errorMessage"));
    QCOMPARE(error->isVisible(), shown);
    if (!shown)
        return;
    QCOMPARE(error->text(), messages.last());
    // The server's text shows as sent, never as markup.
    QCOMPARE(error->textFormat(), Qt::PlainText);
    // Text with angle brackets is also rendered with mjtest::grab.
    if (messages.last().contains(QLatin1Char('<')))
        mjtest::grab(host.dialog);
}

void TestSetScreennameDialog::wrappedTextsFit_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("styled");

    QTest::addRow("no error") << "" << false;
    QTest::addRow("short error") << "Invalid screen name" << false;
    QTest::addRow("long error")
        << "The screen name you asked for is already taken by another player, so please choose another one "
           "that nobody uses yet and try again."
        << false;
    QTest::addRow("long error, application style")
        << "The screen name you asked for is already taken by another player, so please choose another one "
           "that nobody uses yet and try again."
        << true;
}

void TestSetScreennameDialog::wrappedTextsFit()
{
    QFETCH(QString, error);
    QFETCH(bool, styled);

    // Only the styled row loads the application stylesheet.
    if (styled)
        qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
    // Clears the stylesheet when the function returns, including an early return from a failed
    // check, so later tests start unstyled.
    const auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });

    Host host(error);
    // Delivers pending layout and resize events so the label geometry checked below has settled.
    QCoreApplication::sendPostedEvents();
    // label1 is the word-wrapped explanation; the error label joins only when an error was set,
    // since it stays hidden otherwise.
    QList<QLabel*> labels { host.dialog->findChild<QLabel*>(QStringLiteral("label1")) };
    if (!error.isEmpty())
        labels << host.dialog->errorMessage();
    for (const QLabel* label : std::as_const(labels)) {
        QVERIFY(label->isVisible());
        QVERIFY(label->wordWrap());
        // Every wrapped line shows in full.
        QVERIFY2(label->height() >= label->heightForWidth(label->width()),
            qPrintable(QStringLiteral("%1: %2 < %3")
                           .arg(label->objectName())
                           .arg(label->height())
                           .arg(label->heightForWidth(label->width()))));
    }
    // The content width stays at FormWidth, so long texts must fit by making the labels taller.
    QCOMPARE(host.dialog->content()->width(), SetScreennameDialog::FormWidth);
}

void TestSetScreennameDialog::retranslated()
{
    Host host;
    mjtest::checkRetranslation("SetScreennameDialog", [&] { return formTexts(host.dialog); });
}

void TestSetScreennameDialog::picture()
{
    // Uses the program's own style and stylesheet so the pictures are drawn in them.
    QApplication::setStyle(new mj::MahjongStyle);
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
    const auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });

    // The error carries markup, which must show as literal characters in the picture.
    Host host(QStringLiteral("The screen name \"<b>Lotus</b>\" is already taken."));
    QVERIFY(mjtest::type(host.dialog->screennameEdit(), QStringLiteral("Lotus2")));
    // Pictures of the dialog alone and inside its window; both results must be non-empty.
    QVERIFY(!mjtest::grab(host.dialog, QStringLiteral("screenname-dialog-error")).isEmpty());
    QVERIFY(!mjtest::grab(&host.window, QStringLiteral("screenname-dialog-in-window")).isEmpty());
}

MJ_TEST_MAIN(TestSetScreennameDialog)
#include "tst_setscreennamedialog.moc"
