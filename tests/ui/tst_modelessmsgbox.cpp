/*
 * Exercises the modeless message box helpers against a shown 640x480 parent widget: the
 * information, question, warning and critical factories and the lower-level detail::createMsgBox.
 * Each test builds a box inside the parent and attaches a finished handler through attach. It then
 * clicks a button, closes the box or destroys the parent, and flushes deferred deletes to see what
 * reached the handler. The handler must run once per box, while the box still exists, with the
 * clicked standard button or 0 for any close, and not again when the parent is destroyed. Layout
 * checks cover centring, the button mask and default button, the button row's minimum width and
 * style-driven centring.
 */
#include "support/TestEnv.h"
#include "ui/ModelessMsgBox.h"

#include <QLabel>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <memory>

namespace {

using Button = QDialogButtonBox::StandardButton;

// Records what the handler saw: each result and whether the box still existed.
struct Answers {
    // Each handler call appends one entry here, so the list length counts deliveries.
    QList<int> results;
    // Parallel to results: true when the box had not yet been deleted at the moment the handler
    // ran.
    QList<bool> boxAlive;
};

// The lambda holds answers by reference, so answers must outlive every call of the handler; the
// tests that attach let the box go before answers goes out of scope.
void attach(ModelessMsgBox::MsgBox* box, Answers& answers)
{
    // The QPointer is copied into the lambda and turns null once the box is destroyed, which is
    // how boxAlive tells whether the handler ran before or during deletion.
    QPointer<ModelessMsgBox::MsgBox> guard(box);
    ModelessMsgBox::setFinishedHandler(box, [&answers, guard](int result) {
        answers.results << result;
        answers.boxAlive << !guard.isNull();
    });
}

void runDeferredDeletes()
{
    // Delivers only pending deleteLater requests without running the event loop, so a box closed
    // with WA_DeleteOnClose is really deleted at a known point in the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Fusion-based style that overrides only the message-box centre-buttons hint, letting a test
// choose the value the box reads.
class CenterHintStyle : public QProxyStyle {
public:
    explicit CenterHintStyle(int hint)
        : QProxyStyle(QStringLiteral("Fusion"))
        , m_hint(hint)
    {
    }
    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        // Every other hint falls through to the Fusion base, so the rest of the look stays
        // unchanged.
        if (hint == SH_MessageBox_CenterButtons)
            return m_hint;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    int m_hint;
};

// shownInsideParent's centring arithmetic depends on exactly these 640x480 sides.
std::unique_ptr<QWidget> makeParent()
{
    auto parent = std::make_unique<QWidget>();
    parent->resize(640, 480);
    parent->show();
    return parent;
}

}

class TestModelessMsgBox : public QObject {
    Q_OBJECT

private slots:
    void shownInsideParent();
    void buttonMask_data();
    void buttonMask();
    void clickDeliversButtonOnce_data();
    void clickDeliversButtonOnce();
    void closeDeliversZeroOnce_data();
    void closeDeliversZeroOnce();
    void parentGoneHandlerDropped_data();
    void parentGoneHandlerDropped();
    void minimumWidth_data();
    void minimumWidth();
    void centredButtonsFollowStyle_data();
    void centredButtonsFollowStyle();
};

void TestModelessMsgBox::shownInsideParent()
{
    auto parent = makeParent();
    QSignalSpy spy(parent.get(), &QObject::destroyed);
    // The factory shows the box at once, unlike detail::createMsgBox, which buttonMask checks
    // stays hidden.
    ModelessMsgBox::MsgBox* box = ModelessMsgBox::information(
        parent.get(), QStringLiteral("Join failed"), QStringLiteral("The table is full."), QDialogButtonBox::Ok);
    QVERIFY(box->isVisible());
    // The box is a child widget drawn over the parent rather than a separate top-level window.
    QVERIFY(!box->isWindow());
    QCOMPARE(box->parentWidget(), parent.get());
    QCOMPARE(box->metaObject()->className(), "ModelessMsgBox::MsgBox");
    // Deletion on close is what the later tests rely on when they flush deferred deletes.
    QVERIFY(box->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!box->closeButton()->isHidden());
    QCOMPARE(box->titleLabel()->text(), QStringLiteral("Join failed"));
    QCOMPARE(box->textLabel()->text(), QStringLiteral("The table is full."));
    // AutoText lets the label choose between plain and rich text from the string itself.
    QCOMPARE(box->textLabel()->textFormat(), Qt::AutoText);
    // Centred with integer division: a 300x121 box, for instance, lands at ((640-300)/2,
    // (480-121)/2) = (170, 179).
    QCOMPARE(box->pos(), QPoint((640 - box->width()) / 2, (480 - box->height()) / 2));
    // The box must be at least as wide as its button row needs.
    QVERIFY(box->buttonBox()->minimumSizeHint().width() <= box->width());
}

// Masks and defaults are ints so rows can hold raw bits; a default of 0 asks for none, and
// expectedDefault is the standard button the box ends up treating as default, 0 meaning none.
void TestModelessMsgBox::buttonMask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("expectedButtons");
    QTest::addColumn<int>("expectedDefault");
    QTest::addRow("ok") << int(QDialogButtonBox::Ok) << 0 << int(QDialogButtonBox::Ok) << int(QDialogButtonBox::Ok);
    QTest::addRow("ok cancel") << int(QDialogButtonBox::Ok | QDialogButtonBox::Cancel) << 0
                               << int(QDialogButtonBox::Ok | QDialogButtonBox::Cancel) << int(QDialogButtonBox::Ok);
    // With only the two buttons the row names and no default given, no button becomes default.
    QTest::addRow("yes no without default") << 0x14000 << 0 << 0x14000 << 0;
    QTest::addRow("yes no default yes") << 0x14000 << 0x4000 << 0x14000 << 0x4000;
    QTest::addRow("yes no default no") << 0x14000 << 0x10000 << 0x14000 << 0x10000;
    // Both accept buttons: the lower bit is added first and wins.
    QTest::addRow("ok save") << int(QDialogButtonBox::Ok | QDialogButtonBox::Save) << 0
                             << int(QDialogButtonBox::Ok | QDialogButtonBox::Save) << int(QDialogButtonBox::Ok);
    QTest::addRow("save open") << int(QDialogButtonBox::Save | QDialogButtonBox::Open) << 0
                               << int(QDialogButtonBox::Save | QDialogButtonBox::Open) << int(QDialogButtonBox::Save);
    // A default outside the mask is ignored rather than added as a button.
    QTest::addRow("default not in mask") << int(QDialogButtonBox::Ok) << int(QDialogButtonBox::Yes)
                                         << int(QDialogButtonBox::Ok) << 0;
    // A lone button with no default still gets none; among these rows only those holding Ok, Save
    // or Open pick a default by themselves.
    QTest::addRow("highest bit") << int(QDialogButtonBox::RestoreDefaults) << 0
                                 << int(QDialogButtonBox::RestoreDefaults) << 0;
    // Of the three bits only the Ok bit survives; the other two are dropped from both the buttons
    // and the default choice.
    QTest::addRow("bits outside the range")
        << (0x200 | 0x400 | 0x10000000) << 0 << int(QDialogButtonBox::Ok) << int(QDialogButtonBox::Ok);
    QTest::addRow("empty") << 0 << 0 << 0 << 0;
}

