#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>

namespace Vorn {

class Graphics;

// Base of everything that stands on the board with a position and a rectangle: items, stations
// and customers. Shared through RefPtr; never deleted directly. Positions are floats in board
// pixels, rectangles ints; every float-to-int conversion truncates toward zero.
class Element : public RefCount {
public:
    Element() = default;
    ~Element() override;

    virtual void Draw(Graphics& g);
    // Draws the whole element; stations draw a back layer first. Calls Draw here.
    virtual void DrawAll(Graphics& g);
    virtual void GetPos(FPoint& pos) const = 0;
    // The bounding rectangle in board pixels.
    virtual void GetRect(Rect& rect) const = 0;
    // A second rectangle query a subclass may answer differently; GetRect here.
    virtual void GetRectThunk(Rect& rect) const;
    // Stations return to their home position; nothing here.
    virtual void ResetToHome();
    virtual void MoveTo(float x, float y) = 0;
    // Called once per tick (1/100 s) by the owner; nothing here.
    virtual void Update();

    // The position relative to the rectangle's top-left corner, each difference truncated.
    void GetAnchorOffset(FPoint& offset) const;
    // Moves the element so that its rectangle's top-left corner lands on (x, y).
    void SetRectPosition(int32_t x, int32_t y);
    // The rectangle scaled about the position (GetRect itself at scale 1).
    void GetScaledRect(Rect& rect) const;
    // As SetRectPosition, with the scaled rectangle.
    void SetScaledRectPosition(int32_t x, int32_t y);
    // Draws through DrawAll, scaled about the position as GetScaledRect measures it. Drawing at
    // the natural size whatever the scale would leave a page that lays elements out by their
    // scaled rectangles (the recipe pages' items, at 1.25) with pictures small in their places.
    void DrawScaled(Graphics& g);

    float scale = 1.0f;

private:
    // Moves the element so that the given rectangle of it lands with its top-left on (x, y).
    void MoveRectTo(const Rect& rect, int32_t x, int32_t y);
};

// The margin in pixels by which items and stations grow their glow outlines, both when the glow
// picture is built and when it is drawn.
constexpr int32_t GetGlowSize()
{
    return 4;
}

// from + t · (to - from), with t clamped to [0, 1] first.
FPoint LerpPoint(const FPoint& from, const FPoint& to, float t);

} // namespace Vorn
