#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/Widget.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Vorn::Color;
using Vorn::Graphics;
using Vorn::Rect;
using Vorn::Widget;
using Vorn::WidgetManager;

// Fills its rectangle, so a redraw touches the screen's pixels; counts its draws.
class FilledWidget : public Widget {
public:
    explicit FilledWidget(uint32_t colour) : fill(colour) {}
    void Draw(Graphics& g) override
    {
        ++draws;
        g.SetColor(fill);
        g.FillRect(0, 0, width, height);
    }

    Color fill;
    int64_t draws = 0;
};

// 1,000 widgets: 50 top-level containers tiling an 800 x 600 screen, 19 leaves in each, and in
// front of them a chain of 10 widgets each nested in the one before.
class WidgetScene {
public:
    static constexpr int ChainDepth = 10;

    WidgetScene()
    {
        screen.Create(800, 600);
        manager.SetInputRects(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
        manager.screenImage = &screen;
        for (int top = 0; top < 50; ++top) {
            FilledWidget& container = Make(0xFF203040u + static_cast<uint32_t>(top));
            container.Resize(top % 10 * 80, top / 10 * 120, 80, 120);
            manager.AddWidget(&container);
            for (int child = 0; child < 19; ++child) {
                FilledWidget& leaf = Make(0xFF406080u + static_cast<uint32_t>(child));
                leaf.Resize(child % 4 * 20, child / 4 * 24, 20, 24);
                container.AddWidget(&leaf);
                leaves.push_back(&leaf);
            }
        }
        Vorn::WidgetContainer* parent = &manager;
        for (int level = 0; level < ChainDepth; ++level) {
            FilledWidget& link = Make(0xFF808080u);
            link.Resize(level == 0 ? 400 : 2, level == 0 ? 300 : 2, 200 - 4 * level, 200 - 4 * level);
            link.hasAlpha = true;
            parent->AddWidget(&link);
            parent = &link;
            deepest = &link;
        }
        manager.MarkAllDirty();
        manager.DrawScreen();
    }
    ~WidgetScene() { manager.screenImage = nullptr; }
    WidgetScene(const WidgetScene&) = delete;
    WidgetScene& operator=(const WidgetScene&) = delete;

    int64_t TotalDraws() const
    {
        int64_t total = 0;
        for (const auto& widget : owned)
            total += widget->draws;
        return total;
    }

    Vorn::MemoryImage screen;
    WidgetManager manager { nullptr };
    std::vector<std::unique_ptr<FilledWidget>> owned;
    std::vector<FilledWidget*> leaves;
    FilledWidget* deepest = nullptr;

private:
    FilledWidget& Make(uint32_t colour)
    {
        owned.push_back(std::make_unique<FilledWidget>(colour));
        return *owned.back();
    }
};

// One logic frame and one redraw with a single leaf marked dirty: its container, and whatever
// overlaps it, is redrawn whole.
void BM_WidgetFrameOneDirty(benchmark::State& state)
{
    WidgetScene scene;
    const int64_t drawsBefore = scene.TotalDraws();
    size_t next = 0;
    for (auto _ : state) {
        scene.leaves[next]->MarkDirty();
        next = (next + 7) % scene.leaves.size();
        scene.manager.UpdateFrame();
        benchmark::DoNotOptimize(scene.manager.DrawScreen());
    }
    state.counters["widgets_drawn_per_frame"] = benchmark::Counter(
        static_cast<double>(scene.TotalDraws() - drawsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WidgetFrameOneDirty);

// The idle frame: nothing dirty, so the redraw touches no widget and no pixel.
void BM_WidgetFrameIdle(benchmark::State& state)
{
    WidgetScene scene;
    const int64_t drawsBefore = scene.TotalDraws();
    for (auto _ : state) {
        scene.manager.UpdateFrame();
        if (scene.manager.DrawScreen()) {
            state.SkipWithError("an idle frame drew");
            break;
        }
    }
    state.counters["widgets_drawn_per_frame"] = benchmark::Counter(
        static_cast<double>(scene.TotalDraws() - drawsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WidgetFrameIdle);

// A mouse move between two points of the innermost of 10 nested widgets: the hit test descends
// all ten levels and the innermost widget gets its move.
void BM_WidgetMouseMoveNested(benchmark::State& state)
{
    WidgetScene scene;
    const Rect target = scene.deepest->GetAbsRect();
    const int firstX = target.x + 1;
    const int secondX = target.x + 2;
    const int pointY = target.y + 1;
    scene.manager.MouseMove(firstX, pointY);
    if (scene.manager.overWidget != scene.deepest)
        state.SkipWithError("the pointer is not over the innermost widget");
    bool flip = false;
    for (auto _ : state) {
        scene.manager.MouseMove(flip ? firstX : secondX, pointY);
        flip = !flip;
    }
}
BENCHMARK(BM_WidgetMouseMoveNested);

} // namespace
