// Composed screens for the contact sheets: the start-up screens, a dialog and the map laid out
// from the generated pictures at the places the game draws them, with stand-in text where the
// game writes its own, so that a person can judge whether the pieces make a screen.
#include "tools/datagen/ContactSheet.h"
#include "tools/datagen/Story.h"

#include "tools/datagen/ArtKit.h"
#include "tools/datagen/Output.h"

#include <algorithm>
#include <cmath>

namespace Vorn::datagen {

namespace {

// One cel of a named picture on its own canvas (a 1 x 1 blank when the name is unknown).
Canvas Cel(const std::string& name, int32_t cel = 0)
{
    ImageRecipe recipe;
    // A name without a recipe still yields a canvas, so callers can read its size and draw it
    // without a check; a misspelt name shows as a missing piece, not as an error.
    if (!FindImageRecipe(name, recipe))
        return Canvas(1, 1);
    Canvas picture(recipe.CelWidth(), recipe.CelHeight());
    picture.SetView(0, 0, recipe.CelWidth(), recipe.CelHeight());
    // The cel index is held within the picture: with three cels, 5 draws cel 2 and -1 draws cel 0.
    recipe.draw(picture, std::clamp(cel, 0, recipe.CelCount() - 1));
    picture.ResetView();
    return picture;
}

// Draws one cel with its top-left corner at x, y. Each call runs the recipe again, so code that
// needs the size, or draws the same cel several times, keeps the result of Cel instead.
void Put(Canvas& screen, const std::string& name, int32_t cel, int32_t x, int32_t y, float alpha = 1.0f)
{
    screen.Draw(Cel(name, cel), x, y, alpha);
}

// Centres by whole pixels, each half rounded down: a picture 33 wide at cx 100 starts at 84.
void PutCentred(Canvas& screen, const std::string& name, int32_t cel, int32_t cx, int32_t cy)
{
    const Canvas picture = Cel(name, cel);
    screen.Draw(picture, cx - picture.Width() / 2, cy - picture.Height() / 2);
}

// A picture stretched into w x h as a nine-part box: corners a third of each side, the middle
// thirds tiled.
void PutBox(Canvas& screen, const Canvas& picture, int32_t x, int32_t y, int32_t w, int32_t h)
{
    // The thirds round down and the middle part takes the remainder, so the three always add up to
    // the picture: 50 wide gives 16, 18 and 16.
    const int32_t cw = picture.Width() / 3;
    const int32_t ch = picture.Height() / 3;
    const int32_t srcX[3] = {0, cw, picture.Width() - cw};
    const int32_t srcW[3] = {cw, picture.Width() - 2 * cw, cw};
    const int32_t srcY[3] = {0, ch, picture.Height() - ch};
    const int32_t srcH[3] = {ch, picture.Height() - 2 * ch, ch};
    // The far corners are measured from the box's far edge, so w and h should be at least two
    // corners; below that the middle size turns negative, its loops do not run and the corners
    // overlap.
    const int32_t dstX[3] = {x, x + cw, x + w - cw};
    const int32_t dstW[3] = {cw, w - 2 * cw, cw};
    const int32_t dstY[3] = {y, y + ch, y + h - ch};
    const int32_t dstH[3] = {ch, h - 2 * ch, ch};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The steps are the source sizes. In a picture under three pixels wide or high the
            // corners are 0, but their target size is then 0 too, so a loop with a zero step never
            // starts.
            for (int32_t ty = 0; ty < dstH[row]; ty += srcH[row]) {
                for (int32_t tx = 0; tx < dstW[col]; tx += srcW[col]) {
                    // The view both moves the origin and clips. Drawing at minus the source corner
                    // brings the wanted part to the view's corner, and the smaller of the two
                    // sizes cuts the last tile: a 20 wide middle filling 50 goes down as 20, 20
                    // and 10.
                    screen.SetView(dstX[col] + tx, dstY[row] + ty, std::min(srcW[col], dstW[col] - tx),
                                   std::min(srcH[row], dstH[row] - ty));
                    screen.Draw(picture, -srcX[col], -srcY[row]);
                }
            }
        }
    }
    // Ends with the full canvas as the view, so a view the caller had set before PutBox is gone
    // afterwards.
    screen.ResetView();
}

// One of the three rows of a button picture.
Canvas ButtonRow(const std::string& name, int32_t state)
{
    return Cel(name, state);
}

