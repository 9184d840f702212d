/*
 * Runs a tray that keeps its samples as a plain count rather than as child items. StartRefill puts
 * a batch in flight, Update counts refillTicks down and lands the batch through LandRefill, and
 * that landing starts sparkleTicks, which drives both the rising particles and the blinking in
 * Draw. RefillPoint gives the flight's place to DrawRefill and to the sparkle line alike.
 * TrayCorner is the common origin of the picture, hit test, bounds, samples and landing point, so
 * they all follow the item's position.
 */
#include "game/items/dishes/SamplerItem.h"

#include "game/items/drawing/GameDrawing.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemCoords.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/base/Numeric.h"
#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr uint32_t SparkleColour = 0xFF8888;
constexpr int32_t SparkleLife = 50;
// Sparkles rise while the countdown is above this, on every second tick.
constexpr int32_t SparkleRiseUntil = 100;
constexpr float SparkleLineSpacing = 5.0f;
constexpr int32_t SparkleKind = 1;
constexpr int32_t MinimumSize = 40;
constexpr int32_t TrayTopMargin = 5;
// Where the samples land, from the tray picture's corner.
constexpr int32_t LandingX = 42;
constexpr int32_t LandingY = 9;
constexpr uint32_t HitAlphaThreshold = 0x20;
constexpr int32_t HoverBrightness = 64;
constexpr int32_t RefillSpacing = 25;
// Samples blink in phases of this many ticks after a refill.
constexpr int32_t BlinkPhase = 10;

Image* TrayPicture()
{
    return static_cast<Image*>(GetResourceById(IMAGE_SNACKTRAY_PLATE_ID));
}

// 0 to 1 in steps of 1/32768 from the program's generator.
float RandomUnit()
{
    return static_cast<float>(Rand() % 32768) / 32768.0f;
}

// Takes 64 bits so that callers can add two 32-bit counts without overflow before the cut: 6 + 5
// gives 8, and 2 - 5 gives 0.
int32_t ClampSamples(int64_t n)
{
    return static_cast<int32_t>(std::clamp<int64_t>(n, 0, SamplerItem::MaxSamples));
}

} // namespace

SamplerItem::SamplerItem(SamplerBoard* owner)
    : Item(ItemType::Sampler)
    , board(owner)
{
}

Point SamplerItem::TrayCorner() const
{
    const ItemCoords& anchor = GetItemCoords(ItemType::Sampler);
    return Point(TruncToInt32(static_cast<double>(x) - anchor.ox), TruncToInt32(static_cast<double>(y) - anchor.oy));
}

// Returns the gain after the cut: 6 samples and a refill of 5 make 8, so the result is 2.
// refillTicks is left alone; the caller must have it at 0 or clear it, or the same batch would
// land again.
int32_t SamplerItem::LandRefill()
{
    const int32_t before = samples;
    samples = ClampSamples(int64_t {samples} + refillAmount);
    ReleaseGlow();
    return samples - before;
}

void SamplerItem::Update()
{
    if (sparkleTicks > 0) {
        --sparkleTicks;
        // A landing sets 139 and the next tick lowers it before this test, so particles come at
        // 138, 136 and so on down to 102, 19 in all.
        if (board != nullptr && sparkleTicks > SparkleRiseUntil && sparkleTicks % 2 == 0) {
            Rect hit;
            GetHitRect(hit);
            // A very small hit rectangle still spreads the sparkles as if it were 20 pixels wide
            // and high.
            const float width = static_cast<float>(std::max(hit.width, MinimumSize / 2));
            const float height = static_cast<float>(std::max(hit.height, MinimumSize / 2));
            const FPoint at(static_cast<float>(hit.x) + RandomUnit() * width, static_cast<float>(hit.y) + height);
            board->AddParticle(SparkleKind, SparkleColour, SparkleLife, at, 0.0f, 0.2f + RandomUnit() * 0.2f);
        }
    }
    // Counts only while a flight is on, so a batch lands once, on the twentieth update after
    // StartRefill.
    if (refillTicks > 0 && --refillTicks == 0) {
        lastAdded = LandRefill();
        sparkleTicks = SparkleTicks;
    }
}

bool SamplerItem::HitTest(int32_t px, int32_t py)
{
    // Pixels can be read only from a MemoryImage; a missing tray or another kind of image counts
    // as a miss.
    auto* tray = dynamic_cast<MemoryImage*>(TrayPicture());
    if (tray == nullptr)
        return false;
    const Point corner = TrayCorner();
    // Differences are taken in 64 bits so that a far-off point cannot wrap round into the picture.
    const int64_t dx = int64_t {px} - corner.x;
    const int64_t dy = int64_t {py} - corner.y;
    if (dx < 0 || dy < 0 || dx >= tray->GetWidth() || dy >= tray->GetHeight())
        return false;
    // The top byte is alpha, so faint edge pixels up to 0x20 do not count. The range check above
    // keeps the pixel read inside the picture.
    return (GetImagePixel(*tray, static_cast<int>(dx), static_cast<int>(dy)) >> 24) > HitAlphaThreshold;
}

