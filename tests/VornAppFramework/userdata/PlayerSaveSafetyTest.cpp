// Saving players when the program is killed or the disk is full: every file stays either its old
// or its new self, and a failed save says so.
#include "VornAppFramework/userdata/ProfileMgr.h"

#include "VornAppFramework/userdata/UserDataMgr.h"
#include "VornAppFramework/widgets/Dialog.h"
#include "host/fs/Fs.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/support/FullDisk.h"
#include "tests/support/KilledSaves.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::Le32;
using test::Text16;

constexpr int PlayerCount = 3;
// Large enough that a file takes a while to write, so kills land inside writes too.
constexpr size_t BlockBytes = 64 * 1024;
constexpr int Rounds = 200;
constexpr int32_t GenerationsPerRound = 1000000;
// About as long as one save takes (each file is synced to the disk), so that kills spread over a
// whole save.
constexpr std::chrono::milliseconds MaxWait { 60 };

char BlockByte(int32_t id, int32_t generation)
{
    return static_cast<char>((generation * 7 + id) & 0xFF);
}

// A player whose body is its generation and a block of one byte value that depends on it.
class BlockProfile : public Profile {
public:
    int32_t GetDataVersion() const override { return 111; }
    void SyncDetails(DataSync& sync) override
    {
        sync.SyncLong(generation);
        std::string block(BlockBytes, BlockByte(id, generation));
        sync.SyncBytes(block.data(), static_cast<int>(block.size()));
    }

    int32_t generation = 0;
};

std::string PlayerName(int32_t id, int32_t generation)
{
    return "P" + std::to_string(id) + "-" + std::to_string(generation);
}

// The files of one generation, as they must look byte for byte.
std::string ExpectedPlayerFile(int32_t id, int32_t generation)
{
    return Le32(111) + Le32(generation) + std::string(BlockBytes, BlockByte(id, generation));
}

std::string ExpectedList(int32_t generation)
{
    std::string bytes = Le32(2) + Le32(PlayerCount) + Le32(PlayerCount);
    for (int32_t id = 1; id <= PlayerCount; ++id)
        bytes += Le32(id) + Text16(PlayerName(id, generation));
    return bytes + Le32(1);
}

int32_t GenerationAt(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return static_cast<int32_t>(value);
}

// Saves every player and the list, generation after generation, until killed. Each generation
// renames the players and changes their bodies; a byte on the pipe announces each save.
[[noreturn]] void SaveUntilKilled(int pipeOut, int32_t firstGeneration)
{
    test::PlayerTestApp app;
    RefPtr<ProfileMgr> manager(new ProfileMgr(&app, [] { return new BlockProfile(); }));
    if (!manager->ReadUsers() || manager->GetProfiles().size() != PlayerCount)
        _exit(3);
    for (int32_t generation = firstGeneration; generation < firstGeneration + GenerationsPerRound; ++generation) {
        for (const RefPtr<Profile>& profile : manager->GetProfiles()) {
            static_cast<BlockProfile*>(profile.Get())->generation = generation;
            profile->dirty = true;
            if (!manager->RenameProfile(profile.Get(), PlayerName(profile->id, generation)))
                _exit(4);
        }
        const char announce = 1;
        if (write(pipeOut, &announce, 1) != 1 || !manager->Save())
            _exit(5);
    }
    _exit(0);
}

TEST(PlayerSaveSafety, AKilledSaveLeavesEveryFileOldOrNewAndTheListLoadable)
{
    test::TempFolder folder("vorn-killed-saves");
    host::MemorySettingsStore settings;
    const host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    const test::UserDataFolderScope folders(folder.path);
    std::filesystem::create_directories(folder.path + "users");
    std::array<int32_t, PlayerCount + 1> generations {}; // [0]: the list, [id]: the player's file
    folder.Write("users/users.dat", ExpectedList(0));
    for (int32_t id = 1; id <= PlayerCount; ++id)
        folder.Write("users/user" + std::to_string(id) + ".dat", ExpectedPlayerFile(id, 0));

    test::KilledSaveRounds rounds;
    rounds.rounds = Rounds;
    rounds.generationsPerRound = GenerationsPerRound;
    rounds.maxWait = MaxWait;
    rounds.seed = 20240611;
    test::KillSavesInRounds(rounds, SaveUntilKilled, [&](int32_t firstGeneration, int status) {
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "the saving process failed with " << WEXITSTATUS(status);

        const auto oldOrNew = [&](int32_t generation, int32_t previous) {
            return generation == previous
                || (generation >= firstGeneration && generation < firstGeneration + GenerationsPerRound);
        };
        for (int32_t id = 1; id <= PlayerCount; ++id) {
            const std::string bytes = test::ReadFile(folder.path + "users/user" + std::to_string(id) + ".dat");
            ASSERT_EQ(bytes.size(), 8 + BlockBytes) << "player " << id;
            const int32_t generation = GenerationAt(bytes, 4);
            ASSERT_TRUE(oldOrNew(generation, generations[static_cast<size_t>(id)])) << "player " << id;
            ASSERT_EQ(bytes, ExpectedPlayerFile(id, generation)) << "player " << id << " is a mix";
            generations[static_cast<size_t>(id)] = generation;
        }

        test::PlayerTestApp app;
        const RefPtr<ProfileMgr> manager(new ProfileMgr(&app));
        ASSERT_TRUE(manager->ReadUsers());
        ASSERT_EQ(manager->GetProfiles().size(), static_cast<size_t>(PlayerCount));
        const std::string firstName = manager->GetProfiles()[0]->name.ToNarrowString();
        const int32_t listGeneration = std::stoi(firstName.substr(firstName.find('-') + 1));
        ASSERT_TRUE(oldOrNew(listGeneration, generations[0]));
        ASSERT_EQ(test::ReadFile(folder.path + "users/users.dat"), ExpectedList(listGeneration)) << "the list is a mix";
        generations[0] = listGeneration;
    });
}

