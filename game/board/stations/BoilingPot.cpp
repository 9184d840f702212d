/*
 * Runs a station that boils a dinner plate's vegetables on top of the shared FillingStation
 * behaviour. The plate's contents change as soon as a fill starts, and the rest of the fill is
 * shown by drawing alone. AcceptDrop therefore keeps a clone of the raw plate, which LaunchItems
 * and DrawDish show going in, while heldItem, already boiled, is what rises out at the end.
 * DrawFrontLayer picks the boiling or simmering pictures and layers the dish between the pot's
 * back and front.
 */
#include "game/board/stations/BoilingPot.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/MachineKinds.h"
#include "game/items/dishes/DinnerItem.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameState.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int32_t PhaseRange = 1000;
constexpr int32_t PotGlowAlpha = 48;
constexpr int32_t RiseTicks = 10;
constexpr int32_t TargetDx = 10;
constexpr int32_t TargetDy = 40;
constexpr int32_t FrontDy = 7;
constexpr int32_t ApproachTicks = 10;
constexpr int32_t SinkTicks = 10;
constexpr float SunkDepth = 10.0f;
constexpr int32_t IconsAbove = 40;

} // namespace

BoilingPot::BoilingPot()
{
    dinnerRecipe.kind = 1;
    // A random start in the cycle keeps several pots from animating in unison.
    animationPhase = Rand() % PhaseRange;
    typeId = MachineKindNumber(MachineKind::BoilingPot);
    autoSendTarget = true;
    backGlowAlpha = PotGlowAlpha;
}

void BoilingPot::Update()
{
    FillingStation::Update();
    ++animationPhase;
}

// Builds the glow image on first use. A failure is not remembered, so DrawBackLayer tries again
// the next time the pot glows.
bool BoilingPot::Init()
{
    if (glowImage)
        return true;
    if (backPictures.empty() || backPictures.front()->image == nullptr)
        return false;
    glowImage = CreateGlowImageThunk(backPictures.front()->image, 0x00FF00, GetGlowSize());
    return glowImage != nullptr;
}

void BoilingPot::LaunchItems()
{
    if (!dishClone)
        return;
    const FPoint above(static_cast<float>(x), static_cast<float>(y - SendHeight));
    ItemFlight& flight = flights.AddFlight(*dishClone, FPoint(0.0f, 0.0f), above, LaunchTicks);
    flights.SetRestPosition(flight, FPoint(static_cast<float>(x), static_cast<float>(y)));
    // DrawDish starts the sinking once elapsed reaches approachTicks, so the flight's length
    // replaces the usual approach.
    approachTicks = flight.duration;
}

bool BoilingPot::GetDropTarget(float& targetX, float& targetY, int32_t ticks)
{
    return GetDropTargetAt(targetX, targetY, ticks, TargetDx, TargetDy);
}

// A real drop that starts a fill boils the plate at once. A test, or a drop that leaves the pot
// not filling or already under way, ends after the base class's answer and leaves the clone and
// offsets alone.
bool BoilingPot::AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand)
{
    const float itemX = testOnly ? 0.0f : item.x;
    const float itemY = testOnly ? 0.0f : item.y;
    if (!FillingStation::AcceptDrop(item, testOnly, outHand))
        return false;
    if (testOnly || !IsFilling() || elapsed != 0)
        return true;
    // The clone must be taken before ProduceItem, or the plate would be shown going in already
    // boiled.
    dishClone = RefPtr<Item>(heldItem->Clone());
    // -1 means not yet set: DrawDish turns it into ApproachTicks. With auto-send the value is 0
    // until LaunchItems stores the flight's duration.
    approachTicks = AutoSendActive ? 0 : -1;
    dropOffsetX = itemX - static_cast<float>(x);
    dropOffsetY = itemY - static_cast<float>(y);
    ProduceItem();
    return true;
}

// LaunchItems flies to this same height, and DrawDish sinks from it and rises back to it, so the
// three have to agree.
void BoilingPot::GetSendPoint(float& sendX, float& sendY)
{
    sendX = static_cast<float>(x);
    sendY = static_cast<float>(y - SendHeight);
}

