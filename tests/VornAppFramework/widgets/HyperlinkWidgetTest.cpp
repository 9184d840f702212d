#include "VornAppFramework/widgets/HyperlinkWidget.h"

#include "tests/VornAppFramework/widgets/ControlTestSupport.h"
#include "tests/VornAppFramework/widgets/InputScripts.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn {
namespace {

using test::CallLog;
using S = test::StepKind;

TEST(HyperlinkWidget, ClicksLikeAButtonAndShowsTheHand)
{
    test::Scene scene;
    test::LogButtonListener listener(scene.log);
    HyperlinkWidget link(5, &listener);
    link.Resize(10, 10, 60, 20);
    scene.manager.AddWidget(&link);
    scene.Settle();
    test::FeedSteps(scene.manager, { { S::Press, 20, 20, 1 }, { S::Release, 20, 20, 1 } });
    EXPECT_EQ(scene.TakeLog(), (CallLog { "Enter(5)", "Move(5,10,10)", "Press(5,1)", "Depress(5)" }));
    EXPECT_TRUE(link.doFinger);
    scene.manager.RemoveWidget(&link);
}

TEST(HyperlinkWidget, TextIsCentredWithTheUnderlineBelowItsBaseline)
{
    CallLog log;
    test::LogButtonListener listener(log);
    test::LogFont font(log);
    struct Row {
        const char* name;
        bool over;
        int underlineSize;
        uint64_t hash;
    };
    // "Link" is 24 wide in the test font: x = (60 - 24) / 2 = 18, baseline (8 + 20) / 2 - 1 = 13.
    // Checked by eye in the written pictures: a 24-pixel line 3 rows below the baseline (rows
    // 16, and 17 with two rows), yellow normally and cyan under the pointer; the font itself
    // draws nothing.
    static const Row rows[] = {
        { "normal", false, 1, 4036388538648878117u },
        { "over", true, 1, 13821622101181073189u },
        { "two-rows", false, 2, 5027820091843320997u },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HyperlinkWidget link(1, &listener);
        link.Resize(0, 0, 60, 20);
        link.label = "Link";
        link.SetFont(&font);
        link.color = Color(255, 255, 0);
        link.overColor = Color(0, 255, 255);
        link.isOver = row.over;
        link.underlineSize = row.underlineSize;
        log.clear();
        EXPECT_EQ(test::RenderAndHash(link, std::string("Hyperlink-") + row.name), row.hash);
        EXPECT_EQ(log, (CallLog { "Link@18,13" }));
    }
}

} // namespace
} // namespace Vorn
