// The table invite dialog, its candidate model and its filter: rows once a name is known,
// seated players hidden, online friends from the roster, one invitee per invitation, and
// the form's texts in each language.

#include "app/Identity.h"
#include "base/Utils.h"
#include "game/InviteRoster.h"
#include "game/TableInviteDialog.h"
#include "game/TableInviteFilter.h"
#include "game/TableInviteModel.h"
#include "support/FakeNameDirectories.h"
#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "ui/MahjongStyle.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardItem>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>

#include <memory>
#include <optional>
#include <vector>

namespace {

using Ids = QList<qint32>;

// The names the directory knows from the start; other ids wait for setName.
void knowSomePlayers(mjtest::FakePlayerDirectory& players)
{
    // Ids 3, 7 and 8 get names at once, while 5 and 9 stay unknown until a "name" step, so adding
    // 5 leaves it waiting instead of giving it a row.
    players.names = { { 3, QStringLiteral("Jun") }, { 7, QStringLiteral("Mei") }, { 8, QStringLiteral("Ana") } };
}

// Reads the display text of column 0 for each top-level row. Given the filter, it returns what the
// list view shows, in the view's order.
QStringList shownNames(const QAbstractItemModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data().toString();
    return names;
}

// Each row keeps its player id under Qt::UserRole, as modelRows checks item by item. That lets the
// same helper read ids from the model or through the filter.
Ids shownIds(const QAbstractItemModel& model)
{
    Ids ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.index(row, 0).data(Qt::UserRole).toInt();
    return ids;
}

// Runs "add 7", "remove 7", "name 7 Kim" (the directory learns a name), "exclude 7",
// "include 7", "unexclude" (clears the exclusions) and "clear" on the model and filter.
void run(const QStringList& steps, mjtest::FakePlayerDirectory& players, TableInviteModel& model,
    TableInviteFilter* filter = nullptr)
{
    // Steps run in order, so "exclude 5" before "add 5" tests an exclusion that exists before the
    // row does.
    for (const QString& step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        const QString& verb = words.at(0);
        // Verbs without a number, such as "clear" and "unexclude", get id 0, which they ignore.
        // "name" also needs a third word, read with words.at(2).
        const qint32 id = words.size() > 1 ? words.at(1).toInt() : 0;
        // "exclude", "include" and "unexclude" dereference the filter, so only callers that pass
        // one may use them; no modelRows row does. An unknown verb makes QFAIL record the failure
        // and return from run, leaving the later steps unapplied.
        if (verb == QLatin1String("add"))
            model.addPlayer(id);
        else if (verb == QLatin1String("remove"))
            model.removePlayer(id);
        else if (verb == QLatin1String("name"))
            players.setName(id, words.at(2));
        else if (verb == QLatin1String("clear"))
            model.clear();
        else if (verb == QLatin1String("exclude"))
            filter->exclude(id);
        else if (verb == QLatin1String("include"))
            filter->include(id);
        else if (verb == QLatin1String("unexclude"))
            filter->clearExcluded();
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

// A roster contact made by the test.
class Contact : public RosterContact {
public:
    // With no availability the contact has no presence, and bestPresence returns null;
    // onlineFriends uses that for an offline friend.
    Contact(QString address, int subscription, std::optional<int> availability)
        : m_address(std::move(address))
        , m_subscription(subscription)
    {
        if (availability)
            m_presence.emplace(*availability);
    }
    QString address() const override { return m_address; }
    int subscription() const override { return m_subscription; }
    // The pointer points into this contact's own optional, so it stays valid for as long as the
    // contact does.
    const Presence* bestPresence() const override { return m_presence ? &*m_presence : nullptr; }

private:
    QString m_address;
    int m_subscription;
    std::optional<Presence> m_presence;
};

// Serves contacts in the order they were added; contactAt returns null for any row outside
// 0..contactCount()-1.
class FakeRoster : public InviteRoster {
public:
    // Each contact sits behind its own unique_ptr, so pointers returned by contactAt keep their
    // address when a later push_back grows the vector.
    std::vector<std::unique_ptr<Contact>> contacts;

    void add(const QString& address, int subscription, std::optional<int> availability)
    {
        contacts.push_back(std::make_unique<Contact>(address, subscription, availability));
    }
    int contactCount() const override { return int(contacts.size()); }
    const RosterContact* contactAt(int row) const override
    {
        return row >= 0 && row < contactCount() ? contacts[size_t(row)].get() : nullptr;
    }
};

// The dialog in a table-sized window, as the table window holds it.
struct Host {
    // The dialog is made a child of this window, so the window's destruction deletes it; the
    // dialog pointer does not own it.
    QWidget window;
    mjtest::FakePlayerDirectory players;
    FakeRoster roster;
    TableInviteDialog* dialog;

    Host()
    {
        // A 640 by 480 window gives the dialog a table-sized parent to sit in, both in the size
        // checks of form and in the gallery captures.
        window.resize(640, 480);
        window.show();
        // Names are filled in before the dialog exists, so rows for 3, 7 and 8 appear as soon as
        // they are added.
        knowSomePlayers(players);
        dialog = new TableInviteDialog(&roster, &players, &window);
    }

    // Lists these players, shows the dialog and makes row `current` the current one.
    void fill(const Ids& ids, int current = -1)
    {
        // Converts the Qt list to the std::vector that addPlayers takes, keeping the order, which
        // becomes the row order.
        dialog->addPlayers(std::vector<qint32>(ids.begin(), ids.end()));
        dialog->showAndRaise(true);
        // Makes the window active, so focus given later to widgets inside it, such as the list in
        // the "enter" case, is real focus.
        QApplication::setActiveWindow(&window);
        if (current >= 0)
            dialog->playerList()->setCurrentIndex(dialog->filter()->index(current, 0));
    }
};

// Returns the window title, the title label and the invite button text in that order. retranslated
// compares this list against the English and Japanese expectations.
QStringList formTexts(const TableInviteDialog* dialog)
{
    return { dialog->content()->windowTitle(), dialog->titleLabel()->text(), dialog->inviteButton()->text() };
}

}

class TestTableInvite : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void modelRows_data();
    void modelRows();
    void modelIsFlat();
    void filterHides_data();
    void filterHides();
    void filterWarnings();

    void form();
    void invite_data();
    void invite();
    void invitingTheLastRow();
    void onlineFriends_data();
    void onlineFriends();
    void clearForgetsEverything();
    void retranslated();
    void gallery();
};

// Runs once before every test, so the translation files and the style sheet read from resource
// paths later can be found.
void TestTableInvite::initTestCase()
{
    // Registers the resource bundles that the later ":/default/..." and "resources:/..." paths
    // point into.
    registerResourceBundles();
    setupSearchPaths({});
}

// `names` follows row order, which is the order players were added. `players` is what
// model.players() returns, and in these rows it is ascending: "add 7", "add 3", "add 8" gives rows
// Mei, Jun, Ana but players { 3, 7, 8 }.
void TestTableInvite::modelRows_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<Ids>("players");
    QTest::addColumn<Ids>("waiting");

