/*
 * Checks file-table archives from both ends: what the writer produces, and what the table and the
 * pak make of good, damaged and borrowed archives. Archives come either from PakWriter or from
 * TableBytes, which spells them out byte by byte so that a test can state wrong sizes and offsets
 * on purpose. The usual path is to write an archive into a temporary folder, load its table,
 * install a pak over that table and then read through the program-wide pak functions. The
 * installed pak and the global table are shared by the whole process, so the fixture clears both
 * after each test.
 */
#include "VornAppFramework/resources/VornFileTablePak.h"

#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/MemFile.h"
#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/PakWriter.h"
#include "host/fs/Fs.h"
#include "tests/support/TestFolders.h"
#include "ResourcesTestSupport.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// A file-table archive's bytes, appended field by field (little-endian).
class TableBytes {
public:
    // Every method returns the object, so a whole archive can be written as one chained expression
    // that ends in .bytes.
    TableBytes& U8(uint8_t value)
    {
        bytes.push_back(static_cast<char>(value));
        return *this;
    }
    TableBytes& U16(uint16_t value) { return U8(static_cast<uint8_t>(value)).U8(static_cast<uint8_t>(value >> 8)); }
    // Takes 64 bits so that a test can pass 0xFFFFFFFF as readily as -1; both end up as the bytes
    // FF FF FF FF. Only the low 32 bits are kept, and the low half goes first, so 17 becomes 11 00
    // 00 00.
    TableBytes& I32(int64_t value)
    {
        const auto bits = static_cast<uint32_t>(value);
        return U16(static_cast<uint16_t>(bits)).U16(static_cast<uint16_t>(bits >> 16));
    }
    TableBytes& Text(const std::string& text)
    {
        bytes += text;
        return *this;
    }
    // A 16-bit length, then the characters with no terminator: "a.txt" takes 2 + 5 = 7 bytes. The
    // table sizes given by hand in the tests count on this.
    TableBytes& Path(const std::string& path) { return U16(static_cast<uint16_t>(path.size())).Text(path); }
    // Tag, table size, version 2, flags byte (extended), entry count.
    TableBytes& Header(int64_t tableSize, int32_t count, bool extended = true)
    {
        // The table size is whatever the caller says and is not worked out here, which lets tests
        // state a wrong one. A true size counts from the tag to the end of the last entry: 4 + 4 +
        // 4 + 1 + 4 = 17 for the header alone.
        return Text("ZMPK").I32(tableSize).I32(2).U8(extended ? 1 : 0).I32(count);
    }
    // An extended entry in the pak: path, flags (in pak, plus uncompressed size when given),
    // [uncompressed size], time, offset, stored size.
    TableBytes& Entry(const std::string& path, int64_t offset, int64_t storedSize, int64_t uncompressed = 0,
                      int32_t fileTime = 0)
    {
        // Bit 0x08 says the file is in the pak and 0x04 that an uncompressed size follows. After
        // the path, a stored entry therefore takes 1 + 12 bytes and a compressed one 1 + 16. An
        // uncompressed size of 0 means stored, so this helper cannot write a compressed entry that
        // claims 0 bytes.
        Path(path).U8(uncompressed != 0 ? 0x0C : 0x08);
        if (uncompressed != 0)
            I32(uncompressed);
        return I32(fileTime).I32(offset).I32(storedSize);
    }

    std::string bytes;
};

using test::ReadAll;

// 4,000 bytes of noise and 60 zero bytes: deflate saves about 1 % of it.
std::string HardlyShrinking()
{
    std::string bytes;
    uint32_t state = 12345;
    for (int i = 0; i < 4000; ++i) {
        // A linear congruential generator with a fixed seed, so that each run tests the same
        // bytes. Unsigned arithmetic wraps by definition, and the top byte is used because the low
        // bits of such a generator repeat after short periods.
        state = state * 1664525u + 1013904223u;
        bytes.push_back(static_cast<char>(state >> 24));
    }
    // The run of zeros is the only part deflate can shorten, which gives the small saving: the
    // packed form is smaller than the file, yet not by enough for the writer to choose it.
    bytes.append(60, '\0');
    return bytes;
}

std::string Compressed(const std::string& text)
{
    // zlib takes this as the room available and overwrites it with the bytes written. The buffer
    // starts at the worst-case size and is cut to the real length afterwards.
    uLongf length = compressBound(static_cast<uLong>(text.size()));
    std::string packed(length, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(text.data()),
                        static_cast<uLong>(text.size()), 9),
              Z_OK);
    packed.resize(length);
    return packed;
}

// Makes a folder the current one for the life of the object.
class CurrentFolderScope {
public:
    // The old folder is stored in the initializer list, before the body changes it. Copying is
    // deleted because a second object would switch the folder back a second time.
    explicit CurrentFolderScope(const std::string& folder)
        : previous(host::GetCurrentFolder())
    {
        EXPECT_TRUE(host::ChangeCurrentFolder(folder));
    }
    ~CurrentFolderScope() { EXPECT_TRUE(host::ChangeCurrentFolder(previous)); }
    CurrentFolderScope(const CurrentFolderScope&) = delete;
    CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

private:
    std::string previous;
};

// Holds the temporary folder and a table separate from the global one, so that most tests can load
// archives without touching the program-wide table. Each test gets a fresh fixture.
class VornFileTablePakTest : public ::testing::Test {
protected:
    ~VornFileTablePakTest() override
    {
        // A destructor's body runs before the members are destroyed, so the pak is taken out while
        // the table it was created over still exists. Clearing the shared state here also covers
        // tests that stop early at a failed assertion.
        SetPakInterface(nullptr);
        VornFileTable::ResetGlobalForTesting();
    }

