/*
 * Checks a serializer whose calls either write a value or read it back, depending on how the
 * DataSync was initialized, so one record function serves both directions. Written runs a record
 * in write mode and returns its bytes; StartReading and ReadError feed bytes to a record in read
 * mode. The tests pin the byte layout, the round trip, shared objects referred to by id, and the
 * exceptions raised on cut or malformed input. A record has to visit its fields in the same order
 * both ways and close a run of booleans with FlushBits. The later tests also drive DataWriter and
 * DataReader directly.
 */
#include "VornAppFramework/resources/DataSync.h"

#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/Buffer.h"
#include "VornAppFramework/resources/DataReader.h"
#include "VornAppFramework/resources/DataWriter.h"
#include "ResourcesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using Bytes = std::vector<uint8_t>;
using Record = std::function<void(DataSync&)>;

// Copies the bytes out while the DataSync is alive, since the pointer belongs to it. Booleans
// still pending at the end are included, because taking the bytes flushes them.
Bytes Written(const Record& record)
{
    DataSync sync;
    sync.InitWrite(1024);
    record(sync);
    const uint8_t* data = sync.GetDataPtr();
    return Bytes(data, data + sync.GetDataLen());
}

// Reads from an exact-size heap copy that the reader owns (and frees with delete[]), so a read
// one byte past the end is a sanitizer report.
void StartReading(DataSync& sync, const Bytes& bytes)
{
    // An empty input still gives a valid pointer, as new[] of zero elements doesn't return null;
    // only the size of 0 then stops a read.
    auto* block = new uint8_t[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), block);
    // Passing true hands the block over, so it must come from new[] and mustn't be freed here.
    sync.InitReadBytes(block, static_cast<int>(bytes.size()), true);
}

// The message of the KelException the record throws while reading the bytes.
std::string ReadError(const Bytes& bytes, const Record& record)
{
    DataSync sync;
    StartReading(sync, bytes);
    try {
        record(sync);
    } catch (const KelException& e) {
        return e.what();
    }
    // A record that fails to throw yields this text, which shows up as a plain mismatch in the
    // caller's comparison.
    return "no exception";
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Little-endian bytes of a value, built from the unsigned form so that shifting a negative number
// is well defined: -2 gives FE FF FF FF.
Bytes Int32Bytes(int32_t value)
{
    auto bits = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
            static_cast<uint8_t>(bits >> 24)};
}

using test::WideOf;

// Adapts the member call to the per-element function that SyncVector expects.
void SyncLongElement(DataSync& sync, int32_t& value)
{
    sync.SyncLong(value);
}

// A shared record: a score that may point at another score (or itself).
class Score : public RefCount {
public:
    int32_t points = 0;
    // A counted reference, so a score that points at itself stays alive until someone clears this
    // field.
    RefPtr<Score> rival;
};

// Has no fields of its own; it serves as a second shared type, to be found under an id where a
// Score is expected.
class Badge : public RefCount {};

// Syncs a reference together with the object behind it. The first lambda makes an empty object
// when reading, the second syncs its fields and comes back here for the rival. The recursion ends
// at a null, or at an object that already has an id, because neither has its fields visited again.
void SyncScoreRef(DataSync& sync, RefPtr<Score>& score)
{
    sync.SyncSharedObject(
        score, [] { return new Score; },
        [](DataSync& s, Score& record) {
            // The order sets the layout: the marker -1, then the points, then the rival's own
            // reference.
            s.SyncLong(record.points);
            SyncScoreRef(s, record.rival);
        });
}

// The empty field function means that a new badge takes just the four bytes of its -1 marker.
void SyncBadgeRef(DataSync& sync, RefPtr<Badge>& badge)
{
    sync.SyncSharedObject(badge, [] { return new Badge; }, [](DataSync&, Badge&) {});
}

