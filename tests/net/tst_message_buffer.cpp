/*
 * Tests the message codec. message_writer builds a frame: a four-byte big-endian length counting
 * the whole frame, a class id, then fields. message_reader reads from the class id onward and
 * throws malformed_message, with a text naming class, end, field size and position, when a field
 * does not fit. Records in namespace styx list their members in a static `fields` tuple, which
 * styx::encode and styx::decode walk in order, so the tuple order is the wire order. Inner frames
 * travel as byte blocks and are opened either copied out or in place; other tests cover the depth
 * cap, list-count checks and dispatch by class id over type lists.
 */
#include "net/MessageBuffer.h"
#include "net/Record.h"
#include "support/TestEnv.h"
#include "support/WireTestUtil.h"

#include <QTest>

#include <functional>
#include <limits>

using mjtest::hex;

namespace styx {

// A value stored as an int but sent as one byte: the shape of a per-field codec.
struct percent_codec {
    // Declares one byte as the least wire size of a value.
    static constexpr std::size_t min_size = 1;
    static void write(message_writer& w, int v) { w.write_byte(static_cast<std::uint8_t>(v)); }
    // The byte read back is stored as an int from 0 to 255; sampleShapes' 50 goes out as the
    // single byte 32 hex.
    static void read(message_reader& r, int& v) { v = r.read_byte(); }
};

// Has no class id: it travels only inside another record, as its fields with no length or class
// byte of its own.
struct shape_inner {
    static constexpr const char* wire_name = "shape_inner";
    std::int32_t id {};
    std::string name {};
    static constexpr auto fields = std::tuple { field("id", &shape_inner::id), field("name", &shape_inner::name) };
};

// One field of every shape the codec knows.
struct all_shapes {
    static constexpr std::uint8_t class_id = 9;
    static constexpr const char* wire_name = "all_shapes";
    std::uint8_t u8 {};
    std::int8_t i8 {};
    bool b {};
    std::uint16_t u16 {};
    std::int16_t i16 {};
    std::int32_t i32 {};
    std::int64_t i64 {};
    std::string s {};
    std::vector<std::uint8_t> block {};
    std::vector<std::int32_t> ints {};
    std::vector<std::string> strings {};
    std::vector<std::pair<std::string, std::string>> pairs {};
    // A fixed-size array is sent as its two values with no count in front.
    std::array<std::int32_t, 2> arr {};
    shape_inner nested {};
    // Left empty by sampleShapes, so it shows on the wire only as a count of zero.
    std::vector<shape_inner> nestedList {};
    // Uses percent_codec, passed as the third argument of its field below, so it is one byte on
    // the wire.
    int percent {};
    // The order of this tuple fixes the order of the fields on the wire; sampleShapesFrame follows
    // it field for field.
    static constexpr auto fields = std::tuple { field("u8", &all_shapes::u8), field("i8", &all_shapes::i8),
        field("b", &all_shapes::b), field("u16", &all_shapes::u16), field("i16", &all_shapes::i16),
        field("i32", &all_shapes::i32), field("i64", &all_shapes::i64), field("s", &all_shapes::s),
        field("block", &all_shapes::block), field("ints", &all_shapes::ints), field("strings", &all_shapes::strings),
        field("pairs", &all_shapes::pairs), field("arr", &all_shapes::arr), field("nested", &all_shapes::nested),
        field("nestedList", &all_shapes::nestedList), field("percent", &all_shapes::percent, percent_codec {}) };
};

// Holds a list of its own kind, so decoding recurses once per level; depthCap uses this to reach
// message_reader::max_depth.
struct tree_node {
    static constexpr std::uint8_t class_id = 3;
    static constexpr const char* wire_name = "tree_node";
    std::int32_t value {};
    std::vector<tree_node> children {};
    static constexpr auto fields
        = std::tuple { field("value", &tree_node::value), field("children", &tree_node::children) };
};

// Class 64, 40 hex, with no fields: its whole encoding is the five-byte frame 00 00 00 05 40.
struct no_fields {
    static constexpr std::uint8_t class_id = 64;
    static constexpr const char* wire_name = "no_fields";
    static constexpr auto fields = std::tuple<> {};
};

// Shares its class id with tree_node.
struct also_3 {
    // Has no wire_name or fields; classIdLists needs only its class id, to make distinct_class_ids
    // false.
    static constexpr std::uint8_t class_id = 3;
};

struct list_of_empty {
    static constexpr std::uint8_t class_id = 65;
    static constexpr const char* wire_name = "list_of_empty";
    // Its elements carry no bytes, which listOfEmptyRecordsNeedsBytes uses to check that a count
    // is still bounded by what is left.
    std::vector<no_fields> items {};
    static constexpr auto fields = std::tuple { field("items", &list_of_empty::items) };
};

}

