// Containers and what fills them: cups, side boxes, sundae cups, bowls, mugs, glasses and plates,
// the drinks and desserts served in them, their front and back layers, liquid layers, and the
// filling, melting and pouring strips drawn over them.
#include "tools/datagen/ArtFood.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Vorn::datagen {

namespace {

// The mug's red band.
constexpr float MugBand = 27.0f;

float W(const Size2& size)
{
    return static_cast<float>(size.w);
}

float H(const Size2& size)
{
    return static_cast<float>(size.h);
}

CupRows RowsOf(const Size2& cup)
{
    if (cup.w == LargeCup.w && cup.h == LargeCup.h)
        return LargeCupRows;
    if (cup.w == SmallCup.w && cup.h == SmallCup.h)
        return SmallCupRows;
    return {0.0f, H(cup)};
}

// What a cup shows above its rim (a lid, a straw, a heap of shake) rises from the top of its rows.
float CupTop(const Size2& cup)
{
    return RowsOf(cup).top;
}

float CupBottom(const Size2& cup)
{
    return RowsOf(cup).bottom;
}

// The height above the rim that a lid or a shake may take.
float Headroom(const Size2& cup)
{
    return (CupBottom(cup) - CupTop(cup)) * 0.14f;
}

float Rim(const Size2& cup)
{
    return CupTop(cup) + Headroom(cup);
}

} // namespace

ShapeRef CupShape(const Size2& size)
{
    const float rim = Rim(size);
    const float bottom = CupBottom(size) - 2.5f;
    return Polygon({{2.5f, rim}, {W(size) - 2.5f, rim}, {W(size) * 0.84f, bottom}, {W(size) * 0.16f, bottom}});
}

ShapeRef CupLiquid(const Size2& size, float level)
{
    const float rim = Rim(size);
    const float surface = rim + (1.0f - level) * (CupBottom(size) - rim - 3.0f);
    return Intersect(Grow(CupShape(size), -2.0f), Box(0, surface, W(size), H(size)));
}

ShapeRef SideBoxShape(const Size2& size)
{
    const float top = H(size) * SideBoxTop;
    return Polygon({{2.5f, top}, {W(size) - 2.5f, top}, {W(size) * 0.82f, H(size) - 2.5f}, {W(size) * 0.18f, H(size) - 2.5f}});
}

ShapeRef SundaeCupShape(const Size2& size)
{
    const float top = H(size) * 0.45f;
    return Union(Intersect(Ellipse(W(size) / 2, top, W(size) / 2 - 2.5f, H(size) * 0.42f), Box(0, top, W(size), H(size))),
                 Ellipse(W(size) / 2, top, W(size) / 2 - 2.5f, 4.0f));
}

ShapeRef BowlShape(const Size2& size)
{
    const float rim = H(size) * 0.3f;
    return Union(Intersect(Ellipse(W(size) / 2, rim, W(size) / 2 - 2.5f, H(size) - rim - 2.5f), Box(0, rim, W(size), H(size))),
                 BowlOpening(size));
}

// The opening is seen a little from above, so that what is in the bowl shows.
ShapeRef BowlOpening(const Size2& size)
{
    return Ellipse(W(size) / 2, H(size) * 0.3f, W(size) / 2 - 2.5f, H(size) * 0.25f);
}

// A mug seen a little from above, so that what is in it shows: the rim is a wide ellipse over the
// body.
float MugRimY(const Size2& size)
{
    return H(size) * 0.24f;
}

ShapeRef MugShape(const Size2& size)
{
    const float body = W(size) * 0.74f;
    return Union({RoundRect(2.5f, MugRimY(size), body, H(size) - 2.5f - MugRimY(size), 6.0f),
                  Ellipse(2.5f + body / 2, MugRimY(size), body / 2, 8.0f), Ring(body, H(size) * 0.56f, H(size) * 0.2f, H(size) * 0.1f)});
}

ShapeRef MugOpening(const Size2& size)
{
    const float body = W(size) * 0.74f;
    return Ellipse(2.5f + body / 2, MugRimY(size), body / 2 - 2.5f, 6.0f);
}

ShapeRef GlassShape(const Size2& size)
{
    return Polygon({{3, 3}, {W(size) - 3, 3}, {W(size) - 5.5f, H(size) - 2.5f}, {5.5f, H(size) - 2.5f}});
}

// Cold drinks come in clear cups, so that the drink's colour and a soda's bubbles show through
// the front piece that is drawn over them. The red stripe and the light rim keep a grey copy
// readable as a cup.
void ClearCup(Canvas& canvas, const Size2& size, const Paint& drink)
{
    const ShapeRef body = CupShape(size);
    canvas.Fill(body, Palette::White.WithAlpha(0.45f));
    if (drink.a > 0.0f)
        canvas.Fill(CupLiquid(size, 0.85f), drink);
    const float rows = CupBottom(size) - CupTop(size);
    canvas.Fill(Intersect(Grow(body, -2.0f), Box(0, CupTop(size) + rows * 0.34f, W(size), rows * 0.06f)), Palette::CupStripe);
    canvas.Fill(Subtract(body, Grow(body, -1.5f)), Palette::Ink);
    canvas.Styled(Ellipse(W(size) / 2, Rim(size), W(size) / 2 - 2.5f, 3.5f), Palette::CupPaper.WithAlpha(0.6f), 1.5f,
                  false);
}

// The front of a clear cup: the outline, the near half of the rim and a faint sheen; transparent
// elsewhere.
void ClearCupFront(Canvas& canvas, const Size2& size)
{
    const ShapeRef body = CupShape(size);
    canvas.Fill(Subtract(body, Grow(body, -1.5f)), Palette::Ink);
    canvas.Fill(Intersect(Grow(body, -2.0f), Box(W(size) * 0.22f, 0, W(size) * 0.1f, H(size))),
                Palette::White.WithAlpha(0.35f));
    const float top = Rim(size);
    const ShapeRef rim = Subtract(Ellipse(W(size) / 2, top, W(size) / 2 - 1.5f, 4.5f),
                                  Ellipse(W(size) / 2, top - 1.0f, W(size) / 2 - 3.5f, 3.0f));
    canvas.Fill(Intersect(rim, Box(0, top, W(size), 6)), Palette::CupPaper);
}

void LidAndStraw(Canvas& canvas, const Size2& size, bool dome)
{
    const float top = Rim(size);
    canvas.Styled(Capsule(W(size) * 0.58f, top - 2, W(size) * 0.72f, CupTop(size) + 1.5f, 2.0f), Palette::CounterRed, 1.5f, false);
    if (dome)
        canvas.Styled(Intersect(Ellipse(W(size) / 2, top, W(size) / 2 - 3, Headroom(size) * 0.9f), Box(0, 0, W(size), top + 1)),
                      Palette::White.WithAlpha(0.9f), 1.5f, false);
    canvas.Styled(Ellipse(W(size) / 2, top, W(size) / 2 - 1.5f, 3.5f), Palette::White, 2.0f, false);
}

void Scoop(Canvas& canvas, float cx, float baseY, float r, const Paint& flavour)
{
    const ShapeRef scoop = Union(Circle(cx, baseY - r * 0.7f, r),
                                 Union({Circle(cx - r * 0.7f, baseY - r * 0.15f, r * 0.4f), Circle(cx, baseY - r * 0.05f, r * 0.42f),
                                        Circle(cx + r * 0.7f, baseY - r * 0.15f, r * 0.4f)}));
    canvas.Styled(scoop, flavour, 2.0f);
}

