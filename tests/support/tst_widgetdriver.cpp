// The widget-driving helpers on small fixture widgets.

#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Records the mouse as the widget sees it.
class MouseRecorder : public QWidget {
public:
    // One mouse event as delivered: its type, its position in the widget's own coordinates, the
    // button that changed, the buttons held and the modifiers.
    struct Event {
        QEvent::Type type;
        QPoint at;
        Qt::MouseButton button;
        Qt::MouseButtons held;
        Qt::KeyboardModifiers modifiers;
    };
    // Events are appended in arrival order; the tests index into it to check sequence.
    QList<Event> events;

protected:
    void mousePressEvent(QMouseEvent* e) override { record(e); }
    void mouseMoveEvent(QMouseEvent* e) override { record(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { record(e); }

private:
    void record(QMouseEvent* e)
    {
        // position() is relative to this widget, so points compare directly with those handed to
        // the helpers.
        events.append({ e->type(), e->position().toPoint(), e->button(), e->buttons(), e->modifiers() });
    }
};

// Records key presses.
class KeyRecorder : public QWidget {
public:
    // StrongFocus lets the widget take keyboard focus, which the key tests need.
    KeyRecorder() { setFocusPolicy(Qt::StrongFocus); }
    QList<QPair<int, Qt::KeyboardModifiers>> presses;

protected:
    // Stores each pressed key and its modifiers; releases are not recorded.
    void keyPressEvent(QKeyEvent* e) override { presses.append({ e->key(), e->modifiers() }); }
};

// Left half red, right half blue.
class Halves : public QWidget {
protected:
    // The right fill spans width() - width()/2 so that odd widths are covered. With a width of
    // 121, red covers 0 to 59 and blue covers 60 to 120.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(0, 0, width() / 2, height(), Qt::red);
        p.fillRect(width() / 2, 0, width() - width() / 2, height(), Qt::blue);
    }
};

// Counts Shift, Control, Alt and Meta only. Control plus Shift gives 2, so the receiving widget
// should see two modifier presses before the key.
int modifierCount(Qt::KeyboardModifiers mods)
{
    int n = 0;
    // Modifiers outside these four are not counted.
    for (auto m : { Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier })
        n += mods.testFlag(m) ? 1 : 0;
    return n;
}

// A shown window holding the widgets under test.
struct Window {
    QWidget top;
    // The layout takes top as its parent, so it and every added widget are deleted along with top.
    QHBoxLayout* layout = new QHBoxLayout(&top);
    // The minimum size of 120 by 80 keeps the points the tests use, such as (100, 70), inside each
    // widget.
    template <class W> W* add(W* widget)
    {
        widget->setMinimumSize(120, 80);
        layout->addWidget(widget);
        return widget;
    }
    // Returns whether the window became active, since key and focus tests depend on it.
    bool show()
    {
        top.show();
        top.activateWindow();
        return QTest::qWaitForWindowActive(&top);
    }
};

}

class TestWidgetDriver : public QObject {
    Q_OBJECT
private slots:
    void clickCountsOnAButton();
    void clickAtAPoint_data();
    void clickAtAPoint();
    void refusesWhatAUserCannotReach_data();
    void refusesWhatAUserCannotReach();
    void dragPressesMovesAndReleases_data();
    void dragPressesMovesAndReleases();
    void keysGoToTheFocusOrTheGivenWidget_data();
    void keysGoToTheFocusOrTheGivenWidget();
    void typingEditsText();
    void grabWritesAPicture_data();
    void grabWritesAPicture();
    void artefactsOutliveTheTest();
};

// Drives a real QPushButton and counts its clicked signals.
void TestWidgetDriver::clickCountsOnAButton()
{
    Window window;
    auto* button = window.add(new QPushButton("Count"));
    int clicks = 0;
    connect(button, &QPushButton::clicked, this, [&] { ++clicks; });
    QVERIFY(window.show());
    QVERIFY(mjtest::click(button));
    QVERIFY(mjtest::click(button));
    QCOMPARE(clicks, 2);
    // A press outside the button's area, released there, is no click.
    QVERIFY(mjtest::click(button, QPoint(1, 1)));
    // Point (1, 1) lies inside the button, so this third click counts as well.
    QCOMPARE(clicks, 3);
}

