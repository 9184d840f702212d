#include "host/d3d9/D3D9.h"

#include "host/modules/Modules.h"

#include <algorithm>
#include <cstring>

namespace Vorn::host::d3d9 {

namespace {

uint32_t ReadArgb(uint32_t format, const uint8_t* at)
{
    uint16_t word = 0;
    switch (format) {
    case D3DFMT_A8R8G8B8: {
        uint32_t value = 0;
        std::memcpy(&value, at, 4);
        return value;
    }
    case D3DFMT_X8R8G8B8: {
        uint32_t value = 0;
        std::memcpy(&value, at, 4);
        return value | 0xFF000000u;
    }
    case D3DFMT_R8G8B8:
        return 0xFF000000u | static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[1]) << 8 | at[0];
    case D3DFMT_R5G6B5:
        std::memcpy(&word, at, 2);
        return gl::Rgb565ToArgb(word);
    case D3DFMT_A4R4G4B4:
        std::memcpy(&word, at, 2);
        return gl::Argb4444ToArgb(word);
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
        std::memcpy(&word, at, 2);
        const auto widen = [](uint32_t v) { return v << 3 | v >> 2; };
        const uint32_t alpha = format == D3DFMT_X1R5G5B5 || (word & 0x8000u) != 0 ? 0xFF000000u : 0u;
        return alpha | widen(word >> 10u & 0x1Fu) << 16 | widen(word >> 5u & 0x1Fu) << 8 | widen(word & 0x1Fu);
    }
    default:
        return 0;
    }
}

void WriteArgb(uint32_t format, uint32_t argb, uint8_t* at)
{
    const uint32_t r = argb >> 16 & 0xFFu;
    const uint32_t g = argb >> 8 & 0xFFu;
    const uint32_t b = argb & 0xFFu;
    uint16_t word = 0;
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        std::memcpy(at, &argb, 4);
        return;
    case D3DFMT_R8G8B8:
        at[0] = static_cast<uint8_t>(b);
        at[1] = static_cast<uint8_t>(g);
        at[2] = static_cast<uint8_t>(r);
        return;
    case D3DFMT_R5G6B5:
        word = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
        break;
    case D3DFMT_A4R4G4B4:
        word = static_cast<uint16_t>((argb >> 28) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
        break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        word = static_cast<uint16_t>((argb >> 31) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
        break;
    default:
        return;
    }
    std::memcpy(at, &word, 2);
}

bool ReadTarget(gl::RenderTarget& target, uint32_t format, std::vector<uint8_t>& pixels)
{
    const int32_t width = target.Width();
    const int32_t height = target.Height();
    std::vector<uint32_t> argb(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!target.ReadPixels(0, 0, width, height, argb.data(), width))
        return false;
    const uint32_t bytes = FormatBytes(format);
    pixels.resize(argb.size() * bytes);
    for (size_t i = 0; i < argb.size(); ++i)
        WriteArgb(format, argb[i], pixels.data() + i * bytes);
    return true;
}

uint32_t VertexCount(uint32_t kind, uint32_t primitives)
{
    switch (kind) {
    case D3DPT_POINTLIST:
        return primitives;
    case D3DPT_LINELIST:
        return primitives * 2;
    case D3DPT_LINESTRIP:
        return primitives + 1;
    case D3DPT_TRIANGLELIST:
        return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return primitives + 2;
    default:
        return 0;
    }
}

std::array<uint8_t, 16> IdentifierOf(const std::string& text)
{
    // FNV-1a, twice with different seeds: a stable 16-byte identity of the GL implementation.
    std::array<uint8_t, 16> identifier {};
    for (int half = 0; half < 2; ++half) {
        uint64_t hash = half == 0 ? 0xCBF29CE484222325ull : 0x84222325CBF29CE4ull;
        for (const char ch : text) {
            hash ^= static_cast<uint8_t>(ch);
            hash *= 0x100000001B3ull;
        }
        for (int i = 0; i < 8; ++i)
            identifier[static_cast<size_t>(half * 8 + i)] = static_cast<uint8_t>(hash >> (8 * i));
    }
    return identifier;
}

} // namespace

