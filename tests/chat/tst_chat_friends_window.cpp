// The friends tab over a scripted XMPP peer: only friends are listed, the selected one is
// detailed, removal unsubscribes a follower and deletes any other entry, adding skips the
// own address and existing friends (also for a match chosen in the search window, which
// says why), and the search box follows the session.

#include "account/PlayerDb.h"
#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "base/Utils.h"
#include "chat/FriendDetailWindow.h"
#include "chat/FriendSearchWindow.h"
#include "chat/FriendsWindow.h"
#include "server/ConnectionManager.h"
#include "support/FakeXmppAccountLink.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "ui/ModelessMsgBox.h"
#include "xmpp/IqRoster.h"
#include "xmpp/XMPPRosterModel.h"
#include "xmppclient/ScriptedSession.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>

namespace {

// Builds an address on "localhost", the same domain Tab gives the link as the server's. For
// example, 11 gives "11@localhost".
XMPPJid jidOf(qint32 pid)
{
    return XMPPJid(QStringLiteral("localhost"), QString::number(pid));
}

// Each test builds its own Tab: a friends window over a scripted session, with four known players
// and their roster entries.
struct Tab {
    explicit Tab(const mjtest::TestCa& ca)
        : session(ca)
    {
        // The link's domain matches jidOf's domain, so every roster entry lies on the server's
        // domain.
        link.serverDomain = QStringLiteral("localhost");
        db.setPlayer(1, QStringLiteral("Me"));
        // Names are set before the roster updates, so each entry shows its name right away.
        cm.setPlayerName(10, QStringLiteral("Ann"));
        cm.setPlayerName(11, QStringLiteral("Bob"));
        cm.setPlayerName(12, QStringLiteral("Cy"));
        cm.setPlayerName(13, QStringLiteral("Dee"));
        // Ann is subscribed both ways, Bob "to" only, Cy only follows, and Dee has only asked.
        roster.onRosterUpdate(jidOf(10), xmpp::SubscribedTo | xmpp::SubscribedFrom, false, QString(), QString());
        roster.onRosterUpdate(jidOf(11), xmpp::SubscribedTo, false, QString(), QString());
        roster.onRosterUpdate(jidOf(12), xmpp::SubscribedFrom, false, QString(), QString());
        roster.onRosterUpdate(jidOf(13), xmpp::SubscriptionAsked, false, QString(), QString());
    }

    // Reads the names from the tab's list view model, row by row, in the order shown.
    QStringList names() const
    {
        QStringList out;
        const QAbstractItemModel* model = window.friendList()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->index(row, 0).data().toString();
        return out;
    }

    // Selecting works by setting the view's current index; the detail pane follows that selection.
    void select(int row) { window.friendList()->setCurrentIndex(window.friendList()->model()->index(row, 0)); }

    // Members are built in declaration order: session comes first because roster and window use
    // its client, and db comes before the window that takes it.
    Session session;
    ConnectionManager cm { false };
    FakeXmppAccountLink link;
    PlayerDb db { &cm, &link };
    XMPPRosterModel roster { &session.client };
    FriendsWindow window { &session.client, &roster, &db, nullptr };
};

// The texts the tab shows, by the object that shows them; players' names are left out.
QMap<QString, QString> shownTexts(QWidget* root, const QStringList& names)
{
    // Collects texts keyed by "objectName.property". Empty texts and the given player names are
    // skipped, since neither changes with the language.
    QMap<QString, QString> texts;
    const auto keep = [&](const QObject* object, const char* what, const QString& text) {
        if (text.isEmpty() || names.contains(text))
            return;
        const QString key = object->objectName() + QLatin1Char('.') + QLatin1String(what);
        // Repeated keys get "#2", "#3" and so on, in the order found. For example, two unnamed
        // labels give ".text" and ".text#2". Keys from two calls therefore match only when the
        // widget tree is walked in the same order.
        QString unique = key;
        for (int n = 2; texts.contains(unique); ++n)
            unique = key + QLatin1Char('#') + QString::number(n);
        texts.insert(unique, text);
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        // Visibility is judged relative to root, so hidden children are skipped; root itself
        // always counts.
        if (!widget->isVisibleTo(root) && widget != root)
            continue;
        // Only windows have a title worth reading, so in practice this reads the root's title.
        if (widget->isWindow())
            keep(widget, "windowTitle", widget->windowTitle());
        if (auto* label = qobject_cast<QLabel*>(widget))
            keep(label, "text", label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            keep(button, "text", button->text());
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            keep(group, "title", group->title());
    }
    // Actions are read whether shown or not, taking both their text and their tooltip.
    for (QAction* action : root->findChildren<QAction*>()) {
        keep(action, "text", action->text());
        keep(action, "toolTip", action->toolTip());
    }
    return texts;
}

}

class TestChatFriendsWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void listsFriendsAndDetails();
    void removeBranches();
    void addFriend();
    void addFromSearch_data();
    void addFromSearch();
    void searchFollowsSession();
    void showsTheChosenLanguage_data();
    void showsTheChosenLanguage();

private:
    // Created once in initTestCase and handed to the session of every Tab.
    mjtest::TestCa m_ca;
    // Lives for the whole run, so the English set in initTestCase applies to every test unless a
    // test switches language.
    TranslationsManager m_translations;
};

