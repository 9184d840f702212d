/*
 * Checks how scrambled pak archives are built, opened, searched by name and read. The tests write
 * archives into a temporary folder, either field by field or through PakWriter, add them to a
 * WinPak and read entries back as PFILE objects. The fixture supplies one scramble byte for both
 * sides, taken through an in-memory settings store that is installed before the byte is read. An
 * archive has to be added before its entries can be opened, and a pak installed as the global
 * interface is removed when the test ends.
 */
#include "VornAppFramework/resources/WinPak.h"

#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/resources/EncryptedMemFile.h"
#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/PakWriter.h"
#include "host/fs/Fs.h"
#include "host/settings/Settings.h"
#include "tests/support/TestFolders.h"
#include "ResourcesTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Vorn {
namespace {

constexpr const char* DataKeysKey = "SOFTWARE\\Vorn\\DataKeys";

// An archive's bytes before scrambling, appended field by field.
class PlainArchive {
public:
    PlainArchive& U8(uint8_t value)
    {
        bytes.push_back(static_cast<char>(value));
        return *this;
    }
    PlainArchive& U32(uint32_t value)
    {
        // Low byte first whatever the machine's own order: 0xBAC04AC0 is appended as C0 4A C0 BA.
        for (int shift = 0; shift < 32; shift += 8)
            U8(static_cast<uint8_t>(value >> shift));
        return *this;
    }
    PlainArchive& Text(const std::string& text)
    {
        bytes += text;
        return *this;
    }
    PlainArchive& Header() { return U32(0xBAC04AC0).U32(0); }
    // Flags byte, name length, name, size, file time.
    PlainArchive& Entry(const std::string& name, uint32_t size, uint64_t fileTime = 0)
    {
        // The length field is one byte, so a name may have at most 255. The size is written as
        // given, not checked against any contents, which lets the malformed rows declare more than
        // the archive holds.
        U8(0).U8(static_cast<uint8_t>(name.size())).Text(name).U32(size);
        return U32(static_cast<uint32_t>(fileTime)).U32(static_cast<uint32_t>(fileTime >> 32));
    }
    // 0x80 stands where the next entry's flags byte would be. The contents follow directly in the
    // order of the entries, since an entry carries a size but no offset.
    PlainArchive& End() { return U8(0x80); }

    std::string Scrambled(uint8_t key) const
    {
        // Works on a copy, so the builder stays plain. XOR undoes itself: 0xC0 with key 0x5A gives
        // 0x9A, and 0x9A with 0x5A gives 0xC0 again.
        std::string out = bytes;
        for (char& c : out)
            c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
        return out;
    }

    std::string bytes;
};

using test::ReadAll;

std::vector<uint8_t> ByteVectorOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

class WinPakTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has ended the test early, and before the members are destroyed, so
    // the installed pak is gone while the folder and the store still exist.
    ~WinPakTest() override { SetPakInterface(nullptr); }

    // Opens a file of the pak only, never the disk.
    std::string ReadEntry(WinPak& pak, const std::string& name, const char* mode = "rb")
    {
        std::unique_ptr<PFILE> file = pak.FOpen(name, mode, true);
        return file == nullptr ? "(missing)" : ReadAll(*file);
    }

    std::string WriteArchive(const std::string& name, const PlainArchive& archive)
    {
        return temp.Write(name, archive.Scrambled(key));
    }

    // Members are initialised in this order and destroyed in reverse. The store has to come before
    // the scope that installs it, and the scope before key, which would otherwise be read from
    // whatever settings were in force earlier.
    test::TempFolder temp {"vorn-winpak"};
    host::MemorySettingsStore store;
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(store);
    uint8_t key = GetPakScrambleByte();
};

