// The registration form: the field rules, when messages show, what goes out and what the
// server's answers do.
#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "client/CreateUserWindow.h"
#include "client/LoginWindow.h"
#include "ui/ModelessMsgBox.h"

#include "ui/MahjongStyle.h"

#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {

// A shown main window named MainView holds the form at a fixed place in its central widget, so the
// typing, key and click helpers act on an exposed window and any message box the form opens can be
// found among the window's children.
struct Fixture {
    Fixture()
    {
        // The client's main window, for its style-sheet background.
        main.setObjectName(QStringLiteral("MainView"));
        main.resize(640, 600);
        main.setCentralWidget(new QWidget);
        form = new CreateUserWindow(main.centralWidget());
        form->setObjectName(QStringLiteral("createUserWindow"));
        form->setGeometry(20, 20, 260, 520);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }

    // Valid input in every field, both boxes checked.
    void fill(const QString& user = QStringLiteral("  newbie "), const QString& email = QStringLiteral("a@b.cd"))
    {
        form->loginEdit()->setText(user);
        form->emailEdit()->setText(email);
        form->passwordEdit()->setText(QStringLiteral("secret1"));
        form->repeatPasswordEdit()->setText(QStringLiteral("secret1"));
        form->ageCheckBox()->setChecked(true);
        form->tcCheckBox()->setChecked(true);
    }

    // Searches recursively, so a box parented anywhere below the main window is counted.
    QList<ModelessMsgBox::MsgBox*> boxes() const { return main.findChildren<ModelessMsgBox::MsgBox*>(); }

    QMainWindow main;
    CreateUserWindow* form = nullptr;
};

// A label with no message holds this single space, not empty text.
const QString space = QStringLiteral(" ");

}

class TestCreateUserWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void formNamesAndStart();
    void userNameRule_data();
    void userNameRule();
    void emailRule_data();
    void emailRule();
    void passwordRule_data();
    void passwordRule();
    void createNeedsEveryCondition_data();
    void createNeedsEveryCondition();
    void untouchedFieldShowsNoMessage();
    void messagesAfterFirstEditingFinish();
    void passwordAndRepeatRefreshEachOther();
    void createSendsTrimmedNameAndEmail();
    void activeRegistrationLogsIn();
    void inactiveRegistrationReturnsToLogin();
    void refusalShowsReasonAsPlainText();
    void cancelSignalsAndPopsOwnCursor();
    void termsLinkOnlySignals();
    void returnKeysMoveFocus();
    void retranslatesEveryText();
    void languagesEnJaEn();
    void screenshot();
    void styleSheetNamesFound();
};

void TestCreateUserWindow::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("MahjongTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_createuserwindow"));
    registerResourceBundles();
    setupSearchPaths({});
}

void TestCreateUserWindow::cleanup()
{
    // Every test must leave no override cursor, so a wait cursor left on by the form fails the
    // test that left it.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestCreateUserWindow::formNamesAndStart()
{
    CreateUserWindow bare;
    QCOMPARE(bare.objectName(), QStringLiteral("CreateUserForm"));
    // Widgets are looked up by these object names elsewhere, for example by the client's style
    // sheet checked in styleSheetNamesFound, so each name must still exist.
    const QStringList names { "header", "userNameLabel", "loginEdit", "userNameValidationLabel", "label_7", "emailEdit",
        "emailValidationLabel", "passwordLabel", "passwordEdit", "passwordValidationLabel", "label_4",
        "repeatPasswordEdit", "repeatPasswordValidationLabel", "ageCheckBox", "tcCheckBox", "tcUrl", "createButton",
        "cancelButton" };
    for (const QString& name : names)
        QVERIFY2(bare.findChild<QWidget*>(name), qPrintable(name));
    for (QLineEdit* edit : { bare.loginEdit(), bare.emailEdit(), bare.passwordEdit(), bare.repeatPasswordEdit() })
        QCOMPARE(edit->maxLength(), 64);
    QCOMPARE(bare.emailEdit()->echoMode(), QLineEdit::Normal);
    QCOMPARE(bare.passwordEdit()->echoMode(), QLineEdit::Password);
    QCOMPARE(bare.repeatPasswordEdit()->echoMode(), QLineEdit::Password);
    for (QLabel* label : { bare.userNameValidationLabel(), bare.emailValidationLabel(), bare.passwordValidationLabel(),
             bare.repeatPasswordValidationLabel() })
        QCOMPARE(label->text(), space);
    QVERIFY(!bare.createButton()->isEnabled());
    QVERIFY(bare.cancelButton()->isEnabled());
    // The terms box has no text of its own; its words, with the link, are in the tcUrl label.
    QVERIFY(bare.tcCheckBox()->text().isEmpty());
    QCOMPARE(bare.ageCheckBox()->text(), QStringLiteral("I'm over 18 years old"));
    // A fresh form has not registered anyone.
    QVERIFY(!bare.justRegistered());
}

void TestCreateUserWindow::userNameRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    // Length is counted after trimming and both bounds are inclusive: "  abc  " counts as 3 and
    // passes, "  ab  " counts as 2 and fails, 17 characters fail.
    QTest::addRow("two") << "ab" << false;
    QTest::addRow("three") << "abc" << true;
    QTest::addRow("three with spaces around") << "  abc  " << true;
    QTest::addRow("two with spaces around") << "  ab  " << false;
    QTest::addRow("sixteen") << QString(16, QLatin1Char('x')) << true;
    QTest::addRow("seventeen") << QString(17, QLatin1Char('x')) << false;
    QTest::addRow("spaces only") << "      " << false;
}

