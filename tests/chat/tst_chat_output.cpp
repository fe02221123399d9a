// The chat transcript: date lines, time order with one delayed rebuild, lines of the same
// time, the line cap, sender links and menus, escaping and the colour properties, and a change
// of language that rewrites times, dates and the client's own lines.

#include "ChatLineCheck.h"
#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "base/Utils.h"
#include "chat/ChatOutputWidget.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// All test times fall in one fixed month; only the day and time of day vary.
QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

// Collects the text of each block of the document, in order.
QStringList blocks(const ChatOutputWidget& view)
{
    QStringList out;
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    // QTextEdit::append into an empty document fills the first block.
    if (!out.isEmpty() && out.first().isEmpty())
        out.removeFirst();
    return out;
}

// The expected form is "(time) nick: text". The time comes from Utils::formatTime, so it follows
// the current language, as the "(21:05)" and "(9:05 PM)" forms below show.
QString line(const QDateTime& time, const QString& nick, const QString& text)
{
    return QStringLiteral("(%1) %2: %3").arg(Utils::formatTime(time), nick, text);
}

// The viewport point of the first occurrence of a text.
QPoint pointOf(ChatOutputWidget& view, const QString& text)
{
    // When the text is not found, the point (-1, -1) is returned, and anchorAt then finds no link
    // there.
    const QTextCursor found = view.document()->find(text);
    if (found.isNull())
        return QPoint(-1, -1);
    QTextCursor inside(found);
    // Moves one character into the match so the point lies inside the text, not on its edge next
    // to the previous fragment.
    inside.setPosition(found.selectionStart() + 1);
    return view.cursorRect(inside).center();
}

}

class TestChatOutput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dateLines();
    void languageSwitchRewritesLines_data();
    void languageSwitchRewritesLines();
    void olderLineRebuildsOnce();
    void sameTimeLinesBothStay();
    void keepsLastLines();
    void escapesPeerText_data();
    void escapesPeerText();
    void senderLinks_data();
    void senderLinks();
    void plainTextKeepsTextMenu();
    void nickStyles_data();
    void nickStyles();
    void propertiesFromStyleSheet();
    void managerMarkLoads();
    void heldSliderKeepsView();
    void picture();
};

void TestChatOutput::initTestCase()
{
    registerResourceBundles();
    setupSearchPaths({});
    // The "textimages:" prefix is where the document loads its images from, including the manager
    // icon.
    QDir::setSearchPaths(QStringLiteral("textimages"), { QStringLiteral("resources:/text-images") });
}

void TestChatOutput::languageSwitchRewritesLines_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("shown");

    // Both texts contain times that must stay exactly as written after the switch; only the line's
    // own time, the date and the client's own text change.
    const QString person = QStringLiteral("ann: see you at 9 PM");
    const QString server = QStringLiteral("Server restarts at 22:00");
    QTest::addRow("ja") << "ja"
                        << QStringList { "2026/03/01", "(21:05) " + person, QStringLiteral("接続されていません"),
                               server };
    QTest::addRow("zh") << "zh" << QStringList { "2026/3/1", "(21:05) " + person, QStringLiteral("未连接"), server };
    QTest::addRow("zh_TW") << "zh_TW"
                           << QStringList { "2026/3/1", QStringLiteral("(下午9:05) ") + person,
                                  QStringLiteral("未連線"), server };
}

void TestChatOutput::languageSwitchRewritesLines()
{
    QFETCH(QString, language);
    QFETCH(QStringList, shown);

    TranslationsManager translations;
    // English is set first so the starting lines read in English.
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    // Switching language can change the default locale used for times and dates, so the guard sets
    // it back to C after the test.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    ChatOutputWidget view;
    view.addMessage(at(1, 21, 5), QStringLiteral("ann"), QStringLiteral("see you at 9 PM"), ChatOutputWidget::User);
    // The line is given as a function, so it can be run again after a switch and come out in the
    // new language. The string added at the next line stays as it came.
    view.addSystemMessage(at(1, 21, 6), [] { return QCoreApplication::translate("ChatWindow", "Not connected"); });
    // The server's own text is shown as it came.
    view.addSystemMessage(at(1, 21, 7), QStringLiteral("Server restarts at 22:00"));
    QCOMPARE(blocks(view),
        QStringList({ "3/1/26", "(9:05 PM) ann: see you at 9 PM", "Not connected", "Server restarts at 22:00" }));

    // Only after the switch and its posted events are the date, the times and the client's own
    // line rewritten.
    QVERIFY(translations.setLanguage(language));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(blocks(view), shown);
    // Lines after the switch join in the same language.
    view.addMessage(at(1, 21, 8), QStringLiteral("bob"), QStringLiteral("ok"), ChatOutputWidget::User);
    // line() formats with the current language, so a new line must already use the switched time
    // form. Its first four characters match the rewritten line, for example "(21:" for ja.
    QCOMPARE(blocks(view).constLast(), line(at(1, 21, 8), QStringLiteral("bob"), QStringLiteral("ok")));
    QVERIFY(blocks(view).constLast().startsWith(shown[1].left(4)));
}

