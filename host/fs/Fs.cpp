#include "host/fs/Fs.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <glob.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Vorn::host {

namespace {

struct ProgramIdentity {
    std::mutex mutex;
    std::string company;
    std::string product;
};

ProgramIdentity& Identity()
{
    // Never destroyed: destructors of other statics (a report written at exit) still find the
    // user's folders.
    static ProgramIdentity& identity = *new ProgramIdentity();
    return identity;
}

bool IsUsableFolderName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

FileStatus ToFileStatus(const struct stat& info)
{
    FileStatus status;
    status.isFolder = S_ISDIR(info.st_mode);
    status.size = static_cast<uint64_t>(info.st_size);
    status.modifiedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    status.modifiedNanoseconds = static_cast<uint32_t>(info.st_mtim.tv_nsec);
    status.device = static_cast<uint64_t>(info.st_dev);
    status.fileNumber = static_cast<uint64_t>(info.st_ino);
    return status;
}

bool WriteAll(int descriptor, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write never reports 0 for a regular file with a non-zero count; guard the loop anyway.
        if (written == 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The open(2) flags and the fdopen mode of an fopen mode: "r", "w" or "a", then flags of which
// "+" and "x" (the file must not exist) count; false without one of the three letters.
bool ToOpenFlags(const char* mode, int& flags, std::string& streamMode)
{
    if (mode == nullptr)
        return false;
    bool update = false;
    bool exclusive = false;
    for (const char* c = mode; *c != '\0'; ++c) {
        update = update || *c == '+';
        exclusive = exclusive || *c == 'x';
    }
    switch (mode[0]) {
    case 'r':
        flags = update ? O_RDWR : O_RDONLY;
        break;
    case 'w':
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        break;
    default:
        return false;
    }
    if (exclusive && mode[0] != 'r')
        flags |= O_EXCL;
    streamMode = std::string(1, mode[0]) + (update ? "+" : "");
    return true;
}

std::atomic<WriteFailures*> installedWriteFailures { nullptr };

// Leaves room for the temporary file's suffix within the 255-byte limit of a name.
constexpr size_t MaxTemporaryBaseName = 200;
// A younger leftover may belong to a live writer whose process id we cannot see (another machine
// or PID namespace sharing the folder).
constexpr time_t StaleTemporaryAgeSeconds = 3600;

std::string TemporaryFileName(const std::string& name, pid_t writer, uint32_t counter)
{
    return "." + name + ".tmp" + std::to_string(writer) + "-" + std::to_string(counter);
}

// The decimal number in text[start, end) as std::to_string writes it: digits only, no leading
// zero; false when empty or above max.
bool ParsePlainDecimal(const std::string& text, size_t start, size_t end, uint64_t max, uint64_t& value)
{
    if (start >= end || (text[start] == '0' && end - start > 1) || end - start > 19)
        return false;
    value = 0;
    for (size_t i = start; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    return value <= max;
}

// The writer's process id when name is exactly what TemporaryFileName makes, else 0.
pid_t TemporaryFileWriter(const std::string& name)
{
    const size_t dash = name.rfind('-');
    uint64_t counter = 0;
    if (dash == std::string::npos || !ParsePlainDecimal(name, dash + 1, name.size(), UINT32_MAX, counter))
        return 0;
    size_t digits = dash;
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    uint64_t writer = 0;
    // "." + a name of 1 to MaxTemporaryBaseName bytes + ".tmp" in front of the digits.
    if (!ParsePlainDecimal(name, digits, dash, INT_MAX, writer) || writer == 0 || digits < 6
        || digits - 5 > MaxTemporaryBaseName || name[0] != '.' || name.compare(digits - 4, 4, ".tmp") != 0)
        return 0;
    return static_cast<pid_t>(writer);
}

// Whether no process holds the lock of the leftover that writer might still be writing; false
// also when the file system cannot tell (it keeps no locks).
bool NobodyHoldsLock(int folderDescriptor, const char* name)
{
    // Opened for writing: a file system that emulates flock with record locks refuses a write
    // lock on a file opened for reading only.
    const int descriptor = openat(folderDescriptor, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat info {};
    const bool unlocked = fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid()
                          && flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    close(descriptor);
    return unlocked;
}

// Removes the temporary files that killed writes left in the folder: at a write only those
// untouched for an hour, at a start (anyAge) also younger ones whose lock nobody holds (see
// WriteFileAtomic and RemoveAbandonedTemporaries). Returns the number removed.
size_t RemoveLeftoverTemporaries(const std::string& folder, bool anyAge)
{
    DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr)
        return 0;
    const int folderDescriptor = dirfd(listing);
    const time_t now = std::time(nullptr);
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(listing)) {
        const pid_t writer = TemporaryFileWriter(entry->d_name);
        if (writer == 0)
            continue;
        struct stat info {};
        if (fstatat(folderDescriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != geteuid())
            continue;
        const bool old = now - info.st_mtim.tv_sec >= StaleTemporaryAgeSeconds;
        if (!old && !anyAge)
            continue;
        // EPERM: the process runs under another account.
        if (kill(writer, 0) == 0 || errno != ESRCH)
            continue;
        // A writer on another machine or in another PID namespace is not seen by kill, but its
        // lock is.
        if (!old && !NobodyHoldsLock(folderDescriptor, entry->d_name))
            continue;
        stale.emplace_back(entry->d_name);
    }
    // Removed after the listing: entries removed during one may be skipped or seen twice.
    size_t removed = 0;
    for (const std::string& name : stale) {
        if (unlinkat(folderDescriptor, name.c_str(), 0) == 0)
            ++removed;
    }
    closedir(listing);
    return removed;
}

// Something is at the path that a whole-file write would lose unseen: anything but a regular
// file, or a file this user cannot read. A missing path (or a link to nothing) holds nothing.
bool HoldsSomethingUnread(const std::string& diskPath)
{
    struct stat info {};
    if (stat(diskPath.c_str(), &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode))
        return true;
    const int descriptor = open(diskPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return true;
    close(descriptor);
    return false;
}

// Creates every missing folder of an absolute path with mode 0700; true when the whole path is a
// folder afterwards.
bool MakePrivateFolderTree(const std::string& path)
{
    size_t end = 0;
    while (end < path.size()) {
        end = path.find('/', end + 1);
        if (end == std::string::npos)
            end = path.size();
        if (mkdir(path.substr(0, end).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return home;
    passwd entry {};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
        && found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

// The XDG base folder named by the variable, or the home folder plus the fallback. Relative
// values are ignored, as the XDG base-directory rules require.
std::string XdgFolderPath(const char* variable, const char* homeFallback)
{
    std::string company;
    std::string product;
    {
        ProgramIdentity& identity = Identity();
        std::lock_guard<std::mutex> guard(identity.mutex);
        company = identity.company;
        product = identity.product;
    }
    if (company.empty() || product.empty())
        return {};
    std::string base;
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
        base = value;
    } else {
        std::string home = HomeFolder();
        if (home.empty())
            return {};
        while (!home.empty() && home.back() == '/')
            home.pop_back();
        base = home + homeFallback;
    }
    if (base.back() != '/')
        base += '/';
    return base + company + "/" + product + "/";
}

// A folder made by hand or by an older version may be open to other accounts. A link is left
// alone (where it leads is the user's choice), and so is a folder of another account.
void MakeOwnFolderPrivate(const std::string& path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat info {};
    // A file system without modes refuses the change; the folder still serves, so that is no failure.
    if (fstat(descriptor, &info) == 0 && info.st_uid == geteuid() && (info.st_mode & 077) != 0)
        static_cast<void>(fchmod(descriptor, 0700));
    close(descriptor);
}

std::string CreatedXdgFolder(const char* variable, const char* homeFallback)
{
    std::string folder = XdgFolderPath(variable, homeFallback);
    if (folder.empty())
        return {};
    const std::string productFolder = folder.substr(0, folder.size() - 1);
    if (!MakePrivateFolderTree(productFolder))
        return {};
    MakeOwnFolderPrivate(productFolder.substr(0, productFolder.rfind('/')));
    MakeOwnFolderPrivate(productFolder);
    return folder;
}

} // namespace

std::string ToDiskPath(const std::string& path)
{
    std::string converted = path;
    for (char& c : converted) {
        if (c == '\\')
            c = '/';
    }
    return converted;
}

bool IsAbsolutePath(const std::string& path)
{
    return !path.empty() && (path[0] == '/' || path[0] == '\\');
}

bool GetFileStatus(const std::string& path, FileStatus& status)
{
    struct stat info {};
    if (stat(ToDiskPath(path).c_str(), &info) != 0)
        return false;
    status = ToFileStatus(info);
    return true;
}

bool GetReadableFileStatus(const std::string& path, FileStatus& status)
{
    // Non-blocking so that a FIFO in the path's place cannot hang the call.
    const int descriptor = open(ToDiskPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    struct stat info {};
    const bool known = fstat(descriptor, &info) == 0 && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode));
    close(descriptor);
    if (known)
        status = ToFileStatus(info);
    return known;
}

bool SetFileTimes(const std::string& path, int64_t seconds)
{
    timespec times[2] {};
    times[0].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_sec = static_cast<time_t>(seconds);
    return utimensat(AT_FDCWD, ToDiskPath(path).c_str(), times, 0) == 0;
}

bool CreateFolder(const std::string& path, FileAccess access)
{
    return mkdir(ToDiskPath(path).c_str(), access == FileAccess::OwnerOnly ? 0700 : 0777) == 0;
}

bool RemoveFolder(const std::string& path)
{
    return rmdir(ToDiskPath(path).c_str()) == 0;
}

bool ListFolder(const std::string& path, std::vector<FolderEntry>& entries)
{
    DIR* folder = opendir(ToDiskPath(path).c_str());
    if (folder == nullptr)
        return false;
    std::vector<FolderEntry> found;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        FolderEntry item;
        item.name = name;
        if (entry->d_type == DT_UNKNOWN) {
            // Some file systems leave the type out; ask without following a link.
            struct stat info {};
            const bool known = fstatat(dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0;
            item.isFolder = known && S_ISDIR(info.st_mode);
            item.isLink = known && S_ISLNK(info.st_mode);
        } else {
            item.isFolder = entry->d_type == DT_DIR;
            item.isLink = entry->d_type == DT_LNK;
        }
        found.push_back(std::move(item));
    }
    closedir(folder);
    entries = std::move(found);
    return true;
}

bool FindMatchExists(const std::string& pattern)
{
    // glob would read "[...]" as a character class; escape the brackets so that only "*" and "?"
    // are wildcards. The path holds no backslash after conversion, so the escape is unambiguous.
    std::string escaped;
    for (const char c : ToDiskPath(pattern)) {
        if (c == '[' || c == ']')
            escaped += '\\';
        escaped += c;
    }
    if (escaped.empty())
        return false;
    glob_t matches {};
    const int result = glob(escaped.c_str(), GLOB_NOSORT | GLOB_PERIOD, nullptr, &matches);
    const bool found = result == 0 && matches.gl_pathc > 0;
    globfree(&matches);
    return found;
}

bool DeleteFile(const std::string& path)
{
    return unlink(ToDiskPath(path).c_str()) == 0;
}

bool MakeWritable(const std::string& path)
{
    const std::string diskPath = ToDiskPath(path);
    struct stat info {};
    if (stat(diskPath.c_str(), &info) != 0)
        return false;
    return chmod(diskPath.c_str(), (info.st_mode & 07777) | S_IRUSR | S_IWUSR) == 0;
}

bool ChangeCurrentFolder(const std::string& path)
{
    return chdir(ToDiskPath(path).c_str()) == 0;
}

std::string GetCurrentFolder()
{
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() >= (size_t { 1 } << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
    std::string folder = buffer.data();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::FILE* OpenFile(const std::string& path, const char* mode)
{
    int flags = 0;
    std::string streamMode;
    if (!ToOpenFlags(mode, flags, streamMode)) {
        errno = EINVAL;
        return nullptr;
    }
    // Non-blocking so that a FIFO cannot hang the open; "e" of fopen: a launched browser does not
    // inherit our files.
    const int descriptor = open(ToDiskPath(path).c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (descriptor < 0)
        return nullptr;
    // Linux opens a folder for reading, and its end offset is a directory hash: a caller that
    // sized a buffer by seeking to the end would ask for gigabytes. A FIFO or a device would
    // wait for a writer or never end.
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        close(descriptor);
        errno = folder ? EISDIR : EINVAL;
        return nullptr;
    }
    // Reads and writes of a regular file never wait anyway; stdio gets the descriptor as fopen
    // would have made it.
    const int statusFlags = fcntl(descriptor, F_GETFL);
    if (statusFlags < 0 || fcntl(descriptor, F_SETFL, statusFlags & ~O_NONBLOCK) != 0) {
        close(descriptor);
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, streamMode.c_str());
    if (file == nullptr)
        close(descriptor);
    return file;
}

ReadStatus ReadWholeFile(const std::string& path, std::string& contents, size_t maxSize)
{
    // Non-blocking so that a FIFO cannot hang the open; only regular files are read.
    const int descriptor = open(ToDiskPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return ReadStatus::Failed;
    }
    std::string data;
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || data.size() + static_cast<size_t>(got) > maxSize) {
            close(descriptor);
            return ReadStatus::Failed;
        }
        if (got == 0)
            break;
        data.append(chunk, static_cast<size_t>(got));
    }
    close(descriptor);
    contents = std::move(data);
    return ReadStatus::Read;
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, FileAccess access)
{
    if (data == nullptr && size > 0)
        return false;
    const std::string target = ToDiskPath(path);
    if (target.empty() || target.back() == '/')
        return false;
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = target.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, MaxTemporaryBaseName);
    static_cast<void>(RemoveLeftoverTemporaries(folder, false));

    // The temporary file is hidden, unique to this process and call, and created exclusively so
    // that a leftover of a crashed run is never written through.
    static std::atomic<uint32_t> counter { 0 };
    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
    std::string temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        temporary = folder + TemporaryFileName(name, getpid(), counter++);
        descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor < 0 && errno != EEXIST)
            return false;
    }
    if (descriptor < 0)
        return false;
    // Tells a sweep at start, here or on another machine sharing the folder, that the file is being
    // written; a file system without locks only loses that.
    static_cast<void>(flock(descriptor, LOCK_EX | LOCK_NB));

    bool ok = true;
    if (WriteFailures* failures = installedWriteFailures.load(); failures != nullptr && failures->Fails(target)) {
        ok = false;
        errno = ENOSPC;
    }
    ok = ok && WriteAll(descriptor, static_cast<const uint8_t*>(data), size);
    ok = ok && fsync(descriptor) == 0;
    // A failed close can report a write error that the writes did not.
    ok = close(descriptor) == 0 && ok;
    ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable. The new contents are in place already; a file system that
    // cannot sync a folder (some refuse with EINVAL) is no reason to report failure.
    const int folderDescriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
        fsync(folderDescriptor);
        close(folderDescriptor);
    }
    return true;
}

size_t RemoveAbandonedTemporaries(const std::string& folder)
{
    const std::string diskFolder = ToDiskPath(folder);
    return diskFolder.empty() ? 0 : RemoveLeftoverTemporaries(diskFolder, true);
}

WriteObstacle FindWriteObstacle(const std::string& path)
{
    const std::string target = ToDiskPath(path);
    if (HoldsSomethingUnread(target)) {
        struct stat info {};
        return stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? WriteObstacle::UnreadableFile
                                                                          : WriteObstacle::NotAFile;
    }
    // The file's folder, or the nearest folder above it while it is missing (it is made on the
    // way).
    std::string folder = target;
    struct stat info {};
    for (;;) {
        const size_t slash = folder.find_last_of('/', folder.size() > 1 ? folder.size() - 2 : 0);
        folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash == 0 ? 1 : slash);
        if (stat(folder.c_str(), &info) == 0)
            break;
        if ((errno != ENOENT && errno != ENOTDIR) || folder == "." || folder == "/")
            return WriteObstacle::Unknown;
    }
    if (!S_ISDIR(info.st_mode))
        return WriteObstacle::NotAFile;
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return WriteObstacle::ReadOnlyFolder;
    struct statvfs space {};
    constexpr uint64_t FullBelowBytes = 64 * 1024;
    if (statvfs(folder.c_str(), &space) == 0 && uint64_t { space.f_bavail } * space.f_frsize < FullBelowBytes)
        return WriteObstacle::DiskFull;
    return WriteObstacle::Unknown;
}

bool WriteFailures::Fails(const std::string& diskPath)
{
    std::lock_guard<std::mutex> guard(mutex);
    attempts.push_back(diskPath);
    return failingNames.count(diskPath.substr(diskPath.rfind('/') + 1)) != 0;
}

WriteFailuresScope::WriteFailuresScope(WriteFailures& failures)
    : previous(installedWriteFailures.exchange(&failures))
{
}

WriteFailuresScope::~WriteFailuresScope()
{
    installedWriteFailures.store(previous);
}

WriteFailuresScope InstallWriteFailures(WriteFailures& failures)
{
    return WriteFailuresScope(failures);
}

bool SetProgramIdentity(const std::string& company, const std::string& product)
{
    if (!IsUsableFolderName(company) || !IsUsableFolderName(product))
        return false;
    ProgramIdentity& identity = Identity();
    std::lock_guard<std::mutex> guard(identity.mutex);
    identity.company = company;
    identity.product = product;
    return true;
}

std::string UserDataFolder()
{
    return CreatedXdgFolder("XDG_DATA_HOME", "/.local/share");
}

std::string ConfigFolder()
{
    return CreatedXdgFolder("XDG_CONFIG_HOME", "/.config");
}

std::string ConfigFolderPath()
{
    return XdgFolderPath("XDG_CONFIG_HOME", "/.config");
}

MappedFile::~MappedFile()
{
    Close();
}

bool MappedFile::Open(const std::string& path)
{
    Close();
    // Non-blocking so that a FIFO in the path's place cannot hang the open.
    const int descriptor = open(ToDiskPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        close(descriptor);
        return false;
    }
    const auto length = static_cast<size_t>(info.st_size);
    void* view = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, descriptor, 0);
    // The mapping keeps the file's contents reachable; the descriptor is no longer needed.
    close(descriptor);
    if (view == MAP_FAILED)
        return false;
    data = static_cast<const uint8_t*>(view);
    size = length;
    return true;
}

void MappedFile::Close()
{
    if (data != nullptr)
        munmap(const_cast<uint8_t*>(data), size);
    data = nullptr;
    size = 0;
}

ReadOnlyFile::~ReadOnlyFile()
{
    Close();
}

bool ReadOnlyFile::Open(const std::string& path)
{
    Close();
    // Non-blocking so that a FIFO in the path's place cannot hang the open.
    const int opened = open(ToDiskPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (opened < 0)
        return false;
    struct stat info {};
    if (fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(opened);
        return false;
    }
    descriptor = opened;
    return true;
}

void ReadOnlyFile::Close()
{
    if (descriptor >= 0)
        close(descriptor);
    descriptor = -1;
}

bool ReadOnlyFile::ReadAt(uint64_t offset, void* dest, size_t size) const
{
    if (descriptor < 0 || (dest == nullptr && size > 0))
        return false;
    auto* out = static_cast<uint8_t*>(dest);
    while (size > 0) {
        if (offset > static_cast<uint64_t>(INT64_MAX))
            return false;
        const ssize_t got = pread(descriptor, out, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        offset += static_cast<uint64_t>(got);
        size -= static_cast<size_t>(got);
    }
    return true;
}

} // namespace Vorn::host
