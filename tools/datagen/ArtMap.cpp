// The map: the land in two halves, the restaurants in their dingy and shiny looks, clouds,
// billboards, balloons, the ambient animations and the map's dialog.
#include "tools/datagen/ArtKit.h"

#include <cmath>
#include <string>

namespace Vorn::datagen {

namespace {

constexpr float Pi = 3.14159265358979f;

void Land(Canvas& c, bool top)
{
    if (top) {
        for (int band = 0; band < 6; ++band)
            c.Fill(Box(0, static_cast<float>(band) * 50, 800, 50), Palette::Sky.Mix(Palette::DeepSky, 0.08f * static_cast<float>(5 - band)));
        c.Fill(Union({Ellipse(150, 300, 260, 120), Ellipse(560, 310, 320, 110)}), Palette::Grass);
        c.Fill(Box(0, 250, 800, 50), Palette::Grass);
        return;
    }
    c.Fill(Box(0, 0, 800, 300), Palette::Grass);
    c.Fill(Union(Ellipse(690, 230, 200, 110), Box(560, 250, 240, 50)), Palette::Sea);
    c.Fill(Subtract(Grow(Union(Ellipse(690, 230, 200, 110), Box(560, 250, 240, 50)), 14), Union(Ellipse(690, 230, 200, 110), Box(560, 250, 240, 50))),
           Palette::Sand);
    c.Fill(Polyline({{0, 60}, {200, 90}, {350, 70}, {520, 130}, {640, 110}}, 10), Palette::Sand.Darker(0.08f));
    Random random("map-trees");
    for (int i = 0; i < 26; ++i) {
        const float x = random.Range(20, 540);
        const float y = random.Range(150, 290);
        c.Styled(Circle(x, y, random.Range(8, 13)), Palette::Grass.Darker(0.15f), 2.0f, false);
    }
}

void Pip(Canvas& c, int32_t cel, const Paint& colour, float size)
{
    const Paint fill = cel == 1 ? colour.Lighter(0.12f) : colour;
    c.Styled(Circle(size / 2, size / 2, size / 2 - 2.5f), fill, 1.5f);
    if (cel == 2)
        c.Fill(Circle(size / 2, size / 2, size * 0.18f), Palette::White);
}

void CloudShape(Canvas& c, float w, float h, bool front)
{
    const ShapeRef cloud = Union({Ellipse(w / 2, h * 0.62f, w / 2 - 4, h * 0.3f), Circle(w * 0.33f, h * 0.45f, h * 0.3f),
                                  Circle(w * 0.6f, h * 0.38f, h * 0.34f)});
    c.Fill(cloud, front ? Palette::Cloud : Palette::CloudShade);
    c.FillBand(cloud, 0, -5, (front ? Palette::Cloud : Palette::CloudShade).Darker(0.06f));
}

// A restaurant building, each kind with its own silhouette; the dingy look is greyed with
// boarded windows, the shiny one bright with stars.
void Building(Canvas& c, const std::string& kind, bool shiny, float w, float h)
{
    Paint wall = Palette::CounterRed;
    Paint roof = Palette::TrimRed;
    if (kind == "BOARDWALK") {
        wall = Palette::Sand.Darker(0.1f);
        roof = Palette::Teal;
    } else if (kind == "SALOON") {
        wall = Palette::Toast;
        roof = Palette::Crust;
    } else if (kind == "CITY") {
        wall = Palette::SteelMid;
        roof = Palette::SteelDark;
    } else if (kind == "CIRCUS") {
        wall = Palette::White;
        roof = Palette::CounterRed;
    } else if (kind == "SPORTSBAR") {
        wall = Palette::GoodGreen;
        roof = Palette::FloorDark;
    } else if (kind == "BEACHHUT") {
        wall = Palette::Sand;
        roof = Palette::Toast.Darker(0.1f);
    } else if (kind == "PAGODA") {
        wall = Palette::CounterRed.Darker(0.05f);
        roof = Palette::FloorDark;
    }
    if (!shiny) {
        wall = wall.Mix(Palette::SteelMid, 0.55f);
        roof = roof.Mix(Palette::SteelDark, 0.55f);
    }
    const Paint glass = shiny ? Palette::Mint : Palette::SteelDark;
    std::vector<Vec> windows;
    if (kind == "CITY") {
        c.Styled(RoundRect(w * 0.28f, 8, w * 0.44f, h - 12, 4), wall, 3.0f);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                c.Fill(Box(w * 0.33f + static_cast<float>(col) * w * 0.12f, 18 + static_cast<float>(row) * 18, w * 0.08f, 10), glass);
    } else if (kind == "CIRCUS") {
        const ShapeRef tent = Polygon({{w * 0.08f, h - 4}, {w * 0.5f, 8}, {w * 0.92f, h - 4}});
        c.Styled(tent, wall, 3.0f, false);
        for (int i = 0; i < 4; ++i) {
            const float x = w * (0.2f + 0.2f * static_cast<float>(i));
            c.Fill(Intersect(tent, Polygon({{w * 0.5f, 8}, {x - 8, h}, {x + 8, h}})), roof);
        }
        c.Styled(Polygon({{w * 0.5f, 8}, {w * 0.5f, -2}, {w * 0.62f, 2}}), Palette::Gold, 1.5f, false);
        c.Styled(Intersect(Ellipse(w * 0.5f, h - 4, 16, 30), Box(0, 0, w, h - 4)), Palette::Ink.Lighter(0.15f), 2.0f, false);
    } else if (kind == "PAGODA") {
        c.Styled(Box(w * 0.2f, h * 0.45f, w * 0.6f, h * 0.5f), wall, 3.0f, false);
        for (int tier = 0; tier < 2; ++tier) {
            const float y = h * (0.18f + 0.3f * static_cast<float>(tier));
            const float half = w * (0.3f + 0.12f * static_cast<float>(tier));
            c.Styled(Polygon({{w / 2 - half, y + 14}, {w / 2 - half * 0.6f, y}, {w / 2 + half * 0.6f, y}, {w / 2 + half, y + 14}}), roof, 3.0f,
                     false);
        }
        c.Styled(Box(w * 0.32f, h * 0.3f, w * 0.36f, h * 0.18f), wall, 2.5f, false);
        windows = {{0.27f, 0.6f}, {0.6f, 0.6f}};
    } else if (kind == "SALOON") {
        c.Styled(Polygon({{w * 0.12f, h - 4}, {w * 0.12f, h * 0.2f}, {w * 0.3f, h * 0.2f}, {w * 0.3f, h * 0.1f}, {w * 0.7f, h * 0.1f},
                          {w * 0.7f, h * 0.2f}, {w * 0.88f, h * 0.2f}, {w * 0.88f, h - 4}}),
                 wall, 3.0f);
        c.Styled(Box(w * 0.08f, h * 0.5f, w * 0.84f, 6), roof, 2.0f, false);
        windows = {{0.2f, 0.28f}, {0.64f, 0.28f}};
    } else if (kind == "BEACHHUT") {
        for (const float x : {0.22f, 0.5f, 0.78f})
            c.Styled(Box(w * x - 3, h * 0.72f, 6, h * 0.26f), Palette::Crust, 2.0f, false);
        c.Styled(RoundRect(w * 0.16f, h * 0.38f, w * 0.68f, h * 0.36f, 4), wall, 3.0f);
        c.Styled(Polygon({{w * 0.04f, h * 0.42f}, {w / 2, h * 0.08f}, {w * 0.96f, h * 0.42f}}), roof, 3.0f, false);
        windows = {{0.24f, 0.46f}, {0.6f, 0.46f}};
    } else {
        c.Styled(RoundRect(w * 0.12f, h * 0.38f, w * 0.76f, h * 0.58f, 6), wall, 3.0f);
        if (kind == "BOARDWALK") {
            for (int i = 0; i < 6; ++i)
                c.Fill(Box(w * 0.1f + static_cast<float>(i) * w * 0.134f, h * 0.3f, w * 0.067f, h * 0.12f), i % 2 == 0 ? roof : Palette::White);
        } else if (kind == "SPORTSBAR") {
            c.Styled(Box(w * 0.08f, h * 0.32f, w * 0.84f, 10), roof, 3.0f, false);
            c.Styled(Circle(w * 0.5f, h * 0.2f, 14), Palette::White, 2.5f);
            c.Fill(Ring(w * 0.5f, h * 0.2f, 8, 6), Palette::BadRed);
        } else {
            c.Styled(Union(RoundRect(w * 0.08f, h * 0.22f, w * 0.84f, h * 0.2f, 14), Box(w * 0.08f, h * 0.32f, w * 0.84f, h * 0.1f)), roof, 3.0f);
        }
        windows = {{0.2f, 0.5f}, {0.64f, 0.5f}};
    }
    for (const Vec& window : windows) {
        c.Styled(RoundRect(w * window.x, h * window.y, w * 0.16f, h * 0.16f, 3), glass, 2.0f, false);
        if (!shiny)
            c.Fill(Rotate(Box(w * window.x - 2, h * (window.y + 0.07f), w * 0.2f, 3), 0.3f, w * (window.x + 0.08f), h * (window.y + 0.08f)),
                   Palette::Crust);
    }
    if (kind != "CITY" && kind != "CIRCUS")
        c.Styled(RoundRect(w * 0.42f, h * 0.7f, w * 0.16f, h * 0.26f, 4), Palette::Chocolate, 2.0f, false);
    if (shiny)
        for (int i = 0; i < 3; ++i)
            StyledStar(c, w * (0.3f + 0.2f * static_cast<float>(i)), 10, 6, Palette::Gold, 1.0f);
}

void Billboard(Canvas& c, const std::string& word, bool light)
{
    if (light) {
        c.Fill(Polygon({{20, 0}, {100, 0}, {140, 70}, {-20, 70}}), Palette::White.WithAlpha(0.35f));
        return;
    }
    c.Styled(Capsule(30, 50, 30, 76, 3), Palette::Crust, 1.5f, false);
    c.Styled(Capsule(90, 50, 90, 76, 3), Palette::Crust, 1.5f, false);
    c.Styled(RoundRect(4, 4, 112, 50, 6), Palette::Cream, 2.5f, false);
    if (!word.empty())
        BakedWord(c, word, 60, 29, 100, 20, 2.0f);
}

void Balloon(Canvas& c, const Paint& colour)
{
    c.Styled(Ellipse(20, 20, 16, 18), colour, 2.0f);
    c.Fill(Polyline({{20, 38}, {18, 48}, {22, 56}}, 0.8f), Palette::Ink);
}

void Waving(Canvas& c, int32_t cel, const Paint& colour)
{
    c.Fill(Box(3, 2, 2.5f, 36), Palette::SteelDark);
    std::vector<Vec> outline;
    for (int i = 0; i <= 6; ++i)
        outline.push_back({5.5f + static_cast<float>(i) * 3.5f, 4 + 2.0f * std::sin(static_cast<float>(i) * 0.9f + static_cast<float>(cel) * Pi / 2)});
    for (int i = 6; i >= 0; --i)
        outline.push_back({5.5f + static_cast<float>(i) * 3.5f, 16 + 2.0f * std::sin(static_cast<float>(i) * 0.9f + static_cast<float>(cel) * Pi / 2)});
    c.Styled(Polygon(outline), colour, 1.0f, false);
}

// The small looping animations of the map, each a column of cels.
void Ambient(Canvas& c, const std::string& kind, int32_t cel, int32_t cels, float w, float h)
{
    const float phase = static_cast<float>(cel) / static_cast<float>(cels) * 2.0f * Pi;
    if (kind == "FISH") {
        const float y = h / 2 - std::sin(phase) * h * 0.3f;
        c.Styled(Union(Ellipse(w / 2, y, 8, 4), Polygon({{w / 2 + 6, y}, {w / 2 + 12, y - 4}, {w / 2 + 12, y + 4}})), Palette::Carrot, 1.0f, false);
    } else if (kind == "TIKI_FLAME") {
        const float f = 0.75f + 0.25f * std::sin(phase * 2);
        c.Fill(Polygon({{w / 2 - 5, h - 2}, {w / 2 + 5, h - 2}, {w / 2, h - 2 - (h - 4) * f}}), Palette::Carrot);
        c.Fill(Polygon({{w / 2 - 2.5f, h - 2}, {w / 2 + 2.5f, h - 2}, {w / 2, h - 2 - (h - 4) * f * 0.5f}}), Palette::Cheese);
    } else if (kind == "TIKI_PALM") {
        c.Styled(Capsule(w / 2, h - 2, w / 2 + 2, h * 0.35f, 2), Palette::Crust, 1.0f, false);
        for (int i = 0; i < 4; ++i) {
            const float a = -Pi / 2 + (static_cast<float>(i) - 1.5f) * 0.8f + 0.08f * std::sin(phase);
            c.Styled(Capsule(w / 2 + 2, h * 0.35f, w / 2 + 2 + std::cos(a) * w * 0.42f, h * 0.35f + std::sin(a) * h * 0.2f + 6, 2.5f),
                     Palette::Grass.Darker(0.1f), 1.0f, false);
        }
    } else if (kind == "CITY_LIGHTS") {
        Random random(static_cast<uint64_t>(cel) + 40);
        for (int i = 0; i < 10; ++i) {
            // One draw per statement: the order a call's arguments are worked out in is the compiler's.
            const float y = random.Range(2, h - 4);
            const float x = random.Range(2, w - 4);
            c.Fill(Box(x, y, 2, 2), Palette::Cheese.WithAlpha(0.9f));
        }
    } else if (kind == "CIRCUS_BALL") {
        c.Styled(Circle(w / 2, h / 2 - std::abs(std::sin(phase)) * h * 0.25f, w * 0.3f), Palette::Strawberry, 1.0f, false);
    } else if (kind == "BOAT") {
        const float y = h * 0.6f + std::sin(phase) * 1.5f;
        c.Styled(Polygon({{4, y}, {w - 4, y}, {w - 10, y + 7}, {10, y + 7}}), Palette::Crust, 1.0f, false);
        c.Styled(Polygon({{w / 2, y - 20}, {w / 2, y - 1}, {w / 2 + 14, y - 1}}), Palette::White, 1.0f, false);
    } else if (kind == "WAVE2") {
        c.Fill(Polyline({{2, h / 2 + std::sin(phase) * 2}, {w / 3, h / 2 - 2}, {2 * w / 3, h / 2 + 2}, {w - 2, h / 2 + std::cos(phase) * 2}}, 1.5f),
               Palette::White.WithAlpha(0.8f));
    } else if (kind == "TUMBLEWEED") {
        c.Styled(Rotate(Union(Ring(w / 2, h / 2, w * 0.38f, w * 0.25f), Capsule(w * 0.2f, h / 2, w * 0.8f, h / 2, 1.5f)), phase, w / 2, h / 2),
                 Palette::Toast, 1.0f, false);
    } else if (kind == "TUMBLEWEED_SHADOW") {
        c.Fill(Ellipse(w / 2, h / 2, w * 0.4f, h * 0.3f), Palette::Ink.WithAlpha(0.3f));
    } else if (kind == "DUST") {
        const float r = 3 + static_cast<float>(cel) * 1.2f;
        c.Fill(Circle(w / 2, h / 2, r), Palette::Sand.WithAlpha(0.8f * (1.0f - static_cast<float>(cel) / static_cast<float>(cels))));
    } else {
        // Lanterns sway.
        const float sway = std::sin(phase) * 2;
        c.Fill(Capsule(w / 2, 0, w / 2 + sway, h * 0.2f, 0.7f), Palette::Ink);
        c.Styled(Ellipse(w / 2 + sway, h * 0.55f, w * 0.38f, h * 0.38f), Palette::CounterRed, 1.5f);
        c.Fill(Ellipse(w / 2 + sway, h * 0.55f, w * 0.2f, h * 0.25f), Palette::Cheese.WithAlpha(0.7f));
    }
}

void MapDialog(Canvas& c)
{
    // Corners stay transparent so that clicks there pass through; the body is opaque.
    c.Fill(RoundRect(0, 0, 340, 230, 26), Palette::Ink);
    c.Fill(RoundRect(3, 3, 334, 224, 23), Palette::PanelFill);
    c.Fill(RoundRect(3, 3, 334, 40, 20), Palette::CounterRed);
    c.Fill(Box(3, 30, 334, 13), Palette::CounterRed);
}

const RecipeTable& Table()
{
    static const RecipeTable table = [] {
        RecipeTable t;
        t["IMAGE_MAP_BACKGROUND_TOP"] = [] { return Single(800, 300, "map", [](Canvas& c) { Land(c, true); }, CheckOpaque); };
        t["IMAGE_MAP_BACKGROUND_BOTTOM"] = [] { return Single(800, 300, "map", [](Canvas& c) { Land(c, false); }, CheckOpaque); };
        const std::pair<const char*, Paint> pips[] = {{"", Palette::SteelLight}, {"_EXPERT", Palette::TrimRed}, {"_PERFECT", Palette::Gold}};
        for (const auto& [suffix, colour] : pips) {
            const Paint paint = colour;
            t[std::string("IMAGE_MAP_PIP") + suffix] = [paint] { return Strip(20, 20, 3, false, "map", [paint](Canvas& c, int32_t cel) { Pip(c, cel, paint, 20); }); };
            t[std::string("IMAGE_MAP_PIP") + suffix + "_BIG"] = [paint] { return Single(32, 32, "map", [paint](Canvas& c) { Pip(c, 2, paint, 32); }); };
        }
        t["IMAGE_MAP_SEPARATOR"] = [] { return Strip(24, 16, 32, true, "map", [](Canvas& c, int32_t cel) {
            const float fill = static_cast<float>(cel) / 31.0f;
            c.Fill(RoundRect(2, 5, 20, 6, 3), Palette::Sand.Darker(0.15f));
            c.Fill(RoundRect(2, 5, 20 * fill + 0.5f, 6, 3), Palette::Gold);
        }); };
        t["IMAGE_MAP_SUNBEAM"] = [] { return Single(300, 200, "map", [](Canvas& c) {
            for (int i = 0; i < 5; ++i) {
                const float x = 40.0f + static_cast<float>(i) * 55.0f;
                c.Fill(Polygon({{x, 0}, {x + 24, 0}, {x + 60, 200}, {x + 20, 200}}), Palette::White.WithAlpha(0.25f));
            }
        }, CheckGrey); };
        t["IMAGE_MAP_MOUNTAINS"] = [] { return Single(178, 80, "map", [](Canvas& c) {
            c.Styled(Polygon({{2, 78}, {50, 14}, {90, 60}, {124, 6}, {176, 78}}), Palette::SteelMid, 2.5f);
            c.Fill(Polygon({{124, 6}, {112, 22}, {136, 22}}), Palette::White);
            c.Fill(Polygon({{50, 14}, {40, 28}, {60, 28}}), Palette::White);
        }); };
        const int cloudWidths[] = {120, 160, 200, 230, 260};
        for (int i = 0; i < 5; ++i) {
            const int w = cloudWidths[i];
            t["IMAGE_MAP_CLOUD_FOREGROUND" + std::to_string(i + 1)] = [w] { return Single(w, w / 2, "map", [w](Canvas& c) { CloudShape(c, static_cast<float>(w), static_cast<float>(w / 2), true); }); };
            t["IMAGE_MAP_CLOUD_BACKGROUND" + std::to_string(i + 1)] = [w] { return Single(w, w / 3, "map", [w](Canvas& c) { CloudShape(c, static_cast<float>(w), static_cast<float>(w / 3), false); }); };
        }
        t["IMAGE_MAP_BILLBOARD"] = [] { return Single(120, 80, "map", [](Canvas& c) { Billboard(c, "", false); }); };
        t["IMAGE_MAP_BILLBOARD_2"] = [] { return Single(120, 80, "map", [](Canvas& c) { Billboard(c, "2", false); }); };
        t["IMAGE_MAP_BILLBOARD_QUORVANE"] = [] { return Single(120, 80, "map", [](Canvas& c) { Billboard(c, "QUORVANE", false); }); };
        t["IMAGE_MAP_BILLBOARD_TAVO"] = [] { return Single(120, 80, "map", [](Canvas& c) { Billboard(c, "TAVO", false); }); };
        t["IMAGE_MAP_BILLBOARD_LIGHT"] = [] { return Single(120, 80, "map", [](Canvas& c) { Billboard(c, "", true); }); };
        t["IMAGE_MAP_DINER_2"] = [] { return Single(150, 130, "map", [](Canvas& c) { Building(c, "DINER", true, 150, 130); }); };
        t["IMAGE_MAP_DINER_QUORVANE"] = [] { return Single(150, 130, "map", [](Canvas& c) { Building(c, "DINER", false, 150, 130); }); };
        t["IMAGE_MAP_DINER_TAVO"] = [] { return Single(150, 130, "map", [](Canvas& c) { Building(c, "DINER", false, 150, 130); }); };
        t["IMAGE_MAP_DINER_SHINY"] = [] { return Single(150, 130, "map", [](Canvas& c) { Building(c, "DINER", true, 150, 130); }); };
        for (const char* kind : {"BOARDWALK", "SALOON", "CITY", "CIRCUS", "SPORTSBAR", "BEACHHUT", "PAGODA"}) {
            const std::string k = kind;
            for (const bool shiny : {false, true})
                t["IMAGE_MAP_" + k + (shiny ? "_SHINY" : "_DINGY")] = [k, shiny] { return Single(150, 130, "map", [k, shiny](Canvas& c) { Building(c, k, shiny, 150, 130); }); };
        }
        const std::pair<const char*, Paint> balloons[] = {
            {"GREEN", Palette::GoodGreen}, {"PURPLE", Palette::Onion.Darker(0.35f)}, {"RED", Palette::BadRed}, {"YELLOW", Palette::Gold},
        };
        for (const auto& [colourName, colour] : balloons) {
            const Paint paint = colour;
            t[std::string("IMAGE_MAP_BALLOON_") + colourName] = [paint] { return Single(40, 60, "map", [paint](Canvas& c) { Balloon(c, paint); }); };
        }
        t["IMAGE_MAP_FLAG_WHITE"] = [] { return Strip(32, 40, 4, true, "map", [](Canvas& c, int32_t cel) { Waving(c, cel, Palette::White); }); };
        t["IMAGE_MAP_FLAG_ORANGE"] = [] { return Strip(32, 40, 4, true, "map", [](Canvas& c, int32_t cel) { Waving(c, cel, Palette::Carrot); }); };
        struct AmbientSpec {
            const char* kind;
            int w;
            int h;
            int cels;
        };
        const AmbientSpec ambients[] = {
            {"FISH", 30, 30, 8}, {"TIKI_FLAME", 16, 30, 6}, {"TIKI_PALM", 50, 60, 8}, {"CITY_LIGHTS", 60, 40, 4},
            {"CIRCUS_BALL", 24, 30, 8}, {"BOAT", 50, 34, 8}, {"LANTERN_BIG", 30, 40, 8}, {"LANTERN_MEDIUM", 24, 32, 8},
            {"LANTERN_SMALL", 18, 24, 8}, {"WAVE2", 40, 12, 6}, {"TUMBLEWEED", 30, 30, 8}, {"TUMBLEWEED_SHADOW", 30, 12, 4},
            {"DUST", 30, 30, 6},
        };
        for (const AmbientSpec& a : ambients) {
            const AmbientSpec copy = a;
            t[std::string("IMAGE_MAP_") + a.kind] = [copy] {
                return Strip(copy.w, copy.h, copy.cels, true, "map", [copy](Canvas& c, int32_t cel) {
                    Ambient(c, copy.kind, cel, copy.cels, static_cast<float>(copy.w), static_cast<float>(copy.h));
                });
            };
        }
        t["IMAGE_MAP_DIALOG"] = [] { return Single(340, 230, "map", MapDialog, CheckClearCorners); };
        return t;
    }();
    return table;
}

} // namespace

bool FindMapRecipe(const std::string& name, ImageRecipe& recipe)
{
    return FindInTable(Table(), name, recipe);
}

} // namespace Vorn::datagen
