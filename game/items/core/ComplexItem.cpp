/*
 * Keeps an ordered list of child parts next to a tally of their types. AddItem updates both:
 * CanAccept or CountItem changes the tally, then the parts are appended, and unless BeginUpdate
 * holds it back the dish is re-sorted and laid out at once. List order is also drawing order, so
 * later children cover earlier ones and searches for the topmost part run backwards. Changing a
 * child's type in place calls for Rebuild, or the tally keeps the old type. MarkDifference and
 * MarkWrongIngredient start a countdown that Update runs down and Draw turns into blinking.
 */
#include "game/items/core/ComplexItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/GameDrawing.h"

#include "VornAppFramework/graphics/Graphics.h"

#include <algorithm>
#include <cstdint>

namespace Vorn {

namespace {

constexpr int32_t HighlightLength = 100;
constexpr int32_t DipSpacing = 15;

// Callers sum in 64 bits and narrow here, so a huge price or coordinate sticks at the int32 limit
// instead of wrapping.
int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

ComplexItem::ComplexItem(int32_t itemType, const ItemTypeSet* set)
    : Item(itemType)
    , tally(set)
{
}

ComplexItem::~ComplexItem() = default;

void ComplexItem::Draw(Graphics& g)
{
    const auto dx = static_cast<int32_t>(x);
    const auto dy = static_cast<int32_t>(y);
    g.Translate(dx, dy);
    Item* pointed = IsHighlightOn() ? FindPointedChild() : nullptr;
    if (pointed != nullptr) {
        // A marked child would go to DrawPartTinted, which draws nothing at alpha 0; clearing the
        // mark sends it through its own Draw.
        pointed->marked = false;
        pointed->isPart = false;
        pointed->flashOn = true;
    }
    if (highlighted || flashOn) {
        if (PrepareGlow() && glowImage) {
            // The hit rectangle is in board pixels; the drawing is already moved to the dish.
            Rect hit;
            GetHitRect(hit);
            DrawGlow(g, glowImage.get(), hit.x - dx, hit.y - dy, GetGlowSize(), flashOn, 255);
        }
        for (const RefPtr<Item>& child : children) {
            // The dish's hover state is lent to each child for this one draw and then put back.
            const bool wasHighlighted = child->highlighted;
            child->highlighted = true;
            child->Draw(g);
            child->highlighted = wasHighlighted;
        }
    } else {
        for (const RefPtr<Item>& child : children) {
            if (child->marked)
                DrawPartTinted(g, *child);
            else
                child->Draw(g);
        }
    }
    if (pointed != nullptr) {
        pointed->isPart = true;
        pointed->marked = false;
        pointed->flashOn = false;
    }
    g.Translate(-dx, -dy);
    // Runs after the translation is undone, so the icons are drawn in the caller's coordinates,
    // not the dish's.
    if (drawsPowerups)
        DrawPowerups(g);
}

Item* ComplexItem::FindPointedChild()
{
    const auto fits = [this](const RefPtr<Item>& child) {
        return child->type == highlightType && child->displayType != ItemTypeNone;
    };
    // Shrimp come in a row and the first one is pointed at; for anything else the topmost.
    if (highlightType == ItemType::Shrimp) {
        const auto found = std::find_if(children.begin(), children.end(), fits);
        return found != children.end() ? found->Get() : nullptr;
    }
    // Children are drawn in list order, so the last match is the one on top.
    const auto found = std::find_if(children.rbegin(), children.rend(), fits);
    return found != children.rend() ? found->Get() : nullptr;
}

void ComplexItem::DrawPartTinted(Graphics& g, Item& child)
{
    if (tintAlpha <= 0)
        return;
    g.SetColorizeImages(true);
    g.SetColor(Color(255, 255, 255, tintAlpha));
    child.Draw(g);
    g.SetColorizeImages(false);
}

bool ComplexItem::PrepareGlow()
{
    return RenderGlowImage();
}

int32_t ComplexItem::GetPrice()
{
    int64_t price = Item::GetPrice();
    // The qualified call bypasses overrides, so a child adds only the base item's price, whatever
    // its class.
    for (const RefPtr<Item>& child : children)
        price += child->Item::GetPrice();
    return ClampToInt32(price);
}

void ComplexItem::Update()
{
    Item::Update();
    if (highlightTicks > 0)
        highlightTicks = highlighted ? 0 : highlightTicks - 1;
}

bool ComplexItem::HitTest(int32_t px, int32_t py)
{
    // Subtracted as float and then truncated toward zero: with x at 10.5, a px of 10 gives -0.5
    // and becomes 0.
    const auto localX = static_cast<int32_t>(static_cast<float>(px) - x);
    const auto localY = static_cast<int32_t>(static_cast<float>(py) - y);
    for (const RefPtr<Item>& child : children) {
        if (child->displayType != ItemTypeNone && child->HitTest(localX, localY))
            return true;
    }
    return false;
}

void ComplexItem::StopFlash()
{
    Item::StopFlash();
    highlightTicks = 0;
    highlightType = ItemTypeNone;
}

void ComplexItem::Refresh()
{
    // Unlike RunRefresh, this keeps the current layers and child order and only redoes the layout.
    ReleaseGlow();
    Arrange();
}

Item* ComplexItem::Clone()
{
    ComplexItem* copy = CreateEmpty();
    CopyStateTo(*copy);
    // The tally is copied whole because the children below are pushed straight into the list,
    // bypassing the counting in AddItem.
    copy->tally = tally;
    for (const RefPtr<Item>& child : children) {
        RefPtr<Item> part(child->Clone());
        // A plain item's copy does not carry its layer; the copy's next sort must keep this order.
        part->layer = child->layer;
        copy->children.push_back(part);
    }
    return copy;
}

int32_t ComplexItem::GetBaseType()
{
    return GetFirstChildType();
}

void ComplexItem::GetBounds(Rect& bounds) const
{
    // The union starts from the dish's own origin, so one child at (10, 10) sized 20 by 20 gives
    // (0, 0, 30, 30) before the move, not the child's rectangle alone.
    Rect result;
    for (const RefPtr<Item>& child : children) {
        if (child->displayType == ItemTypeNone)
            continue;
        Rect childBounds;
        child->GetBounds(childBounds);
        result = UnionRect(result, childBounds);
    }
    result.x = ClampToInt32(int64_t {result.x} + static_cast<int32_t>(x));
    result.y = ClampToInt32(int64_t {result.y} + static_cast<int32_t>(y));
    bounds = result;
}

int32_t ComplexItem::GetTopExtent()
{
    bool found = false;
    int32_t extent = 0;
    for (const RefPtr<Item>& child : children) {
        if (child->displayType == ItemTypeNone)
            continue;
        // A child lying above the origin has a negative y, which adds to its reach: extent 30 at y
        // -12 gives 42. The found flag lets a negative reach stand, so a sole child with extent 30
        // at y 50 gives -20 rather than 0.
        const auto reach = static_cast<int32_t>(static_cast<float>(child->GetTopExtent()) - child->y);
        extent = found ? std::max(extent, reach) : reach;
        found = true;
    }
    return extent;
}

bool ComplexItem::HasName(const std::string& text)
{
    if (Item::HasName(text))
        return true;
    return std::any_of(children.begin(), children.end(),
                       [&text](const RefPtr<Item>& child) { return child->Item::HasName(text); });
}

bool ComplexItem::IsComplex()
{
    return true;
}

bool ComplexItem::Matches(Item& other)
{
    // Equal types settle the answer here; the one-part rule below is not tried for them.
    if (other.type == type) {
        // A plain item may carry a dish type (an order's group item); it holds no tally to match.
        return other.IsComplex() && tally.Equals(static_cast<ComplexItem&>(other).tally);
    }
    return children.size() == 1 && children.front()->type == other.type;
}

bool ComplexItem::IsFlashing()
{
    return flashOn || IsHighlightOn();
}

bool ComplexItem::IsValid()
{
    // The default refuses everything: without an override CanAccept takes nothing, and only
    // untested adds succeed.
    return false;
}

void ComplexItem::UpdateLayers()
{
    for (RefPtr<Item>& child : children)
        child->layer = GetItemLayer(child->displayType);
    SortChildren();
}

ComplexItem* ComplexItem::CreateForOrder()
{
    return CreateEmpty();
}

bool ComplexItem::SubstituteSources(bool /*queryOnly*/)
{
    return false;
}

void ComplexItem::FinishBuild() {}

void ComplexItem::LoadWork()
{
    tally.LoadWork();
}

bool ComplexItem::IsRawOnly()
{
    return false;
}

void ComplexItem::MarkPart(Item& child)
{
    child.marked = true;
    // With the alpha at 0 the marked part disappears from the unlit drawing until SetTintAlpha
    // gives a positive value. The alpha is shared by all marked children of the dish.
    tintAlpha = 0;
}

bool ComplexItem::TakesDish(Item& item)
{
    // Has to come first: callers cast the item to ComplexItem as soon as this method returns true.
    if (!item.IsComplex())
        return false;
    const ItemTypeSet* set = tally.GetTypeSet();
    return item.type == type || (set != nullptr && set->CanAbsorb(item.type));
}

bool ComplexItem::CountItem(Item& item)
{
    // Membership in the set is tested before TakesDish, so a member type counts as a single entry.
    // CanAccept tests in the same order; if the two differed, tested and untested adds would count
    // the same item differently.
    const ItemTypeSet* set = tally.GetTypeSet();
    if (set != nullptr && set->Contains(item.type)) {
        tally.Add(item.type);
        return true;
    }
    if (TakesDish(item))
        return tally.AddCounts(static_cast<ComplexItem&>(item).tally);
    return false;
}

bool ComplexItem::CanAccept(Item& item, bool testOnly)
{
    const ItemTypeSet* set = tally.GetTypeSet();
    if (set != nullptr && set->Contains(item.type)) {
        // IsValid takes no argument and judges the dish as it stands, so the item is counted first
        // and taken out again on a test or a refusal.
        tally.Add(item.type);
        const bool ok = IsValid();
        if (testOnly || !ok)
            tally.Remove(item.type);
        return ok;
    }
    if (TakesDish(item)) {
        // AddCounts can fail part-way, so the undo goes back to a snapshot instead of subtracting
        // the other tally.
        tally.SaveCounts();
        bool ok = tally.AddCounts(static_cast<ComplexItem&>(item).tally);
        if (ok)
            ok = IsValid();
        if (testOnly || !ok)
            tally.RestoreCounts();
        return ok;
    }
    return false;
}

bool ComplexItem::AddItem(Item& item, bool withTest)
{
    if (withTest) {
        // With testOnly false a successful CanAccept has already counted the item; calling
        // CountItem as well would count it twice.
        if (!CanAccept(item, false))
            return false;
    } else {
        static_cast<void>(CountItem(item));
    }
    if (item.IsComplex()) {
        // Copy first: a dish added to itself would otherwise grow the list being walked.
        const std::vector<RefPtr<Item>> parts = static_cast<ComplexItem&>(item).children;
        for (const RefPtr<Item>& part : parts) {
            // The parts are shared by reference, not cloned, and the source dish's list is not
            // emptied here. Until the source lets go of them, moving or marking a part shows in
            // both dishes.
            part->isPart = true;
            part->marked = false;
            children.push_back(part);
        }
    } else {
        item.isPart = true;
        item.marked = false;
        children.emplace_back(&item);
    }
    changed = true;
    MergePowerupsFrom(item);
    // Under a hold the new parts stay unsorted and unplaced; the changed flag tells EndUpdate to
    // catch up.
    if (updateHolds == 0) {
        ReleaseGlow();
        UpdateLayers();
        Arrange();
    }
    return true;
}

bool ComplexItem::AddNewItem(int32_t itemType, bool withEffect)
{
    RefPtr<Item> item(CreateItem(itemType));
    if (!item)
        return false;
    if (withEffect)
        item->CreateEffect();
    return AddItem(*item, true);
}

// Leaves the changed flag alone, so a following EndUpdate does not refresh on account of this
// part. It stays at the end of the list, unplaced, until something else refreshes the dish.
void ComplexItem::AppendNewPart(int32_t itemType)
{
    RefPtr<Item> part(CreateItem(itemType));
    if (!part)
        return;
    part->isPart = true;
    part->marked = false;
    children.push_back(part);
    tally.Add(itemType);
}

void ComplexItem::Rebuild()
{
    std::vector<RefPtr<Item>> parts;
    // The local list keeps the parts alive while the dish is emptied. They are added back
    // untested, since a half-filled dish may not be valid, and under a hold, so that many parts
    // cost one refresh. A child that is itself a dish is replaced by its own parts.
    parts.swap(children);
    tally.Clear();
    ReleaseGlow();
    BeginUpdate();
    for (const RefPtr<Item>& part : parts)
        AddItem(*part, false);
    EndUpdate(false);
}

void ComplexItem::BeginUpdate()
{
    ++updateHolds;
}

void ComplexItem::EndUpdate(bool force)
{
    // Force works even with no hold open, since the count is set to 1 and then drops to 0. Without
    // force, the early return keeps an unmatched call from taking the count to -1.
    if (force)
        updateHolds = 1;
    else if (updateHolds == 0)
        return;
    --updateHolds;
    if (updateHolds == 0 && changed) {
        changed = false;
        RunRefresh();
    }
}

void ComplexItem::RunRefresh()
{
    ReleaseGlow();
    // Sorting comes before Arrange because placement can depend on list order, as it does in
    // ArrangeDips.
    UpdateLayers();
    Arrange();
}

void ComplexItem::SortChildren()
{
    // An insertion sort, stable as the layers demand: a dish holds a few parts, and
    // std::stable_sort would allocate its buffer on every refresh.
    for (size_t i = 1; i < children.size(); ++i) {
        RefPtr<Item> moving = std::move(children[i]);
        size_t at = i;
        // The strict comparison stops at an equal layer, which keeps the sort stable: layers 2, 1,
        // 1 become 1, 1, 2 with both 1s in their old order.
        for (; at > 0 && moving->layer < children[at - 1]->layer; --at)
            children[at] = std::move(children[at - 1]);
        children[at] = std::move(moving);
    }
}

Item* ComplexItem::GetFirstChild()
{
    return children.empty() ? nullptr : children.front().Get();
}

int32_t ComplexItem::GetFirstChildType()
{
    return children.empty() ? ItemTypeNone : children.front()->type;
}

Item* ComplexItem::FindLastChildOfType(int32_t itemType)
{
    // A child added untested and left uncounted is therefore not found, even though it is in the
    // list.
    if (tally.GetCount(itemType) == 0)
        return nullptr;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->type == itemType)
            return it->Get();
    }
    return nullptr;
}

