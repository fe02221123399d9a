// The friend search window: its rows from the service's reports, its form handling and
// tagged answers with the client's signals driven directly, then the whole round against
// real servers (our Prosody search module, ejabberd's vCard directory), opened from the
// friends tab, up to the subscription the tab sends for a chosen row; and its pictures
// under the default style sheet.

#include "account/PlayerDb.h"
#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "base/Utils.h"
#include "chat/FriendSearchWindow.h"
#include "chat/FriendsWindow.h"
#include "chat/XMPPClientAccountLink.h"
#include "server/ConnectionManager.h"
#include "support/TestCa.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "support/XmppServers.h"
#include "ui/MahjongDialog.h"
#include "xmpp/IqRoster.h"
#include "xmpp/XMPPClient.h"
#include "xmpp/XMPPDataForm.h"
#include "xmpp/XMPPRosterModel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using mjtest::XmppTestServer;

namespace {

// One password is shared by every account the server is started with.
const QString password = QStringLiteral("secret-3");
// The window acts only on client signals carrying this tag; answers tagged for another receiver
// must leave it untouched.
const QString tag = QStringLiteral("FriendSearchWindow");

using Row = QMap<QString, QString>;

// A form as a service sends it: the given fields, each text-single unless typed otherwise.
XMPPDataForm formWith(const QList<QPair<QString, int>>& fields)
{
    XMPPDataForm form(XMPPDataForm::DataForm);
    for (const auto& [var, type] : fields)
        form.addField(new XMPPDataForm::Field(type, var, var));
    return form;
}

XMPPDataForm searchForm()
{
    // A hidden FORM_TYPE plus a text-single "search" field is the only shape that
    // formChoosesSearchField expects the window to accept.
    return formWith({ { QStringLiteral("FORM_TYPE"), XMPPDataForm::Hidden },
        { QStringLiteral("search"), XMPPDataForm::TextSingle } });
}

// Each column is reported with its name as its label. A row that lacks a column simply has no
// value for that key.
XMPPDataReport reportOf(const QStringList& columns, const QList<Row>& rows)
{
    XMPPDataReport report;
    for (const QString& column : columns)
        report.addReportedField(column, column);
    for (const Row& row : rows)
        report.addItem(row);
    return report;
}

// client is declared before window because the window's constructor takes its address. The window
// is bound to the search.localhost service.
struct Window {
    Window()
        : window(&client, XMPPJid::fromString(QStringLiteral("search.localhost")))
    {
    }

    QLineEdit* input() const { return window.findChild<QLineEdit*>(QStringLiteral("searchInput")); }
    QPushButton* button(const char* name) const { return window.findChild<QPushButton*>(QLatin1String(name)); }
    QTreeWidget* list() const { return window.findChild<QTreeWidget*>(QStringLiteral("resultList")); }
    // The label is dereferenced without a check, so the window must always contain a statusLabel.
    QString status() const { return window.findChild<QLabel*>(QStringLiteral("statusLabel"))->text(); }

    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out << list()->topLevelItem(i)->text(0);
        return out;
    }

    QStringList jids() const
    {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out << list()->topLevelItem(i)->data(0, Qt::UserRole).value<XMPPJid>().toString();
        return out;
    }

    XMPPClient client;
    FriendSearchWindow window;
};

// One server with three players, for one test function.
struct Rig {
    explicit Rig(XmppTestServer::Kind kind)
        : server(kind)
    {
    }

    // Each client is owned by the vector, and the returned pointer stays valid while the Rig
    // lives. Connecting starts at once, requires TLS and trusts only the test CA.
    XMPPClient* client(const mjtest::TestCa& ca, const QString& user)
    {
        clients.push_back(std::make_unique<XMPPClient>());
        XMPPClient* c = clients.back().get();
        c->setCaCertificates({ ca.caCertificate });
        c->setCredentials(user, password);
        c->connectToHost(server.domain(), server.port(), XMPPClient::TlsRequired);
        return c;
    }

