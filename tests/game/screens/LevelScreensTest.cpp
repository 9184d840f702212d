// The level screens: the begin-level page's portrait layout and chooser rules, the item chooser
// over the generated campaign (a choice reaches the player and the level's orders, the random
// pick's timeline), and the recipe pages built from the generated catalogue.
#include "game/app/AppBoardHost.h"
#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/QuorvaneProfile.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/Station.h"
#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/DinnerItem.h"
#include "game/items/dishes/SandwichItem.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/LevelParser.h"
#include "game/levels/MenuPrototypes.h"
#include "game/screens/BeginLevelScreen.h"
#include "game/screens/CustomerIntroDialog.h"
#include "game/screens/ItemChooseDialog.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/TutorialDialog.h"
#include "tools/datagen/LevelSet.h"
#include "tools/datagen/StringTable.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/settings/Settings.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/game/levels/ParserMessage.h"
#include "tests/game/app/HostedCampaign.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {
namespace {

// Ten portraits fill a row: 10 * 62 + 9 * 12 = 728 pixels. Eleven at spacing 12 would need 802 of
// the 800, so 11 kinds split into 6 and 5. With 21 kinds the spacing drops to 8, where eleven take
// 762 and fit.
TEST(BeginLevelPortraits, RowsColumnsAndSpacingFollowTheNumberOfKinds)
{
    struct Row {
        int32_t count;
        // Top-left corner of the leftmost portrait in each row. It runs parallel to rowLengths,
        // and the loop below reads both with the same row index, so the two lists must have equal
        // length.
        std::vector<std::pair<int32_t, int32_t>> firstOfEachRow;
        std::vector<int32_t> rowLengths;
        int32_t spacing;
    };
    // Page 800 wide, portraits 62 x 54. One row: x0 = (800 - (c - 1) s - 62 c) / 2.
    const Row rows[] = {
        { 1, { { 369, 158 } }, { 1 }, 12 },
        { 10, { { 36, 158 } }, { 10 }, 12 },
        // Two rows of 6 and 5 at y 138 and 200; the second centred by half a step.
        { 11, { { 184, 138 }, { 221, 200 } }, { 6, 5 }, 12 },
        { 20, { { 36, 138 }, { 36, 200 } }, { 10, 10 }, 12 },
        // Three rows would be needed: two rows of 11 and 10, spacing 8.
        { 21, { { 19, 138 }, { 54, 200 } }, { 11, 10 }, 8 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        const std::vector<Point> points = LayoutPortraits(row.count, 800);
        // Must stop the test on failure, because the loops below index points up to this count
        // without checking again.
        ASSERT_EQ(points.size(), static_cast<size_t>(row.count));
        // The layout returns one flat list, row after row. This is the index of the current row's
        // first portrait, moved on by the row's length: for 21 kinds it is 0, then 11.
        size_t first = 0;
        for (size_t r = 0; r < row.rowLengths.size(); ++r) {
            EXPECT_EQ(points[first].x, row.firstOfEachRow[r].first);
            EXPECT_EQ(points[first].y, row.firstOfEachRow[r].second);
            for (int32_t i = 1; i < row.rowLengths[r]; ++i) {
                // Neighbours lie one portrait width plus the spacing apart: 74 pixels at spacing
                // 12, 70 at spacing 8. Checking each step means only the row's first corner has to
                // be written out in the table.
                EXPECT_EQ(points[first + static_cast<size_t>(i)].x - points[first + static_cast<size_t>(i) - 1].x,
                          62 + row.spacing);
                EXPECT_EQ(points[first + static_cast<size_t>(i)].y, row.firstOfEachRow[r].second);
            }
            first += static_cast<size_t>(row.rowLengths[r]);
        }
    }
    EXPECT_TRUE(LayoutPortraits(0, 800).empty()) << "no kinds, no portraits (and no division by zero)";
}

TEST(BeginLevelPortraits, KindsAreIntroducedOnceInTheFixedIntroductionOrder)
{
    // Red (9) first, the alien (0) last; repeats keep their first place only.
    const std::vector<int32_t> queue { 0, 1, 9, 1, 20, 13, 9, 19 };
    // The queue's own order doesn't matter: 0 arrives first and comes out last. The doubled 1 and
    // 9 shrink eight customers to six kinds.
    EXPECT_EQ(IntroOrderKinds(queue), (std::vector<int32_t> { 9, 1, 20, 13, 19, 0 }));
    const std::vector<int32_t> every { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 };
    // All 21 kinds at once give the complete introduction order. The shorter result above is this
    // list with the absent kinds left out.
    EXPECT_EQ(IntroOrderKinds(every), (std::vector<int32_t> { 9, 1, 15, 16, 20, 17, 4, 5, 2, 8, 3, 10, 7, 12, 11, 18,
                                                             6, 14, 13, 19, 0 }));
}

TEST(BeginLevelChooser, OnTheNewestLevelOnlySomeLevelsSlideTheChooserAway)
{
    for (int32_t level = 0; level < 40; ++level) {
        SCOPED_TRACE(level);
        // Levels 7, 8, 10, 11, 13 and 14 lie between the listed ones and keep the chooser in
        // place, as do 0 to 5. From 15 on every tested level slides.
        const bool slides = level == 6 || level == 9 || level == 12 || level >= 15;
        EXPECT_EQ(ChooserAllowed(true, level), slides);
        EXPECT_TRUE(ChooserAllowed(false, level)) << "an older level always slides back";
    }
}

TEST(LevelScreenButtons, NarrowLabelsGive145AndTheSideButtonsMatch)
{
    struct Row {
        int32_t left, middle, right;
        std::array<int32_t, 3> widths;
    };
    // In these rows a wide label gets 45 extra pixels: 150 gives 195 and 220 gives 265. The side
    // buttons share the wider one's width, so labels of 40 and 120 both give 165, while the middle
    // button is sized by itself.
    const Row rows[] = {
        { 10, 20, 30, { 145, 145, 145 } },
        { 150, 20, 30, { 195, 145, 195 } },
        { 40, 220, 120, { 165, 265, 165 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.left);
        EXPECT_EQ(LevelButtonWidths(row.left, row.middle, row.right), row.widths);
    }
}

// Answers of the dialogs, in order.
class RecordingListener final : public DialogListener {
public:
    void DialogButtonPress(int, int) override {}
    // Records the release of a button, not the press, so one click gives one entry. Tests compare
    // the whole list to catch missing and doubled answers alike.
    void DialogButtonDepress(int dialogId, int buttonId) override { answers.emplace_back(dialogId, buttonId); }

    std::vector<std::pair<int, int>> answers;
};

// The application, telling each redraw it is asked for.
class RedrawWatchingApp final : public MyApp {
public:
    bool Redraw(bool full) override
    {
        // The hook runs before the base class redraws, so it sees the state the page is about to
        // be drawn with. The check is needed because calling an empty std::function throws.
        if (onRedraw)
            onRedraw();
        return MyApp::Redraw(full);
    }

    std::function<void()> onRedraw;
};

// The application over the generated campaign with one chosen player and a plain dialog skin.
class HostedScreens : public testing::Test {
protected:
    // The generated data set, written once for the whole suite.
    static test::TempFolder& DataFolder()
    {
        // A function-local static is made at the first call and lives until the program ends, so
        // every test of the suite reads the same folder without writing the data again.
        static test::TempFolder folder("levelscreens-data");
        return folder;
    }

    static void SetUpTestSuite() { test::WriteCampaignData(DataFolder()); }

    void SetUp() override
    {
        test::LoadCampaign(app, DataFolder().path);
        // A fatal assertion inside a helper leaves only that helper. Without this check SetUp
        // would go on with a campaign that failed to load.
        if (HasFatalFailure())
            return;
        // The skin is global state and has to be in place before a test makes its first dialog;
        // TearDown releases it again.
        SetCurrentDialogSkin(new DialogSkin());

        player = test::ChooseNewPlayer(app, "Ann");
        ASSERT_NE(player, nullptr);
    }

    void TearDown() override
    {
        // The cheat switch, skin, coordinate table and item globals all outlive the fixture, so
        // they are reset here to keep one test from affecting the next. Dialogs and boards local
        // to a test body are already destroyed at this point.
        CheatSwitch = false;
        ReleaseDialogSkin();
        SetItemCoordsTable(nullptr);
        FreeItemGlobals();
    }

    // The player stands before the newest level, with the levels before it played.
    void Reach(int32_t level)
    {
        // Both values are set to the same level because the screens tell the newest level from an
        // older, replayed one. Lowering the reached level later does not remove choices stored for
        // higher levels.
        player->SetLevelReached(level);
        player->currentLevel = level;
    }

    // The order of these members matters. The scopes below are built from the folder and the
    // settings store, and members are destroyed in reverse, so the application goes first while
    // its store and user folder still exist.
    test::TempFolder folder { "levelscreens-user" };
    host::MemorySettingsStore settings;
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    test::UserDataFolderScope folders { folder.path };
    RedrawWatchingApp app;
    // Null until SetUp has chosen the player; the pointer is not released by the fixture.
    QuorvaneProfile* player = nullptr;
};

bool OrderWants(const std::vector<OrderEntry>& order, int32_t type)
{
    for (const OrderEntry& entry : order) {
        // An order entry may hold no item, so the pointer is tested before it is dereferenced.
        if (entry.item.Get() != nullptr && ItemHasType(*entry.item, type, -1))
            return true;
    }
    return false;
}

TEST_F(HostedScreens, WithNoLevelSelectedThePageIsTheNewestLevels)
{
    Reach(4);
    // Undoes half of Reach: level 4 stays the newest one reached, while -1 stands for no
    // selection. The page must then fall back to 4.
    player->currentLevel = -1;
    const LevelScreen page(app);
    EXPECT_EQ(page.levelIndex, 4);
    EXPECT_EQ(page.variant, 1);
}

TEST_F(HostedScreens, AChoiceIsStoredForTheLevelAndTheLevelsOrdersServeIt)
{
    Reach(3);
    ItemChooseDialog chooser(app);
    ASSERT_TRUE(chooser.HasItems()) << "the fourth level offers new items";
    RecordingListener listener;
    chooser.dialogListener = &listener;
    const MenuItemInfo* offered = chooser.itemButtons[1]->entry;
    ASSERT_NE(offered, nullptr);
    // Index and type are copied before the press: the index is what the profile stores, the type
    // is what the customers' orders are searched for.
    const int32_t index = offered->index;
    const int32_t type = offered->mainType;

    chooser.ButtonDepress(1);
    // The single answer is dialog id 6 with button 1. A recipe page would come between the press
    // and the answer, so an immediate answer shows that none was opened.
    EXPECT_EQ(listener.answers, (std::vector<std::pair<int, int>> { { 6, 1 } })) << "below level index 4 no recipe";
    EXPECT_EQ(player->GetLevelItemChoice(3), index);
    EXPECT_TRUE(player->dirty);

    // Fixes the random sequence so that the level's orders are the same on each run.
    SRand(5);
    Board board(app.GetBoardHost());
    ASSERT_TRUE(board.StartLevel());
    int32_t wanting = 0;
    for (const RefPtr<Customer>& customer : board.GetQueue()) {
        // A customer can carry two orders. One who wants the item in both still counts once.
        if (OrderWants(customer->firstOrder, type) || OrderWants(customer->secondOrder, type))
            ++wanting;
    }
    EXPECT_GT(wanting, 0) << "the chosen item is on the level's orders";
}

// Changing the menu of a level: the chooser marks the card of the level's current pick, the mark
// follows a new choice, and a random pick shows only its own lights.
TEST_F(HostedScreens, TheChooserMarksTheLevelsCurrentPick)
{
    const auto marked = [](const ItemChooseDialog& chooser) {
        std::vector<int32_t> indexes;
        for (const auto& button : chooser.itemButtons) {
            // A marked button without an entry is reported as -1, so it shows up as a failed
            // comparison instead of a null dereference.
            if (button->currentPick)
                indexes.push_back(button->entry != nullptr ? button->entry->index : -1);
        }
        return indexes;
    };
    Reach(3);
    int32_t first = -1;
    {
        // The inner block destroys this chooser after its press. The next one therefore has to
        // find the pick in the player's profile, not in leftover dialog state.
        ItemChooseDialog chooser(app);
        ASSERT_GE(chooser.entries.size(), 2u);
        EXPECT_TRUE(marked(chooser).empty()) << "nothing chosen for the level yet";
        first = chooser.itemButtons[1]->entry->index;
        chooser.ButtonDepress(1);
    }

    ItemChooseDialog again(app);
    ASSERT_GE(again.entries.size(), 2u);
    EXPECT_EQ(marked(again), std::vector<int32_t> { first });
    // The first pick may sit on either of the first two buttons, so the one with a different index
    // is taken. Pressing the same card again would not show the mark moving.
    const ItemChooseButton* other = again.itemButtons[0]->entry->index == first ? again.itemButtons[1].get()
                                                                                 : again.itemButtons[0].get();
    const int32_t second = other->entry->index;
    again.ButtonDepress(other->id);
    EXPECT_EQ(player->GetLevelItemChoice(3), second);
    EXPECT_EQ(marked(again), std::vector<int32_t> { second }) << "the mark follows the new choice";

    ItemChooseDialog picking(app);
    EXPECT_EQ(marked(picking), std::vector<int32_t> { second });
    // Starting the pick clears the mark at once, before any update has run.
    picking.StartRandomPick();
    EXPECT_TRUE(marked(picking).empty());
}

TEST_F(HostedScreens, TheRandomPickLightsEveryFifteenUpdatesSettlesAndPressesItsTarget)
{
    Reach(3);
    ItemChooseDialog chooser(app);
    ASSERT_EQ(chooser.entries.size(), 2u) << "the generated fourth level offers two items";
    RecordingListener listener;
    chooser.dialogListener = &listener;
    // The seed makes the lights and the target repeatable, which the exact light times below
    // depend on.
    SRand(11);
    chooser.StartRandomPick();
    ASSERT_TRUE(chooser.randomPickActive);

    std::vector<int32_t> lit;
    int32_t settledAt = -1;
    int32_t pressedAt = -1;
    // The limit of 300 lies above the expected press at 279. It ends the loop with pressedAt still
    // -1 if the pick does not finish.
    for (int32_t update = 1; update <= 300 && pressedAt < 0; ++update) {
        // Button 0 weighs 1 and button 1 weighs 2, so the sum tells which of the two is lit and
        // changes when the light moves.
        const int32_t litBefore = chooser.itemButtons[0]->highlight + 2 * chooser.itemButtons[1]->highlight;
        chooser.Update();
        const int32_t litAfter = chooser.itemButtons[0]->highlight + 2 * chooser.itemButtons[1]->highlight;
        // A random step can light the same item again and leave the sum unchanged, so the updates
        // where a step is due are listed regardless. A light change at any other update would add
        // an extra number and fail the comparison.
        if (litAfter != litBefore || (update % 15 == 14 && update < 104))
            lit.push_back(update);
        // The first fade counter above zero marks the moment the pick settles; later values are
        // ignored.
        if (settledAt < 0 && chooser.itemButtons[0]->fadeCounter + chooser.itemButtons[1]->fadeCounter > 0)
            settledAt = update;
        // Presses on the item buttons do nothing while the pick runs.
        if (update == 50)
            chooser.ButtonDepress(0);
        // Read after the press tried at update 50. Had that press been accepted, pressedAt would
        // be 50 and the loop would end there.
        if (!listener.answers.empty())
            pressedAt = update;
    }
    EXPECT_EQ(lit, (std::vector<int32_t> { 14, 29, 44, 59, 74, 89 }));
    // One more step of 15 after the last light at 89. The target then fades for 175 updates until
    // it is pressed at 279.
    EXPECT_EQ(settledAt, 104);
    EXPECT_EQ(pressedAt, 279);
    ASSERT_EQ(listener.answers.size(), 1u);
    EXPECT_EQ(listener.answers[0].first, 6);
    EXPECT_EQ(listener.answers[0].second, chooser.pickTarget);
    EXPECT_EQ(chooser.itemButtons[static_cast<size_t>(chooser.pickTarget)]->highlight, 1);
    EXPECT_EQ(player->GetLevelItemChoice(3), chooser.itemButtons[static_cast<size_t>(chooser.pickTarget)]->entry->index);
}

TEST_F(HostedScreens, TheDeveloperHistoryListsTheChoicesMadeUpToTheSelectedLevel)
{
    // Choices for the first four levels, made level by level as a player makes them.
    std::vector<int32_t> chosen;
    for (int32_t level = 0; level < 4; ++level) {
        Reach(level);
        ItemChooseDialog chooser(app);
        // A level may offer nothing to choose; it adds no history entry and pressing button 0
        // would have no item behind it.
        if (!chooser.HasItems())
            continue;
        chooser.ButtonDepress(0);
        chosen.push_back(player->GetLevelItemChoice(level));
    }
    ASSERT_GE(chosen.size(), 2u);

    app.SetCheatsEnabled(true);
    // Going back to level 1 leaves the choices for levels 2 and 3 in the profile. The history must
    // still stop at the selected level, which gives two entries.
    Reach(1);
    ItemChooseDialog chooser(app);
    chooser.KeyChar(u'h');
    EXPECT_TRUE(chooser.listMode);
    ASSERT_EQ(chooser.entries.size(), 2u) << "levels 0 and 1";
    EXPECT_EQ(chooser.entries[0].index, player->GetLevelItemChoice(0));
    EXPECT_EQ(chooser.entries[1].index, player->GetLevelItemChoice(1));
    EXPECT_EQ(chooser.headerText, DualString("History (Page 1)"));

    // Outside the cheat mode the keys do nothing.
    app.SetCheatsEnabled(false);
    // The global switch is cleared along with the application's own setting, so neither can leave
    // the history key working.
    CheatSwitch = false;
    ItemChooseDialog plain(app);
    const size_t offered = plain.entries.size();
    plain.KeyChar(u'h');
    EXPECT_FALSE(plain.listMode);
    EXPECT_EQ(plain.entries.size(), offered);
}

TEST_F(HostedScreens, PortraitsWithoutABoardGiveAPanelWithoutASource)
{
    Reach(5);
    BeginLevelScreen page(app);
    page.Resize(0, 0, 800, 600);
    // The portraits come from the prepared board's customers. With no board the call must leave an
    // empty list and a panel without a source, not fail.
    page.BuildPortraits();
    EXPECT_TRUE(page.GetPortraits().empty());
    EXPECT_EQ(page.GetIntroPanel().GetSource(), nullptr);

    // With the level's board every coming kind gets a portrait and the panel shows one of them.
    page.BuildBoard();
    ASSERT_NE(page.GetPreparedBoard(), nullptr);
    ASSERT_FALSE(page.GetPortraits().empty());
    const BeginLevelCharWidget* shown = page.GetIntroPanel().GetSource();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isNew) << "a new player has met no kind yet, so the first new one is shown";
    // The panel points at the page's own portrait object, not at a copy of it.
    EXPECT_EQ(shown, page.GetPortraits().front().get());
    EXPECT_EQ(page.GetIntroPanel().GetKind(), shown->kind);
}

// On the newest level 6 a choice slides the chooser away and the board is built when the slide
// ends: the page is shown once before that slow build, with no board yet.
TEST_F(HostedScreens, AChooserSlidingAwayShowsThePageBeforeTheBoardIsBuilt)
{
    Reach(6);
    BeginLevelScreen page(app);
    page.Resize(0, 0, 800, 600);
    // The page is a local object, so it is taken out of the widget manager again at the end,
    // before it is destroyed.
    app.widgetManager->AddWidget(&page);
    ASSERT_TRUE(page.IsChooserShown()) << "the newest level offers a choice";
    ASSERT_EQ(page.GetPreparedBoard(), nullptr);

    std::vector<bool> boardAtRedraw;
    // Each redraw notes whether the board exists at that moment. The single false expected below
    // means one redraw, made before the build.
    app.onRedraw = [&] { boardAtRedraw.push_back(page.GetPreparedBoard() != nullptr); };
    // Stands in for the chooser's answer, which the page receives as the dialog's listener. This
    // starts the slide, and the updates after it carry it to its end.
    page.DialogButtonDepress(ItemChooseDialog::DialogId, 0);
    for (int32_t tick = 0; tick < BeginLevelScreen::SlideTicks; ++tick)
        page.Update();
    app.onRedraw = nullptr;

    EXPECT_NE(page.GetPreparedBoard(), nullptr);
    EXPECT_FALSE(page.IsChooserShown());
    EXPECT_EQ(boardAtRedraw, std::vector<bool> { false });
    app.widgetManager->RemoveWidget(&page);
}

// The catalogue's last entry that matches, or null.
template <typename Matches>
const MenuItemInfo* LastCatalogEntry(Matches matches)
{
    const MenuItemInfo* found = nullptr;
    // The scan runs through the whole catalogue without stopping at a hit, so a later match
    // replaces an earlier one. Empty slots are skipped because the predicate takes a reference.
    for (int32_t i = 0; i < GetItemCatalog().GetEntryCount(); ++i) {
        const MenuItemInfo* entry = GetItemCatalog().GetItemInfo(i);
        if (entry != nullptr && matches(*entry))
            found = entry;
    }
    return found;
}

TEST_F(HostedScreens, AMachineProductsPageReadsInputPlusMachineEqualsProduct)
{
    const MenuItemInfo* toast = LastCatalogEntry(
        [](const MenuItemInfo& entry) { return entry.mainType == ItemType::Toast && entry.hasRecipe; });
    ASSERT_NE(toast, nullptr);
    TutorialDialog recipe(true);
    recipe.ShowRecipe(*toast);
    const std::vector<TutorialDialog::Row>& rows = recipe.GetRows();
    // Text before, the row, text after: paragraphs stand alone in their rows.
    ASSERT_EQ(rows.size(), 3u);
    // Five elements: input, plus sign, machine, equals sign, product. Things stand at even places
    // and signs at odd ones, which the indexes below rely on.
    ASSERT_EQ(rows[1].elements.size(), 5u);
    auto* input = dynamic_cast<Item*>(rows[1].elements[0].Get());
    auto* product = dynamic_cast<Item*>(rows[1].elements[4].Get());
    ASSERT_NE(input, nullptr);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->type, ItemType::Toast);
    EXPECT_EQ(input->type, GetParentItemType(ItemType::Toast, ItemType::Toast));
    EXPECT_FLOAT_EQ(input->scale, 1.25f) << "items on a page are drawn larger";
    EXPECT_NE(dynamic_cast<Station*>(rows[1].elements[2].Get()), nullptr) << "the toaster stands between the signs";
    for (size_t i : { 1u, 3u })
        EXPECT_NE(dynamic_cast<Element_Text*>(rows[1].elements[i].Get()), nullptr);

}

TEST_F(HostedScreens, TheShakesPageMixesTheCupWithTheVanillaAndTheShakeMachines)
{
    // The shakes are the entry that brings the shake rule (extra code 18).
    const MenuItemInfo* shakes = LastCatalogEntry([](const MenuItemInfo& entry) { return entry.extraCode == 18; });
    ASSERT_NE(shakes, nullptr);
    TutorialDialog recipe(true);
    recipe.ShowRecipe(*shakes);
    const std::vector<TutorialDialog::Row>& rows = recipe.GetRows();
    ASSERT_EQ(rows.size(), 3u);
    // Cup + vanilla machine + shake machine = vanilla shake.
    ASSERT_EQ(rows[1].elements.size(), 7u);
    // Items stand at 0 and 6, machines at 2 and 4, with a sign between each pair. The cast gives
    // null for any other element type, hence the checks before use.
    auto* cup = dynamic_cast<Item*>(rows[1].elements[0].Get());
    auto* shake = dynamic_cast<Item*>(rows[1].elements[6].Get());
    ASSERT_NE(cup, nullptr);
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(cup->type, ItemType::LargeDrinkCont);
    EXPECT_EQ(shake->type, ItemType::LargeVanillaShake);
    for (size_t i : { 2u, 4u })
        EXPECT_NE(dynamic_cast<Station*>(rows[1].elements[i].Get()), nullptr) << i;
}

// A plain dialog skin for the test's lifetime.
struct PlainSkin {
    PlainSkin() { SetCurrentDialogSkin(new DialogSkin()); }
    ~PlainSkin() { ReleaseDialogSkin(); }
    // A copy would release the global skin a second time when destroyed.
    PlainSkin(const PlainSkin&) = delete;
    PlainSkin& operator=(const PlainSkin&) = delete;
};

// An element with a fixed rectangle relative to its position.
class FixedElement final : public Element {
public:
    FixedElement(const Rect& relative)
        : offset(relative)
    {
    }
    void GetPos(FPoint& pos) const override { pos = at; }
    void GetRect(Rect& rect) const override
    {
        // The rectangle is computed from the current position, so moving the element shifts it.
        // With offset (-10, -30), a corner at (0, 10) needs the element moved to (10, 40).
        rect = Rect(static_cast<int32_t>(at.x) + offset.x, static_cast<int32_t>(at.y) + offset.y, offset.width,
                    offset.height);
    }
    void MoveTo(float newX, float newY) override { at = FPoint(newX, newY); }

