// The embedded browser window: indicator, progress, reuse, closing by script, pop-ups.
#include "support/TestWebHost.h"
#include "web/EmbeddedBrowser.h"
#include "web/EmbeddedWebView.h"
#include "web/JavascriptInterface.h"
#include "web/TrustedOrigins.h"
#include "web/WebTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Loads an image through QPixmap by resource path; a path that cannot be loaded gives a null
// image, which the caller checks before any comparison.
QImage picture(const QString& name)
{
    return QPixmap(name).toImage();
}

}

// Qt Test runs each private slot below as one test, calls init before each, and runs every row of
// a _data slot through the slot of the same name.
class TestEmbeddedBrowser : public QObject {
    Q_OBJECT

private slots:
    void init();
    void indicatorAndProgressFollowTheLoads();
    void refusedCertificateIsOneHttpsError();
    void oneWindowIsReusedWhileOpen();
    void pageScriptClosesTheWindow();
    void popupOpensAsFurtherWindow();
    void popupPosition_data();
    void popupPosition();
    void cookiesAreSharedByEveryView();
};

void TestEmbeddedBrowser::init()
{
    setTrustedOrigins(TrustedOrigins::forHosts({ QStringLiteral("127.0.0.1") }));
}

void TestEmbeddedBrowser::indicatorAndProgressFollowTheLoads()
{
    mjtest::SecureHost web;
    QCOMPARE(web.make(true), QString());
    // The title is written with HTML entities; the view decodes them into the text checked below,
    // and the plain-text label then shows the angle brackets instead of rendering bold.
    web.host->serve(
        "/a.html", "<html><head><title>&lt;b&gt;Cashier&lt;/b&gt; &amp; more</title></head></html>", "text/html");
    // The two pictures exist and differ, so comparing with them tells which one is shown.
    const QImage safe = picture(QStringLiteral("resources:/safe.png"));
    const QImage unsafe = picture(QStringLiteral("resources:/unsafe.png"));
    QVERIFY(!safe.isNull());
    QVERIFY(!unsafe.isNull());
    QVERIFY(safe != unsafe);
    QWidget owner;
    owner.resize(1200, 900);
    owner.show();
    EmbeddedBrowser* browser = EmbeddedBrowser::showUrl(&owner, web.host->url(QStringLiteral("/a.html")));
    // Records, at each loadStarted, whether the progress bar is visible; the final check expects
    // two entries, so the first load starts only after showUrl has returned and this connection
    // exists.
    QList<bool> progressShownAtStart;
    connect(browser->webView(), &QWebEngineView::loadStarted, this,
        [&] { progressShownAtStart << browser->progressBar()->isVisible(); });
    QSignalSpy finished(browser->webView(), &QWebEngineView::loadFinished);

    // The title is the page's text, shown as written, not as markup.
    QTRY_COMPARE_WITH_TIMEOUT(browser->windowTitle(), QStringLiteral("<b>Cashier</b> & more"), 10000);
    QCOMPARE(browser->titleLabel()->text(), QStringLiteral("<b>Cashier</b> & more"));
    QCOMPARE(browser->titleLabel()->textFormat(), Qt::PlainText);
    QTRY_COMPARE(finished.count(), 1);
    // After an https load from the trusted host the icon is the safe picture, compared as an image
    // and not only by its tooltip.
    QCOMPARE(browser->encryptedIcon()->toolTip(), QStringLiteral("Secure connection"));
    QCOMPARE(browser->encryptedIcon()->pixmap().toImage(), safe);
    QVERIFY(!browser->progressBar()->isVisible());
    QCOMPARE(browser->urlLine()->text(), web.host->url(QStringLiteral("/a.html")).toString());
    // The URL line holds the address even though it stays hidden.
    QVERIFY(browser->urlLine()->isHidden());

    // The second load, a local localwww page in the same window, counts as insecure.
    browser->setUrl(QUrl(QStringLiteral("localwww:/support.html")));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
    QCOMPARE(browser->encryptedIcon()->toolTip(), QStringLiteral("Insecure connection"));
    QCOMPARE(browser->encryptedIcon()->pixmap().toImage(), unsafe);
    QVERIFY(!browser->progressBar()->isVisible());
    QCOMPARE(browser->urlLine()->text(), QStringLiteral("localwww:/support.html"));
    QCOMPARE(progressShownAtStart, (QList<bool> { true, true }));
}

