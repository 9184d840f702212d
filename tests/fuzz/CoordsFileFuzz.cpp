// Hostile item coordinate files: records, copies, named placements and display types. A failed
// load with a message is the expected failure; a crash, a hang or a sanitizer report is a bug.
//
// Input: the bytes of "Coords.xml", served from memory.

#include "game/levels/CoordParser.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vorn::fuzz::MemoryPak& pak = Vorn::fuzz::InstalledPak();
    pak.files.clear();
    pak.files["Coords.xml"] = std::string(reinterpret_cast<const char*>(data), size);

    Vorn::CoordParser parser;
    if (!parser.LoadFile("Coords.xml", false) && parser.GetErrorText().Empty())
        __builtin_trap();
    const Vorn::ItemCoordsTable& table = parser.GetTable();
    for (int32_t type = -1; type <= Vorn::ItemCoordsTable::RecordCount; ++type) {
        static_cast<void>(table.GetSubItem(type, "top"));
        static_cast<void>(parser.GetDisplayType("belt", type));
    }
    return 0;
}
