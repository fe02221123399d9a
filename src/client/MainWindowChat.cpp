// The main window's chat: the lobby room pane, the friends tab, the chat windows, the own
// table presence and the friend entries of the player menu, all on the XMPP client of the
// window's chat side. Without a client the panes say the chat is unavailable.

#include "client/MainWindowChat.h"
#include "client/TablePages.h"

#include "account/PlayerDb.h"
#include "base/Utils.h"
#include "chat/ChatWindow.h"
#include "chat/ConferenceWidget.h"
#include "chat/FriendsRosterModel.h"
#include "chat/FriendsWindow.h"
#include "chat/TablePresenceManager.h"
#include "client/ClientLog.h"
#include "client/MainWindow.h"
#include "game/GameController.h"
#include "game/GameWindow.h"
#include "lobby/LobbyController.h"
#include "lobby/LocalizationDb.h"
#include "lobby/TableModel.h"
#include "lobby/TableSelector.h"
#include "ui/UTabWidget.h"
#include "xmpp/XMPPClient.h"
#include "xmpp/XMPPRosterModel.h"

#include <QBoxLayout>
#include <QFrame>

namespace {

// Own joins and leaves, others' joins and leaves, others' kicks and bans: the lobby is busy.
constexpr int lobbyHiddenNotices = ConferenceWidget::HideOwnJoinLeave | ConferenceWidget::HideParticipantJoinLeave
    | ConferenceWidget::HideParticipantKickBan;

// Index of the main tab that onAddFriendAction switches to after it opens the friends search
// window.
constexpr int friendsTabIndex = 4;

}

// Only the controller is built here. setUpChat fills in the roster, invite list and presence
// manager. createLobbyChat, createFriendsPage and startChat fill in the panes and the chat manager
// later.
MainWindowChatParts::MainWindowChatParts(PlayerDb* db, XMPPClient* client)
    : controller(db, client)
{
}

// A QPointer turns null once its widget is destroyed elsewhere, so these deletes then do nothing.
// After this body the members go in reverse declaration order, so the controller, declared first,
// outlives the roster and the presence manager. The chat manager is parented to the window and is
// not deleted here.
MainWindowChatParts::~MainWindowChatParts()
{
    // The panes leave their rooms through the controller, so they go before it.
    delete lobbyChat;
    delete friendsWindow;
}

// Without an XMPP client m_chatParts stays null, and every other chat method checks for that. The
// roster is made before the invite list because the invite list reads roster.get().
void MainWindow::setUpChat()
{
    XMPPClient* client = m_chat->xmppClient();
    if (!client)
        return;
    m_chatParts = std::make_unique<MainWindowChatParts>(m_playerDb, client);
    m_chatParts->roster = std::make_unique<XMPPRosterModel>(client);
    m_chatParts->tablePresence = std::make_unique<TablePresenceManager>(m_gameController, client);
    m_chatParts->inviteRoster = std::make_unique<RosterInviteList>(m_chatParts->roster.get());
    if (m_gameWindows) {
        // Each game window's side bar gets the table's room, its invite dialog the friends.
        GameWindowContext& context = m_gameWindows->context();
        context.roster = m_chatParts->inviteRoster.get();
        ChatController* controller = &m_chatParts->controller;
        // The lambda holds a pointer to the controller inside m_chatParts, so it needs the chat
        // parts to outlive every game window that calls it. Each call makes a fresh room widget
        // wired to that controller.
        context.makeChatRoom = [controller]() -> TableChatRoom* {
            auto* room = new ConferenceWidget();
            room->setChatController(controller);
            return room;
        };
    }
    // Connect answers arrive here. A discovered service goes to onConferenceJID and room lists go
    // to onConferenceRooms.
    connect(client, &XMPPClient::connected, this, &MainWindow::onXMPPConnected);
    connect(client, &XMPPClient::disconnected, this, &MainWindow::onXMPPDisconnected);
    connect(client, &XMPPClient::conferenceRooms, this, &MainWindow::onConferenceRooms);
    connect(client, &XMPPClient::conferenceJID, this, &MainWindow::onConferenceJID);
    // Socket and protocol errors both end in the same one-time "not available" line.
    connect(client, &XMPPClient::socketError, this, [this] { showChatUnavailable(); });
    connect(client, &XMPPClient::xmppError, this, [this] { showChatUnavailable(); });
}

// With chat parts, this is null until createLobbyChat runs or after the pane is destroyed. Without
// them, qobject_cast gives null while the ui still holds the placeholder widget.
ConferenceWidget* MainWindow::lobbyChat() const
{
    return m_chatParts ? m_chatParts->lobbyChat.data() : qobject_cast<ConferenceWidget*>(m_ui->lobbyChat);
}

FriendsWindow* MainWindow::friendsWindow() const
{
    return m_chatParts ? m_chatParts->friendsWindow.data() : nullptr;
}

