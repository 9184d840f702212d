#pragma once

#include "host/window/Window.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// DirectDraw 7 as the display uses it: the DirectDraw object, surfaces in memory, the clipper,
// with DirectDraw's call names, flags and result codes. The primary surface is the client area of
// an SDL2 window: a blit or flip to it presents the frame through a streaming texture. Full screen
// never changes the real video mode: the window becomes a desktop-sized full-screen window and the
// display mode set here is a virtual one, scaled into it.
//
// Objects are reference counted as DirectDraw's are: a creating call hands out one reference,
// AddRef adds one, Release drops one and deletes the object at zero. One C++ class stands for all
// interface versions of an object; QueryInterface hands the same object back with a reference
// added. Size fields of structures are written on output and not required on input.
namespace Vorn::host {

using HResult = int32_t;

constexpr HResult MakeHResult(uint32_t code)
{
    return static_cast<HResult>(code);
}
constexpr bool Failed(HResult result)
{
    return result < 0;
}

// Results.
constexpr HResult DD_OK = 0;
constexpr HResult DDERR_UNSUPPORTED = MakeHResult(0x80004001);
constexpr HResult E_NOINTERFACE = MakeHResult(0x80004002);
constexpr HResult DDERR_GENERIC = MakeHResult(0x80004005);
constexpr HResult DDERR_OUTOFMEMORY = MakeHResult(0x8007000E);
constexpr HResult DDERR_INVALIDPARAMS = MakeHResult(0x80070057);
constexpr HResult DDERR_INVALIDMODE = MakeHResult(0x88760078);
constexpr HResult DDERR_INVALIDOBJECT = MakeHResult(0x88760082);
constexpr HResult DDERR_INVALIDPIXELFORMAT = MakeHResult(0x88760091);
constexpr HResult DDERR_INVALIDRECT = MakeHResult(0x88760096);
constexpr HResult DDERR_NOCOOPERATIVELEVELSET = MakeHResult(0x887600D4);
constexpr HResult DDERR_NOCOLORKEY = MakeHResult(0x887600D7);
constexpr HResult DDERR_NOEXCLUSIVEMODE = MakeHResult(0x887600E1);
constexpr HResult DDERR_NOTFOUND = MakeHResult(0x887600FF);
constexpr HResult DDERR_SURFACEBUSY = MakeHResult(0x887601AE);
constexpr HResult DDERR_SURFACELOST = MakeHResult(0x887601C2);
constexpr HResult DDERR_VERTICALBLANKINPROGRESS = MakeHResult(0x88760219);
constexpr HResult DDERR_WASSTILLDRAWING = MakeHResult(0x8876021C);
constexpr HResult DDERR_NOHWND = MakeHResult(0x88760239);
constexpr HResult DDERR_PRIMARYSURFACEALREADYEXISTS = MakeHResult(0x88760234);
constexpr HResult DDERR_EXCLUSIVEMODEALREADYSET = MakeHResult(0x88760245);
constexpr HResult DDERR_NOTFLIPPABLE = MakeHResult(0x88760246);
constexpr HResult DDERR_NOTLOCKED = MakeHResult(0x88760248);
constexpr HResult DDERR_UNSUPPORTEDMODE = MakeHResult(0x8876024E);

// SetCooperativeLevel.
constexpr uint32_t DDSCL_FULLSCREEN = 0x1;
constexpr uint32_t DDSCL_NORMAL = 0x8;
constexpr uint32_t DDSCL_EXCLUSIVE = 0x10;

// Surface description flags: which fields are valid.
constexpr uint32_t DDSD_CAPS = 0x1;
constexpr uint32_t DDSD_HEIGHT = 0x2;
constexpr uint32_t DDSD_WIDTH = 0x4;
constexpr uint32_t DDSD_PITCH = 0x8;
constexpr uint32_t DDSD_BACKBUFFERCOUNT = 0x20;
constexpr uint32_t DDSD_LPSURFACE = 0x800;
constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t DDSD_CKSRCBLT = 0x10000;
constexpr uint32_t DDSD_REFRESHRATE = 0x40000;

// Surface capabilities (first word).
constexpr uint32_t DDSCAPS_BACKBUFFER = 0x4;
constexpr uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr uint32_t DDSCAPS_FLIP = 0x10;
constexpr uint32_t DDSCAPS_FRONTBUFFER = 0x20;
constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr uint32_t DDSCAPS_TEXTURE = 0x1000;
constexpr uint32_t DDSCAPS_3DDEVICE = 0x2000;
constexpr uint32_t DDSCAPS_VIDEOMEMORY = 0x4000;
constexpr uint32_t DDSCAPS_VISIBLE = 0x8000;

// Pixel format flags.
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_PALETTEINDEXED8 = 0x20;
constexpr uint32_t DDPF_RGB = 0x40;

// Lock. Surfaces are never busy with the device, so the wait flags change nothing.
constexpr uint32_t DDLOCK_WAIT = 0x1;
constexpr uint32_t DDLOCK_READONLY = 0x10;
constexpr uint32_t DDLOCK_WRITEONLY = 0x20;
constexpr uint32_t DDLOCK_NOSYSLOCK = 0x800;
constexpr uint32_t DDLOCK_DONOTWAIT = 0x4000;

// Blt.
constexpr uint32_t DDBLT_COLORFILL = 0x400;
constexpr uint32_t DDBLT_KEYSRC = 0x8000;
constexpr uint32_t DDBLT_WAIT = 0x1000000;
constexpr uint32_t DDBLT_DONOTWAIT = 0x8000000;

// Flip.
constexpr uint32_t DDFLIP_WAIT = 0x1;

// WaitForVerticalBlank.
constexpr uint32_t DDWAITVB_BLOCKBEGIN = 0x1;

// SetColorKey.
constexpr uint32_t DDCKEY_COLORSPACE = 0x1;
constexpr uint32_t DDCKEY_SRCBLT = 0x8;

// Interface identifiers for QueryInterface and DirectDrawCreateEx. Our own values: they only
// have to differ from each other.
struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4 {};

