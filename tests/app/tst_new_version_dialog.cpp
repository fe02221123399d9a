/*
 * Tests NewVersionDialog: the temporary file pattern taken from the download URL, the installer
 * command for each platform, and the whole flow behind the download button. That flow covers an
 * HTTPS fetch from a local HttpsHost, one box per failure, cancelling, removing unfinished files,
 * starting the installer with retries, releasing the single instance lock and asking the program
 * to exit. makeDialog builds each dialog with the Windows platform, no installer delay and a
 * launcher that records each launch and fails a set number of times. initTestCase makes a trusted
 * CA and an untrusted self-signed one. cleanup runs after each test and clears the box handler,
 * the system info provider and the lock, and deletes setup* files from the temporary directory.
 */
#include "app/Identity.h"
#include "app/NewVersionDialog.h"
#include "app/SystemInfo.h"
#include "support/FakeServices.h"
#include "support/TestCa.h"
#include "support/TestEnv.h"
#include "ui/MessageBoxes.h"

#include <QDir>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

namespace {

// One canned answer: raw bytes sent after the request head; close = end the connection
// afterwards, otherwise it stays open (a stalled transfer).
struct Answer {
    QByteArray bytes;
    // Keeping the connection open after a partial body gives a transfer that never finishes.
    bool close = true;
};

// A raw HTTPS responder on 127.0.0.1 that records the request lines it receives; unlike the
// shared web host it can send cut-off answers and bodies that stop half-way.
class HttpsHost : public QTcpServer {
public:
    HttpsHost(const QSslCertificate& certificate, const QSslKey& key)
        : m_certificate(certificate)
        , m_key(key)
    {
    }

    bool start() { return listen(QHostAddress::LocalHost); }
    QString base() const { return QStringLiteral("https://127.0.0.1:%1").arg(serverPort()); }

    // Keyed by the path from the request line, without the host; a path not listed gets a 404.
    QMap<QByteArray, Answer> answers;
    QList<QByteArray> requestLines;
    // When set, the server skips TLS and speaks plain TCP.
    bool plain = false;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // Parented to the server, so any socket still open goes away with it.
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // On the heap because the readyRead lambda fills it across calls; the destroyed connection
        // frees it with the socket.
        auto* received = new QByteArray;
        connect(socket, &QObject::destroyed, [received] { delete received; });
        connect(socket, &QSslSocket::readyRead, socket, [this, socket, received] {
            received->append(socket->readAll());
            // Waits for the blank line that ends the head; any request body is ignored.
            const int end = int(received->indexOf("\r\n\r\n"));
            if (end < 0)
                return;
            const QByteArray line = received->left(received->indexOf("\r\n"));
            // Cleared so that a further request on the same connection starts from an empty
            // buffer.
            received->clear();
            requestLines << line;
            // The second word of the request line, for example "/setup.exe" from "GET /setup.exe
            // HTTP/1.1"; value(1) gives an empty array when there is none.
            const QByteArray path = line.split(' ').value(1);
            const Answer answer = answers.value(path, Answer { "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n" });
            socket->write(answer.bytes);
            if (answer.close)
                socket->disconnectFromHost();
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        // Returns before the handshake, so the socket stays plain.
        if (plain)
            return;
        // The server side of the handshake uses the given certificate, so a client that does not
        // trust its CA fails the handshake.
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        socket->startServerEncryption();
    }

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
};

// Builds a 200 answer whose Content-Length matches the body exactly.
QByteArray ok(const QByteArray& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

struct Launch {
    QString program;
    QStringList arguments;
    // Records whether the single instance lock was still held at the moment of the launch.
    bool lockHeld = true;
};

// Lists files in dir whose names start with "setup", which covers the downloads of URLs ending in
// setup.exe.
QStringList downloadsIn(const QString& dir)
{
    return QDir(dir).entryList({ QStringLiteral("setup*") }, QDir::Files);
}

}

class TestNewVersionDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void filePattern_data();
    void filePattern();
    void installerCommand_data();
    void installerCommand();
    void completedDownloadStartsInstaller();
    void failedDownloadShowsOneBox_data();
    void failedDownloadShowsOneBox();
    void plainHttpIsRefused_data();
    void plainHttpIsRefused();
    void unwritableTemporaryDirectory();
    void cancelIsSilentAndCloseDeletesFile();
    void installerFailureAsksRetry_data();
    void installerFailureAsksRetry();
    void unsupportedPlatformDoesNothing();
    void platformFollowsSystemInfo_data();
    void platformFollowsSystemInfo();

private:
    std::unique_ptr<NewVersionDialog> makeDialog(const QString& url, QList<Launch>* launches, int failures = 0);

