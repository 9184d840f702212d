#pragma once

#include "host/gl/GL.h"
#include "host/window/Window.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Direct3D 9 as the hardware renderer and its tester use it, over host/gl: the Direct3D object,
// one device per window, managed textures, render targets, system-memory surfaces, fixed-function
// drawing from memory, with Direct3D's call names, numbers and result codes. The swap chain's
// back buffer is a framebuffer object; Present reads it back and shows it in the window the way
// the DirectDraw facade presents. Objects are reference counted: a creating call hands out one
// reference, Release drops one and deletes the object at zero. Main thread only.
namespace Vorn::host::d3d9 {

using HResult = int32_t;

constexpr HResult MakeResult(uint32_t code)
{
    return static_cast<HResult>(code);
}
constexpr bool Failed(HResult result)
{
    return result < 0;
}

// Results.
constexpr HResult D3D_OK = 0;
constexpr HResult E_NOTIMPL = MakeResult(0x80004001);
constexpr HResult E_FAIL = MakeResult(0x80004005);
constexpr HResult E_OUTOFMEMORY = MakeResult(0x8007000E);
constexpr HResult D3DERR_WRONGTEXTUREFORMAT = MakeResult(0x88760818);
constexpr HResult D3DERR_NOTFOUND = MakeResult(0x88760866);
constexpr HResult D3DERR_DEVICELOST = MakeResult(0x88760868);
constexpr HResult D3DERR_DEVICENOTRESET = MakeResult(0x88760869);
constexpr HResult D3DERR_NOTAVAILABLE = MakeResult(0x8876086A);
constexpr HResult D3DERR_OUTOFVIDEOMEMORY = MakeResult(0x8876017C);
constexpr HResult D3DERR_INVALIDCALL = MakeResult(0x8876086C);

constexpr uint32_t D3D_SDK_VERSION = 32;

// Formats.
constexpr uint32_t D3DFMT_UNKNOWN = 0;
constexpr uint32_t D3DFMT_R8G8B8 = 20;
constexpr uint32_t D3DFMT_A8R8G8B8 = 21;
constexpr uint32_t D3DFMT_X8R8G8B8 = 22;
constexpr uint32_t D3DFMT_R5G6B5 = 23;
constexpr uint32_t D3DFMT_X1R5G5B5 = 24;
constexpr uint32_t D3DFMT_A1R5G5B5 = 25;
constexpr uint32_t D3DFMT_A4R4G4B4 = 26;
constexpr uint32_t D3DFMT_P8 = 40;

constexpr uint32_t D3DDEVTYPE_HAL = 1;
constexpr uint32_t D3DRTYPE_TEXTURE = 3;
constexpr uint32_t D3DUSAGE_RENDERTARGET = 0x1;
constexpr uint32_t D3DPOOL_DEFAULT = 0;
constexpr uint32_t D3DPOOL_MANAGED = 1;
constexpr uint32_t D3DPOOL_SYSTEMMEM = 2;
constexpr uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr uint32_t D3DCREATE_DISABLE_DRIVER_MANAGEMENT = 0x100;
constexpr uint32_t D3DSWAPEFFECT_COPY = 3;
constexpr uint32_t D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1;
constexpr uint32_t D3DPRESENT_INTERVAL_ONE = 0x1;
constexpr uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000;
constexpr uint32_t D3DLOCK_READONLY = 0x10;
constexpr uint32_t D3DLOCK_DISCARD = 0x2000;
constexpr uint32_t D3DCLEAR_TARGET = 0x1;

// Texture capabilities.
constexpr uint32_t D3DPTEXTURECAPS_POW2 = 0x2;
constexpr uint32_t D3DPTEXTURECAPS_ALPHAPALETTE = 0x80;
constexpr uint32_t D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x100;

// Vertex formats.
constexpr uint32_t D3DFVF_XYZ = 0x2;
constexpr uint32_t D3DFVF_XYZRHW = 0x4;
constexpr uint32_t D3DFVF_DIFFUSE = 0x40;
constexpr uint32_t D3DFVF_SPECULAR = 0x80;
constexpr uint32_t D3DFVF_TEX1 = 0x100;

// Primitive kinds.
constexpr uint32_t D3DPT_POINTLIST = 1;
constexpr uint32_t D3DPT_LINELIST = 2;
constexpr uint32_t D3DPT_LINESTRIP = 3;
constexpr uint32_t D3DPT_TRIANGLELIST = 4;
constexpr uint32_t D3DPT_TRIANGLESTRIP = 5;
constexpr uint32_t D3DPT_TRIANGLEFAN = 6;

// Render states and their values.
constexpr uint32_t D3DRS_ZENABLE = 7;
constexpr uint32_t D3DRS_ZWRITEENABLE = 14;
constexpr uint32_t D3DRS_SRCBLEND = 19;
constexpr uint32_t D3DRS_DESTBLEND = 20;
constexpr uint32_t D3DRS_CULLMODE = 22;
constexpr uint32_t D3DRS_DITHERENABLE = 26;
constexpr uint32_t D3DRS_ALPHABLENDENABLE = 27;
constexpr uint32_t D3DRS_SPECULARENABLE = 29;
constexpr uint32_t D3DRS_LIGHTING = 137;
constexpr uint32_t D3DBLEND_ZERO = 1;
constexpr uint32_t D3DBLEND_ONE = 2;
constexpr uint32_t D3DBLEND_SRCALPHA = 5;
constexpr uint32_t D3DBLEND_INVSRCALPHA = 6;
constexpr uint32_t D3DCULL_NONE = 1;

// Texture stage states (stage 0 only is drawn).
constexpr uint32_t D3DTSS_ALPHAOP = 4;
constexpr uint32_t D3DTOP_SELECTARG1 = 2;
constexpr uint32_t D3DTOP_MODULATE = 4;

// Sampler states and their values.
constexpr uint32_t D3DSAMP_ADDRESSU = 1;
constexpr uint32_t D3DSAMP_ADDRESSV = 2;
constexpr uint32_t D3DSAMP_MAGFILTER = 5;
constexpr uint32_t D3DSAMP_MINFILTER = 6;
constexpr uint32_t D3DSAMP_MIPFILTER = 7;
constexpr uint32_t D3DTADDRESS_WRAP = 1;
constexpr uint32_t D3DTADDRESS_CLAMP = 3;
constexpr uint32_t D3DTEXF_NONE = 0;
constexpr uint32_t D3DTEXF_POINT = 1;
constexpr uint32_t D3DTEXF_LINEAR = 2;

// Transforms.
constexpr uint32_t D3DTS_VIEW = 2;
constexpr uint32_t D3DTS_PROJECTION = 3;
constexpr uint32_t D3DTS_WORLD = 256;

// Row-vector matrix, row by row.
struct Matrix {
    std::array<float, 16> m {};
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct LockedRect {
    int32_t pitch = 0;
    void* bits = nullptr;
};

struct SurfaceDesc {
    uint32_t format = D3DFMT_UNKNOWN;
    uint32_t usage = 0;
    uint32_t pool = D3DPOOL_DEFAULT;
    uint32_t width = 0;
    uint32_t height = 0;
};

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    uint32_t format = D3DFMT_UNKNOWN;
};

struct AdapterIdentifier {
    std::string driver;
    std::string description;
    std::array<uint8_t, 16> deviceIdentifier {};
    // The earliest year a driver of this OpenGL version can date from; 0 when unknown.
    int32_t driverYear = 0;
};

struct Caps {
    uint32_t textureCaps = 0;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxTextureAspectRatio = 0;
};

struct PresentParameters {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    uint32_t backBufferFormat = D3DFMT_UNKNOWN;
    uint32_t backBufferCount = 0;
    uint32_t multiSampleType = 0;
    uint32_t multiSampleQuality = 0;
    uint32_t swapEffect = 0;
    Window* deviceWindow = nullptr;
    bool windowed = false;
    bool enableAutoDepthStencil = false;
    uint32_t autoDepthStencilFormat = 0;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRate = 0;
    uint32_t presentationInterval = 0;
};

class Device;

class RefCounted {
public:
    virtual ~RefCounted() = default;
    uint32_t AddRef() { return ++references; }
    uint32_t Release();

protected:
    RefCounted() = default;

private:
    uint32_t references = 1;
};

// A render target (drawn into by the device) or a system-memory surface (pixels in memory).
class Surface : public RefCounted {
public:
    HResult GetDesc(SurfaceDesc* description);
    // Render targets lock read-only only; the pixels are read back in the surface's format.
    HResult LockRect(LockedRect* locked, const Rect* rect, uint32_t flags);
    HResult UnlockRect();

private:
    friend class Device;
    friend class Texture;
    Surface() = default;
    SurfaceDesc description;
    std::shared_ptr<gl::Context> context;
    std::shared_ptr<gl::RenderTarget> target;
    std::vector<uint8_t> pixels;
    bool locked = false;
};

// A texture with its levels; managed textures keep each level in memory in their own format and
// send it to OpenGL on unlock; a render-target texture has one level, its surface.
class Texture : public RefCounted {
public:
    uint32_t GetLevelCount() const { return static_cast<uint32_t>(levels.size()); }
    HResult GetLevelDesc(uint32_t level, SurfaceDesc* description);
    HResult GetSurfaceLevel(uint32_t level, Surface** surface);
    HResult LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags);
    HResult UnlockRect(uint32_t level);
    ~Texture() override;

private:
    friend class Device;
    Texture() = default;
    gl::Texture* Drawn() const;
    struct Level {
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<uint8_t> bits;
        bool locked = false;
        bool readOnly = false;
    };
    Device* device = nullptr;
    uint32_t format = D3DFMT_UNKNOWN;
    std::vector<Level> levels;
    std::shared_ptr<gl::Context> context;
    std::unique_ptr<gl::Texture> texture;
    Surface* renderSurface = nullptr;
};