void TestEmbeddedBrowser::refusedCertificateIsOneHttpsError()
{
    mjtest::SecureHost web;
    // make(false) gives a host whose certificate the browser refuses, so the connection fails
    // before any HTTP request is sent.
    QCOMPARE(web.make(false), QString());
    web.host->serve("/a.html", "<html><head><title>Reached</title></head></html>", "text/html");
    QWidget owner;
    owner.resize(1200, 900);
    owner.show();
    mjtest::LogCapture log;
    // Registered before the load starts, because the warning comes out while the load runs; the
    // log count below allows only one such warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Https error: ")));
    EmbeddedBrowser* browser = EmbeddedBrowser::showUrl(&owner, web.host->url(QStringLiteral("/a.html")));
    QSignalSpy finished(browser->webView(), &QWebEngineView::loadFinished);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(log.count(QStringLiteral("Https error: ")), 1);
    QVERIFY(!browser->progressBar()->isVisible());
    // No request reached the host and the title never became the page's, so nothing of the refused
    // page was shown.
    QVERIFY(web.host->requests().isEmpty());
    QVERIFY(browser->windowTitle() != QStringLiteral("Reached"));
}

void TestEmbeddedBrowser::oneWindowIsReusedWhileOpen()
{
    QWidget owner;
    owner.resize(1200, 900);
    owner.show();
    int made = 0;
    // The third argument of showUrl is called once per window it creates; made stays 1 after the
    // second call, so it is not called when a window is reused.
    const auto count = [&](EmbeddedBrowser*) { ++made; };
    QPointer<EmbeddedBrowser> first
        = EmbeddedBrowser::showUrl(&owner, QUrl(QStringLiteral("localwww:/welcome.html")), count);
    EmbeddedBrowser* second = EmbeddedBrowser::showUrl(&owner, QUrl(QStringLiteral("localwww:/howto.html")), count);
    QCOMPARE(second, first.data());
    QCOMPARE(made, 1);
    QCOMPARE(owner.findChildren<EmbeddedBrowser*>().size(), 1);
    QVERIFY(first->isVisible());
    // "Game guide" is the title of howto.html, so the reused window now shows the second URL.
    QTRY_COMPARE_WITH_TIMEOUT(first->windowTitle(), QStringLiteral("Game guide"), 10000);

    // Closed, it no longer counts, even before it is deleted: the next URL gets a new window.
    first->onCloseClicked();
    // The closed window still exists at this point; it is deleted later through the event loop.
    QVERIFY(!first.isNull());
    QPointer<EmbeddedBrowser> third
        = EmbeddedBrowser::showUrl(&owner, QUrl(QStringLiteral("localwww:/support.html")), count);
    QVERIFY(third != first);
    QCOMPARE(made, 2);
    QTRY_VERIFY(first.isNull());
    QVERIFY(!third.isNull());
    QVERIFY(third->isVisible());
    // The new window is deleted when closed, as the first one was, which is why first became null.
    QVERIFY(third->testAttribute(Qt::WA_DeleteOnClose));
}

void TestEmbeddedBrowser::pageScriptClosesTheWindow()
{
    QWidget owner;
    owner.resize(1200, 900);
    owner.show();
    QPointer<EmbeddedBrowser> browser
        = EmbeddedBrowser::showUrl(&owner, QUrl(QStringLiteral("localwww:/support.html")));
    QStringList events;
    connect(browser->scriptInterface(), &JavascriptInterface::closeEvent, this, [&] { events << "closeEvent"; });
    // Records the order of the two events for the check below.
    connect(browser, &QObject::destroyed, this, [&] { events << "destroyed"; });
    QTRY_COMPARE_WITH_TIMEOUT(browser->windowTitle(), QStringLiteral("Support"), 10000);
    mjtest::evaluate(browser->webView()->page(), QStringLiteral("client.close()"));
    QTRY_VERIFY(browser.isNull());
    // closeEvent from the script interface must come before the window is destroyed.
    QCOMPARE(events, (QStringList { QStringLiteral("closeEvent"), QStringLiteral("destroyed") }));
}

