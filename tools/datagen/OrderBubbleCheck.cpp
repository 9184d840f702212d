#include "tools/datagen/OrderBubbleCheck.h"

#include "tools/datagen/Catalog.h"
#include "tools/datagen/DishCheck.h"
#include "tools/datagen/FoodCheck.h"
#include "tools/datagen/LevelSet.h"

#include "game/board/Customer.h"
#include "game/board/layout/QuietBoardHost.h"
#include "game/board/tutorial/TutorialMgr2.h"
#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/LevelParser.h"
#include "game/levels/OrderNodes.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace Vorn::datagen {

namespace {

// The meal each story level is drawn under, by its place in its restaurant.
const char* const LevelMeals[] = { "Breakfast", "Lunch", "Dinner" };
// The bubbles of the first two restaurants' orders go on the sheet for people to look at, and
// the first bubbles of each kind of fault.
constexpr int32_t SheetLevels = 2 * LevelsPerRestaurant;
constexpr size_t SheetFaultShots = 28;
constexpr size_t FramePixels = static_cast<size_t>(BubbleFrameWidth) * static_cast<size_t>(BubbleFrameHeight);

std::string ItemName(Item& item)
{
    std::string name = ItemTypeText(item.type);
    if (!item.IsComplex())
        return name;
    std::string parts;
    for (const RefPtr<Item>& child : static_cast<ComplexItem&>(item).children)
        parts += (parts.empty() ? "" : " ") + ItemTypeText(child->type);
    return name + " of " + parts;
}

std::string Percent(double share)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.0f %%", share * 100.0);
    return text;
}

std::string Percent(int32_t part, int32_t whole)
{
    return Percent(whole > 0 ? static_cast<double>(part) / whole : 0.0);
}

// The entries of the speech bubble: every shown entry but the dog's.
std::vector<OrderEntry*> SpeechEntries(Customer& customer)
{
    std::vector<OrderEntry*> entries;
    for (OrderEntry& entry : customer.firstOrder) {
        if (entry.shown && !entry.separate)
            entries.push_back(&entry);
    }
    return entries;
}

// The bubble's entries as a text: "Sandwich of ... + 2 x SmallCola".
std::string OrderText(Customer& customer)
{
    std::string text;
    for (const OrderEntry* entry : SpeechEntries(customer)) {
        text += text.empty() ? "" : " + ";
        if (entry->needed > 1)
            text += std::to_string(entry->needed) + " x ";
        text += ItemName(*entry->item);
    }
    return text;
}

bool Opaque(uint32_t argb)
{
    return (argb >> 24) > 127;
}

// One bubble frame drawn into again and again: a picture of its own for every drawing would cost
// an allocation and a clear of the whole frame each time.
class BubbleCanvas {
public:
    BubbleCanvas() { image.Create(BubbleFrameWidth, BubbleFrameHeight); }

    // The frame's pixels after the drawing, row by row, valid until the next drawing.
    const uint32_t* Draw(const std::function<void(Graphics&)>& draw)
    {
        uint32_t* bits = image.GetBits();
        const auto stride = static_cast<size_t>(image.GetBitsWidth());
        for (int32_t y = 0; y < BubbleFrameHeight; ++y)
            std::fill(bits + static_cast<size_t>(y) * stride, bits + static_cast<size_t>(y) * stride + BubbleFrameWidth, 0u);
        image.BitsChanged();
        {
            Graphics g(&image);
            g.Translate(-BubbleFrameLeft, -BubbleFrameTop);
            draw(g);
        }
        pixels.resize(FramePixels);
        const uint32_t* drawn = image.GetBits();
        for (int32_t y = 0; y < BubbleFrameHeight; ++y)
            std::copy(drawn + static_cast<size_t>(y) * stride, drawn + static_cast<size_t>(y) * stride + BubbleFrameWidth,
                      pixels.begin() + static_cast<ptrdiff_t>(y) * BubbleFrameWidth);
        return pixels.data();
    }

private:
    MemoryImage image;
    std::vector<uint32_t> pixels;
};

