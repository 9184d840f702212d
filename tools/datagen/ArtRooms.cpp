// The restaurants' rooms and skies: for each restaurant and meal the 800 x 600 room the board
// renders behind its stations, and two cloud pictures for the sky the board animates over it.
//
// Every room shares the board's plan: the back wall with the machines' counter along the top
// (machines fill y 0 to about 220), the kitchen floor, the serving counter whose front edge lies
// at y 470, its front and the floor where the customers stand. The top rows are redrawn live
// with the sky, so they hold sky or plain wall. The sky comes in three kinds (the levels'
// SpecialDraw): 1 scrolls two cloud strips over an open top band; 2 shows a window with cloud
// picture 2 bobbing behind it (cloud picture 1 is its frame, which the board draws at the top
// right, so it reaches left to the window); 0 draws no sky, though the level still names two
// strips.
//
// Each restaurant looks as its name on the map says (a city diner, a café on the boardwalk, a
// western saloon, a deli downtown, a circus tent, a stadium bar, a beach hut, a pagoda under the
// stars), and each meal has its own light: a pale dawn at breakfast, a clear noon at lunch, a
// dusk with the lamps lit at dinner.
#include "tools/datagen/ArtKit.h"
#include "tools/datagen/LayoutFiles.h"
#include "tools/datagen/LevelSet.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Vorn::datagen {

