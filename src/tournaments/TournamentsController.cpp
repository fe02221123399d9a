/*
 * Wires the tournament service's signals into the lobby model and into this controller, then turns
 * the player's actions into server requests and modeless dialogs. Snapshots and updates reach the
 * model first, updates are relayed through updateTournamentInfo, and each snapshot or update
 * triggers a ranking-list request. Detail and join dialogs are children of the host's lobby widget
 * and are found again by an object name built from the tournament id, so a second request for the
 * same tournament only raises the open dialog. Register refusals go through refusalAction to a
 * follow-up query, a deposit question, the host's registration offer or a warning naming the
 * tournament.
 */
#include "tournaments/TournamentsController.h"

#include "lobby/TableModel.h"
#include "server/ConnectionManager.h"
#include "server/ConnectionServices.h"
#include "tournaments/JoinDialog.h"
#include "tournaments/TournamentDetailDialog.h"
#include "tournaments/TournamentsHost.h"
#include "tournaments/TournamentsLobbyModel.h"
#include "tournaments/TournamentsLobbyWindow.h"
#include "tournaments/TournamentsLog.h"
#include "ui/ModelessMsgBox.h"

#include <QLabel>
#include <QWidget>

// The lobby model is made here with the controller as parent, so it lives exactly as long as the
// controller; the connection and the host are plain pointers that are not owned.
TournamentsController::TournamentsController(
    ConnectionManager* connection, TournamentsHost* host, QObject* parent, InfoPageFactory pages)
    : QObject(parent)
    , m_connection(connection)
    , m_host(host)
    , m_lobbyModel(new TournamentsLobbyModel(this))
    , m_pages(std::move(pages))
{
    using TS = TournamentService;
    // Snapshot and update each have more than one receiver below, so their member-function
    // pointers are named once.
    TournamentService* tournaments = &m_connection->tournaments();
    const auto snapshot = &TS::tournamentSnapshotReceived;
    const auto update = &TS::tournamentUpdated;
    // Order matters: receivers run in connection order, so the model has each change
    // before the relay and the ranking request.
    connect(tournaments, snapshot, m_lobbyModel, &TournamentsLobbyModel::addOrUpdateTournament);
    connect(tournaments, update, m_lobbyModel, &TournamentsLobbyModel::updateTournamentInfo);
    connect(tournaments, update, this, &TournamentsController::updateTournamentInfo);
    // Each snapshot asks for the ranking list of its tournament; the rest of the info is not used
    // by this receiver.
    connect(tournaments, snapshot, this, [this](const TournamentInfo& info) { getTournamentHighscores(info.id); });
    // Being discarded from a tournament clears the registered flag the same way a successful
    // unregister does; the discard reason is ignored.
    connect(m_connection, &ConnectionManager::playerDiscardedFromTournament, m_lobbyModel,
        [model = m_lobbyModel](qint32 id, MttDiscardedReason::enum_t) { model->onTournamentUnregisterSuccess(id); });
    // The model emits this only for a real change from a set status; the slot acts only on
    // Aborted.
    connect(m_lobbyModel, &TournamentsLobbyModel::tournamentStatusChanged, this,
        &TournamentsController::onTournamentStatusChanged);
    connect(tournaments, &TS::tournamentRegisterFailed, this, &TournamentsController::onTournamentRegisterFailed);
    connect(tournaments, &TS::tournamentUnregisterFailed, this, &TournamentsController::onTournamentUnregisterFailed);
    connect(tournaments, &TS::tournamentExtendedRegisterResponse, this,
        &TournamentsController::onExtendedTournamentRegisterResponse);
    // Every update also asks for a fresh ranking list, after the model and the relay above have
    // seen it.
    connect(
        tournaments, update, this, [this](qint32 id, const TournamentInfoUpdates&) { getTournamentHighscores(id); });
    connect(tournaments, &TS::tournamentRemoved, m_lobbyModel, &TournamentsLobbyModel::onTournamentRemoved);
    connect(tournaments, &TS::notifyRegistered, m_lobbyModel, &TournamentsLobbyModel::onRegisteredNotification);
    connect(
        tournaments, &TS::tournamentRegisterSuccess, m_lobbyModel, &TournamentsLobbyModel::onTournamentRegisterSuccess);
    connect(tournaments, &TS::tournamentUnregisterSuccess, m_lobbyModel,
        &TournamentsLobbyModel::onTournamentUnregisterSuccess);
    connect(tournaments, &TS::tournamentLeaveSuccess, m_lobbyModel, &TournamentsLobbyModel::onTournamentLeaveSuccess);
}

