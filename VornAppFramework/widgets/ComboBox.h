#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/widgets/ButtonListener.h"
#include "VornAppFramework/widgets/EditListener.h"
#include "VornAppFramework/widgets/ListListener.h"
#include "VornAppFramework/widgets/Widget.h"

#include <memory>

namespace Vorn {

class DialogSkin;
class EditWidget;
class Graphics;
class Image;
class PopupList;

// A one-line selector: shows the chosen line of its pop-up list (or an edit field holding it)
// and drops the pop-up below itself, or above when the space below is short, on a click.
// The owner listener hears choices and closings with this box's id. The edit field, the button
// and the background image are set by the owner; the field and the button are added as children
// and, like every child of the box, are deleted with it. The background image is not owned.
class ComboBox : public Widget, public ListListener, public ButtonListener, public EditListener {
public:
    // The skin (may be null) is handed to the pop-up; not owned.
    ComboBox(int comboId, ListListener* listener, DialogSkin* skin = nullptr);
    ~ComboBox() override;

    void Draw(Graphics& g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void MouseDownClicks(int mouseX, int mouseY, int clicks) override;
    void ListClicked(int listId, int line, int clicks) override;
    void ListClosed(int listId) override;
    void ListDrawLine(Graphics& g, int listId, int line, int lineY, const DualString& text, int textX,
                      int baseline) override;
    using ButtonListener::ButtonPress;
    void ButtonPress(int buttonId) override;

    void TogglePopup();
    // The pop-up list's line at the selected index; empty when out of range.
    DualString GetSelectedText();
    void DrawArrow(Graphics& g);

    std::unique_ptr<PopupList> popup;
    EditWidget* edit = nullptr;
    ListListener* ownerListener = nullptr;
    Widget* button = nullptr;
    // Reserve the button's width and the gap; also enables the drawn arrow.
    bool buttonArea = true;
    int id = 0;
    int selected = 0;
    // The update count at which the pop-up last closed.
    int closedAt = -1;
    Image* backgroundImage = nullptr;
    int gap = 0;
    int popupOffset = 0;
    // -1: none.
    int clickSound = -1;
    int popupHeight = 200;
    bool copyToEdit = true;

private:
    // The width left of the button area.
    int TextAreaWidth() const;
};

} // namespace Vorn
