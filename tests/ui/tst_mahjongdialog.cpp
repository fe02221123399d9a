/*
 * Tests MahjongDialog as a child frame that holds one content widget inside a parent widget,
 * covering its top bar, title and close button, dragging by the top bar, centring, size limits and
 * closing. Each test builds a Fixture, which shows a 600x400 parent, puts a SizedContent titled
 * "Table 7" into a new frame, shows the frame, and leaves it 250x150 at (100, 100). Mouse input is
 * sent by sendMouse straight to the frame, so press, move and release arrive in exactly the order
 * a test sends them. TitleChangeCounter filters count the title-change events that reach a widget
 * after the fixture is built.
 */
#include "support/TestEnv.h"
#include "ui/MahjongDialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include <memory>

namespace {

// A content widget that asks for a fixed size but accepts less.
class SizedContent : public QWidget {
public:
    explicit SizedContent(QSize hint, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_hint(hint)
    {
    }
    QSize sizeHint() const override { return m_hint; }
    // The small minimum lets contentLargerThanParentIsCapped squeeze the frame into a 300x200
    // parent, even though the frame is asked for 800x600 and the content hints at 200x100.
    QSize minimumSizeHint() const override { return QSize(20, 20); }

private:
    QSize m_hint;
};

// Counts the title changes a widget receives.
class TitleChangeCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange)
            ++count;
        // Returning false lets the event carry on to the widget, so counting never stops the title
        // change itself.
        return false;
    }
};

// The event is sent synchronously, so the frame has handled it when this returns and the test can
// read pos() or isDragging() at once.
void sendMouse(
    QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint local, Qt::MouseButtons held = Qt::NoButton)
{
    const QPointF global = widget->mapToGlobal(QPointF(local));
    // A press carries its own button in the held set; moves and releases use the caller's set,
    // which defaults to none, as after a release.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : held;
    QMouseEvent event(type, QPointF(local), global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Moves the pointer, a button held, to a point of the frame's parent.
void dragTo(MahjongDialog* frame, QPoint inParent, Qt::MouseButtons held = Qt::LeftButton)
{
    // Converted with the frame's current position, so every move is given in parent coordinates
    // however far the frame has already moved.
    sendMouse(frame, QEvent::MouseMove, Qt::NoButton, frame->mapFromParent(inParent), held);
}

// Owns only the parent; the frame is created as its Qt child, so destroying the parent at the end
// of a test destroys the frame too.
struct Fixture {
    std::unique_ptr<QWidget> parent;
    MahjongDialog* frame = nullptr;
    QWidget* content = nullptr;

    explicit Fixture(MahjongDialog::Options options = {}, QSize parentSize = QSize(600, 400))
        : parent(std::make_unique<QWidget>())
    {
        parent->resize(parentSize);
        // The parent is shown first so that the frame, a child widget, becomes visible when shown;
        // the isVisible checks depend on this.
        parent->show();
        frame = new MahjongDialog(parent.get(), options);
        content = new SizedContent(QSize(200, 100), frame);
        content->setWindowTitle(QStringLiteral("Table 7"));
        frame->setContent(content);
        frame->showAndRaise(false);
        frame->resize(250, 150);
        // Moved after the resize because a resize shifts the frame to keep its centre (see
        // resizeKeepsCentre); this order leaves it exactly at (100, 100), where the no-drag tests
        // expect it.
        frame->move(100, 100);
    }

    // The bar's geometry is in frame coordinates, so its centre can be passed to sendMouse as a
    // press point on the bar.
    QPoint topBarPoint() const { return frame->topBar()->geometry().center(); }
};

}

// QtTest runs each private slot as a test; each slot ending in _data supplies the rows for the
// test of the same name.
class TestMahjongDialog : public QObject {
    Q_OBJECT

private slots:
    void objectNames();
    void options_data();
    void options();
    void contentTitleShownOnce();
    void frameTitleReachesContent();
    void dragFollowsPointer();
    void dragStopsOutsideParent();
    void dragFollowsParentResize();
    void pressThatDoesNotDrag_data();
    void pressThatDoesNotDrag();
    void releaseEndsDragging();
    void centerInParent_data();
    void centerInParent();
    void resizeKeepsCentre_data();
    void resizeKeepsCentre();
    void contentLargerThanParentIsCapped();
    void contentVisibilityFollowed();
    void closeButtonClosesFrame();
    void closingContentClosesFrame();
    void autoCenterFollowsParentResize();
};

void TestMahjongDialog::objectNames()
{
    QWidget parent;
    MahjongDialog frame(&parent);
    QCOMPARE(frame.objectName(), QStringLiteral("MahjongDialog"));
    QCOMPARE(frame.topBar()->objectName(), QStringLiteral("topBar"));
    QCOMPARE(frame.titleLabel()->objectName(), QStringLiteral("titleText"));
    QCOMPARE(frame.closeButton()->objectName(), QStringLiteral("closeButton"));
    QCOMPARE(frame.titleLabel()->parentWidget(), frame.topBar());
    QCOMPARE(frame.closeButton()->parentWidget(), frame.topBar());
    QVERIFY(!frame.isWindow());
    QCOMPARE(frame.windowFlags() & Qt::WindowType_Mask, Qt::Widget);
    // With no content set, the frame keeps the title "Form" and the label stays empty; the label
    // only shows a title after setContent, as contentTitleShownOnce checks.
    QCOMPARE(frame.windowTitle(), QStringLiteral("Form"));
    QVERIFY(frame.titleLabel()->text().isEmpty());
    QVERIFY(frame.closeButton()->text().isEmpty());
    QCOMPARE(frame.metaObject()->className(), "MahjongDialog");
}

void TestMahjongDialog::options_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("topBarShown");
    QTest::addColumn<bool>("closeButtonShown");
    QTest::addRow("none") << 0 << true << false;
    QTest::addRow("close button") << int(MahjongDialog::ShowCloseButton) << true << true;
    QTest::addRow("hidden top bar") << int(MahjongDialog::HideTopBar) << false << false;
    QTest::addRow("both") << int(MahjongDialog::ShowCloseButton | MahjongDialog::HideTopBar) << false << true;
}

