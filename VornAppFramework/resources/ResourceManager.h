#pragma once

namespace Vorn {

class VornAppBase;

// Loads the resource groups of the manifest; created and owned by the application. Empty until
// the manifest and loading code arrive.
class ResourceManager {
public:
    explicit ResourceManager(VornAppBase* owner);
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    VornAppBase* app = nullptr;
};

} // namespace Vorn
