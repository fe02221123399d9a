// Embedded pages with the script object "client": what trusted pages can do from their first
// script on, what strangers cannot, and the fall-back to the error page.
#include "web/EmbeddedBrowser.h"
#include "web/EmbeddedWebPage.h"
#include "web/EmbeddedWebView.h"
#include "web/TrustedOrigins.h"
#include "web/UrlHandler.h"
#include "web/WebTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>
#include <QWindow>

#include <memory>

namespace {

// Runs while the head is parsed, so every use of "client" here needs the object from the
// document's first script. It records that client is an object, that isDebug is false and that
// mahjongHost is the value given by setMahjongHost, then assigns mahjongHost and records it again;
// the test expects the old value both times, so the assignment does not take. Each bridge method
// is then called once, and the withdraw link must come back as a server page request with sub page
// TFM.
const QByteArray firstPage = "<!DOCTYPE html>\n"
                             "<html><head><title>First</title><script>\n"
                             "window.seen = [typeof client, String(client.isDebug), client.mahjongHost];\n"
                             "client.mahjongHost = 'elsewhere.example';\n"
                             "window.seen.push(client.mahjongHost);\n"
                             "client.displayTab('lobby');\n"
                             "client.joinTable('/Practice/Riichi/4/');\n"
                             "client.launchBrowser('client://my-account/withdraw');\n"
                             "client.displayTournament(42);\n"
                             "</script></head>\n"
                             "<body><a id='next' href='/second.html'>next</a></body></html>";

// Reached through the link in firstPage; it proves only that the next document gets "client"
// again, with the same host, and can still send a tab.
const QByteArray secondPage = "<!DOCTYPE html>\n"
                              "<html><head><title>Second</title><script>\n"
                              "window.seen = [typeof client, client.mahjongHost];\n"
                              "client.displayTab('friends');\n"
                              "</script></head><body>second</body></html>";

// Records only whether "client" exists at its first script; used by the stranger test and the
// plain http test, where it must read "undefined".
const QByteArray strangerPage = "<!DOCTYPE html>\n"
                                "<html><head><title>Stranger</title><script>\n"
                                "window.seen = typeof client;\n"
                                "</script></head><body>advertisement</body></html>";

// Serves one page over plain HTTP on 127.0.0.1, one request per connection.
class PlainHttpHost : public QTcpServer {
public:
    // Every path gets the same page. Each readyRead appends to a buffer for that connection, held
    // by a shared pointer in the lambda; only once the blank line that ends the headers has
    // arrived is the whole response written with its length, and the connection closed. Any
    // request body is ignored.
    explicit PlainHttpHost(QByteArray page)
        : m_page(std::move(page))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, since one newConnection signal may stand for
            // several.
            while (QTcpSocket* socket = nextPendingConnection()) {
                // The socket is the context of both connections, so the lambda and its buffer go
                // away with the socket once it has disconnected.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                auto request = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    *request += socket->readAll();
                    if (!request->contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                        + QByteArray::number(m_page.size()) + "\r\n\r\n" + m_page);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QUrl url(const QString& path) const
    {
        // serverPort is only meaningful after listen, which the test calls before asking for a
        // URL.
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }

private:
    QByteArray m_page;
};

// Speaks to the page's channel without "client", as an injected script would.
QString channelAttack()
{
    // The Qt WebChannel client library from Qt's resources; if it cannot be read, the empty result
    // makes the caller's QVERIFY fail.
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!library.open(QIODevice::ReadOnly))
        return QString();
    // The appended script builds its own QWebChannel on qt.webChannelTransport and calls two
    // methods of the channel's client object, each with a callback that increments
    // window.answered; answered reaching 2 shows both calls were delivered and answered. The
    // trailing 0 makes the evaluated result a plain number instead of the channel object.
    return QString::fromUtf8(library.readAll())
        + QStringLiteral("window.answered = 0; "
                         "new QWebChannel(qt.webChannelTransport, function (channel) { "
                         "channel.objects.client.joinTable('/Regular/Money/4/', function () { ++window.answered; }); "
                         "channel.objects.client.displayTab('lobby', function () { ++window.answered; }); "
                         "}); "
                         "0; ");
}

QStringList firstArguments(const QSignalSpy& spy)
{
    // The first argument of each emission, as text; an emission without arguments gives an empty
    // string.
    QStringList values;
    for (const QList<QVariant>& arguments : spy)
        values << arguments.value(0).toString();
    return values;
}

}

