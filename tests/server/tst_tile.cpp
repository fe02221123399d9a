/*
 * Qt data-driven tests for tile codes and for the per-player state kept in PlayerData. A tile
 * built from a signed byte code is checked for its kind, number, display text and debug name,
 * including codes outside the known range, and tile::fromServer is checked to turn bad codes into
 * server_error. Further tests cover the meld helpers, the stream and QDebug printers, and the name
 * lookups. The rest follows a PlayerData through discards, sorted tiles, drawn tiles, taking back
 * discards and the reset between hands.
 */
#include "base/Errors.h"
#include "domain/Tile.h"
#include "support/TestEnv.h"

#include <QTest>

#include <sstream>

namespace {

// Takes the printer as a function pointer so one capture serves both printTiles and printTileList,
// returning exactly what it wrote, e.g. an empty string for printTiles with no tiles.
std::string tilesText(void (*print)(std::ostream&, const tile_vector&), const tile_vector& tiles)
{
    std::ostringstream os;
    print(os, tiles);
    return os.str();
}

// The "x" and "y" markers expose the spacing the QDebug chain adds around the value. The text is
// filled when the temporary QDebug is destroyed at the end of the statement, so it is complete by
// the return.
QString debugLine(const auto& value)
{
    QString text;
    debugStream(QDebug(&text) << "x", value) << "y";
    return text;
}

}

class TestTile : public QObject {
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void kindAndNumber_data();
    void kindAndNumber();
    void outOfRangeCodesAreSafe_data();
    void outOfRangeCodesAreSafe();
    void serverCodesAreChecked_data();
    void serverCodesAreChecked();
    void meldTiles();
    void printers();
    void debugNames();
    void windTexts();
    void playerDiscards();
    void playerTiles();
    void takeLastDiscard();
    void resetForHand();
};

void TestTile::names_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("debugName");

    QTest::addRow("bamboo 1") << 0 << "Bamboo 1"
                              << "BAMBOO 1";
    QTest::addRow("bamboo 9") << 8 << "Bamboo 9"
                              << "BAMBOO 9";
    QTest::addRow("character 1") << 9 << "Character 1"
                                 << "CHARACTER 1";
    QTest::addRow("circle 9") << 26 << "Circle 9"
                              << "CIRCLE 9";
    QTest::addRow("east wind") << 27 << "East Wind"
                               << "EAST WIND";
    QTest::addRow("north wind") << 30 << "North Wind"
                                << "NORTH WIND";
    QTest::addRow("green dragon") << 31 << "Green Dragon"
                                  << "GREEN DRAGON";
    QTest::addRow("red dragon") << 32 << "Red Dragon"
                                << "RED DRAGON";
    QTest::addRow("white dragon") << 33 << "White Dragon"
                                  << "WHITE DRAGON";
    // From here on the text carries a number while the debug name drops it, e.g. code 34 gives
    // "Plum blossom 1" but "PLUM BLOSSOM".
    QTest::addRow("plum blossom") << 34 << "Plum blossom 1"
                                  << "PLUM BLOSSOM";
    QTest::addRow("fourth flower") << 37 << "Bamboo 4"
                                   << "BAMBOO";
    QTest::addRow("spring") << 38 << "Spring 1"
                            << "SPRING";
    QTest::addRow("winter") << 41 << "Winter 4"
                            << "WINTER";
    QTest::addRow("concealed") << -1 << "Concealed"
                               << "CONCEALED";
}

// All three name paths are checked: text() for display, and toString() and the static debugName,
// which must produce the same string.
void TestTile::names()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, debugName);
    // The tile takes a signed byte, and every row here stays within -1..41.
    const tile t(static_cast<std::int8_t>(code));
    QCOMPARE(t.text(), text);
    QCOMPARE(QString::fromStdString(t.toString()), debugName);
    std::ostringstream os;
    tile::debugName(os, t);
    QCOMPARE(QString::fromStdString(os.str()), debugName);
}

void TestTile::kindAndNumber_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("number");
    // Codes 0-8 are kind 0, 9-17 kind 1 and 18-26 kind 2; number counts from 1 within the kind, so
    // 17 gives 17-9+1 = 9. Winds (27-30) are kind 4 and dragons (31-33) kind 3, so kind order does
    // not follow code order.
    QTest::addRow("0") << 0 << 0 << 1;
    QTest::addRow("17") << 17 << 1 << 9;
    QTest::addRow("18") << 18 << 2 << 1;
    QTest::addRow("27") << 27 << 4 << 1;
    QTest::addRow("30") << 30 << 4 << 4;
    QTest::addRow("31") << 31 << 3 << 1;
    QTest::addRow("33") << 33 << 3 << 3;
    QTest::addRow("35") << 35 << 5 << 2;
    QTest::addRow("39") << 39 << 6 << 2;
}

void TestTile::kindAndNumber()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    QFETCH(int, number);
    const tile t(static_cast<std::int8_t>(code));
    QCOMPARE(t.kind(), kind);
    QCOMPARE(t.number(), number);
}