    QTest::addRow("known names, in the order added")
        << QStringList { "add 7", "add 3", "add 8" } << QStringList { "Mei", "Jun", "Ana" } << Ids { 3, 7, 8 }
        << Ids {};
    QTest::addRow("an unknown name waits for its answer")
        << QStringList { "add 7", "add 5" } << QStringList { "Mei" } << Ids { 7 } << Ids { 5 };
    // The waiting player 5 gets its row only when its name arrives, after Mei's row, so the rows
    // read Mei, Kim.
    QTest::addRow("the answer lists the waiting player")
        << QStringList { "add 5", "add 7", "name 5 Kim" } << QStringList { "Mei", "Kim" } << Ids { 5, 7 } << Ids {};
    QTest::addRow("a name nobody waits for adds nobody")
        << QStringList { "add 7", "name 9 Zed" } << QStringList { "Mei" } << Ids { 7 } << Ids {};
    // A second "add 7" neither duplicates the row nor moves it, so the rows stay Mei, Jun.
    QTest::addRow("adding a listed player again keeps one row")
        << QStringList { "add 7", "add 3", "add 7" } << QStringList { "Mei", "Jun" } << Ids { 3, 7 } << Ids {};
    QTest::addRow("a new name renames the row")
        << QStringList { "add 7", "add 3", "name 7 Meiko" } << QStringList { "Meiko", "Jun" } << Ids { 3, 7 } << Ids {};
    QTest::addRow("removed from the middle") << QStringList { "add 7", "add 3", "add 8", "remove 3" }
                                             << QStringList { "Mei", "Ana" } << Ids { 7, 8 } << Ids {};
    // Removing a player who has no row yet does not cancel the wait: the later name still adds
    // Kim.
    QTest::addRow("removing a waiting player leaves it waiting")
        << QStringList { "add 5", "remove 5", "name 5 Kim" } << QStringList { "Kim" } << Ids { 5 } << Ids {};
    QTest::addRow("removing a stranger changes nothing")
        << QStringList { "add 7", "remove 4" } << QStringList { "Mei" } << Ids { 7 } << Ids {};
    // clear drops the waiting ids too, so Kim's name arriving afterwards lists nobody.
    QTest::addRow("clear forgets rows and waiting players")
        << QStringList { "add 7", "add 5", "clear", "name 5 Kim" } << QStringList {} << Ids {} << Ids {};
    // After clear the order starts over: "add 8", "add 7" gives Ana, Mei, while players() still
    // reads { 7, 8 }.
    QTest::addRow("rows again after clear")
        << QStringList { "add 7", "clear", "add 8", "add 7" } << QStringList { "Ana", "Mei" } << Ids { 7, 8 } << Ids {};
}

