// A player's panel and a free seat of the side bar: score and unit words by game type and
// language, wind strips, claim pictures by type, ruleset and kind, ready mark, highlight.

#include "app/Identity.h"
#include "app/TranslationsManager.h"
#include "game/PlayerWidget.h"
#include "game/TimerView.h"
#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "ui/ULabel.h"

#include <QLabel>
#include <QTest>

#include <stdexcept>

namespace {

// Both pictures go through one premultiplied ARGB format, so two of them compare by their pixels
// and not by the format each was loaded or drawn in.
QImage imageOf(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Does the same for a picture read from a path. A path that does not load gives a null image,
// which is why claimPictures checks for null before it compares.
QImage imageOf(const QString& file)
{
    return QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Gives null when the panel has no QLabel of that name. Every caller dereferences the result, so
// each assumes the panel builds that label.
QLabel* child(const QWidget& w, const char* name)
{
    return w.findChild<QLabel*>(QString::fromLatin1(name));
}

}

class TestPlayerWidget : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void newPanelShowsNothingYet();
    void scoreTexts_data();
    void scoreTexts();
    void unknownGameTypeEmptiesTheNumber();
    void windStripFollowsHighlight();
    void highlightTwiceChangesNothing();
    void claimPictures_data();
    void claimPictures();
    void unsupportedRulesetStaysFatal();
    void readyMark();
    void longNameIsElided();
    void visibilityOfWindAndScore();
    void emptySeat();
    void languageSwitch();
};

// The tests below read files through the resources: and textimages: prefixes, which are QDir
// search-path prefixes, so this runs once before any of them.
void TestPlayerWidget::initTestCase()
{
    setupSearchPaths({});
}

// A freshly built panel is fixed at 228 by 98 and has no highlight, no claim, game type -1 and
// empty score texts. Its claim label and timer already sit at their final places.
void TestPlayerWidget::newPanelShowsNothingYet()
{
    PlayerWidget w;
    QCOMPARE(w.size(), QSize(228, 98));
    QCOMPARE(w.minimumSize(), QSize(228, 98));
    QVERIFY(!w.highlight());
    QVERIFY(!w.isClaimShown());
    QCOMPARE(w.gameType(), -1);
    QCOMPARE(w.scoreText(), QString());
    QCOMPARE(w.unitText(), QString());
    // QVERIFY2 reports the child's name on failure, so a label left visible shows up by name.
    for (const char* name : { "windLabel", "windText", "scoresAndWins", "scoresAndWinsLabel", "highlightLabel" })
        QVERIFY2(child(w, name)->isHidden(), name);
    QCOMPARE(child(w, "claimLabel")->geometry(), QRect(65, 50, 99, 47));
    QCOMPARE(w.timerView()->geometry(), QRect(175, 50, 35, 35));
    QCOMPARE(w.timerView()->objectName(), QStringLiteral("timer"));
}

// Each row gives the language to switch to, the game type, score and wins fed to the setters, and
// the expected number and unit texts. Type 0 counts wins, while types 1 and 2 show the score.
void TestPlayerWidget::scoreTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("gameType");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("wins");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("unit");

    QTest::addRow("en single hand, 3 wins") << "en" << 0 << 900 << 3 << "3"
                                            << "wins";
    // In English only a count of exactly 1 takes the singular: 0 wins still reads "wins".
    QTest::addRow("en single hand, 1 win") << "en" << 0 << 900 << 1 << "1"
                                           << "win";
    QTest::addRow("en single hand, 0 wins") << "en" << 0 << 900 << 0 << "0"
                                            << "wins";
    // The score gets a thousands separator, so -1500 reads "-1,500", and type 2 uses "pts".
    QTest::addRow("en full game, -1500") << "en" << 2 << -1500 << 2 << "-1,500"
                                         << "pts";
    // Type 1 uses the singular "pt" at both 1 and -1, as the next row shows.
    QTest::addRow("en tournament, 1 point") << "en" << 1 << 1 << 0 << "1"
                                            << "pt";
    QTest::addRow("en tournament, -1 point") << "en" << 1 << -1 << 0 << "-1"
                                             << "pt";
    // Game type -1, the panel's starting value, leaves both texts empty whatever the score and
    // wins are.
    QTest::addRow("en no game type") << "en" << -1 << 300 << 3 << ""
                                     << "";
    // The Japanese and Chinese units have one form, so they read the same at any count.
    QTest::addRow("ja single hand, 3 wins") << "ja" << 0 << 900 << 3 << "3"
                                            << "勝";
    QTest::addRow("ja full game, 25000") << "ja" << 2 << 25000 << 0 << "25,000"
                                         << "点";
    QTest::addRow("zh full game, 12") << "zh" << 2 << 12 << 0 << "12"
                                      << "分";
}

