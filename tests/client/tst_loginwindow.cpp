// The login form: when a login may go out, what a refusal shows, the shake, the link and the
// texts in every language.
#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "client/LoginWindow.h"
#include "ui/MahjongStyle.h"
#include "ui/ModelessMsgBox.h"

#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// The main window the refusal boxes open over, with the form inside it.
struct Fixture {
    // The form is placed inside the main window's central widget at a fixed geometry. Waiting for
    // the window to be exposed lets the focus and move events in the tests take effect.
    Fixture()
    {
        // The client's main window, for its style-sheet background.
        main.setObjectName(QStringLiteral("MainView"));
        main.resize(640, 480);
        main.setCentralWidget(new QWidget);
        form = new LoginWindow(main.centralWidget());
        form->setObjectName(QStringLiteral("loginWindow"));
        form->setGeometry(100, 50, 300, 260);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }

    // Searched recursively from the main window, because refusal boxes are parented to it rather
    // than to the form.
    QList<ModelessMsgBox::MsgBox*> boxes() const { return main.findChildren<ModelessMsgBox::MsgBox*>(); }

    QMainWindow main;
    LoginWindow* form = nullptr;
};

// Records every position the form takes, with the time it took it.
class MoveRecorder : public QObject {
public:
    // The clock starts when the recorder is made, so each recorded time is in ms since
    // installation, which is just before the refusal in the shake tests.
    explicit MoveRecorder(QWidget* widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
        m_clock.start();
    }
    // Only Move events of the watched widget are recorded. Returning false lets every event
    // continue to the widget unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Move) {
            positions.push_back(m_widget->pos());
            times.push_back(m_clock.elapsed());
        }
        return false;
    }
    // Positions and times are parallel: the same index describes the same move.
    std::vector<QPoint> positions;
    std::vector<qint64> times;

private:
    QWidget* m_widget;
    QElapsedTimer m_clock;
};

}

class TestLoginWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void formNamesAndLimits();
    void buttonNeedsVersionCheckAndBothFields_data();
    void buttonNeedsVersionCheckAndBothFields();
    void loginSendsFieldsAsTyped();
    void returnKeys();
    void connectionCaptions();
    void refusalShowsOneBox_data();
    void refusalShowsOneBox();
    void refusalFocus_data();
    void refusalFocus();
    void wrongPasswordShakes();
    void secondRefusalDuringShakeContinuesIt();
    void refusalPopsOnlyThroughRestorer();
    void resetLinkOnlySignals();
    void retranslatesEveryText();
    void languagesEnJaEn();
    void languageComboFilledFromManager();
    void screenshots();
};

void TestLoginWindow::initTestCase()
{
    // The organization and application names are set once for the whole test run, before the
    // resources and search paths are set up.
    QCoreApplication::setOrganizationName(QStringLiteral("MahjongTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_loginwindow"));
    registerResourceBundles();
    setupSearchPaths({});
}