void TestMahjongDialog::options()
{
    QFETCH(int, options);
    QFETCH(bool, topBarShown);
    QFETCH(bool, closeButtonShown);
    Fixture f { MahjongDialog::Options(options) };
    QVERIFY(f.frame->isVisible());
    QCOMPARE(f.frame->topBar()->isVisible(), topBarShown);
    // isHidden rather than isVisible, because in the "both" row the button is not hidden itself
    // but sits in a hidden top bar, so it is never visible.
    QCOMPARE(!f.frame->closeButton()->isHidden(), closeButtonShown);
}

void TestMahjongDialog::contentTitleShownOnce()
{
    Fixture f;
    QCOMPARE(f.frame->windowTitle(), QStringLiteral("Table 7"));
    QCOMPARE(f.frame->titleLabel()->text(), QStringLiteral("Table 7"));

    TitleChangeCounter frameCounter;
    TitleChangeCounter contentCounter;
    f.frame->installEventFilter(&frameCounter);
    f.content->installEventFilter(&contentCounter);
    f.content->setWindowTitle(QStringLiteral("Table 8"));
    QCOMPARE(f.frame->titleLabel()->text(), QStringLiteral("Table 8"));
    QCOMPARE(f.frame->windowTitle(), QStringLiteral("Table 8"));
    // Exactly one event each: the content's change reaches the frame's title and label without
    // echoing back to the content as a second change.
    QCOMPARE(frameCounter.count, 1);
    QCOMPARE(contentCounter.count, 1);
}

