// The developer window: ping window and graph, traffic rates of the game connection, the
// style-sheet path and the reload button.
#include "account/ServerTime.h"
#include "client/DebugDialog.h"
#include "server/ConnectionManager.h"
#include "support/FakeServices.h"
#include "support/TestEnv.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <memory>

namespace {

// Looks the label up by object name, anywhere below the dialog. A missing label yields a text
// naming it, so the comparison fails with a readable message instead of dereferencing null.
QString labelText(const DebugDialog& dialog, const char* name)
{
    const auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// Only direct children are counted, so timers owned by child widgets such as the graph are left
// out and the count reflects the dialog's own rate timer.
QList<QTimer*> rateTimers(const DebugDialog& dialog)
{
    return dialog.findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
}

// A frame the manager does not handle (class 2), `length` bytes long on the wire.
QByteArray unhandledFrame(quint32 length)
{
    // The frame is all zero bytes except the header. The first four bytes hold the whole frame
    // length, header included, in big-endian order, and byte 4 holds the class. So 6000 plus 4000
    // adds exactly 10000 to the received count. The length must be at least 5, or byte 4 lies
    // outside the frame.
    QByteArray frame(qsizetype(length), '\0');
    qToBigEndian(length, frame.data());
    frame[4] = 2;
    return frame;
}

}

// Each slot builds its own DebugDialog, so no samples, timers or managers carry over from one test
// to the next.
class TestDebugDialog : public QObject {
    Q_OBJECT

private slots:
    void formNamesAndTexts_data();
    void formNamesAndTexts();
    void pingWindow_data();
    void pingWindow();
    void pingComesFromServerTime();
    void pingFromClockInstalledLater();
    void graphScale();
    void allZeroSamplesLieOnTheBottomEdge();
    void ratesOverFiveSeconds();
    void ratesStayEmptyWithoutConnection();
    void oneRateTimerForEveryConnection();
    void managerGoneStopsReadings();
    void reloadButtonAsksForStyleSheets();
    void cssPathIsShown();
};

// Each row gives an object name, the exact class name expected from the meta-object, and the
// expected label text, group box title or button text. An empty text means the widget starts
// blank.
void TestDebugDialog::formNamesAndTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");

    QTest::addRow("ping box") << "groupBox_2"
                              << "QGroupBox"
                              << "Ping";
    QTest::addRow("ping label") << "ping"
                                << "QLabel"
                                << "";
    QTest::addRow("graph") << "pingGraph"
                           << "GraphWidget"
                           << "";
    QTest::addRow("network box") << "groupBox_3"
                                 << "QGroupBox"
                                 << "Network";
    QTest::addRow("game label") << "label"
                                << "QLabel"
                                << "Game:";
    QTest::addRow("rx") << "rx"
                        << "QLabel"
                        << "";
    QTest::addRow("tx") << "tx"
                        << "QLabel"
                        << "";
    QTest::addRow("css box") << "groupBox"
                             << "QGroupBox"
                             << "Css";
    QTest::addRow("css path") << "cssPath"
                              << "QLabel"
                              << "";
    QTest::addRow("reload") << "reloadCss"
                            << "QPushButton"
                            << "Reload css";
}

void TestDebugDialog::formNamesAndTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, text);

    // The window-level checks run again for every row, on a fresh dialog.
    DebugDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("DebugDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Debug info"));
    QVERIFY(dialog.isWindow());
    QCOMPARE(dialog.size(), QSize(364, 610));

    auto* widget = dialog.findChild<QWidget*>(name);
    QVERIFY(widget);
    // This compares the exact class name, so a subclass of QLabel under that name would fail here.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    // The casts are tried in the order label, group box, button. The GraphWidget matches none of
    // them, so only its class is checked and its empty text column is never used.
    if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), text);
    else if (auto* box = qobject_cast<QGroupBox*>(widget))
        QCOMPARE(box->title(), text);
    else if (auto* button = qobject_cast<QPushButton*>(widget))
        QCOMPARE(button->text(), text);
}

