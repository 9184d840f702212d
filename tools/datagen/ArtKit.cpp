#include "tools/datagen/ArtKit.h"

#include <algorithm>
#include <cmath>

namespace Vorn::datagen {

bool FindInTable(const RecipeTable& table, const std::string& name, ImageRecipe& recipe)
{
    const auto found = table.find(name);
    if (found == table.end())
        return false;
    recipe = found->second();
    return true;
}

Canvas DrawRecipe(const ImageRecipe& recipe)
{
    Canvas canvas(recipe.width, recipe.height);
    for (int32_t cel = 0; cel < recipe.CelCount(); ++cel) {
        canvas.SetView(cel % recipe.cols * recipe.CelWidth(), cel / recipe.cols * recipe.CelHeight(), recipe.CelWidth(),
                       recipe.CelHeight());
        recipe.draw(canvas, cel);
    }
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
    glow.outline = outline + LitWordGlow(h);
    glow.outlineColor = Palette::Gold.WithAlpha(0.35f);
    canvas.TextCentred(text, w / 2, h / 2, Canvas::FitText(text, w - 2 * glow.outline, glow));
    TextStyle style;
    style.pixelSize = h * 0.8f;
    style.outline = outline;
    canvas.TextCentred(text, w / 2, h / 2, Canvas::FitText(text, w - 2 * glow.outline, style));
}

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
    return std::min(radius, std::floor(std::min(w, h) / 3.0f) - 2.0f);
}

void Panel(Canvas& canvas, const Paint& fill, const Paint& border, float borderWidth, float radius)
{
    const float w = static_cast<float>(canvas.ViewWidth());
    const float h = static_cast<float>(canvas.ViewHeight());
    radius = BoxRadius(w, h, radius);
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
    const Paint face = state == 1 ? base.Lighter(0.08f) : state == 2 ? base.Darker(0.08f) : base;
    const float press = state == 2 ? 1.0f : 0.0f;
    canvas.Fill(RoundRect(0.0f, 0.0f, w, h, radius), Palette::Ink);
    const ShapeRef inner = RoundRect(2.0f, 2.0f + press, w - 4.0f, h - 4.0f - press, std::max(radius - 2.0f, 1.0f));
    canvas.Fill(inner, face);
    // Straight bands along the top and bottom edges only, so that the middle third stays flat.
    const float band = std::clamp(h * 0.18f, 2.0f, 6.0f);
    if (state != 2)
        canvas.Fill(Intersect(inner, Box(0.0f, 0.0f, w, 2.0f + press + band)), face.Lighter(0.14f));
    canvas.Fill(Intersect(inner, Box(0.0f, h - 2.0f - band * 0.8f, w, band)), face.Darker(0.14f));
}

ImageRecipe ButtonRows(int32_t width, int32_t height, const Paint& base, float radius)
{
    return Strip(width, height / 3, 3, true, "ui", [base, radius](Canvas& canvas, int32_t cel) {
        ButtonFace(canvas, cel, base, radius);
    }, CheckButtonRows);
}

void SoftEllipse(Canvas& canvas, float cx, float cy, float rx, float ry, const Paint& paint)
{
    // Six nested steps make the falloff.
    for (int step = 0; step < 6; ++step) {
        const float grow = 6.0f - static_cast<float>(step);
        canvas.Fill(Ellipse(cx, cy, std::max(rx - 6.0f + grow, 1.0f), std::max(ry - 6.0f + grow, 1.0f)),
                    paint.WithAlpha(paint.a / 6.0f));
    }
}

void StyledStar(Canvas& canvas, float cx, float cy, float radius, const Paint& fill, float outline)
{
    canvas.Styled(Star(cx, cy, radius, radius * 0.48f, 5), fill, outline);
}