// A diner plate: a broad grey rim with a teal line round it, so that the plate shows round the food
// on it even in a white order bubble.
void Plate(Canvas& canvas, float w, float h)
{
    canvas.Styled(Ellipse(w / 2, h / 2, w / 2 - 2.5f, h / 2 - 2.5f), Palette::Plate, 2.0f, false);
    canvas.Fill(Subtract(Ellipse(w / 2, h / 2, w / 2 - 3.5f, h / 2 - 3.5f), Ellipse(w / 2, h / 2 + 1, w / 2 - 15, h / 2 - 10)),
                Palette::PlateRim);
    canvas.Fill(Subtract(Ellipse(w / 2, h / 2 + 0.5f, w / 2 - 7.5f, h / 2 - 5.5f), Ellipse(w / 2, h / 2 + 0.5f, w / 2 - 9.5f, h / 2 - 7.0f)),
                Palette::Teal);
}

void FilledBowl(Canvas& canvas, const Size2& size, const Paint& contents, bool back)
{
    canvas.Styled(BowlShape(size), Palette::BowlFill, 2.0f);
    if (back)
        canvas.Fill(Grow(BowlOpening(size), -1.5f), Palette::BowlFill.Darker(0.12f));
    if (contents.a > 0.0f)
        canvas.Fill(Grow(BowlOpening(size), -3.0f), contents);
}

ShapeRef CurlyFry(float x, float y, float length, float angle, float radius)
{
    // A coil seen from the side: the strand loops over itself as it runs along, as a pulled-out
    // spring does, so that it shows round loops where a fry is a straight stick.
    const float loop = radius * 2.8f;
    const float run = std::max(0.0f, length - 2.0f * loop);
    const float turns = std::max(1.0f, run / (radius * 4.2f));
    const int steps = static_cast<int>(turns * 14.0f);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    std::vector<Vec> coil;
    for (int k = 0; k <= steps; ++k) {
        const float u = static_cast<float>(k) / static_cast<float>(steps);
        const float t = u * turns * 2.0f * Pi;
        const float along = (u - 0.5f) * run - loop * std::sin(t);
        const float across = loop * std::cos(t);
        coil.push_back({x + along * c - across * s, y + along * s + across * c});
    }
    return Polyline(coil, radius);
}

void OnionRing(Canvas& canvas, float x, float y, float radius)
{
    // What lies behind shows through the hole under a light tint, so that a click on the hole
    // still takes the food.
    const ShapeRef hole = Circle(x, y, radius * 0.55f);
    canvas.Styled(Subtract(Circle(x, y, radius), hole), OnionRingColour, 1.5f, false);
    canvas.Fill(hole, Palette::Ink.WithAlpha(0.3f));
}

void Scatter(Canvas& canvas, const std::string& seed, float cx, float cy, float rx, float ry, int32_t count,
             const std::function<void(Canvas&, float, float, Random&)>& piece)
{
    Random random(seed);
    for (int32_t i = 0; i < count; ++i) {
        // Golden-angle spiral keeps the pieces spread; the random part keeps it from looking set.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float angle = static_cast<float>(i) * 2.39996f + random.Range(-0.3f, 0.3f);
        const float radius = std::sqrt(t) * 0.9f;
        piece(canvas, cx + std::cos(angle) * rx * radius, cy + std::sin(angle) * ry * radius, random);
    }
}