void SamplerItem::GetBounds(Rect& bounds) const
{
    const Image* tray = TrayPicture();
    const Point corner = TrayCorner();
    int64_t left = corner.x;
    int64_t top = int64_t {corner.y} - TrayTopMargin;
    // Without a picture the size starts at 0 by 5, and the widening below still yields 40 by 40.
    int64_t width = tray != nullptr ? tray->GetWidth() : 0;
    int64_t height = (tray != nullptr ? tray->GetHeight() : 0) + TrayTopMargin;
    // The shortfall is split, the odd pixel going to the right or bottom.
    if (width < MinimumSize) {
        // A tray 35 wide is 5 short: left moves by 2 and the other 3 pixels go to the right.
        left -= (MinimumSize - width) / 2;
        width = MinimumSize;
    }
    if (height < MinimumSize) {
        top -= (MinimumSize - height) / 2;
        height = MinimumSize;
    }
    bounds = Rect(TruncToInt32(static_cast<double>(left)), TruncToInt32(static_cast<double>(top)),
                  static_cast<int32_t>(width), static_cast<int32_t>(height));
}

void SamplerItem::Draw(Graphics& g)
{
    const Point corner = TrayCorner();
    if (showTray) {
        if (highlighted && PrepareGlow()) {
            Rect hit;
            GetHitRect(hit);
            DrawGlow(g, glowImage.get(), hit.x, hit.y, GetGlowSize(), flashOn, 255);
        }
        DrawImageBrightened(g, TrayPicture(), corner.x, corner.y, HoverBrightness, highlighted);
    }
    // This part does not depend on showTray, so samples are drawn even with the tray hidden.
    if (samples <= 0 || sampleType == ItemTypeNone)
        return;
    // Odd tens hide the samples: 139 to 130 hidden, 129 to 120 shown, and so on to 9, from where
    // they stay visible.
    const bool blinkedOut = sparkleTicks > 0 && (sparkleTicks / BlinkPhase) % 2 == 1;
    const int32_t shown = blinkedOut ? 0 : std::min(samples, MaxSamples);
    Image* sample = GetItemTypeImage(sampleType);
    const ItemCoords& anchor = GetItemCoords(sampleType);
    for (int32_t i = 0; i < shown; ++i) {
        // The layout goes by the whole count, so going from 5 samples to 4 moves those left into
        // the wide arrangement.
        const Point place = SamplePlace(i, samples);
        DrawImageBrightened(g, sample, TruncToInt32(static_cast<double>(int64_t {corner.x} + place.x - anchor.ox)),
                            TruncToInt32(static_cast<double>(int64_t {corner.y} + place.y - anchor.oy)),
                            HoverBrightness, highlighted);
    }
}

Point SamplerItem::SamplePlace(int32_t i, int32_t count)
{
    // Up to four samples stand two to a row, spread wide; more stand four to a row, close.
    const bool few = count <= 4;
    const int32_t perRow = few ? 2 : 4;
    const Point step = few ? Point(-16, 8) : Point(-6, 3);
    // Sample 3 of 4 is in row 1, column 1, at (54, 17); sample 5 of 8 has the same row and column
    // but stands at (64, 12).
    const int32_t row = i / perRow;
    const int32_t column = i % perRow;
    const Point start = row == 0 ? Point(40, 5) : Point(70, 9);
    return Point(start.x + column * step.x, start.y + column * step.y);
}

void SamplerItem::DrawRefill(Graphics& g)
{
    if (refillTicks <= 0 || refillAmount <= 0)
        return;
    Image* sample = GetItemTypeImage(sampleType);
    const ItemCoords& anchor = GetItemCoords(sampleType);
    const FPoint at = RefillPoint(refillTicks);
    const int32_t left = TruncToInt32(static_cast<double>(at.x) - anchor.ox);
    const int32_t top = TruncToInt32(static_cast<double>(at.y) - anchor.oy);
    // No refill holds more than a full tray.
    const int32_t count = std::min(refillAmount, MaxSamples);
    for (int32_t i = 0; i < count; ++i)
        g.DrawImage(sample, TruncToInt32(static_cast<double>(int64_t {left} + RefillSpacing * i)), top);
}

bool SamplerItem::IsDroppable()
{
    return false;
}

bool SamplerItem::TakeSample()
{
    if (samples < 1)
        return false;
    --samples;
    ReleaseGlow();
    return true;
}

void SamplerItem::AddSamples(int32_t n)
{
    samples = ClampSamples(int64_t {samples} + n);
    ReleaseGlow();
}

void SamplerItem::StartRefill(const FPoint& from, int32_t n)
{
    // refillAmount is overwritten below, so an earlier batch must land now or its samples would be
    // lost. This early landing starts no blinking and leaves lastAdded as it was.
    if (refillTicks > 0) {
        static_cast<void>(LandRefill());
        refillTicks = 0;
    }
    if (samples >= MaxSamples)
        return;
    // RefillPoint reads these, so they must be set before the sparkle line is laid.
    refillFromX = from.x;
    refillFromY = from.y;
    refillTicks = RefillFlightTicks;
    refillAmount = n;
    if (board != nullptr)
        board->AddSparkleLine(RefillPoint(RefillFlightTicks), RefillPoint(0), RefillFlightTicks, SparkleColour,
                              SparkleLineSpacing);
}

FPoint SamplerItem::RefillPoint(int32_t t) const
{
    // The start's share of the mix: with 5 ticks left it is 0.25, so the point is a quarter start
    // and three quarters target. The target is worked out on each call, so the flight follows a
    // tray that moves.
    const float e = static_cast<float>(t) / static_cast<float>(RefillFlightTicks);
    const Point corner = TrayCorner();
    const auto targetX = static_cast<float>(int64_t {corner.x} + LandingX);
    const auto targetY = static_cast<float>(int64_t {corner.y} + LandingY);
    return FPoint(e * refillFromX + (1.0f - e) * targetX, e * refillFromY + (1.0f - e) * targetY);
}

} // namespace Vorn
