// Plays the kitchens with the game's own board, pictures and item placement, clicking where a
// player clicks: in the middle of what the screen shows. A station's drop point and radius are its
// own; what this finds is a picture drawn away from them.
#include "tools/datagen/KitchenClicks.h"

#include "tools/datagen/Catalog.h"
#include "tools/datagen/KitchenLoad.h"

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/Station.h"
#include "game/board/stations/ConveyorBelt.h"
#include "game/board/stations/FillingStation.h"
#include "game/board/stations/ImageStation.h"
#include "game/board/stations/TipMeter.h"
#include "game/board/stations/Toaster.h"
#include "game/board/stations/TreatStation.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/levels/CoordParser.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vorn::datagen {

namespace {

constexpr int32_t BoardWidth = KitchenWidth;
constexpr int32_t BoardHeight = KitchenHeight;
// The part of a resting item that stands on what holds it: the lowest quarter of its picture.
constexpr int32_t FootprintShare = 4;
// At least this share of those pixels lies on the station's own picture.
constexpr float FootprintOnStation = 0.6f;
// A fault names this many items, then how many more.
constexpr size_t ListedItems = 4;
// How long the belt runs while the robot's items are put on it, in ticks.
constexpr int32_t BeltFillTicks = 3000;
// A machine that has not made its product in this many ticks never does.
constexpr int32_t MakeTicks = 10000;

// What a player carries to the stations, in the order they are tried: every container, the
// breads, meats and vegetables that go into a machine, and the parts of the first dishes.
const int32_t HeldTypes[] = {
    ItemType::PlateEntreeSmall, ItemType::BottomBun,      ItemType::BeefPatty,        ItemType::EggFried,
    ItemType::Bacon,            ItemType::TopBun,         ItemType::SmallDrinkCont,   ItemType::LargeDrinkCont,
    ItemType::SmallSideCont,    ItemType::LargeSideCont,  ItemType::SmallSundaeCont,  ItemType::LargeSundaeCont,
    ItemType::Glass,            ItemType::CoffeeMug,      ItemType::Bowl,             ItemType::MilkBowl,
    ItemType::Bread,            ItemType::HashbrownRaw,   ItemType::WaffleRaw,        ItemType::EnglishMuffinRaw,
    ItemType::Pancake,          ItemType::Donut,          ItemType::ChickenRaw,       ItemType::SteakRaw,
    ItemType::SalmonRaw,        ItemType::PotatoRaw,      ItemType::CarrotsRaw,       ItemType::PeasRaw,
    ItemType::PastaRaw,         ItemType::SmallCola,      ItemType::SmallVanillaShakePre,
    ItemType::ChickenGrilled,   ItemType::SmallFries,     ItemType::MilkMug,
};

std::string At(int32_t x, int32_t y)
{
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// The pixels of one item as it is drawn now.
struct ItemPixels {
    std::vector<Point> points;
    Rect box;
    // The middle of the picture: the mean of its pixels.
    Point centre;
};

ItemPixels DrawnItem(PixelLayer& layer, Item& item, uint32_t least = SeenAlpha)
{
    ItemPixels pixels;
    Rect bounds;
    item.GetBounds(bounds);
    // Effects and marks may reach a little past the picture.
    const Rect area(bounds.x - 64, bounds.y - 64, bounds.width + 128, bounds.height + 128);
    int64_t sumX = 0;
    int64_t sumY = 0;
    int32_t left = BoardWidth;
    int32_t top = BoardHeight;
    int32_t right = -1;
    int32_t bottom = -1;
    layer.Paint(area, [&item](Graphics& g) { item.Draw(g); }, [&](int32_t x, int32_t y, uint32_t) {
        pixels.points.emplace_back(x, y);
        sumX += x;
        sumY += y;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }, least);
    if (!pixels.points.empty()) {
        const auto count = static_cast<int64_t>(pixels.points.size());
        pixels.centre = Point(static_cast<int32_t>(sumX / count), static_cast<int32_t>(sumY / count));
        pixels.box = Rect(left, top, right - left + 1, bottom - top + 1);
    }
    return pixels;
}

// The player's hand on a kitchen's board.
class Hand {
public:
    explicit Hand(Board& kitchen) : board(kitchen) {}

    int32_t IndexOf(const Station* station) const
    {
        const std::vector<RefPtr<Station>>& stations = board.GetStations();
        for (size_t s = 0; s < stations.size(); ++s) {
            if (stations[s].Get() == station)
                return static_cast<int32_t>(s);
        }
        return -1;
    }

    // Holds the item as a player who took it by the point does, the pointer at the other point.
    void Hold(Item& item, const std::function<Point(Item&)>& grabbedAt, const Point& pointer)
    {
        board.SetCarriedItem(&item);
        const Point grabbed = grabbedAt(item);
        board.grabOffsetX = std::clamp(static_cast<int32_t>(item.x) - grabbed.x, -Board::MaxGrabOffset, Board::MaxGrabOffset);
        board.grabOffsetY = std::clamp(static_cast<int32_t>(item.y) - grabbed.y, -Board::MaxGrabOffset, Board::MaxGrabOffset);
        MovePointer(pointer);
    }

    void MovePointer(const Point& pointer)
    {
        board.mouseX = pointer.x;
        board.mouseY = pointer.y;
        board.MoveCarriedItem(pointer.x, pointer.y);
        board.UpdateHover();
    }

    // The pointer off the board: nothing glows, nothing is hovered.
    void Away() { MovePointer(Point(-100, -100)); }

    void Click(const Point& pointer)
    {
        MovePointer(pointer);
        board.HandleClick(pointer.x, pointer.y, 1);
    }

    Board& board;
};

ConveyorBelt* BeltOf(Board& board)
{
    for (const RefPtr<Station>& station : board.GetStations()) {
        if (auto* belt = dynamic_cast<ConveyorBelt*>(station.Get()))
            return belt;
    }
    return nullptr;
}

// One station's back layer and body as drawn now, alone on the board; taken again and again into
// the same buffer.
struct StationPicture {
    void Take(PixelLayer& layer, Station& station)
    {
        layer.Capture([&station](Graphics& g) {
            station.DrawBackground(g);
            station.Draw(g);
        }, pixels);
    }

    std::vector<uint32_t> pixels;
};

// Where the middle of the item's picture is, drawn on the board away from its edges: a player
// takes an item by it.
Point PictureMiddle(PixelLayer& layer, Item& item)
{
    item.SetPosition(BoardWidth / 2.0f, BoardHeight / 2.0f);
    const ItemPixels pixels = DrawnItem(layer, item);
    return pixels.points.empty() ? Point(BoardWidth / 2, BoardHeight / 2) : pixels.centre;
}

Point MeanOf(const std::vector<Point>& points)
{
    int64_t sumX = 0;
    int64_t sumY = 0;
    for (const Point& p : points) {
        sumX += p.x;
        sumY += p.y;
    }
    const auto count = std::max<int64_t>(static_cast<int64_t>(points.size()), 1);
    return Point(static_cast<int32_t>(sumX / count), static_cast<int32_t>(sumY / count));
}

// A robot or a tray is carried away from its station to be brought back; anything else is new.
RefPtr<Item> TakeOwnItem(Station& station)
{
    if (auto* meter = dynamic_cast<TipMeter*>(&station)) {
        meter->MakeReady(true);
        if (Item* robot = meter->GetDockedRobot())
            return meter->TakeItem(*robot);
    }
    if (auto* tray = dynamic_cast<TreatStation*>(&station)) {
        if (tray->held)
            return tray->TakeItem(*tray->held);
    }
    return RefPtr<Item>();
}

// The carried items the station takes, each new and standing at the station.
std::vector<int32_t> TakenTypes(Station& station, const std::vector<int32_t>& carried)
{
    std::vector<int32_t> types;
    for (const int32_t type : carried) {
        const RefPtr<Item> item(CreateItem(type));
        item->SetPosition(static_cast<float>(station.x), static_cast<float>(station.y));
        RefPtr<Item> hand;
        if (station.AcceptDrop(*item, true, &hand))
            types.push_back(type);
    }
    return types;
}

// The machines that fill or cook what is put in them: what they make waits in them to be taken.
bool Makes(Station& station)
{
    return dynamic_cast<FillingStation*>(&station) != nullptr || dynamic_cast<Toaster*>(&station) != nullptr;
}

// The first item the station holds ready to be taken; null for none.
RefPtr<Item> ReadyItem(Station& station)
{
    std::vector<RefPtr<Item>> ready;
    station.CollectItems(ready);
    return ready.empty() ? RefPtr<Item>() : ready.front();
}

// The item's type; a dish's parts, for a dish's type has no name.
std::string ProductText(Item& item)
{
    if (!item.IsComplex() || item.type == ItemType::Robot || item.type == ItemType::Sampler)
        return ItemTypeText(item.type);
    std::string parts;
    for (const RefPtr<Item>& part : static_cast<ComplexItem&>(item).children)
        parts += (parts.empty() ? "" : " + ") + ItemTypeText(part->type);
    return "a dish of " + parts;
}

// Puts the items on the belt as its robot does and lets it run until they queue at its end.
void Fill(ConveyorBelt& belt, const std::vector<int32_t>& types)
{
    size_t next = 0;
    for (int32_t tick = 0; tick < BeltFillTicks; ++tick) {
        // As the robot hands them over: each waits until its picture has room beside the last.
        if (next < types.size() && belt.CanAcceptNewItem()) {
            const RefPtr<Item> item(CreateItem(types[next]));
            if (belt.HasRoomAtStart(*item)) {
                belt.AddItemAtStart(*item);
                ++next;
            }
        }
        belt.MoveItems();
    }
}

// The types the robot brings, as many at a time as the belt holds: each type once, the last load
// (or the only one) filled up with the first types again.
std::vector<std::vector<int32_t>> BeltLoads(const ConveyorBelt& belt)
{
    std::vector<int32_t> riding;
    for (const int32_t type : HeldTypes) {
        if (GetItemCoords(type).conveyor)
            riding.push_back(type);
    }
    std::vector<std::vector<int32_t>> loads;
    if (riding.empty())
        return loads;
    const auto room = static_cast<size_t>(std::max(belt.GetLength() / std::max(GetBeltSpacing(), 1) - 1, 1));
    for (size_t at = 0; at < riding.size(); at += room) {
        std::vector<int32_t> load;
        for (size_t i = 0; i < room; ++i)
            load.push_back(riding[(at + i) % riding.size()]);
        loads.push_back(std::move(load));
    }
    return loads;
}

// The item and its parts draw nothing while this lives.
class Unseen {
public:
    explicit Unseen(Item& item)
    {
        Hide(item);
    }
    ~Unseen()
    {
        for (auto& [item, shown] : hidden)
            item->displayType = shown;
    }
    Unseen(const Unseen&) = delete;
    Unseen& operator=(const Unseen&) = delete;

private:
    void Hide(Item& item)
    {
        hidden.emplace_back(&item, item.displayType);
        item.displayType = ItemTypeNone;
        if (item.IsComplex()) {
            for (const RefPtr<Item>& part : static_cast<ComplexItem&>(item).children)
                Hide(*part);
        }
    }

    std::vector<std::pair<Item*, int32_t>> hidden;
};

class ClickCheck {
public:
    ClickCheck(const std::string& dataFolder, const std::string& layoutFile, const std::string& define,
               std::vector<std::string>& found)
        : data(dataFolder)
        , file(layoutFile)
        , meal(define)
        , where(layoutFile + " under " + define)
        , faults(found)
    {
        shownWith.Create(BoardWidth, BoardHeight);
        shownWithout.Create(BoardWidth, BoardHeight);
    }

    void Run()
    {
        KitchenBoard empty(data, file, meal);
        if (!empty.loaded) {
            faults.push_back(empty.error);
            return;
        }
        const DrawnKitchen shown(empty.board, layer);
        const std::vector<RefPtr<Station>>& stations = empty.board.GetStations();
        for (size_t s = 0; s < stations.size(); ++s) {
            Station& station = *stations[s];
            // The robot at the belt and the stand's picture take nothing; the belt has its own clicks.
            if (station.typeId == Customer::TypeId || dynamic_cast<ConveyorBelt*>(&station) != nullptr ||
                dynamic_cast<ImageStation*>(&station) != nullptr || station.id == "cheftron")
                continue;
            DropsOn(shown, static_cast<int32_t>(s));
        }
        MadeProducts(shown, empty.board);
        if (const ConveyorBelt* belt = BeltOf(empty.board)) {
            for (const std::vector<int32_t>& load : BeltLoads(*belt))
                BeltClicks(load);
        }
    }

private:
    // Every item the station takes, dropped by a click in the middle of what shows of it.
    void DropsOn(const DrawnKitchen& shown, int32_t index)
    {
        KitchenBoard kitchen(data, file, meal);
        Hand hand(kitchen.board);
        Station& station = *kitchen.board.GetStations()[static_cast<size_t>(index)];
        const std::string name = shown.Name(index);
        Point middle;
        if (!shown.Middle(index, middle)) {
            faults.push_back(where + ": nothing of " + name + " shows");
            return;
        }
        if (shown.OwnerAt(middle.x, middle.y) != index)
            faults.push_back(where + ": the middle of " + name + "'s picture " + At(middle.x, middle.y) + " shows " +
                             shown.Name(shown.OwnerAt(middle.x, middle.y)));
        std::vector<RefPtr<Item>> held;
        if (const RefPtr<Item> own = TakeOwnItem(station))
            held.push_back(own);
        for (const int32_t type : TakenTypes(station, std::vector<int32_t>(std::begin(HeldTypes), std::end(HeldTypes))))
            held.emplace_back(CreateItem(type));
        if (held.empty()) {
            faults.push_back(where + ": " + name + " takes none of the items a player carries");
            return;
        }
        // What happens, and to which items.
        std::map<std::string, std::vector<std::string>> outcomes;
        for (const RefPtr<Item>& item : held) {
            const std::string type = ItemTypeText(item->type);
            hand.Away();
            before.Take(layer, station);
            hand.Hold(*item, TakenByMiddle(), middle);
            Station* target = kitchen.board.GetHoveredStation();
            if (target != &station) {
                outcomes["drops it on " + (target != nullptr ? shown.Name(hand.IndexOf(target)) : std::string("nothing"))].push_back(type);
            } else {
                hand.Click(middle);
                hand.Away();
                if (kitchen.board.GetCarriedItem() == item.Get())
                    outcomes["does not drop it"].push_back(type);
                // The robot hovers over its meter before it sinks into its dock.
                else if (dynamic_cast<TipMeter*>(&station) == nullptr && !RestsOn(station))
                    outcomes["puts it off the edge of the station's picture"].push_back(type);
            }
            Undo(kitchen.board, *item, station);
        }
        for (const auto& [outcome, types] : outcomes) {
            std::string list;
            for (size_t i = 0; i < types.size() && i < ListedItems; ++i)
                list += (i == 0 ? "" : ", ") + types[i];
            if (types.size() > ListedItems)
                list += " and " + std::to_string(types.size() - ListedItems) + " more";
            faults.push_back(where + ": holding " + list + " by the middle of the picture, a click in the middle of " + name +
                             "'s picture " + At(middle.x, middle.y) + " " + outcome);
        }
    }

    // What the drop added to the station's picture, drawn now, stands on it: the lowest quarter of
    // the pixels that changed lies mostly on pixels the station drew before.
    bool RestsOn(Station& station)
    {
        after.Take(layer, station);
        std::vector<Point> changed;
        int32_t top = BoardHeight;
        int32_t bottom = -1;
        for (size_t at = 0; at < before.pixels.size(); ++at) {
            if (before.pixels[at] == after.pixels[at])
                continue;
            const Point p(static_cast<int32_t>(at % BoardWidth), static_cast<int32_t>(at / BoardWidth));
            changed.push_back(p);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        if (changed.empty())
            return true;
        const int32_t footTop = bottom + 1 - std::max((bottom - top + 1) / FootprintShare, 1);
        int32_t foot = 0;
        int32_t onStation = 0;
        for (const Point& p : changed) {
            if (p.y < footTop)
                continue;
            ++foot;
            onStation += (before.pixels[static_cast<size_t>(p.y * BoardWidth + p.x)] >> 24) >= SeenAlpha ? 1 : 0;
        }
        return static_cast<float>(onStation) >= FootprintOnStation * static_cast<float>(foot);
    }

    // Back to the empty station: the hand and the station forget the item. A robot or a tray
    // that is back home stays.
    static void Undo(Board& board, Item& item, Station& station)
    {
        if (board.GetCarriedItem() == &item)
            board.SetCarriedItem(nullptr);
        if (dynamic_cast<TipMeter*>(&station) != nullptr || dynamic_cast<TreatStation*>(&station) != nullptr)
            return;
        board.RemoveItemEverywhere(item, true);
        station.Clear();
    }

    // What the kitchen's machines make of what a player carries, and of what they made before (a
    // sundae goes on into the fudge machine): each product, finished in its machine, is taken by
    // a click with an empty hand in the middle of what shows of it.
    void MadeProducts(const DrawnKitchen& shown, Board& board)
    {
        std::vector<int32_t> machines;
        const std::vector<RefPtr<Station>>& stations = board.GetStations();
        for (size_t s = 0; s < stations.size(); ++s) {
            if (stations[s]->typeId != Customer::TypeId && Makes(*stations[s]))
                machines.push_back(static_cast<int32_t>(s));
        }
        std::vector<int32_t> carried(std::begin(HeldTypes), std::end(HeldTypes));
        std::vector<std::set<int32_t>> tried(machines.size());
        std::vector<std::set<std::string>> made(machines.size());
        for (bool more = true; more;) {
            more = false;
            for (size_t m = 0; m < machines.size(); ++m) {
                std::vector<int32_t> fresh;
                for (const int32_t type : carried) {
                    if (tried[m].insert(type).second)
                        fresh.push_back(type);
                }
                for (const int32_t product : ProductsOf(shown.Name(machines[m]), machines[m], fresh, made[m])) {
                    if (std::find(carried.begin(), carried.end(), product) == carried.end()) {
                        carried.push_back(product);
                        more = true;
                    }
                }
            }
        }
    }

    // Puts each of the carried items the machine takes in it and runs it until the product is
    // ready; what is ready as it is put in (a finished product put back) was not made. Each product
    // not met before is clicked. The types of the plain products, which a player carries on.
    std::vector<int32_t> ProductsOf(const std::string& name, int32_t index, const std::vector<int32_t>& carried,
                                    std::set<std::string>& made)
    {
        std::vector<int32_t> plain;
        if (carried.empty())
            return plain;
        KitchenBoard kitchen(data, file, meal);
        Hand hand(kitchen.board);
        Station& station = *kitchen.board.GetStations()[static_cast<size_t>(index)];
        for (const int32_t type : TakenTypes(station, carried)) {
            const RefPtr<Item> item(CreateItem(type));
            item->SetPosition(static_cast<float>(station.x), static_cast<float>(station.y));
            RefPtr<Item> back;
            if (!station.AcceptDrop(*item, false, &back))
                continue;
            RefPtr<Item> product = ReadyItem(station);
            const bool putBack = product.Get() != nullptr;
            for (int32_t tick = 0; tick < MakeTicks && !product; ++tick) {
                station.Update();
                product = ReadyItem(station);
            }
            if (!product) {
                faults.push_back(where + ": " + name + " never finishes what it makes of " + ItemTypeText(type));
                station.Clear();
                continue;
            }
            const std::string text = ProductText(*product);
            if (!putBack && made.insert(text).second) {
                TakenFrom(hand, station, *product, where + ": " + text + " made of " + ItemTypeText(type) + " in " + name);
                if (!product->IsComplex())
                    plain.push_back(product->type);
            }
            kitchen.board.RemoveItemEverywhere(*product, true);
            station.Clear();
        }
        return plain;
    }

    // The product as the kitchen shows it is its pixels that change when it is not drawn; its
    // bubbles and steam are light over it, not what a player aims at. A product without a picture
    // is the food check's to find.
    void TakenFrom(Hand& hand, Station& station, Item& product, const std::string& what)
    {
        const bool effect = product.drawEffect;
        product.drawEffect = false;
        const ItemPixels own = DrawnItem(layer, product);
        DrawKitchen(hand.board, shownWith);
        {
            // Some machines draw what they hold at a place of their own, wherever the item stands.
            const Unseen gone(product);
            DrawKitchen(hand.board, shownWithout);
        }
        product.drawEffect = effect;
        if (own.points.empty())
            return;
        std::vector<Point> shows;
        for (const Point& p : own.points) {
            const size_t at = static_cast<size_t>(p.y * BoardWidth + p.x);
            if (shownWith.GetBits()[at] != shownWithout.GetBits()[at])
                shows.push_back(p);
        }
        if (shows.empty()) {
            faults.push_back(what + " does not show");
            return;
        }
        // The middle may fall between two parts of the picture: the pixel that shows nearest it.
        const Point mean = MeanOf(shows);
        const auto distanceSq = [&mean](const Point& p) {
            return int64_t { p.x - mean.x } * (p.x - mean.x) + int64_t { p.y - mean.y } * (p.y - mean.y);
        };
        const Point middle = *std::min_element(shows.begin(), shows.end(), [&distanceSq](const Point& a, const Point& b) {
            return distanceSq(a) < distanceSq(b);
        });
        // The station offers it there, and the board, which asks every station, hovers it: a left
        // click takes it and a right one serves it.
        const RefPtr<Item> offered = station.TakeItemAt(middle.x, middle.y, true);
        hand.MovePointer(middle);
        Item* hovered = hand.board.GetHoveredItem();
        hand.Away();
        if (offered.Get() == &product && hovered == &product)
            return;
        Item* taken = offered.Get() != &product ? offered.Get() : hovered;
        faults.push_back(what + ": with an empty hand, a click in the middle of what shows of it " + At(middle.x, middle.y) +
                         " takes " + (taken != nullptr ? ProductText(*taken) : std::string("nothing")));
    }

    // A belt filled with the load: a click on any pixel that shows of an item takes that item,
    // and one in the middle of what shows of it, holding an item that combines with it, combines
    // the two.
    void BeltClicks(const std::vector<int32_t>& load)
    {
        KitchenBoard kitchen(data, file, meal);
        Hand hand(kitchen.board);
        ConveyorBelt& belt = *BeltOf(kitchen.board);
        Fill(belt, load);
        const std::vector<RefPtr<Item>> items(belt.GetItems().begin(), belt.GetItems().end());
        MemoryImage all;
        all.Create(BoardWidth, BoardHeight);
        DrawKitchen(kitchen.board, all);
        MemoryImage without;
        without.Create(BoardWidth, BoardHeight);
        // Where each item answers a click (the hit test's alpha), counted over the items.
        std::vector<uint8_t> hits(static_cast<size_t>(BoardWidth * BoardHeight), 0);
        for (const RefPtr<Item>& riding : items) {
            for (const Point& p : DrawnItem(layer, *riding, HitAlpha).points) {
                uint8_t& count = hits[static_cast<size_t>(p.y * BoardWidth + p.x)];
                count = static_cast<uint8_t>(std::min(count + 1, 255));
            }
        }
        for (size_t k = 0; k < items.size(); ++k) {
            Item& item = *items[k];
            // What shows of the item: its pixels that change when it is gone. Where two items
            // overlap, the one drawn in front takes the click, and a soft edge of it may let the
            // other show through: those pixels are left to the hit rule.
            const float x = item.x;
            const float y = item.y;
            const ItemPixels own = DrawnItem(layer, item);
            item.SetPosition(-1000.0f, -1000.0f);
            DrawKitchen(kitchen.board, without);
            item.SetPosition(x, y);
            std::vector<Point> shows;
            for (const Point& p : own.points) {
                const size_t at = static_cast<size_t>(p.y * BoardWidth + p.x);
                if (all.GetBits()[at] != without.GetBits()[at] && hits[at] == 1)
                    shows.push_back(p);
            }
            const std::string what = where + ": " + ItemTypeText(item.type) + " on the belt at " +
                                     At(static_cast<int32_t>(x), static_cast<int32_t>(y));
            if (shows.empty()) {
                faults.push_back(what + " does not show");
                continue;
            }
            Takes(hand, item, shows, what);
            for (const int32_t type : HeldTypes) {
                const RefPtr<Item> held(CreateItem(type));
                RefPtr<Item> combined;
                if (CombineItems(*held, item, true, combined)) {
                    CombinesWith(load, k, type, MeanOf(shows), what);
                    break;
                }
            }
        }
    }

    void Takes(Hand& hand, Item& item, const std::vector<Point>& shows, const std::string& what)
    {
        int32_t missed = 0;
        std::string first;
        for (const Point& p : shows) {
            hand.MovePointer(p);
            Item* hovered = hand.board.GetHoveredItem();
            if (hovered == &item)
                continue;
            if (missed++ == 0)
                first = At(p.x, p.y) + " takes " + (hovered != nullptr ? ItemTypeText(hovered->type) : "nothing");
        }
        if (missed > 0)
            faults.push_back(what + ": a click on its picture at " + first + " (" + std::to_string(missed) + " of its " +
                             std::to_string(shows.size()) + " pixels that show)");
    }

    void CombinesWith(const std::vector<int32_t>& load, size_t k, int32_t type, const Point& middle, const std::string& what)
    {
        KitchenBoard kitchen(data, file, meal);
        Hand hand(kitchen.board);
        ConveyorBelt& belt = *BeltOf(kitchen.board);
        Fill(belt, load);
        const std::vector<RefPtr<Item>> items(belt.GetItems().begin(), belt.GetItems().end());
        if (k >= items.size())
            return;
        const RefPtr<Item> target = items[k];
        const RefPtr<Item> held(CreateItem(type));
        hand.Hold(*held, TakenByMiddle(), middle);
        hand.Click(middle);
        const bool gone = std::none_of(belt.GetItems().begin(), belt.GetItems().end(),
                                       [&target](const RefPtr<Item>& riding) { return riding.Get() == target.Get(); });
        if (kitchen.board.GetCarriedItem() == held.Get() || !gone)
            faults.push_back(what + ": holding " + ItemTypeText(type) +
                             " by the middle of its picture, a click in the middle of what shows of it " + At(middle.x, middle.y) +
                             " does not combine the two");
    }

    std::function<Point(Item&)> TakenByMiddle()
    {
        return [this](Item& item) { return PictureMiddle(layer, item); };
    }

    std::string data;
    std::string file;
    std::string meal;
    std::string where;
    std::vector<std::string>& faults;
    PixelLayer layer;
    StationPicture before;
    StationPicture after;
    // The kitchen with a product and without it.
    MemoryImage shownWith;
    MemoryImage shownWithout;
};

// Shadows are drawn through the level's shadow colour; a player does not click on them.
class ShadowsOff {
public:
    ShadowsOff() : was(HighlightEnabled) { HighlightEnabled = false; }
    ~ShadowsOff() { HighlightEnabled = was; }
    ShadowsOff(const ShadowsOff&) = delete;
    ShadowsOff& operator=(const ShadowsOff&) = delete;

private:
    bool was;
};

} // namespace

std::vector<std::string> FindClickFaults(const std::string& dataFolder, const std::string& layoutFile,
                                         const std::string& define)
{
    std::vector<std::string> faults;
    if (GetItemCombiner().prototypes.empty())
        GetItemCombiner().Init();
    const ShadowsOff shadows;
    ClickCheck(dataFolder, layoutFile, define, faults).Run();
    return faults;
}

std::vector<std::string> CheckKitchenClicks(const std::string& dataFolder)
{
    std::vector<std::string> faults;
    CoordParser coords;
    if (!coords.LoadFile(dataFolder + "levels/Coords.xml", false)) {
        faults.push_back(coords.GetErrorText().ToNarrowString());
        return faults;
    }
    const ItemCoordsTable* previous = GetItemCoordsTable();
    SetItemCoordsTable(&coords.GetTable());
    for (const KitchenFile& kitchen : DistinctKitchens(dataFolder)) {
        for (std::string& fault : FindClickFaults(dataFolder, kitchen.file, kitchen.define))
            faults.push_back(std::move(fault));
    }
    SetItemCoordsTable(previous);
    return faults;
}

} // namespace Vorn::datagen
