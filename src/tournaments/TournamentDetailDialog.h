/*
 * Declares the window for one tournament and its interface with the code that owns it. Inbound
 * slots take tournament records, removals, prize configurations, rankings and watch confirmations
 * for a tournament id. Outbound signals carry register, unregister, table-watch, user-menu and
 * browser requests. The dialog holds a copy of the last record, a ranking model and a prize model,
 * the last prize configuration, and one label-and-button row per listed table. A possibly shared
 * table model is held through a QPointer. The public accessors expose this state so callers and
 * tests can read it without reaching into the widgets.
 */
#pragma once

#include "domain/ServerTypes.h"
#include "domain/TournamentInfo.h"
#include "tournaments/InfoPage.h"
// Declares the meta type of the position ranges before the slots below use it.
#include "tournaments/TournamentPrizeStructureModel.h"
#include "ui/MahjongDialog.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <map>
#include <memory>

class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTreeView;
class TableModel;
class TournamentPlayerFilter;
class TournamentRankingModel;
class UPushButton;

// The window of one tournament: its facts, a round box with countdowns while it runs, the
// players or standings, the payout before the start or its tables while seated or playing,
// its information page, and Register or Unregister. It asks the server nothing itself.
class TournamentDetailDialog : public MahjongDialog {
    Q_OBJECT
public:
    // The page factory defaults to an empty one, so callers that have no information page can omit
    // it.
    explicit TournamentDetailDialog(QWidget* parent = nullptr, InfoPageFactory pages = {});
    ~TournamentDetailDialog() override;

    void setTournament(const TournamentInfo& info);
    void setTableModel(TableModel* model);

    qint32 tournamentId() const { return m_tournament.id; }
    const TournamentInfo& tournament() const { return m_tournament; }
    bool tournamentExists() const { return m_tournamentExists; }
    // A nonzero m_timerId is the only thing that counts as refreshing, so a stopped timer must
    // reset the field to zero.
    bool isRefreshing() const { return m_timerId != 0; }
    bool holdsTablesSubscription() const { return m_tablesSubscribed; }
    // The set is returned by value, so a caller can't change the dialog's pending ids through it.
    QSet<qint32> pendingWatches() const { return m_pendingWatches; }
    TournamentRankingModel* rankingModel() const { return m_rankingModel; }
    TournamentPrizeStructureModel* prizeModel() const { return m_prizeModel; }
    InfoPage* infoPage() const { return m_webView; }
    // The table ids listed, ascending.
    QList<qint32> listedTables() const;

    // The lobby path of the tournament's tables.
    static QString tablesPath(qint32 tournamentId);
    // The two round-box texts for a record at the current server time.
    struct RoundTexts {
        bool shown = false;
        QString currentRound;
        QString nextBreak;
        bool keepNextBreak = false; // Paused in the last round: the label keeps its text
    };
    static RoundTexts roundTexts(const TournamentInfo& info);

signals:
    void registerTournament(qint32 tournamentId);
    void unregisterTournament(qint32 tournamentId);
    void userMenuRequested(const QString& name, const QPoint& pos);
    void watchTable(qint32 tableId);
    void launchBrowser(const QString& url);

public slots:
    void onTournamentUpdated(const TournamentInfo& info);
    void onTournamentRemoved(qint32 tournamentId);
    void onTournamentPrizeConfiguration(qint32 tournamentId, const tournament_prize_configuration_t& configuration);
    void onTournamentRankings(qint32 tournamentId, const TournamentRankings& rankings);
    void onTableWatched(qint32 tableId);

private slots:
    void onJoinButtonClicked();
    void onLeaveButtonClicked();
    void onPlayerListContextMenu(const QPoint& pos);
    void onFreeTextSearchChanged(const QString& text);
    void onTableAdded(qint32 tableId);
    void onTableRemoved(qint32 tableId);
    void onTableClicked(qint32 tableId);
    void onLoadFinished(bool ok);
    void onLinkClicked(const QUrl& url);
    void onModelDestroyed(QObject* model);

protected:
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Both widgets are owned through unique_ptr, so erasing a map entry deletes that table's label
    // and button with it.
    struct TableRow {
        std::unique_ptr<QLabel> label;
        std::unique_ptr<UPushButton> button;
    };

    void buildForm(const InfoPageFactory& pages);
    void retranslateForm();
    void updateTexts();
    void updateButtons();
    void updateStartsIn();
    void updateRoundInfo();
    void updatePrizeStructure();
    void subscribeTables();
    void unsubscribeTables();
    void fitTableList();

    // Keyed by table id; std::map iterates keys in ascending order, the order listedTables
    // reports.
    std::map<qint32, TableRow> m_tableRows;
    TournamentRankingModel* m_rankingModel = nullptr;
    // The last record passed in; tournamentId and tournament read it, so they stay valid after the
    // tournament is removed.
    TournamentInfo m_tournament;
    // Zero means no timer is running.
    int m_timerId = 0;
    // Starts true; it is the only state that tournamentExists reports.
    bool m_tournamentExists = true;
    TournamentPlayerFilter* m_playerFilter = nullptr;
    // QPointer turns null when the TableModel is destroyed, so every use must check it first.
    QPointer<TableModel> m_tableModel;
    bool m_tablesSubscribed = false;
    TournamentPrizeStructureModel* m_prizeModel = nullptr;
    // The last configuration received, kept so that a payout structure can later be chosen from
    // it.
    tournament_prize_configuration_t m_prizeConfiguration;
    bool m_closeRequested = false;
    // Ids of tables whose watch has been asked for; onTableWatched receives the matching
    // confirmations.
    QSet<qint32> m_pendingWatches;

    QFrame* m_contentFrame = nullptr;
    QFrame* m_removedContainer = nullptr;
    QLabel* m_removedLabel = nullptr;
    QFrame* m_contentContainer = nullptr;
    QGroupBox* m_informationContainer = nullptr;
    QLabel* m_rulesLabel = nullptr;
    QLabel* m_startsLabel = nullptr;
    QLabel* m_durationLabel = nullptr;
    QLabel* m_pausesLabel = nullptr;
    QLabel* m_buyInLabel = nullptr;
    QLabel* m_potLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QLabel* m_registeredLabel = nullptr;
    QLabel* m_minimumLabel = nullptr;
    QLabel* m_maximumLabel = nullptr;
    QLabel* m_registrationCloseLabel = nullptr;
    QGroupBox* m_tournamentInPlayContainer = nullptr;
    QLabel* m_currentRoundLabel = nullptr;
    QLabel* m_nextBreakLabel = nullptr;
    QFrame* m_playersHeaderFrame = nullptr;
    QLabel* m_playersHeader = nullptr;
    QTreeView* m_playerList = nullptr;
    QFrame* m_payoutAndTablesHeaderFrame = nullptr;
    QLabel* m_payoutAndTablesHeader = nullptr;
    QTreeView* m_prizeList = nullptr;
    QScrollArea* m_tableListScrollArea = nullptr;
    QGridLayout* m_tableListLayout = nullptr;
    QLabel* m_findLabel = nullptr;
    QLineEdit* m_freeTextSearch = nullptr;
    UPushButton* m_joinButton = nullptr;
    UPushButton* m_leaveButton = nullptr;
    InfoPage* m_webView = nullptr;
};
