/*
 * Builds a screen-name dialog in code (heading, explanation, hidden error label, name edit and Set
 * button) and emits setScreenname with the typed name. The button is enabled only while the edit
 * holds text. Sending disables both the edit and the button, so a dialog sends at most one name,
 * and setErrorMessage shows the server's refusal. Wrapped labels get their minimum height from
 * fitWrappedLabels after text, language, style or font changes and before the dialog is shown.
 */
#include "account/SetScreennameDialog.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SetScreennameDialog::SetScreennameDialog(QWidget* parent)
    : MahjongDialog(parent)
    , m_form(std::make_unique<Form>())
    , m_content(new QFrame)
{
    // setupForm creates every widget of m_form, so it must run before the connects and calls
    // below.
    setupForm(m_content);
    setContent(m_content);
    // The label stays hidden until setErrorMessage gives it non-empty text.
    m_form->errorMessage->hide();
    connect(m_form->setButton, &QPushButton::clicked, this, &SetScreennameDialog::setClicked);
    // Return goes the same way as the button, and setClicked's checks stop an empty or second
    // send.
    connect(m_form->screennameEdit, &QLineEdit::returnPressed, this, &SetScreennameDialog::setClicked);
    connect(m_form->screennameEdit, &QLineEdit::textChanged, this, &SetScreennameDialog::textChanged);
    // The button starts disabled because the edit is empty; textChanged enables it.
    m_form->setButton->setEnabled(false);
    m_form->screennameEdit->setFocus();
}

SetScreennameDialog::~SetScreennameDialog() = default;

QLineEdit* SetScreennameDialog::screennameEdit() const
{
    return m_form->screennameEdit;
}

QPushButton* SetScreennameDialog::setButton() const
{
    return m_form->setButton;
}

QLabel* SetScreennameDialog::errorMessage() const
{
    return m_form->errorMessage;
}

void SetScreennameDialog::setupForm(QFrame* content)
{
    content->setObjectName(QStringLiteral("SetScreennameDialog"));
    // The fixed width gives fitWrappedLabels a stable width to measure against.
    content->setFixedWidth(FormWidth);

    m_form->verticalLayout = new QVBoxLayout(content);
    m_form->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    m_form->label = new QLabel(content);
    m_form->label->setObjectName(QStringLiteral("label"));
    m_form->verticalLayout->addWidget(m_form->label);

    m_form->label1 = new QLabel(content);
    m_form->label1->setObjectName(QStringLiteral("label1"));
    m_form->label1->setWordWrap(true);
    m_form->verticalLayout->addWidget(m_form->label1);

    // The server's reason: its text as sent, wrapped so a long one keeps the dialog narrow.
    m_form->errorMessage = new QLabel(content);
    m_form->errorMessage->setObjectName(QStringLiteral("errorMessage"));
    m_form->errorMessage->setTextFormat(Qt::PlainText);
    m_form->errorMessage->setWordWrap(true);
    m_form->verticalLayout->addWidget(m_form->errorMessage);

    m_form->screennameEdit = new QLineEdit(content);
    m_form->screennameEdit->setObjectName(QStringLiteral("screennameEdit"));
    m_form->verticalLayout->addWidget(m_form->screennameEdit);

    m_form->buttonLayout = new QHBoxLayout();
    m_form->buttonLayout->setObjectName(QStringLiteral("buttonLayout"));
    // Stretches on both sides center the button.
    m_form->buttonLayout->addStretch();
    m_form->setButton = new QPushButton(content);
    m_form->setButton->setObjectName(QStringLiteral("setButton"));
    m_form->buttonLayout->addWidget(m_form->setButton);
    m_form->buttonLayout->addStretch();
    m_form->verticalLayout->addLayout(m_form->buttonLayout);

    // Texts are set here and again on every language change.
    retranslateUi();
}

void SetScreennameDialog::retranslateUi()
{
    // The title is set on the content frame, not on the dialog itself.
    m_content->setWindowTitle(tr("Set screen name"));
    m_form->label->setText(tr("Please enter new screen name."));
    m_form->label1->setText(tr("This name will be shown to other players. Please be careful when choosing your "
                               "screen name as we do not allow changes for security reasons."));
    m_form->setButton->setText(tr("Set"));
    fitWrappedLabels();
}

void SetScreennameDialog::fitWrappedLabels()
{
    // The frame sizes itself by its layout's minimum, which counts a wrapped label as one
    // line; the height the text needs at the form's width keeps it from being cut off.
    const QMargins margins = m_form->verticalLayout->contentsMargins();
    // The labels get the frame's content width less the layout's side margins.
    const int width = m_content->contentsRect().width() - margins.left() - margins.right();
    for (QLabel* label : { m_form->label1, m_form->errorMessage }) {
        label->ensurePolished();
        // An empty label gets zero height, so the hidden error label reserves no space.
        label->setMinimumHeight(label->text().isEmpty() ? 0 : label->heightForWidth(width));
    }
}

void SetScreennameDialog::setClicked()
{
    const QString name = m_form->screennameEdit->text();
    // A disabled edit means the name already went out: one name per dialog.
    if (name.isEmpty() || !m_form->screennameEdit->isEnabled())
        return;
    emit setScreenname(name);
    // Both widgets stay disabled, and setErrorMessage does not enable them again.
    m_form->setButton->setEnabled(false);
    m_form->screennameEdit->setEnabled(false);
}

void SetScreennameDialog::textChanged(QString text)
{
    // Only the button follows the text; setClicked still refuses while the edit is disabled.
    m_form->setButton->setEnabled(!text.isEmpty());
}

void SetScreennameDialog::setErrorMessage(QString message)
{
    m_form->errorMessage->setText(message);
    // An empty message hides the label, and the refit below takes its height back to zero.
    m_form->errorMessage->setVisible(!message.isEmpty());
    fitWrappedLabels();
}

void SetScreennameDialog::showEvent(QShowEvent* event)
{
    // The style sheet's fonts and margins are known once the form is polished for showing.
    fitWrappedLabels();
    MahjongDialog::showEvent(event);
}

void SetScreennameDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        fitWrappedLabels();
    // The base class gets every event after the labels have been handled.
    MahjongDialog::changeEvent(event);
}
