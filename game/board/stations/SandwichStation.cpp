/*
 * Runs a table with room for one item. AcceptDrop chooses between placing, combining and swapping,
 * and reports through outHand what the hand is left with; the take and remove methods empty the
 * table again. Apart from Clear, these changes go through SetItem, which replaces the item, ends
 * its flight and moves it to the table. While a flight from LaunchItems lasts, IsBusy returns true
 * and Draw leaves the item to DrawForeground.
 */
#include "game/board/stations/SandwichStation.h"

#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/menu/AvailableItems.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/Image.h"

namespace Vorn {

namespace {

// Where the table picture and its shadow stand for the station at home.
constexpr int32_t TableX = 517;
constexpr int32_t TableY = 352;
constexpr int32_t ShadowX = 504;
constexpr int32_t ShadowY = 416;
constexpr int32_t ShadowAlphaChange = -30;
constexpr int32_t BrightenFull = 64;
constexpr int32_t LaunchTicks = 10;

// Robot and sampler items stay where the robot and the tray put them.
bool IsPlaceable(Item& item)
{
    return item.type != ItemType::Robot && item.type != ItemType::Sampler && item.IsDroppable();
}

} // namespace

SandwichStation::SandwichStation()
{
    homeX = lastX = x = HomeX;
    homeY = lastY = y = HomeY;
}

SandwichStation::~SandwichStation() = default;

void SandwichStation::SetItem(Item* item)
{
    held = item;
    // Runs for a null item too. A flight left over from the former item would make Draw hold back
    // the new one until it ended.
    flights.Clear();
    if (held)
        held->SetPosition(static_cast<float>(x), static_cast<float>(y));
}

void SandwichStation::Update()
{
    Station::Update();
    if (held)
        held->Update();
    flights.Update();
}

bool SandwichStation::Init()
{
    // Draw calls this on each highlighted frame, so the glow is built on the first one that finds
    // the table picture, and the null test keeps later frames from building it again.
    if (!glowImage && IMAGE_CONVEYOR_WORKTABLE != nullptr)
        glowImage = CreateGlowImage(IMAGE_CONVEYOR_WORKTABLE, GetGlowSize());
    return true;
}

bool SandwichStation::GetDropDistance(Item& item, float& distanceSq)
{
    if (!IsPlaceable(item))
        return false;
    return IsWithinDropRadius(item, distanceSq);
}

void SandwichStation::Clear()
{
    held = nullptr;
    flights.Clear();
}

void SandwichStation::Refresh()
{
    if (held && held->type == ItemType::Sandwich)
        held->Arrange();
}

void SandwichStation::LaunchItems()
{
    if (held)
        flights.AddFlight(*held, FPoint(0.0f, 0.0f), FPoint(static_cast<float>(x), static_cast<float>(y)), LaunchTicks);
}

void SandwichStation::DrawForeground(Graphics& g)
{
    flights.Draw(g);
}

bool SandwichStation::IsBusy()
{
    return !flights.IsEmpty();
}

bool SandwichStation::AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand)
{
    if (!IsPlaceable(item))
        return false;
    // The hand may hold the only other reference to the item; it changes below.
    const RefPtr<Item> offered(&item);
    // Read before SetItem changes held: the end of the method has to know whether the result was
    // combined or is a first item.
    const bool hadItem = static_cast<bool>(held);
    RefPtr<Item> result;
    if (hadItem) {
        if (!CombineItems(item, *held, testOnly, result)) {
            if (outHand == nullptr)
                return false;
            // A swap: the table's item goes to the hand, the offered one onto the table.
            RefPtr<Item> former = held;
            if (!testOnly)
                SetItem(&item);
            *outHand = former;
            return true;
        }
    } else {
        result = &item;
    }
    // A test reports the item now on the table, or null for an empty table, and not the combined
    // result.
    if (testOnly) {
        if (outHand != nullptr)
            *outHand = held;
        return true;
    }
    blinkCount = 0;
    SetItem(result.Get());
    if (outHand != nullptr) {
        *outHand = nullptr;
        // A first item stays on the table and the hand is emptied, but a combined item goes to the
        // hand and the table is emptied. Without outHand the combination stays on the table.
        if (hadItem) {
            *outHand = held;
            SetItem(nullptr);
        }
    }
    return true;
}

void SandwichStation::CollectItemTypes(AvailableItems& items)
{
    if (held)
        items.Add(*held);
}

void SandwichStation::CollectItems(std::vector<RefPtr<Item>>& items)
{
    if (held)
        items.push_back(held);
}

RefPtr<Item> SandwichStation::TakeItem(Item& key)
{
    if (held.Get() != &key)
        return RefPtr<Item>();
    // The table may hold the last reference, so a second one is taken before SetItem(nullptr) lets
    // go.
    RefPtr<Item> taken = held;
    SetItem(nullptr);
    return taken;
}

// With peekOnly the item is returned but stays on the table, and a flight goes on.
RefPtr<Item> SandwichStation::TakeItemAt(int32_t px, int32_t py, bool peekOnly)
{
    if (!held || !HitTestItem(held.Get(), px, py))
        return RefPtr<Item>();
    RefPtr<Item> taken = held;
    if (!peekOnly)
        SetItem(nullptr);
    return taken;
}

// The item is compared by identity, and the unnamed flag makes no difference here.
bool SandwichStation::RemoveItem(Item& item, bool)
{
    if (held.Get() != &item)
        return false;
    SetItem(nullptr);
    return true;
}

void SandwichStation::SetPosition(int32_t newX, int32_t newY)
{
    // The base goes first because the held item is then placed from x and y, not from the
    // arguments.
    Station::SetPosition(newX, newY);
    if (held)
        held->SetPosition(static_cast<float>(x), static_cast<float>(y));
}

bool SandwichStation::IsHighlighted() const
{
    return glowHeld || glowCount > 0 || IsBlinkOn();
}

void SandwichStation::Draw(Graphics& g)
{
    const int32_t tableX = TableX + homeOffsetX;
    const int32_t tableY = TableY + homeOffsetY;
    if (IsHighlighted()) {
        if (Init())
            DrawGlowImage(g, glowImage.get(), tableX, tableY);
        if (IMAGE_CONVEYOR_WORKTABLE != nullptr) {
            DrawImageBrightened(g, IMAGE_CONVEYOR_WORKTABLE, tableX, tableY, GetGlowAlpha(BrightenFull), true);
        }
    } else if (alwaysDraw && IMAGE_CONVEYOR_WORKTABLE != nullptr) {
        g.DrawImage(IMAGE_CONVEYOR_WORKTABLE, tableX, tableY);
    }
    // A flying item is drawn by the flights, over the customers.
    if (held && flights.IsEmpty())
        held->Draw(g);
}

void SandwichStation::DrawBackground(Graphics& g)
{
    if (IMAGE_WORKSTATION_SHADOW != nullptr)
        DrawHighlight(g, IMAGE_WORKSTATION_SHADOW, ShadowX + homeOffsetX, ShadowY + homeOffsetY, ShadowAlphaChange);
    if (IMAGE_CONVEYOR_WORKTABLE != nullptr)
        g.DrawImage(IMAGE_CONVEYOR_WORKTABLE, TableX + homeOffsetX, TableY + homeOffsetY);
}

} // namespace Vorn