void TestChatFriendsWindow::initTestCase()
{
    registerResourceBundles();
    setupSearchPaths({});
    // English plurals come from the English translation, as in the program.
    QVERIFY(m_translations.setLanguage(QStringLiteral("en")));
    // create returns an empty string on success, so any text here is the failure message. The
    // directory lies under the system temp folder.
    QCOMPARE(m_ca.create(QDir::temp().filePath(QStringLiteral("chat-friends-window-ca"))), QString());
}

void TestChatFriendsWindow::listsFriendsAndDetails()
{
    Tab tab(m_ca);
    // The follower (Cy) is no friend.
    QCOMPARE(tab.names(), QStringList({ QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Dee") }));
    // Row 1 is Bob (11), because the follower Cy is not listed.
    tab.select(1);
    QCOMPARE(tab.window.detail()->playerId(), 11);
    QCOMPARE(tab.window.detail()->findChild<QLabel*>(QStringLiteral("nameLabel"))->text(), QStringLiteral("Bob"));
    // A change of the shown friend reaches the details.
    xmpp::PresenceStanza stanza;
    // An online presence carrying a table path; the detail pane must both show "online" and take
    // table id 42 into its table filter.
    stanza.from = XMPPJid::fromString(QStringLiteral("11@localhost/pc"));
    XMPPPresence::applyAvailability(XMPPPresence::Online, stanza);
    stanza.tablePaths = { QStringLiteral("101/Regular/42") };
    tab.roster.onPresence(XMPPPresence(stanza));
    QCOMPARE(tab.window.detail()->findChild<QLabel*>(QStringLiteral("presenceAndStatusLabel"))->text(),
        QStringLiteral("online"));
    QVERIFY(tab.window.detail()->tableFilter().tableIds.contains(42));
    // A fixed size keeps the picture comparable between runs.
    tab.window.resize(591, 400);
    tab.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab.window));
    QVERIFY(!mjtest::grab(&tab.window, QStringLiteral("friends-list")).isEmpty());
}

void TestChatFriendsWindow::removeBranches()
{
    Tab tab(m_ca);
    // The session must be up before any stanza can reach the scripted peer.
    QVERIFY(tab.session.up());
    // Ann also follows the user: only the own following ends.
    tab.select(0);
    // Removal is driven twice: here through the window's action, and below through the detail
    // pane's signal.
    tab.window.removeAction()->trigger();
    // waitFor looks for this fragment in what the peer received.
    QVERIFY(tab.session.peer.waitFor("to=\"10@localhost\" type=\"unsubscribe\""));
    // Bob does not: his entry goes.
    tab.select(1);
    // The remove button must be enabled for a selected friend. The signal is then emitted directly
    // instead of clicking the button.
    QVERIFY(tab.window.detail()->findChild<QPushButton*>(QStringLiteral("removeButton"))->isEnabled());
    emit tab.window.detail()->removeClicked();
    QVERIFY(tab.session.peer.waitFor("<item jid=\"11@localhost\" subscription=\"remove\""));
}

void TestChatFriendsWindow::addFriend()
{
    Tab tab(m_ca);
    QVERIFY(tab.session.up());
    // Oneself and an existing friend: nothing; a new contact and the follower: asked for.
    tab.window.addFriend(XMPPJid::fromString(QStringLiteral("alice@localhost")));
    tab.window.addFriend(jidOf(11));
    tab.window.addFriend(jidOf(12));
    tab.window.addFriend(jidOf(20));
    // The two expected requests are awaited first. The 300 ms checks after them then show that no
    // request went to 11 or to the own address.
    QVERIFY(tab.session.peer.waitFor("to=\"12@localhost\" type=\"subscribe\""));
    QVERIFY(tab.session.peer.waitFor("to=\"20@localhost\" type=\"subscribe\""));
    QVERIFY(!tab.session.peer.waitFor("to=\"11@localhost\" type=\"subscribe\"", 300));
    QVERIFY(!tab.session.peer.waitFor("to=\"alice@localhost\" type=\"subscribe\"", 300));
}

void TestChatFriendsWindow::addFromSearch_data()
{
    // The match the user adds and its name in the results; the subscription expected on
    // the wire (empty: none); the box the search window shows (empty: none).
    QTest::addColumn<QString>("match");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("subscription");
    QTest::addColumn<QString>("box");
    const QString self = QStringLiteral("You cannot add yourself to your friends.");
    // A match that carries a resource is still oneself. Dee, who has only asked, counts as already
    // listed. The follower and the new player are each asked for by bare address, even when the
    // match carried "/pc".
    QTest::addRow("oneself") << "alice@localhost"
                             << "Alice" << QByteArray() << self;
    QTest::addRow("oneself with a resource") << "alice@localhost/home"
                                             << "Alice" << QByteArray() << self;
    QTest::addRow("a listed friend") << "11@localhost"
                                     << "Bob" << QByteArray() << QStringLiteral("Bob is already in your friends list.");
    QTest::addRow("a friend asked already")
        << "13@localhost"
        << "Dee" << QByteArray() << QStringLiteral("Dee is already in your friends list.");
    QTest::addRow("a follower") << "12@localhost"
                                << "Cy" << QByteArray("12@localhost") << QString();
    QTest::addRow("a new player") << "20@localhost/pc"
                                  << "Zed" << QByteArray("20@localhost") << QString();
}

void TestChatFriendsWindow::addFromSearch()
{
    QFETCH(QString, match);
    QFETCH(QString, name);
    QFETCH(QByteArray, subscription);
    QFETCH(QString, box);
    // The program's style sheet is applied so the boxes look as they do in use. The guard clears
    // it after the test, even when a check fails.
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    Tab tab(m_ca);
    QVERIFY(tab.session.up());
    // A search service must be set for the search box and button to work.
    tab.window.setSearchService(XMPPJid(QStringLiteral("search.localhost")));
    tab.window.resize(591, 420);
    tab.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab.window));

    // The tab's own search window, as the "Find friend" button opens it.
    auto* button = tab.window.findChild<QPushButton*>(QStringLiteral("searchButton"));
    // Typing "b" here is what becomes the pre-filled search text.
    QVERIFY(mjtest::type(tab.window.findChild<QLineEdit*>(QStringLiteral("friendSearchEdit")), QStringLiteral("b")));
    QVERIFY(mjtest::click(button));
    auto* search = tab.window.findChild<FriendSearchWindow*>();
    QVERIFY(search);
    // The service's form, then its one match for the pre-filled text.
    QVERIFY(tab.session.peer.waitFor("type=\"get\"><query xmlns=\"jabber:iq:search\"/></iq>"));
    tab.session.peer.send("<iq type='result' id='" + tab.session.peer.lastAttribute("iq", "id").toUtf8()
        + "' from='search.localhost'><query xmlns='jabber:iq:search'><x xmlns='jabber:x:data' type='form'>"
          "<field var='search' type='text-single'/></x></query></iq>");
    // The submitted form must carry the pre-filled text "b".
    QVERIFY(tab.session.peer.waitFor("<field var=\"search\" type=\"text-single\"><value>b</value>"));
    tab.session.peer.send("<iq type='result' id='" + tab.session.peer.lastAttribute("iq", "id").toUtf8()
        + "' from='search.localhost'><query xmlns='jabber:iq:search'><x xmlns='jabber:x:data' type='result'>"
          "<reported><field var='jid'/><field var='Name'/></reported><item><field var='jid'><value>"
        + match.toUtf8() + "</value></field><field var='Name'><value>" + name.toUtf8()
        + "</value></field></item></x></query></iq>");
    auto* results = search->findChild<QTreeWidget*>(QStringLiteral("resultList"));
    // The results arrive asynchronously, so the count is polled.
    QTRY_COMPARE(results->topLevelItemCount(), 1);
    QCOMPARE(results->topLevelItem(0)->text(0), name);
    // Clicking the centre of the only result selects it; the add button then acts on that
    // selection.
    QVERIFY(mjtest::click(results->viewport(), results->visualItemRect(results->topLevelItem(0)).center()));
    QVERIFY(mjtest::click(search->findChild<QPushButton*>(QStringLiteral("addToFriendsButton"))));

    const QByteArray asked = "type=\"subscribe\"";
    // With no expected subscription, no "subscribe" may arrive within 300 ms. Otherwise exactly
    // one must arrive, to the bare address, with no second one after it.
    if (subscription.isEmpty()) {
        QVERIFY(!tab.session.peer.waitFor(asked, 300));
    } else {
        QVERIFY(tab.session.peer.waitFor("to=\"" + subscription + "\" " + asked));
        QVERIFY(!tab.session.peer.waitFor(asked, 300));
    }
    const QList<ModelessMsgBox::MsgBox*> boxes = tab.window.findChildren<ModelessMsgBox::MsgBox*>();
    // At most one message box appears, and only in the rows that name one.
    QCOMPARE(boxes.size(), box.isEmpty() ? 0 : 1);
    if (box.isEmpty())
        return;
    // Over the search window, which stays open for another choice.
    QCOMPARE(boxes.first()->parentWidget(), search);
    QVERIFY(boxes.first()->isVisible());
    QCOMPARE(boxes.first()->textLabel()->text(), box);
    QVERIFY(search->isVisible());
    QVERIFY(!mjtest::grab(&tab.window).isEmpty());
    // Clicking the box's first button must remove the box from the window's children; the check is
    // polled.
    QVERIFY(mjtest::click(boxes.first()->buttonBox()->buttons().first()));
    QTRY_VERIFY(tab.window.findChildren<ModelessMsgBox::MsgBox*>().isEmpty());
}

