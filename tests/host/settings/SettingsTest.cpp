/*
 * Tests settings storage on two levels: a SettingsTree in memory that turns keys and values into
 * text and back, and the ReadSetting, WriteSetting and EraseSetting calls that keep such text in
 * one file per hive. The tree tests write values, pass ToText's output to ParseText and compare
 * bytes, types and the number of skipped lines. The file tests point XDG_CONFIG_HOME at a
 * temporary folder and set the program identity before the first call, since both decide where the
 * files lie. They then look at the disk itself: exact text, permission bits, inode numbers and
 * what a killed writer leaves behind.
 */
#include "host/settings/Settings.h"

#include "host/fs/Fs.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Vorn::host {
namespace {

// The settings files of a program in a fresh config folder.
class SettingsFiles : public ::testing::Test {
protected:
    // The config folder is named here but not created, which lets the tests check that reads leave
    // it absent and that the first write makes it.
    SettingsFiles()
        : config("XDG_CONFIG_HOME", temp.path + "config")
    {
        // EXPECT and not ASSERT, because gtest's ASSERT macros contain a return with an
        // expression, which a constructor does not accept.
        EXPECT_TRUE(SetProgramIdentity("Zumel", "Quorvane2"));
    }

    // Ends in a slash, so file names are appended directly. The two levels are the two names given
    // to SetProgramIdentity.
    std::string Folder() const { return temp.path + "config/Zumel/Quorvane2/"; }
    std::string UserFile() const { return Folder() + "user.settings"; }

