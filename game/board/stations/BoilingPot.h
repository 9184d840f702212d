#pragma once

#include "game/board/stations/FillingStation.h"

#include <cstdint>

namespace Vorn {

// The pot: boils raw vegetables, potatoes and pasta, alone or on a dinner plate. It cooks at the
// moment of the drop; the timer only decides when the dish can be taken out again.
class BoilingPot : public FillingStation {
public:
    // The pot's anchor within its pictures.
    static constexpr int32_t DrawOffsetX = 38;
    static constexpr int32_t DrawOffsetY = 16;
    static constexpr int32_t SendHeight = 20;

    BoilingPot();

    void Update() override;
    // From the first back picture.
    bool Init() override;
    // The dropped dish flies in to above the pot; its approach lasts as long as that flight.
    void LaunchItems() override;
    bool GetDropTarget(float& targetX, float& targetY, int32_t ticks) override;
    bool AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand) override;
    // 20 pixels above the pot.
    void GetSendPoint(float& sendX, float& sendY) override;
    // Nothing once finished; a plate's raw vegetables are boiled.
    void ProduceItem() override;
    // Dinner plates: two raw vegetables or more cook; a plate of boiled ones only is finished.
    FillRecipe* FindRecipeFor(Item& item, bool& acceptAsFinished) override;
    void DrawBackLayer(Graphics& g) override;
    void DrawFrontLayer(Graphics& g) override;

    // The cel of an animation strip that advances every divisor ticks.
    int32_t PhaseCel(Image* image, int32_t divisor) const;

    FillRecipe dinnerRecipe;
    // -1 after a drop by hand, 0 after an auto-send.
    int32_t approachTicks = 0;
    float dropOffsetX = 0.0f;
    float dropOffsetY = 0.0f;
    RefPtr<Item> dishClone;
    int32_t animationPhase = 0;

private:
    void DrawPicture(Graphics& g, Image* image, int32_t dx, int32_t dy, int32_t cel) const;
    // Draws the item moved by (dx, dy) from the pot's position, and puts it back. With iconsAbove
    // its condiment icons stand 40 pixels above that point, clear of the pot's front.
    void DrawItemAt(Graphics& g, Item& item, float dx, float dy, bool iconsAbove);
    // The dish going in and coming out during a fill; true while it is inside the pot.
    bool DrawDish(Graphics& g);
    void DrawLights(Graphics& g);
};

} // namespace Vorn
