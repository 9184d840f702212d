/*
 * Keeps the list of players in one record and each player's progress in a file of its own, and
 * holds the two in step. Load reads the list through ReadUsers and SyncUsers, with RecoverPlayers
 * rebuilding it from the players' files when the record is damaged, and then picks the current
 * player. Changes to the list set dirty; Save writes the players' files first and the list last,
 * through SaveList. What ReadUsers finds wrong on disk is remembered in unreadableListPending and
 * listBlocked, which the next SaveList obeys. The users folder is one variable shared by the
 * managers and has to be set before anything is saved.
 */
#include "VornAppFramework/userdata/ProfileMgr.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/resources/Buffer.h"
#include "VornAppFramework/resources/DataReader.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/userdata/UserDataMgr.h"
#include "host/settings/Settings.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace Vorn {

namespace {

// Written at the head of the list. Records below 2 are read only up to their last player, so a new
// layout needs both a higher number here and a matching branch in SyncUsers.
constexpr int32_t UsersFormat = 2;
constexpr int32_t ListDataVersion = 1;
// An entry is at least its id and the length of its name.
constexpr int32_t MinEntryBytes = 6;
// How many ids a new player may skip because their files exist; past it something else is wrong.
constexpr int32_t MaxTakenIds = 1000;
constexpr int DebugProfileCount = 20;
constexpr const char* DebugProfilePrefix = "DebugProfile";

// Set through a static method and used by every manager. Empty means that no folder is set, and
// Save then refuses to run.
std::string UsersFolder;

} // namespace

ProfileMgr::ProfileMgr(VornAppBase* app, ProfileFactory makeProfile)
    : application(app)
    , factory(std::move(makeProfile))
{
    assert(application != nullptr);
}

ProfileMgr::~ProfileMgr() = default;

std::string ProfileMgr::GetPrefix() const
{
    return {};
}

int32_t ProfileMgr::GetDataVersion() const
{
    return ListDataVersion;
}

void ProfileMgr::SyncExtra(DataSync& /*sync*/) {}

// The folder is stored before the demo check, so file names are built the same way while a demo
// plays; just the creation on disk is skipped.
void ProfileMgr::SetUsersFolder(const std::string& folder)
{
    UsersFolder = AddTrailingSlash(folder);
    // A played demo never changes the disk. The folder is the user's alone (MakeFolderTree makes
    // it 0700); it is never opened to other accounts.
    if (UsersFolder.empty() || (gVornApp != nullptr && gVornApp->playingDemo))
        return;
    const std::string global = UserDataMgr::GetGlobalFolder();
    if (!global.empty())
        static_cast<void>(MakeFolderTree(global + UsersFolder));
}

const std::string& ProfileMgr::GetUsersFolder()
{
    return UsersFolder;
}

std::string ProfileMgr::GetUsersFileName() const
{
    return UsersFolder + GetPrefix() + "users.dat";
}

// The result is a bare pointer with a count of 0. A caller has to put it into a RefPtr at once, or
// nothing would delete it.
Profile* ProfileMgr::MakeProfile()
{
    Profile* profile = factory ? factory() : new Profile();
    assert(profile != nullptr);
    return profile;
}

// An emptied list differs from the one on disk, hence the dirty mark. ReadUsers takes the mark
// back after a successful read.
void ProfileMgr::Clear()
{
    current = nullptr;
    nextId = 0;
    profiles.clear();
    dirty = true;
}

