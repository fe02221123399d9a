/*
 * Tests the application identity, the resource search-path prefixes, the single-instance lock
 * guard and the settings-file check. The tests rely on an isolated environment: the asserts show
 * that the settings file and the lock file lie under XDG_CONFIG_HOME and XDG_RUNTIME_DIR.
 * SingleInstanceGuard is a single shared instance, so each guard test releases it and deletes the
 * lock file. Search-path tests reset the paths with an empty list before or after they run.
 */
#include "app/Identity.h"

#include "support/ChildProcess.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>

namespace {

// Creates missing parent folders first. A failing QVERIFY here returns only from this helper, and
// the calling test goes on.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// An open failure gives a visible marker instead of an empty array, so comparisons show why they
// failed.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}

class TestIdentity : public QObject {
    Q_OBJECT
private slots:
    void identity();
    void bundlesPresent();
    void partnerBundleWins();
    void searchPathDirectoriesComeFirst();
    void soundsAreRelativeToWorkingDirectory();
    void guardRefusesSecondHolder();
    void guardTakesOverAbandonedLock_data();
    void guardTakesOverAbandonedLock();
    void settingsFileChecked_data();
    void settingsFileChecked();
};

void TestIdentity::identity()
{
    setApplicationIdentity();
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Quillorna"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Quillorna-ferrowick"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.17.1"));
    QSettings settings;
    QCOMPARE(settings.applicationName(), QStringLiteral("Quillorna-ferrowick"));
    // Shows that QSettings now uses the identity just set and writes under the isolated config
    // folder.
    QVERIFY(settings.fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
}

void TestIdentity::bundlesPresent()
{
    QVERIFY(QFileInfo::exists(":/default/defaultui.css"));
    QVERIFY(QFileInfo::exists(":/ferrowick/customui.css"));
    QVERIFY(QFileInfo::exists(":/default/translations/mahjong_en.qm"));
}

void TestIdentity::partnerBundleWins()
{
    // Without extra folders, resources: finds the partner bundle's copy of a file first and falls
    // back to the default bundle for files only it has.
    setupSearchPaths({});
    // woodbg.jpg lives in both bundles; the partner's copy must be found.
    QFileInfo wood(QStringLiteral("resources:/woodbg.jpg"));
    QVERIFY(wood.exists());
    QCOMPARE(wood.absoluteFilePath(), QStringLiteral(":/ferrowick/woodbg.jpg"));
    QCOMPARE(QFileInfo(QStringLiteral("resources:/defaultui.css")).absoluteFilePath(),
        QStringLiteral(":/default/defaultui.css"));
    QVERIFY(QFileInfo::exists(QStringLiteral("translations:mahjong_ja.qm")));
}

// Folders passed to setupSearchPaths come before the bundles, in the order given. Removing a file
// lets lookup fall through to the next folder and then to the bundle. The same leading folders
// apply to the translations, avatars and sounds prefixes.
void TestIdentity::searchPathDirectoriesComeFirst()
{
    const QString root = mjtest::isolatedRoot();
    const QString skins = root + "/skins";
    const QString dev = root + "/dev";
    writeFile(skins + "/customui.css", "skins");
    writeFile(dev + "/customui.css", "dev");
    writeFile(dev + "/mahjong_xx.qm", "not really");
    writeFile(dev + "/a.png", "avatar");
    writeFile(dev + "/click.wav", "sound");
    setupSearchPaths({ skins, dev });
    QCOMPARE(readAll("resources:/customui.css"), QByteArray("skins"));
    QFile::remove(skins + "/customui.css");
    QCOMPARE(readAll("resources:/customui.css"), QByteArray("dev"));
    QFile::remove(dev + "/customui.css");
    QCOMPARE(QFileInfo("resources:/customui.css").absoluteFilePath(), QStringLiteral(":/ferrowick/customui.css"));
    // Only the first two entries are checked; the built-in locations follow them.
    QCOMPARE(QDir::searchPaths("translations").mid(0, 2), (QStringList { skins, dev }));
    QCOMPARE(QDir::searchPaths("avatars").mid(0, 2), (QStringList { skins, dev }));
    QCOMPARE(QDir::searchPaths("sounds").mid(0, 2), (QStringList { skins, dev }));
    QCOMPARE(readAll("translations:mahjong_xx.qm"), QByteArray("not really"));
    QCOMPARE(readAll("avatars:a.png"), QByteArray("avatar"));
    QCOMPARE(readAll("sounds:click.wav"), QByteArray("sound"));
    // Resets the paths so later tests do not see these temporary folders.
    setupSearchPaths({});
}

// The file is created, and the working directory changed, only after setupSearchPaths. It is still
// found, so the sounds prefix includes a relative path that is resolved against the working
// directory at lookup time.
void TestIdentity::soundsAreRelativeToWorkingDirectory()
{
    setupSearchPaths({});
    const QString work = mjtest::isolatedRoot() + "/work";
    writeFile(work + "/resources/external/sounds/wav/ding.wav", "wav");
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work));
    const QByteArray content = readAll("sounds:ding.wav");
    // Restored before the comparison, so a failure does not leave later tests in the wrong
    // directory.
    QDir::setCurrent(before);
    QCOMPARE(content, QByteArray("wav"));
}

