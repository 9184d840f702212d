/*
 * Checks a store that keeps user files in a configured folder, with the application-data folder as
 * the fallback. When an enabled store is refused a write in the configured folder, the file goes
 * to the fallback and its name is recorded, which marks the fallback copy as the newer one. A
 * later read or Load copies such files back and drops their names. The recorded names persist in
 * userdatamgr.dat, which the application loads at start and saves at shut-down. Enabling the store
 * and choosing the folder therefore have to come before Load.
 */
#include "VornAppFramework/userdata/UserDataMgr.h"

#include "VornAppFramework/resources/Buffer.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace Vorn {
namespace {

using test::Le32;
using test::Text16;

bool Exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

// Returns the marker "(unreadable)" when the read fails, so a failure cannot be mistaken for an
// empty file. The cameFromGlobal pointer is more than an output: passing null leaves the copying
// back to the store, as the recorded-file test shows.
std::string ReadUserFile(UserDataMgr& store, const std::string& name, bool* cameFromGlobal = nullptr)
{
    Buffer buffer;
    if (!store.ReadFile(name, buffer, cameFromGlobal, true))
        return "(unreadable)";
    return std::string(reinterpret_cast<const char*>(buffer.GetDataPtr()), static_cast<size_t>(buffer.GetDataLen()));
}

bool WriteUserFile(UserDataMgr& store, const std::string& name, const std::string& bytes)
{
    return store.WriteFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()),
                           true);
}

// A second folder for the configured copies; "blocked/" inside it is a regular file, so nothing
// can be written below it.
struct ConfiguredFolders {
    ConfiguredFolders() { folder.Write("blocked", "not a folder"); }
    // Only names the folder and does not create it, so a write that arrives there shows that the
    // store makes the folders it needs.
    std::string Working() const { return folder.path + "configured/"; }
    std::string Blocked() const { return folder.path + "blocked/"; }

    test::TempFolder folder { "vorn-configured" };
};