TextStyle Style(float size, uint32_t rgb, bool bold = true, float outline = 0.0f, uint32_t outlineRgb = 0x2B2522)
{
    TextStyle style;
    style.pixelSize = size;
    style.bold = bold;
    style.fill = Paint::Hex(rgb);
    style.outline = outline;
    style.outlineColor = Paint::Hex(outlineRgb);
    return style;
}

// The game's text: its top at y unless a baseline is asked for.
void Write(Canvas& screen, const std::string& text, float x, float y, const TextStyle& style)
{
    // Canvas::Text places the baseline, so the top is turned into one by adding 0.76 of the size:
    // at size 30 the baseline lies 22.8 below y.
    screen.Text(text, x, y + style.pixelSize * 0.76f, style);
}

// Centres on cx by the measured width, so the text must be measured in the very style it is
// written in; y is the top, as in Write.
void WriteCentred(Canvas& screen, const std::string& text, float cx, float y, const TextStyle& style)
{
    Write(screen, text, cx - Canvas::TextWidth(text, style) / 2.0f, y, style);
}

// A label button of the menu font: white with a dark outline.
TextStyle MenuButtonStyle()
{
    return Style(26, 0xFFFFFF, true, 3.0f, 0x383838);
}

// Lays translucent black over everything drawn so far. Call it after the background and before
// whatever should stay bright.
void DimScreen(Canvas& screen, float alpha)
{
    screen.Fill(Box(0, 0, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())), Paint {0.0f, 0.0f, 0.0f, alpha});
}

} // namespace

// Drawn from back to front. DialogMockUp and TransitionMockUp start from this screen too, so a
// change here shows in all three pictures.
Canvas MainMenuMockUp()
{
    Canvas screen(800, 600);
    Put(screen, "IMAGE_MM_BACKGROUND", 0, 0, 0);
    Put(screen, "IMAGE_MM_MENU", 0, 237, 148);
    Put(screen, "IMAGE_MM_QUORVANE_ON", 0, 56, 31);
    Put(screen, "IMAGE_MM_TAVO_ON", 0, 432, 12);
    Put(screen, "IMAGE_MM_TWO_ON", 0, 661, 15);
    Put(screen, "IMAGE_MM_WELCOMEBACK", 0, 297, 175);
    // Calls Text directly, so 240 is the baseline here and not the top as in the Write calls
    // below.
    screen.Text("Pat", 405 - Canvas::TextWidth("Pat", Style(17, 0xBE4244)) / 2, 240, Style(17, 0xBE4244));
    WriteCentred(screen, "Not you? Change player", 405, 246, Style(14, 0x383838));
    const char* labels[] = {"Story", "Challenge", "Relax", "Expert Campaign", "Hall of Fame", "Options", "Quit"};
    for (int i = 0; i < 7; ++i) {
        // The seven labels stand 40 apart, with tops from 270 for Story to 510 for Quit.
        const float y = 270.0f + 40.0f * static_cast<float>(i);
        WriteCentred(screen, labels[i], 405, y, MenuButtonStyle());
        // Challenge, Relax and Expert Campaign are shown locked; the test goes by position in
        // labels, so reordering the list moves the locks.
        if (i >= 1 && i <= 3) {
            const Canvas lock = Cel("IMAGE_MM_LOCK");
            // The lock's right edge stands 10 pixels left of the centred label: a label 100 wide
            // gives 405 - 60 = 345.
            const float left = 405.0f - (Canvas::TextWidth(labels[i], MenuButtonStyle()) + 20.0f) / 2.0f;
            screen.Draw(lock, static_cast<int32_t>(left) - lock.Width(), static_cast<int32_t>(y) + 9);
        }
    }
    Put(screen, "IMAGE_FLAG_STORY", 0, 16, 177);
    Put(screen, "IMAGE_FLAG_SUPER", 0, 47, 277);
    Put(screen, "IMAGE_FLAG_EXPERT", 0, 648, 274);
    return screen;
}

Canvas LoadingMockUp()
{
    Canvas screen(800, 600);
    Put(screen, "IMAGE_MM_BACKGROUND", 0, 0, 0);
    // Only the background is dimmed, because the bar and its text are drawn afterwards.
    DimScreen(screen, 0.5f);
    const Canvas bar = Cel("IMAGE_LOADING_LOADINGBAR");
    screen.Draw(bar, 252, 444);
    const Canvas fill = Cel("IMAGE_LOADING_LOADINGBAR_FILL");
    // Shows the bar six tenths full: 275 * 6 / 10 is 165. The multiplication has to come first, as
    // 6 / 10 alone is 0 in whole numbers.
    PutBox(screen, fill, 268, 461, 275 * 6 / 10, fill.Height());
    const TextStyle title = Style(30, 0xFFFFFF, true, 3.0f);
    const float w = Canvas::TextWidth("Loading...", title);
    // Centred over the bar by the bar's own width, with the baseline at 439, five pixels above the
    // bar's top at 444.
    screen.Text("Loading...", 252 + (static_cast<float>(bar.Width()) - w) / 2, 439, title);
    return screen;
}

