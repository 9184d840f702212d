/*
 * Feeds bytes to a FileReader and checks the characters, line numbers and bad-encoding flag that
 * come back. The input arrives through a temporary file, a string source or a pak held in memory
 * and installed as the pak interface. ReadAll gathers characters up to the first -1, which marks a
 * malformed sequence as well as the end of input, so the test that tells the two apart calls
 * GetChar step by step.
 */
#include "VornAppFramework/resources/FileReader.h"

#include "VornAppFramework/resources/MemFile.h"
#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// Everything the reader delivers until the first -1.
std::vector<int> ReadAll(FileReader& reader)
{
    std::vector<int> chars;
    // The -1 that ends the loop is consumed, so after a malformed sequence another call would go
    // on with the characters behind it.
    for (int ch = reader.GetChar(); ch >= 0; ch = reader.GetChar())
        chars.push_back(ch);
    return chars;
}

struct DecodeRow {
    const char* name;
    // Rows with zero bytes pass an explicit length, since a plain literal would end at the first
    // zero.
    std::string bytes;
    std::vector<int> expected;  // the characters before the first -1
    bool badEncoding;
};

TEST(FileReader, DecodesByItsMark)
{
    // Some literals are split because a hex escape swallows the hex digits that follow it, as 'A'
    // would be after BF. E2 80 93 decodes as 2 << 12 | 0 << 6 | 0x13 = 0x2013, the same character
    // as 13 20 in UTF-16 LE. In the row with 0D bytes, dropping 0D as text mode does would shift
    // the pairs behind it.
    const DecodeRow rows[] = {
        {"empty file", "", {}, false},
        {"fewer than three bytes", "ab", {'a', 'b'}, false},
        {"no mark: one byte each", "a\xE2\x80\x93", {'a', 0xE2, 0x80, 0x93}, false},
        {"EF BB without BF", "\xEF\xBBz", {0xEF, 0xBB, 'z'}, false},
        {"text mode drops carriage returns", "a\r\nb\r", {'a', '\n', 'b'}, false},
        {"UTF-8 mark", "\xEF\xBB\xBF" "A\xE2\x80\x93\xC3\xA9", {'A', 0x2013, 0xE9}, false},
        {"UTF-8 above U+FFFF", "\xEF\xBB\xBF\xF0\x9F\x98\x80!", {0xFFFD, '!'}, false},
        {"UTF-8 five-byte form", "\xEF\xBB\xBF\xF8\x88\x80\x80\x80!", {0xFFFD, '!'}, false},
        {"UTF-8 C0 80", "\xEF\xBB\xBF\xC0\x80", {}, true},
        {"UTF-8 overlong E0 80 80", "\xEF\xBB\xBF\xE0\x80\x80", {}, true},
        {"UTF-8 overlong four bytes", "\xEF\xBB\xBF\xF0\x8F\xBF\xBF", {}, true},
        {"UTF-8 overlong five bytes", "\xEF\xBB\xBF\xF8\x87\xBF\xBF\xBF", {}, true},
        {"UTF-8 surrogate", "\xEF\xBB\xBF\xED\xA0\x80", {}, true},
        {"UTF-8 FFFE", "\xEF\xBB\xBF\xEF\xBF\xBE", {}, true},
        {"UTF-8 continuation as lead", "\xEF\xBB\xBFx\x80", {'x'}, true},
        {"UTF-8 FE lead", "\xEF\xBB\xBF\xFE", {}, true},
        {"UTF-8 cut short", "\xEF\xBB\xBFx\xE2\x80", {'x'}, true},
        {"UTF-16 LE", std::string("\xFF\xFE" "A\0\x13\x20", 6), {'A', 0x2013}, false},
        {"UTF-16 BE", std::string("\xFE\xFF\0A\x20\x13", 6), {'A', 0x2013}, false},
        {"UTF-16 odd length", std::string("\xFF\xFE" "A\0B", 5), {'A'}, false},
        {"UTF-16 keeps 0D bytes", std::string("\xFF\xFE\r\0\n\0\0\r", 8), {'\r', '\n', 0x0D00}, false},
        {"UTF-16 surrogates stay apart", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), {0xD83D, 0xDE00}, false},
    };
    test::TempFolder folder;
    for (const DecodeRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new reader for each row keeps the flag of one row out of the next.
        FileReader reader;
        ASSERT_TRUE(reader.OpenFile(folder.Write("f.txt", row.bytes)));
        EXPECT_EQ(ReadAll(reader), row.expected);
        EXPECT_EQ(reader.HasBadEncoding(), row.badEncoding);
    }
}

