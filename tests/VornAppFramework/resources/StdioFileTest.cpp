/*
 * Runs StdioFile, and StdioFilePiece as a window onto part of a file, against real files in a
 * temporary folder. The numeric tests use Counting, where each byte equals its offset, so a value
 * read also tells where it came from. The text tests check that carriage returns vanish from lines
 * and characters but not from Read. Other tests follow who closes the stdio handle, and keep the
 * piece's positions relative to its window while the handle's own position stays inside it.
 */
#include "VornAppFramework/resources/StdioFile.h"
#include "VornAppFramework/resources/StdioFilePiece.h"

#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Vorn {
namespace {

class StdioFileTest : public ::testing::Test {
protected:
    // 200 bytes, byte i holding i.
    std::string Counting()
    {
        // The values run through 10 and 13, so the file must be opened in binary for bytes and
        // offsets to agree.
        std::string bytes;
        for (int i = 0; i < 200; ++i)
            bytes += static_cast<char>(i);
        return temp.Write("counting.bin", bytes);
    }

    test::TempFolder temp { "vorn-stdio" };
};

TEST_F(StdioFileTest, OpenMissingFileGivesNull)
{
    EXPECT_EQ(StdioFile::Open(temp.path + "missing.txt", "rb"), nullptr);
    // The file exists here, so it is the null mode that makes Open fail.
    EXPECT_EQ(StdioFile::Open(temp.Write("a.txt", "x"), nullptr), nullptr);
}

TEST_F(StdioFileTest, BackslashesInThePathReachTheFile)
{
    temp.Write("a.txt", "x");
    std::string path = temp.path + "a.txt";
    // Replaces the separator between folder and file name, the last character of temp.path.
    path[temp.path.size() - 1] = '\\';
    auto file = StdioFile::Open(path, "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetC(), 'x');
}

TEST_F(StdioFileTest, TextModeDropsCarriageReturnsInLinesButNotInRead)
{
    const std::string path = temp.Write("lines.txt", "ab\r\ncd\r\n");
    auto text = StdioFile::Open(path, "r");
    ASSERT_NE(text, nullptr);
    char line[16];
    ASSERT_NE(text->GetS(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "ab\n");
    // Line and character reads share one position, so GetC goes on right after the line feed that
    // GetS consumed.
    EXPECT_EQ(text->GetC(), 'c');
    EXPECT_EQ(text->GetC(), 'd');
    EXPECT_EQ(text->GetC(), '\n');
    EXPECT_EQ(text->GetC(), -1);
    EXPECT_EQ(text->GetS(line, sizeof line), nullptr);
    EXPECT_TRUE(text->Eof());

    ASSERT_EQ(text->Seek(0, 0), 0);
    char raw[8];
    EXPECT_EQ(text->Read(raw, 1, 8), 8);
    EXPECT_EQ(std::string(raw, 8), "ab\r\ncd\r\n");

    auto binary = StdioFile::Open(path, "rb");
    ASSERT_NE(binary->GetS(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "ab\r\n");
    EXPECT_EQ(binary->GetC(), 'c');
}

TEST_F(StdioFileTest, SeekTellReadAndSize)
{
    auto file = StdioFile::Open(Counting(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), 200);
    EXPECT_EQ(file->Tell(), 0);
    // From the end, 200 - 3 is 197; the next step of -7 lands on 190, whose byte is also 190.
    EXPECT_EQ(file->Seek(-3, 2), 0);
    EXPECT_EQ(file->Tell(), 197);
    EXPECT_EQ(file->Seek(-7, 1), 0);
    EXPECT_EQ(file->GetC(), 190);
    EXPECT_EQ(file->UngetC(190), 190);
    EXPECT_EQ(file->Tell(), 190);
    // An unknown origin is refused with -1 and the position stays, whereas MemFile reports 0 for
    // the same call.
    EXPECT_EQ(file->Seek(0, 5), -1);
    EXPECT_EQ(file->Tell(), 190);

    uint8_t items[12] = {};
    EXPECT_EQ(file->Read(items, 4, 3), 2);  // 10 bytes left: two whole items
    EXPECT_EQ(items[7], 197);
    EXPECT_EQ(file->Read(items, 0, 3), 0);
    EXPECT_EQ(file->Read(items, 1, -1), 0);
    char line[4];
    EXPECT_EQ(file->GetS(nullptr, 4), nullptr);
    EXPECT_EQ(file->GetS(line, 0), nullptr);
}

TEST_F(StdioFileTest, CloseOnlyClosesAnOwnedHandle)
{
    const std::string path = Counting();
    auto owned = StdioFile::Open(path, "rb");
    // After the first Close the object has no handle: a second Close and Tell give -1, and reads
    // behave as at the end.
    EXPECT_EQ(owned->Close(), 0);
    EXPECT_EQ(owned->Close(), -1);
    EXPECT_EQ(owned->GetC(), -1);
    EXPECT_EQ(owned->Tell(), -1);
    EXPECT_TRUE(owned->Eof());

    std::FILE* handle = std::fopen(path.c_str(), "rb");
    ASSERT_NE(handle, nullptr);
    {
        StdioFile borrowed(handle, false, false);
        EXPECT_EQ(borrowed.GetC(), 0);
        // Close succeeds on a borrowed handle without closing it, and the destructor leaves it
        // open as well. The fgetc below proves both, and it returns 1 because the wrapper already
        // read byte 0.
        EXPECT_EQ(borrowed.Close(), 0);
    }
    EXPECT_EQ(std::fgetc(handle), 1);  // still open
    std::fclose(handle);
}

TEST_F(StdioFileTest, PieceIsAWindowOfTheFile)
{
    std::FILE* handle = std::fopen(Counting().c_str(), "rb");
    ASSERT_NE(handle, nullptr);
    // The handle is placed at the window's start before the piece is made, so that Tell begins at
    // 0.
    ASSERT_EQ(std::fseek(handle, 100, SEEK_SET), 0);
    {
        StdioFilePiece piece(handle, false, 100, 50);
        EXPECT_EQ(piece.GetSize(), 50);
        EXPECT_EQ(piece.Tell(), 0);
        EXPECT_EQ(piece.GetC(), 100);

        // The window covers file offsets 100 up to but not including 150. Its end is 150, although
        // the file goes on to 200, and Eof is true there without a failed read.
        EXPECT_EQ(piece.Seek(0, 2), 0);
        EXPECT_EQ(std::ftell(handle), 150);
        EXPECT_TRUE(piece.Eof());
        EXPECT_EQ(piece.GetC(), -1);

        EXPECT_EQ(piece.Seek(3, 5), -1);
        EXPECT_EQ(std::ftell(handle), 150);

        struct Row {
            const char* name;
            int32_t offset;
            int32_t origin;
            long expectedStdio;
        };
        // The rows run on one piece and depend on their order: "back from current" starts at the
        // 150 left by the row before and reaches 120, and the last row would reach 20 but is
        // clamped to 100.
        static const Row rows[] = {
            {"before the window", -5, 0, 100},
            {"inside from the start", 20, 0, 120},
            {"inside from the end", -1, 2, 149},
            {"past the end", 60, 0, 150},
            {"back from current", -30, 1, 120},
            {"far back from current", -100, 1, 100},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(piece.Seek(row.offset, row.origin), 0);
            EXPECT_EQ(std::ftell(handle), row.expectedStdio);
        }
    }
    std::fclose(handle);
}

TEST_F(StdioFileTest, PieceReadsStopAtTheWindowEnd)
{
    auto piece = StdioFilePiece::Open(Counting(), 100, 50, "rb");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->AsMemFile(), nullptr);
    uint8_t items[64] = {};
    // 13 items of 4 bytes need 52, so only 12 fit in the 50. The 2 bytes left are too few for
    // another item and stay unread until they are asked for singly.
    EXPECT_EQ(piece->Read(items, 4, 13), 12);  // 48 of 50 bytes
    EXPECT_EQ(items[0], 100);
    EXPECT_EQ(items[47], 147);
    EXPECT_EQ(piece->Read(items, 4, 1), 0);
    EXPECT_EQ(piece->Tell(), 48);
    EXPECT_EQ(piece->Read(items, 1, 10), 2);
    EXPECT_EQ(items[1], 149);
    EXPECT_EQ(piece->Read(items, 1, 1), 0);
    EXPECT_TRUE(piece->Eof());

    // Window offset 47 is file offset 147, so the line is the bytes 0x93 to 0x95. It ends without
    // a line feed, because the window ends before byte 150.
    piece->Seek(-3, 2);
    char line[16];
    ASSERT_NE(piece->GetS(line, sizeof line), nullptr);
    EXPECT_EQ(std::string(line), std::string("\x93\x94\x95"));
    EXPECT_EQ(piece->GetS(line, sizeof line), nullptr);

    piece->Seek(0, 0);
    // At the window's start UngetC must not step back to file offset 99.
    EXPECT_EQ(piece->UngetC(7), 7);
    EXPECT_EQ(piece->Tell(), 0);
}

TEST_F(StdioFileTest, PieceOpenRefusesBadWindows)
{
    const std::string path = Counting();
    // A missing file, a negative start and a negative length each give null.
    EXPECT_EQ(StdioFilePiece::Open(temp.path + "missing.bin", 0, 10, "rb"), nullptr);
    EXPECT_EQ(StdioFilePiece::Open(path, -1, 10, "rb"), nullptr);
    EXPECT_EQ(StdioFilePiece::Open(path, 0, -1, "rb"), nullptr);
    // A window beyond the end of the file opens and reads nothing.
    auto beyond = StdioFilePiece::Open(path, 500, 10, "rb");
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(beyond->GetC(), -1);
}

TEST_F(StdioFileTest, TextPieceDropsCarriageReturnsInsideTheWindow)
{
    // "zz" before the window and "\r\n" after it must stay unread.
    const std::string path = temp.Write("piece.txt", "zzab\r\ncd\r\r\nyy");
    // Offset 2 and length 9 cover "ab\r\ncd\r\r\n", with the last line feed as the window's final
    // byte.
    auto piece = StdioFilePiece::Open(path, 2, 9, "r");
    ASSERT_NE(piece, nullptr);
    char line[16];
    ASSERT_NE(piece->GetS(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "ab\n");
    ASSERT_NE(piece->GetS(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "cd\n");
    EXPECT_EQ(piece->GetS(line, sizeof line), nullptr);
    EXPECT_EQ(piece->GetC(), -1);

    // A window ending inside "\r\r\n", before the line feed.
    auto shorter = StdioFilePiece::Open(path, 2, 8, "r");
    // File offset 8, with two carriage returns left in the window. Skipping them must end in -1
    // and not run on to the line feed at offset 10.
    shorter->Seek(6, 0);
    EXPECT_EQ(shorter->GetC(), -1);

    auto binary = StdioFilePiece::Open(path, 2, 9, "rb");
    ASSERT_NE(binary->GetS(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "ab\r\n");
    // The size counts stored bytes, carriage returns included.
    EXPECT_EQ(binary->GetSize(), 9);
}

}  // namespace
}  // namespace Vorn
