// What starts, shows again or restarts a lesson's step from outside the lesson: the texts loaded
// again, a lesson started by number over open dialogs, and the developer's key that restarts the
// running step.
#include "game/board/tutorial/TutorialMgr2.h"

#include "tests/VornAppFramework/widgets/DialogTestSupport.h"
#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/CheatScope.h"

#include "game/board/Board.h"
#include "game/board/BoardMenuHost.h"
#include "game/board/BubbleText.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"

#include "VornAppFramework/widgets/SimpleDialog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// A letter typed with Ctrl arrives as a control character whose code is the letter's place in the
// alphabet: Q is the 17th, S the 19th.
constexpr char16_t CtrlQ = 17;
constexpr char16_t CtrlS = 19;

// Only the texts-changed answer matters here.
class TextsMenuHost : public BoardMenuHost {
public:
    void ShowOptionsDialog() override {}
    bool UsesMacKeys() override { return false; }
    bool TextsJustChanged() override { return textsChanged; }
    void TransitionToBeginLevel() override {}
    Dialog* MakeCustomerIntroDialog(int32_t) override { return nullptr; }
    Dialog* MakeItemChooser(bool, bool, int32_t) override { return nullptr; }
    int32_t GetChosenItem(Dialog&) override { return -1; }
    bool GetStillBackground() override { return false; }
    void SetStillBackground(bool) override {}
    void SetLevelReached(int32_t) override {}
    void ResetTutorials() override {}
    void MarkProfileDirty() override {}
    int32_t GetBeltSpacing() override { return 50; }
    void SetBeltSpacing(int32_t) override {}

    // Stays as the test sets it and is not cleared by being read, so each test raises it for a
    // single tick or update and lowers it again.
    bool textsChanged = false;
};

using test::CheatScope;

// A string table up to the last lesson text, every entry "x" but the ones given.
void LoadStrings(test::TempFolder& folder, const std::map<int32_t, std::string>& texts)
{
    std::string xml;
    // Both ends count, so every id from 0 to 1750 has an entry. A text given for an id outside
    // that range is silently left out, and the texts go into the XML unescaped, so they must hold
    // no markup characters.
    for (int32_t id = 0; id <= 1750; ++id) {
        const auto found = texts.find(id);
        xml += "<String id=\"S" + std::to_string(id) + "\">" + (found != texts.end() ? found->second : "x") +
               "</String>\n";
    }
    // A failed ASSERT leaves only this function: the calling test is marked as failed but runs on.
    ASSERT_TRUE(ReadLocStrings(folder.Write("strings.xml", xml)));
}

// A running story level on a board inside an application's widgets, nobody left to come.
struct ControlWorld {
    ControlWorld()
    {
        world.host.menuHost = &menu;
        world.Start(0);
        // With the queue empty, the only customers to come are those the lesson brings, which lets
        // a test expect exactly 0 or 1 present.
        board().EditQueue().clear();
        app.widgetManager->AddWidget(&board());
    }
    ~ControlWorld()
    {
        // The front is read afresh each round because killing a dialog changes the list.
        while (!app.dialogList.empty())
            app.KillDialog(app.dialogList.front());
        // The widget manager was given a plain pointer to a board that belongs to the world. This
        // body runs before the members are destroyed, so the board leaves the manager while both
        // still exist.
        app.widgetManager->RemoveWidget(&board());
    }
    ControlWorld(const ControlWorld&) = delete;
    ControlWorld& operator=(const ControlWorld&) = delete;

    Board& board() { return *world.board; }
    TutorialMgr2& tutorial() { return *TutorialOf(board()); }
    void Ticks(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            board().Tick();
    }
    // Needs a bubble on show, as the pointer is not checked here; the tests assert that there is
    // one before their first read.
    std::string BubbleText() { return tutorial().GetBubble()->text.ToNarrowString(); }

    // Members are destroyed from the last to the first: the world with its board goes before the
    // menu it points to, and before the skin and the application.
    test::ScriptedLoopApp app;
    test::SkinScope skin { new test::TestSkin };
    TextsMenuHost menu;
    test::BoardWorld world { test::ModeLevels, test::BaconCustomers };
};

} // namespace

