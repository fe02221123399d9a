// The table selector's button: where its countdown and inactive picture sit, the shortened
// name, the kind's icon, the active switch, the attention look of a background table, and
// the countdown's look under the default style sheet.
#include "app/Identity.h"
#include "base/Utils.h"
#include "domain/ServerTypes.h"
#include "game/TimerView.h"
#include "lobby/SelectorButton.h"
#include "table/GameClock.h"

#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMainWindow>

namespace {

// A fixed "now", so countdown spans and their rendering do not depend on the wall clock. in()
// gives a moment that many milliseconds later.
class TestClock final : public GameClock {
public:
    QDateTime current = QDateTime(QDate(2026, 3, 1), QTime(20, 15), Qt::UTC);
    QDateTime now() const override { return current; }
    QDateTime in(qint64 ms) const { return current.addMSecs(ms); }
};

TimerView* countdown(SelectorButton& button)
{
    // The countdown is the TimerView child named "tableTimeout".
    return button.findChild<TimerView*>(QStringLiteral("tableTimeout"));
}

QLabel* inactiveIcon(SelectorButton& button)
{
    // The first QLabel among the button's children, taken to be the inactive picture.
    return button.findChild<QLabel*>();
}

// Polishing first applies any application style sheet. The transparent fill keeps unpainted pixels
// equal between renders, so two images can be compared whole.
QImage render(QWidget& widget)
{
    widget.ensurePolished();
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

// Converted to one format so image comparisons do not depend on the format each source was loaded
// in.
QImage argb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Index equals table kind: 0, 1 and 2.
const QStringList kindIcons { QStringLiteral("resources:/smiley-normal.png"),
    QStringLiteral("resources:/dollar-normal.png"), QStringLiteral("resources:/trophy-normal.png") };

}

class TestSelectorButton : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void childPlaces_data();
    void childPlaces();
    void nameShortened_data();
    void nameShortened();
    void kindIcon_data();
    void kindIcon();
    void activeSwitchesPictures();
    void attentionOnBackgroundTable();
    void attentionShows();
    void styleSheetMakesSolidPie();
    void selectorRowPicture();
};

void TestSelectorButton::initTestCase()
{
    registerResourceBundles();
    setupSearchPaths({});
}

// Resets the application style sheet after each test so one test's sheet cannot change the next
// test's pictures.
void TestSelectorButton::cleanup()
{
    qApp->setStyleSheet(QString());
}

void TestSelectorButton::childPlaces_data()
{
    // The countdown is 12×12, with left = width − 20 and top = (height − 12) / 2. For 100×30 that
    // gives (80, 9) to (91, 20). For 57×25 the top is 13 / 2 = 6. For height 9 it is −3 / 2 = −1,
    // because integer division rounds toward zero.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QRect>("countdown");

    QTest::addRow("100x30") << QSize(100, 30) << true << QRect(QPoint(80, 9), QPoint(91, 20));
    QTest::addRow("100x30 inactive") << QSize(100, 30) << false << QRect(QPoint(80, 9), QPoint(91, 20));
    QTest::addRow("odd height 57x25") << QSize(57, 25) << true << QRect(QPoint(37, 6), QPoint(48, 17));
    QTest::addRow("lower than the countdown") << QSize(60, 9) << true << QRect(QPoint(40, -1), QPoint(51, 10));
}

void TestSelectorButton::childPlaces()
{
    QFETCH(QSize, size);
    QFETCH(bool, active);
    QFETCH(QRect, countdown);

    SelectorButton button(nullptr);
    button.setActive(active);
    button.resize(size);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QCOMPARE(::countdown(button)->geometry(), countdown);

    QLabel* icon = inactiveIcon(button);
    QVERIFY(!icon->pixmap().isNull());
    const QSize hint = icon->sizeHint();
    QVERIFY(!hint.isEmpty());
    // Right-aligned with an 8-pixel margin, centred vertically, at its own size.
    QCOMPARE(icon->geometry(),
        QRect(size.width() - hint.width() - 8, (size.height() - hint.height()) / 2, hint.width(), hint.height()));
    QCOMPARE(icon->geometry().right(), size.width() - 9);

    // Switching moves neither.
    button.setActive(!active);
    QCOMPARE(::countdown(button)->geometry(), countdown);
    QCOMPARE(icon->geometry().right(), size.width() - 9);
}