void TestPlayerWidget::scoreTexts()
{
    QFETCH(QString, language);
    QFETCH(int, gameType);
    QFETCH(int, score);
    QFETCH(int, wins);
    // setLanguage reports failure by returning false, which QVERIFY turns into a failed row.
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(language));

    PlayerWidget w;
    // Any order of the three setters gives the same texts.
    w.setScore(score);
    // The score is set before the game type here, so the type setter must rebuild the number from
    // the stored score.
    w.setGameType(gameType);
    w.setWins(wins);
    QTEST(w.scoreText(), "number");
    QTEST(w.unitText(), "unit");
    // Puts English back so the tests that follow, which expect English words, do not inherit the
    // row's language.
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
}

// Moving from a known type to an unknown one warns and empties the number.
void TestPlayerWidget::unknownGameTypeEmptiesTheNumber()
{
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    PlayerWidget w;
    w.setGameType(2);
    w.setScore(5);
    QCOMPARE(w.unitText(), QStringLiteral("pts"));
    // Declared before the call that warns. QTest then fails the test if no warning with exactly
    // this text appears, and does not print it.
    QTest::ignoreMessage(QtWarningMsg, "Unrecognized game_type: 3");
    w.setGameType(3);
    QCOMPARE(w.scoreText(), QString());
    // The unit word is left as it was.
    QCOMPARE(w.unitText(), QStringLiteral("pts"));
}

// The wind strip holds four 26-pixel cells side by side, one for each wind from 0 to 3. The label
// shows the cell starting at x = wind * 26, for example 26 for wind 1, "South", and takes it from
// the lit strip while the panel is highlighted.
void TestPlayerWidget::windStripFollowsHighlight()
{
    const QPixmap plain(QStringLiteral("resources:/sb-winds.png"));
    const QPixmap lit(QStringLiteral("resources:/sb-winds-hilight.png"));
    QCOMPARE(plain.size(), QSize(104, 21));
    QCOMPARE(lit.size(), QSize(104, 21));
    // If both files held the same pixels, the highlight checks below would pass without proving
    // anything.
    QVERIFY(imageOf(plain) != imageOf(lit));

    PlayerWidget w;
    QLabel* windLabel = child(w, "windLabel");
    for (int wind = 0; wind < 4; ++wind) {
        w.setWind(wind);
        // Wind 3 takes x 78 to 104, the last cell, which matches the strip's width of 104.
        QCOMPARE(imageOf(windLabel->pixmap()), imageOf(plain.copy(wind * 26, 0, 26, 21)));
    }
    w.setWind(1);
    QCOMPARE(w.windName(), QStringLiteral("South"));
    w.setHighlight(true);
    QCOMPARE(imageOf(windLabel->pixmap()), imageOf(lit.copy(26, 0, 26, 21)));
    // Highlighting also sets a dynamic "highlight" property and puts a comment-only style sheet on
    // the panel. Turning the highlight off empties the sheet again.
    QCOMPARE(w.property("highlight").toBool(), true);
    QCOMPARE(w.styleSheet(), QStringLiteral("/* */"));
    QLabel* highlightLabel = child(w, "highlightLabel");
    QVERIFY(!highlightLabel->isHidden());
    // The highlight label covers the whole panel.
    QCOMPARE(highlightLabel->geometry(), w.rect());

    w.setHighlight(false);
    QCOMPARE(imageOf(windLabel->pixmap()), imageOf(plain.copy(26, 0, 26, 21)));
    QCOMPARE(w.styleSheet(), QString());
    QVERIFY(highlightLabel->isHidden());
}

// Asking for the highlight the panel already has must leave it alone, so the hand-set sheet
// survives.
void TestPlayerWidget::highlightTwiceChangesNothing()
{
    PlayerWidget w;
    w.setHighlight(true);
    // A sheet set by hand in between shows whether the second call touched the panel.
    w.setStyleSheet(QStringLiteral("/* kept */"));
    w.setHighlight(true);
    QCOMPARE(w.styleSheet(), QStringLiteral("/* kept */"));
    QVERIFY(w.highlight());
}

