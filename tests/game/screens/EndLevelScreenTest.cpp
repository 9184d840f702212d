// The results page after a level: its results from the board (goal, expert, perfect, bonus), the
// tip rules, the timed reveal with its sounds and skip, what a won level records in the player's
// file, where its buttons lead, and the hand-over from the ended board, over the generated
// campaign without a window.
#include "game/app/AppBoardHost.h"
#include "game/app/HighScoreMgr.h"
#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/app/TrophyMgr.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/EndLevelResults.h"
#include "game/screens/EndLevelScreen.h"
#include "game/screens/GameScreenFactory.h"
#include "game/screens/TrophyDialog.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/events/Events.h"
#include "host/settings/Settings.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/game/app/HostedCampaign.h"
#include "tests/game/screens/DrawnText.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {
namespace {

TEST(EndLevelResults, HeartsAreClampedCountedAndAveragedDownward)
{
    struct Row {
        const char* name;
        std::vector<int32_t> hearts;
        std::array<int32_t, 6> counts;
        int32_t largest;
        int32_t average;
    };
    const Row rows[] = {
        { "nobody", {}, { 0, 0, 0, 0, 0, 0 }, 0, 0 },
        { "all five", { 5, 5, 5 }, { 0, 0, 0, 0, 0, 3 }, 3, 5 },
        // 24 / 5 = 4.8 shows as 4.
        { "one four among fives", { 5, 5, 5, 5, 4 }, { 0, 0, 0, 0, 1, 4 }, 4, 4 },
        // Below 0 counts as 0, above 5 as 5: (0 + 5 + 3) / 3 = 2.67.
        { "outside the range", { -2, 7, 3 }, { 1, 0, 0, 1, 0, 1 }, 1, 2 },
        { "just below one", { 1, 1, 0 }, { 1, 2, 0, 0, 0, 0 }, 2, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const HeartsTally tally = TallyHearts(row.hearts);
        EXPECT_EQ(tally.counts, row.counts);
        EXPECT_EQ(tally.customers, static_cast<int32_t>(row.hearts.size()));
        EXPECT_EQ(tally.largest, row.largest);
        EXPECT_EQ(tally.average, row.average);
    }
}

TEST(EndLevelResults, GoalExpertPerfectAndTheBonusOfAStoryLevel)
{
    struct Row {
        const char* name;
        int32_t total;
        int32_t goal;
        std::vector<int32_t> hearts;
        int32_t expected;
        bool second;
        int32_t bonusHundreds;
        bool goalMet, expert, perfect;
        int32_t bonus;
    };
    const Row rows[] = {
        { "exactly the goal", 500, 500, { 3, 3 }, 2, false, 1, true, false, false, 0 },
        { "one short of the goal", 499, 500, { 3, 3 }, 2, false, 1, false, false, false, 0 },
        // Perfect pays the full bonus once, not the expert half on top.
        { "perfect", 900, 500, { 5, 5, 5 }, 3, false, 3, true, true, true, 300 },
        // Expert but not perfect: half, rounded down (3 hundreds -> 150, 1 -> 50).
        { "expert with an odd bonus", 900, 500, { 5, 4, 4 }, 3, false, 3, true, true, false, 150 },
        { "expert, bonus of one hundred", 900, 500, { 5, 4, 4 }, 3, false, 1, true, true, false, 50 },
        // First campaign: one customer at 0 hearts spoils an average of 4.
        { "a zero among fives", 900, 500, { 5, 5, 5, 5, 5, 0 }, 6, false, 1, true, false, false, 0 },
        { "average below four", 900, 500, { 4, 4, 3 }, 3, false, 1, true, false, false, 0 },
        // Second campaign: nobody at 3 hearts or fewer, whatever the average.
        { "second campaign, all four", 900, 500, { 4, 4, 4 }, 3, true, 1, true, true, false, 50 },
        { "second campaign, one three", 900, 500, { 5, 5, 5, 5, 3 }, 5, true, 1, true, false, false, 0 },
        // Nobody finished: never expert in the first campaign, expert in the second; perfect
        // when nobody was expected either.
        { "empty first campaign", 0, 0, {}, 0, false, 1, true, false, true, 100 },
        { "empty second campaign", 0, 0, {}, 0, true, 1, true, true, true, 100 },
        { "empty but expected", 0, 0, {}, 2, false, 1, true, false, false, 0 },
        // Perfect counts the expected customers, not the finished ones.
        { "a customer never finished", 900, 500, { 5, 5 }, 3, false, 1, true, true, false, 50 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const StoryOutcome outcome = ComputeStoryOutcome(row.total, row.goal, TallyHearts(row.hearts), row.expected,
                                                         row.second, row.bonusHundreds);
        EXPECT_EQ(outcome.goalMet, row.goalMet);
        EXPECT_EQ(outcome.expert, row.expert);
        EXPECT_EQ(outcome.perfect, row.perfect);
        EXPECT_EQ(outcome.bonus, row.bonus);
    }
    EXPECT_TRUE(IsRelaxPerfect(TallyHearts({}), 0)) << "an empty relax round is perfect";
    EXPECT_TRUE(IsRelaxPerfect(TallyHearts({ 5, 5 }), 2));
    EXPECT_FALSE(IsRelaxPerfect(TallyHearts({ 5, 4 }), 2));
}

TEST(EndLevelResults, TipRequirementsFollowModeCampaignLevelAndMenu)
{
    struct Row {
        const char* requirement;
        LevelMode mode;
        bool second;
        bool scrolling;
        int32_t level;
        bool holds;
    };
    const Row rows[] = {
        { "", LevelMode::Challenge, false, false, 0, true },
        { "@adv", LevelMode::Adventure, true, false, 0, true },
        { "@adv", LevelMode::Relax, false, false, 0, false },
        { "@story", LevelMode::Adventure, false, false, 0, true },
        { "@story", LevelMode::Adventure, true, false, 0, false },
        { "@expert", LevelMode::Adventure, true, false, 0, true },
        { "@expert", LevelMode::Adventure, false, false, 0, false },
        { "@expert", LevelMode::Test, true, false, 0, false },
        { "@scroll", LevelMode::Challenge, false, true, 0, true },
        { "@scroll", LevelMode::Adventure, false, false, 0, false },
        // A level number: from that level index on, in the first campaign's story only.
        { "@12", LevelMode::Adventure, false, false, 11, false },
        { "@12", LevelMode::Adventure, false, false, 12, true },
        { "@12", LevelMode::Adventure, true, false, 0, true },
        { "@12", LevelMode::Relax, false, false, 0, true },
        { "@0", LevelMode::Adventure, false, false, 0, true },
        { "@nonsense", LevelMode::Adventure, false, false, 0, true },
        // A menu item name.
        { "Toast", LevelMode::Adventure, false, false, 0, true },
        { "Waffle", LevelMode::Adventure, false, false, 0, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.requirement) + " at " + std::to_string(row.level));
        TipConditions conditions;
        conditions.mode = row.mode;
        conditions.secondCampaign = row.second;
        conditions.scrolling = row.scrolling;
        conditions.levelIndex = row.level;
        conditions.onMenu = [](const std::string& name) { return name == "Toast"; };
        EXPECT_EQ(TipRequirementHolds(row.requirement, conditions), row.holds);
    }
}

TEST(EndLevelResults, TheTipIsTheFirstFromTheCursorThatQualifies)
{
    // Tips 3 and 10 ask for an unknown item; every other holds in the story.
    const auto requirementOf = [](int32_t index) { return index == 3 || index == 10 || index == 21 ? "Nothing" : ""; };
    struct Row {
        int32_t cursor;
        LevelMode mode;
        int32_t tip;
    };
    const Row rows[] = {
        { 0, LevelMode::Adventure, 0 },
        { 3, LevelMode::Adventure, 4 },
        { 10, LevelMode::Adventure, 11 },
        // The last tip does not qualify: back to the first.
        { 21, LevelMode::Adventure, 0 },
        { 22, LevelMode::Adventure, 0 },
        { -5, LevelMode::Adventure, 0 },
        // A test level takes the cursor as it is.
        { 3, LevelMode::Test, 3 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cursor);
        TipConditions conditions;
        conditions.mode = row.mode;
        EXPECT_EQ(ChooseTipIndex(row.cursor, conditions, requirementOf), row.tip);
    }
}

TEST(EndLevelResults, SteppingBackThroughTheTipsEndsOnANewCursorOrAfter22Tries)
{
    struct Row {
        const char* name;
        int32_t cursor;
        // The cursor after a choice from each tried cursor.
        std::function<int32_t(int32_t)> choose;
        std::vector<int32_t> tried;
        int32_t result;
    };
    const std::vector<int32_t> sameEveryTime { 8,  5,  1,  20, 14, 7, 20, 11, 1,  20, 8,
                                               20, 6,  20, 4,  20, 2, 20, 0,  20, 20, 20 };
    const Row rows[] = {
        { "the first try moves", 10, [](int32_t c) { return c + 1; }, { 8 }, 9 },
        // From 10: 8, 5, 1, then below 0 to 20.
        { "moves after wrapping", 10, [](int32_t c) { return c == 20 ? 3 : 10; }, { 8, 5, 1, 20 }, 3 },
        // One tip alone qualifies: every choice gives the same cursor back.
        { "never moves", 10, [](int32_t) { return 10; }, sameEveryTime, 10 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<int32_t> tried;
        const int32_t result = StepTipCursorBack(row.cursor, [&](int32_t c) {
            tried.push_back(c);
            return row.choose(c);
        });
        EXPECT_EQ(tried, row.tried);
        EXPECT_EQ(result, row.result);
    }
}

// Remembers which screens the application asked for.
class RecordingFactory final : public ScreenFactory {
public:
    explicit RecordingFactory(std::vector<ScreenKind>& log)
        : made(log)
    {
    }
    std::unique_ptr<GameScreen> MakeScreen(ScreenKind kind) override
    {
        made.push_back(kind);
        return std::make_unique<GameScreen>();
    }
    std::unique_ptr<Dialog> MakeOptionsDialog(int32_t, int32_t) override { return nullptr; }
    DialogSkin* MakeDialogSkin() override { return new DialogSkin(); }
    std::unique_ptr<Dialog> MakeModeIntroDialog(const LevelDef&, int32_t) override { return nullptr; }

    std::vector<ScreenKind>& made;
};

// The application over the generated campaign with one chosen player, active, with a plain
// dialog skin.
class EndLevel : public testing::Test {
protected:
    // The generated data set, written once for the whole suite.
    static test::TempFolder& DataFolder()
    {
        static test::TempFolder folder("endlevel-data");
        return folder;
    }

    static void SetUpTestSuite() { test::WriteCampaignData(DataFolder()); }

    void SetUp() override
    {
        test::LoadCampaign(app, DataFolder().path);
        if (HasFatalFailure())
            return;
        SetCurrentDialogSkin(new DialogSkin());
        player = test::ChooseNewPlayer(app, "Ann");
        ASSERT_NE(player, nullptr);
        app.active = true;
    }

    void TearDown() override
    {
        app.board = nullptr;
        ReleaseDialogSkin();
        SetItemCoordsTable(nullptr);
        FreeItemGlobals();
    }

    // The player's level started and ended at once: the finished customers left with these
    // hearts, the money came from sales, tips and power-ups, the goal is given.
    Board* EndedLevel(int32_t level, const std::vector<int32_t>& hearts, int32_t salesMoney, int32_t tipsMoney,
                      int32_t powerups, int32_t goal)
    {
        player->SetLevelReached(std::max(player->GetLevel(), level));
        player->currentLevel = level;
        SRand(3);
        auto* board = new Board(app.GetBoardHost());
        EXPECT_TRUE(board->StartLevel());
        board->EditQueue().clear();
        board->EditFinished().clear();
        board->heartsSum = 0;
        for (int32_t value : hearts) {
            RefPtr<Customer> customer(new Customer());
            customer->hearts = value;
            board->EditFinished().push_back(customer);
            board->heartsSum += value;
        }
        board->expected = static_cast<int32_t>(hearts.size());
        board->orderMoney = salesMoney;
        board->tipMoney = tipsMoney;
        board->powerupMoney = powerups;
        board->money = salesMoney + tipsMoney + powerups;
        board->earningGoal = goal;
        board->running = false;
        board->won = board->money >= goal;
        return board;
    }

    // What the player's file holds now.
    RefPtr<QuorvaneProfile> Reload() const
    {
        RefPtr<QuorvaneProfile> reloaded(new QuorvaneProfile());
        reloaded->id = player->id;
        reloaded->Load();
        return reloaded;
    }

    test::TempFolder folder { "endlevel-user" };
    host::MemorySettingsStore settings;
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    test::UserDataFolderScope folders { folder.path };
    MyApp app;
    QuorvaneProfile* player = nullptr;
};

using Sounds = std::vector<std::pair<int32_t, float>>;

// Ticks until the state changes; -1 when it has not after the limit.
int32_t TicksToLeave(EndLevelScreen& page, int32_t limit = 1000)
{
    const EndLevelScreen::State from = page.GetState();
    const int32_t subStep = page.GetSubStep();
    for (int32_t tick = 1; tick <= limit; ++tick) {
        page.Step();
        if (page.GetState() != from || page.GetSubStep() != subStep)
            return tick;
    }
    return -1;
}

TEST_F(EndLevel, APerfectLevelRevealsLinesStarsAndBadgeOnItsTimeline)
{
    // Three customers at 5 hearts, no power-up money: sales 300, tips 150, goal 400.
    EndLevelScreen page(app, EndedLevel(0, { 5, 5, 5 }, 300, 150, 0, 400));
    EXPECT_TRUE(page.GetOutcome().perfect);
    EXPECT_EQ(page.GetOutcome().bonus, 100) << "the level's perfect bonus of one hundred";
    EXPECT_EQ(page.GetBoard()->money, 550) << "the bonus joins the money";

    struct Expected {
        EndLevelScreen::State state;
        int32_t subStep;
        int32_t ticks;
    };
    // The page waits 10 ticks; sales, tips and the total (no power-up line) 10 each; the rows
    // fade in for 20; one 12-tick step per star and one more; the badge stays 150; the buttons
    // slide in for 20.
    const Expected timeline[] = {
        { EndLevelScreen::Waiting, 0, 10 },    { EndLevelScreen::MoneyLines, 0, 10 },
        { EndLevelScreen::MoneyLines, 1, 10 }, { EndLevelScreen::MoneyLines, 4, 10 },
        { EndLevelScreen::Customers, 0, 20 },  { EndLevelScreen::Customers, 2, 12 },
        { EndLevelScreen::Customers, 3, 12 },  { EndLevelScreen::Customers, 4, 12 },
        { EndLevelScreen::Customers, 5, 12 },  { EndLevelScreen::Customers, 6, 12 },
        { EndLevelScreen::Customers, 7, 12 },  { EndLevelScreen::Badges, 1, 150 },
        { EndLevelScreen::Buttons, 0, 20 },
    };
    for (const Expected& step : timeline) {
        SCOPED_TRACE(std::to_string(step.state) + "/" + std::to_string(step.subStep));
        ASSERT_EQ(page.GetState(), step.state);
        ASSERT_EQ(page.GetSubStep(), step.subStep);
        EXPECT_EQ(TicksToLeave(page), step.ticks);
    }
    EXPECT_EQ(page.GetState(), EndLevelScreen::Final);
    EXPECT_TRUE(page.GetPanelButton().visible);
    EXPECT_EQ(page.GetShownBonus(), 100) << "the badge counted the bonus up";
    EXPECT_EQ(page.GetShownTotal(), 550);
    EXPECT_EQ(page.GetBonusLineAlpha(), 255);

    const Sounds expected {
        { SOUND_NEW_MACHINE_ID, -16.0f },  { SOUND_NEW_MACHINE_ID, -16.0f },  { SOUND_NEW_MACHINE_ID, -16.0f },
        { SOUND_NEW_MACHINE_ID, -16.0f },  { SOUND_NEW_MACHINE_ID, -12.0f },  { SOUND_NEW_MACHINE_ID, -9.0f },
        { SOUND_NEW_MACHINE_ID, -4.0f },   { SOUND_NEW_MACHINE_ID, 0.0f },    { SOUND_HAPPY_POWERUP_ID, 0.0f },
    };
    EXPECT_EQ(page.GetSoundLog(), expected) << "three lines, five rising stars, the badge";
}

TEST_F(EndLevel, TheRowsKeepOneLengthWhetherABadgeComesOrNot)
{
    // The same three customers at 5 hearts: with the goal met a perfect badge comes, with the goal
    // missed none does.
    EndLevelScreen badge(app, EndedLevel(0, { 5, 5, 5 }, 300, 150, 0, 400));
    ASSERT_TRUE(badge.GetOutcome().goalMet && badge.GetOutcome().perfect);
    EndLevelScreen plain(app, EndedLevel(0, { 5, 5, 5 }, 300, 150, 0, 100000));
    ASSERT_FALSE(plain.GetOutcome().goalMet);

    EXPECT_GT(plain.GetRowsWidth(), 0);
    EXPECT_EQ(badge.GetRowsWidth(), plain.GetRowsWidth());
    EXPECT_EQ(badge.GetCustomersPanelRect().x, plain.GetCustomersPanelRect().x);
    EXPECT_EQ(badge.GetCustomersPanelRect().width, plain.GetCustomersPanelRect().width);
}

TEST_F(EndLevel, PowerupMoneyAddsALineAndAnAverageOfZeroOneSilentStarStep)
{
    // Everyone at 0 hearts, yet the goal is met: no badge, the buttons come after the stars.
    EndLevelScreen page(app, EndedLevel(0, { 0, 0 }, 300, 0, 60, 100));
    EXPECT_EQ(page.GetTally().average, 0);
    int32_t ticks = 0;
    while (page.GetState() != EndLevelScreen::Customers && ticks < 1000) {
        page.Step();
        ++ticks;
    }
    EXPECT_EQ(ticks, 10 + 4 * 10) << "four money lines with the power-up money";
    EXPECT_EQ(TicksToLeave(page), 20);
    EXPECT_EQ(page.GetSubStep(), 2);
    EXPECT_EQ(TicksToLeave(page), 12) << "one step without a star";
    EXPECT_EQ(page.GetState(), EndLevelScreen::Buttons);
    EXPECT_EQ(page.GetSoundLog().size(), 4u) << "only the lines sounded";
}

TEST_F(EndLevel, ALostLevelShowsEverythingAndEndsAfter21Ticks)
{
    EndLevelScreen page(app, EndedLevel(0, { 2, 1 }, 100, 10, 0, 400));
    EXPECT_FALSE(page.GetOutcome().goalMet);
    EXPECT_EQ(page.GetState(), EndLevelScreen::Lost);
    EXPECT_EQ(page.GetRightButton().y, page.GetButtonRowY()) << "the buttons stand in their row at once";
    for (int32_t tick = 1; tick < 21; ++tick)
        page.Step();
    EXPECT_EQ(page.GetState(), EndLevelScreen::Lost);
    page.Step();
    EXPECT_EQ(page.GetState(), EndLevelScreen::Final);
    EXPECT_TRUE(page.GetSoundLog().empty());
    EXPECT_EQ(player->GetLevelScore(0), 0) << "a lost level records nothing";
    EXPECT_EQ(player->currentLevel, 0);
}

TEST_F(EndLevel, TheAnimationPausesWhileTheApplicationIsInactiveButASkipStillEnds)
{
    EndLevelScreen page(app, EndedLevel(0, { 5, 5, 5 }, 300, 150, 0, 400));
    app.active = false;
    for (int32_t tick = 0; tick < 50; ++tick)
        page.Step();
    EXPECT_EQ(page.GetState(), EndLevelScreen::Waiting);
    EXPECT_EQ(page.GetTimer(), 0);

    // A click while inactive: silent, at the end, the bonus counted by the badge on the way.
    page.MouseDownClicks(400, 300, 1);
    EXPECT_EQ(page.GetState(), EndLevelScreen::Final);
    EXPECT_TRUE(page.GetSoundLog().empty());
    EXPECT_EQ(page.GetShownBonus(), 100);
    EXPECT_EQ(page.GetShownTotal(), 550);
    EXPECT_EQ(page.GetLeftButton().y, page.GetButtonRowY());

    // At the end a skip changes nothing.
    const int32_t timer = page.GetTimer();
    page.SkipAll();
    EXPECT_EQ(page.GetState(), EndLevelScreen::Final);
    EXPECT_EQ(page.GetTimer(), timer);
}

TEST_F(EndLevel, WaitingTrophiesZoomTheirPanelInAndThePanelOpensTheirDialog)
{
    ASSERT_TRUE(app.GetTrophyMgr().Init()) << app.GetTrophyMgr().GetErrorText().ToNarrowString();
    app.SetCheatsEnabled(true);
    EndLevelScreen page(app, EndedLevel(0, { 5, 5, 5 }, 300, 150, 0, 400));
    EXPECT_FALSE(page.AreTrophiesWaiting()) << "a new player's first level earns no trophy here";

    // The developer key queues the sample trophies with the next check and skips.
    page.KeyChar(u't');
    EXPECT_TRUE(page.AreTrophiesWaiting());
    EXPECT_EQ(page.GetState(), EndLevelScreen::Trophy) << "the skip stops where the trophy panel zooms in";
    EXPECT_TRUE(page.GetSoundLog().empty()) << "the skip is silent";
    EXPECT_EQ(TicksToLeave(page), 1);
    EXPECT_EQ(page.GetSubStep(), 1);
    EXPECT_EQ(page.GetSoundLog(), (Sounds { { SOUND_HAPPY_POWERUP_ID, 1.0f } })) << "the goal was met";
    EXPECT_EQ(TicksToLeave(page), 20);
    EXPECT_EQ(page.GetState(), EndLevelScreen::Final);

    page.ButtonDepress(EndLevelScreen::PanelButtonId);
    auto* dialog = dynamic_cast<TrophyDialog*>(app.GetDialog(TrophyDialog::DialogId));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialogListener, &page);
    EXPECT_EQ(dialog->GetTrophyList().size(), app.GetTrophyMgr().GetNewTrophies().size());
    EXPECT_EQ(dialog->x, (800 - dialog->width) / 2);
    page.DialogButtonDepress(TrophyDialog::DialogId, 1000);
    EXPECT_EQ(app.GetDialog(TrophyDialog::DialogId), nullptr) << "its button closes it";
}

TEST_F(EndLevel, TheBoardsTrophyTestKeyShowsTheSampleTrophiesOnTheNextResults)
{
    ASSERT_TRUE(app.GetTrophyMgr().Init()) << app.GetTrophyMgr().GetErrorText().ToNarrowString();
    // The board's developer key T sets the switch as it ends the level.
    TrophyTestSwitch = true;
    EndLevelScreen page(app, EndedLevel(0, { 5, 5, 5 }, 300, 150, 0, 400));
    EXPECT_TRUE(page.AreTrophiesWaiting());
    EXPECT_FALSE(TrophyTestSwitch) << "used by one results page";
}

TEST_F(EndLevel, TheDeveloperKeysForceEachResultWithMatchingHearts)
{
    app.SetCheatsEnabled(true);
    struct Row {
        char16_t key;
        bool goalMet, expert, perfect;
        int32_t bonus;
        int32_t average;
        std::array<int32_t, 6> counts;
        EndLevelScreen::State state;
    };
    // Six customers: perfect all at 5; expert two thirds at 5, the rest at 4. A met goal goes on
    // to the badges (none for goal alone: the buttons come), a missed one to the end.
    const Row rows[] = {
        { u'p', true, true, true, 100, 5, { 0, 0, 0, 0, 0, 6 }, EndLevelScreen::Badges },
        { u'e', true, true, false, 100, 4, { 0, 0, 0, 0, 2, 4 }, EndLevelScreen::Badges },
        { u'g', true, false, false, 0, 3, {}, EndLevelScreen::Buttons },
        { u'z', false, false, false, 0, -1, {}, EndLevelScreen::Final },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<char>(row.key));
        EndLevelScreen page(app, EndedLevel(0, { 1, 1, 1, 1, 1, 1 }, 10, 0, 0, 400));
        const int32_t averageBefore = page.GetTally().average;
        page.KeyChar(row.key);
        EXPECT_EQ(page.GetOutcome().goalMet, row.goalMet);
        EXPECT_EQ(page.GetOutcome().expert, row.expert);
        EXPECT_EQ(page.GetOutcome().perfect, row.perfect);
        EXPECT_EQ(page.GetOutcome().bonus, row.bonus);
        EXPECT_EQ(page.GetBoard()->won, row.goalMet);
        EXPECT_EQ(page.GetTally().average, row.average >= 0 ? row.average : averageBefore);
        if (row.perfect || row.expert) {
            EXPECT_EQ(page.GetTally().counts, row.counts);
        }
        EXPECT_EQ(page.GetState(), row.state);
    }
    app.SetCheatsEnabled(false);
    CheatSwitch = false;
    EndLevelScreen plain(app, EndedLevel(0, { 1, 1 }, 10, 0, 0, 400));
    plain.KeyChar(u'p');
    EXPECT_FALSE(plain.GetOutcome().perfect) << "no developer keys outside the cheat mode";
}

// With Shift the forced result starts over under a screen transition that switches to nothing.
TEST_F(EndLevel, AForcedResultWithShiftRestartsUnderAScreenTransition)
{
    app.SetCheatsEnabled(true);
    EndLevelScreen page(app, EndedLevel(0, { 1, 1, 1 }, 10, 0, 0, 400));
    app.widgetManager->AddWidget(&page);
    page.KeyChar(u'g');
    EXPECT_FALSE(app.IsTransitionActive()) << "without Shift the result is shown on the page as it is";
    app.widgetManager->keyDown[static_cast<size_t>(host::VK_SHIFT)] = true;
    page.KeyChar(u'p');
    app.widgetManager->keyDown[static_cast<size_t>(host::VK_SHIFT)] = false;
    EXPECT_TRUE(app.IsTransitionActive());
    EXPECT_EQ(page.GetState(), EndLevelScreen::Waiting);
    EXPECT_TRUE(page.GetOutcome().perfect);
    app.RemoveTransition();
    app.widgetManager->RemoveWidget(&page);
    app.SetCheatsEnabled(false);
    CheatSwitch = false;
}

TEST_F(EndLevel, AWonLevelIsRecordedSavedAndEntersTheCampaignScores)
{
    // Three customers at 5 and one at 4: expert, not perfect, bonus 50.
    EndLevelScreen page(app, EndedLevel(0, { 5, 5, 5, 4 }, 400, 100, 0, 300));
    EXPECT_TRUE(page.GetOutcome().expert);
    EXPECT_FALSE(page.GetOutcome().perfect);
    EXPECT_EQ(player->GetLevelScore(0), 550);
    EXPECT_FLOAT_EQ(player->GetLevelRating(0), 19.0f / 4.0f);
    EXPECT_TRUE(player->IsLevelExpert(0));
    EXPECT_EQ(player->currentLevel, 1) << "the next level is selected";
    EXPECT_EQ(player->GetLevel(), 1) << "and reached";
    EXPECT_TRUE(page.IsLevelUp());
    EXPECT_EQ(page.GetStoryChapterDue(), EndLevelScreen::NoChapter);
    EXPECT_FALSE(player->dirty) << "saved at once";

    const RefPtr<QuorvaneProfile> saved = Reload();
    saved->campaignIndex = 0;
    EXPECT_EQ(saved->GetLevelScore(0), 550);
    EXPECT_EQ(saved->GetLevel(), 1);
    EXPECT_TRUE(saved->IsLevelExpert(0));

    bool listed = false;
    for (const RefPtr<HighScoreInfo>& entry : app.GetHighScoreMgr().campaignList.entries)
        listed = listed || (entry->profileId == player->id && entry->score == 550);
    EXPECT_TRUE(listed) << "the campaign total is among the high scores";
}

// The rank panel closes on a new title only when this level's result carried the campaign total
// past a title's threshold: a replay adds only what beats the level's best.
TEST_F(EndLevel, TheRankPanelTellsOfANewTitleOnlyWhenThisLevelReachedIt)
{
    // A title at least 600 above 0 and 600 below the next one: room for the rows' amounts.
    int32_t title = 0;
    int32_t nextTitle = 0;
    static_cast<void>(GetScoreRank(false, title, &nextTitle));
    while (nextTitle >= 0 && (title < 600 || nextTitle - title < 600)) {
        title = nextTitle;
        static_cast<void>(GetScoreRank(false, title, &nextTitle));
    }
    ASSERT_GE(title, 600);
    ASSERT_TRUE(nextTitle < 0 || nextTitle - title >= 600);
    struct Row {
        const char* name;
        int32_t levelBest;   // level 0's best before
        int32_t totalBefore; // the campaign total before, from the title's threshold
        int32_t money;       // level 0 ends with this much
        bool newTitle;
    };
    const Row rows[] = {
        { "a replay below the best, the title held", 400, 200, 300, false },
        { "a replay that beats the best, the title held", 100, 10, 200, false },
        { "a replay that carries the total past the title", 100, -50, 400, true },
        { "a first win past the title", 0, -50, 400, true },
        { "a first win short of the title", 0, -500, 300, false },
    };
    const std::string newTitle = GetLocString(StringId::ResultTitleNew).ToNarrowString();
    const std::string keepGoing = GetLocString(StringId::ResultTitleKeepGoing).ToNarrowString();
    int32_t players = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        player = test::ChooseNewPlayer(app, ("Player " + std::to_string(++players)).c_str());
        ASSERT_NE(player, nullptr);
        player->SetLevelReached(2);
        static_cast<void>(player->SetLevelScore(0, row.levelBest));
        static_cast<void>(player->SetLevelScore(1, title + row.totalBefore - row.levelBest));
        // Two customers at 3 hearts: no bonus.
        EndLevelScreen page(app, EndedLevel(0, { 3, 3 }, row.money, 0, 0, 100));
        page.SkipAll();
        std::vector<test::DrawnLine> lines;
        {
            const test::KeptFontScope small(FONT_SMALL, lines);
            MemoryImage canvas;
            canvas.Create(800, 600);
            Graphics g(&canvas);
            page.Draw(g);
        }
        std::string shown;
        for (const test::DrawnLine& line : lines)
            shown += line.text + " ";
        EXPECT_EQ(shown.find(newTitle) != std::string::npos, row.newTitle) << shown;
        EXPECT_EQ(shown.find(keepGoing) != std::string::npos, !row.newTitle) << shown;
    }
}

