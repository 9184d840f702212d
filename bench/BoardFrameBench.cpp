// A whole board frame at 800 x 600 in software onto the game's real screen, a native image on a
// 32-bit display, during busy service: the room with its live cloud strip, the lunch kitchen's
// fourteen machines, a full conveyor belt, four seated customers each with a four-entry order bubble and a patience
// meter, the HUD. Drawn with the data set's pictures (the build's generated data), beside a plain
// 800 x 600 frame copy in the same run.
//
// BM_BoardFrameQuietService, a quiet moment of that service (the kitchen idle, nothing glowing, no
// particles): counters copy_per_ours (a frame copy's time over the frame's; the goal is 1/15, a
// frame within 15 copies) and allocs_per_frame (per steady frame; the goal is 0).
// BM_BoardFrameWorstCase is the same service at its busiest.
#include "game/board/Board.h"
#include "game/board/Particle.h"
#include "game/board/stations/ConveyorBelt.h"
#include "game/board/stations/StationPresets.h"

#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/GameState.h"
#include "tests/game/board/BusyBoard.h"
#include "tests/game/board/GamePictures.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MemorySurfaceImage.h"

#include "VornAppFramework/graphics/Graphics.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

namespace {

constexpr int32_t ScreenWidth = 800;
constexpr int32_t ScreenHeight = 600;

const std::string DataFolder = VORN_GAME_DATA;

// Draws the board's frames onto a native 32-bit screen image against a plain frame copy, after
// two frames that make the native surface, the grey copies, the glow outlines and the glyph
// strips; counts the allocations of one steady frame. The row sets its goal itself.
void MeasureFrames(benchmark::State& state, Board& board)
{
    const std::unique_ptr<NativeDisplay> display = test::MakeDisplay32();
    test::MemorySurfaceImage screen(display.get(), 0);
    const std::vector<uint32_t> black(static_cast<size_t>(ScreenWidth) * ScreenHeight, 0xFF000000u);
    screen.SetBits(black, ScreenWidth, ScreenHeight);
    screen.CommitBits();
    Graphics g(&screen);
    const auto frame = [&] {
        ++LevelTickCount;
        board.Draw(g);
    };
    frame();
    frame();

    std::vector<uint32_t> from = bench::NoisyBackground(static_cast<size_t>(ScreenWidth) * ScreenHeight);
    std::vector<uint32_t> to(from.size());
    const auto copy = [&] { std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t)); };

    size_t allocations = 0;
    if (test::CanCountAllocations()) {
        test::StartCountingAllocations();
        frame();
        allocations = test::StopCountingAllocations();
    }
    bench::RunInterleaved(state, "copy_per_ours", frame, copy);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations);
}

// Every picture of the data set the busy board does not install itself.
std::vector<std::string> KitchenPictureNames()
{
    const std::vector<std::string> taken =
        test::BusyBoardPictureNames({ ItemType::Bacon, ItemType::Lettuce, ItemType::Tomato, ItemType::Cheese });
    std::vector<std::string> names;
    for (const std::string& name : test::ManifestPictureNames(DataFolder)) {
        if (std::find(taken.begin(), taken.end(), name) == taken.end())
            names.push_back(name);
    }
    return names;
}

// The busiest kitchen of the data set, the lunch kitchen: three fryers, three soda machines, three
// ice cream machines, three condiment machines, the topping and the shake machine, each at its
// layout spot, on the busy board with the data set's pictures.
class KitchenScene {
public:
    KitchenScene() : names(KitchenPictureNames()), pictures(DataFolder, names)
    {
        if (!busy.Ready() || names.empty() || pictures.Count() != names.size())
            return;
        struct Spot {
            int32_t type;
            int32_t x;
            int32_t y;
        };
        static const Spot spots[] = {
            { 14, 234, 101 }, { 13, 287, 101 }, { 15, 342, 96 }, { 8, 472, 101 },  { 7, 530, 104 },
            { 9, 585, 99 },   { 22, 643, 142 }, { 23, 698, 150 }, { 24, 765, 150 }, { 27, 215, 342 },
            { 25, 142, 347 }, { 26, 69, 367 },  { 3, 685, 325 },  { 2, 739, 339 },
        };
        for (const Spot& spot : spots) {
            RefPtr<Station> machine = CreateStationForType(spot.type);
            machine->SetPosition(spot.x, spot.y);
            machine->UpdateMoveDeltas();
            busy.GetBoard().AddStation(*machine);
            machines.push_back(machine);
        }
        // The belt along the back wall, queued full with the order's parts.
        for (int32_t i = 0; i < BeltLength; ++i)
            belt->path.points.push_back({ 250.0f + static_cast<float>(i), 150.0f });
        for (int32_t i = 0; i < BeltLength / GetBeltSpacing(); ++i) {
            belt->AddItemAtStart(*RefPtr<Item>(CreateItem(BeltTypes[static_cast<size_t>(i) % std::size(BeltTypes)])));
            for (int32_t tick = 0; tick < BeltLength; ++tick)
                belt->MoveItems();
        }
        busy.GetBoard().AddStation(*belt);
        // The machines' bodies belong to the room picture.
        busy.GetBoard().RenderBackground();
        ready = true;
    }