TEST(DataSync, WritesTheDocumentedBytes)
{
    struct Row {
        const char* name;
        Record write;
        Bytes expected;
    };
    // Numbers are stored low byte first. A tag of up to four characters takes four bytes, padded
    // with zeros ("ABC" becomes A B C 00), while a longer one starts with a zero byte and its
    // length, as in 00 05 for "ABCDE".
    const Row rows[] = {
        {"booleans, flush, int32",
         [](DataSync& s) {
             // Booleans fill a byte from bit 0 upwards: true, false, true, true is 1 + 4 + 8 =
             // 0x0D.
             for (bool value : {true, false, true, true})
                 s.SyncBool(value);
             s.FlushBits();
             int32_t one = 1;
             s.SyncLong(one);
         },
         {0x0D, 0x01, 0x00, 0x00, 0x00}},
        {"wide string",
         [](DataSync& s) {
             // A wide string starts with FF FF where a narrow one has its length, then comes the
             // number of 16-bit units, here 1.
             DualString text = WideOf({0x41});
             s.SyncString(text);
         },
         {0xFF, 0xFF, 0x01, 0x00, 0x41, 0x00}},
        {"narrow string",
         [](DataSync& s) {
             DualString text("abc");
             s.SyncString(text);
         },
         {0x03, 0x00, 'a', 'b', 'c'}},
        {"five-character tag", [](DataSync& s) { EXPECT_TRUE(s.SyncTag("ABCDE")); },
         {0x00, 0x05, 'A', 'B', 'C', 'D', 'E'}},
        {"three-character tag", [](DataSync& s) { EXPECT_TRUE(s.SyncTag("ABC")); }, {'A', 'B', 'C', 0x00}},
        {"four-character tag", [](DataSync& s) { EXPECT_TRUE(s.SyncTag("TCEV")); }, {'T', 'C', 'E', 'V'}},
        {"short as int32",
         [](DataSync& s) {
             short value = -2;
             s.SyncShort(value);
         },
         {0xFE, 0xFF, 0xFF, 0xFF}},
        {"char as its signed value",
         [](DataSync& s) {
             // 0xF0 is -16 as a signed char and is widened with its sign, hence the three FF
             // bytes.
             char value = static_cast<char>(0xF0);
             s.SyncChar(value);
         },
         {0xF0, 0xFF, 0xFF, 0xFF}},
        {"int as uint16 keeps the low bits",
         [](DataSync& s) {
             // 0x12345 loses its upper bits and becomes 0x2345, stored as 45 23; no range error is
             // raised.
             int value = 0x12345;
             s.SyncUShortToInt(value);
         },
         {0x45, 0x23}},
        {"int as uint8 keeps the low bits",
         [](DataSync& s) {
             int value = 0x1FF;
             s.SyncByteToInt(value);
         },
         {0xFF}},
        {"float",
         [](DataSync& s) {
             float value = 1.0f;
             s.SyncFloat(value);
         },
         {0x00, 0x00, 0x80, 0x3F}},
        {"bits, bool byte and a closing int16",
         [](DataSync& s) {
             // The three bits 1, 0, 1 fill positions 0 to 2. The flag 7 counts as true and takes a
             // single bit at position 3, so the byte is 5 + 8 = 0x0D.
             int bits = 0b101;
             unsigned char flag = 7;
             int value = -1;
             s.SyncBits(bits, 3);
             s.SyncBoolByte(flag);
             s.SyncShortToInt(value); // closes the bit byte on the writer's side
         },
         {0x0D, 0xFF, 0xFF}},
        {"string map in key order",
         [](DataSync& s) {
             // The pairs are listed out of order on purpose; std::map iterates by key, so "a" is
             // written first whatever the insertion order.
             std::map<std::string, std::string> values{{"b", "2"}, {"a", "1"}};
             s.SyncStringMap(values);
         },
         {0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 'a', 0x01, 0x00, '1', 0x01, 0x00, 'b', 0x01, 0x00, '2'}},
        {"version",
         [](DataSync& s) {
             EXPECT_TRUE(s.SyncVersion(7, -1, -1));
             EXPECT_EQ(s.GetLastVersion(), 7);
         },
         {0x07, 0x00, 0x00, 0x00}},
        {"bool vector",
         [](DataSync& s) {
             // The count takes a full int32 and the values follow as bits: 1 + 2 + 8 = 0x0B.
             std::vector<bool> values{true, true, false, true};
             s.SyncBoolVector(values);
             s.FlushBits();
         },
         {0x04, 0x00, 0x00, 0x00, 0x0B}},
        {"null shared object",
         [](DataSync& s) {
             // Null is the id -2, while -1 marks a new object, so neither can clash with real ids,
             // which start at 0.
             RefPtr<Score> none;
             SyncScoreRef(s, none);
         },
         {0xFE, 0xFF, 0xFF, 0xFF}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Written(row.write), row.expected);
    }
}

TEST(DataSync, VectorsAboveFiftyCarryTheTag)
{
    for (int count : {50, 51}) {
        SCOPED_TRACE(count);
        std::vector<int32_t> values(static_cast<size_t>(count), 9);
        Bytes bytes = Written([&](DataSync& s) { s.SyncVector(values, SyncLongElement, 4); });
        bool tagged = count > 50;
        // With 50 elements the size is 4 + 200 = 204 bytes; with 51 it is 4 + 4 + 204 = 212, as
        // the tag comes between the count and the elements.
        ASSERT_EQ(bytes.size(), 4u + (tagged ? 4u : 0u) + 4u * static_cast<size_t>(count));
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), Int32Bytes(count));
        EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 8), (tagged ? Bytes{'T', 'C', 'E', 'V'} : Int32Bytes(9)));

        DataSync sync;
        StartReading(sync, bytes);
        // Starts with other contents to show that reading replaces the vector instead of appending
        // to it.
        std::vector<int32_t> read{1, 2, 3};
        sync.SyncVector(read, SyncLongElement, 4);
        EXPECT_EQ(read, values);
    }

    // The count of 51 calls for the tag, but the next four bytes are zeros, so the read is refused
    // before it takes in an element.
    Bytes untagged = Concat({Int32Bytes(51), Bytes(51 * 4, 0)});
    EXPECT_EQ(ReadError(untagged,
                        [](DataSync& s) {
                            std::vector<int32_t> read;
                            s.SyncVector(read, SyncLongElement, 4);
                        }),
              "DataSync: Invalid stl vector");
}