void TestTableInvite::modelRows()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, names);
    QFETCH(Ids, players);
    QFETCH(Ids, waiting);

    mjtest::FakePlayerDirectory directory;
    knowSomePlayers(directory);
    TableInviteModel model(&directory, nullptr);
    // The tester checks the model's structural rules on every change that run makes, and fails the
    // test through QtTest if one is broken.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    run(steps, directory, model);

    QCOMPARE(shownNames(model), names);
    const std::vector<qint32> ids = model.players();
    QCOMPARE(Ids(ids.begin(), ids.end()), players);
    // The row count must equal the number of players, so no extra row, such as one for a waiting
    // id, may exist.
    QCOMPARE(shownIds(model).size(), players.size());
    for (const qint32 id : players) {
        const QStandardItem* item = model.itemOfPlayer(id);
        QVERIFY(item);
        QCOMPARE(item->data(Qt::UserRole).toInt(), id);
        QVERIFY(!item->isEditable());
        QCOMPARE(item->textAlignment(), Qt::AlignLeft);
        QVERIFY(item->toolTip().isEmpty());
    }
    // Ids 4 and 9 are never added, though 9 does get a name in one row. They must never count as
    // waiting, and neither must an id once its name has arrived.
    for (const qint32 id : { 3, 4, 5, 7, 8, 9 })
        QCOMPARE(model.isWaitingForName(id), waiting.contains(id));
}

// The model is a flat list: rows have no children and no valid child index, so the tree view shows
// no branches.
void TestTableInvite::modelIsFlat()
{
    mjtest::FakePlayerDirectory directory;
    knowSomePlayers(directory);
    TableInviteModel model(&directory, nullptr);
    model.addPlayer(7);
    model.addPlayer(3);
    const QModelIndex first = model.index(0, 0);
    QVERIFY(first.isValid());
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.rowCount(first), 0);
    QVERIFY(!model.hasChildren(first));
    QVERIFY(!model.index(0, 0, first).isValid());
}

// Here `shown` is the filter's row order, which is the order of adding. It is not the sorted order
// of players().
void TestTableInvite::filterHides_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<Ids>("shown");

    QTest::addRow("nobody excluded") << QStringList { "add 7", "add 3", "add 8" } << Ids { 7, 3, 8 };
    QTest::addRow("an excluded player is hidden")
        << QStringList { "add 7", "add 3", "add 8", "exclude 3" } << Ids { 7, 8 };
    // Excluding an id that is not listed yet still applies: 5 stays hidden once its name arrives
    // and its row is made.
    QTest::addRow("excluded before being listed")
        << QStringList { "exclude 5", "add 7", "add 5", "name 5 Kim" } << Ids { 7 };
    QTest::addRow("included again") << QStringList { "add 7", "add 3", "exclude 7", "include 7" } << Ids { 7, 3 };
    QTest::addRow("exclusions cleared") << QStringList { "add 7", "add 3", "exclude 7", "exclude 3", "unexclude" }
                                        << Ids { 7, 3 };
    // Including 9, which was never excluded, leaves 3 excluded and hidden.
    QTest::addRow("including a stranger changes nothing")
        << QStringList { "add 7", "add 3", "exclude 3", "include 9" } << Ids { 7 };
    // Including 3 again after its row was removed does not bring it back, because the row itself
    // is gone.
    QTest::addRow("a hidden player removed stays gone")
        << QStringList { "add 7", "add 3", "exclude 3", "remove 3", "include 3" } << Ids { 7 };
}