// The window column is what should remain after feeding every ping, the newest ten in arrival
// order. The text is the last sample followed by min, max and mean over that window. Example: in
// the eleventh row, 100 is dropped, leaving 2 through 11, whose sum is 65 and mean 6.5.
void TestDebugDialog::pingWindow_data()
{
    QTest::addColumn<QList<int>>("pings");
    QTest::addColumn<QList<int>>("window");
    QTest::addColumn<QString>("text");

    QTest::addRow("one sample is last, min, max and mean")
        << QList<int> { 42 } << QList<int> { 42 } << "42ms (min 42, max 42, mean 42)";
    // The mean is 4 / 3, printed as 1.33333. The label uses a general number format with six
    // significant digits rather than a fixed count of decimals.
    QTest::addRow("mean with default precision")
        << QList<int> { 1, 1, 2 } << QList<int> { 1, 1, 2 } << "2ms (min 1, max 2, mean 1.33333)";
    QTest::addRow("last is not the largest")
        << QList<int> { 30, 10, 20 } << QList<int> { 30, 10, 20 } << "20ms (min 10, max 30, mean 20)";
    QTest::addRow("ten samples all count")
        << QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } << QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }
        << "10ms (min 1, max 10, mean 5.5)";
    QTest::addRow("eleventh drops the oldest")
        << QList<int> { 100, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } << QList<int> { 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }
        << "11ms (min 2, max 11, mean 6.5)";
    // 500 and 400 are both evicted. Nine 1s plus a 3 sum to 12, so the mean is 1.2 and the max is
    // 3.
    QTest::addRow("twelve keep the newest ten")
        << QList<int> { 500, 400, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3 } << QList<int> { 1, 1, 1, 1, 1, 1, 1, 1, 1, 3 }
        << "3ms (min 1, max 3, mean 1.2)";
}

void TestDebugDialog::pingWindow()
{
    QFETCH(QList<int>, pings);
    QFETCH(QList<int>, window);
    QFETCH(QString, text);

    DebugDialog dialog;
    for (int ping : pings)
        dialog.addPingSample(ping);
    // The dialog's samples are copied into a QList so they can be compared with the data column.
    QCOMPARE(QList<int>(dialog.pingSamples().begin(), dialog.pingSamples().end()), window);
    QCOMPARE(labelText(dialog, "ping"), text);

    auto* graph = dialog.findChild<GraphWidget*>("pingGraph");
    QVERIFY(graph);
    QCOMPARE(QList<int>(graph->samples().begin(), graph->samples().end()), window);
    // The graph scale follows the window only, so an evicted spike such as 100 or 500 no longer
    // sets the maximum.
    QCOMPARE(graph->maximum(), *std::max_element(window.begin(), window.end()));
}

// The dialog is built while this ServerTime is installed, and picks up its ping from the answer.
// The fake clock advancing 42 ms between query and answer gives a 42 ms sample.
void TestDebugDialog::pingComesFromServerTime()
{
    mjtest::FakeClock clock;
    ServerTime serverTime;
    const mj::Installation installed(&serverTime);
    DebugDialog dialog;
    qint32 nextId = 0;
    serverTime.setQuerySender([&] { return ++nextId; });
    clock.advance(42);
    serverTime.onTimeFromServer(nextId, clock.currentDateTimeUtc());
    QCOMPARE(labelText(dialog, "ping"), QStringLiteral("42ms (min 42, max 42, mean 42)"));

    // A second query, answered 18 ms later, adds an 18 ms sample: the mean of 42 and 18 is 30 and
    // the max stays 42.
    serverTime.pingServer();
    clock.advance(18);
    serverTime.onTimeFromServer(nextId, clock.currentDateTimeUtc());
    // The sender lambda captures nextId by reference. Clearing it means no later query can call
    // into it.
    serverTime.setQuerySender({});
    QCOMPARE(labelText(dialog, "ping"), QStringLiteral("18ms (min 18, max 42, mean 30)"));
}

