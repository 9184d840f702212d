// The lessons in the generated kitchens of the first restaurant, through the game's layout
// reader, belt, robot and machines: a pupil that only moves and clicks the pointer does what
// each step asks, and every lesson comes to its end.
#include "game/board/tutorial/TutorialMgr2.h"

#include "game/board/Board.h"
#include "game/board/BubbleText.h"
#include "game/board/Customer.h"
#include "game/board/LessonIds.h"
#include "game/board/CustomerSlot.h"
#include "game/board/layout/LayoutParser.h"
#include "game/board/player/LessonPlayer.h"
#include "game/board/Station.h"
#include "game/board/stations/FillingStation.h"
#include "VornAppFramework/base/Rect.h"
#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"

#include "game/board/player/ScriptedPlayer.h"

#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/GeneratedData.h"
#include "tools/datagen/FoodPictures.h"

#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/levels/CoordParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

namespace {

constexpr int32_t TickLimit = 30000;

// The board as the running one, as the game's application hands it to the stations.
class CurrentBoard : public GameAppQueries {
public:
    explicit CurrentBoard(Board& shown) : board(shown) { SetGameAppQueries(this); }
    ~CurrentBoard() override { SetGameAppQueries(nullptr); }
    CurrentBoard(const CurrentBoard&) = delete;
    CurrentBoard& operator=(const CurrentBoard&) = delete;

    BoardQueries* GetCurrentBoard() override { return &board; }
    bool CheatsEnabled() override { return false; }
    bool IsTransitionRunning() override { return false; }

private:
    Board& board;
};

class Lessons : public testing::Test {
protected:
    static void SetUpTestSuite() { test::WriteGeneratedData(Folder()); }

    static test::TempFolder& Folder()
    {
        static test::TempFolder folder("lessons");
        return folder;
    }

    // Every story level's menu item chosen, so that each kitchen has its machines.
    void SetUp() override
    {
        host.profile = &profile;
        host.makeLayout = [](Board& board) { return std::make_unique<LayoutParser>(board); };
        profile.lessonsOff = false;
        test::ReadGeneratedData(Folder(), host, coords, definitions, profile.choices);
    }

    void TearDown() override
    {
        PendingTutorialLesson = 0;
        test::FreeGeneratedData();
    }

    // Starts the level; with a lesson number that lesson runs instead of the level's own.
    std::unique_ptr<Board> Start(int32_t index, int32_t lesson)
    {
        profile.nextLevel = index;
        profile.currentLevel = index;
        SRand(static_cast<uint32_t>(100 + index));
        PendingTutorialLesson = lesson;
        auto board = std::make_unique<Board>(host);
        if (!board->StartLevel())
            return nullptr;
        return board;
    }

    // The pupil plays until the lesson ends, the watcher looking on after every tick; the ticks
    // it took, or the limit.
    static int32_t PlayLesson(Board& board, const std::function<void()>& watch = nullptr)
    {
        const CurrentBoard running(board);
        LessonPlayer pupil(board);
        int32_t ticks = 0;
        while (board.GetTutorial()->IsActive() && ticks < TickLimit) {
            pupil.Act();
            board.Tick();
            if (watch)
                watch();
            ++ticks;
        }
        return ticks;
    }

