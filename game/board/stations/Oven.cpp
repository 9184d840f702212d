/*
 * Cooks a dropped item at once and spends the fill time on showing it. AcceptDrop copies the raw
 * item, then has ProduceItem work on the held one at tick 0. From there elapsed and doorDelay
 * steer the drawing: until the delay has run out the back layer shows the open door, and after it
 * the front layer draws grill, food and door for the rest of the fill. SlideFraction ties the
 * food's movement to the door's at both ends.
 */
#include "game/board/stations/Oven.h"

#include "game/items/core/MachineKinds.h"
#include "game/items/dishes/PizzaItem.h"
#include "game/items/drawing/GameState.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int32_t OvenGlowAlpha = 48;
constexpr int32_t TargetDx = 120;
constexpr int32_t TargetDy = 36;
constexpr int32_t DoorOpenX = -30;
constexpr int32_t DoorOpenY = 82;
constexpr int32_t DoorClosedX = 3;
constexpr int32_t DoorClosedY = 25;
constexpr int32_t HiliteX = -18;
constexpr int32_t HiliteY = 27;
constexpr int32_t SlideTicks = 6;
constexpr int32_t FastSlideTicks = 2;
constexpr float SlideX = 25.0f;
constexpr float SlideY = -15.0f;
// A baking pizza's condiment icons stand this far above the oven's point.
constexpr int32_t IconsAbove = 15;

} // namespace

Oven::Oven(bool isBottom) : bottom(isBottom)
{
    // ProduceItem bakes a held pizza only under a recipe of kind 1.
    pizzaRecipe.kind = 1;
    typeId = MachineKindNumber(MachineKind::Oven);
    autoSendTarget = true;
    backGlowAlpha = OvenGlowAlpha;
}

void Oven::LaunchItems()
{
    if (!pizzaClone)
        return;
    const ItemFlight& flight = flights.AddFlight(*pizzaClone, FPoint(0.0f, 0.0f),
                                                 FPoint(static_cast<float>(x), static_cast<float>(y)), LaunchTicks);
    // The door waits exactly as long as the flight lasts; fast mode does not wait.
    doorDelay = fastMode ? 0 : flight.duration;
}

bool Oven::GetDropTarget(float& targetX, float& targetY, int32_t ticks)
{
    return GetDropTargetAt(targetX, targetY, ticks, TargetDx, TargetDy);
}

bool Oven::AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand)
{
    if (!FillingStation::AcceptDrop(item, testOnly, outHand))
        return false;
    // Only a fill that is still at tick 0 goes on to be cooked; a test or an item taken without
    // starting a fill ends here.
    if (testOnly || !IsFilling() || elapsed != 0)
        return true;
    // The copy has to come before ProduceItem, which changes the held item; afterwards the raw
    // look would be lost to the drawing.
    pizzaClone = RefPtr<Item>(heldItem->Clone());
    ProduceItem();
    doorDelay = 0;
    return true;
}

RefPtr<Item> Oven::TakeItemAt(int32_t px, int32_t py, bool peekOnly)
{
    // The food lies far back in the oven, a small part of its picture: the player aims at the oven.
    if (!IsOnStation(static_cast<float>(px), static_cast<float>(py)) || !heldItem || !IsFinished())
        return FillingStation::TakeItemAt(px, py, peekOnly);
    // A peek leaves the item in the oven; only a real take goes through TakeItem.
    if (peekOnly)
        return heldItem;
    return TakeItem(*heldItem);
}

bool Oven::IsCookingAt(int32_t px, int32_t py)
{
    // Aimed at the oven, as a take is.
    return (heldItem && !IsFinished() && IsOnStation(static_cast<float>(px), static_cast<float>(py))) ||
           FillingStation::IsCookingAt(px, py);
}

void Oven::ProduceItem()
{
    if (IsFinished())
        return;
    FillingStation::ProduceItem();
    if (currentRecipe == nullptr || currentRecipe->kind != 1 || !heldItem || heldItem->type != ItemType::Pizza)
        return;
    auto& pizza = static_cast<PizzaItem&>(*heldItem);
    if (pizza.baked)
        return;
    pizza.baked = true;
    pizza.Rebuild();
}

// Null has two meanings, told apart by acceptAsFinished: set for a pizza that is already baked,
// untouched for an item refused here. The recipe returned is the oven's own member, so it must not
// be freed.
FillRecipe* Oven::FindRecipeFor(Item& item, bool& acceptAsFinished)
{
    if (item.type != ItemType::Pizza || !item.IsComplex())
        return nullptr;
    const auto& pizza = static_cast<PizzaItem&>(item);
    if (pizza.baked) {
        acceptAsFinished = true;
        return nullptr;
    }
    return pizza.IsReadyToBake() ? &pizzaRecipe : nullptr;
}

void Oven::DrawPicture(Graphics& g, Image* image, int32_t dx, int32_t dy, int32_t cel) const
{
    if (image != nullptr)
        g.DrawImageCel(image, homeOffsetX + dx, homeOffsetY + dy, cel);
}