void TestTableInvite::filterHides()
{
    QFETCH(QStringList, steps);
    QFETCH(Ids, shown);

    mjtest::FakePlayerDirectory directory;
    knowSomePlayers(directory);
    TableInviteModel model(&directory, nullptr);
    // The source model is set before the tester is attached, so the tester watches the filter with
    // its source in place.
    TableInviteFilter filter(nullptr);
    filter.setSourceModel(&model);
    QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
    run(steps, directory, model, &filter);
    QCOMPARE(shownIds(filter), shown);
}

void TestTableInvite::filterWarnings()
{
    // Over a model of another kind every row is shown, with a warning.
    QStandardItemModel plain;
    plain.appendRow(new QStandardItem(QStringLiteral("a")));
    plain.appendRow(new QStandardItem(QStringLiteral("b")));
    TableInviteFilter filter(nullptr);
    // The test expects the warning twice when a plain model is set as the source. Each
    // ignoreMessage swallows one copy and fails the test if that copy never comes.
    QTest::ignoreMessage(QtWarningMsg, "not a TableInviteModel");
    QTest::ignoreMessage(QtWarningMsg, "not a TableInviteModel");
    filter.setSourceModel(&plain);
    QCOMPARE(filter.rowCount(), 2);

    // A row without an item is not shown.
    mjtest::FakePlayerDirectory directory;
    knowSomePlayers(directory);
    TableInviteModel model(&directory, nullptr);
    model.addPlayer(7);
    TableInviteFilter overInvites(nullptr);
    overInvites.setSourceModel(&model);
    // Inserting an empty row at 0 leaves a row with no item behind it. The filter warns with its
    // index and hides it, so only 7 shows.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no item at index .*QModelIndex\\(0,0")));
    model.insertRow(0);
    QCOMPARE(shownIds(overInvites), Ids { 7 });
}

// Checks the dialog's state before use: hidden, table id -1, no text in the info label, and a
// disabled invite button while no row is current.
void TestTableInvite::form()
{
    Host host;
    TableInviteDialog* dialog = host.dialog;
    QVERIFY(dialog->isHidden());
    QCOMPARE(dialog->tableId(), -1);
    QCOMPARE(dialog->content()->objectName(), QStringLiteral("TableInviteDialog"));
    QCOMPARE(dialog->content()->windowTitle(), QStringLiteral("Invite players"));
    QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Invite players"));
    QVERIFY(!dialog->closeButton()->isHidden());
    QLabel* info = dialog->content()->findChild<QLabel*>(QStringLiteral("info"));
    QVERIFY(info);
    QVERIFY(info->text().isEmpty());

    QTreeView* list = dialog->playerList();
    QCOMPARE(list->objectName(), QStringLiteral("playerList"));
    // The list is at most 150 wide, eliding long names on the right with no horizontal scroll bar.
    QCOMPARE(list->maximumWidth(), 150);
    QVERIFY(list->isHeaderHidden());
    QVERIFY(!list->alternatingRowColors());
    QVERIFY(!list->rootIsDecorated());
    QVERIFY(!list->itemsExpandable());
    QVERIFY(!list->isSortingEnabled());
    QCOMPARE(list->textElideMode(), Qt::ElideRight);
    QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The view shows the filter, and the filter reads from the dialog's model, so rows pass model,
    // then filter, then view.
    QCOMPARE(list->model(), dialog->filter());
    QCOMPARE(dialog->filter()->sourceModel(), dialog->model());

    QCOMPARE(dialog->inviteButton()->objectName(), QStringLiteral("inviteButton"));
    QCOMPARE(dialog->inviteButton()->text(), QStringLiteral("Invite"));
    QVERIFY(!dialog->inviteButton()->isEnabled());

    // The close button only hides the dialog.
    host.fill({ 7 });
    QVERIFY(dialog->isVisible());
    // Once shown, the content must be at least 182 by 246.
    QVERIFY(dialog->content()->width() >= 182);
    QVERIFY(dialog->content()->height() >= 246);
    QVERIFY(mjtest::click(dialog->closeButton()));
    QVERIFY(dialog->isHidden());
    // Hiding keeps the one listed row for the next showing.
    QCOMPARE(dialog->listedCount(), 1);
}

