#pragma once

#include "game/board/Station.h"

#include "VornAppFramework/base/RecycledStorage.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <list>

namespace Vorn {

// The recycling bin: swallows any item dropped on it. An item dropped below the rim first rises
// to it, then falls in, shrinking, and is gone once it has sunk in, while a short recycling
// animation plays. Nothing can be taken out. Each item in the can keeps its fall state in its
// motion state (0 rising, 1 falling) and its speed in its velocity, pixels per tick.
class TrashCan : public Station {
public:
    static constexpr int32_t HomeX = 410;
    static constexpr int32_t HomeY = 69;
    // The recycling animation runs from 1 up to this and then stops.
    static constexpr int32_t RecycleTicks = 48;
    static constexpr int32_t Rising = 0;
    static constexpr int32_t Falling = 1;

    TrashCan();
    ~TrashCan() override;

    void Draw(Graphics& g) override;
    void Update() override;
    bool Init() override;
    // The can's picture; empty while it is not loaded.
    void GetRect(Rect& rect) const override;
    // Placeable items over the can's mouth (x within 25 pixels, the item's rectangle touching the
    // can's upper part) or on the can's picture.
    bool GetDropDistance(Item& item, float& distanceSq) override;
    void Clear() override;
    void DrawBackground(Graphics& g) override;
    // A real drop makes the belt's robot look at the can.
    bool AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand) override;
    void OnAddedToBoard(Board& owner) override;

    // The scale an item falling in is drawn at: a wide one shrinks towards 30 pixels as it sinks,
    // never below 0.2.
    float FallScale(const Item& item) const;

    // Not owned; null until the can is added to a board.
    Board* board = nullptr;
    int32_t recycleCounter = 0;
    // In drop order, until each has sunk in.
    RecycledList<RefPtr<Item>> inCan;

private:
    void MoveRising(Item& item);
    // True once the item has sunk in.
    bool MoveFalling(Item& item);
    bool IsHighlighted() const;
    void DrawItemFalling(Graphics& g, Item& item);

    // Where the glow picture starts within the right half's picture.
    int32_t glowLeft = 0;
};

} // namespace Vorn