TEST(FileReader, MalformedUtf8IsSkippedAndReadingGoesOn)
{
    test::TempFolder folder;
    FileReader reader;
    ASSERT_TRUE(reader.OpenFile(folder.Write("f.txt", "\xEF\xBB\xBF" "a\xC0\x80" "b\xE2x")));
    EXPECT_EQ(reader.GetChar(), 'a');
    // C0 80 yields a single -1 for both bytes, and the flag tells it from the end of input.
    EXPECT_EQ(reader.GetChar(), -1);
    EXPECT_TRUE(reader.HasBadEncoding());
    EXPECT_EQ(reader.GetChar(), 'b');
    // The bad continuation byte is consumed with the sequence.
    EXPECT_EQ(reader.GetChar(), -1);
    // This -1 is the end of input; had the 'x' after E2 been left unread, it would come back here.
    EXPECT_EQ(reader.GetChar(), -1);
    reader.Reset();
    EXPECT_FALSE(reader.HasBadEncoding());
}

// Sequences and runs of carriage returns that straddle the reader's block boundary.
TEST(FileReader, DecodesAcrossBlocks)
{
    // Has to match the reader's block size, or the cases below no longer touch a boundary.
    constexpr size_t Block = 64 * 1024;
    test::TempFolder folder;
    {
        // The mark and the run of 'a' fill Block - 1 bytes, so E2 is the last byte of the first
        // block and 80 93 open the second. The mark yields no character, which leaves Block - 4 +
        // 2 = Block - 2 of them.
        std::string bytes = "\xEF\xBB\xBF" + std::string(Block - 4, 'a') + "\xE2\x80\x93" + "z";
        FileReader reader;
        ASSERT_TRUE(reader.OpenFile(folder.Write("u.txt", bytes)));
        const std::vector<int> chars = ReadAll(reader);
        ASSERT_EQ(chars.size(), Block - 2);
        EXPECT_EQ(chars[Block - 4], 0x2013);
        EXPECT_EQ(chars.back(), 'z');
        EXPECT_FALSE(reader.HasBadEncoding());
    }
    {
        // The second and third blocks hold nothing but carriage returns. A block that is empty
        // after they are dropped must not pass for the end of input.
        std::string bytes = "ab" + std::string(3 * Block, '\r') + "\nc";
        FileReader reader;
        ASSERT_TRUE(reader.OpenFile(folder.Write("r.txt", bytes)));
        EXPECT_EQ(ReadAll(reader), (std::vector<int>{'a', 'b', '\n', 'c'}));
    }
}

TEST(FileReader, CountsLineFeedsAlsoWhenReadAgain)
{
    FileReader reader;
    reader.SetStringSource("a\nb\n");
    EXPECT_EQ(reader.GetLineNumber(), 1);
    EXPECT_EQ(ReadAll(reader), (std::vector<int>{'a', '\n', 'b', '\n'}));
    EXPECT_EQ(reader.GetLineNumber(), 3);
    // Putting a line feed back does not lower the count, so reading it again takes the number from
    // 3 to 4.
    reader.PutBackChar('\n');
    EXPECT_EQ(reader.GetChar(), '\n');
    EXPECT_EQ(reader.GetLineNumber(), 4);
    reader.Reset();
    EXPECT_EQ(reader.GetLineNumber(), 1);
}

