// The kitchen: the serving robot and the head of its belt, the drink, fryer, ice-cream, condiment
// and dessert machines, the trash can, toaster, boiling pot and oven, the work table and the treat
// tray's stand, the drip trays a machine fills on, their stage lights and the shadows.
//
// The board draws each picture at a fixed point, and takes a dropped item at a fixed point of its
// station (its home). Every machine here is drawn around that point: the middle of what a player
// sees of a station lies near where it takes an item, and an item put there stands on the
// picture. The HUD's plates cover the top corners of the board (the right one down to y 60), so
// nothing that a player must see is drawn under them.
#include "tools/datagen/ArtKit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Vorn::datagen {

namespace {

// A point of a picture: where the station takes its item, or where a part of it goes.
struct Spot {
    float x;
    float y;
};

// The picture's own point of a board point, for a picture drawn at (atX, atY).
Spot Local(float boardX, float boardY, float atX, float atY)
{
    return { boardX - atX, boardY - atY };
}

// What a machine makes, shown as a picture on its name plate: a player reads the drink by its
// colour and shape at a glance, where a word would have to be too small for the narrow bodies.
enum class Sign { None, SodaCup, Orange, Lime, Coffee, Milk, Juice, Vanilla, Chocolate, Strawberry, Tomato, Mustard, Ranch,
                  Whip };

void DrawSign(Canvas& c, Sign sign, float cx, float cy, float size)
{
    const float r = size / 2;
    switch (sign) {
    case Sign::None:
        return;
    case Sign::SodaCup:
        c.Styled(Polygon({ { cx - r * 0.6f, cy - r * 0.55f }, { cx + r * 0.6f, cy - r * 0.55f }, { cx + r * 0.45f, cy + r },
                           { cx - r * 0.45f, cy + r } }),
                 Palette::CupPaper, 1.5f);
        c.Fill(Box(cx - r * 0.55f, cy - r * 0.05f, r * 1.1f, r * 0.3f), Palette::CupStripe);
        c.Styled(Ellipse(cx, cy - r * 0.6f, r * 0.68f, r * 0.22f), Palette::Cola, 1.5f, false);
        c.Styled(Capsule(cx + r * 0.15f, cy - r * 0.6f, cx + r * 0.45f, cy - r * 1.05f, 1.6f), Palette::CupStripe, 1.0f, false);
        return;
    case Sign::Orange:
    case Sign::Juice:
        c.Styled(Circle(cx, cy + r * 0.1f, r * 0.85f), Palette::OrangeSoda, 1.5f);
        c.Styled(Ellipse(cx + r * 0.25f, cy - r * 0.75f, r * 0.35f, r * 0.18f), Palette::Lettuce, 1.0f, false);
        if (sign == Sign::Juice) {
            // A glass beside the fruit: juice, not soda.
            c.Styled(RoundRect(cx + r * 0.25f, cy - r * 0.1f, r * 0.7f, r * 1.05f, 2), Palette::Juice, 1.5f, false);
        }
        return;
    case Sign::Lime:
        c.Styled(Circle(cx, cy, r * 0.9f), Palette::Lettuce.Darker(0.05f), 1.5f, false);
        c.Fill(Circle(cx, cy, r * 0.7f), Palette::LemonLime);
        for (int i = 0; i < 6; ++i) {
            const float a = static_cast<float>(i) * Pi / 3.0f;
            c.Fill(Capsule(cx, cy, cx + std::cos(a) * r * 0.6f, cy + std::sin(a) * r * 0.6f, 0.8f), Palette::Milk);
        }
        return;
    case Sign::Coffee:
        c.Styled(RoundRect(cx - r * 0.7f, cy - r * 0.3f, r * 1.2f, r * 1.1f, 3), Palette::White, 1.5f);
        c.Styled(Ring(cx + r * 0.55f, cy + r * 0.2f, r * 0.35f, r * 0.18f), Palette::White, 1.0f, false);
        c.Fill(Ellipse(cx - r * 0.1f, cy - r * 0.25f, r * 0.55f, r * 0.15f), Palette::Coffee);
        for (int i = 0; i < 2; ++i) {
            const float x = cx - r * 0.35f + static_cast<float>(i) * r * 0.5f;
            c.Fill(Polyline({ { x, cy - r * 0.5f }, { x + 2, cy - r * 0.75f }, { x - 1, cy - r } }, 1.1f), Palette::White);
        }
        return;
    case Sign::Milk:
        c.Styled(Polygon({ { cx - r * 0.35f, cy - r }, { cx + r * 0.35f, cy - r }, { cx + r * 0.35f, cy - r * 0.6f },
                           { cx + r * 0.65f, cy - r * 0.25f }, { cx + r * 0.65f, cy + r }, { cx - r * 0.65f, cy + r },
                           { cx - r * 0.65f, cy - r * 0.25f }, { cx - r * 0.35f, cy - r * 0.6f } }),
                 Palette::Milk, 1.5f);
        c.Fill(Box(cx - r * 0.65f, cy + r * 0.05f, r * 1.3f, r * 0.35f), Palette::DeepSky);
        return;
    case Sign::Vanilla:
    case Sign::Chocolate:
    case Sign::Strawberry: {
        const Paint scoop = sign == Sign::Vanilla ? Palette::Vanilla : sign == Sign::Chocolate ? Palette::Chocolate : Palette::Strawberry;
        c.Styled(Polygon({ { cx - r * 0.55f, cy }, { cx + r * 0.55f, cy }, { cx, cy + r } }), Palette::Toast, 1.5f, false);
        c.Styled(Circle(cx, cy - r * 0.25f, r * 0.62f), scoop, 1.5f);
        return;
    }
    case Sign::Tomato:
        c.Styled(Circle(cx, cy + r * 0.1f, r * 0.85f), Palette::Tomato, 1.5f);
        c.Styled(Star(cx, cy - r * 0.65f, r * 0.4f, r * 0.15f, 5), Palette::Lettuce, 1.0f, false);
        return;
    case Sign::Mustard:
    case Sign::Ranch: {
        // A squeeze bottle with its colour.
        const Paint sauce = sign == Sign::Mustard ? Palette::Cheese : Palette::Vanilla;
        c.Styled(RoundRect(cx - r * 0.5f, cy - r * 0.55f, r, r * 1.55f, 4), sauce, 1.5f);
        c.Styled(Polygon({ { cx - r * 0.22f, cy - r * 0.55f }, { cx + r * 0.22f, cy - r * 0.55f }, { cx, cy - r } }),
                 sign == Sign::Mustard ? Palette::CounterRed : Palette::Lettuce, 1.0f, false);
        if (sign == Sign::Ranch)
            c.Fill(Circle(cx, cy + r * 0.2f, r * 0.22f), Palette::Lettuce);
        return;
    }
    case Sign::Whip:
        for (int i = 0; i < 3; ++i) {
            const float w = r * (0.95f - static_cast<float>(i) * 0.28f);
            c.Styled(Ellipse(cx, cy + r * 0.55f - static_cast<float>(i) * r * 0.48f, w, r * 0.3f), Palette::White, 1.5f, false);
        }
        return;
    }
}

// A drink tap: a head with its sign on top, a spout that pours where the board puts the cup, and
// a dark back panel behind the cup. The column is the part of the picture the machine keeps to,
// so that its neighbours a cup's width away keep theirs.
struct DrinkTap {
    float left;
    float right;
    // Where the board stands the cup, in the picture.
    Spot cup;
    Paint accent;
    Sign sign;
};

// The head's top, below the board's top edge; the spout ends above the cup's rim.
constexpr float TapTop = 16.0f;
constexpr float SpoutAboveCup = 34.0f;

void Tap(Canvas& c, const DrinkTap& t)
{
    const float w = t.right - t.left;
    const float spoutTip = t.cup.y - SpoutAboveCup;
    const float headBottom = spoutTip - 10;
    c.Styled(RoundRect(t.left + 4, headBottom - 6, w - 8, t.cup.y + 26 - headBottom, 6), Palette::SteelDark, 2.5f, false);
    c.Fill(RoundRect(t.left + 8, headBottom + 4, w - 16, t.cup.y + 14 - headBottom, 4), Palette::FloorDark);
    c.Styled(RoundRect(t.left, TapTop, w, headBottom - TapTop, 8), Palette::SteelLight, 3.0f);
    c.Styled(RoundRect(t.left + 4, TapTop + 5, w - 8, headBottom - TapTop - 10, 6), t.accent, 2.0f);
    const float signSize = std::min(w - 10, headBottom - TapTop - 14);
    DrawSign(c, t.sign, t.left + w / 2, TapTop + (headBottom - TapTop) / 2, signSize);
    c.Styled(RoundRect(t.cup.x - 6, headBottom - 2, 12, spoutTip - headBottom + 2, 3), Palette::SteelMid, 2.0f, false);
}

// The spout's mouth, drawn in front of the cup it fills.
void Nozzle(Canvas& c, const Spot& tip, const Paint& colour)
{
    c.Styled(RoundRect(tip.x - 7, tip.y - 10, 14, 7, 3), Palette::SteelMid, 1.5f);
    c.Styled(Polygon({ { tip.x - 4, tip.y - 4 }, { tip.x + 4, tip.y - 4 }, { tip.x + 3, tip.y }, { tip.x - 3, tip.y } }), colour, 1.5f, false);
}

// A fryer, cereal hopper or soup kettle: a steel hood with its well on top, and the steel
// cabinet below on whose landing the carton or bowl stands (no tap's dark recess). Its body names
// no food: the same body makes cereal and soup. A fryer's oil, basket and sign are pictures of
// its own (the cage's), drawn over the well.
constexpr float FryerTop = 26;
constexpr float WellTop = FryerTop + 22;
constexpr float WellBottom = WellTop + 36;

void Fryer(Canvas& c, float left, float right, const Spot& cup, const Paint& accent)
{
    const float w = right - left;
    c.Styled(RoundRect(left + 3, 86, w - 6, cup.y + 24 - 86, 6), Palette::SteelMid, 2.5f, false);
    c.Fill(RoundRect(left + 8, 96, w - 16, cup.y + 8 - 96, 4), Palette::SteelMid.Darker(0.1f));
    c.Styled(RoundRect(left, FryerTop, w, 64, 8), Palette::SteelLight, 3.0f);
    c.Styled(RoundRect(left + 4, FryerTop + 4, w - 8, 12, 4), accent, 2.0f);
    c.Fill(RoundRect(left + 6, WellTop, w - 12, WellBottom - WellTop, 4), Palette::SteelDark);
}

// What a fryer makes, shown on its hood: a carton of fries, two onion rings or a curly fry.
enum class FrySign { Fries, Rings, Curly };

void DrawFrySign(Canvas& c, FrySign sign, float cx, float cy)
{
    switch (sign) {
    case FrySign::Fries:
        for (int i = 0; i < 5; ++i) {
            const float x = cx - 6 + static_cast<float>(i) * 3;
            const float lean = static_cast<float>(i - 2) * 0.8f;
            c.Styled(RoundRect(x - 1.5f + lean, cy - 10 + static_cast<float>(i % 2) * 2, 3, 10, 1), Palette::Cheese, 1.0f, false);
        }
        c.Styled(Polygon({ { cx - 8, cy - 3 }, { cx + 8, cy - 3 }, { cx + 6, cy + 9 }, { cx - 6, cy + 9 } }), Palette::CounterRed, 1.5f, false);
        return;
    case FrySign::Rings:
        c.Styled(Subtract(Circle(cx - 4, cy + 1, 7), Circle(cx - 4, cy + 1, 3.5f)), Palette::Toast, 1.5f, false);
        c.Styled(Subtract(Circle(cx + 4, cy - 1, 7), Circle(cx + 4, cy - 1, 3.5f)), Palette::Toast.Lighter(0.08f), 1.5f, false);
        return;
    case FrySign::Curly: {
        std::vector<Vec> curl;
        for (int i = 0; i <= 40; ++i) {
            const float t = static_cast<float>(i) / 40.0f;
            const float a = t * 3.2f * Pi;
            const float r = 2.0f + 6.0f * t;
            curl.push_back({ cx + std::cos(a) * r, cy + std::sin(a) * r });
        }
        c.Fill(Polyline(curl, 2.6f), Palette::Ink);
        c.Fill(Polyline(curl, 1.6f), Palette::Carrot.Lighter(0.1f));
        return;
    }
    }
}

// A fryer's oil in the well (the body's, from bodyLeft to bodyRight of the cage's picture), a few
// bubbles on it and its sign on the hood's band, behind the basket; or the basket's front: its
// mesh, rim and handle. The basket stands in the oil, so that the oil shows through its mesh and
// the pieces fall into it. Everything keeps within its fryer's body.
struct FryerCage {
    float left;
    float width;
    float bodyLeft;
    float bodyRight;
    FrySign sign;
};

void Cage(Canvas& c, bool front, const FryerCage& cage)
{
    const ShapeRef basket = RoundRect(cage.left, 60, cage.width, 24, 5);
    if (!front) {
        const ShapeRef oil = RoundRect(cage.bodyLeft + 6, WellTop, cage.bodyRight - cage.bodyLeft - 12, WellBottom - WellTop, 4);
        c.Fill(oil, Palette::Gold.Darker(0.08f));
        c.Fill(Intersect(oil, Box(cage.bodyLeft, WellTop, cage.bodyRight - cage.bodyLeft, 6)), Palette::Gold.Lighter(0.18f));
        const float span = cage.bodyRight - cage.bodyLeft - 20;
        for (int i = 0; i < 3; ++i)
            c.Fill(Circle(cage.bodyLeft + 10 + span * (0.15f + 0.35f * static_cast<float>(i)), WellTop + 9 + static_cast<float>(i % 2) * 3, 1.8f),
                   Palette::Cream.WithAlpha(0.85f));
        c.Fill(basket, Palette::SteelDark.WithAlpha(0.5f));
        DrawFrySign(c, cage.sign, (cage.bodyLeft + cage.bodyRight) / 2, FryerTop + 10);
        return;
    }
    for (float x = cage.left + 2; x < cage.left + cage.width - 2; x += 7.5f)
        c.Fill(Intersect(basket, Box(x, 60, 1.5f, 24)), Palette::SteelMid);
    c.Fill(Subtract(basket, Grow(basket, -2)), Palette::SteelDark);
    const float end = cage.left + cage.width;
    c.Styled(Capsule(end - 2, 64, end - 4, 46, 2), Palette::Ink, 1.0f, false);
    c.Styled(Capsule(end - 4, 52, end - 4, 45, 2.2f), Palette::CounterRed, 1.0f, false);
}

// The chilled mix tank the taps draw from, drawn at (674, 0): a steel drum hung from the ceiling
// on two straps, in the gap between the HUD's right plate (down to y 34) and the taps' heads
// below it. The straps run up out of sight behind the plate, so that the tank hangs there
// whichever taps stand below it, none of them or all three; each tap brings the pipe that joins
// it to the drum.
constexpr float TankX = 674;
constexpr float DrumLeft = 8;
constexpr float DrumTop = 40;
constexpr float DrumWidth = 108;
constexpr float DrumHeight = 20;
constexpr float DrumOutline = 3;

// An ice-cream tap: a head below the HUD with its sign (beside the knob, which is a picture of
// its own), the spout over the cup, the back panel behind it. The three heads are one shape,
// each as tall over its spout, as wide as the taps beside it leave room for.
constexpr float CreamSpoutAboveCup = 28.0f;
constexpr float CreamHeadHeight = 44.0f;

// Where a tap's feed pipe leaves its head's top, in the tap's picture at (atX, atY) of the board;
// a pipe with an elbow runs up beside the drum and into its end.
struct FeedPipe {
    float x;
    bool elbow;
};

void SoftServe(Canvas& c, float left, float right, const Spot& cup, const Paint& accent, Sign sign, const Spot& signAt, float atX,
               float atY, const FeedPipe& pipe)
{
    const float w = right - left;
    const float spoutTip = cup.y - CreamSpoutAboveCup;
    const float top = spoutTip - 6 - CreamHeadHeight;
    // The pipe's outline ends where the drum's begins, so that the two meet and neither covers
    // the other.
    constexpr float PipeRadius = 3.5f;
    constexpr float PipeOutline = 1.5f;
    constexpr float Touch = PipeOutline + 0.3f;
    const float drumBottom = DrumTop + DrumHeight + DrumOutline + Touch - atY;
    const float drumMiddle = DrumTop + DrumHeight / 2 - atY;
    if (pipe.elbow) {
        const float end = TankX + DrumLeft - DrumOutline - Touch - atX;
        c.Styled(Union(Capsule(pipe.x, top + 4, pipe.x, drumMiddle, PipeRadius), Box(pipe.x, drumMiddle - PipeRadius, end - pipe.x, 2 * PipeRadius)),
                 Palette::SteelMid, PipeOutline, false);
    } else {
        c.Styled(Box(pipe.x - PipeRadius, drumBottom, 2 * PipeRadius, top + 4 - drumBottom), Palette::SteelMid, PipeOutline, false);
    }
    c.Styled(RoundRect(left + 3, spoutTip - 8, w - 6, cup.y + 20 - spoutTip, 6), Palette::SteelDark, 2.5f, false);
    c.Fill(RoundRect(left + 7, spoutTip, w - 14, cup.y + 8 - spoutTip, 4), Palette::FloorDark);
    c.Styled(RoundRect(left, top, w, spoutTip - 6 - top, 8), Palette::SteelLight, 3.0f);
    c.Styled(RoundRect(left + 4, top + 4, w - 8, spoutTip - 14 - top, 6), accent, 2.0f);
    DrawSign(c, sign, signAt.x, signAt.y, 20.0f);
    c.Styled(Polygon({ { cup.x - 7, spoutTip - 10 }, { cup.x + 7, spoutTip - 10 }, { cup.x + 4, spoutTip }, { cup.x - 4, spoutTip } }),
             Palette::SteelMid, 2.0f, false);
}

void IceCreamTank(Canvas& c)
{
    constexpr float PlateBottom = 35;
    const float straps[] = { 26, 98 };
    for (const float x : straps)
        c.Styled(Box(x - 2.5f, PlateBottom - 10, 5, 24), Palette::SteelMid, 2.0f, false);
    // Cut where the plate hides them, with no end of their own.
    c.Erase(Box(0, 0, 124, PlateBottom));
    const ShapeRef drum = RoundRect(DrumLeft, DrumTop, DrumWidth, DrumHeight, DrumHeight / 2);
    c.Styled(drum, Palette::SteelLight, DrumOutline);
    for (const float x : straps)
        c.Styled(Intersect(drum, Box(x - 4, DrumTop - 7, 8, 40)), Palette::SteelMid, 1.5f, false);
    // A frosted window on the cream mix inside.
    const ShapeRef window = RoundRect(40, DrumTop + 4, 44, 12, 5);
    c.Styled(window, Palette::Sky.Lighter(0.08f), 2.0f, false);
    c.Fill(Intersect(Grow(window, -1.0f), Box(0, DrumTop + 10, 124, 10)), Palette::Vanilla.Darker(0.04f));
    c.Fill(Capsule(46, DrumTop + 7, 56, DrumTop + 7, 1.2f), Palette::White.WithAlpha(0.8f));
}

// A condiment dispenser on its stand: the bottle-shaped body with its sign, the spout that
// squeezes onto the dish the board stands below it, and the stand's back behind the dish.
void Dispenser(Canvas& c, float left, float right, float top, const Spot& dish, const Paint& accent, Sign sign)
{
    const float w = right - left;
    const float spoutTip = dish.y - 20;
    c.Styled(RoundRect(dish.x - 22, spoutTip - 16, 44, dish.y + 24 - (spoutTip - 16), 6), Palette::SteelDark, 2.5f, false);
    c.Fill(RoundRect(dish.x - 18, spoutTip - 8, 36, dish.y + 12 - (spoutTip - 8), 4), Palette::FloorDark);
    c.Styled(RoundRect(left, top, w, spoutTip - 10 - top, 9), Palette::SteelLight, 3.0f);
    c.Styled(RoundRect(left + 5, top + 6, w - 10, spoutTip - 24 - top, 7), accent, 2.0f);
    DrawSign(c, sign, left + w / 2, top + 6 + (spoutTip - 24 - top) / 2, std::min(w - 16, spoutTip - 28 - top));
    c.Styled(Polygon({ { dish.x - 8, spoutTip - 12 }, { dish.x + 8, spoutTip - 12 }, { dish.x + 3, spoutTip }, { dish.x - 3, spoutTip } }),
             Palette::SteelMid, 2.0f, false);
}

// A drip tray at the cup's foot, half as wide as given: idle, working and ready.
void DripTray(Canvas& c, int32_t state, const Paint& accent, const Spot& foot, float halfWidth)
{
    const Paint top = state == 0 ? Palette::SteelMid : state == 1 ? accent : Palette::GoodGreen;
    c.Styled(Ellipse(foot.x, foot.y, halfWidth, 7), top, 2.0f);
    c.Fill(Ellipse(foot.x, foot.y - 1.5f, halfWidth - 8, 3.5f), top.Lighter(0.1f));
}

// Four stage lights in a row, lit up to the stage.
void StageLights(Canvas& c, int32_t stage, const Spot& middle)
{
    for (int i = 0; i < 4; ++i) {
        const float x = middle.x - 12.0f + static_cast<float>(i) * 8.0f;
        c.Styled(Circle(x, middle.y, 3), i <= stage ? Palette::GoodGreen.Lighter(0.1f) : Palette::SteelDark, 1.0f, false);
    }
}

// Shadows drawn through the highlight tint are white; the code colours them.
void Shadow(Canvas& c, float cx, float cy, float rx, float ry, bool black)
{
    SoftEllipse(c, cx, cy, rx, ry, black ? Palette::Ink.WithAlpha(0.35f) : Palette::White.WithAlpha(0.5f));
}

void Bolt(Canvas& c, int32_t cel)
{
    c.Styled(Polygon({ { 13, 1.5f }, { 3, 15 }, { 9, 15 }, { 7, 26.5f }, { 17, 11 }, { 11, 11 } }),
             cel == 0 ? Palette::Gold : Palette::Gold.Lighter(0.2f), 1.5f, false);
}

// A polygon whose corners are rounded off by arcs of the radii given, one a corner (each cut to
// fit half of the shorter edge beside it).
ShapeRef RoundedPolygon(const std::vector<Vec>& corners, const std::vector<float>& radii)
{
    constexpr int ArcSteps = 6;
    std::vector<Vec> outline;
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec p = corners[i];
        const Vec a = corners[(i + n - 1) % n];
        const Vec b = corners[(i + 1) % n];
        const float la = std::hypot(a.x - p.x, a.y - p.y);
        const float lb = std::hypot(b.x - p.x, b.y - p.y);
        const Vec u { (a.x - p.x) / la, (a.y - p.y) / la };
        const Vec v { (b.x - p.x) / lb, (b.y - p.y) / lb };
        const float angle = std::acos(std::clamp(u.x * v.x + u.y * v.y, -1.0f, 1.0f));
        const float reach = std::min({ radii[i] / std::tan(angle / 2), la / 2, lb / 2 });
        const float radius = reach * std::tan(angle / 2);
        const Vec from { p.x + u.x * reach, p.y + u.y * reach };
        const Vec to { p.x + v.x * reach, p.y + v.y * reach };
        const float bisector = std::hypot(u.x + v.x, u.y + v.y);
        if (radius < 0.5f || bisector < 1e-4f) {
            outline.push_back(p);
            continue;
        }
        const float toCentre = radius / std::sin(angle / 2);
        const Vec centre { p.x + (u.x + v.x) / bisector * toCentre, p.y + (u.y + v.y) / bisector * toCentre };
        float start = std::atan2(from.y - centre.y, from.x - centre.x);
        float end = std::atan2(to.y - centre.y, to.x - centre.x);
        // The short way round.
        if (end - start > Pi)
            end -= 2 * Pi;
        else if (start - end > Pi)
            end += 2 * Pi;
        for (int k = 0; k <= ArcSteps; ++k) {
            const float t = start + (end - start) * static_cast<float>(k) / ArcSteps;
            outline.push_back({ centre.x + std::cos(t) * radius, centre.y + std::sin(t) * radius });
        }
    }
    return Polygon(outline);
}

