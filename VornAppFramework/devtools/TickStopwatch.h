#pragma once

#include <cstdint>

namespace Vorn {

// A millisecond stopwatch on the performance counter, driven by its owner. Main thread only.
class TickStopwatch {
public:
    TickStopwatch() = default;

    void Start();
    // Keeps the duration up to now; nothing when not running.
    void Stop();
    // While running, the time since Start; else the duration when it stopped (0 before any).
    double GetDuration();
    void Update();

    uint64_t startCount = 0;
    double durationMs = 0.0;
    bool running = false;
};

// The program's stopwatch, which the frame-rate overlay measures its seconds with.
extern TickStopwatch gFrameStopwatch;

} // namespace Vorn
