/*
 * Brings the display up and takes it down. Init cleans up the previous state, measures the draw,
 * desktop and window sizes, runs the 3D test and lets AdjustForAspect settle the display size and
 * presentation rectangle. It then either hands over to the D3D9 renderer or builds the DirectDraw
 * object, primary, draw surface and screen image. The primary has to come before other surfaces,
 * because CreateSurface checks them against its pixel format. A failed step ends Init with a
 * result code, and DirectDraw failures leave their text in errorText through CheckDDResult.
 */
#include "VornAppFramework/display/DDInterface.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/AsciiCase.h"
#include "VornAppFramework/base/LockSection.h"
#include "VornAppFramework/display/D3D7Tester.h"
#include "VornAppFramework/display/D3D9Interface.h"
#include "VornAppFramework/display/D3D9Tester.h"
#include "VornAppFramework/display/D3DTester.h"
#include "VornAppFramework/display/DDImage.h"
#include "VornAppFramework/display/DirectXErrors.h"
#include "VornAppFramework/display/X3DImage.h"
#include "VornAppFramework/display/X3DInterface.h"
#include "host/window/Window.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace Vorn {

namespace {

// The Windows version tests the display's 3D choice was made for. This system is never Windows 7,
// whose drivers made hardware 3D the safe default, and counts as Vista or later, where the 3D
// test alone never switches 3D on: hardware 3D stays something the player asks for.
constexpr bool IsWin7OrLater()
{
    return false;
}

constexpr bool IsVistaOrLater()
{
    return true;
}

// The application lock, when there is an application.
class AppLock {
public:
    explicit AppLock(VornAppBase* application)
    {
        if (application != nullptr)
            scope.emplace(application->lock);
    }

private:
    // Empty without an application; otherwise the lock is held until the AppLock goes out of
    // scope. Init holds one while Cleanup and CreateSurface take their own, so the lock must allow
    // re-entry by its thread.
    std::optional<LockScope> scope;
};

// Window resizing is held off while the display changes its surfaces, and restored on every exit.
class ResizingPause {
public:
    explicit ResizingPause(VornAppBase* owner) : application(owner)
    {
        if (application == nullptr)
            return;
        // The previous value is kept instead of assuming true, so a pause inside another pause
        // restores false and only the outer one brings back the original setting.
        saved = application->resizable;
        application->resizable = false;
    }
    ~ResizingPause()
    {
        if (application != nullptr)
            application->resizable = saved;
    }
    // A copy would write the saved value back a second time, possibly after resizing was paused
    // again.
    ResizingPause(const ResizingPause&) = delete;
    ResizingPause& operator=(const ResizingPause&) = delete;

private:
    VornAppBase* application = nullptr;
    bool saved = false;
};

// a is narrower than b (both reduced ratios), compared with the integer divisions the display has
// always used; a ratio with a zero side is never narrower.
bool IsNarrowerThan(const Ratio& a, const Ratio& b)
{
    if (a.denominator == 0 || b.denominator == 0)
        return false;
    // The 64-bit products cannot overflow for 32-bit sides. 4:3 against 16:9 gives 4 * 9 / 3 = 12,
    // below 16, so it is narrower; the reverse gives 16 * 3 / 9 = 5, not below 4, and 16 is not
    // below 4 * 9 / 3 = 12. For positive ratios truncation does not change the answer, because a
    // quotient falls below a whole number exactly when its truncated value does.
    const int64_t n1 = a.numerator;
    const int64_t d1 = a.denominator;
    const int64_t n2 = b.numerator;
    const int64_t d2 = b.denominator;
    return n1 * d2 / d1 < n2 || n1 < n2 * d1 / d2;
}

// A picture of width x height scaled to the largest size that fits the display keeping its shape,
// centred: pillar-boxed on a wider display, letter-boxed on a taller one.
Rect FitCentred(int32_t width, int32_t height, int32_t displayWidth, int32_t displayHeight)
{
    // One side keeps the display's full length and the other is scaled. 640x480 on 1920x1080: 1920
    // * 480 exceeds 1080 * 640, so the width becomes 640 * 1080 / 480 = 1440 and x is 240. On
    // 1280x1024 the height becomes 480 * 1280 / 640 = 960 and y is 32. Width and height are
    // divisors and must be positive.
    int64_t shownWidth = displayWidth;
    int64_t shownHeight = displayHeight;
    if (int64_t { displayWidth } * height > int64_t { displayHeight } * width)
        shownWidth = int64_t { width } * displayHeight / height;
    else
        shownHeight = int64_t { height } * displayWidth / width;
    return Rect(static_cast<int32_t>((displayWidth - shownWidth) / 2),
                static_cast<int32_t>((displayHeight - shownHeight) / 2), static_cast<int32_t>(shownWidth),
                static_cast<int32_t>(shownHeight));
}

// The hardware path's screen image: the renderer's render target at the logical size.
std::unique_ptr<Image> MakeScreenImage3D(X3DInterface* renderer, const VornAppBase* application)
{
    if (renderer == nullptr || application == nullptr)
        return nullptr;
    return std::make_unique<X3DImage>(renderer, application->width, application->height);
}

std::unique_ptr<D3DTester> MakeTester(int32_t rendererType)
{
    // Only type 1 gets the Direct3D 9 tester; every other value falls to the Direct3D 7 one. The
    // caller owns the result.
    if (rendererType == 1)
        return std::unique_ptr<D3DTester>(CreateD3D9Tester());
    return std::unique_ptr<D3DTester>(CreateD3D7Tester());
}

// The screen size in effect, which the application reads back as its window size: the draw
// buffer's, so that initialising again from it gives the same buffer.
void PublishModeSize(VornAppBase* application, int32_t width, int32_t height)
{
    application->modeWidth = width;
    application->modeHeight = height;
}

// fragment is lower case.
bool ContainsNoCase(const std::string& text, const std::string& fragment)
{
    std::string lower = text;
    for (char& ch : lower)
        ch = static_cast<char>(LowerAscii(static_cast<unsigned char>(ch)));
    return lower.find(fragment) != std::string::npos;
}

host::DDSurfaceDesc2 SurfaceDescription(uint32_t caps)
{
    // Only the caps are flagged as valid. A caller that fills in a size or a back buffer count
    // must add the matching flag as well, or DirectDraw ignores the field.
    host::DDSurfaceDesc2 description;
    description.flags = host::DDSD_CAPS;
    description.caps.caps = caps;
    return description;
}

} // namespace