// The window is made before the clock, as the program does it, and hears each clock
// installed after it once, however often it is installed.
void TestDebugDialog::pingFromClockInstalledLater()
{
    // Both clocks are made and installed after the dialog exists, so the dialog must notice
    // installations that happen later.
    mjtest::FakeClock clock;
    DebugDialog dialog;
    ServerTime first;
    ServerTime second;
    qint32 nextId = 0;
    const auto answer = [&](ServerTime& serverTime, int pingMs) {
        serverTime.setQuerySender([&] { return ++nextId; });
        clock.advance(pingMs);
        serverTime.onTimeFromServer(nextId, clock.currentDateTimeUtc());
        serverTime.setQuerySender({});
    };
    // The answer helper sets a sender, advances the fake clock by the ping, answers with the id
    // last handed out, then clears the sender again.
    const mj::Installation installedFirst(&first);
    answer(first, 42);
    QCOMPARE(labelText(dialog, "ping"), QStringLiteral("42ms (min 42, max 42, mean 42)"));
    {
        // Installing the second clock inside this scope makes the dialog take its answers: 18 ms,
        // mean (42 + 18) / 2 = 30.
        const mj::Installation installedSecond(&second);
        answer(second, 18);
        QCOMPARE(labelText(dialog, "ping"), QStringLiteral("18ms (min 18, max 42, mean 30)"));
    }
    // Installed again: still one sample per answer.
    answer(first, 60);
    // Once the second installation ends, the first clock is current again. A single 60 ms sample
    // gives mean (42 + 18 + 60) / 3 = 40. If the dialog listened twice to the first clock, 60
    // would appear twice in the deque.
    QCOMPARE(labelText(dialog, "ping"), QStringLiteral("60ms (min 18, max 60, mean 40)"));
    QCOMPARE(dialog.pingSamples(), (std::deque<int> { 42, 18, 60 }));
}

// Points sit width / (n - 1) apart, here 100 / 2 = 50. The height is scaled as y = height - value
// * height / max: 0 maps to 50, 10 to 0 and 5 to 25. One line joins each consecutive pair of
// points.
void TestDebugDialog::graphScale()
{
    // Oldest at the left edge, the largest at the top, 0 on the bottom edge.
    const QList<QLineF> lines = GraphWidget::graphLines({ 0, 10, 5 }, 10, QSizeF(100, 50));
    QCOMPARE(lines, (QList<QLineF> { QLineF(0, 50, 50, 0), QLineF(50, 0, 100, 25) }));

    // With a single sample or none, there is no pair to join, so no lines are returned.
    QCOMPARE(GraphWidget::graphLines({ 7 }, 7, QSizeF(100, 50)), QList<QLineF>());
    QCOMPARE(GraphWidget::graphLines({}, 0, QSizeF(100, 50)), QList<QLineF>());
}

void TestDebugDialog::allZeroSamplesLieOnTheBottomEdge()
{
    // A maximum of 0 still gives the points y = 40, the bottom edge, with x stepping 90 / 2 = 45.
    const QList<QLineF> lines = GraphWidget::graphLines({ 0, 0, 0 }, 0, QSizeF(90, 40));
    QCOMPARE(lines, (QList<QLineF> { QLineF(0, 40, 45, 40), QLineF(45, 40, 90, 40) }));

    DebugDialog dialog;
    for (int i = 0; i < 3; ++i)
        dialog.addPingSample(0);
    QCOMPARE(labelText(dialog, "ping"), QStringLiteral("0ms (min 0, max 0, mean 0)"));
    auto* graph = dialog.findChild<GraphWidget*>("pingGraph");
    QVERIFY(graph);
    QCOMPARE(graph->maximum(), 0);

    // Painted: a flat line along the bottom edge, nothing above it.
    GraphWidget standalone;
    standalone.setSamples({ 0, 0, 0 });
    standalone.resize(90, 40);
    QImage painted(standalone.size(), QImage::Format_ARGB32);
    painted.fill(Qt::white);
    standalone.render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(painted.pixelColor(45, 10), QColor(Qt::white));
    QVERIFY(painted.pixelColor(45, 39) != QColor(Qt::white));
}

