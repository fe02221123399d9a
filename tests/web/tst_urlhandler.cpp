// The URL handler against a scripted game server: links to requests, answers to openings.
#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "web/UrlHandler.h"
#include "web/WebTestSupport.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The host substituted for "{host}" through pageAddressing; every expected address containing
// web.example comes from it.
const QString webHost = QStringLiteral("web.example");

using SubPages = QList<QPair<QString, QString>>;

// What the handler opened, in order: "browser <url> external|embedded", "internal <page> <url>",
// "received <page>".
struct Openings {
    // Filled in emission order; tests compare the whole list, so an opening must come before its
    // "received" entry.
    QStringList events;

    // The lambdas capture this, so an Openings must live as long as the handler can still emit
    // these signals.
    explicit Openings(UrlHandler& handler)
    {
        QObject::connect(&handler, &UrlHandler::launchBrowser, &handler, [this](const QUrl& url, bool external) {
            events << QStringLiteral("browser %1 %2").arg(url.toString(), external ? "external" : "embedded");
        });
        QObject::connect(
            &handler, &UrlHandler::internalPage, &handler, [this](WebPageRequest::enum_t page, const QUrl& url) {
                // The page kind is written as its integer, so INTERNAL_WELCOME shows as "internal
                // 3" and ADVERTISEMENT_LOBBY_SIDE as "internal 12" in the expected rows.
                events << QStringLiteral("internal %1 %2").arg(int(page)).arg(url.toString());
            });
        QObject::connect(&handler, &UrlHandler::webPageReceived, &handler,
            [this](WebPageRequest::enum_t page) { events << QStringLiteral("received %1").arg(int(page)); });
    }
};

}

class TestUrlHandler : public QObject {
    Q_OBJECT

private slots:
    void linksBecomeRequests_data();
    void linksBecomeRequests();
    void otherLinksAreIgnored_data();
    void otherLinksAreIgnored();
    void webLinksOpenInTheSystemBrowser_data();
    void webLinksOpenInTheSystemBrowser();
    void answersOpenByKind_data();
    void answersOpenByKind();
    void overrideReplacesTheAnswer();
    void languageGoesWithEveryRequest();
    void requestedIsEmittedBeforeTheRequestLeaves();
    void requestThatCannotBeWrittenClosesItsBracket_data();
    void requestThatCannotBeWrittenClosesItsBracket();
    void accountPagesBeforeAndAfterLogin();
    void target_data();
    void target();
};

// hint is the subPage the server receives. An empty part is skipped ("//withdraw" gives TFM),
// parts after the first are dropped ("hand_history/2010" gives HH), an unknown part is sent as it
// stands with a warning ("bonus"), and only a prefix is matched, so "helpdesk" is HELP and
// "externsupport" is SUPPORT.
void TestUrlHandler::linksBecomeRequests_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("warns");
    using namespace WebPageRequest;
    QTest::addRow("my-account alone") << "client://my-account" << int(ACCOUNT) << "TTM" << false;
    QTest::addRow("deposit") << "client://my-account/deposit" << int(ACCOUNT) << "TTM" << false;
    QTest::addRow("withdraw after an empty part") << "client://my-account//withdraw" << int(ACCOUNT) << "TFM" << false;
    QTest::addRow("hand history with more parts")
        << "client://my-account/hand_history/2010" << int(ACCOUNT) << "HH" << false;
    QTest::addRow("other sub page as hint") << "client://my-account/bonus" << int(ACCOUNT) << "bonus" << true;
    QTest::addRow("help") << "client://help" << int(HELP) << "" << false;
    QTest::addRow("prefix only counts") << "client://helpdesk" << int(HELP) << "" << false;
    QTest::addRow("support") << "client://support" << int(SUPPORT) << "" << false;
    QTest::addRow("extern support") << "client://externsupport" << int(SUPPORT) << "" << false;
    QTest::addRow("classic rules") << "client://rules/classic" << int(RULES_CLASSIC) << "" << false;
    QTest::addRow("riichi rules") << "client://rules/riichi" << int(RULES_RIICHI) << "" << false;
    QTest::addRow("international rules") << "client://rules/international" << int(RULES_INTERNATIONAL) << "" << false;
    QTest::addRow("hong kong rules") << "client://rules/hongkong" << int(RULES_HONGKONG) << "" << false;
}

