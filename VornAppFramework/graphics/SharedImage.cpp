#include "VornAppFramework/graphics/SharedImage.h"

#include "VornAppFramework/graphics/ImageRegistry.h"
#include "VornAppFramework/graphics/MemoryImage.h"

namespace Vorn {

SharedImageRef::SharedImageRef(SharedImage* entry) : shared(entry)
{
    if (shared != nullptr)
        ++shared->refCount;
}

SharedImageRef::SharedImageRef(const SharedImageRef& other) : shared(other.shared), ownImage(other.ownImage)
{
    if (shared != nullptr)
        ++shared->refCount;
}

SharedImageRef::~SharedImageRef()
{
    Release();
}

SharedImageRef& SharedImageRef::operator=(const SharedImageRef& other)
{
    if (this == &other)
        return *this;
    // Counted before the release, so that assigning a handle of the same entry never lets the
    // count touch 0 on the way.
    SharedImage* entry = other.shared;
    if (entry != nullptr)
        ++entry->refCount;
    Release();
    shared = entry;
    return *this;
}

SharedImageRef& SharedImageRef::operator=(SharedImage* entry)
{
    if (entry != nullptr)
        ++entry->refCount;
    Release();
    shared = entry;
    return *this;
}

SharedImageRef& SharedImageRef::operator=(MemoryImage* image)
{
    Release();
    ownImage = image;
    return *this;
}

void SharedImageRef::Release()
{
    if (ownsOwnImage && ownImage != nullptr)
        delete ownImage;
    ownImage = nullptr;
    if (shared == nullptr)
        return;
    // fetch_sub answers the count before the step: exactly one handle sees it reach 0.
    if (shared->refCount.fetch_sub(1) == 1) {
        if (ImageRegistry* registry = DefaultImageRegistry(); registry != nullptr)
            registry->SharedImageReleased();
    }
    shared = nullptr;
}

MemoryImage* SharedImageRef::GetImage() const
{
    if (ownImage != nullptr)
        return ownImage;
    return shared != nullptr ? shared->image : nullptr;
}

MemoryImage* SharedImageRef::SharedMemoryImage() const
{
    return shared != nullptr ? shared->image : nullptr;
}

} // namespace Vorn