void TestCreateUserWindow::userNameRule()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    // The static rule and the label the form shows after editing finishes must agree for every
    // row.
    QCOMPARE(CreateUserWindow::isValidUserName(name), valid);
    Fixture f;
    f.form->loginEdit()->setText(name);
    // Calling the slot directly stands in for the field losing focus and marks it as touched.
    f.form->on_loginEdit_editingFinished();
    QCOMPARE(f.form->userNameValidationLabel()->text(),
        valid ? space : QStringLiteral("User name must contain between 3 and 16 characters"));
}

void TestCreateUserWindow::emailRule_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("valid");
    QTest::addRow("plain") << "me@example.com" << true;
    // The last part must be at least two lower-case letters: ".c", ".COM" and ".c0m" all fail.
    QTest::addRow("two lower-case letters last") << "me@example.jp" << true;
    QTest::addRow("upper-case last part") << "me@example.COM" << false;
    QTest::addRow("one letter last") << "me@example.c" << false;
    QTest::addRow("dot right after at") << "me@.example.com" << false;
    QTest::addRow("no dot after at") << "me.x@examplecom" << false;
    QTest::addRow("nothing before at") << "@example.com" << false;
    QTest::addRow("no at") << "me.example.com" << false;
    // Spaces around the address are ignored, as they are trimmed before sending.
    QTest::addRow("trailing space") << "me@example.com " << true;
    QTest::addRow("leading space") << " me@example.com" << true;
    QTest::addRow("digits last") << "me@example.c0m" << false;
    // The rule covers the whole text: a line break before the end is not an end.
    QTest::addRow("line break at end") << "me@example.com\nx" << false;
    // A single line break that ends the text is accepted, but one followed by more text is not.
    QTest::addRow("line break then end") << QStringLiteral("me@example.com\n") << true;
    QTest::addRow("inner line break") << QStringLiteral("me@example.com\n@a.bc") << false;
}

void TestCreateUserWindow::emailRule()
{
    QFETCH(QString, email);
    QFETCH(bool, valid);
    QCOMPARE(CreateUserWindow::isValidEmail(email), valid);
}

void TestCreateUserWindow::passwordRule_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("valid");
    QTest::addRow("five") << "12345" << false;
    // Passwords are not trimmed, so six spaces are six characters and " 1234" is only five.
    QTest::addRow("six spaces") << "      " << true;
    QTest::addRow("twenty") << QString(20, QLatin1Char('p')) << true;
    QTest::addRow("twenty-one") << QString(21, QLatin1Char('p')) << false;
    // White space counts as typed.
    QTest::addRow("five with a space") << " 1234" << false;
}

void TestCreateUserWindow::passwordRule()
{
    QFETCH(QString, password);
    QFETCH(bool, valid);
    QCOMPARE(CreateUserWindow::isValidPassword(password), valid);
    Fixture f;
    f.form->passwordEdit()->setText(password);
    f.form->on_passwordEdit_editingFinished();
    QCOMPARE(f.form->passwordValidationLabel()->text(),
        valid ? space : QStringLiteral("Password must contain between 6 and 20 characters"));
}

