#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// Files and folders. Every path may use "\" as a separator: it becomes "/" before the disk is
// touched. A path is absolute when it starts with a separator. Paths are otherwise passed through
// as bytes, so a name the system hands out (a home folder in UTF-8) comes back unchanged.
namespace Vorn::host {

std::string ToDiskPath(const std::string& path);
bool IsAbsolutePath(const std::string& path);

struct FileStatus {
    bool isFolder = false;
    uint64_t size = 0;
    int64_t modifiedSeconds = 0; // since 1970-01-01 UTC
    uint32_t modifiedNanoseconds = 0;
    // Together they name the file itself: two paths with the same pair reach the same file.
    uint64_t device = 0;
    uint64_t fileNumber = 0;
};

// False when the path does not exist (or cannot be examined).
[[nodiscard]] bool GetFileStatus(const std::string& path, FileStatus& status);
// Opens the path for reading first: false also when it exists but cannot be read, and for
// anything but a regular file or a folder (a FIFO or a device is never data).
[[nodiscard]] bool GetReadableFileStatus(const std::string& path, FileStatus& status);
// Sets the access and modification times (seconds since 1970).
[[nodiscard]] bool SetFileTimes(const std::string& path, int64_t seconds);

enum class FileAccess {
    Default,   // what the process's umask allows everyone
    OwnerOnly, // files 0600, folders 0700: settings and other private data
};

// Creates one folder (its parent must exist); false when it exists already.
[[nodiscard]] bool CreateFolder(const std::string& path, FileAccess access = FileAccess::Default);
// Removes an empty folder.
[[nodiscard]] bool RemoveFolder(const std::string& path);

struct FolderEntry {
    std::string name;
    bool isFolder = false; // a link to a folder is not a folder: removing it removes the link only
    bool isLink = false;   // a symbolic link, to anything or to nothing
};
// The folder's entries without "." and "..", in no particular order; false when it cannot be read.
[[nodiscard]] bool ListFolder(const std::string& path, std::vector<FolderEntry>& entries);
// True when something matches; "*" and "?" are wildcards, every other character is literal.
[[nodiscard]] bool FindMatchExists(const std::string& pattern);

[[nodiscard]] bool DeleteFile(const std::string& path);
// Gives the owner read and write permission, keeping the other bits.
[[nodiscard]] bool MakeWritable(const std::string& path);
[[nodiscard]] bool ChangeCurrentFolder(const std::string& path);
// The current folder with a trailing "/"; empty when it cannot be had.
std::string GetCurrentFolder();

// fopen with the path converted; the handle is not inherited by programs we start. Only a regular
// file opens: a folder, a FIFO or a device fails at once (the open never waits for a FIFO's other
// end). Null on failure; the caller closes the handle with fclose.
std::FILE* OpenFile(const std::string& path, const char* mode);

enum class ReadStatus { Read, Missing, Failed };
// Reads a whole file; Failed (contents untouched) when it is not a readable file or is larger
// than maxSize bytes.
[[nodiscard]] ReadStatus ReadWholeFile(const std::string& path, std::string& contents, size_t maxSize);

// Replaces the file's contents as a whole: writes a temporary file in the same folder
// (".<name>.tmp<process id>-<n>", locked with flock while it is written), checks every write and
// the close, flushes it to the disk and renames it over the path. On any failure the result is
// false and the previous file is untouched; a crash or a full disk never leaves a mix of old and
// new contents. A FIFO or a device at the path is replaced, never written into; a folder makes
// the write fail.
// A write first removes what killed writes left in the folder: regular files named that way whose
// process no longer runs, owned by this user and untouched for an hour (a writer on another
// machine sharing the folder may still be busy with a younger one). Nothing else is removed.
[[nodiscard]] bool WriteFileAtomic(const std::string& path, const void* data, size_t size,
                                   FileAccess access = FileAccess::Default);

// At the start of a program that writes into the folder: removes the temporary files that killed
// writes left there, of any age. A leftover goes when it is a regular file named as
// WriteFileAtomic names them, owned by this user, no process holds its lock, and the process that
// made it no longer runs here; where the folder's file system keeps no locks, only a leftover
// untouched for an hour goes, as at a write. Returns the number removed.
size_t RemoveAbandonedTemporaries(const std::string& folder);

// What stands in the way of a whole-file write to path, told after it failed: the first of these
// that the disk shows.
enum class WriteObstacle {
    NotAFile,       // a folder, a FIFO, a device or a socket is at the path
    UnreadableFile, // a file is there that this user cannot read
    ReadOnlyFolder, // the folder (or, while it is missing, the nearest folder above it) takes no new files
    DiskFull,       // less than 64 KiB are free for this user on its disk
    Unknown,        // nothing the disk shows now (a quota, an error that has passed)
};
WriteObstacle FindWriteObstacle(const std::string& path);

// The test double of a full disk: WriteFileAtomic of a file with one of the listed names (the part
// of the path after its last separator) fails as a full disk makes it fail, after the temporary
// file is made and before its bytes are in, leaving the previous file as it was. Writes may come
// from several threads; read `attempts` once they are done.
class WriteFailures {
public:
    std::set<std::string> failingNames;
    std::vector<std::string> attempts; // every path WriteFileAtomic was asked to write, in order

