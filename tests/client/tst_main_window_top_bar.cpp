// The main window's top area and inner pages against the demo server: the account menu and
// the account and cashier buttons around an account page, the pages the URL handler puts
// inside the window, the own avatar, and the clock with the next-tournament countdown.
#include "account/PlayerDb.h"
#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "base/Clock.h"
#include "base/Utils.h"
#include "client/MainWindow.h"
#include "domain/ServerTypes.h"
#include "fakeserver/DemoTournaments.h"
#include "net/MessageBuffer.h"
#include "server/SessionPackets.h"
#include "server/WireRecords.h"

#include "MainWindowSession.h"
#include "support/DemoServerSession.h"
#include "support/FakeServices.h"
#include "support/FakeXmppAccountLink.h"
#include "support/TestCa.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>
#include <optional>

using fakeserver::DemoServer;
using Frames = std::vector<message_t>;

namespace {

using WindowSession = mjtest::MainWindowSession<mjtest::FakeLinkChat>;

// The inner record of a service envelope, or empty.
message_t serviceInner(const message_t& m)
{
    if (m.empty() || m.front() != styx::service_envelope::class_id)
        return {};
    return open_inner_message(styx::decode<styx::service_envelope>(m).inner);
}

// The demo's answers (whole frames, length first) with the addresses of the given web pages
// replaced, in service and local-service envelopes alike.
template <class Envelope> bool replacePageAddress(message_t& frame, const std::map<int, std::string>& addresses)
{
    const message_t payload = open_inner_message(frame);
    if (payload.empty() || payload.front() != Envelope::class_id)
        return false;
    auto envelope = styx::decode<Envelope>(payload);
    const message_t inner = open_inner_message(envelope.inner);
    if (inner.empty() || inner.front() != styx::web_page::class_id)
        return false;
    auto page = styx::decode<styx::web_page>(inner);
    const auto it = addresses.find(page.page);
    if (it == addresses.end())
        return false;
    page.url = it->second;
    envelope.inner = styx::encode(page);
    frame = styx::encode(envelope);
    return true;
}

Frames withPageAddresses(Frames frames, const std::map<int, std::string>& addresses)
{
    for (message_t& frame : frames) {
        if (!replacePageAddress<styx::service_envelope>(frame, addresses))
            replacePageAddress<styx::local_service_envelope>(frame, addresses);
    }
    return frames;
}

QImage imageOf(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage filled(QColor colour)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QDateTime utc(int hour, int minute)
{
    return QDateTime(QDate(2024, 3, 1), QTime(hour, minute), Qt::UTC);
}

}

class TestMainWindowTopBar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void accountMenuAndButtons();
    void demoPageButtons_data();
    void demoPageButtons();
    void internalPages_data();
    void internalPages();
    void ownAvatarAfterTheFirstUpdate();
    void clockAndNextTournament();
};

void TestMainWindowTopBar::initTestCase()
{
    // The stock avatars, which a skipped update would show.
    registerResourceBundles();
    setupSearchPaths({});
    QVERIFY(!PlayerDb::defaultPicture(1000).isNull());
}

