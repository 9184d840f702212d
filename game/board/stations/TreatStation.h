#pragma once

#include "game/board/Board.h"
#include "game/board/ItemFlyMgr.h"
#include "game/board/Station.h"
#include "game/board/stations/ConveyorBelt.h"

#include "game/items/dishes/SamplerItem.h"

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>

namespace Vorn {

// The stand of the sampler tray. The player takes the whole tray to the customers and brings it
// back, or in single-pickup levels takes one treat at a time; the Cookie power-up refills it. The
// station owns its tray for the whole level, on the stand or in the player's hand, and the treat
// operations work on it wherever it is.
class TreatStation : public Station, public TreatSupply {
public:
    static constexpr int32_t HomeX = 553;
    static constexpr int32_t HomeY = 272;
    static constexpr int32_t StartTreats = 4;
    static constexpr int32_t ReturnFlightTicks = 10;

    TreatStation();
    ~TreatStation() override;

    void Draw(Graphics& g) override;
    // The countdowns, the tray on the stand and the flights.
    void Update() override;
    bool Init() override;
    void OnMoved() override;
    void SetPosition(int32_t newX, int32_t newY) override;
    // The stand's picture.
    void GetRect(Rect& rect) const override;
    // The tray, on the stand's picture or near its point.
    bool GetDropDistance(Item& item, float& distanceSq) override;
    void LaunchItems() override;
    void DrawForeground(Graphics& g) override;
    void DrawBackground(Graphics& g) override;
    // Only this station's tray, and only while the stand is empty.
    bool AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand) override;
    RefPtr<Item> TakeItem(Item& key) override;
    // Nothing from an empty tray.
    RefPtr<Item> TakeItemAt(int32_t px, int32_t py, bool peekOnly) override;
    // The tray's sparkles give the board its particle layer.
    void OnAddedToBoard(Board& board) override;
    bool IsBusy() override;

    // TreatSupply.
    void AddTreats(Item* source, int32_t count) override;
    bool IsTrayFull() const override;
    int32_t GetTreatCount() const override;
    void SetTreatCount(int32_t count) override;
    bool ReturnTray(Item& returned) override;

    // A click gives one treat and leaves the tray; the tray then shows no tray of its own.
    void SetSinglePickup(bool on);
    // With takeOver the tray draws the belt's items after itself, so that they pass over it,
    // and the belt no longer draws them.
    void SetBelt(ConveyorBelt* newBelt, bool takeOver);

    // The belt whose items this tray draws; null when it draws none.
    RefPtr<ConveyorBelt> belt;
    RefPtr<SamplerItem> tray;
    bool singlePickup = false;
    // The tray while it stands here.
    RefPtr<Item> held;
    ItemFlyMgr flights;

private:
    RefPtr<Item> TakeTreat();
    void SetHeld(Item* item);
    // The tray to its place on the stand.
    void PlaceTray();
    RefPtr<Item> ReleaseTray();
};

} // namespace Vorn