std::shared_ptr<gl::Context> SharedContext()
{
    static std::weak_ptr<gl::Context> shared;
    std::shared_ptr<gl::Context> context = shared.lock();
    if (context == nullptr) {
        context = gl::Context::Create();
        shared = context;
    }
    return context;
}

gl::BlendFactor BlendFactorOf(uint32_t blend)
{
    switch (blend) {
    case D3DBLEND_ZERO:
        return gl::BlendFactor::Zero;
    case D3DBLEND_SRCALPHA:
        return gl::BlendFactor::SourceAlpha;
    case D3DBLEND_INVSRCALPHA:
        return gl::BlendFactor::InverseSourceAlpha;
    default:
        return gl::BlendFactor::One;
    }
}

Matrix IdentityMatrix()
{
    Matrix matrix;
    matrix.m[0] = matrix.m[5] = matrix.m[10] = matrix.m[15] = 1.0f;
    return matrix;
}

uint32_t FormatOfLayout(PixelLayout layout)
{
    switch (layout) {
    case PixelLayout::X8R8G8B8:
        return D3DFMT_X8R8G8B8;
    case PixelLayout::R5G6B5:
    case PixelLayout::B5G6R5:
        return D3DFMT_R5G6B5;
    case PixelLayout::X1R5G5B5:
        return D3DFMT_X1R5G5B5;
    case PixelLayout::R8G8B8:
        return D3DFMT_R8G8B8;
    case PixelLayout::Palette8:
        return D3DFMT_UNKNOWN;
    }
    return D3DFMT_UNKNOWN;
}

uint32_t FormatBytes(uint32_t format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return 4;
    case D3DFMT_R8G8B8:
        return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
        return 2;
    default:
        return 0;
    }
}

uint32_t RefCounted::Release()
{
    const uint32_t left = --references;
    if (left == 0)
        delete this;
    return left;
}

HResult Surface::GetDesc(SurfaceDesc* out)
{
    if (out == nullptr)
        return D3DERR_INVALIDCALL;
    *out = description;
    return D3D_OK;
}

HResult Surface::LockRect(LockedRect* out, const Rect* rect, uint32_t flags)
{
    if (out == nullptr || locked)
        return D3DERR_INVALIDCALL;
    Rect area { 0, 0, static_cast<int32_t>(description.width), static_cast<int32_t>(description.height) };
    if (rect != nullptr)
        area = *rect;
    if (area.left < 0 || area.top < 0 || area.right > static_cast<int32_t>(description.width) ||
        area.bottom > static_cast<int32_t>(description.height) || area.left >= area.right || area.top >= area.bottom)
        return D3DERR_INVALIDCALL;
    if (target != nullptr) {
        if ((flags & D3DLOCK_READONLY) == 0)
            return D3DERR_INVALIDCALL;
        if (!ReadTarget(*target, description.format, pixels))
            return E_FAIL;
    }
    const uint32_t bytes = FormatBytes(description.format);
    out->pitch = static_cast<int32_t>(description.width * bytes);
    out->bits = pixels.data() + static_cast<ptrdiff_t>(area.top) * out->pitch + area.left * static_cast<int32_t>(bytes);
    locked = true;
    return D3D_OK;
}

HResult Surface::UnlockRect()
{
    if (!locked)
        return D3DERR_INVALIDCALL;
    locked = false;
    return D3D_OK;
}

Texture::~Texture()
{
    if (renderSurface != nullptr)
        renderSurface->Release();
}

gl::Texture* Texture::Drawn() const
{
    if (renderSurface != nullptr)
        return renderSurface->target->ColorTexture();
    return texture.get();
}

HResult Texture::GetLevelDesc(uint32_t level, SurfaceDesc* out)
{
    if (out == nullptr || level >= levels.size())
        return D3DERR_INVALIDCALL;
    out->format = format;
    out->width = levels[level].width;
    out->height = levels[level].height;
    out->pool = renderSurface != nullptr ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
    out->usage = renderSurface != nullptr ? D3DUSAGE_RENDERTARGET : 0;
    return D3D_OK;
}

HResult Texture::GetSurfaceLevel(uint32_t level, Surface** surface)
{
    if (surface == nullptr || level != 0 || renderSurface == nullptr)
        return D3DERR_INVALIDCALL;
    renderSurface->AddRef();
    *surface = renderSurface;
    return D3D_OK;
}