class TestEmbeddedWebPage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void trustedPageUsesClientFromItsFirstScript();
    void strangerGetsNoClientAndItsCallsAreIgnored();
    void strangerFrameInTrustedPageCannotCall();
    void plainHttpOnTrustedHostGetsNoClient();
    void pageScriptAgreesOnTrust();
    void newHostReachesOpenAndLaterDocuments();
    void badCertificateShowsTheErrorPage();
    void failingErrorPageIsNotRetried();
    void ownerTextsArePlain();
    void windowDrawsWithoutGlWhenAPageShows();
};

void TestEmbeddedWebPage::init()
{
    setTrustedOrigins(TrustedOrigins::forHosts({ QStringLiteral("127.0.0.1") }));
}

void TestEmbeddedWebPage::trustedPageUsesClientFromItsFirstScript()
{
    mjtest::SecureHost web;
    QCOMPARE(web.make(true), QString());
    web.host->serve("/first.html", firstPage, "text/html");
    web.host->serve("/second.html", secondPage, "text/html");
    web.host->serve(
        "/account.html", "<html><head><title>Account</title></head><body>account</body></html>", "text/html");
    mjtest::FakeGameServer game;
    // The fake server answers only ACCOUNT requests, with the account page on the secure host; any
    // other page gets an empty answer.
    game.answerPages([&](int page, const QString&) {
        return page == WebPageRequest::ACCOUNT ? web.host->url(QStringLiteral("/account.html")).toString() : QString();
    });
    QVERIFY(game.start());

    QWidget owner;
    owner.resize(1024, 768);
    UrlHandler handler(&game.connection(), {}, mjtest::pageAddressing(QStringLiteral("web.example")));
    auto* page = new EmbeddedWebPage(&owner);
    page->setMahjongHost(QStringLiteral("game.example"));
    // The path of a link: the page's launchBrowser goes to the UrlHandler, which asks the game
    // server for the page; the handler's own launchBrowser then carries the answer, and the owner
    // opens it in an embedded browser only when opensInEmbeddedBrowser allows.
    connect(page, &EmbeddedWebPage::launchBrowser, &handler, &UrlHandler::openUrl);
    connect(&handler, &UrlHandler::launchBrowser, &owner, [&](const QUrl& url, bool defaultExternal) {
        if (UrlHandler::opensInEmbeddedBrowser(url, defaultExternal))
            EmbeddedBrowser::showUrl(&owner, url);
    });
    QSignalSpy tabs(page, &EmbeddedWebPage::displayTab);
    QSignalSpy joins(page, &EmbeddedWebPage::joinTable);
    QSignalSpy tournaments(page, &EmbeddedWebPage::displayTournament);
    QSignalSpy loads(page->webView(), &QWebEngineView::loadFinished);
    // The spies exist before the owner is shown and before setUrl, so no signal from the first
    // script is missed.
    owner.show();

    page->setUrl(web.host->url(QStringLiteral("/first.html")));
    // The long timeout covers the first load; the later signals come from the same script, so the
    // default timeout is enough for them.
    QTRY_COMPARE_WITH_TIMEOUT(tabs.count(), 1, 10000);
    QCOMPARE(tabs.at(0).at(0).toString(), QStringLiteral("lobby"));
    QTRY_COMPARE(joins.count(), 1);
    QCOMPARE(joins.at(0).at(0).toString(), QStringLiteral("/Practice/Riichi/4/"));
    QTRY_COMPARE(tournaments.count(), 1);
    QCOMPARE(tournaments.at(0).at(0).toInt(), 42);

    // Read at once, before the channel was up, and unchanged by the assignment.
    QCOMPARE(mjtest::evaluate(page->webView()->page(), QStringLiteral("window.seen")).toStringList(),
        (QStringList { QStringLiteral("object"), QStringLiteral("false"), QStringLiteral("game.example"),
            QStringLiteral("game.example") }));

    // The link went to the server as the withdraw page of the account, and its answer opened
    // in the owner's browser window.
    QTRY_COMPARE(game.pageRequests().size(), std::size_t(1));
    // The request the link produced: the account page with TFM as its sub page, in the default
    // locale en, and not answered locally.
    const mjtest::SentPageRequest sent = game.pageRequests().front();
    QCOMPARE(int(sent.request.page), int(WebPageRequest::ACCOUNT));
    QCOMPARE(QString::fromStdString(sent.request.subPage), QStringLiteral("TFM"));
    QCOMPARE(QString::fromStdString(sent.request.locale), QStringLiteral("en"));
    QVERIFY(!sent.local);
    // Appears once the server's answer has passed through the handler to the owner's lambda.
    QTRY_VERIFY(owner.findChild<EmbeddedBrowser*>());
    EmbeddedBrowser* browser = owner.findChild<EmbeddedBrowser*>();
    QTRY_COMPARE_WITH_TIMEOUT(browser->windowTitle(), QStringLiteral("Account"), 10000);
    QCOMPARE(browser->webView()->url(), web.host->url(QStringLiteral("/account.html")));
    QVERIFY(browser->isVisible());

    // The page's own navigation: the next document has "client" again.
    QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), 10000);
    mjtest::evaluate(page->webView()->page(), QStringLiteral("document.getElementById('next').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(tabs.count(), 2, 10000);
    // Two tabs in order: lobby from the first page, then friends from the second.
    QCOMPARE(firstArguments(tabs), (QStringList { QStringLiteral("lobby"), QStringLiteral("friends") }));
    QCOMPARE(mjtest::evaluate(page->webView()->page(), QStringLiteral("window.seen")).toStringList(),
        (QStringList { QStringLiteral("object"), QStringLiteral("game.example") }));
}

void TestEmbeddedWebPage::strangerGetsNoClientAndItsCallsAreIgnored()
{
    mjtest::SecureHost web;
    QCOMPARE(web.make(true), QString());
    web.host->serve("/stranger.html", strangerPage, "text/html");

    // A page with no owner and no UrlHandler; only its own signals are watched.
    EmbeddedWebPage page;
    QSignalSpy tabs(&page, &EmbeddedWebPage::displayTab);
    QSignalSpy joins(&page, &EmbeddedWebPage::joinTable);
    QSignalSpy loads(page.webView(), &QWebEngineView::loadFinished);
    page.show();
    // The same server under another name: not one of the service's hosts.
    page.setUrl(QUrl(QStringLiteral("https://localhost:%1/stranger.html").arg(web.host->serverPort())));
    // The load itself succeeds: a stranger's page is shown, it just gets no client.
    QTRY_COMPARE_WITH_TIMEOUT(loads.count(), 1, 10000);
    QCOMPARE(loads.at(0).at(0).toBool(), true);
    QCOMPARE(mjtest::evaluate(page.webView()->page(), QStringLiteral("window.seen")).toString(),
        QStringLiteral("undefined"));
    QCOMPARE(mjtest::evaluate(page.webView()->page(), QStringLiteral("typeof client")).toString(),
        QStringLiteral("undefined"));

    // A stranger that speaks to the channel itself reaches the application, which ignores it.
    const QString attack = channelAttack();
    QVERIFY(!attack.isEmpty());
    // Each refused call logs one warning naming the method and the page's origin; both must be
    // registered before the script runs, or the warnings would fail the test.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^ignored client\\.joinTable from https://localhost:")));
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^ignored client\\.displayTab from https://localhost:")));
    mjtest::evaluate(page.webView()->page(), attack);
    // Waiting for both answers first means the calls were handled before the spies are read, so
    // counts of 0 show they were refused and not merely still on their way.
    QTRY_COMPARE_WITH_TIMEOUT(
        mjtest::evaluate(page.webView()->page(), QStringLiteral("window.answered")).toInt(), 2, 10000);
    QCOMPARE(joins.count(), 0);
    QCOMPARE(tabs.count(), 0);

    // Nor can it lead the view to a local page, where "client" would be.
    mjtest::LogCapture log;
    mjtest::evaluate(page.webView()->page(), QStringLiteral("location.href = 'localwww:/welcome.html'; 0"));
    QTRY_COMPARE_WITH_TIMEOUT(
        log.count(QStringLiteral("page console error: Not allowed to load local resource: localwww:/welcome.html")), 1,
        10000);
    // The view stays on the stranger's page after the refused navigation.
    QCOMPARE(page.webView()->url().path(), QStringLiteral("/stranger.html"));
    // A page's complaints are logged as information, never as an error the user would see.
    mjtest::evaluate(page.webView()->page(), QStringLiteral("console.error('<b>broken</b>'); 0"));
    QTRY_COMPARE(log.count(QStringLiteral("page console error: <b>broken</b>"), QtInfoMsg), 1);
    // Nothing critical or fatal was logged during the capture, neither for the refused navigation
    // nor for the console error.
    QCOMPARE(log.count(QString(), QtCriticalMsg) + log.count(QString(), QtFatalMsg), 0);
}

void TestEmbeddedWebPage::strangerFrameInTrustedPageCannotCall()
{
    mjtest::SecureHost web;
    QCOMPARE(web.make(true), QString());
    // An advertiser's frame inside a trusted page: it tries the channel the page has.
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QVERIFY(library.open(QIODevice::ReadOnly));
    // The frame reports "client" if it got the object, "no transport" if the channel transport is
    // missing in it, and "called" once the application answers its join.
    const QByteArray frame = "<html><head><script>" + library.readAll()
        + "\nvar report = function (text) { parent.postMessage(text, '*'); };\n"
          "if (typeof client !== 'undefined') report('client');\n"
          "else if (typeof qt === 'undefined' || !qt.webChannelTransport) report('no transport');\n"
          "else new QWebChannel(qt.webChannelTransport, function (channel) {\n"
          "  channel.objects.client.joinTable('/Regular/Money/4/', function () { report('called'); });\n"
          "});\n"
          "</script></head><body>ad</body></html>";
    web.host->serve("/frame.html", frame, "text/html");
    const QByteArray top = "<html><head><script>window.reports = [];\n"
                           "window.addEventListener('message', function (e) { window.reports.push(e.data); });\n"
                           "</script></head><body><iframe src='https://localhost:"
        + QByteArray::number(web.host->serverPort()) + "/frame.html'></iframe></body></html>";
    web.host->serve("/top.html", top, "text/html");

    EmbeddedWebPage page;
    QSignalSpy joins(&page, &EmbeddedWebPage::joinTable);
    page.show();
    page.setUrl(web.host->url(QStringLiteral("/top.html")));
    QTRY_COMPARE_WITH_TIMEOUT(
        mjtest::evaluate(page.webView()->page(), QStringLiteral("window.reports.length")).toInt(), 1, 10000);
    const QString report = mjtest::evaluate(page.webView()->page(), QStringLiteral("window.reports[0]")).toString();
    // Either refusal passes but "client" does not; in the "called" case the join must still emit
    // nothing.
    QVERIFY2(report == QStringLiteral("no transport") || report == QStringLiteral("called"), qPrintable(report));
    QCOMPARE(joins.count(), 0);

    // The page itself still reaches the client.
    mjtest::evaluate(page.webView()->page(), QStringLiteral("client.joinTable('/Practice/Riichi/4/')"));
    // The top page's own call still emits joinTable, so refusing the frame leaves the page its
    // client.
    QTRY_COMPARE(joins.count(), 1);
    QCOMPARE(joins.at(0).at(0).toString(), QStringLiteral("/Practice/Riichi/4/"));
}

void TestEmbeddedWebPage::plainHttpOnTrustedHostGetsNoClient()
{
    // 127.0.0.1 is a service host here, but over plain http anyone on the way could rewrite
    // the page: neither "client" nor calls through the channel.
    PlainHttpHost host(strangerPage);
    // Any free port on the loopback address; the path in the URL is arbitrary, since every path
    // gets the same page.
    QVERIFY(host.listen(QHostAddress::LocalHost));
    EmbeddedWebPage page;
    QSignalSpy tabs(&page, &EmbeddedWebPage::displayTab);
    QSignalSpy joins(&page, &EmbeddedWebPage::joinTable);
    QSignalSpy loads(page.webView(), &QWebEngineView::loadFinished);
    page.show();
    page.setUrl(host.url(QStringLiteral("/plain.html")));
    QTRY_COMPARE_WITH_TIMEOUT(loads.count(), 1, 10000);
    QCOMPARE(loads.at(0).at(0).toBool(), true);
    // The plain http address itself is what loaded; no switch to https took place.
    QCOMPARE(page.webView()->url(), host.url(QStringLiteral("/plain.html")));
    QCOMPARE(mjtest::evaluate(page.webView()->page(), QStringLiteral("window.seen")).toString(),
        QStringLiteral("undefined"));

    const QString attack = channelAttack();
    QVERIFY(!attack.isEmpty());
    // The same warnings as for a stranger, here naming the http origin of the trusted host.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^ignored client\\.joinTable from http://127\\.0\\.0\\.1:")));
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^ignored client\\.displayTab from http://127\\.0\\.0\\.1:")));
    mjtest::evaluate(page.webView()->page(), attack);
    QTRY_COMPARE_WITH_TIMEOUT(
        mjtest::evaluate(page.webView()->page(), QStringLiteral("window.answered")).toInt(), 2, 10000);
    QCOMPARE(joins.count(), 0);
    QCOMPARE(tabs.count(), 0);
}

void TestEmbeddedWebPage::pageScriptAgreesOnTrust()
{
    // The check that decides whether a document gets "client" runs in the page: it must give
    // the application's answer for every address.
    QWebEnginePage page;
    QSignalSpy loads(&page, &QWebEnginePage::loadFinished);
    page.setHtml(QStringLiteral("<html><body></body></html>"));
    QTRY_COMPARE_WITH_TIMEOUT(loads.count(), 1, 10000);
    QStringList urls;
    QStringList expected;
    // Each expected line is the URL followed by trusted or stranger, the same format the script
    // builds.
    for (const mjtest::TrustCase& row : mjtest::trustCases()) {
        urls << row.url;
        expected << QStringLiteral("%1 %2").arg(row.url, row.trusted ? "trusted" : "stranger");
    }
    // Calls the page-side check, given as JavaScript source by scriptFunction, on each URL passed
    // as a JSON array; map keeps the order, so the two lists compare element by element.
    const QString script = QStringLiteral("(function (isTrusted, urls) {"
                                          "  return urls.map(function (url) {"
                                          "    return url + (isTrusted(new URL(url)) ? ' trusted' : ' stranger');"
                                          "  });"
                                          "})(%1, %2)")
                               .arg(mjtest::trustCaseOrigins().scriptFunction(),
                                   QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(urls)).toJson()));
    QCOMPARE(mjtest::evaluate(&page, script).toStringList(), expected);
}