void TestWidgetDriver::clickAtAPoint_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addRow("top left corner") << QPoint(0, 0) << int(Qt::LeftButton) << int(Qt::NoModifier);
    QTest::addRow("inside, right button") << QPoint(30, 20) << int(Qt::RightButton) << int(Qt::NoModifier);
    QTest::addRow("with control and shift")
        << QPoint(100, 70) << int(Qt::LeftButton) << int(Qt::ControlModifier | Qt::ShiftModifier);
}

// A click must arrive as exactly one press and one release at the given point, with no move
// between them.
void TestWidgetDriver::clickAtAPoint()
{
    QFETCH(QPoint, at);
    QFETCH(int, button);
    QFETCH(int, modifiers);
    Window window;
    auto* recorder = window.add(new MouseRecorder);
    QVERIFY(window.show());
    QVERIFY(
        mjtest::click(recorder, at, Qt::MouseButton(button), Qt::KeyboardModifiers(Qt::KeyboardModifier(modifiers))));
    QCOMPARE(recorder->events.size(), 2);
    const auto& press = recorder->events[0];
    const auto& release = recorder->events[1];
    QCOMPARE(press.type, QEvent::MouseButtonPress);
    QCOMPARE(release.type, QEvent::MouseButtonRelease);
    QCOMPARE(press.at, at);
    QCOMPARE(release.at, at);
    QCOMPARE(int(press.button), button);
    // buttons() during the press already includes the pressed button; after the release no button
    // is held.
    QCOMPARE(int(press.held), button);
    QCOMPARE(int(release.held), int(Qt::NoButton));
    QCOMPARE(int(press.modifiers), modifiers);
}

void TestWidgetDriver::refusesWhatAUserCannotReach_data()
{
    QTest::addColumn<QString>("problem");
    QTest::addRow("disabled") << "disabled";
    QTest::addRow("hidden") << "hidden";
    QTest::addRow("point outside") << "outside";
    QTest::addRow("drag starting outside") << "drag outside";
    QTest::addRow("key with no focus") << "no focus";
}

// Each row makes the button unreachable in a different way. The helper should refuse, return false
// and never emit clicked.
void TestWidgetDriver::refusesWhatAUserCannotReach()
{
    QFETCH(QString, problem);
    Window window;
    auto* button = window.add(new QPushButton("Out of reach"));
    int clicks = 0;
    connect(button, &QPushButton::clicked, this, [&] { ++clicks; });
    // In the no-focus row the window is never shown, so no widget holds focus for the key.
    if (problem != "no focus")
        QVERIFY(window.show());
    if (problem == "disabled")
        button->setEnabled(false);
    if (problem == "hidden")
        button->hide();

    // The helper fails the test itself; that failure is the expected one.
    QEXPECT_FAIL("", "the helper reports what a user could not do", Continue);
    bool done = true;
    if (problem == "outside")
        done = mjtest::click(button, QPoint(-1, 5));
    else if (problem == "drag outside")
        done = mjtest::drag(button, QPoint(5, button->height()), QPoint(5, 5));
    else if (problem == "no focus")
        done = mjtest::key(Qt::Key_Space);
    else
        done = mjtest::click(button);
    // The helper has to report the refusal through its return value as well.
    QVERIFY(!done);
    QCOMPARE(clicks, 0);
}

void TestWidgetDriver::dragPressesMovesAndReleases_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("steps");
    QTest::addRow("left to right") << QPoint(10, 40) << QPoint(110, 40) << int(Qt::LeftButton) << 5;
    // Runs against both axes with the right button held.
    QTest::addRow("diagonal up, right button") << QPoint(100, 70) << QPoint(4, 2) << int(Qt::RightButton) << 3;
    // The end point lies outside the widget. While a button is held the pressing widget keeps
    // receiving the moves and the release.
    QTest::addRow("out of the widget") << QPoint(60, 40) << QPoint(300, -50) << int(Qt::LeftButton) << 4;
    // With a single step, the only move lands on the end point.
    QTest::addRow("one step") << QPoint(1, 1) << QPoint(2, 2) << int(Qt::MiddleButton) << 1;
}

