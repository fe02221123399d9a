// Pictures of game windows on bot tables, with the bundled tile set, for a person to look
// at: a joined table mid-hand in the regular and the compact layout, a watched table, and
// two tables side by side. Each picture is checked for what it must show before it is kept.

#include "GameStream.h"
#include "GameWindowFixture.h"
#include "app/Identity.h"
#include "base/Installed.h"
#include "game/GameBackground.h"
#include "game/GameWindow.h"
#include "scene/DiscardView.h"
#include "scene/HandView.h"
#include "scene/HiddenHandView.h"
#include "scene/TableItems.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "table/GameModel.h"

#include <QDir>
#include <QPainter>
#include <QSettings>
#include <QTest>

using gamestream::RunOptions;
using gamestream::Variant;

namespace {

constexpr qint32 OwnId = 1000;

bool waitForTileGraphics()
{
    TileGraphics* graphics = TileGraphics::instance();
    if (!graphics)
        return false;
    QDeadlineTimer deadline(20000);
    while (graphics->isWorkerRunning() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    return !graphics->isWorkerRunning();
}

}

class TestGameWindowPictures : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TileGraphics> m_graphics;
    std::unique_ptr<mj::Installation<TileGraphics>> m_installation;
    // The felt behind the tables, as the program installs it.
    std::unique_ptr<GameBackground> m_background;
    QSettings m_settings { QStringLiteral("mj-test"), QStringLiteral("game-window-pictures") };

    // Plays a bot table until the n-th snapshot in the middle of a hand and calls take there,
    // the window on screen and current.
    bool atSnapshot(Variant variant, int n, QWidget* host, std::function<void(GameWindow&, const GameModel&)> take)
    {
        std::unique_ptr<GameWindow> window;
        int seen = 0;
        bool taken = false;
        RunOptions o;
        o.ruleset = Ruleset::JapaneseRiichi;
        o.variant = variant;
        o.seed = 21;
        o.hands = 1;
        o.mutate = true; // snapshots all along the hand
        o.onModel = [&](GameModel& m) {
            const GameWindowContext context = mjtest::quietContext(m_settings, false);
            window = mjtest::makeAttachedWindow(m, OwnId, context, QSize(1024, 700), host);
            window->show();
        };
        o.afterSnapshot = [&](const GameModel& m) {
            if (taken || !window || !m.isHandInPlay() || ++seen < n)
                return QStringList();
            // The own tiles came after the snapshot: the table as the model now has it.
            window->onGameStateChanged();
            waitForTileGraphics();
            take(*window, m);
            taken = true;
            return QStringList();
        };
        gamestream::runStream(o);
        return taken;
    }

private slots:
    void initTestCase()
    {
        registerResourceBundles();
        setupSearchPaths({});
        TileGraphics::Options options;
        options.folders.userCache = QDir::tempPath() + QStringLiteral("/tilesets");
        options.folders.preRendered.clear();
        options.devicePixelRatio = 1.0;
        m_graphics = std::make_unique<TileGraphics>(options);
        m_installation = std::make_unique<mj::Installation<TileGraphics>>(m_graphics.get());
        m_graphics->basePainter().setImages(
            std::make_unique<TileImages>(TileGraphics::sources(0, 0), TileScale {}, 1.0));
        m_graphics->setTileset(0, 0);
        QVERIFY(waitForTileGraphics());
        m_background = std::make_unique<GameBackground>();
        GameBackground::install(m_background.get());
    }

    void cleanupTestCase()
    {
        m_background.reset();
        m_installation.reset();
        m_graphics.reset();
    }

    void joinedTableBothLayouts()
    {
        const bool taken = atSnapshot(Variant::Joined, 3, nullptr, [](GameWindow& w, const GameModel& m) {
            QCOMPARE(w.seatPlayerId(0), OwnId);
            QCOMPARE(w.tableItems()->handView()->tiles().size(), m.ownPlayer()->tiles().size());
            QVERIFY(!mjtest::grab(&w, QStringLiteral("game-window-regular")).isEmpty());
            w.setCompactLayout(true);
            waitForTileGraphics();
            QCOMPARE(w.tableItems()->handView()->tiles().size(), m.ownPlayer()->tiles().size());
            QVERIFY(!mjtest::grab(&w, QStringLiteral("game-window-compact")).isEmpty());
        });
        QVERIFY(taken);
    }

    void watchedTable()
    {
        const bool taken = atSnapshot(Variant::WatchMidHand, 1, nullptr, [](GameWindow& w, const GameModel& m) {
            const PlayerData* east = m.playerByWind(0);
            QVERIFY(east);
            QCOMPARE(w.seatPlayerId(0), east->id());
            QVERIFY(!w.tableItems()->handView()->isVisible());
            QCOMPARE(w.tableItems()->hiddenHandView(0)->tileCount(), east->tileCount());
            QVERIFY(!mjtest::grab(&w, QStringLiteral("watched-table")).isEmpty());
        });
        QVERIFY(taken);
    }

    void twoTables()
    {
        // Two tables open at once, side by side: a joined one and a watched one.
        QImage firstPicture;
        QVERIFY(atSnapshot(
            Variant::Joined, 2, nullptr, [&](GameWindow& w, const GameModel&) { firstPicture = w.grab().toImage(); }));
        QVERIFY(!firstPicture.isNull());
        QVERIFY(atSnapshot(Variant::WatchMidHand, 1, nullptr, [&](GameWindow& w, const GameModel&) {
            QImage both(2048, 700, QImage::Format_ARGB32);
            both.fill(Qt::black);
            QPainter p(&both);
            p.drawImage(0, 0, firstPicture);
            p.drawImage(1024, 0, w.grab().toImage());
            p.end();
            const QString path = mjtest::artefactDir() + QStringLiteral("/two-tables.png");
            QVERIFY(both.save(path));
        }));
    }
};

MJ_TEST_MAIN(TestGameWindowPictures)
#include "tst_game_window_pictures.moc"
