#pragma once

#include "domain/TournamentInfo.h"

#include <QFrame>
#include <QPointer>

class QLabel;
class TournamentDialogOpener;
class TournamentsLobbyModel;
class ULabel;
class UPushButton;

// The pane beside the tournament list: the selected tournament's facts, a live countdown to
// its start while registration is open or closed, and Register, Unregister and Info.
class TournamentPreview : public QFrame {
    Q_OBJECT
public:
    explicit TournamentPreview(QWidget* parent = nullptr);
    ~TournamentPreview() override;

    void setModel(TournamentsLobbyModel* model);
    void setController(TournamentDialogOpener* controller) { m_controller = controller; }

    qint32 currentTournament() const { return m_currentId; }
    bool isCountingDown() const { return m_timerId != 0; }

signals:
    void unregisterTournament(qint32 tournamentId);
    // Never emitted by the preview itself; the main window connects it to its deposit page.
    void deposit();

public slots:
    void onPreviewTournament(qint32 tournamentId);
    void onTournamentUpdated(const TournamentInfo& ti);
    void onTournamentRemoved(qint32 tournamentId);

private slots:
    void on_joinButton_clicked();
    void on_leaveButton_clicked();
    void on_infoButton_clicked();

protected:
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslateForm();
    void clear();
    void showTournament(const TournamentInfo& info);
    void showCurrent();
    void updateCountdown();

    TournamentDialogOpener* m_controller = nullptr;
    QPointer<TournamentsLobbyModel> m_model;
    qint32 m_currentId = -1;
    int m_timerId = 0;

    ULabel* m_headerLabel = nullptr;
    QLabel* m_chooseInfoLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QLabel* m_startsLabel = nullptr;
    QLabel* m_buyInLabel = nullptr;
    QLabel* m_potLabel = nullptr;
    QLabel* m_rulesLabel = nullptr;
    QLabel* m_durationLabel = nullptr;
    QLabel* m_pausesLabel = nullptr;
    QLabel* m_registeredLabel = nullptr;
    UPushButton* m_joinButton = nullptr;
    UPushButton* m_leaveButton = nullptr;
    UPushButton* m_infoButton = nullptr;
};
