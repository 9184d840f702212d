#pragma once

#include <cstdint>
#include <string>

namespace Vorn {

class MemoryImage;
class NativeDisplay;
class VornAppBase;

// The hardware renderer as the display sees it: the display owns it, initialises, checks and
// presents through it, and forwards image removal and viewport changes to it. The Direct3D
// renderers arrive later; until then no renderer is made (CreateX3DInterface answers null) and the
// display runs 2D. The base answers as a renderer that cannot draw.
class X3DInterface {
public:
    // The application is taken from the display; neither is owned.
    explicit X3DInterface(NativeDisplay* owner);
    virtual ~X3DInterface();
    X3DInterface(const X3DInterface&) = delete;
    X3DInterface& operator=(const X3DInterface&) = delete;

    // Prepares the device for the display's surfaces; false on failure, with initResult set when
    // the failure has a display result code of its own.
    virtual bool Init();
    // Recovers a lost device; false while it stays lost.
    virtual bool CheckDevice();
    virtual bool IsDeviceLost();
    virtual void Cleanup();
    virtual bool CanDraw();
    // Ends the frame's drawing (the scene, batched primitives).
    virtual void EndDrawing();
    // Shows the frame where the renderer presents by itself; false on failure.
    virtual bool Present();
    // Drops the image's texture data.
    virtual void Remove3DData(MemoryImage* image);
    virtual void UpdateViewport();
    // Every renderer ignores these.
    virtual void RendererNotify(int first, int second);
    // Every renderer answers false.
    virtual bool ReservedQuery(bool popup);
    // The frame as a new image owned by the caller, or null.
    virtual MemoryImage* CaptureScreen();

    VornAppBase* application = nullptr;
    NativeDisplay* display = nullptr;
    // "D3D7" or "D3D9", set by the back end.
    std::string name;
    // A display result code left by a failed Init; 0 for none.
    int32_t initResult = 0;
};

// The renderer for a type (0 Direct3D 7, 1 Direct3D 9), owned by the caller; null while no
// hardware renderer exists.
X3DInterface* CreateX3DInterface(int32_t type, NativeDisplay* display);

} // namespace Vorn