TEST(DataSync, SharedObjectsAreWrittenOnceAndReferredToById)
{
    RefPtr<Score> first(new Score);
    RefPtr<Score> second(new Score);
    first->points = 10;
    first->rival = second;
    second->points = 20;
    std::vector<RefPtr<Score>> list{first, second, first, nullptr};

    // Ids follow the order of first appearance. The first score gets 0, and its rival is reached
    // while the first one's fields are still being written, so it gets 1 before its own turn in
    // the list.
    Bytes bytes = Written([&](DataSync& s) { s.SyncVector(list, SyncScoreRef, 4); });
    Bytes expected = Concat({Int32Bytes(4),
                             Int32Bytes(-1), Int32Bytes(10),                    // first, new
                             Int32Bytes(-1), Int32Bytes(20), Int32Bytes(-2),    //   its rival, new
                             Int32Bytes(1),                                      // second again
                             Int32Bytes(0),                                      // first again
                             Int32Bytes(-2)});                                   // null
    EXPECT_EQ(bytes, expected);

    DataSync sync;
    StartReading(sync, bytes);
    std::vector<RefPtr<Score>> read;
    sync.SyncVector(read, SyncScoreRef, 4);
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0]->points, 10);
    // The rival was created while entry 0 was being read; entry 1 held only its id, so both must
    // be the same object and not equal copies.
    EXPECT_EQ(read[0]->rival, read[1]);
    EXPECT_EQ(read[1]->points, 20);
    EXPECT_EQ(read[2], read[0]);
    EXPECT_FALSE(read[3]);
    EXPECT_EQ(sync.GetObjectById(1), read[1].Get());

    Score* firstRead = read[0].Get();
    EXPECT_EQ(firstRead->GetRefCount(), 3); // two list entries and the id table
    // The id table holds counted references, so objects that were read stay alive at least until
    // Clear, or longer if the caller holds them too.
    sync.Clear();
    EXPECT_EQ(firstRead->GetRefCount(), 2);
}

TEST(DataSync, AnObjectMayReferToItselfWhileBeingRead)
{
    RefPtr<Score> loop(new Score);
    loop->points = 3;
    loop->rival = loop;
    // The object needs its id before its fields are visited. Otherwise the rival would look new
    // again and the recursion wouldn't end.
    Bytes bytes = Written([&](DataSync& s) { SyncScoreRef(s, loop); });
    EXPECT_EQ(bytes, Concat({Int32Bytes(-1), Int32Bytes(3), Int32Bytes(0)}));
    // Breaks the cycle in the original, whose count couldn't reach zero otherwise.
    loop->rival = nullptr;

    DataSync sync;
    StartReading(sync, bytes);
    RefPtr<Score> read;
    SyncScoreRef(sync, read);
    EXPECT_EQ(read->rival, read);
    read->rival = nullptr; // break the cycle
}

TEST(DataSync, VersionRangesUseCurrentForMinusOne)
{
    struct Row {
        int stored;
        int current;
        int minimum;
        int maximum;
        bool accepted;
    };
    // A minimum or maximum of -1 stands for the current version. With current 111 and minimum 102
    // the accepted range is 102 to 111, so 101 and 112 are refused; with both at -1 only the
    // current version passes.
    static const Row rows[] = {
        {2, 2, -1, -1, true},     {1, 2, -1, -1, false},     {3, 2, -1, -1, false},
        {101, 111, 102, -1, false}, {102, 111, 102, -1, true}, {111, 111, 102, -1, true},
        {112, 111, 102, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        DataSync sync;
        StartReading(sync, Int32Bytes(row.stored));
        EXPECT_EQ(sync.SyncVersion(row.current, row.minimum, row.maximum), row.accepted);
        // The stored number is kept even when it is refused, so a caller can still see which
        // version it met.
        EXPECT_EQ(sync.GetLastVersion(), row.stored);
    }
}

TEST(DataSync, TagsMatchOnlyExactly)
{
    struct Row {
        const char* written;
        const char* expected;
        bool matches;
    };
    // A mismatch returns false instead of throwing. "ABC" fails against "ABCD" because its fourth
    // byte is the zero padding, and "LONGTAG" fails against "LONG" because its bytes start with
    // the zero of the long form.
    static const Row rows[] = {
        {"ABC", "ABC", true},        {"ABC", "ABCD", false},      {"ABCD", "ABC", false},
        {"ZMPK", "ZMPK", true},      {"LONGTAG", "LONGTAG", true}, {"LONGTAG", "LONGTAX", false},
        {"A", "A", true},            {"LONGTAG", "LONG", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.written) + " as " + row.expected);
        Bytes bytes = Written([&](DataSync& s) { EXPECT_TRUE(s.SyncTag(row.written)); });
        DataSync sync;
        StartReading(sync, bytes);
        EXPECT_EQ(sync.SyncTag(row.expected), row.matches);
    }
}

