/*
 * Takes items thrown away on the board, moves them into the can and plays the recycling animation.
 * A drop is first measured by GetDropDistance and then taken by AcceptDrop, which puts the item in
 * inCan as Rising or Falling. Update moves each held item once per tick: a rising one climbs to
 * the rim and turns into a falling one, and a falling one sinks until it is gone, leaves inCan and
 * starts recycleCounter. Draw reads the same motion states and counter to choose layers, scale and
 * animation cel.
 */
#include "game/board/stations/TrashCan.h"

#include "game/board/Board.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameState.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Vorn {

namespace {

constexpr int32_t MouthHalfWidth = 25;
// How long the belt's robot looks at the can after a throw.
constexpr int32_t GlanceTicks = 200;
// The rim lies this far above y; it decides whether a dropped item starts Rising or Falling and is
// where a rise ends.
constexpr int32_t RimAbove = 10;
constexpr int32_t SinkDepth = 30;
constexpr int32_t GoneDepth = 19;
// The square of 30 pixels, compared with squared distances so that no root is needed.
constexpr float MaxRiseDistanceSq = 900.0f;
constexpr float MinFallSpeed = 4.0f;
constexpr int32_t SideBrighten = 96;
constexpr int32_t TopBrighten = 64;
constexpr int32_t GlowWidth = 60;
constexpr int32_t GlowHeight = 75;
// Also the length of the offset table, so the two must change together. At three ticks per cel the
// animation has pictures for counter values below 48.
constexpr int32_t RecyclerCels = 16;
constexpr int32_t TicksPerCel = 3;
// Where each cel of the recycling animation stands, from (176, 44).
constexpr Point RecyclerCelOffsets[RecyclerCels] = {
    { 226, 70 }, { 217, 78 }, { 201, 84 }, { 183, 86 }, { 163, 75 }, { 142, 75 }, { 132, 94 },  { 133, 101 },
    { 136, 107 }, { 144, 115 }, { 129, 127 }, { 105, 130 }, { 86, 130 }, { 61, 127 }, { 41, 125 }, { 19, 125 },
};

// Robot and sampler items stay where the robot and the tray put them.
bool IsPlaceable(Item& item)
{
    // GetDropDistance and AcceptDrop both ask this, so they refuse the same items.
    return item.type != ItemType::Robot && item.type != ItemType::Sampler && item.IsDroppable();
}

void DrawAt(Graphics& g, Image* image, int32_t atX, int32_t atY)
{
    if (image != nullptr)
        g.DrawImage(image, atX, atY);
}

void DrawBrightened(Graphics& g, Image* image, int32_t atX, int32_t atY, int32_t level, bool brighten)
{
    if (image != nullptr)
        DrawImageBrightened(g, image, atX, atY, level, brighten);
}

} // namespace

TrashCan::TrashCan()
{
    id = "trash";
    homeX = lastX = HomeX;
    homeY = lastY = HomeY;
    SetPosition(HomeX, HomeY);
}

TrashCan::~TrashCan() = default;

bool TrashCan::Init()
{
    // The glow is built once, from the top right part of the picture. For a picture 100 wide,
    // glowLeft is 40 and the part is 60 wide; for one 50 wide, glowLeft is 0 and the whole width
    // is used. Draw adds glowLeft back to line the glow up with the picture.
    if (!glowImage && IMAGE_RECYCLER_RIGHT != nullptr) {
        const int32_t width = IMAGE_RECYCLER_RIGHT->GetWidth();
        glowLeft = std::max(width - GlowWidth, 0);
        const Rect part(glowLeft, 0, width - glowLeft, std::min(IMAGE_RECYCLER_RIGHT->GetHeight(), GlowHeight));
        glowImage = CreateGlowImage(IMAGE_RECYCLER_RIGHT, GetGlowSize(), &part);
    }
    return true;
}

void TrashCan::GetRect(Rect& rect) const
{
    const int32_t left = 377 + homeOffsetX;
    const int32_t top = 44 + homeOffsetY;
    // Without its picture the can shows nothing, and only its mouth takes items.
    rect = IMAGE_RECYCLER_RIGHT != nullptr
               ? Rect(left, top, IMAGE_RECYCLER_RIGHT->GetWidth(), IMAGE_RECYCLER_RIGHT->GetHeight())
               : Rect(left, top, 0, 0);
}