void TestMainWindowTopBar::accountMenuAndButtons()
{
    WindowSession s(mjtest::DemoServerSession::quietOptions());
    DemoServer& demo = s.demo;
    // The account sub-pages the server offers; the account page itself waits for the test.
    std::optional<styx::service_envelope> heldAccountPage;
    demo.server().setResponder([&](const message_t& m) -> Frames {
        const message_t inner = serviceInner(m);
        if (!inner.empty() && inner.front() == styx::sub_pages_request::class_id) {
            const auto request = styx::decode<styx::sub_pages_request>(inner);
            auto envelope = styx::decode<styx::service_envelope>(m);
            envelope.unused = -1;
            envelope.inner
                = styx::encode(styx::sub_pages { request.page, { { "TTM", "Deposit" }, { "HH", "Hand history" } } });
            return { styx::encode(envelope) };
        }
        if (!inner.empty() && inner.front() == styx::web_page_request::class_id
            && styx::decode<styx::web_page_request>(inner).page == WebPageRequest::ACCOUNT) {
            heldAccountPage = styx::decode<styx::service_envelope>(m);
            return {};
        }
        return demo.answer(m);
    });
    s.start();
    QVERIFY(s.started);
    QVERIFY(s.logIn());
    QPushButton* account = s.window->form().accountButton;
    QPushButton* cashier = s.window->form().cashierButton;
    QVERIFY(account->menu());
    QTRY_COMPARE(account->menu()->actions().size(), 2);
    QStringList entries;
    for (const QAction* action : account->menu()->actions())
        entries << action->text() + " -> " + action->data().toString();
    QCOMPARE(entries, QStringList({ "Deposit -> TTM", "Hand history -> HH" }));
    QVERIFY(account->isEnabled());
    QVERIFY(cashier->isEnabled());

    // Other pages leave the buttons alone.
    s.window->onHelp();
    QVERIFY(account->isEnabled());
    QVERIFY(cashier->isEnabled());

    // An entry asks for the account page with its hint; the buttons wait for the answer.
    const auto accountRequests = [&] {
        std::vector<styx::web_page_request> out;
        for (const auto& r : demo.server().sent<styx::web_page_request>()) {
            if (r.page == WebPageRequest::ACCOUNT)
                out.push_back(r);
        }
        return out;
    };
    account->menu()->actions().at(1)->trigger();
    QVERIFY(!account->isEnabled());
    QVERIFY(!cashier->isEnabled());
    QTRY_COMPARE(accountRequests().size(), std::size_t(1));
    QCOMPARE(accountRequests().back().subPage, std::string("HH"));
    QTest::qWait(200);
    QVERIFY(!account->isEnabled());
    QVERIFY(!cashier->isEnabled());
    QVERIFY(heldAccountPage);
    heldAccountPage->unused = -1;
    heldAccountPage->inner
        = styx::encode(styx::web_page { std::uint8_t(WebPageRequest::ACCOUNT), "https://web.example/account" });
    demo.server().push(styx::encode(*heldAccountPage));
    QTRY_VERIFY(account->isEnabled());
    QVERIFY(cashier->isEnabled());

    // The cashier button asks for the deposit page, and waits the same way.
    heldAccountPage.reset();
    cashier->click();
    QVERIFY(!account->isEnabled());
    QVERIFY(!cashier->isEnabled());
    QTRY_COMPARE(accountRequests().size(), std::size_t(2));
    QCOMPARE(accountRequests().back().subPage, std::string("TTM"));
    QTRY_VERIFY(heldAccountPage);
    heldAccountPage->inner
        = styx::encode(styx::web_page { std::uint8_t(WebPageRequest::ACCOUNT), "https://web.example/deposit" });
    demo.server().push(styx::encode(*heldAccountPage));
    QTRY_VERIFY(account->isEnabled() && cashier->isEnabled());
}

void TestMainWindowTopBar::demoPageButtons_data()
{
    // The button, or the account menu's entry, and the title of the page it shows.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addRow("Cashier") << "cashierButton"
                             << "Cashier - Mahjong demo";
    QTest::addRow("Support") << "supportButton"
                             << "Support - Mahjong demo";
    QTest::addRow("My account: Deposit") << "Deposit"
                                         << "Cashier - Mahjong demo";
    QTest::addRow("My account: Withdraw") << "Withdraw"
                                          << "Withdraw - Mahjong demo";
    QTest::addRow("My account: Hand history") << "Hand history"
                                              << "Hand history - Mahjong demo";
}

void TestMainWindowTopBar::demoPageButtons()
{
    // Each page button of the demo opens a page of the demo's own in the window's browser,
    // over https from the game host, which the client trusts with its script object.
    QFETCH(QString, button);
    QFETCH(QString, title);
    QTemporaryDir dir;
    mjtest::TestCa ca;
    QCOMPARE(ca.create(dir.filePath(QStringLiteral("pki"))), QString());
    WindowSession s(mjtest::DemoServerSession::quietOptions());
    QVERIFY(s.demo.startPages(ca.serverCertificate, ca.serverKey));
    s.start();
    QVERIFY(s.started);
    QVERIFY(s.logIn());
    if (auto* pushButton = s.window->findChild<QPushButton*>(button)) {
        pushButton->click();
    } else {
        QPushButton* account = s.window->form().accountButton;
        QTRY_VERIFY(!account->menu()->actions().isEmpty());
        QAction* entry = nullptr;
        for (QAction* action : account->menu()->actions())
            entry = action->text() == button ? action : entry;
        QVERIFY2(entry, qPrintable(button));
        entry->trigger();
    }
    QWidget* browser = nullptr;
    QTRY_VERIFY((browser = s.window->findChild<QWidget*>(QStringLiteral("embeddedBrowser"))));
    const QUrl url = browser->property("pageUrl").toUrl();
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(url.port(), int(s.demo.pages()->serverPort()));

    // The address answers with the page, to a client that trusts the demo's authority.
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({ ca.caCertificate });
    request.setSslConfiguration(tls);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QVERIFY(reply->header(QNetworkRequest::ContentTypeHeader).toString().startsWith(QStringLiteral("text/html")));
    const QString html = QString::fromUtf8(reply->readAll());
    QVERIFY2(html.contains(QStringLiteral("<title>%1</title>").arg(title)), qPrintable(html.left(300)));
}

