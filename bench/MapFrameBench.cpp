// One frame of the story map drawn in software, on the generated data set's pictures read as the
// game reads them (the manifest and the "Init", "LoadingThread" and "Map" groups), for a player
// who has opened every restaurant.
//
// BM_MapFrame: MapScreen::Draw into an 800 x 600 software frame (the cached static layer, the ten
// turned clouds, the mountains' peaks, the selected pip, the eight restaurants with their
// animations, the billboard with its lights and texts, the sunbeam), the map's clock moving on by
// one update per frame, beside copying a plain opaque 800 x 600 picture into the same frame,
// interleaved. Counter copy_per_ours: the copy's time over the frame's; the goal is 0.1 (a frame
// costs at most ten plain copies).

#include "game/app/QuorvaneProfile.h"
#include "game/resources/ResourceGroups.h"
#include "game/resources/ResourceTable.h"
#include "game/screens/MapScreen.h"
#include "tests/game/screens/GameDataSetup.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

using namespace Vorn;

void BM_MapFrame(benchmark::State& state)
{
    bench::SetGoal(state, "copy_per_ours", 0.1);
    const std::initializer_list<const char*> groups = { "Init", "LoadingThread", "Map" };
    // The groups' fonts and pictures go with the application at the end of the row: the globals
    // that point at them are cleared with them, or a later row would draw with freed fonts.
    struct GlobalsClearer {
        std::initializer_list<const char*> groups;
        ~GlobalsClearer()
        {
            for (const char* group : groups)
                for (const ResourceId id : GetGroupExtractList(group))
                    ClearResourceGlobal(id);
        }
    };
    const GlobalsClearer clearer { groups };
    MyApp app;
    std::string error;
    if (!test::LoadGameData(app, VORN_GAME_DATA, groups, error)) {
        bench::SkipRow(state, error);
        return;
    }
    {
        MapScreen map(app);
        map.Resize(0, 0, 800, 600);
        map.GetProfile().SetLevelReached(120);
        map.RefreshProgress(-1);

        MemoryImage frame;
        frame.Create(800, 600);
        MemoryImage plain;
        plain.Create(800, 600);
        std::memset(plain.GetBits(), 0x80, sizeof(uint32_t) * 800 * 600);
        plain.BitsChanged();
        Graphics frameGraphics(&frame);

        bench::RunInterleaved(
            state, "copy_per_ours",
            [&] {
                ++map.tick;
                map.Draw(frameGraphics);
            },
            [&] { frameGraphics.DrawImage(&plain, 0, 0); });
    }
    SetCurrentDialogSkin(nullptr);
}

} // namespace

BENCHMARK(BM_MapFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
