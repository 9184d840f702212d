#pragma once

#include "VornAppFramework/resources/ImageLib.h"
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
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

namespace Vorn::fuzz {

inline void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

inline bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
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

// Inputs that carry several files hold them as parts divided by this line.
constexpr std::string_view PartSeparator = "\n--part--\n";

// The input cut at every separator into at most maxParts parts; what follows the last part kept
// is dropped.
inline std::vector<std::string> SplitParts(const uint8_t* data, size_t size, size_t maxParts)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() < maxParts) {
        const size_t end = input.find(PartSeparator, start);
        parts.emplace_back(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + PartSeparator.size();
    }
    return parts;
}

// A part that is a file: its first line is the file's name, the rest its bytes.
struct NamedFile {
    std::string name;
    std::string bytes;
};

inline NamedFile ToNamedFile(const std::string& part)
{
    const size_t lineEnd = part.find('\n');
    if (lineEnd == std::string::npos)
        return {part, std::string()};
    return {part.substr(0, lineEnd), part.substr(lineEnd + 1)};
}

// A folder of the process's own, named after the target on first use, made then and removed with its
// contents at exit. Ends with "/".
inline const std::string& ScratchFolder(const char* target)
{
    static const std::string path = [target] {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() /
            ("vorn-" + std::string(target) + "-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        return folder.string() + "/";
    }();
    static const bool removedAtExit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }) == 0;
    (void)removedAtExit;
    return path;
}

// Pictures larger than this take the decoders' paths again, only for longer.
constexpr int64_t MaxDecodedPixels = int64_t{1} << 20;

// False when the file at path is a picture whose header promises more than MaxDecodedPixels.
inline bool IsSmallPicture(const std::string& path)
{
    ImageLoadRequest request(path, false);
    request.headerOnly = true;
    const std::unique_ptr<ImageLib::Image> header(ImageLib::GetImage(request));
    return header == nullptr || int64_t{header->width} * header->height <= MaxDecodedPixels;
}

} // namespace Vorn::fuzz
