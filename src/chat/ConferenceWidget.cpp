/*
 * Runs one chat room at a time for the lobby or a table, through the client of a ChatController.
 * setChatController must come first; without a controller the join calls do nothing. Room messages
 * are shown after a player database lookup decides the sender's kind. Manager is granted only when
 * the room's real address of the nick matches that player. The client writes its own notice lines
 * for joins, leaves, kicks, bans and errors, unless bits of m_hiddenNotices hide them. These lines
 * are functions, so they are translated again on a change of language.
 */
#include "chat/ConferenceWidget.h"

#include "account/PlayerDb.h"
#include "chat/ChatController.h"
#include "chat/ChatLog.h"
#include "chat/ChatOutputWidget.h"
#include "table/GameClock.h"
#include "ui/UPushButton.h"
#include "xmpp/XMPPClient.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <exception>

// Waits for the player database's answer about one sender; a child of the widget, so it
// never outlives it.
class ConferenceScreennameCallback : public QueryUserCallback {
public:
    // The speaker's real address is taken when the message arrives and travels with the query.
    ConferenceScreennameCallback(ConferenceWidget* widget, const XMPPMessage& message, const XMPPJid& speaker)
        : QueryUserCallback(widget)
        , m_widget(widget)
        , m_message(message)
        , m_speaker(speaker)
    {
    }

    void found(const UserInfo& user) override
    {
        // A manager's screenname used by another occupant, or a history line (empty speaker), is
        // shown as an ordinary User, never as Manager.
        const bool manager = user.userFlag && m_widget->isPlayer(m_speaker, user.pid);
        m_widget->showMessage(m_message, manager ? ChatOutputWidget::Manager : ChatOutputWidget::User);
    }
    // The failure reason is not shown; the line appears with the Unknown kind.
    void failed(const QString&) override { m_widget->showMessage(m_message, ChatOutputWidget::Unknown); }

private:
    ConferenceWidget* m_widget;
    XMPPMessage m_message;
    XMPPJid m_speaker;
};