Canvas LogoMockUp()
{
    Canvas screen(800, 600);
    screen.Clear(Palette::White);
    const Canvas wordmark = Cel("IMAGE_LOADING_ZUMEL_ZUMEL");
    const Canvas person = Cel("IMAGE_LOADING_ZUMEL_PERSON");
    screen.Draw(wordmark, 144, 186);
    // This and the figure hang on the wordmark's size, so redrawing the wordmark moves both. The
    // top here is one pixel below the figure's bottom edge, at wordmark height + 180.
    Put(screen, "IMAGE_LOADING_ZUMEL_GAMES", 0, 394, wordmark.Height() + 181);
    // Placed by its bottom edge, so a taller figure grows upwards; its left edge overlaps the
    // wordmark's right edge by ten pixels.
    screen.Draw(person, wordmark.Width() + 134, wordmark.Height() + 180 - person.Height());
    return screen;
}

// A dialog of the game's skin over the dimmed menu: the back, the robots beside the header, a
// sparkle, a slider, check boxes, an inner window with a list and the three button states.
Canvas DialogMockUp()
{
    Canvas screen = MainMenuMockUp();
    DimScreen(screen, 0.35f);
    const int32_t x = 175;
    const int32_t y = 70;
    const int32_t w = 450;
    const int32_t h = 470;
    PutBox(screen, Cel("IMAGE_DIALOG_BACK"), x, y, w, h);
    const TextStyle header = Style(30, 0xFFFFFF, true, 3.0f);
    const float a = Canvas::TextWidth("Options", header);
    // x0 is the centred header's left end and a its width; the robots stand 15 pixels off either
    // end. With a header 110 wide x0 is 345, the left robot ends at 330 and the right one starts
    // at 470.
    const float x0 = static_cast<float>(x) + (static_cast<float>(w) - a) / 2;
    Write(screen, "Options", x0, static_cast<float>(y) + 44, header);
    const Canvas robotLeft = Cel("IMAGE_DIALOG_ROBO_LEFT");
    screen.Draw(robotLeft, static_cast<int32_t>(x0) - robotLeft.Width() - 15, y + 40);
    Put(screen, "IMAGE_DIALOG_ROBO_RIGHT", 0, static_cast<int32_t>(x0 + a) + 15, y + 40);
    PutCentred(screen, "IMAGE_DIALOG_SPARKLE", 0, x + 60, y + 150);
    PutCentred(screen, "IMAGE_DIALOG_SPARKLE", 0, x + w - 60, y + 230);
    const TextStyle label = Style(17, 0x494744);
    const Canvas track = Cel("IMAGE_SLIDER_BAR");
    const Canvas thumb = Cel("IMAGE_SLIDER");
    for (int i = 0; i < 2; ++i) {
        const int32_t sy = y + 170 + 55 * i;
        WriteCentred(screen, i == 0 ? "Music Volume" : "Sound Effects", static_cast<float>(x) + static_cast<float>(w) / 2,
                     static_cast<float>(sy - 22), label);
        // sy is the thumb's top, and the track is centred on the thumb's height. Passing the
        // track's own height stretches it sideways only.
        PutBox(screen, track, x + 48, sy + (thumb.Height() - track.Height()) / 2, w - 96, track.Height());
        screen.Draw(thumb, x + 48 + (i == 0 ? 250 : 120), sy);
    }
    const Canvas box = Cel("IMAGE_CHECKBOX");
    for (int i = 0; i < 2; ++i) {
        const int32_t cy = y + 290 + 32 * i;
        // The 28 x 28 view shows one state of the box: the first draws the picture from its top,
        // the second shifts it up by 28 so that its next rows show.
        screen.SetView(x + 66, cy, 28, 28);
        screen.Draw(box, 0, i == 0 ? 0 : -28);
        // Needed before the label, which starts outside the small view and would be clipped away.
        screen.ResetView();
        Write(screen, i == 0 ? "Full Screen" : "3D Acceleration", static_cast<float>(x) + 100, static_cast<float>(cy) + 4, label);
    }
    // The list stands clear of the longer box label, as the skin's widgets keep apart.
    const auto listX = x + 100 + static_cast<int32_t>(std::ceil(Canvas::TextWidth("3D Acceleration", label))) + 24;
    // The width is worked back from the right edge, so the list always ends 48 inside the dialog,
    // at 577, while a longer label only narrows it. A label 110 wide gives listX 409 and a width
    // of 168.
    PutBox(screen, Cel("IMAGE_DIALOG_INNER_WINDOW"), listX, y + 282, x + w - 48 - listX, 66);
    Write(screen, "Pat", static_cast<float>(listX) + 12, static_cast<float>(y) + 292, Style(17, 0xA00000));
    Write(screen, "Sam", static_cast<float>(listX) + 12, static_cast<float>(y) + 316, Style(17, 0x000000));
    const char* buttons[] = {"Back to Game", "Help", "Main Menu"};
    for (int i = 0; i < 3; ++i) {
        // i / 2 is 0, 0, 1: two buttons share the first line and the third stands alone 45 lower,
        // centred and 200 wide instead of 180.
        const int32_t by = y + 370 + (i / 2) * 45;
        const int32_t bx = i == 2 ? x + (w - 200) / 2 : x + 40 + i * 190;
        // The loop index also serves as the button state, so each of the three buttons shows a
        // different one.
        const Canvas row = ButtonRow("IMAGE_DIALOG_BUTTON", i);
        PutBox(screen, row, bx, by, i == 2 ? 200 : 180, row.Height());
        const TextStyle text = Style(17, 0xFFFFFF);
        WriteCentred(screen, buttons[i], static_cast<float>(bx + (i == 2 ? 100 : 90)), static_cast<float>(by) + 9, text);
    }
    return screen;
}