void TestChatFriendsWindow::searchFollowsSession()
{
    Tab tab(m_ca);
    auto* edit = tab.window.findChild<QLineEdit*>(QStringLiteral("friendSearchEdit"));
    auto* button = tab.window.findChild<QPushButton*>(QStringLiteral("searchButton"));
    // Before the session is up, both the box and the button are off.
    QVERIFY(!edit->isEnabled() && !button->isEnabled());
    QVERIFY(tab.session.up());
    // No search service: still off.
    QVERIFY(!edit->isEnabled());
    int opened = 0;
    // The factory replaces the real search window with a label and counts how many times it opens.
    tab.window.setSearchWindowFactory([&](XMPPClient*, const XMPPJid& service, const QString& text, QWidget* frame) {
        ++opened;
        auto* label = new QLabel(service.toString() + QLatin1Char(' ') + text, frame);
        return label;
    });
    tab.window.setSearchService(XMPPJid(QStringLiteral("search.localhost")));
    QVERIFY(edit->isEnabled() && button->isEnabled());
    // An empty text opens nothing.
    tab.window.openSearchWindow(QString());
    QCOMPARE(opened, 0);
    // The second call comes while the first window is still open, so no second window opens.
    tab.window.openSearchWindow(QStringLiteral("ann"));
    tab.window.openSearchWindow(QStringLiteral("bob"));
    // One search window at a time.
    QCOMPARE(opened, 1);
    // Disconnecting turns the search off again; the change arrives later, hence the polling.
    tab.session.client.disconnect();
    QTRY_VERIFY(!edit->isEnabled() && !button->isEnabled());
}