// Serves both directions, so the writing half and the reading half must keep the same order of
// fields. The value of versionFirst must also be the same for both: it decides whether the version
// stands before or after the players, and a mismatch would shift the fields behind it.
void ProfileMgr::SyncUsers(DataSync& sync)
{
    if (!sync.IsReading()) {
        int32_t format = UsersFormat;
        sync.SyncLong(format);
        if (versionFirst)
            static_cast<void>(sync.SyncVersion(GetDataVersion(), -1, -1));
        sync.SyncLong(nextId);
        auto count = static_cast<int32_t>(profiles.size());
        sync.SyncLong(count);
        for (const RefPtr<Profile>& profile : profiles)
            profile->SyncHeader(sync);
        if (!versionFirst)
            static_cast<void>(sync.SyncVersion(GetDataVersion(), -1, -1));
        // An override sees the full list here. In the reading half it runs before the new players
        // are moved into profiles, so there it finds the list empty.
        SyncExtra(sync);
        return;
    }

    // Clearing first means that an exception further down leaves an empty list, not a mix of old
    // and new players.
    Clear();
    const std::string fileName = GetUsersFileName();
    int32_t format = 0;
    sync.SyncLong(format);
    // A newer format may order its fields differently, so nothing after the format number is read
    // from it.
    if (format > UsersFormat)
        throw KelException(FormatString("%s: format %d is newer than this program's %d", fileName.c_str(), format,
                                        UsersFormat));
    if (format < 0)
        throw KelException(FormatString("%s: format %d is not valid", fileName.c_str(), format));
    if (versionFirst)
        static_cast<void>(sync.SyncVersion(GetDataVersion(), -1, -1));
    int32_t readNextId = 0;
    sync.SyncLong(readNextId);
    int32_t count = 0;
    sync.SyncLong(count);
    // The count is checked against the bytes that remain before any entry is read, so a damaged
    // number cannot drive the loop. With 60 bytes left, 60 / 6 = 10 players are possible: a count
    // of 11 throws, a count of 10 goes on.
    const int bytesLeft = sync.GetReader()->GetBytesLeft();
    if (count < 0 || count > bytesLeft / MinEntryBytes)
        throw KelException(
            FormatString("%s: %d players cannot be in the %d bytes left", fileName.c_str(), count, bytesLeft));

    // Players are gathered aside and moved into profiles after the last field, so an exception
    // midway discards them together with this vector.
    std::vector<RefPtr<Profile>> read;
    std::set<int32_t> ids;
    int32_t largestId = 0;
    for (int32_t i = 0; i < count; ++i) {
        RefPtr<Profile> profile(MakeProfile());
        // The header is read even when the entry is then dropped, because the next entry begins
        // where this one ends.
        profile->SyncHeader(sync);
        // Two entries with one id would share one file, and the file name needs an id of 1 and up.
        if (profile->id < 1 || !ids.insert(profile->id).second) {
            OutputDebug("%s: the player \"%s\" has the id %d, which is %s; the entry is dropped", fileName.c_str(),
                        profile->name.ToNarrowString().c_str(), profile->id,
                        profile->id < 1 ? "not valid" : "taken by an earlier player");
            continue;
        }
        // With a stored last id of 3 and players 2 and 9, this ends at 9, so nextId becomes 9 and
        // the next new player is tried at 10.
        largestId = std::max(largestId, profile->id);
        read.push_back(profile);
    }
    // Records of format 0 and 1 end with the players; asking them for a trailing version or extra
    // data would read past what was written.
    if (format >= 2) {
        if (!versionFirst)
            static_cast<void>(sync.SyncVersion(GetDataVersion(), -1, -1));
        SyncExtra(sync);
    }
    profiles = std::move(read);
    // A damaged or hand-edited count must not hand out an id some player already has.
    nextId = std::max(readNextId, largestId);
}

