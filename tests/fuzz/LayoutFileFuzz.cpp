// Hostile restaurant layout files: stations, placement, machine times, redraw links, the counter
// picture's rectangle and the belt with its path. A failed load with a message is the expected
// failure; a crash, a hang or a sanitizer report is a bug.
//
// Input: the layout's bytes, then optionally a zero byte and the bytes of the path file
// "levels/fuzz.path". "levels/belt.path" always holds a good belt path.

#include "game/board/Board.h"
#include "game/board/layout/QuietBoardHost.h"
#include "game/board/layout/LayoutParser.h"
#include "game/board/stations/ConveyorBelt.h"

#include "game/levels/LevelParser.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {


void PutFloat(std::string& bytes, float value)
{
    uint32_t u = 0;
    std::memcpy(&u, &value, sizeof u);
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((u >> shift) & 0xFF);
}

// Three control points along a 300-pixel line: count, x values, count, y values.
std::string GoodBeltPath()
{
    static const float xs[] = { 100, 250, 400 };
    static const float ys[] = { 20, 20, 20 };
    std::string bytes;
    for (const float* values : { xs, ys }) {
        bytes += std::string("\x03\x00\x00\x00", 4);
        for (int i = 0; i < 3; ++i)
            PutFloat(bytes, values[i]);
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    Vorn::fuzz::MemoryPak& pak = Vorn::fuzz::InstalledPak();
    pak.files.clear();
    pak.files["levels/layout.xml"] = input.substr(0, split);
    pak.files["levels/belt.path"] = GoodBeltPath();
    if (split != std::string::npos)
        pak.files["levels/fuzz.path"] = input.substr(split + 1);

    const int32_t spacing = Vorn::GetBeltSpacing();
    Vorn::QuietBoardHost host;
    Vorn::Board board(host);
    {
        Vorn::LayoutParser parser(board);
        parser.AddDefine("Lunch");
        const bool loaded = parser.Read("levels/layout.xml");
        if (!loaded && parser.GetErrorText().Empty())
            __builtin_trap();
        if (loaded && parser.GetBelt() == nullptr)
            __builtin_trap();
        for (const Vorn::RefPtr<Vorn::Station>& station : board.GetStations()) {
            station->Update();
            static_cast<void>(parser.FindStation(station->id));
        }
    }
    // The stations outlive the reader; links between them must stay valid.
    for (int tick = 0; tick < 3; ++tick) {
        for (const Vorn::RefPtr<Vorn::Station>& station : board.GetStations())
            station->Update();
    }
    Vorn::SetBeltSpacing(spacing);
    return 0;
}