// One record with every kind of field, so writing and reading it back covers each operation.
struct AllKinds {
    int32_t longValue = 0;
    short shortValue = 0;
    char charValue = 0;
    unsigned short ushortValue = 0;
    int ushortInt = 0;
    int shortInt = 0;
    unsigned char byteValue = 0;
    int byteInt = 0;
    unsigned short byteUShort = 0;
    float floatValue = 0.0f;
    uint8_t block[5] = {};
    bool flags[3] = {};
    unsigned char boolByte = 0;
    int bits = 0;
    std::string stdString;
    DualString narrow;
    DualString wide;
    std::map<std::string, std::string> map;
    std::vector<int32_t> longs;
    std::vector<bool> boolVector;

    // Used for writing and reading alike, so the order of the calls is the format: moving one line
    // changes the bytes.
    void Sync(DataSync& s)
    {
        s.SyncLong(longValue);
        s.SyncShort(shortValue);
        s.SyncChar(charValue);
        s.SyncUShort(ushortValue);
        s.SyncUShortToInt(ushortInt);
        s.SyncShortToInt(shortInt);
        s.SyncByte(byteValue);
        s.SyncByteToInt(byteInt);
        s.SyncByteToUShort(byteUShort);
        s.SyncFloat(floatValue);
        s.SyncBytes(block, 5);
        for (bool& flag : flags)
            s.SyncBool(flag);
        // With the three flags this makes 3 + 1 + 12 = 16 bits, two full bytes, before the flush.
        s.SyncBoolByte(boolByte);
        s.SyncBits(bits, 12);
        s.FlushBits();
        s.SyncStdString(stdString);
        s.SyncString(narrow);
        s.SyncString(wide);
        s.SyncStringMap(map);
        s.SyncVector(longs, SyncLongElement, 4);
        s.SyncBoolVector(boolVector);
        // The 70 values of the round-trip test leave two spare bits in their ninth byte; the flush
        // moves the reader past them.
        s.FlushBits();
    }
};

TEST(DataSync, EveryPrimitiveRoundTrips)
{
    AllKinds original;
    // The values sit at or near the ends of their ranges, where a wrong width or sign extension
    // would alter them.
    original.longValue = INT32_MIN;
    original.shortValue = -32768;
    original.charValue = static_cast<char>(-100);
    original.ushortValue = 0xFFFF;
    original.ushortInt = 65535;
    original.shortInt = -32768;
    original.byteValue = 0xFE;
    original.byteInt = 255;
    original.byteUShort = 200;
    original.floatValue = -1.5e-7f;
    // An explicit count is needed because the block starts with a zero byte, at which a C-string
    // copy would stop.
    std::copy_n("\x00\x01\xFE\xFF\x80", 5, original.block);
    original.flags[0] = true;
    original.flags[2] = true;
    original.boolByte = 1;
    original.bits = 0xA5C;
    // The length of 10 covers three letters, the zero and six letters; without it the string would
    // end at "nul".
    original.stdString = std::string("nul\0inside", 10);
    original.narrow = DualString(1, 0xE9);
    // Ends in a zero unit, which has to survive as text and not act as a terminator.
    original.wide = WideOf({0x263A, 'x', 0});
    original.map = {{"", "empty key"}, {"k", ""}};
    // More than 50 elements, so the tagged vector form is part of the round trip, as it is for the
    // 70 booleans below.
    original.longs.assign(60, -7);
    original.boolVector.assign(70, false);
    original.boolVector[0] = true;
    original.boolVector[69] = true;

    Bytes bytes = Written([&](DataSync& s) { original.Sync(s); });
    AllKinds read;
    // Old contents must vanish when the map is read, not merge with the new pairs.
    read.map = {{"stale", "entry"}};
    read.longs = {1};
    DataSync sync;
    StartReading(sync, bytes);
    read.Sync(sync);
    // Nothing left over shows that reading takes exactly as many bytes as writing made.
    EXPECT_EQ(sync.GetReader()->GetBytesLeft(), 0);

    EXPECT_EQ(read.longValue, original.longValue);
    EXPECT_EQ(read.shortValue, original.shortValue);
    EXPECT_EQ(read.charValue, original.charValue);
    EXPECT_EQ(read.ushortValue, original.ushortValue);
    EXPECT_EQ(read.ushortInt, original.ushortInt);
    EXPECT_EQ(read.shortInt, original.shortInt);
    EXPECT_EQ(read.byteValue, original.byteValue);
    EXPECT_EQ(read.byteInt, original.byteInt);
    EXPECT_EQ(read.byteUShort, original.byteUShort);
    EXPECT_EQ(read.floatValue, original.floatValue);
    EXPECT_TRUE(std::equal(read.block, read.block + 5, original.block));
    EXPECT_TRUE(std::equal(read.flags, read.flags + 3, original.flags));
    EXPECT_EQ(read.boolByte, original.boolByte);
    EXPECT_EQ(read.bits, original.bits);
    EXPECT_EQ(read.stdString, original.stdString);
    EXPECT_EQ(read.narrow, original.narrow);
    EXPECT_FALSE(read.narrow.IsWide());
    EXPECT_EQ(read.wide, original.wide);
    EXPECT_TRUE(read.wide.IsWide());
    EXPECT_EQ(read.map, original.map);
    EXPECT_EQ(read.longs, original.longs);
    EXPECT_EQ(read.boolVector, original.boolVector);

    // What was read writes back to the same bytes.
    EXPECT_EQ(Written([&](DataSync& s) { read.Sync(s); }), bytes);
}

