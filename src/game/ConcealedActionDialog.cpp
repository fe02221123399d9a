/*
 * Builds a frame of five stacked buttons in code and turns their clicks into the dialog's signals.
 * setupForm creates the layout and buttons and sets their texts, then the constructor wires each
 * button's clicked to its signal. changeEvent re-runs retranslateUi when the language changes.
 * setOptions and hideOptions only toggle which buttons are visible, and the accessors hand the
 * buttons to the table window.
 */
#include "game/ConcealedActionDialog.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

ConcealedActionDialog::ConcealedActionDialog(QWidget* parent)
    : QFrame(parent)
    , m_form(std::make_unique<Form>())
{
    // The form has to be built before the connects, which read its button pointers.
    setupForm();
    connect(m_form->kongButton, &QAbstractButton::clicked, this, &ConcealedActionDialog::kongSelected);
    connect(m_form->pongToKongButton, &QAbstractButton::clicked, this, &ConcealedActionDialog::pongToKongSelected);
    connect(m_form->replaceBonusButton, &QAbstractButton::clicked, this, &ConcealedActionDialog::replaceFlowerSelected);
    connect(m_form->riichiButton, &QAbstractButton::clicked, this, &ConcealedActionDialog::riichiSelected);
    connect(m_form->cancelButton, &QAbstractButton::clicked, this, &ConcealedActionDialog::cancelSelected);
}

ConcealedActionDialog::~ConcealedActionDialog() = default;

void ConcealedActionDialog::setupForm()
{
    setObjectName(QStringLiteral("ConcealedActionDialog"));
    resize(99, 162);
    setLineWidth(0);
    // Never shown: the dialog is a child of the table view, not a window.
    setWindowTitle(QStringLiteral("Frame"));

    // The layout and buttons are parented to the frame, so Qt deletes them with it; m_form only
    // holds the pointers.
    m_form->verticalLayout = new QVBoxLayout(this);
    m_form->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    const auto addButton = [this](const char* name) {
        auto* button = new QPushButton(this);
        button->setObjectName(QLatin1String(name));
        m_form->verticalLayout->addWidget(button);
        return button;
    };
    // The order of these calls is the top-to-bottom order of the column.
    m_form->riichiButton = addButton("riichiButton");
    m_form->kongButton = addButton("kongButton");
    m_form->pongToKongButton = addButton("pongToKongButton");
    m_form->replaceBonusButton = addButton("replaceBonusButton");
    m_form->cancelButton = addButton("cancelButton");
    retranslateUi();
}

void ConcealedActionDialog::retranslateUi()
{
    m_form->riichiButton->setText(tr("Riichi"));
    m_form->kongButton->setText(tr("Kong"));
    m_form->pongToKongButton->setText(tr("Pong to kong"));
    m_form->replaceBonusButton->setText(tr("Replace flower"));
    m_form->cancelButton->setText(tr("Cancel"));
}

void ConcealedActionDialog::setOptions(const meld_offer_vector& offers)
{
    // All five are hidden first, so buttons from an earlier offer list do not linger; an empty
    // list leaves nothing visible.
    for (QPushButton* button : { m_form->riichiButton, m_form->kongButton, m_form->pongToKongButton,
             m_form->replaceBonusButton, m_form->cancelButton })
        button->hide();
    // Several offers of one type show the same button just once.
    for (const meld_offer& offer : offers) {
        switch (offer.type) {
        case PONG_TO_KONG:
            m_form->pongToKongButton->show();
            break;
        case KONG:
            m_form->kongButton->show();
            break;
        case BONUS:
            m_form->replaceBonusButton->show();
            break;
        case RIICHI:
            m_form->riichiButton->show();
            break;
        default:
            // Claims on a discard and wins are the claim panel's.
            break;
        }
    }
}

void ConcealedActionDialog::hideOptions()
{
    for (QPushButton* button :
        { m_form->riichiButton, m_form->kongButton, m_form->pongToKongButton, m_form->replaceBonusButton })
        button->hide();
    // Cancel is shown here even if setOptions had hidden it.
    m_form->cancelButton->show();
}

QPushButton* ConcealedActionDialog::riichiButton() const
{
    return m_form->riichiButton;
}

QPushButton* ConcealedActionDialog::kongButton() const
{
    return m_form->kongButton;
}

QPushButton* ConcealedActionDialog::pongToKongButton() const
{
    return m_form->pongToKongButton;
}

QPushButton* ConcealedActionDialog::replaceBonusButton() const
{
    return m_form->replaceBonusButton;
}

QPushButton* ConcealedActionDialog::cancelButton() const
{
    return m_form->cancelButton;
}

void ConcealedActionDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    // Passed on after retranslating so QFrame still handles every change event.
    QFrame::changeEvent(event);
}