void TestTile::outOfRangeCodesAreSafe_data()
{
    QTest::addColumn<int>("code");
    // Covers codes just past either end of the table, plus the int8 extremes 127 and -128.
    QTest::addRow("42") << 42;
    QTest::addRow("127") << 127;
    QTest::addRow("-2") << -2;
    QTest::addRow("-128") << -128;
}

// A tile with such a code gets kind and number -1 and an empty text, while toString() reports the
// raw code.
void TestTile::outOfRangeCodesAreSafe()
{
    QFETCH(int, code);
    const tile t(static_cast<std::int8_t>(code));
    QCOMPARE(t.kind(), -1);
    QCOMPARE(t.number(), -1);
    QCOMPARE(t.text(), QString());
    QCOMPARE(QString::fromStdString(t.toString()), QString("UNKNOWN TILE %1").arg(code));
}

void TestTile::serverCodesAreChecked_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("accepted");
    // fromServer accepts -1..41. 200 lies outside even the signed byte range and must still be
    // rejected.
    QTest::addRow("-1") << -1 << true;
    QTest::addRow("0") << 0 << true;
    QTest::addRow("41") << 41 << true;
    QTest::addRow("42") << 42 << false;
    QTest::addRow("-2") << -2 << false;
    QTest::addRow("200") << 200 << false;
}

void TestTile::serverCodesAreChecked()
{
    QFETCH(int, code);
    QFETCH(bool, accepted);
    // An accepted code must round-trip unchanged; the return keeps accepted rows out of the
    // exception check.
    if (accepted) {
        QCOMPARE(int(tile::fromServer(code).code), code);
        return;
    }
    try {
        tile::fromServer(code);
        // Reached only if no exception was thrown. The caught message must name the rejected code.
        QFAIL("code accepted");
    } catch (const server_error& e) {
        QCOMPARE(QString(e.what()), QString("illegal tile code %1").arg(code));
    }
}

void TestTile::meldTiles()
{
    // A chow is the tile and the next two codes, a pong three copies and a kong four.
    QCOMPARE(chowTiles(tile(6)), (tile_vector { 6, 7, 8 }));
    QCOMPARE(pongTiles(tile(32)), (tile_vector { 32, 32, 32 }));
    QCOMPARE(kongTiles(tile(0)), (tile_vector { 0, 0, 0, 0 }));
    // No suit check: a chow from bamboo 8 runs into the characters.
    QCOMPARE(chowTiles(tile(7)), (tile_vector { 7, 8, 9 }));
}

void TestTile::printers()
{
    // printTiles joins names with commas and no brackets. printTileList puts a comma after every
    // tile inside brackets, so no tiles gives "[]".
    QCOMPARE(tilesText(printTiles, {}), std::string());
    QCOMPARE(tilesText(printTiles, { 0, 32 }), std::string("BAMBOO 1,RED DRAGON"));
    QCOMPARE(tilesText(printTileList, {}), std::string("[]"));
    QCOMPARE(tilesText(printTileList, { 0, 32 }), std::string("[BAMBOO 1,RED DRAGON,]"));

    // The second field is printed as "concealed", e.g. 0 for this pong and 2 for the chow below.
    // The last two fields do not appear in the output.
    const meld_tuple redPong { PONG, 0, tile(32), -1, -1 };
    QCOMPARE(meldToString(redPong), std::string("Meld<PONG RED DRAGON concealed:0>"));
    const meld_tuple chow { CHOW, 2, tile(0), 1, 0 };
    std::ostringstream melds;
    printMelds(melds, { redPong, chow });
    QCOMPARE(melds.str(), std::string("Melds<Meld<PONG RED DRAGON concealed:0>,Meld<CHOW BAMBOO 1 concealed:2>>"));

    std::ostringstream offer;
    printMeldOffer(offer, { KONG, tile(27) });
    QCOMPARE(offer.str(), std::string("MeldOffer<KONG,EAST WIND>"));

    PlayerData p(7, "Ann");
    // Wind 2 prints as WEST.
    p.setWind(2);
    std::ostringstream player;
    printPlayerData(player, p);
    QCOMPARE(player.str(), std::string("PlayerData { id:7 name:\"Ann\" wind:WEST }"));

    // debugStream reuses the same texts. Wrapping tiles in tile_list_text switches to the
    // bracketed list form.
    QCOMPARE(debugLine(tile_vector { 0, 32 }), QString("x BAMBOO 1,RED DRAGON y "));
    QCOMPARE(debugLine(tile_list_text { tile_vector { 0 } }), QString("x [BAMBOO 1,] y "));
    QCOMPARE(debugLine(meld_tuple_vector {}), QString("x Melds<> y "));
}

