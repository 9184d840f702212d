/*
 * Stores user files in two places, a configured folder that is preferred and a global folder that
 * serves when the first cannot be written. A write that falls back to the global folder records
 * the file's name, and ReadFile then passes over the older configured copy. Load reads these
 * records from an index in the global folder and copies the recorded files back; Save writes the
 * index when the records changed. File names are checked and lower-cased by ToKey before they are
 * joined to a folder, so the records and the disk share one spelling.
 */
#include "VornAppFramework/userdata/UserDataMgr.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/resources/Buffer.h"
#include "VornAppFramework/resources/DataReader.h"
#include "VornAppFramework/resources/DataSync.h"
#include "host/fs/Fs.h"

#include <cassert>
#include <utility>

namespace Vorn {

namespace {

constexpr const char* IndexName = "userdatamgr.dat";
constexpr int32_t IndexVersion = 1;
// Each recorded name takes at least its 16-bit length in the index.
constexpr int32_t MinNameBytes = 2;
// Enough for any number of damaged copies a person would keep; past it something is wrong.
constexpr int MaxSetAsideNumber = 1000;

// A name joined to a folder stays inside it: relative, no ".." component, and no NUL byte (the
// disk would end the path there).
bool StaysInsideFolder(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find('\0') != std::string::npos)
        return false;
    // Goes through the parts between slashes of either kind. In a/../b the second part starts at 2
    // and equals "..", so the name is refused, while a..b is a single part and passes. A trailing
    // slash leaves an empty last part, which also passes; ListFiles relies on that.
    size_t start = 0;
    for (;;) {
        const size_t end = name.find_first_of("/\\", start);
        const size_t stop = end == std::string::npos ? name.size() : end;
        if (name.compare(start, stop - start, "..") == 0)
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

// The lower-case key of a user file name; false, with a line on standard error, for a name that
// would reach outside the user folders.
bool ToKey(const std::string& name, std::string& key)
{
    if (!StaysInsideFolder(name)) {
        OutputDebug("The user file name \"%s\" is refused: it must name a file inside the user data folder",
                    name.c_str());
        return false;
    }
    // Users.dat and users.dat give the same key, so one file cannot have two records or two copies
    // that differ in case.
    key = LowerCaseNarrow(name);
    return true;
}

} // namespace

UserDataMgr::UserDataMgr(VornAppBase* app)
    : application(app)
{
    assert(application != nullptr);
}

UserDataMgr::~UserDataMgr() = default;

// The result can be empty. A name joined to it would then be a path relative to the working
// folder, so test it before use.
std::string UserDataMgr::GetGlobalFolder()
{
    std::string folder = GetAppDataFolder();
    if (folder.empty())
        folder = host::UserDataFolder();
    // Without a user data folder there is no place for user files; the working folder, where the
    // program lies, is not one.
    return AddTrailingSlash(folder);
}

void UserDataMgr::SetConfiguredFolder(const std::string& folder)
{
    configuredFolder = AddTrailingSlash(folder);
}

bool UserDataMgr::IsRecorded(const std::string& name) const
{
    return enabled && recordedNames.count(LowerCaseNarrow(name)) != 0;
}

// insert reports whether the key is new, so recording a name again does not mark the index for
// another write. The record lives in memory until Save.
void UserDataMgr::Record(const std::string& name)
{
    std::string key;
    if (enabled && ToKey(name, key) && recordedNames.insert(key).second)
        dirty = true;
}

void UserDataMgr::Unrecord(const std::string& name)
{
    if (enabled && recordedNames.erase(LowerCaseNarrow(name)) != 0)
        dirty = true;
}

// The record is a version, a count and the names, in the same order for both directions.
void UserDataMgr::SyncIndex(DataSync& sync)
{
    static_cast<void>(sync.SyncVersion(IndexVersion, -1, -1));
    if (sync.IsReading()) {
        DataReader& reader = *sync.GetReader();
        int32_t count = 0;
        // With 20 bytes left there is room for 20 / 2 = 10 names at most, so a count of 11 throws
        // before any name is read.
        sync.SyncLong(count);
        if (count < 0 || count > reader.GetBytesLeft() / MinNameBytes)
            throw KelException(FormatString("%s: %d names cannot be in %d bytes", IndexName, count,
                                            reader.GetBytesLeft()));
        // Built aside, so a damaged record leaves the set as it was.
        std::set<std::string> names;
        for (int32_t i = 0; i < count; ++i) {
            std::string name;
            sync.SyncStdString(name);
            // Recorded files are copied between the folders: a damaged name must not lead out.
            if (std::string key; ToKey(name, key))
                names.insert(key);
        }
        recordedNames = std::move(names);
        return;
    }
    auto count = static_cast<int32_t>(recordedNames.size());
    sync.SyncLong(count);
    // Each name is copied because the elements of a set are const, while SyncStdString needs a
    // string it can also read into.
    for (std::string name : recordedNames)
        sync.SyncStdString(name);
}

// Without a usable index no name is recorded, and reads then prefer the configured folder. dirty
// starts as false, and CopyBackRecorded sets it again when it brings a file home, so the shorter
// index gets saved.
void UserDataMgr::Load()
{
    dirty = false;
    if (!enabled)
        return;
    const std::string global = GetGlobalFolder();
    Buffer buffer;
    if (global.empty() || !application->ReadBufferFromFile(global + IndexName, buffer, true)) {
        recordedNames.clear();
        return;
    }
    DataSync sync;
    sync.InitRead(buffer);
    try {
        SyncIndex(sync);
    } catch (const KelException& error) {
        OutputDebug("%s%s is damaged (%s); no file is taken as newer in %s", global.c_str(), IndexName, error.what(),
                    global.c_str());
        recordedNames.clear();
        return;
    }
    CopyBackRecorded();
}

// Ends the detour of files that the configured folder could not take earlier: once a file is
// copied back, its record goes and reads use the configured copy again.
void UserDataMgr::CopyBackRecorded()
{
    if (configuredFolder.empty() || recordedNames.empty())
        return;
    const std::string global = GetGlobalFolder();
    // Names are erased from recordedNames inside the loop, so the loop runs over a copy.
    const std::set<std::string> names = recordedNames;
    for (const std::string& name : names) {
        Buffer buffer;
        // With nothing to bring back, the record would just keep reads away from the configured
        // copy, so it is dropped.
        if (!application->ReadBufferFromFile(global + name, buffer, false)) {
            recordedNames.erase(name);
            continue;
        }
        // When this write fails the record stays: ReadFile goes on preferring the newer global
        // copy, and the next Load tries again.
        if (application->WriteBytesToFile(configuredFolder + name, buffer.GetDataPtr(), buffer.GetDataLen(), false)) {
            recordedNames.erase(name);
            dirty = true;
        }
    }
}

// The records change in memory as files are written and deleted, so this has to be called for them
// to last into the next run. After a failure dirty stays set, and a later call repeats the write.
bool UserDataMgr::Save()
{
    if (!dirty)
        return true;
    const std::string global = GetGlobalFolder();
    if (global.empty()) {
        OutputDebug("%s not saved: there is no user data folder", IndexName);
        return false;
    }
    DataSync sync;
    sync.InitWrite(1024);
    try {
        SyncIndex(sync);
    } catch (const KelException& error) {
        OutputDebug("%s%s not saved: %s", global.c_str(), IndexName, error.what());
        return false;
    }
    if (!application->WriteBytesToFile(global + IndexName, sync.GetDataPtr(), sync.GetDataLen(), false)) {
        OutputDebug("%s%s not saved: the write failed; the previous file is kept", global.c_str(), IndexName);
        return false;
    }
    dirty = false;
    return true;
}

// Looks in the configured folder first, unless the name is recorded, and in the global folder
// otherwise. A file found just in the global folder is therefore still read, recorded or not.
bool UserDataMgr::ReadFile(const std::string& name, Buffer& out, bool* cameFromGlobal, bool sync)
{
    if (cameFromGlobal != nullptr)
        *cameFromGlobal = false;
    std::string key;
    if (!ToKey(name, key))
        return false;
    if (!configuredFolder.empty() && !IsRecorded(key)
        && application->ReadBufferFromFile(configuredFolder + key, out, !sync))
        return true;
    const std::string global = GetGlobalFolder();
    if (global.empty() || !application->ReadBufferFromFile(global + key, out, !sync))
        return false;
    // A caller that passes cameFromGlobal takes over the copying, as ReadUsers does to move
    // several files together. For others the file is copied home here, and the record goes only if
    // that copy was written. Without a configured folder the flag stays false, since the global
    // folder is then no fallback.
    if (!configuredFolder.empty()) {
        if (cameFromGlobal != nullptr)
            *cameFromGlobal = true;
        else if (application->WriteBytesToFile(configuredFolder + key, out.GetDataPtr(), out.GetDataLen(), false))
            Unrecord(key);
    }
    return true;
}

// Tries the configured folder, then the global one. The result is true as soon as one of them
// holds the bytes.
bool UserDataMgr::WriteFile(const std::string& name, const uint8_t* bytes, int32_t length, bool sync)
{
    std::string key;
    if (!ToKey(name, key))
        return false;
    const std::string global = GetGlobalFolder();
    // The configured copy is now the newest, so an old record has to go, or ReadFile would return
    // the older global copy.
    if (!configuredFolder.empty() && application->WriteBytesToFile(configuredFolder + key, bytes, length, !sync)) {
        Unrecord(key);
        // The mirror is an extra copy; its failure does not change the result, because the file is
        // already stored.
        if (mirror && !global.empty())
            static_cast<void>(application->WriteBytesToFile(global + key, bytes, length, !sync));
        return true;
    }
    // Only the failure of both places is reported to the application, with the full path when
    // there is a global folder and the bare key otherwise.
    if (global.empty() || !application->WriteBytesToFile(global + key, bytes, length, !sync)) {
        application->UserDataWriteFailed(global.empty() ? key : global + key);
        return false;
    }
    // From here on reads take the global copy, even if an older one still lies in the configured
    // folder.
    Record(key);
    return true;
}

// Never overwrites a configured copy: it acts when that one is missing and a global one exists,
// and otherwise returns without a word.
void UserDataMgr::CopyFromGlobalIfMissing(const std::string& name)
{
    std::string key;
    if (!ToKey(name, key))
        return;
    const std::string global = GetGlobalFolder();
    if (configuredFolder.empty() || global.empty() || application->FileExistsSynced(configuredFolder + key, true)
        || !application->FileExistsSynced(global + key, true))
        return;
    Buffer buffer;
    if (application->ReadBufferFromFile(global + key, buffer, false)
        && application->WriteBytesToFile(configuredFolder + key, buffer.GetDataPtr(), buffer.GetDataLen(), false))
        Unrecord(key);
}

bool UserDataMgr::DeleteFile(const std::string& name)
{
    std::string key;
    if (!ToKey(name, key))
        return false;
    const std::string global = GetGlobalFolder();
    // Both copies are erased, because ReadFile would find a remaining one and bring the file back.
    // The result is true when at least one was there to erase.
    const bool erasedGlobal = !global.empty() && application->EraseFile(global + key);
    Unrecord(key);
    if (!configuredFolder.empty() && application->EraseFile(configuredFolder + key))
        return true;
    return erasedGlobal;
}

// Asks both folders and ignores the records, so a name counts as taken when either folder has it.
// SetAside depends on this to avoid earlier copies.
bool UserDataMgr::FileExists(const std::string& name, bool sync)
{
    std::string key;
    if (!ToKey(name, key))
        return false;
    if (!configuredFolder.empty() && application->FileExistsSynced(configuredFolder + key, sync))
        return true;
    const std::string global = GetGlobalFolder();
    return !global.empty() && application->FileExistsSynced(global + key, sync);
}

std::vector<std::string> UserDataMgr::ListFiles(const std::string& folder)
{
    const std::string inside = AddTrailingSlash(folder);
    if (!inside.empty() && !StaysInsideFolder(inside))
        return {};
    std::string key;
    // The set merges a file that lies in both folders into one entry and sorts the result. Each
    // name keeps the folder in front, so it can be passed straight to ReadFile.
    std::set<std::string> names;
    for (const std::string& base : { configuredFolder, GetGlobalFolder() }) {
        std::vector<host::FolderEntry> entries;
        if (base.empty() || !host::ListFolder(base + inside, entries))
            continue;
        for (const host::FolderEntry& entry : entries) {
            if (!entry.isFolder && ToKey(inside + entry.name, key))
                names.insert(key);
        }
    }
    return { names.begin(), names.end() };
}

// The first copy of users.dat is named users.dat.bad, the next users.dat.bad2, then
// users.dat.bad3. A name in use is skipped, so earlier copies survive. keptAs is set on success
// alone.
bool UserDataMgr::SetAside(const std::string& name, const uint8_t* bytes, int32_t length, std::string& keptAs)
{
    const std::string base = LowerCaseNarrow(name) + ".bad";
    for (int number = 1; number <= MaxSetAsideNumber; ++number) {
        const std::string candidate = number == 1 ? base : base + std::to_string(number);
        if (FileExists(candidate, true))
            continue;
        if (!WriteFile(candidate, bytes, length, true))
            return false;
        keptAs = candidate;
        return true;
    }
    return false;
}

// The caller owns the flag and the bytes and passes the same ones on each try. The old content is
// stored aside before the new content is written over it, and a failure there stops the
// replacement.
bool UserDataMgr::ReplaceKeepingUnreadable(const std::string& name, const uint8_t* bytes, int32_t length,
                                           bool& unreadablePending, std::string& unreadableBytes)
{
    if (unreadablePending) {
        std::string keptAs;
        if (!SetAside(name, reinterpret_cast<const uint8_t*>(unreadableBytes.data()),
                      static_cast<int32_t>(unreadableBytes.size()), keptAs)) {
            OutputDebug("%s not saved: the file it would replace could not be kept aside", name.c_str());
            return false;
        }
        OutputDebug("The unreadable %s is kept as %s", name.c_str(), keptAs.c_str());
        // Cleared as soon as the copy exists, so a failed write below does not lead to a second
        // copy on the next try.
        unreadablePending = false;
        unreadableBytes.clear();
    }
    if (!WriteFile(name, bytes, length, true)) {
        OutputDebug("%s not saved: the write failed; the previous file is kept", name.c_str());
        return false;
    }
    return true;
}

} // namespace Vorn