void TestLoginWindow::init()
{
    // Every test must start with an empty override-cursor stack, since several tests check that a
    // refusal pops it.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestLoginWindow::cleanup()
{
    // Whatever a test left pushed, even one that failed midway, is popped here so the next init
    // check passes.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TestLoginWindow::formNamesAndLimits()
{
    // A form built without a parent gets the name LoginForm. The checks that follow fix the field
    // limits, the password echo mode and the widgets that start hidden or disabled.
    LoginWindow bare;
    QCOMPARE(bare.objectName(), QStringLiteral("LoginForm"));
    const QStringList names { "gridLayout", "largeText", "label_2", "loginEdit", "label_3", "passwordEdit",
        "loginButton", "createUserButton", "resetPasswordLabel", "label_1", "languageSelection" };
    for (const QString& name : names)
        QVERIFY2(bare.findChild<QObject*>(name), qPrintable(name));
    QCOMPARE(bare.loginEdit()->maxLength(), 64);
    QCOMPARE(bare.passwordEdit()->maxLength(), 256);
    QCOMPARE(bare.passwordEdit()->echoMode(), QLineEdit::Password);
    QVERIFY(!bare.loginButton()->isEnabled());
    QVERIFY(bare.createUserButton()->isEnabled());
    QVERIFY(bare.loginButton()->autoDefault());
    QVERIFY(bare.languageSelection()->isHidden());
    QVERIFY(bare.findChild<QLabel*>(QStringLiteral("label_1"))->isHidden());
    QVERIFY(!bare.resetPasswordLabel()->openExternalLinks());
    // A name given before the form is built is kept: the main form names it "loginWindow".
    QFrame holder;
    holder.setObjectName(QStringLiteral("x"));
    LoginWindow named(&holder);
    named.setObjectName(QStringLiteral("loginWindow"));
    QCOMPARE(named.objectName(), QStringLiteral("loginWindow"));
}

// Columns: whether the version check is done, the two field values, and whether the button ends up
// enabled.
void TestLoginWindow::buttonNeedsVersionCheckAndBothFields_data()
{
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("enabled");
    QTest::addRow("not checked, both filled") << false << "bob"
                                              << "pw" << false;
    QTest::addRow("checked, both filled") << true << "bob"
                                          << "pw" << true;
    QTest::addRow("checked, no name") << true << ""
                                      << "pw" << false;
    QTest::addRow("checked, no password") << true << "bob"
                                          << "" << false;
    // A name made only of spaces counts as filled, since the field is not trimmed.
    QTest::addRow("checked, spaces for a name") << true << "   "
                                                << "pw" << true;
}

void TestLoginWindow::buttonNeedsVersionCheckAndBothFields()
{
    QFETCH(bool, ready);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, enabled);
    LoginWindow form;
    form.setUserName(user);
    form.setPassword(password);
    // Filled fields alone never enable the button; the version check is also needed.
    QVERIFY(!form.loginButton()->isEnabled());
    form.setVersionChecked(ready);
    QCOMPARE(form.loginButton()->isEnabled(), enabled);
    // A disconnect takes the readiness away whatever the fields hold.
    form.onDisconnected();
    QVERIFY(!form.loginButton()->isEnabled());
    QVERIFY(!form.isVersionChecked());
}

void TestLoginWindow::loginSendsFieldsAsTyped()
{
    // The login signal must carry the fields untrimmed, leading and trailing spaces included.
    Fixture f;
    QSignalSpy logins(f.form, &LoginWindow::login);
    f.form->setVersionChecked(true);
    QVERIFY(mjtest::type(f.form->loginEdit(), QStringLiteral("  bob ")));
    QVERIFY(mjtest::type(f.form->passwordEdit(), QStringLiteral(" pass word")));
    QVERIFY(mjtest::click(f.form->loginButton()));
    QCOMPARE(logins.count(), 1);
    QCOMPARE(logins.at(0).at(0).toString(), QStringLiteral("  bob "));
    QCOMPARE(logins.at(0).at(1).toString(), QStringLiteral(" pass word"));
    // Pressed once, the button waits for the outcome.
    QVERIFY(!f.form->loginButton()->isEnabled());
    // Typing again makes it usable again.
    QVERIFY(mjtest::type(f.form->passwordEdit(), QStringLiteral("x")));
    QVERIFY(f.form->loginButton()->isEnabled());

    QSignalSpy creates(f.form, &LoginWindow::createUser);
    QVERIFY(mjtest::click(f.form->createUserButton()));
    QCOMPARE(creates.count(), 1);
}

void TestLoginWindow::returnKeys()
{
    // Return in the name field only moves focus to the password field and sends nothing.
    Fixture f;
    QSignalSpy logins(f.form, &LoginWindow::login);
    f.form->setVersionChecked(true);
    f.form->setUserName(QStringLiteral("bob"));
    f.form->loginEdit()->setFocus();
    QTRY_VERIFY(f.form->loginEdit()->hasFocus());
    QVERIFY(mjtest::key(f.form->loginEdit(), Qt::Key_Return));
    QTRY_VERIFY(f.form->passwordEdit()->hasFocus());
    QCOMPARE(logins.count(), 0);
    // Return without a password does nothing.
    QVERIFY(mjtest::key(f.form->passwordEdit(), Qt::Key_Return));
    // The wait gives a queued or delayed login signal time to arrive before asserting that none
    // came.
    QTest::qWait(250);
    QCOMPARE(logins.count(), 0);
    QVERIFY(mjtest::type(f.form->passwordEdit(), QStringLiteral("pw")));
    // Once the password is filled, Return in the password field sends the login, just as the
    // button does.
    QVERIFY(mjtest::key(f.form->passwordEdit(), Qt::Key_Return));
    QTRY_COMPARE(logins.count(), 1);
    QCOMPARE(logins.at(0).at(1).toString(), QStringLiteral("pw"));
}

void TestLoginWindow::connectionCaptions()
{
    LoginWindow form;
    // While connecting, the button shows "Connecting...". This caption must survive a
    // retranslation and only go back to "Log in" on onConnected.
    form.onConnecting();
    QCOMPARE(form.loginButton()->text(), QStringLiteral("Connecting..."));
    // A language change while connecting keeps saying so.
    mjtest::checkRetranslation("LoginWindow", [&form] { return QStringList { form.loginButton()->text() }; });
    QCOMPARE(form.loginButton()->text(), QStringLiteral("Connecting..."));
    form.onConnected();
    QCOMPARE(form.loginButton()->text(), QStringLiteral("Log in"));
}

// Status 2 is absent from this table: a wrong password shakes the form instead of showing a box.
// The statuses 0, 1, 9 and -1 all fall back to the unknown-failure text.
void TestLoginWindow::refusalShowsOneBox_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    const QString unknown = QStringLiteral("Unknown login failure!");
    QTest::addRow("0") << 0 << unknown;
    QTest::addRow("1") << 1 << unknown;
    QTest::addRow("3") << 3 << QStringLiteral("You are not allowed to login, please contact support.");
    QTest::addRow("4") << 4 << QStringLiteral("Server error!");
    QTest::addRow("5") << 5
                       << QStringLiteral("You need to verify your email first! Please check your inbox for "
                                         "verification email. Contact support if problem persists.");
    QTest::addRow("6") << 6
                       << QStringLiteral(
                              "You have excluded yourself from playing. Contact support if this is incorrect.");
    QTest::addRow("7") << 7
                       << QStringLiteral("You have made 6 wrong login attempts. For security reasons your account "
                                         "will be inactive for 10 minutes.\nIf you do not remember your password "
                                         "please reset your password and wait for 10 minutes. If you still have "
                                         "problems please contact support.");
    QTest::addRow("8") << 8 << QStringLiteral("Your IP address is blacklisted, please contact support.");
    QTest::addRow("9") << 9 << unknown;
    QTest::addRow("-1") << -1 << unknown;
}