    bool operator==(const Guid& other) const
    {
        return data1 == other.data1 && data2 == other.data2 && data3 == other.data3 && data4 == other.data4;
    }
    bool operator!=(const Guid& other) const { return !(*this == other); }
};

constexpr Guid IID_IDirectDraw { 0x564F524E, 0x4444, 0x0001, {} };
constexpr Guid IID_IDirectDraw7 { 0x564F524E, 0x4444, 0x0007, {} };
constexpr Guid IID_IDirectDrawSurface { 0x564F524E, 0x4453, 0x0001, {} };
constexpr Guid IID_IDirectDrawSurface7 { 0x564F524E, 0x4453, 0x0007, {} };

// left, top inclusive; right, bottom exclusive.
struct DDRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct DDPixelFormat {
    uint32_t size = 32;
    uint32_t flags = 0;
    uint32_t fourCC = 0;
    uint32_t rgbBitCount = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
};

// A colour key: surface words from low to high (equal for a single colour).
struct DDColorKey {
    uint32_t colorSpaceLowValue = 0;
    uint32_t colorSpaceHighValue = 0;
};

struct DDSCaps {
    uint32_t caps = 0;
};

struct DDSCaps2 {
    uint32_t caps = 0;
    uint32_t caps2 = 0;
    uint32_t caps3 = 0;
    uint32_t caps4 = 0;
};

// The extended surface description (DirectDraw 7).
struct DDSurfaceDesc2 {
    uint32_t size = 124;
    uint32_t flags = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    int32_t pitch = 0; // bytes from one row to the next
    uint32_t backBufferCount = 0;
    uint32_t mipMapCount = 0; // refresh rate for GetDisplayMode
    uint32_t alphaBitDepth = 0;
    uint32_t reserved = 0;
    void* surface = nullptr; // the first pixel, filled by Lock
    DDColorKey ckDestOverlay;
    DDColorKey ckDestBlt;
    DDColorKey ckSrcOverlay;
    DDColorKey ckSrcBlt;
    DDPixelFormat pixelFormat;
    DDSCaps2 caps;
    uint32_t textureStage = 0;
};

// The short surface description (first DirectDraw interface).
struct DDSurfaceDesc {
    uint32_t size = 108;
    uint32_t flags = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    int32_t pitch = 0;
    uint32_t backBufferCount = 0;
    uint32_t mipMapCount = 0;
    uint32_t alphaBitDepth = 0;
    uint32_t reserved = 0;
    void* surface = nullptr;
    DDColorKey ckDestOverlay;
    DDColorKey ckDestBlt;
    DDColorKey ckSrcOverlay;
    DDColorKey ckSrcBlt;
    DDPixelFormat pixelFormat;
    DDSCaps caps;
};

