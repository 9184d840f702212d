// The hall of fame on the generated data set, without a window: what its tables hold for given
// high scores, which widgets each tab builds, and what it remembers for the next visit.
#include "game/screens/FameScreen.h"

#include "game/app/HighScoreMgr.h"
#include "game/app/MyApp.h"
#include "game/app/TrophyMgr.h"
#include "game/levels/LevelDef.h"
#include "game/levels/LevelParser.h"
#include "tests/game/screens/GameDataSetup.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ShippedFonts.h"

#include "VornAppFramework/app/PlatformWin.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/Listbox.h"
#include "host/settings/Settings.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

// Loads the game data once, then builds fame screens directly and reads their tables, buttons and
// texts after calling the button handlers by id. The tests pass state to a screen through the
// static FameScreen::savedState: the page is set there before a screen is made, and what a click
// changes is read back from it. Since that state outlives any one screen, it is reset around each
// test. The score lists and trophies belong to the shared application, so tests fill them before
// the screen is built. This printer stands in the namespace of DualString, where googletest finds
// it by argument lookup.
static void PrintTo(const DualString& text, std::ostream* os)
{
    *os << '"' << text.ToNarrowString() << '"';
}

namespace {

class FameScreenTest : public ::testing::Test {
protected:
    // Runs once before the first test. A failure here is not reported at once: it is kept in data,
    // and SetUp fails each test with its error text.
    static void SetUpTestSuite()
    {
        // The screen's group holds system fonts, which the desktop platform makes.
        const auto useDesktopFonts = [](MyApp& game, std::string& error) {
            if (!test::UseShippedFonts()) {
                error = "the shipped fonts are missing";
                return false;
            }
            game.platform = std::make_unique<PlatformWin>(&game);
            return true;
        };
        // The hook is handed over to the loader, which reports its false return and error text
        // through loaded and error.
        data = std::make_unique<test::SharedGameData>(
            test::GameDataFolder(), std::initializer_list<const char*> { "Init", "LoadingThread" }, useDesktopFonts);
    }
    // Frees the application when the suite ends; the static pointer would otherwise hold it until
    // the program exits.
    static void TearDownTestSuite() { data.reset(); }

    // A failed assertion here makes googletest skip the test body, so no test touches an
    // application that did not load. The separator is fixed because expected texts such as
    // "$2,500,000" and "1,234" contain it.
    void SetUp() override
    {
        ASSERT_TRUE(data->loaded) << data->error;
        FameScreen::savedState = FameScreenState();
        ThousandsSeparator = ',';
        app->GetHighScoreMgr().ClearLists();
    }
    void TearDown() override { FameScreen::savedState = FameScreenState(); }

    // A screen on the page, built as when it is shown.
    std::unique_ptr<FameScreen> ScreenOn(int32_t page)
    {
        // The page has to be set before the screen is built, as Rebuild makes the widgets of the
        // saved page. Only the page is changed: a scroll position or restaurant saved earlier in
        // the test stays and reaches the new screen.
        FameScreen::savedState.page = page;
        auto screen = std::make_unique<FameScreen>(*app);
        screen->Rebuild();
        return screen;
    }

    // Appends without sorting, so tests add entries in the order in which they expect the rows.
    // The level counts from 0 while the tables show it from 1. Tests pass -1 for the value their
    // table has no column for: served in the campaign, rating in the challenges.
    static void AddEntry(HighScoreList& list, const char* name, int32_t score, int32_t level, float rating,
                         bool second, int32_t served)
    {
        RefPtr<HighScoreInfo> entry(new HighScoreInfo());
        entry->name = DualString(name);
        entry->score = score;
        entry->level = level;
        entry->rating = rating;
        entry->secondCampaign = second;
        entry->served = served;
        list.entries.push_back(entry);
    }

    static std::vector<int32_t> ButtonIds(const std::vector<std::unique_ptr<DialogButton>>& buttons)
    {
        std::vector<int32_t> ids;
        for (const auto& button : buttons)
            ids.push_back(button->id);
        return ids;
    }

