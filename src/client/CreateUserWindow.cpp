/*
 * Builds and runs the new-user form. setupForm() creates the widgets and layouts in code, and
 * connectForm() wires their signals. The texts come from retranslateForm() and setClassTexts(),
 * both of which run again on a language change. Each edit or check box change rechecks canCreate()
 * to enable the create button. A field's message appears only once the field has been left
 * non-empty, and from then on it follows each edit. A create click disables the fields, shows a
 * wait cursor and emits registerUser(). The server's answer restores the cursor and then logs in,
 * returns to the login page or enables the form again.
 */
#include "client/CreateUserWindow.h"

#include "client/ClientLog.h"
#include "ui/ModelessMsgBox.h"
#include "ui/WidgetUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// setClassTexts() puts this inside the link's double-quoted style attribute, so it must not
// contain a double quote.
const QString termsLinkStyle = QStringLiteral("font-family: Verdana; font-weight: bold; font-size: 12px; "
                                              "color: rgb(255,244,189); text-decoration: underline;");

// A valid field's label keeps one space, so the form does not change height as messages come and go.
const QString noMessage = QStringLiteral(" ");

QLineEdit* makeEdit(QWidget* parent, const char* name, QLineEdit::EchoMode echo)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // Each edit takes at most 64 characters, whatever the validity ranges allow.
    edit->setMaxLength(64);
    edit->setEchoMode(echo);
    return edit;
}

QLabel* makeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// One edit with its message below it, closer together than the form's rows.
QVBoxLayout* fieldLayout(QLabel* caption, QLineEdit* edit, QLabel* message)
{
    auto* layout = new QVBoxLayout;
    layout->setSpacing(2);
    layout->addWidget(caption);
    layout->addWidget(edit);
    // The messages are longer than the narrow form is wide.
    message->setWordWrap(true);
    layout->addWidget(message);
    return layout;
}

}

CreateUserWindow::CreateUserWindow(QWidget* parent)
    : QFrame(parent)
    , m_form(std::make_unique<Form>())
{
    setupForm();
    connectForm();
    setClassTexts();
    // All four message labels start with the one-space text, before any field has been touched.
    for (QLabel* label : { m_form->userNameValidationLabel, m_form->emailValidationLabel,
             m_form->passwordValidationLabel, m_form->repeatPasswordValidationLabel })
        label->setText(noMessage);
    // With every field empty canCreate() is false, so the button starts disabled.
    updateCreateButton();
}

CreateUserWindow::~CreateUserWindow()
{
    // Restores the application cursor if the window goes away while a registration is pending;
    // otherwise the pop does nothing.
    popWaitCursor();
}

