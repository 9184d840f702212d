#pragma once

#include "tests/VornAppFramework/widgets/WidgetTestSupport.h"

#include <vector>

// Scripts of window input with the widget calls they must produce. The scripted path feeds the
// widget manager the calls the application's input loop makes for each event (a mouse move before
// every button event, activation as focus change plus capture release); the window test posts the
// same events into SDL's queue and lets the application dispatch them.

namespace Vorn::test {

enum class StepKind {
    Move,       // a: x, b: y
    Press,      // a: x, b: y, c: signed click count (1, 2, -1, -2, 3)
    Release,    // a: x, b: y, c: 1, -1 or 3
    Wheel,      // a: notches
    KeyDown,    // a: virtual key
    KeyUp,      // a: virtual key
    Char,       // a: character; the window turns Tab's key-down into it by itself
    Deactivate, // the window loses the input focus
    Activate,   // and gets it back
};

struct ScriptStep {
    StepKind kind;
    int a = 0;
    int b = 0;
    int c = 0;
};

struct InputScript {
    const char* name;
    void (*build)(Scene&);
    std::vector<ScriptStep> steps;
    CallLog expected;
};

// A button at (100, 100, 100, 50) and another widget at (300, 100, 100, 50).
inline void TwoButtons(Scene& scene)
{
    scene.Add("button", 100, 100, 100, 50);
    scene.Add("other", 300, 100, 100, 50);
}

// A text field that takes the focus on a click at (300, 100, 100, 50), a button at
// (100, 100, 100, 50), and a dock that receives Ctrl+Tab's character.
inline void FieldAndDock(Scene& scene)
{
    scene.Add("button", 100, 100, 100, 50);
    LogWidget& field = scene.Add("field", 300, 100, 100, 50);
    field.wantsFocus = true;
    scene.manager.defaultTabWidget = &scene.Add("dock", 0, 400, 640, 80);
}

inline const std::vector<InputScript>& MouseAndKeyScripts()
{
    using S = StepKind;
    static const std::vector<InputScript> scripts = {
        { "a press keeps its widget through a drag off and back on, the release enters what is under it",
          TwoButtons,
          { { S::Move, 110, 110 }, { S::Press, 110, 110, 1 }, { S::Move, 250, 110 }, { S::Move, 120, 120 },
            { S::Move, 320, 110 }, { S::Release, 320, 110, 1 } },
          { "button.MouseEnter", "button.MouseMove(10,10)", "button.MouseDown(10,10,0,1)", "button.MouseDrag(150,10)",
            "button.MouseLeave", "button.MouseDrag(20,20)", "button.MouseEnter", "button.MouseDrag(220,10)",
            "button.MouseLeave", "button.MouseDrag(220,10)", "button.MouseUp(220,10,0,1)", "other.MouseEnter",
            "other.MouseMove(20,10)" } },
        { "a second button pressed during a capture goes to the capturing widget, relative to it", TwoButtons,
          { { S::Move, 110, 110 }, { S::Press, 110, 110, 1 }, { S::Move, 310, 110 }, { S::Press, 310, 110, -1 },
            { S::Release, 310, 110, 1 }, { S::Release, 310, 110, -1 } },
          { "button.MouseEnter", "button.MouseMove(10,10)", "button.MouseDown(10,10,0,1)", "button.MouseDrag(210,10)",
            "button.MouseLeave", "button.MouseDrag(210,10)", "button.MouseDown(210,10,1,1)", "button.MouseDrag(210,10)",
            "button.MouseUp(210,10,0,1)", "button.MouseDrag(210,10)", "button.MouseUp(210,10,1,1)", "other.MouseEnter",
            "other.MouseMove(10,10)" } },
        { "a press on empty space dragged across widgets reaches none of them until the release", TwoButtons,
          { { S::Move, 50, 50 }, { S::Press, 50, 50, 1 }, { S::Move, 110, 110 }, { S::Move, 320, 110 },
            { S::Release, 320, 110, 1 } },
          { "other.MouseEnter", "other.MouseMove(20,10)" } },
        { "double clicks count 2 and right clicks count negative", TwoButtons,
          { { S::Move, 110, 110 }, { S::Press, 110, 110, 1 }, { S::Release, 110, 110, 1 }, { S::Press, 110, 110, 2 },
            { S::Release, 110, 110, 1 }, { S::Press, 110, 110, -1 }, { S::Release, 110, 110, -1 },
            { S::Press, 110, 110, -2 }, { S::Release, 110, 110, -1 }, { S::Press, 110, 110, 3 },
            { S::Release, 110, 110, 3 } },
          { "button.MouseEnter", "button.MouseMove(10,10)", "button.MouseDown(10,10,0,1)", "button.MouseDrag(10,10)",
            "button.MouseUp(10,10,0,1)", "button.MouseDown(10,10,0,2)", "button.MouseDrag(10,10)",
            "button.MouseUp(10,10,0,1)", "button.MouseDown(10,10,1,1)", "button.MouseDrag(10,10)",
            "button.MouseUp(10,10,1,1)", "button.MouseDown(10,10,1,2)", "button.MouseDrag(10,10)",
            "button.MouseUp(10,10,1,1)", "button.MouseDown(10,10,2,1)", "button.MouseDrag(10,10)",
            "button.MouseUp(10,10,2,1)" } },
        { "the wheel turns the focus widget, not the one under the pointer", FieldAndDock,
          { { S::Press, 310, 110, 1 }, { S::Release, 310, 110, 1 }, { S::Move, 110, 110 }, { S::Wheel, 2 },
            { S::Wheel, -1 } },
          { "field.MouseEnter", "field.MouseMove(10,10)", "field.GotFocus", "field.MouseDown(10,10,0,1)",
            "field.MouseDrag(10,10)", "field.MouseUp(10,10,0,1)", "field.MouseLeave", "button.MouseEnter",
            "button.MouseMove(10,10)", "field.MouseWheel(2)", "field.MouseWheel(-1)" } },
        { "Ctrl+Tab: the key-down reaches the focus widget, the character goes to the dock, the key-up nowhere",
          FieldAndDock,
          { { S::Press, 310, 110, 1 }, { S::Release, 310, 110, 1 }, { S::KeyDown, 17 }, { S::KeyDown, 9 },
            { S::Char, 9 }, { S::KeyUp, 9 }, { S::KeyUp, 17 }, { S::KeyDown, 9 }, { S::Char, 9 }, { S::KeyUp, 9 } },
          { "field.MouseEnter", "field.MouseMove(10,10)", "field.GotFocus", "field.MouseDown(10,10,0,1)",
            "field.MouseDrag(10,10)", "field.MouseUp(10,10,0,1)", "field.KeyDown(17)", "field.KeyDown(9)",
            "dock.KeyChar(9)", "field.KeyUp(17)", "field.KeyDown(9)", "field.KeyChar(9)", "field.KeyUp(9)" } },
        { "deactivating releases the held keys, then the focus; reactivating gives it back", FieldAndDock,
          { { S::Press, 310, 110, 1 }, { S::Release, 310, 110, 1 }, { S::KeyDown, 16 }, { S::KeyDown, 65 },
            { S::Deactivate }, { S::Activate } },
          { "field.MouseEnter", "field.MouseMove(10,10)", "field.GotFocus", "field.MouseDown(10,10,0,1)",
            "field.MouseDrag(10,10)", "field.MouseUp(10,10,0,1)", "field.KeyDown(16)", "field.KeyDown(65)",
            "field.KeyUp(16)", "field.KeyUp(65)", "field.LostFocus", "field.GotFocus" } },
        { "deactivating during a press releases the capture", TwoButtons,
          { { S::Move, 110, 110 }, { S::Press, 110, 110, 1 }, { S::Move, 130, 120 }, { S::Deactivate },
            { S::Activate }, { S::Move, 320, 110 } },
          { "button.MouseEnter", "button.MouseMove(10,10)", "button.MouseDown(10,10,0,1)", "button.MouseDrag(30,20)",
            "button.MouseUp(30,20,0,1)", "button.MouseLeave", "other.MouseEnter", "other.MouseMove(20,10)" } },
    };
    return scripts;
}

// Feeds one step the way the application's input loop calls the widget manager for it.
inline void FeedLikeTheApplication(WidgetManager& manager, const ScriptStep& step)
{
    switch (step.kind) {
    case StepKind::Move:
        manager.MouseMove(step.a, step.b);
        break;
    case StepKind::Press:
        manager.MouseMove(step.a, step.b);
        manager.MouseDown(step.a, step.b, step.c);
        break;
    case StepKind::Release:
        manager.MouseMove(step.a, step.b);
        manager.MouseUp(step.a, step.b, step.c);
        break;
    case StepKind::Wheel:
        manager.MouseWheel(step.a);
        break;
    case StepKind::KeyDown:
        manager.KeyDown(step.a);
        break;
    case StepKind::KeyUp:
        manager.KeyUp(step.a);
        break;
    case StepKind::Char:
        manager.KeyChar(static_cast<char16_t>(step.a));
        break;
    case StepKind::Deactivate:
        manager.LostFocus();
        manager.ReleaseMouseCapture();
        break;
    case StepKind::Activate:
        manager.GotFocus();
        break;
    }
}

} // namespace Vorn::test
