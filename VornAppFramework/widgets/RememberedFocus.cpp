/*
 * Saves a manager's focus widget and gives it back later, after searching the manager's tree for
 * the saved pointer.
 */
#include "VornAppFramework/widgets/RememberedFocus.h"

#include "VornAppFramework/widgets/Widget.h"
#include "VornAppFramework/widgets/WidgetManager.h"

namespace Vorn {

bool TreeHolds(const WidgetContainer* root, const Widget* widget)
{
    if (widget == nullptr)
        return false;
    // Searches depth first and follows only children found in the tree, so the sought pointer is
    // never dereferenced. The root itself does not count as a match.
    for (const Widget* child : root->widgets)
        if (child == widget || TreeHolds(child, widget))
            return true;
    return false;
}

void RememberedFocus::Remember(WidgetManager* focusManager)
{
    manager = focusManager;
    widget = focusManager != nullptr ? focusManager->focusWidget : nullptr;
}

void RememberedFocus::Restore()
{
    if (manager != nullptr && widget != nullptr && TreeHolds(manager, widget))
        manager->SetFocus(widget);
    // Forgets even when nothing was focused, so a second Restore does nothing.
    Forget();
}

void RememberedFocus::Forget()
{
    manager = nullptr;
    widget = nullptr;
}

} // namespace Vorn
