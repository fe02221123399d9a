// The claim panel: the rows each offer gets, with texts, keys and the claimed tile marked; the
// offers it cannot show left out while the rest stays usable; titles by mode; the default key
// and the other keys as a user presses them; Pass, Close and Mahjong only when allowed; a new
// language.
#include "ClaimOffers.h"
#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "game/MeldAuction.h"
#include "game/MeldChoice.h"
#include "scene/TileView.h"
#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "ui/UPushButton.h"

#include <QLabel>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using claimoffers::parse;

namespace {

// A row as "text|shortcut|highlighted tile codes".
QString describe(const MeldChoice* row)
{
    // Collects the codes of the highlighted tiles only; a row with no meld view leaves the third
    // field empty, so the string ends in a bare bar.
    QStringList marked;
    if (const MeldView* meld = row->meldView()) {
        for (int i = 0; i < meld->tileCount(); ++i) {
            if (meld->tileItem(i)->isHighlighted())
                marked << QString::number(meld->tileItem(i)->tile());
        }
    }
    // For a pong of tile 31 this gives "Pong|Alt+P|31"; several marked tiles would be joined by
    // commas.
    return QStringLiteral("%1|%2|%3")
        .arg(row->button()->text(), row->button()->shortcut().toString(), marked.join(','));
}

// Keeps the order panel.choices() gives, so the expected lists in the data rows are
// order-sensitive: "chow:2 chow:3 chow:4" with claimed 4 yields Hi, Mid, Low because chow:2 covers
// 2..4 and puts the claimed tile at the top.
QStringList describeRows(const MeldAuction& panel)
{
    QStringList rows;
    for (const MeldChoice* row : panel.choices())
        rows << describe(row);
    return rows;
}

// The panel in a shown, active window, as the table window holds it.
struct Table {
    // The window owns the panel through Qt parenting, so destroying the window also destroys the
    // panel; the raw panel pointer is never deleted separately.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    MeldAuction* panel = nullptr;

    Table()
    {
        window->resize(640, 480);
        panel = new MeldAuction(window.get());
        // The panel stays hidden until show(), so tests add offers and set the mode before
        // anything is on screen.
        panel->hide();
        // Space is the key the defaultKey and clearEmptiesThePanel tests press.
        panel->setDefaultActionKey(QKeySequence(Qt::Key_Space));
    }

    // Shows the window and then the panel; false when the window never became active.
    bool show()
    {
        window->show();
        window->activateWindow();
        // Callers wrap show() in QVERIFY, so a window that never becomes active fails the test
        // instead of sending keys to nowhere.
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        // The table holds the keyboard focus, as the table window does while a panel is up.
        window->setFocusPolicy(Qt::StrongFocus);
        window->setFocus();
        // The panel is shown only after the table has taken the focus, so the panel's keys must
        // work without it holding the focus.
        panel->showAndRaise(true);
        return true;
    }
};

// The warning an offer left out gives; a chow names the claimed tile it lacks.
void expectLeftOut(const meld_offer& offer)
{
    // Must be registered before addMeldChoice emits the warning; each call expects exactly one
    // matching message, and an expected message that never comes makes the test fail.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(offer.type == CHOW
                ? "claim panel leaves out an offer it cannot show: MeldOffer<CHOW.*does not hold the claimed tile"
                : "claim panel leaves out an offer it cannot show"));
}

// Adds every offer, expecting the warning each one that is not shown gives.
void addOffers(MeldAuction& panel, const QString& offers, int claimed)
{
    for (const meld_offer& offer : parse(offers)) {
        // A mahjong offer gets no row yet is not expected to warn: it is carried by the Mahjong
        // button, which is why "a win alone" has no rows but mahjong true.
        if (!MeldChoice::kindFor(offer, tile(std::int8_t(claimed))) && offer.type != MAHJONG)
            expectLeftOut(offer);
        // The claimed code is narrowed to std::int8_t; every code used in these tests is at most
        // 35, which fits.
        panel.addMeldChoice(offer, tile(std::int8_t(claimed)));
    }
}

// Reads the first argument of the i-th emission, which requires meld_offer to be known to
// QVariant.
meld_offer offerAt(const QSignalSpy& spy, int i)
{
    return spy.at(i).at(0).value<meld_offer>();
}

}