// The toaster, seen a little from the side: its top slopes down to the right, the left slot
// behind the right one, each where the board puts the bread (44, 7) and (86, 16). Its shoulders
// are round, as a toaster's are; a box with square corners read as a grey crate.
ShapeRef ToasterBody()
{
    return RoundedPolygon({ { 10, 8 }, { 104, 18 }, { 110, 26 }, { 110, 81 }, { 102, 85 }, { 8, 85 }, { 2, 81 }, { 2, 16 } },
                          { 9, 4, 4, 4, 4, 4, 4, 9 });
}

// The slots' openings in the top, back edge then front edge; what the toaster holds rises out of
// them.
const Vec ToasterSlots[2][4] = { { { 26, 10 }, { 62, 14 }, { 62, 19 }, { 26, 15 } },
                                 { { 68, 19 }, { 104, 23 }, { 104, 28 }, { 68, 24 } } };

void Toaster(Canvas& c)
{
    // Two round feet under it.
    for (const float x : { 12.0f, 88.0f })
        c.Styled(RoundRect(x, 81, 14, 9, 3), Palette::SteelDark, 1.5f, false);
    const ShapeRef body = ToasterBody();
    c.Styled(body, Palette::SteelLight, 3.0f);
    // Chrome shines: tall streaks down the front, where a box would be flat.
    c.Fill(Intersect(Grow(body, -4.0f), RoundRect(16, 0, 7, 100, 3)), Palette::Chrome);
    c.Fill(Intersect(Grow(body, -4.0f), RoundRect(27, 0, 2.5f, 100, 1.2f)), Palette::Chrome);
    c.Fill(Intersect(Grow(body, -4.0f), RoundRect(92, 0, 4, 100, 2)), Palette::SteelMid.Lighter(0.08f));
    for (const auto& slot : ToasterSlots) {
        // A chrome lip round each dark slot, so that the two read as openings in one top.
        c.Fill(Grow(Polygon({ slot[0], slot[1], slot[2], slot[3] }), 1.5f), Palette::Chrome);
        c.Fill(Polygon({ slot[0], slot[1], slot[2], slot[3] }), Palette::Ink);
    }
    c.Fill(Intersect(body, Box(0, 60, 120, 7)), Palette::CounterRed);
    // The levers' grooves.
    c.Fill(RoundRect(8, 36, 4, 44, 2), Palette::SteelDark);
    c.Fill(RoundRect(50, 46, 4, 35, 2), Palette::SteelDark);
    // The browning dial, with its pointer.
    c.Styled(Circle(80, 73, 6), Palette::Chrome, 1.5f, false);
    c.Fill(Capsule(80, 73, 83, 68.5f, 1.0f), Palette::Ink);
}

