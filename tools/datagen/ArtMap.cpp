// The map: one landscape in two halves laid out around the path of level pips, the eight
// restaurants in their shabby and renovated looks at the places the map draws them, the
// billboard, clouds, the sunbeam, the ambient animations and the map's oval dialog.
#include "tools/datagen/ArtKit.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vorn::datagen {

namespace {

// The top-left corners of the pips, stage by stage, fifteen to a stage.
constexpr int32_t PipCorners[120][2] = {
    {481, 123}, {503, 120}, {525, 119}, {558, 120}, {580, 121}, {602, 122}, {636, 128}, {656, 135}, {674, 143}, {699, 162}, {708, 176}, {714, 190}, {719, 216}, {718, 231}, {716, 246},
    {635, 314}, {613, 314}, {596, 305}, {592, 277}, {595, 262}, {600, 247}, {610, 221}, {613, 206}, {610, 191}, {584, 175}, {562, 177}, {544, 186}, {515, 204}, {495, 211}, {473, 212},
    {378, 169}, {363, 158}, {348, 147}, {322, 132}, {304, 124}, {283, 120}, {252, 120}, {232, 126}, {216, 136}, {198, 157}, {192, 172}, {191, 187}, {199, 217}, {211, 230}, {227, 241},
    {374, 269}, {396, 268}, {418, 265}, {449, 257}, {471, 254}, {493, 253}, {523, 259}, {539, 269}, {548, 282}, {551, 306}, {546, 320}, {534, 332}, {508, 346}, {488, 352}, {466, 355},
    {304, 336}, {288, 327}, {273, 317}, {250, 300}, {236, 289}, {222, 278}, {192, 263}, {170, 262}, {151, 269}, {138, 291}, {137, 306}, {141, 321}, {160, 344}, {175, 355}, {190, 366},
    {296, 425}, {316, 431}, {338, 435}, {378, 438}, {400, 439}, {422, 440}, {458, 441}, {480, 441}, {502, 441}, {538, 437}, {560, 434}, {582, 431}, {620, 426}, {642, 424}, {664, 423},
    {686, 487}, {670, 496}, {651, 504}, {620, 514}, {599, 520}, {577, 524}, {548, 529}, {526, 532}, {504, 535}, {473, 537}, {451, 538}, {429, 538}, {391, 537}, {369, 536}, {347, 534},
    {229, 504}, {211, 495}, {194, 485}, {160, 463}, {146, 452}, {133, 440}, {111, 411}, {103, 397}, {97, 382}, {91, 350}, {89, 335}, {89, 320}, {90, 284}, {91, 269}, {85, 242},
};

// The separators' top-left corners; the map draws cel c at corner c.
constexpr int32_t SeparatorCorners[32][2] = {
    {550, 121}, {626, 128}, {693, 156}, {721, 209}, {594, 296}, {607, 239}, {605, 185}, {535, 199},
    {340, 143}, {276, 122}, {211, 150}, {197, 207}, {440, 264}, {515, 257}, {552, 299}, {527, 343},
    {265, 312}, {214, 273}, {145, 284}, {153, 338}, {367, 438}, {448, 443}, {528, 441}, {607, 430},
    {641, 511}, {570, 529}, {496, 538}, {418, 540}, {179, 478}, {126, 429}, {97, 371}, {93, 308},
};

// The billboard's bulbs, top-left corners on the screen.
constexpr int32_t BillboardLights[38][2] = {
    {184, 160}, {172, 160}, {160, 160}, {148, 160}, {136, 160}, {124, 160}, {112, 160}, {100, 160}, {88, 160}, {76, 160},
    {64, 160}, {52, 160}, {40, 160}, {31, 153}, {31, 141}, {31, 129}, {31, 117}, {31, 105}, {31, 93}, {31, 81},
    {43, 68}, {55, 68}, {67, 68}, {79, 68}, {91, 68}, {103, 68}, {115, 68}, {126, 68}, {138, 68}, {151, 68},
    {175, 68}, {184, 76}, {184, 88}, {184, 99}, {184, 111}, {184, 123}, {184, 135}, {184, 147},
};

// Side of a normal pip's square cel. PipCentre and ClearPips work from this value, while MapTable
// repeats it as the literal 20 in the strip size, so the two have to change together.
constexpr float PipSize = 20.0f;
// Side of the cel for the last pip, index 119. BigPip draws with fixed numbers for a 32 cel, so a
// new value here would also need new radii there.
constexpr float BigPipSize = 32.0f;
// Side of the lit bulb's picture. Billboard puts each socket's centre half of this, 4.5, in from
// the bulb's corner, which is where the 9 by 9 bulb picture has its own centre.
constexpr float LightSize = 9.0f;
// Screen position of the billboard picture's top-left corner. Bulbs, title words and pip holes are
// given in screen coordinates and are moved into the picture by subtracting this corner.
constexpr float BillboardX = 11.0f;
constexpr float BillboardY = 26.0f;

// Turns a corner from the table into a centre on the screen. Index 0 gives (481 + 10, 123 + 10) =
// (491, 133); index 119 is the big pip and gives (85 + 16, 242 + 16) = (101, 258). The index must
// lie in 0 to 119.
Vec PipCentre(int32_t index)
{
    const float half = (index == 119 ? BigPipSize : PipSize) / 2.0f;
    return {static_cast<float>(PipCorners[index][0]) + half, static_cast<float>(PipCorners[index][1]) + half};
}

// Where each restaurant's picture stands on the screen and how large it is, renovated and
// shabby; the bottoms of the two looks meet the same ground.
struct Site {
    // Serves twice: Restaurant picks the drawing function by it, and MapTable builds the picture's
    // name from it.
    const char* kind;
    float x;
    float y;
    float w;
    float h;
    // The shabby look has its own box because it may be lower or wider. The saloon shows the
    // shared ground: 146 + 99 and 156 + 89 both end at y 245.
    float dingyX;
    float dingyY;
    float dingyW;
    float dingyH;
};

// In stage order, since MapRestaurantPlace looks up stage s at entry s - 1. Moving an entry would
// put the wrong building at a stage.
constexpr Site Sites[8] = {
    {"DINER", 373, 68, 170, 56, 373, 68, 170, 56},
    {"BOARDWALK", 640, 234, 108, 124, 640, 245, 108, 113},
    {"SALOON", 378, 146, 129, 99, 378, 156, 129, 89},
    {"CITY", 243, 171, 135, 152, 243, 181, 135, 142},
    {"CIRCUS", 309, 288, 164, 108, 309, 288, 164, 108},
    {"SPORTSBAR", 187, 339, 142, 121, 183, 366, 150, 94},
    {"BEACHHUT", 673, 400, 125, 105, 674, 405, 124, 100},
    {"PAGODA", 240, 451, 124, 122, 240, 451, 124, 122},
};

// A title sign's words with their tubes dark, in a picture whose top-left lies at (originX, originY)
// of the screen; the lit pictures are laid over them.
void UnlitWords(Canvas& c, const TitleSign& sign, float originX, float originY)
{
    // A sign has three words here and in MapTable's loop over the signs; both loops have to agree,
    // or a word would lack its dark or its lit picture.
    for (int32_t word = 0; word < 3; ++word)
        SignWordUnlit(c, sign, word, originX, originY);
}

// The sea in screen coordinates. Land uses this one shape for the shore, the water, the glints,
// the wooden walk and the area closed to trees, so changing it moves all of these together.
ShapeRef Water()
{
    return Union({Ellipse(600, 432, 240, 98), Ellipse(742, 372, 120, 92), Ellipse(470, 482, 112, 50)});
}

// In screen coordinates, like the sea. Land paints it there and Pagoda paints the same shape moved
// into its own picture, so the two line up on the map.
ShapeRef Pond()
{
    return Ellipse(280, 552, 62, 24);
}

// Joins the pip centres in index order, so the track runs from stage to stage without a break,
// also between the last pip of one stage and the first of the next.
ShapeRef Path()
{
    std::vector<Vec> points;
    for (int32_t i = 0; i < 120; ++i)
        points.push_back(PipCentre(i));
    return Polyline(points, 6.0f);
}

// A picture that stands at (x, y) on the screen lets the pips show through: the path's pips
// are drawn under the restaurants, so each restaurant takes a hole where a pip lies on it.
void ClearPips(Canvas& c, float x, float y)
{
    // The canvas size stands for the picture's size here, so the function fits any picture once it
    // knows where that picture stands on the screen.
    const float w = static_cast<float>(c.ViewWidth());
    const float h = static_cast<float>(c.ViewHeight());
    for (int32_t i = 0; i < 120; ++i) {
        const Vec centre = PipCentre(i);
        // A normal pip gets a hole of radius 10.5, half a pixel more than the pip, so that no
        // fringe of the building covers its rim. The big pip's hole is exactly 16.
        const float r = i == 119 ? BigPipSize / 2.0f : PipSize / 2.0f + 0.5f;
        // Skips pips whose bounding square misses the picture. For the diner, at y 68 and 56 high,
        // the picture ends at 124; pip 0 starts at 133 - 10.5 = 122.5, so it still bites into the
        // bottom edge.
        if (centre.x + r < x || centre.x - r > x + w || centre.y + r < y || centre.y - r > y + h)
            continue;
        // Subtracting the picture's corner turns screen coordinates into picture coordinates: pip
        // 0 at (491, 133) becomes (118, 65) in the diner's picture. Erasing has to follow all
        // drawing, since later paint would fill the hole again.
        c.Erase(Circle(centre.x - x, centre.y - y, r));
    }
}

// Lets one drawing serve both looks: the renovated one gets the colour unchanged, the shabby one
// gets it greyed with steel and slightly darkened. Colours that don't pass through here stay the
// same in both looks unless the caller chooses them itself.
Paint Look(const Paint& paint, bool shiny)
{
    return shiny ? paint : paint.Mix(Palette::SteelMid, 0.55f).Darker(0.04f);
}

// Drawn before the building so that the building covers the shadow's upper part.
void GroundShadow(Canvas& c, float cx, float cy, float rx, float ry)
{
    SoftEllipse(c, cx, cy, rx, ry, Palette::Ink.WithAlpha(0.22f));
}

// A window: glass when renovated, a crossed board over dark glass when shabby.
void Window(Canvas& c, float x, float y, float w, float h, bool shiny, float outline = 1.5f)
{
    // The corner radius is a quarter of the shorter side, so small windows keep their shape: 11 by
    // 9 gives 2.25.
    c.Styled(RoundRect(x, y, w, h, std::min(w, h) * 0.25f), shiny ? Palette::Mint : Palette::SteelDark, outline, false);
    if (shiny) {
        // A slanted reflection whose lower edge lies further left than its upper edge, given in
        // fractions of the window so that it suits every size.
        c.Fill(Polygon({{x + w * 0.2f, y + h}, {x + w * 0.55f, y}, {x + w * 0.75f, y}, {x + w * 0.4f, y + h}}), Palette::White.WithAlpha(0.45f));
        return;
    }
    // The board is at least 2 thick, because a share of the height alone gets too thin: a height
    // of 9 gives 1.98 and is raised to 2, while 12 gives 2.64. It sticks out by 1 at both sides
    // and is tilted about the window's centre.
    c.Fill(Rotate(Box(x - 1, y + h * 0.4f, w + 2, std::max(2.0f, h * 0.22f)), 0.35f, x + w / 2, y + h / 2), Palette::Toast.Darker(0.1f));
}

// A few loose planks and cracks over a shabby wall.
void Shabby(Canvas& c, float x, float y, float w, float h, const std::string& seed)
{
    // The seed text fixes the planks' places, so a building looks the same each time it is drawn.
    // Another seed or another order of the draws below moves the planks.
    Random random(seed);
    for (int i = 0; i < 3; ++i) {
        // Start points stay between 10 and 80 percent of the wall. A plank is 22 percent long, so
        // one that starts far right can end just past the edge.
        const float px = x + random.Range(0.1f, 0.8f) * w;
        const float py = y + random.Range(0.1f, 0.8f) * h;
        const float angle = random.Range(-0.5f, 0.5f);
        // Turned about its own top-left corner, so that the random point stays where the plank is
        // fixed and only the far end swings.
        c.Styled(Rotate(Box(px, py, w * 0.22f, 3.0f), angle, px, py), Palette::Toast.Mix(Palette::SteelMid, 0.4f), 1.0f, false);
    }
    // The crack has a fixed place at 70 percent of the width; only the planks depend on the seed.
    const float cx = x + w * 0.7f;
    c.Fill(Polyline({{cx, y + h * 0.15f}, {cx - 4, y + h * 0.3f}, {cx + 2, y + h * 0.42f}}, 0.7f), Palette::Ink.WithAlpha(0.6f));
}

// The house-style stars that tell a renovated restaurant.
void Sparkles(Canvas& c, float x, float y)
{
    // Two four-pointed stars, the smaller one below and to the right. They have no outline, so
    // they read as glints and not as objects.
    c.Styled(Star(x, y, 5, 1.8f, 4), Palette::White, 0.0f, false);
    c.Styled(Star(x + 9, y + 6, 3, 1.1f, 4), Palette::White, 0.0f, false);
}

// Draws in coordinates of the 170 by 56 picture. Both looks have the same box in the site table,
// so unlike the lower buildings it needs no vertical shift.
void Diner(Canvas& c, bool shiny)
{
    GroundShadow(c, 100, 50, 72, 7);
    // The pole sign at the left with a burger.
    c.Styled(Box(17, 18, 4, 34), Look(Palette::SteelDark, shiny), 1.5f, false);
    // Drawn after the pole so that the disc hides the pole's top; the bun, patty and lower bun
    // then go on the disc.
    c.Styled(Circle(19, 14, 12), Look(Palette::Gold, shiny), 2.0f);
    c.Fill(RoundRect(11, 9, 16, 5, 2.5f), Look(Palette::Bun, shiny));
    c.Fill(Box(11, 14, 16, 3), Look(Palette::Patty, shiny));
    c.Fill(RoundRect(11, 17, 16, 3, 1.5f), Look(Palette::Bun, shiny));
    // A railway-car diner: rounded roof, chrome band and a row of windows.
    const ShapeRef body = RoundRect(34, 24, 132, 26, 9);
    c.Styled(body, Look(Palette::CounterRed, shiny), 2.0f);
    // Cutting the roof band with the body keeps it inside the rounded corners; a bare box would
    // stick out there.
    c.Fill(Intersect(body, Box(34, 24, 132, 5)), Look(Palette::TrimRed, shiny));
    c.Fill(Box(36, 41, 128, 3), Look(Palette::Chrome, shiny));
    for (int i = 0; i < 7; ++i) {
        // Slot 4 starts at 42 + 4 * 17 = 110, which is where the door goes.
        if (i == 4)
            continue;
        Window(c, 42.0f + static_cast<float>(i) * 17.0f, 30, 11, 9, shiny, 1.0f);
    }
    c.Styled(RoundRect(110, 30, 12, 19, 2), Look(Palette::Teal, shiny), 1.2f, false);
    // The roof sign; its words are drawn over it while lit.
    c.Fill(Box(76, 20, 3, 6), Palette::Ink);
    // The two short posts run from y 20 to 26 and the sign board from 6 to 23, so drawing the
    // board afterwards makes them look as if they come out from under it.
    c.Fill(Box(124, 20, 3, 6), Palette::Ink);
    c.Styled(RoundRect(64, 6, 80, 17, 4), Palette::FloorDark, 1.5f, false);
    // The origin has to equal the diner's place in the site table. The lit words are separate
    // pictures placed by screen position, and they cover the dark tubes only while both use the
    // same origin.
    UnlitWords(c, DinerTitleSign(), 373, 68);
    if (!shiny)
        Shabby(c, 34, 24, 132, 26, "diner");
    ClearPips(c, 373, 68);
}

// The top argument shifts the whole drawing: 0 for the renovated look and 113 - 124 = -11 for the
// shabby one. The deck then lies at picture y 92 or 81, and on the screen at 234 + 92 = 245 + 81 =
// 326 both times.
void Boardwalk(Canvas& c, bool shiny, float top)
{
    // The pier with its posts, the shop on it and a Ferris wheel behind.
    const float deck = top + 92;
    GroundShadow(c, 60, deck + 10, 50, 6);
    const float cx = 36;
    const float cy = top + 42;
    // The wheel's stand is drawn first, so that the rim, spokes and hub lie over it.
    c.Styled(Polygon({{cx - 16, deck}, {cx, cy}, {cx + 16, deck}}), Look(Palette::SteelDark, shiny), 1.5f, false);
    // The dark ring is wider than the light one on both sides, 31 to 28 against 30 to 28.8, which
    // leaves a thin outline inside and outside the rim.
    c.Fill(Ring(cx, cy, 31, 28), Palette::Ink);
    c.Fill(Ring(cx, cy, 30, 28.8f), Look(Palette::White, shiny));
    for (int i = 0; i < 8; ++i) {
        // The shabby wheel has lost two cabins and their spokes. Numbers 2 and 5 are the two gold
        // ones, so only red and teal cabins remain.
        if (!shiny && (i == 2 || i == 5))
            continue;
        // Eight spokes, an eighth of a turn apart. As y grows downward, number 2 points straight
        // down.
        const float a = static_cast<float>(i) * Pi / 4.0f;
        c.Fill(Capsule(cx, cy, cx + std::cos(a) * 29, cy + std::sin(a) * 29, 0.8f), Palette::Ink);
        const Paint cab = i % 3 == 0 ? Palette::CounterRed : i % 3 == 1 ? Palette::Teal : Palette::Gold;
        // The cabin hangs level whatever the spoke's angle, since only its position is computed
        // from the angle and the box itself isn't turned.
        c.Styled(RoundRect(cx + std::cos(a) * 29 - 4, cy + std::sin(a) * 29 - 3, 8, 7, 2), Look(cab, shiny), 1.0f, false);
    }
    c.Styled(Circle(cx, cy, 4), Look(Palette::Gold, shiny), 1.0f, false);
    // The posts start at deck + 6, inside the 8 high deck that is drawn after them, so no gap can
    // show between the two. Their feet are at top + 120.
    for (const float x : {8.0f, 30.0f, 52.0f, 74.0f, 96.0f})
        c.Styled(Box(x, deck + 6, 4, top + 120 - deck - 6), Look(Palette::Crust, shiny), 1.0f, false);
    c.Styled(Box(0, deck, 108, 8), Look(Palette::Toast, shiny), 1.5f, false);
    // Seams between the deck's planks every 11 pixels, from x 9 to 97; the next would be at 108,
    // the picture's edge.
    for (float x = 9; x < 108; x += 11)
        c.Fill(Box(x, deck + 1, 1, 6), Look(Palette::Crust, shiny));
    c.Styled(RoundRect(58, top + 62, 44, 30, 3), Look(Palette::Sand.Lighter(0.08f), shiny), 1.5f);
    Window(c, 63, top + 70, 14, 11, shiny, 1.0f);
    c.Styled(RoundRect(82, top + 72, 12, 20, 2), Look(Palette::Teal, shiny), 1.0f, false);
    // Kept as a shape because it is used twice, once for the white cloth and once to cut the
    // stripes to its slanted sides.
    const ShapeRef awning = Polygon({{54, top + 64}, {106, top + 64}, {102, top + 54}, {58, top + 54}});
    c.Styled(awning, Look(Palette::White, shiny), 1.5f, false);
    // Steps by two, so teal stripes 8 wide start at x 58, 74 and 90 and the white cloth shows
    // between them.
    for (int i = 0; i < 6; i += 2)
        c.Fill(Intersect(awning, Box(58.0f + static_cast<float>(i) * 8.0f, top + 50, 8, 20)), Look(Palette::Teal, shiny));
    if (shiny)
        Sparkles(c, 92, top + 40);
    else
        Shabby(c, 58, top + 62, 44, 30, "boardwalk");
}

// The height passed in is that of the renovated picture for both looks; only top differs. Ground
// is then 0 + 73 or -10 + 73 = 63 in the picture, and 146 + 73 = 156 + 63 = 219 on the screen.
void Saloon(Canvas& c, bool shiny, float top, float h)
{
    const float ground = top + h - 26;
    GroundShadow(c, 64, ground, 48, 6);
    // A false front with a porch and swinging doors.
    const ShapeRef front = Polygon({{26, ground}, {26, top + 16}, {42, top + 16}, {42, top + 6}, {86, top + 6}, {86, top + 16}, {102, top + 16}, {102, ground}});
    c.Styled(front, Look(Palette::Toast, shiny), 2.0f);
    // Board lines every 6 pixels. The limit stops them short of the ground, so the last lies at
    // top + 68 with the ground at top + 73.
    for (float y = top + 20; y < ground - 2; y += 6)
        c.Fill(Box(28, y, 72, 1), Look(Palette::Crust, shiny).WithAlpha(0.5f));
    c.Styled(RoundRect(46, top + 9, 36, 9, 2), Look(Palette::Cream, shiny), 1.0f, false);
    Window(c, 32, top + 22, 14, 12, shiny, 1.2f);
    Window(c, 82, top + 22, 14, 12, shiny, 1.2f);
    // The porch roof hangs 26 above the ground; its posts start 21 above it, exactly at the roof's
    // lower edge.
    c.Styled(Box(20, ground - 26, 88, 5), Look(Palette::Crust, shiny), 1.5f, false);
    for (const float x : {24.0f, 60.0f, 102.0f})
        c.Fill(Box(x, ground - 21, 3, 21), Look(Palette::Crust, shiny));
    // The two doors end 4 above the ground and leave a gap of 2 between them, which makes them
    // read as swinging doors.
    c.Styled(Box(52, ground - 16, 9, 12), Look(Palette::Crust.Lighter(0.1f), shiny), 1.0f, false);
    c.Styled(Box(63, ground - 16, 9, 12), Look(Palette::Crust.Lighter(0.1f), shiny), 1.0f, false);
    // A cactus beside it.
    c.Styled(Union({Capsule(114, ground, 114, ground - 30, 3.5f), Capsule(108, ground - 16, 108, ground - 24, 2.5f),
                    Capsule(108, ground - 16, 114, ground - 16, 2.5f)}),
             Look(Palette::Pepper, shiny), 1.2f, false);
    // Top comes in as 0 for this branch, because the renovated picture has the full height.
    if (shiny)
        Sparkles(c, 96, top + 4);
    else
        Shabby(c, 28, top + 18, 72, ground - top - 30, "saloon");
}

// The city's windows: columns and rows of the three towers, in picture coordinates.
std::vector<std::pair<Vec, Vec>> CityWindows(float top)
{
    // Pairs of top-left corner and size. City paints the dark windows from this list and the
    // CITY_LIGHTS animation lights windows from the same list, which keeps the light on the glass.
    std::vector<std::pair<Vec, Vec>> windows;
    // The middle tower: 10 rows of 3, followed by 6 rows of 2 at the left and 7 rows of 2 at the
    // right, 56 windows in all. The order counts, because the lights draw one random number per
    // entry.
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 3; ++col)
            windows.push_back({{56.0f + static_cast<float>(col) * 11.0f, top + 14.0f + static_cast<float>(row) * 11.0f}, {6, 6}});
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 2; ++col)
            windows.push_back({{18.0f + static_cast<float>(col) * 11.0f, top + 58.0f + static_cast<float>(row) * 11.0f}, {6, 6}});
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 2; ++col)
            windows.push_back({{99.0f + static_cast<float>(col) * 11.0f, top + 46.0f + static_cast<float>(row) * 11.0f}, {6, 6}});
    return windows;
}

