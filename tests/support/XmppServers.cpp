/*
 * Runs a real Prosody or ejabberd for tests. launch() stops any earlier process, writes a
 * configuration under the given folder, makes the accounts and starts the server process;
 * waitUntilReady() then polls it until it has said it is ready and its port accepts a connection.
 * The accounts are made by prosodyctl before Prosody starts, and by an expression the Erlang VM
 * evaluates after ejabberd starts. Any problem goes through failed(), which adds the log and stops
 * the process. SharedXmppServers launches every installed kind first and only then waits on them
 * all under one deadline, keeping each kind's problem to report at its rows.
 */
#include "support/XmppServers.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaMethod>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

namespace mjtest {

namespace {

// Empty on success, else a message; a short write counts as a failure, and Truncate drops any
// older content.
QString writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return QStringLiteral("cannot write %1").arg(path);
    return {};
}

// The folder that holds ejabberd's Erlang applications (ejabberd-*, xmpp-*, ...).
QString ejabberdLibraries()
{
    // /usr/lib itself is tried before its direct subfolders, and the first that holds an
    // ejabberd-* folder wins; an empty result makes missingProgram() report ejabberd as missing.
    const QDir lib(QStringLiteral("/usr/lib"));
    QStringList candidates { lib.path() };
    for (const QString& sub : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        candidates << lib.filePath(sub);
    for (const QString& candidate : candidates) {
        if (!QDir(candidate).entryList({ QStringLiteral("ejabberd-*") }, QDir::Dirs).isEmpty())
            return candidate;
    }
    return {};
}

QByteArray luaString(const QString& text)
{
    QByteArray escaped = text.toUtf8();
    escaped.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + escaped + '"';
}

// Lower case, as the servers fold account names.
QString nameInFunction(const QString& name, const QString& function)
{
    // Only the function part is folded, so "alice" in chatAndRoom gives "alice.chatandroom" and
    // the name keeps its own case.
    return name + QLatin1Char('.') + function.toLower();
}

// What ejabberd's start prints once its accounts are made.
constexpr char accountsReadyLine[] = "MJ-ACCOUNTS-READY";

QByteArray erlangBinary(const QString& text)
{
    // Same escaping as luaString(), wrapped as an Erlang UTF-8 binary literal: bob becomes
    // <<"bob"/utf8>>.
    QByteArray escaped = text.toUtf8();
    escaped.replace('\\', "\\\\").replace('"', "\\\"");
    return "<<\"" + escaped + "\"/utf8>>";
}

}

XmppTestServer::XmppTestServer(Kind kind)
    : m_kind(kind)
{
}

XmppTestServer::~XmppTestServer()
{
    // Kills a server that is still running, so a test that ends early leaves no process behind.
    stop();
}

QString XmppTestServer::kindName(Kind kind)
{
    return kind == Prosody ? QStringLiteral("prosody") : QStringLiteral("ejabberd");
}

QString XmppTestServer::missingProgram(Kind kind)
{
    if (kind == Prosody) {
        // Both programs must be on PATH; the first one missing is named.
        for (const char* program : { "prosody", "prosodyctl" }) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                return QString::fromLatin1(program);
        }
        return {};
    }
    // Without erl, or without a folder of ejabberd's applications, the kind is reported as
    // "ejabberd".
    if (QStandardPaths::findExecutable(QStringLiteral("erl")).isEmpty() || ejabberdLibraries().isEmpty())
        return QStringLiteral("ejabberd");
    return {};
}

QString XmppTestServer::start(const QString& dir, const TestCa& ca, const QList<XmppAccount>& accounts)
{
    // A launch that fails is returned at once, without spending the ready guard.
    if (QString problem = launch(dir, ca, accounts); !problem.isEmpty())
        return problem;
    return waitUntilReady(QDeadlineTimer(readyGuardMs));
}

QString XmppTestServer::launch(const QString& dir, const TestCa& ca, const QList<XmppAccount>& accounts)
{
    // Stopping first lets a second launch replace the first process, and clearing the output keeps
    // the log to this run.
    stop();
    m_dir = dir;
    m_output.clear();
    if (!QDir().mkpath(dir))
        return QStringLiteral("cannot make %1").arg(dir);
    // The port is chosen before the configuration is written, since both configurations name it.
    m_port = freePort();
    return failed(m_kind == Prosody ? launchProsody(ca, accounts) : launchEjabberd(ca, accounts));
}