// webPageRequested is checked right after openUrl with no wait, so it is emitted synchronously;
// the server sees the request only later, hence QTRY. The locale is "en" because no translations
// are passed, and none of these kinds goes in the local envelope.
void TestUrlHandler::linksBecomeRequests()
{
    QFETCH(QString, link);
    QFETCH(int, page);
    QFETCH(QString, hint);
    QFETCH(bool, warns);
    mjtest::FakeGameServer game;
    QVERIFY(game.start());
    UrlHandler handler(&game.connection(), {}, mjtest::pageAddressing(webHost));
    QSignalSpy requested(&handler, &UrlHandler::webPageRequested);
    // The warning must match this text exactly, wording included, or QTest reports it as
    // unexpected.
    if (warns)
        QTest::ignoreMessage(
            QtWarningMsg, qPrintable(hint + ": not a recognized as my-account sub page alias, try as hint"));

    handler.openUrl(link);
    QCOMPARE(requested.count(), 1);
    QCOMPARE(requested.at(0).at(0).value<WebPageRequest::enum_t>(), WebPageRequest::enum_t(page));
    QTRY_COMPARE(game.pageRequests().size(), std::size_t(1));
    const mjtest::SentPageRequest sent = game.pageRequests().front();
    QCOMPARE(int(sent.request.page), page);
    QCOMPARE(QString::fromStdString(sent.request.subPage), hint);
    QCOMPARE(QString::fromStdString(sent.request.locale), QStringLiteral("en"));
    QVERIFY(!sent.local);
}

// Matching is exact: schemes in capitals, a leading blank, a rules link with no ruleset, scripts
// and local pages all produce neither a request nor a browser.
void TestUrlHandler::otherLinksAreIgnored_data()
{
    QTest::addColumn<QString>("link");
    QTest::addRow("empty") << "";
    QTest::addRow("capitals") << "HTTP://web.example/help.html";
    QTest::addRow("client link in capitals") << "CLIENT://help";
    QTest::addRow("unknown client link") << "client://lobby";
    QTest::addRow("rules without a ruleset") << "client://rules/";
    QTest::addRow("script") << "javascript:client.joinTable('/x')";
    QTest::addRow("local page") << "localwww:/welcome.html";
    QTest::addRow("leading blank") << " client://help";
}

void TestUrlHandler::otherLinksAreIgnored()
{
    QFETCH(QString, link);
    mjtest::FakeGameServer game;
    QVERIFY(game.start());
    UrlHandler handler(&game.connection(), {}, mjtest::pageAddressing(webHost));
    QSignalSpy requested(&handler, &UrlHandler::webPageRequested);
    QSignalSpy browsers(&handler, &UrlHandler::launchBrowser);
    handler.openUrl(link);
    QCOMPARE(requested.count(), 0);
    QCOMPARE(browsers.count(), 0);

    // Only the request of a known link that follows reaches the server.
    handler.openUrl(QStringLiteral("client://support"));
    QTRY_COMPARE(game.pageRequests().size(), std::size_t(1));
    QCOMPARE(int(game.pageRequests().front().request.page), int(WebPageRequest::SUPPORT));
    QCOMPARE(requested.count(), 1);
}

// "{host}" is replaced wherever it appears, the query included; a link without it opens unchanged.
void TestUrlHandler::webLinksOpenInTheSystemBrowser_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("opened");
    QTest::addRow("help with the web host") << "http://{host}/help.html#deposit"
                                            << "http://web.example/help.html#deposit";
    QTest::addRow("https as given") << "https://other.example/page"
                                    << "https://other.example/page";
    QTest::addRow("placeholder in the query is encoded") << "https://other.example/a?from={host}"
                                                         << "https://other.example/a?from=web.example";
}

void TestUrlHandler::webLinksOpenInTheSystemBrowser()
{
    QFETCH(QString, link);
    QFETCH(QString, opened);
    // No connection is given: web links open directly and never need the server.
    UrlHandler handler(nullptr, {}, mjtest::pageAddressing(webHost));
    Openings openings(handler);
    QSignalSpy requested(&handler, &UrlHandler::webPageRequested);
    handler.openUrl(link);
    QCOMPARE(openings.events, QStringList { "browser " + opened + " external" });
    QCOMPARE(requested.count(), 0);
}