    mjtest::TestCa m_ca;
    // Not trusted by the client; used to make the handshake fail.
    mjtest::TestCa m_untrusted;
};

void TestNewVersionDialog::initTestCase()
{
    const QString error = m_ca.create(mjtest::isolatedRoot() + "/ca");
    // Without test certificates none of the HTTPS tests can run, so the class is skipped.
    if (!error.isEmpty())
        MJ_SKIP_UNAVAILABLE("test certificates: " + error);
    QCOMPARE(m_ca.trustThroughResources(mjtest::isolatedRoot() + "/res"), QString());
    QVERIFY(m_untrusted.createSelfSigned(mjtest::isolatedRoot() + "/untrusted").isEmpty());
}

void TestNewVersionDialog::cleanup()
{
    mj::setMessageBoxHandler({});
    setSystemInfoProvider({});
    SingleInstanceGuard::instance().release();
    for (const QString& name : downloadsIn(QDir::tempPath()))
        QFile::remove(QDir::tempPath() + "/" + name);
}

std::unique_ptr<NewVersionDialog> TestNewVersionDialog::makeDialog(
    const QString& url, QList<Launch>* launches, int failures)
{
    auto dialog = std::make_unique<NewVersionDialog>(
        nullptr, QStringLiteral("Site - 1.17.1"), QStringLiteral("Better"), QUrl(url), false);
    // Forced to Windows, where the downloaded file itself is the program that is launched.
    dialog->setInstallerPlatform(NewVersionDialog::InstallerPlatform::Windows);
    // No delay, so the launch follows the download without waiting.
    dialog->setInstallerDelay(0);
    // Shared so the counter outlives makeDialog and every copy of the lambda counts down the same
    // value.
    auto remainingFailures = std::make_shared<int>(failures);
    dialog->setInstallerLauncher([launches, remainingFailures](const QString& program, const QStringList& arguments) {
        launches->append({ program, arguments, SingleInstanceGuard::instance().isHeld() });
        // Post-decrement: with failures 1 the first call sees 1 and fails, the second sees 0 and
        // succeeds; with 99 every launch in these tests fails.
        return (*remainingFailures)-- <= 0;
    });
    dialog->show();
    return dialog;
}

void TestNewVersionDialog::filePattern_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    // Only the part of the last segment before its first dot is kept as the stem, and the last
    // suffix is the extension: "Setup-1.18.0.exe" gives "Setup-1" and ".exe".
    QTest::addRow("dotted version") << "https://h/client/Setup-1.18.0.exe"
                                    << "Setup-1XXXXXX.exe";
    // A name without a dot is used as both stem and extension.
    QTest::addRow("no dot") << "https://h/client/setup"
                            << "setupXXXXXX.setup";
    QTest::addRow("trailing slash") << "https://h/client/setup.exe/"
                                    << "setupXXXXXX.exe";
    // The query is ignored, so its dotted value has no effect on the name.
    QTest::addRow("query ignored") << "https://h/setup.dmg?x=1.2"
                                   << "setupXXXXXX.dmg";
    // The segment decodes to "a:b\..\c.exe"; the stem before the first dot is "a:b\", whose colon
    // and backslash become underscores.
    QTest::addRow("unsafe characters") << "https://h/a:b%5C..%5Cc.exe"
                                       << "a_b_XXXXXX.exe";
    // With no last segment there is no pattern, which is expected as an empty string.
    QTest::addRow("no segment") << "https://h/"
                                << "";
    QTest::addRow("no path") << "https://h"
                             << "";
}

void TestNewVersionDialog::filePattern()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    const QString expected = name.isEmpty() ? QString() : QDir::tempPath() + "/" + name;
    QCOMPARE(NewVersionDialog::downloadFilePattern(QUrl(url)), expected);
}

