#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/display/DDImage.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/SharedImage.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/resources/ImagePrefetch.h"

#include <memory>
#include <utility>

namespace Vorn {

namespace {

// The one place where the application makes the image a loaded picture goes into: the
// display's own image, or a plain memory image when there is no display (tools and tests).
std::unique_ptr<MemoryImage> NewDisplayImage(VornAppBase& app)
{
    if (DDImage* image = app.CreateDisplayImage())
        return std::unique_ptr<MemoryImage>(image);
    return std::make_unique<MemoryImage>(&app);
}

} // namespace

DDImage* VornAppBase::CreateDisplayImage()
{
    return platform != nullptr ? platform->CreateDisplayImage() : nullptr;
}

Font* VornAppBase::CreateSysFont(const DualString& face, int32_t size, bool bold, bool italic, bool underline,
                                 bool keepSystemFont)
{
    return platform != nullptr ? platform->CreateSysFont(face, size, bold, italic, underline, keepSystemFont)
                               : nullptr;
}

void VornAppBase::InitAppDataFolder()
{
    if (platform != nullptr)
        platform->InitAppDataFolder();
}

MemoryImage* VornAppBase::GetImage(ImageLoadRequest& request, bool commit, bool useCache)
{
    // TODO: consult and fill the image cache once there is one; nothing makes one yet, so
    // imageCache is always null and useCache changes nothing.
    static_cast<void>(useCache);

    std::unique_ptr<ImageLib::Image> picture;
    if ((deferLoading || request.deferred) && !request.headerOnly) {
        ImageLoadRequest sizeOnly(request);
        sizeOnly.TakeAlphaPath();
        picture.reset(ImageLib::GetImage(sizeOnly));
        request.errorText = sizeOnly.errorText;
    } else {
        // A prefetch on this thread may have decoded the picture already (or be decoding it).
        ImagePrefetch* prefetch = ImagePrefetch::ForThisThread();
        if (prefetch == nullptr || !prefetch->Take(request, picture))
            picture.reset(ImageLib::GetImage(request));
    }
    if (picture == nullptr)
        return nullptr;

    std::unique_ptr<MemoryImage> image = NewDisplayImage(*this);
    image->requestedPath = request.path;
    image->SetFromLibImage(*picture, &request);
    if (commit)
        image->CommitBits();
    return image.release();
}

void VornAppBase::GetSharedImage(SharedImageRef& handle, ImageLoadRequest& request, const std::string& variant,
                                 bool& created, bool useCache)
{
    SharedImage* entry = nullptr;
    {
        LockScope scope(lock);
        const auto [position, inserted] = sharedImages.try_emplace(
            std::make_pair(UpperCaseNarrow(request.path), UpperCaseNarrow(variant)));
        entry = &position->second;
        created = inserted;
        handle = entry;
    }
    if (!created)
        return;
    // The handle's count keeps the entry alive outside the lock.
    if (!request.path.empty() && request.path[0] == '!')
        entry->image = NewDisplayImage(*this).release();
    else
        entry->image = GetImage(request, false, useCache);
}

void VornAppBase::CleanSharedImages()
{
    LockScope scope(lock);
    if (!sharedImagesDirty)
        return;
    // Cleared before the sweep: a handle that lets go during it raises the flag again, so its
    // entry waits for the next pass instead of being forgotten.
    sharedImagesDirty = false;
    for (auto entry = sharedImages.begin(); entry != sharedImages.end();) {
        if (entry->second.refCount != 0) {
            ++entry;
            continue;
        }
        delete entry->second.image;
        entry = sharedImages.erase(entry);
    }
}

} // namespace Vorn
