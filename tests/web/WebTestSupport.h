#pragma once

#include "fakeserver/ScriptedServer.h"
#include "server/ConnectionManager.h"
#include "server/WireRecords.h"
#include "support/TestCa.h"
#include "support/TestEnv.h"
#include "support/TestWebHost.h"
#include "web/TrustedOrigins.h"
#include "web/UrlHandler.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class QWebEnginePage;

class TranslationsManager;

namespace mjtest {

// Page addressing as the client wires it: the URL templates of the application with the
// given web host, and the language of the translations (English without them).
PageAddressing pageAddressing(const QString& webHost, TranslationsManager* translations = nullptr);

// A web-page request as the game server received it.
struct SentPageRequest {
    bool local = false; // in the local-service envelope
    styx::web_page_request request;
};

// A connection manager talking plain TCP to a scripted game server on the loopback, which
// answers web-page requests through a function of the page kind and hint.
class FakeGameServer {
public:
    using PageAnswer = std::function<QString(int page, const QString& subPage)>;

    FakeGameServer();
    ~FakeGameServer();

    // Listens and connects; false when either failed.
    bool start();
    void answerPages(PageAnswer answer) { m_answer = std::move(answer); }

    ConnectionManager& connection() { return *m_connection; }
    fakeserver::ScriptedServer& server() { return *m_server; }
    std::vector<SentPageRequest> pageRequests() const;
    // Inner class ids of every service and local-service request received, in order.
    std::vector<int> serviceClasses() const;

private:
    std::unique_ptr<fakeserver::ScriptedServer> m_server;
    std::unique_ptr<ConnectionManager> m_connection;
    PageAnswer m_answer;
};

// A test CA and an HTTPS web host with its server certificate, made in each test.
struct SecureHost {
    QTemporaryDir dir;
    TestCa ca;
    std::unique_ptr<TestWebHost> host;

    // A certificate from the CA, which the default configuration then trusts, or a
    // self-signed one; returns what went wrong, or an empty text.
    QString make(bool trusted);
};

// Collects the log lines written while it exists (and passes them on as before).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Lines that begin with prefix, of any level or of that level only.
    int count(const QString& prefix) const;
    int count(const QString& prefix, QtMsgType type) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    QList<QPair<QtMsgType, QString>> m_lines;
    QtMessageHandler m_previous;
};

// Addresses and whether trustCaseOrigins() trusts them, for both the application's and the
// page script's check.
struct TrustCase {
    const char* name;
    QString url;
    bool trusted;
};
TrustedOrigins trustCaseOrigins();
QList<TrustCase> trustCases();

// Runs a script in the page's main world and waits for its result (an invalid value after
// ten seconds without one).
QVariant evaluate(QWebEnginePage* page, const QString& script);

// Registers the local schemes; before the application object exists.
void prepareWebTest();
// The program's search paths, and the local pages in language (empty: the common folder only).
void setupWebSearchPaths(const QString& language = QString());

}

// Test main for tests with web views: the local schemes are registered before the application
// object exists, and the resource search paths are set up as the program does.
#define MJ_WEB_TEST_MAIN(TestObject)                                                                                   \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        mjtest::isolateEnvironment(argv[0]);                                                                           \
        mjtest::prepareWebTest();                                                                                      \
        QApplication app(argc, argv);                                                                                  \
        mjtest::setupWebSearchPaths();                                                                                 \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return mjtest::exec(&tc, argc, argv);                                                                          \
    }
