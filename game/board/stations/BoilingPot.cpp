#include "game/board/stations/BoilingPot.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/dishes/DinnerItem.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameState.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

namespace Vorn {

namespace {

constexpr int32_t PhaseRange = 1000;
constexpr int32_t PotGlowAlpha = 48;
constexpr int32_t RiseTicks = 10;
constexpr int32_t TargetDx = 10;
constexpr int32_t TargetDy = 40;
constexpr int32_t FrontDy = 7;

} // namespace

BoilingPot::BoilingPot()
{
    dinnerRecipe.kind = 1;
    animationPhase = Rand() % PhaseRange;
    typeId = MachineType::BoilingPot;
    autoSendTarget = true;
    backGlowAlpha = PotGlowAlpha;
}

void BoilingPot::Update()
{
    FillingStation::Update();
    ++animationPhase;
}

bool BoilingPot::Init()
{
    if (glowImage)
        return true;
    if (backPictures.empty() || backPictures.front()->image == nullptr)
        return false;
    glowImage = CreateGlowImageThunk(backPictures.front()->image, 0x00FF00, GetGlowSize());
    return glowImage != nullptr;
}

void BoilingPot::LaunchItems() {}

bool BoilingPot::GetDropTarget(float& targetX, float& targetY, int32_t ticks)
{
    FillingStation::GetDropTarget(targetX, targetY, ticks);
    targetX = static_cast<float>(homeOffsetX + TargetDx);
    targetY = static_cast<float>(homeOffsetY + TargetDy);
    return true;
}

bool BoilingPot::AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand)
{
    const float itemX = testOnly ? 0.0f : item.x;
    const float itemY = testOnly ? 0.0f : item.y;
    if (!FillingStation::AcceptDrop(item, testOnly, outHand))
        return false;
    if (testOnly || !IsFilling() || elapsed != 0)
        return true;
    dishClone = RefPtr<Item>(heldItem->Clone());
    approachTicks = BoardAutoSendFlag ? 0 : -1;
    dropOffsetX = itemX - static_cast<float>(x);
    dropOffsetY = itemY - static_cast<float>(y);
    ProduceItem();
    return true;
}

void BoilingPot::GetSendPoint(float& sendX, float& sendY)
{
    sendX = static_cast<float>(x);
    sendY = static_cast<float>(y - SendHeight);
}

void BoilingPot::ProduceItem()
{
    if (IsFinished())
        return;
    FillingStation::ProduceItem();
    if (currentRecipe != nullptr && currentRecipe->kind == 1 && heldItem && heldItem->type == ItemType::Dinner)
        static_cast<DinnerItem&>(*heldItem).BoilVegetables();
}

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

void BoilingPot::DrawFrontLayer(Graphics& g)
{
    // TODO: the boiling and simmering animation and the lights come with the machines' pictures;
    // until then the dish shows only while it rises out of the pot or waits in it.
    if (introBlink && IsIntroBlinkOn())
        return;
    if (!heldItem)
        return;
    const bool hidden = IsFilling() && elapsed <= total - RiseTicks;
    if (!hidden)
        heldItem->Draw(g);
    if (IMAGE_BOILINGPOT_FRONT != nullptr)
        g.DrawImage(IMAGE_BOILINGPOT_FRONT, homeOffsetX, homeOffsetY + FrontDy);
}

} // namespace Vorn
