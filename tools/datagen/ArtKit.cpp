/*
 * Draws the parts that picture recipes share: words, stretchable panels and button faces, small
 * ornaments and the three title signs. A recipe is looked up by name in a table, and its draw
 * function then runs once for each cel with the canvas view set to that cel, so the helpers that
 * fill the view take their size from it. The sign functions work in screen coordinates from
 * constant tables: one letter style is found for the whole sign, each word is placed against a
 * common seam, and the picture's origin is subtracted last. Where a word glows, the glow is
 * painted before the letters.
 */
#include "tools/datagen/ArtKit.h"

#include <algorithm>
#include <cmath>

namespace Vorn::datagen {

// On a miss it returns false and leaves recipe as the caller passed it.
bool FindInTable(const RecipeTable& table, const std::string& name, ImageRecipe& recipe)
{
    const auto found = table.find(name);
    if (found == table.end())
        return false;
    // The table holds functions, not finished recipes: this call builds the recipe anew at every
    // hit, and nothing is kept between lookups.
    recipe = found->second();
    return true;
}

Canvas DrawRecipe(const ImageRecipe& recipe)
{
    Canvas canvas(recipe.width, recipe.height);
    for (int32_t cel = 0; cel < recipe.CelCount(); ++cel) {
        // Cels run left to right, then down: with 3 columns, cel 4 lands in column 1 of row 1. The
        // draw function can therefore work from (0, 0) and needs no knowledge of the grid.
        canvas.SetView(cel % recipe.cols * recipe.CelWidth(), cel / recipe.cols * recipe.CelHeight(), recipe.CelWidth(),
                       recipe.CelHeight());
        recipe.draw(canvas, cel);
    }
    // Without this the returned picture would still have its view on the last cel.
    canvas.ResetView();
    return canvas;
}

void BakedWord(Canvas& canvas, const std::string& text, float cx, float cy, float maxWidth, float size, float outline)
{
    TextStyle style;
    style.pixelSize = size;
    style.outline = outline;
    canvas.TextCentred(text, cx, cy, Canvas::FitText(text, maxWidth, style));
}

// The floor of 1.5 holds for heights up to 12.5; above that the glow grows with the word, so a
// height of 40 gives 4.8.
float LitWordGlow(float h)
{
    return std::max(1.5f, h * 0.12f);
}

void LitWord(Canvas& canvas, const std::string& text, float outline)
{
    const float w = static_cast<float>(canvas.ViewWidth());
    const float h = static_cast<float>(canvas.ViewHeight());
    TextStyle glow;
    glow.pixelSize = h * 0.8f;
    glow.fill = Palette::Gold.WithAlpha(0.35f);
    // The glow is an outline that starts from the letters' own, so it shows beyond it by
    // LitWordGlow: outline 3 at height 40 makes 7.8.
    glow.outline = outline + LitWordGlow(h);
    glow.outlineColor = Palette::Gold.WithAlpha(0.35f);
    canvas.TextCentred(text, w / 2, h / 2, Canvas::FitText(text, w - 2 * glow.outline, glow));
    TextStyle style;
    style.pixelSize = h * 0.8f;
    style.outline = outline;
    // The width limit again comes from the glow's outline, not the thinner one of this style, so
    // both passes must fit the same room: for a view 200 wide and a glow outline of 7.8 that is
    // 184.4.
    canvas.TextCentred(text, w / 2, h / 2, Canvas::FitText(text, w - 2 * glow.outline, style));
}

// Unlike LitWord it takes a box, since the dark word is one part of a larger picture. The size of
// 0.8 h and the centring follow LitWord, so that the two lie over each other when the box matches
// the lit picture.
void UnlitWord(Canvas& canvas, const std::string& text, float x, float y, float w, float h, float outline)
{
    TextStyle style;
    style.pixelSize = h * 0.8f;
    style.fill = Palette::SteelMid.Darker(0.12f);
    style.outline = outline;
    canvas.TextCentred(text, x + w / 2, y + h / 2, Canvas::FitText(text, w - 2 * outline, style));
}

void InkLabel(Canvas& canvas, const std::string& text, float cx, float cy, float maxWidth, float size)
{
    TextStyle style;
    style.pixelSize = size;
    style.fill = Palette::Ink;
    style.outline = 1.5f;
    style.outlineColor = Palette::White.WithAlpha(0.85f);
    canvas.TextCentred(text, cx, cy, Canvas::FitText(text, maxWidth, style));
}

// Rounded corners of a nine-part box must end inside its corner thirds, anti-aliasing included.
float BoxRadius(float w, float h, float radius)
{
    // For a 90 x 40 box a third of the shorter side is 13, less 2 for the soft edge, so a wanted
    // radius of 12 becomes 11. The shorter side must be at least 9 for a positive result.
    return std::min(radius, std::floor(std::min(w, h) / 3.0f) - 2.0f);
}

void Panel(Canvas& canvas, const Paint& fill, const Paint& border, float borderWidth, float radius)
{
    const float w = static_cast<float>(canvas.ViewWidth());
    const float h = static_cast<float>(canvas.ViewHeight());
    radius = BoxRadius(w, h, radius);
    // The border is a full shape painted first; the smaller fill over it leaves only the rim in
    // sight, so a translucent fill would show the border colour through. Taking borderWidth off
    // the radius keeps both corners round the same centre: 11 outside and 8 inside for a border of
    // 3.
    canvas.Fill(RoundRect(0.0f, 0.0f, w, h, radius), border);
    canvas.Fill(RoundRect(borderWidth, borderWidth, w - 2.0f * borderWidth, h - 2.0f * borderWidth,
                          std::max(radius - borderWidth, 1.0f)),
                fill);
}

void ButtonFace(Canvas& canvas, int32_t state, const Paint& base, float radius)
{
    const float w = static_cast<float>(canvas.ViewWidth());
    const float h = static_cast<float>(canvas.ViewHeight());
    radius = BoxRadius(w, h, radius);
    // A state other than 1 or 2 gets the normal face.
    const Paint face = state == 1 ? base.Lighter(0.08f) : state == 2 ? base.Darker(0.08f) : base;
    const float press = state == 2 ? 1.0f : 0.0f;
    canvas.Fill(RoundRect(0.0f, 0.0f, w, h, radius), Palette::Ink);
    // Pressing lowers the top edge by one pixel while the bottom stays: at height 40 the face
    // spans 2 to 38, and pressed 3 to 38.
    const ShapeRef inner = RoundRect(2.0f, 2.0f + press, w - 4.0f, h - 4.0f - press, std::max(radius - 2.0f, 1.0f));
    canvas.Fill(inner, face);
    // Straight bands along the top and bottom edges only, so that the middle third stays flat.
    const float band = std::clamp(h * 0.18f, 2.0f, 6.0f);
    // A pressed face has no light band on top, which makes it look sunk.
    if (state != 2)
        canvas.Fill(Intersect(inner, Box(0.0f, 0.0f, w, 2.0f + press + band)), face.Lighter(0.14f));
    // At height 40 the band is 6: the light strip covers 2 to 8, and this dark one starts at 33.2
    // and is cut by the face at 38. The middle third, about 13 to 27, stays plain and can be
    // stretched.
    canvas.Fill(Intersect(inner, Box(0.0f, h - 2.0f - band * 0.8f, w, band)), face.Darker(0.14f));
}

ImageRecipe ButtonRows(int32_t width, int32_t height, const Paint& base, float radius)
{
    // The cel number is the button state. The division drops the remainder, so a height of 100
    // gives rows of 33; pass a multiple of 3. The paint and radius are captured by value because
    // the lambda runs only when the recipe is drawn, after this call has ended.
    return Strip(width, height / 3, 3, true, "ui", [base, radius](Canvas& canvas, int32_t cel) {
        ButtonFace(canvas, cel, base, radius);
    }, CheckButtonRows);
}

void SoftEllipse(Canvas& canvas, float cx, float cy, float rx, float ry, const Paint& paint)
{
    // Six nested steps make the falloff.
    for (int step = 0; step < 6; ++step) {
        // The radii shrink by one pixel a step, from rx down to rx - 5, so the shadow never
        // reaches past the radii given. Each step carries a sixth of the alpha: the outer rim gets
        // one layer and the core all six.
        const float grow = 6.0f - static_cast<float>(step);
        canvas.Fill(Ellipse(cx, cy, std::max(rx - 6.0f + grow, 1.0f), std::max(ry - 6.0f + grow, 1.0f)),
                    paint.WithAlpha(paint.a / 6.0f));
    }
}

void StyledStar(Canvas& canvas, float cx, float cy, float radius, const Paint& fill, float outline)
{
    canvas.Styled(Star(cx, cy, radius, radius * 0.48f, 5), fill, outline);
}

// The anchor (cx, cy) is where the ribbon ends, not the disc's centre. Without outlines the medal
// spans from 1.6 radii above cy to 1.25 below: for radius 20, 32 up and 25 down.
void Medal(Canvas& canvas, float cx, float cy, float radius, const Paint& metal)
{
    const float top = cy - radius * 1.6f;
    canvas.Styled(Polygon({{cx - radius * 0.7f, top}, {cx - radius * 0.05f, top}, {cx, cy}, {cx - radius * 0.55f, cy}}),
                  Palette::CounterRed, 2.0f, false);
    canvas.Styled(Polygon({{cx + radius * 0.05f, top}, {cx + radius * 0.7f, top}, {cx + radius * 0.55f, cy}, {cx, cy}}),
                  Palette::Teal, 2.0f, false);
    // Drawn after the ribbons, so that the disc hides their lower ends.
    canvas.Styled(Circle(cx, cy + radius * 0.25f, radius), metal, 2.5f);
    canvas.Styled(Star(cx, cy + radius * 0.25f, radius * 0.55f, radius * 0.26f, 5), metal.Lighter(0.12f), 1.5f, false);
}

// (x, y) is the top-left corner of a square of side size; the stroke's points stay inside it, from
// 0.15 to 0.85 across and 0.2 to 0.8 down.
void Tick(Canvas& canvas, float x, float y, float size, const Paint& fill, float outline)
{
    const ShapeRef tick = Polyline({{x + size * 0.15f, y + size * 0.55f}, {x + size * 0.4f, y + size * 0.8f},
                                    {x + size * 0.85f, y + size * 0.2f}},
                                   size * 0.1f);
    canvas.Styled(tick, fill, outline, false);
}

namespace {

// The game's name on its three signs. The first two pictures of a sign meet at a seam and their
// words read as one; the third is the number. The positions are where the screens draw the
// pictures; the sizes are ours.
constexpr TitleSign MenuSign = {{{"IMAGE_MM_QUORVANE_ON", "QUORV", 56, 31, 360, 90},
                                 {"IMAGE_MM_TAVO_ON", "ANE", 432, 12, 220, 100},
                                 {"IMAGE_MM_TWO_ON", "2", 661, 15, 120, 90}},
                                72.0f, 84.0f, 3.0f, 9.0f, true};
// After the three words come middleY, size, outline, glow and numberOnBadge. All three boxes here
// are centred on y 86, so the lowest one, 12 high, limits the letters.
constexpr TitleSign DinerSign = {{{"IMAGE_MAP_DINER_QUORVANE", "QUORV", 441, 80, 32, 12},
                                  {"IMAGE_MAP_DINER_TAVO", "ANE", 473, 77, 20, 18},
                                  {"IMAGE_MAP_DINER_2", "2", 494, 76, 11, 20}},
                                 86.0f, 12.0f, 0.8f, 2.3f, false};
constexpr TitleSign BillboardSign = {{{"IMAGE_MAP_BILLBOARD_QUORVANE", "QUORV", 25, 37, 98, 26},
                                      {"IMAGE_MAP_BILLBOARD_TAVO", "ANE", 125, 35, 56, 30},
                                      {"IMAGE_MAP_BILLBOARD_2", "2", 184, 38, 24, 24}},
                                     50.0f, 26.0f, 2.0f, 3.5f, false};
// On the menu the 2 sits on a round badge.
constexpr float BadgeX = 712.0f;
// The badge's centre is in screen points, like the sign's words.
constexpr float BadgeY = 62.0f;
constexpr float BadgeRadius = 40.0f;

// How far a word's outline and glow reach past its advance.
float SignReach(const TitleSign& sign)
{
    // The larger of the two is used even for a dark word, so lit and unlit words get the same
    // layout. On the menu it is 9 + 1 = 10.
    return std::max(sign.outline, sign.glow) + 1.0f;
}

// The seam: the second word starts its advance there and the first ends it there, so the two
// read as one word with the font's own spacing.
float SignSeam(const TitleSign& sign)
{
    // Lying one reach inside the second picture, the seam leaves room there for the glow left of
    // its first letter: 432 + 10 = 442 on the menu.
    return sign.words[1].x + SignReach(sign);
}

} // namespace

const TitleSign& MenuTitleSign()
{
    return MenuSign;
}

const TitleSign& DinerTitleSign()
{
    return DinerSign;
}

const TitleSign& BillboardTitleSign()
{
    return BillboardSign;
}

std::string SignReading(const TitleSign& sign)
{
    // The first operand must be a std::string, since two C strings cannot be added. The result is
    // "QUORVANE 2".
    return std::string(sign.words[0].text) + sign.words[1].text + " " + sign.words[2].text;
}

TextStyle SignStyle(const TitleSign& sign)
{
    TextStyle style;
    style.pixelSize = sign.size;
    style.outline = sign.outline;
    const float reach = SignReach(sign);
    const float seam = SignSeam(sign);
    // A number on a badge has its own size, so it must not shrink the other two words.
    const int32_t words = sign.numberOnBadge ? 2 : 3;
    for (int32_t word = 0; word < words; ++word) {
        const SignWord& place = sign.words[word];
        // The capitals stand about 0.73 em tall around the sign's middle line.
        const float room = 2.0f * std::min(sign.middleY - place.y, place.y + place.h - sign.middleY) - 2.0f * reach;
        // The nearer box edge counts, doubled because the letters are centred on middleY. On the
        // diner's sign the first word has 2 * 6 - 6.6 = 5.4 of room, which allows 7 px instead of
        // the wanted 12.
        style.pixelSize = std::min(style.pixelSize, std::floor(room / 0.73f));
    }
    // Width comes second: the size drops by one until each word fits, measured anew each time. On
    // the menu the first word may take 442 - 56 - 10 = 376 and the second 200. The search ends at
    // 6 px even if a word is still too wide.
    while (style.pixelSize > 6.0f &&
           (Canvas::TextWidth(sign.words[0].text, style) > seam - sign.words[0].x - reach ||
            Canvas::TextWidth(sign.words[1].text, style) > sign.words[1].x + sign.words[1].w - reach - seam ||
            (!sign.numberOnBadge && Canvas::TextWidth(sign.words[2].text, style) > sign.words[2].w - 2.0f * reach)))
        style.pixelSize -= 1.0f;
    return style;
}

// Word must be 0, 1 or 2, as it indexes the array directly. The menu's first picture ends at 442 +
// 10 = 452, so it is 396 wide instead of the table's 360 and overlaps the second by 20.
ScreenRect SignPictureRect(const TitleSign& sign, int32_t word)
{
    const SignWord& place = sign.words[word];
    ScreenRect rect = {static_cast<int32_t>(place.x), static_cast<int32_t>(place.y), static_cast<int32_t>(place.w),
                       static_cast<int32_t>(place.h)};
    // The first word's picture reaches over the seam far enough to hold its last letter's glow.
    if (word == 0)
        rect.w = static_cast<int32_t>(std::ceil(SignSeam(sign) + SignReach(sign))) - rect.x;
    return rect;
}

void SignLetters(Canvas& canvas, const TitleSign& sign, int32_t word, const TextStyle& style, float originX, float originY)
{
    const std::string text = sign.words[word].text;
    const float width = Canvas::TextWidth(text, style);
    const float seam = SignSeam(sign);
    // The number keeps this centre of its own box. The first word ends at the seam and the second
    // starts there, so with a seam of 442 and widths of 300 and 180 their centres are 292 and 532.
    float cx = sign.words[word].x + sign.words[word].w / 2.0f;
    if (word == 0)
        cx = seam - width / 2.0f;
    else if (word == 1)
        cx = seam + width / 2.0f;
    canvas.TextCentred(text, cx - originX, sign.middleY - originY, style);
}

void SignWordLit(Canvas& canvas, const TitleSign& sign, int32_t word, float originX, float originY)
{
    const TextStyle style = SignStyle(sign);
    // Copying the style keeps the letter size, so the glow lies exactly behind the letters.
    TextStyle glow = style;
    glow.fill = Palette::Gold.WithAlpha(0.35f);
    glow.outline = sign.glow;
    glow.outlineColor = Palette::Gold.WithAlpha(0.35f);
    SignLetters(canvas, sign, word, glow, originX, originY);
    SignLetters(canvas, sign, word, style, originX, originY);
}

void SignWordUnlit(Canvas& canvas, const TitleSign& sign, int32_t word, float originX, float originY)
{
    TextStyle style = SignStyle(sign);
    style.fill = Palette::SteelMid.Darker(0.12f);
    SignLetters(canvas, sign, word, style, originX, originY);
}

ScreenRect TitleWordRect(int32_t word)
{
    return SignPictureRect(MenuSign, word);
}

void TitleWord(Canvas& canvas, int32_t word, bool lit, float originX, float originY)
{
    TextStyle style = SignStyle(MenuSign);
    // The number is handled here to the end: it is centred on the badge, not on the sign's middle
    // line, and must not go on to SignLetters.
    if (word == 2) {
        const float bx = BadgeX - originX;
        const float by = BadgeY - originY;
        // The halo is 5 px wider than the badge and painted first, so only its rim shows.
        if (lit)
            canvas.Fill(Circle(bx, by, BadgeRadius + 5.0f), Palette::Gold.WithAlpha(0.3f));
        const Paint badge = lit ? Palette::CounterRed : Palette::TrimRed.Mix(Palette::FloorDark, 0.5f);
        canvas.Styled(Circle(bx, by, BadgeRadius), badge, 3.0f, false);
        canvas.FillBand(Circle(bx, by, BadgeRadius), 0, -6, badge.Darker(0.1f));
        canvas.Fill(Ring(bx, by, BadgeRadius - 5.0f, BadgeRadius - 7.0f), lit ? Palette::Cream : Palette::SteelDark);
        // Replaces the size from SignStyle, which left the number out of its fitting.
        style.pixelSize = 66.0f;
        if (lit) {
            TextStyle glow = style;
            glow.fill = Palette::Gold.WithAlpha(0.3f);
            glow.outline = MenuSign.glow;
            glow.outlineColor = Palette::Gold.WithAlpha(0.3f);
            canvas.TextCentred(MenuSign.words[2].text, bx, by, glow);
        } else {
            style.fill = Palette::FloorDark.Lighter(0.12f);
        }
        canvas.TextCentred(MenuSign.words[2].text, bx, by, style);
        return;
    }
    if (lit) {
        TextStyle glow = style;
        glow.fill = Palette::Gold.WithAlpha(0.3f);
        glow.outline = MenuSign.glow;
        glow.outlineColor = Palette::Gold.WithAlpha(0.3f);
        SignLetters(canvas, MenuSign, word, glow, originX, originY);
    } else {
        style.fill = Palette::FloorDark.Lighter(0.12f);
    }
    SignLetters(canvas, MenuSign, word, style, originX, originY);
}

// An unknown food draws nothing and gives no sign of it. The food is drawn at full size at each
// call and then scaled; a food's own recipe must not place itself, or drawing would never end.
void PlaceFood(Canvas& canvas, const std::string& name, float cx, float bottom, float scale)
{
    ImageRecipe recipe;
    if (!FindImageRecipe("IMAGE_FOOD_" + name, recipe))
        return;
    const Canvas picture = DrawRecipe(recipe);
    // A 60 x 41 picture at scale 0.5 becomes 30 x 21, as halves round away from zero; with cx 100
    // and bottom 80 its corner is (85, 59).
    const auto w = static_cast<int32_t>(std::lround(static_cast<float>(recipe.width) * scale));
    const auto h = static_cast<int32_t>(std::lround(static_cast<float>(recipe.height) * scale));
    canvas.DrawScaled(picture, static_cast<int32_t>(std::lround(cx)) - w / 2, static_cast<int32_t>(std::lround(bottom)) - h, w, h);
}

Paint Metal(int32_t rank)
{
    switch (rank) {
    case 0:
        return Palette::Gold;
    case 1:
        return Palette::SteelLight;
    // Any rank but 0 and 1 ends here, negative ones too.
    default:
        return Palette::Crust.Lighter(0.12f);
    }
}

} // namespace Vorn::datagen
