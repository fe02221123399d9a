#pragma once

// The demo's chat side: a few demo accounts, each a session of our own XMPP client, that
// sit in the lobby room and talk now and then, subscribe to every newcomer and grant his
// requests; one announces the demo table it sits at, one is a manager who greets each
// newcomer privately and answers what he writes to her.

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

namespace fakeserver {

struct DemoChatAccount {
    std::int32_t playerId = 0;
    QString name;
    bool manager = false;
    // The table-presence path of the demo table the account sits at; empty when none.
    QString tablePath;
};

struct DemoChatOptions {
    QString host = QStringLiteral("localhost");
    quint16 port = 5222;
    QString domain = QStringLiteral("localhost");
    QString conferenceDomain = QStringLiteral("conference.localhost");
    QString lobbyRoom = QStringLiteral("lobby");
    // Every demo account's password: the credentials text of the demo login answer.
    QString password;
    // Trusted besides the default configuration's authorities when not empty.
    QList<QSslCertificate> caCertificates;
    // Milliseconds between two lobby lines.
    int talkIntervalMs = 25000;
};

class DemoChat : public QObject {
    Q_OBJECT

public:
    DemoChat(const DemoChatOptions& options, const std::vector<DemoChatAccount>& accounts, QObject* parent = nullptr);
    ~DemoChat() override;

    // Opens every account's session; a dropped session comes back after a pause.
    void start();
    // A player logged in to the game server: every account subscribes to him, the managers
    // greet him once he is online.
    void welcome(std::int32_t playerId);

    int sessionsUp() const;
    int roomsJoined() const;
    // The lobby lines in the order they are said, each account in turn.
    static QStringList lobbyLines();
    static QString greeting();
    // The manager's answer to a private line: where in the client to look for what it asks
    // about, else what she can help with. The demo's texts are English, as its lobby is.
    static QString managerReply(const QString& line);

private:
    struct Session;
    void say();
    void subscribeTo(Session& session, std::int32_t playerId);

    DemoChatOptions m_options;
    std::vector<std::unique_ptr<Session>> m_sessions;
    std::vector<std::int32_t> m_newcomers;
    QTimer m_talk;
    int m_nextLine = 0;
};

}
