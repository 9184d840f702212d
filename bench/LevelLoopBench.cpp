// The game's own main loop over a level in play, run by this program in a child forked from it
// (a game that ends the program ends only the child): the game's application with its screens
// and the data of the build's pak, started as the program starts it, in a window on the X display
// (DISPLAY; offscreen the script never reaches the board), presenting every frame through the
// display back end and paced by the platform's update timer, on the real clock. An input script
// takes a new player to level 30 of the story; once three customers sit, 1000 main-loop passes
// (one update each, with the frames, input and sleeps between) run while every allocation of the
// main thread is counted and filed under whoever asked for it (bench/AllocationOrigin.h): our
// code, or a library (SDL, the X libraries) inside a call we made to it. An allocation whose
// stack cannot be walked counts as ours.
//
// BM_LevelMainLoopPass: allocs_per_pass, ours (the goal is 0); allocs_per_pass_in_libraries,
// theirs, apart; frames_per_pass, the passes that presented a frame; seated, the customers sitting
// as the count began. The label names where the first allocations of ours came from. The audio
// threads are not counted here; tools/alloc-census counts every thread of the running game.
#include "game/app/MyApp.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/CustomerSlot.h"
#include "game/screens/GameScreenFactory.h"

#include "bench/AllocationOrigin.h"
#include "bench/BenchSupport.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace Vorn {

namespace {

constexpr int32_t CountedPasses = 1000;
constexpr int32_t SeatsToWaitFor = 3;
// Updates the seats must stay taken before the count begins.
constexpr int32_t SettleUpdates = 100;
constexpr int32_t GiveUpAfterUpdates = 20000;

const std::string ToLevel30 = "wait mainmenu\n"
                              "wait dialog 1\n"
                              "chars Bench\n"
                              "key 13\n"
                              "wait nodialog\n"
                              "updates 70\n"
                              "level 30 29\n"
                              "wait beginlevel\n"
                              "updates 30\n"
                              "click 690 560\n"
                              "wait board\n";

int32_t SeatedCustomers(const Board& board)
{
    int32_t count = 0;
    for (const CustomerSlot& slot : board.GetSlots())
        count += slot.customer && slot.customer->walkStep == 0 ? 1 : 0;
    return count;
}

// What the measuring child hands back through its pipe.
struct LoopResult {
    bool measured = false;
    double seconds = 0.0;
    size_t ours = 0;
    size_t theirs = 0;
    int32_t frames = 0;
    int32_t seated = 0;
    char error[160] = {};
    char ownSites[320] = {};
};

// Waits for the seated level, then counts the allocations of the passes and ends the program.
class LoopMeasurement {
public:
    // After every update of the game, on the main thread.
    void AfterUpdate(MyApp& app)
    {
        if (finished)
            return;
        if (counting) {
            if (app.updateCount - firstCountedUpdate < CountedPasses)
                return;
            static_cast<void>(test::StopCountingAllocations());
            test::ObserveCountedAllocations(nullptr, nullptr);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            counting = false;
            Finish(app, "");
            return;
        }
        if (app.updateCount > GiveUpAfterUpdates) {
            Finish(app, "the level's customers did not sit down");
            return;
        }
        const Board* board = app.board;
        const int32_t seatedNow = board != nullptr && board->running && !board->paused ? SeatedCustomers(*board) : 0;
        if (seatedNow < SeatsToWaitFor) {
            settleFrom.reset();
            return;
        }
        if (!settleFrom)
            settleFrom = app.updateCount;
        if (app.updateCount - *settleFrom < SettleUpdates)
            return;
        seated = seatedNow;
        code.Read();
        firstCountedUpdate = app.updateCount;
        start = std::chrono::steady_clock::now();
        counting = true;
        test::ObserveCountedAllocations(&Observe, this);
        test::StartCountingAllocations();
    }

    void PresentedFrame()
    {
        if (counting)
            ++frames;
    }

    // What the count came to, or why there is none.
    LoopResult Result() const
    {
        LoopResult result;
        result.measured = finished && error.empty();
        result.seconds = seconds;
        result.ours = ours;
        result.theirs = theirs;
        result.frames = frames;
        result.seated = seated;
        std::snprintf(result.error, sizeof result.error, "%s",
                      finished ? error.c_str() : "the game ended before the count did");
        // Where the first few distinct allocations of ours were asked for, as offsets into this
        // program ("addr2line -i -f -C -e vorn_bench <offset>" names them); 0 where no frame decided.
        size_t used = 0;
        for (const OwnSite& site : ownSites) {
            if (site.count == 0 || used >= sizeof result.ownSites)
                break;
            const uintptr_t offset = site.address != 0 ? site.address - 1 - code[0].base : 0;
            const int written = std::snprintf(result.ownSites + used, sizeof result.ownSites - used, "%s0x%zx x%zu",
                                              used == 0 ? "ours at " : ", ", static_cast<size_t>(offset), site.count);
            used += written > 0 ? static_cast<size_t>(written) : 0;
        }
        return result;
    }

private:
    static void Observe(void* context, const void* caller)
    {
        auto& measurement = *static_cast<LoopMeasurement*>(context);
        measurement.walk.Take();
        const bench::AllocationOrigin origin = bench::FindAllocationOrigin(measurement.code, measurement.walk, caller);
        const bool theirs = origin.frame >= 0 &&
                            (origin.code < 0 ||
                             measurement.code[static_cast<size_t>(origin.code)].kind == bench::CodeKind::Library);
        if (theirs) {
            ++measurement.theirs;
            return;
        }
        ++measurement.ours;
        const uintptr_t at = origin.frame >= 0 ? measurement.walk.frames[origin.frame] : 0;
        for (OwnSite& site : measurement.ownSites) {
            if (site.count == 0 || site.address == at) {
                site.address = at;
                ++site.count;
                return;
            }
        }
    }

