#pragma once

#include "game/board/KitchenRobots.h"
#include "game/board/Station.h"
#include "game/board/stations/ConveyorBelt.h"

#include "game/levels/SplinePath.h"

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace Vorn {

// The robot at the belt's start: chooses what the board's customers need and the kitchen cannot
// otherwise give, carries it along its arm (the belt curve's first segment) and puts it on the
// belt. Its body catches drops, which it refuses.
class ChefTron : public Station, public ChefTronControl {
public:
    static constexpr int32_t EyeRest = 16;
    static constexpr int32_t EyeCels = 5;
    static constexpr int32_t EyesX = 65;
    static constexpr int32_t EyesY = 32;
    static constexpr float BodyX = 138.0f;
    static constexpr float BodyY = 78.0f;
    // When some customers cannot be served, the chance in percent of taking what they miss first.
    static constexpr int32_t MissingChance = 65;
    static constexpr int32_t ManyMissing = 3;

    explicit ChefTron(Board* owner);
    ~ChefTron() override;

    void Draw(Graphics& g) override;
    void Update() override;
    bool GetDropDistance(Item& item, float& distanceSq) override;
    // The item waiting at the arm's end for room on the belt stands where the belt's first one
    // would and looks like it: a click takes it as one on the belt, and the robot fetches another.
    RefPtr<Item> TakeItemAt(int32_t px, int32_t py, bool peekOnly) override;
    RefPtr<Item> TakeItem(Item& key) override;
    void DrawBackground(Graphics& g) override;
    void CollectItemTypes(AvailableItems& items) override;
    void OnAddedToBoard(Board& owner) override;

    // ChefTronControl.
    void Glance(int32_t ticks) override;
    void SetDelay(int32_t ticks) override { delay = ticks; }
    void Reset() override;

    // The robot takes the belt curve's first segment as its arm; the belt starts after it.
    void AttachBelt(ConveyorBelt& newBelt);
    // Replaces the standard pictures; the robot owns it.
    void SetImage(std::unique_ptr<Image> picture);
    // Delivered before anything the robot would choose, in order.
    void QueueItem(Item& item) override;
    void RearmSound() override { announced = false; }

    bool HasCustomPicture() const { return customPicture != nullptr; }
    Item* GetCarried() const { return carried.Get(); }
    float GetProgress() const { return progress; }
    const SplinePath& GetArmPath() const { return armPath; }

    RefPtr<ConveyorBelt> belt;
    Board* board = nullptr;
    int32_t delay = 0;
    int32_t eyeTarget = EyeRest;
    int32_t eyeValue = EyeRest;
    int32_t glanceTicks = 0;
    bool announced = false;

private:
    void FetchNextItem();
    void ChooseNextItem();
    bool TryCarryNeeded(AvailableItems& table);
    // An item that no seated customer needs never takes the belt's last place: it gives way to
    // what the seated customers lack, or to nothing; nor does another of a kind the belt carries
    // while the seated customers lack a kind it has none of.
    void KeepLastPlace(const std::vector<int32_t>& seatedNeeds);
    bool BeltCarries(int32_t itemType) const;
    // Fills the table with what the board holds and what each seated customer lacks; answers how
    // many of them the robot could not serve from it.
    int32_t AskSeatedCustomers(AvailableItems& table);
    void DrawEyes(Graphics& g);
    bool WaitsAtArmEnd() const;
    RefPtr<Item> HandOverCarried();

    std::unique_ptr<Image> customPicture;
    RefPtr<Item> carried;
    float progress = 0.0f;
    std::list<RefPtr<Item>> queue;
    SplinePath armPath;
};

} // namespace Vorn
