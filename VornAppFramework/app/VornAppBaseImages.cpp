#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/SharedImage.h"

namespace Vorn {

// TODO: needs the image library and display images; loads nothing yet.
MemoryImage* VornAppBase::GetImage(ImageLoadRequest& /*request*/, bool /*commit*/, bool /*useCache*/)
{
    return nullptr;
}

// TODO: needs shared-image handles; creates nothing yet.
void VornAppBase::GetSharedImage(SharedImageRef& /*handle*/, ImageLoadRequest& /*request*/,
                                 const std::string& /*variant*/, bool& created, bool /*useCache*/)
{
    created = false;
}

void VornAppBase::CleanSharedImages()
{
    LockScope scope(lock);
    if (!sharedImagesDirty)
        return;
    for (auto entry = sharedImages.begin(); entry != sharedImages.end();) {
        if (entry->second.refCount != 0) {
            ++entry;
            continue;
        }
        delete entry->second.image;
        entry = sharedImages.erase(entry);
    }
    sharedImagesDirty = false;
}

} // namespace Vorn
