#pragma once

#include "game/items/core/Item.h"

#include "VornAppFramework/base/Rect.h"

#include <cstdint>

namespace Vorn {

// What a sampler tray needs of the board that owns it: its particle layer. The board implements
// it; the sampler holds it without owning it.
class SamplerBoard {
public:
    virtual ~SamplerBoard() = default;
    // Kind-1 sparkles along the segment, one per spacing pixels (at least one).
    virtual void AddSparkleLine(const FPoint& from, const FPoint& to, int32_t lifetime, uint32_t colour,
                                float spacing) = 0;
    // One particle of the kind at the point with the second motion pair (motionX, motionY).
    virtual void AddParticle(int32_t kind, uint32_t colour, int32_t lifetime, const FPoint& at, float motionX,
                             float motionY) = 0;
};

// A tray of free samples (up to 8) that the board refills with a short flight and takes samples
// from. Its parts are not items of their own. It is never dropped on a station.
class SamplerItem : public Item {
public:
    static constexpr int32_t MaxSamples = 8;
    static constexpr int32_t RefillFlightTicks = 20;
    static constexpr int32_t SparkleTicks = 139;

    // The board may be null (no sparkles).
    explicit SamplerItem(SamplerBoard* owner);

    // The tray (glowing and brightened while hovered) and its samples, two or four to a row;
    // the samples blink for a while after a refill lands.
    void Draw(Graphics& g) override;
    // The sparkle countdown, then the refill's flight; the refill lands when it ends. Plain
    // items' flash and power-up countdowns do not run here.
    void Update() override;
    // The tray's pixel under the point.
    bool HitTest(int32_t px, int32_t py) override;
    // The tray and 5 pixels above it, widened to at least 40 by 40 about its centre.
    void GetBounds(Rect& bounds) const override;
    bool IsDroppable() override;

    // False on an empty tray.
    bool TakeSample();
    // Negative counts take samples away; the tray holds 0 to 8.
    void AddSamples(int32_t n);
    // Lands a refill still in flight, then starts a flight of n samples from the point unless
    // the tray is full.
    void StartRefill(const FPoint& from, int32_t n);
    // The refill's place t ticks before it lands: the start at 20, the tray at 0.
    FPoint RefillPoint(int32_t t) const;
    // The samples in flight, in a row 25 pixels apart; the board draws it over its items.
    void DrawRefill(Graphics& g);
    // Where sample i of count stands, from the tray's corner.
    static Point SamplePlace(int32_t i, int32_t count);

    int32_t sparkleTicks = 0;
    SamplerBoard* board = nullptr;
    int32_t sampleType = 25;
    bool showTray = true;
    int32_t lastAdded = 0;
    int32_t samples = 0;
    int32_t refillAmount = 0;
    int32_t refillTicks = 0;
    float refillFromX = 0.0f;
    float refillFromY = 0.0f;

private:
    // The tray picture's corner.
    Point TrayCorner() const;
    // Adds the refill in flight to the tray; the number actually added.
    int32_t LandRefill();
};

} // namespace Vorn
