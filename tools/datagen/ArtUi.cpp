// The interface pictures: cursors, the loading screen, the dialog skin, the HUD, the screen frame,
// boxes and the words that stand over the board.
#include "tools/datagen/ArtKit.h"

#include <algorithm>
#include <cmath>

namespace Vorn::datagen {

namespace {

void Arrow(Canvas& canvas)
{
    canvas.Styled(Polygon({{3, 2}, {3, 24}, {9, 19}, {13, 28}, {17, 26}, {13, 17}, {21, 17}}), Palette::White, 1.5f,
                  false);
}

void Hand(Canvas& canvas, bool closed)
{
    std::vector<ShapeRef> parts {RoundRect(8, 14, 17, 14, 5)};
    for (int finger = 0; finger < 4; ++finger) {
        const float x = 10.0f + static_cast<float>(finger) * 4.2f;
        const float top = closed ? 11.0f : (finger == 1 || finger == 2 ? 3.0f : 5.0f);
        parts.push_back(Capsule(x, top, x, 18, 2.0f));
    }
    parts.push_back(Capsule(closed ? 9.0f : 5.0f, closed ? 17.0f : 13.0f, 10, 22, 2.2f));
    canvas.Styled(Union(parts), Palette::White, 1.5f, false);
}

void IBeam(Canvas& canvas)
{
    const ShapeRef beam = Union({Box(15, 5, 2, 22), Box(11, 4, 10, 2), Box(11, 26, 10, 2)});
    canvas.Fill(Grow(beam, 1.0f), Palette::White);
    canvas.Fill(beam, Palette::Ink);
}

// The bubble field takes its bubbles from fixed spots of the first cel: one pixel at (1, 1) for a
// small bubble, two by two at (1, 3) for a big one, both opaque white so that the field's grey
// tint sets their brightness. The second cel is a round bubble for anything that wants one.
void Bubble(Canvas& canvas, int32_t cel)
{
    if (cel == 0) {
        canvas.Fill(Union({Box(1, 1, 1, 1), Box(1, 3, 2, 2)}), Palette::White);
        return;
    }
    canvas.Fill(Circle(4, 4, 3.4f), Palette::White.WithAlpha(0.6f));
    canvas.Fill(Ring(4, 4, 3.4f, 2.6f), Palette::White.WithAlpha(0.85f));
}

// The diner front behind the main menu and the loading screen: the sign along the top with the
// title words' tubes unlit (the menu lays the lit words over them), the red front with a window
// on each side for the shelf flags, a light doorway where the menu board stands, the floor.
void DinerFront(Canvas& canvas)
{
    canvas.Clear(Palette::CounterRed);
    // The front: a cream band and a chrome rail across, below the sign.
    canvas.Fill(Box(0, 128, 800, 16), Palette::Cream);
    canvas.Fill(Box(0, 144, 800, 4), Palette::TrimRed);
    canvas.Fill(Box(0, 480, 800, 46), Palette::TrimRed);
    canvas.Fill(Box(0, 486, 800, 5), Palette::Chrome);
    canvas.Fill(Box(0, 500, 800, 3), Palette::CounterRed.Lighter(0.08f));
    canvas.Fill(Box(0, 510, 800, 3), Palette::CounterRed.Lighter(0.08f));
    // The windows, each under a striped awning.
    for (const float x : {22.0f, 596.0f}) {
        const ShapeRef glass = RoundRect(x, 200, 182, 232, 14);
        canvas.Fill(Grow(glass, 8), Palette::Chrome);
        canvas.Styled(glass, Palette::Mint, 3.0f, false);
        canvas.Fill(Intersect(glass, Box(x, 380, 182, 52)), Palette::Mint.Darker(0.08f));
        for (const float offset : {30.0f, 80.0f})
            canvas.Fill(Intersect(glass, Polygon({{x + offset, 432}, {x + offset + 70, 200}, {x + offset + 96, 200}, {x + offset + 26, 432}})),
                        Palette::White.WithAlpha(0.3f));
        canvas.Fill(Box(x + 89, 200, 4, 232), Palette::Ink);
        const ShapeRef awning = Polygon({{x - 14, 158}, {x + 196, 158}, {x + 210, 192}, {x - 28, 192}});
        canvas.Styled(awning, Palette::White, 3.0f, false);
        for (int stripe = 0; stripe < 10; stripe += 2) {
            const float top = x - 14 + static_cast<float>(stripe) * 21;
            const float bottom = x - 28 + static_cast<float>(stripe) * 23.8f;
            canvas.Fill(Intersect(awning, Polygon({{top, 158}, {top + 21, 158}, {bottom + 23.8f, 192}, {bottom, 192}})), Palette::Teal);
        }
        canvas.Fill(Box(x - 28, 192, 238, 4), Palette::Ink.WithAlpha(0.35f));
    }
    // The doorway behind the menu board: a light, calm opening with a chrome frame.
    const ShapeRef door = Union(RoundRect(224, 150, 366, 376, 40), Box(224, 400, 366, 126));
    canvas.Fill(Grow(door, 10), Palette::Chrome);
    canvas.Styled(door, Palette::Cream, 3.0f, false);
    canvas.FillBand(door, 0, 10, Palette::Cream.Darker(0.06f));
    // The sign along the top, with bulbs around it and the title words' dark tubes.
    canvas.Styled(RoundRect(10, 2, 780, 122, 16), Palette::FloorDark, 3.0f, false);
    canvas.Fill(RoundRect(22, 14, 756, 98, 10), Palette::FloorDark.Darker(0.06f));
    for (int bulb = 0; bulb < 38; ++bulb) {
        const float x = 26.0f + static_cast<float>(bulb) * 20.0f;
        canvas.Fill(Circle(x, 8, 2.6f), Palette::Gold.Lighter(0.05f));
        canvas.Fill(Circle(x, 118, 2.6f), Palette::Gold.Lighter(0.05f));
    }
    for (int32_t word = 0; word < 3; ++word)
        TitleWord(canvas, word, false, 0, 0);
    // The checked floor in front.
    canvas.Fill(Box(0, 526, 800, 74), Palette::FloorLight);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 34; ++col) {
            if ((row + col) % 2 == 0)
                canvas.Fill(Box(static_cast<float>(col) * 24.0f, 530.0f + static_cast<float>(row) * 24.0f, 24, 24), Palette::FloorDark);
        }
    }
    canvas.Fill(Box(0, 524, 800, 6), Palette::Chrome);
    canvas.Fill(Box(0, 530, 800, 3), Palette::Ink.WithAlpha(0.3f));
}

