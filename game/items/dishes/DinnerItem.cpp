#include "game/items/dishes/DinnerItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"

#include <iterator>

namespace Vorn {

namespace {

constexpr int32_t DinnerType = 252;
constexpr int32_t Gravy = 35;
constexpr int32_t WhipCream = 49;
constexpr int32_t PlateEntree = 58;
constexpr int32_t TomatoSauce = 63;
constexpr int32_t DinnerCheese = 64;
constexpr int32_t CarrotsRaw = 65;
constexpr int32_t PeasRaw = 66;
constexpr int32_t ChickenStrip = 74;
constexpr int32_t Shrimp = 75;
constexpr int32_t Parsley = 76;
constexpr int32_t CornCob = 77;
constexpr int32_t Lasagna = 78;
constexpr int32_t Meatloaf = 79;
constexpr int32_t SteakFries = 80;
constexpr int32_t BaconBits = 89;
constexpr int32_t GreenOnions = 90;
constexpr int32_t CarrotsBoiled = 140;
constexpr int32_t PeasBoiled = 141;
constexpr int32_t PotatoBaked = 142;
constexpr int32_t PotatoMashed = 143;
constexpr int32_t PastaBoiled = 144;
constexpr int32_t ChickenGrilled = 145;
constexpr int32_t HamGrilled = 146;
constexpr int32_t RibSteakGrilled = 147;
constexpr int32_t SalmonGrilled = 148;
constexpr int32_t SteakGrilled = 149;
constexpr int32_t PlateEntreeBig = 183;
constexpr int32_t ShreddedCheesePotato = 204;
constexpr int32_t BaconBitsPotato = 205;
constexpr int32_t GreenOnionsPotato = 206;
constexpr int32_t Shrimp2 = 240;
constexpr int32_t Shrimp5 = 243;
constexpr int32_t MaxStrips = 3;
constexpr int32_t MaxShrimp = 5;
constexpr int32_t MaxOfOneGrilled = 2;

constexpr int32_t Rolls[] = {59, 60, 61, 62};
constexpr int32_t Grilled[] = {ChickenGrilled, HamGrilled, RibSteakGrilled, SalmonGrilled, SteakGrilled};
constexpr int32_t GravyBases[] = {ChickenGrilled, HamGrilled, RibSteakGrilled, SteakGrilled, PotatoMashed};
constexpr int32_t RawVegetables[] = {CarrotsRaw, PeasRaw};
constexpr int32_t BoiledVegetables[] = {CarrotsBoiled, PeasBoiled};
// Parts that may come more than once: the portions counted by the recipes themselves.
constexpr int32_t Repeatable[] = {Gravy,          ChickenStrip,    Shrimp,        ChickenGrilled,
                                  HamGrilled,     RibSteakGrilled, SalmonGrilled, SteakGrilled};
constexpr int32_t PotatoToppings[] = {GreenOnions, DinnerCheese, BaconBits, PotatoBaked};
constexpr int32_t SingleSides[] = {PotatoMashed, SteakFries, CornCob, Parsley};
constexpr int32_t Mains[] = {Meatloaf, Lasagna};
constexpr int32_t PastaParts[] = {DinnerCheese, TomatoSauce, PastaBoiled};
constexpr int32_t PastaToppings[] = {DinnerCheese, TomatoSauce};
constexpr int32_t RedMeats[] = {ChickenGrilled, HamGrilled, RibSteakGrilled, SteakGrilled};
constexpr TypeSubstitution BoiledForRaw[] = {{CarrotsBoiled, CarrotsRaw}, {PeasBoiled, PeasRaw}};

bool IsGrilled(int32_t t)
{
    return t >= ChickenGrilled && t <= SteakGrilled;
}

bool IsRoll(int32_t t)
{
    return t >= 59 && t <= 62;
}

struct LayerPlace {
    bool found = false;
    int32_t x = 0;
    int32_t y = 0;
};

// The fixed place of a layer's food on a full plate; two chicken breasts shift the others.
LayerPlace PlaceForLayer(int32_t layer, bool twoChickens)
{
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
    case 208:
        return HamGrilled;
    case 209:
        return PotatoMashed;
    case 210:
        return RibSteakGrilled;
    case 211:
        return SteakGrilled;
    default:
        return ChickenGrilled;
    }
}

float ToFloat(int64_t value)
{
    return static_cast<float>(value);
}

} // namespace