void TestNewVersionDialog::installerCommand_data()
{
    QTest::addColumn<NewVersionDialog::InstallerPlatform>("platform");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    // Windows runs the installer itself with one argument; Mac attaches the file with hdiutil; an
    // unsupported platform gives an empty program and no arguments.
    QTest::addRow("windows") << NewVersionDialog::InstallerPlatform::Windows << "/t/setup1.exe"
                             << QStringList { "/DoDelete=Yes" };
    QTest::addRow("mac") << NewVersionDialog::InstallerPlatform::Mac << "hdiutil"
                         << QStringList { "attach", "-autoopen", "/t/setup1.exe" };
    QTest::addRow("unsupported") << NewVersionDialog::InstallerPlatform::Unsupported << "" << QStringList {};
}

void TestNewVersionDialog::installerCommand()
{
    QFETCH(NewVersionDialog::InstallerPlatform, platform);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    const auto command = NewVersionDialog::installerCommand(platform, "/t/setup1.exe");
    QCOMPARE(command.program, program);
    QCOMPARE(command.arguments, arguments);
}

void TestNewVersionDialog::completedDownloadStartsInstaller()
{
    HttpsHost host(m_ca.serverCertificate, m_ca.serverKey);
    QVERIFY(host.start());
    // 13 bytes repeated 5000 times is 65000 bytes, enough for the download to arrive in several
    // reads.
    const QByteArray body = QByteArray("MZ installer ").repeated(5000);
    host.answers["/client/setup.exe"] = { ok(body) };
    // Held before the download so the test can see it released before the launch.
    QVERIFY(SingleInstanceGuard::instance().acquire());
    mjtest::BoxRecorder boxes;
    mjtest::ExitRecorder exits;
    QList<Launch> launches;
    // The query and the fragment must both be left out of the request, as the request line check
    // shows.
    auto dialog = makeDialog(host.base() + "/client/setup.exe?lang=en#top", &launches);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Site - 1.17.1"));
    auto* button = dialog->findChild<QPushButton*>("downloadButton");
    QVERIFY(button);

    button->click();
    QVERIFY(!button->isEnabled());
    QVERIFY(dialog->findChild<QLabel*>("waitingInfo")->isVisible());
    QVERIFY(!dialog->findChild<QLabel*>("newVersionInfo")->isVisible());
    // QTRY_COMPARE processes events until the launcher has been called once.
    QTRY_COMPARE(launches.size(), 1);

    QCOMPARE(host.requestLines, QList<QByteArray> { "GET /client/setup.exe HTTP/1.1" });
    const Launch launch = launches.first();
    QCOMPARE(launch.arguments, QStringList { "/DoDelete=Yes" });
    // Checked with the value recorded inside the launcher, at the moment of the launch.
    QVERIFY2(!launch.lockHeld, "the lock must be released before the installer starts");
    QVERIFY(!SingleInstanceGuard::instance().isHeld());
    const QFileInfo file(launch.program);
    QCOMPARE(file.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    QVERIFY2(QRegularExpression("^setup.{6}\\.exe$").match(file.fileName()).hasMatch(), qPrintable(file.fileName()));
    QFile downloaded(launch.program);
    QVERIFY(downloaded.open(QIODevice::ReadOnly));
    QCOMPARE(downloaded.readAll(), body);
    // A single exit with status 0 is requested after the launch.
    QCOMPARE(exits.statuses, QList<int> { 0 });
    QCOMPARE(boxes.boxes.size(), 0);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->isVisible());

    // The finished download belongs to the installer now.
    dialog.reset();
    QVERIFY(QFileInfo::exists(launch.program));
}

void TestNewVersionDialog::failedDownloadShowsOneBox_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("text");
    QTest::addRow("not found") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n") << true
                               << "Download failed: 404 Not Found";
    // A redirect counts as a failure and its Location is never requested.
    QTest::addRow("redirect not followed")
        << QByteArray("HTTP/1.1 302 Found\r\nLocation: https://127.0.0.1:1/other.exe\r\nContent-Length: 0\r\n\r\n")
        << true << "Download failed: 302 Found";
    QTest::addRow("server error with body")
        << QByteArray("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\noops") << true
        << "Download failed: 500 Internal Server Error";
    // The body stops well short of its Content-Length; the texts are wildcards, and "*" stands for
    // whatever the error detail says.
    QTest::addRow("truncated body") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nMZ half") << true
                                    << "Download failed: *.";
    // A valid answer served with a certificate the client does not trust, so the handshake fails.
    QTest::addRow("untrusted certificate") << ok("MZ") << false << "Download failed: SSL handshake failed*.";
}