void TestChatFriendsWindow::showsTheChosenLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("friends"); // the list's title
    QTest::addColumn<QString>("status"); // the shown friend's status

    // Each row gives the list's title and Bob's offline status in that language.
    QTest::addRow("ja") << "ja" << QStringLiteral("フレンド") << QStringLiteral("オフライン");
    QTest::addRow("zh") << "zh" << QStringLiteral("好友") << QStringLiteral("离线");
    QTest::addRow("zh_TW") << "zh_TW" << QStringLiteral("好友") << QStringLiteral("離線");
}

void TestChatFriendsWindow::showsTheChosenLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, friends);
    QFETCH(QString, status);

    Tab tab(m_ca);
    // Selects Bob, who has no presence, so the detail pane shows his offline status.
    tab.select(1);
    tab.window.resize(591, 400);
    tab.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab.window));
    const QStringList names { QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Dee") };
    const QMap<QString, QString> english = shownTexts(&tab.window, names);
    // At least ten texts are required, so the check covers a real share of the tab.
    QVERIFY(english.size() >= 10);

    // The guard restores English even if a check fails, so later tests keep the English plurals.
    auto restore = qScopeGuard([this] { QVERIFY(m_translations.setLanguage(QStringLiteral("en"))); });
    QVERIFY(m_translations.setLanguage(language));
    // Delivers the posted language-change events so the widgets retranslate before they are read.
    QCoreApplication::sendPostedEvents();
    const QMap<QString, QString> shown = shownTexts(&tab.window, names);

    // Every text the tab showed in English now reads in the chosen language.
    QCOMPARE(shown.keys(), english.keys());
    QStringList untranslated;
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        // Any text left unchanged counts as untranslated and is listed in the failure message.
        if (shown.value(it.key()) == it.value())
            untranslated << it.key() + QStringLiteral(": ") + it.value();
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
    QCOMPARE(tab.window.findChild<QGroupBox*>(QStringLiteral("friendListGroup"))->title(), friends);
    QCOMPARE(tab.window.detail()->findChild<QLabel*>(QStringLiteral("presenceAndStatusLabel"))->text(), status);
    // The new texts get their room once the layout has run.
    const auto* label = tab.window.findChild<QLabel*>(QStringLiteral("label"));
    // The layout runs after the retranslation, so the label's width is polled until it fits its
    // new text.
    QTRY_VERIFY(label->width() >= label->sizeHint().width());
    QVERIFY(!mjtest::grab(&tab.window, QStringLiteral("friends-") + language).isEmpty());
}

MJ_TEST_MAIN(TestChatFriendsWindow)
#include "tst_chat_friends_window.moc"