void TestMahjongDialog::frameTitleReachesContent()
{
    Fixture f;
    TitleChangeCounter frameCounter;
    f.frame->installEventFilter(&frameCounter);
    f.frame->setWindowTitle(QStringLiteral("Invite"));
    QCOMPARE(f.content->windowTitle(), QStringLiteral("Invite"));
    QCOMPARE(f.frame->titleLabel()->text(), QStringLiteral("Invite"));
    // One event only: passing the frame's new title down to the content does not come back as a
    // second change on the frame.
    QCOMPARE(frameCounter.count, 1);
}

void TestMahjongDialog::dragFollowsPointer()
{
    Fixture f;
    const QPoint press = f.topBarPoint();
    sendMouse(f.frame, QEvent::MouseButtonPress, Qt::LeftButton, press);
    QVERIFY(f.frame->isDragging());
    dragTo(f.frame, QPoint(300, 250));
    // The pressed point stays under the pointer: a pointer at parent point (300, 250) puts the
    // frame at (300, 250) minus the frame-local press point.
    QCOMPARE(f.frame->pos(), QPoint(300, 250) - press);
    dragTo(f.frame, QPoint(310, 240));
    QCOMPARE(f.frame->pos(), QPoint(310, 240) - press);
}

void TestMahjongDialog::dragStopsOutsideParent()
{
    Fixture f;
    const QPoint press = f.topBarPoint();
    sendMouse(f.frame, QEvent::MouseButtonPress, Qt::LeftButton, press);
    dragTo(f.frame, QPoint(590, 390));
    const QPoint lastInside = QPoint(590, 390) - press;
    QCOMPARE(f.frame->pos(), lastInside);

    // Out of the parent on each side: the frame stays put.
    for (const QPoint outside : { QPoint(650, 200), QPoint(-5, 200), QPoint(300, -1), QPoint(300, 400) }) {
        // (650, 200) lies right of the 600-wide parent, (-5, 200) left, (300, -1) above, and (300,
        // 400) on the row just past the last one, so the parent's edge is exclusive.
        dragTo(f.frame, outside);
        QCOMPARE(f.frame->pos(), lastInside);
    }
    // Back inside: it follows again.
    dragTo(f.frame, QPoint(200, 150));
    QCOMPARE(f.frame->pos(), QPoint(200, 150) - press);
}

void TestMahjongDialog::dragFollowsParentResize()
{
    Fixture f;
    const QPoint press = f.topBarPoint();
    sendMouse(f.frame, QEvent::MouseButtonPress, Qt::LeftButton, press);

    // Shrunk: a point of the old area that lies outside the new one no longer moves it.
    f.parent->resize(300, 200);
    const QPoint before = f.frame->pos();
    dragTo(f.frame, QPoint(400, 300));
    QCOMPARE(f.frame->pos(), before);
    dragTo(f.frame, QPoint(299, 199));
    // (299, 199) is the bottom-right pixel of the shrunk 300x200 parent, so it still counts as
    // inside and the frame follows.
    QCOMPARE(f.frame->pos(), QPoint(299, 199) - press);

    // Grown: the new area is open to the pointer.
    f.parent->resize(900, 700);
    dragTo(f.frame, QPoint(850, 650));
    QCOMPARE(f.frame->pos(), QPoint(850, 650) - press);
    // Resizing the parent twice during the drag does not end it.
    QVERIFY(f.frame->isDragging());
}

void TestMahjongDialog::pressThatDoesNotDrag_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("onTopBar");
    QTest::addRow("right button") << 0 << int(Qt::RightButton) << true;
    QTest::addRow("middle button") << 0 << int(Qt::MiddleButton) << true;
    QTest::addRow("below the top bar") << 0 << int(Qt::LeftButton) << false;
    QTest::addRow("hidden top bar") << int(MahjongDialog::HideTopBar) << int(Qt::LeftButton) << true;
}

