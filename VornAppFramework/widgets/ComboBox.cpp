/*
 * Shows the selected line of a pop-up list and opens or closes that list on a press. The box is
 * the pop-up's listener: it takes over a clicked line, copies it into the optional edit field, and
 * passes list events on to its owner under its own id. The update in which the pop-up closed is
 * remembered, so that the same press does not open it again.
 */
#include "VornAppFramework/widgets/ComboBox.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/widgets/EditWidget.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/PopupList.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int DefaultColors[3][3] = {
    { 255, 255, 255 }, // background
    { 0, 0, 0 },       // outline and arrow
    { 0, 0, 0 },       // text
};

} // namespace

ComboBox::ComboBox(int comboId, ListListener* listener, DialogSkin* skin) : ownerListener(listener), id(comboId)
{
    doFinger = true;
    Widget::SetColors(DefaultColors, 3);
    popup = std::make_unique<PopupList>(0, this, skin);
    const Font* font = popup->list->font;
    // The list's font sets the height, with 4 pixels to spare: a font 14 high gives 18, and no
    // font gives 4.
    height = (font != nullptr ? font->GetHeight() : 0) + 4;
}

ComboBox::~ComboBox()
{
    // The pop-up was given this box as its listener, so it goes first, while the box's members
    // still exist.
    popup.reset();
    RemoveAllWidgets(true, false);
}

int ComboBox::TextAreaWidth() const
{
    // A width of 200 with a button 20 wide and a gap of 2 leaves 178.
    return button != nullptr && buttonArea ? width - button->width - gap : width;
}

void ComboBox::Resize(int newX, int newY, int newWidth, int newHeight)
{
    // Must come first: the positions below are worked out from the updated width and height.
    Widget::Resize(newX, newY, newWidth, newHeight);
    if (button != nullptr)
        button->Move(width - button->width, (height - button->height) / 2);
    if (edit != nullptr)
        edit->Resize(0, insets.top, TextAreaWidth(), height - insets.bottom - insets.top);
}

void ComboBox::Draw(Graphics& g)
{
    const int area = TextAreaWidth();
    if (backgroundImage != nullptr) {
        if (edit == nullptr || edit->backgroundImage == nullptr)
            g.DrawImageBox(Rect(0, 0, area, height), backgroundImage);
    } else {
        g.SetColor(GetColor(0));
        g.FillRect(0, 0, width, height);
    }
    Font* font = popup->list->font;
    if (edit == nullptr && font != nullptr && selected >= 0 && selected < popup->list->GetLineCount()) {
        // A copy takes the clipping, so the outline and arrow drawn through g afterwards are not
        // cut off.
        Graphics textG(g);
        textG.ClipRect(insets.left, 0, area - insets.right - insets.left, height);
        const DualString text = GetSelectedText();
        // Centred between the insets, but not left of the left one: with an area of 178 and insets
        // of 4, text 100 wide starts at 39, and text 200 wide starts at 4 and is clipped on the
        // right.
        const int textX = std::max((insets.left + area - insets.right - font->StringWidth(text)) / 2, insets.left);
        textG.SetFont(font);
        textG.SetColor(GetColor(2));
        textG.DrawString(text, textX, (height - font->GetHeight()) / 2 + font->GetAscent());
    }
    if (backgroundImage == nullptr) {
        g.SetColor(GetColor(1));
        g.DrawRect(0, 0, width - 1, height - 1);
    }
    if (button == nullptr)
        DrawArrow(g);
}

void ComboBox::DrawArrow(Graphics& g)
{
    if (!buttonArea)
        return;
    g.SetColor(GetColor(1));
    // A small downward triangle: rows of 7, 5, 3 and 1 pixels.
    for (int row = 0; row < 4; ++row)
        g.FillRect(width - 12 + row, height / 2 - 2 + row, 7 - 2 * row, 1);
}

void ComboBox::MouseDownClicks(int /*mouseX*/, int /*mouseY*/, int /*clicks*/)
{
    // The press that has just dismissed the pop-up must not reopen it.
    if (updateCount == closedAt)
        return;
    VornAppBase* app = manager != nullptr ? manager->app : nullptr;
    if (clickSound != -1 && app != nullptr)
        app->PlaySample(clickSound);
    TogglePopup();
}

// The separate button uses the same closing guard as a press on the box, but plays no sound.
void ComboBox::ButtonPress(int /*buttonId*/)
{
    if (updateCount != closedAt)
        TogglePopup();
}

void ComboBox::TogglePopup()
{
    if (popup->open) {
        popup->Close();
        return;
    }
    if (manager == nullptr)
        return;
    const Point at = GetAbsPos();
    // The box grown by popupOffset above and below: at y 100 with height 20 and offset 2 it spans
    // 98 to 122, and the pop-up is asked to open at 122.
    const Rect avoid(at.x, at.y - popupOffset, width, height + 2 * popupOffset);
    popup->Open(manager, at.x, at.y + height + popupOffset, width, popupHeight, &avoid);
}

DualString ComboBox::GetSelectedText()
{
    if (selected >= 0 && selected < popup->list->GetLineCount())
        return popup->list->GetLine(selected);
    return {};
}

void ComboBox::ListClicked(int /*listId*/, int line, int clicks)
{
    MarkDirty();
    // Set before the edit field is filled, because GetSelectedText reads it. The owner is told
    // last, when the box is up to date and none of its members are needed any more.
    selected = line;
    popup->SetSelection(line);
    if (edit != nullptr && copyToEdit) {
        edit->SetText(GetSelectedText(), true, true);
        if (manager != nullptr)
            manager->SetFocus(edit);
    }
    if (ownerListener != nullptr)
        ownerListener->ListClicked(id, line, clicks);
}

void ComboBox::ListClosed(int /*listId*/)
{
    closedAt = updateCount;
    if (ownerListener != nullptr)
        ownerListener->ListClosed(id);
}

void ComboBox::ListDrawLine(Graphics& g, int /*listId*/, int line, int lineY, const DualString& text, int textX,
                            int baseline)
{
    if (ownerListener != nullptr)
        ownerListener->ListDrawLine(g, id, line, lineY, text, textX, baseline);
}

} // namespace Vorn
