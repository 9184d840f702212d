/*
 * Lays out, paints and drags a message box whose buttons are separate widgets in the same manager,
 * so changes of position, visibility, stacking and membership are passed on to them by hand. A
 * button release arrives in ButtonDepress, which stores the id in result, and WaitForResult runs
 * the application's loop until that field changes. Draw and GetPreferredHeight step through the
 * same header, body and footer blocks, so a change to the spacing in one has to be carried into
 * the other. Both first call EnsureDefaultFonts, because the fonts stay null until needed.
 */
#include "VornAppFramework/widgets/Dialog.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/SysFont.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/DialogListener.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>

namespace Vorn {

namespace {

bool IsForwarded(int id, bool anyButton)
{
    return anyButton || (id >= 1000 && id <= 1002);
}

std::unique_ptr<Font> CopyOf(const Font* font)
{
    // A null font clears the dialog's own one, and EnsureDefaultFonts then makes the default at
    // the next draw or measurement.
    return font != nullptr ? font->Duplicate() : nullptr;
}

std::unique_ptr<Font> MakeDefaultFont(VornAppBase* app, int pointSize)
{
    const DualString face("Arial Unicode MS");
    if (app == nullptr)
        return std::make_unique<SysFont>(face, pointSize);
    return std::make_unique<SysFont>(app, face, pointSize, 0, false, false, false);
}

} // namespace

DialogDefaults& GetDialogDefaults()
{
    // Built on the first call and shared by reference. Labels are copied when a dialog is made,
    // but reversedButtonOrder is read afresh on each layout, so changing it also affects open
    // dialogs at their next Resize.
    static DialogDefaults defaults;
    return defaults;
}

Dialog::Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool isModal,
               const DualString& header, const DualString& lines, const DualString& footer, int mode)
    : dialogListener(gVornApp), backgroundImage(componentImage), headerText(header), footerText(footer),
      bodyText(lines), buttonMode(mode), dialogId(id), modal(isModal)
{
    hasAlpha = true;
    priority = 1;
    const DialogDefaults& defaults = GetDialogDefaults();
    // Any other mode leaves both pointers null. noButton is only made together with yesButton, and
    // Resize relies on that when it returns early on a null yesButton.
    if (mode == 1 || mode == 2) {
        yesButton = std::make_unique<DialogButton>(buttonComponentImage, 1000, this);
        yesButton->label = mode == 1 ? defaults.yesLabel : defaults.okLabel;
        noButton = std::make_unique<DialogButton>(buttonComponentImage, 1001, this);
        noButton->label = mode == 1 ? defaults.noLabel : defaults.cancelLabel;
    } else if (mode == 3) {
        yesButton = std::make_unique<DialogButton>(buttonComponentImage, 1000, this);
        yesButton->label = footer;
    }
    buttonHeight = buttonComponentImage != nullptr ? buttonComponentImage->GetHeight() : 24;
    // Labels start white on a picture and black on the plain button.
    const int labelShade = buttonComponentImage != nullptr ? 255 : 0;
    const int colorRows[7][3] = {
        { 255, 255, 255 },                     // header
        { 255, 255, 0 },                       // body
        { 255, 255, 255 },                     // footer
        { labelShade, labelShade, labelShade }, // button label
        { labelShade, labelShade, labelShade }, // button label under the pointer
        { 80, 80, 80 },                        // frame fill
        { 255, 255, 255 },                     // frame outline
    };
    Widget::SetColors(colorRows, 7);
}

Dialog::~Dialog()
{
    // Each nested WaitForResult has its own state on the stack. All of them are told, and given a
    // copy of result, because they can't read the dialog's fields once this destructor has run.
    for (WaitState* state = waitState; state != nullptr; state = state->outer) {
        state->destroyed = true;
        state->result = result;
    }
}

void Dialog::AddedToManager(WidgetManager* newManager)
{
    Widget::AddedToManager(newManager);
    // The manager gets a plain pointer while the unique_ptr keeps ownership, so the buttons have
    // to leave the manager before the dialog is destroyed.
    if (yesButton != nullptr)
        newManager->AddWidget(yesButton.get());
    if (noButton != nullptr)
        newManager->AddWidget(noButton.get());
}

void Dialog::RemovedFromManager(WidgetManager* oldManager)
{
    Widget::RemovedFromManager(oldManager);
    // Uses the manager passed in, so the removal doesn't depend on what the base call leaves in
    // the manager field.
    if (yesButton != nullptr)
        oldManager->RemoveWidget(yesButton.get());
    if (noButton != nullptr)
        oldManager->RemoveWidget(noButton.get());
}