void City(Canvas& c, bool shiny, float top)
{
    // Restaurant passes 14 for the renovated look, giving ground 150 in a picture 152 high, and 4
    // for the shabby one, giving 140 in one 142 high.
    const float ground = top + 136;
    GroundShadow(c, 68, ground, 62, 7);
    c.Styled(Box(48, top + 6, 40, ground - top - 6), Look(Palette::SteelLight, shiny), 2.0f);
    // With top at 14 the roof block starts at y 10 and the mast above it at exactly 0. With top at
    // 4 the block itself starts at 0, so the shabby picture has no room for the mast.
    c.Styled(Box(60, top - 4, 16, 10), Look(Palette::SteelMid, shiny), 1.5f, false);
    c.Fill(Box(67, top - 14, 2, 10), Palette::Ink);
    c.Styled(Box(10, top + 50, 38, ground - top - 50), Look(Palette::Sky.Mix(Palette::SteelMid, 0.5f), shiny), 2.0f);
    c.Styled(Box(91, top + 38, 34, ground - top - 38), Look(Palette::Teal.Mix(Palette::SteelLight, 0.45f), shiny), 2.0f);
    // Has to come after the three towers, whose walls would otherwise cover the windows. These are
    // the unlit panes; the lit ones come from the animation laid over the picture.
    for (const auto& [at, size] : CityWindows(top))
        c.Fill(Box(at.x, at.y, size.x, size.y), shiny ? Palette::SteelDark.Darker(0.05f) : Palette::Ink.Lighter(0.1f));
    c.Styled(RoundRect(60, ground - 14, 16, 14, 2), Look(Palette::Teal, shiny), 1.2f, false);
    if (shiny)
        Sparkles(c, 100, top + 22);
    else
        Shabby(c, 48, top + 20, 40, 80, "city");
}

