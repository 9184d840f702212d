#include "tools/datagen/DishCheck.h"

#include "tools/datagen/Catalog.h"
#include "tools/datagen/LevelSet.h"
#include "tools/datagen/OrderBubbleCheck.h"

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/layout/QuietBoardHost.h"
#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/LevelParser.h"
#include "game/levels/MenuPrototypes.h"
#include "game/levels/OrderNodes.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

namespace Vorn::datagen {

namespace {

// A pixel is seen where leaving the part out changes its lightness or colour by this much (0..1
// units): white on a near-white plate is not, an ink edge or a yolk is.
constexpr double SeenDifference = 0.1;
// The neutral ground a dish in the hand is drawn on, and the margin round it.
constexpr uint32_t HandGround = 0x808080u;
constexpr int32_t HandMargin = 8;
// Each level's customers are drawn this many times, with its own seed and others, for the orders
// its bubbles show.
constexpr int32_t LevelDraws = 3;
// Recipes of more parts are built in their own order only: the orders of eight parts run to
// tens of thousands.
constexpr size_t MostPermutedParts = 7;

std::string PartList(const std::vector<int32_t>& parts, const char* separator)
{
    std::string text;
    for (const int32_t part : parts)
        text += (text.empty() ? "" : separator) + ItemTypeText(part);
    return text;
}

std::string RecipeText(const DishRecipe& recipe)
{
    return ItemTypeText(recipe.dishType) + " of " + PartList(recipe.parts, " ");
}

} // namespace

std::vector<uint32_t> RenderScene(int32_t width, int32_t height, const DishScene& scene)
{
    MemoryImage frame;
    ResizeMemoryImage(frame, width, height);
    {
        Graphics g(&frame);
        scene(g);
    }
    const uint32_t* bits = frame.GetBits();
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t row = 0; row < height; ++row)
        std::copy(bits + static_cast<size_t>(row) * static_cast<size_t>(frame.GetBitsWidth()),
                  bits + static_cast<size_t>(row) * static_cast<size_t>(frame.GetBitsWidth()) + static_cast<size_t>(width),
                  pixels.begin() + static_cast<ptrdiff_t>(row) * width);
    return pixels;
}

namespace {

// Lightness and the two colour differences of a pixel composited on black by its alpha.
void Look(uint32_t argb, double out[3])
{
    const double alpha = static_cast<double>(argb >> 24) / 255.0;
    const double r = static_cast<double>((argb >> 16) & 0xFFu) / 255.0 * alpha;
    const double g = static_cast<double>((argb >> 8) & 0xFFu) / 255.0 * alpha;
    const double b = static_cast<double>(argb & 0xFFu) / 255.0 * alpha;
    out[0] = 0.299 * r + 0.587 * g + 0.114 * b;
    out[1] = 0.564 * (b - out[0]);
    out[2] = 0.713 * (r - out[0]);
}

} // namespace

bool ClearlyDiffers(uint32_t a, uint32_t b)
{
    if (a == b)
        return false;
    double la[3];
    double lb[3];
    Look(a, la);
    Look(b, lb);
    const double d = std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                               (la[2] - lb[2]) * (la[2] - lb[2]));
    return d > SeenDifference;
}

