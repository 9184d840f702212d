// Screens and their parts: the help pages, the mode screen, the hall of fame, the story bubbles
// and clock, the story's end in space, the trophies with their badges and flair, and the level
// screens' backgrounds.
#include "tools/datagen/ArtKit.h"

#include <cmath>
#include <string>

namespace Vorn::datagen {

namespace {

// A room-like backdrop: banded wall, a counter and a checked floor.
void Backdrop(Canvas& c, const Paint& wall, const Paint& accent, float w, float h)
{
    for (int band = 0; band < 4; ++band)
        c.Fill(Box(0, h * 0.7f * static_cast<float>(band) / 4.0f, w, h * 0.7f / 4.0f + 1), wall.Lighter(0.03f * static_cast<float>(band)));
    c.Fill(Box(0, h * 0.7f, w, h * 0.3f), Palette::FloorLight);
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < static_cast<int>(w / 30) + 1; ++col) {
            if ((row + col) % 2 == 0)
                c.Fill(Box(static_cast<float>(col) * 30, h * 0.7f + static_cast<float>(row) * 30, 30, 30), Palette::FloorDark.Lighter(0.1f));
        }
    }
    c.Fill(Box(0, h * 0.7f - 6, w, 10), accent);
}

// The help's customer at the counter, the order in a bubble over her and the stars of her
// patience under it, as the board shows them; the help draws it in the page's lower left corner,
// beside the words about orders and stars.
constexpr int32_t OrderPictureWidth = 180;
constexpr int32_t OrderPictureHeight = 196;

void OrderBubble(Canvas& c)
{
    StoryCustomer(c, 1, 52, 148, 0.62f, StoryPose::Rest);
    c.Styled(Box(-4, 184, 190, 16), Palette::CounterRed, 2.5f, false);
    c.Fill(Box(0, 184, 180, 4), Palette::Chrome);
    c.Styled(Union(RoundRect(40, 4, 136, 74, 22), Polygon({{58, 70}, {80, 70}, {60, 96}})), Palette::White, 3.0f, false);
    PlaceFood(c, "LargeFries", 86, 68, 0.8f);
    PlaceFood(c, "SmallCola", 138, 68, 0.8f);
    ImageRecipe star;
    if (FindImageRecipe("IMAGE_PATIENCE_STAR", star)) {
        const Canvas picture = DrawRecipe(star);
        for (int32_t i = 0; i < 5; ++i)
            c.Draw(picture, 84 + i * 18, 84);
    }
}

// The mode screen's title signs: a board whose two words light up by themselves. The code lays
// the lit words at fixed places over the board, which stands where its string's "x" and "y" say.
struct ModeSignWord {
    const char* text;
    float x;
    float y;
    float w;
    float h;
};

struct ModeSignLayout {
    float x;
    float y;
    float w;
    float h;
    ModeSignWord words[2];
};

constexpr float SignOutline = 2.0f;
constexpr ModeSignLayout ChallengeSign = {120, 6, 540, 96, {{"CHALLENGE", 140, 13, 300, 74}, {"MODE", 451, 18, 190, 64}}};
constexpr ModeSignLayout RelaxSign = {174, 6, 430, 96, {{"RELAX", 194, 16, 190, 66}, {"MODE", 394, 16, 190, 66}}};

int32_t Px(float size)
{
    return static_cast<int32_t>(size);
}

void ModeSign(Canvas& c, const ModeSignLayout& sign, const Paint& board)
{
    Panel(c, board, Palette::Ink, 3.0f, 18.0f);
    // The dark letters match the lit ones, which keep their glow inside the word's box.
    for (const ModeSignWord& word : sign.words) {
        const float glow = LitWordGlow(word.h);
        UnlitWord(c, word.text, word.x - sign.x + glow, word.y - sign.y, word.w - 2 * glow, word.h, SignOutline);
    }
}