void TestIdentity::guardRefusesSecondHolder()
{
    // The lock name is based on the organization, without the partner name, and its file lies in
    // the runtime folder.
    const QString name = SingleInstanceGuard::lockName();
    QVERIFY(name.startsWith("QUILLORNA-"));
    QVERIFY(!name.contains("ferrowick"));
    QVERIFY(SingleInstanceGuard::lockFilePath().startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));

    SingleInstanceGuard& guard = SingleInstanceGuard::instance();
    QVERIFY(guard.acquire());
    QVERIFY(guard.isHeld());

    // Another process asks for the same guard: a shell holding a lock file would need
    // QLockFile's format, so the check goes the other way: while we hold it, the file
    // names our process.
    QFile lockFile(SingleInstanceGuard::lockFilePath());
    QVERIFY(lockFile.open(QIODevice::ReadOnly));
    QCOMPARE(lockFile.readLine().trimmed().toLongLong(), qint64(QCoreApplication::applicationPid()));
    lockFile.close();

    QLockFile other(SingleInstanceGuard::lockFilePath());
    // A second lock object on the same path cannot lock it while the guard holds it.
    QVERIFY(!other.tryLock(0));

    guard.release();
    QVERIFY(!guard.isHeld());
    // release() deletes the lock file, and the guard can be acquired again afterwards.
    QVERIFY(!QFileInfo::exists(SingleInstanceGuard::lockFilePath()));
    QVERIFY(guard.acquire());
    guard.release();
}

// Each row builds a lock file the guard finds already present. It is taken over when it is empty
// or unreadable and 60 s old, or when it names a dead pid on this machine, however new. It is
// refused when it is empty and fresh, when a live lock in this process holds it, or when it names
// another machine.
void TestIdentity::guardTakesOverAbandonedLock_data()
{
    QTest::addColumn<QByteArray>("content"); // %host is this machine
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("heldHere"); // a lock object of this process holds the file
    QTest::addColumn<bool>("acquired");
    // Above any pid the system hands out: no such process.
    const QByteArray dead = "2147483600\nquillorna\n%host\n";
    QTest::addRow("empty, left by a crash") << QByteArray() << 60 << false << true;
    QTest::addRow("garbage") << QByteArray("\xff\xfe\x00 not a lock\n\n") << 60 << false << true;
    QTest::addRow("only a newline") << QByteArray("\n") << 60 << false << true;
    QTest::addRow("dead owner") << dead << 60 << false << true;
    QTest::addRow("dead owner, new") << dead << 0 << false << true;
    QTest::addRow("empty, being written") << QByteArray() << 0 << false << false;
    QTest::addRow("live owner") << QByteArray() << 60 << true << false;
    QTest::addRow("live owner, other machine")
        << QByteArray("2147483600\nquillorna\nsomewhere-else.invalid\n") << 60 << false << false;
}