DDInterface::DDInterface(VornAppBase* owner, int32_t type) : NativeDisplay(owner)
{
    DetectOSVersion();
    refreshRate = 60;
    framePeriod = 16;
    // Must be set before SetX3DType, which resolves a negative type from it.
    d3d9Available = D3D9Module != nullptr;
    SetX3DType(type);
    ddrawModule = host::LoadModule(host::DDrawModuleName);
    directDrawCreate = host::GetModuleFunctionAs<host::DirectDrawCreateFunction>(ddrawModule, "DirectDrawCreate");
    directDrawCreateEx =
        host::GetModuleFunctionAs<host::DirectDrawCreateExFunction>(ddrawModule, "DirectDrawCreateEx");
}

DDInterface::~DDInterface()
{
    // Cleanup and the tester's end come before FreeModule, because DirectDraw objects run code
    // from that module and must be released while it is loaded. The application, if there is one,
    // must still exist, since Cleanup takes its lock.
    Cleanup();
    tester.reset();
    host::FreeModule(ddrawModule);
}

void DDInterface::DetectOSVersion()
{
    windows7OrLater = IsWin7OrLater();
}

bool DDInterface::Is3DTestPassed()
{
    // False as long as no test has run. Warnings do not count here; Is3DTestClean is the stricter
    // check that also demands an empty warning.
    return tester != nullptr && tester->failureReason.empty();
}

bool DDInterface::Is3DTestClean()
{
    return tester != nullptr && tester->failureReason.empty() && tester->warning.empty();
}

void DDInterface::UpdateViewport()
{
    if (is3D && renderer != nullptr)
        renderer->UpdateViewport();
}

Image* DDInterface::GetScreenImage()
{
    return screenImage.get();
}

bool DDInterface::MatchesDesktopSize()
{
    return displayWidth == desktopWidth && displayHeight == desktopHeight;
}