// Each row gives the claim type, ruleset and kind passed to showClaim, and the picture's base name
// under textimages:. Types 1, 2 and 8 name chow, pong and kong, and rulesets 2 to 4 turn these
// into their Japanese words. For type 16 the kind decides: 2 gives ron, 3 gives tsumo, and the
// others give mahjong.
void TestPlayerWidget::claimPictures_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("ruleset");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("picture");

    QTest::addRow("chow classic") << 1 << 0 << 0 << "claim-chow";
    QTest::addRow("chow japanese riichi") << 1 << 3 << 0 << "claim-chii";
    QTest::addRow("pong hong kong") << 2 << 5 << 0 << "claim-pong";
    QTest::addRow("pong ema riichi") << 2 << 2 << 0 << "claim-pon";
    QTest::addRow("kong international") << 8 << 1 << 0 << "claim-kong";
    QTest::addRow("kong kansai riichi") << 8 << 4 << 0 << "claim-kan";
    QTest::addRow("mahjong on a discard") << 16 << 3 << 2 << "claim-ron";
    QTest::addRow("mahjong self-drawn, classic") << 16 << 0 << 3 << "claim-tsumo";
    QTest::addRow("mahjong other kind") << 16 << 5 << 1 << "claim-mahjong";
    QTest::addRow("riichi") << 128 << 3 << 0 << "claim-riichi";
    // Type 64 still counts as a shown claim, but it sets no picture and no name.
    QTest::addRow("bonus draws nothing") << 64 << 0 << 0 << "";
    // A mahjong claim is not checked against the ruleset: 9 gives the ron picture, while a chow at
    // ruleset 6 throws in unsupportedRulesetStaysFatal.
    QTest::addRow("mahjong at an unknown ruleset") << 16 << 9 << 2 << "claim-ron";
}

void TestPlayerWidget::claimPictures()
{
    QFETCH(int, type);
    QFETCH(int, ruleset);
    QFETCH(int, kind);
    QFETCH(QString, picture);
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("en")));

    PlayerWidget w;
    w.showClaim(type, ruleset, kind);
    QVERIFY(w.isClaimShown());
    QLabel* claim = child(w, "claimLabel");
    // The early return skips hideClaim, so hiding is only tested for claims that have a picture.
    if (picture.isEmpty()) {
        QCOMPARE(w.claimPictureName(), QString());
        QVERIFY(claim->pixmap().isNull());
        return;
    }
    const QString resource = QStringLiteral("textimages:%1.png").arg(picture);
    QCOMPARE(w.claimPictureName(), resource);
    const QImage expected = imageOf(resource);
    // Stops with the path in the message when the resource does not load, instead of comparing
    // against a null image.
    QVERIFY2(!expected.isNull(), qPrintable(resource));
    // Each picture must fit inside the claim label's 99 by 47 box checked in
    // newPanelShowsNothingYet.
    QVERIFY(expected.width() <= 99 && expected.height() <= 47);
    QCOMPARE(imageOf(claim->pixmap()), expected);

    w.hideClaim();
    QVERIFY(!w.isClaimShown());
}

void TestPlayerWidget::unsupportedRulesetStaysFatal()
{
    PlayerWidget w;
    // QVERIFY_THROWS_EXCEPTION fails the test if nothing is thrown or if the exception is of
    // another type. A ruleset of 6, or of -1 below, has no fallback picture.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, w.showClaim(1, 6, 0));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, w.showClaim(8, -1, 0));
}

void TestPlayerWidget::readyMark()
{
    PlayerWidget w;
    // Pong at ruleset 0 puts a claim in the label before the ready mark takes it over.
    w.showClaim(2, 0, 0);
    QVERIFY(w.isClaimShown());
    // Off hides the label even though it shows a claim.
    w.setReady(false);
    QVERIFY(!w.isClaimShown());

    // Ready on replaces the earlier pong claim with the ready picture in the same label.
    w.setReady(true);
    QVERIFY(w.isClaimShown());
    QCOMPARE(w.claimPictureName(), QStringLiteral("textimages:ready.png"));
    QCOMPARE(imageOf(child(w, "claimLabel")->pixmap()), imageOf(QStringLiteral("textimages:ready.png")));
}

