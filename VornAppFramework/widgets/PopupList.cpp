/*
 * Runs a list box as a manager's pop-up, from placement to closing. Open sizes the box to its
 * lines, finds a place for it, hands it to the manager and takes the focus. Closing is requested
 * through the manager, and RemovedFromManager then clears the open state, gives the focus back and
 * reports ListClosed, so that work sits in one place whatever caused the removal. Clicks and line
 * drawing from the inner list are passed on to the owner listener under this pop-up's own id.
 */
#include "VornAppFramework/widgets/PopupList.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/Listbox.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int KeyEscape = 27;
constexpr int EdgeMargin = 4;
// The list's frame: its top and bottom text insets.
constexpr int ListInsetHeight = 8;
// Added to the manager when set, removed (not deleted) when dismissed.
constexpr int PopupFlags = 3;

} // namespace

PopupList::PopupList(int popupId, ListListener* listener, DialogSkin* skin) : id(popupId), ownerListener(listener)
{
    if (skin != nullptr) {
        listbox.reset(skin->MakeListbox(0, this));
        list = listbox->list.get();
        AddWidget(listbox.get());
        return;
    }
    listbox = std::make_unique<Listbox>(0, this);
    list = listbox->list.get();
    list->SetColor(0, Color(255, 255, 255));
    list->SetColor(1, Color(0, 0, 0));
    list->SetColor(2, Color(0, 0, 0));
    list->SetColor(3, Color(255, 255, 255));
    list->SetColor(4, Color(0, 0, 128));
    list->SetColor(7, Color(0, 0, 128));
    list->SetColor(5, Color(255, 255, 255));
    AddWidget(listbox.get());
}

PopupList::~PopupList()
{
    // A pop-up destroyed while showing leaves the manager first, so the manager keeps no pointer
    // to it and the removal is handled while the members still exist.
    if (IsManagersPopup())
        manager->DismissPopupOnClick(0, 0);
    RemoveWidget(listbox.get());
}

bool PopupList::IsManagersPopup() const
{
    return manager != nullptr && manager->popup == this;
}

void PopupList::RemovedFromManager(WidgetManager* oldManager)
{
    Widget::RemovedFromManager(oldManager);
    // Clearing the flag before the calls below means that a nested removal, for instance one set
    // off by the focus change, cannot report ListClosed twice.
    if (!open)
        return;
    open = false;
    if (focusBack != nullptr && oldManager != nullptr)
        oldManager->SetFocus(focusBack);
    if (ownerListener != nullptr)
        ownerListener->ListClosed(id);
}

void PopupList::Draw(Graphics& g)
{
    if (title.Empty() || list->font == nullptr)
        return;
    g.SetColor(Color(64, 64, 128));
    g.FillRect(0, 0, width, titleHeight);
    g.SetColor(Color(0, 0, 0));
    g.DrawRect(0, 0, width - 1, titleHeight - 1);
    g.SetFont(list->font);
    g.SetColor(Color(255, 255, 255));
    // Centres the title: a text 80 wide in a width of 200 starts at 60, and an ascent of 12 in a
    // bar 20 high puts the baseline at 16.
    g.DrawString(title, (width - list->font->StringWidth(title)) / 2, (list->font->GetAscent() + titleHeight) / 2);
}

void PopupList::Resize(int newX, int newY, int newWidth, int newHeight)
{
    Widget::Resize(newX, newY, newWidth, newHeight);
}

void PopupList::LostFocus()
{
    Widget::LostFocus();
    Close();
}

void PopupList::KeyDown(int keyCode)
{
    if (keyCode == KeyEscape)
        Close();
}

void PopupList::MouseWheel(int delta)
{
    list->MouseWheel(delta);
}

void PopupList::ListClicked(int /*listId*/, int line, int clicks)
{
    // Closing first means that a listener may open this pop-up again from ListClicked without the
    // new showing being closed here.
    Close();
    if (ownerListener != nullptr)
        ownerListener->ListClicked(id, line, clicks);
}

void PopupList::ListDrawLine(Graphics& g, int /*listId*/, int line, int lineY, const DualString& text, int textX,
                             int baseline)
{
    if (ownerListener != nullptr)
        ownerListener->ListDrawLine(g, id, line, lineY, text, textX, baseline);
}

void PopupList::Open(WidgetManager* popupManager, int popupX, int popupY, int popupWidth, int popupHeight,
                     const Rect* avoid)
{
    // An earlier showing is ended before open is set; the other way round, its removal would clear
    // the flag for the new one.
    if (popupManager->popup == this)
        popupManager->DismissPopupOnClick(0, 0);
    open = true;
    const int titleSpace = title.Empty() ? 0 : titleHeight;
    // Ten lines of 15 with a 20-pixel title need 150 + 20 + 8 = 178; a popupHeight of 120 would
    // cut that to 120, leaving 100 for the list box.
    int h = std::min(popupHeight, list->GetLineCount() * list->GetLineHeight() + titleSpace + ListInsetHeight);
    listbox->Resize(0, titleSpace, popupWidth, h - titleSpace);

    int left = popupX;
    int top = popupY;
    if (left + popupWidth > popupManager->width - EdgeMargin)
        left = popupManager->width - popupWidth - EdgeMargin;
    // Applied after the right-edge shift, so a pop-up too wide for the manager keeps its left edge
    // at the margin. The same order below favours the top edge.
    left = std::max(left, EdgeMargin);
    if (top + h > popupManager->height - EdgeMargin)
        top = popupManager->height - h - EdgeMargin;
    top = std::max(top, EdgeMargin);

    if (avoid != nullptr) {
        const Rect overlap = Rect(left, top, popupWidth, h).Intersection(*avoid);
        if (overlap.width > 0 && overlap.height > 0) {
            // Moves along the axis with the smaller overlap: a wide, shallow overlap sends the
            // pop-up above avoid, or below it when there is no room above; otherwise it goes to
            // the left, or else to the right.
            if (overlap.height < overlap.width) {
                top = avoid->y - h;
                if (top < EdgeMargin)
                    top = avoid->y + avoid->height;
            } else {
                left = avoid->x - popupWidth;
                if (left < EdgeMargin)
                    left = avoid->x + avoid->width;
            }
        }
    }
    Resize(left, top, popupWidth, h);
    // Needs the page size that the list box got from its resize above.
    listbox->EnsureSelectionVisible();
    popupManager->SetPopup(this, PopupFlags);
    // Holding the focus itself brings Escape to KeyDown and lets a later focus change close the
    // pop-up through LostFocus.
    popupManager->SetFocus(this);
}

void PopupList::Close()
{
    // The check keeps a call on a hidden pop-up from dismissing some other widget's pop-up.
    if (IsManagersPopup())
        manager->DismissPopupOnClick(0, 0);
}

void PopupList::SetSelection(int line)
{
    list->SetSelect(line);
}

} // namespace Vorn