void CreateUserWindow::setupForm()
{
    // A name the caller already set is kept; only an unnamed window gets the default.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CreateUserForm"));
    resize(240, 494);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);

    Form& f = *m_form;
    f.verticalLayout = new QVBoxLayout(this);
    f.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    f.header = makeLabel(this, "header");
    f.verticalLayout->addWidget(f.header);

    f.userNameLabel = makeLabel(this, "userNameLabel");
    f.loginEdit = makeEdit(this, "loginEdit", QLineEdit::Normal);
    f.userNameValidationLabel = makeLabel(this, "userNameValidationLabel");
    // The field layout has no parent until addLayout() takes it into the form's layout, which then
    // owns it.
    f.verticalLayout->addLayout(fieldLayout(f.userNameLabel, f.loginEdit, f.userNameValidationLabel));

    f.label_7 = makeLabel(this, "label_7");
    f.emailEdit = makeEdit(this, "emailEdit", QLineEdit::Normal);
    f.emailValidationLabel = makeLabel(this, "emailValidationLabel");
    f.verticalLayout->addLayout(fieldLayout(f.label_7, f.emailEdit, f.emailValidationLabel));

    f.passwordLabel = makeLabel(this, "passwordLabel");
    f.passwordEdit = makeEdit(this, "passwordEdit", QLineEdit::Password);
    f.passwordValidationLabel = makeLabel(this, "passwordValidationLabel");
    f.verticalLayout->addLayout(fieldLayout(f.passwordLabel, f.passwordEdit, f.passwordValidationLabel));

    f.label_4 = makeLabel(this, "label_4");
    f.repeatPasswordEdit = makeEdit(this, "repeatPasswordEdit", QLineEdit::Password);
    f.repeatPasswordValidationLabel = makeLabel(this, "repeatPasswordValidationLabel");
    f.verticalLayout->addLayout(fieldLayout(f.label_4, f.repeatPasswordEdit, f.repeatPasswordValidationLabel));

    f.ageCheckBox = new QCheckBox(this);
    f.ageCheckBox->setObjectName(QStringLiteral("ageCheckBox"));
    f.verticalLayout->addWidget(f.ageCheckBox);

    f.termsLayout = new QHBoxLayout;
    f.termsLayout->setObjectName(QStringLiteral("termsLayout"));
    f.tcCheckBox = new QCheckBox(this);
    f.tcCheckBox->setObjectName(QStringLiteral("tcCheckBox"));
    f.termsLayout->addWidget(f.tcCheckBox);
    // The terms open through termsPressed(); the label itself opens nothing.
    f.tcUrl = makeLabel(this, "tcUrl");
    f.tcUrl->setTextFormat(Qt::RichText);
    f.tcUrl->setWordWrap(true);
    f.tcUrl->setOpenExternalLinks(false);
    f.tcUrl->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    f.termsLayout->addWidget(f.tcUrl);
    f.termsLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    f.verticalLayout->addLayout(f.termsLayout);

    f.buttonLayout = new QHBoxLayout;
    f.buttonLayout->setObjectName(QStringLiteral("buttonLayout"));
    f.createButton = new QPushButton(this);
    f.createButton->setObjectName(QStringLiteral("createButton"));
    f.createButton->setAutoDefault(true);
    f.buttonLayout->addWidget(f.createButton);
    f.buttonLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    f.cancelButton = new QPushButton(this);
    f.cancelButton->setObjectName(QStringLiteral("cancelButton"));
    f.cancelButton->setAutoDefault(true);
    f.buttonLayout->addWidget(f.cancelButton);
    f.verticalLayout->addLayout(f.buttonLayout);
    f.verticalLayout->addStretch();

    // Each setTabOrder() links one pair, so together they chain from the user name to Cancel.
    setTabOrder(f.loginEdit, f.emailEdit);
    setTabOrder(f.emailEdit, f.passwordEdit);
    setTabOrder(f.passwordEdit, f.repeatPasswordEdit);
    setTabOrder(f.repeatPasswordEdit, f.ageCheckBox);
    setTabOrder(f.ageCheckBox, f.tcCheckBox);
    setTabOrder(f.tcCheckBox, f.createButton);
    setTabOrder(f.createButton, f.cancelButton);

    retranslateForm();
}

void CreateUserWindow::connectForm()
{
    Form& f = *m_form;
    connect(f.tcUrl, &QLabel::linkActivated, this, &CreateUserWindow::termsPressed);
    connect(f.createButton, &QPushButton::clicked, this, &CreateUserWindow::on_createButton_clicked);
    connect(f.cancelButton, &QPushButton::clicked, this, &CreateUserWindow::on_cancelButton_clicked);
    connect(f.ageCheckBox, &QCheckBox::stateChanged, this, &CreateUserWindow::on_ageCheckBox_stateChanged);
    connect(f.tcCheckBox, &QCheckBox::stateChanged, this, &CreateUserWindow::on_tcCheckBox_stateChanged);
    connect(f.loginEdit, &QLineEdit::textChanged, this, &CreateUserWindow::on_loginEdit_textChanged);
    connect(f.passwordEdit, &QLineEdit::textChanged, this, &CreateUserWindow::on_passwordEdit_textChanged);
    connect(f.repeatPasswordEdit, &QLineEdit::textChanged, this, &CreateUserWindow::on_repeatPasswordEdit_textChanged);
    connect(f.emailEdit, &QLineEdit::textChanged, this, &CreateUserWindow::on_emailEdit_textChanged);
    connect(f.loginEdit, &QLineEdit::editingFinished, this, &CreateUserWindow::on_loginEdit_editingFinished);
    connect(f.emailEdit, &QLineEdit::editingFinished, this, &CreateUserWindow::on_emailEdit_editingFinished);
    connect(f.passwordEdit, &QLineEdit::editingFinished, this, &CreateUserWindow::on_passwordEdit_editingFinished);
    connect(f.repeatPasswordEdit, &QLineEdit::editingFinished, this,
        &CreateUserWindow::on_repeatPasswordEdit_editingFinished);
    // Return moves the focus forward one field; the user name edit has no such step.
    connect(f.emailEdit, &QLineEdit::returnPressed, this, [this] { m_form->passwordEdit->setFocus(); });
    connect(f.passwordEdit, &QLineEdit::returnPressed, this, [this] { m_form->repeatPasswordEdit->setFocus(); });
    // Return in the last edit only focuses the button and does not submit.
    connect(f.repeatPasswordEdit, &QLineEdit::returnPressed, this, [this] { m_form->createButton->setFocus(); });
}

