#pragma once

#include "game/items/core/Element.h"
#include "game/items/drawing/BubbleSystem.h"

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/base/RecycledStorage.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/resources/RefCount.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Vorn {

// Set around one GetBounds call (by GetHitRect) to skip the 40-pixel click minimum. Main thread
// only.
extern bool ExactItemBounds;
// Set by customers around drawing order items already served: items draw their grey pictures.
extern bool GreyItemPictures;
// Set while an item draws itself into the source of its glow picture, so that a subclass may
// draw a simpler look there.
extern bool RenderingGlowPicture;

constexpr int32_t PowerupSlotCount = 6;

// One food, container, extra or order entry: what a station hands out, the player carries, a dish
// holds or a customer orders. Its picture and placement values are those of displayType; a
// picture that is not loaded is an empty 0 x 0 picture, so the item then has no pixels to hit.
// Dishes derive from it and override its virtual operations.
class Item : public Element, public RecycledStorage {
public:
    // A type outside 0 to 263 makes an item of no type (ItemTypeNone).
    explicit Item(int32_t itemType);
    ~Item() override;

    // The picture at the anchor: glowing (red while flashing, green when hovered) and brightened
    // while lit, then bubbles or steam and the power-up icons. A display type of ItemTypeNone draws
    // nothing.
    void Draw(Graphics& g) override;
    void GetPos(FPoint& pos) const override;
    // GetHitRect.
    void GetRect(Rect& rect) const override;
    void MoveTo(float newX, float newY) override;
    // Per tick: age, effect, flash phase and power-up countdowns (the last two not for a part).
    void Update() override;
    // Builds the glow picture when it is missing; true.
    virtual bool PrepareGlow();
    // Places the children of a dish; nothing here.
    virtual void Arrange();
    // Same type, or the same base type.
    virtual bool IsSameKind(Item& other);
    // Whether the picture's pixel under the board point has an alpha above 32.
    virtual bool HitTest(int32_t px, int32_t py);
    virtual void StopFlash();
    // The point lies in GetBounds (40-pixel minimum included).
    virtual bool ContainsPoint(int32_t px, int32_t py);
    // Rebuilds a dish's look; nothing here.
    virtual void Refresh();
    // GetBounds filled translucent green, with a black dot at its centre.
    virtual void DebugDraw(Graphics& g);
    // The front layer of the item's container, drawn after the item.
    virtual void DrawFront(Graphics& g);
    // A new item of the same type at the same place with the same power-ups (CopyStateTo), with a
    // count of 0.
    virtual Item* Clone();
    virtual void ReleaseGlow();
    // The item's own multiplier when it is 0 or more, else its type's.
    virtual float GetAngerDecMult();
    // A dish answers with its first child's type.
    virtual int32_t GetBaseType();
    // The picture's rectangle at the anchor, widened and heightened to at least 40 pixels (centred
    // on the picture) unless ExactItemBounds is set.
    virtual void GetBounds(Rect& bounds) const;
    // How far the picture reaches above the position ("oy" of the display type).
    virtual int32_t GetTopExtent();
    // The position plus the type's hot point offset (the copy origin offset of the type's
    // coordinates record): where the conveyor belt tries to drop the item when its position is
    // out of reach.
    virtual void GetHotPoint(FPoint& point);
    // The position plus the hot point offset of the given type; dishes answer for a type of
    // their own, all with the one meaning above.
    void HotPointOf(int32_t offsetType, FPoint& point) const;
    // The display type's price, or the type's when that is 0.
    virtual int32_t GetPrice();
    // Compared without regard to ASCII case.
    virtual bool HasName(const std::string& text);
    virtual bool IsComplex();
    // Same type; dishes compare their contents.
    virtual bool Matches(Item& other);
    virtual bool IsFlashing();
    // Stations refuse an item that answers false.
    virtual bool IsDroppable();
    // Moves the item to another coordinate set, unless onlyIfSet is given and is not the current
    // set. True when the display type changed.
    virtual bool SetCoordSet(const std::string& set, const std::string& onlyIfSet);

    void SetPosition(float newX, float newY);
    // Both the type and the display type; a type outside 0 to 263 changes nothing.
    void SetType(int32_t t);
    // False when t is already the display type or lies outside 0 to 263.
    bool SetDisplayType(int32_t t);
    // Starts a flash of 100 ticks; the phase follows at the next update.
    void StartFlash();
    bool IsHighlighted() const { return highlighted || flashOn; }
    float DistanceSqTo(const FPoint& p) const;
    // GetBounds without the click minimum, 30 pixels taller while power-up icons show under it.
    void GetHitRect(Rect& rect) const;
    void GetImageTopLeft(Point& topLeft) const;
    // Both bounds, each grown by margin on every side, intersect with a positive area.
    bool Overlaps(const Item& other, int32_t margin) const;

    // Slot 0 to 5; other slots and ticks of 0 or less change nothing. A held slot keeps the
    // larger level.
    void AddPowerup(int32_t slot, int32_t ticks);
    void ClearPowerup(int32_t slot);
    // Each slot this item holds takes the other's level; slots it does not hold stay empty.
    void CopyPowerupsFrom(const Item& other);
    // Each slot the other holds is filled here, keeping the larger level; the icons stop blinking.
    void MergePowerupsFrom(const Item& other);
    // Copies position, motion, slot index, power-ups, patience multiplier and the part flag onto
    // dst, with this item's display type, and gives dst its effect.
    void CopyStateTo(Item& dst) const;
    // Bubbles for sodas and floats, steam for hot drinks and soups, by display type; only while the
    // item has no effect.
    void CreateEffect();

    // Draw.
    void DrawDirect(Graphics& g);
    // The item with its glow whatever its highlight, for items in flight; the hover highlight is
    // cleared (the board sets it again at its next hover update).
    void DrawWithGlow(Graphics& g);
    // Draws the item (picture, effect, power-up row) into a picture of its exact bounds and makes
    // the glow from that; true.
    bool RenderGlowImage();
    // The effect and the steam.
    void DrawEffect(Graphics& g);
    // The container picture behind the item; false when the display type has none.
    bool DrawContainerBack(Graphics& g);
    // The whole image with its top-left at the picture's top-left plus (dx, dy); nothing for null.
    void DrawImageAtAnchor(Graphics& g, Image* image, int32_t dx, int32_t dy);
    // The power-up icon row at the position plus the icon offset, when icons are shown.
    void DrawPowerups(Graphics& g);
    // The row of held power-up icons centred at (x, y) plus the display type's icon point; the
    // row blinks while powerupBlink runs, an icon in its last 300 ticks.
    void DrawPowerupIcons(Graphics& g, int32_t atX, int32_t atY);

    float angerDecMult = -1.0f;
    int32_t slotIndex = -1;
    RefPtr<BubbleSystem> effect;
    std::string name;
    int32_t displayType = 0;
    int32_t flashTicks = 0;
    bool flashOn = false;
    bool highlighted = false;
    bool isPart = false;
    bool secondary = false;
    int32_t powerupCount = 0;
    std::unique_ptr<Image> glowImage;
    std::string coordSet;
    int32_t powerupBlink = 0;
    int32_t powerupOffsetX = 0;
    int32_t powerupOffsetY = 0;
    std::array<int32_t, PowerupSlotCount> powerupLevels {};
    int32_t motionState = 0;
    int32_t type = 0;
    int32_t age = 0;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    // Equal items merge into one order entry with a count.
    bool groupable = true;
    // The order bubble may move a big dish of four entries to the last place only when every item
    // allows it.
    bool rearrangeable = true;
    bool prunable = true;
    bool drawEffect = true;
    bool showPowerups = true;
    bool steam = false;
    int32_t layer = 0;
    bool marked = false;
    int32_t variant = -1;
};

// A new plain item of the type with a count of 0, for the caller to wrap in a RefPtr; null for a
// type outside 0 to 263.
Item* CreateItem(int32_t type);

} // namespace Vorn
