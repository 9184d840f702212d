// The game skin's buttons, edit field and scrollbar, built from the game's pictures, its blinking
// companions, and the game's options dialog.
#include "game/screens/MyDialogSkin.h"

#include "game/app/MyApp.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/MySimpleOptionsDialog.h"

#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/widgets/ButtonListener.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/EditWidget.h"
#include "VornAppFramework/widgets/SimpleCheckbox.h"
#include "VornAppFramework/widgets/SimpleDialog.h"
#include "VornAppFramework/widgets/ScrollbuttonWidget.h"
#include "VornAppFramework/widgets/SimpleScrollbar.h"
#include "VornAppFramework/widgets/Slider.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace Vorn {
namespace {

// The skin's pictures for the test's scope.
struct SkinPictures {
    // The members below are already built when this body runs, so the globals receive finished
    // pictures. The globals only borrow them; this struct keeps ownership.
    SkinPictures()
    {
        IMAGE_EDITBORDER = border.get();
        IMAGE_SCROLLBAR_BAR = bar.get();
        IMAGE_SCROLLBAR_THUMB = thumb.get();
        IMAGE_SCROLLBAR_UPARROW = up.get();
        IMAGE_SCROLLBAR_DOWNARROW = down.get();
    }
    // Clears the globals before the members free the pictures, so a later test finds null there
    // instead of a dangling pointer.
    ~SkinPictures()
    {
        IMAGE_EDITBORDER = IMAGE_SCROLLBAR_BAR = IMAGE_SCROLLBAR_THUMB = nullptr;
        IMAGE_SCROLLBAR_UPARROW = IMAGE_SCROLLBAR_DOWNARROW = nullptr;
    }
    std::unique_ptr<MemoryImage> border = test::MakeFilled(30, 30, 0xFF202020u);
    std::unique_ptr<MemoryImage> bar = test::MakeFilled(18, 48, 0xFF808080u);
    std::unique_ptr<MemoryImage> thumb = test::MakeFilled(18, 48, 0xFFE0E0E0u);
    std::unique_ptr<MemoryImage> up = test::MakeFilled(14, 16, 0xFF00A000u);
    std::unique_ptr<MemoryImage> down = test::MakeFilled(14, 16, 0xFFA00000u);
};

TEST(MyDialogSkin, TheEditFieldIsFramedEightHigherWithWiderInsets)
{
    // Declared first and therefore destroyed last: the widgets and skins below are gone before the
    // pictures and the font they point to.
    const SkinPictures pictures;
    test::BlockFont font;
    DialogSkin plain;
    // Both skins get the same font, so any difference in height between the two edit fields comes
    // from the skin and not from the text.
    DialogSkin::Fill<Font>(plain.widgetFont, &font, false);
    MyDialogSkin skin;
    DialogSkin::Fill<Font>(skin.widgetFont, &font, false);
    const std::unique_ptr<EditWidget> base(plain.MakeEditWidget(1, nullptr));
    const std::unique_ptr<EditWidget> edit(skin.MakeEditWidget(1, nullptr));
    EXPECT_EQ(edit->height, base->height + 8);
    // Together with the line above this also pins the plain field at 14 pixels, making the framed
    // one 22.
    EXPECT_EQ(edit->height, 14 + 8);
    EXPECT_EQ(edit->backgroundImage, pictures.border.get());
    EXPECT_EQ(edit->insets.left, base->insets.left + 2);
    EXPECT_EQ(edit->insets.top, base->insets.top + 2);
    EXPECT_EQ(edit->insets.right, base->insets.right + 2);
    EXPECT_EQ(edit->insets.bottom, base->insets.bottom + 2);
}

TEST(MyDialogSkin, TheScrollbarRunsItsThumbBetweenTwoArrowButtons)
{
    const SkinPictures pictures;
    MyDialogSkin skin;
    const std::unique_ptr<ScrollbarWidget> made(skin.MakeScrollbar(3, nullptr));
    // The skin hands back the base type; the track, the thumb and the arrows are members of
    // SimpleScrollbar, so the test needs the derived type.
    auto* bar = dynamic_cast<SimpleScrollbar*>(made.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->width, 18) << "the track picture's width";
    EXPECT_EQ(bar->trackImage, pictures.bar.get());
    EXPECT_EQ(bar->thumbImage, pictures.thumb.get());
    ASSERT_NE(bar->beforeArrow, nullptr);
    ASSERT_NE(bar->afterArrow, nullptr);
    EXPECT_EQ(bar->beforeArrow->buttonImage, pictures.up.get());
    EXPECT_EQ(bar->afterArrow->buttonImage, pictures.down.get());

    // Along a length of 200 the arrows take 22 pixels at each end: the lower one starts at 200 -
    // 22 = 178, and 178 - 22 = 156 pixels are left for the track.
    bar->ResizeScrollbar(0, 0, 18, 200);
    EXPECT_EQ(bar->beforeArrow->y, 0);
    EXPECT_EQ(bar->beforeArrow->height, 22);
    EXPECT_EQ(bar->afterArrow->y, 178);
    EXPECT_EQ(bar->afterArrow->height, 22);
    EXPECT_EQ(bar->GetTrackSize(), 156);
    bar->SetMaxValue(100);
    bar->SetPageSize(10);
    struct Row {
        double value;
        int thumbStart;
    };
    // With a maximum of 100 and a page of 10 the last value is 90. At 0 the thumb starts right
    // below the upper arrow, at 22; at 90 its end touches the lower arrow, so it starts at 178
    // less its own size.
    for (const Row& row : { Row { 0, 22 }, Row { 90, 178 - bar->GetThumbSize() } }) {
        SCOPED_TRACE(row.value);
        bar->value = row.value;
        EXPECT_EQ(bar->GetThumbPosition(), row.thumbStart);
    }
}

// Where the first pixel of the colour lies, row by row; (-1, -1) when there is none.
std::pair<int, int> FindColour(MemoryImage& image, uint32_t argb)
{
    // The pixels lie row after row without padding, and the match is exact, alpha included. The
    // result is the leftmost match in the topmost row that has one, so two drawings of the same
    // glyph can be compared by their offset.
    const uint32_t* bits = image.GetBits();
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (bits[y * image.GetWidth() + x] == argb)
                return { x, y };
        }
    }
    return { -1, -1 };
}

