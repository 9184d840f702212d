// Hostile story files: chapters, panels, captions and their layout attributes. A failed load
// with a message is the expected failure; a crash, a hang or a sanitizer report is a bug.
//
// Input: the bytes of "story.xml", served from memory.

#include "game/app/StoryParser.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vorn::fuzz::MemoryPak& pak = Vorn::fuzz::InstalledPak();
    pak.files.clear();
    pak.files["story.xml"] = std::string(reinterpret_cast<const char*>(data), size);

    Vorn::StoryParser parser;
    const bool loaded = parser.LoadFile("story.xml", false);
    if (!loaded && parser.GetErrorText().Empty())
        __builtin_trap();
    if (!loaded && parser.GetChapterCount() != 0)
        __builtin_trap();
    for (int32_t chapter = -1; chapter <= parser.GetChapterCount(); ++chapter) {
        const int32_t count = parser.GetPanelCount(chapter);
        for (int32_t panel = -1; panel <= count; ++panel) {
            const Vorn::StoryPanel* entries = parser.GetPanel(chapter, panel);
            if ((entries != nullptr) != (panel >= 0 && panel < count))
                __builtin_trap();
            // Every panel holds at least one entry, and a screen may read any attribute of it.
            if (entries != nullptr && entries->empty())
                __builtin_trap();
            if (entries != nullptr) {
                for (const auto& entry : *entries)
                    static_cast<void>(entry->element.GetInt("x", 0) + entry->element.GetBool("tint", false));
            }
        }
    }
    return 0;
}