namespace {

constexpr float Width = 800.0f;
constexpr float CounterTop = 440.0f;
constexpr float CounterEdge = 470.0f;
constexpr float CounterBottom = 556.0f;
constexpr float BackCounterTop = 186.0f;
constexpr float BackCounterBottom = 222.0f;

// The kitchen's machines stand before most of the back wall at one meal or another: the fryers
// from x 221 to 373, the drink taps from 459 to 607, the machines at the belt's end from 640, the
// robot on the left, the belt along y 150; the HUD's plates cover the top corners. What the
// machines hold reaches past their sides: a bowl in the soup machine to x 372, one in the milk tap
// from 441, a large cup in the orange tap from 446, one in the lemon-lime tap to 610 and one in
// the vanilla machine from 621 below y 104, a bowl in the cereal machine from 203. What a room is known by (its windows, boards,
// posters and clocks) hangs where none of them stands, a few pixels clear of what they hold and of
// the tallest items riding the belt (a large cup's rim at y 117), so that it never reads as part
// of a machine or an item: in the gap between the fryers and the taps (60 wide, above y 111), in
// the narrow one below the HUD's right plate (above y 101), or left of the robot's head.
constexpr float WideGapMiddle = 407.0f;

// The corner window of the second sky kind stands in the wide gap. The board draws its frame
// picture at the top right, over the clouds it lets pass behind: so the picture reaches from left
// of the window to the right edge, and is the room itself over those rows with the pane cut out.
constexpr int32_t FrameLeft = 370;
constexpr int32_t WindowWidth = 800 - FrameLeft;
constexpr int32_t WindowHeight = 150;
constexpr int32_t StripHeight = 80;
// The rows the clouds pass through behind the frame (the board bobs the strips at y 15 and 30):
// above and below them the frame picture is clear and the room itself shows.
constexpr float CloudsTop = 14;
constexpr float CloudsBottom = 30 + StripHeight + 2;
// The clouds of the strip that bobs behind the pane: a cloud spans about 0.9 of its size.
constexpr int32_t PaneCloudCount = 9;
constexpr float PaneCloudSize = 26;

// The pieces each room is known by, on the back wall behind the kitchen.
constexpr WallPiece CornerWindow = {"the window", 377, 28, 60, 80};
constexpr WallPiece DinerChalkboard = {"the chalkboard of the day's specials", 614, 56, 24, 42};
constexpr WallPiece DinerBurger = {"the burger's picture", 6, 64, 34, 42};
constexpr WallPiece DinerClock = {"the clock", 397, 2, 20, 22};
// The lamps hang from the ceiling on either side of the clock, over the window.
constexpr WallPiece DinerLampLeft = {"the left lamp", 377, 0, 20, 16};
constexpr WallPiece DinerLampRight = {"the right lamp", 417, 0, 20, 16};
constexpr WallPiece BoardwalkWheel = {"the Ferris wheel", 377, 40, 60, 70};
constexpr WallPiece BoardwalkLifeRing = {"the life ring", 614, 70, 24, 24};
constexpr WallPiece BoardwalkSurfboard = {"the surfboard", 10, 80, 18, 52};
constexpr WallPiece SaloonWindow = {"the window", 377, 22, 60, 82};
constexpr WallPiece SaloonHorseshoe = {"the horseshoe", 614, 64, 24, 32};
constexpr WallPiece DeliChalkboard = {"the chalkboard", 377, 50, 60, 58};
constexpr WallPiece CircusPoster = {"the juggler's poster", 614, 56, 24, 42};
constexpr WallPiece StadiumScoreboard = {"the scoreboard", 377, 52, 60, 56};
constexpr WallPiece BeachHutWindow = {"the window", 377, 30, 60, 80};
constexpr WallPiece PagodaWindow = {"the moon window", 377, 32, 60, 60};
constexpr WallPiece PagodaLattice = {"the lattice screen", 614, 56, 24, 42};

// The light of a meal: the sky's bands, the clouds' colours, the sun (or the moon after dark),
// whether the lamps burn, and a wash laid thinly over the finished room.
struct Light {
    Paint skyTop;
    Paint skyLow;
    Paint farCloud;
    Paint nearCloud;
    Paint sun;
    // How far down its sky the sun stands (0 the top, 1 the horizon).
    float sunHeight;
    bool dusk;
    Paint wash;
};

Light MealLight(int32_t meal)
{
    if (meal == 0)
        return { Palette::Sky.Lighter(0.06f), Palette::Cream.Mix(Palette::Strawberry, 0.3f),
                 Palette::Cream.Mix(Palette::Strawberry, 0.22f), Palette::Cream, Palette::Gold.Lighter(0.2f), 0.85f, false,
                 Palette::Cream.WithAlpha(0.06f) };
    if (meal == 1)
        return { Palette::Sky.Lighter(0.05f), Palette::Sky.Mix(Palette::DeepSky, 0.4f), Palette::CloudShade,
                 Palette::Cloud, Palette::Gold.Lighter(0.3f), 0.3f, false, Palette::White.WithAlpha(0.0f) };
    return { Palette::DeepSky.Mix(Palette::FloorDark, 0.6f), Palette::Carrot.Mix(Palette::Strawberry, 0.5f),
             Palette::Strawberry.Mix(Palette::FloorDark, 0.35f), Palette::Strawberry.Mix(Palette::Cream, 0.45f),
             Palette::Carrot, 1.0f, true, Palette::Patty.WithAlpha(0.08f) };
}

// A vertical run of flat colour steps from top to bottom (the large backgrounds' banding).
void Banded(Canvas& c, float x, float y, float w, float h, const Paint& top, const Paint& bottom, int32_t steps)
{
    for (int32_t i = 0; i < steps; ++i) {
        const float t = steps > 1 ? static_cast<float>(i) / static_cast<float>(steps - 1) : 0.0f;
        c.Fill(Box(x, y + h * static_cast<float>(i) / static_cast<float>(steps), w, h / static_cast<float>(steps) + 1.0f),
               top.Mix(bottom, t));
    }
}

void Checks(Canvas& c, float top, float bottom, float size, const Paint& light, const Paint& dark)
{
    c.Fill(Box(0, top, Width, bottom - top), light);
    for (int32_t row = 0; static_cast<float>(row) * size < bottom - top; ++row) {
        for (int32_t col = 0; static_cast<float>(col) * size < Width; ++col) {
            if ((row + col) % 2 == 0)
                c.Fill(Box(static_cast<float>(col) * size, top + static_cast<float>(row) * size, size,
                           std::min(size, bottom - top - static_cast<float>(row) * size)),
                       dark);
        }
    }
}

// Boards along x, each a little lighter or darker than the next, with dark seams and staggered
// joints.
void Planks(Canvas& c, float top, float bottom, float plank, const Paint& wood, Random& random)
{
    for (int32_t row = 0; static_cast<float>(row) * plank < bottom - top; ++row) {
        const float y = top + static_cast<float>(row) * plank;
        const float h = std::min(plank, bottom - y);
        c.Fill(Box(0, y, Width, h), wood.Lighter(random.Range(-0.04f, 0.04f)));
        c.Fill(Box(0, y + h - 2, Width, 2), wood.Darker(0.22f));
        for (float x = random.Range(0, 160); x < Width; x += random.Range(150, 260))
            c.Fill(Box(x, y, 2, h), wood.Darker(0.22f));
    }
}

// Upright boards from top to bottom, w wide, each a little lighter or darker than the next.
void Boards(Canvas& c, float left, float right, float top, float bottom, float w, const Paint& wood, Random& random)
{
    for (float x = left; x < right; x += w) {
        const float bw = std::min(w, right - x);
        c.Fill(Box(x, top, bw, bottom - top), wood.Lighter(random.Range(-0.04f, 0.04f)));
        c.Fill(Box(x + bw - 2, top, 2, bottom - top), wood.Darker(0.22f));
    }
}

// Short crests scattered over water.
void Waves(Canvas& c, float x, float y, float w, float h, int32_t count, const Paint& crest, Random& random)
{
    for (int32_t i = 0; i < count; ++i) {
        const float wx = x + random.Range(8, w - 28);
        const float wy = y + random.Range(2, h - 2);
        const float length = random.Range(10, 20);
        c.Fill(Capsule(wx, wy, wx + length, wy, 1.2f), crest.WithAlpha(0.75f));
    }
}

// Bricks (or tiles) in running bond with light mortar.
void Bricks(Canvas& c, float left, float top, float w, float h, float bw, float bh, const Paint& brick, const Paint& mortar,
            Random& random)
{
    c.Fill(Box(left, top, w, h), mortar);
    for (int32_t row = 0; static_cast<float>(row) * bh < h; ++row) {
        const float y = top + static_cast<float>(row) * bh;
        for (float x = left - (row % 2 == 0 ? 0.0f : bw / 2); x < left + w; x += bw) {
            const float x0 = std::max(x + 1.5f, left);
            const float x1 = std::min(x + bw - 1.5f, left + w);
            if (x1 > x0)
                c.Fill(Box(x0, y + 1.5f, x1 - x0, std::min(bh - 3.0f, top + h - y - 1.5f)), brick.Lighter(random.Range(-0.05f, 0.04f)));
        }
    }
}

// Small round things strewn over a floor band (sand grains, sawdust, shells).
void Speckles(Canvas& c, float top, float bottom, int32_t count, float rMin, float rMax, const Paint& paint, Random& random)
{
    for (int32_t i = 0; i < count; ++i) {
        // One draw per statement: the order a call's arguments are worked out in is the compiler's.
        const float r = random.Range(rMin, rMax);
        const float y = random.Range(top + 4, bottom - 4);
        const float x = random.Range(0, Width);
        c.Fill(Circle(x, y, r), paint);
    }
}

// The shelves on the back wall that the fryers (or cereal or soup machines) and the drink taps
// stand on, above the belt: their stands come down to the shelf's top (y 89 to 114), and the
// tallest items riding the belt pass below its front edge. One shelf under each row of machines,
// so that the wall between them, where the room hangs what it is known by, stays free.
constexpr float ShelfTop = 101.0f;
constexpr float ShelfDepth = 9.0f;
constexpr float ShelfFront = 6.0f;
struct ShelfSpan {
    float left;
    float right;
};
constexpr ShelfSpan Shelves[] = {{204, 374}, {442, 618}};

void MachineShelves(Canvas& c, const Paint& board)
{
    for (const ShelfSpan& shelf : Shelves) {
        const float w = shelf.right - shelf.left;
        const float under = ShelfTop + ShelfDepth + ShelfFront;
        for (const float x : {shelf.left + 12, shelf.right - 24})
            c.Styled(Polygon({{x, under}, {x + 12, under}, {x + 6, under + 12}}), board.Darker(0.2f), 2.0f, false);
        c.Styled(Box(shelf.left, ShelfTop, w, ShelfDepth + ShelfFront), board.Darker(0.12f), 2.5f, false);
        c.Fill(Box(shelf.left + 1.5f, ShelfTop + 1.5f, w - 3, ShelfDepth - 1.5f), board.Lighter(0.08f));
    }
}

// The counter along the back wall that the machines stand on.
void BackCounter(Canvas& c, const Paint& fill)
{
    c.Styled(Box(-10, BackCounterTop, Width + 20, BackCounterBottom - BackCounterTop), fill, 3.0f);
    c.Fill(Box(0, BackCounterTop + 6, Width, 3), fill.Lighter(0.25f));
}

// The serving counter: its top, a trim along the front edge at y 470 and the front face.
void ServingCounter(Canvas& c, const Paint& top, const Paint& trim, const Paint& front)
{
    c.Styled(Box(-10, CounterTop, Width + 20, CounterEdge - CounterTop), top, 3.0f);
    c.Styled(Box(-10, CounterEdge - 4, Width + 20, 10), trim, 3.0f, false);
    c.Fill(Box(0, CounterEdge + 9, Width, CounterBottom - CounterEdge - 9), front);
    c.Fill(Box(0, CounterBottom - 8, Width, 8), front.Darker());
    c.Fill(Box(0, CounterBottom, Width, 3), Palette::Ink);
}

// The top band seen through open air: 2-4 steps of sky.
void OpenSky(Canvas& c, float bottom, const Light& light)
{
    Banded(c, 0, 0, Width, bottom, light.skyTop, light.skyLow, 4);
}

// The corner window's pane: a tall rounded one inside its frame, or a round moon window; and the
// box around it.
constexpr float MoonMiddleY = 62;
constexpr float MoonPane = 22;

struct PaneBox {
    float x;
    float y;
    float w;
    float h;
};

PaneBox PaneBounds(bool round)
{
    if (round)
        return {WideGapMiddle - MoonPane, MoonMiddleY - MoonPane, 2 * MoonPane, 2 * MoonPane};
    return {CornerWindow.x + 6, CornerWindow.y + 6, CornerWindow.w - 12, CornerWindow.h - 18};
}

ShapeRef Pane(bool round)
{
    const PaneBox b = PaneBounds(round);
    return round ? Circle(WideGapMiddle, MoonMiddleY, MoonPane) : RoundRect(b.x, b.y, b.w, b.h, 6);
}

// Stars over a dark sky, inside the box.
void Stars(Canvas& c, float x, float y, float w, float h, int32_t count, Random& random)
{
    for (int32_t i = 0; i < count; ++i) {
        // One draw per statement: the order a call's arguments are worked out in is the compiler's.
        const float r = random.Range(0.6f, 1.4f);
        const float sy = random.Range(y, y + h);
        const float sx = random.Range(x, x + w);
        c.Fill(Circle(sx, sy, r), Palette::White.WithAlpha(0.9f));
    }
}

// A lamp's warm light: a soft halo, strong while the lamps burn at dusk.
void Glow(Canvas& c, float cx, float cy, float r, const Light& light)
{
    SoftEllipse(c, cx, cy, r, r * 0.8f, Palette::Cheese.Lighter(0.15f).WithAlpha(light.dusk ? 0.55f : 0.18f));
}

// A cloud w wide and about half as high: an oval base under three puffs, shaded along the bottom
// of the base. Each part is filled on its own, opaque: a filled union would leave faint seams
// where the parts meet inside it.
void Cloud(Canvas& c, float cx, float cy, float w, const Paint& fill)
{
    const ShapeRef base = Ellipse(cx, cy + w * 0.1f, w * 0.44f, w * 0.13f);
    c.Fill(base, fill);
    c.Fill(Circle(cx - w * 0.2f, cy + w * 0.02f, w * 0.17f), fill);
    c.Fill(Circle(cx + w * 0.02f, cy - w * 0.06f, w * 0.23f), fill);
    c.Fill(Circle(cx + w * 0.24f, cy + w * 0.04f, w * 0.15f), fill);
    c.FillBand(base, 0, -w * 0.05f, fill.Darker(0.08f));
}

// A strip of clouds with clear margins: the board slides one copy at a time across the sky.
void CloudStrip(Canvas& c, const std::string& seed, int32_t count, const Paint& fill, float size)
{
    Random random(seed);
    const float w = static_cast<float>(c.ViewWidth());
    for (int32_t i = 0; i < count; ++i) {
        const float cw = size * random.Range(0.75f, 1.15f);
        const float slot = (w - 24.0f) / static_cast<float>(count);
        const float cx = 12.0f + slot * (static_cast<float>(i) + 0.5f) + random.Range(-slot * 0.15f, slot * 0.15f);
        // The cloud spans 0.29 cw above its centre and 0.23 cw below.
        const float cy = random.Range(4 + cw * 0.29f, 76 - cw * 0.23f);
        Cloud(c, std::clamp(cx, 14 + cw / 2, w - 14 - cw / 2), cy, cw, fill);
    }
}

// What stands low in the corner window's view (a skyline, a fairground, hills under the moon),
// drawn along the bottom of the pane's box and inside the pane.
using WindowView = void (*)(Canvas&, const ShapeRef& pane, const PaneBox& box, const Light& light);

// What shows in the pane in front of the clouds: the view and the glazing bar, inside the pane, so
// that the frame picture draws them again exactly where it cuts the pane out of the room.
void PaneFront(Canvas& c, WindowView view, bool round, const Paint& frame, const Light& light)
{
    const ShapeRef pane = Pane(round);
    const PaneBox b = PaneBounds(round);
    if (view != nullptr)
        view(c, pane, b, light);
    if (round)
        return;
    c.Fill(Intersect(Box(WideGapMiddle - 4.5f, b.y, 9, b.h), pane), Palette::Ink);
    c.Fill(Intersect(Box(WideGapMiddle - 3, b.y, 6, b.h), pane), frame);
}

// The corner window in the room's wall: sky in the pane, a rounded frame with its sill or the moon
// window's ring, and what stands in the pane, last, as the frame picture draws it again.
void CornerWindowIn(Canvas& c, WindowView view, bool round, const Paint& frame, const Paint& sill, const Light& light)
{
    const ShapeRef pane = Pane(round);
    const PaneBox b = PaneBounds(round);
    for (int32_t i = 0; i < 4; ++i)
        c.Fill(Intersect(pane, Box(b.x, b.y + b.h * static_cast<float>(i) / 4, b.w, b.h / 4 + 1)),
               light.skyTop.Mix(light.skyLow, static_cast<float>(i) / 3));
    if (round) {
        c.Styled(Ring(WideGapMiddle, MoonMiddleY, MoonPane + 5, MoonPane), frame, 3.0f, false);
        c.Styled(Ring(WideGapMiddle, MoonMiddleY, MoonPane + 8, MoonPane + 5), sill, 1.5f, false);
    } else {
        const WallPiece& box = CornerWindow;
        c.Styled(Subtract(RoundRect(box.x + 1, box.y, box.w - 2, box.h - 10, 8), pane), frame, 3.0f);
        c.Styled(Box(box.x, box.y + box.h - 12, box.w, 10), sill, 2.0f, false);
    }
    PaneFront(c, view, round, frame, light);
}

// ---- 1: Corner Diner, a city diner with red booths.

// A framed picture on the wall with a dish of the house in it.
void DinerFrame(Canvas& c, const WallPiece& piece, int32_t dish)
{
    const float x = piece.x;
    const float y = piece.y;
    const float w = piece.w;
    const float h = piece.h;
    c.Styled(RoundRect(x, y, w, h, 3), Palette::Chrome, 2.5f, false);
    c.Fill(Box(x + 5, y + 5, w - 10, h - 10), dish == 0 ? Palette::Mint : Palette::Strawberry.Lighter(0.1f));
    const float cx = x + w / 2;
    const float by = y + h - 10;
    if (dish == 0) {
        // A burger.
        c.Styled(RoundRect(cx - 13, by - 6, 26, 6, 3), Palette::Bun, 1.5f, false);
        c.Fill(RoundRect(cx - 14, by - 11, 28, 5, 2.5f), Palette::Patty);
        c.Fill(RoundRect(cx - 15, by - 13, 30, 3, 1.5f), Palette::Lettuce);
        c.Styled(Intersect(Ellipse(cx, by - 13, 14, 11), Box(cx - 15, by - 26, 30, 13)), Palette::Bun, 1.5f, false);
    } else {
        // A milkshake with a cherry and a straw.
        c.Fill(Capsule(cx + 3, by - 32, cx + 8, by - 42, 1.2f), Palette::CounterRed);
        c.Styled(Polygon({{cx - 10, by - 26}, {cx + 10, by - 26}, {cx + 6, by}, {cx - 6, by}}), Palette::Milk, 1.5f, false);
        c.Styled(Union(Circle(cx - 5, by - 28, 6), Circle(cx + 5, by - 28, 6)), Palette::Vanilla, 1.5f, false);
        c.Styled(Circle(cx, by - 35, 3.5f), Palette::Cherry, 1.2f, false);
    }
}

// A lamp hanging from the ceiling on its cord, its shade r wide each side of x, its light
// spilling down the wall.
void PendantLamp(Canvas& c, float x, float y, float r, const Light& light)
{
    const float k = r / 16.0f;
    Glow(c, x, y + 16 * k, 44 * k, light);
    c.Fill(Box(x - 1, 0, 2, y), Palette::Ink);
    c.Styled(Intersect(Circle(x, y + 14 * k, r), Box(x - r - 1, y - 3 * k, 2 * r + 2, 17 * k)), Palette::CounterRed, 2.0f);
    c.Fill(Ellipse(x, y + 14 * k, 9 * k, 3.5f * k), Palette::Cheese.Lighter(light.dusk ? 0.25f : 0.1f));
}

void DinerRoom(Canvas& c, Random& random, const Light& light)
{
    // Cream tiles over a mint wainscot with a chrome rail, then the red band behind the machines.
    c.Fill(Box(0, 0, Width, BackCounterTop), Palette::Cream);
    for (float x = 0; x < Width; x += 32)
        c.Fill(Box(x, 0, 2, 112), Palette::FloorLight.Darker(0.06f));
    for (float y = 30; y < 112; y += 32)
        c.Fill(Box(0, y, Width, 2), Palette::FloorLight.Darker(0.06f));
    c.Fill(Box(0, 112, Width, 28), Palette::Mint);
    for (float x = 8; x < Width; x += 24)
        c.Fill(Box(x, 116, 10, 20), Palette::Mint.Darker(0.08f));
    c.Fill(Box(0, 110, Width, 4), Palette::Chrome);
    c.Fill(Box(0, 140, Width, BackCounterTop - 140), Palette::CounterRed);
    c.Fill(Box(0, 146, Width, 4), Palette::Chrome);
    // What hangs on the wall where the machines leave it free: a framed burger left of the robot's
    // head, the clock over the window (drawn with the room) between the fryers and the taps with
    // a lamp on each side, and the narrow board of the day's specials below the HUD's plate.
    DinerFrame(c, DinerBurger, 0);
    const float clockX = DinerClock.x + DinerClock.w / 2;
    const float clockY = DinerClock.y + DinerClock.h / 2;
    c.Styled(Circle(clockX, clockY, 9.5f), Palette::Cream, 2.0f, false);
    c.Fill(Ring(clockX, clockY, 9.5f, 7.5f), Palette::CounterRed);
    c.Fill(Capsule(clockX, clockY, clockX, clockY - 6, 1.1f), Palette::Ink);
    c.Fill(Capsule(clockX, clockY, clockX + 4, clockY + 2, 1.1f), Palette::Ink);
    const WallPiece& board = DinerChalkboard;
    c.Styled(RoundRect(board.x, board.y, board.w, board.h, 4), Palette::Crust, 2.5f, false);
    c.Fill(Box(board.x + 5, board.y + 5, board.w - 10, board.h - 10), Palette::FloorDark.Mix(Palette::Pepper, 0.12f));
    for (float y = board.y + 13; y < board.y + board.h - 8; y += 9) {
        const float length = random.Range(4, 8);
        c.Fill(Capsule(board.x + 8, y, board.x + 8 + length, y, 1.1f), Palette::White.WithAlpha(0.75f));
        c.Fill(Circle(board.x + board.w - 8, y, 1.6f), Palette::Gold);
    }
    for (const WallPiece& lamp : {DinerLampLeft, DinerLampRight})
        PendantLamp(c, lamp.x + lamp.w / 2, lamp.y + 4, lamp.w / 2 - 1, light);
    // Pies under glass on the shelf along the red band.
    c.Styled(Box(-10, 176, Width + 20, 6), Palette::Chrome, 2.0f, false);
    for (const float x : {226.0f, 470.0f}) {
        c.Styled(Ellipse(x, 174, 22, 5), Palette::Crust, 1.5f, false);
        c.Styled(Intersect(Ellipse(x, 172, 18, 12), Box(x - 19, 159, 38, 13)), Palette::Bun, 1.5f, false);
        c.Fill(Intersect(Ellipse(x, 170, 24, 18), Box(x - 25, 151, 50, 20)), Palette::White.WithAlpha(0.3f));
    }
    BackCounter(c, Palette::SteelLight);
    // The kitchen's checked floor, with a teal border along both counters.
    Checks(c, BackCounterBottom + 3, CounterTop, 36, Palette::FloorLight, Palette::FloorLight.Darker(0.16f));
    c.Fill(Box(0, BackCounterBottom + 3, Width, 8), Palette::Teal.Lighter(0.2f));
    c.Fill(Box(0, CounterTop - 10, Width, 8), Palette::Teal.Lighter(0.2f));
    ServingCounter(c, Palette::Cream.Darker(0.04f), Palette::Chrome, Palette::CounterRed);
    for (float x = 20; x < Width; x += 100)
        c.Styled(RoundRect(x, CounterEdge + 24, 60, 18, 6), Palette::TrimRed, 2.0f, false);
    // Red booth backs and the checked floor where the customers stand.
    Checks(c, CounterBottom + 3, 600, 22, Palette::FloorLight, Palette::FloorDark);
    for (float x = -30; x < Width; x += 200)
        c.Styled(RoundRect(x + random.Range(0, 8), CounterBottom + 14, 150, 60, 16), Palette::CounterRed, 3.0f);
}

// A skyline along the bottom of the pane; its windows light up at dusk.
void CityView(Canvas& v, const ShapeRef& pane, const PaneBox& b, const Light& light)
{
    const float base = b.y + b.h;
    const float heights[] = {18, 30, 14, 24, 34};
    const Paint tower = light.dusk ? Palette::FloorDark.Mix(Palette::DeepSky, 0.2f) : Palette::SteelDark.Mix(Palette::DeepSky, 0.3f);
    const Paint glow = Palette::Gold.WithAlpha(light.dusk ? 0.95f : 0.8f);
    const float step = b.w / 5.0f;
    for (int32_t i = 0; i < 5; ++i) {
        const float x = b.x + static_cast<float>(i) * step;
        v.Fill(Intersect(pane, Box(x, base - heights[i], step + 1, heights[i])), tower.Lighter(0.04f * static_cast<float>(i % 2)));
        for (float wy = base - heights[i] + 4; wy < base - 8; wy += 8)
            v.Fill(Intersect(pane, Box(x + 4, wy, 3, 3)), glow);
    }
}

// ---- 2: Boardwalk Cafe, a café on the pier with the sea and a Ferris wheel behind.

void FerrisWheel(Canvas& c, float cx, float cy, float r, const Light& light)
{
    c.Styled(Polygon({{cx - 24, cy + r + 16}, {cx, cy}, {cx + 24, cy + r + 16}}), Palette::SteelMid, 2.0f, false);
    c.Fill(Ring(cx, cy, r + 1.5f, r - 1.5f), Palette::Ink);
    c.Fill(Ring(cx, cy, r, r - 0.5f), Palette::White);
    const Paint cabins[] = {Palette::CounterRed, Palette::Teal, Palette::Gold};
    for (int32_t i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * 0.6283185f;
        const float x = cx + std::cos(a) * r;
        const float y = cy + std::sin(a) * r;
        c.Fill(Capsule(cx, cy, x, y, 0.8f), Palette::Ink);
        c.Styled(RoundRect(x - 5, y - 3, 10, 9, 2), cabins[i % 3], 1.2f, false);
        if (light.dusk)
            c.Fill(Circle(cx + std::cos(a + 0.31f) * r, cy + std::sin(a + 0.31f) * r, 2.2f), Palette::Cheese.Lighter(0.2f));
    }
    c.Styled(Circle(cx, cy, 5), Palette::Gold, 1.5f, false);
}

void BoardwalkRoom(Canvas& c, Random& random, const Light& light)
{
    OpenSky(c, 96, light);
    // The sun low over the sea in the morning, high at noon, setting at dusk.
    c.Fill(Circle(420, 96 * light.sunHeight, light.dusk ? 26.0f : 18.0f), light.sun);
    // Low on the pier, mostly below the clouds' band, in the gap between the fryers and the taps.
    FerrisWheel(c, BoardwalkWheel.x + BoardwalkWheel.w / 2, BoardwalkWheel.y + 28, 24, light);
    const Paint sea = light.dusk ? Palette::Sea.Mix(Palette::FloorDark, 0.35f) : Palette::Sea;
    Banded(c, 0, 94, Width, 26, sea, sea.Darker(0.08f), 2);
    if (light.dusk)
        c.Fill(Box(400, 98, 40, 3), light.sun.WithAlpha(0.7f));
    Waves(c, 0, 98, Width, 18, 16, light.dusk ? light.skyLow : Palette::White, random);
    // The pier's railing, a striped awning and the café's boards with a life ring and a surfboard.
    c.Fill(Box(0, 112, Width, 4), Palette::White);
    for (float x = 10; x < Width; x += 40)
        c.Fill(Box(x, 112, 4, 12), Palette::White);
    c.Fill(Box(0, 124, Width, BackCounterTop - 124), Palette::Mint.Lighter(0.08f));
    for (float x = 0; x < Width; x += 28)
        c.Fill(Box(x, 146, 2, BackCounterTop - 146), Palette::Mint.Darker(0.12f));
    c.Styled(Box(-10, 120, Width + 20, 22), Palette::White, 3.0f, false);
    for (float x = 0; x < Width; x += 48)
        c.Fill(Box(x, 120, 24, 22), Palette::Teal);
    for (float x = 0; x < Width; x += 48)
        c.Styled(Circle(x + 12, 142, 12), Palette::Teal, 2.0f, false);
    for (float x = 24; x < Width; x += 48)
        c.Styled(Circle(x + 12, 142, 12), Palette::White, 2.0f, false);
    // The life ring below the HUD's right plate, the surfboard upright left of the robot's head, clear
    // of the HUD's left plate.
    const float ringX = BoardwalkLifeRing.x + BoardwalkLifeRing.w / 2;
    const float ringY = BoardwalkLifeRing.y + BoardwalkLifeRing.h / 2;
    const float ringOuter = BoardwalkLifeRing.w / 2 - 1;
    const float ringInner = ringOuter / 2;
    c.Styled(Ring(ringX, ringY, ringOuter, ringInner), Palette::White, 2.5f, false);
    for (int32_t q = 0; q < 4; ++q) {
        const float a = static_cast<float>(q) * 1.5708f;
        c.Fill(Intersect(Ring(ringX, ringY, ringOuter, ringInner), Rotate(Box(ringX - 3.5f, ringY - ringOuter - 2, 7, ringOuter + 2), a, ringX, ringY)),
               Palette::CounterRed);
    }
    const float boardX = BoardwalkSurfboard.x + BoardwalkSurfboard.w / 2;
    const float boardY = BoardwalkSurfboard.y + BoardwalkSurfboard.h / 2;
    c.Styled(Rotate(Ellipse(boardX, boardY, 8, 26), 0.06f, boardX, boardY), Palette::Carrot, 2.5f);
    c.Fill(Rotate(Box(boardX - 1.5f, boardY - 22, 3, 44), 0.06f, boardX, boardY), Palette::White);
    BackCounter(c, Palette::Teal.Lighter(0.1f));
    Planks(c, BackCounterBottom + 3, CounterTop, 20, Palette::Toast.Lighter(0.12f), random);
    ServingCounter(c, Palette::Teal, Palette::Bun.Darker(0.1f), Palette::White.Darker(0.03f));
    for (float x = 6; x < Width; x += 24)
        c.Fill(Box(x, CounterEdge + 9, 12, CounterBottom - CounterEdge - 17), Palette::Sky.Mix(Palette::White, 0.35f));
    Planks(c, CounterBottom + 3, 600, 14, Palette::Toast.Lighter(0.06f), random);
}

// ---- 3: Hilltop Saloon, a western saloon with the desert through its windows.

void DesertWindow(Canvas& c, float x, float y, float w, float h, const Light& light, Random& random)
{
    c.Styled(RoundRect(x - 10, y - 10, w + 20, h + 20, 6), Palette::Patty, 3.0f, false);
    Banded(c, x, y, w, h, light.skyTop, light.skyLow, 4);
    c.Fill(Circle(x + w * 0.7f, y + h * 0.72f * light.sunHeight, light.dusk ? 14.0f : 10.0f), light.sun);
    // Mesas far off, the near ground and a cactus.
    c.Fill(Polygon({{x, y + h * 0.72f}, {x + w * 0.1f, y + h * 0.5f}, {x + w * 0.42f, y + h * 0.5f}, {x + w * 0.5f, y + h * 0.72f}}),
           Palette::Crust.Lighter(light.dusk ? 0.0f : 0.2f));
    c.Fill(Box(x, y + h * 0.7f, w, h * 0.3f), Palette::Sand.Darker(light.dusk ? 0.22f : 0.08f));
    const float cx = x + w * 0.78f + random.Range(-6, 6);
    c.Styled(Union({Capsule(cx, y + h, cx, y + h * 0.55f, 4), Capsule(cx - 9, y + h * 0.7f, cx - 9, y + h * 0.6f, 3),
                    Capsule(cx - 9, y + h * 0.74f, cx, y + h * 0.74f, 3)}),
             Palette::Pepper, 1.5f, false);
    // The sash bars.
    c.Fill(Box(x + w / 2 - 2, y, 4, h), Palette::Patty);
    c.Fill(Box(x, y + h / 2 - 2, w, 4), Palette::Patty);
}

// An oil lamp on a hook: a brass frame round a glass that burns brighter after dusk.
void OilLamp(Canvas& c, float x, float y, const Light& light)
{
    Glow(c, x, y + 14, light.dusk ? 40.0f : 22.0f, light);
    c.Styled(Capsule(x, y - 8, x, y, 1.5f), Palette::SteelDark, 1.0f, false);
    c.Styled(RoundRect(x - 9, y + 2, 18, 24, 6), Palette::Cheese.Lighter(light.dusk ? 0.2f : 0.0f), 2.0f, false);
    c.Styled(Box(x - 11, y, 22, 5), Palette::Gold.Darker(0.1f), 1.5f, false);
    c.Styled(Box(x - 11, y + 24, 22, 5), Palette::Gold.Darker(0.1f), 1.5f, false);
}

void SaloonRoom(Canvas& c, Random& random, const Light& light)
{
    Boards(c, 0, Width, 0, BackCounterTop, 36, Palette::Toast.Lighter(0.06f), random);
    // The window between the fryers and the taps, the lamp left of the robot's head.
    DesertWindow(c, SaloonWindow.x + 10, SaloonWindow.y + 10, SaloonWindow.w - 20, SaloonWindow.h - 20, light, random);
    OilLamp(c, 22, 70, light);
    // A horseshoe hung for luck, open end up, below the HUD's right plate.
    const float shoeX = SaloonHorseshoe.x + SaloonHorseshoe.w / 2;
    const float shoeY = SaloonHorseshoe.y + 17;
    c.Styled(Subtract(Union({Intersect(Circle(shoeX, shoeY, 11), Box(shoeX - 12, shoeY, 24, 13)), Box(shoeX - 11, shoeY - 14, 6, 15),
                             Box(shoeX + 5, shoeY - 14, 6, 15)}),
                      Union(Intersect(Circle(shoeX, shoeY, 5), Box(shoeX - 6, shoeY, 12, 6)), Box(shoeX - 5, shoeY - 18, 10, 19))),
             Palette::SteelMid, 2.0f, false);
    // A shelf of bottles under the windows.
    c.Styled(Box(-10, 140, Width + 20, 8), Palette::Crust, 2.0f, false);
    const Paint glass[] = {Palette::Pepper, Palette::Cola.Lighter(0.1f), Palette::Gold.Darker(0.1f), Palette::Sea.Darker(0.1f)};
    for (float x = 230; x < 620; x += 26) {
        const float tall = random.Range(16, 24);
        c.Styled(Union(RoundRect(x - 5, 140 - tall, 10, tall, 3), Box(x - 2, 140 - tall - 8, 4, 9)), glass[random.Int(0, 3)], 1.5f, false);
    }
    c.Fill(Box(0, 176, Width, 10), Palette::Crust.Darker(0.05f));
    BackCounter(c, Palette::Crust.Lighter(0.12f));
    Planks(c, BackCounterBottom + 3, CounterTop, 20, Palette::Toast.Lighter(0.16f), random);
    ServingCounter(c, Palette::Patty.Lighter(0.2f), Palette::Gold, Palette::Crust);
    for (float x = 10; x < Width; x += 120)
        c.Styled(RoundRect(x, CounterEdge + 18, 100, CounterBottom - CounterEdge - 40, 6), Palette::Crust.Lighter(0.06f), 2.0f, false);
    // The brass foot rail along the bar.
    c.Styled(Capsule(-10, CounterBottom - 16, Width + 10, CounterBottom - 16, 3.5f), Palette::Gold, 1.5f, false);
    Planks(c, CounterBottom + 3, 600, 15, Palette::Crust.Lighter(0.22f), random);
    Speckles(c, CounterBottom + 3, 600, 50, 0.8f, 1.6f, Palette::Sand.Darker(0.1f), random);
}

// ---- 4: Downtown Deli, white tiles and a glass case, the city's towers above the shop window.

void DeliRoom(Canvas& c, Random& random, const Light& light)
{
    OpenSky(c, 124, light);
    c.Fill(Circle(560, 96 * light.sunHeight, 16), light.sun);
    // Towers below the clouds' band, lit windows after dusk.
    const Paint tower = light.dusk ? Palette::FloorDark.Mix(Palette::DeepSky, 0.25f) : Palette::SteelMid.Mix(Palette::DeepSky, 0.25f);
    const Paint pane = light.dusk ? Palette::Gold : Palette::Sky.Lighter(0.12f);
    for (float x = -10; x < Width;) {
        const float w = random.Range(40, 74);
        const float top = random.Range(82, 100);
        c.Fill(Box(x, top, w - 4, 124 - top), tower.Lighter(random.Range(-0.05f, 0.05f)));
        for (float wy = top + 5; wy < 118; wy += 8)
            for (float wx = x + 6; wx < x + w - 12; wx += 10)
                c.Fill(Box(wx, wy, 4, 4), pane.WithAlpha(random.Unit() < 0.7f ? 0.85f : 0.3f));
        x += w;
    }
    // The shop's green cornice, its white tiles, hanging sausages and cheeses, and the chalkboard
    // hung in the shop window between the fryers and the taps.
    c.Styled(Box(-10, 120, Width + 20, 10), Palette::Pepper.Darker(0.12f), 2.0f, false);
    Bricks(c, 0, 130, Width, BackCounterTop - 130, 30, 14, Palette::Chrome, Palette::SteelLight, random);
    c.Fill(Box(0, 170, Width, 5), Palette::Pepper.Darker(0.05f));
    c.Fill(Capsule(230, 136, 560, 136, 1.5f), Palette::SteelDark);
    for (float x = 244; x < 560; x += 30) {
        const int32_t kind = random.Int(0, 2);
        c.Fill(Box(x - 0.5f, 136, 1, 6), Palette::Ink);
        if (kind == 2)
            c.Styled(Ellipse(x, 152, 10, 9), Palette::Cheese, 1.5f);
        else
            c.Styled(Capsule(x, 144, x, 166, kind == 0 ? 5.0f : 4.0f), kind == 0 ? Palette::Bacon.Darker(0.1f) : Palette::Patty.Lighter(0.1f), 1.5f);
    }
    const WallPiece& board = DeliChalkboard;
    c.Styled(RoundRect(board.x, board.y, board.w, board.h, 4), Palette::Crust, 2.0f, false);
    c.Fill(Box(board.x + 6, board.y + 6, board.w - 12, board.h - 12), Palette::FloorDark.Mix(Palette::Pepper, 0.15f));
    for (float y = board.y + 14; y < board.y + board.h - 10; y += 8) {
        const float length = random.Range(16, board.w - 32);
        c.Fill(Capsule(board.x + 16, y, board.x + 16 + length, y, 1.2f), Palette::White.WithAlpha(0.75f));
    }
    BackCounter(c, Palette::SteelLight);
    Checks(c, BackCounterBottom + 3, CounterTop, 24, Palette::FloorLight, Palette::FloorLight.Darker(0.12f));
    // The glass case along the counter's front, its meats and cheeses on show.
    ServingCounter(c, Palette::Chrome, Palette::SteelMid, Palette::Pepper.Darker(0.1f));
    c.Styled(Box(-10, CounterEdge + 14, Width + 20, 46), Palette::Sky.Mix(Palette::White, 0.6f), 2.0f, false);
    for (float x = 14; x < Width; x += 56) {
        const int32_t kind = random.Int(0, 3);
        const float y = CounterEdge + 44;
        if (kind == 0)
            c.Styled(Circle(x + 14, y - 6, 11), Palette::Bacon, 1.5f, false);
        else if (kind == 1)
            c.Styled(Polygon({{x + 2, y + 6}, {x + 30, y + 6}, {x + 30, y - 12}}), Palette::Cheese, 1.5f, false);
        else if (kind == 2)
            c.Styled(Capsule(x + 4, y, x + 28, y - 4, 5), Palette::Pepper, 1.5f, false);
        else
            c.Styled(RoundRect(x + 2, y - 14, 28, 20, 6), Palette::BaconFat, 1.5f, false);
    }
    c.Fill(Box(0, CounterEdge + 16, Width, 4), Palette::White.WithAlpha(0.6f));
    Checks(c, CounterBottom + 3, 600, 20, Palette::FloorLight, Palette::FloorDark.Lighter(0.15f));
}

// ---- 5: Circus Canteen, under the big top.

// A string of pennants sagging between the two ends.
void Bunting(Canvas& c, float x0, float x1, float y, float sag, Random& random)
{
    const Paint flags[] = {Palette::Teal, Palette::Gold, Palette::Mint, Palette::White};
    std::vector<Vec> rope;
    for (float x = x0; x <= x1 + 0.1f; x += 10) {
        const float t = (x - x0) / (x1 - x0);
        rope.push_back({x, y + sag * 4 * t * (1 - t)});
    }
    c.Fill(Polyline(rope, 0.8f), Palette::Ink);
    for (float x = x0 + 12; x < x1 - 10; x += 26) {
        const float t = (x - x0) / (x1 - x0);
        const float top = y + sag * 4 * t * (1 - t);
        c.Styled(Polygon({{x - 9, top}, {x + 9, top}, {x, top + 20}}), flags[random.Int(0, 3)], 1.2f, false);
    }
}

void CircusRoom(Canvas& c, Random& random, const Light& light)
{
    // The tent's canvas in red and cream stripes, a gold valance and its pole.
    for (float x = 0; x < Width; x += 80) {
        c.Fill(Box(x, 0, 40, BackCounterTop), Palette::CounterRed);
        c.Fill(Box(x + 40, 0, 40, BackCounterTop), Palette::Cream);
        c.Fill(Box(x + 34, 0, 6, BackCounterTop), Palette::CounterRed.Darker(0.08f));
    }
    for (float x = 0; x < Width; x += 40)
        c.Styled(Intersect(Circle(x + 20, 14, 20), Box(x, 14, 40, 20)), Palette::Gold, 2.0f, false);
    c.Fill(Box(0, 0, Width, 15), Palette::Gold);
    Bunting(c, -10, 380, 40, 36, random);
    Bunting(c, 360, 600, 44, 30, random);
    c.Styled(Box(140, 0, 16, BackCounterTop), Palette::Gold.Darker(0.05f), 2.0f);
    for (float y = 12; y < BackCounterTop; y += 24)
        c.Fill(Polygon({{140, y}, {156, y - 8}, {156, y}, {140, y + 8}}), Palette::CounterRed);
    // A ring of bulbs across the canvas, lit at dusk.
    for (float x = 20; x < 580; x += 22) {
        const float y = 116 + 6 * std::sin(x * 0.03f);
        if (light.dusk)
            SoftEllipse(c, x, y, 10, 10, Palette::Cheese.WithAlpha(0.5f));
        c.Styled(Circle(x, y, 4), light.dusk ? Palette::Cream : Palette::Vanilla.Darker(0.05f), 1.2f, false);
    }
    // A poster of the juggler's ball, below the HUD's right plate.
    const WallPiece& poster = CircusPoster;
    const float ballX = poster.x + poster.w / 2;
    const float ballY = poster.y + poster.h - 14;
    c.Styled(RoundRect(poster.x, poster.y, poster.w, poster.h, 5), Palette::Vanilla, 2.0f, false);
    c.Styled(Circle(ballX, ballY, 9), Palette::Teal, 2.0f);
    c.Fill(Intersect(Circle(ballX, ballY, 9), Box(ballX - 9, ballY - 2.5f, 18, 4)), Palette::Gold);
    StyledStar(c, ballX, poster.y + 12, 7, Palette::Gold, 1.5f);
    BackCounter(c, Palette::Teal);
    c.Fill(Box(0, BackCounterBottom + 3, Width, CounterTop - BackCounterBottom - 3), Palette::Sand);
    Speckles(c, BackCounterBottom + 3, CounterTop, 260, 0.8f, 1.8f, Palette::Crust.Lighter(0.25f), random);
    ServingCounter(c, Palette::Cream, Palette::Gold, Palette::CounterRed);
    for (float x = 40; x < Width; x += 80)
        StyledStar(c, x, CounterEdge + 40, 14, Palette::Gold, 2.0f);
    // Sawdust and the red kerb of the ring where the customers stand.
    c.Fill(Box(0, CounterBottom + 3, Width, 600 - CounterBottom), Palette::Sand.Darker(0.04f));
    c.Styled(Subtract(Ellipse(400, 760, 620, 190), Ellipse(400, 760, 604, 178)), Palette::CounterRed, 2.0f, false);
    Speckles(c, CounterBottom + 3, 600, 60, 0.8f, 1.6f, Palette::Crust.Lighter(0.25f), random);
}

// Tent tops and flags of the fairground outside.
void FairView(Canvas& v, const ShapeRef& pane, const PaneBox& b, const Light& light)
{
    const float base = b.y + b.h;
    const Paint stripe = light.dusk ? Palette::CounterRed.Darker(0.1f) : Palette::CounterRed;
    for (int32_t i = 0; i < 2; ++i) {
        const float cx = b.x + b.w * (0.28f + 0.46f * static_cast<float>(i));
        const float half = i == 1 ? 16.0f : 13.0f;
        const float top = base - (i == 1 ? 30.0f : 22.0f);
        v.Fill(Intersect(pane, Polygon({{cx - half, base}, {cx, top}, {cx + half, base}})), Palette::Cream.Darker(light.dusk ? 0.15f : 0.0f));
        v.Fill(Intersect(pane, Polygon({{cx - half * 0.45f, base}, {cx, top}, {cx + half * 0.1f, base}})), stripe);
        v.Fill(Intersect(pane, Box(cx - 0.75f, top - 8, 1.5f, 8)), Palette::Ink);
        v.Fill(Intersect(pane, Polygon({{cx + 0.75f, top - 8}, {cx + 8, top - 5.5f}, {cx + 0.75f, top - 3}})), Palette::Gold);
    }
}

// ---- 6: Stadium Bar, bleachers and a scoreboard.

void StadiumRoom(Canvas& c, Random& random, const Light& light)
{
    OpenSky(c, 86, light);
    // Rows of bleachers full of fans under a railing.
    const Paint shirts[] = {Palette::Teal, Palette::Gold, Palette::White, Palette::CounterRed, Palette::Teal.Darker(0.1f)};
    for (int32_t row = 0; row < 4; ++row) {
        const float y = 86 + static_cast<float>(row) * 24;
        c.Fill(Box(0, y, Width, 24), (row % 2 == 0 ? Palette::SteelMid : Palette::SteelLight));
        for (float x = 8 + static_cast<float>(row % 2) * 9; x < Width; x += 18) {
            if (random.Unit() < 0.2f)
                continue;
            c.Fill(RoundRect(x - 6, y + 10, 12, 14, 4), shirts[random.Int(0, 4)]);
            c.Fill(Circle(x, y + 7, 5), Palette::Chicken.Mix(Palette::Patty, random.Range(0.0f, 0.6f)));
        }
    }
    c.Fill(Box(0, 182, Width, 4), Palette::Ink);
    c.Fill(Box(0, 84, Width, 4), Palette::SteelDark);
    // The floodlights along the roof's rail, burning after dusk.
    for (float x = 240; x < 580; x += 56) {
        if (light.dusk)
            SoftEllipse(c, x, 92, 22, 14, Palette::White.WithAlpha(0.7f));
        c.Styled(RoundRect(x - 8, 82, 16, 9, 2), light.dusk ? Palette::Cream : Palette::SteelLight, 1.5f, false);
    }
    // The scoreboard towers over the rail between the fryers and the taps.
    const WallPiece& board = StadiumScoreboard;
    c.Styled(RoundRect(board.x, board.y, board.w, board.h, 8), Palette::FloorDark, 3.0f, false);
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t i = 0; i < 15; ++i) {
            if (i % 3 == 1 && i > 2 && i < 12)
                continue;
            c.Fill(Circle(board.x + 10 + static_cast<float>(side) * 28 + static_cast<float>(i % 3) * 6,
                          board.y + 11 + static_cast<float>(i / 3) * 8.5f, 2.5f),
                   Palette::Gold);
        }
    }
    BackCounter(c, Palette::SteelLight);
    // Turf stripes on the kitchen floor and the stands' colours on the counter.
    for (int32_t i = 0; static_cast<float>(i) * 40 < CounterTop - BackCounterBottom; ++i)
        c.Fill(Box(0, BackCounterBottom + 3 + static_cast<float>(i) * 40, Width, 40), (i % 2 == 0 ? Palette::Grass : Palette::Grass.Lighter(0.06f)));
    ServingCounter(c, Palette::White.Darker(0.04f), Palette::Gold, Palette::Teal);
    c.Fill(Box(0, CounterEdge + 30, Width, 10), Palette::White);
    c.Fill(Box(0, CounterEdge + 44, Width, 6), Palette::Gold);
    for (int32_t i = 0; static_cast<float>(i) * 22 < 600 - CounterBottom; ++i)
        c.Fill(Box(0, CounterBottom + 3 + static_cast<float>(i) * 22, Width, 22), (i % 2 == 0 ? Palette::Grass.Darker(0.04f) : Palette::Grass));
}

