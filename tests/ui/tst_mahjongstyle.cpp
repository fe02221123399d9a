/*
 * Tests MahjongStyle and the helpers around it: metrics and hints compared against Fusion,
 * scroll-bar geometry, suppressed focus rectangles, message-box button order, nine-patch drawing,
 * scroll-bar image paths and state-based image choice, bundled resource art, and the client
 * palette and style sheet. initTestCase writes one solid, distinctly coloured image for every
 * scroll-bar image index and points the "resources" search path at them, so a rendering test can
 * tell which image was drawn by sampling a pixel's colour. The nine-patch tests draw from a source
 * whose colours encode the source column and row, so each target pixel can be traced back to its
 * source pixel. Tests that change the application style or the search path restore it with a scope
 * guard, because later tests read the same global state.
 */
#include "support/TestEnv.h"
#include "ui/MahjongStyle.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>
#include <QTemporaryDir>

#include <memory>

using mj::MahjongStyle;
using mj::NinePatchMargins;
using mj::ScrollBarImages;

namespace mj {
// Lives in namespace mj so that QCOMPARE finds it by argument-dependent lookup and prints both
// margins when a comparison fails; QTest::toString returns a string that QtTest frees after use.
char* toString(const NinePatchMargins& margins)
{
    return QTest::toString(QStringLiteral("(top %1, right %2, bottom %3, left %4)")
                               .arg(margins.top)
                               .arg(margins.right)
                               .arg(margins.bottom)
                               .arg(margins.left));
}
}

namespace {

// A distinct opaque colour for each of the twenty test images.
QColor testColour(Qt::Orientation orientation, int index)
{
    // Indices 0 to 9 get hues 0, 36, ... 324, and horizontal images add 18, so the two
    // orientations never share a hue: vertical index 2 is hue 72, horizontal index 2 is hue 90.
    const int hue = (index * 36 + (orientation == Qt::Horizontal ? 18 : 0)) % 360;
    // Rebuilt from rgb() so the colour has an RGB spec; QColor equality compares the spec too, so
    // this lets it match canvas.pixelColor in QCOMPARE.
    return QColor(QColor::fromHsv(hue, 255, 200).rgb());
}

QSize imageSize(Qt::Orientation orientation, int index)
{
    // Slider and groove indices are nine-patch images and get a long side of 30; the arrow buttons
    // are 15x15.
    const bool patch = index >= ScrollBarImages::SliderNormal;
    const QSize vertical(15, patch ? 30 : 15);
    // Horizontal images are the vertical size turned on its side, so a nine-patch one becomes
    // 30x15.
    return orientation == Qt::Horizontal ? vertical.transposed() : vertical;
}

// Nine-patch source whose red channel tells the source column and green channel the source row:
// inside the borders each pixel's own column/row number, in the stretchable middle one fixed value.
constexpr int middleRed = 200;
constexpr int middleGreen = 220;

// Distinct per position and never equal to middleRed or middleGreen: 10 + 8p hits 200 or 220 for
// no whole p, and for p up to 29, the largest used, it stays at or below 242.
int capValue(int position)
{
    return 10 + 8 * position;
}

QImage ninePatchSource(QSize size, const NinePatchMargins& m)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        // Rows in the top or bottom margin are border rows; the same test on columns marks border
        // columns. A pixel in both is a corner and carries its own column and row.
        const bool capRow = y < m.top || y >= size.height() - m.bottom;
        for (int x = 0; x < size.width(); ++x) {
            const bool capColumn = x < m.left || x >= size.width() - m.right;
            // Blue is a fixed 90 and alpha is opaque, so only red and green carry position
            // information.
            image.setPixel(x, y, qRgb(capColumn ? capValue(x) : middleRed, capRow ? capValue(y) : middleGreen, 90));
        }
    }
    return image;
}

// The value a target pixel at offset i along one axis must carry: the borders are copied pixel for
// pixel from the matching end of the source, the middle comes from the uniform middle.
int expectedAlongAxis(int i, int targetLength, int sourceLength, int lead, int trail, int middle)
{
    // Leading border pixels copy source positions one to one.
    if (i < lead)
        return capValue(i);
    // Trailing border pixels count back from the source's end: for a 200-wide target from a
    // 30-wide source with 5-pixel ends, i = 197 is third from the right and maps to source column
    // 30 - 3 = 27.
    if (i >= targetLength - trail)
        return capValue(sourceLength - (targetLength - i));
    return middle;
}