void TestWidgetDriver::dragPressesMovesAndReleases()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, button);
    QFETCH(int, steps);
    Window window;
    auto* recorder = window.add(new MouseRecorder);
    QVERIFY(window.show());
    QVERIFY(mjtest::drag(recorder, from, to, Qt::MouseButton(button), Qt::ShiftModifier, steps));

    const auto& events = recorder->events;
    // One press, one move per step and one release: 5 steps give 7 events.
    QCOMPARE(events.size(), steps + 2);
    QCOMPARE(events.first().type, QEvent::MouseButtonPress);
    QCOMPARE(events.first().at, from);
    QCOMPARE(events.last().type, QEvent::MouseButtonRelease);
    QCOMPARE(events.last().at, to);
    QCOMPARE(int(events.last().button), button);
    int previous = 0;
    for (int i = 1; i <= steps; ++i) {
        const auto& move = events[i];
        QCOMPARE(move.type, QEvent::MouseMove);
        // Every move reports the dragged button as held and the modifier passed in.
        QCOMPARE(int(move.held), button);
        QCOMPARE(move.modifiers, Qt::KeyboardModifiers(Qt::ShiftModifier));
        // Each move is nearer the end than the one before.
        const int distance = (move.at - to).manhattanLength();
        // The first move has no earlier distance to compare with.
        if (i > 1)
            QVERIFY(distance < previous);
        previous = distance;
    }
    // The last move reaches the end point, so the release does not jump.
    QCOMPARE(events[steps].at, to);
}