int32_t DDInterface::ResolveX3DType(int32_t type) const
{
    // Only negative values are resolved; any other type is passed on unchecked.
    if (type < 0)
        return d3d9Available ? 1 : 0;
    return type;
}

void DDInterface::SetX3DType(int32_t type)
{
    type = ResolveX3DType(type);
    // A renderer of the same type is kept, so repeated Init calls reuse the object and only clean
    // and initialise it again.
    if (renderer != nullptr && type == rendererType)
        return;
    X3DInterface* old = renderer;
    // Cleared before the delete, so nothing that reaches this display from the old renderer's
    // destructor finds a half-destroyed object.
    renderer = nullptr;
    delete old;
    rendererType = type;
    renderer = CreateX3DInterface(type, this);
}

int32_t DDInterface::Init(host::Window* mainWindow, bool windowedMode, int32_t type)
{
    AppLock lock(application);
    ResizingPause pause(application);
    if (application == nullptr) {
        errorText = "The display has no application";
        return DisplayResultFail;
    }

    // A lost device with unchanged window, mode and renderer type is first recovered in place. If
    // CheckDevice succeeds, the existing surfaces stay and Init is done. If the device is still
    // lost, the caller gets a surface failure and can try again later. If it is no longer lost but
    // the check failed, the full initialisation below runs.
    const int32_t resolved = ResolveX3DType(type);
    if (renderer != nullptr && renderer->IsDeviceLost() && initialised && mainWindow == window &&
        windowedMode == windowed && resolved == rendererType) {
        if (renderer->CheckDevice())
            return DisplayResultOk;
        if (renderer->IsDeviceLost())
            return DisplayResultSurfaceFail;
    }

    initialised = false;
    // Has to run before window is replaced, because it returns the old window to normal
    // cooperation. It also comes before SetX3DType, so a renderer about to be deleted has been
    // cleaned up first.
    Cleanup();
    SetX3DType(resolved);
    window = mainWindow;
    windowed = windowedMode;

    // The size left by the last initialisation must not decide this one: the logical size or the
    // window size may have changed since.
    application->modeWidth = 0;
    application->modeHeight = 0;
    // Read only after the mode size is zeroed above, since the application reports that size back
    // as its window size.
    drawWidth = application->GetWindowWidth();
    drawHeight = application->GetWindowHeight();
    drawRatio.Set(drawWidth, drawHeight);
    const host::DesktopMode desktop = host::GetDesktopMode();
    desktopWidth = desktop.width;
    desktopHeight = desktop.height;
    desktopRatio.Set(desktopWidth, desktopHeight);
    // In a window the size asked for by the application counts when it is at least 1; otherwise,
    // and in full screen, the display starts out at the draw size. AdjustForAspect may still
    // change it.
    displayWidth = windowed && application->windowWidth >= 1 ? application->windowWidth : drawWidth;
    displayHeight = windowed && application->windowHeight >= 1 ? application->windowHeight : drawHeight;
    displayRatio.Set(displayWidth, displayHeight);
    presentationRect = Rect(0, 0, displayWidth, displayHeight);
    colourDepth = application->colorDepth;
    refreshRate = 0;

    // Run3DTest returns true only in the call that actually ran the test, so the hook is not
    // called again on later initialisations.
    if (Run3DTest(window) && tester->NewResult())
        application->NewTestResultHook();
    // Comes after the test and so overrides an is3D of false that the test left. Both must be
    // settled before AdjustForAspect, which chooses its branch by is3D.
    if (PrefersHardware3D())
        is3D = true;

    AdjustForAspect();
    // A window of another size than the game's is stretched by the 3D path only. Full screen on
    // the desktop's own mode is stretched by the presenting blit on the 2D path as well.
    if (scaled && windowed && !CanDraw3D())
        return DisplayResultDisplayScaleFail;
    // The D3D9 renderer needs no primary or draw surface from here. All that follows serves the 2D
    // path and the other renderers.
    if (is3D && renderer != nullptr && renderer->name == "D3D9")
        return InitD3D9();

    if (!CreateDirectDraw())
        return DisplayResultDDCreateFail;
    const int32_t surfaces = windowed ? InitWindowed() : InitFullScreen();
    if (surfaces != DisplayResultOk)
        return surfaces;

    // The rate is informative only: when it cannot be read, refreshRate becomes 0 and
    // initialisation goes on.
    uint32_t frequency = 0;
    if (host::Failed(directDraw->GetMonitorFrequency(&frequency)))
        frequency = 0;
    refreshRate = static_cast<int32_t>(std::min<uint32_t>(frequency, INT32_MAX));

    if (primary != nullptr) {
        // The display takes its depth and channel layout from the primary, so these values
        // describe what the screen really uses, not the colour depth that was asked for.
        host::DDPixelFormat format;
        primary->GetPixelFormat(&format);
        if (format.rgbBitCount != 16 && format.rgbBitCount != 32)
            return DisplayResultInvalidColorDepth;
        bitsPerPixel = static_cast<int32_t>(format.rgbBitCount);
        redMask = format.redMask;
        greenMask = format.greenMask;
        blueMask = format.blueMask;
        MaskToShiftAndBits(redMask, redShift, redBits);
        MaskToShiftAndBits(greenMask, greenShift, greenBits);
        MaskToShiftAndBits(blueMask, blueShift, blueBits);
    }

    screenImage.reset();
    if (is3D) {
        screenImage = MakeScreenImage3D(renderer, application);
    } else {
        auto image = std::make_unique<DDImage>(this);
        // The image adds its own reference to the draw surface, which the display keeps holding in
        // drawSurface. The surface lives until both have let go.
        image->SetSurface(drawSurface.get());
        image->SetTransparencyFlags(false, false);
        screenImage = std::move(image);
    }

    if (is3D && (renderer == nullptr || !renderer->Init()))
        return RendererInitFailure();

    InitTables();
    PublishModeSize(application, drawWidth, drawHeight);
    // Reached only after every step succeeded; InitD3D9 does the same at its end. The count
    // therefore tells how many initialisations were completed, and an early return leaves
    // initialised false.
    ++initCount;
    initialised = true;
    return DisplayResultOk;
}