DinnerItem::DinnerItem()
    : ComplexItem(DinnerType, GetDishTypeSet(DinnerType))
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
    if (raw > 0)
        return raw == n;
    const int32_t rolls = CountAmong(Rolls);
    if (rolls > 1)
        return false;
    if (classifying && rolls == 1)
        hasRoll = true;

    if (tally.GetCount(PastaBoiled) > 0 || tally.GetCount(TomatoSauce) > 0) {
        if (classifying)
            isPasta = true;
        if (CountAmong(PastaToppings) > 1)
            return false;
        return CountAmong(PastaParts) + rolls + tally.GetCount(PlateEntree) == n;
    }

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
    const int32_t strips = tally.GetCount(ChickenStrip);
    const int32_t shrimp = tally.GetCount(Shrimp);
    if (strips > MaxStrips || shrimp > MaxShrimp)
        return false;
    mains += (strips > 0 ? 1 : 0) + (shrimp > 0 ? 1 : 0);
    if (mains > 1 || sides > 1)
        return false;
    // Each gravy needs a meat or mashed potatoes to pour on.
    if (tally.GetCount(Gravy) > CountAmong(GravyBases))
        return false;
    if (tally.GetCount(WhipCream) > 0 && !grilled)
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
    shrimpToShow = tally.GetCount(Shrimp);
    const int32_t gravies = tally.GetCount(Gravy);
    const int32_t bases = CountAmong(GravyBases);
    if (gravies > 0) {
        for (int32_t i = gravies; i < bases; ++i)
            AppendNewPart(Gravy);
    }
    for (RefPtr<Item>& child : children)
        child->layer = DinnerLayerFor(*child);
    SortChildren();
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
        if (grilledMet)
            return 10;
        grilledMet = true;
        return t == ChickenGrilled && tally.GetCount(ChickenGrilled) >= 2 ? 40 : 20;
    }
    if (IsRoll(t))
        return 30;
    switch (t) {
    case PlateEntree:
        return 0;
    case CarrotsRaw:
    case PastaBoiled:
        return 1;
    case TomatoSauce:
    case PeasRaw:
        return 2;
    case Parsley:
    case CornCob:
    case SteakFries:
    case PeasBoiled:
    case PotatoBaked:
    case PotatoMashed:
        return 10;
    case DinnerCheese:
    case CarrotsBoiled:
        return 11;
    case GreenOnions:
        return 12;
    case BaconBits:
        return 13;
    case ChickenStrip:
    case Shrimp:
    case Lasagna:
    case Meatloaf:
        return 20;
    case Gravy:
        if (gravyMet++ > 0)
            return 11;
        // The first gravy goes on the meat; salmon takes none.
        if (CountAmong(RedMeats) > 0)
            return 21;
        if (tally.GetCount(PotatoMashed) > 0)
            return 11;
        return hasMain ? 11 : 21;
    case WhipCream:
        return 22;
    default:
        return 100;
    }
}

int32_t DinnerItem::DinnerDisplayTypeFor(int32_t itemType, int32_t previousType)
{
    switch (itemType) {
    case Gravy:
        switch (previousType) {
        case PotatoMashed:
            return 209;
        case ChickenGrilled:
            return 207;
        case HamGrilled:
            return 208;
        case RibSteakGrilled:
            return 210;
        case SteakGrilled:
            return 211;
        default:
            return Gravy;
        }
    case PlateEntree:
        return PlateEntreeBig;
    case TomatoSauce:
        return tally.GetCount(PastaBoiled) > 0 ? 187 : TomatoSauce;
    case DinnerCheese:
        if (tally.GetCount(PastaBoiled) > 0)
            return ItemTypeNone;
        if (tally.GetCount(PotatoBaked) > 0 || tally.GetCount(GreenOnions) > 0 || tally.GetCount(BaconBits) > 0 ||
            hasMain)
            return ShreddedCheesePotato;
        return DinnerCheese;
    case CarrotsRaw:
    case PeasRaw:
        // One picture shows both raw vegetables.
        return previousType == CarrotsRaw || previousType == PeasRaw ? ItemTypeNone : 185;
    case Shrimp: {
        --shrimpToShow;
        if (shrimpToShow <= 0)
            return Shrimp;
        const int32_t picture = Shrimp2 + shrimpToShow - 1;
        return picture > Shrimp5 ? Shrimp5 : picture;
    }
    case BaconBits:
    case GreenOnions:
        if (tally.total - tally.GetCount(PlateEntree) == 1)
            return itemType;
        return itemType == BaconBits ? BaconBitsPotato : GreenOnionsPotato;
    case CarrotsBoiled:
        return tally.GetCount(PeasBoiled) > 0 ? 184 : CarrotsBoiled;
    case PastaBoiled:
        return tally.GetCount(DinnerCheese) > 0 ? 186 : 188;
    default:
        return itemType;
    }
}

