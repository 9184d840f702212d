// How the map paints a frame: the cached static layer, drifting clouds that dim the sunbeam, the
// restaurants with their small animations, the billboard and the overlays.
#include "game/screens/MapScreen.h"

#include "game/app/QuorvaneProfile.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/Campaign.h"
#include "game/items/drawing/GameStrings.h"
#include "game/levels/LevelDef.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/MapDialog.h"

#include "VornAppFramework/app/Tween.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/Transform.h"
#include "VornAppFramework/widgets/DialogButton.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

constexpr double Pi = 3.14159265358979323846;
// Strength of the additive second drawing that brightens a hovered pip. Buildings have their own,
// higher value below.
constexpr int32_t HoverLevel = 100;
constexpr int32_t BuildingHoverLevel = 128;
// The hover bubble stays this far inside the screen.
constexpr int32_t HoverBubbleMargin = 10;
constexpr int32_t MountainsX = 622;
constexpr int32_t MountainsY = 68;
// The mountains picture is drawn twice at the same position, split at this row. The part below it
// goes into the cached layer and the part above is painted after the clouds, so clouds pass behind
// the peaks. Both clip rectangles must use the same row, or a gap or a doubled strip appears.
constexpr int32_t MountainsSplitY = 110;
const Color BillboardTextColour(0x45, 0x44, 0x42);

// A screen position in pixels, used as the top-left corner of a picture.
struct Place {
    int16_t x;
    int16_t y;
};

// Separators before levels 4, 7, 10 and 13 of each stage.
constexpr Place SeparatorPlaces[32] = {
    { 550, 121 }, { 626, 128 }, { 693, 156 }, { 721, 209 }, { 594, 296 }, { 607, 239 }, { 605, 185 }, { 535, 199 },
    { 340, 143 }, { 276, 122 }, { 211, 150 }, { 197, 207 }, { 440, 264 }, { 515, 257 }, { 552, 299 }, { 527, 343 },
    { 265, 312 }, { 214, 273 }, { 145, 284 }, { 153, 338 }, { 367, 438 }, { 448, 443 }, { 528, 441 }, { 607, 430 },
    { 641, 511 }, { 570, 529 }, { 496, 538 }, { 418, 540 }, { 179, 478 }, { 126, 429 }, { 97, 371 },  { 93, 308 },
};

// The order follows the board's edge: leftwards along the bottom, up the left side, rightwards
// along the top and down the right side. DrawBillboardLights picks lights by odd or even index, so
// neighbours must stay next to each other here. With an even count, the last light and the first
// also differ.
constexpr Place BillboardLights[38] = {
    { 184, 160 }, { 172, 160 }, { 160, 160 }, { 148, 160 }, { 136, 160 }, { 124, 160 }, { 112, 160 }, { 100, 160 },
    { 88, 160 },  { 76, 160 },  { 64, 160 },  { 52, 160 },  { 40, 160 },  { 31, 153 },  { 31, 141 },  { 31, 129 },
    { 31, 117 },  { 31, 105 },  { 31, 93 },   { 31, 81 },   { 43, 68 },   { 55, 68 },   { 67, 68 },   { 79, 68 },
    { 91, 68 },   { 103, 68 },  { 115, 68 },  { 126, 68 },  { 138, 68 },  { 151, 68 },  { 175, 68 },  { 184, 76 },
    { 184, 88 },  { 184, 99 },  { 184, 111 }, { 184, 123 }, { 184, 135 }, { 184, 147 },
};

// The picture is held as the address of the global image pointer and is read at each draw, so the
// table can be built before the images are loaded and follows later changes of the pointer.
struct Cloud {
    Image** picture;
    float speed;
    float offset;
    int32_t y;
};

// Drawn in this order, so the slower background clouds lie under the faster foreground ones.
// Offsets are positions on a track of 1200 units and wrap in DrawCloud: 1500 starts at 300.
const Cloud Clouds[10] = {
    { &IMAGE_MAP_CLOUD_BACKGROUND1, 0.08f, 0.0f, 20 },    { &IMAGE_MAP_CLOUD_BACKGROUND2, 0.09f, 300.0f, 20 },
    { &IMAGE_MAP_CLOUD_BACKGROUND3, 0.1f, 600.0f, 30 },   { &IMAGE_MAP_CLOUD_BACKGROUND4, 0.11f, 900.0f, 40 },
    { &IMAGE_MAP_CLOUD_BACKGROUND5, 0.12f, 1200.0f, 30 }, { &IMAGE_MAP_CLOUD_FOREGROUND1, 0.18f, 0.0f, 30 },
    { &IMAGE_MAP_CLOUD_FOREGROUND2, 0.19f, 500.0f, 40 },  { &IMAGE_MAP_CLOUD_FOREGROUND3, 0.2f, 1000.0f, 50 },
    { &IMAGE_MAP_CLOUD_FOREGROUND4, 0.21f, 1500.0f, 30 }, { &IMAGE_MAP_CLOUD_FOREGROUND5, 0.22f, 2000.0f, 40 },
};

