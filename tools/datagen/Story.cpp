// The story of the data set: a cook opens the Corner Diner with Chef-bot and goes on from
// restaurant to restaurant until visitors from space ask for a table. Its pictures are the game's
// own rooms with the game's figures on them, at the story dialog's panel size.
#include "tools/datagen/Story.h"

#include "tools/datagen/ArtKit.h"
#include "tools/datagen/LevelSet.h"

#include <cstdint>
#include <iterator>

namespace Vorn::datagen {

namespace {

constexpr int32_t PictureWidth = 480;
constexpr int32_t PictureHeight = 318;
// Where the story dialog hangs its clock hands over the office picture: their middles meet here.
constexpr float ClockX = 325.0f;
constexpr float ClockY = 41.0f;

// The room of a restaurant (1 to 8) at lunch, scaled to the panel's width with its floor cut off.
void Room(Canvas& c, int32_t restaurant)
{
    for (const DinerPicture& picture : DinerPictures()) {
        if (picture.name != DinerPictureName(restaurant, 1, 0))
            continue;
        const Canvas room = DrawRecipe(picture.recipe);
        c.DrawScaled(room, 0, -14, PictureWidth, PictureWidth * 600 / 800);
        return;
    }
}

// Chef-bot, the dialogs' little robot at figure size, waving with its left or right arm.
void ChefBot(Canvas& c, float cx, float top, float s, bool waveRight)
{
    const float dir = waveRight ? 1.0f : -1.0f;
    c.Styled(Capsule(cx + dir * 13 * s, 30 * s + top, cx + dir * 22 * s, 12 * s + top, 2.5f * s), Palette::SteelMid, 2.0f, false);
    c.Styled(Circle(cx + dir * 22 * s, 10 * s + top, 3.5f * s), Palette::SteelLight, 2.0f, false);
    c.Styled(RoundRect(cx - 10 * s, 30 * s + top, 20 * s, 15 * s, 5 * s), Palette::SteelLight, 2.5f);
    c.Styled(RoundRect(cx - 13 * s, 8 * s + top, 26 * s, 22 * s, 7 * s), Palette::SteelLight, 2.5f);
    c.Fill(RoundRect(cx - 9 * s, 13 * s + top, 18 * s, 11 * s, 4 * s), Palette::FloorDark);
    c.Fill(Circle(cx - 4 * s, 18.5f * s + top, 2 * s), Palette::Mint);
    c.Fill(Circle(cx + 4 * s, 18.5f * s + top, 2 * s), Palette::Mint);
    c.Styled(Capsule(cx, 8 * s + top, cx, 3 * s + top, 1 * s), Palette::SteelMid, 1.5f, false);
    c.Styled(Circle(cx, 3 * s + top, 2 * s), Palette::BadRed, 1.5f, false);
}

// The counter's front across the bottom of a picture.
void CounterFront(Canvas& c)
{
    c.Styled(Box(-4, 268, PictureWidth + 8, 60), Palette::CounterRed, 3.0f, false);
    c.Fill(Box(0, 268, PictureWidth, 6), Palette::Chrome);
}

struct Scene {
    const char* file;
    int32_t restaurant;
    // Customers standing in front of the counter, left to right (-1: none).
    int32_t guests[3];
    bool cheering;
};

// One picture a chapter: the next restaurant the cook opens, with two of its regulars.
const Scene Scenes[] = {
    {"corner_diner.png", 1, {9, 1, -1}, false},
    {"sunrise_cafe.png", 2, {15, 7, -1}, false},
    {"hilltop_trattoria.png", 3, {2, 10, -1}, false},
    {"boardwalk_shack.png", 4, {14, 17, -1}, false},
    {"alpine_lodge.png", 5, {4, 5, -1}, false},
    {"stadium_grill.png", 6, {12, 11, -1}, false},
    {"riverside_steakhouse.png", 7, {13, 8, -1}, false},
    {"orbit_diner.png", 8, {0, 19, 6}, false},
    {"grand_finale.png", 8, {9, 3, 16}, true},
};

void DrawScene(Canvas& c, const Scene& scene)
{
    Room(c, scene.restaurant);
    StoryCook(c, 150, 118, 0.9f, scene.cheering);
    ChefBot(c, 262, 150, 2.4f, true);
    CounterFront(c);
    const float places[3] = {70, 250, 410};
    for (int32_t i = 0; i < 3; ++i) {
        if (scene.guests[i] >= 0)
            StoryCustomer(c, scene.guests[i], places[i] + (i == 1 ? 40 : 0), 250, 0.75f, scene.cheering);
    }
}

// The cook's office behind the kitchen at night: a desk under the lamp, the window, and the wall
// clock whose hands the story dialog draws.
void Office(Canvas& c)
{
    c.Fill(Box(0, 0, PictureWidth, PictureHeight), Palette::Mint.Darker(0.35f));
    c.Fill(Box(0, 220, PictureWidth, PictureHeight - 220), Palette::Crust.Darker(0.1f));
    c.Styled(RoundRect(26, 30, 150, 110, 6), Palette::Chrome, 3.0f, false);
    c.Fill(Box(32, 36, 138, 98), Palette::DeepSky.Darker(0.45f));
    for (const Vec star : {Vec {50, 52}, Vec {92, 70}, Vec {140, 48}, Vec {120, 104}, Vec {64, 112}})
        c.Fill(Circle(star.x, star.y, 2), Palette::Cream);
    c.Styled(Circle(150, 58, 11), Palette::Cream, 2.0f, false);
    c.Fill(Box(99, 36, 4, 98), Palette::Chrome);
    c.Styled(Circle(ClockX, ClockY, 30), Palette::Cream, 3.0f);
    for (int32_t hour = 0; hour < 12; ++hour) {
        const ShapeRef tick = Box(ClockX - 1.5f, ClockY - 27, 3, 6);
        c.Fill(Rotate(tick, static_cast<float>(hour) * 3.14159265f / 6.0f, ClockX, ClockY), Palette::Ink);
    }
    c.Styled(Box(214, 112, 86, 64), Palette::Cream, 2.0f, false);
    for (int32_t row = 0; row < 4; ++row)
        c.Fill(Box(224, 124 + static_cast<float>(row) * 12, 66, 3), Palette::Ink.WithAlpha(0.5f));
    StoryCook(c, 120, 150, 0.9f, false);
    ChefBot(c, 390, 150, 2.4f, false);
    c.Styled(RoundRect(40, 236, 420, 30, 6), Palette::Crust, 3.0f);
    c.Styled(Box(60, 262, 22, 60), Palette::Crust.Darker(0.2f), 3.0f, false);
    c.Styled(Box(418, 262, 22, 60), Palette::Crust.Darker(0.2f), 3.0f, false);
    c.Styled(RoundRect(300, 214, 60, 24, 4), Palette::Cream, 2.0f, false);
    c.Styled(Capsule(330, 214, 330, 196, 3), Palette::Gold, 2.0f, false);
}

ImageRecipe Picture(std::function<void(Canvas&)> draw)
{
    return Single(PictureWidth, PictureHeight, "story", std::move(draw), CheckOpaque);
}

// One panel of the story file. The panel's own text comes first; its attributes lay it out as
// a caption (or, with type="Bubble", as a bubble). A panel always has a text of its own, since a
// panel without one loses its picture. A second caption is a Text or Bubble element.
struct Caption {
    const char* element;
    const char* attributes;
    const char* text;
};

struct PanelText {
    const char* image;
    const char* attributes;
    const char* text;
    Caption caption;
};

const Caption NoCaption = {nullptr, nullptr, nullptr};

// Bubbles are laid out in the picture's coordinates; "px1" puts the tail under the speaker.
const PanelText Chapter0[] = {
    {"corner_diner.png", "tint=\"true\"", "Mia has cooked for her friends all her life. Today she opens a restaurant of her own: the Corner Diner.",
     {"Bubble", "x=\"240\" y=\"76\" width=\"220\" px1=\"300\"", "Chef-bot reporting for duty! The toaster is warm and the counter shines."}},
    {"chefbot_office.png", "valign=\"1\" tint=\"true\"", "That night, in the little office behind the kitchen, Chef-bot has a plan.",
     {"Bubble", "x=\"236\" y=\"150\" width=\"200\" px1=\"390\" valign=\"1\"", "First the Corner Diner. Then every town on the map!"}},
    {"chefbot_office.png", "valign=\"1\" tint=\"true\"", "Mia laughs. One restaurant at a time. The first guests come at breakfast.",
     {"Bubble", "x=\"30\" y=\"60\" width=\"190\" px1=\"110\" valign=\"1\"", "To bed, Chef-bot. Tomorrow we cook!"}},
};

struct ChapterText {
    const char* image;
    const char* opening;
    const char* guest;
    const char* closing;
};

// Chapters 1 to 7: the restaurant just finished gets a new manager, the next one opens.
const ChapterText Chapters[] = {
    {"sunrise_cafe.png", "The Corner Diner is the talk of the town. Down on the boardwalk, a sleepy cafe needs a cook for its breakfast crowd.",
     "Is it true you can make pancakes in under a minute?", "Mia leaves the diner to her best waiter and packs her whisk."},
    {"hilltop_trattoria.png", "Word of the Boardwalk Cafe climbs the hill, where an old saloon has not served a meal in years.",
     "We came up the hill for the view. We stay for the food!", "Chef-bot polishes every table twice before the first guests arrive."},
    {"boardwalk_shack.png", "Downtown, a little deli is waiting for someone who can keep up with the lunch crowd.",
     "Fries and a shake, and quick: my lunch break is nearly over!", "Taxis honking, music on every corner: Mia loves the city."},
    {"alpine_lodge.png", "The circus stays in town for the winter. The Circus Canteen wants hot food for cold acrobats.",
     "Something warm, please. I juggled all day in the snow.", "Chef-bot learns to thaw its antenna by the oven."},
    {"stadium_grill.png", "Big game tonight! The Stadium Bar needs a kitchen that never stops.",
     "Three burgers before the second half starts, please!", "Forty thousand fans, and not one of them leaves hungry."},
    {"riverside_steakhouse.png", "On the beach, a grill in a little hut asks for the cook everyone is talking about.",
     "I hear your cooking is a champion's meal.", "The torches are lit, the sea is calm, and the grill is hot."},
    {"orbit_diner.png", "The last restaurant on the map is the strangest: the Star Pagoda, under a sky full of stars.",
     "Your fries can be smelled from the moon. We checked.", "Mia looks up at the stars and wonders who else is hungry out there."},
};

// The closing scene draws bubbles only, so its panels speak through their own bubbles.
const PanelText Chapter8[] = {
    {"grand_finale.png", "tint=\"true\"", "Eight restaurants, one cook and a robot that never sleeps. The whole land comes to celebrate.",
     {"Bubble", "x=\"250\" y=\"80\" width=\"210\" px1=\"290\"", "To Mia, the best cook in the land!"}},
    {"!aliens", "type=\"Bubble\" x=\"30\" y=\"200\" width=\"240\" px1=\"110\" py=\"-1\"",
     "Greetings, cook. We have tasted your fries from orbit.", NoCaption},
    {"!aliens", "type=\"Bubble\" x=\"250\" y=\"210\" width=\"270\" px1=\"364\" py=\"-1\"",
     "Our planet has no restaurant at all. Would you open one for us?", NoCaption},
    {"!aliens", "type=\"Bubble\" x=\"110\" y=\"240\" width=\"340\"",
     "Mia smiles and ties her apron. Chef-bot is already packing the toaster.", NoCaption},
};

std::string Escape(const char* text)
{
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '&')
            out += "&amp;";
        else if (*p == '<')
            out += "&lt;";
        else
            out += *p;
    }
    return out;
}