// A date line comes before the first message and again when the day changes. Lines added in time
// order need no rebuild.
void TestChatOutput::dateLines()
{
    ChatOutputWidget view;
    view.addMessage(at(1, 10, 0), QStringLiteral("ann"), QStringLiteral("one"), ChatOutputWidget::User);
    view.addMessage(at(1, 11, 0), QStringLiteral("bob"), QStringLiteral("two"), ChatOutputWidget::User);
    view.addSystemMessage(at(2, 9, 0), QStringLiteral("next day"));
    QCOMPARE(blocks(view),
        QStringList({ Utils::formatDate(at(1, 10, 0)), line(at(1, 10, 0), QStringLiteral("ann"), QStringLiteral("one")),
            line(at(1, 11, 0), QStringLiteral("bob"), QStringLiteral("two")), Utils::formatDate(at(2, 9, 0)),
            QStringLiteral("next day") }));
    QVERIFY(!view.isRepopulatePending());
}

void TestChatOutput::olderLineRebuildsOnce()
{
    ChatOutputWidget view;
    view.addMessage(at(2, 12, 0), QStringLiteral("ann"), QStringLiteral("late"), ChatOutputWidget::User);
    const QStringList before = blocks(view);
    QElapsedTimer clock;
    clock.start();
    // Both lines are older than the one already shown, so neither is inserted yet. They only mark
    // a rebuild as pending, and the view stays unchanged.
    view.addMessage(at(1, 23, 0), QStringLiteral("bob"), QStringLiteral("history"), ChatOutputWidget::User);
    view.addMessage(at(2, 11, 0), QStringLiteral("cat"), QStringLiteral("also old"), ChatOutputWidget::User);
    QCOMPARE(blocks(view), before);
    QVERIFY(view.isRepopulatePending());

    // The layout changes once, after the delay.
    QSignalSpy rebuilt(view.document(), &QTextDocument::contentsChanged);
    QTRY_VERIFY_WITH_TIMEOUT(!view.isRepopulatePending(), 2000);
    // 20 ms of slack allows for timer jitter. The rebuild must not come before the delay has
    // passed.
    QVERIFY2(clock.elapsed() >= ChatOutputWidget::repopulateDelayMs - 20, qPrintable(QString::number(clock.elapsed())));
    const int changes = rebuilt.count();
    // Waiting a further delay shows that no second rebuild follows.
    QTest::qWait(ChatOutputWidget::repopulateDelayMs + 100);
    QCOMPARE(rebuilt.count(), changes);
    // After the rebuild, each day has its own date line and the three messages stand in time
    // order.
    QCOMPARE(blocks(view),
        QStringList(
            { Utils::formatDate(at(1, 23, 0)), line(at(1, 23, 0), QStringLiteral("bob"), QStringLiteral("history")),
                Utils::formatDate(at(2, 11, 0)), line(at(2, 11, 0), QStringLiteral("cat"), QStringLiteral("also old")),
                line(at(2, 12, 0), QStringLiteral("ann"), QStringLiteral("late")) }));
}

void TestChatOutput::sameTimeLinesBothStay()
{
    ChatOutputWidget view;
    const QDateTime t = at(3, 8, 30, 15);
    view.addMessage(t, QStringLiteral("ann"), QStringLiteral("first"), ChatOutputWidget::User);
    view.addMessage(t, QStringLiteral("bob"), QStringLiteral("second"), ChatOutputWidget::User);
    // The older system line goes before the two equal-time lines. repopulateMessages runs the
    // rebuild at once instead of after the delay.
    view.addSystemMessage(t.addSecs(-60), QStringLiteral("older"));
    view.repopulateMessages();
    // lineCount counts messages, not date lines. The two lines with the same time keep their
    // arrival order.
    QCOMPARE(view.lineCount(), 3);
    QCOMPARE(blocks(view),
        QStringList(
            { Utils::formatDate(t), QStringLiteral("older"), line(t, QStringLiteral("ann"), QStringLiteral("first")),
                line(t, QStringLiteral("bob"), QStringLiteral("second")) }));
}