Item* ComplexItem::GetTopChild()
{
    static const ItemCoords defaults;
    const ItemCoordsTable* table = GetItemCoordsTable();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const ItemCoords& record = table != nullptr ? table->Get((*it)->type) : defaults;
        if (!record.icon)
            return it->Get();
    }
    return nullptr;
}

bool ComplexItem::HasChild(int32_t itemType, int32_t childVariant)
{
    return std::any_of(children.begin(), children.end(), [&](const RefPtr<Item>& child) {
        return child->type == itemType && child->variant == childVariant;
    });
}

bool ComplexItem::SharesIngredient(Item& item)
{
    if (!item.IsComplex())
        return tally.GetCount(item.type) > 0;
    const auto& parts = static_cast<ComplexItem&>(item).children;
    return std::any_of(parts.begin(), parts.end(),
                       [this](const RefPtr<Item>& part) { return tally.GetCount(part->type) > 0; });
}

void ComplexItem::ClearChildMarks()
{
    for (RefPtr<Item>& child : children)
        child->marked = false;
}

void ComplexItem::SetTintAlpha(int32_t alpha)
{
    tintAlpha = alpha;
}

bool ComplexItem::AddMilkToOatmeal(bool testOnly)
{
    if (tally.GetCount(ItemType::OatmealBowl) < 1)
        return false;
    if (testOnly)
        return true;
    for (RefPtr<Item>& child : children) {
        if (child->type == ItemType::OatmealBowl) {
            child->SetType(ItemType::OatmealMilkBowl);
            break;
        }
    }
    // The tally still counts the plain bowl at this point; re-adding the children counts their
    // current types.
    Rebuild();
    return true;
}