    // Generous: on a loaded machine a fresh server is slow to open its first sessions.
    static bool up(XMPPClient* c)
    {
        return QTest::qWaitFor([c] { return c->state() == XMPPClient::ConnectedState; }, 30000);
    }

    // The XXXXXX part is replaced to give a fresh directory for each run.
    QTemporaryDir dir { QDir::temp().filePath(QStringLiteral("friend-search-XXXXXX")) };
    XmppTestServer server;
    std::vector<std::unique_ptr<XMPPClient>> clients;
};

// Each pass delivers pending layout requests, and delivering them can post new ones for parent
// widgets. Several passes let the nested layouts finish before a picture is grabbed.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

}

class TestChatFriendSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void rows_data();
    void rows();
    void formChoosesSearchField_data();
    void formChoosesSearchField();
    void foreignTagChangesNothing();
    void buttonFollowsText();
    void formErrorAndDisconnect();
    void doubleClickChoosesRow();
    void contextMenuChoosesRow();
    void languageChangeRetranslates();
    void againstServer_data();
    void againstServer();
    void pictures_data();
    void pictures();

private:
    // Created once in initTestCase; the test servers and every client share it.
    mjtest::TestCa m_ca;
    TranslationsManager m_translations;
};

void TestChatFriendSearch::initTestCase()
{
    registerResourceBundles();
    setupSearchPaths({});
    // English plurals come from the English translation, as in the program.
    QVERIFY(m_translations.setLanguage(QStringLiteral("en")));
    // create returns an empty string on success and a description of the problem otherwise.
    QCOMPARE(m_ca.create(QDir::temp().filePath(QStringLiteral("friend-search-ca"))), QString());
}

void TestChatFriendSearch::cleanupTestCase()
{
    // Undoes the application-wide style sheet that pictures installs.
    qApp->setStyleSheet(QString());
    QVERIFY(m_translations.setLanguage(QStringLiteral("en")));
}

void TestChatFriendSearch::rows_data()
{
    QTest::addColumn<XMPPDataReport>("report");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("jids");
    QTest::addColumn<QString>("status");

    const QStringList columns { QStringLiteral("jid"), QStringLiteral("Name") };
    // Three matches, one without a name: two rows, by name.
    QTest::newRow("data form") << reportOf(columns,
        { { { "jid", "zoe@localhost" }, { "Name", "Zoe" } }, { { "jid", "nameless@localhost" } },
            { { "jid", "amy@localhost/home" }, { "Name", "Amy" } } })
                               << false << QStringList { "Amy", "Zoe" }
                               << QStringList { "amy@localhost/home", "zoe@localhost" } << "2 users found";
    // Unusable addresses are skipped and not counted; markup in a name stays text.
    QTest::newRow("bad addresses") << reportOf(columns,
        { { { "jid", "" }, { "Name", "Empty" } }, { { "Name", "No address" } },
            { { "jid", QString(1100, QLatin1Char('x')) + "@localhost" }, { "Name", "Too long" } },
            { { "jid", "eve@localhost" }, { "Name", "<b>Eve</b>" } } })
                                   << false << QStringList { "<b>Eve</b>" } << QStringList { "eve@localhost" }
                                   << "1 user found";
    // The plain search elements have no "Name" column: nothing to list.
    QTest::newRow("plain report") << reportOf({ "jid", "first", "last", "nick", "email" },
        { { { "jid", "bob@localhost" }, { "first", "Bob" }, { "nick", "bobby" } } })
                                  << false << QStringList() << QStringList() << "0 users found";
    // Zero rows still use the plural form, "0 users found".
    QTest::newRow("empty") << reportOf(columns, {}) << false << QStringList() << QStringList() << "0 users found";
    // The report in this row is never sent, because the row emits searchError instead.
    QTest::newRow("error") << XMPPDataReport() << true << QStringList() << QStringList() << "Search error";
}