// A read ends in one of four ways: the list is loaded; there is no file and the list is empty; the
// file is there but gives no bytes, which blocks saving; or its bytes make no valid record, which
// keeps them for SaveList and starts the recovery.
bool ProfileMgr::ReadUsers()
{
    const std::string fileName = GetUsersFileName();
    UserDataMgr& store = *application->userData;
    // These three describe the file read last, so a repeated read must not inherit them.
    unreadableListPending = false;
    unreadableListBytes.clear();
    listBlocked = false;
    Buffer bytes;
    bool cameFromGlobal = false;
    // Passing cameFromGlobal tells ReadFile to leave the copy into the configured folder to this
    // method, which brings over the list and the players' files together.
    if (!store.ReadFile(fileName, bytes, &cameFromGlobal, true)) {
        Clear();
        // A failed read alone does not tell a missing file from an unreadable one. A missing list
        // may be written freely, but an unreadable one offers no bytes to keep aside, so SaveList
        // has to be blocked.
        if (store.FileExists(fileName, true)) {
            OutputDebug("%s exists but cannot be read; no new player list is saved over it", fileName.c_str());
            listBlocked = true;
        }
        return false;
    }
    DataSync sync;
    sync.InitRead(bytes);
    try {
        SyncUsers(sync);
    } catch (const KelException& error) {
        Clear();
        OutputDebug("The player list cannot be read (%s); it is kept aside as %s.bad when a new list is saved",
                    error.what(), fileName.c_str());
        unreadableListPending = true;
        // The bytes are copied because SaveList sets them aside later, when this buffer is gone.
        // The string is a plain byte container here and may hold zero bytes.
        const uint8_t* data = bytes.GetDataPtr();
        unreadableListBytes.assign(reinterpret_cast<const char*>(data),
                                   data == nullptr ? 0 : static_cast<size_t>(bytes.GetDataLen()));
        // Players brought back here do not change the result to true, so Load looks at profiles as
        // well as at the result.
        RecoverPlayers(bytes);
        return false;
    }
    dirty = false;
    if (cameFromGlobal) {
        // Save skips a list that is not dirty, so the mark is set again to force a write into the
        // configured folder. No player is current at this point, so the settings are left alone.
        dirty = true;
        static_cast<void>(Save());
        for (const RefPtr<Profile>& profile : profiles)
            store.CopyFromGlobalIfMissing(profile->GetFileName());
    }
    return true;
}

// Walks the same head and entries as SyncUsers, but collects names in a map and leaves profiles
// untouched. A change to the record's layout has to be made here too.
std::map<int32_t, DualString> ProfileMgr::SalvageNames(const Buffer& bytes)
{
    std::map<int32_t, DualString> names;
    DataSync sync;
    sync.InitRead(bytes);
    try {
        int32_t format = 0;
        sync.SyncLong(format);
        if (versionFirst)
            static_cast<void>(sync.SyncVersion(GetDataVersion(), -1, -1));
        int32_t ignoredNextId = 0;
        sync.SyncLong(ignoredNextId);
        int32_t count = 0;
        sync.SyncLong(count);
        for (int32_t i = 0; i < count; ++i) {
            RefPtr<Profile> entry(MakeProfile());
            entry->SyncHeader(sync);
            // Since emplace leaves an existing key alone, the first of two entries with id 4 gives
            // the name. That matches SyncUsers, which drops the later one.
            if (entry->id >= 1 && !entry->name.Empty())
                names.emplace(entry->id, entry->name);
        }
    } catch (const KelException&) {
        // The entries before the damage are all that can be had.
    }
    return names;
}