void DinnerItem::Arrange()
{
    int64_t dx = 0;
    int64_t dy = 0;
    if (fullPlate) {
        const ItemCoords& plate = GetItemCoords(PlateEntreeBig);
        dx = -int64_t {plate.ox};
        dy = -int64_t {plate.oy};
    }
    const bool twoChickens = tally.GetCount(ChickenGrilled) == 2;
    const ItemCoords& shrimpRecord = GetItemCoords(Shrimp);
    const ItemCoords& potato = GetItemCoords(PotatoBaked);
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

        if (t == Gravy && d != Gravy) {
            // The gravy's corner keeps its offset from the corner of the base it is poured on.
            const ItemCoords& base = GetItemCoords(GravyBaseFor(d));
            child->SetPosition(ToFloat(int64_t {r.absX} + fx - base.ox + r.ox),
                               ToFloat(int64_t {r.absY} + fy - base.oy + r.oy));
            previous = self;
            continue;
        }
        if (t == WhipCream) {
            if (previous == nullptr)
                child->SetPosition(0.0f, 0.0f);
            else
                child->SetPosition(previous->x,
                                   previous->y - static_cast<float>(GetItemCoords(previous->displayType).height));
            previous = self;
            continue;
        }
        if (d == ChickenStrip) {
            const int64_t strips = tally.GetCount(ChickenStrip);
            xo = 7 * int64_t {stripsPlaced} - 7 * (strips - 1) / 2;
            yo = 4 * int64_t {stripsPlaced} - 4 * (strips - 1) / 2;
            ++stripsPlaced;
        } else if (d == Shrimp) {
            xo = -6;
            yo = 5;
        } else if (d >= Shrimp2 && d <= Shrimp5) {
            child->SetPosition(ToFloat(int64_t {r.absX} - shrimpRecord.absX - shrimpRecord.ox + fx - 6),
                               ToFloat(int64_t {r.absY} - shrimpRecord.absY - shrimpRecord.oy + fy + 5));
            previous = self;
            continue;
        } else if (d >= ShreddedCheesePotato && d <= GreenOnionsPotato) {
            int64_t topX = fx;
            int64_t topY = fy;
            if (tally.GetCount(PotatoBaked) > 0) {
                topX -= int64_t {potato.ox} - r.ox;
                topY -= int64_t {potato.oy} - r.oy;
            }
            topX += r.absX;
            topY += r.absY;
            if (d == BaconBitsPotato && tally.GetCount(GreenOnions) == 0 && tally.GetCount(DinnerCheese) == 0)
                topY += 2;
            child->SetPosition(ToFloat(topX), ToFloat(topY));
            previous = self;
            continue;
        } else if (d == ItemTypeNone) {
            previous = self;
            continue;
        }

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
    if (queryOnly)
        return CountAmong(BoiledVegetables) > 1;
    return tally.SubstituteWork(BoiledForRaw, static_cast<int32_t>(std::size(BoiledForRaw)));
}

bool DinnerItem::IsRawOnly()
{
    return CountAmong(RawVegetables) == tally.total;
}

void DinnerItem::MarkPart(Item& child)
{
    child.marked = true;
    if (child.type != Gravy || tally.GetCount(Gravy) <= 1)
        return;
    for (RefPtr<Item>& part : children) {
        if (part->type == Gravy)
            part->marked = true;
    }
}

void DinnerItem::BoilVegetables()
{
    bool boiled = false;
    for (RefPtr<Item>& child : children) {
        if (child->type == CarrotsRaw) {
            child->SetType(CarrotsBoiled);
            boiled = true;
        } else if (child->type == PeasRaw) {
            child->SetType(PeasBoiled);
            boiled = true;
        }
    }
    if (boiled)
        Rebuild();
}

ComplexItem* DinnerItem::CreateEmpty()
{
    return new DinnerItem();
}

} // namespace Vorn