void TestLoginWindow::refusalShowsOneBox()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    Fixture f;
    f.form->setVersionChecked(true);
    f.form->setUserName(QStringLiteral("bob"));
    f.form->setPassword(QStringLiteral("pw"));
    // Clicking disables the button, so the check further down that it is enabled again shows the
    // refusal restored it.
    f.form->on_loginButton_clicked();
    // The cursor pushed here stands in for the one the caller shows while waiting; the refusal
    // must pop it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QPoint home = f.form->pos();

    f.form->onLoginFailed(status);

    QCOMPARE(QApplication::overrideCursor(), nullptr);
    const auto boxes = f.boxes();
    // Exactly one modeless box opens, parented to the main window, titled "Login failed", with
    // only an OK button.
    QCOMPARE(boxes.size(), 1);
    ModelessMsgBox::MsgBox* box = boxes.first();
    QCOMPARE(box->parentWidget(), &f.main);
    QVERIFY(box->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("Login failed"));
    QCOMPARE(box->textLabel()->text(), text);
    QCOMPARE(box->buttonBox()->standardButtons(), QDialogButtonBox::Ok);
    // The fields keep what was typed and the button is usable again; no shake.
    QCOMPARE(f.form->loginEdit()->text(), QStringLiteral("bob"));
    QCOMPARE(f.form->passwordEdit()->text(), QStringLiteral("pw"));
    QVERIFY(f.form->loginButton()->isEnabled());
    QVERIFY(!f.form->isShaking());
    // The 150 ms wait is longer than the 90 ms spacing between shake moves, so an unwanted shake
    // would already have moved the form.
    QTest::qWait(150);
    QCOMPARE(f.form->pos(), home);
}

void TestLoginWindow::refusalFocus_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("focused");
    QTest::addRow("name given") << "bob"
                                << "passwordEdit";
    QTest::addRow("no name") << ""
                             << "loginEdit";
}

void TestLoginWindow::refusalFocus()
{
    QFETCH(QString, user);
    QFETCH(QString, focused);
    Fixture f;
    // The window is activated so that focusWidget reports real focus. Focus starts on the
    // create-user button, so it has to move.
    f.main.activateWindow();
    f.form->setUserName(user);
    f.form->setPassword(QStringLiteral("pw"));
    f.form->createUserButton()->setFocus();
    f.form->onLoginFailed(3);
    // After a refusal, focus goes to the password field if a name is filled, otherwise to the name
    // field.
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focused);
}