namespace {

// A piece that a dish adds to one of its parts by itself (a tray's front, a dip's cup) shows that
// part: the two are seen together.
int32_t PartShown(int32_t type)
{
    switch (type) {
    case ItemType::SnackTrayFront:
        return ItemType::SnackTray;
    case ItemType::SnackDipKetchup:
        return ItemType::Ketchup;
    case ItemType::SnackDipMustard:
        return ItemType::Mustard;
    case ItemType::SnackDipRanch:
        return ItemType::Ranch;
    default:
        return ItemTypeNone;
    }
}

// The drawn children of the dish by the part they show, in the order of the children: each child
// is a part of its own, except pieces that belong to a part of the dish.
std::vector<std::vector<Item*>> PartsOf(ComplexItem& dish)
{
    std::vector<std::vector<Item*>> parts;
    std::vector<int32_t> types;
    std::vector<Item*> pieces;
    for (RefPtr<Item>& child : dish.children) {
        if (child->displayType == ItemTypeNone)
            continue;
        if (PartShown(child->type) != ItemTypeNone) {
            pieces.push_back(child.Get());
            continue;
        }
        parts.push_back({ child.Get() });
        types.push_back(child->type);
    }
    for (Item* piece : pieces) {
        const auto owner = std::find(types.begin(), types.end(), PartShown(piece->type));
        if (owner != types.end())
            parts[static_cast<size_t>(owner - types.begin())].push_back(piece);
        else
            parts.push_back({ piece });
    }
    return parts;
}

// Pixels, more than half opaque, that the children draw of the dish when the dish draws only them.
int32_t OwnPixels(ComplexItem& dish, const std::vector<Item*>& shown)
{
    Rect bounds;
    dish.GetBounds(bounds);
    std::vector<std::pair<Item*, int32_t>> hidden;
    for (RefPtr<Item>& child : dish.children) {
        if (std::find(shown.begin(), shown.end(), child.Get()) == shown.end()) {
            hidden.emplace_back(child.Get(), child->displayType);
            child->displayType = ItemTypeNone;
        }
    }
    const std::vector<uint32_t> pixels = RenderScene(bounds.width, bounds.height, [&dish, &bounds](Graphics& g) {
        g.Translate(-bounds.x, -bounds.y);
        dish.Draw(g);
        g.Translate(bounds.x, bounds.y);
    });
    for (const auto& [child, displayType] : hidden)
        child->displayType = displayType;
    return static_cast<int32_t>(std::count_if(pixels.begin(), pixels.end(), [](uint32_t argb) { return (argb >> 24) > 127; }));
}

// The dish an order holds, made as the order language makes it: the parts added one by one with
// the test, then laid out once.
RefPtr<ComplexItem> OrderDish(const DishRecipe& recipe)
{
    RefPtr<Item> made;
    GetItemCombiner().CreateItem(made, recipe.dishType);
    if (!made || !made->IsComplex())
        return nullptr;
    RefPtr<ComplexItem> dish(static_cast<ComplexItem*>(made.Get()));
    dish->BeginUpdate();
    for (const int32_t type : recipe.parts) {
        RefPtr<Item> part(CreateItem(type));
        if (part)
            dish->AddItem(*part, true);
    }
    dish->Refresh();
    dish->EndUpdate(false);
    return dish;
}

// The shot twice as large, each pixel a 2 x 2 block: small food shows its detail on the sheet.
Shot Enlarged(const Shot& shot)
{
    Shot large;
    large.width = shot.width * 2;
    large.height = shot.height * 2;
    for (int32_t row = 0; row < large.height; ++row) {
        for (int32_t column = 0; column < large.width; ++column)
            large.pixels.push_back(shot.pixels[static_cast<size_t>(row / 2) * static_cast<size_t>(shot.width) + static_cast<size_t>(column / 2)]);
    }
    return large;
}

constexpr int32_t SheetWidth = 1600;
constexpr int32_t SheetGap = 10;
constexpr int32_t SheetLabelHeight = 18;

} // namespace

bool WriteSheet(const std::vector<SheetRow>& rows, const std::string& path)
{
    // Rows wrap their shots at the sheet's width.
    int32_t height = SheetGap;
    for (const SheetRow& row : rows) {
        int32_t x = SheetGap;
        int32_t tallest = 0;
        height += SheetLabelHeight;
        for (const Shot& shot : row.shots) {
            if (x + shot.width > SheetWidth && x > SheetGap) {
                height += tallest + SheetGap;
                x = SheetGap;
                tallest = 0;
            }
            x += shot.width + SheetGap;
            tallest = std::max(tallest, shot.height);
        }
        height += tallest + SheetGap;
    }
    MemoryImage sheet;
    ResizeMemoryImage(sheet, SheetWidth, height);
    Graphics g(&sheet);
    g.SetColor(Color(0xF6EBD3));
    g.FillRect(0, 0, SheetWidth, height);
    int32_t y = SheetGap;
    for (const SheetRow& row : rows) {
        if (FONT_SMALL != nullptr) {
            g.SetFont(FONT_SMALL);
            g.SetColor(Color(0x202020));
            g.DrawString(row.label, SheetGap, y + SheetLabelHeight - 5);
        }
        y += SheetLabelHeight;
        int32_t x = SheetGap;
        int32_t tallest = 0;
        for (const Shot& shot : row.shots) {
            if (x + shot.width > SheetWidth && x > SheetGap) {
                y += tallest + SheetGap;
                x = SheetGap;
                tallest = 0;
            }
            MemoryImage picture;
            picture.CopyBits(shot.pixels.data(), shot.width, shot.height, false);
            g.DrawImage(&picture, x, y);
            x += shot.width + SheetGap;
            tallest = std::max(tallest, shot.height);
        }
        y += tallest + SheetGap;
    }
    ImageLib::Image file(sheet.GetBits(), sheet.GetBitsWidth(), sheet.GetBitsHeight(), false);
    return ImageLib::WritePNG(path, file);
}