namespace {

styx::all_shapes sampleShapes()
{
    styx::all_shapes v;
    v.u8 = 0xAB;
    v.i8 = -2;
    v.b = true;
    v.u16 = 0x1234;
    v.i16 = -2;
    v.i32 = 0x01020304;
    v.i64 = -2;
    v.s = "hi";
    v.block = { 0xDE, 0xAD };
    v.ints = { 1, -1 };
    v.strings = { "a", "" };
    v.pairs = { { "k", "v" } };
    v.arr = { 7, 8 };
    v.nested = { 5, "x" };
    // nestedList is left empty.
    v.percent = 50;
    return v;
}

// The frame of sampleShapes(), composed by hand field by field.
const char* const sampleShapesFrame = "00 00 00 55 09"
                                      " AB"
                                      " FE"
                                      " 01"
                                      " 12 34"
                                      " FF FE"
                                      " 01 02 03 04"
                                      " FF FF FF FF FF FF FF FE"
                                      " 00 02 68 69"
                                      " 00 00 00 02 DE AD"
                                      " 00 00 00 02 00 00 00 01 FF FF FF FF"
                                      " 00 00 00 02 00 01 61 00 00"
                                      " 00 00 00 01 00 01 6B 00 01 76"
                                      " 00 00 00 07 00 00 00 08"
                                      " 00 00 00 05 00 01 78"
                                      " 00 00 00 00"
                                      " 32";

// A chain of tree nodes `depth` levels deep, each holding its level as value.
message_t nestedTree(int depth)
{
    // Starts with the class id and no length header, the form decode takes.
    message_t bytes { styx::tree_node::class_id };
    for (int level = 1; level <= depth; ++level) {
        // Each level adds eight bytes: its int32 value, then its children count, which is 1 except
        // at the deepest level; the child's own bytes follow at once as that one child.
        const message_t node = hex(level < depth ? "00 00 00 00 00 00 00 01" : "00 00 00 00 00 00 00 00");
        bytes.insert(bytes.end(), node.begin(), node.end());
        // Puts the level into the low byte of the value just added, the byte five from the end.
        // Depth 2 gives 03 00 00 00 01 00 00 00 01 00 00 00 02 00 00 00 00. Levels above 255 keep
        // only their low byte.
        bytes[bytes.size() - 5] = static_cast<std::uint8_t>(level);
    }
    return bytes;
}

}

using writer_fn = std::function<void(message_writer&)>;
using reader_fn = std::function<void(message_reader&)>;

class TestMessageBuffer : public QObject {
    Q_OBJECT

private slots:
    void writesPrimitives_data();
    void writesPrimitives();
    void readsPrimitives();
    void readsBoolAnyNonZeroAsTrue_data();
    void readsBoolAnyNonZeroAsTrue();
    void refusesMalformedInput_data();
    void refusesMalformedInput();
    void innerLengthIsNotCompared_data();
    void innerLengthIsNotCompared();
    void innerOpenedInPlace_data();
    void innerOpenedInPlace();
    void viewReadsInPlaceWithinItsBytes();
    void shortFieldText_data();
    void shortFieldText();
    void refusesLongStringOnWrite();
    void acceptsLongestString();
    void innerMessage();
    void recordGoldenBytes();
    void recordEveryPrefixFails();
    void recordEqualityAndDebugText();
    void depthCap();
    void listOfEmptyRecordsNeedsBytes();
    void decodeChecksClass();
    void classIdLists();
};

