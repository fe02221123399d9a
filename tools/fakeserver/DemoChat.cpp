/*
 * Runs a set of demo chat accounts against an XMPP server. The constructor builds one Session per
 * account, holding its client, lobby room, chat manager and reconnect timer, and wires their
 * signals. start() connects every client and starts the talk timer, whose ticks make the accounts
 * post lobby lines in turn. welcome() records a newcomer's player id and has each connected
 * account subscribe to it; accounts that connect later subscribe to every newcomer recorded so
 * far. A manager account greets each newcomer once their presence shows them online, and answers
 * lines in its chats with keyword-matched replies.
 */
#include "fakeserver/DemoChat.h"

#include "xmpp/XMPPChat.h"
#include "xmpp/XMPPClient.h"
#include "xmpp/XMPPConference.h"
#include "xmpp/XMPPPresence.h"

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace fakeserver {

namespace {

// Delay after a drop before the client connects again.
constexpr int reconnectDelayMs = 5000;

}

// chats is built with the client's address, which is why client is declared before it.
struct DemoChat::Session {
    explicit Session(const DemoChatAccount& a)
        : account(a)
        , chats(&client)
    {
    }

    DemoChatAccount account;
    XMPPClient client;
    XMPPConference room;
    XMPPChatManager chats;
    QTimer reconnect;
    // Newcomers (bare JIDs) the manager greets when they come online, and those greeted.
    std::set<QString> toGreet;
    std::set<QString> greeted;
};

DemoChat::DemoChat(const DemoChatOptions& options, const std::vector<DemoChatAccount>& accounts, QObject* parent)
    : QObject(parent)
    , m_options(options)
{
    for (const DemoChatAccount& account : accounts) {
        auto session = std::make_unique<Session>(account);
        // The raw pointer captured by the lambdas stays valid after the unique_ptr moves into
        // m_sessions, since the Session object itself stays where it is.
        Session* s = session.get();
        if (!options.caCertificates.isEmpty())
            s->client.setCaCertificates(options.caCertificates);
        // Each account logs in with its player id in decimal; all accounts share one password.
        s->client.setCredentials(QString::number(account.playerId), options.password);
        // Carried by the first presence of every session.
        if (!account.tablePath.isEmpty())
            s->client.addTablePresence(account.tablePath);
        s->room.setClient(&s->client);
        s->room.setRoom(XMPPJid(options.conferenceDomain, options.lobbyRoom));
        s->reconnect.setSingleShot(true);
        s->reconnect.setInterval(reconnectDelayMs);
        connect(&s->reconnect, &QTimer::timeout, this,
            [this, s] { s->client.connectToHost(m_options.host, m_options.port, XMPPClient::TlsRequired); });
        // On every connection, reconnections included, the account rejoins the room and subscribes
        // again to every newcomer recorded so far.
        connect(&s->client, &XMPPClient::connected, this, [this, s] {
            s->room.join(s->account.name);
            for (std::int32_t id : m_newcomers)
                subscribeTo(*s, id);
        });
        connect(&s->client, &XMPPClient::disconnected, this, [s] { s->reconnect.start(); });
        connect(&s->client, &XMPPClient::socketError, this, [s] {
            // A socket error restarts the countdown only when the client has already fallen back
            // to unconnected.
            if (s->client.state() == XMPPClient::UnconnectedState)
                s->reconnect.start();
        });
        connect(&s->client, &XMPPClient::xmppError, this, [s](XMPPClient::XMPPError, const QString& text) {
            qWarning().noquote() << "fakeserver: demo chat account" << s->account.name << text;
        });
        // Anyone may follow the demo accounts.
        connect(&s->client, &XMPPClient::authorizationRequestReceived, this,
            [s](const XMPPJid& from) { s->client.answerSubscription(from.bare(), 1); });
        // Only manager accounts answer what is written to them.
        if (account.manager) {
            // Her greeting's conversation too: an answer to it comes back there.
            connect(&s->chats, &XMPPChatManager::chatCreated, this, [this, s](XMPPChat* chat, bool) {
                // Every chat the manager creates gets this handler, including the one created
                // below to send a greeting.
                connect(chat, &XMPPChat::message, this, [s, chat](const XMPPMessage& m) {
                    // Her own lines pass here as well.
                    if (m.from().bare() == s->client.jid().bare() || m.body().trimmed().isEmpty())
                        return;
                    chat->send(DemoChat::managerReply(m.body()));
                });
            });
        }
        connect(&s->client, &XMPPClient::presence, this, [s](const XMPPPresence& p) {
            const QString from = p.from().bare().toString();
            // Presence from anyone not awaiting a greeting is ignored, and so is presence at or
            // below Offline.
            if (!s->toGreet.count(from) || p.availability() <= XMPPPresence::Offline)
                return;
            XMPPChat* chat = s->chats.createChat(p.from().bare());
            // The newcomer moves to greeted only when the send succeeds; a failed send leaves them
            // pending for their next presence.
            if (chat && chat->send(DemoChat::greeting())) {
                s->toGreet.erase(from);
                s->greeted.insert(from);
            }
        });
        m_sessions.push_back(std::move(session));
    }
    // The interval is clamped to at least 1 ms, so a zero or negative option cannot become a
    // zero-interval timer.
    m_talk.setInterval(std::max(1, options.talkIntervalMs));
    connect(&m_talk, &QTimer::timeout, this, &DemoChat::say);
}

DemoChat::~DemoChat() = default;

void DemoChat::start()
{
    for (const auto& s : m_sessions)
        s->client.connectToHost(m_options.host, m_options.port, XMPPClient::TlsRequired);
    m_talk.start();
}

void DemoChat::welcome(std::int32_t playerId)
{
    // Duplicate ids and the demo accounts' own player ids are ignored.
    if (std::find(m_newcomers.begin(), m_newcomers.end(), playerId) != m_newcomers.end())
        return;
    if (std::any_of(m_sessions.begin(), m_sessions.end(),
            [playerId](const auto& s) { return s->account.playerId == playerId; }))
        return;
    m_newcomers.push_back(playerId);
    // Sessions not yet connected pick the newcomer up from m_newcomers when they connect.
    for (const auto& s : m_sessions) {
        if (s->client.state() == XMPPClient::ConnectedState)
            subscribeTo(*s, playerId);
    }
}

void DemoChat::subscribeTo(Session& s, std::int32_t playerId)
{
    const XMPPJid jid(m_options.domain, QString::number(playerId));
    // Only a manager queues a greeting, and never twice for the same JID.
    if (s.account.manager && !s.greeted.count(jid.toString()))
        s.toGreet.insert(jid.toString());
    // Granted, the newcomer's presence follows, and with it the manager's greeting.
    s.client.subscribe(jid, false);
}

int DemoChat::sessionsUp() const
{
    return int(std::count_if(m_sessions.begin(), m_sessions.end(),
        [](const auto& s) { return s->client.state() == XMPPClient::ConnectedState; }));
}

int DemoChat::roomsJoined() const
{
    return int(std::count_if(m_sessions.begin(), m_sessions.end(), [](const auto& s) { return s->room.isJoined(); }));
}

QStringList DemoChat::lobbyLines()
{
    // The order matters: say() walks these lines by index.
    return { QStringLiteral("Good evening, everyone!"), QStringLiteral("Anyone up for a round of Riichi?"),
        QStringLiteral("Table 2001 still has free seats."), QStringLiteral("That last hand took forever."),
        QStringLiteral("Welcome to the lobby, newcomers."), QStringLiteral("Who has seen a nine gates this week?") };
}

QString DemoChat::greeting()
{
    return QStringLiteral("Welcome! I look after this demo server; write to me if anything goes wrong.");
}

QString DemoChat::managerReply(const QString& line)
{
    // The first topic whose word starts a word of the line; tournaments before playing, so
    // "play in a tournament" finds the tournaments.
    struct Topic {
        const char* words;
        const char* answer;
    };
    static const Topic topics[] = {
        { "tournament|freeroll|register",
            "The Tournaments tab lists them: register for an open one and you are seated when it starts." },
        { "money|balance|deposit|cashier|dollar|withdraw",
            "The demo plays with demo dollars: your balance shows at the top of the lobby, and the Cashier "
            "says more." },
        { "rule|learn|guide|yaku|scor",
            "The Game Guide tab has the rules of every ruleset, and practice tables to try them at." },
        { "practi|bot|play|table|join|seat|game|start",
            "To play at once, press a Practice button on the Start page: bots fill the other seats. The Play "
            "tab lists every table; double-click one with a free seat to sit down." },
    };
    for (const Topic& topic : topics) {
        // "\b(...)" anchors each alternative at the start of a word only, so "scor" matches
        // "score" and "scoring", and "play" matches "player"; when no topic matches, the general
        // reply below is returned.
        const QRegularExpression words(
            QStringLiteral("\\b(%1)").arg(QLatin1String(topic.words)), QRegularExpression::CaseInsensitiveOption);
        if (words.match(line).hasMatch())
            return QString::fromLatin1(topic.answer);
    }
    return QStringLiteral("I look after this demo server. Ask me about the tables in the Play tab, the practice "
                          "tables on the Start page, the Tournaments tab or the rules in the Game Guide.");
}

void DemoChat::say()
{
    if (m_sessions.empty())
        return;
    const QStringList lines = lobbyLines();
    // The accounts speak in turn; one not in the room lets its turn pass.
    Session& s = *m_sessions[std::size_t(m_nextLine) % m_sessions.size()];
    const QString line = lines[m_nextLine % lines.size()];
    ++m_nextLine;
    if (s.room.isJoined())
        s.room.sendMessage(line);
}

}
