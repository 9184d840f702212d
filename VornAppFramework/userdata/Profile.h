#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <string>

namespace Vorn {

class Buffer;
class DataSync;

// One player's saved progress: an id, a name and a body of game data that a subclass defines by
// overriding SyncDetails (and GetDataVersion, Reset). Each player lives in its own file,
// GetFileName: the data version (int32), the body, and, with signing on, the 16-byte signing
// digest (SignData) of every byte before it. Files are read and written through the
// application's user-data store (VornAppBase::ReadUserData, WriteUserData). Shared by counted
// references (RefPtr).
class Profile : public RefCount {
public:
    Profile() = default;
    ~Profile() override;

    // Deletes the player's file, then OnDeleted.
    virtual void DeleteFiles();
    virtual void OnDeleted();
    // The version written into the file, 0 or more; a file of a higher version is from a newer
    // program and is not read, and one of a negative version is damaged.
    virtual int32_t GetDataVersion() const;
    virtual std::string GetFilePrefix() const;
    // Reads the player's file. A missing, damaged or newer file resets the player (Reset), which
    // keeps id and name. A damaged or newer file is kept: the next Save first writes its bytes to
    // a name of their own ("<file>.bad", see UserDataMgr::SetAside). A file that exists but
    // cannot be read (a FIFO, no permission) resets the player too, and Save leaves it alone. A
    // digest that does not match turns signing off and keeps what was read.
    virtual void Load();
    // What the last Load found: no file, a file it read, or one it could not use (damaged, newer
    // or unreadable, the player reset).
    enum class LoadResult { None, Missing, Read, Unreadable };
    LoadResult GetLastLoad() const { return lastLoad; }
    virtual void Reset();
    // Clears dirty and, unless noSave is set, replaces the file as a whole. False, with a line on
    // standard error, when it could not be written or the last Load found a file it could not
    // read there: the player is dirty again and the previous file is untouched.
    virtual bool Save();
    virtual void SyncDetails(DataSync& sync);
    // The player's entry in the player list: id (int32), then the name.
    virtual void SyncHeader(DataSync& sync);
    // Writing appends the digest; reading checks it (the read position does not move) and turns
    // signing off when the file holds 16 bytes or fewer or the digest differs.
    virtual void SyncDigest(DataSync& sync);

    // The users folder + GetFilePrefix + the id + ".dat": "users/user1.dat".
    std::string GetFileName() const;
    // Saves when dirty; false only when that save failed.
    bool SaveIfDirty();

    bool dirty = false;
    // Save only clears dirty.
    bool noSave = false;
    // 1 and up, unique in the player list; names the player's file.
    int32_t id = 0;
    // Signing on: files carry the digest. A digest mismatch at load turns it off.
    bool isSigned = false;
    DualString name;

private:
    // Remembers the bytes of a file that Load could not use, for Save to set aside.
    void KeepUnreadable(const Buffer& bytes);

    // The file Load is reading, for SyncDigest to check; null otherwise.
    const Buffer* bytesBeingRead = nullptr;
    LoadResult lastLoad = LoadResult::None;
    // The last Load found something in the file's place that it could not read.
    bool fileBlocked = false;
    bool unreadablePending = false;
    std::string unreadableBytes;
};

} // namespace Vorn