bool TrashCan::GetDropDistance(Item& item, float& distanceSq)
{
    if (!IsPlaceable(item))
        return false;
    const float dx = item.x - static_cast<float>(x);
    const float dy = item.y - static_cast<float>(y);
    // Anything put on the can's picture goes in, as well as what reaches its mouth.
    if (IsOnStation(item.x, item.y)) {
        distanceSq = dx * dx + dy * dy;
        return true;
    }
    // Compared as a double, so a far-off coordinate is never forced into an integer. The range is
    // half open: with x at 100, 75 is inside and 125 is outside.
    const double itemX = std::trunc(static_cast<double>(item.x));
    if (itemX < x - MouthHalfWidth || itemX >= x + MouthHalfWidth)
        return false;
    Rect hit;
    item.GetHitRect(hit);
    const Rect mouth(x - MouthHalfWidth, y - 50, 2 * MouthHalfWidth, 70);
    // The sums are made in 64 bits so that extreme rectangles cannot overflow. Rectangles that
    // merely touch do not overlap.
    const bool overlaps = int64_t {hit.x} < int64_t {mouth.x} + mouth.width &&
                          int64_t {mouth.x} < int64_t {hit.x} + hit.width &&
                          int64_t {hit.y} < int64_t {mouth.y} + mouth.height &&
                          int64_t {mouth.y} < int64_t {hit.y} + hit.height;
    if (!overlaps)
        return false;
    distanceSq = dx * dx + dy * dy;
    return true;
}

bool TrashCan::AcceptDrop(Item& item, bool testOnly, RefPtr<Item>*)
{
    if (!IsPlaceable(item))
        return false;
    // A test ends here, before the item, the sound or the list is touched.
    if (testOnly)
        return true;
    blinkCount = 0;
    // An item exactly level with the rim counts as Rising; MoveRising brings it to the mouth's
    // centre before it falls.
    item.motionState = item.y < static_cast<float>(y - RimAbove) ? Falling : Rising;
    PlaySample(SOUND_RECYCLE_SLURP);
    if (board != nullptr && board->GetChefTron() != nullptr)
        board->GetChefTron()->Glance(GlanceTicks);
    inCan.emplace_back(&item);
    if (BoardLesson* tutorial = GetBoardTutorial())
        tutorial->OnItemTrashed();
    return true;
}

void TrashCan::OnAddedToBoard(Board& owner)
{
    board = &owner;
}

void TrashCan::Clear()
{
    inCan.clear();
    recycleCounter = 0;
}

void TrashCan::Update()
{
    Station::Update();
    // Zero means idle. An item swallowed below sets the counter to 1 after this step, so the
    // animation begins at 1, and another item swallowed midway restarts it.
    if (recycleCounter > 0 && ++recycleCounter >= RecycleTicks)
        recycleCounter = 0;
    for (auto it = inCan.begin(); it != inCan.end();) {
        Item& item = **it;
        if (item.motionState == Rising) {
            MoveRising(item);
        } else if (MoveFalling(item)) {
            // The item reference is dead after the erase, and the returned iterator already points
            // to the next entry, so the increment is skipped.
            it = inCan.erase(it);
            recycleCounter = 1;
            continue;
        }
        ++it;
    }
}

void TrashCan::MoveRising(Item& item)
{
    const float rimX = static_cast<float>(x);
    const float rimY = static_cast<float>(y - RimAbove);
    const float dx = rimX - item.x;
    // Always at least a pixel upwards, so an item level with the rim still moves.
    const float dy = std::min(rimY - item.y, -1.0f);
    // Beyond 30 pixels the step is a ninth of the distance; nearer, it is 100 divided by the
    // distance. From 60 pixels straight below the rim the item moves about 6.7, from 20 it moves
    // 5. As dy is at most -1, the divisor is never zero.
    const float m = std::min(dx * dx + dy * dy, MaxRiseDistanceSq);
    item.velocityX = dx * 100.0f / m;
    item.velocityY = dy * 100.0f / m;
    item.SetPosition(item.x + item.velocityX, item.y + item.velocityY);
    // Close to the rim the step grows past the remaining distance (20 pixels from 5 away), so the
    // item is set exactly on the rim. It starts to fall on the next tick.
    if (item.y <= rimY + 1.0f) {
        item.SetPosition(rimX, rimY);
        item.velocityY = 0.0f;
        item.motionState = Falling;
    }
}

bool TrashCan::MoveFalling(Item& item)
{
    const float dx = static_cast<float>(x) - item.x;
    // Kept at 1 or more, so the division below is safe and the item keeps sinking past the target
    // depth.
    const float dy = std::max(static_cast<float>(y + SinkDepth) - item.y, 1.0f);
    // From the rim, centred, dy is 40 and the formula gives 2.5, so the minimum of 4 applies; with
    // 10 left it gives 10.
    item.velocityY = std::max(100.0f * dy / (dx * dx + dy * dy), MinFallSpeed);
    // Closes a quarter of the sideways gap per tick, and the whole gap once it is under 4 pixels:
    // 20 gives 5, while 3 gives 3 and lands on the centre.
    if (dx == 0.0f)
        item.velocityX = 0.0f;
    else
        item.velocityX = std::fabs(dx / 4.0f) < 1.0f ? dx : dx / 4.0f;
    item.SetPosition(item.x + item.velocityX, item.y + item.velocityY);
    return item.y - static_cast<float>(GetItemCoords(item.type).oy) >= static_cast<float>(y + GoneDepth);
}