QString XmppTestServer::failed(const QString& problem)
{
    // An empty problem passes through, so success results can be wrapped in failed() unchanged.
    if (problem.isEmpty())
        return {};
    // The log is taken before stop(), so the text holds what the server wrote up to its end.
    const QString text = problem + QStringLiteral("\n--- server log ---\n") + log();
    stop();
    return text;
}

void XmppTestServer::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        // Whatever the process wrote before it ended is kept in m_output, so log() still shows it
        // after the QProcess is gone.
        m_process->waitForFinished(5000);
    }
    m_output += m_process->readAll();
    m_process.reset();
}

QString XmppTestServer::log() const
{
    // m_output is mutable so output read here stays kept; the log file follows the process output,
    // and only the last 20000 bytes are returned.
    if (m_process)
        m_output += m_process->readAll();
    QFile file(m_logFile);
    QByteArray text = m_output;
    if (file.open(QIODevice::ReadOnly))
        text += file.readAll();
    return QString::fromUtf8(text.right(20000));
}

QString XmppTestServer::waitUntilReady(QDeadlineTimer deadline)
{
    if (!m_process)
        return QStringLiteral("%1 was not launched").arg(kindName(m_kind));
    QElapsedTimer waited;
    waited.start();
    // Prosody listens once its hosts and components are loaded; ejabberd prints our line once
    // its application has started and the accounts are made.
    bool saidReady = m_kind == Prosody;
    QString ended;
    const auto ready = [&] {
        m_output += m_process->readAll();
        // A process that ends stops the wait at once with ended set; the failed(ended) below turns
        // that into the result.
        if (m_process->state() == QProcess::NotRunning) {
            ended = QStringLiteral("%1 ended with status %2 before it was ready")
                        .arg(kindName(m_kind))
                        .arg(m_process->exitCode());
            return true;
        }
        // Once the ready line has been seen it stays seen, and the timeout message uses it to tell
        // which stage was not reached.
        saidReady = saidReady || m_output.contains(accountsReadyLine);
        if (!saidReady)
            return false;
        QTcpSocket probe;
        probe.connectToHost(QHostAddress(QHostAddress::LocalHost), m_port);
        // A 200 ms connect is one probe; qWaitFor keeps calling this until the deadline.
        const bool listening = probe.waitForConnected(200);
        probe.abort();
        return listening;
    };
    // Events run meanwhile, so that servers started together are all read from.
    if (!QTest::qWaitFor(ready, int(deadline.remainingTime()))) {
        // The message names the stage: "its accounts not made" before the ready line, else the
        // port that did not answer.
        return failed(QStringLiteral("%1 was not ready within %2 s (%3)")
                          .arg(kindName(m_kind))
                          .arg(waited.elapsed() / 1000)
                          .arg(saidReady ? QStringLiteral("not listening on port %1").arg(m_port)
                                         : QStringLiteral("its accounts not made")));
    }
    // On success ended is empty, so failed() returns an empty text.
    return failed(ended);
}

QString XmppTestServer::searchService() const
{
    return m_kind == Prosody ? QStringLiteral("search.localhost") : QStringLiteral("vjud.localhost");
}