void TestLoginWindow::wrongPasswordShakes()
{
    Fixture f;
    f.form->setVersionChecked(true);
    f.form->setUserName(QStringLiteral("bob"));
    f.form->setPassword(QStringLiteral("wrong"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QPoint home = f.form->pos();
    MoveRecorder moves(f.form);

    // Status 2 shows no box and clears only the password. The emptied password leaves the button
    // disabled, and the form starts shaking.
    f.form->onLoginFailed(2);

    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(f.boxes().isEmpty());
    QCOMPARE(f.form->passwordEdit()->text(), QString());
    QCOMPARE(f.form->loginEdit()->text(), QStringLiteral("bob"));
    QVERIFY(!f.form->loginButton()->isEnabled());
    QVERIFY(f.form->isShaking());
    QTRY_VERIFY(!f.form->isShaking());

    // One shake is four moves: 8 px right, back, right again, back. Each move comes at least 90 ms
    // after the previous one, and the first at least 90 ms after the refusal.
    const std::vector<QPoint> expected { home + QPoint(8, 0), home, home + QPoint(8, 0), home };
    QCOMPARE(moves.positions, expected);
    for (size_t i = 1; i < moves.times.size(); ++i)
        QVERIFY2(moves.times[i] - moves.times[i - 1] >= 90, qPrintable(QString::number(moves.times[i])));
    QVERIFY(moves.times.front() >= 90);
    QVERIFY(f.boxes().isEmpty());
}

void TestLoginWindow::secondRefusalDuringShakeContinuesIt()
{
    Fixture f;
    const QPoint home = f.form->pos();
    MoveRecorder moves(f.form);
    f.form->onLoginFailed(2);
    QTRY_COMPARE(moves.positions.size(), size_t(2));
    // A refusal arriving halfway through a shake, after two moves, continues that shake rather
    // than starting a new one, so four moves are recorded in total.
    f.form->onLoginFailed(2);
    QTRY_VERIFY(!f.form->isShaking());
    QTest::qWait(250);
    // Still one shake of four moves, ending where it began.
    QCOMPARE(moves.positions.size(), size_t(4));
    QCOMPARE(f.form->pos(), home);
    // The next shake starts to the right again.
    f.form->onLoginFailed(2);
    QTRY_COMPARE(moves.positions.size(), size_t(5));
    QCOMPARE(moves.positions.back(), home + QPoint(8, 0));
}

void TestLoginWindow::refusalPopsOnlyThroughRestorer()
{
    // An owner that counts its pushes gets the pop, and the application's cursor stack is left
    // alone: a cursor somebody else pushed stays.
    LoginWindow form;
    // The custom restorer is called once per refusal, for both the shaking status 2 and the boxed
    // status 4, giving 2 calls. The BusyCursor pushed here stays on top of the stack.
    int pops = 0;
    form.setCursorRestorer([&pops] { ++pops; });
    QApplication::setOverrideCursor(Qt::BusyCursor);
    form.onLoginFailed(2);
    form.onLoginFailed(4);
    QCOMPARE(pops, 2);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QApplication::restoreOverrideCursor();
    // Without a cursor the default restorer pops nothing.
    form.setCursorRestorer({});
    form.onLoginFailed(2);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestLoginWindow::resetLinkOnlySignals()
{
    LoginWindow form;
    QSignalSpy resets(&form, &LoginWindow::resetPassword);
    QLabel* link = form.resetPasswordLabel();
    // The link never opens a browser itself; activating it only emits resetPassword, exactly once.
    QVERIFY(!link->openExternalLinks());
    QVERIFY(link->text().contains(QStringLiteral(">Reset password</a>")));
    QVERIFY(link->text().contains(form.urlStyle()));
    QVERIFY(form.urlStyle().startsWith(QStringLiteral("font-family: Verdana; font-weight: bold; font-size: 10px;")));
    emit link->linkActivated(link->text());
    QCOMPARE(resets.count(), 1);
    // The urlStyle property is put into the link's style attribute, and setting it rebuilds the
    // link text right away.
    form.setProperty("urlStyle", QStringLiteral("color: red;"));
    QVERIFY(link->text().contains(QStringLiteral("style=\"color: red;\"")));
}

void TestLoginWindow::retranslatesEveryText()
{
    LoginWindow form;
    form.setProperty("urlStyle", QStringLiteral("color: blue;"));
    // The check covers the four labels and both buttons in one context and the reset link in
    // another. The custom link style must survive the retranslation.
    mjtest::checkRetranslation("LoginForm", [&form] {
        QStringList texts;
        for (const char* name : { "largeText", "label_2", "label_3", "label_1" })
            texts << form.findChild<QLabel*>(QLatin1String(name))->text();
        texts << form.loginButton()->text() << form.createUserButton()->text();
        return texts;
    });
    mjtest::checkRetranslation("LoginWindow", [&form] { return QStringList { form.resetPasswordLabel()->text() }; });
    QVERIFY(form.resetPasswordLabel()->text().contains(QStringLiteral("color: blue;")));
}

void TestLoginWindow::languagesEnJaEn()
{
    // Switching to ja must change the title, buttons and link. QTRY allows the update to arrive
    // through the event loop, and switching back to en restores the English texts.
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    LoginWindow form;
    auto* title = form.findChild<QLabel*>(QStringLiteral("largeText"));
    QCOMPARE(title->text(), QStringLiteral("Log in to Mahjong"));
    QVERIFY(translations.setLanguage(QStringLiteral("ja")));
    QTRY_VERIFY(title->text() != QStringLiteral("Log in to Mahjong"));
    QVERIFY(form.loginButton()->text() != QStringLiteral("Log in"));
    QVERIFY(form.createUserButton()->text() != QStringLiteral("Register"));
    QVERIFY(!form.resetPasswordLabel()->text().contains(QStringLiteral("Reset password")));
    // The failure texts are translated too, and status 9 falls back to the unknown-failure text in
    // Japanese.
    QCOMPARE(LoginWindow::loginFailureText(9), QStringLiteral("不明なログインエラーです！"));
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    QTRY_COMPARE(title->text(), QStringLiteral("Log in to Mahjong"));
    QCOMPARE(form.loginButton()->text(), QStringLiteral("Log in"));
    QVERIFY(form.resetPasswordLabel()->text().contains(QStringLiteral(">Reset password</a>")));
}

void TestLoginWindow::languageComboFilledFromManager()
{
    TranslationsManager translations;
    // The combo gets one entry per available language, with the current language ja selected.
    // Filling it must not switch the language.
    QVERIFY(translations.setLanguage(QStringLiteral("ja")));
    LoginWindow form;
    form.setTranslationsManager(&translations);
    QComboBox* combo = form.languageSelection();
    const auto languages = translations.availableLanguages();
    QCOMPARE(combo->count(), languages.size());
    QVERIFY(combo->count() >= 4);
    QCOMPARE(combo->currentData().toString(), QStringLiteral("ja"));
    // Filling chose nothing new.
    QCOMPARE(translations.language(), QStringLiteral("ja"));
    const int en = combo->findData(QStringLiteral("en"));
    QVERIFY(en >= 0);
    // Choosing an entry switches the manager's language immediately, and no override cursor is
    // left pushed.
    combo->setCurrentIndex(en);
    QCOMPARE(translations.language(), QStringLiteral("en"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestLoginWindow::screenshots()
{
    // Dressed as the client dresses it.
    QApplication::setStyle(new mj::MahjongStyle);
    // The client's style and style sheet are applied so the screenshots look as they do in the
    // client. The guard clears the style sheet even if a check returns early.
    qApp->setStyleSheet(mj::clientStyleSheet());
    const auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    TranslationsManager translations;
    for (const char* code : { "en", "ja" }) {
        QVERIFY(translations.setLanguage(QLatin1String(code)));
        // Posted events are delivered so the language change reaches the application before the
        // form is built.
        QCoreApplication::sendPostedEvents();
        Fixture f;
        f.main.resize(500, 380);
        f.form->setGeometry(100, 50, 300, 270);
        f.form->setVersionChecked(true);
        f.form->setUserName(QStringLiteral("bob"));
        f.form->setPassword(QStringLiteral("secret"));
        // The whole main window is grabbed under a name per language, and the image must not be
        // empty.
        QVERIFY(!mjtest::grab(&f.main, QStringLiteral("login-window-%1").arg(QLatin1String(code))).isEmpty());
    }
    // The run ends with the language set back to en.
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
}

MJ_TEST_MAIN(TestLoginWindow)

#include "tst_loginwindow.moc"
