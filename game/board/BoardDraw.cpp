// The board's frame: the room rendered once per level, the live sky strip over it, the stations,
// the seat row, the effects, then the HUD and the overlays (BoardHud.cpp).
#include "game/board/Board.h"

#include "game/board/BoardHost.h"
#include "game/board/Customer.h"

#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameState.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/Transform.h"

#include <cmath>

namespace Vorn {

std::array<int32_t, 4> BoardShadowColour { 0, 0, 0, 128 };

namespace {

constexpr int32_t BoardWidth = 800;
constexpr int32_t BoardHeight = 600;
// The rows drawn live over the cached room so that the clouds move.
constexpr int32_t SkyStripHeight = 80;
// The hand's item over the station it is held over: a pale blue ghost, which no item on the
// board looks like, so that what the hand holds and what lies under it are told apart.
constexpr Color HandOverTargetTint(150, 200, 255, 160);
constexpr int32_t ConeFallTicks = CustomerSlot::ConeFallTicks;

Image* CloudPicture(int32_t which)
{
    return DinerPictures[static_cast<size_t>(which)].get();
}

// The cone of a closed seat: it falls in over its first ticks and blinks before the seat reopens.
void DrawSeatCone(Graphics& g, const CustomerSlot& slot)
{
    Image* cone = IMAGE_TRAFFIC_CONE;
    if (slot.IsOpen() || cone == nullptr)
        return;
    const int32_t restY = slot.y - cone->GetHeight() + 70;
    const int32_t coneX = slot.x - cone->GetWidth() / 2 - 40;
    if (slot.closedAt < ConeFallTicks) {
        const float t = static_cast<float>(slot.closedAt) / ConeFallTicks;
        const float fromY = static_cast<float>(-cone->GetHeight());
        g.DrawImageF(cone, static_cast<float>(coneX), fromY + (static_cast<float>(restY) - fromY) * t * t);
        return;
    }
    const int32_t left = slot.closedFor - slot.closedAt;
    if (left >= CustomerSlot::ReopenWarningTicks || (left / Station::BlinkPhase) % 2 == 0)
        g.DrawImage(cone, coneX, restY);
}

} // namespace

void Board::RenderBackground()
{
    if (boardImage == nullptr) {
        boardImage = std::make_unique<MemoryImage>();
        ResizeMemoryImage(*boardImage, BoardWidth, BoardHeight);
    }
    const uint32_t shadow = level.shadowColor;
    BoardShadowColour = { static_cast<int32_t>((shadow >> 16) & 0xFFu), static_cast<int32_t>((shadow >> 8) & 0xFFu),
                          static_cast<int32_t>(shadow & 0xFFu), static_cast<int32_t>(shadow >> 24) };
    LoadDinerImage(0, level.roomImage);
    LoadDinerImage(1, level.cloudImage1);
    LoadDinerImage(2, level.cloudImage2);
    Graphics g(boardImage.get());
    // The sky layers are frozen at tick 0 in the cached picture.
    const int32_t tick = LevelTickCount;
    LevelTickCount = 0;
    DrawRoom(g, false);
    LevelTickCount = tick;
    g.EndRenderToTexture();
    host.ResetUpdateTimer();
}

void Board::DrawRoom(Graphics& g, bool skipNew)
{
    if (Image* room = CloudPicture(0)) {
        g.DrawImage(room, 0, 0);
    } else {
        g.SetColor(Color(0, 0, 0));
        g.FillRect(0, 0, BoardWidth, BoardHeight);
    }
    if (level.specialDraw != 0)
        DrawSky(g);
    if (LayoutHasIceCream) {
        g.Translate(LayoutIceCreamOffset.x, LayoutIceCreamOffset.y);
        DrawHighlight(g, IMAGE_ICECREAM_TANK_SHADOW, 758, 52, 0);
        if (IMAGE_ICECREAM_TANK != nullptr)
            g.DrawImage(IMAGE_ICECREAM_TANK, 674, 0);
        g.Translate(-LayoutIceCreamOffset.x, -LayoutIceCreamOffset.y);
    }
    for (const RefPtr<Station>& station : stations) {
        if (skipNew && station->introBlink)
            continue;
        station->DrawBackground(g);
    }
}

void Board::DrawSky(Graphics& g)
{
    Image* near = CloudPicture(1);
    Image* far = CloudPicture(2);
    if (level.specialDraw == 1) {
        DrawSkyLayer(g, near, 0.1f, 720.0f);
        DrawSkyLayer(g, far, 0.15f, 50.0f);
    } else if (level.specialDraw == 2 && near != nullptr && far != nullptr) {
        const int32_t w = near->GetWidth();
        const int32_t h = near->GetHeight();
        g.PushState();
        g.ClipRect(BoardWidth - w, 0, w, h);
        DrawSkyLayerBobbing(g, far, 0.06f, 720.0f, 15.0f);
        DrawSkyLayerBobbing(g, far, 0.08f, 50.0f, 30.0f);
        g.PopState();
        g.DrawImage(near, BoardWidth - w, 0);
    }
}

namespace {

float SkyDistance(const Image& picture, float speed, float offset, bool still)
{
    const float t = still ? 0.0f : static_cast<float>(LevelTickCount);
    return std::fmod(t * speed + offset, static_cast<float>(picture.GetWidth() + BoardWidth));
}

} // namespace

void Board::DrawSkyLayer(Graphics& g, Image* picture, float speed, float offset)
{
    if (picture == nullptr)
        return;
    const float d = SkyDistance(*picture, speed, offset, stillBackground);
    // Every Graphics here takes float positions, so the strip glides between pixels.
    g.DrawImageF(picture, static_cast<float>(BoardWidth) - d, 0.0f);
}

void Board::DrawSkyLayerBobbing(Graphics& g, Image* picture, float speed, float offset, float baseY)
{
    if (picture == nullptr)
        return;
    const float d = SkyDistance(*picture, speed, offset, stillBackground);
    g.DrawImageF(picture, static_cast<float>(BoardWidth) - d, 0.5f * std::sin(0.2f * d) + baseY);
}

void Board::Draw(Graphics& g)
{
    // Before the background is composed: the pictures drawn into it are the round's too.
    if (roundFirstFrame < 0)
        roundFirstFrame = CurrentDrawFrame;
    if (boardImage == nullptr)
        RenderBackground();
    Image* near = CloudPicture(1);
    if (introBlink && IsIntroBlinkOn()) {
        DrawRoom(g, true);
    } else if (near == nullptr || stillBackground) {
        g.DrawImage(boardImage.get(), 0, 0);
    } else {
        const int32_t h = level.specialDraw == 2 ? near->GetHeight() : SkyStripHeight;
        g.PushState();
        g.ClipRect(0, 0, BoardWidth, h);
        DrawRoom(g, false);
        g.PopState();
        g.PushState();
        g.ClipRect(0, h, BoardWidth, BoardHeight - h);
        g.DrawImage(boardImage.get(), 0, 0);
        g.PopState();
    }
    // The hand's item goes just behind what it would be dropped onto, which so stays in sight
    // under the pointer; over nothing it is drawn over everything.
    const bool showHand = carried && !IsPointerOverMenuButton();
    const bool handDrawn = DrawStations(g, showHand ? hoveredStation.Get() : nullptr);
    particles.Draw(g);
    floatingTexts.Draw(g);
    DrawHud(g);
    DrawMenuButton(g);
    tutorial->Draw(g);
    if (showHand && !handDrawn)
        carried->Draw(g);
    if (showHand && handDrawn) {
        // Behind its target the hand's item is lost from sight, and with the pointer hidden the
        // player would see no hand at all: a ghost of it rides over everything, so both what the
        // hand holds and what it will go onto stay in sight, the one pale blue, the other as it is.
        const ColourStateScope saved(g);
        g.SetDrawMode(0);
        g.SetColorizeImages(true);
        g.SetColor(HandOverTargetTint);
        carried->Draw(g);
    }
    DrawGoalOrPause(g);
}

bool Board::DrawStations(Graphics& g, const Station* handBehind)
{
    bool handDrawn = false;
    const auto drawHand = [this, &g, &handDrawn] {
        if (!carried || handDrawn)
            return;
        carried->Draw(g);
        handDrawn = true;
    };
    // Only stations before the first customer are drawn here; customers draw from their seats.
    Station* busy[64];
    size_t busyCount = 0;
    std::vector<Station*> moreBusy;
    for (const RefPtr<Station>& station : stations) {
        if (station->typeId == Customer::TypeId)
            break;
        if (station.Get() == handBehind)
            drawHand();
        station->Draw(g);
        if (!station->IsBusy())
            continue;
        if (busyCount < std::size(busy))
            busy[busyCount++] = station.Get();
        else
            moreBusy.push_back(station.Get());
    }
    if (handBehind != nullptr && handBehind->typeId == Customer::TypeId)
        drawHand();
    for (const CustomerSlot& slot : slots) {
        DrawSeatCone(g, slot);
        if (slot.customer)
            slot.customer->Draw(g);
    }
    for (const CustomerSlot& slot : slots) {
        if (slot.customer)
            slot.customer->DrawOrder(g);
    }
    for (const CustomerSlot& slot : slots) {
        if (slot.customer)
            slot.customer->DrawPatienceMeter(g);
    }
    for (size_t i = 0; i < busyCount; ++i)
        busy[i]->DrawForeground(g);
    for (Station* station : moreBusy)
        station->DrawForeground(g);
    return handDrawn;
}

} // namespace Vorn
