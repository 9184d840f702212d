/*
 * Plays the fly-by hint tick by tick: the robot leaves the tip meter, the plane pulls its banner
 * from right to left, and the robot comes back to the meter. The phases follow one another through
 * the board's particle list, so the tests find the exit or plane there and pin the exact tick of
 * each handover. Other tests cover the plane's helpers, its engine sound and the board's debug
 * keys. Fonts and sounds are installed in the global resource table, and a test that sets an entry
 * clears it at its end.
 */
#include "game/board/BBExit.h"
#include "game/board/BBPlane.h"
#include "game/board/Board.h"
#include "game/board/BubbleText.h"
#include "game/board/tutorial/TutorialMgr2.h"

#include "tests/game/board/BoardInputSupport.h"
#include "tests/game/board/KitchenFixture.h"

#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

namespace {

using test::Kitchen;

// Without a font the banner text measures 0: the plane's tail, 249 pixels behind its x, leaves
// the screen after 550 ticks (x = 850 - 2 * 550 = -250).
constexpr int32_t PlaneTicks = 550;

// Gives the first exit in the particle list, outbound or returning alike, so callers ask
// IsOutbound to tell them apart. The pointer is borrowed: it is good only while the exit is still
// in flight, and the tests search again after ticks that may end it.
BBExit* FindExit(Board& board)
{
    for (const RefPtr<Particle>& particle : board.GetParticles().GetParticles()) {
        if (auto* exit = dynamic_cast<BBExit*>(particle.Get()))
            return exit;
    }
    return nullptr;
}

BBPlane* FindPlane(Board& board)
{
    for (const RefPtr<Particle>& particle : board.GetParticles().GetParticles()) {
        if (auto* plane = dynamic_cast<BBPlane*>(particle.Get()))
            return plane;
    }
    return nullptr;
}

// Advances the board directly by Tick rather than Update, so the counts in the tests are exact
// game ticks.
void Ticks(Board& board, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        board.Tick();
}

} // namespace

TEST(BBExit, TheRobotLeavesTheMeterThePlaneCrossesAndTheRobotComesHome)
{
    Kitchen kitchen;
    Board& board = *kitchen.board;
    kitchen.meter->MakeReady(true);
    // The second argument is the delay in ticks before the robot goes: ticks 1 to 10 only wait and
    // tick 11 is the first of the flight.
    board.StartFlyBy(1639, 10);
    BBExit* leaving = FindExit(board);
    ASSERT_NE(leaving, nullptr);
    EXPECT_TRUE(leaving->IsOutbound());
    EXPECT_FLOAT_EQ(leaving->GetStart().x, 40.0f);
    EXPECT_FLOAT_EQ(leaving->GetStart().y, 192.0f);
    EXPECT_FLOAT_EQ(leaving->GetEnd().x, 850.0f);
    EXPECT_FLOAT_EQ(leaving->GetEnd().y, 192.0f);

    Ticks(board, 10);
    EXPECT_TRUE(kitchen.meter->IsEnabled()) << "the start delay runs first";
    Ticks(board, 1);
    EXPECT_FALSE(kitchen.meter->IsEnabled()) << "the meter's robot has left";
    EXPECT_EQ(board.GetChefTron(), kitchen.robot.Get());
    // The meter still names the robot as docked while it is away, so being docked is not enough to
    // take it. The reference keeps the item alive through the refused take.
    RefPtr<Item> docked(kitchen.meter->GetDockedRobot());
    ASSERT_TRUE(docked);
    EXPECT_FALSE(kitchen.meter->TakeItem(*docked)) << "a robot out on a fly-by cannot be taken";
    // With the delay of 10 and one flight tick behind, 14 more make 15 of 30, which puts the robot
    // at 40 + 405 = 445.
    Ticks(board, 14);
    EXPECT_FLOAT_EQ(leaving->GetRobotPosition().x, 40.0f + 810.0f / 2.0f) << "halfway after 15 of 30 ticks";
    // This is flight tick 29, the last on which the exit still exists. Tick 30 removes it and adds
    // the plane in the same step, so there is never a gap between the two phases.
    Ticks(board, 14);
    EXPECT_EQ(FindPlane(board), nullptr);
    Ticks(board, 1);
    EXPECT_EQ(FindExit(board), nullptr);
    BBPlane* plane = FindPlane(board);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetX(), 850);

    // Added during the particles' update, the plane counts that tick as the first of its 20.
    Ticks(board, 18);
    EXPECT_EQ(plane->GetX(), 850) << "the plane waits 20 ticks";
    Ticks(board, 1);
    EXPECT_EQ(plane->GetX(), 848);
    // The plane has moved once, so 548 more moves bring it to 850 - 2 * 549 = -248, with its tail
    // at 1 and still on the screen. The next move puts the tail at -1, and the plane gives way to
    // the returning robot on that very tick.
    Ticks(board, PlaneTicks - 2);
    EXPECT_NE(FindPlane(board), nullptr);
    Ticks(board, 1);
    EXPECT_EQ(FindPlane(board), nullptr);
    BBExit* coming = FindExit(board);
    ASSERT_NE(coming, nullptr);
    EXPECT_FALSE(coming->IsOutbound());
    // The robot left over the right edge but returns from beyond the left one, where the plane
    // went out.
    EXPECT_FLOAT_EQ(coming->GetStart().x, -50.0f);
    EXPECT_FLOAT_EQ(coming->GetEnd().x, 40.0f);

    // The tick that removed the plane counts as the first of the return, as it did for the plane
    // itself, so 1 + 28 + 1 makes 30 ticks, the same as the way out.
    Ticks(board, 28);
    EXPECT_FALSE(kitchen.meter->IsEnabled());
    Ticks(board, 1);
    EXPECT_EQ(FindExit(board), nullptr);
    EXPECT_TRUE(kitchen.meter->IsEnabled()) << "the robot is back in its meter";
}