void BoilingPot::ProduceItem()
{
    // AcceptDrop already calls this at the start of the fill; the check keeps a later call from
    // processing a finished dish again.
    if (IsFinished())
        return;
    FillingStation::ProduceItem();
    if (currentRecipe != nullptr && currentRecipe->kind == 1 && heldItem && heldItem->type == ItemType::Dinner)
        static_cast<DinnerItem&>(*heldItem).BoilVegetables();
}

// Two raw vegetables start a fill: one raw peas and one raw carrots give raw = 2. A plate with two
// children, both boiled, gives 2 == 2 and is accepted as finished without a recipe. A single raw
// vegetable gets neither.
FillRecipe* BoilingPot::FindRecipeFor(Item& item, bool& acceptAsFinished)
{
    if (item.type != ItemType::Dinner || !item.IsComplex())
        return nullptr;
    const ComplexItem& plate = static_cast<ComplexItem&>(item);
    const int32_t raw = plate.tally.GetCount(ItemType::PeasRaw) + plate.tally.GetCount(ItemType::CarrotsRaw);
    if (raw >= 2)
        return &dinnerRecipe;
    const int32_t boiled = plate.tally.GetCount(ItemType::PeasBoiled) + plate.tally.GetCount(ItemType::CarrotsBoiled);
    if (boiled == static_cast<int32_t>(plate.children.size()))
        acceptAsFinished = true;
    return nullptr;
}

void BoilingPot::DrawBackLayer(Graphics& g)
{
    if (introBlink && IsIntroBlinkOn())
        return;
    if ((IsGlowing() || IsBlinkOn()) && Init())
        DrawGlowImage(g, glowImage.get(), x - DrawOffsetX, y - DrawOffsetY);
    FillingStation::DrawBackLayer(g);
}

int32_t BoilingPot::PhaseCel(Image* image, int32_t divisor) const
{
    // A missing image or a count of 0 becomes 1, so the modulo never divides by zero. With phase
    // 25, divisor 6 and 3 cels, the result is 4 % 3 = 1.
    const int32_t cels = image != nullptr ? std::max(image->GetAnimCelCount(), 1) : 1;
    return (animationPhase / divisor) % cels;
}

void BoilingPot::DrawPicture(Graphics& g, Image* image, int32_t dx, int32_t dy, int32_t cel) const
{
    if (image != nullptr)
        g.DrawImageCel(image, homeOffsetX + dx, homeOffsetY + dy, cel);
}

// Draws the item at an offset from the station, then restores its position and icon flag, so
// drawing leaves no trace on it.
void BoilingPot::DrawItemAt(Graphics& g, Item& item, float dx, float dy, bool iconsAbove)
{
    const float keptX = item.x;
    const float keptY = item.y;
    const bool iconsShown = item.showPowerups;
    item.SetPosition(static_cast<float>(x) + dx, static_cast<float>(y) + dy);
    item.showPowerups = iconsShown && !iconsAbove;
    item.Draw(g);
    item.showPowerups = iconsShown;
    if (iconsShown && iconsAbove)
        item.DrawPowerupIcons(g, x + static_cast<int32_t>(dx), y + static_cast<int32_t>(dy) - IconsAbove);
    item.SetPosition(keptX, keptY);
}