// What the board draws over a slot's food, with its corner at (dx, dy) of the toaster: the
// toaster itself, pixel for pixel, less the room above each slot's front edge, so that food rises
// out of its slot and the two pieces of front and the body read as one toaster.
void ToasterMask(Canvas& c, float dx, float dy)
{
    c.SetView(static_cast<int32_t>(-dx), static_cast<int32_t>(-dy), 1000, 1000);
    Toaster(c);
    for (const auto& slot : ToasterSlots)
        c.Erase(Polygon({ { slot[0].x, -20 }, { slot[1].x, -20 }, slot[2], slot[3] }));
    // Only the toaster's solid inside: its soft outer edge, drawn again over itself, would darken.
    c.Erase(Subtract(Box(-20, -20, 160, 140), ToasterBody()));
    c.ResetView();
}

// The boiling pot: its mouth centred where the board puts the dish, (38, 16), the pot below it.
// The animations drawn over it keep to the same middle.
constexpr float PotMiddle = 38;
constexpr float PotRim = 18;

void Pot(Canvas& c, bool front)
{
    const ShapeRef body = RoundRect(PotMiddle - 34, PotRim, 68, 54, 12);
    if (!front) {
        c.Styled(body, Palette::SteelMid, 3.0f);
        c.Styled(Ellipse(PotMiddle, PotRim + 1, 33, 8), Palette::SteelDark, 2.0f, false);
        c.Styled(Capsule(PotMiddle - 41, PotRim + 12, PotMiddle - 35, PotRim + 12, 3.5f), Palette::Ink, 1.0f, false);
        c.Styled(Capsule(PotMiddle + 35, PotRim + 12, PotMiddle + 41, PotRim + 12, 3.5f), Palette::Ink, 1.0f, false);
        return;
    }
    // Drawn at (0, 7): the front wall below the rim, over the dish inside.
    c.Styled(Intersect(Offset(body, 0, -7), Box(0, PotRim - 7 + 6, 90, 60)), Palette::SteelMid, 3.0f);
    c.Fill(RoundRect(PotMiddle - 28, PotRim - 7 + 34, 56, 5, 2), Palette::CounterRed);
}

