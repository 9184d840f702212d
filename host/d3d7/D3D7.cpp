/*
 * Carries out Direct3D 7 device calls with an OpenGL context that several devices can share. State
 * setters record values in DeviceState, and the draw calls unpack vertices into one array and end
 * in Draw, which sends the recorded state and the vertices to the context. Pixels move between the
 * target's memory and the framebuffer through LoadTarget and WriteBack, with the drawn flag
 * telling which side is newer. A device needs a target before BeginScene and a scene before it
 * draws, while Clear works outside a scene too. The rest creates the Direct3D 7 and 8 objects,
 * registers their entry points and manages the test hooks.
 */
#include "host/d3d7/D3D7.h"

#include "host/d3d7/D3D7Store.h"
#include "host/modules/Modules.h"

#include <algorithm>
#include <cstring>

namespace Vorn::host::d3d7 {

namespace {

// The one slot that the hook scopes swap and the devices read. It is created on first use and
// empty while no scope is active.
std::unique_ptr<D3D7TestHooks>& HooksSlot()
{
    static std::unique_ptr<D3D7TestHooks> hooks;
    return hooks;
}

// A channel of a surface's pixel words, widened to or cut from eight bits.
struct Channel {
    uint32_t mask = 0;
    uint32_t shift = 0;
    uint32_t bits = 0;

    // Finds the lowest set bit, then counts the unbroken run of ones above it: 0xF800 gives shift
    // 11 and bits 5. An empty mask ends with shift 32 and bits 0.
    explicit Channel(uint32_t channelMask) : mask(channelMask)
    {
        while (shift < 32 && (mask >> shift & 1u) == 0)
            ++shift;
        while (shift + bits < 32 && (mask >> (shift + bits) & 1u) != 0)
            ++bits;
    }
    uint32_t Widen(uint32_t word) const
    {
        // An empty mask has shift 32, and shifting a 32-bit word by that much is undefined, so
        // this test must come before the shift.
        if (bits == 0)
            return 0;
        const uint32_t value = (word & mask) >> shift;
        // Wide channels keep their top eight bits. Taking them out here also keeps 1u << bits
        // below from reaching a shift of 32.
        if (bits >= 8)
            return value >> (bits - 8);
        const uint32_t largest = (1u << bits) - 1u;
        // Scales with rounding so that the largest value becomes exactly 255. For five bits, 16
        // gives (4080 + 15) / 31 = 132 and 31 gives 255.
        return (value * 255u + largest / 2u) / largest;
    }
    uint32_t Narrow(uint32_t value8) const
    {
        if (bits == 0)
            return 0;
        // Cuts by dropping low bits, which undoes Widen for five bits: 132 >> 3 is 16 again.
        // Pixels that were loaded but not drawn over therefore keep their colour when written
        // back.
        const uint32_t value = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
        return value << shift & mask;
    }
};

// The pixels of a render target's memory, converted to and from 0xAARRGGBB.
struct TargetLayout {
    Channel red;
    Channel green;
    Channel blue;
    uint32_t bytes = 0;

