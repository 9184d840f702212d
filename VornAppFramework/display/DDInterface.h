#pragma once

#include "VornAppFramework/base/Ratio.h"
#include "VornAppFramework/display/NativeDisplay.h"
#include "host/ddraw/DDraw.h"
#include "host/modules/Modules.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vorn {

class D3DTester;
class DDImage;
class Image;
class Rect;
class VornAppBase;

// Drops the reference a DirectDraw object or surface pointer holds.
struct DDReleaser {
    template <typename Object>
    void operator()(Object* object) const
    {
        object->Release();
    }
};

template <typename Object>
using DDPtr = std::unique_ptr<Object, DDReleaser>;

// The display of the program, built on DirectDraw: the screen surfaces, the image the application
// draws into, presentation, and the choice of the hardware renderer with its capability test.
// Init, Cleanup, CreateSurface and Redraw hold the application lock, so images may be made and
// freed on the loading thread; everything else runs on the main thread.
class DDInterface : public NativeDisplay {
public:
    // rendererType: 0 Direct3D 7, 1 Direct3D 9, negative for the default (Direct3D 9 when the
    // platform found it). Looks the DirectDraw entry points up in "ddraw.dll".
    DDInterface(VornAppBase* application, int32_t rendererType);
    ~DDInterface() override;

    void DetectOSVersion() override;
    bool Is3DTestPassed() override;
    bool Is3DTestClean() override;
    void UpdateViewport() override;
    // The image made by the last initialisation; null before one.
    Image* GetScreenImage() override;
    bool MatchesDesktopSize() override;
    // The current frame as a new image owned by the caller, or null.
    virtual Image* CaptureScreenImage();

    // A display result code (DisplayResultOk and the others); on failure errorText may tell more.
    // window is the application's main window and must outlive the display's surfaces.
    int32_t Init(host::Window* mainWindow, bool windowedMode, int32_t type);
    void SetX3DType(int32_t type);
    int32_t ResolveX3DType(int32_t type) const;
    // Releases the surfaces, the screen image and the DirectDraw object; the renderer and the
    // tester stay.
    void Cleanup();
    // A DirectDraw result; out receives a surface with one reference (the caller's) or null. Every
    // surface takes the primary's depth check: only 16 and 32 bits per pixel are accepted.
    host::HResult CreateSurface(const host::DDSurfaceDesc2& description, host::DirectDrawSurface** out);
    // Runs the 3D test once per display when the application asks for it; true when it ran.
    bool Run3DTest(host::Window* mainWindow);
    bool CreateDirectDraw();
    // False for a success; for a failure errorText := "context: error name" and true.
    bool CheckDDResult(host::HResult result, const std::string& context);
    // Zeroes every pixel of the surface (black).
    void ClearSurface(host::DirectDrawSurface* surface);
    // Wide-screen adaptation: display size, presentationRect and scaled from the draw, desktop
    // and display sizes measured by Init.
    void AdjustForAspect();

    // Presents the frame: clip (null for the whole frame) of the draw surface into the window;
    // false when the frame could not be shown, with the reason in errorText.
    bool Redraw(const Rect* clip);
    // popup true: a system dialog is about to show over the full-screen game.
    void OnFullScreenFocus(bool popup);
    void RestoreDisplayMode();

    std::unique_ptr<D3DTester> tester;
    bool sceneFlushWorkaround = false;
    int32_t rendererType = 0;
    bool d3d9Available = false;
    DDPtr<host::DirectDraw> directDraw;
    DDPtr<host::DirectDraw> directDraw7;
    DDPtr<host::DirectDrawSurface> primary;
    DDPtr<host::DirectDrawSurface> backBuffer;
    DDPtr<host::DirectDrawSurface> drawSurface;
    Ratio drawRatio;
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
    Ratio desktopRatio;
    Ratio displayRatio;
    int32_t colourDepth = 0;
    int32_t scanLineWaitFailures = 0;
    bool initialised = false;
    // Not owned.
    host::Window* window = nullptr;
    bool windowed = false;
    std::unique_ptr<Image> screenImage;
    int32_t initCount = 0;

    // The entry points of the DirectDraw module; either may be missing.
    host::ModuleHandle ddrawModule = nullptr;
    host::DirectDrawCreateFunction directDrawCreate = nullptr;
    host::DirectDrawCreateExFunction directDrawCreateEx = nullptr;

private:
    int32_t InitD3D9();
    // Steps of Init after the DirectDraw object exists; a result code.
    int32_t InitFullScreen();
    int32_t InitWindowed();
    int32_t CreateDrawSurface(const char* context);
    bool AttachClipper(const char* context);
    // Renderer initialisation failed: its own code, else 7 with the renderer's error text.
    int32_t RendererInitFailure();
    bool AdaptationAllowed() const;
    // The windowed beam wait and split presentation; the result of the last blit.
    host::HResult PresentWithBeamWait(const host::DDRect& source, const host::DDRect& destination);
};

} // namespace Vorn