void TestEmbeddedWebPage::newHostReachesOpenAndLaterDocuments()
{
    EmbeddedWebPage page;
    // Set before the first load, so the first document reads it.
    page.setMahjongHost(QStringLiteral("first.example"));
    QSignalSpy loads(page.webView(), &QWebEngineView::loadFinished);
    page.show();
    page.setUrl(QUrl(QStringLiteral("localwww:/welcome.html")));
    QTRY_COMPARE_WITH_TIMEOUT(loads.count(), 1, 10000);
    QWebEnginePage* web = page.webView()->page();
    QCOMPARE(mjtest::evaluate(web, QStringLiteral("client.mahjongHost")).toString(), QStringLiteral("first.example"));

    // Set while a document is open: the open document's value changes without a reload, after a
    // delay the TRY allows for.
    page.setMahjongHost(QStringLiteral("second.example"));
    QTRY_COMPARE_WITH_TIMEOUT(mjtest::evaluate(web, QStringLiteral("client.mahjongHost")).toString(),
        QStringLiteral("second.example"), 10000);
    page.setUrl(QUrl(QStringLiteral("localwww:/howto.html")));
    QTRY_COMPARE_WITH_TIMEOUT(loads.count(), 2, 10000);
    // A later document starts with the newest value.
    QCOMPARE(mjtest::evaluate(web, QStringLiteral("client.mahjongHost")).toString(), QStringLiteral("second.example"));
}