void TestMessageBuffer::writesPrimitives_data()
{
    // Each row writes into a writer of class 12, 0C hex, and gives the whole finished frame,
    // length included.
    QTest::addColumn<writer_fn>("write");
    QTest::addColumn<QString>("expected");

    // The length 6 counts itself: four length bytes, the class id and the one field byte.
    QTest::addRow("class 12 with byte 1")
        << writer_fn([](message_writer& w) { w.write_byte(1); }) << "00 00 00 06 0C 01";
    QTest::addRow("no fields") << writer_fn([](message_writer&) {}) << "00 00 00 05 0C";
    QTest::addRow("int32 -1") << writer_fn([](message_writer& w) { w.write_int32(-1); })
                              << "00 00 00 09 0C FF FF FF FF";
    QTest::addRow("int64") << writer_fn([](message_writer& w) { w.write_int64(0x0102030405060708); })
                           << "00 00 00 0D 0C 01 02 03 04 05 06 07 08";
    QTest::addRow("u16 and i16") << writer_fn([](message_writer& w) {
        w.write_u16(0xBEEF);
        w.write_i16(-1);
    }) << "00 00 00 09 0C BE EF FF FF";
    QTest::addRow("i8 and bool") << writer_fn([](message_writer& w) {
        w.write_i8(-1);
        w.write_bool(true);
        w.write_bool(false);
    }) << "00 00 00 08 0C FF 01 00";
    // Strings go out as a two-byte length then their bytes, so the empty string is just 00 00.
    QTest::addRow("empty string") << writer_fn([](message_writer& w) { w.write_string(""); }) << "00 00 00 07 0C 00 00";
    QTest::addRow("string") << writer_fn([](message_writer& w) { w.write_string("abc"); })
                            << "00 00 00 0A 0C 00 03 61 62 63";
    // Byte blocks and lists start with a four-byte count instead.
    QTest::addRow("empty byte block") << writer_fn([](message_writer& w) { w.write_bytes({}); })
                                      << "00 00 00 09 0C 00 00 00 00";
    QTest::addRow("empty int32 list") << writer_fn([](message_writer& w) { w.write_int32_list({}); })
                                      << "00 00 00 09 0C 00 00 00 00";
    QTest::addRow("int32 list") << writer_fn([](message_writer& w) {
        w.write_int32_list({ 2, -2 });
    }) << "00 00 00 11 0C 00 00 00 02 00 00 00 02 FF FF FF FE";
    QTest::addRow("string list") << writer_fn([](message_writer& w) {
        w.write_string_list({ "a", "bc" });
    }) << "00 00 00 10 0C 00 00 00 02 00 01 61 00 02 62 63";
    QTest::addRow("string pairs") << writer_fn([](message_writer& w) {
        w.write_string_pairs({ { "k", "v" } });
    }) << "00 00 00 0F 0C 00 00 00 01 00 01 6B 00 01 76";
    // The inner frame is written whole, its own length included, as a byte block: count 5, then 00
    // 00 00 05 40, giving an outer length of 14.
    QTest::addRow("inner frame of class 64") << writer_fn([](message_writer& w) {
        message_writer inner(64);
        w.write_inner(inner.finish());
    }) << "00 00 00 0E 0C 00 00 00 05 00 00 00 05 40";
}

void TestMessageBuffer::writesPrimitives()
{
    QFETCH(writer_fn, write);
    QFETCH(QString, expected);
    message_writer w(12);
    write(w);
    MJ_COMPARE_BYTES(w.finish(), hex(expected.toLatin1().constData()));
}

void TestMessageBuffer::readsPrimitives()
{
    // The reader takes the class id and fields with no length header, and starts at position 1,
    // just after the class id.
    message_reader r(hex("07 AB FE BE EF FF FF 80 00 00 00 FF FF FF FF FF FF FF FE 00 03 61 62 63"
                         " 00 00 00 02 01 02 00 00 00 01 00 00 00 2A 00 00 00 01 00 01 6B 00 01 76"));
    QCOMPARE(r.class_id(), std::uint8_t(7));
    QCOMPARE(r.position(), std::size_t(1));
    QCOMPARE(r.read_byte(), std::uint8_t(0xAB));
    QCOMPARE(r.read_i8(), std::int8_t(-2));
    QCOMPARE(r.read_u16(), std::uint16_t(0xBEEF));
    QCOMPARE(r.read_i16(), std::int16_t(-1));
    // 80 00 00 00 is the smallest int32.
    QCOMPARE(r.read_int32(), std::numeric_limits<std::int32_t>::min());
    QCOMPARE(r.read_int64(), std::int64_t(-2));
    QCOMPARE(r.read_string(), std::string("abc"));
    QCOMPARE(r.read_bytes(), (std::vector<std::uint8_t> { 1, 2 }));
    // Count 1, then 2A hex, which is 42.
    QCOMPARE(r.read_int32_list(), (std::vector<std::int32_t> { 42 }));
    QCOMPARE(r.read_string_pairs(), (std::vector<std::pair<std::string, std::string>> { { "k", "v" } }));
    QVERIFY(r.at_end());
    // Reading past the end throws rather than returning a value.
    QVERIFY_THROWS_EXCEPTION(malformed_message, r.read_byte());
}

