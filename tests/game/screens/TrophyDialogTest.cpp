// The trophy dialog and the relax badges over the generated data set: how one to four of a
// player's new trophies are laid out, the sections a score and an empty queue give, the developer
// keys, what the dialog looks like in a real window, and the Relax page's badge panel.
#include "game/app/MyProfileMgr.h"
#include "game/app/QuorvaneProfile.h"
#include "game/app/TrophyMgr.h"
#include "game/items/drawing/GameState.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/FacebookWaitDialog.h"
#include "game/screens/ModeScreen.h"
#include "game/screens/TrophyDialog.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"
#include "tests/game/screens/GameDataSetup.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestFolders.h"
#include "tests/support/WindowShot.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

class TrophyDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The "Trophy" pictures load with the loading thread's group.
        data = std::make_unique<test::SharedGameData>(
            test::GameDataFolder(), std::initializer_list<const char*> { "Init", "LoadingThread", "Map", "Mode" });
    }
    static void TearDownTestSuite() { data.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(data->loaded) << data->error;
        // The trophies, their queue and the relax badges made afresh for each test.
        ASSERT_TRUE(app->GetTrophyMgr().Init()) << app->GetTrophyMgr().GetErrorText().ToNarrowString();
    }
    void TearDown() override
    {
        CheatSwitch = false;
        app->SetCheatsEnabled(false);
        app->GetTrophyMgr().ReleaseBadgeImages();
        app->KillDialog(TrophyDialog::DialogId);
        app->ProcessDelayedDeletes();
        app->GetProfileMgr().Clear();
    }

    // A player who has just served that many customers in all; the data set's served trophies
    // are reached at 50, 150, 300, 600, 1000 and 1500.
    void QueueServedTrophies(int32_t served)
    {
        QuorvaneProfile profile;
        TrophyMgr& trophies = app->GetTrophyMgr();
        trophies.CheckAwards(&profile, -1);
        profile.customersServed = served;
        trophies.CheckAwards(&profile, 0);
    }

    // The data set loads once for the suite; a test's dialogs and players go with it.
    static inline std::unique_ptr<test::SharedGameData> data;
    MyApp* const app = data->app.get();
};

TEST_F(TrophyDialogTest, OneToFourNewTrophiesStandInOneRow)
{
    struct Row {
        int32_t served;
        size_t queued;
        std::vector<int32_t> centres;
    };
    static const Row rows[] = {
        { 50, 1, { 360 } },
        { 150, 2, { 260, 460 } },
        { 300, 3, { 160, 360, 560 } },
        { 600, 4, { 120, 280, 440, 600 } },
        // Six new ones: the first four show.
        { 1500, 6, { 120, 280, 440, 600 } },
    };
    Graphics measure;
    measure.SetFont(FONT_TINY);
    const int32_t oneLine = measure.GetWordWrappedHeight(140, DualString("Serve 50 customers."), 14);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.served);
        QueueServedTrophies(row.served);
        ASSERT_EQ(app->GetTrophyMgr().GetNewTrophies().size(), row.queued);
        TrophyDialog dialog(false, 0, app->GetTrophyMgr(), -1, -1);
        EXPECT_EQ(dialog.width, 720);
        EXPECT_TRUE(dialog.ShowsTrophySection());
        EXPECT_FALSE(dialog.ShowsTitleSection());
        EXPECT_EQ(dialog.GetTrophyCentres(), row.centres);
        // Divider at 100, the heading line, 10, the trophies down to their one line of description
        // at 150, 28 to the closing line, 10, then 46 + 42 of footer.
        EXPECT_EQ(dialog.height, 100 + FONT_LABEL->GetHeight() + 10 + 150 + oneLine + 28 + 10 + 46 + 42);
        ASSERT_NE(dialog.yesButton, nullptr);
        EXPECT_EQ(dialog.yesButton->width, 165);
        EXPECT_EQ(dialog.yesButton->x, dialog.x + (720 - 165) / 2);
    }
}

