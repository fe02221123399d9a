// The table window's side of the invite dialog over a real connection to the scripted game
// server: when the server is asked for players online and with which exclusions, which
// answer lists players, the 40-invitation rule and the rebuild on a new hand.

#include "account/PlayerDb.h"
#include "fakeserver/ScriptedServer.h"
#include "game/InviteRoster.h"
#include "game/TableInviteDialog.h"
#include "game/TableInviteFilter.h"
#include "game/TableInviteFlow.h"
#include "game/TableInviteModel.h"
#include "server/ConnectionManager.h"
#include "server/SessionPackets.h"
#include "server/WireRecords.h"
#include "support/ScriptedLogin.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <deque>
#include <map>
#include <vector>

namespace {

using Ids = QList<qint32>;

constexpr qint32 OwnId = 1;
constexpr qint32 TableId = 42;

Ids toIds(const std::vector<qint32>& ids)
{
    return Ids(ids.begin(), ids.end());
}

// A game server that names every player "P<id>" and answers each players-online request
// with the next list the test queued, at once or when the test releases it.
struct PlayersServer {
    fakeserver::ScriptedServer server;
    ConnectionManager cm { false };
    PlayerDb db { &cm, nullptr };
    std::deque<Ids> answers;
    bool hold = false;
    std::vector<styx::service_envelope> held;

    PlayersServer()
    {
        mjtest::scriptLogin(server, OwnId);
        server.setResponder([this](const message_t& m) { return answer(m); });
    }

    QString start() { return mjtest::startAndLogIn(cm, server); }

    message_t reply(const styx::service_envelope& request)
    {
        const Ids ids = answers.empty() ? Ids {} : answers.front();
        if (!answers.empty())
            answers.pop_front();
        const message_t inner
            = styx::encode(styx::players_online { std::vector<std::int32_t>(ids.begin(), ids.end()) });
        return styx::encode(styx::service_envelope { -1, request.sequenceNumber, request.serviceId, 1, inner });
    }

    std::vector<message_t> answer(const message_t& m)
    {
        if (m.empty())
            return {};
        if (m.front() == styx::player_info_request_packet::class_id) {
            const qint32 id = styx::decode<styx::player_info_request_packet>(m).playerId;
            return { styx::encode(styx::player_info_packet { id, "P" + std::to_string(id), {} }) };
        }
        if (m.front() != styx::service_envelope::class_id)
            return {};
        const auto envelope = styx::decode<styx::service_envelope>(m);
        const message_t inner = open_inner_message(envelope.inner);
        if (inner.empty() || inner.front() != styx::players_online_request::class_id)
            return {};
        if (hold) {
            held.push_back(envelope);
            return {};
        }
        return { reply(envelope) };
    }

    // Answers the held request number `index` (in arrival order) with the next queued list.
    void release(size_t index) { server.push(reply(held.at(index))); }

    std::vector<styx::players_online_request> requests() const { return server.sent<styx::players_online_request>(); }
};

// The dialog and the flow in a table window, wired to the connection as the game
// controller wires a table window.
struct Table {
    QWidget window;
    EmptyInviteRoster roster;
    TableInviteDialog* dialog;
    TableInviteFlow* flow;

    explicit Table(PlayersServer& peer)
    {
        window.resize(640, 480);
        window.show();
        dialog = new TableInviteDialog(&roster, &peer.db, &window);
        flow = new TableInviteFlow(dialog, OwnId, &window);
        flow->setTableId(TableId);
        ConnectionManager* cm = &peer.cm;
        QObject::connect(flow, &TableInviteFlow::queryPlayersOnline, &window,
            [cm, this](qint32, int maxPlayers, const std::vector<qint32>& exclude) {
                flow->setPlayersOnlineRequest(cm->query_players_online(maxPlayers, exclude));
            });
        QObject::connect(cm, &ConnectionManager::playersOnline, flow, &TableInviteFlow::onPlayersOnline);
    }

    Ids shown() const
    {
        Ids ids;
        const QAbstractItemModel* filter = dialog->filter();
        for (int row = 0; row < filter->rowCount(); ++row)
            ids << filter->index(row, 0).data(Qt::UserRole).toInt();
        return ids;
    }

    QStringList shownNames() const
    {
        QStringList names;
        const QAbstractItemModel* filter = dialog->filter();
        for (int row = 0; row < filter->rowCount(); ++row)
            names << filter->index(row, 0).data().toString();
        return names;
    }