namespace {

// Indexed by stage - 1 and joined into picture names with _SHINY or _DINGY, so the order must
// follow the stages.
constexpr const char* RestaurantKinds[8] = {"DINER", "BOARDWALK", "SALOON", "CITY", "CIRCUS", "SPORTSBAR", "BEACHHUT", "PAGODA"};

// The restaurants' animations at one moment: stage, picture, cel and top-left corner.
struct Ambient {
    int32_t stage;
    const char* name;
    int32_t cel;
    int32_t x;
    int32_t y;
};

// Entries of one stage are drawn in table order, which is why each tumbleweed shadow stands before
// the thing that casts it. Stage 1 has no entries.
constexpr Ambient Ambients[] = {
    {2, "IMAGE_MAP_BOAT", 0, 725, 330},
    {3, "IMAGE_MAP_TUMBLEWEED_SHADOW", 0, 462, 228},
    {3, "IMAGE_MAP_TUMBLEWEED", 0, 462, 210},
    {4, "IMAGE_MAP_CITY_LIGHTS", 0, 258, 189},
    {5, "IMAGE_MAP_BALLOON_PURPLE", 0, 343, 300},
    {5, "IMAGE_MAP_BALLOON_GREEN", 0, 386, 275},
    {5, "IMAGE_MAP_FLAG_ORANGE", 1, 391, 289},
    {5, "IMAGE_MAP_TUMBLEWEED_SHADOW", 0, 440, 359},
    {5, "IMAGE_MAP_CIRCUS_BALL", 0, 440, 340},
    {6, "IMAGE_MAP_FLAG_WHITE", 0, 300, 354},
    {6, "IMAGE_MAP_FLAG_ORANGE", 2, 255, 340},
    {6, "IMAGE_MAP_FLAG_WHITE", 3, 210, 354},
    {6, "IMAGE_MAP_WAVE2", 1, 477, 390},
    {7, "IMAGE_MAP_TIKI_PALM", 0, 710, 380},
    {7, "IMAGE_MAP_TIKI_FLAME", 0, 694, 437},
    {7, "IMAGE_MAP_TIKI_FLAME", 2, 761, 423},
    {7, "IMAGE_MAP_FISH", 3, 700, 370},
    {7, "IMAGE_MAP_WAVE2", 0, 647, 486},
    {8, "IMAGE_MAP_LANTERN_MEDIUM", 0, 258, 484},
    {8, "IMAGE_MAP_LANTERN_BIG", 2, 290, 499},
    {8, "IMAGE_MAP_LANTERN_MEDIUM", 4, 318, 503},
    {8, "IMAGE_MAP_LANTERN_SMALL", 1, 344, 496},
    {8, "IMAGE_MAP_WAVE2", 2, 267, 541},
};

// Drops the fraction instead of rounding: 12.9 becomes 12.
int32_t X(const Vec& v)
{
    return static_cast<int32_t>(v.x);
}

int32_t Y(const Vec& v)
{
    return static_cast<int32_t>(v.y);
}

} // namespace

