// Hostile archives for the scrambled pak: the input is written to a file and added with the
// scrambling constant 0, so the fuzzer sees the plain layout. A refused archive is the expected
// failure; a crash or a sanitizer report (a read outside the mapping) is a bug. Every entry the
// directory names is opened and read through each read operation.

#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/WinPak.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vorn::fuzz::WriteArchive;

const std::string& WinPakPath()
{
    return Vorn::fuzz::ArchivePath("winpak");
}

// The names in the directory, found without any checks of their own beyond the input's end.
std::vector<std::string> DirectoryNames(const uint8_t* data, size_t size)
{
    std::vector<std::string> names;
    size_t at = 8;
    while (at + 2 <= size && (data[at] & 0x80) == 0 && names.size() < 64) {
        const size_t length = data[at + 1];
        if (at + 2 + length > size)
            break;
        names.emplace_back(reinterpret_cast<const char*>(data + at + 2), length);
        at += 2 + length + 12;
    }
    return names;
}

void ReadWinPakFile(Vorn::PFILE& file)
{
    char line[17];
    while (file.GetS(line, sizeof line) != nullptr) {
    }
    file.Seek(0, 0);
    while (file.GetC() >= 0) {
    }
    file.UngetC('x');
    file.Seek(-3, 2);
    uint8_t block[13];
    while (file.Read(block, 5, 2) > 0) {
    }
    file.GetSize();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vorn::WinPak::NormaliseName(std::string(reinterpret_cast<const char*>(data), size < 300 ? size : 300));
    if (!WriteArchive(WinPakPath(), data, size))
        return 0;
    Vorn::WinPak pak(0);
    if (!pak.AddPakFile(WinPakPath()))
        return 0;
    for (const std::string& name : DirectoryNames(data, size)) {
        for (const char* mode : {"rb", "r"}) {
            std::unique_ptr<Vorn::PFILE> file = pak.FOpen(name, mode, true);
            if (file != nullptr)
                ReadWinPakFile(*file);
        }
        pak.GetFileTimeUnix(name);
        pak.GetFileTime(name);
    }
    return 0;
}