    // The bit count is divided as a whole number, so 16 bits give 2 bytes and 8 bits give 1, which
    // Usable refuses.
    explicit TargetLayout(const DDPixelFormat& format)
        : red(format.redMask), green(format.greenMask), blue(format.blueMask), bytes(format.rgbBitCount / 8)
    {
    }
    // Palette-indexed and other one-byte formats fail here, as does a format that lacks one of the
    // three colour masks. SetRenderTarget relies on this before a format reaches Read or Write.
    bool Usable() const { return (bytes >= 2 && bytes <= 4) && red.bits != 0 && green.bits != 0 && blue.bits != 0; }
    uint32_t Read(const uint8_t* at) const
    {
        // The word is put together lowest byte first, so neither the alignment of the pixel nor
        // the byte order of the machine matters, and three-byte pixels work too.
        uint32_t word = 0;
        for (uint32_t i = 0; i < bytes; ++i)
            word |= static_cast<uint32_t>(at[i]) << (8 * i);
        // Target alpha is not read; each pixel comes out opaque.
        return 0xFF000000u | red.Widen(word) << 16 | green.Widen(word) << 8 | blue.Widen(word);
    }
    void Write(uint32_t argb, uint8_t* at) const
    {
        // The alpha of argb is dropped, and bits outside the three colour masks are written as
        // zero.
        const uint32_t word = red.Narrow(argb >> 16 & 0xFFu) | green.Narrow(argb >> 8 & 0xFFu) | blue.Narrow(argb & 0xFFu);
        for (uint32_t i = 0; i < bytes; ++i)
            at[i] = static_cast<uint8_t>(word >> (8 * i));
    }
};

} // namespace

// Null while no scope is active. The pointer is good only until a scope begins or ends, so fetch
// it again for each use rather than keeping it.
const D3D7TestHooks* CurrentD3D7TestHooks()
{
    return HooksSlot().get();
}

std::vector<DDPixelFormat> DeviceTextureFormats()
{
    const D3D7TestHooks* hooks = CurrentD3D7TestHooks();
    if (hooks != nullptr && hooks->textureFormats.has_value())
        return *hooks->textureFormats;
    return { PixelFormatA8R8G8B8(), PixelFormatA4R4G4B4(), PixelFormatR5G6B5(), PixelFormatPalette8() };
}

// Shared by Device and Direct3D7, so both list the same formats in the same order. Stopping early
// through the callback still counts as success.
HResult EnumFormats(HResult (*callback)(DDPixelFormat* format, void* context), void* context)
{
    if (callback == nullptr)
        return DDERR_INVALIDPARAMS;
    // The loop variable is a copy, so a callback that changes its format does not affect the
    // following ones.
    for (DDPixelFormat format : DeviceTextureFormats()) {
        if (callback(&format, context) == D3DENUMRET_CANCEL)
            break;
    }
    return D3D_OK;
}
// What a Device remembers between calls. The owner, target and texture pointers each hold a
// reference that the device's destructor drops; the setters must keep those counts balanced.
struct DeviceState {
    std::shared_ptr<gl::Context> context;
    Direct3D7* owner = nullptr;
    Surface* target = nullptr;
    // Has the size of the target and is kept when a new target has the same size.
    std::unique_ptr<gl::RenderTarget> frame;
    // The framebuffer holds drawing that the target's memory does not.
    bool drawn = false;
    bool inScene = false;
    Viewport viewport;
    Surface* texture = nullptr;
    bool blend = false;
    uint32_t sourceBlend = D3DBLEND_ONE;
    uint32_t destinationBlend = D3DBLEND_ZERO;
    bool alphaModulate = false;
    uint32_t addressU = D3DTADDRESS_WRAP;
    uint32_t addressV = D3DTADDRESS_WRAP;
    uint32_t magFilter = D3DTFG_POINT;
    uint32_t minFilter = D3DTFN_POINT;
    uint32_t mipFilter = D3DTFP_NONE;
    Matrix world = IdentityMatrix();
    Matrix view = IdentityMatrix();
    Matrix projection = IdentityMatrix();
    // Scratch space reused by successive draws, so elements may still hold values of an earlier
    // draw until they are overwritten.
    std::vector<gl::Vertex> vertices;
};

Device::Device() : state(std::make_unique<DeviceState>()) {}

Device::~Device()
{
    // Pending drawing must reach the target's memory while the target and the framebuffer both
    // exist. The back pointer is cleared because others may hold the surface longer than this
    // device lives.
    if (state->target != nullptr) {
        WriteBack();
        state->target->drawingDevice = nullptr;
    }
    ReleaseAndClear(state->target);
    ReleaseAndClear(state->texture);
    state->frame.reset();
    // Released last, since this may be the final reference to the Direct3D object.
    ReleaseAndClear(state->owner);
}

HResult Device::GetCaps(DeviceDesc* desc)
{
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    // A hooked description replaces the whole answer; nothing from the real context is mixed in.
    const D3D7TestHooks* hooks = HooksSlot().get();
    if (hooks != nullptr && hooks->deviceDesc.has_value()) {
        *desc = *hooks->deviceDesc;
        return D3D_OK;
    }
    // OpenGL 2.1 samples textures of any size; palettes are expanded here, alpha included.
    const auto largest = static_cast<uint32_t>(std::max(state->context->MaxTextureSize(), 0));
    *desc = DeviceDesc();
    // The power-of-two flags stay clear, so callers see no size restriction of that kind.
    desc->textureCaps = D3DPTEXTURECAPS_ALPHAPALETTE;
    desc->minTextureWidth = 1;
    desc->minTextureHeight = 1;
    desc->maxTextureWidth = largest;
    desc->maxTextureHeight = largest;
    // As large as the size limit, so it adds no restriction: with a limit of 4096, a 4096 x 1
    // texture is within the ratio.
    desc->maxTextureAspectRatio = largest;
    return D3D_OK;
}

HResult Device::EnumTextureFormats(HResult (*callback)(DDPixelFormat* format, void* context), void* context)
{
    return EnumFormats(callback, context);
}

// Checks the new surface completely before touching the current one, so a refused surface leaves
// the old target and its drawing in place. Failing to create a framebuffer is different: the
// device then has no target.
HResult Device::SetRenderTarget(Surface* surface, uint32_t)
{
    if (surface == nullptr || surface->target == nullptr)
        return DDERR_INVALIDPARAMS;
    DDSurfaceDesc2 desc;
    const HResult described = surface->target->GetSurfaceDesc(&desc);
    if (Failed(described))
        return described;
    if (!TargetLayout(desc.pixelFormat).Usable())
        return DDERR_INVALIDPIXELFORMAT;
    if (surface->target->IsLost() != DD_OK)
        return DDERR_SURFACELOST;
    // The old drawing has to be saved before its framebuffer is replaced or reused. WriteBack
    // returns early when nothing was drawn, so the back pointer is cleared here as well.
    if (state->target != nullptr) {
        WriteBack();
        state->target->drawingDevice = nullptr;
    }
    const auto w = static_cast<int32_t>(desc.width);
    const auto h = static_cast<int32_t>(desc.height);
    if (state->frame == nullptr || state->frame->Width() != w || state->frame->Height() != h) {
        // The old framebuffer is freed before the new one is made, so the two do not take up
        // memory together.
        state->frame.reset();
        state->frame = state->context->CreateRenderTarget(w, h);
        if (state->frame == nullptr) {
            // Target and framebuffer are left empty together, and BeginScene then refuses with
            // DDERR_INVALIDPARAMS.
            ReleaseAndClear(state->target);
            return DDERR_OUTOFMEMORY;
        }
    }
    // The new reference is taken before the old one is dropped. When the same surface is set
    // again, the other order could delete it in between.
    surface->AddRef();
    ReleaseAndClear(state->target);
    state->target = surface;
    // The framebuffer does not yet show the new target, so the next BeginScene must load it from
    // memory.
    state->drawn = false;
    // A new target resets the viewport to its full size, with depth from 0 to 1; a caller's own
    // viewport must be set afterwards.
    state->viewport = Viewport();
    state->viewport.width = desc.width;
    state->viewport.height = desc.height;
    return D3D_OK;
}

HResult Device::GetRenderTarget(Surface** out)
{
    if (out == nullptr || state->target == nullptr)
        return DDERR_INVALIDPARAMS;
    // The caller receives a reference of its own and must release it.
    state->target->AddRef();
    *out = state->target;
    return D3D_OK;
}

HResult Device::SetViewport(const Viewport* viewport)
{
    // An empty viewport is refused and the previous one stays.
    if (viewport == nullptr || viewport->width == 0 || viewport->height == 0)
        return DDERR_INVALIDPARAMS;
    state->viewport = *viewport;
    return D3D_OK;
}

HResult Device::GetViewport(Viewport* viewport)
{
    if (viewport == nullptr)
        return DDERR_INVALIDPARAMS;
    *viewport = state->viewport;
    return D3D_OK;
}

// Converts the target's pixels to 0xAARRGGBB in a temporary array and uploads that as the
// framebuffer's colour. It overwrites drawing that has not been written back, so BeginScene calls
// it only while drawn is false.
HResult Device::LoadTarget()
{
    if (state->target == nullptr || state->frame == nullptr)
        return DDERR_INVALIDPARAMS;
    DDSurfaceDesc2 desc;
    const HResult locked = state->target->target->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY);
    if (Failed(locked))
        return locked;
    // The layout comes from the description filled in by this lock, together with the pointer and
    // pitch it belongs to.
    const TargetLayout layout(desc.pixelFormat);
    const int32_t w = state->frame->Width();
    const int32_t h = state->frame->Height();
    std::vector<uint32_t> argb(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The framebuffer's texture holds its rows bottom first.
    for (int32_t y = 0; y < h; ++y) {
        const auto* row = static_cast<const uint8_t*>(desc.surface) + static_cast<ptrdiff_t>(y) * desc.pitch;
        // Turns the picture over: with h = 480, memory row 0 goes to row 479 of the upload and row
        // 479 goes to row 0.
        uint32_t* out = argb.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w);
        for (int32_t x = 0; x < w; ++x)
            out[x] = layout.Read(row + static_cast<size_t>(x) * layout.bytes);
    }
    // The array holds a full copy by now, so the surface need not stay locked during the upload.
    state->target->target->Unlock(nullptr);
    return state->frame->ColorTexture()->Upload(0, argb.data(), w) ? D3D_OK : DDERR_GENERIC;
}

