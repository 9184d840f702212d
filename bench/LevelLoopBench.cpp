// The game's own main loop over a level in play, run by this program in a child forked from it
// (a game that ends the program ends only the child): the game's application with its screens
// and the data of the build's pak, started as the program starts it, in a window on the X display
// (DISPLAY; offscreen the script never reaches the board), presenting every frame through the
// display back end and paced by the platform's update timer, on the real clock. An input script
// takes a new player to a level of the story; then main-loop passes (one update each, with the
// frames, input and sleeps between) run while every allocation of the main thread is counted and
// filed under whoever asked for it (tools/alloc-census/AllocationOrigin.h): our code, or a library (SDL, the X
// libraries) inside a call we made to it. An allocation whose stack cannot be walked counts as ours.
//
// BM_LevelMainLoopPass: level 30, left to itself; once three customers sit, 1000 passes are
// counted.
// BM_LevelMainLoopPassServedFromBelt: level 45 (the third restaurant's last), played as a person
// plays it: a scripted player takes what the customers want off the belt and from the machines
// with the pointer, its clicks going through the window's input, builds the dishes and serves
// them, while the belt's robot brings and takes back items. After the level's first minute, 1500
// passes are counted (the level lasts about 80 s, the robot picks every few seconds).
//
// Counters: allocs_per_pass, ours (the goal is 0); allocs_per_pass_in_libraries, theirs, apart;
// frames_per_pass, the passes that presented a frame; seated, the customers sitting as the count
// began; for the played row also belt_picks, the items the robot picked for the belt during the
// count, and serves, the customers served during it. The label names where the first
// allocations of ours came from. The audio threads are not counted here; tools/alloc-census
// counts every thread of the running game.
#include "game/app/InputScript.h"
#include "game/app/MyApp.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/CustomerSlot.h"
#include "game/board/player/ScriptedPlayer.h"
#include "game/board/stations/ChefTron.h"
#include "game/screens/GameScreenFactory.h"

#include "bench/BenchSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tools/alloc-census/AllocationOrigin.h"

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

constexpr int32_t SeatsToWaitFor = 3;
// Updates the seats must stay taken before the count begins.
constexpr int32_t SettleUpdates = 100;
constexpr int32_t GiveUpAfterUpdates = 20000;
// The board's ticks of the level's first minute, after which a played level is counted.
constexpr int32_t FirstMinuteTicks = 6000;

std::string ToLevel(int32_t index)
{
    return "wait mainmenu\n"
           "wait dialog 1\n"
           "chars Bench\n"
           "key 13\n"
           "wait nodialog\n"
           "updates 70\n"
           "level " + std::to_string(index + 1) + " " + std::to_string(index) + "\n"
           "wait beginlevel\n"
           "updates 30\n"
           "click 690 560\n"
           "wait board\n";
}

// What a row measures: a level left to itself once its seats are taken, or a level a player
// serves from the belt, after its first minute.
struct LoopPlan {
    bool played = false;
    int32_t countedPasses = 0;
    std::string script;
};

LoopPlan SeatedLevel()
{
    return LoopPlan { false, 1000, ToLevel(29) };
}

LoopPlan LevelServedFromBelt()
{
    return LoopPlan { true, 1500, ToLevel(44) };
}

// The person's reaction time, in board ticks.
constexpr int32_t ReactionTicks = 40;
constexpr uint32_t PlayerSeed = 41;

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
    int32_t beltPicks = 0;
    int32_t serves = 0;
    char error[160] = {};
    char ownSites[320] = {};
};

// Waits for the level to reach the plan's state, then counts the allocations of the passes and
// ends the program.
class LoopMeasurement {
public:
    explicit LoopMeasurement(const LoopPlan& loopPlan) : plan(loopPlan) {}

