#include "VornAppFramework/widgets/WidgetContainer.h"

#include "VornAppFramework/widgets/Widget.h"

#include <algorithm>
#include <vector>

namespace Vorn {

WidgetContainer::~WidgetContainer() = default;

// TODO: z-order placement and the manager's added/removed notifications of the full tree are
// missing; children are kept in the order they were added, which is all the application needs yet.
void WidgetContainer::AddWidget(Widget* widget)
{
    if (widget == nullptr || std::find(widgets.begin(), widgets.end(), widget) != widgets.end())
        return;
    widgets.push_back(widget);
    widget->parent = this;
    widget->manager = manager;
}

void WidgetContainer::RemoveWidget(Widget* widget)
{
    auto found = std::find(widgets.begin(), widgets.end(), widget);
    if (found == widgets.end())
        return;
    widgets.erase(found);
    widget->parent = nullptr;
    widget->manager = nullptr;
}

void WidgetContainer::MarkAllDirty()
{
    dirty = true;
    for (Widget* child : widgets) {
        child->dirty = true;
        child->MarkAllDirty();
    }
}

// TODO: the per-widget Notify hook is missing; only the walk exists.
void WidgetContainer::NotifyAll()
{
    for (Widget* child : widgets)
        child->NotifyAll();
}

void WidgetContainer::RefreshAll()
{
    for (Widget* child : widgets)
        child->RefreshAll();
}

int WidgetContainer::OnAppEvent(int code, AppRequest& request)
{
    // A copy, so that children removed during the broadcast still receive it.
    const std::vector<Widget*> children(widgets.begin(), widgets.end());
    int answer = 0;
    for (Widget* child : children)
        answer = child->OnAppEvent(code, request);
    return answer;
}

} // namespace Vorn