    Rect offset;
    FPoint at;
};

TEST(RecipePage, ARowsElementsStand20PixelsApartCentredOnTheRowsMiddleLine)
{
    struct Row {
        Rect relative;
        int32_t x;
        int32_t y;
    };
    // Rectangles not anchored at their corner; the row is 60 high, its middle line at 30.
    const Row rows[] = {
        { Rect(-10, -30, 40, 40), 0, 10 },
        { Rect(0, 0, 30, 10), 60, 25 },
        { Rect(5, -60, 50, 60), 110, 0 },
    };
    // Declared before the dialog so that it is destroyed after it.
    const PlainSkin skin;
    TutorialDialog recipe(false);
    std::vector<RefPtr<FixedElement>> elements;
    for (const Row& row : rows) {
        // The test keeps its own reference to each element, so the positions can be read back
        // after the layout.
        elements.emplace_back(new FixedElement(row.relative));
        recipe.AddElement(*elements.back());
    }
    recipe.LayoutPage();
    ASSERT_EQ(recipe.GetRows().size(), 1u);
    for (size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(i);
        Rect rect;
        elements[i]->GetScaledRect(rect);
        EXPECT_EQ(rect.x, rows[i].x);
        EXPECT_EQ(rect.y, rows[i].y);
    }
    EXPECT_EQ(recipe.GetRows()[0].width, 160);
    EXPECT_EQ(recipe.GetRows()[0].height, 60);
    // A page narrower than 400 still makes a dialog 500 wide; 210 pixels of frame and buttons.
    EXPECT_EQ(recipe.width, 500);
    EXPECT_EQ(recipe.height, 60 + 210);
    // The dialog is centred on an 800 x 600 screen: (800 - 500) / 2 = 150 and (600 - 270) / 2 =
    // 165.
    EXPECT_EQ(recipe.x, 150);
    EXPECT_EQ(recipe.y, 165);
}

TEST(RecipePage, ParagraphsStandAloneAndOneLineTextsShareRows)
{
    const PlainSkin skin;
    TutorialDialog recipe(false);
    recipe.AddText(DualString("first paragraph"), true);
    recipe.AddText(DualString("second paragraph"), true);
    recipe.AddText(DualString("+"), false);
    recipe.AddText(DualString("="), false);
    recipe.AddText(DualString("third paragraph"), true);
    // A reference to the dialog's own rows, so the wrap widths and spacings set by LayoutPage show
    // through it afterwards.
    const std::vector<TutorialDialog::Row>& rows = recipe.GetRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].elements.size(), 1u);
    EXPECT_EQ(rows[1].elements.size(), 1u);
    EXPECT_EQ(rows[2].elements.size(), 2u) << "a one-line text after a paragraph starts a new row";
    EXPECT_EQ(rows[3].elements.size(), 1u);
    recipe.LayoutPage();
    for (size_t i : { 0u, 1u, 3u }) {
        auto* text = dynamic_cast<Element_Text*>(rows[i].elements[0].Get());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->wrapWidth, 400) << "paragraphs wrap at the page width and never widen it";
    }
    EXPECT_EQ(rows[0].spacing, 10) << "a first text row gets 10 below it";
    EXPECT_EQ(rows[1].spacing, 20);
}