void TestMainWindowTopBar::internalPages_data()
{
    QTest::addColumn<QString>("welcome"); // the server's addresses
    QTest::addColumn<QString>("howto");
    QTest::addColumn<QString>("advert");
    QTest::addColumn<QString>("welcomeShown"); // what each page is given
    QTest::addColumn<QString>("howtoShown");
    QTest::addColumn<QString>("advertShown");
    QTest::addRow("the server's addresses") << "https://web.example/start"
                                            << "https://web.example/guide"
                                            << "https://ads.example/side"
                                            << "https://web.example/start"
                                            << "https://web.example/guide"
                                            << "https://ads.example/side";
    QTest::addRow("no addresses") << ""
                                  << ""
                                  << ""
                                  << "localwww:/welcome.html"
                                  << "localwww:/howto.html"
                                  << "about:blank";
}

void TestMainWindowTopBar::internalPages()
{
    QFETCH(QString, welcome);
    QFETCH(QString, howto);
    QFETCH(QString, advert);
    QFETCH(QString, welcomeShown);
    QFETCH(QString, howtoShown);
    QFETCH(QString, advertShown);
    WindowSession s(mjtest::DemoServerSession::quietOptions());
    DemoServer& demo = s.demo;
    const std::map<int, std::string> addresses { { WebPageRequest::INTERNAL_WELCOME, welcome.toStdString() },
        { WebPageRequest::INTERNAL_HOWTO, howto.toStdString() },
        { WebPageRequest::ADVERTISEMENT_LOBBY_SIDE, advert.toStdString() } };
    demo.server().setResponder([&](const message_t& m) { return withPageAddresses(demo.answer(m), addresses); });
    s.start();
    QVERIFY(s.started);
    QVERIFY(s.logIn());
    auto* welcomePage = s.window->findChild<QWidget*>(QStringLiteral("welcomePage"));
    auto* howtoPage = s.window->findChild<QWidget*>(QStringLiteral("howtoPage"));
    auto* advertPage = s.window->findChild<QWidget*>(QStringLiteral("adSidePage"));
    QVERIFY(welcomePage && howtoPage && advertPage);
    QTRY_COMPARE(welcomePage->property("pageUrl").toUrl(), QUrl(welcomeShown));
    QTRY_COMPARE(howtoPage->property("pageUrl").toUrl(), QUrl(howtoShown));
    QTRY_COMPARE(advertPage->property("pageUrl").toUrl(), QUrl(advertShown));
    // A page that does not load falls back to the page of the program.
    QCOMPARE(welcomePage->property("errorUrl").toUrl(), QUrl("localwww:/welcome.html"));
    QCOMPARE(howtoPage->property("errorUrl").toUrl(), QUrl("localwww:/howto.html"));

    // Other pages are not shown inside the window.
    for (WebPageRequest::enum_t page : { WebPageRequest::HELP, WebPageRequest::ACCOUNT })
        s.window->onInternalPage(page, QUrl("https://web.example/elsewhere"));
    QCOMPARE(welcomePage->property("pageUrl").toUrl(), QUrl(welcomeShown));
    QCOMPARE(howtoPage->property("pageUrl").toUrl(), QUrl(howtoShown));
    QCOMPARE(advertPage->property("pageUrl").toUrl(), QUrl(advertShown));
}

