/*
 * Implements the DirectDraw object over the host's windows: cooperative levels, virtual display
 * modes, creation of surfaces and clippers, and the creating entry points. State lives in a
 * DDrawDevice that DirectDraw shares with the surfaces it creates, mostly guarded by the device's
 * mutex. A caller sets the cooperative level first, since a primary surface is refused without it,
 * and a display mode or flipping chain also needs the exclusive level. The mode set there decides
 * the size and layout of a primary surface, and the layout of a plain surface that names none.
 * Test hooks, kept under a mutex of their own, can force many of these calls to fail or change
 * their answers.
 */
#include "host/ddraw/DDraw.h"

#include "host/ddraw/DDrawDevice.h"
#include "host/modules/Modules.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace Vorn::host {

namespace {

// Guards installedHooks only. It is separate from the device's mutex, so hooks may be read with
// that one held, as CreatePrimary's siblings are free to do in either order.
std::mutex hooksMutex;
// Null while no test has hooks installed; CurrentDDrawTestHooks then answers with its defaults.
std::unique_ptr<DDrawTestHooks> installedHooks;

struct DisplayModeNow {
    int32_t width = 0;
    int32_t height = 0;
    PixelLayout layout = PixelLayout::X8R8G8B8;
    int32_t refreshRate = 0;
};

// The virtual mode in full screen, else the desktop's. Call with the device's mutex held.
DisplayModeNow CurrentModeLocked(const DDrawDevice& device)
{
    // The refresh rate comes from the desktop in both cases, because a virtual mode records only
    // width, height and layout.
    DesktopMode desktop = GetDesktopMode();
    if (device.exclusive && device.hasMode)
        return { device.modeWidth, device.modeHeight, device.modeLayout, desktop.refreshRate };
    return { desktop.width, desktop.height, desktop.layout, desktop.refreshRate };
}

// Replaces the whole description, so nothing the caller put in it survives.
void FillModeDesc(const DisplayModeNow& mode, DDSurfaceDesc2& desc)
{
    desc = DDSurfaceDesc2();
    desc.flags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    desc.width = static_cast<uint32_t>(mode.width);
    desc.height = static_cast<uint32_t>(mode.height);
    // The bare row length, without the rounding that AllocateSurfaceMemory applies, so a surface
    // of this mode can have a larger pitch.
    desc.pitch = mode.width * BytesPerPixel(mode.layout);
    // DirectDraw keeps the refresh rate and the mipmap count in the same field of this structure;
    // DDSD_REFRESHRATE in the flags says which one is meant.
    desc.mipMapCount = static_cast<uint32_t>(mode.refreshRate);
    desc.pixelFormat = PixelFormatOf(mode.layout);
}

// Widens the older description so that one CreateSurface serves both. Only the first word of the
// capabilities exists in the older form; the others keep their defaults.
DDSurfaceDesc2 ExtendDesc(const DDSurfaceDesc& desc)
{
    DDSurfaceDesc2 extended;
    extended.flags = desc.flags;
    extended.height = desc.height;
    extended.width = desc.width;
    extended.pitch = desc.pitch;
    extended.backBufferCount = desc.backBufferCount;
    extended.mipMapCount = desc.mipMapCount;
    extended.alphaBitDepth = desc.alphaBitDepth;
    extended.reserved = desc.reserved;
    extended.surface = desc.surface;
    extended.ckDestOverlay = desc.ckDestOverlay;
    extended.ckDestBlt = desc.ckDestBlt;
    extended.ckSrcOverlay = desc.ckSrcOverlay;
    extended.ckSrcBlt = desc.ckSrcBlt;
    extended.pixelFormat = desc.pixelFormat;
    extended.caps.caps = desc.caps.caps;
    return extended;
}

} // namespace

