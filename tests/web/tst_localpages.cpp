// The local pages of the resources: every button makes its call, in every language, and the
// shared script stands in for "client" in an ordinary browser.
#include "web/EmbeddedWebPage.h"
#include "web/EmbeddedWebView.h"
#include "web/WebTestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

namespace {

// "element id=call:argument" for each button of a page.
using Buttons = QList<QPair<QString, QString>>;

// Each pair is a button id and the call it must produce, in the "name:argument" form the test
// builds from the page's signals; buttonsCallTheClient clicks them in this order and compares the
// whole list, so the order here is also the order the calls must arrive in.
Buttons welcomeButtons()
{
    return {
        { "play-lobby", "displayTab:lobby" },
        { "play-tournaments", "displayTab:tournament" },
        { "practice-riichi", "joinTable:/Practice/Riichi/4/" },
        { "practice-international", "joinTable:/Practice/International/4/" },
        { "practice-classic", "joinTable:/Practice/Classic/4/" },
        { "practice-hongkong", "joinTable:/Practice/HongKong/4/" },
        { "free-riichi", "joinTable:/Regular/ForFun/Riichi/Express/4/" },
        { "cashier", "launchBrowser:client://my-account/deposit" },
        { "support", "displayTab:howto" },
    };
}

Buttons howtoButtons()
{
    return {
        { "rules-riichi", "launchBrowser:client://rules/riichi" },
        { "rules-international", "launchBrowser:client://rules/international" },
        { "rules-classic", "launchBrowser:client://rules/classic" },
        { "rules-hongkong", "launchBrowser:client://rules/hongkong" },
        { "practice-riichi", "joinTable:/Practice/Riichi/4/" },
        { "practice-international", "joinTable:/Practice/International/4/" },
        { "practice-classic", "joinTable:/Practice/Classic/4/" },
        { "practice-hongkong", "joinTable:/Practice/HongKong/4/" },
        { "free-riichi", "joinTable:/Regular/ForFun/Riichi/Express/4/" },
        { "cashier", "launchBrowser:client://my-account/deposit" },
        { "help", "launchBrowser:client://help" },
    };
}

// The "{host}" in these addresses is expected literally, so the page emits the template
// unresolved; tst_urlhandler shows the URL handler replacing it with the web host later.
Buttons supportButtons()
{
    return {
        { "hand-history", "launchBrowser:client://my-account/hand_history" },
        { "cashier", "launchBrowser:client://my-account/deposit" },
        { "help-deposit", "launchBrowser:http://{host}/help.html#deposit" },
        { "help-withdraw", "launchBrowser:http://{host}/help.html#withdraw" },
        { "extern-support", "launchBrowser:client://externsupport" },
        { "help", "launchBrowser:http://{host}/help.html" },
    };
}

// The id is inserted into the script without escaping, so ids must not contain a single quote; a
// missing id makes the script throw, and the expected call never arrives.
QString click(const QString& id)
{
    return QStringLiteral("document.getElementById('%1').click()").arg(id);
}

// True when a right click's menu was suppressed.
const QString contextMenuSuppressed = QStringLiteral(
    "!document.body.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true }))");

// A page outside the client: no "client", and alert boxes recorded instead of shown.
class PlainBrowserPage : public EmbeddedWebEnginePage {
public:
    using EmbeddedWebEnginePage::EmbeddedWebEnginePage;
    // Messages in the order the page raised them; standInOutsideTheClient compares the full list,
    // so an extra or reordered alert fails it.
    QStringList alerts;

protected:
    // The base implementation is not called, so no dialog appears and the message is only kept.
    void javaScriptAlert(const QUrl&, const QString& message) override { alerts << message; }
};

}

class TestLocalPages : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void buttonsCallTheClient_data();
    void buttonsCallTheClient();
    void supportPageIsReachedFromTheGuide();
    void standInOutsideTheClient();
};

// Runs after every test function and restores the default search paths, because
// buttonsCallTheClient switches them to a row's language and later tests would otherwise load that
// language's pages.
void TestLocalPages::cleanup()
{
    mjtest::setupWebSearchPaths();
}

// Four languages times three pages gives twelve rows. Each pair maps the search-path language to
// the expected html lang attribute; the empty language is the common folder, named "common" in the
// row, so "common welcome" expects "en" and "zh_TW support" expects "zh-Hant".
void TestLocalPages::buttonsCallTheClient_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("documentLanguage");
    QTest::addColumn<Buttons>("buttons");
    const QList<QPair<QString, QString>> languages { { QString(), "en" }, { "ja", "ja" }, { "zh", "zh-Hans" },
        { "zh_TW", "zh-Hant" } };
    for (const auto& [language, documentLanguage] : languages) {
        const QString name = language.isEmpty() ? QStringLiteral("common") : language;
        QTest::addRow("%s welcome", qPrintable(name))
            << language << "welcome.html" << documentLanguage << welcomeButtons();
        QTest::addRow("%s howto", qPrintable(name)) << language << "howto.html" << documentLanguage << howtoButtons();
        QTest::addRow("%s support", qPrintable(name))
            << language << "support.html" << documentLanguage << supportButtons();
    }
}