// With an empty answer ACCOUNT and TERMS still open an empty address (hence two spaces), SUPPORT
// falls back to support.html on the web host, HELP and every rules kind to about_rules.html; the
// overlay and out-of-range kinds such as 15 and -1 open nothing.
void TestUrlHandler::answersOpenByKind_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("opening");
    using namespace WebPageRequest;
    QTest::addRow("post registration") << int(POST_REGISTRATION) << "https://web.example/new"
                                       << "browser https://web.example/new external";
    QTest::addRow("account in the embedded browser") << int(ACCOUNT) << "https://web.example/cashier?x=1"
                                                     << "browser https://web.example/cashier?x=1 embedded";
    QTest::addRow("account without an answer") << int(ACCOUNT) << ""
                                               << "browser  embedded";
    QTest::addRow("full registration") << int(FULL_REGISTRATION) << "https://web.example/register"
                                       << "browser https://web.example/register external";
    QTest::addRow("welcome") << int(INTERNAL_WELCOME) << "https://web.example/start"
                             << "internal 3 https://web.example/start";
    QTest::addRow("welcome without an answer") << int(INTERNAL_WELCOME) << ""
                                               << "internal 3 ";
    QTest::addRow("howto") << int(INTERNAL_HOWTO) << "https://web.example/guide"
                           << "internal 4 https://web.example/guide";
    QTest::addRow("support fallback") << int(SUPPORT) << ""
                                      << "browser http://web.example/support.html external";
    QTest::addRow("support answer") << int(SUPPORT) << "https://help.example/s"
                                    << "browser https://help.example/s external";
    QTest::addRow("help fallback") << int(HELP) << ""
                                   << "browser http://web.example/about_rules.html external";
    QTest::addRow("classic fallback") << int(RULES_CLASSIC) << ""
                                      << "browser http://web.example/about_rules.html external";
    QTest::addRow("international fallback") << int(RULES_INTERNATIONAL) << ""
                                            << "browser http://web.example/about_rules.html external";
    QTest::addRow("riichi fallback") << int(RULES_RIICHI) << ""
                                     << "browser http://web.example/about_rules.html external";
    QTest::addRow("hong kong fallback") << int(RULES_HONGKONG) << ""
                                        << "browser http://web.example/about_rules.html external";
    QTest::addRow("hong kong answer") << int(RULES_HONGKONG) << "https://web.example/hk"
                                      << "browser https://web.example/hk external";
    QTest::addRow("terms without fallback") << int(TERMS) << ""
                                            << "browser  external";
    QTest::addRow("reset password") << int(RESET_PASSWORD) << "https://web.example/reset"
                                    << "browser https://web.example/reset external";
    QTest::addRow("side advertisement") << int(ADVERTISEMENT_LOBBY_SIDE) << "https://ads.example/side"
                                        << "internal 12 https://ads.example/side";
    QTest::addRow("overlay opens nothing") << int(ADVERTISEMENT_OVERLAY) << "https://ads.example/o"
                                           << "";
    QTest::addRow("unknown kind opens nothing") << 15 << "https://web.example/x"
                                                << "";
    QTest::addRow("negative kind opens nothing") << -1 << "https://web.example/x"
                                                 << "";
    QTest::addRow("template in the answer") << int(INTERNAL_HOWTO) << "https://{host}/guide?site={host}"
                                            << "internal 4 https://web.example/guide?site=web.example";
}

// The answer is emitted straight on the connection without a server, and the events are read at
// once, so the handler reacts synchronously. "received" is always last, even when nothing was
// opened.
void TestUrlHandler::answersOpenByKind()
{
    QFETCH(int, page);
    QFETCH(QString, url);
    QFETCH(QString, opening);
    ConnectionManager connection(false);
    UrlHandler handler(&connection, {}, mjtest::pageAddressing(webHost));
    Openings openings(handler);
    emit connection.webPage(WebPageRequest::enum_t(page), url);
    QStringList expected;
    if (!opening.isEmpty())
        expected << opening;
    expected << QStringLiteral("received %1").arg(page);
    QCOMPARE(openings.events, expected);
}

