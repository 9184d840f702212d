#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/widgets/ListListener.h"
#include "VornAppFramework/widgets/SimpleDialog.h"

#include <cstdint>
#include <memory>

namespace Vorn {

class ListWidget;
class Listbox;
class ScrollbarWidget;

// A skinned dialog whose body is a list box between the header and the buttons. A click selects
// a line, a double click selects and confirms (as button 1000), Enter confirms, other keys and
// the wheel go to the list.
class ListDialog : public SimpleDialog, public ListListener {
public:
    ListDialog(int id, bool isModal, const DualString& header, const DualString& lines, const DualString& footer,
               int mode);
    ~ListDialog() override;

    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void KeyDown(int keyCode) override;
    void MouseWheel(int delta) override;
    void ListClicked(int listId, int line, int clicks) override;

    // The list box's place in the dialog's coordinates.
    Rect GetListRect();
    void SetScrollPosition(double position);
    // Centres the selected line (the scrollbar clamps); nothing without a selection.
    void ScrollToSelection();
    // False (selection unchanged) outside 0..line count - 1.
    bool SelectIndex(int index);
    // Empty without a selection.
    DualString GetSelectedLine();
    // Selects the first line equal to text; false when none is.
    bool SelectLine(const DualString& text);

    std::unique_ptr<Listbox> listbox;
    // Owned by the list box.
    ListWidget* list = nullptr;
    ScrollbarWidget* listScrollbar = nullptr;
    // Above 0: the list's bottom edge in the dialog's coordinates.
    int32_t listBottom = 0;
    int32_t listBottomSpace = 100;
    // Above 0: the list's top edge in the dialog's coordinates.
    int32_t listTop = 0;
};

} // namespace Vorn
