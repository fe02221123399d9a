/*
 * Covers four shared widgets. UPushButton sends an id with its clicked signal and builds its
 * tooltip from its tooltip or text plus the shortcut. ULabel elides its text to its width in the
 * chosen mode, keeps the full text and size hint, and re-elides on resize, mode change and
 * language change. UTabWidget builds a framed tab bar over a stacked pane and keeps them in step,
 * and BugfixWidget must paint its style-sheet background. Tooltips are read by sending a real
 * ToolTip help event, and label tests run inside a wide shown host.
 */
#include "base/Utils.h"
#include "support/TestEnv.h"
#include "ui/BugfixWidget.h"
#include "ui/ULabel.h"
#include "ui/UPushButton.h"
#include "ui/UTabWidget.h"

#include <QFrame>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolTip>
#include <QTranslator>

#include <memory>

namespace {

// Twenty-six characters, long enough that any narrow width forces elision.
const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz");

// Translates only the "..." string in the Utils context to the single ellipsis character U+2026;
// returning a null string for everything else leaves other text untranslated, and isEmpty reports
// false although no file is loaded.
class EllipsisTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "Utils") == 0 && qstrcmp(sourceText, "...") == 0)
            return QString(QChar(0x2026));
        return QString();
    }
    bool isEmpty() const override { return false; }
};

// Shows the tooltip the button would show under the mouse and returns its text.
QString hoverToolTip(UPushButton& button)
{
    // Position (2,2) lies inside the button; the global point is derived from it so the tooltip is
    // placed as under a real mouse.
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), button.mapToGlobal(QPoint(2, 2)));
    if (!QCoreApplication::sendEvent(&button, &event))
        return QStringLiteral("<not handled>");
    return QToolTip::text();
}

struct LabelFixture {
    // host is declared first so it exists before label is created as its child; destroying host
    // then deletes the label.
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    ULabel* label = new ULabel(host.get());

    LabelFixture()
    {
        // The host is far wider than any test text, so the label's own resize alone decides its
        // width.
        host->resize(3000, 100);
        host->show();
    }
    // Measured with the label's own font, so a label resized to this width fits exactly that
    // string.
    int widthOf(const QString& text) const { return label->fontMetrics().boundingRect(text).width(); }
};

}

class TestSharedWidgets : public QObject {
    Q_OBJECT

private slots:
    void pushButtonId_data();
    void pushButtonId();
    void pushButtonToolTip_data();
    void pushButtonToolTip();
    void pushButtonToolTipFollowsChanges();

    void labelElides_data();
    void labelElides();
    void labelWideningShowsFullText();
    void labelElideModeChangeReElides();
    void labelSizeHints_data();
    void labelSizeHints();
    void labelElideModeFromStyleSheet();
    void labelReElidesOnLanguageChange();

    void tabWidgetForm();
    void tabWidgetSwitchesPages();
    void bugfixWidgetPaintsStyleSheetBackground();
};

void TestSharedWidgets::pushButtonId_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QList<int>>("expected");
    // -100 is a test-only marker meaning setId is never called.
    QTest::addRow("default") << -100 << QList<int>();
    QTest::addRow("negative") << -1 << QList<int>();
    QTest::addRow("zero") << 0 << QList<int>({ 0 });
    QTest::addRow("seven") << 7 << QList<int>({ 7 });
}

void TestSharedWidgets::pushButtonId()
{
    QFETCH(int, id);
    QFETCH(QList<int>, expected);
    UPushButton button(QStringLiteral("Discard"));
    if (id != -100)
        button.setId(id);
    // A button without setId reports -1.
    QCOMPARE(UPushButton().id(), -1);
    QSignalSpy plain(&button, &QAbstractButton::clicked);
    QList<int> ids;
    // The qint32 overload of clicked carries the id; per the rows it fires only for ids of zero or
    // more, while the plain clicked fires every time.
    connect(&button, &UPushButton::clicked, this, [&ids](qint32 value) { ids << value; });
    button.click();
    QCOMPARE(plain.size(), 1);
    QCOMPARE(ids, expected);
}

