/*
 * Implements the login form, built in code without a designer file. The login button is enabled
 * only while m_ready is set and both fields hold text; a click disables it and emits login. A
 * failed login first restores the cursor. Status 2 then clears the password and shakes the window
 * in four timed moves, while any other status opens a modeless critical box with translated text.
 * The language combo is filled from a TranslationsManager, and a new selection sets the language
 * under a wait cursor. changeEvent reapplies the texts, keeping "Connecting..." while a connection
 * is pending.
 */
#include "client/LoginWindow.h"

#include "app/TranslationsManager.h"
#include "client/ClientLog.h"
#include "ui/ModelessMsgBox.h"
#include "ui/WidgetUtils.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

namespace {

// Milliseconds between two shake moves.
constexpr int ShakeInterval = 100;
// Pixels moved sideways in each shake step.
constexpr int ShakeDistance = 8;
// Four moves (right, left, right, left) bring the form back where it started.
constexpr int ShakeLastStep = 3;
// The one status answered by a shake instead of a message box.
constexpr qint32 StatusAuthenticationFailed = 2;

// Inserted into the style attribute of the reset link until setUrlStyle replaces it.
const QString defaultUrlStyle = QStringLiteral("font-family: Verdana; font-weight: bold; font-size: 10px; "
                                               "color: rgb(255,244,189); text-decoration: underline;");

// Pops one override level, and only when one is present.
void restoreApplicationCursor()
{
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Untranslated text for the debug log; the user sees loginFailureText instead.
const char* logText(qint32 status)
{
    switch (status) {
    case 2:
        return "Authentication failed!";
    case 3:
        return "Login disallowed!";
    case 4:
        return "Server error!";
    case 5:
        return "Email not verified!";
    case 6:
        return "User self excluded!";
    case 7:
        return "Temporary denied!";
    case 8:
        return "IP blacklisted!";
    default:
        return "Unknown login failure!";
    }
}

}

LoginWindow::LoginWindow(QWidget* parent)
    : QFrame(parent)
    , m_form(std::make_unique<Form>())
    , m_urlStyle(defaultUrlStyle)
    , m_restoreCursor(restoreApplicationCursor)
{
    // Must run before the connects below, because the widgets they name are created here.
    setupForm();
    connect(&m_shakeTimer, &QTimer::timeout, this, &LoginWindow::onShakeTimer);
    connect(m_form->resetPasswordLabel, &QLabel::linkActivated, this, &LoginWindow::resetPassword);
    // setTranslationsManager drops and restores this same connection while it refills the combo.
    connect(m_form->languageSelection, &QComboBox::currentIndexChanged, this,
        &LoginWindow::onLanguageSelectionCurrentIndexChanged);
    connect(m_form->loginButton, &QPushButton::clicked, this, &LoginWindow::on_loginButton_clicked);
    connect(m_form->createUserButton, &QPushButton::clicked, this, &LoginWindow::on_createUserButton_clicked);
    connect(m_form->loginEdit, &QLineEdit::textChanged, this, &LoginWindow::on_loginEdit_textChanged);
    connect(m_form->passwordEdit, &QLineEdit::textChanged, this, &LoginWindow::on_passwordEdit_textChanged);
    // Enter in the user name moves on to the password field instead of logging in.
    connect(m_form->loginEdit, &QLineEdit::returnPressed, this,
        [this] { m_form->passwordEdit->setFocus(Qt::OtherFocusReason); });
    // Using the button as the context object removes this connection along with the button.
    connect(m_form->passwordEdit, &QLineEdit::returnPressed, m_form->loginButton, [this] {
        // The animated click is a no-op on a disabled button, as a mouse click would be.
        m_form->loginButton->animateClick();
    });
    // Sets the first link text, using defaultUrlStyle.
    updateResetPasswordLink();
}

LoginWindow::~LoginWindow() = default;

void LoginWindow::setupForm()
{
    // Keeps any object name the owner has already set.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LoginForm"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);

    Form& f = *m_form;
    f.gridLayout = new QGridLayout(this);
    f.gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // Only the top and bottom margins change; the sides keep the style's defaults.
    QMargins margins = f.gridLayout->contentsMargins();
    margins.setTop(6);
    margins.setBottom(6);
    f.gridLayout->setContentsMargins(margins);

    f.largeText = new QLabel(this);
    f.largeText->setObjectName(QStringLiteral("largeText"));
    f.gridLayout->addWidget(f.largeText, 0, 0, 1, 2);

    f.label_2 = new QLabel(this);
    f.label_2->setObjectName(QStringLiteral("label_2"));
    f.gridLayout->addWidget(f.label_2, 1, 0, 1, 2);

    f.loginEdit = new QLineEdit(this);
    f.loginEdit->setObjectName(QStringLiteral("loginEdit"));
    f.loginEdit->setMaxLength(64);
    f.gridLayout->addWidget(f.loginEdit, 2, 0, 1, 2);

    f.label_3 = new QLabel(this);
    f.label_3->setObjectName(QStringLiteral("label_3"));
    f.gridLayout->addWidget(f.label_3, 3, 0, 1, 2);

    f.passwordEdit = new QLineEdit(this);
    f.passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    f.passwordEdit->setMaxLength(256);
    f.passwordEdit->setEchoMode(QLineEdit::Password);
    f.gridLayout->addWidget(f.passwordEdit, 4, 0, 1, 2);

    f.loginButton = new QPushButton(this);
    f.loginButton->setObjectName(QStringLiteral("loginButton"));
    // Starts disabled; updateLoginButton enables it once m_ready is set and both fields are
    // filled.
    f.loginButton->setEnabled(false);
    f.loginButton->setAutoDefault(true);
    f.gridLayout->addWidget(f.loginButton, 5, 0);

    f.createUserButton = new QPushButton(this);
    f.createUserButton->setObjectName(QStringLiteral("createUserButton"));
    f.createUserButton->setAutoDefault(true);
    f.gridLayout->addWidget(f.createUserButton, 5, 1);

    // A link only by its look: activating it asks the owner, the label opens nothing.
    f.resetPasswordLabel = new QLabel(this);
    f.resetPasswordLabel->setObjectName(QStringLiteral("resetPasswordLabel"));
    f.resetPasswordLabel->setTextFormat(Qt::RichText);
    f.resetPasswordLabel->setOpenExternalLinks(false);
    f.resetPasswordLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    f.gridLayout->addWidget(f.resetPasswordLabel, 6, 0, 1, 2);

    // The language is chosen on the preferences page; these stay hidden.
    f.label_1 = new QLabel(this);
    f.label_1->setObjectName(QStringLiteral("label_1"));
    f.label_1->hide();
    f.gridLayout->addWidget(f.label_1, 7, 0, 1, 2);

    f.languageSelection = new QComboBox(this);
    f.languageSelection->setObjectName(QStringLiteral("languageSelection"));
    f.languageSelection->hide();
    f.gridLayout->addWidget(f.languageSelection, 8, 0, 1, 2);

    // The tab order runs from the user name to the password to the two buttons; the reset link and
    // hidden combo come after them.
    setTabOrder(f.loginEdit, f.passwordEdit);
    setTabOrder(f.passwordEdit, f.loginButton);
    setTabOrder(f.loginButton, f.createUserButton);

    // Runs last, once every labelled widget exists.
    retranslateForm();
}

void LoginWindow::retranslateForm()
{
    Form& f = *m_form;
    // The "LoginForm" context is shared by every string in this method for translation lookup.
    f.largeText->setText(QCoreApplication::translate("LoginForm", "Log in to Mahjong"));
    f.label_2->setText(QCoreApplication::translate("LoginForm", "User name"));
    f.label_3->setText(QCoreApplication::translate("LoginForm", "Password"));
    f.loginButton->setText(QCoreApplication::translate("LoginForm", "Log in"));
    f.createUserButton->setText(QCoreApplication::translate("LoginForm", "Register"));
    f.label_1->setText(QCoreApplication::translate("LoginForm", "Choose language"));
}

void LoginWindow::updateResetPasswordLink()
{
    // The target is a placeholder: the label never opens it, resetPassword() does the work.
    m_form->resetPasswordLabel->setText(
        tr("<a style=\"%1\" href=\"about:blank\">Reset password</a>").arg(m_urlStyle, 0, QLatin1Char(' ')));
}

void LoginWindow::setUrlStyle(const QString& style)
{
    m_urlStyle = style;
    updateResetPasswordLink();
}

void LoginWindow::setCursorRestorer(std::function<void()> restore)
{
    // An empty function falls back to the default, so onLoginFailed can always call
    // m_restoreCursor.
    m_restoreCursor = restore ? std::move(restore) : std::function<void()>(restoreApplicationCursor);
}

QLineEdit* LoginWindow::loginEdit() const
{
    return m_form->loginEdit;
}
QLineEdit* LoginWindow::passwordEdit() const
{
    return m_form->passwordEdit;
}
QPushButton* LoginWindow::loginButton() const
{
    return m_form->loginButton;
}
QPushButton* LoginWindow::createUserButton() const
{
    return m_form->createUserButton;
}
QLabel* LoginWindow::resetPasswordLabel() const
{
    return m_form->resetPasswordLabel;
}
QComboBox* LoginWindow::languageSelection() const
{
    return m_form->languageSelection;
}

void LoginWindow::setVersionChecked(bool checked)
{
    m_ready = checked;
    updateLoginButton();
}

void LoginWindow::setUserName(const QString& name)
{
    // The explicit update does not depend on setText emitting textChanged.
    m_form->loginEdit->setText(name);
    updateLoginButton();
}

void LoginWindow::setPassword(const QString& password)
{
    m_form->passwordEdit->setText(password);
    updateLoginButton();
}

void LoginWindow::setInitialFocus()
{
    // Focus goes to the user name while it is empty, and to the password otherwise.
    if (m_form->loginEdit->text().isEmpty())
        m_form->loginEdit->setFocus(Qt::OtherFocusReason);
    else
        m_form->passwordEdit->setFocus(Qt::OtherFocusReason);
}

void LoginWindow::setTranslationsManager(TranslationsManager* translations)
{
    m_translations = translations;
    QComboBox* combo = m_form->languageSelection;
    // While disconnected, the index changes from clear() and addItem() reach no slot, so
    // setLanguage is not called for each one.
    disconnect(combo, &QComboBox::currentIndexChanged, this, &LoginWindow::onLanguageSelectionCurrentIndexChanged);
    combo->clear();
    bool matched = false;
    if (translations) {
        const QString current = translations->language();
        const auto languages = translations->availableLanguages();
        for (const auto& [code, name] : languages) {
            combo->addItem(QIcon(), name, code);
            if (code == current) {
                // Selects the current language with the slot disconnected, so the selection does
                // not set the language again.
                combo->setCurrentIndex(combo->count() - 1);
                matched = true;
            }
        }
    }
    connect(combo, &QComboBox::currentIndexChanged, this, &LoginWindow::onLanguageSelectionCurrentIndexChanged);
    if (!matched && combo->count() > 0)
        combo->setCurrentIndex(0);
}

void LoginWindow::updateLoginButton()
{
    // All three conditions must hold; onDisconnected clears m_ready, and only setVersionChecked
    // sets it again.
    m_form->loginButton->setEnabled(
        m_ready && !m_form->loginEdit->text().isEmpty() && !m_form->passwordEdit->text().isEmpty());
}

// Status 2 is absent because onLoginFailed handles it before reaching this text.
QString LoginWindow::loginFailureText(qint32 status)
{
    switch (status) {
    case 3:
        return tr("You are not allowed to login, please contact support.");
    case 4:
        return tr("Server error!");
    case 5:
        return tr("You need to verify your email first! Please check your inbox for verification email. Contact "
                  "support if problem persists.");
    case 6:
        return tr("You have excluded yourself from playing. Contact support if this is incorrect.");
    case 7:
        return tr("You have made 6 wrong login attempts. For security reasons your account will be inactive for 10 "
                  "minutes.\nIf you do not remember your password please reset your password and wait for 10 "
                  "minutes. If you still have problems please contact support.");
    case 8:
        return tr("Your IP address is blacklisted, please contact support.");
    default:
        return tr("Unknown login failure!");
    }
}

void LoginWindow::onLoginFailed(qint32 loginResponseStatus)
{
    qCDebug(lcClient) << logText(loginResponseStatus);
    // Runs before any message box, so the user does not see a wait cursor behind it.
    m_restoreCursor();

    if (loginResponseStatus == StatusAuthenticationFailed) {
        // Clearing the password disables the button through the text-change slot.
        m_form->passwordEdit->clear();
        // Also covers a password that was already empty, where clear() changes nothing.
        updateLoginButton();
        // Each onShakeTimer call starts the timer again until the last step.
        m_shakeTimer.start(ShakeInterval);
        return;
    }

    // Falls back to this widget's top-level window when there is no main window.
    QWidget* parent = Utils::mainWindow();
    if (!parent)
        parent = window();
    ModelessMsgBox::critical(parent, tr("Login failed"), loginFailureText(loginResponseStatus), QDialogButtonBox::Ok,
        QDialogButtonBox::NoButton);
    // Focus returns to the user name if it is empty, otherwise to the cleared or kept password.
    setInitialFocus();
    updateLoginButton();
}

void LoginWindow::onConnecting()
{
    // Remembered so that a language change keeps "Connecting..." instead of putting back the
    // translated "Log in".
    m_connecting = true;
    m_form->loginButton->setText(tr("Connecting..."));
}

void LoginWindow::onConnected()
{
    m_connecting = false;
    m_form->loginButton->setText(tr("Log in"));
}

void LoginWindow::onDisconnected()
{
    m_ready = false;
    updateLoginButton();
}

void LoginWindow::on_loginButton_clicked()
{
    // Disabled at once, so a second click cannot emit another login; updateLoginButton enables it
    // again after a failure or an edit.
    m_form->loginButton->setEnabled(false);
    emit login(m_form->loginEdit->text(), m_form->passwordEdit->text());
}

void LoginWindow::on_createUserButton_clicked()
{
    emit createUser();
}

void LoginWindow::on_loginEdit_textChanged()
{
    updateLoginButton();
}

void LoginWindow::on_passwordEdit_textChanged()
{
    updateLoginButton();
}

void LoginWindow::onShakeTimer()
{
    // Steps 0 to 3 move the window +8, −8, +8, −8 pixels; after step 3 the counter reaches 4,
    // which is past ShakeLastStep, so it resets and the timer stops.
    const int dx = m_shakeStep % 2 == 0 ? ShakeDistance : -ShakeDistance;
    move(pos() + QPoint(dx, 0));
    ++m_shakeStep;
    if (m_shakeStep > ShakeLastStep) {
        m_shakeStep = 0;
        m_shakeTimer.stop();
    } else {
        m_shakeTimer.start(ShakeInterval);
    }
}

void LoginWindow::onLanguageSelectionCurrentIndexChanged(int index)
{
    // Index −1 comes from an emptied combo; with no manager there is nothing to switch.
    if (!m_translations || index < 0)
        return;
    // The wait cursor is pushed and popped within this call, so the language switch cannot leave
    // it behind.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The item data holds the language code stored by setTranslationsManager.
    m_translations->setLanguage(m_form->languageSelection->itemData(index, Qt::UserRole).toString());
    QApplication::restoreOverrideCursor();
}

void LoginWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateForm();
        // The link text comes from tr, so it is rebuilt in the new language.
        updateResetPasswordLink();
        if (m_connecting)
            m_form->loginButton->setText(tr("Connecting..."));
    }
    // The base class still receives every event, including the language change.
    QFrame::changeEvent(event);
}