// The effects of Blt that are used: the fill word of DDBLT_COLORFILL.
struct DDBltFX {
    uint32_t size = 100;
    uint32_t fillColor = 0;
};

struct DDDeviceIdentifier2 {
    std::array<char, 512> driver {};      // NUL-terminated
    std::array<char, 512> description {}; // NUL-terminated
    int64_t driverVersion = 0;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint32_t subSysId = 0;
    uint32_t revision = 0;
    Guid deviceIdentifier;
    uint32_t whqlLevel = 0;
};

// The fixed identifier GetDeviceIdentifier reports.
constexpr const char* DDrawDriverName = "vorn-ddraw";
constexpr const char* DDrawDeviceDescription = "Vorn software DirectDraw on SDL2";

// The pixel format of a layout, and back: false for a format no surface can have (anything but
// plain RGB or 8-bit palette words of the layouts in host/window/Window.h).
DDPixelFormat PixelFormatOf(PixelLayout layout);
bool LayoutOfPixelFormat(const DDPixelFormat& format, PixelLayout& layout);

struct DDrawDevice;
class DirectDraw;

// Binds a window to a primary surface: the primary's blits are clipped to the window's client
// area and shown in it.
class DirectDrawClipper {
public:
    uint32_t AddRef();
    uint32_t Release();

    // flags must be 0. A null window unbinds.
    HResult SetHWnd(uint32_t flags, Window* window);
    HResult GetHWnd(Window** window);

private:
    friend class DirectDraw;
    DirectDrawClipper() = default;
    ~DirectDrawClipper() = default;

    std::atomic<uint32_t> references { 1 };
    Window* window = nullptr;
};

struct SurfaceMemory;

// A surface: width x height pixels of one layout in memory (rows may be padded: read the pitch).
class DirectDrawSurface {
public:
    uint32_t AddRef();
    uint32_t Release();
    // IID_IDirectDrawSurface and IID_IDirectDrawSurface7; E_NOINTERFACE for others.
    HResult QueryInterface(const Guid& iid, DirectDrawSurface** out);

    // Locks rect (null: the whole surface) and writes the size, pitch, pixel format, caps and the
    // address of the rectangle's first pixel into desc. The pixels stay put until Unlock. A
    // surface locked already answers DDERR_SURFACEBUSY; a lost one DDERR_SURFACELOST. A windowed
    // primary is the whole desktop: what lies under the window's client area is what it shows.
    HResult Lock(const DDRect* rect, DDSurfaceDesc2* desc, uint32_t flags);
    HResult Lock(const DDRect* rect, DDSurfaceDesc* desc, uint32_t flags);
    // DDERR_NOTLOCKED when not locked; rect is not looked at.
    HResult Unlock(const DDRect* rect);

    // Copies source's sourceRect into destRect of this surface (null rects: the whole surface),
    // stretching by the nearest pixel (destination pixel x takes source x * source width /
    // destination width) when the sizes differ. Both surfaces must have one layout
    // (DDERR_INVALIDPIXELFORMAT). DDBLT_KEYSRC skips source words inside the source's colour key
    // (ignored while the source has no key); DDBLT_COLORFILL writes fx->fillColor into destRect
    // without a source. Rectangles must lie inside their surfaces (DDERR_INVALIDRECT), except the
    // destination on a primary with a clipper, which is clipped to the window's client area.
    // A primary takes its rectangles in screen coordinates and presents the result at once.
    HResult Blt(const DDRect* destRect, DirectDrawSurface* source, const DDRect* sourceRect, uint32_t flags,
                const DDBltFX* fx);
    // On the primary of a flipping chain: the buffers move one place towards the front (the back
    // buffer's pixels become the primary's) and the new front is presented. target must be null.
    HResult Flip(DirectDrawSurface* target, uint32_t flags);
    // The back buffer attached to this surface when caps asks for DDSCAPS_BACKBUFFER (or
    // DDSCAPS_FLIP), with a reference added; DDERR_NOTFOUND when there is none.
    HResult GetAttachedSurface(const DDSCaps2* caps, DirectDrawSurface** out);
    HResult GetAttachedSurface(const DDSCaps* caps, DirectDrawSurface** out);

    HResult GetPixelFormat(DDPixelFormat* format);
    HResult GetSurfaceDesc(DDSurfaceDesc2* desc);
    HResult GetSurfaceDesc(DDSurfaceDesc* desc);