// Hears the buttons' presses and does nothing with them.
class QuietListener final : public ButtonListener {};

// Draws the whole button on a fresh canvas of its own size and reads one pixel, so nothing from an
// earlier drawing shows through. The point is in the button's own coordinates and must lie inside
// it, as the index is not checked.
uint32_t DrawnAt(DialogButton& button, int x, int y)
{
    MemoryImage canvas;
    canvas.Create(button.width, button.height);
    Graphics g(&canvas);
    button.Draw(g);
    return canvas.GetBits()[y * canvas.GetWidth() + x];
}

TEST(MyDialogSkin, AButtonsHoverLookFadesInAndOutOverFiveUpdates)
{
    // Three stacked states: red, green under the pointer, blue pressed.
    const std::unique_ptr<MemoryImage> cells = test::MakeBands(40, 60, { 0xFFC00000u, 0xFF00C000u, 0xFF0000C0u }, 1);
    // Set before the skin makes the button, which takes its size from this picture: a sheet 60
    // high with three states gives a button 20 high.
    IMAGE_DIALOG_BUTTON = cells.get();
    MyDialogSkin skin;
    QuietListener listener;
    const std::unique_ptr<DialogButton> button(skin.MakeButton(1, &listener, DualString(""), nullptr));
    ASSERT_EQ(button->height, 20);
    const auto red = [](uint32_t argb) { return static_cast<int>((argb >> 16) & 0xFF); };
    const auto green = [](uint32_t argb) { return static_cast<int>((argb >> 8) & 0xFF); };
    // The middle of the 40 by 20 button. The label is empty, so no text can cover the sampled
    // pixel, and the plain red state has no green in it.
    const uint32_t normal = DrawnAt(*button, 20, 10);
    ASSERT_EQ(green(normal), 0);

    // The manager marks the button as under the pointer, then tells it.
    button->isOver = true;
    button->MouseEnter();
    std::vector<int> greens;
    // Takes one sample after each update; the drawing between updates is only a reading, and the
    // five updates are what move the fade on.
    for (int update = 1; update <= 5; ++update) {
        button->Update();
        greens.push_back(green(DrawnAt(*button, 20, 10)));
    }
    for (size_t i = 1; i < greens.size(); ++i)
        EXPECT_GT(greens[i], greens[i - 1]) << "update " << i + 1;
    // The full hover green is 0xC0, so a first sample under 0x80 shows that the look did not jump
    // to its end in one update.
    EXPECT_LT(greens.front(), 0x80) << "not at once";
    const uint32_t over = DrawnAt(*button, 20, 10);
    EXPECT_EQ(red(over), 0) << "all over after five updates";
    EXPECT_GT(green(over), 0x80);

    button->isOver = false;
    button->MouseLeave();
    button->Update();
    // One update into the way back, both states must be mixed in the pixel: red returning and
    // green still there.
    const uint32_t leaving = DrawnAt(*button, 20, 10);
    EXPECT_GT(red(leaving), 0);
    EXPECT_GT(green(leaving), 0) << "the hover look fades out as well";
    // Counts from 2 because the first update of the fade out was made above. After the fifth the
    // pixel must equal the untouched button's exactly, with no rest of green.
    for (int update = 2; update <= 5; ++update)
        button->Update();
    EXPECT_EQ(DrawnAt(*button, 20, 10), normal);
    IMAGE_DIALOG_BUTTON = nullptr;
}

