/*
 * Plays short scripts in which a widget is deleted in the middle of a call made to it or about it,
 * then keeps the manager busy to bring out any pointer left behind. Stage owns the widgets and
 * counts deletions; Doomed widgets and the destroying listeners call its Destroy when their chosen
 * call arrives. Two tables pair a name with a function that builds and plays one scene, and one
 * parameterised test runs them all: play, expect exactly one deletion, then use the manager again.
 * The count proves that the handler ran; a stray access is for the sanitizers to report.
 */
#include "VornAppFramework/widgets/ButtonWidget.h"
#include "VornAppFramework/widgets/Checkbox.h"
#include "VornAppFramework/widgets/CheckboxListener.h"
#include "VornAppFramework/widgets/Dialog.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/EditListener.h"
#include "VornAppFramework/widgets/EditWidget.h"
#include "VornAppFramework/widgets/HyperlinkWidget.h"
#include "VornAppFramework/widgets/SimpleLabelButton.h"
#include "VornAppFramework/widgets/Slider.h"
#include "VornAppFramework/widgets/SliderListener.h"
#include "VornAppFramework/widgets/TouchInfo.h"
#include "tests/VornAppFramework/widgets/ControlTestSupport.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"
#include "host/events/Events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Scenes in which a handler destroys the widget it was called on (or the one its caller goes on
// to), as owners do when a click closes what the button belongs to. Every scene must run clean
// under the address and undefined-behaviour sanitizers: nothing of a destroyed widget is touched.

namespace Vorn {
namespace {

using test::LogWidget;

// A scene on the application's manager with a panel at (0, 0, 300, 300), the widgets that
// handlers may destroy and the listeners and pictures they use. Destroy frees a widget at
// once, as an owner deleting it from a handler does.
struct Stage {
    template <typename T>
    T& Keep(std::unique_ptr<T> kept)
    {
        // The object stays where it is on the heap when its owner moves, so this reference remains
        // valid.
        T& held = *kept;
        // A shared_ptr<void> made from the unique_ptr remembers how to delete the real type, so
        // listeners and pictures of unrelated types can share one list.
        keep.push_back(std::shared_ptr<void>(std::move(kept)));
        return held;
    }

    template <typename W>
    W& Own(std::unique_ptr<W> widget, int x, int y, int w, int h, WidgetContainer* parent)
    {
        // The stage keeps ownership and the parent is given a plain pointer. The returned
        // reference is good until Destroy is called for this widget.
        W& added = *widget;
        doomed.push_back(std::move(widget));
        added.Resize(x, y, w, h);
        parent->AddWidget(&added);
        return added;
    }

    void Destroy(Widget* widget)
    {
        const auto at = std::find_if(doomed.begin(), doomed.end(),
                                     [widget](const std::unique_ptr<Widget>& owned) { return owned.get() == widget; });
        if (at == doomed.end()) {
            // Also reached for a widget the stage never owned. The failure is recorded and the
            // scene plays on, without a second delete.
            ADD_FAILURE() << "destroyed twice";
            return;
        }
        // The entry leaves the list before the destructor runs. If the destructor leads to another
        // call of Destroy, that call finds the list in order and this widget no longer in it.
        std::unique_ptr<Widget> victim = std::move(*at);
        doomed.erase(at);
        victim.reset();
        ++destroyed;
    }

    // A frame and some input after the scene: the manager holds nothing of a destroyed widget.
    void Afterwards()
    {
        WidgetManager& manager = scene.manager;
        // Several scenes end with a button still down, so the capture is dropped before the frames
        // and input that follow.
        manager.ReleaseMouseCapture();
        manager.UpdateFrame();
        manager.UpdateFrameF(0.5f);
        manager.MarkAllDirty();
        manager.DrawScreen();
        manager.MouseMove(250, 250);
        // Back to the spot that most scripts point at, where a destroyed widget still remembered
        // by the manager would be hit again.
        manager.MouseMove(20, 20);
        manager.MouseDown(20, 20, 1);
        manager.MouseUp(20, 20, 1);
        manager.KeyDown(65);
        manager.MouseExit(0, 0);
    }