// The bubble pictures left out while the scope lasts, so that what an order draws is the items.
class BubblesLeftOut {
public:
    BubblesLeftOut()
    {
        for (size_t i = 0; i < std::size(ids); ++i) {
            pictures[i] = static_cast<Image*>(GetResourceById(ids[i]));
            ClearResourceGlobal(ids[i]);
        }
    }
    ~BubblesLeftOut()
    {
        for (size_t i = 0; i < std::size(ids); ++i) {
            if (pictures[i] != nullptr)
                SetResourceGlobal(ids[i], pictures[i]);
        }
    }
    BubblesLeftOut(const BubblesLeftOut&) = delete;
    BubblesLeftOut& operator=(const BubblesLeftOut&) = delete;

private:
    static constexpr ResourceId ids[] = { IMAGE_SPEECHBUBBLE_PERFECT_ID, IMAGE_SPEECHBUBBLE_BAD_ID, IMAGE_THOUGHTBUBBLE_ID };
    Image* pictures[std::size(ids)] = {};
};

// Calls draw with what each entry of the speech bubble draws on its own, its bubble and the other
// entries (the dog's too) left out.
void ForEachEntryAlone(BubbleCanvas& canvas, Customer& customer, const std::function<void(size_t, const uint32_t*)>& drawn)
{
    const std::vector<OrderEntry*> entries = SpeechEntries(customer);
    const BubblesLeftOut leftOut;
    std::vector<bool> shown;
    for (OrderEntry& entry : customer.firstOrder) {
        shown.push_back(entry.shown);
        entry.shown = false;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i]->shown = true;
        drawn(i, canvas.Draw([&customer](Graphics& g) { customer.DrawOrder(g); }));
        entries[i]->shown = false;
    }
    for (size_t i = 0; i < shown.size(); ++i)
        customer.firstOrder[i].shown = shown[i];
}

// Where the patience meter of a customer with every star covers the frame.
std::vector<uint8_t> MeterCover(BubbleCanvas& canvas, Customer& customer)
{
    const uint32_t* meter = canvas.Draw([&customer](Graphics& g) { customer.DrawPatienceMeter(g); });
    std::vector<uint8_t> cover(FramePixels);
    for (size_t p = 0; p < FramePixels; ++p)
        cover[p] = Opaque(meter[p]);
    return cover;
}

// Where the speech bubble's own picture covers the frame: the customer's bubble drawn with every
// entry hidden. All zero when the bubble picture is not loaded.
std::vector<uint8_t> BubbleCover(BubbleCanvas& canvas, Customer& customer)
{
    std::vector<bool> shown;
    for (OrderEntry& entry : customer.firstOrder) {
        shown.push_back(entry.shown);
        entry.shown = false;
    }
    const uint32_t* bubble = canvas.Draw([&customer](Graphics& g) { customer.DrawOrder(g); });
    for (size_t i = 0; i < shown.size(); ++i)
        customer.firstOrder[i].shown = shown[i];
    std::vector<uint8_t> cover(FramePixels);
    for (size_t p = 0; p < FramePixels; ++p)
        cover[p] = (bubble[p] >> 24) != 0;
    return cover;
}

BubbleSight SeeBubble(BubbleCanvas& canvas, Customer& customer, const std::vector<uint8_t>& meter,
                      const std::vector<uint8_t>& bubble)
{
    const bool bubbleDrawn = std::find(bubble.begin(), bubble.end(), uint8_t { 1 }) != bubble.end();
    BubbleSight sight;
    for (const OrderEntry* entry : SpeechEntries(customer))
        sight.names.push_back(ItemName(*entry->item));
    const size_t n = sight.names.size();
    std::vector<std::vector<uint8_t>> masks(n);
    ForEachEntryAlone(canvas, customer, [&masks](size_t i, const uint32_t* pixels) {
        masks[i].resize(FramePixels);
        for (size_t p = 0; p < FramePixels; ++p)
            masks[i][p] = Opaque(pixels[p]);
    });
    sight.own.assign(n, 0);
    sight.underMeter.assign(n, 0);
    sight.outsideBubble.assign(n, 0);
    sight.shared.assign(n, std::vector<int32_t>(n, 0));
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* mask = masks[i].data();
        for (size_t p = 0; p < FramePixels; ++p) {
            sight.own[i] += mask[p];
            sight.underMeter[i] += mask[p] & meter[p];
            if (bubbleDrawn)
                sight.outsideBubble[i] += mask[p] & static_cast<uint8_t>(bubble[p] ^ 1u);
        }
        for (size_t j = i + 1; j < n; ++j) {
            const uint8_t* other = masks[j].data();
            for (size_t p = 0; p < FramePixels; ++p)
                sight.shared[i][j] += mask[p] & other[p];
        }
    }
    return sight;
}