void TestChatOutput::keepsLastLines()
{
    ChatOutputWidget view;
    const QDateTime start = at(4, 0, 0);
    const int total = ChatOutputWidget::maxLines + 5;
    for (int i = 0; i < total; ++i)
        view.addSystemMessage(start.addSecs(i), QStringLiteral("line %1").arg(i));
    QCOMPARE(view.lineCount(), ChatOutputWidget::maxLines);
    // Older than every kept line: dropped at once, no rebuild.
    view.addSystemMessage(start.addSecs(-10), QStringLiteral("ancient"));
    QCOMPARE(view.lineCount(), ChatOutputWidget::maxLines);
    QVERIFY(!view.isRepopulatePending());
    view.repopulateMessages();
    const QStringList shown = blocks(view);
    // The extra block is the date line at the top.
    QCOMPARE(shown.size(), ChatOutputWidget::maxLines + 1);
    QCOMPARE(shown.at(1), QStringLiteral("line 5"));
    QCOMPARE(shown.last(), QStringLiteral("line %1").arg(total - 1));
    // The document itself stays bounded, at no more than twice the cap in blocks.
    QVERIFY(view.document()->blockCount() <= 2 * ChatOutputWidget::maxLines);
}

void TestChatOutput::escapesPeerText_data()
{
    QTest::addColumn<QString>("nick");
    QTest::addColumn<QString>("text");
    QTest::addRow("tags") << QStringLiteral("<b>bold</b>")
                          << QStringLiteral("<img src='x.png'/><a href='http://e'>x</a>");
    QTest::addRow("entities") << QStringLiteral("a&amp;b") << QStringLiteral("&lt;i&gt; &#60;");
    QTest::addRow("quotes") << QStringLiteral("\"' onclick='x") << QStringLiteral("\" style=\"color:red");
    QTest::addRow("placeholders") << QStringLiteral("%1%2") << QStringLiteral("%3 %1");
    QTest::addRow("url parts") << QStringLiteral("a/b?c#d%20e") << QStringLiteral("javascript:alert(1)");
    QTest::addRow("unicode") << QStringLiteral("名前 Ünïcode") << QStringLiteral("テスト");
    // A non-character that QUrl's own decoding keeps encoded.
    QTest::addRow("non-character") << QString::fromUtf8("<b@b\xf1\xbf\xbf\xbf/i") << QStringLiteral("x");
}

void TestChatOutput::escapesPeerText()
{
    QFETCH(QString, nick);
    QFETCH(QString, text);
    // chatLineViolation returns an empty string when the line built for that sender kind passes
    // the check; this is tried for each of the three kinds.
    for (auto kind : { ChatLines::SenderKind::Unknown, ChatLines::SenderKind::User, ChatLines::SenderKind::Manager })
        QCOMPARE(mjtest::chatLineViolation(nick, text, kind), QString());

    ChatOutputWidget view;
    const QDateTime t = at(5, 14, 0);
    view.addMessage(t, nick, text, ChatOutputWidget::User);
    view.addSystemMessage(t.addSecs(1), nick + QLatin1Char(' ') + text);
    // mid(1) skips the date line. Both the message and the system line must show the nick and text
    // literally, with no markup, entity or placeholder taking effect.
    QCOMPARE(blocks(view).mid(1), QStringList({ line(t, nick, text), nick + QLatin1Char(' ') + text }));
}

void TestChatOutput::senderLinks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("nick");
    QTest::addColumn<bool>("menu");
    // Each nick is tried with all three kinds; only a user's name expects a menu.
    for (const QString& nick : { QStringLiteral("MixedCase"), QStringLiteral("with space/slash?#"),
             QStringLiteral("100% <real>"), QStringLiteral("名前") }) {
        QTest::addRow("user %s", qPrintable(nick)) << int(ChatOutputWidget::User) << nick << true;
        QTest::addRow("manager %s", qPrintable(nick)) << int(ChatOutputWidget::Manager) << nick << false;
        QTest::addRow("unknown %s", qPrintable(nick)) << int(ChatOutputWidget::Unknown) << nick << false;
    }
}