void TestChatFriendSearch::rows()
{
    QFETCH(XMPPDataReport, report);
    QFETCH(bool, error);
    QFETCH(QStringList, names);
    QFETCH(QStringList, jids);
    QFETCH(QString, status);

    Window w;
    // The form comes first, so the search field is known before any report arrives.
    emit w.client.requestSearchFormResult(searchForm(), tag);
    // Rows of an earlier search go with the next answer.
    emit w.client.searchReport(reportOf({ "jid", "Name" }, { { { "jid", "old@localhost" }, { "Name", "Old" } } }), tag);
    QCOMPARE(w.names(), QStringList { "Old" });
    // Disabled by hand, so the test can see whether the answer enables them again.
    w.input()->setEnabled(false);
    w.button("searchButton")->setEnabled(false);

    if (error)
        emit w.client.searchError(tag);
    else
        emit w.client.searchReport(report, tag);
    // An error leaves the earlier rows in place instead of clearing the list.
    QCOMPARE(w.names(), error ? QStringList { "Old" } : names);
    if (!error)
        QCOMPARE(w.jids(), jids);
    QCOMPARE(w.status(), status);
    // Only an error gives the input and the button back for another try.
    QCOMPARE(w.input()->isEnabled(), error);
    QCOMPARE(w.button("searchButton")->isEnabled(), error);
}

void TestChatFriendSearch::formChoosesSearchField_data()
{
    QTest::addColumn<XMPPDataForm>("form");
    QTest::addColumn<bool>("usable");

    QTest::newRow("search field") << searchForm() << true;
    // A directory of named fields, as ejabberd's, has no free-text field.
    QTest::newRow("directory") << formWith(
        { { "user", XMPPDataForm::TextSingle }, { "nick", XMPPDataForm::TextSingle } })
                               << false;
    // The name alone is not enough: the field must also be text-single.
    QTest::newRow("search of another type") << formWith({ { "search", XMPPDataForm::TextMulti } }) << false;
    QTest::newRow("empty") << XMPPDataForm(XMPPDataForm::DataForm) << false;
}

void TestChatFriendSearch::formChoosesSearchField()
{
    QFETCH(XMPPDataForm, form);
    QFETCH(bool, usable);

    Window w;
    QVERIFY(!w.input()->isEnabled());
    QVERIFY(!w.button("searchButton")->isEnabled());
    // Pre-filled before the form is known: the search waits for it.
    w.window.setSearchText(QStringLiteral("b"));
    // startSearch before any form only marks the search as pending.
    w.window.startSearch();
    QVERIFY(w.window.searchPending());

    emit w.client.requestSearchFormResult(form, tag);
    QCOMPARE(w.window.searchFieldKnown(), usable);
    QCOMPARE(w.input()->isEnabled(), usable);
    // The waiting search ran once the field was known.
    QCOMPARE(w.window.searchPending(), !usable);
    // In neither case is a status message shown; an unusable form stays silent.
    QCOMPARE(w.status(), QString());

    // A later form without the field takes the known one away.
    emit w.client.requestSearchFormResult(formWith({ { "nick", XMPPDataForm::TextSingle } }), tag);
    QVERIFY(!w.window.searchFieldKnown());
    // With the field unknown again, starting a search once more only marks it as pending.
    w.window.startSearch();
    QVERIFY(w.window.searchPending());
    // Once the field is back, an emptied input only clears the mark.
    w.window.setSearchText(QString());
    emit w.client.requestSearchFormResult(searchForm(), tag);
    QVERIFY(!w.window.searchPending());
}

void TestChatFriendSearch::foreignTagChangesNothing()
{
    Window w;
    // This tag stands for another receiver of the same client's signals.
    const QString other = QStringLiteral("FriendsWindow");
    emit w.client.requestSearchFormResult(searchForm(), other);
    QVERIFY(!w.window.searchFieldKnown());
    QVERIFY(!w.input()->isEnabled());
    // An error for another tag must not show "Search error" here.
    emit w.client.requestSearchFormError(other);
    QCOMPARE(w.status(), QString());

    emit w.client.requestSearchFormResult(searchForm(), tag);
    w.window.setSearchText(QStringLiteral("amy"));
    emit w.client.searchReport(reportOf({ "jid", "Name" }, { { { "jid", "amy@localhost" }, { "Name", "Amy" } } }), tag);
    // The foreign report and the foreign error come after this window's own answer, and neither
    // changes its rows, its status or the known field.
    emit w.client.searchReport(
        reportOf({ "jid", "Name" }, { { { "jid", "zoe@localhost" }, { "Name", "Zoe" } } }), other);
    emit w.client.searchError(other);
    QCOMPARE(w.names(), QStringList { "Amy" });
    QCOMPARE(w.status(), QStringLiteral("1 user found"));
    QVERIFY(w.window.searchFieldKnown());
}