// Both looks share one box in the site table, so all coordinates are fixed ones in the 164 by 108
// picture.
void Circus(Canvas& c, bool shiny)
{
    const float cx = 85;
    GroundShadow(c, cx, 96, 70, 8);
    const ShapeRef wall = Box(32, 64, 106, 32);
    c.Styled(wall, Look(Palette::White, shiny), 2.0f, false);
    // Red stripes 9 wide every 18 pixels over the white wall; the cut with the wall holds them to
    // its box.
    for (int i = 0; i < 6; ++i)
        c.Fill(Intersect(wall, Box(32.0f + static_cast<float>(i) * 18.0f, 64, 9, 32)), Look(Palette::CounterRed, shiny));
    const ShapeRef roof = Polygon({{cx, 38}, {144, 68}, {26, 68}});
    c.Styled(roof, Look(Palette::CounterRed, shiny), 2.0f, false);
    for (int i = 0; i < 5; ++i) {
        const float x = 26.0f + static_cast<float>(i) * 29.5f;
        // White wedges that all start from the tent's top and are 12 wide at the foot, cut to the
        // roof so that they can't leave its slanted edge.
        c.Fill(Intersect(roof, Polygon({{cx, 38}, {x, 68}, {x + 12, 68}})), Look(Palette::White, shiny));
    }
    // Covers the join: the wall starts at y 64, the roof ends at 68 and this trim spans 66 to 71.
    c.Styled(Box(24, 66, 122, 5), Look(Palette::Gold, shiny), 1.5f, false);
    // The entrance is the upper half of an ellipse centred on the ground line. The box that ends
    // at y 96 cuts the lower half off and leaves an arch 24 high and 26 wide.
    c.Styled(Intersect(Ellipse(cx, 96, 13, 24), Box(0, 0, 200, 96)), Palette::Ink.Lighter(0.12f), 1.5f, false);
    if (shiny)
        Sparkles(c, 130, 40);
    else
        c.Styled(Polygon({{104, 46}, {118, 54}, {108, 60}}), Palette::Toast.Mix(Palette::SteelMid, 0.4f), 1.0f, false);
}

void SportsBar(Canvas& c, bool shiny, float top, float w)
{
    // A small stadium seen from above: stands around a green field, flag poles along the back.
    const float cx = w / 2;
    // Both looks share a centre on the screen although their boxes differ in width and height: 187
    // + 71 = 183 + 75 = 258 across, and 339 + 74 = 366 + 47 = 413 down.
    const float cy = top + 74;
    GroundShadow(c, cx, cy + 30, 64, 8);
    c.Styled(Ellipse(cx, cy, 62, 34), Look(Palette::TrimRed, shiny), 2.0f);
    // Three rows of seats, rings 2 thick with outer radii 58, 52 and 46, all outside the field's
    // 40.
    for (int i = 0; i < 3; ++i)
        c.Fill(Ring(cx, cy, 58.0f - static_cast<float>(i) * 6.0f, 56.0f - static_cast<float>(i) * 6.0f), Look(Palette::CounterRed.Lighter(0.12f), shiny));
    // The dark ellipse is 1.5 larger than the green one laid over it and so becomes the field's
    // outline.
    c.Fill(Ellipse(cx, cy, 40, 18), Palette::Ink);
    c.Fill(Ellipse(cx, cy, 38.5f, 16.5f), Look(Palette::GoodGreen, shiny));
    c.Fill(Box(cx - 0.5f, cy - 16, 1.5f, 32), Look(Palette::White, shiny).WithAlpha(0.8f));
    c.Fill(Ring(cx, cy, 6, 4.8f), Look(Palette::White, shiny).WithAlpha(0.8f));
    c.Styled(RoundRect(cx - 24, top + 32, 48, 12, 3), Look(Palette::FloorDark, shiny), 1.5f, false);
    c.Fill(Box(cx - 18, top + 36, 36, 4), shiny ? Palette::Gold : Palette::SteelMid);
    if (shiny)
        Sparkles(c, w - 20, top + 30);
    else
        Shabby(c, cx - 50, cy - 10, 100, 30, "sportsbar");
}

