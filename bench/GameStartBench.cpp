// The game as a player starts it (the optimised build, its data from the pak), run as a child
// process with SDL's dummy audio on the configured display (offscreen when there is none), on its
// 2D path as on this machine, which has no 3D card: allowed Mesa's software OpenGL, the start
// would also load and test that driver, some 0.3 s of it (bench/GameProcessSupport.h).
//
// BM_GameStartToMainMenu: from the start of the process to the main menu's first picture (the
// script's screenshot of it appearing), on the last two cores the bench may use, beside reading
// the pak's bytes alone, interleaved. Ratios: pakread_per_ours (the pak read's time over the start's) and
// second_per_ours (one second over the start's time; the goal is 1: a start within one second).
// after_menu_seconds: what the run takes after that picture (writing it, quitting), outside the
// goal.
//
// BM_IdleMainMenuCpu: the processor time the game takes per second of wall time while its main
// menu sits idle with the software presenter: two runs that differ only by ten idle seconds,
// their processor and wall times subtracted: cpu_percent_of_one_core (the goal is at most 10).

#include "bench/GameProcessSupport.h"

#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct GameRun {
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    // From the start to the moment the script's first picture was written; 0 when it never was.
    double shotSeconds = 0.0;
    bool ok = false;
};

double Seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Runs the game with the script in a home of its own; twoCores pins it to two of the bench's cores.
GameRun RunGame(const std::string& script, bool twoCores)
{
    GameRun run;
    char pattern[] = "/tmp/vorn-game-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return run;
    const std::string home = std::string(pattern) + "/";
    {
        std::ofstream file(home + "script.txt");
        file << script;
    }
    std::error_code madeShots;
    std::filesystem::create_directory(home + "shots", madeShots);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        cpu_set_t cores;
        if (twoCores && Vorn::bench::LastTwoAllowedCores(cores))
            sched_setaffinity(0, sizeof cores, &cores);
        Vorn::bench::SetGameChildEnvironment(home);
        if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr)
            _exit(126);
        const std::string option = "-inputscript=" + home + "script.txt";
        const std::string shots = "-shotdir=" + home + "shots/";
        execl(VORN_QUORVANE2, VORN_QUORVANE2, option.c_str(), shots.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    bool waited = false;
    // Until the game ends, its shot folder is looked at every millisecond: the first picture
    // marks the moment its script reached it.
    const std::filesystem::path shots = home + "shots";
    while (child > 0) {
        const pid_t ended = wait4(child, &status, WNOHANG, &usage);
        if (ended != 0) {
            waited = ended == child;
            break;
        }
        std::error_code ignored;
        if (run.shotSeconds == 0.0 && !std::filesystem::is_empty(shots, ignored))
            run.shotSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        usleep(1000);
    }
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    run.ok = waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return run;
}

double ReadPakSeconds()
{
    const auto start = std::chrono::steady_clock::now();
    std::ifstream file(VORN_GAME_PAK, std::ios::binary);
    const std::vector<char> bytes { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    benchmark::DoNotOptimize(bytes.data());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return bytes.empty() ? -1.0 : seconds;
}

void BM_GameStartToMainMenu(benchmark::State& state)
{
    Vorn::bench::SetGoal(state, "second_per_ours", 1.0);
    double startTotal = 0.0;
    double exitTotal = 0.0;
    double pakTotal = 0.0;
    for (auto _ : state) {
        const double pak = ReadPakSeconds();
        const GameRun run = RunGame("wait mainmenu\nshot mainmenu\nquit\n", true);
        if (!run.ok || pak < 0.0 || run.shotSeconds <= 0.0) {
            Vorn::bench::SkipRow(state, "the game or its pak did not run");
            return;
        }
        state.SetIterationTime(run.shotSeconds);
        startTotal += run.shotSeconds;
        exitTotal += run.wallSeconds - run.shotSeconds;
        pakTotal += pak;
    }
    // After the menu's picture: writing it, quitting and ending the process (not part of the goal).
    state.counters["after_menu_seconds"] = exitTotal / static_cast<double>(state.iterations());
    state.counters["pakread_per_ours"] = pakTotal / startTotal;
    state.counters["second_per_ours"] = static_cast<double>(state.iterations()) / startTotal;
}
BENCHMARK(BM_GameStartToMainMenu)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_IdleMainMenuCpu(benchmark::State& state)
{
    // A player, so that no dialog waits; then the opening plays out before the idle part.
    Vorn::bench::SetGoal(state, "cpu_percent_of_one_core", 10.0, Vorn::bench::Bound::AtMost);
    const std::string toMenu = "wait mainmenu\nwait dialog 1\nchars Bench\nkey 13\nwait nodialog\nupdates 100\n";
    double idleCpu = 0.0;
    double idleWall = 0.0;
    for (auto _ : state) {
        const GameRun shortRun = RunGame(toMenu + "quit\n", false);
        // Long enough that the idle share outweighs how much the two starts differ.
        const GameRun longRun = RunGame(toMenu + "updates 1000\nquit\n", false);
        if (!shortRun.ok || !longRun.ok) {
            Vorn::bench::SkipRow(state, "the game did not run");
            return;
        }
        idleCpu += longRun.cpuSeconds - shortRun.cpuSeconds;
        idleWall += longRun.wallSeconds - shortRun.wallSeconds;
        state.SetIterationTime(longRun.wallSeconds - shortRun.wallSeconds);
    }
    const double percent = idleWall > 0.0 ? 100.0 * idleCpu / idleWall : 100.0;
    state.counters["cpu_percent_of_one_core"] = percent;
}
BENCHMARK(BM_IdleMainMenuCpu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