    // Items, the meter's robot and button and the sample tray are hit only where their pictures
    // have pixels.
    const datagen::FoodPictures pictures { { "IMAGE_FOOD_", "IMAGE_CHEFBOT", "IMAGE_SNACKTRAY" } };
    test::FakeProfile profile;
    test::FakeHost host;
    CoordParser coords;
    LevelParser definitions;
};

// Plays the lesson with the pupil until the step waits for the player: its bubble has grown in and
// no step change is on its way. False at the tick limit.
bool PlayUntil(Board& board, LessonPlayer& pupil, int32_t step)
{
    const TutorialMgr2& tutorial = *TutorialOf(board);
    for (int32_t tick = 0; tick < TickLimit; ++tick) {
        const BubbleText* bubble = tutorial.GetBubble();
        if (tutorial.GetStep() == step && !tutorial.IsStepPending() && bubble != nullptr &&
            bubble->age >= LessonPlayer::BubbleReadTicks && !board.IsAutoSendRunning())
            return true;
        pupil.Act();
        board.Tick();
    }
    return false;
}

// A click as the player makes it, with what the hand carries hanging from the pointer.
void ClickAt(Board& board, int32_t px, int32_t py, int32_t clicks)
{
    board.MouseMove(px, py);
    board.UpdateHover();
    board.MouseDownClicks(px, py, clicks);
}

void ClickWithHand(Board& board, float px, float py, int32_t clicks)
{
    ClickAt(board, static_cast<int32_t>(px) - board.grabOffsetX, static_cast<int32_t>(py) - board.grabOffsetY, clicks);
}

Customer* WaitingCustomer(Board& board)
{
    for (const CustomerSlot& slot : board.GetSlots()) {
        Customer* customer = slot.customer.Get();
        if (customer != nullptr && !customer->done && customer->IsOrderShown() && !customer->IsWalkingIn())
            return customer;
    }
    return nullptr;
}

// The belt's item of the type, once the robot has put one there; null after the tick limit.
Item* WaitOnBelt(Board& board, int32_t type)
{
    Station* belt = board.FindStationById("belt");
    for (int32_t tick = 0; belt != nullptr && tick < TickLimit; ++tick) {
        std::vector<RefPtr<Item>> items;
        belt->CollectItems(items);
        for (const RefPtr<Item>& item : items) {
            if (item->type == type && item->x > 0.0f && item->x < 800.0f)
                return item.Get();
        }
        board.Tick();
    }
    return nullptr;
}

std::string Words(const TutorialMgr2& tutorial)
{
    return tutorial.GetBubble() != nullptr ? tutorial.GetBubble()->text.ToNarrowString() : std::string();
}

struct LessonCase {
    int32_t lesson;
    // The first restaurant's level whose kitchen has the lesson's stations.
    int32_t level;
    std::vector<const char*> stations;
};

} // namespace

TEST_F(Lessons, TheFirstLevelRunsLessonOneToItsEndAndSetsItsBit)
{
    std::unique_ptr<Board> board = Start(0, 0);
    ASSERT_NE(board, nullptr) << testing::PrintToString(host.loadErrors);
    ASSERT_TRUE(board->GetTutorial()->IsActive());
    EXPECT_LT(PlayLesson(*board), TickLimit) << "stuck in step " << board->GetTutorial()->GetStep();
    EXPECT_FALSE(board->GetTutorial()->IsActive());
    EXPECT_EQ(profile.tutorialBits & 1, 1);
    EXPECT_TRUE(board->running) << "the level goes on after its lesson";

    // The same player's next start of the level has no lesson.
    std::unique_ptr<Board> again = Start(0, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->GetTutorial()->IsActive());
}

TEST_F(Lessons, TheFirstLessonsGuestsPayNothingAndItsOpeningWordsSaySo)
{
    std::unique_ptr<Board> board = Start(0, 0);
    ASSERT_NE(board, nullptr) << testing::PrintToString(host.loadErrors);
    int32_t guestsServed = 0;
    std::vector<int32_t> earned;
    PlayLesson(*board, [&] {
        for (const CustomerSlot& slot : board->GetSlots())
            guestsServed += slot.customer && slot.customer->lessonGuest && slot.customer->done ? 1 : 0;
        if (board->GetMoney() != 0 || board->served != 0)
            earned.push_back(board->GetMoney());
    });
    EXPECT_FALSE(board->GetTutorial()->IsActive());
    EXPECT_GT(guestsServed, 0);
    EXPECT_TRUE(earned.empty()) << testing::PrintToString(earned);
    // The lesson tells the player before the first guest sits down.
    EXPECT_NE(GetLocString(StringId::LessonBasics).ToNarrowString().find("pay nothing"), std::string::npos);
}

TEST_F(Lessons, TheSecondVariantShowsTheTextsKeyedAlt1)
{
    struct Row {
        int32_t lesson;
        int32_t shown;
    };
    // The oven lesson's first bubble: steak, then chicken in the entry keyed "..._alt1".
    for (const Row& row : { Row { 4, 1686 }, Row { 5, 1687 } }) {
        SCOPED_TRACE(row.lesson);
        std::unique_ptr<Board> board = Start(2, row.lesson);
        ASSERT_NE(board, nullptr);
        for (int32_t i = 0; i < 500 && board->GetTutorial()->GetStep() != LessonStep::GrillTakeRaw; ++i)
            board->Tick();
        ASSERT_EQ(board->GetTutorial()->GetStep(), LessonStep::GrillTakeRaw);
        EXPECT_EQ(TutorialOf(*board)->GetShownTextId(), row.shown);
    }
    EXPECT_EQ(GetLocStringName(StringId::LessonGrillS29Alt1), GetLocStringName(StringId::LessonGrillS29) + "_alt1");
}

