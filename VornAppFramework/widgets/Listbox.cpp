/*
 * Joins a list and a scrollbar into one framed box and keeps their geometry in step. The bar
 * reports its movement to the list, and the list holds a pointer back to the bar, so each can
 * update the other. Resizing lays out both children from the box's size. The frame is drawn either
 * in Draw or, through the overlay child that is added last, in DrawOverlay, depending on
 * frameOnTop.
 */
#include "VornAppFramework/widgets/Listbox.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/ImageFont.h"
#include "VornAppFramework/graphics/ImageFontStateScope.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/ScrollbarWidget.h"

namespace Vorn {

SimpleOverlayDraw::SimpleOverlayDraw(Widget* overlayOwner) : owner(overlayOwner)
{
    clip = false;
}

void SimpleOverlayDraw::Draw(Graphics& g)
{
    // Shifts the origin from this child back to its owner, so DrawOverlay works in the owner's
    // coordinates; the opposite shift afterwards restores it for later drawing.
    g.Translate(-x, -y);
    owner->DrawOverlay(g);
    g.Translate(x, y);
}

Listbox::Listbox(int listId, ListListener* listListener, DialogSkin* skin)
{
    if (skin != nullptr) {
        frameImage = skin->listboxImage.object;
        list.reset(skin->MakeListWidget(listId, listListener));
        scrollbar.reset(skin->MakeScrollbar(0, list.get()));
    } else {
        list = std::make_unique<ListWidget>(listId, GetDebugFont(), listListener);
        scrollbar = std::make_unique<ScrollbarWidget>(0, list.get());
        scrollbar->Resize(0, 0, 16, 0);
    }
    scrollbar->SetAutoHide(true);
    list->scrollbar = scrollbar.get();
    scrollbarWidth = scrollbar->width;
    overlay = std::make_unique<SimpleOverlayDraw>(this);
    AddWidget(list.get());
    AddWidget(scrollbar.get());
    AddWidget(overlay.get());
}

Listbox::~Listbox()
{
    // The children are detached while they still exist; the unique_ptr members delete them after
    // this body, before the base destructor runs.
    RemoveWidget(overlay.get());
    RemoveWidget(scrollbar.get());
    RemoveWidget(list.get());
}

void Listbox::Draw(Graphics& g)
{
    if (frameImage != nullptr && !frameOnTop)
        g.DrawImageBox(Rect(0, 0, width, height), frameImage);
}

void Listbox::DrawOverlay(Graphics& g)
{
    if (frameImage != nullptr && frameOnTop)
        g.DrawImageBox(Rect(0, 0, width, height), frameImage);
}

void Listbox::Resize(int newX, int newY, int newWidth, int newHeight)
{
    Widget::Resize(newX, newY, newWidth, newHeight);
    LayoutChildren();
    // The list's new page size may have shown or hidden the scrollbar.
    if (list->width != GetListRect().width)
        LayoutChildren();
}

void Listbox::MouseWheel(int delta)
{
    list->MouseWheel(delta);
}

Rect Listbox::GetListRect()
{
    // With a box 200 wide, listRect.x 4 and listRect.width -4, the list is 200 - 4 - 4 = 192 wide,
    // or 176 while a 16-pixel bar shows.
    Rect rect(listRect.x, listRect.y, width + listRect.width - listRect.x, height + listRect.height - listRect.y);
    if (scrollbar->visible)
        rect.width -= scrollbarWidth;
    return rect;
}

void Listbox::LayoutChildren()
{
    const Rect rect = GetListRect();
    list->Resize(rect.x, rect.y, rect.width, rect.height);
    const int barWidth = scrollbar->width;
    scrollbar->ResizeScrollbar(width + scrollbarRect.x - barWidth, scrollbarRect.y, barWidth,
                               height + scrollbarRect.height - scrollbarRect.y);
}

void Listbox::EnsureLineVisible(int line)
{
    if (line < 0)
        return;
    const double value = scrollbar->value;
    const double page = list->pageSize;
    if (line < value || line >= value + page - 1)
        scrollbar->SetValue(line - page * 0.5);
}

void Listbox::EnsureSelectionVisible()
{
    EnsureLineVisible(list->selected);
}

} // namespace Vorn