TournamentsController::~TournamentsController() = default;

// The window has no parent and shares the one lobby model with every other window made here.
TournamentsLobbyWindow* TournamentsController::createLobbyWindow() const
{
    auto* window = new TournamentsLobbyWindow(nullptr, m_pages);
    window->setModel(m_lobbyModel);
    return window;
}

// Kept in a QPointer, so a table model deleted elsewhere reads as null when a later detail dialog
// is given it.
void TournamentsController::setTableModel(TableModel* tableModel)
{
    m_tableModel = tableModel;
}

// A copy of the record, so it stays valid after the tournament is removed.
std::optional<TournamentInfo> TournamentsController::tournamentInfo(qint32 tournamentId) const
{
    return m_lobbyModel->tournamentInfo(tournamentId);
}

// Codes 0 through 6 have translated texts; any other code gives an empty string, which leaves the
// unregister warning with only its first line.
QString TournamentsController::tmntRegisterFailedReasonText(int reason)
{
    switch (reason) {
    case 0:
        return tr("Failed");
    case 1:
        return tr("Denied");
    case 2:
        return tr("Insufficient Funds");
    case 3:
        return tr("Tournament is full");
    case 4:
        return tr("Access Denied");
    case 5:
        return tr("Already Registered");
    case 6:
        return tr("Tournament is running");
    default:
        return QString();
    }
}

// Codes 1, 2, 4 and 5 get their own handling; 0, 3, 6 and every unknown code fall to the named
// warning, whose wording onTournamentRegisterFailed picks.
TournamentsController::RefusalAction TournamentsController::refusalAction(int reason)
{
    switch (reason) {
    case 1:
        return RefusalAction::AskExtendedAnswer;
    case 2:
        return RefusalAction::AskDeposit;
    case 4:
        return RefusalAction::OfferCompleteRegistration;
    case 5:
        return RefusalAction::Nothing;
    default:
        return RefusalAction::WarnNamed;
    }
}

// Example: bet 900 plus fee 100 against a balance of 999 gives 1000 > 999, so 1; a balance of
// exactly 1000 gives 0.
int TournamentsController::joinType(const TournamentInfo& tournament, qint64 balance)
{
    return TournamentsLobbyModel::buyIn(tournament) > balance ? 1 : 0;
}

// A missing host and a host without a lobby widget both end in a warning and null, which makes
// both dialog creators return without showing anything.
QWidget* TournamentsController::findLobbyWidget() const
{
    QWidget* host = m_host ? m_host->lobbyWidget() : nullptr;
    if (!host)
        qCWarning(lcTournaments) << "couldn't find widget 'lobbyWidget'";
    return host;
}

