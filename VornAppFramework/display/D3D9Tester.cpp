/*
 * Drives Direct3D 9 for a capability test whose common procedure lives in the base tester.
 * CreateDirect3D opens a windowed device with a lockable back buffer, and CreateTestSurfaces wraps
 * that buffer and a managed texture. The base then repeats one cycle: Clear opens the scene, a
 * blend setter picks the factors, DrawQuad draws, EndScene closes the scene, and the back buffer
 * is locked and read. The wrappers borrow the device through their tester pointer, so they must be
 * destroyed before it is released.
 */
#include "VornAppFramework/display/D3D9Tester.h"

#include "VornAppFramework/display/D3D9Errors.h"
#include "VornAppFramework/display/D3D9Interface.h"

#include <algorithm>

namespace Vorn {

namespace d3d = host::d3d9;

namespace {

// The flags must describe D3DTestVertex field by field: 16 bytes of position with rhw, 4 of
// diffuse, 4 of specular and 8 of texture coordinates, 32 in all. A field added or moved in the
// struct needs the same change here.
constexpr uint32_t TestVertexFormat = d3d::D3DFVF_XYZRHW | d3d::D3DFVF_DIFFUSE | d3d::D3DFVF_SPECULAR | d3d::D3DFVF_TEX1;
static_assert(sizeof(D3DTestVertex) == 32);

} // namespace

// The tester comes from a plain new, so the caller owns it.
D3DTester* CreateD3D9Tester()
{
    return new D3D9Tester();
}

D3D9TestTexture::~D3D9TestTexture()
{
    d3d::ReleaseAndClear(surface);
    d3d::ReleaseAndClear(texture);
}

// GetBackBuffer hands over a reference that surface keeps until the destructor. The size is the
// smaller of buffer and limit: an 800 x 60 buffer with limits of 100 gives 100 x 60.
void D3D9TestTexture::UseBackBuffer(int32_t maxWidth, int32_t maxHeight)
{
    CheckTestResult9(tester->device->GetBackBuffer(&surface), "GetBackBuffer");
    d3d::SurfaceDesc description;
    CheckTestResult9(surface->GetDesc(&description), "GetDesc Primary");
    // The masks tell the read-back where each channel lies. An unlisted format leaves bitsPerPixel
    // at 0, which ReadBackPrimary rejects, as it does 24.
    switch (description.format) {
    case d3d::D3DFMT_R8G8B8:
        bitsPerPixel = 24;
        break;
    case d3d::D3DFMT_A8R8G8B8:
    case d3d::D3DFMT_X8R8G8B8:
        bitsPerPixel = 32;
        redMask = 0xFF0000u, greenMask = 0xFF00u, blueMask = 0xFFu;
        break;
    case d3d::D3DFMT_R5G6B5:
        bitsPerPixel = 16;
        redMask = 0xF800u, greenMask = 0x07E0u, blueMask = 0x001Fu;
        break;
    case d3d::D3DFMT_X1R5G5B5:
    case d3d::D3DFMT_A1R5G5B5:
        bitsPerPixel = 16;
        redMask = 0x7C00u, greenMask = 0x03E0u, blueMask = 0x001Fu;
        break;
    default:
        break;
    }
    width = std::min(static_cast<int32_t>(description.width), maxWidth);
    height = std::min(static_cast<int32_t>(description.height), maxHeight);
}

// One mip level only, so level 0 is the one to lock. The managed pool makes the texture lockable
// without a dynamic usage flag.
void D3D9TestTexture::CreateTexture(int32_t textureWidth, int32_t textureHeight)
{
    CheckTestResult9(tester->device->CreateTexture(static_cast<uint32_t>(textureWidth),
                                                   static_cast<uint32_t>(textureHeight), 1, 0, d3d::D3DFMT_A8R8G8B8,
                                                   d3d::D3DPOOL_MANAGED, &texture),
                     "CreateTexture");
    width = textureWidth;
    height = textureHeight;
}

uint8_t* D3D9TestTexture::LockTexture(int32_t& pitch)
{
    d3d::LockedRect locked;
    CheckTestResult9(texture->LockRect(0, &locked, nullptr, 0), "LockRect Texture");
    pitch = locked.pitch;
    return static_cast<uint8_t*>(locked.bits);
}

uint8_t* D3D9TestTexture::LockPrimary(int32_t& pitch)
{
    d3d::LockedRect locked;
    // Locking a back buffer works only because the device was created with
    // D3DPRESENTFLAG_LOCKABLE_BACKBUFFER.
    CheckTestResult9(surface->LockRect(&locked, nullptr, d3d::D3DLOCK_READONLY), "Lock Primary");
    pitch = locked.pitch;
    return static_cast<uint8_t*>(locked.bits);
}

void D3D9TestTexture::UnlockTexture()
{
    CheckTestResult9(texture->UnlockRect(0), "Texture Unlock");
}

void D3D9TestTexture::UnlockPrimary()
{
    CheckTestResult9(surface->UnlockRect(), "Primary Unlock");
}

// Two strip triangles take exactly four vertices. The texture is bound just for this draw, and
// stage 0 is emptied afterwards.
void D3D9TestTexture::DrawQuad(const D3DTestVertex* vertices)
{
    CheckTestResult9(tester->device->SetTexture(0, texture), "SetTexture theTexture");
    CheckTestResult9(tester->device->DrawPrimitiveUP(d3d::D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(D3DTestVertex)),
                     "DrawPrimitive");
    CheckTestResult9(tester->device->SetTexture(0, nullptr), "SetTexture NULL");
}

D3D9Tester::D3D9Tester()
{
    // Gives this tester's cached results a registry key apart from the base's default one.
    keyName = "Test3D9";
}

D3D9Tester::~D3D9Tester()
{
    // The base destructor cannot reach this override, so the device and the Direct3D object have
    // to be released here.
    Release();
}

void D3D9Tester::Run(host::Window* testWindow, DDInterface* display)
{
    // The base ignores its window argument, so the window is kept here for CreateDirect3D and
    // dropped once the run is over.
    window = testWindow;
    D3DTester::Run(testWindow, display);
    window = nullptr;
}

// Goes from dependents to owners: the surface and texture wrappers, then the device, then the
// Direct3D object. It runs at the start of Test, at the end of Run and in the destructor, so it
// must bear being repeated.
void D3D9Tester::Release()
{
    D3DTester::Release();
    d3d::ReleaseAndClear(device);
    d3d::ReleaseAndClear(direct3D);
}

// A missing module, entry point or object returns false with its reason already set, while a
// failing CreateDevice is reported through CheckTestResult9.
bool D3D9Tester::CreateDirect3D()
{
    if (D3D9Module == nullptr) {
        failureReason = "Failed to load d3d9.dll";
        return false;
    }
    const auto create = host::GetModuleFunctionAs<d3d::Direct3DCreate9Function>(D3D9Module, "Direct3DCreate9");
    if (create == nullptr) {
        failureReason = "Failed to load Direct3DCreate9 function";
        return false;
    }
    direct3D = create(d3d::D3D_SDK_VERSION);
    if (direct3D == nullptr) {
        failureReason = "Direct3DCreate9 call failed";
        return false;
    }
    d3d::PresentParameters parameters;
    parameters.windowed = true;
    // In windowed mode an unknown format means the desktop's current one, which is why
    // UseBackBuffer has to handle several layouts.
    parameters.backBufferFormat = d3d::D3DFMT_UNKNOWN;
    parameters.backBufferCount = 1;
    // The copy swap effect allows exactly one back buffer.
    parameters.swapEffect = d3d::D3DSWAPEFFECT_COPY;
    parameters.flags = d3d::D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    parameters.presentationInterval = d3d::D3DPRESENT_INTERVAL_IMMEDIATE;
    parameters.deviceWindow = window;
    CheckTestResult9(direct3D->CreateDevice(0, d3d::D3DDEVTYPE_HAL, window,
                                            d3d::D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                                d3d::D3DCREATE_DISABLE_DRIVER_MANAGEMENT,
                                            &parameters, &device),
                     "CreateDevice D3D9");
    return true;
}

// The GUID decides whether a cached result belongs to this adapter; the description and driver
// year feed CheckCard.
void D3D9Tester::ReadIdentifier()
{
    d3d::AdapterIdentifier identifier;
    CheckTestResult9(direct3D->GetAdapterIdentifier(0, 0, &identifier), "GetAdapterIdentifier");
    displayGUID = identifier.deviceIdentifier;
    driver = identifier.driver;
    description = identifier.description;
    driverYear = identifier.driverYear;
}

// Without a device the answer is 0, which makes Test skip both memory limits.
uint32_t D3D9Tester::GetVideoMemory()
{
    return device != nullptr ? device->GetAvailableTextureMem() : 0;
}

bool D3D9Tester::CreateTestSurfaces()
{
    d3d::DisplayMode mode;
    CheckTestResult9(direct3D->GetAdapterDisplayMode(0, &mode), "GetAdapterDisplayMode");
    // The wrapper is filled while a local owns it, so a failing call frees it and primary never
    // holds a half-built target.
    auto target = std::make_unique<D3D9TestTexture>(this);
    target->UseBackBuffer(100, 100);
    primary = std::move(target);
    // An unsupported format is an ordinary test failure with its own text, so the result is
    // examined here instead of being passed to CheckTestResult9.
    if (d3d::Failed(direct3D->CheckDeviceFormat(0, d3d::D3DDEVTYPE_HAL, mode.format, 0, d3d::D3DRTYPE_TEXTURE,
                                                d3d::D3DFMT_A8R8G8B8))) {
        failureReason = "A8R8G8B8 texture format not supported.";
        return false;
    }
    // DrawTile reads this flag to choose its texel layout, so it must agree with the A8R8G8B8
    // texture created next.
    TestTexture32Bit = true;
    auto testTexture = std::make_unique<D3D9TestTexture>(this);
    testTexture->CreateTexture(64, 64);
    texture = std::move(testTexture);
    return true;
}

// Begins the scene that EndScene must close, so each call needs its EndScene before the target is
// read.
void D3D9Tester::Clear(uint32_t color)
{
    CheckTestResult9(device->BeginScene(), "BeginScene");
    CheckTestResult9(device->Clear(d3d::D3DCLEAR_TARGET, color, 1.0f, 0), "Clear");
    CheckTestResult9(device->SetFVF(TestVertexFormat), "SetFVF");
}

void D3D9Tester::SetBlend(uint32_t source, const char* sourceText, uint32_t destination, const char* destinationText)
{
    CheckTestResult9(device->SetRenderState(d3d::D3DRS_ALPHABLENDENABLE, 1), "D3DRS_ALPHABLENDENABLE, TRUE");
    CheckTestResult9(device->SetRenderState(d3d::D3DRS_SRCBLEND, source), sourceText);
    CheckTestResult9(device->SetRenderState(d3d::D3DRS_DESTBLEND, destination), destinationText);
    // The quads run top left, bottom left, top right, which is counterclockwise on screen; the
    // default cull mode would drop them.
    CheckTestResult9(device->SetRenderState(d3d::D3DRS_CULLMODE, d3d::D3DCULL_NONE), "D3DRS_CULLMODE, D3DCULL_NONE");
}

void D3D9Tester::SetNormalBlend()
{
    // Gives source * alpha + target * (1 - alpha).
    SetBlend(d3d::D3DBLEND_SRCALPHA, "D3DRS_SRCBLEND, D3DBLEND_SRCALPHA", d3d::D3DBLEND_INVSRCALPHA,
             "D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA");
}

void D3D9Tester::SetAdditiveBlend()
{
    // Gives source + target; the source alpha plays no part.
    SetBlend(d3d::D3DBLEND_ONE, "D3DRS_SRCBLEND, D3DBLEND_ONE", d3d::D3DBLEND_ONE, "D3DRS_DESTBLEND, D3DBLEND_ONE");
}

void D3D9Tester::SetAlphaAddBlend()
{
    // Gives source * alpha + target, so the target is never darkened.
    SetBlend(d3d::D3DBLEND_SRCALPHA, "D3DRS_SRCBLEND, D3DBLEND_SRCALPHA", d3d::D3DBLEND_ONE,
             "D3DRS_DESTBLEND, D3DBLEND_ONE");
}

void D3D9Tester::SetAlphaModulatedBlend()
{
    SetNormalBlend();
    // By default stage 0 takes alpha from the texture alone; modulating multiplies in the vertex
    // alpha. The state stays set for later draws, where a vertex alpha of 0xFF leaves the texture
    // alpha unchanged.
    CheckTestResult9(device->SetTextureStageState(0, d3d::D3DTSS_ALPHAOP, d3d::D3DTOP_MODULATE),
                     "D3DTSS_ALPHAOP, D3DTOP_MODULATE");
}

// Also called from catch blocks, perhaps after the scene has already ended, so the device's result
// is ignored and nothing is thrown.
void D3D9Tester::EndScene()
{
    if (device != nullptr)
        device->EndScene();
}

} // namespace Vorn
