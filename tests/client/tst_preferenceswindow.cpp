// The preferences page: what it shows from the store, what each change writes and sets off,
// the tile design and its preview, the avatar dialog and the texts in every language.
#include "account/AvatarDialog.h"
#include "account/PlayerDb.h"
#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "base/Installed.h"
#include "client/LobbyMusic.h"
#include "client/PreferencesWindow.h"
#include "scene/TileCache.h"
#include "scene/TileGraphics.h"
#include "server/ConnectionManager.h"

#include "ui/MahjongStyle.h"

#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMutex>
#include <QPicture>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// The tile-graphics service with the real art, noting each design it renders.
struct Graphics {
    // Builds the tile-graphics service over a user cache in the temp folder with no pre-rendered
    // folders and a pixel ratio of 1, and wraps the render function so each requested design is
    // recorded before it is drawn.
    Graphics()
    {
        TileGraphics::Options options;
        options.folders.userCache = QDir::tempPath() + QStringLiteral("/tilesets");
        options.folders.preRendered.clear();
        options.devicePixelRatio = 1;
        // The folders are copied out first so the closure keeps its own copy instead of referring
        // to the options object it is stored in.
        const TileCacheFolders folders = options.folders;
        options.render = [this, folders](const TileSources& sources, const TileScale& scale, qreal ratio) {
            {
                // The lock is scoped to the push so that rendering itself runs unlocked, while
                // lastRendered can still read the list safely.
                QMutexLocker lock(&mutex);
                rendered.push_back(sources);
            }
            return renderTileImages(sources, scale, ratio, folders);
        };
        // The installation is made last because it takes the raw pointer of the service that was
        // just built.
        graphics = std::make_unique<TileGraphics>(options);
        installation = std::make_unique<mj::Installation<TileGraphics>>(graphics.get());
    }
    // The installation is released before the service, because it holds a raw pointer into it.
    ~Graphics()
    {
        installation.reset();
        graphics.reset();
    }

    // Returns a copy of the newest recorded design, taken under the lock, or a default TileSources
    // when nothing has been rendered yet.
    TileSources lastRendered()
    {
        QMutexLocker lock(&mutex);
        return rendered.empty() ? TileSources {} : rendered.back();
    }

    QMutex mutex;
    std::vector<TileSources> rendered;
    std::unique_ptr<TileGraphics> graphics;
    std::unique_ptr<mj::Installation<TileGraphics>> installation;
};

// What the lobby music was told, in order: true play, false stop.
struct Music {
    // Installs a lobby-music hook that only appends each play (true) or stop (false) request to
    // calls, so tests can compare the exact sequence.
    Music()
        : installation([this](bool play) { calls.push_back(play); })
    {
    }
    std::vector<bool> calls;
    LobbyMusic::Installation installation;
};

// The player id the fixture registers as its own; picture updates for this id and for other ids
// are told apart in the avatar tests.
constexpr qint32 OwnId = 4711;

struct Fixture {
    // cm is declared before players, so it is constructed first and its address is valid when
    // handed to the PlayerDb.
    Fixture()
        : cm(false)
        , players(&cm, nullptr)
    {
        players.setPlayer(OwnId, QStringLiteral("Me"));
    }
    // Each call builds a new page on the fixture's translations and players, sized like the
    // screenshot window; the caller owns it.
    std::unique_ptr<PreferencesWindow> make()
    {
        auto page = std::make_unique<PreferencesWindow>(&translations, &players);
        page->resize(548, 614);
        return page;
    }

    // Graphics and Music come first, so both services are installed before any page is made, and
    // they are torn down after every other member.
    Graphics graphics;
    Music music;
    TranslationsManager translations;
    ConnectionManager cm;
    PlayerDb players;
};

// One row per game checkbox: name is its objectName, key its settings key, defaultValue the value
// assumed when the store is empty, and inverted marks a box that shows the opposite of what is
// stored.
struct Box {
    const char* name;
    const char* key;
    bool defaultValue;
    bool inverted;
};

// The order here must match the on-screen order checked in formNamesAndOrder. Example: compactView
// defaults to true and is inverted, so an empty store shows compactViewBox unchecked.
const Box boxes[] = {
    { "autoReplaceBonus", "game/autoReplaceBonus", true, false },
    { "autoPopdownScoreDialog", "game/autoPopdownScoreDialog", false, false },
    { "inGameSoundCheckBox", "game/sound", true, false },
    { "animationsCheckBox", "game/animations", true, false },
    { "compactViewBox", "game/compactView", true, true },
    { "tableInvitesCheckBox", "game/showtableinvites", true, false },
    { "quickLastDrawnTileDiscard", "game/tableClickDiscardTile", false, false },
};