bool ComplexItem::IsHighlightOn() const
{
    // The countdown is cut into 20-tick phases, lit when the quotient is even. From 100 it is dark
    // for one tick (100 / 20 = 5), lit from 99 to 80, 59 to 40 and 19 to 1, and dark between.
    return highlightTicks >= 1 && (highlightTicks / 20) % 2 == 0;
}

void ComplexItem::SetHighlight(int32_t itemType)
{
    highlightType = itemType;
    // ItemTypeNone switches the pointing out off, so MarkDifference can pass on its result
    // unchecked.
    highlightTicks = itemType == ItemTypeNone ? 0 : HighlightLength;
}

bool ComplexItem::MarkDifference(ComplexItem& other)
{
    tally.LoadWork();
    other.tally.LoadWork();
    // Success leaves this dish's surplus in the work counts, and its first type blinks here. On
    // failure the missing type blinks on the other dish, and any surplus here goes unreported.
    if (tally.TakeWork(other.tally, true)) {
        const int32_t extra = tally.FirstWorkType();
        SetHighlight(extra);
        return extra != ItemTypeNone;
    }
    const int32_t missing = tally.missingType;
    other.SetHighlight(missing);
    return missing != ItemTypeNone;
}

bool ComplexItem::MarkWrongIngredient(Item& item)
{
    if (item.IsComplex())
        return MarkDifference(static_cast<ComplexItem&>(item));
    // Only types are compared, not amounts: against plain ketchup, a dish of ketchup and mustard
    // points out the mustard, while two ketchups or an empty dish give false.
    for (const RefPtr<Item>& child : children) {
        if (child->type != item.type) {
            SetHighlight(child->type);
            return true;
        }
    }
    return false;
}

