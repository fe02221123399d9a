#pragma once

#include "support/TestCa.h"

#include <QDeadlineTimer>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace mjtest {

struct XmppAccount {
    QString user;
    QString password;
};

// A real XMPP server (Prosody or ejabberd from the distribution) run in the foreground on
// a free loopback port, from a configuration written under a test's own directory: one
// virtual host "localhost" with a multi-user chat service "conference.localhost" on which
// only local users create rooms, no server-to-server traffic, STARTTLS required with a
// certificate from the test CA. The server is killed when the object goes.
class XmppTestServer {
public:
    enum Kind { Prosody, Ejabberd };

    explicit XmppTestServer(Kind kind);
    ~XmppTestServer();
    XmppTestServer(const XmppTestServer&) = delete;
    XmppTestServer& operator=(const XmppTestServer&) = delete;

    // The program that must be installed for this kind ("prosody", "erl" with ejabberd's
    // libraries); empty when it is there.
    static QString missingProgram(Kind kind);
    static QString kindName(Kind kind);

    // The last guard of a start: a fresh server on a machine whose cores are all busy takes
    // minutes where it takes seconds alone.
    static constexpr int readyGuardMs = 180000;

    // Writes the configuration under dir, makes the accounts and starts the server. Returns
    // once it is ready: an empty text, else what went wrong (with its log).
    QString start(const QString& dir, const TestCa& ca, const QList<XmppAccount>& accounts);
    // start() in two halves, so that servers started together come up side by side: launch()
    // returns once the process runs, waitUntilReady() once the server has said it is ready
    // (ejabberd: its accounts made; Prosody: listening) and accepts connections.
    QString launch(const QString& dir, const TestCa& ca, const QList<XmppAccount>& accounts);
    QString waitUntilReady(QDeadlineTimer deadline);
    // Before start: a user search service at searchService(). Prosody runs our own module
    // over these screen names (user → name); ejabberd its vCard directory, which finds the
    // users who stored a vCard.
    void enableUserSearch(const QMap<QString, QString>& names) { m_searchNames = names, m_search = true; }
    QString searchService() const;
    // Before start, Prosody only: every player and every contact become mutual friends
    // (subscription "both", contacts named user → name), as the demo seeds its rosters.
    void seedRosters(const QStringList& players, const QMap<QString, QString>& contacts)
    {
        m_rosterPlayers = players, m_rosterContacts = contacts;
    }
    // Before start, Prosody only: rooms show every occupant's real address to everybody
    // (non-anonymous), where by default only moderators see them.
    void showRealJidsInRooms() { m_publicJids = true; }
    void stop();

    Kind kind() const { return m_kind; }
    quint16 port() const { return m_port; }
    QString domain() const { return QStringLiteral("localhost"); }
    QString conferenceDomain() const { return QStringLiteral("conference.localhost"); }
    // What the server wrote to its log and its output so far.
    QString log() const;

private:
    QString launchProsody(const TestCa& ca, const QList<XmppAccount>& accounts);
    QString launchEjabberd(const TestCa& ca, const QList<XmppAccount>& accounts);
    // The problem with its log, the server stopped; empty for no problem.
    QString failed(const QString& problem);

    Kind m_kind;
    bool m_search = false;
    bool m_publicJids = false;
    QMap<QString, QString> m_searchNames;
    QStringList m_rosterPlayers;
    QMap<QString, QString> m_rosterContacts;
    QString m_dir;
    QString m_logFile;
    quint16 m_port = 0;
    std::unique_ptr<QProcess> m_process;
    mutable QByteArray m_output;
};

// The rows "prosody" and "ejabberd" of a test's data function, in the column "kind".
void addXmppServerRows();

// The server kind of the current row; none, with the row skipped (failed under CI), when its
// program is missing.
std::optional<XmppTestServer::Kind> xmppServerOfRow();

// One server of each kind for a whole test program, started once (in initTestCase) and shared
// by the rows of all its functions: each start costs seconds alone and minutes on a busy
// machine. The functions keep apart by their own accounts and rooms (functionName()).
class SharedXmppServers {
public:
    // Before start: called with each server before it starts (user search, rosters, ...).
    void setConfigure(std::function<void(XmppTestServer&)> configure) { m_configure = std::move(configure); }
    // Starts one server of each installed kind side by side, each under its own folder of dir.
    // A kind that does not come up says why at each of its rows.
    void start(const QString& dir, const TestCa& ca, const QList<XmppAccount>& accounts);
    void stop() { m_servers.clear(); }
    // The server of the current row (column "kind"); null with the row skipped when its program
    // is missing (failed under CI), or failed with what went wrong at its start.
    XmppTestServer* ofRow();

private:
    struct Started {
        std::unique_ptr<XmppTestServer> server;
        QString problem;
    };
    std::function<void(XmppTestServer&)> m_configure;
    std::map<XmppTestServer::Kind, Started> m_servers;
};

// The current test function's own name for an account or a room on a shared server:
// "alice" in chatAndRoom is "alice.chatandroom".
QString functionName(const QString& name);
// The accounts of every test function of test (its private slots but the data functions and
// init and cleanup), each of users under that function's functionName(), with one password.
QList<XmppAccount> accountsOfEveryFunction(const QObject* test, const QStringList& users, const QString& password);

}