void CreateUserWindow::retranslateForm()
{
    Form& f = *m_form;
    f.header->setText(QCoreApplication::translate("CreateUserForm", "Create New User"));
    f.userNameLabel->setText(QCoreApplication::translate("CreateUserForm", "User name"));
    f.label_7->setText(QCoreApplication::translate("CreateUserForm", "Email"));
    f.passwordLabel->setText(QCoreApplication::translate("CreateUserForm", "Password"));
    f.label_4->setText(QCoreApplication::translate("CreateUserForm", "Repeat Password"));
    f.createButton->setText(QCoreApplication::translate("CreateUserForm", "Create User"));
    f.cancelButton->setText(QCoreApplication::translate("CreateUserForm", "Cancel"));
}

void CreateUserWindow::setClassTexts()
{
    Form& f = *m_form;
    f.userNameLabel->setText(tr("User name"));
    f.passwordLabel->setText(tr("Password"));
    // %L1 formats the age with the locale's digits.
    f.ageCheckBox->setText(tr("I'm over %L1 years old").arg(MinimumAge));
    // The target is a placeholder: the label never opens it, termsPressed() does the work.
    f.tcUrl->setText(tr("I accept the <a style=\"%1\" href=\"about:blank\">terms and conditions</a>")
                         .arg(termsLinkStyle, 0, QLatin1Char(' ')));
    // A message on screen follows the language too.
    if (m_userNameTouched)
        showUserNameMessage();
    if (m_passwordTouched)
        showPasswordMessage();
    if (m_repeatTouched)
        showRepeatMessage();
}

void CreateUserWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateForm();
        // The form's texts come first and the class texts after, so for the two captions that both
        // set, the tr() text wins.
        setClassTexts();
    }
    QFrame::changeEvent(event);
}

QLineEdit* CreateUserWindow::loginEdit() const
{
    return m_form->loginEdit;
}
QLineEdit* CreateUserWindow::emailEdit() const
{
    return m_form->emailEdit;
}
QLineEdit* CreateUserWindow::passwordEdit() const
{
    return m_form->passwordEdit;
}
QLineEdit* CreateUserWindow::repeatPasswordEdit() const
{
    return m_form->repeatPasswordEdit;
}
QCheckBox* CreateUserWindow::ageCheckBox() const
{
    return m_form->ageCheckBox;
}
QCheckBox* CreateUserWindow::tcCheckBox() const
{
    return m_form->tcCheckBox;
}
QPushButton* CreateUserWindow::createButton() const
{
    return m_form->createButton;
}
QPushButton* CreateUserWindow::cancelButton() const
{
    return m_form->cancelButton;
}
QLabel* CreateUserWindow::userNameValidationLabel() const
{
    return m_form->userNameValidationLabel;
}
QLabel* CreateUserWindow::emailValidationLabel() const
{
    return m_form->emailValidationLabel;
}
QLabel* CreateUserWindow::passwordValidationLabel() const
{
    return m_form->passwordValidationLabel;
}
QLabel* CreateUserWindow::repeatPasswordValidationLabel() const
{
    return m_form->repeatPasswordValidationLabel;
}
QLabel* CreateUserWindow::tcUrl() const
{
    return m_form->tcUrl;
}

