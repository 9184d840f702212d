#pragma once

#include "VornAppFramework/display/NativeDisplay.h"

namespace Vorn {

class VornAppBase;

// The display object made by the platform; owned by the application.
class DDInterface : public NativeDisplay {
public:
    // interfaceType -1 lets the display choose.
    DDInterface(VornAppBase* owner, int interfaceType);
    ~DDInterface() override;

    // 0 on success, another result code on failure. The window is an opaque platform handle.
    virtual int Init(void* window, bool windowed, int interfaceType);
    virtual void RestoreDisplayMode();
    // Presents the frame; false on failure. A null rectangle means the whole screen.
    virtual bool Redraw();
    // A copy of the current frame owned by the caller, or null.
    virtual Image* CaptureScreenImage();

    VornAppBase* app = nullptr;
    int interfaceType = -1;
};

} // namespace Vorn