void TestSharedWidgets::pushButtonToolTip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QString>("expected");
    // The shortcut is appended in parentheses after the tooltip, or after the text when the
    // tooltip is empty; with no shortcut nothing is appended.
    QTest::addRow("text and shortcut") << "Discard"
                                       << "" << QKeySequence(Qt::Key_D) << "Discard (D)";
    QTest::addRow("tooltip first") << "Discard"
                                   << "Throw the tile" << QKeySequence(Qt::Key_D) << "Throw the tile (D)";
    QTest::addRow("text only") << "Pass"
                               << "" << QKeySequence() << "Pass";
    QTest::addRow("tooltip only") << "Pass"
                                  << "Let it go" << QKeySequence() << "Let it go";
    QTest::addRow("modifier shortcut") << "Chow"
                                       << "" << QKeySequence(Qt::CTRL | Qt::Key_C)
                                       << "Chow ("
            + QKeySequence(Qt::CTRL | Qt::Key_C).toString(QKeySequence::NativeText) + ")";
}

void TestSharedWidgets::pushButtonToolTip()
{
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QKeySequence, shortcut);
    QFETCH(QString, expected);
    UPushButton button(text);
    button.setToolTip(toolTip);
    button.setShortcut(shortcut);
    button.show();
    QCOMPARE(hoverToolTip(button), expected);
    // composedToolTip must agree with what the hover event shows.
    QCOMPARE(button.composedToolTip(), expected);
}

void TestSharedWidgets::pushButtonToolTipFollowsChanges()
{
    UPushButton button(QStringLiteral("Discard"));
    button.setShortcut(QKeySequence(Qt::Key_D));
    button.show();
    QCOMPARE(hoverToolTip(button), QStringLiteral("Discard (D)"));
    button.setShortcut(QKeySequence(Qt::Key_F));
    // The tooltip is recomposed on every change, not fixed when the button is shown.
    QCOMPARE(hoverToolTip(button), QStringLiteral("Discard (F)"));
    button.setToolTip(QStringLiteral("Declare"));
    QCOMPARE(hoverToolTip(button), QStringLiteral("Declare (F)"));
    button.setToolTip(QString());
    // Clearing the tooltip falls back to the text again.
    QCOMPARE(hoverToolTip(button), QStringLiteral("Discard (F)"));
    // A new text replaces the shortcut with its mnemonic (none here).
    button.setText(QStringLiteral("Kong"));
    QCOMPARE(hoverToolTip(button), QStringLiteral("Kong"));
    button.setText(QStringLiteral("Pong"));
    QCOMPARE(hoverToolTip(button), QStringLiteral("Pong"));
    button.setShortcut(QKeySequence(Qt::Key_P));
    QCOMPARE(hoverToolTip(button), QStringLiteral("Pong (P)"));
}

void TestSharedWidgets::labelElides_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    // The expected strings use three dots, the untranslated ellipsis, and each gives the exact
    // width the label is resized to.
    QTest::addRow("right") << int(Qt::ElideRight) << "abcde...";
    QTest::addRow("left") << int(Qt::ElideLeft) << "...vwxyz";
    QTest::addRow("middle") << int(Qt::ElideMiddle) << "abc...xyz";
}

void TestSharedWidgets::labelElides()
{
    QFETCH(int, mode);
    QFETCH(QString, expected);
    LabelFixture f;
    f.label->setElideMode(Qt::TextElideMode(mode));
    f.label->setText(alphabet);
    // The width equals the expected string's width exactly, so the elision must keep as many
    // characters as fit.
    f.label->resize(f.widthOf(expected), 20);
    QCOMPARE(f.label->text(), expected);
    // fullText and the tooltip keep the whole string while the shown text is shortened.
    QCOMPARE(f.label->fullText(), alphabet);
    QCOMPARE(f.label->toolTip(), alphabet);
}

