// The main menu's developer keys in cheat mode, on the campaign of the generated data set
// (fifteen levels a stage), in the test process without a window.
#include "game/screens/MainMenu.h"

#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/QuorvaneProfile.h"
#include "game/app/TrophyMgr.h"
#include "game/board/Board.h"
#include "game/items/drawing/Campaign.h"
#include "game/levels/LevelDef.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"
#include "game/screens/CustomerIntroDialog.h"
#include "game/screens/ItemChooseDialog.h"

#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/widgets/Dialog.h"
#include "VornAppFramework/widgets/ListDialog.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/events/Events.h"
#include "host/settings/Settings.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"
#include "tests/game/board/BoardInputSupport.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/game/app/HostedCampaign.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace Vorn {
namespace {

test::TempFolder& CampaignFolder()
{
    static test::TempFolder folder("menu-keys-data");
    return folder;
}

// The generated levels have none of mode Test, which the developer key l starts: one comes last,
// in a stage of its own past those the digit keys reach, so that the campaign stays as generated.
// A test level reads its customers without a meal period, so it brings a customer file of its own.
const char* const TestLevelName = "Kitchen Test";

void AddTestLevel(const test::TempFolder& folder)
{
    folder.Write("levels/customers/test.xml",
                 "<Item id=\"TO\">Coffee</Item>\n"
                 "<CustomerTime id=\"TT\">time 10400 1 800</CustomerTime>\n"
                 "<CustomerImage id=\"TP\">8 Standard</CustomerImage>\n"
                 "<Customer id=\"TC\" image=\"TP\" time=\"TT\">TO</Customer>\n"
                 "<Customer id=\"T\" type=\"shufflelist\">4 TC</Customer>\n");
    std::ofstream game(folder.path + "levels/Game.xml", std::ios::app);
    game << "<Level id=\"" << TestLevelName
         << "\" Mode=\"Test\" Stage=\"99\" LayoutFile=\"layouts/r1_breakfast.xml\" "
            "CustomerFile=\"customers/test.xml\" CustomerId=\"T\" CustomerSlots=\"3\"/>\n";
    EXPECT_TRUE(game) << "cannot add the test level";
}

class MenuKeys : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::WriteCampaignData(CampaignFolder());
        AddTestLevel(CampaignFolder());
    }

    void SetUp() override
    {
        test::LoadCampaign(app, CampaignFolder().path);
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

// Trophies are not saved: after a reset they are checked again, so that what the player no longer
// has is no longer counted. Ctrl+R resets everything; r only the story's progress, so the
// campaigns stay completed while the expert levels go.
TEST_F(MenuKeys, ResettingThePlayerChecksTheTrophiesAgain)
{
    struct Row {
        const char* name;
        std::u16string key;
        bool completionStays;
    };
    const Row rows[] = {
        { "Ctrl+R, the whole player", u"\x12", false },
        { "r, the story's progress", u"r", true },
    };
    TrophyMgr& trophies = app.GetTrophyMgr();
    ASSERT_TRUE(trophies.Init()) << trophies.GetErrorText().ToNarrowString();
    const auto find = [&trophies](int32_t kind, int32_t subject) -> const TrophyInfo* {
        for (const RefPtr<TrophyInfo>& trophy : trophies.GetTrophies()) {
            if (trophy->kind == kind && trophy->campaign == 0 && (subject < 0 || trophy->subject == subject))
                return trophy.Get();
        }
        return nullptr;
    };
    // Every level of the first stage played as an expert, and the story campaign completed.
    const TrophyInfo* expertStage = find(3, 0);
    const TrophyInfo* completion = find(21, -1);
    ASSERT_NE(expertStage, nullptr);
    ASSERT_NE(completion, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QuorvaneProfile* player = app.GetCurrentProfile();
        player->Reset();
        MainMenu menu(app);
        Type(menu, u"\x15");
        for (int32_t level = 0; level < LevelsPerStage; ++level)
            player->SetLevelExpert(level);
        trophies.CheckAwards(player, -1);
        ASSERT_TRUE(expertStage->earned);
        ASSERT_TRUE(completion->earned);
        Type(menu, row.key);
        EXPECT_FALSE(expertStage->earned) << "the expert levels are gone";
        EXPECT_EQ(completion->earned, row.completionStays);
        if (!row.completionStays) {
            EXPECT_EQ(trophies.CountEarned(), 0) << "the reset player has earned nothing";
        }
    }
}

// The box names the state the switch had when the key was pressed.
TEST_F(MenuKeys, CtrlXTogglesTheCrossPromotionAndSaysSo)
{
    const test::SkinScope skin(new test::TestSkin);
    MainMenu menu(app);
    for (const char* said : { "XPromo will be disabled on the next app launch.",
                              "XPromo will be enabled on the next app launch." }) {
        Type(menu, u"\x18");
        const Dialog* box = app.GetDialog(20);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->headerText.ToNarrowString(), "XPromo");
        EXPECT_EQ(box->bodyText.ToNarrowString(), said);
        EXPECT_EQ(box->footerText.ToNarrowString(), "Ok");
        app.KillDialog(20);
    }
}

TEST_F(MenuKeys, TheStoryButtonWithCtrlPlaysThePlayersLevelAtOnce)
{
    for (const bool ctrl : { false, true }) {
        SCOPED_TRACE(ctrl);
        MainMenu menu(app);
        app.widgetManager->keyDown[host::VK_CONTROL] = ctrl;
        app.noTransition = true;
        menu.ButtonDepress(0);
        EXPECT_EQ(app.board != nullptr, ctrl) << "the map or the story otherwise";
        app.RemoveScreens();
        app.widgetManager->keyDown[host::VK_CONTROL] = false;
    }
}

