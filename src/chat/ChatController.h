#pragma once

#include "xmpp/XMPPJid.h"

#include <QObject>
#include <QString>

class PlayerDb;
class XMPPClient;

// What the chat rooms need of the session, owned by the main window: the client, the player
// database, and the room service and lobby room once configuration or discovery names them.
class ChatController : public QObject {
    Q_OBJECT
public:
    // Neither is owned.
    ChatController(PlayerDb* playerDb, XMPPClient* client)
        : playerDb(playerDb)
        , client(client)
    {
    }

    PlayerDb* playerDb;
    XMPPClient* client;
    // Domain of the chat-room service, e.g. "conference.example.org".
    QString conferenceService;
    XMPPJid lobbyRoom;
};
