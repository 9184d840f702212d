/*
 * Owns one sampler tray for its whole life and uses held to tell whether it is on the stand: tray
 * stays set while held goes null as the tray is carried off. Placing and releasing go through
 * SetHeld, which drops running flights and puts the tray in its place. Drops, returns and pickups
 * test held first, so a tray already here is not accepted again. Update advances the tray only
 * while it is held, and Draw leaves it out while a flight is under way, when DrawForeground draws
 * the flights.
 */
#include "game/board/stations/TreatStation.h"

#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameState.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>

namespace Vorn {

namespace {

// The tray stands 6 pixels above the station's point; the base picture's corner is further up
// and to the left.
constexpr int32_t StandDy = -6;
// The offsets are relative to the home point, so the picture follows the station when it moves:
// 508 - 553 = -45 and 260 - 272 = -12.
constexpr int32_t BaseDx = 508 - TreatStation::HomeX;
constexpr int32_t BaseDy = 260 - TreatStation::HomeY;
constexpr int32_t BaseBrighten = 64;

} // namespace

TreatStation::TreatStation() : tray(new SamplerItem(nullptr))
{
    homeX = lastX = HomeX;
    homeY = lastY = HomeY;
    tray->AddSamples(StartTreats);
    SetHeld(tray.Get());
    SetPosition(HomeX, HomeY);
}

TreatStation::~TreatStation() = default;

void TreatStation::OnAddedToBoard(Board& board)
{
    tray->board = &board;
}

void TreatStation::SetBelt(ConveyorBelt* newBelt, bool takeOver)
{
    belt = RefPtr<ConveyorBelt>(newBelt);
    if (newBelt != nullptr && takeOver)
        newBelt->drawsItems = false;
}

void TreatStation::Update()
{
    Station::Update();
    if (held)
        held->Update();
    flights.Update();
}

bool TreatStation::Init()
{
    if (!glowImage && IMAGE_SNACKTRAY_BASE != nullptr)
        glowImage = CreateGlowImage(IMAGE_SNACKTRAY_BASE, GetGlowSize());
    return true;
}

void TreatStation::OnMoved()
{
    PlaceTray();
}

void TreatStation::SetPosition(int32_t newX, int32_t newY)
{
    Station::SetPosition(newX, newY);
    PlaceTray();
}

// Does nothing while the tray is away, so moving the station does not pull it out of the player's
// hand. At the home point the tray lands at y 272 - 6 = 266.
void TreatStation::PlaceTray()
{
    if (held)
        held->SetPosition(static_cast<float>(x), static_cast<float>(y + StandDy));
}

void TreatStation::SetHeld(Item* item)
{
    flights.Clear();
    held = item;
    PlaceTray();
}

void TreatStation::GetRect(Rect& rect) const
{
    if (IMAGE_SNACKTRAY_BASE == nullptr) {
        Station::GetRect(rect);
        return;
    }
    rect = Rect(x + BaseDx, y + BaseDy, IMAGE_SNACKTRAY_BASE->GetWidth(), IMAGE_SNACKTRAY_BASE->GetHeight());
}

bool TreatStation::GetDropDistance(Item& item, float& distanceSq)
{
    return item.type == ItemType::Sampler && IsWithinDropArea(item, distanceSq);
}

bool TreatStation::AcceptDrop(Item& item, bool testOnly, RefPtr<Item>*)
{
    if (&item != tray.Get() || held)
        return false;
    // A test stops here, before the tray is placed and the blinking is ended.
    if (testOnly)
        return true;
    SetHeld(&item);
    blinkCount = 0;
    return true;
}

RefPtr<Item> TreatStation::ReleaseTray()
{
    tray->sparkleTicks = 0;
    SetHeld(nullptr);
    blinkCount = 0;
    return RefPtr<Item>(tray.Get());
}

RefPtr<Item> TreatStation::TakeItem(Item& key)
{
    if (!held || &key != held.Get())
        return RefPtr<Item>();
    if (singlePickup)
        return TakeTreat();
    return ReleaseTray();
}

RefPtr<Item> TreatStation::TakeItemAt(int32_t px, int32_t py, bool peekOnly)
{
    if (!held || tray->samples <= 0 || !HitTestItem(held.Get(), px, py))
        return RefPtr<Item>();
    if (singlePickup && !peekOnly)
        return TakeTreat();
    // Peeking hands out the tray itself, even in single-pickup mode, and changes nothing.
    if (peekOnly)
        return held;
    return ReleaseTray();
}

RefPtr<Item> TreatStation::TakeTreat()
{
    if (!tray->TakeSample())
        return RefPtr<Item>();
    RefPtr<Item> treat(CreateItem(tray->sampleType));
    if (treat)
        treat->SetPosition(tray->x, tray->y);
    return treat;
}

bool TreatStation::ReturnTray(Item& returned)
{
    if (held || &returned != tray.Get())
        return false;
    // The start point is read before SetHeld moves the tray to the stand, and the flight is added
    // after it because SetHeld clears the flights.
    const FPoint from(returned.x, returned.y);
    SetHeld(&returned);
    const FPoint to(returned.x, returned.y);
    flights.AddFlight(returned, from, to, ReturnFlightTicks);
    return true;
}

void TreatStation::AddTreats(Item* source, int32_t count)
{
    // With a source the treats come through the tray's refill, which IsBusy reports while
    // refillTicks runs; without one they are added at once.
    if (source != nullptr)
        tray->StartRefill(FPoint(source->x, source->y), count);
    else
        tray->AddSamples(count);
}

bool TreatStation::IsTrayFull() const
{
    return tray->samples >= SamplerItem::MaxSamples;
}

int32_t TreatStation::GetTreatCount() const
{
    return tray->samples;
}

void TreatStation::SetTreatCount(int32_t count)
{
    // AddSamples takes a difference, so a tray with 4 treats that is set to 1 gets 1 - 4 = -3.
    tray->AddSamples(std::clamp(count, 0, SamplerItem::MaxSamples) - tray->samples);
}

void TreatStation::SetSinglePickup(bool on)
{
    singlePickup = on;
    tray->showTray = !on;
}

void TreatStation::LaunchItems()
{
    if (held)
        flights.AddFlight(*held, FPoint(0.0f, 0.0f), FPoint(held->x, held->y), ReturnFlightTicks);
}

bool TreatStation::IsBusy()
{
    return !flights.IsEmpty() || tray->refillTicks > 0;
}

void TreatStation::DrawForeground(Graphics& g)
{
    flights.Draw(g);
    if (held)
        tray->DrawRefill(g);
}

void TreatStation::Draw(Graphics& g)
{
    if (introBlink && IsIntroBlinkOn())
        return;
    const int32_t baseX = x + BaseDx;
    const int32_t baseY = y + BaseDy;
    const bool blinkOn = IsBlinkOn();
    // The glow takes precedence over blinking, and the stand itself blinks only when empty; with a
    // tray on it, the tray's highlight below shows the blink.
    if (glowHeld || glowCount > 0) {
        DrawGlowImage(g, glowImage.get(), baseX, baseY);
        if (IMAGE_SNACKTRAY_BASE != nullptr)
            DrawImageBrightened(g, IMAGE_SNACKTRAY_BASE, baseX, baseY, GetGlowAlpha(BaseBrighten), true);
    } else if (blinkOn && !held) {
        DrawGlowImage(g, glowImage.get(), baseX, baseY);
        if (IMAGE_SNACKTRAY_BASE != nullptr)
            g.DrawImage(IMAGE_SNACKTRAY_BASE, baseX, baseY);
    }
    if (held && flights.IsEmpty()) {
        // The tray's own highlight is replaced for this one draw and then put back, so the
        // station's blinking leaves no trace on the item.
        const bool wasHighlighted = held->highlighted;
        held->highlighted = blinkOn;
        held->Draw(g);
        held->highlighted = wasHighlighted;
    }
    // Only a tray that took the drawing over; otherwise the belt draws its own items.
    if (belt && !belt->drawsItems)
        belt->DrawItems(g);
}

void TreatStation::DrawBackground(Graphics& g)
{
    if (IMAGE_SNACKTRAY_BASE != nullptr)
        DrawImageBrightened(g, IMAGE_SNACKTRAY_BASE, x + BaseDx, y + BaseDy, BaseBrighten, glowHeld);
}

} // namespace Vorn
