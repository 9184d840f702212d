// A board hosted by the game's application: the current player's progress, the campaign's levels
// and layouts from the generated data set, and the application's Retry/Cancel box.
#include "game/app/AppBoardHost.h"
#include "game/app/GameScreen.h"
#include "game/app/HighScoreMgr.h"

#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/QuorvaneProfile.h"
#include "game/app/TransitionScreen.h"
#include "game/board/Board.h"
#include "game/board/BoardLesson.h"
#include "game/board/player/ScriptedPlayer.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/LevelParser.h"
#include "game/levels/MenuPrototypes.h"
#include "tools/datagen/LevelSet.h"
#include "tools/datagen/StringTable.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/widgets/SimpleDialog.h"
#include "host/msgbox/MsgBox.h"
#include "host/settings/Settings.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"
#include "tests/game/levels/ParserMessage.h"
#include "tests/game/app/HostedCampaign.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

namespace {

// The application over a fresh user data folder with one chosen player, and the campaign's data
// read into the application's own parsers as its start-up reads them.
class HostedBoard : public testing::Test {
protected:
    // The generated data set, written once for the whole suite.
    static test::TempFolder& DataFolder()
    {
        // The folder is a function-local static, so it is made on first use and then shared by all
        // the suite's tests until the program ends. Tests must treat it as read-only.
        static test::TempFolder folder("apphost-data");
        return folder;
    }

    static void SetUpTestSuite() { test::WriteCampaignData(DataFolder()); }

    // Runs before each test, on a fixture built anew for it. The steps depend on each other: the
    // parsers are filled first, then a player is chosen.
    void SetUp() override
    {
        // A failed ASSERT inside the helper returns from the helper alone, so the check after it
        // is needed to stop the set-up here as well.
        test::LoadCampaign(app, DataFolder().path);
        if (HasFatalFailure())
            return;

        player = test::ChooseNewPlayer(app, "Ann");
        ASSERT_NE(player, nullptr);
    }

    // googletest calls this before the fixture's members are destroyed, and also after a failed
    // ASSERT has left the test body. In that case app.board may still point to a Board that was
    // local to the body, so it is cleared before the application goes. The item globals outlive
    // the fixture and would otherwise carry one test's state into the next.
    void TearDown() override
    {
        app.board = nullptr;
        SetItemCoordsTable(nullptr);
        FreeItemGlobals();
        PruneLevel = -1;
    }

    // What the player's file holds now.
    RefPtr<QuorvaneProfile> Reload() const
    {
        // Reads into a new object that shares nothing but the id with the player in memory. Values
        // that were changed but never saved therefore cannot make a check pass.
        RefPtr<QuorvaneProfile> reloaded(new QuorvaneProfile());
        reloaded->id = player->id;
        reloaded->Load();
        return reloaded;
    }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the application starts after its settings store and user folder are in place and
    // is gone before they are taken away.
    test::TempFolder folder { "apphost-user" };
    host::MemorySettingsStore settings;
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    test::UserDataFolderScope folders { folder.path };
    MyApp app;
    // Set by SetUp and not deleted by the fixture. Tests read and write it directly to compare it
    // with what the board sees through its host.
    QuorvaneProfile* player = nullptr;
};

} // namespace