void TestMessageBuffer::readsBoolAnyNonZeroAsTrue_data()
{
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<bool>("expected");
    // Class id 1, then the one byte read as a bool.
    QTest::addRow("0") << "01 00" << false;
    QTest::addRow("1") << "01 01" << true;
    QTest::addRow("2") << "01 02" << true;
    QTest::addRow("255") << "01 FF" << true;
}

void TestMessageBuffer::readsBoolAnyNonZeroAsTrue()
{
    QFETCH(QString, bytes);
    QFETCH(bool, expected);
    message_reader r(hex(bytes.toLatin1().constData()));
    QCOMPARE(r.read_bool(), expected);
}

void TestMessageBuffer::refusesMalformedInput_data()
{
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<reader_fn>("read");
    QTest::addColumn<QString>("error");

    // With nothing to read the empty message is still refused, since it has no class id; the throw
    // must come from the reader's construction.
    QTest::addRow("empty message") << "" << reader_fn([](message_reader&) {})
                                   << "message of class 0 ends at byte 0, a field of 1 bytes at 0 does not fit";
    // Each text gives the class, the message size, the field size and the field's position, which
    // counts the class id as byte 0.
    QTest::addRow("truncated u16") << "01 00" << reader_fn([](message_reader& r) { r.read_u16(); })
                                   << "message of class 1 ends at byte 2, a field of 2 bytes at 1 does not fit";
    QTest::addRow("truncated int32") << "01 00 00 00" << reader_fn([](message_reader& r) { r.read_int32(); })
                                     << "message of class 1 ends at byte 4, a field of 4 bytes at 1 does not fit";
    QTest::addRow("truncated int64") << "01 00 00 00 00 00 00 00"
                                     << reader_fn([](message_reader& r) { r.read_int64(); })
                                     << "message of class 1 ends at byte 8, a field of 8 bytes at 1 does not fit";
    // The length 5 is read at position 1; its five bytes would start at 3 and run past the end at
    // 5.
    QTest::addRow("string longer than message")
        << "01 00 05 61 62" << reader_fn([](message_reader& r) { r.read_string(); })
        << "message of class 1 ends at byte 5, a field of 5 bytes at 3 does not fit";
    QTest::addRow("string length cut") << "01 00" << reader_fn([](message_reader& r) { r.read_string(); })
                                       << "message of class 1 ends at byte 2, a field of 2 bytes at 1 does not fit";
    // Counts are signed int32, so FF FF FF FF is refused as -1.
    QTest::addRow("negative block count")
        << "01 FF FF FF FF" << reader_fn([](message_reader& r) { r.read_bytes(); }) << "negative list count -1";
    QTest::addRow("negative list count") << "01 80 00 00 00"
                                         << reader_fn([](message_reader& r) { r.read_int32_list(); })
                                         << "negative list count -2147483648";
    // A count is checked against the bytes left before any element is read: here 2147483647
    // one-byte elements against 1 byte.
    QTest::addRow("huge block count") << "01 7F FF FF FF 00" << reader_fn([](message_reader& r) { r.read_bytes(); })
                                      << "list count 2147483647 exceeds the 1 bytes left";
    QTest::addRow("huge list count") << "01 7F FF FF FF 00 00 00 00"
                                     << reader_fn([](message_reader& r) { r.read_int32_list(); })
                                     << "list count 2147483647 exceeds the 4 bytes left";
    // Refused before anything is reserved, not when the bytes run out.
    QTest::addRow("block count of a mebibyte in a short frame")
        << "01 00 10 00 00 01 02 03" << reader_fn([](message_reader& r) { r.read_bytes(); })
        << "list count 1048576 exceeds the 3 bytes left";
    QTest::addRow("list count of a million in a short frame")
        << "01 00 0F 42 40 00 00 00 01" << reader_fn([](message_reader& r) { r.read_int32_list(); })
        << "list count 1000000 exceeds the 4 bytes left";
    // Two int32 need 8 bytes, and only 7 remain after the count.
    QTest::addRow("list count beyond bytes left")
        << "01 00 00 00 02 00 00 00 01 00 00 00" << reader_fn([](message_reader& r) { r.read_int32_list(); })
        << "list count 2 exceeds the 7 bytes left";
    // Each string needs at least its two length bytes, so 3 strings need 6 of the 4 left.
    QTest::addRow("string list count beyond bytes left")
        << "01 00 00 00 03 00 00 00 00" << reader_fn([](message_reader& r) { r.read_string_list(); })
        << "list count 3 exceeds the 4 bytes left";
    // Each pair needs at least 4 bytes, its two lengths, so 2 pairs need 8 of the 4 left.
    QTest::addRow("string pair count beyond bytes left")
        << "01 00 00 00 02 00 00 00 00" << reader_fn([](message_reader& r) { r.read_string_pairs(); })
        << "list count 2 exceeds the 4 bytes left";
    // A block of 4 bytes cannot hold a frame of length plus class id, at least 5.
    QTest::addRow("inner block shorter than a frame")
        << "01 00 00 00 04 00 00 00 04" << reader_fn([](message_reader& r) { r.read_inner_message(); })
        << "inner frame of 4 bytes is too short";
    // The block count is checked before the inner frame is looked at.
    QTest::addRow("inner block count beyond bytes left")
        << "01 00 00 00 06 00 00 00 05 40" << reader_fn([](message_reader& r) { r.read_inner_message(); })
        << "list count 6 exceeds the 5 bytes left";
    QTest::addRow("inner block shorter than a frame, opened in place")
        << "01 00 00 00 04 00 00 00 04"
        << reader_fn([](message_reader& r) { open_inner_in_place(r.read_bytes_in_place()); })
        << "inner frame of 4 bytes is too short";
}