// Describes the first pixel that breaks the expectation, or returns an empty string.
QString ninePatchMismatch(
    const QImage& canvas, const QRect& target, QSize source, const NinePatchMargins& m, bool exactMapping)
{
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb pixel = canvas.pixel(x, y);
            const QString where = QStringLiteral("pixel (%1, %2)").arg(x).arg(y);
            // The canvas starts fully transparent, so any alpha outside the target means the
            // helper drew past its rectangle.
            if (!target.contains(x, y)) {
                if (qAlpha(pixel) != 0)
                    return where + QStringLiteral(" outside the target was painted");
                continue;
            }
            // Every target pixel must be fully opaque: a gap or a partly blended edge counts as
            // unpainted.
            if (qAlpha(pixel) != 255)
                return where + QStringLiteral(" inside the target was left unpainted");
            // Rows with degenerate sizes only check which pixels are covered, not where they were
            // copied from.
            if (!exactMapping)
                continue;
            const int red
                = expectedAlongAxis(x - target.left(), target.width(), source.width(), m.left, m.right, middleRed);
            const int green
                = expectedAlongAxis(y - target.top(), target.height(), source.height(), m.top, m.bottom, middleGreen);
            if (qRed(pixel) != red || qGreen(pixel) != green)
                return where
                    + QStringLiteral(" is (%1, %2), expected (%3, %4)")
                          .arg(qRed(pixel))
                          .arg(qGreen(pixel))
                          .arg(red)
                          .arg(green);
        }
    }
    return {};
}

// Exposes the protected initStyleOption so the test can build the same option the scroll bar would
// pass to its style.
class ProbeScrollBar : public QScrollBar {
public:
    using QScrollBar::initStyleOption;
    using QScrollBar::QScrollBar;
};

}

// Needed so NinePatchMargins can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(NinePatchMargins)

class TestMahjongStyle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void pixelMetrics_data();
    void pixelMetrics();
    void styleHints_data();
    void styleHints();
    void scrollBarWidgetGeometry_data();
    void scrollBarWidgetGeometry();
    void focusRectIsNotDrawn_data();
    void focusRectIsNotDrawn();
    void messageBoxButtons_data();
    void messageBoxButtons();

    void drawNinePatch_data();
    void drawNinePatch();
    void drawNinePatchWithoutPixmap();

    void imagePaths_data();
    void imagePaths();
    void scrollBarImageByState_data();
    void scrollBarImageByState();
    void missingImagesDrawNothingAndSharedSetStays();

    void bundlesCarryArt_data();
    void bundlesCarryArt();
    void partnerArtDiffersFromDefault_data();
    void partnerArtDiffersFromDefault();

    void clientPalette();
    void clientStyleSheet_data();
    void clientStyleSheet();

private:
    // Solid test images for every scroll-bar index. The style keeps the first set it reads
    // for the whole process, so they must be in place before anything draws a scroll bar.
    QTemporaryDir m_images;
};

// Written once, before any test draws a scroll bar, so that the shared image set the style reads
// contains these coloured images.
void TestMahjongStyle::initTestCase()
{
    QVERIFY(m_images.isValid());
    for (const Qt::Orientation orientation : { Qt::Vertical, Qt::Horizontal }) {
        for (int index = 0; index < ScrollBarImages::Count; ++index) {
            QImage image(imageSize(orientation, index), QImage::Format_ARGB32);
            image.fill(testColour(orientation, index));
            // Keeps only the file name after the last slash, for example
            // "scroll-vert-up-normal.png" from "resources:/scroll-vert-up-normal.png", so that
            // path resolves inside the temporary folder.
            const QString name = ScrollBarImages::imagePath(orientation, index).section(QLatin1Char('/'), -1);
            QVERIFY(image.save(m_images.filePath(name)));
        }
    }
    // From here on, "resources:" paths resolve to the test images.
    QDir::setSearchPaths(QStringLiteral("resources"), { m_images.path() });
}

