/*
 * Runs one group load on a helper thread and hands its record count to the caller of Finish, which
 * does the load itself when no helper was started.
 */
#include "VornAppFramework/loading/ResourceLoadAhead.h"

#include "VornAppFramework/base/StartTimeline.h"

#include <utility>

namespace Vorn {

ResourceLoadAhead::ResourceLoadAhead(ResourceManager& resourceManager, std::string groupName,
                                     std::vector<ResourceManager::ResKind> recordKinds)
    : manager(resourceManager), group(std::move(groupName)), kinds(std::move(recordKinds))
{
}

ResourceLoadAhead::~ResourceLoadAhead()
{
    // Set before the wait, so that the helper can end early instead of loading the rest of the
    // group.
    stop.store(true);
    host::WaitAndCloseThread(helper);
}

void ResourceLoadAhead::Start()
{
    if (!helper.IsValid() && !finished)
        helper = host::CreateThread(&ResourceLoadAhead::HelperEntry, this);
}

int32_t ResourceLoadAhead::Finish()
{
    if (finished)
        return 0;
    // loaded is a plain integer written by the helper, so it may be read only after this wait.
    if (helper.IsValid())
        host::WaitAndCloseThread(helper);
    else
        loaded = manager.LoadGroupAhead(group, kinds, stop);
    finished = true;
    return loaded;
}

uint32_t ResourceLoadAhead::HelperEntry(void* argument)
{
    NameStartThread("ahead");
    MarkStartStep("loading ahead runs");
    auto* ahead = static_cast<ResourceLoadAhead*>(argument);
    ahead->loaded = ahead->manager.LoadGroupAhead(ahead->group, ahead->kinds, ahead->stop);
    MarkStartStep("loading ahead done");
    return 0;
}

} // namespace Vorn
