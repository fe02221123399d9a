#pragma once

#include "scene/TileAnimation.h"

// An item that is both a tile source and a tile target cannot override positions(int) once for
// each: the two bases share the signature. These sides give each role names of its own; the
// list forms forward to the count forms unless a side overrides them.

class TileSourceSide : public TileAnimationSource {
public:
    TileKeyFrames positions(const tile_vector& tiles) final { return sourcePositions(tiles); }
    TileKeyFrames positions(int n) final { return sourcePositions(n); }
    void take(const tile_vector& tiles) final { sourceTake(tiles); }
    void take(int n) final { sourceTake(n); }

protected:
    virtual TileKeyFrames sourcePositions(const tile_vector& tiles) { return sourcePositions(int(tiles.size())); }
    virtual TileKeyFrames sourcePositions(int n) = 0;
    virtual void sourceTake(const tile_vector& tiles) { sourceTake(int(tiles.size())); }
    virtual void sourceTake(int n) = 0;
};

class TileTargetSide : public TileAnimationTarget {
public:
    TileKeyFrames positions(const tile_vector& tiles) final { return targetPositions(tiles); }
    TileKeyFrames positions(int n) final { return targetPositions(n); }
    void put(const tile_vector& tiles) final { targetPut(tiles); }
    void put(int n) final { targetPut(n); }

protected:
    virtual TileKeyFrames targetPositions(const tile_vector& tiles) { return targetPositions(int(tiles.size())); }
    virtual TileKeyFrames targetPositions(int n) = 0;
    virtual void targetPut(const tile_vector& tiles) { targetPut(int(tiles.size())); }
    virtual void targetPut(int n) = 0;
};
