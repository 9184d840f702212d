/*
 * Runs a manager over 1,000 counting widgets and checks what a frame costs in heap allocations and
 * draw calls. One test covers frames with nothing dirty, the other frames in which every widget is
 * marked dirty. Both draw once before the measured frames, so these follow a completed first draw.
 */
#include "VornAppFramework/widgets/WidgetManager.h"

#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/Widget.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Vorn {
namespace {

// Counts its draws.
class CountingWidget : public Widget {
public:
    void Draw(Graphics& /*g*/) override { ++draws; }
    int draws = 0;
};

// 50 top-level containers of 19 children each, 1,000 widgets, on the manager; the containers
// come last.
std::vector<std::unique_ptr<CountingWidget>> AddContainers(WidgetManager& manager)
{
    std::vector<std::unique_ptr<CountingWidget>> widgets;
    for (int top = 0; top < 50; ++top) {
        auto container = std::make_unique<CountingWidget>();
        // Fills the 800 by 600 screen in ten columns and five rows: container 23 lands at (240,
        // 240).
        container->Resize(top % 10 * 80, top / 10 * 120, 80, 120);
        manager.AddWidget(container.get());
        for (int child = 0; child < 19; ++child) {
            auto leaf = std::make_unique<CountingWidget>();
            // Positions are relative to the container, in four columns: child 18 sits at (40, 96).
            leaf->Resize(child % 4 * 20, child / 4 * 24, 20, 24);
            container->AddWidget(leaf.get());
            widgets.push_back(std::move(leaf));
        }
        // Pushed after its own leaves, so the front of the vector is a leaf of the first
        // container.
        widgets.push_back(std::move(container));
    }
    return widgets;
}

TEST(WidgetIdleFrame, UpdateAndRedrawWithNothingDirtyAllocateAndDrawNothing)
{
    MemoryImage screen;
    screen.Create(800, 600);
    WidgetManager manager(nullptr);
    manager.SetInputRects(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
    manager.screenImage = &screen;
    // Building the tree must register allocations, or the zero expected below could come from a
    // counter that sees nothing.
    test::StartCountingAllocations();
    std::vector<std::unique_ptr<CountingWidget>> widgets = AddContainers(manager);
    ASSERT_GT(test::StopCountingAllocations(), 0u) << "the counter sees the child lists grow";
    ASSERT_TRUE(manager.DrawScreen());
    for (auto& widget : widgets)
        widget->draws = 0;

    test::StartCountingAllocations();
    for (int frame = 0; frame < 10; ++frame) {
        manager.UpdateFrame();
        EXPECT_FALSE(manager.DrawScreen());
    }
    EXPECT_EQ(test::StopCountingAllocations(), 0u);
    for (auto& widget : widgets)
        EXPECT_EQ(widget->draws, 0);
    // Shows that the updates did reach a leaf, so the zero counts don't come from skipped frames.
    EXPECT_EQ(widgets.front()->updateCount, 10);
    manager.screenImage = nullptr;
}

TEST(WidgetIdleFrame, RedrawingEveryWidgetAllocatesNothing)
{
    // Each widget draws through a fresh copy of the screen's Graphics every frame, and a container
    // saves that copy's state around its own drawing.
    MemoryImage screen;
    screen.Create(800, 600);
    WidgetManager manager(nullptr);
    manager.SetInputRects(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
    manager.screenImage = &screen;
    std::vector<std::unique_ptr<CountingWidget>> widgets = AddContainers(manager);
    manager.MarkAllDirty();
    // This uncounted draw is the first of the 11 expected at the end; the ten counted frames add
    // the rest.
    ASSERT_TRUE(manager.DrawScreen());

    test::StartCountingAllocations();
    for (int frame = 0; frame < 10; ++frame) {
        manager.MarkAllDirty();
        EXPECT_TRUE(manager.DrawScreen());
    }
    EXPECT_EQ(test::StopCountingAllocations(), 0u);
    for (auto& widget : widgets)
        EXPECT_EQ(widget->draws, 11);
    manager.screenImage = nullptr;
}

} // namespace
} // namespace Vorn
