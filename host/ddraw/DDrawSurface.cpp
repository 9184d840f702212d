/*
 * Keeps a surface's pixels in ordinary memory and shows them in a window after a change. Blt
 * checks and writes the pixels through BltChecked, Unlock ends direct access given by Lock, and
 * Flip moves pixel memory along the chain of back buffers; each then ends in PresentIfVisible,
 * which does nothing for a surface that is not a primary. A surface must be neither lost nor
 * locked to be locked, blitted or flipped. The window, the exclusive flag and the list of live
 * surfaces belong to the shared device state and are used here under its mutex.
 */
#include "host/ddraw/DDraw.h"

#include "host/ddraw/DDrawDevice.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Vorn::host {

namespace {

// Assembles a pixel of up to four bytes with the lowest byte first, so the result does not depend
// on the byte order of the machine: the bytes 34 12 give 0x1234. Each byte is widened to unsigned
// before the shift, as a shift by 24 could overflow a signed int.
uint32_t ReadWord(const uint8_t* pixel, int32_t bytes)
{
    uint32_t value = 0;
    for (int32_t index = 0; index < bytes; ++index)
        value |= uint32_t { pixel[index] } << (8 * index);
    return value;
}

// The inverse of ReadWord. Bits above the pixel's size are dropped: with two bytes, 0x12345678 is
// stored as 78 56.
void WriteWord(uint8_t* pixel, int32_t bytes, uint32_t value)
{
    for (int32_t index = 0; index < bytes; ++index)
        pixel[index] = static_cast<uint8_t>(value >> (8 * index));
}

// The bits of a word that carry colour: the unused top byte or bit of the X layouts never decides
// whether a pixel matches the colour key.
uint32_t ColourBits(PixelLayout layout)
{
    switch (layout) {
    case PixelLayout::X8R8G8B8:
    case PixelLayout::R8G8B8:
        return 0xFFFFFF;
    case PixelLayout::X1R5G5B5:
        return 0x7FFF;
    case PixelLayout::R5G6B5:
    case PixelLayout::B5G6R5:
        return 0xFFFF;
    case PixelLayout::Palette8:
        return 0xFF;
    }
    // Reached only by a layout value not named above; every bit then counts.
    return 0xFFFFFFFF;
}

// Right and bottom are exclusive, so a rectangle with equal or swapped edges holds no pixel.
bool IsEmpty(const DDRect& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// Meant for an inner rectangle already known not to be empty; only the edges are compared.
bool Contains(const DDRect& outer, const DDRect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

DDRect Intersect(const DDRect& a, const DDRect& b)
{
    return { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom) };
}

// Maps a destination coordinate to the source by the nearest-pixel rule of Blt: the source
// coordinate is the destination offset scaled by source size / destination size, rounded down.
int32_t SourceCoordinate(int32_t destination, int32_t destinationStart, int32_t destinationSize,
                         int32_t sourceStart, int32_t sourceSize)
{
    // The product is taken in 64 bits, since an offset times a source size can pass 32 bits. With
    // 320 source pixels over 640 destination pixels, offset 5 gives 5 * 320 / 640 = 2.
    int64_t offset = int64_t { destination - destinationStart } * sourceSize / destinationSize;
    return sourceStart + static_cast<int32_t>(offset);
}

// SourceCoordinate of the destination columns first, first + 1, ... in turn (first at or right of
// destinationStart), stepped by the quotient and the remainder of sourceSize / destinationSize,
// so that a row needs neither a division per pixel nor a table of its columns.
class SourceColumnWalk {
public:
    SourceColumnWalk(int32_t first, int32_t destinationStart, int32_t destinationSize, int32_t sourceStart,
                     int32_t sourceSize)
        : wholeStep(sourceSize / destinationSize), partStep(sourceSize % destinationSize), size(destinationSize)
    {
        // The one division at the start lets a walk begin in the middle of a destination cut off
        // at the left: 100 source pixels over 200, begun at offset 50, start at source column 25.
        const int64_t scaled = int64_t { first - destinationStart } * sourceSize;
        column = sourceStart + static_cast<int32_t>(scaled / destinationSize);
        remainder = scaled % destinationSize;
    }

    int32_t Column() const { return column; }
    void Next()
    {
        // Carries the fraction as in long division. For 5 source pixels over 3, wholeStep is 1 and
        // partStep 2: column 0 remainder 0, column 1 remainder 2, then remainder 4 passes 3 and
        // gives column 3 remainder 1. These are 0, 5/3 and 10/3 rounded down.
        column += wholeStep;
        remainder += partStep;
        if (remainder >= size) {
            remainder -= size;
            ++column;
        }
    }

private:
    int32_t wholeStep = 0;
    // Wide, so that remainder + partStep, below twice the size, cannot overflow.
    int64_t partStep = 0;
    int64_t size = 1;
    int32_t column = 0;
    // Below size: the fraction of a source column past column, in units of 1 / size.
    int64_t remainder = 0;
};

} // namespace

DirectDrawSurface::~DirectDrawSurface()
{
    {
        // The mutex is held for this block only. Releasing a back buffer below may run this same
        // destructor, which locks a device mutex again, and a std::mutex must not be locked twice
        // by one thread.
        std::lock_guard<std::mutex> lock(device->mutex);
        auto& surfaces = device->surfaces;
        surfaces.erase(std::remove(surfaces.begin(), surfaces.end(), this), surfaces.end());
        if (device->primary == this)
            device->primary = nullptr;
    }
    // The surface holds one reference to each back buffer in its chain and gives it back here; a
    // back buffer the program still references lives on.
    for (DirectDrawSurface* back : chain)
        back->Release();
    if (clipper != nullptr)
        clipper->Release();
}

uint32_t DirectDrawSurface::AddRef()
{
    // fetch_add returns the count before the addition, hence the + 1.
    return references.fetch_add(1) + 1;
}

uint32_t DirectDrawSurface::Release()
{
    // The new count is kept in a local, because after the delete no member may be read.
    uint32_t left = references.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

HResult DirectDrawSurface::QueryInterface(const Guid& iid, DirectDrawSurface** out)
{
    if (out == nullptr)
        return DDERR_INVALIDPARAMS;
    // Both interface ids are answered with this same object. For any other id the out pointer is
    // cleared, so the caller is not left with an old value.
    if (iid != IID_IDirectDrawSurface && iid != IID_IDirectDrawSurface7) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The returned pointer carries its own reference, which the caller has to release.
    AddRef();
    *out = this;
    return DD_OK;
}

// Describes the whole surface and sets a flag for each group of fields it fills. The pixel pointer
// is left out, since it is only valid under a lock; Lock adds it with its flag.
void DirectDrawSurface::FillDesc(DDSurfaceDesc2& desc) const
{
    desc = DDSurfaceDesc2();
    desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc.width = static_cast<uint32_t>(width);
    desc.height = static_cast<uint32_t>(height);
    desc.pitch = memory->pitch;
    desc.pixelFormat = PixelFormatOf(layout);
    desc.caps.caps = caps;
    if (!chain.empty()) {
        desc.flags |= DDSD_BACKBUFFERCOUNT;
        desc.backBufferCount = static_cast<uint32_t>(chain.size());
    }
    if (hasColorKey) {
        desc.flags |= DDSD_CKSRCBLT;
        desc.ckSrcBlt = colorKey;
    }
}

// Gives out a direct pointer to the pixels and marks the surface until Unlock. The checks come
// before anything is written, so a refused call changes neither the description nor the lock. One
// lock at a time is allowed, even for separate rectangles.
HResult DirectDrawSurface::Lock(const DDRect* rect, DDSurfaceDesc2* desc, uint32_t)
{
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    if (lost)
        return DDERR_SURFACELOST;
    if (locked)
        return DDERR_SURFACEBUSY;
    DDRect area { 0, 0, width, height };
    if (rect != nullptr) {
        if (IsEmpty(*rect) || !Contains(area, *rect))
            return DDERR_INVALIDRECT;
        area = *rect;
    }
    FillDesc(*desc);
    desc->flags |= DDSD_LPSURFACE;
    // The pointer is to the rectangle's top left pixel, while width, height and pitch still
    // describe the whole surface. With 2 bytes per pixel, pitch 1280 and a rectangle at left 10,
    // top 5, it lies 5 * 1280 + 10 * 2 = 6420 bytes in.
    desc->surface = memory->Row(area.top) + static_cast<size_t>(area.left) * static_cast<size_t>(BytesPerPixel(layout));
    locked = true;
    return DD_OK;
}

HResult DirectDrawSurface::Lock(const DDRect* rect, DDSurfaceDesc* desc, uint32_t flags)
{
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    DDSurfaceDesc2 extended;
    // Goes through the extended form so that both apply the same checks; the caller's record is
    // written only on success.
    HResult result = Lock(rect, &extended, flags);
    if (result == DD_OK)
        ShortenDesc(extended, *desc);
    return result;
}

HResult DirectDrawSurface::Unlock(const DDRect*)
{
    if (!locked)
        return DDERR_NOTLOCKED;
    // Cleared before presenting, so the surface is unlocked even when the call returns a
    // presentation error.
    locked = false;
    // What was written into a visible primary shows at once, as on the screen.
    return PresentIfVisible();
}

HResult DirectDrawSurface::Blt(const DDRect* destRect, DirectDrawSurface* source, const DDRect* sourceRect,
                               uint32_t flags, const DDBltFX* fx)
{
    // A failed blit is not presented. One whose visible part is empty counts as a success and
    // still is.
    HResult result = BltChecked(destRect, source, sourceRect, flags, fx);
    if (result != DD_OK)
        return result;
    return PresentIfVisible();
}

HResult DirectDrawSurface::BltChecked(const DDRect* destRect, DirectDrawSurface* source, const DDRect* sourceRect,
                                      uint32_t flags, const DDBltFX* fx)
{
    if (lost)
        return DDERR_SURFACELOST;
    if (locked)
        return DDERR_SURFACEBUSY;
    const DDRect whole { 0, 0, width, height };
    DDRect destination = destRect != nullptr ? *destRect : whole;
    if (IsEmpty(destination))
        return DDERR_INVALIDRECT;

    // A clipper limits a primary's blits to its window's client area, in screen coordinates.
    DDRect clip = whole;
    Window* clipWindow = nullptr;
    // With a clipper that has a window, the destination may reach past the surface and is cut to
    // the client area. Without one it must lie wholly inside the surface.
    if ((caps & DDSCAPS_PRIMARYSURFACE) != 0 && clipper != nullptr && clipper->GetHWnd(&clipWindow) == DD_OK &&
        clipWindow != nullptr) {
        WindowPoint origin = clipWindow->GetClientOrigin();
        WindowRect client = clipWindow->GetClientRect();
        // A client area of 640 x 480 at screen position 100, 50 gives the clip 100..740 by
        // 50..530, further cut to the surface when the window hangs over its edge.
        clip = Intersect(whole, { origin.x, origin.y, origin.x + client.Width(), origin.y + client.Height() });
    } else if (!Contains(whole, destination)) {
        return DDERR_INVALIDRECT;
    }
    // Only this part is written. The scaling below still uses the full destination, so clipping
    // cuts the picture without shifting or stretching it.
    DDRect visible = Intersect(destination, clip);
    const int32_t bytes = BytesPerPixel(layout);

    // A fill takes precedence: with this flag the source and its rectangle are not looked at.
    if ((flags & DDBLT_COLORFILL) != 0) {
        if (fx == nullptr)
            return DDERR_INVALIDPARAMS;
        if (IsEmpty(visible))
            return DD_OK;
        for (int32_t y = visible.top; y < visible.bottom; ++y) {
            uint8_t* row = memory->Row(y) + static_cast<size_t>(visible.left) * static_cast<size_t>(bytes);
            for (int32_t x = visible.left; x < visible.right; ++x, row += bytes)
                WriteWord(row, bytes, fx->fillColor);
        }
        return DD_OK;
    }

    if (source == nullptr)
        return DDERR_INVALIDPARAMS;
    if (source->lost)
        return DDERR_SURFACELOST;
    if (source->locked)
        return DDERR_SURFACEBUSY;
    // Pixels are copied as they are, with no conversion between layouts, so both surfaces must
    // share one.
    if (source->layout != layout)
        return DDERR_INVALIDPIXELFORMAT;
    const DDRect sourceWhole { 0, 0, source->width, source->height };
    DDRect from = sourceRect != nullptr ? *sourceRect : sourceWhole;
    // The source rectangle is not clipped; the row and column arithmetic below relies on it lying
    // inside the source.
    if (IsEmpty(from) || !Contains(sourceWhole, from))
        return DDERR_INVALIDRECT;
    // Tested after the source checks, so bad arguments are reported even when the window hides the
    // whole destination.
    if (IsEmpty(visible))
        return DD_OK;

    // A blit within one surface reads from a copy, so that overlapping rectangles read the pixels
    // as they were before the blit.
    SurfaceMemory* reading = source->memory.get();
    SurfaceMemory copy;
    if (source == this) {
        copy = *memory;
        reading = &copy;
    }
    const int32_t destinationWidth = destination.right - destination.left;
    const int32_t destinationHeight = destination.bottom - destination.top;
    const int32_t sourceWidth = from.right - from.left;
    const int32_t sourceHeight = from.bottom - from.top;
    // The key belongs to the source surface. With the flag but no key set, the blit is a plain
    // copy.
    const bool keyed = (flags & DDBLT_KEYSRC) != 0 && source->hasColorKey;
    const uint32_t colourBits = ColourBits(layout);
    // Both ends are masked like the pixels, so stray top bits in a key do no harm: on X8R8G8B8 a
    // key of 0xFF00FF00 becomes 0x00FF00 and matches a pixel of 0x0000FF00.
    const uint32_t keyLow = source->colorKey.colorSpaceLowValue & colourBits;
    const uint32_t keyHigh = source->colorKey.colorSpaceHighValue & colourBits;

    const SourceColumnWalk firstColumn(visible.left, destination.left, destinationWidth, from.left, sourceWidth);
    const bool sameWidth = sourceWidth == destinationWidth;

    const size_t rowBytes = static_cast<size_t>(visible.right - visible.left) * static_cast<size_t>(bytes);
    // No source row has this number, so the first row cannot be taken for a repeat.
    int32_t previousSourceY = -1;
    for (int32_t y = visible.top; y < visible.bottom; ++y) {
        int32_t sourceY = SourceCoordinate(y, destination.top, destinationHeight, from.top, sourceHeight);
        const uint8_t* sourceRow = reading->Row(sourceY);
        uint8_t* row = memory->Row(y) + static_cast<size_t>(visible.left) * static_cast<size_t>(bytes);
        // At equal widths the source columns are consecutive, so a single copy moves the row,
        // whatever the vertical scale.
        if (!keyed && sameWidth) {
            std::memcpy(row, sourceRow + static_cast<size_t>(firstColumn.Column()) * static_cast<size_t>(bytes),
                        rowBytes);
            continue;
        }
        // An enlarging blit (a full-screen frame on a larger screen) repeats source rows: the row
        // just written is copied instead of sampled again.
        if (!keyed && sourceY == previousSourceY && y > visible.top) {
            std::memcpy(row, memory->Row(y - 1) + static_cast<size_t>(visible.left) * static_cast<size_t>(bytes),
                        rowBytes);
            continue;
        }
        previousSourceY = sourceY;
        SourceColumnWalk columns = firstColumn;
        // A pixel of fixed size with no key to test can be moved whole, without building a word
        // byte by byte.
        if (!keyed && bytes == 4) {
            for (int32_t x = visible.left; x < visible.right; ++x, columns.Next()) {
                std::memcpy(row, sourceRow + static_cast<size_t>(columns.Column()) * 4, 4);
                row += 4;
            }
            continue;
        }
        for (int32_t x = visible.left; x < visible.right; ++x, columns.Next()) {
            const uint8_t* sourcePixel = sourceRow + static_cast<size_t>(columns.Column()) * static_cast<size_t>(bytes);
            uint32_t word = ReadWord(sourcePixel, bytes);
            uint32_t colour = word & colourBits;
            // Pixels from keyLow to keyHigh, both included, are skipped and leave the destination
            // as it was. The test uses the masked value, but the unmasked word is stored.
            if (!keyed || colour < keyLow || colour > keyHigh)
                WriteWord(row, bytes, word);
            row += bytes;
        }
    }
    return DD_OK;
}

HResult DirectDrawSurface::PresentIfVisible()
{
    if ((caps & DDSCAPS_PRIMARYSURFACE) == 0)
        return DD_OK;
    Window* target = nullptr;
    {
        // The window pointer is copied out and the mutex let go before any call on the window.
        std::lock_guard<std::mutex> lock(device->mutex);
        // A full-screen primary is shown only while the device is exclusive; otherwise the target
        // stays null and the call succeeds without showing anything.
        if (fullScreenPrimary)
            target = device->exclusive ? device->window : nullptr;
        else
            target = device->window;
    }
    Window* clipWindow = nullptr;
    // On a windowed primary the clipper's window takes the place of the device's; a full-screen
    // one ignores its clipper.
    if (!fullScreenPrimary && clipper != nullptr && clipper->GetHWnd(&clipWindow) == DD_OK && clipWindow != nullptr)
        target = clipWindow;
    if (target == nullptr)
        return DD_OK;

    PresentImage image;
    image.layout = layout;
    if (fullScreenPrimary) {
        image.pixels = memory->bytes.data();
        image.pitchBytes = memory->pitch;
        image.width = width;
        image.height = height;
        return target->Present(image, true) ? DD_OK : DDERR_GENERIC;
    }

    // A windowed primary is the desktop: the window shows the part under its client area.
    WindowPoint origin = target->GetClientOrigin();
    WindowRect client = target->GetClientRect();
    const DDRect area { origin.x, origin.y, origin.x + client.Width(), origin.y + client.Height() };
    const DDRect whole { 0, 0, width, height };
    const int32_t bytes = BytesPerPixel(layout);
    image.width = client.Width();
    image.height = client.Height();
    // A client area without pixels, as in a window shrunk to nothing, is a success with nothing to
    // show.
    if (image.width < 1 || image.height < 1)
        return DD_OK;
    // The image points straight into the surface, and the surface's own pitch steps over the
    // columns outside the window.
    if (Contains(whole, area)) {
        image.pixels = memory->Row(area.top) + static_cast<size_t>(area.left) * static_cast<size_t>(bytes);
        image.pitchBytes = memory->pitch;
        return target->Present(image, false) ? DD_OK : DDERR_GENERIC;
    }
    // Partly off the desktop: what lies outside it is black.
    std::unique_ptr<SurfaceMemory> shown = AllocateSurfaceMemory(image.width, image.height, layout);
    if (!shown)
        return DDERR_OUTOFMEMORY;
    // For a client area of 700..900 on a desktop 800 wide, inside is 700..800: 100 pixels of each
    // row are copied and the other 100 stay zero.
    DDRect inside = Intersect(whole, area);
    // A window wholly left or right of the desktop gives a negative width here, which as size_t
    // would be huge; the clamp makes it a copy of 0 bytes. One wholly above or below skips the
    // loop.
    for (int32_t y = inside.top; y < inside.bottom; ++y)
        std::memcpy(shown->Row(y - area.top) + static_cast<size_t>(inside.left - area.left) * static_cast<size_t>(bytes),
                    memory->Row(y) + static_cast<size_t>(inside.left) * static_cast<size_t>(bytes),
                    static_cast<size_t>(std::max(0, inside.right - inside.left)) * static_cast<size_t>(bytes));
    image.pixels = shown->bytes.data();
    image.pitchBytes = shown->pitch;
    return target->Present(image, false) ? DD_OK : DDERR_GENERIC;
}

// Exchanges ownership of the pixel memory and copies no pixels. The surface objects keep their
// places, so the program's pointer to the back buffer stays good and names the next buffer to
// draw.
HResult DirectDrawSurface::Flip(DirectDrawSurface* target, uint32_t)
{
    if (chain.empty())
        return DDERR_NOTFLIPPABLE;
    if (target != nullptr)
        return DDERR_INVALIDPARAMS;
    if (lost)
        return DDERR_SURFACELOST;
    if (locked)
        return DDERR_SURFACEBUSY;
    // The whole chain is checked before anything moves, so a refused flip leaves every buffer in
    // place.
    for (DirectDrawSurface* back : chain) {
        if (back->lost)
            return DDERR_SURFACELOST;
        if (back->locked)
            return DDERR_SURFACEBUSY;
    }
    // Each buffer takes the pixels of the one behind it; the front's go to the last.
    std::unique_ptr<SurfaceMemory> front = std::move(memory);
    // With front A and back buffers B and C, the front takes B, the first back buffer C and the
    // last one A.
    memory = std::move(chain.front()->memory);
    for (size_t index = 0; index + 1 < chain.size(); ++index)
        chain[index]->memory = std::move(chain[index + 1]->memory);
    chain.back()->memory = std::move(front);
    return PresentIfVisible();
}

HResult DirectDrawSurface::GetAttachedSurface(const DDSCaps2* wanted, DirectDrawSurface** out)
{
    if (wanted == nullptr || out == nullptr)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (CurrentDDrawTestHooks().failGetAttachedSurface)
        return DDERR_NOTFOUND;
    // Either capability alone is enough, and the answer is the first back buffer of the chain.
    if ((wanted->caps & (DDSCAPS_BACKBUFFER | DDSCAPS_FLIP)) == 0 || chain.empty())
        return DDERR_NOTFOUND;
    // The caller receives a reference of its own and has to release it.
    chain.front()->AddRef();
    *out = chain.front();
    return DD_OK;
}

HResult DirectDrawSurface::GetAttachedSurface(const DDSCaps* wanted, DirectDrawSurface** out)
{
    if (wanted == nullptr)
        return DDERR_INVALIDPARAMS;
    DDSCaps2 extended;
    extended.caps = wanted->caps;
    return GetAttachedSurface(&extended, out);
}

HResult DirectDrawSurface::GetPixelFormat(DDPixelFormat* format)
{
    if (format == nullptr)
        return DDERR_INVALIDPARAMS;
    *format = PixelFormatOf(layout);
    return DD_OK;
}

// Works on a lost or locked surface too, as it reads no pixels; the description holds no pixel
// pointer.
HResult DirectDrawSurface::GetSurfaceDesc(DDSurfaceDesc2* desc)
{
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    FillDesc(*desc);
    return DD_OK;
}

HResult DirectDrawSurface::GetSurfaceDesc(DDSurfaceDesc* desc)
{
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    DDSurfaceDesc2 extended;
    FillDesc(extended);
    ShortenDesc(extended, *desc);
    return DD_OK;
}

HResult DirectDrawSurface::IsLost()
{
    return lost ? DDERR_SURFACELOST : DD_OK;
}

// Clears the lost mark of this surface and of its back buffers together, since Flip refuses when
// any of them is lost. Pixel memory is neither allocated nor cleared here.
HResult DirectDrawSurface::Restore()
{
    lost = false;
    for (DirectDrawSurface* back : chain)
        back->lost = false;
    return DD_OK;
}

HResult DirectDrawSurface::SetClipper(DirectDrawClipper* newClipper)
{
    // The new clipper is referenced before the old one is released. Setting the same clipper again
    // could otherwise drop its last reference and leave a dead pointer.
    if (newClipper != nullptr)
        newClipper->AddRef();
    if (clipper != nullptr)
        clipper->Release();
    clipper = newClipper;
    return DD_OK;
}

HResult DirectDrawSurface::SetColorKey(uint32_t flags, const DDColorKey* key)
{
    // Only a source key for blits is supported; a call without that flag, or with any flag beyond
    // the colour range one, is refused.
    if ((flags & DDCKEY_SRCBLT) == 0 || (flags & ~(DDCKEY_SRCBLT | DDCKEY_COLORSPACE)) != 0)
        return DDERR_INVALIDPARAMS;
    if (key == nullptr) {
        hasColorKey = false;
        colorKey = DDColorKey();
        return DD_OK;
    }
    hasColorKey = true;
    colorKey.colorSpaceLowValue = key->colorSpaceLowValue;
    // Without the range flag the high value is ignored and the key is a single colour: low 0xF81F
    // with high 0 matches 0xF81F alone.
    colorKey.colorSpaceHighValue = (flags & DDCKEY_COLORSPACE) != 0 ? key->colorSpaceHighValue : key->colorSpaceLowValue;
    return DD_OK;
}

} // namespace Vorn::host
