#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/display/DDImage.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/SharedImage.h"
#include "VornAppFramework/resources/ImageLib.h"

#include <memory>
#include <utility>
#include <vector>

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

std::string FileNamePart(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Moves the decoded picture into the image: its index form or its 32-bit pixels, its names and
// its logical size. A picture of no size (a failed header) leaves the image empty.
void TakeLibImage(MemoryImage& image, ImageLib::Image& picture)
{
    if (picture.width <= 0 || picture.height <= 0)
        return;
    const auto count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    if (picture.indices != nullptr && picture.palette != nullptr) {
        std::vector<uint8_t> indices(picture.indices, picture.indices + count);
        std::vector<uint32_t> palette(picture.palette, picture.palette + 256);
        image.SetPaletteData(std::move(indices), picture.width, picture.height, std::move(palette));
    } else if (const uint32_t* pixels = picture.GetBits(); pixels != nullptr) {
        image.SetBits(std::vector<uint32_t>(pixels, pixels + count), picture.width, picture.height);
    } else {
        // Only the size was read: the pixels come from the load request when they are first needed.
        image.Create(picture.width, picture.height);
    }
    image.filePath = FileNamePart(picture.fileName);
    image.alphaFilePath = FileNamePart(picture.alphaFileName);
    if (picture.sourceWidth != 0 && picture.sourceHeight != 0)
        image.SetLogicalSize(picture.sourceWidth, picture.sourceHeight);
}

} // namespace

DDImage* VornAppBase::CreateDisplayImage()
{
    return platform != nullptr ? platform->CreateDisplayImage() : nullptr;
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
        picture.reset(ImageLib::GetImage(request));
    }
    if (picture == nullptr)
        return nullptr;

    std::unique_ptr<MemoryImage> image = NewDisplayImage(*this);
    image->requestedPath = request.path;
    TakeLibImage(*image, *picture);
    // Stored after the pixels, whose arrival would drop it again.
    image->loadRequest = std::make_shared<const ImageLoadRequest>(request);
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