void TestChatFriendSearch::buttonFollowsText()
{
    Window w;
    // A usable form enables the input, but the button stays off while the text is empty.
    emit w.client.requestSearchFormResult(searchForm(), tag);
    QVERIFY(w.input()->isEnabled());
    QVERIFY(!w.button("searchButton")->isEnabled());
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    // One letter leaves the button off, two enable it, and backspacing to one letter disables it
    // again. startSearch still runs a one-letter search (see formChoosesSearchField).
    QVERIFY(mjtest::type(w.input(), QStringLiteral("b")));
    QVERIFY(!w.button("searchButton")->isEnabled());
    QVERIFY(mjtest::type(w.input(), QStringLiteral("o")));
    QVERIFY(w.button("searchButton")->isEnabled());
    QVERIFY(mjtest::key(w.input(), Qt::Key_Backspace));
    QVERIFY(!w.button("searchButton")->isEnabled());
    // Typed input is capped at 50 characters.
    QCOMPARE(w.input()->maxLength(), 50);
}

void TestChatFriendSearch::formErrorAndDisconnect()
{
    Window w;
    // Before any form is known, the text alone is enough to enable the button.
    w.window.setSearchText(QStringLiteral("bob"));
    QVERIFY(w.button("searchButton")->isEnabled());
    // A form error shows the message and turns the button off, but keeps the typed text.
    emit w.client.requestSearchFormError(tag);
    QCOMPARE(w.status(), QStringLiteral("Search error"));
    QVERIFY(!w.button("searchButton")->isEnabled());
    QCOMPARE(w.input()->text(), QStringLiteral("bob"));

    emit w.client.requestSearchFormResult(searchForm(), tag);
    w.window.startSearch();
    emit w.client.searchReport(reportOf({ "jid", "Name" }, { { { "jid", "bob@localhost" }, { "Name", "Bob" } } }), tag);
    QCOMPARE(w.status(), QStringLiteral("1 user found"));

    // A disconnect clears the status, disables the input and the button, and forgets the search
    // field, so the next session must fetch the form again.
    emit w.client.disconnected();
    QCOMPARE(w.status(), QString());
    QVERIFY(!w.input()->isEnabled());
    QVERIFY(!w.button("searchButton")->isEnabled());
    QVERIFY(!w.window.searchFieldKnown());
    // A search started while disconnected waits. A second disconnect drops the waiting search.
    w.window.startSearch();
    QVERIFY(w.window.searchPending());
    emit w.client.disconnected();
    QVERIFY(!w.window.searchPending());
}

void TestChatFriendSearch::doubleClickChoosesRow()
{
    Window w;
    QSignalSpy chosen(&w.window, &FriendSearchWindow::selectedJid);
    emit w.client.requestSearchFormResult(searchForm(), tag);
    emit w.client.searchReport(
        reportOf({ "jid", "Name" },
            { { { "jid", "zoe@localhost" }, { "Name", "Zoe" } }, { { "jid", "amy@localhost" }, { "Name", "Amy" } } }),
        tag);
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QPushButton* add = w.button("addToFriendsButton");
    QVERIFY(!add->isEnabled());

    QTreeWidget* list = w.list();
    // Rows are sorted by name, so row 1 is Zoe even though Zoe was reported first.
    const QRect zoe = list->visualItemRect(list->topLevelItem(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, zoe.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, zoe.center());
    // Polled, because the double click may need further event processing before the signal is
    // emitted.
    QTRY_COMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().at(0).value<XMPPJid>().toString(), QStringLiteral("zoe@localhost"));
    // Choosing a row also makes it current, which enables the add button.
    QVERIFY(add->isEnabled());

    // Making row 0 (Amy) current is enough; clicking add emits Amy's jid.
    list->setCurrentItem(list->topLevelItem(0));
    QVERIFY(mjtest::click(add));
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen.last().at(0).value<XMPPJid>().toString(), QStringLiteral("amy@localhost"));
    // The window stays open for more.
    QVERIFY(w.window.isVisible());

    // A new answer clears the choice with the rows.
    emit w.client.searchReport(reportOf({ "jid", "Name" }, {}), tag);
    QVERIFY(!add->isEnabled());
    // The close button hides the window.
    QVERIFY(mjtest::click(w.button("closeButton")));
    QVERIFY(!w.window.isVisible());
}

