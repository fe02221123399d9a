/*
 * Runs private chat windows and decides which conversations to keep. Each incoming message is
 * looked up in the player database by the sender's address. The lookup callback either accepts the
 * line, which shows the window and adds the line, or rejects it, which marks the window and
 * deletes it with its chat. Whether the user opened the chat (createdLocally) decides whether
 * lines from ordinary users and unknown senders are kept. ChatManager creates one window for each
 * conversation XMPPChatManager reports. Line times come from a message's delay stamp or from the
 * window's clock.
 */
#include "chat/ChatWindow.h"

#include "account/PlayerDb.h"
#include "chat/ChatLog.h"
#include "chat/ChatOutputWidget.h"
#include "table/GameClock.h"
#include "xmpp/XMPPChat.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Waits for the player database's answer about the sender of one line; a child of the
// window, so it never outlives it.
class ChatWindowUserCallback : public QueryUserCallback {
public:
    // The window is the parent, so the callback is deleted with the window if the answer never
    // comes.
    ChatWindowUserCallback(ChatWindow* window, const XMPPMessage& message)
        : QueryUserCallback(window)
        , m_window(window)
        , m_message(message)
    {
    }

    void found(const UserInfo& user) override
    {
        // userFlag marks a manager.
        const int kind = user.userFlag ? ChatOutputWidget::Manager : ChatOutputWidget::User;
        // The user's own lines come back through the chat and are kept.
        const bool own = m_window->m_db && user.pid == m_window->m_db->ownPlayerId();
        // Only managers start conversations; anything else an ordinary user sends is dropped.
        if (kind == ChatOutputWidget::User && !m_window->m_createdLocally && !own) {
            m_window->reject();
            return;
        }
        // The line is shown under the database's screenname.
        m_window->accept(m_message, user.screenname, kind);
    }

    void failed(const QString& reason) override
    {
        // An unknown sender in a window the other side opened drops the window.
        if (!m_window->m_createdLocally) {
            m_window->reject();
            return;
        }
        // The window is already on its way out; no reason line may be added to it.
        if (m_window->m_rejected)
            return;
        // Same time as the message and added first, so the arrival order puts the reason above the
        // line.
        m_window->m_output->addSystemMessage(m_window->lineTime(m_message), reason);
        // Named from the sender's address through jidNode and shown as Unknown.
        m_window->accept(m_message, jidNode(m_message.from()), ChatOutputWidget::Unknown);
    }

private:
    ChatWindow* m_window;
    XMPPMessage m_message;
};

ChatWindow::ChatWindow(XMPPChat* chat, PlayerDb* db, QWidget* parent)
    : MahjongDialog(parent, ShowCloseButton)
    , m_chat(chat)
    , m_db(db)
    , m_clock(&GameClock::server())
{
    // Closing deletes the window and, as its child, the chat.
    setAttribute(Qt::WA_DeleteOnClose);
    // The form carries the layout and the title (see retranslate) and becomes the dialog's
    // content.
    m_form = new QFrame(this);
    m_form->setObjectName(QStringLiteral("ChatWindow"));
    m_form->resize(320, 240);
    m_form->setMinimumSize(320, 240);
    m_form->setLineWidth(0);
    auto* layout = new QVBoxLayout(m_form);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_output = new ChatOutputWidget(m_form);
    m_output->setObjectName(QStringLiteral("output"));
    m_output->setLineWidth(0);
    m_output->setStyleSheet(QStringLiteral("background: rgba(0,0,0, 128)"));
    layout->addWidget(m_output);
    auto* bottom = new QFrame(m_form);
    bottom->setObjectName(QStringLiteral("frame"));
    bottom->setLineWidth(0);
    auto* row = new QHBoxLayout(bottom);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setContentsMargins(0, 0, 0, 0);
    m_input = new QLineEdit(bottom);
    m_input->setObjectName(QStringLiteral("input"));
    row->addWidget(m_input);
    m_send = new QPushButton(bottom);
    m_send->setObjectName(QStringLiteral("send"));
    row->addWidget(m_send);
    layout->addWidget(bottom);
    // Needs m_send and m_form, so it comes after they exist.
    retranslate();
    setContent(m_form);

    if (m_chat) {
        // The window takes ownership of the chat.
        m_chat->setParent(this);
        // Without a chat no message arrives, and onSendMessage sends nothing.
        connect(m_chat, &XMPPChat::message, this, &ChatWindow::onMessage);
    }
    connect(m_input, &QLineEdit::returnPressed, this, &ChatWindow::onSendMessage);
    connect(m_send, &QPushButton::clicked, this, &ChatWindow::onSendMessage);
}