QString XmppTestServer::launchProsody(const TestCa& ca, const QList<XmppAccount>& accounts)
{
    const QDir d(m_dir);
    // The data and certificate folders must exist before Prosody and prosodyctl use the paths
    // written below.
    for (const char* sub : { "data", "certs" }) {
        if (!d.mkpath(QString::fromLatin1(sub)))
            return QStringLiteral("cannot make %1/%2").arg(m_dir, QString::fromLatin1(sub));
    }
    m_logFile = d.filePath(QStringLiteral("prosody.log"));
    const QString config = d.filePath(QStringLiteral("prosody.cfg.lua"));
    QByteArray text;
    text += "run_as_root = true\n";
    text += "pidfile = " + luaString(d.filePath(QStringLiteral("prosody.pid"))) + "\n";
    text += "data_path = " + luaString(d.filePath(QStringLiteral("data"))) + "\n";
    text += "certificates = " + luaString(d.filePath(QStringLiteral("certs"))) + "\n";
    // Debug output goes to m_logFile, which log() reads; errors go to stderr, which is merged into
    // the process output.
    text += "log = { debug = " + luaString(m_logFile) + "; error = \"*stderr\" }\n";
    text += "modules_enabled = { \"roster\"; \"saslauth\"; \"tls\"; \"disco\"; \"presence\"; \"message\"; \"iq\"; "
            "\"vcard\"; \"ping\" }\n";
    text += "modules_disabled = { \"s2s\"; \"posix\" }\n";
    // The module folder is only needed for the user_search component written further down.
    if (m_search)
        text += "plugin_paths = { " + luaString(QStringLiteral(MJ_PROSODY_MODULES_DIR)) + " }\n";
    // Only the client port is opened, on loopback; every other port list is emptied so no other
    // listener is started.
    text += "c2s_ports = { " + QByteArray::number(m_port) + " }\n";
    text += "c2s_interfaces = { \"127.0.0.1\" }\n";
    text += "s2s_ports = { }\ns2s_interfaces = { }\ncomponent_ports = { }\nhttp_ports = { }\nhttps_ports = { }\n";
    text += "c2s_direct_tls_ports = { }\nlegacy_ssl_ports = { }\n";
    // Clients must use STARTTLS, and plain authentication is refused on an unencrypted stream.
    text += "c2s_require_encryption = true\nallow_unencrypted_plain_auth = false\n";
    text += "authentication = \"internal_plain\"\nstorage = \"internal\"\n";
    text += "VirtualHost \"localhost\"\n";
    text += "  ssl = { certificate = " + luaString(ca.serverCertificateFile) + "; key = " + luaString(ca.serverKeyFile)
        + " }\n";
    text += "Component \"conference.localhost\" \"muc\"\n";
    text += "  restrict_room_creation = \"local\"\n";
    text += "  muc_room_default_public = true\n";
    if (m_publicJids)
        text += "  muc_room_default_public_jids = true\n";
    if (m_search) {
        text += "Component \"search.localhost\" \"user_search\"\n";
        text += "  user_search_domain = \"localhost\"\n";
        text += "  user_search_names = {";
        // QMap iterates in key order, so the same names always give the same configuration text.
        for (auto it = m_searchNames.cbegin(); it != m_searchNames.cend(); ++it)
            text += " [" + luaString(it.key()) + "] = " + luaString(it.value()) + ";";
        text += " }\n";
    }
    if (QString problem = writeFile(config, text); !problem.isEmpty())
        return problem;

    // Each account is registered by its own prosodyctl run before the server starts; the first
    // failure ends the launch with that run's output.
    for (const XmppAccount& account : accounts) {
        QProcess ctl;
        ctl.setProcessChannelMode(QProcess::MergedChannels);
        ctl.start(QStringLiteral("prosodyctl"),
            { QStringLiteral("--config"), config, QStringLiteral("register"), account.user, domain(),
                account.password });
        if (!ctl.waitForFinished(60000) || ctl.exitStatus() != QProcess::NormalExit || ctl.exitCode() != 0)
            return QStringLiteral("prosodyctl register %1 failed: %2")
                .arg(account.user, QString::fromUtf8(ctl.readAll()));
    }

    // Seeding depends on the players only: with players and no contacts the --contacts argument is
    // empty. Each contact goes as user=name, joined by commas.
    if (!m_rosterPlayers.isEmpty()) {
        QStringList contacts;
        for (auto it = m_rosterContacts.cbegin(); it != m_rosterContacts.cend(); ++it)
            contacts << it.key() + QLatin1Char('=') + it.value();
        QProcess seed;
        seed.setProcessChannelMode(QProcess::MergedChannels);
        seed.start(QStringLiteral("python3"),
            { QStringLiteral(MJ_PROSODY_MODULES_DIR "/seed_rosters.py"), d.filePath(QStringLiteral("data")), domain(),
                QStringLiteral("--players"), m_rosterPlayers.join(QLatin1Char(',')), QStringLiteral("--contacts"),
                contacts.join(QLatin1Char(',')) });
        if (!seed.waitForFinished(60000) || seed.exitStatus() != QProcess::NormalExit || seed.exitCode() != 0)
            return QStringLiteral("seed_rosters.py failed: %1").arg(QString::fromUtf8(seed.readAll()));
    }

    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // -F keeps Prosody in the foreground, so this QProcess is the server and kill() in stop() ends
    // it.
    m_process->start(QStringLiteral("prosody"), { QStringLiteral("--config"), config, QStringLiteral("-F") });
    // Only the start of the process is checked here; readiness is left to waitUntilReady().
    if (!m_process->waitForStarted(10000))
        return QStringLiteral("prosody could not be started: %1").arg(m_process->errorString());
    return {};
}

