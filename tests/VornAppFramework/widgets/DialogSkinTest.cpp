/*
 * Checks what widgets get from the skin that makes them, and how long the skin and its pictures
 * live. A typical test fills picture slots with images it holds itself, calls a factory, takes the
 * raw widget it returns into a unique_ptr, and reads rectangles, sizes, fonts and ids off it. The
 * current skin is process-wide and reference-counted, so tests that depend on it install or
 * release it before they build a widget. Ownership is observed from outside, through images that
 * raise a flag in the test when they are destroyed.
 */
#include "VornAppFramework/widgets/DialogSkin.h"

#include "VornAppFramework/widgets/ComboBox.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/EditWidget.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/Listbox.h"
#include "VornAppFramework/widgets/PopupList.h"
#include "VornAppFramework/widgets/ScrollbarWidget.h"
#include "VornAppFramework/widgets/SimpleCheckbox.h"
#include "VornAppFramework/widgets/SimpleLabel.h"
#include "VornAppFramework/widgets/Slider.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace Vorn {
namespace {

using test::BlockFont;
using test::TestSkin;

// A font whose string width tells it apart from the block font.
class WideFont final : public Font {
public:
    WideFont() { height = 20; }
    // At 11 pixels a character "abc" measures 33, against 18 in the block font at 6, so a width
    // alone shows which font a widget got.
    int StringWidth(const DualString& string) override { return 11 * string.Length(); }
    std::unique_ptr<Font> Duplicate() const override { return std::make_unique<WideFont>(*this); }
};

// An image that reports its destruction.
class TrackedImage final : public MemoryImage {
public:
    explicit TrackedImage(bool* destroyedFlag) : destroyed(destroyedFlag) {}
    // The flag belongs to the test and is written through a raw pointer, so it has to outlive the
    // image.
    ~TrackedImage() override { *destroyed = true; }
    bool* destroyed;
};

// Each row gives a picture size, the row count declared for it, and the cells and button size
// expected from them. With two rows an 80 x 40 picture has cells 20 high and the down cell starts
// at y 20; with one or three rows 120 x 90 is cut into thirds of 30.
TEST(DialogSkin, ButtonCellsFollowThePictureRows)
{
    struct Row {
        const char* name;
        int w, h, rows;
        Rect normal, over, down;
        int buttonWidth, buttonHeight;
    };
    static const Row rows[] = {
        { "one declared row: three stacked states", 120, 90, 1, Rect(0, 0, 120, 30), Rect(0, 30, 120, 30),
          Rect(0, 60, 120, 30), 120, 30 },
        { "three rows: the same thirds", 120, 90, 3, Rect(0, 0, 120, 30), Rect(0, 30, 120, 30), Rect(0, 60, 120, 30),
          120, 30 },
        { "two rows: normal and over share cell 0", 80, 40, 2, Rect(0, 0, 80, 20), Rect(0, 0, 80, 20),
          Rect(0, 20, 80, 20), 80, 20 },
        { "four rows: no cells, the whole picture as a box", 80, 40, 4, Rect(), Rect(), Rect(), 0, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestSkin skin;
        auto picture = test::MakeFilled(row.w, row.h, 0xFF808080u, row.rows);
        // Passing false lends the picture to the slot; the unique_ptr above stays its owner, and
        // an owning slot would delete it a second time.
        DialogSkin::Fill<Image>(skin.dialogButtonImage, picture.get(), false);
        // Has to be set before the button is made, because the number is read off the finished
        // button and nothing sets it there later.
        skin.buttonClickSoundId = 17;
        std::unique_ptr<DialogButton> button(skin.MakeButton(1000, nullptr, "Go", nullptr));
        EXPECT_EQ(button->normalRect, row.normal);
        EXPECT_EQ(button->overRect, row.over);
        EXPECT_EQ(button->downRect, row.down);
        EXPECT_EQ(button->width, row.buttonWidth);
        EXPECT_EQ(button->height, row.buttonHeight);
        EXPECT_EQ(button->componentImage, picture.get());
        EXPECT_EQ(button->clickSoundId, 17);
        EXPECT_EQ(button->label, DualString("Go"));
    }
}

// A null font means the skin's widget font, for labels and buttons alike.
TEST(DialogSkin, FactoriesUseTheGivenFontElseTheWidgetFont)
{
    TestSkin skin;
    WideFont wide;
    std::unique_ptr<SimpleLabel> ownFont(skin.MakeLabel("abc", &wide));
    std::unique_ptr<SimpleLabel> skinFont(skin.MakeLabel("abc", nullptr));
    EXPECT_EQ(ownFont->width, 33);
    EXPECT_EQ(skinFont->width, 18);
    EXPECT_EQ(skinFont->height, 10);

    std::unique_ptr<DialogButton> wideButton(skin.MakeButton(1, nullptr, "abc", &wide));
    std::unique_ptr<DialogButton> skinButton(skin.MakeButton(1, nullptr, "abc", nullptr));
    // A button's own width comes from its picture cells, as the table above shows, so the width of
    // the label is what tells the two fonts apart.
    EXPECT_EQ(wideButton->GetLabelWidth(), 33);
    EXPECT_EQ(skinButton->GetLabelWidth(), 18);
}

TEST(DialogSkin, MakesEveryWidgetWithItsPictures)
{
    // Check boxes take their font from the current skin.
    auto* current = new TestSkin;
    // Declared ahead of the widgets, so it is destroyed after them and they never outlast the skin
    // whose pictures and font they point to.
    test::SkinScope scope(current);
    TestSkin& skin = *current;
    skin.UsePictures();
    skin.buttonClickSoundId = 4;
    std::unique_ptr<EditWidget> edit(skin.MakeEditWidget(3, nullptr));
    EXPECT_EQ(edit->height, 14);
    EXPECT_EQ(edit->id, 3);
    std::unique_ptr<Slider> slider(skin.MakeSlider(5, nullptr));
    EXPECT_EQ(slider->trackImage, skin.track.get());
    EXPECT_EQ(slider->thumbImage, skin.thumb.get());
    EXPECT_EQ(slider->height, 16);
    std::unique_ptr<SimpleCheckbox> box(skin.MakeCheckbox("On", 6, nullptr));
    EXPECT_EQ(box->uncheckedImage, skin.checkbox.get());
    EXPECT_EQ(box->clickSoundId, 4);
    // The two check box factories are told apart here by this flag alone.
    EXPECT_FALSE(box->fillCheck);
    std::unique_ptr<SimpleCheckbox> filled(skin.MakeFilledCheckbox("On", 6, nullptr));
    EXPECT_TRUE(filled->fillCheck);
    std::unique_ptr<ScrollbarWidget> bar(skin.MakeScrollbar(0, nullptr));
    EXPECT_EQ(bar->width, 16);
    std::unique_ptr<ListWidget> list(skin.MakeListWidget(8, nullptr));
    EXPECT_EQ(list->font, &skin.font);
    std::unique_ptr<Listbox> listbox(skin.MakeListbox(9, nullptr));
    EXPECT_EQ(listbox->frameImage, skin.frame.get());
    EXPECT_EQ(listbox->list->font, &skin.font);
    // The id goes on to the inner list.
    EXPECT_EQ(listbox->list->id, 9);
    EXPECT_EQ(listbox->scrollbar->width, 16);
    std::unique_ptr<ComboBox> combo(skin.MakeComboBox(2, nullptr));
    // The frame picture has to reach the list box nested inside the combo box's popup.
    EXPECT_EQ(combo->popup->listbox->frameImage, skin.frame.get());
    EXPECT_EQ(combo->height, 14);
}

// The button takes the picture passed in, and the skin's own button slot must read the same
// afterwards, or later buttons would get the wrong picture. The 50 x 30 picture is cut into
// thirds, hence a button 10 high.
TEST(DialogSkin, ButtonWithImageLeavesTheSkinPictureAsItWas)
{
    TestSkin skin;
    skin.UsePictures();
    auto other = test::MakeFilled(50, 30, 0xFF112233u);
    std::unique_ptr<DialogButton> button(skin.MakeButtonWithImage(1, nullptr, other.get(), "x", nullptr));
    EXPECT_EQ(button->componentImage, other.get());
    EXPECT_EQ(button->GetRect(), Rect(0, 0, 50, 10));
    EXPECT_EQ(skin.dialogButtonImage.object, skin.button.get());
}

TEST(DialogSkin, DeletesOnlyWhatItsSlotsOwn)
{
    bool ownedGone = false;
    bool borrowedGone = false;
    auto borrowed = std::make_unique<TrackedImage>(&borrowedGone);
    {
        auto* skin = new DialogSkin;
        // The only reference to the skin, so leaving this block destroys it and empties its slots.
        RefPtr<DialogSkin> holder(skin);
        DialogSkin::Fill<Image>(skin->dialogImage, new TrackedImage(&ownedGone), true);
        DialogSkin::Fill<Image>(skin->listboxImage, borrowed.get(), false);
        // Refilling an owned slot deletes what it held.
        bool replacedGone = false;
        DialogSkin::Fill<Image>(skin->checkboxImage, new TrackedImage(&replacedGone), true);
        // This refill has to happen inside the block: replacedGone ends before the holder lets go
        // of the skin, so an image still in the slot would then write to a dead variable.
        DialogSkin::Fill<Image>(skin->checkboxImage, nullptr, false);
        EXPECT_TRUE(replacedGone);
        EXPECT_FALSE(ownedGone);
    }
    EXPECT_TRUE(ownedGone);
    // The borrowed image is still alive here and goes with its unique_ptr, which was declared
    // after the flag and so is destroyed before it.
    EXPECT_FALSE(borrowedGone);
}

TEST(DialogSkin, TheCurrentSkinLivesWhileReferenced)
{
    bool gone = false;
    auto* skin = new DialogSkin;
    DialogSkin::Fill<Image>(skin->dialogImage, new TrackedImage(&gone), true);
    // The test never deletes the skin itself; its life now hangs on the reference kept as the
    // current skin.
    SetCurrentDialogSkin(skin);
    EXPECT_EQ(GetCurrentDialogSkin(), skin);
    {
        RefPtr<DialogSkin> held(GetCurrentDialogSkin());
        // Gives up the current-skin reference while the local one remains, so the getter returns
        // null although the skin and its image still exist. The image goes when the local
        // reference ends with the block.
        ReleaseDialogSkin();
        EXPECT_EQ(GetCurrentDialogSkin(), nullptr);
        EXPECT_FALSE(gone);
    }
    EXPECT_TRUE(gone);
}

TEST(DialogSkin, SkinnedWidgetsWithoutASkinFailWithAClearError)
{
    // Clears any skin an earlier test may have left, since the setting is shared by the whole
    // process.
    ReleaseDialogSkin();
    // Caught by hand so that the message can be read; it has to name the widget that needed the
    // skin.
    try {
        SimpleCheckbox box("x", 1, nullptr, nullptr);
        FAIL() << "a check box was built without a skin";
    } catch (const DialogSkinMissing& error) {
        EXPECT_NE(std::string(error.what()).find("check box"), std::string::npos);
    }
}

TEST(DialogSkin, SkinlessListsKeepTheirOwnLook)
{
    PopupList popup(0, nullptr, nullptr);
    EXPECT_EQ(popup.listbox->frameImage, nullptr);
    EXPECT_EQ(popup.list->GetColor(4), Color(0, 0, 128));
    EXPECT_EQ(popup.listbox->scrollbar->width, 16);
}

} // namespace
} // namespace Vorn
