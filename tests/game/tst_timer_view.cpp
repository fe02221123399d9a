// The turn timer: how often it repaints, what its pie and its counter draw against a clock
// the test holds, when its timer stops, and the look a style sheet gives it by name.
#include "domain/ServerTypes.h"
#include "game/TimerView.h"
#include "table/GameClock.h"

#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>

#include <functional>

namespace {

// A clock the test moves by hand. now() returns the stored time until advance changes it, and in()
// reads times relative to it without moving it. Paints therefore measure a span against a time the
// test chose, not the system time.
class TestClock final : public GameClock {
public:
    QDateTime current = QDateTime(QDate(2026, 3, 1), QTime(23, 59, 50), Qt::UTC);
    QDateTime now() const override { return current; }
    void advance(qint64 ms) { current = current.addMSecs(ms); }
    QDateTime in(qint64 ms) const { return current.addMSecs(ms); }
};

// The view's repaint timer, found among its children. The tests read its activity and interval as
// the view's ticking.
QTimer* repaintTimer(TimerView& view)
{
    return view.findChild<QTimer*>();
}

// Paints the view on a clear image, as its paint event draws it.
QImage render(TimerView& view)
{
    // QWidget::DrawWindowBackground is left out of the flags, so no background is painted and
    // every pixel the view leaves alone stays transparent. isClear and the clear points rely on
    // that.
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool isClear(const QImage& image)
{
    // Clear means every pixel has alpha zero; any painted pixel, however faint, fails.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

bool isColour(const QImage& image, QPoint at, QColor colour)
{
    // An exact match with no tolerance, so callers pick points well inside an area rather than on
    // an antialiased edge.
    return image.pixelColor(at) == colour;
}

// The counter's text as a view with this font and pen must draw it.
QImage counterText(const TimerView& view, const QString& text)
{
    // Drawn with the view's font, foreground colour, antialiasing and centred alignment, because
    // counterRoundsToNearestSecond compares pixel for pixel. An empty text leaves the image clear,
    // standing for a counter that draws nothing.
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (text.isEmpty())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(view.font());
    painter.setPen(view.palette().color(view.foregroundRole()));
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

struct LocaleScope {
    // Default-constructed before the constructor's body runs, so it holds the default locale from
    // before this scope. The destructor puts it back so later rows and tests keep that default.
    QLocale previous;
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous); }
};

// The pie's colour in the pie tests, matched exactly at chosen points.
const QColor blue(0, 0, 255);
// What a point covered only by the shadow must read: black at alpha 64.
const QColor shadow(0, 0, 0, 64);

}

using SpanSetter = std::function<void(TimerView&, const TestClock&)>;
// Lets SpanSetter serve as a QTest data column.
Q_DECLARE_METATYPE(SpanSetter)

class TestTimerView : public QObject {
    Q_OBJECT

private slots:
    void repaintInterval_data();
    void repaintInterval();
    void counterRoundsToNearestSecond_data();
    void counterRoundsToNearestSecond();
    void pieLeavesRoomForShadow_data();
    void pieLeavesRoomForShadow();
    void gradientRunsOutRed();
    void nothingDrawn_data();
    void nothingDrawn();
    void countsFromNowWithoutStart_data();
    void countsFromNowWithoutStart();
    void timerStopsAtFirstPaintAfterEnd();
    void unshownTimerStopsTicking();
    void timerPausesBehindAnotherPage();
    void styleSheetSetsLookByName();
    void pictures();
};

void TestTimerView::repaintInterval_data()
{
    QTest::addColumn<TimerView::DisplayType>("displayType");
    QTest::addColumn<qint64>("spanMs");
    QTest::addColumn<int>("interval");

    // The rows fix the pie's interval as the span in milliseconds divided by 100, with a floor of
    // 100. 30000 gives 300, 20199 gives 201 and 10099 gives 100, while 5000 and 1 fall to the
    // floor. The counter ticks every 1000 ms whatever the span.
    QTest::addRow("pie 30 s") << TimerView::DEC_PIE << qint64(30000) << 300;
    QTest::addRow("pie 5 s") << TimerView::DEC_PIE << qint64(5000) << 100;
    QTest::addRow("pie 10.099 s") << TimerView::DEC_PIE << qint64(10099) << 100;
    QTest::addRow("pie 20.199 s") << TimerView::DEC_PIE << qint64(20199) << 201;
    QTest::addRow("pie 1 ms") << TimerView::DEC_PIE << qint64(1) << 100;
    QTest::addRow("counter 30 s") << TimerView::DEC_COUNTER << qint64(30000) << 1000;
    QTest::addRow("counter 5 s") << TimerView::DEC_COUNTER << qint64(5000) << 1000;
    QTest::addRow("counter 400 ms") << TimerView::DEC_COUNTER << qint64(400) << 1000;
}

void TestTimerView::repaintInterval()
{
    QFETCH(TimerView::DisplayType, displayType);
    QFETCH(qint64, spanMs);
    QFETCH(int, interval);

    TestClock clock;
    TimerView view(nullptr, {}, displayType);
    view.setClock(&clock);
    // No span has been set yet, so the timer has not started.
    QVERIFY(!repaintTimer(view)->isActive());

    // Started by an earlier span, the interval follows the new one.
    view.setTimeSpan(TimeSpan(clock.now(), clock.in(3600000)));
    view.setTimeSpan(TimeSpan(clock.now(), clock.in(spanMs)));
    QVERIFY(repaintTimer(view)->isActive());
    QCOMPARE(repaintTimer(view)->interval(), interval);

    // The display type counts when the span is set, not later.
    view.setDisplayType(displayType == TimerView::DEC_PIE ? TimerView::DEC_COUNTER : TimerView::DEC_PIE);
    QCOMPARE(repaintTimer(view)->interval(), interval);
}

void TestTimerView::counterRoundsToNearestSecond_data()
{
    QTest::addColumn<qint64>("leftMs");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");

    // The counter rounds half a second up. 499 ms left shows nothing, 500 and 1499 show 1, and
    // 1500 shows 2; at zero or below nothing is drawn.
    QTest::addRow("499 ms") << qint64(499) << "C" << QString();
    QTest::addRow("500 ms") << qint64(500) << "C"
                            << "1";
    QTest::addRow("1499 ms") << qint64(1499) << "C"
                             << "1";
    QTest::addRow("1500 ms") << qint64(1500) << "C"
                             << "2";
    QTest::addRow("ended") << qint64(0) << "C" << QString();
    QTest::addRow("long past") << qint64(-4000) << "C" << QString();
    // 1234567 ms rounds to 1235 s, written with the default locale's digit grouping. The "C" rows
    // above show plain digits.
    QTest::addRow("grouped digits") << qint64(1234567) << "en_US"
                                    << "1,235";
}

void TestTimerView::counterRoundsToNearestSecond()
{
    QFETCH(qint64, leftMs);
    QFETCH(QString, locale);
    QFETCH(QString, shown);

    // Keeps the row's locale as the default for the whole test and restores the old one on
    // leaving.
    const LocaleScope scope { QLocale(locale) };
    TestClock clock;
    TimerView view(nullptr, {}, TimerView::DEC_COUNTER);
    view.setClock(&clock);
    // A fixed size and a pixel-sized font fix where the digits fall, so the view's drawing and the
    // reference line up pixel for pixel.
    view.resize(60, 24);
    QFont font = view.font();
    font.setPixelSize(16);
    view.setFont(font);
    // The span began a minute ago, so only the time left until its end decides the number.
    view.setTimeSpan(TimeSpan(clock.in(-60000), clock.in(leftMs)));

    const QImage drawn = render(view);
    QCOMPARE(drawn, counterText(view, shown));
    // The reference would hide a fault if it drew nothing itself.
    QCOMPARE(isClear(drawn), shown.isEmpty());
}

void TestTimerView::pieLeavesRoomForShadow_data()
{
    QTest::addColumn<int>("shadowOffset");
    QTest::addColumn<QList<QPoint>>("pie");
    // Points covered by the shadow alone lie outside the pie's square but inside the same circle
    // moved by the offset. For example, 31, 20 is about 11 pixels right of that circle's centre
    // near 20, 20.
    QTest::addColumn<QList<QPoint>>("shadowOnly");
    QTest::addColumn<QList<QPoint>>("clear");

    // 35 x 35: with offset 5 the pie fills the circle of the top-left 30 x 30 square.
    QTest::addRow("offset 5") << 5 << QList<QPoint> { { 15, 15 }, { 1, 15 }, { 28, 15 }, { 15, 1 }, { 15, 28 } }
                              << QList<QPoint> { { 31, 20 }, { 20, 31 }, { 32, 24 } }
                              << QList<QPoint> { { 0, 0 }, { 34, 0 }, { 0, 34 }, { 33, 33 } };
    // Without a shadow the pie fills the circle of the whole 35 x 35 square, centred near 17, 17,
    // and only the corners stay clear.
    QTest::addRow("no shadow") << 0 << QList<QPoint> { { 17, 17 }, { 1, 17 }, { 32, 17 }, { 17, 32 } }
                               << QList<QPoint> {} << QList<QPoint> { { 0, 0 }, { 34, 0 }, { 0, 34 }, { 34, 34 } };
}

void TestTimerView::pieLeavesRoomForShadow()
{
    QFETCH(int, shadowOffset);
    QFETCH(QList<QPoint>, pie);
    QFETCH(QList<QPoint>, shadowOnly);
    QFETCH(QList<QPoint>, clear);

    TestClock clock;
    TimerView view(nullptr, {}, TimerView::DEC_PIE, TimerView::PIE_COLOR);
    view.setClock(&clock);
    view.resize(35, 35);
    view.setSolidColor(blue);
    view.setShadowOffset(shadowOffset);
    view.setTimeSpan(TimeSpan(clock.now(), clock.in(10000)));

    // Each listed point is checked on one render, and a failure names the point.
    const QImage image = render(view);
    for (const QPoint& at : pie)
        QVERIFY2(isColour(image, at, blue), qPrintable(QStringLiteral("pie at %1,%2").arg(at.x()).arg(at.y())));
    for (const QPoint& at : shadowOnly)
        QVERIFY2(isColour(image, at, shadow), qPrintable(QStringLiteral("shadow at %1,%2").arg(at.x()).arg(at.y())));
    for (const QPoint& at : clear)
        QVERIFY2(qAlpha(image.pixel(at)) == 0, qPrintable(QStringLiteral("clear at %1,%2").arg(at.x()).arg(at.y())));

    // No trace of the pie's colour outside its square.
    const QRect square(0, 0, 35 - shadowOffset, 35 - shadowOffset);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qBlue(image.pixel(x, y)) != 0)
                QVERIFY2(square.contains(x, y), qPrintable(QStringLiteral("pie colour at %1,%2").arg(x).arg(y)));
        }
    }
}