void LoadingBar(Canvas& canvas)
{
    canvas.Styled(RoundRect(2, 4, 302, 40, 14), Palette::SteelLight, 2.0f);
    canvas.Fill(RoundRect(14, 15, 279, 18, 7), Palette::Ink);
    canvas.Fill(RoundRect(16, 17, 275, 14, 6), Palette::FloorDark);
}

// Flat along x so that the middle third repeats; the ends are rounded inside the corner thirds.
void LoadingFill(Canvas& canvas)
{
    const ShapeRef bar = RoundRect(0, 0, 24, 15, 3);
    canvas.Fill(bar, Palette::Gold);
    canvas.FillBand(bar, 0, 4, Palette::Gold.Lighter());
    canvas.FillBand(bar, 0, -3, Palette::Gold.Darker());
}

// Our maker's logo, shown on white: a teal wordmark whose right end the mascot stands on, a red
// sub-word that swings in below it with room to turn, and the mascot, a round little cook.
void Wordmark(Canvas& canvas)
{
    const ShapeRef pill = RoundRect(6, 10, 368, 78, 30);
    canvas.Styled(pill, Palette::Teal, 3.0f);
    canvas.Fill(Intersect(pill, Box(6, 74, 368, 14)), Palette::Teal.Darker(0.1f));
    BakedWord(canvas, "ZUMEL", 178, 48, 300, 60, 3.5f);
    StyledStar(canvas, 348, 30, 9, Palette::Gold, 1.5f);
}

void SubWord(Canvas& canvas)
{
    canvas.Styled(RoundRect(14, 11, 212, 26, 13), Palette::CounterRed, 2.5f);
    BakedWord(canvas, "GAMES", 120, 24, 180, 22, 2.5f);
}

void Mascot(Canvas& canvas)
{
    // Feet on the picture's bottom row, which the logo lays on the wordmark's lower edge.
    canvas.Styled(Ellipse(26, 104, 11, 5), Palette::Ink.Lighter(0.1f), 1.5f, false);
    canvas.Styled(Ellipse(54, 104, 11, 5), Palette::Ink.Lighter(0.1f), 1.5f, false);
    canvas.Styled(Ellipse(40, 82, 30, 22), Palette::White, 3.0f);
    canvas.Styled(Capsule(13, 78, 5, 62, 5), Palette::White, 2.5f, false);
    canvas.Styled(Capsule(67, 78, 74, 64, 5), Palette::White, 2.5f, false);
    canvas.Fill(Box(24, 92, 32, 4), Palette::CounterRed);
    canvas.Styled(Circle(40, 50, 22), Palette::Cream, 3.0f, false);
    canvas.Styled(Union({Circle(28, 20, 11), Circle(41, 14, 13), Circle(54, 21, 10), RoundRect(26, 18, 30, 14, 3)}), Palette::White, 3.0f, false);
    canvas.Fill(Box(27, 28, 28, 3), Palette::SteelLight);
    canvas.Fill(Circle(32, 50, 3), Palette::Ink);
    canvas.Fill(Circle(48, 50, 3), Palette::Ink);
    canvas.Fill(Circle(33, 49, 1), Palette::White);
    canvas.Fill(Circle(49, 49, 1), Palette::White);
    canvas.Fill(Polyline({{33, 59}, {40, 64}, {47, 59}}, 1.5f), Palette::Ink);
    canvas.Fill(Circle(26, 58, 3.5f), Palette::Strawberry.WithAlpha(0.7f));
    canvas.Fill(Circle(54, 58, 3.5f), Palette::Strawberry.WithAlpha(0.7f));
}

