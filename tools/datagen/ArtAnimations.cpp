// Animated strips of the kitchen: pouring streams, ice-cream knobs, the mixer, the recycler, the
// boiling pot, condiment splats and the little flying robot. Streams pour from the top edge of the
// cel downward, because the code clips them to the item they fill.
#include "tools/datagen/ArtKit.h"

#include <cmath>
#include <string>

namespace Vorn::datagen {

namespace {

constexpr float Pi = 3.14159265358979f;

// A stream that starts, runs and stops over its cels: it reaches down first, then its top end
// lifts away in the last fifth.
void Stream(Canvas& c, int32_t cel, int32_t cels, float w, float h, const Paint& colour, float thickness)
{
    const float t = static_cast<float>(cel) / static_cast<float>(std::max(cels - 1, 1));
    const float reach = std::min(1.0f, t * 4.0f) * h;
    const float start = t > 0.8f ? (t - 0.8f) * 5.0f * h : 0.0f;
    if (reach - start < 2.0f)
        return;
    const float wobble = 0.8f * std::sin(static_cast<float>(cel) * 1.3f);
    c.Fill(Polygon({{w / 2 - thickness, start}, {w / 2 + thickness, start}, {w / 2 + thickness * 0.8f + wobble, reach},
                    {w / 2 - thickness * 0.8f + wobble, reach}}),
           colour);
    c.Fill(Box(w / 2 - thickness * 0.4f, start, thickness * 0.4f, reach - start), colour.Lighter(0.15f));
}

void Knob(Canvas& c, int32_t cel, int32_t cels, const Paint& colour)
{
    const float angle = -Pi / 2 + static_cast<float>(cel) / static_cast<float>(cels - 1) * Pi;
    c.Styled(Circle(12, 12, 9.5f), colour, 1.5f);
    c.Fill(Capsule(12, 12, 12 + std::cos(angle) * 7, 12 + std::sin(angle) * 7, 1.6f), Palette::Ink);
}

void Mixer(Canvas& c, int32_t cel)
{
    c.Styled(RoundRect(14, 2, 22, 30, 6), Palette::SteelLight, 2.0f);
    const float spin = static_cast<float>(cel) * 0.9f;
    c.Fill(Box(23.5f, 30, 3, 36), Palette::SteelMid);
    for (int blade = 0; blade < 2; ++blade) {
        const float a = spin + static_cast<float>(blade) * Pi;
        c.Fill(Ellipse(25 + std::cos(a) * 6, 68, std::abs(std::cos(a)) * 6 + 1, 2), Palette::SteelDark);
    }
}

void Recycler(Canvas& c, int32_t cel)
{
    c.Fill(Ellipse(60, 30, 50, 22), Palette::Ink.WithAlpha(0.85f));
    const float a = static_cast<float>(cel) * Pi / 8.0f;
    for (int i = 0; i < 3; ++i) {
        const float b = a + static_cast<float>(i) * 2.0f * Pi / 3.0f;
        c.Fill(Capsule(60 + std::cos(b) * 12, 30 + std::sin(b) * 5, 60 + std::cos(b) * 38, 30 + std::sin(b) * 16, 2.5f),
               Palette::GoodGreen.Lighter(0.1f));
    }
}

void Splat(Canvas& c, int32_t cel, const Paint& colour)
{
    const float grow = static_cast<float>(cel + 1) / 8.0f;
    const ShapeRef blob = Union({Ellipse(20, 16, 12 * grow + 2, 6 * grow + 1.5f), Circle(12, 12, 3 * grow + 0.5f),
                                 Circle(29, 13, 2.5f * grow + 0.5f)});
    c.Styled(blob, colour, 1.0f, false);
}

void Bubbles(Canvas& c, int32_t cel, const Paint& colour, float w, float h, bool strong)
{
    Random random(static_cast<uint64_t>(cel) * 7 + (strong ? 3 : 1));
    c.Fill(Ellipse(w / 2, h * 0.3f, w / 2 - 10, h * 0.12f), colour);
    const int count = strong ? 9 : 4;
    for (int i = 0; i < count; ++i) {
        // One draw per statement: the order a call's arguments are worked out in is the compiler's.
        const float r = random.Range(1.5f, strong ? 4.0f : 2.5f);
        const float y = h * 0.3f + random.Range(-4, 4);
        const float x = random.Range(20, w - 20);
        c.Fill(Ring(x, y, r, 0.8f), Palette::White.WithAlpha(0.8f));
    }
}

void Flame(Canvas& c, int32_t cel, float height)
{
    for (int i = 0; i < 5; ++i) {
        const float x = 12.0f + static_cast<float>(i) * 14.0f;
        const float flicker = height * (0.75f + 0.25f * std::sin(static_cast<float>(cel) * 1.7f + static_cast<float>(i)));
        c.Fill(Polygon({{x - 5, 19}, {x + 5, 19}, {x, 19 - flicker}}), Palette::DeepSky);
        c.Fill(Polygon({{x - 2.5f, 19}, {x + 2.5f, 19}, {x, 19 - flicker * 0.55f}}), Palette::White.WithAlpha(0.8f));
    }
}

void PotSteam(Canvas& c, int32_t cel, bool strong)
{
    for (int wisp = 0; wisp < (strong ? 4 : 2); ++wisp) {
        std::vector<Vec> line;
        const float x = 30.0f + static_cast<float>(wisp) * 16.0f;
        for (int k = 0; k <= 6; ++k)
            line.push_back({x + 4.0f * std::sin(static_cast<float>(cel) * 0.8f + static_cast<float>(k) + static_cast<float>(wisp)),
                            70.0f - static_cast<float>(k) * 10.0f});
        c.Fill(Polyline(line, strong ? 2.5f : 1.8f), Palette::White.WithAlpha(0.6f));
    }
}

// The flying robot seen heading toward screen angle i · 22.5° - 60°: the body leans and its eye
// looks along the flight.
void ChefBot(Canvas& c, int32_t cel, bool blast)
{
    const float angle = (static_cast<float>(cel) * 22.5f - 60.0f) * Pi / 180.0f;
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    if (blast) {
        // The jet only, its top at cel y 0, pointing away from the flight.
        const float len = 22.0f;
        c.Fill(Polygon({{28 - 7, 0}, {28 + 7, 0}, {28 - dx * len * 0.3f, len}}), Palette::Carrot.WithAlpha(0.9f));
        c.Fill(Polygon({{28 - 3.5f, 0}, {28 + 3.5f, 0}, {28 - dx * len * 0.2f, len * 0.6f}}), Palette::Cheese);
        return;
    }
    c.Styled(Ellipse(28, 40, 19, 17), Palette::SteelLight, 2.0f);
    c.Fill(Ellipse(28 + dx * 7, 38 + dy * 4, 9, 6), Palette::FloorDark);
    c.Fill(Circle(28 + dx * 9, 38 + dy * 5, 2.5f), Palette::Mint);
    c.Styled(Capsule(28, 23, 28 - dx * 3, 12, 1.5f), Palette::SteelMid, 1.0f, false);
    c.Styled(Circle(28 - dx * 3, 11, 3), Palette::BadRed, 1.0f, false);
    c.Fill(RoundRect(16, 50, 24, 5, 2), Palette::CounterRed);
}

void ChefBotRise(Canvas& c, int32_t cel, bool blast)
{
    const float lift = static_cast<float>(cel) * 3.0f;
    if (blast) {
        c.Fill(Polygon({{21, 0}, {35, 0}, {28, 14.0f + lift}}), Palette::Carrot.WithAlpha(0.9f));
        return;
    }
    c.Styled(Ellipse(28, 44 - lift, 19, 17), Palette::SteelLight, 2.0f);
    c.Fill(Ellipse(28, 42 - lift, 9, 6), Palette::FloorDark);
    c.Fill(Circle(28, 42 - lift, 2.5f), Palette::Mint.WithAlpha(static_cast<float>(cel + 1) / 6.0f));
}

void Meter(Canvas& c, int32_t step)
{
    c.Styled(RoundRect(8, 3, 24, 84, 8), Palette::SteelLight, 2.0f);
    c.Fill(RoundRect(13, 8, 14, 74, 5), Palette::FloorDark);
    const float h = 74.0f * static_cast<float>(step) / 10.0f;
    if (h > 0)
        c.Fill(RoundRect(13, 82 - h, 14, h, 5), Palette::GoodGreen);
}

const RecipeTable& Table()
{
    static const RecipeTable table = [] {
        RecipeTable t;
        const std::pair<const char*, Paint> drinks[] = {
            {"IMAGE_COLA_ANIM", Palette::Cola}, {"IMAGE_ORANGE_ANIM", Palette::OrangeSoda},
            {"IMAGE_LIME_ANIM", Palette::LemonLime}, {"IMAGE_MILK_ANIM", Palette::Milk},
        };
        for (const auto& [name, colour] : drinks) {
            const Paint paint = colour;
            t[name] = [paint] { return Strip(12, 50, 7, true, "kitchen", [paint](Canvas& c, int32_t cel) { Stream(c, cel, 7, 12, 50, paint, 3); }); };
        }
        const std::pair<const char*, Paint> creams[] = {
            {"VANILLA", Palette::Vanilla}, {"CHOCOLATE", Palette::Chocolate}, {"STRAWBERRY", Palette::Strawberry},
        };
        for (const auto& [kind, colour] : creams) {
            const Paint paint = colour;
            t[std::string("IMAGE_STREAM_") + kind] = [paint] { return Strip(16, 60, 41, true, "kitchen", [paint](Canvas& c, int32_t cel) { Stream(c, cel, 41, 16, 60, paint, 5); }); };
            t[std::string("IMAGE_KNOB_") + kind] = [paint] { return Strip(24, 24, 51, true, "kitchen", [paint](Canvas& c, int32_t cel) { Knob(c, cel, 51, paint); }); };
        }
        t["IMAGE_HOTFUDGESTREAM"] = [] { return Strip(14, 60, 61, true, "kitchen", [](Canvas& c, int32_t cel) { Stream(c, cel, 61, 14, 60, Palette::Fudge, 4); }); };
        t["IMAGE_SHAKEMIXERANIM"] = [] { return Strip(50, 80, 45, true, "kitchen", Mixer); };
        const std::pair<const char*, Paint> condiments[] = {
            {"KETCHUP", Palette::Tomato}, {"MUSTARD", Palette::Cheese}, {"RANCH", Palette::Vanilla},
            {"SYRUP", Palette::Syrup}, {"WHIP", Palette::White},
        };
        for (const auto& [kind, colour] : condiments) {
            const Paint paint = colour;
            t[std::string("IMAGE_STREAM_") + kind] = [paint] { return Strip(12, 50, 26, true, "kitchen", [paint](Canvas& c, int32_t cel) { Stream(c, cel, 26, 12, 50, paint, 2.5f); }); };
            t[std::string("IMAGE_SPLOOGE_") + kind] = [paint] { return Strip(40, 28, 8, true, "fills", [paint](Canvas& c, int32_t cel) { Splat(c, cel, paint); }); };
        }
        t["IMAGE_RECYCLER_ANIM"] = [] { return Strip(120, 60, 16, true, "kitchen", Recycler); };
        for (const bool boil : {true, false}) {
            const std::string mode = boil ? "BOIL" : "SIMMER";
            t["IMAGE_BOILINGPOTANIM_" + mode + "FRONT"] = [boil] { return Strip(110, 90, 8, true, "kitchen", [boil](Canvas& c, int32_t cel) {
                Bubbles(c, cel, Palette::Sea.Lighter(0.25f).WithAlpha(0.0f), 110, 90, boil);
            }); };
            t["IMAGE_BOILINGPOTANIM_" + mode + "BACK"] = [boil] { return Strip(110, 90, 8, true, "kitchen", [boil](Canvas& c, int32_t cel) {
                Bubbles(c, cel, Palette::Sea.Lighter(0.25f), 110, 90, boil);
            }); };
            t["IMAGE_BOILINGPOTANIM_" + mode + "STEAM"] = [boil] { return Strip(110, 90, 8, true, "kitchen", [boil](Canvas& c, int32_t cel) { PotSteam(c, cel, boil); }); };
            t["IMAGE_BOILINGPOTANIM_" + mode + "FLAME"] = [boil] { return Strip(80, 20, 8, true, "kitchen", [boil](Canvas& c, int32_t cel) { Flame(c, cel, boil ? 16.0f : 8.0f); }); };
        }
        t["IMAGE_CHEFBOT_ROTATE"] = [] { return Strip(56, 64, 16, true, "robot", [](Canvas& c, int32_t cel) { ChefBot(c, cel, false); }); };
        t["IMAGE_CHEFBOTBLAST_ROTATE"] = [] { return Strip(56, 64, 16, true, "robot", [](Canvas& c, int32_t cel) { ChefBot(c, cel, true); }); };
        t["IMAGE_CHEFBOT_RISE"] = [] { return Strip(56, 64, 6, true, "robot", [](Canvas& c, int32_t cel) { ChefBotRise(c, cel, false); }); };
        t["IMAGE_CHEFBOTBLAST_RISE"] = [] { return Strip(56, 64, 5, true, "robot", [](Canvas& c, int32_t cel) { ChefBotRise(c, cel, true); }); };
        t["IMAGE_CHEFBOT_DORMANT"] = [] { return Single(60, 48, "robot", [](Canvas& c) {
            c.Styled(Ellipse(30, 30, 24, 15), Palette::SteelMid, 2.0f);
            c.Fill(Ellipse(30, 27, 11, 5), Palette::FloorDark);
        }); };
        t["IMAGE_CHEFBOT_DARKEYES"] = [] { return Single(24, 10, "robot", [](Canvas& c) {
            c.Fill(RoundRect(2, 2, 20, 6, 3), Palette::FloorDark);
        }); };
        t["IMAGE_CHEFBOT_METER"] = [] { return Strip(40, 90, 11, true, "robot", Meter); };
        t["IMAGE_CHEFBOT_20_BUTTON"] = [] { return Strip(60, 30, 3, true, "robot", [](Canvas& c, int32_t cel) {
            ButtonFace(c, cel == 0 ? 1 : cel == 1 ? 0 : 2, Palette::GoodGreen, 10.0f);
            BakedWord(c, "GO", 30, 15, 40, 14, 1.5f);
        }); };
        t["IMAGE_CHEFBOT_20_LABEL"] = [] { return Strip(60, 20, 2, true, "robot", [](Canvas& c, int32_t cel) {
            c.Styled(RoundRect(2, 2, 56, 16, 6), cel == 0 ? Palette::Cream : Palette::Gold, 1.5f, false);
        }); };
        return t;
    }();
    return table;
}

} // namespace

bool FindAnimationRecipe(const std::string& name, ImageRecipe& recipe)
{
    return FindInTable(Table(), name, recipe);
}

} // namespace Vorn::datagen