void Dialog::Update()
{
    Widget::Update();
    VornAppBase* app = App();
    if (!showOnlyWhenTop || app == nullptr || app->dialogList.empty())
        return;
    // With dialogs A and B registered in that order, A is hidden while B exists and reappears on
    // its first update after B has left the list.
    const bool top = app->dialogList.back() == this;
    if (top != visible)
        SetVisible(top);
}

void Dialog::EnsureDefaultFonts()
{
    VornAppBase* app = App();
    if (headerFont == nullptr)
        headerFont = MakeDefaultFont(app, 14);
    if (linesFont == nullptr)
        linesFont = MakeDefaultFont(app, 12);
}

void Dialog::Draw(Graphics& g)
{
    EnsureDefaultFonts();
    if (drawBackground)
        DrawBackground(g);
    const int left = frameInsets.left + innerInsets.left;
    const int right = frameInsets.right + innerInsets.right;
    int lineY = frameInsets.top + innerInsets.top;
    if (!headerText.Empty()) {
        // Text is placed by its baseline, so the ascent is added for drawing and taken off again
        // afterwards. With lineY 24, padding 2, ascent 12, height 16 and gap 10, the baseline is
        // 34 and the body starts at 48.
        lineY = lineY - headerFont->GetAscentPadding() + headerFont->GetAscent();
        g.SetFont(headerFont.get());
        g.SetColor(GetColor(0));
        WriteCenteredLine(g, lineY, headerText);
        lineY = lineY - headerFont->GetAscent() + headerFont->GetHeight() + headerGap;
    }
    g.SetFont(linesFont.get());
    g.SetColor(GetColor(1));
    // The return value is the height used, which moves lineY to the footer. The wrap width must
    // equal the one in GetPreferredHeight, or the lines would break differently from the measured
    // ones; a width of 300 with insets of 24 gives 248.
    lineY += WriteWordWrapped(g, Rect(left + 2, lineY, width - right - left - 4, 0), bodyText,
                              linesFont->GetLineSpacing() + linesExtraSpacing, linesJustify);
    if (!footerText.Empty() && buttonMode != 3) {
        lineY += headerFont->GetLineSpacing() + 8;
        g.SetFont(headerFont.get());
        g.SetColor(GetColor(2));
        WriteCenteredLine(g, lineY, footerText);
    }
}

void Dialog::DrawBackground(Graphics& g)
{
    // Only the frame insets bound the picture; the inner insets keep the text away from its
    // border.
    const Rect area(frameInsets.left, frameInsets.top, width - frameInsets.left - frameInsets.right,
                    height - frameInsets.top - frameInsets.bottom);
    if (backgroundImage != nullptr) {
        if (stretchBackground)
            g.DrawImage(backgroundImage, area, Rect(0, 0, backgroundImage->GetWidth(), backgroundImage->GetHeight()));
        else
            g.DrawImageBox(area, backgroundImage);
        return;
    }
    g.SetColor(GetColor(6));
    // The plain frame uses fixed distances and ignores frameInsets.
    g.DrawRect(12, 12, width - 25, height - 25);
    g.SetColor(GetColor(5));
    g.FillRect(13, 13, width - 26, height - 26);
    g.SetColor(Color(0, 0, 0, 128));
    // The right-hand shadow ends at height - 12, exactly where the bottom one begins, so the
    // half-transparent strips don't overlap and darken the corner twice.
    g.FillRect(width - 12, 24, 12, height - 36);
    g.FillRect(24, height - 12, width - 24, 12);
}

void Dialog::ZOrderChanged()
{
    Widget::ZOrderChanged();
    if (manager == nullptr)
        return;
    // Raising the dialog alone would leave it covering its own buttons, since they are its
    // siblings in the manager.
    if (yesButton != nullptr)
        manager->PutInFront(yesButton.get(), this);
    if (noButton != nullptr)
        manager->PutInFront(noButton.get(), this);
}

void Dialog::SetVisible(bool show)
{
    if (show == visible)
        return;
    Widget::SetVisible(show);
    if (yesButton != nullptr)
        yesButton->SetVisible(show);
    if (noButton != nullptr)
        noButton->SetVisible(show);
}