// Both states of one restaurant, each with its own top-left position because the two pictures can
// differ in size. A null shabby address means there is no shabby state to draw.
struct Restaurant {
    Image** renovated;
    Place renovatedAt;
    Image** shabby;
    Place shabbyAt;
};

// Stage 1 to 8; the diner is never shabby.
const Restaurant Restaurants[MapScreen::StageCount] = {
    { &IMAGE_MAP_DINER_SHINY, { 373, 68 }, nullptr, { 0, 0 } },
    { &IMAGE_MAP_BOARDWALK_SHINY, { 640, 234 }, &IMAGE_MAP_BOARDWALK_DINGY, { 640, 245 } },
    { &IMAGE_MAP_SALOON_SHINY, { 378, 146 }, &IMAGE_MAP_SALOON_DINGY, { 378, 156 } },
    { &IMAGE_MAP_CITY_SHINY, { 243, 171 }, &IMAGE_MAP_CITY_DINGY, { 243, 181 } },
    { &IMAGE_MAP_CIRCUS_SHINY, { 309, 288 }, &IMAGE_MAP_CIRCUS_DINGY, { 309, 288 } },
    { &IMAGE_MAP_SPORTSBAR_SHINY, { 187, 339 }, &IMAGE_MAP_SPORTSBAR_DINGY, { 183, 366 } },
    { &IMAGE_MAP_BEACHHUT_SHINY, { 673, 400 }, &IMAGE_MAP_BEACHHUT_DINGY, { 674, 405 } },
    { &IMAGE_MAP_PAGODA_SHINY, { 240, 451 }, &IMAGE_MAP_PAGODA_DINGY, { 240, 451 } },
};

// Draws the picture's cel with its top-left at (x, y); nothing without the picture.
void DrawCel(Graphics& g, Image* picture, int32_t x, int32_t y, int32_t cel)
{
    if (picture == nullptr)
        return;
    // At least 1, so the modulo below cannot divide by zero.
    const int32_t count = std::max(picture->GetAnimCelCount(), 1);
    // Wraps in both directions, so callers can pass a running counter. With 4 cels, 9 gives cel 1,
    // and -1 gives (-1 + 4) % 4 = 3.
    g.DrawImageCel(picture, x, y, ((cel % count) + count) % count);
}

// Gives 1 for a missing picture as well, so callers can divide by the result or use it in a modulo
// without a check of their own.
int32_t CelCount(Image* picture)
{
    return picture != nullptr ? std::max(picture->GetAnimCelCount(), 1) : 1;
}

// The picture in white at the alpha (0 to 255), colourised.
void DrawTinted(Graphics& g, Image* picture, int32_t x, int32_t y, int32_t alpha, const Rect* cel = nullptr)
{
    if (picture == nullptr || alpha <= 0)
        return;
    // The pushed state keeps the colourising and the colour from leaking into whatever is drawn
    // next.
    g.PushState();
    g.SetColorizeImages(true);
    g.SetColor(Color(255, 255, 255, std::min(alpha, 255)));
    if (cel != nullptr)
        g.DrawImage(picture, x, y, *cel);
    else
        g.DrawImage(picture, x, y);
    g.PopState();
}