// Saves pending drawing to the target's memory. On failure drawn stays true, so the framebuffer
// still counts as the newer side and a later call can try again.
HResult Device::WriteBack()
{
    // Having nothing to save is a success, which lets callers call this without checking first.
    if (!state->drawn || state->target == nullptr || state->frame == nullptr)
        return D3D_OK;
    const int32_t w = state->frame->Width();
    const int32_t h = state->frame->Height();
    std::vector<uint32_t> argb(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Reading comes before locking, so a failed read leaves the target's memory as it was and no
    // lock to undo.
    if (!state->frame->ReadPixels(0, 0, w, h, argb.data(), w))
        return DDERR_GENERIC;
    DDSurfaceDesc2 desc;
    const HResult locked = state->target->target->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY);
    if (Failed(locked))
        return locked;
    const TargetLayout layout(desc.pixelFormat);
    for (int32_t y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(desc.surface) + static_cast<ptrdiff_t>(y) * desc.pitch;
        // Rows are taken in the order ReadPixels delivers them, without the turning over that
        // LoadTarget does for its upload.
        const uint32_t* in = argb.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int32_t x = 0; x < w; ++x)
            layout.Write(in[x], row + static_cast<size_t>(x) * layout.bytes);
    }
    state->target->target->Unlock(nullptr);
    // Memory and framebuffer now agree. Clearing both marks means the next scene loads from memory
    // again and picks up changes made there meanwhile.
    state->drawn = false;
    state->target->drawingDevice = nullptr;
    return D3D_OK;
}

