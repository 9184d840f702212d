#pragma once

#include "VornAppFramework/resources/MemFile.h"
#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/PakInterface.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

namespace Vorn::fuzz {

inline void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Serves the files of the current input from memory; every other path fails to open.
class MemoryPak : public PakInterface {
public:
    std::unique_ptr<PFILE> FOpen(const std::string& fileName, const char* mode, bool /*pakOnly*/) override
    {
        const auto found = files.find(fileName);
        if (found == files.end())
            return nullptr;
        const std::string& bytes = found->second;
        return MemFile::Create(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()),
                               mode, false);
    }
    int64_t GetFileTimeUnix(const std::string& fileName) override { return files.count(fileName) != 0 ? 1 : 0; }
    uint64_t GetFileTime(const std::string& fileName) override { return files.count(fileName) != 0 ? 1 : 0; }
    bool LocatePiece(const std::string&, std::string&, int32_t&, int32_t&) override { return false; }

    std::map<std::string, std::string> files;
};

// The memory pak, installed as the process's pak on first use.
inline MemoryPak& InstalledPak()
{
    static MemoryPak* pak = [] {
        auto owned = std::make_unique<MemoryPak>();
        MemoryPak* raw = owned.get();
        SetPakInterface(std::move(owned));
        return raw;
    }();
    return *pak;
}

// The process's scratch file for archives, named after the target on first use and removed at
// exit.
inline const std::string& ArchivePath(const char* target)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() /
         ("vorn-" + std::string(target) + "-fuzz-" + std::to_string(getpid()) + ".pak"))
            .string();
    static const bool removedAtExit = std::atexit([] { std::remove(path.c_str()); }) == 0;
    (void)removedAtExit;
    return path;
}

inline bool WriteArchive(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

} // namespace Vorn::fuzz