// The cel of a frame list at the phase, or -1 past the list's end.
int32_t WaveCel(const std::vector<int32_t>& frames, int32_t phase)
{
    // Each entry is how long its cel stays. With lengths 10, 5 and 20, phase 9 gives cel 0, phase
    // 10 gives cel 1 and phase 35 gives -1.
    int32_t start = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        start += frames[i];
        if (phase < start)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Phases past the end of the list draw nothing, which makes the pause between two waves when the
// caller's cycle is longer than the list. The cel is checked here because DrawCel would wrap an
// index that is too high and show an earlier cel again.
void DrawWave(Graphics& g, const std::vector<int32_t>& frames, int32_t phase, int32_t x, int32_t y)
{
    const int32_t cel = WaveCel(frames, phase);
    if (cel >= 0 && cel < CelCount(IMAGE_MAP_WAVE2))
        DrawCel(g, IMAGE_MAP_WAVE2, x, y, cel);
}

// One jump lasts 75 ticks with the cels spread evenly over it: with 15 cels, phase 74 gives 74 *
// 15 / 75 = 14, the last one. Callers pass a phase from a longer cycle, so the fish is gone for
// the rest of it.
void DrawFishJump(Graphics& g, int32_t x, int32_t y, int32_t phase)
{
    if (phase < 75)
        DrawCel(g, IMAGE_MAP_FISH, x, y, phase * CelCount(IMAGE_MAP_FISH) / 75);
}

// One flight lasts 200 ticks and climbs almost 62 pixels from baseY; at phase 100 the balloon is
// 31 pixels up. The last 20 ticks show cels 1 and 2 for ten ticks each. A negative phase means the
// balloon has not started yet, so callers can stagger flights by subtracting a delay.
void DrawRisingBalloon(Graphics& g, int32_t x, Image* picture, int32_t phase, int32_t baseY)
{
    if (picture == nullptr || phase < 0 || phase >= 200)
        return;
    const int32_t cel = phase < 180 ? 0 : (phase < 190 ? 1 : 2);
    DrawCel(g, picture, x - picture->GetCelWidth() / 2, baseY - picture->GetCelHeight() / 2 - phase * 62 / 200, cel);
}

void DrawSwingingLantern(Graphics& g, int32_t x, Image* picture, int32_t y, int32_t time, int32_t period,
                         int32_t celTime)
{
    if (picture == nullptr)
        return;
    const int32_t cels = CelCount(picture);
    int32_t cel = 0;
    // The cels run forwards and then backwards without repeating either end. With 4 cels, k goes
    // from 0 to 5 and gives 0, 1, 2, 3, 2, 1. A single cel must skip this, as 2 * cels - 2 would
    // be zero in the modulo.
    if (cels > 1) {
        const int32_t k = (time / celTime) % (2 * cels - 2);
        cel = k < cels ? k : 2 * cels - k - 2;
    }
    // Swings up to 0.5235988 radians, or 30 degrees, to each side once per period. The rotation
    // centre passed below is the middle of the cel's top edge, so the lantern hangs from the point
    // (x, y).
    const double angle = std::sin((time % period) * 2.0 * Pi / period) * 0.5235988;
    const Rect source = picture->GetCelRect(cel);
    g.DrawImageRotatedF(picture, static_cast<float>(x - source.width / 2), static_cast<float>(y), angle,
                        static_cast<float>(source.width) / 2.0f, 0.0f, &source);
}

// Centres the shadow on the point. The alpha is clamped here, so callers may pass the raw result
// of their height formula.
void DrawShadowAt(Graphics& g, int32_t x, int32_t y, double alpha)
{
    if (IMAGE_MAP_TUMBLEWEED_SHADOW == nullptr)
        return;
    const int32_t clamped = static_cast<int32_t>(std::clamp(alpha, 0.0, 255.0));
    DrawTinted(g, IMAGE_MAP_TUMBLEWEED_SHADOW, x - IMAGE_MAP_TUMBLEWEED_SHADOW->GetWidth() / 2,
               y - IMAGE_MAP_TUMBLEWEED_SHADOW->GetHeight() / 2, clamped);
}

void DrawBouncingBall(Graphics& g, int32_t x, int32_t y, int32_t t)
{
    const int32_t c = t % 150;
    // The bounce follows half a sine wave per 150 ticks, entered shortly before its end. At c = 0
    // the ball is just above the ground, it lands between ticks 7 and 8, and it is highest around
    // tick 82. Taking Pi off after the landing keeps the sine from going negative, which would put
    // the ball below the ground.
    double d = c / 150.0 * Pi + 2.984513;
    if (d > Pi)
        d -= Pi;
    const double e = std::sin(d);
    // The shadow stays on the ground and is strongest at the landing: alpha 255 at height 0, down
    // to 80 at the top of the bounce.
    DrawShadowAt(g, x, y + 4, (1.0 - e) * 175.0 + 80.0);
    Image* ball = IMAGE_MAP_CIRCUS_BALL;
    if (ball == nullptr)
        return;
    // The cels play once over the first 50 ticks, around the landing; cel 0 is held for the rest
    // of the bounce.
    const int32_t cel = c < 50 ? c * CelCount(ball) / 50 : 0;
    DrawCel(g, ball, x - ball->GetCelWidth() / 2, static_cast<int32_t>(y - 25.0 * e) - ball->GetCelHeight() / 2, cel);
}

void DrawTumbleweed(Graphics& g, int32_t t)
{
    // The weed rolls during the first half of an 800-tick cycle and is absent during the second.
    const int32_t a = t % 800;
    if (a >= 400)
        return;
    const double along = a / 400.0;
    const double x = 500.0 + along * (424.0 - 500.0);
    const double y = 196.0 + along * (245.0 - 196.0);
    // Height of the hop as a share from 0 to 1; the weed is lifted by up to 10 pixels and its
    // shadow weakens with it.
    const double s = (std::sin(10.0 * a / 400.0 + 2.0) + 1.0) / 2.0;
    // Fades over the first and last 40 ticks of the roll, so the weed does not pop in or out: a =
    // 20 gives 0.5, and so does a = 380.
    double fade = 1.0;
    if (a < 40)
        fade = a / 40.0;
    else if (a > 360)
        fade = (400 - a) / 40.0;
    DrawShadowAt(g, static_cast<int32_t>(x), static_cast<int32_t>(y) + 8,
                 std::clamp((1.0 - s) * 175.0 + 80.0, 0.0, 255.0) * fade);
    Image* weed = IMAGE_MAP_TUMBLEWEED;
    if (weed == nullptr)
        return;
    const Rect source = weed->GetCelRect(0);
    g.PushState();
    // Colourising is needed only while the weed is partly transparent; in between it is drawn
    // plainly.
    if (fade < 1.0) {
        g.SetColorizeImages(true);
        g.SetColor(Color(255, 255, 255, static_cast<int>(255.0 * fade)));
    }
    g.DrawImageRotatedF(weed, static_cast<float>(x - source.width / 2.0), static_cast<float>(y - 10.0 * s - 2.0 - source.height / 2.0),
                        10.0 * a / 400.0, static_cast<float>(source.width) / 2.0f, static_cast<float>(source.height) / 2.0f,
                        &source);
    g.PopState();
}

void DrawCityLights(Graphics& g, int32_t t)
{
    Image* lights = IMAGE_MAP_CITY_LIGHTS;
    if (lights == nullptr)
        return;
    // Two cels take turns, 250 ticks each: 200 ticks steady, then a 50-tick crossfade to the
    // other.
    const int32_t cycle = t % 500;
    const int32_t from = cycle < 250 ? 0 : 1;
    const int32_t a = cycle % 250;
    if (a < 200) {
        DrawCel(g, lights, 258, 189, from);
        return;
    }
    // The two alphas add up to 255 throughout. At cycle 225, fadeIn is 25 * 255 / 50 = 127, so the
    // old cel is drawn at 128 and the new one at 127.
    const int32_t fadeIn = (a - 200) * 255 / 50;
    const Rect oldCel = lights->GetCelRect(from % CelCount(lights));
    const Rect newCel = lights->GetCelRect((1 - from) % CelCount(lights));
    DrawTinted(g, lights, 258, 189, 255 - fadeIn, &oldCel);
    DrawTinted(g, lights, 258, 189, fadeIn, &newCel);
}

} // namespace