BubbleLook LookInBubble(BubbleCanvas& canvas, Board& board, Item& item)
{
    const RefPtr<Customer> customer = SeatOrder(board, { RefPtr<Item>(&item) });
    BubbleLook look;
    look.name = ItemName(item);
    look.pixels.assign(FramePixels, 0u);
    ForEachEntryAlone(canvas, *customer, [&look](size_t, const uint32_t* pixels) { look.pixels.assign(pixels, pixels + FramePixels); });
    return look;
}

Shot ShotOf(Customer& customer)
{
    Shot shot;
    shot.width = BubbleFrameWidth;
    shot.height = BubbleFrameHeight;
    shot.pixels = RenderScene(BubbleFrameWidth, BubbleFrameHeight, [&customer](Graphics& g) {
        g.SetColor(Color(0x808080));
        g.FillRect(0, 0, BubbleFrameWidth, BubbleFrameHeight);
        DrawSeatedOrder(g, customer);
    });
    return shot;
}

// The order's items whose names are among the chosen ones, every copy.
std::vector<RefPtr<Item>> ItemsNamed(const std::vector<RefPtr<Item>>& items, const std::set<std::string>& names)
{
    std::vector<RefPtr<Item>> chosen;
    for (const RefPtr<Item>& item : items) {
        if (names.count(ItemName(*item)) != 0)
            chosen.push_back(item);
    }
    return chosen;
}

// The bubbles of orders, each checked once.
class BubbleFindings {
public:
    BubbleFindings(Board& owner, BubbleCanvas& frame)
        : board(owner)
        , canvas(frame)
    {
        meter = MeterCover(canvas, *SeatOrder(board, {}));
        bubble = BubbleCover(canvas, *SeatOrder(board, { RefPtr<Item>(CreateItem(ItemType::Bacon)) }));
    }

    // The faults of the bubble of these items, once per order; the shot of a new one goes to
    // shots. The names of the bubble's entries.
    std::vector<std::string> Check(const std::string& level, const std::vector<RefPtr<Item>>& items, int32_t kind,
                                   std::vector<Shot>* shots)
    {
        // Orders repeat from draw to draw and level to level: what the customer is given decides
        // the bubble.
        std::string given = std::to_string(kind);
        for (const RefPtr<Item>& item : items)
            given += ";" + ItemName(*item);
        const auto known = seatedNames.find(given);
        if (known != seatedNames.end())
            return known->second;
        const RefPtr<Customer> customer = SeatOrder(board, items, kind);
        std::vector<std::string>& names = seatedNames[given];
        for (const OrderEntry* entry : SpeechEntries(*customer))
            names.push_back(ItemName(*entry->item));
        const std::string order = OrderText(*customer);
        if (!checked.insert(order).second)
            return names;
        if (shots != nullptr)
            shots->push_back(ShotOf(*customer));
        const BubbleSight sight = SeeBubble(canvas, *customer, meter, bubble);
        const size_t before = faults.size();
        for (size_t i = 0; i < sight.names.size(); ++i) {
            if (static_cast<float>(sight.underMeter[i]) > MostCoveredShare * static_cast<float>(sight.own[i])) {
                faults.push_back(level + ": the patience meter covers " + Percent(sight.underMeter[i], sight.own[i]) + " of " +
                                 sight.names[i] + " in the bubble of " + order);
            }
            if (static_cast<float>(sight.outsideBubble[i]) > MostCoveredShare * static_cast<float>(sight.own[i])) {
                faults.push_back(level + ": " + Percent(sight.outsideBubble[i], sight.own[i]) + " of " + sight.names[i] +
                                 " lies off its bubble in the bubble of " + order);
            }
            for (size_t j = i + 1; j < sight.names.size(); ++j) {
                const int32_t smaller = std::min(sight.own[i], sight.own[j]);
                if (static_cast<float>(sight.shared[i][j]) > MostCoveredShare * static_cast<float>(smaller)) {
                    faults.push_back(level + ": " + sight.names[i] + " and " + sight.names[j] + " cover " +
                                     Percent(sight.shared[i][j], smaller) + " of the smaller in the bubble of " + order);
                }
            }
        }
        if (faults.size() > before && faultShots.size() < SheetFaultShots)
            faultShots.push_back(ShotOf(*customer));
        return names;
    }

