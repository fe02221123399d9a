#pragma once

#include "domain/TournamentInfo.h"
#include "ui/MahjongDialog.h"

class QLabel;
class UPushButton;
class WrappedLabelFitter;

// The confirmation step of a tournament registration: the tournament's facts, what
// accepting means, and Accept (type 0) or Deposit (type 1). The dialog keeps its own copy
// of the record, so a tournament that leaves the lobby cannot leave it reading freed data;
// the removal of its tournament closes it without a word to the server.
class JoinDialog : public MahjongDialog {
    Q_OBJECT
public:
    enum JoinType { CanPay = 0, InsufficientFunds = 1 };

    JoinDialog(QWidget* parent, const TournamentInfo& tournament, int joinType);
    ~JoinDialog() override;

    qint32 tournamentId() const { return m_tournament.id; }
    int joinType() const { return m_joinType; }

signals:
    void registerTournament(qint32 tournamentId);
    void deposit();

public slots:
    void onAcceptClicked();
    void onDepositClicked();
    void onTournamentRemoved(qint32 tournamentId);

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslate();

    TournamentInfo m_tournament;
    int m_joinType = CanPay;
    bool m_answered = false;

    QWidget* m_content = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_startsLabel = nullptr;
    QLabel* m_rulesLabel = nullptr;
    QLabel* m_buyInLabel = nullptr;
    QLabel* m_potLabel = nullptr;
    QLabel* m_registeredLabel = nullptr;
    QLabel* m_confirmationInfoLabel = nullptr;
    // The dialog takes its layout's minimum size, which counts the wrapped text as one line.
    WrappedLabelFitter* m_fitter = nullptr;
    UPushButton* m_cancelButton = nullptr;
    UPushButton* m_acceptButton = nullptr;
    UPushButton* m_depositButton = nullptr;
};