void Dialog::SetColor(int index, const Color& color)
{
    Widget::SetColor(index, color);
    if (index != 3 && index != 4)
        return;
    // Dialog colours 3 and 4 become the buttons' colours 0 and 1.
    for (DialogButton* button : { yesButton.get(), noButton.get() })
        if (button != nullptr)
            button->SetColor(index - 3, color);
}

void Dialog::SetButtonFont(const Font* font)
{
    if (yesButton != nullptr)
        yesButton->SetFont(font);
    if (noButton != nullptr)
        noButton->SetFont(font);
}

void Dialog::SetHeaderFont(const Font* font)
{
    headerFont = CopyOf(font);
}

void Dialog::SetLinesFont(const Font* font)
{
    linesFont = CopyOf(font);
}

void Dialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    // Must come first, because the layout below reads the new x, y, width and height. Button
    // positions include x and y as they are in the manager's coordinates.
    Widget::Resize(newX, newY, newWidth, newHeight);
    if (yesButton == nullptr)
        return;
    const int left = frameInsets.left + innerInsets.left;
    const int right = frameInsets.right + innerInsets.right;
    const int bottom = frameInsets.bottom + innerInsets.bottom;
    const int rowTop = y + height - bottom - buttonHeight;
    if (noButton != nullptr) {
        // With width 300, insets of 24, no side margin and a gap of 8, each button is 122 wide;
        // they start at x + 24 and x + 154, and the second ends at x + 276.
        const int w = (width - 2 * buttonSideMargin - right - left - buttonGap) / 2;
        yesButton->Resize(x + left + buttonSideMargin, rowTop, w, buttonHeight);
        noButton->Resize(yesButton->x + w + buttonGap, rowTop, w, buttonHeight);
        // The swap follows a fresh layout with yesButton on the left, so repeated resizing doesn't
        // flip the order back and forth.
        ApplyButtonOrder(yesButton.get(), noButton.get());
    } else if (singleButtonMinWidth > 0) {
        // For a minimum of 120, a label 40 wide and a margin of 50, the width is 120; a label 100
        // wide gives 150. The label is measured here, so a later font or label change needs
        // another Resize.
        const int w = std::max(singleButtonMinWidth, yesButton->GetLabelWidth() + singleButtonLabelMargin);
        yesButton->Resize(x + left + (width - right - left - w) / 2, rowTop, w, buttonHeight);
    } else {
        yesButton->Resize(x + left, rowTop, width - right - left, buttonHeight);
    }
}

void Dialog::ApplyButtonOrder(DialogButton* first, DialogButton* second)
{
    if (!GetDialogDefaults().reversedButtonOrder || first == nullptr || second == nullptr)
        return;
    // Copied before the first button takes over the second one's rectangle, otherwise both would
    // end up in the same place.
    const Rect firstRect = first->GetRect();
    first->ResizeRect(second->GetRect());
    second->ResizeRect(firstRect);
}

DialogButton* Dialog::GetLeftButton()
{
    // A lone button is returned as both the left and the right one; without buttons both getters
    // return null.
    if (GetDialogDefaults().reversedButtonOrder && noButton != nullptr)
        return noButton.get();
    return yesButton.get();
}

DialogButton* Dialog::GetRightButton()
{
    if (GetDialogDefaults().reversedButtonOrder || noButton == nullptr)
        return yesButton.get();
    return noButton.get();
}

int Dialog::GetPreferredHeight(int forWidth)
{
    EnsureDefaultFonts();
    const int left = frameInsets.left + innerInsets.left;
    const int right = frameInsets.right + innerInsets.right;
    int total = frameInsets.top + innerInsets.top + frameInsets.bottom + innerInsets.bottom;
    // Tells whether a block above has been counted, so that a gap is only added between blocks.
    // With vertical insets adding up to 48, a header of 14, a gap of 10, a body of 30 and buttons
    // 24 high, the total is 48 + 14 + 10 + 30 + 8 + 24 + 8 = 142.
    bool counted = false;
    if (!headerText.Empty()) {
        total += headerFont->GetHeight() - headerFont->GetAscentPadding();
        counted = true;
    }
    if (!bodyText.Empty()) {
        if (counted)
            total += headerGap;
        Graphics measure;
        measure.SetFont(linesFont.get());
        total += GetWordWrappedHeight(measure, forWidth - right - left - 4, bodyText,
                                      linesFont->GetLineSpacing() + linesExtraSpacing);
        counted = true;
    }
    if (!footerText.Empty() && buttonMode != 3) {
        if (counted)
            total += 8;
        total += headerFont->GetLineSpacing();
        counted = true;
    }
    if (yesButton != nullptr) {
        if (counted)
            total += 8;
        // Resize anchors the buttons to the bottom inset, so this last 8 also ends up between the
        // text and the buttons.
        total += buttonHeight + 8;
    }
    return total;
}

