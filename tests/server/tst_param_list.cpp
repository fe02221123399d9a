/*
 * Checks the parameter list codec: a four-byte count followed by entries, each a name with a
 * two-byte length, a one-byte type and a value with a four-byte length, as the hand-composed bytes
 * show. message_writer writes lists and message_reader reads them back, while decode_param_value
 * turns an entry's raw bytes into an int32 or string param_value. Truncated, mistyped or short
 * input must raise malformed_message or std::runtime_error, and the text helpers give fixed debug
 * strings. The last tests push param_bytes across its inline_capacity limit, so values held in
 * place and values allocated must read, compare and write back alike.
 */
#include "server/ParamList.h"
#include "support/TestEnv.h"
#include "support/WireTestUtil.h"

#include <QTest>

using mjtest::hex;
using namespace styx;

class TestParamList : public QObject {
    Q_OBJECT

private slots:
    void writesList();
    void readsList();
    void everyPrefixFails();
    void writesFilterParams();
    void decodesValues_data();
    void decodesValues();
    void refusesUnknownType();
    void refusesShortValue();
    void debugText();
    void valueBytesRoundTrip_data();
    void valueBytesRoundTrip();
    void valueBytesReassigned();
};

namespace {

// SPEED = int32 5 and NAME = string "ab", composed by hand.
const char* const twoParams = "00 00 00 02"
                              " 00 05 53 50 45 45 44 01 00 00 00 04 00 00 00 05"
                              " 00 04 4E 41 4D 45 00 00 00 00 04 00 02 61 62";

}

void TestParamList::writesList()
{
    // frame.begin() + 5 skips the frame header, four length bytes and the class byte 7, as the
    // empty frame below shows in full.
    message_writer w(7);
    write_param_list(w, { make_int32_param("SPEED", 5), make_string_param("NAME", "ab") });
    const message_t frame = w.finish();
    MJ_COMPARE_BYTES(std::vector<std::uint8_t>(frame.begin() + 5, frame.end()), hex(twoParams));

    // An empty list still writes its four-byte count 0, so the frame is 4 + 1 + 4 = 9 bytes, the
    // number its leading length field holds.
    message_writer empty(7);
    write_param_list(empty, {});
    MJ_COMPARE_BYTES(empty.finish(), hex("00 00 00 09 07 00 00 00 00"));
}

void TestParamList::readsList()
{
    // The reader takes the class byte followed by the body, without the four-byte length, so the
    // input is built as 7 and then the list bytes.
    message_t bytes { 7 };
    const auto body = hex(twoParams);
    bytes.insert(bytes.end(), body.begin(), body.end());
    message_reader r(bytes);
    const param_list list = read_param_list(r);
    // at_end proves both entries were consumed and no byte was left over.
    QVERIFY(r.at_end());
    QCOMPARE(list.size(), std::size_t(2));
    QCOMPARE(list[0].name, std::string("SPEED"));
    QCOMPARE(int(list[0].type), 1);
    QCOMPARE(decode_param_value(list[0]), param_value(std::int32_t(5)));
    QCOMPARE(list[1].name, std::string("NAME"));
    QCOMPARE(decode_param_value(list[1]), param_value(std::string("ab")));
    // An entry read from the wire equals the one make_int32_param builds for the same name and
    // number.
    QCOMPARE(list[0], make_int32_param("SPEED", 5));
}

void TestParamList::everyPrefixFails()
{
    const auto body = hex(twoParams);
    // Every length from 0 up to one byte short of the whole body is tried, so a missing count, a
    // cut name, a missing type byte and a cut value must each throw rather than yield a partial
    // list.
    for (std::size_t n = 0; n < body.size(); ++n) {
        message_t bytes { 7 };
        bytes.insert(bytes.end(), body.begin(), body.begin() + qsizetype(n));
        message_reader r(bytes);
        QVERIFY_THROWS_EXCEPTION(malformed_message, read_param_list(r));
    }
}

void TestParamList::writesFilterParams()
{
    message_writer w(7);
    // In each filter entry the third argument is written as the int32 value and the second as one
    // trailing byte: MIN_PLAYERS, 3, 2 ends in 00 00 00 02 03.
    write_filter_param_list(w, { make_filter_param("MIN_PLAYERS", 3, 2), make_filter_param("SPEED", 0, 1) });
    const message_t frame = w.finish();
    MJ_COMPARE_BYTES(std::vector<std::uint8_t>(frame.begin() + 5, frame.end()),
        hex("00 00 00 02"
            " 00 0B 4D 49 4E 5F 50 4C 41 59 45 52 53 01 00 00 00 04 00 00 00 02 03"
            " 00 05 53 50 45 45 44 01 00 00 00 04 00 00 00 01 00"));
}

void TestParamList::decodesValues_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("isInt");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");

    // Types 1 and 2 both decode as a signed big-endian int32, so FF FF FF FF gives -1; type 0 is a
    // string with a two-byte length, and 00 00 is the empty one.
    QTest::addRow("int32 type 1") << 1 << "00 00 00 05" << true << 5 << QString();
    QTest::addRow("int32 type 2") << 2 << "FF FF FF FF" << true << -1 << QString();
    QTest::addRow("empty string") << 0 << "00 00" << false << 0 << QString();
    QTest::addRow("string") << 0 << "00 03 2F 61 62" << false << 0 << "/ab";
}