void TestNewVersionDialog::failedDownloadShowsOneBox()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, trusted);
    QFETCH(QString, text);
    const mjtest::TestCa& ca = trusted ? m_ca : m_untrusted;
    HttpsHost host(ca.serverCertificate, ca.serverKey);
    QVERIFY(host.start());
    host.answers["/setup.exe"] = { answer };
    QVERIFY(SingleInstanceGuard::instance().acquire());
    mjtest::BoxRecorder boxes;
    mjtest::ExitRecorder exits;
    QList<Launch> launches;
    auto dialog = makeDialog(host.base() + "/setup.exe", &launches);
    auto* button = dialog->findChild<QPushButton*>("downloadButton");

    button->click();
    // The button is enabled again once the download has ended.
    QTRY_VERIFY(button->isEnabled());
    // A short wait so that a second box would have time to arrive before the count is checked.
    QTest::qWait(50);

    QCOMPARE(boxes.boxes.size(), 1);
    const mj::MessageBoxRequest box = boxes.boxes.first();
    QCOMPARE(box.title, QStringLiteral("Download error"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY2(QRegularExpression(QRegularExpression::wildcardToRegularExpression(text)).match(box.text).hasMatch(),
        qPrintable(box.text));
    // The error detail matched by "*" must not be empty.
    QVERIFY(box.text != QStringLiteral("Download failed: ."));
    QVERIFY(dialog->findChild<QLabel*>("newVersionInfo")->isVisible());
    QVERIFY(!dialog->findChild<QLabel*>("waitingInfo")->isVisible());
    QVERIFY(!dialog->findChild<QProgressDialog*>("downloadProgress")->isVisible());
    QCOMPARE(launches.size(), 0);
    QCOMPARE(exits.statuses, QList<int> {});
    // No installer ran, so the lock is still held.
    QVERIFY(SingleInstanceGuard::instance().isHeld());

    // The dialog stays open for another try; its end removes the incomplete file.
    QCOMPARE(downloadsIn(QDir::tempPath()).size(), 1);
    dialog.reset();
    QCOMPARE(downloadsIn(QDir::tempPath()), QStringList {});
}

void TestNewVersionDialog::plainHttpIsRefused_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addRow("http") << "http";
    QTest::addRow("ftp") << "ftp";
    QTest::addRow("file") << "file";
}

void TestNewVersionDialog::plainHttpIsRefused()
{
    QFETCH(QString, scheme);
    HttpsHost host(m_ca.serverCertificate, m_ca.serverKey);
    // Plain, so that a request over unencrypted HTTP would be answered and recorded.
    host.plain = true;
    QVERIFY(host.start());
    host.answers["/setup.exe"] = { ok("MZ") };
    QVERIFY(SingleInstanceGuard::instance().acquire());
    mjtest::BoxRecorder boxes;
    mjtest::ExitRecorder exits;
    QList<Launch> launches;
    const QString url = QStringLiteral("%1://127.0.0.1:%2/setup.exe").arg(scheme).arg(host.serverPort());
    auto dialog = makeDialog(url, &launches);
    auto* button = dialog->findChild<QPushButton*>("downloadButton");

    button->click();
    // Waits a fixed time because a refusal changes no state that could be polled.
    QTest::qWait(100);

    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.first().title, QStringLiteral("Download error"));
    QVERIFY2(boxes.boxes.first().text.startsWith("Download failed: the address ")
            && boxes.boxes.first().text.endsWith(" is not secure."),
        qPrintable(boxes.boxes.first().text));
    // No request reached the host, so the refusal happens before any connection.
    QCOMPARE(host.requestLines, QList<QByteArray> {});
    QCOMPARE(downloadsIn(QDir::tempPath()), QStringList {});
    QVERIFY(button->isEnabled());
    QVERIFY(dialog->findChild<QLabel*>("newVersionInfo")->isVisible());
    QCOMPARE(launches.size(), 0);
    QCOMPARE(exits.statuses, QList<int> {});
    QVERIFY(SingleInstanceGuard::instance().isHeld());
}

