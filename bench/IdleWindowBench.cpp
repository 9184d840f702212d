// What an idle window costs: an 800 x 600 window on the desktop platform whose one widget drew
// once and does not change, its main loop run on the real clock for three seconds. The row's
// counters are the processor time of the whole process (every thread, the display's included)
// as a percentage of one core, whose goal is at most 3, and the frames presented per second. Runs on whatever SDL video driver is configured (offscreen when headless).

#include "VornAppFramework/app/PlatformWin.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/widgets/Widget.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/window/Window.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr int IdleSeconds = 3;
constexpr double GoalPercentOfOneCore = 3.0;

class StillPicture : public Vorn::Widget {
public:
    void Draw(Vorn::Graphics& g) override
    {
        g.SetColor(Vorn::Color(0x203050));
        g.FillRect(0, 0, width, height);
        g.SetColor(Vorn::Color(0xE0C040));
        g.FillRect(width / 4, height / 4, width / 2, height / 2);
    }
};

class CountingPlatform : public Vorn::PlatformWin {
public:
    using Vorn::PlatformWin::PlatformWin;
    bool RedrawDisplay(const Vorn::Rect* updateRect) override
    {
        ++presents;
        return Vorn::PlatformWin::RedrawDisplay(updateRect);
    }

    int presents = 0;
};

double ProcessCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_IdleWindowCpu(benchmark::State& state)
{
    Vorn::bench::SetGoal(state, "cpu_percent_of_one_core", GoalPercentOfOneCore, Vorn::bench::Bound::AtMost);
    // The platform ends the process when video cannot start; the row is skipped instead.
    Vorn::host::VideoScope video;
    if (!video.Started()) {
        Vorn::bench::SkipRow(state, "no video: " + video.Error());
        return;
    }
    auto workArea = Vorn::host::OverrideWorkArea(Vorn::host::WindowRect { 0, 0, 1280, 1024 });
    Vorn::VornAppBase app;
    app.companyName = "VornBench";
    app.productName = "IdleWindowBench" + std::to_string(::getpid());
    app.useAppDataFolder = false;
    app.width = 800;
    app.height = 600;
    auto counting = std::make_unique<CountingPlatform>(&app);
    CountingPlatform* platform = counting.get();
    app.platform = std::move(counting);
    platform->Init();
    if (platform->InitDisplay(true) != 0) {
        Vorn::bench::SkipRow(state, "no display");
        return;
    }
    platform->ShowWindow(Vorn::host::SW_SHOWNORMAL);
    StillPicture picture;
    picture.Resize(0, 0, app.width, app.height);
    app.widgetManager->AddWidget(&picture);
    app.ResetUpdateTimer(false);

    double cpuSeconds = 0.0;
    double wallSeconds = 0.0;
    int presents = 0;
    for (auto _ : state) {
        bool updated = false;
        // Past the first frame into the idle state.
        for (int pass = 0; pass < 200; ++pass)
            app.RunAppStep(updated);
        const int presentsBefore = platform->presents;
        const double cpuBefore = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::seconds(IdleSeconds);
        while (std::chrono::steady_clock::now() < end)
            app.RunAppStep(updated);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += ProcessCpuSeconds() - cpuBefore;
        presents += platform->presents - presentsBefore;
    }
    state.counters["cpu_percent_of_one_core"] = 100.0 * cpuSeconds / wallSeconds;
    state.counters["presents_per_second"] = presents / wallSeconds;

    app.widgetManager->RemoveWidget(&picture);
    platform->DestroyWindow();
}
BENCHMARK(BM_IdleWindowCpu)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