// A label counts as drawn only when its picture is non-null and its bounding rectangle has area.
bool hasPicture(QLabel* label)
{
    const QPicture picture = label->picture();
    return !picture.isNull() && !picture.boundingRect().isEmpty();
}

}

// QtTest runs each private slot as a test; init runs before every test and cleanup after every
// test.
class TestPreferencesWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void formNamesAndOrder();
    void emptyStoreShowsDefaults();
    void checkBoxesReadAndWrite_data();
    void checkBoxesReadAndWrite();
    void fullWallStoresInverse();
    void soundsSwitchLobbyMusic();
    void savedSoundStartsMusic();
    void savedTileChoiceApplied();
    void outOfRangeTileIndexFallsBack();
    void tileChoiceStoredAndApplied();
    void avatarDialogOnceAndClosedByOwnPicture();
    void avatarDialogClosedByPictureOk();
    void languageComboSwitchesLanguage();
    void retranslatesEveryText();
    void languageChangeRenamesTilesKeepingIndexes();
    void screenshot();
};

void TestPreferencesWindow::initTestCase()
{
    // These names choose the QSettings store, so the tests write to their own settings and not the
    // client's.
    QCoreApplication::setOrganizationName(QStringLiteral("MahjongTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_preferenceswindow"));
    registerResourceBundles();
    setupSearchPaths({});
}

void TestPreferencesWindow::init()
{
    // Every test starts from an empty store, so any stored value a test needs must be written
    // before its Fixture builds the page.
    QSettings().clear();
}

void TestPreferencesWindow::cleanup()
{
    // A test that leaves a wait cursor set fails here.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestPreferencesWindow::formNamesAndOrder()
{
    Fixture f;
    auto page = f.make();
    QCOMPARE(page->objectName(), QStringLiteral("PreferencesView"));
    const QStringList names { "preferencesTopFrame", "label_5", "scrollArea", "scrollAreaWidgetContents", "groupBox_4",
        "languageSelection", "groupBox", "groupBox_2", "avatarLabel", "setAvatarButton", "tileGraphics", "tileFront",
        "tileBack", "hiddenTileRight", "label_6", "tileFaceSelection", "label", "tileBlankSelection" };
    for (const QString& name : names)
        QVERIFY2(page->findChild<QWidget*>(name), qPrintable(name));
    // The game group holds the seven boxes in their order.
    auto* game = page->findChild<QGroupBox*>(QStringLiteral("groupBox"));
    QStringList order;
    // findChildren returns the boxes in creation order, so this checks the layout order against
    // the boxes table.
    for (QCheckBox* box : game->findChildren<QCheckBox*>())
        order << box->objectName();
    QStringList expected;
    for (const Box& box : boxes)
        expected << QLatin1String(box.name);
    QCOMPARE(order, expected);
    QVERIFY(page->avatarLabel()->minimumWidth() >= 64);
    QVERIFY(page->avatarLabel()->minimumHeight() >= 64);
    QCOMPARE(page->avatarLabel()->alignment(), Qt::AlignCenter);
}

void TestPreferencesWindow::emptyStoreShowsDefaults()
{
    Fixture f;
    auto page = f.make();
    for (const Box& box : boxes) {
        // Worked case: autoReplaceBonus (true, not inverted) shows checked, while compactViewBox
        // (true, inverted) shows unchecked.
        const bool shown = box.inverted ? !box.defaultValue : box.defaultValue;
        QVERIFY2(page->checkBox(box.name)->isChecked() == shown, box.name);
    }
    QCOMPARE(page->tileBlankSelection()->currentIndex(), 0);
    QCOMPARE(page->tileFaceSelection()->currentIndex(), 0);
    QCOMPARE(page->tileBlankSelection()->count(), TileGraphics::backgrounds().size());
    QCOMPARE(page->tileFaceSelection()->count(), TileGraphics::foregrounds().size());
    // With nothing stored, both selections fall to index 0, and the preview rendered exactly
    // design (0, 0).
    QCOMPARE(f.graphics.lastRendered(), TileGraphics::sources(0, 0));
    // The tile indexes are written only when the user chooses.
    QVERIFY(!QSettings().contains(QStringLiteral("game/tileblank")));
    // The own picture shows at once.
    QVERIFY(!page->avatarLabel()->pixmap().isNull());
    // All three preview labels must already hold a picture with area after construction, before
    // any choice is made.
    QVERIFY(hasPicture(page->findChild<QLabel*>(QStringLiteral("tileFront"))));
    QVERIFY(hasPicture(page->findChild<QLabel*>(QStringLiteral("tileBack"))));
    QVERIFY(hasPicture(page->findChild<QLabel*>(QStringLiteral("hiddenTileRight"))));
}

void TestPreferencesWindow::checkBoxesReadAndWrite_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<bool>("stored");
    // Two rows per box, one for each stored value: seven boxes give fourteen rows.
    for (int i = 0; i < int(std::size(boxes)); ++i) {
        QTest::addRow("%s stored true", boxes[i].name) << i << true;
        QTest::addRow("%s stored false", boxes[i].name) << i << false;
    }
}