// The oven, laid out at its picture's own origin: the box from y 34, below the HUD where the
// upper oven stands, ending just above where the lower oven's box begins (the two stand 95
// apart); the board puts the dish at (55, 100), inside the door.
constexpr float OvenTop = 34;
constexpr float OvenBottom = 123;
constexpr float DoorTop = 38;
constexpr float DoorBottom = 122;
constexpr float DoorLeft = 6;
constexpr float DoorRight = 118;

void Oven(Canvas& c)
{
    c.Styled(RoundRect(3, OvenTop, 144, OvenBottom - OvenTop, 10), Palette::SteelLight, 3.0f);
    // The open oven: its dark inside with the grill.
    c.Fill(RoundRect(DoorLeft + 3, DoorTop + 3, DoorRight - DoorLeft - 6, DoorBottom - DoorTop - 6, 6), Palette::FloorDark);
    for (int i = 0; i < 3; ++i)
        c.Fill(Box(DoorLeft + 8, 86 + static_cast<float>(i) * 10, DoorRight - DoorLeft - 16, 2), Palette::SteelMid);
    c.Fill(RoundRect(122, OvenTop + 8, 20, 10, 4), Palette::SteelDark);
    c.Styled(Circle(132, OvenTop + 92 - 6, 5), Palette::CounterRed, 1.0f, false);
}

// The door at its opening: 0 closed, 1 open. Drawn in the oven's own coordinates shifted by
// (dx, dy), the offset of the picture that holds it.
void OvenDoor(Canvas& c, float open, float dx, float dy)
{
    const float h = (DoorBottom - DoorTop) * (1.0f - 0.9f * open);
    const float top = DoorBottom - h;
    const float lean = 18.0f * open;
    const ShapeRef door = Polygon({ { DoorLeft + lean * 0.5f, top }, { DoorRight + lean * 0.5f, top }, { DoorRight, DoorBottom },
                                    { DoorLeft, DoorBottom } });
    c.Styled(Offset(door, dx, dy), Palette::SteelMid, 2.5f);
    if (h > 40) {
        // Clear glass: the closed door is drawn over what bakes, and a pizza's power-up icons stand
        // in the middle of the window; only a light tint, a rim and two glints in the top-left
        // corner, above the icons, keep it glass.
        const ShapeRef window = Offset(RoundRect(DoorLeft + 12, top + 14, DoorRight - DoorLeft - 24, h - 30, 6), dx, dy);
        c.Erase(window);
        c.Fill(window, Palette::Ink.Mix(Palette::Carrot, 0.25f).WithAlpha(0.15f));
        c.FillBand(window, 2, 2, Palette::SteelDark.WithAlpha(0.8f));
        c.Fill(Offset(Capsule(DoorLeft + 20, top + 28, DoorLeft + 32, top + 19, 1.6f), dx, dy), Palette::White.WithAlpha(0.45f));
        c.Fill(Offset(Capsule(DoorLeft + 27, top + 30, DoorLeft + 36, top + 23, 1.0f), dx, dy), Palette::White.WithAlpha(0.35f));
    }
    c.Styled(Offset(Capsule(DoorLeft + 22 + lean * 0.4f, top + 6, DoorRight - 22 + lean * 0.4f, top + 6, 2.5f), dx, dy), Palette::Chrome,
             1.0f, false);
}

void Grill(Canvas& c, int32_t cel, bool anim)
{
    // Drawn at (20, 73) (closed) or (10, 30) (glowing), inside the oven behind its door.
    const float dy = anim ? 43 : 0;
    const float dx = anim ? 10 : 0;
    if (!anim) {
        c.Fill(RoundRect(dx - 8, dy + 2, 100, 40, 6), Palette::FloorDark);
        for (int i = 0; i < 4; ++i)
            c.Fill(Box(dx - 4, dy + 8 + static_cast<float>(i) * 9, 92, 2), Palette::SteelMid);
        return;
    }
    // The glow is drawn over what bakes on the closed grill and over a pizza's power-up icons:
    // a faint warm haze and the glowing element below them, so that both stay in sight.
    const float glow = 0.3f + 0.3f * std::sin(static_cast<float>(cel) * 0.6f);
    c.Fill(RoundRect(dx - 8, dy + 2, 100, 40, 6), Palette::Carrot.WithAlpha(0.15f * glow));
    c.Fill(RoundRect(dx - 4, dy + 30, 92, 8, 4), Palette::Carrot.WithAlpha(glow));
}

