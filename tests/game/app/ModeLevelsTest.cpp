// Which data sets hold a play mode's levels: eight in its stage, one per restaurant.
#include "game/app/MyApp.h"
#include "game/levels/LevelParser.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn {
namespace {

// count levels of the stage; every level carries what a level must.
std::string Levels(int count, int stage)
{
    // The levels stand side by side without an enclosing element, so the results of several calls
    // can be joined with + into one file.
    std::string body;
    for (int i = 0; i < count; ++i)
        body += "<Level LayoutFile=\"l.xml\" CustomerFile=\"c.xml\" CustomerId=\"L1\" Stage=\"" + std::to_string(stage) +
                "\"/>\n";
    return body;
}

TEST(ModeLevels, AModeNeedsEightLevelsInItsStage)
{
    struct Row {
        const char* name;
        std::string body;
        bool challenge;
        bool relax;
    };
    // The 15 levels of stage 1 count towards neither mode. With 7 levels in stage 12 and 8 in
    // stage 13, only the second mode is there; 9 levels still pass, so eight is a minimum. One row
    // puts the short stage last, where no later stage follows to close it.
    const Row rows[] = {
        { "both modes complete", Levels(15, 1) + Levels(8, 12) + Levels(8, 13), true, true },
        { "seven Challenge levels", Levels(15, 1) + Levels(7, 12) + Levels(8, 13), false, true },
        { "nine Challenge levels", Levels(15, 1) + Levels(9, 12) + Levels(8, 13), true, true },
        { "no Relax stage", Levels(15, 1) + Levels(8, 12), true, false },
        { "seven Relax levels at the end", Levels(15, 1) + Levels(8, 12) + Levels(7, 13), true, false },
        { "story levels only", Levels(15, 1), false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Folder and parser are new in each row, so levels of an earlier row cannot add to the
        // count.
        const test::TempFolder folder("vorn-mode-levels");
        LevelParser parser;
        ASSERT_TRUE(parser.LoadGameFile(folder.Write("Game.xml", row.body))) << parser.GetErrorText().ToNarrowString();
        EXPECT_EQ(MyApp::HasModeLevels(parser, 12), row.challenge);
        EXPECT_EQ(MyApp::HasModeLevels(parser, 13), row.relax);
    }
}

} // namespace
} // namespace Vorn