class Direct3D9;

class Device : public RefCounted {
public:
    ~Device() override;
    HResult TestCooperativeLevel();
    HResult Reset(PresentParameters* parameters);
    // The whole back buffer to the device window.
    HResult Present();
    HResult GetBackBuffer(Surface** surface);
    HResult GetDeviceCaps(Caps* caps);
    uint32_t GetAvailableTextureMem();
    HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                          uint32_t pool, Texture** texture);
    HResult CreateRenderTarget(uint32_t width, uint32_t height, uint32_t format, uint32_t multiSample,
                               uint32_t quality, bool lockable, Surface** surface);
    HResult CreateOffscreenPlainSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
                                        Surface** surface);
    // Copies a render target into a system-memory surface of the same size and format.
    HResult GetRenderTargetData(Surface* renderTarget, Surface* destination);
    HResult SetRenderTarget(uint32_t index, Surface* surface);
    HResult Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil);
    HResult BeginScene();
    HResult EndScene();
    HResult SetFVF(uint32_t fvf);
    HResult SetRenderState(uint32_t state, uint32_t value);
    HResult SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value);
    HResult SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value);
    // The filter and address states of sampler 0 as last set; D3DERR_INVALIDCALL for others.
    HResult GetSamplerState(uint32_t sampler, uint32_t type, uint32_t* value);
    HResult SetTexture(uint32_t stage, Texture* texture);
    HResult SetTransform(uint32_t type, const Matrix* matrix);
    HResult DrawPrimitiveUP(uint32_t kind, uint32_t primitiveCount, const void* vertices, uint32_t stride);

    // Test double: the device reports itself lost (D3DERR_DEVICELOST from Present and the
    // cooperative test) until the answer is changed, D3DERR_DEVICENOTRESET wanting a Reset.
    void SetLostState(HResult cooperativeLevel) { lostState = cooperativeLevel; }
    // Test double: SetSamplerState of this type answers D3DERR_INVALIDCALL and keeps the value,
    // as a driver that does not offer the state.
    void RefuseSamplerState(uint32_t type) { refusedSamplerState = type; }

