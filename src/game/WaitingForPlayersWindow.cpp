/*
 * A dialog that tells the own player how many seats are still free and offers buttons to leave or
 * invite; the buttons only forward their clicks as the window's signals. Its content widget is
 * built by hand in setupForm and handed to the MahjongDialog frame. The seat count is stored so
 * the text can be rebuilt when the language changes, and the show and language events resize the
 * dialog to its preferred size.
 */
#include "game/WaitingForPlayersWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// m_content starts without a parent until setContent takes it.
WaitingForPlayersWindow::WaitingForPlayersWindow(QWidget* parent)
    : MahjongDialog(parent)
    , m_form(std::make_unique<Form>())
    , m_content(new QWidget)
{
    // Must run before the connects below: it creates the buttons they use, and before it the
    // Form's pointers are null.
    setupForm();
    setContent(m_content);
    connect(m_form->leaveButton, &QAbstractButton::clicked, this, &WaitingForPlayersWindow::leaveButtonClicked);
    connect(m_form->inviteButton, &QAbstractButton::clicked, this, &WaitingForPlayersWindow::inviteButtonClicked);
}

WaitingForPlayersWindow::~WaitingForPlayersWindow() = default;

void WaitingForPlayersWindow::setupForm()
{
    m_content->setObjectName(QStringLiteral("WaitingForPlayersWidget"));
    m_content->resize(213, 93);

    m_form->verticalLayout = new QVBoxLayout(m_content);
    m_form->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_form->verticalLayout->setSpacing(9);
    m_form->verticalLayout->setContentsMargins(11, 11, 11, 11);
    m_form->verticalLayout->addStretch();

    m_form->mainText = new QLabel(m_content);
    m_form->mainText->setObjectName(QStringLiteral("mainText"));
    m_form->mainText->setAlignment(Qt::AlignCenter);
    m_form->mainText->setTextFormat(Qt::PlainText);
    m_form->verticalLayout->addWidget(m_form->mainText);
    m_form->verticalLayout->addStretch();

    m_form->horizontalLayout = new QHBoxLayout();
    m_form->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_form->horizontalLayout->addStretch();
    m_form->leaveButton = new QPushButton(m_content);
    m_form->leaveButton->setObjectName(QStringLiteral("leaveButton"));
    m_form->horizontalLayout->addWidget(m_form->leaveButton);
    m_form->inviteButton = new QPushButton(m_content);
    m_form->inviteButton->setObjectName(QStringLiteral("inviteButton"));
    m_form->horizontalLayout->addWidget(m_form->inviteButton);
    m_form->horizontalLayout->addStretch();
    m_form->verticalLayout->addLayout(m_form->horizontalLayout);

    retranslateUi();
}

void WaitingForPlayersWindow::retranslateUi()
{
    m_content->setWindowTitle(QCoreApplication::translate("WaitingForPlayersWidget", "Waiting for players"));
    m_form->leaveButton->setText(QCoreApplication::translate("WaitingForPlayersWidget", "Leave Table"));
    m_form->inviteButton->setText(QCoreApplication::translate("WaitingForPlayersWidget", "Invite players"));
}

void WaitingForPlayersWindow::setLeaveButtonEnabled(bool enabled)
{
    m_form->leaveButton->setEnabled(enabled);
}

QLabel* WaitingForPlayersWindow::mainText() const
{
    return m_form->mainText;
}

QPushButton* WaitingForPlayersWindow::leaveButton() const
{
    return m_form->leaveButton;
}

QPushButton* WaitingForPlayersWindow::inviteButton() const
{
    return m_form->inviteButton;
}

void WaitingForPlayersWindow::onSeatsRemaining(int seats)
{
    m_seats = seats;
    // Zero or a negative count hides the window without touching the text, so the last positive
    // count's text remains.
    if (seats <= 0) {
        hide();
        return;
    }
    // tr with n = seats fills %n and lets the translation choose the plural form, so 1 and 3 can
    // read differently.
    m_form->mainText->setText(tr("Waiting for %n player(s) to join table.", "", seats));
    if (isVisible())
        adjustSize();
}

void WaitingForPlayersWindow::showEvent(QShowEvent* event)
{
    // The frame only keeps to its minimum, which the style sheet's button widths undercut:
    // the preferred size, so no text is cut off.
    adjustSize();
    MahjongDialog::showEvent(event);
}

void WaitingForPlayersWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // Rebuilds the count text in the new language from the stored m_seats; while m_seats is
        // still 0, this hides the window instead.
        onSeatsRemaining(m_seats);
        if (isVisible())
            adjustSize();
    }
    MahjongDialog::changeEvent(event);
}