void TestSharedWidgets::labelWideningShowsFullText()
{
    LabelFixture f;
    // Middle is the default mode.
    QCOMPARE(f.label->elideMode(), Qt::ElideMiddle);
    // Sized before the text is set, so setText itself must elide to the current width.
    f.label->resize(f.widthOf(QStringLiteral("ab...yz")), 20);
    f.label->setText(alphabet);
    QCOMPARE(f.label->text(), QStringLiteral("ab...yz"));
    // Ten pixels of slack leave room for the whole alphabet; narrowing later elides again, keeping
    // more characters than before.
    f.label->resize(f.widthOf(alphabet) + 10, 20);
    QCOMPARE(f.label->text(), alphabet);
    f.label->resize(f.widthOf(QStringLiteral("abcd...wxyz")), 20);
    QCOMPARE(f.label->text(), QStringLiteral("abcd...wxyz"));
}

void TestSharedWidgets::labelElideModeChangeReElides()
{
    LabelFixture f;
    f.label->setText(alphabet);
    f.label->resize(f.widthOf(QStringLiteral("abcde...")), 20);
    // Changing the mode re-elides at once at the current width.
    f.label->setElideMode(Qt::ElideRight);
    QCOMPARE(f.label->text(), QStringLiteral("abcde..."));
    f.label->setElideMode(Qt::ElideNone);
    // ElideNone shows the full text even though it overflows.
    QCOMPARE(f.label->text(), alphabet);
}

void TestSharedWidgets::labelSizeHints_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("minimumIsFull");
    QTest::addRow("none") << int(Qt::ElideNone) << true;
    QTest::addRow("middle") << int(Qt::ElideMiddle) << false;
    QTest::addRow("right") << int(Qt::ElideRight) << false;
}

void TestSharedWidgets::labelSizeHints()
{
    QFETCH(int, mode);
    QFETCH(bool, minimumIsFull);
    LabelFixture f;
    f.label->setElideMode(Qt::TextElideMode(mode));
    // 30 pixels is far narrower than the alphabet, so the eliding modes must shorten it.
    f.label->resize(30, 20);
    f.label->setText(alphabet);
    QLabel plain(alphabet);
    plain.setFont(f.label->font());
    // The hint asks for the full text even while a short one is shown.
    QCOMPARE(f.label->sizeHint(), plain.sizeHint());
    if (minimumIsFull) {
        QCOMPARE(f.label->minimumSizeHint(), plain.sizeHint());
    } else {
        QVERIFY(f.label->text() != alphabet);
        // A width of -1 sets no minimum width, so a layout may shrink an eliding label freely,
        // while the height stays that of a plain label.
        QCOMPARE(f.label->minimumSizeHint().width(), -1);
        QCOMPARE(f.label->minimumSizeHint().height(), plain.minimumSizeHint().height());
    }
}

void TestSharedWidgets::labelElideModeFromStyleSheet()
{
    LabelFixture f;
    // qproperty- entries are applied on polish, hence ensurePolished before reading the mode.
    f.host->setStyleSheet(QStringLiteral("ULabel { qproperty-elideMode: ElideLeft; }"));
    f.label->ensurePolished();
    QCOMPARE(f.label->elideMode(), Qt::ElideLeft);
    // The mode can also be set by enum name as a string; setProperty returns true only if the
    // property accepted it.
    QVERIFY(f.label->setProperty("elideMode", QStringLiteral("ElideRight")));
    QCOMPARE(f.label->elideMode(), Qt::ElideRight);
}

void TestSharedWidgets::labelReElidesOnLanguageChange()
{
    LabelFixture f;
    if (!f.label->fontMetrics().inFont(QChar(0x2026)))
        MJ_SKIP_UNAVAILABLE("an ellipsis character in the test font");
    f.label->setElideMode(Qt::ElideRight);
    f.label->setText(alphabet);
    // The width fits eight letters plus three dots.
    f.label->resize(f.widthOf(QStringLiteral("abcdefgh...")), 20);
    QCOMPARE(f.label->text(), QStringLiteral("abcdefgh..."));

    EllipsisTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Installing a translator posts LanguageChange events; sending them here makes the label
    // re-elide synchronously.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    // Read before the translator is removed, since removal posts another language change.
    const QString shown = f.label->text();
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    // Only the prefix is checked because one ellipsis character is narrower than three dots, so
    // more letters than "abcdefgh" may now fit.
    QVERIFY(alphabet.startsWith(shown.chopped(1)));
}