void TestChatFriendSearch::contextMenuChoosesRow()
{
    Window w;
    QSignalSpy chosen(&w.window, &FriendSearchWindow::selectedJid);
    emit w.client.requestSearchFormResult(searchForm(), tag);
    emit w.client.searchReport(
        reportOf({ "jid", "Name" },
            { { { "jid", "zoe@localhost" }, { "Name", "Zoe" } }, { { "jid", "amy@localhost" }, { "Name", "Amy" } } }),
        tag);
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QTreeWidget* list = w.list();

    // Below the rows: no menu.
    emit list->customContextMenuRequested(QPoint(5, list->viewport()->height() - 5));
    QVERIFY(!QApplication::activePopupWidget());

    // A menu request over Zoe's row makes that row current before the menu opens.
    emit list->customContextMenuRequested(list->visualItemRect(list->topLevelItem(1)).center());
    QTRY_VERIFY(QApplication::activePopupWidget());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(list->currentItem()->text(0), QStringLiteral("Zoe"));
    QCOMPARE(menu->actions().size(), 1);
    QAction* add = menu->actions().first();
    QCOMPARE(add->text(), QStringLiteral("Add to friends"));
    QCOMPARE(add->toolTip(), QStringLiteral("Add item to friends list"));
    QVERIFY(add->isEnabled());
    add->trigger();
    // Closed by hand so the popup does not stay active into the following tests.
    menu->close();
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().at(0).value<XMPPJid>().toString(), QStringLiteral("zoe@localhost"));
}

void TestChatFriendSearch::languageChangeRetranslates()
{
    Window w;
    emit w.client.requestSearchFormResult(searchForm(), tag);
    emit w.client.searchReport(reportOf({ "jid", "Name" }, { { { "jid", "amy@localhost" }, { "Name", "Amy" } } }), tag);
    QVERIFY(m_translations.setLanguage(QStringLiteral("ja")));
    // The guard restores English even if a check below returns early. The explicit switch at the
    // end also checks that the status text follows the language back.
    const auto english = qScopeGuard([this] { QVERIFY(m_translations.setLanguage(QStringLiteral("en"))); });
    // Polled, because the retranslation may arrive through queued events.
    QTRY_COMPARE(w.status(), QStringLiteral("1 人のユーザーが見つかりました"));
    QCOMPARE(w.button("searchButton")->text(), QStringLiteral("検索"));
    QCOMPARE(w.window.windowTitle(), QStringLiteral("友達検索の結果"));
    QCOMPARE(w.list()->headerItem()->text(0), QStringLiteral("ユーザー"));
    emit w.client.searchError(tag);
    // The error message is translated as well, not only texts set before the switch.
    QCOMPARE(w.status(), QStringLiteral("検索エラー"));
    QVERIFY(m_translations.setLanguage(QStringLiteral("en")));
    QTRY_COMPARE(w.status(), QStringLiteral("Search error"));
}

void TestChatFriendSearch::againstServer_data()
{
    // One row is added for each kind of test server. xmppServerOfRow gives no kind for a row that
    // cannot run, and the test then ends at once.
    mjtest::addXmppServerRows();
}

