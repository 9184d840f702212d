// Animated strips of the kitchen: pouring streams, ice-cream knobs, the mixer, the recycler, the
// boiling pot, condiment splats and the little flying robot. Streams pour from the top edge of the
// cel downward, because the code clips them to the item they fill.
#include "tools/datagen/ArtKit.h"

#include <cmath>
#include <string>

namespace Vorn::datagen {

namespace {

// A stream that starts, runs and stops over its cels: it reaches down from its spout at (x, top)
// first, then its top end lifts away in the last fifth.
void Stream(Canvas& c, int32_t cel, int32_t cels, float x, float top, float length, const Paint& colour, float thickness)
{
    const float t = static_cast<float>(cel) / static_cast<float>(std::max(cels - 1, 1));
    const float reach = top + std::min(1.0f, t * 4.0f) * length;
    const float start = top + (t > 0.8f ? (t - 0.8f) * 5.0f * length : 0.0f);
    if (reach - start < 2.0f)
        return;
    const float wobble = 0.8f * std::sin(static_cast<float>(cel) * 1.3f);
    c.Fill(Polygon({{x - thickness, start}, {x + thickness, start}, {x + thickness * 0.8f + wobble, reach},
                    {x - thickness * 0.8f + wobble, reach}}),
           colour);
    c.Fill(Box(x - thickness * 0.4f, start, thickness * 0.4f, reach - start), colour.Lighter(0.15f));
}

// An ice-cream tap's knob at (cx, cy) of its cel, turning through its cels.
void Knob(Canvas& c, int32_t cel, int32_t cels, const Paint& colour, float cx, float cy)
{
    const float angle = -Pi / 2 + static_cast<float>(cel) / static_cast<float>(cels - 1) * Pi;
    c.Styled(Circle(cx, cy, 7.5f), colour, 1.5f);
    c.Fill(Capsule(cx, cy, cx + std::cos(angle) * 5.5f, cy + std::sin(angle) * 5.5f, 1.4f), Palette::Ink);
}

// The shake mixer, drawn at (722, 234) over the dessert stand's canopy: its motor below the
// canopy, the spindle down into the cup at (739, 339) and the blades turning in it.
void Mixer(Canvas& c, int32_t cel)
{
    constexpr float Middle = 739 - 722;
    c.Styled(RoundRect(Middle - 12, 22, 24, 32, 6), Palette::SteelLight, 2.0f);
    c.Fill(RoundRect(Middle - 8, 30, 16, 8, 3), Palette::Strawberry);
    const float spin = static_cast<float>(cel) * 0.9f;
    c.Fill(Box(Middle - 1.5f, 54, 3, 36), Palette::SteelMid);
    for (int blade = 0; blade < 2; ++blade) {
        const float a = spin + static_cast<float>(blade) * Pi;
        c.Fill(Ellipse(Middle + std::cos(a) * 6, 90, std::abs(std::cos(a)) * 6 + 1, 2), Palette::SteelDark);
    }
}

// What was thrown away, recycled: a green glint that leaves the bin's foot toward the robot and
// fades, each cel where the board puts it along the way.
void Recycler(Canvas& c, int32_t cel)
{
    const float fade = 1.0f - static_cast<float>(cel) / 16.0f;
    c.Fill(Circle(8, 10, 5), Palette::GoodGreen.WithAlpha(0.85f * fade));
    c.Fill(Circle(7, 9, 2), Palette::White.WithAlpha(0.8f * fade));
}

void Splat(Canvas& c, int32_t cel, const Paint& colour)
{
    const float grow = static_cast<float>(cel + 1) / 8.0f;
    const ShapeRef blob = Union({Ellipse(20, 16, 12 * grow + 2, 6 * grow + 1.5f), Circle(12, 12, 3 * grow + 0.5f),
                                 Circle(29, 13, 2.5f * grow + 0.5f)});
    c.Styled(blob, colour, 1.0f, false);
}

// The water in the pot's mouth at (cx, cy) of the cel, with its bubbles.
void Bubbles(Canvas& c, int32_t cel, const Paint& colour, float cx, float cy, bool strong)
{
    Random random(static_cast<uint64_t>(cel) * 7 + (strong ? 3 : 1));
    c.Fill(Ellipse(cx, cy, 28, 5.5f), colour);
    const int count = strong ? 9 : 4;
    for (int i = 0; i < count; ++i) {
        // One draw per statement: the order a call's arguments are worked out in is the compiler's.
        const float r = random.Range(1.5f, strong ? 4.0f : 2.5f);
        const float y = cy + random.Range(-3, 3);
        const float x = cx + random.Range(-22, 22);
        c.Fill(Ring(x, y, r, 0.8f), Palette::White.WithAlpha(0.8f));
    }
}

// Flames under the pot's floor: their foot on y base of the cel, around cx.
void Flame(Canvas& c, int32_t cel, float height, float cx, float base)
{
    for (int i = 0; i < 5; ++i) {
        const float x = cx - 24.0f + static_cast<float>(i) * 12.0f;
        const float flicker = height * (0.75f + 0.25f * std::sin(static_cast<float>(cel) * 1.7f + static_cast<float>(i)));
        c.Fill(Polygon({{x - 4.5f, base}, {x + 4.5f, base}, {x, base - flicker}}), Palette::DeepSky);
        c.Fill(Polygon({{x - 2.2f, base}, {x + 2.2f, base}, {x, base - flicker * 0.55f}}), Palette::White.WithAlpha(0.8f));
    }
}

// Steam rising from the pot's mouth at (cx, cy) of the cel.
void PotSteam(Canvas& c, int32_t cel, bool strong, float cx, float cy)
{
    for (int wisp = 0; wisp < (strong ? 4 : 2); ++wisp) {
        std::vector<Vec> line;
        const float x = cx - (strong ? 21.0f : 8.0f) + static_cast<float>(wisp) * 14.0f;
        for (int k = 0; k <= 6; ++k)
            line.push_back({x + 4.0f * std::sin(static_cast<float>(cel) * 0.8f + static_cast<float>(k) + static_cast<float>(wisp)),
                            cy - static_cast<float>(k) * 8.0f});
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

// The tip meter, drawn at (0, 209): the tube that fills with tips, and on its top the dock in
// which the dormant robot, drawn at (6, 167), rests.
void Meter(Canvas& c, int32_t step)
{
    // The screen frame covers the first 12 columns: the tube stands clear of it under the dock's
    // middle (x 36), wide enough that its level reads at a glance, with marks for the fifths. It
    // ends above the condiment dispensers below it (from y 288 of the board).
    constexpr float WindowLeft = 24;
    constexpr float WindowWidth = 24;
    constexpr float WindowTop = 14;
    constexpr float WindowBottom = 70;
    c.Styled(RoundRect(17, 4, 38, 72, 11), Palette::SteelLight, 2.0f);
    c.Styled(RoundRect(WindowLeft, WindowTop, WindowWidth, WindowBottom - WindowTop, 7), Palette::FloorDark, 1.5f, false);
    const float h = (WindowBottom - WindowTop) * static_cast<float>(step) / 10.0f;
    if (h > 0) {
        const ShapeRef level = RoundRect(WindowLeft, WindowBottom - h, WindowWidth, h, 7);
        c.Fill(level, Palette::GoodGreen);
        c.Fill(Intersect(level, Box(WindowLeft + 3, WindowTop, 4, WindowBottom - WindowTop)), Palette::GoodGreen.Lighter(0.25f));
    }
    for (int k = 1; k < 5; ++k) {
        const float y = WindowBottom - (WindowBottom - WindowTop) * static_cast<float>(k) / 5.0f;
        c.Fill(Capsule(WindowLeft + WindowWidth - 8, y, WindowLeft + WindowWidth - 2, y, 0.8f), Palette::Chrome.WithAlpha(0.8f));
    }
    c.Styled(Ellipse(36, 5, 27, 5), Palette::SteelMid, 2.0f);
}

const RecipeTable& AnimationTable()
{
    static const RecipeTable table = [] {
        RecipeTable t;
        // A drink pours from its tap's spout 34 pixels above the cup, a pixel or two right of the
        // point where each stream picture stands, down into the cup.
        const std::pair<const char*, Paint> drinks[] = {
            {"IMAGE_COLA_ANIM", Palette::Cola}, {"IMAGE_ORANGE_ANIM", Palette::OrangeSoda},
            {"IMAGE_LIME_ANIM", Palette::LemonLime}, {"IMAGE_MILK_ANIM", Palette::Milk},
        };
        for (const auto& [name, colour] : drinks) {
            const Paint paint = colour;
            t[name] = [paint] { return Strip(8, 60, 7, true, "kitchen", [paint](Canvas& c, int32_t cel) { Stream(c, cel, 7, 3, 27, 30, paint, 3); }); };
        }
        // The ice cream pours from its spout, 28 pixels above the cup, 48 below each stream
        // picture's point: (628, 66), (685, 73) and (750, 74) for cups at (643, 142), (698, 150)
        // and (765, 150). The knobs turn on the taps' heads.
        struct Cream {
            const char* kind;
            Paint colour;
            float knobX;
            float knobY;
        };
        const Cream creams[] = {
            {"VANILLA", Palette::Vanilla, 650 - 625, 73 - 37},
            {"CHOCOLATE", Palette::Chocolate, 690 - 680, 92 - 44},
            {"STRAWBERRY", Palette::Strawberry, 752 - 743, 92 - 45},
        };
        for (const Cream& cream : creams) {
            const Paint paint = cream.colour;
            const float knobX = cream.knobX;
            const float knobY = cream.knobY;
            t[std::string("IMAGE_STREAM_") + cream.kind] = [paint] { return Strip(28, 80, 41, true, "kitchen", [paint](Canvas& c, int32_t cel) {
                Stream(c, cel, 41, 14, 48, 25, paint, 5);
            }); };
            t[std::string("IMAGE_KNOB_") + cream.kind] = [paint, knobX, knobY] { return Strip(32, 64, 51, true, "kitchen", [paint, knobX, knobY](Canvas& c, int32_t cel) {
                Knob(c, cel, 51, paint, knobX, knobY);
            }); };
        }
        // The fudge pours from its tap's spout at (685, 314) onto the dish at (685, 325).
        t["IMAGE_HOTFUDGESTREAM"] = [] { return Strip(14, 64, 61, true, "kitchen", [](Canvas& c, int32_t cel) { Stream(c, cel, 61, 7, 53, 10, Palette::Fudge, 4); }); };
        t["IMAGE_SHAKEMIXERANIM"] = [] { return Strip(50, 100, 45, true, "kitchen", Mixer); };
        // Each condiment squeezes from its spout 20 pixels above the dish: the streams stand at
        // (130, 265) for ketchup and syrup, (47, 284) for mustard and whipped cream and (212, 260)
        // for ranch, above dishes at (142, 347), (69, 367) and (215, 342).
        struct Condiment {
            const char* kind;
            Paint colour;
            float x;
            float top;
        };
        const Condiment condiments[] = {
            {"KETCHUP", Palette::Tomato, 142 - 130, 327 - 265}, {"MUSTARD", Palette::Cheese, 69 - 47, 347 - 284},
            {"RANCH", Palette::Vanilla, 215 - 212, 322 - 260},  {"SYRUP", Palette::Syrup, 142 - 130, 327 - 265},
            {"WHIP", Palette::White, 69 - 47, 347 - 284},
        };
        for (const Condiment& condiment : condiments) {
            const Paint paint = condiment.colour;
            const float x = condiment.x;
            const float top = condiment.top;
            t[std::string("IMAGE_STREAM_") + condiment.kind] = [paint, x, top] { return Strip(30, 84, 26, true, "kitchen", [paint, x, top](Canvas& c, int32_t cel) {
                Stream(c, cel, 26, x, top, 18, paint, 2.5f);
            }); };
            t[std::string("IMAGE_SPLOOGE_") + condiment.kind] = [paint] { return Strip(40, 28, 8, true, "fills", [paint](Canvas& c, int32_t cel) { Splat(c, cel, paint); }); };
        }
        t["IMAGE_RECYCLER_ANIM"] = [] { return Strip(120, 60, 16, true, "kitchen", Recycler); };
        // The pot's animations keep to its middle, x 38 of its pictures, and its mouth at y 19:
        // each picture stands at its own point of the pot, given here.
        constexpr float PotMiddle = 38;
        constexpr float PotWater = 19;
        constexpr float PotFloor = 72;
        for (const bool boil : {true, false}) {
            const std::string mode = boil ? "BOIL" : "SIMMER";
            const float backX = boil ? 10.0f : 12.0f;
            const float backY = boil ? 1.0f : 2.0f;
            const float frontX = boil ? 10.0f : 12.0f;
            const float frontY = boil ? 5.0f : 8.0f;
            const float steamX = 11.0f;
            const float steamY = boil ? -40.0f : -20.0f;
            const float flameX = boil ? 2.0f : 10.0f;
            const float flameY = boil ? 37.0f : 54.0f;
            t["IMAGE_BOILINGPOTANIM_" + mode + "FRONT"] = [boil, frontX, frontY] { return Strip(60, 40, 8, true, "kitchen", [boil, frontX, frontY](Canvas& c, int32_t cel) {
                Bubbles(c, cel, Palette::Sea.Lighter(0.25f).WithAlpha(0.0f), PotMiddle - frontX, PotWater - frontY, boil);
            }); };
            t["IMAGE_BOILINGPOTANIM_" + mode + "BACK"] = [boil, backX, backY] { return Strip(60, 40, 8, true, "kitchen", [boil, backX, backY](Canvas& c, int32_t cel) {
                Bubbles(c, cel, Palette::Sea.Lighter(0.25f), PotMiddle - backX, PotWater - backY, boil);
            }); };
            t["IMAGE_BOILINGPOTANIM_" + mode + "STEAM"] = [boil, steamX, steamY] { return Strip(60, 70, 8, true, "kitchen", [boil, steamX, steamY](Canvas& c, int32_t cel) {
                PotSteam(c, cel, boil, PotMiddle - steamX, PotWater - 6 - steamY);
            }); };
            t["IMAGE_BOILINGPOTANIM_" + mode + "FLAME"] = [boil, flameX, flameY] { return Strip(70, 46, 8, true, "kitchen", [boil, flameX, flameY](Canvas& c, int32_t cel) {
                Flame(c, cel, boil ? 12.0f : 6.0f, PotMiddle - flameX, PotFloor + 6 - flameY);
            }); };
        }
        t["IMAGE_CHEFBOT_ROTATE"] = [] { return Strip(56, 64, 16, true, "robot", [](Canvas& c, int32_t cel) { ChefBot(c, cel, false); }); };
        t["IMAGE_CHEFBOTBLAST_ROTATE"] = [] { return Strip(56, 64, 16, true, "robot", [](Canvas& c, int32_t cel) { ChefBot(c, cel, true); }); };
        t["IMAGE_CHEFBOT_RISE"] = [] { return Strip(56, 64, 6, true, "robot", [](Canvas& c, int32_t cel) { ChefBotRise(c, cel, false); }); };
        t["IMAGE_CHEFBOTBLAST_RISE"] = [] { return Strip(56, 64, 5, true, "robot", [](Canvas& c, int32_t cel) { ChefBotRise(c, cel, true); }); };
        // Drawn at (6, 167), resting in the dock on the meter's top at y 209.
        t["IMAGE_CHEFBOT_DORMANT"] = [] { return Single(60, 48, "robot", [](Canvas& c) {
            c.Styled(Ellipse(30, 32, 24, 14), Palette::SteelMid, 2.0f);
            c.Fill(Ellipse(30, 29, 11, 5), Palette::FloorDark);
        }); };
        t["IMAGE_CHEFBOT_DARKEYES"] = [] { return Single(24, 10, "robot", [](Canvas& c) {
            c.Fill(RoundRect(2, 2, 20, 6, 3), Palette::FloorDark);
        }); };
        t["IMAGE_CHEFBOT_METER"] = [] { return Strip(66, 90, 11, true, "robot", Meter); };
        t["IMAGE_CHEFBOT_20_BUTTON"] = [] { return Strip(60, 30, 3, true, "robot", [](Canvas& c, int32_t cel) {
            ButtonFace(c, cel == 0 ? 1 : cel == 1 ? 0 : 2, Palette::GoodGreen, 10.0f);
            BakedWord(c, "GO", 30, 15, 48, 25, 1.5f);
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
    return FindInTable(AnimationTable(), name, recipe);
}

} // namespace Vorn::datagen
