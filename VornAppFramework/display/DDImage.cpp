/*
 * Keeps an image's display-format copy in a DirectDraw surface that the owning display makes.
 * Surfaces appear on demand: GetSurface generates a missing one, and BltSurface calls it for both
 * ends of a copy. The image holds one reference to its surface, whether it made the surface or
 * adopted it through SetSurface, and ReleaseSurface drops it.
 */
#include "VornAppFramework/display/DDImage.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/LockSection.h"
#include "VornAppFramework/display/DDInterface.h"

#include <algorithm>
#include <optional>

namespace Vorn {

namespace {

host::DDRect ToDDRect(const Rect& rect)
{
    // DirectDraw rectangles carry right and bottom edges, not sizes: x 10 with width 20 gives left
    // 10, right 30.
    return { rect.x, rect.y, rect.x + rect.width, rect.y + rect.height };
}

} // namespace

DDImage::DDImage(DDInterface* owner) : NativeImage(owner), ddDisplay(owner) {}

DDImage::~DDImage()
{
    DDImage::ReleaseSurface();
}

bool DDImage::Is3D()
{
    return ddDisplay != nullptr && ddDisplay->is3D && ddDisplay->GetScreenImage() == this;
}

bool DDImage::CreateSurface()
{
    if (ddDisplay == nullptr)
        return false;
    host::DDSurfaceDesc2 description;
    description.flags = host::DDSD_CAPS | host::DDSD_HEIGHT | host::DDSD_WIDTH;
    description.caps.caps = videoMemoryWanted ? host::DDSCAPS_VIDEOMEMORY : host::DDSCAPS_SYSTEMMEMORY;
    // A nonzero bitsWidth or bitsHeight wins over the image's own size, and a negative value
    // becomes 0 before the unsigned cast.
    description.width = static_cast<uint32_t>(std::max(bitsWidth != 0 ? bitsWidth : width, 0));
    description.height = static_cast<uint32_t>(std::max(bitsHeight != 0 ? bitsHeight : height, 0));

    std::optional<LockScope> lock;
    if (ddDisplay->application != nullptr)
        lock.emplace(ddDisplay->application->lock);
    // The old surface goes first, so a failed creation leaves the image with none.
    // DDInterface::CreateSurface takes the application lock again, so that lock must be
    // re-entrant.
    ReleaseSurface();
    host::DirectDrawSurface* made = nullptr;
    const host::HResult result = ddDisplay->CreateSurface(description, &made);
    surface = made;
    return result == host::DD_OK && surface != nullptr;
}

bool DDImage::LockSurface()
{
    if (surface == nullptr)
        return false;
    lockDescription = host::DDSurfaceDesc();
    if (surface->Lock(nullptr, &lockDescription, host::DDLOCK_WAIT) != host::DD_OK)
        return false;
    lockedBits = static_cast<uint8_t*>(lockDescription.surface);
    pitch = lockDescription.pitch;
    return true;
}

bool DDImage::UnlockSurface()
{
    return surface != nullptr && surface->Unlock(nullptr) == host::DD_OK;
}

bool DDImage::HasSurface()
{
    return surface != nullptr;
}

void DDImage::ReleaseSurface()
{
    if (surface == nullptr)
        return;
    surface->Release();
    surface = nullptr;
}

void DDImage::BltSurface(Image* source, const Rect& srcRect, const Rect& destRect)
{
    auto* from = dynamic_cast<DDImage*>(source);
    if (from == nullptr)
        return;
    const host::DDRect sourceRect = ToDDRect(srcRect);
    const host::DDRect destinationRect = ToDDRect(destRect);
    // The source decides about colour keying; the destination's transparency plays no part.
    const uint32_t flags = host::DDBLT_WAIT | (from->hasTransparency ? host::DDBLT_KEYSRC : 0u);
    host::DirectDrawSurface* fromSurface = from->GetSurface();
    host::DirectDrawSurface* toSurface = GetSurface();
    if (fromSurface != nullptr && toSurface != nullptr)
        toSurface->Blt(&destinationRect, fromSurface, &sourceRect, flags, nullptr);
}

host::HResult DDImage::SetSurface(host::DirectDrawSurface* adopted)
{
    if (adopted == nullptr)
        return host::DDERR_INVALIDPARAMS;
    attachedSurface = true;
    // Taken before the release below: if the image already holds this very surface, releasing
    // first could destroy it.
    adopted->AddRef();
    ReleaseSurface();
    surface = adopted;
    host::DDSurfaceDesc description;
    const host::HResult result = surface->GetSurfaceDesc(&description);
    width = static_cast<int32_t>(description.width);
    height = static_cast<int32_t>(description.height);
    return result;
}

host::DirectDrawSurface* DDImage::GetSurface()
{
    if (surface == nullptr)
        GenerateSurface();
    return surface;
}

} // namespace Vorn
