// A level's start on the board, measured on the largest level of the generated data set (written
// once by the data generator into a temp folder, read as the game reads it at start-up).
//
// BM_LevelStartLargestLevel: Board::StartLevel end to end with the real layout reader (the level
// record, its customer file, the layout through LayoutParser building and placing the stations,
// the belt's path file resampled into its spline, the customers queued), beside parsing the same
// files alone, interleaved: the customer file through the level parser and every element of the
// layout file read without building anything. The board of the previous start is destroyed
// untimed. The largest level is the one whose start places the most stations, ties broken by the
// most customers queued. The room is rendered with the data set's pictures (the build's generated
// data): the level's room and sky pictures are already decoded, as after the restaurant's first
// level, and every station draws its own pictures into it. Counters: parse_per_ours (the parse's
// time over the start's) and budget_per_ours (50 ms over the start's time; the goal is 1: a start
// within 50 ms).

#include "game/board/Board.h"
#include "game/board/BoardProfile.h"
#include "game/board/layout/QuietBoardHost.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/LevelParser.h"
#include "game/levels/MenuPrototypes.h"
#include "tools/datagen/LevelSet.h"
#include "tools/datagen/StringTable.h"
#include "tests/game/board/GamePictures.h"

#include "KelLib/KelParser.h"
#include "VornAppFramework/base/TwisterRandom.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

namespace {

constexpr double BudgetSeconds = 0.050;

const std::string PictureFolder = VORN_GAME_DATA;


// Reads every element of a file and builds nothing.
class ElementWalker : public KelParser {
public:
    void ParseDocument() override
    {
        while (NextElement(false))
            ++elements;
    }

    int64_t elements = 0;
};

// The generated data set and the largest level, set up once for the process.
struct LevelStartFixture {
    LevelStartFixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-levelstart-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            error = "cannot make a temp folder";
            return;
        }
        folder = pattern + "/";
        if (!datagen::WriteLevelSet(folder, error))
            return;
        std::filesystem::create_directories(folder + "properties");
        std::ofstream(folder + "properties/strings.xml") << datagen::StringTableText();

