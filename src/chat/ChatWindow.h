#pragma once

#include "ui/MahjongDialog.h"
#include "xmpp/XMPPJid.h"
#include "xmpp/XMPPMessage.h"

#include <QObject>

class ChatOutputWidget;
class GameClock;
class PlayerDb;
class QLineEdit;
class QPushButton;
class XMPPChat;
class XMPPChatManager;
class XMPPClient;

// One private conversation with a manager of the service, titled "Manager chat". A window
// that a message opened stays hidden until a line is accepted: a manager's line (or the
// user's own) shows it, a line from an ordinary user or an unknown sender drops it with
// its conversation.
class ChatWindow : public MahjongDialog {
    Q_OBJECT
public:
    // Owns chat; db is not owned (the main window's).
    ChatWindow(XMPPChat* chat, PlayerDb* db, QWidget* parent);
    ~ChatWindow() override;

    // The user opened this chat: shown at once, and every answer is kept.
    void setCreatedLocally(bool createdLocally);
    bool createdLocally() const { return m_createdLocally; }
    XMPPChat* chat() const { return m_chat; }
    ChatOutputWidget* output() const { return m_output; }

    // The clock that stamps live lines (not owned); nullptr restores the server clock.
    void setClock(const GameClock* clock);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onMessage(const XMPPMessage& message);
    void onSendMessage();

private:
    friend class ChatWindowUserCallback;

    void retranslate();
    void accept(const XMPPMessage& message, const QString& name, int kind);
    void reject();
    QDateTime lineTime(const XMPPMessage& message) const;

    XMPPChat* m_chat;
    PlayerDb* m_db;
    bool m_createdLocally = false;
    bool m_rejected = false;
    const GameClock* m_clock;
    QFrame* m_form;
    ChatOutputWidget* m_output;
    QLineEdit* m_input;
    QPushButton* m_send;
};

// Opens a chat window for every new conversation; the main window holds one and connects the
// friends list's chat requests to it.
class ChatManager : public QObject {
    Q_OBJECT
public:
    // Neither is owned. The windows are children of parent when it is a widget.
    ChatManager(XMPPClient* client, PlayerDb* db, QObject* parent = nullptr);
    ~ChatManager() override;

    XMPPChatManager* chatManager() const { return m_chats; }

public slots:
    void reqestChat(const XMPPJid& jid);

private slots:
    void onChatCreated(XMPPChat* chat, bool createdLocaly);

private:
    XMPPChatManager* m_chats;
    PlayerDb* m_db;
};