// Has to run again whenever something in the static layer changes, such as a pip's visibility or
// its level's rating, because Draw only copies the cached picture. Without a cache it does
// nothing, and Draw paints the layer directly each frame.
void MapScreen::RenderBackground()
{
    if (backgroundCache == nullptr)
        return;
    Graphics g(backgroundCache.get());
    DrawBackground(g);
    // Tells the image that its pixels were changed, so that copies made from them, such as a
    // texture, are refreshed.
    backgroundCache->BitsChanged();
}

void MapScreen::DrawBackground(Graphics& g)
{
    if (IMAGE_MAP_BACKGROUND_TOP != nullptr)
        g.DrawImage(IMAGE_MAP_BACKGROUND_TOP, 0, 0);
    // The lower half starts where the upper one ends; 300 stands in for that height when the upper
    // picture is missing.
    if (IMAGE_MAP_BACKGROUND_BOTTOM != nullptr)
        g.DrawImage(IMAGE_MAP_BACKGROUND_BOTTOM, 0, IMAGE_MAP_BACKGROUND_TOP != nullptr ? IMAGE_MAP_BACKGROUND_TOP->GetHeight() : 300);
    if (IMAGE_MAP_MOUNTAINS != nullptr) {
        g.PushState();
        g.ClipRect(0, MountainsSplitY, 800, 600 - MountainsSplitY);
        g.DrawImage(IMAGE_MAP_MOUNTAINS, MountainsX, MountainsY);
        g.PopState();
    }
    for (const MapPip& pip : pips) {
        // Pips go into the cache without selection or hover, because those change without a new
        // rendering. Draw paints the selected and the hovered pip again on top.
        if (pip.visible)
            DrawPip(g, pip, false, false);
    }
}

void MapScreen::DrawPip(Graphics& g, const MapPip& pip, bool selected, bool hovered)
{
    const LevelDef* level = pip.level;
    if (level != nullptr && (level->numberInStage == 4 || level->numberInStage == 7 || level->numberInStage == 10 ||
                             level->numberInStage == 13)) {
        // Numbers 4, 7, 10 and 13 divide to 1, 2, 3 and 4, and each stage adds four more. Stage 1
        // level 4 gives 1 + 4 - 5 = 0, and stage 8 level 13 gives 4 + 32 - 5 = 31, the last entry.
        // The same index picks both the place and the cel.
        const int32_t c = level->numberInStage / 3 + 4 * level->stage - 5;
        if (c >= 0 && c < 32 && c < CelCount(IMAGE_MAP_SEPARATOR))
            DrawCel(g, IMAGE_MAP_SEPARATOR, SeparatorPlaces[c].x, SeparatorPlaces[c].y, c);
    }
    // Only the final level of the last stage gets the larger marker.
    const bool big = level != nullptr && level->stage == StageCount && level->numberInStage == LevelsPerStage;
    Image* picture = big ? IMAGE_MAP_PIP_BIG : IMAGE_MAP_PIP;
    if (level != nullptr) {
        // A rating of exactly 5 is tested first, so a level that is both perfect and expert shows
        // the perfect marker.
        if (profile->GetLevelRating(level->levelIndex) == 5.0f)
            picture = big ? IMAGE_MAP_PIP_PERFECT_BIG : IMAGE_MAP_PIP_PERFECT;
        else if (profile->IsLevelExpert(level->levelIndex))
            picture = big ? IMAGE_MAP_PIP_EXPERT_BIG : IMAGE_MAP_PIP_EXPERT;
    }
    if (picture == nullptr)
        return;
    // Cel 2 is the resting look; a selected pip alternates between cels 0 and 1 as pipBlink flips.
    int32_t cel = 2;
    if (selected)
        cel = pipBlink ? 0 : 1;
    const int32_t left = pip.x - picture->GetCelWidth() / 2;
    const int32_t top = pip.y - picture->GetCelHeight() / 2;
    DrawCel(g, picture, left, top, cel);
    if (hovered)
        DrawCelAdditive(g, picture, left, top, picture->GetCelRect(cel), HoverLevel);
}