void TestUrlHandler::overrideReplacesTheAnswer()
{
    ConnectionManager connection(false);
    // Overrides are keyed by the kind as an int; the override's own "{host}" is resolved after it
    // replaces the answer.
    const QMap<int, QString> overrides { { int(WebPageRequest::INTERNAL_WELCOME), "https://custom.example/{host}" } };
    UrlHandler handler(&connection, overrides, mjtest::pageAddressing(webHost));
    Openings openings(handler);
    // The warning shows both the server's answer and the override before any placeholder is
    // resolved.
    QTest::ignoreMessage(QtWarningMsg,
        "Overriding web page INTERNAL_WELCOME, https://web.example/start with https://custom.example/{host}");
    emit connection.webPage(WebPageRequest::INTERNAL_WELCOME, QStringLiteral("https://web.example/start"));
    // Only the kind with an override is replaced.
    emit connection.webPage(WebPageRequest::INTERNAL_HOWTO, QStringLiteral("https://web.example/guide"));
    QCOMPARE(openings.events,
        (QStringList { "internal 3 https://custom.example/web.example", "received 3",
            "internal 4 https://web.example/guide", "received 4" }));
}

// The language comes from the TranslationsManager handed to pageAddressing, so switching it to ja
// changes the locale of every later request.
void TestUrlHandler::languageGoesWithEveryRequest()
{
    setupSearchPaths({});
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("ja")));
    mjtest::FakeGameServer game;
    QVERIFY(game.start());
    UrlHandler handler(&game.connection(), {}, mjtest::pageAddressing(webHost, &translations));
    handler.openWebPage(WebPageRequest::TERMS);
    handler.openWebPage(WebPageRequest::HELP, QStringLiteral("faq"));
    QTRY_COMPARE(game.pageRequests().size(), std::size_t(2));
    const auto sent = game.pageRequests();
    QCOMPARE(QString::fromStdString(sent[0].request.locale), QStringLiteral("ja"));
    QCOMPARE(QString::fromStdString(sent[1].request.locale), QStringLiteral("ja"));
    QCOMPARE(QString::fromStdString(sent[1].request.subPage), QStringLiteral("faq"));
    // Pages served before a login go in the local-service envelope.
    QVERIFY(sent[0].local);
    QVERIFY(!sent[1].local);

    // The answer's locale placeholder is the language too.
    Openings openings(handler);
    emit game.connection().webPage(WebPageRequest::TERMS, QStringLiteral("https://{host}/terms-{locale}.html"));
    QCOMPARE(openings.events.value(0), QStringLiteral("browser https://web.example/terms-ja.html external"));
    // Sets the language back to en, the locale the other tests in this file expect; this is
    // skipped if an earlier check fails.
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
}

void TestUrlHandler::requestedIsEmittedBeforeTheRequestLeaves()
{
    mjtest::FakeGameServer game;
    QVERIFY(game.start());
    UrlHandler handler(&game.connection(), {}, mjtest::pageAddressing(webHost));
    // bytesSent read inside the slot must still equal this value, proving the signal fires before
    // anything is written; afterwards it must be larger.
    const quint64 before = game.connection().connection().bytesSent();
    QList<quint64> sentAtSignal;
    connect(&handler, &UrlHandler::webPageRequested, this,
        [&] { sentAtSignal << game.connection().connection().bytesSent(); });
    handler.openWebPage(WebPageRequest::ACCOUNT, QStringLiteral("TTM"));
    QCOMPARE(sentAtSignal, QList<quint64> { before });
    QVERIFY(game.connection().connection().bytesSent() > before);
}

void TestUrlHandler::requestThatCannotBeWrittenClosesItsBracket_data()
{
    QTest::addColumn<int>("page");
    QTest::addRow("player database page") << int(WebPageRequest::ACCOUNT);
    QTest::addRow("page served locally") << int(WebPageRequest::TERMS);
}

