/*
 * Builds a dialog around a list box made by the skin, and routes keys, wheel and clicks to the
 * list inside it. Resize places the list box in the rectangle that GetListRect works out from the
 * header, the insets and the optional fixed edges. Selecting by index or by text goes through the
 * list's SetSelect and then scrolls the line towards the middle of the page.
 */
#include "VornAppFramework/widgets/ListDialog.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/Listbox.h"
#include "VornAppFramework/widgets/ScrollbarWidget.h"

namespace Vorn {

ListDialog::ListDialog(int id, bool isModal, const DualString& header, const DualString& lines,
                       const DualString& footer, int mode)
    : SimpleDialog(id, isModal, header, lines, footer, mode)
{
    listbox.reset(skin->MakeListbox(0, this));
    list = listbox->list.get();
    listScrollbar = list->scrollbar;
    if (skin->listboxImage.object != nullptr)
        list->drawBackground = false;
    AddWidget(listbox.get());
}

ListDialog::~ListDialog()
{
    // Members are destroyed after this body, so the dialog lets go of the list box while it still
    // exists.
    RemoveWidget(listbox.get());
}

Rect ListDialog::GetListRect()
{
    EnsureDefaultFonts();
    const int headerBottom = innerInsets.top + headerFont->GetHeight() + headerGap;
    Rect rect(innerInsets.left, headerBottom, width - innerInsets.left - innerInsets.right,
              height - listBottomSpace - headerBottom);
    if (listTop > 0)
        rect.y = listTop;
    // Applied after listTop because the height is measured from the final top edge: listTop 80 and
    // listBottom 300 give a height of 220.
    if (listBottom > 0)
        rect.height = listBottom - rect.y;
    return rect;
}

void ListDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    SimpleDialog::Resize(newX, newY, newWidth, newHeight);
    listbox->ResizeRect(GetListRect());
}

void ListDialog::KeyDown(int keyCode)
{
    if (keyCode == 13)
        ButtonDepress(1000);
    else
        list->KeyDown(keyCode);
}

void ListDialog::MouseWheel(int delta)
{
    list->MouseWheel(delta);
}

void ListDialog::ListClicked(int listId, int line, int clicks)
{
    if (listId != list->id)
        return;
    list->SetSelect(line);
    if (clicks == 2)
        ButtonDepress(1000);
}

void ListDialog::SetScrollPosition(double position)
{
    if (listScrollbar != nullptr)
        listScrollbar->SetValue(position);
}

void ListDialog::ScrollToSelection()
{
    if (list->selected >= 0 && listScrollbar != nullptr)
        listScrollbar->SetValue(list->selected - list->pageSize * 0.5);
}

bool ListDialog::SelectIndex(int index)
{
    if (index < 0 || index >= list->GetLineCount())
        return false;
    list->SetSelect(index);
    ScrollToSelection();
    return true;
}

DualString ListDialog::GetSelectedLine()
{
    if (list->selected < 0 || list->selected >= list->GetLineCount())
        return DualString();
    return list->GetLine(list->selected);
}

bool ListDialog::SelectLine(const DualString& text)
{
    const int count = list->GetLineCount();
    for (int line = 0; line < count; ++line) {
        if (list->GetLine(line) == text) {
            list->SetSelect(line);
            ScrollToSelection();
            return true;
        }
    }
    return false;
}

} // namespace Vorn
