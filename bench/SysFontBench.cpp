#include "VornAppFramework/graphics/SysFont.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// System-font string measuring, as menus and the debug overlay lay out their text: items are
// strings, so the items-per-second column reads as strings measured per second. The fonts are
// the shipped DejaVu files found through the program's own font configuration.

namespace {

using Vorn::DualString;
using Vorn::SysFont;

std::vector<DualString> MenuStrings(bool wide)
{
    static const char* const texts[] = {
        "Play",          "Options",           "Quit Game",     "Change Player",     "Sound Volume: 80%",
        "Music Volume",  "Full Screen",       "Custom Cursor", "Level 12 - Dinner", "Score: 1,234,567",
        "Caf\xe9 au lait", "\x80 12.50 \x96 tips", "Back to Menu", "Are you sure you want to quit?",
    };
    std::vector<DualString> strings;
    for (const char* text : texts) {
        DualString string(text);
        if (wide)
            string.Widen();
        strings.push_back(string);
    }
    return strings;
}

void MeasureStrings(benchmark::State& state, bool wide)
{
    if (!Vorn::bench::UseShippedFonts()) {
        state.SkipWithError("the shipped fonts or the font configuration are missing");
        return;
    }
    SysFont font("Tahoma", 8);
    const std::vector<DualString> strings = MenuStrings(wide);
    int64_t measured = 0;
    for (auto _ : state) {
        for (const DualString& string : strings)
            benchmark::DoNotOptimize(font.StringWidth(string));
        measured += static_cast<int64_t>(strings.size());
    }
    state.SetItemsProcessed(measured);
}

void BM_SysFontStringWidthNarrow(benchmark::State& state)
{
    MeasureStrings(state, false);
}
BENCHMARK(BM_SysFontStringWidthNarrow);

void BM_SysFontStringWidthWide(benchmark::State& state)
{
    MeasureStrings(state, true);
}
BENCHMARK(BM_SysFontStringWidthWide);

} // namespace
