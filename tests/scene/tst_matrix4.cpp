// The 4 x 4 matrix the cube is drawn with.
#include "scene/Matrix4.h"
#include "support/TestEnv.h"

#include <QDebug>
#include <QTest>

// Covers construction, row-major indexing, products and the points they map, and how the debug
// stream prints the matrix.
class TestMatrix4 : public QObject {
    Q_OBJECT

private slots:
    void diagonalConstructor_data()
    {
        QTest::addColumn<double>("d");
        QTest::addRow("zero") << 0.0;
        QTest::addRow("identity") << 1.0;
        QTest::addRow("scale") << -2.5;
    }

    void diagonalConstructor()
    {
        QFETCH(double, d);
        // With d = 0 every entry is zero, which makes the all-zero matrix; otherwise only the
        // diagonal holds d.
        const Matrix4 m(d);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                QCOMPARE(m(row, column), row == column ? d : 0.0);
        QCOMPARE(Matrix4::identity(), Matrix4(1.0));
        // A default-constructed matrix equals the identity, not the all-zero matrix.
        QCOMPARE(Matrix4(), Matrix4(1.0));
    }

    void rowMajorEntries()
    {
        std::array<double, 16> entries {};
        // Each entry holds its own index, so a read shows which slot it came from: in row-major
        // order entry (r, c) is index 4r + c, giving 4 at (1, 0) and 14 at (3, 2).
        for (std::size_t i = 0; i < 16; ++i)
            entries[i] = double(i);
        Matrix4 m(entries);
        QCOMPARE(m(0, 1), 1.0);
        QCOMPARE(m(1, 0), 4.0);
        QCOMPARE(m(3, 2), 14.0);
        QCOMPARE(m.data()[7], 7.0);
        // The call operator returns a writable entry: (2, 3) is index 2 x 4 + 3 = 11 in entries().
        m(2, 3) = 42;
        QCOMPARE(m.entries()[11], 42.0);
        QCOMPARE(m.transposed()(3, 2), 42.0);
        QCOMPARE(m.transposed().transposed(), m);
    }

    void productAndMap()
    {
        // A translation by (1, 2, 3) after a scale by 2: points are scaled, then moved.
        Matrix4 translate(1.0);
        // The translation sits in the last column, so map() treats points as column vectors, m x
        // v.
        translate(0, 3) = 1;
        translate(1, 3) = 2;
        translate(2, 3) = 3;
        Matrix4 scale(2.0);
        // Matrix4(2.0) also puts 2 in the w slot; it is reset to 1 so mapped points keep w = 1.
        scale(3, 3) = 1;
        // translate x scale maps (1, 1, 1, 1) to scale's (2, 2, 2, 1) first, then adds (1, 2, 3),
        // giving (3, 4, 5, 1).
        const Matrix4 both = translate * scale;
        QCOMPARE(both.map({ 1, 1, 1, 1 }), (std::array<double, 4> { 3, 4, 5, 1 }));
        // The other order moves first, then scales the move too.
        QCOMPARE((scale * translate).map({ 1, 1, 1, 1 }), (std::array<double, 4> { 4, 6, 8, 1 }));
        QCOMPARE(both * Matrix4::identity(), both);
        QCOMPARE(Matrix4(0.0) * both, Matrix4(0.0));

        // Worked entries of a x b: (0, 1) is 1 x 0 + 2 x 3 = 6, and (3, 3) is 3 x 1 + 1 x 1 = 4.
        Matrix4 a(std::array<double, 16> { 1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1 });
        const Matrix4 b(std::array<double, 16> { 2, 0, 0, 1, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 });
        const Matrix4 ab(std::array<double, 16> { 2, 6, 0, 1, 0, 3, 0, 0, 0, 0, 1, 0, 6, 0, 0, 4 });
        QCOMPARE(a * b, ab);
        // *= multiplies on the right, giving the same result as a * b.
        a *= b;
        QCOMPARE(a, ab);
        // The all-zero matrix sends every point to w = 0.
        QCOMPARE(Matrix4(0.0).map({ 5, 6, 7, 1 })[3], 0.0);
    }

    void printsItsRows()
    {
        QString text;
        QDebug(&text) << Matrix4(2.0);
        // QDebug adds a space after each streamed item, hence the trailing space; rows are
        // separated by "; ".
        QCOMPARE(text, QStringLiteral("Matrix4(2 0 0 0; 0 2 0 0; 0 0 2 0; 0 0 0 2) "));
    }
};

MJ_TEST_MAIN_CORE(TestMatrix4)
#include "tst_matrix4.moc"