    // The archive's table loaded, and a pak over it installed; the table lives in the fixture.
    void InstallLocal(const std::string& archivePath, int32_t tableOffset = 0)
    {
        // ASSERT macros work only in functions that return void. The helpers below that return
        // strings use EXPECT, or "(missing)", instead.
        ASSERT_TRUE(table.Load(archivePath, tableOffset));
        std::unique_ptr<VornFileTablePak> pak = VornFileTablePak::Create(table, archivePath, tableOffset);
        ASSERT_NE(pak, nullptr);
        SetPakInterface(std::move(pak));
    }

    std::string OpenAndRead(const std::string& name, const char* mode = "rb")
    {
        // PakOpen hands back a raw pointer, so each opened file needs its PakClose. A null result
        // becomes "(missing)", which lets tables of expected values state failure and contents in
        // the same column.
        PFILE* file = PakOpen(name, mode);
        if (file == nullptr)
            return "(missing)";
        std::string contents = ReadAll(*file);
        PakClose(file);
        return contents;
    }

    // The file through PakReadWhole: asked once for its size, then read into room just enough.
    // Asking for the size reads nothing, so a damaged entry fails only at the read.
    static std::string ReadWhole(const std::string& name)
    {
        // A null buffer with no room asks for the size, and a negative answer means there is no
        // such file. An empty file answers 0 and goes on to the second call, so it gives "" and
        // not "(missing)".
        const int64_t size = PakReadWhole(name, nullptr, 0);
        if (size < 0)
            return "(missing)";
        std::string contents(static_cast<size_t>(size), '\0');
        if (PakReadWhole(name, contents.data(), contents.size()) != size)
            return "(missing)";
        return contents;
    }

    // A writer failure is reported through EXPECT with the writer's message, and the path is
    // returned all the same; loading the archive then fails in the caller.
    std::string WriteArchive(const PakWriter& writer, const std::string& name = "game.pak")
    {
        std::string error;
        EXPECT_TRUE(writer.WriteFileTablePak(temp.path + name, error)) << error;
        return temp.path + name;
    }

    test::TempFolder temp {"vorn-filetable"};
    VornFileTable table;
};

// Takes a folder through writer, table and pak and compares every file in three ways of reading.
// The files cover the writer's choices: text that shrinks, images with known sizes, an empty file,
// and two for which compression is not worthwhile.
TEST_F(VornFileTablePakTest, ServesEveryFileOfAFolderBuiltByTheWriter)
{
    std::string params = "<params>\r\n";
    for (int i = 0; i < 200; ++i)
        params += "  <param name=\"key" + std::to_string(i) + "\" value=\"" + std::to_string(i * 7) + "\"/>\r\n";
    params += "</params>\r\n";
    std::string png = "\x89PNG\r\n\x1A\n";
    // The length is given because a literal with zero bytes inside would otherwise end at the
    // first one. The 16 bytes are chunk length, chunk name, width and height, with the numbers
    // big-endian: 0x28 is 40 and 0x1E is 30.
    png += std::string("\0\0\0\x0DIHDR\0\0\0\x28\0\0\0\x1E", 16); // width 40, height 30
    png += "\x08\x06\x91\x5B\x37";
    const std::map<std::string, std::string> files = {
        {"properties/params.xml", params},
        {"images/pic.png", png},
        {"images/Anim.gif", std::string("GIF89a\x03\x00\x02\x00", 10)},
        {"crlf.txt", "a\r\nb"},
        {"empty.txt", ""},
        {"hardly.ogg", HardlyShrinking()},
    };
    std::filesystem::create_directories(temp.path + "data/properties");
    std::filesystem::create_directories(temp.path + "data/images");
    for (const auto& [name, contents] : files)
        temp.Write("data/" + name, contents);
    PakWriter writer;
    std::string error;
    ASSERT_TRUE(writer.AddFolder(temp.path + "data/", error)) << error;
    InstallLocal(WriteArchive(writer));

    for (const auto& [name, contents] : files) {
        SCOPED_TRACE(name);
        EXPECT_EQ(OpenAndRead(name), contents);
        EXPECT_EQ(OpenAndRead(name, "rt"), contents) << "Read keeps carriage returns in text mode";
        EXPECT_EQ(ReadWhole(name), contents);
    }

    const VornFileTableInfo* xml = table.Find("properties/params.xml");
    ASSERT_NE(xml, nullptr);
    // A nonzero uncompressed size is what marks an entry as compressed; a stored one has 0 there
    // and its length in storedSize.
    EXPECT_EQ(xml->uncompressedSize, params.size());
    EXPECT_LT(xml->storedSize, static_cast<int32_t>(params.size()));
    // These 4 bytes cannot shrink: a zlib stream spends 2 bytes on its header and 4 on its
    // checksum before any data.
    const VornFileTableInfo* crlf = table.Find("crlf.txt");
    ASSERT_NE(crlf, nullptr);
    EXPECT_EQ(crlf->uncompressedSize, 0u) << "a file that does not shrink is stored";
    const VornFileTableInfo* hardly = table.Find("hardly.ogg");
    ASSERT_NE(hardly, nullptr);
    EXPECT_EQ(hardly->uncompressedSize, 0u) << "a file deflate shrinks by about 1 % is stored";
    // The image loader takes picture sizes from the table without decoding.
    const VornFileTableInfo* pic = table.Find("IMAGES/PIC.PNG");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->imageWidth, 40);
    EXPECT_EQ(pic->imageHeight, 30);
    const VornFileTableInfo* gif = table.Find("images/anim.gif");
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->imageWidth, 3);
    EXPECT_EQ(gif->imageHeight, 2);
    EXPECT_EQ(table.Find("properties/params.xml")->imageWidth, 0);

    // Text mode: a compressed entry becomes a text memory file, a stored one a text window.
    char line[64];
    // Line reading in text mode turns "\r\n" into "\n", while the loop above shows that plain
    // reads in "rt" leave it alone. Both kinds of entry need the check because they are served by
    // different file classes.
    PFILE* compressed = PakOpen("properties/params.xml", "r");
    ASSERT_NE(compressed, nullptr);
    EXPECT_NE(dynamic_cast<MemFileAscii*>(compressed), nullptr);
    ASSERT_NE(compressed->GetS(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "<params>\n");
    PakClose(compressed);
    PFILE* stored = PakOpen("crlf.txt", "r");
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->GetS(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "a\n");
    PakClose(stored);
}

