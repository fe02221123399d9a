/*
 * Declares the invite dialog: a MahjongDialog holding a player list and an invite button, with a
 * TableInviteModel of candidates seen through a TableInviteFilter. Its owner sets the table id,
 * fills the list with addPlayers and addOnlineFriends, and hides seated players with
 * excludePlayer. Each invite is sent through invitePlayers and recorded, so invitedPlayers and
 * listedPlayers together tell which players have already been offered.
 */
#pragma once

#include "ui/MahjongDialog.h"

#include <QModelIndex>

#include <memory>
#include <vector>

class InviteRoster;
class PlayerDirectory;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStandardItem;
class QTreeView;
class QVBoxLayout;
class QWidget;
class TableInviteFilter;
class TableInviteModel;

// Lists the players the own player may invite to a table (online friends and players the
// server proposes, less those seated there) and invites one player at a time.
class TableInviteDialog : public MahjongDialog {
    Q_OBJECT
public:
    // A null roster makes addOnlineFriends do nothing; players is handed to the model, which takes
    // names from it.
    TableInviteDialog(InviteRoster* roster, PlayerDirectory* players, QWidget* parent);
    ~TableInviteDialog() override;

    qint32 tableId() const { return m_tableId; }
    void setTableId(qint32 tableId);

    void excludePlayer(qint32 playerId);
    void includePlayer(qint32 playerId);
    void addPlayers(const std::vector<qint32>& playerIds);
    void addOnlineFriends();
    // Forgets the candidates, the invited players and the exclusions.
    void clear();

    // The rows the view shows after filtering; listedPlayers, by contrast, returns every candidate
    // in the model, excluded ones included.
    int listedCount() const;
    int invitedCount() const { return int(m_invited.size()); }
    const std::vector<qint32>& invitedPlayers() const { return m_invited; }
    std::vector<qint32> listedPlayers() const;
    QStandardItem* currentItem() const;

    TableInviteModel* model() const { return m_model; }
    TableInviteFilter* filter() const { return m_filter; }
    QTreeView* playerList() const;
    QPushButton* inviteButton() const;

signals:
    void invitePlayers(qint32 tableId, std::vector<qint32> playerIds);

protected:
    void changeEvent(QEvent* event) override;

private:
    // Widgets created by setupForm; Qt parenting under the content widget owns them, and the Form
    // only points at them.
    struct Form {
        QVBoxLayout* verticalLayout = nullptr;
        QHBoxLayout* listLayout = nullptr;
        QLabel* info = nullptr;
        QTreeView* playerList = nullptr;
        QHBoxLayout* buttonLayout = nullptr;
        QPushButton* inviteButton = nullptr;
    };

    void setupForm(QWidget* content);
    void retranslateUi();
    void onCurrentChanged(const QModelIndex& current);
    void onActivated(const QModelIndex& index);
    void onInviteButtonClicked();
    void invite();
    void updateInviteButton();

    std::unique_ptr<Form> m_form;
    QWidget* m_content;
    // Stays -1 until setTableId is called; invite() sends nothing while it is negative.
    qint32 m_tableId = -1;
    PlayerDirectory* m_players;
    // Players invited since the last clear(), in the order they were invited.
    std::vector<qint32> m_invited;
    TableInviteModel* m_model;
    InviteRoster* m_roster;
    TableInviteFilter* m_filter;
};
