// The foods themselves: sandwich layers, salad and pizza toppings, breakfast, dinner and dessert
// parts, snacks and the extras customers are given. Each is drawn by its silhouette and key
// colour in 3/4 view; a short caption is added where the shape alone cannot tell.
#include "tools/datagen/ArtFood.h"

#include <cmath>
#include <string>

namespace Vorn::datagen {

namespace {

constexpr float Pi = 3.14159265358979f;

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
        Slab(c, w, h, fill, 6);
        c.Fill(Box(5, 3.5f, w - 10, 2.5f), fill.Lighter(0.2f));
    }
}

void Wavy(Canvas& c, float w, float h, const Paint& fill)
{
    std::vector<Vec> outline;
    for (int i = 0; i <= 12; ++i)
        outline.push_back({3.0f + (w - 6.0f) * static_cast<float>(i) / 12.0f, 3.0f + (i % 2 == 0 ? 0.0f : 3.0f)});
    for (int i = 12; i >= 0; --i)
        outline.push_back({3.0f + (w - 6.0f) * static_cast<float>(i) / 12.0f, h - 3.0f - (i % 2 == 0 ? 0.0f : 2.5f)});
    c.Styled(Polygon(outline), fill, 2.0f);
}

void Cheese(Canvas& c, float w, float h, bool melted)
{
    std::vector<Vec> outline = {{3, 3}, {w - 3, 3}, {w - 3, h * 0.5f}};
    if (melted) {
        outline.insert(outline.end(), {{w * 0.8f, h * 0.55f}, {w * 0.75f, h - 3}, {w * 0.68f, h * 0.55f}, {w * 0.35f, h * 0.55f},
                                       {w * 0.3f, h - 3}, {w * 0.24f, h * 0.55f}});
    } else {
        outline.insert(outline.end(), {{w * 0.9f, h - 3}, {w * 0.8f, h * 0.5f}, {w * 0.2f, h * 0.5f}, {w * 0.1f, h - 3}});
    }
    outline.push_back({3, h * 0.5f});
    c.Styled(Polygon(outline), Palette::Cheese, 2.0f);
}