void TestEmbeddedBrowser::popupOpensAsFurtherWindow()
{
    mjtest::SecureHost web;
    QCOMPARE(web.make(true), QString());
    web.host->serve("/opener.html",
        "<html><head><title>Opener</title><script>window.open('/popup.html', 'popup');</script></head></html>",
        "text/html");
    web.host->serve("/popup.html",
        "<html><head><title>Popup</title><script>client.launchBrowser('client://help');</script></head></html>",
        "text/html");
    QWidget owner;
    owner.resize(1280, 1000);
    owner.show();
    EmbeddedBrowser* opener = EmbeddedBrowser::showUrl(&owner, web.host->url(QStringLiteral("/opener.html")));
    // Only the opener is open, so the popup goes 24 pixels right and down of it; the 1280 x 1000
    // owner leaves room for that.
    const QPoint expected = opener->pos() + QPoint(24, 24);
    QSignalSpy links(opener, &EmbeddedBrowser::launchBrowser);

    QTRY_COMPARE_WITH_TIMEOUT(owner.findChildren<EmbeddedBrowser*>().size(), 2, 10000);
    QPointer<EmbeddedBrowser> popup = owner.findChildren<EmbeddedBrowser*>().last();
    QVERIFY(popup != opener);
    QCOMPARE(popup->pos(), expected);
    QVERIFY(popup->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(popup->windowTitle(), QStringLiteral("Popup"), 10000);
    // What the pop-up hands to the client goes where the opener's links go.
    QTRY_COMPARE(links.count(), 1);
    QCOMPARE(links.at(0).at(0).toString(), QStringLiteral("client://help"));

    // A window the page opened, the page may close.
    mjtest::evaluate(popup->webView()->page(), QStringLiteral("window.close()"));
    // The popup is deleted, not just hidden, and the opener remains the only browser.
    QTRY_VERIFY(popup.isNull());
    QCOMPARE(owner.findChildren<EmbeddedBrowser*>().size(), 1);
}

void TestEmbeddedBrowser::popupPosition_data()
{
    QTest::addColumn<QList<QPoint>>("windows");
    QTest::addColumn<QPoint>("expected");
    // With the 800 x 600 owner the popup goes 24 pixels past the largest x and the largest y among
    // existing browsers, negatives counting as 0; 712,512 gives 736,536, while 713 in x or 513 in
    // y would go beyond that and sends the popup to 0,0.
    QTest::addRow("first") << QList<QPoint> {} << QPoint(24, 24);
    QTest::addRow("after an unmoved one") << QList<QPoint> { QPoint(24, 24) } << QPoint(48, 48);
    QTest::addRow("furthest x and y of different windows")
        << QList<QPoint> { QPoint(100, 30), QPoint(10, 200) } << QPoint(124, 224);
    QTest::addRow("windows above and left of the owner count as 0")
        << QList<QPoint> { QPoint(-50, -80) } << QPoint(24, 24);
    QTest::addRow("just fits") << QList<QPoint> { QPoint(712, 512) } << QPoint(736, 536);
    QTest::addRow("near the right edge") << QList<QPoint> { QPoint(713, 10) } << QPoint(0, 0);
    QTest::addRow("near the bottom edge") << QList<QPoint> { QPoint(10, 513) } << QPoint(0, 0);
}

void TestEmbeddedBrowser::popupPosition()
{
    QFETCH(QList<QPoint>, windows);
    QFETCH(QPoint, expected);
    QWidget owner;
    owner.resize(800, 600);
    for (const QPoint& position : windows)
        (new EmbeddedBrowser(&owner))->move(position);
    QCOMPARE(EmbeddedWebView::popupPosition(&owner), expected);
    // With no owner the position is the origin.
    QCOMPARE(EmbeddedWebView::popupPosition(nullptr), QPoint(0, 0));
}

void TestEmbeddedBrowser::cookiesAreSharedByEveryView()
{
    mjtest::SecureHost web;
    QCOMPARE(web.make(true), QString());
    mjtest::TestWebHost::Response login;
    login.body = "<html><head><title>Logged in</title></head></html>";
    // A Secure cookie with Path=/ is set over https, so it applies to every path of this host.
    login.headers = { { "Content-Type", "text/html" }, { "Set-Cookie", "session=s3cret; Secure; Path=/" } };
    web.host->setRoute("/login.html", login);
    web.host->serve("/next.html", "<html><head><title>Next</title></head></html>", "text/html");
    QWidget owner;
    owner.resize(1200, 900);
    owner.show();
    QPointer<EmbeddedBrowser> first = EmbeddedBrowser::showUrl(&owner, web.host->url(QStringLiteral("/login.html")));
    QTRY_COMPARE_WITH_TIMEOUT(first->windowTitle(), QStringLiteral("Logged in"), 10000);
    // The first window is closed and deleted before the second exists, so the cookie can only come
    // from a store that outlives the view that received it.
    first->onCloseClicked();
    QTRY_VERIFY(first.isNull());

    // A later window, made after the first one is gone, still sends the cookie.
    EmbeddedBrowser* second = EmbeddedBrowser::showUrl(&owner, web.host->url(QStringLiteral("/next.html")));
    QTRY_COMPARE_WITH_TIMEOUT(second->windowTitle(), QStringLiteral("Next"), 10000);
    QByteArray cookie;
    // Scans every recorded request for /next.html and matches the header name case-insensitively;
    // if several matched, the last would win.
    for (const mjtest::TestWebHost::Request& request : web.host->requests()) {
        if (request.target != "/next.html")
            continue;
        for (const auto& [name, value] : request.headers) {
            if (name.toLower() == "cookie")
                cookie = value;
        }
    }
    // Only name and value come back, not the cookie's attributes.
    QCOMPARE(cookie, QByteArray("session=s3cret"));
}

MJ_WEB_TEST_MAIN(TestEmbeddedBrowser)
#include "tst_embeddedbrowser.moc"
