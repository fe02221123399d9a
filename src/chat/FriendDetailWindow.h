#pragma once

#include "lobby/LobbyFilter.h"
#include "lobby/LobbyModel.h"
#include "xmpp/XMPPJid.h"
#include "xmpp/XMPPRosterModel.h"

#include <QWidget>

#include <optional>

class CompactTableView;
class LocalizationDb;
class PlayerDb;
class QLabel;
class QPushButton;
class TableModel;

// One friend in detail: avatar, presence, name and status, and the tables where the friend
// is seated (from the friend's best presence), to join or watch. Managers also get a button
// to message the friend.
class FriendDetailWindow : public QWidget {
    Q_OBJECT
public:
    explicit FriendDetailWindow(QWidget* parent = nullptr);
    ~FriendDetailWindow() override;

    // Not owned; needed before a friend is shown.
    void setPlayerDb(PlayerDb* db);
    void setTableModel(TableModel* model);
    void setLocalizationDb(LocalizationDb* db);
    void showMessageButton();
    void clear();
    // Throws std::runtime_error without a player database.
    void setRosterItem(const XMPPRosterItem& item);

    qint32 playerId() const { return m_playerId; }
    const TableLobbyFilter& tableFilter() const { return m_filter; }
    LobbyModel& tableListModel() { return m_tables; }

    // "offline", the availability, or the availability with the friend's status message.
    static QString statusText(const XMPPRosterItem& item);

signals:
    void joinTable(qint32 tableId);
    void watchTable(qint32 tableId);
    void removeClicked();
    void reqestChat(const XMPPJid& jid);

public slots:
    void displayStatusIcon(bool display);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onPlayerPictureUpdate(qint32 pid);
    void on_joinButton_clicked();
    void on_watchButton_clicked();
    void onTableDoubleClicked(qint32 tableId);
    void onMessageClicked();

private:
    void retranslate();

    qint32 m_playerId = -1;
    // The friend shown, so that a change of language rewrites the status.
    std::optional<XMPPRosterItem> m_item;
    PlayerDb* m_db = nullptr;
    TableLobbyFilter m_filter;
    LobbyModel m_tables;
    QLabel* m_avatar;
    QLabel* m_presenceIcon;
    QLabel* m_name;
    QLabel* m_status;
    QPushButton* m_message;
    QPushButton* m_remove;
    QLabel* m_seatedLabel;
    CompactTableView* m_tableList;
    QPushButton* m_join;
    QPushButton* m_watch;
};