TEST(MyDialogSkin, APressedButtonsLabelSinksTwoPixelsStraightDown)
{
    const std::unique_ptr<MemoryImage> cells = test::MakeBands(40, 60, { 0xFFC00000u, 0xFF00C000u, 0xFF0000C0u }, 1);
    IMAGE_DIALOG_BUTTON = cells.get();
    test::BlockFont font;
    MyDialogSkin skin;
    DialogSkin::Fill<Font>(skin.widgetFont, &font, false);
    QuietListener listener;
    const std::unique_ptr<DialogButton> button(skin.MakeButton(1, &listener, DualString("A"), nullptr));
    // Each call draws the button afresh in its present state. The colour is a parameter because
    // the label changes from white to grey when pressed, and a search for the old colour would
    // miss it.
    const auto labelAt = [&button](uint32_t colour) {
        MemoryImage canvas;
        canvas.Create(button->width, button->height);
        Graphics g(&canvas);
        button->Draw(g);
        return FindColour(canvas, colour);
    };
    const std::pair<int, int> up = labelAt(0xFFFFFFFFu);
    ASSERT_NE(up.first, -1) << "the label is white";
    button->isOver = true;
    button->isDown = true;
    const std::pair<int, int> down = labelAt(0xFFA0A0A0u);
    // The same letter is drawn both times, so the first matching pixel moves exactly as far as the
    // label does: nothing sideways and two down.
    EXPECT_EQ(down.first, up.first);
    EXPECT_EQ(down.second, up.second + 2);
    IMAGE_DIALOG_BUTTON = nullptr;
}

// Only the first of the open dialogs blinks: its silent timers mark it for drawing now and then.
// The dialog opened after it, the name dialog (1) and the map's (7) stay still.
TEST(MyDialogSkin, TheFirstOpenDialogBlinks)
{
    struct Row {
        const char* name;
        int firstId;
        bool blinks;
    };
    const Row rows[] = { { "an ordinary dialog", 3, true }, { "the name dialog", 1, false }, { "the map's", 7, false } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MyApp app;
        // An inactive game keeps every blinking light dark.
        app.active = true;
        test::SkinScope skin(new MyDialogSkin());
        auto* first = new SimpleDialog(row.firstId, false, DualString("First"), DualString(""), DualString(""), 0);
        auto* second = new SimpleDialog(9, false, DualString("Second"), DualString(""), DualString(""), 0);
        // Apart, so that drawing one never touches the other.
        first->Resize(0, 0, 200, 200);
        second->Resize(400, 300, 200, 200);
        // The order of these two calls makes row.firstId the first open dialog and 9 the one after
        // it.
        app.AddDialog(row.firstId, first);
        app.AddDialog(9, second);
        int firstMarked = 0;
        int secondMarked = 0;
        // Longer than the longest pause between two bursts.
        for (int update = 0; update < 1200; ++update) {
            // Cleared before each update, so a mark found afterwards was made by this update and
            // is counted once.
            first->dirty = false;
            second->dirty = false;
            // The companions are updated directly and not through the application, so nothing but
            // their own timers gets a turn to mark the dialogs.
            first->skinInst->Update();
            second->skinInst->Update();
            firstMarked += first->dirty ? 1 : 0;
            secondMarked += second->dirty ? 1 : 0;
        }
        EXPECT_EQ(firstMarked > 0, row.blinks);
        // Holds in every row: when the first dialog is one that stays still, the blinking does not
        // pass on to the second.
        EXPECT_EQ(secondMarked, 0);
        app.KillDialog(9);
        app.KillDialog(row.firstId);
    }
}