XMPPRosterModel* MainWindow::rosterModel() const
{
    return m_chatParts ? m_chatParts->roster.get() : nullptr;
}

// Swaps the form's placeholder for a real conference pane in the same layout slot, keeping its
// minimum width and object name.
void MainWindow::createLobbyChat()
{
    QWidget* placeholder = m_ui->lobbyChat;
    auto* pane = new ConferenceWidget(m_ui->lobbyChatFrame, lobbyHiddenNotices);
    pane->setObjectName(QStringLiteral("lobbyChat"));
    pane->setMinimumWidth(placeholder->minimumWidth());
    if (QLayout* layout = m_ui->lobbyChatFrame->layout()) {
        // replaceWidget hands back the old layout item, which is deleted here. The placeholder
        // widget itself is removed separately below. If the frame has no layout, the pane is only
        // a child of the frame.
        delete layout->replaceWidget(placeholder, pane);
    }
    placeholder->hide();
    placeholder->deleteLater();
    // Shown with the frame, also when the frame is already on screen.
    pane->show();
    // From here on, lobbyChat() finds the pane through the ui pointer even when there are no chat
    // parts.
    m_ui->lobbyChat = pane;
    connect(pane, &TableChatRoom::userMenuRequested, this, &MainWindow::onUserMenuRequested);
    // With no chat parts, the pane gets no controller and shows the unavailable line at once, not
    // on an error.
    if (!m_chatParts) {
        pane->addClientLine([] { return tr("Chat is not available"); });
        return;
    }
    pane->setChatController(&m_chatParts->controller);
    m_chatParts->lobbyChat = pane;
}

// Both branches use the object name "friendsWindow", so lookups by name find the tab page either
// way.
QWidget* MainWindow::createFriendsPage()
{
    if (!m_chatParts) {
        // No XMPP client: the tab stays an empty page.
        auto* page = new QFrame(m_ui->lobbyWidget);
        page->setObjectName(QStringLiteral("friendsWindow"));
        return page;
    }
    auto* friends = new FriendsWindow(
        m_chat->xmppClient(), m_chatParts->roster.get(), m_playerDb, m_localizationDb, m_ui->lobbyWidget);
    friends->setObjectName(QStringLiteral("friendsWindow"));
    friends->setTableModel(m_lobbyController->tableModel());
    // Join goes through a lambda, while watch connects straight to TablePages::watchTable.
    connect(friends, &FriendsWindow::joinTable, m_tablePages, [this](qint32 id) { m_tablePages->joinTable(id); });
    connect(friends, &FriendsWindow::watchTable, m_tablePages, &TablePages::watchTable);
    m_chatParts->friendsWindow = friends;
    return friends;
}

// The search service is set before the connection starts. startXmpp runs on every call, but the
// chat manager is made only once, because a set chatManager returns early.
void MainWindow::startChat(const XmppStart& start)
{
    if (m_chatParts && m_chatParts->friendsWindow)
        m_chatParts->friendsWindow->setSearchService(XMPPJid::fromString(start.searchService));
    m_chat->startXmpp(start);
    if (!m_chatParts || m_chatParts->chatManager)
        return;
    auto* manager = new ChatManager(m_chat->xmppClient(), m_playerDb, this);
    m_chatParts->chatManager = manager;
    // The request-chat link is made only if the friends window already exists when the manager is
    // created.
    if (m_chatParts->friendsWindow)
        connect(m_chatParts->friendsWindow, &FriendsWindow::reqestChat, manager, &ChatManager::reqestChat);
}

// The flag is set even when the lobby pane doesn't exist yet, so a pane created later gets no line
// for this failure. onXMPPConnected clears it.
void MainWindow::showChatUnavailable()
{
    if (!m_chatParts || m_chatParts->unavailableShown)
        return;
    m_chatParts->unavailableShown = true;
    if (m_chatParts->lobbyChat)
        m_chatParts->lobbyChat->addClientLine([] { return tr("Chat is not available"); });
}

// There are three paths. With no configured conference service, it discovers one and continues in
// onConferenceJID. With a service and a lobby room, it joins the room directly. With a service but
// no room, it asks for the room list and continues in onConferenceRooms.
void MainWindow::onXMPPConnected()
{
    qCInfo(lcClient) << "xmpp connected to host";
    if (!m_chatParts)
        return;
    m_chatParts->unavailableShown = false;
    if (!m_clientConfig.hasConferenceService()) {
        m_chat->xmppClient()->discoverConferenceService();
        return;
    }
    ChatController& controller = m_chatParts->controller;
    // Only the domain part of the configured service JID is kept.
    controller.conferenceService = XMPPJid::fromString(m_clientConfig.conferenceService()).domain();
    if (m_clientConfig.hasLobbyRoom()) {
        controller.lobbyRoom = XMPPJid::fromString(m_clientConfig.lobbyRoomName()).bare();
        if (m_chatParts->lobbyChat)
            m_chatParts->lobbyChat->joinLobbyRoom();
        return;
    }
    m_chat->xmppClient()->requestConferenceRooms(XMPPJid::fromString(controller.conferenceService));
}