void TestTimerView::gradientRunsOutRed()
{
    TestClock clock;
    // A default view: a gradient pie, as styleSheetSetsLookByName reads the defaults, with no
    // shadow.
    TimerView view;
    view.setClock(&clock);
    view.resize(40, 40);
    // A 40 s span, so advancing 30 s below leaves a quarter.
    view.setTimeSpan(TimeSpan(clock.now(), clock.in(40000)));

    // Whole: red just counter-clockwise of twelve o'clock, white just clockwise of it.
    const QPoint beforeTwelve(16, 4);
    // The two points sit on either side of the top centre of the 40 x 40 pie.
    const QPoint afterTwelve(25, 4);
    const QPoint nineOClock(4, 18);
    const QPoint sixOClock(20, 34);
    QImage image = render(view);
    QColor red = image.pixelColor(beforeTwelve);
    // Thresholds rather than exact colours, since the gradient's colour changes around the pie.
    QVERIFY2(red.red() > 200 && red.green() < 80 && red.blue() < 40, qPrintable(red.name()));
    const QColor white = image.pixelColor(afterTwelve);
    QVERIFY2(white.red() > 220 && white.green() > 220 && white.blue() > 200, qPrintable(white.name()));

    // A quarter left: only the quarter from twelve to nine o'clock remains, still red at twelve.
    clock.advance(30000);
    image = render(view);
    red = image.pixelColor(beforeTwelve);
    QVERIFY2(red.red() > 200 && red.green() < 80 && red.blue() < 40, qPrintable(red.name()));
    // Three pixels above nine o'clock, inside the remaining quarter rather than on its edge. The
    // pie has given up the rest clockwise from twelve, so the points just right of twelve and at
    // six o'clock are clear.
    QCOMPARE(qAlpha(image.pixel(nineOClock.x(), nineOClock.y() - 3)), 255);
    QCOMPARE(qAlpha(image.pixel(afterTwelve)), 0);
    QCOMPARE(qAlpha(image.pixel(sixOClock)), 0);
}