    bool Ready() const { return ready; }
    Board& GetBoard() { return busy.GetBoard(); }
    // Every machine glows as it does under the hand.
    void GlowAll()
    {
        for (const RefPtr<Station>& machine : machines)
            machine->glowHeld = true;
    }
    size_t MachineCount() const { return machines.size(); }

private:
    static constexpr int32_t BeltLength = 350;
    static constexpr int32_t BeltTypes[] = { ItemType::BottomBun, ItemType::BeefPatty, ItemType::Lettuce,
                                             ItemType::TopBun, ItemType::Bacon };
    test::BusyBoard busy { DataFolder };
    RefPtr<ConveyorBelt> belt { new ConveyorBelt() };
    std::vector<std::string> names;
    test::GamePictures pictures;
    std::vector<RefPtr<Station>> machines;
    bool ready = false;
};

// A quiet moment of service: the kitchen idle, the four customers waiting on their full order
// bubbles.
void BM_BoardFrameQuietService(benchmark::State& state)
{
    bench::SetGoal(state, "copy_per_ours", 1.0 / 15.0);
    KitchenScene scene;
    if (!scene.Ready()) {
        bench::SkipRow(state, "the generated data set is missing");
        return;
    }
    MeasureFrames(state, scene.GetBoard());
}
BENCHMARK(BM_BoardFrameQuietService)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 300 particles as a crowded moment of play has them: the sparkle trails of a money effect and
// of a falling cone, the hearts of four customers served at once, the big smileys of happy gas and
// the speed bolts flying to eight machines, each somewhere along its life and none ending while
// the frames run.
void AddCrowdOfParticles(Board& board)
{
    struct Share {
        int32_t kind;
        int32_t count;
        // Their ages run from this over their life.
        int32_t lifetime;
    };
    static const Share shares[] = {
        { Particle::Sparkle, 272, 20 }, { Particle::Heart, 16, 75 }, { Particle::BigSmiley, 4, 70 },
        { Particle::SpeedBolt, 8, 20 },
    };
    int32_t made = 0;
    for (const Share& share : shares) {
        for (int32_t i = 0; i < share.count; ++i, ++made) {
            const RefPtr<Particle> particle(new Particle(share.kind));
            // No end, so the frames stay alike.
            particle->lifetime = 0;
            particle->age = (i * 7) % share.lifetime;
            particle->colour = 0x890088;
            particle->x = particle->fromX = static_cast<float>(40 + (made * 37) % 720);
            particle->y = particle->fromY = static_cast<float>(60 + (made * 53) % 480);
            particle->toX = particle->x + 100.0f;
            particle->toY = particle->y - 50.0f;
            board.GetParticles().AddParticle(*particle);
        }
    }
}

// The worst case of service: the busy board's four full order bubbles, every machine of the lunch
// kitchen glowing and 300 particles.
// BM_BoardFrameWorstCase: copy_per_ours (the goal is 1/30, a frame within 30 copies) and
// allocs_per_frame (the goal is 0).
void BM_BoardFrameWorstCase(benchmark::State& state)
{
    bench::SetGoal(state, "copy_per_ours", 1.0 / 30.0);
    KitchenScene scene;
    if (!scene.Ready()) {
        bench::SkipRow(state, "the generated data set is missing");
        return;
    }
    Board& board = scene.GetBoard();
    scene.GlowAll();
    AddCrowdOfParticles(board);
    MeasureFrames(state, board);
    state.counters["machines"] = static_cast<double>(scene.MachineCount());
    state.counters["particles"] = static_cast<double>(board.GetParticles().GetParticles().size());
    board.GetParticles().Clear();
}
BENCHMARK(BM_BoardFrameWorstCase)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace Vorn