// Where each trophy shape's axis and the top of its body lie in its picture. The game places the
// decorations at fixed offsets from the shape's top-left corner and each decoration is drawn
// centred in its picture, so the axis follows from the Crown's offset (x + 28) and the body's top
// from the Big Star's (y + 5).
struct TrophyFrame {
    float axis;
    float top;
};

constexpr int32_t TrophyHeight = 115;
constexpr TrophyFrame TrophyFrames[7] = {{65, 0}, {55, 5}, {58, 18}, {38, 3}, {50, 18}, {69, 7}, {46, 6}};

void TrophyShape(Canvas& c, int32_t shape, const Paint& fill, bool cutout)
{
    // Standing on the bottom row, centred on the shape's axis, the body from its top down. The
    // base's outline grows 3 pixels past its shape, so the base ends 3 rows above the picture's
    // last: the outline is that last row, not cut off below it.
    const TrophyFrame frame = TrophyFrames[shape];
    const float a = frame.axis;
    const float t = frame.top;
    constexpr float Outline = 3.0f;
    constexpr float BaseHeight = 15.0f;
    const float baseTop = static_cast<float>(TrophyHeight) - Outline - BaseHeight;
    std::vector<ShapeRef> parts {RoundRect(a - 30, baseTop, 60, BaseHeight, 4), Box(a - 7, 75, 14, baseTop - 72)};
    switch (shape) {
    case 0:
        parts.push_back(Polygon({{a - 40, t + 8}, {a + 40, t + 8}, {a + 26, 60}, {a, 78}, {a - 26, 60}}));
        parts.push_back(Ring(a - 40, t + 26, 14, 8));
        parts.push_back(Ring(a + 40, t + 26, 14, 8));
        break;
    case 1:
        parts.push_back(Circle(a, t + 38, 36));
        break;
    case 2:
        parts.push_back(Star(a, t + 31, 34, 15, 5));
        break;
    case 3:
        parts.push_back(Polygon({{a, t + 1}, {a + 32, 40}, {a, 78}, {a - 32, 40}}));
        break;
    case 4:
        parts.push_back(RoundRect(a - 35, t + 2, 70, 76 - t, 16));
        break;
    case 5:
        parts.push_back(Union(Ellipse(a, t + 30, 60, 24), Polygon({{a - 60, t + 30}, {a + 60, t + 30}, {a, 78}})));
        break;
    default:
        parts.push_back(Union(Ellipse(a, 50, 30, 28), Polygon({{a - 30, 40}, {a, t}, {a + 30, 40}})));
        break;
    }
    const ShapeRef trophy = Union(parts);
    // The fame screen stands a silhouette 10 pixels higher than a trophy, above its description
    // and inside its frame, so the silhouette is smaller, on the same bottom row and axis. It has
    // no outline, so its base reaches down to that row.
    if (cutout)
        c.Fill(Scale(Offset(trophy, 0, Outline), 0.8f, 0.8f, a, static_cast<float>(TrophyHeight)), Palette::FloorDark.WithAlpha(0.5f));
    else
        c.Styled(trophy, fill, Outline);
}