TEST_F(HostedBoard, APerfectPlayerWinsTheFirstLevelAndThePlayersProgressRecordsIt)
{
    EXPECT_EQ(app.GetCurrentBoard(), nullptr);
    // Seeded before the board is built, so that the customers and choices drawn from this
    // generator repeat from run to run.
    SRand(1000);
    Board board(app.GetBoardHost());
    app.board = &board;
    EXPECT_EQ(app.GetCurrentBoard(), &board);
    // The player has had the first level's lesson: the level plays as it stands.
    player->tutorialBits = 1;

    ASSERT_TRUE(board.StartLevel());
    EXPECT_EQ(player->currentLevel, 0) << "a new player's next level";
    EXPECT_EQ(GetLevelMode(), 0) << "the items ask the application for the running story level";
    EXPECT_NE(board.FindStationById("workstation"), nullptr) << "the level's kitchen was read";
    // Stops here for a level without customers: with 0 expected, the later comparisons of served
    // with expected customers would hold without anything having been played.
    ASSERT_GT(board.expected, 0);

    ScriptedPlayer perfect(board, PlayerSkill { 0, 1.0f, false }, 1);
    // The bound ends a level that never finishes. After 200000 ticks the loop stops and the check
    // that the board no longer runs reports it, where an open loop would hang the test.
    for (int32_t tick = 0; board.running && tick < 200000; ++tick) {
        // The player acts before the tick, so each tick works on the orders just given.
        perfect.Act();
        board.Tick();
    }
    ASSERT_FALSE(board.running);
    EXPECT_TRUE(board.won);
    EXPECT_EQ(board.served, board.expected);
    EXPECT_TRUE(app.musicPaused) << "the music makes way for the level's result";

    EXPECT_EQ(player->customersServed, board.expected);
    // Sums one mood row over all customer kinds. It can equal the expected count only if no
    // customer left in another mood, which is stricter than the plain count of served customers.
    EXPECT_EQ(player->SumCustomerMoodCounts(QuorvaneProfile::AllKinds, QuorvaneProfile::BestMoodRow, true, false),
              board.expected)
        << "every customer of a perfect player leaves with the best mood";
    EXPECT_TRUE(player->hintFlag) << "a story level without right-click serves asks for the hint";
    EXPECT_TRUE(player->dirty);

    // What the board recorded reaches the player's file with the application's save.
    app.PreTerminate();
    // The board has changed nothing but the player in memory so far. Reading the file back shows
    // that the save at the application's end wrote those values.
    const RefPtr<QuorvaneProfile> saved = Reload();
    EXPECT_EQ(saved->customersServed, board.expected);
    EXPECT_EQ(saved->SumCustomerMoodCounts(QuorvaneProfile::AllKinds, QuorvaneProfile::BestMoodRow, true, false),
              board.expected);
    EXPECT_TRUE(saved->hintFlag);
}

// A level's end darkens the board and grows the jingle's picture before the buns close: the
// transition waits 100 updates (150 after a perfect level), then runs as any other.
TEST_F(HostedBoard, TheLevelEndTransitionHoldsTheJinglesPictureFirst)
{
    // One way a level can end. The first fields are the input; kind and hold are the expected
    // picture and the number of the update at which the transition starts to count.
    struct Row {
        const char* name;
        int32_t stage;
        bool won;
        int32_t medal;
        int32_t kind; // 0: no picture
        int32_t hold;
    };
    // A medal of 3 gives picture 3 in a story level and in a Relax round alike, while a won round
    // of stage 12 or 13 without a medal gives picture 4. The lost levels and the story win without
    // a medal show no picture and hold nothing.
    static const Row rows[] = {
        { "a level lost", 1, false, 0, 0, 0 },
        { "a level won without a medal", 1, true, 0, 0, 0 },
        { "a level completed", 1, true, 1, 1, 100 },
        { "an expert level", 1, true, 2, 2, 100 },
        { "a perfect level", 1, true, 3, 3, 150 },
        { "a Challenge round won", 12, true, 0, 4, 100 },
        { "a Challenge run lost", 12, false, 0, 0, 0 },
        { "a Relax round", 13, true, 0, 4, 100 },
        { "a perfect Relax round", 13, true, 3, 3, 150 },
    };
    // The player has had the first level's lesson.
    player->tutorialBits = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The stage is turned into the level the player stands at, because the board takes its
        // level from the player. Stages 12 and 13 lead to Challenge and Relax levels.
        player->currentLevel = app.GetMainLevelParser().GetStageFirstLevel(row.stage);
        Board board(app.GetBoardHost());
        app.board = &board;
        ASSERT_TRUE(board.StartLevel());
        app.PlayLevelEndJingle(row.won, row.medal);
        TransitionScreen* transition = app.GetTransition();
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->jingleKind, row.kind);
        // Runs one update fewer than the hold. With hold 100, 99 updates leave the elapsed count
        // at 0 and the 100th brings it to 1; with hold 0 the loop is skipped and the first update
        // already counts.
        for (int32_t update = 1; update < row.hold; ++update)
            transition->Update();
        EXPECT_EQ(transition->Elapsed(), 0) << "the buns wait for the picture";
        transition->Update();
        EXPECT_EQ(transition->Elapsed(), 1);
        // Puts the application back for the next row. The board is local to this iteration, so the
        // application's pointer to it has to be cleared before the closing brace destroys it.
        app.RemoveTransition();
        app.board = nullptr;
        app.ResumeMusic();
    }
}

