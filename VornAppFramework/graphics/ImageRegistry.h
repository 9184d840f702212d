#pragma once

#include "VornAppFramework/base/Installed.h"

#include <cstdint>
#include <string>

namespace Vorn {

class DualString;
struct DisplayPixelFormat;
class ImageLoadRequest;
class MemoryImage;
class SharedImageRef;

// What images and fonts need of the program that owns them: the list of live software images,
// the table of shared images, the 3D flag, the table additive drawing saturates through, and a
// popup for errors. The application is the registry. Images and fonts made without an owner use
// the default registry, which the application installs for its lifetime.
class ImageRegistry {
public:
    // Both may be called from the loading thread.
    virtual void AddMemoryImage(MemoryImage* image) = 0;
    virtual void RemoveMemoryImage(MemoryImage* image) = 0;
    virtual bool Is3DAccelerated() = 0;
    virtual void GetSharedImage(SharedImageRef& handle, ImageLoadRequest& request, const std::string& variant,
                                bool& created, bool useCache) = 0;
    virtual void Popup(const DualString& text, bool fatal) = 0;
    // The last handle of a shared image went; its entry waits for the next clean-up pass. May be
    // called from any thread.
    virtual void SharedImageReleased() = 0;
    // An image loaded its pixels again from its request; the time that took is not lag for the
    // program to catch up.
    virtual void ImageReloaded() = 0;
    // 512 entries, entry i normally min(i, 255): the saturated sum of two channels. Lives as long
    // as the registry.
    virtual const uint8_t* SaturationTable() const = 0;
    // The display's 3D renderer, when it draws, makes the image's texture now rather than on the
    // image's first draw.
    virtual void PrepareImageTexture(MemoryImage* image) = 0;
    // The display's renderer frees the image's texture data and clears the image's pointer to it.
    // Called from the thread that frees the image, under the registry's lock.
    virtual void RemoveImageFromDisplay(MemoryImage* image) = 0;
    // Fills the image's 32-bit pixels from its texture: false, with the pixels left alone, when
    // there is no renderer or the texture cannot be read back or is older than the pixels.
    virtual bool RecoverImageBits(MemoryImage* image) = 0;
    // The pixel layout of the display the images are shown on, into format: what a purged image
    // keeps its native copy in. False, with format untouched, while no display has read its
    // layout; a registry without a display keeps this answer.
    virtual bool GetDisplayFormat(DisplayPixelFormat& /*format*/) const { return false; }

protected:
    ~ImageRegistry() = default;
};

// The registry of images and fonts made without an owner; null while none is installed.
inline ImageRegistry* DefaultImageRegistry()
{
    return Installed<ImageRegistry>::Get();
}

// Not owned; null withdraws it.
inline void SetDefaultImageRegistry(ImageRegistry* registry)
{
    Installed<ImageRegistry>::Set(registry);
}

// True when there is a default registry and it draws in 3D.
inline bool DefaultRegistryIs3D()
{
    ImageRegistry* registry = DefaultImageRegistry();
    return registry != nullptr && registry->Is3DAccelerated();
}

} // namespace Vorn
