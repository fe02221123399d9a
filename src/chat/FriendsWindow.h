#pragma once

#include "xmpp/XMPPJid.h"

#include <QMenu>
#include <QModelIndex>
#include <QWidget>

#include <functional>

class FriendDetailWindow;
class FriendsFilter;
class FriendsRosterModel;
class LocalizationDb;
class PlayerDb;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class TableModel;
class XMPPClient;
class XMPPRosterModel;
struct XMPPRosterItem;

// The friends tab: the user's friends sorted by screen name with presence icons and
// tooltips, the details of the selected one, a search box for new friends, and removal.
class FriendsWindow : public QWidget {
    Q_OBJECT
public:
    // Makes the user-search window for a text inside the given frame. Without one the tab
    // makes a FriendSearchWindow; the choices of any FriendSearchWindow come to addFriend.
    using SearchWindowFactory
        = std::function<QWidget*(XMPPClient* client, const XMPPJid& service, const QString& text, QWidget* frame)>;

    // What addFriend did with an address.
    enum class AddResult { Requested, Own, AlreadyFriend };

    // None is owned.
    FriendsWindow(XMPPClient* client, XMPPRosterModel* roster, PlayerDb* db, LocalizationDb* localization,
        QWidget* parent = nullptr);
    ~FriendsWindow() override;

    void setTableModel(TableModel* model);
    void setSearchService(const XMPPJid& service);
    XMPPJid searchService() const { return m_searchService; }
    void setSearchWindowFactory(SearchWindowFactory factory) { m_searchFactory = std::move(factory); }

    // Asks for the contact's presence unless it is the own address or a friend already
    // listed (those are refused and nothing is sent).
    AddResult addFriend(const XMPPJid& jid);
    void openSearchWindow(const QString& text);

    FriendDetailWindow* detail() const { return m_detail; }
    QListView* friendList() const { return m_list; }
    QAction* removeAction() const { return m_removeAction; }
    // The roster item of the list's current row; null when none.
    const XMPPRosterItem* currentItem() const;

signals:
    void joinTable(qint32 tableId);
    void watchTable(qint32 tableId);
    void reqestChat(const XMPPJid& jid);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onXmppConnected();
    void onXmppDisconnected();
    void onFriendListContextMenu(const QPoint& pos);
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void onRemoveAction();
    void onDetailAction();
    void onDoSearch();
    void onSelectedJid(const XMPPJid& jid);

private:
    void retranslate();
    void showCurrent();
    const XMPPRosterItem* itemAt(const QModelIndex& filterIndex) const;

    QAction* m_removeAction;
    QMenu m_contextMenu;
    XMPPJid m_searchService;
    XMPPClient* m_client;
    PlayerDb* m_db;
    TableModel* m_tableModel = nullptr;
    LocalizationDb* m_localization;
    SearchWindowFactory m_searchFactory;
    FriendsRosterModel* m_friends;
    FriendsFilter* m_filter;
    QLabel* m_label;
    QGroupBox* m_listGroup;
    QGroupBox* m_detailGroup;
    QListView* m_list;
    QLineEdit* m_searchEdit;
    QPushButton* m_searchButton;
    FriendDetailWindow* m_detail;
};