void TestTimerView::nothingDrawn_data()
{
    QTest::addColumn<TimerView::DisplayType>("displayType");
    QTest::addColumn<SpanSetter>("setSpan");
    QTest::addColumn<bool>("activeBeforePaint");

    // The four setters are a span that ended a second ago, one that ends before it starts, a
    // running span cleared by a default span, and a running span whose end moves into the past.
    const SpanSetter ended = [](TimerView& view, const TestClock& clock) {
        view.setTimeSpan(TimeSpan(clock.in(-10000), clock.in(-1000)));
    };
    const SpanSetter endBeforeStart
        = [](TimerView& view, const TestClock& clock) { view.setTimeSpan(TimeSpan(clock.now(), clock.in(-5000))); };
    const SpanSetter cleared = [](TimerView& view, const TestClock& clock) {
        view.setTimeSpan(TimeSpan(clock.now(), clock.in(20000)));
        view.setTimeSpan(TimeSpan());
    };
    const SpanSetter endTimePassed = [](TimerView& view, const TestClock& clock) {
        view.setTimeSpan(TimeSpan(clock.now(), clock.in(20000)));
        view.setEndTime(clock.in(-1));
    };

    // Only a span ending before its start never starts the timer. The others start it, and it runs
    // until a paint finds nothing to draw.
    QTest::addRow("pie at fraction 0") << TimerView::DEC_PIE << ended << true;
    QTest::addRow("pie ending before its start") << TimerView::DEC_PIE << endBeforeStart << false;
    QTest::addRow("pie cleared by a default span") << TimerView::DEC_PIE << cleared << true;
    QTest::addRow("pie given a past end") << TimerView::DEC_PIE << endTimePassed << true;
    QTest::addRow("counter cleared by a default span") << TimerView::DEC_COUNTER << cleared << true;
    QTest::addRow("counter ending before its start") << TimerView::DEC_COUNTER << endBeforeStart << false;
}

