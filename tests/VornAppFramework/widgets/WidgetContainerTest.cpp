/*
 * Checks the widget tree: the order of the children, linking and unlinking, the update pass, hit
 * testing, flag masks and destruction. Most tests build a Scene, whose manager is the root
 * container and whose widgets write their events into one shared log, so the order of calls across
 * widgets can be compared as a list. Children are kept back to front by zOrder, and drawing order
 * and hit testing both follow from that. Setting up a tree writes to the log too, which is why it
 * is cleared before the step under test.
 */
#include "VornAppFramework/widgets/WidgetContainer.h"

#include "tests/VornAppFramework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::CallLog;
using test::LogWidget;
using test::Scene;

std::vector<std::string> NamesOf(const WidgetContainer& container)
{
    std::vector<std::string> names;
    // The cast is unchecked, so this may be called only on containers whose children are all
    // LogWidgets.
    for (Widget* child : container.widgets)
        names.push_back(static_cast<LogWidget*>(child)->name);
    return names;
}

TEST(WidgetContainer, ZOrderMovesKeepTheChildrenSortedAndTellTheMovedWidget)
{
    enum class Op { Add, Front, Back, Behind, InFront };
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, int>> children; // name and zOrder, back to front
        int movedZOrder;                                   // of "w", added last unless the row adds it
        Op op;
        const char* reference;                             // "x" names a widget that is not a child
        std::vector<std::string> expected;
    };
    // zOrder outranks the request: a move picks a place only among equals. Asked to stand in front
    // of a (0), w with order 5 goes to the back of the fives, just behind b. A row that lists "w"
    // moves an existing child; one that does not has it added.
    static const Row rows[] = {
        { "added goes frontmost among equals", { { "a", 0 }, { "b", 0 } }, 0, Op::Add, "", { "a", "b", "w" } },
        { "added goes behind a higher order", { { "a", 0 }, { "b", 5 } }, 0, Op::Add, "", { "a", "w", "b" } },
        { "added with the lowest order goes backmost", { { "a", 5 } }, 0, Op::Add, "", { "w", "a" } },
        { "added with the highest order goes frontmost", { { "a", 0 }, { "b", 5 } }, 9, Op::Add, "",
          { "a", "b", "w" } },
        { "to the front stays behind higher orders", { { "w", 0 }, { "a", 0 }, { "b", 5 } }, 0, Op::Front, "",
          { "a", "w", "b" } },
        { "to the back is backmost among equals", { { "a", 0 }, { "b", 0 }, { "w", 0 } }, 0, Op::Back, "",
          { "w", "a", "b" } },
        { "to the back stays in front of lower orders", { { "a", 0 }, { "w", 3 }, { "b", 5 } }, 3, Op::Back, "",
          { "a", "w", "b" } },
        { "behind a reference", { { "a", 0 }, { "b", 0 }, { "c", 0 }, { "w", 0 } }, 0, Op::Behind, "b",
          { "a", "w", "b", "c" } },
        { "in front of a reference", { { "w", 0 }, { "a", 0 }, { "b", 0 }, { "c", 0 } }, 0, Op::InFront, "a",
          { "a", "w", "b", "c" } },
        { "behind a non-child acts as to the front", { { "w", 0 }, { "a", 0 }, { "b", 0 } }, 0, Op::Behind, "x",
          { "a", "b", "w" } },
        { "in front of a lower reference joins its equals", { { "a", 0 }, { "b", 5 }, { "w", 5 } }, 5,
          Op::InFront, "a", { "a", "w", "b" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene;
        LogWidget* moved = nullptr;
        for (const auto& [name, order] : row.children) {
            LogWidget& child = scene.Add(name, 0, 0, 10, 10);
            // Add has already placed the child by the order it had then, so the list does not yet
            // reflect this value.
            child.zOrder = order;
            // Re-inserted so the order is the one the row lists, whatever insertion would make.
            scene.manager.widgets.remove(&child);
            scene.manager.widgets.push_back(&child);
            if (std::string(name) == "w")
                moved = &child;
        }
        LogWidget stranger(scene.log, "x");
        if (moved == nullptr) {
            // The scene owns the new widget but does not link it, so the AddWidget under test is
            // its first.
            scene.owned.push_back(std::make_unique<LogWidget>(scene.log, "w"));
            moved = scene.owned.back().get();
            moved->zOrder = row.movedZOrder;
        }
        // Stays null for rows without a reference. The loop below replaces it when a child bears
        // the name; no child is called "x", so the stranger remains.
        Widget* reference = std::string(row.reference) == "x" ? &stranger : nullptr;
        for (Widget* child : scene.manager.widgets) {
            if (static_cast<LogWidget*>(child)->name == row.reference)
                reference = child;
        }
        scene.log.clear();
        switch (row.op) {
        case Op::Add:
            scene.manager.AddWidget(moved);
            break;
        case Op::Front:
            scene.manager.BringToFront(moved);
            break;
        case Op::Back:
            scene.manager.BringToBack(moved);
            break;
        case Op::Behind:
            scene.manager.PutBehind(moved, reference);
            break;
        case Op::InFront:
            scene.manager.PutInFront(moved, reference);
            break;
        }
        EXPECT_EQ(NamesOf(scene.manager), row.expected);
        // A moved child is told once, even if it ends up where it was, as in the row where w stays
        // between a and b. Adding does not count as a move.
        const CallLog expectedLog = row.op == Op::Add ? CallLog {} : CallLog { "w.ZOrderChanged" };
        EXPECT_EQ(scene.log, expectedLog);
    }
}

TEST(WidgetContainer, ReorderingOrRemovingAStrangerChangesNothing)
{
    Scene scene;
    scene.Add("a", 0, 0, 10, 10);
    LogWidget& b = scene.Add("b", 0, 0, 10, 10);
    LogWidget stranger(scene.log, "x");
    scene.log.clear();
    // Each call would change the list or the log if it did not first check whose child the widget
    // is. Adding b again must not link it twice either.
    scene.manager.BringToBack(&stranger);
    scene.manager.PutBehind(&stranger, &b);
    scene.manager.RemoveWidget(&stranger);
    scene.manager.AddWidget(&b);
    EXPECT_EQ(NamesOf(scene.manager), (std::vector<std::string> { "a", "b" }));
    EXPECT_TRUE(scene.log.empty());
}

// Removes itself from its parent during its own update.
class SelfRemover : public LogWidget {
public:
    using LogWidget::LogWidget;
    void Update() override
    {
        // The base update comes first, as it writes the log line; after the removal the widget has
        // no parent any more.
        LogWidget::Update();
        parent->RemoveWidget(this);
    }
};

// Moves itself to the front of its parent during its own update.
class SelfRaiser : public LogWidget {
public:
    using LogWidget::LogWidget;
    void Update() override
    {
        LogWidget::Update();
        parent->BringToFront(this);
    }
};

TEST(WidgetContainer, UpdatePassVisitsEachWidgetOncePerFrameThroughRemovalsAndMoves)
{
    Scene scene;
    LogWidget& outer = scene.Add("outer", 0, 0, 100, 100);
    scene.Add("a", 0, 0, 10, 10, &outer);
    // This widget and the raiser belong to the test and not to the scene. Being declared after it,
    // they are destroyed before it.
    SelfRemover remover(scene.log, "removes");
    outer.AddWidget(&remover);
    SelfRaiser raiser(scene.log, "raises");
    outer.AddWidget(&raiser);
    scene.Add("b", 0, 0, 10, 10, &outer);
    scene.Add("last", 0, 0, 10, 10);
    for (Widget* widget : { static_cast<Widget*>(&outer), static_cast<Widget*>(&remover),
                            static_cast<Widget*>(&raiser) })
        static_cast<LogWidget*>(widget)->logUpdates = true;
    // Covers the widgets made by Add; the two local ones are not in this list and were switched on
    // above.
    for (const auto& owned : scene.owned)
        owned->logUpdates = true;
    scene.log.clear();

    scene.manager.UpdateFrame();
    // Raising moves "raises" behind b in the list while the pass is under way. b must still get
    // its turn, and "raises" must not be met a second time.
    const CallLog expected = { "outer.Update",  "a.Update", "removes.Update", "raises.Update",
                               "raises.ZOrderChanged", "b.Update", "last.Update" };
    EXPECT_EQ(scene.TakeLog(), expected);
    EXPECT_EQ(NamesOf(outer), (std::vector<std::string> { "a", "b", "raises" }));
    EXPECT_EQ(raiser.updateCount, 1);
    EXPECT_EQ(scene.manager.updateCount, 1);
}

TEST(WidgetContainer, FlagMasksDecideWhichWidgetsUpdateAndWhichMarkThemselvesDirty)
{
    Scene scene;
    LogWidget& behind = scene.Add("behind", 400, 0, 50, 50);
    LogWidget& restless = scene.Add("restless", 200, 0, 100, 100);
    LogWidget& modal = scene.Add("modal", 500, 0, 50, 50);
    LogWidget& frozen = scene.Add("frozen", 0, 0, 100, 100);
    LogWidget& inside = scene.Add("inside", 0, 0, 10, 10, &frozen);
    LogWidget& front = scene.Add("front", 600, 0, 30, 30);
    // Takes updating away from the widget and everything inside it, without touching its
    // neighbours.
    frozen.flagsRemove = WidgetFlag::Update;
    restless.flagsAdd = WidgetFlag::MarkDirty;
    // Takes updating away from what lies behind the modal widget, here "behind" and "restless".
    // "frozen" and "front" were added later and lie in front of it.
    scene.manager.SetBaseModal(&modal, 0, WidgetFlag::Update);
    scene.Settle();

    scene.manager.UpdateFrame();
    scene.manager.UpdateFrame();
    EXPECT_EQ(frozen.updateCount, 0) << "its own mask";
    EXPECT_EQ(inside.updateCount, 0) << "the mask holds for the whole subtree";
    EXPECT_EQ(behind.updateCount, 0) << "behind the modal widget";
    EXPECT_EQ(restless.updateCount, 0) << "also behind the modal widget";
    EXPECT_EQ(modal.updateCount, 2);
    EXPECT_EQ(front.updateCount, 2);
    // Marking dirty has its own flag, so a widget whose updates are withheld can still ask to be
    // redrawn in each frame.
    EXPECT_TRUE(restless.dirty);
    EXPECT_FALSE(behind.dirty);
    EXPECT_EQ(scene.manager.updateCount, 2);

    // The fractional pass runs under the same masks and leaves the frame count alone.
    class FractionWidget : public Widget {
    public:
        void UpdateF(float fraction) override { fractions.push_back(fraction); }
        std::vector<float> fractions;
    } fractional;
    // Added last, so it lies in front of the modal widget and keeps its updates.
    scene.manager.AddWidget(&fractional);
    scene.manager.UpdateFrameF(0.25f);
    EXPECT_EQ(fractional.fractions, (std::vector<float> { 0.25f }));
    EXPECT_EQ(scene.manager.updateCount, 2);
}

TEST(WidgetContainer, HitTestFindsTheDeepestFrontmostWidgetItsFlagsAllow)
{
    class ShapedWidget : public LogWidget {
    public:
        using LogWidget::LogWidget;
        // Only the left half belongs to it.
        bool IsPointVisible(int pointX, int /*pointY*/) override { return pointX < width / 2; }
    };
    struct Row {
        const char* name;
        int pointX;
        int pointY;
        const char* expected; // "" for none
        int relX;
        int relY;
    };
    // The child reaches to 259 but its parent ends at 199, so (250, 250) belongs to the back. With
    // insets of 5, (402, 2) is 2 pixels into the widget and misses it. The disabled widget yields
    // no hit but does not let the point through, and the relative position is then the point in
    // the manager itself.
    static const Row rows[] = {
        { "child of the front widget", 115, 115, "child", 5, 5 },
        { "front widget around its child", 105, 105, "front", 5, 5 },
        { "child part outside its parent", 250, 250, "back", 250, 250 },
        { "mouse-invisible widget lets the point through to the one behind", 350, 50, "back", 350, 50 },
        { "child of a mouse-invisible widget", 305, 5, "inner", 5, 5 },
        { "inside the insets", 402, 2, "back", 402, 2 },
        { "inside the inset rectangle", 410, 10, "inset", 10, 10 },
        { "transparent half", 530, 10, "back", 530, 10 },
        { "visible half", 510, 10, "shaped", 10, 10 },
        { "hidden widget", 610, 10, "back", 610, 10 },
        { "disabled widget blocks the point", 10, 410, "", 10, 410 },
        { "children not hit, the container as a whole is", 110, 410, "sealed", 10, 10 },
        { "mouse not allowed", 210, 410, "back", 210, 410 },
    };
    Scene scene;
    // Covers the whole screen behind the others, so a point that is let through ends here and the
    // test can tell it from a blocked one.
    scene.Add("back", 0, 0, 640, 480);
    LogWidget& front = scene.Add("front", 100, 100, 100, 100);
    scene.Add("child", 10, 10, 150, 150, &front);
    LogWidget& glass = scene.Add("glass", 300, 0, 100, 100);
    glass.mouseVisible = false;
    scene.Add("inner", 0, 0, 10, 10, &glass);
    LogWidget& inset = scene.Add("inset", 400, 0, 50, 50);
    inset.insets = Insets(5, 5, 5, 5);
    // Add makes plain LogWidgets, so this one is built by hand and handed to the scene, which then
    // owns it like the rest.
    scene.owned.push_back(std::make_unique<ShapedWidget>(scene.log, "shaped"));
    scene.owned.back()->Resize(500, 0, 40, 40);
    scene.manager.AddWidget(scene.owned.back().get());
    scene.Add("hidden", 600, 0, 40, 40).SetVisible(false);
    scene.Add("disabled", 0, 400, 50, 50).SetDisabled(true);
    LogWidget& sealed = scene.Add("sealed", 100, 400, 50, 50);
    sealed.hitChildren = false;
    scene.Add("sealedChild", 0, 0, 50, 50, &sealed);
    scene.Add("deaf", 200, 400, 50, 50).flagsRemove = WidgetFlag::AllowMouse;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // No row expects -1, so an output left unwritten would be noticed, also in the row without
        // a hit.
        int relX = -1;
        int relY = -1;
        Widget* hit = scene.manager.GetWidgetAt(row.pointX, row.pointY, &relX, &relY);
        EXPECT_EQ(hit != nullptr ? static_cast<LogWidget*>(hit)->name : "", row.expected);
        EXPECT_EQ(relX, row.relX);
        EXPECT_EQ(relY, row.relY);
    }
}

