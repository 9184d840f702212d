// The Relax page's badge panel on the generated data set: the badge a player's Relax money
// reaches, and the developer keys that step a preview amount one badge up or down.
#include "game/app/QuorvaneProfile.h"
#include "game/app/TrophyMgr.h"
#include "game/items/drawing/GameState.h"
#include "game/screens/ModeScreen.h"
#include "tests/game/screens/GameDataSetup.h"

#include "host/settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Vorn {
namespace {

class RelaxBadgePanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousFolder = std::filesystem::current_path();
        std::string error;
        ASSERT_TRUE(test::LoadGameData(*app, VORN_GAME_DATA, { "Init", "LoadingThread", "Map", "Mode" }, error))
            << error;
        ASSERT_TRUE(app->GetTrophyMgr().Init());
    }
    void TearDown() override
    {
        CheatSwitch = false;
        app->SetCheatsEnabled(false);
        app->GetTrophyMgr().ReleaseBadgeImages();
        SetCurrentDialogSkin(nullptr);
        app.reset();
        std::filesystem::current_path(previousFolder);
    }

    host::MemorySettingsStore settings;
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    std::unique_ptr<MyApp> app = std::make_unique<MyApp>();
    std::filesystem::path previousFolder;
};

TEST_F(RelaxBadgePanelTest, ThePreviewKeysStepTheBadgeOneThresholdAtATime)
{
    CheatSwitch = true;
    app->SetCheatsEnabled(true);
    // Without a chosen player the page works on a new one: no Relax money, the first badge.
    ModeScreen page(*app, false);
    ASSERT_NE(page.badge.Get(), nullptr);
    EXPECT_EQ(page.badge->threshold, 0);
    struct Row {
        char16_t key;
        int32_t shownMoney;
        int32_t badgeThreshold;
    };
    // -1: the player's own money again.
    static const Row rows[] = {
        { u'.', 0, 0 },     { u'.', 500, 500 },  { u'.', 1000, 1000 }, { u'.', 2500, 2500 },
        { u',', 1000, 1000 }, { u',', 500, 500 }, { u',', -1, 0 },     { u',', -1, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(1, static_cast<char>(row.key)) + " to " + std::to_string(row.shownMoney));
        page.KeyChar(row.key);
        EXPECT_EQ(page.relaxMoneyOverride, row.shownMoney);
        ASSERT_NE(page.badge.Get(), nullptr);
        EXPECT_EQ(page.badge->threshold, row.badgeThreshold);
    }
    // Past the last badge there is nothing further up.
    page.relaxMoneyOverride = 10000000;
    page.KeyChar(u'.');
    EXPECT_EQ(page.relaxMoneyOverride, 10000000);
    EXPECT_EQ(page.badge->threshold, 10000000);
    EXPECT_EQ(page.badge->nextThreshold, 0);
}

TEST_F(RelaxBadgePanelTest, ThePreviewKeysNeedCheatMode)
{
    ModeScreen page(*app, false);
    page.KeyChar(u'.');
    EXPECT_EQ(page.relaxMoneyOverride, -1);
}

} // namespace
} // namespace Vorn
