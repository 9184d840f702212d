#pragma once

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/userdata/Profile.h"
#include "VornAppFramework/userdata/ProfileMgr.h"
#include "host/settings/Settings.h"
#include "tests/support/TestFolders.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace Vorn::test {

// Settings in memory under a key of its own; a shut-down only raises the flag.
class PlayerTestApp : public VornAppBase {
public:
    PlayerTestApp() { registryKey = "Vorn\\PlayerTests"; }
    void Shutdown() override { shutdown = true; }
};

// Makes `folder` the application-data folder and "users/" the users folder for the life of the
// object, then puts back what was there.
class UserDataFolderScope {
public:
    explicit UserDataFolderScope(const std::string& folder)
        : previousAppData(AppDataFolder)
        , previousUsers(ProfileMgr::GetUsersFolder())
    {
        SetAppDataFolder(folder);
        ProfileMgr::SetUsersFolder("users/");
    }
    ~UserDataFolderScope()
    {
        AppDataFolder = previousAppData;
        ProfileMgr::SetUsersFolder(previousUsers);
    }
    UserDataFolderScope(const UserDataFolderScope&) = delete;
    UserDataFolderScope& operator=(const UserDataFolderScope&) = delete;

private:
    std::string previousAppData;
    std::string previousUsers;
};

// What a test of player data stands on: a fresh user data folder, settings in memory and the
// application whose user-data store the players use. `Path` names a file inside the folder;
// `WriteUsersFile` puts a file where the players' files live.
struct PlayerDataSetup {
    std::string Path(const std::string& name) const { return folder.path + name; }
    void WriteUsersFile(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(Path("users"));
        folder.Write("users/" + name, bytes);
    }

    TempFolder folder { "vorn-players" };
    host::MemorySettingsStore settings;
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    UserDataFolderScope folders { folder.path };
    PlayerTestApp app;
};

// A player as a game defines one: data version 111 and a body of a score (int32) and a note
// (16-bit length and bytes).
class GameProfile : public Profile {
public:
    int32_t GetDataVersion() const override { return 111; }
    void Reset() override
    {
        score = 0;
        note.clear();
        ++resets;
    }
    void SyncDetails(DataSync& sync) override
    {
        sync.SyncLong(score);
        sync.SyncStdString(note);
    }

    int32_t score = 0;
    std::string note;
    int resets = 0;
};

inline Profile* MakeGameProfile()
{
    return new GameProfile();
}

// Little-endian bytes as the files hold them.
inline std::string Le32(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    return { static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
             static_cast<char>((bits >> 16) & 0xFF), static_cast<char>((bits >> 24) & 0xFF) };
}

// A narrow text: 16-bit length, then the bytes.
inline std::string Text16(const std::string& text)
{
    const auto length = static_cast<uint16_t>(text.size());
    return std::string { static_cast<char>(length & 0xFF), static_cast<char>(length >> 8) } + text;
}

} // namespace Vorn::test
