// The board's menu button, pause, dialog answers, level selection and developer keys, on a board
// inside a framework application with a test skin.
#include "game/board/BoardMenuHost.h"
#include "game/board/Particle.h"
#include "game/board/tutorial/TutorialMgr2.h"

#include "tests/VornAppFramework/widgets/DialogTestSupport.h"
#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/CheatScope.h"

#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/ListDialog.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/SimpleDialog.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/events/Events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::BoardWorld;

// Two levels of the first restaurant, one of the second, and one each of Challenge and Relax;
// every story level has a fixed goal of 100.
const char* const MenuLevels =
    "<Mode id=\"M1\">Cola</Mode>\n"
    "<DefVals LayoutFileBreakfast=\"b.xml\" LayoutFileLunch=\"l.xml\" LayoutFileDinner=\"d.xml\" "
    "CustomerFile=\"c.xml\" CustomerId=\"Root\" Seed=\"5\" EarningGoal=\"100\"/>\n"
    "<Level id=\"Opening\" Stage=\"1\"/>\n"
    "<Level id=\"Rush\" Stage=\"1\"/>\n"
    "<Level id=\"Run\" Stage=\"12\" Mode=\"Challenge\" ModeItems=\"M1\" CustomerId=\"Endless\"/>\n"
    "<Level id=\"Calm\" Stage=\"13\" Mode=\"Relax\" ModeItems=\"M1\" CustomerId=\"Endless\"/>\n"
    "<Level id=\"Pier\" Stage=\"2\"/>\n";
// These are positions in the MenuLevels text, not stage numbers, so they must change with the
// order of its Level elements. Pier is index 4 although it belongs to stage 2, because it is
// written last.
constexpr int32_t OpeningLevel = 0;
constexpr int32_t RushLevel = 1;
constexpr int32_t ChallengeLevel = 2;
constexpr int32_t RelaxLevel = 3;
constexpr int32_t PierLevel = 4;

// Stands in for the screens around the board. Calls are counted or their arguments kept, and the
// values the board asks for are plain fields that a test sets beforehand.
class RecordingMenuHost : public BoardMenuHost {
public:
    // The paused state is taken at the moment of the call, so a test can tell whether the board
    // resumed before the options opened or only afterwards.
    void ShowOptionsDialog() override { optionsShownPaused.push_back(board != nullptr && board->paused); }
    bool UsesMacKeys() override { return macKeys; }
    bool TextsJustChanged() override { return false; }
    void TransitionToBeginLevel() override { ++toBeginLevel; }
    // The screens' dialogs stand in as plain dialogs 300 wide.
    Dialog* MakeCustomerIntroDialog(int32_t kind) override
    {
        introKinds.push_back(kind);
        return PlainDialog(14);
    }
    // Both flags end up in one string, so "history+items" means both were set and "history" just
    // the first. A null result stands for a chooser with nothing to offer.
    Dialog* MakeItemChooser(bool history, bool levelItems, int32_t) override
    {
        chooserAsks.push_back(std::string(history ? "history" : "") + (levelItems ? "+items" : ""));
        return chooserEmpty ? nullptr : PlainDialog(6);
    }
    int32_t GetChosenItem(Dialog&) override { return chosenItem; }
    bool GetStillBackground() override { return stillBackground; }
    void SetStillBackground(bool on) override { stillBackground = on; }
    void SetLevelReached(int32_t index) override { levelReached = index; }
    void ResetTutorials() override { ++tutorialResets; }
    void MarkProfileDirty() override { ++dirtyMarks; }
    int32_t GetBeltSpacing() override { return spacing; }
    void SetBeltSpacing(int32_t value) override { spacing = value; }

    // The fixed width of 300 makes positions easy to predict: centred on x = 400, such a dialog
    // has its left edge at 250.
    static Dialog* PlainDialog(int id)
    {
        auto* dialog = new SimpleDialog(id, true, DualString("Stand-in"), DualString("text"), DualString(), 3);
        dialog->Resize(0, 0, 300, 200);
        return dialog;
    }