HResult Texture::LockRect(uint32_t level, LockedRect* out, const Rect* rect, uint32_t flags)
{
    if (out == nullptr || level >= levels.size() || renderSurface != nullptr || levels[level].locked)
        return D3DERR_INVALIDCALL;
    Level& at = levels[level];
    Rect area { 0, 0, static_cast<int32_t>(at.width), static_cast<int32_t>(at.height) };
    if (rect != nullptr)
        area = *rect;
    if (area.left < 0 || area.top < 0 || area.right > static_cast<int32_t>(at.width) ||
        area.bottom > static_cast<int32_t>(at.height) || area.left >= area.right || area.top >= area.bottom)
        return D3DERR_INVALIDCALL;
    const uint32_t bytes = FormatBytes(format);
    out->pitch = static_cast<int32_t>(at.width * bytes);
    out->bits = at.bits.data() + static_cast<ptrdiff_t>(area.top) * out->pitch + area.left * static_cast<int32_t>(bytes);
    at.locked = true;
    at.readOnly = (flags & D3DLOCK_READONLY) != 0;
    return D3D_OK;
}

HResult Texture::UnlockRect(uint32_t level)
{
    if (level >= levels.size() || !levels[level].locked)
        return D3DERR_INVALIDCALL;
    Level& at = levels[level];
    at.locked = false;
    if (at.readOnly)
        return D3D_OK;
    // The level goes to OpenGL whole: its memory copy is the managed pool's.
    const uint32_t bytes = FormatBytes(format);
    std::vector<uint32_t> argb(static_cast<size_t>(at.width) * at.height);
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = ReadArgb(format, at.bits.data() + i * bytes);
    if (format == D3DFMT_X8R8G8B8)
        std::for_each(argb.begin(), argb.end(), [](uint32_t& texel) { texel |= 0xFF000000u; });
    return texture->Upload(static_cast<int32_t>(level), argb.data(), static_cast<int32_t>(at.width)) ? D3D_OK
                                                                                                     : E_FAIL;
}

Device::~Device()
{
    if (madeFullScreen && parameters.deviceWindow != nullptr)
        parameters.deviceWindow->SetFullScreenDesktop(false);
    if (texture != nullptr)
        texture->Release();
    if (renderTarget != nullptr)
        renderTarget->Release();
    if (backBuffer != nullptr)
        backBuffer->Release();
    if (owner != nullptr)
        owner->Release();
}

void Device::ApplyScreenMode()
{
    Window* window = parameters.deviceWindow;
    if (window == nullptr)
        return;
    if (!parameters.windowed)
        madeFullScreen = window->SetFullScreenDesktop(true) || madeFullScreen;
    else if (madeFullScreen)
        madeFullScreen = !window->SetFullScreenDesktop(false);
}

HResult Device::MakeBackBuffer()
{
    if (parameters.windowed) {
        Window* window = parameters.deviceWindow;
        if ((parameters.backBufferWidth == 0 || parameters.backBufferHeight == 0) && window != nullptr) {
            const WindowRect client = window->GetClientRect();
            parameters.backBufferWidth = static_cast<uint32_t>(std::max(client.Width(), 1));
            parameters.backBufferHeight = static_cast<uint32_t>(std::max(client.Height(), 1));
        }
        if (parameters.backBufferFormat == D3DFMT_UNKNOWN)
            parameters.backBufferFormat = FormatOfLayout(GetDesktopMode().layout);
    }
    if (parameters.backBufferWidth == 0 || parameters.backBufferHeight == 0 ||
        FormatBytes(parameters.backBufferFormat) == 0)
        return D3DERR_INVALIDCALL;
    auto target = context->CreateRenderTarget(static_cast<int32_t>(parameters.backBufferWidth),
                                              static_cast<int32_t>(parameters.backBufferHeight));
    if (target == nullptr)
        return D3DERR_OUTOFVIDEOMEMORY;
    auto* surface = new Surface();
    surface->context = context;
    surface->target = std::move(target);
    surface->description.format = parameters.backBufferFormat;
    surface->description.usage = D3DUSAGE_RENDERTARGET;
    surface->description.width = parameters.backBufferWidth;
    surface->description.height = parameters.backBufferHeight;
    if (backBuffer != nullptr)
        backBuffer->Release();
    backBuffer = surface;
    return SetRenderTarget(0, backBuffer);
}

