// The tournament windows' information pages come from the module, in the web engine, while the
// program itself names only their interface.

#include "app/Identity.h"
#include "client/ClientExtras.h"
#include "support/TestEnv.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

class TestClientExtrasPages : public QObject {
    Q_OBJECT
private slots:
    void moduleMakesWebInfoPages();
};

void TestClientExtrasPages::moduleMakesWebInfoPages()
{
    const QString program = qEnvironmentVariable("MJ_CLIENT_BINARY");
    const QString module = QFileInfo(program).absolutePath() + QStringLiteral("/libmj_client_extras.so");
    QVERIFY2(QFileInfo::exists(module), qPrintable(module));
    ClientExtras extras(module);
    const InfoPageFactory pages = extras.tournamentPages();
    QVERIFY(extras.isLoaded());
    QVERIFY(pages);

    QWidget window;
    InfoPage* page = pages(&window);
    QVERIFY(page);
    QCOMPARE(page->parentWidget(), &window);
    QCOMPARE(page->metaObject()->className(), "WebInfoPage");
    // A page in the engine: it renders a document, which a blank page never reports.
    QVERIFY(page->findChild<QWebEngineView*>());
    window.resize(400, 300);
    window.show();
    QSignalSpy finished(page, &InfoPage::loadFinished);
    page->load(QUrl(QStringLiteral("data:text/html,<p>Weekly tournament</p>")));
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 30000);
    QCOMPARE(finished.last().at(0).toBool(), true);
}

// Started as the program starts: the web library (its schemes too) comes with the module only,
// so the process holds one copy of it.
int main(int argc, char** argv)
{
    mjtest::isolateEnvironment(argv[0]);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    setupSearchPaths({});
    TestClientExtrasPages tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return mjtest::exec(&tc, argc, argv);
}
#include "tst_clientextras_pages.moc"