bool CreateUserWindow::isValidUserName(const QString& name)
{
    // Counts the trimmed length, so "  ab  " counts 2. The edit keeps its spaces until the text is
    // sent trimmed.
    const qsizetype length = name.trimmed().size();
    return length >= MinUserNameLength && length <= MaxUserNameLength;
}

bool CreateUserWindow::isValidEmail(const QString& email)
{
    // Anchored on the whole text: "$" alone would also accept a trailing line break. The last
    // part is at least two lower-case letters, and a dot may not follow the "@" at once.
    static const QRegularExpression rule(QRegularExpression::anchoredPattern(QStringLiteral(".+@[^.].*\\.[a-z]{2,}")));
    return rule.match(email.trimmed()).hasMatch();
}

bool CreateUserWindow::isValidPassword(const QString& password)
{
    // Counts untrimmed characters: spaces belong to a password and are sent as typed.
    return password.size() >= MinPasswordLength && password.size() <= MaxPasswordLength;
}

bool CreateUserWindow::canCreate() const
{
    const Form& f = *m_form;
    // The repeat must equal the password exactly, and each check box must be in the fully checked
    // state.
    return isValidUserName(f.loginEdit->text()) && isValidEmail(f.emailEdit->text())
        && isValidPassword(f.passwordEdit->text()) && f.repeatPasswordEdit->text() == f.passwordEdit->text()
        && f.ageCheckBox->checkState() == Qt::Checked && f.tcCheckBox->checkState() == Qt::Checked;
}

void CreateUserWindow::updateCreateButton()
{
    m_form->createButton->setEnabled(canCreate());
}

void CreateUserWindow::showUserNameMessage()
{
    m_form->userNameValidationLabel->setText(isValidUserName(m_form->loginEdit->text())
            ? noMessage
            : tr("User name must contain between %1 and %2 characters")
                  .arg(MinUserNameLength, 0, 10, QLatin1Char(' '))
                  .arg(MaxUserNameLength, 0, 10, QLatin1Char(' ')));
}

void CreateUserWindow::showEmailMessage()
{
    // Kept in English as the form has always shown it.
    m_form->emailValidationLabel->setText(
        isValidEmail(m_form->emailEdit->text()) ? noMessage : QStringLiteral("Email address is invalid"));
}

void CreateUserWindow::showPasswordMessage()
{
    m_form->passwordValidationLabel->setText(isValidPassword(m_form->passwordEdit->text())
            ? noMessage
            : tr("Password must contain between %1 and %2 characters")
                  .arg(MinPasswordLength, 0, 10, QLatin1Char(' '))
                  .arg(MaxPasswordLength, 0, 10, QLatin1Char(' ')));
}

void CreateUserWindow::showRepeatMessage()
{
    // An empty repeat next to an empty password counts as a match and shows no message.
    m_form->repeatPasswordValidationLabel->setText(m_form->repeatPasswordEdit->text() == m_form->passwordEdit->text()
            ? noMessage
            : tr("Repeated password doesn't match"));
}

void CreateUserWindow::on_loginEdit_textChanged()
{
    updateCreateButton();
    if (m_userNameTouched)
        showUserNameMessage();
}

void CreateUserWindow::on_emailEdit_textChanged()
{
    updateCreateButton();
    if (m_emailTouched)
        showEmailMessage();
}

void CreateUserWindow::on_passwordEdit_textChanged()
{
    updateCreateButton();
    // A match depends on both fields, so a password change redraws the repeat message too, but
    // only once both fields have been touched.
    if (m_passwordTouched) {
        showPasswordMessage();
        if (m_repeatTouched)
            showRepeatMessage();
    }
}

void CreateUserWindow::on_repeatPasswordEdit_textChanged()
{
    updateCreateButton();
    // Mirrors the password handler: a repeat change also redraws the password message if that
    // field was touched.
    if (m_repeatTouched) {
        showRepeatMessage();
        if (m_passwordTouched)
            showPasswordMessage();
    }
}

void CreateUserWindow::on_loginEdit_editingFinished()
{
    // Leaving a field that was never filled does not mark it, so tabbing through an empty form
    // shows no messages. Once touched, even an emptied field shows its message.
    if (!m_userNameTouched && m_form->loginEdit->text().isEmpty())
        return;
    m_userNameTouched = true;
    showUserNameMessage();
}