HResult Device::TestCooperativeLevel()
{
    return lostState;
}

HResult Device::Reset(PresentParameters* newParameters)
{
    if (newParameters == nullptr)
        return D3DERR_INVALIDCALL;
    if (lostState == D3DERR_DEVICELOST)
        return D3DERR_DEVICELOST;
    Window* window = parameters.deviceWindow;
    parameters = *newParameters;
    if (parameters.deviceWindow == nullptr)
        parameters.deviceWindow = window;
    ApplyScreenMode();
    const HResult made = MakeBackBuffer();
    if (Failed(made))
        return made;
    *newParameters = parameters;
    lostState = D3D_OK;
    return D3D_OK;
}

HResult Device::Present()
{
    if (lostState != D3D_OK)
        return D3DERR_DEVICELOST;
    Window* window = parameters.deviceWindow;
    if (window == nullptr || backBuffer == nullptr)
        return D3DERR_INVALIDCALL;
    gl::RenderTarget& target = *backBuffer->target;
    std::vector<uint32_t> argb(static_cast<size_t>(target.Width()) * static_cast<size_t>(target.Height()));
    if (!target.ReadPixels(0, 0, target.Width(), target.Height(), argb.data(), target.Width()))
        return E_FAIL;
    PresentImage image;
    image.pixels = argb.data();
    image.pitchBytes = target.Width() * 4;
    image.width = target.Width();
    image.height = target.Height();
    image.layout = PixelLayout::X8R8G8B8;
    // A full-screen back buffer has the screen's size; until the window has grown to it (the
    // window manager answers in its own time) it is shown as large as the window allows.
    return window->Present(image, !parameters.windowed) ? D3D_OK : E_FAIL;
}

HResult Device::GetBackBuffer(Surface** surface)
{
    if (surface == nullptr || backBuffer == nullptr)
        return D3DERR_INVALIDCALL;
    backBuffer->AddRef();
    *surface = backBuffer;
    return D3D_OK;
}

HResult Device::GetDeviceCaps(Caps* caps)
{
    return owner->GetDeviceCaps(0, D3DDEVTYPE_HAL, caps);
}

uint32_t Device::GetAvailableTextureMem()
{
    // OpenGL does not tell; 0 reads as unknown.
    return 0;
}

HResult Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levelCount, uint32_t usage, uint32_t format,
                              uint32_t pool, Texture** out)
{
    if (out == nullptr || width == 0 || height == 0 || FormatBytes(format) == 0 || format == D3DFMT_R8G8B8)
        return D3DERR_INVALIDCALL;
    const auto w = static_cast<int32_t>(width);
    const auto h = static_cast<int32_t>(height);
    auto* made = new Texture();
    made->device = this;
    made->format = format;
    made->context = context;
    if ((usage & D3DUSAGE_RENDERTARGET) != 0) {
        if (pool != D3DPOOL_DEFAULT || levelCount > 1) {
            made->Release();
            return D3DERR_INVALIDCALL;
        }
        Surface* surface = nullptr;
        const HResult result = CreateRenderTarget(width, height, format, 0, 0, false, &surface);
        if (Failed(result)) {
            made->Release();
            return result;
        }
        made->renderSurface = surface;
        made->levels.push_back({ width, height, {}, false, false });
    } else {
        made->texture = context->CreateTexture(w, h, static_cast<int32_t>(levelCount));
        if (made->texture == nullptr) {
            made->Release();
            return D3DERR_OUTOFVIDEOMEMORY;
        }
        for (int32_t level = 0; level < made->texture->Levels(); ++level) {
            Texture::Level at;
            at.width = static_cast<uint32_t>(std::max(1, w >> level));
            at.height = static_cast<uint32_t>(std::max(1, h >> level));
            at.bits.assign(static_cast<size_t>(at.width) * at.height * FormatBytes(format), 0);
            made->levels.push_back(std::move(at));
        }
    }
    *out = made;
    return D3D_OK;
}

