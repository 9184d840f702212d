// The story map and the mode screen on the generated data set, without a window: which pips,
// restaurants and buttons a player at a given point of the campaign gets, how clicks find pips,
// the dialog's see-through corners, the Challenge tiles' medals and the Relax page's radio groups.
#include "game/app/QuorvaneProfile.h"
#include "game/levels/LevelDef.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/MapDialog.h"
#include "game/screens/MapScreen.h"
#include "game/screens/ModeScreen.h"
#include "game/app/MyProfileMgr.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/game/screens/DrawnText.h"
#include "tests/game/screens/GameDataSetup.h"
#include "tests/game/screens/PlacedPictures.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestFolders.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/SimpleCheckbox.h"
#include "VornAppFramework/widgets/SimpleLabelButton.h"
#include "host/settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vorn {
namespace {

class MapScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        data = std::make_unique<test::SharedGameData>(
            test::GameDataFolder(), std::initializer_list<const char*> { "Init", "LoadingThread", "Map", "Mode" });
    }
    static void TearDownTestSuite() { data.reset(); }

    void SetUp() override { ASSERT_TRUE(data->loaded) << data->error; }

    // A map for a player whose next level is the given one.
    std::unique_ptr<MapScreen> MapAt(int32_t nextLevel)
    {
        auto map = std::make_unique<MapScreen>(*app);
        QuorvaneProfile& player = map->GetProfile();
        player.SetLevelReached(nextLevel);
        // As the main menu's play does.
        player.currentLevel = nextLevel < 120 ? nextLevel : -1;
        map->RefreshProgress(-1);
        return map;
    }

    static int32_t VisiblePips(const MapScreen& map)
    {
        return static_cast<int32_t>(
            std::count_if(map.pips.begin(), map.pips.end(), [](const MapPip& pip) { return pip.visible; }));
    }

    static std::vector<int32_t> VisibleBuildings(const MapScreen& map)
    {
        std::vector<int32_t> ids;
        for (const auto& button : map.buildingButtons) {
            if (button != nullptr && button->visible)
                ids.push_back(button->id);
        }
        return ids;
    }

    // The data set loads once for each suite: a map screen is made new in each test, for a player
    // of its own, and a mode test's players go with the test.
    static inline std::unique_ptr<test::SharedGameData> data;
    MyApp* const app = data->app.get();
};

