#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Vorn {

class PFILE;

// An archive that files are opened from before the disk is asked (see PakOpen).
class PakInterface {
public:
    PakInterface() = default;
    PakInterface(const PakInterface&) = delete;
    PakInterface& operator=(const PakInterface&) = delete;
    // Releases the archive's files and mappings.
    virtual ~PakInterface() = default;

    // Opens a file of the archive, or (pak-only false) falls back to the disk; null when neither has it.
    virtual std::unique_ptr<PFILE> FOpen(const std::string& fileName, const char* mode, bool pakOnly) = 0;
    // Seconds since 1970-01-01 UTC; 0 when the file is missing.
    virtual int64_t GetFileTimeUnix(const std::string& fileName) = 0;
    // A Windows file time: 100 ns units since 1601-01-01 UTC.
    virtual uint64_t GetFileTime(const std::string& fileName) = 0;
    // Where the file's bytes lie as a plain window of a disk file; false when they do not.
    virtual bool LocatePiece(const std::string& fileName, std::string& pakPath, int32_t& offset, int32_t& size) = 0;
    // Reads the whole file, opened as FOpen with "rb" and pak-only false opens it, into dest when
    // it holds at most capacity bytes. Returns the file's size, or -1 when it cannot be opened or
    // read (dest may then hold part of it). A size above capacity reads nothing, so it says
    // nothing of whether the file reads: the caller may ask again with room enough. An archive
    // that can read a file straight into dest overrides this; here the file is opened and read.
    virtual int64_t ReadWhole(const std::string& fileName, void* dest, size_t capacity);
};

// The whole of a newly opened file (null: not opened) into dest, as PakInterface::ReadWhole
// describes.
int64_t ReadWholeOpenFile(PFILE* file, void* dest, size_t capacity);

// Installs the program-wide pak interface, deleting the one installed before; null removes it.
// Installed before the loading thread starts and removed after it ends, so readers need no lock.
void SetPakInterface(std::unique_ptr<PakInterface> pak);
// The installed pak interface, or null. Valid until the next SetPakInterface.
PakInterface* GetPakInterface();

}  // namespace Vorn