void CreateUserWindow::on_emailEdit_editingFinished()
{
    if (!m_emailTouched && m_form->emailEdit->text().isEmpty())
        return;
    m_emailTouched = true;
    showEmailMessage();
}

void CreateUserWindow::on_passwordEdit_editingFinished()
{
    if (!m_passwordTouched && m_form->passwordEdit->text().isEmpty())
        return;
    m_passwordTouched = true;
    showPasswordMessage();
}

void CreateUserWindow::on_repeatPasswordEdit_editingFinished()
{
    if (!m_repeatTouched && m_form->repeatPasswordEdit->text().isEmpty())
        return;
    m_repeatTouched = true;
    showRepeatMessage();
}

void CreateUserWindow::on_ageCheckBox_stateChanged()
{
    updateCreateButton();
}

void CreateUserWindow::on_tcCheckBox_stateChanged()
{
    updateCreateButton();
}

// The two check boxes stay enabled throughout.
void CreateUserWindow::setFieldsEnabled(bool enabled)
{
    Form& f = *m_form;
    for (QWidget* widget : std::initializer_list<QWidget*> {
             f.loginEdit, f.passwordEdit, f.repeatPasswordEdit, f.emailEdit, f.createButton, f.cancelButton })
        widget->setEnabled(enabled);
}

void CreateUserWindow::pushWaitCursor()
{
    // The flag keeps push and pop paired: QApplication's override cursors stack, so a second push
    // would need a second restore.
    if (m_waiting)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_waiting = true;
}

void CreateUserWindow::popWaitCursor()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    QApplication::restoreOverrideCursor();
}

QWidget* CreateUserWindow::boxParent()
{
    // Message boxes go on the main window when one is found, otherwise on this form's top-level
    // window.
    QWidget* parent = Utils::mainWindow();
    return parent ? parent : window();
}

void CreateUserWindow::on_createButton_clicked()
{
    // m_waiting blocks a second request while one is pending, even if the button were enabled.
    if (!canCreate() || m_waiting)
        return;
    setFieldsEnabled(false);
    pushWaitCursor();
    // The address is checked trimmed, so it goes out trimmed: the server gets what was checked.
    emit registerUser(
        m_form->loginEdit->text().trimmed(), m_form->passwordEdit->text(), m_form->emailEdit->text().trimmed());
}

void CreateUserWindow::onRegisterSucceeded(bool active)
{
    qCDebug(lcClient) << "new user successfully registered!";
    popWaitCursor();
    // An active account logs in at once with the same trimmed name and the password as typed; the
    // fields stay disabled.
    if (active) {
        m_justRegistered = true;
        emit doLogin(m_form->loginEdit->text().trimmed(), m_form->passwordEdit->text());
        return;
    }
    // No login is possible before the account is activated: say so and go back to the login
    // page rather than leave an empty one.
    auto* box = ModelessMsgBox::information(boxParent(), tr("Register User"),
        tr("Your account has been created. Please activate it with the link in the email we sent you, then log "
           "in."),
        QDialogButtonBox::Ok, QDialogButtonBox::NoButton);
    // Nothing waits on the box: it is modeless, and the form goes on at once.
    Q_UNUSED(box);
    setFieldsEnabled(true);
    // Enabling the fields also enables the create button outright, so canCreate() has to decide
    // again right after.
    updateCreateButton();
    // cancelPressed() is reused to leave the form, just as the cancel button does.
    emit cancelPressed();
}

void CreateUserWindow::onRegisterFailed(const QString& reason)
{
    qCDebug(lcClient) << "failed registering new user!";
    popWaitCursor();
    auto* box = ModelessMsgBox::critical(
        boxParent(), tr("Register User"), reason, QDialogButtonBox::Ok, QDialogButtonBox::NoButton);
    // The server's words, never markup.
    box->textLabel()->setTextFormat(Qt::PlainText);
    setFieldsEnabled(true);
    // As on success, enabling the fields turns the create button on, so it is rechecked right
    // after.
    updateCreateButton();
}

void CreateUserWindow::on_cancelButton_clicked()
{
    emit cancelPressed();
    // Cancel also ends the wait cursor if a request was still pending.
    popWaitCursor();
}