void TestPlayerWidget::longNameIsElided()
{
    PlayerWidget w;
    const QString longName = QStringLiteral("An exceedingly long screen name that cannot fit");
    w.setName(longName);
    auto* label = w.findChild<ULabel*>(QStringLiteral("nameLabel"));
    // The label is 149 pixels wide, so the name shown in it is cut to that width. The full name
    // stays in name() and in the tooltip.
    QCOMPARE(label->geometry(), QRect(72, 30, 149, 20));
    QCOMPARE(w.name(), longName);
    QVERIFY(label->text() != longName);
    // Cut at the right: the start stays, the ellipsis ends it.
    QVERIFY2(label->text().startsWith(QStringLiteral("An exc")), qPrintable(label->text()));
    // The check accepts either three dots or the single ellipsis character U+2026.
    QVERIFY2(label->text().endsWith(QStringLiteral("...")) || label->text().endsWith(QChar(0x2026)),
        qPrintable(label->text()));
    QCOMPARE(label->toolTip(), longName);
    // Markup in a name is shown as typed.
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

// Each setter shows or hides only its own pair of labels and leaves the other pair as it is.
void TestPlayerWidget::visibilityOfWindAndScore()
{
    PlayerWidget w;
    w.setWindVisible(true);
    QVERIFY(!child(w, "windLabel")->isHidden() && !child(w, "windText")->isHidden());
    QVERIFY(child(w, "scoresAndWins")->isHidden() && child(w, "scoresAndWinsLabel")->isHidden());
    w.setScoreVisible(true);
    QVERIFY(!child(w, "scoresAndWins")->isHidden() && !child(w, "scoresAndWinsLabel")->isHidden());
    w.setWindVisible(false);
    QVERIFY(child(w, "windLabel")->isHidden() && child(w, "windText")->isHidden());
}

void TestPlayerWidget::emptySeat()
{
    EmptySeatWidget seat;
    QCOMPARE(seat.objectName(), QStringLiteral("EmptySeatWidget"));
    // A free seat has the same 228 by 98 size as a player's panel, so either can fill a slot of
    // the side bar.
    QCOMPARE(seat.size(), QSize(228, 98));
    QCOMPARE(seat.text(), QStringLiteral("Waiting for player"));
    QCOMPARE(seat.findChild<QLabel*>(QStringLiteral("label"))->alignment(), Qt::AlignCenter);
    // The lambda reads the seat's text afresh each time it is called, so it always gives the
    // current wording.
    mjtest::checkRetranslation("EmptySeatWidget", [&] { return QStringList { seat.text() }; });
}

// Widgets that already exist follow a language change in both directions: units, wind names, the
// free seat's text and the lettered claim pictures.
void TestPlayerWidget::languageSwitch()
{
    TranslationsManager translations;
    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    PlayerWidget w;
    EmptySeatWidget seat;
    w.setGameType(0);
    w.setWins(2);
    w.setWind(2);
    // Pong at ruleset 3 shows the "pon" picture (see claimPictures), whose lettering differs by
    // language.
    w.showClaim(2, 3, 0);
    PlayerWidget ready;
    ready.setReady(true);
    const QImage englishPon = imageOf(child(w, "claimLabel")->pixmap());
    const QImage englishReady = imageOf(child(ready, "claimLabel")->pixmap());
    QCOMPARE(w.unitText(), QStringLiteral("wins"));
    QCOMPARE(w.windName(), QStringLiteral("West"));

    QVERIFY(translations.setLanguage(QStringLiteral("ja")));
    // QTRY_COMPARE keeps processing events until the text matches or it times out, in case the
    // change reaches the panel through queued events. The plain checks after it rely on that same
    // update.
    QTRY_COMPARE(w.unitText(), QStringLiteral("勝"));
    QCOMPARE(w.windName(), QStringLiteral("西"));
    QCOMPARE(seat.text(), QStringLiteral("プレイヤーを待っています"));
    const QImage japanesePon = imageOf(child(w, "claimLabel")->pixmap());
    QVERIFY2(japanesePon != englishPon, "the Japanese pon picture is lettered differently");
    // The shown pixels equal the Japanese file, so the same textimages: name now gives the
    // Japanese lettering.
    QCOMPARE(japanesePon, imageOf(QStringLiteral(":/default/text-images/ja/claim-pon.png")));
    // The ready mark stays the ready mark, in the new lettering.
    QCOMPARE(ready.claimPictureName(), QStringLiteral("textimages:ready.png"));
    QCOMPARE(
        imageOf(child(ready, "claimLabel")->pixmap()), imageOf(QStringLiteral(":/default/text-images/ja/ready.png")));
    QVERIFY(imageOf(child(ready, "claimLabel")->pixmap()) != englishReady);

    QVERIFY(translations.setLanguage(QStringLiteral("en")));
    QTRY_COMPARE(w.unitText(), QStringLiteral("wins"));
    QCOMPARE(w.windName(), QStringLiteral("West"));
    QCOMPARE(seat.text(), QStringLiteral("Waiting for player"));
    // Comparing with the images taken before the switch shows that the English lettering comes
    // back exactly.
    QCOMPARE(imageOf(child(w, "claimLabel")->pixmap()), englishPon);
    QCOMPARE(imageOf(child(ready, "claimLabel")->pixmap()), englishReady);
}

MJ_TEST_MAIN(TestPlayerWidget)
#include "tst_player_widget.moc"