class TestMeldAuction : public QObject {
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void offersItCannotShow_data();
    void offersItCannotShow();
    void titles_data();
    void titles();
    void defaultKey_data();
    void defaultKey();
    void defaultKeyWhileHidden();
    void keys_data();
    void keys();
    void passOnlyWhenAllowed();
    void mahjongOnlyWhenOffered();
    void closeHidesThenReports();
    void clearEmptiesThePanel();
    void retranslation();
    void japaneseAndBack();

private:
    // Shared by every test of the class; japaneseAndBack leaves it set to English again when it
    // ends.
    TranslationsManager m_translations;
};

void TestMeldAuction::rows_data()
{
    QTest::addColumn<QString>("offers");
    QTest::addColumn<int>("claimed");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("mahjong");

    // The claimed five of bamboo (code 4) in each place of a run.
    QTest::addRow("three chows around the claimed tile")
        << "chow:2 chow:3 chow:4" << 4 << QStringList { "Chow Hi|Alt+3|4", "Chow Mid|Alt+2|4", "Chow Low|Alt+1|4" }
        << false;
    QTest::addRow("pong and kong of the claimed tile")
        << "pong:31 kong:31" << 31 << QStringList { "Pong|Alt+P|31", "Kong|Alt+K|31" } << false;
    // chow:10 covers 10..12, so claimed 12 is the high tile and gives "Chow Hi"; the mahjong offer
    // adds no row but sets mahjong true.
    QTest::addRow("a chow and a win") << "chow:10 mahjong:12" << 12 << QStringList { "Chow Hi|Alt+3|12" } << true;
    QTest::addRow("a win alone") << "mahjong:5" << 5 << QStringList {} << true;
    // Only the first of equal tiles is marked.
    QTest::addRow("kong marks one tile") << "kong:27" << 27 << QStringList { "Kong|Alt+K|27" } << false;
    // A chow the claimed tile does not belong to is no claim the server allowed.
    QTest::addRow("chow without the claimed tile beside a pong")
        << "chow:1 pong:4" << 4 << QStringList { "Pong|Alt+P|4" } << false;
    // chow:5 covers 5..7, which leaves out claimed 4, so the only offer is dropped and no rows
    // remain.
    QTest::addRow("chow starting above the claimed tile") << "chow:5" << 4 << QStringList {} << false;
    // chow:1 covers 1..3 and lacks 4, so it is dropped; chow:2 (2..4) is Hi and chow:3 (3..5) is
    // Mid.
    QTest::addRow("one of three chows too low")
        << "chow:1 chow:2 chow:3" << 4 << QStringList { "Chow Hi|Alt+3|4", "Chow Mid|Alt+2|4" } << false;
}

void TestMeldAuction::rows()
{
    QFETCH(QString, offers);
    QFETCH(int, claimed);
    QFETCH(QStringList, rows);
    QFETCH(bool, mahjong);

    QWidget window;
    // The window is never shown, so visibility is checked with isVisibleTo(&panel) rather than
    // isVisible().
    MeldAuction panel(&window);
    addOffers(panel, offers, claimed);
    QCOMPARE(describeRows(panel), rows);
    QCOMPARE(panel.isMahjongOffered(), mahjong);
    QCOMPARE(panel.mahjongButton()->isVisibleTo(&panel), mahjong);
    QCOMPARE(panel.findChild<QFrame*>("mahjongButtonFrame")->isVisibleTo(&panel), mahjong);
    QCOMPARE(panel.mahjongButton()->text(), QStringLiteral("Mahjong"));
    QCOMPARE(panel.mahjongButton()->shortcut(), QKeySequence(QStringLiteral("Alt+M")));
    // Every row is followed by a separator inside the rows' frame.
    const auto* frame = panel.findChild<QFrame*>("meldChoice");
    // Only direct children of the rows' frame are counted, so refused offers, which get no row,
    // add no separator either.
    QCOMPARE(frame->findChildren<QFrame*>("meldChoiceSeparator", Qt::FindDirectChildrenOnly).size(), rows.size());
    // Any offer makes the panel passable, but the Pass button shows only when asked.
    QVERIFY(panel.isPassAllowed());
    // isPassAllowed is true here even though showPassButton was never called.
    QVERIFY(!panel.passButton()->isVisibleTo(&panel));
}

