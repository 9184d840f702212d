// A whole board frame at 800 x 600 in software onto the game's real screen, a native image on a
// 32-bit display, during busy service: the room with its live cloud strip, four seated customers
// each with a four-entry order bubble and a patience meter, the HUD. Drawn with the data set's
// pictures (the build's generated data), beside a plain 800 x 600 frame copy in the same run.
//
// BM_BoardFrameBusyService: counters copy_per_ours (a frame copy's time over the frame's; the
// goal is 1/15, a frame within 15 copies) and allocs_per_frame (per steady frame; the goal is 0).
#include "game/board/Board.h"
#include "game/board/Particle.h"

#include "game/items/drawing/GameState.h"
#include "tests/game/board/BusyBoard.h"
#include "tests/game/board/GamePictures.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MemorySurfaceImage.h"

#include "VornAppFramework/graphics/Graphics.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

namespace {

constexpr int32_t ScreenWidth = 800;
constexpr int32_t ScreenHeight = 600;

const std::string DataFolder = VORN_GAME_DATA;

void BM_BoardFrameBusyService(benchmark::State& state)
{
    test::BusyBoard busy(DataFolder);
    if (!busy.Ready()) {
        state.SkipWithError("the generated data set is missing");
        return;
    }
    Board& board = busy.GetBoard();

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
    // The first frames make the native surface, the grey copies and the glyph strips.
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
    bench::RunInterleaved(state, "copy_per_ours", frame, copy, {}, 1.0 / 15.0);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations);
}
BENCHMARK(BM_BoardFrameBusyService)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same busy service under 300 particles as a crowded moment of play has them: the sparkle
// trails of a money effect and of a falling cone, the hearts of four customers served at once, the
// big smileys of happy gas and the speed bolts flying to eight machines, each somewhere along its
// life and none ending while it runs.
// BM_BoardFrameWithParticles: copy_per_ours (the goal is 1/30, a frame within 30 copies) and
// allocs_per_frame (the goal is 0).
void BM_BoardFrameWithParticles(benchmark::State& state)
{
    test::BusyBoard busy(DataFolder);
    const test::GamePictures particlePictures(
        DataFolder, { "IMAGE_SPARKLE", "IMAGE_HAPPY_HEART", "IMAGE_BIGSMILEY", "IMAGE_SPEEDBOLT" });
    if (!busy.Ready() || particlePictures.Count() != 4) {
        state.SkipWithError("the generated data set is missing");
        return;
    }
    Board& board = busy.GetBoard();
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
    bench::RunInterleaved(state, "copy_per_ours", frame, copy, {}, 1.0 / 30.0);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations);
    board.GetParticles().Clear();
}
BENCHMARK(BM_BoardFrameWithParticles)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace Vorn