// Both rows run, since a player database page and a locally served page are sent differently and
// each must close its bracket on failure.
void TestUrlHandler::requestThatCannotBeWrittenClosesItsBracket()
{
    QFETCH(int, page);
    mjtest::FakeGameServer game;
    QVERIFY(game.start());
    UrlHandler handler(&game.connection(), {}, mjtest::pageAddressing(webHost));
    QStringList events;
    connect(&handler, &UrlHandler::webPageRequested, this,
        [&](WebPageRequest::enum_t p) { events << QStringLiteral("requested %1").arg(int(p)); });
    connect(&handler, &UrlHandler::webPageReceived, this,
        [&](WebPageRequest::enum_t p) { events << QStringLiteral("received %1").arg(int(p)); });
    const quint64 before = game.connection().connection().bytesSent();

    // A hint too long for its 16-bit length: nothing leaves, and the account controls come back.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cm:not sent: web_page_request")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Web page not requested:")));
    // 70000 characters exceed the 65535 a 16-bit length can hold, so writing fails; requested and
    // received are both emitted at once, nothing is sent, and both warnings are expected.
    handler.openWebPage(WebPageRequest::enum_t(page), QString(70000, QLatin1Char('h')));
    QCOMPARE(
        events, (QStringList { QStringLiteral("requested %1").arg(page), QStringLiteral("received %1").arg(page) }));
    QCOMPARE(game.connection().connection().bytesSent(), before);

    // A request that leaves keeps its bracket open until the answer.
    events.clear();
    // A request that is written gets only "requested"; "received" waits for the server's answer.
    handler.openWebPage(WebPageRequest::enum_t(page), QStringLiteral("TTM"));
    QCOMPARE(events, QStringList { QStringLiteral("requested %1").arg(page) });
    QTRY_COMPARE(game.pageRequests().size(), std::size_t(1));
    QCOMPARE(game.pageRequests().front().request.subPage, std::string("TTM"));
}

// Before setLoggedIn the handler answers with an empty list from the event loop, not within the
// call, and asks the server nothing.
void TestUrlHandler::accountPagesBeforeAndAfterLogin()
{
    mjtest::FakeGameServer game;
    QVERIFY(game.start());
    UrlHandler handler(&game.connection(), {}, mjtest::pageAddressing(webHost));
    QSignalSpy pages(&handler, &UrlHandler::accountPagesAvailable);

    // Before a login: an empty list, from the event loop, and nothing asked.
    handler.requestAccountPages();
    QCOMPARE(pages.count(), 0);
    QTRY_COMPARE(pages.count(), 1);
    QCOMPARE(pages.at(0).at(0).value<SubPages>(), SubPages {});

    handler.setLoggedIn();
    handler.requestAccountPages();
    // The server must have seen exactly one service, the sub-pages request, so the call made
    // before the login sent nothing.
    QTRY_COMPARE(game.serviceClasses(), std::vector<int> { styx::sub_pages_request::class_id });
    QCOMPARE(pages.count(), 1);

    const SubPages offered { { "TTM", "Deposit" }, { "HH", "Hand history" } };
    // Sub pages offered for any kind other than ACCOUNT are ignored and emit nothing.
    emit game.connection().subPagesAvailable(WebPageRequest::HELP, offered);
    QCOMPARE(pages.count(), 1);
    emit game.connection().subPagesAvailable(WebPageRequest::ACCOUNT, offered);
    QCOMPARE(pages.count(), 2);
    QCOMPARE(pages.at(1).at(0).value<SubPages>(), offered);
}

// A _Target query value of internal or external overrides the flag; any other value, or none,
// gives embedded exactly when defaultExternal is false, so "popup" with false yields true.
void TestUrlHandler::target_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("defaultExternal");
    QTest::addColumn<bool>("embedded");
    QTest::addRow("flag external") << "https://web.example/a" << true << false;
    QTest::addRow("flag embedded") << "https://web.example/a" << false << true;
    QTest::addRow("internal wins") << "https://web.example/a?_Target=internal" << true << true;
    QTest::addRow("external wins") << "https://web.example/a?x=1&_Target=external" << false << false;
    QTest::addRow("other value: the flag") << "https://web.example/a?_Target=popup" << false << true;
}

void TestUrlHandler::target()
{
    QFETCH(QString, url);
    QFETCH(bool, defaultExternal);
    QFETCH(bool, embedded);
    QCOMPARE(UrlHandler::opensInEmbeddedBrowser(QUrl(url), defaultExternal), embedded);
}

MJ_TEST_MAIN_CORE(TestUrlHandler)
#include "tst_urlhandler.moc"
