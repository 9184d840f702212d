/*
 * Gives board stations their shared position, countdown, glow and hit-test behaviour, and neutral
 * answers for the operations a concrete station overrides. Moves go through SetPosition and then
 * UpdateMoveDeltas, which compares the new position with the home and the last one. The drop tests
 * measure from the position and from the rectangle that the virtual GetRect reports, so an
 * override of it changes them too.
 */
#include "game/board/Station.h"

#include "game/items/drawing/GameDrawing.h"

#include "VornAppFramework/app/Tween.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"

namespace Vorn {

bool AutoSendActive = false;

namespace {

constexpr int32_t HalfSize = 30;
constexpr int32_t DebugRed = 0xFF0000;
constexpr int32_t DebugAlpha = 96;
// 50 pixels squared, so that squared distances compare without a square root.
constexpr float DropRadiusSq = 2500.0f;

} // namespace

Station::Station() = default;

Station::~Station() = default;

void Station::Draw(Graphics&) {}

void Station::DrawAll(Graphics& g)
{
    Draw(g);
}

void Station::GetPos(FPoint& pos) const
{
    pos.x = static_cast<float>(x);
    pos.y = static_cast<float>(y);
}

void Station::GetRect(Rect& rect) const
{
    rect = Rect(x - HalfSize, y - HalfSize, 2 * HalfSize, 2 * HalfSize);
}

Rect Station::GetRectCopy(Rect& rect) const
{
    GetRect(rect);
    return rect;
}

void Station::ResetToHome()
{
    if (homeX == NoHome)
        return;
    x = homeX;
    y = homeY;
}

void Station::MoveTo(float newX, float newY)
{
    // The position must be set first, since the deltas are taken from it.
    SetPosition(static_cast<int32_t>(newX), static_cast<int32_t>(newY));
    UpdateMoveDeltas();
}

void Station::Update()
{
    if (blinkCount > 0)
        --blinkCount;
    if (glowCount > 0)
        --glowCount;
}

bool Station::Init()
{
    return false;
}

void Station::OnMoved() {}

bool Station::OnClick(int32_t, int32_t)
{
    return false;
}

bool Station::GetDropDistance(Item&, float&)
{
    return false;
}

bool Station::IsMouseOver(int32_t, int32_t)
{
    return false;
}

bool Station::IsCookingAt(int32_t, int32_t)
{
    return false;
}

void Station::Clear() {}

void Station::Refresh() {}

void Station::LaunchItems() {}

void Station::NotifySpeedBoost(int32_t) {}

bool Station::GetDropTarget(float&, float&, int32_t)
{
    return false;
}

void Station::DebugDraw(Graphics& g)
{
    g.SetColor(Color(DebugRed, DebugAlpha));
    g.FillRect(hotRect);
}

void Station::DrawForeground(Graphics&) {}

void Station::DrawBackground(Graphics&) {}

bool Station::AcceptDrop(Item&, bool, RefPtr<Item>*)
{
    return false;
}

void Station::CollectItemTypes(AvailableItems&) {}

void Station::CollectItems(std::vector<RefPtr<Item>>&) {}

void Station::GetSendPoint(float& sendX, float& sendY)
{
    // Goes through the virtual GetPos, so a station that reports another position also sends from
    // there.
    FPoint pos;
    GetPos(pos);
    sendX = pos.x;
    sendY = pos.y;
}

RefPtr<Item> Station::TakeItem(Item&)
{
    return RefPtr<Item>();
}

RefPtr<Item> Station::TakeItemAt(int32_t, int32_t, bool)
{
    return RefPtr<Item>();
}

void Station::OnAddedToBoard(Board&) {}

bool Station::IsBusy()
{
    return false;
}

bool Station::RemoveItem(Item&, bool)
{
    return false;
}

void Station::SetState(int32_t newTypeId)
{
    typeId = newTypeId;
}

void Station::SetPosition(int32_t newX, int32_t newY)
{
    x = newX;
    y = newY;
}

void Station::SetSpeedBoost(bool) {}

void Station::StopSound() {}

void Station::SetBlinkCount(int32_t n)
{
    // For n = 1 the countdown starts at 39: from 39 to 20 IsBlinkOn sees an odd phase and is
    // false, from 19 to 1 it is true. For n = 0 it becomes -1, which counts as not blinking.
    blinkCount = n * 2 * BlinkPhase - 1;
}

void Station::UpdateMoveDeltas()
{
    // Stations without a home keep no movement data.
    if (homeX == NoHome)
        return;
    homeOffsetX = x - homeX;
    homeOffsetY = y - homeY;
    moveX = x - lastX;
    moveY = y - lastY;
    // OnMoved has to run before the last position is overwritten: it sees the fresh deltas
    // together with the old lastX and lastY.
    OnMoved();
    lastX = x;
    lastY = y;
}

int32_t Station::GetGlowAlpha(int32_t full) const
{
    // A held glow ignores the countdown and stays at full strength.
    if (glowCount <= 0 || glowHeld)
        return full;
    return TweenInt(glowCount, 0, full, GlowFadeTicks);
}

void Station::DrawGlowImage(Graphics& g, Image* image, int32_t atX, int32_t atY)
{
    DrawGlow(g, image, atX, atY, GetGlowSize(), false, GetGlowAlpha(255));
}

bool Station::HitTestItem(Item* item, int32_t px, int32_t py)
{
    // A null item is never hit, even inside the hot rectangle.
    if (item == nullptr)
        return false;
    if (hotRect.width <= 0)
        return item->HitTest(px, py);
    return px >= hotRect.x && px < hotRect.x + hotRect.width && py >= hotRect.y && py < hotRect.y + hotRect.height;
}

bool Station::IsOnStation(float px, float py) const
{
    Rect rect;
    GetRect(rect);
    // A double holds every int32_t exactly. The right and bottom edges are outside: a station at x
    // = 100 with the default rectangle covers 70 up to but not including 130.
    const double left = rect.x;
    const double top = rect.y;
    return px >= left && px < left + rect.width && py >= top && py < top + rect.height;
}

bool Station::IsWithinDropArea(const Item& item, float& distanceSq) const
{
    // The default rectangle lies wholly inside the radius, its corner being 30 * 30 * 2 = 1800
    // from the position when squared, so the second test matters only for stations with a larger
    // rectangle.
    if (IsWithinDropRadius(item, distanceSq))
        return true;
    if (!IsOnStation(item.x, item.y))
        return false;
    const float dx = item.x - static_cast<float>(x);
    const float dy = item.y - static_cast<float>(y);
    distanceSq = dx * dx + dy * dy;
    return true;
}

bool Station::IsWithinDropRadius(const Item& item, float& distanceSq) const
{
    const float dx = item.x - static_cast<float>(x);
    const float dy = item.y - static_cast<float>(y);
    const float d = dx * dx + dy * dy;
    // An item 30 right and 40 down gives exactly 2500 and is refused. On refusal distanceSq keeps
    // the caller's value.
    if (d >= DropRadiusSq)
        return false;
    distanceSq = d;
    return true;
}

} // namespace Vorn