TEST(UserDataMgr, WritesGoToTheConfiguredFolderElseTheApplicationDataFolder)
{
    enum class Configured { None, Working, Blocked };
    struct Row {
        const char* name;
        Configured configured;
        bool enabled;
        bool mirror;
        bool inConfigured;
        bool inGlobal;
        bool recorded;
    };
    // A name is recorded only when a configured folder refused the write and the store is enabled.
    // The mirror row also has the file in both folders, but there the copies are equal and nothing
    // needs to be brought back.
    static const Row rows[] = {
        { "no configured folder, not enabled", Configured::None, false, false, false, true, false },
        { "configured folder takes the write", Configured::Working, true, false, true, false, false },
        { "mirror repeats it", Configured::Working, true, true, true, true, false },
        { "refused write lands globally and is recorded", Configured::Blocked, true, false, false, true, true },
        { "refused write, not enabled: nothing recorded", Configured::Blocked, false, false, false, true, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::PlayerDataSetup setup;
        ConfiguredFolders configured;
        UserDataMgr store(&setup.app);
        store.SetEnabled(row.enabled);
        store.SetMirror(row.mirror);
        const std::string folder = row.configured == Configured::Working ? configured.Working()
            : row.configured == Configured::Blocked                      ? configured.Blocked()
                                                                         : std::string();
        store.SetConfiguredFolder(folder);

        EXPECT_TRUE(WriteUserFile(store, "users/users.dat", "list"));

        EXPECT_EQ(Exists(folder + "users/users.dat"), row.inConfigured && !folder.empty());
        // An empty result stands for a file that is not there, as in the second row, where the
        // configured folder alone takes the write.
        EXPECT_EQ(test::ReadFile(setup.Path("users/users.dat")), row.inGlobal ? "list" : "");
        EXPECT_EQ(store.IsRecorded("users/users.dat"), row.recorded);
        // Recording a name is what makes the store dirty; a plain write leaves the index as it
        // was.
        EXPECT_EQ(store.IsDirty(), row.recorded);
    }
}

// Goes through a whole outage: a refused write, the folder becoming writable with a stale copy in
// it, and then reads that must prefer the recorded file.
TEST(UserDataMgr, ARecordedFileIsReadFromTheApplicationDataFolderAndCopiedBack)
{
    test::PlayerDataSetup setup;
    ConfiguredFolders configured;
    UserDataMgr store(&setup.app);
    store.SetEnabled(true);
    // The folder is given without a trailing slash here. The copy still lands below "blocked/" at
    // the end, so the store puts in the separator itself.
    store.SetConfiguredFolder(configured.folder.path + "blocked");
    ASSERT_TRUE(WriteUserFile(store, "users/user1.dat", "newer"));
    ASSERT_TRUE(store.IsRecorded("users/user1.dat"));

    // The configured folder takes writes again, and still holds an older copy.
    std::filesystem::remove(configured.folder.path + "blocked");
    // This works only once the regular file of the same name is gone, since a path cannot be both
    // a file and a folder.
    std::filesystem::create_directories(configured.folder.path + "blocked/users");
    configured.folder.Write("blocked/users/user1.dat", "older");

    bool cameFromGlobal = false;
    EXPECT_EQ(ReadUserFile(store, "users/user1.dat", &cameFromGlobal), "newer");
    EXPECT_TRUE(cameFromGlobal);
    // With the flag the caller copies; without it the store does.
    EXPECT_EQ(test::ReadFile(configured.folder.path + "blocked/users/user1.dat"), "older");
    // Reading without the flag does three things: it returns the newer bytes, replaces the older
    // copy and drops the name from the record.
    EXPECT_EQ(ReadUserFile(store, "users/user1.dat"), "newer");
    EXPECT_EQ(test::ReadFile(configured.folder.path + "blocked/users/user1.dat"), "newer");
    EXPECT_FALSE(store.IsRecorded("users/user1.dat"));
}

TEST(UserDataMgr, NamesAreRecordedInLowerCaseAndDifferingCaseIsOneName)
{
    test::PlayerDataSetup setup;
    UserDataMgr store(&setup.app);
    // Recording while not enabled is dropped, not put off: enabling the store afterwards does not
    // bring the name back.
    store.Record("Users/User1.dat");
    EXPECT_TRUE(store.GetRecordedNames().empty()) << "nothing is kept while not enabled";
    EXPECT_FALSE(store.IsDirty());

    store.SetEnabled(true);
    store.Record("Users/User1.dat");
    store.Record("users/USER1.DAT");
    // Two spellings give one entry. Without the folding, a name recorded in one case would be
    // missed when looked up or removed in another.
    EXPECT_EQ(store.GetRecordedNames(), std::set<std::string>({ "users/user1.dat" }));
    EXPECT_TRUE(store.IsRecorded("USERS/user1.dat"));
    store.Unrecord("uSERS/uSER1.dAT");
    EXPECT_TRUE(store.GetRecordedNames().empty());
}

TEST(UserDataMgr, IndexLayoutAndReloading)
{
    test::PlayerDataSetup setup;
    {
        // The inner scope destroys this store before the next one is made, so what is reloaded can
        // only have come from the file.
        UserDataMgr store(&setup.app);
        store.SetEnabled(true);
        store.Record("users/b.dat");
        store.Record("Users/A.dat");
        EXPECT_TRUE(store.Save());
        EXPECT_FALSE(store.IsDirty());
    }
    // Names go out sorted and in lower case whatever the order of recording: "users/b.dat" was
    // recorded first but stands second. With 11 characters in each name the file is 4 + 4 + 13 +
    // 13 = 34 bytes.
    const std::string expected = Le32(1) // version
        + Le32(2)                        // names
        + Text16("users/a.dat") + Text16("users/b.dat");
    EXPECT_EQ(test::ReadFile(setup.Path("userdatamgr.dat")), expected);

    UserDataMgr reloaded(&setup.app);
    reloaded.SetEnabled(true);
    reloaded.Load();
    EXPECT_EQ(reloaded.GetRecordedNames(), std::set<std::string>({ "users/a.dat", "users/b.dat" }));
    // Loading names is no change to save, so the store stays clean. No configured folder is set
    // either, so nothing is copied back and both names remain.
    EXPECT_FALSE(reloaded.IsDirty());

    UserDataMgr disabled(&setup.app);
    disabled.Load();
    EXPECT_TRUE(disabled.GetRecordedNames().empty()) << "a store that is not enabled reads no index";
}

TEST(UserDataMgr, ADamagedIndexLeavesAnEmptySet)
{
    struct Row {
        const char* name;
        std::string bytes;
    };
    // The counts and lengths promise more than the file holds: 2147483647 names with one present,
    // or a name of 16 characters with 2 left. In the row with the huge count the name "a" could be
    // read, yet the set must end up empty, so names read before the damage shows are not kept.
    static const Row rows[] = {
        { "empty", "" },
        { "count cut short", Le32(1) + std::string("\x01\x00", 2) },
        { "negative count", Le32(1) + Le32(-1) },
        { "count beyond the file", Le32(1) + Le32(0x7FFFFFFF) + Text16("a") },
        { "name runs past the end", Le32(1) + Le32(1) + std::string("\x10\x00" "ab", 4) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::PlayerDataSetup setup;
        setup.folder.Write("userdatamgr.dat", row.bytes);
        UserDataMgr store(&setup.app);
        store.SetEnabled(true);
        // Gives the set an entry beforehand, so the test can tell a set that Load emptied from one
        // that was empty all along.
        store.Record("users/kept.dat");
        store.Load();
        EXPECT_TRUE(store.GetRecordedNames().empty());
        EXPECT_EQ(test::ReadFile(setup.Path("userdatamgr.dat")), row.bytes) << "the index itself is not touched";
    }
}

TEST(UserDataMgr, LoadCopiesRecordedFilesBackIntoTheConfiguredFolder)
{
    test::PlayerDataSetup setup;
    ConfiguredFolders configured;
    std::filesystem::create_directories(setup.Path("users"));
    setup.folder.Write("users/a.dat", "newest");
    // Lists two names, but only users/a.dat has a file to copy. The other has nothing behind it
    // and would otherwise stay in the index for good.
    setup.folder.Write("userdatamgr.dat", Le32(1) + Le32(2) + Text16("users/a.dat") + Text16("users/gone.dat"));

    UserDataMgr store(&setup.app);
    store.SetEnabled(true);
    // Load does the copying itself, so the target folder must be known before it runs.
    store.SetConfiguredFolder(configured.Working());
    store.Load();

    EXPECT_EQ(test::ReadFile(configured.Working() + "users/a.dat"), "newest");
    EXPECT_TRUE(store.GetRecordedNames().empty()) << "the copied name and the one without a file are dropped";
    // Dropping names changes the set, so the index on disk is out of date until Save writes it
    // with a count of 0.
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(test::ReadFile(setup.Path("userdatamgr.dat")), Le32(1) + Le32(0));
}

TEST(UserDataMgr, DeleteAndExistenceCoverBothFolders)
{
    test::PlayerDataSetup setup;
    ConfiguredFolders configured;
    UserDataMgr store(&setup.app);
    store.SetConfiguredFolder(configured.Working());
    // Mirroring puts a copy in each folder with a single write, which gives the delete below two
    // files to remove.
    store.SetMirror(true);
    ASSERT_TRUE(WriteUserFile(store, "users/user2.dat", "x"));
    ASSERT_TRUE(Exists(setup.Path("users/user2.dat")));

    EXPECT_TRUE(store.FileExists("Users/User2.dat", true));
    EXPECT_TRUE(store.DeleteFile("users/user2.dat"));
    EXPECT_FALSE(Exists(setup.Path("users/user2.dat")));
    EXPECT_FALSE(Exists(configured.Working() + "users/user2.dat"));
    EXPECT_FALSE(store.FileExists("users/user2.dat", true));
    // A second delete returns false because neither folder holds the file any more.
    EXPECT_FALSE(store.DeleteFile("users/user2.dat"));
}

// Every name stays inside both folders: the configured one and the application-data one lie in
// "outer/", where a file would land if a name could climb out.
TEST(UserDataMgr, NamesThatWouldLeadOutOfTheFoldersAreRefused)
{
    test::PlayerDataSetup setup;
    const test::TempFolder outer("vorn-outer");
    std::filesystem::create_directories(outer.path + "data");
    // Moves the application-data folder to "outer/data/", beside "outer/configured/". From either
    // one "../x" leads to the file "outer/x", whose contents show whether a name got out.
    const test::UserDataFolderScope folders(outer.path + "data/");
    const std::string outside = outer.Write("x", "outside");
    UserDataMgr store(&setup.app);
    store.SetConfiguredFolder(outer.path + "configured/");
    store.SetEnabled(true);
    // The backslash forms must be refused as well as the slash forms. "users/../../x" goes down
    // one level and up two, so looking at the start of a name is not enough. The last name has an
    // explicit length to keep its zero byte; code that stopped there would see just "a", hence the
    // check for "data/a" below.
    static const std::string rows[] = {
        "../x", "..\\x", "users/../../x", "..", "/abs", "\\abs", "", std::string("a\0/../../x", 11),
    };
    for (const std::string& name : rows) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(WriteUserFile(store, name, "overwritten"));
        EXPECT_EQ(ReadUserFile(store, name), "(unreadable)");
        EXPECT_FALSE(store.FileExists(name, true));
        EXPECT_FALSE(store.DeleteFile(name));
        // These two calls return nothing that is checked; the untouched outside file and the empty
        // set of names show that they had no effect.
        store.CopyFromGlobalIfMissing(name);
        store.Record(name);
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find("is refused"), std::string::npos) << logged;
        EXPECT_EQ(test::ReadFile(outside), "outside");
        EXPECT_TRUE(store.GetRecordedNames().empty());
    }
    // An absolute name could also be taken as relative by joining it to a folder, so each place
    // where "abs" might then appear is checked.
    EXPECT_FALSE(Exists(outer.path + "abs"));
    EXPECT_FALSE(Exists(outer.path + "data/abs"));
    EXPECT_FALSE(Exists(outer.path + "configured/abs"));
    EXPECT_FALSE(Exists(outer.path + "data/a"));
    EXPECT_TRUE(WriteUserFile(store, "users/a..b.dat", "dots inside a name")) << "only a whole \"..\" climbs";

    // A damaged index loses only the names that would lead out.
    outer.Write("data/userdatamgr.dat", Le32(1) + Le32(3) + Text16("../x") + Text16("users/a.dat") + Text16("/abs"));
    // No configured folder is set on this store, so Load copies nothing back and users/a.dat stays
    // recorded although no such file exists.
    UserDataMgr reloaded(&setup.app);
    reloaded.SetEnabled(true);
    testing::internal::CaptureStderr();
    reloaded.Load();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(reloaded.GetRecordedNames(), std::set<std::string>({ "users/a.dat" }));
    EXPECT_EQ(test::ReadFile(outside), "outside");
}