private:
    friend class Direct3D9;
    friend class Texture;
    Device() = default;
    HResult MakeBackBuffer();
    // A full-screen device puts its window full screen on the desktop's mode, and a windowed one
    // takes it back from there if this device put it there.
    void ApplyScreenMode();
    void ApplyBlend();
    void ApplySampler();

    Direct3D9* owner = nullptr;
    std::shared_ptr<gl::Context> context;
    PresentParameters parameters;
    Surface* backBuffer = nullptr;
    Surface* renderTarget = nullptr;
    Texture* texture = nullptr;
    bool inScene = false;
    uint32_t fvf = 0;
    bool blend = false;
    uint32_t sourceBlend = D3DBLEND_ONE;
    uint32_t destinationBlend = D3DBLEND_ZERO;
    uint32_t addressU = D3DTADDRESS_WRAP;
    uint32_t addressV = D3DTADDRESS_WRAP;
    uint32_t minFilter = D3DTEXF_POINT;
    uint32_t magFilter = D3DTEXF_POINT;
    uint32_t mipFilter = D3DTEXF_NONE;
    Matrix world;
    Matrix view;
    Matrix projection;
    HResult lostState = D3D_OK;
    std::optional<uint32_t> refusedSamplerState;
    std::vector<gl::Vertex> vertices;
    // The device window went full screen for this device.
    bool madeFullScreen = false;
};