TEST(PlayerSaveSafety, AFullDiskMakesTheSavesReportFailureAndKeepsTheOldFiles)
{
    test::PlayerDataSetup setup;
    std::filesystem::create_directories(setup.Path("users"));
    const std::string oldList = Le32(2) + Le32(1) + Le32(1) + Le32(1) + Text16("Ann") + Le32(1);
    const std::string oldPlayer = Le32(111) + Le32(42) + Text16("old");
    const std::string oldIndex = Le32(1) + Le32(0);
    setup.folder.Write("users/users.dat", oldList);
    setup.folder.Write("users/user1.dat", oldPlayer);
    setup.folder.Write("userdatamgr.dat", oldIndex);

    // Writes past 16 bytes fail.
    const auto saveOnAFullDisk = [&setup] {
        test::RunOnAFullDiskAndExit(16, [&setup] {
            const RefPtr<ProfileMgr> manager(new ProfileMgr(&setup.app, test::MakeGameProfile));
            if (!manager->Load("") || manager->GetCurrent() == nullptr)
                return false;
            auto& ann = *static_cast<test::GameProfile*>(manager->GetCurrent());
            ann.score = 7;
            ann.note = "a longer note than the disk has room for";
            ann.dirty = true;
            const bool renamed = manager->RenameProfile(&ann, "Annabel");
            UserDataMgr& store = *setup.app.userData;
            store.SetEnabled(true);
            store.Record("users/user1.dat");
            const bool playersSaved = manager->Save();
            const bool indexSaved = store.Save();
            return renamed && !playersSaved && !indexSaved && ann.dirty && manager->IsDirty() && store.IsDirty();
        });
    };
    EXPECT_EXIT(saveOnAFullDisk(), testing::ExitedWithCode(0),
                "users/user1.dat not saved(.|\n)*users/users.dat not saved(.|\n)*userdatamgr.dat not saved");

    EXPECT_EQ(test::ReadFile(setup.Path("users/users.dat")), oldList);
    EXPECT_EQ(test::ReadFile(setup.Path("users/user1.dat")), oldPlayer);
    EXPECT_EQ(test::ReadFile(setup.Path("userdatamgr.dat")), oldIndex);
}

// Only the player's file meets the full disk; the list itself could be written. It must not be:
// its new name would then sit over the old progress.
TEST(PlayerSaveSafety, TheListIsWrittenOnlyOnceThePlayersFilesAre)
{
    test::PlayerDataSetup setup;
    std::filesystem::create_directories(setup.Path("users"));
    const std::string oldList = Le32(2) + Le32(1) + Le32(1) + Le32(1) + Text16("Ann") + Le32(1);
    const std::string oldPlayer = Le32(111) + Le32(42) + Text16("old");
    setup.folder.Write("users/users.dat", oldList);
    setup.folder.Write("users/user1.dat", oldPlayer);

    const RefPtr<ProfileMgr> manager(new ProfileMgr(&setup.app, test::MakeGameProfile));
    ASSERT_TRUE(manager->Load(""));
    auto& ann = *static_cast<test::GameProfile*>(manager->GetCurrent());
    ann.score = 7;
    ann.note = "new";
    ann.dirty = true;
    ASSERT_TRUE(manager->RenameProfile(&ann, "Annabel"));
    {
        host::WriteFailures fullDisk;
        fullDisk.failingNames = { "user1.dat" };
        const host::WriteFailuresScope scope = host::InstallWriteFailures(fullDisk);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(manager->Save());
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find("users/users.dat not saved"), std::string::npos) << logged;
        EXPECT_FALSE(fullDisk.attempts.empty());
        for (const std::string& attempt : fullDisk.attempts)
            EXPECT_EQ(attempt, setup.Path("users/user1.dat")) << "only the player's file is tried";
    }
    EXPECT_EQ(test::ReadFile(setup.Path("users/users.dat")), oldList);
    EXPECT_EQ(test::ReadFile(setup.Path("users/user1.dat")), oldPlayer);
    EXPECT_TRUE(ann.dirty);
    EXPECT_TRUE(manager->IsDirty());

    // Once the disk takes writes again, the next save writes both.
    EXPECT_TRUE(manager->Save());
    EXPECT_EQ(test::ReadFile(setup.Path("users/users.dat")),
              Le32(2) + Le32(1) + Le32(1) + Le32(1) + Text16("Annabel") + Le32(1));
    EXPECT_EQ(test::ReadFile(setup.Path("users/user1.dat")), Le32(111) + Le32(7) + Text16("new"));
}