void DialogBack(Canvas& canvas)
{
    Panel(canvas, Palette::PanelFill, Palette::TrimRed, 3.0f, 14.0f);
}

void InnerWindow(Canvas& canvas)
{
    Panel(canvas, Palette::White.Mix(Palette::PanelFill, 0.4f), Palette::PanelFill.Darker(0.22f), 2.0f, 8.0f);
}

// The jukebox's round play button as a check box: lit while its song plays (top half), dark
// otherwise (bottom half).
void JukeButton(Canvas& canvas)
{
    for (const bool lit : {true, false}) {
        const float top = lit ? 0.0f : 36.0f;
        canvas.Styled(Circle(18, top + 18, 15), lit ? Palette::Gold : Palette::Teal, 2.5f);
        canvas.Styled(Polygon({{14, top + 10}, {14, top + 26}, {27, top + 18}}), lit ? Palette::Ink : Palette::Cream, 1.5f, false);
    }
}

// A row of a sideways button: an arrow button in the left or right third, the rest a bar.
// The fame screen stands these 33 pixels above its trophy frames: they are 32 high.
ImageRecipe SideButton(bool left)
{
    return Strip(120, 32, 3, true, "ui", [left](Canvas& canvas, int32_t state) {
        ButtonFace(canvas, state, Palette::Teal, 11.0f);
        const float x = left ? 20.0f : 100.0f;
        const float dir = left ? -1.0f : 1.0f;
        canvas.Styled(Polygon({{x + dir * 9, 16}, {x - dir * 5, 8}, {x - dir * 5, 24}}), Palette::Cream, 2.0f, false);
    }, CheckButtonRows);
}

void ArrowButton(Canvas& canvas, bool left)
{
    canvas.Styled(Circle(16, 16, 13), Palette::Teal, 2.0f);
    const float dir = left ? -1.0f : 1.0f;
    canvas.Styled(Polygon({{16 + dir * 7, 16}, {16 - dir * 5, 8}, {16 - dir * 5, 24}}), Palette::Cream, 1.5f, false);
}

void Pip(Canvas& canvas, int32_t cel)
{
    canvas.Fill(Circle(6, 6, 5), Palette::Ink);
    canvas.Fill(Circle(6, 6, 3.8f), cel == 0 ? Palette::PanelFill : Palette::Gold);
}

void SliderBar(Canvas& canvas)
{
    canvas.Fill(RoundRect(0, 0, 48, 18, 4), Palette::Ink);
    canvas.Fill(RoundRect(2, 2, 44, 14, 2), Palette::SteelDark);
    canvas.FillBand(RoundRect(2, 2, 44, 14, 2), 0, 4, Palette::FloorDark);
}

void SliderThumb(Canvas& canvas)
{
    canvas.Styled(RoundRect(3, 2, 18, 26, 7), Palette::CounterRed, 2.0f);
    for (int i = 0; i < 3; ++i)
        canvas.Fill(Box(8, 10.0f + static_cast<float>(i) * 4.0f, 8, 1.5f), Palette::TrimRed);
}

void CheckBox(Canvas& canvas, bool round)
{
    for (int half = 0; half < 2; ++half) {
        canvas.SetView(0, half * 28, 28, 28);
        const ShapeRef box = round ? Circle(14, 14, 11) : RoundRect(3, 3, 22, 22, 5);
        canvas.Styled(box, Palette::White, 2.0f, false);
        if (half == 0) {
            if (round)
                canvas.Styled(Circle(14, 14, 6), Palette::GoodGreen, 1.5f, false);
            else
                Tick(canvas, 3, 2, 24, Palette::GoodGreen, 1.5f);
        }
    }
    canvas.ResetView();
}

