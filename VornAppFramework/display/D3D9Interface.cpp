/*
 * Draws frames through a Direct3D 9 device and holds the textures for them. ProbeD3D9 must have
 * set D3D9Module before InitDevice, which makes the device and ends in CreateResources. A frame
 * runs from BeginScene through the state and draw calls to EndScene and Present. When a stretch
 * surface exists, the scene goes into it and EndScene draws it onto the back buffer. After a loss,
 * CheckDevice releases the resources, resets the device with the stored present parameters and
 * calls CreateResources again.
 */
#include "VornAppFramework/display/D3D9Interface.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/D3D9Errors.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/display/DirectXErrors.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstring>

namespace Vorn {

namespace d3d = host::d3d9;

host::ModuleHandle D3D9Module = nullptr;

namespace {

// The stretch quad's vertex: pre-transformed position, diffuse, one texture coordinate pair.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};
// Direct3D reads vertices by stride and FVF alone, so the structs must match the FVF codes below
// without padding: 16 + 4 + 8 = 28 bytes for the screen vertex, 12 + 4 + 8 = 24 for the world
// vertex.
static_assert(sizeof(ScreenVertex) == 28);
static_assert(sizeof(X3DVertex) == 24);

constexpr uint32_t WorldFvf = d3d::D3DFVF_XYZ | d3d::D3DFVF_DIFFUSE | d3d::D3DFVF_TEX1;
constexpr uint32_t ScreenFvf = d3d::D3DFVF_XYZRHW | d3d::D3DFVF_DIFFUSE | d3d::D3DFVF_TEX1;

d3d::Matrix IdentityMatrix()
{
    d3d::Matrix matrix;
    SetIdentityMatrix4(matrix.m.data());
    return matrix;
}

// Shifts that bring a channel mask's top bit to bit 7.
void ChannelOf(uint32_t mask, int32_t& low, int32_t& up)
{
    // For the green mask 0x07E0 the lowest set bit is 5, so low becomes 5; the six set bits
    // counted next give up = 2.
    low = 0;
    while (low < 32 && (mask >> low & 1u) == 0)
        ++low;
    int32_t bits = 0;
    while (low + bits < 32 && (mask >> (low + bits) & 1u) != 0)
        ++bits;
    up = 8 - bits;
}

uint32_t Channel(uint32_t pixel, uint32_t mask, int32_t low, int32_t up)
{
    // Green 0x07E0 of a 16-bit pixel gives 63, shifted up by 2 to 252; the new low bits stay zero.
    // A channel wider than 8 bits has a negative up and is shifted down instead.
    const uint32_t value = (pixel & mask) >> low;
    return up >= 0 ? (value << up) & 0xFFu : (value >> -up) & 0xFFu;
}

} // namespace

host::ModuleHandle ProbeD3D9()
{
    host::ModuleHandle module = host::LoadModule("d3d9.dll");
    const auto create = host::GetModuleFunctionAs<d3d::Direct3DCreate9Function>(module, "Direct3DCreate9");
    d3d::Direct3D9* object = create != nullptr ? create(d3d::D3D_SDK_VERSION) : nullptr;
    if (object == nullptr) {
        host::FreeModule(module);
        return nullptr;
    }
    // The object served only as a test; InitDevice makes its own from the module kept here, so the
    // module must stay loaded.
    object->Release();
    D3D9Module = module;
    return module;
}

uint32_t D3D9TextureFormat(int32_t format)
{
    switch (format) {
    case TextureFormatA8R8G8B8:
        return d3d::D3DFMT_A8R8G8B8;
    case TextureFormatA4R4G4B4:
        return d3d::D3DFMT_A4R4G4B4;
    case TextureFormatR5G6B5:
        return d3d::D3DFMT_R5G6B5;
    case TextureFormatPalette8:
        return d3d::D3DFMT_P8;
    default:
        return 0;
    }
}

// Vertices that don't complete a primitive are dropped: 7 vertices of a triangle list make 2
// triangles. Strips and fans share vertices, so 4 vertices make 2 triangles. Too few vertices can
// give a negative answer (0 in a strip gives -2), which callers must treat as nothing to draw.
int32_t PrimitiveCount(PrimitiveType kind, int32_t count)
{
    switch (kind) {
    case PrimitiveType::PointList:
        return count;
    case PrimitiveType::LineList:
        return count / 2;
    case PrimitiveType::LineStrip:
        return count - 1;
    case PrimitiveType::TriangleList:
        return count / 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan:
        return count - 2;
    }
    return 0;
}

D3D9TextureDataPiece::~D3D9TextureDataPiece()
{
    ReleaseTexture();
}

void D3D9TextureDataPiece::ReleaseTexture()
{
    d3d::ReleaseAndClear(texture);
}

bool D3D9TextureDataPiece::Create(X3DInterfaceImpl* renderer, int32_t textureWidth, int32_t textureHeight,
                                  int32_t format, X3DTexturePalette*, bool mipmapped)
{
    // Releasing first lets a piece be created again without leaking its former texture; after a
    // failure the piece is left without one.
    ReleaseTexture();
    auto* owner = dynamic_cast<D3D9Interface*>(renderer);
    if (owner == nullptr || owner->device == nullptr || textureWidth <= 0 || textureHeight <= 0)
        return false;
    // A failure only means this piece is not drawn; it is not a renderer error.
    const d3d::HResult result = owner->device->CreateTexture(
        static_cast<uint32_t>(textureWidth), static_cast<uint32_t>(textureHeight), mipmapped ? 0u : 1u, 0,
        D3D9TextureFormat(format), d3d::D3DPOOL_MANAGED, &texture);
    if (d3d::Failed(result)) {
        texture = nullptr;
        return false;
    }
    width = textureWidth;
    height = textureHeight;
    return true;
}

// Fills each level from the one above it, so level 0 must hold its final pixels before the call.
// The image argument is not used. A texture with a single level is left alone.
void D3D9TextureDataPiece::GenerateMipmaps(X3DInterfaceImpl*, MemoryImage*)
{
    if (texture == nullptr || texture->GetLevelCount() < 2)
        return;
    for (uint32_t level = 1; level < texture->GetLevelCount(); ++level) {
        d3d::LockedRect above;
        d3d::LockedRect below;
        if (d3d::Failed(texture->LockRect(level - 1, &above, nullptr, d3d::D3DLOCK_READONLY)))
            return;
        // If the second lock fails, the first one has to be undone before leaving, or the level
        // above would stay locked.
        if (d3d::Failed(texture->LockRect(level, &below, nullptr, d3d::D3DLOCK_DISCARD))) {
            texture->UnlockRect(level - 1);
            return;
        }
        d3d::SurfaceDesc upper;
        d3d::SurfaceDesc lower;
        texture->GetLevelDesc(level - 1, &upper);
        texture->GetLevelDesc(level, &lower);
        // The reduction needs the same format and exactly half the size in both directions, such
        // as 64 x 32 to 32 x 16. The first pair of levels that doesn't fit ends the loop.
        bool go = upper.format == lower.format && lower.width * 2 == upper.width && lower.height * 2 == upper.height;
        if (go) {
            MipmapLevel reduce;
            reduce.source = static_cast<const uint8_t*>(above.bits);
            reduce.sourcePitch = above.pitch;
            reduce.destination = static_cast<uint8_t*>(below.bits);
            reduce.destinationPitch = below.pitch;
            reduce.width = static_cast<int32_t>(lower.width);
            reduce.height = static_cast<int32_t>(lower.height);
            // Maps the Direct3D format back to the TextureFormat id that MipmapReduceFormat takes;
            // 0 remains when none of the three ids matches.
            int32_t textureFormat = 0;
            for (const int32_t id : { TextureFormatA8R8G8B8, TextureFormatA4R4G4B4, TextureFormatR5G6B5 }) {
                if (D3D9TextureFormat(id) == lower.format)
                    textureFormat = id;
            }
            if (!MipmapReduceFormat(reduce, textureFormat)) {
                CheckD3D9Result(d3d::D3DERR_WRONGTEXTUREFORMAT,
                                "DX9: Invalid pixel format encountered in CheckGenerateMipMaps");
                go = false;
            }
        }
        // Both levels are unlocked before go is looked at, so a refused reduction leaves no lock
        // behind.
        texture->UnlockRect(level - 1);
        texture->UnlockRect(level);
        if (!go)
            return;
    }
}

uint8_t* D3D9TextureDataPiece::LockForRead(X3DInterfaceImpl*, int32_t&)
{
    return nullptr;
}

void D3D9TextureDataPiece::UnlockAfterRead(X3DInterfaceImpl*) {}

std::vector<uint32_t> D3D9TextureDataPiece::ReadPalette(X3DTexturePalette*)
{
    return {};
}

// Locks just the given part of level 0. The pointer returned is that of the rectangle's own top
// left texel, and pitch steps from one texture row to the next. On failure pitch is not written.
uint8_t* D3D9TextureDataPiece::Lock(X3DInterfaceImpl*, int32_t& pitch, const Rect& rect, int32_t)
{
    if (texture == nullptr)
        return nullptr;
    // Direct3D takes edges rather than sizes: x 16, y 8, width 32, height 32 becomes left 16, top
    // 8, right 48, bottom 40.
    const d3d::Rect area { rect.x, rect.y, rect.x + rect.width, rect.y + rect.height };
    d3d::LockedRect locked;
    if (CheckD3D9Result(texture->LockRect(0, &locked, &area, 0), "LockRect Texture"))
        return nullptr;
    pitch = locked.pitch;
    return static_cast<uint8_t*>(locked.bits);
}

void D3D9TextureDataPiece::Unlock(X3DInterfaceImpl*, const Rect&, int32_t)
{
    if (texture != nullptr)
        CheckD3D9Result(texture->UnlockRect(0), "UnlockRect Texture");
}

D3D9Interface::D3D9Interface(NativeDisplay* owner) : X3DInterfaceImpl(owner)
{
    deviceTransformsSupported = true;
    name = "D3D9";
    // Null for any other kind of display; InitDevice then keeps the window set by the caller and
    // makes a windowed device.
    ddDisplay = dynamic_cast<DDInterface*>(owner);
}

D3D9Interface::~D3D9Interface()
{
    // Called while the object is still a D3D9Interface, so virtual calls made from Cleanup reach
    // the overrides here; from the base destructor they would not.
    Cleanup();
}

int32_t D3D9Interface::FrameWidth()
{
    return application != nullptr ? application->GetWindowWidth() : width;
}

int32_t D3D9Interface::FrameHeight()
{
    return application != nullptr ? application->GetWindowHeight() : height;
}

// Builds everything from the module to the per-device resources and stops at the first failing
// step. Objects made before a later failure stay in their fields until ReleaseDevice frees them.
bool D3D9Interface::InitDevice()
{
    if (ddDisplay != nullptr)
        window = ddDisplay->window;
    uScale = vScale = 1.0f;
    lagIndex = 0;
    deviceLost = false;
    canDraw = true;

    if (D3D9Module == nullptr) {
        // No Direct3D call stands behind this failure, so -1 is passed just to count as one; the
        // table has no name for it and the text ends in "ffffffff".
        CheckD3D9Result(-1, "Failed to load d3d9.dll");
        return false;
    }
    const auto create = host::GetModuleFunctionAs<d3d::Direct3DCreate9Function>(D3D9Module, "Direct3DCreate9");
    if (create == nullptr) {
        CheckD3D9Result(-1, "Failed to load Direct3DCreate9 function");
        return false;
    }
    direct3D = create(d3d::D3D_SDK_VERSION);
    if (direct3D == nullptr) {
        CheckD3D9Result(-1, "Direct3DCreate9 call failed");
        return false;
    }

    // Kept as a member because CheckDevice hands the same parameters to Reset.
    presentParameters = d3d::PresentParameters();
    presentParameters.backBufferCount = 1;
    // The copy swap effect allows exactly one back buffer.
    presentParameters.swapEffect = d3d::D3DSWAPEFFECT_COPY;
    const bool fullScreen = ddDisplay != nullptr && !ddDisplay->windowed;
    if (fullScreen) {
        presentParameters.windowed = false;
        presentParameters.backBufferFormat = d3d::D3DFMT_X8R8G8B8;
        // A negative size would turn into a huge number when cast to unsigned, so it is raised to
        // 0.
        presentParameters.backBufferWidth = static_cast<uint32_t>(std::max(ddDisplay->displayWidth, 0));
        presentParameters.backBufferHeight = static_cast<uint32_t>(std::max(ddDisplay->displayHeight, 0));
        presentParameters.deviceWindow = window;
    } else {
        presentParameters.windowed = true;
        // In a window, an unknown format makes Direct3D take the format of the current display
        // mode.
        presentParameters.backBufferFormat = d3d::D3DFMT_UNKNOWN;
    }
    presentParameters.presentationInterval = d3d::D3DPRESENT_INTERVAL_ONE;

    // Vertices are processed in software, so the adapter needs no vertex hardware; the second flag
    // has the Direct3D runtime rather than the driver manage the managed pool.
    const d3d::HResult made =
        direct3D->CreateDevice(0, d3d::D3DDEVTYPE_HAL, window,
                               d3d::D3DCREATE_SOFTWARE_VERTEXPROCESSING | d3d::D3DCREATE_DISABLE_DRIVER_MANAGEMENT,
                               &presentParameters, &device);
    if (d3d::Failed(made)) {
        device = nullptr;
        // A windowed failure gives 3. A full-screen one gives 4, unless the application already
        // knows its display is lost and the code is one of these three; then it is 3 as well.
        const bool lost = made == d3d::D3DERR_DEVICELOST || made == d3d::D3DERR_NOTAVAILABLE ||
                          made == d3d::D3DERR_INVALIDCALL;
        if (application != nullptr && application->displayLost && lost)
            initResult = 3;
        else
            initResult = fullScreen ? 4 : 3;
        return false;
    }

    d3d::Caps caps;
    if (CheckD3D9Result(device->GetDeviceCaps(&caps), "GetDeviceCaps"))
        return false;
    d3d::DisplayMode mode;
    if (CheckD3D9Result(direct3D->GetAdapterDisplayMode(0, &mode), "GetAdapterDisplayMode"))
        return false;

    SetDeviceTextureLimits(caps.textureCaps, 1, 1, caps.maxTextureWidth, caps.maxTextureHeight,
                           caps.maxTextureAspectRatio);

    // The mask is shared beyond this object and rebuilt from zero here, so formats found on an
    // earlier device don't linger.
    SupportedTextureFormats = 0;
    // Asks whether a texture of this format can be used while the adapter runs in its current
    // display mode.
    const auto check = [&](uint32_t format) {
        return !d3d::Failed(
            direct3D->CheckDeviceFormat(0, d3d::D3DDEVTYPE_HAL, mode.format, 0, d3d::D3DRTYPE_TEXTURE, format));
    };
    if (check(d3d::D3DFMT_A8R8G8B8))
        SupportedTextureFormats |= TextureFormatA8R8G8B8;
    if (check(d3d::D3DFMT_A4R4G4B4))
        SupportedTextureFormats |= TextureFormatA4R4G4B4;
    if (check(d3d::D3DFMT_R5G6B5))
        SupportedTextureFormats |= TextureFormatR5G6B5;
    if ((caps.textureCaps & d3d::D3DPTEXTURECAPS_ALPHAPALETTE) == 0)
        SupportedTextureFormats &= ~TextureFormatPalette8;
    return CreateResources();
}

// Makes what a device reset destroys, and sets the projection again because a reset also drops
// device state. Run it only after InitDevice made the device or after ReleaseResources and a
// successful Reset, since it overwrites the fields without releasing them.
bool D3D9Interface::CreateResources()
{
    device->GetBackBuffer(&backBuffer);
    const bool stretched = display != nullptr && display->scaled;
    if (backBuffer != nullptr) {
        if (stretched) {
            int32_t w = FrameWidth();
            int32_t h = FrameHeight();
            // With powers of two required, an 800 x 600 frame gets a 1024 x 1024 texture, uScale
            // 800 / 1024 = 0.78125 and vScale 600 / 1024 = 0.5859375: the share of the texture the
            // frame covers.
            if (Pow2TexturesRequired) {
                w = NextPowerOfTwo(w);
                h = NextPowerOfTwo(h);
                uScale = static_cast<float>(FrameWidth()) / static_cast<float>(w);
                vScale = static_cast<float>(FrameHeight()) / static_cast<float>(h);
            }
            if (!d3d::Failed(device->CreateTexture(static_cast<uint32_t>(std::max(w, 1)),
                                                   static_cast<uint32_t>(std::max(h, 1)), 1,
                                                   d3d::D3DUSAGE_RENDERTARGET, d3d::D3DFMT_X8R8G8B8,
                                                   d3d::D3DPOOL_DEFAULT, &stretchTexture)))
                stretchTexture->GetSurfaceLevel(0, &stretchSurface);
            else
                stretchTexture = nullptr;
        }
        // Lag targets are optional: a failure leaves null, EndScene then skips the readback, and
        // the device still counts as usable.
        for (d3d::Surface*& lag : lagTargets) {
            if (d3d::Failed(device->CreateRenderTarget(2, 2, presentParameters.backBufferFormat, 0, 0, false, &lag)))
                lag = nullptr;
        }
        if (d3d::Failed(device->CreateOffscreenPlainSurface(2, 2, d3d::D3DFMT_X8R8G8B8, d3d::D3DPOOL_SYSTEMMEM,
                                                            &lagMemory)))
            lagMemory = nullptr;
    }
    // Tested outside the back buffer block, so a scaled display without a back buffer fails here
    // too.
    if (stretched && (stretchTexture == nullptr || stretchSurface == nullptr)) {
        canDraw = false;
        initResult = 8;
        return false;
    }

    device->Clear(d3d::D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    if (display != nullptr && !display->PresentationFillsDisplay()) {
        // Both buffers of the swap get their black borders.
        device->Present();
        device->Clear(d3d::D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        device->Present();
    }

    // Dividing by the scales gives the size of the whole target: 800 / 0.78125 = 1024. One unit
    // therefore stays one pixel even in an enlarged texture. Passing the height as bottom and 0 as
    // top makes y grow downwards.
    SetOrthoOffCenterMatrix4(projection.m.data(), 0.0f, static_cast<float>(FrameWidth()) / uScale,
                             static_cast<float>(FrameHeight()) / vScale, 0.0f, -1.0f, 1.0f);
    const d3d::Matrix identity = IdentityMatrix();
    device->SetTransform(d3d::D3DTS_PROJECTION, &projection);
    device->SetTransform(d3d::D3DTS_WORLD, &identity);
    device->SetTransform(d3d::D3DTS_VIEW, &identity);
    return true;
}

// Must run before Device::Reset, which fails while resources of the default pool, such as the
// stretch texture, or references to the back buffer are still held.
void D3D9Interface::ReleaseResources()
{
    d3d::ReleaseAndClear(lagTargets[0]);
    d3d::ReleaseAndClear(lagTargets[1]);
    d3d::ReleaseAndClear(lagMemory);
    d3d::ReleaseAndClear(backBuffer);
    d3d::ReleaseAndClear(stretchSurface);
    d3d::ReleaseAndClear(stretchTexture);
}

void D3D9Interface::ReleaseDevice()
{
    // Resources go first, then the device that made them, then the Direct3D object that made the
    // device.
    ReleaseResources();
    d3d::ReleaseAndClear(device);
    d3d::ReleaseAndClear(direct3D);
}

// True means that the device was reset and its resources were rebuilt just now. A device that
// needed no reset gives false, as does one that can't be reset yet; deviceLost marks only the
// D3DERR_DEVICELOST case.
bool D3D9Interface::CheckDevice()
{
    deviceLost = false;
    initResult = 0;
    if (device == nullptr)
        return false;
    const d3d::HResult state = device->TestCooperativeLevel();
    if (state == d3d::D3DERR_DEVICELOST) {
        deviceLost = true;
        return false;
    }
    // The device is back but unusable until it is reset. If Reset fails, the resources stay
    // released and a later call can try again.
    if (state == d3d::D3DERR_DEVICENOTRESET) {
        ReleaseResources();
        if (!d3d::Failed(device->Reset(&presentParameters)))
            return CreateResources();
    }
    return false;
}

bool D3D9Interface::IsDeviceLost()
{
    // Both sides must agree: the device reported a loss, in Present or CheckDevice, and the
    // application has its display marked as lost.
    return deviceLost && application != nullptr && application->displayLost;
}

bool D3D9Interface::CanDraw()
{
    return canDraw;
}

// EndScene reads presentationRect afresh for each frame, so a changed rectangle needs no work
// here.
void D3D9Interface::UpdateViewport() {}

std::shared_ptr<X3DTexturePalette> D3D9Interface::CreatePalette(MemoryImage*)
{
    // Textures here are made without a palette; Create ignores its palette argument.
    return nullptr;
}

std::shared_ptr<X3DTextureDataPiece> D3D9Interface::CreateTexturePiece()
{
    return std::make_shared<D3D9TextureDataPiece>();
}

// Sets the states drawing relies on at every scene, so that they hold again after a device reset
// or the quad drawn by EndScene.
bool D3D9Interface::BeginScene()
{
    if (device == nullptr)
        return false;
    device->BeginScene();
    // Setting a render target also resets the viewport to the full size of that target, which
    // matches the projection.
    if (stretchSurface != nullptr)
        device->SetRenderTarget(0, stretchSurface);
    device->SetFVF(WorldFvf);
    device->SetRenderState(d3d::D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(d3d::D3DRS_LIGHTING, 0);
    // Multiplies texture alpha by vertex alpha, so that fading through the diffuse colour also
    // works on textured quads.
    device->SetTextureStageState(0, d3d::D3DTSS_ALPHAOP, d3d::D3DTOP_MODULATE);
    device->SetSamplerState(0, d3d::D3DSAMP_ADDRESSU, d3d::D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, d3d::D3DSAMP_ADDRESSV, d3d::D3DTADDRESS_CLAMP);
    device->SetRenderState(d3d::D3DRS_DITHERENABLE, 0);
    device->SetRenderState(d3d::D3DRS_SPECULARENABLE, 0);
    device->SetRenderState(d3d::D3DRS_ZWRITEENABLE, 0);
    device->SetRenderState(d3d::D3DRS_ZENABLE, 0);
    device->SetRenderState(d3d::D3DRS_CULLMODE, d3d::D3DCULL_NONE);
    return true;
}

// Finishes the frame: copies the stretch texture onto the back buffer if there is one, does the
// lag readback, then closes the scene. Present must come after it.
void D3D9Interface::EndScene()
{
    if (device == nullptr)
        return;
    if (stretchSurface != nullptr && backBuffer != nullptr) {
        // The target has to change before the texture is bound, as a texture can't be read while
        // it is being drawn into.
        device->SetRenderTarget(0, backBuffer);
        device->SetTexture(0, stretchTexture);
        SetTextureFilter(true);
        SetBlendMode(0);
        // The two calls above go straight to the device, so the remembered filter and blend mode
        // are set to match; otherwise later drawing could take stale values for current ones.
        textureFilter = 1;
        requestedLinear = true;
        blendMode = 0;
        device->SetFVF(ScreenFvf);
        const Rect area = display != nullptr ? display->presentationRect : Rect(0, 0, width, height);
        // Direct3D 9 puts pixel centres at whole coordinates. Moving the quad by half a pixel
        // lines texel centres up with them and avoids a blur at equal size.
        const auto px = static_cast<float>(area.x) - 0.5f;
        const auto py = static_cast<float>(area.y) - 0.5f;
        const auto pw = static_cast<float>(area.width);
        const auto ph = static_cast<float>(area.height);
        // Texture coordinates end at uScale and vScale rather than 1, so the unused margin of an
        // enlarged texture isn't shown. The corners run in strip order: top left, bottom left, top
        // right, bottom right.
        const ScreenVertex quad[4] = {
            { px, py, 0, 1, 0xFFFFFFFFu, 0, 0 },
            { px, py + ph, 0, 1, 0xFFFFFFFFu, 0, vScale },
            { px + pw, py, 0, 1, 0xFFFFFFFFu, uScale, 0 },
            { px + pw, py + ph, 0, 1, 0xFFFFFFFFu, uScale, vScale },
        };
        device->DrawPrimitiveUP(d3d::D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
        // The stretch texture becomes the render target again at the next BeginScene, so it must
        // not stay bound.
        device->SetTexture(0, nullptr);
        device->SetFVF(WorldFvf);
    }
    if (LagPrevent && lagTargets[0] != nullptr && lagTargets[1] != nullptr && lagMemory != nullptr) {
        // Reading back the target drawn a frame ago keeps the driver from queueing frames ahead.
        device->SetRenderTarget(0, lagTargets[lagIndex]);
        // With lagIndex 0 this clears target 0 and reads back target 1, then the index flips; the
        // next frame clears 1 and reads 0, which was drawn one frame earlier.
        device->Clear(d3d::D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        device->SetRenderTarget(0, backBuffer);
        device->GetRenderTargetData(lagTargets[1 - lagIndex], lagMemory);
        lagIndex = 1 - lagIndex;
    }
    device->EndScene();
}

bool D3D9Interface::Present()
{
    if (device == nullptr)
        return false;
    // A failure isn't recorded as a renderer error; deviceLost tells a lost device from other
    // failures.
    const d3d::HResult result = device->Present();
    if (d3d::Failed(result)) {
        deviceLost = result == d3d::D3DERR_DEVICELOST;
        return false;
    }
    return true;
}

// Copies the back buffer into a new image with opaque 32-bit pixels, or gives null if a step fails
// or the format isn't one of those listed. Nothing here keeps the image, so it is the caller's to
// delete.
MemoryImage* D3D9Interface::CaptureScreen()
{
    if (device == nullptr)
        return nullptr;
    d3d::Surface* buffer = nullptr;
    d3d::Surface* copy = nullptr;
    MemoryImage* image = nullptr;
    d3d::SurfaceDesc description;
    d3d::LockedRect locked;
    // Each step needs the result of the one before, and the chain stops at the first failure.
    // GetRenderTargetData requires a system memory surface of the same size and format, hence the
    // copy made from the description.
    if (!d3d::Failed(device->GetBackBuffer(&buffer)) && !d3d::Failed(buffer->GetDesc(&description)) &&
        !d3d::Failed(device->CreateOffscreenPlainSurface(description.width, description.height, description.format,
                                                         d3d::D3DPOOL_SYSTEMMEM, &copy)) &&
        !d3d::Failed(device->GetRenderTargetData(buffer, copy)) &&
        !d3d::Failed(copy->LockRect(&locked, nullptr, d3d::D3DLOCK_READONLY))) {
        uint32_t masks[3] = { 0, 0, 0 };
        int32_t bytes = 0;
        switch (description.format) {
        case d3d::D3DFMT_R5G6B5:
            masks[0] = 0xF800u, masks[1] = 0x07E0u, masks[2] = 0x001Fu, bytes = 2;
            break;
        case d3d::D3DFMT_X1R5G5B5:
        case d3d::D3DFMT_A1R5G5B5:
            masks[0] = 0x7C00u, masks[1] = 0x03E0u, masks[2] = 0x001Fu, bytes = 2;
            break;
        case d3d::D3DFMT_A8R8G8B8:
        case d3d::D3DFMT_X8R8G8B8:
            masks[0] = 0xFF0000u, masks[1] = 0xFF00u, masks[2] = 0xFFu, bytes = 4;
            break;
        // An unlisted format leaves bytes at 0; the conversion is skipped but the surface is still
        // unlocked and released.
        default:
            break;
        }
        if (bytes != 0) {
            int32_t low[3];
            int32_t up[3];
            for (int i = 0; i < 3; ++i)
                ChannelOf(masks[i], low[i], up[i]);
            const auto w = static_cast<int32_t>(description.width);
            const auto h = static_cast<int32_t>(description.height);
            std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
            for (int32_t y = 0; y < h; ++y) {
                // Rows are found by pitch, since the surface may pad them beyond the width.
                const auto* row = static_cast<const uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch;
                for (int32_t x = 0; x < w; ++x) {
                    uint32_t pixel = 0;
                    if (bytes == 4) {
                        std::memcpy(&pixel, row + x * 4, 4);
                    } else {
                        uint16_t word = 0;
                        std::memcpy(&word, row + x * 2, 2);
                        pixel = word;
                    }
                    // Alpha is forced to 0xFF because the back buffer's own is not used. A white
                    // R5G6B5 pixel 0xFFFF gives 0xFFF8FCF8.
                    pixels[static_cast<size_t>(y * w + x)] =
                        0xFF000000u | Channel(pixel, masks[0], low[0], up[0]) << 16 |
                        Channel(pixel, masks[1], low[1], up[1]) << 8 | Channel(pixel, masks[2], low[2], up[2]);
                }
            }
            image = new MemoryImage();
            image->SetBits(std::move(pixels), w, h);
        }
        copy->UnlockRect();
    }
    // Reached on success and failure alike; whatever the chain didn't get to make is still null.
    d3d::ReleaseAndClear(copy);
    d3d::ReleaseAndClear(buffer);
    return image;
}

bool D3D9Interface::DrawPrimitive(PrimitiveType kind, const X3DVertex* vertices, int32_t count)
{
    if (device == nullptr)
        return false;
    const int32_t primitives = PrimitiveCount(kind, count);
    // Too few vertices for one primitive is not an error, so the answer is true.
    if (primitives <= 0)
        return true;
    // The kind is cast straight to Direct3D's primitive type, so PrimitiveType must keep the same
    // numbers. The vertices must fit WorldFvf, which BeginScene set.
    return !CheckD3D9Result(device->DrawPrimitiveUP(static_cast<uint32_t>(kind), static_cast<uint32_t>(primitives),
                                                    vertices, sizeof(X3DVertex)),
                            "DrawPrimitiveUP");
}

// Mode 0 mixes by source alpha: at alpha 0.25 the result is a quarter source and three quarters
// target. Any other mode adds the source, weighted by its alpha, to the unchanged target.
void D3D9Interface::SetBlendMode(int drawMode)
{
    if (device == nullptr)
        return;
    device->SetRenderState(d3d::D3DRS_SRCBLEND, d3d::D3DBLEND_SRCALPHA);
    device->SetRenderState(d3d::D3DRS_DESTBLEND, drawMode == 0 ? d3d::D3DBLEND_INVSRCALPHA : d3d::D3DBLEND_ONE);
}

void D3D9Interface::SetTextureFilter(bool linear)
{
    if (device == nullptr)
        return;
    const uint32_t filter = linear ? d3d::D3DTEXF_LINEAR : d3d::D3DTEXF_POINT;
    const char* context = linear ? "SetSamplerState LINEAR" : "SetSamplerState Point";
    // Each filter is set and checked on its own, so a refused one is recorded without keeping the
    // others from being set.
    for (const uint32_t state : { d3d::D3DSAMP_MINFILTER, d3d::D3DSAMP_MAGFILTER, d3d::D3DSAMP_MIPFILTER })
        CheckD3D9Result(device->SetSamplerState(0, state, filter), context);
}

void D3D9Interface::SetTexture(X3DTextureDataPiece* piece)
{
    if (device == nullptr)
        return;
    // A null piece or one from another renderer unbinds the texture, and drawing goes on with
    // none.
    auto* own = dynamic_cast<D3D9TextureDataPiece*>(piece);
    CheckD3D9Result(device->SetTexture(0, own != nullptr ? own->texture : nullptr), "SetTexture");
}

void D3D9Interface::SetTextureWrap(int u, int v)
{
    // Vertices still waiting in the batch belong to the old address modes, so they must be drawn
    // before the modes change.
    FlushBatch();
    if (device == nullptr)
        return;
    device->SetSamplerState(0, d3d::D3DSAMP_ADDRESSU, TextureAddressMode(u));
    device->SetSamplerState(0, d3d::D3DSAMP_ADDRESSV, TextureAddressMode(v));
}

void D3D9Interface::ApplyTransform()
{
    // Vertices already batched were meant for the old matrix and have to be drawn with it first.
    FlushBatch();
    if (device == nullptr)
        return;
    d3d::Matrix world;
    // Only the top of the stack is used, so it must already contain the transforms below it; an
    // empty stack passes null.
    SetWorldMatrix4(world.m.data(), deviceTransformStack.empty() ? nullptr : &deviceTransformStack.back());
    device->SetTransform(d3d::D3DTS_WORLD, &world);
}

} // namespace Vorn