void Flair(Canvas& c, const std::string& kind, float w, float h)
{
    // Each decoration is centred in its picture, which the game centres on the shape's axis.
    const float cx = w / 2;
    if (kind == "BIGSTAR") {
        StyledStar(c, cx, h / 2, h / 2 - 4, Palette::Gold, 2.5f);
    } else if (kind == "THREESTARS") {
        for (int i = -1; i <= 1; ++i)
            StyledStar(c, cx + 40.0f * static_cast<float>(i), i == 0 ? 15.0f : 21.0f, 13.0f, Palette::Gold, 2.0f);
    } else if (kind == "CROWN") {
        c.Styled(Polygon({{4, h - 4}, {4, h * 0.3f}, {w * 0.27f, h * 0.6f}, {cx, 4}, {w * 0.73f, h * 0.6f}, {w - 4, h * 0.3f},
                          {w - 4, h - 4}}),
                 Palette::Gold, 2.5f);
    } else if (kind == "RIBBON" || kind == "BIGRIBBON") {
        // A banner behind the shape whose forked ends show on both sides.
        const float end = kind == "RIBBON" ? 26.0f : 34.0f;
        for (const float side : {-1.0f, 1.0f}) {
            const float outer = cx + side * (cx - 3);
            const float inner = cx + side * (cx - end);
            c.Styled(Polygon({{inner, 4}, {outer, 4}, {outer - side * 10, h / 2}, {outer, h - 4}, {inner, h - 4}}),
                     Palette::CounterRed, 2.5f);
        }
        c.Styled(Box(cx - (cx - end) - 4, 8, 2 * (cx - end) + 8, h - 16), Palette::CounterRed, 2.5f);
    } else if (kind == "HORSESHOE") {
        c.Styled(Subtract(Ring(cx, cx, cx - 4, cx - 16), Box(0, cx, w, h)), Palette::Gold, 2.5f);
        for (const float side : {-1.0f, 1.0f})
            c.Styled(RoundRect(cx + side * (cx - 10) - 6, cx - 2, 12, h - cx - 2, 4), Palette::Gold, 2.5f);
    } else if (kind == "RING") {
        c.Styled(Subtract(Ellipse(cx, h / 2, cx - 3, h / 2 - 3), Ellipse(cx, h / 2, cx - 12, h / 2 - 12)), Palette::Gold, 2.5f);
    } else if (kind == "LAUREL") {
        // Two branches of leaves up both sides.
        for (int i = 0; i < 7; ++i) {
            const float f = static_cast<float>(i) / 6.0f;
            const float y = h - 8 - f * (h - 16);
            const float x = (cx - 8) * (0.55f + 0.45f * std::sin(Pi * (0.25f + 0.5f * f)));
            for (const float side : {-1.0f, 1.0f})
                c.Styled(Rotate(Ellipse(cx + side * x, y, 9, 4.5f), side * (0.6f - f), cx + side * x, y), Palette::GoodGreen, 1.5f,
                         false);
        }
    } else {
        // Wings on both sides: birds, wide birds and butterflies.
        const bool butterfly = kind == "BUTTERFLYWINGS";
        for (const float side : {-1.0f, 1.0f}) {
            const float tip = cx + side * (cx - 3);
            if (butterfly) {
                c.Styled(Union(Ellipse(cx + side * (cx - 22), h * 0.35f, 19, 16), Ellipse(cx + side * (cx - 26), h * 0.75f, 13, 11)),
                         Palette::Gold, 2.5f);
            } else {
                c.Styled(Polygon({{cx + side * (cx - 40), h - 6}, {tip, 4}, {cx + side * (cx - 14), h * 0.45f},
                                  {cx + side * (cx - 24), h * 0.55f}, {cx + side * (cx - 30), h * 0.75f}}),
                         Palette::Gold, 2.5f);
            }
        }
    }
}

// A relax badge: a rosette with its number and two ribbon tails. The results page writes the
// badge's amount across the tails (its line lies 64 to 83 rows below the picture's top), the mode
// screen under them, so the tails reach down to hold the amount.
constexpr int32_t BadgeWidth = 96;
constexpr int32_t BadgeHeight = 84;

void TrophyBadge(Canvas& c, int32_t number)
{
    static const Paint Colours[] = {Palette::CounterRed, Palette::Teal, Palette::Gold, Palette::DeepSky, Palette::GoodGreen};
    const Paint colour = Colours[number % 5];
    const float cx = BadgeWidth / 2.0f;
    const Paint ribbon = colour.Darker(0.2f);
    c.Styled(Polygon({{cx - 8, 44}, {cx - 34, 82}, {cx - 24, 76}, {cx - 16, 83}, {cx + 2, 50}}), ribbon, 2.5f, false);
    c.Styled(Polygon({{cx + 8, 44}, {cx + 34, 82}, {cx + 24, 76}, {cx + 16, 83}, {cx - 2, 50}}), ribbon, 2.5f, false);
    c.Styled(Star(cx, 34, 31, 27, 14), colour, 2.5f, false);
    c.Styled(Circle(cx, 34, 21), Palette::Cream, 2.0f, false);
    TextStyle style;
    style.pixelSize = 22;
    style.fill = Palette::Ink;
    c.TextCentred(std::to_string(number + 1), cx, 34, style);
}

