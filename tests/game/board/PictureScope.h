#pragma once

#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace Vorn::test {

// Shows a picture under a resource id for one scope.
class PictureScope {
public:
    PictureScope(ResourceId resourceId, Image* picture) : id(resourceId) { SetResourceGlobal(id, picture); }
    ~PictureScope() { ClearResourceGlobal(id); }
    PictureScope(const PictureScope&) = delete;
    PictureScope& operator=(const PictureScope&) = delete;

private:
    ResourceId id;
};

// A w x h picture of one colour (0xAARRGGBB).
inline std::unique_ptr<MemoryImage> SolidImage(int32_t w, int32_t h, uint32_t colour)
{
    auto picture = std::make_unique<MemoryImage>();
    picture->Create(w, h);
    std::fill(picture->GetBits(), picture->GetBits() + static_cast<size_t>(w) * static_cast<size_t>(h), colour);
    picture->BitsChanged();
    return picture;
}

} // namespace Vorn::test