TEST_F(MapScreenTest, ThePlayersNextLevelDecidesPipsRestaurantsAndTheSelection)
{
    struct Row {
        const char* name;
        int32_t nextLevel;
        int32_t visiblePips;
        std::vector<int32_t> buildings;
        int32_t selectedLevel;
        bool newest;
        std::vector<int32_t> dustStages;
    };
    static const Row rows[] = {
        { "a new player", 0, 1, { 100 }, 0, true, { 2, 3, 4, 5, 6, 7, 8 } },
        { "the last level of the diner", 14, 15, { 100 }, 14, true, { 2, 3, 4, 5, 6, 7, 8 } },
        { "the first level of the boardwalk", 15, 16, { 100, 101 }, 15, true, { 3, 4, 5, 6, 7, 8 } },
        { "the last level of the campaign", 119, 120, { 100, 101, 102, 103, 104, 105, 106, 107 }, 119, true, {} },
        // No pip has index 120: the last pip is selected, and it is not the next level.
        { "the campaign done", 120, 120, { 100, 101, 102, 103, 104, 105, 106, 107, 108 }, 119, false, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<MapScreen> map = MapAt(row.nextLevel);
        ASSERT_EQ(map->pips.size(), 120u);
        EXPECT_EQ(VisiblePips(*map), row.visiblePips);
        EXPECT_EQ(VisibleBuildings(*map), row.buildings);
        ASSERT_NE(map->selectedPip, nullptr);
        EXPECT_EQ(map->selectedPip->level->levelIndex, row.selectedLevel);
        EXPECT_EQ(map->IsNewestSelected(), row.newest);
        EXPECT_EQ(map->GetDialog().playButton->visible, row.newest);
        EXPECT_EQ(map->GetDialog().replayButton->visible, !row.newest);
        std::vector<int32_t> dust(map->dustQueue.begin(), map->dustQueue.end());
        std::sort(dust.begin(), dust.end());
        EXPECT_EQ(dust, row.dustStages);
    }
}

TEST_F(MapScreenTest, APipTakesClicksWithin30PixelsAndBeatsTheBuildingWithin20)
{
    const std::unique_ptr<MapScreen> map = MapAt(20);
    const MapPip& first = map->pips[0];
    struct Row {
        const char* name;
        int32_t dx;
        int32_t dy;
        bool small;
        bool found;
    };
    static const Row rows[] = {
        { "on the pip", 0, 0, false, true },
        { "25 pixels away", 0, -25, false, true },
        { "29 pixels away", -29, 0, false, true },
        { "30 pixels away", 0, -30, false, false },
        { "35 pixels away", 0, -35, false, false },
        { "19 pixels away, small radius", 0, -19, true, true },
        { "20 pixels away, small radius", 0, -20, true, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const MapPip* found = map->FindPipAt(first.x + row.dx, first.y + row.dy, row.small);
        EXPECT_EQ(found == &first, row.found);
    }
    // A hidden pip is never found.
    EXPECT_EQ(map->FindPipAt(map->pips[60].x, map->pips[60].y, false), nullptr);

    // The diner's button lies under the pips of its path: near a pip the pip wins.
    BuildingButton& diner = *map->buildingButtons[0];
    const MapPip& onDiner = map->pips[1];
    ASSERT_GE(onDiner.x, diner.x);
    ASSERT_LT(onDiner.x, diner.x + diner.width);
    EXPECT_FALSE(diner.IsPointVisible(onDiner.x - diner.x, onDiner.y - diner.y + 10));
    EXPECT_TRUE(diner.IsPointVisible(onDiner.x - diner.x, onDiner.y - diner.y - 25));
}

TEST_F(MapScreenTest, ClickingAnOlderPipOffersReplayAndMovesTheDialogToItsStage)
{
    const std::unique_ptr<MapScreen> map = MapAt(40);
    ASSERT_TRUE(map->IsNewestSelected());
    const MapPip& older = map->pips[20];
    map->MouseDownClicks(older.x + 3, older.y - 3, 1);
    EXPECT_EQ(map->selectedPip, &older);
    EXPECT_FALSE(map->IsNewestSelected());
    EXPECT_EQ(map->GetProfile().currentLevel, 20);
    EXPECT_FALSE(map->GetDialog().playButton->visible);
    EXPECT_TRUE(map->GetDialog().replayButton->visible);
    // Stage 2's fixed spot.
    EXPECT_EQ(map->GetDialog().x, 15);
    EXPECT_EQ(map->GetDialog().y, 225);
    // A right click selects nothing.
    map->MouseDownClicks(map->pips[5].x, map->pips[5].y, -1);
    EXPECT_EQ(map->selectedPip, &older);
}

// A level of each restaurant, the card at its restaurant's spot: whole above the bottom frame and
// clear of the Menu button in the lower right corner.
TEST_F(MapScreenTest, EveryLevelsCardStaysAboveTheFrameAndClearOfTheMenuButton)
{
    const std::unique_ptr<MapScreen> map = MapAt(119);
    const Widget* menu = nullptr;
    for (const Widget* child : map->widgets) {
        const auto* candidate = dynamic_cast<const DialogButton*>(child);
        if (candidate != nullptr && candidate->visible && candidate->id == MapScreen::MenuButtonId)
            menu = candidate;
    }
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(IMAGE_SCREENFRAME_BOTTOM, nullptr);
    const int32_t frameTop = 600 - IMAGE_SCREENFRAME_BOTTOM->GetHeight();
    for (const int32_t level : { 1, 20, 35, 50, 61, 80, 95, 110 }) {
        SCOPED_TRACE(level);
        const MapPip& pip = map->pips[static_cast<size_t>(level)];
        map->MouseDownClicks(pip.x, pip.y, 1);
        ASSERT_EQ(map->selectedPip, &pip);
        const MapDialog& card = map->GetDialog();
        EXPECT_LE(card.y + card.height, frameTop);
        EXPECT_FALSE(test::Intersects(Rect(card.x, card.y, card.width, card.height),
                                      Rect(menu->x, menu->y, menu->width, menu->height)))
            << "the card " << test::Describe(Rect(card.x, card.y, card.width, card.height)) << " meets the Menu button";
    }
}

TEST_F(MapScreenTest, StepSelectionStaysOnReachedLevelsUnlessItMayAdvance)
{
    const std::unique_ptr<MapScreen> map = MapAt(3);
    map->StepSelection(1, false);
    EXPECT_EQ(map->selectedPip->level->levelIndex, 3);
    map->StepSelection(-10, false);
    EXPECT_EQ(map->selectedPip->level->levelIndex, 0);
    map->SelectPip(&map->pips[3]);
    map->StepSelection(1, true);
    EXPECT_EQ(map->selectedPip->level->levelIndex, 4);
    EXPECT_EQ(map->GetProfile().GetLevel(), 4);
    EXPECT_EQ(VisiblePips(*map), 5);
}

TEST_F(MapScreenTest, DustVisitsEveryShabbyRestaurantOncePerCycle)
{
    const std::unique_ptr<MapScreen> map = MapAt(50);
    // Stages 5 to 8 are shabby: each cycle of four shows each once.
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::vector<int32_t> fronts;
        for (int i = 0; i < 4; ++i) {
            fronts.push_back(map->dustQueue.front());
            EXPECT_GE(map->dustCountdown, 300);
            EXPECT_LT(map->dustCountdown, 600);
            map->NextDustBuilding();
        }
        std::sort(fronts.begin(), fronts.end());
        EXPECT_EQ(fronts, (std::vector<int32_t> { 5, 6, 7, 8 }));
    }
}

TEST_F(MapScreenTest, TheDialogsCornersLetClicksThroughAndItsBodyDoesNot)
{
    const std::unique_ptr<MapScreen> map = MapAt(0);
    MapDialog& dialog = map->GetDialog();
    ASSERT_NE(IMAGE_MAP_DIALOG, nullptr);
    EXPECT_EQ(dialog.width, IMAGE_MAP_DIALOG->GetWidth());
    EXPECT_FALSE(dialog.IsPointVisible(0, 0));
    EXPECT_FALSE(dialog.IsPointVisible(dialog.width - 1, dialog.height - 1));
    EXPECT_TRUE(dialog.IsPointVisible(dialog.width / 2, dialog.height / 2));
    EXPECT_FALSE(dialog.IsPointVisible(-1, dialog.height / 2));
}

// The frame's corner holds the menu button in its opening; no piece of the frame is drawn over the
// button, whose right end reaches past the frame's inner edge.
TEST_F(MapScreenTest, TheMenuButtonShowsWholeOverTheFramesCorner)
{
    const std::unique_ptr<MapScreen> map = MapAt(0);
    const Widget* button = nullptr;
    for (const Widget* child : map->widgets) {
        const auto* candidate = dynamic_cast<const DialogButton*>(child);
        if (candidate != nullptr && candidate->visible && candidate->id == 1)
            button = candidate;
    }
    ASSERT_NE(button, nullptr);
    const Rect buttonRect(button->x, button->y, button->width, button->height);

    test::PlacementRecorder recorder;
    Graphics g(&recorder);
    test::DrawTree(*map, g);
    map->DrawOverlayAt(g, 0);
    const std::set<Image*> frame { IMAGE_SCREENFRAME_LEFT, IMAGE_SCREENFRAME_TOP, IMAGE_SCREENFRAME_RIGHT,
                                   IMAGE_SCREENFRAME_BOTTOM, IMAGE_SCREENFRAME_MENUCORNER };
    const std::vector<test::Placed>& placed = recorder.placed;
    int lastButton = -1;
    for (size_t i = 0; i < placed.size(); ++i) {
        if (placed[i].picture == IMAGE_DIALOG_BUTTON_SMALL)
            lastButton = static_cast<int>(i);
    }
    ASSERT_GE(lastButton, 0) << "the button's picture is drawn";
    for (size_t i = static_cast<size_t>(lastButton) + 1; i < placed.size(); ++i) {
        EXPECT_FALSE(frame.count(placed[i].picture) != 0 && test::Intersects(placed[i].shown, buttonRect))
            << "a frame piece " << test::Describe(placed[i].shown) << " is drawn over the button "
            << test::Describe(buttonRect);
    }
}

// While a restaurant zooms in, its picture grows in the overlay pass; the normal pass leaves out
// only what belongs to the building (its flames), and keeps what lives about it (the diner's sign,
// the waves, the fish and the palm).
TEST_F(MapScreenTest, AZoomingRestaurantKeepsWhatLivesAboutIt)
{
    struct Row {
        const char* name;
        int32_t stage;
        int32_t nextLevel;
        Image* picture;
        int32_t x;
        int32_t y;
        // When it shows: the wave in the middle of its run, the fish in the middle of its jump.
        int32_t tick;
        bool whileZooming;
    };
    const Row rows[] = {
        { "the diner's first sign word", 1, 0, IMAGE_MAP_DINER_QUORVANE, 441, 80, 0, true },
        { "the beach hut", 7, 90, IMAGE_MAP_BEACHHUT_SHINY, 673, 400, 0, false },
        { "the beach hut's flame", 7, 90, IMAGE_MAP_TIKI_FLAME, 694, 437, 0, false },
        { "the wave before the beach hut", 7, 90, IMAGE_MAP_WAVE2, 647, 486, 20, true },
        { "the fish jumping by the beach hut", 7, 90, IMAGE_MAP_FISH, 700, 370, 387, true },
        { "the beach hut's palm", 7, 90, IMAGE_MAP_TIKI_PALM, 710, 380, 0, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.picture, nullptr);
        const Rect cel(row.x, row.y, row.picture->GetCelWidth(), row.picture->GetCelHeight());
        for (const bool zooming : { false, true }) {
            SCOPED_TRACE(zooming ? "zooming" : "standing");
            const std::unique_ptr<MapScreen> map = MapAt(row.nextLevel);
            if (zooming)
                map->FocusStage(row.stage);
            map->tick = row.tick;
            const std::vector<test::Placed> placed = test::DrawnPictures(*map);
            const bool drawn = std::any_of(placed.begin(), placed.end(), [&](const test::Placed& p) {
                return p.picture == row.picture && test::Intersects(p.shown, cel);
            });
            EXPECT_EQ(drawn, !zooming || row.whileZooming);
        }
    }
}

// The billboard's lights: every second one, alternating every 20 ticks; once the campaign is done,
// each 300-tick cycle flashes them all for its first half and alternates in the same beat after.
TEST_F(MapScreenTest, TheBillboardLightsAlternateInOneBeat)
{
    struct Row {
        const char* name;
        int32_t nextLevel;
        int32_t tick;
        bool firstLit;
        bool secondLit;
    };
    static const Row rows[] = {
        { "a new player, an even beat", 0, 10, true, false },
        { "a new player, an odd beat", 0, 30, false, true },
        { "the campaign done, flashing on", 120, 25, true, true },
        { "the campaign done, flashing off", 120, 50, false, false },
        { "the campaign done, an even beat in the second half", 120, 160, true, false },
        { "the next cycle's second half, an odd beat", 120, 460, false, true },
    };
    ASSERT_NE(IMAGE_MAP_BILLBOARD_LIGHT, nullptr);
    const auto lit = [](const std::vector<test::Placed>& placed, int32_t x, int32_t y) {
        const Rect light(x, y, IMAGE_MAP_BILLBOARD_LIGHT->GetWidth(), IMAGE_MAP_BILLBOARD_LIGHT->GetHeight());
        return std::any_of(placed.begin(), placed.end(), [&light](const test::Placed& p) {
            return p.picture == IMAGE_MAP_BILLBOARD_LIGHT && test::Intersects(p.shown, light);
        });
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<MapScreen> map = MapAt(row.nextLevel);
        map->tick = row.tick;
        const std::vector<test::Placed> placed = test::DrawnPictures(*map);
        // The first two of the 38 lights, along the billboard's lower edge.
        EXPECT_EQ(lit(placed, 184, 160), row.firstLit);
        EXPECT_EQ(lit(placed, 172, 160), row.secondLit);
    }
}

TEST_F(MapScreenTest, TheWedgeLeavesTheOvalOnTheSideOfThePip)
{
    const std::unique_ptr<MapScreen> map = MapAt(0);
    MapDialog& dialog = map->GetDialog();
    const MapPip& pip = *map->selectedPip;
    // Put the dialog straight below the pip.
    dialog.Resize(pip.x - dialog.width / 2, pip.y + 100, dialog.width, dialog.height);
    ASSERT_TRUE(dialog.tailValid);
    EXPECT_EQ(dialog.tailTip.x, pip.x);
    EXPECT_EQ(dialog.tailTip.y, pip.y);
    const int32_t centreY = dialog.y + dialog.height / 2;
    // Both edge points on the oval's upper half, one on each side of the pip.
    EXPECT_LT(dialog.tailPoint1.y, centreY);
    EXPECT_LT(dialog.tailPoint2.y, centreY);
    EXPECT_LT(std::min(dialog.tailPoint1.x, dialog.tailPoint2.x), pip.x);
    EXPECT_GT(std::max(dialog.tailPoint1.x, dialog.tailPoint2.x), pip.x);
}

class ModeScreenTest : public MapScreenTest {
protected:
    // A mode screen for the current player, made new with that highest level reached.
    std::unique_ptr<ModeScreen> ModeAt(int32_t reached, bool challenge)
    {
        MyProfileMgr& players = app->GetProfileMgr();
        const DualString name("Player" + std::to_string(++playerCount));
        if (players.AddProfile(name, true) == nullptr) {
            ADD_FAILURE() << "no new player";
            return nullptr;
        }
        players.SelectProfile(name);
        profile = app->GetCurrentProfile();
        profile->SetLevelReached(reached);
        return std::make_unique<ModeScreen>(*app, challenge);
    }

    // The next test starts with no players, as a new application does.
    void TearDown() override
    {
        app->noTransition = false;
        app->RemoveScreens();
        app->ProcessDelayedDeletes();
        app->GetProfileMgr().Clear();
    }

    test::TempFolder folder { "vorn-mode-screen" };
    test::UserDataFolderScope folders { folder.path };
    QuorvaneProfile* profile = nullptr;
    int playerCount = 0;
};

TEST_F(ModeScreenTest, TheRestaurantsOfFinishedStoryStagesAreOpen)
{
    struct Row {
        const char* name;
        int32_t reached;
        int32_t lastRestaurant;
    };
    static const Row rows[] = {
        { "a new player", 0, -1 },
        { "in the second restaurant", 20, 0 },
        { "in the fourth restaurant", 50, 2 },
        { "the campaign done", 120, 7 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<ModeScreen> challenge = ModeAt(row.reached, true);
        EXPECT_EQ(challenge->lastRestaurant, row.lastRestaurant);
        EXPECT_EQ(static_cast<int32_t>(challenge->tileButtons.size()), row.lastRestaurant + 1);
        const std::unique_ptr<ModeScreen> relax = ModeAt(row.reached, false);
        ASSERT_EQ(relax->restaurantBoxes.size(), 8u);
        for (int32_t i = 0; i < 8; ++i)
            EXPECT_EQ(relax->restaurantBoxes[static_cast<size_t>(i)]->disabled, i > row.lastRestaurant) << i;
        // Nothing to play before a restaurant is open.
        EXPECT_EQ(relax->playButton->disabled, row.lastRestaurant < 0);
    }
}

TEST_F(ModeScreenTest, TheRelaxListsAreRadioGroupsStartingOnRestaurant0AndMeal3)
{
    const std::unique_ptr<ModeScreen> relax = ModeAt(120, false);
    const auto checked = [](const std::vector<std::unique_ptr<SimpleCheckbox>>& group) {
        std::vector<int32_t> on;
        for (size_t i = 0; i < group.size(); ++i) {
            if (group[i]->checked)
                on.push_back(static_cast<int32_t>(i));
        }
        return on;
    };
    EXPECT_EQ(checked(relax->restaurantBoxes), std::vector<int32_t> { 0 });
    EXPECT_EQ(checked(relax->optionBoxes), std::vector<int32_t> { 3 });
    // Checking another box moves the mark; unchecking the marked one keeps it.
    relax->restaurantBoxes[4]->checked = true;
    relax->CheckboxChecked(ModeScreen::FirstRestaurantBoxId + 4, true);
    EXPECT_EQ(checked(relax->restaurantBoxes), std::vector<int32_t> { 4 });
    relax->optionBoxes[3]->checked = false;
    relax->CheckboxChecked(ModeScreen::FirstOptionBoxId + 3, false);
    EXPECT_EQ(checked(relax->optionBoxes), std::vector<int32_t> { 3 });
}

// The Relax choices sit on their own panel: a label that ran on would be drawn over the badge panel.
TEST_F(ModeScreenTest, TheRelaxChoicesEndLeftOfTheBadgePanel)
{
    constexpr int32_t BadgePanelLeft = 538;
    const std::unique_ptr<ModeScreen> relax = ModeAt(120, false);
    std::vector<const SimpleCheckbox*> boxes { relax->extraBox.get() };
    for (const auto& group : { &relax->restaurantBoxes, &relax->optionBoxes }) {
        for (const std::unique_ptr<SimpleCheckbox>& box : *group)
            boxes.push_back(box.get());
    }
    for (const SimpleCheckbox* box : boxes) {
        ASSERT_NE(box, nullptr);
        EXPECT_LE(box->x + box->width, BadgePanelLeft) << box->caption.ToNarrowString();
    }
}

TEST_F(ModeScreenTest, AChallengeTileShowsTheMedalOfTheBestScoreOrTheFirstGoal)
{
    struct Row {
        const char* name;
        int32_t best;
        Image* star;
        bool goalText;
    };
    const Row rows[] = {
        { "no score yet", 0, nullptr, true },
        { "one short of bronze", 199, nullptr, true },
        { "bronze", 200, IMAGE_MODE_BRONZESTAR, false },
        { "one short of silver", 499, IMAGE_MODE_BRONZESTAR, false },
        { "silver", 500, IMAGE_MODE_SILVERSTAR, false },
        { "one short of gold", 799, IMAGE_MODE_SILVERSTAR, false },
        { "gold", 800, IMAGE_MODE_GOLDSTAR, false },
    };
    LevelDef goals;
    goals.medalBronze = 200;
    goals.medalSilver = 500;
    goals.medalGold = 800;
    const Rect firstTile(46, 164, 180, 185);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<ModeScreen> screen = ModeAt(120, true);
        screen->restaurantLevels[0] = &goals;
        profile->SetChallengeBest(1, row.best);
        std::vector<test::DrawnLine> goalLines;
        std::vector<test::Placed> placed;
        {
            const test::KeptFontScope goalFont(FONT_MEDIUM, goalLines);
            placed = test::DrawnPictures(*screen);
        }

        std::vector<Image*> stars;
        for (const test::Placed& picture : placed) {
            const bool star = picture.picture == IMAGE_MODE_BRONZESTAR || picture.picture == IMAGE_MODE_SILVERSTAR ||
                              picture.picture == IMAGE_MODE_GOLDSTAR;
            if (star && test::Inside(picture.shown, firstTile))
                stars.push_back(picture.picture);
        }
        EXPECT_EQ(stars, row.star != nullptr ? std::vector<Image*> { row.star } : std::vector<Image*> {});
        // The goal names the bronze score the first medal needs.
        std::string goal;
        for (const test::DrawnLine& line : goalLines) {
            if (line.x >= firstTile.x && line.x < firstTile.x + firstTile.width && line.y >= firstTile.y &&
                line.y < firstTile.y + firstTile.height)
                goal += line.text + " ";
        }
        EXPECT_EQ(goal.find("$200") != std::string::npos, row.goalText) << goal;
    }
}

TEST_F(ModeScreenTest, PlayingRelaxRemembersTheChoiceAndSelectsTheRestaurantsLevel)
{
    const std::unique_ptr<ModeScreen> relax = ModeAt(120, false);
    relax->restaurantBoxes[2]->checked = true;
    relax->CheckboxChecked(ModeScreen::FirstRestaurantBoxId + 2, true);
    relax->optionBoxes[1]->checked = true;
    relax->CheckboxChecked(ModeScreen::FirstOptionBoxId + 1, true);
    for (int32_t game = 0; game < 4; ++game)
        profile->AddRelaxGame(0, 10);
    // A run of an earlier Relax game, left by its menu.
    profile->run.round = 9;
    // The level starts at once on a board.
    app->noTransition = true;
    relax->StartPlay(-1);
    ASSERT_NE(app->board, nullptr);
    EXPECT_EQ(profile->run.round, 4) << "the run counts on from the finished games";
    app->RemoveScreens();
    app->ProcessDelayedDeletes();
    EXPECT_EQ(profile->savedRestaurant, 2);
    EXPECT_EQ(profile->savedMeal, 1);
    EXPECT_EQ(profile->pendingRestaurant, 2);
    EXPECT_EQ(profile->pendingMeal, 1);
    const int32_t first = app->GetMainLevelParser().GetStageFirstLevel(ModeScreen::RelaxStage);
    ASSERT_GE(first, 0);
    EXPECT_EQ(profile->currentLevel, first + 2);
    EXPECT_EQ(app->GetMainLevelParser().GetLevelDef(profile->currentLevel)->mode, LevelMode::Relax);
}

} // namespace
} // namespace Vorn
