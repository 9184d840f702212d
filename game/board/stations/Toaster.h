#pragma once

#include "game/board/ItemFlyMgr.h"
#include "game/board/Station.h"

#include "VornAppFramework/resources/RefCount.h"

#include <array>
#include <cstdint>

namespace Vorn {

class Board;
class SoundInstance;

// The toaster: two slots that toast raw bread, hash browns, waffles and English muffins. A slot
// is empty, toasting (elapsed below total) or done; the bread sinks while it toasts, pops up 20
// ticks before the end and can be taken out once done. Finished toast also combines with an item
// offered to the toaster, which then hands the combination over. Ticks throughout.
class Toaster : public Station {
public:
    static constexpr int32_t Left = 0;
    static constexpr int32_t Right = 1;
    static constexpr int32_t SlotCount = 2;
    static constexpr int32_t ToastTime = 250;
    static constexpr int32_t TutorialToastTime = 100;
    static constexpr int32_t BoostedToastTime = 10;
    // The done sound plays this long before the toast is ready.
    static constexpr int32_t DoneWarningTicks = 20;

    Toaster();
    ~Toaster() override;

    void Draw(Graphics& g) override;
    // The back layer, then the body.
    void DrawAll(Graphics& g) override;
    // The toaster picture's rectangle.
    void GetRect(Rect& rect) const override;
    void Update() override;
    bool Init() override;
    // Any item within 60 pixels.
    bool GetDropDistance(Item& item, float& distanceSq) override;
    void Refresh() override;
    void LaunchItems() override;
    void NotifySpeedBoost(int32_t ticksLeft) override;
    // Where the speed sparks fly; the bolt hides until they arrive.
    bool GetDropTarget(float& targetX, float& targetY, int32_t ticks) override;
    void DrawForeground(Graphics& g) override;
    void DrawBackground(Graphics& g) override;
    bool AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand) override;
    // Toasting items count as their toasted product, done ones as themselves.
    void CollectItemTypes(AvailableItems& items) override;
    // The done slots' items.
    void CollectItems(std::vector<RefPtr<Item>>& items) override;
    // Only finished toast comes out.
    RefPtr<Item> TakeItem(Item& key) override;
    RefPtr<Item> TakeItemAt(int32_t px, int32_t py, bool peekOnly) override;
    // On the toaster or its bread while a slot toasts (a take there finds no finished toast).
    bool IsCookingAt(int32_t px, int32_t py) override;
    void OnAddedToBoard(Board& owner) override;
    bool IsBusy() override;
    bool RemoveItem(Item& item, bool evenIfUnfinished) override;
    // Switching on restarts every toast with more than 10 ticks to go as a 10-tick toast.
    void SetSpeedBoost(bool on) override;
    void StopSound() override;

    // Whether the offered item could go in; sets combineBoth when the two finished slots would
    // combine into what the hand gets.
    bool CanInsert(Item& item);
    bool IsDone(int32_t slot) const;
    bool IsToasting(int32_t slot) const;
    // The toaster picture's top-left corner.
    Point Corner() const;

    // Not owned; set when the level starts.
    Board* board = nullptr;
    bool highlightHeld = false;
    std::array<RefPtr<Item>, SlotCount> slotItems;
    ItemFlyMgr flights;
    std::array<int32_t, SlotCount> launchTicks {};
    int32_t toastTime = ToastTime;
    int32_t doneCount = 0;
    int32_t emptyCount = SlotCount;
    bool soundStopped = false;
    bool speedBoost = false;
    int32_t boostCountdown = 0;
    int32_t boltHidden = 0;
    // Owned while it exists; released when nothing toasts.
    SoundInstance* tickSound = nullptr;
    std::array<int32_t, SlotCount> elapsed {};
    std::array<int32_t, SlotCount> total { 200, 200 };
    bool combineBoth = false;

private:
    bool Insert(Item& item, bool testOnly, RefPtr<Item>* outHand);
    bool InsertPlain(Item& item, int32_t forcedSlot, int32_t preferredSlot);
    bool TakeToasted(Item& item, bool testOnly, RefPtr<Item>* outHand);
    int32_t NearestDoneSlot(const Item& item) const;
    void RemoveSlot(int32_t slot);
    void Recount();
    void PositionSlotItem(int32_t slot);
    void StartSound();
    void ReleaseSound();
    void PlaySound(int32_t soundId);
    void DrawSlots(Graphics& g, bool highlighted);
    void DrawLevers(Graphics& g);
    void UpdateCarriedMuffin();
};

} // namespace Vorn
