/*
 * Tests reach the recorded state through public members: FakeTableLobby keeps subscribe requests
 * as signed paths in a list, FakeTournamentLobby and FakePlayerPictures pass every connect request
 * on to their own signals so emitting one reaches each registered callback, and FakeWindowFactory
 * makes each FakeTableWindow and keeps a guarded pointer to it. Every window call goes through
 * record, which appends the call's name and its formatted text at the same index of two lists. A
 * test can note names.size() before an action and read namesFrom afterwards.
 */
#pragma once

// Stand-ins for what the game controller reaches through its interfaces: the lobby's table
// store, the tournament lobby, the player pictures and the table windows. Each records
// what it was asked and fed, in order.

#include "game/PlayerPictures.h"
#include "game/TableLobby.h"
#include "game/TableWindow.h"
#include "game/TournamentLobby.h"

#include <QDebug>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace mjtest {

// Lobby records by id; subscriptions as "+path" / "-path" in the order they were asked.
class FakeTableLobby : public TableLobby {
public:
    // Filled by the test; tableInfo uses at, so asking for an id not in the map throws
    // std::out_of_range.
    std::map<qint32, TableInfo> tables;
    QStringList subscriptions;

    bool hasTable(qint32 tableId) const override { return tables.count(tableId) != 0; }
    const TableInfo& tableInfo(qint32 tableId) const override { return tables.at(tableId); }
    void subscribe(const QString& path) override { subscriptions << QLatin1Char('+') + path; }
    void unsubscribe(const QString& path) override { subscriptions << QLatin1Char('-') + path; }
    // Subscriptions minus unsubscriptions of one path.
    int balance(const QString& path) const
    {
        // Counts exact entries only, so "+101" and "+101/Regular" never mix; subscribe, subscribe,
        // unsubscribe of one path gives 2 − 1 = 1.
        return int(subscriptions.count(QLatin1Char('+') + path)) - int(subscriptions.count(QLatin1Char('-') + path));
    }
};

class FakeTournamentLobby : public QObject, public TournamentLobby {
    Q_OBJECT
public:
    std::map<qint32, TournamentInfo> tournaments;

    bool hasTournament(qint32 tournamentId) const override { return tournaments.count(tournamentId) != 0; }
    // Like tableInfo above, an unknown id throws std::out_of_range.
    const TournamentInfo& tournamentInfo(qint32 tournamentId) const override { return tournaments.at(tournamentId); }
    QMetaObject::Connection connectTournamentAdded(
        QObject* context, std::function<void(const TournamentInfo&)> onAdded) override
    {
        // Qt drops the connection when context is destroyed, and the callback runs in context's
        // thread.
        return connect(this, &FakeTournamentLobby::tournamentAdded, context, std::move(onAdded));
    }
    QMetaObject::Connection connectTournamentUpdates(
        QObject* context, std::function<void(qint32, const TournamentInfoUpdates&)> onUpdate) override
    {
        return connect(this, &FakeTournamentLobby::updateTournamentInfo, context, std::move(onUpdate));
    }

    // Stores the tournament and announces it, as the tournament lobby does.
    void add(const TournamentInfo& info)
    {
        // A repeated id overwrites the stored info and is announced again.
        tournaments[info.id] = info;
        emit tournamentAdded(info);
    }

signals:
    void tournamentAdded(const TournamentInfo& info);
    void updateTournamentInfo(qint32 tournamentId, const TournamentInfoUpdates& updates);
};

class FakePlayerPictures : public QObject, public PlayerPictures {
    Q_OBJECT
public:
    // Every requested id in call order, repeats included.
    std::vector<qint32> asked;

    QPixmap picture(qint32 playerId, bool) override
    {
        asked.push_back(playerId);
        QPixmap p(4, 4);
        // Opaque with the id in the low 24 bits, so FakeTableWindow::setPlayerPicture recovers ids
        // from 0 to 0xffffff from its first pixel.
        p.fill(QColor::fromRgb(QRgb(0xff000000u | quint32(playerId))));
        return p;
    }
    QMetaObject::Connection connectPictureUpdates(QObject* context, std::function<void(qint32)> onUpdate) override
    {
        return connect(this, &FakePlayerPictures::playerPictureUpdate, context, std::move(onUpdate));
    }

signals:
    void playerPictureUpdate(qint32 playerId);
};

// A table window that keeps every call it gets: the slot's name, and the call with its
// arguments as text.
class FakeTableWindow : public TableWindow {
    Q_OBJECT
public:
    FakeTableWindow(const TableInfo& info, qint32 ownPlayerId, QWidget* mainWindow);

