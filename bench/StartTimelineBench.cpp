// BM_GameStartTimeline: where the wall time of the game's start goes, from the fork of its process
// to the main menu's first frame, on the last two cores the bench may use and on the 2D path (as
// BM_GameStartToMainMenu runs it). The game writes its start-up steps ("-starttimeline": when, on
// which thread, the process's processor time, page faults and main-loop sleeps so far); five runs
// give each step's median. The row's time is the first main-menu frame. Counters: the phases in
// milliseconds from the fork (exec and libraries, data, window, game set-up, loading screen,
// loading thread, main menu), the processor time, page faults and main-loop sleeps up to the
// first main-menu frame, and the whole timeline as a table on standard error.

#include "bench/GameProcessSupport.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct StepReading {
    double ms = 0.0;
    double cpuMs = 0.0;
    double faults = 0.0;
    double sleptMs = 0.0;
};

// One run's steps, by "<step> [<thread>]", a repeated step numbered from its second time on;
// the order of first appearance is kept in order.
struct Timeline {
    std::map<std::string, StepReading> steps;
    std::vector<std::string> order;
};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The steps of one run; lines that are not the game's timeline are skipped.
Timeline ParseTimeline(const std::string& output, double forkUs)
{
    Timeline timeline;
    std::map<std::string, int> seen;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string tag, thread, step;
        long long wallUs = 0, cpuUs = 0, faults = 0;
        unsigned slept = 0;
        if (!(words >> tag >> wallUs >> thread >> cpuUs >> faults >> slept) || tag != "starttimeline")
            continue;
        std::getline(words >> std::ws, step);
        std::string name = step + " [" + thread + "]";
        const int times = ++seen[name];
        if (times > 1)
            name += " #" + std::to_string(times);
        timeline.steps[name] = { (static_cast<double>(wallUs) - forkUs) / 1000.0, static_cast<double>(cpuUs) / 1000.0,
                                 static_cast<double>(faults), static_cast<double>(slept) };
        timeline.order.push_back(name);
    }
    return timeline;
}

// The game to its main menu's first frame on two cores, its timeline read from its output.
bool RunOnce(Timeline& timeline, std::string& error)
{
    Vorn::bench::GameHome home;
    if (home.path.empty() || !home.Write("script.txt", "wait mainmenu\nupdates 2\nquit\n")) {
        error = "no home folder for the game";
        return false;
    }
    cpu_set_t previous;
    cpu_set_t cores;
    const bool pinned = sched_getaffinity(0, sizeof previous, &previous) == 0 && Vorn::bench::LastTwoAllowedCores(cores)
                        && sched_setaffinity(0, sizeof cores, &cores) == 0;
    // The game's clock readings are the same monotonic clock as this one.
    const double forkUs = std::chrono::duration<double, std::micro>(
                              std::chrono::steady_clock::now().time_since_epoch()).count();
    const Vorn::bench::GameProcessRun run = Vorn::bench::RunGameProcess(
        VORN_QUORVANE2, home.path, { "-inputscript=" + home.path + "script.txt", "-starttimeline" }, 60.0);
    if (pinned)
        sched_setaffinity(0, sizeof previous, &previous);
    timeline = ParseTimeline(run.output, forkUs);
    if (!run.Ok() || timeline.steps.count("first main menu frame [main]") == 0) {
        error = "the game gave no timeline: " + Vorn::bench::OutputTail(run.output);
        return false;
    }
    return true;
}

// The phases a reader looks for first, each by the step that ends it.
struct Phase {
    const char* counter;
    const char* step;
};
constexpr Phase Phases[] = {
    { "a_entry_ms", "program entry [main]" },
    { "b_data_loaded_ms", "data loaded [main]" },
    { "c_window_made_ms", "window made [main]" },
    { "d_game_initialised_ms", "game initialised [main]" },
    { "e_first_frame_ms", "first frame [main]" },
    { "f_loading_thread_started_ms", "loading thread started [main]" },
    { "g_loading_thread_done_ms", "loading thread done [loading]" },
    { "h_loading_completion_seen_ms", "loading completion seen [main]" },
    { "i_main_menu_made_ms", "main menu made [main]" },
    { "j_first_main_menu_frame_ms", "first main menu frame [main]" },
};

void BM_GameStartTimeline(benchmark::State& state)
{
    std::vector<Timeline> runs;
    for (auto _ : state) {
        Timeline timeline;
        std::string error;
        if (!RunOnce(timeline, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(timeline.steps["first main menu frame [main]"].ms / 1000.0);
        runs.push_back(std::move(timeline));
    }
    // Each step's median over the runs that reached it, in the order of the run with the most steps.
    const Timeline* longest = &runs.front();
    for (const Timeline& run : runs)
        if (run.order.size() > longest->order.size())
            longest = &run;
    std::fprintf(stderr, "\nstart-up timeline, medians of %zu runs on two cores (ms from the fork; cpu, faults and "
                         "main-loop sleeps of the whole process so far)\n", runs.size());
    std::fprintf(stderr, "%9s %8s %8s %8s %8s  %s\n", "ms", "+ms", "cpu ms", "faults", "slept", "step [thread]");
    double before = 0.0;
    for (const std::string& name : longest->order) {
        std::vector<double> ms, cpu, faults, slept;
        for (const Timeline& run : runs) {
            const auto found = run.steps.find(name);
            if (found == run.steps.end())
                continue;
            ms.push_back(found->second.ms);
            cpu.push_back(found->second.cpuMs);
            faults.push_back(found->second.faults);
            slept.push_back(found->second.sleptMs);
        }
        const double at = Median(ms);
        std::fprintf(stderr, "%9.1f %8.1f %8.1f %8.0f %8.0f  %s\n", at, at - before, Median(cpu), Median(faults),
                     Median(slept), name.c_str());
        before = at;
    }
    for (const Phase& phase : Phases) {
        std::vector<double> ms;
        for (const Timeline& run : runs) {
            const auto found = run.steps.find(phase.step);
            if (found != run.steps.end())
                ms.push_back(found->second.ms);
        }
        state.counters[phase.counter] = Median(ms);
    }
    std::vector<double> cpu, faults, slept;
    for (const Timeline& run : runs) {
        const StepReading& last = run.steps.at("first main menu frame [main]");
        cpu.push_back(last.cpuMs);
        faults.push_back(last.faults);
        slept.push_back(last.sleptMs);
    }
    state.counters["cpu_ms"] = Median(cpu);
    state.counters["page_faults"] = Median(faults);
    state.counters["main_loop_slept_ms"] = Median(slept);
}
BENCHMARK(BM_GameStartTimeline)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
