#pragma once

#include "VornAppFramework/widgets/WidgetContainer.h"

#include <array>
#include <list>

namespace Vorn {

class Image;
class VornAppBase;

// The root of the widget tree, created and owned by the application. Only the entries the
// application drives exist yet: update, draw, input and the modal bookkeeping are shells.
class WidgetManager : public WidgetContainer {
public:
    explicit WidgetManager(VornAppBase* owner);
    ~WidgetManager() override;

    // One logical update of every widget; true when any widget changed.
    bool UpdateFrame();
    bool UpdateFrameF(float fraction);
    // Whether a visible top-level widget is dirty.
    bool IsDirty();
    // Draws the dirty widgets onto the screen image; true when anything was drawn.
    bool DrawScreen();

    virtual void SetRawMousePos(int rawX, int rawY);
    // Maps window coordinates to logical ones in place.
    virtual void MapMouse(int& mouseX, int& mouseY);
    virtual void SetMousePosF(float mouseX, float mouseY);
    // Button codes: 1 left, -1 right, 3 middle, 2 left double click, -2 right double click.
    virtual void MouseMove(int mouseX, int mouseY);
    virtual void MouseDown(int mouseX, int mouseY, int buttonCode);
    virtual void MouseUp(int mouseX, int mouseY, int buttonCode);
    virtual void MouseExit(int mouseX, int mouseY);
    virtual void MouseWheel(int notches);
    virtual void KeyDown(int virtualKey);
    virtual void KeyUp(int virtualKey);
    virtual void KeyChar(char16_t character);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void ReleaseMouseCapture();

    virtual void SetFocus(Widget* widget);
    void PushModalLayer(Widget* widget);
    void AddBaseModal(Widget* widget);
    void RemoveBaseModal(Widget* widget);

    struct ModalLayer {
        Widget* widget = nullptr;
        Widget* previousBaseModalWidget = nullptr;
        Widget* previousFocusWidget = nullptr;
    };

    VornAppBase* app = nullptr;
    // Logic frames run so far; a widget updates at most once per frame.
    int updateCount = 0;
    Image* screenImage = nullptr;
    bool appHasFocus = false;
    Widget* focusWidget = nullptr;
    Widget* baseModalWidget = nullptr;
    std::list<ModalLayer> modalLayers;
    bool mouseIn = false;
    int lastMouseX = 0;
    int lastMouseY = 0;
    int rawMouseX = 0;
    int rawMouseY = 0;
    float mouseXF = 0.0f;
    float mouseYF = 0.0f;
    // Bit 0 left, bit 1 right, bit 2 middle.
    int heldButtons = 0;
    std::array<bool, 255> keyDown {};
};

} // namespace Vorn
