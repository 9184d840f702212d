#pragma once

#include "host/d3d9/D3D9.h"
#include "host/ddraw/DDraw.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Direct3D 7 as the hardware renderer and its tester use it, over host/gl and host/ddraw: the
// Direct3D object of a DirectDraw object, a device drawing into a DirectDraw surface, managed
// texture surfaces (with mip chains and 8-bit palettes) and palettes, with Direct3D 7's call
// names, numbers and result codes.
//
// A device draws into a framebuffer object of its target's size. The target surface keeps its
// pixels in memory, as DirectDraw surfaces here do: the scene start loads them into the
// framebuffer and the scene end (or a lock through this facade) writes the drawing back, so the
// display presents the target like any other surface. Objects are reference counted: a creating
// call hands out one reference, Release drops one and deletes the object at zero. Main thread
// only.
namespace Vorn::host::d3d7 {

struct TextureStore;
struct DeviceState;

// Results beyond DirectDraw's (host/ddraw/DDraw.h).
constexpr HResult D3D_OK = 0;
constexpr HResult D3DERR_SCENE_IN_SCENE = MakeHResult(0x88760334);
constexpr HResult D3DERR_SCENE_NOT_IN_SCENE = MakeHResult(0x88760335);

// Interface and device identifiers (our own values, distinct from host/ddraw's).
constexpr Guid IID_IDirect3D7 { 0x564F524E, 0x4433, 0x0007, {} };
constexpr Guid IID_IDirect3DHALDevice { 0x564F524E, 0x4433, 0x0100, {} };
constexpr Guid IID_IDirect3DRGBDevice { 0x564F524E, 0x4433, 0x0101, {} };

// Surface capabilities beyond DirectDraw's.
constexpr uint32_t DDSCAPS_MIPMAP = 0x400000;
constexpr uint32_t DDSCAPS2_D3DTEXTUREMANAGE = 0x20000;
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;

// Lock: the old contents may be dropped.
constexpr uint32_t DDLOCK_DISCARDCONTENTS = 0x2000;

// Palettes: 8-bit indices, all 256 entries, the entries' flags byte is alpha.
constexpr uint32_t DDPCAPS_8BIT = 0x4;
constexpr uint32_t DDPCAPS_ALLOW256 = 0x40;
constexpr uint32_t DDPCAPS_ALPHA = 0x400;

// Numbers Direct3D 7 shares with Direct3D 9: texture capabilities, vertex formats, primitive
// kinds, blend factors, the cull mode, texture operations and addressing.
using d3d9::D3DPTEXTURECAPS_ALPHAPALETTE;
using d3d9::D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
using d3d9::D3DPTEXTURECAPS_POW2;
using d3d9::D3DFVF_DIFFUSE;
using d3d9::D3DFVF_SPECULAR;
using d3d9::D3DFVF_TEX1;
using d3d9::D3DFVF_XYZ;
using d3d9::D3DFVF_XYZRHW;
using d3d9::D3DPT_LINELIST;
using d3d9::D3DPT_LINESTRIP;
using d3d9::D3DPT_POINTLIST;
using d3d9::D3DPT_TRIANGLEFAN;
using d3d9::D3DPT_TRIANGLELIST;
using d3d9::D3DPT_TRIANGLESTRIP;
using d3d9::D3DBLEND_INVSRCALPHA;
using d3d9::D3DBLEND_ONE;
using d3d9::D3DBLEND_SRCALPHA;
using d3d9::D3DBLEND_ZERO;
using d3d9::D3DCULL_NONE;
using d3d9::D3DTADDRESS_CLAMP;
using d3d9::D3DTADDRESS_WRAP;
using d3d9::D3DTOP_MODULATE;
using d3d9::D3DTOP_SELECTARG1;

// Clear.
constexpr uint32_t D3DCLEAR_TARGET = 0x1;

// DrawPrimitive flags.
constexpr uint32_t D3DDP_WAIT = 0x1;

// Render states and their values.
constexpr uint32_t D3DRENDERSTATE_ZENABLE = 7;
constexpr uint32_t D3DRENDERSTATE_ZWRITEENABLE = 14;
constexpr uint32_t D3DRENDERSTATE_SRCBLEND = 19;
constexpr uint32_t D3DRENDERSTATE_DESTBLEND = 20;
constexpr uint32_t D3DRENDERSTATE_CULLMODE = 22;
constexpr uint32_t D3DRENDERSTATE_DITHERENABLE = 26;
constexpr uint32_t D3DRENDERSTATE_ALPHABLENDENABLE = 27;
constexpr uint32_t D3DRENDERSTATE_SPECULARENABLE = 29;
constexpr uint32_t D3DRENDERSTATE_LIGHTING = 137;

// Texture stage states (stage 0 only is drawn) and their values.
constexpr uint32_t D3DTSS_ALPHAOP = 4;
constexpr uint32_t D3DTSS_ADDRESSU = 13;
constexpr uint32_t D3DTSS_ADDRESSV = 14;
constexpr uint32_t D3DTSS_MAGFILTER = 16;
constexpr uint32_t D3DTSS_MINFILTER = 17;
constexpr uint32_t D3DTSS_MIPFILTER = 18;
// Magnification and minification: point 1, linear 2. Mip filter: none 1, point 2, linear 3.
constexpr uint32_t D3DTFG_POINT = 1;
constexpr uint32_t D3DTFG_LINEAR = 2;
constexpr uint32_t D3DTFN_POINT = 1;
constexpr uint32_t D3DTFN_LINEAR = 2;
constexpr uint32_t D3DTFP_NONE = 1;
constexpr uint32_t D3DTFP_POINT = 2;
constexpr uint32_t D3DTFP_LINEAR = 3;

// Transforms.
constexpr uint32_t D3DTRANSFORMSTATE_WORLD = 1;
constexpr uint32_t D3DTRANSFORMSTATE_VIEW = 2;
constexpr uint32_t D3DTRANSFORMSTATE_PROJECTION = 3;

// EnumTextureFormats callback answers.
constexpr HResult D3DENUMRET_CANCEL = 0;
constexpr HResult D3DENUMRET_OK = 1;

// Row-vector matrix, row by row; reference counting as Direct3D 9's objects do it.
using d3d9::BlendFactorOf;
using d3d9::IdentityMatrix;
using d3d9::Matrix;
using d3d9::RefCounted;
using d3d9::ReleaseAndClear;

struct Viewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

// The parts of the device description the renderer reads.
struct DeviceDesc {
    uint32_t textureCaps = 0;
    uint32_t minTextureWidth = 0;
    uint32_t minTextureHeight = 0;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxTextureAspectRatio = 0;
};

// One palette entry; with DDPCAPS_ALPHA the flags byte is the entry's alpha.
struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
};