ChatWindow::~ChatWindow() = default;

void ChatWindow::retranslate()
{
    m_send->setText(QCoreApplication::translate("ChatWindow", "Send"));
    m_form->setWindowTitle(tr("Manager chat"));
}

void ChatWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    MahjongDialog::changeEvent(event);
}

void ChatWindow::setCreatedLocally(bool createdLocally)
{
    m_createdLocally = createdLocally;
    // A window the other side opened stays hidden until accept shows it.
    if (createdLocally)
        show();
}

void ChatWindow::setClock(const GameClock* clock)
{
    // m_clock is never null.
    m_clock = clock ? clock : &GameClock::server();
}

QDateTime ChatWindow::lineTime(const XMPPMessage& message) const
{
    // Delayed lines (history, offline messages) keep their stamp; live lines get the clock's time.
    return message.hasDelay() ? message.delayStamp() : m_clock->now();
}

void ChatWindow::onSendMessage()
{
    const QString text = m_input->text();
    if (text.isEmpty() || !m_chat)
        return;
    // The own line comes back through the chat's message signal.
    if (!m_chat->send(text)) {
        // A function, so the line is translated again after a change of language.
        m_output->addSystemMessage(m_clock->now(), [] { return tr("Not connected"); });
        return;
    }
    // Cleared only on success, so a failed text stays for a retry.
    m_input->clear();
}

void ChatWindow::onMessage(const XMPPMessage& message)
{
    // A rejected window is waiting for deletion and takes no more lines.
    if (m_rejected)
        return;
    // The window is the parent, so the callback goes with the window.
    auto* callback = new ChatWindowUserCallback(this, message);
    if (!m_db) {
        // No database: a window the other side opened is rejected; one the user opened shows the
        // reason and the line as Unknown.
        callback->failed(tr("No player database"));
        // No query will answer, so the callback is freed once control is back in the event loop.
        callback->deleteLater();
        return;
    }
    // Looked up by the full sender address.
    m_db->queryUserByJid(message.from().toString(), callback);
}

void ChatWindow::accept(const XMPPMessage& message, const QString& name, int kind)
{
    if (m_rejected)
        return;
    // The first accepted line makes a hidden window visible.
    show();
    m_output->addMessage(lineTime(message), name, message.body(), ChatOutputWidget::SenderKind(kind));
}

void ChatWindow::reject()
{
    // The window goes with its conversation; a later message starts a new one.
    m_rejected = true;
    // Deferred, because reject runs inside a callback that is the window's child.
    deleteLater();
}

ChatManager::ChatManager(XMPPClient* client, PlayerDb* db, QObject* parent)
    : QObject(parent)
    , m_chats(new XMPPChatManager(client, this))
    , m_db(db)
{
    connect(m_chats, &XMPPChatManager::chatCreated, this, &ChatManager::onChatCreated);
}

ChatManager::~ChatManager() = default;

void ChatManager::reqestChat(const XMPPJid& jid)
{
    // No window is made here; it comes through chatCreated.
    m_chats->createChat(jid);
}

void ChatManager::onChatCreated(XMPPChat* chat, bool createdLocaly)
{
    // The parent is a widget only when the manager's parent is one; otherwise the window is
    // top-level.
    auto* window = new ChatWindow(chat, m_db, qobject_cast<QWidget*>(parent()));
    // Shows the window at once when the user opened the chat.
    window->setCreatedLocally(createdLocaly);
    // In the corner it covered the logo and the first tabs; the middle of the window is free.
    window->adjustSize();
    window->centerInParent();
}
