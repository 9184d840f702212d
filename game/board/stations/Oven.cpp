#include "game/board/stations/Oven.h"

#include "game/items/dishes/PizzaItem.h"
#include "game/items/drawing/GameState.h"

#include "VornAppFramework/graphics/Graphics.h"

namespace Vorn {

namespace {

constexpr int32_t OvenGlowAlpha = 48;
constexpr int32_t TargetDx = 120;
constexpr int32_t TargetDy = 36;
constexpr int32_t DoorOpenX = -30;
constexpr int32_t DoorOpenY = 82;
constexpr int32_t DoorClosedX = 3;
constexpr int32_t DoorClosedY = 25;

} // namespace

Oven::Oven(bool isBottom) : bottom(isBottom)
{
    pizzaRecipe.kind = 1;
    typeId = MachineType::Oven;
    autoSendTarget = true;
    backGlowAlpha = OvenGlowAlpha;
}

void Oven::LaunchItems() {}

bool Oven::GetDropTarget(float& targetX, float& targetY, int32_t ticks)
{
    FillingStation::GetDropTarget(targetX, targetY, ticks);
    targetX = static_cast<float>(homeOffsetX + TargetDx);
    targetY = static_cast<float>(homeOffsetY + TargetDy);
    return true;
}

bool Oven::AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand)
{
    if (!FillingStation::AcceptDrop(item, testOnly, outHand))
        return false;
    if (testOnly || !IsFilling() || elapsed != 0)
        return true;
    pizzaClone = RefPtr<Item>(heldItem->Clone());
    ProduceItem();
    doorDelay = 0;
    return true;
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

void Oven::DrawBackLayer(Graphics& g)
{
    FillingStation::DrawBackLayer(g);
    const bool baking = IsFilling() && elapsed >= doorDelay;
    if (!baking && IMAGE_OVENDOOR_OPEN != nullptr)
        g.DrawImage(IMAGE_OVENDOOR_OPEN, homeOffsetX + DoorOpenX, homeOffsetY + DoorOpenY);
}

void Oven::DrawFrontLayer(Graphics& g)
{
    // TODO: the pizza's slide, the grill, the door animation and the lights come with the
    // machines' pictures; until then a baking oven shows its closed door and a finished product
    // waits in front of it.
    if ((introBlink && IsIntroBlinkOn()) || elapsed < doorDelay)
        return;
    if (IsFilling()) {
        if (IMAGE_OVENDOOR_CLOSED != nullptr)
            g.DrawImage(IMAGE_OVENDOOR_CLOSED, homeOffsetX + DoorClosedX, homeOffsetY + DoorClosedY);
        return;
    }
    if (heldItem)
        heldItem->Draw(g);
}

} // namespace Vorn