// The side strips start 12 pixels from the far edges (788 and 588). The two corner pieces come
// last because they lie over the ends of the strips.
void DrawScreenFrame(Canvas& screen)
{
    Put(screen, "IMAGE_SCREENFRAME_LEFT", 0, 0, 0);
    Put(screen, "IMAGE_SCREENFRAME_TOP", 0, 12, 0);
    Put(screen, "IMAGE_SCREENFRAME_RIGHT", 0, 788, 0);
    Put(screen, "IMAGE_SCREENFRAME_BOTTOM", 0, 12, 588);
    Put(screen, "IMAGE_SCREENFRAME_CORNER", 0, 760, 560);
    Put(screen, "IMAGE_SCREENFRAME_MENUCORNER", 0, 696, 548);
}

// The map of a player who has reached the given stage (1 to 8; 9 renovates everything), with
// the pips of the finished stages and the first of the current one, the billboard lit and the
// dialog beside the last pip.
Canvas MapMockUp(int32_t stage)
{
    Canvas screen(800, 600);
    const Canvas top = Cel("IMAGE_MAP_BACKGROUND_TOP");
    screen.Draw(top, 0, 0);
    Put(screen, "IMAGE_MAP_BACKGROUND_BOTTOM", 0, 0, top.Height());
    const Canvas mountains = Cel("IMAGE_MAP_MOUNTAINS");
    screen.Draw(mountains, 622, 68);
    // The number of pips drawn: 1 for stage 1, 46 for stage 4, 106 for stage 8 and all 120 from 9
    // on. The stage must be at least 1, since the selected pip is later taken as shown - 1.
    const int32_t shown = stage >= 9 ? 120 : (stage - 1) * 15 + 1;
    for (int32_t i = 0; i < shown; ++i) {
        // n is the level's place in its stage, 1 to 15, and s the stage: i = 48 gives n = 4, s =
        // 4.
        const int32_t n = i % 15 + 1;
        const int32_t s = i / 15 + 1;
        if (n == 4 || n == 7 || n == 10 || n == 13) {
            // n / 3 is 1 to 4 for the four places that have a separator, so c runs from 0 (stage
            // 1, n = 4) to 31 (stage 8, n = 13). It picks both the cel and the corner.
            const int32_t c = n / 3 + 4 * s - 5;
            Put(screen, "IMAGE_MAP_SEPARATOR", c, X(MapSeparatorCorner(c)), Y(MapSeparatorCorner(c)));
        }
        const bool big = i == 119;
        // A fixed mix of pip kinds, where the perfect test wins: i = 31 meets both conditions and
        // shows as perfect. The last pip, 119, meets neither, so its big form is
        // IMAGE_MAP_PIP_BIG.
        const char* name = i % 7 == 3 ? "IMAGE_MAP_PIP_PERFECT" : i % 5 == 1 ? "IMAGE_MAP_PIP_EXPERT" : "IMAGE_MAP_PIP";
        const Canvas picture = big ? Cel(std::string(name) + "_BIG", 2) : Cel(name, 2);
        screen.Draw(picture, X(MapPipCorner(i)), Y(MapPipCorner(i)));
    }
    // Clouds roughly where the game has them at its first frame, and the peaks in front.
    const struct {
        const char* name;
        int32_t cx;
        int32_t cy;
    } clouds[] = {{"IMAGE_MAP_CLOUD_BACKGROUND2", 699, 35}, {"IMAGE_MAP_CLOUD_BACKGROUND3", 400, 30}, {"IMAGE_MAP_CLOUD_BACKGROUND4", 100, 55},
                  {"IMAGE_MAP_CLOUD_FOREGROUND2", 251, 50}, {"IMAGE_MAP_CLOUD_FOREGROUND4", 699, 45}, {"IMAGE_MAP_CLOUD_FOREGROUND5", 550, 45}};
    for (const auto& cloud : clouds)
        PutCentred(screen, cloud.name, 0, cloud.cx, cloud.cy);
    // Only the rows above 110 are redrawn, to put the peaks over the clouds; drawing the whole
    // picture again would also cover any pips it overlaps further down.
    screen.SetView(0, 0, 800, 110);
    screen.Draw(mountains, 622, 68);
    screen.ResetView();
    for (int32_t s = 1; s <= 8; ++s) {
        const bool shiny = s == 1 || s <= stage;
        const std::string picture = std::string("IMAGE_MAP_") + RestaurantKinds[s - 1] + (shiny ? "_SHINY" : "_DINGY");
        // The place depends on the state as well as the stage, so the same shiny value must choose
        // both the picture and its corner.
        const Vec at = MapRestaurantPlace(s, shiny);
        Put(screen, picture, 0, X(at), Y(at));
        if (s == 1) {
            Put(screen, "IMAGE_MAP_DINER_QUORVANE", 0, 441, 80);
            Put(screen, "IMAGE_MAP_DINER_TAVO", 0, 473, 77);
            Put(screen, "IMAGE_MAP_DINER_2", 0, 494, 76);
        }
        if (!shiny) {
            // Dust lies only on the restaurant after the current one: the fifth at stage 4, and
            // none at stages 8 and 9.
            if (s == stage + 1) {
                const Canvas shabby = Cel(picture);
                PutCentred(screen, "IMAGE_MAP_DUST", 2, X(at) + shabby.Width() / 2, Y(at) + shabby.Height() / 2);
            }
            // A dingy restaurant gets none of its animations.
            continue;
        }
        for (const Ambient& ambient : Ambients) {
            if (ambient.stage == s)
                Put(screen, ambient.name, ambient.cel, ambient.x, ambient.y);
        }
    }
    // The billboard with every second light, its words and its texts.
    Put(screen, "IMAGE_MAP_BILLBOARD", 0, 11, 26);
    for (int i = 0; i < 38; i += 2)
        Put(screen, "IMAGE_MAP_BILLBOARD_LIGHT", 0, X(MapBillboardLight(i)), Y(MapBillboardLight(i)));
    Put(screen, "IMAGE_MAP_BILLBOARD_QUORVANE", 0, 25, 37);
    Put(screen, "IMAGE_MAP_BILLBOARD_TAVO", 0, 125, 35);
    Put(screen, "IMAGE_MAP_BILLBOARD_2", 0, 184, 38);
    const TextStyle total = Style(16, 0x454442);
    WriteCentred(screen, "Total: $12,340", 114, 80, total);
    const TextStyle small = Style(11, 0x454442, false);
    WriteCentred(screen, "Your title: Line Cook", 114, 102, small);
    WriteCentred(screen, "Next title at $20,000", 114, 153, small);
    // The selected pip blinking and the dialog at its stage's spot with its wedge.
    const int32_t selected = shown - 1;
    // The selected pip is the last one drawn: for stage 4 that is 45, giving 45 / 15 + 1 = 4. Map
    // stage 9 selects 119 and so gives stage 8, not 9.
    const int32_t selStage = selected / 15 + 1;
    int32_t dx = 300;
    int32_t dy = 425;
    if (selStage == 2 || selStage == 4) {
        dx = 15;
        dy = 225;
    } else if (selStage == 5) {
        dx = 430;
        dy = 415;
    } else if (selStage == 6 || selStage == 7) {
        dx = 490;
        dy = 100;
    } else if (selStage == 1 || selStage == 3 || selStage == 8) {
        dx = 465;
        dy = 350;
    }
    const Canvas dialog = Cel("IMAGE_MAP_DIALOG");
    const Canvas selPip = Cel(selected == 119 ? "IMAGE_MAP_PIP_BIG" : "IMAGE_MAP_PIP", 1);
    // The wedge's tip is the middle of the selected pip.
    const float tipX = MapPipCorner(selected).x + static_cast<float>(selPip.Width() / 2);
    const float tipY = MapPipCorner(selected).y + static_cast<float>(selPip.Height() / 2);
    const float mx = static_cast<float>(dx + dialog.Width() / 2);
    const float my = static_cast<float>(dy + dialog.Height() / 2);
    // The direction from the dialog's centre to the pip. The same screen axes are used when the
    // points are set below, so y growing downwards needs no change of sign.
    const float t = std::atan2(tipY - my, tipX - mx);
    const float spread = 0.5f;
    // The wedge's two base points lie on an ellipse 5 pixels inside the dialog's edges, half a
    // radian either side of the direction to the pip. The dialog, drawn afterwards, goes over
    // them, so the wedge seems to grow out of its side.
    const float ax = static_cast<float>(dialog.Width()) / 2 - 5;
    const float by = static_cast<float>(dialog.Height()) / 2 - 5;
    screen.Fill(Polygon({{tipX, tipY}, {mx + ax * std::cos(t - spread), my + by * std::sin(t - spread)},
                         {mx + ax * std::cos(t + spread), my + by * std::sin(t + spread)}}),
                Palette::White.WithAlpha(96.0f / 255.0f));
    // Drawn over the wedge's tip, and over the same pip from the loop above, now with cel 1
    // instead of 2.
    screen.Draw(selPip, X(MapPipCorner(selected)), Y(MapPipCorner(selected)));
    screen.Draw(dialog, dx, dy);
    const float dcx = static_cast<float>(dx + dialog.Width() / 2);
    WriteCentred(screen, "Level " + std::to_string(selected + 1), dcx, static_cast<float>(dy + 36) - 12, Style(16, 0x454442));
    WriteCentred(screen, "A Breakfast Rush at the Diner", dcx, static_cast<float>(dy + 52), Style(11, 0x454442, false));
    WriteCentred(screen, "Best: $1,234", dcx, static_cast<float>(dy + 96) - 10, Style(13, 0x454442, false));
    const Canvas star = Cel("IMAGE_MAP_STAR");
    // Four stars 16 apart make a row of 64, centred in the dialog: one 200 wide has its first star
    // 68 in.
    for (int i = 0; i < 4; ++i)
        screen.Draw(star, dx + (dialog.Width() - 16 * 4) / 2 + 16 * i, dy + 100);
    const TextStyle play = Style(19, 0xFFFFFF, true, 2.0f, 0x8E1F24);
    WriteCentred(screen, "Play", dcx, static_cast<float>(dy + dialog.Height() - 16 - 26), play);
    // The sunbeam, then the menu button and the frame over everything.
    Put(screen, "IMAGE_MAP_SUNBEAM", 0, 289, 16);
    PutBox(screen, ButtonRow("IMAGE_DIALOG_BUTTON_SMALL", 0), 708, 559, 84, 33);
    WriteCentred(screen, "Menu", 750, 566, Style(13, 0xFFFFFF));
    DrawScreenFrame(screen);
    return screen;
}