// One vertex component in memory for DrawPrimitiveStrided: the first vertex's and the byte step.
struct StridedPart {
    const void* data = nullptr;
    uint32_t stride = 0;
};

struct StridedData {
    StridedPart position;
    StridedPart normal;
    StridedPart diffuse;
    StridedPart specular;
    std::array<StridedPart, 8> textureCoords {};
};

// 256 entries of an 8-bit palette.
class Palette : public RefCounted {
public:
    // flags must be 0; start + count at most 256.
    HResult GetEntries(uint32_t flags, uint32_t start, uint32_t count, PaletteEntry* entries);
    HResult SetEntries(uint32_t flags, uint32_t start, uint32_t count, const PaletteEntry* entries);

private:
    friend HResult CreatePalette(DirectDraw* owner, uint32_t flags, const PaletteEntry* entries, Palette** out);
    friend class Surface;
    friend struct TextureStore;
    Palette() = default;
    uint32_t caps = 0;
    std::array<PaletteEntry, 256> table {};
    // Bumped by SetEntries so textures using the palette send their texels again.
    uint32_t generation = 0;
};

class Device;

// A DirectDraw 7 surface as Direct3D 7 sees it: either a DirectDraw surface of host/ddraw (a
// render target; its pixels stay there) or one level of a texture (pixels in memory in the
// texture's format, sent to OpenGL when a writing lock ends).
class Surface : public RefCounted {
public:
    ~Surface() override;
    // Locks as DirectDraw does (host/ddraw/DDraw.h). A render target shows what its device drew.
    HResult Lock(const DDRect* rect, DDSurfaceDesc2* desc, uint32_t flags);
    HResult Unlock(const DDRect* rect);
    HResult GetSurfaceDesc(DDSurfaceDesc2* desc);
    HResult GetPixelFormat(DDPixelFormat* format);
    // The next smaller level of a mip chain when caps asks for DDSCAPS_MIPMAP, with a reference
    // added; DDERR_NOTFOUND at the smallest level or on a surface without a chain.
    HResult GetAttachedSurface(const DDSCaps2* caps, Surface** out);
    // Palette-indexed textures only (DDERR_INVALIDPIXELFORMAT otherwise); null detaches. The
    // surface holds a reference.
    HResult SetPalette(Palette* palette);
    HResult GetPalette(Palette** out);
    HResult IsLost();