void TestCreateUserWindow::createNeedsEveryCondition_data()
{
    QTest::addColumn<QString>("field");
    QTest::addRow("all valid") << "";
    QTest::addRow("short name") << "loginEdit";
    QTest::addRow("bad address") << "emailEdit";
    QTest::addRow("short password") << "passwordEdit";
    QTest::addRow("different repeat") << "repeatPasswordEdit";
    QTest::addRow("age unchecked") << "ageCheckBox";
    QTest::addRow("terms unchecked") << "tcCheckBox";
}

void TestCreateUserWindow::createNeedsEveryCondition()
{
    QFETCH(QString, field);
    Fixture f;
    f.fill();
    QVERIFY(f.form->createButton()->isEnabled());
    // A check box named by the row is unchecked; the password gets "abc", too short and no longer
    // equal to the repeat; any other field gets "x", which breaks its own rule.
    if (auto* box = f.form->findChild<QCheckBox*>(field))
        box->setChecked(false);
    else if (field == QLatin1String("passwordEdit"))
        f.form->passwordEdit()->setText(QStringLiteral("abc"));
    else if (auto* edit = f.form->findChild<QLineEdit*>(field))
        edit->setText(QStringLiteral("x"));
    QCOMPARE(f.form->createButton()->isEnabled(), field.isEmpty());
    // The button's state and canCreate must agree in every row.
    QCOMPARE(f.form->canCreate(), field.isEmpty());
    // Pressed anyway (a queued click), an incomplete form sends nothing.
    QSignalSpy registrations(f.form, &CreateUserWindow::registerUser);
    // Calling the slot directly skips the disabled button, so the form's own check must refuse.
    f.form->on_createButton_clicked();
    QCOMPARE(registrations.count(), field.isEmpty() ? 1 : 0);
    if (!registrations.isEmpty())
        f.form->onRegisterFailed(QStringLiteral("no"));
    qDeleteAll(f.boxes());
}

void TestCreateUserWindow::untouchedFieldShowsNoMessage()
{
    Fixture f;
    // Typing without finishing the edit never shows a message, even for text that breaks the rule.
    QVERIFY(mjtest::type(f.form->loginEdit(), QStringLiteral("a")));
    QVERIFY(mjtest::type(f.form->emailEdit(), QStringLiteral("bad")));
    QCOMPARE(f.form->userNameValidationLabel()->text(), space);
    QCOMPARE(f.form->emailValidationLabel()->text(), space);
    // A field left empty does not become touched when it loses the focus.
    f.form->passwordEdit()->setFocus();
    // The field is still empty when editing finishes, so it stays untouched and the later "x"
    // shows no message.
    f.form->on_passwordEdit_editingFinished();
    QVERIFY(mjtest::type(f.form->passwordEdit(), QStringLiteral("x")));
    QCOMPARE(f.form->passwordValidationLabel()->text(), space);
}

void TestCreateUserWindow::messagesAfterFirstEditingFinish()
{
    Fixture f;
    QVERIFY(mjtest::type(f.form->emailEdit(), QStringLiteral("me@x")));
    // Return finishes editing, so "me@x", which has no dot after the at sign, shows its message.
    QVERIFY(mjtest::key(f.form->emailEdit(), Qt::Key_Return));
    QCOMPARE(f.form->emailValidationLabel()->text(), QStringLiteral("Email address is invalid"));
    // From now on each keystroke refreshes the message.
    QVERIFY(mjtest::type(f.form->emailEdit(), QStringLiteral(".jp")));
    QCOMPARE(f.form->emailValidationLabel()->text(), space);
    QVERIFY(mjtest::key(f.form->emailEdit(), Qt::Key_Backspace));
    QCOMPARE(f.form->emailValidationLabel()->text(), QStringLiteral("Email address is invalid"));
    // Emptied, the touched field still shows its message when editing finishes.
    f.form->emailEdit()->clear();
    // An empty touched field is invalid too.
    f.form->on_emailEdit_editingFinished();
    QCOMPARE(f.form->emailValidationLabel()->text(), QStringLiteral("Email address is invalid"));
}