// ---- 7: Beach Hut Grill, bamboo under a thatched roof, the sea through its openings.

void SeaWindow(Canvas& c, float x, float y, float w, float h, const Light& light, Random& random)
{
    c.Styled(RoundRect(x - 8, y - 8, w + 16, h + 16, 10), Palette::Toast.Darker(0.1f), 3.0f, false);
    Banded(c, x, y, w, h * 0.62f, light.skyTop, light.skyLow, 4);
    c.Fill(Intersect(Circle(x + w * 0.35f, y + h * 0.62f * light.sunHeight, light.dusk ? 16.0f : 10.0f), Box(x, y, w, h * 0.62f)),
           light.sun);
    const Paint sea = light.dusk ? Palette::Sea.Mix(Palette::FloorDark, 0.35f) : Palette::Sea;
    Banded(c, x, y + h * 0.62f, w, h * 0.38f, sea, sea.Darker(0.1f), 2);
    if (light.dusk)
        c.Fill(Box(x + w * 0.35f - 12, y + h * 0.66f, 24, 3), light.sun.WithAlpha(0.7f));
    Waves(c, x, y + h * 0.66f, w, h * 0.3f, 5, light.dusk ? light.skyLow : Palette::White, random);
    // A small island with a palm.
    const float ix = x + w * 0.75f;
    const float iy = y + h * 0.62f;
    c.Fill(Intersect(Ellipse(ix, iy + 2, 22, 6), Box(x, y, w, h)), Palette::Sand.Darker(light.dusk ? 0.25f : 0.05f));
    c.Fill(Capsule(ix, iy, ix + 4, iy - 24, 1.8f), Palette::Crust);
    for (int32_t i = 0; i < 5; ++i) {
        const float a = -2.8f + static_cast<float>(i) * 0.6f;
        c.Fill(Capsule(ix + 4, iy - 24, ix + 4 + std::cos(a) * 14, iy - 24 + std::sin(a) * 8 + 6, 2.2f),
               Palette::Pepper.Darker(light.dusk ? 0.2f : 0.0f));
    }
}

