// The story of the data set: a cook opens the Corner Diner with Chef-bot and goes on from
// restaurant to restaurant until visitors from space ask for a table. Each picture is a scene of
// its own at the story dialog's panel size: the game's rooms behind, the game's figures and food
// in front, doing what the panel's words tell.
#include "tools/datagen/Story.h"

#include "tools/datagen/ArtKit.h"
#include "tools/datagen/LevelSet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace Vorn::datagen {

namespace {

constexpr int32_t PictureWidth = StoryPictureWidth;
constexpr int32_t PictureHeight = StoryPictureHeight;
constexpr float W = static_cast<float>(PictureWidth);
constexpr float H = static_cast<float>(PictureHeight);
// Where the story dialog hangs its clock hands over the office picture: their middles meet here.
constexpr float ClockX = 325.0f;
constexpr float ClockY = 41.0f;
// The meals of the rooms.
constexpr int32_t Breakfast = 0;
constexpr int32_t Lunch = 1;
constexpr int32_t Dinner = 2;

// Restaurant r's room at a meal, scaled by f, with the room's point (x, y) at the picture's
// top-left corner.
void Room(Canvas& c, int32_t restaurant, int32_t meal, float f, float x, float y)
{
    for (const DinerPicture& picture : DinerPictures()) {
        if (picture.name != DinerPictureName(restaurant, meal, 0))
            continue;
        const Canvas room = DrawRecipe(picture.recipe);
        c.DrawScaled(room, static_cast<int32_t>(std::lround(-x * f)), static_cast<int32_t>(std::lround(-y * f)),
                     static_cast<int32_t>(std::lround(800.0f * f)), static_cast<int32_t>(std::lround(600.0f * f)));
        return;
    }
}

// Chef-bot, the dialogs' little robot at figure size, waving with its left or right arm.
FaceBox ChefBot(Canvas& c, float cx, float top, float s, bool waveRight)
{
    const float dir = waveRight ? 1.0f : -1.0f;
    c.Styled(Capsule(cx + dir * 13 * s, 30 * s + top, cx + dir * 22 * s, 12 * s + top, 2.5f * s), Palette::SteelMid, 2.0f, false);
    c.Styled(Circle(cx + dir * 22 * s, 10 * s + top, 3.5f * s), Palette::SteelLight, 2.0f, false);
    c.Styled(RoundRect(cx - 10 * s, 30 * s + top, 20 * s, 15 * s, 5 * s), Palette::SteelLight, 2.5f);
    c.Styled(RoundRect(cx - 13 * s, 8 * s + top, 26 * s, 22 * s, 7 * s), Palette::SteelLight, 2.5f);
    c.Fill(RoundRect(cx - 9 * s, 13 * s + top, 18 * s, 11 * s, 4 * s), Palette::FloorDark);
    c.Fill(Circle(cx - 4 * s, 18.5f * s + top, 2 * s), Palette::Mint);
    c.Fill(Circle(cx + 4 * s, 18.5f * s + top, 2 * s), Palette::Mint);
    c.Styled(Capsule(cx, 8 * s + top, cx, 3 * s + top, 1 * s), Palette::SteelMid, 1.5f, false);
    c.Styled(Circle(cx, 3 * s + top, 2 * s), Palette::BadRed, 1.5f, false);
    return {cx - 13 * s, top + 8 * s, 26 * s, 22 * s};
}

// A burger of the house: bun, patty, cheese, lettuce and a sesame top, standing on bottom.
void Burger(Canvas& c, float cx, float bottom, float s)
{
    c.Styled(RoundRect(cx - 26 * s, bottom - 11 * s, 52 * s, 11 * s, 5 * s), Palette::Bun, 2.0f, false);
    c.Styled(RoundRect(cx - 29 * s, bottom - 20 * s, 58 * s, 10 * s, 5 * s), Palette::Patty, 2.0f, false);
    c.Styled(Polygon({{cx - 28 * s, bottom - 22 * s}, {cx + 28 * s, bottom - 22 * s}, {cx + 20 * s, bottom - 15 * s}, {cx + 12 * s, bottom - 20 * s},
                      {cx, bottom - 14 * s}, {cx - 12 * s, bottom - 20 * s}, {cx - 22 * s, bottom - 15 * s}}),
             Palette::Cheese, 1.5f, false);
    c.Styled(RoundRect(cx - 31 * s, bottom - 26 * s, 62 * s, 6 * s, 3 * s), Palette::Lettuce, 1.5f, false);
    c.Styled(Intersect(Ellipse(cx, bottom - 25 * s, 28 * s, 20 * s), Box(cx - 30 * s, bottom - 48 * s, 60 * s, 23 * s)), Palette::Bun, 2.0f);
    for (const Vec seed : {Vec {-12, -36}, Vec {0, -41}, Vec {11, -35}, Vec {-3, -32}})
        c.Fill(Ellipse(cx + seed.x * s, bottom + seed.y * s, 2.2f * s, 1.3f * s), Palette::Cream);
}

// Soft wisps rising from a hot dish.
void Steam(Canvas& c, float cx, float bottom, float s)
{
    for (int32_t i = -1; i <= 1; ++i) {
        const float x = cx + static_cast<float>(i) * 10 * s;
        c.Fill(Polyline({{x, bottom}, {x - 4 * s, bottom - 8 * s}, {x + 3 * s, bottom - 16 * s}, {x - 2 * s, bottom - 24 * s}}, 1.8f * s),
               Palette::White.WithAlpha(0.75f));
    }
}

// A four-pointed glint.
void Glint(Canvas& c, float x, float y, float r)
{
    c.Fill(Star(x, y, r, r * 0.28f, 4), Palette::White);
}

// A string of pennants from x0 to x1, sagging in the middle.
void Bunting(Canvas& c, float x0, float x1, float y, float sag)
{
    const Paint colours[] = {Palette::CounterRed, Palette::Gold, Palette::Teal, Palette::Cream};
    std::vector<Vec> line;
    const auto at = [&](float t) { return Vec {x0 + (x1 - x0) * t, y + sag * 4.0f * t * (1.0f - t)}; };
    for (int32_t i = 0; i <= 24; ++i)
        line.push_back(at(static_cast<float>(i) / 24.0f));
    c.Fill(Polyline(line, 1.0f), Palette::Ink);
    const int32_t flags = static_cast<int32_t>((x1 - x0) / 30.0f);
    for (int32_t i = 0; i < flags; ++i) {
        const Vec a = at((static_cast<float>(i) + 0.15f) / static_cast<float>(flags));
        const Vec b = at((static_cast<float>(i) + 0.85f) / static_cast<float>(flags));
        c.Styled(Polygon({a, b, {(a.x + b.x) / 2, (a.y + b.y) / 2 + 18}}), colours[i % 4], 1.5f, false);
    }
}

void Balloon(Canvas& c, float cx, float cy, float r, const Paint& colour, float stringBottom)
{
    c.Fill(Polyline({{cx, cy + r}, {cx - 4, cy + r + (stringBottom - cy - r) * 0.5f}, {cx + 2, stringBottom}}, 0.8f), Palette::Ink);
    c.Styled(Ellipse(cx, cy, r * 0.85f, r), colour, 2.0f);
    c.Fill(Ellipse(cx - r * 0.3f, cy - r * 0.35f, r * 0.18f, r * 0.3f), Palette::White.WithAlpha(0.6f));
}

// Bits of coloured paper falling over a box.
void Confetti(Canvas& c, const std::string& seed, float x, float y, float w, float h, int32_t count)
{
    Random random(seed);
    const Paint colours[] = {Palette::CounterRed, Palette::Gold, Palette::Teal, Palette::Strawberry, Palette::GoodGreen};
    for (int32_t i = 0; i < count; ++i) {
        // One draw per statement: the order a call's arguments are worked out in is the compiler's.
        const float px = x + random.Range(0, w);
        const float py = y + random.Range(0, h);
        const float angle = random.Range(0, Pi);
        c.Fill(Rotate(Box(px - 3, py - 1.5f, 6, 3), angle, px, py), colours[i % 5]);
    }
}

// Flakes drifting over a box.
void Snow(Canvas& c, const std::string& seed, float x, float y, float w, float h, int32_t count)
{
    Random random(seed);
    for (int32_t i = 0; i < count; ++i) {
        const float r = random.Range(1.5f, 3.5f);
        const float py = y + random.Range(0, h);
        const float px = x + random.Range(0, w);
        c.Fill(Circle(px, py, r), Palette::White.WithAlpha(0.9f));
    }
}

// A counter's front from top to the bottom of the picture, with a bright edge.
void CounterFront(Canvas& c, float top, const Paint& fill, const Paint& edge)
{
    c.Styled(Box(-4, top, W + 8, H - top + 8), fill, 3.0f, false);
    c.Fill(Box(0, top + 1.5f, W, 6), edge);
}

void Stool(Canvas& c, float cx, float top)
{
    c.Styled(Box(cx - 3, top + 8, 6, H - top), Palette::Chrome, 2.0f, false);
    c.Styled(RoundRect(cx - 20, top, 40, 12, 6), Palette::CounterRed, 2.5f);
}

// A chrome toaster with a slice jumping out of it.
void Toaster(Canvas& c, float cx, float bottom)
{
    c.Styled(RoundRect(cx - 12, bottom - 40, 11, 26, 3), Palette::Toast, 2.0f, false);
    c.Styled(RoundRect(cx - 26, bottom - 28, 52, 28, 9), Palette::Chrome, 2.5f);
    c.Fill(Box(cx - 15, bottom - 27, 10, 3), Palette::Ink);
    c.Fill(Box(cx + 5, bottom - 27, 10, 3), Palette::Ink);
    c.Styled(RoundRect(cx + 24, bottom - 18, 6, 8, 2), Palette::CounterRed, 1.5f, false);
}

// A pan held out by its handle, with a pancake in it.
void Pan(Canvas& c, float cx, float cy, float s)
{
    c.Styled(Capsule(cx - 30 * s, cy, cx - 62 * s, cy + 6 * s, 3.5f * s), Palette::FloorDark, 2.0f, false);
    c.Styled(Ellipse(cx, cy, 32 * s, 9 * s), Palette::SteelDark, 2.5f, false);
    c.Fill(Ellipse(cx, cy - 1 * s, 26 * s, 6 * s), Palette::FloorDark);
}

// A pancake turning in the air, with the arc it flies along.
void FlyingPancake(Canvas& c, float cx, float cy, float s, float angle)
{
    c.Fill(Polyline({{cx - 38 * s, cy + 44 * s}, {cx - 26 * s, cy + 18 * s}, {cx - 12 * s, cy + 6 * s}}, 1.2f * s),
           Palette::Ink.WithAlpha(0.45f));
    c.Styled(Rotate(Ellipse(cx, cy, 22 * s, 8 * s), angle, cx, cy), Palette::Bun, 2.0f);
    c.Fill(Rotate(Ellipse(cx - 2 * s, cy - 2 * s, 12 * s, 3.5f * s), angle, cx, cy), Palette::Crust.WithAlpha(0.5f));
}

// A stack of pancakes with butter and syrup on a plate.
void PancakeStack(Canvas& c, float cx, float bottom, float s)
{
    c.Styled(Ellipse(cx, bottom - 4 * s, 40 * s, 8 * s), Palette::Plate, 2.0f, false);
    for (int32_t i = 0; i < 4; ++i)
        c.Styled(RoundRect(cx - 30 * s, bottom - (14 + 9 * static_cast<float>(i)) * s, 60 * s, 11 * s, 5 * s), Palette::Bun, 2.0f, false);
    c.Fill(Union(RoundRect(cx - 28 * s, bottom - 48 * s, 56 * s, 7 * s, 3 * s), RoundRect(cx + 8 * s, bottom - 45 * s, 7 * s, 16 * s, 3 * s)),
           Palette::Syrup);
    c.Styled(RoundRect(cx - 8 * s, bottom - 54 * s, 16 * s, 8 * s, 2 * s), Palette::Cheese.Lighter(0.2f), 1.5f, false);
}

// A waiter's round tray, level at y.
void Tray(Canvas& c, float cx, float y, float w)
{
    c.Styled(Ellipse(cx, y, w / 2, w / 10), Palette::Chrome, 2.5f, false);
}

// A cloth in a hand, wiping, with the shine it leaves.
void Polishing(Canvas& c, float x, float y)
{
    c.Styled(Polygon({{x - 12, y - 6}, {x + 14, y - 9}, {x + 10, y + 8}, {x - 14, y + 6}}), Palette::Teal.Lighter(0.2f), 2.0f, false);
    Glint(c, x + 34, y - 6, 9);
    Glint(c, x + 54, y + 8, 6);
    Glint(c, x - 30, y + 4, 5);
}

// A tiki torch standing on the ground at bottom, lit.
void Torch(Canvas& c, float x, float bottom, float h)
{
    c.Styled(Box(x - 3, bottom - h, 6, h), Palette::Crust, 2.0f, false);
    c.Styled(RoundRect(x - 7, bottom - h - 4, 14, 14, 3), Palette::Toast, 2.0f, false);
    c.Fill(Ellipse(x, bottom - h - 14, 11, 16), Palette::Carrot.WithAlpha(0.35f));
    c.Styled(Union(Ellipse(x, bottom - h - 12, 6, 11), Circle(x, bottom - h - 8, 6)), Palette::Carrot, 1.5f, false);
    c.Fill(Ellipse(x, bottom - h - 9, 3, 6), Palette::Cheese);
}

// A grill with glowing coals, flames licking up between the bars.
void Grill(Canvas& c, float x, float y, float w)
{
    c.Styled(RoundRect(x, y, w, 26, 6), Palette::FloorDark, 3.0f, false);
    c.Fill(RoundRect(x + 6, y + 4, w - 12, 10, 4), Palette::Carrot.Mix(Palette::BadRed, 0.4f));
    for (float fx = x + 14; fx < x + w - 10; fx += 22) {
        c.Styled(Union(Ellipse(fx, y - 6, 6, 12), Circle(fx, y - 2, 6)), Palette::Carrot, 1.5f, false);
        c.Fill(Ellipse(fx, y - 2, 3, 6), Palette::Cheese);
    }
    for (float bx = x + 4; bx < x + w - 4; bx += 9)
        c.Fill(Box(bx, y - 2, 3, 6), Palette::SteelDark);
    c.Fill(Box(x + 2, y + 1, w - 4, 3), Palette::SteelMid);
    c.Styled(Box(x + 12, y + 26, 6, H - y), Palette::SteelDark, 2.0f, false);
    c.Styled(Box(x + w - 18, y + 26, 6, H - y), Palette::SteelDark, 2.0f, false);
}

// A brass telescope on its stand, aimed up at the sky.
void Telescope(Canvas& c, float x, float bottom)
{
    c.Styled(Polygon({{x - 14, bottom}, {x, bottom - 46}, {x + 14, bottom}}), Palette::Crust, 2.0f, false);
    c.Styled(Rotate(RoundRect(x - 34, bottom - 60, 64, 14, 6), -0.55f, x, bottom - 50), Palette::Gold, 2.5f);
    c.Styled(Rotate(RoundRect(x - 40, bottom - 62, 10, 18, 3), -0.55f, x, bottom - 50), Palette::Crust, 2.0f, false);
}

// A night sky with a moon, stars and one falling star, over the box.
void NightSky(Canvas& c, float x, float y, float w, float h, const std::string& seed)
{
    c.Fill(Box(x, y, w, h), Palette::DeepSky.Mix(Palette::FloorDark, 0.7f));
    Random random(seed);
    for (int32_t i = 0; i < 40; ++i) {
        const float r = random.Range(0.7f, 1.8f);
        const float sy = random.Range(y + 3, y + h - 3);
        const float sx = random.Range(x + 3, x + w - 3);
        c.Fill(Circle(sx, sy, r), Palette::White.WithAlpha(0.9f));
    }
    c.Fill(Circle(x + w * 0.8f, y + h * 0.35f, 16), Palette::Cream);
    c.Fill(Circle(x + w * 0.8f + 7, y + h * 0.35f - 5, 14), Palette::DeepSky.Mix(Palette::FloorDark, 0.7f));
    c.Fill(Capsule(x + w * 0.2f, y + h * 0.25f, x + w * 0.34f, y + h * 0.45f, 1.2f), Palette::White.WithAlpha(0.7f));
    c.Fill(Star(x + w * 0.34f, y + h * 0.45f, 5, 1.8f, 4), Palette::White);
}

// A big foam hand with a raised finger, held up by a fan.
void FoamFinger(Canvas& c, float x, float y, const Paint& colour)
{
    c.Styled(Union(RoundRect(x - 12, y, 24, 30, 8), RoundRect(x - 5, y - 24, 10, 30, 5)), colour, 2.5f);
}

// A fan's pom-pom of crinkled strips.
void PomPom(Canvas& c, float x, float y, const Paint& colour)
{
    for (int32_t i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * Pi / 5.0f;
        c.Fill(Capsule(x, y, x + std::cos(a) * 14, y + std::sin(a) * 14, 3), colour);
    }
    c.Fill(Circle(x, y, 6), colour.Lighter(0.15f));
}

// A golden cup on a base.
void Cup(Canvas& c, float cx, float bottom, float s)
{
    c.Styled(RoundRect(cx - 16 * s, bottom - 10 * s, 32 * s, 10 * s, 3 * s), Palette::Crust, 2.0f, false);
    c.Styled(Box(cx - 4 * s, bottom - 22 * s, 8 * s, 13 * s), Palette::Gold, 2.0f, false);
    c.Styled(Ring(cx - 22 * s, bottom - 42 * s, 10 * s, 6 * s), Palette::Gold, 1.5f, false);
    c.Styled(Ring(cx + 22 * s, bottom - 42 * s, 10 * s, 6 * s), Palette::Gold, 1.5f, false);
    c.Styled(Intersect(Ellipse(cx, bottom - 48 * s, 24 * s, 28 * s), Box(cx - 26 * s, bottom - 52 * s, 52 * s, 32 * s)), Palette::Gold, 2.5f);
    c.Fill(Star(cx, bottom - 38 * s, 8 * s, 3.5f * s, 5), Palette::Gold.Lighter(0.25f));
}

// ---- The scenes. Each draws its room behind and its people and things in front, and keeps the
// faces it drew.

// The layers of a picture, drawn in this order: the room, the people and things behind the
// counter, the counter's front, and what stands in front of it or on it.
struct Layers {
    Canvas room {PictureWidth, PictureHeight};
    Canvas back {PictureWidth, PictureHeight};
    Canvas counter {PictureWidth, PictureHeight};
    Canvas front {PictureWidth, PictureHeight};
    std::vector<FaceBox> faces;
    std::vector<WallPiece> pieces;
};

// Opening day at the Corner Diner: bunting, balloons and a ribbon across the counter; Mia cheers,
// Chef-bot reports for duty beside a warm toaster, the stools wait for the first guests.
void OpeningDay(Layers& l)
{
    Room(l.room, 1, Breakfast, 0.6f, 0, 40);
    Canvas& c = l.back;
    Bunting(c, -10, W + 10, 58, 22);
    Balloon(c, 34, 118, 18, Palette::CounterRed, 250);
    Balloon(c, 62, 100, 16, Palette::Gold, 250);
    Balloon(c, 452, 118, 17, Palette::Teal, 250);
    l.faces.push_back(StoryCook(c, 170, 158, 0.8f, StoryPose::Cheer));
    l.faces.push_back(ChefBot(c, 372, 152, 2.3f, false));
    CounterFront(l.counter, 246, Palette::CounterRed, Palette::Chrome);
    Canvas& f = l.front;
    Toaster(f, 258, 252);
    // The ribbon across the counter with its bow.
    f.Styled(Box(-4, 268, W + 8, 10), Palette::Gold, 2.0f, false);
    f.Styled(Union(Polygon({{240, 273}, {212, 258}, {212, 288}}), Polygon({{240, 273}, {268, 258}, {268, 288}})), Palette::Gold, 2.0f, false);
    f.Styled(Circle(240, 273, 7), Palette::Gold.Darker(0.1f), 2.0f, false);
    for (const float x : {60.0f, 140.0f, 340.0f, 420.0f})
        Stool(f, x, 296);
}

// The night office behind the kitchen: a desk under the lamp, the window, the plans on the wall
// and the clock whose hands the story dialog draws.
// The office's wall: the window at the top left, the clock, and the map right of the clock. The
// panels' bubbles stand on the bare wall between the window and the clock, below the clock.
constexpr WallPiece OfficeWindow = {"the window", 20, 22, 124, 96};
constexpr WallPiece OfficeClock = {"the clock", ClockX - 31, ClockY - 31, 62, 62};
constexpr WallPiece OfficeMap = {"the map", 372, 24, 92, 66};

void Office(Layers& l)
{
    Canvas& r = l.room;
    r.Fill(Box(0, 0, W, H), Palette::Mint.Darker(0.35f));
    r.Fill(Box(0, 220, W, H - 220), Palette::Crust.Darker(0.1f));
    const WallPiece& window = OfficeWindow;
    const float paneX = window.x + 6;
    const float paneY = window.y + 6;
    r.Styled(RoundRect(window.x, window.y, window.w, window.h, 6), Palette::Chrome, 3.0f, false);
    r.Fill(Box(paneX, paneY, window.w - 12, window.h - 12), Palette::DeepSky.Darker(0.45f));
    for (const Vec star : {Vec {14, 14}, Vec {50, 30}, Vec {96, 12}, Vec {84, 66}, Vec {30, 72}})
        r.Fill(Circle(paneX + star.x, paneY + star.y, 2), Palette::Cream);
    r.Styled(Circle(paneX + 98, paneY + 20, 10), Palette::Cream, 2.0f, false);
    r.Fill(Box(window.x + window.w / 2 - 2, paneY, 4, window.h - 12), Palette::Chrome);
    r.Styled(Circle(ClockX, ClockY, 30), Palette::Cream, 3.0f);
    for (int32_t hour = 0; hour < 12; ++hour) {
        const ShapeRef tick = Box(ClockX - 1.5f, ClockY - 27, 3, 6);
        r.Fill(Rotate(tick, static_cast<float>(hour) * Pi / 6.0f, ClockX, ClockY), Palette::Ink);
    }
    // The map of the eight restaurants pinned to the wall, one of them circled.
    const WallPiece& map = OfficeMap;
    r.Styled(Box(map.x, map.y, map.w, map.h), Palette::Cream, 2.0f, false);
    const Vec pins[] = {{12, 52}, {30, 30}, {48, 42}, {66, 18}, {84, 26}};
    std::vector<Vec> route;
    for (const Vec pin : pins)
        route.push_back({map.x + pin.x, map.y + pin.y});
    r.Fill(Polyline(route, 1.2f), Palette::Crust.WithAlpha(0.7f));
    for (const Vec pin : route)
        r.Fill(Circle(pin.x, pin.y, 3), Palette::CounterRed);
    r.Fill(Ring(route[0].x, route[0].y, 8, 6.5f), Palette::CounterRed);
    l.pieces = {OfficeWindow, OfficeClock, OfficeMap};
    Canvas& c = l.back;
    l.faces.push_back(StoryCook(c, 118, 158, 0.85f, StoryPose::Rest));
    l.faces.push_back(ChefBot(c, 392, 150, 2.4f, false));
    Canvas& desk = l.counter;
    desk.Styled(RoundRect(40, 236, 420, 30, 6), Palette::Crust, 3.0f);
    desk.Styled(Box(60, 262, 22, 60), Palette::Crust.Darker(0.2f), 3.0f, false);
    desk.Styled(Box(418, 262, 22, 60), Palette::Crust.Darker(0.2f), 3.0f, false);
    Canvas& f = l.front;
    f.Styled(RoundRect(270, 214, 60, 24, 4), Palette::Cream, 2.0f, false);
    f.Styled(Capsule(300, 214, 300, 196, 3), Palette::Gold, 2.0f, false);
}

// Breakfast on the pier: a surfer leans on the counter while Mia tosses a pancake from her pan,
// a stack already waiting.
void PierBreakfast(Layers& l)
{
    Room(l.room, 2, Breakfast, 0.75f, 60, 0);
    Canvas& c = l.back;
    l.faces.push_back(StoryCook(c, 300, 152, 0.8f, StoryPose::Hold));
    Pan(c, 318, 226, 1.0f);
    FlyingPancake(c, 376, 100, 1.0f, -0.4f);
    CounterFront(l.counter, 248, Palette::Teal, Palette::White);
    Canvas& f = l.front;
    PancakeStack(f, 420, 252, 0.9f);
    PlaceFood(f, "Coffee", 200, 252, 1.0f);
    l.faces.push_back(StoryCustomer(f, 14, 92, 196, 0.75f, StoryPose::Rest));
}

// The old saloon on the hill shines again: Chef-bot polishes the bar, Mia brings two steaks and
// the cowboys cheer.
void SaloonShine(Layers& l)
{
    Room(l.room, 3, Lunch, 0.6f, 0, 30);
    Canvas& c = l.back;
    l.faces.push_back(ChefBot(c, 74, 140, 2.8f, true));
    l.faces.push_back(StoryCook(c, 206, 150, 0.75f, StoryPose::Hold));
    Tray(c, 206, 226, 96);
    PlaceFood(c, "SteakGrilled", 184, 228, 0.8f);
    PlaceFood(c, "SteakGrilled", 230, 226, 0.8f);
    CounterFront(l.counter, 250, Palette::Toast.Darker(0.2f), Palette::Gold.Darker(0.2f));
    Canvas& f = l.front;
    Polishing(f, 96, 252);
    l.faces.push_back(StoryCustomer(f, 4, 330, 206, 0.7f, StoryPose::Cheer));
    l.faces.push_back(StoryCustomer(f, 5, 428, 214, 0.65f, StoryPose::Rest));
}

// The deli's lunch rush: a queue of office workers waits with arms crossed while Mia hurries
// along the counter with fries and a shake.
void LunchRush(Layers& l)
{
    Room(l.room, 4, Lunch, 0.8f, 100, 40);
    Canvas& c = l.back;
    l.faces.push_back(StoryCook(c, 364, 142, 0.75f, StoryPose::Hold));
    Tray(c, 364, 214, 110);
    PlaceFood(c, "LargeFries", 340, 214, 0.9f);
    PlaceFood(c, "LargeChocolateShake", 392, 214, 0.8f);
    l.faces.push_back(ChefBot(c, 448, 168, 1.8f, false));
    CounterFront(l.counter, 240, Palette::SteelLight, Palette::Chrome);
    Canvas& f = l.front;
    l.faces.push_back(StoryCustomer(f, 1, 196, 196, 0.6f, StoryPose::Wait));
    l.faces.push_back(StoryCustomer(f, 17, 140, 206, 0.62f, StoryPose::Wait));
    l.faces.push_back(StoryCustomer(f, 2, 70, 218, 0.72f, StoryPose::Wait));
}

// Winter at the circus: snow drifts past, a cold clown juggles while Mia hands over a hot bowl of
// soup, and Chef-bot keeps its antenna warm in a scarf.
void WinterSoup(Layers& l)
{
    Room(l.room, 5, Dinner, 0.7f, 20, 10);
    Canvas& r = l.room;
    r.Fill(Box(0, 0, W, H), Palette::White.WithAlpha(0.18f));
    Canvas& c = l.back;
    Snow(c, "winter-snow", 0, 56, W, 200, 70);
    const FaceBox bot = ChefBot(c, 66, 150, 2.3f, false);
    l.faces.push_back(bot);
    c.Styled(RoundRect(bot.x - 4, bot.y + bot.h + 1, bot.w + 8, 9, 4), Palette::CounterRed, 2.0f, false);
    c.Styled(RoundRect(bot.x + 2, bot.y + bot.h + 4, 8, 22, 3), Palette::CounterRed, 2.0f, false);
    l.faces.push_back(StoryCook(c, 196, 150, 0.78f, StoryPose::Hold));
    CounterFront(l.counter, 248, Palette::CounterRed, Palette::Gold);
    Canvas& f = l.front;
    PlaceFood(f, "TomatoSoup", 196, 232, 1.1f);
    Steam(f, 196, 204, 1.0f);
    // The balls he juggled, still in the air beside him.
    const Vec balls[] = {{440, 178}, {462, 202}, {436, 226}};
    const Paint colours[] = {Palette::Teal, Palette::Gold, Palette::BadRed};
    for (int32_t i = 0; i < 3; ++i)
        f.Styled(Circle(balls[i].x, balls[i].y, 9), colours[i], 2.0f);
    l.faces.push_back(StoryCustomer(f, 3, 372, 214, 0.75f, StoryPose::Rest));
}

// Big game night: fans in the front row cheer with a foam finger and pom-poms, Mia carries a tray
// of burgers and Chef-bot brings the fries.
void GameNight(Layers& l)
{
    Room(l.room, 6, Dinner, 0.6f, 0, 0);
    Canvas& c = l.back;
    l.faces.push_back(StoryCook(c, 242, 128, 0.72f, StoryPose::Hold));
    Tray(c, 242, 196, 120);
    Burger(c, 210, 194, 0.7f);
    Burger(c, 256, 194, 0.7f);
    Burger(c, 234, 170, 0.7f);
    l.faces.push_back(ChefBot(c, 380, 124, 2.0f, true));
    PlaceFood(c, "LargeFries", 404, 196, 0.8f);
    CounterFront(l.counter, 214, Palette::Teal, Palette::Gold);
    Canvas& f = l.front;
    l.faces.push_back(StoryCustomer(f, 12, 78, 222, 0.7f, StoryPose::Cheer));
    FoamFinger(f, 34, 180, Palette::Gold);
    l.faces.push_back(StoryCustomer(f, 11, 244, 246, 0.66f, StoryPose::Cheer));
    PomPom(f, 196, 226, Palette::CounterRed);
    PomPom(f, 292, 226, Palette::CounterRed);
    l.faces.push_back(StoryCustomer(f, 12, 410, 234, 0.7f, StoryPose::Rest));
}

// Dusk at the beach hut: torches burn, steaks sizzle over the grill's flames, and the champion
// himself has come for dinner.
void BeachGrill(Layers& l)
{
    Room(l.room, 7, Dinner, 0.7f, 0, 30);
    Canvas& c = l.back;
    Torch(c, 24, 250, 150);
    Torch(c, 456, 250, 150);
    l.faces.push_back(StoryCook(c, 170, 140, 0.78f, StoryPose::Rest));
    Grill(c, 84, 214, 180);
    PlaceFood(c, "SteakGrilled", 136, 216, 0.9f);
    PlaceFood(c, "RibSteakGrilled", 206, 214, 0.85f);
    c.Styled(Capsule(236, 176, 262, 204, 2.5f), Palette::SteelMid, 1.5f, false);
    l.faces.push_back(StoryCustomer(c, 13, 362, 194, 0.78f, StoryPose::Rest));
}

// Night at the Star Pagoda: a window full of stars, an alien guest with fries from the moon, a
// ninja at the counter, and Mia looking up through her telescope.
void StarGazing(Layers& l)
{
    Room(l.room, 8, Dinner, 0.6f, 0, 40);
    Canvas& c = l.back;
    NightSky(c, 214, 66, 250, 104, "pagoda-sky");
    c.Styled(Subtract(RoundRect(208, 60, 262, 116, 10), RoundRect(214, 66, 250, 104, 6)), Palette::TrimRed, 2.5f, false);
    l.pieces = {{"the window full of stars", 208, 60, 262, 116}};
    c.Fill(Box(336, 66, 5, 104), Palette::TrimRed);
    l.faces.push_back(StoryCook(c, 352, 200, 0.72f, StoryPose::Rest));
    Telescope(c, 420, 258);
    CounterFront(l.counter, 252, Palette::TrimRed, Palette::Gold);
    Canvas& f = l.front;
    l.faces.push_back(StoryCustomer(f, 19, 214, 230, 0.62f, StoryPose::Rest));
    l.faces.push_back(StoryCustomer(f, 0, 82, 214, 0.72f, StoryPose::Hold));
    PlaceFood(f, "LargeFries", 84, 300, 0.9f);
}

// The grand finale: confetti over the whole land's guests, Mia holds up the golden cup and
// Chef-bot cheers beside her.
void Celebration(Layers& l)
{
    Room(l.room, 1, Dinner, 0.6f, 0, 40);
    Canvas& c = l.back;
    Bunting(c, -10, W + 10, 64, 18);
    l.faces.push_back(StoryCook(c, 236, 148, 0.8f, StoryPose::Cheer));
    Cup(c, 236, 96, 0.8f);
    l.faces.push_back(ChefBot(c, 340, 152, 2.2f, true));
    l.faces.push_back(StoryCustomer(c, 15, 120, 176, 0.6f, StoryPose::Cheer));
    CounterFront(l.counter, 236, Palette::CounterRed, Palette::Chrome);
    Canvas& f = l.front;
    const struct {
        int32_t kind;
        float x;
        float y;
    } guests[] = {{9, 46, 262}, {16, 148, 270}, {3, 252, 266}, {14, 352, 270}, {5, 446, 262}};
    for (const auto& guest : guests)
        l.faces.push_back(StoryCustomer(f, guest.kind, guest.x, guest.y, 0.55f, StoryPose::Cheer));
    Confetti(f, "finale", 0, 56, W, 240, 90);
}

struct Scene {
    const char* file;
    void (*draw)(Layers&);
};

const Scene Scenes[] = {
    {"corner_diner.png", OpeningDay},
    {"chefbot_office.png", Office},
    {"sunrise_cafe.png", PierBreakfast},
    {"hilltop_trattoria.png", SaloonShine},
    {"boardwalk_shack.png", LunchRush},
    {"alpine_lodge.png", WinterSoup},
    {"stadium_grill.png", GameNight},
    {"riverside_steakhouse.png", BeachGrill},
    {"orbit_diner.png", StarGazing},
    {"grand_finale.png", Celebration},
};

const Scene* FindScene(const std::string& file)
{
    for (const Scene& scene : Scenes) {
        if (file == scene.file)
            return &scene;
    }
    return nullptr;
}

// One panel of the story file. The panel's own text comes first; its attributes lay it out as
// a caption (or, with type="Bubble", as a bubble). A panel always has a text of its own, since a
// panel without one loses its picture. A second caption is a Text or Bubble element.
struct Caption {
    const char* element;
    const char* attributes;
    const char* text;
};

struct PanelText {
    const char* image;
    const char* attributes;
    const char* text;
    Caption caption;
};

const Caption NoCaption = {nullptr, nullptr, nullptr};

// Bubbles are laid out in the picture's coordinates (10 pixels lower on the screen); "px1" puts
// the tail above the speaker's head. A caption at the top ("tint") covers about the first 60
// rows, one at the bottom ("valign") the last 60, so the bubbles and faces keep between.
const PanelText Chapter0[] = {
    {"corner_diner.png", "tint=\"true\"", "Mia has cooked for her friends all her life. Today she opens a restaurant of her own: the Corner Diner.",
     {"Bubble", "x=\"206\" y=\"66\" width=\"270\" px1=\"350\"", "Chef-bot reporting for duty! The toaster is warm and the counter shines."}},
    {"chefbot_office.png", "valign=\"1\" tint=\"true\"", "That night, in the little office behind the kitchen, Chef-bot has a plan.",
     {"Bubble", "x=\"176\" y=\"70\" width=\"186\" px1=\"346\"", "First the Corner Diner. Then every town on the map!"}},
    {"chefbot_office.png", "valign=\"1\" tint=\"true\"", "Mia laughs. One restaurant at a time. The first guests come at breakfast.",
     {"Bubble", "x=\"156\" y=\"70\" width=\"190\" px1=\"172\"", "To bed, Chef-bot. Tomorrow we cook!"}},
};

struct ChapterText {
    const char* image;
    const char* opening;
    // Where the guest's bubble stands, its tail over the guest's head.
    const char* bubble;
    const char* guest;
    const char* closing;
};

// Chapters 1 to 7: the restaurant just finished gets a new manager, the next one opens.
const ChapterText Chapters[] = {
    {"sunrise_cafe.png", "The Corner Diner is the talk of the town. Down on the boardwalk, a sleepy cafe needs a cook for its breakfast crowd.",
     "x=\"16\" y=\"70\" width=\"200\" px1=\"96\"", "Is it true you can make pancakes in under a minute?",
     "Mia tosses her first pancake over the pier, and the breakfast crowd cheers."},
    {"hilltop_trattoria.png", "Word of the Boardwalk Cafe climbs the hill, where an old saloon has not served a meal in years.",
     "x=\"250\" y=\"76\" width=\"220\" px1=\"336\"", "We came up the hill for the view. We stay for the food!",
     "Chef-bot polishes the old bar until it shines like new."},
    {"boardwalk_shack.png", "Downtown, a little deli is waiting for someone who can keep up with the lunch crowd.",
     "x=\"10\" y=\"66\" width=\"190\" px1=\"70\"", "Fries and a shake, and quick: my lunch break is nearly over!",
     "Taxis honking, music on every corner: Mia loves the city."},
    {"alpine_lodge.png", "The circus stays in town for the winter. The Circus Canteen wants hot food for cold acrobats.",
     "x=\"250\" y=\"66\" width=\"210\" px1=\"400\"", "Something warm, please. I juggled all day in the snow.",
     "Chef-bot wears a scarf now, and warms its antenna by the oven."},
    {"stadium_grill.png", "Big game tonight! The Stadium Bar needs a kitchen that never stops.",
     "x=\"10\" y=\"70\" width=\"200\" px1=\"86\"", "Three burgers before the second half starts, please!",
     "Forty thousand fans, and not one of them leaves hungry."},
    {"riverside_steakhouse.png", "On the beach, a grill in a little hut asks for the cook everyone is talking about.",
     "x=\"270\" y=\"70\" width=\"200\" px1=\"370\"", "I hear your cooking is a champion's meal.",
     "The torches are lit, the sea is calm, and the grill is hot."},
    {"orbit_diner.png", "The last restaurant on the map is the strangest: the Star Pagoda, under a sky full of stars.",
     "x=\"10\" y=\"70\" width=\"190\" px1=\"86\"", "Your fries can be smelled from the moon. We checked.",
     "Mia looks up at the stars and wonders who else is hungry out there."},
};

// The closing scene draws bubbles only, so its panels speak through their own bubbles.
const PanelText Chapter8[] = {
    {"grand_finale.png", "tint=\"true\"", "Eight restaurants, one cook and a robot that never sleeps. The whole land comes to celebrate.",
     {"Bubble", "x=\"300\" y=\"68\" width=\"170\" px1=\"352\"", "To Mia, the best cook in the land!"}},
    {"!aliens", "type=\"Bubble\" x=\"30\" y=\"200\" width=\"240\" px1=\"110\" py=\"-1\"",
     "Greetings, cook. We have tasted your fries from orbit.", NoCaption},
    {"!aliens", "type=\"Bubble\" x=\"250\" y=\"210\" width=\"270\" px1=\"364\" py=\"-1\"",
     "Our planet has no restaurant at all. Would you open one for us?", NoCaption},
    {"!aliens", "type=\"Bubble\" x=\"110\" y=\"240\" width=\"340\"",
     "Mia smiles and ties her apron. Chef-bot is already packing the toaster.", NoCaption},
};

std::string Escape(const char* text)
{
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '&')
            out += "&amp;";
        else if (*p == '<')
            out += "&lt;";
        else
            out += *p;
    }
    return out;
}