int32_t DDInterface::InitD3D9()
{
    is3D = true;
    if (renderer == nullptr || !renderer->Init())
        return RendererInitFailure();
    // Made after the renderer is initialised, the reverse of the order in Init's DirectDraw path.
    screenImage = MakeScreenImage3D(renderer, application);
    // No primary exists on this path to read a pixel format from, so a fixed 32-bit one is used.
    SetDefault32BitFormat();
    PublishModeSize(application, drawWidth, drawHeight);
    ++initCount;
    initialised = true;
    return DisplayResultOk;
}

int32_t DDInterface::RendererInitFailure()
{
    // A result of 0 means the renderer gave no code of its own. That case, like a missing
    // renderer, is reported as unknown, with the last renderer error as text.
    if (renderer != nullptr && renderer->initResult != 0)
        return renderer->initResult;
    errorText = "3D init error: " + LastRendererError;
    return DisplayResultUnknown;
}

int32_t DDInterface::InitFullScreen()
{
    // Exclusive cooperation has to be granted before the video mode can be changed.
    if (CheckDDResult(directDraw->SetCooperativeLevel(window, host::DDSCL_EXCLUSIVE | host::DDSCL_FULLSCREEN),
                      "SetCooperativeLevel FullScreen"))
        return DisplayResultExclusiveFail;

    const auto width = static_cast<uint32_t>(std::max(displayWidth, 0));
    const auto height = static_cast<uint32_t>(std::max(displayHeight, 0));
    host::HResult result = directDraw->SetDisplayMode(width, height, static_cast<uint32_t>(std::max(colourDepth, 0)));
    // A refused depth is tried once more at 16 bits. On success the application's colorDepth is
    // changed too, so the next Init starts from 16 instead of repeating the refused depth. If both
    // attempts fail, the error reported is that of the second.
    if (host::Failed(result) && colourDepth != 16) {
        result = directDraw->SetDisplayMode(width, height, 16);
        if (!host::Failed(result)) {
            colourDepth = 16;
            application->colorDepth = 16;
        }
    }
    if (CheckDDResult(result, "SetDisplayMode FullScreen"))
        return DisplayResultDisplayChangeFail;

    host::DDSurfaceDesc2 description = SurfaceDescription(
        host::DDSCAPS_PRIMARYSURFACE | host::DDSCAPS_FLIP | host::DDSCAPS_COMPLEX | (is3D ? host::DDSCAPS_3DDEVICE : 0));
    description.flags |= host::DDSD_BACKBUFFERCOUNT;
    description.backBufferCount = 1;
    host::DirectDrawSurface* made = nullptr;
    result = CreateSurface(description, &made);
    primary.reset(made);
    if (CheckDDResult(result, "CreateSurface FullScreen Primary"))
        return DisplayResultSurfaceFail;

    // The back buffer was created together with the primary and is only looked up here. The lookup
    // hands out a reference of its own, which backBuffer holds and Cleanup drops before the
    // primary's.
    host::DDSCaps2 backCaps;
    backCaps.caps = host::DDSCAPS_BACKBUFFER;
    made = nullptr;
    result = primary->GetAttachedSurface(&backCaps, &made);
    backBuffer.reset(made);
    if (CheckDDResult(result, "GetAttachedSurface"))
        return DisplayResultSurfaceFail;

    // Black borders around a picture that does not fill the screen.
    if (!PresentationFillsDisplay()) {
        // Both pages are cleared, because a flip can bring either to the front and the picture
        // never paints over the borders.
        ClearSurface(primary.get());
        ClearSurface(backBuffer.get());
    }

    const int32_t draw = CreateDrawSurface("CreateSurface FullScreen DrawSurface");
    if (draw != DisplayResultOk)
        return draw;
    if (!AttachClipper("CreateClipper FullScreen"))
        return DisplayResultFail;
    if (!application->allowPageFlip)
        directDraw->FlipToGDISurface();
    return DisplayResultOk;
}