    // Records the write; true when it is to fail.
    bool Fails(const std::string& diskPath);

private:
    std::mutex mutex;
};

class WriteFailuresScope;

// Lets failures decide every atomic write until the returned scope ends.
[[nodiscard]] WriteFailuresScope InstallWriteFailures(WriteFailures& failures);

// Removes the double it installed (restoring the one before it) when destroyed.
class WriteFailuresScope {
public:
    ~WriteFailuresScope();
    WriteFailuresScope(const WriteFailuresScope&) = delete;
    WriteFailuresScope& operator=(const WriteFailuresScope&) = delete;

private:
    friend WriteFailuresScope InstallWriteFailures(WriteFailures& failures);
    explicit WriteFailuresScope(WriteFailures& failures);

    WriteFailures* previous = nullptr;
};

// The names of the folders below the user's data and config folders. Set by the application at
// start-up; false (nothing changed) when a name is empty, ".", "..", or holds "/", "\" or a 0.
[[nodiscard]] bool SetProgramIdentity(const std::string& company, const std::string& product);
// $XDG_DATA_HOME/<company>/<product>/ (default ~/.local/share), created mode 0700 when missing;
// ends with "/". Empty when the identity is not set or the folder cannot be made. An existing
// company or product folder that this user owns and that is open to others is made 0700; a link
// or a folder of another account is left as it is.
std::string UserDataFolder();
// $XDG_CONFIG_HOME/<company>/<product>/ (default ~/.config), created mode 0700 when missing.
std::string ConfigFolder();
// The same path as ConfigFolder without creating anything.
std::string ConfigFolderPath();

// A read-only mapping of a whole file, for archives read in place. The bytes stay valid until
// the mapping is closed or destroyed. A file that another program shortens while it is mapped
// cannot be read safely: map only files the program owns.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the whole file, dropping what was mapped before. False (nothing mapped) when it cannot
    // be opened, is not a regular file, is empty (an empty file cannot be mapped) or the mapping
    // fails.
    [[nodiscard]] bool Open(const std::string& path);
    void Close();

    bool IsOpen() const { return data != nullptr; }
    // Null when nothing is mapped.
    const uint8_t* Data() const { return data; }
    size_t Size() const { return size; }

private:
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// A file kept open for reads at given offsets. Reads do not move a shared position, so several
// threads may read through one object at once.
class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Opens a regular file, closing what was open before; false when it cannot be opened or is
    // not a regular file.
    [[nodiscard]] bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return descriptor >= 0; }

    // Reads exactly size bytes from the offset; false when the file ends before or a read fails.
    [[nodiscard]] bool ReadAt(uint64_t offset, void* dest, size_t size) const;

private:
    int descriptor = -1;
};

} // namespace Vorn::host