TEST(BBExit, TheFlyByGivesTheMeterBackAsItFoundIt)
{
    // A meter filled only for the robot to rise out of is full just for the show: it has its own
    // fill back once the robot is gone, and a meter the tips had filled keeps its robot's use.
    struct Row {
        const char* name;
        float fillBefore;
        // The board's reference is its customer count, as when the meter started the level full.
        bool fullSinceLevelStart;
    };
    static const Row rows[] = {
        { "empty", 0.0f, false },
        { "half full", 0.5f, false },
        { "full since the level start", 1.0f, true },
        { "filled by tips during the level", 1.0f, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Kitchen kitchen;
        Board& board = *kitchen.board;
        const bool full = row.fillBefore >= 1.0f;
        if (full) {
            // Equal to the customer count, the reference marks the meter as full since the start;
            // two less makes the same full meter count as filled by tips.
            board.hintReference = row.fullSinceLevelStart ? board.expected : board.expected - 2;
            kitchen.meter->MakeReady(true);
        } else {
            kitchen.meter->SetFill(row.fillBefore);
        }
        board.StartFlyBy(1640, 0);
        Ticks(board, 1);
        EXPECT_TRUE(kitchen.meter->IsFull()) << "an outbound robot fills the meter to rise out of it";
        // With no delay, a meter that was already full loses its robot on the first tick. One
        // filled just for the show stays enabled until the robot has risen.
        EXPECT_EQ(kitchen.meter->IsEnabled(), !full) << "and waits for the robot to rise";
        // By tick 26 the robot has risen and gone in every row, yet its flight is not over, so the
        // meter is seen while the robot is away.
        Ticks(board, 25);
        EXPECT_FALSE(kitchen.meter->IsEnabled());
        EXPECT_FLOAT_EQ(kitchen.meter->GetFill(), row.fillBefore) << "while the robot is away";
        EXPECT_EQ(kitchen.meter->IsRobotActive(), full);
        int32_t ticks = 0;
        // The limit only keeps a robot that never returns from hanging the test; the assertion
        // after the loop tells the two endings apart.
        while (!kitchen.meter->IsEnabled() && ticks < 2000) {
            board.Tick();
            ++ticks;
        }
        ASSERT_LT(ticks, 2000);
        EXPECT_FLOAT_EQ(kitchen.meter->GetFill(), row.fillBefore) << "with the robot back";
        EXPECT_EQ(kitchen.meter->IsRobotActive(), full);
        EXPECT_EQ(kitchen.meter->IsRobotReady(), full);
    }
}

TEST(BBExit, TheTutorialHearsTheFlyByEndWithOrWithoutATipMeter)
{
    for (const bool withMeter : { true, false }) {
        SCOPED_TRACE(withMeter ? "with a tip meter" : "without one");
        Kitchen kitchen;
        Board& board = *kitchen.board;
        if (!withMeter)
            board.SetTipMeter(nullptr);
        TutorialMgr2& tutorial = *TutorialOf(board);
        // The tutorial has to stand on the fly-by step before the flight starts, since the end of
        // the flight is what moves it on to the finishing step.
        tutorial.SetStep(LessonStep::HintFlyBy, true);
        ASSERT_EQ(tutorial.GetStep(), LessonStep::HintFlyBy);
        board.StartFlyBy(1641, 0);
        int32_t ticks = 0;
        bool planeSeen = false;
        while (!tutorial.IsStepPending() && ticks < 2000) {
            board.Tick();
            planeSeen = planeSeen || FindPlane(board) != nullptr;
            ++ticks;
        }
        EXPECT_TRUE(planeSeen) << "the banner flies either way";
        EXPECT_EQ(tutorial.GetPendingStep(), TutorialMgr2::FinishStep);
        // Without a meter nobody flies: the plane waits 20 ticks from the first one on, then
        // flies 550; the robot's return ends at once.
        if (!withMeter) {
            // The 20th tick already makes the first of the 550 moves, so only 19 ticks come before
            // them: 19 + 550 = 569.
            EXPECT_EQ(ticks, 19 + PlaneTicks);
        }
    }
}

TEST(BBPlane, TheRobotsHeadTurnsTowardThePlayerWhileThePlaneIsInView)
{
    struct Row {
        int32_t x;
        int32_t cel;
    };
    // The head turns one cel per 10 pixels from x = 24 and stops at 5: 34 gives 1 and 74 gives 5.
    // It turns back the same way towards 624, so 584 gives (624 - 584) / 10 = 4. Outside that
    // range it rests at 0.
    static const Row rows[] = {
        { -100, 0 }, { 23, 0 }, { 24, 0 }, { 34, 1 }, { 74, 5 }, { 300, 5 },
        { 574, 5 }, { 584, 4 }, { 624, 0 }, { 850, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        EXPECT_EQ(BBPlane::HeadCel(row.x), row.cel);
    }
}

TEST(BBPlane, TheWholeBannerTextStaysInViewLongEnoughToRead)
{
    // Every character 10 pixels wide: "Stuck? Press Menu, then Help!" measures 290.
    class WideFont final : public Font {
    public:
        explicit WideFont(std::vector<int>& into) : drawnAt(into) {}
        int StringWidth(const DualString& string) override { return 10 * string.Length(); }
        void DrawString(Graphics*, int atX, int, const DualString&, const Color&, const Rect&) override
        {
            drawnAt.push_back(atX);
        }
        // A copy refers to the same vector, so text drawn through a duplicate of the font is
        // recorded as well.
        std::unique_ptr<Font> Duplicate() const override { return std::make_unique<WideFont>(*this); }

    private:
        std::vector<int>& drawnAt;
    };
    std::vector<int> drawnAt;
    WideFont font(drawnAt);
    // Installed before the kitchen and the plane are built, so that the banner is measured with
    // this font from the start.
    SetResourceGlobal(FONT_MEDIUM_ID, &font);
    Kitchen kitchen;
    Board& board = *kitchen.board;
    ASSERT_EQ(board.width, 800);
    RefPtr<BBPlane> plane(new BBPlane(board, DualString("Stuck? Press Menu, then Help!")));
    MemoryImage canvas;
    canvas.Create(8, 8);
    Graphics g(&canvas);
    int32_t ticksWhole = 0;
    int32_t ticks = 0;
    // The plane is updated by hand and is not in the board's list. It is drawn only after an
    // update that keeps it alive, so each counted tick has exactly one drawn position.
    while (plane->Update(board.GetParticles()) && ticks < 5000) {
        ++ticks;
        drawnAt.clear();
        plane->Draw(g);
        ASSERT_EQ(drawnAt.size(), 1U);
        // The text is whole for x from 0 to 510. At a steady 2 pixels a tick that is 510 / 2 + 1 =
        // 256 ticks, so reaching 400 needs the plane to linger there.
        if (drawnAt[0] >= 0 && drawnAt[0] + 290 <= 800)
            ++ticksWhole;
    }
    ClearResourceGlobal(FONT_MEDIUM_ID);
    // At 2 pixels a tick the text would show whole for 256 ticks; the reader gets 4 seconds.
    EXPECT_GE(ticksWhole, 400);
    EXPECT_LT(ticks, 5000) << "the plane still leaves";
}

TEST(BoardKeys, TheFlyByKeysSendTheRobotAndMTogglesTheMeter)
{
    for (const char16_t key : { u'.', u'>', u'<' }) {
        SCOPED_TRACE(static_cast<char>(key));
        Kitchen kitchen;
        kitchen.board->DebugKey(key);
        BBExit* leaving = FindExit(*kitchen.board);
        ASSERT_NE(leaving, nullptr);
        EXPECT_TRUE(leaving->IsOutbound());
        EXPECT_EQ(leaving->age, 0) << "at once";
    }

    Kitchen kitchen;
    TipMeter& meter = *kitchen.meter;
    kitchen.board->DebugKey(u'm');
    EXPECT_TRUE(meter.IsFull());
    EXPECT_TRUE(meter.IsRobotActive());
    EXPECT_EQ(meter.rise, 1) << "the robot rises out of the meter";
    kitchen.board->DebugKey(u'm');
    EXPECT_FALSE(meter.IsFull());
    EXPECT_FALSE(meter.IsRobotActive());
    EXPECT_EQ(meter.GetFill(), 0.0f);
    ASSERT_NE(meter.GetDockedRobot(), nullptr);

    // With the robot out of the meter the key changes nothing.
    kitchen.board->DebugKey(u'm');
    // Taking the robot works here because the key press before it filled the meter again. The
    // local reference then keeps the robot alive outside the meter.
    RefPtr<Item> robot = meter.TakeItem(*meter.GetDockedRobot());
    ASSERT_TRUE(robot);
    kitchen.board->DebugKey(u'm');
    EXPECT_TRUE(meter.IsFull());
    EXPECT_EQ(meter.GetDockedRobot(), nullptr);
}

} // namespace Vorn

namespace Vorn {

TEST(BoardKeys, RefreshingTheStationsShowsTheLessonsStepAgain)
{
    Kitchen kitchen;
    TutorialMgr2& tutorial = *TutorialOf(*kitchen.board);
    tutorial.StartByNumber(1);
    kitchen.board->Tick();
    const int32_t step = tutorial.GetStep();
    ASSERT_GT(step, 0);
    BubbleText* bubble = tutorial.GetBubble();
    ASSERT_NE(bubble, nullptr);
    const int32_t laidOutX = bubble->x;
    // As if a station had moved away from the bubble's layout.
    bubble->x = laidOutX + 123;
    kitchen.board->DebugKey(u'c');
    EXPECT_EQ(tutorial.GetStep(), step);
    // The bubble is fetched again because the refresh may have replaced it; the earlier pointer is
    // not used after the key.
    ASSERT_NE(tutorial.GetBubble(), nullptr);
    EXPECT_EQ(tutorial.GetBubble()->x, laidOutX) << "the step's bubble is laid out again";
}

} // namespace Vorn

namespace Vorn {

TEST(BBPlane, TheEngineLoopsFallsSilentWithThePausedBoardAndStopsAtTheEnd)
{
    // Declared before the kitchen so that it is destroyed after it and the sound log outlives the
    // board.
    test::SoundApp app;
    const ResourceId airplane = SOUND_AIRPLANE_ID;
    // The sound is published under its own id number, which is the number the log entries are
    // compared with.
    SetResourceGlobal(airplane, static_cast<int32_t>(airplane));
    Kitchen kitchen;
    Board& board = *kitchen.board;
    // Without a meter no robot flies first, so the plane's wait begins on the first tick and the
    // engine starts on the 20th.
    board.SetTipMeter(nullptr);
    board.StartFlyBy(1639, 0);
    const std::string played = "play " + std::to_string(static_cast<int32_t>(airplane));
    const std::string released = "release " + std::to_string(static_cast<int32_t>(airplane));
    const auto count = [&app](const std::string& entry) {
        return std::count(app.sounds->log.begin(), app.sounds->log.end(), entry);
    };
    Ticks(board, 19);
    EXPECT_EQ(count(played), 0) << "not before the plane's start";
    Ticks(board, 1);
    EXPECT_EQ(count(played), 1);
    board.paused = true;
    board.Update();
    EXPECT_TRUE(board.GetParticles().IsPaused());
    board.paused = false;
    board.Update();
    // Resuming shows as a second play entry, while the pause releases nothing: the one release
    // comes when the plane leaves.
    EXPECT_EQ(count(played), 2) << "the engine goes on with the board";
    EXPECT_EQ(count(released), 0);
    Ticks(board, PlaneTicks);
    EXPECT_EQ(FindPlane(board), nullptr);
    EXPECT_EQ(count(released), 1);
    ClearResourceGlobal(airplane);
}

} // namespace Vorn