// The belt's running surface, on which its items ride, from the robot's hand to the belt's end:
// the robot's picture draws its start, and the picture at (227, 149) the rest.
constexpr float BeltTop = 150;
constexpr float BeltBottom = 164;

void BeltSurface(Canvas& c, float atX, float atY, float left, float right)
{
    c.Fill(Box(left - atX, BeltTop - atY, right - left, BeltBottom - BeltTop), Palette::SteelDark);
    c.Fill(Box(left - atX, BeltTop - atY, right - left, 2), Palette::SteelMid);
    for (float x = left + 6; x < right - 4; x += 16)
        c.Fill(Box(x - atX, BeltTop + 4 - atY, 2, BeltBottom - BeltTop - 6), Palette::FloorDark.WithAlpha(0.6f));
}

// The big serving robot: a round body with a screen face below the HUD's left plate, and its
// arm reaching to the head of the belt, where it puts each item down at (196, 146). The eyes at
// rest are part of the face; the board blinks them at (65, 32), under the plate.
void ChefTronBody(Canvas& c)
{
    c.Styled(RoundRect(30, 112, 160, 66, 24), Palette::SteelLight, 3.0f);
    c.Styled(RoundRect(46, 62, 138, 60, 22), Palette::SteelLight, 3.0f);
    c.Fill(RoundRect(58, 72, 114, 38, 12), Palette::FloorDark);
    c.Fill(RoundRect(78, 83, 16, 14, 5), Palette::Mint);
    c.Fill(RoundRect(136, 83, 16, 14, 5), Palette::Mint);
    c.Fill(RoundRect(60, 140, 110, 14, 6), Palette::CounterRed);
    c.Styled(Capsule(176, 126, 198, 132, 7), Palette::SteelMid, 3.0f);
    c.Styled(RoundRect(186, 122, 22, 16, 6), Palette::SteelLight, 3.0f);
    BeltSurface(c, 0, 0, 200, 230);
}

void BeltHead(Canvas& c)
{
    BeltSurface(c, 227, 149, 227, 614);
}

// The board blinks the robot's eyes at (65, 32), under the HUD's left plate, where nothing of
// them would show: the eyes are on the face, and the blinks draw nothing.
void ChefTronEyes(Canvas&, int32_t) {}

// The front lip of the belt, drawn at (0, 59) over its items: only where the belt runs, from
// the robot's hand to just past the end where items queue.
constexpr float BeltLipLeft = 196;
constexpr float BeltLipRight = 614;

// Items ride with their middles on the belt's line at y 146 to 150: the lip, from y 164, hides
// only the feet of the tall ones.
constexpr float BeltLipTop = 164 - 59;

void BeltLip(Canvas& c)
{
    c.Fill(RoundRect(BeltLipLeft, BeltLipTop, BeltLipRight - BeltLipLeft, 120 - BeltLipTop, 5), Palette::FloorDark);
    c.Fill(Box(BeltLipLeft + 4, BeltLipTop, BeltLipRight - BeltLipLeft - 8, 3), Palette::SteelMid);
    for (float x = BeltLipLeft + 8; x < BeltLipRight - 16; x += 20)
        c.Fill(Box(x, BeltLipTop + 7, 10, 3), Palette::SteelDark);
}

// The work table, drawn at (517, 352), its top around the point (567, 370) where it holds the
// dish: a small steel prep table, its top reaching from the picture's edge as far again past the
// point, so that a plate stands in its middle.
constexpr float TableWidth = 106;

void WorkTable(Canvas& c)
{
    c.Styled(RoundRect(8, 56, 10, 16, 3), Palette::SteelDark, 2.0f, false);
    c.Styled(RoundRect(TableWidth - 18, 56, 10, 16, 3), Palette::SteelDark, 2.0f, false);
    c.Styled(RoundRect(1, 1, TableWidth - 2, 60, 9), Palette::SteelLight, 3.0f);
    c.Fill(RoundRect(8, 7, TableWidth - 16, 38, 7), Palette::Chrome);
    c.Fill(RoundRect(6, 47, TableWidth - 12, 8, 3), Palette::CounterRed);
}

// The kitchen trash bin, its mouth at (410, 69): a steel pail with a dark liner and a pedal.
// Drawn whole at (377, 44), and its front again at (385, 47) over what falls in, which the board
// cuts off below y 84. Shapes are laid out in board points and moved to the picture's origin.
constexpr float BinMiddle = 410;
constexpr float BinRim = 64;
constexpr float BinBottom = 132;
constexpr float BinCut = 84;

ShapeRef BinBody()
{
    return Polygon({ { BinMiddle - 27, BinRim }, { BinMiddle + 27, BinRim }, { BinMiddle + 21, BinBottom - 4 },
                     { BinMiddle + 17, BinBottom }, { BinMiddle - 17, BinBottom }, { BinMiddle - 21, BinBottom - 4 } });
}

// The liner folded over the front of the rim.
ShapeRef BinLinerFold()
{
    return Intersect(Subtract(Ellipse(BinMiddle, BinRim + 1, 26, 8), Ellipse(BinMiddle, BinRim - 1, 24, 6)),
                     Box(BinMiddle - 30, BinRim, 60, 12));
}

void TrashBin(Canvas& c, float atX, float atY)
{
    const auto at = [atX, atY](ShapeRef shape) { return Offset(std::move(shape), -atX, -atY); };
    c.Styled(at(BinBody()), Palette::SteelMid, 3.0f);
    for (int i = -2; i <= 2; ++i) {
        const float top = BinMiddle + static_cast<float>(i) * 9.0f;
        const float bottom = BinMiddle + static_cast<float>(i) * 7.0f;
        c.Fill(at(Polygon({ { top - 1.2f, BinRim + 12 }, { top + 1.2f, BinRim + 12 }, { bottom + 1.0f, BinBottom - 12 },
                            { bottom - 1.0f, BinBottom - 12 } })),
               Palette::SteelDark.WithAlpha(0.6f));
    }
    c.Styled(at(RoundRect(BinMiddle - 10, BinBottom - 6, 20, 6, 2)), Palette::Ink.Lighter(0.15f), 1.0f, false);
    c.Styled(at(Ellipse(BinMiddle, BinRim, 26, 7)), Palette::SteelLight, 2.0f);
    c.Fill(at(Ellipse(BinMiddle, BinRim, 21, 4.5f)), Palette::Ink);
    c.Fill(at(BinLinerFold()), Palette::FloorDark);
}

void TrashBinFront(Canvas& c, float atX, float atY)
{
    const auto at = [atX, atY](ShapeRef shape) { return Offset(std::move(shape), -atX, -atY); };
    c.Styled(at(Intersect(BinBody(), Box(0, BinRim, 800, BinCut - BinRim))), Palette::SteelMid, 3.0f, false);
    c.Fill(at(BinLinerFold()), Palette::FloorDark);
}

// The treat tray's stand below the tray, which the board stands with its top-left corner at
// (553, 266); drawn at (508, 260).
void TrayStand(Canvas& c)
{
    const float cx = 603 - 508;
    c.Styled(RoundRect(cx - 10, 62, 20, 12, 3), Palette::SteelDark, 2.0f, false);
    c.Styled(Ellipse(cx, 74, 26, 5), Palette::SteelMid, 2.0f, false);
    c.Styled(Ellipse(cx, 60, 50, 10), Palette::SteelLight, 2.5f);
    c.Fill(Ellipse(cx, 58, 40, 6), Palette::Chrome);
}

// The dessert stand's canopy over the fudge tap and the shake mixer, drawn at (626, 208). A
// kitchen may stand it with one of the two machines, or none (the menu places it with either), so
// it names neither: a plain shelf.
void DessertCanopy(Canvas& c)
{
    // The screen's right frame starts at x 788 (162 here): the shelf ends short of it, where it
    // once ran on under the frame and off the screen.
    c.Styled(RoundRect(4, 4, 152, 46, 12), Palette::SteelLight, 3.0f);
    c.Fill(RoundRect(12, 34, 136, 8, 3), Palette::CounterRed);
}