HResult Device::BeginScene()
{
    if (state->inScene)
        return D3DERR_SCENE_IN_SCENE;
    if (state->target == nullptr)
        return DDERR_INVALIDPARAMS;
    if (state->target->target->IsLost() != DD_OK)
        return DDERR_SURFACELOST;
    // Drawing may already be pending, for example from a Clear made before the scene. Loading the
    // target's memory then would wipe it out.
    if (!state->drawn) {
        const HResult loaded = LoadTarget();
        if (Failed(loaded))
            return loaded;
    }
    // Set last, so a failed load leaves the device outside a scene and BeginScene can be called
    // again.
    state->inScene = true;
    return D3D_OK;
}

HResult Device::EndScene()
{
    if (!state->inScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    // The scene ends even when the write back fails; the caller learns of the failure from the
    // result.
    state->inScene = false;
    return WriteBack();
}

HResult Device::Clear(uint32_t count, const void* rects, uint32_t flags, uint32_t color, float, uint32_t)
{
    // Clearing by rectangles is refused rather than widened to the whole target.
    if (count != 0 || rects != nullptr)
        return DDERR_INVALIDPARAMS;
    if (state->target == nullptr)
        return DDERR_INVALIDPARAMS;
    // A call that asks only for depth or stencil succeeds and does nothing.
    if ((flags & D3DCLEAR_TARGET) == 0)
        return D3D_OK;
    state->context->SetRenderTarget(state->frame.get());
    state->context->Clear(color);
    // Marks the framebuffer as newer than memory and names this device on the surface, as Draw
    // does. WriteBack undoes both.
    state->drawn = true;
    state->target->drawingDevice = this;
    return D3D_OK;
}

// Keeps a copy of the matrix; the context gets it at the next draw, so changing a transform does
// not affect earlier draws.
HResult Device::SetTransform(uint32_t type, const Matrix* matrix)
{
    if (matrix == nullptr)
        return DDERR_INVALIDPARAMS;
    switch (type) {
    case D3DTRANSFORMSTATE_WORLD:
        state->world = *matrix;
        return D3D_OK;
    case D3DTRANSFORMSTATE_VIEW:
        state->view = *matrix;
        return D3D_OK;
    case D3DTRANSFORMSTATE_PROJECTION:
        state->projection = *matrix;
        return D3D_OK;
    default:
        return DDERR_INVALIDPARAMS;
    }
}

// Records blending for the next draw. States that are not kept still report success, so the caller
// sees no error for them.
HResult Device::SetRenderState(uint32_t renderState, uint32_t value)
{
    switch (renderState) {
    case D3DRENDERSTATE_ALPHABLENDENABLE:
        state->blend = value != 0;
        break;
    case D3DRENDERSTATE_SRCBLEND:
        // Stored unchecked as the Direct3D number; ApplyBlend translates it with BlendFactorOf
        // when drawing.
        state->sourceBlend = value;
        break;
    case D3DRENDERSTATE_DESTBLEND:
        state->destinationBlend = value;
        break;
    default:
        // Lighting, depth, culling, dithering and specular are never on in OpenGL here.
        break;
    }
    return D3D_OK;
}

HResult Device::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value)
{
    // Settings for other stages are accepted and dropped, whereas GetTextureStageState refuses
    // those stages.
    if (stage != 0)
        return D3D_OK;
    const D3D7TestHooks* hooks = CurrentD3D7TestHooks();
    // Tested before the switch so that a refused type keeps its old value. An empty optional never
    // equals a type, so nothing is refused by default.
    if (hooks != nullptr && hooks->refusedStageState == type)
        return DDERR_INVALIDPARAMS;
    switch (type) {
    case D3DTSS_ALPHAOP:
        // Reduced to a flag: an operation other than modulate turns it off. The number itself is
        // lost, which is why GetTextureStageState has no case for it.
        state->alphaModulate = value == D3DTOP_MODULATE;
        break;
    case D3DTSS_ADDRESSU:
        state->addressU = value;
        break;
    case D3DTSS_ADDRESSV:
        state->addressV = value;
        break;
    case D3DTSS_MAGFILTER:
        state->magFilter = value;
        break;
    case D3DTSS_MINFILTER:
        state->minFilter = value;
        break;
    case D3DTSS_MIPFILTER:
        state->mipFilter = value;
        break;
    default:
        break;
    }
    return D3D_OK;
}

