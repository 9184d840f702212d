#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Vorn {

class Buffer;
class DataSync;
class VornAppBase;

// Decides in which folder a user file (a player file, the player list, the high scores) is read
// and written. The application-data folder is always there; an application may configure a
// preferred folder as well. A write that fails in the configured folder goes to the
// application-data folder and its name is recorded in the index "userdatamgr.dat", so that the
// newer copy is read from there and copied back once the configured folder takes writes again.
// The index is kept only when enabled; by default nothing is configured and every user file lives
// in the application-data folder.
//
// Names are relative, "/" or "\" separated, and taken in lower case (ASCII): names that differ
// only in case are one file, on a case-sensitive disk as well. A name that would reach outside the
// folders (a leading separator, a ".." component, a NUL byte) is refused with a line on standard
// error: reads, writes, existence tests and deletes of it fail, and the index drops it. Every disk access goes through the
// application's demo-synced file operations; `sync` chooses whether one is recorded into and
// replayed from a demo. Files are replaced whole (temporary file, sync, rename), so a failed or
// interrupted write leaves the previous file as it was.
class UserDataMgr {
public:
    // The application must outlive the manager.
    explicit UserDataMgr(VornAppBase* application);
    virtual ~UserDataMgr();
    UserDataMgr(const UserDataMgr&) = delete;
    UserDataMgr& operator=(const UserDataMgr&) = delete;

    // Reads the index when enabled (an unreadable one leaves an empty set) and copies recorded
    // files back into the configured folder where that works now.
    void Load();
    // Writes the index when it changed. False, with a line on standard error, when the write
    // failed; the index then stays marked as changed.
    bool Save();
    // The index record: version 1, then the recorded names. Reading replaces the set and throws
    // KelException for a damaged record.
    void SyncIndex(DataSync& sync);

    // The file from the configured folder unless its name is recorded, else from the
    // application-data folder. A file found only in the application-data folder sets
    // *cameFromGlobal when given (the caller copies what it needs); otherwise it is copied into the
    // configured folder at once.
    [[nodiscard]] bool ReadFile(const std::string& name, Buffer& out, bool* cameFromGlobal, bool sync);
    // Into the configured folder when set, else (or when that fails) into the application-data
    // folder, and then the name is recorded. When neither write works the application hears of it
    // (VornAppBase::UserDataWriteFailed), so that the player is told.
    [[nodiscard]] bool WriteFile(const std::string& name, const uint8_t* bytes, int32_t length, bool sync);
    // Copies the application-data copy into the configured folder when only the former exists.
    void CopyFromGlobalIfMissing(const std::string& name);
    // Deletes the file from both folders; true when either copy went.
    bool DeleteFile(const std::string& name);
    // Whether the file exists in the configured or the application-data folder.
    bool FileExists(const std::string& name, bool sync);
    // The names (folder + file name, in lower case, sorted, each once) of the files in a folder of
    // the configured and the application-data folder; empty for a folder that cannot be read. Not
    // kept in step with a demo.
    std::vector<std::string> ListFiles(const std::string& folder);
    // Keeps the bytes of a file that could not be read under a name of their own before the file
    // is replaced: name + ".bad", or ".bad2", ".bad3", ... when that exists. keptAs receives the
    // name used. False when no free name was found or the write failed.
    [[nodiscard]] bool SetAside(const std::string& name, const uint8_t* bytes, int32_t length, std::string& keptAs);
    // Replaces the file whole (WriteFile), first keeping aside (SetAside) the bytes of the
    // unreadable file it replaces while unreadablePending is set; once they are kept the flag and
    // the bytes are cleared. False, with a line on standard error, when they could not be kept
    // aside or the write failed: the previous file is then as it was.
    [[nodiscard]] bool ReplaceKeepingUnreadable(const std::string& name, const uint8_t* bytes, int32_t length,
                                                bool& unreadablePending, std::string& unreadableBytes);

    // False when not enabled.
    bool IsRecorded(const std::string& name) const;
    // Insert and erase only when enabled; a change marks the index for saving.
    void Record(const std::string& name);
    void Unrecord(const std::string& name);

    // The preferred folder of the user files; empty means none. Stored with a trailing "/".
    void SetConfiguredFolder(const std::string& folder);
    const std::string& GetConfiguredFolder() const { return configuredFolder; }
    void SetEnabled(bool on) { enabled = on; }
    bool IsEnabled() const { return enabled; }
    // With mirror on, a write into the configured folder is repeated into the application-data
    // folder.
    void SetMirror(bool on) { mirror = on; }
    bool IsDirty() const { return dirty; }
    // The recorded names, lower case, in order.
    const std::set<std::string>& GetRecordedNames() const { return recordedNames; }
    // The application-data folder with a trailing "/" (the user's data folder when the
    // application set none); empty when there is no such folder.
    static std::string GetGlobalFolder();

private:
    void CopyBackRecorded();

    VornAppBase* application = nullptr;
    std::set<std::string> recordedNames;
    bool enabled = false;
    bool dirty = false;
    std::string configuredFolder;
    bool mirror = false;
};

} // namespace Vorn
