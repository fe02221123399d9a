#pragma once

#include <array>
#include <cstddef>

class QDebug;

// A 4 x 4 matrix of doubles, row-major, acting on column vectors (x, y, z, w).
class Matrix4 {
public:
    // d on the diagonal, 0 elsewhere: Matrix4(1) is the identity, Matrix4(0) all zero.
    explicit Matrix4(double d = 1.0);
    // Sixteen entries in row-major order.
    explicit Matrix4(const std::array<double, 16>& entries);

    static Matrix4 identity() { return Matrix4(1.0); }

    double& operator()(int row, int column) { return m_entries[static_cast<std::size_t>(row * 4 + column)]; }
    double operator()(int row, int column) const { return m_entries[static_cast<std::size_t>(row * 4 + column)]; }

    const std::array<double, 16>& entries() const { return m_entries; }
    double* data() { return m_entries.data(); }
    const double* data() const { return m_entries.data(); }

    Matrix4 operator*(const Matrix4& other) const;
    Matrix4& operator*=(const Matrix4& other);
    // This matrix times the column vector v.
    std::array<double, 4> map(const std::array<double, 4>& v) const;
    Matrix4 transposed() const;

    friend bool operator==(const Matrix4&, const Matrix4&) = default;

private:
    std::array<double, 16> m_entries {};
};

QDebug operator<<(QDebug debug, const Matrix4& matrix);