void TestMahjongStyle::pixelMetrics_data()
{
    QTest::addColumn<int>("metric");
    QTest::addColumn<int>("expected"); // -1: the Fusion value

    // The extent of 15 matches the 15-pixel test images; the minimum slider length is 17.
    QTest::addRow("scroll-bar extent") << int(QStyle::PM_ScrollBarExtent) << 15;
    QTest::addRow("minimum slider length") << int(QStyle::PM_ScrollBarSliderMin) << 17;
    QTest::addRow("button margin passes through") << int(QStyle::PM_ButtonMargin) << -1;
    QTest::addRow("slider thickness passes through") << int(QStyle::PM_SliderThickness) << -1;
}

void TestMahjongStyle::pixelMetrics()
{
    QFETCH(int, metric);
    QFETCH(int, expected);
    MahjongStyle style;
    // A negative expectation means the metric must pass through unchanged, so the value is taken
    // from a fresh Fusion style.
    if (expected < 0) {
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QVERIFY(fusion);
        expected = fusion->pixelMetric(QStyle::PixelMetric(metric));
    }
    QCOMPARE(style.pixelMetric(QStyle::PixelMetric(metric)), expected);
}

void TestMahjongStyle::styleHints_data()
{
    QTest::addColumn<int>("hint");
    QTest::addColumn<int>("expected"); // -1: the Fusion value

    // The three hints set by the style are checked against fixed values; any other hint must equal
    // Fusion's.
    QTest::addRow("dialog buttons in Windows order")
        << int(QStyle::SH_DialogButtonLayout) << int(QDialogButtonBox::WinLayout);
    QTest::addRow("no icons on dialog buttons") << int(QStyle::SH_DialogButtonBox_ButtonsHaveIcons) << 0;
    QTest::addRow("centred message-box buttons") << int(QStyle::SH_MessageBox_CenterButtons) << 1;
    QTest::addRow("other hints pass through") << int(QStyle::SH_ScrollBar_MiddleClickAbsolutePosition) << -1;
}

void TestMahjongStyle::styleHints()
{
    QFETCH(int, hint);
    QFETCH(int, expected);
    MahjongStyle style;
    if (expected < 0) {
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QVERIFY(fusion);
        expected = fusion->styleHint(QStyle::StyleHint(hint));
    }
    QCOMPARE(style.styleHint(QStyle::StyleHint(hint)), expected);
}

void TestMahjongStyle::scrollBarWidgetGeometry_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("pageStep");
    QTest::addColumn<int>("expectedSlider");

    // With 100000 steps and a page of 1, the proportional slider would be almost nothing, so the
    // 17-pixel minimum applies; the tall bar with a huge range shows the same floor.
    QTest::addRow("short bar, long range") << 100 << 100000 << 1 << 17;
    QTest::addRow("tall bar, huge range") << 400 << 10000000 << 10 << 17;
    // Proportional: (200 - 2 * 15) * 100 / (100 + 100).
    QTest::addRow("proportional slider") << 200 << 100 << 100 << 85;
}

void TestMahjongStyle::scrollBarWidgetGeometry()
{
    QFETCH(int, height);
    QFETCH(int, maximum);
    QFETCH(int, pageStep);
    QFETCH(int, expectedSlider);

    MahjongStyle style;
    ProbeScrollBar bar(Qt::Vertical);
    bar.setStyle(&style);
    bar.setRange(0, maximum);
    bar.setPageStep(pageStep);
    // The bar's width hint is the 15-pixel extent, and the bar is resized to that width so the
    // rectangles below come from real geometry.
    QCOMPARE(bar.sizeHint().width(), 15);
    bar.resize(bar.sizeHint().width(), height);

    QStyleOptionSlider option;
    bar.initStyleOption(&option);
    const QRect slider = style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
    QCOMPARE(slider.width(), 15);
    QCOMPARE(slider.height(), expectedSlider);
    const QRect subLine = style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, &bar);
    // The arrow button is a square as wide as the bar.
    QCOMPARE(subLine.size(), QSize(15, 15));
}

void TestMahjongStyle::focusRectIsNotDrawn_data()
{
    QTest::addColumn<bool>("lineEdit");
    QTest::addRow("push button") << false;
    QTest::addRow("line edit") << true;
}

