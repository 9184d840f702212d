/*
 * Checks how a player's profile is written to and read back from a file of its own, using a
 * GameProfile that carries a score and a note. The tests put the data folders in place first, then
 * save or load and compare the file with bytes assembled by hand, so a layout mistake made alike
 * in Save and Load still shows. The signed cases also need a key in the settings before a profile
 * is touched. The rest cover unusable files, saves that are switched off or fail, and deletion.
 */
#include "VornAppFramework/userdata/Profile.h"

#include "VornAppFramework/resources/SigningKey.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <limits>
#include <string>

namespace Vorn {
namespace {

using test::GameProfile;
using test::Le32;
using test::Text16;

// Version 111, score 42, note "hi".
const std::string HandWrittenPlayerFile = Le32(111) + Le32(42) + Text16("hi");

TEST(Profile, FileLayoutMatchesAHandWrittenFixture)
{
    test::PlayerDataSetup setup;
    GameProfile saved;
    saved.id = 7;
    saved.score = 42;
    saved.note = "hi";
    saved.dirty = true;
    EXPECT_EQ(saved.GetFileName(), "users/user7.dat");
    EXPECT_TRUE(saved.Save());
    EXPECT_FALSE(saved.dirty);
    // The file is 12 bytes long: 4 for the version, 4 for the score, a 2-byte length and the two
    // characters of "hi".
    EXPECT_EQ(test::ReadFile(setup.Path("users/user7.dat")), HandWrittenPlayerFile);

    GameProfile loaded;
    // The id is part of the file's name but not of its contents, so it has to be set before Load
    // can find users/user7.dat.
    loaded.id = 7;
    loaded.Load();
    EXPECT_EQ(loaded.score, 42);
    EXPECT_EQ(loaded.note, "hi");
    EXPECT_EQ(loaded.resets, 0);
}

// Signing with a key of bytes 0..63 from the settings; the digest is HMAC-MD5 (RFC 2104) of the
// file's bytes, worked out apart from this code.
class SignedProfile : public testing::Test {
protected:
    // Runs before each test body. A fatal failure here makes GoogleTest skip the body, so no
    // digest is compared unless the key was stored.
    void SetUp() override
    {
        std::array<uint8_t, SigningKeyLength> key {};
        for (size_t i = 0; i < key.size(); ++i)
            key[i] = static_cast<uint8_t>(i);
        ASSERT_TRUE(setup.settings.WriteValue(host::SettingsHive::CurrentUser, DataKeysSettingsPath,
                                              SigningKeySettingName, host::SettingTypeBinary, key.data(),
                                              static_cast<uint32_t>(key.size())));
    }