void TestParamList::decodesValues()
{
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(bool, isInt);
    QFETCH(int, number);
    QFETCH(QString, text);
    const param_value v = decode_param_value(std::uint8_t(type), hex(value.toLatin1().constData()));
    if (isInt)
        QCOMPARE(v, param_value(std::int32_t(number)));
    else
        QCOMPARE(v, param_value(text.toStdString()));
}

void TestParamList::refusesUnknownType()
{
    try {
        // Type 3 is refused with an exception naming it, and paramListText refuses an entry of
        // type 9 the same way.
        decode_param_value(3, hex("00 00 00 01"));
        QFAIL("type 3 accepted");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString(e.what()), QString("invalid param type received: 3"));
    }
    const param_list list { { "X", 9, hex("00") } };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, paramListText(list));
}

void TestParamList::refusesShortValue()
{
    try {
        // An int32 needs four bytes; the text places the field at byte 1, so it would need to
        // reach byte 5 while the message ends at byte 4.
        decode_param_value(1, hex("00 00 05"));
        QFAIL("three bytes accepted as int32");
    } catch (const malformed_message& e) {
        QCOMPARE(QString(e.what()), QString("message of class 0 ends at byte 4, a field of 4 bytes at 1 does not fit"));
    }
    // A string claiming four bytes with one present, and an input too short even for the two-byte
    // length, both throw malformed_message.
    QVERIFY_THROWS_EXCEPTION(malformed_message, decode_param_value(0, hex("00 04 61")));
    QVERIFY_THROWS_EXCEPTION(malformed_message, decode_param_value(0, {}));
}

void TestParamList::debugText()
{
    // Each entry is followed by a comma, the last one included, and an empty list prints as bare
    // brackets; paramEntryText gives one entry without brackets or comma.
    QCOMPARE(paramListText({}), std::string("[]"));
    QCOMPARE(paramListText({ make_int32_param("MTT_ID", 7) }), std::string("[MTT_ID => int32(7),]"));
    QCOMPARE(paramListText({ make_string_param("NAME", "x"), make_int32_param("SPEED", -2) }),
        std::string("[NAME => string(x),SPEED => int32(-2),]"));
    QCOMPARE(paramEntryText(make_string_param("E", "")), std::string("E => string()"));
}

void TestParamList::valueBytesRoundTrip_data()
{
    QTest::addColumn<int>("size");
    // The sizes sit on both sides of inline_capacity: the largest value held in place and the
    // smallest one that must be allocated.
    const int limit = int(param_bytes::inline_capacity);
    QTest::addRow("empty") << 0;
    QTest::addRow("int32") << 4;
    QTest::addRow("longest held in place") << limit;
    QTest::addRow("shortest allocated") << limit + 1;
    QTest::addRow("long") << 1000;
}

// Values on both sides of the in-place limit read, compare and write back byte for byte.
void TestParamList::valueBytesRoundTrip()
{
    QFETCH(int, size);
    std::vector<std::uint8_t> value(static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < value.size(); ++i)
        value[i] = std::uint8_t(i * 7 + 1);
    const param_list list { { "K", 5, value } };
    message_writer w(7);
    write_param_list(w, list);
    const message_t frame = w.finish();

    message_reader r(mjtest::payloadOf(frame));
    const param_list back = read_param_list(r);
    QVERIFY(r.at_end());
    QCOMPARE(back.size(), std::size_t(1));
    QCOMPARE(back[0].value.size(), value.size());
    QCOMPARE(std::vector<std::uint8_t>(back[0].value.begin(), back[0].value.end()), value);
    QCOMPARE(back, list);
    const param_list copy = back;
    QCOMPARE(copy[0].value, list[0].value);
    // Changing the last byte, then dropping it, must each break equality, so comparison covers
    // length and content; an empty value has no last byte and is skipped.
    if (size > 0) {
        std::vector<std::uint8_t> other = value;
        other.back() ^= 0xFF;
        QVERIFY(!(param_bytes(other) == list[0].value));
        other.pop_back();
        QVERIFY(!(param_bytes(other) == list[0].value));
    }

    // Writing the list that was read must reproduce the first frame exactly.
    message_writer again(7);
    write_param_list(again, back);
    MJ_COMPARE_BYTES(again.finish(), frame);
}

// A value that shrinks into the in-place buffer or grows out of it keeps only its new bytes.
void TestParamList::valueBytesReassigned()
{
    const std::vector<std::uint8_t> longValue(40, 0xAB);
    param_bytes v(longValue);
    // assign with a 3-byte prefix keeps just those three bytes, none of the other 37.
    v.assign(longValue.data(), 3);
    QCOMPARE(v, param_bytes({ 0xAB, 0xAB, 0xAB }));
    v = param_bytes(longValue);
    QCOMPARE(std::vector<std::uint8_t>(v.begin(), v.end()), longValue);
    // debugText lists the value bytes as decimals, so int32 5 prints as [0, 0, 0, 5].
    QCOMPARE(
        styx::debugText(make_int32_param("K", 5)), QString("param_entry{name: \"K\", type: 1, value: [0, 0, 0, 5]}"));
}

MJ_TEST_MAIN_CORE(TestParamList)
#include "tst_param_list.moc"