int32_t DDInterface::InitWindowed()
{
    // Normal cooperation cannot be refused in a way that matters: the primary below tells.
    directDraw->SetCooperativeLevel(window, host::DDSCL_NORMAL);

    host::DirectDrawSurface* made = nullptr;
    // The window shares the desktop's primary and no mode is set, so the desktop's depth decides
    // whether the format check in CreateSurface passes.
    const host::HResult result =
        CreateSurface(SurfaceDescription(host::DDSCAPS_PRIMARYSURFACE | (is3D ? host::DDSCAPS_3DDEVICE : 0)), &made);
    primary.reset(made);
    // A desktop of another depth than 16 or 32 bits: the application asks the player to change it.
    if (result == host::DDERR_INVALIDPIXELFORMAT)
        return DisplayResultInvalidColorDepth;
    if (CheckDDResult(result, "CreateSurface Windowed Primary"))
        return DisplayResultSurfaceFail;

    const int32_t draw = CreateDrawSurface("CreateSurface Windowed DrawSurface");
    if (draw != DisplayResultOk)
        return draw;
    if (!AttachClipper("CreateClipper Windowed"))
        return DisplayResultFail;
    return DisplayResultOk;
}

// The surface has the draw size, not the display size; presentationRect says where the picture
// goes on the display. A primary must already exist, or CreateSurface refuses the request. The
// context becomes the start of errorText on failure. With 3D on, the surface must be a render
// target in video memory; otherwise it lives in system memory.
int32_t DDInterface::CreateDrawSurface(const char* context)
{
    const uint32_t memory =
        is3D ? host::DDSCAPS_VIDEOMEMORY | host::DDSCAPS_3DDEVICE : host::DDSCAPS_SYSTEMMEMORY;
    host::DDSurfaceDesc2 description = SurfaceDescription(host::DDSCAPS_OFFSCREENPLAIN | memory);
    description.flags |= host::DDSD_WIDTH | host::DDSD_HEIGHT;
    description.width = static_cast<uint32_t>(std::max(drawWidth, 0));
    description.height = static_cast<uint32_t>(std::max(drawHeight, 0));
    host::DirectDrawSurface* made = nullptr;
    const host::HResult result = CreateSurface(description, &made);
    drawSurface.reset(made);
    if (CheckDDResult(result, context))
        return DisplayResultSurfaceFail;
    return DisplayResultOk;
}

