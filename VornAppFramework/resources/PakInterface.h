#pragma once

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
};

// Installs the program-wide pak interface, deleting the one installed before; null removes it.
// Installed before the loading thread starts and removed after it ends, so readers need no lock.
void SetPakInterface(std::unique_ptr<PakInterface> pak);
// The installed pak interface, or null. Valid until the next SetPakInterface.
PakInterface* GetPakInterface();

}  // namespace Vorn