    // Stays null until MenuWorld has started the level, which is why ShowOptionsDialog tests it
    // first.
    Board* board = nullptr;
    bool macKeys = false;
    std::vector<int32_t> introKinds;
    std::vector<std::string> chooserAsks;
    bool chooserEmpty = false;
    int32_t chosenItem = -1;
    std::vector<bool> optionsShownPaused;
    int32_t toBeginLevel = 0;
    bool stillBackground = false;
    // No level has the index -1, so this value shows that SetLevelReached was not called.
    int32_t levelReached = -1;
    int32_t tutorialResets = 0;
    int32_t dirtyMarks = 0;
    int32_t spacing = 50;
};

using test::CheatScope;

// A level of MenuLevels on a board that sits in an application's widgets with the focus, with
// a test skin and the recording menu host.
struct MenuWorld {
    // The menu host is connected before the start so that the board has it from its first load on.
    // The board joins the widgets and takes the focus last, once it exists.
    explicit MenuWorld(int32_t index)
    {
        world.host.menuHost = &menu;
        Board& started = world.Start(index);
        menu.board = &started;
        app.widgetManager->AddWidget(&started);
        app.widgetManager->SetFocus(&started);
    }
    // Dialogs go first, since they may hold the board as their listener. The board then has to
    // leave the widget manager by hand: it belongs to the BoardWorld, which is destroyed before
    // the application, and the manager would otherwise keep a pointer to a dead widget.
    ~MenuWorld()
    {
        // Each KillDialog has to take its entry off the list, as the loop ends only when the list
        // is empty.
        while (!app.dialogList.empty())
            app.KillDialog(app.dialogList.front());
        if (world.board != nullptr)
            app.widgetManager->RemoveWidget(world.board.get());
    }
    // The host, the menu host and the widget manager hold addresses of parts of this object, and a
    // copy would still point into the first one.
    MenuWorld(const MenuWorld&) = delete;
    MenuWorld& operator=(const MenuWorld&) = delete;

    Board& board() { return *world.board; }
    // A plain dialog under the id, as the screens open theirs over the board.
    void OpenDialog(int id)
    {
        auto* dialog = new SimpleDialog(id, true, DualString("Notice"), DualString("text"), DualString(), 2);
        // The board did not open this dialog itself, so the link that brings the dialog's answers
        // back to it is set here.
        dialog->dialogListener = world.board.get();
        app.AddDialog(id, dialog);
        // Taking the focus from the board gives the later checks that it comes back something to
        // prove.
        app.widgetManager->SetFocus(dialog);
    }

    // The order of these members matters. They are destroyed from last to first, so the board goes
    // while the menu host, the skin and the application it uses still exist; the same order has
    // the skin ready before the board is built.
    test::ScriptedLoopApp app;
    test::SkinScope skin { new test::TestSkin };
    RecordingMenuHost menu;
    BoardWorld world { MenuLevels, test::BaconCustomers };
};

TEST(BoardMenu, TheMenuButtonSitsTopRightUnpausesAndOpensTheOptions)
{
    MenuWorld world(OpeningLevel);
    ASSERT_TRUE(world.world.started);
    DialogButton* button = world.board().GetMenuButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->id, 0);
    EXPECT_EQ(button->x, 737);
    EXPECT_EQ(button->y, 1);
    world.board().paused = true;
    // Pressing through the button's own listener also checks that the button is wired up, which a
    // direct call to the board would not show.
    button->listener->ButtonDepress(button->id);
    // The single false says two things: the options opened once, and the board was already running
    // again by then.
    EXPECT_EQ(world.menu.optionsShownPaused, std::vector<bool> { false });
    // Other button ids are not the board's.
    world.board().ButtonDepress(5);
    EXPECT_EQ(world.menu.optionsShownPaused.size(), 1u);
}