void TestMahjongDialog::pressThatDoesNotDrag()
{
    QFETCH(int, options);
    QFETCH(int, button);
    QFETCH(bool, onTopBar);
    Fixture f { MahjongDialog::Options(options) };
    const QRect bar = f.frame->topBar()->geometry();
    // qMax keeps the press at least one pixel below the frame's top edge, so it lands inside the
    // frame even if the bar's centre would sit at or above that edge. The other branch presses two
    // pixels above the frame's bottom, below the bar.
    const QPoint press = onTopBar ? QPoint(bar.center().x(), qMax(1, bar.center().y()))
                                  : QPoint(bar.center().x(), f.frame->height() - 2);
    sendMouse(f.frame, QEvent::MouseButtonPress, Qt::MouseButton(button), press);
    QVERIFY(!f.frame->isDragging());
    dragTo(f.frame, QPoint(300, 250), Qt::MouseButtons(button));
    // Still the fixture's position: the move with the same button held did not shift the frame.
    QCOMPARE(f.frame->pos(), QPoint(100, 100));
}

void TestMahjongDialog::releaseEndsDragging()
{
    Fixture f;
    const QPoint press = f.topBarPoint();
    sendMouse(f.frame, QEvent::MouseButtonPress, Qt::LeftButton, press);
    sendMouse(f.frame, QEvent::MouseButtonRelease, Qt::LeftButton, press);
    // The release at the press point ends the drag, so the following move with the left button
    // reported as held leaves the frame where it is.
    QVERIFY(!f.frame->isDragging());
    dragTo(f.frame, QPoint(300, 250));
    QCOMPARE(f.frame->pos(), QPoint(100, 100));
}

void TestMahjongDialog::centerInParent_data()
{
    QTest::addColumn<QSize>("parentSize");
    QTest::addColumn<QSize>("frameSize");
    QTest::addColumn<QPoint>("expected");
    // Each position is (parent - frame) / 2 per axis: (600 - 200) / 2 = 200 and (400 - 100) / 2 =
    // 150. In the odd row, 401 / 2 and 301 / 2 also give 200 and 150.
    QTest::addRow("even") << QSize(600, 400) << QSize(200, 100) << QPoint(200, 150);
    QTest::addRow("odd difference truncates") << QSize(601, 401) << QSize(200, 100) << QPoint(200, 150);
    // Truncation toward zero: -101 / 2 is -50.
    QTest::addRow("larger than parent") << QSize(100, 100) << QSize(201, 150) << QPoint(-50, -25);
}

void TestMahjongDialog::centerInParent()
{
    QFETCH(QSize, parentSize);
    QFETCH(QSize, frameSize);
    QFETCH(QPoint, expected);
    QWidget parent;
    parent.resize(parentSize);
    MahjongDialog frame(&parent, MahjongDialog::HideTopBar);
    // A fixed size keeps the frame at the listed size, so the larger-than-parent row really is
    // wider than its parent: (100 - 150) / 2 = -25 for y.
    frame.setFixedSize(frameSize);
    frame.centerInParent();
    QCOMPARE(frame.pos(), expected);
}

void TestMahjongDialog::resizeKeepsCentre_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QSize>("growth");
    QTest::addColumn<QPoint>("expected");
    // The position moves by half the growth, truncated: 10 / 2 = 5 and 11 / 2 = 5 both give x =
    // 95, and -10 / 2 = -5 gives 105. In the clamped rows, 3 - 5 and 2 - 10 would be negative, so
    // the position stops at 0.
    QTest::addRow("10 px wider") << QPoint(100, 100) << QSize(10, 0) << QPoint(95, 100);
    QTest::addRow("11 px wider") << QPoint(100, 100) << QSize(11, 0) << QPoint(95, 100);
    QTest::addRow("10 px taller") << QPoint(100, 100) << QSize(0, 10) << QPoint(100, 95);
    QTest::addRow("10 px narrower") << QPoint(100, 100) << QSize(-10, 0) << QPoint(105, 100);
    QTest::addRow("clamped at the left") << QPoint(3, 100) << QSize(10, 0) << QPoint(0, 100);
    QTest::addRow("clamped at the top") << QPoint(100, 2) << QSize(0, 20) << QPoint(100, 0);
}