void TestMainWindowTopBar::ownAvatarAfterTheFirstUpdate()
{
    WindowSession s(mjtest::DemoServerSession::quietOptions());
    s.start();
    QVERIFY(s.started);
    // The chat session comes after the login, as it does in the program.
    QVERIFY(s.logIn());
    const qint32 own = s.demo.lastPlayerId();
    QLabel* avatar = s.window->form().avatarLabel;
    // The login's update, before any picture is known, is skipped.
    QTest::qWait(200);
    QVERIFY(avatar->pixmap().isNull());

    FakeXmppAccountLink& link = s.chat.link;
    link.connectSession();
    const QString ownJid = QString::number(own) + QStringLiteral("@chat.test");
    link.answerVCard(ownJid, filled(Qt::red), "red");
    QTRY_COMPARE(imageOf(avatar->pixmap()), filled(Qt::red));
    // Another player's picture is not the own.
    link.answerVCard(QString::number(own + 1) + QStringLiteral("@chat.test"), filled(Qt::green), "green");
    QTest::qWait(100);
    QCOMPARE(imageOf(avatar->pixmap()), filled(Qt::red));
    // Every later update of the own picture is shown.
    link.answerVCard(ownJid, filled(Qt::blue), "blue");
    QTRY_COMPARE(imageOf(avatar->pixmap()), filled(Qt::blue));
}

void TestMainWindowTopBar::clockAndNextTournament()
{
    // The machine's clock runs three hours behind the server's, which the labels follow.
    mjtest::FakeClock clock(utc(9, 0));
    mj::Clock::install(&clock);
    const auto restore = qScopeGuard([] { mj::Clock::install(nullptr); });
    const qint64 serverNow = utc(12, 0).toMSecsSinceEpoch();
    WindowSession s(mjtest::DemoServerSession::quietOptions());
    fakeserver::DemoTournaments& tournaments = s.demo.tournaments();
    s.demo.setClock([serverNow] { return serverNow; });
    // The player's tournaments: one that began an hour ago, and two that start in two and a
    // half and in six hours.
    std::vector<std::int32_t> open;
    std::int32_t playing = -1;
    for (const fakeserver::DemoTournament& t : tournaments.tournaments()) {
        if (t.status == fakeserver::tournament::Open)
            open.push_back(t.id);
        else if (t.status == fakeserver::tournament::Playing && playing == -1)
            playing = t.id;
    }
    QVERIFY(open.size() >= 2);
    QVERIFY(playing != -1);
    const auto startAt = [serverNow](std::int64_t minutes) {
        return [start = serverNow / 1000 + minutes * 60](fakeserver::DemoTournament& t) {
            t.start = start;
            t.closeRegister = start - 120;
        };
    };
    QVERIFY(tournaments.change(playing, startAt(-60)));
    QVERIFY(tournaments.change(open[0], startAt(150)));
    QVERIFY(tournaments.change(open[1], startAt(360)));
    tournaments.setClientTournaments({ playing, open[0], open[1] });
    tournaments.setNotice(fakeserver::DemoTournaments::Notice::BeforeSnapshots);
    s.start();
    QVERIFY(s.started);
    QVERIFY(s.logIn());
    QLabel* time = s.window->form().serverTime;
    QLabel* next = s.window->form().nextTournamentTextLabel;
    QTRY_COMPARE(time->text(), QStringLiteral("Local time is %1").arg(Utils::formatDateTime(utc(12, 0))));
    QTRY_COMPARE(next->text(), QStringLiteral("Tournament starts in: 2h and 30 min(s)"));

    // The clock goes on by itself; once the first start is past, the next one counts.
    clock.advance((3 * 60 + 10) * 60 * 1000);
    QTRY_COMPARE(time->text(), QStringLiteral("Local time is %1").arg(Utils::formatDateTime(utc(15, 10))));
    QTRY_COMPARE(next->text(), QStringLiteral("Tournament starts in: 2h and 50 min(s)"));

    // A change of language shows at once, in the language's date format, not at the next tick.
    {
        const QLocale before;
        TranslationsManager translations;
        const auto restore = qScopeGuard([&] {
            QVERIFY(translations.setLanguage(QStringLiteral("en")));
            QLocale::setDefault(before);
        });
        QVERIFY(translations.setLanguage(QStringLiteral("ja")));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(time->text(), QStringLiteral("現地時刻 %1").arg(Utils::formatDateTime(utc(15, 10))));
        QVERIFY2(time->text().startsWith(QStringLiteral("現地時刻 2024/03/0")), qPrintable(time->text()));
        QVERIFY2(next->text().startsWith(QStringLiteral("トーナメント開始まで: ")), qPrintable(next->text()));
    }
    // None left: the countdown goes.
    clock.advance(3 * 60 * 60 * 1000);
    QTRY_COMPARE(time->text(), QStringLiteral("Local time is %1").arg(Utils::formatDateTime(utc(18, 10))));
    QTRY_COMPARE(next->text(), QString());
}

MJ_TEST_MAIN(TestMainWindowTopBar)
#include "tst_main_window_top_bar.moc"
