/*
 * Runs one board item: its position, countdowns, hit rectangles, power-up levels and drawing. The
 * field type says what the item is, while displayType picks the picture, anchor and coordinates
 * record used to show it. Update, called once per tick, advances the flash and power-up state that
 * Draw and GetHitRect later read. The glow picture is cached in glowImage; calls such as SetType
 * and AddPowerup drop it, and PrepareGlow builds it again when a draw needs it. Code that changes
 * the look of an item has to release the glow too, or the old outline stays.
 */
#include "game/items/core/Item.h"

#include "VornAppFramework/base/Numeric.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameState.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "game/resources/ResourceTable.h"

#include <algorithm>
#include <cstdint>

namespace Vorn {

bool ExactItemBounds = false;
bool GreyItemPictures = false;
bool RenderingGlowPicture = false;

namespace {

constexpr int32_t MinimumClickSize = 40;
constexpr int32_t FlashTicks = 100;
constexpr int32_t PowerupRowHeight = 30;
constexpr uint32_t HitAlphaThreshold = 32;
constexpr int32_t PowerupIconSpacing = 16;
// A power-up's icon blinks in its last ticks, and icon rows and flashes blink in 20-tick phases.
constexpr int32_t PowerupEndingTicks = 300;
constexpr int32_t BlinkPhaseTicks = 20;
constexpr int32_t PowerupIconBrightness = 160;
constexpr int32_t SteamCelTicks = 6;
constexpr int32_t SteamOverlap = 12;

// Sums of coordinates and sizes are formed in 64 bits and pinned to the 32-bit range here, so an
// extreme position cannot wrap round to the opposite side.
int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The picture's top-left corner when the anchor of type sits on (x, y), each coordinate truncated.
Point TopLeftAt(float x, float y, int32_t type)
{
    // Truncation goes toward zero, also left of the board's edge: 10.5 - 3 gives 7, and 2.5 - 3
    // gives 0 rather than -1.
    FPoint anchor;
    GetItemOffset(anchor, type);
    return Point(TruncToInt32(static_cast<double>(x - anchor.x)), TruncToInt32(static_cast<double>(y - anchor.y)));
}

bool IsSlot(int32_t slot)
{
    return slot >= 0 && slot < PowerupSlotCount;
}

// Only A to Z change; other bytes pass through as they are, whatever the locale.
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Restores ExactItemBounds on every way out of the scope.
class ExactBoundsScope {
public:
    // The former value is remembered rather than assumed false, so a nested scope does not end the
    // exact mode of the outer one.
    ExactBoundsScope() : saved(ExactItemBounds) { ExactItemBounds = true; }
    ~ExactBoundsScope() { ExactItemBounds = saved; }
    ExactBoundsScope(const ExactBoundsScope&) = delete;
    ExactBoundsScope& operator=(const ExactBoundsScope&) = delete;

private:
    bool saved = false;
};

} // namespace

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
    // The steam in DrawEffect picks its cel from the age, so a part must age as well, before the
    // early return below.
    ++age;
    if (effect)
        effect->Update();
    if (isPart)
        return;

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
            // The tick that brings a level to 0 frees its slot. The count has to fall with it,
            // since GetHitRect and the icon row take it as the number of held slots, and the glow
            // is dropped because its outline included the icon.
            if (--level == 0) {
                --powerupCount;
                ReleaseGlow();
            }
        }
    }
}

void Item::Arrange() {}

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
    // The differences are taken in 64 bits so that distant points cannot overflow, and are checked
    // against the picture's size before a pixel is read.
    const int64_t dx = int64_t {px} - topLeft.x;
    const int64_t dy = int64_t {py} - topLeft.y;
    if (dx < 0 || dy < 0 || dx >= picture->GetWidth() || dy >= picture->GetHeight())
        return false;
    const uint32_t colour = GetImagePixel(*picture, static_cast<int>(dx), static_cast<int>(dy));
    // The alpha is the top byte. The comparison is strict: a pixel of alpha 32 is missed and one
    // of 33 is hit.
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
    // The right and bottom edges are exclusive: bounds at x 10 with a width of 40 contain 10 to
    // 49.
    return bounds.x <= px && int64_t {px} < int64_t {bounds.x} + bounds.width && bounds.y <= py &&
           int64_t {py} < int64_t {bounds.y} + bounds.height;
}

