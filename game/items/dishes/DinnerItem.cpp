/*
 * Turns a set of dinner parts into a checked, layered and placed plate. IsValid holds the recipe
 * rules and also detects what the plate holds: Classify runs it with classifying set, and it
 * records the features in the flags. UpdateLayers needs those flags, so it classifies first, then
 * adds missing gravies, gives the layers, sorts, and picks pictures from the sorted order. Arrange
 * reads the layers, pictures and fullPlate left by that pass and is right only while they are up
 * to date. SubstituteSources and BoilVegetables link raw vegetables to boiled ones.
 */
#include "game/items/dishes/DinnerItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"

#include <iterator>

namespace Vorn {

namespace {

constexpr int32_t MaxStrips = 3;
constexpr int32_t MaxShrimp = 5;
constexpr int32_t MaxOfOneGrilled = 2;

constexpr int32_t Rolls[] = {ItemType::SplitTopRoll, ItemType::Cornbread, ItemType::Kaiserroll, ItemType::Phouseroll};
constexpr int32_t Grilled[] = {ItemType::ChickenGrilled, ItemType::HamGrilled, ItemType::RibSteakGrilled,
                               ItemType::SalmonGrilled, ItemType::SteakGrilled};
constexpr int32_t GravyBases[] = {ItemType::ChickenGrilled, ItemType::HamGrilled, ItemType::RibSteakGrilled,
                                  ItemType::SteakGrilled, ItemType::PotatoMashed};
constexpr int32_t RawVegetables[] = {ItemType::CarrotsRaw, ItemType::PeasRaw};
constexpr int32_t BoiledVegetables[] = {ItemType::CarrotsBoiled, ItemType::PeasBoiled};
// Parts that may come more than once: the portions counted by the recipes themselves.
constexpr int32_t Repeatable[] = {ItemType::Gravy,          ItemType::ChickenStrip, ItemType::Shrimp,
                                  ItemType::ChickenGrilled, ItemType::HamGrilled,   ItemType::RibSteakGrilled,
                                  ItemType::SalmonGrilled,  ItemType::SteakGrilled};
constexpr int32_t PotatoToppings[] = {ItemType::GreenOnions, ItemType::DinnerCheese, ItemType::BaconBits,
                                      ItemType::PotatoBaked};
constexpr int32_t SingleSides[] = {ItemType::PotatoMashed, ItemType::SteakFries, ItemType::CornCob, ItemType::Parsley};
constexpr int32_t Mains[] = {ItemType::Meatloaf, ItemType::Lasagna};
constexpr int32_t PastaParts[] = {ItemType::DinnerCheese, ItemType::TomatoSauce, ItemType::PastaBoiled};
constexpr int32_t PastaToppings[] = {ItemType::DinnerCheese, ItemType::TomatoSauce};
constexpr int32_t RedMeats[] = {ItemType::ChickenGrilled, ItemType::HamGrilled, ItemType::RibSteakGrilled,
                                ItemType::SteakGrilled};
constexpr TypeSubstitution BoiledForRaw[] = {{ItemType::CarrotsBoiled, ItemType::CarrotsRaw},
                                             {ItemType::PeasBoiled, ItemType::PeasRaw}};

// Holds only while the grilled types stay together in ItemType, from chicken to steak; Grilled has
// to list the same types, as it is used for the counting.
bool IsGrilled(int32_t t)
{
    return t >= ItemType::ChickenGrilled && t <= ItemType::SteakGrilled;
}

bool IsRoll(int32_t t)
{
    return t >= ItemType::SplitTopRoll && t <= ItemType::Phouseroll;
}

struct LayerPlace {
    // False for layers below 10, such as the plate and pasta, which Arrange then stacks instead.
    bool found = false;
    int32_t x = 0;
    int32_t y = 0;
};

// The fixed place of a layer's food on a full plate; two chicken breasts shift the others.
LayerPlace PlaceForLayer(int32_t layer, bool twoChickens)
{
    // Layers are read in bands of ten: 10 to 19 is the side, 20 to 29 the main, 30 to 39 the roll.
    // The first of two chicken breasts has layer 40, so the breasts at layers 40 and 10 stand at
    // (41, 28) and (59, 15), and the roll moves to (24, 15).
    if (layer < 10)
        return {};
    if (layer < 20)
        return twoChickens ? LayerPlace {true, 59, 15} : LayerPlace {true, 41, 12};
    if (layer < 30)
        return {true, 59, 25};
    if (layer < 40)
        return twoChickens ? LayerPlace {true, 24, 15} : LayerPlace {true, 18, 28};
    return twoChickens ? LayerPlace {true, 41, 28} : LayerPlace {true, 18, 28};
}

// The base a gravy picture is poured on.
int32_t GravyBaseFor(int32_t gravyPicture)
{
    switch (gravyPicture) {
    case ItemType::Gravy_Ham:
        return ItemType::HamGrilled;
    case ItemType::Gravy_MashedPotatos:
        return ItemType::PotatoMashed;
    case ItemType::Gravy_RibSteak:
        return ItemType::RibSteakGrilled;
    case ItemType::Gravy_Steak:
        return ItemType::SteakGrilled;
    default:
        return ItemType::ChickenGrilled;
    }
}

float ToFloat(int64_t value)
{
    return static_cast<float>(value);
}

} // namespace

DinnerItem::DinnerItem()
    : ComplexItem(ItemType::Dinner, GetDishTypeSet(ItemType::Dinner))
{
    powerupOffsetY = 10;
}

bool DinnerItem::IsValid()
{
    if (tally.HasDuplicateOutside(Repeatable, static_cast<int32_t>(std::size(Repeatable))))
        return false;
    const int32_t n = tally.total;
    // Raw vegetables travel alone, without even a plate.
    const int32_t raw = CountAmong(RawVegetables);
    // The plate is part of the total, so raw carrots on a plate give raw 1 against n 2 and fail.
    // Returning here also leaves the flags unset, so raw vegetables never make a full plate.
    if (raw > 0)
        return raw == n;
    const int32_t rolls = CountAmong(Rolls);
    if (rolls > 1)
        return false;
    if (classifying && rolls == 1)
        hasRoll = true;

    if (tally.GetCount(ItemType::PastaBoiled) > 0 || tally.GetCount(ItemType::TomatoSauce) > 0) {
        if (classifying)
            isPasta = true;
        if (CountAmong(PastaToppings) > 1)
            return false;
        // The counts reach the total only when nothing else is there: pasta, sauce, a roll and the
        // plate give 2 + 1 + 1 = 4, while gravy added to them makes n 5 and fails.
        return CountAmong(PastaParts) + rolls + tally.GetCount(ItemType::PlateEntree) == n;
    }

    // A potato with its toppings is one side however many there are, and so are boiled carrots
    // with peas; the entries of SingleSides count one by one.
    int32_t sides = (CountAmong(PotatoToppings) > 0 ? 1 : 0) + (CountAmong(BoiledVegetables) > 0 ? 1 : 0) +
                    CountAmong(SingleSides);
    int32_t mains = CountAmong(Mains);
    bool grilled = false;
    for (int32_t t : Grilled) {
        const int32_t count = tally.GetCount(t);
        if (count > MaxOfOneGrilled)
            return false;
        if (count > 0) {
            ++mains;
            grilled = true;
        }
        // A second piece of one grilled meat counts as the side.
        if (count > 1)
            ++sides;
    }
    const int32_t strips = tally.GetCount(ItemType::ChickenStrip);
    const int32_t shrimp = tally.GetCount(ItemType::Shrimp);
    if (strips > MaxStrips || shrimp > MaxShrimp)
        return false;
    // Several strips or shrimp make one main. Two steaks pass with mains 1 and sides 1, but a corn
    // cob beside them makes sides 2 and is refused.
    mains += (strips > 0 ? 1 : 0) + (shrimp > 0 ? 1 : 0);
    if (mains > 1 || sides > 1)
        return false;
    // Each gravy needs a meat or mashed potatoes to pour on.
    if (tally.GetCount(ItemType::Gravy) > CountAmong(GravyBases))
        return false;
    if (tally.GetCount(ItemType::WhipCream) > 0 && !grilled)
        return false;
    if (classifying) {
        hasSides = hasSides || sides > 0;
        hasMain = hasMain || mains > 0;
    }
    return true;
}

void DinnerItem::Classify()
{
    fullPlate = false;
    isPasta = false;
    hasMain = false;
    hasRoll = false;
    hasSides = false;
    classifying = true;
    // The result is dropped: the call is made for the flags IsValid sets on the way. It can raise
    // them but not clear them, hence the reset above, and an early return leaves the remaining
    // ones false.
    static_cast<void>(IsValid());
    classifying = false;
    const int32_t features = (hasRoll ? 1 : 0) + (hasSides ? 1 : 0) + (hasMain ? 1 : 0) + (isPasta ? 1 : 0);
    fullPlate = features >= 2;
}

void DinnerItem::UpdateLayers()
{
    Classify();
    gravyMet = 0;
    grilledMet = false;
    shrimpToShow = tally.GetCount(ItemType::Shrimp);
    const int32_t gravies = tally.GetCount(ItemType::Gravy);
    const int32_t bases = CountAmong(GravyBases);
    if (gravies > 0) {
        // One poured gravy becomes one per base: steak with mashed potatoes and a single gravy has
        // two bases, so one more is appended. A plate without gravy gets none.
        for (int32_t i = gravies; i < bases; ++i)
            AppendNewPart(ItemType::Gravy);
    }
    for (RefPtr<Item>& child : children)
        child->layer = DinnerLayerFor(*child);
    SortChildren();
    // Pictures need the sorted order, since gravy and raw vegetables look at the part before them.
    // The part's type is remembered and not its picture, which may be hidden or changed.
    int32_t previousType = ItemTypeNone;
    for (RefPtr<Item>& child : children) {
        child->SetDisplayType(DinnerDisplayTypeFor(child->type, previousType));
        previousType = child->type;
    }
}

int32_t DinnerItem::DinnerLayerFor(const Item& child)
{
    const int32_t t = child.type;
    if (IsGrilled(t)) {
        // The first grilled piece met is the main and the second takes the side's layer. Two
        // steaks get 20 and 10 and their gravies 21 and 11, so after sorting each gravy directly
        // follows a steak.
        if (grilledMet)
            return 10;
        grilledMet = true;
        return t == ItemType::ChickenGrilled && tally.GetCount(ItemType::ChickenGrilled) >= 2 ? 40 : 20;
    }
    if (IsRoll(t))
        return 30;
    switch (t) {
    case ItemType::PlateEntree:
        return 0;
    case ItemType::CarrotsRaw:
    case ItemType::PastaBoiled:
        return 1;
    case ItemType::TomatoSauce:
    case ItemType::PeasRaw:
        return 2;
    case ItemType::Parsley:
    case ItemType::CornCob:
    case ItemType::SteakFries:
    case ItemType::PeasBoiled:
    case ItemType::PotatoBaked:
    case ItemType::PotatoMashed:
        return 10;
    case ItemType::DinnerCheese:
    case ItemType::CarrotsBoiled:
        return 11;
    case ItemType::GreenOnions:
        return 12;
    case ItemType::BaconBits:
        return 13;
    case ItemType::ChickenStrip:
    case ItemType::Shrimp:
    case ItemType::Lasagna:
    case ItemType::Meatloaf:
        return 20;
    case ItemType::Gravy:
        // Any further gravy goes on the side: with steak at 20 and mashed potatoes at 10, the
        // first gravy gets 21 and the second 11, each straight after its base.
        if (gravyMet++ > 0)
            return 11;
        // The first gravy goes on the meat; salmon takes none.
        if (CountAmong(RedMeats) > 0)
            return 21;
        if (tally.GetCount(ItemType::PotatoMashed) > 0)
            return 11;
        return hasMain ? 11 : 21;
    case ItemType::WhipCream:
        return 22;
    default:
        return 100;
    }
}

int32_t DinnerItem::DinnerDisplayTypeFor(int32_t itemType, int32_t previousType)
{
    switch (itemType) {
    case ItemType::Gravy:
        switch (previousType) {
        case ItemType::PotatoMashed:
            return ItemType::Gravy_MashedPotatos;
        case ItemType::ChickenGrilled:
            return ItemType::Gravy_Chicken;
        case ItemType::HamGrilled:
            return ItemType::Gravy_Ham;
        case ItemType::RibSteakGrilled:
            return ItemType::Gravy_RibSteak;
        case ItemType::SteakGrilled:
            return ItemType::Gravy_Steak;
        default:
            return ItemType::Gravy;
        }
    case ItemType::PlateEntree:
        return ItemType::PlateEntreeBig;
    case ItemType::TomatoSauce:
        return tally.GetCount(ItemType::PastaBoiled) > 0 ? ItemType::PastaTomatoSauce : ItemType::TomatoSauce;
    case ItemType::DinnerCheese:
        if (tally.GetCount(ItemType::PastaBoiled) > 0)
            return ItemTypeNone;
        if (tally.GetCount(ItemType::PotatoBaked) > 0 || tally.GetCount(ItemType::GreenOnions) > 0 ||
            tally.GetCount(ItemType::BaconBits) > 0 || hasMain)
            return ItemType::ShreddedCheese_Potato;
        return ItemType::DinnerCheese;
    case ItemType::CarrotsRaw:
    case ItemType::PeasRaw:
        // One picture shows both raw vegetables.
        return previousType == ItemType::CarrotsRaw || previousType == ItemType::PeasRaw ? ItemTypeNone
                                                                                         : ItemType::CarrotsPeas_Raw;
    case ItemType::Shrimp: {
        // Each shrimp shows the number still left, itself included. With three, the countdown
        // gives 2, 1 and 0, so the pictures are Shrimp2 + 1, Shrimp2 and Shrimp. The types from
        // Shrimp2 to Shrimp5 must stay in sequence, and a call outside the refresh would upset the
        // count.
        --shrimpToShow;
        if (shrimpToShow <= 0)
            return ItemType::Shrimp;
        const int32_t picture = ItemType::Shrimp2 + shrimpToShow - 1;
        return picture > ItemType::Shrimp5 ? ItemType::Shrimp5 : picture;
    }
    case ItemType::BaconBits:
    case ItemType::GreenOnions:
        // A lone topping keeps its own picture; beside any other part except the plate it takes
        // the potato form.
        if (tally.total - tally.GetCount(ItemType::PlateEntree) == 1)
            return itemType;
        return itemType == ItemType::BaconBits ? ItemType::BaconBits_Potato : ItemType::GreenOnions_Potato;
    case ItemType::CarrotsBoiled:
        // Peas sort below carrots and keep their own picture, so the joint picture is put on the
        // carrots that come over them.
        return tally.GetCount(ItemType::PeasBoiled) > 0 ? ItemType::CarrotsPeas : ItemType::CarrotsBoiled;
    case ItemType::PastaBoiled:
        return tally.GetCount(ItemType::DinnerCheese) > 0 ? ItemType::MacNCheese : ItemType::PastaDinnerPlate;
    default:
        return itemType;
    }
}

void DinnerItem::Arrange()
{
    int64_t dx = 0;
    int64_t dy = 0;
    if (fullPlate) {
        const ItemCoords& plate = GetItemCoords(ItemType::PlateEntreeBig);
        dx = -int64_t {plate.ox};
        dy = -int64_t {plate.oy};
    }
    const bool twoChickens = tally.GetCount(ItemType::ChickenGrilled) == 2;
    const ItemCoords& shrimpRecord = GetItemCoords(ItemType::Shrimp);
    const ItemCoords& potato = GetItemCoords(ItemType::PotatoBaked);
    int64_t stackY = 0;
    int32_t stripsPlaced = 0;
    const Item* previous = nullptr;
    for (RefPtr<Item>& child : children) {
        const int32_t t = child->type;
        const int32_t d = child->displayType;
        const ItemCoords& r = GetItemCoords(d);
        const LayerPlace place = PlaceForLayer(child->layer, twoChickens);
        const int64_t px = int64_t {place.x} + r.adjustX;
        const int64_t py = int64_t {place.y} + r.adjustY;
        // Where the plate's fixed place puts a part; the dish's own origin on a stacked plate.
        const int64_t fx = fullPlate ? px + dx : 0;
        const int64_t fy = fullPlate ? py + dy : 0;
        int64_t xo = 0;
        int64_t yo = 0;
        const Item* self = child.Get();

        if (t == ItemType::Gravy && d != ItemType::Gravy) {
            // The gravy's corner keeps its offset from the corner of the base it is poured on.
            const ItemCoords& base = GetItemCoords(GravyBaseFor(d));
            child->SetPosition(ToFloat(int64_t {r.absX} + fx - base.ox + r.ox),
                               ToFloat(int64_t {r.absY} + fy - base.oy + r.oy));
            previous = self;
            continue;
        }
        if (t == ItemType::WhipCream) {
            // Cream rests on top of the part before it, which the loop has already dealt with; its
            // layer of 22 sorts it after the main meat and that meat's gravy.
            if (previous == nullptr)
                child->SetPosition(0.0f, 0.0f);
            else
                child->SetPosition(previous->x,
                                   previous->y - static_cast<float>(GetItemCoords(previous->displayType).height));
            previous = self;
            continue;
        }
        if (d == ItemType::ChickenStrip) {
            const int64_t strips = tally.GetCount(ItemType::ChickenStrip);
            // Fans the strips out around the middle: three get x offsets -7, 0 and 7 and y offsets
            // -4, 0 and 4. With two, the integer division gives x -3 and 4 and y -2 and 2.
            xo = 7 * int64_t {stripsPlaced} - 7 * (strips - 1) / 2;
            yo = 4 * int64_t {stripsPlaced} - 4 * (strips - 1) / 2;
            ++stripsPlaced;
        } else if (d == ItemType::Shrimp) {
            xo = -6;
            yo = 5;
        } else if (d >= ItemType::Shrimp2 && d <= ItemType::Shrimp5) {
            child->SetPosition(ToFloat(int64_t {r.absX} - shrimpRecord.absX - shrimpRecord.ox + fx - 6),
                               ToFloat(int64_t {r.absY} - shrimpRecord.absY - shrimpRecord.oy + fy + 5));
            previous = self;
            continue;
        } else if (d >= ItemType::ShreddedCheese_Potato && d <= ItemType::GreenOnions_Potato) {
            int64_t topX = fx;
            int64_t topY = fy;
            if (tally.GetCount(ItemType::PotatoBaked) > 0) {
                topX -= int64_t {potato.ox} - r.ox;
                topY -= int64_t {potato.oy} - r.oy;
            }
            topX += r.absX;
            topY += r.absY;
            if (d == ItemType::BaconBits_Potato && tally.GetCount(ItemType::GreenOnions) == 0 &&
                tally.GetCount(ItemType::DinnerCheese) == 0)
                topY += 2;
            child->SetPosition(ToFloat(topX), ToFloat(topY));
            previous = self;
            continue;
        } else if (d == ItemTypeNone) {
            // A hidden part is not moved and adds no height, yet it still counts as the previous
            // part.
            previous = self;
            continue;
        }

        // Parts without a fixed place, and those on a plate that is not full, pile upwards: after
        // a first picture 10 high, stackY is -10 for the next part.
        if (fullPlate && place.found) {
            child->SetPosition(ToFloat(px + dx + xo), ToFloat(py + dy + yo));
        } else {
            const int64_t ax = fullPlate ? r.adjustX : 0;
            const int64_t ay = fullPlate ? r.adjustY : 0;
            child->SetPosition(ToFloat(ax + xo), ToFloat(ay + yo + stackY));
            stackY -= r.height;
        }
        previous = self;
    }
}

bool DinnerItem::SubstituteSources(bool queryOnly)
{
    // Both boiled vegetables are needed for a yes; carrots alone count 1 and fail.
    if (queryOnly)
        return CountAmong(BoiledVegetables) > 1;
    return tally.SubstituteWork(BoiledForRaw, static_cast<int32_t>(std::size(BoiledForRaw)));
}

bool DinnerItem::IsRawOnly()
{
    // An empty tally passes too, as 0 equals 0.
    return CountAmong(RawVegetables) == tally.total;
}

void DinnerItem::MarkPart(Item& child)
{
    child.marked = true;
    if (child.type != ItemType::Gravy || tally.GetCount(ItemType::Gravy) <= 1)
        return;
    // UpdateLayers adds gravies to match the bases, so they are treated as one portion and marked
    // together.
    for (RefPtr<Item>& part : children) {
        if (part->type == ItemType::Gravy)
            part->marked = true;
    }
}

void DinnerItem::BoilVegetables()
{
    bool boiled = false;
    for (RefPtr<Item>& child : children) {
        if (child->type == ItemType::CarrotsRaw) {
            child->SetType(ItemType::CarrotsBoiled);
            boiled = true;
        } else if (child->type == ItemType::PeasRaw) {
            child->SetType(ItemType::PeasBoiled);
            boiled = true;
        }
    }
    // Both vegetables change before the rebuild, since IsValid refuses boiled carrots beside raw
    // peas: raw is 1 and n is 2.
    if (boiled)
        Rebuild();
}

ComplexItem* DinnerItem::CreateEmpty()
{
    return new DinnerItem();
}

} // namespace Vorn
