#include "VornAppFramework/widgets/WidgetManager.h"

#include "VornAppFramework/widgets/Widget.h"

#include <cstddef>
#include <iterator>

namespace Vorn {

WidgetManager::WidgetManager(VornAppBase* owner) : app(owner)
{
    manager = this;
}

WidgetManager::~WidgetManager() = default;

// TODO: the update and draw passes over the tree are missing; nothing changes and nothing draws.
// TODO: the update walk over the widget tree comes with the widget toolkit; only the frame count
// runs so far.
bool WidgetManager::UpdateFrame()
{
    ++updateCount;
    return dirty;
}

bool WidgetManager::UpdateFrameF(float /*fraction*/)
{
    return false;
}

bool WidgetManager::IsDirty()
{
    for (Widget* child : widgets) {
        if (child->visible && child->dirty)
            return true;
    }
    return false;
}

bool WidgetManager::DrawScreen()
{
    return false;
}

void WidgetManager::SetRawMousePos(int rawX, int rawY)
{
    rawMouseX = rawX;
    rawMouseY = rawY;
}

// TODO: the window-to-logical rectangles are missing; coordinates pass through unchanged.
void WidgetManager::MapMouse(int& /*mouseX*/, int& /*mouseY*/) {}

void WidgetManager::SetMousePosF(float mouseX, float mouseY)
{
    mouseXF = mouseX;
    mouseYF = mouseY;
}

// TODO: hit testing and delivery to widgets are missing; only the positions are kept.
void WidgetManager::MouseMove(int mouseX, int mouseY)
{
    lastMouseX = mouseX;
    lastMouseY = mouseY;
}

void WidgetManager::MouseDown(int mouseX, int mouseY, int /*buttonCode*/)
{
    MouseMove(mouseX, mouseY);
}

void WidgetManager::MouseUp(int mouseX, int mouseY, int /*buttonCode*/)
{
    MouseMove(mouseX, mouseY);
}

void WidgetManager::MouseExit(int mouseX, int mouseY)
{
    MouseMove(mouseX, mouseY);
    mouseIn = false;
}

void WidgetManager::MouseWheel(int /*notches*/) {}

// TODO: keys reach no widget yet; only the key-state table is kept.
void WidgetManager::KeyDown(int virtualKey)
{
    if (virtualKey >= 0 && virtualKey < static_cast<int>(keyDown.size()))
        keyDown[static_cast<std::size_t>(virtualKey)] = true;
}

void WidgetManager::KeyUp(int virtualKey)
{
    if (virtualKey >= 0 && virtualKey < static_cast<int>(keyDown.size()))
        keyDown[static_cast<std::size_t>(virtualKey)] = false;
}

void WidgetManager::KeyChar(char16_t /*character*/) {}

void WidgetManager::GotFocus()
{
    appHasFocus = true;
}

void WidgetManager::LostFocus()
{
    appHasFocus = false;
}

void WidgetManager::ReleaseMouseCapture()
{
    heldButtons = 0;
}

void WidgetManager::SetFocus(Widget* widget)
{
    if (focusWidget != nullptr)
        focusWidget->hasFocus = false;
    focusWidget = widget;
    if (focusWidget != nullptr)
        focusWidget->hasFocus = true;
}

// TODO: the below-modal flag masks are missing; the layers only remember the pointers.
void WidgetManager::PushModalLayer(Widget* widget)
{
    modalLayers.push_back(ModalLayer { widget, baseModalWidget, focusWidget });
}

void WidgetManager::AddBaseModal(Widget* widget)
{
    baseModalWidget = widget;
}

void WidgetManager::RemoveBaseModal(Widget* widget)
{
    for (auto layer = modalLayers.rbegin(); layer != modalLayers.rend(); ++layer) {
        if (layer->widget != widget)
            continue;
        baseModalWidget = layer->previousBaseModalWidget;
        Widget* previousFocus = layer->previousFocusWidget;
        modalLayers.erase(std::next(layer).base());
        SetFocus(previousFocus);
        return;
    }
}

} // namespace Vorn