// Needs both directDraw and primary. Only a failed CreateClipper gives false: if the window cannot
// be set, the primary simply goes without this clipper and the result is still true.
bool DDInterface::AttachClipper(const char* context)
{
    host::DirectDrawClipper* clipper = nullptr;
    if (CheckDDResult(directDraw->CreateClipper(0, &clipper), context))
        return false;
    // The primary keeps the clipper alive; the display needs no reference of its own.
    if (!host::Failed(clipper->SetHWnd(0, window)))
        primary->SetClipper(clipper);
    clipper->Release();
    return true;
}

void DDInterface::Cleanup()
{
    AppLock lock(application);
    initialised = false;
    // The order runs from users to what they use: the renderer lets go first, then the screen
    // image with its reference to the draw surface, then the surfaces, and the DirectDraw object
    // last. A repeated call finds the pointers empty.
    if (renderer != nullptr)
        renderer->Cleanup();
    screenImage.reset();
    drawSurface.reset();
    backBuffer.reset();
    primary.reset();
    if (directDraw != nullptr) {
        // Gives up exclusive full-screen mode while the object that holds it still exists.
        directDraw->SetCooperativeLevel(window, host::DDSCL_NORMAL);
        directDraw.reset();
    }
    // Stands outside the test above because a failed QueryInterface in CreateDirectDraw can leave
    // directDraw7 set while directDraw is null.
    directDraw7.reset();
}

bool DDInterface::CreateDirectDraw()
{
    // Run3DTest may already have made the object earlier in the same Init; it is then reused.
    if (directDraw != nullptr)
        return true;
    if (directDrawCreateEx != nullptr) {
        host::DirectDraw* made7 = nullptr;
        const host::HResult created = directDrawCreateEx(nullptr, &made7, host::IID_IDirectDraw7);
        if (CheckDDResult(created, "DirectDrawCreateEx"))
            return false;
        // Kept beside the older interface: CreateSurface prefers directDraw7, while mode changes,
        // clippers and the monitor frequency go through directDraw. Each pointer holds its own
        // reference to the same object.
        directDraw7.reset(made7);
        host::DirectDraw* made = nullptr;
        if (CheckDDResult(directDraw7->QueryInterface(host::IID_IDirectDraw, &made),
                          "QueryrInterface IID_IDirectDraw"))
            return false;
        directDraw.reset(made);
        return true;
    }
    // A module without either entry point cannot make a DirectDraw object at all.
    if (directDrawCreate == nullptr) {
        // No call was made that could fail, so a generic error is passed in just to fill
        // errorText.
        CheckDDResult(host::DDERR_GENERIC, "DirectDrawCreate");
        return false;
    }
    host::DirectDraw* made = nullptr;
    if (CheckDDResult(directDrawCreate(nullptr, &made), "DirectDrawCreate"))
        return false;
    directDraw.reset(made);
    return true;
}