namespace {

// What tells two states of a dish apart on the screen: each child's picture, layer and place.
std::vector<int32_t> StateKey(const ComplexItem& dish)
{
    std::vector<int32_t> key = { dish.type };
    for (const RefPtr<Item>& child : dish.children) {
        key.insert(key.end(), { child->type, child->displayType, child->layer, static_cast<int32_t>(child->x),
                                static_cast<int32_t>(child->y) });
    }
    return key;
}

// The scene of a dish held in the hand or lying on a station: the dish alone on a neutral ground,
// as large as the dish.
void SeeInHand(ComplexItem& dish, std::vector<PartSight>& sights, Shot* shot = nullptr)
{
    Rect bounds;
    dish.GetBounds(bounds);
    const float x = dish.x;
    const float y = dish.y;
    dish.SetPosition(x - static_cast<float>(bounds.x) + HandMargin, y - static_cast<float>(bounds.y) + HandMargin);
    const int32_t width = bounds.width + 2 * HandMargin;
    const int32_t height = bounds.height + 2 * HandMargin;
    sights = SeeParts(dish, width, height, [&dish](Graphics& g) {
        g.SetColor(Color(static_cast<int32_t>(HandGround)));
        g.FillRect(0, 0, 4096, 4096);
        dish.Draw(g);
    }, shot != nullptr ? &shot->pixels : nullptr);
    if (shot != nullptr) {
        shot->width = width;
        shot->height = height;
    }
    dish.SetPosition(x, y);
}

// Keeps the worst sight of each part per recipe and kind of scene, so that a dish built in five
// thousand orders makes one message.
class Findings {
public:
    void Add(const std::string& recipe, const std::string& scene, const std::string& detail, const std::vector<PartSight>& sights)
    {
        for (const PartSight& sight : sights) {
            if (sight.Share() >= LeastSeenShare)
                continue;
            Worst& worst = found[std::make_tuple(recipe, scene, sight.type)];
            if (worst.detail.empty() || sight.Share() < worst.share) {
                worst.share = sight.Share();
                worst.detail = detail;
            }
        }
    }