// Expects the list to be cleared already. The files decide which ids come back, while the damaged
// list and the settings merely supply names, so a named id without a readable file stays lost.
void ProfileMgr::RecoverPlayers(const Buffer& listBytes)
{
    // A demo replays its reads in order; a look at the folder is not among them.
    if (application->playingDemo || application->recordingDemo)
        return;
    std::map<int32_t, DualString> names = SalvageNames(listBytes);
    // The player last chosen is named in the settings as well.
    DualString lastName;
    int32_t lastId = 0;
    // The settings come second and emplace does not overwrite, so for the same id a name salvaged
    // from the list wins.
    if (application->RegistryReadDualString(GetPrefix() + "UserProfile", lastName) && !lastName.Empty()
        && application->RegistryReadInteger(GetPrefix() + "UserProfileInt", lastId) && lastId >= 1)
        names.emplace(lastId, lastName);

    // A throwaway profile is made to ask for the file prefix. ListFiles returns lower-case names
    // with the folder in front, so the prefix to compare needs the folder and lower case as well.
    RefPtr<Profile> probe(MakeProfile());
    const std::string filePrefix = LowerCaseNarrow(UsersFolder + probe->GetFilePrefix());
    std::set<int32_t> ids;
    for (const std::string& file : application->userData->ListFiles(UsersFolder)) {
        // Only the names the players' files are given: the prefix, the id in plain digits, ".dat".
        if (file.size() <= filePrefix.size() + 4 || file.compare(0, filePrefix.size(), filePrefix) != 0
            || file.compare(file.size() - 4, 4, ".dat") != 0)
            continue;
        // The number is turned back into text and compared with the digits. A name with 007 is
        // refused that way: it reads as 7, but player 7's file is named with a plain 7.
        const std::string digits = file.substr(filePrefix.size(), file.size() - filePrefix.size() - 4);
        int32_t id = 0;
        if (!StringToIntNarrow(digits, id) || id < 1 || std::to_string(id) != digits)
            continue;
        ids.insert(id);
    }
    // The set is sorted, so players come back in rising order of id, and the lowest id keeps a
    // name that several share.
    for (const int32_t id : ids) {
        RefPtr<Profile> player(MakeProfile());
        // The id has to be in place before Load, because the file name is made from it.
        player->id = id;
        player->Load();
        if (player->GetLastLoad() != Profile::LoadResult::Read)
            continue;
        const auto named = names.find(id);
        // Player 7 without a known name becomes "Player 7" when the application has no text of its
        // own. If players 3 and 7 are both named Ann, they become "Ann" and "Ann (7)"; the
        // comparison ignores case.
        DualString name = named != names.end() ? named->second
                                               : application->GetString("RECOVERED_PLAYER", "Player ")
                                                     + DualString(std::to_string(id));
        // Two players may not share a name: the later one keeps its id in it.
        if (FindProfile(name, false) != nullptr)
            name = name + DualString(" (" + std::to_string(id) + ")");
        player->name = name;
        profiles.push_back(player);
        // Keeps a later AddProfile from starting its search at or below a recovered id.
        nextId = std::max(nextId, id);
    }
    if (profiles.empty())
        return;
    dirty = true;
    OutputDebug("%zu players were brought back from their own files; the new list is saved with them",
                profiles.size());
}

std::vector<RefPtr<Profile>>::iterator ProfileMgr::FindListed(const Profile* profile)
{
    // Compared by address: a RefPtr made here would delete a profile nothing holds yet.
    return std::find_if(profiles.begin(), profiles.end(),
                        [profile](const RefPtr<Profile>& listed) { return listed.Get() == profile; });
}

// Lookups that load go through here, so choosing a player whose last save failed keeps the changes
// in memory instead of replacing them with the older file.
void ProfileMgr::LoadUnlessDirty(Profile& profile)
{
    if (!profile.dirty)
        profile.Load();
}

// A failed read still goes on when players were recovered or a default name is given, and the
// result is then true. ReadUsers has cleared current, so each later step runs just while no player
// has been found.
bool ProfileMgr::Load(const DualString& defaultName)
{
    const bool ok = ReadUsers();
    if (!ok && defaultName.Empty() && profiles.empty())
        return false;
    const std::string prefix = GetPrefix();
    DualString lastName;
    if (application->RegistryReadDualString(prefix + "UserProfile", lastName) && !lastName.Empty())
        current = FindProfile(lastName, true);
    int32_t lastId = 0;
    // Reached when the settings hold no name or one that matches no listed player; the id may
    // still find the player.
    if (!current && application->RegistryReadInteger(prefix + "UserProfileInt", lastId))
        current = FindProfileById(lastId, true);
    if (!current && !profiles.empty()) {
        current = profiles.front();
        LoadUnlessDirty(*current);
    }
    // With saveOnAdd the list is saved inside this call, while current is still null, so the
    // settings learn of the new player at the next Save.
    if (!current && !defaultName.Empty())
        current = AddProfile(defaultName, false);
    return true;
}

Profile* ProfileMgr::FindProfile(const DualString& name, bool load)
{
    for (const RefPtr<Profile>& profile : profiles) {
        if (profile->name.CompareNoCase(name) == 0) {
            if (load)
                LoadUnlessDirty(*profile);
            return profile.Get();
        }
    }
    return nullptr;
}