void TestNewVersionDialog::unwritableTemporaryDirectory()
{
    // A temporary "directory" that is a plain file: nothing can be created beneath it.
    const QByteArray savedTmp = qgetenv("TMPDIR");
    const QString missing = mjtest::isolatedRoot() + "/not-a-dir";
    {
        QFile plain(missing);
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    // QDir::tempPath follows TMPDIR on Unix, so the dialog's temporary file must be created
    // beneath a plain file.
    qputenv("TMPDIR", missing.toLocal8Bit());
    mjtest::BoxRecorder boxes;
    QList<Launch> launches;
    // Port 1 is never contacted, because creating the file fails first.
    auto dialog = makeDialog("https://127.0.0.1:1/client/setup.exe", &launches);
    dialog->findChild<QPushButton*>("downloadButton")->click();
    // Restored right after the click; the box must already be there, so the failure is reported
    // during the click.
    qputenv("TMPDIR", savedTmp);

    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.first().title, QStringLiteral("Download error"));
    const QString prefix = "Unable to open file " + missing + "/setupXXXXXX.exe: ";
    QVERIFY2(boxes.boxes.first().text.startsWith(prefix) && boxes.boxes.first().text.endsWith("."),
        qPrintable(boxes.boxes.first().text));
    QVERIFY(dialog->findChild<QPushButton*>("downloadButton")->isEnabled());
    QVERIFY(dialog->findChild<QLabel*>("newVersionInfo")->isVisible());
}

void TestNewVersionDialog::cancelIsSilentAndCloseDeletesFile()
{
    HttpsHost host(m_ca.serverCertificate, m_ca.serverKey);
    QVERIFY(host.start());
    // 100000 bytes are announced but only a few are sent, and the connection stays open, so the
    // download stalls with the progress dialog showing.
    host.answers["/setup.exe"] = { "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nMZ first part", false };
    mjtest::BoxRecorder boxes;
    mjtest::ExitRecorder exits;
    QList<Launch> launches;
    auto dialog = makeDialog(host.base() + "/setup.exe", &launches);
    auto* button = dialog->findChild<QPushButton*>("downloadButton");
    auto* progress = dialog->findChild<QProgressDialog*>("downloadProgress");

    button->click();
    QTRY_VERIFY(progress->isVisible());
    QCOMPARE(progress->windowTitle(), QStringLiteral("Client download"));
    QCOMPARE(downloadsIn(QDir::tempPath()).size(), 1);
    const QString first = downloadsIn(QDir::tempPath()).first();

    // The cancel button is the only push button inside the progress dialog.
    auto* cancelButton = progress->findChild<QPushButton*>();
    QVERIFY(cancelButton);
    cancelButton->click();
    QTRY_VERIFY(button->isEnabled());
    QVERIFY(!progress->isVisible());
    QVERIFY(dialog->findChild<QLabel*>("newVersionInfo")->isVisible());
    QCOMPARE(boxes.boxes.size(), 0);
    // Cancelling keeps the unfinished file until the next try or the end of the dialog.
    QCOMPARE(downloadsIn(QDir::tempPath()), QStringList { first });

    // A second try drops the earlier incomplete file.
    button->click();
    QTRY_VERIFY(progress->isVisible());
    QTRY_COMPARE(downloadsIn(QDir::tempPath()).size(), 1);
    QVERIFY(downloadsIn(QDir::tempPath()).first() != first);

    // Closing during the download: no box, no installer, the file goes.
    dialog->reject();
    dialog.reset();
    QCOMPARE(downloadsIn(QDir::tempPath()), QStringList {});
    QCOMPARE(boxes.boxes.size(), 0);
    QCOMPARE(launches.size(), 0);
    QCOMPARE(exits.statuses, QList<int> {});
}