void TestEmbeddedWebPage::badCertificateShowsTheErrorPage()
{
    mjtest::SecureHost web;
    // As in the browser test, make(false) gives a certificate the browser refuses.
    QCOMPARE(web.make(false), QString());
    web.host->serve("/page.html", "<html><head><title>Remote</title></head></html>", "text/html");

    EmbeddedWebPage page;
    // Set before setUrl, so the failed load falls back to it.
    page.setErrorUrl(QUrl(QStringLiteral("localwww:/welcome.html")));
    QSignalSpy titles(page.webView(), &QWebEngineView::titleChanged);
    page.show();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Https error: ")));
    page.setUrl(web.host->url(QStringLiteral("/page.html")));
    // The view ends on the error page, and the server saw no request at all.
    QTRY_COMPARE_WITH_TIMEOUT(page.webView()->url(), QUrl(QStringLiteral("localwww:/welcome.html")), 10000);
    QTRY_COMPARE(page.webView()->title(), QStringLiteral("Welcome"));
    QVERIFY(web.host->requests().isEmpty());
    // The local page has the client too.
    QCOMPARE(
        mjtest::evaluate(page.webView()->page(), QStringLiteral("typeof client")).toString(), QStringLiteral("object"));
}

void TestEmbeddedWebPage::failingErrorPageIsNotRetried()
{
    EmbeddedWebPage page;
    QStringList started;
    QStringList failed;
    // loadingChanged reports each start and each failure with its URL, so the two lists show every
    // load the page tried.
    connect(page.webView()->page(), &QWebEnginePage::loadingChanged, this, [&](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            started << info.url().toString();
        else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
            failed << info.url().toString();
    });
    page.setErrorUrl(QUrl(QStringLiteral("localwww:/missing.html")));
    page.show();
    // The missing error page must produce exactly this warning.
    QTest::ignoreMessage(QtWarningMsg, "local page not found: \"localwww:/missing.html\"");
    // Nothing listens on port 1.
    page.setUrl(QUrl(QStringLiteral("https://127.0.0.1:1/")));
    // Two failures: the https address, then the error page; the wait covers both.
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 2, 10000);
    QCOMPARE(failed.last(), QStringLiteral("localwww:/missing.html"));

    // A later load of the owner's goes ahead; the failed error page was not tried again.
    page.setUrl(QUrl(QStringLiteral("localwww:/howto.html")));
    QTRY_COMPARE_WITH_TIMEOUT(page.webView()->title(), QStringLiteral("Game guide"), 10000);
    // Exactly three starts: the error page was tried once, its failure led to no further load of
    // it, and the owner's later load still started.
    QCOMPARE(started,
        (QStringList { QStringLiteral("https://127.0.0.1:1/"), QStringLiteral("localwww:/missing.html"),
            QStringLiteral("localwww:/howto.html") }));
}