void TestTimerView::nothingDrawn()
{
    QFETCH(TimerView::DisplayType, displayType);
    QFETCH(SpanSetter, setSpan);
    QFETCH(bool, activeBeforePaint);

    TestClock clock;
    TimerView view(nullptr, {}, displayType);
    view.setClock(&clock);
    view.resize(35, 35);
    // A shadow offset is set as well, so a stray shadow would also spoil the clear image.
    view.setShadowOffset(5);
    setSpan(view, clock);

    // A span that was running keeps its timer until the next paint.
    QCOMPARE(repaintTimer(view)->isActive(), activeBeforePaint);
    QVERIFY(isClear(render(view)));
    QVERIFY(!repaintTimer(view)->isActive());
}

void TestTimerView::countsFromNowWithoutStart_data()
{
    QTest::addColumn<SpanSetter>("setSpan");

    // A span with a null start and an end set alone both count from the clock's now. Their 30 s
    // gets the interval of 300 that a started 30 s span gets.
    QTest::addRow("span without start") << SpanSetter(
        [](TimerView& view, const TestClock& clock) { view.setTimeSpan(TimeSpan(QDateTime(), clock.in(30000))); });
    QTest::addRow("end time") << SpanSetter(
        [](TimerView& view, const TestClock& clock) { view.setEndTime(clock.in(30000)); });
}

