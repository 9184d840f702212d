#pragma once

#include <list>

namespace Vorn {

class Widget;
class WidgetManager;
struct AppRequest;

// A node of the widget tree. Children are not owned: an owner removes a widget before deleting it.
class WidgetContainer {
public:
    WidgetContainer() = default;
    virtual ~WidgetContainer();
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;

    virtual void AddWidget(Widget* widget);
    virtual void RemoveWidget(Widget* widget);
    virtual void MarkAllDirty();
    virtual void NotifyAll();
    virtual void RefreshAll();
    // Every child's answer in turn; the last child's answer is returned (0 without children).
    virtual int OnAppEvent(int code, AppRequest& request);

    std::list<Widget*> widgets;
    WidgetManager* manager = nullptr;
    WidgetContainer* parent = nullptr;
    bool dirty = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    int priority = 0;
    int zOrder = 0;
};

} // namespace Vorn