HResult Device::GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value)
{
    if (stage != 0 || value == nullptr)
        return DDERR_INVALIDPARAMS;
    switch (type) {
    case D3DTSS_ADDRESSU:
        *value = state->addressU;
        return D3D_OK;
    case D3DTSS_ADDRESSV:
        *value = state->addressV;
        return D3D_OK;
    case D3DTSS_MAGFILTER:
        *value = state->magFilter;
        return D3D_OK;
    case D3DTSS_MINFILTER:
        *value = state->minFilter;
        return D3D_OK;
    case D3DTSS_MIPFILTER:
        *value = state->mipFilter;
        return D3D_OK;
    default:
        return DDERR_INVALIDPARAMS;
    }
}

HResult Device::SetTexture(uint32_t stage, Surface* texture)
{
    if (stage != 0)
        return D3D_OK;
    // A surface without a store is a render target and cannot be bound as a texture.
    if (texture != nullptr && texture->store == nullptr)
        return DDERR_INVALIDPARAMS;
    // Taken before the old reference is dropped, so binding the texture that is already bound
    // cannot delete it.
    if (texture != nullptr)
        texture->AddRef();
    ReleaseAndClear(state->texture);
    state->texture = texture;
    return D3D_OK;
}

void Device::ApplyBlend()
{
    state->context->SetBlend(state->blend, BlendFactorOf(state->sourceBlend), BlendFactorOf(state->destinationBlend));
    state->context->SetAlphaModulate(state->alphaModulate);
}