void BeachHut(Canvas& c, bool shiny, float top)
{
    // Top is 0 or -5 here, which puts the deck on the same screen line in both looks: 400 + 68 =
    // 405 + 63 = 468.
    const float deck = top + 68;
    for (const float x : {18.0f, 48.0f, 78.0f, 106.0f})
        c.Styled(Box(x, deck + 6, 4, 26), Look(Palette::Crust, shiny), 1.0f, false);
    // Drawn after the posts and 7 high, so it hides their upper ends, which start at deck + 6.
    c.Styled(Box(8, deck, 112, 7), Look(Palette::Toast, shiny), 1.5f, false);
    c.Styled(RoundRect(30, top + 38, 72, 30, 3), Look(Palette::Sand.Lighter(0.06f), shiny), 2.0f);
    Window(c, 38, top + 44, 14, 11, shiny, 1.0f);
    Window(c, 80, top + 44, 14, 11, shiny, 1.0f);
    c.Styled(RoundRect(58, top + 46, 14, 22, 2), Look(Palette::Teal, shiny), 1.2f, false);
    const ShapeRef roof = Polygon({{18, top + 42}, {66, top + 12}, {114, top + 42}});
    c.Styled(roof, Look(Palette::Toast.Darker(0.08f), shiny), 2.0f, false);
    // Lines of thatch at 19.5, 27 and 34.5 below top, cut to the roof so that each gets the width
    // the roof has at that height.
    for (int i = 1; i < 4; ++i)
        c.Fill(Intersect(roof, Box(0, top + 12.0f + static_cast<float>(i) * 7.5f, 125, 1.5f)), Look(Palette::Crust, shiny));
    if (!shiny)
        Shabby(c, 30, top + 40, 72, 26, "beachhut");
}

void Pagoda(Canvas& c, bool shiny)
{
    // The pond in front, as the background has it, so that the pond's wave stays on water.
    c.Fill(Grow(Offset(Pond(), -240, -451), 5), Palette::Sand);
    // The shift by (-240, -451) is the pagoda's place in the site table with its sign turned. It
    // puts the pond's centre at (280 - 240, 552 - 451) = (40, 101), so moving the site means
    // changing these numbers as well.
    c.Fill(Offset(Pond(), -240, -451), Palette::Sea);
    GroundShadow(c, 62, 80, 46, 6);
    c.Styled(Box(30, 44, 64, 36), Look(Palette::CounterRed.Darker(0.04f), shiny), 2.0f);
    c.Styled(RoundRect(52, 56, 20, 24, 3), Look(Palette::Gold.Darker(0.1f), shiny), 1.2f, false);
    Window(c, 36, 54, 12, 12, shiny, 1.0f);
    Window(c, 76, 54, 12, 12, shiny, 1.0f);
    // Centre x, height and half width of each roof, from the widest at the bottom to the narrowest
    // at the top.
    const float roofs[3][3] = {{62, 40, 52}, {62, 22, 40}, {62, 6, 26}};
    // The upper storey spans y 24 to 42. It is drawn before the roofs so that the lowest covers
    // its foot and the middle one its upper edge.
    c.Styled(Box(40, 24, 44, 18), Look(Palette::CounterRed.Darker(0.04f), shiny), 2.0f, false);
    for (const auto& roof : roofs) {
        const float x = roof[0];
        const float y = roof[1];
        const float half = roof[2];
        // The tips of the eaves hang 6 below the roof's height while the underside lies only 3
        // below, which gives the upturned outline of a curved roof.
        c.Styled(Polygon({{x - half, y + 6}, {x - half * 0.6f, y - 4}, {x + half * 0.6f, y - 4}, {x + half, y + 6}, {x + half * 0.7f, y + 3}, {x - half * 0.7f, y + 3}}),
                 Look(Palette::FloorDark, shiny), 2.0f, false);
    }
    c.Styled(Capsule(62, 2, 62, -4, 1.5f), Look(Palette::Gold, shiny), 1.0f, false);
    // The string the lanterns hang from.
    c.Fill(Polyline({{10, 30}, {18, 33}, {34, 43}, {50, 48}, {64, 51}, {78, 52}, {92, 49}, {104, 45}, {114, 40}}, 0.7f), Palette::Ink);
    // The posts stand under the two ends of the string: it starts at (10, 30) and ends at (114,
    // 40), and the posts are 2 higher at those places.
    c.Styled(Box(8, 28, 3, 52), Look(Palette::Crust, shiny), 1.0f, false);
    c.Styled(Box(113, 38, 3, 42), Look(Palette::Crust, shiny), 1.0f, false);
    if (!shiny)
        Shabby(c, 30, 44, 64, 36, "pagoda");
}

void Restaurant(Canvas& c, const Site& site, bool shiny)
{
    // A std::string makes the comparisons below compare the text; two plain character pointers
    // would be compared by address.
    const std::string kind = site.kind;
    const float x = shiny ? site.x : site.dingyX;
    const float y = shiny ? site.y : site.dingyY;
    const float w = shiny ? site.w : site.dingyW;
    const float h = shiny ? site.h : site.dingyH;
    // The shabby looks stand lower: their pictures are drawn from the same ground line up.
    const float top = h - site.h;
    // The last branch has no test, so a kind that isn't listed here would be drawn as the pagoda.
    if (kind == "DINER")
        Diner(c, shiny);
    else if (kind == "BOARDWALK")
        Boardwalk(c, shiny, top);
    else if (kind == "SALOON")
        Saloon(c, shiny, top, site.h);
    else if (kind == "CITY")
        City(c, shiny, top + 14);
    else if (kind == "CIRCUS")
        Circus(c, shiny);
    else if (kind == "SPORTSBAR")
        SportsBar(c, shiny, shiny ? 0.0f : -27.0f, w);
    else if (kind == "BEACHHUT")
        BeachHut(c, shiny, top);
    else
        Pagoda(c, shiny);
    // Comes last and uses the corner of the look being drawn, because the same pip falls on
    // different picture rows in the two looks.
    ClearPips(c, x, y);
}