void TestIdentity::guardTakesOverAbandonedLock()
{
    QFETCH(QByteArray, content);
    QFETCH(int, ageSeconds);
    QFETCH(bool, heldHere);
    QFETCH(bool, acquired);
    const QString path = SingleInstanceGuard::lockFilePath();
    QFile::remove(path);
    QLockFile holder(path);
    if (heldHere) {
        QVERIFY(holder.tryLock(0));
    } else {
        // %host becomes this machine's name, so the file claims an owner on this host.
        writeFile(path, QByteArray(content).replace("%host", QSysInfo::machineHostName().toUtf8()));
    }
    // The file is opened in Append mode so the content just written survives while its
    // modification time is backdated.
    if (ageSeconds) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    }
    // Qt itself takes over a lock whose owner is gone; one it cannot read is ours to judge.
    if (acquired && !content.startsWith("2147483600"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^taking over the abandoned single-instance lock"));
    SingleInstanceGuard& guard = SingleInstanceGuard::instance();
    // acquire() reports the outcome, and isHeld() must agree with it.
    QCOMPARE(guard.acquire(), acquired);
    QCOMPARE(guard.isHeld(), acquired);
    if (acquired) {
        // Ours now: the file names this process.
        QFile lockFile(path);
        QVERIFY(lockFile.open(QIODevice::ReadOnly));
        QCOMPARE(lockFile.readLine().trimmed().toLongLong(), qint64(QCoreApplication::applicationPid()));
    } else if (!heldHere) {
        // Refused, and the holder's lock left as it was.
        QFile lockFile(path);
        QVERIFY(lockFile.open(QIODevice::ReadOnly));
        // A refused lock file keeps exactly the content the row wrote.
        QCOMPARE(lockFile.readAll(), QByteArray(content).replace("%host", QSysInfo::machineHostName().toUtf8()));
    }
    guard.release();
    holder.unlock();
    QFile::remove(path);
    // Whatever the outcome, no ".takeover" file is left behind.
    QVERIFY(!QFileInfo::exists(path + ".takeover"));
}

void TestIdentity::settingsFileChecked_data()
{
    // kind decides what sits at the settings path; warning is the fragment the expected warning
    // must contain.
    QTest::addColumn<QString>("kind"); // file, directory, link
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("warning"); // empty: none
    QTest::addRow("good") << "file" << QByteArray("[General]\nuser=bob\n") << QString();
    QTest::addRow("empty") << "file" << QByteArray() << "is empty";
    QTest::addRow("garbage") << "file" << QByteArray("[General\n\"=\n\\\xff\xfe=\"\n") << "cannot be read";
    QTest::addRow("unreadable: a folder in its place") << "directory" << QByteArray() << "cannot be read";
    // Last: the session's settings stay in a folder of their own from then on.
    QTest::addRow("link") << "link" << QByteArray("user's own file\n") << "is a link";
}

void TestIdentity::settingsFileChecked()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, warning);
    setApplicationIdentity();
    // Resolved after setApplicationIdentity so the path belongs to this application.
    const QString path = QSettings().fileName();
    QVERIFY(path.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    QFile::remove(path);
    // Cleared as both a file and a folder, because an earlier row may have left either one.
    QDir(path).removeRecursively();
    const QString target = mjtest::isolatedRoot() + "/target.txt";
    if (kind == "file") {
        writeFile(path, content);
    } else if (kind == "directory") {
        QVERIFY(QDir().mkpath(path + "/inside"));
    } else {
        writeFile(target, content);
        QVERIFY(QFile::link(target, path));
    }
    if (warning.isEmpty())
        QTest::failOnWarning(QRegularExpression("settings"));
    else
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^the settings file .* " + warning));
    // A folder in the file's place is also reported as not writable.
    if (kind == "directory")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^the settings file .* cannot be written"));
    checkSettingsFile();
    // Once the link is reported, settings go to their own location: the key is not read through
    // the link, a write succeeds, the target's content is unchanged and the path is still a
    // symlink.
    if (kind == "link") {
        // Neither read nor written through the link, and the session goes on with its settings.
        QSettings settings;
        QVERIFY(!settings.contains("user"));
        settings.setValue("user", "alice");
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
        QCOMPARE(QSettings().value("user").toString(), QStringLiteral("alice"));
        QCOMPARE(readAll(target), content);
        QVERIFY(QFileInfo(path).isSymLink());
        // Points both user-scope formats back at the isolated config folder for the test functions
        // that run afterwards.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qEnvironmentVariable("XDG_CONFIG_HOME"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qEnvironmentVariable("XDG_CONFIG_HOME"));
    }
    QFile::remove(path);
    QDir(path).removeRecursively();
}

MJ_TEST_MAIN(TestIdentity)
#include "tst_identity.moc"