void TestEmbeddedWebPage::ownerTextsArePlain()
{
    EmbeddedWebPage page;
    // The title label's initial text, shown as plain text like the sub title, so markup in either
    // is never rendered.
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("TextLabel"));
    QCOMPARE(page.titleLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(page.subTitleLabel()->textFormat(), Qt::PlainText);
    // The page's background starts transparent.
    QCOMPARE(page.webView()->page()->backgroundColor(), QColor(Qt::transparent));
    page.setTitleHidden(true);
    // Hiding the title hides the top frame, found by its object name.
    QVERIFY(page.findChild<QFrame*>(QStringLiteral("embeddedTopFrame"))->isHidden());
    QCOMPARE(page.objectName(), QStringLiteral("EmbeddedView"));
}

// A window whose page is on a tab not yet shown holds no view; showing the page makes the view,
// which is drawn among the window's widgets: the window never draws through OpenGL.
void TestEmbeddedWebPage::windowDrawsWithoutGlWhenAPageShows()
{
    QTabWidget window;
    window.resize(800, 600);
    window.addTab(new QLabel(QStringLiteral("tables")), QStringLiteral("Play"));
    auto* page = new EmbeddedWebPage;
    window.addTab(page, QStringLiteral("Guide"));
    // setUrl on a page that is not yet shown does not create the view; the check after the wait
    // proves no QWebEngineView exists.
    page->setUrl(QUrl(QStringLiteral("localwww:/howto.html")));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Gives any deferred work time to run before checking that no view was made.
    QTest::qWait(200);
    QVERIFY(window.findChildren<QWebEngineView*>().isEmpty());
    // Before any view exists the window's surface is raster.
    QCOMPARE(window.windowHandle()->surfaceType(), QSurface::RasterSurface);

    window.setCurrentWidget(page);
    // Switching to the tab creates the view at once, with no wait.
    QCOMPARE(window.findChildren<QWebEngineView*>().size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(page->webView()->title(), QStringLiteral("Game guide"), 10000);
    // The surface is still raster after the view exists and its page has loaded.
    QCOMPARE(window.windowHandle()->surfaceType(), QSurface::RasterSurface);
}

MJ_WEB_TEST_MAIN(TestEmbeddedWebPage)
#include "tst_embeddedwebpage.moc"