host::HResult DDInterface::CreateSurface(const host::DDSurfaceDesc2& description, host::DirectDrawSurface** out)
{
    AppLock lock(application);
    *out = nullptr;
    host::DirectDrawSurface* made = nullptr;
    host::HResult result = host::DD_OK;
    if (directDraw7 != nullptr) {
        host::DirectDrawSurface* extended = nullptr;
        result = directDraw7->CreateSurface(&description, &extended);
        if (!host::Failed(result)) {
            // The caller wants the older surface interface. The query adds a reference for it,
            // after which the newer one is released; if the query fails, that release frees the
            // surface.
            result = extended->QueryInterface(host::IID_IDirectDrawSurface, &made);
            extended->Release();
        }
    } else if (directDraw != nullptr) {
        // The older interface takes a shorter structure, so the shared fields are copied one by
        // one. Of the caps only the first word exists there.
        host::DDSurfaceDesc shortDescription;
        shortDescription.flags = description.flags;
        shortDescription.height = description.height;
        shortDescription.width = description.width;
        shortDescription.pitch = description.pitch;
        shortDescription.backBufferCount = description.backBufferCount;
        shortDescription.mipMapCount = description.mipMapCount;
        shortDescription.alphaBitDepth = description.alphaBitDepth;
        shortDescription.reserved = description.reserved;
        shortDescription.surface = description.surface;
        shortDescription.pixelFormat = description.pixelFormat;
        shortDescription.caps.caps = description.caps.caps;
        result = directDraw->CreateSurface(&shortDescription, &made);
    } else {
        return host::DDERR_GENERIC;
    }
    if (host::Failed(result))
        return result;

    // Every surface takes the primary's format check. Without a primary there is no format to
    // check against: such a surface is refused rather than made in an unknown format.
    const bool isPrimary = (description.caps.caps & host::DDSCAPS_PRIMARYSURFACE) != 0;
    // A new primary is checked against itself, since the caller stores it in primary only after
    // this returns.
    host::DirectDrawSurface* formatSource = isPrimary ? made : primary.get();
    if (formatSource == nullptr) {
        made->Release();
        return host::DDERR_GENERIC;
    }
    host::DDPixelFormat format;
    formatSource->GetPixelFormat(&format);
    // Updated with every surface made. For 16-bit masks of 0x001F blue, 0x07E0 green and 0xF800
    // red the order holds and the flag is true.
    RGBOrderedMasks = format.blueMask < format.greenMask && format.greenMask < format.redMask;
    if (format.rgbBitCount != 16 && format.rgbBitCount != 32) {
        made->Release();
        return host::DDERR_INVALIDPIXELFORMAT;
    }
    *out = made;
    return host::DD_OK;
}

void DDInterface::ClearSurface(host::DirectDrawSurface* surface)
{
    if (surface == nullptr)
        return;
    host::DDSurfaceDesc2 description;
    if (host::Failed(surface->Lock(nullptr, &description, host::DDLOCK_WAIT | host::DDLOCK_WRITEONLY)))
        return;
    // Rows are cleared by their visible bytes but stepped by pitch, which may be larger. At 32
    // bits and 640 pixels a row has 4 * 640 = 2560 bytes; padding beyond that is left alone.
    const size_t rowBytes = static_cast<size_t>(description.pixelFormat.rgbBitCount / 8) * description.width;
    auto* row = static_cast<uint8_t*>(description.surface);
    for (uint32_t y = 0; y < description.height; ++y) {
        std::fill_n(row, rowBytes, uint8_t { 0 });
        row += description.pitch;
    }
    surface->Unlock(nullptr);
}

bool DDInterface::Run3DTest(host::Window* mainWindow)
{
    // The tester is kept after its run, so later calls stop here and its result stays in force,
    // even if the renderer type changes.
    if (tester != nullptr || application == nullptr || (!application->test3D && !application->try3D))
        return false;
    // Every tester but the D3D9 one needs the DirectDraw object. If it cannot be made, tester
    // stays null and the next Init tries again.
    if (rendererType != 1 && !CreateDirectDraw())
        return false;
    tester = MakeTester(rendererType);
    if (tester == nullptr)
        return false;

    tester->SetMemoryLimits(application->min3DValue1, application->min3DValue2);
    tester->Run(mainWindow, this);
    // Since IsVistaOrLater is always true, a clean result sets is3D to false; it takes
    // PrefersHardware3D in Init to turn it on.
    if (application->try3D && tester->failureReason.empty() && tester->warning.empty())
        is3D = !IsVistaOrLater();
    // A failure always switches 3D off, but a warning does so only while the result is new, so an
    // already known warning leaves is3D as it is.
    if (!tester->failureReason.empty() || (tester->NewResult() && !tester->warning.empty()))
        is3D = false;
    sceneFlushWorkaround = ContainsNoCase(tester->description, "radeon") || ContainsNoCase(tester->description, "intel");
    return true;
}

bool DDInterface::CheckDDResult(host::HResult result, const std::string& context)
{
    if (!host::Failed(result))
        return false;
    errorText = context + ": " + GetDirectXErrorName(result);
    return true;
}

bool DDInterface::AdaptationAllowed() const
{
    if (!is3D || application == nullptr || !application->displayOption4)
        return false;
    // A display size larger than the desktop in either direction cannot be adapted.
    if (desktopWidth < displayWidth || desktopHeight < displayHeight)
        return false;
    return !(renderer != nullptr && renderer->name == "D3D7" && application->wsStretch);
}

