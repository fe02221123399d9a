// The claim panel, the concealed actions and the waiting window drawn with the bundled tile
// art under the default style sheet, in English and in Japanese, kept as pictures for a person
// to look at; the rows fit the panel the style sheet narrows, and a row follows a new tile set.
#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "base/Installed.h"
#include "base/Utils.h"
#include "game/ConcealedActionDialog.h"
#include "game/MeldAuction.h"
#include "game/MeldChoice.h"
#include "game/WaitingForPlayersWindow.h"
#include "scene/TileCache.h"
#include "scene/TileGraphics.h"
#include "scene/TileImages.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "ui/UPushButton.h"

#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Tile graphics on the bundled art, its cache in the test's own folder; only the base set is
// rendered (the panel draws with it).
struct BundledTiles {
    std::unique_ptr<TileGraphics> graphics;
    std::unique_ptr<mj::Installation<TileGraphics>> installed;

    BundledTiles()
    {
        TileGraphics::Options options;
        options.folders.userCache = QDir::tempPath() + QStringLiteral("/tilesets");
        options.folders.preRendered.clear();
        options.devicePixelRatio = 1.0;
        const TileCacheFolders folders = options.folders;
        options.render = [folders](const TileSources& sources, const TileScale& scale, qreal ratio) {
            if (!(scale == TileScale {}))
                return std::unique_ptr<TileImages>();
            return renderTileImages(sources, scale, ratio, folders);
        };
        graphics = std::make_unique<TileGraphics>(options);
        installed = std::make_unique<mj::Installation<TileGraphics>>(graphics.get());
    }

    ~BundledTiles()
    {
        graphics->onAboutToQuit();
        installed.reset();
    }
};

// A piece of felt the dialogs lie on, as in the table window.
std::unique_ptr<QWidget> table(QSize size)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("galleryTable"));
    window->setStyleSheet(QStringLiteral("#galleryTable { background-color: rgb(40, 110, 70); }"));
    window->setAttribute(Qt::WA_StyledBackground);
    window->resize(size);
    return window;
}

MeldAuction* claimPanel(QWidget* parent)
{
    auto* panel = new MeldAuction(parent);
    panel->hide();
    panel->setDefaultActionKey(QKeySequence(Qt::Key_Space));
    panel->showPassButton();
    // The claimed five of circles with three runs and a win on it.
    const tile claimed(22);
    panel->addMeldChoice(meld_offer { CHOW, tile(20) }, claimed);
    panel->addMeldChoice(meld_offer { CHOW, tile(21) }, claimed);
    panel->addMeldChoice(meld_offer { CHOW, tile(22) }, claimed);
    panel->addMeldChoice(meld_offer { MAHJONG, claimed }, claimed);
    panel->setMode(MeldAuction::ClaimDiscard);
    return panel;
}

// The layouts once the style sheet's fonts and sizes have been taken in, as after the next
// turn of the event loop.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Whether each child lies inside the widget, so nothing is cut off.
QString overflowing(const QWidget* outer, const QList<QWidget*>& inner)
{
    for (const QWidget* widget : inner) {
        const QRect r(widget->mapTo(outer, QPoint(0, 0)), widget->size());
        if (!outer->rect().contains(r))
            return QStringLiteral("%1 at %2,%3 %4x%5 outside %6x%7")
                .arg(widget->objectName())
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height())
                .arg(outer->width())
                .arg(outer->height());
    }
    return {};
}

// The buttons and labels of a dialog that are shown smaller than their text needs.
QStringList cutOff(const QWidget* dialog)
{
    QStringList names;
    for (const QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(dialog)
            || !(qobject_cast<const QPushButton*>(widget) || qobject_cast<const QLabel*>(widget)))
            continue;
        const QSize hint = widget->sizeHint();
        if (widget->width() < hint.width() || widget->height() < hint.height())
            names << QStringLiteral("%1 %2x%3 < %4x%5")
                         .arg(widget->objectName())
                         .arg(widget->width())
                         .arg(widget->height())
                         .arg(hint.width())
                         .arg(hint.height());
    }
    return names;
}

}

class TestClaimGallery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void gallery_data();
    void gallery();
    void rowFollowsANewTileSet();

private:
    TranslationsManager m_translations;
    std::unique_ptr<BundledTiles> m_tiles;
};

void TestClaimGallery::initTestCase()
{
    registerResourceBundles();
    setupSearchPaths({});
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
}

void TestClaimGallery::cleanupTestCase()
{
    qApp->setStyleSheet(QString());
    QVERIFY(m_translations.setLanguage(QStringLiteral("en")));
}

void TestClaimGallery::gallery_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("pass");
    QTest::addColumn<QString>("waiting");

    QTest::addRow("en") << "en"
                        << "Pass"
                        << "Waiting for 2 players to join table.";
    QTest::addRow("ja") << "ja"
                        << "パス"
                        << "あと 2 人のプレイヤーの参加を待っています。";
}