HResult Device::CreateRenderTarget(uint32_t width, uint32_t height, uint32_t format, uint32_t, uint32_t, bool,
                                   Surface** out)
{
    if (out == nullptr || width == 0 || height == 0 || FormatBytes(format) == 0)
        return D3DERR_INVALIDCALL;
    auto target = context->CreateRenderTarget(static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (target == nullptr)
        return D3DERR_OUTOFVIDEOMEMORY;
    auto* surface = new Surface();
    surface->context = context;
    surface->target = std::move(target);
    surface->description = { format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, width, height };
    *out = surface;
    return D3D_OK;
}

HResult Device::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
                                            Surface** out)
{
    if (out == nullptr || width == 0 || height == 0 || FormatBytes(format) == 0)
        return D3DERR_INVALIDCALL;
    auto* surface = new Surface();
    surface->description = { format, 0, pool, width, height };
    surface->pixels.assign(static_cast<size_t>(width) * height * FormatBytes(format), 0);
    *out = surface;
    return D3D_OK;
}

HResult Device::GetRenderTargetData(Surface* source, Surface* destination)
{
    if (source == nullptr || destination == nullptr || source->target == nullptr || destination->target != nullptr ||
        source->description.width != destination->description.width ||
        source->description.height != destination->description.height ||
        source->description.format != destination->description.format || destination->locked)
        return D3DERR_INVALIDCALL;
    return ReadTarget(*source->target, destination->description.format, destination->pixels) ? D3D_OK : E_FAIL;
}

HResult Device::SetRenderTarget(uint32_t index, Surface* surface)
{
    if (index != 0 || surface == nullptr || surface->target == nullptr)
        return D3DERR_INVALIDCALL;
    surface->AddRef();
    if (renderTarget != nullptr)
        renderTarget->Release();
    renderTarget = surface;
    context->SetRenderTarget(surface->target.get());
    return D3D_OK;
}

HResult Device::Clear(uint32_t flags, uint32_t color, float, uint32_t)
{
    if ((flags & D3DCLEAR_TARGET) != 0 && lostState == D3D_OK)
        context->Clear(color);
    return D3D_OK;
}

HResult Device::BeginScene()
{
    if (inScene)
        return D3DERR_INVALIDCALL;
    inScene = true;
    return D3D_OK;
}

HResult Device::EndScene()
{
    if (!inScene)
        return D3DERR_INVALIDCALL;
    inScene = false;
    return D3D_OK;
}

HResult Device::SetFVF(uint32_t format)
{
    fvf = format;
    return D3D_OK;
}

void Device::ApplyBlend()
{
    context->SetBlend(blend, BlendFactorOf(sourceBlend), BlendFactorOf(destinationBlend));
}

void Device::ApplySampler()
{
    context->SetFilter(minFilter == D3DTEXF_LINEAR, magFilter == D3DTEXF_LINEAR, static_cast<int32_t>(mipFilter));
    context->SetWrap(addressU == D3DTADDRESS_WRAP, addressV == D3DTADDRESS_WRAP);
}

HResult Device::SetRenderState(uint32_t state, uint32_t value)
{
    switch (state) {
    case D3DRS_ALPHABLENDENABLE:
        blend = value != 0;
        break;
    case D3DRS_SRCBLEND:
        sourceBlend = value;
        break;
    case D3DRS_DESTBLEND:
        destinationBlend = value;
        break;
    default:
        // Lighting, depth, culling, dithering and specular are never on in OpenGL here.
        return D3D_OK;
    }
    ApplyBlend();
    return D3D_OK;
}

HResult Device::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value)
{
    if (stage == 0 && type == D3DTSS_ALPHAOP)
        context->SetAlphaModulate(value == D3DTOP_MODULATE);
    return D3D_OK;
}

HResult Device::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value)
{
    if (sampler != 0)
        return D3D_OK;
    if (refusedSamplerState == type)
        return D3DERR_INVALIDCALL;
    switch (type) {
    case D3DSAMP_ADDRESSU:
        addressU = value;
        break;
    case D3DSAMP_ADDRESSV:
        addressV = value;
        break;
    case D3DSAMP_MAGFILTER:
        magFilter = value;
        break;
    case D3DSAMP_MINFILTER:
        minFilter = value;
        break;
    case D3DSAMP_MIPFILTER:
        mipFilter = value;
        break;
    default:
        return D3D_OK;
    }
    ApplySampler();
    return D3D_OK;
}

