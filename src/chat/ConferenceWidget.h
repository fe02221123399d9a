#pragma once

#include "game/TableChatRoom.h"
#include "xmpp/XMPPClient.h"
#include "xmpp/XMPPConference.h"
#include "xmpp/XMPPJid.h"
#include "xmpp/XMPPMessage.h"
#include "xmpp/XMPPPresence.h"

#include <QString>

class ChatController;
class ChatOutputWidget;
class GameClock;
class QFrame;
class QLineEdit;
class UPushButton;

// The pane of one chat room: transcript, a one-line input and a send button. The lobby
// chat and the table's side bar each hold one. Senders are looked up in the player database
// to mark managers, the mark shown only when the room's real address of the sender is that
// manager's; the room's presence events and refusals become translated system lines.
class ConferenceWidget : public TableChatRoom {
    Q_OBJECT
public:
    enum HiddenNoticeBits : int {
        HideOwnJoinLeave = OwnPresence,
        HideParticipantJoinLeave = OtherPresence,
        HideOwnKickBan = OwnKick,
        HideParticipantKickBan = OtherKick,
    };
    enum RoomKind : int { NoRoom = 0, LobbyRoom = 1, TableRoom = 2 };

    static constexpr int maxInputLength = 120;

    explicit ConferenceWidget(QWidget* parent = nullptr, int hiddenNotices = 0);
    ~ConferenceWidget() override;

    // Not owned; gives the room the controller's client.
    void setChatController(ChatController* controller);
    ChatController* chatController() const { return m_controller; }

    void setHiddenNotices(int notices) override { m_hiddenNotices = notices; }
    int hiddenNotices() const { return m_hiddenNotices; }
    RoomKind roomKind() const { return m_roomKind; }

    void joinLobbyRoom();
    void joinTableRoom(qint32 tableId) override;
    void leaveRoom() override;
    bool isJoined() const override { return m_conference.isJoined(); }
    void addSystemMessage(const QString& text) override;
    void addClientLine(const std::function<QString()>& text) override;

    // The clock that stamps live lines (not owned); nullptr restores the server clock.
    void setClock(const GameClock* clock);

    XMPPConference& conference() { return m_conference; }
    ChatOutputWidget* output() const { return m_output; }

    // The line for a refused entry into a room of this kind.
    static QString errorText(XMPPPresence::error_t error, RoomKind kind);

public slots:
    void onMessage(const XMPPMessage& message);
    void onUserError(XMPPConference* conf, XMPPPresence::error_t error);
    void onUserJoined();
    void onUserLeft();
    void onUserKicked(XMPPConference* conf, const XMPPJid& actor, const QString& reason);
    void onUserBanned(XMPPConference* conf, const XMPPJid& actor, const QString& reason);
    void onParticipantJoined(XMPPConference* conf, const QString& nick);
    void onParticipantLeft(XMPPConference* conf, const QString& nick);
    void onParticipantKicked(XMPPConference* conf, const QString& nick, const XMPPJid& actor, const QString& reason);
    void onParticipantBanned(XMPPConference* conf, const QString& nick, const XMPPJid& actor, const QString& reason);
    void onReturnPressed();

protected:
    void changeEvent(QEvent* event) override;

private:
    friend class ConferenceScreennameCallback;

    void retranslate();
    void joinCurrentRoom();
    void enterRoom(const XMPPJid& room, RoomKind kind);
    bool sessionUp() const;
    QString ownNick() const;
    void showMessage(const XMPPMessage& message, int kind);
    // Whether the room's real address of a speaker is the account of that player.
    bool isPlayer(const XMPPJid& speaker, qint32 pid) const;
    void addOwnRemoval(bool banned, const XMPPJid& actor, const QString& reason);

    XMPPConference m_conference;
    ChatController* m_controller = nullptr;
    int m_hiddenNotices;
    RoomKind m_roomKind = NoRoom;
    const GameClock* m_clock;
    ChatOutputWidget* m_output;
    QFrame* m_bottom;
    QLineEdit* m_input;
    UPushButton* m_send;
};