TEST_F(Lessons, TheDrinkLessonEndsWithABurgerBuiltFromTheBottomBunUp)
{
    // The first lunch's lesson, with the soda machine of that level's kitchen.
    std::unique_ptr<Board> board = Start(16, 2);
    ASSERT_NE(board, nullptr) << testing::PrintToString(host.loadErrors);
    const CurrentBoard running(*board);
    LessonPlayer pupil(*board);
    TutorialMgr2& tutorial = *TutorialOf(*board);
    Station* table = board->FindStationById("workstation");
    ASSERT_NE(table, nullptr);
    std::vector<int32_t> steps;
    bool bunOnTable = false;
    std::vector<int32_t> served;
    for (int32_t tick = 0; tick < TickLimit && tutorial.IsActive(); ++tick) {
        if (steps.empty() || steps.back() != tutorial.GetStep())
            steps.push_back(tutorial.GetStep());
        std::vector<RefPtr<Item>> held;
        table->CollectItems(held);
        bunOnTable = bunOnTable || (tutorial.GetStep() == LessonStep::BurgerAddPatty && !held.empty() && held.front()->type == ItemType::BottomBun);
        if (tutorial.GetStep() == LessonStep::BurgerServe && served.empty() && board->GetCarriedItem() != nullptr &&
            board->GetCarriedItem()->IsComplex()) {
            for (const RefPtr<Item>& part : static_cast<ComplexItem*>(board->GetCarriedItem())->children)
                served.push_back(part->type);
        }
        pupil.Act();
        board->Tick();
    }
    EXPECT_FALSE(tutorial.IsActive()) << "stuck in step " << tutorial.GetStep();
    // The burger comes after the last drink and before the closing words.
    const auto at = [&steps](int32_t step) { return std::find(steps.begin(), steps.end(), step) - steps.begin(); };
    EXPECT_LT(at(26), at(84));
    EXPECT_LT(at(84), at(85));
    EXPECT_LT(at(85), at(86));
    EXPECT_LT(at(86), at(87));
    EXPECT_LT(at(87), at(88));
    EXPECT_LT(at(88), at(27));
    EXPECT_TRUE(bunOnTable) << "the bun waits on the work station for the patty";
    EXPECT_EQ(served, (std::vector<int32_t> { ItemType::BottomBun, ItemType::BeefPatty, ItemType::TopBun }));
}

TEST_F(Lessons, TheDrinkLessonFillsOneContainerAtATimeAndSwapsTheLastOneForTheFinishedDrink)
{
    struct Row {
        int32_t lesson;
        int32_t level;
        const char* machine;
        int32_t container;
        int32_t product;
    };
    // The soda machine and the fryer each hold one container.
    for (const Row& row : { Row { 2, 16, "cola", 20, 93 }, Row { 3, 1, "fries", 22, 101 } }) {
        SCOPED_TRACE(row.machine);
        std::unique_ptr<Board> board = Start(row.level, row.lesson);
        ASSERT_NE(board, nullptr) << testing::PrintToString(host.loadErrors);
        auto* machine = dynamic_cast<FillingStation*>(board->FindStationById(row.machine));
        ASSERT_NE(machine, nullptr);
        TutorialMgr2& tutorial = *TutorialOf(*board);
        // Ticks each fill took, counted by the machine from its start.
        std::vector<int32_t> fills;
        bool filling = false;
        int32_t previousStep = tutorial.GetStep();
        std::string swapFaults;
        std::string serveWords;
        PlayLesson(*board, [&] {
            if (filling && !machine->IsFilling())
                fills.push_back(machine->elapsed);
            filling = machine->IsFilling();
            const int32_t step = tutorial.GetStep();
            if (step == LessonStep::MachineRightClickServe && previousStep == LessonStep::MachineFillLast) {
                // The empty container went in and the finished drink came out into the hand.
                const Item* hand = board->GetCarriedItem();
                const Item* held = machine->GetHeldItem();
                if (hand == nullptr || hand->type != row.product || held == nullptr || held->type != row.container ||
                    !machine->IsFilling())
                    swapFaults += "no swap";
                serveWords = GetLocString(tutorial.GetShownTextId()).ToNarrowString();
            }
            previousStep = step;
        });
        EXPECT_FALSE(tutorial.IsActive()) << "stuck in step " << tutorial.GetStep();
        EXPECT_EQ(swapFaults, "");
        // The serve that follows the swap asks for the drink where it is: in the hand.
        EXPECT_NE(serveWords.find("in your hand"), std::string::npos) << serveWords;
        // Every fill of the lesson takes the lesson's own time, however long the recipe's is.
        EXPECT_EQ(fills, std::vector<int32_t>(3, 100));
    }
}