TEST(TutorialControl, TheTickAfterTheTextsAreLoadedAgainShowsTheStepInTheNewWords)
{
    ControlWorld w;
    LoadStrings(w.world.folder, { { StringId::LessonBasicsS10, "Put it on the work station." } });
    w.tutorial().SetStep(LessonStep::BasicsOntoWorkStation, false);
    ASSERT_NE(w.tutorial().GetBubble(), nullptr);
    EXPECT_EQ(w.BubbleText(), "Put it on the work station.");

    LoadStrings(w.world.folder, { { StringId::LessonBasicsS10, "Set it down on the table." } });
    // The flag is still down for this tick, which shows that new strings alone do not reach a
    // bubble already laid out.
    w.Ticks(1);
    EXPECT_EQ(w.BubbleText(), "Put it on the work station.") << "only the tick after a load lays the step out again";
    w.menu.textsChanged = true;
    w.Ticks(1);
    w.menu.textsChanged = false;
    EXPECT_EQ(w.tutorial().GetStep(), LessonStep::BasicsOntoWorkStation);
    ASSERT_NE(w.tutorial().GetBubble(), nullptr);
    EXPECT_EQ(w.BubbleText(), "Set it down on the table.");
}

TEST(TutorialControl, TextsLoadedUnderTheLessonsDialogShowTheDialogAndTheStepInTheNewWords)
{
    ControlWorld w;
    LoadStrings(w.world.folder, { { StringId::LessonBasicsS2, "Take the plate." },
                                  { StringId::LessonBasics, "Welcome to the diner." } });
    // This step shows two texts, the welcome in a dialog and the instruction in the bubble, so a
    // reload has to renew both.
    w.tutorial().SetStep(LessonStep::BasicsTakePlate, false);
    ASSERT_EQ(w.world.host.lessonDialogs, (std::vector<std::string> { "Welcome to the diner." }));

    // The lesson's dialog pauses the board: no tick runs while the texts change.
    w.world.host.dialogCount = 1;
    LoadStrings(w.world.folder, { { StringId::LessonBasicsS2, "Pick up the plate." },
                                  { StringId::LessonBasics, "Welcome to our diner." } });
    w.menu.textsChanged = true;
    // Update is called instead of Tick because the changed texts must be noticed even while the
    // open dialog holds the ticks back.
    w.board().Update();
    w.menu.textsChanged = false;
    EXPECT_EQ(w.world.host.lessonDialogs.back(), "Welcome to our diner.");
    ASSERT_NE(w.tutorial().GetBubble(), nullptr);
    EXPECT_EQ(w.BubbleText(), "Pick up the plate.");
    EXPECT_EQ(w.tutorial().GetStep(), LessonStep::BasicsTakePlate);
}

TEST(TutorialControl, TextsLoadedWhileTheNextStepWaitsDoNotHoldTheLessonBack)
{
    ControlWorld w;
    LoadStrings(w.world.folder, {});
    // The throw into the trash starts step 15 100 ticks later.
    w.tutorial().SetStep(LessonStep::BasicsTrash, false);
    w.tutorial().OnItemTrashed();
    ASSERT_EQ(w.tutorial().GetPendingStep(), LessonStep::BasicsDone);
    w.Ticks(10);
    w.menu.textsChanged = true;
    w.Ticks(1);
    w.menu.textsChanged = false;
    EXPECT_EQ(w.tutorial().GetPendingStep(), LessonStep::BasicsDone);
    // 10 + 1 + 89 makes the 100 ticks since the throw. The tick with the reload counts like the
    // others; if it had started the delay anew, the step would still be pending here.
    w.Ticks(89);
    EXPECT_EQ(w.tutorial().GetStep(), LessonStep::BasicsDone);
}

TEST(TutorialControl, ALessonStartedByNumberClosesTheDialogsOverTheBoard)
{
    ControlWorld w;
    // Two dialogs under different ids, so that closing just one of them would leave a count of 1.
    for (const int id : { 5, 21 }) {
        auto* dialog = new SimpleDialog(id, true, DualString("Notice"), DualString("text"), DualString(), 2);
        w.app.AddDialog(id, dialog);
    }
    ASSERT_EQ(w.app.GetDialogCount(), 2);
    w.tutorial().StartByNumber(2);
    EXPECT_EQ(w.app.GetDialogCount(), 0);
    EXPECT_TRUE(w.tutorial().IsActive());
}