// A read-only or full user folder: the player hears of the first failed save in the game, at the
// next update, with the file that could not be written; later failures do not interrupt again.
TEST(PlayerSaveSafety, AFailedSaveIsToldInTheGameOnce)
{
    test::PlayerDataSetup setup;
    host::WriteFailures failures;
    failures.failingNames = { "users.dat", "user1.dat" };
    const host::WriteFailuresScope failing = host::InstallWriteFailures(failures);
    const RefPtr<ProfileMgr> manager(new ProfileMgr(&setup.app, test::MakeGameProfile));
    ASSERT_TRUE(manager->Load("Ann"));
    setup.app.UpdateFrames();
    const Dialog* told = setup.app.GetDialog(VornAppBase::SaveFailedDialogId);
    ASSERT_NE(told, nullptr) << "the new player's list could not be saved";
    EXPECT_EQ(told->headerText.ToNarrowString(), "Progress Not Saved");
    EXPECT_EQ(told->bodyText.ToNarrowString().rfind("Unable to save file " + setup.Path("users/users.dat") + "\n\n", 0),
              0u)
        << told->bodyText.ToNarrowString();
    setup.app.DialogButtonDepress(VornAppBase::SaveFailedDialogId, 1000);
    EXPECT_EQ(setup.app.GetDialog(VornAppBase::SaveFailedDialogId), nullptr) << "Ok closes it";

    manager->GetCurrent()->dirty = true;
    EXPECT_FALSE(manager->Save());
    setup.app.UpdateFrames();
    EXPECT_EQ(setup.app.GetDialog(VornAppBase::SaveFailedDialogId), nullptr) << "once in a run";
}

// Something put in a file's place while the game runs (a FIFO, a folder) is never saved over: the
// save fails, what is there stays, and the notice names the file by its full path with advice
// that fits.
TEST(PlayerSaveSafety, WhatTakesAFilesPlaceWhileTheGameRunsIsNotSavedOver)
{
    struct Row {
        const char* name;
        const char* file;
        bool fifo; // else a folder
    };
    const Row rows[] = {
        { "a FIFO for the player's file", "users/user1.dat", true },
        { "a folder for the player's file", "users/user1.dat", false },
        { "a FIFO for the player list", "users/users.dat", true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::PlayerDataSetup setup;
        const RefPtr<ProfileMgr> manager(new ProfileMgr(&setup.app, test::MakeGameProfile));
        ASSERT_TRUE(manager->Load("Ann"));
        manager->GetCurrent()->dirty = true;
        ASSERT_TRUE(manager->Save());
        const std::string path = setup.Path(row.file);
        ASSERT_TRUE(std::filesystem::remove(path));
        if (row.fifo) {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else {
            ASSERT_TRUE(std::filesystem::create_directory(path));
        }

        manager->GetCurrent()->dirty = true;
        ASSERT_TRUE(manager->RenameProfile(manager->GetCurrent(), DualString("Bo")));
        EXPECT_FALSE(manager->Save());
        EXPECT_EQ(std::filesystem::status(path).type(),
                  row.fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory);
        setup.app.UpdateFrames();
        const Dialog* told = setup.app.GetDialog(VornAppBase::SaveFailedDialogId);
        ASSERT_NE(told, nullptr);
        const std::string body = told->bodyText.ToNarrowString();
        EXPECT_EQ(body.rfind("Unable to save file " + path + "\n\n", 0), 0u) << body;
        EXPECT_NE(body.find("is not a file"), std::string::npos) << body;
        EXPECT_EQ(body.find("free some space"), std::string::npos) << body;
    }
}

} // namespace
} // namespace Vorn