QString XmppTestServer::launchEjabberd(const TestCa& ca, const QList<XmppAccount>& accounts)
{
    // The ejabberd binary runs directly, as the test's own user, in the foreground and
    // without a distributed node name: no epmd, no cookie, no shared spool. Accounts are
    // made by the same Erlang node once the application has started.
    const QDir d(m_dir);
    for (const char* sub : { "spool", "logs" }) {
        if (!d.mkpath(QString::fromLatin1(sub)))
            return QStringLiteral("cannot make %1/%2").arg(m_dir, QString::fromLatin1(sub));
    }
    m_logFile = d.filePath(QStringLiteral("logs/ejabberd.log"));
    const QString config = d.filePath(QStringLiteral("ejabberd.yml"));
    QByteArray text;
    text += "hosts: [\"localhost\"]\n";
    text += "loglevel: info\n";
    text
        += "certfiles:\n  - \"" + ca.serverCertificateFile.toUtf8() + "\"\n  - \"" + ca.serverKeyFile.toUtf8() + "\"\n";
    text += "listen:\n";
    text += "  - port: " + QByteArray::number(m_port) + "\n";
    text += "    ip: \"127.0.0.1\"\n";
    text += "    module: ejabberd_c2s\n";
    text += "    starttls_required: true\n";
    text += "auth_method: [internal]\nauth_password_format: plain\n";
    text += "s2s_access: none\n";
    // An empty pattern matches every user of the host, so "local" and the rules built on it admit
    // all local accounts.
    text += "acl:\n  local:\n    user_regexp: \"\"\n";
    text += "access_rules:\n  local:\n    allow: local\n  muc_create:\n    allow: local\n";
    text += "modules:\n";
    text += "  mod_disco: {}\n  mod_roster: {}\n  mod_ping: {}\n";
    // With search on, the vCard directory is served at vjud.localhost, the name searchService()
    // gives for ejabberd.
    text += m_search ? "  mod_vcard:\n    search: true\n    host: \"vjud.localhost\"\n" : "  mod_vcard: {}\n";
    text += "  mod_muc:\n    host: \"conference.localhost\"\n    access_create: muc_create\n    access: all\n";
    if (QString problem = writeFile(config, text); !problem.isEmpty())
        return problem;

    // A refused account ends the VM at once, rather than leaving a wait to its last guard.
    QByteArray eval = "try [ok = ejabberd_auth:try_register(U, <<\"localhost\">>, P) || {U, P} <- [";
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        if (i)
            eval += ", ";
        eval += '{' + erlangBinary(accounts[i].user) + ", " + erlangBinary(accounts[i].password) + '}';
    }
    // The ready line is printed only after every account is registered, which is what
    // waitUntilReady() waits for.
    eval += "]], io:format(\"" + QByteArray(accountsReadyLine)
        + "~n\") catch C:R -> io:format(\"accounts not made: ~p:~p~n\", [C, R]), halt(1) end.";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("EJABBERD_CONFIG_PATH"), config);
    env.insert(QStringLiteral("EJABBERD_LOG_PATH"), m_logFile);
    // ERL_LIBS lets erl find ejabberd's applications in the folder found above.
    env.insert(QStringLiteral("ERL_LIBS"), ejabberdLibraries());
    env.insert(QStringLiteral("ERL_CRASH_DUMP"), d.filePath(QStringLiteral("logs/erl_crash.dump")));
    env.insert(QStringLiteral("HOME"), m_dir);
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(env);
    m_process->setWorkingDirectory(m_dir);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // Its schedulers spin while idle by default: on a machine whose cores are all busy the
    // spinning took the VM's share, and a start of seconds took minutes.
    m_process->start(QStringLiteral("erl"),
        { QStringLiteral("-noinput"), QStringLiteral("+sbwt"), QStringLiteral("none"), QStringLiteral("+sbwtdcpu"),
            QStringLiteral("none"), QStringLiteral("+sbwtdio"), QStringLiteral("none"), QStringLiteral("-mnesia"),
            QStringLiteral("dir"), QLatin1Char('"') + d.filePath(QStringLiteral("spool")) + QLatin1Char('"'),
            QStringLiteral("-s"), QStringLiteral("ejabberd"), QStringLiteral("-eval"), QString::fromUtf8(eval) });
    if (!m_process->waitForStarted(10000))
        return QStringLiteral("erl could not be started: %1").arg(m_process->errorString());
    return {};
}