// The two sets of keys exclude each other: where space pauses, P does nothing, and where P pauses,
// in either case, space does nothing. The same key pressed twice must bring the board back to
// running.
TEST(BoardMenu, PauseStopsTheTicksUntilTheKeyOrAClickResumes)
{
    struct Row {
        const char* name;
        bool macKeys;
        std::u16string keys;
        bool paused;
    };
    static const Row rows[] = {
        { "space pauses", false, u" ", true },
        { "space again resumes", false, u"  ", false },
        { "P is a letter on these keys", false, u"p", false },
        { "with the other desktop's keys P pauses", true, u"P", true },
        { "and p resumes", true, u"Pp", false },
        { "there space does not pause", true, u" ", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MenuWorld world(OpeningLevel);
        ASSERT_TRUE(world.world.started);
        world.menu.macKeys = row.macKeys;
        Board& board = world.board();
        for (const char16_t key : row.keys)
            board.KeyChar(key);
        EXPECT_EQ(board.paused, row.paused);
        // Read after the keys are sent, so that the difference below covers the ten updates alone.
        const int32_t before = board.levelTick;
        for (int i = 0; i < 10; ++i)
            board.Update();
        EXPECT_EQ(board.levelTick, before + (row.paused ? 0 : 10));
    }
}

// Shift works as a multiplier on F and has no effect by itself. The last row holds both keys with
// the developer keys off and must run at the normal one tick per update.
TEST(BoardMenu, TheDevelopersFKeyRunsTenTicksAnUpdateAndWithShiftAHundred)
{
    struct Row {
        const char* name;
        bool cheats;
        bool f;
        bool shift;
        int32_t ticks;
    };
    static const Row rows[] = {
        { "nothing held", true, false, false, 1 },
        { "F held", true, true, false, 10 },
        { "F and Shift held", true, true, true, 100 },
        { "Shift alone", true, false, true, 1 },
        { "F and Shift without the developer keys", false, true, true, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CheatScope cheats(row.cheats);
        MenuWorld world(OpeningLevel);
        ASSERT_TRUE(world.world.started);
        // The key states are written straight into the manager's table, because the board looks at
        // which keys are held during an update and not at key events.
        world.app.widgetManager->keyDown[static_cast<size_t>('F')] = row.f;
        world.app.widgetManager->keyDown[static_cast<size_t>(host::VK_SHIFT)] = row.shift;
        const int32_t before = world.board().levelTick;
        world.board().Update();
        EXPECT_EQ(world.board().levelTick - before, row.ticks);
        world.app.widgetManager->keyDown.fill(false);
    }
}

// Play stands still in each of these rows; what differs is whether the particles move. They do so
// only if the lesson's dialog is in front, the application is active and the board is not paused,
// and each of the other rows takes away one of these conditions or the dialog itself.
TEST(BoardMenu, BehindTheLessonsOwnDialogOnlyTheParticlesRunOn)
{
    struct Row {
        const char* name;
        // The dialog in front; -1 for none.
        int frontDialog;
        bool active;
        bool paused;
        bool particlesRun;
    };
    static const Row rows[] = {
        { "the lesson's dialog", TutorialMgr2::DialogId, true, false, true },
        { "the lesson's dialog behind another one", 3, true, false, false },
        { "the lesson's dialog over a paused board", TutorialMgr2::DialogId, true, true, false },
        { "the lesson's dialog in an inactive application", TutorialMgr2::DialogId, false, false, false },
        { "a paused board without dialogs", -1, true, true, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MenuWorld world(OpeningLevel);
        ASSERT_TRUE(world.world.started);
        Board& board = world.board();
        // For this row the lesson's dialog is opened first and dialog 3 after it, which leaves the
        // lesson's dialog present but no longer in front.
        if (row.frontDialog == 3)
            world.OpenDialog(TutorialMgr2::DialogId);
        if (row.frontDialog >= 0)
            world.OpenDialog(row.frontDialog);
        // The test host does not look at the application's dialogs, so its count is copied by
        // hand: 2 for the row with two dialogs, 0 for the row with none.
        world.world.host.dialogCount = static_cast<int32_t>(world.app.dialogList.size());
        world.world.host.active = row.active;
        board.paused = row.paused;
        board.AddParticle(0, 0xFFFFFF, 100, FPoint(400.0f, 300.0f), 0.0f, 0.0f);
        // The newest particle is at the back of the list. The reference is read again after the
        // updates, so the particle has to outlive all five of them.
        const Particle& particle = *board.GetParticles().GetParticles().back();
        const int32_t age = particle.age;
        const int32_t tick = board.levelTick;
        for (int i = 0; i < 5; ++i)
            board.Update();
        EXPECT_EQ(board.levelTick, tick) << "the play waits";
        EXPECT_EQ(particle.age, age + (row.particlesRun ? 5 : 0));
        // The pause flag of the particles must agree with their age: set when they stood still,
        // clear when they aged by five.
        EXPECT_EQ(board.GetParticles().IsPaused(), !row.particlesRun);
    }
}

// Pause is called twice on purpose. The second call must not switch the pause off, and the two
// must not add up either, as one click is enough to resume.
TEST(BoardMenu, TheSuspendPauseHoldsUntilAClickAndThenTheBoardTicksOn)
{
    MenuWorld world(OpeningLevel);
    ASSERT_TRUE(world.world.started);
    Board& board = world.board();
    board.Pause();
    board.Pause();
    EXPECT_TRUE(board.paused);
    board.Update();
    EXPECT_EQ(board.levelTick, 0);
    board.HandleClick(400, 300, 1);
    EXPECT_FALSE(board.paused);
    board.Update();
    EXPECT_EQ(board.levelTick, 1);
}

// Button 1000 is Ok and 1001 the other button. The same 1001 leads back to the mode screen from
// the results but on to the next round from the trophies, so the dialog's id decides what a button
// means.
TEST(BoardMenu, EachDialogAnswerHasItsEffect)
{
    struct Row {
        const char* name;
        int32_t levelIndex;
        int dialogId;
        int buttonId;
        // What follows: the Relax round went on, the mode screen was asked for, the dialog is
        // closed and the board has the focus again.
        int32_t roundsAfter;
        int32_t toModeScreen;
        bool focusBack;
    };
    static const Row rows[] = {
        { "results, Ok: the next Relax round", RelaxLevel, 1, 1000, 1, 0, false },
        { "results, the other button: back to the mode screen", RelaxLevel, 1, 1001, 0, 1, false },
        { "trophies, any button: the next round", RelaxLevel, 18, 1001, 1, 0, false },
        { "dialog 3 closes", OpeningLevel, 3, 1000, 0, 0, true },
        { "an id without its own answer closes", OpeningLevel, 14, 1000, 0, 0, true },
        { "select level, Cancel: nothing starts", OpeningLevel, 0, 1001, 0, 0, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MenuWorld world(row.levelIndex);
        ASSERT_TRUE(world.world.started);
        Board& board = world.board();
        // Puts the board in the state of a level that has ended in a win, which is when the
        // results and trophies appear.
        board.running = false;
        board.won = true;
        world.OpenDialog(row.dialogId);
        ASSERT_NE(world.app.GetDialog(row.dialogId), nullptr);
        const int32_t rounds = board.roundNumber;
        board.DialogButtonDepress(row.dialogId, row.buttonId);
        EXPECT_EQ(world.app.GetDialog(row.dialogId), nullptr);
        // The change in the round number is compared, not the number itself, so the row does not
        // depend on the round the level began with.
        EXPECT_EQ(board.roundNumber - rounds, row.roundsAfter);
        EXPECT_EQ(world.world.host.toModeScreen, row.toModeScreen);
        // The focus is checked just for the answers that return to the board; the other rows make
        // no claim about it.
        if (row.focusBack) {
            EXPECT_EQ(world.app.widgetManager->focusWidget, &board);
        }
        // None of these answers may change the player's chosen level, not even Cancel in the level
        // list.
        EXPECT_EQ(world.world.profile.currentLevel, row.levelIndex);
    }
}

TEST(BoardMenu, TheSelectLevelDialogListsTheModesLevelsAndStartsTheChosenOne)
{
    const CheatScope cheats(true);
    MenuWorld world(RushLevel);
    ASSERT_TRUE(world.world.started);
    world.board().KeyChar(u'l');
    // The cast gives null both when no dialog has id 0 and when that dialog is of another type, so
    // one check covers both.
    auto* dialog = dynamic_cast<ListDialog*>(world.app.GetDialog(0));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialogListener, &world.board());
    EXPECT_EQ(dialog->GetRect(), Rect(150, 100, 500, 400));
    // Only the story levels, numbered from 1, the level now played selected.
    const std::vector<std::string> lines = { " 1. 1-01 - Opening", " 2. 1-02 - Rush", " 3. 2-01 - Pier" };
    ASSERT_EQ(dialog->list->GetLineCount(), 3);
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(dialog->list->GetLine(line).ToNarrowString(), lines[static_cast<size_t>(line)]);
    EXPECT_EQ(dialog->list->selected, 1);
    dialog->list->SetSelect(2);
    world.board().DialogButtonDepress(0, 1000);
    EXPECT_EQ(world.app.GetDialog(0), nullptr);
    EXPECT_EQ(world.world.profile.currentLevel, PierLevel);
    EXPECT_EQ(world.board().levelIndex, PierLevel);
    EXPECT_EQ(world.board().levelName, "Pier");
    EXPECT_TRUE(world.board().running);
    // The new choice is stored in the profile, which must be marked as changed exactly once.
    EXPECT_EQ(world.menu.dirtyMarks, 1);
    EXPECT_EQ(world.app.widgetManager->focusWidget, &world.board());
}

// Every row runs twice, with the developer keys on and off. When they are off, the same keys must
// leave money and round at 0, the spacing at 50 and the level without an end.
TEST(BoardMenu, DeveloperKeysActOnlyInCheatMode)
{
    struct Row {
        const char* name;
        int32_t levelIndex;
        std::u16string keys;
        // With the developer keys on: the money, the Challenge round, the belt spacing and the
        // level's end (0 none, 1 won, 2 lost).
        int32_t money;
        int32_t round;
        int32_t spacing;
        int32_t ending;
        // The results page is asked to show its sample trophies.
        bool trophyTest = false;
    };
    // A few results need working out. "++-" is 500 + 500 - 500 = 500. "Zzz" goes from 50 to 100,
    // wraps back to 50 and then widens to 55. Winning gives 100 + 40 = 140, and losing gives 33 +
    // 40 + 10 = 83, with the third of the goal rounded down.
    static const Row rows[] = {
        { "+ and - move the money by 500", OpeningLevel, u"++-", 500, 0, 50, 0 },
        { "* and & by five million", OpeningLevel, u"**&", 5000000, 0, 50, 0 },
        { "/ and ? step the Challenge round", ChallengeLevel, u"//?", 0, 1, 50, 0 },
        { "z widens the belt spacing by 5", OpeningLevel, u"zz", 0, 0, 60, 0 },
        { "Z from 50 wraps to 100", OpeningLevel, u"Z", 0, 0, 100, 0 },
        { "z from 100 wraps to 50", OpeningLevel, u"Zzz", 0, 0, 55, 0 },
        // The goal of 100 plus 40 percent in tips.
        { "u wins the level", OpeningLevel, u"u", 140, 0, 50, 1 },
        // A third of the goal, 40 percent tips and 10 percent power-ups.
        { "U loses it", OpeningLevel, u"U", 83, 0, 50, 2 },
        { "T wins it for the results page's trophy test", OpeningLevel, u"T", 140, 0, 50, 1, true },
        { "t is a treat, not an ending", OpeningLevel, u"t", 0, 0, 50, 0 },
    };
    for (const bool cheatsOn : { true, false }) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (cheatsOn ? ", cheats on" : ", cheats off"));
            const CheatScope cheats(cheatsOn);
            MenuWorld world(row.levelIndex);
            ASSERT_TRUE(world.world.started);
            Board& board = world.board();
            // The switch is a global that outlives the board, so it is cleared before the keys and
            // again after it is read. Otherwise a row would see what the one before it had left
            // on.
            TrophyTestSwitch = false;
            for (const char16_t key : row.keys)
                board.KeyChar(key);
            EXPECT_EQ(TrophyTestSwitch, cheatsOn && row.trophyTest);
            TrophyTestSwitch = false;
            EXPECT_EQ(board.money, cheatsOn ? row.money : 0);
            // The displayed amount has to follow at once, with no tick in between to let it count
            // up.
            EXPECT_EQ(board.shownMoney, cheatsOn ? row.money : 0);
            EXPECT_EQ(board.roundNumber, cheatsOn ? row.round : 0);
            EXPECT_EQ(world.menu.spacing, cheatsOn ? row.spacing : 50);
            const int32_t ending = cheatsOn ? row.ending : 0;
            EXPECT_EQ(world.world.host.endings, ending > 0 ? 1 : 0);
            // A level ended by a developer key has to be marked as cheated and must have stopped
            // running; rows without an ending skip these checks.
            if (ending > 0) {
                EXPECT_EQ(world.world.host.endWon, ending == 1);
                EXPECT_TRUE(board.cheated);
                EXPECT_FALSE(board.running);
            }
        }
    }
}

