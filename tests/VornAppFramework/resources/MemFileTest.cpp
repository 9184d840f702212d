/*
 * Drives MemFile, a file-like reader over a block of memory, through seeking, item and line reads,
 * single characters and the release of its block. Tests that only read build the file with
 * Borrowed, so nothing has to be freed; the ownership tests pass Create a new[] block instead. The
 * edge cases sit in tables, and a new file is made for each row so that no position carries over.
 * The rule behind them is that the position stays between 0 and the size, and that reading at the
 * end gives 0, null or -1.
 */
#include "VornAppFramework/resources/MemFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Vorn {
namespace {

const uint8_t TenBytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
const char TwoLines[] = "ab\r\ncd\r\n";

// The final false leaves ownership with the caller, so the bytes must outlive the file.
std::unique_ptr<MemFile> Borrowed(const void* bytes, int32_t size, const char* mode)
{
    return MemFile::Create(static_cast<const uint8_t*>(bytes), size, mode, false);
}

TEST(MemFile, SeekClampsToTheBlock)
{
    struct Row {
        const char* name;
        int32_t start;
        int32_t offset;
        int32_t origin;
        int32_t expected;
    };
    // Origins 0, 1 and 2 count from the start, the current position and the end. The sum is
    // clamped to 0..10: 7 + 5 gives 12 and lands on 10. For 9 + INT32_MAX the sum does not fit in
    // 32 bits; a wrapped, negative result would land on 0 instead of 10.
    static const Row rows[] = {
        {"from the end", 0, -3, 2, 7},
        {"from current to the end", 7, 5, 1, 10},
        {"from current backwards", 7, -2, 1, 5},
        {"before the start", 4, -20, 0, 0},
        {"past the end from start", 0, 11, 0, 10},
        {"past the end from end", 3, 1, 2, 10},
        {"exactly the end", 0, 10, 0, 10},
        {"unknown origin leaves it", 4, 2, 5, 4},
        {"extreme offsets do not wrap", 9, INT32_MAX, 1, 10},
        {"extreme negative offsets do not wrap", 1, INT32_MIN, 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto file = Borrowed(TenBytes, 10, "rb");
        ASSERT_EQ(file->Seek(row.start, 0), 0);
        // Seek reports 0 even when it clamps or ignores an unknown origin, so Tell is what shows
        // the effect.
        EXPECT_EQ(file->Seek(row.offset, row.origin), 0);
        EXPECT_EQ(file->Tell(), row.expected);
        // Eof follows from the position alone; no failed read is needed first.
        EXPECT_EQ(file->Eof(), row.expected == 10);
    }
}

TEST(MemFile, ReadCopiesWholeItemsOnly)
{
    struct Row {
        const char* name;
        int32_t start;
        int32_t itemSize;
        int32_t count;
        int32_t expectedItems;
        int32_t expectedPosition;
    };
    // A partial item is neither copied nor skipped: 3 items of 4 bytes need 12, 10 are there, so 2
    // are read and the position stops at 8. 0x10000 * 0x10000 is 2^32, which is 0 in 32 bits, so a
    // size check on the wrapped product would let the read through.
    static const Row rows[] = {
        {"short of the last item", 0, 4, 3, 2, 8},
        {"everything", 0, 1, 10, 10, 10},
        {"more than there is", 6, 1, 100, 4, 10},
        {"item larger than the rest", 8, 4, 1, 0, 8},
        {"at the end", 10, 1, 1, 0, 10},
        {"item size zero", 0, 0, 5, 0, 0},
        {"negative count", 0, 1, -1, 0, 0},
        {"negative item size", 0, -4, 2, 0, 0},
        {"product beyond 32 bits", 0, 0x10000, 0x10000, 0, 0},
        {"huge count of bytes", 2, 1, INT32_MAX, 8, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto file = Borrowed(TenBytes, 10, "rb");
        file->Seek(row.start, 0);
        uint8_t dest[16] = {};
        // The filler differs from every source byte, so a write past the copied items shows up
        // below.
        std::memset(dest, 0xEE, sizeof dest);
        EXPECT_EQ(file->Read(dest, row.itemSize, row.count), row.expectedItems);
        EXPECT_EQ(file->Tell(), row.expectedPosition);
        const int32_t copied = row.expectedPosition - row.start;
        for (int32_t i = 0; i < 16; ++i)
            EXPECT_EQ(dest[i], i < copied ? TenBytes[row.start + i] : 0xEE) << "byte " << i;
    }
}

TEST(MemFile, TextModeDropsCarriageReturnsInLinesButNotInRead)
{
    // Size 8 leaves out the literal's terminating zero, which would otherwise be read as data.
    auto text = Borrowed(TwoLines, 8, "r");
    char line[16];
    ASSERT_NE(text->GetS(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "ab\n");
    ASSERT_NE(text->GetS(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "cd\n");
    EXPECT_EQ(text->GetS(line, sizeof line), nullptr);

    text->Seek(0, 0);
    std::string chars;
    for (int32_t c = text->GetC(); c >= 0; c = text->GetC())
        chars += static_cast<char>(c);
    EXPECT_EQ(chars, "ab\ncd\n");

    text->Seek(0, 0);
    char raw[8];
    // Read counts in stored bytes, so both carriage returns come back even in text mode.
    EXPECT_EQ(text->Read(raw, 1, 8), 8);
    EXPECT_EQ(std::string(raw, 8), TwoLines);

    auto binary = Borrowed(TwoLines, 8, "rb");
    ASSERT_NE(binary->GetS(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "ab\r\n");
}

TEST(MemFile, ModeChoosesTheKind)
{
    struct Row {
        const char* mode;
        bool text;
    };
    // A b in either case selects binary; a mode without one, empty or null, means text. The first
    // GetC tells them apart, since text mode skips the '\r' and returns the '\n'.
    static const Row rows[] = {{"rb", false}, {"rB", false}, {"r", true}, {"rt", true}, {"", true}, {nullptr, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode == nullptr ? "null" : row.mode);
        auto file = Borrowed("\r\n", 2, row.mode);
        EXPECT_EQ(file->GetC(), row.text ? '\n' : '\r');
        EXPECT_EQ(file->AsMemFile(), file.get());
    }
}

TEST(MemFile, GetSRespectsTheLength)
{
    struct Row {
        const char* name;
        const char* mode;
        int32_t length;
        const char* expected;  // null: GetS gives null
        int32_t positionAfter;
    };
    // The length includes the terminating zero, so 4 leaves room for "abc". With length 6, text
    // mode fits "abcd\n" and has consumed 6 bytes, because the dropped '\r' moves the position
    // without using room; binary stores the '\r' and stops at 5.
    static const Row rows[] = {
        {"length 4 cuts the line", "rb", 4, "abc", 3},
        {"line feed included", "rb", 8, "abcd\r\n", 6},
        {"length 1 gives an empty string", "rb", 1, "", 0},
        {"length 0 gives null", "rb", 0, nullptr, 0},
        {"negative length gives null", "rb", -5, nullptr, 0},
        {"carriage returns do not count", "r", 6, "abcd\n", 6},
        {"binary stores carriage returns", "rb", 6, "abcd\r", 5},
    };
    const char bytes[] = "abcd\r\nz";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto file = Borrowed(bytes, 7, row.mode);
        char dest[16];
        std::memset(dest, 'X', sizeof dest);
        char* result = file->GetS(dest, row.length);
        if (row.expected == nullptr) {
            EXPECT_EQ(result, nullptr);
            // A refused call must not even write a terminator.
            EXPECT_EQ(dest[0], 'X');
        } else {
            ASSERT_EQ(result, dest);
            EXPECT_STREQ(dest, row.expected);
        }
        EXPECT_EQ(file->Tell(), row.positionAfter);
    }
    auto file = Borrowed(bytes, 8, "rb");
    EXPECT_EQ(file->GetS(nullptr, 8), nullptr);
    EXPECT_EQ(file->Tell(), 0);
}

TEST(MemFile, EndOfDataAndUngetC)
{
    auto file = Borrowed(TenBytes, 10, "rb");
    file->Seek(0, 2);
    char line[4];
    EXPECT_EQ(file->GetS(line, sizeof line), nullptr);
    EXPECT_EQ(file->GetC(), -1);
    EXPECT_TRUE(file->Eof());

    // UngetC returns its argument but only steps back one position; the 'q' is not stored, so the
    // next GetC gives the original byte.
    EXPECT_EQ(file->UngetC('q'), 'q');
    EXPECT_EQ(file->Tell(), 9);
    EXPECT_EQ(file->GetC(), 9);  // the block is not changed

    file->Seek(0, 0);
    // At position 0 there is nothing to step back over, yet the argument is still returned.
    EXPECT_EQ(file->UngetC(5), 5);
    EXPECT_EQ(file->Tell(), 0);
    EXPECT_EQ(file->GetC(), 0);

    // Only carriage returns left in text mode reads as the end.
    auto text = Borrowed("x\r\r", 3, "r");
    EXPECT_EQ(text->GetC(), 'x');
    EXPECT_EQ(text->GetC(), -1);
    // Back to just after the 'x', so GetS too meets nothing but carriage returns.
    text->Seek(1, 0);
    EXPECT_EQ(text->GetS(line, sizeof line), nullptr);
}

TEST(MemFile, CloseReleasesOnceAndLeavesAnEmptyFile)
{
    auto file = MemFile::Create(new uint8_t[10]{}, 10, "rb", true);
    EXPECT_TRUE(file->OwnsData());
    EXPECT_EQ(file->GetSize(), 10);
    EXPECT_EQ(file->Close(), 0);
    // The first Close gave the block up; -1 says there was none left to release.
    EXPECT_EQ(file->Close(), -1);
    uint8_t dest[4];
    EXPECT_EQ(file->Read(dest, 1, 4), 0);
    EXPECT_EQ(file->GetC(), -1);
    EXPECT_TRUE(file->Eof());
    // An owned file that is never closed frees its block when destroyed (the leak checker watches).
    auto unclosed = MemFile::Create(new uint8_t[3]{}, 3, "r", true);
}

TEST(MemFile, TakeOwnedDataHandsOverTheSameBlock)
{
    uint8_t* block = new uint8_t[4]{1, 2, 3, 4};
    auto file = MemFile::Create(block, 4, "rb", true);
    // Ownership moves to the caller, and the file is left as if closed: no data, and Close gives
    // -1.
    std::unique_ptr<uint8_t[]> taken = file->TakeOwnedData();
    EXPECT_EQ(taken.get(), block);
    EXPECT_FALSE(file->OwnsData());
    EXPECT_EQ(file->GetC(), -1);
    EXPECT_EQ(file->Close(), -1);

    auto borrowed = Borrowed(TenBytes, 10, "rb");
    // A borrowed block cannot be handed over, as the caller would then delete[] memory it must
    // not. The refusal leaves the file readable.
    EXPECT_EQ(borrowed->TakeOwnedData(), nullptr);
    EXPECT_EQ(borrowed->GetC(), 0);
}

TEST(MemFile, BadSizesGiveAnEmptyFile)
{
    auto negative = Borrowed(TenBytes, -1, "rb");
    EXPECT_EQ(negative->GetSize(), 0);
    EXPECT_EQ(negative->GetC(), -1);
    // Without a block the claimed size of 10 is dropped, so later reads stop at size 0 and never
    // touch the null pointer.
    auto null = Borrowed(nullptr, 10, "rb");
    EXPECT_EQ(null->GetSize(), 0);
    uint8_t dest[4];
    EXPECT_EQ(null->Read(dest, 1, 4), 0);
}

}  // namespace
}  // namespace Vorn