void Oven::DrawBackLayer(Graphics& g)
{
    FillingStation::DrawBackLayer(g);
    // A fill still inside the door delay does not count as baking, so with a delay of 30 the open
    // door shows through tick 29.
    const bool baking = IsFilling() && elapsed >= doorDelay;
    if (baking)
        return;
    DrawPicture(g, IMAGE_OVENDOOR_OPEN, DoorOpenX, DoorOpenY, 0);
    if ((IsGlowing() || IsBlinkOn()) && IMAGE_OVEN_HILITE != nullptr)
        DrawTinted(g, IMAGE_OVEN_HILITE, x - DrawOffsetX + HiliteX, y - DrawOffsetY + HiliteY, GetGlowAlpha());
}

float Oven::SlideFraction() const
{
    const int32_t slide = fastMode ? FastSlideTicks : SlideTicks;
    if (!IsFilling())
        return 1.0f;
    // With a slide of 6 and no delay, tick 3 gives 0.5; in a fill of 100, tick 97 gives 0.5 again.
    // Before the delay is over this would be negative, but DrawFrontLayer returns before asking.
    if (elapsed - doorDelay < slide)
        return static_cast<float>(elapsed - doorDelay) / static_cast<float>(slide);
    if (total - elapsed < slide)
        return static_cast<float>(total - elapsed) / static_cast<float>(slide);
    return 1.0f;
}

void Oven::DrawFrontLayer(Graphics& g)
{
    if ((introBlink && IsIntroBlinkOn()) || elapsed < doorDelay)
        return;
    const bool baking = IsFilling();
    const float fraction = SlideFraction();
    const bool sliding = baking && fraction < 1.0f;
    if (baking)
        DrawPicture(g, IMAGE_OVENGRILL_CLOSED, 20, 73, 0);
    // Food still in flight is not drawn inside as well.
    if (heldItem && flights.IsEmpty()) {
        if (!baking) {
            heldItem->Draw(g);
        } else {
            // The unbaked look slides in; the baked one fades in over it as the timer runs.
            const float keptX = heldItem->x;
            const float keptY = heldItem->y;
            // At fraction 0 the food is at its own position, at 1 it sits 25 right and 15 up, at
            // 0.5 it is 12.5 right and 7.5 up.
            const float shiftX = SlideX * fraction;
            const float shiftY = SlideY * fraction;
            // Its condiment icons stand still above the oven, neither sliding nor fading.
            const bool iconsShown = heldItem->showPowerups;
            if (pizzaClone) {
                const bool cloneIcons = pizzaClone->showPowerups;
                pizzaClone->SetPosition(keptX + shiftX, keptY + shiftY);
                pizzaClone->showPowerups = false;
                pizzaClone->Draw(g);
                pizzaClone->showPowerups = cloneIcons;
            }
            heldItem->SetPosition(keptX + shiftX, keptY + shiftY);
            heldItem->showPowerups = false;
            const bool colorize = g.GetColorizeImages();
            g.SetColorizeImages(true);
            g.SetColor(Color(0xFFFFFF, ScaledProgress(255)));
            heldItem->Draw(g);
            g.SetColorizeImages(colorize);
            heldItem->showPowerups = iconsShown;
            // The kept position goes back, or the shift would add up with every frame.
            heldItem->SetPosition(keptX, keptY);
            if (iconsShown)
                heldItem->DrawPowerupIcons(g, x, y - IconsAbove);
        }
    }
    if (baking && !sliding && streamPicture)
        streamPicture->DrawProgress(g, elapsed, total);
    if (baking) {
        if (sliding && IMAGE_OVENDOOR_ANIM != nullptr) {
            const int32_t cels = std::max(IMAGE_OVENDOOR_ANIM->GetAnimCelCount(), 1);
            // The cels run forward as the fraction rises and backward as it falls: of 4 cels, 0.5
            // shows cel 2.
            const int32_t cel = std::clamp(static_cast<int32_t>(static_cast<float>(cels) * fraction), 0, cels - 1);
            DrawPicture(g, IMAGE_OVENDOOR_ANIM, -40, 32, cel);
        } else if (!sliding) {
            DrawPicture(g, IMAGE_OVENDOOR_CLOSED, DoorClosedX, DoorClosedY, 0);
        }
    }
    if (fastMode && sparkDelay <= 0) {
        DrawBoostBolt(g, IMAGE_OVEN_BOLT, 120, 36);
    } else if (heldItem && IMAGE_OVEN_LIGHTS != nullptr) {
        // While baking only the lower rows light, nine pixels more for each third of the time.
        const int32_t height = IMAGE_OVEN_LIGHTS->GetHeight();
        int32_t top = 0;
        // For a picture 30 high, the three steps start at rows 22, 13 and 4, lighting 8, 17 and 26
        // rows. The lower bound of 0 keeps the start inside a shorter picture.
        if (baking)
            top = std::max(height - 9 * (ScaledProgress(3) + 1) + 1, 0);
        g.DrawImage(IMAGE_OVEN_LIGHTS, homeOffsetX + 123, homeOffsetY + 42 + top,
                    Rect(0, top, IMAGE_OVEN_LIGHTS->GetWidth(), height - top));
    }
}

// White keeps the picture's own colours, so alpha alone sets its strength.
void Oven::DrawTinted(Graphics& g, Image* image, int32_t atX, int32_t atY, int32_t alpha)
{
    const bool colorize = g.GetColorizeImages();
    g.SetColorizeImages(true);
    g.SetColor(Color(0xFFFFFF, alpha));
    g.DrawImage(image, atX, atY);
    g.SetColorizeImages(colorize);
}

} // namespace Vorn