void TestModelessMsgBox::buttonMask()
{
    QFETCH(int, mask);
    QFETCH(int, defaultButton);
    QFETCH(int, expectedButtons);
    QFETCH(int, expectedDefault);
    auto parent = makeParent();
    ModelessMsgBox::MsgBox* box = ModelessMsgBox::detail::createMsgBox(parent.get(), QStringLiteral("t"),
        QStringLiteral("x"), QDialogButtonBox::StandardButtons(mask), Button(defaultButton));
    QCOMPARE(int(box->buttonBox()->standardButtons()), expectedButtons);
    // One button per set bit, e.g. 0x14000 has two bits set and must give exactly two buttons.
    QCOMPARE(box->buttonBox()->buttons().size(), qPopulationCount(quint32(expectedButtons)));
    // With no default button the lookup maps to NoButton, which compares as 0.
    QCOMPARE(int(box->buttonBox()->standardButton(box->defaultButton())), expectedDefault);
    QCOMPARE(box->isVisible(), false);
}

// Every row passes Yes as the default to question, so the "ok" row also covers a default absent
// from the mask.
void TestModelessMsgBox::clickDeliversButtonOnce_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("clicked");
    QTest::addRow("yes") << 0x14000 << 0x4000;
    QTest::addRow("no") << 0x14000 << 0x10000;
    QTest::addRow("ok") << 0x400 << 0x400;
}