void TestChatOutput::senderLinks()
{
    QFETCH(int, kind);
    QFETCH(QString, nick);
    QFETCH(bool, menu);
    ChatOutputWidget view;
    view.resize(500, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.addMessage(at(6, 9, 0), nick, QStringLiteral("hello"), ChatOutputWidget::SenderKind(kind));
    // Every kind of name must be a link, whatever characters it contains.
    const QPoint point = pointOf(view, nick);
    const QString anchor = view.anchorAt(point);
    QVERIFY2(!anchor.isEmpty(), qPrintable(view.toHtml()));
    // The link gives back the exact nick, including spaces, slashes, "%", angle brackets and
    // non-Latin characters.
    QCOMPARE(ChatLines::nickFromUrl(QUrl(anchor)), nick);

    QSignalSpy requests(&view, &ChatOutputWidget::userMenuRequested);
    const QPoint global = view.viewport()->mapToGlobal(point);
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, global);
    // A right-click on a name must open no text menu.
    QApplication::sendEvent(view.viewport(), &event);
    // No text menu over a name.
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    view.onAnchorClicked(QUrl(anchor));
    // For a user, the right-click and the click each request the menu, and the right-click also
    // passes its global point. Managers and unknown senders request nothing.
    QCOMPARE(requests.count(), menu ? 2 : 0);
    if (menu) {
        QCOMPARE(requests.at(0).at(0).toString(), nick);
        QCOMPARE(requests.at(0).at(1).toPoint(), global);
        QCOMPARE(requests.at(1).at(0).toString(), nick);
    }
}

void TestChatOutput::plainTextKeepsTextMenu()
{
    ChatOutputWidget view;
    view.resize(500, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.addMessage(at(6, 9, 0), QStringLiteral("ann"), QStringLiteral("plain words here"), ChatOutputWidget::User);
    const QPoint point = pointOf(view, QStringLiteral("words"));
    QVERIFY(view.anchorAt(point).isEmpty());
    QSignalSpy requests(&view, &ChatOutputWidget::userMenuRequested);
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, view.viewport()->mapToGlobal(point));
    QApplication::sendEvent(view.viewport(), &event);
    // Away from any name, the right-click opens the ordinary text menu. The test closes it so it
    // does not stay open and no request is sent.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    menu->close();
    QCOMPARE(requests.count(), 0);
}

void TestChatOutput::nickStyles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("style");
    const QString nick = QStringLiteral("color: #00ff00");
    // The test sets the nick colour to green, which shows as "#00ff00". Managers and unknown
    // senders fall back to it when their own colour or style is not set, and users ignore the
    // manager colour.
    QTest::addRow("user") << int(ChatOutputWidget::User) << QString() << QVariant() << nick;
    QTest::addRow("user ignores manager colour")
        << int(ChatOutputWidget::User) << QStringLiteral("managerNickColor") << QVariant(QColor(Qt::red)) << nick;
    QTest::addRow("manager falls back") << int(ChatOutputWidget::Manager) << QString() << QVariant() << nick;
    QTest::addRow("manager colour") << int(ChatOutputWidget::Manager) << QStringLiteral("managerNickColor")
                                    << QVariant(QColor(Qt::red)) << QStringLiteral("color: #ff0000");
    QTest::addRow("manager style") << int(ChatOutputWidget::Manager) << QStringLiteral("managerNickStyle")
                                   << QVariant(QStringLiteral("font-weight: bold"))
                                   << QStringLiteral("font-weight: bold");
    QTest::addRow("unknown falls back") << int(ChatOutputWidget::Unknown) << QString() << QVariant() << nick;
    QTest::addRow("unknown colour") << int(ChatOutputWidget::Unknown) << QStringLiteral("unknownNickColor")
                                    << QVariant(QColor(Qt::blue)) << QStringLiteral("color: #0000ff");
    QTest::addRow("unknown style") << int(ChatOutputWidget::Unknown) << QStringLiteral("unknownNickStyle")
                                   << QVariant(QStringLiteral("font-style: italic"))
                                   << QStringLiteral("font-style: italic");
}

void TestChatOutput::nickStyles()
{
    QFETCH(int, kind);
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(QString, style);
    ChatOutputWidget view;
    view.setNickColor(Qt::green);
    if (!property.isEmpty())
        QVERIFY(view.setProperty(property.toLatin1().constData(), value));
    view.addMessage(at(7, 10, 0), QStringLiteral("ann"), QStringLiteral("x"), ChatOutputWidget::SenderKind(kind));
    const QString html = view.toHtml();
    // Qt writes the link's style out again in its own form; the colour or the property stays.
    ChatLines::Style plain;
    // Copies the view's resolved properties into a plain style, so the expected string is computed
    // from the same inputs the view uses.
    plain.nickColor = Qt::green;
    plain.managerNickColor = view.managerNickColor();
    plain.managerNickStyle = view.managerNickStyle();
    plain.unknownNickColor = view.unknownNickColor();
    plain.unknownNickStyle = view.unknownNickStyle();
    QCOMPARE(ChatLines::nickStyle(plain, ChatLines::SenderKind(kind)), style);
    // The manager icon appears only in a manager's line.
    QCOMPARE(html.contains(QStringLiteral("chat-manager-icon.png")), kind == ChatOutputWidget::Manager);
}