// Nothing opens for an id the lobby does not hold. The name "detailmtt" plus the id is how an open
// dialog is found again among the lobby widget's descendants; only a newly made dialog is wired,
// seeded and sent the ranking and prize requests, while an existing one is just shown and raised.
void TournamentsController::createTournamentDetailDialog(qint32 tournamentId)
{
    const std::optional<TournamentInfo> info = m_lobbyModel->tournamentInfo(tournamentId);
    if (!info)
        return;
    QWidget* host = findLobbyWidget();
    if (!host)
        return;
    const QString name = QStringLiteral("detailmtt%1").arg(tournamentId);
    auto* dialog = host->findChild<TournamentDetailDialog*>(name);
    if (!dialog) {
        dialog = new TournamentDetailDialog(host, m_pages);
        connect(m_lobbyModel, &TournamentsLobbyModel::tournamentUpdated, dialog,
            &TournamentDetailDialog::onTournamentUpdated);
        connect(m_lobbyModel, &TournamentsLobbyModel::tournamentRemoved, dialog,
            &TournamentDetailDialog::onTournamentRemoved);
        // Connected before the requests below go out, so their answers find the dialog listening.
        connect(&m_connection->tournaments(), &TournamentService::tournamentRankings, dialog,
            &TournamentDetailDialog::onTournamentRankings);
        connect(dialog, &TournamentDetailDialog::registerTournament, this,
            &TournamentsController::createJoinTournamentDialog);
        connect(dialog, &TournamentDetailDialog::unregisterTournament, this,
            &TournamentsController::onTournamentUnregister);
        connect(dialog, &TournamentDetailDialog::userMenuRequested, m_host, &TournamentsHost::onUserMenuRequested);
        connect(dialog, &TournamentDetailDialog::watchTable, m_host, &TournamentsHost::watchTable);
        connect(&m_connection->tournaments(), &TournamentService::tournamentPrizeConfiguration, dialog,
            &TournamentDetailDialog::onTournamentPrizeConfiguration);
        connect(m_host, &TournamentsHost::tableWatched, dialog, &TournamentDetailDialog::onTableWatched);
        connect(dialog, &TournamentDetailDialog::launchBrowser, m_host, &TournamentsHost::openUrl);
        // The dialog starts from the copy taken at the top; later changes reach it through the
        // model's tournamentUpdated.
        dialog->setTournament(*info);
        dialog->setTableModel(m_tableModel);
        m_connection->tournaments().get_tournament_ranking_list(tournamentId);
        m_connection->tournaments().query_tournament_prize_configuration(tournamentId);
        dialog->setObjectName(name);
        // Closing destroys the dialog, so the next request for this tournament builds, wires and
        // seeds a new one.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog->showAndRaise(true);
}

// Same lookup as the detail dialog, under the name "joinmtt" plus the id. m_host is not null here,
// since findLobbyWidget returns null without it. The join type is computed once from the balance
// at creation, so an already open dialog keeps the type it was made with.
void TournamentsController::createJoinTournamentDialog(qint32 tournamentId)
{
    const std::optional<TournamentInfo> info = m_lobbyModel->tournamentInfo(tournamentId);
    if (!info)
        return;
    QWidget* host = findLobbyWidget();
    if (!host)
        return;
    const QString name = QStringLiteral("joinmtt%1").arg(tournamentId);
    auto* dialog = host->findChild<JoinDialog*>(name);
    if (!dialog) {
        // The dialog keeps its own copy; the model's record goes with the tournament.
        dialog = new JoinDialog(host, *info, joinType(*info, m_host->balance()));
        connect(dialog, &JoinDialog::deposit, this, &TournamentsController::onAccountNeeded);
        connect(dialog, &JoinDialog::registerTournament, this, &TournamentsController::onTournamentRegister);
        connect(m_lobbyModel, &TournamentsLobbyModel::tournamentRemoved, dialog, &JoinDialog::onTournamentRemoved);
        dialog->setObjectName(name);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog->showAndRaise(true);
}

// Only sends the request; success reaches the lobby model and failure reaches
// onTournamentRegisterFailed through the connections made in the constructor.
void TournamentsController::onTournamentRegister(qint32 tournamentId)
{
    m_connection->tournaments().register_tournament_request(tournamentId);
}

void TournamentsController::onTournamentUnregister(qint32 tournamentId)
{
    m_connection->tournaments().unregister_tournament_request(tournamentId);
}

// Also run for every snapshot and update, through the constructor's connections.
void TournamentsController::getTournamentHighscores(qint32 tournamentId)
{
    m_connection->tournaments().get_tournament_ranking_list(tournamentId);
}

// Without a message-box parent the question is dropped. The box is modeless, so the answer arrives
// in the finished handler; the QPointer lets the handler see that the controller was destroyed
// meanwhile, and only Yes opens the deposit page.
void TournamentsController::askDeposit(const QString& text)
{
    QWidget* parent = m_host ? m_host->messageBoxParent() : nullptr;
    if (!parent)
        return;
    auto* box = ModelessMsgBox::question(parent, tr("Register for tournament"), text,
        QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes);
    box->textLabel()->setTextFormat(Qt::PlainText);
    QPointer<TournamentsController> self(this);
    ModelessMsgBox::setFinishedHandler(box, [self](int result) {
        if (self && result == QDialogButtonBox::Yes)
            self->onAccountNeeded();
    });
}

// Codes 3 and 6 get their own wording and every other named-warning code the general one; for
// example, code 3 gives the "is full" text with the tournament's name. The warning is dropped when
// the tournament has left the lobby or no parent exists.
void TournamentsController::onTournamentRegisterFailed(qint32 tournamentId, tmnt_register_failed_reason::enum_t reason)
{
    switch (refusalAction(int(reason))) {
    case RefusalAction::AskExtendedAnswer:
        m_connection->tournaments().query_extended_tournament_registration_response(tournamentId);
        return;
    case RefusalAction::AskDeposit:
        askDeposit(tr("You don't have enough money on your account to join the tournament.\n"
                      "Do you want to make a deposit now?"));
        return;
    case RefusalAction::OfferCompleteRegistration:
        if (m_host)
            m_host->offerCompleteRegistration(2);
        return;
    case RefusalAction::Nothing:
        return;
    case RefusalAction::WarnNamed:
        break;
    }
    const std::optional<TournamentInfo> info = m_lobbyModel->tournamentInfo(tournamentId);
    QWidget* parent = m_host ? m_host->messageBoxParent() : nullptr;
    if (!info || !parent)
        return;
    QString text;
    if (reason == tmnt_register_failed_reason::enum_t(3))
        text = tr("Tournament '%1' is full").arg(info->name);
    else if (reason == tmnt_register_failed_reason::enum_t(6))
        text = tr("Tournament '%1' has already started").arg(info->name);
    else
        text = tr("Registration for '%1' failed").arg(info->name);
    auto* box = ModelessMsgBox::warning(parent, tr("Register for tournament"), text);
    box->textLabel()->setTextFormat(Qt::PlainText);
}

// The tournament id is not used; the reason text comes from tmntRegisterFailedReasonText, empty
// for codes outside 0..6.
void TournamentsController::onTournamentUnregisterFailed(qint32, tmnt_register_failed_reason::enum_t reason)
{
    QWidget* parent = m_host ? m_host->messageBoxParent() : nullptr;
    if (!parent)
        return;
    auto* box = ModelessMsgBox::warning(parent, tr("Unregister from tournament"),
        tr("Unregister from tournament failed!\n%1").arg(tmntRegisterFailedReasonText(int(reason))));
    box->textLabel()->setTextFormat(Qt::PlainText);
}

// Three cases by the size of ext: exactly one entry asks about a deposit with Yes and No, none
// gives the plain failure text, and two or more give an HTML list. Nothing shows when the
// tournament has left the lobby or there is no parent.
void TournamentsController::onExtendedTournamentRegisterResponse(
    qint32 tournamentId, const extended_tournament_register_response& ext)
{
    const std::optional<TournamentInfo> info = m_lobbyModel->tournamentInfo(tournamentId);
    QWidget* parent = m_host ? m_host->messageBoxParent() : nullptr;
    if (!info || !parent)
        return;
    const QString title = tr("Register for tournament");
    if (ext.size() == 1) {
        auto* box = ModelessMsgBox::information(parent, title,
            tr("You have to make at least one real money deposit before playing '%1'.\n"
               "Do you want to make a deposit now?")
                .arg(info->name),
            QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes);
        box->textLabel()->setTextFormat(Qt::PlainText);
        QPointer<TournamentsController> self(this);
        ModelessMsgBox::setFinishedHandler(box, [self](int result) {
            if (self && result == QDialogButtonBox::Yes)
                self->onAccountNeeded();
        });
        return;
    }
    if (ext.empty()) {
        auto* box = ModelessMsgBox::information(parent, title, tr("Registration for '%1' failed").arg(info->name));
        box->textLabel()->setTextFormat(Qt::PlainText);
        return;
    }
    // Rich text for the list: the server's name must not bring markup of its own.
    QString text = tr("To play '%1' you have to").arg(info->name.toHtmlEscaped());
    text += QStringLiteral("<ul style=\"margin-top: 5px;\">");
    // One list item per entry of ext, each with the same text; the entries' contents are not read.
    for (std::size_t i = 0; i < ext.size(); ++i)
        text += QStringLiteral("<li>") + tr("deposit money").toHtmlEscaped() + QStringLiteral("</li>");
    text += QStringLiteral("</ul>");
    auto* box = ModelessMsgBox::information(parent, title, text);
    box->textLabel()->setTextFormat(Qt::RichText);
}

// Without a host the request to deposit goes nowhere.
void TournamentsController::onAccountNeeded()
{
    if (m_host)
        m_host->onDeposit();
}

// Every change is logged; only a change to Aborted for a tournament whose registered flag is set
// emits playerTournamentAborted, and a tournament already gone from the lobby emits nothing.
void TournamentsController::onTournamentStatusChanged(
    qint32 tournamentId, TournamentInfo::status_t oldStatus, TournamentInfo::status_t newStatus)
{
    qCDebug(lcTournaments).noquote() << "Tournament status changed: id" << tournamentId
                                     << TournamentInfo::statusName(oldStatus) + QStringLiteral(" -> ")
            + TournamentInfo::statusName(newStatus);
    if (newStatus != TournamentInfo::Aborted)
        return;
    const TournamentInfo* info = m_lobbyModel->findTournament(tournamentId);
    if (info && info->flag)
        emit playerTournamentAborted(tournamentId);
}