// Pins the archive's exact bytes, which the round trip above cannot do: a writer and a reader that
// changed in the same wrong way would still agree with each other.
TEST_F(VornFileTablePakTest, WriterOutputMatchesTheHandWrittenLayout)
{
    struct Row {
        const char* name;
        std::map<std::string, std::string> files;
        std::string expected;
    };
    const Row rows[] = {
        {"empty table", {}, TableBytes().Header(17, 0).bytes},
        {"one stored entry",
         {{"a.txt", "hi"}},
         TableBytes()
             .Text("ZMPK")
             .I32(37) // table size: 17 + path 7 + flags 1 + time, offset, size 12
             .I32(2)  // version
             .U8(0x01) // extended
             .I32(1)  // one entry
             .Path("a.txt")
             .U8(0x08)  // in pak
             .I32(1000) // file time
             .I32(0)    // offset from the end of the table
             .I32(2)    // stored size
             .Text("hi")
             .bytes},
        {"an image",
         {{"p.gif", std::string("GIF87a\x03\x01\x02\x00", 10)}},
         TableBytes()
             .Header(41, 1) // 17 + path 7 + flags 1 + width, height 4 + time, offset, size 12
             .Path("p.gif")
             .U8(0x0B)  // width, height, in pak
             .U16(259)  // width
             .U16(2)    // height
             .I32(1000) // file time
             .I32(0)
             .I32(10)
             .Text(std::string("GIF87a\x03\x01\x02\x00", 10))
             .bytes},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PakWriter writer;
        // Without this the bytes could depend on what zlib produces. Stored contents keep the
        // expected archives fully predictable.
        writer.SetCompression(false);
        for (const auto& [name, contents] : row.files)
            writer.AddFile(name, std::vector<uint8_t>(contents.begin(), contents.end()), 1000);
        std::vector<uint8_t> archive;
        std::string error;
        ASSERT_TRUE(writer.BuildFileTablePak(archive, error)) << error;
        EXPECT_EQ(std::string(archive.begin(), archive.end()), row.expected);
    }
}

// Install works on the global table, unlike the fixture's InstallLocal. It succeeds once, and a
// second attempt is refused even for the same archive.
TEST_F(VornFileTablePakTest, InstallLoadsTheProgramWideTableOnce)
{
    PakWriter writer;
    writer.AddFile("a.txt", {'a'}, 5);
    const std::string archive = WriteArchive(writer);
    ASSERT_TRUE(VornFileTablePak::Install(archive, 0));
    ASSERT_NE(VornFileTable::GetGlobal(), nullptr);
    EXPECT_NE(dynamic_cast<VornFileTablePak*>(GetPakInterface()), nullptr);
    EXPECT_EQ(OpenAndRead("a.txt"), "a");
    EXPECT_FALSE(VornFileTable::CreateGlobal(archive, 0)) << "the table is never replaced";
    EXPECT_FALSE(VornFileTablePak::Install(archive, 0));

    // The reset also removes the installed pak. The failed install that follows then starts from
    // nothing and must leave no global table behind.
    VornFileTable::ResetGlobalForTesting();
    EXPECT_EQ(GetPakInterface(), nullptr);
    EXPECT_FALSE(VornFileTablePak::Install(temp.path + "missing.pak", 0));
    EXPECT_EQ(VornFileTable::GetGlobal(), nullptr);
}

// Without the extended flag an entry is only a path and a flags byte, so the table is 17 + 7 + 1 =
// 25 bytes. Install answers false and installs no pak, yet the global table stays loaded and can
// still be searched.
TEST_F(VornFileTablePakTest, ATableThatIsNotExtendedIsLoadedButServesNothing)
{
    const std::string path = temp.Write("plain.pak", TableBytes()
                                                         .Header(25, 1, false)
                                                         .Path("a.txt")
                                                         .U8(0x08) // in pak, but no position without the extended flag
                                                         .Text("a")
                                                         .bytes);
    EXPECT_FALSE(VornFileTablePak::Install(path, 0));
    EXPECT_EQ(GetPakInterface(), nullptr);
    ASSERT_NE(VornFileTable::GetGlobal(), nullptr);
    const VornFileTableInfo* info = VornFileTable::GetGlobal()->Find("A.TXT");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->inPak);
    EXPECT_EQ(info->storedSize, 0);
}

// Zero entries is a valid table, and a pak over it is created as usual. Every lookup misses and
// goes on to the disk.
TEST_F(VornFileTablePakTest, AnEmptyExtendedTableServesEverythingFromTheDisk)
{
    InstallLocal(WriteArchive(PakWriter()));
    const std::string disk = temp.Write("disk.txt", "from disk");
    EXPECT_EQ(OpenAndRead(disk), "from disk");
    EXPECT_EQ(GetFileDate(disk), GetDiskFileDate(disk));
    EXPECT_EQ(OpenAndRead(temp.path + "missing.txt"), "(missing)");
}