TEST_F(EndLevel, TheFifteenthWonLevelDueAStoryChapterShowsOnlyTheStoryButton)
{
    EndLevelScreen page(app, EndedLevel(14, { 5, 5 }, 400, 100, 0, 300));
    EXPECT_EQ(player->currentLevel, 15);
    EXPECT_TRUE(page.IsLevelUp());
    EXPECT_EQ(page.GetStoryChapterDue(), 1);
    EXPECT_TRUE(player->GetStoryFlag());
    page.LayoutButtons();
    EXPECT_FALSE(page.GetLeftButton().visible);
    EXPECT_FALSE(page.GetRightButton().visible);
    EXPECT_TRUE(page.GetMiddleButton().visible);
    EXPECT_EQ(page.GetMiddleButton().label, GetLocString(StringId::EndContinueStory));

    // Played again, the level raises nothing and no chapter is due.
    EndLevelScreen again(app, EndedLevel(14, { 5, 5 }, 400, 100, 0, 300));
    EXPECT_FALSE(again.IsLevelUp());
    EXPECT_EQ(again.GetStoryChapterDue(), EndLevelScreen::NoChapter);
}

TEST_F(EndLevel, LevelsFifteenAndNinetyShowTheStoryTipAndKeepTheCursor)
{
    struct Row {
        int32_t level;
        int32_t cursorBefore;
        bool storyTip;
    };
    const Row rows[] = { { 15, 7, true }, { 90, 3, true }, { 16, 7, false } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        player->endLevelHint = row.cursorBefore;
        EndLevelScreen page(app, EndedLevel(row.level, { 2 }, 10, 0, 0, 400));
        if (row.storyTip) {
            EXPECT_EQ(page.GetTipIndex(), 20);
            EXPECT_EQ(player->endLevelHint, row.cursorBefore);
        } else {
            EXPECT_GE(page.GetTipIndex(), row.cursorBefore);
            EXPECT_EQ(player->endLevelHint, page.GetTipIndex() + 1) << "the cursor moves past the tip shown";
        }
    }
}