void TestTile::debugNames()
{
    // Indexes past the wind, orientation and web page tables (winds 0-3, pages 0-13) give
    // "<undefined>". meldTypeName instead returns "UNKNOWN" for 3 and maps 128 to RIICHI, so meld
    // types are not a contiguous range.
    QCOMPARE(windName(0), std::string("EAST"));
    QCOMPARE(windName(3), std::string("NORTH"));
    QCOMPARE(windName(4), std::string("<undefined>"));
    QCOMPARE(windName(-1), std::string("<undefined>"));
    QCOMPARE(orientationName(1), std::string("RIGHT"));
    QCOMPARE(orientationName(-1), std::string("<undefined>"));
    QCOMPARE(meldTypeName(4), std::string("PONG TO KONG"));
    QCOMPARE(meldTypeName(128), std::string("RIICHI"));
    QCOMPARE(meldTypeName(3), std::string("UNKNOWN"));
    QCOMPARE(webPageRequestName(0), std::string("POST_REGISTRATION"));
    QCOMPARE(webPageRequestName(13), std::string("ADVERTISEMENT_OVERLAY"));
    QCOMPARE(webPageRequestName(14), std::string("<undefined>"));
}

void TestTile::windTexts()
{
    QCOMPARE(windText(1), QString("South"));
    QCOMPARE(prevalentWindText(3), QString("Prevalent wind: North"));
    // Unlike windName, an unknown wind gives an empty QString here.
    QCOMPARE(windText(4), QString());
}

void TestTile::playerDiscards()
{
    PlayerData p(1, "A");
    // Five plain discards first, so the flagged one below lands at index 5.
    for (int i = 0; i < 5; ++i)
        p.addDiscard(tile(static_cast<std::int8_t>(i)), false);
    QCOMPARE(p.riichiDiscardIndex(), -1);
    p.addDiscard(tile(9), true);
    // The index records the first discard flagged true; later unflagged discards leave it at 5,
    // out of seven in all.
    QCOMPARE(p.riichiDiscardIndex(), 5);
    p.addDiscard(tile(10), false);
    QCOMPARE(p.riichiDiscardIndex(), 5);
    QCOMPARE(p.discards().size(), std::size_t(7));
}

void TestTile::playerTiles()
{
    PlayerData p(1, "A");
    p.setTiles({ 20, 3, 11 });
    // setTiles sorts, so {20, 3, 11} becomes {3, 11, 20}.
    QCOMPARE(p.tiles(), (tile_vector { 3, 11, 20 }));
    p.addTiles({ 5 });
    // addTiles merges in sorted order and remembers the added tiles as drawn. Adding a meld, a
    // discard or a new meld list each clears the drawn list.
    QCOMPARE(p.tiles(), (tile_vector { 3, 5, 11, 20 }));
    QCOMPARE(p.drawnTiles(), (tile_vector { 5 }));
    p.addMeld({ PONG, 0, tile(3), -1, -1 });
    QVERIFY(p.drawnTiles().empty());
    p.addTiles({ 1 });
    p.addDiscard(tile(1), false);
    QVERIFY(p.drawnTiles().empty());
    p.addTiles({ 2 });
    p.setMelds({});
    QVERIFY(p.drawnTiles().empty());
}

void TestTile::takeLastDiscard()
{
    PlayerData p(9, "B");
    p.addDiscard(tile(4), false);
    p.addDiscard(tile(31), false);
    // Discards come back last in, first out.
    QCOMPARE(p.takeLastDiscard(), tile(31));
    QCOMPARE(p.discards(), (tile_vector { 4 }));
    QCOMPARE(p.takeLastDiscard(), tile(4));
    // Taking from an empty discard list throws server_error and leaves the list empty.
    QVERIFY_THROWS_EXCEPTION(server_error, p.takeLastDiscard());
    QVERIFY(p.discards().empty());
}

void TestTile::resetForHand()
{
    PlayerData p(3, "C");
    p.setScore(100);
    p.setRoundScore(-20);
    p.setActive(false);
    p.setFuriten(true);
    p.setSeated(true);
    p.setWind(2);
    p.setReady(true);
    p.setTileCount(13);
    p.setTiles({ 1, 2 });
    p.addDiscard(tile(3), true);
    p.addMeld({ KONG, 2, tile(5), -1, -1 });
    p.setBonusTiles({ 34 });
    // The reset clears only the per-hand state: ready flag, tile count, tiles, melds, discards,
    // bonus tiles and riichi index. Score, round score, active, furiten, seated, wind, id and name
    // all survive, as the checks below require.
    p.resetForHand();
    QCOMPARE(p.score(), 100);
    QCOMPARE(p.roundScore(), -20);
    QCOMPARE(p.isActive(), false);
    QCOMPARE(p.isFuriten(), true);
    QCOMPARE(p.isSeated(), true);
    QCOMPARE(p.wind(), 2);
    QCOMPARE(p.id(), 3);
    QCOMPARE(p.name(), QString("C"));
    QCOMPARE(p.isReady(), false);
    QCOMPARE(p.tileCount(), 0);
    QCOMPARE(p.riichiDiscardIndex(), -1);
    QVERIFY(p.tiles().empty() && p.melds().empty() && p.discards().empty() && p.bonusTiles().empty());
}

MJ_TEST_MAIN_CORE(TestTile)
#include "tst_tile.moc"