void TomatoSlice(Canvas& c, float w, float h)
{
    c.Styled(Ellipse(w / 2, h / 2, w / 2 - 2.5f, h / 2 - 2.5f), Palette::Tomato, 2.0f, false);
    for (const float x : {0.3f, 0.5f, 0.7f})
        c.Fill(Ellipse(w * x, h / 2, 3, 1.6f), Palette::Tomato.Lighter(0.25f));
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

void Rings(Canvas& c, float w, float h, const Paint& fill, int count)
{
    for (int i = 0; i < count; ++i) {
        const float x = w * (0.5f + 0.6f * (static_cast<float>(i) / std::max(1.0f, static_cast<float>(count - 1)) - 0.5f));
        c.Styled(Subtract(Ellipse(x, h / 2, h * 0.9f, h / 2 - 2), Ellipse(x, h / 2, h * 0.5f, h / 4)), fill, 1.5f, false);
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
        c.Styled(Rotate(RoundRect(x - s / 2, y - s / 2, s, s, 1.0f), random.Range(0, 1.5f), x, y), colour, 1.0f, false);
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

Piece RingPiece(const Paint& colour, float r)
{
    return [colour, r](Canvas& c, float x, float y, Random&) { c.Styled(Ring(x, y, r, r * 0.45f), colour, 1.0f, false); };
}

Piece Leaf(const Paint& colour, float r)
{
    return [colour, r](Canvas& c, float x, float y, Random& random) {
        c.Styled(Rotate(Ellipse(x, y, r, r * 0.6f), random.Range(0, Pi), x, y), colour, 1.0f, false);
    };
}

// A heap of pieces, such as croutons or toppings in a scoop of their own.
void Heap(Canvas& c, float w, float h, const std::string& seed, int count, const Piece& piece)
{
    Scatter(c, seed, w / 2, h / 2 + 1, w / 2 - 7, h / 2 - 6, count, piece);
}

void Sausage(Canvas& c, float w, float h, const Paint& fill)
{
    c.Styled(Capsule(h / 2, h / 2, w - h / 2, h / 2, h / 2 - 2.5f), fill, 2.0f);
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

void Pie(Canvas& c, float w, float h, const Paint& filling)
{
    Wedge(c, w, h, Palette::Toast, Palette::Crust.Lighter(0.15f), Paint().WithAlpha(0));
    c.Fill(Polygon({{6, h * 0.45f}, {w - 6, h * 0.32f}, {w - 6, h - 8}, {6, h - 8}}), filling);
}

void Donut(Canvas& c, const Paint& icing, const std::string& extra)
{
    const float w = 52;
    const float h = 36;
    c.Styled(Ellipse(w / 2, h / 2 + 1, w / 2 - 2.5f, h / 2 - 3.5f), Palette::Toast, 2.0f);
    if (icing.a > 0)
        c.Fill(Ellipse(w / 2, h / 2 - 1, w / 2 - 6, h / 2 - 7), icing);
    // A filled dark hole keeps the middle clickable.
    c.Fill(Ellipse(w / 2, h / 2 - 1, 7, 4), Palette::Crust.Darker(0.2f));
    if (extra == "sprinkles")
        Scatter(c, "donut-sprinkles", w / 2, h / 2, 18, 10, 16, Shreds(Palette::Cherry, 3.0f));
    if (extra == "sugar")
        Scatter(c, "donut-sugar", w / 2, h / 2, 18, 10, 26, Dots(Palette::White, 0.7f));
    if (extra == "jam")
        c.Styled(Circle(w * 0.72f, h * 0.4f, 4), Palette::Cherry, 1.0f, false);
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

void Toast(Canvas& c, float w, float h, const Paint& fill, const Paint& spread)
{
    const ShapeRef slice = Union(RoundRect(4, 10, w - 8, h - 13, 4), Union(Circle(w * 0.33f, 12, w * 0.22f), Circle(w * 0.67f, 12, w * 0.22f)));
    c.Styled(slice, Palette::Crust, 2.0f, false);
    c.Fill(Grow(slice, -3), fill);
    if (spread.a > 0)
        c.Fill(Grow(slice, -7), spread);
}

void Egg(Canvas& c, float w, float h)
{
    c.Styled(Union({Ellipse(w / 2, h / 2, w / 2 - 3, h / 2 - 3), Circle(w * 0.3f, h * 0.45f, h * 0.35f)}), Palette::White, 2.0f, false);
    c.Styled(Circle(w * 0.55f, h * 0.45f, std::min(w, h) * 0.2f), Palette::Cheese, 1.5f);
}

void Dip(Canvas& c, float w, float h, const Paint& sauce, const std::string& label)
{
    c.Styled(Polygon({{3, h * 0.35f}, {w - 3, h * 0.35f}, {w - 7, h - 3}, {7, h - 3}}), Palette::White, 2.0f, false);
    c.Fill(Ellipse(w / 2, h * 0.35f, w / 2 - 4, 4), sauce);
    InkLabel(c, label, w / 2, h * 0.7f, w - 10, 8);
}

void Bottle(Canvas& c, float w, float h, const Paint& fill, const std::string& label)
{
    c.Styled(Union(RoundRect(w * 0.2f, h * 0.25f, w * 0.6f, h * 0.72f, 6), Capsule(w / 2, h * 0.08f, w / 2, h * 0.3f, w * 0.09f)),
             fill, 2.0f);
    c.Fill(RoundRect(w * 0.26f, h * 0.48f, w * 0.48f, h * 0.22f, 2), Palette::White);
    InkLabel(c, label, w / 2, h * 0.59f, w * 0.46f, 7);
}

void Blob(Canvas& c, float w, float h, const Paint& fill, const std::string& seed)
{
    Random random(seed);
    std::vector<Vec> outline;
    for (int i = 0; i < 14; ++i) {
        const float a = static_cast<float>(i) * 2.0f * Pi / 14.0f;
        const float r = random.Range(0.85f, 1.0f);
        outline.push_back({w / 2 + std::cos(a) * (w / 2 - 3) * r, h / 2 + std::sin(a) * (h / 2 - 3) * r});
    }
    c.Styled(Polygon(outline), fill, 2.0f);
}

// A sauce or topping poured over a food: a glossy puddle with drips.
void Sauce(Canvas& c, float w, float h, const Paint& fill)
{
    const ShapeRef puddle = Union({Ellipse(w / 2, h * 0.4f, w / 2 - 4, h * 0.3f), Capsule(w * 0.3f, h * 0.5f, w * 0.3f, h * 0.8f, 2.5f),
                                   Capsule(w * 0.65f, h * 0.5f, w * 0.65f, h * 0.72f, 2.5f)});
    c.Styled(puddle, fill, 1.5f);
}

const RecipeTable& Table()
{
    static const RecipeTable table = [] {
        RecipeTable t;
        t["IMAGE_FOOD_BottomBun"] = [] { return Food(60, 16, [](Canvas& c) { Bun(c, 60, 16, false, Palette::Bun); }); };
        t["IMAGE_FOOD_TopBun"] = [] { return Food(60, 28, [](Canvas& c) { Bun(c, 60, 28, true, Palette::Bun); }); };
        t["IMAGE_FOOD_BeefPatty"] = [] { return Food(60, 14, [](Canvas& c) { Slab(c, 60, 14, Palette::Patty, 6); }); };
        t["IMAGE_FOOD_ChickenPatty"] = [] { return Food(60, 14, [](Canvas& c) { Slab(c, 60, 14, Palette::Chicken, 6); }); };
        t["IMAGE_FOOD_Cheese"] = [] { return Food(62, 14, [](Canvas& c) { Cheese(c, 62, 14, false); }); };
        t["IMAGE_FOOD_CheeseMelt"] = [] { return Food(62, 16, [](Canvas& c) { Cheese(c, 62, 16, true); }); };
        t["IMAGE_FOOD_Lettuce"] = [] { return Food(64, 14, [](Canvas& c) { Wavy(c, 64, 14, Palette::Lettuce); }); };
        t["IMAGE_FOOD_Tomato"] = [] { return Food(58, 12, [](Canvas& c) { TomatoSlice(c, 58, 12); }); };
        t["IMAGE_FOOD_TomatoConveyor"] = [] { return Food(40, 34, [](Canvas& c) {
            c.Styled(Ellipse(20, 19, 17, 13), Palette::Tomato, 2.0f);
            c.Styled(Star(20, 7, 7, 2.5f, 5), Palette::Lettuce, 1.0f, false);
        }); };
        t["IMAGE_FOOD_Bacon"] = [] { return Food(60, 12, [](Canvas& c) { Bacon(c, 60, 12); }); };
        t["IMAGE_FOOD_Bacon_Plate"] = [] { return Food(56, 20, [](Canvas& c) { Bacon(c, 56, 20); }); };
        t["IMAGE_FOOD_Onions"] = [] { return Food(56, 12, [](Canvas& c) { Rings(c, 56, 12, Palette::Onion, 3); }); };
        t["IMAGE_FOOD_Olives"] = [] { return Food(40, 28, [](Canvas& c) { Heap(c, 40, 28, "olives", 6, RingPiece(Palette::Olive, 4.5f)); }); };
        t["IMAGE_FOOD_Croutons"] = [] { return Food(40, 28, [](Canvas& c) { Heap(c, 40, 28, "croutons", 7, Chunks(Palette::Toast, 7)); }); };
        t["IMAGE_FOOD_GreenPeppers"] = [] { return Food(40, 28, [](Canvas& c) { Heap(c, 40, 28, "peppers", 6, RingPiece(Palette::Pepper, 5)); }); };
        t["IMAGE_FOOD_Mushrooms"] = [] { return Food(40, 28, [](Canvas& c) { Heap(c, 40, 28, "mushrooms", 5, Leaf(Palette::Mushroom, 5)); }); };
        t["IMAGE_FOOD_Pepperoni"] = [] { return Food(40, 28, [](Canvas& c) { Heap(c, 40, 28, "pepperoni", 5, Dots(Palette::Bacon, 5)); }); };
        t["IMAGE_FOOD_BaconBits"] = [] { return Food(40, 28, [](Canvas& c) { Heap(c, 40, 28, "baconbits", 10, Chunks(Palette::Bacon, 4)); }); };
        t["IMAGE_FOOD_GreenOnions"] = [] { return Food(40, 28, [](Canvas& c) { Heap(c, 40, 28, "greenonions", 10, RingPiece(Palette::Pepper.Lighter(0.1f), 3)); }); };
        t["IMAGE_FOOD_DinnerCheese"] = [] { return Food(40, 28, [](Canvas& c) { Heap(c, 40, 28, "dinnercheese", 14, Shreds(Palette::Cheese, 7)); }); };
        t["IMAGE_FOOD_Parsley"] = [] { return Food(30, 24, [](Canvas& c) { Heap(c, 30, 24, "parsley", 5, Leaf(Palette::Lettuce.Darker(0.1f), 4)); }); };
        // Toppings as they lie on a salad, a soup or a potato: one layer of pieces.
        struct Scattered {
            const char* name;
            float w;
            float h;
            int count;
            Piece piece;
        };
        const Scattered scattered[] = {
            {"SaladCroutons", 50, 20, 7, Chunks(Palette::Toast, 6)},
            {"SaladGreenPeppers", 50, 20, 6, RingPiece(Palette::Pepper, 4)},
            {"SaladLettuce", 60, 24, 9, Leaf(Palette::Lettuce, 7)},
            {"SaladMushrooms", 50, 20, 5, Leaf(Palette::Mushroom, 4.5f)},
            {"SaladOlives", 50, 20, 6, RingPiece(Palette::Olive, 3.5f)},
            {"SaladOnions", 50, 20, 5, RingPiece(Palette::Onion, 4.5f)},
            {"SaladTomato", 50, 20, 5, Dots(Palette::Tomato, 4)},
            {"SaladBaconBits", 50, 20, 10, Chunks(Palette::Bacon, 3.5f)},
            {"SaladCheese", 50, 20, 14, Shreds(Palette::Cheese, 6)},
            {"SaladGreenOnions", 50, 20, 10, RingPiece(Palette::Pepper.Lighter(0.1f), 2.5f)},
            {"ShreddedCheese_Soup", 44, 16, 14, Shreds(Palette::Cheese, 6)},
            {"BaconBits_Soup", 44, 16, 10, Chunks(Palette::Bacon, 3.5f)},
            {"GreenOnions_Soup", 44, 16, 10, RingPiece(Palette::Pepper.Lighter(0.1f), 2.5f)},
            {"ShreddedCheese_Potato", 36, 16, 12, Shreds(Palette::Cheese, 5)},
            {"BaconBits_Potato", 36, 16, 8, Chunks(Palette::Bacon, 3.5f)},
            {"GreenOnions_Potato", 36, 16, 8, RingPiece(Palette::Pepper.Lighter(0.1f), 2.5f)},
            {"Sprinkles_SM", 40, 14, 18, Shreds(Palette::Cherry, 3)},
            {"Sprinkles_LG", 48, 16, 24, Shreds(Palette::Cherry, 3)},
            {"Sprinkles_Fudge_SM", 40, 14, 18, Shreds(Palette::Gold, 3)},
            {"Sprinkles_Fudge_LG", 48, 16, 24, Shreds(Palette::Gold, 3)},
            {"Blueberries", 40, 24, 8, Dots(Palette::DeepSky.Darker(0.25f), 3.5f)},
            {"Strawberries", 40, 24, 5, Leaf(Palette::Cherry, 5)},
            {"Apples", 40, 24, 5, Chunks(Palette::Vanilla, 6)},
        };
        for (const Scattered& s : scattered) {
            const Scattered copy = s;
            t[std::string("IMAGE_FOOD_") + s.name] = [copy] {
                return Food(static_cast<int32_t>(copy.w), static_cast<int32_t>(copy.h), [copy](Canvas& c) {
                    Scatter(c, copy.name, copy.w / 2, copy.h / 2, copy.w / 2 - 6, copy.h / 2 - 5, copy.count, copy.piece);
                });
            };
        }
        t["IMAGE_FOOD_Sprinkles"] = [] { return Food(30, 40, [](Canvas& c) {
            c.Styled(RoundRect(6, 10, 18, 27, 4), Palette::White, 2.0f);
            c.Fill(RoundRect(8, 4, 14, 8, 2), Palette::CounterRed);
            Scatter(c, "sprinkle-jar", 15, 24, 6, 9, 12, Shreds(Palette::Cherry, 3));
        }); };
        t["IMAGE_FOOD_Cherry"] = [] { return Food(22, 30, [](Canvas& c) {
            c.Fill(Polyline({{11, 16}, {13, 8}, {18, 3}}, 1.0f), Palette::Pepper.Darker(0.2f));
            c.Styled(Circle(10, 20, 7.5f), Palette::Cherry, 2.0f);
        }); };
        t["IMAGE_FOOD_HotFudge"] = [] { return Food(30, 42, [](Canvas& c) { Bottle(c, 30, 42, Palette::Fudge, "FUDGE"); }); };
        t["IMAGE_FOOD_HotFudge_SM"] = [] { return Food(40, 20, [](Canvas& c) { Sauce(c, 40, 20, Palette::Fudge); }); };
        t["IMAGE_FOOD_Ketchup"] = [] { return Food(30, 42, [](Canvas& c) { Bottle(c, 30, 42, Palette::Tomato, "KETCHUP"); }); };
        t["IMAGE_FOOD_Mustard"] = [] { return Food(30, 42, [](Canvas& c) { Bottle(c, 30, 42, Palette::Cheese, "MUSTARD"); }); };
        t["IMAGE_FOOD_Ranch"] = [] { return Food(30, 42, [](Canvas& c) { Bottle(c, 30, 42, Palette::Vanilla, "RANCH"); }); };
        t["IMAGE_FOOD_Syrup"] = [] { return Food(30, 42, [](Canvas& c) { Bottle(c, 30, 42, Palette::Syrup, "SYRUP"); }); };
        t["IMAGE_FOOD_Gravy"] = [] { return Food(40, 30, [](Canvas& c) {
            c.Styled(Union(Ellipse(20, 20, 16, 8), Polygon({{4, 18}, {0, 12}, {10, 16}})), Palette::White, 2.0f);
            c.Fill(Ellipse(20, 17, 12, 4), Palette::Chocolate.Lighter(0.1f));
        }); };
        for (const char* base : {"Chicken", "Ham", "MashedPotatos", "RibSteak", "Steak"}) {
            t[std::string("IMAGE_FOOD_Gravy_") + base] = [] { return Food(44, 22, [](Canvas& c) { Sauce(c, 44, 22, Palette::Chocolate.Lighter(0.1f)); }); };
        }
        t["IMAGE_FOOD_Syrup_Pancake"] = [] { return Food(50, 22, [](Canvas& c) { Sauce(c, 50, 22, Palette::Syrup); }); };
        t["IMAGE_FOOD_Jam"] = [] { return Food(30, 34, [](Canvas& c) {
            c.Styled(RoundRect(5, 9, 20, 22, 4), Palette::Cherry, 2.0f);
            c.Styled(RoundRect(4, 4, 22, 7, 2), Palette::White, 1.5f, false);
            InkLabel(c, "JAM", 15, 21, 18, 8);
        }); };
        t["IMAGE_FOOD_Jam_Toast"] = [] { return Food(34, 20, [](Canvas& c) { Blob(c, 34, 20, Palette::Cherry, "jam-toast"); }); };
        t["IMAGE_FOOD_Jam_EnglishMuffin"] = [] { return Food(34, 20, [](Canvas& c) { Blob(c, 34, 20, Palette::Cherry, "jam-muffin"); }); };
        t["IMAGE_FOOD_Sugar"] = [] { return Food(30, 34, [](Canvas& c) {
            c.Styled(Polygon({{6, 10}, {24, 10}, {22, 31}, {8, 31}}), Palette::White, 2.0f);
            c.Styled(RoundRect(8, 3, 14, 8, 2), Palette::SteelMid, 1.5f, false);
            InkLabel(c, "SUGAR", 15, 22, 15, 7);
        }); };
        t["IMAGE_FOOD_Sugar_Waffle"] = [] { return Food(46, 24, [](Canvas& c) { Scatter(c, "sugar-waffle", 23, 12, 18, 8, 40, Dots(Palette::White, 0.9f)); }); };
        t["IMAGE_FOOD_Butter"] = [] { return Food(30, 20, [](Canvas& c) {
            c.Styled(RoundRect(4, 6, 22, 11, 2), Palette::Cheese.Lighter(0.2f), 2.0f);
        }); };
        t["IMAGE_FOOD_Butter_Sugar"] = [] { return Food(30, 20, [](Canvas& c) {
            c.Styled(RoundRect(4, 6, 22, 11, 2), Palette::Cheese.Lighter(0.2f), 2.0f);
            Scatter(c, "butter-sugar", 15, 10, 9, 3, 14, Dots(Palette::White, 0.8f));
        }); };
        t["IMAGE_FOOD_WhipCream"] = [] { return Food(30, 42, [](Canvas& c) { Bottle(c, 30, 42, Palette::White, "WHIP"); }); };
        t["IMAGE_FOOD_WhipCream_Mug"] = [] { return Food(36, 20, [](Canvas& c) {
            c.Styled(Union({Circle(12, 13, 6), Circle(24, 13, 6), Circle(18, 8, 6)}), Palette::White, 2.0f);
        }); };

        // Breads and breakfast.
        t["IMAGE_FOOD_Bread"] = [] { return Food(44, 40, [](Canvas& c) { Toast(c, 44, 40, Palette::Vanilla, Paint().WithAlpha(0)); }); };
        t["IMAGE_FOOD_BreadSide"] = [] { return Food(44, 40, [](Canvas& c) { Toast(c, 44, 40, Palette::Vanilla, Paint().WithAlpha(0)); }); };
        t["IMAGE_FOOD_Toast"] = [] { return Food(44, 40, [](Canvas& c) { Toast(c, 44, 40, Palette::Toast.Lighter(0.1f), Paint().WithAlpha(0)); }); };
        t["IMAGE_FOOD_ToastSide"] = [] { return Food(44, 40, [](Canvas& c) { Toast(c, 44, 40, Palette::Toast.Lighter(0.1f), Paint().WithAlpha(0)); }); };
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
            t[std::string("IMAGE_FOOD_") + name] = [raw] { return Food(48, 30, [raw](Canvas& c) {
                Disc(c, 48, 30, 8, raw ? Palette::Vanilla : Palette::Toast.Lighter(0.15f), Palette::Crust.Lighter(0.1f));
                Scatter(c, "muffin", 24, 11, 14, 5, 10, Dots(Palette::Cream, 0.9f));
            }); };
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
        t["IMAGE_FOOD_EggFried_Plate"] = [] { return Food(46, 30, [](Canvas& c) { Egg(c, 46, 30); }); };
        t["IMAGE_FOOD_EggFried_Sandwich"] = [] { return Food(58, 12, [](Canvas& c) {
            Slab(c, 58, 12, Palette::White, 5);
            c.Fill(Ellipse(29, 6, 9, 2.5f), Palette::Cheese);
        }); };
        t["IMAGE_FOOD_SausageLink"] = [] { return Food(44, 18, [](Canvas& c) { Sausage(c, 44, 18, Palette::Patty.Lighter(0.1f)); }); };
        t["IMAGE_FOOD_SausagePatty"] = [] { return Food(40, 26, [](Canvas& c) { Disc(c, 40, 26, 5, Palette::Patty.Lighter(0.12f), Palette::Patty); }); };
        t["IMAGE_FOOD_SausagePatty_Plate"] = [] { return Food(40, 26, [](Canvas& c) { Disc(c, 40, 26, 5, Palette::Patty.Lighter(0.12f), Palette::Patty); }); };
        t["IMAGE_FOOD_SausagePatty_Sandwich"] = [] { return Food(56, 12, [](Canvas& c) { Slab(c, 56, 12, Palette::Patty.Lighter(0.1f), 5); }); };
        t["IMAGE_FOOD_HomeFries"] = [] { return Food(46, 30, [](Canvas& c) { Heap(c, 46, 30, "homefries", 9, Chunks(Palette::Toast.Lighter(0.15f), 8)); }); };
        // Donuts: the fudge-iced one and the cheese one differ by their icing colour.
        t["IMAGE_FOOD_Donut"] = [] { return Food(52, 36, [](Canvas& c) { Donut(c, Paint().WithAlpha(0), ""); }); };
        t["IMAGE_FOOD_DonutSugar"] = [] { return Food(52, 36, [](Canvas& c) { Donut(c, Paint().WithAlpha(0), "sugar"); }); };
        t["IMAGE_FOOD_DonutJam"] = [] { return Food(52, 36, [](Canvas& c) { Donut(c, Paint().WithAlpha(0), "jam"); }); };
        t["IMAGE_FOOD_DonutSugarJam"] = [] { return Food(52, 36, [](Canvas& c) { Donut(c, Paint().WithAlpha(0), "sugar"); Donut(c, Paint().WithAlpha(0), "jam"); }); };
        t["IMAGE_FOOD_DonutFudge"] = [] { return Food(52, 36, [](Canvas& c) { Donut(c, Palette::Fudge, ""); }); };
        t["IMAGE_FOOD_DonutSprinkles"] = [] { return Food(52, 36, [](Canvas& c) { Donut(c, Palette::Strawberry, "sprinkles"); }); };
        t["IMAGE_FOOD_DonutCheese"] = [] { return Food(52, 36, [](Canvas& c) { Donut(c, Palette::Cheese, ""); }); };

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
            c.Styled(Box(5, 9, 34, 16), Palette::Cheese.Darker(0.05f), 2.0f, false);
            c.Styled(Polygon({{5, 9}, {12, 4}, {44 - 3, 4}, {39, 9}}), Palette::Cheese.Lighter(0.05f), 2.0f, false);
        }); };
        t["IMAGE_FOOD_TomatoSauce"] = [] { return Food(40, 34, [](Canvas& c) {
            c.Styled(RoundRect(8, 10, 24, 22, 5), Palette::Tomato, 2.0f);
            c.Styled(RoundRect(7, 4, 26, 8, 2), Palette::SteelLight, 1.5f, false);
            InkLabel(c, "SAUCE", 20, 22, 22, 7);
        }); };
        struct Veg {
            const char* name;
            Paint colour;
            bool raw;
            int kind; // 0 sticks, 1 balls, 2 mixed
        };
        const Veg vegetables[] = {
            {"CarrotsRaw", Palette::Carrot, true, 0}, {"CarrotsBoiled", Palette::Carrot.Lighter(0.08f), false, 0},
            {"PeasRaw", Palette::Pea, true, 1},       {"PeasBoiled", Palette::Pea.Darker(0.08f), false, 1},
            {"CarrotsPeas", Palette::Carrot, false, 2}, {"CarrotsPeas_Raw", Palette::Carrot, true, 2},
        };
        for (const Veg& v : vegetables) {
            const Veg copy = v;
            t[std::string("IMAGE_FOOD_") + v.name] = [copy] { return Food(46, 30, [copy](Canvas& c) {
                if (copy.kind != 1)
                    Heap(c, 46, 30, std::string(copy.name) + "c", copy.kind == 2 ? 5 : 8, Chunks(copy.colour, 6));
                if (copy.kind != 0)
                    Heap(c, 46, 30, std::string(copy.name) + "p", copy.kind == 2 ? 6 : 12, Dots(copy.kind == 2 ? Palette::Pea : copy.colour, 3));
                if (copy.raw)
                    InkLabel(c, "raw", 23, 26, 30, 8);
            }); };
        }
        t["IMAGE_FOOD_PotatoRaw"] = [] { return Food(42, 30, [](Canvas& c) {
            Blob(c, 42, 30, Palette::Mushroom, "potato");
            InkLabel(c, "raw", 21, 26, 30, 8);
        }); };
        t["IMAGE_FOOD_PotatoBaked"] = [] { return Food(46, 32, [](Canvas& c) {
            c.Styled(Ellipse(23, 18, 20, 11), Palette::Crust.Lighter(0.1f), 2.0f);
            c.Fill(Ellipse(23, 15, 12, 5), Palette::Vanilla);
        }); };
        t["IMAGE_FOOD_PotatoMashed"] = [] { return Food(46, 30, [](Canvas& c) {
            c.Styled(Union({Ellipse(23, 20, 19, 8), Circle(17, 14, 7), Circle(28, 13, 8)}), Palette::Vanilla, 2.0f);
        }); };
        t["IMAGE_FOOD_PastaRaw"] = [] { return Food(46, 26, [](Canvas& c) {
            for (int i = 0; i < 8; ++i)
                c.Styled(Capsule(6, 8 + static_cast<float>(i) * 1.6f, 40, 6 + static_cast<float>(i) * 2.0f, 0.9f), Palette::Cheese.Lighter(0.15f), 0.8f, false);
            InkLabel(c, "raw", 23, 22, 30, 8);
        }); };
        t["IMAGE_FOOD_PastaBoiled"] = [] { return Food(46, 30, [](Canvas& c) {
            c.Styled(Ellipse(23, 17, 20, 11), Palette::Cheese.Lighter(0.2f), 2.0f);
            Scatter(c, "pasta", 23, 16, 14, 6, 8, [](Canvas& cc, float x, float y, Random& r) {
                cc.Fill(Polyline({{x - 5, y}, {x - 2, y - 2 + r.Range(0, 2)}, {x + 2, y + 1}, {x + 5, y - 1}}, 0.8f), Palette::Cheese.Darker(0.1f));
            });
        }); };
        t["IMAGE_FOOD_MacNCheese"] = [] { return Food(46, 30, [](Canvas& c) {
            c.Styled(Ellipse(23, 17, 20, 11), Palette::Cheese, 2.0f);
            Scatter(c, "mac", 23, 16, 15, 7, 12, RingPiece(Palette::Cheese.Darker(0.12f), 2.5f));
        }); };
        t["IMAGE_FOOD_PastaTomatoSauce"] = [] { return Food(46, 30, [](Canvas& c) {
            c.Styled(Ellipse(23, 17, 20, 11), Palette::Cheese.Lighter(0.2f), 2.0f);
            c.Fill(Ellipse(23, 15, 12, 6), Palette::Tomato);
        }); };
        t["IMAGE_FOOD_PastaDinnerPlate"] = [] { return Food(52, 32, [](Canvas& c) {
            c.Styled(Ellipse(26, 18, 23, 12), Palette::Cheese.Lighter(0.2f), 2.0f);
            c.Fill(Ellipse(26, 16, 13, 6), Palette::Tomato);
            c.Fill(Circle(26, 14, 3), Palette::Patty);
        }); };
        struct Meat {
            const char* name;
            Paint colour;
            bool grilled;
            int shape; // 0 drumstick, 1 ham slice, 2 rib steak, 3 fillet, 4 steak
        };
        const Meat meats[] = {
            {"ChickenRaw", Palette::BaconFat, false, 0}, {"ChickenGrilled", Palette::Chicken, true, 0},
            {"HamRaw", Palette::Strawberry, false, 1},   {"HamGrilled", Palette::Bacon.Lighter(0.1f), true, 1},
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
                if (!copy.grilled)
                    InkLabel(c, "raw", 26, 29, 30, 8);
            }); };
        }
        t["IMAGE_FOOD_ChickenStrip"] = [] { return Food(46, 22, [](Canvas& c) { Sausage(c, 46, 22, Palette::Chicken); }); };
        t["IMAGE_FOOD_CornCob"] = [] { return Food(50, 24, [](Canvas& c) {
            c.Styled(Capsule(10, 12, 40, 12, 8), Palette::Cheese, 2.0f);
            for (int i = 0; i < 6; ++i)
                c.Fill(Box(12 + static_cast<float>(i) * 5, 6, 1, 12), Palette::Cheese.Darker(0.15f));
        }); };
        t["IMAGE_FOOD_Lasagna"] = [] { return Food(44, 32, [](Canvas& c) {
            Wedge(c, 44, 32, Palette::Cheese.Lighter(0.1f), Palette::Tomato, Palette::Tomato.Darker(0.1f));
        }); };
        t["IMAGE_FOOD_Meatloaf"] = [] { return Food(46, 30, [](Canvas& c) {
            c.Styled(RoundRect(4, 8, 38, 18, 6), Palette::Patty.Lighter(0.1f), 2.0f);
            c.Fill(RoundRect(6, 8, 34, 5, 2), Palette::Tomato);
        }); };
        t["IMAGE_FOOD_SteakFries"] = [] { return Food(46, 30, [](Canvas& c) { Heap(c, 46, 30, "steakfries", 6, Chunks(Palette::Cheese.Darker(0.05f), 9)); }); };
        for (int n = 1; n <= 5; ++n) {
            const std::string name = n == 1 ? "IMAGE_FOOD_Shrimp" : "IMAGE_FOOD_Shrimp" + std::to_string(n);
            t[name] = [n] { return Food(48, 30, [n](Canvas& c) {
                for (int i = 0; i < n; ++i) {
                    const float x = 24 + (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * 7;
                    c.Styled(Subtract(Ellipse(x, 15, 7, 10), Ellipse(x + 4, 15, 4, 5)), Palette::Carrot.Lighter(0.12f), 1.5f, false);
                }
            }); };
        }

        // Pizza.
        t["IMAGE_FOOD_PizzaDough"] = [] { return Food(80, 40, [](Canvas& c) { Pizza(c, 80, 40, Paint().WithAlpha(0), Paint().WithAlpha(0), nullptr, false); }); };
        t["IMAGE_FOOD_PizzaDoughConveyor"] = [] { return Food(60, 36, [](Canvas& c) {
            c.Styled(Ellipse(30, 20, 26, 13), Palette::Vanilla, 2.0f);
        }); };
        t["IMAGE_FOOD_PizzaTomatoSauce"] = [] { return Food(80, 40, [](Canvas& c) {
            c.Fill(Ellipse(40, 18, 32, 13), Palette::Tomato);
        }); };
        t["IMAGE_FOOD_PizzaCheese"] = [] { return Food(80, 40, [](Canvas& c) {
            Scatter(c, "pizzacheese", 40, 18, 28, 11, 40, Shreds(Palette::Cheese, 6));
        }); };
        t["IMAGE_FOOD_CheesePizza"] = [] { return Food(80, 40, [](Canvas& c) { Pizza(c, 80, 40, Palette::Tomato, Palette::Cheese, nullptr, true); }); };
        struct Topping {
            const char* name;
            Piece piece;
        };
        const Topping pizzaToppings[] = {
            {"GreenPeppers", RingPiece(Palette::Pepper, 4)},
            {"Mushrooms", Leaf(Palette::Mushroom, 4.5f)},
            {"Olives", RingPiece(Palette::Olive, 3.5f)},
            {"Pepperoni", Dots(Palette::Bacon, 4.5f)},
        };
        for (const Topping& top : pizzaToppings) {
            for (const bool cooked : {true, false}) {
                const Topping copy = top;
                t[std::string("IMAGE_FOOD_Pizza") + top.name + (cooked ? "C" : "UC")] = [copy, cooked] {
                    return Food(80, 40, [copy, cooked](Canvas& c) {
                        Scatter(c, std::string(copy.name) + (cooked ? "c" : "u"), 40, 18, 26, 10, 8,
                                [copy, cooked](Canvas& cc, float x, float y, Random& r) {
                                    copy.piece(cc, x, y, r);
                                    // Baked toppings are browned all over.
                                    if (cooked)
                                        cc.Fill(Circle(x, y, 5.5f), Palette::Crust.Darker(0.1f).WithAlpha(0.45f));
                                });
                    });
                };
            }
        }

        // Desserts.
        t["IMAGE_FOOD_ApplePie"] = [] { return Food(46, 34, [](Canvas& c) { Pie(c, 46, 34, Palette::Vanilla.Darker(0.05f)); }); };
        t["IMAGE_FOOD_CherryPie"] = [] { return Food(46, 34, [](Canvas& c) { Pie(c, 46, 34, Palette::Cherry); }); };
        t["IMAGE_FOOD_CarrotCake"] = [] { return Food(46, 34, [](Canvas& c) { Wedge(c, 46, 34, Palette::Carrot.Darker(0.1f), Palette::Cream, Palette::Cream); }); };
        t["IMAGE_FOOD_CheeseCake"] = [] { return Food(46, 34, [](Canvas& c) { Wedge(c, 46, 34, Palette::Vanilla, Palette::Vanilla.Lighter(0.05f), Palette::Toast); }); };
        t["IMAGE_FOOD_ChocolateCake"] = [] { return Food(46, 34, [](Canvas& c) { Wedge(c, 46, 34, Palette::Chocolate, Palette::Fudge, Palette::Cream); }); };
        t["IMAGE_FOOD_StrawberryCake"] = [] { return Food(46, 34, [](Canvas& c) { Wedge(c, 46, 34, Palette::Vanilla, Palette::Strawberry, Palette::Strawberry); }); };

        // Snacks and the tray.
        t["IMAGE_FOOD_SnackTray"] = [] { return Food(SnackTraySize.w, SnackTraySize.h, [](Canvas& c) {
            c.Styled(RoundRect(3, 16, 94, 40, 10), Palette::CounterRed, 2.0f);
            c.Fill(RoundRect(10, 20, 80, 16, 6), Palette::CounterRed.Darker(0.2f));
        }); };
        t["IMAGE_SNACKTRAY_PLATE"] = [] { return Single(SnackTraySize.w, SnackTraySize.h, "food", [](Canvas& c) { Plate(c, 100, 60); }); };
        t["IMAGE_FOOD_SnackTrayFront"] = [] { return Food(SnackTraySize.w, SnackTraySize.h, [](Canvas& c) {
            c.Styled(RoundRect(3, 34, 94, 22, 8), Palette::CounterRed, 2.0f);
        }); };
        t["IMAGE_FOOD_SnackToy"] = [] { return Food(30, 30, [](Canvas& c) {
            c.Styled(Circle(15, 17, 10), Palette::DeepSky, 2.0f);
            c.Styled(Star(15, 17, 6, 2.5f, 5), Palette::Gold, 1.0f, false);
        }); };
        t["IMAGE_FOOD_ChickenNugget"] = [] { return Food(34, 26, [](Canvas& c) { Blob(c, 34, 26, Palette::Chicken, "nugget"); }); };
        t["IMAGE_FOOD_SnackNugget"] = [] { return Food(28, 22, [](Canvas& c) { Blob(c, 28, 22, Palette::Chicken, "snacknugget"); }); };
        t["IMAGE_FOOD_ChickenWing"] = [] { return Food(40, 28, [](Canvas& c) {
            c.Styled(Union(Ellipse(22, 14, 14, 9), Capsule(8, 18, 4, 24, 3)), Palette::Toast, 2.0f);
        }); };
        t["IMAGE_FOOD_SnackWing"] = [] { return Food(34, 24, [](Canvas& c) {
            c.Styled(Union(Ellipse(19, 12, 12, 8), Capsule(7, 15, 3, 20, 2.5f)), Palette::Toast, 2.0f);
        }); };
        t["IMAGE_FOOD_Celery"] = [] { return Food(44, 20, [](Canvas& c) { c.Styled(Capsule(6, 10, 38, 10, 5), Palette::Pea.Lighter(0.08f), 2.0f); }); };
        t["IMAGE_FOOD_SnackCelery"] = [] { return Food(36, 16, [](Canvas& c) { c.Styled(Capsule(5, 8, 31, 8, 4), Palette::Pea.Lighter(0.08f), 2.0f); }); };
        t["IMAGE_FOOD_Carrot"] = [] { return Food(44, 20, [](Canvas& c) {
            c.Styled(Polygon({{5, 6}, {40, 10}, {5, 14}}), Palette::Carrot, 2.0f, false);
            c.Styled(Ellipse(5, 10, 3, 5), Palette::Lettuce, 1.0f, false);
        }); };
        t["IMAGE_FOOD_SnackCarrot"] = [] { return Food(36, 16, [](Canvas& c) { c.Styled(Capsule(5, 8, 31, 8, 3.5f), Palette::Carrot, 2.0f); }); };
        t["IMAGE_FOOD_SnackFries"] = [] { return Food(36, 26, [](Canvas& c) { Heap(c, 36, 26, "snackfries", 6, Shreds(Palette::Cheese.Darker(0.05f), 14)); }); };
        t["IMAGE_FOOD_SnackOnionRings"] = [] { return Food(36, 26, [](Canvas& c) { Heap(c, 36, 26, "snackrings", 3, RingPiece(Palette::Toast, 7)); }); };
        t["IMAGE_FOOD_SnackCurlyFries"] = [] { return Food(36, 26, [](Canvas& c) {
            Heap(c, 36, 26, "snackcurly", 4, [](Canvas& cc, float x, float y, Random&) {
                cc.Styled(Polyline({{x - 5, y + 3}, {x, y - 3}, {x + 5, y + 2}}, 1.8f), Palette::Toast, 1.0f, false);
            });
        }); };
        t["IMAGE_FOOD_SnackDipKetchup"] = [] { return Food(30, 24, [](Canvas& c) { Dip(c, 30, 24, Palette::Tomato, "KETCHUP"); }); };
        t["IMAGE_FOOD_SnackDipMustard"] = [] { return Food(30, 24, [](Canvas& c) { Dip(c, 30, 24, Palette::Cheese, "MUSTARD"); }); };
        t["IMAGE_FOOD_SnackDipRanch"] = [] { return Food(30, 24, [](Canvas& c) { Dip(c, 30, 24, Palette::Vanilla, "RANCH"); }); };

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
    return FindInTable(Table(), name, recipe);
}

} // namespace Vorn::datagen