Profile* ProfileMgr::FindProfileById(int32_t id, bool load)
{
    for (const RefPtr<Profile>& profile : profiles) {
        if (profile->id == id) {
            if (load)
                LoadUnlessDirty(*profile);
            return profile.Get();
        }
    }
    return nullptr;
}

Profile* ProfileMgr::AddProfile(const DualString& name, bool failIfExists)
{
    if (Profile* existing = FindProfile(name, false))
        return failIfExists ? nullptr : existing;
    RefPtr<Profile> profile(MakeProfile());
    profile->name = name;
    // The id is settled before the profile is listed, so on failure the list is unchanged and the
    // RefPtr deletes the profile on return.
    if (!TakeFreeId(*profile)) {
        OutputDebug("No player id is left for \"%s\"", name.ToNarrowString().c_str());
        return nullptr;
    }
    profiles.push_back(profile);
    dirty = true;
    // A failed save does not undo the addition. The player stays listed and dirty stays set, so
    // the next Save tries again.
    if (saveOnAdd)
        static_cast<void>(Save());
    return profile.Get();
}

// Searches above nextId first, then from 1 up to it. With nextId 5 and unlisted files for 6 and 7,
// the player gets 8 and nextId becomes 8. The 64-bit counter can step past INT32_MAX without
// overflow, so with nextId at that limit the first loop simply has nothing to try.
bool ProfileMgr::TakeFreeId(Profile& profile)
{
    std::set<int32_t> listed;
    for (const RefPtr<Profile>& other : profiles)
        listed.insert(other->id);
    // A file without a listed player is a player of a list that was lost or set aside; taking
    // its id would overwrite that player's progress.
    int32_t filesAsked = 0;
    const auto isFree = [&](int64_t id) {
        if (listed.count(static_cast<int32_t>(id)) != 0)
            return false;
        // The candidate goes into the profile itself because GetFileName depends on it; when the
        // id is free, it is already in place.
        profile.id = static_cast<int32_t>(id);
        // Listed ids are rejected before this point and cost nothing. The ids that need a look at
        // the disk are counted across both loops, so the limit holds for the whole search.
        ++filesAsked;
        return !application->userData->FileExists(profile.GetFileName(), true);
    };
    // Ids above every one handed out keep the order of creation; a damaged or edited list may have
    // handed out the largest id, and then the free ids below it serve.
    for (int64_t id = int64_t { std::max(nextId, 0) } + 1; id <= INT32_MAX && filesAsked <= MaxTakenIds; ++id) {
        if (isFree(id)) {
            nextId = profile.id;
            return true;
        }
    }
    // An id found here is not above nextId, so nextId stays as it is.
    for (int64_t id = 1; id <= nextId && filesAsked <= MaxTakenIds; ++id) {
        if (isFree(id))
            return true;
    }
    profile.id = 0;
    return false;
}

bool ProfileMgr::RenameProfile(Profile* profile, const DualString& newName)
{
    if (profile == nullptr || newName.Empty() || FindListed(profile) == profiles.end())
        return false;
    // A match with the player itself is allowed, so changing just the case of a name, from ann to
    // Ann, succeeds.
    Profile* other = FindProfile(newName, false);
    if (other != nullptr && other != profile)
        return false;
    profile->name = newName;
    dirty = true;
    return true;
}

bool ProfileMgr::DeleteProfile(Profile* profile)
{
    const auto found = FindListed(profile);
    if (profile == nullptr || found == profiles.end())
        return false;
    // This reference keeps the object alive through the erase, even when the list was its last
    // holder.
    const RefPtr<Profile> keep = *found;
    if (current == keep)
        current = nullptr;
    keep->DeleteFiles();
    profiles.erase(found);
    // The list on disk goes on naming the player until the next Save.
    dirty = true;
    return true;
}

Profile* ProfileMgr::SelectProfile(const DualString& name)
{
    // The result is not needed: a player that could not be saved stays dirty in the list, and Save
    // tries it again. The new choice likewise reaches the settings with Save, not here.
    if (current)
        static_cast<void>(current->SaveIfDirty());
    current = name.Empty() ? nullptr : FindProfile(name, true);
    return current.Get();
}