    // DDERR_SURFACELOST while lost, else DD_OK.
    HResult IsLost();
    // Ends the loss of this surface and of the back buffers attached to it. The pixels are kept
    // as they were (DirectDraw leaves them undefined).
    HResult Restore();

    // Holds a reference to the clipper; null removes it.
    HResult SetClipper(DirectDrawClipper* clipper);
    // DDCKEY_SRCBLT (optionally with DDCKEY_COLORSPACE for a range); a null key removes it.
    HResult SetColorKey(uint32_t flags, const DDColorKey* key);

    // For the host layer and tests: the layout of the pixels.
    PixelLayout Layout() const { return layout; }

private:
    friend class DirectDraw;
    DirectDrawSurface() = default;
    ~DirectDrawSurface();

    HResult BltChecked(const DDRect* destRect, DirectDrawSurface* source, const DDRect* sourceRect,
                       uint32_t flags, const DDBltFX* fx);
    HResult PresentIfVisible();
    void FillDesc(DDSurfaceDesc2& desc) const;

    std::atomic<uint32_t> references { 1 };
    std::shared_ptr<DDrawDevice> device;
    PixelLayout layout = PixelLayout::X8R8G8B8;
    uint32_t caps = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<SurfaceMemory> memory;
    bool locked = false;
    bool hasColorKey = false;
    DDColorKey colorKey;
    DirectDrawClipper* clipper = nullptr;
    // The back buffers of a flipping chain, front to back, one reference each; on its primary only.
    std::vector<DirectDrawSurface*> chain;
    bool fullScreenPrimary = false;
    std::atomic<bool> lost { false };
};

// The DirectDraw object: cooperation with a window, the (virtual) display mode, and the factory
// of surfaces and clippers.
class DirectDraw {
public:
    uint32_t AddRef();
    uint32_t Release();
    // IID_IDirectDraw and IID_IDirectDraw7; E_NOINTERFACE for others (Direct3D is not here).
    HResult QueryInterface(const Guid& iid, DirectDraw** out);

    // DDSCL_NORMAL (window may be null), or DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN for a window, which
    // then becomes a desktop-sized full-screen window. Going back to normal restores the display
    // mode and the window.
    HResult SetCooperativeLevel(Window* window, uint32_t flags);
    // Exclusive mode only (DDERR_NOEXCLUSIVEMODE). Sets the virtual mode that full-screen surfaces
    // take: 32 bits are X8R8G8B8, 16 bits R5G6B5 (or the layout a test chose); other depths answer
    // DDERR_INVALIDMODE. refreshRate and flags are accepted and ignored.
    HResult SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t refreshRate = 0,
                           uint32_t flags = 0);
    // Back to the desktop's mode; the window leaves full screen.
    HResult RestoreDisplayMode();

    // The primary (DDSCAPS_PRIMARYSURFACE; with DDSCAPS_FLIP | DDSCAPS_COMPLEX and a back buffer
    // count in exclusive mode, a flipping chain) has the size and layout of the display mode: the
    // virtual mode in full screen, else the desktop. Other surfaces need width and height, and
    // take the pixel format given (DDSD_PIXELFORMAT) or the display mode's. One primary at a time.
    HResult CreateSurface(const DDSurfaceDesc2* desc, DirectDrawSurface** out);
    HResult CreateSurface(const DDSurfaceDesc* desc, DirectDrawSurface** out);
    // flags must be 0.
    HResult CreateClipper(uint32_t flags, DirectDrawClipper** out);

    // Size, layout and refresh rate (in mipMapCount) of the display mode.
    HResult GetDisplayMode(DDSurfaceDesc2* desc);
    HResult GetDisplayMode(DDSurfaceDesc* desc);
    // The desktop's refresh rate; DDERR_UNSUPPORTED (and 0) when the system does not know it.
    HResult GetMonitorFrequency(uint32_t* frequency);
    // DDERR_UNSUPPORTED: there is no beam to ask (a test may answer instead, DDrawTestHooks).
    HResult GetScanLine(uint32_t* line);
    // Returns at once: the renderer cannot wait for the blank. Counts the wait (TestVerticalBlankWaits).
    HResult WaitForVerticalBlank(uint32_t flags);
    // Video memory does not exist apart from memory: 0 and 0.
    HResult GetAvailableVidMem(const DDSCaps2* caps, uint32_t* total, uint32_t* free);
    // The fixed identifier DDrawDriverName / DDrawDeviceDescription.
    HResult GetDeviceIdentifier(DDDeviceIdentifier2* identifier, uint32_t flags);
    // Nothing to do (system dialogs are windows of their own): DD_OK.
    HResult FlipToGDISurface();

    // Test hooks: every surface made by this object is lost, as after another program took the
    // screen, until each is restored.
    void TestLoseAllSurfaces();
    // Test hook: the calls of WaitForVerticalBlank so far.
    uint32_t TestVerticalBlankWaits() const;