// hiddenNotices is a set of Hide* bits; m_clock starts on the server clock and is never null.
ConferenceWidget::ConferenceWidget(QWidget* parent, int hiddenNotices)
    : TableChatRoom(parent)
    , m_hiddenNotices(hiddenNotices)
    , m_clock(&GameClock::server())
{
    // A name set before construction finished is kept; otherwise the style sheet's name is given.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ConferenceView"));
    resize(591, 532);
    setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("vboxLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QVBoxLayout();
    inner->setObjectName(QStringLiteral("vboxLayout1"));
    outer->addLayout(inner);

    m_output = new ChatOutputWidget(this);
    m_output->setObjectName(QStringLiteral("chatOutput"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    m_output->setSizePolicy(policy);
    m_output->setFrameStyle(QFrame::NoFrame);
    inner->addWidget(m_output);

    m_bottom = new QFrame(this);
    m_bottom->setObjectName(QStringLiteral("chatBottom"));
    auto* row = new QHBoxLayout(m_bottom);
    row->setObjectName(QStringLiteral("hboxLayout"));
    row->setContentsMargins(10, 2, 0, 2);
    m_input = new QLineEdit(m_bottom);
    m_input->setObjectName(QStringLiteral("chatInput"));
    // Caps each typed line at maxInputLength characters.
    m_input->setMaxLength(maxInputLength);
    row->addWidget(m_input);
    m_send = new UPushButton(m_bottom);
    m_send->setObjectName(QStringLiteral("send"));
    row->addWidget(m_send);
    inner->addWidget(m_bottom);
    retranslate();

    // Typing is possible only inside the room.
    m_input->setEnabled(false);

    connect(m_input, &QLineEdit::returnPressed, this, &ConferenceWidget::onReturnPressed);
    connect(m_send, &QPushButton::clicked, this, &ConferenceWidget::onReturnPressed);
    connect(&m_conference, &XMPPConference::message, this, &ConferenceWidget::onMessage);
    connect(&m_conference, &XMPPConference::userError, this, &ConferenceWidget::onUserError);
    connect(&m_conference, &XMPPConference::userJoined, this, &ConferenceWidget::onUserJoined);
    connect(&m_conference, &XMPPConference::userLeft, this, &ConferenceWidget::onUserLeft);
    connect(&m_conference, &XMPPConference::userKicked, this, &ConferenceWidget::onUserKicked);
    connect(&m_conference, &XMPPConference::userBanned, this, &ConferenceWidget::onUserBanned);
    connect(&m_conference, &XMPPConference::participantJoined, this, &ConferenceWidget::onParticipantJoined);
    connect(&m_conference, &XMPPConference::participantLeft, this, &ConferenceWidget::onParticipantLeft);
    connect(&m_conference, &XMPPConference::participantKicked, this, &ConferenceWidget::onParticipantKicked);
    connect(&m_conference, &XMPPConference::participantBanned, this, &ConferenceWidget::onParticipantBanned);
    // Forwards the transcript's menu requests as the room's own signal.
    connect(m_output, &ChatOutputWidget::userMenuRequested, this, &TableChatRoom::userMenuRequested);
}

ConferenceWidget::~ConferenceWidget()
{
    // The room is left while the client is still there; nothing may escape a destructor.
    try {
        // Leaving is attempted only while joined and connected.
        if (m_conference.isJoined() && sessionUp())
            m_conference.leave();
    } catch (const std::exception& e) {
        qCWarning(lcChat) << "leaving the room failed:" << e.what();
    }
}

void ConferenceWidget::retranslate()
{
    // Translated in the "ConferenceView" context.
    m_send->setText(QCoreApplication::translate("ConferenceView", "Send"));
}

void ConferenceWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    TableChatRoom::changeEvent(event);
}

void ConferenceWidget::setChatController(ChatController* controller)
{
    m_controller = controller;
    // A null controller also clears the room's client.
    m_conference.setClient(controller ? controller->client : nullptr);
}

void ConferenceWidget::setClock(const GameClock* clock)
{
    m_clock = clock ? clock : &GameClock::server();
}

bool ConferenceWidget::sessionUp() const
{
    // Only the connected state counts; any other state blocks joining and leaving.
    return m_controller && m_controller->client && m_controller->client->state() == XMPPClient::ConnectedState;
}

QString ConferenceWidget::ownNick() const
{
    // A null nick makes the room fall back to the player id.
    if (!m_controller || !m_controller->playerDb)
        return QString();
    // The own screenname from the player database is the nick asked for in the room.
    return m_controller->playerDb->ownScreenname();
}

void ConferenceWidget::joinLobbyRoom()
{
    if (!m_controller)
        return;
    // The room kind is kept for the error texts.
    enterRoom(m_controller->lobbyRoom, LobbyRoom);
}

void ConferenceWidget::joinTableRoom(qint32 tableId)
{
    if (!m_controller)
        return;
    // The room's node is "table-" and the id, e.g. table 7 gives "table-7" on the configured
    // conference service.
    enterRoom(XMPPJid(m_controller->conferenceService, QStringLiteral("table-%1").arg(tableId)), TableRoom);
}

void ConferenceWidget::enterRoom(const XMPPJid& room, RoomKind kind)
{
    // Called from the owners' slots: a refusal is logged, never thrown on.
    try {
        // Switching rooms leaves the old one first; the same room is not left.
        if (m_conference.isJoined() && m_conference.room() != room)
            leaveRoom();
        // The room is replaced only when not joined; if leaving was skipped because the session is
        // down, the old room stays current.
        if (!m_conference.isJoined())
            m_conference.setRoom(room);
        // Set even when the join is skipped, so a later error is worded for this kind.
        m_roomKind = kind;
        joinCurrentRoom();
    } catch (const std::exception& e) {
        qCWarning(lcChat) << "cannot join room" << room << ":" << e.what();
    }
}

void ConferenceWidget::joinCurrentRoom()
{
    if (!sessionUp())
        return;
    // Skipped while the session is down; a later call to enterRoom tries again.
    m_conference.join(ownNick());
}

void ConferenceWidget::leaveRoom()
{
    if (!sessionUp())
        return;
    try {
        // A failed leave is logged and the widget carries on.
        m_conference.leave();
    } catch (const std::exception& e) {
        qCWarning(lcChat) << "cannot leave room" << m_conference.room() << ":" << e.what();
    }
}

void ConferenceWidget::addSystemMessage(const QString& text)
{
    // Fixed text, not translated again later.
    m_output->addSystemMessage(m_clock->now(), text);
}

void ConferenceWidget::addClientLine(const std::function<QString()>& text)
{
    // The function is asked again when the transcript rebuilds after a change of language.
    m_output->addSystemMessage(m_clock->now(), text);
}

void ConferenceWidget::onReturnPressed()
{
    const QString text = m_input->text();
    // Outside a room nothing is sent and the input keeps its text.
    if (text.isEmpty() || !m_conference.isJoined())
        return;
    // The line appears when the room sends it back; none is shown here.
    if (!m_conference.sendMessage(text)) {
        // The input keeps its text after a failed send.
        addClientLine([] { return tr("Not connected"); });
        return;
    }
    m_input->clear();
}

void ConferenceWidget::onMessage(const XMPPMessage& message)
{
    // In a room the nick is the resource of the sender's address.
    const QString nick = message.from().resource();
    // Without a database every line shows at once as Unknown.
    if (!m_controller || !m_controller->playerDb) {
        showMessage(message, ChatOutputWidget::Unknown);
        return;
    }
    // Any occupant may take any nick: only the real address the room gives proves who
    // speaks, taken now since the nick may change hands before the answer. A history line
    // may come from an earlier holder of the nick, so it proves nobody.
    const XMPPJid speaker = message.hasDelay() ? XMPPJid() : m_conference.occupantJid(nick);
    // The answer may come at once (a known name) or later.
    m_controller->playerDb->queryUserByScreenname(nick, new ConferenceScreennameCallback(this, message, speaker));
}

bool ConferenceWidget::isPlayer(const XMPPJid& speaker, qint32 pid) const
{
    // An empty speaker (a history line, or a nick the room has no address for) is never a player.
    if (speaker.isEmpty() || !m_controller || !m_controller->playerDb)
        return false;
    // Addresses compare without case (the node is the decimal player id).
    return speaker.bare().toString().compare(m_controller->playerDb->jidForPlayer(pid), Qt::CaseInsensitive) == 0;
}

void ConferenceWidget::showMessage(const XMPPMessage& message, int kind)
{
    // Delayed lines keep their stamp; live ones get the widget's clock.
    const QDateTime time = message.hasDelay() ? message.delayStamp() : m_clock->now();
    // The name shown is the room nick, not the database's screenname.
    m_output->addMessage(time, message.from().resource(), message.body(), ChatOutputWidget::SenderKind(kind));
}

QString ConferenceWidget::errorText(XMPPPresence::error_t error, RoomKind kind)
{
    // A missing room gets a text by room kind before the general texts.
    if (error == XMPPPresence::RoomNotFound && kind == LobbyRoom)
        return tr("Lobby chat unavailable");
    if (error == XMPPPresence::RoomNotFound && kind == TableRoom)
        return tr("Table chat only available to players");
    switch (error) {
    case XMPPPresence::NoError:
        return tr("No error");
    case XMPPPresence::UndefinedError:
        return tr("Undefined error");
    case XMPPPresence::Banned:
        return tr("You've been banned from this room");
    case XMPPPresence::PasswordProtected:
        return tr("The room is password protected");
    case XMPPPresence::MembersOnly:
        return tr("This is a members only room");
    case XMPPPresence::NicknameInUse:
        return tr("Your nickname is already in use in this room");
    case XMPPPresence::RoomFull:
        return tr("The room is full");
    case XMPPPresence::RoomLocked:
        return tr("The room is locked");
    case XMPPPresence::RoomNotFound:
        return tr("The room doesn't exist");
    }
    // A value outside the listed errors gives an empty text.
    return QString();
}

void ConferenceWidget::onUserError(XMPPConference*, XMPPPresence::error_t error)
{
    // The error and the room kind at this moment are captured, so a later rebuild keeps the same
    // wording even after another room is joined.
    addClientLine([error, kind = m_roomKind] { return errorText(error, kind); });
}

void ConferenceWidget::onUserJoined()
{
    // Typing becomes possible once inside the room.
    m_input->setEnabled(true);
    // The nick is captured at join time, so a rebuild shows the nick held then.
    if (!(m_hiddenNotices & HideOwnJoinLeave))
        addClientLine([nick = m_conference.nick()] { return tr("%1 joined the chat").arg(nick); });
}

void ConferenceWidget::onUserLeft()
{
    // Leaving the room disables typing, even when the notice is hidden.
    m_input->setEnabled(false);
    if (!(m_hiddenNotices & HideOwnJoinLeave))
        addClientLine([nick = m_conference.nick()] { return tr("%1 left the chat").arg(nick); });
}

void ConferenceWidget::addOwnRemoval(bool banned, const XMPPJid& actor, const QString& reason)
{
    // With HideOwnKickBan nothing is written.
    if (m_hiddenNotices & HideOwnKickBan)
        return;
    // Every text filled by one arg() call, so a "%2" inside a reason stays as typed.
    addClientLine([banned, nick = m_conference.nick(), by = actor.isNull() ? QString() : actor.toString(), reason] {
        // Four wordings by whether an actor and a reason are given, each for kick or ban.
        QString text;
        // by is empty for a null actor, so that case uses the wording without "by".
        if (by.isEmpty()) {
            if (reason.isEmpty())
                text = banned ? tr("%1 has been banned from the chat").arg(nick)
                              : tr("%1 has been kicked from the chat").arg(nick);
            else
                text = banned ? tr("%1 has been banned from the chat due to %2").arg(nick, reason)
                              : tr("%1 has been kicked from the chat due to %2").arg(nick, reason);
        } else if (reason.isEmpty()) {
            // E.g. nick "ann" and actor "room@host/mod" fill "%1" and "%2" together, so text from
            // either is never filled again.
            text = banned ? tr("%1 has been banned from the chat by %2").arg(nick, by)
                          : tr("%1 has been kicked from the chat by %2").arg(nick, by);
        } else {
            text = banned ? tr("%1 has been banned from the chat by %2 due to %3").arg(nick, by, reason)
                          : tr("%1 has been kicked from the chat by %2 due to %3").arg(nick, by, reason);
        }
        return text;
    });
}

void ConferenceWidget::onUserKicked(XMPPConference*, const XMPPJid& actor, const QString& reason)
{
    // A kick of the own user, with who did it and why.
    addOwnRemoval(false, actor, reason);
}

void ConferenceWidget::onUserBanned(XMPPConference*, const XMPPJid& actor, const QString& reason)
{
    // A ban of the own user, with who did it and why.
    addOwnRemoval(true, actor, reason);
}

void ConferenceWidget::onParticipantJoined(XMPPConference*, const QString& nick)
{
    // Another occupant joining, hidden with HideParticipantJoinLeave.
    if (!(m_hiddenNotices & HideParticipantJoinLeave))
        addClientLine([nick] { return tr("%1 joined the chat").arg(nick); });
}

void ConferenceWidget::onParticipantLeft(XMPPConference*, const QString& nick)
{
    // Another occupant leaving, hidden with HideParticipantJoinLeave.
    if (!(m_hiddenNotices & HideParticipantJoinLeave))
        addClientLine([nick] { return tr("%1 left the chat").arg(nick); });
}

void ConferenceWidget::onParticipantKicked(XMPPConference*, const QString& nick, const XMPPJid&, const QString&)
{
    // For other occupants the actor and reason are not shown.
    if (!(m_hiddenNotices & HideParticipantKickBan))
        addClientLine([nick] { return tr("%1 has been kicked from the chat").arg(nick); });
}

void ConferenceWidget::onParticipantBanned(XMPPConference*, const QString& nick, const XMPPJid&, const QString&)
{
    // Hidden with HideParticipantKickBan, like the kick notice.
    if (!(m_hiddenNotices & HideParticipantKickBan))
        addClientLine([nick] { return tr("%1 has been banned from the chat").arg(nick); });
}
