// The demo server's own pages in the client's browser window: each loads over https from the
// trusted game host, reaches the client's script object, and its buttons lead back to the
// lobby or on to the client's other pages. The lobby's side page fits its panel.
#include "fakeserver/DemoPages.h"
#include "support/WidgetDriver.h"
#include "web/EmbeddedBrowser.h"
#include "web/EmbeddedWebPage.h"
#include "web/EmbeddedWebView.h"
#include "web/JavascriptInterface.h"
#include "web/TrustedOrigins.h"
#include "web/WebTestSupport.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

class TestDemoPages : public QObject {
    Q_OBJECT

private slots:
    void init();
    void pagesInTheBrowserWindow_data();
    void pagesInTheBrowserWindow();
    void sidePageFitsItsPanel_data();
    void sidePageFitsItsPanel();
};

void TestDemoPages::init()
{
    // The client trusts its game host; the demo's pages are there.
    setTrustedOrigins(TrustedOrigins::forHosts({ QStringLiteral("127.0.0.1") }));
}

void TestDemoPages::pagesInTheBrowserWindow_data()
{
    QTest::addColumn<int>("kind"); // the page request
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("button"); // the script of the page's button
    QTest::addColumn<QString>("tab"); // the tab it asks for, or none
    QTest::addColumn<QString>("link"); // the link it hands to the client, or none
    QTest::addRow("cashier") << 1 << "TTM"
                             << "Cashier - Mahjong demo"
                             << "toLobby()"
                             << "lobby"
                             << "";
    QTest::addRow("withdraw") << 1 << "TFM"
                              << "Withdraw - Mahjong demo"
                              << "openLink('client://support')"
                              << ""
                              << "client://support";
    QTest::addRow("hand history") << 1 << "HH"
                                  << "Hand history - Mahjong demo"
                                  << "toLobby()"
                                  << "lobby"
                                  << "";
    QTest::addRow("support") << 5 << ""
                             << "Support - Mahjong demo"
                             << "openLink('client://my-account/hand_history')"
                             << ""
                             << "client://my-account/hand_history";
    QTest::addRow("rules") << 7 << ""
                           << "Rules - Mahjong demo"
                           << "toLobby()"
                           << "lobby"
                           << "";
    QTest::addRow("welcome") << 0 << ""
                             << "Welcome - Mahjong demo"
                             << "toTournaments()"
                             << "tournament"
                             << "";
}

void TestDemoPages::pagesInTheBrowserWindow()
{
    QFETCH(int, kind);
    QFETCH(QString, hint);
    QFETCH(QString, title);
    QFETCH(QString, button);
    QFETCH(QString, tab);
    QFETCH(QString, link);
    mjtest::SecureHost web;
    QCOMPARE(web.make(true), QString());
    fakeserver::serveDemoPages(*web.host);
    const QUrl url(QString::fromStdString(
        fakeserver::demoPageUrl(web.host->url(QString()).toString().toStdString(), kind, hint.toStdString())));
    QCOMPARE(url.scheme(), QStringLiteral("https"));

    QWidget owner;
    owner.resize(1200, 900);
    owner.show();
    QPointer<EmbeddedBrowser> browser = EmbeddedBrowser::showUrl(&owner, url);
    QSignalSpy tabs(browser->scriptInterface(), &JavascriptInterface::onDisplayTab);
    QSignalSpy links(browser, &EmbeddedBrowser::launchBrowser);
    QTRY_COMPARE_WITH_TIMEOUT(browser->windowTitle(), title, 20000);
    QWebEnginePage* page = browser->webView()->page();
    // The page finds the client's script object and says so.
    QTRY_COMPARE_WITH_TIMEOUT(
        mjtest::evaluate(page, QStringLiteral("document.getElementById('bridge').textContent")).toString(),
        QStringLiteral("In the client"), 10000);
    if (QTest::currentDataTag() == QLatin1String("cashier")) {
        QTest::qWait(300);
        mjtest::grab(browser, QStringLiteral("demo-cashier"));
    }

    mjtest::evaluate(page, button);
    if (!tab.isEmpty()) {
        QTRY_COMPARE(tabs.count(), 1);
        QCOMPARE(tabs.first().at(0).toString(), tab);
        // And the window closes on the lobby.
        QTRY_VERIFY(browser.isNull());
    } else {
        QTRY_COMPARE(links.count(), 1);
        QCOMPARE(links.first().at(0).toString(), link);
    }
}

void TestDemoPages::sidePageFitsItsPanel_data()
{
    QTest::addColumn<bool>("loadedHidden"); // loaded before the window shows, as at the client's start
    QTest::addColumn<QString>("reloadedIn"); // then loaded again in this language, or not
    QTest::addRow("loaded where it is seen") << false << "";
    QTest::addRow("loaded before it is seen") << true << "";
    QTest::addRow("loaded again in Japanese") << false << "ja";
    QTest::addRow("loaded before it is seen, again in English") << true << "en";
}

// The lobby's side panel is a page of 330 x 200 pixels without its title, as the main window
// places it: the demo's page for it fits there whole, with no scroll bar, however it came to
// be loaded (a language change gives the view the new locale and loads the page again).
void TestDemoPages::sidePageFitsItsPanel()
{
    QFETCH(bool, loadedHidden);
    QFETCH(QString, reloadedIn);
    mjtest::SecureHost web;
    QCOMPARE(web.make(true), QString());
    fakeserver::serveDemoPages(*web.host);
    constexpr int lobbySide = 12;
    const QUrl url(QString::fromStdString(
        fakeserver::demoPageUrl(web.host->url(QString()).toString().toStdString(), lobbySide, {})));

    QWidget owner;
    owner.resize(600, 400);
    auto* panel = new EmbeddedWebPage(&owner);
    panel->setTitleHidden(true);
    panel->setFixedSize(330, 200);
    if (!loadedHidden)
        owner.show();
    QWebEngineView* view = panel->webView();
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    panel->setUrl(url);
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() && loaded.last().at(0).toBool(), 20000);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    if (!reloadedIn.isEmpty()) {
        view->setLocale(QLocale(reloadedIn));
        loaded.clear();
        panel->setUrl(url);
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() && loaded.last().at(0).toBool(), 20000);
    }
    // The page settles in its place.
    QTest::qWait(500);
    QCOMPARE(view->size(), QSize(330, 200));
    const QVariantList box = mjtest::evaluate(view->page(),
        QStringLiteral("var e = document.documentElement, b = document.querySelector('button').getBoundingClientRect();"
                       "[e.scrollWidth, e.scrollHeight, e.clientWidth, e.clientHeight, b.right, b.bottom]"))
                                 .toList();
    QCOMPARE(box.size(), 6);
    const auto at = [&box](int i) { return box.at(i).toInt(); };
    // The whole panel shows the page (no scroll bar takes its edge), and nothing lies beyond it.
    QCOMPARE(at(2), 330);
    QCOMPARE(at(3), 200);
    QVERIFY2(at(0) <= 330 && at(1) <= 200, qPrintable(QStringLiteral("page of %1 x %2").arg(at(0)).arg(at(1))));
    QVERIFY(at(4) <= 330 && at(5) <= 200);
    QVERIFY(!mjtest::grab(panel).isEmpty());
}

MJ_WEB_TEST_MAIN(TestDemoPages)
#include "tst_demo_pages.moc"