void TestMeldAuction::offersItCannotShow_data()
{
    QTest::addColumn<QString>("offers");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("refused");

    // A riichi offer has no row kind and is refused, while the pong beside it is still shown.
    QTest::addRow("riichi beside a pong") << "riichi:4 pong:4" << QStringList { "Pong|Alt+P|4" } << 1;
    QTest::addRow("pong to kong") << "pongToKong:4" << QStringList {} << 1;
    QTest::addRow("pair and bonus around a chow")
        << "pair:4 chow:3 bonus:35" << QStringList { "Chow Mid|Alt+2|4" } << 2;
    // chow:1 (1..3) and chow:5 (5..7) both miss the claimed 4; only chow:2 (2..4) remains, as Hi.
    QTest::addRow("chows just below and just above the claimed tile")
        << "chow:1 chow:2 chow:5" << QStringList { "Chow Hi|Alt+3|4" } << 2;
    // chow:0 covers 0..2 and chow:8 covers 8..10, so neither holds 4 and both are refused.
    QTest::addRow("only chows without the claimed tile") << "chow:0 chow:8" << QStringList {} << 2;
}

void TestMeldAuction::offersItCannotShow()
{
    QFETCH(QString, offers);
    QFETCH(QStringList, rows);
    QFETCH(int, refused);

    Table table;
    table.panel->showPassButton();
    int left = 0;
    for (const meld_offer& offer : parse(offers)) {
        // kindFor decides both whether a warning is expected and what addMeldChoice returns, so
        // the two cannot disagree silently.
        const bool shown = MeldChoice::kindFor(offer, tile(4)).has_value();
        if (!shown)
            expectLeftOut(offer);
        QCOMPARE(table.panel->addMeldChoice(offer, tile(4)), shown);
        left += shown ? 0 : 1;
    }
    QCOMPARE(left, refused);
    table.panel->setMode(MeldAuction::ClaimDiscard);
    QVERIFY(table.show());
    QCOMPARE(describeRows(*table.panel), rows);
    // No button the player can press sends a chow without the claimed tile.
    QSignalSpy selected(table.panel, &MeldAuction::meldSelected);
    // Each visible row is clicked once, so the spy must hold exactly one emission per expected
    // row.
    for (MeldChoice* row : table.panel->choices())
        QVERIFY(mjtest::click(row->button()));
    QCOMPARE(selected.count(), rows.size());
    for (int i = 0; i < selected.count(); ++i) {
        const meld_offer chosen = offerAt(selected, i);
        if (chosen.type == CHOW)
            QVERIFY2(chosen.t.code <= 4 && 4 <= chosen.t.code + 2, qPrintable(QString::number(chosen.t.code)));
    }
    // The rest of the panel still answers: Pass is there and reports.
    QSignalSpy passed(table.panel, &MeldAuction::passSelected);
    // Pass was enabled before any offer was refused, and it must still emit after the refusals.
    QVERIFY(mjtest::click(table.panel->passButton()));
    QCOMPARE(passed.count(), 1);
}

void TestMeldAuction::titles_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");

    QTest::addRow("claim of a discard") << 0 << "Choose Meld";
    QTest::addRow("own win") << 1 << "Choose Meld";
    QTest::addRow("robbing a kong") << 2 << "Rob the Kong";
    QTest::addRow("replacing tiles") << 3 << "Replace tiles";
    // Values outside the named modes, above or below, give an empty title rather than a stale one.
    QTest::addRow("unknown mode") << 4 << "";
    QTest::addRow("negative mode") << -1 << "";
}

void TestMeldAuction::titles()
{
    QFETCH(int, mode);
    QFETCH(QString, title);

    QWidget window;
    MeldAuction panel(&window);
    // Setting RobKong first means an unknown mode must actively clear "Rob the Kong", not merely
    // keep an initially empty label.
    panel.setMode(MeldAuction::RobKong);
    panel.setMode(mode);
    // mode() returns the raw integer even for values outside the enum.
    QCOMPARE(panel.mode(), mode);
    QCOMPARE(panel.titleLabel()->text(), title);
    QCOMPARE(panel.form()->windowTitle(), title);
}