    // Must stay declared before config: members are built in declaration order and config's
    // initializer reads temp.path. Destruction runs the other way round, so the environment scope
    // ends before the folder object does.
    test::TempFolder temp { "vorn-settings" };
    test::ScopedEnvironment config;
};

// A value's bytes, or nothing when it cannot be read.
template<typename Reader>
std::optional<std::string> ReadBytes(Reader read, uint32_t& type)
{
    // The first call passes no buffer and learns the size, the second fetches the bytes. For a
    // stored "12345" the first call sets size to 5 and the second fills a string of 5.
    uint32_t size = 0;
    if (!read(type, nullptr, size))
        return std::nullopt;
    // For an empty value data() is still not null, so the second call is a real read of zero bytes
    // and the result is an empty string, distinct from nullopt.
    std::string bytes(size, '\0');
    if (!read(type, bytes.data(), size))
        return std::nullopt;
    return bytes;
}

// Reads from one given tree. The type comes back through the reference, so callers compare it
// after the bytes.
std::optional<std::string> TreeBytes(const SettingsTree& tree, const std::string& key, const std::string& name,
                                     uint32_t& type)
{
    return ReadBytes([&](uint32_t& t, void* b, uint32_t& s) { return tree.ReadValue(key, name, t, b, s); }, type);
}

// The same two-step read through ReadSetting, so it sees whatever store is in use at that moment:
// the hive's file or an installed memory store.
std::optional<std::string> StoredBytes(SettingsHive hive, const std::string& key, const std::string& name,
                                       uint32_t& type)
{
    return ReadBytes([&](uint32_t& t, void* b, uint32_t& s) { return ReadSetting(hive, key, name, t, b, s); }, type);
}

// Takes the size from the string, not from a terminator, so bytes after an embedded NUL are stored
// too.
bool Write(SettingsTree& tree, const std::string& key, const std::string& name, uint32_t type, const std::string& bytes)
{
    return tree.WriteValue(key, name, type, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

TEST(SettingsTree, NamesAndValuesCannotForgeLinesOrKeys)
{
    // All 256 byte values in order, so position equals value; the row below that cuts out position
    // 92 relies on this.
    std::string everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte += static_cast<char>(i);
    // Written without escaping, this would end its own line, open a key [Forged] with a value
    // Evil, and add a comment line and a broken escape.
    const std::string forged = "x\n[Forged]\nEvil=number:1\r\n;comment\n=%zz";
    struct Row {
        std::string key;
        std::string name;
        uint32_t type;
        std::string bytes;
    };
    // Byte 92 is the backslash; it is left out of the third row's name because a backslash in a
    // value name leads into a sub-key. The other rows cover brackets and equals signs in names, a
    // type without a name of its own, an empty value name, a number of three bytes and the root
    // key.
    const std::vector<Row> rows = {
        { "SOFTWARE\\Zumel\\Quorvane2", "MusicVolume", SettingTypeNumber, std::string("\x55\0\0\0", 4) },
        { "SOFTWARE\\Zumel\\Quorvane2", forged, SettingTypeString, forged },
        { "SOFTWARE\\Zumel\\Quorvane2", everyByte.substr(0, 92) + everyByte.substr(93), SettingTypeString, everyByte },
        { "A]\n[B", "name=with=equals", SettingTypeBinary, everyByte },
        { "Key;%41", "[bracket", 7, "" },
        { "Key;%41", "", SettingTypeNumber, "abc" },
        { "", "root value", SettingTypeString, "" },
    };
    SettingsTree tree;
    for (const Row& row : rows)
        ASSERT_TRUE(Write(tree, row.key, row.name, row.type, row.bytes));

    const std::string text = tree.ToText();
    SettingsTree parsed;
    // Zero skipped lines shows that each written line can be read; the equal text after it shows
    // that a second pass changes nothing.
    EXPECT_EQ(parsed.ParseText(text), 0u);
    EXPECT_EQ(parsed.ToText(), text);
    // These keys would exist if a newline in a name or value had reached the file as a real line
    // break.
    EXPECT_FALSE(parsed.HasKey("Forged"));
    EXPECT_FALSE(parsed.HasKey("B"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        uint32_t type = 0;
        EXPECT_EQ(TreeBytes(parsed, row.key, row.name, type), row.bytes);
        EXPECT_EQ(type, row.type);
    }
    // A byte above 0x7E fails here whether char is signed or not: it is then either negative, so
    // below 0x20, or greater than 0x7E.
    for (const char c : text)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c <= 0x7E)) << "the file stays printable ASCII";
}

TEST(SettingsTree, KeysAndNamesCompareWithoutCase)
{
    SettingsTree tree;
    // 0xC9 and 0xE9 are the capital and small form of one accented letter in Latin-1, so case
    // folding has to reach beyond ASCII for the second write to hit the same value.
    ASSERT_TRUE(Write(tree, "SOFTWARE\\Zumel\\Caf\xC9", "MusicVolume", SettingTypeString, "1"));
    ASSERT_TRUE(Write(tree, "software\\zumel\\caf\xE9", "MUSICVOLUME", SettingTypeString, "2"));
    uint32_t type = 0;
    EXPECT_EQ(TreeBytes(tree, "Software\\ZUMEL\\CAF\xC9", "musicvolume", type), "2");
    // The value takes the spelling of the latest write, unlike the key, which keeps its first one.
    EXPECT_NE(tree.ToText().find("MUSICVOLUME=string:2"), std::string::npos);
    EXPECT_NE(tree.ToText().find("[SOFTWARE\\Zumel\\Caf%c9]"), std::string::npos)
        << "the key keeps the case it was made with";
}

TEST(SettingsTree, ValueNameMayNameASubKey)
{
    SettingsTree tree;
    // The name is split at its last backslash: the value Score ends up under
    // SOFTWARE\Q\Stats\Best. The reads below divide the same path at other places and must find
    // the same value.
    ASSERT_TRUE(Write(tree, "SOFTWARE\\Q", "Stats\\Best\\Score", SettingTypeString, "9"));
    uint32_t type = 0;
    EXPECT_EQ(TreeBytes(tree, "SOFTWARE\\Q\\Stats\\Best", "Score", type), "9");
    EXPECT_EQ(TreeBytes(tree, "SOFTWARE\\Q\\Stats", "Best\\Score", type), "9");
    EXPECT_EQ(TreeBytes(tree, "\\SOFTWARE\\\\Q\\", "Stats\\Best\\Score", type), "9") << "empty key names are dropped";
    // Score belongs to the deepest key, so asking the outer key for the bare name finds nothing.
    EXPECT_FALSE(TreeBytes(tree, "SOFTWARE\\Q", "Score", type));
}

TEST(SettingsTree, MissingKeysAndValues)
{
    SettingsTree tree;
    uint32_t type = 77;
    uint32_t size = 4;
    char buffer[4] = {};
    EXPECT_FALSE(tree.ReadValue("A\\B", "x", type, buffer, size));
    EXPECT_FALSE(tree.HasKey("A\\B"));
    // EraseValue's result tells whether the key exists, not whether a value was removed. That is
    // why the same call succeeds further down, once A\B has been made as a parent of A\B\C.
    EXPECT_FALSE(tree.EraseValue("A\\B", "x")) << "key missing";

    ASSERT_TRUE(Write(tree, "A\\B\\C", "x", SettingTypeString, "v"));
    EXPECT_TRUE(tree.HasKey("a\\b")) << "making a key makes its parents";
    // A\Bx shares its first characters with A\B, so a lookup by plain text prefix would wrongly
    // find it.
    EXPECT_FALSE(tree.HasKey("A\\Bx"));
    EXPECT_TRUE(tree.EraseValue("A\\B", "x")) << "value missing under an existing key";
    // Erasing folds case like reading does: X removes the value written as x.
    EXPECT_TRUE(tree.EraseValue("A\\B\\C", "X"));
    EXPECT_FALSE(tree.ReadValue("A\\B\\C", "x", type, buffer, size));
    EXPECT_TRUE(tree.HasKey("A\\B\\C")) << "a key stays when its last value goes";
    EXPECT_TRUE(tree.EraseValue("", "anything")) << "the hive's root always exists";
}

TEST(SettingsTree, SmallBufferFailsAndReportsTheNeededSize)
{
    SettingsTree tree;
    ASSERT_TRUE(Write(tree, "K", "v", SettingTypeBinary, "12345"));
    // Seven dashes and the terminator fill the array, so the later comparison as a C string also
    // shows that no byte was overwritten.
    char buffer[8] = "-------";
    uint32_t type = 0;
    // The size is both input and output: it goes in as the room in the buffer and comes back as
    // the size of the value. With 4 against 5 stored bytes the call fails, yet reports 5 and the
    // type, so the caller can retry.
    uint32_t size = 4;
    EXPECT_FALSE(tree.ReadValue("K", "v", type, buffer, size));
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(type, SettingTypeBinary);
    EXPECT_EQ(std::string(buffer), "-------");
    size = 5;
    EXPECT_TRUE(tree.ReadValue("K", "v", type, buffer, size));
    EXPECT_EQ(std::string(buffer, 5), "12345");
    // A null pointer is refused when the size says there are bytes to copy.
    EXPECT_FALSE(tree.WriteValue("K", "v", SettingTypeBinary, nullptr, 1));
}

TEST(SettingsTree, TypesAndBytesRoundTripExactly)
{
    struct Row {
        const char* name;
        uint32_t type;
        std::string bytes;
        const char* line;
    };
    // Numbers are stored with the low byte first, so 55 00 00 00 is 0x55, written as 85. The
    // number form needs exactly four bytes; two bytes under the same type fall back to the type4
    // form with hex digits, which keeps their length. The string with a NUL needs the explicit
    // length 3, or it would end after the a.
    const std::vector<Row> rows = {
        { "number", SettingTypeNumber, std::string("\x55\0\0\0", 4), "number=number:85" },
        { "largest", SettingTypeNumber, "\xFF\xFF\xFF\xFF", "largest=number:4294967295" },
        { "short number", SettingTypeNumber, "\x01\x02", "short%20number=type4:0102" },
        { "empty binary", SettingTypeBinary, "", "empty%20binary=binary:" },
        { "other type", 0xFFFFFFFFu, "\x7F", "other%20type=type4294967295:7f" },
        { "string with nul", SettingTypeString, std::string("a\0b", 3), "string%20with%20nul=string:a%00b" },
    };
    SettingsTree tree;
    for (const Row& row : rows)
        ASSERT_TRUE(Write(tree, "K", row.name, row.type, row.bytes));
    const std::string text = tree.ToText();
    SettingsTree parsed;
    EXPECT_EQ(parsed.ParseText(text), 0u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The newlines on both sides make this match a whole line and not a part of a longer one.
        EXPECT_NE(text.find(std::string("\n") + row.line + "\n"), std::string::npos);
        uint32_t type = 0;
        EXPECT_EQ(TreeBytes(parsed, "K", row.name, type), row.bytes);
        EXPECT_EQ(type, row.type);
    }
}

TEST(SettingsTree, MalformedLinesAreSkippedAndTheRestIsKept)
{
    struct Row {
        const char* name;
        std::string text;
        size_t skipped;
        std::vector<std::string> kept;    // value names under [K] that must read back
        std::vector<std::string> dropped; // value names that must not
    };
    // The third field is the number of lines ParseText must report as skipped. In "bad escape",
    // %zz has no hex digits and %4 is cut short, which gives 2. 4294967296 is one more than 32
    // bits hold. Under a broken key the header and the value after it both count, so that row
    // gives 2 as well, and b must not slip into the [K] opened before it.
    const std::vector<Row> rows = {
        { "value before any key", "a=number:1\n[K]\nb=number:2\n", 1, { "b" }, { "a" } },
        { "bad escape", "[K]\na%zz=number:1\nb=string:%4\nc=number:3\n", 2, { "c" }, { "a", "b" } },
        { "unknown type and bad payloads", "[K]\na=float:1\nb=binary:abc\nc=binary:zz\nd=number:4294967296\ne=number:-1\nf=type:00\ng=number:7\n",
          6, { "g" }, { "a", "b", "c", "d", "e", "f" } },
        { "no equals or no colon", "[K]\njunk\nb=string\nc=string:ok\n", 2, { "c" }, { "junk", "b" } },
        { "values under a broken key are not misplaced", "[K]\na=number:1\n[Broken\nb=number:2\n[K]\nc=number:3\n", 2,
          { "a", "c" }, { "b" } },
        { "control character", "[K]\na=string:x\ty\nb=string:ok\n", 1, { "b" }, { "a" } },
        { "backslash in a value name", "[K]\nsub\\a=number:1\nb=number:2\n", 1, { "b" }, { "sub\\a" } },
        { "crlf, comments and blank lines", "; note\r\n\r\n[K]\r\na=number:1\r\n", 0, { "a" }, {} },
        { "no final newline", "[K]\na=number:1", 0, { "a" }, {} },
        { "later duplicate wins", "[K]\na=number:1\n[k]\nA=string:x\n", 0, { "a" }, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SettingsTree tree;
        EXPECT_EQ(tree.ParseText(row.text), row.skipped);
        uint32_t type = 0;
        for (const std::string& name : row.kept)
            EXPECT_TRUE(TreeBytes(tree, "K", name, type)) << name;
        for (const std::string& name : row.dropped)
            EXPECT_FALSE(TreeBytes(tree, "K", name, type)) << name;
    }
    SettingsTree tree;
    // The table can only tell that the duplicate is present. This repeats its text to show which
    // one wins: the later string x, though its key and name are spelled in the other case.
    tree.ParseText("[K]\na=number:1\n[k]\nA=string:x\n");
    uint32_t type = 0;
    EXPECT_EQ(TreeBytes(tree, "K", "a", type), "x");
}

// The text written after reading a file with lines the reader skips holds each of them as it was,
// once, and reads back to the same values: no kept line ever turns into a value.
TEST(SettingsTree, SkippedLinesAreWrittenBackAsTheyWereAndStillReadAsNothing)
{
    struct Lookup {
        const char* key;
        const char* name;
        bool present;
    };
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> kept;
        std::vector<Lookup> probes;
    };
    // A carriage return before the newline does not keep [K] from being read as a key, but a
    // skipped line is kept with its carriage returns, as "garbage\r" and "odd\r\r" show.
    const std::vector<Row> rows = {
        { "value before any key", "a=number:1\n[K]\nb=number:2\n", { "a=number:1" },
          { { "K", "a", false }, { "K", "b", true } } },
        { "values after a broken key", "[K]\na=number:1\n[Broken\nlost=number:2\n[Z]\nc=number:3\n",
          { "[Broken", "lost=number:2" },
          { { "K", "a", true }, { "K", "lost", false }, { "Broken", "lost", false }, { "Z", "lost", false },
            { "Z", "c", true } } },
        { "broken key last", "[K]\n[Broken\nlost=number:2\n", { "[Broken", "lost=number:2" },
          { { "K", "lost", false } } },
        { "unreadable values under a key", "[K]\r\ngarbage\r\nb=float:1\nc%zz=number:1\nd=string:x\ty\ne=string:ok\n",
          { "garbage\r", "b=float:1", "c%zz=number:1", "d=string:x\ty" },
          { { "K", "b", false }, { "K", "e", true } } },
        { "carriage returns beyond the line end", "[K]\nodd\r\r\n", { "odd\r\r" }, {} },
        { "bytes beyond ASCII", "[K]\n\xFF\xFE=junk\n", { "\xFF\xFE=junk" }, {} },
        { "one key opened twice", "[K]\nx\n[k]\ny\na=number:1\n", { "x", "y" }, { { "K", "a", true } } },
        { "sub-key written as a value name", "[K]\nsub\\a=number:1\n", { "sub\\a=number:1" },
          { { "K", "sub\\a", false } } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SettingsTree tree;
        // The kept list names each skipped line of the text, so its length is also the expected
        // count.
        ASSERT_EQ(tree.ParseText(row.text), row.kept.size());
        const std::string written = tree.ToText();
        for (const std::string& line : row.kept) {
            const std::string whole = "\n" + line + "\n";
            const size_t at = written.find(whole);
            EXPECT_NE(at, std::string::npos) << line;
            // The search restarts one character later, not after the match, because two equal
            // lines in a row share the newline between them.
            EXPECT_EQ(written.find(whole, at + 1), std::string::npos) << line << " is written once";
        }
        SettingsTree reread;
        // The written text must skip as many lines as the first one did: fewer would mean that a
        // kept line had turned into a value, more that a good line had been spoiled.
        EXPECT_EQ(reread.ParseText(written), row.kept.size());
        EXPECT_EQ(reread.ToText(), written);
        // Each probe asks both trees, so a line that changes its meaning through the rewrite shows
        // up in the second check.
        for (const Lookup& probe : row.probes) {
            SCOPED_TRACE(std::string(probe.key) + "/" + probe.name);
            uint32_t type = 0;
            EXPECT_EQ(TreeBytes(tree, probe.key, probe.name, type).has_value(), probe.present);
            EXPECT_EQ(TreeBytes(reread, probe.key, probe.name, type).has_value(), probe.present);
        }
    }
}

TEST(SettingsStore, InstalledMemoryStoreTakesTheCallsAndLeavesTheDiskAlone)
{
    const test::TempFolder temp("vorn-settings");
    const test::ScopedEnvironment config("XDG_CONFIG_HOME", temp.path);
    ASSERT_TRUE(SetProgramIdentity("Zumel", "Quorvane2"));
    // Declared outside the block so that it outlives the scope that sends the calls to it.
    MemorySettingsStore store;
    {
        // Until this object goes at the end of the block, reads, writes and erases reach the
        // memory store.
        const auto scope = InstallSettingsStore(store);
        ASSERT_TRUE(WriteSetting(SettingsHive::CurrentUser, "K", "v", SettingTypeString, "u", 1));
        ASSERT_TRUE(WriteSetting(SettingsHive::LocalMachine, "K", "v", SettingTypeString, "m", 1));
        uint32_t type = 0;
        EXPECT_EQ(StoredBytes(SettingsHive::CurrentUser, "K", "v", type), "u");
        EXPECT_EQ(StoredBytes(SettingsHive::LocalMachine, "K", "v", type), "m");
        // Both hives hold the same key and name, so this erase also shows that they are kept
        // apart: the user's key is still there afterwards.
        EXPECT_TRUE(EraseSetting(SettingsHive::LocalMachine, "K", "v"));
        EXPECT_FALSE(StoredBytes(SettingsHive::LocalMachine, "K", "v", type));
        EXPECT_TRUE(store.HasKey(SettingsHive::CurrentUser, "k"));
    }
    // XDG_CONFIG_HOME is the temporary folder itself in this test, so even an empty program folder
    // would be noticed.
    EXPECT_TRUE(std::filesystem::is_empty(temp.path));
    uint32_t type = 0;
    EXPECT_FALSE(StoredBytes(SettingsHive::CurrentUser, "K", "v", type)) << "the files are used again";
}

TEST_F(SettingsFiles, WriteCreatesPrivateFilesPerHive)
{
    // Same key and name with different bytes in each hive, so a mix-up of the two files would give
    // the wrong text below.
    ASSERT_TRUE(WriteSetting(SettingsHive::CurrentUser, "SOFTWARE\\Zumel", "a", SettingTypeString, "user", 4));
    ASSERT_TRUE(WriteSetting(SettingsHive::LocalMachine, "SOFTWARE\\Zumel", "a", SettingTypeString, "machine", 7));
    EXPECT_EQ(SettingsFilePath(SettingsHive::CurrentUser), UserFile());
    EXPECT_EQ(SettingsFilePath(SettingsHive::LocalMachine), Folder() + "machine.settings");
    struct stat info {};
    ASSERT_EQ(stat(UserFile().c_str(), &info), 0);
    // The mask drops the file type bits of st_mode. 0600 and 0700 leave group and others no access
    // to the file or its folder.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(Folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    uint32_t type = 0;
    EXPECT_EQ(StoredBytes(SettingsHive::CurrentUser, "software\\zumel", "A", type), "user");
    EXPECT_EQ(StoredBytes(SettingsHive::LocalMachine, "SOFTWARE\\Zumel", "a", type), "machine");
    EXPECT_EQ(type, SettingTypeString);
}

TEST_F(SettingsFiles, ReadsCreateNothing)
{
    uint32_t type = 0;
    uint32_t size = 0;
    EXPECT_FALSE(ReadSetting(SettingsHive::CurrentUser, "SOFTWARE\\Zumel", "a", type, nullptr, size));
    EXPECT_FALSE(EraseSetting(SettingsHive::CurrentUser, "SOFTWARE\\Zumel", "a"));
    // Neither the read nor the erase may create even the outermost folder.
    EXPECT_FALSE(std::filesystem::exists(temp.path + "config"));

    ASSERT_TRUE(WriteSetting(SettingsHive::CurrentUser, "SOFTWARE\\Zumel", "a", SettingTypeString, "1", 1));
    const std::string before = test::ReadFile(UserFile());
    EXPECT_FALSE(ReadSetting(SettingsHive::CurrentUser, "SOFTWARE\\Missing", "a", type, nullptr, size));
    // The key exists, so erasing a missing value succeeds, but the file must stay byte for byte
    // the same.
    EXPECT_TRUE(EraseSetting(SettingsHive::CurrentUser, "SOFTWARE\\Zumel", "missing"));
    EXPECT_EQ(test::ReadFile(UserFile()), before);
    // One entry in the folder: the write has left no temporary or helper file beside the settings.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}), 1);
}

TEST_F(SettingsFiles, MalformedLinesSurviveEveryWriteAsTheyWereAndValidValuesToo)
{
    ASSERT_TRUE(std::filesystem::create_directories(Folder()));
    // Two kinds of unreadable text: garbage stands under the good key [K], while [K2 lacks its
    // bracket, so the value after it belongs to no key.
    temp.Write("config/Zumel/Quorvane2/user.settings", "[K]\na=number:1\ngarbage\n[K2\nlost=number:2\n[K3]\nb=string:two\n");
    ASSERT_TRUE(WriteSetting(SettingsHive::CurrentUser, "K", "c", SettingTypeString, "3", 1));
    uint32_t type = 0;
    EXPECT_TRUE(StoredBytes(SettingsHive::CurrentUser, "K", "a", type));
    EXPECT_EQ(StoredBytes(SettingsHive::CurrentUser, "K3", "b", type), "two");
    EXPECT_EQ(StoredBytes(SettingsHive::CurrentUser, "K", "c", type), "3");
    EXPECT_FALSE(StoredBytes(SettingsHive::CurrentUser, "K", "lost", type));
    EXPECT_FALSE(StoredBytes(SettingsHive::CurrentUser, "K2", "lost", type));

    // A second write reads back what the first one produced, so a line that was doubled or moved
    // by a rewrite would show in the exact text below.
    ASSERT_TRUE(WriteSetting(SettingsHive::CurrentUser, "K", "d", SettingTypeString, "4", 1));
    // Lines without a key come first, ahead of the first header. Under a key its unreadable lines
    // precede its values, which is why garbage now stands above a.
    EXPECT_EQ(test::ReadFile(UserFile()),
              "; Settings of the program. Names and strings are escaped with %xx.\n"
              "[K2\n"          // no key takes values here, so the line after it stays unplaced
              "lost=number:2\n"
              "\n[K]\n"
              "garbage\n"
              "a=number:1\n"
              "c=string:3\n"
              "d=string:4\n"
              "\n[K3]\n"
              "b=string:two\n");
}

// Moves on by one character after each match, so overlapping matches count too. Zero means the
// part does not occur.
size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A line the program cannot read that names a value the program stores (a hand edit that wrote a
// negative number) gives way to the value, so that each name stands once in the file; a line that
// names nothing stored stays. Each is said once a run, however often the file is read.
TEST_F(SettingsFiles, AnUnreadableLineGivesWayToTheValueOfItsNameAndIsToldOnce)
{
    ASSERT_TRUE(std::filesystem::create_directories(Folder()));
    temp.Write("config/Zumel/Quorvane2/user.settings",
               "[K]\nUserProfileInt=number:-5\nVolume=number:-2\nOther=number:-1\nUserProfileInt=number:3\n");
    // The capture must begin before the first read, because a message that is told once a run
    // would otherwise be missed.
    testing::internal::CaptureStderr();
    uint32_t type = 0;
    // The name stands twice in the file; the unreadable -5 is passed over and the readable 3 is
    // the value.
    EXPECT_EQ(StoredBytes(SettingsHive::CurrentUser, "K", "UserProfileInt", type), std::string("\3\0\0\0", 4));
    EXPECT_FALSE(StoredBytes(SettingsHive::CurrentUser, "K", "Volume", type));
    const uint8_t four[4] = { 4, 0, 0, 0 };
    ASSERT_TRUE(WriteSetting(SettingsHive::CurrentUser, "K", "UserProfileInt", SettingTypeNumber, four, 4));
    // Written in small letters against the line "Volume=number:-2": the match ignores case, and
    // the file then shows the new spelling.
    ASSERT_TRUE(WriteSetting(SettingsHive::CurrentUser, "K", "volume", SettingTypeNumber, four, 4));
    const std::string told = testing::internal::GetCapturedStderr();

    EXPECT_EQ(test::ReadFile(UserFile()), "; Settings of the program. Names and strings are escaped with %xx.\n"
                                          "\n[K]\n"
                                          "Other=number:-1\n"
                                          "UserProfileInt=number:4\n"
                                          "volume=number:4\n");
    // The calls above read the file several times, yet each complaint may appear once. All three
    // lines are reported, including Other, which stays in the file.
    for (const char* line : { "UserProfileInt=number:-5", "Volume=number:-2", "Other=number:-1" }) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Occurrences(told, UserFile() + ": the line \"" + line + "\" cannot be read"), 1u) << told;
    }
    EXPECT_EQ(Occurrences(told, "\"UserProfileInt=number:-5\" gave way"), 1u) << told;
    EXPECT_EQ(Occurrences(told, "\"Volume=number:-2\" gave way"), 1u) << told;
    EXPECT_EQ(Occurrences(told, "\"Other=number:-1\" gave way"), 0u) << told;
}

TEST_F(SettingsFiles, UnreadableFileIsNeverOverwritten)
{
    // A folder where the file should be cannot be read: every call on the hive fails.
    ASSERT_TRUE(std::filesystem::create_directories(UserFile()));
    uint32_t type = 0;
    uint32_t size = 0;
    EXPECT_FALSE(WriteSetting(SettingsHive::CurrentUser, "K", "a", SettingTypeString, "1", 1));
    EXPECT_FALSE(ReadSetting(SettingsHive::CurrentUser, "K", "a", type, nullptr, size));
    // The root key exists in a readable hive, so erasing there would succeed; false here comes
    // from the failed read and not from a missing key.
    EXPECT_FALSE(EraseSetting(SettingsHive::CurrentUser, "", "a"));
    EXPECT_TRUE(std::filesystem::is_directory(UserFile()));
    EXPECT_TRUE(WriteSetting(SettingsHive::LocalMachine, "K", "a", SettingTypeString, "1", 1)) << "the other hive works";
}

TEST_F(SettingsFiles, WriteFailsWhenTheConfigFolderCannotBeMade)
{
    // A plain file takes the name config, so no folder can be created beneath it and the write has
    // to report failure.
    temp.Write("config", "a file where the folder should be");
    EXPECT_FALSE(WriteSetting(SettingsHive::CurrentUser, "K", "a", SettingTypeString, "1", 1));
}

// The file of a hive is replaced (a new file renamed over it, so a new inode) only when a value
// changes, and once for a whole batch of changes.
TEST_F(SettingsFiles, TheFileIsReplacedOnlyWhenAValueChangesAndOnceForABatch)
{
    // Returns 0 when the file is missing. While a replacement is renamed into place the old file
    // still exists, so the two inodes differ; an inode freed earlier may be used again, which is
    // why each check compares with the state directly before it.
    const auto inode = [this] {
        struct stat info {};
        return stat(UserFile().c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto write = [](const char* name, const std::string& bytes) {
        return WriteSetting(SettingsHive::CurrentUser, "K", name, SettingTypeString, bytes.data(),
                            static_cast<uint32_t>(bytes.size()));
    };
    ASSERT_TRUE(write("a", "1"));
    const ino_t first = inode();
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(write("a", "1"));
    EXPECT_EQ(inode(), first) << "the same value again";
    // Same key and bytes, but A in place of a: the stored name changes, so the text does too and
    // the file is replaced.
    ASSERT_TRUE(WriteSetting(SettingsHive::CurrentUser, "K", "A", SettingTypeString, "1", 1));
    EXPECT_NE(inode(), first) << "the name as written changed";
    const ino_t second = inode();
    ASSERT_TRUE(write("a", "2"));
    EXPECT_NE(inode(), second);

    const std::string before = test::ReadFile(UserFile());
    const ino_t beforeBatch = inode();
    {
        // Changes made while this object lives are held back from the disk and written when it is
        // destroyed at the end of the block.
        const SettingsBatchScope batch;
        ASSERT_TRUE(write("a", "3"));
        ASSERT_TRUE(write("b", "4"));
        // b is made and removed inside the batch, so it must be absent from the file written at
        // the end.
        ASSERT_TRUE(EraseSetting(SettingsHive::CurrentUser, "K", "b"));
        ASSERT_TRUE(write("c", "5"));
        uint32_t type = 0;
        EXPECT_EQ(StoredBytes(SettingsHive::CurrentUser, "K", "a", type), "3") << "the batch reads its own changes";
        EXPECT_EQ(inode(), beforeBatch);
        EXPECT_EQ(test::ReadFile(UserFile()), before);
    }
    EXPECT_NE(inode(), beforeBatch);
    uint32_t type = 0;
    EXPECT_EQ(StoredBytes(SettingsHive::CurrentUser, "K", "a", type), "3");
    EXPECT_FALSE(StoredBytes(SettingsHive::CurrentUser, "K", "b", type));
    EXPECT_EQ(StoredBytes(SettingsHive::CurrentUser, "K", "c", type), "5");
    const ino_t afterBatch = inode();
    {
        const SettingsBatchScope unchanged;
        // The value is already 3, so the batch ends with nothing to write.
        ASSERT_TRUE(write("a", "3"));
    }
    EXPECT_EQ(inode(), afterBatch) << "a batch that changed nothing writes nothing";
}

TEST_F(SettingsFiles, ConcurrentWritersLoseNoValue)
{
    // Four threads with ten values each put 40 names under one key. Each write rewrites the whole
    // file, so writers that did not take turns would drop each other's values.
    constexpr int Threads = 4;
    constexpr int ValuesEach = 10;
    std::vector<std::thread> writers;
    for (int t = 0; t < Threads; ++t) {
        // t is captured by value because the loop changes it while the thread runs. Each value's
        // bytes equal its name, so a value stored under the wrong name is noticed as well.
        writers.emplace_back([t] {
            for (int i = 0; i < ValuesEach; ++i) {
                const std::string name = "v" + std::to_string(t) + "_" + std::to_string(i);
                EXPECT_TRUE(WriteSetting(SettingsHive::CurrentUser, "K", name, SettingTypeString, name.data(),
                                         static_cast<uint32_t>(name.size())));
            }
        });
    }
    // All writers have to finish before the values are counted, or a late write would look like a
    // lost one.
    for (std::thread& writer : writers)
        writer.join();
    for (int t = 0; t < Threads; ++t) {
        for (int i = 0; i < ValuesEach; ++i) {
            const std::string name = "v" + std::to_string(t) + "_" + std::to_string(i);
            uint32_t type = 0;
            EXPECT_EQ(StoredBytes(SettingsHive::CurrentUser, "K", name, type), name);
        }
    }
}

// A writer process keeps replacing the store's file with one of two large contents and is killed
// at random moments; each time the file must be whole: all of one content or all of the other.
TEST_F(SettingsFiles, KilledWriterLeavesTheOldFileOrTheNewOneNeverAMix)
{
    // Binary values are written as two hex digits a byte, so 256 KiB become about 512 KiB of text,
    // which gives a kill a fair chance to land in the middle of a write.
    constexpr size_t ValueSize = 256 * 1024;
    const std::string contents[2] = { std::string(ValueSize, 'A'), std::string(ValueSize, 'B') };
    auto writeContent = [&](int which) {
        return WriteSetting(SettingsHive::CurrentUser, "SOFTWARE\\Zumel", "Big", SettingTypeBinary,
                            contents[which].data(), static_cast<uint32_t>(ValueSize));
    };
    // A whole file must exist before the first round, since a writer may be killed before it has
    // finished anything.
    ASSERT_TRUE(writeContent(0));

    // A fixed seed gives the same delays on each run; where the kill lands still depends on
    // scheduling.
    std::mt19937 random(12345);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // Begins with the second content because the file holds the first one at the start,
            // and writing an unchanged value replaces nothing. The exclusive or flips between 1
            // and 0.
            for (int which = 1;; which ^= 1) {
                if (!writeContent(which))
                    _exit(1);
            }
        }
        // Between 1 and 150 milliseconds.
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(1000, 150000)(random)));
        ASSERT_EQ(kill(writer, SIGKILL), 0);
        int status = 0;
        // Waiting reaps the child and ensures that it has stopped before the file is examined.
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        // A writer that left through _exit(1) was not ended by a signal, so a failed write in the
        // child shows up here.
        EXPECT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";

        std::string text;
        // Reads the file directly and parses it in a fresh tree, so the check concerns the bytes
        // on disk and no state held by the store. The limit of 16 MiB is far above the expected
        // size.
        ASSERT_EQ(ReadWholeFile(UserFile(), text, size_t { 16 } << 20), ReadStatus::Read);
        SettingsTree tree;
        EXPECT_EQ(tree.ParseText(text), 0u);
        uint32_t type = 0;
        const std::optional<std::string> value = TreeBytes(tree, "SOFTWARE\\Zumel", "Big", type);
        ASSERT_TRUE(value);
        EXPECT_TRUE(*value == contents[0] || *value == contents[1]);
    }
    // Whatever a killed writer left behind, such as a half-written new file, must not stop a later
    // write.
    EXPECT_TRUE(writeContent(1)) << "the store works after the kills";
}

} // namespace
} // namespace Vorn::host
