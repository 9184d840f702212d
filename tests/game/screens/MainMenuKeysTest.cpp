// The main menu's developer keys in cheat mode, on the campaign of the generated data set
// (fifteen levels a stage), in the test process without a window.
#include "game/screens/MainMenu.h"

#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/QuorvaneProfile.h"
#include "host/settings/Settings.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/game/app/HostedCampaign.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn {
namespace {

test::TempFolder& DataFolder()
{
    static test::TempFolder folder("menu-keys-data");
    return folder;
}

class MenuKeys : public testing::Test {
protected:
    static void SetUpTestSuite() { test::WriteCampaignData(DataFolder()); }

    void SetUp() override
    {
        test::LoadCampaign(app, DataFolder().path);
        if (HasFatalFailure())
            return;
        ASSERT_NE(test::ChooseNewPlayer(app, "Ann"), nullptr);
        app.SetCheatsEnabled(true);
    }

    void TearDown() override { SetItemCoordsTable(nullptr); }

    test::TempFolder folder { "vorn-menu-keys" };
    host::MemorySettingsStore settings;
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    test::UserDataFolderScope folders { folder.path };
    MyApp app;
};

void Type(MainMenu& menu, const std::u16string& keys)
{
    for (const char16_t key : keys)
        menu.KeyChar(key);
}

TEST_F(MenuKeys, DigitsChooseTheStageAndThenItsLevel)
{
    struct Row {
        const char* name;
        std::u16string keys;
        int32_t level;
        bool display;
        const char* text;
    };
    const Row rows[] = {
        { "a stage", u"3", 30, true, "Level 3-1" },
        { "a stage and a level", u"34", 33, true, "Level 3-4" },
        { "a two-digit level", u"312", 41, true, "Level 3-12" },
        { "a fourth digit starts again", u"3122", 15, true, "Level 2-1" },
        { "a stage without levels", u"9", 0, false, "Level 1-1" },
        { "the display switched on by hand", u"L", 0, true, "Level 1-1" },
        { "the story starts over", u"34r", 0, true, "Level 1-1" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QuorvaneProfile* player = app.GetCurrentProfile();
        ASSERT_NE(player, nullptr);
        player->Reset();
        MainMenu menu(app);
        Type(menu, row.keys);
        EXPECT_EQ(player->GetLevel(), row.level);
        EXPECT_EQ(menu.levelDisplay, row.display);
        EXPECT_EQ(menu.levelText.ToNarrowString(), row.text);
    }
}

TEST_F(MenuKeys, TheSecondDigitWaitsOnlyAWhile)
{
    MainMenu menu(app);
    Type(menu, u"3");
    for (int update = 0; update < 100; ++update)
        menu.Update();
    Type(menu, u"4");
    EXPECT_EQ(app.GetCurrentProfile()->GetLevel(), 45) << "a first digit again: stage 4";
}

TEST_F(MenuKeys, TheShelfKeysOverrideTheShelfUntilPressedAgain)
{
    struct Row {
        std::u16string keys;
        int32_t shelf;
    };
    const Row rows[] = { { u",", 1 }, { u".", 2 }, { u"/", 3 }, { u",,", 0 }, { u",/", 3 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.keys.begin(), row.keys.end()));
        MainMenu menu(app);
        Type(menu, row.keys);
        EXPECT_EQ(menu.shelfLevel, row.shelf);
    }
}

TEST_F(MenuKeys, CtrlUCompletesBothCampaignsAndTellsTheNotices)
{
    MainMenu menu(app);
    QuorvaneProfile* player = app.GetCurrentProfile();
    Type(menu, u"\x15");
    EXPECT_TRUE(player->campaigns[0].completed);
    EXPECT_TRUE(player->campaigns[1].completed);
    EXPECT_TRUE(player->notice558Shown);
    EXPECT_TRUE(player->notice559Shown);
    EXPECT_FALSE(menu.modesLocked);
    EXPECT_FALSE(menu.secondCampaignLocked);
    EXPECT_EQ(menu.shelfLevel, 2);
    // Ctrl+R: the whole profile back to its defaults.
    Type(menu, u"\x12");
    EXPECT_FALSE(player->campaigns[0].completed);
    EXPECT_TRUE(menu.modesLocked);
}

} // namespace
} // namespace Vorn