    test::Scene scene;
    // Created from scene, which therefore has to be declared above it.
    LogWidget& panel = scene.Add("panel", 0, 0, 300, 300);
    std::vector<std::shared_ptr<void>> keep;
    // Destroyed first, while what they use and the manager still exist.
    std::vector<std::unique_ptr<Widget>> doomed;
    // Checked after each scene; 0 would mean that the chosen handler was never called.
    int destroyed = 0;
};

enum class Handler {
    // Matches no callback: used for widgets that are just victims, and set once a widget has
    // fired.
    None,
    Update,
    UpdateF,
    OverSet, // SetIsOver(true)
    MouseEnter,
    MouseLeave,
    DownSet,     // SetIsDown(true)
    DownCleared, // SetIsDown(false)
    GotFocus,
    LostFocus,
    PlainMouseUp, // the two-argument MouseUp
    MouseUp,
    RemovedFromManager,
};

// Destroys victim (itself unless changed) through the stage when the chosen handler runs.
class Doomed : public Widget {
public:
    Doomed(Stage& owner, Handler handler) : stage(&owner), when(handler) {}

    void Update() override
    {
        // The base class goes first and On last, here and in the overrides below: On may delete
        // this very object, so no statement after it may use a member.
        Widget::Update();
        On(Handler::Update);
    }
    void UpdateF(float /*fraction*/) override { On(Handler::UpdateF); }
    void SetIsOver(bool over) override
    {
        Widget::SetIsOver(over);
        // Only the change to true counts; the pointer leaving again does not fire.
        if (over)
            On(Handler::OverSet);
    }
    void MouseEnter() override { On(Handler::MouseEnter); }
    void MouseLeave() override { On(Handler::MouseLeave); }
    void SetIsDown(bool down) override
    {
        Widget::SetIsDown(down);
        On(down ? Handler::DownSet : Handler::DownCleared);
    }
    void GotFocus() override
    {
        Widget::GotFocus();
        On(Handler::GotFocus);
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        On(Handler::LostFocus);
    }
    using Widget::MouseUp;
    // The using line above keeps the base class's other MouseUp overloads visible, which these two
    // would otherwise hide.
    void MouseUp(int /*mouseX*/, int /*mouseY*/) override { On(Handler::PlainMouseUp); }
    void MouseUp(int /*mouseX*/, int /*mouseY*/, int /*button*/, int /*clickCount*/) override { On(Handler::MouseUp); }
    void RemovedFromManager(WidgetManager* oldManager) override
    {
        Widget::RemovedFromManager(oldManager);
        On(Handler::RemovedFromManager);
    }

    // Scenes redirect this to a parent or a neighbour to destroy a widget other than the one being
    // called.
    Widget* victim = this;

private:
    // Once only: a partner destroyed once cannot be destroyed again.
    void On(Handler handler)
    {
        if (handler != when)
            return;
        // Cleared before Destroy, since afterwards this object may no longer exist. Callbacks that
        // arrive during the destruction then find nothing left to fire.
        when = Handler::None;
        stage->Destroy(victim);
    }