// The closing line follows the longest description shown, so that the dialog ends well above the
// results page's buttons: a trophy of four lines of description (an expert restaurant finished
// without a lost star) makes it three lines of 14 taller than the served trophies' one line.
TEST_F(TrophyDialogTest, TheClosingLineFollowsTheLongestDescription)
{
    QueueServedTrophies(150);
    TrophyDialog oneLine(false, 0, app->GetTrophyMgr(), -1, -1);
    TrophyDialog fourLines(false, 0, app->GetTrophyMgr(), -1, 112);
    ASSERT_EQ(oneLine.GetTrophyList().size(), 2u);
    ASSERT_EQ(fourLines.GetTrophyList().size(), 1u);
    EXPECT_EQ(fourLines.height - oneLine.height, 3 * 14);
}

TEST_F(TrophyDialogTest, SectionsFollowTheScoreAndTheQueue)
{
    struct Row {
        const char* name;
        int32_t score;
        int32_t singleTrophy;
        int32_t width;
        bool title;
        bool trophies;
        size_t listed;
    };
    static const Row rows[] = {
        { "nothing to show", 0, -1, 600, false, false, 0 },
        { "a score", 100, -1, 600, true, false, 0 },
        { "one given trophy", 0, 17, 720, false, true, 1 },
        { "a given trophy outside the list", 0, 120, 600, false, false, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TrophyDialog dialog(false, row.score, app->GetTrophyMgr(), -1, row.singleTrophy);
        EXPECT_EQ(dialog.width, row.width);
        EXPECT_EQ(dialog.ShowsTitleSection(), row.title);
        EXPECT_EQ(dialog.ShowsTrophySection(), row.trophies);
        EXPECT_EQ(dialog.GetTrophyList().size(), row.listed);
    }
    // A given trophy's picture is made for it.
    EXPECT_NE(app->GetTrophyMgr().GetTrophies()[17]->picture, nullptr);
}

TEST_F(TrophyDialogTest, TheDisplayKeyCyclesThroughItsThreeModesInCheatMode)
{
    CheatSwitch = true;
    app->SetCheatsEnabled(true);
    ASSERT_TRUE(IsCheatMode());
    struct Row {
        int32_t startMode;
        std::vector<int32_t> modes;
    };
    static const Row rows[] = {
        { 0, { 1, 2, 0 } },
        { 1, { 2, 0, 1 } },
        { 2, { 0, 1, 2 } },
        { -1, { 0, 1, 2 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.startMode);
        TrophyDialog dialog(false, 0, app->GetTrophyMgr(), row.startMode, -1);
        for (int32_t mode : row.modes) {
            dialog.KeyChar(u'd');
            EXPECT_EQ(dialog.GetCheatDisplayMode(), mode);
            EXPECT_EQ(dialog.ShowsTitleSection(), mode != 1);
            EXPECT_EQ(dialog.ShowsTrophySection(), mode != 0);
            // Centred on the 800 x 600 screen at its new size.
            EXPECT_EQ(dialog.x, (800 - dialog.width) / 2);
            EXPECT_EQ(dialog.y, (600 - dialog.height) / 2);
        }
    }
    // The sample trophies, and the score stepping through the title table.
    TrophyDialog dialog(false, 100, app->GetTrophyMgr(), 1, -1);
    ASSERT_EQ(dialog.GetTrophyList().size(), 4u);
    EXPECT_EQ(dialog.GetTrophyList()[0]->index, 42);
    int32_t next = -1;
    static_cast<void>(GetScoreRank(false, 100, &next));
    ASSERT_GT(next, 100);
    dialog.KeyChar(u'n');
    EXPECT_EQ(dialog.GetScore(), next);
    dialog.KeyChar(u'm');
    EXPECT_LE(dialog.GetScore(), 100);
    dialog.KeyChar(u'e');
    EXPECT_TRUE(dialog.UsesExpertTable());
}

TEST_F(TrophyDialogTest, DeveloperKeysNeedCheatMode)
{
    TrophyDialog dialog(false, 100, app->GetTrophyMgr(), 1, -1);
    dialog.KeyChar(u'd');
    dialog.KeyChar(u'n');
    EXPECT_EQ(dialog.GetCheatDisplayMode(), 1);
    EXPECT_EQ(dialog.GetScore(), 100);
    // Out of cheat mode the display mode is not looked at: no trophies are queued, a title shows.
    EXPECT_FALSE(dialog.ShowsTrophySection());
    EXPECT_TRUE(dialog.ShowsTitleSection());
}

TEST_F(TrophyDialogTest, AFinishedPostMarksTheSharedTrophyAsSeenAndCloses)
{
    const test::TempFolder folder("vorn-trophy-share");
    const test::UserDataFolderScope folders { folder.path };
    app->LoadPlayers();
    ASSERT_NE(app->GetProfileMgr().AddProfile(DualString("Ann"), true), nullptr);
    app->GetProfileMgr().SelectProfile(DualString("Ann"));
    QuorvaneProfile* ann = app->GetCurrentProfile();
    ASSERT_NE(ann, nullptr);
    ann->dirty = false;
    auto* dialog = new TrophyDialog(false, 0, app->GetTrophyMgr(), -1, 17);
    app->AddDialog(dialog);
    AppRequest request;
    // Asked to post without a sign-in: the platform has no service, and nothing is posted.
    static_cast<void>(dialog->OnAppEvent(FacebookWaitDialog::LoginEvent, request));
    EXPECT_FALSE(ann->IsTrophySeen(17));
    EXPECT_EQ(app->GetDialog(TrophyDialog::DialogId), dialog);
    static_cast<void>(dialog->OnAppEvent(TrophyDialog::PostFinishedEvent, request));
    EXPECT_TRUE(ann->IsTrophySeen(17));
    EXPECT_TRUE(ann->dirty);
    app->ProcessDelayedDeletes();
    EXPECT_EQ(app->GetDialog(TrophyDialog::DialogId), nullptr);
}

TEST_F(TrophyDialogTest, OnlyTheFirstRelaxBadgeGoesWithoutAThresholdLabel)
{
    TrophyMgr& trophies = app->GetTrophyMgr();
    RelaxBadgeInfo* first = trophies.GetRelaxBadge(0);
    ASSERT_NE(first, nullptr);
    // Its picture is its label text, made for it.
    EXPECT_TRUE(first->IsPictureOwned());
    EXPECT_GT(first->GetImageHeight(), 0);
    EXPECT_EQ(first->GetLabelHeight(), 0);
    RelaxBadgeInfo* second = trophies.GetRelaxBadge(500);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetImageHeight(), IMAGE_TROPHY_BADGE1->GetHeight());
    EXPECT_EQ(second->GetLabelHeight(), FONT_MEDIUM_OUTLINE2->GetHeight());
}

TEST_F(TrophyDialogTest, WhatOneToFourTrophiesLookLikeInARealWindow)
{
    struct Row {
        int32_t served;
        const char* file;
        uint64_t hash;
    };
    // Looked at in the pictures: "Trophies" over the divider, "You won a new trophy!" (one) or
    // "You won new trophies!", the bronze and silver trophies with their laurels and wings
    // standing on one line, captions apart, descriptions below, the closing line and "Great!".
    static const Row rows[] = {
        { 50, "trophy-dialog-1.png", 8368709282585057962u },
        { 150, "trophy-dialog-2.png", 3199808632497968379u },
        { 300, "trophy-dialog-3.png", 16818906843492986620u },
        { 600, "trophy-dialog-4.png", 13876855490376891656u },
    };
    std::filesystem::create_directories(test::ShotFolder("trophies"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        QueueServedTrophies(row.served);
        // The skin's sparkles take their places from the program-wide random numbers.
        SRand(7);
        auto* dialog = new TrophyDialog(false, 0, app->GetTrophyMgr(), -1, -1);
        dialog->Resize((800 - dialog->width) / 2, (600 - dialog->height) / 2, dialog->width, dialog->height);
        app->AddDialog(dialog);
        MemoryImage screen = test::RenderScreen(*app->widgetManager, 800, 600);
        EXPECT_EQ(test::HashPixels(screen), row.hash);
        VORN_WRITE_WINDOW_SHOT(screen, "Trophies", test::ShotFolder("trophies") + row.file);
        app->KillDialog(TrophyDialog::DialogId);
        app->ProcessDelayedDeletes();
    }
}

TEST_F(TrophyDialogTest, RelaxPagePreviewKeysStepTheBadgeOneThresholdAtATime)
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

TEST_F(TrophyDialogTest, RelaxPagePreviewKeysNeedCheatMode)
{
    ModeScreen page(*app, false);
    page.KeyChar(u'.');
    EXPECT_EQ(page.relaxMoneyOverride, -1);
}

} // namespace
} // namespace Vorn