TEST(TutorialControl, CtrlSStartsTheRunningStepAgainWithItsCustomers)
{
    struct Row {
        const char* name;
        // Ticks of step 17 before the key; its customer is seated after 100.
        int32_t before;
    };
    static const Row rows[] = {
        { "the customer seated", 150 },
        { "the customer still on its way", 50 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared before the world, so it is destroyed after it and the cheat setting covers the
        // board's whole life.
        const CheatScope cheats(true);
        ControlWorld w;
        LoadStrings(w.world.folder, {});
        w.tutorial().SetStep(LessonStep::MachineTakeContainer, false);
        w.Ticks(row.before);
        w.board().KeyChar(CtrlS);
        // After 150 ticks the key has to remove a customer already seated; after 50 there is none
        // yet, and the check that matters comes below.
        EXPECT_EQ(w.board().present, 0);
        EXPECT_EQ(w.tutorial().GetStep(), LessonStep::MachineTakeContainer);
        EXPECT_NE(w.tutorial().GetBubble(), nullptr);
        // In the second row the first start's customer was due 50 ticks after the key. Nobody
        // present after 99 shows that its arrival was dropped, not merely joined by a new one.
        w.Ticks(99);
        EXPECT_EQ(w.board().present, 0) << "the step's customer comes its full delay after the key";
        w.Ticks(1);
        EXPECT_EQ(w.board().present, 1);
        w.Ticks(100);
        EXPECT_EQ(w.board().present, 1) << "one customer, not the first start's as well";
    }
}

TEST(TutorialControl, CtrlQStartsTheLevelAgainWithTheLessonLastStartedByNumber)
{
    const CheatScope cheats(true);
    ControlWorld w;
    LoadStrings(w.world.folder, {});
    // The level's own start runs no lesson (lessons are off for the player), the next one the
    // drink lesson by number.
    ASSERT_FALSE(w.tutorial().IsActive());
    PendingTutorialLesson = 2;
    ASSERT_TRUE(w.board().StartLevel());
    w.Ticks(5);
    ASSERT_EQ(w.tutorial().GetStep(), LessonStep::MachineTakeContainer);
    // Moves the level well past its start, so that a level tick of 0 after the key can only mean a
    // restart.
    w.Ticks(200);

    // The pending lesson is not set again before the key, so the restart itself has to bring back
    // lesson 2.
    w.board().KeyChar(CtrlQ);
    EXPECT_EQ(w.board().levelTick, 0);
    EXPECT_TRUE(w.tutorial().IsActive());
    w.Ticks(5);
    EXPECT_EQ(w.tutorial().GetStep(), LessonStep::MachineTakeContainer);
    // Both are globals that outlive the board; left set, they could start a lesson in a later
    // test.
    PendingTutorialLesson = 0;
    LastDebugTutorialLesson = 0;
}


TEST(TutorialControl, ADigitDuringALessonStartsTheLevelAgainWithThatLesson)
{
    const CheatScope cheats(true);
    ControlWorld w;
    LoadStrings(w.world.folder, {});
    ASSERT_TRUE(w.board().StartLevel());
    w.Ticks(50);
    // No lesson runs: a digit is not a lesson number, the level goes on.
    w.board().KeyChar(u'2');
    // The 50 ticks since the start still stand; a restart would have put the count back to 0.
    EXPECT_EQ(w.board().levelTick, 50);
    EXPECT_FALSE(w.tutorial().IsActive());

    PendingTutorialLesson = 2;
    ASSERT_TRUE(w.board().StartLevel());
    w.Ticks(50);
    ASSERT_TRUE(w.tutorial().IsActive());
    w.board().KeyChar(u'2');
    EXPECT_EQ(w.board().levelTick, 0);
    EXPECT_TRUE(w.tutorial().IsActive());
    w.Ticks(5);
    EXPECT_EQ(w.tutorial().GetStep(), LessonStep::MachineTakeContainer);

    // Shifted 0 is 20, which names no lesson: the level starts again without one.
    w.board().KeyChar(u')');
    // Five ticks have passed since the last restart, so 0 here means that this key started the
    // level once more.
    EXPECT_EQ(w.board().levelTick, 0);
    EXPECT_FALSE(w.tutorial().IsActive());
    EXPECT_EQ(LastDebugStep, 1);
    PendingTutorialLesson = 0;
    LastDebugTutorialLesson = 0;
}

} // namespace Vorn
