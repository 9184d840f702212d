/*
 * Checks, decorates and lays out a snack tray. UpdateLayers gives each part its snack picture,
 * appends the tray front and dip cups, and sorts; Arrange then fills rows from the sorted order,
 * looking one child ahead to decide where a row ends. The ingredient's type stays unchanged under
 * its display type, so the counting rules and the row logic work on real ingredients. The limits
 * in IsValid match the room in two rows.
 */
#include "game/items/dishes/SnackItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"

namespace Vorn {

namespace {

constexpr int32_t Dips[] = {ItemType::Ketchup, ItemType::Mustard, ItemType::Ranch};
constexpr int32_t SmallSides[] = {ItemType::SmallFries, ItemType::SmallOnionRings, ItemType::SmallCurlyFries};
constexpr int32_t Meats[] = {ItemType::ChickenWing, ItemType::ChickenNugget};
// The toy is listed here so that it takes up a small part's place in the limits of IsValid.
constexpr int32_t Vegetables[] = {ItemType::Celery, ItemType::Carrot, ItemType::SnackToy};

struct DisplayPair {
    int32_t from;
    int32_t to;
};

// The toy has no entry and so keeps its own picture.
constexpr DisplayPair SnackPictures[] = {
    {ItemType::ChickenNugget, ItemType::SnackNugget},
    {ItemType::ChickenWing, ItemType::SnackWing},
    {ItemType::Celery, ItemType::SnackCelery},
    {ItemType::Carrot, ItemType::SnackCarrot},
    {ItemType::SmallFries, ItemType::SnackFries},
    {ItemType::SmallOnionRings, ItemType::SnackOnionRings},
    {ItemType::SmallCurlyFries, ItemType::SnackCurlyFries},
};

// Each dip's cup and the tray's front, drawn over the food.
constexpr DisplayPair Decorations[] = {{ItemType::SnackTray, ItemType::SnackTrayFront},
                                       {ItemType::Ketchup, ItemType::SnackDipKetchup},
                                       {ItemType::Mustard, ItemType::SnackDipMustard},
                                       {ItemType::Ranch, ItemType::SnackDipRanch}};

bool IsSmallPart(int32_t t)
{
    return t == ItemType::SnackToy || t == ItemType::Celery || t == ItemType::Carrot || t == ItemType::SmallFries ||
           t == ItemType::SmallOnionRings || t == ItemType::SmallCurlyFries;
}

bool IsMeat(int32_t t)
{
    return t == ItemType::ChickenNugget || t == ItemType::ChickenWing;
}

bool IsDipCup(int32_t t)
{
    return t == ItemType::SnackDipKetchup || t == ItemType::SnackDipMustard || t == ItemType::SnackDipRanch;
}

} // namespace

int32_t SnackDisplayTypeFor(int32_t itemType)
{
    for (const DisplayPair& pair : SnackPictures) {
        if (pair.from == itemType)
            return pair.to;
    }
    return itemType;
}

SnackItem::SnackItem()
    : ComplexItem(ItemType::Snack, GetDishTypeSet(ItemType::Snack))
{
}

bool SnackItem::IsValid()
{
    const int32_t trays = tally.GetCount(ItemType::SnackTray);
    if (trays > 1)
        return false;
    const int32_t dips = CountAmong(Dips);
    // Food may be gathered without a tray, but a dip needs one, and a second dip is refused even
    // if it is of another kind.
    if (dips > 1 || (dips > 0 && trays == 0))
        return false;
    const int32_t side = CountAmong(SmallSides);
    const int32_t meat = CountAmong(Meats);
    const int32_t small = CountAmong(Vegetables) + side;
    const int32_t toys = tally.GetCount(ItemType::SnackToy);
    // Four small parts or six pieces of meat fill two rows in Arrange, at two and three to a row.
    if (side > 1 || small > 4 || meat > 6)
        return false;
    if (tally.GetCount(ItemType::ChickenWing) > 0 && tally.GetCount(ItemType::ChickenNugget) > 0)
        return false;
    // Several toys only on a tray of toys.
    if (toys >= 2 && small + meat != toys)
        return false;
    // A mixed tray gives each group one row: two carrots with three nuggets pass, three carrots
    // with one nugget do not.
    if (meat > 0 && small > 0 && (small > 2 || meat > 3))
        return false;
    return true;
}

void SnackItem::UpdateLayers()
{
    for (RefPtr<Item>& child : children) {
        child->SetDisplayType(SnackDisplayTypeFor(child->type));
        child->layer = GetItemLayer(child->displayType);
    }
    // Appends to children, so it has to wait until the loop over them is done, and it comes before
    // the sort so that the new parts find their places.
    for (const DisplayPair& pair : Decorations)
        AddDecoration(pair.from, pair.to);
    SortChildren();
}

void SnackItem::AddDecoration(int32_t sourceType, int32_t decorationType)
{
    // The second test keeps repeated calls from adding the same front or cup again.
    if (tally.GetCount(sourceType) == 0 || tally.GetCount(decorationType) != 0)
        return;
    AppendNewPart(decorationType);
    // The loop in UpdateLayers has already passed, so the new part's layer is set here.
    children.back()->layer = GetItemLayer(decorationType);
}

bool SnackItem::HasSmallSide() const
{
    return CountAmong(SmallSides) > 0;
}

void SnackItem::Arrange()
{
    FPoint trayAnchor;
    GetItemOffset(trayAnchor, ItemType::SnackTray);
    // Taking the tray's anchor away turns places on the tray picture into places relative to the
    // dish's position.
    const float tx = -trayAnchor.x;
    const float ty = -trayAnchor.y;
    // Stands in for a dip cup's record when no coordinates table is loaded.
    static const ItemCoords defaults;
    const ItemCoordsTable* table = GetItemCoordsTable();
    int32_t column = 0;
    int32_t row = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        Item& child = *children[i];
        const int32_t t = child.type;
        if (t == ItemType::SnackTray || t == ItemType::SnackTrayFront) {
            child.SetPosition(0.0f, 0.0f);
            continue;
        }
        FPoint adjust;
        GetItemAdjust(adjust, child.displayType);
        const auto c = static_cast<float>(column);
        // Each column step goes 3 left and 1 down. The second nugget of the first row is at column
        // 2, so it stands 6 left of and 2 below the first.
        if (row == 0)
            child.SetPosition(adjust.x + 35.0f - 3.0f * c + tx, adjust.y + c + 18.0f + ty);
        else
            child.SetPosition(adjust.x + 50.0f - 3.0f * c + tx, adjust.y + c + 22.0f + ty);
        const int32_t next = i + 1 < children.size() ? children[i + 1]->type : ItemTypeNone;
        if (IsSmallPart(t)) {
            // Meat after small parts starts a new row even if this one has room. The continue
            // skips the normal column advance, so the next part begins at column 0.
            if (IsMeat(next)) {
                column = 0;
                ++row;
                continue;
            }
            // Small parts take 3 of a row's 6 columns and meat takes 2, so a row wraps after two
            // or three of them.
            column += 3;
        } else if (IsMeat(t)) {
            if (next == ItemType::Celery || next == ItemType::Carrot) {
                column = 0;
                ++row;
                continue;
            }
            column += 2;
        } else if (IsDipCup(t)) {
            const ItemCoords& record = table != nullptr ? table->Get(t) : defaults;
            // Replaces the row place given above with the cup's fixed place from its record; the
            // column does not advance.
            child.SetPosition(static_cast<float>(record.absX) + tx, static_cast<float>(record.absY) + ty);
        }
        if (column >= 6) {
            column = 0;
            ++row;
        }
    }
    // Comes after the loop, which treats dips like any other part and would otherwise overwrite
    // their places.
    if (!children.empty())
        ArrangeDipsOver(*children.front());
}

void SnackItem::GetHotPoint(FPoint& point)
{
    HotPointOf(ItemType::SnackTray, point);
}

ComplexItem* SnackItem::CreateEmpty()
{
    return new SnackItem();
}

} // namespace Vorn