void TestPreferencesWindow::checkBoxesReadAndWrite()
{
    QFETCH(int, box);
    QFETCH(bool, stored);
    const Box& b = boxes[box];
    // Written before the fixture so the page reads it while being built.
    QSettings().setValue(QLatin1String(b.key), stored);
    Fixture f;
    auto page = f.make();
    // The page must be shown and exposed, or the simulated mouse click would not reach the box.
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QCheckBox* check = page->checkBox(b.name);
    QCOMPARE(check->isChecked(), b.inverted ? !stored : stored);
    // Building the page writes nothing new.
    QCOMPARE(QSettings().value(QLatin1String(b.key)).toBool(), stored);
    // A click on the box stores the other value at once, as a bool.
    QVERIFY(mjtest::click(check, QPoint(8, check->height() / 2)));
    const QVariant now = QSettings().value(QLatin1String(b.key));
    QCOMPARE(now.toBool(), !stored);
    // A programmatic toggle also stores, so writing must not depend on mouse input.
    check->toggle();
    QCOMPARE(QSettings().value(QLatin1String(b.key)).toBool(), stored);
}

void TestPreferencesWindow::fullWallStoresInverse()
{
    Fixture f;
    auto page = f.make();
    QSignalSpy changes(page.get(), &PreferencesWindow::compactViewChanged);
    QCheckBox* fullWall = page->checkBox("compactViewBox");
    // compactView defaults to true and is inverted, so the full-wall box starts unchecked.
    QVERIFY(!fullWall->isChecked());
    // Checking full wall stores false and emits the stored value, not the box state; unchecking
    // then stores and emits true.
    fullWall->setChecked(true);
    QCOMPARE(QSettings().value(QStringLiteral("game/compactView")).toBool(), false);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toBool(), false);
    fullWall->setChecked(false);
    QCOMPARE(QSettings().value(QStringLiteral("game/compactView")).toBool(), true);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(1).at(0).toBool(), true);
}

void TestPreferencesWindow::soundsSwitchLobbyMusic()
{
    // Sound is stored as off, so building the page must not touch the music at all.
    QSettings().setValue(QStringLiteral("game/sound"), false);
    Fixture f;
    auto page = f.make();
    QVERIFY(f.music.calls.empty());
    QCheckBox* sounds = page->checkBox("inGameSoundCheckBox");
    sounds->setChecked(true);
    QCOMPARE(QSettings().value(QStringLiteral("game/sound")).toBool(), true);
    QCOMPARE(f.music.calls, std::vector<bool> { true });
    sounds->setChecked(false);
    QCOMPARE(QSettings().value(QStringLiteral("game/sound")).toBool(), false);
    QCOMPARE(f.music.calls, (std::vector<bool> { true, false }));
    // A partial state neither plays nor stops.
    page->on_inGameSoundCheckBox_stateChanged(Qt::PartiallyChecked);
    QCOMPARE(f.music.calls.size(), size_t(2));
}

void TestPreferencesWindow::savedSoundStartsMusic()
{
    // With an empty store sound defaults to on, so building the page alone must start the music
    // exactly once.
    Fixture f;
    auto page = f.make();
    QCOMPARE(f.music.calls, std::vector<bool> { true });
}