    std::vector<std::string> faults;
    std::vector<Shot> faultShots;

private:
    Board& board;
    BubbleCanvas& canvas;
    std::vector<uint8_t> meter;
    std::vector<uint8_t> bubble;
    std::set<std::string> checked;
    std::map<std::string, std::vector<std::string>> seatedNames;
};

// Two dishes of one kind made of the same parts, one holding more copies of some: the dish check
// holds each copy of a part in sight beside the others (CheckDishes, one more of each part), which
// is what tells such two apart, however small a share of the dish one copy is.
bool DifferOnlyInCopies(Item& a, Item& b)
{
    if (!a.IsComplex() || !b.IsComplex() || a.type != b.type)
        return false;
    const auto kinds = [](Item& item) {
        std::set<int32_t> types;
        for (const RefPtr<Item>& child : static_cast<ComplexItem&>(item).children)
            types.insert(child->type);
        return types;
    };
    return kinds(a) == kinds(b);
}

// The pairs of items one level orders that look alike in their bubbles, each pair once.
class LikenessFindings {
public:
    LikenessFindings(Board& owner, BubbleCanvas& frame)
        : board(owner)
        , canvas(frame)
    {
    }

    void Check(const std::string& level, const std::vector<RefPtr<Item>>& kinds)
    {
        for (size_t i = 0; i < kinds.size(); ++i) {
            for (size_t j = i + 1; j < kinds.size(); ++j) {
                const BubbleLook& a = Look(*kinds[i]);
                const BubbleLook& b = Look(*kinds[j]);
                if (!compared.insert(std::minmax(a.name, b.name)).second || DifferOnlyInCopies(*kinds[i], *kinds[j]))
                    continue;
                const float difference = BubbleDifference(a, b);
                if (difference >= LeastBubbleDifference)
                    continue;
                faults.push_back(level + " orders " + a.name + " and " + b.name + ", whose bubbles differ in only " +
                                 Percent(static_cast<double>(difference)) + " of what shows, less than " +
                                 Percent(static_cast<double>(LeastBubbleDifference)));
                for (Item* item : { kinds[i].Get(), kinds[j].Get() }) {
                    if (faultShots.size() < SheetFaultShots)
                        faultShots.push_back(ShotOf(*SeatOrder(board, { RefPtr<Item>(item) })));
                }
            }
        }
    }

    std::vector<std::string> faults;
    std::vector<Shot> faultShots;

private:
    const BubbleLook& Look(Item& item)
    {
        const std::string name = ItemName(item);
        auto found = looks.find(name);
        if (found == looks.end())
            found = looks.emplace(name, LookInBubble(canvas, board, item)).first;
        return found->second;
    }

    Board& board;
    BubbleCanvas& canvas;
    std::map<std::string, BubbleLook> looks;
    std::set<std::pair<std::string, std::string>> compared;
};

// Every set of two or more of the bubble's entries, by their names, but the whole one.
std::vector<std::set<std::string>> PartialOrders(const std::vector<std::string>& names)
{
    std::vector<std::set<std::string>> subsets;
    const size_t count = std::min<size_t>(names.size(), 8);
    for (uint32_t bits = 0; bits + 1 < (1u << count); ++bits) {
        std::set<std::string> subset;
        for (size_t i = 0; i < count; ++i) {
            if ((bits >> i) & 1u)
                subset.insert(names[i]);
        }
        if (subset.size() >= 2)
            subsets.push_back(std::move(subset));
    }
    return subsets;
}

// The kind a customer is seated with: the kind decides the bubble only where it brings a dog,
// whose entry leaves the speech bubble.
int32_t BubbleKind(int32_t kind)
{
    return kind >= 0 && GetCustomerKindInfo(CustomerKindFromNumber(kind)).rules.hasDog ? kind : -1;
}

