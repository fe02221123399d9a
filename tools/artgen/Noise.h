#pragma once

#include <QtGlobal>

namespace artgen {

// Deterministic value noise that wraps around, so textures made from it tile seamlessly.
// The same seed gives the same pattern on every machine.
class TileableNoise {
public:
    // periodX/periodY: lattice cells before the pattern repeats (at least 1).
    TileableNoise(quint32 seed, int periodX, int periodY);

    // Smoothly interpolated value in [0, 1] at lattice coordinates (x, y).
    double at(double x, double y) const;

private:
    double lattice(int x, int y) const;

    quint32 m_seed;
    int m_periodX;
    int m_periodY;
};

// Sum of `octaves` layers of noise over a square image of `size` pixels whose coarsest layer has
// `cells` lattice cells across; each layer doubles the cells and halves the weight. Range [0, 1].
double fractalNoise(quint32 seed, double px, double py, int size, int cellsX, int cellsY, int octaves);

// A well-mixed 32-bit hash, for per-item random choices.
quint32 hash32(quint32 value);

}
