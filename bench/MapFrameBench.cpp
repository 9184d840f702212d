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

#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/LevelParser.h"
#include "game/levels/MenuPrototypes.h"
#include "game/resources/ResourceGroups.h"
#include "game/screens/MapScreen.h"
#include "game/screens/MyDialogSkin.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/widgets/DialogSkin.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace Vorn;

// The game's data read from the generator's output folder, the groups the map needs loaded, and
// the game's dialog skin installed; false with the reason when any of it fails.
bool LoadMapData(MyApp& app, std::string& error)
{
    // The game reads its data relative to its working folder.
    std::error_code changeError;
    std::filesystem::current_path(VORN_GAME_DATA, changeError);
    if (changeError) {
        error = "cannot work in " + std::string(VORN_GAME_DATA);
        return false;
    }
    // Silent: the groups' sounds load into the plain sound manager.
    app.noSound = true;
    app.InitSound();
    ResourceManager& resources = *app.resourceManager;
    if (!resources.LoadResourcesFile("properties/resources.xml")) {
        error = "no manifest in " + std::string(VORN_GAME_DATA);
        return false;
    }
    for (const char* group : { "Init", "LoadingThread", "Map" }) {
        if (!resources.LoadResources(group) || !ExtractResourcesByName(resources, group)) {
            error = std::string("the group ") + group + " does not load: " + resources.GetErrorText().ToNarrowString();
            return false;
        }
    }
    // The level file names its mode menus by the item catalogue's names, which the complex items
    // and the coordinates make.
    if (!LoadLocStrings(MyApp::StringsFile)) {
        error = "the string table does not load";
        return false;
    }
    if (!app.GetCoordParser().LoadFile(MyApp::CoordsFile, false)) {
        error = "the coordinates do not load: " + app.GetCoordParser().GetErrorText().ToNarrowString();
        return false;
    }
    SetItemCoordsTable(&app.GetCoordParser().GetTable());
    if (GetItemCombiner().prototypes.empty())
        GetItemCombiner().Init();
    if (!ReadComplexItemDefinitions(app.GetComplexItemParser(), MyApp::ComplexItemsFile)) {
        error = "the complex items do not load: " + app.GetComplexItemParser().GetErrorText().ToNarrowString();
        return false;
    }
    BuildItemCatalog(&app.GetComplexItemParser());
    app.GetMainLevelParser().SetMenu(&GetItemCatalog());
    if (!app.GetMainLevelParser().LoadGameFile(MyApp::GameFile)) {
        error = "the level file does not load: " + app.GetMainLevelParser().GetErrorText().ToNarrowString();
        return false;
    }
    SetCurrentDialogSkin(new MyDialogSkin());
    return true;
}

void BM_MapFrame(benchmark::State& state)
{
    MyApp app;
    std::string error;
    if (!LoadMapData(app, error)) {
        state.SkipWithError(error.c_str());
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
            [&] { frameGraphics.DrawImage(&plain, 0, 0); }, {}, 0.1);
    }
    SetCurrentDialogSkin(nullptr);
}

} // namespace

BENCHMARK(BM_MapFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
