#pragma once

#include "domain/TournamentInfo.h"

#include <QFrame>
#include <QList>
#include <QPointer>

#include <map>
#include <memory>

class QGridLayout;
class TournamentDialogOpener;
class TournamentsLobbyModel;
class ULabel;
class UPushButton;

// The "Upcoming tournaments" box: the open tournaments whose registration closes soonest, each
// with Register or Unregister and Info. Rows are rebuilt only when the sequence of ids
// changes; between rebuilds only the register buttons follow the registered flag.
class ComingTournamentsWidget : public QFrame {
    Q_OBJECT
public:
    explicit ComingTournamentsWidget(QWidget* parent = nullptr);
    ~ComingTournamentsWidget() override;

    void setModel(TournamentsLobbyModel* model);
    void setController(TournamentDialogOpener* controller) { m_controller = controller; }

    // The ids shown, in display order.
    QList<qint32> shownIds() const;
    // Open tournaments by (close of registration, id), at most limit of them.
    static QList<TournamentInfo> upcoming(const TournamentsLobbyModel& model, int limit);

signals:
    void unregisterTournament(qint32 tournamentId);

public slots:
    void onTournamentAdded(const TournamentInfo& info);
    void onTournamentUpdated(const TournamentInfo& ti);
    void onTournamentRemoved(qint32 tournamentId);

private slots:
    void onJoinLeaveButtonClicked(qint32 tournamentId);
    void onInfoButtonClicked(qint32 tournamentId);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct FrameDeleter {
        void operator()(QFrame* frame) const;
    };
    struct Row {
        bool registered = false;
        std::unique_ptr<QFrame, FrameDeleter> frame;
        UPushButton* joinLeaveButton = nullptr;
        UPushButton* infoButton = nullptr;
    };

    void buildForm();
    void refresh();
    Row makeRow(const TournamentInfo& info);
    void setButtonTexts(Row& row);

    const int m_rowLimit = 3;
    std::map<qint32, Row> m_rows;
    QList<TournamentInfo> m_shown;
    TournamentDialogOpener* m_controller = nullptr;
    QPointer<TournamentsLobbyModel> m_model;

    ULabel* m_headerLabel = nullptr;
    QGridLayout* m_tournamentListLayout = nullptr;
};