TEST_F(EndLevel, TheTipMetersTipTellsTheUpgradesWayToAPlayerWhoHasIt)
{
    constexpr int32_t TipMeterTip = 8;
    const ItemCatalog& catalog = GetItemCatalog();
    const int32_t meter = catalog.GetIdByName("MENU_432");
    const int32_t upgrade = catalog.GetIdByName("MENU_436");
    ASSERT_GE(meter, 0);
    ASSERT_GE(upgrade, 0);
    ASSERT_EQ(GetLocStringAttr(StringId::Tip0 + TipMeterTip, "req"), "MENU_432");
    const MenuItemInfo* upgradeInfo = catalog.GetItemInfo(upgrade);
    ASSERT_NE(upgradeInfo, nullptr);
    struct Row {
        const char* name;
        std::vector<uint8_t> choices;
        bool upgraded;
    };
    const Row rows[] = {
        { "the tip meter alone", { static_cast<uint8_t>(meter) }, false },
        { "the tip meter and its upgrade", { static_cast<uint8_t>(meter), static_cast<uint8_t>(upgrade) }, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        player->itemChoices.saved = row.choices;
        player->endLevelHint = TipMeterTip;
        EndLevelScreen page(app, EndedLevel(16, { 5 }, 10, 0, 0, 400));
        ASSERT_EQ(page.GetTipIndex(), TipMeterTip);
        const DualString expected =
            row.upgraded ? upgradeInfo->description : GetLocString(StringId::Tip0 + TipMeterTip);
        EXPECT_EQ(page.GetTipText().ToNarrowString(), expected.ToNarrowString());
    }
}

TEST_F(EndLevel, TheRightButtonGoesOnToTheMapTheNextLevelOrTheSameLevelAgain)
{
    std::vector<ScreenKind> made;
    app.SetScreenFactory(std::make_unique<RecordingFactory>(made));
    struct Row {
        const char* name;
        int32_t level;
        int32_t sales;
        ScreenKind next;
        int32_t selectedAfter;
    };
    const Row rows[] = {
        // After every third won level the map.
        { "third level won", 2, 500, ScreenKind::Map, 3 },
        { "second level won", 1, 500, ScreenKind::BeginLevel, 2 },
        { "third level lost", 2, 10, ScreenKind::BeginLevel, 2 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        made.clear();
        EndLevelScreen page(app, EndedLevel(row.level, { 4, 4 }, row.sales, 0, 0, 300));
        app.noTransition = true;
        page.ButtonDepress(EndLevelScreen::ContinueId);
        EXPECT_EQ(made, std::vector<ScreenKind> { row.next });
        EXPECT_EQ(player->currentLevel, row.selectedAfter);
    }
    made.clear();
    EndLevelScreen page(app, EndedLevel(4, { 4 }, 500, 0, 0, 300));
    app.noTransition = true;
    page.ButtonDepress(EndLevelScreen::MainMenuId);
    app.noTransition = true;
    page.ButtonDepress(EndLevelScreen::MiddleId);
    EXPECT_EQ(made, (std::vector<ScreenKind> { ScreenKind::MainMenu, ScreenKind::Map }));
    app.RemoveScreens();
}

TEST_F(EndLevel, AChallengeRoundGoesOnOnItsBoardANewLookOnANewBoardALostRunAfresh)
{
    const int32_t challenge = app.GetMainLevelParser().GetStageFirstLevel(12);
    ASSERT_GE(challenge, 0);
    struct Row {
        const char* name;
        bool won;
        // The look of the run being played, and the one the mode page's boxes keep.
        int32_t look;
        int32_t savedLook;
        int32_t variant;
        bool boardHandedOver;
        int32_t runRound;
    };
    const Row rows[] = {
        { "won, one look", true, 1, 3, 1, true, 3 },
        // A new look each round: the round is stored for a new board to restore. A run started
        // from a restaurant's tile rotates, whatever look the boxes keep.
        { "won, a new look each round", true, 3, 1, 2, false, 3 },
        { "lost", false, 1, 1, 1, false, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        player->pendingMeal = row.look;
        player->savedMeal = row.savedLook;
        Board* board = EndedLevel(challenge, { 5, 4 }, 300, 50, 0, 0);
        board->won = row.won;
        board->roundNumber = 2;
        player->run.round = 2;
        EndLevelScreen page(app, board);
        EXPECT_EQ(page.variant, row.variant) << "the results page in the round's look";
        EXPECT_EQ(page.GetOutcome().bonus, 0) << "Challenge pays no bonus";
        page.ButtonDepress(EndLevelScreen::ContinueId);
        EXPECT_EQ(page.GetBoard() == nullptr, row.boardHandedOver);
        EXPECT_EQ(app.preparedBoard == board, row.boardHandedOver);
        if (row.boardHandedOver) {
            EXPECT_TRUE(board->running) << "the next round runs on the same board";
            EXPECT_EQ(board->roundNumber, 3);
        }
        EXPECT_EQ(player->run.round, row.runRound);
        EXPECT_TRUE(app.IsTransitionActive());
        app.RemoveTransition();
        delete app.preparedBoard;
        app.preparedBoard = nullptr;
    }
}

TEST_F(EndLevel, APerfectRelaxRoundPaysItsTotalAgainIntoTheRelaxBank)
{
    const int32_t relax = app.GetMainLevelParser().GetStageFirstLevel(13);
    ASSERT_GE(relax, 0);
    const int32_t bankBefore = player->GetRelaxMoneyTotal();
    const int32_t gamesBefore = player->GetRelaxPlays(0);
    EndLevelScreen perfect(app, EndedLevel(relax, { 5, 5, 5 }, 200, 40, 10, 0));
    EXPECT_TRUE(perfect.GetOutcome().perfect);
    EXPECT_EQ(perfect.GetOutcome().bonus, 250) << "the round's total once more";
    EXPECT_EQ(perfect.GetBoard()->money, 500);
    EXPECT_EQ(player->GetRelaxMoneyTotal(), bankBefore + 250);
    EXPECT_EQ(player->GetRelaxPlays(0), gamesBefore + 1) << "a relax game counted";
    EXPECT_EQ(player->GetLevelScore(relax), 0) << "relax records no level score";

    EndLevelScreen plain(app, EndedLevel(relax, { 5, 4 }, 200, 40, 0, 0));
    EXPECT_FALSE(plain.GetOutcome().perfect);
    EXPECT_EQ(plain.GetOutcome().bonus, 0);
}

TEST_F(EndLevel, AnEndedBoardGoesToItsResultsPageWithItsPowerupCounts)
{
    app.SetScreenFactory(std::make_unique<GameScreenFactory>(app));
    player->currentLevel = 0;
    SRand(3);
    auto* board = new Board(app.GetBoardHost());
    ASSERT_TRUE(board->StartLevel());
    app.board = board;
    board->powerupsUsed = { 0, 2, 0, 1, 0, 0 };
    app.noTransition = true;
    board->EndLevel(false);

    EXPECT_EQ(app.board, nullptr) << "the board left the widget tree";
    auto* page = dynamic_cast<EndLevelScreen*>(app.GetScreen(ScreenKind::EndLevel));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetBoard(), board) << "the page took the board over";
    EXPECT_EQ(page->GetState(), EndLevelScreen::Lost) << "nothing was served";
    const LevelResults& results = app.GetBoardHost().levelResults;
    EXPECT_EQ(results.GetPowerupCount(1), 2);
    EXPECT_EQ(results.GetPowerupCount(3), 1);
    EXPECT_EQ(results.GetPowerupCount(0), 0);

    // The page's own skip key of the developer start.
    page->SkipToEnd();
    EXPECT_EQ(page->GetState(), EndLevelScreen::Final);
    app.RemoveScreens();
}

} // namespace
} // namespace Vorn
