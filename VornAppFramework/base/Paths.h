#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Path texts, the program-wide folders and whole-file disk operations. Paths are narrow texts;
// "/" and "\" are both separators everywhere. Only the disk functions touch the disk, and they
// never consult the pak.
namespace Vorn {

// Folder for user data; ends with "/" once set.
extern std::string AppDataFolder;
// Folder for cache files; ends with "/" once set (GetCacheFolder sets it on first use).
extern std::string CacheFolder;
// Folder for temporary files; "temp/" until set.
extern std::string TempFolder;
// The program's folder with a trailing "/"; "./" until the application sets it.
extern std::string ProgramFolder;
// Put in front of resource file names when fonts, sounds and story pictures load; empty means the
// current folder.
extern std::string ResourceFolder;
// The folder that paths named inside data files are resolved against (see ResolveDataPath); empty
// means the current folder. Ends with "/" once set.
extern std::string DataFolder;

// An empty path leaves the folder empty.
void SetAppDataFolder(const std::string& path);
std::string GetAppDataFolder();
// The folder everything the program writes goes to, with a trailing "/": AppDataFolder, or the
// user's data folder (host/fs) while AppDataFolder is empty. Empty when neither can be had; the
// working folder, where the program and its data lie, is never a place for output.
std::string GetUserOutputFolder();
void SetCacheFolder(const std::string& path);
// GetUserOutputFolder() + "cached/" unless set before; empty (and still unset) while there is no
// output folder.
std::string GetCacheFolder();
void SetTempFolder(const std::string& path);
// An empty path makes the current folder the data folder.
void SetDataFolder(const std::string& path);

// The part after the last separator; withoutExtension also drops a "." and what follows it when
// the dot lies after that separator.
std::string GetFileName(const std::string& path, bool withoutExtension = false);
// The part before the last separator (and the separator itself with withTrailingSlash); empty
// without a separator.
std::string GetFileDir(const std::string& path, bool withTrailingSlash = false);
// folder: up to and including the last separator; name: the rest without the extension;
// extension: from the last "." after that separator on, dot included (lower-cased on request).
void SplitPath(const std::string& path, std::string& folder, std::string& name, std::string& extension,
               bool lowerCaseExtension = false);
// Without one final separator.
std::string RemoveTrailingSlash(const std::string& path);
void RemoveTrailingSlashInPlace(std::string& path);
// Empty stays empty; a path ending with either separator is returned as it is; else "\"
// (backslash set) or "/" is appended.
std::string AddTrailingSlash(const std::string& path, bool backslash = false);
// As AddTrailingSlash, but a final separator is replaced by the chosen one.
void AddTrailingSlashInPlace(std::string& path, bool backslash = false);
// Resolves a relative path against a base folder, as text. An absolute path (leading "/" or "\")
// is returned unchanged; a path like "c:x" is relative (Linux has no drive letters). Only the "." and ".." components at the front of the path are resolved;
// those after its first ordinary component stay.
std::string ResolvePathFrom(const std::string& relativePath, const std::string& baseFolder);
// Resolves a path named by a data file (an include; manifest, level and font paths) against
// fromFolder, the folder of the file that names it, which lies inside DataFolder: it begins with
// DataFolder, or is relative when DataFolder is empty. The result is DataFolder followed by the
// normalised path inside it: "/" separators, "." and empty components dropped, each ".." taking
// back one folder. Data must never reach a file outside its folder, so false (with the reason in
// error and resolved untouched) for an empty path, an absolute one (leading separator or drive
// letter), one whose ".." climbs above the data folder, and a fromFolder outside it. The check is
// text only: it runs before the pak or the disk is asked.
[[nodiscard]] bool ResolveDataPath(const std::string& path, const std::string& fromFolder, std::string& resolved,
                                   std::string& error);

// Creates every folder along the path; true only when the last one was created by this call (an
// existing folder gives false). The folders it makes hold user data (players, demos, caches,
// screenshots): they are the user's alone, mode 0700. Folders that exist keep their mode.
bool MakeFolderTree(const std::string& path);
// True when the path, or something matching the wildcard pattern ("*", "?"), exists on the disk.
bool FindFileExists(const std::string& path);
// Modification time in seconds since 1970; 0 when the file is missing, 1 when its time is 0.
int64_t GetDiskFileDate(const std::string& path);
// Sets the access and modification times (seconds since 1970).
bool SetFileDate(const std::string& path, int64_t time);
// Last-write time in 100-nanosecond steps since 1601 (a Windows file time); 0 when the file
// cannot be opened for reading.
uint64_t GetFileWriteTime(const std::string& path);

// Windows file times count 100-nanosecond steps since 1601-01-01 UTC; the archives store them.
constexpr int64_t WindowsEpochOffsetSeconds = 11644473600; // 1601-01-01 to 1970-01-01
constexpr uint64_t FileTimeStepsPerSecond = 10000000;
// The file time of seconds (and nanoseconds, 0..999999999) since 1970; 0 for a time before 1601
// or past what the count holds.
uint64_t UnixToFileTime(int64_t seconds, int64_t nanoseconds = 0);
// Seconds since 1970 of a file time, rounded down.
int64_t FileTimeToUnix(uint64_t fileTime);
bool EraseDiskFile(const std::string& path);
// Gives the owner read and write permission.
bool MakeFileWritable(const std::string& path);
// Makes the path the process's current folder.
bool ChangeDir(const std::string& path);
// Replaces the file as a whole (creating its folders): false on any failure, and then the
// previous file is untouched.
bool WriteBytesToDiskFile(const std::string& path, const void* bytes, size_t count);
// Deletes a folder with everything in it; a failure anywhere makes the result false but does not
// stop the rest. Links inside are removed, never followed.
bool DeleteFolderTree(const std::string& folder);
// True when the path exists. Widens no permission: see Paths.cpp.
bool AllowAllAccess(const std::string& path);
// Opens an "http:", "https:" or "mailto:" link with the desktop's handler; false for anything
// else or when no handler could be started.
bool OpenLink(const std::string& link);

} // namespace Vorn
