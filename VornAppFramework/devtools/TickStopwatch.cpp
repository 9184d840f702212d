#include "VornAppFramework/devtools/TickStopwatch.h"

#include "host/time/Time.h"

namespace Vorn {

TickStopwatch gFrameStopwatch;

void TickStopwatch::Start()
{
    running = true;
    startCount = host::PerformanceCounter();
}

void TickStopwatch::Stop()
{
    if (!running)
        return;
    Update();
    running = false;
}

double TickStopwatch::GetDuration()
{
    if (running)
        Update();
    return durationMs;
}

void TickStopwatch::Update()
{
    const uint64_t frequency = host::PerformanceFrequency();
    if (frequency == 0)
        return;
    // Whole counts times 1000 first, so no precision is lost before the one division.
    const uint64_t elapsed = host::PerformanceCounter() - startCount;
    durationMs = static_cast<double>(elapsed * 1000u) / static_cast<double>(frequency);
}

} // namespace Vorn