TEST(DataSync, NarrowReadsKeepTheDocumentedBits)
{
    DataSync sync;
    // The first two values are wider than their targets: the short keeps 0x2345 out of 0x00012345
    // and the char keeps 0xF0 out of 0x1F0. The two FF FF pairs are then read as an unsigned and
    // as a signed 16-bit value.
    StartReading(sync, Concat({Int32Bytes(0x00012345), Int32Bytes(0x000001F0), {0xFF, 0xFF, 0xFF, 0xFF, 0x02}}));
    short shortValue = 0;
    char charValue = 0;
    int zeroExtended = 0;
    int signExtended = 0;
    unsigned char boolByte = 9;
    sync.SyncShort(shortValue);
    sync.SyncChar(charValue);
    sync.SyncUShortToInt(zeroExtended);
    sync.SyncShortToInt(signExtended);
    sync.SyncBoolByte(boolByte); // bit 0 of 0x02
    EXPECT_EQ(shortValue, 0x2345);
    EXPECT_EQ(charValue, static_cast<char>(0xF0));
    EXPECT_EQ(zeroExtended, 65535);
    EXPECT_EQ(signExtended, -1);
    EXPECT_EQ(boolByte, 0);
    // Takes bit 1 of the same 0x02 byte, as no flush came in between.
    sync.SyncBoolByte(boolByte);
    EXPECT_EQ(boolByte, 1);
}

TEST(DataSync, ReaderDoesNotRealignWithoutFlushBits)
{
    // The writer closes the bit byte before the int32; the reader keeps handing out bits from
    // the old byte, which is why every run of booleans ends with FlushBits.
    Bytes bytes = Written([](DataSync& s) {
        bool on = true;
        bool off = false;
        int32_t value = 7;
        s.SyncBool(on);
        s.SyncBool(off);
        s.SyncLong(value);
        s.SyncBool(on);
    });
    EXPECT_EQ(bytes, (Bytes{0x01, 0x07, 0x00, 0x00, 0x00, 0x01}));

    DataSync sync;
    StartReading(sync, bytes);
    // The starting values are the opposite of what is expected, so a read that left its argument
    // alone would be noticed.
    bool a = false;
    bool b = true;
    bool c = true;
    int32_t value = 0;
    sync.SyncBool(a);
    sync.SyncBool(b);
    sync.SyncLong(value);
    sync.SyncBool(c);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(c); // bit 2 of the first byte, not bit 0 of the last

    // Drops the unused bits of the first byte, so the next boolean starts on a fresh byte, the
    // closing 0x01.
    sync.FlushBits();
    sync.SyncBool(c);
    EXPECT_TRUE(c);
}