TEST(WidgetContainer, IsBelowFollowsDrawingOrderThroughTheTree)
{
    Scene scene;
    LogWidget& a = scene.Add("a", 0, 0, 10, 10);
    LogWidget& a1 = scene.Add("a1", 0, 0, 10, 10, &a);
    LogWidget& b = scene.Add("b", 0, 0, 10, 10);
    LogWidget stranger(scene.log, "x");
    // The answer depends on which of the two the drawing walk meets first: true if it is the first
    // argument. If neither is in the tree, or both are the same widget, it is false.
    EXPECT_TRUE(scene.manager.IsBelow(&a, &a1)) << "a parent before its children";
    EXPECT_TRUE(scene.manager.IsBelow(&a1, &b)) << "a child of a back widget before a front widget";
    EXPECT_FALSE(scene.manager.IsBelow(&b, &a1));
    EXPECT_TRUE(scene.manager.IsBelow(&b, &stranger)) << "only a is met";
    EXPECT_FALSE(scene.manager.IsBelow(&a1, &a1)) << "not below itself";
    EXPECT_FALSE(scene.manager.IsBelow(&stranger, &stranger));
}

TEST(WidgetContainer, DestroyedLinkedWidgetLeavesItsParentAndEveryManagerSlot)
{
    Scene scene;
    LogWidget& outer = scene.Add("outer", 0, 0, 200, 200);
    // Held outside the scene's own list so that the test can destroy it alone, while it is still
    // linked.
    auto doomed = std::make_unique<LogWidget>(scene.log, "doomed");
    doomed->Resize(10, 10, 50, 50);
    doomed->wantsFocus = true;
    outer.AddWidget(doomed.get());
    // A child of the doomed widget but owned by the scene, so it survives and must be left without
    // parent and manager.
    LogWidget& orphan = scene.Add("orphan", 0, 0, 10, 10, doomed.get());
    WidgetManager& manager = scene.manager;
    manager.defaultTabWidget = doomed.get();
    // The move sets overWidget, the press sets lastDownWidget and, because of wantsFocus, the
    // focus, and the touch fills slot 4.
    manager.MouseMove(20, 20);
    manager.MouseDown(20, 20, 1);
    manager.TouchEvent(0, 4, 30, 30);
    // If a slot were empty already, finding it null after the destruction would prove nothing, so
    // the test stops here in that case.
    ASSERT_EQ(manager.overWidget, doomed.get());
    ASSERT_EQ(manager.lastDownWidget, doomed.get());
    ASSERT_EQ(manager.focusWidget, doomed.get());
    ASSERT_EQ(manager.GetTouchSlot(4)->widget, doomed.get());
    scene.log.clear();

    doomed.reset();
    EXPECT_EQ(manager.overWidget, nullptr);
    EXPECT_EQ(manager.lastDownWidget, nullptr);
    EXPECT_EQ(manager.focusWidget, nullptr);
    EXPECT_EQ(manager.defaultTabWidget, nullptr);
    EXPECT_EQ(manager.GetTouchSlot(4)->widget, nullptr);
    EXPECT_TRUE(outer.widgets.empty());
    EXPECT_EQ(orphan.parent, nullptr);
    EXPECT_EQ(orphan.manager, nullptr);

    // Events after the destruction reach nothing freed.
    manager.MouseMove(25, 25);
    manager.MouseUp(25, 25, 1);
    manager.TouchEvent(2, 4, 30, 30);
    manager.KeyChar(9);
    EXPECT_EQ(scene.TakeLog(), (CallLog { "outer.MouseEnter", "outer.MouseMove(25,25)" }));
}