bool Dialog::IsModal()
{
    return modal;
}

// The wait state lives on this frame while the dialog points at it; when the loop deletes the
// dialog the pointer goes with it, which GCC's optimiser cannot see.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
int Dialog::WaitForResult(bool kill)
{
    VornAppBase* app = App();
    WaitState state;
    // Waits on the same dialog form a chain through outer. They share result, so one released
    // button ends them all.
    state.outer = waitState;
    waitState = &state;
    // The loop may delete this dialog (a close queued inside it is carried out there): after each
    // pass the wait state says whether it still exists before anything of it is touched.
    while (app != nullptr && !app->shutdown && !state.destroyed && manager != nullptr && result == NoResult) {
        // A false return ends the wait early, and the answer may then still be NoResult.
        if (!app->UpdateAppUntilChange())
            break;
    }
    // No member may be touched here, not even waitState, so the answer comes from the copy the
    // destructor left on this frame.
    if (state.destroyed)
        return state.result;
    waitState = state.outer;
    // Read before KillDialog, which may delete this object. Nothing here resets result, so another
    // wait on the same dialog returns the old answer at once unless the caller sets NoResult
    // first.
    const int32_t answer = result;
    if (kill && app != nullptr)
        app->KillDialog(dialogId);
    return answer;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void Dialog::ButtonPress(int id)
{
    if (IsForwarded(id, forwardAnyButton) && dialogListener != nullptr)
        dialogListener->DialogButtonPress(dialogId, id);
}

void Dialog::ButtonDepress(int id)
{
    if (!IsForwarded(id, forwardAnyButton))
        return;
    // Stored before the listener is called, so the listener already sees the answer, and no member
    // is used after the call in case the listener closes the dialog.
    result = id;
    if (dialogListener != nullptr)
        dialogListener->DialogButtonDepress(dialogId, id);
}

void Dialog::KeyChar(char16_t character)
{
    if (keyTarget != nullptr)
        keyTarget->KeyChar(character);
}

void Dialog::KeyDown(int keyCode)
{
    if (keyTarget != nullptr)
        keyTarget->KeyDown(keyCode);
}

void Dialog::MouseDown(int mouseX, int mouseY, int button, int /*clickCount*/)
{
    if (!dragAllowed || button != 0)
        return;
    if (VornAppBase* app = App(); app != nullptr)
        app->SetCursor(2);
    beingDragged = true;
    // The grab point is relative to the dialog's corner, like the mouse coordinates in MouseDrag.
    dragGrabX = mouseX;
    dragGrabY = mouseY;
}

void Dialog::MouseUp(int /*mouseX*/, int /*mouseY*/, int /*button*/, int /*clickCount*/)
{
    if (!beingDragged)
        return;
    if (VornAppBase* app = App(); app != nullptr)
        app->SetCursor(0);
    beingDragged = false;
}

void Dialog::MouseDrag(int mouseX, int mouseY)
{
    if (!beingDragged || manager == nullptr)
        return;
    // At x 100, grabbed at 30 with the pointer now at 45, the dialog goes to 115. In a manager 800
    // wide, a dialog 300 wide with bounds of -8 is held between -8 and 508.
    int newX = x - dragGrabX + mouseX;
    int newY = y - dragGrabY + mouseY;
    if (newX < dragBounds.left)
        newX = dragBounds.left;
    else if (newX + width > manager->width - dragBounds.right)
        newX = manager->width - dragBounds.right - width;
    if (newY < dragBounds.top)
        newY = dragBounds.top;
    else if (newY + height > manager->height - dragBounds.bottom)
        newY = manager->height - dragBounds.bottom - height;
    // The grab point follows the pointer, but stays inside the dialog.
    dragGrabX = std::clamp(x - newX + mouseX, 8, std::max(8, width - 9));
    // A free move gives the old grab value back. When an edge stops the dialog, the value shifts
    // with the pointer, so the dialog follows as soon as the pointer turns round. The inner max
    // keeps the upper limit from falling below 8 in a tiny dialog, which std::clamp doesn't allow.
    dragGrabY = std::clamp(y - newY + mouseY, 8, std::max(8, height - 9));
    // Comes last because the grab point above is worked out from the old x and y.
    Move(newX, newY);
}

} // namespace Vorn