// A component followed by ".." is dropped together with it, and the result is compared without
// regard to case. "A/B/x/../C.TXT" becomes "A/B/C.TXT" and matches "a/b/c.txt";
// "images/a/c/../../b.png" needs two such steps. Backslashes do not count as separators, and a
// trailing slash is not removed.
TEST_F(VornFileTablePakTest, FindResolvesParentStepsAndIgnoresCase)
{
    table.entries["IMAGES/B.PNG"].inPak = true;
    table.entries["a/b/c.txt"].inPak = true;
    struct Row {
        const char* path;
        const char* found; // null: no entry
    };
    static const Row rows[] = {
        {"images/b.png", "IMAGES/B.PNG"},
        {"images/a/../b.png", "IMAGES/B.PNG"},
        {"images/a/c/../../b.png", "IMAGES/B.PNG"},
        {"images\\a\\..\\b.png", nullptr},
        {"x/../images/b.png", nullptr}, // a ".." after the first component stays
        {"/../images/b.png", nullptr},
        {"../images/b.png", nullptr},
        {"A/B/x/../C.TXT", "a/b/c.txt"},
        {"a/b/c.txt/", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const VornFileTableInfo* info = table.Find(row.path);
        if (row.found == nullptr)
            EXPECT_EQ(info, nullptr);
        else
            EXPECT_EQ(info, &table.entries.find(row.found)->second);
    }
}

TEST_F(VornFileTablePakTest, WriteModesAndLooseFilesGoToTheDisk)
{
    PakWriter writer;
    writer.AddFile("a.txt", {'p', 'a', 'k'}, 5);
    InstallLocal(WriteArchive(writer));
    // Relative names such as "loose.txt" reach the disk through the current folder, so it has to
    // be the temporary one while they are tested.
    CurrentFolderScope inTemp(temp.path);
    temp.Write("loose.txt", "loose");

    PakInterface* pak = GetPakInterface();
    // With true as the last argument only the pak may answer, so a write mode gives null, as does
    // a file that is only on the disk. With false the disk may be used.
    EXPECT_EQ(pak->FOpen("a.txt", "w", true), nullptr);
    std::unique_ptr<PFILE> written = pak->FOpen("a.txt", "w", false);
    ASSERT_NE(written, nullptr) << "mode w opens the disk even though the entry exists";
    // Closes the file before the reads below. Opening it for writing left an empty a.txt on the
    // disk, so reading "pak" afterwards shows that the entry wins over a disk file of the same
    // name.
    written.reset();
    EXPECT_TRUE(std::filesystem::exists(temp.path + "a.txt"));
    EXPECT_EQ(OpenAndRead("a.txt"), "pak");
    EXPECT_EQ(OpenAndRead("loose.txt"), "loose");
    EXPECT_EQ(ReadWhole("loose.txt"), "loose");
    EXPECT_EQ(pak->FOpen("loose.txt", "rb", true), nullptr);

    VornFileTablePak::SetLooseFilesAllowed(false);
    EXPECT_EQ(OpenAndRead("loose.txt"), "(missing)");
    EXPECT_EQ(ReadWhole("loose.txt"), "(missing)");
    EXPECT_EQ(ReadWhole(temp.path + "loose.txt"), "loose");
    EXPECT_EQ(GetFileDate("loose.txt"), 0);
    EXPECT_EQ(OpenAndRead(temp.path + "loose.txt"), "loose") << "full paths may still come from the disk";
    EXPECT_NE(GetFileDate(temp.path + "loose.txt"), 0);
    EXPECT_EQ(OpenAndRead("a.txt"), "pak");
    // The setting is static and the fixture does not restore it, so leaving it off would carry
    // over into later tests in the same process.
    VornFileTablePak::SetLooseFilesAllowed(true);
    EXPECT_TRUE(VornFileTablePak::GetLooseFilesAllowed());
    EXPECT_EQ(OpenAndRead("loose.txt"), "loose");
}

TEST_F(VornFileTablePakTest, StoredEntriesAreLocatedAsPiecesAndCompressedOnesInflated)
{
    // Text from a small alphabet: it compresses, but to far more than one read chunk; the huge
    // one to over a mebibyte, more than a reader keeps from one entry to the next.
    const auto smallAlphabet = [](size_t size) {
        std::vector<uint8_t> text(size);
        uint32_t seed = 1;
        for (uint8_t& byte : text) {
            seed = seed * 1664525u + 1013904223u;
            // The top byte modulo 16 gives the letters a to p, about 4 bits of information in each
            // byte. Deflate can therefore roughly halve the text but not do much better: 300,000
            // bytes stay well above 100,000, and 2,600,000 stay above 1,048,576.
            byte = static_cast<uint8_t>('a' + (seed >> 24) % 16);
        }
        return text;
    };
    const std::vector<uint8_t> large = smallAlphabet(300'000);
    const std::vector<uint8_t> huge = smallAlphabet(2'600'000);
    PakWriter writer;
    writer.AddFile("stored.bin", {1, 2, 3}, 5);
    writer.AddFile("packed.txt", std::vector<uint8_t>(1000, 'z'), 5);
    writer.AddFile("large.txt", large, 5);
    writer.AddFile("huge.txt", huge, 5);
    const std::string archive = WriteArchive(writer);
    InstallLocal(archive);

    std::string path;
    int32_t offset = 0;
    int32_t size = 0;
    // LocatePiece gives a position from the start of the archive file, while the table counts
    // offsets from its own end. Reading the archive at that position checks the conversion.
    ASSERT_TRUE(GetPakInterface()->LocatePiece("stored.bin", path, offset, size));
    EXPECT_EQ(path, archive);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(test::ReadFile(archive).substr(static_cast<size_t>(offset), 3), "\x01\x02\x03");
    EXPECT_FALSE(GetPakInterface()->LocatePiece("packed.txt", path, offset, size))
        << "compressed bytes are not the file's bytes";
    EXPECT_FALSE(GetPakInterface()->LocatePiece("missing.txt", path, offset, size));
    EXPECT_EQ(OpenAndRead("packed.txt"), std::string(1000, 'z'));
    // These assertions guard the test's premise: if the text packed smaller or were stored, the
    // reads below would pass without reaching the large compressed path.
    ASSERT_GT(table.Find("large.txt")->storedSize, 100'000);
    ASSERT_NE(table.Find("large.txt")->uncompressedSize, 0u);
    EXPECT_EQ(OpenAndRead("large.txt"), std::string(large.begin(), large.end()));
    ASSERT_GT(table.Find("huge.txt")->storedSize, 1 << 20);
    // Entries of every size in turn: each reads whole whatever was read before it.
    for (int round = 0; round < 2; ++round) {
        // Huge, then small, then large, and in the second round huge again, so that both growing
        // and shrinking sizes follow one another.
        EXPECT_EQ(OpenAndRead("huge.txt"), std::string(huge.begin(), huge.end()));
        EXPECT_EQ(OpenAndRead("packed.txt"), std::string(1000, 'z'));
        EXPECT_EQ(OpenAndRead("large.txt"), std::string(large.begin(), large.end()));
    }
}

// A pak may be handed a table loaded from another archive: entries that lie past the end of the
// archive it serves read as missing, however they would be reached, and those inside it read.
TEST_F(VornFileTablePakTest, EntriesPastTheEndOfTheServedArchiveReadAsMissing)
{
    PakWriter writer;
    writer.AddFile("a_first.txt", std::vector<uint8_t>(5000, 'a'), 5);
    writer.AddFile("b_stored.bin", {1, 2, 3, 4}, 5);
    writer.AddFile("c_last.txt", std::vector<uint8_t>(5000, 'c'), 5);
    const std::string archive = WriteArchive(writer);
    // The table has to come from the whole archive, because loading the cut one is refused: its
    // last entry lies past the end. InstallLocal uses one path for both steps, so the pak is
    // created by hand here.
    ASSERT_TRUE(table.Load(archive, 0));
    const VornFileTableInfo* last = table.Find("c_last.txt");
    ASSERT_NE(last, nullptr);
    // Makes sure the cut falls in a compressed entry, whose missing tail cannot simply be read as
    // a shorter file.
    ASSERT_NE(last->uncompressedSize, 0u);
    // Cut inside the last entry.
    const std::string whole = test::ReadFile(archive);
    const std::string cut = temp.Write("cut.pak", whole.substr(0, whole.size() - 3));
    std::unique_ptr<VornFileTablePak> pak = VornFileTablePak::Create(table, cut, 0);
    ASSERT_NE(pak, nullptr);
    SetPakInterface(std::move(pak));

    EXPECT_EQ(OpenAndRead("a_first.txt"), std::string(5000, 'a'));
    EXPECT_EQ(ReadWhole("a_first.txt"), std::string(5000, 'a'));
    EXPECT_EQ(ReadWhole("b_stored.bin"), "\x01\x02\x03\x04");
    EXPECT_EQ(OpenAndRead("c_last.txt"), "(missing)");
    EXPECT_EQ(ReadWhole("c_last.txt"), "(missing)");
}

// PakReadWhole returns the full size even when the room is too small, and then writes nothing. A
// caller must compare the result with its room before using the buffer.
TEST_F(VornFileTablePakTest, ReadWholeFillsOnlyRoomLargeEnough)
{
    PakWriter writer;
    writer.AddFile("packed.txt", std::vector<uint8_t>(1000, 'z'), 5);
    writer.AddFile("stored.bin", {1, 2, 3}, 5);
    InstallLocal(WriteArchive(writer));
    const std::string disk = temp.Write("disk.txt", "from disk");
    struct Row {
        std::string name;
        int64_t size;
    };
    const Row rows[] = {{"packed.txt", 1000}, {"stored.bin", 3}, {disk, 9}, {"missing.txt", -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The filler 0xEE occurs in none of the files, so any byte written shows up. At least one
        // byte is allocated so that the missing file, whose size is -1, still gets a real buffer.
        std::vector<uint8_t> room(static_cast<size_t>(std::max<int64_t>(row.size, 1)), 0xEE);
        if (row.size > 0) {
            EXPECT_EQ(PakReadWhole(row.name, room.data(), room.size() - 1), row.size) << "one byte short";
            EXPECT_EQ(room, std::vector<uint8_t>(room.size(), 0xEE)) << "nothing is read into too little room";
        }
        EXPECT_EQ(PakReadWhole(row.name, room.data(), room.size()), row.size);
    }
    EXPECT_EQ(ReadWhole("stored.bin"), "\x01\x02\x03");

    SetPakInterface(nullptr);
    EXPECT_EQ(ReadWhole(disk), "from disk") << "without a pak the disk serves it";
    EXPECT_EQ(ReadWhole("packed.txt"), "(missing)");
}

TEST_F(VornFileTablePakTest, ATableFurtherInTheFileIsReadAtItsOffset)
{
    PakWriter writer;
    writer.AddFile("a.txt", std::vector<uint8_t>(300, 'a'), 5);
    writer.AddFile("b.txt", {'b'}, 5);
    std::vector<uint8_t> archive;
    std::string error;
    ASSERT_TRUE(writer.BuildFileTablePak(archive, error)) << error;
    // The prefix is 8 bytes, matching the table offset below. Entry offsets count from the end of
    // the table, so offset 0 lies at 8 plus the table size; leaving out the 8 would read inside
    // the table.
    const std::string path = temp.Write("embedded.pak", "PREFIX.." + std::string(archive.begin(), archive.end()));
    InstallLocal(path, 8);
    EXPECT_EQ(OpenAndRead("a.txt"), std::string(300, 'a'));
    EXPECT_EQ(OpenAndRead("b.txt"), "b");
}

// Each row breaks one rule of a small archive. A size of 37 is the header plus one stored entry of
// 20 bytes, and 41 adds the 4 bytes of an uncompressed size. The offset 0x7FFFFFF0 plus 0x20 makes
// 0x80000010, which does not fit a signed 32-bit number, so a sum formed in 32 bits could slip
// past the check against the end.
TEST_F(VornFileTablePakTest, MalformedTablesFailToLoad)
{
    struct Row {
        const char* name;
        std::string bytes;
        int32_t tableOffset;
    };
    const Row rows[] = {
        {"empty file", "", 0},
        {"wrong tag", TableBytes().Text("ZMPX").I32(17).I32(2).U8(1).I32(0).bytes, 0},
        {"header cut short", TableBytes().Text("ZMPK").U16(17).bytes, 0},
        {"table size below the header", TableBytes().Header(16, 0).U8(0).bytes, 0},
        {"table size of 0", TableBytes().Header(0, 0).bytes, 0},
        {"table size past the end", TableBytes().Header(18, 0).bytes, 0},
        {"version 3", TableBytes().Text("ZMPK").I32(17).I32(3).U8(1).I32(0).bytes, 0},
        {"version 1", TableBytes().Text("ZMPK").I32(17).I32(1).U8(1).I32(0).bytes, 0},
        {"more entries than the table holds", TableBytes().Header(37, 2).Entry("a.txt", 0, 1).Text("a").bytes, 0},
        {"entry count -1", TableBytes().Header(17, -1).bytes, 0},
        {"entry count -1 before an entry", TableBytes().Header(37, -1).Entry("a.txt", 0, 1).Text("a").bytes, 0},
        {"entry count of the int32 minimum", TableBytes().Header(17, INT32_MIN).bytes, 0},
        {"entry cut short", TableBytes().Header(33, 1).Path("a.txt").U8(0x08).I32(0).I32(0).bytes, 0},
        {"negative offset", TableBytes().Header(37, 1).Entry("a.txt", -1, 1).Text("a").bytes, 0},
        {"negative stored size", TableBytes().Header(37, 1).Entry("a.txt", 0, -1).Text("a").bytes, 0},
        {"entry past the end", TableBytes().Header(37, 1).Entry("a.txt", 0, 10).Text("12345").bytes, 0},
        {"offset past the end", TableBytes().Header(37, 1).Entry("a.txt", 6, 0).Text("12345").bytes, 0},
        {"offset and size past 2 GiB",
         TableBytes().Header(37, 1).Entry("a.txt", 0x7FFFFFF0, 0x20).Text("12345").bytes, 0},
        {"inflated size above 256 MiB",
         TableBytes().Header(41, 1).Entry("a.txt", 0, 1, 256 * 1024 * 1024 + 1).Text("a").bytes, 0},
        {"inflated size that is negative as int32",
         TableBytes().Header(41, 1).Entry("a.txt", 0, 1, 0xFFFFFFFF).Text("a").bytes, 0},
        {"table offset past the end", TableBytes().Header(17, 0).bytes, 100},
        {"negative table offset", TableBytes().Header(17, 0).bytes, -1},
        {"table offset inside the header", TableBytes().Header(17, 0).bytes, 4},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = temp.Write("bad" + std::to_string(index++) + ".pak", row.bytes);
        // An entry planted before each load shows that a refused load empties the table and does
        // not leave old entries beside a failure.
        table.entries["left.over"].inPak = true;
        EXPECT_FALSE(table.Load(path, row.tableOffset));
        EXPECT_TRUE(table.entries.empty());
        // A damaged archive is never installed as an empty one.
        EXPECT_FALSE(VornFileTablePak::Install(path, row.tableOffset));
        EXPECT_EQ(GetPakInterface(), nullptr);
        EXPECT_EQ(VornFileTable::GetGlobal(), nullptr);
    }
    EXPECT_FALSE(table.Load(temp.path + "missing.pak", 0));
    EXPECT_FALSE(table.Load(temp.path, 0)) << "a folder is not an archive";

    // Whoever syncs a table directly learns why it was refused.
    const std::string negativeText = TableBytes().Header(17, -1).bytes;
    const std::vector<uint8_t> negativeCount(negativeText.begin(), negativeText.end());
    DataSync sync;
    sync.InitReadVector(negativeCount);
    try {
        // Load answers only false for these same bytes, while Sync throws with the reason.
        // ADD_FAILURE catches the case in which nothing is thrown.
        table.Sync(sync);
        ADD_FAILURE() << "a negative entry count was accepted";
    } catch (const KelException& exception) {
        EXPECT_STREQ(exception.what(), "Invalid FileTable entry count.");
    }

    // The limits themselves are fine.
    const std::string edge = temp.Write(
        "edge.pak",
        TableBytes().Header(65, 2).Entry("big.txt", 0, 2, 256 * 1024 * 1024).Entry("end.txt", 5, 0).Text("12345").bytes);
    EXPECT_TRUE(table.Load(edge, 0));
    EXPECT_EQ(table.entries.size(), 2u);
}

TEST_F(VornFileTablePakTest, ACompressedEntryThatCannotBeInflatedOpensAsNull)
{
    const std::string packed = Compressed("hello");
    const auto size = static_cast<int64_t>(packed.size());
    const std::string contents = packed + "junk";
    TableBytes bytes;
    // Paths here have 7 characters, so each compressed entry takes 2 + 7 + 1 + 16 = 26 bytes and
    // the table 17 + 130 = 147. The entries share one stream and differ only in the range and size
    // they claim; leaving off 2 bytes cuts into the 4-byte checksum at its end.
    bytes.Header(17 + 5 * (2 + 7 + 1 + 16), 5)
        .Entry("bad.txt", size, 4, 5)        // garbage
        .Entry("big.txt", 0, size, 6)        // inflates to fewer bytes than it claims
        .Entry("cut.txt", 0, size - 2, 5)    // the stream is cut short
        .Entry("ok_.txt", 0, size, 5)
        .Entry("end.txt", 0, size + 4, 5)    // bytes after the end of the stream are ignored
        .Text(contents);
    InstallLocal(temp.Write("z.pak", bytes.bytes));
    CurrentFolderScope inTemp(temp.path);
    // A readable file of the same name lies in the current folder, so the expected "(missing)"
    // shows that a damaged entry hides the disk file.
    temp.Write("bad.txt", "on disk");

    struct Row {
        const char* name;
        const char* expected;
    };
    const Row rows[] = {
        {"bad.txt", "(missing)"}, // no fall back to the disk
        {"big.txt", "(missing)"},
        {"cut.txt", "(missing)"},
        {"ok_.txt", "hello"},
        {"end.txt", "hello"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(OpenAndRead(row.name), row.expected);
        EXPECT_EQ(ReadWhole(row.name), row.expected);
    }

    // Rewrites the installed archive with its table only. The table in memory still lists the
    // entry, so the failure has to be noticed when the bytes are read.
    temp.Write("z.pak", bytes.bytes.substr(0, bytes.bytes.size() - contents.size()));
    EXPECT_EQ(OpenAndRead("ok_.txt"), "(missing)") << "the archive was cut short after its table was loaded";
    EXPECT_EQ(ReadWhole("ok_.txt"), "(missing)");
}

// zlib's stream with the given window bits, optionally primed with a preset dictionary.
std::string CompressedWith(const std::string& text, int windowBits, const std::string& dictionary = "")
{
    // Zeroed fields make zlib use its own allocation functions. The dictionary has to be set after
    // initialization and before the first deflate call, as it changes the header.
    z_stream stream {};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    if (!dictionary.empty()) {
        EXPECT_EQ(deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary.data()),
                                       static_cast<uInt>(dictionary.size())),
                  Z_OK);
    }
    std::string packed(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    // The output has room for deflateBound's worst case, so a single call with Z_FINISH completes
    // the stream. total_out is read before deflateEnd releases the state.
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

// Entries are inflated whole where their header declares the full window and through zlib's
// stream otherwise; either way the answer is zlib's.
TEST_F(VornFileTablePakTest, EveryWindowSizeInflatesAndDamagedStreamsAreRefused)
{
    // Over 16 KiB stored, so the stream is read in several chunks, with repeats near and far.
    std::string text;
    // The line number repeats every 997 lines of about 28 bytes, or some 28,000 bytes. That is
    // within reach of the 32 KiB window and far outside the 512 bytes of the small one.
    for (int i = 0; text.size() < 200000; ++i)
        text += "line " + std::to_string(i % 997) + " of the menu, " + std::to_string(i * 7919 % 65521) + "\n";
    const std::string full = CompressedWith(text, 15);
    const std::string small = CompressedWith(text, 9);
    // The high four bits of a zlib stream's first byte hold the window bits minus 8: 15 gives 7
    // and 9 gives 1. This confirms that the two streams really declare different windows.
    ASSERT_EQ(static_cast<uint8_t>(full[0]) >> 4, 7);
    ASSERT_EQ(static_cast<uint8_t>(small[0]) >> 4, 1);
    std::string badSum = full;
    // Flips the lowest bit of the checksum's last byte. The data still inflates in full, so only
    // the comparison of checksums can refuse it.
    badSum.back() = static_cast<char>(badSum.back() ^ 1);
    const std::string withDictionary = CompressedWith("hello", 15, "hello");

    struct Row {
        std::string path;
        std::string stored;
        int64_t inflatedSize;
        std::string expected;
    };
    const Row rows[] = {
        {"full.txt", full, static_cast<int64_t>(text.size()), text},
        {"smal.txt", small, static_cast<int64_t>(text.size()), text},
        {"long.txt", full, static_cast<int64_t>(text.size()) - 1, "(missing)"}, // makes more than it claims
        {"sums.txt", badSum, static_cast<int64_t>(text.size()), "(missing)"},  // Adler-32 does not match
        {"dict.txt", withDictionary, 5, "(missing)"},                          // needs a preset dictionary
    };
    TableBytes bytes;
    std::string contents;
    bytes.Header(17 + 5 * (2 + 8 + 1 + 16), 5);
    for (const Row& row : rows) {
        // The offset is the amount of content gathered so far, so it has to be taken before this
        // row's bytes are appended.
        bytes.Entry(row.path, static_cast<int64_t>(contents.size()), static_cast<int64_t>(row.stored.size()),
                    row.inflatedSize);
        contents += row.stored;
    }
    bytes.Text(contents);
    InstallLocal(temp.Write("w.pak", bytes.bytes));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // Compared as a truth value, so that a failure does not print two texts of 200,000
        // characters.
        EXPECT_TRUE(OpenAndRead(row.path) == row.expected);
        EXPECT_TRUE(ReadWhole(row.path) == row.expected);
    }
}

TEST_F(VornFileTablePakTest, TimesComeFromTheEntryOrTheDisk)
{
    const std::string path = temp.Write("t.pak", TableBytes()
                                                     .Header(17 + 2 * (2 + 7 + 1 + 12), 2)
                                                     .Entry("new.txt", 0, 0, 0, 1'000'000'000)
                                                     .Entry("old.txt", 0, 0, 0, 0)
                                                     .bytes);
    InstallLocal(path);
    PakInterface* pak = GetPakInterface();
    // File times count 100 ns steps from 1601, and the Unix epoch lies at 116,444,736,000,000,000.
    // Adding 1,000,000,000 seconds of 10,000,000 steps each gives the value expected on the next
    // line. The entry with time 0 gets exactly the epoch there, while its Unix time is raised to
    // 1.
    EXPECT_EQ(pak->GetFileTimeUnix("new.txt"), 1'000'000'000);
    EXPECT_EQ(pak->GetFileTime("new.txt"), 126'444'736'000'000'000ULL);
    EXPECT_EQ(pak->GetFileTimeUnix("old.txt"), 1) << "0 would read as a missing file";
    EXPECT_EQ(pak->GetFileTime("old.txt"), 116'444'736'000'000'000ULL);
    EXPECT_TRUE(FileExists("new.txt"));

    const std::string disk = temp.Write("disk.txt", "d");
    EXPECT_EQ(pak->GetFileTimeUnix(disk), GetDiskFileDate(disk));
    EXPECT_EQ(pak->GetFileTime(disk), GetFileWriteTime(disk));
}

TEST_F(VornFileTablePakTest, TheWriterTakesPictureSizesFromImageHeaders)
{
    struct Row {
        const char* name;
        std::string bytes;
        bool known;
        int32_t width;
        int32_t height;
    };
    const std::string png = std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x01\x00\0\0\0\x02", 24);
    // A JPEG frame stores height before width, both big-endian: 0x0030 is 48 and 0x0140 is 320.
    // The row cut to 8 bytes loses the low byte of the width.
    const std::string jpegFrame = std::string("\xFF\xC0\0\x11\x08\0\x30\x01\x40\x03", 10); // 320 x 48
    // The JPEG rows walk the markers before the frame. A segment's length includes its own two
    // bytes, so 4 means two bytes of payload and 0 is invalid. A restart marker has no length at
    // all, and 0xC4 introduces a Huffman table although it lies among the frame markers' values.
    const Row rows[] = {
        {"PNG", png, true, 256, 2},
        {"PNG cut short", png.substr(0, 23), false, 0, 0},
        {"GIF87a", std::string("GIF87a\x10\x00\x20\x00", 10), true, 16, 32},
        {"GIF89a", std::string("GIF89a\xFF\xFF\x01\x00", 10), true, 65535, 1},
        {"GIF cut short", std::string("GIF89a\x10\x00\x20", 9), false, 0, 0},
        {"JPEG", std::string("\xFF\xD8", 2) + jpegFrame, true, 320, 48},
        {"JPEG after an APP0 segment and fill bytes",
         std::string("\xFF\xD8\xFF\xE0\0\x04\x01\x02\xFF\xFF", 10) + jpegFrame, true, 320, 48},
        {"JPEG after a restart marker", std::string("\xFF\xD8\xFF\xD0", 4) + jpegFrame, true, 320, 48},
        {"JPEG with a Huffman table first",
         std::string("\xFF\xD8\xFF\xC4\0\x02", 6) + jpegFrame, true, 320, 48},
        {"JPEG cut in its frame", std::string("\xFF\xD8", 2) + jpegFrame.substr(0, 8), false, 0, 0},
        {"JPEG scan before a frame", std::string("\xFF\xD8\xFF\xDA\0\x02", 6) + jpegFrame, false, 0, 0},
        {"JPEG segment length 0", std::string("\xFF\xD8\xFF\xE0\0\0", 6) + jpegFrame, false, 0, 0},
        {"JPEG segment past the end", std::string("\xFF\xD8\xFF\xE0\x7F\xFF", 6) + jpegFrame, false, 0, 0},
        {"text", "not an image", false, 0, 0},
        {"empty", "", false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int32_t width = 0;
        int32_t height = 0;
        EXPECT_EQ(ReadImageSize(std::vector<uint8_t>(row.bytes.begin(), row.bytes.end()), width, height), row.known);
        if (row.known) {
            EXPECT_EQ(width, row.width);
            EXPECT_EQ(height, row.height);
        }
    }

    // A size beyond the table's 16 bits is left out rather than cut.
    PakWriter writer;
    // The width is 0x00010000 = 65536, one more than 16 bits can hold; cut to 16 bits it would
    // read as 0. The height of 2 would fit, but it is left out as well.
    const std::string wide = std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\x01\x00\x00\0\0\0\x02", 24);
    writer.AddFile("wide.png", std::vector<uint8_t>(wide.begin(), wide.end()), 0);
    InstallLocal(WriteArchive(writer));
    ASSERT_NE(table.Find("wide.png"), nullptr);
    EXPECT_EQ(table.Find("wide.png")->imageWidth, 0);
    EXPECT_EQ(table.Find("wide.png")->imageHeight, 0);
}

TEST_F(VornFileTablePakTest, TheWriterRefusesWhatTheArchivesCannotHold)
{
    std::filesystem::create_directories(temp.path + "data");
    temp.Write("data/a.txt", "lower");
    // The two names are separate files only on a case-sensitive file system, which this case
    // relies on. The table ignores case, so it could not tell them apart.
    temp.Write("data/A.TXT", "upper");
    PakWriter writer;
    writer.AddFile("kept.txt", {'k'}, 0);
    std::string error;
    EXPECT_FALSE(writer.AddFolder(temp.path + "data", error));
    EXPECT_NE(error.find("a.txt"), std::string::npos) << error;
    ASSERT_EQ(writer.GetEntries().size(), 1u) << "a failed folder adds nothing";
    EXPECT_FALSE(writer.AddFolder(temp.path + "missing", error));

    std::vector<uint8_t> archive;
    // Name lengths are checked when an archive is built, not when a file is added, because the two
    // formats have different limits. The same writer therefore fails for one format and succeeds
    // for the other.
    writer.AddFile(std::string(256, 'n'), {'x'}, 0);
    EXPECT_FALSE(writer.BuildScrambledPak(0, archive, error)) << "a scrambled name has at most 255 bytes";
    EXPECT_TRUE(writer.BuildFileTablePak(archive, error)) << error;
    writer.AddFile(std::string(65535, 'p'), {'x'}, 0);
    EXPECT_FALSE(writer.BuildFileTablePak(archive, error)) << "a table path has at most 65,534 bytes";

    // A file name that differs only in case replaces the earlier one, spelling included.
    PakWriter replacing;
    replacing.AddFile("Dir/File.txt", {'1'}, 0);
    // Assigning to the existing key would change the contents and keep the old spelling, so the
    // check on the key below shows that the whole entry was replaced.
    replacing.AddFile("dir/file.TXT", {'2'}, 0);
    ASSERT_EQ(replacing.GetEntries().size(), 1u);
    EXPECT_EQ(replacing.GetEntries().begin()->first, "dir/file.TXT");
    EXPECT_EQ(replacing.GetEntries().begin()->second.bytes, std::vector<uint8_t>{'2'});
}

}  // namespace
}  // namespace Vorn