TEST(DataSync, TruncatedAndHostileInputThrowsWithoutReadingPastTheEnd)
{
    const std::string pastEnd = "DataReader: attempt to read past end.";
    const std::string badVector = "DataSync: Invalid stl vector";
    struct Row {
        const char* name;
        Bytes bytes;
        Record read;
        std::string message;
    };
    // Two messages tell the cases apart. A vector count is checked against the bytes left: 3
    // elements of 4 bytes need 12 and only 11 are there, and 100 booleans don't fit in the 96 bits
    // of 12 bytes. A negative count is handled like one above 50, so the tag is looked for first:
    // with it the vector is invalid, without it the read runs past the end. A map has no such
    // check and fails at the first missing pair.
    const Row rows[] = {
        {"int32 from three bytes", {1, 2, 3}, [](DataSync& s) { int32_t v = 0; s.SyncLong(v); }, pastEnd},
        {"int32 from nothing", {}, [](DataSync& s) { int32_t v = 0; s.SyncLong(v); }, pastEnd},
        {"uint16 from one byte", {1}, [](DataSync& s) { unsigned short v = 0; s.SyncUShort(v); }, pastEnd},
        {"float from two bytes", {1, 2}, [](DataSync& s) { float v = 0; s.SyncFloat(v); }, pastEnd},
        {"boolean from nothing", {}, [](DataSync& s) { bool v = false; s.SyncBool(v); }, pastEnd},
        {"ninth bit of one byte", {0xFF}, [](DataSync& s) { int v = 0; s.SyncBits(v, 9); }, pastEnd},
        {"block longer than the data", {1, 2, 3, 4},
         [](DataSync& s) { uint8_t block[10]; s.SyncBytes(block, 10); }, pastEnd},
        {"string longer than the data", {5, 0, 'a', 'b'},
         [](DataSync& s) { std::string v; s.SyncStdString(v); }, pastEnd},
        {"string length cut", {5}, [](DataSync& s) { std::string v; s.SyncStdString(v); }, pastEnd},
        {"narrow text longer than the data", {0xFE, 0xFF, 'a'},
         [](DataSync& s) { DualString v; s.SyncString(v); }, pastEnd},
        {"wide marker alone", {0xFF, 0xFF}, [](DataSync& s) { DualString v; s.SyncString(v); }, pastEnd},
        {"wide units missing", {0xFF, 0xFF, 0x03, 0x00, 'a', 0, 'b', 0},
         [](DataSync& s) { DualString v; s.SyncString(v); }, pastEnd},
        {"wide count 65535 on a short block", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 0},
         [](DataSync& s) { DualString v; s.SyncString(v); }, pastEnd},
        {"string map count past the pairs", Concat({Int32Bytes(3), {1, 0, 'k', 1, 0, 'v'}}),
         [](DataSync& s) { std::map<std::string, std::string> v; s.SyncStringMap(v); }, pastEnd},
        {"string map count of INT32_MAX", Int32Bytes(INT32_MAX),
         [](DataSync& s) { std::map<std::string, std::string> v; s.SyncStringMap(v); }, pastEnd},
        {"short tag cut", {'T', 'C'}, [](DataSync& s) { (void)s.SyncTag("TCEV"); }, pastEnd},
        {"long tag without its length", {0}, [](DataSync& s) { (void)s.SyncTag("LONGTAG"); }, pastEnd},
        {"long tag text cut", {0, 200, 'L', 'O'}, [](DataSync& s) { (void)s.SyncTag("LONGTAG"); }, pastEnd},
        {"version cut", {2, 0}, [](DataSync& s) { s.SyncVersion(2, -1, -1); }, pastEnd},
        {"vector of 51 without the tag", Concat({Int32Bytes(51), {'T', 'C', 'E', 'X'}, Bytes(204, 0)}),
         [](DataSync& s) { std::vector<int32_t> v; s.SyncVector(v, SyncLongElement, 4); }, badVector},
        {"vector count past the data", Concat({Int32Bytes(1000000), {'T', 'C', 'E', 'V'}, Bytes(8, 0)}),
         [](DataSync& s) { std::vector<int32_t> v; s.SyncVector(v, SyncLongElement, 4); }, badVector},
        {"vector count one element too many", Concat({Int32Bytes(3), Bytes(11, 0)}),
         [](DataSync& s) { std::vector<int32_t> v; s.SyncVector(v, SyncLongElement, 4); }, badVector},
        {"negative vector count with the tag", Concat({Int32Bytes(-1), {'T', 'C', 'E', 'V'}, Bytes(8, 0)}),
         [](DataSync& s) { std::vector<int32_t> v; s.SyncVector(v, SyncLongElement, 4); }, badVector},
        {"negative vector count without the tag", Int32Bytes(-5),
         [](DataSync& s) { std::vector<int32_t> v; s.SyncVector(v, SyncLongElement, 4); }, pastEnd},
        {"bool vector count past the bits", Concat({Int32Bytes(100), {'T', 'C', 'E', 'V'}, Bytes(12, 0xFF)}),
         [](DataSync& s) { std::vector<bool> v; s.SyncBoolVector(v); }, badVector},
        {"vector of 51 without the tag bytes", Int32Bytes(51),
         [](DataSync& s) { std::vector<int32_t> v; s.SyncVector(v, SyncLongElement, 4); }, pastEnd},
        {"shared id past the table", Int32Bytes(5),
         [](DataSync& s) { RefPtr<Score> v; SyncScoreRef(s, v); }, "DataSync: GetRefCountForRead id not found - 5"},
        {"shared id below the markers", Int32Bytes(-3),
         [](DataSync& s) { RefPtr<Score> v; SyncScoreRef(s, v); },
         "DataSync: GetRefCountForRead id not found - -3"},
        {"shared id naming another type", Concat({Int32Bytes(-1), Int32Bytes(0)}),
         [](DataSync& s) {
             // The badge is registered as id 0 and the next reference names 0 as a score, so the
             // type must be checked on lookup; the object can't simply be cast.
             RefPtr<Badge> badge;
             SyncBadgeRef(s, badge);
             RefPtr<Score> score;
             SyncScoreRef(s, score);
         },
         "DataSync: shared object 0 has the wrong type"},
        {"shared record cut", Concat({Int32Bytes(-1), {10, 0}}),
         [](DataSync& s) { RefPtr<Score> v; SyncScoreRef(s, v); }, pastEnd},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ReadError(row.bytes, row.read), row.message);
    }
}

TEST(DataSync, ObjectIdOnePastTheTableNamesTheId)
{
    DataSync sync;
    StartReading(sync, {});
    // Registering gives the object id 0 without reading any bytes, so the table can be tested on
    // an empty input. Id 1 equals the table's size and is the first one out of range.
    sync.RegisterObjectForRead(new Score);
    EXPECT_NE(sync.GetObjectById(0), nullptr);
    try {
        (void)sync.GetObjectById(1);
        FAIL() << "no exception";
    } catch (const KelException& e) {
        EXPECT_EQ(e.message, DualString("DataSync: GetRefCountForRead id not found - 1"));
    }
}