// A tiki torch: a bamboo pole with a cup whose flame burns at dusk.
void TikiTorch(Canvas& c, float x, float y, const Light& light)
{
    c.Styled(Box(x - 3, y, 6, BackCounterTop - y), Palette::Crust, 1.5f, false);
    if (light.dusk) {
        SoftEllipse(c, x, y - 10, 26, 26, Palette::Carrot.WithAlpha(0.55f));
        c.Fill(Union(Circle(x, y - 6, 6), Polygon({{x - 6, y - 6}, {x, y - 24}, {x + 6, y - 6}})), Palette::Carrot);
        c.Fill(Union(Circle(x, y - 5, 3), Polygon({{x - 3, y - 5}, {x, y - 15}, {x + 3, y - 5}})), Palette::Cheese);
    }
    c.Styled(Polygon({{x - 8, y - 6}, {x + 8, y - 6}, {x + 5, y + 6}, {x - 5, y + 6}}), Palette::Toast, 1.5f, false);
}

void BeachHutRoom(Canvas& c, Random& random, const Light& light)
{
    // Bamboo canes for walls.
    for (float x = 0; x < Width; x += 16) {
        const Paint cane = Palette::Chicken.Lighter(random.Range(-0.05f, 0.03f));
        c.Fill(Box(x, 0, 16, BackCounterTop), cane);
        c.Fill(Box(x + 14, 0, 2, BackCounterTop), cane.Darker(0.25f));
        for (float y = random.Range(20, 50); y < BackCounterTop; y += 46)
            c.Fill(Box(x, y, 14, 3), cane.Darker(0.15f));
    }
    // The window between the fryers and the taps; the torches beside the robot's head and below
    // the HUD's right plate.
    SeaWindow(c, BeachHutWindow.x + 8, BeachHutWindow.y + 8, BeachHutWindow.w - 16, BeachHutWindow.h - 16, light, random);
    TikiTorch(c, 204, 104, light);
    TikiTorch(c, 622, 104, light);
    // The thatch's fringe.
    c.Fill(Box(0, 0, Width, 22), Palette::Bun.Darker(0.05f));
    for (float x = -6; x < Width; x += 12) {
        const float drop = random.Range(26, 38);
        c.Fill(Polygon({{x, 18}, {x + 14, 18}, {x + 7, drop}}), Palette::Bun.Lighter(random.Range(-0.06f, 0.06f)));
    }
    // A garland of flowers above the shelf.
    for (float x = 20; x < Width; x += 36) {
        const Paint petal = static_cast<int32_t>(x / 36) % 2 == 0 ? Palette::Heart : Palette::Strawberry;
        for (int32_t p = 0; p < 5; ++p) {
            const float a = static_cast<float>(p) * 1.2566f;
            c.Fill(Circle(x + std::cos(a) * 4, 166 + std::sin(a) * 4, 3.5f), petal);
        }
        c.Fill(Circle(x, 166, 2), Palette::Cheese);
    }
    BackCounter(c, Palette::Toast);
    Planks(c, BackCounterBottom + 3, CounterTop, 20, Palette::Bun.Lighter(0.12f), random);
    ServingCounter(c, Palette::Crust.Lighter(0.15f), Palette::Pepper, Palette::Chicken);
    for (float x = 0; x < Width; x += 14) {
        c.Fill(Box(x + 12, CounterEdge + 9, 2, CounterBottom - CounterEdge - 17), Palette::Chicken.Darker(0.25f));
        c.Fill(Box(x, CounterEdge + 30 + static_cast<float>(static_cast<int32_t>(x / 14) % 3) * 12, 12, 3), Palette::Chicken.Darker(0.15f));
    }
    c.Fill(Box(0, CounterBottom + 3, Width, 600 - CounterBottom), Palette::Sand);
    Speckles(c, CounterBottom + 3, 600, 40, 1.0f, 2.0f, Palette::Sand.Darker(0.12f), random);
    for (int32_t i = 0; i < 6; ++i) {
        const float x = random.Range(20, Width - 20);
        const float y = random.Range(CounterBottom + 12, 592);
        c.Styled(Ellipse(x, y, 5, 4), Palette::Strawberry.Lighter(0.15f), 1.0f, false);
    }
}