// A dialog 400 wide at x 100: 304 between the skin's side insets of 48.
TEST(MyDialogSkin, ALoneButtonStandsCentredAtLeast200Wide)
{
    struct Row {
        const char* name;
        int mode;
        const char* label;
        int x;
        int width;
    };
    // The free row starts at 100 + 48 = 148. A button 200 wide stands at 148 + (304 - 200) / 2 =
    // 200, and one 230 wide at 148 + (304 - 230) / 2 = 185. Two buttons of 148 leave 8 of the 304
    // pixels between them.
    const Row rows[] = {
        { "a short label", 3, "Ok", 200, 200 },
        { "25 characters: 150 pixels and 50 more", 3, "Not yet open to the publi", 200, 200 },
        { "30 characters: 180 and 50", 3, "Not yet open to the public now", 185, 230 },
        { "two buttons still share the row", 2, "", 148, 148 },
    };
    test::BlockFont font;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::SkinScope skin(new MyDialogSkin());
        SimpleDialog dialog(3, false, DualString("Notice"), DualString(""), DualString(row.label), row.mode);
        // Set before Resize, which places the buttons: the expected widths count 6 pixels for each
        // character of this font.
        dialog.SetButtonFont(&font);
        dialog.Resize(100, 50, 400, 300);
        ASSERT_NE(dialog.yesButton, nullptr);
        EXPECT_EQ(dialog.yesButton->x, row.x);
        EXPECT_EQ(dialog.yesButton->width, row.width);
    }
}

TEST(MySimpleOptionsDialog, ShowsFourPlacedSparklesAboutItsSlidersAndBoxes)
{
    MyApp app;
    test::SkinScope skin(new MyDialogSkin());
    MySimpleOptionsDialog dialog(5, -1);
    dialog.Resize(150, 30, dialog.width, dialog.height);
    auto* companion = dynamic_cast<MyDialogSkinInst*>(dialog.skinInst.Get());
    ASSERT_NE(companion, nullptr);
    // The right column lies as far from the right edge as the left one, at 60, lies from the left.
    const int right = dialog.width - 60;
    const int musicY = dialog.musicSlider->y;
    // Halfway between the top of the music slider and the bottom of the sound slider.
    const int between = (musicY + dialog.sfxSlider->y + dialog.sfxSlider->height) / 2;
    const int boxY = dialog.fullScreenCheckbox->y;
    // Reads the companion's list anew at each call, so the same lambda serves before and after the
    // second layout.
    const auto placed = [&companion] {
        std::vector<std::vector<int32_t>> found;
        for (const MyDialogSkinInst::Sparkle& s : companion->sparkles)
            found.push_back({ s.x, s.y, s.cell });
        return found;
    };
    const std::vector<std::vector<int32_t>> expected = {
        { right, boxY, 4 }, { 60, between, 2 }, { right, between, 3 }, { 80, musicY - 10, 2 }
    };
    EXPECT_EQ(placed(), expected);
    // They stay where they are when the dialog is laid out again at another size.
    dialog.Resize(150, 30, dialog.width + 40, dialog.height + 20);
    // The expected places were worked out from the first size and are not recomputed, so a sparkle
    // that followed the wider dialog would fail here.
    EXPECT_EQ(placed(), expected);
}

TEST(MySimpleOptionsDialog, ADisplayThatPrefers3DHidesThe3DBoxAndShortensTheDialog)
{
    struct Row {
        const char* name;
        bool prefers3D;
        int32_t mode;
        int height;
    };
    // Hiding the box takes 30 pixels off in both modes: 540 becomes 510 and 580 becomes 550. The
    // dialog in a level is 40 higher than the menu's either way.
    const Row rows[] = {
        { "menu", false, -1, 540 },
        { "menu, 3D preferred", true, -1, 510 },
        { "in a level", false, 0, 580 },
        { "in a level, 3D preferred", true, 0, 550 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MyApp app;
        test::SkinScope skin(new MyDialogSkin());
        // The display must be in place before the dialog is made: the height and the box are
        // checked straight after construction, with no later layout to correct them.
        auto* display = new DDInterface(&app, 0);
        display->windows7OrLater = row.prefers3D;
        app.display = display;
        MySimpleOptionsDialog dialog(5, row.mode);
        EXPECT_EQ(dialog.height, row.height);
        EXPECT_EQ(dialog.threeDCheckbox->visible, !row.prefers3D);
    }
}

} // namespace
} // namespace Vorn
