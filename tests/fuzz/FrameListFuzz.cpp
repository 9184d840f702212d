// A cel animation's frame list as a story file gives it, played on a three-cel picture: the shown
// cel stays inside the picture or is none.
#include "game/board/AnimHelper.h"

#include "VornAppFramework/graphics/MemoryImage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Vorn::MemoryImage strip(nullptr);
    strip.SetBits(std::vector<uint32_t>(12 * 4, 0xFFFFFFFFu), 12, 4);
    strip.columns = 3;
    Vorn::AnimHelper helper;
    helper.SetImage(&strip, 0, 0);
    helper.SetAnimation(text, 0, 0, 8);
    for (int32_t tick = 0; tick < 300; ++tick) {
        helper.Update();
        if (helper.GetCel() < -1 || helper.GetCel() > 2)
            __builtin_trap();
    }
    return 0;
}