// The screen transition with the buns half closed over the menu.
Canvas TransitionMockUp()
{
    Canvas screen = MainMenuMockUp();
    const Canvas top = Cel("IMAGE_SW_GIANTBUN_TOP");
    const Canvas bottom = Cel("IMAGE_SW_GIANTBUN_BOTTOM");
    // A third of the top bun is pushed off the upper edge, and a third of the lower one below the
    // screen: a bun 300 high goes to -100 at the top or 400 at the bottom.
    screen.Draw(top, 0, -top.Height() / 3);
    screen.Draw(bottom, 0, 600 - bottom.Height() * 2 / 3);
    return screen;
}

// The story's pictures, which the manifest does not list, on one sheet with their names.
Canvas StoryPanelsSheet()
{
    constexpr int32_t Columns = 3;
    constexpr int32_t CellWidth = 300;
    constexpr int32_t CellHeight = 222;
    constexpr int32_t ShownWidth = 288;
    constexpr int32_t ShownHeight = 191;
    std::vector<DinerPicture> pictures;
    for (DinerPicture& picture : StoryPictures()) {
        // Panels are told from the other story pictures by their width alone, so a panel drawn at
        // another width would drop out of the sheet and of the count in its heading.
        if (picture.recipe.width == 480)
            pictures.push_back(std::move(picture));
    }
    // Rounds up, so a part-filled last row gets its space: 7 pictures make 3 rows.
    const auto rows = static_cast<int32_t>((pictures.size() + Columns - 1) / Columns);
    Canvas sheet(Columns * CellWidth + 12, rows * CellHeight + 40);
    sheet.Fill(Box(0, 0, static_cast<float>(sheet.Width()), static_cast<float>(sheet.Height())), Palette::PanelFill);
    Write(sheet, "story: " + std::to_string(pictures.size()) + " panel pictures", 12, 8, Style(18, 0x2B2522));
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Fills row by row: picture 4 is in column 1 of row 1, at x = 312, y = 258.
        const int32_t x = 12 + static_cast<int32_t>(i % Columns) * CellWidth;
        const int32_t y = 36 + static_cast<int32_t>(i / Columns) * CellHeight;
        Write(sheet, pictures[i].name, static_cast<float>(x), static_cast<float>(y), Style(12, 0x2B2522));
        // The name takes the first 18 rows of the cell; the picture's 288 x 191 then leaves gaps
        // of 12 across and 13 down to the next cell.
        sheet.DrawScaled(DrawRecipe(pictures[i].recipe), x, y + 18, ShownWidth, ShownHeight);
    }
    return sheet;
}