void TestChatOutput::propertiesFromStyleSheet()
{
    ChatOutputWidget view;
    // Without a style sheet, the defaults are yellow for times and nicks, white for messages, and
    // invalid manager and unknown colours, which makes those senders fall back to the nick colour.
    QCOMPARE(view.timeColor(), QColor(Qt::yellow));
    QCOMPARE(view.nickColor(), QColor(Qt::yellow));
    QVERIFY(!view.unknownNickColor().isValid());
    QVERIFY(!view.managerNickColor().isValid());
    QCOMPARE(view.chatMessageColor(), QColor(Qt::white));
    QCOMPARE(view.systemMessageColor(), QColor(QStringLiteral("#ceb693")));
    QCOMPARE(view.dateSeparatorColor(), QColor(QStringLiteral("#987d60")));

    view.setStyleSheet(
        QStringLiteral("ChatOutputWidget { qproperty-timeColor: #fff4be; qproperty-nickColor: #ded4a5;"
                       " qproperty-managerNickColor: #123456; qproperty-managerNickStyle: \"color: red\";"
                       " qproperty-dateSeparatorColor: #aa9d90; }"));
    // Polishing applies the style sheet at once, so the qproperty values are set before they are
    // read.
    view.ensurePolished();
    QCOMPARE(view.timeColor(), QColor(QStringLiteral("#fff4be")));
    QCOMPARE(view.nickColor(), QColor(QStringLiteral("#ded4a5")));
    QCOMPARE(view.managerNickColor(), QColor(QStringLiteral("#123456")));
    QCOMPARE(view.managerNickStyle(), QStringLiteral("color: red"));
    QCOMPARE(view.dateSeparatorColor(), QColor(QStringLiteral("#aa9d90")));

    view.addMessage(at(8, 10, 0), QStringLiteral("ann"), QStringLiteral("x"), ChatOutputWidget::User);
    // A line added after the change uses the new time and date colours in its HTML.
    QVERIFY2(view.toHtml().contains(QStringLiteral("#fff4be")), qPrintable(view.toHtml()));
    QVERIFY(view.toHtml().contains(QStringLiteral("#aa9d90")));
}

void TestChatOutput::managerMarkLoads()
{
    ChatOutputWidget view;
    // The "textimages:" address must load as a non-null image through the view's own resource
    // loading.
    const QVariant image
        = view.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("textimages:chat-manager-icon.png")));
    QVERIFY(image.canConvert<QImage>());
    QVERIFY(!image.value<QImage>().isNull());
}

void TestChatOutput::heldSliderKeepsView()
{
    ChatOutputWidget view;
    view.resize(300, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Forty lines overflow the 120 px view, so the scroll bar has a range and ends at the bottom.
    for (int i = 0; i < 40; ++i)
        view.addSystemMessage(at(9, 10, 0).addSecs(i), QStringLiteral("line %1").arg(i));
    QScrollBar* bar = view.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    bar->setValue(0);
    // While the slider is held, a new line leaves the view where the user put it.
    bar->setSliderDown(true);
    view.addSystemMessage(at(9, 11, 0), QStringLiteral("while held"));
    QCOMPARE(bar->value(), 0);
    bar->setSliderDown(false);
    // Once the slider is released, the next line scrolls the view back to the bottom.
    view.addSystemMessage(at(9, 11, 1), QStringLiteral("released"));
    QCOMPARE(bar->value(), bar->maximum());
}

void TestChatOutput::picture()
{
    ChatOutputWidget view;
    // A dark background with one line from each kind of sender, so the picture shows all nick
    // styles and the manager icon together.
    view.setStyleSheet(QStringLiteral("ChatOutputWidget { background: #3a2a1c; }"));
    view.resize(420, 200);
    const QDateTime t = at(10, 19, 30);
    view.addSystemMessage(t, QStringLiteral("Lobby chat"));
    view.addMessage(t.addSecs(5), QStringLiteral("Ann Lee"), QStringLiteral("Good evening!"), ChatOutputWidget::User);
    view.addMessage(
        t.addSecs(9), QStringLiteral("Host"), QStringLiteral("Welcome <b>all</b>"), ChatOutputWidget::Manager);
    view.addMessage(t.addSecs(12), QStringLiteral("guest"), QStringLiteral("hi"), ChatOutputWidget::Unknown);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(!mjtest::grab(&view, QStringLiteral("chat-output")).isEmpty());
}

MJ_TEST_MAIN(TestChatOutput)
#include "tst_chat_output.moc"