namespace {

Paint FlavourColour(const std::string& flavour)
{
    if (flavour == "Chocolate" || flavour == "CHOCOLATE")
        return Palette::Chocolate;
    if (flavour == "Strawberry" || flavour == "STRAWBERRY")
        return Palette::Strawberry;
    return Palette::Vanilla;
}

Paint DrinkColour(const std::string& drink)
{
    if (drink == "Cola" || drink == "COLA")
        return Palette::Cola;
    if (drink == "OrangeSoda" || drink == "ORANGE")
        return Palette::OrangeSoda;
    return Palette::LemonLime;
}

// A shake is creamier, so paler, than the ice cream it is mixed from.
Paint ShakeColour(const Paint& flavour)
{
    return flavour.Mix(Palette::Vanilla, 0.22f);
}

// A finished shake: thick shake piled above the rim under a clear dome, and a fat striped straw,
// where a soda has a flat lid and a thin straw.
void ShakeTop(Canvas& canvas, const Size2& size, const Paint& shake)
{
    const float top = Rim(size);
    const float head = Headroom(size);
    const float above = CupTop(size);
    const float w = W(size);
    const ShapeRef swirl = Union(Intersect(Ellipse(w / 2, top + 1, w / 2 - 4, head * 0.95f), Box(0, 0, w, top + 1)),
                                 Ellipse(w / 2, top + 0.5f, w / 2 - 3, 3.0f));
    canvas.Styled(swirl, shake.Lighter(0.08f), 1.5f, false);
    canvas.Fill(Capsule(w * 0.3f, above + head * 0.55f, w * 0.55f, above + head * 0.4f, 0.9f), shake.Lighter(0.22f));
    canvas.Fill(Subtract(Ellipse(w / 2, top + 1, w / 2 - 2.5f, head + 0.5f), Ellipse(w / 2, top + 1, w / 2 - 3.7f, head - 0.7f)),
                Palette::White.WithAlpha(0.55f));
    const ShapeRef straw = Capsule(w * 0.64f, top - 1, w * 0.74f, above + 2.6f, 2.4f);
    canvas.Styled(straw, Palette::White, 1.5f, false);
    canvas.Fill(Intersect(straw, Box(0, above + head * 0.3f, w, head * 0.25f)), Palette::CounterRed);
}

// A scoop sitting in a cup's opening, cut off at the top of the cup's rows as a tall scoop is at
// the top of the large cup's picture.
void ScoopInCup(Canvas& canvas, const Size2& cup, float sink, float radius, const Paint& flavour)
{
    const auto top = static_cast<int32_t>(CupTop(cup));
    canvas.SetView(0, top, cup.w, cup.h - top);
    Scoop(canvas, W(cup) / 2, Rim(cup) - static_cast<float>(top) + sink, radius, flavour);
    canvas.ResetView();
}

Size2 CupFor(const std::string& sizeWord)
{
    return sizeWord == "Large" || sizeWord == "LG" ? LargeCup : SmallCup;
}

float OnionRingRadius(const Size2& box)
{
    return W(box) * 0.27f;
}

void Fries(Canvas& canvas, const Size2& box, const std::string& kind, float level)
{
    const float w = W(box);
    const float top = H(box) * SideBoxTop;
    const float rise = (1.0f - level) * top;
    Random random(kind + std::to_string(box.w));
    if (kind == "OnionRings") {
        // Big round rings of tan batter standing side by side in the box, their holes open: O
        // shapes, where fries are yellow sticks and curly fries tall orange springs. A third ring
        // leans on the full box's front (SideBox).
        const float r = OnionRingRadius(box);
        const Vec rings[] = {{w * 0.3f, top - r * 0.35f + rise}, {w * 0.7f, top - r * 0.55f + rise}};
        for (const Vec& at : rings)
            OnionRing(canvas, at.x, at.y, r);
        return;
    }
    if (kind == "CurlyFries") {
        // Four springs of seasoned potato leaning out of the box, standing well above its rim.
        for (int i = 0; i < 4; ++i) {
            const float x = w * (0.2f + 0.2f * static_cast<float>(i));
            const float tip = 2.5f + static_cast<float>(i % 2) * 3.0f + random.Range(0, 1.5f) + rise;
            const float length = top + 5 - tip;
            const float lean = (static_cast<float>(i) - 1.5f) * 0.1f;
            canvas.Styled(CurlyFry(x, tip + length / 2, length, Pi / 2 + lean, 1.5f), CurlyFryColour, 1.0f, false);
        }
        return;
    }
    for (int i = 0; i < 7; ++i) {
        const float x = 6.0f + (w - 12.0f) * static_cast<float>(i) / 6.0f;
        const float tip = 3.0f + random.Range(0, 6) + rise;
        canvas.Styled(Capsule(x, top + 4, x + random.Range(-2, 2), tip, 2.3f), Palette::Cheese.Darker(0.05f), 1.0f, false);
    }
}

void SideBox(Canvas& canvas, const Size2& box, const std::string& kind)
{
    if (!kind.empty())
        Fries(canvas, box, kind, 1.0f);
    const ShapeRef body = SideBoxShape(box);
    canvas.Styled(body, Palette::CounterRed, 2.0f);
    if (kind == "OnionRings") {
        // In the place of the box's gold spot, which at a glance read as the same box of fries.
        OnionRing(canvas, W(box) / 2, H(box) * SideBoxTop + OnionRingRadius(box) * 0.7f, OnionRingRadius(box));
        return;
    }
    canvas.Styled(Circle(W(box) / 2, H(box) * 0.62f, W(box) * 0.16f), Palette::Gold, 1.0f, false);
}

void SundaeCup(Canvas& canvas, const Size2& cup)
{
    const ShapeRef body = SundaeCupShape(cup);
    canvas.Styled(body, Palette::CupPaper, 2.0f);
    canvas.Fill(Intersect(body, Box(0, H(cup) * 0.62f, W(cup), 4)), Palette::Teal);
}

// The scoop in a sundae cup: its radius and the height of its base, kept inside the picture.
float ScoopRadius(const Size2& cup)
{
    return W(cup) * 0.3f;
}

float ScoopBase(const Size2& cup)
{
    return H(cup) * 0.52f;
}

float ScoopCentre(const Size2& cup)
{
    return ScoopBase(cup) - ScoopRadius(cup) * 0.7f;
}

// The drips of hot fudge on a scoop: two long ones and a short one between, far enough apart that
// the ice cream shows between them even on a small sundae.
struct FudgeDrip {
    // From the middle and its half width, in the scoop's radii; how far towards the rim it runs.
    float x;
    float radius;
    float reach;
};
constexpr FudgeDrip FudgeDrips[] = {{-0.5f, 0.15f, 0.55f}, {0.1f, 0.13f, 0.25f}, {0.6f, 0.14f, 0.42f}};

void Sundae(Canvas& canvas, const Size2& cup, const Paint& flavour, bool berries)
{
    Scoop(canvas, W(cup) / 2, ScoopBase(cup), ScoopRadius(cup), flavour);
    if (berries) {
        // Strawberry ice cream shows its red pieces of fruit.
        const float r = ScoopRadius(cup);
        for (const Vec& bit : {Vec {-0.45f, -0.95f}, Vec {0.3f, -1.25f}, Vec {0.5f, -0.6f}, Vec {-0.1f, -0.45f}})
            canvas.Fill(Ellipse(W(cup) / 2 + bit.x * r, ScoopBase(cup) + bit.y * r, r * 0.2f, r * 0.15f), Palette::Cherry.Lighter(0.05f));
    }
    SundaeCup(canvas, cup);
    // The scoop melts over the rim and runs down the cup in drips of its own colour, so that the
    // flavour shows on the cup too, not only in the scoop above it.
    const float rim = H(cup) * 0.45f;
    const float cx = W(cup) / 2;
    const float half = W(cup) / 2 - 4.0f;
    const ShapeRef melt = Union({Ellipse(cx, rim + 0.5f, half, 4.0f), Capsule(cx - half * 0.55f, rim, cx - half * 0.55f, rim + H(cup) * 0.17f, 2.6f),
                                 Capsule(cx + half * 0.1f, rim, cx + half * 0.1f, rim + H(cup) * 0.11f, 2.4f),
                                 Capsule(cx + half * 0.62f, rim, cx + half * 0.62f, rim + H(cup) * 0.14f, 2.4f)});
    canvas.Styled(Intersect(melt, SundaeCupShape(cup)), flavour, 1.5f, false);
}

void Steam(Canvas& canvas, int32_t cel)
{
    for (int wisp = 0; wisp < 3; ++wisp) {
        const float phase = static_cast<float>(cel) / 8.0f * 2.0f * Pi + static_cast<float>(wisp) * 2.1f;
        const float x = 9.0f + static_cast<float>(wisp) * 7.0f;
        std::vector<Vec> line;
        for (int k = 0; k <= 6; ++k) {
            const float y = 36.0f - static_cast<float>(k) * 5.0f;
            line.push_back({x + 3.0f * std::sin(phase + static_cast<float>(k) * 0.9f), y});
        }
        canvas.Fill(Polyline(line, 1.6f), Palette::White.WithAlpha(0.6f));
    }
}

// A strip of cels in which a layer of paint rises from the bottom of a shape to the full level.
ImageRecipe Filling(const Size2& size, int32_t cels, std::function<ShapeRef(float)> layer, Paint paint)
{
    return Strip(size.w, size.h, cels, true, "fills", [layer, paint, cels](Canvas& canvas, int32_t cel) {
        const float level = static_cast<float>(cel + 1) / static_cast<float>(cels);
        const ShapeRef shape = layer(level);
        canvas.Fill(shape, paint);
        canvas.FillBand(shape, 0, 3, paint.Lighter(0.12f));
    });
}

// A stream falling from the top edge down into the picture, reaching further cel by cel and
// thinning at the end.
// A stream falling from the top edge at x (the middle when x is below 0).
ImageRecipe Pour(int32_t w, int32_t h, int32_t cels, Paint paint, float width, float x = -1)
{
    return Strip(w, h, cels, true, "fills", [w, h, cels, paint, width, x](Canvas& canvas, int32_t cel) {
        const float cx = x < 0 ? static_cast<float>(w) / 2 : x;
        const float t = static_cast<float>(cel) / static_cast<float>(cels - 1);
        const float reach = std::min(1.0f, t * 3.0f) * static_cast<float>(h);
        const float start = t > 0.8f ? (t - 0.8f) * 5.0f * static_cast<float>(h) : 0.0f;
        const float thick = t > 0.8f ? width * (1.0f - (t - 0.8f) * 4.0f) : width;
        if (reach > start + 1 && thick > 0.5f)
            canvas.Fill(Capsule(cx, start, cx, reach - thick, thick), paint);
    });
}

void Glass(Canvas& canvas, const Paint& drink, bool back, bool front)
{
    const ShapeRef body = GlassShape(MilkGlassSize);
    if (back)
        canvas.Fill(body, Palette::Sky.WithAlpha(0.25f));
    if (drink.a > 0.0f)
        canvas.Fill(Intersect(Grow(body, -2.0f), Box(0, 12, 34, 40)), drink);
    if (front) {
        canvas.Fill(Subtract(Grow(body, 2.0f), body), Palette::Ink);
        canvas.Fill(Box(8, 8, 3, 36), Palette::White.WithAlpha(0.55f));
        canvas.Styled(Ellipse(17, 4, 13.5f, 2.5f), Palette::Sky.WithAlpha(0.3f), 1.5f, false);
    }
}

// A mug and what is in it. Empty, its inside shows dark; milk is white with a cool rim; coffee
// has a paler ring of crema; fudge heaps over the rim and runs down the side.
enum class MugFill { Empty, Coffee, Milk, Chocolate, Fudge };

void MugWith(Canvas& canvas, MugFill fill)
{
    canvas.Styled(MugShape(Mug), Palette::White, 2.0f);
    canvas.Fill(Intersect(MugShape(Mug), Box(2.5f, MugBand, 36, 4)), Palette::CounterRed);
    const ShapeRef opening = MugOpening(Mug);
    const float cx = 2.5f + W(Mug) * 0.37f;
    const float cy = MugRimY(Mug);
    switch (fill) {
    case MugFill::Empty:
        // The empty inside in shade, darker toward the bottom.
        canvas.Fill(opening, Palette::SteelMid);
        canvas.Fill(Intersect(opening, Offset(opening, 0, 5.0f)), Palette::SteelDark);
        break;
    case MugFill::Coffee:
        // Black coffee with a ring of crema.
        canvas.Fill(opening, Palette::Coffee.Lighter(0.35f));
        canvas.Fill(Grow(opening, -2.2f), Palette::Coffee.Darker(0.08f));
        break;
    case MugFill::Milk:
        // White milk with a little froth.
        canvas.Fill(opening, Palette::CloudShade);
        canvas.Fill(Offset(Grow(opening, -1.2f), 0, 0.8f), Palette::Milk);
        for (const Vec& bubble : {Vec {cx - 7, cy + 1}, Vec {cx + 4, cy - 1}, Vec {cx + 9, cy + 2}})
            canvas.Fill(Ring(bubble.x, bubble.y, 1.8f, 1.0f), Palette::CloudShade);
        break;
    case MugFill::Chocolate: {
        // Cocoa under a heap of whipped cream, big pink and white marshmallows and a drizzle.
        canvas.Fill(opening, Palette::Chocolate);
        const ShapeRef cream = Union({Ellipse(cx, cy - 1, 11, 5), Ellipse(cx, cy - 5, 7, 4), Circle(cx, cy - 8, 2.5f)});
        canvas.Styled(cream, Palette::Vanilla.Lighter(0.04f), 1.5f, false);
        canvas.Fill(Polyline({{cx - 7, cy - 2}, {cx - 2, cy - 5}, {cx + 3, cy - 2}, {cx + 7, cy - 4}}, 0.9f), Palette::Chocolate);
        canvas.Styled(RoundRect(cx - 15, cy - 1, 6.5f, 5.5f, 1.5f), Palette::Strawberry, 1.0f, false);
        canvas.Styled(RoundRect(cx + 8.5f, cy - 0.5f, 6.5f, 5.5f, 1.5f), Palette::White, 1.0f, false);
        break;
    }
    case MugFill::Fudge: {
        const ShapeRef fudge = Union({Ellipse(cx, cy - 1, 16.5f, 6.0f), Capsule(cx - 9, cy, cx - 9, cy + 10, 2.6f),
                                      Capsule(cx + 4, cy, cx + 4, cy + 13, 2.8f), Capsule(cx + 11, cy, cx + 11, cy + 7, 2.2f)});
        canvas.Styled(fudge, Palette::Fudge.Lighter(0.06f), 1.5f);
        canvas.Fill(Ellipse(cx - 5, cy - 3, 4.5f, 1.4f), Palette::Chocolate.Lighter(0.2f));
        break;
    }
    }
}

void CerealPiece(Canvas& canvas, float x, float y, Random& random, const std::string& kind)
{
    if (kind == "FruityOs") {
        static const Paint Colours[] = {Palette::Cherry, Palette::Gold, Palette::Lettuce, Palette::Carrot};
        canvas.Fill(Ring(x, y, 3.6f, 1.3f), Colours[random.Int(0, 3)]);
    } else if (kind == "Flakes") {
        canvas.Fill(Ellipse(x, y, 4.8f, 3.4f), Palette::Crust.Darker(0.1f));
        canvas.Fill(Ellipse(x - 0.3f, y - 0.3f, 4.0f, 2.6f), Palette::Cheese.Mix(Palette::Toast, 0.6f));
    } else {
        canvas.Fill(Circle(x, y, 2.2f), Palette::Mushroom.Darker(0.05f));
    }
}

// A cereal bowl. Dry cereal heaps above the rim; with milk the white milk shows between floating
// pieces; oatmeal is a pale mound, ringed with milk when it has some. The empty bowl shows its
// shaded inside.
void CerealBowlWith(Canvas& canvas, const std::string& cereal, bool milk)
{
    const ShapeRef opening = Grow(BowlOpening(CerealBowl), -3.0f);
    if (cereal.empty()) {
        // Empty, the bowl's inside lies in deep shade, darker than any food in it.
        FilledBowl(canvas, CerealBowl, milk ? Palette::CloudShade : Palette::BowlFill.Darker(0.4f));
        if (milk)
            canvas.Fill(Offset(Grow(opening, -1.0f), 0, 0.8f), Palette::Milk);
        else
            canvas.Fill(Intersect(opening, Offset(opening, 0, 4.5f)), Palette::BowlFill.Darker(0.55f));
        return;
    }
    const ShapeRef mound = Union(Intersect(Ellipse(32, 13, 26, 11), Box(0, 0, 64, 13)), opening);
    if (cereal == "Oatmeal") {
        FilledBowl(canvas, CerealBowl, milk ? Palette::Milk : Palette::Mushroom.Darker(0.1f));
        const ShapeRef oats = milk ? Union(Intersect(Ellipse(32, 12, 19, 8), Box(0, 0, 64, 13)), Ellipse(32, 13, 19, 4)) : mound;
        canvas.Styled(oats, Palette::Mushroom, 1.5f, false);
        canvas.FillBand(oats, 1.5f, 1.5f, Palette::Mushroom.Lighter(0.1f));
        Scatter(canvas, milk ? "oats-milk" : "oats", 32, 10, 16, 4, 14,
                [](Canvas& c, float x, float y, Random&) { c.Fill(Ellipse(x, y, 1.3f, 0.8f), Palette::Mushroom.Darker(0.15f)); });
        return;
    }
    if (milk) {
        FilledBowl(canvas, CerealBowl, Palette::Milk);
        Scatter(canvas, cereal + "-milk", 32, 13, 24, 7.0f, 14,
                [cereal](Canvas& c, float x, float y, Random& r) { CerealPiece(c, x, y, r, cereal); });
        return;
    }
    FilledBowl(canvas, CerealBowl, Palette::BowlFill.Darker(0.3f));
    canvas.Styled(mound, cereal == "Flakes" ? Palette::Toast : Palette::BowlFill.Darker(0.3f), 1.5f, false);
    for (int layer = 0; layer < 2; ++layer)
        Scatter(canvas, cereal + std::to_string(layer), 32, 10 + static_cast<float>(layer) * 2, 22, 5.5f, 22,
                [cereal](Canvas& c, float x, float y, Random& r) { CerealPiece(c, x, y, r, cereal); });
}

// A soup in its bowl with what is in it (seed names the soup).
void SoupBowl(Canvas& canvas, const Paint& soup, const std::string& label, const std::function<void(Canvas&, float, float, Random&)>& bits)
{
    FilledBowl(canvas, CerealBowl, soup);
    Scatter(canvas, label, 32, 13, 23, 6.5f, 14, bits);
}

const RecipeTable& FoodPartTable()
{
    static const RecipeTable table = [] {
        RecipeTable t;
        t["IMAGE_FOOD_STEAM"] = [] { return Strip(32, 40, 8, true, "food", Steam); };
        for (const char* sizeWord : {"Small", "Large"}) {
            const std::string s = sizeWord;
            const Size2 cup = CupFor(s);
            const Size2 box = s == "Small" ? SmallSideBox : LargeSideBox;
            const Size2 sundae = s == "Small" ? SmallSundaeCup : LargeSundaeCup;
            t["IMAGE_FOOD_" + s + "DrinkCont"] = [cup] { return Single(cup.w, cup.h, "food", [cup](Canvas& c) {
                ClearCup(c, cup, Paint().WithAlpha(0.0f));
            }); };
            for (const char* drink : {"Cola", "OrangeSoda", "LemonLimeSoda"}) {
                const Paint colour = DrinkColour(std::string(drink) == "LemonLimeSoda" ? "Lime" : drink);
                t["IMAGE_FOOD_" + s + drink] = [cup, colour] { return Single(cup.w, cup.h, "food", [cup, colour](Canvas& c) {
                    ClearCup(c, cup, colour);
                    LidAndStraw(c, cup, false);
                }); };
            }
            t["IMAGE_FOOD_" + s + "VanillaColaFloat"] = [cup] { return Single(cup.w, cup.h, "food", [cup](Canvas& c) {
                ClearCup(c, cup, Palette::Cola);
                ScoopInCup(c, cup, 2, W(cup) * 0.3f, Palette::Vanilla);
            }); };
            for (const char* flavour : {"Vanilla", "Chocolate", "Strawberry"}) {
                const Paint colour = FlavourColour(flavour);
                t["IMAGE_FOOD_" + s + flavour + "ShakePre"] = [cup, colour] { return Single(cup.w, cup.h, "food", [cup, colour](Canvas& c) {
                    ClearCup(c, cup, Paint().WithAlpha(0.0f));
                    ScoopInCup(c, cup, 3, W(cup) * 0.38f, colour);
                }); };
                t["IMAGE_FOOD_" + s + flavour + "Shake"] = [cup, colour] { return Single(cup.w, cup.h, "food", [cup, colour](Canvas& c) {
                    ClearCup(c, cup, ShakeColour(colour));
                    ShakeTop(c, cup, ShakeColour(colour));
                }); };
                const bool berries = std::string(flavour) == "Strawberry";
                // A sundae's chocolate is milk chocolate, a step lighter than the dark fudge over it.
                const Paint scoop = std::string(flavour) == "Chocolate" ? colour.Lighter(0.18f) : colour;
                t["IMAGE_FOOD_" + s + flavour + "Sundae"] = [sundae, scoop, berries] { return Single(sundae.w, sundae.h, "food", [sundae, scoop, berries](Canvas& c) {
                    Sundae(c, sundae, scoop, berries);
                }); };
            }
            t["IMAGE_FOOD_" + s + "SideCont"] = [box] { return Single(box.w, box.h, "food", [box](Canvas& c) { SideBox(c, box, ""); }); };
            for (const char* side : {"Fries", "OnionRings", "CurlyFries"}) {
                const std::string kind = side;
                t["IMAGE_FOOD_" + s + side] = [box, kind] { return Single(box.w, box.h, "food", [box, kind](Canvas& c) { SideBox(c, box, kind); }); };
            }
            t["IMAGE_FOOD_" + s + "SundaeCont"] = [sundae] { return Single(sundae.w, sundae.h, "food", [sundae](Canvas& c) { SundaeCup(c, sundae); }); };
        }
        t["IMAGE_FOOD_Bowl"] = [] { return Single(CerealBowl.w, CerealBowl.h, "food", [](Canvas& c) { CerealBowlWith(c, "", false); }); };
        t["IMAGE_FOOD_MilkBowl"] = [] { return Single(CerealBowl.w, CerealBowl.h, "food", [](Canvas& c) { CerealBowlWith(c, "", true); }); };
        for (const char* cereal : {"Flakes", "FruityOs", "Oatmeal"}) {
            const std::string k = cereal;
            t["IMAGE_FOOD_" + k + "Bowl"] = [k] { return Single(CerealBowl.w, CerealBowl.h, "food", [k](Canvas& c) { CerealBowlWith(c, k, false); }); };
            t["IMAGE_FOOD_" + k + "MilkBowl"] = [k] { return Single(CerealBowl.w, CerealBowl.h, "food", [k](Canvas& c) { CerealBowlWith(c, k, true); }); };
        }
        t["IMAGE_FOOD_ChickenSoup"] = [] { return Single(CerealBowl.w, CerealBowl.h, "food", [](Canvas& c) {
            // Long pale noodles and chunks of white meat in a clear golden-brown broth: a yellow
            // broth dotted with orange read as corn soup.
            FilledBowl(c, CerealBowl, Palette::Toast.Lighter(0.06f));
            const ShapeRef broth = Grow(BowlOpening(CerealBowl), -3.0f);
            struct Noodle {
                float x;
                float y;
                float length;
                float phase;
            };
            constexpr Noodle Noodles[] = {{9, 10, 20, 0.0f}, {30, 7.5f, 22, 1.3f}, {14, 16, 18, 2.1f}, {36, 15, 20, 0.6f}, {22, 12, 12, 2.8f}};
            for (const Noodle& noodle : Noodles) {
                std::vector<Vec> strand;
                for (int k = 0; k <= 10; ++k) {
                    const float along = static_cast<float>(k) / 10.0f;
                    strand.push_back({noodle.x + along * noodle.length, noodle.y + 1.2f * std::sin(noodle.phase + along * 2.6f * Pi)});
                }
                c.Fill(Intersect(broth, Polyline(strand, 1.7f)), Palette::Toast.Darker(0.25f));
                c.Fill(Intersect(broth, Polyline(strand, 1.1f)), Palette::Vanilla.Lighter(0.06f));
            }
            for (const Vec& chunk : {Vec {19, 8}, Vec {44, 10}, Vec {28, 17}, Vec {50, 15}})
                c.Styled(RoundRect(chunk.x - 3, chunk.y - 2.2f, 6, 4.4f, 1.4f), Palette::Chicken.Lighter(0.15f), 1.0f, false);
            for (const Vec& coin : {Vec {12, 13}, Vec {41, 6.5f}})
                c.Styled(Circle(coin.x, coin.y, 1.7f), Palette::Carrot, 0.7f, false);
            for (const Vec& fleck : {Vec {25, 6}, Vec {35, 12}, Vec {47, 18}, Vec {8, 15}})
                c.Fill(Circle(fleck.x, fleck.y, 1.0f), Palette::Pepper);
        }); };
        t["IMAGE_FOOD_PotatoSoup"] = [] { return Single(CerealBowl.w, CerealBowl.h, "food", [](Canvas& c) {
            // A thick pale cream with potato cubes, bacon bits and chives.
            SoupBowl(c, Palette::Vanilla.Lighter(0.02f), "POTATO", [](Canvas& cc, float x, float y, Random& r) {
                const float pick = r.Unit();
                if (pick < 0.35f)
                    cc.Styled(RoundRect(x - 2.2f, y - 1.8f, 4.4f, 3.6f, 0.8f), Palette::Mushroom, 0.8f, false);
                else if (pick < 0.65f)
                    cc.Fill(Rotate(RoundRect(x - 1.8f, y - 1.3f, 3.6f, 2.6f, 0.6f), r.Range(0, 1.5f), x, y), Palette::Bacon.Darker(0.1f));
                else
                    cc.Fill(Capsule(x - 1.8f, y, x + 1.8f, y - 0.8f, 0.8f), Palette::Pepper);
            });
        }); };
        t["IMAGE_FOOD_TomatoSoup"] = [] { return Single(CerealBowl.w, CerealBowl.h, "food", [](Canvas& c) {
            // A swirl of cream on red.
            SoupBowl(c, Palette::Tomato, "TOMATO", [](Canvas&, float, float, Random&) {});
            std::vector<Vec> swirl;
            for (int k = 0; k <= 16; ++k) {
                const float along = static_cast<float>(k) / 16.0f;
                const float a = along * 3.2f * Pi;
                swirl.push_back({32 + std::cos(a) * (2 + along * 12), 13 + std::sin(a) * (1 + along * 3.5f)});
            }
            c.Fill(Polyline(swirl, 1.1f), Palette::Vanilla);
        }); };
        t["IMAGE_FOOD_CoffeeMug"] = [] { return Single(Mug.w, Mug.h, "food", [](Canvas& c) { MugWith(c, MugFill::Empty); }); };
        t["IMAGE_FOOD_Coffee"] = [] { return Single(Mug.w, Mug.h, "food", [](Canvas& c) { MugWith(c, MugFill::Coffee); }); };
        t["IMAGE_FOOD_MilkMug"] = [] { return Single(Mug.w, Mug.h, "food", [](Canvas& c) { MugWith(c, MugFill::Milk); }); };
        t["IMAGE_FOOD_FudgeMug"] = [] { return Single(Mug.w, Mug.h, "food", [](Canvas& c) { MugWith(c, MugFill::Fudge); }); };
        t["IMAGE_FOOD_HotChocolate"] = [] { return Single(Mug.w, Mug.h, "food", [](Canvas& c) { MugWith(c, MugFill::Chocolate); }); };
        t["IMAGE_FOOD_Glass"] = [] { return Single(MilkGlassSize.w, MilkGlassSize.h, "food", [](Canvas& c) { Glass(c, Paint().WithAlpha(0.0f), true, true); }); };
        t["IMAGE_FOOD_MilkGlass"] = [] { return Single(MilkGlassSize.w, MilkGlassSize.h, "food", [](Canvas& c) { Glass(c, Palette::Milk, true, true); }); };
        t["IMAGE_FOOD_OJ"] = [] { return Single(MilkGlassSize.w, MilkGlassSize.h, "food", [](Canvas& c) { Glass(c, Palette::Juice, true, true); }); };
        t["IMAGE_FOOD_PlateSide"] = [] { return Single(PlateSize.w, PlateSize.h, "food", [](Canvas& c) { Plate(c, 90, 40); }); };
        t["IMAGE_FOOD_PlateEntreeSmall"] = [] { return Single(PlateSize.w, PlateSize.h, "food", [](Canvas& c) { Plate(c, 90, 40); }); };
        t["IMAGE_FOOD_PlateEntreeConveyor"] = [] { return Single(PlateSize.w, PlateSize.h, "food", [](Canvas& c) { Plate(c, 90, 40); }); };
        t["IMAGE_FOOD_PlateEntreeBig"] = [] { return Single(110, 48, "food", [](Canvas& c) { Plate(c, 110, 48); }); };

        // Layers of containers.
        for (const char* sizeWord : {"SM", "LG"}) {
            const std::string s = sizeWord;
            const Size2 cup = CupFor(s);
            const Size2 box = s == "SM" ? SmallSideBox : LargeSideBox;
            const Size2 sundae = s == "SM" ? SmallSundaeCup : LargeSundaeCup;
            t["IMAGE_CONT_DRINKFRONT_" + s] = [cup] { return Single(cup.w, cup.h, "parts", [cup](Canvas& c) { ClearCupFront(c, cup); }); };
            t["IMAGE_CONT_DRINKBACK_" + s] = [cup] { return Single(cup.w, cup.h, "parts", [cup](Canvas& c) {
                c.Fill(Ellipse(W(cup) / 2, Rim(cup), W(cup) / 2 - 3, 3), Palette::CupPaper.Darker(0.3f));
            }); };
            t["IMAGE_CONT_SIDESFRONT_" + s] = [box] { return Single(box.w, box.h, "parts", [box](Canvas& c) { SideBox(c, box, ""); }); };
            t["IMAGE_CONT_SUNDAEFRONT_" + s] = [sundae] { return Single(sundae.w, sundae.h, "parts", [sundae](Canvas& c) { SundaeCup(c, sundae); }); };
            t["IMAGE_CONT_SUNDAEBACK_" + s] = [sundae] { return Single(sundae.w, sundae.h, "parts", [sundae](Canvas& c) {
                c.Fill(Ellipse(W(sundae) / 2, H(sundae) * 0.45f, W(sundae) / 2 - 3, 3.5f), Palette::CupPaper.Darker(0.3f));
            }); };
            for (const char* drink : {"COLA", "ORANGE", "LEMONLIME"}) {
                const Paint colour = DrinkColour(std::string(drink) == "LEMONLIME" ? "Lime" : drink);
                t["IMAGE_SODAMID_" + std::string(drink) + "_" + s] = [cup, colour] { return Single(cup.w, cup.h, "parts", [cup, colour](Canvas& c) {
                    c.Fill(CupLiquid(cup, 0.85f), colour);
                }); };
            }
            for (const char* flavour : {"VANILLA", "CHOCOLATE", "STRAWBERRY"}) {
                const Paint colour = FlavourColour(flavour);
                t["IMAGE_SHAKEMID_" + std::string(flavour) + "_" + s] = [cup, colour] { return Single(cup.w, cup.h, "parts", [cup, colour](Canvas& c) {
                    c.Fill(CupLiquid(cup, 0.9f), ShakeColour(colour));
                }); };
                t["IMAGE_FILL_" + std::string(flavour) + "_" + s] = [cup, colour] {
                    return Filling(cup, 8, [cup](float l) { return CupLiquid(cup, l); }, ShakeColour(colour));
                };
                t["IMAGE_FILL_SUNDAE_" + std::string(flavour) + "_" + s] = [sundae, colour] {
                    return Filling(sundae, 8, [sundae](float l) {
                        return Circle(W(sundae) / 2, ScoopBase(sundae) - ScoopRadius(sundae) * 0.7f * l, ScoopRadius(sundae) * l);
                    }, colour);
                };
                t["IMAGE_MELT_" + std::string(flavour) + "_" + s] = [sundae, colour] {
                    return Strip(sundae.w, sundae.h, 8, true, "fills", [sundae, colour](Canvas& c, int32_t cel) {
                        const float melt = static_cast<float>(cel) / 7.0f;
                        for (int drip = 0; drip < 3; ++drip) {
                            const float x = W(sundae) * (0.3f + 0.2f * static_cast<float>(drip));
                            const float y = H(sundae) * 0.45f;
                            c.Fill(Capsule(x, y, x, y + 3 + melt * H(sundae) * (0.2f + 0.1f * static_cast<float>(drip % 2)), 2.5f), colour);
                        }
                    });
                };
            }
            t["IMAGE_FLOATMID_COLA_" + s] = [cup] { return Single(cup.w, cup.h, "parts", [cup](Canvas& c) {
                c.Fill(CupLiquid(cup, 0.8f), Palette::Cola);
                c.Fill(Intersect(CupLiquid(cup, 0.8f), Box(0, 0, W(cup), Rim(cup) + 10)), Palette::Vanilla.WithAlpha(0.8f));
            }); };
            // The pour ends as the fudge the sundae then shows.
            t["IMAGE_FILL_FUDGE_" + s] = [sundae] { return Filling(sundae, 8, [sundae](float l) { return FudgeOnScoop(sundae, l); }, Palette::Fudge); };
            for (const char* side : {"FRIES", "ONIONRINGS", "CURLYFRIES"}) {
                static const std::map<std::string, std::string> Kinds = {{"FRIES", "Fries"}, {"ONIONRINGS", "OnionRings"}, {"CURLYFRIES", "CurlyFries"}};
                const std::string kind = Kinds.at(side);
                t["IMAGE_FILL_" + std::string(side) + "_" + s] = [box, kind] {
                    return Strip(box.w, box.h, 8, true, "fills", [box, kind](Canvas& c, int32_t cel) {
                        Fries(c, box, kind, static_cast<float>(cel + 1) / 8.0f);
                    });
                };
            }
        }
        t["IMAGE_GLASS_BACK"] = [] { return Single(MilkGlassSize.w, MilkGlassSize.h, "parts", [](Canvas& c) { Glass(c, Paint().WithAlpha(0.0f), true, false); }); };
        t["IMAGE_GLASS_FRONT"] = [] { return Single(MilkGlassSize.w, MilkGlassSize.h, "parts", [](Canvas& c) { Glass(c, Paint().WithAlpha(0.0f), false, true); }); };
        t["IMAGE_OJ_TUBE"] = [] { return Single(MilkGlassSize.w, MilkGlassSize.h, "parts", [](Canvas& c) { Glass(c, Palette::Juice, false, false); }); };
        t["IMAGE_MILK_TUBE"] = [] { return Single(MilkGlassSize.w, MilkGlassSize.h, "parts", [](Canvas& c) { Glass(c, Palette::Milk, false, false); }); };
        t["IMAGE_OJ_TUBE_TOP"] = [] { return Single(MilkGlassSize.w, MilkGlassSize.h, "parts", [](Canvas& c) { c.Fill(Ellipse(17, 12, 12, 2.5f), Palette::Juice.Lighter(0.1f)); }); };
        t["IMAGE_MILK_TUBE_TOP"] = [] { return Single(MilkGlassSize.w, MilkGlassSize.h, "parts", [](Canvas& c) { c.Fill(Ellipse(17, 12, 12, 2.5f), Palette::White); }); };
        t["IMAGE_COFFEE_TUBE_TOP"] = [] { return Single(Mug.w, Mug.h, "parts", [](Canvas& c) { c.Fill(MugOpening(Mug), Palette::Coffee.Lighter(0.08f)); }); };
        t["IMAGE_HOTCHOCOLATE_TOP"] = [] { return Single(Mug.w, Mug.h, "parts", [](Canvas& c) { c.Fill(MugOpening(Mug), Palette::Chocolate); }); };
        t["IMAGE_HOTCHOCOLATE_TOP_FRONT"] = [] { return Single(Mug.w, Mug.h, "parts", [](Canvas& c) {
            c.Fill(Intersect(MugOpening(Mug), Box(0, MugRimY(Mug), 48, 7)), Palette::Chocolate.Darker(0.08f));
        }); };
        t["IMAGE_MILKMUG_TOP"] = [] { return Single(Mug.w, Mug.h, "parts", [](Canvas& c) { c.Fill(MugOpening(Mug), Palette::Milk); }); };
        t["IMAGE_MILKMUG_TOP_FRONT"] = [] { return Single(Mug.w, Mug.h, "parts", [](Canvas& c) {
            c.Fill(Intersect(MugOpening(Mug), Box(0, MugRimY(Mug), 48, 7)), Palette::Milk.Darker(0.06f));
        }); };
        t["IMAGE_COFFEEMUG_FRONT"] = [] { return Single(Mug.w, Mug.h, "parts", [](Canvas& c) {
            c.Styled(Subtract(MugShape(Mug), MugOpening(Mug)), Palette::White, 2.0f);
            c.Fill(Intersect(MugShape(Mug), Box(2.5f, MugBand, 36, 4)), Palette::CounterRed);
        }); };
        t["IMAGE_MILKBOWL_TOP"] = [] { return Single(CerealBowl.w, CerealBowl.h, "parts", [](Canvas& c) { c.Fill(Grow(BowlOpening(CerealBowl), -3.0f), Palette::Milk); }); };
        t["IMAGE_MILKBOWL_TOP_FRONT"] = [] { return Single(CerealBowl.w, CerealBowl.h, "parts", [](Canvas& c) {
            c.Fill(Intersect(Grow(BowlOpening(CerealBowl), -3.0f), Box(0, 13.2f, 64, 12)), Palette::Milk.Darker(0.05f));
        }); };
        t["IMAGE_BOWL_BACK"] = [] { return Single(CerealBowl.w, CerealBowl.h, "parts", [](Canvas& c) { c.Fill(BowlOpening(CerealBowl), Palette::BowlFill.Darker(0.12f)); }); };
        t["IMAGE_BOWL_FRONT"] = [] { return Single(CerealBowl.w, CerealBowl.h, "parts", [](Canvas& c) {
            c.Styled(Subtract(BowlShape(CerealBowl), Intersect(BowlOpening(CerealBowl), Box(0, 0, 64, 13.2f))), Palette::BowlFill, 2.0f);
        }); };
        for (const char* cereal : {"FLAKES", "FRUITYOS", "OATMEAL"}) {
            static const std::map<std::string, std::string> Kinds = {{"FLAKES", "Flakes"}, {"FRUITYOS", "FruityOs"}, {"OATMEAL", "Oatmeal"}};
            const std::string kind = Kinds.at(cereal);
            t["IMAGE_" + std::string(cereal) + "BOWL_FRONT"] = [] { return Single(CerealBowl.w, CerealBowl.h, "parts", [](Canvas& c) {
                c.Styled(Subtract(BowlShape(CerealBowl), Intersect(BowlOpening(CerealBowl), Box(0, 0, 64, 13.2f))), Palette::BowlFill, 2.0f);
            }); };
            t["IMAGE_" + std::string(cereal) + "_MILK_RING"] = [] { return Single(CerealBowl.w, CerealBowl.h, "parts", [](Canvas& c) {
                c.Fill(Subtract(Grow(BowlOpening(CerealBowl), -3.0f), Grow(BowlOpening(CerealBowl), -6.0f)), Palette::Milk);
            }); };
            t["IMAGE_" + std::string(cereal) + "_SHAKE"] = [kind] { return Strip(CerealBowl.w, CerealBowl.h, 8, true, "fills", [kind](Canvas& c, int32_t cel) {
                Random random(kind + std::to_string(cel));
                for (int i = 0; i < 6; ++i) {
                    // One draw per statement: the order a call's arguments are worked out in is the compiler's.
                    const float y = random.Range(0, 1) * 14.0f + static_cast<float>(cel) * 1.5f;
                    const float x = 24 + random.Range(0, 16);
                    CerealPiece(c, x, y, random, kind);
                }
            }); };
        }
        t["IMAGE_OATMEAL_TOP"] = [] { return Single(CerealBowl.w, CerealBowl.h, "parts", [](Canvas& c) { c.Fill(Grow(BowlOpening(CerealBowl), -3.0f), Palette::Mushroom); }); };
        // The board draws the pours a few pixels left of the bowl they fill: the oatmeal's 12,
        // the soups' 5.
        t["IMAGE_OATMEAL_POUR"] = [] { return Pour(CerealBowl.w, CerealBowl.h, 26, Palette::Mushroom, 3.5f, 12); };
        t["IMAGE_CEREAL_FLAKES_SINGLE"] = [] { return Single(10, 8, "parts", [](Canvas& c) { Random r(7); CerealPiece(c, 5, 4, r, "Flakes"); }); };
        t["IMAGE_CEREAL_FRUITYOS_SINGLE"] = [] { return Single(8, 8, "parts", [](Canvas& c) { Random r(7); CerealPiece(c, 4, 4, r, "FruityOs"); }); };
        t["IMAGE_CEREAL_FLAKES_FILL"] = [] { return Single(CerealBowl.w, CerealBowl.h, "parts", [](Canvas& c) {
            Scatter(c, "flakes", 32, 13, 24, 5.5f, 24, [](Canvas& cc, float x, float y, Random& r) { CerealPiece(cc, x, y, r, "Flakes"); });
        }); };
        t["IMAGE_CEREAL_FRUITYOS_FILL"] = [] { return Single(CerealBowl.w, CerealBowl.h, "parts", [](Canvas& c) {
            Scatter(c, "fruityos", 32, 13, 24, 5.5f, 24, [](Canvas& cc, float x, float y, Random& r) { CerealPiece(cc, x, y, r, "FruityOs"); });
        }); };
        for (const char* soup : {"CHICKENSOUP", "POTATOSOUP", "TOMATOSOUP"}) {
            const std::string k = soup;
            const Paint colour = k == "CHICKENSOUP" ? Palette::Cheese.Lighter(0.1f) : k == "POTATOSOUP" ? Palette::Vanilla.Darker(0.05f) : Palette::Tomato;
            t["IMAGE_" + k + "_TOP"] = [colour] { return Single(CerealBowl.w, CerealBowl.h, "parts", [colour](Canvas& c) { c.Fill(Grow(BowlOpening(CerealBowl), -3.0f), colour); }); };
            t["IMAGE_" + k + "_POUR"] = [colour] { return Pour(CerealBowl.w, CerealBowl.h, 26, colour, 3.5f, 5); };
            // The soup sloshes in its machine's window, which the board draws over the machine's
            // body: it keeps inside that body, clear of the machines beside it.
            const float middle = k == "CHICKENSOUP" ? 30.5f : k == "TOMATOSOUP" ? 28.0f : 35.5f;
            const float half = k == "CHICKENSOUP" ? 12.0f : k == "TOMATOSOUP" ? 16.0f : 20.0f;
            t["IMAGE_" + k + "_SHAKE"] = [colour, middle, half] { return Strip(CerealBowl.w, CerealBowl.h, 8, true, "fills", [colour, middle, half](Canvas& c, int32_t cel) {
                const float wobble = std::sin(static_cast<float>(cel) * Pi / 4.0f);
                c.Fill(Ellipse(middle + wobble, 30, half, 6), colour);
            }); };
        }
        for (const char* drink : {"COLA", "ORANGE", "LIME"}) {
            const Paint colour = DrinkColour(drink);
            t["IMAGE_FIZZY_" + std::string(drink)] = [colour] { return Strip(SmallCup.w, SmallCup.h, 8, true, "fills", [colour](Canvas& c, int32_t cel) {
                Random random(static_cast<uint64_t>(cel) + 11);
                for (int i = 0; i < 6; ++i) {
                    // One draw per statement: the order a call's arguments are worked out in is the compiler's.
                    const float r = random.Range(0.8f, 1.8f);
                    const float y = CupTop(SmallCup) + random.Range(10, 24);
                    const float x = random.Range(10, 30);
                    c.Fill(Circle(x, y, r), Palette::White.WithAlpha(0.7f));
                }
                static_cast<void>(colour);
            }); };
        }
        t["IMAGE_FILL_FUDGE_DONUT"] = [] { return Filling({52, 36}, 8, [](float l) {
            return Intersect(Ellipse(26, 16, 22, 12), Box(0, 0, 52, 4 + 14 * l));
        }, Palette::Fudge); };
        t["IMAGE_FILL_FUDGE_MUG"] = [] { return Filling(Mug, 8, [](float l) {
            return Scale(MugOpening(Mug), std::max(l, 0.1f), std::max(l, 0.1f), 2.5f + W(Mug) * 0.37f, MugRimY(Mug));
        }, Palette::Fudge); };
        t["IMAGE_INDIVIDUAL_FRIES"] = [] { return Single(8, 30, "parts", [](Canvas& c) { c.Styled(Capsule(4, 4, 4, 26, 2.3f), Palette::Cheese.Darker(0.05f), 1.0f, false); }); };
        // Single pieces as they drop into a box: the same rings and curls the boxes show.
        t["IMAGE_INDIVIDUAL_ONIONRINGS"] = [] { return Single(22, 22, "parts", [](Canvas& c) { OnionRing(c, 11, 11, 9.0f); }); };
        t["IMAGE_INDIVIDUAL_CURLYFRIES"] = [] { return Single(22, 26, "parts", [](Canvas& c) {
            c.Styled(CurlyFry(11, 13, 19, Pi / 2, 2.0f), CurlyFryColour, 1.0f, false);
        }); };
        t["IMAGE_SIDE_OIL"] = [] { return Single(60, 18, "parts", [](Canvas& c) {
            c.Fill(Ellipse(30, 9, 28, 7), Palette::Cheese.WithAlpha(0.55f));
            for (const Vec& b : {Vec {18, 8}, Vec {30, 11}, Vec {42, 7}})
                c.Fill(Ring(b.x, b.y, 2.5f, 1.5f), Palette::White.WithAlpha(0.7f));
        }); };
        return t;
    }();
    return table;
}

} // namespace