void TestClaimGallery::gallery()
{
    QFETCH(QString, language);
    QFETCH(QString, pass);
    QFETCH(QString, waiting);

    QVERIFY(m_translations.setLanguage(language));
    BundledTiles tiles;
    tiles.graphics->setTileset(0, 0);
    QVERIFY(tiles.graphics->basePainter().images());

    // The main picture: the claim panel alone on the felt.
    auto felt = table(QSize(300, 520));
    MeldAuction* panel = claimPanel(felt.get());
    felt->show();
    QVERIFY(QTest::qWaitForWindowExposed(felt.get()));
    panel->showAndRaise(true);
    settle();
    QCOMPARE(panel->passButton()->text(), pass);
    // The large Mahjong button gets the height its type needs, and no text is cut off.
    QCOMPARE(panel->mahjongButton()->height(), panel->mahjongButton()->sizeHint().height());
    QCOMPARE(cutOff(panel), QStringList());
    // The style sheet fixes the panel's width; the rows, buttons and tiles fit into it.
    QCOMPARE(panel->contentsRect().width(), 225);
    QList<QWidget*> parts;
    for (MeldChoice* row : panel->choices())
        parts << row << row->view();
    parts << panel->mahjongButton() << panel->passButton();
    QCOMPARE(overflowing(panel, parts), QString());
    for (MeldChoice* row : panel->choices()) {
        const QRectF shown = row->view()->mapToScene(row->view()->viewport()->rect()).boundingRect();
        QVERIFY2(shown.contains(row->meldView()->childrenBoundingRect()), qPrintable(row->button()->text()));
    }
    QVERIFY(!mjtest::grab(felt.get(), QStringLiteral("meld-auction-%1").arg(language)).isEmpty());

    // Every dialog of the set side by side.
    auto all = table(QSize(1000, 520));
    MeldAuction* claims = claimPanel(all.get());
    auto* rob = new MeldAuction(all.get());
    rob->hide();
    rob->showPassButton();
    rob->addMeldChoice(meld_offer { MAHJONG, tile(8) }, tile(8));
    rob->setMode(MeldAuction::RobKong);
    auto* pong = new MeldAuction(all.get());
    pong->hide();
    pong->showPassButton();
    pong->addMeldChoice(meld_offer { PONG, tile(31) }, tile(31));
    pong->addMeldChoice(meld_offer { KONG, tile(31) }, tile(31));
    pong->setMode(MeldAuction::ClaimDiscard);
    auto* replace = new MeldAuction(all.get());
    replace->hide();
    replace->showPassButton();
    replace->setMode(MeldAuction::ReplaceTiles);
    auto* offering = new ConcealedActionDialog(all.get());
    offering->setOptions({ { RIICHI, tile(3) }, { KONG, tile(9) }, { PONG_TO_KONG, tile(27) }, { BONUS, tile(35) } });
    auto* choosing = new ConcealedActionDialog(all.get());
    choosing->setOptions({ { RIICHI, tile(3) } });
    choosing->hideOptions();
    auto* wait = new WaitingForPlayersWindow(all.get());
    wait->hide();
    wait->onSeatsRemaining(2);
    QCOMPARE(wait->mainText()->text(), waiting);

    all->show();
    QVERIFY(QTest::qWaitForWindowExposed(all.get()));
    for (MahjongDialog* dialog : std::initializer_list<MahjongDialog*> { claims, rob, pong, replace, wait })
        dialog->showAndRaise(false);
    settle();
    offering->resize(offering->sizeHint());
    choosing->resize(choosing->sizeHint());
    claims->move(10, 10);
    pong->move(claims->geometry().right() + 10, 10);
    rob->move(pong->x(), pong->geometry().bottom() + 10);
    replace->move(pong->geometry().right() + 10, 10);
    wait->move(replace->x(), replace->geometry().bottom() + 10);
    offering->move(replace->x(), wait->geometry().bottom() + 10);
    choosing->move(offering->geometry().right() + 20, offering->y());
    for (const QWidget* dialog : std::initializer_list<const QWidget*> { claims, rob, pong, replace, wait })
        QCOMPARE(cutOff(dialog), QStringList());
    // Every claim panel as wide as the style sheet says, rows or none.
    for (const QWidget* dialog : std::initializer_list<const QWidget*> { claims, rob, pong, replace })
        QCOMPARE(dialog->contentsRect().width(), 225);
    QCOMPARE(overflowing(wait, { wait->mainText(), wait->leaveButton(), wait->inviteButton() }), QString());
    QCOMPARE(overflowing(offering, { offering->replaceBonusButton(), offering->riichiButton() }), QString());
    QVERIFY(!mjtest::grab(all.get(), QStringLiteral("claim-dialogs-%1").arg(language)).isEmpty());
}

void TestClaimGallery::rowFollowsANewTileSet()
{
    QVERIFY(m_translations.setLanguage(QStringLiteral("en")));
    BundledTiles tiles;
    QWidget window;
    MeldChoice row(&window, meld_offer { PONG, tile(4) }, tile(4));
    // No tile set yet: nothing to draw.
    QVERIFY(row.view()->sceneRect().isEmpty());
    tiles.graphics->setTileset(0, 0);
    const TileImages* images = tiles.graphics->basePainter().images();
    QVERIFY(images);
    // The view now covers the three tiles side by side, drawn at the base size whatever the
    // table's scale.
    const int width = images->tileSize(BOTTOM, 0).width;
    QVERIFY(width > 0);
    QCOMPARE(row.meldView()->tilePainter(), &tiles.graphics->basePainter());
    const QRectF area = row.view()->sceneRect();
    QVERIFY2(area.width() >= 3 * width, qPrintable(QStringLiteral("%1 < 3 x %2").arg(area.width()).arg(width)));
    QVERIFY(area.contains(row.meldView()->childrenBoundingRect()));
}

MJ_TEST_MAIN(TestClaimGallery)
#include "tst_claim_gallery.moc"
