// Hostile trophy definitions: the string table entries the trophy manager reads (counts, types,
// item ranges, decorations, colours, shapes, "%" texts). A refused definition with a message is
// the expected failure; a crash, a hang or a sanitizer report is a bug.
//
// Input: lines; each line's first two bytes choose a trophy entry (title, description or item
// name), the rest replaces what follows that entry's id in "<String id=...", up to "</String>".
// Every other entry is that of a well-formed table.

#include "game/app/QuorvaneProfile.h"
#include "game/app/TrophyMgr.h"
#include "game/items/drawing/GameStrings.h"
#include "game/levels/LevelParser.h"

#include "VornAppFramework/graphics/MemoryImage.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/game/app/TrophyTableText.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace {


std::map<int32_t, std::string> Entries(const uint8_t* data, size_t size)
{
    std::map<int32_t, std::string> entries;
    size_t start = 0;
    while (start < size) {
        size_t end = start;
        while (end < size && data[end] != '\n')
            ++end;
        if (end - start >= 2) {
            const int32_t pick = data[start] | (data[start + 1] << 8);
            const int32_t id = Vorn::StringId::Trophy778 + pick % (Vorn::test::TrophyTableEnd - Vorn::StringId::Trophy778);
            entries[id] = "<String id=\"s" + std::to_string(id) + "\"" +
                          std::string(reinterpret_cast<const char*>(data + start + 2), end - start - 2) + "</String>\n";
        }
        start = end + 1;
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Vorn::fuzz::Check;
    Vorn::fuzz::MemoryPak& pak = Vorn::fuzz::InstalledPak();
    pak.files.clear();
    pak.files["strings.xml"] = Vorn::test::TrophyTableText(Entries(data, size));
    if (!Vorn::ReadLocStrings("strings.xml"))
        return 0;

    Vorn::LevelParser levels;
    Vorn::TrophyMgr trophies(levels, nullptr);
    const bool built = trophies.Init();
    Check(built == trophies.GetErrorText().Empty());
    Check(built || trophies.GetErrorText().ToNarrowString().rfind("TrophyMgr: ", 0) == 0);
    Check(trophies.GetTrophies().size() <= Vorn::TrophyMgr::TrophyCount);
    Check(!built || trophies.GetTrophies().size() == Vorn::TrophyMgr::TrophyCount);

    Vorn::QuorvaneProfile profile;
    profile.customersServed = 1000;
    profile.AddServedCount(131);
    profile.AddCustomerMood(9, 5);
    trophies.CheckAwards(&profile, -1);
    trophies.CheckAwards(&profile, 0);
    for (const auto& trophy : trophies.GetTrophies()) {
        Check(trophy->shape >= 1 && trophy->shape <= 7);
        Check(trophy->colour >= 0 && trophy->colour <= 2);
        trophies.EnsurePicture(*trophy);
        Check(trophy->picture != nullptr);
    }
    trophies.ReleaseBadgeImages();
    return 0;
}
