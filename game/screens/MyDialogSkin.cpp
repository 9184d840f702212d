/*
 * Gives dialog widgets the game's pictures, colours and offsets, and draws the decoration of a
 * dialog. The maker methods let the base skin build a widget and then adjust it; only the
 * scrollbar is put together here from the start. InitDialog sets a dialog's insets and colours,
 * hangs a companion object on it and widens it to its header. After that the companion works on
 * its own dialog: Resize picks sparkle positions, Update runs the timers, and DrawBefore paints.
 * Its sparkleCountdown decides whether Resize may still scatter random sparkles.
 */
#include "game/screens/MyDialogSkin.h"

#include "game/app/MyApp.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/EditWidget.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/Listbox.h"
#include "VornAppFramework/widgets/ScrollbuttonWidget.h"
#include "VornAppFramework/widgets/SimpleCheckbox.h"
#include "VornAppFramework/widgets/SimpleDialog.h"
#include "VornAppFramework/widgets/SimpleLabel.h"
#include "VornAppFramework/widgets/SimpleScrollbar.h"

#include <algorithm>
#include <utility>

namespace Vorn {

namespace {

const Color LabelColour(0x49, 0x47, 0x44);
const Color DarkOutline(0x38, 0x38, 0x38);
constexpr int32_t MapDialogId = 7;
// The player-name dialog, which blinks nothing.
constexpr int32_t NameDialogId = 1;
constexpr double ButtonFadeSpeed = 0.2;
constexpr int32_t ScreenWidth = 800;
constexpr int32_t HeaderMargin = 80;
constexpr int32_t RoboGap = 15;
constexpr int32_t RoboY = 40;
constexpr int32_t SparkleMinWidth = 161;
constexpr int32_t SparkleMinHeight = 181;
constexpr int32_t SparkleCells = 6;
constexpr int32_t ArrowHeight = 22;
// A lone button stands centred, at least this wide and its label this much wider.
constexpr int32_t SingleButtonMinWidth = 200;
constexpr int32_t SingleButtonLabelMargin = 50;

} // namespace

MyDialogSkin::MyDialogSkin()
{
    Fill(dialogImage, IMAGE_DIALOG_BACK, false);
    Fill(dialogButtonImage, IMAGE_DIALOG_BUTTON, false);
    Fill(sliderTrackImage, IMAGE_SLIDER_BAR, false);
    Fill(sliderThumbImage, IMAGE_SLIDER, false);
    Fill(checkboxImage, IMAGE_CHECKBOX, false);
    Fill(listboxImage, IMAGE_DIALOG_INNER_WINDOW, false);
    Fill(bodyFont, FONT_SMALL, false);
    Fill(widgetFont, FONT_LABEL, false);
    Fill(titleFont, FONT_TITLE, false);
    buttonClickSoundId = SOUND_BUTTON_CLICK;
}

DialogButton* MyDialogSkin::MakeButton(int id, ButtonListener* listener, const DualString& label, const Font* font)
{
    // Localized text gets the smaller label font, but only when the caller named no font and the
    // skin isn't using the big button picture. A font passed in is kept.
    if (LocalizeFlag && font == nullptr && dialogButtonImage.object != IMAGE_DIALOG_BUTTON_BIG)
        font = FONT_LABEL_SMALL;
    DialogButton* button = DialogSkin::MakeButton(id, listener, label, font);
    button->SetColor(0, Color(255, 255, 255));
    button->SetColor(1, Color(255, 255, 255));
    button->SetColor(6, Color(0xA0, 0xA0, 0xA0));
    // The hover picture fades in and out over five updates; pressed, the face sinks two pixels.
    button->overAlphaFadeOutSpeed = ButtonFadeSpeed;
    button->overAlphaFadeInSpeed = ButtonFadeSpeed;
    button->downOffsetX = 0;
    button->downOffsetY = 2;
    button->textOffsetY = -3;
    return button;
}

SimpleCheckbox* MyDialogSkin::MakeCheckbox(const DualString& label, int id, CheckboxListener* listener)
{
    SimpleCheckbox* box = DialogSkin::MakeCheckbox(label, id, listener);
    box->labelColor = LabelColour;
    return box;
}

EditWidget* MyDialogSkin::MakeEditWidget(int id, EditListener* listener)
{
    EditWidget* edit = DialogSkin::MakeEditWidget(id, listener);
    // Taller than the framework's by 8: the typed line keeps clear of the frame above and below.
    edit->Resize(edit->x, edit->y, edit->width, edit->height + 8);
    edit->backgroundImage = IMAGE_EDITBORDER;
    edit->insets = Insets(edit->insets.left + 2, edit->insets.top + 2, edit->insets.right + 2, edit->insets.bottom + 2);
    return edit;
}

SimpleLabel* MyDialogSkin::MakeLabel(const DualString& text, const Font* font)
{
    SimpleLabel* label = DialogSkin::MakeLabel(text, font);
    label->textColor = LabelColour;
    return label;
}

Listbox* MyDialogSkin::MakeListbox(int id, ListListener* listener)
{
    Listbox* box = DialogSkin::MakeListbox(id, listener);
    box->frameOnTop = false;
    box->scrollbarRect = Rect(-11, 10, 0, -12);
    box->listRect = Rect(9, 10, -11, -12);
    return box;
}

ListWidget* MyDialogSkin::MakeListWidget(int id, ListListener* listener)
{
    ListWidget* list = DialogSkin::MakeListWidget(id, listener);
    const Color red(0xA0, 0x00, 0x00);
    list->SetColor(2, red);
    list->SetColor(3, Color(0, 0, 0));
    list->SetColor(4, red);
    list->SetColor(5, Color(255, 255, 255));
    list->SetColor(6, Color(255, 255, 255));
    return list;
}

ScrollbarWidget* MyDialogSkin::MakeScrollbar(int id, ScrollListener* listener)
{
    auto* bar = new SimpleScrollbar(id, listener);
    Image* track = IMAGE_SCROLLBAR_BAR;
    // Without a track picture the bar falls back to 16 wide, so the arrow buttons and offsets
    // below still get a usable width.
    const int32_t barWidth = track != nullptr ? track->GetWidth() : 16;
    bar->trackImage = track;
    bar->thumbImage = IMAGE_SCROLLBAR_THUMB;
    bar->upButtonRect = Rect(0, 0, barWidth, ArrowHeight);
    // Counted from the bar's bottom.
    bar->downButtonRect = Rect(0, -ArrowHeight, barWidth, ArrowHeight);
    // The insets equal the arrow height at both ends: a bar 200 high has its track from 22 to 178.
    bar->trackInsets = Insets(0, ArrowHeight, 0, ArrowHeight);
    bar->endInsets = Insets(0, ArrowHeight, 0, ArrowHeight);
    for (auto [arrow, picture] : { std::pair<ScrollbuttonWidget*, Image*>(bar->beforeArrow, IMAGE_SCROLLBAR_UPARROW),
                                   std::pair<ScrollbuttonWidget*, Image*>(bar->afterArrow, IMAGE_SCROLLBAR_DOWNARROW) }) {
        // A missing arrow or picture skips just that arrow; the other one is still set up.
        if (arrow == nullptr || picture == nullptr)
            continue;
        arrow->buttonImage = picture;
        // The arrow sits in the middle of its button and moves down a pixel while pressed.
        arrow->imageOffsetX = (barWidth - picture->GetWidth()) / 2;
        arrow->imageOffsetY = (ArrowHeight - picture->GetHeight()) / 2;
        arrow->downOffsetY = 1;
    }
    // Only the width is settled here; the height stays 0 until the bar is sized again.
    bar->ResizeScrollbar(0, 0, barWidth, 0);
    return bar;
}

void MyDialogSkin::InitDialog(SimpleDialog* dialog)
{
    // The companion keeps a reference to the dialog, so it must not be used after the dialog is
    // gone.
    dialog->skinInst = new MyDialogSkinInst(*dialog);
    dialog->innerInsets = Insets(48, 48, 48, 36);
    dialog->linesJustify = 0;
    dialog->linesExtraSpacing = 0;
    dialog->singleButtonMinWidth = SingleButtonMinWidth;
    dialog->singleButtonLabelMargin = SingleButtonLabelMargin;
    dialog->SetColor(0, Color(255, 255, 255));
    dialog->SetColor(1, LabelColour);
    // The companion draws the background under its robots and sparkles.
    dialog->drawBackground = false;
    // Comes after the insets are set, because the wanted width includes them: header width + 48 +
    // 48 + 80. A header wider than 624 therefore passes the 800 limit.
    FitHeader(*dialog, false);
}

void MyDialogSkin::FitHeader(SimpleDialog& dialog, bool menuFont)
{
    if (dialog.headerFont == nullptr || dialog.headerText.Empty())
        return;
    const int32_t wanted = dialog.headerFont->StringWidth(dialog.headerText) + dialog.innerInsets.left +
                           dialog.innerInsets.right + HeaderMargin;
    // Changing the font changes the header's width, so the fit is worked out again. Passing true
    // blocks a second change, which ends the recursion after one step; a header still too wide
    // then makes the dialog wider than the screen.
    if (wanted > ScreenWidth && FONT_MAINMENU_BUTTON != nullptr && !menuFont) {
        dialog.SetHeaderFont(FONT_MAINMENU_BUTTON);
        dialog.headerFont->SetLayerColor("Outline", DarkOutline);
        FitHeader(dialog, true);
        return;
    }
    // Only ever widens. The left edge stays put, so the extra width goes to the right and centring
    // is left to whoever places the dialog.
    if (dialog.width < wanted)
        dialog.Resize(dialog.x, dialog.y, wanted, dialog.height);
}

// Starting from the owner's present size means that a first Resize to that same size scatters
// nothing. Here sparkleCountdown acts as a switch: above 0 Resize may place random sparkles, at 0
// it may not, which is how the map dialog starts.
MyDialogSkinInst::MyDialogSkinInst(SimpleDialog& owner)
    : lastWidth(owner.width)
    , lastHeight(owner.height)
    , sparkleCountdown(owner.dialogId == MapDialogId ? 0 : 5)
    , dialog(owner)
{
}

void MyDialogSkinInst::Update()
{
    if (dialog.dialogId == NameDialogId || dialog.dialogId == MapDialogId || gVornApp == nullptr)
        return;
    // Only the first of the open dialogs (the one opened first) blinks.
    if (gVornApp->dialogList.empty() || gVornApp->dialogList.front() != &dialog)
        return;
    // Each timer's Update stands left of the || so that it runs even when an earlier timer has
    // already switched; the other way round the second timer would be skipped.
    bool changed = false;
    for (BlinkTimer& timer : blinkTimers)
        changed = timer.Update() || changed;
    if (changed)
        dialog.MarkDirty();
}

void MyDialogSkinInst::DrawBefore(Graphics& g)
{
    // InitDialog turned off the dialog's own background, so it has to be drawn here, first, or it
    // would cover the sparkles and robots. Sparkles come before the header checks, so a dialog
    // without a header still shows them.
    dialog.DrawBackground(g);
    if (Image* sparkle = IMAGE_DIALOG_SPARKLE) {
        for (const Sparkle& s : sparkles) {
            const Rect cell = sparkle->GetCelRect(s.cell);
            g.DrawImage(sparkle, s.x - cell.width / 2, s.y - cell.height / 2, cell);
        }
    }
    if (dialog.headerText.Empty() || dialog.dialogId == MapDialogId || dialog.headerFont == nullptr)
        return;
    Image* left = IMAGE_DIALOG_ROBO_LEFT;
    Image* right = IMAGE_DIALOG_ROBO_RIGHT;
    if (left == nullptr || right == nullptr)
        return;
    const int32_t headerWidth = dialog.headerFont->StringWidth(dialog.headerText);
    const int32_t headerX = (dialog.width - headerWidth) / 2;
    // The robots stand beside the header line and keep out of the text below it.
    const int32_t tallest = dialog.frameInsets.top + dialog.innerInsets.top + dialog.headerFont->GetHeight() +
                            dialog.headerGap / 2 - RoboY;
    for (const auto& [picture, toRight] : { std::pair<Image*, bool>(left, false), std::pair<Image*, bool>(right, true) }) {
        const int32_t pictureHeight = picture->GetHeight();
        const int32_t drawnHeight = std::min(pictureHeight, std::max(tallest, 1));
        // Multiplies before dividing, since integer division first would lose the scale. A 120 by
        // 200 picture limited to 100 high becomes 120 * 100 / 200 = 60 wide.
        const int32_t drawnWidth = picture->GetWidth() * drawnHeight / std::max(pictureHeight, 1);
        // In a dialog 500 wide with a header of 200, headerX is 150: a robot 60 wide stands at 75
        // on the left, and the right one starts at 365.
        const int32_t robotX = toRight ? headerX + headerWidth + RoboGap : headerX - drawnWidth - RoboGap;
        g.DrawImage(picture, Rect(robotX, RoboY, drawnWidth, drawnHeight),
                    Rect(0, 0, picture->GetWidth(), pictureHeight));
    }
}

// Nothing goes on top of the widgets; all decoration belongs to DrawBefore.
void MyDialogSkinInst::DrawAfter(Graphics& /*g*/) {}

void MyDialogSkinInst::Resize(int /*x*/, int /*y*/, int width, int height)
{
    // A mere move keeps the sparkles where they are; only a new size draws new positions.
    if (width == lastWidth && height == lastHeight)
        return;
    lastWidth = width;
    lastHeight = height;
    if (sparkleCountdown <= 0)
        return;
    // Cleared before the size test, so a dialog that shrinks below the minimum loses its old
    // sparkles instead of keeping them outside its new bounds.
    sparkles.clear();
    if (width < SparkleMinWidth || height < SparkleMinHeight)
        return;
    // The minimum height of 181 keeps span at 1 or more, so the remainders below never divide by
    // zero. At height 300 span is 120, and the sparkles' centres fall between 100 and 219.
    const int32_t span = height - 180;
    const int32_t leftY = Rand() % span + 100;
    const int32_t leftCell = Rand() % SparkleCells;
    const int32_t rightY = Rand() % span + 100;
    const int32_t rightCell = Rand() % SparkleCells;
    // In the margin beside the words, midway between the frame and the text, so that a sparkle
    // never lands on a line of the body.
    const int32_t beside = dialog.innerInsets.left / 2 + 4;
    // With the left inset of 48 from InitDialog, beside is 28, so the pair sits 28 in from either
    // side.
    sparkles.push_back({ beside, leftY, leftCell });
    sparkles.push_back({ width - beside, rightY, rightCell });
}

void MyDialogSkinInst::AddSparkle(int32_t x, int32_t y, int32_t cell)
{
    // Stops Resize from replacing placed sparkles, but leaves those already in the list. A caller
    // that wants its own instead of the random pair must clear the list first, and must move them
    // itself if the size changes later.
    sparkleCountdown = 0;
    sparkles.push_back({ x, y, cell });
}

} // namespace Vorn