void ComplexItem::ArrangeDips(int32_t dipDisplayType, int32_t atX, int32_t atY)
{
    const int32_t n =
        tally.GetCount(ItemType::Ranch) + tally.GetCount(ItemType::Mustard) + tally.GetCount(ItemType::Ketchup);
    if (n <= 0)
        return;
    static const ItemCoords defaults;
    const ItemCoordsTable* table = GetItemCoordsTable();
    const ItemCoords& record = table != nullptr ? table->Get(dipDisplayType) : defaults;
    const int64_t rowWidth = int64_t {DipSpacing} * n;
    // This is the rightmost place, and the loop steps left from it. Relative to the icon point,
    // three dips stand at 8, -7 and -22 (45 - 22 - 15 = 8), two at 0 and -15, and one at -7.
    int64_t dipX = int64_t {atX} + record.condimentIconX + (rowWidth - rowWidth / 2) - DipSpacing;
    const int64_t rowY = int64_t {atY} + record.condimentIconY - 8;
    int32_t placed = 0;
    for (auto it = children.rbegin(); it != children.rend() && placed < n; ++it) {
        if (!IsDipType((*it)->type))
            continue;
        ++placed;
        const int64_t dipY = (n == 3 && placed == 2) ? rowY - 4 : rowY;
        (*it)->SetPosition(static_cast<float>(ClampToInt32(dipX)), static_cast<float>(ClampToInt32(dipY)));
        dipX -= DipSpacing;
    }
}