void TestPreferencesWindow::savedTileChoiceApplied()
{
    // Valid stored indexes are selected in both combos and rendered as design (3, 2).
    QSettings().setValue(QStringLiteral("game/tileblank"), 3);
    QSettings().setValue(QStringLiteral("game/tileface"), 2);
    Fixture f;
    auto page = f.make();
    QCOMPARE(page->tileBlankSelection()->currentIndex(), 3);
    QCOMPARE(page->tileFaceSelection()->currentIndex(), 2);
    QCOMPARE(f.graphics.lastRendered(), TileGraphics::sources(3, 2));
}

void TestPreferencesWindow::outOfRangeTileIndexFallsBack()
{
    // There are five backgrounds, so stored index 7 is out of range: the blank falls back to 0,
    // the in-range face 1 is kept, and design (0, 1) is drawn.
    QCOMPARE(TileGraphics::backgrounds().size(), 5);
    QSettings().setValue(QStringLiteral("game/tileblank"), 7);
    QSettings().setValue(QStringLiteral("game/tileface"), 1);
    Fixture f;
    auto page = f.make();
    QCOMPARE(page->tileBlankSelection()->currentIndex(), 0);
    QCOMPARE(page->tileFaceSelection()->currentIndex(), 1);
    QCOMPARE(f.graphics.lastRendered(), TileGraphics::sources(0, 1));
    // Not written back until the user chooses.
    QCOMPARE(QSettings().value(QStringLiteral("game/tileblank")).toInt(), 7);
}

void TestPreferencesWindow::tileChoiceStoredAndApplied()
{
    Fixture f;
    auto page = f.make();
    auto* front = page->findChild<QLabel*>(QStringLiteral("tileFront"));
    // Used below to check that changing the design keeps the preview the same size.
    const QRect before = front->picture().boundingRect();
    // Each combo change stores its own key at once and re-renders with the other combo's current
    // index, giving (2, 0) and then (2, 1).
    page->tileBlankSelection()->setCurrentIndex(2);
    QCOMPARE(QSettings().value(QStringLiteral("game/tileblank")).toInt(), 2);
    QCOMPARE(f.graphics.lastRendered(), TileGraphics::sources(2, 0));
    page->tileFaceSelection()->setCurrentIndex(1);
    QCOMPARE(QSettings().value(QStringLiteral("game/tileface")).toInt(), 1);
    QCOMPARE(f.graphics.lastRendered(), TileGraphics::sources(2, 1));
    QVERIFY(hasPicture(front));
    QCOMPARE(front->picture().boundingRect().size(), before.size());
}

void TestPreferencesWindow::avatarDialogOnceAndClosedByOwnPicture()
{
    Fixture f;
    auto page = f.make();
    page->show();
    // A second click while the dialog is open must not open another one.
    QVERIFY(mjtest::click(page->setAvatarButton()));
    QVERIFY(mjtest::click(page->setAvatarButton()));
    const auto dialogs = page->findChildren<AvatarDialog*>();
    QCOMPARE(dialogs.size(), 1);
    // QPointer turns null once the dialog is deleted, which is how the closing is observed.
    QPointer<AvatarDialog> dialog = dialogs.first();
    QVERIFY(dialog->isVisible());
    // Another player's picture leaves it open.
    emit f.players.playerPictureUpdate(OwnId + 1);
    // Flushing deferred deletes makes a closing scheduled with deleteLater take effect now, so a
    // wrong close would be caught here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // A failed upload is the dialog's to show.
    emit f.players.changePictureFailed();
    QVERIFY(dialog);
    emit f.players.playerPictureUpdate(OwnId);
    // QTRY_VERIFY polls because deletion may only happen once the event loop runs.
    QTRY_VERIFY(!dialog);
    // Once it is gone a new one may open.
    QVERIFY(mjtest::click(page->setAvatarButton()));
    QCOMPARE(page->findChildren<AvatarDialog*>().size(), 1);
}

void TestPreferencesWindow::avatarDialogClosedByPictureOk()
{
    Fixture f;
    auto page = f.make();
    page->show();
    // The slot is invoked directly rather than by clicking, then the success signal alone must
    // close the dialog.
    page->on_setAvatarButton_clicked();
    QPointer<AvatarDialog> dialog = page->findChild<AvatarDialog*>();
    QVERIFY(dialog);
    emit f.players.changePictureOk();
    QTRY_VERIFY(!dialog);
}