void Medal(Canvas& canvas, float cx, float cy, float radius, const Paint& metal)
{
    const float top = cy - radius * 1.6f;
    canvas.Styled(Polygon({{cx - radius * 0.7f, top}, {cx - radius * 0.05f, top}, {cx, cy}, {cx - radius * 0.55f, cy}}),
                  Palette::CounterRed, 2.0f, false);
    canvas.Styled(Polygon({{cx + radius * 0.05f, top}, {cx + radius * 0.7f, top}, {cx + radius * 0.55f, cy}, {cx, cy}}),
                  Palette::Teal, 2.0f, false);
    canvas.Styled(Circle(cx, cy + radius * 0.25f, radius), metal, 2.5f);
    canvas.Styled(Star(cx, cy + radius * 0.25f, radius * 0.55f, radius * 0.26f, 5), metal.Lighter(0.12f), 1.5f, false);
}

void Tick(Canvas& canvas, float x, float y, float size, const Paint& fill, float outline)
{
    const ShapeRef tick = Polyline({{x + size * 0.15f, y + size * 0.55f}, {x + size * 0.4f, y + size * 0.8f},
                                    {x + size * 0.85f, y + size * 0.2f}},
                                   size * 0.1f);
    canvas.Styled(tick, fill, outline, false);
}

namespace {

constexpr ScreenRect TitleWordRects[3] = {{56, 31, 360, 90}, {432, 12, 220, 90}, {661, 15, 120, 90}};
constexpr const char* TitleWordTexts[3] = {"QUORVANE", "TAVO", "2"};
// The two words share a baseline and a size across the sign; the 2 sits on a round badge.
constexpr float TitleMiddleY = 70.0f;
constexpr float BadgeX = 721.0f;
constexpr float BadgeY = 62.0f;
constexpr float BadgeRadius = 40.0f;

TextStyle TitleStyle()
{
    TextStyle style;
    style.pixelSize = 64.0f;
    style.outline = 3.0f;
    return Canvas::FitText(TitleWordTexts[0], static_cast<float>(TitleWordRects[0].w) - 30.0f, style);
}

} // namespace

ScreenRect TitleWordRect(int32_t word)
{
    return TitleWordRects[word];
}

void TitleWord(Canvas& canvas, int32_t word, bool lit, float originX, float originY)
{
    const ScreenRect rect = TitleWordRects[word];
    TextStyle style = TitleStyle();
    float cx = static_cast<float>(rect.x) + static_cast<float>(rect.w) / 2.0f - originX;
    float cy = TitleMiddleY - originY;
    if (word == 2) {
        const float bx = BadgeX - originX;
        const float by = BadgeY - originY;
        if (lit)
            canvas.Fill(Circle(bx, by, BadgeRadius + 5.0f), Palette::Gold.WithAlpha(0.3f));
        const Paint badge = lit ? Palette::CounterRed : Palette::TrimRed.Mix(Palette::FloorDark, 0.5f);
        canvas.Styled(Circle(bx, by, BadgeRadius), badge, 3.0f, false);
        canvas.FillBand(Circle(bx, by, BadgeRadius), 0, -6, badge.Darker(0.1f));
        canvas.Fill(Ring(bx, by, BadgeRadius - 5.0f, BadgeRadius - 7.0f), lit ? Palette::Cream : Palette::SteelDark);
        style.pixelSize = 66.0f;
        cx = bx;
        cy = by;
    }
    const std::string text = TitleWordTexts[word];
    if (lit) {
        TextStyle glow = style;
        glow.fill = Palette::Gold.WithAlpha(0.3f);
        glow.outline = 9.0f;
        glow.outlineColor = Palette::Gold.WithAlpha(0.3f);
        canvas.TextCentred(text, cx, cy, glow);
    } else {
        style.fill = Palette::FloorDark.Lighter(0.12f);
        style.outlineColor = Palette::Ink;
    }
    canvas.TextCentred(text, cx, cy, style);
}

Paint Metal(int32_t rank)
{
    switch (rank) {
    case 0:
        return Palette::Gold;
    case 1:
        return Palette::SteelLight;
    default:
        return Palette::Crust.Lighter(0.12f);
    }
}

} // namespace Vorn::datagen
