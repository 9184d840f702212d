#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/widgets/ListListener.h"
#include "VornAppFramework/widgets/Widget.h"

#include <memory>

namespace Vorn {

class DialogSkin;
class Graphics;
class Image;
class ListWidget;
class ScrollbarWidget;

// A child that draws its owner's overlay after the owner's other children. It stays 0 x 0 at
// the owner's origin, so the pointer never hits it.
class SimpleOverlayDraw : public Widget {
public:
    explicit SimpleOverlayDraw(Widget* overlayOwner);

    void Draw(Graphics& g) override;

    // Not owned; the owner outlives its child.
    Widget* owner = nullptr;
};

// A framed list: a list with a vertical scrollbar at its right edge that hides itself while
// every line fits, and an optional frame image drawn over both. With a skin, the frame image,
// the list and the scrollbar come from the skin; without one the list uses the small debug font
// and the scrollbar is a plain one 16 pixels wide. The list, the scrollbar and the overlay are
// children it owns; the frame image and the skin are not owned and must outlive the box.
class Listbox : public Widget, public ListListener {
public:
    Listbox(int listId, ListListener* listListener, DialogSkin* skin = nullptr);
    ~Listbox() override;

    void Draw(Graphics& g) override;
    void DrawOverlay(Graphics& g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void MouseWheel(int delta) override;

    // The list's place: listRect's x and y, its width and height added to the box's size, less
    // the scrollbar's width while it shows.
    Rect GetListRect();
    void LayoutChildren();
    // Centres a line outside the view (the scrollbar clamps); nothing for a negative line.
    void EnsureLineVisible(int line);
    void EnsureSelectionVisible();

    Image* frameImage = nullptr;
    bool frameOnTop = true;
    std::unique_ptr<ListWidget> list;
    Rect listRect;
    int scrollbarWidth = 0;
    std::unique_ptr<ScrollbarWidget> scrollbar;
    // x is an offset from the right edge, y and height as for the list; width is not used.
    Rect scrollbarRect;

private:
    std::unique_ptr<SimpleOverlayDraw> overlay;
};

} // namespace Vorn
