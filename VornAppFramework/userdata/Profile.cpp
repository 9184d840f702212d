/*
 * Loads and saves one player's file. Load and Save walk the same sequence (data version,
 * SyncDetails, SyncDigest) through a DataSync that either reads or writes, so a subclass describes
 * its body once for both directions. Load keeps what it found in private fields and the next Save
 * acts on them: the bytes of a damaged or newer file are handed on to be kept aside, and a file
 * that could not be read blocks the save.
 */
#include "VornAppFramework/userdata/Profile.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/Buffer.h"
#include "VornAppFramework/resources/DataReader.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/resources/MD5.h"
#include "VornAppFramework/userdata/ProfileMgr.h"
#include "VornAppFramework/userdata/UserDataMgr.h"

namespace Vorn {

namespace {

constexpr int32_t BaseDataVersion = 1;
constexpr int DigestLength = static_cast<int>(MD5DigestLength);

UserDataMgr* Store()
{
    return gVornApp != nullptr ? gVornApp->userData.get() : nullptr;
}

// Points the profile's digest check at the bytes being read for as long as the scope lasts.
class ReadingScope {
public:
    // Takes the pointer by reference so that the destructor clears the profile's own field on
    // every way out of Load, early return and exception included. Otherwise bytesBeingRead would
    // go on pointing at Load's local buffer.
    ReadingScope(const Buffer*& slotRef, const Buffer& bytes)
        : slot(slotRef)
    {
        slot = &bytes;
    }
    ~ReadingScope() { slot = nullptr; }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

private:
    const Buffer*& slot;
};

} // namespace

Profile::~Profile() = default;

void Profile::DeleteFiles()
{
    if (UserDataMgr* store = Store())
        store->DeleteFile(GetFileName());
    OnDeleted();
}

void Profile::OnDeleted() {}

int32_t Profile::GetDataVersion() const
{
    return BaseDataVersion;
}

std::string Profile::GetFilePrefix() const
{
    return "user";
}

std::string Profile::GetFileName() const
{
    return FormatStringNarrow("%s%s%d.dat", ProfileMgr::GetUsersFolder().c_str(), GetFilePrefix().c_str(), id);
}

// A subclass must clear its whole body here: Load also calls this after SyncDetails threw halfway,
// when some fields already hold values from the damaged file.
void Profile::Reset() {}

void Profile::SyncDetails(DataSync& /*sync*/) {}

// Neither Load nor Save calls this itself, so the player's own file carries no id or name unless a
// subclass puts them in its body.
void Profile::SyncHeader(DataSync& sync)
{
    sync.SyncLong(id);
    sync.SyncString(name);
}

void Profile::SyncDigest(DataSync& sync)
{
    if (!isSigned)
        return;
    MD5Digest digest {};
    if (sync.IsWriting()) {
        // Signs what has been written so far, so this step must come last; bytes synced after it
        // would lie outside the digest.
        SignData(sync.GetDataPtr(), sync.GetDataLen(), digest);
        sync.SyncBytes(digest.data(), DigestLength);
        return;
    }
    // The digest covers the whole file, whatever the body read, so it is checked against the
    // file's bytes rather than the read position.
    const int size = sync.IsReading() ? sync.GetReader()->GetSize() : 0;
    // Outside Load there are no bytes to check, and a file of 16 bytes or fewer has nothing in
    // front of a digest. The sizes must agree so that the digest is looked for at the end of the
    // same data the reader holds.
    if (bytesBeingRead == nullptr || size <= DigestLength || size != bytesBeingRead->GetDataLen()) {
        isSigned = false;
        return;
    }
    const uint8_t* bytes = bytesBeingRead->GetDataPtr();
    // In a file of 100 bytes the first 84 are signed and the result is compared with the last 16.
    SignData(bytes, size - DigestLength, digest);
    if (!ConstantTimeEqual(digest.data(), bytes + (size - DigestLength), MD5DigestLength))
        isSigned = false;
}

void Profile::KeepUnreadable(const Buffer& bytes)
{
    unreadablePending = true;
    const uint8_t* data = bytes.GetDataPtr();
    unreadableBytes.assign(reinterpret_cast<const char*>(data), data == nullptr ? 0 : static_cast<size_t>(bytes.GetDataLen()));
}

void Profile::Load()
{
    unreadablePending = false;
    unreadableBytes.clear();
    fileBlocked = false;
    const std::string fileName = GetFileName();
    Buffer bytes;
    if (gVornApp == nullptr || !gVornApp->ReadUserData(fileName, bytes)) {
        lastLoad = LoadResult::Missing;
        // Asked of the disk, outside a demo's record: a demo replays the read, not this question.
        UserDataMgr* store = Store();
        if (store != nullptr && store->FileExists(fileName, false)) {
            OutputDebug("%s exists but cannot be read; the player starts afresh and is not saved over it",
                        fileName.c_str());
            lastLoad = LoadResult::Unreadable;
            fileBlocked = true;
        }
        Reset();
        return;
    }
    lastLoad = LoadResult::Read;
    DataSync sync;
    sync.InitRead(bytes);
    // Declared outside the try block, so the pointer stays set until Load returns.
    const ReadingScope reading(bytesBeingRead, bytes);
    try {
        int32_t version = 0;
        sync.SyncLong(version);
        if (GetDataVersion() < version) {
            OutputDebug("%s is from a newer program (data version %d, this one writes %d); the player starts afresh "
                        "and the file is kept aside when the player is saved",
                        fileName.c_str(), version, GetDataVersion());
            KeepUnreadable(bytes);
            lastLoad = LoadResult::Unreadable;
            Reset();
            return;
        }
        // No program writes a negative version: such a file is damaged, not from an old program.
        if (version < 0)
            throw KelException(FormatString("data version %d is not valid", version));
        // Set before the body is read, so that SyncDetails runs with the file's version already in
        // the sync.
        sync.SetLastVersion(version);
        SyncDetails(sync);
        SyncDigest(sync);
    } catch (const KelException& error) {
        OutputDebug("%s is damaged (%s); the player starts afresh and the file is kept aside when the player is "
                    "saved",
                    fileName.c_str(), error.what());
        KeepUnreadable(bytes);
        lastLoad = LoadResult::Unreadable;
        Reset();
    }
}

bool Profile::Save()
{
    // Cleared first; each failing path below sets it again, so that SaveIfDirty tries once more.
    dirty = false;
    if (noSave)
        return true;
    const std::string fileName = GetFileName();
    DataSync sync;
    sync.InitWrite(1024);
    // The whole file is composed in memory first, so a SyncDetails that throws leaves the file on
    // disk untouched.
    try {
        int32_t version = GetDataVersion();
        sync.SyncLong(version);
        sync.SetLastVersion(version);
        SyncDetails(sync);
        SyncDigest(sync);
    } catch (const KelException& error) {
        OutputDebug("%s not saved: %s", fileName.c_str(), error.what());
        dirty = true;
        return false;
    }
    UserDataMgr* store = Store();
    if (store == nullptr) {
        OutputDebug("%s not saved: there is no user-data store", fileName.c_str());
        dirty = true;
        return false;
    }
    // Load alone changes this flag, so saving keeps failing until a later Load no longer finds the
    // file blocked.
    if (fileBlocked) {
        OutputDebug("%s not saved: the file there cannot be read, and it is not replaced unseen", fileName.c_str());
        const std::string& folder = store->GetConfiguredFolder();
        // The store came from gVornApp, so the application exists here. The reported path starts
        // with the configured folder, or the global one when none is configured.
        gVornApp->UserDataWriteFailed((folder.empty() ? UserDataMgr::GetGlobalFolder() : folder) + fileName);
        dirty = true;
        return false;
    }
    if (!store->ReplaceKeepingUnreadable(fileName, sync.GetDataPtr(), sync.GetDataLen(), unreadablePending,
                                         unreadableBytes)) {
        dirty = true;
        return false;
    }
    return true;
}

bool Profile::SaveIfDirty()
{
    return !dirty || Save();
}

} // namespace Vorn