float TrashCan::FallScale(const Item& item) const
{
    Rect hit;
    item.GetHitRect(hit);
    if (hit.width <= 30)
        return 1.0f;
    // Wide items shrink towards a width of 30, but not below a fifth of their size: width 60 stops
    // at 0.5, width 200 at 0.2.
    const float smallest = std::max(30.0f / static_cast<float>(hit.width), 0.2f);
    // Full size until 30 pixels above y, then shrinking in step with the fall: 0.5 at the rim and
    // 0 at 10 below y, where the lower limit has taken over.
    const float sinking = std::min(1.0f, (static_cast<float>(y + RimAbove) - item.y) / 40.0f);
    return std::max(smallest, sinking);
}

bool TrashCan::IsHighlighted() const
{
    return glowHeld || glowCount > 0 || IsBlinkOn();
}

void TrashCan::DrawItemFalling(Graphics& g, Item& item)
{
    Rect hit;
    item.GetHitRect(hit);
    const float s = FallScale(item);
    // The saved state confines the clip to this one item.
    g.PushState();
    // Once it reaches the mouth it is cut off at the can's front so that it sinks out of sight.
    if (int64_t {hit.y} + hit.height >= y)
        g.ClipRect(x - 37, 0, 72, y + 15);
    // An item drawn at its own size keeps the plain blit.
    if (s != 1.0f)
        g.PushScale(s, s, item.x, item.y);
    item.Draw(g);
    if (s != 1.0f)
        g.PopTransform();
    g.PopState();
}

void TrashCan::Draw(Graphics& g)
{
    const int32_t dx = homeOffsetX;
    const int32_t dy = homeOffsetY;
    const bool highlighted = IsHighlighted();
    if (highlighted) {
        DrawGlowImage(g, glowImage.get(), 377 + dx + glowLeft, 44 + dy);
        DrawBrightened(g, IMAGE_RECYCLER_LEFT, 191 + dx, 133 + dy, GetGlowAlpha(SideBrighten), true);
        DrawBrightened(g, IMAGE_RECYCLER_RIGHT, 377 + dx, 44 + dy, GetGlowAlpha(SideBrighten), true);
    }
    if (recycleCounter > 0 && IMAGE_RECYCLER_ANIM != nullptr) {
        // Each cel fades into the next over its three ticks.
        const int32_t cel = recycleCounter / TicksPerCel;
        // The weight of the next cel. At counter 4, cel 1 is drawn with alpha 170 and cel 2 with
        // 85.
        const int32_t w = (recycleCounter % TicksPerCel) * 255 / TicksPerCel;
        const bool colorize = g.GetColorizeImages();
        g.SetColorizeImages(true);
        for (const auto& [shown, alpha] : { std::pair { cel, 255 - w }, std::pair { cel + 1, w } }) {
            // The last cel has no successor and simply fades out; the bound also keeps the offset
            // table from being read past its end.
            if (shown >= RecyclerCels || alpha == 0)
                continue;
            g.SetColor(Color(0xFFFFFF, alpha));
            const Point& at = RecyclerCelOffsets[shown];
            g.DrawImageCel(IMAGE_RECYCLER_ANIM, 176 + dx + at.x, 44 + dy + at.y, shown);
        }
        g.SetColorizeImages(colorize);
    }
    for (const RefPtr<Item>& item : inCan) {
        if (item->motionState == Falling)
            DrawItemFalling(g, *item);
    }
    // Drawn between the two item passes, so falling items pass behind the top and rising ones stay
    // in front of it.
    DrawBrightened(g, IMAGE_RECYCLERTOP, 385 + dx, 47 + dy, GetGlowAlpha(TopBrighten), highlighted);
    for (const RefPtr<Item>& item : inCan) {
        if (item->motionState == Rising)
            item->Draw(g);
    }
    if (recycleCounter > 0 || highlighted) {
        DrawAt(g, IMAGE_RECYCLER_BURG1, 255, 160);
        DrawAt(g, IMAGE_RECYCLER_BURG2, 172, 169);
    }
}

void TrashCan::DrawBackground(Graphics& g)
{
    g.Translate(homeOffsetX, homeOffsetY);
    if (IMAGE_RECYCLER_SHADOW != nullptr)
        DrawHighlight(g, IMAGE_RECYCLER_SHADOW, 168, 104, 0);
    // Here only glowHeld brightens the sides; the count and blink highlights are painted by Draw
    // over this layer.
    DrawBrightened(g, IMAGE_RECYCLER_LEFT, 191, 133, SideBrighten, glowHeld);
    DrawBrightened(g, IMAGE_RECYCLER_RIGHT, 377, 44, SideBrighten, glowHeld);
    // Undoes the shift above, so the caller's coordinates are left as they were.
    g.Translate(-homeOffsetX, -homeOffsetY);
}

} // namespace Vorn