void MapScreen::Draw(Graphics& g)
{
    // Both values are rebuilt in each frame: DrawCloud subtracts from the sunbeam's alpha, and
    // DrawBuildingHover raises the bubble flag. Without the reset the beam would go dark and stay
    // so, and the bubble would never disappear.
    sunbeamAlpha = 255;
    hoverBubbleShown = false;
    if (backgroundCache != nullptr)
        g.DrawImage(backgroundCache.get(), 0, 0);
    else
        DrawBackground(g);
    for (const Cloud& cloud : Clouds)
        DrawCloud(g, *cloud.picture, cloud.speed, cloud.offset, cloud.y);
    if (IMAGE_MAP_MOUNTAINS != nullptr) {
        g.PushState();
        g.ClipRect(0, 0, 800, MountainsSplitY);
        g.DrawImage(IMAGE_MAP_MOUNTAINS, MountainsX, MountainsY);
        g.PopState();
    }
    if (selectedPip != nullptr && selectedPip->visible)
        DrawPip(g, *selectedPip, true, selectedPip == hoveredPip);
    // A pip that is both hovered and selected was already drawn with its glow above, so it is
    // skipped here.
    if (hoveredPip != nullptr && hoveredPip != selectedPip)
        DrawPip(g, *hoveredPip, false, true);
    for (int32_t stage = 1; stage <= StageCount; ++stage)
        DrawBuilding(g, stage, false);
    DrawBillboard(g);
    // Comes after the restaurants and the billboard, since drawing them decides whether the bubble
    // shows. The bubble and the zooming restaurant wait for the overlay pass, so that nothing
    // drawn later in this method covers them.
    if (hoverBubbleShown || IsZooming())
        DeferOverlay(2);
    // Must follow the clouds, which have taken their shares from the alpha by now. Enough cloud
    // cover can bring it to zero or below, and then no beam is drawn.
    if (sunbeamAlpha > 0 && IMAGE_MAP_SUNBEAM != nullptr)
        DrawTinted(g, IMAGE_MAP_SUNBEAM, 289, 16, sunbeamAlpha);
    DeferOverlay(0);
}

void MapScreen::DrawOverlayAt(Graphics& g, int overlayPriority)
{
    // Priority 2 is the request for the zoom and the bubble; any other priority paints the
    // screen's frame. The bubble comes last, so it lies over the zooming restaurant.
    if (overlayPriority == 2) {
        if (IsZooming())
            DrawBuilding(g, zoomStage, true);
        if (hoverBubbleShown)
            DrawHoverBubble(g);
        return;
    }
    DrawScreenBorder(g, true);
    // The frame's corner holds the menu button in its opening, which the frame's right edge
    // would otherwise cut through: the button is drawn again over the frame.
    if (menuButton != nullptr && menuButton->visible)
        DrawWidgetTranslated(g, *menuButton);
}

void MapScreen::DrawCloud(Graphics& g, Image* picture, float speed, float offset, int32_t cloudY)
{
    if (picture == nullptr)
        return;
    // Position on a track of 1200 units that starts over at its end. A speed of 0.1 advances 0.05
    // a tick, so one passage takes 24000 ticks.
    const double p = std::fmod(static_cast<double>(speed) * 0.5 * tick + offset, 1200.0);
    // Maps the track to an angle from 0.2 down to -0.2 radians, with 0 in the middle at p = 600.
    const auto angle = static_cast<float>((p * 2.0 / 1200.0 - 1.0) * -0.2);
    Transform transform;
    // The order matters: the picture is moved 3000 pixels up, turned about the origin, and then
    // the origin is placed 3000 pixels below (400, cloudY). The cloud thus travels along a wide
    // arc, highest at x = 400, about 596 pixels to either side and about 60 pixels lower at the
    // ends.
    transform.Translate(0.0f, -3000.0f);
    transform.Rotate(angle);
    transform.Translate(400.0f, static_cast<float>(cloudY) + 3000.0f);
    g.DrawImageTransformF(picture, transform, 0.0f, 0.0f);

    const Matrix3& matrix = transform.GetMatrix();
    const float halfW = static_cast<float>(picture->GetWidth()) / 2.0f;
    const float halfH = static_cast<float>(picture->GetHeight()) / 2.0f;
    // The transform works from the picture's centre, so the corners are half a size away from it.
    // Turning them gives the upright box around the tilted cloud, which is what the sun test below
    // uses.
    const FPoint corners[] = { FPoint(-halfW, -halfH), FPoint(halfW, -halfH), FPoint(halfW, halfH), FPoint(-halfW, halfH) };
    float minX = 1e9f;
    float minY = 1e9f;
    float maxX = -1e9f;
    float maxY = -1e9f;
    for (const FPoint& corner : corners) {
        const FPoint turned = matrix.TransformPoint(corner);
        minX = std::min(minX, turned.x);
        maxX = std::max(maxX, turned.x);
        minY = std::min(minY, turned.y);
        maxY = std::max(maxY, turned.y);
    }
    // The sun's band is x 700 to 720 and y 0 to 60, and a cloud dims the beam by the share of it
    // that its box covers. A box over half the width and half the height takes 0.5 * 0.5 * 255,
    // cut to 63. This condition also keeps overlapWidth from being negative.
    if (maxX >= 700.0f && minX <= 720.0f) {
        const float overlapWidth = std::min(maxX, 720.0f) - std::max(minX, 700.0f);
        const float overlapHeight = std::min(maxY, 60.0f) - std::max(minY, 0.0f);
        // A cloud wholly below the sun's band would give a negative height, and its share would
        // brighten the beam that another cloud dims.
        if (overlapHeight > 0.0f)
            sunbeamAlpha -= static_cast<int32_t>((overlapWidth / 20.0f) * (overlapHeight / 60.0f) * 255.0f);
    }
}