void TestCreateUserWindow::passwordAndRepeatRefreshEachOther()
{
    Fixture f;
    f.form->passwordEdit()->setText(QStringLiteral("secret1"));
    f.form->on_passwordEdit_editingFinished();
    // The repeat field is untouched: its label stays as it is.
    f.form->passwordEdit()->setText(QStringLiteral("secret12"));
    QCOMPARE(f.form->repeatPasswordValidationLabel()->text(), space);

    f.form->repeatPasswordEdit()->setText(QStringLiteral("secret1"));
    // The repeat field is touched and "secret1" differs from "secret12".
    f.form->on_repeatPasswordEdit_editingFinished();
    QCOMPARE(f.form->repeatPasswordValidationLabel()->text(), QStringLiteral("Repeated password doesn't match"));
    // Both touched: a change of the password refreshes the repeat message, and the other way round.
    f.form->passwordEdit()->setText(QStringLiteral("secret1"));
    QCOMPARE(f.form->repeatPasswordValidationLabel()->text(), space);
    // "abc" breaks the length rule and no longer equals the repeat "secret1", so both labels show
    // messages.
    f.form->passwordEdit()->setText(QStringLiteral("abc"));
    QCOMPARE(
        f.form->passwordValidationLabel()->text(), QStringLiteral("Password must contain between 6 and 20 characters"));
    QCOMPARE(f.form->repeatPasswordValidationLabel()->text(), QStringLiteral("Repeated password doesn't match"));
    // The repeat now matches, which clears its message, while the password keeps its length
    // message.
    f.form->repeatPasswordEdit()->setText(QStringLiteral("abc"));
    QCOMPARE(f.form->repeatPasswordValidationLabel()->text(), space);
    QCOMPARE(
        f.form->passwordValidationLabel()->text(), QStringLiteral("Password must contain between 6 and 20 characters"));
}