TEST_F(Lessons, TheOvenLessonsExtraDishIsOrderedByNobodyAndItsWordsSayNothingOfCookingAhead)
{
    for (const int32_t lesson : { 4, 5 }) {
        SCOPED_TRACE(lesson);
        std::unique_ptr<Board> board = Start(2, lesson);
        ASSERT_NE(board, nullptr) << testing::PrintToString(host.loadErrors);
        TutorialMgr2& tutorial = *TutorialOf(*board);
        std::vector<std::string> faults;
        PlayLesson(*board, [&] {
            const int32_t step = tutorial.GetStep();
            if (step < LessonStep::GrillRightClickIntoOven || step > LessonStep::GrillTrash)
                return;
            for (const CustomerSlot& slot : board->GetSlots()) {
                if (slot.customer && !slot.customer->done)
                    faults.push_back("step " + std::to_string(step) + ": a customer waits for the extra dish");
            }
            if (tutorial.GetShownTextId() >= 0) {
                const std::string words = GetLocString(tutorial.GetShownTextId()).ToNarrowString();
                if (words.find("ahead") != std::string::npos)
                    faults.push_back("step " + std::to_string(step) + ": " + words);
            }
        });
        EXPECT_FALSE(tutorial.IsActive()) << "stuck in step " << tutorial.GetStep();
        faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
        EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
    }
}

TEST_F(Lessons, ARefusedActionIsAnsweredWithWhatToDoInstead)
{
    enum class Action { LeftClickCustomer, RightClick, DropInTrash };
    struct Row {
        const char* name;
        int32_t lesson;
        int32_t level;
        int32_t step;
        Action action;
        const char* words;
    };
    static const Row rows[] = {
        { "the basics' right-click serve, tried with a left click", 1, 0, LessonStep::BasicsRightClickServe,
          Action::LeftClickCustomer, "right mouse button" },
        { "the finished cola to the customer before it goes back", 2, 16, LessonStep::MachinePutBack,
          Action::LeftClickCustomer, "click the machine to put it back in" },
        { "the finished cola served by right click before it goes back", 2, 16, LessonStep::MachinePutBack,
          Action::RightClick, "click the machine to put it back in" },
        { "the finished fries served by right click before they go back", 3, 1, LessonStep::MachinePutBack,
          Action::RightClick, "click the fryer to put them back in" },
        // A step whose own words say what to do says them again.
        { "the work station's step, the plate dropped in the trash", 1, 0, LessonStep::BasicsOntoWorkStation,
          Action::DropInTrash, "Not quite! Put it on the work station." },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Board> board = Start(row.level, row.lesson);
        ASSERT_NE(board, nullptr) << testing::PrintToString(host.loadErrors);
        const CurrentBoard running(*board);
        LessonPlayer pupil(*board);
        TutorialMgr2& tutorial = *TutorialOf(*board);
        ASSERT_TRUE(PlayUntil(*board, pupil, row.step)) << "stuck in step " << tutorial.GetStep();
        Item* hand = board->GetCarriedItem();
        ASSERT_NE(hand, nullptr);
        const std::string before = Words(tutorial);
        switch (row.action) {
        case Action::LeftClickCustomer: {
            Customer* customer = WaitingCustomer(*board);
            ASSERT_NE(customer, nullptr);
            ClickWithHand(*board, static_cast<float>(customer->x), static_cast<float>(customer->GetDrawY()), 1);
            break;
        }
        case Action::RightClick:
            ClickWithHand(*board, hand->x, hand->y, -1);
            break;
        case Action::DropInTrash: {
            const FPoint trash = AimDropAt(*board->FindStationById("trash"), *hand);
            ClickWithHand(*board, trash.x, trash.y, 1);
            break;
        }
        }
        // Refused: the hand and the step are as they were, and the bubble answers.
        EXPECT_EQ(board->GetCarriedItem(), hand);
        EXPECT_EQ(tutorial.GetStep(), row.step);
        EXPECT_NE(Words(tutorial).find(row.words), std::string::npos) << "before: " << before << "\nnow: " << Words(tutorial);
    }
}

