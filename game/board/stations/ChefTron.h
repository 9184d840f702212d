#pragma once

#include "game/board/KitchenRobots.h"
#include "game/board/Station.h"
#include "game/board/stations/ConveyorBelt.h"

#include "game/items/menu/AvailableItems.h"
#include "game/levels/SplinePath.h"

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace Vorn {

class Customer;

// The robot at the belt's start: chooses what the board's customers need and the kitchen cannot
// otherwise give, carries it along its arm (the belt curve's first segment) and puts it on the
// belt. Its body catches drops, which it refuses. It keeps the belt useful: what it stocks for
// customers still to come leaves the line's last places free, and when the line stands full while
// a seated customer lacks what it could bring, it takes an item off the belt that no order uses.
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
    // Places at the line's end that an item stocked for customers still to come leaves free.
    static constexpr int32_t StockLeavesPlaces = 2;
    // How many customers still to come keep the belt items their orders use.
    static constexpr int32_t ComingKeepItems = 3;
    // How long the eyes turn to a belt item the robot takes off.
    static constexpr int32_t ClearGlanceTicks = 60;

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

    // The kind the robot would bring next, chosen as FetchNextItem chooses when nothing is queued;
    // ItemTypeNone for nothing. Allocates nothing once the robot has chosen once.
    int32_t ChooseNextType();
    // While the line stands full: when a seated customer lacks a kind the belt carries none of,
    // the item waiting in the robot's hand becomes one of that kind, unless a seated customer's
    // order uses it. Otherwise, when a seated customer lacks what the robot
    // could bring, takes off the belt the farthest item that no seated customer's order uses nor
    // that of the next customers to come (or, when the belt carries none of a kind the seated
    // customers lack, one that only customers still to come use). Answers whether it did either.
    bool ClearUnusedItem();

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
    // While the line stands full, ClearUnusedItem now and then.
    void MakeRoom();
    // The item waiting for room stands on the arm as far along as its picture stays clear of the
    // belt's first item; at the arm's start when none is.
    void StandClearOfLine();
    // The choice over the table: what the seated customers miss, then what the customers still to
    // come will.
    int32_t ChooseFromTable();
    // The most needed kind when the table has an urgent one; ItemTypeNone otherwise.
    int32_t UrgentNeed();
    // An item stocked for customers still to come never takes the line's last StockLeavesPlaces
    // places, nor one that no seated customer needs its last place: it gives way to what the
    // seated customers lack, or to nothing; nor does another of a kind the belt carries while the
    // seated customers lack a kind it has none of.
    int32_t KeepRoom(int32_t itemType);
    // How many items of the kind would still find a place behind the line, up to atMost.
    int32_t PlacesLeftFor(int32_t itemType, int32_t atMost);
    bool BeltCarries(int32_t itemType) const;
    // A seated customer's missing kind that no belt item is; ItemTypeNone when none.
    int32_t AbsentSeatedNeed() const;
    // Fills the table with what the board holds and what each seated customer lacks; answers how
    // many of them the robot could not serve from it.
    int32_t AskSeatedCustomers(AvailableItems& table);
    // Records the seated customers' needs in the table as the kinds they lack.
    void NoteSeatedNeeds();
    // Whether the item was taken by the orders asked, among the table's first count takes.
    bool IsTaken(const Item& item, size_t count) const;
    void DrawEyes(Graphics& g);
    bool WaitsAtArmEnd() const;
    RefPtr<Item> HandOverCarried();

    std::unique_ptr<Image> customPicture;
    RefPtr<Item> carried;
    float progress = 0.0f;
    std::list<RefPtr<Item>> queue;
    SplinePath armPath;
    // Kept from choice to choice, so that choosing allocates nothing.
    AvailableItems table { nullptr };
    TypeCounts seatedNeeds;
    std::vector<Customer*> seated;
    // Stands for a kind on the belt, to measure its picture without making an item of it.
    RefPtr<Item> gauge;
    int32_t clearWait = 0;
};

} // namespace Vorn