void TestMahjongStyle::focusRectIsNotDrawn()
{
    QFETCH(bool, lineEdit);
    std::unique_ptr<QWidget> widget;
    if (lineEdit)
        widget = std::make_unique<QLineEdit>(QStringLiteral("text"));
    else
        widget = std::make_unique<QPushButton>(QStringLiteral("OK"));
    widget->resize(80, 24);

    QStyleOptionFocusRect option;
    option.initFrom(widget.get());
    // Focus plus a keyboard focus change is the state in which a style draws a focus frame.
    option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    option.backgroundColor = Qt::white;

    QImage blank(widget->size(), QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    // Each render starts from a copy of the white blank, so any change shows up as a difference
    // from it.
    auto render = [&](const QStyle& style) {
        QImage image = blank;
        QPainter painter(&image);
        style.drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, widget.get());
        return image;
    };

    // The base style does draw one for this option, so an untouched image means the override held.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(fusion);
    QVERIFY(render(*fusion) != blank);
    MahjongStyle style;
    QCOMPARE(render(style), blank);
}

void TestMahjongStyle::messageBoxButtons_data()
{
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QList<QMessageBox::StandardButton>>("leftToRight");

    // The flags carry no order; the list gives the left-to-right order expected under the Windows
    // button layout the style selects.
    QTest::addRow("yes, no") << QMessageBox::StandardButtons(QMessageBox::No | QMessageBox::Yes)
                             << QList<QMessageBox::StandardButton> { QMessageBox::Yes, QMessageBox::No };
    QTest::addRow("ok, cancel") << QMessageBox::StandardButtons(QMessageBox::Cancel | QMessageBox::Ok)
                                << QList<QMessageBox::StandardButton> { QMessageBox::Ok, QMessageBox::Cancel };
    QTest::addRow("save, discard, cancel")
        << QMessageBox::StandardButtons(QMessageBox::Cancel | QMessageBox::Discard | QMessageBox::Save)
        << QList<QMessageBox::StandardButton> { QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel };
}

void TestMahjongStyle::messageBoxButtons()
{
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QList<QMessageBox::StandardButton>, leftToRight);

    // The box reads the centring hint from the application style when it is built.
    const QString previousStyle = QApplication::style()->name();
    // QApplication takes ownership of the new style; the guard restores the previous style by name
    // even when a check fails and the test returns early.
    QApplication::setStyle(new MahjongStyle);
    const auto restore = qScopeGuard([&] { QApplication::setStyle(previousStyle); });

    QMessageBox box(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Leave the table?"), buttons);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    auto* buttonBox = box.findChild<QDialogButtonBox*>();
    QVERIFY(buttonBox);
    QVERIFY(buttonBox->centerButtons());

    QRect used;
    int previousX = -1;
    for (const QMessageBox::StandardButton which : leftToRight) {
        QAbstractButton* button = box.button(which);
        QVERIFY(button);
        QVERIFY2(button->icon().isNull(), qPrintable(button->text()));
        const QRect geometry(button->mapTo(buttonBox, QPoint(0, 0)), button->size());
        // x must grow strictly down the list, so the buttons appear in exactly the listed order.
        QCOMPARE_GT(geometry.x(), previousX);
        previousX = geometry.x();
        // The union covers all buttons, so its edges give the free space left and right of the
        // whole group.
        used |= geometry;
    }
    const int leftGap = used.left();
    const int rightGap = buttonBox->width() - 1 - used.right();
    // Centred buttons leave equal gaps on both sides; up to 2 pixels of difference is allowed for
    // rounding.
    QCOMPARE_LE(qAbs(leftGap - rightGap), 2);
}