void TestChatFriendSearch::againstServer()
{
    const std::optional<XmppTestServer::Kind> kind = mjtest::xmppServerOfRow();
    if (!kind)
        return;
    Rig rig(*kind);
    QVERIFY(rig.dir.isValid());
    // The three users get display names that the search service can match.
    rig.server.enableUserSearch({ { QStringLiteral("alice"), QStringLiteral("Alice Liddell") },
        { QStringLiteral("bob"), QStringLiteral("Bob Cratchit") },
        { QStringLiteral("carol"), QStringLiteral("Carol Singer") } });
    // start returns an empty string on success and the reason for the failure otherwise.
    const QString problem = rig.server.start(rig.dir.path(), m_ca,
        { { QStringLiteral("alice"), password }, { QStringLiteral("bob"), password },
            { QStringLiteral("carol"), password } });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Opened from the friends tab before the session is up, pre-filled with one letter.
    auto alice = std::make_unique<XMPPClient>();
    alice->setCaCertificates({ m_ca.caCertificate });
    alice->setCredentials(QStringLiteral("alice"), password);
    ConnectionManager cm { false };
    XMPPClientAccountLink link(alice.get());
    PlayerDb db(&cm, &link);
    XMPPRosterModel roster(alice.get());
    FriendsWindow friends(alice.get(), &roster, &db, nullptr);
    friends.setSearchService(XMPPJid::fromString(rig.server.searchService()));
    // The session is not connected yet, so the one-letter search is only marked as pending.
    friends.openSearchWindow(QStringLiteral("b"));
    QVERIFY(friends.findChild<FriendSearchWindow*>());
    FriendSearchWindow& window = *friends.findChild<FriendSearchWindow*>();
    QVERIFY(window.searchPending());
    // The spies are attached before connecting, so the first form and the first report are both
    // counted.
    QSignalSpy forms(alice.get(), &XMPPClient::requestSearchFormResult);
    QSignalSpy reports(alice.get(), &XMPPClient::searchReport);
    QSignalSpy rosterUpdates(alice.get(), &XMPPClient::rosterUpdate);
    // The roster is requested on connect, so later roster pushes, including Carol's pending
    // subscription, reach the rosterUpdate spy.
    connect(alice.get(), &XMPPClient::connected, alice.get(), [c = alice.get()] { c->requestRoster(); });
    alice->connectToHost(rig.server.domain(), rig.server.port(), XMPPClient::TlsRequired);
    QVERIFY(Rig::up(alice.get()));
    QTRY_COMPARE_WITH_TIMEOUT(forms.size(), 1, 10000);

    auto* input = window.findChild<QLineEdit*>(QStringLiteral("searchInput"));
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("resultList"));
    auto* status = window.findChild<QLabel*>(QStringLiteral("statusLabel"));
    // On ejabberd the test ends here: the later steps need the free-text field.
    if (rig.server.kind() == XmppTestServer::Ejabberd) {
        // Its directory has named fields only: the window waits, without a message.
        QVERIFY(!window.searchFieldKnown());
        QVERIFY(!input->isEnabled());
        QVERIFY(window.searchPending());
        QCOMPARE(status->text(), QString());
        QCOMPARE(reports.size(), 0);
        return;
    }

    // The one-letter search went out as soon as the form came.
    QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 10000);
    QVERIFY(input->isEnabled());
    QCOMPARE(list->topLevelItemCount(), 1);
    // For "b" the server returns only Bob Cratchit.
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Bob Cratchit"));
    QCOMPARE(status->text(), QStringLiteral("1 user found"));

    window.setSearchText(QStringLiteral("C"));
    // Return in the input starts the search.
    QTest::keyClick(input, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 2, 10000);
    // For "C" all three users come back, listed in order of name.
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Alice Liddell"));
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("Bob Cratchit"));
    QCOMPARE(list->topLevelItem(2)->text(0), QStringLiteral("Carol Singer"));
    QCOMPARE(status->text(), QStringLiteral("3 users found"));

    // Adding Carol asks for her presence (the tab sends it): the roster shows the request
    // waiting.
    QSignalSpy chosen(&window, &FriendSearchWindow::selectedJid);
    list->setCurrentItem(list->topLevelItem(2));
    QVERIFY(window.findChild<QPushButton*>(QStringLiteral("addToFriendsButton"))->isEnabled());
    // Clicked through the slot because the window is never shown here; the button must still be
    // enabled.
    QMetaObject::invokeMethod(window.findChild<QPushButton*>(QStringLiteral("addToFriendsButton")), "click");
    QCOMPARE(chosen.size(), 1);
    const XMPPJid carol = XMPPJid::fromString(QStringLiteral("carol@localhost"));
    QCOMPARE(chosen.first().at(0).value<XMPPJid>(), carol);
    // Scans every rosterUpdate recorded so far for Carol's jid with the SubscriptionAsked bit set
    // in the flags argument.
    const auto asked = [&] {
        for (const QList<QVariant>& args : rosterUpdates) {
            if (args.at(0).value<XMPPJid>() == carol && (args.at(1).toInt() & xmpp::SubscriptionAsked))
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(asked(), 10000);
    // The subscription request leaves the session connected.
    QCOMPARE(alice->state(), int(XMPPClient::ConnectedState));
}

void TestChatFriendSearch::pictures_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("status");
    QTest::newRow("en") << "en"
                        << "3 users found";
    QTest::newRow("ja") << "ja"
                        << "3 人のユーザーが見つかりました";
}

