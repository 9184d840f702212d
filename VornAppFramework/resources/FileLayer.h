#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vorn {

class Buffer;
class DataSync;
class PFILE;

// Opens a file through the installed pak interface (which falls back to the disk itself), or from
// the disk when none is installed. Null on failure or a null mode. Release the file with PakClose.
[[nodiscard]] PFILE* PakOpen(const std::string& fileName, const char* mode);
// Closes and deletes the file; returns the close result (-1 when it was closed already or null).
int32_t PakClose(PFILE* file);
// The PFILE operations; a null file reads nothing and reports an error or the end.
int32_t PakRead(void* dest, int32_t itemSize, int32_t count, PFILE* file);
int32_t PakSeek(PFILE* file, int32_t offset, int32_t origin);
int32_t PakTell(PFILE* file);
bool PakEof(PFILE* file);
// Reads the whole file into dest when it holds at most capacity bytes, through the installed pak
// interface (PakInterface::ReadWhole) or from the disk, as PakOpen finds files. Returns the
// file's size, or -1 when it cannot be opened or read; a size above capacity reads nothing. A
// reader that wants a whole file in its own memory so skips the memory file in between, and a
// compressed entry of the pak inflates straight into dest.
int64_t PakReadWhole(const std::string& fileName, void* dest, size_t capacity);
// PFILE::Read in the shape of the audio decoders' read callback; file is a PFILE.
size_t PakReadCallback(void* dest, size_t itemSize, size_t count, void* file);

// The file's last-write time as a Windows file time (100 ns units since 1601-01-01 UTC), from
// the pak interface when one is installed, else from the disk; 0 when it is missing.
uint64_t GetFileTime64(const std::string& fileName);

// Seconds since 1970-01-01 UTC from the pak interface when one is installed, else from the disk;
// 0 means the file is missing.
int64_t GetFileDate(const std::string& path);
bool FileExists(const std::string& path);
// Replaces the buffer's contents with the whole file, read through PakOpen. False, with the
// buffer unchanged, when the file cannot be opened, its size cannot be learnt, it is larger
// than the buffer can hold, or it reads short.
[[nodiscard]] bool ReadFileToBuffer(const std::string& path, Buffer& buffer);
// Makes the serialiser a reader that owns the whole file's bytes. A memory file that owns its
// block hands the block over without a copy. False, with the serialiser unchanged, on the same
// failures as ReadFileToBuffer.
[[nodiscard]] bool ReadFileToDataSync(const std::string& path, DataSync& sync);

}  // namespace Vorn