void TestMahjongStyle::drawNinePatch_data()
{
    QTest::addColumn<QSize>("sourceSize");
    QTest::addColumn<NinePatchMargins>("margins");
    QTest::addColumn<QRect>("target");
    QTest::addColumn<bool>("exactMapping"); // false: only check that exactly the target is painted

    // Fields go top, right, bottom, left: horizontal pieces have 5-pixel ends left and right and
    // 3-pixel rows top and bottom, and vertical pieces the other way round.
    const NinePatchMargins horizontal { 3, 5, 3, 5 };
    const NinePatchMargins vertical { 5, 3, 5, 3 };
    QTest::addRow("horizontal bar 200x15") << QSize(30, 15) << horizontal << QRect(0, 0, 200, 15) << true;
    QTest::addRow("vertical bar 15x90") << QSize(15, 30) << vertical << QRect(0, 0, 15, 90) << true;
    QTest::addRow("target away from the origin") << QSize(30, 15) << horizontal << QRect(9, 4, 120, 15) << true;
    QTest::addRow("stretched both ways") << QSize(30, 15) << horizontal << QRect(2, 2, 80, 40) << true;
    QTest::addRow("same size as the source") << QSize(30, 15) << horizontal << QRect(1, 1, 30, 15) << true;
    // 10x6 is exactly 5 + 5 across and 3 + 3 down, so the target has no middle to stretch.
    QTest::addRow("exactly the two caps") << QSize(30, 15) << horizontal << QRect(0, 0, 10, 6) << true;
    QTest::addRow("no margins") << QSize(30, 15) << NinePatchMargins {} << QRect(0, 0, 50, 20) << true;
    // 7 across is less than the 10 the two ends need, and the vertical row's 8 down is less than
    // its 5 + 5, so the pixel mapping is undefined and only coverage is checked.
    QTest::addRow("narrower than the caps") << QSize(30, 15) << horizontal << QRect(3, 0, 7, 15) << false;
    QTest::addRow("shorter than the caps") << QSize(15, 30) << vertical << QRect(0, 1, 15, 8) << false;
    // A 6x4 source cannot hold 5 + 5 columns and 3 + 3 rows of border.
    QTest::addRow("source smaller than its margins") << QSize(6, 4) << horizontal << QRect(0, 0, 40, 15) << false;
}

void TestMahjongStyle::drawNinePatch()
{
    QFETCH(QSize, sourceSize);
    QFETCH(NinePatchMargins, margins);
    QFETCH(QRect, target);
    QFETCH(bool, exactMapping);

    const QPixmap source = QPixmap::fromImage(ninePatchSource(sourceSize, margins));
    // The canvas reaches three pixels past the target's right and bottom, and any offset leaves
    // room on the left and top, so drawing beyond the target in any direction lands on a checked
    // transparent pixel.
    QImage canvas(target.right() + 4, target.bottom() + 4, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        // With antialiasing on, any blended edge pixel fails the opacity or exact-colour checks,
        // so the helper must still copy whole pixels.
        painter.setRenderHint(QPainter::Antialiasing);
        mj::drawNinePatch(&painter, target, source, margins);
    }
    QCOMPARE(ninePatchMismatch(canvas, target, sourceSize, margins, exactMapping), QString());
}

void TestMahjongStyle::drawNinePatchWithoutPixmap()
{
    QImage canvas(40, 20, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    const QImage before = canvas;
    {
        QPainter painter(&canvas);
        // A null pixmap must leave the canvas untouched instead of painting anything.
        mj::drawNinePatch(&painter, QRect(0, 0, 40, 20), QPixmap(), { 3, 5, 3, 5 });
    }
    QCOMPARE(canvas, before);
}

void TestMahjongStyle::imagePaths_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");

    QTest::addRow("vertical up normal") << Qt::Vertical << 0 << "resources:/scroll-vert-up-normal.png";
    QTest::addRow("vertical up hover") << Qt::Vertical << 1 << "resources:/scroll-vert-up-hover.png";
    QTest::addRow("vertical down pressed") << Qt::Vertical << 5 << "resources:/scroll-vert-down-active.png";
    QTest::addRow("vertical slider hover") << Qt::Vertical << 7 << "resources:/scroll-vert-drag-hover.png";
    QTest::addRow("vertical groove") << Qt::Vertical << 9 << "resources:/scroll-vert-empty-normal.png";
    QTest::addRow("horizontal left normal") << Qt::Horizontal << 0 << "resources:/scroll-horiz-left-normal.png";
    QTest::addRow("horizontal right hover") << Qt::Horizontal << 4 << "resources:/scroll-horiz-right-hover.png";
    QTest::addRow("horizontal slider pressed") << Qt::Horizontal << 8 << "resources:/scroll-horiz-drag-active.png";
    QTest::addRow("horizontal groove") << Qt::Horizontal << 9 << "resources:/scroll-horiz-empty-normal.png";
    // Indices outside 0 to 9 give a null string rather than a path.
    QTest::addRow("index past the end") << Qt::Vertical << 10 << QString();
    QTest::addRow("negative index") << Qt::Horizontal << -1 << QString();
}

void TestMahjongStyle::imagePaths()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, index);
    QFETCH(QString, expected);
    QCOMPARE(ScrollBarImages::imagePath(orientation, index), expected);
}