// The reverse of ExtendDesc. The capability words beyond the first have no place in the older form
// and are dropped.
void ShortenDesc(const DDSurfaceDesc2& extended, DDSurfaceDesc& desc)
{
    desc = DDSurfaceDesc();
    desc.flags = extended.flags;
    desc.height = extended.height;
    desc.width = extended.width;
    desc.pitch = extended.pitch;
    desc.backBufferCount = extended.backBufferCount;
    desc.mipMapCount = extended.mipMapCount;
    desc.alphaBitDepth = extended.alphaBitDepth;
    desc.reserved = extended.reserved;
    desc.surface = extended.surface;
    desc.ckDestOverlay = extended.ckDestOverlay;
    desc.ckDestBlt = extended.ckDestBlt;
    desc.ckSrcOverlay = extended.ckSrcOverlay;
    desc.ckSrcBlt = extended.ckSrcBlt;
    desc.pixelFormat = extended.pixelFormat;
    desc.caps.caps = extended.caps.caps;
}

// The lock covers only the choice of object, while the caller reads the returned reference after
// it is released. A hooks scope must therefore outlive the calls that use its hooks. The defaults
// are static, so a reference to them stays valid.
const DDrawTestHooks& CurrentDDrawTestHooks()
{
    static const DDrawTestHooks defaults;
    std::lock_guard<std::mutex> lock(hooksMutex);
    return installedHooks ? *installedHooks : defaults;
}

DDrawTestHooksScope InstallDDrawTestHooks(const DDrawTestHooks& hooks)
{
    return DDrawTestHooksScope(hooks);
}

// Puts a copy of the hooks in force and keeps the ones they replace. Scopes nest like a stack:
// they must end in the reverse order of their creation, or a destructor brings back the wrong
// hooks.
DDrawTestHooksScope::DDrawTestHooksScope(const DDrawTestHooks& hooks)
{
    std::lock_guard<std::mutex> lock(hooksMutex);
    previous = std::move(installedHooks);
    installedHooks = std::make_unique<DDrawTestHooks>(hooks);
}

DDrawTestHooksScope::~DDrawTestHooksScope()
{
    std::lock_guard<std::mutex> lock(hooksMutex);
    installedHooks = std::move(previous);
}

DDPixelFormat PixelFormatOf(PixelLayout layout)
{
    DDPixelFormat format;
    format.rgbBitCount = static_cast<uint32_t>(BitsPerPixel(layout));
    // A palette layout has no colour masks, so it returns before LayoutMasks is asked and leaves
    // them at their defaults.
    if (layout == PixelLayout::Palette8) {
        format.flags = DDPF_RGB | DDPF_PALETTEINDEXED8;
        return format;
    }
    PixelLayoutMasks masks = LayoutMasks(layout);
    format.flags = DDPF_RGB;
    format.redMask = masks.red;
    format.greenMask = masks.green;
    format.blueMask = masks.blue;
    return format;
}

// Finds the layout whose own description, as PixelFormatOf builds it, equals the given one in
// flags, bit count and colour masks. An alpha mask or an extra flag means no match. On false the
// layout argument is left untouched.
bool LayoutOfPixelFormat(const DDPixelFormat& format, PixelLayout& layout)
{
    static constexpr PixelLayout layouts[] = { PixelLayout::X8R8G8B8, PixelLayout::R5G6B5, PixelLayout::X1R5G5B5,
                                               PixelLayout::B5G6R5, PixelLayout::R8G8B8, PixelLayout::Palette8 };
    for (PixelLayout candidate : layouts) {
        DDPixelFormat known = PixelFormatOf(candidate);
        if (format.flags == known.flags && format.rgbBitCount == known.rgbBitCount &&
            format.redMask == known.redMask && format.greenMask == known.greenMask &&
            format.blueMask == known.blueMask && format.alphaMask == 0) {
            layout = candidate;
            return true;
        }
    }
    return false;
}