    // For the host layer and tests: the DirectDraw surface behind a render target, or null.
    DirectDrawSurface* Target() const { return target; }

private:
    friend class Device;
    friend class Direct3D7;
    friend HResult QuerySurface7(DirectDrawSurface* surface, Surface** out);
    friend HResult CreateSurface(DirectDraw* owner, const DDSurfaceDesc2* desc, Surface** out);
    Surface() = default;

    // A render target: the surface, with one reference.
    DirectDrawSurface* target = nullptr;
    // A texture level: the texture the levels share and this level's number.
    std::shared_ptr<TextureStore> store;
    uint32_t level = 0;
    // The device drawing into this target, whose drawing the target's memory does not hold yet.
    Device* drawingDevice = nullptr;
};

// One device drawing into one render target.
class Device : public RefCounted {
public:
    ~Device() override;
    HResult GetCaps(DeviceDesc* desc);
    // callback(format, context) answers D3DENUMRET_OK for the next format or D3DENUMRET_CANCEL.
    HResult EnumTextureFormats(HResult (*callback)(DDPixelFormat* format, void* context), void* context);
    HResult SetRenderTarget(Surface* surface, uint32_t flags);
    HResult GetRenderTarget(Surface** out);
    HResult SetViewport(const Viewport* viewport);
    HResult GetViewport(Viewport* viewport);
    HResult BeginScene();
    HResult EndScene();
    // rects must be null (count 0): the whole target.
    HResult Clear(uint32_t count, const void* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil);
    HResult SetTransform(uint32_t type, const Matrix* matrix);
    HResult SetRenderState(uint32_t state, uint32_t value);
    HResult SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value);
    // The filter and address states of stage 0 as last set; DDERR_INVALIDPARAMS for others.
    HResult GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value);
    // A texture surface (any level stands for its texture); null unbinds.
    HResult SetTexture(uint32_t stage, Surface* texture);
    // Vertices one after another in the layout of fvf.
    HResult DrawPrimitive(uint32_t kind, uint32_t fvf, const void* vertices, uint32_t count, uint32_t flags);
    HResult DrawPrimitiveStrided(uint32_t kind, uint32_t fvf, const StridedData* data, uint32_t count,
                                 uint32_t flags);

private:
    friend class Direct3D7;
    friend class Surface;
    Device();
    // The framebuffer's drawing into the target's memory.
    HResult WriteBack();
    // The target's memory into the framebuffer.
    HResult LoadTarget();
    HResult Draw(uint32_t kind, bool pretransformed, uint32_t count);
    void ApplyBlend();
    void ApplySampler();

    std::unique_ptr<DeviceState> state;
};

class Direct3D7 : public RefCounted {
public:
    // IID_IDirect3DHALDevice on a surface that is a render target (DDERR_INVALIDPARAMS for a
    // texture); E_NOINTERFACE for other devices.
    HResult CreateDevice(const Guid& deviceId, Surface* target, Device** out);
    // The formats a device of this object takes, as EnumTextureFormats lists them.
    HResult EnumTextureFormats(HResult (*callback)(DDPixelFormat* format, void* context), void* context);

private:
    friend HResult Direct3DCreate7(DirectDraw* directDraw, Direct3D7** out);
    Direct3D7() = default;
    ~Direct3D7() override;
    DirectDraw* directDraw = nullptr;
    // Held so that the devices and textures of this object share one context.
    std::shared_ptr<gl::Context> glContext;
};