// The menu chooser's slot: the chooser centres a dish on it at its own size and shrinks only one
// that would reach its rim, so the slot is roomy enough that a sundae with its cherry or three
// plates of cake keep several pixels clear of its frame.
void ItemButton(Canvas& canvas, int32_t state)
{
    ButtonFace(canvas, state, Palette::PanelFill, 14.0f);
    canvas.Fill(RoundRect(15, 15, 60, 60, 12), Palette::White.WithAlpha(0.6f));
}

void ScrollArrow(Canvas& canvas, bool up)
{
    canvas.Styled(RoundRect(0.5f, 0.5f, 15, 15, 4), Palette::SteelLight, 1.0f, false);
    const float tip = up ? 4.0f : 12.0f;
    const float base = up ? 11.0f : 5.0f;
    canvas.Fill(Polygon({{8, tip}, {3.5f, base}, {12.5f, base}}), Palette::Ink);
}

void ScrollBar(Canvas& canvas, bool thumb)
{
    if (thumb) {
        canvas.Fill(RoundRect(1, 0, 14, 48, 3), Palette::Ink);
        canvas.Fill(RoundRect(2.5f, 1.5f, 11, 45, 2), Palette::Teal);
        canvas.FillBand(RoundRect(2.5f, 1.5f, 11, 45, 2), 2, 0, Palette::Teal.Lighter());
    } else {
        canvas.Fill(RoundRect(3, 0, 10, 48, 3), Palette::PanelFill.Darker(0.25f));
        canvas.Fill(RoundRect(4, 1, 8, 46, 2), Palette::PanelFill.Darker(0.1f));
    }
}

void EditBorder(Canvas& canvas)
{
    Panel(canvas, Palette::White, Palette::SteelDark, 2.0f, 5.0f);
}

// The frame pieces meet at exactly 800 x 600: left and right columns, top and bottom rows, each
// with its dark line on the side that faces the screen.
void FrameColumn(Canvas& canvas, bool left)
{
    const float h = static_cast<float>(canvas.ViewHeight());
    canvas.Fill(Box(0, 0, 12, h), Palette::TrimRed);
    canvas.Fill(Box(left ? 2.0f : 6.0f, 0, 4, h), Palette::CounterRed);
    canvas.Fill(Box(left ? 9.0f : 1.0f, 0, 2, h), Palette::Ink);
}

void FrameRow(Canvas& canvas, bool top)
{
    const float w = static_cast<float>(canvas.ViewWidth());
    canvas.Fill(Box(0, 0, w, 12), Palette::TrimRed);
    canvas.Fill(Box(0, top ? 2.0f : 6.0f, w, 4), Palette::CounterRed);
    canvas.Fill(Box(0, top ? 9.0f : 1.0f, w, 2), Palette::Ink);
}

void FrameCorner(Canvas& canvas)
{
    canvas.Styled(Polygon({{40, 0}, {40, 40}, {0, 40}, {0, 28}, {28, 28}, {28, 0}}), Palette::TrimRed, 0.0f, false);
}

void MenuCorner(Canvas& canvas)
{
    // Frames the menu button at (708, 559, 84 x 33) from (696, 548): the button shows through the
    // opening, which stays clear.
    canvas.Styled(RoundRect(2, 2, 108, 60, 16), Palette::TrimRed, 2.0f, false);
    canvas.Fill(RoundRect(9, 8, 90, 39, 10), Palette::Ink);
    canvas.Erase(Box(12, 11, 84, 33));
}

// The item chooser draws this box 10 pixels outside each card, and its cards stand 10 pixels
// apart: the box keeps 6 clear pixels round its edge, so that the frames of two cards stand apart.
void CheckerBox(Canvas& canvas, bool over)
{
    const Paint light = over ? Palette::White : Palette::FloorLight;
    const Paint dark = over ? Palette::Mint.Lighter(0.1f) : Palette::PanelFill.Darker(0.08f);
    canvas.Fill(RoundRect(6, 6, 48, 48, 9), Palette::Ink);
    const ShapeRef inner = RoundRect(8, 8, 44, 44, 7);
    canvas.Fill(inner, light);
    // 10 px checks in step with the thirds: the middle third (20 px) holds one whole period.
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 6; ++col) {
            if ((row + col) % 2 == 1)
                canvas.Fill(Intersect(inner, Box(static_cast<float>(col) * 10.0f, static_cast<float>(row) * 10.0f, 10, 10)), dark);
        }
    }
}

void HorzLine(Canvas& canvas)
{
    canvas.Fill(RoundRect(0, 2, 30, 5, 2.5f), Palette::White);
}

