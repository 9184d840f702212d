#pragma once

#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"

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

} // namespace Vorn::test
