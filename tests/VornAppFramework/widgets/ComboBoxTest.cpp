/*
 * Drives a combo box through its pop-up list, its drawing and the optional edit field and button
 * it can hold. A press on the box opens the pop-up in the manager; a press on a line closes it,
 * reports the choice to the listener and makes that line the box's text. With an edit field
 * attached, the choice is copied there and the field takes the focus. The last test checks that
 * the box deletes its child widgets.
 */
#include "VornAppFramework/widgets/ComboBox.h"

#include "VornAppFramework/widgets/EditWidget.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/PopupList.h"
#include "tests/VornAppFramework/widgets/ControlTestSupport.h"
#include "tests/VornAppFramework/widgets/ListTestSupport.h"
#include "tests/VornAppFramework/widgets/InputScripts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Vorn {
namespace {

using test::CallLog;
using S = test::StepKind;
using test::LogListListener;

TEST(ComboBox, ClicksOpenAndCloseThePopupAndAChoiceIsShown)
{
    test::Scene scene;
    test::LogFont font(scene.log);
    LogListListener listener(scene.log);
    ComboBox combo(9, &listener);
    test::FillColourNames(*combo.popup->list, font, 10);
    combo.Resize(100, 100, 80, 14);
    scene.manager.AddWidget(&combo);
    scene.Settle();

    test::FeedSteps(scene.manager, { { S::Press, 110, 105, 1 }, { S::Release, 110, 105, 1 } });
    ASSERT_TRUE(combo.popup->open);
    // 3 x 10 + 8 high, right below the box.
    EXPECT_EQ(combo.popup->GetRect(), Rect(100, 114, 80, 38));

    // A second press on the box only closes the pop-up.
    test::FeedSteps(scene.manager, { { S::Press, 110, 105, 1 }, { S::Release, 110, 105, 1 } });
    EXPECT_FALSE(combo.popup->open);
    EXPECT_EQ(scene.TakeLog(), (CallLog { "Closed(9)" }));

    // The next press opens it again; the third line is chosen.
    scene.manager.UpdateFrame();
    // The point (120, 140) is 26 pixels below the pop-up's top at 114, which falls in the third
    // 10-pixel line, index 2.
    test::FeedSteps(scene.manager, { { S::Press, 110, 105, 1 }, { S::Release, 110, 105, 1 }, { S::Move, 120, 140 },
                                     { S::Press, 120, 140, 1 }, { S::Release, 120, 140, 1 } });
    EXPECT_EQ(scene.TakeLog(), (CallLog { "Closed(9)", "Clicked(9,2,1)" }));
    EXPECT_EQ(combo.GetSelectedText().ToNarrowString(), "blue");
    EXPECT_FALSE(scene.manager.HasWidget(combo.popup.get()));
    scene.manager.RemoveWidget(&combo);
}

TEST(ComboBox, NearTheBottomThePopupOpensAbove)
{
    test::Scene scene;
    test::LogFont font(scene.log);
    ComboBox combo(9, nullptr);
    test::FillColourNames(*combo.popup->list, font, 10);
    combo.Resize(100, 450, 80, 14);
    scene.manager.AddWidget(&combo);
    combo.TogglePopup();
    // The pop-up's lower edge meets the box's top: 412 + 38 = 450.
    EXPECT_EQ(combo.popup->GetRect(), Rect(100, 450 - 38, 80, 38));
    combo.TogglePopup();
    EXPECT_FALSE(combo.popup->open);
    scene.manager.RemoveWidget(&combo);
}

// The list has three names, indexes 0 to 2, so a selection of 3 must draw no text while the box
// and arrow still appear.
TEST(ComboBox, DrawsTheChoiceCentredWithTheArrow)
{
    CallLog log;
    test::LogFont font(log);
    struct Row {
        const char* name;
        int selected;
        CallLog drawn;
        uint64_t hash;
    };
    // "green" is 30 wide: x = (60 - 30) / 2 = 15, baseline (14 - 10) / 2 + 8 = 10. Checked by eye
    // in the picture: a white box with a black outline and a downward triangle of rows 7, 5, 3
    // and 1 pixels from (48, 5). The font draws nothing, so the two pictures are the same.
    const Row rows[] = {
        { "chosen", 1, { "green@15,10" }, 2137311052387082021u },
        { "out of range", 3, {}, 2137311052387082021u },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ComboBox combo(9, nullptr);
        test::FillColourNames(*combo.popup->list, font, 10);
        combo.Resize(0, 0, 60, 14);
        combo.selected = row.selected;
        // Drops anything the set-up wrote through the font, leaving the calls made by drawing.
        log.clear();
        EXPECT_EQ(test::RenderAndHash(combo, std::string("Combo-") + row.name), row.hash);
        EXPECT_EQ(log, row.drawn);
    }
}

TEST(ComboBox, AChoiceIsCopiedIntoTheEditFieldWhichTakesTheFocus)
{
    test::Scene scene;
    test::LogFont font(scene.log);
    ComboBox combo(9, nullptr);
    test::FillColourNames(*combo.popup->list, font, 10);
    auto* edit = new EditWidget(1, &combo);
    edit->SetFont(&font);
    combo.edit = edit;
    combo.AddWidget(edit);
    // The edit field is attached before this call, which stretches it over the whole box; its
    // position is relative to the box, hence (0, 0).
    combo.Resize(100, 100, 80, 14);
    scene.manager.AddWidget(&combo);
    EXPECT_EQ(edit->GetRect(), Rect(0, 0, 80, 14));
    combo.ListClicked(0, 1, 1);
    EXPECT_EQ(edit->text.ToNarrowString(), "green");
    EXPECT_EQ(edit->anchor, 0);
    EXPECT_EQ(scene.manager.focusWidget, edit);
    scene.manager.RemoveWidget(&combo);
}

// A child that says when it is deleted.
class CountedChild final : public Widget {
public:
    explicit CountedChild(int& deletedCount) : deleted(deletedCount) {}
    ~CountedChild() override { ++deleted; }

private:
    // Refers to the test's counter, which must outlive the child because the destructor writes to
    // it.
    int& deleted;
};

// The counter lives outside the inner block, so it can be read after the box is gone. Both
// children come from plain new and are never deleted here. One is also set as the box's button,
// and a total of 2 means that each was deleted once.
TEST(ComboBox, TheBoxDeletesTheEditFieldAndTheButtonItHolds)
{
    int deleted = 0;
    {
        auto combo = std::make_unique<ComboBox>(9, nullptr);
        auto* edit = new CountedChild(deleted);
        auto* button = new CountedChild(deleted);
        combo->AddWidget(edit);
        combo->AddWidget(button);
        combo->button = button;
        combo->Resize(0, 0, 80, 14);
    }
    EXPECT_EQ(deleted, 2);
}

} // namespace
} // namespace Vorn