// Returns true when the stage is not reached yet, even if there is no shabby picture, and the
// caller then leaves out the renovated one. A restaurant that is zooming in counts as renovated
// whatever its stage.
bool MapScreen::DrawShabbyBuilding(Graphics& g, int32_t stage)
{
    if ((IsZooming() && stage == zoomStage) || stage <= currentStage)
        return false;
    const Restaurant& restaurant = Restaurants[stage - 1];
    Image* shabby = restaurant.shabby != nullptr ? *restaurant.shabby : nullptr;
    if (shabby != nullptr)
        g.DrawImage(shabby, restaurant.shabbyAt.x, restaurant.shabbyAt.y);
    // Dust appears on one building at a time, the one at the front of the queue.
    if (shabby != nullptr && !dustQueue.empty() && dustQueue.front() == stage && dustCountdown < DustLength &&
        IMAGE_MAP_DUST != nullptr) {
        // Full strength between 20 and 180, fading towards 0 and 200. The last point has to match
        // DustLength, or the dust would be cut off while still visible.
        const int32_t alpha = TweenInt3(dustCountdown, 0, 255, 255, 0, 20, 180, 200);
        const int32_t cel = (dustCountdown / 10) % CelCount(IMAGE_MAP_DUST);
        const Rect source = IMAGE_MAP_DUST->GetCelRect(cel);
        DrawTinted(g, IMAGE_MAP_DUST, restaurant.shabbyAt.x + (shabby->GetWidth() - source.width) / 2,
                   restaurant.shabbyAt.y + (shabby->GetHeight() - source.height) / 2, alpha, &source);
    }
    return true;
}

void MapScreen::DrawBuilding(Graphics& g, int32_t stage, bool overlay)
{
    // Rejects stages outside the table, which is indexed with stage - 1; zoomStage starts at 0,
    // for example.
    if (stage < 1 || stage > StageCount)
        return;
    const Restaurant& restaurant = Restaurants[stage - 1];
    Image* renovated = *restaurant.renovated;
    const bool zooming = IsZooming() && stage == zoomStage;
    if (overlay) {
        if (!zooming || renovated == nullptr)
            return;
        const float scale = TweenFloat(zoomCountdown, 1.0f, 4.0f, ZoomLength);
        Transform transform;
        transform.Scale(scale);
        g.PushState();
        g.SetColorizeImages(true);
        // The picture fades in as the countdown falls: nearly invisible at its start, 255 - 127 =
        // 128 at 25, and almost opaque at 1.
        g.SetColor(Color(255, 255, 255, std::clamp(255 - zoomCountdown * 255 / ZoomLength, 0, 255)));
        // Scaled about the centre of the renovated picture's normal place, so the picture lines up
        // with the plain drawing that takes over once the zoom ends.
        g.DrawImageTransformF(renovated, transform,
                              static_cast<float>(restaurant.renovatedAt.x + renovated->GetWidth() / 2.0),
                              static_cast<float>(restaurant.renovatedAt.y + renovated->GetHeight() / 2.0));
        g.PopState();
        return;
    }
    // A zooming restaurant's picture grows in the overlay pass; what lives about it stays here,
    // but for what belongs to the building itself.
    const bool shabby = stage > 1 && DrawShabbyBuilding(g, stage);
    // While zooming, neither state is drawn in this pass. The hover effect belongs to the
    // renovated picture alone, so a shabby restaurant never glows or offers a bubble.
    if (!shabby && !zooming && renovated != nullptr) {
        g.DrawImage(renovated, restaurant.renovatedAt.x, restaurant.renovatedAt.y);
        DrawBuildingHover(g, renovated, restaurant.renovatedAt.x, restaurant.renovatedAt.y, stage);
    }
    DrawAnimations(g, stage);
    if (stage == 6 && !shabby) {
        // The first pip of the sports bar lies on the building.
        for (const MapPip& pip : pips) {
            // Its selection and hover state are passed on, because the building has just covered
            // what Draw painted for this pip earlier.
            if (pip.visible && pip.level->stage == 6 && pip.level->numberInStage == 1)
                DrawPip(g, pip, &pip == selectedPip, &pip == hoveredPip);
        }
    }
}