void Space(Canvas& c)
{
    c.Fill(Box(0, 0, 400, 300), Palette::FloorDark.Darker(0.1f));
    Random random("space");
    for (int i = 0; i < 90; ++i) {
        // Stars wrap at the sides so that the strip tiles.
        const float x = random.Range(0, 400);
        const float y = random.Range(0, 300);
        const float r = random.Range(0.6f, 1.8f);
        for (const float shift : {-400.0f, 0.0f, 400.0f})
            c.Fill(Circle(x + shift, y, r), Palette::White.WithAlpha(random.Range(0.5f, 1.0f)));
    }
}

// The closing scene's eye strips: their cel size, and a pair of eyes opened by that share.
constexpr int32_t EyeStripWidth = 40;
constexpr int32_t EyeStripHeight = 20;

void AlienEyes(Canvas& c, float cx, float cy, float w, float h, float open)
{
    for (const float side : {-1.0f, 1.0f})
        c.Fill(Ellipse(cx + side * w * 0.22f, cy, w * 0.14f, h * 0.35f * open + 1), Palette::Ink);
}

void Saucer(Canvas& c, bool windowOnly)
{
    const ShapeRef window = Ellipse(280, 150, 170, 100);
    if (windowOnly) {
        c.Fill(Subtract(Grow(window, 10), window), Palette::SteelMid);
        return;
    }
    c.Fill(Subtract(Box(0, 0, 560, 360), window), Palette::SteelDark);
    c.Fill(Subtract(Grow(window, 12), window), Palette::SteelLight);
    for (int i = 0; i < 8; ++i)
        c.Fill(Circle(40 + static_cast<float>(i) * 68, 330, 7), Palette::Gold);
    // The crew, whose blinking eyes the story's closing scene lays over their faces: the middles
    // of the three eye strips.
    const Vec eyes[] = {{90, 113}, {227, 129}, {364, 119}};
    for (const Vec& at : eyes) {
        c.Styled(RoundRect(at.x - 36, at.y + 30, 72, 130, 28), Palette::DeepSky, 3.0f);
        c.Styled(Ellipse(at.x, at.y + 6, 30, 36), Palette::Lettuce.Lighter(0.08f), 3.0f);
        for (const float side : {-1.0f, 1.0f}) {
            c.Fill(Capsule(at.x + side * 10, at.y - 26, at.x + side * 18, at.y - 46, 1.5f), Palette::Lettuce);
            c.Styled(Circle(at.x + side * 18, at.y - 48, 4), Palette::Gold, 1.5f, false);
        }
        c.Fill(Ellipse(at.x, at.y + 24, 9, 3), Palette::TrimRed);
        // Open eyes, as the strip's first cel has them: the strips show only while they blink.
        AlienEyes(c, at.x, at.y, EyeStripWidth, EyeStripHeight, 1.0f);
    }
}

void AlienFeature(Canvas& c, int32_t cel, bool eyes, float w, float h)
{
    if (eyes) {
        // The face's own skin under the eyes covers the open eyes painted on the face.
        c.Fill(Ellipse(w / 2, h / 2, w * 0.48f, h * 0.48f), Palette::Lettuce.Lighter(0.08f));
        AlienEyes(c, w / 2, h / 2, w, h, cel == 1 ? 0.2f : cel == 2 ? 0.6f : 1.0f);
    } else {
        const float open = static_cast<float>(cel % 3) / 2.0f;
        c.Fill(Ellipse(w / 2, h / 2, w * 0.3f, h * 0.1f + h * 0.3f * open), Palette::TrimRed);
    }
}