// `current` is a filter row over the ids added in the order 7, 3, 8, so row 0 is 7, row 1 is 3 and
// row 2 is 8. That is why current 1 expects { 3 } and current 2 expects { 8 }.
void TestTableInvite::invite_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<qint32>("tableId");
    QTest::addColumn<int>("current");
    QTest::addColumn<Ids>("invited");

    QTest::addRow("button") << "button" << 42 << 1 << Ids { 3 };
    QTest::addRow("enter") << "enter" << 42 << 0 << Ids { 7 };
    QTest::addRow("double click") << "double click" << 42 << 2 << Ids { 8 };
    QTest::addRow("activated") << "activated" << 42 << 1 << Ids { 3 };
    // Without a table id, or without a current row, the expected result is no invitation at all,
    // even though "activated" is emitted for row 1.
    QTest::addRow("before the table id is known") << "activated" << -1 << 1 << Ids {};
    QTest::addRow("without a current row") << "activated" << 42 << -1 << Ids {};
}

void TestTableInvite::invite()
{
    QFETCH(QString, how);
    QFETCH(qint32, tableId);
    QFETCH(int, current);
    QFETCH(Ids, invited);

    Host host;
    TableInviteDialog* dialog = host.dialog;
    if (tableId >= 0)
        dialog->setTableId(tableId);
    host.fill({ 7, 3, 8 }, current);
    // The button's state follows only the current row. With current 1 it is enabled even while the
    // table id is still -1.
    QCOMPARE(dialog->inviteButton()->isEnabled(), current >= 0);
    QSignalSpy invitations(dialog, &TableInviteDialog::invitePlayers);

    QTreeView* list = dialog->playerList();
    if (how == QLatin1String("button")) {
        QVERIFY(mjtest::click(dialog->inviteButton()));
    } else if (how == QLatin1String("enter")) {
        list->setFocus();
        QVERIFY(mjtest::key(list, Qt::Key_Return));
    } else if (how == QLatin1String("double click")) {
        // The press goes to the centre of the current row's rectangle, in viewport coordinates.
        const QPoint at = list->visualRect(list->currentIndex()).center();
        // The first click of the pair, then the second one that the system reports as double.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
        // As the view reports a row activated by the platform's own gesture.
        emit list->activated(dialog->filter()->index(1, 0));
    }

    if (invited.isEmpty()) {
        QCOMPARE(invitations.count(), 0);
        QCOMPARE(dialog->invitedCount(), 0);
        QCOMPARE(dialog->listedCount(), 3);
        return;
    }
    // Exactly one invitePlayers signal, carrying the table id and then a vector that holds only
    // the one invitee.
    QCOMPARE(invitations.count(), 1);
    QCOMPARE(invitations.at(0).at(0).value<qint32>(), tableId);
    const std::vector<qint32> sent = invitations.at(0).at(1).value<std::vector<qint32>>();
    QCOMPARE(Ids(sent.begin(), sent.end()), invited);
    QCOMPARE(dialog->invitedCount(), 1);
    QCOMPARE(Ids(dialog->invitedPlayers().begin(), dialog->invitedPlayers().end()), invited);
    // The invitee leaves the list, so three rows become two, and the filter no longer shows that
    // id.
    QCOMPARE(dialog->listedCount(), 2);
    QVERIFY(!shownIds(*dialog->filter()).contains(invited.at(0)));
    // Another row became current, so the next invitation is one click away.
    QVERIFY(dialog->currentItem());
    QVERIFY(dialog->inviteButton()->isEnabled());
}