void ProfileMgr::DebugProfiles(bool create)
{
    if (create) {
        for (int i = 0; i < DebugProfileCount; ++i)
            static_cast<void>(AddProfile(FormatString("%s%02d", DebugProfilePrefix, i), true));
        return;
    }
    // DeleteProfile erases from profiles, which would invalidate a loop over it, so the loop walks
    // a copy.
    const std::vector<RefPtr<Profile>> listed = profiles;
    const int prefixLength = static_cast<int>(std::char_traits<char>::length(DebugProfilePrefix));
    for (const RefPtr<Profile>& profile : listed) {
        if (!profile->name.IsWide()
            && StrPrefixNoCase(profile->name.ToNarrowString().c_str(), DebugProfilePrefix, prefixLength))
            static_cast<void>(DeleteProfile(profile.Get()));
    }
}

bool ProfileMgr::SaveCurrentIfDirty()
{
    return !current || current->SaveIfDirty();
}

bool ProfileMgr::Save()
{
    if (UsersFolder.empty()) {
        OutputDebug("The players are not saved: no users folder is set");
        return false;
    }
    bool ok = true;
    if (current) {
        const std::string prefix = GetPrefix();
        // Both reach the settings file in one write: between two, it would name one player with
        // the other's id.
        host::SettingsBatchScope together;
        application->RegistryWriteInteger(prefix + "UserProfileInt", current->id);
        application->RegistryWriteDualString(prefix + "UserProfile", current->name);
        if (!together.End())
            application->SettingsWriteFailed();
        ok = current->SaveIfDirty();
    }
    // A player left with unsaved changes (its save failed before another was chosen) is saved too.
    for (const RefPtr<Profile>& profile : profiles)
        ok = profile->SaveIfDirty() && ok;
    if (!dirty)
        return ok;
    // The list names the files: written over players whose files kept their old contents, its
    // new names and ids would sit on old progress.
    if (!ok) {
        OutputDebug("%s not saved: a player's file could not be saved; the previous list is kept",
                    GetUsersFileName().c_str());
        return false;
    }
    return SaveList();
}

// The whole record is built in memory before the disk is touched, so an exception from SyncUsers
// costs neither the old list nor an aside copy.
bool ProfileMgr::SaveList()
{
    const std::string fileName = GetUsersFileName();
    if (listBlocked) {
        OutputDebug("%s not saved: the file there cannot be read, and it is not replaced unseen", fileName.c_str());
        return false;
    }
    DataSync sync;
    sync.InitWrite(1024);
    try {
        SyncUsers(sync);
    } catch (const KelException& error) {
        OutputDebug("%s not saved: %s", fileName.c_str(), error.what());
        return false;
    }
    UserDataMgr& store = *application->userData;
    // The old bytes must be stored under their new name before WriteFile replaces the list. When
    // that fails, the flag and the bytes stay for another try.
    if (unreadableListPending) {
        std::string keptAs;
        if (!store.SetAside(fileName, reinterpret_cast<const uint8_t*>(unreadableListBytes.data()),
                            static_cast<int32_t>(unreadableListBytes.size()), keptAs)) {
            OutputDebug("%s not saved: the unreadable list there could not be kept aside", fileName.c_str());
            return false;
        }
        OutputDebug("The unreadable player list %s is kept as %s", fileName.c_str(), keptAs.c_str());
        // Cleared before the new list is written, so a retry after a failed write does not make a
        // second copy of the same bytes.
        unreadableListPending = false;
        unreadableListBytes.clear();
    }
    if (!store.WriteFile(fileName, sync.GetDataPtr(), sync.GetDataLen(), true)) {
        OutputDebug("%s not saved: the write failed; the previous file is kept", fileName.c_str());
        return false;
    }
    // The earlier returns leave the mark set, so the next Save comes back to the list.
    dirty = false;
    return true;
}

} // namespace Vorn
