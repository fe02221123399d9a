/*
 * Shows the tournament picked in the lobby list in a side pane. onPreviewTournament stores the id,
 * and showCurrent re-reads the record from the lobby model on every call. Model updates and
 * removals for that id therefore just re-run showCurrent, and a missing record or model resets the
 * pane to its prompt. While a tournament is shown, a one-second timer refreshes the start
 * countdown, and clear stops it. Register and Info go through the dialog opener when one is set;
 * Unregister is emitted as a signal. An id of -1 means nothing is selected.
 */
#include "tournaments/TournamentPreview.h"

#include "base/Utils.h"
#include "domain/TableInfo.h"
#include "tournaments/TournamentDialogOpener.h"
#include "tournaments/TournamentTexts.h"
#include "tournaments/TournamentsLobbyModel.h"
#include "ui/ULabel.h"
#include "ui/UPushButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {
// The countdown tick interval in milliseconds, so "Starts in" is redrawn once per second.
constexpr int countdownMs = 1000;
}

// buildForm must run first because retranslateForm and clear dereference the widgets it creates.
// clear leaves the pane in its prompt state with no timer.
TournamentPreview::TournamentPreview(QWidget* parent)
    : QFrame(parent)
{
    buildForm();
    retranslateForm();
    clear();
}

TournamentPreview::~TournamentPreview() = default;

void TournamentPreview::buildForm()
{
    setObjectName(QStringLiteral("TournamentPreview"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("tournamentPreviewHeader"));
    auto* headerLayout = new QHBoxLayout(header);
    m_headerLabel = new ULabel(header);
    m_headerLabel->setObjectName(QStringLiteral("tournamentPreviewHeaderLabel"));
    // Plain text keeps a tournament name that contains markup from being rendered as rich text.
    m_headerLabel->setTextFormat(Qt::PlainText);
    headerLayout->addWidget(m_headerLabel);
    layout->addWidget(header);

    auto* middle = new QFrame(this);
    middle->setObjectName(QStringLiteral("tournamentPreviewMiddle"));
    auto* middleLayout = new QVBoxLayout(middle);
    // Each call adds the label to the middle layout, so the order of the calls below is the
    // on-screen order.
    auto makeLabel = [middle, middleLayout](const char* name) {
        auto* label = new QLabel(middle);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        middleLayout->addWidget(label);
        return label;
    };
    m_chooseInfoLabel = makeLabel("chooseInfoLabel");
    m_chooseInfoLabel->setWordWrap(true);
    m_statusLabel = makeLabel("statusLabel");
    m_startsLabel = makeLabel("startsLabel");
    m_buyInLabel = makeLabel("buyInLabel");
    m_potLabel = makeLabel("potLabel");
    m_rulesLabel = makeLabel("rulesLabel");
    m_durationLabel = makeLabel("durationLabel");
    m_pausesLabel = makeLabel("pausesLabel");
    m_registeredLabel = makeLabel("registeredLabel");
    // The stretch takes the spare height, so the labels stay packed at the top.
    middleLayout->addStretch(1);
    layout->addWidget(middle, 1);

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("tournamentPreviewBottom"));
    auto* bottomLayout = new QHBoxLayout(bottom);
    m_joinButton = new UPushButton(bottom);
    m_joinButton->setObjectName(QStringLiteral("joinButton"));
    m_leaveButton = new UPushButton(bottom);
    m_leaveButton->setObjectName(QStringLiteral("leaveButton"));
    m_infoButton = new UPushButton(bottom);
    m_infoButton->setObjectName(QStringLiteral("infoButton"));
    bottomLayout->addWidget(m_joinButton);
    bottomLayout->addWidget(m_leaveButton);
    bottomLayout->addWidget(m_infoButton);
    bottomLayout->addStretch(1);
    layout->addWidget(bottom);

    connect(m_joinButton, &QPushButton::clicked, this, &TournamentPreview::on_joinButton_clicked);
    connect(m_leaveButton, &QPushButton::clicked, this, &TournamentPreview::on_leaveButton_clicked);
    connect(m_infoButton, &QPushButton::clicked, this, &TournamentPreview::on_infoButton_clicked);
}

void TournamentPreview::retranslateForm()
{
    m_chooseInfoLabel->setText(tr("Please, choose a tournament in the list to your left!"));
    m_joinButton->setText(tr("Register"));
    m_leaveButton->setText(tr("Unregister"));
    m_infoButton->setText(tr("Info"));
}