// Ids 7 and 3 are added with row 0, which is 7, current. Excluding 3 leaves one shown row, so
// inviting 7 empties the view.
void TestTableInvite::invitingTheLastRow()
{
    Host host;
    TableInviteDialog* dialog = host.dialog;
    dialog->setTableId(42);
    host.fill({ 7, 3 }, 0);
    dialog->excludePlayer(3);
    // listedCount counts shown rows: 1 here, while listedPlayers below still returns the hidden 3.
    QCOMPARE(dialog->listedCount(), 1);
    QSignalSpy invitations(dialog, &TableInviteDialog::invitePlayers);

    QVERIFY(mjtest::click(dialog->inviteButton()));
    QCOMPARE(invitations.count(), 1);
    QCOMPARE(dialog->listedCount(), 0);
    QVERIFY(!dialog->currentItem());
    QVERIFY(!dialog->inviteButton()->isEnabled());
    // The hidden player is still a candidate; the invited one is not.
    QCOMPARE(dialog->listedPlayers(), std::vector<qint32> { 3 });
    QCOMPARE(dialog->invitedPlayers(), std::vector<qint32> { 7 });

    // A click on the disabled button invites nobody.
    dialog->inviteButton()->click();
    QCOMPARE(invitations.count(), 1);
}

// The rows expect a listing only when the address's node is a numeric player id (any resource
// after the slash is ignored), the subscription is 1, 3 or 4, and the presence availability is 2
// or 5. Subscriptions 0 and 2, availabilities 0 and 1, or no presence at all give no row.
void TestTableInvite::onlineFriends_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("subscription");
    QTest::addColumn<int>("availability"); // -1: no presence
    QTest::addColumn<bool>("listed");

    QTest::addRow("friend, available") << "7@chat.example" << 3 << 2 << true;
    QTest::addRow("friend by the first bit") << "7@chat.example" << 1 << 2 << true;
    QTest::addRow("friend by the third bit") << "7@chat.example" << 4 << 5 << true;
    QTest::addRow("address with a resource") << "7@chat.example/desk" << 3 << 2 << true;
    QTest::addRow("friend, offline") << "7@chat.example" << 3 << -1 << false;
    QTest::addRow("friend, unavailable presence") << "7@chat.example" << 3 << 1 << false;
    QTest::addRow("friend, error presence") << "7@chat.example" << 3 << 0 << false;
    QTest::addRow("not a friend") << "7@chat.example" << 2 << 2 << false;
    QTest::addRow("no subscription") << "7@chat.example" << 0 << 2 << false;
    QTest::addRow("node not a player id") << "mei@chat.example" << 3 << 2 << false;
    QTest::addRow("no node") << "chat.example" << 3 << 2 << false;
}

void TestTableInvite::onlineFriends()
{
    QFETCH(QString, address);
    QFETCH(int, subscription);
    QFETCH(int, availability);
    QFETCH(bool, listed);

    Host host;
    // A friend known by name around the contact under test.
    host.roster.add(QStringLiteral("3@chat.example"), 3, 2);
    host.roster.add(address, subscription, availability < 0 ? std::nullopt : std::optional<int>(availability));
    host.roster.add(QStringLiteral("8@chat.example"), 3, 2);
    host.dialog->addOnlineFriends();
    QCOMPARE(shownIds(*host.dialog->filter()), listed ? Ids({ 3, 7, 8 }) : Ids({ 3, 8 }));

    // A friend who takes a seat leaves the list and comes back when unseated.
    host.dialog->excludePlayer(3);
    QCOMPARE(shownIds(*host.dialog->filter()), listed ? Ids({ 7, 8 }) : Ids({ 8 }));
    host.dialog->includePlayer(3);
    QCOMPARE(shownIds(*host.dialog->filter()), listed ? Ids({ 3, 7, 8 }) : Ids({ 3, 8 }));
}

void TestTableInvite::clearForgetsEverything()
{
    Host host;
    TableInviteDialog* dialog = host.dialog;
    dialog->setTableId(42);
    // Row 0 is 7, the one invited. 5 has no name, so it is waiting, and 8 is then hidden.
    host.fill({ 7, 3, 8, 5 }, 0);
    dialog->excludePlayer(8);
    QVERIFY(mjtest::click(dialog->inviteButton()));
    QCOMPARE(dialog->invitedCount(), 1);

    // clear must drop rows, invitees, exclusions and waiting ids, and it leaves the invite button
    // disabled.
    dialog->clear();
    QCOMPARE(dialog->listedCount(), 0);
    QCOMPARE(dialog->invitedCount(), 0);
    QVERIFY(dialog->listedPlayers().empty());
    QVERIFY(dialog->filter()->excluded().isEmpty());
    QVERIFY(!dialog->inviteButton()->isEnabled());
    // The name that arrives after clearing lists nobody; the hidden player shows again.
    host.players.setName(5, QStringLiteral("Kim"));
    QCOMPARE(dialog->listedCount(), 0);
    // Re-adding 8 shows it, so its exclusion from before the clear is gone.
    dialog->addPlayers({ 8 });
    QCOMPARE(shownIds(*dialog->filter()), Ids { 8 });
}