void CreditAliens(Canvas& c, int32_t variant)
{
    for (int i = 0; i < 3; ++i) {
        const float cx = 40.0f + static_cast<float>(i) * 60.0f;
        const float cy = 80.0f + (variant == 1 && i == 1 ? -10.0f : 0.0f);
        c.Styled(Ellipse(cx, cy, 24, 30), Palette::Lettuce.Lighter(0.08f), 3.0f);
        c.Fill(Ellipse(cx - 8, cy - 6, 5, 8), Palette::Ink);
        c.Fill(Ellipse(cx + 8, cy - 6, 5, 8), Palette::Ink);
        c.Fill(Capsule(cx, cy - 30, cx + static_cast<float>(i - 1) * 6.0f, cy - 46, 1.5f), Palette::Lettuce);
        c.Styled(Circle(cx + (static_cast<float>(i) - 1) * 6.0f, cy - 48, 4), Palette::Gold, 1.5f, false);
    }
}

// The backgrounds behind the level screens, two halves each, in three colour themes.
void LevelBackground(Canvas& c, int32_t theme, bool lower)
{
    // The pages write in pale grey (0xDCDCDB and lighter: the item chooser's heading, the
    // description, the captions): each wall is dark enough that they read at a contrast of 4.5 or
    // more on its lightest band.
    static const Paint Walls[] = {Palette::CounterRed.Darker(0.2f), Palette::Teal.Darker(0.28f), Palette::DeepSky.Darker(0.35f)};
    const Paint wall = Walls[theme];
    if (!lower) {
        for (int band = 0; band < 4; ++band)
            c.Fill(Box(0, static_cast<float>(band) * 75, 800, 76), wall.Lighter(0.04f * static_cast<float>(3 - band)));
        // The pages write their title, goal and best boxes, description, item chooser heading
        // and portrait captions anywhere down this picture, as far as their contents reach: it
        // stays plain bands, with no pattern under the words. Along the top runs a dark marquee
        // for the light title and values. The goal and best boxes' red labels (baseline 37) stand
        // on light panels that the pages draw with them, so the marquee keeps no box of its own
        // that would stand empty where a page shows no label; their values and the rating's stars
        // sit on the dark band below them, down to y 60 with their commas; the subtitle under the
        // band starts below it.
        c.Fill(Box(0, 8, 800, 55), Palette::FloorDark);
        c.Fill(Box(0, 8, 800, 3), Palette::Chrome);
        c.Fill(Box(0, 60, 800, 3), Palette::Chrome);
        return;
    }
    c.Fill(Box(0, 0, 800, 300), wall);
    c.Fill(Box(0, 200, 800, 100), Palette::FloorLight);
    for (int col = 0; col < 27; ++col)
        for (int row = 0; row < 4; ++row)
            if ((row + col) % 2 == 0)
                c.Fill(Box(static_cast<float>(col) * 30, 200 + static_cast<float>(row) * 25, 30, 25), Palette::FloorDark.Lighter(0.1f));
    c.Fill(Box(0, 190, 800, 12), Palette::Chrome);
}

void Tab(Canvas& c, int32_t index)
{
    static const Paint Colours[] = {Palette::PanelFill.Darker(0.15f), Palette::CounterRed, Palette::Teal, Palette::Gold, Palette::DeepSky};
    c.Styled(Union(RoundRect(3, 3, 154, 50, 14), Box(3, 30, 154, 18)), Colours[index], 2.5f, false);
}

void Burst(Canvas& c)
{
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * Pi / 8.0f;
        c.Fill(Polygon({{80, 80}, {80 + std::cos(a - 0.1f) * 78, 80 + std::sin(a - 0.1f) * 78}, {80 + std::cos(a + 0.1f) * 78, 80 + std::sin(a + 0.1f) * 78}}),
               Palette::Gold.WithAlpha(0.45f));
    }
}