void AppendPanel(std::string& out, const PanelText& panel)
{
    out += "  <Panel image=\"";
    out += panel.image;
    out += "\"";
    if (panel.attributes[0] != '\0')
        out += std::string(" ") + panel.attributes;
    out += ">" + Escape(panel.text) + "\n";
    if (panel.caption.element != nullptr)
        out += std::string("    <") + panel.caption.element + " " + panel.caption.attributes + ">" + Escape(panel.caption.text) +
               "</" + panel.caption.element + ">\n";
    out += "  </Panel>\n";
}

// The wall behind the credits roll, 800 x 600: the diner's sign along the top and its counter
// along the bottom (the screen lays both over the roll as its bars), red pillars at the sides and
// a calm cream wall between them for the dark text.
void CreditsWall(Canvas& c)
{
    c.Fill(Box(0, 0, 800, 600), Palette::Cream);
    // Slim pillars at the sides: the roll hangs its portraits' frames from x 14.
    for (const float x : {0.0f, 788.0f}) {
        c.Styled(Box(x - 3, -4, 18, 608), Palette::CounterRed, 3.0f, false);
        c.Fill(Box(x + 4, 0, 4, 600), Palette::Chrome);
    }
    c.Fill(Box(12, 0, 2, 600), Palette::Teal);
    c.Fill(Box(786, 0, 2, 600), Palette::Teal);
    // The sign: a dark board with its bulbs and the awning's scallops below.
    c.Fill(Box(0, 0, 800, 48), Palette::FloorDark);
    for (int32_t bulb = 0; bulb < 40; ++bulb)
        c.Fill(Circle(10.0f + static_cast<float>(bulb) * 20.0f, 24, 3.2f), Palette::Gold.Lighter(0.05f));
    for (int32_t stripe = 0; stripe < 20; ++stripe) {
        const float x = static_cast<float>(stripe) * 40.0f;
        c.Styled(Union(Box(x, 44, 40, 6), Ellipse(x + 20, 49, 20, 8)), stripe % 2 == 0 ? Palette::Teal : Palette::White, 2.0f, false);
    }
    // The counter: a chrome edge, its teal front and the checked floor.
    c.Fill(Box(0, 540, 800, 60), Palette::Teal);
    c.Fill(Box(0, 540, 800, 6), Palette::Chrome);
    c.Fill(Box(0, 546, 800, 3), Palette::Ink.WithAlpha(0.35f));
    c.Fill(Box(0, 560, 800, 4), Palette::White);
    for (int32_t col = 0; col < 40; ++col)
        c.Fill(Box(static_cast<float>(col) * 20.0f, (col % 2 == 0) ? 570.0f : 585.0f, 20, 15), Palette::FloorDark);
    for (int32_t col = 0; col < 40; ++col)
        c.Fill(Box(static_cast<float>(col) * 20.0f, (col % 2 == 0) ? 585.0f : 570.0f, 20, 15), Palette::FloorLight);
}

} // namespace