void ComplexItem::ArrangeDipsOver(const Item& child)
{
    // Reads the child's current position, so the child has to be placed before its dips.
    ArrangeDips(child.displayType, static_cast<int32_t>(child.x), static_cast<int32_t>(child.y));
}

bool MarkWrongIngredient(Item& a, Item& b)
{
    // When both are dishes, a runs the comparison, though the blinking may still end up on b.
    if (a.IsComplex())
        return static_cast<ComplexItem&>(a).MarkWrongIngredient(b);
    if (b.IsComplex())
        return static_cast<ComplexItem&>(b).MarkWrongIngredient(a);
    return false;
}

bool IsDipType(int32_t itemType)
{
    // ArrangeDips counts these same three types for its row length. A type added only here would
    // use up a place meant for another dip.
    return itemType == ItemType::Ketchup || itemType == ItemType::Mustard || itemType == ItemType::Ranch;
}

Rect UnionRect(const Rect& a, const Rect& b)
{
    const int64_t left = std::min(a.x, b.x);
    const int64_t top = std::min(a.y, b.y);
    // Edges are summed in 64 bits because x plus width can pass the int32 range; only the
    // resulting size is saturated.
    const int64_t right = std::max(int64_t {a.x} + a.width, int64_t {b.x} + b.width);
    const int64_t bottom = std::max(int64_t {a.y} + a.height, int64_t {b.y} + b.height);
    return Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), ClampToInt32(right - left),
                ClampToInt32(bottom - top));
}

} // namespace Vorn