void TestNewVersionDialog::installerFailureAsksRetry_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("launchCount");
    // With 99 failures every launch fails, so the number of launches equals the number of Retry
    // answers plus one.
    QTest::addRow("cancel at once") << 99 << QList<int> { QMessageBox::Cancel } << 1;
    QTest::addRow("retry then cancel") << 99 << QList<int> { QMessageBox::Retry, QMessageBox::Cancel } << 2;
    QTest::addRow("retry succeeds") << 1 << QList<int> { QMessageBox::Retry } << 2;
    // NoButton stands for a closed box and counts as Cancel.
    QTest::addRow("box closed") << 99 << QList<int> { QMessageBox::NoButton } << 1;
}

void TestNewVersionDialog::installerFailureAsksRetry()
{
    QFETCH(int, failures);
    QFETCH(QList<int>, answers);
    QFETCH(int, launchCount);
    HttpsHost host(m_ca.serverCertificate, m_ca.serverKey);
    QVERIFY(host.start());
    host.answers["/setup.exe"] = { ok("MZ") };
    QList<mj::MessageBoxRequest> boxes;
    QList<int> remaining = answers;
    // Answers with the queued buttons in order, and with Cancel once they run out.
    mj::setMessageBoxHandler([&](const mj::MessageBoxRequest& request) {
        boxes << request;
        return QMessageBox::StandardButton(remaining.isEmpty() ? QMessageBox::Cancel : remaining.takeFirst());
    });
    mjtest::ExitRecorder exits;
    QList<Launch> launches;
    auto dialog = makeDialog(host.base() + "/setup.exe", &launches, failures);

    dialog->findChild<QPushButton*>("downloadButton")->click();
    // An exit with status 0 is requested in every row, whether the installer started or the user
    // cancelled.
    QTRY_COMPARE(exits.statuses, QList<int> { 0 });

    QCOMPARE(launches.size(), launchCount);
    // Every retry launches the same downloaded file.
    QCOMPARE(launches.first().program, launches.last().program);
    QCOMPARE(boxes.size(), answers.size());
    for (const auto& box : boxes) {
        QCOMPARE(box.title, QStringLiteral("Install error"));
        QCOMPARE(box.text, QStringLiteral("Couldn't start the installer!"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::Retry | QMessageBox::Cancel);
    }
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

void TestNewVersionDialog::unsupportedPlatformDoesNothing()
{
    HttpsHost host(m_ca.serverCertificate, m_ca.serverKey);
    QVERIFY(host.start());
    host.answers["/setup.exe"] = { ok("MZ") };
    mjtest::BoxRecorder boxes;
    QList<Launch> launches;
    auto dialog = makeDialog(host.base() + "/setup.exe", &launches);
    // Set after makeDialog, overriding the Windows platform it chose.
    dialog->setInstallerPlatform(NewVersionDialog::InstallerPlatform::Unsupported);
    auto* button = dialog->findChild<QPushButton*>("downloadButton");
    button->click();
    QTest::qWait(100);
    QVERIFY(button->isEnabled());
    QCOMPARE(host.requestLines, QList<QByteArray> {});
    QCOMPARE(boxes.boxes.size(), 0);
    // No request, no box and no file: the click does nothing on an unsupported platform.
    QCOMPARE(downloadsIn(QDir::tempPath()), QStringList {});
}

void TestNewVersionDialog::platformFollowsSystemInfo_data()
{
    QTest::addColumn<system_info_t>("info");
    QTest::addColumn<NewVersionDialog::InstallerPlatform>("platform");
    QTest::addRow("windows") << system_info_t::windows(WIN_7) << NewVersionDialog::InstallerPlatform::Windows;
    QTest::addRow("mac") << system_info_t::mac(MAC_10_5) << NewVersionDialog::InstallerPlatform::Mac;
    // A default system_info_t gives no supported platform.
    QTest::addRow("unknown") << system_info_t {} << NewVersionDialog::InstallerPlatform::Unsupported;
}

void TestNewVersionDialog::platformFollowsSystemInfo()
{
    QFETCH(system_info_t, info);
    QFETCH(NewVersionDialog::InstallerPlatform, platform);
    // The provider makes the dialog see the given system, and its installer platform is taken from
    // that.
    setSystemInfoProvider([info] { return info; });
    NewVersionDialog dialog(nullptr, "t", "d", QUrl("https://h/setup.exe"), true);
    QCOMPARE(dialog.installerPlatform(), platform);
}

MJ_TEST_MAIN(TestNewVersionDialog)
#include "tst_new_version_dialog.moc"
