#include "tools/calibrate/ShownDishes.h"

#include "tools/datagen/FoodPictures.h"
#include "tools/datagen/LevelSet.h"

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/CustomerSlot.h"
#include "game/board/player/LessonPlayer.h"
#include "game/board/stations/FillingStation.h"
#include "game/board/tutorial/TutorialMgr2.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/core/MachineKinds.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/drawing/GameState.h"
#include "game/items/menu/MenuCatalog.h"

#include <map>
#include <memory>

namespace Vorn::calibrate {

namespace {

// The item chooser shows the recipe page of the item chosen from this story level index on.
constexpr int32_t FirstRecipeLevel = 4;
// A lesson that has not ended after this many ticks is stuck.
constexpr int32_t LessonTickLimit = 30000;
// Machines are the stations from the first machine kind's type on.
constexpr int32_t FirstMachineType = MachineKindNumber(FirstMachineKind);
// Chains of making are short; this bounds a recipe loop.
constexpr int32_t MostSteps = 8;
// The item type of a group of dishes shown together (a recipe page of several dishes).
constexpr int32_t GroupType = 254;
// A level orders the dish chosen for it at least this many times.
constexpr int32_t ChosenDishOrders = 3;
// The catalogue's first category of dishes; below it the upgrades and the power-ups.
constexpr int32_t FirstDishCategory = 2;

std::string TypeName(int32_t type)
{
    for (const ItemTypeName& name : ItemTypeNames) {
        if (name.type == type)
            return name.name;
    }
    return "type " + std::to_string(type);
}

// Taking something from the belt. A part of a dish is a step of its own: a player knows which
// part to take only after seeing it in a dish. The container a machine fills for a drink or a
// side is any the machine takes.
std::string BeltStep(int32_t type, bool part)
{
    return part ? "belt " + TypeName(type) : std::string("belt");
}

// The step a machine kind does.
const char* MachineStep(int32_t typeId)
{
    return MachineStepName(GetMachineKindInfo(typeId).step);
}

bool IsMachine(const Station& station)
{
    return station.typeId >= FirstMachineType && station.id != "trash" && station.typeId != Customer::TypeId;
}

// The board as the running one, as the game's application hands it to the stations.
class RunningBoard : public GameAppQueries {
public:
    explicit RunningBoard(Board& shown) : board(shown) { SetGameAppQueries(this); }
    ~RunningBoard() override { SetGameAppQueries(nullptr); }
    RunningBoard(const RunningBoard&) = delete;
    RunningBoard& operator=(const RunningBoard&) = delete;