// The customer files read under one meal, each once: with every item on the menu and no level's
// progress nothing is pruned from them, so that every level drawn from one serves the next.
class CustomerFiles {
public:
    explicit CustomerFiles(std::string levelFolder)
        : folder(std::move(levelFolder))
    {
    }

    // Null with the reader's message when the file does not load.
    LevelParser* Get(const std::string& file, const std::string& meal, std::string& error)
    {
        std::unique_ptr<LevelParser>& parser = parsers[file + " under " + meal];
        if (parser)
            return parser.get();
        parser = std::make_unique<LevelParser>();
        parser->AddDefine(meal);
        if (parser->LoadCustomerFile(folder + file))
            return parser.get();
        error = parser->GetErrorText().ToNarrowString();
        parser.reset();
        return nullptr;
    }

private:
    std::string folder;
    std::map<std::string, std::unique_ptr<LevelParser>> parsers;
};

bool ReadCampaign(CustomerFiles& files, const std::string& folder, const char* file, int32_t levelCount, int32_t draws,
                  std::vector<LevelOrders>& levels, std::string& error)
{
    LevelParser game;
    // The level file names its modes' items by the catalogue; the customers are drawn without it.
    game.SetMenu(&GetItemCatalog());
    if (!game.LoadGameFile(folder + file)) {
        error = game.GetErrorText().ToNarrowString();
        return false;
    }
    for (int32_t index = 0; index < std::min(game.GetLevelCount(), levelCount); ++index) {
        const LevelDef& level = *game.GetLevelDef(index);
        LevelOrders orders;
        orders.level = std::string(file) + " level " + std::to_string(index + 1) + " (" + level.name + ")";
        LevelParser* customers = files.Get(level.customerFile, level.pruneByLayout ? "All" : LevelMeals[index % 3], error);
        if (customers == nullptr)
            return false;
        if (!customers->SelectCustomerRoot(level.customerId)) {
            error = orders.level + ": " + customers->GetErrorText().ToNarrowString();
            return false;
        }
        for (int32_t draw = 0; draw < draws; ++draw) {
            CustomerList drawn;
            if (!customers->DrawLevelCustomers(drawn, std::max(level.seed, 1) + 7919 * draw, true)) {
                error = orders.level + ": " + customers->GetErrorText().ToNarrowString();
                return false;
            }
            for (const DrawnCustomer& customer : drawn) {
                DrawnOrder order;
                order.kind = customer.kind;
                for (const OrderList& list : customer.orders) {
                    for (const OrderPiece& piece : list)
                        order.items.push_back(piece.item);
                }
                orders.orders.push_back(std::move(order));
            }
        }
        levels.push_back(std::move(orders));
    }
    return true;
}

} // namespace

RefPtr<Customer> SeatOrder(Board& board, const std::vector<RefPtr<Item>>& items, int32_t kind)
{
    RefPtr<Customer> customer(new Customer());
    if (kind >= 0)
        customer->kind = CustomerKindFromNumber(kind);
    for (const RefPtr<Item>& item : items)
        customer->AddOrderItem(*item, false);
    customer->SetPatience(5000, 800);
    customer->SetPosition(BubbleSeatX, Board::SeatY);
    customer->walkStep = 0;
    customer->AttachToBoard(board);
    // Seated long enough for the dog's bubble to stay.
    customer->ticksOnBoard = 200;
    return customer;
}

void DrawSeatedOrder(Graphics& g, Customer& customer)
{
    g.Translate(-BubbleFrameLeft, -BubbleFrameTop);
    customer.DrawOrder(g);
    customer.DrawPatienceMeter(g);
    g.Translate(BubbleFrameLeft, BubbleFrameTop);
}

BubbleSight SeeBubble(Customer& customer)
{
    BubbleCanvas canvas;
    return SeeBubble(canvas, customer, MeterCover(canvas, customer), BubbleCover(canvas, customer));
}

BubbleLook LookInBubble(Board& board, Item& item)
{
    BubbleCanvas canvas;
    return LookInBubble(canvas, board, item);
}

