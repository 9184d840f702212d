#pragma once

// The optimised game run as a child process in a home folder of its own, with SDL's dummy audio
// on the configured display (offscreen when there is none), its output read line by line while it
// runs and its memory read from /proc as it goes.

#include "BenchSupport.h"

#include "host/window/Window.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace Vorn::bench {

// In the forked child before exec: the game's folders under home, SDL's dummy audio, and the
// configured display, or an offscreen window where there is none. SDL's offscreen driver gives no
// window the input focus, and the game's buttons act only while it has it: there a script's
// clicks light buttons without pressing them, which is why tools/run-bench.sh runs the benchmarks
// on an X server of their own when no display is set.
// The game runs as it does on this machine, which has no 3D card: on its 2D path. The allowance
// of Mesa's software rasteriser that the 3D rows need is taken from it: with it the game would
// load that driver (LLVM) to test it and draw with it, and the start's time and the memory would
// be the driver's as much as the game's (some 70 MB and 0.3 s more).
// With a display, SDL is asked for X11 by name, so that a connection the X server refuses is
// tried again at the start (host/window) instead of SDL quietly taking its window-less driver.
inline void SetGameChildEnvironment(const std::string& home)
{
    setenv("XDG_CONFIG_HOME", (home + "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv(host::AllowSoftwareGlVariable);
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    else
        setenv("SDL_VIDEODRIVER", "x11", 1);
}

// The last two cores this process may run on (under "taskset -c 2-7": 6 and 7), so that the two
// cores the game gets stay inside what the bench was given; false with fewer than two.
inline bool LastTwoAllowedCores(cpu_set_t& cores)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return false;
    int found = 0;
    for (size_t core = CPU_SETSIZE; core > 0 && found < 2; --core) {
        if (CPU_ISSET(core - 1, &allowed)) {
            CPU_SET(core - 1, &cores);
            ++found;
        }
    }
    return found == 2;
}

// The game's home folder: a temporary folder that the bench writes the game's input into.
class GameHome : public TempFolder {
public:
    GameHome() : TempFolder("vorn-game-bench") {}

    bool Write(const std::string& name, const std::string& text) const
    {
        std::ofstream file(path + name, std::ios::binary);
        file << text;
        return static_cast<bool>(file);
    }
};

// A "<field>: <n> kB" line of /proc/<pid>/status in kB, read only once the process runs the
// named program: before its exec the child is a copy of the bench, whose memory is not the game's.
// -1 when the process is gone or runs something else.
inline long ReadStatusKb(pid_t pid, const std::string& program, const std::string& field)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    bool named = false;
    long value = -1;
    while (std::getline(file, line)) {
        if (line.rfind("Name:", 0) == 0) {
            std::istringstream words(line.substr(5));
            std::string name;
            words >> name;
            // The kernel keeps 15 characters of the name.
            named = !name.empty() && program.rfind(name, 0) == 0;
        } else if (line.rfind(field + ":", 0) == 0) {
            std::istringstream words(line.substr(field.size() + 1));
            words >> value;
        }
    }
    return named ? value : -1;
}

struct GameProcessRun {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    double wallSeconds = 0.0;
    // The highest resident memory the game's process reached (VmHWM), as last read while it ran.
    long peakKb = -1;
    // Standard output and error together.
    std::string output;

    bool Ok() const { return started && !timedOut && exitCode == 0; }
};

// Runs the program with the arguments, its user folders under home, stopping it after
// timeLimitSeconds. onLine sees every line it writes as it comes, with its process id; onPoll runs
// every few milliseconds while it lives.
inline GameProcessRun RunGameProcess(const std::string& program, const std::string& home,
                                     const std::vector<std::string>& arguments, double timeLimitSeconds,
                                     const std::function<void(const std::string&, pid_t)>& onLine = {},
                                     const std::function<void(pid_t)>& onPoll = {})
{
    GameProcessRun run;
    int pipeEnds[2];
    if (home.empty() || pipe2(pipeEnds, O_CLOEXEC) != 0)
        return run;
    std::vector<std::string> words { program };
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        SetGameChildEnvironment(home);
        if (dup2(pipeEnds[1], STDOUT_FILENO) < 0 || dup2(pipeEnds[1], STDERR_FILENO) < 0)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return run;
    }
    run.started = true;
    std::string pending;
    const std::string name = std::filesystem::path(program).filename().string();
    for (;;) {
        pollfd ready { pipeEnds[0], POLLIN, 0 };
        const int polled = poll(&ready, 1, 5);
        const long peak = ReadStatusKb(child, name, "VmHWM");
        if (peak > run.peakKb)
            run.peakKb = peak;
        if (onPoll)
            onPoll(child);
        if (polled > 0) {
            char buffer[4096];
            const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            pending.append(buffer, static_cast<size_t>(got));
            for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                run.output += line + "\n";
                if (onLine)
                    onLine(line, child);
            }
        }
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed > timeLimitSeconds && !run.timedOut) {
            run.timedOut = true;
            kill(child, SIGKILL);
        }
    }
    close(pipeEnds[0]);
    run.output += pending;
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

// The last lines of a run's output, for an error message.
inline std::string OutputTail(const std::string& output, size_t characters = 600)
{
    return output.size() <= characters ? output : output.substr(output.size() - characters);
}

} // namespace Vorn::bench