const RecipeTable& SceneTable()
{
    static const RecipeTable table = [] {
        RecipeTable t;
        t["IMAGE_HELP_ORDERBUBBLE"] = [] { return Single(OrderPictureWidth, OrderPictureHeight, "help", OrderBubble); };
        t["IMAGE_MODE_BACKGROUND"] = [] { return Single(800, 600, "screens", [](Canvas& c) {
            Backdrop(c, Palette::Teal, Palette::CounterRed, 800, 600);
            // The Relax page writes its money and customers served in dark ink from y 166 to 226,
            // its served icon among them, and nothing between them and its sign: a light band
            // holds that line alone. The Challenge page's cards cover it.
            c.Fill(RoundRect(64, 166, 672, 62, 16), Palette::Cream);
            // The Relax page's radio lists and their dark labels stand on this light panel.
            c.Fill(RoundRect(50, 225, 480, 300, 20), Palette::Cream);
        }, CheckOpaque); };
        t["IMAGE_MODE_CHECKER_SEPARATOR"] = [] { return Single(714, 12, "screens", [](Canvas& c) {
            for (int i = 0; i < 119; ++i)
                c.Fill(Box(static_cast<float>(i) * 6, i % 2 == 0 ? 0.0f : 6.0f, 6, 6), Palette::FloorDark);
        }); };
        t["IMAGE_MODE_SERVED_ICON_BIG"] = [] { return Single(48, 48, "icons", [](Canvas& c) {
            c.Styled(Ellipse(24, 34, 20, 8), Palette::Plate, 2.0f, false);
            c.Styled(Intersect(Ellipse(24, 28, 16, 14), Box(0, 0, 48, 30)), Palette::SteelLight, 2.0f);
        }); };
        t["IMAGE_MODE_CHALLENGE"] = [] { return Single(Px(ChallengeSign.w), Px(ChallengeSign.h), "screens", [](Canvas& c) { ModeSign(c, ChallengeSign, Palette::TrimRed); }); };
        t["IMAGE_MODE_RELAX"] = [] { return Single(Px(RelaxSign.w), Px(RelaxSign.h), "screens", [](Canvas& c) { ModeSign(c, RelaxSign, Palette::Teal.Darker(0.2f)); }); };
        const char* const litNames[2][2] = {{"IMAGE_MODE_CHALLENGE_ON", "IMAGE_MODE_CHALLENGEMODE_ON"}, {"IMAGE_MODE_RELAX_ON", "IMAGE_MODE_RELAXMODE_ON"}};
        for (size_t sign = 0; sign < 2; ++sign) {
            for (size_t i = 0; i < 2; ++i) {
                const ModeSignWord& word = (sign == 0 ? ChallengeSign : RelaxSign).words[i];
                t[litNames[sign][i]] = [&word] { return Single(Px(word.w), Px(word.h), "screens", [&word](Canvas& c) { LitWord(c, word.text, SignOutline); }); };
            }
        }
        t["IMAGE_MODE_RELAX_PANEL"] = [] { return Single(180, 300, "screens", [](Canvas& c) { Panel(c, Palette::PanelFill, Palette::Teal, 3.0f, 18.0f); }); };
        t["IMAGE_FAME_BACKGROUND"] = [] { return Single(800, 600, "screens", [](Canvas& c) {
            Backdrop(c, Palette::TrimRed, Palette::Gold, 800, 600);
            c.Fill(RoundRect(20, 180, 760, 360, 20), Palette::PanelFill);
            // The line the screen writes at the bottom (the trophy count, a trophy's text) brings
            // its own light bar: a bar here would stand empty on the pages without a line.
        }, CheckOpaque); };
        // Each word's picture ends where the fame screen puts the next word: HALL at x 165, OF at 322,
        // FAME at 408.
        t["IMAGE_FAME_SIGN_HALL"] = [] { return Single(150, 70, "fame", [](Canvas& c) { BakedWord(c, "HALL", 75, 35, 140, 48); }); };
        t["IMAGE_FAME_SIGN_OF"] = [] { return Single(84, 70, "fame", [](Canvas& c) { BakedWord(c, "OF", 42, 35, 76, 48); }); };
        t["IMAGE_FAME_SIGN_FAME"] = [] { return Single(220, 70, "fame", [](Canvas& c) { BakedWord(c, "FAME", 110, 35, 200, 48); }); };
        t["IMAGE_FAME_TAB_BACK"] = [] { return Single(160, 48, "fame", [](Canvas& c) { Tab(c, 0); }); };
        for (int32_t i = 1; i <= 4; ++i)
            t["IMAGE_FAME_TAB_FRONT" + std::to_string(i)] = [i] { return Single(160, 48, "fame", [i](Canvas& c) { Tab(c, i); }); };
        for (int32_t shape = 0; shape < 7; ++shape) {
            const int32_t shapeWidth = static_cast<int32_t>(2 * TrophyFrames[shape].axis);
            t["IMAGE_FAME_TROPHY" + std::to_string(shape + 1) + "_CUTOUT"] = [shape, shapeWidth] { return Single(shapeWidth, TrophyHeight, "fame", [shape](Canvas& c) { TrophyShape(c, shape, Palette::Gold, true); }); };
            t["IMAGE_TROPHY_TROPHY" + std::to_string(shape + 1)] = [shape, shapeWidth] { return Single(shapeWidth, TrophyHeight, "trophy", [shape](Canvas& c) { TrophyShape(c, shape, Palette::Gold, false); }); };
        }
        t["IMAGE_FAME_TROPHY_BORDER_SELECT"] = [] { return Single(168, 170, "fame", [](Canvas& c) {
            c.Fill(Subtract(RoundRect(0, 0, 168, 170, 16), RoundRect(6, 6, 156, 158, 12)), Palette::Gold);
        }); };
        // Every slot of the trophy page stands in this frame, earned or not (the starburst and the
        // trophy in its colours mark an earned one), so it is a plain frame that claims nothing.
        // The page stacks its two rows 4 pixels closer than the picture is high: the frame keeps 3
        // clear rows above and below, so that the rows stand apart.
        t["IMAGE_FAME_TROPHY_BORDER_COMPLETE"] = [] { return Single(168, 170, "fame", [](Canvas& c) {
            c.Fill(Subtract(RoundRect(0, 3, 168, 164, 16), RoundRect(6, 9, 156, 152, 12)), Palette::Chocolate.Lighter(0.35f));
        }); };
        t["IMAGE_FAME_TROPHY_STARBURST"] = [] { return Single(160, 160, "fame", Burst); };
        for (int32_t i = 0; i < 10; ++i)
            t["IMAGE_TROPHY_BADGE" + std::to_string(i + 1)] = [i] { return Single(BadgeWidth, BadgeHeight, "trophy", [i](Canvas& c) { TrophyBadge(c, i); }); };
        const std::pair<const char*, std::pair<int, int>> flairs[] = {
            // Widths that centre each decoration on the shapes' axes at the game's offsets.
            {"BIGRIBBON", {166, 40}}, {"BIGSTAR", {90, 60}}, {"BIRDWINGS", {134, 60}}, {"BIRDWINGSWIDE", {146, 56}},
            {"BUTTERFLYWINGS", {136, 56}}, {"CROWN", {56, 40}}, {"HORSESHOE", {116, 90}}, {"LAUREL", {144, 80}},
            {"RIBBON", {142, 34}}, {"RING", {108, 84}}, {"THREESTARS", {108, 36}},
        };
        for (const auto& [kind, size] : flairs) {
            const std::string k = kind;
            const int w = size.first;
            const int h = size.second;
            t["IMAGE_TROPHY_" + k] = [k, w, h] { return Single(w, h, "trophy", [k, w, h](Canvas& c) { Flair(c, k, static_cast<float>(w), static_cast<float>(h)); }); };
        }
        t["IMAGE_STORY_SPEECHBUBBLE"] = [] { return Single(60, 60, "story", [](Canvas& c) { Panel(c, Palette::White, Palette::Ink, 3.0f, 14.0f); }, CheckNinePart); };
        t["IMAGE_STORY_SPEECHBUBBLE_POINTER_DOWN"] = [] { return Single(30, 24, "story", [](Canvas& c) {
            c.Fill(Polygon({{0, 0}, {30, 0}, {15, 24}}), Palette::Ink);
            c.Fill(Polygon({{4, 0}, {26, 0}, {15, 18}}), Palette::White);
        }); };
        t["IMAGE_STORY_SPEECHBUBBLE_POINTER_UP"] = [] { return Single(30, 24, "story", [](Canvas& c) {
            c.Fill(Polygon({{0, 24}, {30, 24}, {15, 0}}), Palette::Ink);
            c.Fill(Polygon({{4, 24}, {26, 24}, {15, 6}}), Palette::White);
        }); };
        t["IMAGE_STORY_SPEECHBUBBLE_POINTER_LEFT"] = [] { return Single(24, 30, "story", [](Canvas& c) {
            c.Fill(Polygon({{24, 0}, {24, 30}, {0, 15}}), Palette::Ink);
            c.Fill(Polygon({{24, 4}, {24, 26}, {6, 15}}), Palette::White);
        }); };
        t["IMAGE_STORY_SPEECHBUBBLE_POINTER_RIGHT"] = [] { return Single(24, 30, "story", [](Canvas& c) {
            c.Fill(Polygon({{0, 0}, {0, 30}, {24, 15}}), Palette::Ink);
            c.Fill(Polygon({{0, 4}, {0, 26}, {18, 15}}), Palette::White);
        }); };
        t["IMAGE_STORY_CLOCK_HOUR"] = [] { return Single(8, 40, "story", [](Canvas& c) { c.Fill(Capsule(4, 6, 4, 22, 3), Palette::Ink); }); };
        t["IMAGE_STORY_CLOCK_MINUTE"] = [] { return Single(6, 56, "story", [](Canvas& c) { c.Fill(Capsule(3, 4, 3, 28, 2.2f), Palette::Ink); }); };
        t["IMAGE_STORYEND_BACKGROUND"] = [] { return Single(560, 360, "storyend", [](Canvas& c) { Saucer(c, false); }); };
        t["IMAGE_STORYEND_SAUCERWINDOW"] = [] { return Single(560, 360, "storyend", [](Canvas& c) { Saucer(c, true); }); };
        t["IMAGE_STORYEND_SPACE"] = [] { return Single(400, 300, "storyend", Space, CheckOpaque); };
        for (const char* who : {"CENTER", "LEFT", "RIGHT"}) {
            t[std::string("IMAGE_STORYEND_ALIEN_") + who + "_EYES"] = [] { return Strip(EyeStripWidth, EyeStripHeight, 4, true, "storyend", [](Canvas& c, int32_t cel) { AlienFeature(c, cel, true, EyeStripWidth, EyeStripHeight); }); };
            t[std::string("IMAGE_STORYEND_ALIEN_") + who + "_MOUTH"] = [] { return Strip(30, 16, 3, true, "storyend", [](Canvas& c, int32_t cel) { AlienFeature(c, cel, false, 30, 16); }); };
        }
        t["IMAGE_STORYEND_CREDIT_ALIENS"] = [] { return Single(200, 160, "storyend", [](Canvas& c) { CreditAliens(c, 0); }); };
        t["IMAGE_STORYEND_CREDIT_ALIENS_2"] = [] { return Single(200, 160, "storyend", [](Canvas& c) { CreditAliens(c, 1); }); };
        for (int32_t theme = 0; theme < 3; ++theme) {
            for (const bool lower : {false, true}) {
                t["IMAGE_LS_BACKGROUND" + std::to_string(theme + 1) + (lower ? "B" : "A")] = [theme, lower] {
                    return Single(800, 300, "screens", [theme, lower](Canvas& c) { LevelBackground(c, theme, lower); }, CheckOpaque);
                };
            }
        }
        return t;
    }();
    return table;
}

} // namespace

bool FindSceneRecipe(const std::string& name, ImageRecipe& recipe)
{
    return FindInTable(SceneTable(), name, recipe);
}

} // namespace Vorn::datagen