TEST(FileReader, StringSourceIsTheWholeInput)
{
    test::TempFolder folder;
    FileReader reader;
    ASSERT_TRUE(reader.OpenFile(folder.Write("f.txt", "from the file")));
    // This pending character must vanish along with the file and its name once the string source
    // is set.
    reader.PutBackChar('x');
    DualString text("q");
    text.AppendChar(0x2013);
    text.AppendChar('\n');
    reader.SetStringSource(text);
    EXPECT_EQ(reader.GetFileName(), "");
    EXPECT_FALSE(reader.IsFileOpen());
    EXPECT_EQ(ReadAll(reader), (std::vector<int>{'q', 0x2013, '\n'}));
    EXPECT_EQ(reader.GetLineNumber(), 2);
    EXPECT_EQ(reader.GetChar(), -1);
}

TEST(FileReader, PutBackStringIsReadBeforeWhatWasPending)
{
    test::TempFolder folder;
    FileReader reader;
    ASSERT_TRUE(reader.OpenFile(folder.Write("f.txt", "12")));
    EXPECT_EQ(reader.GetChar(), '1');
    reader.PutBackChar('y');
    // The string goes in front of the 'y' put back earlier, and the rest of the file follows both.
    reader.PutBackString("abc");
    EXPECT_EQ(ReadAll(reader), (std::vector<int>{'a', 'b', 'c', 'y', '2'}));
}

TEST(FileReader, MissingFileKeepsItsName)
{
    test::TempFolder folder;
    FileReader reader;
    // A failed open must also discard the previous source, so none of this text may be read
    // afterwards.
    reader.SetStringSource("left over");
    EXPECT_FALSE(reader.OpenFile(folder.path + "missing.txt"));
    EXPECT_EQ(reader.GetFileName(), folder.path + "missing.txt");
    EXPECT_FALSE(reader.IsFileOpen());
    EXPECT_EQ(reader.GetChar(), -1);
}

// Serves files from memory and records the modes it was asked for.
class MemoryPak : public PakInterface {
public:
    std::unique_ptr<PFILE> FOpen(const std::string& fileName, const char* mode, bool) override
    {
        // Recorded before the lookup, so attempts to open a missing name count too.
        modes.emplace_back(mode);
        auto found = files.find(fileName);
        if (found == files.end())
            return nullptr;
        const auto size = static_cast<int32_t>(found->second.size());
        auto* block = new uint8_t[found->second.size()];
        std::memcpy(block, found->second.data(), found->second.size());
        return MemFile::Create(block, size, mode, true);
    }
    int64_t GetFileTimeUnix(const std::string& fileName) override { return files.count(fileName) != 0 ? 1 : 0; }
    uint64_t GetFileTime(const std::string& fileName) override { return files.count(fileName) != 0 ? 1 : 0; }
    bool LocatePiece(const std::string&, std::string&, int32_t&, int32_t&) override { return false; }

    std::map<std::string, std::string> files;
    std::vector<std::string> modes;
};

TEST(FileReader, ReadsPakEntriesThroughTheFileLayer)
{
    auto pak = std::make_unique<MemoryPak>();
    pak->files["data/u16.txt"] = std::string("\xFF\xFE" "a\0\r\0", 6);
    pak->files["data/plain.txt"] = "x\r\ny";
    // The pak is moved away in the next statement; this pointer keeps its recorded modes within
    // reach.
    MemoryPak* pakView = pak.get();
    SetPakInterface(std::move(pak));
    // The destructor also runs when an ASSERT leaves the test early, so the pak does not stay
    // installed for later tests. The reader is declared after it and is therefore destroyed first.
    struct Uninstall {
        ~Uninstall() { SetPakInterface(nullptr); }
    } uninstall;

    FileReader reader;
    ASSERT_TRUE(reader.OpenFile("data/u16.txt"));
    EXPECT_EQ(ReadAll(reader), (std::vector<int>{'a', '\r'}));
    // Opened as text to read the mark, again in binary for UTF-16.
    EXPECT_EQ(pakView->modes, (std::vector<std::string>{"r", "rb"}));
    ASSERT_TRUE(reader.OpenFile("data/plain.txt"));
    EXPECT_EQ(ReadAll(reader), (std::vector<int>{'x', '\n', 'y'}));
}

}  // namespace
}  // namespace Vorn
