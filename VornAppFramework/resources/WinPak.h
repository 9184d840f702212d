#pragma once

#include "VornAppFramework/resources/PakInterface.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

namespace host {
class MappedFile;
}

// The one-byte constant that scrambles every byte of a scrambled archive: the number value
// "PakScrambleByte" under "SOFTWARE\Vorn\DataKeys" of the current user's settings when it holds
// 0..255, else the built-in default. The archive tool reads the same value.
uint8_t GetPakScrambleByte();

// The framework's default pak: serves files out of scrambled archives ("main.pak"), each mapped
// into memory whole. Requests are normalised (separators, "..", case) before the look-up, so
// "data/../images/a.png" finds the entry stored as "IMAGES\A.PNG".
class WinPak : public PakInterface {
public:
    // The scrambling constant is read from the settings once, here.
    WinPak();
    explicit WinPak(uint8_t scrambleByte);
    // Unmaps every archive: files opened from it must be closed before.
    ~WinPak() override;

    // Maps the archive and enters its directory; a later entry with the same key replaces the
    // earlier one. False, with the pak unchanged, when the archive cannot be mapped (an empty
    // file cannot), its magic or version is wrong, a directory entry is truncated or lies outside
    // the file, or the directory lacks its closing flags byte (a file of only the header).
    [[nodiscard]] bool AddPakFile(const std::string& archivePath);

    // Only the modes "r", "rb" and "rt" look in the archives.
    std::unique_ptr<PFILE> FOpen(const std::string& fileName, const char* mode, bool pakOnly) override;
    // The entry's time in seconds since 1970 (0 becomes 1); else the disk file's date.
    int64_t GetFileTimeUnix(const std::string& fileName) override;
    // The entry's Windows file time; else the disk file's last-write time.
    uint64_t GetFileTime(const std::string& fileName) override;
    // Always false: scrambled entries are never handed out as raw windows of the file.
    bool LocatePiece(const std::string& fileName, std::string& pakPath, int32_t& offset, int32_t& size) override;

    // The look-up key of a request: an absolute path inside the current folder loses that
    // folder; "/" and "\" become one "\"; "dir\.." steps are removed; letters become upper case.
    static std::string NormaliseName(const std::string& fileName);

    // The archive's layout, which PakWriter writes: a header of the magic and the version, then
    // directory entries, each after a flags byte; a flags byte with EndOfDirectory ends them.
    static constexpr uint32_t Magic = 0xBAC04AC0;
    static constexpr uint32_t Version = 0;
    static constexpr uint8_t EndOfDirectory = 0x80;

private:
    struct Record {
        const host::MappedFile* archive = nullptr;
        std::string name;
        uint64_t fileTime = 0;
        int64_t start = 0;
        int32_t size = 0;
    };

    const Record* FindRecord(const std::string& fileName) const;

    std::vector<std::unique_ptr<host::MappedFile>> archives;
    std::map<std::string, Record> records;
    uint8_t scrambleByte = 0;
};

}  // namespace Vorn