// The land under the whole map; the top and bottom halves each draw their part of it.
void Land(Canvas& c, float offsetY)
{
    // Makes the code below work in coordinates of the whole 800 by 600 map. The bottom half passes
    // 300 and so sees the scene from y 300 on. Both halves run through the same scene with the
    // same seeds, and shapes that cross the seam fit together.
    c.SetView(0, static_cast<int32_t>(-offsetY), 800, 600);
    // Sky in bands, the sun at the top right and far hills on the horizon.
    for (int band = 0; band < 4; ++band)
        c.Fill(Box(0, static_cast<float>(band) * 30, 800, 30), Palette::DeepSky.Mix(Palette::Sky, 0.3f + 0.23f * static_cast<float>(band)));
    // The faint halo goes first and the solid disc over it. The sunbeam recipe repeats the centre
    // (712, 28) for its rays, so the sun can't move alone.
    c.Fill(Circle(712, 28, 34), Palette::Cheese.WithAlpha(0.25f));
    c.Styled(Circle(712, 28, 20), Palette::Cheese, 0.0f);
    c.Fill(Union({Ellipse(120, 118, 190, 34), Ellipse(420, 112, 200, 26), Ellipse(640, 120, 190, 34)}), Palette::Grass.Mix(Palette::Sky, 0.45f));
    // Grass with broad lighter and darker fields.
    c.Fill(Polygon({{0, 112}, {150, 104}, {330, 110}, {520, 106}, {700, 112}, {800, 108}, {800, 600}, {0, 600}}), Palette::Grass);
    c.Fill(Union({Ellipse(140, 260, 150, 70), Ellipse(400, 370, 120, 50), Ellipse(120, 540, 150, 60)}), Palette::Grass.Lighter(0.05f));
    c.Fill(Union({Ellipse(300, 200, 90, 40), Ellipse(60, 400, 70, 90)}), Palette::Grass.Darker(0.04f));
    // The desert around the saloon.
    c.Fill(Ellipse(452, 206, 118, 50), Palette::Sand);
    c.Fill(Ellipse(452, 206, 118, 50), Palette::Sand);
    // Each kind of scattered detail has a generator with its own seed, so changing the number of
    // dunes doesn't move the glints, trees or flowers.
    Random dunes("map-dunes");
    for (int i = 0; i < 14; ++i) {
        const float x = dunes.Range(360, 545);
        const float y = dunes.Range(175, 240);
        c.Fill(Ellipse(x, y, 6, 1.4f), Palette::Sand.Darker(0.1f));
    }
    // The sea with its sandy shore, and the pagoda's pond.
    c.Fill(Grow(Water(), 14), Palette::Sand);
    // Covers the inside of the grown sand shape, which leaves a shore 14 wide around the sea.
    c.Fill(Water(), Palette::Sea);
    c.FillBand(Water(), 0, 8, Palette::Sea.Lighter(0.1f));
    c.Fill(Grow(Pond(), 5), Palette::Sand);
    c.Fill(Pond(), Palette::Sea);
    Random sparkle("map-sea");
    for (int i = 0; i < 26; ++i) {
        const float x = sparkle.Range(380, 790);
        const float y = sparkle.Range(300, 530);
        // Distances are negative inside a shape. Asking for more than 10 inside leaves room for
        // the glint, which runs 8 to the right of its point and is 0.9 thick on each side.
        if (Water()->Distance(x, y) < -10.0f)
            c.Fill(Capsule(x, y, x + 8, y, 0.9f), Palette::White.WithAlpha(0.5f));
    }
    // The path: a dirt track on land and a wooden walk over water.
    const ShapeRef path = Path();
    // The darker, wider shape goes down first, so 2 pixels of it stay visible as an edge on both
    // sides of the track.
    c.Fill(Grow(path, 2.0f), Palette::Crust.Mix(Palette::Sand, 0.35f));
    c.Fill(path, Palette::Sand.Lighter(0.04f));
    // The walk uses the path's wider shape cut with slightly grown water, so the planks begin just
    // before the shoreline. It must follow both the sea and the track, which it replaces there.
    const ShapeRef walk = Intersect(Grow(path, 2.0f), Grow(Water(), 2.0f));
    c.Fill(walk, Palette::Crust);
    c.Fill(Intersect(path, Water()), Palette::Toast.Lighter(0.05f));
    // Trees and bushes on the open grass, kept off the path, the water and the buildings.
    std::vector<ShapeRef> keepOut {Grow(path, 12), Grow(Water(), 14), Grow(Pond(), 8), Box(4, 20, 212, 190), Box(600, 60, 200, 100)};
    // Both looks are kept free, since the same land lies under either picture and a tree beside
    // the lower shabby house must not end up under the renovated one. The margin is 6 on each
    // side.
    for (const Site& site : Sites) {
        keepOut.push_back(Box(site.x - 6, site.y - 6, site.w + 12, site.h + 12));
        keepOut.push_back(Box(site.dingyX - 6, site.dingyY - 6, site.dingyW + 12, site.dingyH + 12));
    }
    // Joined once before the loops, so that a single distance query tests a point against
    // everything at once.
    const ShapeRef blocked = Union(keepOut);
    Random trees("map-trees");
    std::vector<Vec> placed;
    // Stops at 46 trees or after 400 tries, whichever comes first. The cap on tries guarantees an
    // end even if the free grass has no room for that many.
    for (int i = 0; i < 400 && placed.size() < 46; ++i) {
        const float x = trees.Range(10, 790);
        const float y = trees.Range(118, 592);
        const float r = trees.Range(7, 11);
        // The distance is compared with the tree's own radius, so the whole crown has to be clear
        // and not just its centre.
        if (blocked->Distance(x, y) < r)
            continue;
        bool crowded = false;
        for (const Vec& other : placed)
            crowded = crowded || std::hypot(other.x - x, other.y - y) < 2.2f * r;
        // The gap depends on the new tree's radius alone: with radius 10, other centres have to be
        // 22 or more away. A small tree may thus touch a big one, since 2.2 * 7 = 15.4 is less
        // than 7 + 11.
        if (crowded)
            continue;
        // Recorded before drawing so that later candidates keep their distance from it.
        placed.push_back({x, y});
        SoftEllipse(c, x + 2, y + r * 0.7f, r, r * 0.45f, Palette::Ink.WithAlpha(0.2f));
        c.Styled(Circle(x, y, r), Palette::Grass.Darker(0.16f), 1.5f);
    }
    Random flowers("map-flowers");
    // 120 is the number of tries, so fewer flowers appear: those on blocked ground are dropped
    // without a replacement. Trees aren't part of the blocked area, so a flower may lie on a
    // crown.
    for (int i = 0; i < 120; ++i) {
        const float x = flowers.Range(10, 790);
        const float y = flowers.Range(120, 595);
        if (blocked->Distance(x, y) < 3.0f)
            continue;
        const Paint colour = i % 3 == 0 ? Palette::White : i % 3 == 1 ? Palette::Cheese : Palette::Strawberry;
        c.Fill(Circle(x, y, 1.3f), colour);
    }
    // Ends the map coordinates set at the start, so nothing drawn on this canvas afterwards is
    // shifted by the half's offset.
    c.ResetView();
}

// The order of the cels is 0 for the bright phase of the blink, 1 for selected and 2 for a reached
// level that isn't selected.
void Pip(Canvas& c, int32_t cel, const Paint& colour, float size)
{
    const float centre = size / 2;
    // A third of the cel, 6.6 for a pip of 20, which leaves a rim of about 2 inside the ring of
    // radius 8.5.
    const float r = size * 0.33f;
    if (cel == 2) {
        // A reached level: a coloured button in a white rim, plain to see on the sandy path.
        c.Fill(Circle(centre, centre, size / 2 - 0.5f), Palette::Ink);
        c.Fill(Circle(centre, centre, size / 2 - 1.5f), Palette::White);
        c.Styled(Circle(centre, centre, r), colour, 1.0f);
        return;
    }
    // Selected: a gold ring around a larger pip; the blink lights the pip up.
    c.Fill(Circle(centre, centre, size / 2 - 0.5f), Palette::Ink);
    c.Fill(Circle(centre, centre, size / 2 - 1.5f), Palette::Gold);
    // The two selected cels differ only in how far the colour is lightened, so switching between
    // them blinks without any change of outline. The button is half a pixel larger than in cel 2.
    c.Styled(Circle(centre, centre, r + 0.5f), cel == 0 ? colour.Lighter(0.25f) : colour.Lighter(0.06f), 1.0f);
}

// Has the same cel order as Pip, so both strips can be used alike, but its radii are fixed for a
// cel of 32.
void BigPip(Canvas& c, int32_t cel, const Paint& colour)
{
    c.Fill(Circle(16, 16, 15.5f), Palette::Ink);
    // A white rim for cel 2 and a gold one for both selected cels, as with the small pips.
    c.Fill(Circle(16, 16, 14.5f), cel == 2 ? Palette::White : Palette::Gold);
    c.Styled(Circle(16, 16, 11), cel == 0 ? colour.Lighter(0.25f) : colour, 1.5f);
    c.Styled(Star(16, 16.5f, 7.5f, 3.4f, 5), Palette::Cream, 1.0f, false);
}

// A gate across the path before every third pip: two posts and a bar in the middle of the cel,
// turned across the path there.
void Separator(Canvas& c, int32_t cel)
{
    // Each stage has four gates, before its pips 4, 7, 10 and 13. Cel 5 gives stage 2 and pip 1 *
    // 3 + 4 = 7, so index 15 + 7 - 1 = 21; the last cel, 31, gives index 117.
    const int32_t s = cel / 4 + 1;
    const int32_t n = cel % 4 * 3 + 4;
    const int32_t index = (s - 1) * 15 + n - 1;
    // The pip before the gate always exists, since the smallest index is 3.
    const Vec a = PipCentre(index - 1);
    const Vec b = PipCentre(index);
    // The direction from one pip to the next plus a quarter turn, which lays the bar across the
    // path.
    const float across = std::atan2(b.y - a.y, b.x - a.x) + Pi / 2;
    const float cx = 12;
    const float cy = 8;
    // The bar reaches 8 sideways but only 5 up or down, because the cel is 24 by 16. With the
    // posts' radius of 2.2 a gate spans at most 1.8 to 22.2 across and 0.8 to 15.2 down.
    const float dx = std::cos(across) * 8;
    const float dy = std::sin(across) * 5;
    c.Styled(Capsule(cx - dx, cy - dy, cx + dx, cy + dy, 1.6f), Palette::Toast, 1.0f, false);
    c.Styled(Circle(cx - dx, cy - dy, 2.2f), Palette::Crust, 1.0f, false);
    c.Styled(Circle(cx + dx, cy + dy, 2.2f), Palette::Crust, 1.0f, false);
}

void CloudShape(Canvas& c, float w, float h, bool front)
{
    // Clouds at the back are shaded and a little transparent, while those in front are solid.
    const Paint body = front ? Palette::Cloud : Palette::Cloud.Mix(Palette::CloudShade, 0.6f);
    // One union of a flat base and three puffs, so the translucent fill covers the shape once and
    // no darker overlaps show. Sizes are mostly fractions of width and height, so the same drawing
    // serves all five widths.
    const ShapeRef cloud = Union({RoundRect(4, h * 0.5f, w - 8, h * 0.42f, h * 0.21f), Circle(w * 0.32f, h * 0.52f, h * 0.3f),
                                  Circle(w * 0.55f, h * 0.42f, h * 0.38f), Circle(w * 0.76f, h * 0.56f, h * 0.26f)});
    c.Fill(cloud, body.WithAlpha(front ? 1.0f : 0.85f));
    c.FillBand(cloud, 0, -h * 0.16f, Palette::CloudShade.Mix(Palette::SteelLight, front ? 0.2f : 0.4f).WithAlpha(front ? 1.0f : 0.85f));
}