void MainWindow::onXMPPDisconnected()
{
    // No reconnection: the session's chat ends here.
    qCInfo(lcClient) << "xmpp disconnected";
}

// The discovered service's domain is stored before the rooms are requested, so the room answer
// finds it set.
void MainWindow::onConferenceJID(const XMPPJid& jid)
{
    if (!m_chatParts)
        return;
    m_chatParts->controller.conferenceService = jid.domain();
    m_chat->xmppClient()->requestConferenceRooms(jid);
}

// Only rooms whose node is exactly "lobby" are used. If several match, each one overwrites
// lobbyRoom and calls joinLobbyRoom again, so the last one wins. With no match, nothing is joined.
void MainWindow::onConferenceRooms(const QList<XMPPJid>& rooms)
{
    if (!m_chatParts)
        return;
    for (const XMPPJid& room : rooms) {
        if (jidNode(room) != QLatin1String("lobby"))
            continue;
        m_chatParts->controller.lobbyRoom = room.bare();
        if (m_chatParts->lobbyChat)
            m_chatParts->lobbyChat->joinLobbyRoom();
    }
}

// Adds the friend part of the player menu. A non-friend (including when there is no roster) gets
// "Add to friends". A friend without presence gets a disabled "offline" entry. Otherwise the
// friend gets one watch entry per other known table they are at. For example, if the friend's
// paths are tables 7 and 12, table 7 is shown and table 12 exists, one entry for 12 results. With
// only 7, the menu says "only playing at this table".
void MainWindow::addFriendEntries(qint32 playerId)
{
    const XMPPJid jid = XMPPJid::fromString(m_playerDb->jidForPlayer(playerId));
    const XMPPRosterItem* item
        = m_chatParts && m_chatParts->roster ? m_chatParts->roster->itemForJid(jid.bare().toString()) : nullptr;
    if (!item || !Utils::isFriendSubscription(item->subscribeFlags)) {
        QAction* add = m_userMenu.addAction(tr("Add to friends"));
        // The bare JID is stored as XMPPJid, which onAddFriendAction checks for exactly.
        add->setData(QVariant::fromValue(jid.bare()));
        connect(add, &QAction::triggered, this, &MainWindow::onAddFriendAction);
        return;
    }
    const XMPPPresence* presence = item->bestPresence();
    if (!presence) {
        m_userMenu.addAction(tr("Friend is offline"))->setEnabled(false);
        return;
    }
    const qint32 shownTable = m_ui->tableSelector->currentTable();
    TableModel* tables = m_lobbyController->tableModel();
    bool atShownTable = false;
    bool added = false;
    // Sorted so the entries come out in a stable order whatever the set's order.
    QStringList paths = presence->tables().values();
    paths.sort();
    for (const QString& path : paths) {
        // Paths that don't parse give -1 and are skipped.
        const qint32 tableId = tableIdFromPath(path);
        if (tableId == -1)
            continue;
        if (tableId == shownTable) {
            atShownTable = true;
            continue;
        }
        if (!tables->hasTable(tableId))
            continue;
        //: %1 is table name
        QAction* watch = m_userMenu.addAction(tr("Watch table %1").arg(m_localizationDb->tableNameForId(tableId)));
        watch->setData(tableId);
        connect(watch, &QAction::triggered, this, &MainWindow::onWatchTableAction);
        added = true;
    }
    if (added)
        return;
    m_userMenu.addAction(atShownTable ? tr("Friend is only playing at this table") : tr("Friend is not playing"))
        ->setEnabled(false);
}

// sender() is null when this runs without a signal, hence the check.
void MainWindow::onAddFriendAction()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action) {
        qCWarning(lcClient) << "bad sender of add friend action";
        return;
    }
    FriendsWindow* friends = friendsWindow();
    if (!friends)
        return;
    const QVariant data = action->data();
    // Only data of exactly the XMPPJid type goes to addFriend. Any other data is read as a string,
    // opens the search window with it and switches to the friends tab.
    if (data.canConvert<XMPPJid>() && data.metaType() == QMetaType::fromType<XMPPJid>()) {
        friends->addFriend(data.value<XMPPJid>());
        return;
    }
    friends->openSearchWindow(data.toString());
    m_ui->mainTabs->setCurrentIndex(friendsTabIndex);
}

void MainWindow::onWatchTableAction()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action) {
        qCWarning(lcClient) << "bad sender of watch table action";
        return;
    }
    bool ok = false;
    // The id comes from the int stored by addFriendEntries. Non-numeric data is logged and
    // ignored.
    const qint32 tableId = action->data().toInt(&ok);
    if (!ok) {
        qCWarning(lcClient) << "invalid table id data in watch table action";
        return;
    }
    m_tablePages->watchTable(tableId);
}