TEST_F(HostedScreens, ADishRowShowsRunsOfOneTypeOnceAndThePlateOnlyUnderTheFinishedDish)
{
    RefPtr<SandwichItem> sandwich;
    // Only the kind of dish is wanted from this sandwich: CreateEmpty gives an empty one of that
    // kind, filled by hand below.
    BuildSandwichFromCode(sandwich, "b");
    ASSERT_NE(sandwich.Get(), nullptr);
    // A plate, a bun, two patties in a row, the top bun, then a patty again.
    RefPtr<ComplexItem> dish(sandwich->CreateEmpty());
    for (int32_t type : { 58, 0, 1, 1, 7, 1 })
        dish->children.emplace_back(CreateItem(type));

    TutorialDialog recipe(false);
    ASSERT_TRUE(recipe.AddDishRow(dish.Get()));
    const std::vector<RefPtr<Element>>& row = recipe.GetRows().back().elements;
    std::vector<int32_t> shown;
    std::vector<std::string> signs;
    for (const RefPtr<Element>& element : row) {
        // The finished dish is an item too, so its type lands at the end of the shown list and is
        // dropped below before the parts are compared.
        if (auto* item = dynamic_cast<Item*>(element.Get()))
            shown.push_back(item->type);
        else if (auto* text = dynamic_cast<Element_Text*>(element.Get()))
            signs.push_back(text->text.ToNarrowString());
    }
    ASSERT_FALSE(shown.empty());
    shown.pop_back();
    EXPECT_EQ(shown, (std::vector<int32_t> { 0, 1, 7, 1 })) << "each run once, a recurring type again, no plate";
    EXPECT_EQ(signs, (std::vector<std::string> { "+", "+", "+", "=" }));
    auto* result = dynamic_cast<ComplexItem*>(row.back().Get());
    ASSERT_NE(result, nullptr);
    // The source dish has three parts of type 1, but the finished one is put together from what
    // the row shows. The pair counts once and the later one once, giving 2.
    EXPECT_EQ(result->tally.GetCount(1), 2) << "the finished dish holds each shown part";

    // A plated dinner: its plate shows only under the finished dish, as the dish is served.
    RefPtr<ComplexItem> dinner(new DinnerItem());
    for (int32_t type : { 58, ItemType::CarrotsRaw, ItemType::PeasRaw })
        dinner->children.emplace_back(CreateItem(type));
    TutorialDialog page(false);
    ASSERT_TRUE(page.AddDishRow(dinner.Get()));
    const std::vector<RefPtr<Element>>& dinnerRow = page.GetRows().back().elements;
    // Signs are not items, so their cast gives null; the test for null lets them count as no
    // plate.
    const auto isPlate = [](const Item* item) { return item != nullptr && item->type == 58; };
    // The range stops one short of the end to leave out the finished dish, which is the element
    // that does carry the plate.
    EXPECT_TRUE(std::none_of(dinnerRow.begin(), dinnerRow.end() - 1,
                             [&](const RefPtr<Element>& element) { return isPlate(dynamic_cast<Item*>(element.Get())); }))
        << "no plate among the parts";
    auto* finished = dynamic_cast<ComplexItem*>(dinnerRow.back().Get());
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(std::count_if(finished->children.begin(), finished->children.end(),
                            [&](const RefPtr<Item>& part) { return isPlate(part.Get()); }),
              1)
        << "the finished dish stands on its plate";
}

} // namespace
} // namespace Vorn
