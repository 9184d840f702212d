#include "VornAppFramework/widgets/Checkbox.h"

#include "VornAppFramework/widgets/CheckboxListener.h"
#include "tests/VornAppFramework/widgets/ControlTestSupport.h"
#include "tests/VornAppFramework/widgets/InputScripts.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn {
namespace {

using test::CallLog;
using S = test::StepKind;

class LogCheckboxListener final : public CheckboxListener {
public:
    explicit LogCheckboxListener(CallLog& sharedLog) : log(&sharedLog) {}
    void CheckboxChecked(int id, bool checked) override { log->push_back("Checked" + test::Args({ id, checked })); }
    CallLog* log;
};

TEST(Checkbox, ClicksWithAnyButtonToggleAndReportTheNewState)
{
    test::Scene scene;
    LogCheckboxListener listener(scene.log);
    Checkbox box(nullptr, nullptr, 4, &listener);
    box.Resize(10, 10, 16, 16);
    scene.manager.AddWidget(&box);
    scene.Settle();
    test::FeedSteps(scene.manager, { { S::Press, 15, 15, 1 }, { S::Release, 15, 15, 1 }, { S::Press, 15, 15, -1 },
                                     { S::Release, 15, 15, -1 }, { S::Press, 15, 15, 3 }, { S::Release, 15, 15, 3 } });
    EXPECT_EQ(scene.TakeLog(), (CallLog { "Checked(4,1)", "Checked(4,0)", "Checked(4,1)" }));
    EXPECT_TRUE(box.IsChecked());
    scene.manager.RemoveWidget(&box);
}

TEST(Checkbox, SetCheckedNotifiesOnlyWhenAsked)
{
    CallLog log;
    LogCheckboxListener listener(log);
    Checkbox box(nullptr, nullptr, 2, &listener);
    box.SetChecked(true, false);
    EXPECT_TRUE(box.IsChecked());
    EXPECT_EQ(log, CallLog {});
    box.SetChecked(false, true);
    EXPECT_FALSE(box.IsChecked());
    EXPECT_EQ(log, (CallLog { "Checked(2,0)" }));
}

TEST(Checkbox, WithoutListenerAClickStillToggles)
{
    test::Scene scene;
    Checkbox box(nullptr, nullptr, 1, nullptr);
    box.Resize(10, 10, 16, 16);
    scene.manager.AddWidget(&box);
    test::FeedSteps(scene.manager, { { S::Press, 15, 15, 1 } });
    EXPECT_TRUE(box.IsChecked());
    scene.manager.RemoveWidget(&box);
}

TEST(Checkbox, LooksArePinned)
{
    MemoryImage red = test::MakeStripes(8, 8, { 0xFFFF0000u });
    MemoryImage green = test::MakeStripes(8, 8, { 0xFF00FF00u });
    MemoryImage strip = test::MakeStripes(16, 8, { 0xFF0000FFu, 0xFFFFFF00u });
    struct Row {
        const char* name;
        Image* unchecked;
        Image* checkedImg;
        bool cells;
        bool checked;
        uint64_t hash;
    };
    // Checked by eye in the written pictures: the plain box is a white frame around dark grey,
    // with a yellow cross when checked; the image rows show red unchecked and green checked; the
    // cell rows the blue (unchecked) and yellow (checked) half of the strip; a lone image shows
    // only the blue-grey background.
    const Row rows[] = {
        { "plain-unchecked", nullptr, nullptr, false, false, 3873121524836591573u },
        { "plain-checked", nullptr, nullptr, false, true, 17592304754336416412u },
        { "images-unchecked", &red, &green, false, false, 6092700884248700101u },
        { "images-checked", &red, &green, false, true, 4861162564584780101u },
        { "cells-unchecked", &strip, nullptr, true, false, 11767253545875998405u },
        { "cells-checked", &strip, nullptr, true, true, 16260334225589428037u },
        { "lone-image", &red, nullptr, false, true, 496848494591001413u },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Checkbox box(row.unchecked, row.checkedImg, 1, nullptr);
        box.Resize(0, 0, 10, 10);
        if (row.cells) {
            box.uncheckedRect = Rect(0, 0, 8, 8);
            box.checkedRect = Rect(8, 0, 8, 8);
        }
        box.checked = row.checked;
        EXPECT_EQ(test::RenderAndHash(box, std::string("Checkbox-") + row.name), row.hash);
    }
}

} // namespace
} // namespace Vorn