void TestWidgetDriver::keysGoToTheFocusOrTheGivenWidget_data()
{
    QTest::addColumn<bool>("toFocus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addRow("letter to the focus") << true << int(Qt::Key_A) << int(Qt::NoModifier);
    QTest::addRow("control-S to the focus") << true << int(Qt::Key_S) << int(Qt::ControlModifier);
    QTest::addRow("escape to the other widget") << false << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::addRow("alt-shift-F4 to the other widget")
        << false << int(Qt::Key_F4) << int(Qt::AltModifier | Qt::ShiftModifier);
}

void TestWidgetDriver::keysGoToTheFocusOrTheGivenWidget()
{
    QFETCH(bool, toFocus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Window window;
    auto* focused = window.add(new KeyRecorder);
    auto* other = window.add(new KeyRecorder);
    QVERIFY(window.show());
    // Focus arrives only once the window is active, hence the polling compare below.
    focused->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focused);

    const auto mods = Qt::KeyboardModifiers(Qt::KeyboardModifier(modifiers));
    if (toFocus)
        QVERIFY(mjtest::key(Qt::Key(key), mods));
    else
        QVERIFY(mjtest::key(other, Qt::Key(key), mods));
    // Whichever widget did not get the keys must have received nothing.
    KeyRecorder* receiver = toFocus ? focused : other;
    KeyRecorder* bystander = toFocus ? other : focused;
    // The modifier keys go down first, one press each, as on a keyboard.
    QCOMPARE(receiver->presses.size(), 1 + modifierCount(mods));
    QCOMPARE(receiver->presses.last().first, key);
    QCOMPARE(receiver->presses.last().second, mods);
    const QList<int> modifierKeys { Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta };
    // Every press before the last must be a modifier key.
    for (int i = 0; i + 1 < receiver->presses.size(); ++i)
        QVERIFY(modifierKeys.contains(receiver->presses[i].first));
    QCOMPARE(bystander->presses.size(), 0);
}

void TestWidgetDriver::typingEditsText()
{
    Window window;
    auto* name = window.add(new QLineEdit);
    auto* other = window.add(new QLineEdit);
    QVERIFY(window.show());
    name->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), name);

    // type() with no widget goes to the focused line edit.
    QVERIFY(mjtest::type("Bob Smith-2"));
    QCOMPARE(name->text(), QStringLiteral("Bob Smith-2"));
    // Backspace removes the last character, the 2.
    QVERIFY(mjtest::key(Qt::Key_Backspace));
    QCOMPARE(name->text(), QStringLiteral("Bob Smith-"));
    // Select all, then typing replaces it.
    QVERIFY(mjtest::key(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(mjtest::type("x"));
    QCOMPARE(name->text(), QStringLiteral("x"));
    // With a widget given, the text goes to it and the focused edit keeps its text.
    QVERIFY(mjtest::type(other, "to the other"));
    QCOMPARE(other->text(), QStringLiteral("to the other"));
    QCOMPARE(name->text(), QStringLiteral("x"));
}

void TestWidgetDriver::grabWritesAPicture_data()
{
    QTest::addColumn<bool>("topLevel");
    QTest::addColumn<bool>("ownFolder");
    QTest::addRow("widget into the artefact folder") << false << false;
    QTest::addRow("widget into a given folder") << false << true;
    QTest::addRow("top-level window") << true << false;
}

void TestWidgetDriver::grabWritesAPicture()
{
    QFETCH(bool, topLevel);
    QFETCH(bool, ownFolder);
    Window window;
    auto* halves = window.add(new Halves);
    window.add(new QPushButton("beside"));
    // The window is larger than the minimum sizes, so the halves widget has room beside the
    // button.
    window.top.resize(400, 150);
    QVERIFY(window.show());
    // The cast gives both branches of the conditional the same type.
    QWidget* target = topLevel ? static_cast<QWidget*>(&window.top) : halves;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    // With a name and folder, the picture is written as name.png there. Without them it goes to
    // the artefact directory, named after the test function.
    const QString path = ownFolder ? mjtest::grab(target, "halves", folder.path()) : mjtest::grab(target);
    QVERIFY(!path.isEmpty());
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    QCOMPARE(QFileInfo(path).absolutePath(), ownFolder ? QDir(folder.path()).absolutePath() : mjtest::artefactDir());
    if (ownFolder)
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("halves.png"));
    else
        QVERIFY2(QFileInfo(path).fileName().startsWith("grabWritesAPicture-"), qPrintable(path));

    QImage picture(path);
    QVERIFY(!picture.isNull());
    // The picture is in device pixels, so its size scales with the pixel ratio.
    QCOMPARE(picture.size(), target->size() * target->devicePixelRatio());
    QSet<QRgb> colours;
    // Sampling every third pixel is enough to tell a filled picture from a single flat colour.
    for (int y = 0; y < picture.height(); y += 3) {
        for (int x = 0; x < picture.width(); x += 3)
            colours.insert(picture.pixel(x, y));
    }
    QVERIFY(colours.size() > 1);
    // The picture is of this widget: its halves are where they were painted.
    const QPoint origin = halves->mapTo(target, QPoint(0, 0)) * target->devicePixelRatio();
    const int w = int(halves->width() * halves->devicePixelRatio());
    const int h = int(halves->height() * halves->devicePixelRatio());
    // A quarter and three quarters of the way across the middle row fall in the red and blue
    // fills. With w = 200 these are x = 50 and x = 150.
    QCOMPARE(QColor(picture.pixel(origin + QPoint(w / 4, h / 2))), QColor(Qt::red));
    QCOMPARE(QColor(picture.pixel(origin + QPoint(3 * w / 4, h / 2))), QColor(Qt::blue));
}

void TestWidgetDriver::artefactsOutliveTheTest()
{
    const QString dir = mjtest::artefactDir();
    QVERIFY(QFileInfo(dir).isDir());
    // The private root goes away when the test ends; the pictures must not.
    QVERIFY(!dir.startsWith(mjtest::isolatedRoot()));
    // Each test binary gets its own folder, named after the test.
    QCOMPARE(QFileInfo(dir).fileName(), mjtest::testName());
    // When only the binary directory is set, the default location is test-artefacts/<test name>
    // under it.
    if (!qEnvironmentVariableIsEmpty("MJ_BINARY_DIR") && qEnvironmentVariableIsEmpty("MJ_ARTEFACT_DIR"))
        QCOMPARE(
            dir, QDir(qEnvironmentVariable("MJ_BINARY_DIR")).absoluteFilePath("test-artefacts/" + mjtest::testName()));
}

MJ_TEST_MAIN(TestWidgetDriver)
#include "tst_widgetdriver.moc"