void Billboard(Canvas& c)
{
    // Moves a screen position into the picture; the bulb at (184, 160) becomes (173, 134), with
    // its centre at (177.5, 138.5).
    const auto local = [](float x, float y) { return Vec {x - BillboardX, y - BillboardY}; };
    c.Styled(Box(44, 146, 6, 32), Palette::Crust, 1.5f, false);
    c.Styled(Box(146, 146, 6, 32), Palette::Crust, 1.5f, false);
    // The frame with its bulb sockets, a calm light face for the game's text and the word header.
    c.Styled(RoundRect(10, 40, 176, 112, 10), Palette::TrimRed, 2.5f, false);
    // The face spans the rank title's box (x 46 to 182 on the screen) between the two columns
    // of bulbs.
    c.Fill(RoundRect(31, 50, 143, 89, 6), Palette::Ink);
    c.Fill(RoundRect(32.5f, 51.5f, 140, 86, 5), Palette::PanelFill.Lighter(0.03f));
    // Paints an unlit socket under every bulb from the same table MapBillboardLight reads, so a
    // lit bulb placed at that corner covers its socket exactly.
    for (const auto& light : BillboardLights) {
        const Vec at = local(static_cast<float>(light[0]), static_cast<float>(light[1]));
        c.Fill(Circle(at.x + LightSize / 2, at.y + LightSize / 2, 3.2f), Palette::Ink);
        c.Fill(Circle(at.x + LightSize / 2, at.y + LightSize / 2, 2.2f), Palette::Gold.Mix(Palette::SteelDark, 0.6f));
    }
    // The header goes over the frame's upper edge, and the dark words have to follow it or it
    // would hide them.
    c.Styled(RoundRect(4, 4, 192, 38, 9), Palette::FloorDark, 2.5f, false);
    UnlitWords(c, BillboardTitleSign(), BillboardX, BillboardY);
    // Pips of the third stage run under the billboard's right edge: the one at index 39 has its
    // centre at (208, 167), and the picture ends at x 211.
    ClearPips(c, BillboardX, BillboardY);
}

void Balloon(Canvas& c, int32_t cel, const Paint& colour)
{
    // Cel 0 rising, then the pop: a burst and a few shreds.
    if (cel == 0) {
        // The string comes first, so that the balloon and its knot cover the upper end.
        c.Fill(Polyline({{20, 38}, {18, 48}, {22, 58}}, 0.7f), Palette::Ink);
        c.Styled(Ellipse(20, 20, 15, 18), colour, 2.0f);
        c.Styled(Polygon({{17, 37}, {23, 37}, {20, 41}}), colour, 1.0f, false);
        return;
    }
    if (cel == 1) {
        c.Styled(Star(20, 20, 16, 7, 8), colour.Lighter(0.1f), 1.5f, false);
        return;
    }
    // Four shreds a quarter turn apart, 12 from the balloon's centre, each turned about its own
    // corner to point outward.
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * Pi / 2 + 0.4f;
        c.Styled(Rotate(Box(20 + std::cos(a) * 12, 20 + std::sin(a) * 12, 5, 3), a, 20 + std::cos(a) * 12, 20 + std::sin(a) * 12), colour, 0.8f, false);
    }
}

void Waving(Canvas& c, int32_t cel, const Paint& colour)
{
    c.Styled(Box(3, 2, 2.5f, 37), Palette::SteelDark, 0.8f, false);
    c.Styled(Circle(4.25f, 2.5f, 2), Palette::Gold, 0.8f, false);
    std::vector<Vec> outline;
    // The upper edge from left to right, seven points 3.8 apart. Each cel moves the wave on by a
    // quarter turn, so after the strip's four cels it is back at the start and the loop has no
    // jump.
    for (int i = 0; i <= 6; ++i)
        outline.push_back({5.5f + static_cast<float>(i) * 3.8f, 5 + 2.0f * std::sin(static_cast<float>(i) * 0.9f - static_cast<float>(cel) * Pi / 2)});
    // The lower edge runs back from right to left so that the polygon closes without crossing
    // itself. It uses the same wave 12 lower, which keeps the cloth's height constant.
    for (int i = 6; i >= 0; --i)
        outline.push_back({5.5f + static_cast<float>(i) * 3.8f, 17 + 2.0f * std::sin(static_cast<float>(i) * 0.9f - static_cast<float>(cel) * Pi / 2)});
    c.Styled(Polygon(outline), colour, 1.0f, false);
}

// The small looping animations of the map, each a column of cels.
void Ambient(Canvas& c, const std::string& kind, int32_t cel, int32_t cels, float w, float h)
{
    // Runs from 0 up to just below 1: with 8 cels the last is 0.875. The next step would equal cel
    // 0, so movements built on the full phase repeat without a doubled cel.
    const float t = static_cast<float>(cel) / static_cast<float>(cels);
    const float phase = t * 2.0f * Pi;
    if (kind == "FISH") {
        // A leap: out of the water in an arc and back, with a splash at both ends.
        const float x = 6 + t * (w - 12);
        // Half a sine wave: with a height of 34 the fish starts at y 28 and peaks at 28 - 20 = 8
        // in the middle of the strip.
        const float y = h - 6 - std::sin(t * Pi) * (h - 14);
        // Tilts from -0.9 at the start, nose up, through 0 at the top of the leap to nose down at
        // the end.
        const float angle = std::cos(t * Pi) * -0.9f;
        // The first and last cels show only the splash, as if the fish were under water.
        if (cel > 0 && cel < cels - 1)
            c.Styled(Rotate(Union(Ellipse(x, y, 7, 3.5f), Polygon({{x - 5, y}, {x - 11, y - 4}, {x - 11, y + 4}})), angle, x, y), Palette::Carrot, 1.0f, false);
        // Cels 0 and 1 splash at the left, the last two at the right. The ring is 2 wider in odd
        // cels, so with 8 cels both splashes spread.
        if (cel <= 1 || cel >= cels - 2) {
            const float sx = cel <= 1 ? 8.0f : w - 8.0f;
            c.Fill(Ring(sx, h - 5, 6.0f + static_cast<float>(cel % 2) * 2, 4.8f + static_cast<float>(cel % 2) * 2), Palette::White.WithAlpha(0.85f));
        }
    } else if (kind == "TIKI_FLAME") {
        c.Styled(Box(w / 2 - 1.5f, h * 0.5f, 3, h * 0.5f - 1), Palette::Crust, 0.8f, false);
        c.Styled(Polygon({{w / 2 - 3.5f, h * 0.46f}, {w / 2 + 3.5f, h * 0.46f}, {w / 2 + 2.5f, h * 0.56f}, {w / 2 - 2.5f, h * 0.56f}}), Palette::Toast, 0.8f, false);
        // Twice the phase makes the flame's height pulse two times per loop, between 0.6 and 1.0
        // of its full size, while it leans to each side once.
        const float f = 0.8f + 0.2f * std::sin(phase * 2);
        const float lean = std::sin(phase) * 1.5f;
        c.Fill(Union(Circle(w / 2, h * 0.38f, 3.8f), Polygon({{w / 2 - 3.8f, h * 0.38f}, {w / 2 + 3.8f, h * 0.38f}, {w / 2 + lean, h * 0.38f - h * 0.34f * f}})), Palette::Carrot);
        c.Fill(Union(Circle(w / 2, h * 0.4f, 2), Polygon({{w / 2 - 2, h * 0.4f}, {w / 2 + 2, h * 0.4f}, {w / 2 + lean * 0.6f, h * 0.4f - h * 0.2f * f}})), Palette::Cheese);
    } else if (kind == "TIKI_PALM") {
        // The trunk's foot stays put and its top moves by half of this; leaves and nut add the
        // same half, so the crown stays attached.
        const float sway = std::sin(phase) * 2.5f;
        c.Styled(Polyline({{w / 2 - 2, h - 2}, {w / 2 + 1, h * 0.65f}, {w / 2 + 3 + sway * 0.5f, h * 0.32f}}, 2.2f), Palette::Crust, 1.0f, false);
        for (int i = 0; i < 5; ++i) {
            // Five leaves from angle Pi to 2 Pi, which is the upper half circle because y grows
            // downward. Each has its own offset in the phase, so they don't all flutter together.
            const float a = Pi + static_cast<float>(i) * Pi / 4 + 0.06f * std::sin(phase + static_cast<float>(i));
            const float bx = w / 2 + 3 + sway * 0.5f;
            const float by = h * 0.32f;
            c.Styled(Polyline({{bx, by}, {bx + std::cos(a) * w * 0.24f, by + std::sin(a) * h * 0.14f - 3}, {bx + std::cos(a) * w * 0.44f, by + std::sin(a) * h * 0.2f + 5}}, 2.4f),
                     Palette::Grass.Darker(0.12f), 0.9f, false);
        }
        c.Styled(Circle(w / 2 + 5 + sway * 0.5f, h * 0.34f, 2.2f), Palette::Chocolate, 0.6f, false);
    } else if (kind == "CITY_LIGHTS") {
        // Lit windows of the city's towers; each cel lights another half of them.
        Random random(static_cast<uint64_t>(cel) * 7919 + 11);
        // The 14 has to match the top that Restaurant passes to City for the renovated look; only
        // then do the lit panes fall on the painted ones.
        for (const auto& [at, size] : CityWindows(14)) {
            // One number is drawn per window, lit or not. The light moves by (-15, -18) because
            // this strip is smaller than the city picture: the first window at (56, 28) is lit at
            // (41, 10), which fits a strip placed 15 right of and 18 below the city's corner.
            if (random.Unit() < 0.5f)
                c.Fill(Box(at.x - 15, at.y - 18, size.x, size.y), Palette::Cheese);
        }
    } else if (kind == "CIRCUS_BALL") {
        // Cel 0 is the bounce: the ball is a fifth flatter and wider by the inverse factor. Its
        // centre is computed from the flattened height, so the lowest point stays 1 above the
        // cel's bottom.
        const float squash = cel == 0 ? 0.8f : 1.0f;
        const ShapeRef ball = Ellipse(w / 2, h - 1 - w * 0.4f * squash, w * 0.42f / squash, w * 0.4f * squash);
        c.Styled(ball, Palette::Sky, 1.2f, false);
        c.Fill(Intersect(ball, Rotate(Box(0, h / 2 - 3, w, 6), t * Pi, w / 2, h - 1 - w * 0.4f)), Palette::BadRed);
        c.Fill(Intersect(ball, Rotate(Box(w / 2 - 3, 0, 6, h), t * Pi, w / 2, h - 1 - w * 0.4f)), Palette::Gold);
    } else if (kind == "BOAT") {
        const float y = h * 0.68f + std::sin(phase) * 1.5f;
        // The hull, its stripe and both sails are turned by this same angle about the same point,
        // so the boat rocks as one piece. The water line under it stays level.
        const float tilt = std::sin(phase) * 0.06f;
        c.Styled(Rotate(Polygon({{4, y}, {w - 4, y}, {w - 11, y + 8}, {11, y + 8}}), tilt, w / 2, y), Palette::White, 1.2f, false);
        c.Fill(Rotate(Box(6, y + 1.5f, w - 12, 2), tilt, w / 2, y), Palette::CounterRed);
        c.Styled(Rotate(Polygon({{w / 2, y - 22}, {w / 2, y - 2}, {w / 2 + 15, y - 2}}), tilt, w / 2, y), Palette::Cream, 1.2f, false);
        c.Styled(Rotate(Polygon({{w / 2 - 2, y - 18}, {w / 2 - 2, y - 2}, {w / 2 - 12, y - 2}}), tilt, w / 2, y), Palette::Teal, 1.2f, false);
        c.Fill(Capsule(6, y + 10, w - 6, y + 10, 0.8f), Palette::White.WithAlpha(0.6f));
    } else if (kind == "WAVE2") {
        // A foam crest that rises, curls and falls away.
        const float rise = std::sin(t * Pi);
        // Cel 0 has no rise and stays empty, a pause between two waves. Height and opacity both
        // follow the rise.
        if (rise > 0.05f) {
            c.Fill(Polyline({{3, h - 3}, {w * 0.35f, h - 3 - rise * (h - 6)}, {w * 0.6f, h - 4}, {w - 3, h - 3 - rise * 3}}, 1.5f),
                   Palette::White.WithAlpha(0.5f + 0.4f * rise));
        }
    } else if (kind == "TUMBLEWEED") {
        // Rings and a cross look the same after a quarter turn, so turning by a quarter of the
        // phase is enough to close the loop. This depends on the cel being square.
        const ShapeRef weed = Rotate(Union({Ring(w / 2, h / 2, w * 0.4f, w * 0.3f), Capsule(w * 0.2f, h / 2, w * 0.8f, h / 2, 1.2f),
                                            Capsule(w / 2, h * 0.2f, w / 2, h * 0.8f, 1.2f), Ring(w / 2, h / 2, w * 0.2f, w * 0.12f)}),
                                     phase / 4, w / 2, h / 2);
        c.Styled(weed, Palette::Toast, 0.8f, false);
    } else if (kind == "TUMBLEWEED_SHADOW") {
        SoftEllipse(c, w / 2, h / 2, w * 0.45f, h * 0.4f, Palette::Ink.WithAlpha(0.5f));
    } else if (kind == "DUST") {
        // Puffs that swirl around the shabby restaurant.
        for (int i = 0; i < 7; ++i) {
            const float a = phase + static_cast<float>(i) * 2 * Pi / 7;
            const float x = w / 2 + std::cos(a) * w * 0.32f;
            const float y = h / 2 + std::sin(a) * h * 0.3f;
            // Sizes cycle through 6, 9 and 12 as the cels advance. The strip's 6 cels are a
            // multiple of 3, so the sizes also match where the loop starts again.
            const float r = 6.0f + static_cast<float>((i + cel) % 3) * 3.0f;
            c.Fill(Circle(x, y, r), Palette::Sand.Mix(Palette::SteelMid, 0.5f).WithAlpha(0.55f));
            c.Fill(Circle(x - r * 0.3f, y - r * 0.3f, r * 0.5f), Palette::Sand.Lighter(0.08f).WithAlpha(0.45f));
        }
    } else {
        // A paper lantern on its cord; the map swings it.
        const float wobble = std::sin(phase) * 0.6f;
        // This branch takes all remaining kinds, which in the table are the three lantern sizes;
        // the drawing is scaled by width and height. The cord stays fixed while the body wobbles
        // by up to 0.6.
        c.Fill(Capsule(w / 2, 0, w / 2, h * 0.16f, 0.7f), Palette::Ink);
        const ShapeRef body = Ellipse(w / 2 + wobble, h * 0.56f, w * 0.42f, h * 0.36f);
        c.Styled(body, Palette::CounterRed, 1.3f, false);
        c.Fill(Intersect(body, Ellipse(w / 2 + wobble, h * 0.56f, w * 0.22f, h * 0.36f)), Palette::Carrot.WithAlpha(0.8f));
        c.Fill(Box(w * 0.3f + wobble, h * 0.16f, w * 0.4f, h * 0.07f), Palette::Ink);
        c.Fill(Box(w * 0.3f + wobble, h * 0.9f, w * 0.4f, h * 0.07f), Palette::Ink);
    }
}

