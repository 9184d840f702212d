/*
 * Keeps one file-local registry pointer, which the setter overwrites without deleting the old
 * registry and the 3D query reads.
 */
#include "VornAppFramework/graphics/ImageRegistry.h"

namespace Vorn {

namespace {

ImageRegistry* defaultRegistry = nullptr;

} // namespace

ImageRegistry* DefaultImageRegistry()
{
    return defaultRegistry;
}

void SetDefaultImageRegistry(ImageRegistry* registry)
{
    defaultRegistry = registry;
}

bool DefaultRegistryIs3D()
{
    // The null test short-circuits, so the virtual call needs an installed registry.
    return defaultRegistry != nullptr && defaultRegistry->Is3DAccelerated();
}

} // namespace Vorn
