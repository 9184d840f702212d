// Hostile archives for the file-table pak: the input is written to a file and its table loaded.
// A refused table is the expected failure; a crash or a sanitizer report is a bug. A loaded table
// serves every entry through the pak, stored and compressed, in binary and text mode and read
// whole into the caller's memory.

#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/VornFileTablePak.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vorn::fuzz::WriteArchive;

const std::string& TablePakPath()
{
    return Vorn::fuzz::ArchivePath("filetable");
}

void ReadTablePakFile(Vorn::PFILE& file)
{
    char line[17];
    while (file.GetS(line, sizeof line) != nullptr) {
    }
    file.Seek(0, 0);
    uint8_t block[64];
    while (file.Read(block, 3, 20) > 0) {
    }
    file.GetSize();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!WriteArchive(TablePakPath(), data, size))
        return 0;
    Vorn::VornFileTable table;
    if (!table.Load(TablePakPath(), 0))
        return 0;
    std::unique_ptr<Vorn::VornFileTablePak> pak = Vorn::VornFileTablePak::Create(table, TablePakPath(), 0);
    for (const auto& [name, info] : table.entries) {
        table.Find(name + "/../" + name);
        if (pak == nullptr)
            continue;
        // Inflating a claimed 256 MiB is legal but slow; the smaller sizes take the same paths.
        if (info.uncompressedSize > (1u << 20))
            continue;
        for (const char* mode : {"rb", "r"}) {
            std::unique_ptr<Vorn::PFILE> file = pak->FOpen(name, mode, true);
            if (file != nullptr)
                ReadTablePakFile(*file);
        }
        // Straight into the caller's memory, with room for the size the entry claims.
        const int64_t claimed = pak->ReadWhole(name, nullptr, 0);
        if (claimed > 0) {
            std::vector<uint8_t> room(static_cast<size_t>(claimed));
            pak->ReadWhole(name, room.data(), room.size());
        }
        std::string path;
        int32_t offset = 0;
        int32_t pieceSize = 0;
        pak->LocatePiece(name, path, offset, pieceSize);
        pak->GetFileTimeUnix(name);
        pak->GetFileTime(name);
    }
    return 0;
}