void TestChatFriendSearch::pictures()
{
    QFETCH(QString, language);
    QFETCH(QString, status);
    // The default style sheet applies to the whole application until cleanupTestCase resets it.
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
    QVERIFY(m_translations.setLanguage(language));
    const auto english = qScopeGuard([this] { QVERIFY(m_translations.setLanguage(QStringLiteral("en"))); });

    // As the friends list shows it: in a dialog frame without top bar, on the main window.
    XMPPClient client;
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("galleryMain"));
    // A solid background behind the frame, so its edges show in the picture.
    mainWindow.setStyleSheet(QStringLiteral("#galleryMain { background-color: rgb(40, 110, 70); }"));
    mainWindow.setAttribute(Qt::WA_StyledBackground);
    mainWindow.resize(360, 380);
    // The frame is a child of mainWindow, so it is destroyed with it at the end of the test.
    auto* frame = new MahjongDialog(&mainWindow, MahjongDialog::HideTopBar);
    auto* window = new FriendSearchWindow(&client, XMPPJid::fromString(QStringLiteral("search.localhost")));
    frame->setContent(window);
    // Every FriendSearchWindow answers to the same tag, so these signals reach this window.
    emit client.requestSearchFormResult(searchForm(), tag);
    window->setSearchText(QStringLiteral("li"));
    // The three rows include a name in Chinese characters, so the pictures also show how such text
    // is drawn in the list.
    emit client.searchReport(reportOf({ "jid", "Name" },
                                 { { { "jid", "alice@localhost" }, { "Name", "Alice Liddell" } },
                                     { { "jid", "lin@localhost" }, { "Name", "林 美玲" } },
                                     { { "jid", "olivia@localhost" }, { "Name", "Olivia" } } }),
        tag);
    auto* list = window->findChild<QTreeWidget*>(QStringLiteral("resultList"));
    // The first row is selected, so the picture shows a highlighted row.
    list->setCurrentItem(list->topLevelItem(0));
    mainWindow.show();
    frame->showAndRaise(true);
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    // Layouts are settled before the status is read and the picture is grabbed.
    settle();
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("statusLabel"))->text(), status);
    QVERIFY(frame->isVisible());
    QVERIFY(!mjtest::grab(&mainWindow,
        language == QLatin1String("en") ? QStringLiteral("friend-search")
                                        : QStringLiteral("friend-search-%1").arg(language))
                 .isEmpty());
    // Close takes the frame down with the window.
    QVERIFY(mjtest::click(window->findChild<QPushButton*>(QStringLiteral("closeButton"))));
    QVERIFY(!frame->isVisible());
}

MJ_TEST_MAIN(TestChatFriendSearch)
#include "tst_chat_friend_search.moc"