void TestMahjongStyle::scrollBarImageByState_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<int>("active");
    QTest::addColumn<bool>("sunken");
    QTest::addColumn<int>("subLineImage");
    QTest::addColumn<int>("addLineImage");
    QTest::addColumn<int>("sliderImage");

    // The image indices run 0 to 2 for the sub-line arrow, 3 to 5 for the add-line arrow and 6 to
    // 8 for the slider, each as normal, hover and pressed.
    struct Case {
        const char* name;
        QStyle::SubControls active;
        bool sunken;
        int subLine;
        int addLine;
        int slider;
    };
    const Case cases[] = {
        { "idle", QStyle::SC_None, false, 0, 3, 6 },
        { "sub-line hover", QStyle::SC_ScrollBarSubLine, false, 1, 3, 6 },
        { "sub-line pressed", QStyle::SC_ScrollBarSubLine, true, 2, 3, 6 },
        { "add-line hover", QStyle::SC_ScrollBarAddLine, false, 0, 4, 6 },
        { "add-line pressed", QStyle::SC_ScrollBarAddLine, true, 0, 5, 6 },
        { "slider hover", QStyle::SC_ScrollBarSlider, false, 0, 3, 7 },
        { "slider pressed", QStyle::SC_ScrollBarSlider, true, 0, 3, 8 },
        { "sunken with nothing active", QStyle::SC_None, true, 0, 3, 6 },
        { "groove active", QStyle::SC_ScrollBarAddPage, true, 0, 3, 6 },
    };
    for (const Qt::Orientation orientation : { Qt::Vertical, Qt::Horizontal }) {
        const char* direction = orientation == Qt::Vertical ? "vertical" : "horizontal";
        for (const Case& c : cases) {
            QTest::addRow("%s %s", direction, c.name)
                << orientation << QPoint(0, 0) << int(c.active) << c.sunken << c.subLine << c.addLine << c.slider;
        }
        // The slider-hover case again with the bar drawn away from the canvas origin, to check
        // that the drawing follows option.rect.
        QTest::addRow("%s away from the origin", direction)
            << orientation << QPoint(20, 10) << int(QStyle::SC_ScrollBarSlider) << false << 0 << 3 << 7;
    }
}

void TestMahjongStyle::scrollBarImageByState()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(QPoint, origin);
    QFETCH(int, active);
    QFETCH(bool, sunken);
    QFETCH(int, subLineImage);
    QFETCH(int, addLineImage);
    QFETCH(int, sliderImage);

    const bool horizontal = orientation == Qt::Horizontal;
    QStyleOptionSlider option;
    option.orientation = orientation;
    option.rect = QRect(origin, horizontal ? QSize(200, 15) : QSize(15, 200));
    option.minimum = 0;
    option.maximum = 100;
    option.pageStep = 20;
    option.sliderPosition = 60;
    // A slider at 60 in a range of 0 to 100 with a page of 20 lies clear of both arrows and leaves
    // groove showing at the top or left.
    option.sliderValue = 60;
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SubControls(active);
    option.state = QStyle::State_Enabled;
    if (horizontal)
        option.state |= QStyle::State_Horizontal;
    if (sunken)
        option.state |= QStyle::State_Sunken;

    MahjongStyle style;
    QImage canvas(option.rect.right() + 6, option.rect.bottom() + 6, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        // No widget is passed, so everything the style draws must come from the option.
        style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, nullptr);
        // The style must not leave antialiasing switched on in the painter it was handed.
        QVERIFY(!painter.testRenderHint(QPainter::Antialiasing));
    }

    auto rectOf = [&](QStyle::SubControl control) {
        // The origin is added because the test takes the style's rectangles as relative to
        // option.rect's top-left corner.
        return style.subControlRect(QStyle::CC_ScrollBar, &option, control, nullptr).translated(origin);
    };
    const QRect subLine = rectOf(QStyle::SC_ScrollBarSubLine);
    const QRect addLine = rectOf(QStyle::SC_ScrollBarAddLine);
    const QRect slider = rectOf(QStyle::SC_ScrollBarSlider);
    const QRect groove = rectOf(QStyle::SC_ScrollBarGroove);
    QVERIFY(option.rect.contains(slider));

    // Each part's centre pixel must carry the colour of the one image chosen for its state.
    QCOMPARE(canvas.pixelColor(subLine.center()), testColour(orientation, subLineImage));
    QCOMPARE(canvas.pixelColor(addLine.center()), testColour(orientation, addLineImage));
    QCOMPARE(canvas.pixelColor(slider.center()), testColour(orientation, sliderImage));
    // A point two pixels inside the groove's corner must show the groove image, and the next check
    // makes sure the slider does not cover that point.
    const QPoint inGroove = groove.topLeft() + QPoint(2, 2);
    QVERIFY(!slider.contains(inGroove));
    QCOMPARE(canvas.pixelColor(inGroove), testColour(orientation, ScrollBarImages::Groove));
    // Nothing outside the bar is touched.
    QCOMPARE(canvas.pixelColor(option.rect.bottomRight() + QPoint(3, 3)).alpha(), 0);
    if (!origin.isNull())
        QCOMPARE(canvas.pixelColor(0, 0).alpha(), 0);
}

