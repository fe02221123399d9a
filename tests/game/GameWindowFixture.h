#pragma once

// A game window over a game model as the controller makes and connects them, for the game
// window's tests and its benchmark: the window's context, the model's connections and a table
// fed by hand (with the records of TableRecords.h).

#include "game/GameWindow.h"
#include "game/TableChatRoom.h"
#include "table/GameModel.h"

#include "TableRecords.h"

#include <QSettings>
#include <QSize>
#include <QStringList>

#include <memory>

class GameClock;
class PlayerDirectory;

namespace mjtest {

// Reads its settings from `settings`, with "game/animations" set as given, and plays no sound.
GameWindowContext quietContext(QSettings& settings, bool animations);

// The controller's own connections from a table's model to its window; the window then takes
// the model.
void attach(GameModel& model, GameWindow& window);

// A window for the model's table, sized and attached to the model; not shown.
std::unique_ptr<GameWindow> makeAttachedWindow(
    GameModel& model, qint32 ownPlayerId, GameWindowContext context, QSize size, QWidget* parent = nullptr);

// A chat room that keeps its system lines.
class LinesRoom final : public TableChatRoom {
public:
    QStringList lines;
    void setHiddenNotices(int) override { }
    void addSystemMessage(const QString& text) override { lines << text; }
    void joinTableRoom(qint32) override { joined = true; }
    void leaveRoom() override { joined = false; }
    bool isJoined() const override { return joined; }
    bool joined = false;
};

// A hidden 1024 x 768 window over a model of its own, fed by hand.
struct GameWindowFixture {
    QSettings settings { QStringLiteral("mj-test"), QStringLiteral("game-window") };
    LinesRoom* room = nullptr;
    GameModel model;
    std::unique_ptr<GameWindow> window;

    // players: the names and pictures the window shows; null leaves the window without one.
    // clock: where the countdowns read the time; null reads the server-time estimate.
    explicit GameWindowFixture(const TableInfo& table = tableOf(), bool animations = false,
        PlayerDirectory* players = nullptr, const GameClock* clock = nullptr);

    // A hand in play: the own player (or, when watching, player 14) at `ownWind`, 11-13 at
    // the other winds.
    void startHand(bool seated = true, int ownWind = SOUTH);

    ModelessMsgBox::MsgBox* box() const { return window->tableMessageBox(); }
};

}
