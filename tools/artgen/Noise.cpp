/*
 * Builds value noise from hashed lattice points. hash32 mixes integers, and TileableNoise wraps
 * lattice coordinates by its periods and blends the four surrounding points. fractalNoise layers
 * several such noises with doubled cell counts into one value in [0, 1].
 */
#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace artgen {

quint32 hash32(quint32 value)
{
    value ^= value >> 16;
    value *= 0x7feb352dU;
    value ^= value >> 15;
    value *= 0x846ca68bU;
    value ^= value >> 16;
    return value;
}

TileableNoise::TileableNoise(quint32 seed, int periodX, int periodY)
    : m_seed(seed)
    , m_periodX(std::max(periodX, 1))
    , m_periodY(std::max(periodY, 1))
{
}

double TileableNoise::lattice(int x, int y) const
{
    // The double modulo also wraps negatives: x = -1 with period 4 gives 3, so the pattern repeats
    // in both directions.
    const int wx = ((x % m_periodX) + m_periodX) % m_periodX;
    const int wy = ((y % m_periodY) + m_periodY) % m_periodY;
    const quint32 h = hash32(m_seed ^ hash32(quint32(wx) * 0x9e3779b1U ^ hash32(quint32(wy) + 0x632be5abU)));
    return double(h) / double(0xffffffffU);
}

double TileableNoise::at(double x, double y) const
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = int(fx);
    const int iy = int(fy);
    // 6t^5 - 15t^4 + 10t^3 has a flat slope at 0 and at 1, so cell edges leave no crease; t = 0.5
    // stays 0.5.
    auto smooth = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    const double tx = smooth(x - fx);
    const double ty = smooth(y - fy);
    const double top = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * tx;
    const double bottom = lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

double fractalNoise(quint32 seed, double px, double py, int size, int cellsX, int cellsY, int octaves)
{
    double sum = 0;
    double weight = 1;
    double total = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        const TileableNoise noise(hash32(seed + quint32(octave) * 0x2545f491U), cellsX, cellsY);
        // Pixel px maps to px * cells / size lattice units, so px = size lands on the cell count,
        // which wraps to 0 and lets the image tile.
        sum += weight * noise.at(px * cellsX / size, py * cellsY / size);
        total += weight;
        weight *= 0.5;
        cellsX *= 2;
        cellsY *= 2;
    }
    // Three octaves have weights 1, 0.5 and 0.25, which sum to 1.75. Dividing by the sum keeps the
    // result in [0, 1], and zero octaves give 0.
    return total > 0 ? sum / total : 0;
}

}
