/*
 * Builds the inactivity dialog's form in code, places it in the MahjongDialog frame, and turns a
 * click on Reactivate into the reactivateButtonClicked signal. The only state kept between calls
 * is whether the Reactivate button is enabled: onReactivateButtonClicked clears it, and setVisible
 * sets it again only on a change from hidden to shown. setupForm must run before setContent and
 * before the fitter is made, since both take widgets it creates. A language change rewrites the
 * texts and then runs the fitter again.
 */
#include "game/PlayerInactiveWindow.h"
#include "game/FormButtons.h"

#include "game/WrappedLabelFitter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// Pointers into the widget tree that setupForm builds; the children are parented to content, so
// this struct only points at them.
struct PlayerInactiveWindow::Form {
    QWidget* content = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* mainText = nullptr;
    QPushButton* reactivateButton = nullptr;
    QPushButton* leaveButton = nullptr;
};

PlayerInactiveWindow::PlayerInactiveWindow(QWidget* parent)
    : MahjongDialog(parent)
    , m_form(std::make_unique<Form>())
{
    setupForm();
    setContent(m_form->content);
    m_fitter = new WrappedLabelFitter(this, { m_form->mainText });
    // Standing down is the server's business here; leaving goes through the table.
    m_form->leaveButton->hide();
    connect(m_form->reactivateButton, &QPushButton::clicked, this, &PlayerInactiveWindow::onReactivateButtonClicked);
    connect(m_form->leaveButton, &QPushButton::clicked, this, &PlayerInactiveWindow::leaveButtonClicked);
}

PlayerInactiveWindow::~PlayerInactiveWindow() = default;

void PlayerInactiveWindow::setupForm()
{
    Form& f = *m_form;
    f.content = new QWidget;
    f.content->setObjectName(QStringLiteral("PlayerInactiveWidget"));
    f.content->resize(268, 124);
    // The frame shows its content at the minimum size: the form's size is that minimum.
    f.content->setMinimumSize(268, 124);

    f.verticalLayout = new QVBoxLayout(f.content);
    f.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // Fixed 10-pixel spacers above and below the text keep a gap that does not grow when the
    // dialog gets taller.
    f.verticalLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));

    f.mainText = new QLabel(f.content);
    f.mainText->setObjectName(QStringLiteral("mainText"));
    f.mainText->setWordWrap(true);
    f.verticalLayout->addWidget(f.mainText);
    f.verticalLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));

    f.reactivateButton = formButton(f.content, "reactivateButton");
    f.leaveButton = formButton(f.content, "leaveButton");
    f.verticalLayout->addLayout(centredButtonRow({ f.reactivateButton, f.leaveButton }));

    retranslateUi();
}

void PlayerInactiveWindow::retranslateUi()
{
    Form& f = *m_form;
    f.content->setWindowTitle(QCoreApplication::translate("PlayerInactiveWidget", "Player inactive"));
    f.mainText->setText(QCoreApplication::translate("PlayerInactiveWidget",
        "You have been inactive, and will therefore automatically stand down. Please press "
        "reactivate to regain control."));
    f.reactivateButton->setText(QCoreApplication::translate("PlayerInactiveWidget", "Reactivate"));
    f.leaveButton->setText(QCoreApplication::translate("PlayerInactiveWidget", "Leave Table"));
}

void PlayerInactiveWindow::setVisible(bool visible)
{
    // Read before the base call, because isHidden is false afterwards: only a change from hidden
    // to shown re-enables the button, and showing an already visible window leaves a disabled
    // button disabled.
    const bool showing = visible && isHidden();
    MahjongDialog::setVisible(visible);
    if (showing)
        m_form->reactivateButton->setEnabled(true);
}

void PlayerInactiveWindow::onReactivateButtonClicked()
{
    // However the slot is reached again, one request per showing.
    if (!m_form->reactivateButton->isEnabled())
        return;
    m_form->reactivateButton->setEnabled(false);
    emit reactivateButtonClicked();
}

void PlayerInactiveWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // Runs after retranslateUi so the fitter works on the new, possibly longer text.
        m_fitter->fit();
    }
    MahjongDialog::changeEvent(event);
}
