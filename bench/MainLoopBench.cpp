#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/SysFont.h"
#include "VornAppFramework/widgets/ButtonListener.h"
#include "VornAppFramework/widgets/Checkbox.h"
#include "VornAppFramework/widgets/CheckboxListener.h"
#include "VornAppFramework/widgets/Dialog.h"
#include "VornAppFramework/widgets/DialogListener.h"
#include "VornAppFramework/widgets/EditListener.h"
#include "VornAppFramework/widgets/EditWidget.h"
#include "VornAppFramework/widgets/ListListener.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/time/Time.h"

#include "bench/BenchSupport.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vorn::InputEventType::Char;
using Vorn::InputEventType::KeyDown;
using Vorn::InputEventType::KeyUp;
using Vorn::InputEventType::LeftDown;
using Vorn::InputEventType::LeftUp;
using Vorn::InputEventType::MouseMove;

// Far from 0, which the update clock takes for "never read".
constexpr uint32_t StartMs = 100000;
constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;

// One pass of the main loop with an empty widget manager on the test clock, whose sleeps cost
// nothing: the loop's own cost per pass, averaged over pumping, updating, redrawing and sleeping.
void BM_MainLoopPass(benchmark::State& state)
{
    Vorn::host::TestClock clock(StartMs);
    auto clockScope = Vorn::host::InstallTestClock(clock);
    Vorn::VornAppBase app;
    app.ResetUpdateTimer(false);
    bool updated = false;
    // Past the first frames and the first present, into the steady state.
    for (int pass = 0; pass < 10000; ++pass)
        app.RunAppStep(updated);

    Vorn::test::StartCountingAllocations();
    const int32_t updatesBefore = app.updateCount;
    for (auto _ : state)
        benchmark::DoNotOptimize(app.RunAppStep(updated));
    const size_t allocations = Vorn::test::StopCountingAllocations();

    state.counters["allocs_per_pass"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["updates_per_pass"] =
        benchmark::Counter(app.updateCount - updatesBefore, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MainLoopPass);

// A platform without a window: every frame counts as presented, so the loop never takes the
// display for lost.
class WindowlessPlatform : public Vorn::Platform {
public:
    using Vorn::Platform::Platform;
    bool RedrawDisplay(const Vorn::Rect*) override { return true; }
};

class WindowlessApp : public Vorn::VornAppBase {
public:
    WindowlessApp() { platform = std::make_unique<WindowlessPlatform>(this); }
};

// Hears every control of the dialog and does nothing, so no click closes it.
class QuietListener : public Vorn::DialogListener,
                      public Vorn::ButtonListener,
                      public Vorn::ListListener,
                      public Vorn::EditListener,
                      public Vorn::CheckboxListener {
public:
    virtual ~QuietListener() = default;
    void DialogButtonPress(int, int) override {}
    void DialogButtonDepress(int, int) override {}
};

constexpr int DialogId = 7;
constexpr int CheckboxCount = 3;

// The shipped DejaVu faces, set up once for the whole program.
bool ShippedFacesReady()
{
    static const bool configured = Vorn::bench::UseShippedFonts();
    return configured;
}

// A 16 x 16 box, opaque edge and half-transparent inside, with a mark when checked.
std::unique_ptr<Vorn::MemoryImage> CheckboxImage(bool checked)
{
    std::vector<uint32_t> pixels(16 * 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool edge = x == 0 || y == 0 || x == 15 || y == 15;
            const bool mark = checked && (x == y || x == 15 - y);
            pixels[static_cast<size_t>(y * 16 + x)] = edge || mark ? 0xFF202020u : 0x80F0F0F0u;
        }
    }
    auto image = std::make_unique<Vorn::MemoryImage>(nullptr);
    image->SetBits(std::move(pixels), 16, 16);
    return image;
}

// The controls of an options dialog, laid out inside a 500 x 400 dialog at (150, 100): a list of
// 30 lines, an edit field, three checkboxes, and the dialog's own Ok and Cancel buttons. They
// outlive the application, which owns the dialog.
struct DialogControls {
    DialogControls()
        : font("DejaVu Sans", 10),
          unchecked(CheckboxImage(false)), checked(CheckboxImage(true)),
          list(std::make_unique<Vorn::ListWidget>(1, &font, &listener)),
          edit(std::make_unique<Vorn::EditWidget>(2, &listener))
    {
        for (int i = 0; i < 30; ++i)
            list->AddLine(Vorn::DualString(("Level " + std::to_string(i + 1) + ": the lunch rush").c_str()), false);
        list->Resize(24, 60, 260, 220);
        edit->SetFont(&font);
        edit->Resize(300, 60, 176, 24);
        for (int i = 0; i < CheckboxCount; ++i) {
            boxes[static_cast<size_t>(i)] =
                std::make_unique<Vorn::Checkbox>(unchecked.get(), checked.get(), 3 + i, &listener);
            boxes[static_cast<size_t>(i)]->Resize(300, 110 + 40 * i, 16, 16);
        }
    }

    // A new dialog holding the controls; the caller hands it to the application.
    Vorn::Dialog* MakeDialog()
    {
        auto* dialog = new Vorn::Dialog(nullptr, nullptr, DialogId, true, "Options", "", "", 2);
        dialog->dialogListener = &listener;
        dialog->SetHeaderFont(&font);
        dialog->SetLinesFont(&font);
        dialog->SetButtonFont(&font);
        dialog->Resize(150, 100, 500, 400);
        dialog->initialFocusWidget = edit.get();
        dialog->AddWidget(list.get());
        dialog->AddWidget(edit.get());
        for (auto& box : boxes)
            dialog->AddWidget(box.get());
        return dialog;
    }

    QuietListener listener;
    Vorn::SysFont font;
    std::unique_ptr<Vorn::MemoryImage> unchecked;
    std::unique_ptr<Vorn::MemoryImage> checked;
    std::unique_ptr<Vorn::ListWidget> list;
    std::unique_ptr<Vorn::EditWidget> edit;
    std::array<std::unique_ptr<Vorn::Checkbox>, CheckboxCount> boxes;
};

// The input of one pass of a 32-pass cycle, in screen coordinates: the pointer moves every pass
// and a key is typed every pass (twelve letters, then backspaces that take them away again);
// every eighth pass clicks, in turn, the edit field, two checkboxes and a line of the list.
void PostPassInput(Vorn::VornAppBase& app, int pass)
{
    const int phase = pass % 32;
    const int mouseX = 160 + (pass * 37) % 480;
    const int mouseY = 110 + (pass * 23) % 380;
    app.PostInputEvent(MouseMove, 0, mouseX, mouseY, nullptr);

    struct Click {
        int phase;
        int x;
        int y;
    };
    static const Click clicks[] = {
        { 0, 150 + 380, 100 + 70 },       // the edit field
        { 8, 150 + 306, 100 + 116 },      // the first checkbox
        { 16, 150 + 306, 100 + 156 },     // the second checkbox
        { 24, 150 + 100, 100 + 100 },     // a line of the list
    };
    for (const Click& click : clicks) {
        if (click.phase == phase) {
            app.PostInputEvent(MouseMove, 0, click.x, click.y, nullptr);
            app.PostInputEvent(LeftDown, 0, click.x, click.y, nullptr);
            app.PostInputEvent(LeftUp, 0, click.x, click.y, nullptr);
        }
    }

    constexpr int Backspace = 8;
    if (phase >= 1 && phase <= 12) {
        const int letter = 'A' + (pass / 32 + phase) % 26;
        app.PostInputEvent(KeyDown, letter, 0, 0, nullptr);
        app.PostInputEvent(Char, letter - 'A' + 'a', 0, 0, nullptr);
        app.PostInputEvent(KeyUp, letter, 0, 0, nullptr);
    } else if (phase >= 13 && phase <= 25) {
        app.PostInputEvent(KeyDown, Backspace, 0, 0, nullptr);
        app.PostInputEvent(KeyUp, Backspace, 0, 0, nullptr);
    }
}

// One pass of the main loop (pump and dispatch the input, then step until an update has run,
// redrawing and sleeping on the way) over an options dialog on an 800 x 600 screen, with mouse
// moves, clicks and keys posted before every pass, on the test clock. Counts every allocation of
// the passes.
void BM_MainLoopPassDialogWithInput(benchmark::State& state)
{
    if (!ShippedFacesReady()) {
        state.SkipWithError("the shipped fonts or the font configuration are missing (VORN_SOURCE_ROOT)");
        return;
    }
    Vorn::host::TestClock clock(StartMs);
    auto clockScope = Vorn::host::InstallTestClock(clock);
    DialogControls controls;
    Vorn::MemoryImage screen(nullptr);
    screen.SetBits(Vorn::bench::NoisyBackground(static_cast<size_t>(ScreenWidth) * ScreenHeight), ScreenWidth,
                   ScreenHeight);
    WindowlessApp app;
    app.widgetManager->SetInputRects(Vorn::Rect(0, 0, ScreenWidth, ScreenHeight),
                                     Vorn::Rect(0, 0, ScreenWidth, ScreenHeight));
    app.widgetManager->screenImage = &screen;
    app.AddDialog(DialogId, controls.MakeDialog());
    app.ResetUpdateTimer(false);

    // Two whole input cycles first: fonts cache their glyphs and the lists reach their sizes.
    int pass = 0;
    for (; pass < 64; ++pass) {
        PostPassInput(app, pass);
        app.UpdateAppUntilChange();
    }

    const int32_t updatesBefore = app.updateCount;
    size_t allocations = 0;
    for (auto _ : state) {
        Vorn::test::StartCountingAllocations();
        PostPassInput(app, pass++);
        app.UpdateAppUntilChange();
        allocations += Vorn::test::StopCountingAllocations();
    }

    state.counters["allocs_per_pass"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["updates_per_pass"] =
        benchmark::Counter(app.updateCount - updatesBefore, benchmark::Counter::kAvgIterations);
    app.KillDialog(DialogId);
    app.ProcessDelayedDeletes();
    app.widgetManager->screenImage = nullptr;
}
BENCHMARK(BM_MainLoopPassDialogWithInput);

// Runs the real main loop until ten seconds of wall time have passed.
class IdleApp : public Vorn::VornAppBase {
public:
    void UpdateFrames() override
    {
        VornAppBase::UpdateFrames();
        if (Vorn::host::TickCountMs() - startMs >= 10000)
            shutdown = true;
    }

    uint32_t startMs = Vorn::host::TickCountMs();
};

// Ten seconds of idle running on the real clock: the loop must sleep between updates, never
// spin, so the process should use only a small fraction of one CPU second.
void BM_MainLoopIdleTenSeconds(benchmark::State& state)
{
    double cpuSeconds = 0.0;
    int32_t updates = 0;
    for (auto _ : state) {
        IdleApp app;
        app.ResetUpdateTimer(false);
        const std::clock_t cpuStart = std::clock();
        app.MainLoop();
        cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        updates = app.updateCount;
    }
    state.counters["cpu_seconds"] = cpuSeconds;
    state.counters["updates"] = updates;
}
BENCHMARK(BM_MainLoopIdleTenSeconds)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