void TestSharedWidgets::tabWidgetForm()
{
    UTabWidget tabs;
    QCOMPARE(tabs.objectName(), QStringLiteral("UTabWidget"));
    auto* container = tabs.findChild<QFrame*>(QStringLiteral("tabBarContainer"));
    QVERIFY(container);
    QCOMPARE(tabs.tabBar()->objectName(), QStringLiteral("tabBar"));
    // The tab bar sits inside the tabBarContainer frame rather than directly in the widget.
    QCOMPARE(tabs.tabBar()->parentWidget(), container);
    QVERIFY(!tabs.tabBar()->drawBase());
    QCOMPARE(tabs.pane()->objectName(), QStringLiteral("tabPane"));
    QCOMPARE(tabs.pane()->metaObject()->className(), "UStackedWidget");
    QVERIFY(tabs.findChild<QFrame*>(QStringLiteral("bottomFrame")));
    QCOMPARE(tabs.metaObject()->className(), "UTabWidget");
}

void TestSharedWidgets::tabWidgetSwitchesPages()
{
    UTabWidget tabs;
    tabs.show();
    QList<QWidget*> pages;
    for (int i = 0; i < 3; ++i) {
        pages << new QWidget;
        // addTab returns the new tab's index, counting from 0.
        QCOMPARE(tabs.addTab(pages.last(), QStringLiteral("Tab %1").arg(i)), i);
    }
    QCOMPARE(tabs.count(), 3);
    QCOMPARE(tabs.widget(1), pages[1]);
    QCOMPARE(tabs.currentIndex(), 0);

    // currentChanged carries the new index and fires once per switch.
    QSignalSpy spy(&tabs, &UTabWidget::currentChanged);
    tabs.setCurrentIndex(2);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    QCOMPARE(tabs.currentIndex(), 2);
    QCOMPARE(tabs.pane()->currentWidget(), pages[2]);

    // A click on the tab bar moves the pane too.
    tabs.tabBar()->setCurrentIndex(1);
    // A tab bar change also emits currentChanged once and moves the pane.
    QCOMPARE(spy.size(), 2);
    QCOMPARE(tabs.pane()->currentWidget(), pages[1]);

    tabs.setTabText(0, QStringLiteral("Lobby"));
    // Tab text changes go straight through to the tab bar.
    QCOMPARE(tabs.tabBar()->tabText(0), QStringLiteral("Lobby"));
}

void TestSharedWidgets::bugfixWidgetPaintsStyleSheetBackground()
{
    QWidget host;
    host.setObjectName(QStringLiteral("host"));
    // Host red, widget green, so each sampled pixel shows which background was painted.
    host.setStyleSheet(
        QStringLiteral("#host { background: rgb(200, 0, 0); } BugfixWidget { background: rgb(10, 200, 30); }"));
    host.resize(100, 100);
    auto* widget = new BugfixWidget(&host);
    // Occupies 20 to 59 on both axes, so (40,40) falls inside it and (5,5) only shows the host.
    widget->setGeometry(20, 20, 40, 40);
    host.show();
    // grab renders the widgets into a pixmap, independent of what is on screen.
    const QImage image = host.grab().toImage();
    QCOMPARE(image.pixelColor(5, 5), QColor(200, 0, 0));
    // The green shows the widget draws its own style-sheet background, which a plain QWidget
    // subclass does not do by itself.
    QCOMPARE(image.pixelColor(40, 40), QColor(10, 200, 30));
}

MJ_TEST_MAIN(TestSharedWidgets)
#include "tst_sharedwidgets.moc"
