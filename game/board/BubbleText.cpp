/*
 * Draws text on a panel once into an off-screen picture, and from then on just places, times and
 * scales that picture. SetText settles the size, stores the place and calls Render; SetPosition
 * and Move change the place without rendering. The counter age, raised by Update, drives the rest:
 * GetScale turns it into the size Draw uses, and endTick, set by Dismiss, is the age at which
 * IsDone turns true. Changes to the text, font or justification fields show up once SetText has
 * rendered again.
 */
#include "game/board/BubbleText.h"

#include "game/items/drawing/GameDrawing.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/app/Tween.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/Transform.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int32_t GrowTicks = 20;
constexpr int32_t ShrinkTicks = 10;
constexpr int32_t SideMargin = 36;
constexpr int32_t TopMargin = 34;

// The panel's height for the width, measured by drawing it into a scratch picture.
int32_t PanelHeight(const DualString& text, int32_t width, int32_t justification, int32_t fontKind)
{
    MemoryImage scratch;
    ResizeMemoryImage(scratch, 1, 1);
    Graphics g(&scratch);
    return DrawTextPanel(g, text, 0, 0, width, 0, justification, fontKind);
}

} // namespace

BubbleText::BubbleText() = default;

BubbleText::~BubbleText() = default;

void BubbleText::SetText(const DualString& newText, int32_t atX, int32_t atY, int32_t newWidth, int32_t newHeight)
{
    if (newHeight == 0) {
        if (newWidth > 0 && wrapWidth == 0) {
            newHeight = PanelHeight(newText, newWidth, justification, fontKind);
        } else {
            Font* measure = fontKind == 0 ? FONT_SMALL : FONT_MEDIUM;
            // The width passed in is taken off: text 100 pixels wide gives 136 for a width of 0,
            // 116 for 20 and 156 for -20.
            const int32_t lineWidth = (measure != nullptr ? measure->StringWidth(newText) : 0) + SideMargin - newWidth;
            const int32_t lineHeight = (measure != nullptr ? measure->GetHeight() : 0) + TopMargin;
            if (wrapWidth > 0 && lineWidth > wrapWidth) {
                newWidth = wrapWidth;
                newHeight = PanelHeight(newText, newWidth, justification, fontKind);
            } else {
                newWidth = lineWidth;
                newHeight = lineHeight;
            }
        }
    }
    text = newText;
    x = atX;
    y = atY;
    width = newWidth;
    height = newHeight;
    centreX = x + width / 2;
    centreY = y + height / 2;
    Render();
}

void BubbleText::Render()
{
    auto image = std::make_unique<MemoryImage>();
    // A bubble with no room still gets a picture, so that it is not rendered again every frame.
    ResizeMemoryImage(*image, std::max(width, 1), std::max(height, 1));
    Graphics g(image.get());
    DrawTextPanel(g, text, 0, 0, width, height, justification, fontKind);
    picture = std::move(image);
}

void BubbleText::SetPosition(int32_t atX, int32_t atY)
{
    x = atX;
    y = atY;
    centreX = x + width / 2;
    centreY = y + height / 2;
}

void BubbleText::Move(int32_t dx, int32_t dy)
{
    SetPosition(x + dx, y + dy);
}

void BubbleText::SetDelay(int32_t ticks)
{
    // Age climbs from -ticks, and GetScale returns 0 until it reaches 0.
    age = -ticks;
}

void BubbleText::Update()
{
    ++age;
}

void BubbleText::Dismiss()
{
    // A bubble already shrinking has at most 10 ticks left and keeps its end. A later end is
    // brought forward: an endTick of 50 at age 20 becomes 30.
    if (endTick != 0 && endTick - age <= ShrinkTicks)
        return;
    // With age and endTick both 1, IsDone is true at once and no shrinking is seen.
    if (age <= 0) {
        age = 1;
        endTick = 1;
        return;
    }
    endTick = age + ShrinkTicks;
}

bool BubbleText::IsDone() const
{
    return endTick != 0 && age >= endTick;
}

float BubbleText::GetScale() const
{
    float scale = 1.0f;
    if (age < GrowTicks) {
        if (age < 0)
            return 0.0f;
        if (animate)
            scale = TweenFloat2(age, 0.1f, 1.0f, 1.0f, 15, 5);
    }
    if (endTick != 0) {
        // The shrinking scale replaces the growing one instead of multiplying it: 10 ticks left is
        // still full size, 5 left is 0.5.
        const int32_t left = endTick - age;
        if (left <= 0)
            return 0.0f;
        if (left < ShrinkTicks && animate)
            scale = static_cast<float>(left) / ShrinkTicks;
    }
    return scale;
}

void BubbleText::Draw(Graphics& g)
{
    const float scale = GetScale();
    if (scale <= 0.0f)
        return;
    if (picture == nullptr)
        SetText(text, x, y, width, height);
    // An exact comparison works because the resting scale is the literal 1.0f.
    if (scale == 1.0f) {
        g.DrawImage(picture.get(), x, y);
        return;
    }
    Transform transform;
    transform.Scale(scale, scale);
    // Placed by the centre, not the corner, so that the bubble grows and shrinks about its middle.
    g.DrawImageTransformF(picture.get(), transform, static_cast<float>(centreX), static_cast<float>(centreY));
}

} // namespace Vorn
