// The private environment every test main sets up.

#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpSocket>

#include <sys/stat.h>
#include <unistd.h>

// Checks the variables each test main points at private directories, and the freePort helper.
class TestTestEnv : public QObject {
    Q_OBJECT
private slots:
    void directoriesArePrivate_data();
    void directoriesArePrivate();
    void directoriesDifferFromEachOther();
    void freePortRefusesConnections();
};

// One row per variable. Each row holds the default location the program would use without the
// variable, and the path Qt derives from it.
void TestTestEnv::directoriesArePrivate_data()
{
    QTest::addColumn<QString>("variable");
    // Where the program would look without the variable.
    QTest::addColumn<QString>("fallback");
    // The location Qt derives from the variable.
    QTest::addColumn<QString>("qtLocation");
    const QString home = QDir::homePath();
    QTest::addRow("TMPDIR") << "TMPDIR"
                            << "/tmp" << QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    QTest::addRow("XDG_CONFIG_HOME") << "XDG_CONFIG_HOME" << home + "/.config"
                                     << QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Without the variable, the runtime directory defaults to one under /run/user named by the
    // numeric user id.
    QTest::addRow("XDG_RUNTIME_DIR") << "XDG_RUNTIME_DIR" << QStringLiteral("/run/user/%1").arg(::getuid())
                                     << QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QTest::addRow("XDG_CACHE_HOME") << "XDG_CACHE_HOME" << home + "/.cache"
                                    << QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QTest::addRow("XDG_DATA_HOME") << "XDG_DATA_HOME" << home + "/.local/share"
                                   << QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

void TestTestEnv::directoriesArePrivate()
{
    QFETCH(QString, variable);
    QFETCH(QString, fallback);
    QFETCH(QString, qtLocation);
    // The variable's value must lie strictly inside the isolated root, hence the trailing slash in
    // the prefix check.
    const QString root = mjtest::isolatedRoot();
    QVERIFY(!root.isEmpty());
    const QString value = qEnvironmentVariable(variable.toLatin1().constData());
    QVERIFY2(value.startsWith(root + "/"), qPrintable(value));

    const QFileInfo dir(value);
    QVERIFY(dir.isDir());
    QVERIFY(dir.isWritable());
    // stat gives the owner and permission bits that QFileInfo does not expose directly.
    struct stat st { };
    QCOMPARE(::stat(value.toLocal8Bit().constData(), &st), 0);
    // The directory must belong to the user running the test.
    QCOMPARE(st.st_uid, ::getuid());
    // Nobody else may look in.
    QCOMPARE(st.st_mode & 0777, mode_t(0700));

    // Neither the default location nor the user's own value may be reused, so the test never
    // touches the real home.
    QVERIFY(QDir(value) != QDir(fallback));
    const std::optional<QString> user = mjtest::userValue(variable.toLatin1().constData());
    // The user's value is checked only when it exists.
    if (user)
        QVERIFY(QDir(value) != QDir(*user));
    // canonicalPath resolves links on both sides, so Qt's own lookup must land in the same
    // directory.
    QCOMPARE(QDir(qtLocation).canonicalPath(), QDir(value).canonicalPath());
}

void TestTestEnv::directoriesDifferFromEachOther()
{
    QSet<QString> seen;
    // canonicalPath is empty for a path that does not exist, so one missing directory would show
    // up as the empty string.
    for (const auto& [variable, name] : mjtest::privateDirectories)
        seen.insert(QDir(qEnvironmentVariable(variable)).canonicalPath());
    // Two variables sharing a directory would collapse into one set entry and make the count fall
    // short.
    QCOMPARE(seen.size(), int(std::size(mjtest::privateDirectories)));
    QVERIFY(!seen.contains(QString()));
}

void TestTestEnv::freePortRefusesConnections()
{
    // freePort must never give 0, which would mean no port was chosen.
    const quint16 port = mjtest::freePort();
    QVERIFY(port != 0);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // Nothing listens on the returned port, so the local connect is refused rather than left to
    // time out.
    QVERIFY(!socket.waitForConnected(5000));
    QCOMPARE(socket.error(), QAbstractSocket::ConnectionRefusedError);
}

MJ_TEST_MAIN(TestTestEnv)
#include "tst_testenv.moc"
