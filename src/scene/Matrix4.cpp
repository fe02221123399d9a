/*
 * Implements the row-major 4 x 4 matrix: construction, the product, the action on a column vector,
 * transposition and a one-line debug print. Every entry goes through operator()(row, column),
 * which indexes row * 4 + column.
 */
#include "scene/Matrix4.h"

#include <QDebug>

Matrix4::Matrix4(double d)
{
    // m_entries starts zero-filled, so only the diagonal needs writing.
    for (int i = 0; i < 4; ++i)
        (*this)(i, i) = d;
}

Matrix4::Matrix4(const std::array<double, 16>& entries)
    : m_entries(entries)
{
}

Matrix4 Matrix4::operator*(const Matrix4& other) const
{
    Matrix4 product(0.0);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += (*this)(row, k) * other(k, column);
            product(row, column) = sum;
        }
    }
    return product;
}

Matrix4& Matrix4::operator*=(const Matrix4& other)
{
    *this = *this * other;
    return *this;
}

std::array<double, 4> Matrix4::map(const std::array<double, 4>& v) const
{
    std::array<double, 4> result {};
    for (int row = 0; row < 4; ++row) {
        double sum = 0;
        for (int k = 0; k < 4; ++k)
            sum += (*this)(row, k) * v[static_cast<std::size_t>(k)];
        result[static_cast<std::size_t>(row)] = sum;
    }
    return result;
}

Matrix4 Matrix4::transposed() const
{
    Matrix4 result(0.0);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result(column, row) = (*this)(row, column);
    return result;
}

QDebug operator<<(QDebug debug, const Matrix4& matrix)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "Matrix4(";
    for (int row = 0; row < 4; ++row) {
        // Rows are separated by "; " and entries by a space: the identity prints as Matrix4(1 0 0
        // 0; 0 1 0 0; 0 0 1 0; 0 0 0 1).
        debug << (row ? "; " : "");
        for (int column = 0; column < 4; ++column)
            debug << (column ? " " : "") << matrix(row, column);
    }
    debug << ')';
    return debug;
}
