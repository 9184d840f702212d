#include "VornAppFramework/resources/FileLayer.h"

#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/resources/Buffer.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/resources/MemFile.h"
#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "VornAppFramework/resources/StdioFile.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>

namespace Vorn {

namespace {

struct PakCloser {
    void operator()(PFILE* file) const { PakClose(file); }
};
using PakFilePtr = std::unique_ptr<PFILE, PakCloser>;

struct FileBlock {
    std::unique_ptr<uint8_t[]> bytes;
    int32_t size = 0;
};

// The whole file from its start in a new block (new uint8_t[], as a reader that takes blocks
// over expects). Empty when its size cannot be learnt, the block cannot be had or it reads short.
std::optional<FileBlock> ReadWholeFile(PFILE& file)
{
    if (file.Seek(0, 2) != 0)
        return std::nullopt;
    const int32_t size = file.Tell();
    if (size < 0 || file.Seek(0, 0) != 0)
        return std::nullopt;
    FileBlock block;
    const auto byteCount = static_cast<size_t>(size);
    block.bytes.reset(new (std::nothrow) uint8_t[byteCount]);
    if (block.bytes == nullptr)
        return std::nullopt;
    if (size > 0 && file.Read(block.bytes.get(), 1, size) != size)
        return std::nullopt;
    block.size = size;
    return block;
}

}  // namespace

PFILE* PakOpen(const std::string& fileName, const char* mode)
{
    if (mode == nullptr)
        return nullptr;
    if (PakInterface* pak = GetPakInterface())
        return pak->FOpen(fileName, mode, false).release();
    return StdioFile::Open(fileName, mode).release();
}

int32_t PakClose(PFILE* file)
{
    if (file == nullptr)
        return -1;
    const int32_t result = file->Close();
    delete file;
    return result;
}

int32_t PakRead(void* dest, int32_t itemSize, int32_t count, PFILE* file)
{
    return file == nullptr ? 0 : file->Read(dest, itemSize, count);
}

int32_t PakSeek(PFILE* file, int32_t offset, int32_t origin)
{
    return file == nullptr ? -1 : file->Seek(offset, origin);
}

int32_t PakTell(PFILE* file)
{
    return file == nullptr ? -1 : file->Tell();
}

bool PakEof(PFILE* file)
{
    return file == nullptr || file->Eof();
}

int64_t PakReadWhole(const std::string& fileName, void* dest, size_t capacity)
{
    if (PakInterface* pak = GetPakInterface())
        return pak->ReadWhole(fileName, dest, capacity);
    const std::unique_ptr<PFILE> file = StdioFile::Open(fileName, "rb");
    return ReadWholeOpenFile(file.get(), dest, capacity);
}

size_t PakReadCallback(void* dest, size_t itemSize, size_t count, void* file)
{
    if (file == nullptr || itemSize == 0 || itemSize > INT32_MAX)
        return 0;
    // Asking for fewer items than the decoder wants is a short read, which it handles.
    const auto items = static_cast<int32_t>(std::min<size_t>(count, INT32_MAX));
    const int32_t read = static_cast<PFILE*>(file)->Read(dest, static_cast<int32_t>(itemSize), items);
    return read > 0 ? static_cast<size_t>(read) : 0;
}

uint64_t GetFileTime64(const std::string& fileName)
{
    if (PakInterface* pak = GetPakInterface())
        return pak->GetFileTime(fileName);
    return GetFileWriteTime(fileName);
}

int64_t GetFileDate(const std::string& path)
{
    if (PakInterface* pak = GetPakInterface())
        return pak->GetFileTimeUnix(path);
    return GetDiskFileDate(path);
}

bool FileExists(const std::string& path)
{
    return GetFileDate(path) != 0;
}

bool ReadFileToBuffer(const std::string& path, Buffer& buffer)
{
    // The size first, then the whole file straight into a block of that size: a compressed pak
    // entry inflates once, into place, and still fails here when it is damaged.
    const int64_t size = PakReadWhole(path, nullptr, 0);
    if (size < 0 || size > INT32_MAX)
        return false;
    const auto byteCount = static_cast<size_t>(size);
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[std::max<size_t>(byteCount, 1)]);
    if (block == nullptr || PakReadWhole(path, block.get(), byteCount) != size)
        return false;

    // Filled aside so that a block too large for the buffer leaves the old contents in place.
    Buffer contents;
    try {
        contents.WriteBytes(block.get(), static_cast<int>(size));
    } catch (const KelException&) {
        return false;
    }
    buffer = std::move(contents);
    return true;
}

bool ReadFileToDataSync(const std::string& path, DataSync& sync)
{
    PakFilePtr file(PakOpen(path, "rb"));
    if (file == nullptr)
        return false;
    std::optional<FileBlock> block;
    MemFile* memFile = file->AsMemFile();
    if (memFile != nullptr && memFile->OwnsData()) {
        block.emplace();
        block->size = memFile->GetSize();
        block->bytes = memFile->TakeOwnedData();
    } else {
        block = ReadWholeFile(*file);
        if (!block)
            return false;
    }
    file.reset();
    sync.InitReadBytes(block->bytes.release(), block->size, true);
    return true;
}

}  // namespace Vorn