SundaeScoop ScoopOf(const Size2& cup)
{
    SundaeScoop scoop;
    scoop.cx = W(cup) / 2;
    scoop.centre = ScoopCentre(cup);
    scoop.radius = ScoopRadius(cup);
    // The top of the rim's ellipse (SundaeCupShape).
    scoop.rimTop = H(cup) * 0.45f - 4.0f;
    return scoop;
}

ShapeRef FudgeOnScoop(const Size2& cup, float level)
{
    const SundaeScoop scoop = ScoopOf(cup);
    const float shown = scoop.rimTop - scoop.Top();
    // The cap spreads over the crown of what shows of the scoop, then the drips run down.
    const float capBottom = scoop.Top() + shown * FudgeCapShare * std::min(1.0f, level / 0.6f);
    const float run = std::max(0.0f, (level - 0.4f) / 0.6f);
    std::vector<ShapeRef> parts = {Box(0, scoop.Top() - 4, W(cup), capBottom - scoop.Top() + 4)};
    for (const FudgeDrip& drip : FudgeDrips) {
        const float x = scoop.cx + drip.x * scoop.radius;
        const float radius = drip.radius * scoop.radius;
        const float start = capBottom - radius;
        const float end = start + (scoop.rimTop - 0.5f - capBottom) * drip.reach * run;
        parts.push_back(Capsule(x, start, x, end, radius));
    }
    // It hugs the crown, just over the scoop's outline.
    return Intersect(Circle(scoop.cx, scoop.centre, scoop.radius + 1.5f), Union(parts));
}

Size2 SundaeToppingSize(const Size2& cup)
{
    return {cup.w, static_cast<int32_t>(std::ceil(ScoopOf(cup).rimTop)) + 2 + SundaeToppingRise};
}

void CherryOnSundae(const Size2& cup, bool onTopping, int32_t& x, int32_t& y)
{
    const SundaeScoop scoop = ScoopOf(cup);
    // The top of the crown's outline, or of the fudge's or cream's over it; the round foot settles
    // a little into the soft top.
    const float crown = scoop.Top() - (onTopping ? 3.0f : 1.0f);
    constexpr float Sink = 5.0f;
    x = static_cast<int32_t>(std::lround(scoop.cx - static_cast<float>(CherrySize.w) / 2));
    y = static_cast<int32_t>(std::lround(crown + Sink - static_cast<float>(CherrySize.h)));
}

bool FindFoodPartRecipe(const std::string& name, ImageRecipe& recipe)
{
    return FindInTable(FoodPartTable(), name, recipe);
}

} // namespace Vorn::datagen
