#pragma once

#include "scene/TileAnimation.h"

#include <QObject>

#include <array>
#include <cstdint>

class TableHost;

// The deal at the start of a hand: 13 tiles per player and one more for East fly from the live
// end of the wall to the seats' hidden hands, in groups of four, each group starting a little
// after the one before. The moving tiles live in the host's dealt-tile slots and stay where they
// landed until the host hides them. A table of fewer than 2 or more than 4 players gets no deal.
class DealStartHandAnimation : public GameWindowAnimation {
    Q_OBJECT

public:
    static constexpr int Duration = 1500;
    static constexpr int MinPlayers = 2;
    static constexpr int MaxPlayers = 4;
    static constexpr int MaxTiles = 53;
    // Image kind of the moving tiles: a wall stack of one.
    static constexpr int TileKind = 5;

    // Reads the bottom seat's wind and the number of players now.
    explicit DealStartHandAnimation(TableHost* host, QObject* parent = nullptr);
    // The wall to deal from instead of the city view's live end (not owned).
    DealStartHandAnimation(TableHost* host, TileAnimationSource* wall, QObject* parent = nullptr);
    ~DealStartHandAnimation() override;

    void start(bool skip) override;
    void finish(bool skip) override;

    int bottomWind() const { return m_bottomWind; }
    int players() const { return m_players; }

    // 13 x players + 1 for 2-4 players; 0 (no deal) for any other count.
    static int tileCount(int players);
    // The wind (0 East .. 3 North) that receives tile i of a deal for that many players; 0
    // past the last dealt tile and for a count without a deal.
    static int dealWind(int players, int i);
    // When tile i leaves and lands, as fractions of the time line's value.
    static qreal startTime(int i);
    static qreal endTime(int i);

private:
    TileAnimationSource* wallSource() const;
    void deal();

    TableHost* m_host;
    TileAnimationSource* m_wall = nullptr;
    std::int32_t m_bottomWind = 0;
    std::int32_t m_players = 0;
    // Slots 0 .. m_dealtCount - 1 got this deal's moving tiles.
    int m_dealtCount = 0;
};