HResult Device::GetSamplerState(uint32_t sampler, uint32_t type, uint32_t* value)
{
    if (sampler != 0 || value == nullptr)
        return D3DERR_INVALIDCALL;
    switch (type) {
    case D3DSAMP_ADDRESSU:
        *value = addressU;
        return D3D_OK;
    case D3DSAMP_ADDRESSV:
        *value = addressV;
        return D3D_OK;
    case D3DSAMP_MAGFILTER:
        *value = magFilter;
        return D3D_OK;
    case D3DSAMP_MINFILTER:
        *value = minFilter;
        return D3D_OK;
    case D3DSAMP_MIPFILTER:
        *value = mipFilter;
        return D3D_OK;
    default:
        return D3DERR_INVALIDCALL;
    }
}

HResult Device::SetTexture(uint32_t stage, Texture* newTexture)
{
    if (stage != 0)
        return D3D_OK;
    if (newTexture != nullptr)
        newTexture->AddRef();
    if (texture != nullptr)
        texture->Release();
    texture = newTexture;
    context->SetTexture(texture != nullptr ? texture->Drawn() : nullptr);
    if (texture != nullptr)
        ApplySampler();
    return D3D_OK;
}

HResult Device::SetTransform(uint32_t type, const Matrix* matrix)
{
    if (matrix == nullptr)
        return D3DERR_INVALIDCALL;
    if (type == D3DTS_WORLD)
        world = *matrix;
    else if (type == D3DTS_VIEW)
        view = *matrix;
    else if (type == D3DTS_PROJECTION)
        projection = *matrix;
    context->SetTransforms(world.m.data(), view.m.data(), projection.m.data());
    return D3D_OK;
}

HResult Device::DrawPrimitiveUP(uint32_t kind, uint32_t primitiveCount, const void* data, uint32_t stride)
{
    const uint32_t count = VertexCount(kind, primitiveCount);
    const bool pretransformed = (fvf & D3DFVF_XYZRHW) != 0;
    uint32_t needed = pretransformed ? 16u : 12u;
    if ((fvf & D3DFVF_DIFFUSE) != 0)
        needed += 4;
    if ((fvf & D3DFVF_SPECULAR) != 0)
        needed += 4;
    if ((fvf & D3DFVF_TEX1) != 0)
        needed += 8;
    if (!inScene || data == nullptr || count == 0 || stride < needed || (fvf & (D3DFVF_XYZ | D3DFVF_XYZRHW)) == 0)
        return D3DERR_INVALIDCALL;
    if (lostState != D3D_OK)
        return D3D_OK;
    vertices.resize(count);
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* at = bytes + static_cast<size_t>(i) * stride;
        gl::Vertex& vertex = vertices[i];
        std::memcpy(&vertex.x, at, 4);
        std::memcpy(&vertex.y, at + 4, 4);
        std::memcpy(&vertex.z, at + 8, 4);
        size_t offset = pretransformed ? 16 : 12;
        vertex.argb = 0xFFFFFFFFu;
        if ((fvf & D3DFVF_DIFFUSE) != 0) {
            std::memcpy(&vertex.argb, at + offset, 4);
            offset += 4;
        }
        if ((fvf & D3DFVF_SPECULAR) != 0)
            offset += 4;
        if ((fvf & D3DFVF_TEX1) != 0) {
            std::memcpy(&vertex.u, at + offset, 4);
            std::memcpy(&vertex.v, at + offset + 4, 4);
        }
    }
    static constexpr gl::Primitive kinds[] = { gl::Primitive::Points,        gl::Primitive::Lines,
                                               gl::Primitive::LineStrip,     gl::Primitive::Triangles,
                                               gl::Primitive::TriangleStrip, gl::Primitive::TriangleFan };
    context->SetPixelTransforms(pretransformed);
    context->Draw(kinds[kind - 1], vertices.data(), static_cast<int32_t>(count));
    return D3D_OK;
}