// ---- 8: Star Pagoda, red lacquer and paper lanterns under a round moon window.

// A paper lantern on its cord, brighter after dusk.
void PaperLantern(Canvas& c, float x, float y, const Light& light)
{
    c.Fill(Box(x - 1, 0, 2, y - 14), Palette::Ink);
    SoftEllipse(c, x, y, 30, 26, Palette::Carrot.WithAlpha(light.dusk ? 0.55f : 0.2f));
    const Paint paper = light.dusk ? Palette::CounterRed.Lighter(0.12f) : Palette::CounterRed;
    c.Styled(Ellipse(x, y, 16, 13), paper, 2.0f);
    for (const float dx : {-7.0f, 0.0f, 7.0f})
        c.Fill(Intersect(Ellipse(x, y, 16, 13), Box(x + dx - 0.6f, y - 13, 1.2f, 26)), paper.Darker(0.2f));
    c.Styled(Box(x - 7, y - 16, 14, 4), Palette::Gold, 1.2f, false);
    c.Styled(Box(x - 7, y + 12, 14, 4), Palette::Gold, 1.2f, false);
    c.Fill(Capsule(x, y + 16, x, y + 26, 1.2f), Palette::Gold);
}

// A lattice screen of paper panes in a dark frame.
void Lattice(Canvas& c, float x, float y, float w, float h, const Light& light)
{
    c.Styled(Box(x, y, w, h), Palette::Patty, 2.0f, false);
    c.Fill(Box(x + 5, y + 5, w - 10, h - 10), (light.dusk ? Palette::Cheese.Mix(Palette::Cream, 0.5f) : Palette::Cream));
    for (float lx = x + 5 + (w - 10) / 4; lx < x + w - 6; lx += (w - 10) / 4)
        c.Fill(Box(lx - 1, y + 5, 2, h - 10), Palette::Patty);
    for (float ly = y + 5 + (h - 10) / 5; ly < y + h - 6; ly += (h - 10) / 5)
        c.Fill(Box(x + 5, ly - 1, w - 10, 2), Palette::Patty);
}

