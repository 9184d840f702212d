// The foods themselves: sandwich layers, salad and pizza toppings, breakfast, dinner and dessert
// parts, snacks and the extras customers are given. Each is drawn by its silhouette and key
// colour in 3/4 view, with no words: at 30-70 px a caption is a smudge, so shape and colour alone
// must tell every food apart (raw from cooked by colour, one sauce from another by its colour).
#include "tools/datagen/ArtFood.h"

#include <cmath>
#include <utility>
#include <string>
#include <vector>

namespace Vorn::datagen {

namespace {

ImageRecipe Food(int32_t w, int32_t h, std::function<void(Canvas&)> draw)
{
    return Single(w, h, "food", std::move(draw));
}

// A wide low layer for stacking, resting on the bottom of its picture.
void Slab(Canvas& c, float w, float h, const Paint& fill, float radius)
{
    c.Styled(RoundRect(2.5f, 2.5f, w - 5, h - 5, radius), fill, 2.0f);
}

// A flat round thing in 3/4 view: a side band under an elliptical top.
void Disc(Canvas& c, float w, float h, float thick, const Paint& top, const Paint& side)
{
    const float rx = w / 2 - 2.5f;
    const float ry = (h - thick) / 2 - 2.5f;
    const float cy = 2.5f + ry;
    c.Styled(Union(Ellipse(w / 2, cy + thick, rx, ry), Box(2.5f, cy, w - 5, thick)), side, 2.0f, false);
    c.Styled(Ellipse(w / 2, cy, rx, ry), top, 2.0f);
}

void Bun(Canvas& c, float w, float h, bool top, const Paint& fill)
{
    if (top) {
        const ShapeRef dome = Union(Intersect(Ellipse(w / 2, h - 5, w / 2 - 2.5f, h - 7.5f), Box(0, 0, w, h - 5)),
                                    RoundRect(2.5f, h - 10, w - 5, 7.5f, 3));
        c.Styled(dome, fill, 2.0f);
        for (const Vec& seed : {Vec {0.3f, 0.4f}, Vec {0.5f, 0.3f}, Vec {0.7f, 0.42f}, Vec {0.42f, 0.55f}, Vec {0.6f, 0.56f}})
            c.Fill(Ellipse(w * seed.x, h * seed.y, 2.2f, 1.2f), Palette::Cream);
    } else {
        // The cut face on top is pale crumb, the crust below it golden: a bun even at a glance.
        const ShapeRef heel = Union(RoundRect(2.5f, 2.5f, w - 5, h - 5, 3), RoundRect(2.5f, 5.0f, w - 5, h - 7.5f, 6));
        c.Styled(heel, fill, 2.0f);
        c.Fill(Intersect(heel, Box(0, 0, w, h * 0.42f)), Palette::Vanilla.Darker(0.04f));
        c.Fill(Intersect(heel, Box(0, h * 0.42f - 1.0f, w, 1.2f)), fill.Lighter(0.1f));
    }
}

// A breaded chicken fillet: wider than the bun, with a crisp, bumpy edge that sticks out past it
// on both sides, in a deep orange-brown coat dotted with pale crumbs. Between the buns it shows
// neither the bun's light gold nor the beef patty's dark brown.
void BreadedFillet(Canvas& c, float w, float h)
{
    const float bodyTop = 3.5f;
    std::vector<ShapeRef> parts = {RoundRect(4.5f, bodyTop, w - 9, h - bodyTop - 3.0f, (h - bodyTop - 3.0f) / 2)};
    for (int i = 0; i < 11; ++i) {
        const float x = 6.0f + (w - 12.0f) * static_cast<float>(i) / 10.0f;
        parts.push_back(Circle(x, bodyTop + 1.5f + static_cast<float>(i % 2) * 0.8f, 2.8f));
        parts.push_back(Circle(x + 3.0f, h - 4.5f - static_cast<float>(i % 2) * 0.8f, 2.8f));
    }
    // The fillet's ends are thick, rounded lobes: the shape a player looks for beside the bun.
    parts.push_back(Circle(6.0f, h * 0.55f, h * 0.32f));
    parts.push_back(Circle(w - 6.0f, h * 0.55f, h * 0.32f));
    const ShapeRef fillet = Union(parts);
    const Paint coat = Palette::Crust.Lighter(0.04f);
    c.Styled(fillet, coat, 2.0f);
    Scatter(c, "fillet-crumbs", w / 2, h * 0.6f, w / 2 - 7, h / 2 - 4, 22, [coat](Canvas& cc, float x, float y, Random&) {
        cc.Fill(Circle(x, y, 1.0f), Palette::Vanilla.Mix(coat, 0.25f));
    });
}

void Bacon(Canvas& c, float w, float h)
{
    std::vector<Vec> top;
    std::vector<Vec> outline;
    for (int i = 0; i <= 10; ++i) {
        const float x = 3.0f + (w - 6.0f) * static_cast<float>(i) / 10.0f;
        const float y = h / 2 + std::sin(static_cast<float>(i) * 1.2f) * (h * 0.15f);
        outline.push_back({x, y - h * 0.3f});
        top.push_back({x, y});
    }
    for (int i = 10; i >= 0; --i)
        outline.push_back({outline[static_cast<size_t>(i)].x, outline[static_cast<size_t>(i)].y + h * 0.6f});
    c.Styled(Polygon(outline), Palette::Bacon, 2.0f, false);
    c.Fill(Polyline(top, h * 0.07f + 0.6f), Palette::BaconFat);
}

// The fillings of a burger are wider than its buns and each shows a band of its own under the
// next, so that a stack tells every layer at a glance: the patty a dark round, the cheese a yellow
// slice with its corners hanging down, the lettuce a ruffled green frill, the tomato two red rounds.
// The patty's body begins top pixels down the picture and fills it to the bottom.
void Patty(Canvas& c, float w, float h, float top, const Paint& fill)
{
    const float thickness = h - top - 1.0f;
    const ShapeRef body = RoundRect(2.5f, top, w - 5, thickness, thickness / 2);
    c.Styled(body, fill, 2.0f);
    // The seared side below the top face, so the slab reads as a thick round seen from the side.
    c.Fill(Intersect(Grow(body, -2.0f), RoundRect(0, top + thickness * 0.6f, w, h, 0)), fill.Darker(0.18f));
    // Char marks along the top face.
    const float marks = top + thickness * 0.4f;
    for (int i = 0; i < 5; ++i) {
        const float x = w * (0.2f + 0.15f * static_cast<float>(i));
        c.Fill(Intersect(Grow(body, -2.0f), Capsule(x - 3, marks, x + 3, marks, 0.9f)), fill.Darker(0.25f));
    }
}

// A slice of cheese seen from the side: a bright band across the whole stack whose square corners
// hang down past the bun on both sides; melted, it sags into soft drapes at its ends. The band
// lies in the picture's middle rows, which the layer above leaves in sight.
void CheeseSlice(Canvas& c, float w, float h, bool melted)
{
    const float top = 3.0f;
    const float bandBottom = h * 0.62f;
    std::vector<Vec> outline = {{3, top}, {w - 3, top}};
    if (melted) {
        // Each end runs down in a rounded drape and a shorter drip beside it.
        outline.insert(outline.end(), {{w - 2.5f, h - 3.5f}, {w - 5.5f, h - 2.5f}, {w - 8.5f, h - 3.5f}, {w - 10.5f, bandBottom + 2.0f},
                                       {w - 13.0f, h - 5.0f}, {w - 15.5f, bandBottom}, {15.5f, bandBottom}, {13.0f, h - 5.0f},
                                       {10.5f, bandBottom + 2.0f}, {8.5f, h - 3.5f}, {5.5f, h - 2.5f}, {2.5f, h - 3.5f}});
    } else {
        // The square slice's corners hang straight down over the edge.
        outline.insert(outline.end(), {{w - 2.5f, h - 2.5f}, {w - 13, bandBottom}, {13, bandBottom}, {2.5f, h - 2.5f}});
    }
    // Melted cheese glows a warmer yellow than the cold slice.
    c.Styled(Polygon(outline), melted ? Palette::Cheese.Mix(Palette::Carrot, 0.22f) : Palette::Cheese, 2.0f);
}

void LettuceLeaf(Canvas& c, float w, float h)
{
    // A ruffled frill: a band along the top, scalloped below.
    std::vector<ShapeRef> parts = {RoundRect(3, 3, w - 6, h * 0.45f, 2)};
    const int count = static_cast<int>((w - 6) / 8.0f);
    for (int i = 0; i <= count; ++i) {
        const float x = 6.0f + (w - 12.0f) * static_cast<float>(i) / static_cast<float>(count);
        parts.push_back(Circle(x, h * 0.55f, std::min(4.5f, h * 0.5f - 2.5f)));
    }
    const ShapeRef frill = Union(parts);
    c.Styled(frill, Palette::Lettuce, 2.0f);
    c.Fill(Intersect(Grow(frill, -2.0f), Capsule(6, h * 0.38f, w - 6, h * 0.38f, 0.7f)), Palette::Lettuce.Lighter(0.22f));
}

// A long leaf from its foot along the angle (0 is straight up, growing clockwise), widest past
// its middle, its edge waving, a pale rib up its middle.
void LettuceLeaf(Canvas& c, Vec foot, float angle, float length, float width, const Paint& colour)
{
    constexpr int Steps = 24;
    const Vec along {std::sin(angle), -std::cos(angle)};
    const Vec across {-along.y, along.x};
    std::vector<Vec> outline;
    for (const float side : {1.0f, -1.0f}) {
        for (int k = 0; k <= Steps; ++k) {
            const float t = static_cast<float>(side > 0 ? k : Steps - k) / static_cast<float>(Steps);
            const float half = width / 2 * std::sin(Pi * std::pow(t, 0.75f)) + 0.9f * std::sin(t * 7.0f * Pi) * std::sin(Pi * t);
            outline.push_back({foot.x + along.x * length * t + across.x * half * side, foot.y + along.y * length * t + across.y * half * side});
        }
    }
    const ShapeRef leaf = Polygon(outline);
    c.Styled(leaf, colour, 1.5f, false);
    c.FillBand(leaf, 1.2f, 1.2f, colour.Lighter(0.12f));
    const Vec tip {foot.x + along.x * length * 0.82f, foot.y + along.y * length * 0.82f};
    c.Fill(Intersect(Grow(leaf, -1.5f), Polyline({foot, tip}, 0.9f)), colour.Mix(Palette::Vanilla, 0.55f));
}

void TomatoSlices(Canvas& c, float w, float h)
{
    for (const float x : {0.27f, 0.73f}) {
        const ShapeRef slice = Ellipse(w * x, h / 2, w * 0.25f - 1, h / 2 - 2.5f);
        c.Styled(slice, Palette::Tomato, 2.0f, false);
        for (const float dx : {-0.09f, 0.0f, 0.09f})
            c.Fill(Ellipse(w * (x + dx), h / 2, 2.2f, 1.4f), Palette::Tomato.Lighter(0.28f));
    }
}

// Onion rings seen from the side, their holes dark so that the layer stays solid to a click.
void Rings(Canvas& c, float w, float h, const Paint& fill, int count)
{
    for (int i = 0; i < count; ++i) {
        const float x = w * (0.5f + 0.6f * (static_cast<float>(i) / std::max(1.0f, static_cast<float>(count - 1)) - 0.5f));
        c.Styled(Ellipse(x, h / 2, h * 0.9f, h / 2 - 2), fill, 1.5f, false);
        c.Fill(Ellipse(x, h / 2, h * 0.5f, h / 4), fill.Darker(0.3f));
    }
}

using Piece = std::function<void(Canvas&, float, float, Random&)>;

Piece Dots(const Paint& colour, float r)
{
    return [colour, r](Canvas& c, float x, float y, Random&) { c.Styled(Circle(x, y, r), colour, 1.0f, false); };
}

Piece Chunks(const Paint& colour, float s)
{
    return [colour, s](Canvas& c, float x, float y, Random& random) {
        const ShapeRef chunk = Rotate(RoundRect(x - s / 2, y - s / 2, s, s, 1.0f), random.Range(0, 1.5f), x, y);
        c.Styled(chunk, colour, 1.0f, false);
        c.FillBand(chunk, 1.2f, 1.2f, colour.Lighter(0.12f));
    };
}

Piece Shreds(const Paint& colour, float length)
{
    return [colour, length](Canvas& c, float x, float y, Random& random) {
        const float a = random.Range(0, Pi);
        c.Fill(Capsule(x - std::cos(a) * length / 2, y - std::sin(a) * length / 2, x + std::cos(a) * length / 2,
                       y + std::sin(a) * length / 2, 1.0f),
               colour);
    };
}

// A slice with a hole (olive, pepper, spring onion): the hole in a darker shade, never see-through.
Piece RingPiece(const Paint& colour, float r, const Paint& hole)
{
    return [colour, r, hole](Canvas& c, float x, float y, Random&) {
        c.Styled(Circle(x, y, r), colour, 1.0f, false);
        c.Fill(Circle(x, y, r * 0.45f), hole);
    };
}

// A slice of bell pepper: a thin lobed green wall round its inside (pale, or the shade of what
// it lies on).
Piece PepperRing(const Paint& colour, float r, const Paint& inside)
{
    return [colour, r, inside](Canvas& c, float x, float y, Random& random) {
        const float turn = random.Range(0, 2.0f * Pi);
        std::vector<ShapeRef> lobes;
        for (int i = 0; i < 3; ++i) {
            const float a = turn + static_cast<float>(i) * 2.0f * Pi / 3.0f;
            lobes.push_back(Circle(x + std::cos(a) * r * 0.3f, y + std::sin(a) * r * 0.3f, r * 0.72f));
        }
        const ShapeRef ring = Union(lobes);
        c.Styled(ring, colour, 1.0f, false);
        c.Fill(Grow(ring, -1.5f), inside);
    };
}

Piece Leaf(const Paint& colour, float r)
{
    return [colour, r](Canvas& c, float x, float y, Random& random) {
        const ShapeRef leaf = Rotate(Ellipse(x, y, r, r * 0.6f), random.Range(0, Pi), x, y);
        c.Styled(leaf, colour, 1.0f, false);
        c.FillBand(leaf, 1.2f, 1.2f, colour.Lighter(0.12f));
    };
}

// A mushroom slice: the cap's dome over a short stem, the shape everybody knows.
Piece MushroomSlice(const Paint& colour, float s)
{
    return [colour, s](Canvas& c, float x, float y, Random& random) {
        const float angle = random.Range(-0.5f, 0.5f);
        const ShapeRef cap = Intersect(Ellipse(x, y, s, s * 0.8f), Box(x - s, y - s, 2 * s, s * 1.05f));
        const ShapeRef stem = RoundRect(x - s * 0.32f, y - s * 0.2f, s * 0.64f, s * 0.85f, s * 0.2f);
        c.Styled(Rotate(Union(cap, stem), angle, x, y), colour, 1.0f, false);
        c.Fill(Rotate(Intersect(Grow(cap, -1.2f), Box(x - s, y - s, 2 * s, s * 0.55f)), angle, x, y), colour.Darker(0.18f));
    };
}

// A pepperoni or salami round, a little darker at the rim.
Piece Round(const Paint& colour, float r)
{
    return [colour, r](Canvas& c, float x, float y, Random& random) {
        c.Styled(Circle(x, y, r), colour.Darker(0.12f), 1.0f, false);
        c.Fill(Circle(x - 0.6f, y - 0.6f, r - 1.6f), colour);
        // One draw per statement: the order a call's arguments are worked out in is the compiler's.
        const float shineY = y + random.Range(-1.5f, 1.5f);
        const float shineX = x + random.Range(-1.5f, 1.5f);
        c.Fill(Circle(shineX, shineY, r * 0.18f), colour.Lighter(0.25f));
    };
}

// An apple slice: a half-moon of pale flesh with a red skin along its round side.
Piece AppleSlice(float r)
{
    return [r](Canvas& c, float x, float y, Random& random) {
        const float angle = random.Range(-0.6f, 0.6f);
        const ShapeRef slice = Rotate(Intersect(Ellipse(x, y - r * 0.35f, r, r * 0.9f), Box(x - r, y - r * 0.35f, 2 * r, r)), angle, x, y);
        c.Styled(slice, Palette::Vanilla.Lighter(0.02f), 1.0f, false);
        // Green-skinned, so that apples on oatmeal read apart from red strawberries.
        c.FillBand(slice, 0.0f, -1.8f, Palette::Lettuce.Darker(0.12f));
        c.Fill(Rotate(Ellipse(x, y - r * 0.05f, 0.9f, 1.4f), angle, x, y), Palette::Chocolate);
    };
}

// Half a strawberry: a red heart with a pale core and a green top.
Piece StrawberryHalf(float r)
{
    return [r](Canvas& c, float x, float y, Random& random) {
        const float angle = random.Range(-0.4f, 0.4f);
        const ShapeRef berry = Rotate(Union({Circle(x - r * 0.42f, y - r * 0.2f, r * 0.62f), Circle(x + r * 0.42f, y - r * 0.2f, r * 0.62f),
                                             Polygon({{x - r, y - r * 0.05f}, {x + r, y - r * 0.05f}, {x, y + r}})}),
                                      angle, x, y);
        c.Styled(berry, Palette::Cherry.Lighter(0.06f), 1.0f, false);
        c.Fill(Rotate(Ellipse(x, y - r * 0.05f, r * 0.38f, r * 0.55f), angle, x, y), Palette::Strawberry.Lighter(0.08f));
        c.Fill(Rotate(Ellipse(x, y - r * 0.78f, r * 0.55f, r * 0.22f), angle, x, y), Palette::Lettuce.Darker(0.1f));
    };
}

// Pieces laid edge to edge over a rounded box, the way a topping covers what it is spread on: a
// staggered grid of points spacing apart with a little jitter, drawn from the back row forward.
void Spread(Canvas& c, const std::string& seed, float cx, float cy, float rx, float ry, float spacing, const Piece& piece)
{
    Random random(seed);
    const float rowStep = spacing * 0.87f;
    const int rows = static_cast<int>(2.0f * ry / rowStep) + 1;
    const float top = cy - static_cast<float>(rows - 1) * rowStep / 2.0f;
    for (int row = 0; row < rows; ++row) {
        const float y = top + static_cast<float>(row) * rowStep;
        const int columns = static_cast<int>(2.0f * rx / spacing) + 2;
        const float shift = row % 2 == 0 ? 0.0f : spacing / 2.0f;
        const float left = cx - static_cast<float>(columns - 1) * spacing / 2.0f + shift - spacing / 4.0f;
        for (int column = 0; column < columns; ++column) {
            const float x = left + static_cast<float>(column) * spacing;
            const float dx = (x - cx) / rx;
            const float dy = (y - cy) / ry;
            // A rounded box rather than an ellipse: toppings reach into the corners of their
            // bed instead of leaving them bare.
            if (dx * dx * dx * dx + dy * dy * dy * dy > 1.0f)
                continue;
            const float jitter = spacing * 0.15f;
            // One draw per statement: the order a call's arguments are worked out in is the compiler's.
            const float pieceY = y + random.Range(-jitter, jitter);
            const float pieceX = x + random.Range(-jitter, jitter);
            piece(c, pieceX, pieceY, random);
        }
    }
}

// A handful of fruit on a 40 x 24 picture: a low heap in its upper middle, pieces over a mound of
// their own shade (so that a click anywhere on it lands). The dishes lay the picture over the
// top of a waffle, a cake or a bowl of oatmeal, which stay in sight round the heap.
void FruitHeap(Canvas& c, const std::string& seed, float spacing, const Paint& shade, const Piece& piece)
{
    const float cx = 20.0f;
    const float cy = 10.0f;
    const float rx = 14.0f;
    const float ry = 7.5f;
    c.Styled(Ellipse(cx, cy + 1.0f, rx, ry), shade, 1.5f, false);
    Spread(c, seed, cx, cy, rx - spacing * 0.45f, ry - spacing * 0.4f, spacing, piece);
}

// The outline of a heap of small pieces resting on the bottom of a w x h picture.
ShapeRef MoundShape(float w, float h)
{
    return Union(Ellipse(w / 2, h * 0.62f, w / 2 - 3.5f, h * 0.34f), Ellipse(w / 2, h * 0.45f, w * 0.34f, h * 0.36f));
}

// A heap of pieces, such as croutons or olives in a scoop of their own: a mound in the shade
// between the pieces (so that a click anywhere on it lands) covered by the pieces out to its edge.
void Heap(Canvas& c, float w, float h, const std::string& seed, float spacing, const Paint& shade, const Piece& piece)
{
    c.Styled(MoundShape(w, h), shade, 2.0f, false);
    Spread(c, seed, w / 2, h * 0.53f, w / 2 - 3.5f - spacing * 0.25f, h * 0.42f - spacing * 0.25f, spacing, piece);
}

void Sausage(Canvas& c, float w, float h, const Paint& fill)
{
    c.Styled(Capsule(h / 2, h / 2, w - h / 2, h / 2, h / 2 - 2.5f), fill, 2.0f);
}

// A browned sausage link, its ends tied off, with a shine along its top.
void SausageLink(Canvas& c, float w, float h)
{
    const Paint skin = Palette::Crust.Mix(Palette::Bacon, 0.3f).Darker(0.08f);
    const ShapeRef link = Capsule(h / 2, h / 2, w - h / 2, h / 2, h / 2 - 2.5f);
    c.Styled(link, skin, 2.0f);
    c.Fill(Capsule(h / 2 + 2.0f, h / 2 - 2.5f, w - h / 2 - 4.0f, h / 2 - 2.5f, 1.2f), skin.Lighter(0.25f));
}

// A round sausage patty in 3/4 view: a dull brown top with char marks over its thick side.
void SausagePatty(Canvas& c, float w, float h, float thick)
{
    Disc(c, w, h, thick, Palette::Patty.Lighter(0.16f), Palette::Patty);
    const float top = (h - thick) / 2;
    for (const float dx : {-0.22f, 0.0f, 0.22f})
        c.Fill(Capsule(w * (0.5f + dx) - 3.0f, top - 2.0f, w * (0.5f + dx) + 3.0f, top + 2.0f, 0.9f), Palette::Patty.Darker(0.2f));
}

// A meat cut in 3/4 view; grilled ones are darker with grill marks.
void Cut(Canvas& c, float w, float h, const Paint& fill, bool grilled, const ShapeRef& shape)
{
    c.Styled(shape, grilled ? fill.Darker(0.15f) : fill, 2.0f);
    if (grilled) {
        for (int i = 0; i < 3; ++i) {
            const float x = w * (0.3f + 0.18f * static_cast<float>(i));
            c.Fill(Intersect(Grow(shape, -3), Capsule(x, h * 0.2f, x - w * 0.1f, h * 0.8f, 1.3f)), Palette::Ink.WithAlpha(0.7f));
        }
    }
}

void Wedge(Canvas& c, float w, float h, const Paint& body, const Paint& top, const Paint& layer)
{
    const ShapeRef side = Polygon({{3, h * 0.4f}, {w - 3, h * 0.25f}, {w - 3, h - 3}, {3, h - 3}});
    c.Styled(side, body, 2.0f, false);
    if (layer.a > 0)
        c.Fill(Intersect(side, Box(0, h * 0.62f, w, 3)), layer);
    c.Styled(Polygon({{3, h * 0.4f}, {w * 0.55f, 3}, {w - 3, h * 0.25f}}), top, 2.0f, false);
}

// A strawberry cake is pink all through, with a cream layer and a berry on its frosted top: the
// cheesecake beside it is pale yellow over a brown crust.
void StrawberryCake(Canvas& c, float w, float h)
{
    Wedge(c, w, h, Palette::Strawberry.Darker(0.04f), Palette::Strawberry.Lighter(0.08f), Palette::Cream);
    const ShapeRef berry = Union(Circle(w * 0.55f, 7.5f, 3.6f), Polygon({{w * 0.55f - 3.4f, 8.0f}, {w * 0.55f + 3.4f, 8.0f}, {w * 0.55f, 13.0f}}));
    c.Styled(berry, Palette::Cherry.Lighter(0.06f), 1.0f, false);
    c.Fill(Ellipse(w * 0.55f, 4.6f, 2.4f, 1.0f), Palette::Lettuce.Darker(0.1f));
}

// A cheesecake slice: a pale yellow wedge pointing left, its top rising to the back, on a band of
// brown biscuit crust, its top a glossy cream. Berries on it are the only red or blue it shows, so
// that a plain slice never reads as one with berries. The lasagna of the same dinners is a
// flat-topped block of red and yellow layers in a teal dish: the two differ in outline (a point
// against a square dish) and in colour.
void CheeseCakeSlice(Canvas& c, float w, float h)
{
    const Vec tip {3.0f, h * 0.64f};
    const Vec backLeft {w * 0.62f, 3.0f};
    const Vec backRight {w - 3.0f, h * 0.26f};
    const float bottom = h - 3.0f;
    const ShapeRef side = Polygon({tip, backRight, {backRight.x, bottom}, {tip.x, bottom}});
    const Paint filling = Palette::Vanilla.Mix(Palette::Cheese, 0.4f);
    c.Styled(side, filling, 2.0f, false);
    // The crust: a brown band along the bottom.
    c.Fill(Intersect(Grow(side, -1.0f), Box(0, bottom - 5.0f, w, h)), Palette::Crust.Lighter(0.08f));
    c.Styled(Polygon({tip, backLeft, backRight}), Palette::Vanilla.Lighter(0.06f), 2.0f, false);
    c.Fill(Polygon({{backLeft.x - 2, backLeft.y + 3}, {backLeft.x + 6, backLeft.y + 4.5f}, {backLeft.x - 7, backLeft.y + 7}}),
           Palette::White);
}

// A lasagna: a block of pasta in a teal baking dish, its golden cheese top flat and its front
// showing the red sauce and yellow pasta in layers above the dish's rim.
void Lasagna(Canvas& c, float w, float h)
{
    const float left = 6.0f;
    const float right = w - 9.0f;
    const float depth = 5.0f;
    const float top = 4.0f + depth;
    const float dishTop = h - 12.0f;
    const ShapeRef front = Box(left, top, right - left, dishTop + 2 - top);
    const ShapeRef block = Union({front, Polygon({{left, top}, {left + depth, top - depth}, {right + depth, top - depth}, {right + depth, dishTop - depth + 2}, {right, dishTop + 2}})});
    c.Styled(block, Palette::Tomato, 2.0f, false);
    // A layer of yellow pasta between two of red sauce, the top cheese golden.
    const float layer = (dishTop - top) / 3.0f;
    c.Fill(Intersect(Grow(block, -1.0f), Box(0, top + layer, w, layer)), Palette::Cheese.Lighter(0.05f));
    c.Fill(Polygon({{left + 1.5f, top - 0.5f}, {left + depth + 0.5f, top - depth + 1.0f}, {right + depth - 0.5f, top - depth + 1.0f}, {right - 0.5f, top - 0.5f}}),
           Palette::Cheese.Mix(Palette::Toast, 0.3f));
    c.Fill(Polygon({{right + 0.8f, top}, {right + depth - 0.8f, top - depth + 1.5f}, {right + depth - 0.8f, dishTop - depth + 2}, {right + 0.8f, dishTop + 1}}),
           Palette::Tomato.Darker(0.18f));
    // The dish, wider than the block, in front of its lower part.
    const ShapeRef dish = RoundRect(2.5f, dishTop, w - 5.0f, h - 2.5f - dishTop, 3.5f);
    c.Styled(dish, Palette::Teal, 2.0f);
    c.Fill(Intersect(dish, Box(0, dishTop + 2.5f, w, 2.0f)), Palette::Teal.Lighter(0.25f));
}

void Pie(Canvas& c, float w, float h, const Paint& filling)
{
    Wedge(c, w, h, Palette::Toast, Palette::Crust.Lighter(0.15f), Paint().WithAlpha(0));
    c.Fill(Polygon({{6, h * 0.45f}, {w - 6, h * 0.32f}, {w - 6, h - 8}, {6, h - 8}}), filling);
}

// A ring donut in 3/4 view, golden brown, with a wide hole that the plate shows through: a ring
// at a glance, where the English muffin beside it on the breakfast plates is a pale drum with no
// hole. The hole is only tinted, not clear, so that a click on it still takes the donut. The
// toppings change its look as a whole: a white coat of sugar, a red tongue of jam, icing.
void Donut(Canvas& c, const Paint& icing, bool sugar, bool jam)
{
    const float w = 52;
    const float h = 36;
    const Paint dough = Palette::Toast.Mix(Palette::Crust, 0.25f);
    c.Styled(Ellipse(w / 2, h / 2 + 1, w / 2 - 2.5f, h / 2 - 3.5f), dough, 2.0f);
    const ShapeRef top = Union(Ellipse(w / 2, h / 2 - 1, w / 2 - 6, h / 2 - 7), Ellipse(w / 2, h / 2 + 1, w / 2 - 8, h / 2 - 8));
    if (icing.a > 0)
        c.Fill(top, icing);
    if (sugar) {
        c.Fill(Grow(top, 1.5f), Palette::White.Darker(0.04f));
        Scatter(c, "donut-sugar", w / 2, h / 2, 18, 10, 22, [](Canvas& cc, float x, float y, Random&) {
            cc.Fill(Circle(x, y, 0.9f), Palette::SteelLight);
        });
    }
    if (jam) {
        // Jam bursting out of the ring's top where the donut was filled, running down its front.
        const ShapeRef blob = Union({Ellipse(w * 0.6f, h * 0.4f, 17.0f, 9.5f), Circle(w * 0.82f, h * 0.64f, 4.5f),
                                     Capsule(w * 0.7f, h * 0.45f, w * 0.7f, h * 0.78f, 3.2f),
                                     Capsule(w * 0.36f, h * 0.45f, w * 0.34f, h * 0.72f, 3.0f)});
        c.Styled(blob, Palette::Cherry.Lighter(0.04f), 1.5f);
        c.Fill(Ellipse(w * 0.7f, h * 0.26f, 4.5f, 1.6f), Palette::Cherry.Lighter(0.35f));
    }
    // The hole, through whatever lies on the ring: its far inner wall in shade, then what lies
    // below seen through a light tint.
    const ShapeRef hole = Ellipse(w / 2, h / 2, 9.5f, 5.5f);
    c.Erase(hole);
    c.Fill(hole, Palette::Ink.WithAlpha(0.3f));
    c.Fill(Intersect(hole, Box(0, 0, w, h / 2 - 2.0f)), dough.Darker(0.22f));
    c.Fill(Subtract(Grow(hole, 1.0f), hole), Palette::Ink);
}

// An English muffin, whole: a thick drum with a pale floury top and a side split by a dark seam
// where its halves come apart, where a donut is a flat brown ring with a hole. Toasted, the side
// turns golden and the top takes a light tan.
void EnglishMuffin(Canvas& c, float w, float h, bool raw)
{
    const float thick = 11.0f;
    const float rx = w / 2 - 3.0f;
    const float ry = (h - thick) / 2 - 2.5f;
    const float cy = 2.5f + ry;
    const Paint side = raw ? Palette::Vanilla.Darker(0.1f) : Palette::Bun;
    const ShapeRef drum = Union(Ellipse(w / 2, cy + thick, rx, ry), Box(w / 2 - rx, cy, 2 * rx, thick));
    c.Styled(drum, side, 2.0f, false);
    // The seam between the halves, across the middle of the side.
    const float seam = cy + thick * 0.55f;
    c.Fill(Intersect(Grow(drum, -1.0f), Subtract(Ellipse(w / 2, seam + 1.5f, rx + 1, ry), Ellipse(w / 2, seam - 1.5f, rx + 1, ry))),
           side.Darker(0.35f));
    const Paint face = raw ? Palette::Vanilla.Lighter(0.04f) : Palette::Vanilla.Mix(Palette::Toast, 0.25f);
    c.Styled(Ellipse(w / 2, cy, rx, ry), face, 2.0f);
    Scatter(c, raw ? "muffin-raw" : "muffin", w / 2, cy, rx - 5, ry - 2.5f, 9,
            [](Canvas& cc, float x, float y, Random&) { cc.Fill(Circle(x, y, 1.2f), Palette::White); });
}

// The sprinkles of a donut: the board draws them over the plain donut, so they are its pink icing
// and sprinkles alone, small enough that the dough shows around them, and open over its hole.
void SprinkledIcing(Canvas& c)
{
    const float w = 52;
    const float h = 36;
    c.Fill(Ellipse(w / 2, h / 2 - 1, w / 2 - 6.0f, h / 2 - 6.5f), Palette::Strawberry);
    Scatter(c, "donut-sprinkles", w / 2, h / 2 - 1, 16, 8, 16, [](Canvas& cc, float x, float y, Random& r) {
        static const Paint Colours[] = {Palette::Cherry, Palette::Gold, Palette::Teal, Palette::White};
        const float a = r.Range(0, Pi);
        cc.Fill(Capsule(x - std::cos(a) * 1.8f, y - std::sin(a) * 1.8f, x + std::cos(a) * 1.8f, y + std::sin(a) * 1.8f, 1.0f),
                Colours[r.Int(0, 3)]);
    });
    // Over the hole only a faint tint, which still takes a click.
    const ShapeRef hole = Grow(Ellipse(w / 2, h / 2, 9.5f, 5.5f), 1.0f);
    c.Erase(hole);
    c.Fill(hole, Palette::Ink.WithAlpha(0.15f));
}

// The hot fudge of a donut, drawn over the plain donut as the sprinkles are: a glossy dark coat
// over the ring's top that runs down its front in drips, the golden dough round it and the hole
// left in sight.
void FudgeIcing(Canvas& c)
{
    const float w = 52;
    const float h = 36;
    const ShapeRef coat = Union({Ellipse(w / 2, h / 2 - 1, w / 2 - 6.0f, h / 2 - 6.5f), Capsule(w * 0.3f, h * 0.6f, w * 0.3f, h * 0.74f, 2.4f),
                                 Capsule(w * 0.56f, h * 0.62f, w * 0.56f, h * 0.8f, 2.6f), Capsule(w * 0.76f, h * 0.56f, w * 0.76f, h * 0.7f, 2.2f)});
    c.Styled(coat, Palette::Fudge, 1.5f, false);
    c.Fill(Ellipse(w * 0.34f, h * 0.3f, 6.0f, 1.6f), Palette::Fudge.Lighter(0.3f));
    // Over the hole only a faint tint, which still takes a click.
    const ShapeRef hole = Grow(Ellipse(w / 2, h / 2, 9.5f, 5.5f), 1.0f);
    c.Erase(hole);
    c.Fill(hole, Palette::Ink.WithAlpha(0.15f));
}

void Pizza(Canvas& c, float w, float h, const Paint& sauce, const Paint& cheese, const Piece& topping, bool cooked)
{
    Disc(c, w, h, 4, Palette::Bun.Lighter(cooked ? 0.0f : 0.12f), Palette::Crust);
    const float cy = (h - 4) / 2;
    if (sauce.a > 0)
        c.Fill(Ellipse(w / 2, cy, w / 2 - 8, cy - 5), sauce);
    if (cheese.a > 0)
        c.Fill(Ellipse(w / 2, cy, w / 2 - 11, cy - 7), cooked ? cheese.Darker(0.05f) : cheese);
    if (topping)
        Scatter(c, "pizza", w / 2, cy, w / 2 - 14, cy - 8, 9, topping);
}

void Pancake(Canvas& c, float w, float h, const Paint& extra, bool butter)
{
    Disc(c, w, h, 6, Palette::Toast.Lighter(0.1f), Palette::Toast);
    if (extra.a > 0)
        c.Fill(Ellipse(w / 2, h * 0.34f, w * 0.3f, h * 0.16f), extra);
    if (butter)
        c.Styled(RoundRect(w / 2 - 5, h * 0.22f, 10, 6, 2), Palette::Cheese.Lighter(0.2f), 1.0f, false);
}

void Waffle(Canvas& c, float w, float h, const Paint& fill, const Paint& topping)
{
    const ShapeRef top = RoundRect(3, 3, w - 6, h - 8, 5);
    c.Styled(Offset(top, 0, 4), fill.Darker(0.15f), 2.0f, false);
    c.Styled(top, fill, 2.0f, false);
    for (int i = 1; i < 4; ++i) {
        c.Fill(Intersect(top, Box(3 + (w - 6) * static_cast<float>(i) / 4 - 0.75f, 3, 1.5f, h)), fill.Darker(0.2f));
        c.Fill(Intersect(top, Box(0, 3 + (h - 8) * static_cast<float>(i) / 4 - 0.75f, w, 1.5f)), fill.Darker(0.2f));
    }
    if (topping.a > 0)
        Scatter(c, "waffle-top", w / 2, h / 2 - 2, w / 2 - 8, h / 2 - 8, 30, Dots(topping, 0.8f));
}

ShapeRef SliceShape(float left, float w, float h)
{
    return Union(RoundRect(left + 4, 10, w - 8, h - 13, 4),
                 Union(Circle(left + w * 0.33f, 12, w * 0.22f), Circle(left + w * 0.67f, 12, w * 0.22f)));
}

void Toast(Canvas& c, float w, float h, const Paint& fill, const Paint& spread)
{
    const ShapeRef slice = SliceShape(0, w, h);
    c.Styled(slice, Palette::Crust, 2.0f, false);
    c.Fill(Grow(slice, -3), fill);
    if (spread.a > 0)
        c.Fill(Grow(slice, -7), spread);
}

// A slice standing in a toaster's slot, turned a quarter towards the player: a narrower face and,
// behind it on the right, the slice's thick crust edge. Held or on a plate the slice shows its
// whole face; in the slot its edge.
void StandingSlice(Canvas& c, float w, float h, const Paint& fill)
{
    const float face = w * 0.7f;
    const float edge = w - face - 2.0f;
    const ShapeRef back = SliceShape(edge, face, h);
    const ShapeRef front = SliceShape(0, face, h);
    c.Styled(Union(back, Box(face * 0.3f, 10, edge + face * 0.4f, h - 13)), Palette::Crust.Darker(0.08f), 2.0f, false);
    c.Styled(front, Palette::Crust, 2.0f, false);
    c.Fill(Grow(front, -3), fill);
}

void Egg(Canvas& c, float w, float h)
{
    c.Styled(Union({Ellipse(w / 2, h / 2, w / 2 - 3, h / 2 - 3), Circle(w * 0.3f, h * 0.45f, h * 0.35f)}), Palette::White, 2.0f, false);
    c.Styled(Circle(w * 0.55f, h * 0.45f, std::min(w, h) * 0.2f), Palette::Cheese, 1.5f);
}

// A paper cup of dip, the sauce heaped over its rim: told apart by the sauce's colour alone.
void Dip(Canvas& c, float w, float h, const Paint& sauce)
{
    c.Styled(Polygon({{3, h * 0.4f}, {w - 3, h * 0.4f}, {w - 7, h - 3}, {7, h - 3}}), Palette::White, 2.0f, false);
    c.Fill(Box(5, h * 0.62f, w - 10, 2), Palette::CupStripe);
    const ShapeRef heap = Union(Intersect(Ellipse(w / 2, h * 0.42f, w / 2 - 4, h * 0.32f), Box(0, 0, w, h * 0.42f)),
                                Ellipse(w / 2, h * 0.42f, w / 2 - 4, 3.0f));
    c.Styled(heap, sauce, 1.5f);
}

// A squeeze bottle with a pointed cap and a plain label band; the sauce's colour tells which.
void Bottle(Canvas& c, float w, float h, const Paint& fill)
{
    c.Styled(Polygon({{w / 2 - 1.5f, 2.5f}, {w / 2 + 1.5f, 2.5f}, {w / 2 + 4.5f, h * 0.24f}, {w / 2 - 4.5f, h * 0.24f}}),
             Palette::White.Darker(0.06f), 1.5f, false);
    c.Styled(Union(RoundRect(w * 0.2f, h * 0.3f, w * 0.6f, h * 0.67f, 6), RoundRect(w / 2 - 6, h * 0.22f, 12, 6, 2)), fill, 2.0f);
    c.Fill(RoundRect(w * 0.26f, h * 0.52f, w * 0.48f, h * 0.2f, 2), Palette::White);
    c.Fill(Circle(w / 2, h * 0.62f, 2.6f), fill);
}

// The squeeze bottle that stands for a sauce on a dish. A dish draws it behind its food, above its
// middle, so that the bottle rises over a burger's top bun: it is drawn in the upper part of its
// picture (the rows below stay clear, which lifts it by half their height) and is all sauce colour
// down to the label, which the food hides.
constexpr Size2 DipBottleSize {40, 64};
constexpr float DipBottleHeight = 46.0f;

void DipBottle(Canvas& c, const Paint& sauce)
{
    const float w = static_cast<float>(DipBottleSize.w);
    const float h = DipBottleHeight;
    const ShapeRef nozzle = Polygon({{w / 2 - 2.0f, 2.5f}, {w / 2 + 2.0f, 2.5f}, {w / 2 + 5.0f, 12.0f}, {w / 2 - 5.0f, 12.0f}});
    c.Styled(nozzle, sauce.Darker(0.16f), 1.5f, false);
    const ShapeRef body = Union(RoundRect(4.5f, 13.0f, w - 9.0f, h - 13.0f, 9.0f), RoundRect(w / 2 - 9.0f, 10.0f, 18.0f, 7.0f, 3.0f));
    c.Styled(body, sauce, 2.0f);
    c.Fill(RoundRect(w / 2 - 9.0f, 10.5f, 18.0f, 4.0f, 2.0f), sauce.Darker(0.16f));
    c.Fill(RoundRect(8.0f, h - 17.0f, w - 16.0f, 9.0f, 2.0f), Palette::White);
    c.Fill(Circle(w / 2, h - 12.5f, 2.8f), sauce);
}

// A jar with its lid: the lid as given, the contents showing through the glass.
void Jar(Canvas& c, float w, float h, const Paint& contents, const Paint& lid, bool checkedLid)
{
    c.Styled(RoundRect(w * 0.17f, h * 0.26f, w * 0.66f, h * 0.66f, 4), contents, 2.0f);
    c.Fill(RoundRect(w * 0.27f, h * 0.36f, 2.5f, h * 0.4f, 1), Palette::White.WithAlpha(0.5f));
    const ShapeRef cover = RoundRect(w * 0.12f, h * 0.1f, w * 0.76f, h * 0.2f, 2);
    c.Styled(cover, lid, 1.5f, false);
    if (checkedLid) {
        for (int i = 0; i < 4; ++i)
            c.Fill(Intersect(cover, Box(w * 0.12f + static_cast<float>(i) * w * 0.19f + 1.5f, 0, w * 0.09f, h)), Palette::White);
    }
}

// A lumpy round shape filling the picture but for the margin.
ShapeRef BlobShape(float w, float h, const std::string& seed, float margin)
{
    Random random(seed);
    std::vector<Vec> outline;
    for (int i = 0; i < 14; ++i) {
        const float a = static_cast<float>(i) * 2.0f * Pi / 14.0f;
        const float r = random.Range(0.85f, 1.0f);
        outline.push_back({w / 2 + std::cos(a) * (w / 2 - margin) * r, h / 2 + std::sin(a) * (h / 2 - margin) * r});
    }
    return Polygon(outline);
}

void Blob(Canvas& c, float w, float h, const Paint& fill, const std::string& seed, float margin = 3.0f)
{
    c.Styled(BlobShape(w, h, seed, margin), fill, margin > 2.0f ? 2.0f : 1.5f);
}

// A cooked shrimp curled into a C around (cx, cy), open to the right: a body thinning from the
// head at the lower right round to the tail fan at the upper right, with pale bands across it.
void Shrimp(Canvas& c, float cx, float cy)
{
    std::vector<ShapeRef> body;
    std::vector<Vec> spine;
    constexpr int Steps = 10;
    for (int k = 0; k <= Steps; ++k) {
        const float t = static_cast<float>(k) / Steps;
        const float a = -Pi * 0.3f - t * Pi * 1.25f;
        const Vec at {cx + std::cos(a) * 6.0f, cy - std::sin(a) * 7.5f};
        spine.push_back(at);
        body.push_back(Circle(at.x, at.y, 5.6f - t * 2.8f));
    }
    const Vec tail = spine.back();
    body.push_back(Polygon({{tail.x - 1, tail.y - 1}, {tail.x + 7, tail.y - 2}, {tail.x + 6, tail.y + 4}}));
    const Paint shell = Palette::Carrot.Mix(Palette::Strawberry, 0.35f);
    // The inside of the curl shows the pale flesh: a neighbour's body must not close it into a
    // hole a click falls through.
    c.Styled(Union(Circle(cx + 0.5f, cy, 3.5f), Capsule(cx, cy, cx + 5.5f, cy - 0.5f, 2.6f)), Palette::BaconFat, 1.5f, false);
    const ShapeRef shape = Union(body);
    c.Styled(shape, shell, 1.5f, false);
    c.FillBand(shape, 1.6f, 1.6f, shell.Lighter(0.12f));
    for (int k = 2; k < Steps; k += 2) {
        const Vec& at = spine[static_cast<size_t>(k)];
        const Vec& next = spine[static_cast<size_t>(k + 1)];
        // A line across the body at this segment, square to the spine.
        const float dx = next.x - at.x;
        const float dy = next.y - at.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        const float half = 5.0f - static_cast<float>(k) * 0.3f;
        c.Fill(Intersect(shape, Capsule(at.x - dy / length * half, at.y + dx / length * half, at.x + dy / length * half,
                                        at.y - dx / length * half, 0.55f)),
               shell.Darker(0.22f));
    }
    c.Fill(Polygon({{tail.x + 2, tail.y - 1}, {tail.x + 6.5f, tail.y - 1.5f}, {tail.x + 5.5f, tail.y + 3}}), Palette::Bacon);
}

// Grated cheese packed into the given outline: short shreds over a darker body.
void GratedCheese(Canvas& c, const ShapeRef& body, const std::string& seed, float outline)
{
    c.Styled(body, Palette::Cheese.Darker(0.14f), outline, false);
    const Bounds b = body->GetBounds();
    Spread(c, seed, (b.left + b.right) / 2, (b.top + b.bottom) / 2, (b.right - b.left) / 2 - 3.0f, (b.bottom - b.top) / 2 - 2.5f, 3.6f,
           [](Canvas& cc, float x, float y, Random& random) {
               const float tilt = random.Range(-0.7f, 0.7f);
               const float a = tilt + (random.Unit() < 0.3f ? Pi / 2 : 0.0f);
               const float dx = std::cos(a) * 2.6f;
               const float dy = std::sin(a) * 2.6f;
               const ShapeRef shred = Capsule(x - dx, y - dy, x + dx, y + dy, 1.1f);
               cc.Fill(Grow(shred, 0.6f), Palette::Cheese.Darker(0.3f));
               cc.Fill(shred, random.Unit() < 0.5f ? Palette::Cheese : Palette::Cheese.Lighter(0.12f));
           });
}

// A patch of grated cheese lying on a dish, its edge fluffy with shreds.
ShapeRef CheesePatch(float w, float h)
{
    std::vector<ShapeRef> puffs = {Ellipse(w / 2, h / 2, w / 2 - 5, h / 2 - 3.5f)};
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * 2.0f * Pi / 10.0f;
        puffs.push_back(Circle(w / 2 + std::cos(a) * (w / 2 - 6.5f), h / 2 + std::sin(a) * (h / 2 - 5.0f), 2.6f));
    }
    return Union(puffs);
}

// Sprinkles as they crown a sundae, in the sundae's picture moved down by the topping's rise: a
// cap over the scoop's crown packed with coloured sprinkles on cream, or sprinkles shaken over the
// fudge's cap. There they lie on a thin glaze of the fudge, which takes a click between them and
// leaves the fudge under it in sight.
void SprinkleCap(Canvas& c, const Size2& cup, const std::string& seed, bool fudge)
{
    const SundaeScoop scoop = ScoopOf(cup);
    const auto rise = static_cast<float>(SundaeToppingRise);
    const float top = scoop.Top() + rise;
    const float bottom = top + (scoop.rimTop - scoop.Top()) * (fudge ? FudgeCapShare : 0.62f);
    ShapeRef cap;
    ShapeRef bed;
    if (fudge) {
        // The fudge's cap with its outline; the sprinkles keep within the outline.
        const ShapeRef crown = Box(0, top - 5, static_cast<float>(cup.w), bottom - top + 4);
        cap = Intersect(Circle(scoop.cx, scoop.centre + rise, scoop.radius + 3.0f), crown);
        bed = Intersect(Circle(scoop.cx, scoop.centre + rise, scoop.radius + 0.5f), crown);
        c.Fill(cap, Palette::Fudge.WithAlpha(0.35f));
    } else {
        // A soft, scalloped lower edge.
        std::vector<ShapeRef> parts = {Box(0, top - 4, static_cast<float>(cup.w), bottom - top + 2)};
        for (float x = scoop.cx - scoop.radius; x <= scoop.cx + scoop.radius; x += 4.5f)
            parts.push_back(Circle(x, bottom - 2, 2.4f));
        cap = Intersect(Circle(scoop.cx, scoop.centre + rise, scoop.radius + 1.2f), Union(parts));
        c.Styled(cap, Palette::Vanilla.Lighter(0.05f), 1.5f, false);
        bed = Grow(cap, -0.8f);
    }
    static const Paint Colours[] = {Palette::Cherry, Palette::Gold, Palette::Teal, Palette::Strawberry, Palette::Lettuce, Palette::White};
    const Bounds b = bed->GetBounds();
    int32_t next = 0;
    Spread(c, seed, (b.left + b.right) / 2, (b.top + b.bottom) / 2, (b.right - b.left) / 2, (b.bottom - b.top) / 2, 2.7f,
           [&next, &bed, fudge](Canvas& cc, float x, float y, Random& random) {
               const float a = random.Range(0, Pi);
               const float dx = std::cos(a) * 1.5f;
               const float dy = std::sin(a) * 1.5f;
               // White sprinkles vanish on cream; on fudge they are the brightest of all.
               const int32_t count = fudge ? 6 : 5;
               cc.Fill(Intersect(Capsule(x - dx, y - dy, x + dx, y + dy, 0.95f), bed), Colours[next++ % count]);
           });
}

// Boiled noodles heaped on their own: a pale nest with wavy strands.
void Noodles(Canvas& c, float cx, float cy, float rx, float ry, const std::string& seed)
{
    c.Styled(Ellipse(cx, cy, rx, ry), Palette::Cheese.Lighter(0.2f), 2.0f);
    Scatter(c, seed, cx, cy - 1, rx - 6, ry - 5, 9, [](Canvas& cc, float x, float y, Random& r) {
        cc.Fill(Polyline({{x - 5, y}, {x - 2, y - 2 + r.Range(0, 2)}, {x + 2, y + 1}, {x + 5, y - 1}}, 0.8f), Palette::Cheese.Darker(0.1f));
    });
}

// The unbaked pizza's layers, each its own picture over the 80 x 40 dough, centred on its top: the
// sauce leaves a rim of crust, the cheese lies in the middle of the sauce with a wide ring of it in
// sight, and a topping lies in a few pieces over both, so that every layer shows round the next.
constexpr float PizzaCentreX = 40.0f;
constexpr float PizzaCentreY = 18.0f;

void PizzaSauceLayer(Canvas& c)
{
    c.Fill(Ellipse(PizzaCentreX, PizzaCentreY, 32.0f, 13.0f), Palette::Tomato);
}

void PizzaCheeseLayer(Canvas& c)
{
    GratedCheese(c, Ellipse(PizzaCentreX, PizzaCentreY, 16.5f, 6.5f), "pizzacheese", 1.5f);
}

// Pieces of a topping at fixed spots, drawn from the back forward. Unbaked, two lie on the cheese
// and the rest on the ring of sauce, reaching over its edge onto the crust, so that sauce and
// cheese both show; baked, the pieces spread over the whole melted top, more of them, so that
// pizzas of different toppings tell apart in a bubble. Between the pieces a wash of the topping's
// colour, too faint to hide what lies under it, takes a click.
void PizzaToppingLayer(Canvas& c, const std::string& seed, const Piece& piece, const Paint& colour, bool baked)
{
    static const Vec Unbaked[] = {{0, -11}, {-8, -2}, {-29, 0}, {29, -1}, {9, 1}, {16, 8}, {-5, 11}};
    static const Vec Baked[] = {{-16, -9}, {-3, -9}, {10, -9}, {22, -8}, {-27, 0}, {-10, -1}, {4, 0},
                                {18, -1}, {30, 0}, {-20, 8}, {-6, 8}, {8, 8}, {21, 7}};
    c.Fill(Ellipse(PizzaCentreX, PizzaCentreY, 33.5f, 14.0f), colour.WithAlpha(0.14f));
    Random random(seed);
    if (baked) {
        for (const Vec& spot : Baked)
            piece(c, PizzaCentreX + spot.x, PizzaCentreY + spot.y, random);
    } else {
        for (const Vec& spot : Unbaked)
            piece(c, PizzaCentreX + spot.x, PizzaCentreY + spot.y, random);
    }
}

// A nest of boiled spaghetti on a plate: a pale mound whose strands curl round in rings, so that it
// reads as pasta wherever a sauce leaves it in sight.
void SpaghettiNest(Canvas& c, float cx, float cy, float rx, float ry)
{
    const ShapeRef nest = Ellipse(cx, cy, rx, ry);
    const Paint pasta = Palette::Cheese.Lighter(0.2f);
    c.Styled(nest, pasta, 2.0f);
    const ShapeRef inside = Grow(nest, -1.5f);
    // Rings a little off centre, one inside the next, as strands twirled onto a plate lie.
    const float rings[][4] = {{0.0f, 0.5f, 0.82f, 0.78f}, {-2.0f, 0.0f, 0.62f, 0.58f}, {1.5f, -0.5f, 0.42f, 0.4f}, {-0.5f, -0.5f, 0.22f, 0.2f}};
    for (const auto& ring : rings) {
        const float x = cx + ring[0];
        const float y = cy + ring[1];
        const float a = rx * ring[2];
        const float b = ry * ring[3];
        c.Fill(Intersect(inside, Subtract(Ellipse(x, y, a, b), Ellipse(x, y - 0.3f, a - 1.1f, b - 1.0f))), Palette::Cheese.Darker(0.12f));
    }
}

// Tomato sauce ladled over the middle of a pasta nest, with a basil leaf: it covers the nest's top
// only, so that the pasta shows all round it.
void MarinaraTopping(Canvas& c, float cx, float cy)
{
    const ShapeRef sauce = Union({Ellipse(cx, cy, 10.5f, 5.5f), Circle(cx - 3.5f, cy - 1.5f, 4.5f), Circle(cx + 4.0f, cy + 0.5f, 4.0f)});
    c.Styled(sauce, Palette::Tomato, 1.5f);
    for (const Vec& bit : {Vec {cx - 4.5f, cy + 0.5f}, Vec {cx + 2.5f, cy - 1.5f}, Vec {cx + 5.5f, cy + 2.0f}})
        c.Fill(Circle(bit.x, bit.y, 1.1f), Palette::Tomato.Darker(0.25f));
    const ShapeRef basil = Rotate(Ellipse(cx + 0.5f, cy - 3.0f, 3.6f, 2.0f), -0.5f, cx + 0.5f, cy - 3.0f);
    c.Styled(basil, Palette::Lettuce.Darker(0.15f), 1.0f, false);
}

// A pat of butter in 3/4 view: a pale top face over a deeper front, its top edge at y top.
void ButterPat(Canvas& c, float top)
{
    const ShapeRef pat = Polygon({{7, top}, {27, top}, {26, top + 5}, {26, top + 14}, {4, top + 14}, {4, top + 5}});
    c.Styled(pat, Palette::Cheese.Lighter(0.12f), 2.0f, false);
    c.Fill(Polygon({{7, top}, {27, top}, {26, top + 5}, {4, top + 5}}), Palette::Cheese.Lighter(0.26f));
}

// Sugar heaped or dusted in the given outline: white with a grey rim and glints.
void SugarDrift(Canvas& c, const ShapeRef& drift, const std::string& seed)
{
    c.Fill(Grow(drift, 1.2f), Palette::SteelMid);
    c.Fill(drift, Palette::White);
    c.FillBand(drift, -1.5f, -1.5f, Palette::CloudShade);
    const Bounds b = drift->GetBounds();
    Scatter(c, seed, (b.left + b.right) / 2, (b.top + b.bottom) / 2, (b.right - b.left) / 2 - 3, (b.bottom - b.top) / 2 - 2, 7,
            [](Canvas& cc, float x, float y, Random&) { cc.Fill(Star(x, y, 1.8f, 0.5f, 4), Palette::SteelMid); });
}

// A sauce or topping poured over a food: a glossy puddle with drips.
void Sauce(Canvas& c, float w, float h, const Paint& fill)
{
    const ShapeRef puddle = Union({Ellipse(w / 2, h * 0.4f, w / 2 - 4, h * 0.3f), Capsule(w * 0.3f, h * 0.5f, w * 0.3f, h * 0.8f, 2.5f),
                                   Capsule(w * 0.65f, h * 0.5f, w * 0.65f, h * 0.72f, 2.5f)});
    c.Styled(puddle, fill, 1.5f);
}

// Syrup poured over a waffle or a pancake on a 50 x 22 picture: a glossy amber pool over the
// middle of its top, a third narrower than the food, with drips running down its front edge, so
// that the waffle's grid or the pancake shows all round it.
void SyrupRun(Canvas& c)
{
    const ShapeRef pool = Union({Ellipse(25, 8, 15, 5.5f), Circle(19, 7, 4.5f), Capsule(17, 10, 17, 17.5f, 2.2f),
                                 Capsule(27, 11, 27, 19, 2.4f), Capsule(34, 10, 34, 15, 2.0f)});
    c.Styled(pool, Palette::Syrup.Darker(0.08f), 1.5f);
    c.Fill(Rotate(Ellipse(21, 5.5f, 5.0f, 1.4f), -0.15f, 21, 5.5f), Palette::Syrup.Lighter(0.3f));
}

// One of a loaded potato's three toppings on a 52 x 28 picture: its pieces on every third point of
// a staggered grid over the potato's top (which), so that the three pictures laid at one place
// interleave without covering each other and the potato shows between the pieces. Under the
// pieces a faint film of the potato's own cream takes a click between them, and barely shows on
// the potato.
void LoadedPotatoScatter(Canvas& c, int32_t which, const std::string& seed, const Piece& piece)
{
    constexpr float Spacing = 5.0f;
    constexpr float RowStep = Spacing * 0.87f;
    constexpr float Cx = 26.0f;
    constexpr float Cy = 11.0f;
    constexpr float Rx = 23.0f;
    constexpr float Ry = 9.0f;
    std::vector<Vec> spots;
    for (int32_t row = 0; row < 5; ++row) {
        const float y = Cy + (static_cast<float>(row) - 2.0f) * RowStep;
        for (int32_t column = 0; column < 11; ++column) {
            const float x = Cx + (static_cast<float>(column) - 5.0f) * Spacing + (row % 2 == 0 ? 0.0f : Spacing / 2.0f);
            const float dx = (x - Cx) / Rx;
            const float dy = (y - Cy) / Ry;
            if (dx * dx + dy * dy <= 1.0f && (column + row) % 3 == which)
                spots.push_back({x, y});
        }
    }
    c.Fill(Ellipse(Cx, Cy, Rx + 2.5f, Ry + 2.5f), Palette::Vanilla.WithAlpha(0.14f));
    Random random(seed);
    for (const Vec& spot : spots) {
        const float jitterY = random.Range(-0.5f, 0.5f);
        const float jitterX = random.Range(-0.5f, 0.5f);
        piece(c, spot.x + jitterX, spot.y + jitterY, random);
    }
}

// Gravy poured over a grilled steak on a 44 x 28 picture: a pool on the steak's round end, lighter
// than the seared meat and glossy, that runs off its right edge into a puddle on the plate; the
// rest of the steak, its grill marks with it, stays in sight (FoodPlaces.cpp lays it on the steak).
void GravyOverSteak(Canvas& c)
{
    // A caramel brown, lighter than the seared steak under it.
    const Paint gravy = Palette::Toast.Darker(0.1f);
    const ShapeRef pool = Union({Ellipse(17, 12, 13, 8.5f), Circle(10, 10, 5.5f), Capsule(26, 14, 31, 21, 3.5f),
                                 Ellipse(34, 23.5f, 9, 4.5f), Capsule(12, 17, 12, 23, 2.6f)});
    c.Styled(pool, gravy, 1.5f);
    c.Fill(Rotate(Ellipse(14, 8.5f, 5.5f, 1.5f), -0.2f, 14, 8.5f), gravy.Lighter(0.28f));
}

const RecipeTable& FoodTable()
{
    static const RecipeTable table = [] {
        RecipeTable t;
        t["IMAGE_FOOD_BottomBun"] = [] { return Food(60, 16, [](Canvas& c) { Bun(c, 60, 16, false, Palette::Bun); }); };
        t["IMAGE_FOOD_TopBun"] = [] { return Food(60, 24, [](Canvas& c) { Bun(c, 60, 24, true, Palette::Bun); }); };
        // As thick as a burger's bands allow (the layer above covers any more), with a seared side.
        t["IMAGE_FOOD_BeefPatty"] = [] { return Food(66, 14, [](Canvas& c) { Patty(c, 66, 14, 2.5f, Palette::Patty); }); };
        t["IMAGE_FOOD_ChickenPatty"] = [] { return Food(76, 14, [](Canvas& c) { BreadedFillet(c, 76, 14); }); };
        t["IMAGE_FOOD_Cheese"] = [] { return Food(70, 12, [](Canvas& c) { CheeseSlice(c, 70, 12, false); }); };
        t["IMAGE_FOOD_CheeseMelt"] = [] { return Food(76, 14, [](Canvas& c) { CheeseSlice(c, 76, 14, true); }); };
        t["IMAGE_FOOD_Lettuce"] = [] { return Food(72, 12, [](Canvas& c) { LettuceLeaf(c, 72, 12); }); };
        t["IMAGE_FOOD_Tomato"] = [] { return Food(64, 14, [](Canvas& c) { TomatoSlices(c, 64, 14); }); };
        t["IMAGE_FOOD_TomatoConveyor"] = [] { return Food(40, 34, [](Canvas& c) {
            c.Styled(Ellipse(20, 19, 17, 13), Palette::Tomato, 2.0f);
            c.Styled(Star(20, 7, 7, 2.5f, 5), Palette::Lettuce, 1.0f, false);
        }); };
        t["IMAGE_FOOD_Bacon"] = [] { return Food(70, 12, [](Canvas& c) { Bacon(c, 70, 12); }); };
        t["IMAGE_FOOD_Bacon_Plate"] = [] { return Food(50, 20, [](Canvas& c) { Bacon(c, 50, 20); }); };
        t["IMAGE_FOOD_Onions"] = [] { return Food(56, 12, [](Canvas& c) { Rings(c, 56, 12, Palette::Onion, 3); }); };
        // The toppings in their own scoop, as the shelves offer them: a heap of pieces.
        struct Heaped {
            const char* name;
            float w;
            float h;
            float spacing;
            Paint shade;
            Piece piece;
        };
        const Paint springOnion = Palette::Pepper.Lighter(0.12f);
        const Paint onionCore = Palette::Lettuce.Lighter(0.3f);
        const Paint olive = Palette::Olive.Lighter(0.24f);
        const Heaped heaps[] = {
            {"Olives", 40, 28, 7.5f, Palette::Olive, RingPiece(olive, 4.2f, Palette::Ink)},
            {"Croutons", 40, 28, 7.5f, Palette::Crust, Chunks(Palette::Toast.Lighter(0.06f), 6.5f)},
            {"GreenPeppers", 40, 28, 8.0f, Palette::Pepper.Darker(0.12f), PepperRing(Palette::Pepper, 4.8f, Palette::Pepper.Lighter(0.32f))},
            {"Mushrooms", 40, 28, 8.0f, Palette::Mushroom.Darker(0.14f), MushroomSlice(Palette::Mushroom, 4.6f)},
            {"Pepperoni", 40, 28, 8.5f, Palette::Bacon.Darker(0.14f), Round(Palette::Bacon, 4.6f)},
            {"BaconBits", 40, 28, 5.0f, Palette::Bacon.Darker(0.18f), Chunks(Palette::Bacon, 4.2f)},
            {"GreenOnions", 40, 28, 5.5f, Palette::Pepper.Darker(0.1f), RingPiece(springOnion, 3.0f, onionCore)},
            {"Parsley", 30, 24, 5.5f, Palette::Lettuce.Darker(0.2f), Leaf(Palette::Lettuce.Darker(0.06f), 3.8f)},
        };
        for (const Heaped& heap : heaps) {
            const Heaped copy = heap;
            t[std::string("IMAGE_FOOD_") + heap.name] = [copy] {
                return Food(static_cast<int32_t>(copy.w), static_cast<int32_t>(copy.h), [copy](Canvas& c) {
                    Heap(c, copy.w, copy.h, copy.name, copy.spacing, copy.shade, copy.piece);
                });
            };
        }
        t["IMAGE_FOOD_DinnerCheese"] = [] { return Food(40, 28, [](Canvas& c) { GratedCheese(c, MoundShape(40, 28), "dinnercheese", 2.0f); }); };
        // Toppings as they lie on a salad, a soup, a potato or a waffle: one layer of pieces
        // edge to edge.
        struct Layered {
            const char* name;
            float w;
            float h;
            float spacing;
            Piece piece;
        };
        const Layered layers[] = {
            {"BaconBits_Soup", 44, 16, 4.6f, Chunks(Palette::Bacon, 4.0f)},
            {"GreenOnions_Soup", 44, 16, 4.6f, RingPiece(springOnion, 2.7f, onionCore)},
        };
        for (const Layered& layer : layers) {
            const Layered copy = layer;
            t[std::string("IMAGE_FOOD_") + layer.name] = [copy] {
                return Food(static_cast<int32_t>(copy.w), static_cast<int32_t>(copy.h), [copy](Canvas& c) {
                    const float margin = copy.spacing * 0.5f + 2.0f;
                    Spread(c, copy.name, copy.w / 2, copy.h / 2, copy.w / 2 - margin, copy.h / 2 - margin, copy.spacing, copy.piece);
                });
            };
        }
        // Fruit comes in a small heap, which the waffles, cakes and oatmeal it tops show round it.
        struct Fruit {
            const char* name;
            float spacing;
            Paint shade;
            Piece piece;
        };
        const Fruit fruits[] = {
            {"Blueberries", 5.6f, Palette::DeepSky.Darker(0.45f), Dots(Palette::DeepSky.Darker(0.3f), 3.3f)},
            {"Strawberries", 7.2f, Palette::Cherry, StrawberryHalf(5.4f)},
            {"Apples", 7.0f, Palette::Lettuce.Darker(0.3f), AppleSlice(5.6f)},
        };
        for (const Fruit& fruit : fruits) {
            const Fruit copy = fruit;
            t[std::string("IMAGE_FOOD_") + fruit.name] = [copy] {
                return Food(40, 24, [copy](Canvas& c) { FruitHeap(c, copy.name, copy.spacing, copy.shade, copy.piece); });
            };
        }
        // A salad's toppings lie heaped on its lettuce, each on a place of its own (left, right or
        // in front) and over a good third of it, so that a bubble tells a salad by its topping:
        // the pieces cover a mound of their own shade, which hides the lettuce under them. The
        // toppings that share a place differ in colour; each place has a size of its own.
        struct SaladTopping {
            const char* name;
            Size2 size;
            float spacing;
            Paint shade;
            Piece piece;
        };
        const SaladTopping saladToppings[] = {
            {"SaladTomato", SaladLeftSize, 8.5f, Palette::Tomato.Darker(0.2f), Round(Palette::Tomato, 5.0f)},
            {"SaladOnions", SaladLeftSize, 8.5f, Palette::Onion.Darker(0.22f), RingPiece(Palette::Onion, 5.0f, Palette::Onion.Darker(0.3f))},
            {"SaladCroutons", SaladRightSize, 7.5f, Palette::Crust, Chunks(Palette::Toast.Lighter(0.08f), 7.0f)},
            {"SaladGreenPeppers", SaladRightSize, 8.5f, Palette::Pepper.Darker(0.32f), PepperRing(Palette::Pepper.Lighter(0.04f), 5.4f, Palette::Pepper.Darker(0.3f))},
            {"SaladMushrooms", SaladRightSize, 8.5f, Palette::Mushroom.Darker(0.2f), MushroomSlice(Palette::Mushroom.Lighter(0.04f), 5.2f)},
            {"SaladOlives", SaladFrontSize, 7.5f, Palette::Olive, RingPiece(olive, 4.4f, Palette::Ink)},
            {"SaladBaconBits", SaladFrontSize, 5.5f, Palette::Bacon.Darker(0.2f), Chunks(Palette::Bacon, 5.0f)},
            {"SaladGreenOnions", SaladFrontSize, 6.0f, Palette::Pepper.Darker(0.3f), RingPiece(springOnion, 3.4f, onionCore)},
        };
        t["IMAGE_FOOD_SaladLettuce"] = [] { return Food(SaladLettuceSize.w, SaladLettuceSize.h, [](Canvas& c) {
            // Long leaves fanning out of the bowl, each with a wavy edge and a pale rib from its
            // foot to near its tip, the outer ones a deeper green and the heart's crisp and pale,
            // over a mound of their shade so that a click anywhere on it lands. Round ruffled
            // leaves on ribs that showed at their foot read as broccoli.
            const float w = static_cast<float>(SaladLettuceSize.w);
            const float h = static_cast<float>(SaladLettuceSize.h);
            c.Styled(MoundShape(w, h), Palette::Lettuce.Darker(0.2f), 2.0f, false);
            struct Placed {
                float x;
                float angle;
                float length;
                float width;
                float light;
            };
            const Placed leaves[] = {
                {0.2f, -1.15f, 27.0f, 8.5f, -0.12f}, {0.8f, 1.15f, 27.0f, 8.5f, -0.12f}, {0.36f, -0.55f, 30.0f, 9.0f, -0.04f},
                {0.64f, 0.6f, 30.0f, 9.0f, -0.04f},  {0.5f, -0.05f, 31.0f, 9.0f, 0.08f},  {0.42f, -0.25f, 24.0f, 7.5f, 0.2f},
                {0.58f, 0.3f, 24.0f, 7.5f, 0.2f},
            };
            for (const Placed& leaf : leaves) {
                // A fresh pale green, lighter than the dark green of peppers and onions on it.
                const Paint green = Palette::Lettuce.Mix(Palette::Cheese, 0.15f).Lighter(0.08f);
                const Paint colour = leaf.light < 0 ? green.Darker(-leaf.light) : green.Mix(Palette::Vanilla, leaf.light * 1.6f);
                LettuceLeaf(c, {w * leaf.x, h - 4.0f}, leaf.angle, leaf.length, leaf.width, colour);
            }
        }); };
        for (const SaladTopping& topping : saladToppings) {
            const SaladTopping copy = topping;
            t[std::string("IMAGE_FOOD_") + topping.name] = [copy] {
                return Food(copy.size.w, copy.size.h, [copy](Canvas& c) {
                    Heap(c, static_cast<float>(copy.size.w), static_cast<float>(copy.size.h), copy.name, copy.spacing, copy.shade, copy.piece);
                });
            };
        }
        // A loaded potato's toppings are heaps of their own that it carries side by side: the
        // cheese at the back, over the split, the bacon and the onions in front of it on the right
        // and the left (FoodPlaces.cpp), each spilling a little past the potato, so that a
        // loaded potato tells from a plain one and each topping from the others.
        t["IMAGE_FOOD_ShreddedCheese_Potato"] = [] { return Food(52, 28, [](Canvas& c) {
            LoadedPotatoScatter(c, 0, "ShreddedCheese_Potato", [](Canvas& cc, float x, float y, Random& r) {
                const float a = r.Range(0, Pi);
                cc.Styled(Capsule(x - std::cos(a) * 2.2f, y - std::sin(a) * 1.4f, x + std::cos(a) * 2.2f, y + std::sin(a) * 1.4f, 1.5f),
                          Palette::Cheese, 1.0f, false);
            });
        }); };
        t["IMAGE_FOOD_BaconBits_Potato"] = [] { return Food(52, 28, [](Canvas& c) {
            LoadedPotatoScatter(c, 1, "BaconBits_Potato", Chunks(Palette::Bacon, 4.2f));
        }); };
        t["IMAGE_FOOD_GreenOnions_Potato"] = [springOnion, onionCore] { return Food(52, 28, [springOnion, onionCore](Canvas& c) {
            LoadedPotatoScatter(c, 2, "GreenOnions_Potato", RingPiece(springOnion, 2.6f, onionCore));
        }); };
        for (const char* name : {"SaladCheese", "ShreddedCheese_Soup"}) {
            const std::string n = name;
            const Size2 size = n == "SaladCheese" ? SaladLeftSize : Size2 {44, 16};
            t["IMAGE_FOOD_" + n] = [n, size] { return Food(size.w, size.h, [n, size](Canvas& c) {
                GratedCheese(c, CheesePatch(static_cast<float>(size.w), static_cast<float>(size.h)), n, 1.5f);
            }); };
        }
        // The sundae toppings lie on the scoop (SundaeToppingSize). The large sundae's fudge is
        // the hot fudge's own picture, which also stands for it on its own.
        for (const char* name : {"Sprinkles_SM", "Sprinkles_LG", "Sprinkles_Fudge_SM", "Sprinkles_Fudge_LG"}) {
            const std::string n = name;
            const Size2 cup = n.find("_LG") != std::string::npos ? LargeSundaeCup : SmallSundaeCup;
            const Size2 size = SundaeToppingSize(cup);
            const bool fudge = n.find("Fudge") != std::string::npos;
            t["IMAGE_FOOD_" + n] = [n, cup, size, fudge] { return Food(size.w, size.h, [n, cup, fudge](Canvas& c) {
                SprinkleCap(c, cup, n, fudge);
            }); };
        }
        for (const auto& [name, cupSize] : {std::pair<const char*, Size2> {"HotFudge", LargeSundaeCup}, {"HotFudge_SM", SmallSundaeCup}}) {
            const Size2 cup = cupSize;
            const Size2 size = SundaeToppingSize(cup);
            t[std::string("IMAGE_FOOD_") + name] = [cup, size] { return Food(size.w, size.h, [cup](Canvas& c) {
                const auto rise = static_cast<float>(SundaeToppingRise);
                // Glossy warm fudge, lit along its top and left edges; a shade band would turn
                // its narrow drips black.
                const ShapeRef fudge = Offset(FudgeOnScoop(cup, 1.0f), 0, rise);
                c.Styled(fudge, Palette::Fudge.Lighter(0.06f), 1.5f, false);
                c.FillBand(fudge, 1.2f, 1.2f, Palette::Fudge.Lighter(0.2f));
                // The gloss of warm fudge on the crown.
                const SundaeScoop scoop = ScoopOf(cup);
                const float x = scoop.cx - scoop.radius * 0.4f;
                const float y = scoop.Top() + rise + scoop.radius * 0.3f;
                c.Fill(Rotate(Ellipse(x, y, scoop.radius * 0.28f, 1.4f), -0.45f, x, y), Palette::Fudge.Lighter(0.35f));
            }); };
        }
        t["IMAGE_FOOD_Sprinkles"] = [] { return Food(30, 40, [](Canvas& c) {
            // A shaker of rainbow sprinkles showing through the glass.
            Jar(c, 30, 40, Palette::White, Palette::CounterRed, false);
            Spread(c, "sprinkle-jar", 15, 25.5f, 6.5f, 10, 3.4f, [](Canvas& cc, float x, float y, Random& r) {
                static const Paint Colours[] = {Palette::Cherry, Palette::Gold, Palette::Teal, Palette::Strawberry, Palette::Lettuce};
                const float a = r.Range(0, Pi);
                cc.Fill(Capsule(x - std::cos(a) * 1.6f, y - std::sin(a) * 1.6f, x + std::cos(a) * 1.6f, y + std::sin(a) * 1.6f, 1.0f),
                        Colours[r.Int(0, 4)]);
            });
        }); };
        t["IMAGE_FOOD_Cherry"] = [] { return Food(CherrySize.w, CherrySize.h, [](Canvas& c) {
            c.Styled(Polyline({{11, 10}, {12, 6}, {15.5f, 2.5f}}, 1.3f), Palette::Pepper.Darker(0.25f), 1.0f, false);
            c.Styled(Union(Circle(11, 16.5f, 8.5f), Circle(11, 10, 2.5f)), Palette::Cherry, 2.0f);
            c.Fill(Ellipse(8, 13.5f, 2.5f, 1.7f), Palette::White.WithAlpha(0.75f));
        }); };
        for (const auto& [name, sauce] : {std::pair<const char*, Paint> {"Ketchup", Palette::Tomato}, {"Mustard", Palette::Cheese},
                                          {"Ranch", Palette::Vanilla.Darker(0.04f)}}) {
            const Paint colour = sauce;
            t[std::string("IMAGE_FOOD_") + name] = [colour] { return Food(DipBottleSize.w, DipBottleSize.h, [colour](Canvas& c) { DipBottle(c, colour); }); };
        }
        t["IMAGE_FOOD_Syrup"] = [] { return Food(30, 42, [](Canvas& c) { Bottle(c, 30, 42, Palette::Syrup); }); };
        t["IMAGE_FOOD_Gravy"] = [] { return Food(40, 30, [](Canvas& c) {
            c.Styled(Union(Ellipse(20, 20, 16, 8), Polygon({{4, 18}, {0, 12}, {10, 16}})), Palette::White, 2.0f);
            c.Fill(Ellipse(20, 17, 12, 4), Palette::Chocolate.Lighter(0.1f));
        }); };
        t["IMAGE_FOOD_Gravy_Steak"] = [] { return Food(44, 28, [](Canvas& c) { GravyOverSteak(c); }); };
        for (const char* base : {"Chicken", "Ham", "MashedPotatos", "RibSteak"}) {
            t[std::string("IMAGE_FOOD_Gravy_") + base] = [] { return Food(44, 22, [](Canvas& c) { Sauce(c, 44, 22, Palette::Chocolate.Lighter(0.1f)); }); };
        }
        t["IMAGE_FOOD_Syrup_Pancake"] = [] { return Food(50, 22, [](Canvas& c) { SyrupRun(c); }); };
        // Jam has the checked cloth lid of a kitchen jar; the sauce jar a plain metal one.
        t["IMAGE_FOOD_Jam"] = [] { return Food(30, 34, [](Canvas& c) { Jar(c, 30, 34, Palette::Cherry, Palette::CounterRed, true); }); };
        t["IMAGE_FOOD_Jam_Toast"] = [] { return Food(38, 24, [](Canvas& c) { Blob(c, 38, 24, Palette::Cherry, "jam-toast"); }); };
        t["IMAGE_FOOD_Jam_EnglishMuffin"] = [] { return Food(34, 20, [](Canvas& c) { Blob(c, 34, 20, Palette::Cherry, "jam-muffin"); }); };
        t["IMAGE_FOOD_Sugar"] = [] { return Food(30, 34, [](Canvas& c) {
            // A glass shaker of white sugar under a steel top with holes.
            c.Styled(Polygon({{6, 10}, {24, 10}, {22, 31}, {8, 31}}), Palette::White, 2.0f);
            c.Fill(Polygon({{9, 13}, {11, 13}, {10.5f, 28}, {9.5f, 28}}), Palette::CloudShade);
            c.Styled(Intersect(Ellipse(15, 11, 8, 8), Box(0, 0, 30, 11)), Palette::SteelLight, 1.5f);
            for (const float x : {12.0f, 15.0f, 18.0f})
                c.Fill(Circle(x, 7, 0.8f), Palette::SteelDark);
        }); };
        t["IMAGE_FOOD_Sugar_Waffle"] = [] { return Food(46, 24, [](Canvas& c) {
            // A dusting of powdered sugar: a snow-white drift with a grey rim, so it shows on the
            // golden waffle and on the light counter alike.
            std::vector<ShapeRef> puffs = {Ellipse(23, 12.5f, 17, 6.5f)};
            for (int i = 0; i < 9; ++i) {
                const float a = static_cast<float>(i) * 2.0f * Pi / 9.0f + 0.3f;
                puffs.push_back(Circle(23 + std::cos(a) * 15.5f, 12.5f + std::sin(a) * 5.5f, 3.4f + static_cast<float>(i % 3) * 0.6f));
            }
            SugarDrift(c, Union(puffs), "sugar-waffle");
        }); };
        t["IMAGE_FOOD_Butter"] = [] { return Food(30, 20, [](Canvas& c) { ButterPat(c, 3.0f); }); };
        t["IMAGE_FOOD_Butter_Sugar"] = [] { return Food(30, 22, [](Canvas& c) {
            ButterPat(c, 5.0f);
            SugarDrift(c, Union({Ellipse(15, 8.5f, 10, 4.5f), Circle(12, 6.5f, 4.2f), Circle(18, 6, 3.8f)}), "butter-sugar");
        }); };
        t["IMAGE_FOOD_WhipCream"] = [] { return Food(30, 42, [](Canvas& c) {
            // A spray can, not a bottle: a straight can with a nozzle, so it never reads as ranch.
            c.Styled(Polygon({{13, 2.5f}, {17, 2.5f}, {18, 9}, {12, 9}}), Palette::White, 1.5f, false);
            c.Styled(RoundRect(9, 8, 12, 5, 2), Palette::Teal, 1.5f, false);
            c.Styled(RoundRect(7, 12, 16, 28, 3), Palette::Chrome, 2.0f);
            c.Fill(Box(9, 20, 12, 7), Palette::CounterRed);
            c.Fill(Capsule(11.5f, 22, 18.5f, 22, 1.3f), Palette::White);
        }); };
        t["IMAGE_FOOD_WhipCream_Mug"] = [] { return Food(40, 24, [](Canvas& c) {
            c.Styled(Union({Circle(12, 16, 7), Circle(28, 16, 7), Circle(20, 15, 7.5f), Circle(20, 8, 6)}), Palette::White, 2.0f);
        }); };

        // Breads and breakfast.
        t["IMAGE_FOOD_Bread"] = [] { return Food(44, 40, [](Canvas& c) { Toast(c, 44, 40, Palette::Vanilla, Paint().WithAlpha(0)); }); };
        t["IMAGE_FOOD_BreadSide"] = [] { return Food(44, 40, [](Canvas& c) { StandingSlice(c, 44, 40, Palette::Vanilla); }); };
        t["IMAGE_FOOD_Toast"] = [] { return Food(44, 40, [](Canvas& c) { Toast(c, 44, 40, Palette::Toast.Lighter(0.1f), Paint().WithAlpha(0)); }); };
        t["IMAGE_FOOD_ToastSide"] = [] { return Food(44, 40, [](Canvas& c) { StandingSlice(c, 44, 40, Palette::Toast.Lighter(0.1f)); }); };
        t["IMAGE_FOOD_WaffleRaw"] = [] { return Food(48, 34, [](Canvas& c) { Waffle(c, 48, 34, Palette::Vanilla.Darker(0.05f), Paint().WithAlpha(0)); }); };
        t["IMAGE_FOOD_WaffleRawSide"] = [] { return Food(48, 34, [](Canvas& c) { Waffle(c, 48, 34, Palette::Vanilla.Darker(0.05f), Paint().WithAlpha(0)); }); };
        t["IMAGE_FOOD_Waffle"] = [] { return Food(48, 34, [](Canvas& c) { Waffle(c, 48, 34, Palette::Toast.Lighter(0.05f), Paint().WithAlpha(0)); }); };
        t["IMAGE_FOOD_WaffleSide"] = [] { return Food(48, 34, [](Canvas& c) { Waffle(c, 48, 34, Palette::Toast.Lighter(0.05f), Paint().WithAlpha(0)); }); };
        t["IMAGE_FOOD_Pancake"] = [] { return Food(56, 30, [](Canvas& c) { Pancake(c, 56, 30, Paint().WithAlpha(0), true); }); };
        for (const char* name : {"HashbrownRaw", "HashbrownRawSide", "Hashbrown", "HashbrownSide"}) {
            const bool raw = std::string(name).find("Raw") != std::string::npos;
            t[std::string("IMAGE_FOOD_") + name] = [raw] { return Food(48, 30, [raw](Canvas& c) {
                const Paint fill = raw ? Palette::Vanilla.Darker(0.08f) : Palette::Toast.Lighter(0.12f);
                c.Styled(RoundRect(3, 5, 42, 22, 8), fill, 2.0f);
                Scatter(c, raw ? "hb-raw" : "hb", 24, 16, 16, 7, 14, Shreds(fill.Darker(0.15f), 5));
            }); };
        }
        for (const char* name : {"EnglishMuffinRaw", "EnglishMuffinRawSide", "EnglishMuffin", "EnglishMuffinSide"}) {
            const bool raw = std::string(name).find("Raw") != std::string::npos;
            t[std::string("IMAGE_FOOD_") + name] = [raw] { return Food(48, 30, [raw](Canvas& c) { EnglishMuffin(c, 48, 30, raw); }); };
        }
        for (const char* name : {"EnglishMuffinBottomRaw", "EnglishMuffinTopRaw", "EnglishMuffinBottom", "EnglishMuffinTop"}) {
            const std::string n = name;
            const bool raw = n.find("Raw") != std::string::npos;
            const bool top = n.find("Top") != std::string::npos;
            t["IMAGE_FOOD_" + n] = [raw, top] { return Food(56, top ? 18 : 14, [raw, top](Canvas& c) {
                const Paint fill = raw ? Palette::Vanilla : Palette::Toast.Lighter(0.15f);
                Slab(c, 56, top ? 18.0f : 14.0f, fill, top ? 7.0f : 5.0f);
                c.Fill(Box(5, top ? 12.0f : 3.5f, 46, 2), Palette::Crust.Lighter(0.1f));
            }); };
        }
        t["IMAGE_FOOD_EggFried"] = [] { return Food(46, 30, [](Canvas& c) { Egg(c, 46, 30); }); };
        // On a plate the pieces are smaller, so that two eggs and a rasher lie side by side.
        t["IMAGE_FOOD_EggFried_Plate"] = [] { return Food(44, 28, [](Canvas& c) { Egg(c, 44, 28); }); };
        // In a muffin the egg's white spills past the halves on both sides, its yolk bulging out at
        // the right, where the top half leaves it in sight: a pale slab in the middle alone is lost
        // between the two pale halves.
        t["IMAGE_FOOD_EggFried_Sandwich"] = [] { return Food(72, 12, [](Canvas& c) {
            const ShapeRef white = Union({RoundRect(2.5f, 4, 67, 6, 3), Circle(8, 6.5f, 4), Circle(20, 8, 3.5f), Circle(52, 8, 3.5f),
                                          Circle(64, 6.5f, 4)});
            c.Styled(white, Palette::White, 2.0f, false);
            c.Styled(Ellipse(61, 6, 8, 5.5f), Palette::Cheese.Mix(Palette::Carrot, 0.3f), 1.5f, false);
            c.Fill(Ellipse(58.5f, 4.5f, 3, 1.4f), Palette::Cheese.Lighter(0.25f));
        }); };
        // A link is long, thin and glossy red-brown; a patty a thick round, dull brown with char marks.
        t["IMAGE_FOOD_SausageLink"] = [] { return Food(50, 16, [](Canvas& c) { SausageLink(c, 50, 16); }); };
        t["IMAGE_FOOD_SausagePatty"] = [] { return Food(36, 30, [](Canvas& c) { SausagePatty(c, 36, 30, 6); }); };
        t["IMAGE_FOOD_SausagePatty_Plate"] = [] { return Food(36, 30, [](Canvas& c) { SausagePatty(c, 36, 30, 7); }); };
        t["IMAGE_FOOD_SausagePatty_Sandwich"] = [] { return Food(56, 12, [](Canvas& c) { Slab(c, 56, 12, Palette::Patty.Lighter(0.1f), 5); }); };
        t["IMAGE_FOOD_HomeFries"] = [] { return Food(46, 30, [](Canvas& c) {
            const Piece potato = Chunks(Palette::Cheese.Mix(Palette::Toast, 0.55f), 6.5f);
            Heap(c, 46, 30, "homefries", 7.0f, Palette::Crust, [potato](Canvas& cc, float x, float y, Random& r) {
                potato(cc, x, y, r);
                if (r.Unit() < 0.3f)
                    cc.Fill(Circle(x + 2, y - 1, 1.2f), Palette::Pepper);
            });
        }); };
        // Donuts: the cheese one differs by its icing colour; the sprinkles and the fudge are
        // drawn over the plain donut.
        const Paint plain = Paint().WithAlpha(0);
        t["IMAGE_FOOD_Donut"] = [plain] { return Food(52, 36, [plain](Canvas& c) { Donut(c, plain, false, false); }); };
        t["IMAGE_FOOD_DonutSugar"] = [plain] { return Food(52, 36, [plain](Canvas& c) { Donut(c, plain, true, false); }); };
        t["IMAGE_FOOD_DonutJam"] = [plain] { return Food(52, 36, [plain](Canvas& c) { Donut(c, plain, false, true); }); };
        t["IMAGE_FOOD_DonutSugarJam"] = [plain] { return Food(52, 36, [plain](Canvas& c) { Donut(c, plain, true, true); }); };
        t["IMAGE_FOOD_DonutFudge"] = [] { return Food(52, 36, [](Canvas& c) { FudgeIcing(c); }); };
        t["IMAGE_FOOD_DonutSprinkles"] = [] { return Food(52, 36, [](Canvas& c) { SprinkledIcing(c); }); };
        t["IMAGE_FOOD_DonutCheese"] = [] { return Food(52, 36, [](Canvas& c) { Donut(c, Palette::Cheese, false, false); }); };

        // Dinner.
        t["IMAGE_FOOD_SplitTopRoll"] = [] { return Food(64, 24, [](Canvas& c) {
            c.Styled(RoundRect(3, 5, 58, 16, 8), Palette::Bun, 2.0f);
            c.Fill(Capsule(14, 9, 50, 9, 1.5f), Palette::Crust);
        }); };
        t["IMAGE_FOOD_Kaiserroll"] = [] { return Food(46, 32, [](Canvas& c) {
            c.Styled(Ellipse(23, 17, 20, 13), Palette::Bun, 2.0f);
            for (int i = 0; i < 5; ++i) {
                const float a = static_cast<float>(i) * 2.0f * Pi / 5.0f;
                c.Fill(Capsule(23, 15, 23 + std::cos(a) * 12, 15 + std::sin(a) * 7, 0.8f), Palette::Crust);
            }
        }); };
        t["IMAGE_FOOD_Phouseroll"] = [] { return Food(40, 30, [](Canvas& c) {
            c.Styled(Union(Circle(14, 17, 10), Circle(26, 17, 10)), Palette::Bun, 2.0f);
        }); };
        t["IMAGE_FOOD_Cornbread"] = [] { return Food(44, 30, [](Canvas& c) {
            // A square of cornbread: a domed, cracked golden-brown crust over a coarse yellow
            // crumb, and a pat of butter melting on top.
            const ShapeRef side = RoundRect(4, 11, 33, 16, 3);
            c.Styled(side, Palette::Cheese.Mix(Palette::Vanilla, 0.25f), 2.0f, false);
            Scatter(c, "cornbread-crumb", 20.5f, 19.5f, 13, 5, 16, [](Canvas& cc, float x, float y, Random&) {
                cc.Fill(Circle(x, y, 0.9f), Palette::Cheese.Darker(0.25f));
            });
            const ShapeRef crust = Union(Polygon({{4, 13}, {11, 5}, {40.5f, 5}, {37, 13}}), Ellipse(22, 9.5f, 16, 4.5f));
            c.Styled(crust, Palette::Toast.Lighter(0.05f), 2.0f, false);
            c.Fill(Polyline({{12, 10}, {17, 8}, {20, 10}}, 0.7f), Palette::Crust);
            c.Fill(Polyline({{26, 7}, {30, 9}, {34, 7.5f}}, 0.7f), Palette::Crust);
            c.Styled(Polygon({{19, 5.5f}, {27, 5.5f}, {25.5f, 9.5f}, {17.5f, 9.5f}}), Palette::Cheese.Lighter(0.3f), 1.0f, false);
        }); };
        t["IMAGE_FOOD_TomatoSauce"] = [] { return Food(40, 34, [](Canvas& c) {
            // A tin: steel rims, a white label with a tomato on it.
            c.Styled(RoundRect(8, 6, 24, 26, 3), Palette::SteelLight, 2.0f);
            c.Fill(Box(8, 10, 24, 17), Palette::Tomato);
            c.Fill(Box(8, 14, 24, 9), Palette::White);
            c.Styled(Circle(20, 18.5f, 4.0f), Palette::Tomato, 1.0f, false);
            c.Fill(Star(20, 15.2f, 2.2f, 0.8f, 5), Palette::Lettuce.Darker(0.1f));
        }); };
        // Boiled vegetables are diced carrots and loose peas; raw ones are whole baby carrots
        // with their green tops and peas still in the pod.
        const Piece dicedCarrot = Chunks(Palette::Carrot.Lighter(0.06f), 5.5f);
        const Piece pea = Dots(Palette::Pea.Darker(0.06f), 2.7f);
        const Piece babyCarrot = [](Canvas& cc, float x, float y, Random& r) {
            const float a = r.Range(-0.6f, 0.6f);
            const float dx = std::cos(a) * 5.0f;
            const float dy = std::sin(a) * 5.0f;
            cc.Styled(Union(Capsule(x - dx, y - dy, x + dx * 0.6f, y + dy * 0.6f, 2.6f), Capsule(x, y, x + dx, y + dy, 1.6f)), Palette::Carrot, 1.0f, false);
            cc.Fill(Circle(x - dx * 1.15f, y - dy * 1.15f, 1.8f), Palette::Lettuce.Darker(0.1f));
        };
        const Piece podded = [](Canvas& cc, float x, float y, Random& r) {
            const float a = r.Range(-0.5f, 0.5f);
            const ShapeRef pod = Rotate(Ellipse(x, y, 6.5f, 3.0f), a, x, y);
            cc.Styled(pod, Palette::Pepper.Lighter(0.08f), 1.0f, false);
            for (const float k : {-3.0f, 0.0f, 3.0f})
                cc.Fill(Circle(x + std::cos(a) * k, y + std::sin(a) * k, 1.4f), Palette::Pea.Lighter(0.15f));
        };
        struct Veg {
            const char* name;
            float spacing;
            Paint shade;
            Piece first;
            Piece second;
        };
        const Veg vegetables[] = {
            {"CarrotsRaw", 6.5f, Palette::Carrot.Darker(0.25f), babyCarrot, babyCarrot},
            {"CarrotsBoiled", 6.0f, Palette::Carrot.Darker(0.2f), dicedCarrot, dicedCarrot},
            {"PeasRaw", 7.0f, Palette::Pepper.Darker(0.25f), podded, podded},
            {"PeasBoiled", 5.0f, Palette::Pea.Darker(0.3f), pea, pea},
            {"CarrotsPeas_Raw", 7.0f, Palette::Pepper.Darker(0.25f), babyCarrot, podded},
        };
        for (const Veg& v : vegetables) {
            const Veg copy = v;
            t[std::string("IMAGE_FOOD_") + v.name] = [copy] { return Food(46, 30, [copy](Canvas& c) {
                Heap(c, 46, 30, copy.name, copy.spacing, copy.shade, [copy](Canvas& cc, float x, float y, Random& r) {
                    (r.Unit() < 0.45f ? copy.first : copy.second)(cc, x, y, r);
                });
            }); };
        }
        // Carrots beside peas: the plate draws them over the peas' heap, so they lie in a heap of
        // their own over its right side and in front of it, and the peas show on the left.
        t["IMAGE_FOOD_CarrotsPeas"] = [dicedCarrot] { return Food(46, 30, [dicedCarrot](Canvas& c) {
            const ShapeRef heap = Union(Intersect(Grow(MoundShape(46, 30), 1.0f), Ellipse(38, 15, 17, 17)), Ellipse(32, 19.5f, 13.0f, 9.5f));
            c.Styled(heap, Palette::Carrot.Darker(0.2f), 2.0f, false);
            Spread(c, "CarrotsPeas", 32.5f, 16.5f, 10.5f, 10.5f, 6.0f, [&heap, &dicedCarrot](Canvas& cc, float x, float y, Random& r) {
                if (heap->Distance(x, y) < -1.5f)
                    dicedCarrot(cc, x, y, r);
            });
        }); };
        t["IMAGE_FOOD_PotatoRaw"] = [] { return Food(42, 30, [](Canvas& c) {
            // A whole potato in its brown skin, with eyes.
            Blob(c, 42, 30, Palette::Toast.Mix(Palette::Mushroom, 0.45f), "potato");
            for (const Vec& eye : {Vec {14, 12}, Vec {25, 10}, Vec {29, 19}, Vec {17, 20}})
                c.Fill(Ellipse(eye.x, eye.y, 1.4f, 0.9f), Palette::Crust.Darker(0.1f));
        }); };
        t["IMAGE_FOOD_PotatoBaked"] = [] { return Food(46, 32, [](Canvas& c) {
            // Split open, fluffy inside, a pat of butter melting on top.
            c.Styled(Ellipse(23, 18, 20, 11), Palette::Crust.Lighter(0.1f), 2.0f);
            c.Styled(Union(Ellipse(23, 15, 13, 5.5f), Circle(23, 13, 5)), Palette::Vanilla, 1.0f, false);
            c.Styled(Rotate(RoundRect(19.5f, 9.5f, 7, 5, 1.2f), 0.3f, 23, 12), Palette::Cheese.Lighter(0.15f), 1.0f, false);
        }); };
        t["IMAGE_FOOD_PotatoMashed"] = [] { return Food(46, 30, [](Canvas& c) {
            c.Styled(Union({Ellipse(23, 20, 19, 8), Circle(17, 14, 7), Circle(28, 13, 8)}), Palette::Vanilla, 2.0f);
        }); };
        t["IMAGE_FOOD_PastaRaw"] = [] { return Food(46, 26, [](Canvas& c) {
            for (int i = 0; i < 8; ++i)
                c.Styled(Capsule(6, 8 + static_cast<float>(i) * 1.6f, 40, 6 + static_cast<float>(i) * 2.0f, 0.9f), Palette::Cheese.Lighter(0.15f), 0.8f, false);
        }); };
        t["IMAGE_FOOD_PastaBoiled"] = [] { return Food(46, 30, [](Canvas& c) {
            Noodles(c, 23, 17, 20, 11, "pasta");
        }); };
        t["IMAGE_FOOD_MacNCheese"] = [] { return Food(46, 30, [](Canvas& c) {
            // Elbows of macaroni in an orange cheese sauce.
            c.Styled(Ellipse(23, 17, 20, 11), Palette::Cheese.Mix(Palette::Carrot, 0.3f), 2.0f);
            Spread(c, "mac", 23, 16, 14, 6, 5.0f, [](Canvas& cc, float x, float y, Random& r) {
                const float a = r.Range(0, 2.0f * Pi);
                const ShapeRef elbow = Subtract(Circle(x, y, 2.6f), Circle(x + std::cos(a) * 1.6f, y + std::sin(a) * 1.6f, 1.5f));
                cc.Fill(Grow(elbow, 0.6f), Palette::Carrot.Darker(0.1f));
                cc.Fill(elbow, Palette::Cheese.Lighter(0.22f));
            });
        }); };
        // The sauce alone: the plate draws it over its pasta (PastaDinnerPlate, the same centre).
        t["IMAGE_FOOD_PastaTomatoSauce"] = [] { return Food(46, 30, [](Canvas& c) { MarinaraTopping(c, 23, 14); }); };
        // Plain spaghetti, as the pot boils it, on a plate; a sauce goes over it.
        t["IMAGE_FOOD_PastaDinnerPlate"] = [] { return Food(52, 32, [](Canvas& c) { SpaghettiNest(c, 26, 17, 23, 12); }); };
        // Raw and cooked differ at a glance: raw meat pale or pink, cooked browned, the chicken
        // golden.
        struct Meat {
            const char* name;
            Paint colour;
            bool grilled;
            int shape; // 0 drumstick, 1 ham slice, 2 rib steak, 3 fillet, 4 steak
        };
        const Meat meats[] = {
            {"ChickenRaw", Palette::Cream.Mix(Palette::Strawberry, 0.3f), false, 0}, {"ChickenGrilled", Palette::Chicken, true, 0},
            {"HamRaw", Palette::Strawberry, false, 1},   {"HamGrilled", Palette::Strawberry.Darker(0.12f), true, 1},
            {"RibSteakRaw", Palette::Bacon, false, 2},   {"RibSteakGrilled", Palette::Patty.Lighter(0.1f), true, 2},
            {"SalmonRaw", Palette::Carrot.Lighter(0.15f), false, 3}, {"SalmonGrilled", Palette::Carrot.Darker(0.05f), true, 3},
            {"SteakRaw", Palette::Bacon.Darker(0.05f), false, 4}, {"SteakGrilled", Palette::Patty, true, 4},
        };
        for (const Meat& m : meats) {
            const Meat copy = m;
            t[std::string("IMAGE_FOOD_") + m.name] = [copy] { return Food(52, 34, [copy](Canvas& c) {
                ShapeRef shape;
                switch (copy.shape) {
                case 0:
                    shape = Union(Ellipse(30, 17, 18, 12), Capsule(14, 20, 5, 26, 3.5f));
                    break;
                case 1:
                    shape = Ellipse(26, 17, 22, 13);
                    break;
                case 2:
                    shape = Union(Ellipse(28, 17, 20, 13), Capsule(10, 13, 4, 24, 3.0f));
                    break;
                case 3:
                    shape = Polygon({{5, 12}, {44, 8}, {49, 17}, {44, 27}, {6, 24}});
                    break;
                default:
                    shape = Union(Ellipse(24, 17, 20, 13), Circle(38, 15, 10));
                    break;
                }
                Cut(c, 52, 34, copy.colour, copy.grilled, shape);
                if (copy.shape == 2)
                    c.Styled(Capsule(10, 13, 4, 24, 2.0f), Palette::Cream, 1.0f, false);
                if (copy.shape == 3)
                    for (int i = 0; i < 4; ++i)
                        c.Fill(Capsule(14 + static_cast<float>(i) * 8, 11, 12 + static_cast<float>(i) * 8, 24, 0.7f), Palette::White.WithAlpha(0.6f));
            }); };
        }
        t["IMAGE_FOOD_ChickenStrip"] = [] { return Food(46, 22, [](Canvas& c) { Sausage(c, 46, 22, Palette::Chicken); }); };
        t["IMAGE_FOOD_CornCob"] = [] { return Food(50, 24, [](Canvas& c) {
            c.Styled(Capsule(10, 12, 40, 12, 8), Palette::Cheese, 2.0f);
            for (int i = 0; i < 6; ++i)
                c.Fill(Box(12 + static_cast<float>(i) * 5, 6, 1, 12), Palette::Cheese.Darker(0.15f));
        }); };
        t["IMAGE_FOOD_Lasagna"] = [] { return Food(44, 32, [](Canvas& c) { Lasagna(c, 44, 32); }); };
        t["IMAGE_FOOD_Meatloaf"] = [] { return Food(46, 30, [](Canvas& c) {
            c.Styled(RoundRect(4, 8, 38, 18, 6), Palette::Patty.Lighter(0.1f), 2.0f);
            c.Fill(RoundRect(6, 8, 34, 5, 2), Palette::Tomato);
        }); };
        t["IMAGE_FOOD_SteakFries"] = [] { return Food(46, 30, [](Canvas& c) {
            Heap(c, 46, 30, "steakfries", 7.0f, Palette::Toast.Darker(0.1f), [](Canvas& cc, float x, float y, Random& r) {
                const ShapeRef wedge = Rotate(RoundRect(x - 6.5f, y - 2.6f, 13, 5.2f, 2.4f), r.Range(-0.9f, 0.9f), x, y);
                cc.Styled(wedge, Palette::Cheese.Mix(Palette::Toast, 0.35f), 1.0f, false);
                cc.FillBand(wedge, -1.6f, -1.6f, Palette::Crust);
            });
        }); };
        for (int n = 1; n <= 5; ++n) {
            const std::string name = n == 1 ? "IMAGE_FOOD_Shrimp" : "IMAGE_FOOD_Shrimp" + std::to_string(n);
            t[name] = [n] { return Food(48, 30, [n](Canvas& c) {
                // One to five shrimps side by side, the later ones in front.
                for (int i = 0; i < n; ++i) {
                    const float x = 24 + (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * 6.5f;
                    Shrimp(c, x, 15 + (i % 2 == 0 ? 0.0f : 1.5f));
                }
            }); };
        }

        // Pizza.
        t["IMAGE_FOOD_PizzaDough"] = [] { return Food(80, 40, [](Canvas& c) { Pizza(c, 80, 40, Paint().WithAlpha(0), Paint().WithAlpha(0), nullptr, false); }); };
        t["IMAGE_FOOD_PizzaDoughConveyor"] = [] { return Food(60, 36, [](Canvas& c) {
            c.Styled(Ellipse(30, 20, 26, 13), Palette::Vanilla, 2.0f);
        }); };
        t["IMAGE_FOOD_PizzaTomatoSauce"] = [] { return Food(80, 40, [](Canvas& c) { PizzaSauceLayer(c); }); };
        t["IMAGE_FOOD_PizzaCheese"] = [] { return Food(80, 40, [](Canvas& c) { PizzaCheeseLayer(c); }); };
        t["IMAGE_FOOD_CheesePizza"] = [] { return Food(80, 40, [](Canvas& c) { Pizza(c, 80, 40, Palette::Tomato, Palette::Cheese, nullptr, true); }); };
        // Toppings on the pizza, a few pieces over its cheese and sauce; baked ones are darker and
        // browner than fresh ones.
        struct Topping {
            const char* name;
            Paint colour;
            std::function<Piece(const Paint&)> piece;
        };
        const Topping pizzaToppings[] = {
            {"GreenPeppers", Palette::Pepper, [](const Paint& p) { return PepperRing(p, 4.4f, p.Lighter(0.32f)); }},
            {"Mushrooms", Palette::Mushroom, [](const Paint& p) { return MushroomSlice(p, 4.4f); }},
            {"Olives", Palette::Olive, [](const Paint& p) { return RingPiece(p, 3.9f, Palette::Ink); }},
            {"Pepperoni", Palette::Bacon, [](const Paint& p) { return Round(p, 4.5f); }},
        };
        for (const Topping& top : pizzaToppings) {
            for (const bool cooked : {true, false}) {
                const Topping copy = top;
                t[std::string("IMAGE_FOOD_Pizza") + top.name + (cooked ? "C" : "UC")] = [copy, cooked] {
                    return Food(80, 40, [copy, cooked](Canvas& c) {
                        const Paint colour = cooked ? copy.colour.Darker(0.1f).Mix(Palette::Crust, 0.2f) : copy.colour;
                        PizzaToppingLayer(c, std::string(copy.name) + (cooked ? "c" : "u"), copy.piece(colour), colour, cooked);
                    });
                };
            }
        }

        // Desserts.
        t["IMAGE_FOOD_ApplePie"] = [] { return Food(46, 34, [](Canvas& c) { Pie(c, 46, 34, Palette::Vanilla.Darker(0.05f)); }); };
        t["IMAGE_FOOD_CherryPie"] = [] { return Food(46, 34, [](Canvas& c) { Pie(c, 46, 34, Palette::Cherry); }); };
        t["IMAGE_FOOD_CarrotCake"] = [] { return Food(46, 34, [](Canvas& c) { Wedge(c, 46, 34, Palette::Carrot.Darker(0.1f), Palette::Cream, Palette::Cream); }); };
        t["IMAGE_FOOD_CheeseCake"] = [] { return Food(46, 34, [](Canvas& c) { CheeseCakeSlice(c, 46, 34); }); };
        t["IMAGE_FOOD_ChocolateCake"] = [] { return Food(46, 34, [](Canvas& c) { Wedge(c, 46, 34, Palette::Chocolate, Palette::Fudge, Palette::Cream); }); };
        t["IMAGE_FOOD_StrawberryCake"] = [] { return Food(46, 34, [](Canvas& c) { StrawberryCake(c, 46, 34); }); };

        // Snacks and the tray.
        // The snack tray is small and its food in small pieces: the tray lays them out a few
        // pixels apart, so that each nugget, wing or stick shows beside the next one and above
        // the tray's front.
        t["IMAGE_FOOD_SnackTray"] = [] { return Food(SnackTraySize.w, SnackTraySize.h, [](Canvas& c) {
            c.Styled(RoundRect(5, 17, 60, 19, 7), Palette::CounterRed, 2.0f);
            c.Fill(RoundRect(10, 20, 50, 8, 3), Palette::CounterRed.Darker(0.25f));
        }); };
        t["IMAGE_SNACKTRAY_PLATE"] = [] { return Single(SamplerTraySize.w, SamplerTraySize.h, "food", [](Canvas& c) { Plate(c, 100, 60); }); };
        t["IMAGE_FOOD_SnackTrayFront"] = [] { return Food(SnackTraySize.w, SnackTraySize.h, [](Canvas& c) {
            c.Styled(RoundRect(5, 29, 60, 7, 3.5f), Palette::CounterRed, 2.0f);
            c.Styled(Star(35, 32.5f, 3.6f, 1.6f, 5), Palette::Gold, 1.0f, false);
        }); };
        t["IMAGE_FOOD_SnackToy"] = [] { return Food(22, 22, [](Canvas& c) {
            c.Styled(Circle(11, 11.5f, 8.5f), Palette::DeepSky, 2.0f);
            c.Styled(Star(11, 11.5f, 5.5f, 2.3f, 5), Palette::Gold, 1.0f, false);
        }); };
        t["IMAGE_FOOD_ChickenNugget"] = [] { return Food(34, 26, [](Canvas& c) { Blob(c, 34, 26, Palette::Chicken, "nugget"); }); };
        // A nugget in the tray is golden on top and fried dark below, so that a second row of them,
        // set a little lower, shows as nuggets of its own over the first. The tray sets its nuggets
        // 6 pixels apart, three to a row: a nugget little wider than that keeps most of itself in
        // sight, where wider ones merged six into what read as three.
        t["IMAGE_FOOD_SnackNugget"] = [] { return Food(9, 11, [](Canvas& c) {
            const ShapeRef nugget = BlobShape(9, 11, "snacknugget", 1.1f);
            c.Styled(nugget, Palette::Chicken.Mix(Palette::Crust, 0.1f), 1.1f, false);
            c.Fill(Intersect(Grow(nugget, -0.8f), Box(0, 6.0f, 9, 6)), Palette::Crust);
        }); };
        t["IMAGE_FOOD_ChickenWing"] = [] { return Food(40, 28, [](Canvas& c) {
            c.Styled(Union(Ellipse(22, 14, 14, 9), Capsule(8, 18, 4, 24, 3)), Palette::Toast, 2.0f);
        }); };
        t["IMAGE_FOOD_SnackWing"] = [] { return Food(16, 18, [](Canvas& c) {
            // A drumette standing on its bone.
            c.Styled(Union(Ellipse(8, 7, 5.5f, 5), Capsule(8, 9, 8, 15, 2.2f)), Palette::Toast, 1.5f);
        }); };
        t["IMAGE_FOOD_Celery"] = [] { return Food(44, 20, [](Canvas& c) { c.Styled(Capsule(6, 10, 38, 10, 5), Palette::Pea.Lighter(0.08f), 2.0f); }); };
        // Sticks stand upright in the tray.
        t["IMAGE_FOOD_SnackCelery"] = [] { return Food(10, 26, [](Canvas& c) {
            c.Styled(Capsule(5, 8, 5, 22, 3), Palette::Pea.Lighter(0.08f), 1.5f);
            c.Styled(Union({Circle(3, 5, 2.3f), Circle(7, 4, 2.3f), Circle(5, 3, 2.3f)}), Palette::Lettuce.Darker(0.05f), 1.0f, false);
        }); };
        t["IMAGE_FOOD_Carrot"] = [] { return Food(44, 20, [](Canvas& c) {
            c.Styled(Polygon({{5, 6}, {40, 10}, {5, 14}}), Palette::Carrot, 2.0f, false);
            c.Styled(Ellipse(5, 10, 3, 5), Palette::Lettuce, 1.0f, false);
        }); };
        t["IMAGE_FOOD_SnackCarrot"] = [] { return Food(10, 26, [](Canvas& c) {
            c.Styled(Polygon({{2.5f, 3}, {7.5f, 3}, {6, 23}, {4, 23}}), Palette::Carrot, 1.5f, false);
        }); };
        t["IMAGE_FOOD_SnackFries"] = [] { return Food(20, 22, [](Canvas& c) {
            for (int i = 0; i < 4; ++i) {
                const float x = 4.5f + static_cast<float>(i) * 3.7f;
                const float top = 3.0f + static_cast<float>((i * 5) % 4);
                c.Styled(Capsule(x, top, x + (static_cast<float>(i) - 1.5f) * 0.8f, 19, 1.9f), Palette::Cheese.Darker(0.02f), 1.0f, false);
            }
        }); };
        t["IMAGE_FOOD_SnackOnionRings"] = [] { return Food(22, 20, [](Canvas& c) {
            OnionRing(c, 15.5f, 7.5f, 5.8f);
            OnionRing(c, 6.5f, 12.5f, 5.8f);
        }); };
        t["IMAGE_FOOD_SnackCurlyFries"] = [] { return Food(22, 22, [](Canvas& c) {
            // Two coils of curly fry standing up: loops, where fries are straight sticks.
            c.Styled(CurlyFry(7, 11, 17, Pi / 2 + 0.15f, 1.6f), CurlyFryColour, 1.0f, false);
            c.Styled(CurlyFry(15, 11, 17, Pi / 2 - 0.15f, 1.6f), CurlyFryColour.Lighter(0.08f), 1.0f, false);
        }); };
        t["IMAGE_FOOD_SnackDipKetchup"] = [] { return Food(30, 24, [](Canvas& c) { Dip(c, 30, 24, Palette::Tomato); }); };
        t["IMAGE_FOOD_SnackDipMustard"] = [] { return Food(30, 24, [](Canvas& c) { Dip(c, 30, 24, Palette::Cheese); }); };
        t["IMAGE_FOOD_SnackDipRanch"] = [] { return Food(30, 24, [](Canvas& c) {
            Dip(c, 30, 24, Palette::Vanilla);
            for (const Vec& herb : {Vec {11, 7}, Vec {17, 5.5f}, Vec {20, 8.5f}})
                c.Fill(Circle(herb.x, herb.y, 0.9f), Palette::Pepper);
        }); };

        // Extras handed to customers.
        t["IMAGE_FOOD_Treat"] = [] { return Food(32, 28, [](Canvas& c) {
            c.Styled(Circle(16, 14, 11), Palette::Toast, 2.0f);
            for (const Vec& chip : {Vec {12, 10}, Vec {20, 12}, Vec {14, 18}, Vec {19, 19}})
                c.Fill(Circle(chip.x, chip.y, 1.6f), Palette::Chocolate);
        }); };
        t["IMAGE_FOOD_Menu"] = [] { return Food(32, 40, [](Canvas& c) {
            c.Styled(RoundRect(5, 3, 22, 34, 3), Palette::CounterRed, 2.0f, false);
            c.Fill(RoundRect(8, 7, 16, 26, 2), Palette::Cream);
            for (int i = 0; i < 4; ++i)
                c.Fill(Box(10, 11 + static_cast<float>(i) * 5, 12, 1.5f), Palette::Ink.WithAlpha(0.6f));
        }); };
        t["IMAGE_FOOD_Shirt"] = [] { return Food(40, 36, [](Canvas& c) {
            c.Styled(Polygon({{12, 4}, {28, 4}, {38, 12}, {33, 18}, {30, 15}, {30, 33}, {10, 33}, {10, 15}, {7, 18}, {2, 12}}),
                     Palette::Teal, 2.0f);
            c.Styled(Star(20, 19, 5, 2, 5), Palette::Gold, 1.0f, false);
        }); };
        t["IMAGE_FOOD_DogBiscuit"] = [] { return Food(40, 22, [](Canvas& c) {
            c.Styled(Union({Box(10, 8, 20, 7), Circle(9, 8, 4), Circle(9, 15, 4), Circle(31, 8, 4), Circle(31, 15, 4)}), Palette::Toast, 2.0f);
        }); };
        return t;
    }();
    return table;
}

} // namespace

bool FindFoodRecipe(const std::string& name, ImageRecipe& recipe)
{
    return FindInTable(FoodTable(), name, recipe);
}

} // namespace Vorn::datagen
