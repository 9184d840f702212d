/*
 * Exercises the registry read, write and erase calls end to end, first against an in-memory
 * settings store and then against settings files in a temporary config folder. Two helpers carry a
 * 32-bit number through the byte interface, so that most tests compare plain integers. The memory
 * fixture installs its own store for the length of a test. The file fixture installs none and
 * steers the real files through a program identity and an environment variable.
 */
#include "VornAppFramework/app/Registry.h"

#include "host/fs/Fs.h"
#include "host/settings/Settings.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace Vorn {
namespace {

const std::string Key = "SOFTWARE\\Zumel\\Quorvane2";

class MemoryRegistry : public ::testing::Test {
protected:
    host::MemorySettingsStore store;
    // Declared after the store, so it is destroyed first and does not outlive the store it was
    // made from.
    host::SettingsStoreScope scope = host::InstallSettingsStore(store);
};

bool WriteNumber(const std::string& key, const std::string& name, uint32_t number, bool machineWide = false)
{
    // The low byte comes first whatever the host's byte order: 85 is stored as 55 00 00 00 in hex.
    const uint8_t bytes[4] = { static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
                               static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 24) };
    return RegistryWriteValue(key, name, RegistryTypeNumber, bytes, 4, machineWide);
}

// A failed read, another type and a size other than 4 all end as nullopt, so a test that expects
// no number cannot tell these cases apart.
std::optional<uint32_t> ReadNumber(const std::string& key, const std::string& name, bool machineWide = false)
{
    uint8_t bytes[4] = {};
    uint32_t type = 0;
    uint32_t size = sizeof bytes;
    if (!RegistryReadValue(key, name, type, bytes, size, machineWide) || type != RegistryTypeNumber || size != 4)
        return std::nullopt;
    // Each byte is widened before the shift, because a plain uint8_t would be promoted to int and
    // a high top byte would run into the sign bit.
    return uint32_t { bytes[0] } | uint32_t { bytes[1] } << 8 | uint32_t { bytes[2] } << 16 | uint32_t { bytes[3] } << 24;
}

TEST_F(MemoryRegistry, WritingUnderAMissingKeyCreatesIt)
{
    EXPECT_FALSE(store.HasKey(host::SettingsHive::CurrentUser, Key));
    EXPECT_TRUE(WriteNumber(Key, "MusicVolume", 85));
    EXPECT_TRUE(store.HasKey(host::SettingsHive::CurrentUser, Key));
    EXPECT_EQ(ReadNumber(Key, "MusicVolume"), 85u);
}

TEST_F(MemoryRegistry, ReadingUnderAMissingKeyFailsAndCreatesNothing)
{
    EXPECT_FALSE(ReadNumber(Key, "MusicVolume"));
    EXPECT_FALSE(store.HasKey(host::SettingsHive::CurrentUser, Key));
    // The parent is checked too, since a read that opened the path step by step could leave a part
    // of it behind.
    EXPECT_FALSE(store.HasKey(host::SettingsHive::CurrentUser, "SOFTWARE"));
}

TEST_F(MemoryRegistry, ErasingAnswersWhetherTheKeyExists)
{
    EXPECT_FALSE(RegistryEraseValue(Key, "Is3D", false)) << "key missing";
    ASSERT_TRUE(WriteNumber(Key, "Is3D", 1));
    EXPECT_TRUE(RegistryEraseValue(Key, "Is3D", false));
    EXPECT_FALSE(ReadNumber(Key, "Is3D"));
    // The answer is about the key and not the value: the key is still there, so erasing an absent
    // value succeeds.
    EXPECT_TRUE(RegistryEraseValue(Key, "Is3D", false)) << "value missing under an existing key";
}

TEST_F(MemoryRegistry, MachineWideFlagSelectsTheOtherHive)
{
    ASSERT_TRUE(WriteNumber(Key, "Shared", 1, true));
    EXPECT_FALSE(ReadNumber(Key, "Shared", false));
    EXPECT_EQ(ReadNumber(Key, "Shared", true), 1u);
    ASSERT_TRUE(WriteNumber(Key, "Shared", 2, false));
    // The user's 2 must leave the machine-wide 1 alone, which shows that the hives do not share
    // the value.
    EXPECT_EQ(ReadNumber(Key, "Shared", true), 1u);
}

TEST_F(MemoryRegistry, TypeAndBytesPassThroughAndSmallBuffersReportTheSize)
{
    // The last byte is not valid UTF-8 by itself, so a text conversion on the way would change it.
    // The length of 3 leaves out the terminator.
    const char text[] = "Zo\xEB";
    ASSERT_TRUE(RegistryWriteValue(Key, "Stats\\Name", RegistryTypeString, text, 3, false));
    char buffer[8] = {};
    uint32_t type = 0;
    uint32_t size = 2;
    EXPECT_FALSE(RegistryReadValue(Key, "stats\\NAME", type, buffer, size, false));
    EXPECT_EQ(size, 3u);
    size = sizeof buffer;
    // The subfolder may stand in the value name or in the key, and letter case does not matter:
    // both spellings reach the same value.
    ASSERT_TRUE(RegistryReadValue(Key + "\\Stats", "name", type, buffer, size, false));
    EXPECT_EQ(type, RegistryTypeString);
    EXPECT_EQ(std::string(buffer, size), "Zo\xEB");
}

// The settings files in a fresh config folder.
class FileRegistry : public ::testing::Test {
protected:
    // The body runs after the members are set up, so the config folder is already redirected when
    // the identity is set.
    FileRegistry() { EXPECT_TRUE(host::SetProgramIdentity("Zumel", "Quorvane2")); }

    test::TempFolder temp { "vorn-registry" };
    test::ScopedEnvironment config { "XDG_CONFIG_HOME", temp.path + "config" };
};

TEST_F(FileRegistry, ReadingUnderAMissingKeyLeavesTheFilesAsTheyWere)
{
    EXPECT_FALSE(ReadNumber(Key, "MusicVolume"));
    EXPECT_FALSE(std::filesystem::exists(temp.path + "config")) << "nothing created";

    ASSERT_TRUE(WriteNumber(Key, "MusicVolume", 85));
    const std::string file = host::SettingsFilePath(host::SettingsHive::CurrentUser);
    const auto before = std::filesystem::last_write_time(file);
    const auto sizeBefore = std::filesystem::file_size(file);
    EXPECT_FALSE(ReadNumber("SOFTWARE\\Other", "MusicVolume"));
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
    EXPECT_EQ(std::filesystem::file_size(file), sizeBefore);
    EXPECT_EQ(ReadNumber(Key, "MusicVolume"), 85u);
}

TEST_F(FileRegistry, FailedStoreIsReportedNotHidden)
{
    // A plain file takes the folder's name, so the folder cannot be made and both calls have to
    // report failure.
    temp.Write("config", "a file where the config folder should be");
    EXPECT_FALSE(WriteNumber(Key, "MusicVolume", 85));
    EXPECT_FALSE(RegistryEraseValue(Key, "MusicVolume", false));
}

} // namespace
} // namespace Vorn