// Returns zeroed pixel memory, or null both for a side outside 1 to MaxSurfaceSide and when the
// bytes cannot be had. CreateSurface checks the sides beforehand, so there null means out of
// memory.
std::unique_ptr<SurfaceMemory> AllocateSurfaceMemory(int32_t width, int32_t height, PixelLayout layout)
{
    if (width < 1 || height < 1 || width > MaxSurfaceSide || height > MaxSurfaceSide)
        return nullptr;
    // Worked out in 64 bits, so that the product cannot overflow before it is rounded.
    int64_t rowBytes = int64_t { width } * BytesPerPixel(layout);
    // Rounds the row up to a multiple of the alignment. If the alignment were 8, a row of 10 bytes
    // would give (10 + 7) / 8 * 8 = 16, and a row of 16 would stay 16.
    int64_t pitch = (rowBytes + SurfaceRowAlignment - 1) / SurfaceRowAlignment * SurfaceRowAlignment;
    auto memory = std::make_unique<SurfaceMemory>();
    try {
        memory->bytes = ZeroedBytes(static_cast<size_t>(pitch) * static_cast<size_t>(height));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    memory->pitch = static_cast<int32_t>(pitch);
    return memory;
}

// --- DirectDrawClipper ---------------------------------------------------------------------

uint32_t DirectDrawClipper::AddRef()
{
    return references.fetch_add(1) + 1;
}

uint32_t DirectDrawClipper::Release()
{
    // fetch_sub returns the count before the subtraction, hence the minus one. The result is kept
    // in a local because the object may be gone by the time it is returned.
    uint32_t left = references.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

HResult DirectDrawClipper::SetHWnd(uint32_t flags, Window* newWindow)
{
    if (flags != 0)
        return DDERR_INVALIDPARAMS;
    // Only the pointer is kept and no reference is taken; null is accepted and detaches the
    // window.
    window = newWindow;
    return DD_OK;
}

HResult DirectDrawClipper::GetHWnd(Window** out)
{
    if (out == nullptr)
        return DDERR_INVALIDPARAMS;
    *out = window;
    return DD_OK;
}

// --- DirectDraw ----------------------------------------------------------------------------

DirectDraw::DirectDraw()
    : device(std::make_shared<DDrawDevice>())
{
}

DirectDraw::~DirectDraw()
{
    // Must come before the lock, because LeaveExclusive takes the same non-recursive mutex, and
    // before the window is cleared, because it needs that window to undo full screen.
    LeaveExclusive();
    std::lock_guard<std::mutex> lock(device->mutex);
    // Surfaces were handed this device too, so the window pointer is cleared for whatever still
    // uses the device afterwards.
    device->window = nullptr;
}

uint32_t DirectDraw::AddRef()
{
    return references.fetch_add(1) + 1;
}

uint32_t DirectDraw::Release()
{
    uint32_t left = references.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

// Both interface ids are served by this same object, with one more reference for the caller. Any
// other id sets the result to null.
HResult DirectDraw::QueryInterface(const Guid& iid, DirectDraw** out)
{
    if (out == nullptr)
        return DDERR_INVALIDPARAMS;
    if (iid != IID_IDirectDraw && iid != IID_IDirectDraw7) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    *out = this;
    return DD_OK;
}

// Ends the exclusive level and its virtual mode. The device's mutex must not be held by the
// caller.
void DirectDraw::LeaveExclusive()
{
    Window* window = nullptr;
    {
        std::lock_guard<std::mutex> lock(device->mutex);
        // Only a window that this device itself put full screen is taken back; one that was full
        // screen already stays so.
        if (device->windowMadeFullScreen)
            window = device->window;
        device->exclusive = false;
        device->hasMode = false;
        device->windowMadeFullScreen = false;
    }
    // Called after the mutex is released, so the window call never runs under the device's lock.
    if (window != nullptr)
        window->SetFullScreenDesktop(false);
}

HResult DirectDraw::SetCooperativeLevel(Window* window, uint32_t flags)
{
    bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    if (exclusive) {
        // The exclusive level needs full screen and a window, and excludes the normal level.
        if ((flags & DDSCL_FULLSCREEN) == 0 || (flags & DDSCL_NORMAL) != 0 || window == nullptr)
            return DDERR_INVALIDPARAMS;
        if (CurrentDDrawTestHooks().refuseExclusive)
            return DDERR_EXCLUSIVEMODEALREADYSET;
        // The result tells whether this call made the change; LeaveExclusive relies on it later.
        // The window is changed before the lock is taken, as it is there.
        bool madeFullScreen = window->SetFullScreenDesktop(true);
        std::lock_guard<std::mutex> lock(device->mutex);
        device->window = window;
        device->cooperativeLevelSet = true;
        device->exclusive = true;
        device->windowMadeFullScreen = madeFullScreen;
        return DD_OK;
    }
    if ((flags & DDSCL_NORMAL) == 0 || (flags & DDSCL_FULLSCREEN) != 0)
        return DDERR_INVALIDPARAMS;
    // Runs before the new window is stored, so that the window which went full screen is the one
    // restored, even when the caller names another.
    LeaveExclusive();
    std::lock_guard<std::mutex> lock(device->mutex);
    device->window = window;
    device->cooperativeLevelSet = true;
    return DD_OK;
}

// Only records a virtual mode; neither the desktop's mode nor an existing surface is changed here.
// The refresh rate and flags are ignored.
HResult DirectDraw::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t, uint32_t)
{
    const DDrawTestHooks& hooks = CurrentDDrawTestHooks();
    std::lock_guard<std::mutex> lock(device->mutex);
    if (!device->exclusive)
        return DDERR_NOEXCLUSIVEMODE;
    if (hooks.refuseAllModes ||
        std::find(hooks.refusedModeDepths.begin(), hooks.refusedModeDepths.end(), bitsPerPixel) !=
            hooks.refusedModeDepths.end())
        return DDERR_UNSUPPORTEDMODE;
    if (width < 1 || height < 1 || width > uint32_t { MaxSurfaceSide } || height > uint32_t { MaxSurfaceSide })
        return DDERR_INVALIDMODE;
    // Only 32 and 16 bits are accepted, and the hooks choose which 16-bit layout is used. A
    // request for 640 by 480 at 8 bits ends in DDERR_INVALIDMODE and leaves the earlier mode in
    // force.
    PixelLayout layout = PixelLayout::X8R8G8B8;
    if (bitsPerPixel == 16)
        layout = hooks.mode16Layout;
    else if (bitsPerPixel != 32)
        return DDERR_INVALIDMODE;
    device->hasMode = true;
    device->modeWidth = static_cast<int32_t>(width);
    device->modeHeight = static_cast<int32_t>(height);
    device->modeLayout = layout;
    return DD_OK;
}

HResult DirectDraw::RestoreDisplayMode()
{
    std::lock_guard<std::mutex> lock(device->mutex);
    // The exclusive level stays; CurrentModeLocked falls back to the desktop's mode from here on.
    // Succeeds even when no mode was set.
    device->hasMode = false;
    return DD_OK;
}

HResult DirectDraw::CreateSurface(const DDSurfaceDesc* desc, DirectDrawSurface** out)
{
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    DDSurfaceDesc2 extended = ExtendDesc(*desc);
    return CreateSurface(&extended, out);
}

HResult DirectDraw::CreateSurface(const DDSurfaceDesc2* desc, DirectDrawSurface** out)
{
    if (desc == nullptr || out == nullptr)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    // The capabilities count only when the flags declare them; otherwise the field is ignored and
    // the surface is a plain one.
    uint32_t caps = (desc->flags & DDSD_CAPS) != 0 ? desc->caps.caps : 0;
    const DDrawTestHooks& hooks = CurrentDDrawTestHooks();
    // The hook matches on any shared bit, so a request without capabilities cannot be made to fail
    // this way.
    if ((caps & hooks.createSurfaceFailCaps) != 0)
        return hooks.createSurfaceResult;
    if ((caps & DDSCAPS_PRIMARYSURFACE) != 0)
        return CreatePrimary(*desc, out);
    // Flipping surfaces exist only as part of a primary's chain, which CreatePrimary builds.
    if ((caps & (DDSCAPS_FLIP | DDSCAPS_BACKBUFFER | DDSCAPS_FRONTBUFFER)) != 0)
        return DDERR_INVALIDPARAMS;
    if ((desc->flags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
        return DDERR_INVALIDPARAMS;
    if (desc->width < 1 || desc->height < 1 || desc->width > uint32_t { MaxSurfaceSide } ||
        desc->height > uint32_t { MaxSurfaceSide })
        return DDERR_INVALIDPARAMS;

    PixelLayout layout = PixelLayout::X8R8G8B8;
    if ((desc->flags & DDSD_PIXELFORMAT) != 0) {
        if (!LayoutOfPixelFormat(desc->pixelFormat, layout))
            return DDERR_INVALIDPIXELFORMAT;
    } else {
        // The lock is held just to read the mode, and the pixel memory is then allocated without
        // it.
        std::lock_guard<std::mutex> lock(device->mutex);
        layout = CurrentModeLocked(*device).layout;
    }
    int32_t width = static_cast<int32_t>(desc->width);
    int32_t height = static_cast<int32_t>(desc->height);
    std::unique_ptr<SurfaceMemory> memory = AllocateSurfaceMemory(width, height, layout);
    if (!memory)
        return DDERR_OUTOFMEMORY;

    auto* surface = new DirectDrawSurface();
    surface->device = device;
    surface->layout = layout;
    // Without a request for video memory the surface counts as system memory: capabilities of 0
    // become DDSCAPS_SYSTEMMEMORY alone.
    surface->caps = caps | ((caps & DDSCAPS_VIDEOMEMORY) != 0 ? 0 : DDSCAPS_SYSTEMMEMORY);
    surface->width = width;
    surface->height = height;
    surface->memory = std::move(memory);
    if ((desc->flags & DDSD_CKSRCBLT) != 0) {
        surface->hasColorKey = true;
        surface->colorKey = desc->ckSrcBlt;
        // A range that ends below its start names the one colour of its start.
        if (surface->colorKey.colorSpaceHighValue < surface->colorKey.colorSpaceLowValue)
            surface->colorKey.colorSpaceHighValue = surface->colorKey.colorSpaceLowValue;
    }
    {
        // The surface joins the device's list only once it is filled in, since other holders of
        // the mutex, such as TestLoseAllSurfaces, walk that list.
        std::lock_guard<std::mutex> lock(device->mutex);
        device->surfaces.push_back(surface);
    }
    *out = surface;
    return DD_OK;
}

// Builds the primary surface and its back buffers, all in the current mode's size and layout; a
// size in the description is ignored. The mutex is held throughout, so the check for an existing
// primary and the storing of the new one cannot be separated by another call.
HResult DirectDraw::CreatePrimary(const DDSurfaceDesc2& desc, DirectDrawSurface** out)
{
    uint32_t caps = desc.caps.caps;
    bool flipping = (caps & DDSCAPS_FLIP) != 0;
    std::lock_guard<std::mutex> lock(device->mutex);
    if (device->primary != nullptr)
        return DDERR_PRIMARYSURFACEALREADYEXISTS;
    if (!device->cooperativeLevelSet)
        return DDERR_NOCOOPERATIVELEVELSET;
    uint32_t backBuffers = 0;
    if (flipping) {
        if (!device->exclusive)
            return DDERR_NOEXCLUSIVEMODE;
        // A flipping chain must be declared complex and ask for one to three back buffers.
        if ((caps & DDSCAPS_COMPLEX) == 0 || (desc.flags & DDSD_BACKBUFFERCOUNT) == 0 || desc.backBufferCount < 1 ||
            desc.backBufferCount > 3)
            return DDERR_INVALIDPARAMS;
        backBuffers = desc.backBufferCount;
    }
    DisplayModeNow mode = CurrentModeLocked(*device);
    if (mode.width < 1 || mode.height < 1)
        return DDERR_GENERIC;

    std::vector<DirectDrawSurface*> made;
    uint32_t memoryCaps = (caps & DDSCAPS_SYSTEMMEMORY) != 0 ? DDSCAPS_SYSTEMMEMORY : DDSCAPS_VIDEOMEMORY;
    // Index 0 is the primary and the rest are back buffers. A count of 2 makes three surfaces: the
    // front buffer, one marked DDSCAPS_BACKBUFFER, and a last one without that mark.
    for (uint32_t index = 0; index <= backBuffers; ++index) {
        std::unique_ptr<SurfaceMemory> memory = AllocateSurfaceMemory(mode.width, mode.height, mode.layout);
        if (!memory) {
            // Nothing has been entered in the device yet, so deleting the surfaces made so far
            // undoes the whole attempt.
            for (DirectDrawSurface* surface : made)
                delete surface;
            return DDERR_OUTOFMEMORY;
        }
        auto* surface = new DirectDrawSurface();
        surface->device = device;
        surface->layout = mode.layout;
        surface->width = mode.width;
        surface->height = mode.height;
        surface->memory = std::move(memory);
        surface->fullScreenPrimary = device->exclusive;
        uint32_t chainCaps = (caps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE)) | memoryCaps;
        if (index == 0)
            surface->caps = chainCaps | DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE | (flipping ? DDSCAPS_FRONTBUFFER : 0);
        else
            surface->caps = chainCaps | (index == 1 ? DDSCAPS_BACKBUFFER : 0);
        made.push_back(surface);
    }
    DirectDrawSurface* primary = made.front();
    // The primary's chain lists the back buffers only, in order, and is empty when the surface
    // does not flip.
    primary->chain.assign(made.begin() + 1, made.end());
    device->surfaces.insert(device->surfaces.end(), made.begin(), made.end());
    device->primary = primary;
    *out = primary;
    return DD_OK;
}

HResult DirectDraw::CreateClipper(uint32_t flags, DirectDrawClipper** out)
{
    if (out == nullptr)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (flags != 0)
        return DDERR_INVALIDPARAMS;
    if (CurrentDDrawTestHooks().failCreateClipper)
        return DDERR_GENERIC;
    *out = new DirectDrawClipper();
    return DD_OK;
}

HResult DirectDraw::GetDisplayMode(DDSurfaceDesc2* desc)
{
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(device->mutex);
    FillModeDesc(CurrentModeLocked(*device), *desc);
    return DD_OK;
}

HResult DirectDraw::GetDisplayMode(DDSurfaceDesc* desc)
{
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    // A local description is always passed on, so the inner call's null check cannot fail and the
    // result is filled in.
    DDSurfaceDesc2 extended;
    HResult result = GetDisplayMode(&extended);
    ShortenDesc(extended, *desc);
    return result;
}

HResult DirectDraw::GetMonitorFrequency(uint32_t* frequency)
{
    if (frequency == nullptr)
        return DDERR_INVALIDPARAMS;
    // The desktop's rate is reported even under a virtual mode. An unknown rate, zero or less,
    // gives 0 and DDERR_UNSUPPORTED.
    int32_t rate = GetDesktopMode().refreshRate;
    *frequency = rate > 0 ? static_cast<uint32_t>(rate) : 0;
    return rate > 0 ? DD_OK : DDERR_UNSUPPORTED;
}

HResult DirectDraw::GetScanLine(uint32_t* line)
{
    if (line == nullptr)
        return DDERR_INVALIDPARAMS;
    *line = 0;
    // The function is copied out, so the call does not depend on the hooks staying installed while
    // it runs.
    std::function<HResult(uint32_t&)> scanLine = CurrentDDrawTestHooks().scanLine;
    if (scanLine)
        return scanLine(*line);
    return DDERR_UNSUPPORTED;
}

// Returns at once without waiting and only counts the call, which TestVerticalBlankWaits reports.
HResult DirectDraw::WaitForVerticalBlank(uint32_t)
{
    device->verticalBlankWaits.fetch_add(1);
    return DD_OK;
}

// Reports no video memory at all. Either output may be null, but the capabilities may not,
// although they are not read.
HResult DirectDraw::GetAvailableVidMem(const DDSCaps2* caps, uint32_t* total, uint32_t* free)
{
    if (caps == nullptr)
        return DDERR_INVALIDPARAMS;
    if (total != nullptr)
        *total = 0;
    if (free != nullptr)
        *free = 0;
    return DD_OK;
}

HResult DirectDraw::GetDeviceIdentifier(DDDeviceIdentifier2* identifier, uint32_t)
{
    if (identifier == nullptr)
        return DDERR_INVALIDPARAMS;
    *identifier = DDDeviceIdentifier2();
    // Copying at most one byte less than the array leaves its last byte as the reset above left
    // it, so a long name is cut short instead of filling the array.
    std::strncpy(identifier->driver.data(), DDrawDriverName, identifier->driver.size() - 1);
    std::strncpy(identifier->description.data(), DDrawDeviceDescription, identifier->description.size() - 1);
    identifier->deviceIdentifier = { 0x564F524E, 0x4444, 0x4445, { 'v', 'o', 'r', 'n', 'd', 'd', 'r', 'w' } };
    return DD_OK;
}

HResult DirectDraw::FlipToGDISurface()
{
    return DD_OK;
}

void DirectDraw::TestLoseAllSurfaces()
{
    std::lock_guard<std::mutex> lock(device->mutex);
    // Reaches primaries and back buffers as well, since CreatePrimary enters the whole chain in
    // this list.
    for (DirectDrawSurface* surface : device->surfaces)
        surface->lost = true;
}

uint32_t DirectDraw::TestVerticalBlankWaits() const
{
    return device->verticalBlankWaits.load();
}

HResult DirectDrawCreate(const Guid* deviceGuid, DirectDraw** out)
{
    if (out == nullptr)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    // Only the default device, named by a null id, can be created.
    if (deviceGuid != nullptr)
        return DDERR_INVALIDPARAMS;
    // Only a failure code from the hook takes effect; a success code lets creation go on.
    HResult forced = CurrentDDrawTestHooks().directDrawCreateResult;
    if (Failed(forced))
        return forced;
    *out = new DirectDraw();
    return DD_OK;
}

// Accepts the DirectDraw7 interface id alone, then creates the same object as DirectDrawCreate.
HResult DirectDrawCreateEx(const Guid* deviceGuid, DirectDraw** out, const Guid& iid)
{
    if (out == nullptr)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (iid != IID_IDirectDraw7)
        return E_NOINTERFACE;
    return DirectDrawCreate(deviceGuid, out);
}

void RegisterDDrawModule()
{
    ModuleExports exports;
    // The inner cast makes the compiler check the function against its published type, which
    // reinterpret_cast alone would not. A caller must cast the pointer back to that type before
    // calling it.
    exports["DirectDrawCreate"] = reinterpret_cast<ModuleFunction>(static_cast<DirectDrawCreateFunction>(&DirectDrawCreate));
    exports["DirectDrawCreateEx"] =
        reinterpret_cast<ModuleFunction>(static_cast<DirectDrawCreateExFunction>(&DirectDrawCreateEx));
    RegisterModule(DDrawModuleName, std::move(exports));
}

} // namespace Vorn::host
