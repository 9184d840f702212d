#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/widgets/Widget.h"

namespace Vorn {

// TODO: the main loop's timing pass, updates and redraws are missing; nothing runs yet.
bool VornAppBase::UpdateStep()
{
    return false;
}

// TODO: the logical update (widgets, music, counters) is missing.
void VornAppBase::UpdateFrames() {}

// TODO: the guarded update of the main loop is missing.
bool VornAppBase::UpdateApp()
{
    return false;
}

// TODO: the fractional update is missing.
void VornAppBase::UpdateFramesPartial(float /*fraction*/) {}

void VornAppBase::SafeDeleteLater(Widget* object)
{
    deferredDeletes.emplace_back(stepDepth, object);
}

void VornAppBase::ProcessDelayedDeletes()
{
    // Unlink before deleting: a destructor may queue further objects.
    for (auto entry = deferredDeletes.begin(); entry != deferredDeletes.end();) {
        if (entry->first < stepDepth) {
            ++entry;
            continue;
        }
        Widget* object = entry->second;
        entry = deferredDeletes.erase(entry);
        delete object;
    }
}

// TODO: redrawing is missing; nothing is drawn.
bool VornAppBase::Redraw(bool /*full*/)
{
    return false;
}

// TODO: presenting frames is missing.
void VornAppBase::Present(const Rect* /*updateRect*/) {}

// TODO: the main loop is missing.
void VornAppBase::MainLoop() {}

// TODO: the pass machine of the main loop is missing.
bool VornAppBase::RunAppStep(bool& updated)
{
    updated = false;
    return false;
}

// TODO: updating until a change is missing.
bool VornAppBase::UpdateAppUntilChange()
{
    return false;
}

} // namespace Vorn