void TestMeldAuction::defaultKey_data()
{
    QTest::addColumn<QString>("offers");
    QTest::addColumn<int>("claimed");
    QTest::addColumn<QString>("chosen");

    // The win is chosen over the chow, and its offer comes back as tile 0 because the panel does
    // not keep the win's tile.
    QTest::addRow("a win beside a chow is the obvious choice") << "chow:3 mahjong:5" << 5 << "mahjong:0";
    QTest::addRow("a single pong") << "pong:20" << 20 << "pong:20";
    // chow:11 covers 11..13 with claimed 12 in the middle; a lone row is the default whatever its
    // place.
    QTest::addRow("a single chow whatever its place") << "chow:11" << 12 << "chow:11";
    // Left out, it is no choice at all.
    QTest::addRow("a single chow without the claimed tile") << "chow:0" << 12 << "";
    QTest::addRow("two rows: no obvious choice") << "pong:20 kong:20" << 20 << "";
    QTest::addRow("nothing to claim") << "" << 20 << "";
    // A refused offer does not count as a row.
    QTest::addRow("a pong beside a refused riichi") << "riichi:3 pong:20" << 20 << "pong:20";
}

void TestMeldAuction::defaultKey()
{
    QFETCH(QString, offers);
    QFETCH(int, claimed);
    QFETCH(QString, chosen);

    Table table;
    table.panel->showPassButton();
    addOffers(*table.panel, offers, claimed);
    table.panel->setMode(MeldAuction::ClaimDiscard);
    QVERIFY(table.show());

    QSignalSpy selected(table.panel, &MeldAuction::meldSelected);
    QSignalSpy passed(table.panel, &MeldAuction::passSelected);
    // The key goes to whatever has the focus, even the Pass button: the panel's key wins.
    table.panel->passButton()->setFocus();
    QVERIFY(mjtest::key(Qt::Key_Space));
    if (chosen.isEmpty()) {
        // Waits long enough for any delayed animated click to arrive before asserting that none
        // came.
        QTest::qWait(300);
        QCOMPARE(selected.count(), 0);
    } else {
        // The click is animated: it shows first and happens a moment later.
        QCOMPARE(selected.count(), 0);
        QTRY_COMPARE(selected.count(), 1);
        QCOMPARE(offerAt(selected, 0), parse(chosen).front());
    }
    QCOMPARE(passed.count(), 0);
}

void TestMeldAuction::defaultKeyWhileHidden()
{
    Table table;
    // A single pong would be the default, so an emission here would come from the default action
    // and nothing else.
    table.panel->addMeldChoice(meld_offer { PONG, tile(20) }, tile(20));
    QVERIFY(table.show());
    table.panel->hide();
    QSignalSpy selected(table.panel, &MeldAuction::meldSelected);
    // A shortcut of a hidden widget is not even delivered; the slot itself refuses as well.
    QVERIFY(QMetaObject::invokeMethod(table.panel, "onDefaultActionActivated"));
    QTest::qWait(300);
    QCOMPARE(selected.count(), 0);
}