void PagodaRoom(Canvas& c, Random& random, const Light& light)
{
    c.Fill(Box(0, 0, Width, BackCounterTop), Palette::CounterRed.Darker(0.12f));
    // The eaves' dark tiles along the top and gold-framed panels.
    c.Fill(Box(0, 0, Width, 18), Palette::FloorDark);
    for (float x = 0; x < Width; x += 20)
        c.Fill(Intersect(Circle(x + 10, 18, 10), Box(x, 18, 20, 10)), Palette::FloorDark);
    for (float x = 20; x < Width; x += 130)
        c.Styled(Box(x, 44, 110, 96), Palette::CounterRed.Darker(0.05f), 2.0f, false);
    for (float x = 20; x < Width; x += 130)
        c.Fill(Subtract(Box(x + 4, 48, 102, 88), Box(x + 7, 51, 96, 82)), Palette::Gold);
    // The lattice screen below the HUD's right plate, a lantern beside the robot's head; the moon
    // window (drawn with the room) between the fryers and the taps.
    Lattice(c, PagodaLattice.x, PagodaLattice.y, PagodaLattice.w, PagodaLattice.h, light);
    PaperLantern(c, 204, 80, light);
    c.Fill(Box(0, 150, Width, 6), Palette::Gold);
    c.Fill(Box(0, 160, Width, BackCounterTop - 160), Palette::Patty.Lighter(0.08f));
    BackCounter(c, Palette::Patty.Lighter(0.12f));
    // Straw mats on the kitchen floor.
    for (float y = BackCounterBottom + 3; y < CounterTop; y += 54) {
        for (float x = (static_cast<int32_t>(y) / 54 % 2 == 0 ? 0.0f : -54.0f); x < Width; x += 108) {
            c.Fill(Box(x, y, 108, std::min(54.0f, CounterTop - y)), Palette::Mushroom.Lighter(0.08f));
            c.Fill(Subtract(Box(x, y, 108, std::min(54.0f, CounterTop - y)), Box(x + 3, y + 3, 102, std::min(48.0f, CounterTop - y - 6))),
                   Palette::Mushroom.Darker(0.25f));
        }
    }
    ServingCounter(c, Palette::Patty.Lighter(0.16f), Palette::Gold, Palette::CounterRed.Darker(0.16f));
    for (float x = 30; x < Width; x += 60)
        c.Fill(Ring(x, CounterEdge + 42, 14, 10), Palette::Gold.Darker(0.05f));
    for (float x = 0; x < Width; x += 60)
        c.Fill(Ring(x, CounterEdge + 42, 8, 5), Palette::Gold.Darker(0.05f));
    Planks(c, CounterBottom + 3, 600, 15, Palette::Patty.Lighter(0.22f), random);
}