void TestTimerView::countsFromNowWithoutStart()
{
    QFETCH(SpanSetter, setSpan);

    TestClock clock;
    TimerView view(nullptr, {}, TimerView::DEC_PIE, TimerView::PIE_COLOR);
    view.setClock(&clock);
    view.setSolidColor(blue);
    view.resize(30, 30);
    setSpan(view, clock);
    QCOMPARE(repaintTimer(view)->interval(), 300);

    QImage image = render(view);
    // Points right and left of centre in the 30 x 30 pie; both are covered while the whole span
    // remains.
    QVERIFY(isColour(image, { 25, 15 }, blue));
    QVERIFY(isColour(image, { 4, 15 }, blue));

    // Halfway: the left half remains.
    clock.advance(15000);
    image = render(view);
    // With half the time gone the pie keeps its left half, so it empties clockwise from twelve.
    QVERIFY(isColour(image, { 4, 15 }, blue));
    QCOMPARE(qAlpha(image.pixel(25, 15)), 0);
}

// A view never shown (a table made behind another page) paints nothing: it stops at its first
// tick rather than ticking to the end of its span.
void TestTimerView::unshownTimerStopsTicking()
{
    // Never shown, so no paint ever comes. The first tick, due after 300 ms, must stop the timer,
    // and the wait below allows up to 2000 ms for it.
    TestClock clock;
    TimerView view;
    view.setClock(&clock);
    view.resize(20, 20);
    view.setTimeSpan(TimeSpan(clock.now(), clock.in(30000)));
    QTimer* timer = repaintTimer(view);
    QVERIFY(timer->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 2000);
    // Shown before the end, it ticks at its own pace.
    view.show();
    // Showing the view starts the timer again at once, at the interval of the 30 s span set
    // before.
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 300);
}

// On a page behind another the view shows nothing and ticks not at all; shown again it keeps
// its own pace, or stays still when its span ended meanwhile.
void TestTimerView::timerPausesBehindAnotherPage()
{
    TestClock clock;
    QStackedWidget pages;
    pages.resize(40, 40);
    // The stack owns both pages and the page owns the view, so all are freed with pages.
    auto* page = new QWidget;
    auto* other = new QWidget;
    pages.addWidget(page);
    pages.addWidget(other);
    auto* view = new TimerView(page);
    view->setClock(&clock);
    view->resize(20, 20);
    pages.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pages));
    view->setTimeSpan(TimeSpan(clock.now(), clock.in(30000)));
    QTimer* timer = repaintTimer(*view);
    QCOMPARE(timer->interval(), 300);
    // Three ticks pass while the view is on show, and the timer keeps running because the shown
    // view is painted.
    QTest::qWait(3 * 300);
    QVERIFY(timer->isActive());

    pages.setCurrentWidget(other);
    // Hiding the page stops the timer at once, with no tick needed; showing the page starts it
    // again.
    QVERIFY(!timer->isActive());
    pages.setCurrentWidget(page);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 300);

    // A span set out of sight waits for the view to show.
    pages.setCurrentWidget(other);
    view->setTimeSpan(TimeSpan(clock.now(), clock.in(10000)));
    QVERIFY(!timer->isActive());
    pages.setCurrentWidget(page);
    QVERIFY(timer->isActive());
    // The new 10 s span gives 100 by the pie rule, applied only when the page shows again.
    QCOMPARE(timer->interval(), 100);

    // Over while out of sight: shown, it shows the end and ticks no more.
    pages.setCurrentWidget(other);
    // One millisecond past the end. The timer is checked right after the page shows, with no paint
    // in between, so the view finds the span over as it is shown.
    clock.advance(10001);
    pages.setCurrentWidget(page);
    QVERIFY(!timer->isActive());
}

void TestTimerView::timerStopsAtFirstPaintAfterEnd()
{
    TestClock clock;
    TimerView view;
    view.setClock(&clock);
    view.resize(20, 20);
    view.setTimeSpan(TimeSpan(clock.now(), clock.in(2000)));
    QTimer* timer = repaintTimer(view);
    QVERIFY(timer->isActive());

    // At the end itself the view still paints once more.
    clock.advance(2000);
    render(view);
    QVERIFY(timer->isActive());

    // Past the end, advancing the clock alone leaves the timer running; only the paint after it
    // stops the timer.
    clock.advance(1);
    QVERIFY(timer->isActive());
    render(view);
    QVERIFY(!timer->isActive());

    // A later span starts it again.
    view.setTimeSpan(TimeSpan(clock.now(), clock.in(60000)));
    QVERIFY(timer->isActive());
    // 60000 ms gives 600 by the pie rule.
    QCOMPARE(timer->interval(), 600);
    // A fresh span draws again, and painting it while time remains keeps the timer going.
    QVERIFY(!isClear(render(view)));
    QVERIFY(timer->isActive());

    // The timer drives repaints: each tick paints the view, so it stops on its own.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Past the end with the view on screen, the next tick's paint stops the timer, within a few
    // 600 ms ticks of the 3000 ms wait.
    clock.advance(60001);
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 3000);
}