// The credits roll over the diner's wall, with stand-in lines in the screen's fonts and colours.
Canvas CreditsMockUp()
{
    Canvas screen(800, 600);
    for (const DinerPicture& picture : StoryPictures()) {
        if (picture.name == "credits_background.png")
            screen.Draw(DrawRecipe(picture.recipe), 0, 0);
    }
    WriteCentred(screen, "Our Customers", 400, 80, Style(30, 0xFFFFFF, true, 3.0f));
    screen.Fill(Box(290, 118, 220, 4), Paint::Hex(0x8E1F24));
    // The portrait as the roll hangs it: the frame with its mat, the wall and wainscot behind the
    // regular, who shows the 132 rows of his cel that the restaurant shows.
    PutBox(screen, Cel("IMAGE_DIALOG_INNER_WINDOW"), 14, 144, 212, 144);
    // The mat fills the frame's inside, 6 pixels in from each side of the 212 x 144 box. The
    // wainscot and its bright top edge go over it, and the customer over all of them.
    screen.Fill(Box(20, 150, 200, 132), Palette::Mint);
    screen.Fill(Box(20, 256, 200, 26), Palette::Teal);
    screen.Fill(Box(20, 256, 200, 3), Palette::Chrome);
    // A canvas of the portrait's size crops the customer: anything below row 132 falls outside it
    // and cannot spill over the frame.
    Canvas customer(200, 132);
    customer.Draw(Cel("IMAGE_CUSTOMER_RED"), 0, 0);
    screen.Draw(customer, 20, 150);
    Write(screen, "Ray the Regular", 240, 150, Style(30, 0xFFFFFF, true, 3.0f));
    Write(screen, "Has eaten here every day since the grand opening.", 240, 196, Style(17, 0x8E1F24));
    WriteCentred(screen, "Kitchen Design", 400, 360, Style(17, 0x8E1F24));
    WriteCentred(screen, "Every dish, machine and recipe planned and tasted in our own kitchen", 400, 384, Style(16, 0x2B2522));
    WriteCentred(screen, "Programming", 400, 420, Style(17, 0x8E1F24));
    WriteCentred(screen, "Written from scratch on our own 2D framework", 400, 444, Style(16, 0x2B2522));
    // The wall's top and bottom rows are the screen's bars, over the roll.
    for (const DinerPicture& picture : StoryPictures()) {
        if (picture.name != "credits_background.png")
            continue;
        // The wall is drawn a second time because the bars must cover the text, which is already
        // on the screen.
        const Canvas wall = DrawRecipe(picture.recipe);
        screen.SetView(0, 0, 800, 60);
        screen.Draw(wall, 0, 0);
        // Shifting the wall up by 540 inside a view that starts at row 540 puts its bottom rows
        // exactly where they lay before, so the bar joins the wall without a seam.
        screen.SetView(0, 540, 800, 60);
        screen.Draw(wall, 0, -540);
        screen.ResetView();
    }
    return screen;
}