void TestSelectorButton::nameShortened_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    // Names of up to eight characters stay whole. Longer ones are cut to eight, with "..." between
    // a head and a tail: "Hong Kong" becomes "Ho...ong". The tool tip always gets the full name,
    // replacing the stale one, even when the name is empty.
    QTest::addRow("eight characters") << "Shanghai"
                                      << "Shanghai";
    QTest::addRow("short") << "East"
                           << "East";
    QTest::addRow("empty") << ""
                           << "";
    QTest::addRow("nine characters") << "Hong Kong"
                                     << "Ho...ong";
    QTest::addRow("long") << "Beginners' Table 12"
                          << "Be... 12";
    QTest::addRow("wide characters") << QStringLiteral("初心者テーブル十二番") << QStringLiteral("初心者...二番");
}

void TestSelectorButton::nameShortened()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);

    SelectorButton button(nullptr);
    button.setToolTip(QStringLiteral("stale"));
    button.setText(name);
    QCOMPARE(button.text(), shown);
    QVERIFY(button.text().size() <= 8);
    QCOMPARE(button.toolTip(), name);
}

void TestSelectorButton::kindIcon_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("icon");

    // before is a known kind, so the icon is set before the change. Kinds outside 0 to 2 clear it.
    QTest::addRow("free") << 2 << 0 << kindIcons.at(0);
    QTest::addRow("money") << 0 << 1 << kindIcons.at(1);
    QTest::addRow("tournament") << 0 << 2 << kindIcons.at(2);
    QTest::addRow("unknown clears") << 1 << 3 << QString();
    QTest::addRow("negative clears") << 2 << -1 << QString();
}

void TestSelectorButton::kindIcon()
{
    QFETCH(int, before);
    QFETCH(int, kind);
    QFETCH(QString, icon);

    SelectorButton button(nullptr);
    button.setTableKind(before);
    QVERIFY(!button.icon().isNull());
    button.setTableKind(kind);
    QCOMPARE(button.tableKind(), kind);
    QCOMPARE(button.icon().isNull(), icon.isEmpty());

    // The icon shows the kind's picture and none of the others.
    for (const QString& path : kindIcons) {
        const QImage picture = argb(QImage(path));
        QVERIFY2(!picture.isNull(), qPrintable(path));
        const bool same = !button.icon().isNull() && argb(button.icon().pixmap(picture.size()).toImage()) == picture;
        QVERIFY2(same == (path == icon), qPrintable(path));
    }
}

void TestSelectorButton::activeSwitchesPictures()
{
    // Never shown, so visibility is checked with isVisibleTo.
    SelectorButton button(nullptr);
    QVERIFY(button.isCheckable());
    // By default the button is checkable, active and of kind 0, showing the first kind's picture.
    // An active button shows the countdown and hides the inactive picture; inactive swaps them.
    QVERIFY(button.isActive());
    QCOMPARE(button.tableKind(), 0);
    QVERIFY(argb(button.icon().pixmap(16, 16).toImage()) == argb(QImage(kindIcons.at(0))));
    QVERIFY(countdown(button)->isVisibleTo(&button));
    QVERIFY(!inactiveIcon(button)->isVisibleTo(&button));

    button.setActive(false);
    QVERIFY(!button.isActive());
    QVERIFY(!countdown(button)->isVisibleTo(&button));
    QVERIFY(inactiveIcon(button)->isVisibleTo(&button));

    button.setActive(true);
    QVERIFY(countdown(button)->isVisibleTo(&button));
    QVERIFY(!inactiveIcon(button)->isVisibleTo(&button));
}