void TestModelessMsgBox::clickDeliversButtonOnce()
{
    QFETCH(int, mask);
    QFETCH(int, clicked);
    auto parent = makeParent();
    QPointer<ModelessMsgBox::MsgBox> box = ModelessMsgBox::question(parent.get(), QStringLiteral("Quit"),
        QStringLiteral("Are you sure?"), QDialogButtonBox::StandardButtons(mask), QDialogButtonBox::Yes);
    Answers answers;
    attach(box, answers);
    QSignalSpy finished(box.data(), &ModelessMsgBox::MsgBox::finished);

    // clicked is also the standard button value the handler must receive.
    box->buttonBox()->button(Button(clicked))->click();
    QCOMPARE(answers.results, QList<int>({ clicked }));
    // The handler runs before deletion, so the box is still alive when it sees the result.
    QCOMPARE(answers.boxAlive, QList<bool>({ true }));
    // The box hides at once but is only scheduled for deletion, so it can still be clicked below.
    QVERIFY(box->isHidden());

    // A second click and a close before the box is gone change nothing.
    box->buttonBox()->buttons().constFirst()->click();
    box->close();
    // The finished signal, too, fired only once despite the extra click and close.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(answers.results, QList<int>({ clicked }));

    runDeferredDeletes();
    QVERIFY(box.isNull());
    // Deleting the box must not call the handler again, for example with 0.
    QCOMPARE(answers.results, QList<int>({ clicked }));
}

void TestModelessMsgBox::closeDeliversZeroOnce_data()
{
    // Picks one of three ways to close: the box's own close button, close() on the box, or close()
    // on its inner content widget.
    QTest::addColumn<QString>("how");
    QTest::addRow("close button") << QStringLiteral("closeButton");
    QTest::addRow("close on the frame") << QStringLiteral("frame");
    QTest::addRow("close on the content") << QStringLiteral("content");
}

void TestModelessMsgBox::closeDeliversZeroOnce()
{
    QFETCH(QString, how);
    auto parent = makeParent();
    QPointer<ModelessMsgBox::MsgBox> box = ModelessMsgBox::warning(
        parent.get(), QStringLiteral("Watch failed"), QStringLiteral("<b>Try later</b>"), QDialogButtonBox::Ok);
    Answers answers;
    attach(box, answers);

    if (how == QLatin1String("closeButton"))
        box->closeButton()->click();
    else if (how == QLatin1String("frame"))
        box->close();
    else
        box->content()->close();
    // Every kind of close reports 0, and does so while the box still exists.
    QCOMPARE(answers.results, QList<int>({ 0 }));
    QCOMPARE(answers.boxAlive, QList<bool>({ true }));
    QVERIFY(box->isHidden());

    // Once answered, a later Ok click and another close add nothing.
    box->buttonBox()->button(QDialogButtonBox::Ok)->click();
    box->close();
    runDeferredDeletes();
    QVERIFY(box.isNull());
    QCOMPARE(answers.results, QList<int>({ 0 }));
}

void TestModelessMsgBox::parentGoneHandlerDropped_data()
{
    // Empty leaves the box unanswered; "click" presses Ok and "close" uses the close button before
    // the parent goes.
    QTest::addColumn<QString>("before");
    // Only what was delivered before the parent is destroyed may appear, never a further entry.
    QTest::addColumn<QList<int>>("expected");
    QTest::addRow("no answer yet") << QString() << QList<int>();
    QTest::addRow("clicked, not yet deleted") << QStringLiteral("click") << QList<int>({ 0x400 });
    QTest::addRow("closed, not yet deleted") << QStringLiteral("close") << QList<int>({ 0 });
}