// Only the mode levels' introduction: a plain dialog of a fixed size, to see where it is put.
class IntroFactory : public ScreenFactory {
public:
    std::unique_ptr<GameScreen> MakeScreen(ScreenKind) override { return nullptr; }
    std::unique_ptr<Dialog> MakeOptionsDialog(int32_t, int32_t) override { return nullptr; }
    DialogSkin* MakeDialogSkin() override { return nullptr; }
    // Counts the requests by recording each mode, and returns a dialog whose size is known, so
    // that the position the application gives it can be worked out. The dialog's id, 13, is what
    // the test later looks it up by.
    std::unique_ptr<Dialog> MakeModeIntroDialog(const LevelDef& level, int32_t restaurant) override
    {
        introModes.push_back(static_cast<int32_t>(level.mode));
        EXPECT_EQ(restaurant, -1) << "the board's introduction has one button";
        auto dialog = std::make_unique<SimpleDialog>(13, true, DualString("Intro"), DualString("text"), DualString(), 3);
        dialog->Resize(0, 0, 575, 300);
        return dialog;
    }

    // Modes in the order they were asked for. Its size tells how often an introduction was opened.
    std::vector<int32_t> introModes;
};

TEST_F(HostedBoard, AModeLevelsIntroductionOpensOnceCentredOverTheBoardWhichAnswersIt)
{
    struct Row {
        const char* name;
        int32_t stage;
        int32_t mode;
        // A 300-high dialog would stand at 150: the top is held at the mode's highest.
        int top;
    };
    static const Row rows[] = {
        { "Challenge", 12, 1, 20 },
        { "Relax", 13, 2, 100 },
    };
    // Stays installed for the whole test, since the factory supplies no skin of its own for the
    // dialogs.
    const test::SkinScope skin { new test::TestSkin };
    auto made = std::make_unique<IntroFactory>();
    // Taken before the move. Moving the unique_ptr hands over ownership but leaves the factory
    // where it is, so the reference holds for as long as the application keeps it.
    IntroFactory& factory = *made;
    app.SetScreenFactory(std::move(made));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Begins a new session, so that what the Challenge row left on the player cannot decide
        // whether the Relax row's introduction opens.
        player->ResetSession();
        player->currentLevel = app.GetMainLevelParser().GetStageFirstLevel(row.stage);
        Board board(app.GetBoardHost());
        app.board = &board;
        ASSERT_TRUE(board.StartLevel());
        // Has to be fatal, because back() on an empty vector is undefined.
        ASSERT_EQ(factory.introModes.size(), 1u);
        EXPECT_EQ(factory.introModes.back(), row.mode);
        Dialog* intro = app.GetDialog(13);
        ASSERT_NE(intro, nullptr);
        // Centred in a width of 800: (800 - 575) / 2 is 112 in whole numbers.
        EXPECT_EQ(intro->x, (800 - 575) / 2);
        EXPECT_EQ(intro->y, row.top);
        // The dialog reports its buttons to this listener, so the board and not the application
        // handles the answer.
        EXPECT_EQ(intro->dialogListener, &board);
        // Once per run: the level started again shows it no more.
        app.KillDialog(13);
        ASSERT_TRUE(board.StartLevel());
        EXPECT_EQ(factory.introModes.size(), 1u);
        EXPECT_EQ(app.GetDialog(13), nullptr);
        // Emptied so that the next row can again expect exactly one request.
        factory.introModes.clear();
        app.board = nullptr;
    }
}

