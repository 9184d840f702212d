/*
 * Supplies the Direct3D 7 steps of a device test run. Run lends the test window and the display's
 * DirectDraw object to the base class's run and takes them back afterwards. CreateTestSurfaces
 * builds the Direct3D object, an offscreen target, the device on it and one texture; Clear, the
 * blend setters and DrawQuad then draw, and LockPrimary exposes the resulting pixels. Steps that
 * must succeed go through CheckTestResult, and the lines after it use the result without a test of
 * their own.
 */
#include "VornAppFramework/display/D3D7Tester.h"

#include "VornAppFramework/display/D3D7Interface.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/display/DirectXErrors.h"
#include "host/modules/Modules.h"

#include <cstring>

namespace Vorn {

namespace d3d = host::d3d7;

namespace {

// Positions are already in screen space, so no matrices or viewport mapping affect the test. Four
// floats of position, two colours and one coordinate pair make 16 + 8 + 8 = 32 bytes.
constexpr uint32_t TestVertexFormat = d3d::D3DFVF_XYZRHW | d3d::D3DFVF_DIFFUSE | d3d::D3DFVF_SPECULAR | d3d::D3DFVF_TEX1;
static_assert(sizeof(D3DTestVertex) == 32);

// Each known format sets its own bit in the caller's integer, which therefore has to start at 0.
host::HResult EnumTextureFormatsCallback(host::DDPixelFormat* format, void* context)
{
    *static_cast<int32_t*>(context) |= GetTexturePixelFormat(*format);
    return d3d::D3DENUMRET_OK;
}

// Produces the bytes as a GUID lies in memory on Windows: the first three fields low byte first,
// so data1 0x12345678 gives 78 56 34 12, and the last eight bytes unchanged. That makes it
// comparable with the identifier Direct3D 8 delivers.
std::array<uint8_t, 16> GuidBytes(const host::Guid& guid)
{
    std::array<uint8_t, 16> bytes {};
    for (size_t i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(guid.data1 >> (8 * i));
    for (size_t i = 0; i < 2; ++i) {
        bytes[4 + i] = static_cast<uint8_t>(guid.data2 >> (8 * i));
        bytes[6 + i] = static_cast<uint8_t>(guid.data3 >> (8 * i));
    }
    std::memcpy(bytes.data() + 8, guid.data4.data(), guid.data4.size());
    return bytes;
}

} // namespace

// The caller owns the returned object.
D3DTester* CreateD3D7Tester()
{
    return new D3D7Tester();
}

// Asks Direct3D 8 about adapter 0 without creating a device. The four outputs are written only
// when the result is true, so a caller's values survive a failure.
bool GetD3D8AdapterIdentifier(std::array<uint8_t, 16>& guid, std::string& driverName, std::string& adapter,
                              int32_t& year)
{
    host::ModuleHandle module = host::LoadModule("d3d8.dll");
    const auto create = host::GetModuleFunctionAs<d3d::Direct3DCreate8Function>(module, "Direct3DCreate8");
    d3d::Direct3D8* object = create != nullptr ? create(d3d::D3D8_SDK_VERSION) : nullptr;
    bool found = false;
    if (object != nullptr) {
        d3d::AdapterIdentifier8 identifier;
        if (!host::Failed(object->GetAdapterIdentifier(0, 0, &identifier))) {
            guid = identifier.deviceIdentifier;
            driverName = identifier.driver;
            adapter = identifier.description;
            year = identifier.driverYear;
            found = true;
        }
        // Has to happen before the module is freed, because the object's code lives in that
        // module.
        object->Release();
    }
    host::FreeModule(module);
    return found;
}

D3D7TestTexture::~D3D7TestTexture()
{
    // Covers a test that ended between LockPrimary and UnlockPrimary. The result is ignored, as a
    // destructor has nobody to report it to.
    if (primaryLocked && surface != nullptr)
        surface->Unlock(nullptr);
    d3d::ReleaseAndClear(surface);
}

void D3D7TestTexture::CreateSurface(const host::DDSurfaceDesc2& description, const std::string& context)
{
    CheckTestResult(d3d::CreateSurface(tester->directDraw, &description, &surface), context);
    width = static_cast<int32_t>(description.width);
    height = static_cast<int32_t>(description.height);
}

// The memory is for writing only; reading it back gives no dependable pixels.
uint8_t* D3D7TestTexture::LockTexture(int32_t& pitch)
{
    host::DDSurfaceDesc2 locked;
    CheckTestResult(surface->Lock(nullptr, &locked, host::DDLOCK_WAIT | host::DDLOCK_WRITEONLY), "Lock Texture");
    pitch = locked.pitch;
    return static_cast<uint8_t*>(locked.surface);
}

// Locks without the write-only flag so that drawn pixels can be read back.
uint8_t* D3D7TestTexture::LockPrimary(int32_t& pitch)
{
    host::DDSurfaceDesc2 locked;
    CheckTestResult(surface->Lock(nullptr, &locked, host::DDLOCK_WAIT), "Lock Primary");
    primaryLocked = true;
    // The target is created without a pixel format and takes the display's, so depth and masks are
    // learned from the first lock. A depth of 0 marks them as not yet known.
    if (bitsPerPixel == 0) {
        bitsPerPixel = static_cast<int32_t>(locked.pixelFormat.rgbBitCount);
        redMask = locked.pixelFormat.redMask;
        greenMask = locked.pixelFormat.greenMask;
        blueMask = locked.pixelFormat.blueMask;
    }
    pitch = locked.pitch;
    return static_cast<uint8_t*>(locked.surface);
}

void D3D7TestTexture::UnlockTexture()
{
    CheckTestResult(surface->Unlock(nullptr), "Texture Unlock");
}

void D3D7TestTexture::UnlockPrimary()
{
    // Cleared before the checked unlock, so that a failure there does not make the destructor
    // unlock a second time.
    primaryLocked = false;
    CheckTestResult(surface->Unlock(nullptr), "Primary Unlock");
}

// Four vertices form a strip of two triangles, 0-1-2 and 1-2-3, so they must come in zigzag order
// and not around the edge.
void D3D7TestTexture::DrawQuad(const D3DTestVertex* vertices)
{
    CheckTestResult(tester->device->SetTexture(0, surface), "SetTexture theTexture");
    CheckTestResult(tester->device->DrawPrimitive(d3d::D3DPT_TRIANGLESTRIP, TestVertexFormat, vertices, 4,
                                                  d3d::D3DDP_WAIT),
                    "DrawPrimitive");
    // Unbinding ends the device's hold on the texture before it is locked or released again.
    CheckTestResult(tester->device->SetTexture(0, nullptr), "SetTexture NULL");
}

D3D7Tester::~D3D7Tester()
{
    Release();
}

void D3D7Tester::Run(host::Window* testWindow, DDInterface* display)
{
    window = testWindow;
    // A null display is allowed here; CreateDirect3D then turns the missing object into a failure
    // reason.
    directDraw = display != nullptr ? display->directDraw7.get() : nullptr;
    D3DTester::Run(testWindow, display);
    window = nullptr;
    directDraw = nullptr;
}

void D3D7Tester::Release()
{
    D3DTester::Release();
    // The device goes before the object that created it. Both pointers are cleared, so the
    // destructor can call this again after an earlier release.
    d3d::ReleaseAndClear(device);
    d3d::ReleaseAndClear(direct3D);
}

// Only checks the precondition; the Direct3D object itself is made in CreateTestSurfaces.
bool D3D7Tester::CreateDirect3D()
{
    if (directDraw == nullptr) {
        failureReason = "No DirectDrawCreateEx";
        return false;
    }
    return true;
}

// Prefers Direct3D 8 because it also gives the driver's year. The DirectDraw fallback has none, so
// driverYear keeps its earlier value.
void D3D7Tester::ReadIdentifier()
{
    if (GetD3D8AdapterIdentifier(displayGUID, driver, description, driverYear))
        return;
    host::DDDeviceIdentifier2 identifier;
    CheckTestResult(directDraw->GetDeviceIdentifier(&identifier, 0), "GetDeviceIdentifier");
    displayGUID = GuidBytes(identifier.deviceIdentifier);
    // The length is bounded by the array, so a name that fills it without a terminator is not read
    // past its end.
    driver.assign(identifier.driver.data(), strnlen(identifier.driver.data(), identifier.driver.size()));
    description.assign(identifier.description.data(),
                       strnlen(identifier.description.data(), identifier.description.size()));
}

// Reports the total, not what is free at the moment. A failed query is only a warning and counts
// as 0.
uint32_t D3D7Tester::GetVideoMemory()
{
    host::DDSCaps2 caps;
    caps.caps = host::DDSCAPS_VIDEOMEMORY;
    uint32_t total = 0;
    uint32_t free = 0;
    const host::HResult queried = directDraw->GetAvailableVidMem(&caps, &total, &free);
    if (host::Failed(queried)) {
        warning = "GetAvailableVidMem failed: " + GetDirectXErrorName(queried);
        return 0;
    }
    return total;
}

bool D3D7Tester::CreateTestSurfaces()
{
    CheckTestResult(QueryDirect3D7(directDraw, &direct3D), "QueryInterface IID_IDirect3D7");
    // DirectDraw refuses to create surfaces before a cooperative level is set. The normal level
    // leaves the display mode alone.
    CheckTestResult(directDraw->SetCooperativeLevel(window, host::DDSCL_NORMAL), "SetCooperativeLevel");

    host::DDSurfaceDesc2 targetDescription;
    targetDescription.flags = host::DDSD_CAPS | host::DDSD_WIDTH | host::DDSD_HEIGHT;
    targetDescription.width = 100;
    targetDescription.height = 100;
    targetDescription.caps.caps = host::DDSCAPS_OFFSCREENPLAIN | host::DDSCAPS_3DDEVICE;
    auto target = std::make_unique<D3D7TestTexture>(this);
    // The reference is taken before the move empties target. The member owns the object before its
    // surface is created, so a failure in the middle still leaves it with an owner.
    D3D7TestTexture& made = *target;
    primary = std::move(target);
    made.CreateSurface(targetDescription, "CreateSurface (Primary)");
    CheckTestResult(direct3D->CreateDevice(d3d::IID_IDirect3DHALDevice, made.surface, &device), "CreateDevice");

    int32_t formats = 0;
    CheckTestResult(device->EnumTextureFormats(&EnumTextureFormatsCallback, &formats), "EnumTextureFormats");
    // Lacking the 32-bit format alone is a warning and the test goes on with A4R4G4B4; lacking
    // both ends it.
    if ((formats & TextureFormatA8R8G8B8) == 0) {
        warning = "A8R8G8B8 texture format not supported.";
        if ((formats & TextureFormatA4R4G4B4) == 0) {
            failureReason = "A4R4G4B4 and A8R8G8B8 texture formats not supported.";
            return false;
        }
    }
    // Records the chosen layout, since pixels written to the texture must match the format picked
    // below.
    TestTexture32Bit = (formats & TextureFormatA8R8G8B8) != 0;

    host::DDSurfaceDesc2 textureDescription;
    textureDescription.flags = host::DDSD_CAPS | host::DDSD_WIDTH | host::DDSD_HEIGHT | host::DDSD_PIXELFORMAT;
    textureDescription.width = 64;
    textureDescription.height = 64;
    textureDescription.caps.caps = host::DDSCAPS_TEXTURE;
    textureDescription.caps.caps2 = d3d::DDSCAPS2_D3DTEXTUREMANAGE;
    textureDescription.pixelFormat = TestTexture32Bit ? d3d::PixelFormatA8R8G8B8() : d3d::PixelFormatA4R4G4B4();
    auto testTexture = std::make_unique<D3D7TestTexture>(this);
    D3D7TestTexture& madeTexture = *testTexture;
    texture = std::move(testTexture);
    madeTexture.CreateSurface(textureDescription, "CreateSurface (TextureSurface1)");
    return true;
}

// Also opens the scene, so each call has to be followed by EndScene before the next one.
void D3D7Tester::Clear(uint32_t color)
{
    CheckTestResult(device->BeginScene(), "");
    CheckTestResult(device->Clear(0, nullptr, d3d::D3DCLEAR_TARGET, color, 1.0f, 0), "Clear");
}

void D3D7Tester::SetBlend(uint32_t source, const char* sourceText, uint32_t destination, const char* destinationText)
{
    CheckTestResult(device->SetRenderState(d3d::D3DRENDERSTATE_ALPHABLENDENABLE, 1),
                    "D3DRENDERSTATE_ALPHABLENDENABLE, TRUE");
    CheckTestResult(device->SetRenderState(d3d::D3DRENDERSTATE_SRCBLEND, source), sourceText);
    CheckTestResult(device->SetRenderState(d3d::D3DRENDERSTATE_DESTBLEND, destination), destinationText);
    // Quads are drawn whichever way their corners turn.
    CheckTestResult(device->SetRenderState(d3d::D3DRENDERSTATE_CULLMODE, d3d::D3DCULL_NONE),
                    "D3DRENDERSTATE_CULLMODE, D3DCULL_NONE");
}

// The result is source * alpha + target * (1 - alpha).
void D3D7Tester::SetNormalBlend()
{
    SetBlend(d3d::D3DBLEND_SRCALPHA, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA", d3d::D3DBLEND_INVSRCALPHA,
             "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA");
}

// Adds the full source colour and ignores alpha, unlike SetAlphaAddBlend, which scales the source
// by alpha first.
void D3D7Tester::SetAdditiveBlend()
{
    SetBlend(d3d::D3DBLEND_ONE, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE", d3d::D3DBLEND_ONE,
             "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE");
}

void D3D7Tester::SetAlphaAddBlend()
{
    SetBlend(d3d::D3DBLEND_SRCALPHA, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA", d3d::D3DBLEND_ONE,
             "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE");
}

// Modulating multiplies texture alpha by vertex alpha. The stage state stays on the device, and
// the other blend setters do not reset it.
void D3D7Tester::SetAlphaModulatedBlend()
{
    SetNormalBlend();
    CheckTestResult(device->SetTextureStageState(0, d3d::D3DTSS_ALPHAOP, d3d::D3DTOP_MODULATE),
                    "D3DTSS_ALPHAOP, D3DTOP_MODULATE");
}

void D3D7Tester::EndScene()
{
    // Accepts a missing device, so it can also be called when the run failed before one was made.
    if (device != nullptr)
        device->EndScene();
}

} // namespace Vorn
