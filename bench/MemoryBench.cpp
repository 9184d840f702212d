// The game's resident memory as a player meets it: the optimised game run as a child process by
// an input script, its memory read from /proc while it runs. The game draws on its 2D path, as on
// this machine, which has no 3D card: allowed Mesa's software OpenGL, it would hold that driver
// (LLVM) too, some 70 MB that are not the game's (bench/GameProcessSupport.h).
//
// BM_PeakMemoryPlayingLevel: a new player opens every screen whose pictures load on first use
// (the map, the hall of fame, the mode screen), then starts a level of the story with all of them
// still loaded, opens the help from its options (its pictures load while it shows) and plays the
// level. peak_mb is the process's highest resident memory (VmHWM); the goal is at most 120 MB.
// <shot>_mb: the resident memory when the script reached each of its pictures, where the memory
// goes on the way.
//
// BM_RelaxRoundsMemoryFlat: a Relax run of 20 rounds played by the game's scripted player, each
// round's results page passed with its Next Round button. round1_mb and round20_mb: the resident
// memory as the first and the last round ended; growth_after_round1_mb: how far the highest later
// round rose above the first. round1_per_ours: the first round's memory over the highest later
// round's (the goal of 0.99 allows 1 % of allocator noise; below it, the run grows).
// steady_growth_mb: the highest of the last ten rounds over the highest of the first ten, what a
// leak of every round shows as, apart from what only the first rounds add (the first results page,
// the first sight of each meal's look).
// Each round's end is the same point of every round: the round's result line, before its results
// page shows. So that what a round holds between two ends shows too, round<n>_peak_mb is the
// highest resident memory seen since the previous round's end (with that round's results page and
// the new board's set-up; the first round's since the start), and peak_growth_after_round1_mb how
// far the highest later one rose above the first.

#include "bench/GameProcessSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using Vorn::bench::GameHome;
using Vorn::bench::GameProcessRun;
using Vorn::bench::OutputTail;
using Vorn::bench::ReadStatusKb;
using Vorn::bench::RunGameProcess;
using Vorn::bench::SetGoal;
using Vorn::bench::SkipRow;

constexpr double GoalMb = 120.0;
constexpr int32_t RelaxRounds = 20;
constexpr double RunTimeLimitSeconds = 900.0;

double Mb(long kb)
{
    return static_cast<double>(kb) / 1024.0;
}

// A new player named Bench who has reached level 30, so that the modes are open: on the way back
// to the main menu through the map, the notice of the open modes is read.
const std::string NewSeasonedPlayer = "wait mainmenu\n"
                                      "wait dialog 1\n"
                                      "chars Bench\n"
                                      "key 13\n"
                                      "wait nodialog\n"
                                      "updates 70\n"
                                      "shot 01-main-menu\n"
                                      "level 30 29\n"
                                      "wait beginlevel\n"
                                      "updates 30\n"
                                      "click 90 558\n"
                                      "wait map\n"
                                      "updates 60\n"
                                      "shot 02-map\n"
                                      "click 750 575\n"
                                      "wait mainmenu\n"
                                      "wait dialog 17\n"
                                      "press 17 1000\n"
                                      "wait nodialog\n"
                                      "updates 30\n";

// After the map: the hall of fame and the mode screen, then level 30 with the help opened from
// its options (the help's pictures load while it shows), played for 4000 updates.
const std::string EveryScreenThenLevel = NewSeasonedPlayer + "click 405 445\n"
                                                             "wait fame\n"
                                                             "updates 30\n"
                                                             "shot 03-fame\n"
                                                             "click 750 575\n"
                                                             "wait mainmenu\n"
                                                             "click 405 325\n"
                                                             "wait mode\n"
                                                             "updates 30\n"
                                                             "shot 04-mode\n"
                                                             "click 750 575\n"
                                                             "wait mainmenu\n"
                                                             "level 30 29\n"
                                                             "wait beginlevel\n"
                                                             "updates 30\n"
                                                             "click 690 560\n"
                                                             "wait board\n"
                                                             "updates 60\n"
                                                             "shot 05-board\n"
                                                             "click 767 12\n"
                                                             "wait dialog 5\n"
                                                             "press 5 5\n"
                                                             "wait dialog 10\n"
                                                             "updates 30\n"
                                                             "shot 06-help\n"
                                                             "press 10 1000\n"
                                                             "wait dialog 5\n"
                                                             "press 5 1000\n"
                                                             "wait nodialog\n"
                                                             "play 4000 40\n"
                                                             "shot 07-level-played\n"
                                                             "updates 50\n"
                                                             "quit\n";

// Each new picture in the shot folder: the resident memory as the script reached it.
struct ShotWatch {
    std::string folder;
    std::map<std::string, long> residentKb;

    void Poll(pid_t pid)
    {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
            // A picture is written under a hidden name first, then renamed.
            const std::string name = entry.path().stem().string();
            if (entry.path().extension() == ".png" && name[0] != '.' && residentKb.count(name) == 0)
                residentKb[name] = ReadStatusKb(pid, "quorvane2", "VmRSS");
        }
    }
};

