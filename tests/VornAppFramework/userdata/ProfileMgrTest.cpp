/*
 * Exercises the player manager against real files in a temporary user folder and compares the
 * results byte for byte with fixtures built by small helpers, independently of the manager's own
 * writing code. A test usually prepares a list, player files and stored settings, loads a manager,
 * changes players and saves. Managers share nothing but the files and settings of one setup, so
 * making a second manager plays the next run of the game. Much of the attention goes to damaged,
 * unreadable or missing files, where no existing data may be overwritten or lost. The cases that
 * could block for ever on a FIFO run in a child process with a time limit.
 */
#include "VornAppFramework/userdata/ProfileMgr.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/userdata/UserDataMgr.h"
#include "host/settings/Settings.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {
namespace {

using test::GameProfile;
using test::Le32;
using test::Text16;

// One player as the list stores it, the id before the name.
struct Entry {
    int32_t id;
    std::string name;
};

// The number of players comes first, then an id and a name for each. An empty vector gives just
// the count 0.
std::string Entries(const std::vector<Entry>& players)
{
    std::string bytes = Le32(static_cast<int32_t>(players.size()));
    for (const Entry& player : players)
        bytes += Le32(player.id) + Text16(player.name);
    return bytes;
}

// A list as this program writes it: format 2, the last id handed out, the players, version 1.
std::string UsersList(int32_t nextId, const std::vector<Entry>& players)
{
    // In spite of its name, nextId is the last id in use: after Ann with 1 and Bob with 2 the list
    // holds 2, and the next player gets 3.
    return Le32(2) + Le32(nextId) + Entries(players) + Le32(1);
}

// Version 111, then the score and an empty note.
std::string PlayerFile(int32_t score)
{
    return Le32(111) + Le32(score) + Text16("");
}

// Every call gives a fresh manager over the same app, so only files and settings carry over from
// an earlier one. The factory it passes makes GameProfile objects, which AsGame depends on.
RefPtr<ProfileMgr> MakeManager(test::PlayerDataSetup& setup)
{
    return RefPtr<ProfileMgr>(new ProfileMgr(&setup.app, test::MakeGameProfile));
}

// The cast result is dereferenced unchecked, so the profile must not be null and must come from a
// manager that makes GameProfile objects.
GameProfile& AsGame(Profile* profile)
{
    return *dynamic_cast<GameProfile*>(profile);
}

// Keeps the manager's own order, so comparisons with it check the order of the players as well as
// their ids and names.
std::vector<std::pair<int32_t, std::string>> Listed(const ProfileMgr& manager)
{
    std::vector<std::pair<int32_t, std::string>> listed;
    for (const RefPtr<Profile>& profile : manager.GetProfiles())
        listed.emplace_back(profile->id, profile->name.ToNarrowString());
    return listed;
}

TEST(ProfileMgr, LoadWithoutAListCreatesTheDefaultPlayerAndSavesItAtOnce)
{
    test::PlayerDataSetup setup;
    const RefPtr<ProfileMgr> manager = MakeManager(setup);
    EXPECT_TRUE(manager->Load("Player"));

    ASSERT_NE(manager->GetCurrent(), nullptr);
    EXPECT_EQ(manager->GetCurrent()->id, 1);
    EXPECT_EQ(manager->GetCurrent()->name, "Player");
    // Read before Save is called, which shows that creating the player has already written the
    // list.
    EXPECT_EQ(test::ReadFile(setup.Path("users/users.dat")), UsersList(1, { { 1, "Player" } }));
    EXPECT_TRUE(manager->Save());
    int32_t savedId = 0;
    DualString savedName;
    // After Save the settings hold both the id and the name of the current player, which the next
    // start uses to find that player again.
    EXPECT_TRUE(setup.app.RegistryReadInteger("UserProfileInt", savedId));
    EXPECT_TRUE(setup.app.RegistryReadDualString("UserProfile", savedName));
    EXPECT_EQ(savedId, 1);
    EXPECT_EQ(savedName, "Player");

    const RefPtr<ProfileMgr> withoutDefault = MakeManager(setup);
    // With the list gone, the second manager starts without players although the settings still
    // name one. An empty default name means none is created, so Load reports failure.
    std::filesystem::remove(setup.Path("users/users.dat"));
    EXPECT_FALSE(withoutDefault->Load(""));
    EXPECT_EQ(withoutDefault->GetCurrent(), nullptr);
}

TEST(ProfileMgr, ListLayoutMatchesHandWrittenFixtures)
{
    const std::vector<Entry> players = { { 1, "Ann" }, { 2, "Bob" } };
    struct Row {
        const char* name;
        bool versionFirst;
        std::string bytes;
    };
    // The two layouts differ in where the list version 1 stands: after the players, or between the
    // format and the last id. The first is the layout the other tests use without setting the
    // flag.
    const Row rows[] = {
        { "version after the players", false, UsersList(2, players) },
        { "version first", true, Le32(2) + Le32(1) + Le32(2) + Entries(players) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::PlayerDataSetup setup;
        const RefPtr<ProfileMgr> written = MakeManager(setup);
        written->versionFirst = row.versionFirst;
        // Keeps the two additions from writing the list themselves, so the file compared below
        // comes from the one Save.
        written->saveOnAdd = false;
        ASSERT_NE(written->AddProfile("Ann", true), nullptr);
        ASSERT_NE(written->AddProfile("Bob", true), nullptr);
        EXPECT_TRUE(written->Save());
        EXPECT_EQ(test::ReadFile(setup.Path("users/users.dat")), row.bytes);

        const RefPtr<ProfileMgr> read = MakeManager(setup);
        // The reader is given the same flag as the writer, so each layout is read back the way it
        // was written.
        read->versionFirst = row.versionFirst;
        EXPECT_TRUE(read->ReadUsers());
        EXPECT_EQ(Listed(*read), Listed(*written));
        EXPECT_EQ(read->GetNextId(), 2);
        // Reading a list in good order is no change, so nothing needs saving afterwards.
        EXPECT_FALSE(read->IsDirty());
    }
}

TEST(ProfileMgr, AFormatOneListIsRead)
{
    test::PlayerDataSetup setup;
    // Format 1 ends after the players: no version, no extra.
    setup.WriteUsersFile("users.dat", Le32(1) + Le32(4) + Entries({ { 4, "Old" } }));
    const RefPtr<ProfileMgr> manager = MakeManager(setup);
    // The same ending in a format 2 list counts as damage, so the reader has to take the format
    // number into account before it expects a version.
    EXPECT_TRUE(manager->ReadUsers());
    EXPECT_EQ(Listed(*manager), (std::vector<std::pair<int32_t, std::string>> { { 4, "Old" } }));
}

TEST(ProfileMgr, TheSettingsChooseTheCurrentPlayer)
{
    struct Row {
        const char* name;
        const char* savedName; // null: not stored
        int32_t savedId;       // 0: not stored
        int32_t expectedId;
    };
    // The stored name is tried first, then the stored id, then the first player of the list. With
    // "Nobody" and 3, the name matches no one and the id picks Cy; with "Nobody" and 9, both fail
    // and Ann is taken.
    static const Row rows[] = {
        { "by name, without regard to case", "bob", 0, 2 },
        { "an unknown name falls back to the id", "Nobody", 3, 3 },
        { "nothing stored: the first player", nullptr, 0, 1 },
        { "unknown name and id: the first player", "Nobody", 9, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::PlayerDataSetup setup;
        setup.WriteUsersFile("users.dat", UsersList(3, { { 1, "Ann" }, { 2, "Bob" }, { 3, "Cy" } }));
        // The scores are 10, 20 and 30, so the score alone tells whose file was loaded.
        for (int32_t id = 1; id <= 3; ++id)
            setup.WriteUsersFile("user" + std::to_string(id) + ".dat", PlayerFile(id * 10));
        if (row.savedName != nullptr)
            setup.app.RegistryWriteString("UserProfile", row.savedName);
        if (row.savedId != 0)
            setup.app.RegistryWriteInteger("UserProfileInt", row.savedId);

        const RefPtr<ProfileMgr> manager = MakeManager(setup);
        EXPECT_TRUE(manager->Load("Default"));
        ASSERT_NE(manager->GetCurrent(), nullptr);
        EXPECT_EQ(manager->GetCurrent()->id, row.expectedId);
        EXPECT_EQ(AsGame(manager->GetCurrent()).score, row.expectedId * 10) << "the current player is loaded";
        // The list was found, so the name "Default" must not have added a fourth player.
        EXPECT_EQ(manager->GetProfiles().size(), 3u);
    }
}

// The settings in memory, and the current player's name and id as the settings files would hold
// them after each change that reaches the files: a write outside a batch, or a batch's end.
class SettingsFileMoments final : public host::SettingsStore {
public:
    explicit SettingsFileMoments(VornAppBase& application)
        : app(application)
    {
    }
    // The value is stored before the snapshot is taken, so the snapshot includes it. Inside a
    // batch no snapshot is taken, because nothing would have reached the files yet.
    bool WriteValue(host::SettingsHive hive, const std::string& keyPath, const std::string& valueName, uint32_t type,
                    const void* data, uint32_t size) override
    {
        const bool ok = values.WriteValue(hive, keyPath, valueName, type, data, size);
        if (depth == 0)
            Keep();
        return ok;
    }
    bool ReadValue(host::SettingsHive hive, const std::string& keyPath, const std::string& valueName, uint32_t& type,
                   void* buffer, uint32_t& size) override
    {
        return values.ReadValue(hive, keyPath, valueName, type, buffer, size);
    }
    bool EraseValue(host::SettingsHive hive, const std::string& keyPath, const std::string& valueName) override
    {
        return values.EraseValue(hive, keyPath, valueName);
    }
    // Batches may nest, and only the end of the outermost one takes a snapshot. Begin, write the
    // id, write the name, end gives one snapshot with both values; the same writes without a batch
    // would give two, the first pairing the new id with the old name.
    void BeginBatch() override { ++depth; }
    bool EndBatch() override
    {
        if (--depth == 0)
            Keep();
        return true;
    }

    std::vector<std::pair<int32_t, std::string>> moments;

private:
    // Reads back through the app, so this store must be the installed one for the snapshot to show
    // its values. Reading takes no snapshot itself, so this cannot call itself again. Results are
    // ignored because a value may not be stored yet, and the test judges the pair.
    void Keep()
    {
        int32_t id = 0;
        DualString name;
        static_cast<void>(app.RegistryReadInteger("UserProfileInt", id));
        static_cast<void>(app.RegistryReadDualString("UserProfile", name));
        moments.emplace_back(id, name.ToNarrowString());
    }

    VornAppBase& app;
    // Holds the actual values; the class around it only adds the snapshots.
    host::MemorySettingsStore values;
    // The number of batches currently open.
    int depth = 0;
};

TEST(ProfileMgr, TheCurrentPlayersNameAndIdReachTheSettingsTogether)
{
    test::PlayerDataSetup setup;
    const RefPtr<ProfileMgr> manager = MakeManager(setup);
    ASSERT_TRUE(manager->Load("Ann"));
    ASSERT_NE(manager->AddProfile("Bob", true), nullptr);
    SettingsFileMoments files(setup.app);
    // Installed after the players exist, so the snapshots cover only the two saves and the change
    // of player between them. The scope is declared after the store and therefore ends before it.
    const host::SettingsStoreScope filesScope = host::InstallSettingsStore(files);
    EXPECT_TRUE(manager->Save());
    ASSERT_NE(manager->SelectProfile("Bob"), nullptr);
    EXPECT_TRUE(manager->Save());
    // Without this check the loop below would pass on an empty list of snapshots.
    ASSERT_FALSE(files.moments.empty());
    // A pair such as 2 with "Ann" would mean that a game killed at that moment starts next time
    // with a name and id of different players.
    for (const auto& [id, name] : files.moments)
        EXPECT_TRUE((id == 1 && name == "Ann") || (id == 2 && name == "Bob")) << id << " named " << name;
    EXPECT_EQ(files.moments.back(), (std::pair<int32_t, std::string>(2, "Bob")));
}

TEST(ProfileMgr, AddingANameThatDiffersOnlyInCaseGivesTheExistingPlayer)
{
    test::PlayerDataSetup setup;
    const RefPtr<ProfileMgr> manager = MakeManager(setup);
    Profile* ann = manager->AddProfile("Ann", true);
    ASSERT_NE(ann, nullptr);
    // The second argument says whether the name has to be new: with false the existing player is
    // returned, with true a taken name gives null.
    EXPECT_EQ(manager->AddProfile("aNN", false), ann);
    EXPECT_EQ(manager->AddProfile("ANN", true), nullptr);
    EXPECT_EQ(manager->GetProfiles().size(), 1u);
    // Neither attempt used up an id, so the last one is still Ann's.
    EXPECT_EQ(manager->GetNextId(), 1);
}

TEST(ProfileMgr, AnUnreadableListIsKeptAsideBeforeANewOneIsSaved)
{
    struct Row {
        const char* name;
        std::string bytes;
    };
    // Each row breaks the reading at a different place, from the very first bytes to the version
    // at the end. In the row with the long name, the length says 64 while only three characters
    // follow; the huge count is 2147483647 with a single entry behind it.
    const Row rows[] = {
        { "empty", "" },
        { "format cut short", std::string("\x02\x00", 2) },
        { "count missing", Le32(2) + Le32(1) },
        { "negative count", Le32(2) + Le32(1) + Le32(-1) + Le32(1) },
        { "count far beyond the file", Le32(2) + Le32(1) + Le32(0x7FFFFFFF) + Le32(1) + Text16("A") },
        { "name runs past the end", Le32(2) + Le32(1) + Le32(1) + Le32(1) + std::string("\x40\x00" "Ann", 5) },
        { "version missing after the players", Le32(2) + Le32(1) + Entries({ { 1, "A" } }) },
        { "a newer format", Le32(3) + Le32(1) + Entries({ { 1, "A" } }) + Le32(1) },
        { "a negative format", Le32(-2) + Le32(1) + Entries({ { 1, "A" } }) + Le32(1) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::PlayerDataSetup setup;
        setup.WriteUsersFile("users.dat", row.bytes);
        const RefPtr<ProfileMgr> manager = MakeManager(setup);
        EXPECT_FALSE(manager->ReadUsers());
        // Some rows hold a readable entry before the damage, yet a failed read leaves no
        // half-filled list behind.
        EXPECT_TRUE(manager->GetProfiles().empty());

        testing::internal::CaptureStderr();
        // Load sets the damaged list aside and starts a new one. Player "A" does not come back
        // because there is no user1.dat to recover, so the default player can take id 1.
        EXPECT_TRUE(manager->Load("Player"));
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find("kept as users/users.dat.bad"), std::string::npos) << logged;
        // The copy has to match to the byte, even for an empty file, so that nothing that might
        // still be recovered is lost.
        EXPECT_EQ(test::ReadFile(setup.Path("users/users.dat.bad")), row.bytes);
        EXPECT_EQ(test::ReadFile(setup.Path("users/users.dat")), UsersList(1, { { 1, "Player" } }));
    }
}

// A damaged list loses the names after its damage, not the players: every player whose own file
// reads whole comes back, named by what the list still tells, by the settings, or by its id.
TEST(ProfileMgr, ADamagedListBringsBackEveryPlayerWhoseFileIsIntact)
{
    test::PlayerDataSetup setup;
    // Ann's entry reads; the second entry's name runs past the end of the file.
    const std::string damaged = Le32(2) + Le32(5) + Le32(4) + Le32(1) + Text16("Ann") + Le32(2)
                                + std::string("\x40\x00" "Bo", 4);
    // The list claims four players and a last id of 5, but only Ann's entry is complete. For the
    // second entry the id 2 can still be read, while its name is cut off.
    setup.WriteUsersFile("users.dat", damaged);
    setup.WriteUsersFile("user1.dat", PlayerFile(10));
    setup.WriteUsersFile("user2.dat", PlayerFile(20));
    setup.WriteUsersFile("user3.dat", "damaged");
    setup.WriteUsersFile("user5.dat", PlayerFile(50));
    // Not a player's file: no id, a leading zero, another prefix.
    setup.WriteUsersFile("user.dat", PlayerFile(1));
    setup.WriteUsersFile("user04.dat", PlayerFile(4));
    setup.WriteUsersFile("other6.dat", PlayerFile(6));
    // The settings remember the current player as Cat with id 5, which is the only place that name
    // survives.
    ASSERT_TRUE(setup.app.RegistryWriteDualString("UserProfile", "Cat"));
    ASSERT_TRUE(setup.app.RegistryWriteInteger("UserProfileInt", 5));

    const RefPtr<ProfileMgr> manager = MakeManager(setup);
    testing::internal::CaptureStderr();
    // The default name is empty, so a successful load here must come from the recovered players
    // alone.
    EXPECT_TRUE(manager->Load(""));
    testing::internal::GetCapturedStderr();
    // Player 1 takes her name from the list and player 5 from the settings. Player 2 has a file
    // but no readable name, so the name is made from the id. Player 3 has a damaged file and is
    // left out, and for id 4 there is only user04.dat, which does not count.
    const std::vector<std::pair<int32_t, std::string>> expected = { { 1, "Ann" }, { 2, "Player 2" }, { 5, "Cat" } };
    EXPECT_EQ(Listed(*manager), expected);
    ASSERT_NE(manager->GetCurrent(), nullptr);
    EXPECT_EQ(manager->GetCurrent()->name, "Cat");
    EXPECT_EQ(AsGame(manager->GetCurrent()).score, 50);
    // Being listed is not enough: the recovered player's own progress must load too.
    EXPECT_EQ(AsGame(manager->FindProfileById(2, true)).score, 20);
    EXPECT_GT(manager->GetNextId(), 4) << "no new player takes a file of the list";

    EXPECT_TRUE(manager->Save());
    EXPECT_EQ(test::ReadFile(setup.Path("users/users.dat.bad")), damaged);
    // The recovered players are written as an ordinary list, with 5 as the last id, so the
    // following start needs no recovery.
    EXPECT_EQ(test::ReadFile(setup.Path("users/users.dat")),
              UsersList(5, { { 1, "Ann" }, { 2, "Player 2" }, { 5, "Cat" } }));
    EXPECT_EQ(test::ReadFile(setup.Path("users/user3.dat")), "damaged") << "a damaged player file stays as it is";
}

TEST(ProfileMgr, ASecondUnreadableListTakesTheNextNumber)
{
    test::PlayerDataSetup setup;
    setup.WriteUsersFile("users.dat.bad", "an older damaged list");
    setup.WriteUsersFile("users.dat", "damaged");
    const RefPtr<ProfileMgr> manager = MakeManager(setup);
    EXPECT_TRUE(manager->Load("Player"));
    // The name for setting a list aside is already taken, so the older copy must survive and the
    // new one goes to the next free name, which ends in 2.
    EXPECT_EQ(test::ReadFile(setup.Path("users/users.dat.bad")), "an older damaged list");
    EXPECT_EQ(test::ReadFile(setup.Path("users/users.dat.bad2")), "damaged");
}

TEST(ProfileMgr, AListThatExistsButCannotBeReadIsNotReplaced)
{
    test::PlayerDataSetup setup;
    // A folder stands in the list's place, so there is something there that cannot be read as a
    // file. Unlike a damaged list, it is not moved aside.
    std::filesystem::create_directories(setup.Path("users/users.dat"));
    const RefPtr<ProfileMgr> manager = MakeManager(setup);
    testing::internal::CaptureStderr();
    // The game can still start with a default player in memory; only the saving fails.
    EXPECT_TRUE(manager->Load("Player"));
    EXPECT_FALSE(manager->Save());
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("users/users.dat not saved"), std::string::npos) << logged;
    EXPECT_TRUE(std::filesystem::is_directory(setup.Path("users/users.dat")));
    // The list stays marked as changed, so a later save will try again.
    EXPECT_TRUE(manager->IsDirty());
}

TEST(ProfileMgr, DuplicateAndInvalidIdsAreDroppedAndNewIdsLieAboveAll)
{
    test::PlayerDataSetup setup;
    // The stored next id (1) is below the ids in the list.
    setup.WriteUsersFile("users.dat",
                   UsersList(1, { { 3, "A" }, { 3, "B" }, { -1, "C" }, { 0, "D" }, { 5, "E" } }));
    const RefPtr<ProfileMgr> manager = MakeManager(setup);
    // Keeps the addition at the end from writing the list, since only the ids matter here.
    manager->saveOnAdd = false;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(manager->ReadUsers());
    const std::string logged = testing::internal::GetCapturedStderr();

    // The first player with an id keeps it, so A stays and B goes. Ids start at 1, which rules out
    // C with -1 and D with 0.
    EXPECT_EQ(Listed(*manager), (std::vector<std::pair<int32_t, std::string>> { { 3, "A" }, { 5, "E" } }));
    // Each dropped player is named in the log together with the id at fault, so the loss does not
    // go unnoticed.
    for (const char* dropped : { "\"B\" has the id 3", "\"C\" has the id -1", "\"D\" has the id 0" })
        EXPECT_NE(logged.find(dropped), std::string::npos) << dropped << " in " << logged;
    // The stored 1 is raised to the highest id kept, 5, so F gets 6 instead of an id that may be
    // in use.
    EXPECT_EQ(manager->GetNextId(), 5);
    Profile* added = manager->AddProfile("F", true);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->id, 6);
}

TEST(ProfileMgr, ANewPlayerNeverTakesTheFileOfAnUnlistedPlayer)
{
    test::PlayerDataSetup setup;
    // Players of a list that was lost.
    setup.WriteUsersFile("user1.dat", PlayerFile(100));
    setup.WriteUsersFile("user2.dat", PlayerFile(200));
    const RefPtr<ProfileMgr> manager = MakeManager(setup);
    EXPECT_TRUE(manager->Load("Player"));
    ASSERT_NE(manager->GetCurrent(), nullptr);
    // Counting from 1, the ids 1 and 2 already have files, so the new player gets 3. With id 1 the
    // next save would have replaced someone's progress of 100.
    EXPECT_EQ(manager->GetCurrent()->id, 3);
    // Marked as changed so that Save really writes a player file, which shows where it lands.
    AsGame(manager->GetCurrent()).dirty = true;
    EXPECT_TRUE(manager->Save());
    EXPECT_EQ(test::ReadFile(setup.Path("users/user1.dat")), PlayerFile(100));
    EXPECT_EQ(test::ReadFile(setup.Path("users/user2.dat")), PlayerFile(200));
    EXPECT_EQ(test::ReadFile(setup.Path("users/user3.dat")), PlayerFile(0));
}

TEST(ProfileMgr, OnceTheLargestIdIsHandedOutNewPlayersTakeFreeLowerIds)
{
    // One more than this does not fit in an int32_t, so the usual step to the next id is
    // impossible and free ids have to be searched from below.
    constexpr int32_t Largest = std::numeric_limits<int32_t>::max();
    test::PlayerDataSetup setup;
    // A damaged or edited list holding the largest id there is, and the file of a player that
    // some earlier list lost.
    setup.WriteUsersFile("users.dat", UsersList(Largest, { { 2, "Two" }, { Largest, "Max" } }));
    setup.WriteUsersFile("user1.dat", PlayerFile(100));
    const RefPtr<ProfileMgr> manager = MakeManager(setup);
    ASSERT_TRUE(manager->ReadUsers());
    Profile* first = manager->AddProfile("New", true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 3) << "1 has a file, 2 a listed player";
    Profile* second = manager->AddProfile("Newer", true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->id, 4);
    // The last id does not go back down when lower ids are filled in, so later additions keep
    // searching for gaps.
    EXPECT_EQ(manager->GetNextId(), Largest);
    // New players are appended in the order they were added, not sorted by id, and each addition
    // has saved the list by itself.
    EXPECT_EQ(test::ReadFile(setup.Path("users/users.dat")),
              UsersList(Largest, { { 2, "Two" }, { Largest, "Max" }, { 3, "New" }, { 4, "Newer" } }));
    EXPECT_EQ(test::ReadFile(setup.Path("users/user1.dat")), PlayerFile(100));
}

// users.dat as a FIFO that nothing writes to. A start that opened it as a file would wait for a
// writer for ever, so the start runs in a child process whose watchdog turns that into a failure.
TEST(ProfileMgr, AListThatIsAFifoDoesNotStopTheStart)
{
    test::PlayerDataSetup setup;
    std::filesystem::create_directories(setup.Path("users"));
    ASSERT_EQ(mkfifo(setup.Path("users/users.dat").c_str(), 0600), 0);
    const auto start = [&setup] {
        // If the start blocks on the FIFO, the alarm signal ends the child after 60 seconds. That
        // is not an exit with code 0, so the test fails instead of hanging.
        alarm(60);
        const RefPtr<ProfileMgr> manager = MakeManager(setup);
        const bool loaded = manager->Load("Player");
        const bool saved = manager->Save();
        // The start has to succeed with the default player in memory, while the save must admit
        // that the list could not be written.
        const bool asExpected = loaded && !saved && manager->GetCurrent() != nullptr
            && manager->GetCurrent()->name == "Player";
        // Leaves the child at once, without destructors or exit handlers, so the folder is left
        // for the parent to check.
        _exit(asExpected ? 0 : 1);
    };
    // The child runs to its exit code, and its error output must contain the given message.
    EXPECT_EXIT(start(), testing::ExitedWithCode(0), "users/users.dat exists but cannot be read");
    struct stat info {};
    // Looks at the entry itself without opening it, since opening a FIFO could block the test too.
    ASSERT_EQ(lstat(setup.Path("users/users.dat").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "what is in the list's place is never replaced unseen";
}

TEST(ProfileMgr, APlayerFileThatIsAFifoIsToldOfAndNeverReplaced)
{
    test::PlayerDataSetup setup;
    setup.WriteUsersFile("users.dat", UsersList(1, { { 1, "Ann" } }));
    ASSERT_EQ(mkfifo(setup.Path("users/user1.dat").c_str(), 0600), 0);
    const auto start = [&setup] {
        alarm(60);
        const RefPtr<ProfileMgr> manager = MakeManager(setup);
        const bool loaded = manager->Load("Default");
        Profile* ann = manager->GetCurrent();
        // Ann stays listed and current although her file cannot be read, and her last load says
        // so. Exit code 1 means this part failed, 2 means the saving did.
        if (!loaded || ann == nullptr || ann->name != "Ann" || ann->GetLastLoad() != Profile::LoadResult::Unreadable)
            _exit(1);
        // Gives Save something to write; without a change it would have no reason to touch her
        // file.
        AsGame(ann).score = 10;
        ann->dirty = true;
        const bool saved = manager->Save();
        // The change must still be marked as unsaved, or it would be forgotten without ever having
        // reached the disk.
        _exit(!saved && ann->dirty ? 0 : 2);
    };
    // The pattern wants both messages in this order, the failed read and then the failed save,
    // with any number of lines between them.
    EXPECT_EXIT(start(), testing::ExitedWithCode(0),
                "users/user1.dat exists but cannot be read.*\n(.*\n)*.*users/user1.dat not saved");
    struct stat info {};
    ASSERT_EQ(lstat(setup.Path("users/user1.dat").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "what is in the player's place is never replaced unseen";
}

TEST(ProfileMgr, PlayersAreRenamedDeletedSelectedAndReloadedAcrossRuns)
{
    test::PlayerDataSetup setup;
    // Declared outside the block so that the reference outlives the first manager.
    RefPtr<Profile> deleted;
    {
        const RefPtr<ProfileMgr> manager = MakeManager(setup);
        ASSERT_TRUE(manager->Load("Ann"));
        Profile* ann = manager->GetCurrent();
        Profile* bob = manager->AddProfile("Bob", true);
        Profile* cy = manager->AddProfile("Cy", true);
        ASSERT_NE(bob, nullptr);
        ASSERT_NE(cy, nullptr);

        EXPECT_TRUE(manager->RenameProfile(bob, "Bobby"));
        // The comparison ignores case, so "bobby" is taken by the player just renamed to "Bobby".
        EXPECT_FALSE(manager->RenameProfile(cy, "bobby")) << "another player has the name";
        EXPECT_FALSE(manager->RenameProfile(cy, ""));
        EXPECT_TRUE(manager->RenameProfile(cy, "CY")) << "its own name in other case";

        AsGame(ann).score = 10;
        ann->dirty = true;
        AsGame(cy).score = 30;
        cy->dirty = true;
        // Choosing another player first saves the one being left. Ann's file is checked before any
        // call to Save, so it can only have been written by the switch.
        EXPECT_EQ(manager->SelectProfile("bobby"), bob);
        EXPECT_EQ(test::ReadFile(setup.Path("users/user1.dat")), PlayerFile(10)) << "the player left was saved";
        AsGame(bob).score = 20;
        bob->dirty = true;
        EXPECT_TRUE(manager->Save());
        ASSERT_TRUE(std::filesystem::exists(setup.Path("users/user3.dat")));

        // Holding a reference keeps the object alive after the manager lets go of it, so that cy
        // can still be passed to the second deletion below.
        deleted = cy;
        EXPECT_TRUE(manager->DeleteProfile(cy));
        EXPECT_FALSE(manager->DeleteProfile(cy)) << "no longer listed";
        // The file disappears with the deletion itself and does not wait for the next save.
        EXPECT_FALSE(std::filesystem::exists(setup.Path("users/user3.dat")));
        EXPECT_TRUE(manager->Save());
    }
    EXPECT_EQ(deleted->name, "CY") << "a deleted player lives on while held";

    // Plays the next start of the game: the list gives the players and the settings bring Bobby
    // back as the current one, in spite of the default name.
    const RefPtr<ProfileMgr> nextRun = MakeManager(setup);
    ASSERT_TRUE(nextRun->Load("Default"));
    EXPECT_EQ(Listed(*nextRun), (std::vector<std::pair<int32_t, std::string>> { { 1, "Ann" }, { 2, "Bobby" } }));
    ASSERT_NE(nextRun->GetCurrent(), nullptr);
    EXPECT_EQ(nextRun->GetCurrent()->name, "Bobby");
    EXPECT_EQ(AsGame(nextRun->GetCurrent()).score, 20);
    Profile* dee = nextRun->AddProfile("Dee", true);
    ASSERT_NE(dee, nullptr);
    // The highest id left in the list is 2, but the stored last id is still 3, so Dee gets 4.
    // Reusing 3 would mix her up with the deleted player.
    EXPECT_EQ(dee->id, 4) << "the deleted player's id is not handed out again";
}

TEST(ProfileMgr, DeletingTheCurrentPlayerLeavesNoneCurrent)
{
    test::PlayerDataSetup setup;
    const RefPtr<ProfileMgr> manager = MakeManager(setup);
    ASSERT_TRUE(manager->Load("Ann"));
    EXPECT_TRUE(manager->DeleteProfile(manager->GetCurrent()));
    // The manager does not pick a successor; the caller has to select one, and must expect null
    // until then.
    EXPECT_EQ(manager->GetCurrent(), nullptr);
    EXPECT_TRUE(manager->GetProfiles().empty());
    // Deleting does not save the list, so it still has to be written.
    EXPECT_TRUE(manager->IsDirty());
}

TEST(ProfileMgr, AReloadNeverDropsUnsavedChanges)
{
    test::PlayerDataSetup setup;
    setup.WriteUsersFile("users.dat", UsersList(1, { { 1, "Ann" } }));
    setup.WriteUsersFile("user1.dat", PlayerFile(10));
    const RefPtr<ProfileMgr> manager = MakeManager(setup);
    ASSERT_TRUE(manager->Load(""));
    GameProfile& ann = AsGame(manager->GetCurrent());
    ann.score = 99;
    ann.dirty = true;
    // The second argument asks for the player's file to be loaded as well. The file says 10, so
    // reading it now would throw away the unsaved 99.
    EXPECT_EQ(manager->FindProfile("ann", true), &ann);
    EXPECT_EQ(ann.score, 99);
}

TEST(ProfileMgr, DebugPlayersAreAddedAndRemoved)
{
    test::PlayerDataSetup setup;
    const RefPtr<ProfileMgr> manager = MakeManager(setup);
    ASSERT_TRUE(manager->Load("Ann"));
    manager->DebugProfiles(true);
    // Ann at index 0 is followed by twenty debug players, numbered from 00 to 19.
    ASSERT_EQ(manager->GetProfiles().size(), 21u);
    EXPECT_EQ(manager->GetProfiles()[1]->name, "DebugProfile00");
    EXPECT_EQ(manager->GetProfiles()[20]->name, "DebugProfile19");
    manager->DebugProfiles(true);
    EXPECT_EQ(manager->GetProfiles().size(), 21u) << "existing names are skipped";
    // The ids were handed out in order from 1, so index 5 has id 6 and is saved as user6.dat.
    manager->GetProfiles()[5]->dirty = true;
    EXPECT_TRUE(manager->Save());
    ASSERT_TRUE(std::filesystem::exists(setup.Path("users/user6.dat")));

    manager->DebugProfiles(false);
    // Removal goes by the debug players, not by position, so Ann stays. The saved file of a debug
    // player goes as well.
    EXPECT_EQ(Listed(*manager), (std::vector<std::pair<int32_t, std::string>> { { 1, "Ann" } }));
    EXPECT_FALSE(std::filesystem::exists(setup.Path("users/user6.dat")));
}

TEST(ProfileMgr, AListFoundOnlyInTheApplicationDataFolderMovesToTheConfiguredOne)
{
    test::PlayerDataSetup setup;
    test::TempFolder configured("vorn-configured");
    setup.WriteUsersFile("users.dat", UsersList(1, { { 1, "Ann" } }));
    setup.WriteUsersFile("user1.dat", PlayerFile(10));
    // From here on the configured folder is the one in use, while the list still lies only in the
    // application data folder.
    setup.app.userData->SetConfiguredFolder(configured.path);

    const RefPtr<ProfileMgr> manager = MakeManager(setup);
    // Reading the list brings the player files along, not just the list, or Ann would arrive
    // without her progress.
    EXPECT_TRUE(manager->ReadUsers());
    EXPECT_EQ(test::ReadFile(configured.path + "users/users.dat"), UsersList(1, { { 1, "Ann" } }));
    EXPECT_EQ(test::ReadFile(configured.path + "users/user1.dat"), PlayerFile(10));
    // The files were already put in the new place during the read, so no save is needed to
    // complete the move.
    EXPECT_FALSE(manager->IsDirty());
}

TEST(ProfileMgr, TheUsersFolderIsPrivateAndNothingIsSavedWithoutOne)
{
    test::PlayerDataSetup setup;
    struct stat info {};
    ASSERT_EQ(stat(setup.Path("users").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: full access for the owner,
    // none for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A folder that exists keeps its mode: nothing is opened wider.
    ASSERT_EQ(mkdir(setup.Path("shared").c_str(), 0750), 0);
    // The mode given to mkdir is reduced by the process's umask, for example to 0700 with a umask
    // of 077, so it is set again explicitly.
    ASSERT_EQ(chmod(setup.Path("shared").c_str(), 0750), 0);
    ProfileMgr::SetUsersFolder("shared");
    // The missing slash at the end is added, so file names can be appended directly.
    EXPECT_EQ(ProfileMgr::GetUsersFolder(), "shared/");
    ASSERT_EQ(stat(setup.Path("shared").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);

    ProfileMgr::SetUsersFolder("");
    const RefPtr<ProfileMgr> manager = MakeManager(setup);
    // Leaves the failing write to the explicit Save below, where the error output is captured.
    manager->saveOnAdd = false;
    ASSERT_NE(manager->AddProfile("Ann", true), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager->Save());
    testing::internal::GetCapturedStderr();
    // With no folder to write to, the changes stay marked as unsaved rather than being taken as
    // stored.
    EXPECT_TRUE(manager->IsDirty());
}

} // namespace
} // namespace Vorn