TEST(DataSync, WriterGrowsByDoubling)
{
    DataSync sync;
    sync.InitWrite(1024);
    Bytes block(3000, 7);
    // The capacity goes from 1024 to 2048 to 4096, the first doubling that holds 3000 bytes.
    sync.SyncBytes(block.data(), 3000);
    EXPECT_EQ(sync.GetWriter()->GetCapacity(), 4096);
    EXPECT_EQ(sync.GetDataLen(), 3000);
    EXPECT_EQ(Bytes(sync.GetDataPtr(), sync.GetDataPtr() + 3000), block);

    // Capacities below 1 are raised to 1, because doubling zero would never grow. Writing four
    // bytes then takes it from 1 to 2 to 4.
    for (int capacity : {0, -5}) {
        sync.InitWrite(capacity);
        EXPECT_EQ(sync.GetWriter()->GetCapacity(), 1);
        int32_t value = 1;
        sync.SyncLong(value);
        EXPECT_EQ(sync.GetWriter()->GetCapacity(), 4);
    }
}

TEST(DataSync, WriterRefusesToGrowPastInt32)
{
    DataWriter writer(1);
    uint8_t byte = 1;
    writer.WriteByte(byte);
    // Checked before anything is allocated or copied, so the source need not be that long.
    EXPECT_THROW(writer.WriteBytes(&byte, INT32_MAX - 1), KelException);
    EXPECT_THROW(writer.WriteBytes(&byte, INT32_MAX), KelException);
    // A refused write leaves the size and the capacity as they were.
    EXPECT_EQ(writer.GetSize(), 1);
    EXPECT_EQ(writer.GetCapacity(), 1);
}

TEST(DataSync, FixedWriterThrowsAtItsEndAndKeepsWhatItHas)
{
    uint8_t block[5] = {};
    // Writes into the caller's five bytes and can't grow. After the int32 one byte is left, which
    // the seven booleans have already claimed.
    DataWriter writer(block, 5);
    writer.WriteLong(0x04030201);
    for (int i = 0; i < 7; ++i)
        writer.WriteBool(true);
    EXPECT_THROW(writer.WriteLong(1), KelException); // needs the bit byte plus four
    // The refused write mustn't have closed the pending bit byte; only then can the eighth boolean
    // still make it 0xFF.
    writer.WriteBool(true); // the eighth completes the last byte
    EXPECT_EQ(writer.GetSize(), 5);
    EXPECT_EQ(block[4], 0xFF);
    try {
        writer.WriteByte(0);
        FAIL() << "no exception";
    } catch (const KelException& e) {
        EXPECT_STREQ(e.what(), "DataWriter: Write past end of memory.");
    }
    EXPECT_EQ(writer.GetSize(), 5);
}