// Turns Direct3D's filter and address numbers into what the context takes. Filters other than
// linear count as point, and address modes other than wrap turn wrapping off.
void Device::ApplySampler()
{
    int32_t mip = 0;
    if (state->mipFilter == D3DTFP_POINT)
        mip = 1;
    else if (state->mipFilter == D3DTFP_LINEAR)
        mip = 2;
    state->context->SetFilter(state->minFilter == D3DTFN_LINEAR, state->magFilter == D3DTFG_LINEAR, mip);
    state->context->SetWrap(state->addressU == D3DTADDRESS_WRAP, state->addressV == D3DTADDRESS_WRAP);
}

// Both draw calls end here after filling state->vertices. They have already checked that a scene
// is open and that kind lies between D3DPT_POINTLIST and D3DPT_TRIANGLEFAN, which the table lookup
// depends on.
HResult Device::Draw(uint32_t kind, bool pretransformed, uint32_t count)
{
    // Ordered by Direct3D's primitive numbers, which start at 1: D3DPT_TRIANGLELIST is 4 and finds
    // Triangles at index 3.
    static constexpr gl::Primitive kinds[] = { gl::Primitive::Points,        gl::Primitive::Lines,
                                               gl::Primitive::LineStrip,     gl::Primitive::Triangles,
                                               gl::Primitive::TriangleStrip, gl::Primitive::TriangleFan };
    gl::Context& context = *state->context;
    // The context is shared: every draw sets the whole state of this device again.
    context.SetRenderTarget(state->frame.get());
    context.SetTransforms(state->world.m.data(), state->view.m.data(), state->projection.m.data());
    context.SetPixelTransforms(pretransformed);
    ApplyBlend();
    if (state->texture != nullptr) {
        // Runs before store->texture is read, so the draw uses the texture as Refresh leaves it.
        state->texture->store->Refresh();
        context.SetTexture(state->texture->store->texture.get());
    } else {
        // Another device may have left its texture bound in the shared context, so an untextured
        // draw has to unbind it.
        context.SetTexture(nullptr);
    }
    ApplySampler();
    context.Draw(kinds[kind - 1], state->vertices.data(), static_cast<int32_t>(count));
    state->drawn = true;
    state->target->drawingDevice = this;
    return D3D_OK;
}

