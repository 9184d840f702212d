#pragma once

#include "VornAppFramework/loading/ResourceManager.h"
#include "host/thread/Thread.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

// Loads a group's records of some kinds on a helper thread of its own
// (ResourceManager::LoadGroupAhead), so that the group load that follows skips them: the
// program's wait for something else (a loading screen's opening) does the work meanwhile.
// Nothing else may load through the manager until Finish has returned; destruction stops the
// helper after the record it is loading and waits for it.
class ResourceLoadAhead {
public:
    ResourceLoadAhead(ResourceManager& resourceManager, std::string groupName,
                      std::vector<ResourceManager::ResKind> recordKinds);
    ~ResourceLoadAhead();
    ResourceLoadAhead(const ResourceLoadAhead&) = delete;
    ResourceLoadAhead& operator=(const ResourceLoadAhead&) = delete;

    // Starts the helper; without a thread Finish loads the records itself.
    void Start();
    // Waits for the helper to end (or does its work when none started); answers how many
    // records were loaded ahead. Once only: a second call answers 0.
    int32_t Finish();

private:
    static uint32_t HelperEntry(void* argument);

    ResourceManager& manager;
    std::string group;
    std::vector<ResourceManager::ResKind> kinds;
    std::atomic<bool> stop {false};
    bool finished = false;
    int32_t loaded = 0;
    host::ThreadHandle helper;
};

} // namespace Vorn