TEST(WidgetContainer, ManagerDestroyedFirstLeavesItsWidgetsParentless)
{
    CallLog log;
    // Declared outside the inner block, so both widgets outlive the manager they are linked to.
    LogWidget top(log, "top");
    LogWidget child(log, "child");
    {
        WidgetManager manager(nullptr);
        manager.AddWidget(&top);
        top.AddWidget(&child);
        ASSERT_EQ(child.manager, &manager);
    }
    EXPECT_EQ(top.parent, nullptr);
    EXPECT_EQ(top.manager, nullptr);
    EXPECT_EQ(child.manager, nullptr);
    // Only the link to the manager is cut. The subtree stays together, but every widget in it
    // forgets the manager.
    EXPECT_EQ(child.parent, &top);
}

TEST(WidgetContainer, AddingALinkedWidgetMovesItAndAnAncestorIsRefused)
{
    Scene scene;
    LogWidget& first = scene.Add("first", 0, 0, 100, 100);
    LogWidget& second = scene.Add("second", 100, 0, 100, 100);
    LogWidget& child = scene.Add("child", 0, 0, 10, 10, &first);
    // The child is still linked to "first"; AddWidget unlinks it there, so it never has two
    // parents.
    second.AddWidget(&child);
    EXPECT_TRUE(first.widgets.empty());
    EXPECT_EQ(child.parent, &second);
    // "second" is the child's parent, so linking it below the child would make a ring that no walk
    // through the tree could leave. The call leaves both links as they were.
    child.AddWidget(&second);
    EXPECT_EQ(second.parent, &scene.manager);
    EXPECT_TRUE(child.widgets.empty());
}