// What IDirectDraw7::QueryInterface(IID_IDirect3D7) answers: a Direct3D 7 object on the DirectDraw
// object (which it holds a reference to); DDERR_GENERIC without OpenGL 2.1, DDERR_INVALIDPARAMS
// for a null object. Exported by "d3dim700.dll" as "Direct3DCreate7".
HResult Direct3DCreate7(DirectDraw* directDraw, Direct3D7** out);
using Direct3DCreate7Function = HResult (*)(DirectDraw* directDraw, Direct3D7** out);

// What IDirectDrawSurface::QueryInterface(IID_IDirectDrawSurface7) answers through Direct3D 7: the
// surface as a render target of this facade, holding a reference of its own.
HResult QuerySurface7(DirectDrawSurface* surface, Surface** out);

// IDirectDraw7::CreateSurface for what Direct3D 7 needs: a texture (DDSCAPS_TEXTURE, with width,
// height and one of the pixel formats EnumTextureFormats lists; DDSCAPS_MIPMAP | DDSCAPS_COMPLEX
// make the whole chain down to 1 x 1 unless DDSD_MIPMAPCOUNT limits it), or any other surface,
// which host/ddraw makes and which can be a render target.
HResult CreateSurface(DirectDraw* owner, const DDSurfaceDesc2* desc, Surface** out);
// IDirectDraw7::CreatePalette: flags must hold DDPCAPS_8BIT and DDPCAPS_ALLOW256; 256 entries.
HResult CreatePalette(DirectDraw* owner, uint32_t flags, const PaletteEntry* entries, Palette** out);

// The pixel formats of the texture formats the facade keeps.
DDPixelFormat PixelFormatA8R8G8B8();
DDPixelFormat PixelFormatA4R4G4B4();
DDPixelFormat PixelFormatR5G6B5();
DDPixelFormat PixelFormatPalette8();

// Direct3D 8 as the Direct3D 7 tester uses it: adapter 0's identifier (of the OpenGL
// implementation, the same as Direct3D 9 reports).
struct AdapterIdentifier8 {
    std::string driver;
    std::string description;
    std::array<uint8_t, 16> deviceIdentifier {};
    // The earliest year a driver of this OpenGL version can date from; 0 when unknown.
    int32_t driverYear = 0;
};

class Direct3D8 : public RefCounted {
public:
    HResult GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier8* identifier);

private:
    friend Direct3D8* Direct3DCreate8(uint32_t sdkVersion);
    Direct3D8() = default;
};

constexpr uint32_t D3D8_SDK_VERSION = 220;
// The "Direct3DCreate8" entry point: null for another SDK version or without OpenGL 2.1.
Direct3D8* Direct3DCreate8(uint32_t sdkVersion);
using Direct3DCreate8Function = Direct3D8* (*)(uint32_t sdkVersion);

// Registers "d3dim700.dll" with "Direct3DCreate7" and "d3d8.dll" with "Direct3DCreate8" in
// host/modules. Calling it again changes nothing.
void RegisterD3D7Module();

// Test hooks, process-wide, installed for a scope; the defaults change nothing.
struct D3D7TestHooks {
    // The device description and the texture formats devices report instead of their own.
    std::optional<DeviceDesc> deviceDesc;
    std::optional<std::vector<DDPixelFormat>> textureFormats;
    // When set, counts the locks of render targets made through Surface::Lock.
    uint32_t* targetLocks = nullptr;
    // When set, devices refuse this texture-stage state type with DDERR_INVALIDPARAMS, as a
    // driver that does not offer it, and keep the value they had.
    std::optional<uint32_t> refusedStageState;
};

class D3D7TestHooksScope {
public:
    explicit D3D7TestHooksScope(const D3D7TestHooks& hooks);
    ~D3D7TestHooksScope();
    D3D7TestHooksScope(const D3D7TestHooksScope&) = delete;
    D3D7TestHooksScope& operator=(const D3D7TestHooksScope&) = delete;

private:
    std::unique_ptr<D3D7TestHooks> previous;
};

} // namespace Vorn::host::d3d7
