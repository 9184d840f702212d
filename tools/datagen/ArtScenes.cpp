// Screens and their parts: the help pages, the mode screen, the hall of fame, the story bubbles
// and clock, the story's end in space, the trophies with their badges and flair, and the level
// screens' backgrounds.
#include "tools/datagen/ArtKit.h"

#include <cmath>
#include <string>

namespace Vorn::datagen {

namespace {

constexpr float Pi = 3.14159265358979f;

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

// Small props the help pages are drawn from.
void HelpFace(Canvas& c, float cx, float cy, float mood)
{
    c.Styled(Circle(cx, cy, 30), Paint::Hex(0xF2C9A0), 3.0f);
    c.Fill(Circle(cx - 10, cy - 5, 3.5f), Palette::Ink);
    c.Fill(Circle(cx + 10, cy - 5, 3.5f), Palette::Ink);
    c.Fill(Polyline({{cx - 11, cy + 10 - mood * 4}, {cx, cy + 10 + mood * 4}, {cx + 11, cy + 10 - mood * 4}}, 2.0f), Palette::Ink);
}

void HelpBurger(Canvas& c, float cx, float base)
{
    c.Styled(RoundRect(cx - 30, base - 14, 60, 14, 6), Palette::Bun, 2.5f);
    c.Styled(RoundRect(cx - 32, base - 24, 64, 11, 5), Palette::Patty, 2.5f);
    c.Styled(RoundRect(cx - 33, base - 30, 66, 7, 3), Palette::Lettuce, 2.0f, false);
    c.Styled(Intersect(Ellipse(cx, base - 28, 30, 22), Box(cx - 40, base - 60, 80, 32)), Palette::Bun, 2.5f);
}

void HelpArrow(Canvas& c, float x0, float y0, float x1, float y1)
{
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float ux = dx / length;
    const float uy = dy / length;
    c.Styled(Union(Capsule(x0, y0, x1 - ux * 14, y1 - uy * 14, 4),
                   Polygon({{x1, y1}, {x1 - ux * 18 - uy * 11, y1 - uy * 18 + ux * 11}, {x1 - ux * 18 + uy * 11, y1 - uy * 18 - ux * 11}})),
             Palette::Gold, 2.0f, false);
}

void HelpCounter(Canvas& c)
{
    c.Styled(RoundRect(30, 200, 440, 60, 14), Palette::SteelLight, 3.0f);
}

// A picture lesson per page, with the lesson's words in the banner.
void HelpPage(Canvas& c, int32_t page)
{
    static const char* const Lessons[] = {
        "Take orders from customers", "Drag food onto the table", "Build the dish they want",  "Serve it to the customer",
        "Fill drinks at the machines", "Cook sides and wait",       "Watch each customer's mood", "Serve fast for big tips",
        "Use power-ups on the belt",   "Reach the goal to win",
    };
    c.Fill(Box(0, 0, 500, 283), Palette::Cream);
    c.Fill(Box(0, 0, 500, 44), Palette::CounterRed);
    BakedWord(c, Lessons[page], 250, 22, 470, 22, 2.5f);
    TextStyle number;
    number.pixelSize = 26;
    number.outline = 2.5f;
    c.TextCentred(std::to_string(page + 1), 30, 72, number);
    switch (page) {
    case 0:
        HelpFace(c, 330, 190, 0.5f);
        c.Styled(Union({Ellipse(230, 110, 70, 42), Circle(190, 90, 28), Circle(260, 84, 30)}), Palette::White, 3.0f, false);
        c.Styled(Circle(290, 150, 8), Palette::White, 2.0f, false);
        HelpBurger(c, 226, 130);
        break;
    case 1:
        HelpCounter(c);
        c.Styled(RoundRect(200, 182, 100, 20, 8), Palette::Bun, 2.5f);
        HelpArrow(c, 70, 110, 190, 170);
        c.Styled(Union({Capsule(64, 86, 64, 110, 6), RoundRect(52, 104, 26, 24, 8)}), Palette::White, 2.5f, false);
        break;
    case 2:
        HelpCounter(c);
        c.Styled(Ellipse(250, 206, 80, 16), Palette::Plate, 2.5f, false);
        HelpBurger(c, 250, 200);
        for (const float x : {120.0f, 380.0f})
            c.Styled(Union(Box(x - 14, 116, 28, 8), Box(x - 4, 106, 8, 28)), Palette::GoodGreen, 2.0f, false);
        break;
    case 3:
        HelpCounter(c);
        HelpBurger(c, 130, 200);
        HelpArrow(c, 180, 150, 300, 150);
        HelpFace(c, 380, 150, 1.0f);
        for (int i = 0; i < 3; ++i)
            c.Styled(Heart(340 + static_cast<float>(i) * 40, 70, 28), Palette::Heart, 2.0f, false);
        break;
    case 4:
        c.Styled(RoundRect(170, 60, 160, 170, 16), Palette::SteelLight, 3.0f);
        c.Styled(RoundRect(190, 76, 120, 50, 10), Palette::Cola, 2.5f);
        BakedWord(c, "COLA", 250, 101, 100, 24, 2.0f);
        c.Fill(Capsule(250, 140, 250, 176, 4), Palette::Cola);
        c.Styled(Polygon({{222, 176}, {278, 176}, {272, 228}, {228, 228}}), Palette::CupPaper, 2.5f);
        c.Fill(Box(226, 192, 48, 8), Palette::CupStripe);
        break;
    case 5:
        c.Styled(RoundRect(120, 70, 150, 170, 16), Palette::SteelLight, 3.0f);
        c.Fill(RoundRect(140, 160, 110, 50, 8), Palette::Cheese.WithAlpha(0.6f));
        for (int i = 0; i < 6; ++i)
            c.Styled(Capsule(150 + static_cast<float>(i) * 16, 150, 152 + static_cast<float>(i) * 16, 120, 4), Palette::Cheese, 1.5f, false);
        c.Styled(Circle(370, 140, 48), Palette::White, 3.0f);
        c.Fill(Capsule(370, 140, 370, 106, 3), Palette::Ink);
        c.Fill(Capsule(370, 140, 396, 150, 3), Palette::Ink);
        break;
    case 6:
        HelpFace(c, 140, 150, -0.8f);
        for (int i = 0; i < 5; ++i) {
            const Paint step = Palette::GoodGreen.Mix(Palette::BadRed, static_cast<float>(i) / 4.0f);
            c.Styled(RoundRect(220 + static_cast<float>(i) * 46, 134, 40, 30, 8), step, 2.5f, false);
        }
        HelpArrow(c, 230, 200, 440, 200);
        break;
    case 7:
        HelpFace(c, 130, 150, 1.0f);
        for (int i = 0; i < 5; ++i)
            c.Styled(Ellipse(300, 220 - static_cast<float>(i) * 14, 40, 12), Palette::Gold, 2.5f);
        c.Styled(Polygon({{380, 90}, {420, 90}, {408, 140}, {440, 140}, {372, 220}, {388, 160}, {360, 160}}), Palette::Gold, 2.5f, false);
        break;
    case 8:
        c.Styled(RoundRect(40, 170, 420, 44, 12), Palette::FloorDark, 3.0f, false);
        for (int i = 0; i < 10; ++i)
            c.Fill(Box(56 + static_cast<float>(i) * 40, 186, 20, 6), Palette::SteelMid);
        c.Styled(Circle(150, 146, 22), Palette::Toast, 2.5f);
        c.Styled(Polygon({{268, 110}, {240, 152}, {258, 152}, {250, 186}, {284, 140}, {266, 140}}), Palette::Gold, 2.5f, false);
        c.Styled(Ellipse(370, 146, 24, 22), Palette::Gold, 2.5f);
        break;
    default:
        c.Styled(RoundRect(200, 220, 100, 20, 4), Palette::Chocolate, 3.0f, false);
        c.Styled(Box(238, 180, 24, 44), Palette::Gold, 3.0f, false);
        c.Styled(Polygon({{180, 70}, {320, 70}, {296, 160}, {250, 186}, {204, 160}}), Palette::Gold, 3.0f);
        StyledStar(c, 250, 120, 26, Palette::Cream, 2.0f);
        BakedWord(c, "GOAL!", 400, 120, 150, 40);
        break;
    }
}

void OrderBubble(Canvas& c)
{
    c.Styled(Union(RoundRect(4, 4, 172, 70, 24), Polygon({{24, 66}, {44, 66}, {14, 86}})), Palette::White, 3.0f, false);
    c.Styled(RoundRect(40, 24, 40, 26, 10), Palette::Bun, 2.0f);
    c.Styled(Circle(120, 38, 14), Palette::CounterRed, 2.0f);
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

void TrophyShape(Canvas& c, int32_t shape, const Paint& fill, bool cutout)
{
    // Seven shapes standing on their bottom row, 110 wide and 115 high.
    std::vector<ShapeRef> parts {RoundRect(25, 100, 60, 15, 4), Box(48, 75, 14, 28)};
    switch (shape) {
    case 0:
        parts.push_back(Polygon({{18, 8}, {92, 8}, {78, 60}, {55, 78}, {32, 60}}));
        break;
    case 1:
        parts.push_back(Circle(55, 42, 36));
        break;
    case 2:
        parts.push_back(Star(55, 44, 42, 18, 5));
        break;
    case 3:
        parts.push_back(Polygon({{55, 4}, {95, 40}, {55, 78}, {15, 40}}));
        break;
    case 4:
        parts.push_back(RoundRect(20, 10, 70, 66, 18));
        break;
    case 5:
        parts.push_back(Heart(55, 8, 88));
        break;
    default:
        parts.push_back(Union(Ellipse(55, 48, 30, 30), Polygon({{25, 30}, {55, 2}, {85, 30}})));
        break;
    }
    const ShapeRef trophy = Union(parts);
    if (cutout)
        c.Fill(trophy, Palette::FloorDark.WithAlpha(0.5f));
    else
        c.Styled(trophy, fill, 3.0f);
}

void Flair(Canvas& c, const std::string& kind, float w, float h)
{
    if (kind == "BIGSTAR") {
        StyledStar(c, w / 2, h / 2 + 2, w / 2 - 3, Palette::Gold, 2.5f);
    } else if (kind == "THREESTARS") {
        for (int i = 0; i < 3; ++i)
            StyledStar(c, w * (0.2f + 0.3f * static_cast<float>(i)), h / 2 + (i == 1 ? -6.0f : 4.0f), w * 0.14f, Palette::Gold, 2.0f);
    } else if (kind == "CROWN") {
        c.Styled(Polygon({{4, h - 4}, {4, h * 0.3f}, {w * 0.27f, h * 0.6f}, {w / 2, 4}, {w * 0.73f, h * 0.6f}, {w - 4, h * 0.3f}, {w - 4, h - 4}}),
                 Palette::Gold, 2.5f);
    } else if (kind == "RIBBON" || kind == "BIGRIBBON") {
        c.Styled(Polygon({{w * 0.2f, 4}, {w * 0.5f, h * 0.3f}, {w * 0.8f, 4}, {w * 0.9f, h - 4}, {w * 0.5f, h * 0.75f}, {w * 0.1f, h - 4}}),
                 Palette::CounterRed, 2.5f);
    } else if (kind == "HORSESHOE") {
        c.Styled(Subtract(Intersect(Ring(w / 2, h * 0.45f, w / 2 - 4, w / 2 - 14), Box(0, 0, w, h)), Box(w * 0.3f, h * 0.6f, w * 0.4f, h)),
                 Palette::Gold, 2.5f);
    } else if (kind == "RING") {
        c.Styled(Ring(w / 2, h / 2, std::min(w, h) / 2 - 4, std::min(w, h) / 2 - 11), Palette::Gold, 2.5f);
    } else if (kind == "LAUREL") {
        for (int i = 0; i < 6; ++i) {
            const float a = Pi * (0.15f + 0.12f * static_cast<float>(i));
            for (const float side : {-1.0f, 1.0f})
                c.Styled(Ellipse(w / 2 + side * std::cos(a) * w * 0.4f, h * 0.9f - std::sin(a) * h * 0.8f, 6, 3.5f), Palette::Gold, 1.5f, false);
        }
    } else {
        // Wings: birds, wide birds and butterflies.
        const bool butterfly = kind == "BUTTERFLYWINGS";
        for (const float side : {-1.0f, 1.0f}) {
            const float cx = w / 2 + side * w * 0.25f;
            if (butterfly) {
                c.Styled(Union(Circle(cx, h * 0.35f, w * 0.2f), Circle(cx, h * 0.72f, w * 0.14f)), Palette::Gold, 2.5f);
            } else {
                c.Styled(Polygon({{w / 2 + side * 3, h * 0.5f}, {w / 2 + side * (w / 2 - 3), 4}, {w / 2 + side * (w / 2 - 8), h * 0.45f},
                                  {w / 2 + side * (w * 0.3f), h - 4}}),
                         Palette::Gold, 2.5f);
            }
        }
    }
}

void TrophyBadge(Canvas& c, int32_t number)
{
    static const Paint Colours[] = {Palette::CounterRed, Palette::Teal, Palette::Gold, Palette::DeepSky, Palette::GoodGreen};
    const Paint colour = Colours[number % 5];
    c.Styled(Circle(36, 36, 32), colour, 3.0f);
    c.Styled(Circle(36, 36, 22), Palette::Cream, 2.0f, false);
    TextStyle style;
    style.pixelSize = 24;
    style.fill = Palette::Ink;
    c.TextCentred(std::to_string(number + 1), 36, 36, style);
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
    static const Paint Walls[] = {Palette::CounterRed, Palette::Teal, Palette::DeepSky.Darker(0.35f)};
    const Paint wall = Walls[theme];
    if (!lower) {
        for (int band = 0; band < 4; ++band)
            c.Fill(Box(0, static_cast<float>(band) * 75, 800, 76), wall.Lighter(0.04f * static_cast<float>(3 - band)));
        for (int i = 0; i < 9; ++i)
            c.Fill(Circle(50 + static_cast<float>(i) * 90, 40, 10), Palette::Gold.WithAlpha(0.6f));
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

const RecipeTable& Table()
{
    static const RecipeTable table = [] {
        RecipeTable t;
        for (int32_t page = 0; page < 10; ++page)
            t["IMAGE_HELP_PAGE" + std::to_string(page + 1)] = [page] { return Single(500, 283, "help", [page](Canvas& c) { HelpPage(c, page); }, CheckOpaque); };
        t["IMAGE_HELP_ORDERBUBBLE"] = [] { return Single(180, 90, "help", OrderBubble); };
        t["IMAGE_MODE_BACKGROUND"] = [] { return Single(800, 600, "screens", [](Canvas& c) {
            Backdrop(c, Palette::Teal, Palette::CounterRed, 800, 600);
            c.Fill(RoundRect(60, 60, 680, 120, 20), Palette::Cream);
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
        t["IMAGE_MODE_RELAX_PANEL"] = [] { return Single(300, 180, "screens", [](Canvas& c) { Panel(c, Palette::PanelFill, Palette::Teal, 3.0f, 18.0f); }); };
        t["IMAGE_FAME_BACKGROUND"] = [] { return Single(800, 600, "screens", [](Canvas& c) {
            Backdrop(c, Palette::TrimRed, Palette::Gold, 800, 600);
            c.Fill(RoundRect(20, 180, 760, 360, 20), Palette::PanelFill);
        }, CheckOpaque); };
        t["IMAGE_FAME_SIGN_HALL"] = [] { return Single(220, 70, "fame", [](Canvas& c) { BakedWord(c, "HALL", 110, 35, 200, 48); }); };
        t["IMAGE_FAME_SIGN_OF"] = [] { return Single(220, 70, "fame", [](Canvas& c) { BakedWord(c, "OF", 110, 35, 200, 48); }); };
        t["IMAGE_FAME_SIGN_FAME"] = [] { return Single(220, 70, "fame", [](Canvas& c) { BakedWord(c, "FAME", 110, 35, 200, 48); }); };
        t["IMAGE_FAME_TAB_BACK"] = [] { return Single(160, 48, "fame", [](Canvas& c) { Tab(c, 0); }); };
        for (int32_t i = 1; i <= 4; ++i)
            t["IMAGE_FAME_TAB_FRONT" + std::to_string(i)] = [i] { return Single(160, 48, "fame", [i](Canvas& c) { Tab(c, i); }); };
        for (int32_t shape = 0; shape < 7; ++shape) {
            t["IMAGE_FAME_TROPHY" + std::to_string(shape + 1) + "_CUTOUT"] = [shape] { return Single(110, 115, "fame", [shape](Canvas& c) { TrophyShape(c, shape, Palette::Gold, true); }); };
            t["IMAGE_TROPHY_TROPHY" + std::to_string(shape + 1)] = [shape] { return Single(110, 115, "trophy", [shape](Canvas& c) { TrophyShape(c, shape, Palette::Gold, false); }); };
        }
        t["IMAGE_FAME_TROPHY_BORDER_SELECT"] = [] { return Single(168, 170, "fame", [](Canvas& c) {
            c.Fill(Subtract(RoundRect(0, 0, 168, 170, 16), RoundRect(6, 6, 156, 158, 12)), Palette::Gold);
        }); };
        t["IMAGE_FAME_TROPHY_BORDER_COMPLETE"] = [] { return Single(168, 170, "fame", [](Canvas& c) {
            c.Fill(Subtract(RoundRect(0, 0, 168, 170, 16), RoundRect(6, 6, 156, 158, 12)), Palette::GoodGreen);
        }); };
        t["IMAGE_FAME_TROPHY_STARBURST"] = [] { return Single(160, 160, "fame", Burst); };
        for (int32_t i = 0; i < 10; ++i)
            t["IMAGE_TROPHY_BADGE" + std::to_string(i + 1)] = [i] { return Single(72, 72, "trophy", [i](Canvas& c) { TrophyBadge(c, i); }); };
        const std::pair<const char*, std::pair<int, int>> flairs[] = {
            {"BIGRIBBON", {60, 70}}, {"BIGSTAR", {64, 64}}, {"BIRDWINGS", {70, 50}}, {"BIRDWINGSWIDE", {70, 44}},
            {"BUTTERFLYWINGS", {64, 56}}, {"CROWN", {56, 40}}, {"HORSESHOE", {48, 48}}, {"LAUREL", {70, 60}},
            {"RIBBON", {40, 50}}, {"RING", {44, 44}}, {"THREESTARS", {64, 40}},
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
    return FindInTable(Table(), name, recipe);
}

} // namespace Vorn::datagen
