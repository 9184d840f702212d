#pragma once

#include "VornAppFramework/widgets/WidgetContainer.h"

namespace Vorn {

class Widget : public WidgetContainer {
public:
    Widget() = default;
    ~Widget() override;

    virtual void Resize(int newX, int newY, int newWidth, int newHeight);
    // Places and sizes the widget relative to another one, then resizes it once.
    void Layout(int flags, Widget* reference, int offsetX, int offsetY, int offsetWidth, int offsetHeight);

    bool visible = true;
    bool mouseVisible = true;
    bool disabled = false;
    bool hasFocus = false;
    bool isDown = false;
    bool isOver = false;
};

} // namespace Vorn
