// The real information pages of the tournament tab and the detail dialog: a page from a local
// HTTPS host is shown, its links leave through launchBrowser without being followed, and a
// page that cannot load hides the view.

#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "tournaments/TournamentDetailDialog.h"
#include "tournaments/TournamentLobbyFilter.h"
#include "tournaments/TournamentsLobbyModel.h"
#include "tournaments/TournamentsLobbyWindow.h"
#include "tournaments/WebInfoPage.h"
#include "web/EmbeddedWebView.h"
#include "web/WebTestSupport.h"

#include "UiFixtures.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTreeView>

namespace {

// The body is transparent and holds one external link with id 'out', which the tests click by
// script.
const QByteArray shortPage = "<!DOCTYPE html>\n"
                             "<html><head><title>Short</title></head>\n"
                             "<body style='background: transparent'><p>Weekly tournament: four rounds.</p>"
                             "<a id='out' href='https://rules.example.test/weekly'>rules</a></body></html>";

// An address nothing listens on.
QUrl deadAddress()
{
    // This binds a free local port and then closes it, so an HTTPS request to that port finds no
    // listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("https://127.0.0.1:%1/gone.html").arg(port));
}

WebInfoPage* webPage(InfoPage* page)
{
    // Gives null when the info page is not a WebInfoPage, and the tests check for that with
    // QVERIFY.
    return qobject_cast<WebInfoPage*>(page);
}

}

class TestTournamentPages : public QObject {
    Q_OBJECT

private slots:
    void lobbyTabShowsTheShortPage();
    void detailDialogShowsTheInformationPage();
    void unreachablePageHidesTheView();
};

void TestTournamentPages::lobbyTabShowsTheShortPage()
{
    mjtest::SecureHost web;
    // make returns an empty string on success.
    QCOMPARE(web.make(true), QString());
    web.host->serve("/short/1", shortPage, "text/html");

    mjtest::FixedServerNow now;
    TournamentsLobbyModel model;
    TournamentInfo info = mjtest::tournament(1, QStringLiteral("Weekly"));
    info.shortInfoUrl = web.host->url(QStringLiteral("/short/1"));
    model.addOrUpdateTournament(info);
    // The settings live in an ini file in the temporary directory, not in the user's settings.
    TournamentsLobbyWindow window(
        std::make_unique<QSettings>(QDir::temp().filePath(QStringLiteral("s.ini")), QSettings::IniFormat), nullptr);
    window.setModel(&model);
    window.resize(900, 700);
    window.show();
    WebInfoPage* page = webPage(window.infoPage());
    QVERIFY(page);
    // The spy is created before selecting, so a fast load cannot be missed.
    QSignalSpy loaded(page, &InfoPage::loadFinished);

    // The source index is mapped through the window's filter, because the tree view shows the
    // proxy. Selecting the row starts the page request.
    window.treeView()->setCurrentIndex(window.filter()->mapFromSource(model.indexOf(1)));
    // Completion is judged by the window clearing its pending request, with up to 20 s for the
    // page to load.
    QTRY_VERIFY_WITH_TIMEOUT(!window.isPageRequested(), 20000);
    QVERIFY(!loaded.isEmpty());
    QCOMPARE(loaded.last().at(0).toBool(), true);
    QVERIFY(page->isVisible());
    QCOMPARE(
        mjtest::evaluate(page->view()->page(), QStringLiteral("document.title")).toString(), QStringLiteral("Short"));

    QSignalSpy browser(&window, &TournamentsLobbyWindow::launchBrowser);
    mjtest::evaluate(page->view()->page(), QStringLiteral("document.getElementById('out').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(browser.count(), 1, 10000);
    QCOMPARE(browser.at(0).at(0).toString(), QStringLiteral("https://rules.example.test/weekly"));
    // Not followed: the page stays.
    QTest::qWait(200);
    QCOMPARE(page->view()->url(), info.shortInfoUrl);
    mjtest::grab(&window, QStringLiteral("tournaments-tab-page"));
}

void TestTournamentPages::detailDialogShowsTheInformationPage()
{
    mjtest::SecureHost web;
    QCOMPARE(web.make(true), QString());
    web.host->serve("/info/1", shortPage, "text/html");

    mjtest::FixedServerNow now;
    TournamentInfo info = mjtest::tournament(1, QStringLiteral("Weekly"));
    info.infoUrl = web.host->url(QStringLiteral("/info/1"));
    QWidget host;
    host.resize(1400, 800);
    // The host widget owns the dialog through its parent.
    auto* dialog = new TournamentDetailDialog(&host);
    WebInfoPage* page = webPage(dialog->infoPage());
    QVERIFY(page);
    QSignalSpy loaded(page, &InfoPage::loadFinished);
    dialog->setTournament(info);
    host.show();
    dialog->showAndRaise(true);
    // The wait is on visibility relative to the dialog, since the page view is shown only once its
    // load completes.
    QTRY_VERIFY_WITH_TIMEOUT(page->isVisibleTo(dialog), 20000);
    QCOMPARE(loaded.last().at(0).toBool(), true);

    QSignalSpy browser(dialog, &TournamentDetailDialog::launchBrowser);
    mjtest::evaluate(page->view()->page(), QStringLiteral("document.getElementById('out').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(browser.count(), 1, 10000);
    QCOMPARE(browser.at(0).at(0).toString(), QStringLiteral("https://rules.example.test/weekly"));
}

void TestTournamentPages::unreachablePageHidesTheView()
{
    mjtest::FixedServerNow now;
    TournamentsLobbyModel model;
    TournamentInfo info = mjtest::tournament(1, QStringLiteral("Weekly"));
    info.shortInfoUrl = deadAddress();
    model.addOrUpdateTournament(info);
    TournamentsLobbyWindow window(
        std::make_unique<QSettings>(QDir::temp().filePath(QStringLiteral("s.ini")), QSettings::IniFormat), nullptr);
    window.setModel(&model);
    window.show();
    window.treeView()->setCurrentIndex(window.filter()->mapFromSource(model.indexOf(1)));
    // The view is visible while the request is pending and is hidden only after the connection
    // fails.
    QVERIFY(window.infoPage()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!window.isPageRequested(), 20000);
    QVERIFY(!window.infoPage()->isVisible());
}

MJ_WEB_TEST_MAIN(TestTournamentPages)
#include "tst_tournament_pages.moc"