    // After every update of the game, on the main thread.
    void AfterUpdate(MyApp& app)
    {
        if (finished)
            return;
        if (plan.played)
            Play(app);
        const Board* board = app.board;
        const bool inPlay = board != nullptr && board->running && !board->paused;
        if (counting) {
            if (plan.played && (board != countedBoard || !board->running)) {
                static_cast<void>(test::StopCountingAllocations());
                test::ObserveCountedAllocations(nullptr, nullptr);
                counting = false;
                Finish(app, "the level ended " + std::to_string(app.updateCount - firstCountedUpdate) +
                                " passes into the count");
                return;
            }
            if (plan.played)
                WatchRobot();
            if (app.updateCount - firstCountedUpdate < plan.countedPasses)
                return;
            static_cast<void>(test::StopCountingAllocations());
            test::ObserveCountedAllocations(nullptr, nullptr);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            counting = false;
            serves = board->served - servedBefore;
            Finish(app, "");
            return;
        }
        if (app.updateCount > GiveUpAfterUpdates) {
            Finish(app, plan.played ? "the level's first minute did not pass (it stood at tick " +
                                          std::to_string(board != nullptr ? board->levelTick : -1) + ")"
                                    : "the level's customers did not sit down");
            return;
        }
        if (!inPlay || !Ready(*board, app.updateCount))
            return;
        seated = SeatedCustomers(*board);
        countedBoard = board;
        servedBefore = board->served;
        robot = nullptr;
        for (const RefPtr<Station>& station : board->GetStations()) {
            if (auto* found = dynamic_cast<const ChefTron*>(station.Get()))
                robot = found;
        }
        robotCarried = robot != nullptr && robot->GetCarried() != nullptr;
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
        result.beltPicks = beltPicks;
        result.serves = serves;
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
        if (measurement.personThinks)
            return;
        measurement.walk.Take();
        const census::AllocationOrigin origin = census::FindAllocationOrigin(measurement.code, measurement.walk, caller);
        const bool theirs = origin.frame >= 0 &&
                            (origin.code < 0 ||
                             measurement.code[static_cast<size_t>(origin.code)].kind == census::CodeKind::Library);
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

    // The person at the pointer: the scripted player through the stations, before the board's
    // next tick. What it allocates while it looks and thinks is no part of the game's loop and
    // goes uncounted; its clicks reach the game through the window's input, and what the game
    // allocates for them is counted.
    void Play(MyApp& app)
    {
        Board* board = app.board;
        if (board == nullptr || !board->running || board->paused)
            return;
        if (!player || playedBoard != board) {
            PlayerSkill skill;
            skill.reactionTicks = ReactionTicks;
            player = std::make_unique<ScriptedPlayer>(*board, skill, PlayerSeed, PlayerHands::ThroughStations);
            player->clickRoute = [this, &app](int32_t px, int32_t py, int32_t count) {
                personThinks = false;
                InputScript::PostPointerClick(app, px, py, count);
                personThinks = true;
            };
            playedBoard = board;
        }
        personThinks = true;
        player->Act();
        personThinks = false;
    }

    // Whether the count may begin on the running board.
    bool Ready(const Board& board, int32_t updateCount)
    {
        if (plan.played)
            return board.levelTick >= FirstMinuteTicks;
        if (SeatedCustomers(board) < SeatsToWaitFor) {
            settleFrom.reset();
            return false;
        }
        if (!settleFrom)
            settleFrom = updateCount;
        return updateCount - *settleFrom >= SettleUpdates;
    }

    // A pick is the robot's hand taking an item after it held none.
    void WatchRobot()
    {
        const bool carries = robot != nullptr && robot->GetCarried() != nullptr;
        if (carries && !robotCarried)
            ++beltPicks;
        robotCarried = carries;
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

    LoopPlan plan;
    census::LoadedCodeMap code;
    census::StackWalk walk;
    OwnSite ownSites[8];
    size_t ours = 0;
    size_t theirs = 0;
    int32_t frames = 0;
    int32_t seated = 0;
    const Board* countedBoard = nullptr;
    int32_t servedBefore = 0;
    int32_t serves = 0;
    const ChefTron* robot = nullptr;
    bool robotCarried = false;
    int32_t beltPicks = 0;
    std::unique_ptr<ScriptedPlayer> player;
    const Board* playedBoard = nullptr;
    bool personThinks = false;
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
[[noreturn]] void MeasureInChild(const LoopPlan& plan, const std::string& gameFolder, const std::string& home,
                                 int resultPipe)
{
    setenv("XDG_CONFIG_HOME", (home + "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LoopResult result;
    if (chdir(gameFolder.c_str()) != 0) {
        std::snprintf(result.error, sizeof result.error, "the game's folder cannot be entered");
    } else {
        LoopMeasurement measurement(plan);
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

void MeasureLevelLoop(benchmark::State& state, const LoopPlan& plan)
{
    // Read by tools/run-bench.sh: above it the goal is not met.
    bench::SetGoal(state, "allocs_per_pass", 0.0, bench::Bound::AtMost);
    const std::filesystem::path pak = VORN_GAME_PAK;
    std::error_code missing;
    if (!std::filesystem::is_regular_file(pak, missing)) {
        bench::SkipRow(state, "the game's pak is missing");
        return;
    }
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        bench::SkipRow(state, "needs an X display (DISPLAY): offscreen the script never reaches the board");
        return;
    }
    const bench::TempFolder home("vorn-level-loop");
    if (home.path.empty() || !(std::ofstream(home.path + "script.txt") << plan.script)) {
        bench::SkipRow(state, "no home folder for the game");
        return;
    }

    LoopResult result;
    for (auto _ : state) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) {
            bench::SkipRow(state, "no pipe to the measuring child");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            MeasureInChild(plan, pak.parent_path().string(), home.path, ends[1]);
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
            bench::SkipRow(state, "the game ended the measuring child before the count (see its output)");
            return;
        }
        if (!result.measured) {
            bench::SkipRow(state, std::string("the level was not measured: ") + result.error);
            return;
        }
        state.SetIterationTime(result.seconds);
    }
    const auto perPass = [&plan](double count) { return count / plan.countedPasses; };
    state.counters["allocs_per_pass"] = perPass(static_cast<double>(result.ours));
    state.counters["allocs_per_pass_in_libraries"] = perPass(static_cast<double>(result.theirs));
    state.counters["frames_per_pass"] = perPass(result.frames);
    state.counters["seated"] = result.seated;
    if (plan.played) {
        state.counters["belt_picks"] = result.beltPicks;
        state.counters["serves"] = result.serves;
    }
    state.SetLabel(result.ownSites);
}

void BM_LevelMainLoopPass(benchmark::State& state)
{
    MeasureLevelLoop(state, SeatedLevel());
}
BENCHMARK(BM_LevelMainLoopPass)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_LevelMainLoopPassServedFromBelt(benchmark::State& state)
{
    MeasureLevelLoop(state, LevelServedFromBelt());
}
BENCHMARK(BM_LevelMainLoopPassServedFromBelt)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

} // namespace Vorn