void BM_PeakMemoryPlayingLevel(benchmark::State& state)
{
    SetGoal(state, "peak_mb", GoalMb, Vorn::bench::Bound::AtMost);
    long peakKb = 0;
    std::map<std::string, long> stages;
    for (auto _ : state) {
        const GameHome home;
        ShotWatch shots { home.path + "shots/", {} };
        std::error_code madeShots;
        std::filesystem::create_directories(shots.folder, madeShots);
        if (!home.Write("script.txt", EveryScreenThenLevel)) {
            SkipRow(state, "no home folder for the game");
            return;
        }
        const GameProcessRun run = RunGameProcess(
            VORN_QUORVANE2, home.path, { "-inputscript=" + home.path + "script.txt", "-shotdir=" + shots.folder },
            RunTimeLimitSeconds, {}, [&shots](pid_t pid) { shots.Poll(pid); });
        if (!run.Ok() || run.peakKb <= 0) {
            SkipRow(state, "the game did not play the level: " + OutputTail(run.output));
            return;
        }
        state.SetIterationTime(run.wallSeconds);
        peakKb = std::max(peakKb, run.peakKb);
        stages = shots.residentKb;
    }
    state.counters["peak_mb"] = Mb(peakKb);
    for (const auto& [name, kb] : stages)
        state.counters[name + "_mb"] = Mb(kb);
}
BENCHMARK(BM_PeakMemoryPlayingLevel)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The player above on the first restaurant's Relax level with the mode screen's choices as they
// come (a new meal each round: a new board every round), through its introduction, playing rounds
// at 50 times the speed; every round's results page is passed with Next Round. A round takes the
// player some 5000 updates; a play command may wait 6000, and one that ends early waits on the
// results page.
std::string RelaxRun(int32_t rounds)
{
    std::string script = NewSeasonedPlayer + "click 405 365\n"
                                             "wait mode\n"
                                             "updates 30\n"
                                             "click 400 507\n"
                                             "wait board\n"
                                             "wait dialog 13\n"
                                             "press 13 1000\n"
                                             "wait nodialog\n"
                                             "speed 50\n";
    for (int32_t round = 0; round < rounds; ++round) {
        script += "play 6000 10\n"
                  "play 3000 10\n"
                  "wait endlevel\n"
                  "updates 30\n"
                  "click 400 300\n"
                  "updates 10\n";
        if (round + 1 < rounds)
            script += "click 700 560\n"
                      "wait board\n";
    }
    return script + "quit\n";
}

void BM_RelaxRoundsMemoryFlat(benchmark::State& state)
{
    SetGoal(state, "round1_per_ours", 0.99);
    std::vector<long> roundKb;
    std::vector<long> roundPeakKb;
    for (auto _ : state) {
        const GameHome home;
        if (!home.Write("script.txt", RelaxRun(RelaxRounds))) {
            SkipRow(state, "no home folder for the game");
            return;
        }
        roundKb.clear();
        roundPeakKb.clear();
        long peakSinceRoundEnd = 0;
        const GameProcessRun run = RunGameProcess(
            VORN_QUORVANE2, home.path, { "-inputscript=" + home.path + "script.txt", "-printresults" },
            RunTimeLimitSeconds,
            [&](const std::string& line, pid_t pid) {
                if (line.rfind("quorvane2: result ", 0) != 0 || line.find(" mode=2 ") == std::string::npos)
                    return;
                const long kb = ReadStatusKb(pid, "quorvane2", "VmRSS");
                roundKb.push_back(kb);
                roundPeakKb.push_back(std::max(peakSinceRoundEnd, kb));
                peakSinceRoundEnd = 0;
            },
            [&peakSinceRoundEnd](pid_t pid) {
                peakSinceRoundEnd = std::max(peakSinceRoundEnd, ReadStatusKb(pid, "quorvane2", "VmRSS"));
            });
        if (!run.Ok() || roundKb.size() != static_cast<size_t>(RelaxRounds) ||
            *std::min_element(roundKb.begin(), roundKb.end()) <= 0) {
            SkipRow(state, "the Relax run did not play its rounds: " + OutputTail(run.output));
            return;
        }
        state.SetIterationTime(run.wallSeconds);
    }
    const long later = *std::max_element(roundKb.begin() + 1, roundKb.end());
    state.counters["round1_mb"] = Mb(roundKb.front());
    state.counters["round20_mb"] = Mb(roundKb.back());
    state.counters["growth_after_round1_mb"] = Mb(later - roundKb.front());
    state.counters["round1_per_ours"] = static_cast<double>(roundKb.front()) / static_cast<double>(later);
    const auto half = roundKb.begin() + RelaxRounds / 2;
    state.counters["steady_growth_mb"] =
        Mb(*std::max_element(half, roundKb.end()) - *std::max_element(roundKb.begin(), half));
    state.counters["peak_growth_after_round1_mb"] =
        Mb(*std::max_element(roundPeakKb.begin() + 1, roundPeakKb.end()) - roundPeakKb.front());
    // Every round's memory, so that a slow leak shows its slope.
    for (size_t round = 0; round < roundKb.size(); ++round) {
        state.counters["round" + std::to_string(round + 1) + "_mb"] = Mb(roundKb[round]);
        state.counters["round" + std::to_string(round + 1) + "_peak_mb"] = Mb(roundPeakKb[round]);
    }
}
BENCHMARK(BM_RelaxRoundsMemoryFlat)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