HResult Direct3D9::GetAdapterIdentifier(uint32_t adapter, uint32_t, AdapterIdentifier* identifier)
{
    if (adapter != 0 || identifier == nullptr)
        return D3DERR_INVALIDCALL;
    identifier->driver = "libGL.so.1";
    identifier->description = context->Renderer();
    identifier->deviceIdentifier = IdentifierOf(context->Vendor() + "\n" + context->Renderer());
    // OpenGL 2.1 was published in 2006, so every driver this facade accepts is at least that new.
    // The date of a driver file says nothing here (libGL.so.1 only dispatches to the driver), so
    // the year is the earliest any driver the facade can run dates from: the card check then
    // judges Linux drivers by their age, as it does on Windows.
    identifier->driverYear = 2006;
    return D3D_OK;
}

HResult Direct3D9::GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode)
{
    if (adapter != 0 || mode == nullptr)
        return D3DERR_INVALIDCALL;
    const DesktopMode desktop = GetDesktopMode();
    mode->width = static_cast<uint32_t>(std::max(desktop.width, 0));
    mode->height = static_cast<uint32_t>(std::max(desktop.height, 0));
    mode->refreshRate = static_cast<uint32_t>(std::max(desktop.refreshRate, 0));
    mode->format = FormatOfLayout(desktop.layout);
    return D3D_OK;
}

HResult Direct3D9::CheckDeviceFormat(uint32_t adapter, uint32_t, uint32_t, uint32_t usage, uint32_t resourceType,
                                     uint32_t checkFormat)
{
    if (adapter != 0 || resourceType != D3DRTYPE_TEXTURE)
        return D3DERR_INVALIDCALL;
    if (checkFormat == D3DFMT_R8G8B8 || FormatBytes(checkFormat) == 0)
        return D3DERR_NOTAVAILABLE;
    if ((usage & D3DUSAGE_RENDERTARGET) != 0 && checkFormat == D3DFMT_A4R4G4B4)
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HResult Direct3D9::GetDeviceCaps(uint32_t adapter, uint32_t deviceType, Caps* caps)
{
    if (adapter != 0 || deviceType != D3DDEVTYPE_HAL || caps == nullptr)
        return D3DERR_INVALIDCALL;
    // OpenGL 2.1 takes textures of any size and has no palette textures.
    caps->textureCaps = 0;
    caps->maxTextureWidth = static_cast<uint32_t>(context->MaxTextureSize());
    caps->maxTextureHeight = caps->maxTextureWidth;
    caps->maxTextureAspectRatio = caps->maxTextureWidth;
    return D3D_OK;
}

HResult Direct3D9::CreateDevice(uint32_t adapter, uint32_t deviceType, Window* focusWindow, uint32_t,
                                PresentParameters* parameters, Device** out)
{
    if (adapter != 0 || deviceType != D3DDEVTYPE_HAL || parameters == nullptr || out == nullptr)
        return D3DERR_INVALIDCALL;
    auto* device = new Device();
    AddRef();
    device->owner = this;
    device->context = context;
    device->parameters = *parameters;
    if (device->parameters.deviceWindow == nullptr)
        device->parameters.deviceWindow = focusWindow;
    device->world = device->view = device->projection = IdentityMatrix();
    device->context->SetTransforms(device->world.m.data(), device->view.m.data(), device->projection.m.data());
    device->context->SetTexture(nullptr);
    device->context->SetAlphaModulate(false);
    device->ApplyBlend();
    device->ApplyScreenMode();
    const HResult made = device->MakeBackBuffer();
    if (Failed(made)) {
        device->Release();
        return made == D3DERR_INVALIDCALL ? D3DERR_INVALIDCALL : D3DERR_NOTAVAILABLE;
    }
    *parameters = device->parameters;
    *out = device;
    return D3D_OK;
}

Direct3D9* CreateDirect3D9(uint32_t sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION)
        return nullptr;
    std::shared_ptr<gl::Context> context = SharedContext();
    if (context == nullptr)
        return nullptr;
    auto* made = new Direct3D9();
    made->context = std::move(context);
    return made;
}

void RegisterD3D9Module()
{
    RegisterModule("d3d9.dll",
                   { { "Direct3DCreate9", reinterpret_cast<ModuleFunction>(&CreateDirect3D9) } });
}

} // namespace Vorn::host::d3d9
