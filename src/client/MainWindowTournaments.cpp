// The tournaments in the main window: the controller and its host, tab 2, the preview and the
// upcoming box in the side frame, and the notices about the player's tournaments.

#include "client/MainWindowTournaments.h"
#include "client/ClientLog.h"
#include "client/MainWindow.h"
#include "client/TablePages.h"
#include "game/GameController.h"
#include "tournaments/ComingTournamentsWidget.h"
#include "tournaments/TournamentPreview.h"
#include "tournaments/TournamentsController.h"
#include "tournaments/TournamentsLobbyModel.h"
#include "tournaments/TournamentsLobbyWindow.h"
#include "ui/ModelessMsgBox.h"
#include "ui/UTabWidget.h"
#include "web/UrlHandler.h"

#include <QLabel>
#include <QMetaObject>

MainWindowTournamentsHost::MainWindowTournamentsHost(MainWindow* window)
    : TournamentsHost(window)
    , m_window(window)
{
    connect(window, &MainWindow::tableWatched, this, &TournamentsHost::tableWatched);
}

// These overrides only read from, or forward to, the main window.
QWidget* MainWindowTournamentsHost::lobbyWidget() const
{
    return m_window->form().lobbyWidget;
}

QWidget* MainWindowTournamentsHost::messageBoxParent() const
{
    return m_window;
}

qint64 MainWindowTournamentsHost::balance() const
{
    return m_window->accountBalance();
}

void MainWindowTournamentsHost::onDeposit()
{
    m_window->onDeposit();
}

void MainWindowTournamentsHost::offerCompleteRegistration(int form)
{
    m_window->offerCompleteRegistration(form);
}

void MainWindowTournamentsHost::watchTable(qint32 tableId)
{
    m_window->tablePages().watchTable(tableId);
}

void MainWindowTournamentsHost::onUserMenuRequested(const QString& playerName, const QPoint& globalPos)
{
    m_window->onUserMenuRequested(playerName, globalPos);
}

void MainWindowTournamentsHost::openUrl(const QString& url)
{
    m_window->urlHandler()->openUrl(url);
}

// The queued call runs from the event loop, after the caller has returned and could connect.
// Because the page is the context object, the call is dropped if the page is deleted first.
void PlainInfoPage::load(const QUrl& url)
{
    setProperty("pageUrl", url);
    // Reported later, as a real page does.
    QMetaObject::invokeMethod(
        this, [this] { emit loadFinished(true); }, Qt::QueuedConnection);
}

// Each call of the returned factory makes a new page under the given parent.
InfoPageFactory plainInfoPages()
{
    return [](QWidget* parent) -> InfoPage* { return new PlainInfoPage(parent); };
}

// When no tournament pages are supplied, plain pages are used.
void MainWindow::setUpTournaments()
{
    m_tournamentsHost = new MainWindowTournamentsHost(this);
    m_tournamentsController = new TournamentsController(&m_connection, m_tournamentsHost, m_ui->lobbyWidget,
        m_seams.tournamentPages ? m_seams.tournamentPages : plainInfoPages());
    TournamentsLobbyModel* model = m_tournamentsController->lobbyModel();
    // The coming events and the game controller read the same store.
    if (!m_tournamentLobby)
        m_tournamentLobby = model->gameLobby();
    if (!m_tournamentSchedule)
        m_tournamentSchedule = model->scheduleSource();
    connect(m_tournamentsController, &TournamentsController::playerTournamentAborted, this,
        &MainWindow::onPlayerTournamentAborted);
    // After the controller's own connection, which takes the registration back.
    connect(&m_connection, &ConnectionManager::playerDiscardedFromTournament, this,
        &MainWindow::onPlayerDiscardedFromTournament);
    // New tournaments release discards that arrived before the tournament was known.
    connect(model, &TournamentsLobbyModel::tournamentAdded, this, &MainWindow::onTournamentAdded);
}

