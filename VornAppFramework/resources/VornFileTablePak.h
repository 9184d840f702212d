#pragma once

#include "VornAppFramework/resources/PakInterface.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Vorn {

class DataSync;

namespace host {
class MappedFile;
class ReadOnlyFile;
}

// Where one file's bytes lie in a file-table archive, and what the table knows about it.
class VornFileTableInfo {
public:
    virtual ~VornFileTableInfo() = default;

    // One entry's record after its path: the flags byte, then the fields present. The archive
    // position fields are synced only when the serialiser's context value is 1 (an extended
    // table) and the entry is in the pak. Reading sets absent fields to 0.
    void Sync(DataSync& sync);

    // 0: stored as is; otherwise the size after inflating.
    uint32_t uncompressedSize = 0;
    // Seconds since 1970-01-01 UTC.
    int32_t fileTime = 0;
    bool inPak = false;
    // Pixels (saved as uint16); 0 when the file is not an image.
    int32_t imageHeight = 0;
    // Start of the stored bytes, counted from the end of the table.
    int32_t offset = 0;
    // Bytes stored in the archive.
    int32_t storedSize = 0;
    int32_t imageWidth = 0;
};

// stricmp order: ASCII letters compare without regard to case, bytes as unsigned.
struct CaseInsensitiveLess {
    bool operator()(const std::string& left, const std::string& right) const;
};

// The table at the head of a file-table archive ("ZMPK", version 2): relative paths with "/"
// separators mapped to their records. One program-wide table serves the pak and the readers
// that consult it directly (binary XML caches, image sizes, the font cache).
class VornFileTable {
public:
    // The largest inflated size an entry may claim; a table that claims more is refused.
    static constexpr uint32_t MaxUncompressedSize = 256u * 1024u * 1024u;
    // Tag, table size, version, flags byte and entry count.
    static constexpr int32_t HeaderSize = 17;

    virtual ~VornFileTable() = default;

    // Creates the program-wide table and loads it; false when one exists already (it is never
    // replaced) or the load fails (no table is kept then).
    [[nodiscard]] static bool CreateGlobal(const std::string& archivePath, int32_t tableOffset);
    // The program-wide table, or null. It lives until the process ends.
    static VornFileTable* GetGlobal();
    // Drops the program-wide table and a file-table pak installed over it, and allows loose
    // files again, so that a test can start from a clean process state. The program itself never
    // calls it.
    static void ResetGlobalForTesting();

    // Reads the table found at tableOffset in the archive. False, with the table empty, when the
    // archive cannot be opened or is too short, the tag, version, table size or entry count is
    // wrong, the table is truncated, or an entry lies outside the archive or claims an inflated
    // size above MaxUncompressedSize.
    [[nodiscard]] bool Load(const std::string& archivePath, int32_t tableOffset);
    // Header, version, extended flag and entries. Reading throws KelException for a wrong tag
    // ("Missing ZMPK Magic."), version ("Invalid FileTable version."), a negative entry count
    // ("Invalid FileTable entry count.") or truncated data; entries read are checked by Load, not
    // here.
    void Sync(DataSync& sync);
    // The entry for a relative path ("/" separators), compared without regard to case after
    // "dir/../" steps are resolved; null when there is none. Valid until the table changes.
    const VornFileTableInfo* Find(const std::string& path) const;
    void Clear();

    std::map<std::string, VornFileTableInfo, CaseInsensitiveLess> entries;
    // The entries carry their position in the archive; only then can the table serve files.
    bool extended = false;
    // Bytes from the table's offset to the end of the table, header included.
    int32_t tableSize = 0;
};

// The pak over a file-table archive: entries in the archive are served from it (stored ones as
// a window of the archive file, compressed ones inflated into memory); everything else comes
// from the disk while loose files are allowed.
class VornFileTablePak : public PakInterface {
public:
    // Loads the program-wide table from the archive and installs a pak over it, replacing the
    // pak installed before. False, leaving the installed pak as it was, when the table cannot be
    // loaded or is not extended (a table that is not extended stays loaded and answers Find).
    [[nodiscard]] static bool Install(const std::string& archivePath, int32_t tableOffset);

    // A pak over a loaded table, which must outlive it; null when the table is not extended, its
    // contents would start beyond what a file offset can hold, or the archive cannot be opened.
    static std::unique_ptr<VornFileTablePak> Create(const VornFileTable& table, const std::string& archivePath,
                                                    int32_t tableOffset);
    ~VornFileTablePak() override;

    // The program-wide switch, on from the start: while it is on every name may fall back to
    // the disk; while it is off only absolute paths and the empty name may.
    static void SetLooseFilesAllowed(bool allowed);
    static bool GetLooseFilesAllowed();

    // Modes with "r" or "R" look in the archive first. A compressed entry that cannot be read or
    // inflated gives null, without falling back to the disk.
    std::unique_ptr<PFILE> FOpen(const std::string& fileName, const char* mode, bool pakOnly) override;
    int64_t GetFileTimeUnix(const std::string& fileName) override;
    uint64_t GetFileTime(const std::string& fileName) override;
    // Only stored entries are plain windows of the archive: false for compressed ones.
    bool LocatePiece(const std::string& fileName, std::string& pakPath, int32_t& offset, int32_t& size) override;
    // An entry in the archive is read, or inflated, straight into dest; a compressed entry that
    // cannot be read or inflated gives -1 as FOpen gives null. Other names go to the disk as
    // FOpen sends them.
    int64_t ReadWhole(const std::string& fileName, void* dest, size_t capacity) override;

    const VornFileTable* GetTable() const { return table; }

private:
    VornFileTablePak(const VornFileTable& fileTable, const std::string& archivePath, int32_t contentsOffset);

    // The entry when the archive holds the file's bytes, else null.
    const VornFileTableInfo* FindInPak(const std::string& fileName) const;
    // Where the entry's stored bytes start in the archive; -1 when the entry's fields place
    // them beyond what a window of the archive can reach.
    int64_t StoredStart(const VornFileTableInfo& info) const;
    // The entry's whole contents (inflated when it is compressed) into out, which holds them;
    // start is StoredStart's answer. False when they cannot be read or inflated.
    bool ReadEntry(const VornFileTableInfo& info, int64_t start, uint8_t* out) const;

    const VornFileTable* table = nullptr;
    // Where the archive's contents start: the table's offset plus its size.
    int32_t baseOffset = 0;
    std::string pakPath;
    // Kept open for the compressed entries, which are read whole; stored entries are opened as
    // windows of their own because the caller reads them in its own mode.
    std::unique_ptr<host::ReadOnlyFile> archive;
    // The whole archive mapped read-only, which the compressed entries are inflated from; null
    // when it could not be mapped. The archive is the program's own data, which nothing shortens
    // while it runs.
    std::unique_ptr<host::MappedFile> mapping;
};

}  // namespace Vorn
