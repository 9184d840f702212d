/*
 * Draws and hit-tests a robot that shows one cel of a rotation strip, chosen by SetDirection from
 * a heading. Drawing, bounds and hit test all shift the position by the same offsets, so they must
 * change together to keep the picture under the pointer. The pictures are fetched by id at each
 * use, and every method that needs one copes with its absence.
 */
#include "game/items/dishes/RobotItem.h"

#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameState.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/base/Numeric.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <cstdlib>

namespace Vorn {

namespace {

constexpr int32_t LeftOffset = 28;
constexpr int32_t TopOffset = 56;
constexpr int32_t HeadingOffsetDegrees = 60;
constexpr int32_t FullTurn = 360;
// A pixel counts as hit only above this alpha, so from 0x21 up; fainter edges let the pointer
// through.
constexpr uint32_t HitAlphaThreshold = 0x20;
constexpr double Pi = 3.14159265358979323846;
// The jet's corner from the robot's, and the range of its random flicker.
constexpr int32_t JetOffsetX = 3;
constexpr int32_t JetOffsetY = 50;
constexpr int RandomGreys = 100;
constexpr int32_t HoverBrightness = 96;

Image* RotationPicture()
{
    return static_cast<Image*>(GetResourceById(IMAGE_CHEFBOT_ROTATE_ID));
}

Image* JetPicture()
{
    return static_cast<Image*>(GetResourceById(IMAGE_CHEFBOTBLAST_ROTATE_ID));
}

} // namespace

RobotItem::RobotItem()
    : Item(ItemType::Robot)
{
}

void RobotItem::GetBounds(Rect& bounds) const
{
    const Image* picture = RotationPicture();
    // Without the picture the rectangle keeps its corner but has no size.
    bounds = Rect(TruncToInt32(static_cast<double>(x) - LeftOffset), TruncToInt32(static_cast<double>(y) - TopOffset),
                  picture != nullptr ? picture->GetCelWidth() : 0, picture != nullptr ? picture->GetCelHeight() : 0);
}

bool RobotItem::HitTest(int32_t px, int32_t py)
{
    // Reading pixels needs a memory image; with any other kind, or none, the robot cannot be hit.
    auto* picture = dynamic_cast<MemoryImage*>(RotationPicture());
    if (picture == nullptr)
        return false;
    // Widened to 64 bits so that the subtraction cannot overflow for far-off points.
    const int64_t dx = int64_t {px} - TruncToInt32(static_cast<double>(x) - LeftOffset);
    const int64_t dy = int64_t {py} - TruncToInt32(static_cast<double>(y) - TopOffset);
    if (dx < 0 || dy < 0 || dx >= picture->GetCelWidth() || dy >= picture->GetCelHeight())
        return false;
    return (GetImagePixel(*picture, static_cast<int>(dx), static_cast<int>(dy)) >> 24) > HitAlphaThreshold;
}

void RobotItem::Draw(Graphics& g)
{
    Image* strip = RotationPicture();
    const bool lit = highlighted && IsItemGlowAllowed();
    const int32_t left = TruncToInt32(static_cast<double>(x) - LeftOffset);
    const int32_t top = TruncToInt32(static_cast<double>(y) - TopOffset);
    // While the glow picture itself is being rendered, the jet and the glow are left out and only
    // the robot's cel is drawn.
    if (!RenderingGlowPicture) {
        Image* jet = JetPicture();
        if (jet != nullptr) {
            // The jet uses the robot's cel index, so its strip has to go through the headings in
            // the same order and number.
            const Rect cel = jet->GetCelRect(direction);
            g.DrawImage(jet, left + JetOffsetX, top + JetOffsetY, cel);
            if (!IsBoardPaused())
                // A flicker of the frame: the runtime's generator, so that a recorded game's
                // random numbers do not depend on how many frames were drawn.
                DrawCelAdditive(g, jet, left + JetOffsetX, top + JetOffsetY, cel, std::rand() % RandomGreys);
        }
        // Testing lit first means the glow picture is not built here until the robot is first
        // hovered.
        if (lit && PrepareGlow()) {
            Rect hit;
            GetHitRect(hit);
            DrawGlow(g, glowImage.get(), hit.x, hit.y, GetGlowSize(), flashOn, 255);
        }
    }
    if (strip != nullptr)
        DrawCelBrightened(g, strip, left, top, strip->GetCelRect(direction), HoverBrightness, lit);
}

bool RobotItem::PrepareGlow()
{
    // Built once and kept. A failed try leaves it empty, so the next call tries again.
    if (glowImage)
        return true;
    Image* strip = RotationPicture();
    if (strip == nullptr)
        return false;
    // One glow, taken from cel 0, serves every heading.
    const Rect firstCel = strip->GetCelRect(0);
    glowImage = CreateGlowImage(strip, GetGlowSize(), &firstCel);
    return glowImage != nullptr;
}

bool RobotItem::IsDroppable()
{
    return false;
}

void RobotItem::SetDirection(float radians)
{
    const Image* picture = RotationPicture();
    const int64_t cels = picture != nullptr ? picture->GetAnimCelCount() : 0;
    // No cels yet: nothing to divide by.
    if (cels <= 0) {
        direction = 0;
        return;
    }
    const double degrees = static_cast<double>(static_cast<float>(static_cast<double>(radians) * 180.0 / Pi));
    int64_t d = TruncToInt32(degrees + HeadingOffsetDegrees);
    // Taken round to 0..359 whatever the heading, so the cel is always one of the strip's.
    d = ((d % FullTurn) + FullTurn) % FullTurn;
    // Multiplying before dividing keeps the precision: with 36 cels, heading 0 gives d = 60 and
    // cel 36 * 60 / 360 = 6.
    direction = static_cast<int32_t>((cels * d / FullTurn) % cels);
}

} // namespace Vorn
