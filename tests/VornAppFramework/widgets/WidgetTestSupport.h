#pragma once

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/Widget.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Widgets that write every call they receive into a shared log, an application that records
// what the widget manager asks of it, and a scene that owns both.

namespace Vorn::test {

using CallLog = std::vector<std::string>;

inline std::string Args(std::initializer_list<int> values)
{
    std::string text = "(";
    for (int value : values) {
        if (text.size() > 1)
            text += ",";
        text += std::to_string(value);
    }
    return text + ")";
}

// Logs "name.Call(args)"; the two-argument MouseUp is not logged, its four-argument twin is.
class LogWidget : public Widget {
public:
    LogWidget(CallLog& sharedLog, std::string widgetName) : log(&sharedLog), name(std::move(widgetName)) {}

    void Update() override
    {
        Widget::Update();
        if (logUpdates)
            Add("Update");
    }
    void Draw(Graphics& g) override
    {
        Add("Draw");
        for (int overlayPriority : overlaysToDefer)
            DeferOverlay(overlayPriority);
        if (fill.alpha > 0) {
            g.SetColor(fill);
            g.FillRect(0, 0, width, height);
        }
    }
    void DrawOverlayAt(Graphics& /*g*/, int overlayPriority) override { Add("Overlay" + Args({ overlayPriority })); }
    void GotFocus() override
    {
        Widget::GotFocus();
        Add("GotFocus");
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        Add("LostFocus");
    }
    void KeyChar(char16_t character) override { Add("KeyChar" + Args({ int { character } })); }
    void KeyDown(int keyCode) override
    {
        Add("KeyDown" + Args({ keyCode }));
        Widget::KeyDown(keyCode);
    }
    void KeyUp(int keyCode) override { Add("KeyUp" + Args({ keyCode })); }
    void MouseEnter() override { Add("MouseEnter"); }
    void MouseLeave() override { Add("MouseLeave"); }
    void MouseMove(int mouseX, int mouseY) override { Add("MouseMove" + Args({ mouseX, mouseY })); }
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override
    {
        Add("MouseDown" + Args({ mouseX, mouseY, button, clickCount }));
        if (onMouseDown)
            onMouseDown(*this);
    }
    using Widget::MouseUp;
    void MouseUp(int mouseX, int mouseY, int button, int clickCount) override
    {
        Add("MouseUp" + Args({ mouseX, mouseY, button, clickCount }));
    }
    void MouseDrag(int mouseX, int mouseY) override { Add("MouseDrag" + Args({ mouseX, mouseY })); }
    void MouseWheel(int delta) override
    {
        Add("MouseWheel" + Args({ delta }));
        Widget::MouseWheel(delta);
    }
    void TouchBegan(int index, int touchX, int touchY) override { Add("TouchBegan" + Args({ index, touchX, touchY })); }
    void TouchMoved(int index, int touchX, int touchY) override { Add("TouchMoved" + Args({ index, touchX, touchY })); }
    void TouchEnded(int index, int touchX, int touchY) override { Add("TouchEnded" + Args({ index, touchX, touchY })); }
    void TouchCancelled(int index, int touchX, int touchY) override
    {
        Add("TouchCancelled" + Args({ index, touchX, touchY }));
    }
    void ZOrderChanged() override { Add("ZOrderChanged"); }

    void Add(const std::string& call) { log->push_back(name + "." + call); }

    CallLog* log;
    std::string name;
    bool logUpdates = false;
    std::vector<int> overlaysToDefer;
    Color fill = Color(0, 0, 0, 0);
    // Runs after the press is logged.
    void (*onMouseDown)(LogWidget&) = nullptr;
};

// Answers the widget manager's hooks from its fields and records the popup requests.
class WidgetTestApp : public VornAppBase {
public:
    bool KeyEventHook(int kind, int code, int flags) override
    {
        keyHookCalls.push_back(Args({ kind, code, flags }));
        return consumeKeys;
    }
    bool PointerEventHook(int kind, int pointer, int pointerX, int pointerY) override
    {
        pointerHookCalls.push_back(Args({ kind, pointer, pointerX, pointerY }));
        return consumePointers;
    }
    int AppEvent(int code, AppRequest& request) override
    {
        if (code == 20) {
            popupRequests.push_back(Args({ request.value, request.arg }));
            request.answer = popupAnswer;
            if (onPopupEvent)
                onPopupEvent();
        }
        return VornAppBase::AppEvent(code, request);
    }
    void PreDrawWidgets(Graphics& /*g*/) override { ++preDraws; }
    void PostDrawWidgets(Graphics& /*g*/) override { ++postDraws; }

    std::vector<std::string> keyHookCalls;
    std::vector<std::string> pointerHookCalls;
    std::vector<std::string> popupRequests;
    bool consumeKeys = false;
    bool consumePointers = false;
    int popupAnswer = 0;
    // Runs during the popup's dismissal event.
    std::function<void()> onPopupEvent;
    int preDraws = 0;
    int postDraws = 0;
};

// The application's own manager on a 640 x 480 screen image, with an active window and widgets
// the scene owns. Widgets are destroyed before the application.
class Scene {
public:
    Scene()
    {
        screen.Create(640, 480);
        manager.screenImage = &screen;
        manager.GotFocus();
    }
    ~Scene() { manager.screenImage = nullptr; }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A widget at (x, y, w, h) added to parent (the manager when null).
    LogWidget& Add(const std::string& name, int widgetX, int widgetY, int widgetWidth, int widgetHeight,
                   WidgetContainer* parent = nullptr)
    {
        owned.push_back(std::make_unique<LogWidget>(log, name));
        LogWidget& widget = *owned.back();
        widget.Resize(widgetX, widgetY, widgetWidth, widgetHeight);
        (parent != nullptr ? parent : static_cast<WidgetContainer*>(&manager))->AddWidget(&widget);
        return widget;
    }

    // Draws everything once and forgets the log, so a test starts from a clean screen.
    void Settle()
    {
        manager.MarkAllDirty();
        manager.DrawScreen();
        log.clear();
    }

    CallLog TakeLog()
    {
        CallLog taken = std::move(log);
        log.clear();
        return taken;
    }

    WidgetTestApp app;
    WidgetManager& manager = *app.widgetManager;
    MemoryImage screen;
    CallLog log;
    std::vector<std::unique_ptr<LogWidget>> owned;
};

} // namespace Vorn::test