void TestPreferencesWindow::languageComboSwitchesLanguage()
{
    Fixture f;
    // Fixing English first makes the combo's starting entry known.
    QVERIFY(f.translations.setLanguage(QStringLiteral("en")));
    auto page = f.make();
    QComboBox* combo = page->languageSelection();
    QCOMPARE(combo->count(), f.translations.availableLanguages().size());
    QCOMPARE(combo->currentData().toString(), QStringLiteral("en"));
    // Choosing an entry switches the manager's language and stores its code under game/language.
    combo->setCurrentIndex(combo->findData(QStringLiteral("ja")));
    QCOMPARE(f.translations.language(), QStringLiteral("ja"));
    QCOMPARE(QSettings().value(QStringLiteral("game/language")).toString(), QStringLiteral("ja"));
    // QTRY is used because the retranslated title may arrive through the event loop rather than
    // during the call.
    QTRY_VERIFY(page->findChild<QGroupBox*>(QStringLiteral("groupBox_4"))->title() != QStringLiteral("Language"));
    combo->setCurrentIndex(combo->findData(QStringLiteral("en")));
    QTRY_COMPARE(page->findChild<QGroupBox*>(QStringLiteral("groupBox_4"))->title(), QStringLiteral("Language"));
}

void TestPreferencesWindow::retranslatesEveryText()
{
    Fixture f;
    auto page = f.make();
    // Gathers every user-visible text on the page: all checkbox texts, the three tooltips, all
    // group titles, three labels and the avatar button text.
    mjtest::checkRetranslation("PreferencesView", [&page] {
        QStringList texts;
        for (QCheckBox* box : page->findChildren<QCheckBox*>())
            texts << box->text();
        for (const char* name : { "autoReplaceBonus", "autoPopdownScoreDialog", "quickLastDrawnTileDiscard" })
            texts << page->checkBox(name)->toolTip();
        for (QGroupBox* group : page->findChildren<QGroupBox*>())
            texts << group->title();
        for (const char* name : { "label_5", "label_6", "label" })
            texts << page->findChild<QLabel*>(QLatin1String(name))->text();
        return texts << page->setAvatarButton()->text();
    });
}

void TestPreferencesWindow::languageChangeRenamesTilesKeepingIndexes()
{
    Fixture f;
    auto page = f.make();
    page->tileBlankSelection()->setCurrentIndex(4);
    page->tileFaceSelection()->setCurrentIndex(2);
    // 99 is written after the choices so that any write-back caused by renaming would show up as a
    // change of this value.
    QSettings().setValue(QStringLiteral("game/tileblank"), 99);
    mjtest::checkRetranslation("TileGraphics", [&page] {
        QStringList texts;
        for (QComboBox* combo : { page->tileBlankSelection(), page->tileFaceSelection() })
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        return texts;
    });
    QCOMPARE(page->tileBlankSelection()->currentIndex(), 4);
    QCOMPARE(page->tileFaceSelection()->currentIndex(), 2);
    // Renaming chose nothing: nothing stored, the design unchanged.
    QCOMPARE(QSettings().value(QStringLiteral("game/tileblank")).toInt(), 99);
    // The combos still sit at (4, 2) and the preview was not re-rendered with any other design.
    QCOMPARE(f.graphics.lastRendered(), TileGraphics::sources(4, 2));
}

void TestPreferencesWindow::screenshot()
{
    // Dressed as the client dresses it.
    QApplication::setStyle(new mj::MahjongStyle);
    qApp->setStyleSheet(mj::clientStyleSheet());
    const QPalette palette = QApplication::palette();
    QApplication::setPalette(mj::clientPalette(palette));
    const auto restore = qScopeGuard([palette] {
        qApp->setStyleSheet(QString());
        QApplication::setPalette(palette);
    });
    Fixture f;
    QVERIFY(f.translations.setLanguage(QStringLiteral("en")));
    // On the main window's background, as the client shows the page in a tab.
    QMainWindow main;
    main.setObjectName(QStringLiteral("MainView"));
    // Ownership is released because setCentralWidget makes the main window the page's parent, and
    // the parent deletes it.
    PreferencesWindow* page = f.make().release();
    main.setCentralWidget(page);
    main.resize(548, 614);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // The grab must produce a non-empty result.
    QVERIFY(!mjtest::grab(&main, QStringLiteral("preferences")).isEmpty());
}

MJ_TEST_MAIN(TestPreferencesWindow)

#include "tst_preferenceswindow.moc"
