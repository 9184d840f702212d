/*
 * Tests Buffer as a stream of bits that is written and read through two separate cursors. Values
 * are packed from the lowest bit up and may straddle byte borders, while UTF-8 strings first move
 * on to a whole byte. The tests either write values and compare the stored bytes, or load given
 * bytes and check both the value read and the bit position where reading stopped. Reading beyond
 * the data gives zeros or a shorter result, whereas writing a string too long for its length field
 * throws.
 */
#include "VornAppFramework/resources/Buffer.h"

#include "VornAppFramework/base/KelException.h"
#include "ResourcesTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn {
namespace {

// An empty buffer answers with a null pointer, so that case is kept apart. A partly used last byte
// counts as a whole one.
std::vector<uint8_t> BytesOf(const Buffer& buffer)
{
    const uint8_t* data = buffer.GetDataPtr();
    return data == nullptr ? std::vector<uint8_t>{} : std::vector<uint8_t>(data, data + buffer.GetDataLen());
}

// FromBytes leaves the cursors alone. In a new buffer they are at 0, so reading begins at the
// first byte.
Buffer BufferOf(const std::vector<uint8_t>& bytes)
{
    Buffer buffer;
    buffer.FromBytes(bytes.data(), static_cast<int>(bytes.size()));
    return buffer;
}

using test::WideOf;

TEST(Buffer, BitsThenUnalignedByteMatchTheLayout)
{
    Buffer buffer;
    buffer.WriteNumBits(5, 3);
    buffer.WriteByte(0xFF);
    // 5 is 101 and takes the low three bits. The low five bits of 0xFF go above it and give
    // 11111101, or 0xFD; its other three bits open the next byte as 0x07. That makes 3 + 8 = 11
    // bits in two bytes.
    EXPECT_EQ(BytesOf(buffer), (std::vector<uint8_t>{0xFD, 0x07}));
    EXPECT_EQ(buffer.GetBitLength(), 11);

    EXPECT_EQ(buffer.ReadNumBits(3, false), 5);
    EXPECT_EQ(buffer.ReadByte(), 0xFF);
    EXPECT_TRUE(buffer.AtEnd());
}

TEST(Buffer, ReadNumBitsSignExtendsFromTheLastBitTaken)
{
    Buffer buffer;
    buffer.WriteNumBits(0b1011, 4); // bits 1,1,0,1 in reading order
    // The last of the four bits taken is 1, so all higher bits become 1 as well: 1011 turns into
    // 0xFFFFFFFB, which is -5.
    EXPECT_EQ(static_cast<uint32_t>(buffer.ReadNumBits(4, true)), 0xFFFFFFFBu);
    buffer.SeekFront();
    EXPECT_EQ(buffer.ReadNumBits(4, false), 0b1011);
    buffer.SeekFront();
    EXPECT_EQ(buffer.ReadNumBits(3, true), 0b011); // last bit taken is 0: no extension
}

TEST(Buffer, ReadNumBitsPastThirtyTwoOrPastTheEndIsSafe)
{
    Buffer buffer = BufferOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    // The result holds 32 bits, but the cursor still moves over all 40, so what follows stays in
    // step with the count that was asked for.
    EXPECT_EQ(buffer.ReadNumBits(40, true), -1);
    EXPECT_EQ(buffer.GetReadPosition(), 40);
    EXPECT_EQ(buffer.ReadNumBits(8, false), 0); // nothing left: stops at once
    EXPECT_EQ(buffer.GetReadPosition(), 40);
    // A negative count reads nothing and gives 0.
    EXPECT_EQ(buffer.ReadNumBits(-3, true), 0);
}

TEST(Buffer, ReadByteNeedsEightBitsInWholeBytes)
{
    Buffer buffer = BufferOf({0xAB});
    (void)buffer.ReadNumBits(3, false);
    // Five bits are left, too few for a byte. The result is 0 and the cursor stays at 3, so the
    // remaining bits can still be read one by one.
    EXPECT_EQ(buffer.ReadByte(), 0);
    EXPECT_EQ(buffer.GetReadPosition(), 3);
}

TEST(Buffer, EmptyBufferHasNoDataAndNineBitsTakeTwoBytes)
{
    Buffer buffer;
    EXPECT_EQ(buffer.GetDataPtr(), nullptr);
    EXPECT_EQ(buffer.GetDataLen(), 0);
    EXPECT_TRUE(buffer.AtEnd());
    buffer.WriteNumBits(0x1FF, 9);
    EXPECT_EQ(buffer.GetDataLen(), 2);
}

TEST(Buffer, PrimitivesRoundTripFromEveryBitOffset)
{
    // The explicit length of 11 keeps the zero byte in the middle; without it the string would end
    // after "hello".
    const std::string text("hello\0world", 11);
    const uint8_t block[3] = {0x00, 0x80, 0xFF};
    for (int offset = 0; offset < 8; ++offset) {
        SCOPED_TRACE(offset);
        Buffer buffer;
        // Shifts everything after it by 0 to 7 bits, so each value is tried both on a byte border
        // and across one.
        buffer.WriteNumBits(0x55, offset);
        buffer.WriteByte(0x9C);
        buffer.WriteBoolean(true);
        buffer.WriteBoolean(false);
        buffer.WriteShort(-12345);
        buffer.WriteLong(INT32_MIN);
        buffer.WriteLong(0x01020304);
        buffer.WriteBytes(block, 3);
        buffer.WriteString(text);
        buffer.WriteNumBits(-1, 5);

        Buffer copy = buffer; // reading a copy proves the copy carries bytes and cursors
        // Only the low bits of 0x55 were written. At offset 3 the mask is 7, and 0x55 & 7 = 5.
        EXPECT_EQ(copy.ReadNumBits(offset, false), 0x55 & ((1 << offset) - 1));
        EXPECT_EQ(copy.ReadByte(), 0x9C);
        EXPECT_TRUE(copy.ReadBoolean());
        EXPECT_FALSE(copy.ReadBoolean());
        EXPECT_EQ(copy.ReadShort(), -12345);
        EXPECT_EQ(copy.ReadLong(), INT32_MIN);
        EXPECT_EQ(copy.ReadLong(), 0x01020304);
        uint8_t readBlock[3] = {};
        copy.ReadBytes(readBlock, 3);
        EXPECT_EQ(std::vector<uint8_t>(readBlock, readBlock + 3), std::vector<uint8_t>(block, block + 3));
        EXPECT_EQ(copy.ReadString(), text);
        // Five one bits, sign-extended from the last, come back as the -1 that was written.
        EXPECT_EQ(copy.ReadNumBits(5, true), -1);
        EXPECT_TRUE(copy.AtEnd());
        // Reading the copy must not move the cursor of the original.
        EXPECT_EQ(buffer.GetReadPosition(), 0);
    }
}

TEST(Buffer, MultiByteValuesAreLittleEndian)
{
    Buffer buffer;
    buffer.WriteShort(0x1234);
    // The value is above INT32_MAX, so it is written as unsigned and cast.
    buffer.WriteLong(static_cast<int32_t>(0x89ABCDEFu));
    EXPECT_EQ(BytesOf(buffer), (std::vector<uint8_t>{0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89}));
}

TEST(Buffer, ReadStringOfZeroOrNegativeLengthIsEmptyAndReadsNoBytes)
{
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The length is a signed 16-bit number with the low byte first, so 0x00, 0x80 is -32768 and
    // not 32768. In each row just the 16 bits of the length are consumed, and 'x' stays unread.
    static const Row rows[] = {
        {"zero", {0x00, 0x00, 'x'}},
        {"minus one", {0xFF, 0xFF, 'x'}},
        {"32768", {0x00, 0x80, 'x'}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Buffer buffer = BufferOf(row.bytes);
        EXPECT_EQ(buffer.ReadString(), "");
        EXPECT_EQ(buffer.GetReadPosition(), 16);
    }
}

TEST(Buffer, ReadStringPastTheEndFillsWithZeros)
{
    // The length says 4 but two bytes follow. The result keeps the announced length and fills up
    // with zeros.
    Buffer buffer = BufferOf({0x04, 0x00, 'a', 'b'});
    EXPECT_EQ(buffer.ReadString(), std::string("ab\0\0", 4));
}

TEST(Buffer, StringsTooLongForTheLengthFieldThrowAndWriteNothing)
{
    Buffer buffer;
    // 32767 is the largest length a signed 16-bit field can hold, so these two are the longest
    // strings that fit.
    buffer.WriteString(std::string(32767, 'q'));
    buffer.WriteUTF8String(DualString(32767, 'q'));
    EXPECT_EQ(buffer.ReadString().size(), 32767u);
    EXPECT_EQ(buffer.ReadUTF8String().Length(), 32767);

    int length = buffer.GetDataLen();
    EXPECT_THROW(buffer.WriteString(std::string(32768, 'q')), KelException);
    EXPECT_THROW(buffer.WriteUTF8String(DualString(32768, 0x263A)), KelException);
    // The same length as before means the check comes ahead of any write: a length field without
    // its text would put every later read out of step.
    EXPECT_EQ(buffer.GetDataLen(), length);
}

TEST(Buffer, WriteUTF8StringEncodesEachUnit)
{
    struct Row {
        const char* name;
        DualString text;
        std::vector<uint8_t> bytes;
    };
    // The leading count is in characters, not bytes: 0xE9 counts as 1 although it takes the two
    // bytes C3 A9. 0x7FF is the last value that fits two bytes, and 0x20AC takes three. A lone
    // surrogate is encoded like any other 16-bit unit, in three bytes.
    const Row rows[] = {
        {"e acute, narrow", DualString(1, 0xE9), {0x01, 0x00, 0xC3, 0xA9}},
        {"e acute, wide", WideOf({0xE9}), {0x01, 0x00, 0xC3, 0xA9}},
        {"ascii", DualString("Az"), {0x02, 0x00, 'A', 'z'}},
        {"euro and 0x7FF", WideOf({0x20AC, 0x7FF}), {0x02, 0x00, 0xE2, 0x82, 0xAC, 0xDF, 0xBF}},
        {"lone surrogate", WideOf({0xD83D}), {0x01, 0x00, 0xED, 0xA0, 0xBD}},
        {"empty", DualString(), {0x00, 0x00}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Buffer buffer;
        buffer.WriteUTF8String(row.text);
        EXPECT_EQ(BytesOf(buffer), row.bytes);
    }
}

TEST(Buffer, UTF8StringAlignsToAByteAndRoundTrips)
{
    const DualString text = WideOf({'x', 0xE9, 0x20AC, 0xFFFD});
    Buffer buffer;
    buffer.WriteNumBits(1, 3);
    buffer.WriteUTF8String(text);
    buffer.WriteByte(0x42);
    // The five bits left in the first byte are filled with zeros, so it still holds just the 1.
    // The reader skips the same five bits before it takes the count.
    EXPECT_EQ(BytesOf(buffer)[0], 0x01);
    EXPECT_EQ(BytesOf(buffer)[1], 0x04); // the count starts the second byte

    EXPECT_EQ(buffer.ReadNumBits(3, false), 1);
    EXPECT_EQ(buffer.ReadUTF8String(), text);
    EXPECT_EQ(buffer.ReadByte(), 0x42);
}

TEST(Buffer, ReadUTF8StringStopsAtTheEndOrAnInvalidSequence)
{
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        int characters;
        int endBit;
    };
    // On a bad or cut-off sequence the cursor stays at its first byte: two count bytes and 'a'
    // make 3 * 8 = 24 bits. With half a count, the single byte is consumed and the text is empty.
    static const Row rows[] = {
        {"count beyond the data", {0x05, 0x00, 'a', 'b'}, 2, 32},
        {"truncated sequence", {0x02, 0x00, 'a', 0xE2, 0x82}, 1, 24},
        {"invalid byte", {0x03, 0x00, 'a', 0xFF, 'b'}, 1, 24},
        {"negative count", {0xFF, 0xFF, 'a'}, 0, 16},
        {"count only half there", {0x05}, 0, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Buffer buffer = BufferOf(row.bytes);
        EXPECT_EQ(buffer.ReadUTF8String().Length(), row.characters);
        EXPECT_EQ(buffer.GetReadPosition(), row.endBit);
    }
}

TEST(Buffer, ToUTF8StringDropsOnlyALeadingByteOrderMark)
{
    // EF BB BF encodes 0xFEFF. At the start it is a mark and is dropped; further in it is kept as
    // a character.
    DualString leading = BufferOf({0xEF, 0xBB, 0xBF, 0x41}).ToUTF8String();
    EXPECT_EQ(leading.Length(), 1);
    EXPECT_EQ(leading.CharAt(0), 0x41);

    DualString inner = BufferOf({0x41, 0xEF, 0xBB, 0xBF}).ToUTF8String();
    ASSERT_EQ(inner.Length(), 2);
    EXPECT_EQ(inner.CharAt(1), 0xFEFF);

    // C0 80 is not a valid sequence. The text ends there, and the 'x' after it is lost.
    EXPECT_EQ(BufferOf({'o', 'k', 0xC0, 0x80, 'x'}).ToUTF8String(), DualString("ok"));
    EXPECT_EQ(Buffer().ToUTF8String().Length(), 0);
}

TEST(Buffer, ClearEmptiesAndRewinds)
{
    Buffer buffer = BufferOf({1, 2, 3});
    (void)buffer.ReadByte();
    buffer.Clear();
    EXPECT_EQ(buffer.GetDataLen(), 0);
    EXPECT_EQ(buffer.GetReadPosition(), 0);
    // The write cursor has to be rewound too, or the 7 would not land in the first byte.
    buffer.WriteByte(7);
    EXPECT_EQ(BytesOf(buffer), std::vector<uint8_t>{7});
}

TEST(Buffer, SeekToReturnsToAKeptBitPositionAndNeverPastTheData)
{
    // 13 bits of data: a 5-bit mark, then a byte that straddles the first byte boundary.
    Buffer buffer;
    buffer.WriteNumBits(0x15, 5);
    buffer.WriteByte(0xA7);
    EXPECT_EQ(buffer.ReadNumBits(5, false), 0x15);
    const int mark = buffer.GetReadPosition();
    EXPECT_EQ(buffer.ReadByte(), 0xA7);
    ASSERT_TRUE(buffer.SeekTo(mark));
    EXPECT_EQ(buffer.ReadByte(), 0xA7) << "the same bits again";

    struct Row {
        const char* name;
        int position;
        bool moves;
    };
    // The limit is the 13 bits written, not the 16 bits of the two bytes that hold them, so 14 and
    // 16 are refused. Position 13 itself is allowed and means that all has been read.
    static const Row rows[] = {
        { "start", 0, true },
        { "last bit", 12, true },
        { "end of the data", 13, true },
        { "one past the end", 14, false },
        { "padding of the last byte", 16, false },
        { "negative", -1, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from 5, so a refused seek can be seen to leave the cursor where it was.
        ASSERT_TRUE(buffer.SeekTo(5));
        EXPECT_EQ(buffer.SeekTo(row.position), row.moves);
        EXPECT_EQ(buffer.GetReadPosition(), row.moves ? row.position : 5);
    }
    ASSERT_TRUE(buffer.SeekTo(13));
    EXPECT_TRUE(buffer.AtEnd());
    // With no data, position 0 is both start and end and is the one place to go.
    EXPECT_FALSE(Buffer().SeekTo(1));
    EXPECT_TRUE(Buffer().SeekTo(0));
}

TEST(Buffer, WritesAfterReplacingTheBytesStayInsideTheVector)
{
    // FromBytes keeps the cursors, so the write position may no longer be the end of the data.
    Buffer buffer;
    buffer.WriteNumBits(0, 3);
    buffer.FromBytes(nullptr, 0);
    buffer.WriteByte(0xFF);
    // The write cursor is still at bit 3 although the data is gone. Five bits of 0xFF fill bits 3
    // to 7 of a new first byte, giving 0xF8, and the other three give 0x07.
    EXPECT_EQ(BytesOf(buffer), (std::vector<uint8_t>{0xF8, 0x07}));

    Buffer reading;
    reading.FromBytes(std::vector<uint8_t>(8, 'a').data(), 8);
    (void)reading.ReadLong();
    reading.FromBytes(std::vector<uint8_t>{0x01}.data(), 1); // read position now past the data
    // The read cursor stands at bit 32 while the data has 8 bits. A test for the exact end would
    // miss that, so each read has to treat any position at or past the end as having nothing left.
    EXPECT_EQ(reading.ReadUTF8String().Length(), 0);
    EXPECT_EQ(reading.ReadByte(), 0);
    EXPECT_EQ(reading.ReadNumBits(4, false), 0);
}

} // namespace
} // namespace Vorn