// The oval that names the selected level: a light face for the game's dark text, a red rim;
// the corners outside the oval stay clear so that clicks there reach the map. The map puts it at
// fixed spots, the lowest right one at (430, 415): at this size it stays off the Menu button.
constexpr float MapDialogWidth = 290.0f;
// The height goes with the width above it: the recipe takes its picture size from both, and
// MapDialog takes its centre and radii from them.
constexpr float MapDialogHeight = 190.0f;

void MapDialog(Canvas& c)
{
    const float cx = MapDialogWidth / 2;
    const float cy = MapDialogHeight / 2;
    // Filled ellipses from the outside in, each leaving a ring of the one before: an outline of
    // 2.5, a red rim of 6.5, a thin dark line of 1.5 and then the face. The outermost stays 1
    // inside the picture's edges.
    c.Fill(Ellipse(cx, cy, cx - 1, cy - 1), Palette::Ink);
    c.Fill(Ellipse(cx, cy, cx - 3.5f, cy - 3.5f), Palette::CounterRed);
    c.FillBand(Ellipse(cx, cy, cx - 3.5f, cy - 3.5f), 0, -4, Palette::TrimRed);
    c.Fill(Ellipse(cx, cy, cx - 10, cy - 10), Palette::Ink);
    c.Fill(Ellipse(cx, cy, cx - 11.5f, cy - 11.5f), Palette::PanelFill);
}