// Wires the upcoming box, the lobby window and the preview to one controller and model. It returns
// the lobby window as the tab's page.
QWidget* MainWindow::displayTournaments(TableModel* tables)
{
    TournamentsController* controller = m_tournamentsController;
    TournamentsLobbyModel* model = controller->lobbyModel();

    ComingTournamentsWidget* coming = m_ui->comingTournaments;
    coming->setModel(model);
    coming->setController(controller);
    connect(coming, &ComingTournamentsWidget::unregisterTournament, &m_connection,
        &ConnectionManager::unregister_tournament_request);

    m_tournamentsLobbyWindow = controller->createLobbyWindow();
    // The lobby window becomes a child of the lobby widget and is deleted with it.
    m_tournamentsLobbyWindow->setParent(m_ui->lobbyWidget);
    connect(m_tournamentsLobbyWindow, &TournamentsLobbyWindow::launchBrowser, m_urlHandler, &UrlHandler::openUrl);

    TournamentPreview* preview = m_ui->tournamentPreview;
    connect(preview, &TournamentPreview::unregisterTournament, &m_connection,
        &ConnectionManager::unregister_tournament_request);
    connect(preview, &TournamentPreview::deposit, this, &MainWindow::onDeposit);
    preview->setController(controller);
    preview->setModel(model);
    connect(m_tournamentsLobbyWindow, &TournamentsLobbyWindow::tournamentSelected, preview,
        &TournamentPreview::onPreviewTournament);
    connect(m_tournamentsLobbyWindow, &TournamentsLobbyWindow::tournamentActivated, controller,
        &TournamentsController::createTournamentDetailDialog);
    controller->setTableModel(tables);
    return m_tournamentsLobbyWindow;
}

// A discard can arrive before its tournament is in the model, so it waits in the map. A later
// discard for the same id replaces the earlier one.
void MainWindow::onPlayerDiscardedFromTournament(qint32 tournamentId, MttDiscardedReason::enum_t reason)
{
    if (m_tournamentsController->lobbyModel()->hasTournament(tournamentId))
        showDiscardedFromTournament(tournamentId, reason);
    else
        m_pendingTournamentDiscards.insert(tournamentId, reason);
}

// The entry is erased before showing, so each pending discard is shown at most once.
void MainWindow::onTournamentAdded(const TournamentInfo& info)
{
    const auto pending = m_pendingTournamentDiscards.find(info.id);
    if (pending == m_pendingTournamentDiscards.end())
        return;
    const MttDiscardedReason::enum_t reason = pending.value();
    m_pendingTournamentDiscards.erase(pending);
    showDiscardedFromTournament(info.id, reason);
}

// Nothing is shown when the tournament is unknown to the controller or the reason is neither of
// the two handled values.
void MainWindow::showDiscardedFromTournament(qint32 tournamentId, MttDiscardedReason::enum_t reason)
{
    const std::optional<TournamentInfo> info = m_tournamentsController->tournamentInfo(tournamentId);
    if (!info)
        return;
    QString text;
    if (reason == 0)
        text = tr("Unfortunately you were among the last players to register for tournament '%1' and you have "
                  "been\n unregistered to make sure every tournament table has exactly four players. Your buy-in "
                  "and fee will be repaid.")
                   .arg(info->name);
    else if (reason == 1)
        text = tr("You have been unregistered from tournament '%1' because you were offline when the registration "
                  "closed.")
                   .arg(info->name);
    if (text.isEmpty())
        return;
    // The name comes from the server.
    auto* box = ModelessMsgBox::information(this, tr("Information"), text);
    // Plain text keeps any markup in the tournament name literal.
    box->textLabel()->setTextFormat(Qt::PlainText);
}

// Closing a score dialog reopens the tournament's detail dialog. The other arguments are ignored.
void MainWindow::onTournamentScoreDialogClosed(qint32 tournamentId, qint32, bool)
{
    m_tournamentsController->createTournamentDetailDialog(tournamentId);
}
