/*
 * Keeps the program's folder settings in shared globals and builds, splits and resolves paths as
 * byte strings, with '/' and '\' both taken as separators. The text work happens here; whatever
 * touches the disk or the shell goes through the host layer. The setters store folders with a
 * trailing separator so that a name can be appended directly, and the output and cache folders
 * fall back to a default when unset. ResolvePathFrom joins what it is given, while ResolveDataPath
 * refuses paths whose components climb out of DataFolder.
 */
#include "VornAppFramework/base/Paths.h"

#include "host/fs/Fs.h"
#include "host/shell/Shell.h"
#include "host/text/Text.h"

#include <utility>
#include <vector>

namespace Vorn {

std::string AppDataFolder;
std::string CacheFolder;
std::string TempFolder = "temp/";
std::string ProgramFolder = "./";
std::string ResourceFolder;
std::string DataFolder;

namespace {

constexpr const char* Separators = "/\\";

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool EndsWithSeparator(const std::string& path)
{
    return !path.empty() && IsSeparator(path.back());
}

// A leading separator, or a drive letter and colon as Windows writes them.
bool IsAbsolutePath(const std::string& path)
{
    if (!path.empty() && IsSeparator(path[0]))
        return true;
    const auto first = static_cast<unsigned char>(path.empty() ? 0 : path[0]);
    return path.size() >= 2 && path[1] == ':' && ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'));
}

// Appends the components of path to folders, dropping "." and empty ones; ".." takes back the
// last one. False when a ".." finds nothing to take back.
bool AppendComponents(const std::string& path, std::vector<std::string>& folders)
{
    size_t start = 0;
    // Runs once more when start equals the size, so the text after the last separator is handled
    // too; for "a/" that last component is empty and gets dropped. "a/../b" goes [a], [], [b].
    while (start <= path.size()) {
        size_t end = path.find_first_of(Separators, start);
        if (end == std::string::npos)
            end = path.size();
        const std::string component = path.substr(start, end - start);
        if (component == "..") {
            if (folders.empty())
                return false;
            folders.pop_back();
        } else if (!component.empty() && component != ".") {
            folders.push_back(component);
        }
        start = end + 1;
    }
    return true;
}

// Whether path begins with folder (which ends with a separator), either separator matching either.
bool StartsWithFolder(const std::string& path, const std::string& folder)
{
    if (path.size() < folder.size())
        return false;
    for (size_t i = 0; i < folder.size(); ++i) {
        if (path[i] != folder[i] && !(IsSeparator(path[i]) && IsSeparator(folder[i])))
            return false;
    }
    return true;
}

} // namespace

void SetAppDataFolder(const std::string& path)
{
    AppDataFolder = AddTrailingSlash(path, false);
}

std::string GetAppDataFolder()
{
    return AppDataFolder;
}

void SetCacheFolder(const std::string& path)
{
    CacheFolder = AddTrailingSlash(path, false);
}

std::string GetUserOutputFolder()
{
    return AddTrailingSlash(AppDataFolder.empty() ? host::UserDataFolder() : AppDataFolder);
}

std::string GetCacheFolder()
{
    // Worked out on first use and then kept: a later change of AppDataFolder does not move a cache
    // folder that is already set.
    if (CacheFolder.empty()) {
        const std::string output = GetUserOutputFolder();
        if (!output.empty())
            SetCacheFolder(output + "cached");
    }
    return CacheFolder;
}

void SetTempFolder(const std::string& path)
{
    TempFolder = path;
    if (!path.empty() && !EndsWithSeparator(path))
        TempFolder += '/';
}

void SetDataFolder(const std::string& path)
{
    DataFolder = AddTrailingSlash(path, false);
}

std::string GetFileName(const std::string& path, bool withoutExtension)
{
    const size_t separator = path.find_last_of(Separators);
    const size_t start = separator == std::string::npos ? 0 : separator + 1;
    if (withoutExtension) {
        const size_t dot = path.rfind('.');
        // A dot before start belongs to a folder name: in "v1.2/readme" the dot is at 2 and start
        // is 5, so the whole "readme" is returned.
        if (dot != std::string::npos && dot >= start)
            return path.substr(start, dot - start);
    }
    return path.substr(start);
}

std::string GetFileDir(const std::string& path, bool withTrailingSlash)
{
    const size_t separator = path.find_last_of(Separators);
    // Without a separator there is no folder part, so the result is empty rather than ".".
    if (separator == std::string::npos)
        return {};
    return path.substr(0, withTrailingSlash ? separator + 1 : separator);
}

// The folder keeps its trailing separator and the extension keeps its dot, so the three parts
// joined give path again, unless the extension was lowercased. "a/b.TXT" splits into "a/", "b" and
// ".TXT".
void SplitPath(const std::string& path, std::string& folder, std::string& name, std::string& extension,
               bool lowerCaseExtension)
{
    const size_t separator = path.find_last_of(Separators);
    const size_t start = separator == std::string::npos ? 0 : separator + 1;
    const size_t dot = path.rfind('.');
    folder = path.substr(0, start);
    if (dot != std::string::npos && dot >= start) {
        name = path.substr(start, dot - start);
        extension = path.substr(dot);
        if (lowerCaseExtension) {
            for (char& c : extension) {
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            }
        }
    } else {
        name = path.substr(start);
        extension.clear();
    }
}

std::string RemoveTrailingSlash(const std::string& path)
{
    std::string result = path;
    RemoveTrailingSlashInPlace(result);
    return result;
}

void RemoveTrailingSlashInPlace(std::string& path)
{
    // Takes off one separator at most, so "a//" becomes "a/" and a lone "/" becomes empty.
    if (EndsWithSeparator(path))
        path.pop_back();
}

std::string AddTrailingSlash(const std::string& path, bool backslash)
{
    if (path.empty() || EndsWithSeparator(path))
        return path;
    return path + (backslash ? '\\' : '/');
}

void AddTrailingSlashInPlace(std::string& path, bool backslash)
{
    if (path.empty())
        return;
    // Unlike AddTrailingSlash, this replaces a separator of the other style, so the path ends in
    // exactly the one asked for.
    if (EndsWithSeparator(path))
        path.back() = backslash ? '\\' : '/';
    else
        path += backslash ? '\\' : '/';
}

// Joins a relative path to a base folder, taking leading ".." components off the base. Base "a/b"
// with "../c.txt" starts as resolved "a/b/", drops to "a/" at the "..", and gives "a/c.txt". The
// work is on text alone; the disk is not consulted.
std::string ResolvePathFrom(const std::string& relativePath, const std::string& baseFolder)
{
    // An absolute path is the one that stays as it is. A second byte ":" marks no drive here: on
    // Linux "c:x" is a file name like any other and belongs in the base folder.
    if (!relativePath.empty() && IsSeparator(relativePath[0]))
        return relativePath;
    // Without ".." a plain join is enough. The test is textual, so a name such as "a..b" takes the
    // longer way below as well.
    if (relativePath.find("..") == std::string::npos) {
        if (baseFolder.empty())
            return relativePath;
        std::string result = baseFolder;
        AddTrailingSlashInPlace(result, false);
        return result + relativePath;
    }

    // The result keeps the caller's separator style.
    const bool useBackslash = relativePath.find('\\') != std::string::npos || baseFolder.find('\\') != std::string::npos;
    const char separator = useBackslash ? '\\' : '/';
    std::string resolved = baseFolder;
    // A drive prefix ("d:") of a base written the Windows way stays in front, untouched.
    std::string drive;
    if (resolved.size() >= 2 && resolved[1] == ':') {
        drive = resolved.substr(0, 2);
        resolved.erase(0, 2);
    }
    if (!resolved.empty() && !EndsWithSeparator(resolved))
        resolved += separator;

    std::string rest = relativePath;
    // Consumes leading components of rest. It stops when resolved is used up, leaving further ".."
    // in the result: base "a" with "../../x" gives "../x". The last component has no separator
    // after it and stays in rest as the file name.
    while (!resolved.empty()) {
        const size_t end = rest.find_first_of(Separators);
        if (end == std::string::npos)
            break;
        const std::string component = rest.substr(0, end);
        rest.erase(0, end + 1);
        if (component == "..") {
            // The last component of resolved, which ends with a separator.
            const size_t previous = resolved.size() >= 2 ? resolved.find_last_of(Separators, resolved.size() - 2)
                                                         : std::string::npos;
            const size_t start = previous == std::string::npos ? 0 : previous + 1;
            // A base that itself ends in ".." cannot be shortened by dropping that component, as
            // this would go down instead of up. Another ".." is added, so "../" becomes "../../".
            if (resolved.substr(start, resolved.size() - 1 - start) == "..")
                resolved += std::string("..") + separator;
            else
                resolved.erase(start);
        } else if (component.empty()) {
            resolved = std::string(1, separator);
            break;
        } else if (component != ".") {
            // The first ordinary name ends the walk; what follows it in rest is appended without
            // resolving any later "..".
            resolved += component + separator;
            break;
        }
    }

    std::string result = drive + resolved + rest;
    for (char& c : result) {
        if (IsSeparator(c))
            c = separator;
    }
    return result;
}

// Turns a path written relative to fromFolder into one under DataFolder. With data folder "d/",
// fromFolder "d/maps/" and path "../art/x.png", the component list goes [maps], [], [art, x.png]
// and the result is "d/art/x.png". On failure error is set and resolved is left untouched.
bool ResolveDataPath(const std::string& path, const std::string& fromFolder, std::string& resolved,
                     std::string& error)
{
    if (path.empty()) {
        error = "Empty path";
        return false;
    }
    if (IsAbsolutePath(path)) {
        error = "Absolute path refused: " + path;
        return false;
    }
    const std::string dataFolder = AddTrailingSlash(DataFolder, false);
    std::string inside = fromFolder;
    if (!dataFolder.empty()) {
        // The trailing separator in dataFolder keeps "data2/" from matching "data/". It also means
        // fromFolder must carry its own separator when it is the data folder itself.
        if (!StartsWithFolder(fromFolder, dataFolder)) {
            error = "File outside the data folder: " + fromFolder;
            return false;
        }
        inside = fromFolder.substr(dataFolder.size());
    }
    std::vector<std::string> folders;
    // With no data folder set, inside is fromFolder as given, so an absolute one is caught here.
    if (IsAbsolutePath(inside) || !AppendComponents(inside, folders)) {
        error = "File outside the data folder: " + fromFolder;
        return false;
    }
    // Continues on the list that holds fromFolder's components, so ".." can climb as far as the
    // data folder and no further.
    if (!AppendComponents(path, folders)) {
        error = "Path climbs above the data folder: " + path;
        return false;
    }
    if (folders.empty()) {
        error = "Path names no file: " + path;
        return false;
    }
    std::string result = dataFolder;
    for (size_t i = 0; i < folders.size(); ++i) {
        if (i > 0)
            result += '/';
        result += folders[i];
    }
    resolved = std::move(result);
    return true;
}

bool MakeFolderTree(const std::string& path)
{
    const std::string folder = RemoveTrailingSlash(path);
    for (size_t i = 0; i < folder.size(); ++i) {
        // Parents that exist already (or are the root) fail here, which is fine.
        if (IsSeparator(folder[i]))
            static_cast<void>(host::CreateFolder(folder.substr(0, i), host::FileAccess::OwnerOnly));
    }
    // For "a/b/c" the loop has tried "a" and "a/b"; the result reports this last folder alone.
    return host::CreateFolder(folder, host::FileAccess::OwnerOnly);
}

bool FindFileExists(const std::string& path)
{
    return host::FindMatchExists(path);
}

int64_t GetDiskFileDate(const std::string& path)
{
    host::FileStatus status;
    if (!host::GetFileStatus(path, status))
        return 0;
    // 0 means "missing" to every caller.
    return status.modifiedSeconds == 0 ? 1 : status.modifiedSeconds;
}

bool SetFileDate(const std::string& path, int64_t time)
{
    return host::SetFileTimes(path, time);
}

uint64_t GetFileWriteTime(const std::string& path)
{
    host::FileStatus status;
    // A folder is not a file that can be opened for reading.
    if (!host::GetReadableFileStatus(path, status) || status.isFolder)
        return 0;
    // Times that cannot be expressed give 0, as a failure does.
    return UnixToFileTime(status.modifiedSeconds, status.modifiedNanoseconds);
}

uint64_t UnixToFileTime(int64_t seconds, int64_t nanoseconds)
{
    // Checked before the cast to unsigned, where a negative sum would turn into a huge time.
    if (seconds < -WindowsEpochOffsetSeconds)
        return 0;
    const auto sinceEpoch = static_cast<uint64_t>(seconds + WindowsEpochOffsetSeconds);
    // Holding back one second's worth of steps leaves room for the fraction added below, so
    // neither the product nor the sum can overflow.
    if (sinceEpoch > (UINT64_MAX - FileTimeStepsPerSecond) / FileTimeStepsPerSecond)
        return 0;
    return sinceEpoch * FileTimeStepsPerSecond + static_cast<uint64_t>(nanoseconds / 100);
}

int64_t FileTimeToUnix(uint64_t fileTime)
{
    // The division drops the part below a second, so a round trip through UnixToFileTime keeps
    // whole seconds.
    return static_cast<int64_t>(fileTime / FileTimeStepsPerSecond) - WindowsEpochOffsetSeconds;
}

bool EraseDiskFile(const std::string& path)
{
    return host::DeleteFile(path);
}

bool MakeFileWritable(const std::string& path)
{
    return host::MakeWritable(path);
}

bool ChangeDir(const std::string& path)
{
    return host::ChangeCurrentFolder(path);
}

bool WriteBytesToDiskFile(const std::string& path, const void* bytes, size_t count)
{
    // The result is ignored because a folder that could not be made shows up as a failure of the
    // write itself.
    static_cast<void>(MakeFolderTree(GetFileDir(path)));
    // The new contents replace the file by a rename, so a read-only old file need not be made
    // writable first, and a failed write leaves it as it was.
    return host::WriteFileAtomic(path, bytes, count);
}

bool DeleteFolderTree(const std::string& folder)
{
    // Refuses the empty path and one-character ones such as "/" and ".", which would otherwise
    // empty the root or the current folder.
    if (folder.size() < 2)
        return false;
    const std::string prefix = AddTrailingSlash(folder, false);
    std::vector<host::FolderEntry> entries;
    if (!host::ListFolder(prefix, entries))
        return false;
    // A failed entry does not stop the loop: the rest is still deleted, and the failure is
    // reported at the end. The folder itself comes last, since it has to be empty to be removed.
    bool ok = true;
    for (const host::FolderEntry& entry : entries) {
        const std::string path = prefix + entry.name;
        if (!(entry.isFolder ? DeleteFolderTree(path) : host::DeleteFile(path)))
            ok = false;
    }
    if (!host::RemoveFolder(prefix))
        ok = false;
    return ok;
}

bool AllowAllAccess(const std::string& path)
{
    // Opening user data to every account is unsafe where each user's data is private (0700).
    host::FileStatus status;
    // No permission is changed; the result just tells whether the path's status could be read.
    return host::GetFileStatus(path, status);
}

bool OpenLink(const std::string& link)
{
    // The link is held one byte per character, so bytes from 128 up become two-byte UTF-8
    // sequences: 0xE9 turns into 0xC3 0xA9.
    return host::OpenLink(host::Latin1ToUtf8(link));
}

} // namespace Vorn