void TestLocalPages::buttonsCallTheClient()
{
    QFETCH(QString, language);
    QFETCH(QString, page);
    QFETCH(QString, documentLanguage);
    QFETCH(Buttons, buttons);
    // Points localwww: at this row's language folder before the view loads anything.
    mjtest::setupWebSearchPaths(language);

    EmbeddedWebPage view;
    QStringList calls;
    // Each signal is recorded as "name:argument", the same text the Buttons lists use, so one list
    // comparison checks both the kind of call and its argument.
    connect(&view, &EmbeddedWebPage::displayTab, this, [&](const QString& tab) { calls << "displayTab:" + tab; });
    connect(&view, &EmbeddedWebPage::joinTable, this, [&](const QString& address) { calls << "joinTable:" + address; });
    connect(&view, &EmbeddedWebPage::launchBrowser, this,
        [&](const QString& address) { calls << "launchBrowser:" + address; });
    // loadFinished is a signal of the inner QWebEngineView, not of EmbeddedWebPage, so the spy
    // watches webView().
    QSignalSpy loads(view.webView(), &QWebEngineView::loadFinished);
    view.show();
    view.setUrl(QUrl(QStringLiteral("localwww:/") + page));
    QTRY_COMPARE_WITH_TIMEOUT(loads.count(), 1, 10000);
    QCOMPARE(loads.at(0).at(0).toBool(), true);
    QWebEnginePage* web = view.webView()->page();
    QCOMPARE(mjtest::evaluate(web, QStringLiteral("document.documentElement.lang")).toString(), documentLanguage);
    // The shared style sheet and script come from the common folder.
    QCOMPARE(mjtest::evaluate(web, QStringLiteral("getComputedStyle(document.body).color")).toString(),
        QStringLiteral("rgb(243, 234, 210)"));
    // Inside the client the page cancels the right-click menu; standInOutsideTheClient expects the
    // opposite.
    QCOMPARE(mjtest::evaluate(web, contextMenuSuppressed).toBool(), true);
    QCOMPARE(mjtest::evaluate(web, QStringLiteral("document.body.classList.contains('browser')")).toBool(), false);

    QStringList expected;
    // Every button is clicked before waiting, so the final comparison also proves no button
    // produced a second call or a call out of order.
    for (const auto& [id, call] : buttons) {
        mjtest::evaluate(web, click(id));
        expected << call;
    }
    QTRY_COMPARE_WITH_TIMEOUT(calls, expected, 10000);
}

void TestLocalPages::supportPageIsReachedFromTheGuide()
{
    EmbeddedWebPage view;
    QSignalSpy links(&view, &EmbeddedWebPage::launchBrowser);
    QSignalSpy loads(view.webView(), &QWebEngineView::loadFinished);
    view.show();
    view.setUrl(QUrl(QStringLiteral("localwww:/howto.html")));
    QTRY_COMPARE_WITH_TIMEOUT(loads.count(), 1, 10000);
    // Clicking support-page navigates in place rather than emitting launchBrowser: if it emitted
    // one, the links spy would reach 2 after the hand-history click and the check for 1 would
    // fail.
    mjtest::evaluate(view.webView()->page(), click(QStringLiteral("support-page")));
    // The in-page navigation is the view's second load; the first was howto.html.
    QTRY_COMPARE_WITH_TIMEOUT(loads.count(), 2, 10000);
    QCOMPARE(loads.at(1).at(0).toBool(), true);
    QCOMPARE(view.webView()->url(), QUrl(QStringLiteral("localwww:/support.html")));
    QCOMPARE(view.webView()->title(), QStringLiteral("Support"));
    mjtest::evaluate(view.webView()->page(), click(QStringLiteral("hand-history")));
    QTRY_COMPARE(links.count(), 1);
    QCOMPARE(links.at(0).at(0).toString(), QStringLiteral("client://my-account/hand_history"));
}

// A plain QWebEngineView with no client object, so the shared script has to supply its own
// "client".
void TestLocalPages::standInOutsideTheClient()
{
    QWebEngineView view;
    // The view is the page's parent, so the page is destroyed with the view at the end of the
    // test.
    auto* page = new PlainBrowserPage(&view);
    view.setPage(page);
    QSignalSpy loads(&view, &QWebEngineView::loadFinished);
    view.show();
    view.setUrl(QUrl(QStringLiteral("localwww:/welcome.html")));
    QTRY_COMPARE_WITH_TIMEOUT(loads.count(), 1, 10000);
    // Outside the client the script marks the body with "browser", reports a debug client with an
    // empty host and leaves the right-click menu alone.
    QCOMPARE(mjtest::evaluate(page, QStringLiteral("document.body.classList.contains('browser')")).toBool(), true);
    QCOMPARE(mjtest::evaluate(page, QStringLiteral("client.isDebug")).toBool(), true);
    QCOMPARE(mjtest::evaluate(page, QStringLiteral("client.mahjongHost")).toString(), QString());
    QCOMPARE(mjtest::evaluate(page, contextMenuSuppressed).toBool(), false);
    mjtest::evaluate(page, click(QStringLiteral("practice-riichi")));
    mjtest::evaluate(page, click(QStringLiteral("play-lobby")));
    QTRY_COMPARE(page->alerts,
        (QStringList { QStringLiteral("client.joinTable(\"/Practice/Riichi/4/\")"),
            QStringLiteral("client.displayTab(\"lobby\")") }));
}

MJ_WEB_TEST_MAIN(TestLocalPages)
#include "tst_localpages.moc"