private:
    friend HResult DirectDrawCreate(const Guid* device, DirectDraw** out);
    friend HResult DirectDrawCreateEx(const Guid* device, DirectDraw** out, const Guid& iid);
    DirectDraw();
    ~DirectDraw();

    HResult CreatePrimary(const DDSurfaceDesc2& desc, DirectDrawSurface** out);
    void LeaveExclusive();

    std::atomic<uint32_t> references { 1 };
    std::shared_ptr<DDrawDevice> device;
};

// Creates a DirectDraw object for the default device (device must be null).
HResult DirectDrawCreate(const Guid* device, DirectDraw** out);
// The same for iid IID_IDirectDraw7 (E_NOINTERFACE for others).
HResult DirectDrawCreateEx(const Guid* device, DirectDraw** out, const Guid& iid);

// The entry points as "ddraw.dll" exports them (host/modules/Modules.h).
using DirectDrawCreateFunction = HResult (*)(const Guid* device, DirectDraw** out);
using DirectDrawCreateExFunction = HResult (*)(const Guid* device, DirectDraw** out, const Guid& iid);

constexpr const char* DDrawModuleName = "ddraw.dll";

// Registers "ddraw.dll" with "DirectDrawCreate" and "DirectDrawCreateEx" in the module table
// (a test's OverrideModule still wins while it lasts). Call it before the entry points are looked
// up (the display's constructor or the platform at start-up); calling it again changes nothing.
void RegisterDDrawModule();

// Test hooks, process-wide, installed for a scope. The defaults change nothing.
struct DDrawTestHooks {
    // DirectDrawCreate and DirectDrawCreateEx answer this when it is a failure.
    HResult directDrawCreateResult = DD_OK;
    // SetCooperativeLevel with DDSCL_EXCLUSIVE answers DDERR_EXCLUSIVEMODEALREADYSET.
    bool refuseExclusive = false;
    // SetDisplayMode answers DDERR_UNSUPPORTEDMODE for every mode, or for these depths.
    bool refuseAllModes = false;
    std::vector<uint32_t> refusedModeDepths;
    // The layout of a 16-bit display mode.
    PixelLayout mode16Layout = PixelLayout::R5G6B5;
    // CreateSurface answers createSurfaceResult when the description's caps share a bit with
    // createSurfaceFailCaps (e.g. DDSCAPS_PRIMARYSURFACE, DDSCAPS_OFFSCREENPLAIN).
    uint32_t createSurfaceFailCaps = 0;
    HResult createSurfaceResult = DDERR_OUTOFMEMORY;
    // CreateClipper answers DDERR_GENERIC.
    bool failCreateClipper = false;
    // GetAttachedSurface answers DDERR_NOTFOUND.
    bool failGetAttachedSurface = false;
    // When set, GetScanLine answers through it (e.g. a script of lines, or
    // DDERR_VERTICALBLANKINPROGRESS) instead of DDERR_UNSUPPORTED.
    std::function<HResult(uint32_t& line)> scanLine;
};

class DDrawTestHooksScope;

[[nodiscard]] DDrawTestHooksScope InstallDDrawTestHooks(const DDrawTestHooks& hooks);

// Removes the hooks it installed (restoring those before) when destroyed.
class DDrawTestHooksScope {
public:
    ~DDrawTestHooksScope();
    DDrawTestHooksScope(const DDrawTestHooksScope&) = delete;
    DDrawTestHooksScope& operator=(const DDrawTestHooksScope&) = delete;

private:
    friend DDrawTestHooksScope InstallDDrawTestHooks(const DDrawTestHooks& hooks);
    explicit DDrawTestHooksScope(const DDrawTestHooks& hooks);

    std::unique_ptr<DDrawTestHooks> previous;
};

// The desktop format for windowed primaries comes from GetDesktopMode (host/window/Window.h);
// a test sets it, with the desktop size, through OverrideDesktopMode.

} // namespace Vorn::host