void TestCreateUserWindow::createSendsTrimmedNameAndEmail()
{
    Fixture f;
    // Spaces around the name and the address go; the password is sent exactly as typed.
    f.fill(QStringLiteral("  newbie "), QStringLiteral(" me@example.com "));
    QSignalSpy registrations(f.form, &CreateUserWindow::registerUser);
    // A real click on the enabled button, not a direct call to the slot.
    QVERIFY(mjtest::click(f.form->createButton()));
    QCOMPARE(registrations.count(), 1);
    QCOMPARE(registrations.at(0).at(0).toString(), QStringLiteral("newbie"));
    QCOMPARE(registrations.at(0).at(1).toString(), QStringLiteral("secret1"));
    QCOMPARE(registrations.at(0).at(2).toString(), QStringLiteral("me@example.com"));
    // Sending: everything disabled, one wait cursor.
    for (QWidget* w : std::initializer_list<QWidget*> { f.form->loginEdit(), f.form->emailEdit(),
             f.form->passwordEdit(), f.form->repeatPasswordEdit(), f.form->createButton(), f.form->cancelButton() })
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(f.form->isWaiting());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // A second press while waiting sends nothing more.
    f.form->on_createButton_clicked();
    QCOMPARE(registrations.count(), 1);
    // Ending the request with a failure pops the form's cursor, leaving none.
    f.form->onRegisterFailed(QStringLiteral("Taken"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestCreateUserWindow::activeRegistrationLogsIn()
{
    Fixture f;
    f.fill();
    QSignalSpy logins(f.form, &CreateUserWindow::doLogin);
    QSignalSpy cancels(f.form, &CreateUserWindow::cancelPressed);
    f.form->on_createButton_clicked();
    // An active account logs in straight away with the name and password just sent, with no box
    // and no cancel.
    f.form->onRegisterSucceeded(true);
    QVERIFY(f.form->justRegistered());
    QCOMPARE(logins.count(), 1);
    QCOMPARE(logins.at(0).at(0).toString(), QStringLiteral("newbie"));
    QCOMPARE(logins.at(0).at(1).toString(), QStringLiteral("secret1"));
    QCOMPARE(cancels.count(), 0);
    QVERIFY(f.boxes().isEmpty());
    // The login's result takes over: the fields stay disabled.
    QVERIFY(!f.form->loginEdit()->isEnabled());
    QVERIFY(!f.form->createButton()->isEnabled());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestCreateUserWindow::inactiveRegistrationReturnsToLogin()
{
    Fixture f;
    f.fill();
    QSignalSpy logins(f.form, &CreateUserWindow::doLogin);
    QSignalSpy cancels(f.form, &CreateUserWindow::cancelPressed);
    f.form->on_createButton_clicked();
    // An inactive account opens a box telling the user to activate it and signals cancel, so the
    // owner shows the login page again with the fields enabled.
    f.form->onRegisterSucceeded(false);
    QCOMPARE(logins.count(), 0);
    QVERIFY(!f.form->justRegistered());
    // Not a blank page: a box says what to do and the owner goes back to the login page.
    QCOMPARE(cancels.count(), 1);
    const auto boxes = f.boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->windowTitle(), QStringLiteral("Register User"));
    QVERIFY(boxes.first()->textLabel()->text().contains(QStringLiteral("activate")));
    QVERIFY(boxes.first()->isVisible());
    QVERIFY(f.form->loginEdit()->isEnabled());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestCreateUserWindow::refusalShowsReasonAsPlainText()
{
    Fixture f;
    f.fill();
    f.form->on_createButton_clicked();
    const QString reason = QStringLiteral("<b>User name already in use</b>");
    // The reason holds HTML tags, and the box must show them as they are, not as markup.
    f.form->onRegisterFailed(reason);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    const auto boxes = f.boxes();
    QCOMPARE(boxes.size(), 1);
    ModelessMsgBox::MsgBox* box = boxes.first();
    QCOMPARE(box->windowTitle(), QStringLiteral("Register User"));
    QCOMPARE(box->textLabel()->text(), reason);
    QCOMPARE(box->textLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(box->buttonBox()->standardButtons(), QDialogButtonBox::Ok);
    // Back to editing with the values kept.
    QVERIFY(f.form->loginEdit()->isEnabled());
    QVERIFY(f.form->cancelButton()->isEnabled());
    QVERIFY(f.form->createButton()->isEnabled());
    // The field keeps what was typed, spaces included, so the user can correct it and send again.
    QCOMPARE(f.form->loginEdit()->text(), QStringLiteral("  newbie "));
    QVERIFY(!f.form->justRegistered());
}

void TestCreateUserWindow::cancelSignalsAndPopsOwnCursor()
{
    Fixture f;
    QSignalSpy cancels(f.form, &CreateUserWindow::cancelPressed);
    // A cursor somebody else pushed stays.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QVERIFY(mjtest::click(f.form->cancelButton()));
    QCOMPARE(cancels.count(), 1);
    QVERIFY(QApplication::overrideCursor());
    QApplication::restoreOverrideCursor();
    // The form's own wait cursor goes with a cancel.
    f.fill();
    f.form->on_createButton_clicked();
    QVERIFY(f.form->isWaiting());
    // A cancel while waiting pops the form's own wait cursor.
    f.form->on_cancelButton_clicked();
    QCOMPARE(cancels.count(), 2);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestCreateUserWindow::termsLinkOnlySignals()
{
    CreateUserWindow form;
    QSignalSpy terms(&form, &CreateUserWindow::termsPressed);
    QLabel* link = form.tcUrl();
    // Links do not open a browser; activating one only signals the owner.
    QVERIFY(!link->openExternalLinks());
    QVERIFY(link->text().startsWith(QStringLiteral("I accept the <a style=\"font-family: Verdana; font-weight: bold; "
                                                   "font-size: 12px;")));
    QVERIFY(link->text().endsWith(QStringLiteral(">terms and conditions</a>")));
    // Emitting the signal directly with any URL must still give exactly one termsPressed.
    emit link->linkActivated(QStringLiteral("about:blank"));
    QCOMPARE(terms.count(), 1);
}

void TestCreateUserWindow::returnKeysMoveFocus()
{
    Fixture f;
    // The create button takes the focus only when it may be pressed.
    f.fill();
    f.form->emailEdit()->setFocus();
    QTRY_VERIFY(f.form->emailEdit()->hasFocus());
    // Each Return moves focus forward: email, password, repeat, then the create button.
    QVERIFY(mjtest::key(Qt::Key_Return));
    QTRY_VERIFY(f.form->passwordEdit()->hasFocus());
    QVERIFY(mjtest::key(Qt::Key_Return));
    QTRY_VERIFY(f.form->repeatPasswordEdit()->hasFocus());
    QVERIFY(mjtest::key(Qt::Key_Return));
    QTRY_VERIFY(f.form->createButton()->hasFocus());
}

void TestCreateUserWindow::retranslatesEveryText()
{
    CreateUserWindow form;
    // Texts under the context "CreateUserForm" are checked first, then those under
    // "CreateUserWindow", after an invalid name has put a message into the name label.
    mjtest::checkRetranslation("CreateUserForm", [&form] {
        QStringList texts;
        for (const char* name : { "header", "label_7", "label_4" })
            texts << form.findChild<QLabel*>(QLatin1String(name))->text();
        return texts << form.createButton()->text() << form.cancelButton()->text();
    });
    form.loginEdit()->setText(QStringLiteral("ab"));
    form.on_loginEdit_editingFinished();
    mjtest::checkRetranslation("CreateUserWindow", [&form] {
        QStringList texts;
        for (const char* name : { "userNameLabel", "passwordLabel", "tcUrl", "userNameValidationLabel" })
            texts << form.findChild<QLabel*>(QLatin1String(name))->text();
        return texts << form.ageCheckBox()->text();
    });
}

void TestCreateUserWindow::languagesEnJaEn()
{
    TranslationsManager translations;
    // Each language switch must succeed, and the texts follow it through English, Japanese and
    // English again; QTRY waits for the form to update.
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    CreateUserWindow form;
    auto* header = form.findChild<QLabel*>(QStringLiteral("header"));
    QCOMPARE(header->text(), QStringLiteral("Create New User"));
    QVERIFY(translations.setLanguage(QStringLiteral("ja")));
    QTRY_VERIFY(header->text() != QStringLiteral("Create New User"));
    QVERIFY(!form.ageCheckBox()->text().contains(QStringLiteral("years old")));
    // The Japanese age text no longer holds the English words but keeps the number.
    QVERIFY(form.ageCheckBox()->text().contains(QStringLiteral("18")));
    QVERIFY(!form.tcUrl()->text().contains(QStringLiteral("terms and conditions")));
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    QTRY_COMPARE(header->text(), QStringLiteral("Create New User"));
    QCOMPARE(form.ageCheckBox()->text(), QStringLiteral("I'm over 18 years old"));
}

void TestCreateUserWindow::screenshot()
{
    // Dressed as the client dresses it.
    QApplication::setStyle(new mj::MahjongStyle);
    qApp->setStyleSheet(mj::clientStyleSheet());
    const auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    Fixture f;
    // A two-letter name and an address without a dot after the at sign, so the picture shows both
    // messages.
    f.fill(QStringLiteral("ab"), QStringLiteral("me@example"));
    f.form->on_loginEdit_editingFinished();
    f.form->on_emailEdit_editingFinished();
    f.main.resize(300, 580);
    f.form->setGeometry(20, 20, 260, 540);
    // The grab must give a non-empty result.
    QVERIFY(!mjtest::grab(&f.main, QStringLiteral("registration")).isEmpty());
}

void TestCreateUserWindow::styleSheetNamesFound()
{
    // Every rule of the client's style sheet that starts at one of the two start-page forms, or
    // names a field message, must find its widgets: a renamed widget would silently lose its look.
    QWidget page;
    auto* login = new LoginWindow(&page);
    login->setObjectName(QStringLiteral("loginWindow"));
    auto* create = new CreateUserWindow(&page);
    create->setObjectName(QStringLiteral("createUserWindow"));
    const auto found = [](QWidget* form, const QString& name) {
        // A name matches the form itself or any widget below it.
        return form->objectName() == name || form->findChild<QWidget*>(name);
    };

    const QString sheet = mj::clientStyleSheet();
    QVERIFY(!sheet.isEmpty());
    static const QRegularExpression comments(
        QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression blocks(QStringLiteral("\\{[^}]*\\}"));
    static const QRegularExpression ids(QStringLiteral("#([A-Za-z_][A-Za-z0-9_]*)"));
    // Comments go first, then each rule body becomes a comma, so the text splits into single
    // selectors at commas both inside lists and between rules.
    QString selectors = sheet;
    selectors.remove(comments);
    selectors.replace(blocks, QStringLiteral(","));
    int checked = 0;
    for (const QString& raw : selectors.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString selector = raw.simplified();
        QStringList names;
        for (auto it = ids.globalMatch(selector); it.hasNext();)
            names << it.next().captured(1);
        if (names.isEmpty())
            continue;
        QWidget* form = nullptr;
        // The first id decides the form: loginWindow checks against the login form,
        // createUserWindow or any name ending in ValidationLabel against the registration form,
        // and any other selector is skipped.
        if (names.first() == QLatin1String("loginWindow"))
            form = login;
        else if (names.first() == QLatin1String("createUserWindow")
            || names.first().endsWith(QLatin1String("ValidationLabel")))
            form = create;
        if (!form)
            continue;
        for (const QString& name : names)
            QVERIFY2(found(form, name), qPrintable(selector + QStringLiteral(": no ") + name));
        // Counts selectors whose names were all found.
        ++checked;
    }
    // The forms' rules are there at all: the frames, their titles and the four messages.
    QVERIFY2(checked >= 8, qPrintable(QString::number(checked)));
}

MJ_TEST_MAIN(TestCreateUserWindow)

#include "tst_createuserwindow.moc"