// Stops at the first picture that cannot be written and leaves the earlier files in place. File
// names are added straight to folder, so it must end with a separator.
bool WriteScreenMockUps(const std::string& folder, std::string& error)
{
    // Pairs each file with a function that takes no arguments; MapMockUp needs a stage and so has
    // its own loop below.
    const struct {
        const char* file;
        Canvas (*draw)();
    } screens[] = {
        {"screen-logo.png", LogoMockUp},       {"screen-loading.png", LoadingMockUp},
        {"screen-menu.png", MainMenuMockUp},   {"screen-dialog.png", DialogMockUp},
        {"screen-transition.png", TransitionMockUp}, {"screen-credits.png", CreditsMockUp},
        {"story-panels.png", StoryPanelsSheet},
    };
    for (const auto& entry : screens) {
        const Canvas screen = entry.draw();
        if (!WritePicture(folder + entry.file, screen.ToArgb(), screen.Width(), screen.Height(), error))
            return false;
    }
    // The start of the map with one pip, the middle with 46, and the finished map with all 120 and
    // every restaurant shiny.
    for (const int32_t stage : {1, 4, 9}) {
        const Canvas screen = MapMockUp(stage);
        if (!WritePicture(folder + "screen-map-" + std::to_string(stage) + ".png", screen.ToArgb(), screen.Width(), screen.Height(), error))
            return false;
    }
    return true;
}

} // namespace Vorn::datagen