TEST_F(WinPakTest, ServesEveryFileOfAFolderBuiltByTheWriter)
{
    std::filesystem::create_directories(temp.path + "data/images");
    std::filesystem::create_directories(temp.path + "data/text");
    // Holds each byte value once, so a zero, CR or LF that got lost or altered would show in the
    // comparison.
    std::string binary;
    for (int i = 0; i < 256; ++i)
        binary.push_back(static_cast<char>(i));
    const std::map<std::string, std::string> files = {
        {"images/a.png", binary},
        {"text/lines.txt", "one\r\ntwo\n"},
        {"empty.dat", ""},
        {"Top.TXT", "top"},
    };
    for (const auto& [name, contents] : files)
        temp.Write("data/" + name, contents);

    PakWriter writer;
    std::string error;
    ASSERT_TRUE(writer.AddFolder(temp.path + "data", error)) << error;
    ASSERT_TRUE(writer.WriteScrambledPak(temp.path + "main.pak", key, error)) << error;
    const std::string stored = test::ReadFile(temp.path + "main.pak");
    EXPECT_EQ(stored.find("one\r\ntwo"), std::string::npos) << "contents are scrambled";
    EXPECT_EQ(stored.find("TEXT"), std::string::npos) << "names are scrambled";

    auto owned = std::make_unique<WinPak>();
    ASSERT_TRUE(owned->AddPakFile(temp.path + "main.pak"));
    SetPakInterface(std::move(owned));
    for (const auto& [name, contents] : files) {
        SCOPED_TRACE(name);
        PFILE* file = PakOpen(name, "rb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->GetSize(), static_cast<int32_t>(contents.size()));
        EXPECT_EQ(ReadAll(*file), contents);
        EXPECT_EQ(PakClose(file), 0);
    }
    // Case and separators do not matter.
    EXPECT_EQ(ReadEntry(*static_cast<WinPak*>(GetPakInterface()), "top.txt"), "top");
    EXPECT_EQ(ReadEntry(*static_cast<WinPak*>(GetPakInterface()), "TEXT\\Lines.TXT"), "one\r\ntwo\n");
}

TEST_F(WinPakTest, WriterOutputMatchesTheHandWrittenLayout)
{
    PakWriter writer;
    // The time is in Unix seconds. The archive holds 100-nanosecond steps since 1601:
    // (1,000,000,000 + 11,644,473,600) * 10,000,000 = 126,444,736,000,000,000, which is
    // 0x01C138D144FF8000.
    writer.AddFile("dir/a.txt", ByteVectorOf("hi"), 1'000'000'000);
    std::vector<uint8_t> archive;
    std::string error;
    ASSERT_TRUE(writer.BuildScrambledPak(0x5A, archive, error)) << error;

    const std::vector<uint8_t> plain = {
        0xC0, 0x4A, 0xC0, 0xBA,                         // magic 0xBAC04AC0
        0x00, 0x00, 0x00, 0x00,                         // version 0
        0x00,                                           // flags: an entry
        0x09,                                           // name length
        'd', 'i', 'r', '\\', 'a', '.', 't', 'x', 't',   // name, stored with "\"
        0x02, 0x00, 0x00, 0x00,                         // size 2
        0x00, 0x80, 0xFF, 0x44, 0xD1, 0x38, 0xC1, 0x01, // file time of 2001-09-09 01:46:40 UTC
        0x80,                                           // end of directory
        'h', 'i',                                       // contents
    };
    // Stops the test on a different length, since the loop below indexes both arrays up to the
    // plain size.
    ASSERT_EQ(archive.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(archive[i], plain[i] ^ 0x5A) << "byte " << i;
}

TEST_F(WinPakTest, NamesAreNormalisedBeforeTheLookUp)
{
    struct Row {
        const char* request;
        const char* key;
    };
    // Letters become upper case, either slash becomes a backslash, a run of separators becomes
    // one, and a '..' takes away the folder before it. With no folder before it a '..' stays, as
    // in ../x, but at the root it vanishes. A name that merely begins with two dots, as in a/..b,
    // is ordinary. Dropping a final '..' leaves the separator behind.
    static const Row rows[] = {
        {"data/../images/a.png", "IMAGES\\A.PNG"},
        {"IMAGES\\\\A.PNG", "IMAGES\\A.PNG"},
        {"A/../B", "B"},
        {"/A/../B", "\\B"},
        {"\\..\\b", "\\B"},
        {"a//b\\/c", "A\\B\\C"},
        {"a/b/../../c", "C"},
        {"a/b/c/..", "A\\B\\"},
        {"../x", "..\\X"},
        {"a/..b", "A\\..B"},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.request);
        EXPECT_EQ(WinPak::NormaliseName(row.request), row.key);
    }

    // A full path inside the current folder finds the name relative to it, whatever its case.
    const std::string current = host::GetCurrentFolder();
    // With an empty folder the full paths below would be plain relative names and the checks would
    // prove nothing.
    ASSERT_FALSE(current.empty());
    std::string upperCurrent = current;
    for (char& c : upperCurrent)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(WinPak::NormaliseName(current + "images/a.png"), "IMAGES\\A.PNG");
    EXPECT_EQ(WinPak::NormaliseName(upperCurrent + "images/a.png"), "IMAGES\\A.PNG");
    EXPECT_EQ(WinPak::NormaliseName("/not-the-current-folder/a.png"), "\\NOT-THE-CURRENT-FOLDER\\A.PNG");

    const std::string path = WriteArchive("n.pak", PlainArchive().Header().Entry("IMAGES\\A.PNG", 2).End().Text("ab"));
    WinPak pak(key);
    ASSERT_TRUE(pak.AddPakFile(path));
    EXPECT_EQ(ReadEntry(pak, "data/../images/a.png"), "ab");
    EXPECT_EQ(ReadEntry(pak, "IMAGES\\\\A.PNG"), "ab");
    EXPECT_EQ(ReadEntry(pak, current + "images/a.png"), "ab");
}

TEST_F(WinPakTest, OnlyReadModesLookInTheArchive)
{
    const std::string path = WriteArchive("m.pak", PlainArchive().Header().Entry("a.txt", 1).End().Text("x"));
    WinPak pak(key);
    ASSERT_TRUE(pak.AddPakFile(path));
    // The mode is matched as a whole and without regard to case. An r at the start is not enough:
    // r+b and rbt are turned down below although a.txt is present.
    for (const char* mode : {"r", "rb", "rt", "RB", "Rt"}) {
        SCOPED_TRACE(mode);
        EXPECT_NE(pak.FOpen("a.txt", mode, true), nullptr);
    }
    for (const char* mode : {"r+b", "w", "wb", "a", "rbt"}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(pak.FOpen("a.txt", mode, true), nullptr);
    }
    // A miss falls back to the disk unless the caller asked for the pak only.
    const std::string loose = temp.Write("loose.txt", "disk");
    EXPECT_EQ(pak.FOpen(loose, "rb", true), nullptr);
    std::unique_ptr<PFILE> file = pak.FOpen(loose, "rb", false);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(*file), "disk");

    // a.txt is in the archive, yet LocatePiece returns false: the bytes stored there are scrambled
    // and of no use to a direct reader. The odd starting path would reveal a write on failure.
    std::string pakPath = "unchanged";
    int32_t offset = -7;
    int32_t size = -7;
    EXPECT_FALSE(pak.LocatePiece("a.txt", pakPath, offset, size));
    EXPECT_EQ(pakPath, "unchanged");
}

TEST_F(WinPakTest, TextModeDropsCarriageReturnsOnlyInCharacterReads)
{
    // Nine bytes. The first line has one carriage return before its line feed, the second has two,
    // and two more trail behind with no line feed.
    const std::string stored = "A\r\nB\r\r\n\r\r";
    const std::string path = WriteArchive(
        "t.pak", PlainArchive().Header().Entry("t.txt", static_cast<uint32_t>(stored.size())).End().Text(stored));
    WinPak pak(key);
    ASSERT_TRUE(pak.AddPakFile(path));

    std::unique_ptr<PFILE> text = pak.FOpen("t.txt", "r", true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->AsMemFile(), nullptr) << "scrambled bytes are never handed out as a block";
    char line[16];
    ASSERT_NE(text->GetS(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "A\n");
    ASSERT_NE(text->GetS(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "B\n");
    EXPECT_EQ(text->GetC(), -1) << "only carriage returns remain";
    EXPECT_EQ(text->GetS(line, sizeof line), nullptr);

    EXPECT_EQ(ReadEntry(pak, "t.txt", "rt"), stored) << "Read keeps carriage returns in text mode";
    std::unique_ptr<PFILE> binary = pak.FOpen("t.txt", "rb", true);
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(binary->GetC(), 'A');
    EXPECT_EQ(binary->GetC(), '\r');
}

TEST_F(WinPakTest, ReadCopiesPartialItemsAndAdvancesPastThem)
{
    const uint8_t block[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    uint8_t scrambled[10];
    for (size_t i = 0; i < sizeof block; ++i)
        scrambled[i] = static_cast<uint8_t>(block[i] ^ 0x33);
    EncryptedMemFile file(scrambled, sizeof scrambled, true, 0x33);
    uint8_t out[12] = {};
    // Three items of 4 bytes ask for 12, but 10 are left. Two whole items are counted, and the 2
    // bytes of the third are still copied, so the position ends at 10 and not at 8.
    EXPECT_EQ(file.Read(out, 4, 3), 2);
    EXPECT_EQ(file.Tell(), 10);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 10), std::vector<uint8_t>(block, block + 10));
    EXPECT_TRUE(file.Eof());
    EXPECT_EQ(file.Read(out, 1, 1), 0);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Close(), -1);
    EXPECT_EQ(file.GetC(), -1);
}

TEST_F(WinPakTest, ADirectoryThatEndsAtOnceHasNoEntries)
{
    WinPak pak(key);
    EXPECT_TRUE(pak.AddPakFile(WriteArchive("e.pak", PlainArchive().Header().End())));
    EXPECT_EQ(pak.FOpen("a.txt", "rb", true), nullptr);
}

TEST_F(WinPakTest, MalformedArchivesFailAndLeaveThePakUnchanged)
{
    // Puts a complete entry ahead of the damage. If entries were taken over while the directory is
    // still being parsed, good.txt would be found after the failure.
    const auto good = [] { return PlainArchive().Header().Entry("good.txt", 2); };
    struct Row {
        const char* name;
        std::string plain;
    };
    // A cut field stops short of its length, as with five name bytes announced and three present.
    // Size 0xFFFFFFFF is -1 as a signed 32-bit number. Two sizes of 0x7FFFFFFF add up to
    // 0xFFFFFFFE, or -2 when signed, so a 32-bit sum would slip past a plain comparison with the
    // file's end.
    const Row rows[] = {
        {"wrong magic", PlainArchive().U32(0xBAC04AC1).U32(0).End().bytes},
        {"wrong version", PlainArchive().U32(0xBAC04AC0).U32(1).End().bytes},
        {"header cut short", PlainArchive().U32(0xBAC04AC0).U8(0).bytes},
        {"name cut short", good().U8(0).U8(5).Text("abc").bytes},
        {"size cut short", good().U8(0).U8(1).Text("b").U8(1).bytes},
        {"time cut short", good().U8(0).U8(1).Text("b").U32(0).U32(0).bytes},
        {"negative size", good().Entry("bad", 0xFFFFFFFF).End().Text("ok").bytes},
        {"size past the end", PlainArchive().Header().Entry("bad", 10).End().Text("123456789").bytes},
        {"later entry past the end", good().Entry("bad", 100).End().Text("ok").bytes},
        {"sizes summing past the end",
         PlainArchive().Header().Entry("x", 0x7FFFFFFF).Entry("y", 0x7FFFFFFF).End().Text("ok").bytes},
        {"empty file", ""},
        {"only the header: no closing flags byte", PlainArchive().Header().bytes},
        {"directory without its closing flags byte", PlainArchive().Header().Entry("empty.txt", 0).bytes},
    };

    WinPak pak(key);
    const PlainArchive base = PlainArchive().Header().Entry("base.txt", 4).End().Text("base");
    ASSERT_TRUE(pak.AddPakFile(WriteArchive("base.pak", base)));
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Text puts the plain bytes into a builder so that WriteArchive scrambles them with the
        // right key. A row therefore fails for its layout and not for a key mismatch.
        const std::string path = WriteArchive("bad" + std::to_string(index++) + ".pak", PlainArchive().Text(row.plain));
        EXPECT_FALSE(pak.AddPakFile(path));
        EXPECT_EQ(ReadEntry(pak, "good.txt"), "(missing)");
        EXPECT_EQ(ReadEntry(pak, "base.txt"), "base");
    }
    EXPECT_FALSE(pak.AddPakFile(temp.path + "missing.pak"));
    EXPECT_FALSE(pak.AddPakFile(temp.path)) << "a folder is not an archive";
}

