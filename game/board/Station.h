#pragma once

#include "game/items/core/Element.h"
#include "game/items/core/Item.h"

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

class AvailableItems;
class Board;
class Graphics;
class Image;
class ImageStation;

// Raised by the board while it tests or delivers an item sent by right click (auto-send), so
// that a machine can refuse what it would only take from the hand. Main thread only.
extern bool AutoSendActive;

// Everything on the board that holds, gives or accepts items: machines, the work station, trays,
// pictures and customers. The board keeps its stations in layout order and drives them only
// through the operations below; it never asks for a station's class. Reference counted: a
// station lives while a RefPtr holds it. Positions are board pixels, countdowns ticks.
//
// The hand's protocol: a test drop (AcceptDrop with testOnly) changes nothing and tells what the
// hand would then hold; a real drop takes the item and hands back the out item (null: the hand
// empties); TakeItemAt with peekOnly only reports.
class Station : public Element {
public:
    static constexpr int32_t NoHome = -1000;
    // The blink shows in 20-tick phases.
    static constexpr int32_t BlinkPhase = 20;
    static constexpr int32_t GlowFadeTicks = 20;

    Station();
    ~Station() override;
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    void Draw(Graphics& g) override;
    void DrawAll(Graphics& g) override;
    void GetPos(FPoint& pos) const override;
    // 60 x 60 about the position.
    void GetRect(Rect& rect) const override;
    // Moves home without move bookkeeping; nothing without a home.
    void ResetToHome() override;
    // Truncates toward zero, then SetPosition and the move bookkeeping.
    void MoveTo(float newX, float newY) override;
    // Counts the blink and glow countdowns down to 0.
    void Update() override;

    Rect GetRectCopy(Rect& rect) const;
    // Prepares drawing resources lazily; true when the station can draw its glow.
    virtual bool Init();
    // After a completed move; the movement fields hold the delta.
    virtual void OnMoved();
    // A click with an empty hand; true when consumed.
    virtual bool OnClick(int32_t px, int32_t py);
    // True when the item could be dropped here, with the squared distance to the drop point.
    virtual bool GetDropDistance(Item& item, float& distanceSq);
    virtual bool IsMouseOver(int32_t px, int32_t py);
    // Forgets every held item and any work in progress.
    virtual void Clear();
    virtual void Refresh();
    virtual void LaunchItems();
    // Once, when 301 ticks of the speed power-up are left.
    virtual void NotifySpeedBoost(int32_t ticksLeft);
    // Where effects sent here arrive.
    virtual bool GetDropTarget(float& targetX, float& targetY, int32_t ticks);
    virtual void DebugDraw(Graphics& g);
    virtual void DrawForeground(Graphics& g);
    virtual void DrawBackground(Graphics& g);
    // outHand, when given, receives what the hand holds after the drop (null: empty).
    virtual bool AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand);
    virtual void CollectItemTypes(AvailableItems& items);
    virtual void CollectItems(std::vector<RefPtr<Item>>& items);
    virtual void GetSendPoint(float& sendX, float& sendY);
    // The held item identical to the key, given away; null when it may not be taken now.
    virtual RefPtr<Item> TakeItem(Item& key);
    virtual RefPtr<Item> TakeItemAt(int32_t px, int32_t py, bool peekOnly);
    // Whether the point is on food this station is still making, which cannot be taken yet.
    virtual bool IsCookingAt(int32_t px, int32_t py);
    virtual void OnAddedToBoard(Board& board);
    // Something to draw in the foreground pass.
    virtual bool IsBusy();
    // True when this station held the item and no longer does.
    virtual bool RemoveItem(Item& item, bool evenIfUnfinished);
    virtual void SetState(int32_t newTypeId);
    virtual void SetPosition(int32_t newX, int32_t newY);
    virtual void SetSpeedBoost(bool on);
    virtual void StopSound();

    // Blinks n times: 20 ticks on, 20 off.
    void SetBlinkCount(int32_t n);
    bool IsBlinkOn() const { return blinkCount > 0 && (blinkCount / BlinkPhase) % 2 == 0; }
    void UpdateMoveDeltas();
    int32_t GetGlowAlpha(int32_t full = 255) const;
    void DrawGlowImage(Graphics& g, Image* image, int32_t atX, int32_t atY);
    // The item's own hit test, or the hot rectangle when it has a width.
    bool HitTestItem(Item* item, int32_t px, int32_t py);
    // True, with the squared distance, when the item lies less than 50 pixels from the position.
    bool IsWithinDropRadius(const Item& item, float& distanceSq) const;
    // Whether the point lies in the station's rectangle (GetRect).
    bool IsOnStation(float px, float py) const;
    // True, with the squared distance from the item to the position, when the item lies less than
    // 50 pixels from the position or on the station's rectangle: a player puts an item on what the
    // station shows. Nearer stations win the drop, so a station's far corner catches only an item
    // no other station takes.
    bool IsWithinDropArea(const Item& item, float& distanceSq) const;

    int32_t blinkCount = 0;
    int32_t glowCount = 0;
    bool glowHeld = false;
    std::string id;
    int32_t lastX = NoHome;
    int32_t lastY = NoHome;
    int32_t moveX = 0;
    int32_t moveY = 0;
    int32_t typeId = 0;
    bool introBlink = false;
    int32_t homeX = NoHome;
    int32_t homeY = NoHome;
    int32_t homeOffsetX = 0;
    int32_t homeOffsetY = 0;
    std::unique_ptr<Image> glowImage;
    int32_t x = 0;
    int32_t y = 0;
    bool autoSendTarget = false;
    bool alwaysDraw = false;
    // Not owned; the picture redrawn when this station glows.
    ImageStation* linkedPicture = nullptr;
    Rect hotRect;
    int32_t dropPriority = 0;
};

} // namespace Vorn
