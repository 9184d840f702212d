#pragma once

#include "game/board/stations/FillingStation.h"

#include <cstdint>

namespace Vorn {

// The oven: grills meats and fish, bakes potatoes and pizzas. Like the pot it cooks at the drop
// and keeps the product inside for the cooking time.
class Oven : public FillingStation {
public:
    // The oven's anchor within its pictures.
    static constexpr int32_t DrawOffsetX = 55;
    static constexpr int32_t DrawOffsetY = 100;

    explicit Oven(bool isBottom);

    // The unbaked pizza flies in; the door stays open until it has landed.
    void LaunchItems() override;
    bool GetDropTarget(float& targetX, float& targetY, int32_t ticks) override;
    bool AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand) override;
    // What the oven has ready is taken by a click anywhere on the oven, not only on the food.
    RefPtr<Item> TakeItemAt(int32_t px, int32_t py, bool peekOnly) override;
    bool IsCookingAt(int32_t px, int32_t py) override;
    // Nothing once finished; a pizza ready to bake is baked.
    void ProduceItem() override;
    // Pizzas: a baked one is finished, one ready to bake cooks.
    FillRecipe* FindRecipeFor(Item& item, bool& acceptAsFinished) override;
    void DrawBackLayer(Graphics& g) override;
    void DrawFrontLayer(Graphics& g) override;

    // 1 outside the slides; while baking it rises over the first ticks after the door delay and
    // falls over the last ticks of the fill (6, or 2 in fast mode).
    float SlideFraction() const;

    bool bottom = false;
    int32_t doorDelay = 0;
    FillRecipe pizzaRecipe;
    RefPtr<Item> pizzaClone;

private:
    void DrawPicture(Graphics& g, Image* image, int32_t dx, int32_t dy, int32_t cel) const;
    static void DrawTinted(Graphics& g, Image* image, int32_t atX, int32_t atY, int32_t alpha);
};

} // namespace Vorn
