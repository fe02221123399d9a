#pragma once

// The tournaments' one controller: owns the store, feeds it from the game connection,
// turns the player's register, unregister and detail requests into server requests and
// dialogs, and explains every refusal.

#include "domain/ServerTypes.h"
#include "domain/TournamentInfo.h"
#include "tournaments/InfoPage.h"
#include "tournaments/TournamentDialogOpener.h"

#include <QObject>
#include <QPointer>

#include <optional>

class ConnectionManager;
class TableModel;
class TournamentsHost;
class TournamentsLobbyModel;
class TournamentsLobbyWindow;
class QWidget;

class TournamentsController : public QObject, public TournamentDialogOpener {
    Q_OBJECT
public:
    // What a refusal leads to.
    enum class RefusalAction {
        AskExtendedAnswer, // the server explains later
        AskDeposit,
        OfferCompleteRegistration,
        Nothing,
        WarnNamed, // a warning naming the tournament, only for a known one
    };

    // pages makes the information pages of the windows and dialogs; empty for the web engine's.
    TournamentsController(
        ConnectionManager* connection, TournamentsHost* host, QObject* parent = nullptr, InfoPageFactory pages = {});
    ~TournamentsController() override;

    TournamentsLobbyModel* lobbyModel() const { return m_lobbyModel; }
    // A new window on the lobby model; the caller owns it.
    TournamentsLobbyWindow* createLobbyWindow() const;
    void setTableModel(TableModel* tableModel);
    // Nothing for a tournament the lobby does not (or no longer) hold.
    std::optional<TournamentInfo> tournamentInfo(qint32 tournamentId) const;

    // Context "TournamentsController"; empty for a reason outside 0..6.
    static QString tmntRegisterFailedReasonText(int reason);
    static RefusalAction refusalAction(int reason);
    // 1 (insufficient funds) when bet + fee exceeds the balance, else 0; 64-bit cents.
    static int joinType(const TournamentInfo& tournament, qint64 balance);

public slots:
    void createTournamentDetailDialog(qint32 tournamentId) override;
    void createJoinTournamentDialog(qint32 tournamentId) override;
    void onTournamentRegister(qint32 tournamentId);
    void onTournamentUnregister(qint32 tournamentId);
    void getTournamentHighscores(qint32 tournamentId);

signals:
    // After the lobby model has applied the changes.
    void updateTournamentInfo(qint32 tournamentId, const TournamentInfoUpdates& updates);
    // A tournament the player is registered in was aborted.
    void playerTournamentAborted(qint32 tournamentId);

private slots:
    void onTournamentRegisterFailed(qint32 tournamentId, tmnt_register_failed_reason::enum_t reason);
    void onTournamentUnregisterFailed(qint32 tournamentId, tmnt_register_failed_reason::enum_t reason);
    void onExtendedTournamentRegisterResponse(qint32 tournamentId, const extended_tournament_register_response& ext);
    void onAccountNeeded();
    void onTournamentStatusChanged(
        qint32 tournamentId, TournamentInfo::status_t oldStatus, TournamentInfo::status_t newStatus);

private:
    QWidget* findLobbyWidget() const;
    void askDeposit(const QString& text);

    ConnectionManager* m_connection; // not owned
    TournamentsHost* m_host; // not owned
    TournamentsLobbyModel* m_lobbyModel; // child
    QPointer<TableModel> m_tableModel;
    InfoPageFactory m_pages;
};
