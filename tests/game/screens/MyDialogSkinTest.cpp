// The game skin's edit field and scrollbar, built from the game's pictures.
#include "game/screens/MyDialogSkin.h"

#include "game/resources/ResourceIds.h"

#include "VornAppFramework/widgets/EditWidget.h"
#include "VornAppFramework/widgets/ScrollbuttonWidget.h"
#include "VornAppFramework/widgets/SimpleScrollbar.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace Vorn {
namespace {

// The skin's pictures for the test's scope.
struct SkinPictures {
    SkinPictures()
    {
        IMAGE_EDITBORDER = border.get();
        IMAGE_SCROLLBAR_BAR = bar.get();
        IMAGE_SCROLLBAR_THUMB = thumb.get();
        IMAGE_SCROLLBAR_UPARROW = up.get();
        IMAGE_SCROLLBAR_DOWNARROW = down.get();
    }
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

TEST(MyDialogSkin, TheEditFieldIsFramedFourHigherWithWiderInsets)
{
    const SkinPictures pictures;
    test::BlockFont font;
    DialogSkin plain;
    DialogSkin::Fill<Font>(plain.widgetFont, &font, false);
    MyDialogSkin skin;
    DialogSkin::Fill<Font>(skin.widgetFont, &font, false);
    const std::unique_ptr<EditWidget> base(plain.MakeEditWidget(1, nullptr));
    const std::unique_ptr<EditWidget> edit(skin.MakeEditWidget(1, nullptr));
    EXPECT_EQ(edit->height, base->height + 4);
    EXPECT_EQ(edit->height, 14 + 4);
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
    auto* bar = dynamic_cast<SimpleScrollbar*>(made.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->width, 18) << "the track picture's width";
    EXPECT_EQ(bar->trackImage, pictures.bar.get());
    EXPECT_EQ(bar->thumbImage, pictures.thumb.get());
    ASSERT_NE(bar->beforeArrow, nullptr);
    ASSERT_NE(bar->afterArrow, nullptr);
    EXPECT_EQ(bar->beforeArrow->buttonImage, pictures.up.get());
    EXPECT_EQ(bar->afterArrow->buttonImage, pictures.down.get());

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
    for (const Row& row : { Row { 0, 22 }, Row { 90, 178 - bar->GetThumbSize() } }) {
        SCOPED_TRACE(row.value);
        bar->value = row.value;
        EXPECT_EQ(bar->GetThumbPosition(), row.thumbStart);
    }
}

} // namespace
} // namespace Vorn