void addXmppServerRows()
{
    QTest::addColumn<int>("kind");
    // The kind goes in as an int, and xmppServerOfRow() casts it back.
    QTest::addRow("prosody") << int(XmppTestServer::Prosody);
    QTest::addRow("ejabberd") << int(XmppTestServer::Ejabberd);
}

std::optional<XmppTestServer::Kind> xmppServerOfRow()
{
    QFETCH(int, kind);
    const auto serverKind = XmppTestServer::Kind(kind);
    const QString missing = XmppTestServer::missingProgram(serverKind);
    if (!missing.isEmpty()) {
        // The macro runs inside a lambda, so any return it makes leaves the lambda and not this
        // function, which then returns none.
        [&] { MJ_SKIP_UNINSTALLED(missing); }();
        return std::nullopt;
    }
    return serverKind;
}

void SharedXmppServers::start(const QString& dir, const TestCa& ca, const QList<XmppAccount>& accounts)
{
    // Clearing destroys the previous servers, and each destructor kills its process.
    m_servers.clear();
    for (const XmppTestServer::Kind kind : { XmppTestServer::Prosody, XmppTestServer::Ejabberd }) {
        // A kind whose program is missing gets no entry; its rows are skipped by xmppServerOfRow()
        // before the lookup.
        if (!XmppTestServer::missingProgram(kind).isEmpty())
            continue;
        Started& started = m_servers[kind];
        started.server = std::make_unique<XmppTestServer>(kind);
        // The hook runs before launch so its settings reach the configuration written there.
        if (m_configure)
            m_configure(*started.server);
        // Each kind gets its own folder, such as dir/prosody; a failed launch still keeps its
        // entry, with the problem.
        started.problem = started.server->launch(QDir(dir).filePath(XmppTestServer::kindName(kind)), ca, accounts);
    }
    // One deadline, started after every launch: the servers come up side by side, and a later wait
    // only gets what the earlier one left.
    const QDeadlineTimer deadline(XmppTestServer::readyGuardMs);
    for (auto& [kind, started] : m_servers) {
        if (started.problem.isEmpty())
            started.problem = started.server->waitUntilReady(deadline);
    }
}

XmppTestServer* SharedXmppServers::ofRow()
{
    const std::optional<XmppTestServer::Kind> kind = xmppServerOfRow();
    if (!kind)
        return nullptr;
    const auto it = m_servers.find(*kind);
    // No entry means start() was not called, or the program was missing when it ran.
    if (it == m_servers.end()) {
        QTest::qFail("the shared servers were not started", __FILE__, __LINE__);
        return nullptr;
    }
    if (!it->second.problem.isEmpty()) {
        QTest::qFail(qPrintable(it->second.problem), __FILE__, __LINE__);
        return nullptr;
    }
    return it->second.server.get();
}

QString functionName(const QString& name)
{
    return nameInFunction(name, QString::fromLatin1(QTest::currentTestFunction()));
}

QList<XmppAccount> accountsOfEveryFunction(const QObject* test, const QStringList& users, const QString& password)
{
    // QtTest calls these itself; they are not test functions and need no accounts.
    static const QStringList fixtures { QStringLiteral("initTestCase"), QStringLiteral("cleanupTestCase"),
        QStringLiteral("init"), QStringLiteral("cleanup") };
    QList<XmppAccount> accounts;
    const QMetaObject* meta = test->metaObject();
    // methodOffset() starts past the inherited methods, so only the test class's own slots are
    // looked at.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        const QString function = QString::fromLatin1(method.name());
        // Private slots are the functions QtTest runs; data functions and fixtures are left out.
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private
            || function.endsWith(QLatin1String("_data")) || fixtures.contains(function))
            continue;
        // Users alice and bob with functions chat and rooms give four accounts: alice.chat,
        // bob.chat, alice.rooms, bob.rooms, all sharing the one password.
        for (const QString& user : users)
            accounts.append({ nameInFunction(user, function), password });
    }
    return accounts;
}
}
