#pragma once

// The chat objects of one main window: made with the window when its chat side has an XMPP
// client, the panes filled in when the lobby is first shown, the window manager when the
// client configuration arrives.

#include "chat/ChatController.h"

#include <QPointer>

#include <memory>

class ChatManager;
class ConferenceWidget;
class FriendsWindow;
class RosterInviteList;
class TablePresenceManager;
class XMPPRosterModel;

struct MainWindowChatParts {
    MainWindowChatParts(PlayerDb* db, XMPPClient* client);
    ~MainWindowChatParts();

    ChatController controller;
    std::unique_ptr<XMPPRosterModel> roster;
    // The friends the game windows' invite dialogs offer.
    std::unique_ptr<RosterInviteList> inviteRoster;
    std::unique_ptr<TablePresenceManager> tablePresence;
    QPointer<ConferenceWidget> lobbyChat;
    QPointer<FriendsWindow> friendsWindow;
    QPointer<ChatManager> chatManager;
    // The "unavailable" line is shown once per failure streak.
    bool unavailableShown = false;
};