    // Constructor arguments as given; mainWindow is never deleted here.
    TableInfo info;
    qint32 ownPlayerId;
    QWidget* mainWindow;
    // Set by setModel, possibly to null.
    GameModel* model = nullptr;
    // names and calls grow together, one entry per call, so index i in both is the same call.
    QStringList names;
    QStringList calls;

    // The names of the calls from index `from` on.
    QStringList namesFrom(qsizetype from) const { return names.mid(from); }
    qsizetype countOf(const QString& name) const { return names.count(name); }

    void setModel(GameModel* m) override;
    void setCompactLayout(bool compact) override;
    void setPlayerPicture(qint32 playerId, const QPixmap& picture) override;
    void setPlayersOnlineRequest(int requestId) override;
    void showMeldSuggestion(
        const meld_offer_vector& offers, qint32 discarderId, tile discard, const TimeSpan& timeout) override;
    void showConcealedMeldSuggestion(const meld_offer_vector& offers, const TimeSpan& timeout) override;
    void showRobTheKongSuggestion(const meld_offer_vector& offers, const TimeSpan& timeout) override;
    void showReplacementMeldSuggestion(const meld_offer_vector& offers, const TimeSpan& timeout) override;
    void showRoundEnd(const MonetaryRoundScores& scores) override;
    void showTimeout() override;
    void showMahjongClaim(qint32 playerId, int style) override;
    void showMeldClaim(qint32 playerId, int kind) override;

    void onJoinFailed() override;
    void onLeaveFailed(const QString& reason) override;
    void onPlayersOnline(int requestId, const std::vector<qint32>& playerIds) override;
    void reset() override;
    void onTableInfo(const TableInfo& info) override;
    void onTournamentInfo(const TournamentInfo& info) override;
    void onPlayerShouldAct(qint32 playerId, const TimeSpan& timeout) override;
    void onWaitingFor(
        WaitCondition::enum_t condition, const TimeSpan& timeout, const std::vector<qint32>& players) override;
    void onWaitingOver() override;
    void onPrivatePlayerData(const PrivatePlayerData& data) override;
    void onTilesFromWall(qint32 playerId, const tile_vector& tiles, bool fromDeadWall) override;
    void onKanDora(tile t) override;
    void onHiddenTilesFromWall(qint32 playerId, qint32 count, bool fromDeadWall) override;
    void onTileDiscarded(qint32 playerId, tile t, bool riichiDiscard) override;
    void onTileClaimed(qint32 discardPlayer, qint32 claimingPlayer) override;
    void onPlayerSeated(qint32 playerId, qint32 tableId, bool fromGameData) override;
    void onPlayerUnseated(qint32 playerId) override;
    void onMeldDeclared(qint32 playerId, const meld_tuple& m) override;
    void onBonusDeclared(qint32 playerId, const tile_vector& tiles) override;
    void onGameStateChanged() override;
    void onStartHand(bool newRound) override;
    void onHandEnd(const EndHand& endHand) override;
    void onEndOfTournamentRound(bool lastRound, const TournamentRoundScores& scores) override;
    void onTournamentRankings(const TournamentRankings& rankings) override;
    void onTournamentRoundEnded() override;
    void onFuritenChanged(bool furiten) override;
    void onActiveChanged(bool active) override;
    void onAreYouReady(const TimeSpan& timeout, bool seated) override;
    void onPlayerIsReady(qint32 playerId) override;
    void onPlayerStateChanged(GameModel::player_state_t state) override;
    void onWallStateChanged() override;

private:
    // Builds text such as "onTileClaimed(3, 5)" from the name and arguments, each printed by its
    // QDebug operator.
    template <class... A> void record(const char* name, const A&... args)
    {
        QString text;
        {
            QDebug d(&text);
            // nospace and noquote keep QDebug from adding spaces between items and quotes around
            // strings.
            d.nospace().noquote() << name << '(';
            int i = 0;
            ((d << (i++ ? ", " : "") << args), ...);
            d << ')';
        }
        names << QLatin1String(name);
        calls << text;
    }
};

// Makes FakeTableWindows and keeps every one it made (null once deleted).
class FakeWindowFactory : public TableWindowFactory {
public:
    // The factory never deletes the windows; each QPointer turns to null when its window is
    // deleted elsewhere.
    std::vector<QPointer<FakeTableWindow>> made;

    TableWindow* createWindow(const TableInfo& info, qint32 ownPlayerId, QWidget* mainWindow) override
    {
        auto* window = new FakeTableWindow(info, ownPlayerId, mainWindow);
        made.emplace_back(window);
        // Returned raw; the factory keeps only the guarded pointer in made.
        return window;
    }
    // Null when nothing was made or the newest window has since been deleted; older windows are
    // not searched.
    FakeTableWindow* last() const { return made.empty() ? nullptr : made.back().data(); }
};

}