void TestMessageBuffer::refusesMalformedInput()
{
    QFETCH(QString, bytes);
    QFETCH(reader_fn, read);
    QFETCH(QString, error);
    // The reader is built inside the try, so a throw from its construction is checked too; QFAIL
    // fires if nothing throws.
    try {
        message_reader r(hex(bytes.toLatin1().constData()));
        read(r);
        QFAIL("accepted");
    } catch (const malformed_message& e) {
        QCOMPARE(QString::fromStdString(e.what()), error);
    }
}

void TestMessageBuffer::innerLengthIsNotCompared_data()
{
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("inner"); // class id and fields as opened
    QTest::addColumn<QString>("warning");

    // The block count decides where the inner frame ends; the inner length only draws a warning
    // when it differs, even when it is zero or far larger.
    QTest::addRow("length below block size") << "01 00 00 00 06 00 00 00 05 40 00"
                                             << "40 00"
                                             << "inner frame says 5 bytes but its block holds 6; read within the block";
    QTest::addRow("length above block size") << "01 00 00 00 05 00 00 00 06 40"
                                             << "40"
                                             << "inner frame says 6 bytes but its block holds 5; read within the block";
    QTest::addRow("length far above block size")
        << "01 00 00 00 05 FF FF FF FF 40"
        << "40"
        << "inner frame says 4294967295 bytes but its block holds 5; read within the block";
    QTest::addRow("length zero") << "01 00 00 00 07 00 00 00 00 2A 01 02"
                                 << "2A 01 02"
                                 << "inner frame says 0 bytes but its block holds 7; read within the block";
}

// The inner frame's own length is not compared with its block: a mismatch is a warning,
// and the inner reader still ends where the block ends.
void TestMessageBuffer::innerLengthIsNotCompared()
{
    QFETCH(QString, bytes);
    QFETCH(QString, inner);
    QFETCH(QString, warning);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    message_reader outer(hex(bytes.toLatin1().constData()));
    // The inner message comes out without its length header, as class id and fields, and the outer
    // reader moves past the whole block.
    const message_t opened = outer.read_inner_message();
    QVERIFY(outer.at_end());
    MJ_COMPARE_BYTES(opened, hex(inner.toLatin1().constData()));
    message_reader r(opened);
    // Reads every field byte after the class id, then one more read must throw: the inner reader
    // stops where the block ends, whatever its header said.
    for (std::size_t i = 1; i < opened.size(); ++i)
        r.read_byte();
    QVERIFY(r.at_end());
    QVERIFY_THROWS_EXCEPTION(malformed_message, r.read_byte());
}

