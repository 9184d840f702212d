#include "VornAppFramework/resources/VornFileTablePak.h"

#include "VornAppFramework/base/AsciiCase.h"
#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/resources/MemFile.h"
#include "VornAppFramework/resources/StdioFile.h"
#include "VornAppFramework/resources/StdioFilePiece.h"
#include "host/fs/Fs.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace Vorn {

namespace {

constexpr char TableTag[] = "ZMPK";
constexpr int32_t TableVersion = 2;

std::atomic<bool> looseFilesAllowed {true};

std::unique_ptr<VornFileTable>& GlobalTable()
{
    static std::unique_ptr<VornFileTable> table;
    return table;
}

bool LooseFilesAllowedFor(const std::string& fileName)
{
    // Full paths never name the game's data, so they may always come from the disk.
    return looseFilesAllowed || fileName.empty() || host::IsAbsolutePath(fileName);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// An archive opened for a table load: its length is measured once and every range read is
// checked against it.
class ArchiveReader {
public:
    explicit ArchiveReader(const std::string& path)
        : file(host::OpenFile(path, "rb"))
    {
        if (file != nullptr && fseeko(file.get(), 0, SEEK_END) == 0)
            length = ftello(file.get());
    }

    bool IsOpen() const { return file != nullptr && length >= 0; }
    int64_t Length() const { return length; }

    // size bytes from start; a size below 1 means up to the end. False when the range does not
    // lie inside the file or cannot be read.
    bool ReadRange(int64_t size, int64_t start, std::vector<uint8_t>& bytes)
    {
        if (start < 0 || start > length)
            return false;
        if (size < 1)
            size = length - start;
        if (size > length - start || fseeko(file.get(), static_cast<off_t>(start), SEEK_SET) != 0)
            return false;
        bytes.resize(static_cast<size_t>(size));
        return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    }

private:
    std::unique_ptr<std::FILE, FileCloser> file;
    int64_t length = -1;
};

// Inflates a zlib stream of storedSize bytes into exactly inflatedSize bytes, as uncompress does:
// false when it is corrupt or inflates to another size; bytes after the end of the stream are
// ignored. With the whole input and Z_FINISH at once, zlib inflates straight into the output
// without a window of its own, which matters for the many small entries of a data set.
bool InflateWithZlib(const uint8_t* stored, size_t storedSize, uint8_t* out, uint32_t inflatedSize)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<uint8_t*>(stored);
    stream.avail_in = static_cast<uInt>(storedSize);
    stream.next_out = out;
    stream.avail_out = inflatedSize;
    const int result = inflate(&stream, Z_FINISH);
    const bool inflated = result == Z_STREAM_END && stream.total_out == inflatedSize;
    inflateEnd(&stream);
    return inflated;
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// Inflates a whole zlib stream of storedSize bytes in memory into exactly inflatedSize bytes;
// false when it is corrupt or inflates to another size. libdeflate inflates a whole buffer in one
// call, much quicker than zlib's stream; but it ignores the window size a zlib header declares,
// where zlib refuses a distance past it. So only headers declaring the full 32 KiB window, which
// every stream of our writer and of zlib's compress has, go to libdeflate, and the rest keep
// zlib's answer.
bool InflateStored(const uint8_t* stored, size_t storedSize, uint8_t* out, uint32_t inflatedSize)
{
    // One per thread: a decompressor holds state while it works and is cheap to keep.
    thread_local const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    if (storedSize < 2 || (stored[0] >> 4) != 7 || decompressor == nullptr)
        return InflateWithZlib(stored, storedSize, out, inflatedSize);
    size_t usedIn = 0;
    size_t madeOut = 0;
    const libdeflate_result result = libdeflate_zlib_decompress_ex(decompressor.get(), stored, storedSize, out,
                                                                   inflatedSize, &usedIn, &madeOut);
    return result == LIBDEFLATE_SUCCESS && madeOut == inflatedSize;
}

// Stored entries up to this size are read into a buffer each thread keeps, so that reading an
// entry allocates nothing but its result; larger ones get a buffer of their own for the read.
constexpr size_t KeptStoredBytes = size_t {1} << 20;

// Reads the entry's stored bytes in one read and inflates them as InflateStored does; false when
// they cannot be read or had.
bool InflateEntry(const host::ReadOnlyFile& archive, uint64_t start, size_t storedSize, uint8_t* out,
                  uint32_t inflatedSize)
{
    thread_local std::vector<uint8_t> kept;
    std::unique_ptr<uint8_t[]> own;
    uint8_t* stored = nullptr;
    if (storedSize <= KeptStoredBytes) {
        if (kept.size() < storedSize) {
            try {
                kept.resize(std::max(storedSize, std::min(2 * kept.size(), KeptStoredBytes)));
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        stored = kept.data();
    } else {
        own.reset(new (std::nothrow) uint8_t[storedSize]);
        stored = own.get();
        if (stored == nullptr)
            return false;
    }
    return archive.ReadAt(start, stored, storedSize) && InflateStored(stored, storedSize, out, inflatedSize);
}

}  // namespace

void VornFileTableInfo::Sync(DataSync& sync)
{
    bool hasWidth = imageWidth != 0;
    bool hasHeight = imageHeight != 0;
    bool hasUncompressedSize = uncompressedSize != 0;
    sync.SyncBool(hasWidth);
    sync.SyncBool(hasHeight);
    sync.SyncBool(hasUncompressedSize);
    sync.SyncBool(inPak);
    sync.FlushBits();
    if (sync.IsReading()) {
        // Absent fields read as 0, also when a repeated path reads into an earlier entry.
        uncompressedSize = 0;
        fileTime = 0;
        imageHeight = 0;
        offset = 0;
        storedSize = 0;
        imageWidth = 0;
    }
    if (hasWidth)
        sync.SyncUShortToInt(imageWidth);
    if (hasHeight)
        sync.SyncUShortToInt(imageHeight);
    if (hasUncompressedSize) {
        auto size = static_cast<int32_t>(uncompressedSize);
        sync.SyncLong(size);
        uncompressedSize = static_cast<uint32_t>(size);
    }
    if (sync.GetContextValue() == 1 && inPak) {
        sync.SyncLong(fileTime);
        sync.SyncLong(offset);
        sync.SyncLong(storedSize);
    }
}

bool CaseInsensitiveLess::operator()(const std::string& left, const std::string& right) const
{
    const size_t common = std::min(left.size(), right.size());
    for (size_t i = 0; i < common; ++i) {
        // Paths of one folder share long prefixes; equal bytes need no case mapping.
        if (left[i] == right[i])
            continue;
        const int a = LowerAscii(ByteAt(left.c_str(), i));
        const int b = LowerAscii(ByteAt(right.c_str(), i));
        if (a != b)
            return a < b;
    }
    return left.size() < right.size();
}

bool VornFileTable::CreateGlobal(const std::string& archivePath, int32_t tableOffset)
{
    std::unique_ptr<VornFileTable>& global = GlobalTable();
    if (global != nullptr)
        return false;
    auto table = std::make_unique<VornFileTable>();
    if (!table->Load(archivePath, tableOffset))
        return false;
    global = std::move(table);
    return true;
}

VornFileTable* VornFileTable::GetGlobal()
{
    return GlobalTable().get();
}

void VornFileTable::ResetGlobalForTesting()
{
    std::unique_ptr<VornFileTable>& global = GlobalTable();
    const auto* pak = dynamic_cast<const VornFileTablePak*>(GetPakInterface());
    if (pak != nullptr && global != nullptr && pak->GetTable() == global.get())
        SetPakInterface(nullptr);
    global.reset();
    looseFilesAllowed = true;
}

bool VornFileTable::Load(const std::string& archivePath, int32_t tableOffset)
{
    Clear();
    if (tableOffset < 0)
        return false;
    ArchiveReader archive(archivePath);
    if (!archive.IsOpen())
        return false;
    try {
        std::vector<uint8_t> header;
        if (!archive.ReadRange(8, tableOffset, header))
            return false;
        DataSync headerSync;
        headerSync.InitReadVector(header);
        if (!headerSync.SyncTag(TableTag))
            throw KelException("Missing ZMPK Magic.");
        int32_t size = 0;
        headerSync.SyncLong(size);
        // A size below the header's would place the contents inside the table (or read the
        // whole file as a table, as a range of size 0 does).
        if (size < HeaderSize)
            throw KelException("Invalid FileTable size.");

        std::vector<uint8_t> tableBytes;
        if (!archive.ReadRange(size, tableOffset, tableBytes))
            return false;
        DataSync sync;
        sync.InitReadVector(tableBytes);
        Sync(sync);

        const int64_t contentsStart = int64_t{tableOffset} + tableSize;
        // An entry that runs past the archive's end, or claims more than an open may inflate, is
        // taken as a damaged archive (a copy cut short) and refuses the whole table, rather than
        // loading and failing only that file when something opens it: the game then stops at once
        // on "damaged archive" instead of on a missing file deep into loading. Opens check each
        // entry again, for tables handed to a pak directly. Windows of the archive are opened
        // with int32 offsets.
        const int64_t limit = std::min<int64_t>(archive.Length(), INT32_MAX);
        for (const auto& [path, info] : entries) {
            if (info.uncompressedSize > MaxUncompressedSize)
                throw KelException("FileTable entry too large: " + path);
            if (!extended || !info.inPak)
                continue;
            if (info.offset < 0 || info.storedSize < 0
                || contentsStart + info.offset + info.storedSize > limit)
                throw KelException("FileTable entry outside the archive: " + path);
        }
    } catch (const KelException&) {
        Clear();
        return false;
    }
    return true;
}

void VornFileTable::Sync(DataSync& sync)
{
    if (!sync.SyncTag(TableTag))
        throw KelException("Missing ZMPK Magic.");
    sync.SyncLong(tableSize);
    if (!sync.SyncVersion(TableVersion, -1, -1))
        throw KelException("Invalid FileTable version.");
    sync.SyncBool(extended);
    sync.FlushBits();
    sync.SetContextValue(extended ? 1 : 0);

    auto count = static_cast<int32_t>(entries.size());
    sync.SyncLong(count);
    if (sync.IsReading()) {
        // A negative count would read as an empty table: the archive is damaged, not empty.
        if (count < 0)
            throw KelException("Invalid FileTable entry count.");
        // No reservation: a false count runs into the end of the data and throws there.
        for (int32_t i = 0; i < count; ++i) {
            std::string path;
            sync.SyncStdString(path);
            entries[path].Sync(sync);
        }
        return;
    }
    for (auto& [path, info] : entries) {
        std::string name = path;
        sync.SyncStdString(name);
        info.Sync(sync);
    }
}

const VornFileTableInfo* VornFileTable::Find(const std::string& path) const
{
    const auto lookUp = [this](const std::string& name) {
        const auto found = entries.find(name);
        return found == entries.end() ? nullptr : &found->second;
    };
    // Most names have no parent steps and are looked up as they are, without a copy.
    if (path.find("..") == std::string::npos)
        return lookUp(path);
    // "a/b/../c" becomes "a/c"; a ".." right after the first component stays, as does one at the
    // very start.
    std::string resolved = path;
    for (;;) {
        const size_t step = resolved.find("/../");
        if (step == std::string::npos || step == 0)
            break;
        const size_t previous = resolved.rfind('/', step - 1);
        if (previous == std::string::npos)
            break;
        resolved = resolved.substr(0, previous + 1) + resolved.substr(step + 4);
    }
    return lookUp(resolved);
}

void VornFileTable::Clear()
{
    entries.clear();
}

bool VornFileTablePak::Install(const std::string& archivePath, int32_t tableOffset)
{
    if (!VornFileTable::CreateGlobal(archivePath, tableOffset))
        return false;
    std::unique_ptr<VornFileTablePak> pak = Create(*VornFileTable::GetGlobal(), archivePath, tableOffset);
    if (pak == nullptr)
        return false;
    SetPakInterface(std::move(pak));
    return true;
}

std::unique_ptr<VornFileTablePak> VornFileTablePak::Create(const VornFileTable& table, const std::string& archivePath,
                                                           int32_t tableOffset)
{
    const int64_t contentsOffset = int64_t{tableOffset} + table.tableSize;
    if (!table.extended || tableOffset < 0 || contentsOffset > INT32_MAX)
        return nullptr;
    std::unique_ptr<VornFileTablePak> pak(new VornFileTablePak(table, archivePath, static_cast<int32_t>(contentsOffset)));
    if (!pak->archive->Open(archivePath))
        return nullptr;
    // Entries are inflated straight from the mapping, without a read into a buffer first; where
    // the archive cannot be mapped they are read from the open file.
    auto mapping = std::make_unique<host::MappedFile>();
    if (mapping->Open(archivePath))
        pak->mapping = std::move(mapping);
    return pak;
}

VornFileTablePak::~VornFileTablePak() = default;

VornFileTablePak::VornFileTablePak(const VornFileTable& fileTable, const std::string& archivePath,
                                   int32_t contentsOffset)
    : table(&fileTable)
    , baseOffset(contentsOffset)
    , pakPath(archivePath)
    , archive(std::make_unique<host::ReadOnlyFile>())
{
}

void VornFileTablePak::SetLooseFilesAllowed(bool allowed)
{
    looseFilesAllowed = allowed;
}

bool VornFileTablePak::GetLooseFilesAllowed()
{
    return looseFilesAllowed;
}

const VornFileTableInfo* VornFileTablePak::FindInPak(const std::string& fileName) const
{
    const VornFileTableInfo* info = table->Find(fileName);
    return info != nullptr && info->inPak ? info : nullptr;
}

int64_t VornFileTablePak::StoredStart(const VornFileTableInfo& info) const
{
    // Checked against the archive when the table was loaded; checked again here because a table
    // may be handed to a pak directly.
    const int64_t start = int64_t{baseOffset} + info.offset;
    if (info.offset < 0 || info.storedSize < 0 || start + info.storedSize > INT32_MAX)
        return -1;
    return start;
}

std::unique_ptr<PFILE> VornFileTablePak::FOpen(const std::string& fileName, const char* mode, bool pakOnly)
{
    const bool reading = mode != nullptr && (std::strchr(mode, 'r') != nullptr || std::strchr(mode, 'R') != nullptr);
    if (reading) {
        if (const VornFileTableInfo* info = FindInPak(fileName)) {
            const int64_t start = StoredStart(*info);
            if (start < 0)
                return nullptr;
            if (info->uncompressedSize == 0)
                return StdioFilePiece::Open(pakPath, static_cast<int32_t>(start), info->storedSize, mode);
            if (info->uncompressedSize > VornFileTable::MaxUncompressedSize)
                return nullptr;

            std::unique_ptr<uint8_t[]> inflated(new (std::nothrow) uint8_t[info->uncompressedSize]);
            if (inflated == nullptr || !ReadEntry(*info, start, inflated.get()))
                return nullptr;
            const auto size = static_cast<int32_t>(info->uncompressedSize);
            return MemFile::Create(inflated.release(), size, mode, true);
        }
    }
    if (pakOnly || !LooseFilesAllowedFor(fileName))
        return nullptr;
    return StdioFile::Open(fileName, mode);
}

int64_t VornFileTablePak::ReadWhole(const std::string& fileName, void* dest, size_t capacity)
{
    const VornFileTableInfo* info = FindInPak(fileName);
    if (info == nullptr)
        return LooseFilesAllowedFor(fileName) ? PakInterface::ReadWhole(fileName, dest, capacity) : -1;
    const int64_t start = StoredStart(*info);
    if (start < 0 || info->uncompressedSize > VornFileTable::MaxUncompressedSize)
        return -1;
    const uint32_t size = info->uncompressedSize != 0 ? info->uncompressedSize : static_cast<uint32_t>(info->storedSize);
    if (size > capacity || size == 0)
        return size;
    // The same checks and inflating as an open, into the caller's memory instead of a memory file's.
    return ReadEntry(*info, start, static_cast<uint8_t*>(dest)) ? int64_t {size} : -1;
}

bool VornFileTablePak::ReadEntry(const VornFileTableInfo& info, int64_t start, uint8_t* out) const
{
    const auto storedSize = static_cast<size_t>(info.storedSize);
    // The table was checked against the archive's length when it was loaded, but a table may be
    // handed to a pak directly: an entry the mapping does not hold is read from the file, which
    // reports a short read.
    if (mapping != nullptr && static_cast<uint64_t>(start) + storedSize <= mapping->Size()) {
        const uint8_t* stored = mapping->Data() + start;
        if (info.uncompressedSize != 0)
            return InflateStored(stored, storedSize, out, info.uncompressedSize);
        if (storedSize != 0)
            std::memcpy(out, stored, storedSize);
        return true;
    }
    if (info.uncompressedSize != 0)
        return InflateEntry(*archive, static_cast<uint64_t>(start), storedSize, out, info.uncompressedSize);
    return archive->ReadAt(static_cast<uint64_t>(start), out, storedSize);
}

int64_t VornFileTablePak::GetFileTimeUnix(const std::string& fileName)
{
    if (const VornFileTableInfo* info = FindInPak(fileName))
        return info->fileTime == 0 ? 1 : info->fileTime;
    return LooseFilesAllowedFor(fileName) ? GetDiskFileDate(fileName) : 0;
}

uint64_t VornFileTablePak::GetFileTime(const std::string& fileName)
{
    if (const VornFileTableInfo* info = FindInPak(fileName)) {
        return UnixToFileTime(info->fileTime);
    }
    return GetFileWriteTime(fileName);
}

bool VornFileTablePak::LocatePiece(const std::string& fileName, std::string& path, int32_t& offset, int32_t& size)
{
    const VornFileTableInfo* info = FindInPak(fileName);
    // A compressed entry's bytes are not the file's bytes.
    if (info == nullptr || info->uncompressedSize != 0)
        return false;
    const int64_t start = int64_t{baseOffset} + info->offset;
    if (info->offset < 0 || start > INT32_MAX)
        return false;
    path = pakPath;
    offset = static_cast<int32_t>(start);
    size = info->storedSize;
    return true;
}

}  // namespace Vorn