TEST_F(WinPakTest, ALaterArchiveReplacesEntriesOfTheSameName)
{
    WinPak pak(key);
    const PlainArchive first = PlainArchive().Header().Entry("a.txt", 3).Entry("b.txt", 3).End().Text("oneold");
    // A.TXT and a.txt are the same name after normalising, so this archive takes over that entry
    // while b.txt is still read from the first.
    const PlainArchive second = PlainArchive().Header().Entry("A.TXT", 3).End().Text("two");
    ASSERT_TRUE(pak.AddPakFile(WriteArchive("1.pak", first)));
    ASSERT_TRUE(pak.AddPakFile(WriteArchive("2.pak", second)));
    EXPECT_EQ(ReadEntry(pak, "a.txt"), "two");
    EXPECT_EQ(ReadEntry(pak, "b.txt"), "old");
}

TEST_F(WinPakTest, TimesComeFromTheEntryOrTheDisk)
{
    // File times in 100-nanosecond steps since 1601. The two differ by 10,000,000,000,000,000
    // steps, which is 1,000,000,000 seconds, and Year1970 is the moment Unix time calls 0.
    constexpr uint64_t Year2001 = 126'444'736'000'000'000ULL;
    constexpr uint64_t Year1970 = 116'444'736'000'000'000ULL;
    WinPak pak(key);
    ASSERT_TRUE(pak.AddPakFile(WriteArchive(
        "t.pak", PlainArchive().Header().Entry("new.txt", 0, Year2001).Entry("zero.txt", 0, Year1970).End())));
    EXPECT_EQ(pak.GetFileTimeUnix("new.txt"), 1'000'000'000);
    EXPECT_EQ(pak.GetFileTime("new.txt"), Year2001);
    EXPECT_EQ(pak.GetFileTimeUnix("zero.txt"), 1) << "0 would read as a missing file";

    const std::string disk = temp.Write("disk.txt", "d");
    EXPECT_EQ(pak.GetFileTimeUnix(disk), GetDiskFileDate(disk));
    EXPECT_EQ(pak.GetFileTime(disk), GetFileWriteTime(disk));
    EXPECT_EQ(pak.GetFileTimeUnix(temp.path + "missing.txt"), 0);
}

TEST_F(WinPakTest, TheScrambleByteIsASetting)
{
    const uint8_t builtIn = GetPakScrambleByte();
    const auto setNumber = [this](uint32_t value) {
        const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        ASSERT_TRUE(store.WriteValue(host::SettingsHive::CurrentUser, DataKeysKey, "PakScrambleByte",
                                     host::SettingTypeNumber, bytes, sizeof bytes));
    };
    const uint8_t other = static_cast<uint8_t>(builtIn ^ 0x21);
    setNumber(other);
    EXPECT_EQ(GetPakScrambleByte(), other);

    PakWriter writer;
    writer.AddFile("a.txt", ByteVectorOf("abc"), 0);
    std::string error;
    ASSERT_TRUE(writer.WriteScrambledPak(temp.path + "s.pak", other, error)) << error;
    WinPak pak;
    ASSERT_TRUE(pak.AddPakFile(temp.path + "s.pak"));
    EXPECT_EQ(ReadEntry(pak, "a.txt"), "abc");
    // The wrong key leaves each byte off by 0x21, so the first magic byte reads as 0xE1 instead of
    // 0xC0 and the archive is refused.
    WinPak oldKey(builtIn);
    EXPECT_FALSE(oldKey.AddPakFile(temp.path + "s.pak"));

    // 256 does not fit in a byte, so it is turned down as a whole and not cut to its low 8 bits.
    setNumber(256);
    EXPECT_EQ(GetPakScrambleByte(), builtIn) << "only a byte can scramble bytes";
    // The same four bytes that were accepted as a number are ignored under the binary type.
    const uint8_t binary[4] = {other, 0, 0, 0};
    ASSERT_TRUE(store.WriteValue(host::SettingsHive::CurrentUser, DataKeysKey, "PakScrambleByte",
                                 host::SettingTypeBinary, binary, sizeof binary));
    EXPECT_EQ(GetPakScrambleByte(), builtIn);
}

}  // namespace
}  // namespace Vorn