void TestMahjongDialog::resizeKeepsCentre()
{
    QFETCH(QPoint, start);
    QFETCH(QSize, growth);
    QFETCH(QPoint, expected);
    Fixture f;
    f.frame->move(start);
    // The growth is added to the fixture's 250x150, after the move, so the start position is the
    // one the centre rule works from.
    f.frame->resize(f.frame->size() + growth);
    QCOMPARE(f.frame->pos(), expected);
}

void TestMahjongDialog::contentLargerThanParentIsCapped()
{
    Fixture f(MahjongDialog::ShowCloseButton, QSize(300, 200));
    // A request far larger than the 300x200 parent is cut down; the assertion text prints the
    // width or height actually reached.
    f.frame->resize(800, 600);
    QVERIFY2(f.frame->width() <= 300, qPrintable(QString::number(f.frame->width())));
    QVERIFY2(f.frame->height() <= 200, qPrintable(QString::number(f.frame->height())));
}

void TestMahjongDialog::contentVisibilityFollowed()
{
    Fixture f;
    f.content->hide();
    // Hiding the content hides the frame with it, and showing the content shows the frame again,
    // still no wider than the parent.
    QVERIFY(f.frame->isHidden());
    f.content->show();
    QVERIFY(f.frame->isVisible());
    QVERIFY(f.frame->width() <= f.parent->width());
}

void TestMahjongDialog::closeButtonClosesFrame()
{
    Fixture f(MahjongDialog::ShowCloseButton);
    f.frame->closeButton()->click();
    QVERIFY(f.frame->isHidden());
}

void TestMahjongDialog::closingContentClosesFrame()
{
    Fixture f;
    // close() returns true when the content accepts closing; the frame then becomes hidden as
    // well.
    QVERIFY(f.content->close());
    QVERIFY(f.frame->isHidden());
}

void TestMahjongDialog::autoCenterFollowsParentResize()
{
    Fixture f;
    // Constructed with the frame and never referenced again; from then on every parent resize
    // recentres the frame.
    new AutoCenterToParent(f.frame);
    const QSize size = f.frame->size();
    f.parent->resize(800, 700);
    // For a 250x150 frame, an 800x700 parent gives ((800 - 250) / 2, (700 - 150) / 2) = (275,
    // 275).
    QCOMPARE(f.frame->pos(), QPoint((800 - size.width()) / 2, (700 - size.height()) / 2));
    f.parent->resize(500, 300);
    QCOMPARE(f.frame->pos(), QPoint((500 - size.width()) / 2, (300 - size.height()) / 2));
    // Smaller than the frame: centred all the same, at a negative position.
    f.parent->resize(size.width() - 41, size.height() - 20);
    // The frame keeps its size when the parent becomes smaller than it.
    QCOMPARE(f.frame->size(), size);
    // (-41) / 2 truncates toward zero to -20, and (-20) / 2 is -10.
    QCOMPARE(f.frame->pos(), QPoint(-20, -10));
    // The frame's own growth keeps its centre while the parent keeps it centred.
    f.parent->resize(1000, 800);
    f.frame->resize(size + QSize(40, 20));
    // The frame grew by 40x20, so keeping its centre moves it 20 left and 10 up from the centred
    // position it had in the 1000x800 parent.
    QCOMPARE(f.frame->pos(), QPoint((1000 - size.width()) / 2 - 20, (800 - size.height()) / 2 - 10));
    f.parent->resize(1001, 801);
    // The next parent resize centres the grown frame afresh; with 1001 and 801, the odd half pixel
    // is truncated.
    QCOMPARE(f.frame->pos(), QPoint((1001 - size.width() - 40) / 2, (801 - size.height() - 20) / 2));
}

MJ_TEST_MAIN(TestMahjongDialog)
#include "tst_mahjongdialog.moc"