// The key codes are the control characters of the letters, which equal their place in the
// alphabet: B is 2, N is 14 and T is 20. Each row also checks that the effects of the other two
// keys did not happen.
TEST(BoardMenu, TheDeveloperControlKeysReachTheProfileAndTheScreens)
{
    struct Row {
        const char* name;
        char16_t key;
        int32_t toBeginLevel;
        int32_t levelReached;
        int32_t toMap;
        int32_t tutorialResets;
    };
    // The level reached is simply the current index plus one: from Rush at 1 it becomes 2,
    // although that entry is the Challenge and not a story level.
    static const Row rows[] = {
        { "Ctrl+B: the begin-level screen", 2, 1, -1, 0, 0 },
        { "Ctrl+N: the next level reached, then the map", 14, 0, RushLevel + 1, 1, 0 },
        { "Ctrl+T: the tutorials start over", 20, 0, -1, 0, 1 },
    };
    for (const bool cheatsOn : { true, false }) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (cheatsOn ? ", cheats on" : ", cheats off"));
            const CheatScope cheats(cheatsOn);
            MenuWorld world(RushLevel);
            ASSERT_TRUE(world.world.started);
            world.board().KeyChar(row.key);
            EXPECT_EQ(world.menu.toBeginLevel, cheatsOn ? row.toBeginLevel : 0);
            EXPECT_EQ(world.menu.levelReached, cheatsOn ? row.levelReached : -1);
            EXPECT_EQ(world.world.host.toMap, cheatsOn ? row.toMap : 0);
            EXPECT_EQ(world.menu.tutorialResets, cheatsOn ? row.tutorialResets : 0);
        }
    }
}