void MapScreen::DrawBuildingHover(Graphics& g, Image* picture, int32_t pictureX, int32_t pictureY, int32_t stage)
{
    // Buttons are stored by stage - 1. The billboard uses the slot after the eight restaurants and
    // passes BuildingCount as its stage.
    const BuildingButton* button = buildingButtons[static_cast<size_t>(stage - 1)].get();
    if (button == nullptr || !button->visible || !button->isOver)
        return;
    DrawImageAdditive(g, picture, pictureX, pictureY, BuildingHoverLevel);
    if (!hoverBubble)
        return;
    // Centred on the button, with the bubble's top 30 pixels above the button's lower edge, then
    // pushed inside the screen. The clamp needs a bubble no larger than 780 by 580, since its
    // lower bound must not exceed its upper one.
    const int32_t bubbleX = button->x + (button->width - hoverBubble->width) / 2;
    const int32_t bubbleY = button->y + button->height - 30;
    hoverBubble->SetPosition(std::clamp(bubbleX, HoverBubbleMargin, 800 - HoverBubbleMargin - hoverBubble->width),
                             std::clamp(bubbleY, HoverBubbleMargin, 600 - HoverBubbleMargin - hoverBubble->height));
    // Only noted here; Draw sees the flag and asks for the overlay pass, where the bubble is
    // painted.
    hoverBubbleShown = true;
}

void MapScreen::DrawHoverBubble(Graphics& g)
{
    if (hoverBubble)
        hoverBubble->Draw(g);
}

void MapScreen::DrawAnimations(Graphics& g, int32_t stage)
{
    const int32_t t = tick;
    const bool zooming = IsZooming() && stage == zoomStage;
    // The same test as in DrawShabbyBuilding. The two must agree, or a shabby building would get
    // the animations of a renovated one.
    const bool shabby = stage > 1 && stage > currentStage && !zooming;
    switch (stage) {
    case 1: {
        Image* words[] = { IMAGE_MAP_DINER_QUORVANE, IMAGE_MAP_DINER_TAVO, IMAGE_MAP_DINER_2 };
        const Place places[] = { { 441, 80 }, { 473, 77 }, { 494, 76 } };
        for (size_t i = 0; i < 3; ++i) {
            // A word's picture is drawn while its timer is not lit. The diner uses timers 3 to 5;
            // the billboard uses 0 to 2.
            if (words[i] != nullptr && !blinkTimers[3 + i].lit)
                g.DrawImage(words[i], places[i].x, places[i].y);
        }
        break;
    }
    case 2:
        if (!shabby && !zooming)
            DrawCel(g, IMAGE_MAP_BOAT, 725, 330, t / 10);
        break;
    case 3:
        if (!shabby && !zooming)
            DrawTumbleweed(g, t);
        break;
    case 4:
        if (!shabby && !zooming)
            DrawCityLights(g, t);
        break;
    case 5:
        if (shabby || zooming)
            break;
        {
            // Five flights share a 700-tick cycle, each delayed by the amount subtracted. The last
            // starts at 475 and ends at 675, so none is cut off when the cycle starts over.
            const int32_t b = t % 700;
            DrawRisingBalloon(g, 363, IMAGE_MAP_BALLOON_PURPLE, b, 350);
            DrawRisingBalloon(g, 406, IMAGE_MAP_BALLOON_GREEN, b - 100, 350);
            DrawRisingBalloon(g, 415, IMAGE_MAP_BALLOON_YELLOW, b - 250, 350);
            DrawRisingBalloon(g, 360, IMAGE_MAP_BALLOON_RED, b - 400, 350);
            DrawRisingBalloon(g, 415, IMAGE_MAP_BALLOON_YELLOW, b - 475, 350);
        }
        DrawCel(g, IMAGE_MAP_FLAG_ORANGE, 391, 289, t / 8);
        DrawBouncingBall(g, 440, 355, t);
        break;
    case 6:
        // Waves belong to the sea, so they run whether the restaurant is shabby, renovated or
        // zooming.
        DrawWave(g, waveFrames2, t % 420, 477, 390);
        if (!shabby && !zooming) {
            DrawCel(g, IMAGE_MAP_FLAG_WHITE, 300, 354, t / 8);
            DrawCel(g, IMAGE_MAP_FLAG_ORANGE, 255, 340, t / 8);
            DrawCel(g, IMAGE_MAP_FLAG_WHITE, 210, 354, t / 8);
        }
        break;
    case 7:
        // Fish depend on the player's progress rather than on this restaurant's state. The added
        // ticks and differing cycle lengths keep the jumps from happening together.
        if (currentStage > 1)
            DrawFishJump(g, 700, 370, (t + 50) % 400);
        if (currentStage > 6)
            DrawFishJump(g, 580, 455, (t + 300) % 450);
        DrawWave(g, waveFrames1, t % 400, 647, 486);
        if (!shabby) {
            const int32_t cels = CelCount(IMAGE_MAP_TIKI_PALM);
            // Fifty steps of ten ticks: all cels once, then again from cel 1, and cel 0 for any
            // steps left. With 25 cels, step 25 gives 1, step 48 gives 24 and step 49 gives 0, so
            // the loop closes smoothly.
            int32_t k = (t % 500) / 10;
            if (k >= cels)
                k = k + 1 - cels;
            if (k >= cels)
                k = 0;
            DrawCel(g, IMAGE_MAP_TIKI_PALM, 710, 380, k);
            // The palm stays during the zoom, but the flames belong to the building and are left
            // out.
            if (!zooming) {
                DrawCel(g, IMAGE_MAP_TIKI_FLAME, 694, 437, t / 10);
                DrawCel(g, IMAGE_MAP_TIKI_FLAME, 761, 423, t / 10);
            }
        }
        break;
    case 8:
        DrawWave(g, waveFrames1, t % 450, 267, 541);
        if (currentStage > 7)
            DrawFishJump(g, 470, 500, (t + 200) % 510);
        if (!shabby && !zooming) {
            // Each lantern has its own period and head start, so they do not swing in step.
            DrawSwingingLantern(g, 258, IMAGE_MAP_LANTERN_MEDIUM, 484, t, 310, 19);
            DrawSwingingLantern(g, 290, IMAGE_MAP_LANTERN_BIG, 499, t + 30, 320, 20);
            DrawSwingingLantern(g, 318, IMAGE_MAP_LANTERN_MEDIUM, 503, t + 50, 330, 21);
            DrawSwingingLantern(g, 344, IMAGE_MAP_LANTERN_SMALL, 496, t + 70, 340, 22);
        }
        break;
    default:
        break;
    }
}