// Maps each picture's name to a function that makes its recipe. The table is built on the first
// call and kept, and since its entries are functions, no recipe is made before it is asked for.
const RecipeTable& MapTable()
{
    static const RecipeTable table = [] {
        RecipeTable t;
        t["IMAGE_MAP_BACKGROUND_TOP"] = [] { return Single(800, 300, "map", [](Canvas& c) { Land(c, 0); }, CheckOpaque); };
        // The same drawing as the top half, started 300 further down. Both halves have to cover
        // their whole picture, which is what the opaque check is for.
        t["IMAGE_MAP_BACKGROUND_BOTTOM"] = [] { return Single(800, 300, "map", [](Canvas& c) { Land(c, 300); }, CheckOpaque); };
        const std::pair<const char*, Paint> pips[] = {{"", Palette::Teal}, {"_EXPERT", Palette::CounterRed}, {"_PERFECT", Palette::Gold}};
        for (const auto& [suffix, colour] : pips) {
            // A named copy, as a structured binding can't be captured by a lambda in every C++
            // standard. Capturing it by value also matters because the list of pips is gone once
            // the table is built.
            const Paint paint = colour;
            t[std::string("IMAGE_MAP_PIP") + suffix] = [paint] { return Strip(20, 20, 3, false, "map", [paint](Canvas& c, int32_t cel) { Pip(c, cel, paint, PipSize); }); };
            t[std::string("IMAGE_MAP_PIP") + suffix + "_BIG"] = [paint] { return Strip(32, 32, 3, false, "map", [paint](Canvas& c, int32_t cel) { BigPip(c, cel, paint); }); };
        }
        // The 32 cels match the 32 separator corners, four for each of the eight stages.
        t["IMAGE_MAP_SEPARATOR"] = [] { return Strip(24, 16, 32, true, "map", Separator); };
        t["IMAGE_MAP_SUNBEAM"] = [] { return Single(300, 200, "map", [](Canvas& c) {
            // Rays fanning from the sun, which the map has at (712, 28), toward the lower left.
            for (int i = 0; i < 5; ++i) {
                // Angles from 2.2 to 2.72 radians lie between straight down and straight left, as
                // y grows downward.
                const float a = 2.2f + static_cast<float>(i) * 0.13f;
                const float spread = 0.03f + 0.01f * static_cast<float>(i % 2);
                // The sun's place seen from a picture whose corner lies at (289, 16) on the
                // screen: (423, 12), outside the 300 wide picture, so the rays enter at its right
                // edge.
                const Vec sun {712.0f - 289.0f, 28.0f - 16.0f};
                // A length of 520 is enough to cross the picture, since its farthest corner, the
                // lower left one, is about 463 from the sun.
                const ShapeRef ray = Polygon({sun, {sun.x + std::cos(a - spread) * 520, sun.y + std::sin(a - spread) * 520},
                                              {sun.x + std::cos(a + spread) * 520, sun.y + std::sin(a + spread) * 520}});
                c.FillGradient(ray, Palette::White.WithAlpha(0.3f), Palette::White.WithAlpha(0.0f));
            }
        }, CheckGrey); };
        t["IMAGE_MAP_MOUNTAINS"] = [] { return Single(178, 80, "map", [](Canvas& c) {
            const ShapeRef range = Polygon({{0, 80}, {0, 60}, {46, 14}, {72, 40}, {112, 4}, {160, 50}, {178, 40}, {178, 80}});
            c.Styled(range, Palette::SteelMid.Mix(Palette::Sky, 0.25f), 2.0f);
            // Snow on the two peaks. Each cap starts at its peak's point and is cut to the range,
            // so it can't stick out beyond the slopes.
            c.Fill(Intersect(range, Polygon({{112, 4}, {98, 18}, {106, 16}, {112, 22}, {119, 15}, {126, 18}})), Palette::White);
            c.Fill(Intersect(range, Polygon({{46, 14}, {34, 26}, {42, 24}, {47, 29}, {53, 23}, {58, 26}})), Palette::White);
            // Foothills that meet the grass of the map below the clip line.
            c.Fill(Union(Ellipse(40, 82, 70, 22), Ellipse(140, 80, 70, 20)), Palette::Grass.Mix(Palette::Sky, 0.2f));
            // A solid strip of plain grass along the bottom, so that the picture ends in the
            // colour of the land and not in the hills' paler tone.
            c.Fill(Box(0, 74, 178, 6), Palette::Grass);
        }); };
        const int cloudWidths[] = {120, 150, 180, 210, 240};
        // Each width gives a front cloud and a flatter back cloud, numbered from 1. The integer
        // divisions come out even for the listed widths, such as 150 to 60 and 50, and the same
        // expression sizes both picture and drawing.
        for (int i = 0; i < 5; ++i) {
            const int w = cloudWidths[i];
            t["IMAGE_MAP_CLOUD_FOREGROUND" + std::to_string(i + 1)] = [w] { return Single(w, w * 2 / 5, "map", [w](Canvas& c) { CloudShape(c, static_cast<float>(w), static_cast<float>(w * 2 / 5), true); }); };
            t["IMAGE_MAP_CLOUD_BACKGROUND" + std::to_string(i + 1)] = [w] { return Single(w, w / 3, "map", [w](Canvas& c) { CloudShape(c, static_cast<float>(w), static_cast<float>(w / 3), false); }); };
        }
        t["IMAGE_MAP_BILLBOARD"] = [] { return Single(200, 180, "map", Billboard); };
        // The bulb's centre is the middle of its 9 by 9 picture, matching how Billboard centres
        // the sockets; the glow reaches the picture's edges.
        t["IMAGE_MAP_BILLBOARD_LIGHT"] = [] { return Single(9, 9, "map", [](Canvas& c) {
            c.Fill(Circle(4.5f, 4.5f, 4.5f), Palette::Cheese.WithAlpha(0.45f));
            c.Fill(Circle(4.5f, 4.5f, 3.0f), Palette::Cheese.Lighter(0.1f));
            c.Fill(Circle(3.8f, 3.8f, 1.2f), Palette::White);
        }); };
        // The recipes keep these pointers and use them after the loop has ended, so the two signs
        // have to live as long as the table.
        for (const TitleSign* sign : {&BillboardTitleSign(), &DinerTitleSign()}) {
            for (int32_t word = 0; word < 3; ++word) {
                t[sign->words[word].resource] = [sign, word] {
                    // The word's rectangle on the screen gives both the picture's size and the
                    // origin for drawing. The lit word thus lands on the dark one that UnlitWords
                    // drew from the same sign.
                    const ScreenRect rect = SignPictureRect(*sign, word);
                    return Single(rect.w, rect.h, "map", [sign, word, rect](Canvas& c) {
                        SignWordLit(c, *sign, word, static_cast<float>(rect.x), static_cast<float>(rect.y));
                    });
                };
            }
        }
        for (const Site& site : Sites) {
            const std::string kind = site.kind;
            for (const bool shiny : {false, true}) {
                // The diner has no shabby entry, so the eight sites yield 15 pictures.
                if (kind == "DINER" && !shiny)
                    continue;
                // Taken from the look's own box, so the saloon becomes 129 by 99 renovated and 129
                // by 89 shabby.
                const int32_t w = static_cast<int32_t>(shiny ? site.w : site.dingyW);
                const int32_t h = static_cast<int32_t>(shiny ? site.h : site.dingyH);
                // The site is captured by value; its kind points to a string literal, which lives
                // for the whole program.
                t["IMAGE_MAP_" + kind + (shiny ? "_SHINY" : "_DINGY")] = [site, shiny, w, h] {
                    return Single(w, h, "map", [site, shiny](Canvas& c) { Restaurant(c, site, shiny); });
                };
            }
        }
        const std::pair<const char*, Paint> balloons[] = {
            {"GREEN", Palette::GoodGreen}, {"PURPLE", Palette::Onion.Darker(0.35f)}, {"RED", Palette::BadRed}, {"YELLOW", Palette::Gold},
        };
        for (const auto& [colourName, colour] : balloons) {
            const Paint paint = colour;
            // Three cels, as Balloon tells them apart: whole, bursting and shreds.
            t[std::string("IMAGE_MAP_BALLOON_") + colourName] = [paint] { return Strip(40, 60, 3, true, "map", [paint](Canvas& c, int32_t cel) { Balloon(c, cel, paint); }); };
        }
        // Four cels are needed here, because Waving moves its wave by a quarter turn per cel.
        t["IMAGE_MAP_FLAG_WHITE"] = [] { return Strip(32, 40, 4, true, "map", [](Canvas& c, int32_t cel) { Waving(c, cel, Palette::White); }); };
        t["IMAGE_MAP_FLAG_ORANGE"] = [] { return Strip(32, 40, 4, true, "map", [](Canvas& c, int32_t cel) { Waving(c, cel, Palette::Carrot); }); };
        struct AmbientSpec {
            // Used as the end of the picture's name and as the text Ambient branches on, so a
            // renamed kind needs its branch renamed too; otherwise it is drawn as a lantern.
            const char* kind;
            int w;
            int h;
            // Also passed to Ambient, which divides the loop by it. Some kinds count on their
            // number, such as DUST, whose sizes repeat every 3 cels.
            int cels;
        };
        const AmbientSpec ambients[] = {
            {"FISH", 40, 34, 8}, {"TIKI_FLAME", 16, 30, 6}, {"TIKI_PALM", 50, 60, 8}, {"CITY_LIGHTS", 110, 132, 4},
            {"CIRCUS_BALL", 24, 30, 8}, {"BOAT", 50, 34, 8}, {"LANTERN_BIG", 22, 30, 4}, {"LANTERN_MEDIUM", 18, 25, 4},
            {"LANTERN_SMALL", 14, 20, 4}, {"WAVE2", 40, 12, 10}, {"TUMBLEWEED", 24, 24, 8}, {"TUMBLEWEED_SHADOW", 28, 10, 1},
            {"DUST", 110, 80, 6},
        };
        for (const AmbientSpec& a : ambients) {
            // The copy is captured by value because the list is local to the function that builds
            // the table, while the recipes run later.
            const AmbientSpec copy = a;
            t[std::string("IMAGE_MAP_") + a.kind] = [copy] {
                return Strip(copy.w, copy.h, copy.cels, true, "map", [copy](Canvas& c, int32_t cel) {
                    Ambient(c, copy.kind, cel, copy.cels, static_cast<float>(copy.w), static_cast<float>(copy.h));
                });
            };
        }
        t["IMAGE_MAP_DIALOG"] = [] {
            // The check for clear corners guards what the map depends on: a filled corner would
            // take clicks meant for the map behind the dialog.
            return Single(static_cast<int32_t>(MapDialogWidth), static_cast<int32_t>(MapDialogHeight), "map", MapDialog, CheckClearCorners);
        };
        return t;
    }();
    return table;
}

} // namespace

// The index counts from 0 through all stages, 15 to each, so 15 is the first pip of stage 2 at
// (635, 314). It goes straight into the table and has to be in 0 to 119.
Vec MapPipCorner(int32_t index)
{
    return {static_cast<float>(PipCorners[index][0]), static_cast<float>(PipCorners[index][1])};
}

// The index is also the cel of the separator strip, 0 to 31, so corner and cel have to be taken
// with the same number.
Vec MapSeparatorCorner(int32_t index)
{
    return {static_cast<float>(SeparatorCorners[index][0]), static_cast<float>(SeparatorCorners[index][1])};
}

// Screen position of a bulb's top-left corner for an index from 0 to 37, without the billboard's
// own position taken off.
Vec MapBillboardLight(int32_t index)
{
    return {static_cast<float>(BillboardLights[index][0]), static_cast<float>(BillboardLights[index][1])};
}

// Stages count from 1 here, unlike the indices above: stage 3 is the saloon, at (378, 146)
// renovated and (378, 156) shabby. Each look has to be placed with its own corner, or the building
// would leave the ground line and its pip holes would miss the pips.
Vec MapRestaurantPlace(int32_t stage, bool shiny)
{
    const Site& site = Sites[stage - 1];
    return shiny ? Vec {site.x, site.y} : Vec {site.dingyX, site.dingyY};
}

// The one way from outside to the recipes in this table; the first call also builds the table. The
// result is that of the lookup by the full picture name.
bool FindMapRecipe(const std::string& name, ImageRecipe& recipe)
{
    return FindInTable(MapTable(), name, recipe);
}

} // namespace Vorn::datagen