    Stage* stage;
    Handler when;
};

Doomed& AddDoomed(Stage& stage, Handler when, int x, int y, WidgetContainer* parent)
{
    // The fixed size matters to the scripts: a widget at (10, 10) covers the pointer position (20,
    // 20), one at (100, 10) covers (110, 20).
    return stage.Own(std::make_unique<Doomed>(stage, when), x, y, 50, 50, parent);
}

struct DestroyingScene {
    const char* name;
    // Builds the scene on the stage and plays it.
    void (*play)(Stage& stage);
};

std::ostream& operator<<(std::ostream& out, const DestroyingScene& scene)
{
    // Lets GoogleTest print the scene's name when a case fails, in place of the raw bytes of the
    // struct.
    return out << scene.name;
}

// A test name from a scene's name: its letters and digits, each word capitalised.
std::string NameOf(const testing::TestParamInfo<DestroyingScene>& info)
{
    // GoogleTest takes letters, digits and underscores in a parameter name and wants each one
    // unique in its suite. "MouseLeave as the pointer moves off" becomes
    // MouseLeaveAsThePointerMovesOff; names that differ in punctuation or spacing alone could
    // clash.
    std::string name;
    bool wordStart = true;
    for (const char* at = info.param.name; *at != '\0'; ++at) {
        const char c = *at;
        // The cast matters: isalnum is undefined for a negative char.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return name;
}

// One self-destroying widget at (10, 10, 50, 50) on the panel, with a child of its own so that
// the update passes have children left to walk.
Doomed& Single(Stage& stage, Handler when)
{
    Doomed& widget = AddDoomed(stage, when, 10, 10, &stage.panel);
    stage.scene.Add("child", 0, 0, 5, 5, &widget);
    return widget;
}

const DestroyingScene HandlerScenes[] = {
    { "Update", [](Stage& s) {
         Single(s, Handler::Update);
         s.scene.manager.UpdateFrame();
     } },
    { "UpdateF", [](Stage& s) {
         Single(s, Handler::UpdateF);
         s.scene.manager.UpdateFrameF(0.5f);
     } },
    { "Update of a child destroying its parent", [](Stage& s) {
         Doomed& parent = AddDoomed(s, Handler::None, 10, 10, &s.panel);
         // The parent vanishes while its own children are being updated. The child survives, still
         // owned by the stage, so just one deletion is counted.
         AddDoomed(s, Handler::Update, 0, 0, &parent).victim = &parent;
         s.scene.manager.UpdateFrame();
     } },
    { "SetIsOver as the pointer enters", [](Stage& s) {
         Single(s, Handler::OverSet);
         s.scene.manager.MouseMove(20, 20);
     } },
    { "MouseEnter", [](Stage& s) {
         Single(s, Handler::MouseEnter).doFinger = true;
         s.scene.manager.MouseMove(20, 20);
     } },
    { "MouseLeave as the pointer moves off", [](Stage& s) {
         // A doFinger widget changes the cursor on entry and the cursor goes back on leaving, so
         // there is cursor work around the handler that deletes it.
         Single(s, Handler::MouseLeave).doFinger = true;
         s.scene.manager.MouseMove(20, 20);
         s.scene.manager.MouseMove(250, 250);
     } },
    { "MouseLeave as the pointer leaves the window", [](Stage& s) {
         Single(s, Handler::MouseLeave);
         s.scene.manager.MouseMove(20, 20);
         s.scene.manager.MouseExit(0, 0);
     } },
    { "MouseLeave of a widget being disabled", [](Stage& s) {
         Doomed& widget = Single(s, Handler::MouseLeave);
         s.scene.manager.MouseMove(20, 20);
         // The leave handler runs inside SetDisabled, a method of the widget itself, so the object
         // is gone before that call returns. The reference must not be used after this line.
         widget.SetDisabled(true);
     } },
    { "LostFocus of a widget being disabled", [](Stage& s) {
         Doomed& widget = Single(s, Handler::LostFocus);
         // The focus has to be there first, or disabling the widget would have none to take away.
         s.scene.manager.SetFocus(&widget);
         widget.SetDisabled(true);
     } },
    { "MouseLeave of a widget its owner removes", [](Stage& s) {
         Doomed& widget = Single(s, Handler::MouseLeave);
         s.scene.manager.MouseMove(20, 20);
         // Leaving comes as part of the removal, so the pointer the caller passed in goes stale
         // during the call.
         s.panel.RemoveWidget(&widget);
     } },
    { "RemovedFromManager", [](Stage& s) {
         Doomed& widget = Single(s, Handler::RemovedFromManager);
         // By this call the widget is already being detached, and the removal must finish without
         // it.
         s.panel.RemoveWidget(&widget);
     } },
    { "SetIsDown on a press", [](Stage& s) {
         Single(s, Handler::DownSet);
         s.scene.manager.MouseMove(20, 20);
         s.scene.manager.MouseDown(20, 20, 1);
     } },
    { "GotFocus on a press", [](Stage& s) {
         // The press gives the focus to a widget that has wantsFocus set, so it is deleted with
         // the press half handled.
         Single(s, Handler::GotFocus).wantsFocus = true;
         s.scene.manager.MouseMove(20, 20);
         s.scene.manager.MouseDown(20, 20, 1);
     } },
    { "SetIsDown on the release", [](Stage& s) {
         Single(s, Handler::DownCleared);
         s.scene.manager.MouseMove(20, 20);
         s.scene.manager.MouseDown(20, 20, 1);
         s.scene.manager.MouseUp(20, 20, 1);
     } },
    { "the two-argument MouseUp on the release", [](Stage& s) {
         // The same release as in the scene before: it calls both SetIsDown(false) and MouseUp, so
         // a widget deleted in one must not be sent the other.
         Single(s, Handler::PlainMouseUp);
         s.scene.manager.MouseMove(20, 20);
         s.scene.manager.MouseDown(20, 20, 1);
         s.scene.manager.MouseUp(20, 20, 1);
     } },
    { "MouseUp as a capture of two buttons is released", [](Stage& s) {
         Single(s, Handler::MouseUp);
         s.scene.manager.MouseMove(20, 20);
         s.scene.manager.MouseDown(20, 20, 1);
         // With a second button held too, releasing the capture still has work to do after the
         // first MouseUp has deleted the widget.
         s.scene.manager.MouseDown(20, 20, -1);
         s.scene.manager.ReleaseMouseCapture();
     } },
    { "MouseLeave destroying the widget the pointer moves onto", [](Stage& s) {
         Doomed& left = AddDoomed(s, Handler::MouseLeave, 10, 10, &s.panel);
         // The victim is the neighbour at (100, 10), gone just before the pointer would enter it;
         // the widget being left survives.
         left.victim = &AddDoomed(s, Handler::None, 100, 10, &s.panel);
         s.scene.manager.MouseMove(20, 20);
         s.scene.manager.MouseMove(110, 20);
     } },
    { "LostFocus destroying the widget that takes the focus", [](Stage& s) {
         Doomed& first = AddDoomed(s, Handler::LostFocus, 10, 10, &s.panel);
         Doomed& second = AddDoomed(s, Handler::None, 100, 10, &s.panel);
         first.victim = &second;
         s.scene.manager.SetFocus(&first);
         // SetFocus is still at work with a pointer to second when first loses the focus and
         // deletes it.
         s.scene.manager.SetFocus(&second);
     } },
    { "the popup destroyed by the application as it is dismissed", [](Stage& s) {
         Doomed& popup = AddDoomed(s, Handler::None, 10, 10, &s.scene.manager);
         Stage* stage = &s;
         // The application's hook does the deleting here, so neither a Doomed handler nor a
         // listener is involved.
         s.scene.app.onPopupEvent = [stage, &popup] { stage->Destroy(&popup); };
         s.scene.manager.SetPopup(&popup, 1 | 2);
         // Outside the popup, which covers 10 to 59 both ways, so the press dismisses it.
         s.scene.manager.MouseDown(250, 250, 1);
         EXPECT_EQ(s.scene.manager.popup, nullptr);
     } },
};

TEST(SelfDestroyingWidget, AFingerWidgetGoneInItsLeaveHandlerLeavesThePointerCursor)
{
    Stage stage;
    Single(stage, Handler::MouseLeave).doFinger = true;
    stage.scene.manager.MouseMove(20, 20);
    // Shows that entering did change the cursor; without this the last check would pass even if
    // nothing had been restored.
    ASSERT_NE(stage.scene.app.cursorKind, CursorKind::Pointer);
    stage.scene.manager.MouseMove(250, 250);
    EXPECT_EQ(stage.destroyed, 1);
    EXPECT_EQ(stage.scene.app.cursorKind, CursorKind::Pointer);
}

// Standard controls whose listener destroys them: a button and its listener calls, a link, a
// dialog closed by its own button, a check box, a slider and an edit field.

enum class ButtonCall { Press, Depress, DownTick, Enter, Leave };

// Destroys the button through the stage on the chosen call, after letting `skip` of them pass.
class DestroyingButtonListener final : public ButtonListener {
public:
    DestroyingButtonListener(Stage& owner, ButtonCall call, int skipped) : stage(&owner), when(call), skip(skipped) {}

    using ButtonListener::ButtonPress;
    void ButtonPress(int /*id*/, int /*clickCount*/) override { On(ButtonCall::Press); }
    void ButtonDepress(int /*id*/) override { On(ButtonCall::Depress); }
    void ButtonDownTick(int /*id*/) override { On(ButtonCall::DownTick); }
    void ButtonMouseEnter(int /*id*/) override { On(ButtonCall::Enter); }
    void ButtonMouseLeave(int /*id*/) override { On(ButtonCall::Leave); }

    // Filled in after construction, because the button needs its listener first. Calls that come
    // while it is null are ignored.
    Widget* button = nullptr;

private:
    void On(ButtonCall call)
    {
        if (call != when || button == nullptr)
            return;
        // With skip 1 the first matching call passes and the second destroys the button.
        if (skip-- > 0)
            return;
        Widget* victim = button;
        // Cleared first, so that calls made during the deletion are ignored. The listener itself
        // lives on, as the stage keeps it.
        button = nullptr;
        stage->Destroy(victim);
    }

    Stage* stage;
    ButtonCall when;
    int skip;
};

// A button (or link) at (10, 10, 50, 50) on the panel whose listener destroys it on the chosen
// call.
template <typename Button = ButtonWidget>
Button& AddButton(Stage& stage, ButtonCall call, int skip = 0)
{
    // Kept by the stage, whose kept objects outlive its widgets, so the button's pointer to it
    // stays good.
    auto& listener = stage.Keep(std::make_unique<DestroyingButtonListener>(stage, call, skip));
    Button& button = stage.Own(std::make_unique<Button>(7, &listener), 10, 10, 50, 50, &stage.panel);
    listener.button = &button;
    return button;
}

void Click(Stage& stage)
{
    stage.scene.manager.MouseMove(20, 20);
    stage.scene.manager.MouseDown(20, 20, 1);
    // If the press has already destroyed the button, this release must cope with its absence.
    stage.scene.manager.MouseUp(20, 20, 1);
}

class DestroyingCheckboxListener final : public CheckboxListener {
public:
    // Unlike the button listener this one does not disarm itself: a second report would reach
    // Destroy again and fail the test. The slider and edit listeners below work the same way.
    void CheckboxChecked(int /*id*/, bool /*checked*/) override { stage->Destroy(box); }
    Stage* stage = nullptr;
    Widget* box = nullptr;
};

class DestroyingSliderListener final : public SliderListener {
public:
    void SliderVal(int /*id*/, double /*value*/) override { stage->Destroy(slider); }
    Stage* stage = nullptr;
    Widget* slider = nullptr;
};

class DestroyingEditListener final : public EditListener {
public:
    void EditWidgetText(int /*id*/, const DualString& /*text*/) override { stage->Destroy(field); }
    Stage* stage = nullptr;
    Widget* field = nullptr;
};

// A slider at (10, 10, 110, 20) with its 10 x 20 thumb at the left end; the listener destroys it.
void AddSlider(Stage& stage)
{
    // The slider is given the picture's address, so the stage has to keep the picture alive.
    auto& thumb = stage.Keep(test::MakeFilled(10, 20, 0xFFFFFFFFu));
    auto& listener = stage.Keep(std::make_unique<DestroyingSliderListener>());
    listener.stage = &stage;
    listener.slider =
        &stage.Own(std::make_unique<Slider>(nullptr, &thumb, 3, &listener), 10, 10, 110, 20, &stage.panel);
}

// A check box at (10, 10, 20, 20) whose listener destroys it.
Checkbox& AddCheckbox(Stage& stage)
{
    auto& listener = stage.Keep(std::make_unique<DestroyingCheckboxListener>());
    listener.stage = &stage;
    Checkbox& box = stage.Own(std::make_unique<Checkbox>(nullptr, nullptr, 5, &listener), 10, 10, 20, 20, &stage.panel);
    listener.box = &box;
    return box;
}

const DestroyingScene ControlScenes[] = {
    { "ButtonPress on a press", [](Stage& s) {
         AddButton(s, ButtonCall::Press);
         Click(s);
     } },
    { "ButtonDepress on a click", [](Stage& s) {
         AddButton(s, ButtonCall::Depress);
         Click(s);
     } },
    { "ButtonDownTick while held", [](Stage& s) {
         AddButton(s, ButtonCall::DownTick);
         s.scene.manager.MouseMove(20, 20);
         s.scene.manager.MouseDown(20, 20, 1);
         s.scene.manager.UpdateFrame();
     } },
    { "an automatic ButtonPress while held", [](Stage& s) {
         // The press itself is the first call and is let through by the skip of 1; the repeat one
         // update later destroys the button.
         AddButton(s, ButtonCall::Press, 1).repeatInterval = 1;
         s.scene.manager.MouseMove(20, 20);
         s.scene.manager.MouseDown(20, 20, 1);
         s.scene.manager.UpdateFrame();
     } },
    { "ButtonMouseEnter as a touch begins", [](Stage& s) {
         AddButton(s, ButtonCall::Enter);
         // No pointer move comes first: the touch alone brings the enter call here and the press
         // call in the next scene, so what follows the first has to manage without the button.
         s.scene.manager.TouchEvent(TouchKind::Began, 0, 20, 20);
     } },
    { "ButtonPress as a touch begins", [](Stage& s) {
         AddButton(s, ButtonCall::Press);
         s.scene.manager.TouchEvent(TouchKind::Began, 0, 20, 20);
     } },
    { "ButtonDepress as a tap ends", [](Stage& s) {
         AddButton(s, ButtonCall::Depress);
         s.scene.manager.TouchEvent(TouchKind::Began, 0, 20, 20);
         s.scene.manager.TouchEvent(TouchKind::Ended, 0, 20, 20);
     } },
    { "ButtonMouseEnter of a link", [](Stage& s) {
         AddButton<HyperlinkWidget>(s, ButtonCall::Enter);
         s.scene.manager.MouseMove(20, 20);
     } },
    { "ButtonMouseEnter of a label button", [](Stage& s) {
         // Local to this function, so the button that points to it has to be gone before the
         // function returns.
         test::LogFont font(s.scene.log);
         auto& listener = s.Keep(std::make_unique<DestroyingButtonListener>(s, ButtonCall::Enter, 0));
         // AddButton cannot build this one, whose constructor also takes a font and a label.
         listener.button = &s.Own(std::make_unique<SimpleLabelButton>(&font, "Go", 7, &listener, false), 10, 10, 50,
                                  50, &s.panel);
         s.scene.manager.MouseMove(20, 20);
     } },
    { "ButtonMouseLeave of a link", [](Stage& s) {
         AddButton<HyperlinkWidget>(s, ButtonCall::Leave);
         s.scene.manager.MouseMove(20, 20);
         s.scene.manager.MouseMove(250, 250);
     } },
    { "a dialog whose listener destroys it, its buttons with it, on the click of its button", [](Stage& s) {
         test::BlockFont font;
         auto& listener = s.Keep(std::make_unique<test::LogDialogListener>());
         auto made = std::make_unique<Dialog>(nullptr, nullptr, 7, true, "", "", "", 2);
         made->SetHeaderFont(&font);
         made->SetLinesFont(&font);
         made->SetButtonFont(&font);
         made->dialogListener = &listener;
         // The Ok button lands at (24, 202, 172, 24).
         Dialog& dialog = s.Own(std::move(made), 0, 50, 400, 200, &s.scene.manager);
         Stage* stage = &s;
         // The click goes from the button through the dialog to this hook. Deleting the dialog
         // takes the button with it, so on the way back neither may touch its own object.
         listener.onDepress = [stage, &dialog](int, int) { stage->Destroy(&dialog); };
         s.scene.manager.MouseMove(30, 210);
         s.scene.manager.MouseDown(30, 210, 1);
         s.scene.manager.MouseUp(30, 210, 1);
     } },
    { "CheckboxChecked on a click", [](Stage& s) {
         AddCheckbox(s);
         s.scene.manager.MouseMove(15, 15);
         // The check box reports on the press already, so no release is needed.
         s.scene.manager.MouseDown(15, 15, 1);
     } },
    { "CheckboxChecked from SetChecked", [](Stage& s) { AddCheckbox(s).SetChecked(true, true); } },
    { "SliderVal while the thumb is dragged", [](Stage& s) {
         AddSlider(s);
         s.scene.manager.MouseMove(12, 15);
         s.scene.manager.MouseDown(12, 15, 1);
         // Pressed on the thumb, which covers x 10 to 19, and moved right, so the report arrives
         // in the middle of the drag.
         s.scene.manager.MouseMove(60, 15);
     } },
    { "SliderVal on the release", [](Stage& s) {
         AddSlider(s);
         s.scene.manager.MouseMove(12, 15);
         s.scene.manager.MouseDown(12, 15, 1);
         // The pointer has not moved since the press, so no drag report comes first.
         s.scene.manager.MouseUp(12, 15, 1);
     } },
    { "EditWidgetText on Enter", [](Stage& s) {
         test::LogFont font(s.scene.log);
         auto& listener = s.Keep(std::make_unique<DestroyingEditListener>());
         listener.stage = &s;
         EditWidget& field = s.Own(std::make_unique<EditWidget>(7, &listener), 10, 10, 100, 20, &s.panel);
         field.SetFont(&font);
         listener.field = &field;
         // Keys go to the widget with the focus, so the field needs it before Enter is pressed.
         s.scene.manager.SetFocus(&field);
         s.scene.manager.KeyDown(host::VK_RETURN);
     } },
};

class SelfDestroyingWidget : public testing::TestWithParam<DestroyingScene> {};

TEST_P(SelfDestroyingWidget, NothingOfItIsTouchedAfterwards)
{
    // A fresh stage for each scene, so the count starts at 0 and nothing carries over.
    Stage stage;
    stage.scene.Settle();
    GetParam().play(stage);
    EXPECT_EQ(stage.destroyed, 1);
    stage.Afterwards();
}

// The prefixes Handlers and Listeners keep the two tables apart in the test names.
INSTANTIATE_TEST_SUITE_P(Handlers, SelfDestroyingWidget, testing::ValuesIn(HandlerScenes), NameOf);
INSTANTIATE_TEST_SUITE_P(Listeners, SelfDestroyingWidget, testing::ValuesIn(ControlScenes), NameOf);

} // namespace
} // namespace Vorn