        host.dataFolder = folder;
        host.profile = &profile;
        GetItemCombiner().Init();
        if (!ReadLocStrings(folder + "properties/strings.xml") || !coords.LoadFile(folder + "levels/Coords.xml", false)) {
            error = "cannot read the strings or the item coordinates";
            return;
        }
        SetItemCoordsTable(&coords.GetTable());
        if (!ReadComplexItemDefinitions(definitions, folder + "levels/ComplexItems.xml")) {
            error = "cannot read the dishes: " + definitions.GetErrorText().ToNarrowString();
            return;
        }
        BuildItemCatalog(&definitions);
        host.parser.SetMenu(&GetItemCatalog());
        if (!host.parser.LoadGameFile(folder + "levels/Game.xml")) {
            error = "cannot read the level file: " + host.parser.GetErrorText().ToNarrowString();
            return;
        }
        // A player who has chosen every menu item of the story, on the newest level.
        SRand(1);
        GetItemCatalog().AssignLevelItems(profile.choices,
                                          datagen::RestaurantCount * datagen::LevelsPerRestaurant - 1);
        const std::vector<std::string> names = test::ManifestPictureNames(PictureFolder);
        pictures = std::make_unique<test::GamePictures>(PictureFolder, names);
        if (names.empty() || pictures->Count() != names.size()) {
            error = "the generated data set's pictures are missing under " + PictureFolder;
            return;
        }
        ChooseLargestLevel();
        if (error.empty())
            InstallRoomPictures();
    }

    // The level's room and sky pictures in the slots it names, so that its start keeps them.
    void InstallRoomPictures()
    {
        for (int32_t slot = 0; slot < DinerPictureCount; ++slot) {
            if (roomFiles[static_cast<size_t>(slot)].empty())
                continue;
            const std::string path = "images/diners/" + roomFiles[static_cast<size_t>(slot)];
            std::unique_ptr<MemoryImage> picture = test::LoadDataPicture(PictureFolder + path);
            if (picture == nullptr) {
                error = "cannot read the room picture " + path;
                return;
            }
            picture->requestedPath = path;
            DinerPictures[static_cast<size_t>(slot)] = std::move(picture);
        }
    }

    ~LevelStartFixture()
    {
        SetItemCoordsTable(nullptr);
        FreeDinerImages();
        pictures.reset();
        FreeItemGlobals();
        PruneLevel = -1;
        if (!folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }

    // A fresh board on the level; nullptr when it did not start.
    std::unique_ptr<Board> Start(int32_t index)
    {
        profile.nextLevel = index;
        profile.currentLevel = index;
        SRand(static_cast<uint32_t>(1000 + index));
        auto board = std::make_unique<Board>(host);
        if (!board->StartLevel())
            return nullptr;
        return board;
    }

    // Every story level started once; the one with the most stations, then the most customers.
    void ChooseLargestLevel()
    {
        const int32_t storyLevels = std::min(host.parser.GetLevelCount(),
                                             datagen::RestaurantCount * datagen::LevelsPerRestaurant);
        for (int32_t index = 0; index < storyLevels; ++index) {
            const std::unique_ptr<Board> board = Start(index);
            if (!board) {
                error = host.parser.GetLevelDef(index)->name + " does not start: " + host.loadError;
                return;
            }
            const auto count = static_cast<int32_t>(board->GetStations().size());
            if (count > stations || (count == stations && board->expected > customers)) {
                largest = index;
                stations = count;
                customers = board->expected;
                const LevelDef& started = board->GetLevelDef();
                roomFiles = { started.roomImage, started.cloudImage1, started.cloudImage2 };
            }
        }
        const LevelDef& record = *host.parser.GetLevelDef(largest);
        customerFile = folder + "levels/" + record.customerFile;
        layoutFile = folder + "levels/" + record.layoutFile;
        meal = record.pruneByLayout ? "All" : std::array<const char*, 3> { "Breakfast", "Lunch", "Dinner" }[static_cast<size_t>(largest % 3)];
    }

    // The level's customer file through the level parser and its layout file element by element,
    // with the defines the start gives them.
    bool ParseAlone()
    {
        LevelParser& parser = host.parser;
        LevelDef record = *parser.GetLevelDef(largest);
        parser.ClearDefines();
        parser.AddDefine(meal);
        parser.SetCurrentLevel(&record);
        const bool customersRead =
            parser.LoadCustomerFile(customerFile) && parser.SelectCustomerRoot(parser.GetCurrentLevel().customerId);
        ElementWalker layout;
        layout.AddDefine(meal);
        const bool layoutRead = layout.Parse(layoutFile);
        parser.SetCurrentLevel(nullptr);
        benchmark::DoNotOptimize(layout.elements);
        return customersRead && layoutRead;
    }

    std::string folder;
    std::string error;
    QuietBoardProfile profile;
    QuietBoardHost host;
    CoordParser coords;
    LevelParser definitions;
    int32_t largest = 0;
    int32_t stations = -1;
    int32_t customers = -1;
    std::string customerFile;
    std::string layoutFile;
    std::string meal;
    std::unique_ptr<test::GamePictures> pictures;
    // The largest level's room and its two skies.
    std::array<std::string, DinerPictureCount> roomFiles;
};

LevelStartFixture& Fixture()
{
    static LevelStartFixture fixture;
    return fixture;
}

void BM_LevelStartLargestLevel(benchmark::State& state)
{
    bench::SetGoal(state, "budget_per_ours", 1.0);
    LevelStartFixture& fixture = Fixture();
    if (!fixture.error.empty()) {
        bench::SkipRow(state, fixture.error);
        return;
    }
    if (!fixture.ParseAlone()) {
        bench::SkipRow(state, "the parse alone fails: " + fixture.host.parser.GetErrorText().ToNarrowString());
        return;
    }
    std::unique_ptr<Board> board;
    bool started = true;
    // The starts' own time again, for the budget; the clock reads cost nothing beside a start.
    double startSeconds = 0.0;
    bench::RunInterleaved(
        state, "parse_per_ours",
        [&] {
            const auto begin = std::chrono::steady_clock::now();
            board = fixture.Start(fixture.largest);
            startSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            started = started && board != nullptr;
        },
        [&] { started = fixture.ParseAlone() && started; }, [&] { board.reset(); });
    board.reset();
    if (!started) {
        bench::SkipRow(state, "a start failed: " + fixture.host.loadError);
        return;
    }
    if (startSeconds > 0.0)
        state.counters["budget_per_ours"] = BudgetSeconds * static_cast<double>(state.iterations()) / startSeconds;
    state.SetLabel(fixture.host.parser.GetLevelDef(fixture.largest)->name + ", " + std::to_string(fixture.stations) +
                   " stations, " + std::to_string(fixture.customers) + " customers");
}
BENCHMARK(BM_LevelStartLargestLevel)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

} // namespace Vorn
