/*
 * Builds the tournament registration dialog from the tournament's record and a join type that
 * decides which action is offered. With CanPay the deposit button is hidden, and with
 * InsufficientFunds the accept button is hidden. retranslate() fills every text at construction
 * and on each language change, then refits the wrapped confirmation label. Accept emits
 * registerTournament and Deposit emits deposit, and both close the dialog. m_answered lets only
 * the first of these, or the tournament's removal, take effect.
 */
#include "tournaments/JoinDialog.h"

#include "base/Utils.h"
#include "domain/TableInfo.h"
#include "game/WrappedLabelFitter.h"
#include "tournaments/TournamentTexts.h"
#include "tournaments/TournamentsLog.h"
#include "ui/UPushButton.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

JoinDialog::JoinDialog(QWidget* parent, const TournamentInfo& tournament, int joinType)
    : MahjongDialog(parent, ShowCloseButton)
    , m_tournament(tournament)
    , m_joinType(joinType)
{
    buildForm();
    // Cancel only closes and does not set m_answered.
    connect(m_cancelButton, &QPushButton::clicked, this, &MahjongDialog::onCloseClicked);
    connect(m_acceptButton, &QPushButton::clicked, this, &JoinDialog::onAcceptClicked);
    connect(m_depositButton, &QPushButton::clicked, this, &JoinDialog::onDepositClicked);
    // Any other join type keeps both buttons visible, and retranslate then leaves the confirmation
    // text empty.
    if (m_joinType == CanPay)
        m_depositButton->hide();
    else if (m_joinType == InsufficientFunds)
        m_acceptButton->hide();
    else
        qCWarning(lcTournaments).nospace() << "unknown join type " << m_joinType;
    // Runs after the buttons are hidden, so it only sets texts.
    retranslate();
}

JoinDialog::~JoinDialog() = default;

void JoinDialog::buildForm()
{
    // Created without a parent and passed to setContent at the end of buildForm.
    m_content = new QFrame;
    m_content->setObjectName(QStringLiteral("JoinDialogContent"));
    m_content->resize(400, 183);
    m_content->setMinimumWidth(400);
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(6, 6, 6, 6);

    auto* factsRow = new QHBoxLayout;
    factsRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* facts = new QVBoxLayout;
    // Labels stack in the order they are made, so the calls below give the on-screen order.
    auto makeLabel = [this, facts](const char* name) {
        auto* label = new QLabel(m_content);
        label->setObjectName(QLatin1String(name));
        // Tournament names come from the server: never rich text.
        label->setTextFormat(Qt::PlainText);
        facts->addWidget(label);
        return label;
    };
    m_nameLabel = makeLabel("nameLabel");
    m_startsLabel = makeLabel("startsLabel");
    m_rulesLabel = makeLabel("rulesLabel");
    m_buyInLabel = makeLabel("buyInLabel");
    m_potLabel = makeLabel("potLabel");
    m_registeredLabel = makeLabel("registeredLabel");
    factsRow->addLayout(facts);
    factsRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(factsRow);

    m_confirmationInfoLabel = new QLabel(m_content);
    m_confirmationInfoLabel->setObjectName(QStringLiteral("confirmationInfoLabel"));
    m_confirmationInfoLabel->setAlignment(Qt::AlignCenter);
    m_confirmationInfoLabel->setWordWrap(true);
    layout->addWidget(m_confirmationInfoLabel);
    // The fitter is given the word-wrapped label, and retranslate calls fit() after each text
    // change.
    m_fitter = new WrappedLabelFitter(this, { m_confirmationInfoLabel });

    auto* buttons = new QHBoxLayout;
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_cancelButton = new UPushButton(m_content);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_acceptButton = new UPushButton(m_content);
    m_acceptButton->setObjectName(QStringLiteral("acceptButton"));
    m_depositButton = new UPushButton(m_content);
    m_depositButton->setObjectName(QStringLiteral("depositButton"));
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_acceptButton);
    buttons->addWidget(m_depositButton);
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(buttons);

    setContent(m_content);
    m_content->setWindowTitle(QString());
}

void JoinDialog::retranslate()
{
    m_cancelButton->setText(tr("Cancel"));
    m_acceptButton->setText(tr("Accept"));
    m_depositButton->setText(tr("Deposit"));

    // The title goes on the dialog itself; the content frame's own title was cleared in buildForm.
    setWindowTitle(tr("Tournament registration"));
    m_nameLabel->setText(tr("Name: %1").arg(m_tournament.name));
    m_startsLabel->setText(tr("Start: %1").arg(Utils::formatDateTime(m_tournament.start)));
    // The buy-in and pot both go through TournamentTexts::amountText, so they share one money
    // format.
    m_buyInLabel->setText(tr("Buy-in: %1").arg(TournamentTexts::amountText(TournamentTexts::buyIn(m_tournament))));
    m_potLabel->setText(tr("Pot: %1").arg(TournamentTexts::amountText(m_tournament.prizePool())));
    m_rulesLabel->setText(tr("Rules: %1").arg(TableInfo::rulesetName(m_tournament.ruleset)));
    m_registeredLabel->setText(
        tr("Registered Players: %1")
            .arg(TournamentRegisteredInfo { m_tournament.registered, m_tournament.maxPlayers }.text()));
    // Matches the button hidden in the constructor: a CanPay dialog explains the buy-in and its
    // refund, and an InsufficientFunds one asks for a deposit.
    if (m_joinType == CanPay) {
        m_confirmationInfoLabel->setText(
            tr("Accepting the tournament will withdraw the buy-in from your account. If you choose to unregister "
               "from the tournament at a later time, but before the tournament starts, the buy-in will be refunded "
               "to your account."));
    } else if (m_joinType == InsufficientFunds) {
        m_confirmationInfoLabel->setText(tr("You do not have sufficient funds in your account to play. Please "
                                            "deposit more money to your account to continue playing."));
    } else {
        qCWarning(lcTournaments).nospace() << "unknown join type " << m_joinType;
        m_confirmationInfoLabel->clear();
    }
    // Refit after the text changes, because a new language can wrap the confirmation into a
    // different number of lines.
    m_fitter->fit();
}

void JoinDialog::onAcceptClicked()
{
    // A second click before the close takes effect registers nothing more.
    if (m_answered)
        return;
    m_answered = true;
    emit registerTournament(m_tournament.id);
    close();
}

void JoinDialog::onDepositClicked()
{
    // Shares m_answered with accept, so once either has answered the other does nothing.
    if (m_answered)
        return;
    m_answered = true;
    emit deposit();
    close();
}

void JoinDialog::onTournamentRemoved(qint32 tournamentId)
{
    // Only the removal of this dialog's own tournament closes it.
    if (tournamentId != m_tournament.id)
        return;
    // Nothing left to register for.
    m_answered = true;
    close();
}

void JoinDialog::changeEvent(QEvent* event)
{
    // Retranslates only once the content exists; the base class still sees every change.
    if (event->type() == QEvent::LanguageChange && m_content)
        retranslate();
    MahjongDialog::changeEvent(event);
}
