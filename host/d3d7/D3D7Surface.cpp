#include "host/d3d7/D3D7Store.h"

#include <algorithm>
#include <cstring>

namespace Vorn::host::d3d7 {

namespace {

DDPixelFormat MakeFormat(uint32_t flags, uint32_t bits, uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue)
{
    DDPixelFormat format;
    format.flags = flags;
    format.rgbBitCount = bits;
    format.alphaMask = alpha;
    format.redMask = red;
    format.greenMask = green;
    format.blueMask = blue;
    return format;
}

bool SameFormat(const DDPixelFormat& a, const DDPixelFormat& b)
{
    if (a.flags != b.flags || a.rgbBitCount != b.rgbBitCount)
        return false;
    if ((a.flags & DDPF_PALETTEINDEXED8) != 0)
        return true;
    return a.alphaMask == b.alphaMask && a.redMask == b.redMask && a.greenMask == b.greenMask &&
           a.blueMask == b.blueMask;
}

bool DeviceTakes(const DDPixelFormat& format)
{
    const std::vector<DDPixelFormat> formats = DeviceTextureFormats();
    return std::any_of(formats.begin(), formats.end(),
                       [&format](const DDPixelFormat& listed) { return SameFormat(listed, format); });
}

} // namespace

TexelFormat TexelFormatOf(const DDPixelFormat& format)
{
    if (SameFormat(format, PixelFormatA8R8G8B8()))
        return TexelFormat::Argb8888;
    if (SameFormat(format, PixelFormatA4R4G4B4()))
        return TexelFormat::Argb4444;
    if (SameFormat(format, PixelFormatR5G6B5()))
        return TexelFormat::Rgb565;
    if (SameFormat(format, PixelFormatPalette8()))
        return TexelFormat::Palette8;
    return TexelFormat::None;
}

uint32_t TexelBytes(TexelFormat format)
{
    switch (format) {
    case TexelFormat::Argb8888:
        return 4;
    case TexelFormat::Argb4444:
    case TexelFormat::Rgb565:
        return 2;
    case TexelFormat::Palette8:
        return 1;
    case TexelFormat::None:
        break;
    }
    return 0;
}

TextureStore::~TextureStore()
{
    ReleaseAndClear(palette);
}

bool TextureStore::Send(uint32_t index)
{
    const Level& at = levels[index];
    std::vector<uint32_t> argb(static_cast<size_t>(at.width) * at.height);
    const uint32_t bytes = TexelBytes(format);
    for (uint32_t y = 0; y < at.height; ++y) {
        const uint8_t* row = at.bits.data() + static_cast<size_t>(y) * static_cast<size_t>(at.pitch);
        for (uint32_t x = 0; x < at.width; ++x) {
            const uint8_t* texel = row + static_cast<size_t>(x) * bytes;
            uint32_t value = 0;
            uint16_t word = 0;
            switch (format) {
            case TexelFormat::Argb8888:
                std::memcpy(&value, texel, 4);
                break;
            case TexelFormat::Argb4444:
                std::memcpy(&word, texel, 2);
                value = gl::Argb4444ToArgb(word);
                break;
            case TexelFormat::Rgb565:
                std::memcpy(&word, texel, 2);
                value = gl::Rgb565ToArgb(word);
                break;
            case TexelFormat::Palette8:
                if (palette != nullptr) {
                    const PaletteEntry& entry = palette->table[*texel];
                    const uint32_t alpha = (palette->caps & DDPCAPS_ALPHA) != 0 ? entry.flags : 0xFFu;
                    value = alpha << 24 | static_cast<uint32_t>(entry.red) << 16 |
                            static_cast<uint32_t>(entry.green) << 8 | entry.blue;
                }
                break;
            case TexelFormat::None:
                break;
            }
            argb[static_cast<size_t>(y) * at.width + x] = value;
        }
    }
    return texture->Upload(static_cast<int32_t>(index), argb.data(), static_cast<int32_t>(at.width));
}

void TextureStore::Refresh()
{
    if (format != TexelFormat::Palette8)
        return;
    const Palette* now = palette;
    const uint32_t generation = now != nullptr ? now->generation : 0;
    if (now == sentPalette && generation == sentGeneration)
        return;
    for (uint32_t index = 0; index < levels.size(); ++index)
        Send(index);
    sentPalette = now;
    sentGeneration = generation;
}

DDPixelFormat PixelFormatA8R8G8B8()
{
    return MakeFormat(DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0xFF000000u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu);
}

DDPixelFormat PixelFormatA4R4G4B4()
{
    return MakeFormat(DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0xF000u, 0x0F00u, 0x00F0u, 0x000Fu);
}

DDPixelFormat PixelFormatR5G6B5()
{
    return MakeFormat(DDPF_RGB, 16, 0, 0xF800u, 0x07E0u, 0x001Fu);
}

DDPixelFormat PixelFormatPalette8()
{
    return MakeFormat(DDPF_RGB | DDPF_PALETTEINDEXED8, 8, 0, 0, 0, 0);
}

HResult Palette::GetEntries(uint32_t flags, uint32_t start, uint32_t count, PaletteEntry* entries)
{
    if (flags != 0 || entries == nullptr || start > table.size() || count > table.size() - start)
        return DDERR_INVALIDPARAMS;
    std::copy_n(table.begin() + start, count, entries);
    return D3D_OK;
}

HResult Palette::SetEntries(uint32_t flags, uint32_t start, uint32_t count, const PaletteEntry* entries)
{
    if (flags != 0 || entries == nullptr || start > table.size() || count > table.size() - start)
        return DDERR_INVALIDPARAMS;
    std::copy_n(entries, count, table.begin() + start);
    ++generation;
    return D3D_OK;
}

Surface::~Surface()
{
    if (target != nullptr)
        target->Release();
}

HResult Surface::Lock(const DDRect* rect, DDSurfaceDesc2* desc, uint32_t flags)
{
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    if (target != nullptr) {
        if (drawingDevice != nullptr) {
            const HResult written = drawingDevice->WriteBack();
            if (Failed(written))
                return written;
        }
        const D3D7TestHooks* hooks = CurrentD3D7TestHooks();
        if (hooks != nullptr && hooks->targetLocks != nullptr)
            ++*hooks->targetLocks;
        return target->Lock(rect, desc, flags);
    }
    TextureStore::Level& at = store->levels[level];
    if (at.locked)
        return DDERR_SURFACEBUSY;
    DDRect area { 0, 0, static_cast<int32_t>(at.width), static_cast<int32_t>(at.height) };
    if (rect != nullptr)
        area = *rect;
    if (area.left < 0 || area.top < 0 || area.right > static_cast<int32_t>(at.width) ||
        area.bottom > static_cast<int32_t>(at.height) || area.left >= area.right || area.top >= area.bottom)
        return DDERR_INVALIDRECT;
    const HResult described = GetSurfaceDesc(desc);
    if (Failed(described))
        return described;
    desc->flags |= DDSD_LPSURFACE;
    desc->surface = at.bits.data() + static_cast<ptrdiff_t>(area.top) * at.pitch +
                    static_cast<ptrdiff_t>(area.left) * static_cast<ptrdiff_t>(TexelBytes(store->format));
    at.locked = true;
    at.readOnly = (flags & DDLOCK_READONLY) != 0;
    return D3D_OK;
}

HResult Surface::Unlock(const DDRect* rect)
{
    if (target != nullptr)
        return target->Unlock(rect);
    TextureStore::Level& at = store->levels[level];
    if (!at.locked)
        return DDERR_NOTLOCKED;
    at.locked = false;
    if (at.readOnly)
        return D3D_OK;
    return store->Send(level) ? D3D_OK : DDERR_GENERIC;
}

HResult Surface::GetSurfaceDesc(DDSurfaceDesc2* desc)
{
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    if (target != nullptr)
        return target->GetSurfaceDesc(desc);
    const TextureStore::Level& at = store->levels[level];
    *desc = DDSurfaceDesc2();
    desc->flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->width = at.width;
    desc->height = at.height;
    desc->pitch = at.pitch;
    desc->pixelFormat = store->pixelFormat;
    desc->caps.caps = DDSCAPS_TEXTURE | (store->chain ? DDSCAPS_MIPMAP | DDSCAPS_COMPLEX : 0);
    desc->caps.caps2 = DDSCAPS2_D3DTEXTUREMANAGE;
    if (store->chain) {
        desc->flags |= DDSD_MIPMAPCOUNT;
        desc->mipMapCount = static_cast<uint32_t>(store->levels.size()) - level;
    }
    return D3D_OK;
}

HResult Surface::GetPixelFormat(DDPixelFormat* format)
{
    if (format == nullptr)
        return DDERR_INVALIDPARAMS;
    if (target != nullptr)
        return target->GetPixelFormat(format);
    *format = store->pixelFormat;
    return D3D_OK;
}

HResult Surface::GetAttachedSurface(const DDSCaps2* caps, Surface** out)
{
    if (caps == nullptr || out == nullptr)
        return DDERR_INVALIDPARAMS;
    if (store == nullptr || (caps->caps & DDSCAPS_MIPMAP) == 0 || !store->chain || level + 1 >= store->levels.size())
        return DDERR_NOTFOUND;
    auto* next = new Surface();
    next->store = store;
    next->level = level + 1;
    *out = next;
    return D3D_OK;
}

HResult Surface::SetPalette(Palette* palette)
{
    if (store == nullptr || store->format != TexelFormat::Palette8)
        return DDERR_INVALIDPIXELFORMAT;
    if (palette != nullptr)
        palette->AddRef();
    ReleaseAndClear(store->palette);
    store->palette = palette;
    store->Refresh();
    return D3D_OK;
}

HResult Surface::GetPalette(Palette** out)
{
    if (out == nullptr)
        return DDERR_INVALIDPARAMS;
    if (store == nullptr || store->palette == nullptr)
        return DDERR_NOTFOUND;
    store->palette->AddRef();
    *out = store->palette;
    return D3D_OK;
}

HResult Surface::IsLost()
{
    return target != nullptr ? target->IsLost() : D3D_OK;
}

HResult QuerySurface7(DirectDrawSurface* surface, Surface** out)
{
    if (surface == nullptr || out == nullptr)
        return DDERR_INVALIDPARAMS;
    auto* made = new Surface();
    surface->AddRef();
    made->target = surface;
    *out = made;
    return D3D_OK;
}

HResult CreateSurface(DirectDraw* owner, const DDSurfaceDesc2* desc, Surface** out)
{
    if (owner == nullptr || desc == nullptr || out == nullptr)
        return DDERR_INVALIDPARAMS;
    const uint32_t caps = (desc->flags & DDSD_CAPS) != 0 ? desc->caps.caps : 0;
    if ((caps & DDSCAPS_TEXTURE) == 0) {
        DirectDrawSurface* made = nullptr;
        const HResult result = owner->CreateSurface(desc, &made);
        if (Failed(result))
            return result;
        const HResult wrapped = QuerySurface7(made, out);
        made->Release();
        return wrapped;
    }
    const uint32_t needed = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    if ((desc->flags & needed) != needed || desc->width == 0 || desc->height == 0)
        return DDERR_INVALIDPARAMS;
    const TexelFormat format = TexelFormatOf(desc->pixelFormat);
    if (format == TexelFormat::None || !DeviceTakes(desc->pixelFormat))
        return DDERR_INVALIDPIXELFORMAT;
    std::shared_ptr<gl::Context> context = SharedContext();
    if (context == nullptr)
        return DDERR_GENERIC;
    const auto largest = static_cast<uint32_t>(std::max(context->MaxTextureSize(), 0));
    if (desc->width > largest || desc->height > largest)
        return DDERR_INVALIDPARAMS;
    const bool chain = (caps & (DDSCAPS_MIPMAP | DDSCAPS_COMPLEX)) == (DDSCAPS_MIPMAP | DDSCAPS_COMPLEX);
    int32_t levels = 1;
    if (chain)
        levels = (desc->flags & DDSD_MIPMAPCOUNT) != 0 && desc->mipMapCount > 0
                     ? static_cast<int32_t>(std::min<uint32_t>(desc->mipMapCount, 32))
                     : 0;
    auto store = std::make_shared<TextureStore>();
    store->context = context;
    store->texture = context->CreateTexture(static_cast<int32_t>(desc->width), static_cast<int32_t>(desc->height), levels);
    if (store->texture == nullptr)
        return DDERR_OUTOFMEMORY;
    store->format = format;
    store->pixelFormat = desc->pixelFormat;
    store->chain = chain;
    const uint32_t bytes = TexelBytes(format);
    for (int32_t index = 0; index < store->texture->Levels(); ++index) {
        TextureStore::Level at;
        at.width = std::max(1u, desc->width >> index);
        at.height = std::max(1u, desc->height >> index);
        at.pitch = static_cast<int32_t>(at.width * bytes);
        at.bits.assign(static_cast<size_t>(at.pitch) * at.height, 0);
        store->levels.push_back(std::move(at));
    }
    auto* made = new Surface();
    made->store = std::move(store);
    *out = made;
    return D3D_OK;
}

HResult CreatePalette(DirectDraw* owner, uint32_t flags, const PaletteEntry* entries, Palette** out)
{
    if (owner == nullptr || entries == nullptr || out == nullptr ||
        (flags & (DDPCAPS_8BIT | DDPCAPS_ALLOW256)) != (DDPCAPS_8BIT | DDPCAPS_ALLOW256))
        return DDERR_INVALIDPARAMS;
    auto* made = new Palette();
    made->caps = flags;
    std::copy_n(entries, made->table.size(), made->table.begin());
    *out = made;
    return D3D_OK;
}

} // namespace Vorn::host::d3d7