StoryLayers DrawStoryLayers(const std::string& file)
{
    StoryLayers out;
    const Scene* scene = FindScene(file);
    if (scene == nullptr)
        return out;
    Layers layers;
    scene->draw(layers);
    Canvas room = layers.room;
    room.Draw(layers.counter, 0, 0);
    out.room = room.ToArgb();
    // The scene is what shows of the people and things: in front, or behind where the counter
    // does not hide them.
    const std::vector<uint32_t> back = layers.back.ToArgb();
    const std::vector<uint32_t> counter = layers.counter.ToArgb();
    out.scene = layers.front.ToArgb();
    for (size_t i = 0; i < out.scene.size(); ++i) {
        if ((out.scene[i] >> 24) < 128 && (counter[i] >> 24) < 128)
            out.scene[i] = back[i];
    }
    out.faces = layers.faces;
    out.pieces = layers.pieces;
    return out;
}

std::vector<std::string> StoryPanelPictures()
{
    std::vector<std::string> files;
    for (const Scene& scene : Scenes)
        files.push_back(scene.file);
    return files;
}

std::vector<DinerPicture> StoryPictures()
{
    std::vector<DinerPicture> pictures;
    for (const Scene& scene : Scenes) {
        pictures.push_back({scene.file, Single(PictureWidth, PictureHeight, "story", [&scene](Canvas& c) {
                                Layers layers;
                                scene.draw(layers);
                                for (const Canvas* layer : {&layers.room, &layers.back, &layers.counter, &layers.front})
                                    c.Draw(*layer, 0, 0);
                            }, CheckOpaque)});
    }
    pictures.push_back({"credits_background.png", Single(800, 600, "story", CreditsWall, CheckOpaque)});
    return pictures;
}

std::string StoryFileText()
{
    std::string out = "<!-- The story, one Story element a chapter: 0 before the first level, 1 to 7 after each "
                      "restaurant, 8 the ending. -->\n";
    out += "<Story>\n";
    for (const PanelText& panel : Chapter0)
        AppendPanel(out, panel);
    out += "</Story>\n";
    for (const ChapterText& chapter : Chapters) {
        out += "<Story>\n";
        AppendPanel(out, {chapter.image, "tint=\"true\"", chapter.opening, {"Bubble", chapter.bubble, chapter.guest}});
        AppendPanel(out, {chapter.image, "valign=\"1\" tint=\"true\"", chapter.closing, NoCaption});
        out += "</Story>\n";
    }
    out += "<Story>\n";
    for (const PanelText& panel : Chapter8)
        AppendPanel(out, panel);
    out += "</Story>\n";
    return out;
}

} // namespace Vorn::datagen
