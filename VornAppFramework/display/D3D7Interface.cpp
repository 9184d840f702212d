/*
 * Draws the framework's 3D output through Direct3D 7 into a surface that belongs to the display.
 * InitDevice borrows the window and DirectDraw object from DDInterface, then builds surface
 * reference, Direct3D object and device in that order, each from the one before. Per frame,
 * BeginScene selects the target and resets the fixed state, the setters and DrawPrimitive work on
 * that state, and EndScene closes it. Palettes and texture pieces are made from the same
 * DirectDraw object and filled through locks. CheckD3D7Result is true on failure, so its calls
 * read as "if this went wrong". QueryDirect3D7 depends on ProbeD3D7 having stored the module
 * first.
 */
#include "VornAppFramework/display/D3D7Interface.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/display/DirectXErrors.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <array>

namespace Vorn {

namespace d3d = host::d3d7;

host::ModuleHandle D3D7Module = nullptr;
bool RenderTargetFailed = false;

namespace {

// Position takes 12 bytes, colour 4 and one texture coordinate pair 8, which makes the 24 asserted
// below. A change to X3DVertex has to change this value and the offsets in DrawPrimitive with it.
constexpr uint32_t WorldFvf = d3d::D3DFVF_XYZ | d3d::D3DFVF_DIFFUSE | d3d::D3DFVF_TEX1;
static_assert(sizeof(X3DVertex) == 24);
static_assert(WorldFvf == 0x142);

// Lock flags: wait, read-only; wait, write-only; and the discarding write of a mip level.
constexpr uint32_t ReadLock = host::DDLOCK_WAIT | host::DDLOCK_READONLY;
constexpr uint32_t WriteLock = host::DDLOCK_WAIT | host::DDLOCK_WRITEONLY;
// Lets the driver drop the old contents, so it suits only a lock whose previous pixels are never
// read.
constexpr uint32_t DiscardLock = WriteLock | d3d::DDLOCK_DISCARDCONTENTS;
// Without ALLOW256 DirectDraw reserves the first and last entries, and without ALPHA it ignores
// the alpha stored in each entry's flags byte.
constexpr uint32_t PaletteCaps = d3d::DDPCAPS_8BIT | d3d::DDPCAPS_ALLOW256 | d3d::DDPCAPS_ALPHA;
// The cast keeps the top bit, so the value is negative as a signed result and counts as a failure.
constexpr int32_t InvalidPixelFormat = static_cast<int32_t>(0x88760091u);

// The ids are single bits, so one integer gathers the whole enumeration. An unrecognised format
// yields 0 and adds nothing.
host::HResult CollectFormat(host::DDPixelFormat* format, void* context)
{
    *static_cast<int32_t*>(context) |= GetTexturePixelFormat(*format);
    return d3d::D3DENUMRET_OK;
}

// Alpha and green stay in place: 0x80112233 becomes 0x80332211. Applying it twice gives the input
// back, which is why CreatePalette and ReadPalette can share it.
uint32_t SwapRedBlue(uint32_t argb)
{
    return (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
}

} // namespace

// Goes as far as making a real object, because a module that loads may still fail to provide
// Direct3D 7. D3D7Module is written only on success.
host::ModuleHandle ProbeD3D7()
{
    host::ModuleHandle module = host::LoadModule("d3dim700.dll");
    const auto create = host::GetModuleFunctionAs<d3d::Direct3DCreate7Function>(module, "Direct3DCreate7");
    host::DirectDraw* directDraw = nullptr;
    d3d::Direct3D7* object = nullptr;
    if (create != nullptr && !host::Failed(host::DirectDrawCreateEx(nullptr, &directDraw, host::IID_IDirectDraw7)))
        create(directDraw, &object);
    // This DirectDraw object exists for the probe alone; the renderer later works with the
    // display's own.
    if (directDraw != nullptr)
        directDraw->Release();
    if (object == nullptr) {
        // Reached when the module, the entry point, DirectDraw or the creation itself failed; a
        // null object covers all four cases.
        host::FreeModule(module);
        return nullptr;
    }
    // Only the test object goes. The module stays loaded because QueryDirect3D7 looks up its entry
    // point there again.
    object->Release();
    D3D7Module = module;
    return module;
}

// On success the caller owns the reference in out and must release it. A null argument gives the
// same E_NOINTERFACE as a missing entry point.
host::HResult QueryDirect3D7(host::DirectDraw* directDraw, d3d::Direct3D7** out)
{
    const auto create = host::GetModuleFunctionAs<d3d::Direct3DCreate7Function>(D3D7Module, "Direct3DCreate7");
    if (create == nullptr || directDraw == nullptr || out == nullptr)
        return host::E_NOINTERFACE;
    return create(directDraw, out);
}

host::DDPixelFormat TexturePixelFormatDesc(int32_t format)
{
    switch (format) {
    case TextureFormatA8R8G8B8:
        return d3d::PixelFormatA8R8G8B8();
    case TextureFormatA4R4G4B4:
        return d3d::PixelFormatA4R4G4B4();
    case TextureFormatR5G6B5:
        return d3d::PixelFormatR5G6B5();
    case TextureFormatPalette8:
        return d3d::PixelFormatPalette8();
    default:
        // DirectDraw structures carry their own byte size, which is 32 for this one, even when
        // they describe no format.
        host::DDPixelFormat none;
        none.size = 32;
        return none;
    }
}

// Compares flags, bit depth and channel masks together, since depth alone is ambiguous: a 16-bit
// format with red mask 0x7C00 is neither of the two 16-bit formats here and gives 0. A 32-bit
// format without the alpha flag gives 0 as well.
int32_t GetTexturePixelFormat(const host::DDPixelFormat& format)
{
    constexpr uint32_t rgbAlpha = host::DDPF_RGB | host::DDPF_ALPHAPIXELS;
    constexpr uint32_t rgbPalette = host::DDPF_RGB | host::DDPF_PALETTEINDEXED8;
    const auto masks = [&format](uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
        return format.alphaMask == alpha && format.redMask == red && format.greenMask == green &&
               format.blueMask == blue;
    };
    if (format.flags == rgbAlpha && format.rgbBitCount == 32 && masks(0xFF000000u, 0xFF0000u, 0xFF00u, 0xFFu))
        return TextureFormatA8R8G8B8;
    if (format.flags == rgbAlpha && format.rgbBitCount == 16 && masks(0xF000u, 0x0F00u, 0x00F0u, 0x000Fu))
        return TextureFormatA4R4G4B4;
    if (format.flags == host::DDPF_RGB && format.rgbBitCount == 16 && masks(0, 0xF800u, 0x07E0u, 0x001Fu))
        return TextureFormatR5G6B5;
    if (format.flags == rgbPalette && format.rgbBitCount == 8)
        return TextureFormatPalette8;
    return 0;
}

// Gives up the reference passed to the constructor, which takes it over without adding one.
D3DPalette::~D3DPalette()
{
    d3d::ReleaseAndClear(palette);
}

D3DTextureDataPiece::~D3DTextureDataPiece()
{
    ReleaseSurface();
}

// Clearing the pointer matters as much as the release: the other methods take a null surface to
// mean there is no texture.
void D3DTextureDataPiece::ReleaseSurface()
{
    d3d::ReleaseAndClear(surface);
}

bool D3DTextureDataPiece::Create(X3DInterfaceImpl* renderer, int32_t textureWidth, int32_t textureHeight,
                                 int32_t textureFormat, X3DTexturePalette* palette, bool mipmapped)
{
    // The old surface goes before the arguments are checked, so a failed Create leaves the piece
    // without a surface. Size, format and mipmap flag are stored only on success.
    ReleaseSurface();
    // Gives null for a null renderer and for one of another kind, whose DirectDraw object could
    // not be used here.
    auto* owner = dynamic_cast<D3D7Interface*>(renderer);
    if (owner == nullptr || owner->directDraw == nullptr || textureWidth <= 0 || textureHeight <= 0)
        return false;
    host::DDSurfaceDesc2 description;
    description.flags = host::DDSD_CAPS | host::DDSD_WIDTH | host::DDSD_HEIGHT | host::DDSD_PIXELFORMAT;
    description.width = static_cast<uint32_t>(textureWidth);
    description.height = static_cast<uint32_t>(textureHeight);
    description.caps.caps = host::DDSCAPS_TEXTURE;
    // With a managed texture Direct3D keeps a system memory copy and moves it to video memory when
    // needed, so no restore step is required after video memory is lost.
    description.caps.caps2 = d3d::DDSCAPS2_D3DTEXTUREMANAGE;
    // Palette indices cannot be averaged into smaller levels: a palette texture has none, rather
    // than a chain whose reduction would fail and switch 3D off.
    const bool chain = mipmapped && textureFormat != TextureFormatPalette8;
    // Without an explicit level count DirectDraw creates the whole chain of smaller levels.
    // GenerateMipmaps has to fill them.
    if (chain)
        description.caps.caps |= d3d::DDSCAPS_MIPMAP | host::DDSCAPS_COMPLEX;
    description.pixelFormat = TexturePixelFormatDesc(textureFormat);
    // A failure only means this piece is not drawn; it is not a renderer error.
    if (host::Failed(d3d::CreateSurface(owner->directDraw, &description, &surface))) {
        surface = nullptr;
        return false;
    }
    // The surface takes its own reference to the palette, so the piece need not remember it.
    auto* devicePalette = dynamic_cast<D3DPalette*>(palette);
    if (devicePalette != nullptr && devicePalette->palette != nullptr)
        surface->SetPalette(devicePalette->palette);
    width = textureWidth;
    height = textureHeight;
    format = textureFormat;
    mipmaps = chain;
    return true;
}

// Walks down the chain and computes each level from the one above, so the top level must hold its
// final pixels before the call. During the walk current always carries one reference owned by this
// method.
void D3DTextureDataPiece::GenerateMipmaps(X3DInterfaceImpl*, MemoryImage*)
{
    if (surface == nullptr || !mipmaps)
        return;
    const host::DDSCaps2 mipCaps { host::DDSCAPS_TEXTURE | d3d::DDSCAPS_MIPMAP, 0, 0, 0 };
    d3d::Surface* current = surface;
    // Balances the Release calls below. Without it the first step down would give away the
    // reference held by the surface member.
    current->AddRef();
    while (true) {
        d3d::Surface* next = nullptr;
        // Failing to find a smaller level is the normal end of the chain, so it is not reported as
        // a renderer error.
        if (host::Failed(current->GetAttachedSurface(&mipCaps, &next)))
            break;
        host::DDSurfaceDesc2 above;
        host::DDSurfaceDesc2 below;
        if (CheckD3D7Result(current->Lock(nullptr, &above, ReadLock), "DX7 Generate MipMap read Lock")) {
            next->Release();
            break;
        }
        // Leaving here must undo the lock on the upper level as well as the reference to the lower
        // one; current itself is released after the loop.
        if (CheckD3D7Result(next->Lock(nullptr, &below, DiscardLock), "DX7 Generate MipMap write Lock")) {
            current->Unlock(nullptr);
            next->Release();
            break;
        }
        // The reduction needs exact halves in the same format: 64x64 above and 32x32 below pass.
        // Any other pair is left unreduced and ends the walk.
        bool go = below.width * 2 == above.width && below.height * 2 == above.height &&
                  GetTexturePixelFormat(above.pixelFormat) == GetTexturePixelFormat(below.pixelFormat);
        if (go) {
            MipmapLevel reduce;
            reduce.source = static_cast<const uint8_t*>(above.surface);
            reduce.sourcePitch = above.pitch;
            reduce.destination = static_cast<uint8_t*>(below.surface);
            reduce.destinationPitch = below.pitch;
            reduce.width = static_cast<int32_t>(below.width);
            reduce.height = static_cast<int32_t>(below.height);
            if (!MipmapReduceFormat(reduce, GetTexturePixelFormat(below.pixelFormat)))
                CheckD3D7Result(InvalidPixelFormat, "DX7: Invalid pixel format encountered in CheckGenerateMipMaps");
        }
        // Both locks end before the step down, because the level just written is locked again for
        // reading as the next source.
        current->Unlock(nullptr);
        next->Unlock(nullptr);
        // The reference moves from the upper level to the lower one before go is tested, so the
        // Release after the loop fits every way out.
        current->Release();
        current = next;
        if (!go)
            break;
    }
    current->Release();
}

// Locks the top level only. On a null return pitch is untouched and UnlockAfterRead must not
// follow, since unlocking a surface that is not locked would be reported as an error.
uint8_t* D3DTextureDataPiece::LockForRead(X3DInterfaceImpl*, int32_t& pitch)
{
    if (surface == nullptr)
        return nullptr;
    host::DDSurfaceDesc2 locked;
    if (CheckD3D7Result(surface->Lock(nullptr, &locked, ReadLock), "Lock Texture"))
        return nullptr;
    pitch = locked.pitch;
    return static_cast<uint8_t*>(locked.surface);
}

void D3DTextureDataPiece::UnlockAfterRead(X3DInterfaceImpl*)
{
    if (surface != nullptr)
        CheckD3D7Result(surface->Unlock(nullptr), "Texture Unlock");
}

// Undoes the conversion in CreatePalette and always returns 256 colours, or an empty vector when
// there is no device palette or it cannot be read. An entry of red 0x11, green 0x22, blue 0x33 and
// flags 0x80 forms the word 0x80332211 and comes back as 0x80112233.
std::vector<uint32_t> D3DTextureDataPiece::ReadPalette(X3DTexturePalette* palette)
{
    auto* devicePalette = dynamic_cast<D3DPalette*>(palette);
    if (devicePalette == nullptr || devicePalette->palette == nullptr)
        return {};
    std::array<d3d::PaletteEntry, 256> entries {};
    if (host::Failed(devicePalette->palette->GetEntries(0, 0, 256, entries.data())))
        return {};
    std::vector<uint32_t> argb;
    argb.reserve(entries.size());
    for (const d3d::PaletteEntry& entry : entries) {
        // The entry's bytes read as one word are 0xAABBGGRR: red and blue change places back.
        const uint32_t word = static_cast<uint32_t>(entry.flags) << 24 | static_cast<uint32_t>(entry.blue) << 16 |
                              static_cast<uint32_t>(entry.green) << 8 | entry.red;
        argb.push_back(SwapRedBlue(word));
    }
    return argb;
}

// DirectDraw wants edges instead of a size, with right and bottom exclusive: x 8, y 4, 16 by 16
// becomes 8, 4, 24, 20. The returned pointer is already at the rectangle's top left pixel, while
// pitch is still the row step of the whole surface.
uint8_t* D3DTextureDataPiece::Lock(X3DInterfaceImpl*, int32_t& pitch, const Rect& rect, int32_t)
{
    if (surface == nullptr)
        return nullptr;
    const host::DDRect area { rect.x, rect.y, rect.x + rect.width, rect.y + rect.height };
    host::DDSurfaceDesc2 locked;
    if (CheckD3D7Result(surface->Lock(&area, &locked, WriteLock), "Lock Texture"))
        return nullptr;
    pitch = locked.pitch;
    return static_cast<uint8_t*>(locked.surface);
}

void D3DTextureDataPiece::Unlock(X3DInterfaceImpl*, const Rect& rect, int32_t)
{
    if (surface == nullptr)
        return;
    // DirectDraw matches an unlock to its lock by the rectangle, so callers must pass the same one
    // to both.
    const host::DDRect area { rect.x, rect.y, rect.x + rect.width, rect.y + rect.height };
    CheckD3D7Result(surface->Unlock(&area), "Texture Unlock");
}

D3D7Interface::D3D7Interface(NativeDisplay* owner) : X3DInterfaceImpl(owner)
{
    name = "D3D7";
    // With this off, EndScene waits for the driver only when the display asks for its flush
    // workaround.
    LagPrevent = false;
    deviceTransformsSupported = true;
}

D3D7Interface::~D3D7Interface()
{
    // Called here because this class's overrides can still be reached; once the base destructor
    // runs, virtual calls no longer get to them.
    Cleanup();
}

// A false return may leave some of the members already set. They stay in place for ReleaseDevice,
// which accepts any mixture of set and null pointers.
bool D3D7Interface::InitDevice()
{
    ddDisplay = dynamic_cast<DDInterface*>(display);
    if (ddDisplay == nullptr)
        return false;
    directDraw = ddDisplay->directDraw7.get();
    window = ddDisplay->window;

    if (ddDisplay->drawSurface == nullptr) {
        CheckD3D7Result(host::DDERR_INVALIDOBJECT, "Query DrawSurface");
        return false;
    }
    // The order is fixed, as the device needs both the Direct3D object and the surface. The ||
    // stops at the first failure, so direct3D is not used while null.
    if (CheckD3D7Result(d3d::QuerySurface7(ddDisplay->drawSurface.get(), &drawSurface), "Query DrawSurface") ||
        CheckD3D7Result(QueryDirect3D7(directDraw, &direct3D), "QueryInterface IID_IDirect3D7") ||
        CheckD3D7Result(direct3D->CreateDevice(d3d::IID_IDirect3DHALDevice, drawSurface, &device),
                        "CreateDevice IID_IDirect3DHALDevice"))
        return false;
    d3d::DeviceDesc description;
    if (CheckD3D7Result(device->GetCaps(&description), ""))
        return false;

    SetDeviceTextureLimits(description.textureCaps, description.minTextureWidth, description.minTextureHeight,
                           description.maxTextureWidth, description.maxTextureHeight,
                           description.maxTextureAspectRatio);

    // The callback only adds bits, so formats of an earlier device would survive without this
    // reset.
    SupportedTextureFormats = 0;
    device->EnumTextureFormats(&CollectFormat, &SupportedTextureFormats);
    // A device that ignores palette alpha would draw transparent palette images opaque, so the
    // format is withdrawn even though it was enumerated.
    if ((description.textureCaps & d3d::D3DPTEXTURECAPS_ALPHAPALETTE) == 0)
        SupportedTextureFormats &= ~TextureFormatPalette8;

    // Clear covers the current viewport, so the viewport has to be set first.
    UpdateViewport();
    device->Clear(0, nullptr, d3d::D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);

    // The projection uses the application's size while the viewport uses the client area, and this
    // scales the picture: with an 800 wide application in a 1600 wide client area, x = 400 lands
    // at pixel 800.
    const int32_t frameWidth = application != nullptr ? application->GetWindowWidth() : width;
    const int32_t frameHeight = application != nullptr ? application->GetWindowHeight() : height;
    d3d::Matrix projection;
    SetOrthoOffCenterMatrix4(projection.m.data(), 0.0f, static_cast<float>(frameWidth),
                             static_cast<float>(frameHeight), 0.0f, -1.0f, 1.0f);
    d3d::Matrix identity;
    SetIdentityMatrix4(identity.m.data());
    device->SetTransform(d3d::D3DTRANSFORMSTATE_PROJECTION, &projection);
    device->SetTransform(d3d::D3DTRANSFORMSTATE_WORLD, &identity);
    device->SetTransform(d3d::D3DTRANSFORMSTATE_VIEW, &identity);
    return true;
}

void D3D7Interface::UpdateViewport()
{
    if (device == nullptr)
        return;
    int32_t w = width;
    int32_t h = height;
    if (window != nullptr) {
        const host::WindowRect client = window->GetClientRect();
        w = client.Width();
        h = client.Height();
    }
    viewport = d3d::Viewport();
    // An empty client area, as a minimised window has, becomes 1x1. A negative size would
    // otherwise turn into a huge unsigned one.
    viewport.width = static_cast<uint32_t>(std::max(w, 1));
    viewport.height = static_cast<uint32_t>(std::max(h, 1));
    viewport.minZ = 0.0f;
    viewport.maxZ = 1.0f;
    device->SetViewport(&viewport);
}

// Releases in reverse order of creation: the device first, then the object that made it, then the
// surface it drew into. The window and the DirectDraw object are borrowed and left alone.
void D3D7Interface::ReleaseDevice()
{
    d3d::ReleaseAndClear(device);
    d3d::ReleaseAndClear(direct3D);
    d3d::ReleaseAndClear(drawSurface);
}

bool D3D7Interface::CanDraw()
{
    // No device state is consulted; BeginScene finds out whether the target can be used.
    return true;
}

std::shared_ptr<X3DTexturePalette> D3D7Interface::CreatePalette(MemoryImage* image)
{
    if (image == nullptr || directDraw == nullptr)
        return nullptr;
    std::array<d3d::PaletteEntry, 256> entries {};
    // Stops at the shorter of the two. Missing colours stay zero, which is transparent black, and
    // colours past the 256th are ignored.
    for (size_t i = 0; i < entries.size() && i < image->palette.size(); ++i) {
        // Red and blue change places so that the word's bytes read red, green, blue, alpha.
        const uint32_t word = SwapRedBlue(image->palette[i]);
        entries[i] = { static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16),
                       static_cast<uint8_t>(word >> 24) };
    }
    d3d::Palette* made = nullptr;
    if (host::Failed(d3d::CreatePalette(directDraw, PaletteCaps, entries.data(), &made)))
        return nullptr;
    // The new reference passes to the D3DPalette, whose destructor releases it.
    return std::make_shared<D3DPalette>(made);
}

std::shared_ptr<X3DTextureDataPiece> D3D7Interface::CreateTexturePiece()
{
    return std::make_shared<D3DTextureDataPiece>();
}

bool D3D7Interface::BeginScene()
{
    if (device == nullptr)
        return false;
    // The target is set anew for every scene. A failure is only recorded in RenderTargetFailed and
    // returned, and then no scene is open.
    if (host::Failed(device->SetRenderTarget(drawSurface, 0))) {
        RenderTargetFailed = true;
        return false;
    }
    RenderTargetFailed = false;
    device->BeginScene();
    // The vertices bring their own colours, so lighting stays off. Modulating multiplies texture
    // alpha by vertex alpha, where stage 0 would by default take the texture's alone. Clamping
    // keeps filtered edges from picking up the opposite side. With depth off, draw order decides
    // what is on top, and without culling mirrored shapes still appear.
    device->SetRenderState(d3d::D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    device->SetRenderState(d3d::D3DRENDERSTATE_LIGHTING, 0);
    device->SetTextureStageState(0, d3d::D3DTSS_ALPHAOP, d3d::D3DTOP_MODULATE);
    device->SetTextureStageState(0, d3d::D3DTSS_ADDRESSU, d3d::D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, d3d::D3DTSS_ADDRESSV, d3d::D3DTADDRESS_CLAMP);
    device->SetRenderState(d3d::D3DRENDERSTATE_DITHERENABLE, 0);
    device->SetRenderState(d3d::D3DRENDERSTATE_SPECULARENABLE, 0);
    device->SetRenderState(d3d::D3DRENDERSTATE_ZWRITEENABLE, 0);
    device->SetRenderState(d3d::D3DRENDERSTATE_ZENABLE, 0);
    device->SetRenderState(d3d::D3DRENDERSTATE_CULLMODE, d3d::D3DCULL_NONE);
    return true;
}

void D3D7Interface::EndScene()
{
    if (device == nullptr)
        return;
    device->EndScene();
    const bool flush = ddDisplay != nullptr && ddDisplay->sceneFlushWorkaround;
    if ((LagPrevent || flush) && drawSurface != nullptr) {
        // A read lock makes the driver finish the frame before the display presents it.
        host::DDSurfaceDesc2 locked;
        // A failed lock is ignored, since only the wait is lost and there is nothing to unlock.
        if (!host::Failed(drawSurface->Lock(nullptr, &locked, ReadLock)))
            drawSurface->Unlock(nullptr);
    }
}

// The count is in vertices, not primitives, and the numeric value of kind goes to the device as
// its primitive type, so the enumerators must keep Direct3D's numbers.
bool D3D7Interface::DrawPrimitive(PrimitiveType kind, const X3DVertex* vertices, int32_t count)
{
    if (device == nullptr || vertices == nullptr || count <= 0)
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(vertices);
    // Three views of one array, at offsets 0, 12 and 16 with a stride of 24: the colour of vertex
    // 2 is read at byte 2 * 24 + 12 = 60.
    d3d::StridedData strided;
    strided.position = { bytes, sizeof(X3DVertex) };
    strided.diffuse = { bytes + 12, sizeof(X3DVertex) };
    strided.textureCoords[0] = { bytes + 16, sizeof(X3DVertex) };
    return !CheckD3D7Result(device->DrawPrimitiveStrided(static_cast<uint32_t>(kind), WorldFvf, &strided,
                                                         static_cast<uint32_t>(count), 0),
                            "DrawPrimitiveStrided");
}

// Both modes weigh the source by its alpha. At half alpha, 200 drawn over 100 gives about 150 in
// mode 0 and about 200 in any other mode, which adds without dimming what is there.
void D3D7Interface::SetBlendMode(int drawMode)
{
    if (device == nullptr)
        return;
    device->SetRenderState(d3d::D3DRENDERSTATE_SRCBLEND, d3d::D3DBLEND_SRCALPHA);
    device->SetRenderState(d3d::D3DRENDERSTATE_DESTBLEND, drawMode == 0 ? d3d::D3DBLEND_INVSRCALPHA : d3d::D3DBLEND_ONE);
}

void D3D7Interface::SetTextureFilter(bool linear)
{
    if (device == nullptr)
        return;
    const char* context = linear ? "SetTextureStageState LINEAR" : "SetTextureStageState Point";
    // The numbers differ in meaning by stage state: 2 is linear for the first two but nearest
    // level for the mip filter, where 1 turns mipmapping off.
    const uint32_t value = linear ? 2u : 1u;
    for (const uint32_t stage : { d3d::D3DTSS_MINFILTER, d3d::D3DTSS_MAGFILTER, d3d::D3DTSS_MIPFILTER })
        CheckD3D7Result(device->SetTextureStageState(0, stage, value), context);
}

void D3D7Interface::SetTexture(X3DTextureDataPiece* piece)
{
    if (device == nullptr)
        return;
    // A null piece, or one of another renderer, unbinds the texture.
    auto* own = dynamic_cast<D3DTextureDataPiece*>(piece);
    CheckD3D7Result(device->SetTexture(0, own != nullptr ? own->surface : nullptr), "SetTexture");
}

// Replaces the clamping set by BeginScene and lasts until the next scene starts.
void D3D7Interface::SetTextureWrap(int u, int v)
{
    if (device == nullptr)
        return;
    device->SetTextureStageState(0, d3d::D3DTSS_ADDRESSU, TextureAddressMode(u));
    device->SetTextureStageState(0, d3d::D3DTSS_ADDRESSV, TextureAddressMode(v));
}

void D3D7Interface::ApplyTransform()
{
    // Vertices still waiting in the batch belong to the old transform, and drawing them after the
    // change would move them.
    FlushBatch();
    if (device == nullptr)
        return;
    d3d::Matrix world;
    // back() needs an element, so an empty stack is passed on as null.
    SetWorldMatrix4(world.m.data(), deviceTransformStack.empty() ? nullptr : &deviceTransformStack.back());
    device->SetTransform(d3d::D3DTRANSFORMSTATE_WORLD, &world);
}

} // namespace Vorn