// The HUD's marks for the numbers that have no word of their own, 14 x 16 from (x, y): a person
// for the customers still to come, a clock face for the time left.
void PersonMark(Canvas& canvas, float x, float y)
{
    canvas.Styled(Intersect(Ellipse(x + 7, y + 16.5f, 5.5f, 7.5f), Box(x, y + 8.5f, 14, 6.5f)), Palette::Teal, 1.0f, false);
    canvas.Styled(Circle(x + 7, y + 5, 3.2f), Palette::Teal, 1.0f, false);
}

void ClockMark(Canvas& canvas, float x, float y)
{
    canvas.Styled(Circle(x + 7, y + 8, 6.5f), Palette::White, 1.0f, false);
    canvas.Fill(Polyline({{x + 7, y + 3.5f}, {x + 7, y + 8}, {x + 10, y + 10}}, 1.2f), Palette::Ink);
}

enum class HudKind { Campaign, Relax, Challenge };

// The goal bar's trough under the progress picture, at the bar's place (31, 26), 150 x 16.
constexpr float BarX = 31;
constexpr float BarY = 26;
constexpr float BarWidth = 150;
constexpr float BarHeight = 16;
constexpr float BarInset = 1.5f;
// The trough and the bar stay light enough for the dark goal text written over them.
const Paint TroughFill = Palette::PanelFill.Darker(0.12f);
const Paint BarFill = Palette::GoodGreen.Lighter(0.3f);

// A HUD plate: a frame with flat light fields where the code writes its numbers. The left plates'
// fields run off the screen's left edge, so that the money sign and the goal's caption, which the
// code writes close to that edge, stand on a flat field. Each number without a word of its own
// gets a mark right of where the code right-aligns it: the customers still to come (campaign,
// at x 124; Relax, the round's customers at x 48 on the second line) a person, the Challenge's
// clock (x 70, second line) a clock face. The campaign's second line holds the goal bar's trough.
void HudPlate(Canvas& canvas, bool left, const Paint& accent, HudKind kind)
{
    const float w = static_cast<float>(canvas.ViewWidth());
    canvas.Styled(RoundRect(left ? -20.0f : 2.0f, -20, w + 18.0f, left ? 76.0f : 52.0f, 18), accent, 2.5f, false);
    if (!left) {
        // One line: the level or round beside its label; Relax centres its label further left.
        const float fieldLeft = kind == HudKind::Relax ? 8.0f : 14.0f;
        canvas.Fill(RoundRect(fieldLeft, 4, w - 8.0f - fieldLeft, 20, 8), Palette::Cream);
        return;
    }
    const float fieldRight = w - 14.0f;
    canvas.Fill(RoundRect(-12, 3, fieldRight + 12, 20, 8), Palette::Cream);
    canvas.Fill(RoundRect(-12, 25, fieldRight + 12, 21, 8), Palette::Cream);
    switch (kind) {
    case HudKind::Campaign:
        // The money ends at x 75, the customers' count at 124: a rule keeps them apart.
        canvas.Fill(Box(84, 6, 1.2f, 14), Palette::PanelFill.Darker(0.2f));
        PersonMark(canvas, 128, 5);
        // Inset a little, so that the goal's caption, which ends at x 29, keeps clear of it.
        canvas.Styled(RoundRect(BarX + BarInset, BarY + 0.5f, BarWidth - 2 * BarInset, BarHeight - 1, (BarHeight - 1) / 2),
                      TroughFill, 1.5f, false);
        break;
    case HudKind::Relax:
        PersonMark(canvas, 52, 27);
        break;
    case HudKind::Challenge:
        ClockMark(canvas, 74, 27);
        break;
    }
}

// The goal bar's fill, drawn over the trough from its left end as far as the money has come:
// no outline of its own, so a short bar shows only as fill.
void ProgressBar(Canvas& canvas)
{
    // Inside the trough's outline, with a lighter band along its top.
    const ShapeRef bar = RoundRect(BarInset + 1.5f, 2, BarWidth - 2 * BarInset - 3, BarHeight - 4, (BarHeight - 4) / 2);
    canvas.Fill(bar, BarFill);
    canvas.Fill(Intersect(bar, Box(0, 2, BarWidth, 3)), BarFill.Lighter(0.1f));
}

// A banner word over the board.
void Overlay(Canvas& canvas, const std::string& word, const Paint& accent)
{
    const float w = static_cast<float>(canvas.ViewWidth());
    const float h = static_cast<float>(canvas.ViewHeight());
    canvas.Styled(RoundRect(4, h * 0.14f, w - 8, h * 0.72f, h * 0.3f), accent, 3.0f);
    BakedWord(canvas, word, w / 2, h / 2, w - 40, h * 0.42f);
}