void DDInterface::AdjustForAspect()
{
    scaled = false;
    if (application == nullptr)
        return;
    const bool allowed = AdaptationAllowed();
    const bool widenDrawBuffer = application->displayOptions[0];
    if (windowed) {
        // Without a forced ratio that is wider than the draw ratio, the windowed sizes and the
        // full presentation rectangle from Init stay as they are.
        const Ratio forced = application->aspectRatio;
        const bool forcedOn = application->displayOptions[1];
        if (forcedOn && forced.denominator > 0 && IsNarrowerThan(drawRatio, forced) && allowed) {
            displayHeight = drawHeight;
            // The height stays and the width grows to the forced shape: a 640x480 draw size forced
            // to 16:9 gives 16 * 480 / 9 = 853.
            displayWidth = static_cast<int32_t>(int64_t { forced.numerator } * drawHeight / forced.denominator);
            displayRatio = forced;
            if (window != nullptr) {
                // The wider client area stays centred on the old one.
                const host::WindowPoint origin = window->GetClientOrigin();
                host::WindowRect client;
                // In that example the client area moves left by (853 - 640) / 2 = 106. The top
                // does not move, since display and draw height are equal here.
                client.left = origin.x - (displayWidth - drawWidth) / 2;
                client.top = origin.y - (displayHeight - drawHeight) / 2;
                client.right = client.left + displayWidth;
                client.bottom = client.top + displayHeight;
                host::WindowRect frame = window->FrameRectForClient(client);
                // A frame that would start beyond the left or top screen edge is shifted back to 0
                // with its size unchanged.
                const int32_t left = std::max(frame.left, 0);
                const int32_t top = std::max(frame.top, 0);
                frame = { left, top, left + frame.Width(), top + frame.Height() };
                window->SetFrameRect(frame);
            }
            if (widenDrawBuffer) {
                // Either the draw buffer itself grows to the wider shape and fills the window, or
                // it keeps its size and is shown centred with bars at the sides.
                drawWidth = displayWidth;
                drawHeight = displayHeight;
                drawRatio = forced;
                presentationRect = Rect(0, 0, displayWidth, displayHeight);
            } else {
                presentationRect = Rect((displayWidth - drawWidth) / 2, 0, drawWidth, drawHeight);
            }
        }
    } else if (is3D && IsNarrowerThan(drawRatio, desktopRatio) && allowed && drawHeight > 0) {
        // A 3D picture narrower than the desktop takes over the whole desktop size. It is then
        // drawn wider, stretched out of shape with wsStretch, or centred in its own shape.
        displayWidth = desktopWidth;
        displayHeight = desktopHeight;
        displayRatio = desktopRatio;
        if (widenDrawBuffer) {
            drawRatio = desktopRatio;
            // Only the width changes: 480 lines on a 16:9 desktop give 480 * 16 / 9 = 853 columns.
            drawWidth = static_cast<int32_t>(int64_t { drawHeight } * desktopRatio.numerator / desktopRatio.denominator);
            presentationRect = Rect(0, 0, displayWidth, displayHeight);
        } else if (application->wsStretch) {
            presentationRect = Rect(0, 0, displayWidth, displayHeight);
        } else {
            presentationRect = FitCentred(drawWidth, drawHeight, displayWidth, displayHeight);
        }
    } else if (desktopWidth >= 1 && desktopHeight >= 1 && drawWidth >= 1 && drawHeight >= 1) {
        // Full screen never changes the video mode here: the screen keeps the desktop's size, and
        // the picture is shown on it as large as it fits, centred, with black bars beside or
        // above and below it, on the 2D path as on the 3D one.
        displayWidth = desktopWidth;
        displayHeight = desktopHeight;
        displayRatio = desktopRatio;
        presentationRect = FitCentred(drawWidth, drawHeight, displayWidth, displayHeight);
    }
    // Compared with the application's own size, not drawWidth, which may have been widened above.
    // A 640-wide game in an 800-wide window counts as scaled, and Init then refuses it when 3D
    // drawing is not possible.
    scaled = displayWidth != application->GetWindowWidth() || displayHeight != application->GetWindowHeight();
}

} // namespace Vorn