void TestMahjongStyle::missingImagesDrawNothingAndSharedSetStays()
{
    // Make sure the shared set is read from the test images before the path changes.
    QCOMPARE(ScrollBarImages::shared(Qt::Vertical).pixmaps[0].toImage().pixelColor(7, 7), testColour(Qt::Vertical, 0));

    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // An empty folder, so loading from "resources:" finds no files.
    QDir::setSearchPaths(QStringLiteral("resources"), { empty.path() });
    const auto restore = qScopeGuard([&] { QDir::setSearchPaths(QStringLiteral("resources"), { m_images.path() }); });

    // load reads the files again on each call, unlike shared, so every pixmap comes back null
    // here.
    const ScrollBarImages missing = ScrollBarImages::load(Qt::Vertical);
    for (int index = 0; index < ScrollBarImages::Count; ++index)
        QVERIFY2(missing.pixmaps[index].isNull(), qPrintable(QString::number(index)));
    // The margins do not depend on the files: 5-pixel ends along the bar's length and 3-pixel
    // sides across it.
    QCOMPARE(missing.margins, (NinePatchMargins { 5, 3, 5, 3 }));
    QCOMPARE(ScrollBarImages::load(Qt::Horizontal).margins, (NinePatchMargins { 3, 5, 3, 5 }));

    // Already read once: the shared set does not go back to the files.
    QCOMPARE(ScrollBarImages::shared(Qt::Vertical).pixmaps[0].toImage().pixelColor(7, 7), testColour(Qt::Vertical, 0));
}

void TestMahjongStyle::bundlesCarryArt_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width"); // 0: any
    QTest::addColumn<int>("height"); // 0: any
    QTest::addColumn<QByteArray>("format");

    // Every bundle must carry the same full set of art under its own resource root.
    for (const char* bundle : { "default", "ferrowick" }) {
        const QString root = QStringLiteral(":/%1/").arg(QLatin1String(bundle));
        for (const char* state : { "normal", "hover", "active" }) {
            for (const char* part : { "up", "down" }) {
                const QString name
                    = QStringLiteral("scroll-vert-%1-%2.png").arg(QLatin1String(part), QLatin1String(state));
                // Arrow images are 15x15 PNG files.
                QTest::addRow("%s %s", bundle, qPrintable(name)) << root + name << 15 << 15 << QByteArray("png");
            }
            for (const char* part : { "left", "right" }) {
                const QString name
                    = QStringLiteral("scroll-horiz-%1-%2.png").arg(QLatin1String(part), QLatin1String(state));
                QTest::addRow("%s %s", bundle, qPrintable(name)) << root + name << 15 << 15 << QByteArray("png");
            }
            // Nine-patch images: 15 across, long enough for both 5-pixel ends and a middle.
            const QString vertical = QStringLiteral("scroll-vert-drag-%1.png").arg(QLatin1String(state));
            QTest::addRow("%s %s", bundle, qPrintable(vertical)) << root + vertical << 15 << 30 << QByteArray("png");
            const QString horizontal = QStringLiteral("scroll-horiz-drag-%1.png").arg(QLatin1String(state));
            QTest::addRow("%s %s", bundle, qPrintable(horizontal))
                << root + horizontal << 30 << 15 << QByteArray("png");
        }
        QTest::addRow("%s vertical groove", bundle)
            << root + QStringLiteral("scroll-vert-empty-normal.png") << 15 << 30 << QByteArray("png");
        QTest::addRow("%s horizontal groove", bundle)
            << root + QStringLiteral("scroll-horiz-empty-normal.png") << 30 << 15 << QByteArray("png");
        QTest::addRow("%s wood background", bundle)
            << root + QStringLiteral("woodbg.jpg") << 0 << 0 << QByteArray("jpeg");
    }
}