TEST(WidgetContainer, RemoveAllTakesEveryChildAndDeletesWhenAsked)
{
    CallLog log;
    WidgetManager manager(nullptr);
    auto* outer = new LogWidget(log, "outer");
    auto* inner = new LogWidget(log, "inner");
    outer->AddWidget(inner);
    manager.AddWidget(outer);
    // Deletes "outer" and the nested "inner" as well, so neither pointer may be used after this
    // line.
    manager.RemoveAllWidgets(true, true);
    EXPECT_TRUE(manager.widgets.empty());
    // Both were deleted: the sanitizer reports a leak otherwise.
}

TEST(WidgetContainer, AppEventsReachChildrenRemovedDuringTheBroadcast)
{
    class Remover : public LogWidget {
    public:
        using LogWidget::LogWidget;
        int OnAppEvent(int code, AppRequest& request) override
        {
            Add("AppEvent" + test::Args({ code }));
            // "second" has no victim, which matters because its parent is already gone when the
            // event reaches it.
            if (victim != nullptr)
                parent->RemoveWidget(victim);
            request.answer = 7;
            return LogWidget::OnAppEvent(code, request);
        }
        Widget* victim = nullptr;
    };
    Scene scene;
    Remover first(scene.log, "first");
    Remover second(scene.log, "second");
    scene.manager.AddWidget(&first);
    scene.manager.AddWidget(&second);
    first.victim = &second;
    scene.log.clear();
    AppRequest request;
    // The result is the answer left in the request. "second" is no longer a child when its turn
    // comes, yet it must be called, so the broadcast cannot depend on the live list.
    EXPECT_EQ(scene.manager.OnAppEvent(42, request), 7);
    EXPECT_EQ(scene.log, (CallLog { "first.AppEvent(42)", "second.AppEvent(42)" }));
}

} // namespace
} // namespace Vorn