    // Invites the first shown row with the invite button.
    bool inviteFirst()
    {
        dialog->playerList()->setCurrentIndex(dialog->filter()->index(0, 0));
        return mjtest::click(dialog->inviteButton());
    }

    void close() { dialog->closeButton()->click(); }
};

bool requestsReach(const PlayersServer& peer, size_t count)
{
    return QTest::qWaitFor([&] { return peer.requests().size() >= count; }, 5000);
}

}

class TestTableInviteFlow : public QObject {
    Q_OBJECT

private slots:
    void answerListsPlayers();
    void staleAnswerIgnored();
    void repeatedIdKeepsOneRow();
    void inviteLimit_data();
    void inviteLimit();
    void seatedPlayersHidden();
    void visibleDialogAsksNothing();
};

void TestTableInviteFlow::answerListsPlayers()
{
    PlayersServer peer;
    peer.answers = { { 21, 22, 23 }, { 24 } };
    QCOMPARE(peer.start(), QString());
    Table table(peer);
    QVERIFY(table.flow->rebuildPending());

    table.flow->open();
    QVERIFY(table.dialog->isVisible());
    QVERIFY(!table.flow->rebuildPending());
    QVERIFY(requestsReach(peer, 1));
    QCOMPARE(peer.requests().at(0).maximum, TableInviteFlow::PlayersPerRequest);
    QCOMPARE(toIds(peer.requests().at(0).excluded), Ids { OwnId });
    // Names come from the server after the players-online answer.
    QTRY_COMPARE(table.shownNames(), (QStringList { "P21", "P22", "P23" }));
    QCOMPARE(table.flow->pendingRequest(), -1);

    QSignalSpy invitations(table.dialog, &TableInviteDialog::invitePlayers);
    QVERIFY(table.inviteFirst());
    QVERIFY(table.inviteFirst());
    QCOMPARE(invitations.count(), 2);
    QCOMPARE(table.shown(), Ids { 23 });

    // The last candidate takes a seat, so the list is empty at the next opening. The
    // request excludes the listed, then the invited, then the own player: invited players
    // do not come back.
    table.close();
    table.dialog->excludePlayer(23);
    table.flow->open();
    QVERIFY(requestsReach(peer, 2));
    QCOMPARE(toIds(peer.requests().at(1).excluded), (Ids { 23, 21, 22, OwnId }));
    QTRY_COMPARE(table.shown(), Ids { 24 });
    QCOMPARE(peer.requests().size(), size_t(2));
}

void TestTableInviteFlow::staleAnswerIgnored()
{
    PlayersServer peer;
    peer.hold = true;
    peer.answers = { { 31 }, { 32 } };
    QCOMPARE(peer.start(), QString());
    Table table(peer);

    table.flow->open();
    QVERIFY(QTest::qWaitFor([&] { return peer.held.size() == 1; }, 5000));
    const int first = table.flow->pendingRequest();
    QVERIFY(first != -1);
    // Reopened while the list is still empty: a second request replaces the first.
    table.close();
    table.flow->open();
    QVERIFY(QTest::qWaitFor([&] { return peer.held.size() == 2; }, 5000));
    const int second = table.flow->pendingRequest();
    QVERIFY(second != -1);
    QVERIFY(second != first);

    QSignalSpy answers(&peer.cm, &ConnectionManager::playersOnline);
    peer.release(0);
    QVERIFY(answers.wait(5000));
    QCOMPARE(answers.at(0).at(0).toInt(), first);
    QCOMPARE(table.flow->pendingRequest(), second);
    QVERIFY(!table.dialog->model()->isWaitingForName(31));

    peer.release(1);
    QTRY_COMPARE(table.shown(), Ids { 32 });
    QCOMPARE(table.flow->pendingRequest(), -1);
    QVERIFY(table.dialog->model()->itemOfPlayer(31) == nullptr);

    // Once taken, the latest answer is not taken a second time.
    table.flow->onPlayersOnline(second, { 33 });
    QCOMPARE(table.dialog->listedPlayers(), std::vector<qint32> { 32 });
}

