// The first recorded play-through (a new player's first two levels with their lessons, as
// tests/game/demos/first-levels.txt plays them) played back at full speed by the optimised game.
// The bench records the demo itself first, with the same game, once per process.
//
// BM_FirstLevelsDemoFullSpeed: the replay's wall time from its start to its end (the row's time).
// game_seconds: from the first update to the end as the game counts it; draw_seconds and
// draw_share: the time spent drawing frames, and its share of game_seconds; updates: the updates
// the demo holds; outside_game_seconds: the rest of the wall time (the start-up before the
// first update, and the exit). realtime_per_ours: the demo's own length at 100 updates a second over the
// replay's wall time (how many times faster than the recording's player it plays back).

#include "bench/GameProcessSupport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using Vorn::bench::GameHome;
using Vorn::bench::GameProcessRun;
using Vorn::bench::OutputTail;
using Vorn::bench::RunGameProcess;

constexpr double RecordTimeLimitSeconds = 900.0;
constexpr double ReplayTimeLimitSeconds = 300.0;
constexpr double UpdatesPerSecond = 100.0;

// The recorded demo, in a home that lasts for the process; empty with the reason when recording
// failed.
struct RecordedDemo {
    GameHome home;
    std::string path;
    std::string error;
};

const RecordedDemo& FirstLevelsDemo()
{
    static const std::unique_ptr<RecordedDemo> demo = [] {
        auto made = std::make_unique<RecordedDemo>();
        std::ifstream file(VORN_DEMO_SCRIPTS "/first-levels.txt", std::ios::binary);
        std::ostringstream script;
        script << file.rdbuf();
        if (script.str().empty() || !made->home.Write("script.txt", script.str())) {
            made->error = "cannot read the play-through's script or write it for the game";
            return made;
        }
        const std::string demoPath = made->home.path + "first-levels.dmo";
        const GameProcessRun run = RunGameProcess(VORN_QUORVANE2, made->home.path,
                                                  { "-inputscript=" + made->home.path + "script.txt",
                                                    "-shotdir=" + made->home.path, "-record",
                                                    "-demofile=" + demoPath, "-printresults" },
                                                  RecordTimeLimitSeconds);
        if (!run.Ok())
            made->error = "the recording failed: " + OutputTail(run.output);
        else
            made->path = demoPath;
        return made;
    }();
    return *demo;
}

struct ReplayFigures {
    int64_t updates = 0;
    int64_t gameMs = 0;
    int64_t drawMs = 0;
};

// The figures of the "quorvane2: run updates=<n> ms=<n> drawms=<n>" line; false without it.
bool ReadReplayFigures(const std::string& output, ReplayFigures& figures)
{
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        long long updates = 0;
        long long gameMs = 0;
        long long drawMs = 0;
        if (std::sscanf(line.c_str(), "quorvane2: run updates=%lld ms=%lld drawms=%lld", &updates, &gameMs, &drawMs) ==
            3) {
            figures = { updates, gameMs, drawMs };
            return true;
        }
    }
    return false;
}

void BM_FirstLevelsDemoFullSpeed(benchmark::State& state)
{
    const RecordedDemo& demo = FirstLevelsDemo();
    if (!demo.error.empty()) {
        state.SkipWithError(demo.error.c_str());
        return;
    }
    double wallSeconds = 0.0;
    ReplayFigures total;
    for (auto _ : state) {
        const GameHome home;
        const GameProcessRun run = RunGameProcess(VORN_QUORVANE2, home.path,
                                                  { "-fastplay", "-demofile=" + demo.path, "-printresults" },
                                                  ReplayTimeLimitSeconds);
        ReplayFigures figures;
        if (!run.Ok() || !ReadReplayFigures(run.output, figures) || figures.gameMs <= 0) {
            state.SkipWithError(("the replay failed: " + OutputTail(run.output)).c_str());
            return;
        }
        state.SetIterationTime(run.wallSeconds);
        wallSeconds += run.wallSeconds;
        total.updates += figures.updates;
        total.gameMs += figures.gameMs;
        total.drawMs += figures.drawMs;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["game_seconds"] = static_cast<double>(total.gameMs) / 1000.0 / runs;
    state.counters["draw_seconds"] = static_cast<double>(total.drawMs) / 1000.0 / runs;
    state.counters["draw_share"] = static_cast<double>(total.drawMs) / static_cast<double>(total.gameMs);
    state.counters["outside_game_seconds"] = (wallSeconds - static_cast<double>(total.gameMs) / 1000.0) / runs;
    state.counters["updates"] = static_cast<double>(total.updates) / runs;
    state.counters["realtime_per_ours"] = static_cast<double>(total.updates) / UpdatesPerSecond / wallSeconds;
}
BENCHMARK(BM_FirstLevelsDemoFullSpeed)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

} // namespace