void TestMessageBuffer::innerOpenedInPlace_data()
{
    // The same rows serve the copied opening and the one in place.
    innerLengthIsNotCompared_data();
}

// Opened where it lies, the inner frame is the one copied out: the same bytes, inside the
// outer frame's, and the same warning.
void TestMessageBuffer::innerOpenedInPlace()
{
    QFETCH(QString, bytes);
    QFETCH(QString, inner);
    QFETCH(QString, warning);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    const message_t frame = hex(bytes.toLatin1().constData());
    // This constructor takes the class id apart from a pointer to the field bytes and their count,
    // so the bytes are read where they lie.
    message_reader outer(frame.front(), frame.data() + 1, frame.size() - 1);
    const std::span<const std::uint8_t> opened = open_inner_in_place(outer.read_bytes_in_place());
    QVERIFY(outer.at_end());
    // Offset 9 is past the outer class id, the four-byte block count and the inner four-byte
    // length; the span points into frame's own storage and is valid only while frame lives.
    QCOMPARE(opened.data(), frame.data() + 9);
    MJ_COMPARE_BYTES(message_t(opened.begin(), opened.end()), hex(inner.toLatin1().constData()));
}

void TestMessageBuffer::viewReadsInPlaceWithinItsBytes()
{
    // The view covers the first five bytes of a longer buffer and must not read past them.
    const std::vector<std::uint8_t> bytes = hex("00 02 61 62 2A 00 00 00 07");
    // Class id 9 is passed apart, yet positions still count it, so the first field byte is at
    // position 1.
    message_reader r(9, bytes.data(), 5);
    QCOMPARE(r.class_id(), std::uint8_t(9));
    QCOMPARE(r.position(), std::size_t(1));
    QCOMPARE(r.read_string(), std::string("ab"));
    // The string's two length bytes and two characters take positions 1 to 4.
    QCOMPARE(r.position(), std::size_t(5));
    QCOMPARE(r.remaining(), std::size_t(1));
    // A failed read does not advance: the one remaining byte is still read below.
    QVERIFY_THROWS_EXCEPTION(malformed_message, r.read_int32());
    QCOMPARE(r.read_byte(), std::uint8_t(0x2A));
    QVERIFY(r.at_end());
    QVERIFY_THROWS_EXCEPTION(malformed_message, r.read_byte());
}

void TestMessageBuffer::shortFieldText_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<reader_fn>("read");
    QTest::addColumn<QString>("text");

    QTest::addRow("int32 cut") << "00 00 05" << reader_fn([](message_reader& r) { r.read_int32(); })
                               << "message of class 7 ends at byte 4, a field of 4 bytes at 1 does not fit";
    QTest::addRow("string body cut") << "00 04 61" << reader_fn([](message_reader& r) { r.read_string(); })
                                     << "message of class 7 ends at byte 4, a field of 4 bytes at 3 does not fit";
    QTest::addRow("no fields") << "" << reader_fn([](message_reader& r) { r.read_u16(); })
                               << "message of class 7 ends at byte 1, a field of 2 bytes at 1 does not fit";
}

// A reader over fields without their class id reports a short field as a reader of the
// whole message would.
void TestMessageBuffer::shortFieldText()
{
    QFETCH(QString, fields);
    QFETCH(reader_fn, read);
    QFETCH(QString, text);
    const std::vector<std::uint8_t> bytes = hex(fields.toLatin1().constData());
    // The same fields with class 7 in front, for a reader that owns the whole message.
    message_t whole { 7 };
    whole.insert(whole.end(), bytes.begin(), bytes.end());
    const auto messageOf = [&read](message_reader& r) {
        try {
            read(r);
        } catch (const malformed_message& e) {
            return QString(e.what());
        }
        return QString("accepted");
    };
    message_reader owning(whole);
    // The owning reader and the view over the fields alone must give the same text, with positions
    // and ends counted from the class id.
    QCOMPARE(messageOf(owning), text);
    message_reader view(7, bytes.data(), bytes.size());
    QCOMPARE(messageOf(view), text);
}