TEST_F(HostedBoard, TheLessonsDialogIsAnsweredByTheBoard)
{
    // Unlike the other level tests, this one leaves tutorialBits as a new player has them, so the
    // lesson is still due.
    const test::SkinScope skin { new test::TestSkin };
    Board board(app.GetBoardHost());
    app.board = &board;
    // A new player's first level opens its lesson with the level's first tick.
    ASSERT_TRUE(board.StartLevel());
    board.Tick();
    Dialog* lesson = app.GetDialog(BoardLesson::DialogId);
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->dialogListener, &board);
    // The press goes through the listener, and the dialog is gone afterwards. The pointer must not
    // be used past this call; the next check asks the application by id.
    lesson->ButtonDepress(1000);
    EXPECT_EQ(app.GetDialog(BoardLesson::DialogId), nullptr);
    app.board = nullptr;
}

TEST_F(HostedBoard, TheBoardSeesTheCurrentPlayerAndNoneWithoutOne)
{
    // The view works on the player itself and keeps no copy. Values set through it are checked on
    // the player first, then the other way round.
    AppBoardHost& host = app.GetBoardHost();
    BoardProfile* view = host.GetCurrentProfile();
    ASSERT_NE(view, nullptr);
    view->SetCurrentLevel(3);
    EXPECT_EQ(player->currentLevel, 3);
    // The record comes back by reference, so assigning to it changes the player's own run.
    view->GetRunRecord().round = 2;
    view->SetModeIntroShown();
    EXPECT_EQ(player->run.round, 2);
    EXPECT_TRUE(player->modeIntroShown);
    EXPECT_FALSE(player->dirty) << "the run and the current level are never saved";

    player->pendingMeal = 1;
    player->pendingAllMeals = true;
    EXPECT_EQ(view->GetMealOption(), 1);
    EXPECT_TRUE(view->GetAllMeals());

    // Another player is seen as soon as the player changes.
    ASSERT_NE(app.GetProfileMgr().AddProfile(DualString("Bo"), true), nullptr);
    app.GetProfileMgr().SelectProfile(DualString("Bo"));
    // Fetched again after the switch. The view obtained earlier belonged to Ann and is not used
    // from here on.
    BoardProfile* other = host.GetCurrentProfile();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetCurrentLevel(), -1);
    EXPECT_EQ(other->GetRunRecord().round, 0);

    app.GetProfileMgr().SelectProfile(DualString(""));
    // Without a current player the host answers null and not an empty profile, so callers have to
    // check the result before using it.
    EXPECT_EQ(host.GetCurrentProfile(), nullptr);
}

TEST_F(HostedBoard, AChallengeResultEntersTheRestaurantsHighScores)
{
    AppBoardHost& host = app.GetBoardHost();
    BoardProfile* view = host.GetCurrentProfile();
    ASSERT_NE(view, nullptr);
    // The arguments after the profile are the restaurant, the score, the round reached and the
    // customers served.
    host.SubmitScore(*view, 3, 98765, 4, 61);
    const HighScoreList* list = app.GetHighScoreMgr().GetModeList(3);
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->entries.empty());
    EXPECT_EQ(list->entries[0]->score, 98765) << "the best of the list, above any built-in entry";
    EXPECT_EQ(list->entries[0]->name.ToNarrowString(), "Ann");
    EXPECT_EQ(list->entries[0]->profileId, player->id);
    // A neighbouring list is searched as well, so that a result entered in every list or one place
    // off would be noticed.
    const HighScoreList* other = app.GetHighScoreMgr().GetModeList(4);
    ASSERT_NE(other, nullptr);
    for (const RefPtr<HighScoreInfo>& entry : other->entries)
        EXPECT_NE(entry->score, 98765) << "only restaurant 3's list";
}

// The first two fields are the call's arguments; the other three are the player's flags expected
// after it.
struct CustomerHintCase {
    int32_t which;
    bool on;
    bool dogBag;
    bool annoying;
    bool dirty;
};