TEST(DataSync, StringsTooLongForTheirLengthFieldThrowAndWriteNothing)
{
    struct Row {
        const char* name;
        Record write;
        bool fits;
    };
    // The narrow length field has 16 bits and 0xFFFF in it marks a wide string, so 65534 is the
    // longest narrow text. The wide count has its own field after the marker and can use the full
    // 65535.
    const Row rows[] = {
        {"narrow 65534", [](DataSync& s) { DualString t(std::string(65534, 'n')); s.SyncString(t); }, true},
        {"narrow 65535", [](DataSync& s) { DualString t(std::string(65535, 'n')); s.SyncString(t); }, false},
        {"std 65534", [](DataSync& s) { std::string t(65534, 's'); s.SyncStdString(t); }, true},
        {"std 65535", [](DataSync& s) { std::string t(65535, 's'); s.SyncStdString(t); }, false},
        {"wide 65535", [](DataSync& s) { DualString t(65535, 0x263A); s.SyncString(t); }, true},
        {"wide 65536", [](DataSync& s) { DualString t(65536, 0x263A); s.SyncString(t); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DataSync sync;
        sync.InitWrite(1024);
        int32_t marker = 42;
        // Four bytes written beforehand; if the length is still 4 after the exception, no part of
        // the string got out.
        sync.SyncLong(marker);
        if (!row.fits) {
            EXPECT_THROW(row.write(sync), KelException);
            EXPECT_EQ(sync.GetDataLen(), 4);
            continue;
        }
        row.write(sync);
        Bytes bytes(sync.GetDataPtr(), sync.GetDataPtr() + sync.GetDataLen());
        DataSync reading;
        StartReading(reading, bytes);
        reading.SyncLong(marker);
        DualString text;
        reading.SyncString(text); // both string forms share the narrow layout
        EXPECT_EQ(reading.GetReader()->GetBytesLeft(), 0);
        // Skips the marker value and then the string's header, four bytes for a wide text (FF FF
        // and the count) or two for a narrow one, to compare the text alone.
        EXPECT_EQ(Bytes(text.Bytes().begin(), text.Bytes().end()), Bytes(bytes.begin() + 4 + (text.IsWide() ? 4 : 2), bytes.end()));
    }
}

TEST(DataSync, ClearDropsEverything)
{
    DataSync sync;
    sync.InitWrite(16);
    sync.SetContextValue(1);
    sync.SetLastVersion(5);
    RefPtr<Score> score(new Score);
    // Returns -1 for an object seen for the first time and enters it in the table, so the second
    // call finds it under id 0.
    EXPECT_EQ(sync.RegisterObjectForWrite(score.Get()), -1);
    EXPECT_EQ(sync.RegisterObjectForWrite(score.Get()), 0);
    sync.Clear();
    EXPECT_FALSE(sync.IsWriting());
    EXPECT_FALSE(sync.IsReading());
    EXPECT_EQ(sync.GetDataPtr(), nullptr);
    EXPECT_EQ(sync.GetDataLen(), 0);
    EXPECT_EQ(sync.GetContextValue(), 0);
    EXPECT_EQ(sync.GetLastVersion(), 0);
    sync.InitWrite(16);
    // The same object counts as new again, which shows that Clear also emptied the table of
    // written objects.
    EXPECT_EQ(sync.RegisterObjectForWrite(score.Get()), -1);
}

TEST(DataSync, PendingBooleansAreFlushedWhenTheBytesAreTaken)
{
    DataSync sync;
    sync.InitWrite(1024);
    bool on = true;
    sync.SyncBool(on);
    // Asking for the length closes the unfinished bit byte, so a single boolean already counts as
    // one byte.
    EXPECT_EQ(sync.GetDataLen(), 1);
    EXPECT_EQ(sync.GetDataPtr()[0], 0x01);
}

TEST(DataSync, ReadsFromABufferOrAVectorInPlace)
{
    Buffer buffer;
    buffer.WriteLong(77);
    DataSync sync;
    sync.InitRead(buffer);
    int32_t value = 0;
    sync.SyncLong(value);
    EXPECT_EQ(value, 77);

    // Kept in a named vector because it is read in place and has to live as long as the reads.
    const Bytes bytes = Int32Bytes(-9);
    sync.InitReadVector(bytes);
    sync.SyncLong(value);
    EXPECT_EQ(value, -9);

    sync.InitReadVector({});
    EXPECT_THROW(sync.SyncLong(value), KelException);
}

TEST(DataReader, FailedReadsLeaveThePositionAndValueAlone)
{
    // Holds a string that claims 9 characters with only 6 bytes behind its length, and at offset 4
    // a wide marker that claims 9 units with nothing after it.
    const Bytes bytes{0x09, 0x00, 'a', 'b', 0xFF, 0xFF, 0x09, 0x00};
    DataReader reader(bytes.data(), static_cast<int>(bytes.size()), false);
    EXPECT_THROW((void)reader.ReadStdString(), KelException);
    // The length field had been read when the text proved too short, yet the position goes back to
    // the start of the string.
    EXPECT_EQ(reader.GetPosition(), 0);

    EXPECT_EQ(reader.Skip(4), bytes.data());
    DualString text("kept");
    EXPECT_THROW(reader.ReadString(text), KelException); // wide, 9 units, 0 bytes left
    EXPECT_EQ(text, DualString("kept"));
    EXPECT_EQ(reader.GetPosition(), 4);

    // Negative counts are refused, and so is INT32_MAX, which added to the position of 4 would
    // overflow an int.
    EXPECT_THROW(reader.Require(-1), KelException);
    EXPECT_THROW(reader.Require(INT32_MAX), KelException);
    EXPECT_THROW((void)reader.Skip(5), KelException);
    EXPECT_EQ(reader.Skip(4), bytes.data() + 4);
    EXPECT_EQ(reader.GetBytesLeft(), 0);
    // Asking for zero bytes is fine even at the very end.
    EXPECT_NO_THROW(reader.Require(0));
}

TEST(DataReader, BitsComeLowestFirstAndFlushStartsANewByte)
{
    const Bytes bytes{0b10110010, 0x01, 0x80};
    DataReader reader(bytes.data(), 3, false);
    // The low three bits of 10110010 are 010, which leaves five bits of that byte pending.
    EXPECT_EQ(reader.ReadBits(3), 0b010);
    EXPECT_EQ(reader.GetPendingBits(), 5);
    reader.FlushBits();
    EXPECT_TRUE(reader.ReadBool());
    // Reading zero bits gives 0 and doesn't use up a bit.
    EXPECT_EQ(reader.ReadBits(0), 0);
    // Discards the seven bits left of 0x01, so the byte read next is 0x80.
    reader.FlushBits();
    EXPECT_EQ(reader.ReadByte(), 0x80);
}

TEST(DataReader, ResetFreesAnOwnedBlock)
{
    // The reader takes over the block and frees it in Reset, so the test keeps no pointer of its
    // own to it.
    DataReader reader(new uint8_t[4]{1, 2, 3, 4}, 4, true);
    EXPECT_EQ(reader.ReadByte(), 1);
    reader.Reset();
    EXPECT_EQ(reader.GetSize(), 0);
    EXPECT_EQ(reader.GetPosition(), 0);
    // After Reset the size is 0, so a read throws and the freed block isn't touched.
    EXPECT_THROW(reader.ReadByte(), KelException);
}

} // namespace
} // namespace Vorn