void TestModelessMsgBox::parentGoneHandlerDropped()
{
    QFETCH(QString, before);
    QFETCH(QList<int>, expected);
    auto parent = makeParent();
    QPointer<ModelessMsgBox::MsgBox> box
        = ModelessMsgBox::critical(parent.get(), QStringLiteral("Error"), QStringLiteral("x"), QDialogButtonBox::Ok);
    Answers answers;
    attach(box, answers);
    if (before == QLatin1String("click"))
        box->buttonBox()->button(QDialogButtonBox::Ok)->click();
    else if (before == QLatin1String("close"))
        box->closeButton()->click();
    QVERIFY(!box.isNull());

    // Destroying the parent deletes the box with it at once, as a child, before any deferred
    // delete runs.
    parent.reset();
    QVERIFY(box.isNull());
    // Flushing afterwards shows that no late delivery reaches the handler from the earlier
    // scheduled deletion.
    runDeferredDeletes();
    QCOMPARE(answers.results, expected);
}

void TestModelessMsgBox::minimumWidth_data()
{
    // minimumSizes forces each created button's minimum, in the order buttons() returns them.
    QTest::addColumn<int>("mask");
    QTest::addColumn<QList<QSize>>("minimumSizes");
    QTest::addColumn<QSize>("expected");
    // The expected widths fit the sum of button widths plus 30 per button less 10: 75+75 = 150
    // plus 50 gives 200, 75 plus 20 gives 95, and 75+80+60 = 215 plus 80 gives 295; the height is
    // the tallest button's.
    QTest::addRow("two of 75") << 0x14000 << QList<QSize>({ QSize(75, 23), QSize(75, 23) }) << QSize(200, 23);
    QTest::addRow("one") << 0x400 << QList<QSize>({ QSize(75, 30) }) << QSize(95, 30);
    QTest::addRow("three, tallest counts")
        << (0x400 | 0x800 | 0x400000) << QList<QSize>({ QSize(75, 20), QSize(80, 25), QSize(60, 22) })
        << QSize(295, 25);
}

void TestModelessMsgBox::minimumWidth()
{
    QFETCH(int, mask);
    QFETCH(QList<QSize>, minimumSizes);
    QFETCH(QSize, expected);
    auto parent = makeParent();
    ModelessMsgBox::MsgBox* box = ModelessMsgBox::detail::createMsgBox(
        parent.get(), QStringLiteral("t"), QStringLiteral("x"), QDialogButtonBox::StandardButtons(mask), Button(0));
    const QList<QAbstractButton*> buttons = box->buttonBox()->buttons();
    QCOMPARE(buttons.size(), minimumSizes.size());
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setMinimumSize(minimumSizes[i]);
    // The hint is read after the minimums are forced, so it must reflect the buttons' current
    // minimums.
    QCOMPARE(box->buttonBox()->minimumSizeHint(), expected);
}

void TestModelessMsgBox::centredButtonsFollowStyle_data()
{
    QTest::addColumn<int>("hint");
    QTest::addRow("centred") << 1;
    QTest::addRow("platform placement") << 0;
}

void TestModelessMsgBox::centredButtonsFollowStyle()
{
    QFETCH(int, hint);
    // The name is kept so the application style can be restored; setStyle takes ownership of the
    // new style object.
    const QString previous = QApplication::style()->name();
    // The custom style is installed before the box is created, so the value read below comes from
    // it.
    QApplication::setStyle(new CenterHintStyle(hint));
    auto parent = makeParent();
    ModelessMsgBox::MsgBox* box = ModelessMsgBox::information(parent.get(), QStringLiteral("t"), QStringLiteral("x"));
    const bool centred = box->buttonBox()->centerButtons();
    // Restored before QCOMPARE, since a failing compare returns from the test and would leave the
    // custom style in place for later tests.
    QApplication::setStyle(previous);
    // Any non-zero hint means centred; zero leaves placement to the platform.
    QCOMPARE(centred, hint != 0);
}

MJ_TEST_MAIN(TestModelessMsgBox)
#include "tst_modelessmsgbox.moc"