void TestTableInviteFlow::repeatedIdKeepsOneRow()
{
    PlayersServer peer;
    peer.answers = { { 41, 42 }, { 42, 43 } };
    QCOMPARE(peer.start(), QString());
    Table table(peer);
    table.flow->open();
    QTRY_COMPARE(table.shownNames(), (QStringList { "P41", "P42" }));

    // The server renames a player, then proposes it again with another one.
    peer.server.push(styx::encode(styx::player_info_packet { 42, "Mei", {} }));
    QTRY_COMPARE(table.shownNames(), (QStringList { "P41", "Mei" }));
    table.close();
    table.dialog->excludePlayer(41);
    table.dialog->excludePlayer(42);
    table.flow->open();
    QVERIFY(requestsReach(peer, 2));
    table.dialog->includePlayer(41);
    table.dialog->includePlayer(42);
    QTRY_COMPARE(table.shownNames(), (QStringList { "P41", "Mei", "P43" }));
    QCOMPARE(table.dialog->listedPlayers(), (std::vector<qint32> { 41, 42, 43 }));
}

void TestTableInviteFlow::inviteLimit_data()
{
    QTest::addColumn<int>("invites");
    QTest::addColumn<bool>("asksAgain");

    QTest::addRow("39 invited: an empty list asks again") << 39 << true;
    QTest::addRow("40 invited: an empty list stays empty") << 40 << false;
}

void TestTableInviteFlow::inviteLimit()
{
    QFETCH(int, invites);
    QFETCH(bool, asksAgain);

    Ids candidates;
    for (int i = 0; i < invites; ++i)
        candidates << 100 + i;
    PlayersServer peer;
    peer.answers = { candidates, { 300 }, { 400 } };
    QCOMPARE(peer.start(), QString());
    Table table(peer);
    table.flow->open();
    QTRY_COMPARE(table.dialog->listedCount(), invites);
    while (table.dialog->listedCount() > 0)
        QVERIFY(table.inviteFirst());
    QCOMPARE(table.dialog->invitedCount(), invites);

    table.close();
    table.flow->open();
    QVERIFY(table.dialog->isVisible());
    if (asksAgain) {
        QVERIFY(requestsReach(peer, 2));
        QCOMPARE(peer.requests().at(1).excluded.size(), size_t(invites + 1));
        QTRY_COMPARE(table.shown(), Ids { 300 });
    } else {
        // Give a request that should not exist the time to arrive.
        QTest::qWait(200);
        QCOMPARE(peer.requests().size(), size_t(1));
        QCOMPARE(table.dialog->listedCount(), 0);
    }

    // A new hand starts over: the invited list is forgotten and the server asked afresh.
    const size_t before = peer.requests().size();
    table.flow->handStarted();
    QVERIFY(table.flow->rebuildPending());
    table.close();
    table.flow->open();
    QCOMPARE(table.dialog->invitedCount(), 0);
    QVERIFY(requestsReach(peer, before + 1));
    QCOMPARE(toIds(peer.requests().back().excluded), Ids { OwnId });
    QTRY_COMPARE(table.shown(), Ids { asksAgain ? 400 : 300 });
}

void TestTableInviteFlow::seatedPlayersHidden()
{
    PlayersServer peer;
    peer.answers = { { 51, 52, 53 } };
    QCOMPARE(peer.start(), QString());
    Table table(peer);
    table.flow->setSeatedPlayers({ 52, OwnId });
    table.flow->open();
    QTRY_COMPARE(table.shown(), (Ids { 51, 53 }));

    table.flow->playerSeated(51);
    QCOMPARE(table.shown(), Ids { 53 });
    table.flow->playerUnseated(52);
    QCOMPARE(table.shown(), (Ids { 52, 53 }));

    // The table is cleared (a new model): hidden, and rebuilt with the new seats.
    table.flow->tableCleared();
    QVERIFY(table.dialog->isHidden());
    table.flow->setSeatedPlayers({ 53 });
    QCOMPARE(table.shown(), (Ids { 51, 52 }));
    table.flow->open();
    QCOMPARE(table.dialog->listedCount(), 0);
    QVERIFY(requestsReach(peer, 2));
}

void TestTableInviteFlow::visibleDialogAsksNothing()
{
    PlayersServer peer;
    peer.answers = { {} };
    QCOMPARE(peer.start(), QString());
    Table table(peer);
    table.flow->open();
    QVERIFY(requestsReach(peer, 1));
    QTRY_COMPARE(table.flow->pendingRequest(), -1);
    // Open again while shown, with an empty list: nothing more is asked.
    table.flow->open();
    QTest::qWait(200);
    QCOMPARE(peer.requests().size(), size_t(1));
    QVERIFY(table.dialog->isVisible());
}

MJ_TEST_MAIN(TestTableInviteFlow)
#include "tst_table_invite_flow.moc"