// Shows the approach, the sinking, a hidden stretch and the rise, by elapsed ticks. Returns true
// only while the dish is drawn in the pot, which tells DrawFrontLayer to cover it with the front
// picture.
bool BoilingPot::DrawDish(Graphics& g)
{
    if (!flights.IsEmpty())
        return false;
    if (approachTicks < 0)
        approachTicks = ApproachTicks;
    int32_t first = approachTicks;
    // A dish dropped exactly at the send point has no way to travel. A length of 0 also skips its
    // branch below, so neither division meets a zero.
    if (fastMode || (dropOffsetX == 0.0f && dropOffsetY == -static_cast<float>(SendHeight)))
        first = 0;
    const int32_t second = fastMode ? 0 : SinkTicks;
    const float sendY = -static_cast<float>(SendHeight);
    if (elapsed < first) {
        if (!dishClone)
            return false;
        const float t = static_cast<float>(elapsed) / static_cast<float>(first);
        // Halfway, at tick 5 of 10, half of the sideways offset is left and the height is midway
        // between the drop and the send point.
        DrawItemAt(g, *dishClone, dropOffsetX * (1.0f - t), dropOffsetY + (sendY - dropOffsetY) * t, false);
        return false;
    }
    if (elapsed < first + second) {
        if (!dishClone)
            return false;
        const float t = static_cast<float>(elapsed - first) / static_cast<float>(second);
        DrawItemAt(g, *dishClone, 0.0f, sendY + (SunkDepth - sendY) * t, false);
        return true;
    }
    // With total 100 the rise covers ticks 91 to 99; at 95, t is 0.5. In a very short fill the
    // approach and sinking are tested first and win.
    if (elapsed > total - RiseTicks) {
        const float t = static_cast<float>(elapsed - (total - RiseTicks)) / static_cast<float>(RiseTicks);
        DrawItemAt(g, *heldItem, 0.0f, SunkDepth + (sendY - SunkDepth) * t, true);
        return true;
    }
    return false;
}

void BoilingPot::DrawFrontLayer(Graphics& g)
{
    if (introBlink && IsIntroBlinkOn())
        return;
    bool dishInside = false;
    if (IsFilling()) {
        const int32_t backCel = PhaseCel(IMAGE_BOILINGPOTANIM_BOILBACK, 6);
        DrawPicture(g, IMAGE_BOILINGPOTANIM_BOILBACK, 10, 1, backCel);
        DrawPicture(g, IMAGE_BOILINGPOTANIM_BOILSTEAM, 11, -40, PhaseCel(IMAGE_BOILINGPOTANIM_BOILSTEAM, 6));
        dishInside = DrawDish(g);
        // The front reuses the back's cel to stay in step with it, so both images need matching
        // cel counts.
        DrawPicture(g, IMAGE_BOILINGPOTANIM_BOILFRONT, 10, 5, backCel);
        DrawPicture(g, IMAGE_BOILINGPOTANIM_BOILFLAME, 2, 37, PhaseCel(IMAGE_BOILINGPOTANIM_BOILFLAME, 8));
    } else {
        const bool empty = !heldItem;
        DrawPicture(g, IMAGE_BOILINGPOTANIM_SIMMERFLAME, 10, 54, PhaseCel(IMAGE_BOILINGPOTANIM_SIMMERFLAME, 8));
        const int32_t backCel = PhaseCel(IMAGE_BOILINGPOTANIM_SIMMERBACK, 12);
        DrawPicture(g, IMAGE_BOILINGPOTANIM_SIMMERBACK, 12, empty ? 3 : 2, backCel);
        DrawPicture(g, IMAGE_BOILINGPOTANIM_SIMMERSTEAM, 11, -20, PhaseCel(IMAGE_BOILINGPOTANIM_SIMMERSTEAM, 6));
        if (heldItem) {
            DrawItemAt(g, *heldItem, 0.0f, 0.0f, true);
            dishInside = true;
        }
        DrawPicture(g, IMAGE_BOILINGPOTANIM_SIMMERFRONT, 12, empty ? 7 : 8, backCel);
    }
    if (heldItem) {
        if (dishInside)
            DrawPicture(g, IMAGE_BOILINGPOT_FRONT, 0, FrontDy, 0);
        DrawLights(g);
    }
    DrawBoostBolt(g, IMAGE_BOILINGPOT_BOLT, 10, 40);
}

void BoilingPot::DrawLights(Graphics& g)
{
    Image* lights = IMAGE_BOILINGPOT_LIGHTS;
    if (lights == nullptr)
        return;
    // One row of lights more for each third of the fill; all four once it is done.
    const int32_t stage = IsFilling() ? std::min(ScaledProgress(3) + 1, 4) : 4;
    const int32_t height = lights->GetHeight();
    // Rows light from the bottom up: at stage 1 a picture 40 high skips its top 30 pixels and
    // draws the last 10, shifted down by the same 30.
    const int32_t top = height - height * stage / 4;
    g.DrawImage(lights, homeOffsetX + 18, homeOffsetY + 50 + top, Rect(0, top, lights->GetWidth(), height - top));
}

} // namespace Vorn