void TestTableInvite::retranslated()
{
    Host host;
    host.fill({ 7 });
    // The helper is handed the formTexts getter, so whatever language it switches to, it reads all
    // three texts of the form.
    mjtest::checkRetranslation("TableInviteDialog", [&] { return formTexts(host.dialog); });

    // The shipped Japanese texts, then English again; the rows are names and stay as they are.
    const QStringList english { "Invite players", "Invite players", "Invite" };
    QCOMPARE(formTexts(host.dialog), english);
    QTranslator japanese;
    QVERIFY(japanese.load(QStringLiteral(":/default/translations/mahjong_ja.qm")));
    QVERIFY(QCoreApplication::installTranslator(&japanese));
    // Installing a translator posts a LanguageChange event; sending posted events delivers it now,
    // so the dialog has retranslated before the comparison.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(formTexts(host.dialog), (QStringList { "プレイヤーを招待", "プレイヤーを招待", "招待" }));
    // Row text is a player name and is never translated.
    QCOMPARE(shownNames(*host.dialog->filter()), QStringList { "Mei" });
    QVERIFY(QCoreApplication::removeTranslator(&japanese));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(formTexts(host.dialog), english);
}

void TestTableInvite::gallery()
{
    // The application style and the default style sheet make the captures look like the running
    // program. The scope guard clears the style sheet once the test ends.
    QApplication::setStyle(new mj::MahjongStyle);
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
    const auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });

    // English needs no translator; each other language loads its own file, and the guard removes
    // it before the next pass of the loop.
    for (const QString& language : { QStringLiteral("en"), QStringLiteral("ja") }) {
        QTranslator translator;
        if (language != QLatin1String("en")) {
            QVERIFY(translator.load(QStringLiteral(":/default/translations/mahjong_%1.qm").arg(language)));
            QVERIFY(QCoreApplication::installTranslator(&translator));
        }
        const auto removeTranslator = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });

        Host host;
        host.window.setObjectName(QStringLiteral("table"));
        host.window.setStyleSheet(QStringLiteral("#table { background-color: #1f4a2c; }"));
        // Short names, a long hyphenated one and a Japanese one give the 150-wide, right-eliding
        // list varied rows to show.
        host.players.names = { { 11, QStringLiteral("Mei") }, { 12, QStringLiteral("Jun") },
            { 13, QStringLiteral("Oskar Lindqvist-Hallberg") }, { 14, QStringLiteral("佐藤 花子") },
            { 15, QStringLiteral("Ana") }, { 16, QStringLiteral("Kenta") } };
        // 11 is an online friend from the roster, so its row comes first. With current 2, the
        // filter rows 11, 12, 13, ... make 13, the long name, the selected row; 16 is then hidden.
        host.roster.add(QStringLiteral("11@chat.example"), 3, 2);
        host.dialog->setTableId(42);
        host.dialog->addOnlineFriends();
        host.fill({ 12, 13, 14, 15, 16 }, 2);
        host.dialog->excludePlayer(16);
        QCOMPARE(
            host.dialog->titleLabel()->text(), language == QLatin1String("en") ? "Invite players" : "プレイヤーを招待");
        // Captures the dialog alone and the whole table window, with the language in each name,
        // and requires that neither capture is empty.
        QVERIFY(!mjtest::grab(host.dialog, QStringLiteral("table-invite-dialog-") + language).isEmpty());
        QVERIFY(!mjtest::grab(&host.window, QStringLiteral("table-invite-dialog-in-table-") + language).isEmpty());
    }
}

MJ_TEST_MAIN(TestTableInvite)
#include "tst_table_invite.moc"