// While the lesson asks for two more pieces of batter, the first order's finished waffles (or
// toast) may come out of the toaster first, as a player serving the waiting customer takes them:
// the lesson goes on to plating and serving them, not "Not quite!", and then to the next order.
TEST_F(Lessons, TheToasterLessonTakesTheFinishedFirstOrderOutBeforeTheBatter)
{
    for (const int32_t lesson : { 6, 7 }) {
        SCOPED_TRACE("lesson " + std::to_string(lesson));
        std::unique_ptr<Board> board = Start(3, lesson);
        ASSERT_NE(board, nullptr) << testing::PrintToString(host.loadErrors);
        const CurrentBoard running(*board);
        LessonPlayer pupil(*board);
        TutorialMgr2& tutorial = *TutorialOf(*board);
        ASSERT_TRUE(PlayUntil(*board, pupil, LessonStep::ToasterTakeTwoMore)) << "stuck in step " << tutorial.GetStep();
        ASSERT_EQ(board->GetCarriedItem(), nullptr);
        Station* toaster = board->FindStationById("toaster");
        ASSERT_NE(toaster, nullptr);
        std::vector<RefPtr<Item>> finished;
        for (int32_t tick = 0; tick < TickLimit && finished.empty(); ++tick) {
            board->Tick();
            toaster->CollectItems(finished);
        }
        ASSERT_FALSE(finished.empty()) << "the toaster finishes the first order";
        ClickAt(*board, static_cast<int32_t>(finished[0]->x), static_cast<int32_t>(finished[0]->y), 1);
        Item* hand = board->GetCarriedItem();
        ASSERT_NE(hand, nullptr) << Words(tutorial);
        EXPECT_EQ(hand->type, tutorial.GetProductType());
        EXPECT_EQ(tutorial.GetStep(), LessonStep::ToasterPlateAndServe);
        EXPECT_EQ(Words(tutorial).find("Not quite"), std::string::npos) << Words(tutorial);
        // The toaster hands out one at a time: a click with the first on the second joins them.
        std::vector<RefPtr<Item>> second;
        toaster->CollectItems(second);
        ASSERT_EQ(second.size(), 1u);
        ClickWithHand(*board, second[0]->x, second[0]->y, 1);
        hand = board->GetCarriedItem();
        ASSERT_NE(hand, nullptr);
        ASSERT_TRUE(hand->IsComplex()) << Words(tutorial);
        EXPECT_EQ(static_cast<const ComplexItem*>(hand)->children.size(), 2u);
        EXPECT_EQ(Words(tutorial).find("Not quite"), std::string::npos) << Words(tutorial);
        // Plated and served, the lesson goes on to the second order, whose batter waits on the belt.
        ASSERT_TRUE(PlayUntil(*board, pupil, LessonStep::ToasterServeNext)) << "stuck in step " << tutorial.GetStep();
        Item* batter = WaitOnBelt(*board, tutorial.GetIngredientType());
        ASSERT_NE(batter, nullptr);
        // A plate offered to the toaster takes one finished piece: served so to the two-piece
        // order, the refusal tells the player to click the toaster again.
        ClickAt(*board, static_cast<int32_t>(batter->x), static_cast<int32_t>(batter->y), 1);
        Item* secondBatter = WaitOnBelt(*board, tutorial.GetIngredientType());
        ASSERT_NE(secondBatter, nullptr);
        ClickWithHand(*board, secondBatter->x, secondBatter->y, 1);
        ASSERT_NE(board->GetCarriedItem(), nullptr);
        const FPoint slots = AimDropAt(*toaster, *board->GetCarriedItem());
        ClickWithHand(*board, slots.x, slots.y, 1);
        ASSERT_EQ(board->GetCarriedItem(), nullptr) << Words(tutorial);
        std::vector<RefPtr<Item>> toasted;
        for (int32_t tick = 0; tick < TickLimit && toasted.size() < 2; ++tick) {
            board->Tick();
            toasted.clear();
            toaster->CollectItems(toasted);
            toasted.erase(std::remove_if(toasted.begin(), toasted.end(),
                                         [&](const RefPtr<Item>& item) { return item->type != tutorial.GetProductType(); }),
                          toasted.end());
        }
        ASSERT_EQ(toasted.size(), 2u) << "the toaster finishes the second order";
        Item* plate = WaitOnBelt(*board, 58);
        ASSERT_NE(plate, nullptr);
        ClickAt(*board, static_cast<int32_t>(plate->x), static_cast<int32_t>(plate->y), 1);
        ASSERT_NE(board->GetCarriedItem(), nullptr);
        ClickWithHand(*board, toasted[0]->x, toasted[0]->y, 1);
        Item* halfDone = board->GetCarriedItem();
        ASSERT_NE(halfDone, nullptr);
        ASSERT_TRUE(halfDone->IsComplex());
        ASSERT_EQ(static_cast<const ComplexItem*>(halfDone)->children.size(), 2u) << "the plate and one piece";
        Customer* customer = WaitingCustomer(*board);
        ASSERT_NE(customer, nullptr);
        ClickWithHand(*board, static_cast<float>(customer->x), static_cast<float>(customer->GetDrawY()), 1);
        EXPECT_EQ(board->GetCarriedItem(), halfDone);
        EXPECT_EQ(tutorial.GetStep(), LessonStep::ToasterServeNext);
        EXPECT_NE(Words(tutorial).find("click the toaster again"), std::string::npos) << Words(tutorial);
    }
}