    test::PlayerDataSetup setup;
    const std::string digest = std::string("\xc3\x1b\x06\xbe\x0f\xa9\xd6\xc9\xd7\x52\x57\x6d\x91\x95\x91\xce", 16);
};

TEST_F(SignedProfile, SavingAppendsTheDigestAndLoadingChecksIt)
{
    GameProfile saved;
    saved.id = 1;
    saved.isSigned = true;
    saved.score = 42;
    saved.note = "hi";
    ASSERT_TRUE(saved.Save());
    // The digest follows the body with nothing in between: 12 bytes of body and 16 of digest make
    // 28.
    EXPECT_EQ(test::ReadFile(setup.Path("users/user1.dat")), HandWrittenPlayerFile + digest);

    GameProfile loaded;
    loaded.id = 1;
    loaded.isSigned = true;
    loaded.Load();
    // The flag doubles as the result of the check: it stays true only when the digest matches, as
    // the next test shows from the other side.
    EXPECT_TRUE(loaded.isSigned);
    EXPECT_EQ(loaded.score, 42);
}

TEST_F(SignedProfile, AFileThatDoesNotMatchLoadsWithSigningOff)
{
    struct Row {
        const char* name;
        std::string bytes;
        const char* note;
    };
    // The last row adds 4 bytes to the 12-byte body, which makes the file exactly as long as a
    // digest. Taking its last 16 bytes as the digest would leave no body at all, yet the note must
    // still come out as "hi".
    const Row rows[] = {
        { "a body byte changed", Le32(111) + Le32(42) + Text16("hj") + digest, "hj" },
        { "a digest byte changed", HandWrittenPlayerFile + digest.substr(0, 15) + "\x01", "hi" },
        { "no digest", HandWrittenPlayerFile, "hi" },
        { "16 bytes in all", HandWrittenPlayerFile + "abcd", "hi" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setup.WriteUsersFile("user1.dat", row.bytes);
        GameProfile loaded;
        loaded.id = 1;
        loaded.isSigned = true;
        loaded.Load();
        EXPECT_FALSE(loaded.isSigned);
        EXPECT_EQ(loaded.note, row.note) << "what was read is kept";
        // A failed check is milder than an unusable file: the values read stay and the player is
        // not reset.
        EXPECT_EQ(loaded.resets, 0);
    }
}

TEST(Profile, AnUnusableFileResetsThePlayerAndIsKeptAsideOnSave)
{
    struct Row {
        const char* name;
        const char* bytes; // null: no file
        size_t size;
        bool reset;
        bool keptAside;
    };
    // The note claims 5 characters but only 2 follow. The literal is split because "\x00ab" would
    // be read as one long hex escape, and the explicit length 4 keeps the zero byte.
    const std::string truncated = Le32(111) + Le32(42) + std::string("\x05\x00" "ab", 4);
    const std::string newer = Le32(112) + Le32(42) + Text16("hi");
    const std::string older = Le32(110) + Le32(42) + Text16("hi");
    // No program writes a negative version: such a file is damaged, not very old.
    const std::string negative = Le32(-1) + Le32(42) + Text16("hi");
    const std::string lowest = Le32(std::numeric_limits<int32_t>::min()) + Le32(42) + Text16("hi");
    // The current version is 111. 110 still loads, 112 is refused as too new, and negative values
    // must not pass as merely older than 111.
    const Row rows[] = {
        { "missing", nullptr, 0, true, false },
        { "empty", "", 0, true, true },
        { "version cut short", "\x6f\x00", 2, true, true },
        { "body cut short", truncated.data(), truncated.size(), true, true },
        { "from a newer program", newer.data(), newer.size(), true, true },
        { "from an older program", older.data(), older.size(), false, false },
        { "version -1", negative.data(), negative.size(), true, true },
        { "the lowest version", lowest.data(), lowest.size(), true, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::PlayerDataSetup setup;
        // The size travels with the pointer because most of these contents hold zero bytes. A null
        // pointer means no file, while the "empty" row is a file of length 0 and must be kept
        // aside.
        const std::string original = row.bytes != nullptr ? std::string(row.bytes, row.size) : std::string();
        if (row.bytes != nullptr)
            setup.WriteUsersFile("user1.dat", original);

        GameProfile player;
        player.id = 1;
        player.name = "Ann";
        testing::internal::CaptureStderr();
        player.Load();
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(player.resets, row.reset ? 1 : 0);
        EXPECT_EQ(player.score, row.reset ? 0 : 42);
        // A reset clears what belongs to the file, such as the score, but the player keeps the id
        // and name set before Load.
        EXPECT_EQ(player.id, 1);
        EXPECT_EQ(player.name, "Ann");
        EXPECT_EQ(logged.find("users/user1.dat") != std::string::npos, row.keptAside) << logged;

        // The older file loads with its note "hi", so the note is cleared to give every row the
        // same expected bytes. That row also shows that Save writes version 111 over a file that
        // held 110.
        player.score = 5;
        player.note.clear();
        EXPECT_TRUE(player.Save());
        EXPECT_EQ(test::ReadFile(setup.Path("users/user1.dat")), Le32(111) + Le32(5) + Text16(""));
        EXPECT_EQ(std::filesystem::exists(setup.Path("users/user1.dat.bad")), row.keptAside);
        if (row.keptAside) {
            EXPECT_EQ(test::ReadFile(setup.Path("users/user1.dat.bad")), original);
        }
    }
}

// A player with noSave set counts as saved: SaveIfDirty returns true and clears the flag, but no
// file appears.
TEST(Profile, NoSaveOnlyClearsDirty)
{
    test::PlayerDataSetup setup;
    GameProfile player;
    player.id = 3;
    player.noSave = true;
    player.dirty = true;
    EXPECT_TRUE(player.SaveIfDirty());
    EXPECT_FALSE(player.dirty);
    EXPECT_FALSE(std::filesystem::exists(setup.Path("users/user3.dat")));
}

TEST(Profile, AFailedSaveIsReportedAndLeavesThePlayerDirty)
{
    test::PlayerDataSetup setup;
    // A file where the users folder should be: nothing can be written below it.
    setup.folder.Write("blocked", "in the way");
    ProfileMgr::SetUsersFolder("blocked");
    GameProfile player;
    player.id = 2;
    player.dirty = true;
    testing::internal::CaptureStderr();
    const bool saved = player.SaveIfDirty();
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    // The flag has to survive a failed save, or a later SaveIfDirty would have no sign that
    // changes are still unsaved.
    EXPECT_TRUE(player.dirty);
    EXPECT_NE(logged.find("blocked/user2.dat not saved"), std::string::npos) << logged;
}

TEST(Profile, DeleteFilesRemovesTheFileAndTellsThePlayer)
{
    class CountingProfile : public GameProfile {
    public:
        void OnDeleted() override { ++deletions; }
        int deletions = 0;
    };
    test::PlayerDataSetup setup;
    setup.WriteUsersFile("user4.dat", HandWrittenPlayerFile);
    CountingProfile player;
    player.id = 4;
    player.DeleteFiles();
    EXPECT_FALSE(std::filesystem::exists(setup.Path("users/user4.dat")));
    // Exactly one call is expected, so both a missing and a repeated notification fail.
    EXPECT_EQ(player.deletions, 1);
}

} // namespace
} // namespace Vorn