void AppendPanel(std::string& out, const PanelText& panel)
{
    out += "  <Panel image=\"";
    out += panel.image;
    out += "\"";
    if (panel.attributes[0] != '\0')
        out += std::string(" ") + panel.attributes;
    out += ">" + Escape(panel.text) + "\n";
    if (panel.caption.element != nullptr)
        out += std::string("    <") + panel.caption.element + " " + panel.caption.attributes + ">" + Escape(panel.caption.text) +
               "</" + panel.caption.element + ">\n";
    out += "  </Panel>\n";
}

} // namespace

std::vector<DinerPicture> StoryPictures()
{
    std::vector<DinerPicture> pictures;
    for (const Scene& scene : Scenes)
        pictures.push_back({scene.file, Picture([&scene](Canvas& c) { DrawScene(c, scene); })});
    pictures.push_back({"chefbot_office.png", Picture(Office)});
    return pictures;
}

std::string StoryFileText()
{
    std::string out = "<!-- The story, one Story element a chapter: 0 before the first level, 1 to 7 after each "
                      "restaurant, 8 the ending. -->\n";
    out += "<Story>\n";
    for (const PanelText& panel : Chapter0)
        AppendPanel(out, panel);
    out += "</Story>\n";
    for (const ChapterText& chapter : Chapters) {
        out += "<Story>\n";
        AppendPanel(out, {chapter.image, "tint=\"true\"", chapter.opening,
                          {"Bubble", "x=\"20\" y=\"110\" width=\"200\" px1=\"80\" valign=\"1\"", chapter.guest}});
        AppendPanel(out, {chapter.image, "valign=\"1\" tint=\"true\"", chapter.closing, NoCaption});
        out += "</Story>\n";
    }
    out += "<Story>\n";
    for (const PanelText& panel : Chapter8)
        AppendPanel(out, panel);
    out += "</Story>\n";
    return out;
}

} // namespace Vorn::datagen