void Item::Refresh() {}

Item* Item::Clone()
{
    // Age, flash and glow picture are not carried over, so the clone starts unlit and builds a
    // glow of its own.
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
    // A missing picture counts as 0 x 0, which still gives a 40 x 40 rectangle around its corner
    // unless exact bounds are asked for.
    const Image* picture = GetItemTypeImage(displayType);
    int32_t width = picture != nullptr ? picture->GetWidth() : 0;
    int32_t height = picture != nullptr ? picture->GetHeight() : 0;
    const Point topLeft = TopLeftAt(x, y, displayType);
    int32_t left = topLeft.x;
    int32_t top = topLeft.y;
    if (!ExactItemBounds) {
        if (width < MinimumClickSize) {
            // A picture 25 wide at left 100 moves to 100 - 15 / 2 = 93 and becomes 40 wide, so 7
            // pixels are added on the left and 8 on the right.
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

void Item::GetHotPoint(FPoint& point)
{
    HotPointOf(type, point);
}

void Item::HotPointOf(int32_t offsetType, FPoint& point) const
{
    // The hot point offset is the coordinates' copy origin offset: 0 unless the type's record
    // copies another one with a different anchor.
    const ItemCoords& coords = GetItemCoords(offsetType);
    point = FPoint(x + static_cast<float>(coords.copyOriginOffsetX), y + static_cast<float>(coords.copyOriginOffsetY));
}

int32_t Item::GetPrice()
{
    const int32_t shown = GetItemCoords(displayType).price;
    return shown != 0 ? shown : GetItemCoords(type).price;
}

float Item::GetAngerDecMult()
{
    // The field starts at -1, which means unset, so 0 remains usable as a real multiplier.
    return angerDecMult >= 0.0f ? angerDecMult : GetItemCoords(type).angerDecMult;
}

bool Item::HasName(const std::string& text)
{
    // The sizes must be compared first: std::equal is given no end for name and would read past it
    // when text is longer.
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

bool Item::SetCoordSet(const std::string& set, const std::string& onlyIfSet)
{
    if (!onlyIfSet.empty() && onlyIfSet != coordSet)
        return false;
    // The set is stored before the display type is compared, so a result of false can also mean
    // that the set changed but the picture did not.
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
    // Setting both fields discards a display type chosen earlier by SetCoordSet or SetDisplayType.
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
    // A flash already running starts over at the full count.
    flashTicks = FlashTicks;
}

float Item::DistanceSqTo(const FPoint& p) const
{
    // The result is squared, so compare it with a squared distance: a point 3 across and 4 down
    // gives 25, not 5.
    return (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y);
}

void Item::GetHitRect(Rect& rect) const
{
    {
        // The inner block ends exact mode as soon as the bounds are measured.
        const ExactBoundsScope exact;
        GetBounds(rect);
    }
    // RenderGlowImage adds the same row to its source picture. The two must stay equal, because
    // the glow is drawn at the corner of this rectangle.
    if (powerupCount > 0)
        rect.height = ClampToInt32(int64_t {rect.height} + PowerupRowHeight);
}

void Item::GetImageTopLeft(Point& topLeft) const
{
    topLeft = TopLeftAt(x, y, displayType);
}

bool Item::Overlaps(const Item& other, int32_t margin) const
{
    Rect mine;
    Rect theirs;
    GetBounds(mine);
    other.GetBounds(theirs);
    // Both rectangles grow, so the margin counts twice: with a margin of 5, bounds 9 pixels apart
    // overlap and bounds 10 apart do not.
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

void Item::AddPowerup(int32_t slot, int32_t ticks)
{
    if (!IsSlot(slot) || ticks <= 0)
        return;
    int32_t& level = powerupLevels[static_cast<size_t>(slot)];
    // Levels are ticks left to run. Only a newly filled slot raises the count and drops the glow;
    // a longer time for a held slot leaves the number of icons, and so the outline, as it was.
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
    // An empty slot must leave here, or clearing it would lower the count for a slot that was
    // never counted.
    if (level <= 0)
        return;
    level = 0;
    --powerupCount;
    ReleaseGlow();
}

void Item::CopyPowerupsFrom(const Item& other)
{
    if (powerupCount <= 0)
        return;
    int32_t held = 0;
    for (size_t i = 0; i < powerupLevels.size(); ++i) {
        if (powerupLevels[i] <= 0)
            continue;
        powerupLevels[i] = other.powerupLevels[i];
        // The count is taken afresh because a copied level may be 0. If this item holds slots 0
        // and 2 and the other holds only slot 2, slot 0 empties and the count becomes 1.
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
            // Times do not add up: 200 ticks here and 500 there give 500.
            powerupLevels[i] = std::max(powerupLevels[i], theirs);
        }
    }
    powerupBlink = 0;
}

void Item::CopyStateTo(Item& dst) const
{
    if (dst.displayType != displayType) {
        dst.ReleaseGlow();
        dst.displayType = displayType;
    }
    // This has to follow the display type above, which decides between bubbles, steam and nothing.
    // A destination that already has an effect keeps it.
    dst.CreateEffect();
    dst.x = x;
    dst.y = y;
    dst.velocityX = velocityX;
    dst.velocityY = velocityY;
    dst.slotIndex = slotIndex;
    dst.secondary = secondary;
    // The order switches go with the copy: a Mimic's copied order groups its entries and lays out
    // its bubble as the order it copies.
    dst.groupable = groupable;
    dst.rearrangeable = rearrangeable;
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
    // The offsets below are written from the picture's top-left corner. Subtracting the anchor
    // makes them relative to the item's position, where DrawEffect puts the origin: 16 with an
    // anchor of 20 becomes -4.
    FPoint anchor;
    GetItemOffset(anchor, displayType);
    const int32_t ox = TruncToInt32(static_cast<double>(anchor.x));
    const int32_t oy = TruncToInt32(static_cast<double>(anchor.y));
    switch (displayType) {
    case ItemType::SmallCola:
    case ItemType::SmallOrangeSoda:
    case ItemType::SmallLemonLimeSoda:
    case ItemType::SmallVanillaColaFloat:
        effect = new BubbleSystem(ClampToInt32(int64_t {16} - ox), ClampToInt32(int64_t {25} - oy), 14, 24, 7, 2, 0.2f,
                                  0.1f, 50, 50);
        break;
    case ItemType::LargeCola:
    case ItemType::LargeOrangeSoda:
    case ItemType::LargeLemonLimeSoda:
    case ItemType::LargeVanillaColaFloat:
        effect = new BubbleSystem(ClampToInt32(int64_t {8} - ox), ClampToInt32(int64_t {20} - oy), 20, 34, 10, 3, 0.2f,
                                  0.1f, 50, 50);
        break;
    case ItemType::Coffee:
    case ItemType::HotChocolate:
    case ItemType::ChickenSoup:
    case ItemType::PotatoSoup:
    case ItemType::TomatoSoup:
        // Steam needs no object of its own; the flag is enough, since DrawEffect works out the cel
        // from the age.
        steam = true;
        break;
    default:
        break;
    }
}

void Item::Draw(Graphics& g)
{
    if (displayType == ItemTypeNone)
        return;
    Image* picture = GetItemTypeImageOrGrey(displayType, GreyItemPictures);
    const bool lit = highlighted || flashOn;
    // The glow goes down before the picture so that only its rim shows round the item. A part gets
    // no glow of its own but is still brightened below.
    if (lit && !isPart && PrepareGlow()) {
        Rect hit;
        GetHitRect(hit);
        DrawGlow(g, glowImage.get(), hit.x, hit.y, GetGlowSize(), flashOn, 255);
    }
    const Point topLeft = TopLeftAt(x, y, displayType);
    g.DrawImage(picture, topLeft.x, topLeft.y);
    if (lit)
        DrawImageAdditive(g, picture, topLeft.x, topLeft.y, GetItemCoords(displayType).brightness);
    if (drawEffect)
        DrawEffect(g);
    if (!isPart)
        DrawPowerups(g);
}

void Item::DrawDirect(Graphics& g)
{
    Draw(g);
}

void Item::DrawWithGlow(Graphics& g)
{
    // The glow is drawn here with the real flash state. Both lit flags are then cleared so that
    // Draw does not lay a second glow or brighten the picture, and the flash state is put back for
    // Update to go on with.
    const bool wasFlashing = flashOn;
    if (PrepareGlow()) {
        Rect hit;
        GetHitRect(hit);
        DrawGlow(g, glowImage.get(), hit.x, hit.y, GetGlowSize(), flashOn, 255);
    }
    highlighted = false;
    flashOn = false;
    Draw(g);
    flashOn = wasFlashing;
}

bool Item::PrepareGlow()
{
    if (glowImage)
        return true;
    // Icons, further pictures and dishes are more than the type picture: draw them first.
    if (powerupCount != 0 || displayType >= ItemTypeNone)
        return RenderGlowImage();
    glowImage = CreateGlowImage(GetItemTypeImage(displayType), GetGlowSize());
    return true;
}

bool Item::RenderGlowImage()
{
    if (glowImage)
        return true;
    const float savedX = x;
    const float savedY = y;
    const bool savedHighlighted = highlighted;
    const bool savedFlashOn = flashOn;
    // The item must be unlit while it draws itself. Otherwise Draw would ask PrepareGlow for the
    // glow that is still being built and come back here without end.
    highlighted = false;
    flashOn = false;
    // With the position at the origin, the bounds give the offset from the position to the
    // rectangle's corner. Negating it below brings that corner to pixel 0: bounds.x of -20 makes x
    // 20.
    x = 0.0f;
    y = 0.0f;
    Rect bounds;
    {
        const ExactBoundsScope exact;
        GetBounds(bounds);
    }
    if (powerupCount > 0)
        bounds.height = ClampToInt32(int64_t {bounds.height} + PowerupRowHeight);
    MemoryImage source;
    // Negative sizes are raised to 0 before the picture is created.
    source.Create(std::max(0, bounds.width), std::max(0, bounds.height));
    source.SetTransparencyFlags(true, true);
    {
        // The block ends the drawing context before the finished picture is read for its outline.
        Graphics g(&source);
        x = -static_cast<float>(bounds.x);
        y = -static_cast<float>(bounds.y);
        RenderingGlowPicture = true;
        Draw(g);
        RenderingGlowPicture = false;
    }
    glowImage = CreateGlowImage(&source, GetGlowSize());
    // The true position and lit flags come back only now, so nothing above may return early once
    // they have been changed.
    x = savedX;
    y = savedY;
    flashOn = savedFlashOn;
    highlighted = savedHighlighted;
    return true;
}

void Item::DebugDraw(Graphics& g)
{
    Rect bounds;
    GetBounds(bounds);
    g.SetColor(Color(0x00FF00, 96));
    g.FillRect(bounds);
    g.SetColor(Color(0, 0, 0));
    // One pixel back from the middle in each direction, so that the 3 x 3 dot is centred on it.
    g.FillRect(bounds.x + bounds.width / 2 - 1, bounds.y + bounds.height / 2 - 1, 3, 3);
}

void Item::DrawFront(Graphics& g)
{
    Image* front = GetContainerFrontImage(displayType);
    if (front == nullptr)
        return;
    const ItemCoords& coords = GetItemCoords(displayType);
    DrawImageAtAnchor(g, front, coords.maskDx, coords.maskDy);
}

bool Item::DrawContainerBack(Graphics& g)
{
    Image* back = GetContainerImage(displayType);
    if (back == nullptr)
        return false;
    // Back and front layers use the same offsets from the display type's record, which keeps them
    // aligned around the item.
    const ItemCoords& coords = GetItemCoords(displayType);
    DrawImageAtAnchor(g, back, coords.maskDx, coords.maskDy);
    return true;
}

void Item::DrawImageAtAnchor(Graphics& g, Image* image, int32_t dx, int32_t dy)
{
    if (image == nullptr)
        return;
    FPoint anchor;
    GetItemOffset(anchor, displayType);
    // Everything is summed before the single truncation: 10.5 - 3.75 + 2 is 8.75 and lands on 8.
    g.DrawImage(image, TruncToInt32(static_cast<double>(x) - anchor.x + dx),
                TruncToInt32(static_cast<double>(y) - anchor.y + dy));
}

void Item::DrawEffect(Graphics& g)
{
    if (effect) {
        const int32_t dx = TruncToInt32(static_cast<double>(x));
        const int32_t dy = TruncToInt32(static_cast<double>(y));
        // The effect draws in coordinates relative to the item. The same truncated integers are
        // used to undo the shift, so it cancels exactly for whatever is drawn next.
        g.Translate(dx, dy);
        effect->Draw(g);
        g.Translate(-dx, -dy);
    }
    if (steam && IMAGE_FOOD_STEAM != nullptr) {
        // Each cel lasts 6 ticks and the cycle wraps at the sheet's row count: age 20 with 4 rows
        // gives cel 3.
        const int32_t cel = (age / SteamCelTicks) % IMAGE_FOOD_STEAM->GetRows();
        const Rect cell = IMAGE_FOOD_STEAM->GetCelRect(cel);
        // Centred above the item, its lower part over the top of the item's picture.
        g.DrawImage(IMAGE_FOOD_STEAM, TruncToInt32(static_cast<double>(x) - cell.width / 2),
                    TruncToInt32(static_cast<double>(y) - GetTopExtent() - cell.height + SteamOverlap), cell);
    }
}

void Item::DrawPowerups(Graphics& g)
{
    if (powerupCount > 0 && showPowerups)
        DrawPowerupIcons(g, TruncToInt32(static_cast<double>(x) + powerupOffsetX),
                         TruncToInt32(static_cast<double>(y) + powerupOffsetY));
}

void Item::DrawPowerupIcons(Graphics& g, int32_t atX, int32_t atY)
{
    const int32_t count = powerupCount;
    if (count <= 0)
        return;
    // Hidden while the countdown is at 1 to 19, shown at 20 to 39, hidden again at 40 to 59. At 0
    // the row stays visible.
    if (powerupBlink > 0 && (powerupBlink / BlinkPhaseTicks) % 2 == 0)
        return;
    const ItemCoords& coords = GetItemCoords(displayType);
    // Half the row's width is taken off the centre: three icons start at -24, -8 and 8, filling 48
    // pixels evenly about it.
    int64_t iconX = int64_t {atX} + coords.puX - int64_t {PowerupIconSpacing / 2} * count;
    const int64_t iconY = int64_t {atY} + coords.puY;
    const bool brighten = highlighted || flashOn;
    for (int32_t slot = 0; slot < PowerupSlotCount; ++slot) {
        // The remaining time also serves as the blink clock: an icon at 300 is hidden, from 299 to
        // 280 shown, from 279 to 260 hidden, and over its last 19 ticks shown.
        const int32_t level = powerupLevels[static_cast<size_t>(slot)];
        if (level <= 0)
            continue;
        // A skipped icon keeps its room, so the row does not jump while it blinks.
        if (level > PowerupEndingTicks || (level / BlinkPhaseTicks) % 2 == 0) {
            // Icon ids are reached by adding the slot to the first one, so the resource ids must
            // run on in slot order.
            const int32_t iconId = UseAltCondimentIcon(slot) ? static_cast<int32_t>(IMAGE_POWERUP_MONEY_ID)
                                                               : IMAGE_POWERUP_COOKIE_ID + slot;
            auto* icon = static_cast<Image*>(GetResourceById(iconId));
            if (icon != nullptr) {
                // A sheet of several columns steps by column every 20 ticks, any other by row
                // every 4. Level 100 with 3 columns gives 5 % 3 = 2, and as the level falls the
                // cels run backwards.
                const int32_t cel = icon->GetColumns() > 1 ? (level / BlinkPhaseTicks) % icon->GetColumns()
                                                           : (level / 4) % icon->GetRows();
                DrawCelBrightened(g, icon, ClampToInt32(iconX), ClampToInt32(iconY), icon->GetCelRect(cel),
                                  PowerupIconBrightness, brighten);
            }
        }
        iconX += PowerupIconSpacing;
    }
}

} // namespace Vorn
