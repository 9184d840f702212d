// The kitchen: the serving robot and its belt, drink, condiment, fryer and ice-cream machines,
// the recycler, toaster, boiling pot and oven, the platforms that hold what a machine fills,
// their stage lights and the shadows under everything.
#include "tools/datagen/ArtKit.h"

#include <cmath>
#include <string>

namespace Vorn::datagen {

namespace {

// The part of a machine's picture its body may fill. The board draws the machines of a row at
// fixed points only a cup's width apart, so each body keeps to its own column of the picture and
// leaves the rest clear for its neighbours, the HUD's plates and the tip meter.
struct Body {
    float left;
    float top;
    float right;
    float bottom;

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
};

// A steel machine body with a coloured front plate and the name of what it gives.
void Machine(Canvas& c, const Body& b, const Paint& accent, const std::string& label)
{
    const float w = b.Width();
    const float h = b.Height();
    c.Styled(RoundRect(b.left, b.top, w, h, 8), Palette::SteelLight, 3.0f);
    c.Styled(RoundRect(b.left + 5, b.top + 9, w - 10, h * 0.42f, 6), accent, 2.0f);
    if (!label.empty())
        BakedWord(c, label, b.left + w / 2, b.top + 9 + h * 0.21f, w - 10, std::min(16.0f, h * 0.16f), 2.0f);
    c.Fill(RoundRect(b.left + 7, b.top + h * 0.62f, w - 14, h * 0.26f, 5), Palette::SteelDark);
}

// The mustard and whipped-cream dispenser stands in the corner below the tip meter: a wide base
// with its name plate under the meter, and a narrow tank beside the meter holding the nozzle.
void CornerDispenser(Canvas& c, const Paint& accent, const std::string& label)
{
    const ShapeRef body = Union(RoundRect(44, 6, 24, 60, 8), RoundRect(3, 46, 65, 58, 8));
    c.Styled(body, Palette::SteelLight, 3.0f);
    c.Styled(RoundRect(48, 12, 16, 30, 5), accent, 2.0f);
    c.Styled(RoundRect(8, 52, 55, 22, 6), accent, 2.0f);
    if (!label.empty())
        BakedWord(c, label, 35.5f, 63, 47, 14.0f, 2.0f);
    c.Fill(RoundRect(10, 80, 51, 16, 5), Palette::SteelDark);
}

void Nozzle(Canvas& c, const Paint& accent)
{
    c.Styled(RoundRect(4, 2, 16, 9, 3), Palette::SteelMid, 1.5f);
    c.Styled(Polygon({{8, 10}, {16, 10}, {14, 18}, {10, 18}}), accent, 1.5f, false);
}

void Fryer(Canvas& c, const Body& b, const Paint& accent)
{
    Machine(c, b, accent, "");
    c.Fill(RoundRect(b.left + 6, 64, b.Width() - 12, 20, 4), Palette::Cheese.WithAlpha(0.55f));
}

// The basket stands in the fryer's oil, below the name plate, so that the oil's bubbles show
// through its mesh and the pieces fall into it. It keeps within its fryer's body.
void Cage(Canvas& c, bool front, float left, float width)
{
    const ShapeRef basket = RoundRect(left, 58, width, 30, 5);
    if (!front) {
        c.Fill(basket, Palette::SteelDark.WithAlpha(0.5f));
        return;
    }
    for (float x = left + 2; x < left + width - 2; x += 7.5f)
        c.Fill(Intersect(basket, Box(x, 58, 1.5f, 30)), Palette::SteelMid);
    c.Fill(Subtract(basket, Grow(basket, -2)), Palette::SteelDark);
    c.Styled(Capsule(left + width - 2, 62, left + width - 4, 46, 2), Palette::Ink, 1.0f, false);
}

// A platform a cup stands on while it fills: idle, working and ready.
void Platform(Canvas& c, int32_t state, const Paint& accent)
{
    const Paint top = state == 0 ? Palette::SteelMid : state == 1 ? accent : Palette::GoodGreen;
    // The cup stands about 24 px into the picture; the disc keeps under it, clear of the
    // neighbouring machines.
    c.Styled(Ellipse(24, 12, 21, 9), top, 2.0f);
    c.Fill(Ellipse(24, 10, 14, 5), top.Lighter(0.1f));
}

void StageLights(Canvas& c, int32_t stage)
{
    for (int i = 0; i < 4; ++i) {
        const float x = 7.0f + static_cast<float>(i) * 10.0f;
        c.Styled(Circle(x, 5, 3.5f), i <= stage ? Palette::GoodGreen.Lighter(0.1f) : Palette::SteelDark, 1.0f, false);
    }
}

// Shadows drawn through the highlight tint are white; the code colours them.
void Shadow(Canvas& c, float w, float h, bool black)
{
    SoftEllipse(c, w / 2, h / 2, w / 2 - 1, h / 2 - 1, black ? Palette::Ink.WithAlpha(0.35f) : Palette::White.WithAlpha(0.5f));
}

void Bolt(Canvas& c, int32_t cel)
{
    c.Styled(Polygon({{13, 1.5f}, {3, 15}, {9, 15}, {7, 26.5f}, {17, 11}, {11, 11}}),
             cel == 0 ? Palette::Gold : Palette::Gold.Lighter(0.2f), 1.5f, false);
}

void Toaster(Canvas& c)
{
    c.Styled(RoundRect(4, 16, 92, 60, 18), Palette::SteelLight, 3.0f);
    c.Fill(RoundRect(20, 12, 24, 8, 3), Palette::Ink);
    c.Fill(RoundRect(56, 12, 24, 8, 3), Palette::Ink);
    c.Fill(RoundRect(10, 44, 80, 6, 3), Palette::CounterRed);
}

void Pot(Canvas& c, bool front)
{
    if (!front) {
        c.Styled(RoundRect(8, 22, 94, 62, 12), Palette::SteelMid, 3.0f);
        c.Styled(Ellipse(55, 24, 47, 10), Palette::SteelDark, 2.0f, false);
        c.Styled(Capsule(2, 34, 10, 34, 4), Palette::Ink, 1.0f, false);
        c.Styled(Capsule(100, 34, 108, 34, 4), Palette::Ink, 1.0f, false);
        return;
    }
    c.Styled(Intersect(RoundRect(8, 22, 94, 62, 12), Box(0, 30, 110, 60)), Palette::SteelMid, 3.0f);
    c.Fill(RoundRect(14, 56, 82, 6, 3), Palette::CounterRed);
}

void Oven(Canvas& c)
{
    c.Styled(RoundRect(3, 3, 144, 114, 12), Palette::SteelLight, 3.0f);
    c.Fill(RoundRect(12, 10, 126, 14, 5), Palette::SteelDark);
    for (int i = 0; i < 3; ++i)
        c.Styled(Circle(30 + static_cast<float>(i) * 45, 17, 4), Palette::CounterRed, 1.0f, false);
}

void OvenDoor(Canvas& c, float open)
{
    const float h = 70.0f * (1.0f - 0.75f * open);
    c.Styled(RoundRect(4, 70 - h, 112, h - 2, 8), Palette::SteelMid, 2.5f);
    if (h > 30)
        c.Fill(RoundRect(16, 70 - h + 10, 88, h - 24, 6), Palette::Ink.Mix(Palette::Carrot, 0.25f));
    c.Styled(Capsule(30, 70 - h + 5, 90, 70 - h + 5, 2.5f), Palette::Chrome, 1.0f, false);
}

void Grill(Canvas& c, int32_t cel, bool anim)
{
    c.Fill(RoundRect(4, 4, 112, 62, 6), Palette::FloorDark);
    for (int i = 0; i < 6; ++i)
        c.Fill(Box(10, 12 + static_cast<float>(i) * 9, 100, 2), Palette::SteelMid);
    if (anim) {
        const float glow = 0.3f + 0.3f * std::sin(static_cast<float>(cel) * 0.6f);
        c.Fill(RoundRect(8, 52, 104, 10, 4), Palette::Carrot.WithAlpha(glow));
    }
}

// The big serving robot: a round body with a screen face; its arm hands items to the belt.
void ChefTronBody(Canvas& c)
{
    c.Styled(RoundRect(30, 60, 170, 125, 30), Palette::SteelLight, 3.0f);
    c.Styled(RoundRect(50, 8, 130, 70, 24), Palette::SteelLight, 3.0f);
    c.Fill(RoundRect(62, 22, 106, 40, 12), Palette::FloorDark);
    // The eyes at rest; the blinks are drawn over them at (65, 32).
    c.Fill(RoundRect(70, 34, 14, 12, 5), Palette::Mint);
    c.Fill(RoundRect(146, 34, 14, 12, 5), Palette::Mint);
    c.Fill(RoundRect(60, 110, 110, 14, 6), Palette::CounterRed);
}

void ChefTronArm(Canvas& c)
{
    c.Styled(Capsule(10, 20, 90, 50, 10), Palette::SteelMid, 3.0f);
    c.Styled(RoundRect(70, 40, 76, 60, 12), Palette::SteelLight, 3.0f);
    c.Fill(RoundRect(78, 86, 60, 8, 3), Palette::Ink);
}

void ChefTronEyes(Canvas& c, int32_t cel)
{
    const float open = cel == 4 ? 1.0f : static_cast<float>(cel) / 4.0f;
    const float h = std::max(2.0f, 12.0f * open);
    c.Fill(RoundRect(5, 8 - h / 2, 14, h, 5), Palette::Mint);
    c.Fill(RoundRect(81 - 65, 8 - h / 2, 14, h, 5), Palette::Mint);
}

void BeltLip(Canvas& c)
{
    c.Fill(Box(0, 96, 800, 24), Palette::FloorDark);
    c.Fill(Box(0, 96, 800, 4), Palette::SteelMid);
    for (int i = 0; i < 40; ++i)
        c.Fill(Box(static_cast<float>(i) * 20 + 4, 104, 10, 3), Palette::SteelDark);
}

void WorkTable(Canvas& c)
{
    c.Styled(RoundRect(3, 20, 190, 107, 10), Palette::SteelLight, 3.0f);
    c.Fill(RoundRect(12, 28, 172, 70, 8), Palette::Chrome);
    c.Fill(RoundRect(12, 104, 172, 12, 4), Palette::CounterRed);
}

struct MachineSpec {
    const char* name;
    int w;
    int h;
    Body body;
    Paint accent;
    const char* label;
};

const RecipeTable& Table()
{
    static const RecipeTable table = [] {
        RecipeTable t;
        // Each body's column follows from the board points of its picture and its neighbours'.
        const Body ketchupColumn{ 14, 3, 67, 107 };
        const Body orangeColumn{ 2, 3, 39, 107 };
        const Body colaColumn{ 2, 3, 40, 107 };
        const Body limeColumn{ 20, 3, 66, 107 };
        const MachineSpec machines[] = {
            {"IMAGE_KETCHUP_MACHINE", 70, 110, ketchupColumn, Palette::Tomato, "KETCHUP"},
            {"IMAGE_RANCH_MACHINE", 70, 110, {3, 3, 67, 107}, Palette::Vanilla.Darker(0.2f), "RANCH"},
            // Syrup and gravy share this body, so it names neither.
            {"IMAGE_SYRUP_MACHINE", 70, 110, ketchupColumn, Palette::Syrup, ""},
            {"IMAGE_COLA_MACHINE", 70, 110, colaColumn, Palette::Cola, "COLA"},
            {"IMAGE_LEMONLIME_MACHINE", 70, 110, limeColumn, Palette::LemonLime.Darker(0.1f), "LIME"},
            {"IMAGE_ORANGE_MACHINE", 70, 110, orangeColumn, Palette::OrangeSoda, "ORANGE"},
            {"IMAGE_MILK_MACHINE", 70, 110, orangeColumn, Palette::DeepSky, "MILK"},
            {"IMAGE_OJ_MACHINE", 70, 110, colaColumn, Palette::Juice.Darker(0.05f), "OJ"},
            {"IMAGE_COFFEE_MACHINE", 70, 110, limeColumn, Palette::Coffee, "COFFEE"},
            // The ice cream machines start below the HUD's right plate.
            {"IMAGE_VANILLA_MACHINE", 70, 100, {2, 30, 34, 97}, Palette::Vanilla.Darker(0.2f), "VANILLA"},
            {"IMAGE_CHOCOLATE_MACHINE", 70, 100, {2, 27, 47, 97}, Palette::Chocolate, "CHOC"},
            {"IMAGE_STRAWBERRY_MACHINE", 70, 100, {2, 26, 67, 97}, Palette::Strawberry.Darker(0.1f), "STRAW"},
            {"IMAGE_HOTFUDGEMACHINE", 80, 110, {3, 3, 77, 107}, Palette::Fudge, "FUDGE"},
        };
        for (const MachineSpec& m : machines) {
            const MachineSpec copy = m;
            t[m.name] = [copy] { return Single(copy.w, copy.h, "kitchen", [copy](Canvas& c) {
                Machine(c, copy.body, copy.accent, copy.label);
            }); };
        }
        t["IMAGE_MUSTARD_MACHINE"] = [] { return Single(70, 110, "kitchen", [](Canvas& c) {
            CornerDispenser(c, Palette::Cheese.Darker(0.1f), "MUSTARD");
        }); };
        t["IMAGE_WHIPCREAM_MACHINE"] = [] { return Single(70, 110, "kitchen", [](Canvas& c) { CornerDispenser(c, Palette::SteelMid, "WHIP"); }); };
        t["IMAGE_ICECREAM_TANK"] = [] { return Single(120, 60, "kitchen", [](Canvas& c) {
            c.Styled(RoundRect(3, 8, 114, 49, 12), Palette::SteelLight, 3.0f);
            for (int i = 0; i < 3; ++i) {
                static const Paint Flavours[] = {Palette::Vanilla, Palette::Chocolate, Palette::Strawberry};
                c.Styled(Circle(26 + static_cast<float>(i) * 34, 32, 11), Flavours[i], 2.0f);
            }
        }); };
        const std::pair<const char*, Paint> nozzles[] = {
            {"COLA", Palette::Cola}, {"LEMONLIME", Palette::LemonLime}, {"ORANGE", Palette::OrangeSoda},
            {"COFFEE", Palette::Coffee}, {"MILK", Palette::Milk}, {"OJ", Palette::Juice},
        };
        for (const auto& [kind, colour] : nozzles) {
            const Paint accent = colour;
            t[std::string("IMAGE_") + kind + "_NOZZLE"] = [accent] { return Single(24, 20, "kitchen", [accent](Canvas& c) { Nozzle(c, accent); }); };
        }
        // The fryers' bodies also make the cereals and the soups at their places, so they carry no
        // word; the baskets and the pouring pictures show what each makes.
        // The onion-ring body leaves the fries' column free, the fries' body the curly fries'
        // column, and the curly fries' body the recycler's side.
        t["IMAGE_ONIONRING_MACHINE"] = [] { return Single(90, 100, "kitchen", [](Canvas& c) { Fryer(c, {2, 3, 37, 97}, Palette::Toast); }); };
        t["IMAGE_FRENCHFRY_MACHINE"] = [] { return Single(90, 100, "kitchen", [](Canvas& c) { Fryer(c, {19, 3, 63, 97}, Palette::CounterRed); }); };
        t["IMAGE_CURLYFRY_MACHINE"] = [] { return Single(90, 100, "kitchen", [](Canvas& c) { Fryer(c, {29, 3, 84, 97}, Palette::Carrot); }); };
        // Each basket keeps inside its fryer's body as the board places the two.
        const std::pair<const char*, std::pair<float, float>> cages[] = {
            {"ONIONRINGS", {16, 33}}, {"FRIES", {6, 42}}, {"CURLYFRIES", {8, 50}},
        };
        for (const auto& [kind, span] : cages) {
            const float left = span.first;
            const float width = span.second;
            t[std::string("IMAGE_CAGEBACK_") + kind] = [left, width] { return Single(60, 90, "kitchen", [left, width](Canvas& c) { Cage(c, false, left, width); }); };
            t[std::string("IMAGE_CAGE_") + kind] = [left, width] { return Single(60, 90, "kitchen", [left, width](Canvas& c) { Cage(c, true, left, width); }); };
        }
        t["IMAGE_RECYCLER_LEFT"] = [] { return Single(60, 100, "kitchen", [](Canvas& c) {
            c.Styled(RoundRect(3, 3, 57, 94, 10), Palette::GoodGreen, 3.0f);
        }); };
        t["IMAGE_RECYCLER_RIGHT"] = [] { return Single(60, 100, "kitchen", [](Canvas& c) {
            c.Styled(RoundRect(0, 3, 57, 94, 10), Palette::GoodGreen, 3.0f);
            c.Styled(Star(28, 50, 12, 5, 3), Palette::White, 1.5f, false);
        }); };
        t["IMAGE_RECYCLERTOP"] = [] { return Single(120, 30, "kitchen", [](Canvas& c) {
            c.Styled(Ellipse(60, 15, 56, 12), Palette::GoodGreen.Darker(0.1f), 2.5f, false);
            c.Fill(Ellipse(60, 15, 44, 7), Palette::Ink);
        }); };
        for (int n = 1; n <= 2; ++n) {
            t["IMAGE_RECYCLER_BURG" + std::to_string(n)] = [n] { return Single(40, 30, "kitchen", [n](Canvas& c) {
                c.Styled(Intersect(Ellipse(20, 18, 17, 13), Box(0, 0, 40, 18)), Palette::Bun, 2.0f);
                c.Styled(RoundRect(3, 17, 34, 5, 2), Palette::Patty, 1.5f, false);
                c.Styled(RoundRect(4, 21, 32, 6, 3), Palette::Bun, 1.5f, false);
                if (n == 2)
                    c.Fill(Box(4, 16, 32, 2), Palette::Lettuce);
            }); };
        }
        t["IMAGE_SHAKEANDHOTFUDGEBASE"] = [] { return Single(180, 60, "kitchen", [](Canvas& c) {
            c.Styled(RoundRect(3, 10, 174, 47, 12), Palette::SteelMid, 3.0f);
            c.Fill(RoundRect(12, 40, 156, 8, 3), Palette::CounterRed);
        }); };
        t["IMAGE_SNACKTRAY_BASE"] = [] { return Single(120, 40, "kitchen", [](Canvas& c) {
            c.Styled(RoundRect(3, 8, 114, 29, 8), Palette::SteelLight, 2.5f);
        }); };
        t["IMAGE_CONVEYOR_WORKTABLE"] = [] { return Single(196, 130, "kitchen", WorkTable); };
        t["IMAGE_MACHINE_BUTTON_UP"] = [] { return Single(28, 20, "kitchen", [](Canvas& c) {
            c.Styled(RoundRect(2, 2, 24, 14, 5), Palette::CounterRed, 1.5f);
        }); };
        t["IMAGE_MACHINE_BUTTON_DOWN"] = [] { return Single(28, 20, "kitchen", [](Canvas& c) {
            c.Styled(RoundRect(2, 5, 24, 12, 5), Palette::CounterRed.Darker(0.1f), 1.5f, false);
        }); };
        t["IMAGE_TOASTER"] = [] { return Single(100, 80, "kitchen", Toaster); };
        t["IMAGE_TOASTER_MASK_LEFT"] = [] { return Single(50, 80, "kitchen", [](Canvas& c) {
            c.Styled(Intersect(RoundRect(4, 16, 92, 60, 18), Box(0, 20, 50, 60)), Palette::SteelLight, 3.0f, false);
        }); };
        t["IMAGE_TOASTER_MASK_RIGHT"] = [] { return Single(50, 80, "kitchen", [](Canvas& c) {
            c.Styled(Intersect(RoundRect(-46, 16, 92, 60, 18), Box(0, 20, 50, 60)), Palette::SteelLight, 3.0f, false);
        }); };
        t["IMAGE_TOASTER_KNOB"] = [] { return Single(16, 16, "kitchen", [](Canvas& c) { c.Styled(Circle(8, 8, 6), Palette::Ink.Lighter(0.1f), 1.0f); }); };
        t["IMAGE_TOASTER_SHADOW"] = [] { return Single(120, 30, "kitchen", [](Canvas& c) { Shadow(c, 120, 30, false); }, CheckGrey); };
        t["IMAGE_TOASTER_BOLT"] = [] { return Strip(20, 28, 2, false, "kitchen", Bolt); };
        t["IMAGE_BOILINGPOT"] = [] { return Single(110, 90, "kitchen", [](Canvas& c) { Pot(c, false); }); };
        t["IMAGE_BOILINGPOT_FRONT"] = [] { return Single(110, 90, "kitchen", [](Canvas& c) { Pot(c, true); }); };
        t["IMAGE_BOILINGPOT_LIGHTS"] = [] { return Strip(60, 10, 4, true, "kitchen", StageLights); };
        t["IMAGE_BOILINGPOT_BOLT"] = [] { return Strip(20, 28, 2, false, "kitchen", Bolt); };
        t["IMAGE_OVEN"] = [] { return Single(150, 120, "kitchen", Oven); };
        t["IMAGE_OVEN_FEET"] = [] { return Single(150, 20, "kitchen", [](Canvas& c) {
            c.Styled(RoundRect(14, 2, 20, 14, 4), Palette::Ink.Lighter(0.1f), 1.0f, false);
            c.Styled(RoundRect(116, 2, 20, 14, 4), Palette::Ink.Lighter(0.1f), 1.0f, false);
        }); };
        t["IMAGE_OVEN_LIGHTS"] = [] { return Strip(60, 10, 4, true, "kitchen", StageLights); };
        t["IMAGE_OVENDOOR_CLOSED"] = [] { return Single(120, 70, "kitchen", [](Canvas& c) { OvenDoor(c, 0.0f); }); };
        t["IMAGE_OVENDOOR_OPEN"] = [] { return Single(120, 70, "kitchen", [](Canvas& c) { OvenDoor(c, 1.0f); }); };
        t["IMAGE_OVENDOOR_ANIM"] = [] { return Strip(120, 70, 8, true, "kitchen", [](Canvas& c, int32_t cel) { OvenDoor(c, static_cast<float>(cel) / 7.0f); }); };
        t["IMAGE_OVENGRILL_CLOSED"] = [] { return Single(120, 70, "kitchen", [](Canvas& c) { Grill(c, 0, false); }); };
        t["IMAGE_OVENANIM_GRILL"] = [] { return Strip(120, 70, 11, true, "kitchen", [](Canvas& c, int32_t cel) { Grill(c, cel, true); }); };
        t["IMAGE_OVEN_SHADOW"] = [] { return Single(170, 30, "kitchen", [](Canvas& c) { Shadow(c, 170, 30, false); }, CheckGrey); };
        t["IMAGE_OVEN_BOLT"] = [] { return Strip(20, 28, 2, false, "kitchen", Bolt); };
        t["IMAGE_OVEN_HILITE"] = [] { return Single(150, 120, "kitchen", [](Canvas& c) {
            c.Fill(Subtract(RoundRect(0, 0, 150, 120, 14), RoundRect(4, 4, 142, 112, 11)), Palette::White.WithAlpha(0.8f));
        }); };
        t["IMAGE_CHEFTRON_LEFT"] = [] { return Single(230, 190, "kitchen", ChefTronBody); };
        t["IMAGE_CHEFTRON_RIGHT"] = [] { return Single(150, 110, "kitchen", ChefTronArm); };
        t["IMAGE_CHEFTRON_MASK"] = [] { return Single(800, 120, "kitchen", BeltLip); };
        t["IMAGE_CHEFTRONEYES"] = [] { return Strip(40, 16, 5, true, "kitchen", ChefTronEyes); };
        const std::pair<const char*, std::pair<int, int>> shadows[] = {
            {"IMAGE_CHEFTRON_SHADOW", {240, 40}},          {"IMAGE_WORKSTATION_SHADOW", {210, 40}},
            {"IMAGE_KETCHUP_MACHINE_SHADOW", {80, 24}},    {"IMAGE_MUSTARD_MACHINE_SHADOW", {80, 24}},
            {"IMAGE_RANCH_MACHINE_SHADOW", {80, 24}},      {"IMAGE_COLA_MACHINE_SHADOW", {80, 24}},
            {"IMAGE_LEMONLIME_MACHINE_SHADOW", {80, 24}},  {"IMAGE_ORANGE_MACHINE_SHADOW", {80, 24}},
            {"IMAGE_CURLYFRY_MACHINE_SHADOW", {100, 26}},  {"IMAGE_FRENCHFRY_MACHINE_SHADOW", {100, 26}},
            {"IMAGE_ONIONRING_MACHINE_SHADOW", {100, 26}}, {"IMAGE_CHOCOLATE_MACHINE_SHADOW", {80, 24}},
            {"IMAGE_STRAWBERRY_MACHINE_SHADOW", {80, 24}}, {"IMAGE_ICECREAM_TANK_SHADOW", {130, 28}},
            {"IMAGE_VANILLA_MACHINE_SHADOW", {80, 24}},    {"IMAGE_RECYCLER_SHADOW", {130, 30}},
            {"IMAGE_TOPPINGSTATION_SHADOW", {120, 28}},
        };
        for (const auto& [name, size] : shadows) {
            const int w = size.first;
            const int h = size.second;
            t[name] = [w, h] { return Single(w, h, "kitchen", [w, h](Canvas& c) { Shadow(c, static_cast<float>(w), static_cast<float>(h), false); }, CheckGrey); };
        }
        t["IMAGE_HOTFUDGE_PLAFORM_SHADOW"] = [] { return Single(80, 24, "kitchen", [](Canvas& c) { Shadow(c, 80, 24, true); }); };
        t["IMAGE_SHAKE_PLATFORM_SHADOW"] = [] { return Single(80, 24, "kitchen", [](Canvas& c) { Shadow(c, 80, 24, true); }); };
        const std::pair<const char*, Paint> platforms[] = {
            {"CHOCOLATE", Palette::Chocolate}, {"COLA", Palette::Cola}, {"CURLYFRIES", Palette::Carrot},
            {"FRIES", Palette::CounterRed}, {"HOTFUDGE", Palette::Fudge}, {"KETCHUP", Palette::Tomato},
            {"LIME", Palette::LemonLime}, {"MUSTARD", Palette::Cheese}, {"ONIONRING", Palette::Toast},
            {"ORANGE", Palette::OrangeSoda}, {"RANCH", Palette::Vanilla}, {"SHAKE", Palette::Strawberry},
            {"STRAWBERRY", Palette::Strawberry}, {"VANILLA", Palette::Vanilla},
        };
        for (const auto& [kind, colour] : platforms) {
            const Paint accent = colour;
            t[std::string("IMAGE_PLATFORM_") + kind] = [accent] { return Strip(60, 24, 3, true, "kitchen", [accent](Canvas& c, int32_t cel) { Platform(c, cel, accent); }); };
            t[std::string("IMAGE_PLATFORMLIGHT_") + kind] = [] { return Strip(60, 10, 4, true, "kitchen", StageLights); };
        }
        return t;
    }();
    return table;
}

} // namespace

bool FindKitchenRecipe(const std::string& name, ImageRecipe& recipe)
{
    return FindInTable(Table(), name, recipe);
}

} // namespace Vorn::datagen