void TestMessageBuffer::refusesLongStringOnWrite()
{
    message_writer w(1);
    // A refused string must leave the writer unchanged, so the size is taken first.
    const std::size_t before = w.size();
    // Strings carry a two-byte length, so 65535 bytes is the most; 65536 is refused on write.
    QVERIFY_THROWS_EXCEPTION(malformed_message, w.write_string(std::string(65536, 'x')));
    QVERIFY_THROWS_EXCEPTION(malformed_message, w.write_string(std::string(70000, 'x')));
    QCOMPARE(w.size(), before);
    // A too-long element inside a string list is refused the same way.
    QVERIFY_THROWS_EXCEPTION(malformed_message, w.write_string_list({ "ok", std::string(65536, 'x') }));
}

void TestMessageBuffer::acceptsLongestString()
{
    message_writer w(1);
    w.write_string(std::string(65535, 'y'));
    const message_t frame = w.finish();
    // Length header 4, class id 1, string length 2, then 65535 characters.
    QCOMPARE(frame.size(), std::size_t(5 + 2 + 65535));
    // The string length 65535 is written as FF FF.
    QCOMPARE(frame[5], std::uint8_t(0xFF));
    QCOMPARE(frame[6], std::uint8_t(0xFF));
    message_reader r(mjtest::payloadOf(frame));
    QCOMPARE(r.read_string().size(), std::size_t(65535));
    QVERIFY(r.at_end());
}

void TestMessageBuffer::innerMessage()
{
    // Class 64 hex, then a block of 10 bytes holding a frame of length 10: class 2A (42), byte 1B
    // (27) and int32 7.
    message_reader outer(hex("64 00 00 00 0A 00 00 00 0A 2A 1B 00 00 00 07"));
    message_reader inner(outer.read_inner_message());
    QVERIFY(outer.at_end());
    QCOMPARE(inner.class_id(), std::uint8_t(42));
    QCOMPARE(inner.read_byte(), std::uint8_t(27));
    QCOMPARE(inner.read_int32(), 7);

    // open_inner_message strips the four length bytes from a whole frame, leaving the class id and
    // fields.
    const message_t opened = open_inner_message(hex("00 00 00 05 40"));
    MJ_COMPARE_BYTES(opened, hex("40"));
}

void TestMessageBuffer::recordGoldenBytes()
{
    const message_t frame = hex(sampleShapesFrame);
    const auto decoded = styx::decode<styx::all_shapes>(mjtest::payloadOf(frame));
    const auto expected = sampleShapes();
    // Comparing field by field first names the field that differs when the whole-record check
    // below fails.
    QCOMPARE(decoded.u8, expected.u8);
    QCOMPARE(decoded.i8, expected.i8);
    QCOMPARE(decoded.b, expected.b);
    QCOMPARE(decoded.u16, expected.u16);
    QCOMPARE(decoded.i16, expected.i16);
    QCOMPARE(decoded.i32, expected.i32);
    QCOMPARE(decoded.i64, expected.i64);
    QCOMPARE(decoded.s, expected.s);
    QCOMPARE(decoded.block, expected.block);
    QCOMPARE(decoded.ints, expected.ints);
    QCOMPARE(decoded.strings, expected.strings);
    QCOMPARE(decoded.pairs, expected.pairs);
    QCOMPARE(decoded.arr, expected.arr);
    QCOMPARE(decoded.nested, expected.nested);
    QCOMPARE(decoded.nestedList.size(), std::size_t(0));
    QCOMPARE(decoded.percent, 50);
    QCOMPARE(decoded, expected);
    // Encoding gives the whole frame, length header included, and both the expected value and the
    // decoded one must produce it byte for byte.
    MJ_COMPARE_BYTES(styx::encode(expected), frame);
    MJ_COMPARE_BYTES(styx::encode(decoded), frame);
}

void TestMessageBuffer::recordEveryPrefixFails()
{
    const message_t payload = mjtest::payloadOf(hex(sampleShapesFrame));
    // Every prefix, from the empty one up to one byte short, must throw: no field may be cut off
    // without notice.
    for (std::size_t n = 0; n < payload.size(); ++n) {
        const message_t prefix(payload.begin(), payload.begin() + qsizetype(n));
        QVERIFY_THROWS_EXCEPTION(malformed_message, styx::decode<styx::all_shapes>(prefix));
    }
    // Bytes after the last field are left unread, as before.
    message_t longer = payload;
    longer.push_back(0x99);
    QCOMPARE(styx::decode<styx::all_shapes>(longer), sampleShapes());
}

