// The own presence names the tables where the user is seated: seats and leaves of the own
// player at each table, repeated reports, other players, and tables closed while watching.

#include "chat/TablePresenceManager.h"
#include "game/GameController.h"
#include "server/ConnectionManager.h"
#include "support/TestEnv.h"
#include "table/GameModel.h"
#include "xmpp/XMPPClient.h"

#include <QTest>

#include <memory>

namespace {

constexpr qint32 ownId = 77;

struct Session {
    Session()
    {
        controller.setOwnPlayer([] { return ownId; }, {});
    }

    // A table window's model as the controller announces it.
    std::unique_ptr<GameModel> open(qint32 tableId, const QString& lobbyPath)
    {
        TableInfo info;
        info.id = tableId;
        info.address = lobbyPath;
        auto model = std::make_unique<GameModel>(tableId, info, ownId, QStringLiteral("Me"));
        emit controller.gameModelCreated(model.get());
        return model;
    }

    QStringList paths() const
    {
        QStringList out(client.tablePaths().cbegin(), client.tablePaths().cend());
        out.sort();
        return out;
    }

    ConnectionManager cm { false };
    GameController controller { &cm, nullptr, nullptr, nullptr };
    XMPPClient client;
    TablePresenceManager manager { &controller, &client };
};

}

class TestChatTablePresence : public QObject {
    Q_OBJECT

private slots:
    void seatedAtTwoTables();
    void repeatedSeatAnnouncesOnce();
    void othersChangeNothing();
    void closedWatchedTableIsRemoved();
};

void TestChatTablePresence::seatedAtTwoTables()
{
    Session s;
    auto first = s.open(42, QStringLiteral("101/Regular/Beginners"));
    auto second = s.open(7, QStringLiteral("101/mtt/3"));
    emit first->playerSeated(ownId, 42, false);
    emit second->playerSeated(ownId, 7, true);
    QCOMPARE(s.paths(), QStringList({ QStringLiteral("101/Regular/Beginners/42"), QStringLiteral("101/mtt/3/7") }));
    emit second->playerUnseated(ownId, 7);
    QCOMPARE(s.paths(), QStringList({ QStringLiteral("101/Regular/Beginners/42") }));
    // Seated again after leaving: announced again.
    emit second->playerSeated(ownId, 7, false);
    QCOMPARE(s.paths(), QStringList({ QStringLiteral("101/Regular/Beginners/42"), QStringLiteral("101/mtt/3/7") }));
}

void TestChatTablePresence::repeatedSeatAnnouncesOnce()
{
    Session s;
    auto table = s.open(42, QStringLiteral("101/Regular"));
    emit table->playerSeated(ownId, 42, false);
    QCOMPARE(s.paths(), QStringList({ QStringLiteral("101/Regular/42") }));
    // Once seated the manager waits for the leave: a second report (from game data) is not
    // announced again, so the path taken away here stays away.
    s.client.removeTablePresence(QStringLiteral("101/Regular/42"));
    emit table->playerSeated(ownId, 42, true);
    QCOMPARE(s.paths(), QStringList());
}

void TestChatTablePresence::othersChangeNothing()
{
    Session s;
    auto table = s.open(42, QStringLiteral("101/Regular"));
    emit table->playerSeated(ownId + 1, 42, false);
    QCOMPARE(s.paths(), QStringList());
    emit table->playerSeated(ownId, 42, false);
    emit table->playerUnseated(ownId + 1, 42);
    QCOMPARE(s.paths(), QStringList({ QStringLiteral("101/Regular/42") }));
}

void TestChatTablePresence::closedWatchedTableIsRemoved()
{
    Session s;
    auto seated = s.open(42, QStringLiteral("101/Regular"));
    auto watched = s.open(9, QStringLiteral("101/Regular"));
    emit seated->playerSeated(ownId, 42, false);
    // A path of the watched table (announced elsewhere) goes with the table all the same.
    s.client.addTablePresence(QStringLiteral("101/Regular/9"));
    emit s.controller.gameModelAboutToBeDestroyed(watched.get());
    QCOMPARE(s.paths(), QStringList({ QStringLiteral("101/Regular/42") }));
    emit s.controller.gameModelAboutToBeDestroyed(seated.get());
    QCOMPARE(s.paths(), QStringList());
}

MJ_TEST_MAIN(TestChatTablePresence)
#include "tst_chat_table_presence.moc"