TEST_F(HostedBoard, TheTwoCustomerHintsAreTheDogBagAndTheAnnoyingCustomersFlags)
{
    // Hint 0 is the dog bag and hint 1 the annoying customer; 2 and -1 match neither and are
    // ignored. Turning off a hint that is already off changes nothing and so leaves the player
    // without a save due.
    static const CustomerHintCase cases[] = {
        { 0, true, true, false, true },
        { 1, true, false, true, true },
        { 0, false, false, false, false },
        { 2, true, false, false, false },
        { -1, true, false, false, false },
    };
    BoardProfile* view = app.GetBoardHost().GetCurrentProfile();
    ASSERT_NE(view, nullptr);
    for (const CustomerHintCase& row : cases) {
        SCOPED_TRACE(testing::Message() << "hint " << row.which << " set " << row.on);
        // All three flags are cleared per row, so what a row finds set was set by its own call.
        player->dogBagHint = false;
        player->annoyingHint = false;
        player->dirty = false;
        view->SetCustomerHint(row.which, row.on);
        EXPECT_EQ(player->dogBagHint, row.dogBag);
        EXPECT_EQ(player->annoyingHint, row.annoying);
        EXPECT_EQ(player->dirty, row.dirty);
        // An unknown hint reads as off even after being set: for hint 2 the expected value is true
        // and (false or false), which is false.
        EXPECT_EQ(view->GetCustomerHint(row.which), row.on && (row.dogBag || row.annoying));
    }
}

TEST_F(HostedBoard, TheLevelErrorBoxOffersRetryAndCancel)
{
    host::MessageBoxAnswerer answerer;
    // Used up in order: the first box is answered with Retry and the second with Cancel, so the
    // same question gives true and then false.
    answerer.answers = { host::IDRETRY, host::IDCANCEL };
    const host::MessageBoxAnswererScope answererScope = host::InstallMessageBoxAnswerer(answerer);
    AppBoardHost& host = app.GetBoardHost();
    EXPECT_TRUE(host.AskRetryLevelLoad(DualString("Need customers")));
    EXPECT_FALSE(host.AskRetryLevelLoad(DualString("Need customers")));
    ASSERT_EQ(answerer.calls.size(), 2u);
    EXPECT_EQ(answerer.calls[0].caption, "Game.xml error");
    EXPECT_EQ(answerer.calls[0].text, "Need customers");
    // The mask leaves just the button set of the flags, so the check does not depend on other bits
    // such as the icon.
    EXPECT_EQ(answerer.calls[0].flags & host::MB_BUTTONMASK, host::MB_RETRYCANCEL);
}

TEST_F(HostedBoard, CancelAfterAFailedLevelLoadSavesThePlayerAndEndsWithCode1)
{
    const std::string playerFile = folder.path + player->GetFileName();
    // Runs in the child process of the death test. The customer added here never reaches the
    // player of the parent process, so the parent can see it nowhere but in the saved file.
    const auto cancelAfterProgress = [&] {
        host::MessageBoxAnswerer answerer;
        answerer.answers = { host::IDCANCEL };
        const host::MessageBoxAnswererScope answererScope = host::InstallMessageBoxAnswerer(answerer);
        player->AddCustomerServed(3);
        // No level file lies here: the load fails.
        test::TempFolder empty("apphost-empty");
        app.GetBoardHost().dataFolder = empty.path;
        Board board(app.GetBoardHost());
        // Cancel is expected to end the process inside this call. If it returned, the death test
        // would fail because its statement came to an end.
        static_cast<void>(board.StartLevel());
    };
    EXPECT_EXIT(cancelAfterProgress(), testing::ExitedWithCode(1), "quorvane2: Game.xml error: .+");

    // One customer of kind 3 was served just before the failed load, so both the total and that
    // kind's count have to be 1.
    const RefPtr<QuorvaneProfile> saved = Reload();
    EXPECT_EQ(saved->customersServed, 1);
    EXPECT_EQ(saved->customersByKind[3], 1);
    EXPECT_FALSE(test::ReadFile(playerFile).empty());
}

} // namespace Vorn
