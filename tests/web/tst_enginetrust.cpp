// The engine trusts the client's own authorities from the first handshake on: a site of theirs
// is never refused by the engine first (which printed the failure on the terminal), while a
// certificate from nobody the client trusts is still refused and reported.
#include "support/TestWebHost.h"
#include "web/EmbeddedWebView.h"
#include "web/WebTestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineCertificateError>

class TestEngineTrust : public QObject {
    Q_OBJECT

private slots:
    void pagesOverHttps_data();
    void pagesOverHttps();
};

void TestEngineTrust::pagesOverHttps_data()
{
    QTest::addColumn<bool>("trusted"); // the host's certificate comes from an authority the client trusts
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("refusals"); // certificate errors the engine raised
    QTest::addColumn<int>("httpsErrors"); // warnings the client logged
    // In this order: the first row's page is the first of the process.
    QTest::addRow("first page of the engine") << true << true << 0 << 0;
    QTest::addRow("authority made after the engine started") << true << true << 0 << 0;
    QTest::addRow("self-signed") << false << false << 1 << 1;
}

void TestEngineTrust::pagesOverHttps()
{
    QFETCH(bool, trusted);
    QFETCH(bool, loads);
    QFETCH(int, refusals);
    QFETCH(int, httpsErrors);
    mjtest::SecureHost web;
    QCOMPARE(web.make(trusted), QString());
    web.host->serve("/page.html", "<html><head><title>Reached</title></head></html>", "text/html");

    mjtest::LogCapture log;
    if (httpsErrors)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Https error: ")));
    EmbeddedWebView view;
    QStringList refused;
    connect(view.page(), &QWebEnginePage::certificateError, this,
        [&](const QWebEngineCertificateError& error) { refused << error.url().host(); });
    QSignalSpy finished(&view, &QWebEngineView::loadFinished);
    view.resize(400, 300);
    view.show();
    view.setUrl(web.host->url(QStringLiteral("/page.html")));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QCOMPARE(finished.first().first().toBool(), loads);
    QCOMPARE(refused.size(), refusals);
    QCOMPARE(log.count(QStringLiteral("Https error: ")), httpsErrors);
    QCOMPARE(web.host->requests().isEmpty(), !loads);
    if (loads)
        QCOMPARE(web.host->requests().first().target, QByteArray("/page.html"));
    if (loads)
        QTRY_COMPARE(view.title(), QStringLiteral("Reached"));
}

MJ_WEB_TEST_MAIN(TestEngineTrust)
#include "tst_enginetrust.moc"