    // The data set loads once for the suite; each test resets the screen's saved state and the
    // score lists, and the trophy tests define the trophies afresh.
    static inline std::unique_ptr<test::SharedGameData> data;
    // Read anew for each test's fixture object, which googletest makes after SetUpTestSuite has
    // filled data.
    MyApp* const app = data->app.get();
};

// Row by row the cells are name, money, level and rating. The screen is built after the entries
// are added, since its table is filled while it is being built.
TEST_F(FameScreenTest, TheCampaignTableShowsMoneyLevelsRatingsAndTheSecondCampaignMark)
{
    HighScoreList& list = app->GetHighScoreMgr().campaignList;
    AddEntry(list, "Finisher", 2500000, 120, 4.875f, false, -1);
    AddEntry(list, "Beyond", 2400000, 121, 5.0f, false, -1);
    AddEntry(list, "Last level", 90000, 119, 3.0f, false, -1);
    AddEntry(list, "Expert Eve", 800, 0, 2.004f, true, -1);
    const std::unique_ptr<FameScreen> screen = ScreenOn(FameScreen::CampaignPage);
    const FameTable& table = screen->table;

    EXPECT_EQ(table.heads[0], DualString("Player"));
    EXPECT_EQ(table.heads[2], DualString("Level"));
    struct Row {
        const char* name;
        size_t row;
        std::array<const char*, 4> cells;
        bool marked;
    };
    // Level 119 is the last one and shows as "120"; 120 and 121 lie past it and show as "All".
    // Ratings are cut to two decimals by rounding: 4.875 gives "4.88" and 2.004 gives "2.00". Rows
    // without an entry, up to the last at index 9, hold empty texts and no mark.
    static const Row rows[] = {
        { "a finished campaign", 0, { "Finisher", "$2,500,000", "All", "4.88" }, false },
        { "past the last level", 1, { "Beyond", "$2,400,000", "All", "5.00" }, false },
        { "the last level", 2, { "Last level", "$90,000", "120", "3.00" }, false },
        { "the second campaign", 3, { "Expert Eve", "$800", "1", "2.00" }, true },
        { "no entry", 4, { "", "", "", "" }, false },
        { "the last row", 9, { "", "", "", "" }, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (size_t c = 0; c < 4; ++c)
            EXPECT_EQ(table.cells[row.row][c], DualString(row.cells[c])) << "column " << c;
        EXPECT_EQ(table.marked[row.row], row.marked);
    }
    // The value -1 stands for a table without medals; the campaign table has no title of its own
    // either.
    EXPECT_EQ(table.medalColumn, -1);
    EXPECT_TRUE(table.title.Empty());
}

// The scores are taken from the medal limits of the loaded level, so the test holds whatever
// amounts the data gives. Each limit belongs to its medal: the gold limit itself earns gold, and
// one less earns silver.
TEST_F(FameScreenTest, TheChallengeTableGivesEachScoreItsRestaurantsMedal)
{
    LevelParser& levels = app->GetMainLevelParser();
    const LevelDef* cafe = levels.GetLevelDef(levels.GetStageFirstLevel(12) + 1);
    ASSERT_NE(cafe, nullptr);
    // Mode lists count from 1 and restaurants from 0: list 2 belongs to restaurant 1, whose button
    // has id 100 + 1 = 101.
    HighScoreList& list = *app->GetHighScoreMgr().GetModeList(2);
    AddEntry(list, "Gold", cafe->medalGold, 14, -1.0f, false, 1234);
    AddEntry(list, "Silver", cafe->medalGold - 1, 9, -1.0f, false, 20);
    AddEntry(list, "Bronze", cafe->medalBronze, 3, -1.0f, false, 7);
    AddEntry(list, "None", cafe->medalBronze - 1, 2, -1.0f, false, 5);
    // Another restaurant's list stays out of the cafe's table.
    AddEntry(*app->GetHighScoreMgr().GetModeList(1), "Diner", 99, 0, -1.0f, false, 1);

    // No restaurant has been chosen yet, so the reset state opens restaurant 0, whose entry comes
    // from mode list 1.
    const std::unique_ptr<FameScreen> screen = ScreenOn(FameScreen::ChallengePage);
    EXPECT_EQ(screen->table.title, DualString("Corner Diner Challenge"));
    EXPECT_EQ(screen->table.cells[0][0], DualString("Diner"));
    EXPECT_EQ(ButtonIds(screen->restaurantButtons), (std::vector<int32_t> { 100, 101, 102, 103, 104, 105, 106, 107 }));

    screen->ButtonDepress(101);
    const FameTable& table = screen->table;
    EXPECT_EQ(FameScreen::savedState.restaurant, 1);
    EXPECT_EQ(table.title, DualString("Boardwalk Cafe Challenge"));
    EXPECT_EQ(table.heads[2], DualString("Rounds"));
    EXPECT_EQ(table.medalColumn, 1);
    EXPECT_EQ(table.rowStep, 19);
    struct Row {
        const char* name;
        size_t row;
        std::array<const char*, 4> cells;
        int32_t medal;
    };
    // The rows below keep a pointer into this string, so it must outlive them; for the same reason
    // that table is not static as the others are.
    const std::string goldMoney = "$" + FormatThousandsNarrow(cafe->medalGold);
    // Medals are numbered 2 for gold, 1 for silver, 0 for bronze and -1 for none, which an empty
    // row has too. A null cell is not compared: those amounts depend on the loaded limits. Levels
    // again show one higher, 14 as "15".
    const Row rows[] = {
        { "gold", 0, { "Gold", goldMoney.c_str(), "15", "1,234" }, 2 },
        { "just below gold", 1, { "Silver", nullptr, "10", "20" }, 1 },
        { "bronze", 2, { "Bronze", nullptr, "4", "7" }, 0 },
        { "below bronze", 3, { "None", nullptr, "3", "5" }, -1 },
        { "no entry", 4, { "", "", "", "" }, -1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (size_t c = 0; c < 4; ++c) {
            if (row.cells[c] != nullptr) {
                EXPECT_EQ(table.cells[row.row][c], DualString(row.cells[c])) << "column " << c;
            }
        }
        EXPECT_EQ(table.medals[row.row], row.medal);
    }
    // Choosing a restaurant keeps the buttons.
    EXPECT_EQ(screen->restaurantButtons.size(), 8u);
}

// One screen goes through all the rows, so each press starts from the page the row before left.
// That shows that a tab removes the widgets of the page it replaces, and that pressing it twice
// does not add its buttons again.
TEST_F(FameScreenTest, EachTabBuildsItsOwnWidgetsAndTheScreenReopensOnIt)
{
    const std::unique_ptr<FameScreen> screen = ScreenOn(FameScreen::CampaignPage);
    struct Row {
        const char* name;
        int32_t pressed;
        int32_t page;
        size_t restaurantButtons;
        bool list;
    };
    // Ids 3 and 100 name no tab and must leave page 2 with its eight buttons. The last row has to
    // end on the statistics, because the checks after the loop use their list.
    static const Row rows[] = {
        { "Challenge", 2, 2, 8, false },
        { "the same tab again", 2, 2, 8, false },
        { "no tab has id 3", 3, 2, 8, false },
        { "a restaurant button is no tab", 100, 2, 8, false },
        { "statistics", 4, 4, 0, true },
        { "story", 1, 1, 0, false },
        { "statistics again", 4, 4, 0, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        screen->ButtonPress(row.pressed);
        EXPECT_EQ(FameScreen::savedState.page, row.page);
        EXPECT_EQ(screen->restaurantButtons.size(), row.restaurantButtons);
        EXPECT_EQ(screen->statsList != nullptr, row.list);
    }
    ASSERT_NE(screen->statsList, nullptr);
    EXPECT_EQ(screen->statsList->list->GetLineCount(), static_cast<int>(screen->statsPage.lines.size()));
    EXPECT_EQ(screen->statsList->list->GetLine(0), DualString("Your Lifetime Statistics"));

    // The scroll position follows the list and survives the screen.
    screen->statsList->list->ScrollToLine(20.0f, false);
    // The saved position is checked after an update, as the screen follows its list from update to
    // update.
    screen->Update();
    EXPECT_EQ(FameScreen::savedState.scrollPosition, 20.0);
    // The first screen still exists here, and nothing is handed from it to the second, so the
    // position can reach the new list only through the saved state.
    const std::unique_ptr<FameScreen> again = ScreenOn(FameScreen::savedState.page);
    ASSERT_NE(again->statsList, nullptr);
    EXPECT_EQ(again->statsList->list->scrollPosition, 20.0);
}

// Fifteen pages of eight slots hold the 120 trophies, so page p shows the trophies 8p to 8p + 7;
// the last page, 14, holds 112 to 119.
TEST_F(FameScreenTest, TheTrophyPagesWrapAtBothEnds)
{
    ASSERT_TRUE(app->GetTrophyMgr().Init()) << app->GetTrophyMgr().GetErrorText().ToNarrowString();
    const std::unique_ptr<FameScreen> screen = ScreenOn(FameScreen::TrophyPage);
    ASSERT_EQ(app->GetTrophyMgr().GetPageCount(), 15);
    EXPECT_EQ(screen->slotButtons.size(), 8u);
    ASSERT_NE(screen->previousArrow, nullptr);
    ASSERT_NE(screen->nextArrow, nullptr);
    EXPECT_EQ(screen->infoText, DualString("Trophies won: 0 of 120"));
    struct Row {
        const char* name;
        int32_t pressed;
        int32_t page;
    };
    // The rows form one walk from page 0: back to 14, on to 0, on to 1, back to 0. Their order
    // matters, since each expected page depends on the one before.
    static const Row rows[] = {
        { "back from the first page", FameScreen::PreviousTrophyPageId, 14 },
        { "on from the last page", FameScreen::NextTrophyPageId, 0 },
        { "on", FameScreen::NextTrophyPageId, 1 },
        { "back", FameScreen::PreviousTrophyPageId, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        screen->ButtonDepress(row.pressed);
        EXPECT_EQ(FameScreen::savedState.trophyPage, row.page);
        ASSERT_NE(screen->pageTrophies[0].Get(), nullptr);
        EXPECT_EQ(screen->pageTrophies[0]->index, 8 * row.page);
        ASSERT_NE(screen->pageTrophies[7].Get(), nullptr);
        EXPECT_EQ(screen->pageTrophies[7]->index, 8 * row.page + 7);
    }
}

// The trophy in slot 2 is changed in place, without building the screen again, so its text must be
// put together when the mouse enters the button.
TEST_F(FameScreenTest, HoveringATrophyTellsItsDescriptionOrHowFarThePlayerIs)
{
    ASSERT_TRUE(app->GetTrophyMgr().Init());
    const std::unique_ptr<FameScreen> screen = ScreenOn(FameScreen::TrophyPage);
    TrophyInfo& trophy = *screen->pageTrophies[2];
    struct Row {
        const char* name;
        bool earned;
        const char* description;
        const char* progress;
        uint32_t forcedSlots;
        int32_t displayMode;
        const char* shown;
    };
    // The progress goes in before a closing full stop, or at the end if there is none. An unearned
    // trophy shows its status text, unless its slot's bit is set: 1u << 2 frees slot 2, while 1u
    // << 3 does not. Display mode 1 treats the trophy as earned and mode 2 as not earned, whatever
    // its own flag says.
    static const Row rows[] = {
        { "earned, with progress", true, "Serve 100 colas.", " (120 so far)", 0, 0, "Serve 100 colas (120 so far)." },
        { "earned, progress, no full stop", true, "Serve 100 colas", " (120 so far)", 0, 0, "Serve 100 colas (120 so far)" },
        { "earned, no progress", true, "Serve 100 colas.", "", 0, 0, "Serve 100 colas." },
        { "not earned", false, "Serve 100 colas.", " (120 so far)", 0, 0, "Served 20 of 100" },
        { "not earned, forced to show", false, "Serve 100 colas.", "", 1u << 2, 0, "Serve 100 colas." },
        { "another slot forced", false, "Serve 100 colas.", "", 1u << 3, 0, "Served 20 of 100" },
        { "every trophy shown earned", false, "Serve 100 colas.", "", 0, 1, "Serve 100 colas." },
        { "none shown earned", true, "Serve 100 colas.", "", 0, 2, "Served 20 of 100" },
    };
    // Each row writes all the values the text depends on, so nothing carries over from the row
    // before.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        trophy.earned = row.earned;
        trophy.description = DualString(row.description);
        trophy.progressText = DualString(row.progress);
        trophy.statusText = DualString("Served 20 of 100");
        FameScreen::savedState.forcedSlots = row.forcedSlots;
        FameScreen::savedState.cheatDisplayMode = row.displayMode;
        screen->ButtonMouseEnter(FameScreen::FirstSlotId + 2);
        EXPECT_EQ(screen->infoText, DualString(row.shown));
        screen->ButtonMouseLeave(FameScreen::FirstSlotId + 2);
        // Leaving brings back the count, which stays at 0 even in rows that set the earned flag,
        // as that flag is written directly here.
        EXPECT_EQ(screen->infoText, DualString("Trophies won: 0 of 120"));
    }
    // A trophy without a status text leaves the line as it is; so does a button that is no slot.
    trophy.earned = false;
    // Drops the display mode of 2 left by the last row, so that only the missing status text
    // decides what happens.
    FameScreen::savedState = FameScreenState();
    trophy.statusText = DualString();
    screen->ButtonMouseEnter(FameScreen::FirstSlotId + 2);
    EXPECT_EQ(screen->infoText, DualString("Trophies won: 0 of 120"));
    screen->ButtonMouseEnter(FameScreen::BackButtonId);
    EXPECT_EQ(screen->infoText, DualString("Trophies won: 0 of 120"));
}

TEST_F(FameScreenTest, ALocalisedSignWithoutItsPlacesIsNotDrawn)
{
    // The generated table gives entry 112 no "x1".
    const bool saved = LocalizeFlag;
    // Both settings run on the same data, so the flag alone makes the difference. A screen is
    // built for each, because the signs are settled while it is being built.
    for (const bool localized : { false, true }) {
        SCOPED_TRACE(localized ? "localised" : "not localised");
        LocalizeFlag = localized;
        const std::unique_ptr<FameScreen> screen = ScreenOn(FameScreen::CampaignPage);
        EXPECT_EQ(screen->signsShown, !localized);
    }
    // The flag is global and is put back for later tests; the loop uses only expectations that do
    // not end the test, so a failed one still gets here.
    LocalizeFlag = saved;
}

} // namespace
} // namespace Vorn