    std::vector<std::string> Faults() const
    {
        std::vector<std::string> faults;
        for (const auto& [key, worst] : found) {
            char share[64];
            std::snprintf(share, sizeof share, " keeps %.0f %% of its pixels in sight, less than %.0f %%",
                          static_cast<double>(worst.share) * 100.0, static_cast<double>(LeastSeenShare) * 100.0);
            faults.push_back(std::get<0>(key) + ", " + std::get<1>(key) + worst.detail + ": its " +
                             ItemTypeText(std::get<2>(key)) + share);
        }
        return faults;
    }

private:
    struct Worst {
        float share = 1.0f;
        std::string detail;
    };
    std::map<std::tuple<std::string, std::string, int32_t>, Worst> found;
};

// Every state of the dish that a player who builds it part by part holds: each order of its parts
// that the combiner takes step by step, the part dropped onto what lies on the station.
void CheckHandStates(const DishRecipe& recipe, Findings& findings)
{
    std::vector<std::vector<int32_t>> orders;
    if (recipe.parts.size() > MostPermutedParts) {
        orders.push_back(recipe.parts);
    } else {
        std::vector<int32_t> order = recipe.parts;
        std::sort(order.begin(), order.end());
        do
            orders.push_back(order);
        while (std::next_permutation(order.begin(), order.end()));
    }
    std::set<std::vector<int32_t>> seen;
    const std::string name = RecipeText(recipe);
    for (const std::vector<int32_t>& order : orders) {
        RefPtr<Item> held(CreateItem(order[0]));
        for (size_t i = 1; i < order.size() && held; ++i) {
            RefPtr<Item> part(CreateItem(order[i]));
            RefPtr<Item> combined;
            if (!part || !CombineItems(*part, *held, false, combined) || !combined)
                break;
            held = combined;
            if (!held->IsComplex())
                continue;
            auto& dish = static_cast<ComplexItem&>(*held);
            if (!seen.insert(StateKey(dish)).second)
                continue;
            std::vector<PartSight> sights;
            SeeInHand(dish, sights);
            const std::vector<int32_t> built(order.begin(), order.begin() + static_cast<ptrdiff_t>(i) + 1);
            findings.Add(name, "in the hand", " built " + PartList(built, ", "), sights);
        }
    }
}

// The order's dish with one more of each of its kinds of part, where the dish takes it: one and
// two of a part must look different.
void CheckOneMore(const DishRecipe& recipe, Findings& findings, SheetRow& row)
{
    std::set<int32_t> kinds(recipe.parts.begin(), recipe.parts.end());
    for (const int32_t kind : kinds) {
        RefPtr<ComplexItem> dish = OrderDish(recipe);
        RefPtr<Item> extra(CreateItem(kind));
        if (!dish || !extra || !dish->AddItem(*extra, true))
            continue;
        std::vector<PartSight> sights;
        Shot shot;
        SeeInHand(*dish, sights, &shot);
        row.shots.push_back(Enlarged(shot));
        findings.Add(RecipeText(recipe), "with one more " + ItemTypeText(kind), "", sights);
    }
}

// The dish in the order bubble of a customer who orders it alone, its patience meter over it.
void CheckBubble(const DishRecipe& recipe, Board& board, Findings& findings, SheetRow& row)
{
    RefPtr<ComplexItem> dish = OrderDish(recipe);
    if (!dish)
        return;
    const RefPtr<Customer> customer = SeatOrder(board, { RefPtr<Item>(dish.Get()) });
    if (customer->firstOrder.empty() || !customer->firstOrder[0].item->IsComplex())
        return;
    auto& shown = static_cast<ComplexItem&>(*customer->firstOrder[0].item);
    Shot shot;
    shot.width = BubbleFrameWidth;
    shot.height = BubbleFrameHeight;
    const std::vector<PartSight> sights = SeeParts(shown, BubbleFrameWidth, BubbleFrameHeight, [&customer](Graphics& g) {
        g.SetColor(Color(static_cast<int32_t>(HandGround)));
        g.FillRect(0, 0, BubbleFrameWidth, BubbleFrameHeight);
        DrawSeatedOrder(g, *customer);
    }, &shot.pixels);
    row.shots.push_back(shot);
    findings.Add(RecipeText(recipe), "in the order bubble", "", sights);
}

void Walk(EvalChance* node, std::set<const EvalChance*>& visited, std::vector<DishRecipe>& dishes)
{
    if (node == nullptr || !visited.insert(node).second)
        return;
    if (auto* item = dynamic_cast<EvalItem*>(node)) {
        if (!item->ingredientTypes.empty() && GetItemCombiner().GetIngredientSet(item->itemType) != nullptr) {
            DishRecipe recipe;
            recipe.dishType = item->itemType;
            recipe.parts = item->ingredientTypes;
            const bool known = std::any_of(dishes.begin(), dishes.end(), [&recipe](const DishRecipe& d) {
                return d.dishType == recipe.dishType && d.parts == recipe.parts;
            });
            if (!known)
                dishes.push_back(recipe);
        }
        Walk(item->flairNode.Get(), visited, dishes);
    }
    if (auto* customer = dynamic_cast<EvalCustomer*>(node))
        Walk(customer->orderNode.Get(), visited, dishes);
    for (const ChoiceEntry& entry : node->entries)
        Walk(entry.child.Get(), visited, dishes);
}

// Dishes new players took for one another at a glance in their order bubbles, each row a set
// of dishes that must read apart. An empty parts list is an item of its own.
const std::vector<std::vector<DishRecipe>>& LookAlikeDishes()
{
    using namespace ItemType;
    static const std::vector<std::vector<DishRecipe>> Sets = {
        { { Dessert, { PlateEntreeSmall, CheeseCake } }, { Dinner, { PlateEntreeSmall, Lasagna } } },
        { { BreakfastSide, { PlateEntreeSmall, Donut } }, { BreakfastSide, { PlateEntreeSmall, Donut, Sugar } },
          { BreakfastSide, { PlateEntreeSmall, Donut, Jam } }, { BreakfastSide, { PlateEntreeSmall, EnglishMuffin } } },
        { { SmallOnionRings, {} }, { SmallCurlyFries, {} }, { LargeOnionRings, {} }, { LargeCurlyFries, {} } },
    };
    return Sets;
}

// Each set of look-alike dishes in their bubbles as a customer who orders one alone shows it, as
// large as on the screen and then twice as large.
std::vector<SheetRow> LookAlikeRows(Board& board)
{
    std::vector<SheetRow> rows;
    for (const std::vector<DishRecipe>& set : LookAlikeDishes()) {
        SheetRow row;
        std::vector<Shot> large;
        for (const DishRecipe& recipe : set) {
            RefPtr<Item> item = recipe.parts.empty() ? RefPtr<Item>(CreateItem(recipe.dishType)) : RefPtr<Item>(OrderDish(recipe).Get());
            if (!item)
                continue;
            row.label += (row.label.empty() ? "" : ", ") + (recipe.parts.empty() ? ItemTypeText(recipe.dishType) : RecipeText(recipe));
            const RefPtr<Customer> customer = SeatOrder(board, { item });
            Shot shot;
            shot.width = BubbleFrameWidth;
            shot.height = BubbleFrameHeight;
            shot.pixels = RenderScene(BubbleFrameWidth, BubbleFrameHeight, [&customer](Graphics& g) {
                g.SetColor(Color(static_cast<int32_t>(HandGround)));
                g.FillRect(0, 0, BubbleFrameWidth, BubbleFrameHeight);
                DrawSeatedOrder(g, *customer);
            });
            large.push_back(Enlarged(shot));
            row.shots.push_back(std::move(shot));
        }
        row.label += ": in their bubbles, as large as on the screen and twice as large";
        row.shots.insert(row.shots.end(), large.begin(), large.end());
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

std::vector<PartSight> SeeParts(ComplexItem& dish, int32_t width, int32_t height, const DishScene& scene,
                                std::vector<uint32_t>* shot)
{
    std::vector<PartSight> sights;
    if (width <= 0 || height <= 0)
        return sights;
    const std::vector<uint32_t> whole = RenderScene(width, height, scene);
    if (shot != nullptr)
        *shot = whole;
    for (const std::vector<Item*>& part : PartsOf(dish)) {
        std::vector<int32_t> shown;
        for (Item* child : part) {
            shown.push_back(child->displayType);
            child->displayType = ItemTypeNone;
        }
        const std::vector<uint32_t> without = RenderScene(width, height, scene);
        for (size_t i = 0; i < part.size(); ++i)
            part[i]->displayType = shown[i];
        PartSight sight;
        sight.type = part.front()->type;
        sight.own = OwnPixels(dish, part);
        for (size_t i = 0; i < whole.size(); ++i)
            sight.seen += ClearlyDiffers(whole[i], without[i]) ? 1 : 0;
        sights.push_back(sight);
    }
    return sights;
}

std::vector<std::string> CheckDishes(const std::vector<DishRecipe>& dishes, const std::string& sheetPath)
{
    Findings findings;
    QuietBoardHost host;
    Board board(host);
    std::vector<SheetRow> rows;
    for (const DishRecipe& recipe : dishes) {
        if (recipe.parts.empty())
            continue;
        rows.emplace_back();
        SheetRow& row = rows.back();
        row.label = RecipeText(recipe) + (recipe.ordered ? ": in the hand and with one more of each part (twice as large), in its bubble"
                                                         : ": held on the way to what is ordered (twice as large)");
        if (RefPtr<ComplexItem> dish = OrderDish(recipe)) {
            std::vector<PartSight> sights;
            Shot shot;
            SeeInHand(*dish, sights, &shot);
            row.shots.push_back(Enlarged(shot));
        }
        CheckHandStates(recipe, findings);
        if (!recipe.ordered)
            continue;
        CheckOneMore(recipe, findings, row);
        CheckBubble(recipe, board, findings, row);
    }
    std::vector<std::string> faults = findings.Faults();
    if (!sheetPath.empty() && !WriteSheet(rows, sheetPath))
        faults.push_back("cannot write " + sheetPath);
    return faults;
}

bool ReadOrderedDishes(const std::string& dataFolder, std::vector<DishRecipe>& dishes, std::string& error)
{
    const std::string levels = dataFolder + "levels/";
    LevelParser definitions;
    if (!ReadComplexItemDefinitions(definitions, levels + "ComplexItems.xml")) {
        error = definitions.GetErrorText().ToNarrowString();
        return false;
    }
    // The catalogue names its entries by the string table, and the levels' menus name the entries.
    if (!ReadLocStrings(dataFolder + "properties/strings.xml")) {
        error = "the string table does not load: " + LocStrings.GetErrorText().ToNarrowString();
        return false;
    }
    BuildItemCatalog(&definitions);
    const ItemCatalog& catalog = GetItemCatalog();
    std::set<const EvalChance*> visited;
    for (const std::string& name : ComplexItemNames())
        Walk(definitions.FindChoiceNode(name, true), visited, dishes);

    // The customer roots of every level, by customer file.
    std::map<std::string, std::set<std::string>> roots;
    for (const char* file : { "Game.xml", "GameExp.xml" }) {
        LevelParser game;
        game.SetMenu(&catalog);
        if (!game.LoadGameFile(levels + file)) {
            error = game.GetErrorText().ToNarrowString();
            return false;
        }
        for (int32_t i = 0; i < game.GetLevelCount(); ++i) {
            const LevelDef& level = *game.GetLevelDef(i);
            roots[level.customerFile].insert(level.customerId);
        }
    }
    for (const auto& [file, ids] : roots) {
        for (const char* meal : { "Breakfast", "Lunch", "Dinner", "All" }) {
            LevelParser customers;
            customers.SetMenu(&catalog);
            customers.AddDefine(meal);
            if (!customers.LoadCustomerFile(levels + file)) {
                error = customers.GetErrorText().ToNarrowString();
                return false;
            }
            // The nodes of each load are new, so a node seen under another meal is walked again.
            visited.clear();
            for (const std::string& id : ids)
                Walk(customers.FindCustomer(id), visited, dishes);
        }
    }
    return true;
}

std::vector<DishRecipe> HeldRawPairs(const std::vector<int32_t>& orderedTypes)
{
    std::vector<DishRecipe> pairs;
    for (const int32_t type : orderedTypes) {
        const int32_t raw = GetParentItemType(type, type);
        if (raw == type || !IsItemType(raw))
            continue;
        const RefPtr<Item> first(CreateItem(raw));
        const RefPtr<Item> second(CreateItem(raw));
        RefPtr<Item> held;
        if (!first || !second || !CombineItems(*second, *first, false, held) || !held || !held->IsComplex())
            continue;
        DishRecipe pair;
        pair.dishType = held->type;
        pair.parts = { raw, raw };
        pair.ordered = false;
        const bool known = std::any_of(pairs.begin(), pairs.end(), [&pair](const DishRecipe& other) {
            return other.dishType == pair.dishType && other.parts == pair.parts;
        });
        if (!known)
            pairs.push_back(pair);
    }
    return pairs;
}

std::vector<std::string> CheckOrderedDishes(const std::string& dataFolder, const std::string& sheetFolder)
{
    CoordParser coords;
    if (!coords.LoadFile(dataFolder + "levels/Coords.xml", false))
        return { coords.GetErrorText().ToNarrowString() };
    const ItemCoordsTable* previous = GetItemCoordsTable();
    SetItemCoordsTable(&coords.GetTable());
    if (GetItemCombiner().prototypes.empty())
        GetItemCombiner().Init();
    std::vector<DishRecipe> dishes;
    std::vector<LevelOrders> levels;
    std::string error;
    std::vector<std::string> faults;
    if (!ReadOrderedDishes(dataFolder, dishes, error) || !ReadLevelOrders(dataFolder, LevelDraws, levels, error)) {
        faults.push_back(error);
    } else if (dishes.empty()) {
        faults.push_back("the level data orders no dish");
    } else {
        // What the levels order, items and the parts of dishes, for the raw foods held on the way.
        std::set<int32_t> ordered;
        for (const LevelOrders& level : levels) {
            for (const DrawnOrder& order : level.orders) {
                for (const RefPtr<Item>& item : order.items) {
                    ordered.insert(item->type);
                    if (item->IsComplex()) {
                        for (const RefPtr<Item>& child : static_cast<ComplexItem&>(*item).children)
                            ordered.insert(child->type);
                    }
                }
            }
        }
        for (const DishRecipe& pair : HeldRawPairs(std::vector<int32_t>(ordered.begin(), ordered.end())))
            dishes.push_back(pair);
        faults = CheckDishes(dishes, sheetFolder.empty() ? "" : sheetFolder + "/dishes.png");
        if (!sheetFolder.empty()) {
            QuietBoardHost host;
            Board board(host);
            if (!WriteSheet(LookAlikeRows(board), sheetFolder + "/look-alikes.png"))
                faults.push_back("cannot write " + sheetFolder + "/look-alikes.png");
        }
        for (std::string& fault : CheckOrderBubbles(levels, sheetFolder.empty() ? "" : sheetFolder + "/order-bubbles.png"))
            faults.push_back(std::move(fault));
    }
    FreeItemGlobals();
    SetItemCoordsTable(previous);
    return faults;
}

} // namespace Vorn::datagen
