/*
 * Builds a GameWindow bound to a GameModel, with sound muted and animations switched on or off in
 * the given settings. The fixture owns the model and the window and keeps the chat room the window
 * asks for. startHand feeds the model a four-player deal mid-hand, plus its own thirteen tiles
 * when seated.
 */
#include "GameWindowFixture.h"

#include "game/TableWindow.h"

namespace mjtest {

// The context points at the caller's settings, so they must outlive any window built with it.
GameWindowContext quietContext(QSettings& settings, bool animations)
{
    settings.setValue(QStringLiteral("game/animations"), animations);
    GameWindowContext context;
    context.settings = &settings;
    context.sound = [](SoundEffect) {};
    return context;
}

void attach(GameModel& m, GameWindow& w)
{
    connectModelToWindow(m, w);
    w.setModel(&m);
}

std::unique_ptr<GameWindow> makeAttachedWindow(
    GameModel& model, qint32 ownPlayerId, GameWindowContext context, QSize size, QWidget* parent)
{
    auto window = std::make_unique<GameWindow>(model.tableInfo(), ownPlayerId, std::move(context), parent);
    window->resize(size);
    attach(model, *window);
    return window;
}

GameWindowFixture::GameWindowFixture(
    const TableInfo& table, bool animations, PlayerDirectory* players, const GameClock* clock)
    : model(FixtureTableId, table, FixtureOwnId, QStringLiteral("me"))
{
    GameWindowContext context = quietContext(settings, animations);
    context.players = players;
    context.clock = clock;
    // The window calls this factory, and the fixture keeps the room it returns.
    context.makeChatRoom = [this] { return room = new LinesRoom; };
    window = makeAttachedWindow(model, FixtureOwnId, std::move(context), QSize(1024, 768));
}

void GameWindowFixture::startHand(bool seated, int ownWind)
{
    if (seated)
        model.setJoined();
    std::vector<PlayerData> players;
    // The own player takes ownWind, and the other winds get ids 11, 12 and 13 in order: ownWind 2
    // gives winds 0, 1 and 3. A watching fixture uses id 14 for the first player.
    const qint32 first = seated ? FixtureOwnId : 14;
    players.push_back(playerOf(first, ownWind));
    qint32 id = 11;
    for (int wind = 0; wind < 4; ++wind) {
        if (wind != ownWind)
            players.push_back(playerOf(id++, wind));
    }
    model.onGameData(1, server_game_state::TILE_DISCARDED_STATE, players, tableStateOf(first), wallOf(70, 14));
    if (seated)
        model.onPrivatePlayerData(
            PrivatePlayerData { tiles({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 }), true, false });
}

}