float BubbleDifference(const BubbleLook& a, const BubbleLook& b)
{
    // Both are cut to the box of what either shows, so that the two stay where their bubbles put
    // them.
    int32_t left = BubbleFrameWidth;
    int32_t top = BubbleFrameHeight;
    int32_t right = -1;
    int32_t bottom = -1;
    for (const BubbleLook* look : { &a, &b }) {
        if (look->pixels.size() != FramePixels)
            return 0.0f;
        for (int32_t y = 0; y < BubbleFrameHeight; ++y) {
            for (int32_t x = 0; x < BubbleFrameWidth; ++x) {
                if ((look->pixels[static_cast<size_t>(y * BubbleFrameWidth + x)] >> 24) == 0)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left)
        return 0.0f;
    const auto cut = [&](const BubbleLook& look) {
        FoodPicture picture;
        picture.width = right - left + 1;
        picture.height = bottom - top + 1;
        for (int32_t y = top; y <= bottom; ++y) {
            const auto row = look.pixels.begin() + y * BubbleFrameWidth;
            picture.argb.insert(picture.argb.end(), row + left, row + right + 1);
        }
        return picture;
    };
    return StackedDifference(cut(a), cut(b));
}

bool ReadLevelOrders(const std::string& dataFolder, int32_t draws, std::vector<LevelOrders>& levels, std::string& error)
{
    const std::string folder = dataFolder + "levels/";
    CustomerFiles files(folder);
    // Both campaigns' story levels; the modes' levels draw from the same files and meals.
    const int32_t story = RestaurantCount * LevelsPerRestaurant;
    const int32_t pruned = PruneLevel;
    PruneLevel = -1;
    const bool read = ReadCampaign(files, folder, "Game.xml", story, draws, levels, error) &&
                      ReadCampaign(files, folder, "GameExp.xml", story, draws, levels, error);
    PruneLevel = pruned;
    if (!read)
        return false;
    // Each scripted customer as a level of its own: the lessons' orders come one lesson at a time,
    // so that only the entries of one bubble need to tell apart.
    int32_t number = 0;
    for (std::vector<RefPtr<Item>>& order : TutorialMgr2::ScriptedOrders()) {
        LevelOrders lesson;
        lesson.level = "the lessons' customer " + std::to_string(++number);
        lesson.orders.push_back({ -1, std::move(order) });
        levels.push_back(std::move(lesson));
    }
    return true;
}

std::vector<std::string> CheckOrderBubbles(const std::vector<LevelOrders>& levels, const std::string& sheetPath)
{
    QuietBoardHost host;
    Board board(host);
    BubbleCanvas canvas;
    BubbleFindings bubbles(board, canvas);
    LikenessFindings likeness(board, canvas);
    std::vector<SheetRow> rows;
    for (size_t index = 0; index < levels.size(); ++index) {
        const LevelOrders& level = levels[index];
        std::vector<Shot>* shots = nullptr;
        if (!sheetPath.empty() && static_cast<int32_t>(index) < SheetLevels) {
            rows.push_back({ level.level + ": its orders", {} });
            shots = &rows.back().shots;
        }
        std::map<std::string, RefPtr<Item>> kinds;
        for (const DrawnOrder& order : level.orders) {
            const std::vector<std::string> names = bubbles.Check(level.level, order.items, BubbleKind(order.kind), shots);
            for (const RefPtr<Item>& item : order.items) {
                const std::string name = ItemName(*item);
                if (std::find(names.begin(), names.end(), name) != names.end())
                    kinds.emplace(name, item);
            }
            // A player's menu may leave any of the entries out.
            for (const std::set<std::string>& partial : PartialOrders(names))
                bubbles.Check(level.level, ItemsNamed(order.items, partial), -1, nullptr);
        }
        std::vector<RefPtr<Item>> ordered;
        for (const auto& [name, item] : kinds)
            ordered.push_back(item);
        likeness.Check(level.level, ordered);
    }
    std::vector<std::string> faults = bubbles.faults;
    faults.insert(faults.end(), likeness.faults.begin(), likeness.faults.end());
    if (!sheetPath.empty()) {
        if (!bubbles.faultShots.empty())
            rows.insert(rows.begin(), { "Bubbles whose entries cover each other or hide under the meter", bubbles.faultShots });
        if (!likeness.faultShots.empty())
            rows.insert(rows.begin(), { "Items of one level that look alike in their bubbles, in pairs", likeness.faultShots });
        if (!WriteSheet(rows, sheetPath))
            faults.push_back("cannot write " + sheetPath);
    }
    return faults;
}

} // namespace Vorn::datagen
