// Hostile level files for the level reader: the records, the template, menu lists, includes and
// the stage map. A failed load with a message is the expected failure; a crash, a hang or a
// sanitizer report is a bug.
//
// Input: the bytes of "Game.xml", served from memory.

#include "game/levels/LevelParser.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class LevelMenu : public Vorn::OrderMenu {
public:
    bool IsTypeAvailable(int32_t type, int32_t) const override { return type % 2 == 0; }
    bool AcceptsName(const std::string& name) const override { return name.size() % 2 == 0; }
    int32_t GetIdByName(const std::string& name) const override { return name.size() < 8 ? static_cast<int32_t>(name.size()) : -1; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vorn::fuzz::MemoryPak& pak = Vorn::fuzz::InstalledPak();
    pak.files.clear();
    pak.files["Game.xml"] = std::string(reinterpret_cast<const char*>(data), size);

    LevelMenu menu;
    Vorn::LevelParser parser;
    parser.SetMenu(&menu);
    if (!parser.LoadGameFile("Game.xml") && parser.GetErrorText().Empty())
        __builtin_trap();
    for (int32_t i = -1; i <= parser.GetLevelCount(); ++i) {
        int32_t stage = 0;
        int32_t subLevel = 0;
        static_cast<void>(parser.GetStageAndSubLevel(i, stage, subLevel));
        const Vorn::LevelDef* level = parser.GetLevelDef(i);
        if (level != nullptr) {
            static_cast<void>(level->GetMedal(i * 100));
            static_cast<void>(parser.FindModeItems(level->modeItems));
        }
    }
    Vorn::LevelParser other;
    parser.CopyRoomLooksTo(other);
    return 0;
}