void TestTimerView::styleSheetSetsLookByName()
{
    QWidget parent;
    // Owned by parent, so the style sheet set on parent reaches it through its object name.
    auto* view = new TimerView(&parent);
    view->setObjectName(QStringLiteral("nextRoundTimer"));
    // The defaults before any style applies.
    QCOMPARE(view->displayType(), TimerView::DEC_PIE);
    QCOMPARE(view->pieType(), TimerView::PIE_GRADIENT);
    QCOMPARE(view->solidColor(), QColor(Qt::white));
    QCOMPARE(view->shadowOffset(), 0);

    // qproperty- entries set the view's properties by name, and enum values by their names. This
    // works only for properties and enums the view registers with the meta-object system.
    parent.setStyleSheet(QStringLiteral("#nextRoundTimer { qproperty-displayType: DEC_COUNTER; "
                                        "qproperty-pieType: PIE_COLOR; qproperty-solidColor: rgb(210, 233, 218); "
                                        "qproperty-shadowOffset: 5; }"));
    // Polishing applies the sheet now; otherwise the properties change only when the view is
    // polished, as on show.
    view->ensurePolished();
    QCOMPARE(view->displayType(), TimerView::DEC_COUNTER);
    QCOMPARE(view->pieType(), TimerView::PIE_COLOR);
    QCOMPARE(view->solidColor(), QColor(210, 233, 218));
    QCOMPARE(view->shadowOffset(), 5);
}

void TestTimerView::pictures()
{
    TestClock clock;
    QWidget strip;
    strip.setStyleSheet(QStringLiteral("QWidget { background: #2a180e; color: rgb(255,244,189); }"));
    // Lets a plain QWidget paint its style-sheet background, which it otherwise does not.
    strip.setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(&strip);

    // Each view is 35 x 35, with its own shadow, a 20 s span with leftMs still to go, and a bold
    // 11 px font for the counter.
    auto add = [&](TimerView::DisplayType type, TimerView::PieType pie, int shadow, qint64 leftMs) {
        auto* view = new TimerView(&strip, {}, type, pie);
        view->setClock(&clock);
        view->setFixedSize(35, 35);
        view->setShadowOffset(shadow);
        view->setSolidColor(QColor(210, 233, 218));
        // The span starts leftMs - 20000 ms from now. So 18000 left is a pie a tenth gone, and
        // 4000 left is four fifths gone.
        view->setTimeSpan(TimeSpan(clock.in(leftMs - 20000), clock.in(leftMs)));
        QFont font = view->font();
        font.setPixelSize(11);
        font.setBold(true);
        view->setFont(font);
        layout->addWidget(view);
        return view;
    };
    add(TimerView::DEC_PIE, TimerView::PIE_GRADIENT, 5, 18000);
    add(TimerView::DEC_PIE, TimerView::PIE_GRADIENT, 5, 4000);
    add(TimerView::DEC_PIE, TimerView::PIE_GRADIENT, 0, 11000);
    add(TimerView::DEC_PIE, TimerView::PIE_COLOR, 0, 15000);
    // The counter with 12400 ms left shows 12, by the rounding counterRoundsToNearestSecond
    // checks.
    add(TimerView::DEC_COUNTER, TimerView::PIE_GRADIENT, 0, 12400);

    // The strip is sized to its layout's hint before the grab.
    strip.resize(strip.sizeHint());
    // Checks only that the grab yields an image, not what it shows.
    QVERIFY(!mjtest::grab(&strip, QStringLiteral("timer-views")).isEmpty());
}

MJ_TEST_MAIN(TestTimerView)
#include "tst_timer_view.moc"
