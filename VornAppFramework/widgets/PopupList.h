#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/widgets/ListListener.h"
#include "VornAppFramework/widgets/Widget.h"

#include <memory>

namespace Vorn {

class DialogSkin;
class Graphics;
class ListWidget;
class Listbox;
class WidgetManager;

// A list box shown as the widget manager's popup, above everything else, with an optional
// title bar. It closes on a choice, on Escape, when it loses the focus and on a press outside
// it; the owner listener hears the choice (with this pop-up's id) after the closing.
// The owner listener and the focus-back widget are not owned and must outlive the pop-up.
class PopupList : public Widget, public ListListener {
public:
    // With a skin, the list box comes from the skin's factory (and keeps the skin's colours);
    // the skin is not owned and must outlive the pop-up.
    PopupList(int popupId, ListListener* listener, DialogSkin* skin = nullptr);
    ~PopupList() override;

    void RemovedFromManager(WidgetManager* oldManager) override;
    void Draw(Graphics& g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void LostFocus() override;
    void KeyDown(int keyCode) override;
    void MouseWheel(int delta) override;
    void ListClicked(int listId, int line, int clicks) override;
    void ListDrawLine(Graphics& g, int listId, int line, int lineY, const DualString& text, int textX, int baseline) override;

    // Shows the pop-up at (x, y), at most h high and no higher than its lines, 4 pixels inside
    // the manager and, when avoid is given and it would cover it, beside avoid.
    void Open(WidgetManager* popupManager, int popupX, int popupY, int popupWidth, int popupHeight,
              const Rect* avoid = nullptr);
    void Close();
    void SetSelection(int line);

    // Owned by the list box.
    ListWidget* list = nullptr;
    std::unique_ptr<Listbox> listbox;
    int id = 0;
    ListListener* ownerListener = nullptr;
    Widget* focusBack = nullptr;
    bool open = false;
    // Empty: no title bar.
    DualString title;
    int titleHeight = 20;

private:
    bool IsManagersPopup() const;
};

} // namespace Vorn
