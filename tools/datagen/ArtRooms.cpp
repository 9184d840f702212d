// The restaurants' rooms and skies: for each restaurant the 800 x 600 room the board renders
// behind its stations, and two cloud pictures for the sky the board animates over it.
//
// Every room shares the board's plan: the back wall with the machines' counter along the top
// (machines fill y 0 to about 220), the kitchen floor, the serving counter whose front edge lies
// at y 470, its front and the floor where the customers stand. The top rows are redrawn live
// with the sky, so they hold sky or plain wall. The sky comes in three kinds (the levels'
// SpecialDraw): 1 scrolls two cloud strips over an open top band; 2 shows a corner window (cloud
// picture 1 is its frame, at the top right) with cloud picture 2 bobbing behind it; 0 draws no
// sky, though the level still names two strips.
#include "tools/datagen/ArtKit.h"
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

// The corner window of the second sky kind: its frame picture's size.
constexpr int32_t WindowWidth = 216;
constexpr int32_t WindowHeight = 150;
constexpr int32_t StripHeight = 80;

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

// Deck plates: a grid of seams with a bolt at each crossing.
void Plates(Canvas& c, float top, float bottom, float size, const Paint& steel)
{
    c.Fill(Box(0, top, Width, bottom - top), steel);
    for (float y = top + size; y < bottom; y += size)
        c.Fill(Box(0, y - 1, Width, 2), steel.Darker(0.15f));
    for (float x = size; x < Width; x += size * 2)
        c.Fill(Box(x - 1, top, 2, bottom - top), steel.Darker(0.15f));
    for (float y = top + size; y < bottom; y += size)
        for (float x = size; x < Width; x += size * 2)
            c.Fill(Circle(x, y, 2.5f), steel.Darker(0.25f));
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

// Short white crests scattered over water.
void Waves(Canvas& c, float x, float y, float w, float h, int32_t count, Random& random)
{
    for (int32_t i = 0; i < count; ++i) {
        const float wx = x + random.Range(8, w - 28);
        const float wy = y + random.Range(2, h - 2);
        c.Fill(Capsule(wx, wy, wx + random.Range(10, 20), wy, 1.2f), Palette::White.WithAlpha(0.75f));
    }
}

// Bricks in running bond with light mortar.
void Bricks(Canvas& c, float left, float top, float w, float h, const Paint& brick, const Paint& mortar, Random& random)
{
    c.Fill(Box(left, top, w, h), mortar);
    const float bw = 40.0f;
    const float bh = 18.0f;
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
void OpenSky(Canvas& c, float bottom, const Paint& top, const Paint& low)
{
    Banded(c, 0, 0, Width, bottom, top, low, 4);
}

// The patch of sky behind the corner window, which the frame covers at its edges.
void WindowSky(Canvas& c, const Paint& top, const Paint& low)
{
    Banded(c, Width - static_cast<float>(WindowWidth) + 3, 0, static_cast<float>(WindowWidth) - 3,
           static_cast<float>(WindowHeight) - 3, top, low, 4);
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

// What stands low in the corner window's view (a skyline, mountains), drawn inside the frame.
using WindowView = void (*)(Canvas&, float w, float h);

// The frame of the corner window: a rounded frame with its sill and glazing bars, transparent
// inside but for the restaurant's view along the bottom.
void WindowFrame(Canvas& c, const Paint& frame, const Paint& sill, WindowView view)
{
    const float w = static_cast<float>(WindowWidth);
    const float h = static_cast<float>(WindowHeight);
    if (view != nullptr)
        view(c, w, h);
    // The frame with its outline reaches the picture's left and bottom edges: the board clips the
    // clouds behind it to the picture's rectangle, so nothing of them may show past the frame.
    const ShapeRef outer = RoundRect(3, -20, w + 17, h + 17, 6);
    const ShapeRef pane = RoundRect(20, -20, w - 20, h - 22, 8);
    c.Styled(Subtract(outer, pane), frame, 3.0f);
    c.Styled(Box(18, h - 26, w, 10), sill, 2.0f, false);
    c.Styled(Box(20 + (w - 20) * 0.62f, -4, 7, h - 22), frame, 2.0f, false);
}

// ---- 1: Corner Diner, a city diner with red booths.

void DinerRoom(Canvas& c, Random& random)
{
    // Cream tiles above a red band.
    c.Fill(Box(0, 0, Width, BackCounterTop), Palette::Cream);
    for (float x = 0; x < Width; x += 32)
        c.Fill(Box(x, 0, 2, 140), Palette::FloorLight.Darker(0.06f));
    for (float y = 30; y < 140; y += 32)
        c.Fill(Box(0, y, Width, 2), Palette::FloorLight.Darker(0.06f));
    c.Fill(Box(0, 140, Width, BackCounterTop - 140), Palette::CounterRed);
    c.Fill(Box(0, 146, Width, 4), Palette::Chrome);
    WindowSky(c, Palette::Sky.Lighter(0.05f), Palette::Sky.Mix(Palette::DeepSky, 0.4f));
    BackCounter(c, Palette::SteelLight);
    Checks(c, BackCounterBottom + 3, CounterTop, 36, Palette::FloorLight, Palette::FloorLight.Darker(0.1f));
    ServingCounter(c, Palette::Cream.Darker(0.04f), Palette::Chrome, Palette::CounterRed);
    for (float x = 20; x < Width; x += 100)
        c.Styled(RoundRect(x, CounterEdge + 24, 60, 18, 6), Palette::TrimRed, 2.0f, false);
    // Red booth backs and the checked floor where the customers stand.
    Checks(c, CounterBottom + 3, 600, 22, Palette::FloorLight, Palette::FloorDark);
    for (float x = -30; x < Width; x += 200)
        c.Styled(RoundRect(x + random.Range(0, 8), CounterBottom + 14, 150, 60, 16), Palette::CounterRed, 3.0f);
}

// A skyline along the bottom of the pane.
void CityView(Canvas& v, float w, float h)
{
    const float base = h - 22;
    const float heights[] = {30, 46, 22, 38, 52, 26, 40};
    for (int32_t i = 0; i < 7; ++i) {
        const float x = 16 + static_cast<float>(i) * ((w - 16) / 7.0f);
        v.Fill(Box(x, base - heights[i], (w - 16) / 7.0f + 1, heights[i]), Palette::SteelDark.Mix(Palette::DeepSky, 0.3f).Lighter(0.04f * static_cast<float>(i % 2)));
        for (float wy = base - heights[i] + 6; wy < base - 6; wy += 10)
            v.Fill(Box(x + 8, wy, 4, 4), Palette::Gold.WithAlpha(0.8f));
    }
}

// ---- 2: Sunrise Cafe, a park cafe in morning light.

void CafeRoom(Canvas& c, Random& random)
{
    OpenSky(c, 132, Palette::Cream.Mix(Palette::Sky, 0.35f), Palette::Sky);
    c.Fill(Circle(120, 52, 26), Palette::Gold.Lighter(0.2f));
    // Park trees behind a striped awning.
    for (float x = -20; x < Width + 40; x += 70) {
        // One draw per statement: the order a call's arguments are worked out in is the compiler's.
        const float treeY = 118 + random.Range(-4, 4);
        const float treeX = x + random.Range(-8, 8);
        c.Styled(Circle(treeX, treeY, 34), Palette::Grass, 3.0f);
    }
    c.Fill(Box(0, 126, Width, BackCounterTop - 126), Palette::Vanilla);
    c.Styled(Box(-10, 122, Width + 20, 22), Palette::White, 3.0f, false);
    for (float x = 0; x < Width; x += 48)
        c.Fill(Box(x, 122, 24, 22), Palette::Teal);
    for (float x = 0; x < Width; x += 48)
        c.Styled(Circle(x + 12, 144, 12), Palette::Teal, 2.0f, false);
    for (float x = 24; x < Width; x += 48)
        c.Styled(Circle(x + 12, 144, 12), Palette::White, 2.0f, false);
    BackCounter(c, Palette::Toast.Lighter(0.1f));
    // Terracotta tiles set on the diagonal.
    c.Fill(Box(0, BackCounterBottom + 3, Width, CounterTop - BackCounterBottom - 3), Palette::Crust.Lighter(0.3f));
    for (float y = BackCounterBottom + 3; y < CounterTop; y += 34) {
        for (float x = 0; x < Width + 34; x += 34)
            c.Fill(Polygon({{x, y}, {x + 17, y + 17}, {x, y + 34}, {x - 17, y + 17}}), Palette::Crust.Lighter(0.35f));
    }
    ServingCounter(c, Palette::Toast.Lighter(0.16f), Palette::Toast.Darker(0.1f), Palette::Mint);
    for (float x = 10; x < Width; x += 80)
        c.Fill(RoundRect(x, CounterEdge + 18, 60, CounterBottom - CounterEdge - 34, 8), Palette::Mint.Lighter(0.1f));
    Planks(c, CounterBottom + 3, 600, 16, Palette::Bun.Lighter(0.12f), random);
}

// ---- 3: Hilltop Trattoria, a terrace under vines.

void TrattoriaRoom(Canvas& c, Random& random)
{
    OpenSky(c, 110, Palette::Sky, Palette::Sky.Mix(Palette::Cream, 0.4f));
    // Hills far off, a stone wall, and a pergola with vines over the top.
    c.Fill(Ellipse(200, 128, 300, 44), Palette::Grass.Darker(0.1f));
    c.Fill(Ellipse(620, 132, 280, 38), Palette::Grass);
    c.Fill(Box(0, 120, Width, BackCounterTop - 120), Palette::Sand.Darker(0.08f));
    for (float y = 120; y < BackCounterTop; y += 22) {
        for (float x = random.Range(-30, 0); x < Width; x += random.Range(40, 64)) {
            // One draw per statement: the order a call's arguments are worked out in is the compiler's.
            const Paint loaf = Palette::Mushroom.Lighter(random.Range(-0.05f, 0.06f));
            const float length = random.Range(34, 58);
            c.Styled(RoundRect(x, y + 2, length, 18, 6), loaf, 1.5f, false);
        }
    }
    for (const float y : {10.0f, 56.0f})
        c.Styled(Box(-10, y, Width + 20, 14), Palette::Crust, 3.0f);
    for (float x = 40; x < Width; x += 180)
        c.Styled(Box(x, 0, 16, 120), Palette::Crust, 3.0f);
    for (int32_t i = 0; i < 70; ++i) {
        const float x = random.Range(0, Width);
        const float y = random.Range(4, 76);
        // One draw per statement: the order a call's arguments are worked out in is the compiler's.
        const float ry = random.Range(6, 9);
        const float rx = random.Range(8, 13);
        c.Styled(Ellipse(x, y, rx, ry), (i % 3 == 0 ? Palette::Pepper : Palette::Lettuce), 1.5f, false);
    }
    for (int32_t i = 0; i < 9; ++i) {
        const float x = 70.0f + static_cast<float>(i) * 86.0f + random.Range(-10, 10);
        for (int32_t g = 0; g < 6; ++g)
            c.Styled(Circle(x + static_cast<float>(g % 3) * 7 - 7 + static_cast<float>(g / 3) * 3, 72 + static_cast<float>(g / 3) * 7 + static_cast<float>(g / 5) * 6, 4),
                     Palette::Onion.Darker(0.3f), 1.0f, false);
    }
    BackCounter(c, Palette::Cream.Darker(0.06f));
    Checks(c, BackCounterBottom + 3, CounterTop, 40, Palette::Crust.Lighter(0.3f), Palette::Crust.Lighter(0.24f));
    ServingCounter(c, Palette::Cream, Palette::Olive.Lighter(0.2f), Palette::Crust.Lighter(0.08f));
    for (float x = 20; x < Width; x += 110)
        c.Fill(Union(Box(x, CounterEdge + 40, 70, CounterBottom - CounterEdge - 48), Circle(x + 35, CounterEdge + 40, 35)),
               Palette::Crust.Darker(0.08f));
    Checks(c, CounterBottom + 3, 600, 40, Palette::Crust.Lighter(0.25f), Palette::Crust.Lighter(0.15f));
}

// ---- 4: Boardwalk Shack, a beach kiosk.

void ShackRoom(Canvas& c, Random& random)
{
    OpenSky(c, 92, Palette::Sky.Lighter(0.04f), Palette::Sky.Mix(Palette::DeepSky, 0.3f));
    Banded(c, 0, 90, Width, 30, Palette::Sea, Palette::Sea.Darker(0.08f), 2);
    Waves(c, 0, 96, Width, 18, 16, random);
    c.Fill(Box(0, 118, Width, BackCounterTop - 118), Palette::Sand.Darker(0.2f));
    for (float x = 0; x < Width; x += 28)
        c.Fill(Box(x, 118, 2, BackCounterTop - 118), Palette::Sand.Darker(0.4f));
    c.Fill(Box(0, 116, Width, 6), Palette::Teal);
    // A life ring and a surfboard on the wall.
    c.Styled(Ring(300, 152, 22, 11), Palette::White, 3.0f, false);
    for (int32_t q = 0; q < 4; ++q) {
        const float a = static_cast<float>(q) * 1.5708f;
        c.Fill(Intersect(Ring(300, 152, 22, 11), Rotate(Box(300 - 6, 128, 12, 24), a, 300, 152)), Palette::CounterRed);
    }
    c.Styled(Rotate(Ellipse(520, 150, 70, 13), -0.08f, 520, 150), Palette::Carrot, 3.0f);
    c.Fill(Rotate(Box(452, 148, 136, 4), -0.08f, 520, 150), Palette::White);
    BackCounter(c, Palette::Teal.Lighter(0.1f));
    Planks(c, BackCounterBottom + 3, CounterTop, 20, Palette::Toast.Lighter(0.12f), random);
    ServingCounter(c, Palette::Teal, Palette::Bun.Darker(0.1f), Palette::Bun);
    for (float x = 6; x < Width; x += 14)
        c.Fill(Box(x, CounterEdge + 9, 4, CounterBottom - CounterEdge - 17), Palette::Bun.Darker(0.12f));
    c.Fill(Box(0, CounterBottom + 3, Width, 600 - CounterBottom), Palette::Sand);
    for (int32_t i = 0; i < 40; ++i) {
        // One draw per statement: the order a call's arguments are worked out in is the compiler's.
        const float r = random.Range(1.0f, 2.0f);
        const float y = random.Range(CounterBottom + 8, 596);
        const float x = random.Range(0, Width);
        c.Fill(Circle(x, y, r), Palette::Sand.Darker(0.12f));
    }
}

// ---- 5: Alpine Lodge, logs and a snowy window.

void LodgeRoom(Canvas& c, Random& random)
{
    // Log walls.
    for (float y = 0; y < BackCounterTop; y += 24) {
        const Paint log = Palette::Toast.Darker(0.05f).Lighter(random.Range(-0.04f, 0.04f));
        c.Styled(RoundRect(-20, y + 1, Width + 40, 22, 11), log, 2.0f);
        for (float x = random.Range(20, 90); x < Width; x += random.Range(120, 220))
            c.Fill(Ring(x, y + 12, 6, 4), log.Darker(0.2f));
    }
    WindowSky(c, Palette::CloudShade.Mix(Palette::Sky, 0.4f), Palette::Sky);
    // A red and white band like a knitted scarf under the logs.
    c.Fill(Box(0, BackCounterTop - 16, Width, 16), Palette::CounterRed);
    for (float x = 0; x < Width; x += 16)
        c.Fill(Polygon({{x, BackCounterTop - 12}, {x + 8, BackCounterTop - 4}, {x + 16, BackCounterTop - 12}}), Palette::White);
    BackCounter(c, Palette::Crust.Lighter(0.05f));
    Planks(c, BackCounterBottom + 3, CounterTop, 22, Palette::Toast.Lighter(0.18f), random);
    ServingCounter(c, Palette::Toast, Palette::White, Palette::Crust);
    for (float x = 0; x < Width; x += 24)
        c.Fill(Polygon({{x, CounterEdge + 14}, {x + 12, CounterEdge + 26}, {x + 24, CounterEdge + 14}}), Palette::CounterRed);
    Planks(c, CounterBottom + 3, 600, 18, Palette::Toast.Lighter(0.1f), random);
}

// Snowy peaks and a snow bank on the sill.
void MountainView(Canvas& v, float w, float h)
{
    const float base = h - 24;
    v.Fill(Polygon({{16, base}, {70, base - 58}, {118, base - 20}, {160, base - 64}, {w + 20, base - 10}, {w + 20, base}}),
           Palette::SteelMid);
    v.Fill(Polygon({{58, base - 46}, {70, base - 58}, {84, base - 44}, {72, base - 48}}), Palette::White);
    v.Fill(Polygon({{146, base - 50}, {160, base - 64}, {176, base - 48}, {162, base - 52}}), Palette::White);
    v.Fill(Box(16, base - 8, w, 8), Palette::White);
}

// ---- 6: Stadium Grill, bleachers and a scoreboard.

void StadiumRoom(Canvas& c, Random& random)
{
    OpenSky(c, 86, Palette::Sky.Lighter(0.03f), Palette::DeepSky.Mix(Palette::Sky, 0.5f));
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
    // The scoreboard.
    c.Styled(RoundRect(300, 92, 200, 74, 8), Palette::FloorDark, 3.0f, false);
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t i = 0; i < 15; ++i) {
            if (i % 3 == 1 && i > 2 && i < 12)
                continue;
            c.Fill(Circle(334 + static_cast<float>(side) * 110 + static_cast<float>(i % 3) * 8, 110 + static_cast<float>(i / 3) * 9, 3),
                   Palette::Gold);
        }
    }
    c.Fill(Box(0, 182, Width, 4), Palette::Ink);
    c.Fill(Box(0, 84, Width, 4), Palette::SteelDark);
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

// ---- 7: Riverside Steakhouse, wood and brick.

void SteakhouseRoom(Canvas& c, Random& random)
{
    Bricks(c, 0, 0, Width, BackCounterTop, Palette::CounterRed.Mix(Palette::Crust, 0.5f), Palette::FloorLight.Darker(0.1f), random);
    // A window onto the river, and dark beams.
    c.Styled(RoundRect(430, 36, 180, 116, 10), Palette::Patty, 3.0f, false);
    Banded(c, 442, 48, 156, 50, Palette::Sky, Palette::Sky.Mix(Palette::Cream, 0.3f), 3);
    c.Fill(Box(442, 96, 156, 10), Palette::Grass.Darker(0.1f));
    Banded(c, 442, 104, 156, 36, Palette::Sea, Palette::Sea.Darker(0.12f), 2);
    Waves(c, 442, 108, 156, 28, 6, random);
    c.Fill(Box(517, 48, 6, 92), Palette::Patty);
    c.Styled(Box(-10, 0, Width + 20, 18), Palette::Patty.Lighter(0.05f), 3.0f);
    for (float x = 120; x < Width; x += 260)
        c.Styled(Box(x, 0, 20, BackCounterTop), Palette::Patty.Lighter(0.05f), 3.0f);
    BackCounter(c, Palette::Patty.Lighter(0.12f));
    Planks(c, BackCounterBottom + 3, CounterTop, 22, Palette::Patty.Lighter(0.2f), random);
    ServingCounter(c, Palette::Patty.Lighter(0.1f), Palette::Gold, Palette::Patty);
    for (float x = 10; x < Width; x += 120)
        c.Styled(RoundRect(x, CounterEdge + 20, 100, CounterBottom - CounterEdge - 34, 6), Palette::Patty.Lighter(0.06f), 2.0f, false);
    Planks(c, CounterBottom + 3, 600, 16, Palette::Patty.Lighter(0.15f), random);
}

// ---- 8: Orbit Diner, a space station with a star window.

void OrbitRoom(Canvas& c, Random& random)
{
    // Steel panels with rivets and a teal light strip.
    c.Fill(Box(0, 0, Width, BackCounterTop), Palette::SteelMid);
    for (float y = 0; y < BackCounterTop; y += 62) {
        for (float x = 0; x < Width; x += 100) {
            c.Styled(RoundRect(x + 3, y + 3, 94, 56, 6), Palette::SteelLight.Lighter(random.Range(-0.03f, 0.03f)), 1.5f);
            for (const float rx : {x + 10, x + 90})
                for (const float ry : {y + 10, y + 52})
                    c.Fill(Circle(rx, ry, 2), Palette::SteelMid);
        }
    }
    c.Fill(Box(0, 160, Width, 8), Palette::Mint);
    c.Fill(Box(0, 163, Width, 2), Palette::White);
    // Deep space behind the window.
    WindowSky(c, Palette::FloorDark.Mix(Palette::Ink, 0.5f), Palette::FloorDark.Mix(Palette::DeepSky, 0.25f));
    for (int32_t i = 0; i < 40; ++i) {
        // One draw per statement: the order a call's arguments are worked out in is the compiler's.
        const float r = random.Range(0.6f, 1.4f);
        const float y = random.Range(0, 150);
        const float x = Width - static_cast<float>(WindowWidth) + random.Range(0, static_cast<float>(WindowWidth));
        c.Fill(Circle(x, y, r), Palette::White);
    }
    BackCounter(c, Palette::SteelMid);
    Plates(c, BackCounterBottom + 3, CounterTop, 48, Palette::SteelLight.Lighter(0.08f));
    ServingCounter(c, Palette::Chrome, Palette::Teal, Palette::SteelDark);
    for (float x = 0; x < Width; x += 60)
        c.Fill(Circle(x + 30, CounterEdge + 40, 6), Palette::Mint);
    Plates(c, CounterBottom + 3, 600, 24, Palette::SteelMid);
}

// The rim of a ringed planet low in the pane.
void PlanetView(Canvas& v, float w, float h)
{
    v.Styled(Intersect(Circle(60, h + 10, 60), Box(16, 0, w, h - 24)), Palette::Carrot, 2.0f);
    v.Fill(Intersect(Ellipse(60, h - 30, 90, 8), Box(16, 0, w, h - 24)), Palette::Cheese.WithAlpha(0.8f));
}

// Drifting rocks and a small planet for the station's window.
void SpaceStrip(Canvas& c)
{
    Random random("space");
    const float w = static_cast<float>(c.ViewWidth());
    for (int32_t i = 0; i < 7; ++i) {
        const float x = 40 + (w - 80) * static_cast<float>(i) / 6.0f + random.Range(-20, 20);
        const float y = random.Range(20, 60);
        if (i == 3) {
            c.Styled(Circle(x, 40, 18), Palette::Teal.Lighter(0.1f), 2.0f);
            continue;
        }
        const float r = random.Range(6, 12);
        c.Styled(Ellipse(x, y, r * 1.3f, r), Palette::SteelDark.Lighter(0.1f), 2.0f);
        c.Fill(Circle(x - r * 0.3f, y - r * 0.1f, r * 0.25f), Palette::SteelDark);
    }
    for (int32_t i = 0; i < 30; ++i) {
        // One draw per statement: the order a call's arguments are worked out in is the compiler's.
        const float r = random.Range(0.6f, 1.3f);
        const float y = random.Range(4, 76);
        const float x = random.Range(4, w - 4);
        c.Fill(Circle(x, y, r), Palette::White);
    }
}

// Clouds with a few snowflakes among them.
void SnowStrip(Canvas& c)
{
    CloudStrip(c, "r5_sky2", 4, Palette::Cloud, 120);
    Random random("snow");
    const float w = static_cast<float>(c.ViewWidth());
    for (int32_t i = 0; i < 40; ++i) {
        // One draw per statement: the order a call's arguments are worked out in is the compiler's.
        const float r = random.Range(1.0f, 2.2f);
        const float y = random.Range(4, 76);
        const float x = random.Range(4, w - 4);
        c.Fill(Circle(x, y, r), Palette::White);
    }
}

using RoomDraw = void (*)(Canvas&, Random&);

struct Look {
    RoomDraw room;
    // For a corner window: its frame and sill colours and the view along its bottom.
    Paint frame;
    Paint sill;
    WindowView view;
    // The widths of the far and the near cloud strip.
    int32_t farWidth;
    int32_t nearWidth;
};

const Look Looks[RestaurantCount] = {
    {DinerRoom, Palette::CounterRed, Palette::Chrome, CityView, 880, 640},
    {CafeRoom, Palette::Toast, Palette::Toast, nullptr, 900, 720},
    {TrattoriaRoom, Palette::Crust, Palette::Crust, nullptr, 880, 700},
    {ShackRoom, Palette::Teal, Palette::Teal, nullptr, 860, 680},
    {LodgeRoom, Palette::Crust, Palette::White, MountainView, 840, 620},
    {StadiumRoom, Palette::SteelMid, Palette::SteelMid, nullptr, 900, 700},
    {SteakhouseRoom, Palette::Patty, Palette::Patty, nullptr, 840, 660},
    {OrbitRoom, Palette::SteelMid, Palette::Teal, PlanetView, 860, 600},
};

ImageRecipe RoomRecipe(int32_t restaurant)
{
    return Single(800, 600, "diners", [restaurant](Canvas& c) {
        Random random(DinerPictureName(restaurant, 0));
        Looks[restaurant - 1].room(c, random);
    }, CheckOpaque);
}

ImageRecipe SkyRecipe(int32_t restaurant, int32_t which)
{
    const Look& look = Looks[restaurant - 1];
    const std::string seed = DinerPictureName(restaurant, which);
    if (which == 1 && RestaurantSkyKind(restaurant) == 2)
        return Single(WindowWidth, WindowHeight, "diners", [&look](Canvas& c) { WindowFrame(c, look.frame, look.sill, look.view); });
    if (which == 1)
        return Single(look.farWidth, StripHeight, "diners", [seed](Canvas& c) { CloudStrip(c, seed, 4, Palette::CloudShade, 140); });
    if (restaurant == 8)
        return Single(look.nearWidth, StripHeight, "diners", SpaceStrip);
    if (restaurant == 5)
        return Single(look.nearWidth, StripHeight, "diners", SnowStrip);
    return Single(look.nearWidth, StripHeight, "diners", [seed](Canvas& c) { CloudStrip(c, seed, 4, Palette::Cloud, 116); });
}

} // namespace

std::vector<DinerPicture> DinerPictures()
{
    std::vector<DinerPicture> pictures;
    for (int32_t r = 1; r <= RestaurantCount; ++r) {
        pictures.push_back({DinerPictureName(r, 0), RoomRecipe(r)});
        pictures.push_back({DinerPictureName(r, 1), SkyRecipe(r, 1)});
        pictures.push_back({DinerPictureName(r, 2), SkyRecipe(r, 2)});
    }
    return pictures;
}

} // namespace Vorn::datagen
