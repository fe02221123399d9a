// The program loads the web engine and the audio libraries from a module once its splash
// shows, not with its binary.

#include "client/ClientExtras.h"
#include "support/TestEnv.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// The libraries an ELF file names as needed, as readelf reports them.
QStringList neededLibraries(const QString& path)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), { QStringLiteral("-d"), path });
    if (!readelf.waitForFinished(30000) || readelf.exitCode() != 0)
        return {};
    QStringList needed;
    static const QRegularExpression line(QStringLiteral(R"(\(NEEDED\).*\[(.+)\])"));
    for (const QString& text : QString::fromLocal8Bit(readelf.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            needed << match.captured(1);
    }
    return needed;
}

}

class TestClientExtras : public QObject {
    Q_OBJECT
private slots:
    void programLeavesHeavyLibrariesToTheModule_data();
    void programLeavesHeavyLibrariesToTheModule();
    void missingModuleLeavesWebAndSoundOut();
};

void TestClientExtras::programLeavesHeavyLibrariesToTheModule_data()
{
    QTest::addColumn<QString>("library");
    QTest::addRow("web engine") << "libQt6WebEngineCore";
    QTest::addRow("web widgets") << "libQt6WebEngineWidgets";
    QTest::addRow("multimedia") << "libQt6Multimedia";
}

void TestClientExtras::programLeavesHeavyLibrariesToTheModule()
{
    QFETCH(QString, library);
    if (QStandardPaths::findExecutable(QStringLiteral("readelf")).isEmpty())
        MJ_SKIP_UNAVAILABLE("readelf");
    const QString program = qEnvironmentVariable("MJ_CLIENT_BINARY");
    const QString module = QFileInfo(program).absolutePath() + QStringLiteral("/libmj_client_extras.so");
    QVERIFY2(QFileInfo::exists(module), qPrintable(module));

    const QStringList programNeeds = neededLibraries(program);
    QVERIFY(programNeeds.contains(QStringLiteral("libQt6Widgets.so.6")));
    for (const QString& name : programNeeds)
        QVERIFY2(!name.startsWith(library), qPrintable(name));
    // The module does bring it (the sound and the pages need it).
    const QStringList moduleNeeds = neededLibraries(module);
    QVERIFY2(std::any_of(
                 moduleNeeds.begin(), moduleNeeds.end(), [&](const QString& name) { return name.startsWith(library); }),
        qPrintable(moduleNeeds.join(' ')));
}

void TestClientExtras::missingModuleLeavesWebAndSoundOut()
{
    // A test binary has no module beside it.
    QVERIFY(!QFileInfo::exists(ClientExtras::modulePath()));
    ClientExtras extras;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No web pages or sound: ")));
    extras.setTrustedHosts({ QStringLiteral("www.example") });
    QVERIFY(!extras.isLoaded());
    // Asked once: later calls neither retry nor warn again.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    extras.loadSoundEffects(nullptr);
    extras.setTrustedHosts({});
    QVERIFY(!extras.isLoaded());
    // The tournament windows keep their plain pages.
    QVERIFY(!extras.tournamentPages());
}

MJ_TEST_MAIN(TestClientExtras)
#include "tst_clientextras.moc"