void TestDebugDialog::ratesOverFiveSeconds()
{
    // A local listening server stands in for the game server, and the peer socket accepted from it
    // feeds bytes to the manager.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    ConnectionManager cm(false);
    QSignalSpy connected(&cm, &ConnectionManager::connected);
    cm.connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
    QTRY_COMPARE(connected.count(), 1);
    QTRY_VERIFY(server.hasPendingConnections());
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());

    // What went before the manager was handed over (the version request) is not counted.
    DebugDialog dialog;
    dialog.setConnectionManager(&cm);
    const quint64 receivedBefore = cm.connection().bytesReceived();

    // Each unhandled class-2 frame logs one warning, so two frames need two expected messages.
    QTest::ignoreMessage(QtWarningMsg, "cm:   Packet 2 was not handled");
    QTest::ignoreMessage(QtWarningMsg, "cm:   Packet 2 was not handled");
    peer->write(unhandledFrame(6000));
    peer->write(unhandledFrame(4000));
    QVERIFY(peer->flush());
    // This waits until both frames, 10000 bytes in all, have been counted as received.
    QTRY_COMPARE(cm.connection().bytesReceived(), receivedBefore + 10000);
    cm.connection().send(message_t(5000, 0));

    // The reading is triggered directly rather than by the timer. Rates are the bytes since the
    // previous reading divided by the 5 s period: 10000 / 5 = 2000 received and 5000 / 5 = 1000
    // sent.
    dialog.readNetworkStats();
    QCOMPARE(labelText(dialog, "rx"), QStringLiteral("rx: 2000 b/s"));
    QCOMPARE(labelText(dialog, "tx"), QStringLiteral("tx: 1000 b/s"));

    // The next period counts only its own traffic.
    cm.connection().send(message_t(7, 0));
    dialog.readNetworkStats();
    // Nothing arrived since the last reading, so rx is 0. The 7 bytes sent give 7 / 5 = 1.4.
    QCOMPARE(labelText(dialog, "rx"), QStringLiteral("rx: 0 b/s"));
    QCOMPARE(labelText(dialog, "tx"), QStringLiteral("tx: 1.4 b/s"));
}

void TestDebugDialog::ratesStayEmptyWithoutConnection()
{
    // With no manager, a reading leaves both labels empty, and no rate timer is ever created.
    DebugDialog dialog;
    dialog.readNetworkStats();
    QCOMPARE(labelText(dialog, "rx"), QString());
    QCOMPARE(labelText(dialog, "tx"), QString());
    QCOMPARE(rateTimers(dialog).size(), 0);
}

void TestDebugDialog::oneRateTimerForEveryConnection()
{
    ConnectionManager first(false);
    ConnectionManager second(false);
    // Handing over the same manager twice, then another one, must still leave exactly one
    // repeating timer at RateIntervalMs, and the dialog must point at the latest manager.
    DebugDialog dialog;
    dialog.setConnectionManager(&first);
    dialog.setConnectionManager(&first);
    dialog.setConnectionManager(&second);
    QCOMPARE(dialog.connectionManager(), &second);

    const QList<QTimer*> timers = rateTimers(dialog);
    QCOMPARE(timers.size(), 1);
    QTimer* timer = timers.first();
    QVERIFY(timer->isActive());
    QVERIFY(!timer->isSingleShot());
    QCOMPARE(timer->interval(), DebugDialog::RateIntervalMs);

    // Its ticks read the counters (hurried here; the divisor stays the 5 s period).
    timer->setInterval(1);
    QTRY_COMPARE(labelText(dialog, "rx"), QStringLiteral("rx: 0 b/s"));
    QCOMPARE(labelText(dialog, "tx"), QStringLiteral("tx: 0 b/s"));
}

void TestDebugDialog::managerGoneStopsReadings()
{
    // The manager is destroyed at the end of this inner scope, while the dialog lives on.
    DebugDialog dialog;
    {
        ConnectionManager cm(false);
        dialog.setConnectionManager(&cm);
        dialog.readNetworkStats();
    }
    // The dialog notices the destruction and reports no manager. A later reading then changes
    // nothing, and the label keeps the 0 b/s from the reading inside the scope.
    QCOMPARE(dialog.connectionManager(), nullptr);
    dialog.readNetworkStats();
    QCOMPARE(labelText(dialog, "rx"), QStringLiteral("rx: 0 b/s"));
}

void TestDebugDialog::reloadButtonAsksForStyleSheets()
{
    DebugDialog dialog;
    // The spy counts loadStyleSheet emissions; one click on the reload button must give exactly
    // one.
    QSignalSpy reload(&dialog, &DebugDialog::loadStyleSheet);
    auto* button = dialog.findChild<QPushButton*>("reloadCss");
    QVERIFY(button);
    button->click();
    QCOMPARE(reload.count(), 1);
}

void TestDebugDialog::cssPathIsShown()
{
    DebugDialog dialog;
    const QString path = QStringLiteral("QMainWindow#MainView > QFrame#panel > QPushButton");
    // The path is stored and shown exactly as given, with no reformatting.
    dialog.setCssPath(path);
    QCOMPARE(dialog.cssPath(), path);
    QCOMPARE(labelText(dialog, "cssPath"), path);
}

MJ_TEST_MAIN(TestDebugDialog)
#include "tst_debugdialog.moc"
