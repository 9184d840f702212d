#pragma once

#include "game/items/core/IngredientCounts.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

class ItemTypeSet;

// A dish: an item that owns an ordered list of parts (children) and a tally of their types over
// its class's type set. Child positions are relative to the dish's position. After every refresh
// the children are sorted by layer (stable). Abstract: each dish class gives its rules
// (IsValid), its layout (Arrange) and CreateEmpty.
class ComplexItem : public Item {
public:
    // The set is program-wide and not owned; it must outlive the dish.
    ComplexItem(int32_t itemType, const ItemTypeSet* set);
    ~ComplexItem() override;

    // The children in order, translated by the position: all brightened over the dish's glow
    // while it is lit, marked ones through DrawPartTinted, the pointed-out ingredient glowing red
    // in its blink phases; then the power-up icons unless the class draws them itself.
    void Draw(Graphics& g) override;
    // Item's update, then the pointing-out countdown; hovering (highlighted) ends it at once.
    void Update() override;
    // The glow is always made from the whole dish drawn into a picture.
    bool PrepareGlow() override;
    // Any drawn child hits the point, taken into the dish's frame (truncated).
    bool HitTest(int32_t px, int32_t py) override;
    // Also ends the pointing out.
    void StopFlash() override;
    void Refresh() override;
    // Same class, same tally, copies of the children; no refresh runs. Unreferenced.
    Item* Clone() override;
    // The first child's type; ItemTypeNone without children.
    int32_t GetBaseType() override;
    // Union of the drawn children's bounds and the dish's own position, moved by the position.
    void GetBounds(Rect& bounds) const override;
    // The largest reach above the position among the drawn children; 0 without any.
    int32_t GetTopExtent() override;
    // The dish's own price plus every child's.
    int32_t GetPrice() override;
    bool HasName(const std::string& text) override;
    bool IsComplex() override;
    // Same dish type: equal tallies. Otherwise a one-part dish matches the plain item it holds.
    bool Matches(Item& other) override;
    bool IsFlashing() override;

    // A marked child drawn whitened at tintAlpha; nothing while tintAlpha is 0.
    virtual void DrawPartTinted(Graphics& g, Item& child);
    // Whether the tally is an allowed (possibly partial) dish of this class.
    virtual bool IsValid();
    // Gives each child the layer of its display type, then sorts.
    virtual void UpdateLayers();
    // A new empty dish of the same class, unreferenced.
    virtual ComplexItem* CreateEmpty() = 0;
    // What an order of this dish type starts from; CreateEmpty here.
    virtual ComplexItem* CreateForOrder();
    // Offers (queryOnly) or applies a substitution of prepared parts; none here.
    virtual bool SubstituteSources(bool queryOnly);
    // Called after an order dish is filled from a type list; nothing here.
    virtual void FinishBuild();
    // Loads the tally's work counts.
    virtual void LoadWork();
    virtual bool IsRawOnly();
    // Marks the child and stops the white tint.
    virtual void MarkPart(Item& child);

    // Counts the item (a member type, or the whole tally of a dish this set may take in). An
    // absorbed tally may be added part-way on failure.
    bool CountItem(Item& item);
    // Whether the dish with the item in it is valid. With testOnly, or on refusal, the tally is
    // left as it was.
    bool CanAccept(Item& item, bool testOnly);
    // Appends the item (or a dish's children) as parts and takes over its power-ups; refreshes at
    // once unless updates are held. With withTest a refused item changes nothing and gives false;
    // without it the item is always added, counted only when it fits.
    bool AddItem(Item& item, bool withTest);
    // A new plain item of the type, added with the test.
    bool AddNewItem(int32_t itemType, bool withEffect);
    // Appends and counts a new part of the type without test or refresh.
    void AppendNewPart(int32_t itemType);
    // Re-adds every child from scratch so that tally, layers and layout follow changed types.
    void Rebuild();
    void BeginUpdate();
    // Ends one hold (all with force); the last refreshes when something changed.
    void EndUpdate(bool force);
    void SortChildren();
    // Valid until the children change.
    Item* GetFirstChild();
    int32_t GetFirstChildType();
    // The last child of the type; null when none is counted.
    Item* FindLastChildOfType(int32_t itemType);
    // The last child whose type is not an icon in the coordinates; valid until the children change.
    Item* GetTopChild();
    bool HasChild(int32_t itemType, int32_t childVariant);
    // A plain item's type, or any child type of a dish, is counted here.
    bool SharesIngredient(Item& item);
    void ClearChildMarks();
    void SetTintAlpha(int32_t alpha);
    // Turns the first oatmeal bowl into one with milk and rebuilds; false without a bowl.
    bool AddMilkToOatmeal(bool testOnly);
    bool IsHighlightOn() const;
    // Points out the first ingredient this dish has beyond the other, or else the first the other
    // has beyond this one (on the other dish). False when they hold the same.
    bool MarkDifference(ComplexItem& other);
    // Places the dip children in a row, centred about 7 pixels left of the dip icon point of the
    // display type's coordinates record taken at (x, y); the last dip child stands rightmost and
    // the middle one of three 4 pixels higher.
    void ArrangeDips(int32_t dipDisplayType, int32_t atX, int32_t atY);
    // ArrangeDips at the child's display type and position (truncated).
    void ArrangeDipsOver(const Item& child);
    // A dish: MarkDifference. A plain item: points out the first child of another type.
    bool MarkWrongIngredient(Item& item);

    int32_t updateHolds = 0;
    bool drawsPowerups = true;
    IngredientCounts tally;
    int32_t highlightType = ItemTypeNone;
    int32_t highlightTicks = 0;
    bool changed = false;
    std::vector<RefPtr<Item>> children;
    int32_t tintAlpha = 0;

protected:
    // The tally's count summed over a fixed list of types (a type listed twice counts twice).
    template <size_t N>
    int32_t CountAmong(const int32_t (&types)[N]) const
    {
        return tally.SumCounts(types, static_cast<int32_t>(N));
    }

private:
    void RunRefresh();
    void SetHighlight(int32_t itemType);
    // The child the pointing out shows; null when none is drawn.
    Item* FindPointedChild();
    // The item is a dish this one may take whole: same type, or absorbable by the set.
    bool TakesDish(Item& item);
};

// The dish among a and b (a first) points out its wrong ingredient against the other; false when
// neither is a dish.
bool MarkWrongIngredient(Item& a, Item& b);

// Ketchup, mustard and ranch: the dips that stand in a row beside a dish.
bool IsDipType(int32_t itemType);

// The smallest rectangle covering both; an empty rectangle still counts by its corner.
Rect UnionRect(const Rect& a, const Rect& b);

} // namespace Vorn