void Mouse(Canvas& canvas, bool on)
{
    canvas.Styled(RoundRect(6, 4, 28, 46, 13), Palette::White, 2.0f, false);
    canvas.Fill(Box(19.5f, 5, 1.5f, 18), Palette::Ink);
    canvas.Fill(Box(7, 22, 26, 1.5f), Palette::Ink);
    canvas.Fill(Intersect(RoundRect(7.5f, 5.5f, 25, 43, 12), Box(21, 5, 12, 17)), on ? Palette::BadRed : Palette::SteelLight);
}

void FlickFinger(Canvas& canvas)
{
    canvas.Styled(Union({Capsule(24, 6, 24, 28, 4.5f), RoundRect(14, 22, 22, 20, 7), Capsule(16, 26, 10, 20, 3.5f)}),
                  Palette::Cream, 2.0f, false);
    canvas.Fill(Polyline({{32, 8}, {40, 4}}, 1.2f), Palette::Ink);
    canvas.Fill(Polyline({{33, 14}, {42, 14}}, 1.2f), Palette::Ink);
}

const RecipeTable& UiTable()
{
    static const RecipeTable table = {
        {"IMAGE_CURSOR_POINTER", [] { return Single(32, 32, "ui", Arrow, CheckClearCorners); }},
        {"IMAGE_CURSOR_HAND", [] { return Single(32, 32, "ui", [](Canvas& c) { Hand(c, false); }, CheckClearCorners); }},
        {"IMAGE_CURSOR_DRAGGING", [] { return Single(32, 32, "ui", [](Canvas& c) { Hand(c, true); }, CheckClearCorners); }},
        {"IMAGE_CURSOR_TEXT", [] { return Single(32, 32, "ui", IBeam, CheckClearCorners); }},
        {"IMAGE_SIMPLEBUBBLES", [] { return Strip(8, 8, 2, false, "ui", Bubble); }},
        {"IMAGE_BLANKIMAGE", [] { return Single(2, 2, "ui", [](Canvas&) {}, CheckBlank); }},
        {"IMAGE_MM_BACKGROUND", [] { return Single(800, 600, "screens", DinerFront, CheckOpaque); }},
        {"IMAGE_LOADING_LOADINGBAR", [] { return Single(306, 48, "ui", LoadingBar); }},
        {"IMAGE_LOADING_LOADINGBAR_FILL", [] { return Single(24, 15, "ui", LoadingFill, CheckNinePart); }},
        {"IMAGE_LOADING_ZUMEL_ZUMEL", [] { return Single(380, 96, "logo", Wordmark); }},
        {"IMAGE_LOADING_ZUMEL_GAMES", [] { return Single(240, 48, "logo", SubWord, CheckClearCorners); }},
        {"IMAGE_LOADING_ZUMEL_PERSON", [] { return Single(80, 110, "logo", Mascot, CheckClearCorners); }},
        {"IMAGE_DIALOG_BACK", [] { return Single(96, 96, "ui", DialogBack, CheckNinePart); }},
        {"IMAGE_DIALOG_INNER_WINDOW", [] { return Single(48, 48, "ui", InnerWindow, CheckNinePart); }},
        {"IMAGE_DIALOG_BUTTON", [] { return ButtonRows(150, 120, Palette::CounterRed, 12.0f); }},
        {"IMAGE_DIALOG_BUTTON_SMALL", [] { return ButtonRows(84, 99, Palette::CounterRed, 10.0f); }},
        {"IMAGE_DIALOG_BUTTON_TINY", [] { return ButtonRows(60, 78, Palette::CounterRed, 8.0f); }},
        {"IMAGE_DIALOG_BUTTON_BIG", [] { return ButtonRows(210, 162, Palette::CounterRed, 16.0f); }},
        {"IMAGE_DIALOG_BUTTON_GIANT", [] { return ButtonRows(300, 210, Palette::CounterRed, 20.0f); }},
        {"IMAGE_JUKEBUTTON", [] { return Single(36, 72, "ui", JukeButton, CheckHalves); }},
        {"IMAGE_DIALOG_BUTTON_LEFT", [] { return SideButton(true); }},
        {"IMAGE_DIALOG_BUTTON_RIGHT", [] { return SideButton(false); }},
        {"IMAGE_ITEM_BUTTON",
         [] { return Strip(90, 90, 3, true, "ui", ItemButton, CheckButtonRows); }},
        {"IMAGE_BUTTON_ARROW_LEFT", [] { return Single(32, 32, "ui", [](Canvas& c) { ArrowButton(c, true); }); }},
        {"IMAGE_BUTTON_ARROW_RIGHT", [] { return Single(32, 32, "ui", [](Canvas& c) { ArrowButton(c, false); }); }},
        {"IMAGE_PAGEPIP", [] { return Strip(12, 12, 2, false, "ui", Pip); }},
        {"IMAGE_SLIDER_BAR", [] { return Single(48, 18, "ui", SliderBar, CheckNinePart); }},
        {"IMAGE_SLIDER", [] { return Single(24, 30, "ui", SliderThumb); }},
        {"IMAGE_CHECKBOX", [] { return Single(28, 56, "ui", [](Canvas& c) { CheckBox(c, false); }, CheckHalves); }},
        {"IMAGE_RADIOBUTTON", [] { return Single(28, 56, "ui", [](Canvas& c) { CheckBox(c, true); }, CheckHalves); }},
        {"IMAGE_SCROLLBAR_BAR", [] { return Single(16, 48, "ui", [](Canvas& c) { ScrollBar(c, false); }, CheckNinePart); }},
        {"IMAGE_SCROLLBAR_THUMB", [] { return Single(16, 48, "ui", [](Canvas& c) { ScrollBar(c, true); }, CheckNinePart); }},
        {"IMAGE_SCROLLBAR_UPARROW", [] { return Single(16, 16, "ui", [](Canvas& c) { ScrollArrow(c, true); }); }},
        {"IMAGE_SCROLLBAR_DOWNARROW", [] { return Single(16, 16, "ui", [](Canvas& c) { ScrollArrow(c, false); }); }},
        {"IMAGE_EDITBORDER", [] { return Single(30, 30, "ui", EditBorder, CheckNinePart); }},
        {"IMAGE_SCREENFRAME_LEFT", [] { return Single(12, 600, "ui", [](Canvas& c) { FrameColumn(c, true); }); }},
        {"IMAGE_SCREENFRAME_RIGHT", [] { return Single(12, 600, "ui", [](Canvas& c) { FrameColumn(c, false); }); }},
        {"IMAGE_SCREENFRAME_TOP", [] { return Single(776, 12, "ui", [](Canvas& c) { FrameRow(c, true); }); }},
        {"IMAGE_SCREENFRAME_BOTTOM", [] { return Single(776, 12, "ui", [](Canvas& c) { FrameRow(c, false); }); }},
        {"IMAGE_SCREENFRAME_CORNER", [] { return Single(40, 40, "ui", FrameCorner); }},
        {"IMAGE_SCREENFRAME_MENUCORNER", [] { return Single(104, 52, "ui", MenuCorner); }},
        {"IMAGE_SS_BOARD_MENUBUTTON_FRAME", [] { return Single(104, 52, "ui", MenuCorner); }},
        {"IMAGE_CHECKERBOX1", [] { return Single(60, 60, "ui", [](Canvas& c) { CheckerBox(c, false); }, CheckNinePart); }},
        {"IMAGE_CHECKERBOX1_OVER", [] { return Single(60, 60, "ui", [](Canvas& c) { CheckerBox(c, true); }, CheckNinePart); }},
        {"IMAGE_SS_CHECKERBOX1", [] { return Single(60, 60, "ui", [](Canvas& c) { CheckerBox(c, false); }, CheckNinePart); }},
        {"IMAGE_SS_CHECKERBOX1_OVER", [] { return Single(60, 60, "ui", [](Canvas& c) { CheckerBox(c, true); }, CheckNinePart); }},
        {"IMAGE_HORZLINE", [] { return Single(30, 9, "ui", HorzLine, CheckNinePart | CheckGrey); }},
        {"IMAGE_INTERFACE_NORMAL_LEFT", [] { return Single(200, 58, "hud", [](Canvas& c) { HudPlate(c, true, Palette::CounterRed, HudKind::Campaign); }); }},
        {"IMAGE_INTERFACE_NORMAL_RIGHT", [] { return Single(180, 58, "hud", [](Canvas& c) { HudPlate(c, false, Palette::CounterRed, HudKind::Campaign); }); }},
        {"IMAGE_INTERFACE_CHALLENGE_LEFT", [] { return Single(200, 58, "hud", [](Canvas& c) { HudPlate(c, true, Palette::Gold.Darker(0.1f), HudKind::Challenge); }); }},
        {"IMAGE_INTERFACE_CHALLENGE_RIGHT", [] { return Single(180, 58, "hud", [](Canvas& c) { HudPlate(c, false, Palette::Gold.Darker(0.1f), HudKind::Challenge); }); }},
        {"IMAGE_INTERFACE_RELAX_LEFT", [] { return Single(200, 58, "hud", [](Canvas& c) { HudPlate(c, true, Palette::Teal, HudKind::Relax); }); }},
        {"IMAGE_INTERFACE_RELAX_RIGHT", [] { return Single(180, 58, "hud", [](Canvas& c) { HudPlate(c, false, Palette::Teal, HudKind::Relax); }); }},
        {"IMAGE_SS_UI_NORMAL_LEFT", [] { return Single(200, 58, "hud", [](Canvas& c) { HudPlate(c, true, Palette::CounterRed, HudKind::Campaign); }); }},
        {"IMAGE_SS_UI_NORMAL_RIGHT", [] { return Single(180, 58, "hud", [](Canvas& c) { HudPlate(c, false, Palette::CounterRed, HudKind::Campaign); }); }},
        {"IMAGE_SS_UI_CHALLENGE_LEFT", [] { return Single(200, 58, "hud", [](Canvas& c) { HudPlate(c, true, Palette::Gold.Darker(0.1f), HudKind::Challenge); }); }},
        {"IMAGE_SS_UI_CHALLENGE_RIGHT", [] { return Single(180, 58, "hud", [](Canvas& c) { HudPlate(c, false, Palette::Gold.Darker(0.1f), HudKind::Challenge); }); }},
        {"IMAGE_SS_UI_RELAX_LEFT", [] { return Single(200, 58, "hud", [](Canvas& c) { HudPlate(c, true, Palette::Teal, HudKind::Relax); }); }},
        {"IMAGE_SS_UI_RELAX_RIGHT", [] { return Single(180, 58, "hud", [](Canvas& c) { HudPlate(c, false, Palette::Teal, HudKind::Relax); }); }},
        {"IMAGE_INTERFACE_PROGRESS_BAR", [] { return Single(150, 16, "hud", ProgressBar); }},
        {"IMAGE_SS_UI_NORMAL_PROGRESS", [] { return Single(150, 16, "hud", ProgressBar); }},
        {"IMAGE_SS_UI_RELAX_PROGRESS", [] { return Single(150, 16, "hud", ProgressBar); }},
        {"IMAGE_SS_RELAXBOTTOM", [] { return Single(800, 40, "hud", [](Canvas& c) {
             c.Fill(Box(0, 0, 800, 40), Palette::Teal);
             c.Fill(Box(0, 0, 800, 3), Palette::Ink);
         }); }},
        {"IMAGE_PAUSED", [] { return Single(300, 90, "overlays", [](Canvas& c) { Overlay(c, "PAUSED", Palette::Teal); }); }},
        {"IMAGE_GOAL", [] { return Single(360, 120, "overlays", [](Canvas& c) { Overlay(c, "GOAL!", Palette::GoodGreen); }); }},
        // The banner of a level won without the expert's or the perfect's mark, and of a Challenge
        // round survived: it praises the play and promises nothing, since the player's title
        // changes only when the results page says so.
        {"IMAGE_LEVELUP", [] { return Single(300, 90, "overlays", [](Canvas& c) { Overlay(c, "WELL DONE!", Palette::DeepSky); }); }},
        {"IMAGE_EXPERT", [] { return Single(300, 90, "overlays", [](Canvas& c) { Overlay(c, "EXPERT!", Palette::TrimRed); }); }},
        {"IMAGE_PERFECT", [] { return Single(300, 90, "overlays", [](Canvas& c) { Overlay(c, "PERFECT!", Palette::Gold.Darker(0.1f)); }); }},
        {"IMAGE_PERFECT_TINY", [] { return Single(60, 20, "overlays", [](Canvas& c) {
             c.Styled(RoundRect(1, 1, 58, 18, 8), Palette::Gold.Darker(0.1f), 1.0f, false);
             BakedWord(c, "PERFECT", 30, 10, 52, 11, 1.0f);
         }); }},
        {"IMAGE_RIGHTMOUSE", [] { return Single(40, 56, "overlays", [](Canvas& c) { Mouse(c, false); }); }},
        {"IMAGE_RIGHTMOUSE_ON", [] { return Single(40, 56, "overlays", [](Canvas& c) { Mouse(c, true); }); }},
        {"IMAGE_FLICKFINGER", [] { return Single(48, 48, "overlays", FlickFinger); }},
        {"IMAGE_TRIANGLE", [] { return Single(16, 12, "overlays", [](Canvas& c) {
             c.Styled(Polygon({{2, 2}, {14, 2}, {8, 10}}), Palette::Gold, 1.0f, false);
         }); }},
    };
    return table;
}

} // namespace

bool FindUiRecipe(const std::string& name, ImageRecipe& recipe)
{
    return FindInTable(UiTable(), name, recipe);
}

} // namespace Vorn::datagen