TEST(UserDataMgr, SetAsideTakesTheFirstFreeNumberedName)
{
    test::PlayerDataSetup setup;
    UserDataMgr store(&setup.app);
    std::string keptAs;
    const std::string first = "first";
    const std::string second = "second";
    // The numbers 5 and 6 are the lengths of "first" and "second". On success keptAs receives the
    // name chosen, relative to the data folder like the name passed in.
    ASSERT_TRUE(store.SetAside("users/users.dat", reinterpret_cast<const uint8_t*>(first.data()), 5, keptAs));
    EXPECT_EQ(keptAs, "users/users.dat.bad");
    ASSERT_TRUE(store.SetAside("users/users.dat", reinterpret_cast<const uint8_t*>(second.data()), 6, keptAs));
    EXPECT_EQ(keptAs, "users/users.dat.bad2");
    // Both copies are read at the end, since the second call must not replace what the first one
    // kept.
    EXPECT_EQ(test::ReadFile(setup.Path("users/users.dat.bad")), "first");
    EXPECT_EQ(test::ReadFile(setup.Path("users/users.dat.bad2")), "second");
}

TEST(UserDataMgr, AFailedIndexSaveIsReportedAndStaysDirty)
{
    test::PlayerDataSetup setup;
    setup.folder.Write("file", "a file where the folder should be");
    // The data folder is now a regular file, so an index below it cannot be created and Save has
    // to fail.
    SetAppDataFolder(setup.Path("file"));
    UserDataMgr store(&setup.app);
    store.SetEnabled(true);
    store.Record("users/a.dat");

    testing::internal::CaptureStderr();
    const bool saved = store.Save();
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    // Staying dirty keeps the recorded name due for another try; a cleared flag would hide that it
    // never reached the disk.
    EXPECT_TRUE(store.IsDirty());
    EXPECT_NE(logged.find("userdatamgr.dat not saved"), std::string::npos) << logged;
}

