/*
 * Places an item by its anchor point and derives the picture corner, click bounds and pixel hits
 * from the picture of displayType, which may differ from the type that identifies the item. Update
 * runs once per tick and counts down the flash and powerup levels that other methods start.
 * powerupCount has to equal the number of positive powerupLevels, because Update, GetHitRect and
 * the powerup copying methods use it to skip the array. Methods that change displayType first drop
 * glowImage through ReleaseGlow.
 */
#include "game/items/Item.h"

#include "VornAppFramework/base/Numeric.h"
#include "game/items/ItemPlacement.h"
#include "game/items/ItemTypes.h"

#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstdint>

namespace Vorn {

// While this is false, GetBounds widens small pictures to 40 pixels; while true it reports their
// real size. It is shared by all items, so change it only for a short scope.
bool ExactItemBounds = false;

namespace {

constexpr int32_t MinimumClickSize = 40;
constexpr int32_t FlashTicks = 100;
constexpr int32_t PowerupRowHeight = 30;
constexpr uint32_t HitAlphaThreshold = 32;

// The sum has to be formed in 64 bits by the caller; a result beyond the 32-bit range then
// saturates instead of wrapping.
int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The picture's top-left corner when the anchor of type sits on (x, y), each coordinate truncated.
Point TopLeftAt(float x, float y, int32_t type)
{
    FPoint anchor;
    GetItemOffset(anchor, type);
    return Point(TruncToInt32(static_cast<double>(x - anchor.x)), TruncToInt32(static_cast<double>(y - anchor.y)));
}

bool IsSlot(int32_t slot)
{
    return slot >= 0 && slot < PowerupSlotCount;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Restores ExactItemBounds on every way out of the scope.
class ExactBoundsScope {
public:
    // The earlier value is saved rather than assumed false, so a scope opened while exact bounds
    // are already on leaves them on when it closes.
    ExactBoundsScope() : saved(ExactItemBounds) { ExactItemBounds = true; }
    ~ExactBoundsScope() { ExactItemBounds = saved; }
    ExactBoundsScope(const ExactBoundsScope&) = delete;
    ExactBoundsScope& operator=(const ExactBoundsScope&) = delete;

private:
    bool saved = false;
};

} // namespace

// An invalid type becomes ItemTypeNone here, whereas CreateItem answers null for it.
Item::Item(int32_t itemType)
    : displayType(IsItemType(itemType) ? itemType : ItemTypeNone)
    , type(IsItemType(itemType) ? itemType : ItemTypeNone)
{
}

Item::~Item() = default;

Item* CreateItem(int32_t type)
{
    return IsItemType(type) ? new Item(type) : nullptr;
}

void Item::GetPos(FPoint& pos) const
{
    pos = FPoint(x, y);
}

void Item::GetRect(Rect& rect) const
{
    GetHitRect(rect);
}

void Item::MoveTo(float newX, float newY)
{
    SetPosition(newX, newY);
}

void Item::SetPosition(float newX, float newY)
{
    x = newX;
    y = newY;
}

void Item::Update()
{
    ++age;
    if (effect)
        effect->Update();
    // A part still ages and runs its effect, but its flash and powerup countdowns stand still.
    if (isPart)
        return;

    // StartFlash sets only the counter, so the light first comes on here: 100 drops to 99, 99 / 20
    // is 4, and the item stays lit down to 80. At 79 the quotient is 3 and it goes dark.
    if (flashTicks > 0) {
        --flashTicks;
        // Lit while the countdown / 20 is even, so a flash of 100 blinks three times and ends dark.
        flashOn = flashTicks != 0 && (flashTicks / 20) % 2 == 0;
    }

    if (powerupCount > 0) {
        if (powerupBlink != 0)
            --powerupBlink;
        for (int32_t& level : powerupLevels) {
            if (level <= 0)
                continue;
            // A level is the number of ticks left. The count falls in the same step as the level
            // reaches zero, which keeps the two in agreement.
            if (--level == 0) {
                --powerupCount;
                ReleaseGlow();
            }
        }
    }
}

void Item::Arrange() {}

// Item's own GetBaseType returns type, so the second comparison can add a match only where a
// derived class reports a different base.
bool Item::IsSameKind(Item& other)
{
    return type == other.type || GetBaseType() == other.GetBaseType();
}

bool Item::HitTest(int32_t px, int32_t py)
{
    // Only a decoded picture has pixels; an unloaded one (an empty Image) is never hit.
    auto* picture = dynamic_cast<MemoryImage*>(GetItemTypeImage(displayType));
    if (picture == nullptr)
        return false;
    const Point topLeft = TopLeftAt(x, y, displayType);
    // Subtracting in 64 bits keeps extreme coordinates from overflowing before the range check
    // that guards the pixel read.
    const int64_t dx = int64_t {px} - topLeft.x;
    const int64_t dy = int64_t {py} - topLeft.y;
    if (dx < 0 || dy < 0 || dx >= picture->GetWidth() || dy >= picture->GetHeight())
        return false;
    const uint32_t colour = GetImagePixel(*picture, static_cast<int>(dx), static_cast<int>(dy));
    // The top byte is the alpha. The comparison is strict, so 32 misses and 33 hits.
    return (colour >> 24) > HitAlphaThreshold;
}

void Item::StopFlash()
{
    flashTicks = 0;
    flashOn = false;
}

bool Item::ContainsPoint(int32_t px, int32_t py)
{
    Rect bounds;
    GetBounds(bounds);
    return bounds.x <= px && int64_t {px} < int64_t {bounds.x} + bounds.width && bounds.y <= py &&
           int64_t {py} < int64_t {bounds.y} + bounds.height;
}

void Item::Refresh() {}

// The type travels through the constructor because CopyStateTo leaves it alone. Age, flash, name
// and coordSet are not carried over.
Item* Item::Clone()
{
    auto* copy = new Item(type);
    CopyStateTo(*copy);
    return copy;
}

void Item::ReleaseGlow()
{
    glowImage.reset();
}

int32_t Item::GetBaseType()
{
    return type;
}

void Item::GetBounds(Rect& bounds) const
{
    const Image* picture = GetItemTypeImage(displayType);
    int32_t width = picture != nullptr ? picture->GetWidth() : 0;
    int32_t height = picture != nullptr ? picture->GetHeight() : 0;
    const Point topLeft = TopLeftAt(x, y, displayType);
    int32_t left = topLeft.x;
    int32_t top = topLeft.y;
    if (!ExactItemBounds) {
        if (width < MinimumClickSize) {
            // Half of the missing width goes to the left: a picture 25 wide moves left by (40 -
            // 25) / 2 = 7, leaving 8 extra pixels on the right.
            left = ClampToInt32(int64_t {left} - (MinimumClickSize - width) / 2);
            width = MinimumClickSize;
        }
        if (height < MinimumClickSize) {
            top = ClampToInt32(int64_t {top} - (MinimumClickSize - height) / 2);
            height = MinimumClickSize;
        }
    }
    bounds = Rect(left, top, width, height);
}

int32_t Item::GetTopExtent()
{
    FPoint anchor;
    GetItemOffset(anchor, displayType);
    return TruncToInt32(static_cast<double>(anchor.y));
}

// Only A to Z are folded; other bytes must match exactly. The size check comes first because
// std::equal reads name for the whole length of text.
bool Item::HasName(const std::string& text)
{
    return text.size() == name.size() &&
           std::equal(text.begin(), text.end(), name.begin(),
                      [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

bool Item::IsComplex()
{
    return false;
}

bool Item::Matches(Item& other)
{
    return type == other.type;
}

bool Item::IsFlashing()
{
    return flashOn;
}

bool Item::IsDroppable()
{
    return true;
}

// An empty onlyIfSet applies the set unconditionally. True means that the picture changed; a false
// result can still have stored the new coordSet.
bool Item::SetCoordSet(const std::string& set, const std::string& onlyIfSet)
{
    if (!onlyIfSet.empty() && onlyIfSet != coordSet)
        return false;
    coordSet = set;
    int32_t display = CoordsLookup(coordSet, type);
    // The assignment comes from the coordinates file; a value that names no type keeps the type's
    // own picture rather than indexing past the placement records.
    if (!IsItemType(display))
        display = type;
    if (display == displayType)
        return false;
    ReleaseGlow();
    displayType = display;
    return true;
}

void Item::SetType(int32_t t)
{
    if (!IsItemType(t))
        return;
    ReleaseGlow();
    type = t;
    displayType = t;
}

bool Item::SetDisplayType(int32_t t)
{
    if (t == displayType || !IsItemType(t))
        return false;
    ReleaseGlow();
    displayType = t;
    return true;
}

void Item::StartFlash()
{
    flashTicks = FlashTicks;
}

float Item::DistanceSqTo(const FPoint& p) const
{
    return (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y);
}

// Uses the real picture size without the 40 pixel minimum, then adds the powerup row below: a
// picture 50 high gives 80 while a powerup is held.
void Item::GetHitRect(Rect& rect) const
{
    {
        const ExactBoundsScope exact;
        GetBounds(rect);
    }
    if (powerupCount > 0)
        rect.height = ClampToInt32(int64_t {rect.height} + PowerupRowHeight);
}

void Item::GetImageTopLeft(Point& topLeft) const
{
    topLeft = TopLeftAt(x, y, displayType);
}

// Both rectangles grow by margin, so items closer than twice the margin overlap. With margin 5,
// edges at 40 and 49 become 45 and 44 and overlap; 40 and 50 only touch and do not.
bool Item::Overlaps(const Item& other, int32_t margin) const
{
    Rect mine;
    Rect theirs;
    GetBounds(mine);
    other.GetBounds(theirs);
    const int64_t grow = margin;
    const int64_t myLeft = int64_t {mine.x} - grow;
    const int64_t myTop = int64_t {mine.y} - grow;
    const int64_t myRight = int64_t {mine.x} + mine.width + grow;
    const int64_t myBottom = int64_t {mine.y} + mine.height + grow;
    const int64_t theirLeft = int64_t {theirs.x} - grow;
    const int64_t theirTop = int64_t {theirs.y} - grow;
    const int64_t theirRight = int64_t {theirs.x} + theirs.width + grow;
    const int64_t theirBottom = int64_t {theirs.y} + theirs.height + grow;
    return myLeft < theirRight && theirLeft < myRight && myTop < theirBottom && theirTop < myBottom;
}

// Adding to a running powerup never shortens it or sums the times; the longer remaining time wins.
void Item::AddPowerup(int32_t slot, int32_t ticks)
{
    if (!IsSlot(slot) || ticks <= 0)
        return;
    int32_t& level = powerupLevels[static_cast<size_t>(slot)];
    if (level <= 0) {
        level = ticks;
        ++powerupCount;
        ReleaseGlow();
    } else if (ticks > level) {
        level = ticks;
    }
}

void Item::ClearPowerup(int32_t slot)
{
    if (!IsSlot(slot))
        return;
    int32_t& level = powerupLevels[static_cast<size_t>(slot)];
    if (level <= 0)
        return;
    level = 0;
    --powerupCount;
    ReleaseGlow();
}

// Refreshes only slots this item already holds, and a slot that the other item lacks ends here.
// Powerups held only by the other item are not taken over; MergePowerupsFrom does that.
void Item::CopyPowerupsFrom(const Item& other)
{
    if (powerupCount <= 0)
        return;
    int32_t held = 0;
    for (size_t i = 0; i < powerupLevels.size(); ++i) {
        if (powerupLevels[i] <= 0)
            continue;
        powerupLevels[i] = other.powerupLevels[i];
        held += powerupLevels[i] > 0 ? 1 : 0;
    }
    powerupCount = held;
}

void Item::MergePowerupsFrom(const Item& other)
{
    if (other.powerupCount <= 0)
        return;
    for (size_t i = 0; i < powerupLevels.size(); ++i) {
        const int32_t theirs = other.powerupLevels[i];
        if (theirs <= 0)
            continue;
        if (powerupLevels[i] <= 0) {
            powerupLevels[i] = theirs;
            ++powerupCount;
            ReleaseGlow();
        } else {
            powerupLevels[i] = std::max(powerupLevels[i], theirs);
        }
    }
    powerupBlink = 0;
}

// displayType has to be set before CreateEffect, which picks the effect from it.
void Item::CopyStateTo(Item& dst) const
{
    if (dst.displayType != displayType) {
        dst.ReleaseGlow();
        dst.displayType = displayType;
    }
    dst.CreateEffect();
    dst.x = x;
    dst.y = y;
    dst.velocityX = velocityX;
    dst.velocityY = velocityY;
    dst.slotIndex = slotIndex;
    dst.secondary = secondary;
    dst.powerupCount = powerupCount;
    dst.powerupBlink = powerupBlink;
    dst.powerupLevels = powerupLevels;
    dst.angerDecMult = angerDecMult;
    dst.isPart = isPart;
}

void Item::CreateEffect()
{
    if (effect)
        return;
    FPoint anchor;
    GetItemOffset(anchor, displayType);
    const int32_t ox = TruncToInt32(static_cast<double>(anchor.x));
    const int32_t oy = TruncToInt32(static_cast<double>(anchor.y));
    switch (displayType) {
    case 92: // small cola, orange soda, lemon-lime soda and vanilla cola float
    case 94:
    case 96:
    case 98:
        // The rectangle is given in picture pixels; subtracting the anchor makes it relative to
        // the item's position. An anchor x of 20 puts the left edge at 16 - 20 = -4.
        effect = new BubbleSystem(ClampToInt32(int64_t {16} - ox), ClampToInt32(int64_t {25} - oy), 14, 24, 7, 2, 0.2f,
                                  0.1f, 50, 50);
        break;
    case 93: // their large cups
    case 95:
    case 97:
    case 99:
        effect = new BubbleSystem(ClampToInt32(int64_t {8} - ox), ClampToInt32(int64_t {20} - oy), 20, 34, 10, 3, 0.2f,
                                  0.1f, 50, 50);
        break;
    case 131: // coffee, hot chocolate and the three soups
    case 132:
    case 150:
    case 151:
    case 152:
        steam = true;
        break;
    default:
        break;
    }
}

} // namespace Vorn
