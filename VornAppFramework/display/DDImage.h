#pragma once

#include "VornAppFramework/display/NativeImage.h"
#include "host/ddraw/DDraw.h"

namespace Vorn {

class DDInterface;

// The image of the whole program: a NativeImage whose display-format copy is a DirectDraw surface
// of the display. Images made through the platform, the 2D screen image and frame captures are
// DDImages.
class DDImage : public NativeImage {
public:
    // The display must outlive the image.
    explicit DDImage(DDInterface* owner);
    ~DDImage() override;

    // True only for the display's screen image while the display draws in 3D.
    bool Is3D() override;
    bool CreateSurface() override;
    bool LockSurface() override;
    bool UnlockSurface() override;
    bool HasSurface() override;
    void ReleaseSurface() override;
    // The source must be a DDImage; surfaces are made on demand. Nothing happens when either
    // cannot have one.
    void BltSurface(Image* source, const Rect& srcRect, const Rect& destRect) override;
    // Adopts a surface that belongs to someone else (the display's draw surface): the image takes
    // a reference, its size, and never drops or remakes the surface on its own. The result of
    // reading the surface's size.
    virtual host::HResult SetSurface(host::DirectDrawSurface* adopted);

    // The surface, made first when missing; null when the image cannot have one. Valid until the
    // image's pixels change or the image is destroyed.
    host::DirectDrawSurface* GetSurface();

    // Not owned.
    DDInterface* ddDisplay = nullptr;
    // Filled by the last successful lock.
    host::DDSurfaceDesc lockDescription;
    // One reference held, or null.
    host::DirectDrawSurface* surface = nullptr;
};

} // namespace Vorn