// A crescent or a pale moon above far hills in the round window.
void MoonView(Canvas& v, const ShapeRef& pane, const PaneBox& b, const Light& light)
{
    const float cx = b.x + b.w / 2;
    const float cy = b.y + b.h / 2;
    const float r = b.w / 2;
    v.Fill(Intersect(pane, Subtract(Circle(cx + r * 0.4f, cy - r * 0.4f, r * 0.22f), Circle(cx + r * 0.5f, cy - r * 0.46f, r * 0.19f))),
           Palette::Cream.WithAlpha(light.dusk ? 1.0f : 0.6f));
    v.Fill(Intersect(pane, Polygon({{cx - r * 1.2f, cy + r * 1.1f}, {cx - r * 0.9f, cy + r * 0.5f}, {cx - r * 0.45f, cy + r * 0.66f},
                                    {cx, cy + r * 0.36f}, {cx + r * 0.55f, cy + r * 0.6f}, {cx + r * 1.2f, cy + r * 0.45f},
                                    {cx + r * 1.2f, cy + r * 1.1f}})),
           light.dusk ? Palette::FloorDark.Mix(Palette::DeepSky, 0.3f) : Palette::SteelMid.Mix(Palette::Pepper, 0.3f));
}

// Clouds with a few stars among them, for the night in the round window.
void NightStrip(Canvas& c, const std::string& seed, const Paint& fill, int32_t count, float size)
{
    CloudStrip(c, seed, count, fill, size);
    Random random(seed + "stars");
    const float w = static_cast<float>(c.ViewWidth());
    Stars(c, 4, 4, w - 8, 72, 30, random);
}