void MapScreen::DrawBillboard(Graphics& g)
{
    if (IMAGE_MAP_BILLBOARD != nullptr) {
        g.DrawImage(IMAGE_MAP_BILLBOARD, 11, 26);
        // The glow is added before the lights, words and texts, so hovering brightens only the
        // board.
        DrawBuildingHover(g, IMAGE_MAP_BILLBOARD, 11, 26, BuildingCount);
    }
    DrawBillboardLights(g);
    Image* words[] = { IMAGE_MAP_BILLBOARD_QUORVANE, IMAGE_MAP_BILLBOARD_TAVO, IMAGE_MAP_BILLBOARD_2 };
    const Place places[] = { { 25, 37 }, { 125, 35 }, { 184, 38 } };
    for (size_t i = 0; i < 3; ++i) {
        if (words[i] != nullptr && !blinkTimers[i].lit)
            g.DrawImage(words[i], places[i].x, places[i].y);
    }
    DrawBillboardTexts(g);
}

void MapScreen::DrawBillboardLights(Graphics& g)
{
    Image* light = IMAGE_MAP_BILLBOARD_LIGHT;
    if (light == nullptr)
        return;
    bool all = false;
    bool none = false;
    // The alternating pattern keeps one beat, before the campaign is done and after.
    const int32_t phase = (tick / 20) % 2;
    // With all 120 levels behind the player, a 300-tick show runs: for 150 ticks the whole ring
    // switches every 25 ticks, starting dark, and then the alternating pattern returns for 150.
    // Cycle 30 lights every bulb; cycle 60 lights none.
    if (profile->GetLevel() >= 120) {
        const int32_t cycle = tick % 300;
        if (cycle < 150) {
            all = (cycle / 25) % 2 == 1;
            none = !all;
        }
    }
    if (none)
        return;
    for (int32_t i = 0; i < 38; ++i) {
        if (all || i % 2 == phase)
            g.DrawImage(light, BillboardLights[i].x, BillboardLights[i].y);
    }
}

void MapScreen::DrawBillboardTexts(Graphics& g)
{
    Font* medium = FONT_MEDIUM;
    Font* tiny = FONT_TINY;
    if (medium == nullptr || tiny == nullptr)
        return;
    // Zero is a valid override, so only a negative value falls back to the player's own total.
    const int32_t total = earningsOverride >= 0 ? earningsOverride : profile->GetCampaignTotal();
    g.SetColor(BillboardTextColour);
    g.SetFont(medium);
    const DualString totalText = FormatLocString(StringId::MapTotal, FormatNumber(total, true));
    // Centred on x = 114. The ascent is added because DrawString takes the baseline, while 80 is
    // the top of the line.
    g.DrawString(totalText, 114 - medium->StringWidth(totalText) / 2, 80 + medium->GetAscent());

    // Stays negative when there is no higher title to reach, and the last line is then left out.
    int32_t next = -1;
    const DualString rank = GetScoreRank(profile->campaignIndex > 0, total, &next);
    const DualString title = FormatLocString(StringId::MapTitle, rank);
    // Set before the measuring below, since the wrapping helpers learn the font only through g.
    g.SetFont(tiny);
    int32_t titleY = 80 + medium->GetHeight() - 2;
    const int32_t titleHeight = GetWordWrappedHeight(g, 136, title, 12);
    if (titleHeight < 36)
        titleY += 6;
    WriteWordWrapped(g, Rect(46, titleY, 136, 60), title, 12, 0);
    if (next >= 0) {
        const DualString nextText = FormatLocString(StringId::MapNextTitle, FormatNumber(next, true));
        g.DrawString(nextText, 114 - tiny->StringWidth(nextText) / 2, 153);
    }
}

} // namespace Vorn