TEST_F(Lessons, TheBreakfastWordsNameWhatThePlateStillLacks)
{
    struct Row {
        const char* name;
        // The first is taken from the belt, the others clicked with the dish in the hand.
        std::vector<int32_t> clicks;
        // What the bubble says after each click but the last, which completes the breakfast.
        std::vector<const char*> words;
    };
    static const Row rows[] = {
        { "the plate, then the bacon", { 58, 6, 43, 43 }, { "fried egg", "two fried eggs", "second egg" } },
        { "the plate, an egg, the bacon", { 58, 43, 6, 43 }, { "fried egg", "bacon and the second egg", "second egg" } },
        { "the plate, both eggs", { 58, 43, 43, 6 }, { "fried egg", "bacon and the second egg", "add the bacon" } },
        { "an egg before the plate", { 43, 58, 6, 43 }, { "plate on the belt", "bacon and the second egg", "second egg" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Board> board = Start(0, 0);
        ASSERT_NE(board, nullptr) << testing::PrintToString(host.loadErrors);
        const CurrentBoard running(*board);
        LessonPlayer pupil(*board);
        TutorialMgr2& tutorial = *TutorialOf(*board);
        ASSERT_TRUE(PlayUntil(*board, pupil, LessonStep::BasicsTakePlate));
        for (size_t i = 0; i < row.clicks.size(); ++i) {
            Item* wanted = WaitOnBelt(*board, row.clicks[i]);
            ASSERT_NE(wanted, nullptr) << "click " << i;
            if (i == 0)
                ClickAt(*board, static_cast<int32_t>(wanted->x), static_cast<int32_t>(wanted->y), 1);
            else
                ClickWithHand(*board, wanted->x, wanted->y, 1);
            if (i + 1 == row.clicks.size())
                break;
            const std::string words = Words(tutorial);
            EXPECT_NE(words.find(row.words[i]), std::string::npos) << "click " << i << ": " << words;
            const bool baconOn = std::find(row.clicks.begin(), row.clicks.begin() + static_cast<std::ptrdiff_t>(i) + 1, 6) !=
                                 row.clicks.begin() + static_cast<std::ptrdiff_t>(i) + 1;
            if (baconOn) {
                EXPECT_EQ(words.find("bacon"), std::string::npos) << "click " << i << ": " << words;
            }
        }
        EXPECT_EQ(tutorial.GetStep(), LessonStep::BasicsServe);
    }
}

TEST_F(Lessons, TheSampleTrayLessonAsksForOneMoreTreatAndGoesOnOnceItIsGiven)
{
    std::unique_ptr<Board> board = Start(26, 10);
    ASSERT_NE(board, nullptr) << testing::PrintToString(host.loadErrors);
    TutorialMgr2& tutorial = *TutorialOf(*board);
    const TreatSupply* tray = board->FindTreatSupply();
    ASSERT_NE(tray, nullptr);
    int32_t previousStep = tutorial.GetStep();
    int32_t atStart = -1;
    std::vector<int32_t> given;
    PlayLesson(*board, [&] {
        const int32_t step = tutorial.GetStep();
        if (step == LessonStep::SamplesGiveAnother && previousStep != step)
            atStart = tray->GetTreatCount();
        if (previousStep == LessonStep::SamplesGiveAnother && step != previousStep)
            given.push_back(atStart - tray->GetTreatCount());
        previousStep = step;
    });
    EXPECT_FALSE(tutorial.IsActive()) << "stuck in step " << tutorial.GetStep();
    // The step that asks for another treat ends with that one treat.
    EXPECT_EQ(given, std::vector<int32_t> { 1 });
}

TEST_F(Lessons, EveryLessonStartedByNumberIsCompletedByThePupil)
{
    static const LessonCase cases[] = {
        { 1, 0, { "belt", "workstation", "trash" } },
        { 2, 16, { "belt", "cola" } },
        { 3, 1, { "belt", "fries" } },
        { 4, 2, { "belt", "oven1", "oven2", "trash" } },
        { 5, 2, { "belt", "oven1", "oven2", "trash" } },
        { 6, 3, { "belt", "toaster" } },
        { 7, 3, { "belt", "toaster" } },
        { 8, 8, { "belt", "tipmeter" } },
        { 9, 13, { "belt", "tipmeter" } },
        { 10, 26, { "belt", "samples" } },
        { 11, 4, { "belt" } },
        { 12, 4, {} },
    };
    for (const LessonCase& lesson : cases) {
        SCOPED_TRACE("lesson " + std::to_string(lesson.lesson));
        std::unique_ptr<Board> board = Start(lesson.level, lesson.lesson);
        ASSERT_NE(board, nullptr) << testing::PrintToString(host.loadErrors);
        for (const char* id : lesson.stations)
            ASSERT_NE(board->FindStationById(id), nullptr) << id;
        ASSERT_TRUE(board->GetTutorial()->IsActive());
        EXPECT_LT(PlayLesson(*board), TickLimit) << "stuck in step " << board->GetTutorial()->GetStep();
        EXPECT_FALSE(board->GetTutorial()->IsActive());
    }
}

TEST_F(Lessons, TheFirstLevelsLessonsKeepTheirWordsInOnePlaceClearOfTheHeldItem)
{
    // The lessons of the first four levels: the basics, the soda machine or the fryer with the
    // burger, the oven (steak, chicken), the toaster (waffles, toast).
    static const LessonCase cases[] = {
        { 1, 0, {} }, { 2, 16, {} }, { 3, 1, {} }, { 4, 2, {} }, { 5, 2, {} }, { 6, 3, {} }, { 7, 3, {} },
    };
    for (const LessonCase& lesson : cases) {
        SCOPED_TRACE("lesson " + std::to_string(lesson.lesson));
        std::unique_ptr<Board> board = Start(lesson.level, lesson.lesson);
        ASSERT_NE(board, nullptr) << testing::PrintToString(host.loadErrors);
        const CurrentBoard running(*board);
        LessonPlayer pupil(*board);
        TutorialMgr2& tutorial = *TutorialOf(*board);
        std::vector<std::string> faults;
        Rect place;
        for (int32_t tick = 0; tick < TickLimit && tutorial.IsActive(); ++tick) {
            pupil.Act();
            board->Tick();
            const BubbleText* bubble = tutorial.GetBubble();
            if (bubble == nullptr || tutorial.GetShownTextId() < 0 || bubble->GetScale() < 1.0f)
                continue;
            const Rect words(bubble->x, bubble->y, bubble->width, bubble->height);
            const std::string where = "step " + std::to_string(tutorial.GetStep());
            // The box stands where the first step put it, as wide as there.
            if (place.width == 0)
                place = words;
            if (words.x != place.x || words.y != place.y || words.width != place.width)
                faults.push_back(where + ": the words moved");
            // The item in the hand is drawn over the words.
            Rect held;
            if (Item* hand = board->GetCarriedItem())
                hand->GetRect(held);
            if (held.width > 0 && words.Intersection(held).width > 0)
                faults.push_back(where + ": the held item covers the words");
        }
        EXPECT_FALSE(tutorial.IsActive()) << "stuck in step " << tutorial.GetStep();
        faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
        EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
    }
}

// A fryer, a soup machine or the orange juice tap that no lesson teaches is introduced by a note
// the first time one stands in a kitchen, after it has blinked in, and never again; the day then
// runs as any other.
TEST_F(Lessons, AMachineNoLessonTeachesGetsANoteWhereItFirstStands)
{
    // Every lesson seen, so that only the notes can start.
    profile.tutorialBits = LessonBit::Basics | LessonBit::Machine | LessonBit::TipMeter | LessonBit::Samples |
                           LessonBit::ReadyMade | LessonBit::Grill | LessonBit::Toaster | LessonBit::TipMeterUpgrade;
    struct Note {
        int32_t bit;
        const char* words;
        int32_t shown = 0;
    };
    Note notes[] = { { LessonBit::FryerNote, "new fryer" }, { LessonBit::SoupNote, "soup machine" },
                     { LessonBit::JuiceNote, "orange juice tap" } };
    const auto allShown = [&notes] {
        return std::all_of(std::begin(notes), std::end(notes), [](const Note& note) { return note.shown > 0; });
    };
    // The story levels in order, each played for the first time.
    for (int32_t index = 0; index < 120 && !allShown(); ++index) {
        host.lessonDialogs.clear();
        std::unique_ptr<Board> board = Start(index, 0);
        ASSERT_NE(board, nullptr) << testing::PrintToString(host.loadErrors);
        const CurrentBoard running(*board);
        for (int32_t tick = 0; tick < 400; ++tick)
            board->Tick();
        EXPECT_FALSE(board->GetTutorial()->IsActive()) << "level " << index;
        for (Note& note : notes) {
            const auto shown = std::count_if(host.lessonDialogs.begin(), host.lessonDialogs.end(),
                                             [&note](const std::string& words) { return words.find(note.words) != std::string::npos; });
            if (shown == 0)
                continue;
            SCOPED_TRACE(testing::Message() << "level " << index << ": " << note.words);
            EXPECT_EQ(note.shown, 0) << "the note comes once";
            EXPECT_TRUE(profile.HasTutorialBits(note.bit));
            EXPECT_FALSE(board->GetNewStationNames().empty()) << "the machine is new in this kitchen";
            note.shown += static_cast<int32_t>(shown);
        }
    }
    for (const Note& note : notes)
        EXPECT_EQ(note.shown, 1) << note.words;
}

// A burger part taken out of turn in the burger lesson is refused with words that say which part
// comes next, whichever part the player tried.
TEST_F(Lessons, TheBurgerLessonAnswersAPartTakenOutOfTurn)
{
    struct Row {
        const char* name;
        int32_t step;
        int32_t tried;
    };
    static const Row rows[] = {
        { "the top bun before the bottom bun", LessonStep::BurgerTakeBottomBun, ItemType::TopBun },
        { "the patty before the bottom bun", LessonStep::BurgerTakeBottomBun, ItemType::BeefPatty },
        { "the top bun before the patty", LessonStep::BurgerAddPatty, ItemType::TopBun },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Board> board = Start(16, 2);
        ASSERT_NE(board, nullptr) << testing::PrintToString(host.loadErrors);
        const CurrentBoard running(*board);
        LessonPlayer pupil(*board);
        TutorialMgr2& tutorial = *TutorialOf(*board);
        ASSERT_TRUE(PlayUntil(*board, pupil, row.step)) << "stuck in step " << tutorial.GetStep();
        Item* part = WaitOnBelt(*board, row.tried);
        ASSERT_NE(part, nullptr);
        Rect picture;
        part->GetHitRect(picture);
        ClickAt(*board, picture.x + picture.width / 2, picture.y + picture.height / 2, 1);
        EXPECT_EQ(board->GetCarriedItem(), nullptr) << "refused";
        EXPECT_EQ(tutorial.GetStep(), row.step);
        EXPECT_NE(Words(tutorial).find("Not quite!"), std::string::npos) << Words(tutorial);
        EXPECT_EQ(tutorial.GetBubble() != nullptr ? tutorial.GetBubble()->age : -1, 0) << "the answer pops in";
    }
}

} // namespace Vorn
