/*
 * Stores the application pointer without owning it, so destruction leaves the application alone.
 */
#include "VornAppFramework/resources/ResourceManager.h"

namespace Vorn {

ResourceManager::ResourceManager(VornAppBase* owner) : app(owner) {}

ResourceManager::~ResourceManager() = default;

} // namespace Vorn