void TestMessageBuffer::recordEqualityAndDebugText()
{
    auto a = sampleShapes();
    auto b = sampleShapes();
    QVERIFY(a == b);
    // Equality reaches into nested records and into pairs inside lists.
    b.nested.name = "y";
    QVERIFY(a != b);
    b = a;
    b.pairs[0].second = "w";
    QVERIFY(!(a == b));

    const styx::shape_inner inner { 5, "x" };
    // debugText prints the record's wire name and its fields by name in tuple order, with strings
    // quoted.
    QCOMPARE(styx::debugText(inner), QString("shape_inner{id: 5, name: \"x\"}"));
    QCOMPARE(styx::debugText(std::vector<std::int32_t> { 1, 2 }), QString("[1, 2]"));
}

void TestMessageBuffer::depthCap()
{
    // The cap counts record levels, the root being 1.
    const int cap = message_reader::max_depth;
    const auto deepest = styx::decode<styx::tree_node>(nestedTree(cap));
    int levels = 1;
    const styx::tree_node* node = &deepest;
    while (!node->children.empty()) {
        node = &node->children.front();
        ++levels;
    }
    QCOMPARE(levels, cap);
    // Each node's value is its level, so the deepest holds the cap itself.
    QCOMPARE(node->value, cap);
    QVERIFY_THROWS_EXCEPTION(malformed_message, styx::decode<styx::tree_node>(nestedTree(cap + 1)));
    // A far deeper tree is refused by the same cap.
    QVERIFY_THROWS_EXCEPTION(malformed_message, styx::decode<styx::tree_node>(nestedTree(10000)));
}

void TestMessageBuffer::listOfEmptyRecordsNeedsBytes()
{
    // Elements without bytes still need one byte each, so a bare count cannot make a huge list.
    try {
        // Class 65, 41 hex, with a count of 2147483647 and nothing after it.
        styx::decode<styx::list_of_empty>(hex("41 7F FF FF FF"));
        QFAIL("accepted");
    } catch (const malformed_message& e) {
        QCOMPARE(std::string(e.what()), std::string("list count 2147483647 exceeds the 0 bytes left"));
    }
    // With count 2 and two bytes left the check passes, giving two empty records.
    const auto two = styx::decode<styx::list_of_empty>(hex("41 00 00 00 02 00 00"));
    QCOMPARE(two.items.size(), std::size_t(2));
}

void TestMessageBuffer::decodeChecksClass()
{
    // no_fields is class 64, 40 hex, so a payload of class 41 is refused.
    QVERIFY_THROWS_EXCEPTION(malformed_message, styx::decode<styx::no_fields>(hex("41")));
    QCOMPARE(styx::decode<styx::no_fields>(hex("40")), styx::no_fields {});
    MJ_COMPARE_BYTES(styx::encode(styx::no_fields {}), hex("00 00 00 05 40"));
}

void TestMessageBuffer::classIdLists()
{
    using handled = styx::type_list<styx::tree_node, styx::all_shapes, styx::no_fields>;
    // Checked at compile time: a list with no repeated class id passes, and so does the empty
    // list.
    static_assert(styx::distinct_class_ids(handled {}));
    static_assert(styx::distinct_class_ids(styx::type_list<> {}));
    // also_3 repeats tree_node's class 3.
    static_assert(!styx::distinct_class_ids(styx::type_list<styx::tree_node, styx::no_fields, styx::also_3> {}));

    QStringList visited;
    // visit_class calls this with the record type whose class id matches, and returns whether one
    // did.
    const auto name = [&]<class R>(std::type_identity<R>) { visited << QString::fromLatin1(R::wire_name); };
    QVERIFY(styx::visit_class(handled {}, 9, name));
    QVERIFY(styx::visit_class(handled {}, 64, name));
    // 65 and -1 match nothing, so the callback runs only for 9 and 64 and adds their names in that
    // order.
    QVERIFY(!styx::visit_class(handled {}, 65, name));
    QVERIFY(!styx::visit_class(handled {}, -1, name));
    QCOMPARE(visited, (QStringList { "all_shapes", "no_fields" }));
}

MJ_TEST_MAIN_CORE(TestMessageBuffer)
#include "tst_message_buffer.moc"