void TestMahjongStyle::bundlesCarryArt()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QByteArray, format);

    QImageReader reader(path);
    // The reader reports the format found from the file's contents, so a file with the wrong
    // extension fails here.
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    if (width > 0)
        QCOMPARE(image.width(), width);
    if (height > 0)
        QCOMPARE(image.height(), height);
    // PNG art must carry an alpha channel.
    if (format == "png")
        QVERIFY(image.hasAlphaChannel());
    else
        QCOMPARE_GE(qMin(image.width(), image.height()), 64);
}

void TestMahjongStyle::partnerArtDiffersFromDefault_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("wood background") << QStringLiteral("woodbg.jpg");
    QTest::addRow("vertical slider") << QStringLiteral("scroll-vert-drag-normal.png");
}

void TestMahjongStyle::partnerArtDiffersFromDefault()
{
    // Otherwise nobody could tell whether the partner copy won the search-path lookup.
    QFETCH(QString, name);
    const QImage common(QStringLiteral(":/default/") + name);
    const QImage partner(QStringLiteral(":/ferrowick/") + name);
    QVERIFY(!common.isNull());
    QVERIFY(!partner.isNull());
    // QImage comparison looks at the pixels, so the two copies must actually differ in content.
    QVERIFY(common != partner);
}

void TestMahjongStyle::clientPalette()
{
    QPalette base;
    base.setBrush(QPalette::Window, QColor(10, 20, 30));
    base.setBrush(QPalette::Inactive, QPalette::Window, QColor(40, 50, 60));
    base.setBrush(QPalette::Base, QColor(70, 80, 90));
    // Only the Window brush is meant to change, and to a fully transparent colour.
    const QPalette palette = mj::clientPalette(base);
    for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        // Checked in every colour group, including the Inactive group that the base palette sets
        // to its own colour.
        QCOMPARE(palette.brush(group, QPalette::Window).color().alpha(), 0);
        // Only the window background goes: text and fields keep the base's colours.
        QCOMPARE(palette.brush(group, QPalette::Base), base.brush(group, QPalette::Base));
        QCOMPARE(palette.brush(group, QPalette::WindowText), base.brush(group, QPalette::WindowText));
    }
}

void TestMahjongStyle::clientStyleSheet_data()
{
    QTest::addColumn<QString>("custom");
    QTest::addColumn<QString>("expected");
    const QString standard = QStringLiteral("QLabel { color: red; }\n");
    // A null custom sheet means no customui.css is written, and the result is the default sheet
    // alone.
    QTest::addRow("default alone") << QString() << standard;
    QTest::addRow("partner after default")
        << QStringLiteral("QLabel { color: blue; }\n") << standard + QStringLiteral("QLabel { color: blue; }\n");
}

void TestMahjongStyle::clientStyleSheet()
{
    QFETCH(QString, custom);
    QFETCH(QString, expected);
    QTemporaryDir sheets;
    QVERIFY(sheets.isValid());
    const auto write = [&](const char* name, const QString& text) {
        QFile file(sheets.filePath(QLatin1String(name)));
        // Succeeds only if the file opens and every UTF-8 byte is written.
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
    };
    QVERIFY(write("defaultui.css", QStringLiteral("QLabel { color: red; }\n")));
    if (!custom.isNull())
        QVERIFY(write("customui.css", custom));
    // The earlier paths are saved so the guard can restore the test images that initTestCase set
    // up.
    const QStringList before = QDir::searchPaths(QStringLiteral("resources"));
    const auto restore = qScopeGuard([&] { QDir::setSearchPaths(QStringLiteral("resources"), before); });
    QDir::setSearchPaths(QStringLiteral("resources"), { sheets.path() });
    // Both sheets are read through "resources:", which now points only at the temporary folder.
    QCOMPARE(mj::clientStyleSheet(), expected);
}

MJ_TEST_MAIN(TestMahjongStyle)
#include "tst_mahjongstyle.moc"