TEST_F(MenuKeys, TheDeveloperDialogsOpenWithTheFocus)
{
    struct Row {
        std::u16string key;
        int32_t dialog;
        int32_t top;
    };
    const Row rows[] = {
        { u"i", CustomerIntroDialog::DialogId, 80 },
        { u"o", ItemChooseDialog::DialogId, 30 },
        { u"O", ItemChooseDialog::DialogId, 30 },
    };
    const test::SkinScope skin(new test::TestSkin);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key.begin(), row.key.end()));
        MainMenu menu(app);
        Type(menu, row.key);
        Dialog* dialog = app.GetDialog(row.dialog);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->y, row.top);
        EXPECT_EQ(dialog->x, (800 - dialog->width) / 2);
        EXPECT_EQ(app.widgetManager->focusWidget, dialog);
        app.KillDialog(row.dialog);
    }
}

// l plays the first level of mode Test and offers the other levels of its mode at once.
TEST_F(MenuKeys, LStartsTheTestLevelWithTheLevelChoice)
{
    const test::SkinScope skin(new test::TestSkin);
    LevelParser& levels = app.GetLevelParser();
    const int32_t testLevel = levels.GetLevelCount() - 1;
    ASSERT_EQ(levels.GetLevelDef(testLevel)->mode, LevelMode::Test);
    {
        MainMenu menu(app);
        Type(menu, u"l");
    }
    ASSERT_NE(app.board, nullptr);
    EXPECT_EQ(app.board->GetLevelDef().levelIndex, testLevel);
    EXPECT_EQ(app.GetCurrentProfile()->currentLevel, testLevel);
    // The board's level choice, which lists the levels of the board's mode only.
    auto* choice = dynamic_cast<ListDialog*>(app.GetDialog(0));
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->list->GetLineCount(), 1);
    EXPECT_EQ(choice->list->GetLine(0).ToNarrowString(), std::string(" 1. 99-01 - ") + TestLevelName);
    EXPECT_EQ(app.widgetManager->focusWidget, choice);
    app.KillDialog(0);
    app.RemoveScreens();
}

// Q loads every picture from the first board picture to the last loading-screen one, its pixels
// and all, though the manifest defers them; the pictures around that range stay as they were.
TEST_F(MenuKeys, QPreparesThePicturesOfItsRange)
{
    struct Row {
        ResourceId id;
        bool prepared;
    };
    const Row rows[] = {
        { IMAGE_BLANKIMAGE_ID, false },
        { IMAGE_CHEFTRON_LEFT_ID, true },
        { IMAGE_LS_BACKGROUND3B_ID, true },
        { IMAGE_DIALOG_BUTTON_BIG_ID, false },
    };
    std::filesystem::create_directories(folder.path + "images");
    std::filesystem::create_directories(folder.path + "properties");
    ImageLib::Image pixels(2, 2, false);
    ASSERT_NE(pixels.bits, nullptr);
    std::fill(pixels.bits, pixels.bits + 4, 0xFF336699u);
    ASSERT_TRUE(ImageLib::WritePNG(folder.path + "images/picture.png", pixels));
    std::string manifest = "<ResourceManifest><Resources id=\"Pictures\">\n";
    for (const Row& row : rows)
        manifest += std::string("<Image id=\"") + GetResourceNameById(row.id) +
                    "\" path=\"images/picture\" delay=\"true\"/>\n";
    manifest += "</Resources></ResourceManifest>\n";
    const std::string manifestPath = folder.Write("properties/resources.xml", manifest);
    const std::string previousData = DataFolder;
    SetDataFolder(folder.path);
    EXPECT_TRUE(app.resourceManager->LoadResourcesFile(manifestPath))
        << app.resourceManager->GetErrorText().ToNarrowString();
    {
        MainMenu menu(app);
        Type(menu, u"Q");
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(GetResourceNameById(row.id));
        auto* picture = dynamic_cast<MemoryImage*>(static_cast<Image*>(GetResourceById(row.id)));
        EXPECT_EQ(picture != nullptr && picture->HasImageData(), row.prepared);
        ClearResourceGlobal(row.id);
    }
    DataFolder = previousData;
}

// The opening's sounds go through the menu's own sounds, which hear a sound only once within five
// updates: an opening started again at once drops and lands its board once.
TEST_F(MenuKeys, TheOpeningsDropAndLandingAreHeardOnceWithinTheirGap)
{
    auto own = std::make_unique<test::RecordingSounds>();
    test::RecordingSounds& sounds = *own;
    app.soundManager = std::move(own);
    for (const ResourceId id : { SOUND_CONE_DROP_ID, SOUND_CONE_LAND_ID })
        SetResourceGlobal(id, static_cast<int32_t>(id));
    {
        MainMenu menu(app);
        menu.StartOpening();
        ++app.updateCount;
        menu.Update();
        Type(menu, u"d");
        for (int update = 0; update < 20; ++update) {
            ++app.updateCount;
            menu.Update();
        }
    }
    const std::vector<int> played = sounds.Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), SOUND_CONE_DROP_ID), 1);
    EXPECT_EQ(std::count(played.begin(), played.end(), SOUND_CONE_LAND_ID), 1);
    for (const ResourceId id : { SOUND_CONE_DROP_ID, SOUND_CONE_LAND_ID })
        ClearResourceGlobal(id);
    app.soundManager.reset();
}

} // namespace
} // namespace Vorn