    void Finish(MyApp& app, const std::string& why)
    {
        error = why;
        finished = true;
        app.Shutdown();
    }

    struct OwnSite {
        uintptr_t address = 0;
        size_t count = 0;
    };

    bench::LoadedCodeMap code;
    bench::StackWalk walk;
    OwnSite ownSites[8];
    size_t ours = 0;
    size_t theirs = 0;
    int32_t frames = 0;
    int32_t seated = 0;
    bool counting = false;
    bool finished = false;
    int32_t firstCountedUpdate = 0;
    std::optional<int32_t> settleFrom;
    std::chrono::steady_clock::time_point start;
    double seconds = 0.0;
    std::string error;
};

class MeasuredGame : public MyApp {
public:
    MeasuredGame(LoopMeasurement& loopMeasurement, const std::string& script) : measurement(loopMeasurement)
    {
        SetScreenFactory(std::make_unique<GameScreenFactory>(*this));
        ParseCommandLineArgs("-inputscript=" + script);
        cmdLineParsed = true;
    }

    // The working folder is the game's, set by the row.
    bool SkipChangeDir(const std::string&) override { return true; }

    bool Redraw(bool full) override
    {
        const bool presented = MyApp::Redraw(full);
        if (presented)
            measurement.PresentedFrame();
        return presented;
    }

    void UpdateFrames() override
    {
        MyApp::UpdateFrames();
        measurement.AfterUpdate(*this);
    }

private:
    LoopMeasurement& measurement;
};

// What the program entry's maker reads: it takes no arguments.
LoopMeasurement* runningMeasurement = nullptr;
std::string runningScript;

std::unique_ptr<VornAppBase> MakeMeasuredGame()
{
    return std::make_unique<MeasuredGame>(*runningMeasurement, runningScript);
}

// In the forked child: the game in its pak's folder with its user folders under home, the result
// written into the pipe; never returns. A game that ends the program itself (a script that fails,
// broken data) ends only the child.
[[noreturn]] void MeasureInChild(const std::string& gameFolder, const std::string& home, int resultPipe)
{
    setenv("XDG_CONFIG_HOME", (home + "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LoopResult result;
    if (chdir(gameFolder.c_str()) != 0) {
        std::snprintf(result.error, sizeof result.error, "the game's folder cannot be entered");
    } else {
        LoopMeasurement measurement;
        runningMeasurement = &measurement;
        runningScript = home + "script.txt";
        VornAppBase::RunProgram(MakeMeasuredGame);
        result = measurement.Result();
    }
    const auto* bytes = reinterpret_cast<const char*>(&result);
    for (size_t sent = 0; sent < sizeof result;) {
        const ssize_t wrote = write(resultPipe, bytes + sent, sizeof result - sent);
        if (wrote <= 0)
            break;
        sent += static_cast<size_t>(wrote);
    }
    _exit(0);
}

void BM_LevelMainLoopPass(benchmark::State& state)
{
    const std::filesystem::path pak = VORN_GAME_PAK;
    std::error_code missing;
    if (!std::filesystem::is_regular_file(pak, missing)) {
        state.SkipWithError("the game's pak is missing");
        return;
    }
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        state.SkipWithError("needs an X display (DISPLAY): offscreen the script never reaches the board");
        return;
    }
    const bench::TempFolder home("vorn-level-loop");
    if (home.path.empty() || !(std::ofstream(home.path + "script.txt") << ToLevel30)) {
        state.SkipWithError("no home folder for the game");
        return;
    }

    LoopResult result;
    for (auto _ : state) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) {
            state.SkipWithError("no pipe to the measuring child");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            MeasureInChild(pak.parent_path().string(), home.path, ends[1]);
        }
        close(ends[1]);
        size_t got = 0;
        auto* bytes = reinterpret_cast<char*>(&result);
        while (child > 0 && got < sizeof result) {
            const ssize_t read = ::read(ends[0], bytes + got, sizeof result - got);
            if (read <= 0)
                break;
            got += static_cast<size_t>(read);
        }
        close(ends[0]);
        int status = 0;
        if (child > 0)
            waitpid(child, &status, 0);
        if (got != sizeof result) {
            state.SkipWithError("the game ended the measuring child before the count (see its output)");
            return;
        }
        if (!result.measured) {
            state.SkipWithError((std::string("the level was not measured: ") + result.error).c_str());
            return;
        }
        state.SetIterationTime(result.seconds);
    }
    const auto perPass = [](double count) { return count / CountedPasses; };
    state.counters["allocs_per_pass"] = perPass(static_cast<double>(result.ours));
    // Read by tools/run-bench.sh: above it the goal is not met.
    state.counters["goal_at_most:allocs_per_pass"] = 0.0;
    state.counters["allocs_per_pass_in_libraries"] = perPass(static_cast<double>(result.theirs));
    state.counters["frames_per_pass"] = perPass(result.frames);
    state.counters["seated"] = result.seated;
    state.SetLabel(result.ownSites);
}
BENCHMARK(BM_LevelMainLoopPass)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

} // namespace Vorn