// Runs the real start-up and shut-down with nothing that needs a window, a pak or the process's
// command line.
class HeadlessApp : public VornAppBase {
public:
    HeadlessApp()
    {
        registryKey = "Vorn\\PlayerTests";
        noSound = true;
    }
    void ParseCommandLine() override {}
    bool SkipChangeDir(const std::string&) override { return true; }
    void OpenPak() override {}
    void MakeWindow() override {}
};

TEST(UserDataMgr, TheApplicationLoadsTheStoreAtStartAndSavesItAtShutDown)
{
    test::TempFolder folder("vorn-players");
    host::MemorySettingsStore settings;
    const host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    // The settings and folders are put in place before the application is constructed. Locals are
    // destroyed in reverse order, so they also outlive it.
    const test::UserDataFolderScope folders(folder.path);
    ConfiguredFolders configured;
    std::filesystem::create_directories(folder.path + "users");
    folder.Write("users/a.dat", "newest");
    folder.Write("userdatamgr.dat", Le32(1) + Le32(1) + Text16("users/a.dat"));

    HeadlessApp app;
    // The store exists as soon as the application is constructed but is not loaded until InitApp,
    // which leaves this gap for enabling it and setting the folder.
    app.userData->SetEnabled(true);
    app.userData->SetConfiguredFolder(configured.Working());
    app.InitApp();
    EXPECT_EQ(test::ReadFile(configured.Working() + "users/a.dat"), "newest") << "loaded, so copied back";
    // The name is already gone from memory, but the file still lists it: start-up copies files
    // back without writing the index.
    EXPECT_EQ(test::ReadFile(folder.path + "userdatamgr.dat"), Le32(1) + Le32(1) + Text16("users/a.dat"));

    // Shut-down writes the index, so the count on disk goes from 1 to 0 only here.
    app.Shutdown();
    EXPECT_EQ(test::ReadFile(folder.path + "userdatamgr.dat"), Le32(1) + Le32(0)) << "saved without the name";
}

} // namespace
} // namespace Vorn