// The answer takes effect in two steps: the chosen item is stored as the forced one, then the
// level starts again. When nothing was chosen, the dialog closes and play keeps its place.
TEST(BoardMenu, TheItemChooserAnswerForcesTheFeaturedItemAndStartsTheLevelAgain)
{
    struct Row {
        const char* name;
        char16_t key;
        bool empty;
        int32_t chosen;
        const char* asked;
        bool shown;
        int32_t featured;
        bool restarted;
    };
    static const Row rows[] = {
        { "o: history and level items, an entry chosen", u'o', false, 7, "history+items", true, 7, true },
        { "O: the history only, nothing chosen", u'O', false, -1, "history", true, -1, false },
        { "an empty chooser shows nothing", u'o', true, 7, "history+items", false, -1, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CheatScope cheats(true);
        MenuWorld world(OpeningLevel);
        ASSERT_TRUE(world.world.started);
        Board& board = world.board();
        world.menu.chooserEmpty = row.empty;
        world.menu.chosenItem = row.chosen;
        board.KeyChar(row.key);
        // The menu host is asked even in the row with the empty chooser; it is the null it returns
        // that keeps a dialog from opening.
        EXPECT_EQ(world.menu.chooserAsks, std::vector<std::string> { row.asked });
        Dialog* chooser = world.app.GetDialog(6);
        ASSERT_EQ(chooser != nullptr, row.shown);
        if (chooser == nullptr)
            continue;
        EXPECT_EQ(chooser->x, 250);
        EXPECT_EQ(chooser->dialogListener, &board);
        // Thirty ticks move the level off its start, so that 0 afterwards can only mean a restart
        // and 30 means play was left alone. Tick is called directly because the open dialog could
        // hold back Update.
        for (int i = 0; i < 30; ++i)
            board.Tick();
        // The button's id does not carry the choice; the item comes from the menu host's
        // GetChosenItem.
        board.DialogButtonDepress(6, 0);
        EXPECT_EQ(world.app.GetDialog(6), nullptr);
        EXPECT_EQ(board.forcedFeaturedItem, row.featured);
        EXPECT_EQ(board.levelTick, row.restarted ? 0 : 30);
        EXPECT_EQ(world.app.widgetManager->focusWidget, &board);
    }
}

TEST(BoardMenu, TheCustomerIntroductionOpensCentredForAKnownKind)
{
    const CheatScope cheats(true);
    MenuWorld world(OpeningLevel);
    ASSERT_TRUE(world.world.started);
    // Code 3 is Ctrl+C, which asks for the introduction of kind 0.
    world.board().KeyChar(3);
    EXPECT_EQ(world.menu.introKinds, std::vector<int32_t> { 0 });
    Dialog* intro = world.app.GetDialog(14);
    ASSERT_NE(intro, nullptr);
    // Centring applies to the width alone: 250 + 150 puts the middle at 400, while the top edge is
    // at 80.
    EXPECT_EQ(intro->GetRect(), Rect(250, 80, 300, 200));
    EXPECT_EQ(world.app.widgetManager->focusWidget, intro);
    // Kinds past the last customer kind have no introduction.
    world.board().ShowCustomerIntro(21);
    // Still one entry, so the board turned the kind down by itself and did not ask the host for a
    // dialog.
    EXPECT_EQ(world.menu.introKinds.size(), 1u);
    // Its answer closes it and gives the board the focus back.
    world.board().DialogButtonDepress(14, 1000);
    EXPECT_EQ(world.app.GetDialog(14), nullptr);
    EXPECT_EQ(world.app.widgetManager->focusWidget, &world.board());
}

// The letter s has two meanings, so the still background moves to w while the developer keys are
// on. The second and fourth rows make sure that each letter does not also work in the other mode.
TEST(BoardMenu, TheStillBackgroundKeyIsSForPlayersAndWForDevelopers)
{
    struct Row {
        const char* name;
        bool cheatsOn;
        char16_t key;
        bool still;
    };
    static const Row rows[] = {
        { "s for a player", false, u's', true },
        { "w does nothing for a player", false, u'w', false },
        { "w for a developer", true, u'w', true },
        // The developer's s is the speed boost.
        { "s is not it for a developer", true, u's', false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CheatScope cheats(row.cheatsOn);
        MenuWorld world(OpeningLevel);
        ASSERT_TRUE(world.world.started);
        world.board().KeyChar(row.key);
        // The setting is held in two places, the host's stored value and the board's own flag, and
        // one key press has to change both. It also shows one floating text, while a key without
        // this effect shows none.
        EXPECT_EQ(world.menu.stillBackground, row.still);
        EXPECT_EQ(world.board().stillBackground, row.still);
        EXPECT_EQ(world.board().GetFloatingTexts().GetTexts().size(), row.still ? 1u : 0u);
    }
}

TEST(BoardMenu, AStillBackgroundChosenBeforeHoldsFromTheLevelStart)
{
    const CheatScope cheats(false);
    MenuWorld world(OpeningLevel);
    ASSERT_TRUE(world.world.started);
    // Switched on in an earlier level and kept in the player's profile.
    world.menu.stillBackground = true;
    // The world has already started the level once with the setting off. This second start is what
    // makes the board read the stored value.
    ASSERT_TRUE(world.board().StartLevel());
    EXPECT_TRUE(world.board().stillBackground) << "the sky stands still from the start";
    // Because the key toggles, switching off here also proves that the board began from the stored
    // state; had it begun from off, the key would have switched the setting on.
    world.board().KeyChar(u's');
    EXPECT_FALSE(world.menu.stillBackground);
    EXPECT_FALSE(world.board().stillBackground) << "and the key switches it off";
}

// Two dialogs are opened so that closing just the front one would not be enough to pass.
TEST(BoardMenu, RestartingClosesTheDialogsOverTheBoardAndStartsAfresh)
{
    MenuWorld world(OpeningLevel);
    ASSERT_TRUE(world.world.started);
    Board& board = world.board();
    world.OpenDialog(5);
    world.OpenDialog(21);
    for (int i = 0; i < 50; ++i)
        board.Tick();
    // Confirms that there is progress to lose; without it, the tick of 0 after the restart would
    // prove nothing.
    ASSERT_EQ(board.levelTick, 50);
    EXPECT_TRUE(board.RestartLevel());
    EXPECT_EQ(world.app.GetDialogCount(), 0);
    EXPECT_EQ(board.levelTick, 0);
    EXPECT_TRUE(board.running);
}

} // namespace
} // namespace Vorn