// Passing the current model again returns early, so connections aren't doubled. A null model
// leaves the pane disconnected. The shown tournament isn't redrawn here; that waits for the next
// preview or model signal.
void TournamentPreview::setModel(TournamentsLobbyModel* model)
{
    if (model == m_model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (!m_model)
        return;
    connect(m_model, &TournamentsLobbyModel::tournamentUpdated, this, &TournamentPreview::onTournamentUpdated);
    connect(m_model, &TournamentsLobbyModel::tournamentRemoved, this, &TournamentPreview::onTournamentRemoved);
}

void TournamentPreview::clear()
{
    // Resetting the id to zero lets isCountingDown report false and lets showTournament start a
    // fresh timer.
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    m_currentId = -1;
    m_chooseInfoLabel->show();
    m_joinButton->hide();
    m_leaveButton->hide();
    m_infoButton->hide();
    m_headerLabel->setText(tr("Tournament"));
    // m_startsLabel is hidden with the rest; afterwards only updateCountdown shows it again.
    for (QLabel* label : { m_statusLabel, m_startsLabel, m_buyInLabel, m_potLabel, m_rulesLabel, m_durationLabel,
             m_pausesLabel, m_registeredLabel })
        label->hide();
}

void TournamentPreview::showTournament(const TournamentInfo& info)
{
    // The timer is started only when none runs, so repeated refreshes share one timer.
    if (m_timerId == 0)
        m_timerId = startTimer(countdownMs);
    // Join is shown only while the status is Open and info.flag is false, and Leave only while
    // Open and flag is true. Any other status hides both.
    const bool open = info.status == TournamentInfo::Open;
    m_joinButton->setVisible(open && !info.flag);
    m_leaveButton->setVisible(open && info.flag);
    m_chooseInfoLabel->hide();
    m_infoButton->show();
    // m_startsLabel is left out because updateCountdown, called at the end, decides whether it
    // shows.
    for (QLabel* label :
        { m_statusLabel, m_buyInLabel, m_potLabel, m_rulesLabel, m_durationLabel, m_pausesLabel, m_registeredLabel })
        label->show();

    m_headerLabel->setText(tr("%1").arg(info.name));
    m_statusLabel->setText(tr("Status: %1").arg(TournamentInfo::statusName(info.status)));
    m_buyInLabel->setText(tr("Buy-in: %1").arg(TournamentTexts::amountText(TournamentTexts::buyIn(info))));
    m_potLabel->setText(tr("Pot: %1").arg(TournamentTexts::amountText(info.prizePool())));
    m_rulesLabel->setText(tr("Rules: %1").arg(TableInfo::rulesetText(info.ruleset, info.minDoubles, info.maxDoubles)));
    m_durationLabel->setText(tr("Duration: %1").arg(TournamentInfo::roundsText(info)));
    m_pausesLabel->setText(tr("Pauses: %1").arg(info.breakText()));
    // The count is formatted from the registered number and maxPlayers through
    // TournamentRegisteredInfo, the same type the lobby filter tests for fullness.
    m_registeredLabel->setText(
        tr("Registered Players: %1").arg(TournamentRegisteredInfo { info.registered, info.maxPlayers }.text()));
    updateCountdown();
}

void TournamentPreview::showCurrent()
{
    const qint32 id = m_currentId;
    // A destroyed model leaves the QPointer null, which gives no record, and the pane then falls
    // back to clear.
    const std::optional<TournamentInfo> info = m_model ? m_model->tournamentInfo(id) : std::nullopt;
    if (info) {
        showTournament(*info);
    } else {
        clear();
    }
}

void TournamentPreview::updateCountdown()
{
    // The record is fetched again on every tick, so a status change hides the countdown even
    // before any update signal arrives. The timer itself keeps running.
    const std::optional<TournamentInfo> info = m_model ? m_model->tournamentInfo(m_currentId) : std::nullopt;
    if (info && (info->status == TournamentInfo::Open || info->status == TournamentInfo::Closed)) {
        m_startsLabel->setText(tr("Starts in: %1").arg(Utils::timeToStartTitle(info->start)));
        m_startsLabel->show();
    } else {
        m_startsLabel->hide();
    }
}

void TournamentPreview::onPreviewTournament(qint32 tournamentId)
{
    m_currentId = tournamentId;
    showCurrent();
}

void TournamentPreview::onTournamentUpdated(const TournamentInfo& ti)
{
    // The -1 check keeps an update whose id is -1 from refreshing a pane that shows nothing.
    if (ti.id == m_currentId && m_currentId != -1)
        showCurrent();
}

void TournamentPreview::onTournamentRemoved(qint32 tournamentId)
{
    if (tournamentId == m_currentId && m_currentId != -1)
        showCurrent();
}

void TournamentPreview::on_joinButton_clicked()
{
    // With no opener set, the click does nothing.
    if (m_controller && m_currentId != -1)
        m_controller->createJoinTournamentDialog(m_currentId);
}

void TournamentPreview::on_leaveButton_clicked()
{
    if (m_currentId != -1)
        emit unregisterTournament(m_currentId);
}

void TournamentPreview::on_infoButton_clicked()
{
    if (m_controller && m_currentId != -1)
        m_controller->createTournamentDetailDialog(m_currentId);
}

void TournamentPreview::timerEvent(QTimerEvent* event)
{
    // Only this pane's own countdown timer is handled here; any other timer id goes to the base
    // class.
    if (event->timerId() == m_timerId && m_timerId != 0) {
        updateCountdown();
        return;
    }
    QFrame::timerEvent(event);
}

void TournamentPreview::changeEvent(QEvent* event)
{
    // The null check skips retranslation while the widgets don't exist yet. Afterwards clear or
    // showCurrent rewrites the labels that hold data, because retranslateForm covers only the
    // fixed texts.
    if (event->type() == QEvent::LanguageChange && m_joinButton) {
        retranslateForm();
        if (m_currentId == -1)
            clear();
        else
            showCurrent();
    }
    QFrame::changeEvent(event);
}