    BoardQueries* GetCurrentBoard() override { return &board; }
    bool CheatsEnabled() override { return false; }
    bool IsTransitionRunning() override { return false; }

private:
    Board& board;
};

void AddStepsOfType(Board& board, int32_t type, bool part, std::set<std::string>& steps, int32_t depth);

// A plain item of the type: from the belt, from a machine's recipe (what goes in is made first),
// poured onto a dish, or from a machine that takes what the type is made from.
void AddStepsOfType(Board& board, int32_t type, bool part, std::set<std::string>& steps, int32_t depth)
{
    const ItemCoordsTable* coords = GetItemCoordsTable();
    if (!IsItemType(type) || depth > MostSteps)
        return;
    if (coords != nullptr && coords->Get(type).conveyor) {
        steps.insert(BeltStep(type, part));
        return;
    }
    for (const RefPtr<Station>& station : board.GetStations()) {
        auto* filler = dynamic_cast<FillingStation*>(station.Get());
        if (filler == nullptr || !IsMachine(*station))
            continue;
        for (int32_t input = 0; input < ItemTypeCount; ++input) {
            const FillRecipe* recipe = filler->GetRecipe(input);
            if (recipe == nullptr)
                continue;
            if (recipe->output == type && input != type) {
                steps.insert(MachineStep(station->typeId));
                AddStepsOfType(board, input, part, steps, depth + 1);
                return;
            }
            if (recipe->addOn == type) {
                steps.insert(MachineStep(station->typeId));
                return;
            }
        }
    }
    const int32_t from = GetParentItemType(type, type);
    if (from != type && IsItemType(from)) {
        const RefPtr<Item> raw(CreateItem(from));
        for (const RefPtr<Station>& station : board.GetStations()) {
            if (raw && IsMachine(*station) && station->AcceptDrop(*raw, true, nullptr)) {
                steps.insert(MachineStep(station->typeId));
                AddStepsOfType(board, from, part, steps, depth + 1);
                return;
            }
        }
    }
    steps.insert("make " + TypeName(type));
}

// An item, or a part of a dish (part set), and each of its own parts.
void AddStepsOfItem(Board& board, Item& item, bool part, std::set<std::string>& steps)
{
    if (!item.IsComplex()) {
        AddStepsOfType(board, item.type, part, steps, 0);
        return;
    }
    steps.insert(TypeName(item.type));
    for (const RefPtr<Item>& child : static_cast<ComplexItem&>(item).children)
        AddStepsOfItem(board, *child, true, steps);
}

std::string DishName(Item& item)
{
    std::string name = TypeName(item.type);
    if (item.IsComplex()) {
        std::string parts;
        for (const RefPtr<Item>& child : static_cast<ComplexItem&>(item).children)
            parts += (parts.empty() ? "" : " ") + TypeName(child->type);
        name += " (" + parts + ")";
    }
    return name;
}

// The entries served in the seats now, counted over every order.
int32_t ServedEntries(const Board& board)
{
    int32_t served = 0;
    for (const CustomerSlot& slot : board.GetSlots()) {
        const Customer* customer = slot.customer.Get();
        if (customer == nullptr)
            continue;
        for (const std::vector<OrderEntry>* order : { &customer->firstOrder, &customer->secondOrder }) {
            for (const OrderEntry& entry : *order)
                served += entry.served;
        }
    }
    return served;
}

// Plays the board's lesson to its end with a pupil; the steps of every dish the pupil served from
// its hand. Empty when no lesson runs; error when the lesson does not end.
std::set<std::string> PlayLesson(Board& board, std::string& error)
{
    std::set<std::string> shown;
    TutorialMgr2* tutorial = TutorialOf(board);
    if (tutorial == nullptr || !tutorial->IsActive())
        return shown;
    const RunningBoard running(board);
    LessonPlayer pupil(board);
    int32_t ticks = 0;
    for (; tutorial->IsActive() && ticks < LessonTickLimit; ++ticks) {
        const RefPtr<Item> hand(board.GetCarriedItem());
        const int32_t before = ServedEntries(board);
        pupil.Act();
        board.Tick();
        if (hand && board.GetCarriedItem() != hand.Get() && ServedEntries(board) > before) {
            const std::set<std::string> steps = StepsToMake(board, *hand);
            shown.insert(steps.begin(), steps.end());
        }
    }
    if (tutorial->IsActive())
        error = "its lesson is stuck in step " + std::to_string(tutorial->GetStep());
    return shown;
}

// The dishes a catalogue entry shows: its dish (each dish of a group), or its item.
std::vector<RefPtr<Item>> EntryDishes(const MenuItemInfo& entry)
{
    RefPtr<Item> shown = entry.prototype;
    if (!shown && IsItemType(entry.mainType))
        shown = RefPtr<Item>(CreateItem(entry.mainType));
    if (!shown)
        return {};
    if (shown->type == GroupType)
        return static_cast<ComplexItem&>(*shown).children;
    return { shown };
}

// What the recipe page of the catalogue entry shows how to make: every step of its dishes.
std::set<std::string> RecipePageSteps(Board& board, const MenuItemInfo& entry)
{
    std::set<std::string> steps;
    for (const RefPtr<Item>& dish : EntryDishes(entry)) {
        const std::set<std::string> made = StepsToMake(board, *dish);
        steps.insert(made.begin(), made.end());
    }
    return steps;
}

// What the item chooser's card of the entry shows: the picture of its finished dish, each part
// in view. It shows how the dish is put together from the belt's parts, not what a machine does
// to a part.
std::set<std::string> ChooserCardSteps(Board& board, const MenuItemInfo& entry)
{
    std::set<std::string> steps;
    for (const RefPtr<Item>& dish : EntryDishes(entry)) {
        if (!dish->IsComplex())
            continue;
        for (const std::string& step : StepsToMake(board, *dish)) {
            if (step.rfind("belt ", 0) == 0 || step == TypeName(dish->type))
                steps.insert(step);
        }
    }
    return steps;
}

// Starts a story level, naming it in `where`; a level that does not start is a fault.
std::unique_ptr<Board> StartStoryLevel(LevelPlayground& playground, int32_t index, std::string& where, std::vector<std::string>& faults)
{
    const LevelRef level { LevelKind::Story, index };
    where = LevelKey(level) + " " + playground.GetLevelName(level);
    std::string error;
    std::unique_ptr<Board> board = playground.Start(level, error);
    if (board == nullptr)
        faults.push_back(where + ": " + error);
    return board;
}

// Calls `visit` with the item of every entry of every order in the queue.
template <typename Visit>
void ForEachOrderedItem(Board& board, Visit visit)
{
    for (const RefPtr<Customer>& customer : board.GetQueue()) {
        for (const std::vector<OrderEntry>* order : { &customer->firstOrder, &customer->secondOrder }) {
            for (const OrderEntry& entry : *order)
                visit(*entry.item);
        }
    }
}

} // namespace

std::set<std::string> StepsToMake(Board& board, Item& item)
{
    std::set<std::string> steps;
    AddStepsOfItem(board, item, false, steps);
    return steps;
}

std::vector<std::string> FindDishesOrderedBeforeShown(LevelPlayground& playground, int32_t levels)
{
    std::vector<std::string> faults;
    std::set<std::string> shown;
    // The lessons' pupil clicks the tip meter's robot and the sample tray where they have pixels.
    const datagen::FoodPictures lessonPictures({ "IMAGE_CHEFBOT", "IMAGE_SNACKTRAY" });
    playground.SetLessons(true, 0);
    for (int32_t index = 0; index < levels; ++index) {
        std::string where;
        const std::unique_ptr<Board> board = StartStoryLevel(playground, index, where, faults);
        if (board == nullptr)
            continue;
        // The item chooser shows the chosen item's card before the level, and from the fifth level
        // on its recipe page.
        const MenuItemInfo* chosen = GetItemCatalog().GetItemInfo(playground.GetMenuChoice(index));
        if (chosen != nullptr) {
            const std::set<std::string> card = ChooserCardSteps(*board, *chosen);
            shown.insert(card.begin(), card.end());
        }
        if (index >= FirstRecipeLevel && chosen != nullptr && chosen->hasRecipe) {
            const std::set<std::string> page = RecipePageSteps(*board, *chosen);
            shown.insert(page.begin(), page.end());
        }
        // What the queue orders, read before the lesson seats its own customers.
        std::map<std::string, std::set<std::string>> ordered;
        ForEachOrderedItem(*board, [&](Item& item) { ordered.emplace(DishName(item), StepsToMake(*board, item)); });
        std::string error;
        const std::set<std::string> lesson = PlayLesson(*board, error);
        if (!error.empty())
            faults.push_back(where + ": " + error);
        shown.insert(lesson.begin(), lesson.end());
        for (const auto& [dish, steps] : ordered) {
            std::string unshown;
            for (const std::string& step : steps) {
                if (shown.count(step) == 0)
                    unshown += (unshown.empty() ? "" : ", ") + step;
            }
            if (!unshown.empty())
                faults.push_back(where + ": orders " + dish + " before it showed: " + unshown);
        }
    }
    playground.SetLessons(false, 0);
    return faults;
}

std::vector<std::string> FindChosenDishesSeldomOrdered(LevelPlayground& playground, int32_t levels)
{
    std::vector<std::string> faults;
    for (int32_t index = 0; index < levels; ++index) {
        const MenuItemInfo* chosen = GetItemCatalog().GetItemInfo(playground.GetMenuChoice(index));
        if (chosen == nullptr || chosen->index == 0 || chosen->category < FirstDishCategory)
            continue;
        std::string where;
        const std::unique_ptr<Board> board = StartStoryLevel(playground, index, where, faults);
        if (board == nullptr)
            continue;
        // A named dish is ordered by its name or as its picture shows it, any other by its item.
        const auto isChosen = [chosen](Item& item) {
            if (chosen->mainType != ItemTypeNone)
                return ItemHasType(item, chosen->mainType, -1);
            return item.HasName(chosen->name) || (chosen->prototype && chosen->prototype->Matches(item));
        };
        int32_t orders = 0;
        ForEachOrderedItem(*board, [&](Item& item) { orders += isChosen(item) ? 1 : 0; });
        if (orders < ChosenDishOrders)
            faults.push_back(where + ": orders the chosen " + chosen->title.ToNarrowString() + " " + std::to_string(orders) + " times");
    }
    return faults;
}

} // namespace Vorn::calibrate