using RoomDraw = void (*)(Canvas&, Random&, const Light&);

struct RoomLook {
    RoomDraw room;
    // For a corner window: its frame and sill colours, the view along its bottom and whether the
    // pane is round.
    Paint frame;
    Paint sill;
    WindowView view;
    bool round;
    // The widths of the far and the near cloud strip.
    int32_t farWidth;
    int32_t nearWidth;
    // The machines' shelves, in the colour of the room's back counter.
    Paint shelf;
};

const RoomLook Looks[RestaurantCount] = {
    {DinerRoom, Palette::CounterRed, Palette::Chrome, CityView, false, 880, 640, Palette::SteelLight},
    {BoardwalkRoom, Palette::Teal, Palette::Teal, nullptr, false, 900, 720, Palette::Teal.Lighter(0.1f)},
    {SaloonRoom, Palette::Crust, Palette::Crust, nullptr, false, 880, 700, Palette::Crust.Lighter(0.12f)},
    {DeliRoom, Palette::Pepper, Palette::Pepper, nullptr, false, 860, 680, Palette::SteelLight},
    {CircusRoom, Palette::CounterRed, Palette::Gold, FairView, false, 840, 620, Palette::Teal},
    {StadiumRoom, Palette::SteelMid, Palette::SteelMid, nullptr, false, 900, 700, Palette::SteelLight},
    {BeachHutRoom, Palette::Toast, Palette::Toast, nullptr, false, 840, 660, Palette::Toast},
    {PagodaRoom, Palette::CounterRed.Darker(0.12f), Palette::Gold, MoonView, true, 860, 600, Palette::Patty.Lighter(0.12f)},
};

// The room of a restaurant at a meal, with its corner window when its sky has one.
void DrawRoom(Canvas& c, int32_t restaurant, int32_t meal)
{
    // One seed for the restaurant: its furniture stands in the same places at every meal.
    Random random("r" + std::to_string(restaurant) + "_room.png");
    const Light light = MealLight(meal);
    const RoomLook& look = Looks[restaurant - 1];
    look.room(c, random, light);
    MachineShelves(c, look.shelf);
    if (light.wash.a > 0.0f)
        c.Fill(Box(0, 0, Width, 600), light.wash);
    // After the wash: the frame picture draws the pane's view again, unwashed, over the clouds.
    if (RestaurantSkyKind(restaurant) == 2)
        CornerWindowIn(c, look.view, look.round, look.frame, look.sill, light);
}

ImageRecipe RoomRecipe(int32_t restaurant, int32_t meal)
{
    return Single(800, 600, "diners", [restaurant, meal](Canvas& c) { DrawRoom(c, restaurant, meal); }, CheckOpaque);
}

// The corner window's frame picture: the room's rows that the clouds pass through, from FrameLeft
// on, pixel for pixel, with the pane cut out but for what stands in it before the clouds.
void WindowFrame(Canvas& c, int32_t restaurant, int32_t meal)
{
    Canvas room(800, WindowHeight);
    DrawRoom(room, restaurant, meal);
    c.Draw(room, -FrameLeft, 0);
    const RoomLook& look = Looks[restaurant - 1];
    c.Erase(Box(0, 0, static_cast<float>(WindowWidth), CloudsTop));
    c.Erase(Box(0, CloudsBottom, static_cast<float>(WindowWidth), static_cast<float>(WindowHeight) - CloudsBottom));
    c.SetView(-FrameLeft, 0, 800, WindowHeight);
    c.Erase(Pane(look.round));
    PaneFront(c, look.view, look.round, look.frame, MealLight(meal));
    c.ResetView();
}

ImageRecipe SkyRecipe(int32_t restaurant, int32_t meal, int32_t which)
{
    const RoomLook& look = Looks[restaurant - 1];
    const Light light = MealLight(meal);
    const std::string seed = DinerPictureName(restaurant, meal, which);
    if (which == 1 && RestaurantSkyKind(restaurant) == 2)
        return Single(WindowWidth, WindowHeight, "diners", [restaurant, meal](Canvas& c) { WindowFrame(c, restaurant, meal); });
    if (which == 1)
        return Single(look.farWidth, StripHeight, "diners", [seed, light](Canvas& c) { CloudStrip(c, seed, 4, light.farCloud, 140); });
    // Behind a corner window the clouds pass a pane about 60 pixels across: each is small enough
    // to pass it whole, or a player sees only a patch of colour fill the pane.
    const bool behindPane = RestaurantSkyKind(restaurant) == 2;
    const int32_t count = behindPane ? PaneCloudCount : 4;
    const float size = behindPane ? PaneCloudSize : 116;
    if (restaurant == 8 && light.dusk)
        return Single(look.nearWidth, StripHeight, "diners", [seed, light, count, behindPane](Canvas& c) {
            NightStrip(c, seed, light.farCloud, count, behindPane ? PaneCloudSize : 96);
        });
    return Single(look.nearWidth, StripHeight, "diners",
                  [seed, light, count, size](Canvas& c) { CloudStrip(c, seed, count, light.nearCloud, size); });
}

} // namespace

std::vector<WallPiece> RoomWallPieces(int32_t restaurant)
{
    switch (restaurant) {
    case 1:
        return {CornerWindow, DinerChalkboard, DinerBurger, DinerClock, DinerLampLeft, DinerLampRight};
    case 2:
        return {BoardwalkWheel, BoardwalkLifeRing, BoardwalkSurfboard};
    case 3:
        return {SaloonWindow, SaloonHorseshoe};
    case 4:
        return {DeliChalkboard};
    case 5:
        return {CornerWindow, CircusPoster};
    case 6:
        return {StadiumScoreboard};
    case 7:
        return {BeachHutWindow};
    case 8:
        return {PagodaWindow, PagodaLattice};
    default:
        return {};
    }
}

std::vector<DinerPicture> DinerPictures()
{
    std::vector<DinerPicture> pictures;
    for (int32_t r = 1; r <= RestaurantCount; ++r) {
        for (int32_t meal = 0; meal < MealCount; ++meal) {
            pictures.push_back({DinerPictureName(r, meal, 0), RoomRecipe(r, meal)});
            pictures.push_back({DinerPictureName(r, meal, 1), SkyRecipe(r, meal, 1)});
            pictures.push_back({DinerPictureName(r, meal, 2), SkyRecipe(r, meal, 2)});
        }
    }
    return pictures;
}

} // namespace Vorn::datagen