// The fudge tap below the canopy, drawn at (666, 220) before the canopy is: it shows below y
// 262, its back reaching down behind the dish at (685, 325).
void FudgeTap(Canvas& c)
{
    const Spot cup = Local(685, 325, 666, 220);
    c.Styled(RoundRect(cup.x - 22, 60, 44, cup.y + 24 - 60, 6), Palette::SteelDark, 2.5f, false);
    c.Fill(RoundRect(cup.x - 18, 96, 36, cup.y + 12 - 96, 4), Palette::FloorDark);
    c.Styled(RoundRect(2, 20, 40, 68, 8), Palette::SteelLight, 3.0f);
    c.Styled(RoundRect(6, 50, 32, 22, 5), Palette::Fudge, 2.0f);
    c.Styled(Polygon({ { cup.x - 7, 84 }, { cup.x + 7, 84 }, { cup.x + 4, 94 }, { cup.x - 4, 94 } }), Palette::SteelMid, 2.0f, false);
}

struct TapSpec {
    const char* name;
    DrinkTap tap;
};

const RecipeTable& KitchenTable()
{
    static const RecipeTable table = [] {
        RecipeTable t;
        // Each tap's column follows from the board points of its picture and its neighbours'.
        // The cup stands at the machine's home: orange and milk (472, 101) in a picture at
        // (461, 0), cola and juice (530, 104) at (504, 0), lemon-lime and coffee (585, 99) at (533, 0).
        const Spot orangeCup = Local(472, 101, 461, 0);
        const Spot colaCup = Local(530, 104, 504, 0);
        const Spot limeCup = Local(585, 99, 533, 0);
        const TapSpec taps[] = {
            { "IMAGE_ORANGE_MACHINE", { 0, 39, orangeCup, Palette::OrangeSoda, Sign::Orange } },
            { "IMAGE_MILK_MACHINE", { 0, 39, orangeCup, Palette::DeepSky, Sign::Milk } },
            { "IMAGE_COLA_MACHINE", { 2, 46, colaCup, Palette::Cola, Sign::SodaCup } },
            { "IMAGE_OJ_MACHINE", { 2, 46, colaCup, Palette::Juice.Darker(0.05f), Sign::Juice } },
            { "IMAGE_LEMONLIME_MACHINE", { 23, 71, limeCup, Palette::LemonLime.Darker(0.1f), Sign::Lime } },
            { "IMAGE_COFFEE_MACHINE", { 23, 71, limeCup, Palette::Coffee, Sign::Coffee } },
        };
        for (const TapSpec& spec : taps) {
            const DrinkTap tap = spec.tap;
            t[spec.name] = [tap] { return Single(74, 136, "kitchen", [tap](Canvas& c) { Tap(c, tap); }); };
        }
        // The spouts' mouths, in front of the cup: each nozzle picture stands at its own point.
        struct NozzleSpec {
            const char* name;
            float atX;
            float homeX;
            float homeY;
            Paint colour;
        };
        const NozzleSpec nozzles[] = {
            { "IMAGE_ORANGE_NOZZLE", 459, 472, 101, Palette::OrangeSoda }, { "IMAGE_MILK_NOZZLE", 460, 472, 101, Palette::Milk },
            { "IMAGE_COLA_NOZZLE", 506, 530, 104, Palette::Cola },         { "IMAGE_OJ_NOZZLE", 506, 530, 104, Palette::Juice },
            { "IMAGE_LEMONLIME_NOZZLE", 549, 585, 99, Palette::LemonLime }, { "IMAGE_COFFEE_NOZZLE", 549, 585, 99, Palette::Coffee },
        };
        for (const NozzleSpec& n : nozzles) {
            const Spot tip = Local(n.homeX, n.homeY - SpoutAboveCup, n.atX, 0);
            const Paint colour = n.colour;
            t[n.name] = [tip, colour] { return Single(48, 72, "kitchen", [tip, colour](Canvas& c) { Nozzle(c, tip, colour); }); };
        }
        // The fryers' bodies also make the cereals and the soups at their places, so they carry no
        // sign; the baskets and the pouring pictures show what each makes.
        struct FryerSpec {
            const char* name;
            float atX;
            float left;
            float right;
            Spot cup;
            Paint accent;
        };
        const FryerSpec fryers[] = {
            { "IMAGE_ONIONRING_MACHINE", 221, 2, 38, Local(234, 101, 221, 0), Palette::Toast },
            { "IMAGE_FRENCHFRY_MACHINE", 247, 20, 64, Local(287, 101, 247, 0), Palette::CounterRed },
            { "IMAGE_CURLYFRY_MACHINE", 289, 30, 84, Local(342, 96, 289, 0), Palette::Carrot },
        };
        for (const FryerSpec& f : fryers) {
            const FryerSpec spec = f;
            t[spec.name] = [spec] { return Single(90, 132, "kitchen", [spec](Canvas& c) { Fryer(c, spec.left, spec.right, spec.cup, spec.accent); }); };
        }
        // Each basket keeps inside its fryer's body as the board places the two: the body spans
        // its picture's point plus its left and right (as above), less the cage's point.
        const std::pair<const char*, FryerCage> cages[] = {
            { "ONIONRINGS", { 16, 31, 221 + 2 - 209, 221 + 38 - 209, FrySign::Rings } },
            { "FRIES", { 8, 40, 247 + 20 - 262, 247 + 64 - 262, FrySign::Fries } },
            { "CURLYFRIES", { 9, 48, 289 + 30 - 313, 289 + 84 - 313, FrySign::Curly } },
        };
        for (const auto& [kind, spec] : cages) {
            const FryerCage cage = spec;
            t[std::string("IMAGE_CAGEBACK_") + kind] = [cage] { return Single(60, 90, "kitchen", [cage](Canvas& c) { Cage(c, false, cage); }); };
            t[std::string("IMAGE_CAGE_") + kind] = [cage] { return Single(60, 90, "kitchen", [cage](Canvas& c) { Cage(c, true, cage); }); };
        }
        // The ice-cream taps stand below the HUD's right plate: vanilla at (638, 32) with its cup
        // at (643, 142), chocolate at (677, 35) with (698, 150), strawberry at (729, 36) with
        // (765, 150); the tank fills the gap above the two on the right.
        // Each tap's knob is on its head: (650, 73), (690, 92) and (752, 92); each sign stands
        // clear of its knob.
        // The vanilla tap stands left of the drum, so its pipe bends into the drum's end.
        t["IMAGE_VANILLA_MACHINE"] = [] { return Single(74, 150, "kitchen", [](Canvas& c) {
            SoftServe(c, 3, 37, Local(643, 142, 638, 32), Palette::Vanilla.Darker(0.2f), Sign::Vanilla, Local(662, 96, 638, 32), 638, 32,
                      { 670 - 638, true });
        }); };
        t["IMAGE_CHOCOLATE_MACHINE"] = [] { return Single(74, 150, "kitchen", [](Canvas& c) {
            SoftServe(c, 6, 48, Local(698, 150, 677, 35), Palette::Chocolate, Sign::Chocolate, Local(711, 100, 677, 35), 677, 35,
                      { 712 - 677, false });
        }); };
        t["IMAGE_STRAWBERRY_MACHINE"] = [] { return Single(74, 150, "kitchen", [](Canvas& c) {
            SoftServe(c, 11, 57, Local(765, 150, 729, 36), Palette::Strawberry.Darker(0.1f), Sign::Strawberry, Local(772, 100, 729, 36), 729, 36,
                      { 774 - 729, false });
        }); };
        t["IMAGE_ICECREAM_TANK"] = [] { return Single(124, 88, "kitchen", IceCreamTank); };
        // The condiments stand in a row below the belt on the left, each dispenser above the dish
        // the board stands at its home: ketchup, syrup and gravy (142, 347) in a picture at
        // (59, 238), mustard and whipped cream (69, 367) at (0, 257), ranch (215, 342) at (174, 233).
        struct DispenserSpec {
            const char* name;
            float atX;
            float atY;
            float homeX;
            float homeY;
            Paint accent;
            Sign sign;
        };
        const DispenserSpec dispensers[] = {
            { "IMAGE_KETCHUP_MACHINE", 59, 238, 142, 347, Palette::Tomato, Sign::Tomato },
            // Syrup and gravy share this body, so it names neither.
            { "IMAGE_SYRUP_MACHINE", 59, 238, 142, 347, Palette::Syrup, Sign::None },
            { "IMAGE_MUSTARD_MACHINE", 0, 257, 69, 367, Palette::Cheese.Darker(0.1f), Sign::Mustard },
            { "IMAGE_WHIPCREAM_MACHINE", 0, 257, 69, 367, Palette::SteelMid, Sign::Whip },
            { "IMAGE_RANCH_MACHINE", 174, 233, 215, 342, Palette::Vanilla.Darker(0.2f), Sign::Ranch },
        };
        for (const DispenserSpec& d : dispensers) {
            const DispenserSpec spec = d;
            const Spot dish = Local(spec.homeX, spec.homeY, spec.atX, spec.atY);
            t[spec.name] = [spec, dish] { return Single(130, 110, "kitchen", [spec, dish](Canvas& c) {
                Dispenser(c, dish.x - 28, dish.x + 28, dish.y - 70, dish, spec.accent, spec.sign);
            }); };
        }
        t["IMAGE_HOTFUDGEMACHINE"] = [] { return Single(80, 110, "kitchen", FudgeTap); };
        t["IMAGE_SHAKEANDHOTFUDGEBASE"] = [] { return Single(180, 54, "kitchen", DessertCanopy); };
        t["IMAGE_SNACKTRAY_BASE"] = [] { return Single(150, 81, "kitchen", TrayStand); };
        t["IMAGE_CONVEYOR_WORKTABLE"] = [] { return Single(static_cast<int32_t>(TableWidth), 74, "kitchen", WorkTable); };
        t["IMAGE_MACHINE_BUTTON_UP"] = [] { return Single(28, 20, "kitchen", [](Canvas& c) {
            c.Styled(RoundRect(2, 2, 24, 14, 5), Palette::CounterRed, 1.5f);
        }); };
        t["IMAGE_MACHINE_BUTTON_DOWN"] = [] { return Single(28, 20, "kitchen", [](Canvas& c) {
            c.Styled(RoundRect(2, 5, 24, 12, 5), Palette::CounterRed.Darker(0.1f), 1.5f, false);
        }); };
        // The toaster's corner is its home less (60, 13); the masks stand at (7, 3) and (51, 13).
        t["IMAGE_TOASTER"] = [] { return Single(112, 92, "kitchen", Toaster); };
        t["IMAGE_TOASTER_MASK_LEFT"] = [] { return Single(56, 92, "kitchen", [](Canvas& c) { ToasterMask(c, 7, 3); }); };
        t["IMAGE_TOASTER_MASK_RIGHT"] = [] { return Single(60, 82, "kitchen", [](Canvas& c) { ToasterMask(c, 51, 13); }); };
        // A red lever handle across its groove: down while the toaster works, up when the food is
        // done, which a player sees from across the kitchen.
        t["IMAGE_TOASTER_KNOB"] = [] { return Single(16, 16, "kitchen", [](Canvas& c) { c.Styled(RoundRect(1, 4.5f, 14, 7, 3), Palette::CounterRed, 1.5f); }); };
        t["IMAGE_TOASTER_SHADOW"] = [] { return Single(120, 40, "kitchen", [](Canvas& c) { Shadow(c, 50, 32, 50, 6, false); }, CheckGrey); };
        t["IMAGE_TOASTER_BOLT"] = [] { return Strip(20, 28, 2, false, "kitchen", Bolt); };
        t["IMAGE_BOILINGPOT"] = [] { return Single(80, 80, "kitchen", [](Canvas& c) { Pot(c, false); }); };
        t["IMAGE_BOILINGPOT_FRONT"] = [] { return Single(80, 76, "kitchen", [](Canvas& c) { Pot(c, true); }); };
        // Four rows on the pot's front, drawn at (18, 50): one more lit for each third of the boil.
        t["IMAGE_BOILINGPOT_LIGHTS"] = [] { return Strip(40, 5, 4, true, "kitchen", [](Canvas& c, int32_t) {
            c.Styled(RoundRect(PotMiddle - 18 - 8, 0.5f, 16, 4, 2), Palette::GoodGreen.Lighter(0.1f), 1.0f, false);
        }); };
        t["IMAGE_BOILINGPOT_BOLT"] = [] { return Strip(20, 28, 2, false, "kitchen", Bolt); };
        t["IMAGE_OVEN"] = [] { return Single(150, 130, "kitchen", Oven); };
        // Below the lower oven's box, drawn at (-1, 107).
        t["IMAGE_OVEN_FEET"] = [] { return Single(152, 38, "kitchen", [](Canvas& c) {
            c.Styled(RoundRect(16, 20, 20, 14, 4), Palette::Ink.Lighter(0.1f), 1.0f, false);
            c.Styled(RoundRect(118, 20, 20, 14, 4), Palette::Ink.Lighter(0.1f), 1.0f, false);
        }); };
        // A column of four on the oven's right panel, drawn at (123, 42): the lowest lights first.
        t["IMAGE_OVEN_LIGHTS"] = [] { return Strip(24, 10, 4, true, "kitchen", [](Canvas& c, int32_t) {
            c.Styled(Circle(9, 5, 3), Palette::GoodGreen.Lighter(0.1f), 1.0f, false);
        }); };
        t["IMAGE_OVENDOOR_CLOSED"] = [] { return Single(120, 100, "kitchen", [](Canvas& c) { OvenDoor(c, 0.0f, -3, -25); }); };
        t["IMAGE_OVENDOOR_OPEN"] = [] { return Single(150, 48, "kitchen", [](Canvas& c) { OvenDoor(c, 1.0f, 30, -82); }); };
        t["IMAGE_OVENDOOR_ANIM"] = [] { return Strip(164, 100, 8, true, "kitchen", [](Canvas& c, int32_t cel) {
            OvenDoor(c, static_cast<float>(cel) / 7.0f, 40, -32);
        }); };
        t["IMAGE_OVENGRILL_CLOSED"] = [] { return Single(100, 48, "kitchen", [](Canvas& c) { Grill(c, 0, false); }); };
        t["IMAGE_OVENANIM_GRILL"] = [] { return Strip(110, 90, 11, true, "kitchen", [](Canvas& c, int32_t cel) { Grill(c, cel, true); }); };
        t["IMAGE_OVEN_SHADOW"] = [] { return Single(200, 40, "kitchen", [](Canvas& c) { Shadow(c, 100, 26, 85, 8, false); }, CheckGrey); };
        t["IMAGE_OVEN_BOLT"] = [] { return Strip(20, 28, 2, false, "kitchen", Bolt); };
        // The glow's outline around the oven's box, drawn at (-18, 27) from its origin.
        t["IMAGE_OVEN_HILITE"] = [] { return Single(170, 110, "kitchen", [](Canvas& c) {
            c.Fill(Subtract(RoundRect(18, 3, 150, OvenBottom - OvenTop + 6, 12), RoundRect(22, 7, 142, OvenBottom - OvenTop - 2, 9)),
                   Palette::White.WithAlpha(0.8f));
        }); };
        t["IMAGE_CHEFTRON_LEFT"] = [] { return Single(230, 190, "kitchen", ChefTronBody); };
        t["IMAGE_CHEFTRON_RIGHT"] = [] { return Single(390, 20, "kitchen", BeltHead); };
        t["IMAGE_CHEFTRON_MASK"] = [] { return Single(800, 120, "kitchen", BeltLip); };
        t["IMAGE_CHEFTRONEYES"] = [] { return Strip(40, 16, 5, true, "kitchen", ChefTronEyes); };
        // The trash bin: whole at (377, 44), its front again at (385, 47). Nothing stands at
        // (191, 133), where the left part of a recycler could.
        t["IMAGE_RECYCLER_RIGHT"] = [] { return Single(66, 96, "kitchen", [](Canvas& c) { TrashBin(c, 377, 44); }); };
        t["IMAGE_RECYCLER_LEFT"] = [] { return Single(60, 100, "kitchen", [](Canvas&) {}); };
        t["IMAGE_RECYCLERTOP"] = [] { return Single(56, 40, "kitchen", [](Canvas& c) { TrashBinFront(c, 385, 47); }); };
        // Shown by the board beside the robot while a thrown item is recycled: nothing of ours.
        for (int n = 1; n <= 2; ++n)
            t["IMAGE_RECYCLER_BURG" + std::to_string(n)] = [] { return Single(40, 30, "kitchen", [](Canvas&) {}); };
        // Shadows drawn through the level's shadow colour: each under its station's foot.
        struct ShadowSpec {
            const char* name;
            int w;
            int h;
        };
        const ShadowSpec shadows[] = {
            { "IMAGE_CHEFTRON_SHADOW", 240, 40 },         { "IMAGE_KETCHUP_MACHINE_SHADOW", 80, 24 },
            { "IMAGE_MUSTARD_MACHINE_SHADOW", 80, 24 },   { "IMAGE_RANCH_MACHINE_SHADOW", 80, 24 },
            { "IMAGE_LEMONLIME_MACHINE_SHADOW", 80, 24 }, { "IMAGE_STRAWBERRY_MACHINE_SHADOW", 80, 24 },
        };
        for (const ShadowSpec& s : shadows) {
            const int w = s.w;
            const int h = s.h;
            t[s.name] = [w, h] { return Single(w, h, "kitchen", [w, h](Canvas& c) {
                Shadow(c, static_cast<float>(w) / 2, static_cast<float>(h) / 2, static_cast<float>(w) / 2 - 1, static_cast<float>(h) / 2 - 1, false);
            }, CheckGrey); };
        }
        // The board draws these at points away from their stations' feet: a fryer's at the top of
        // the board, a tap's beside its neighbour. Each picture reaches from its point to the foot
        // (the span and lowest row of what the station shows, at its home), where the ellipse lies
        // a little right of the middle, as the light falls from the top left; the rest is clear.
        // The vanilla and chocolate taps' points lie right of their feet, under the next tap, so
        // those two cast none.
        struct CastSpec {
            const char* name;
            float atX;
            float atY;
            float footLeft;
            float footRight;
            float footY;
        };
        const CastSpec cast[] = {
            { "IMAGE_ONIONRING_MACHINE_SHADOW", 173, 0, 212, 261, 131 },
            { "IMAGE_FRENCHFRY_MACHINE_SHADOW", 196, 0, 264, 313, 131 },
            { "IMAGE_CURLYFRY_MACHINE_SHADOW", 212, 0, 316, 375, 126 },
            { "IMAGE_ORANGE_MACHINE_SHADOW", 484, 120, 448, 502, 131 },
            { "IMAGE_COLA_MACHINE_SHADOW", 443, 134, 504, 556, 134 },
            { "IMAGE_ICECREAM_TANK_SHADOW", 758, 52, 678, 797, 70 },
        };
        for (const CastSpec& spec : cast) {
            constexpr float Depth = 6;
            constexpr float Margin = 3;
            const float centre = (spec.footLeft + spec.footRight) / 2 + 4;
            const float right = spec.footRight + 4;
            const float left = std::max(spec.footLeft, spec.atX + Margin);
            const float cx = (std::max(left, centre - (right - centre)) + right) / 2 - spec.atX;
            const float rx = right - spec.atX - cx;
            const float cy = spec.footY - 2 - spec.atY;
            const int w = static_cast<int>(std::ceil(cx + rx + Margin));
            const int h = static_cast<int>(std::ceil(cy + Depth + Margin));
            t[spec.name] = [w, h, cx, cy, rx] { return Single(w, h, "kitchen", [cx, cy, rx](Canvas& c) {
                Shadow(c, cx, cy, rx, Depth, false);
            }, CheckGrey); };
        }
        for (const char* name : { "IMAGE_VANILLA_MACHINE_SHADOW", "IMAGE_CHOCOLATE_MACHINE_SHADOW" })
            t[name] = [] { return Single(2, 2, "kitchen", [](Canvas&) {}, CheckGrey); };
        // Under the table's legs, drawn at (504, 416).
        t["IMAGE_WORKSTATION_SHADOW"] = [] { return Single(160, 20, "kitchen", [](Canvas& c) { Shadow(c, 75, 8, 68, 7, false); }, CheckGrey); };
        // Under the bin, drawn at (168, 104).
        t["IMAGE_RECYCLER_SHADOW"] = [] { return Single(280, 40, "kitchen", [](Canvas& c) { Shadow(c, 242, 28, 30, 6, false); }, CheckGrey); };
        // The dessert stand's shadow, drawn plainly (not through the tint) at (624, 343) under its trays.
        t["IMAGE_TOPPINGSTATION_SHADOW"] = [] { return Single(150, 32, "kitchen", [](Canvas& c) { Shadow(c, 88, 18, 60, 8, true); }); };
        t["IMAGE_HOTFUDGE_PLAFORM_SHADOW"] = [] { return Single(80, 40, "kitchen", [](Canvas& c) { Shadow(c, 33, 32, 30, 6, true); }); };
        t["IMAGE_SHAKE_PLATFORM_SHADOW"] = [] { return Single(80, 40, "kitchen", [](Canvas& c) { Shadow(c, 29, 30, 30, 6, true); }); };
        // Each drip tray lies at the foot of the cup its machine fills: the picture's point of the
        // machine's home, 22 pixels lower. The stage lights shine on the tray's front below it.
        struct TraySpec {
            const char* kind;
            Spot home;
            Paint accent;
            // Each as wide as its neighbours leave room for.
            float halfWidth;
        };
        const TraySpec trays[] = {
            { "CHOCOLATE", Local(698, 150, 675, 143), Palette::Chocolate, 26 },  { "COLA", Local(530, 104, 509, 99), Palette::Cola, 25 },
            { "CURLYFRIES", Local(342, 96, 316, 93), Palette::Carrot, 22 },      { "FRIES", Local(287, 101, 267, 97), Palette::CounterRed, 22 },
            { "HOTFUDGE", Local(685, 325, 652, 317), Palette::Fudge, 26 },       { "KETCHUP", Local(142, 347, 118, 339), Palette::Tomato, 28 },
            { "LIME", Local(585, 99, 564, 96), Palette::LemonLime, 25 },         { "MUSTARD", Local(69, 367, 42, 360), Palette::Cheese, 28 },
            { "ONIONRING", Local(234, 101, 212, 97), Palette::Toast, 22 },       { "ORANGE", Local(472, 101, 448, 96), Palette::OrangeSoda, 25 },
            { "RANCH", Local(215, 342, 191, 334), Palette::Vanilla, 28 },        { "SHAKE", Local(739, 339, 710, 333), Palette::Strawberry, 26 },
            { "STRAWBERRY", Local(765, 150, 737, 143), Palette::Strawberry, 26 }, { "VANILLA", Local(643, 142, 617, 136), Palette::Vanilla, 26 },
        };
        for (const TraySpec& tray : trays) {
            const Paint accent = tray.accent;
            const Spot foot { tray.home.x, tray.home.y + 22 };
            const float halfWidth = tray.halfWidth;
            t[std::string("IMAGE_PLATFORM_") + tray.kind] = [accent, foot, halfWidth] { return Strip(60, 40, 3, true, "kitchen", [accent, foot, halfWidth](Canvas& c, int32_t cel) {
                DripTray(c, cel, accent, foot, halfWidth);
            }); };
        }
        // The stage lights: the pictures are shared by machines at slightly different offsets
        // (the cola's by the fries, the orange's by the onion rings, the lime's by the curly
        // fries), so each row sits at the middle of its users, on the tray's front below the cup.
        struct LightSpec {
            const char* kind;
            // The users' homes less the picture's point.
            Spot home;
        };
        const LightSpec lights[] = {
            { "CHOCOLATE", { 22, -1 } }, { "COLA", { 18, -3 } },  { "CURLYFRIES", { 19, -3 } }, { "FRIES", { 18, -4 } },
            { "HOTFUDGE", { 31, -2 } },  { "KETCHUP", { 18, -4 } }, { "LIME", { 16, -3 } },     { "MUSTARD", { 15, -4 } },
            { "ONIONRING", { 22, -3 } }, { "ORANGE", { 22, -3 } }, { "RANCH", { 20, -4 } },     { "SHAKE", { 28, -4 } },
            { "STRAWBERRY", { 22, -2 } }, { "VANILLA", { 25, 0 } },
        };
        for (const LightSpec& light : lights) {
            const Spot middle { light.home.x, light.home.y + 26 };
            t[std::string("IMAGE_PLATFORMLIGHT_") + light.kind] = [middle] { return Strip(60, 32, 4, true, "kitchen", [middle](Canvas& c, int32_t stage) {
                StageLights(c, stage, middle);
            }); };
        }
        return t;
    }();
    return table;
}

} // namespace

bool FindKitchenRecipe(const std::string& name, ImageRecipe& recipe)
{
    return FindInTable(KitchenTable(), name, recipe);
}

} // namespace Vorn::datagen
