/*
 * Passes drawing, updating and layout on to the items in the inherited child list, which AddChild
 * extends directly. Update and Arrange go straight to the children, while drawing and copying
 * build on the base dish.
 */
#include "game/items/dishes/GroupItem.h"

#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"

#include "VornAppFramework/base/Numeric.h"
#include "VornAppFramework/graphics/Graphics.h"

namespace Vorn {

GroupItem::GroupItem()
    : ComplexItem(ItemType::Group, GetDishTypeSet(ItemType::Group))
{
}

void GroupItem::Draw(Graphics& g)
{
    if (!clipped) {
        ComplexItem::Draw(g);
        return;
    }
    // The pushed state confines the clip to this group; without the pop it would also cut whatever
    // is drawn next.
    g.PushState();
    g.ClipRect(TruncToInt32(static_cast<double>(x) + clipRect.x), TruncToInt32(static_cast<double>(y) + clipRect.y),
               clipRect.width, clipRect.height);
    ComplexItem::Draw(g);
    g.PopState();
}

void GroupItem::Update()
{
    for (RefPtr<Item>& child : children)
        child->Update();
}

void GroupItem::Arrange()
{
    for (RefPtr<Item>& child : children)
        child->Arrange();
}

Item* GroupItem::Clone()
{
    auto* copy = static_cast<GroupItem*>(ComplexItem::Clone());
    // The clip fields belong to this class, so they are carried over here.
    copy->clipped = clipped;
    copy->clipRect = clipRect;
    return copy;
}

ComplexItem* GroupItem::CreateEmpty()
{
    return new GroupItem();
}

void GroupItem::AddChild(Item& item)
{
    children.emplace_back(&item);
}

} // namespace Vorn