void TestSelectorButton::attentionOnBackgroundTable()
{
    SelectorButton button(nullptr);
    QVERIFY(!button.attention());
    // The attention property follows attention(), so a style sheet can match on it (attentionShows
    // checks the look).
    QCOMPARE(button.property("attention"), QVariant(false));

    button.wantsAttention(true);
    QVERIFY(button.attention());
    QCOMPARE(button.property("attention"), QVariant(true));
    button.wantsAttention(false);
    QVERIFY(!button.attention());

    // Checking the button, by a click or by the selector's group, clears it.
    button.wantsAttention(true);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // Checking by a click clears attention. While checked, requests for attention are ignored, and
    // checking again clears a request made while unchecked.
    QVERIFY(mjtest::click(&button));
    QVERIFY(button.isChecked());
    QVERIFY(!button.attention());

    // The table in front of the player asks for none.
    button.wantsAttention(true);
    QVERIFY(!button.attention());

    button.setChecked(false);
    button.wantsAttention(true);
    QVERIFY(button.attention());
    button.setChecked(true);
    QVERIFY(!button.attention());
}

void TestSelectorButton::attentionShows()
{
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
    SelectorButton button(nullptr);
    button.setText(QStringLiteral("East"));
    button.resize(100, 30);
    // A point on the button's background, away from the text, where the attention look must change
    // the colour.
    const QPoint background(30, 25);
    const QImage plain = render(button);

    button.wantsAttention(true);
    const QImage highlighted = render(button);
    QVERIFY2(plain.pixelColor(background) != highlighted.pixelColor(background),
        qPrintable(plain.pixelColor(background).name()));

    button.wantsAttention(false);
    // Turning attention off must restore exactly the plain picture.
    QCOMPARE(render(button), plain);
}

void TestSelectorButton::styleSheetMakesSolidPie()
{
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
    TestClock clock;
    SelectorButton button(nullptr);
    TimerView* view = countdown(button);
    // The clock is set before the span, so the countdown measures against the fixed now. The span
    // starts at now and ends 20 s later.
    view->setClock(&clock);
    button.resize(100, 30);
    button.setTimeSpan(TimeSpan(clock.now(), clock.in(20000)));
    // Polishing applies the style sheet's properties before they are read.
    view->ensurePolished();

    QCOMPARE(view->displayType(), TimerView::DEC_PIE);
    QCOMPARE(view->pieType(), TimerView::PIE_COLOR);
    QCOMPARE(view->solidColor(), QColor(210, 233, 218));

    const QImage image = render(button);
    // The pie's centre pixel is painted in the style sheet's solid colour.
    QCOMPARE(image.pixelColor(view->geometry().center()), QColor(210, 233, 218));
}

void TestSelectorButton::selectorRowPicture()
{
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css"))
        + Utils::readFile(QStringLiteral("resources:/customui.css")));
    TestClock clock;
    QMainWindow window;
    // The window carries this object name, so style sheet rules written for it apply to the row.
    window.setObjectName(QStringLiteral("MainView"));
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(2);
    window.setCentralWidget(row);

    struct Table {
        const char* name;
        int kind;
        bool active;
        qint64 leftMs;
        bool attention;
        bool checked;
    };
    // Each span is 30 s long and ends leftMs from now: 18000 means it started 12 s ago. Kind 9 is
    // outside 0 to 2 and gets no icon, and inactive tables get no span.
    const Table tables[] = {
        { "Shanghai", 0, true, 18000, false, true },
        { "Hong Kong Express", 1, true, 6000, true, false },
        { "Weekly Cup 42", 2, true, 27000, false, false },
        { "Dragon Hall", 2, false, 0, false, false },
        { "Room 7", 9, true, 2000, true, false },
        { "East", 1, false, 0, false, false },
    };
    for (const Table& table : tables) {
        auto* button = new SelectorButton(row);
        countdown(*button)->setClock(&clock);
        button->setText(QString::fromUtf8(table.name));
        button->setTableKind(table.kind);
        button->setActive(table.active);
        if (table.active)
            button->setTimeSpan(TimeSpan(clock.in(table.leftMs - 30000), clock.in(table.leftMs)));
        // Checking comes before the attention request, so a checked table's request would be
        // ignored.
        button->setChecked(table.checked);
        button->wantsAttention(table.attention);
        layout->addWidget(button);
    }
    window.resize(window.sizeHint());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Passes as long as a non-empty picture of the whole row is taken.
    QVERIFY(!mjtest::grab(&window, QStringLiteral("selector-row")).isEmpty());
}

MJ_TEST_MAIN(TestSelectorButton)
#include "tst_selector_button.moc"