void TestMeldAuction::keys_data()
{
    QTest::addColumn<QString>("offers");
    QTest::addColumn<int>("claimed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("pass");

    // chow:4 covers 4..6 with claimed 4 lowest, so Alt+1 picks it; chow:3 is middle (Alt+2) and
    // chow:2 is high (Alt+3).
    QTest::addRow("Alt+1 low chow") << "chow:4 chow:3 chow:2" << 4 << int(Qt::Key_1) << "chow:4" << false;
    QTest::addRow("Alt+2 middle chow") << "chow:4 chow:3 chow:2" << 4 << int(Qt::Key_2) << "chow:3" << false;
    QTest::addRow("Alt+3 high chow") << "chow:4 chow:3 chow:2" << 4 << int(Qt::Key_3) << "chow:2" << false;
    QTest::addRow("Alt+P pong") << "pong:9 kong:9" << 9 << int(Qt::Key_P) << "pong:9" << false;
    QTest::addRow("Alt+K kong") << "pong:9 kong:9" << 9 << int(Qt::Key_K) << "kong:9" << false;
    // The chosen offer carries tile 0 because the panel drops the win's tile.
    QTest::addRow("Alt+M mahjong") << "pong:9 mahjong:9" << 9 << int(Qt::Key_M) << "mahjong:0" << false;
    QTest::addRow("Escape passes") << "pong:9 mahjong:9" << 9 << int(Qt::Key_Escape) << "" << true;
}

void TestMeldAuction::keys()
{
    QFETCH(QString, offers);
    QFETCH(int, claimed);
    QFETCH(int, key);
    QFETCH(QString, chosen);
    QFETCH(bool, pass);

    Table table;
    table.panel->showPassButton();
    for (const meld_offer& offer : parse(offers))
        table.panel->addMeldChoice(offer, tile(std::int8_t(claimed)));
    table.panel->setMode(MeldAuction::ClaimDiscard);
    QVERIFY(table.show());

    QSignalSpy selected(table.panel, &MeldAuction::meldSelected);
    QSignalSpy passed(table.panel, &MeldAuction::passSelected);
    // Escape is sent without Alt; every other key here is an Alt shortcut.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Escape ? Qt::NoModifier : Qt::AltModifier;
    QVERIFY(mjtest::key(table.window.get(), Qt::Key(key), modifiers));
    // A button's key gives an animated click.
    QTRY_COMPARE(passed.count() + selected.count(), 1);
    QCOMPARE(passed.count(), pass ? 1 : 0);
    QCOMPARE(selected.count(), chosen.isEmpty() ? 0 : 1);
    if (!chosen.isEmpty())
        QCOMPARE(offerAt(selected, 0), parse(chosen).front());
}

void TestMeldAuction::passOnlyWhenAllowed()
{
    QWidget window;
    MeldAuction panel(&window);
    QSignalSpy passed(&panel, &MeldAuction::passSelected);
    // A fresh panel has nothing to pass.
    QVERIFY(QMetaObject::invokeMethod(&panel, "passClicked"));
    QCOMPARE(passed.count(), 0);
    panel.showPassButton();
    QVERIFY(panel.passButton()->isVisibleTo(&panel));
    QVERIFY(QMetaObject::invokeMethod(&panel, "passClicked"));
    QCOMPARE(passed.count(), 1);
    // The own win offered with Close only: passing is allowed from the offer on.
    panel.clear();
    QVERIFY(QMetaObject::invokeMethod(&panel, "passClicked"));
    QCOMPARE(passed.count(), 1);
    panel.showCloseButton();
    // The offer alone makes passing allowed even though only Close, not Pass, is shown.
    panel.addMeldChoice(meld_offer { MAHJONG, tile(7) }, tile(7));
    QVERIFY(!panel.passButton()->isVisibleTo(&panel));
    QVERIFY(QMetaObject::invokeMethod(&panel, "passClicked"));
    QCOMPARE(passed.count(), 2);
}

void TestMeldAuction::mahjongOnlyWhenOffered()
{
    QWidget window;
    MeldAuction panel(&window);
    QSignalSpy selected(&panel, &MeldAuction::meldSelected);
    panel.addMeldChoice(meld_offer { PONG, tile(9) }, tile(9));
    QVERIFY(QMetaObject::invokeMethod(&panel, "mahjongClicked"));
    QCOMPARE(selected.count(), 0);
    // The win's tile is not kept: the request names none.
    panel.addMeldChoice(meld_offer { MAHJONG, tile(33) }, tile(33));
    // A direct click() on the button emits at once, unlike the animated click that follows a key
    // press.
    panel.mahjongButton()->click();
    QCOMPARE(selected.count(), 1);
    QCOMPARE(offerAt(selected, 0), (meld_offer { MAHJONG, tile(0) }));
}

void TestMeldAuction::closeHidesThenReports()
{
    Table table;
    table.panel->showCloseButton();
    table.panel->addMeldChoice(meld_offer { MAHJONG, tile(3) }, tile(3));
    table.panel->setMode(MeldAuction::SelfDrawnWin);
    QVERIFY(table.show());
    QSignalSpy selected(table.panel, &MeldAuction::meldSelected);
    QSignalSpy passed(table.panel, &MeldAuction::passSelected);
    bool hiddenWhenReported = false;
    connect(table.panel, &MeldAuction::closeSelected, this,
        [&table, &hiddenWhenReported] { hiddenWhenReported = !table.panel->isVisible(); });
    QSignalSpy closed(table.panel, &MeldAuction::closeSelected);
    QVERIFY(mjtest::click(table.panel->closeButton()));
    QCOMPARE(closed.count(), 1);
    QVERIFY(hiddenWhenReported);
    QCOMPARE(selected.count(), 0);
    QCOMPARE(passed.count(), 0);
}

void TestMeldAuction::clearEmptiesThePanel()
{
    Table table;
    table.panel->showPassButton();
    table.panel->showCloseButton();
    table.panel->addMeldChoice(meld_offer { PONG, tile(9) }, tile(9));
    table.panel->addMeldChoice(meld_offer { MAHJONG, tile(9) }, tile(9));
    // A QPointer turns null when the row is deleted, letting the test see the row go away later.
    QPointer<MeldChoice> row = table.panel->choices().value(0);
    QVERIFY(row);
    table.panel->clear();
    QVERIFY(table.panel->choices().isEmpty());
    QVERIFY(!table.panel->isMahjongOffered());
    QVERIFY(!table.panel->isPassAllowed());
    // Looks each widget up by object name; findChild returns the first match, so a name that is
    // missing would dereference null.
    for (const char* name :
        { "mahjongButtonFrame", "meldChoiceSeparator", "mahjongButton", "closeButton", "passButton" })
        QVERIFY2(!table.panel->findChild<QWidget*>(name)->isVisibleTo(table.panel), name);
    // The rows go with the next turn of the event loop.
    QTRY_VERIFY(!row);
    QVERIFY(table.show());
    QSignalSpy selected(table.panel, &MeldAuction::meldSelected);
    // With every row cleared, Space has no default to trigger, even after the panel is shown
    // again.
    QVERIFY(mjtest::key(Qt::Key_Space));
    QTest::qWait(300);
    QCOMPARE(selected.count(), 0);
}

void TestMeldAuction::retranslation()
{
    QWidget window;
    MeldAuction panel(&window);
    // chow:3 covers 3..5 with claimed 4 in the middle, so it gives a "Chow Mid" row to
    // retranslate.
    panel.addMeldChoice(meld_offer { CHOW, tile(3) }, tile(4));
    panel.addMeldChoice(meld_offer { PONG, tile(4) }, tile(4));
    panel.setMode(MeldAuction::RobKong);
    mjtest::checkRetranslation("MeldAuction", [&panel] {
        return QStringList { panel.titleLabel()->text(), panel.mahjongButton()->text(), panel.passButton()->text(),
            panel.closeButton()->text() };
    });
    mjtest::checkRetranslation("MeldChoice", [&panel] {
        QStringList texts;
        for (const MeldChoice* row : panel.choices())
            texts << row->button()->text();
        return texts;
    });
}

void TestMeldAuction::japaneseAndBack()
{
    // Search paths are set before setLanguage, which must return true for both languages.
    setupSearchPaths({});
    QVERIFY(m_translations.setLanguage(QStringLiteral("en")));
    QWidget window;
    MeldAuction panel(&window);
    panel.showPassButton();
    // Gives rows for chow:3 (Mid, Alt+2), the pong and the kong; mahjong:4 adds no row but shows
    // the Mahjong button.
    addOffers(panel, "chow:3 pong:4 kong:4 mahjong:4", 4);
    panel.setMode(MeldAuction::ClaimDiscard);
    const auto texts = [&panel] {
        QStringList list { panel.titleLabel()->text(), panel.mahjongButton()->text(), panel.passButton()->text() };
        for (const MeldChoice* row : panel.choices())
            list << row->button()->text() << row->button()->shortcut().toString();
        return list;
    };
    // In order: title, Mahjong and Pass texts, then the text and shortcut of each row.
    const QStringList english
        = { "Choose Meld", "Mahjong", "Pass", "Chow Mid", "Alt+2", "Pong", "Alt+P", "Kong", "Alt+K" };
    QCOMPARE(texts(), english);
    QVERIFY(m_translations.setLanguage(QStringLiteral("ja")));
    // The new texts arrive only after events are processed, hence QTRY; the row shortcuts stay
    // Alt+2, Alt+P and Alt+K in Japanese.
    QTRY_COMPARE(texts(),
        (QStringList { "面子を選択", "和了", "パス", "チー（中）", "Alt+2", "ポン", "Alt+P", "カン", "Alt+K" }));
    // The Mahjong shortcut is not in the list, so it is checked on its own to confirm it stays
    // Alt+M.
    QCOMPARE(panel.mahjongButton()->shortcut(), QKeySequence(QStringLiteral("Alt+M")));
    QVERIFY(m_translations.setLanguage(QStringLiteral("en")));
    // Switching back must restore exactly the English list, not keep any Japanese text.
    QTRY_COMPARE(texts(), english);
}

MJ_TEST_MAIN(TestMeldAuction)
#include "tst_meld_auction.moc"
