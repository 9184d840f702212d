#pragma once

namespace Vorn {

class Widget;
class WidgetContainer;
class WidgetManager;

// Whether widget is somewhere in root's tree; compares pointers only, so it is safe to ask about
// a widget that may have been deleted meanwhile.
bool TreeHolds(const WidgetContainer* root, const Widget* widget);

// The manager's focus widget, remembered across a nested dialog and given back afterwards only
// when it is still in the manager's tree (a screen may have deleted it meanwhile).
class RememberedFocus {
public:
    void Remember(WidgetManager* focusManager);
    // Focuses the remembered widget when it is still there; then forgets it.
    void Restore();
    void Forget();
    bool IsSet() const { return manager != nullptr; }

private:
    WidgetManager* manager = nullptr;
    Widget* widget = nullptr;
};

} // namespace Vorn