// Unpacks interleaved vertices into state->vertices and passes them to Draw. The format flags
// alone decide the byte offsets, so data must hold count vertices of exactly that layout.
HResult Device::DrawPrimitive(uint32_t kind, uint32_t fvf, const void* data, uint32_t count, uint32_t)
{
    if (!state->inScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    const bool pretransformed = (fvf & D3DFVF_XYZRHW) != 0;
    if (data == nullptr || count == 0 || kind < D3DPT_POINTLIST || kind > D3DPT_TRIANGLEFAN ||
        (fvf & (D3DFVF_XYZ | D3DFVF_XYZRHW)) == 0)
        return DDERR_INVALIDPARAMS;
    // Offsets build up in the fixed order of the format. With XYZRHW, diffuse, specular and TEX1,
    // the position takes 16 bytes, diffuse is at 16, specular at 20, texture coordinates at 24,
    // and the stride is 32.
    size_t stride = pretransformed ? 16 : 12;
    const size_t diffuseAt = stride;
    if ((fvf & D3DFVF_DIFFUSE) != 0)
        stride += 4;
    // Specular is not copied, but its four bytes must be counted or the texture coordinates and
    // the next vertex would be read from the wrong place.
    if ((fvf & D3DFVF_SPECULAR) != 0)
        stride += 4;
    const size_t texAt = stride;
    if ((fvf & D3DFVF_TEX1) != 0)
        stride += 8;
    state->vertices.resize(count);
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* at = bytes + static_cast<size_t>(i) * stride;
        gl::Vertex& vertex = state->vertices[i];
        // Copied bytewise because the caller's data need not be aligned for floats.
        std::memcpy(&vertex.x, at, 4);
        std::memcpy(&vertex.y, at + 4, 4);
        std::memcpy(&vertex.z, at + 8, 4);
        // The array is reused, so missing parts need a value here or they would keep those of an
        // earlier draw. Without diffuse the vertex is opaque white.
        vertex.argb = 0xFFFFFFFFu;
        if ((fvf & D3DFVF_DIFFUSE) != 0)
            std::memcpy(&vertex.argb, at + diffuseAt, 4);
        vertex.u = vertex.v = 0.0f;
        if ((fvf & D3DFVF_TEX1) != 0) {
            std::memcpy(&vertex.u, at + texAt, 4);
            std::memcpy(&vertex.v, at + texAt + 4, 4);
        }
    }
    return Draw(kind, pretransformed, count);
}