class Direct3D9 : public RefCounted {
public:
    uint32_t GetAdapterCount() const { return 1; }
    HResult GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier* identifier);
    HResult GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode);
    HResult CheckDeviceFormat(uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat, uint32_t usage,
                              uint32_t resourceType, uint32_t checkFormat);
    HResult GetDeviceCaps(uint32_t adapter, uint32_t deviceType, Caps* caps);
    HResult CreateDevice(uint32_t adapter, uint32_t deviceType, Window* focusWindow, uint32_t behaviourFlags,
                         PresentParameters* parameters, Device** device);

private:
    friend Direct3D9* CreateDirect3D9(uint32_t sdkVersion);
    Direct3D9() = default;
    std::shared_ptr<gl::Context> context;
};

// The "Direct3DCreate9" entry point: null for another SDK version or without OpenGL 2.1.
Direct3D9* CreateDirect3D9(uint32_t sdkVersion);
using Direct3DCreate9Function = Direct3D9* (*)(uint32_t sdkVersion);

// Drops the caller's reference, when it holds one, and forgets the object.
template <typename Object>
void ReleaseAndClear(Object*& object)
{
    if (object != nullptr)
        object->Release();
    object = nullptr;
}

// Registers "d3d9.dll" with "Direct3DCreate9" in host/modules.
void RegisterD3D9Module();

// The desktop's pixel layout as a format number (D3DFMT_UNKNOWN for palettes).
uint32_t FormatOfLayout(PixelLayout layout);
// Bytes a pixel of a surface or texture format; 0 for formats the facade does not store.
uint32_t FormatBytes(uint32_t format);
// The one OpenGL context every Direct3D object of the process draws with (Direct3D 7's included),
// alive while some object holds it; null without OpenGL 2.1.
std::shared_ptr<gl::Context> SharedContext();
// The OpenGL blend factor of a D3DBLEND value (one for those OpenGL is not asked for here).
gl::BlendFactor BlendFactorOf(uint32_t blend);
Matrix IdentityMatrix();

} // namespace Vorn::host::d3d9
