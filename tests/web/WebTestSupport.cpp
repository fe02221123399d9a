/*
 * Builds the shared pieces the web tests stand on: page addressing from URL templates, an HTTPS
 * host with a test CA, a scripted game server reached through a real ConnectionManager, a table of
 * addresses with the trust expected for each, a blocking JavaScript evaluation and a log capture.
 * FakeGameServer's responder decodes each message the client sends, answers web-page requests that
 * arrive in either service envelope with the URL given to answerPages(), and throws on service
 * traffic it cannot read; pageRequests() and serviceClasses() read back what the server recorded.
 * LogCapture keeps one global pointer that its static handler writes through, so a second capture
 * would take it over.
 */
#include "web/WebTestSupport.h"

#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "app/UrlTemplate.h"
#include "net/MessageBuffer.h"
#include "server/SessionPackets.h"
#include "web/WebSchemes.h"

#include <QDir>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>

#include <algorithm>

namespace mjtest {

PageAddressing pageAddressing(const QString& webHost, TranslationsManager* translations)
{
    PageAddressing addressing;
    // Without translations the language is an empty string.
    addressing.language = [translations] { return translations ? translations->language() : QString(); };
    // webHost is captured by value and translations by pointer, so the translations object has to
    // outlive the returned addressing.
    addressing.expand = [translations, webHost](const QString& templ, const QString& fallback) {
        return expandUrlTemplate(UrlTemplateContext(translations, webHost), templ, fallback);
    };
    return addressing;
}

QString SecureHost::make(bool trusted)
{
    // Both calls write into the temporary folder and return an empty text on success.
    const QString error = trusted ? ca.create(dir.path()) : ca.createSelfSigned(dir.path());
    if (!error.isEmpty())
        return error;
    if (trusted)
        ca.trustInDefaultConfiguration();
    // The host is made only after its certificate and key exist.
    host = std::make_unique<TestWebHost>(ca.serverCertificate, ca.serverKey);
    return host->start() ? QString() : QStringLiteral("web host did not start");
}

namespace {

bool inServiceEnvelope(const fakeserver::SentRecord& sent)
{
    return sent.in<styx::service_envelope>() || sent.in<styx::local_service_envelope>();
}

}

FakeGameServer::FakeGameServer()
    : m_server(std::make_unique<fakeserver::ScriptedServer>())
    , m_connection(std::make_unique<ConnectionManager>(false))
{
    m_server->setResponder([this](const message_t& received) -> std::vector<message_t> {
        const fakeserver::SentRecord sent = fakeserver::readSent(received);
        // A service envelope or page request that does not read is the server's failure.
        const bool serviceClass = sent.message == received
            && (sent.classId == styx::service_envelope::class_id
                || sent.classId == styx::local_service_envelope::class_id);
        // Throwing makes the failure show as the server's; any other unknown message just gets no
        // answer.
        if (!sent.known()
            && (serviceClass || (inServiceEnvelope(sent) && sent.classId == styx::web_page_request::class_id)))
            throw malformed_message(sent.error.toStdString());
        const auto* request = sent.get<styx::web_page_request>();
        // No reply when the message is not a page request, did not come in a service envelope, or
        // answerPages() was never called.
        if (!request || !inServiceEnvelope(sent) || !m_answer)
            return {};
        const QString url = m_answer(request->page, QString::fromLatin1(request->subPage.c_str()));
        const message_t answer = styx::encode(styx::web_page { request->page, url.toStdString() });
        // The reply goes back in the same kind of envelope the request came in, carrying its
        // sequence number back.
        if (const auto* local = sent.in<styx::local_service_envelope>())
            return { styx::encode(styx::local_service_envelope { local->sequenceNumber, answer }) };
        // Not null here: inServiceEnvelope passed and the local envelope was ruled out above.
        const auto* envelope = sent.in<styx::service_envelope>();
        return { styx::encode(
            styx::service_envelope { -1, envelope->sequenceNumber, styx::service_ids::playerDb, 1, answer }) };
    });
}

FakeGameServer::~FakeGameServer()
{
    // The connection is shut down and destroyed before the server it is connected to.
    m_connection->prepareToQuit();
    m_connection.reset();
    m_server.reset();
}

bool FakeGameServer::start()
{
    if (!m_server->start())
        return false;
    QSignalSpy connected(m_connection.get(), &ConnectionManager::connected);
    m_connection->connectToHost(QStringLiteral("127.0.0.1"), m_server->port());
    // The spy records from its construction, so a connected signal emitted before wait() starts is
    // still found by count().
    return connected.wait(10000) || connected.count() > 0;
}

std::vector<SentPageRequest> FakeGameServer::pageRequests() const
{
    std::vector<SentPageRequest> requests;
    for (const fakeserver::SentRecord& sent : m_server->sentRecords().all()) {
        if (const auto* request = sent.get<styx::web_page_request>(); request && inServiceEnvelope(sent))
            requests.push_back({ sent.in<styx::local_service_envelope>() != nullptr, *request });
    }
    return requests;
}

std::vector<int> FakeGameServer::serviceClasses() const
{
    std::vector<int> classes;
    for (const fakeserver::SentRecord& sent : m_server->sentRecords().all()) {
        // Records with an empty inner message are left out.
        if (inServiceEnvelope(sent) && !sent.message.empty())
            classes.push_back(sent.classId);
    }
    return classes;
}

TrustedOrigins trustCaseOrigins()
{
    return TrustedOrigins::forHosts({ "https://www.ferrowick.example:8443", "play.games.test", "127.0.0.1", "" });
}

QList<TrustCase> trustCases()
{
    // Each row pairs an address with the expected verdict; rows vary scheme, letter case, port,
    // subdomain and names that merely resemble a trusted host.
    return {
        { "local page", "localwww:/welcome.html", true },
        { "resource", "resources:/safe.png", true },
        { "web host", "https://www.ferrowick.example/account", true },
        { "local page in capitals", "LOCALWWW:/welcome.html", true },
        { "web host over http", "http://www.ferrowick.example/", false },
        { "web host over http on its port", "http://www.ferrowick.example:8443/", false },
        { "service domain over http", "http://ferrowick.example/", false },
        { "game host over http", "http://play.games.test/", false },
        { "address over http", "http://127.0.0.1/x", false },
        { "web host in capitals", "https://WWW.Ferrowick.Example/", true },
        { "another port", "https://www.ferrowick.example:9443/", true },
        { "service domain", "https://ferrowick.example/", true },
        { "sibling of the web host", "https://cashier.ferrowick.example/", true },
        { "domain as a prefix of a stranger", "https://ferrowick.example.evil.test/", false },
        { "name ending like the domain", "https://evilferrowick.example/", false },
        { "game host", "https://play.games.test/", true },
        { "game host domain", "https://lobby.games.test/", true },
        { "address", "https://127.0.0.1:8443/x", true },
        { "other address", "https://127.0.0.2/", false },
        { "advertiser", "https://ads.example.net/banner", false },
        { "other scheme on the web host", "ftp://www.ferrowick.example/", false },
        { "file", "file:///etc/passwd", false },
        { "data", "data:text/html,hello", false },
        { "blank", "about:blank", false },
        { "no host", "https:///path", false },
    };
}

QVariant evaluate(QWebEnginePage* page, const QString& script)
{
    // The answer may come after a time-out, when this frame is gone.
    struct State {
        QVariant result;
        bool done = false;
        QEventLoop loop;
    };
    // Shared with the callback, so an answer that comes after this function has returned still
    // writes into a live State.
    auto state = std::make_shared<State>();
    page->runJavaScript(script, [state](const QVariant& value) {
        state->result = value;
        state->done = true;
        state->loop.quit();
    });
    // The callback may already have run, and then the loop is skipped.
    if (!state->done) {
        // The timer is parented to the loop, so it goes away with the state.
        QTimer::singleShot(10000, &state->loop, &QEventLoop::quit);
        state->loop.exec();
    }
    // An invalid QVariant when no answer came within ten seconds.
    return state->result;
}

namespace {
LogCapture* g_capture = nullptr;
}

LogCapture::LogCapture()
{
    // Set before the handler is installed, so the very first line it receives is kept.
    g_capture = this;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    // The previous handler is restored before the pointer is cleared, so no line reaches a handler
    // with no capture to write to.
    qInstallMessageHandler(m_previous);
    g_capture = nullptr;
}

int LogCapture::count(const QString& prefix) const
{
    // A line counts when its text starts with prefix, whatever its level.
    return int(std::count_if(
        m_lines.begin(), m_lines.end(), [&](const auto& line) { return line.second.startsWith(prefix); }));
}

int LogCapture::count(const QString& prefix, QtMsgType type) const
{
    return int(std::count_if(m_lines.begin(), m_lines.end(),
        [&](const auto& line) { return line.first == type && line.second.startsWith(prefix); }));
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // A line handled when no capture is set is neither kept nor passed on.
    if (!g_capture)
        return;
    g_capture->m_lines.append({ type, message });
    // Lines still reach the previous handler, so test output is unchanged.
    if (g_capture->m_previous)
        g_capture->m_previous(type, context, message);
}

void prepareWebTest()
{
    registerWebSchemes();
}

void setupWebSearchPaths(const QString& language)
{
    setupSearchPaths({});
    QStringList www;
    // For language "de" the order is resources:/www/de, then resources:/www, so a localized page
    // is found before the common one.
    if (!language.isEmpty())
        www << QStringLiteral("resources:/www/") + language;
    www << QStringLiteral("resources:/www");
    QDir::setSearchPaths(QStringLiteral("localwww"), www);
}

}