// Like DrawPrimitive, but each component has its own pointer and step. A component named in the
// format must have a pointer; one that is not named is ignored even if a pointer is given.
HResult Device::DrawPrimitiveStrided(uint32_t kind, uint32_t fvf, const StridedData* data, uint32_t count,
                                     uint32_t)
{
    if (!state->inScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    const bool pretransformed = (fvf & D3DFVF_XYZRHW) != 0;
    if (data == nullptr || count == 0 || kind < D3DPT_POINTLIST || kind > D3DPT_TRIANGLEFAN ||
        (fvf & (D3DFVF_XYZ | D3DFVF_XYZRHW)) == 0 || data->position.data == nullptr ||
        ((fvf & D3DFVF_DIFFUSE) != 0 && data->diffuse.data == nullptr) ||
        ((fvf & D3DFVF_TEX1) != 0 && data->textureCoords[0].data == nullptr))
        return DDERR_INVALIDPARAMS;
    state->vertices.resize(count);
    // Finds a component by its own stride: index 2 with stride 24 is 48 bytes in. A stride of 0
    // gives each vertex the same value.
    const auto component = [](const StridedPart& part, uint32_t index) {
        return static_cast<const uint8_t*>(part.data) + static_cast<size_t>(index) * part.stride;
    };
    for (uint32_t i = 0; i < count; ++i) {
        gl::Vertex& vertex = state->vertices[i];
        const uint8_t* position = component(data->position, i);
        std::memcpy(&vertex.x, position, 4);
        std::memcpy(&vertex.y, position + 4, 4);
        std::memcpy(&vertex.z, position + 8, 4);
        vertex.argb = 0xFFFFFFFFu;
        if ((fvf & D3DFVF_DIFFUSE) != 0)
            std::memcpy(&vertex.argb, component(data->diffuse, i), 4);
        vertex.u = vertex.v = 0.0f;
        if ((fvf & D3DFVF_TEX1) != 0) {
            const uint8_t* coordinates = component(data->textureCoords[0], i);
            std::memcpy(&vertex.u, coordinates, 4);
            std::memcpy(&vertex.v, coordinates + 4, 4);
        }
    }
    return Draw(kind, pretransformed, count);
}

Direct3D7::~Direct3D7()
{
    if (directDraw != nullptr)
        directDraw->Release();
}

// Makes a device for a render target and returns it with one reference. Nothing is written to out
// on failure.
HResult Direct3D7::CreateDevice(const Guid& deviceId, Surface* target, Device** out)
{
    if (out == nullptr || target == nullptr)
        return DDERR_INVALIDPARAMS;
    if (deviceId != IID_IDirect3DHALDevice)
        return E_NOINTERFACE;
    if (target->target == nullptr)
        return DDERR_INVALIDPARAMS;
    auto* device = new Device();
    // Must be set before SetRenderTarget, which creates the framebuffer through this context.
    device->state->context = glContext;
    const HResult made = device->SetRenderTarget(target, 0);
    if (Failed(made)) {
        // Drops the only reference and so deletes the device. Its owner is still null at this
        // point, so the destructor does not release a reference that was never taken.
        device->Release();
        return made;
    }
    // The device keeps this object alive until its own destructor runs.
    AddRef();
    device->state->owner = this;
    *out = device;
    return D3D_OK;
}

HResult Direct3D7::EnumTextureFormats(HResult (*callback)(DDPixelFormat* format, void* context), void* context)
{
    return EnumFormats(callback, context);
}

HResult Direct3DCreate7(DirectDraw* directDraw, Direct3D7** out)
{
    if (directDraw == nullptr || out == nullptr)
        return DDERR_INVALIDPARAMS;
    // The context is fetched before anything is created, so a failure here leaves nothing to
    // release.
    std::shared_ptr<gl::Context> context = SharedContext();
    if (context == nullptr)
        return DDERR_GENERIC;
    auto* made = new Direct3D7();
    made->glContext = std::move(context);
    directDraw->AddRef();
    made->directDraw = directDraw;
    *out = made;
    return D3D_OK;
}

HResult Direct3D8::GetAdapterIdentifier(uint32_t adapter, uint32_t, AdapterIdentifier8* identifier)
{
    if (adapter != 0 || identifier == nullptr)
        return DDERR_INVALIDPARAMS;
    // One adapter, the OpenGL implementation: Direct3D 9 already knows how to name it.
    d3d9::Direct3D9* direct3D9 = d3d9::CreateDirect3D9(d3d9::D3D_SDK_VERSION);
    if (direct3D9 == nullptr)
        return DDERR_GENERIC;
    d3d9::AdapterIdentifier found;
    const HResult result = direct3D9->GetAdapterIdentifier(0, 0, &found);
    // Released before the result is checked, so both ways out drop the temporary object; found
    // stays valid as a local copy.
    direct3D9->Release();
    if (Failed(result))
        return result;
    identifier->driver = found.driver;
    identifier->description = found.description;
    identifier->deviceIdentifier = found.deviceIdentifier;
    identifier->driverYear = found.driverYear;
    return D3D_OK;
}

// Failure is shown by null alone, so the caller cannot tell a wrong version from a missing
// context.
Direct3D8* Direct3DCreate8(uint32_t sdkVersion)
{
    if (sdkVersion != D3D8_SDK_VERSION || SharedContext() == nullptr)
        return nullptr;
    return new Direct3D8();
}

void RegisterD3D7Module()
{
    // The table stores one general function type, so callers must cast the pointer back to
    // Direct3DCreate7Function before calling it.
    RegisterModule("d3dim700.dll",
                   { { "Direct3DCreate7", reinterpret_cast<ModuleFunction>(&Direct3DCreate7) } });
    RegisterModule("d3d8.dll", { { "Direct3DCreate8", reinterpret_cast<ModuleFunction>(&Direct3DCreate8) } });
}

// Moves the active hooks aside so that scopes can nest. They must end in the reverse order of
// their creation, or the wrong hooks come back.
D3D7TestHooksScope::D3D7TestHooksScope(const D3D7TestHooks& hooks)
    : previous(std::move(HooksSlot()))
{
    // The hooks are copied, so the caller's object may go away. The counter behind targetLocks is
    // shared by pointer and must outlive the scope.
    HooksSlot() = std::make_unique<D3D7TestHooks>(hooks);
}

D3D7TestHooksScope::~D3D7TestHooksScope()
{
    // Destroys this scope's hooks and brings back those of the enclosing scope, or the empty slot
    // if there was none.
    HooksSlot() = std::move(previous);
}

} // namespace Vorn::host::d3d7
