#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/RefCount.h"
#include "VornAppFramework/userdata/Profile.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vorn {

class Buffer;
class DataSync;
class VornAppBase;

// Makes a new profile of the application's class, with a count of 0.
using ProfileFactory = std::function<Profile*()>;

// The player list and the current player. The list lives in the users folder as
// GetPrefix() + "users.dat": format 2 (int32), [the application's version when versionFirst],
// the last id handed out (int32), the player count (int32) and each player's SyncHeader, then
// the application's version (unless versionFirst) and SyncExtra. The current player is
// remembered in the settings values GetPrefix() + "UserProfile" (its name) and
// GetPrefix() + "UserProfileInt" (its id). Files go through the application's user-data store.
//
// A list that cannot be read (damaged, or of a newer format) is never replaced unseen: its bytes
// are kept as "users.dat.bad" (or ".bad2", ...) before a new list is saved. The players whose own
// files are intact come back into the new list, under the names the readable part of the old list
// or the settings give them ("RECOVERED_PLAYER" and the id otherwise). Player pointers handed
// out stay valid while the list or a RefPtr holds the player.
class ProfileMgr : public RefCount {
public:
    // The application must outlive the manager. A null factory makes plain profiles.
    explicit ProfileMgr(VornAppBase* application, ProfileFactory factory = nullptr);
    ~ProfileMgr() override;
    ProfileMgr(const ProfileMgr&) = delete;
    ProfileMgr& operator=(const ProfileMgr&) = delete;

    // Put in front of "users.dat", "UserProfile" and "UserProfileInt".
    virtual std::string GetPrefix() const;
    // The application's version stored in the list.
    virtual int32_t GetDataVersion() const;
    // Application data after the players.
    virtual void SyncExtra(DataSync& sync);
    // Reads the list and chooses the current player: the one named in the settings, else the one
    // whose id is there, else the first, else (with a default name) a new player of that name.
    // False when the list could not be read, no player came back from its file and there is no
    // default name.
    virtual bool Load(const DualString& defaultName);
    // With create, adds the players "DebugProfile00" to "DebugProfile19" (existing names are
    // skipped); without, deletes every player whose narrow name begins with "DebugProfile".
    virtual void DebugProfiles(bool create);
    // Writes the current player into the settings, saves every player with unsaved changes, then
    // the list when it changed, but only when every player's file was saved: the list never names
    // a file that kept old contents. False, with a line on standard error for each file, when
    // something could not be saved (or no users folder is set); what failed stays marked for the
    // next save and its previous file stays as it was.
    virtual bool Save();

    // The users folder for every manager, stored with a trailing "/"; nothing is saved while it is
    // empty. It is created (0700) inside the user data folder unless a demo is playing.
    static void SetUsersFolder(const std::string& folder);
    static const std::string& GetUsersFolder();

    // Replaces the list with the one on disk; false when there is none or it cannot be read, with an
    // empty list, or with the players recovered from their files (RecoverPlayers) for a damaged one. Entries with an id below 1 or one taken by an earlier entry are dropped with
    // a warning, and the next id handed out lies above every id in the list.
    bool ReadUsers();
    // The list record. Reading starts with Clear and throws KelException for a damaged record or
    // a format newer than 2.
    void SyncUsers(DataSync& sync);
    // A player whose name equals this one without regard to case is returned as it is (null with
    // failIfExists). Otherwise a new player with the next free id is appended and, with
    // saveOnAdd, saved in the list at once. An id whose player file exists already is skipped, so
    // a new player never takes over another player's file. Ids above every one handed out come
    // first; when they run out, free ids below serve. Null when no id is left.
    Profile* AddProfile(const DualString& name, bool failIfExists);
    // The first match in list order, names compared without regard to case. With load the player
    // is read from its file first, unless it holds unsaved changes, which a reload would lose.
    Profile* FindProfile(const DualString& name, bool load);
    Profile* FindProfileById(int32_t id, bool load);
    // No current player, no players, next id 0; the list is marked for saving.
    void Clear();
    bool SaveCurrentIfDirty();

    // The steps behind the player dialogs.
    // Renames a listed player; false (nothing changed) for an empty name or one another player
    // has. The player's file keeps its name, which comes from the id.
    bool RenameProfile(Profile* profile, const DualString& newName);
    // Takes a listed player out of the list (and from being current) and deletes its file; false
    // when the player is not listed. The object lives on while anything holds it.
    bool DeleteProfile(Profile* profile);
    // Saves the current player when dirty, then makes the player of that name current, loaded;
    // none for an empty or unknown name. Returns the new current player.
    Profile* SelectProfile(const DualString& name);

    // GetUsersFolder() + GetPrefix() + "users.dat".
    std::string GetUsersFileName() const;
    Profile* GetCurrent() const { return current.Get(); }
    const std::vector<RefPtr<Profile>>& GetProfiles() const { return profiles; }
    // The ids handed out so far; a new player gets a higher one.
    int32_t GetNextId() const { return nextId; }
    bool IsDirty() const { return dirty; }

    // Save the list as soon as a player is added.
    bool saveOnAdd = true;
    // The application's version comes right after the format rather than after the players.
    bool versionFirst = false;

private:
    bool SaveList();
    // The ids and names of the entries of a damaged list up to its damage.
    std::map<int32_t, DualString> SalvageNames(const Buffer& bytes);
    // After a damaged list: every player file of the users folder that reads whole becomes a
    // player again, named from the damaged list or the settings where they know it. Not while a
    // demo plays or records.
    void RecoverPlayers(const Buffer& listBytes);
    // Gives the profile the first free id (see AddProfile) and raises nextId when it lies above;
    // false, with the id 0, when none is left.
    bool TakeFreeId(Profile& profile);
    void LoadUnlessDirty(Profile& profile);
    std::vector<RefPtr<Profile>>::iterator FindListed(const Profile* profile);
    Profile* MakeProfile();

    VornAppBase* application = nullptr;
    RefPtr<Profile> current;
    bool dirty = true;
    int32_t nextId = 0;
    ProfileFactory factory;
    std::vector<RefPtr<Profile>> profiles;
    // The list on disk could not be read: its bytes wait to be kept aside by the next save.
    bool unreadableListPending = false;
    std::string unreadableListBytes;
    // The list exists but could not even be read, so it cannot be kept aside: it is not replaced.
    bool listBlocked = false;
};

} // namespace Vorn
