/*
 * Ages and draws the built-in effects. Update counts the age up, ends the particle when it reaches
 * its lifetime and otherwise acts by kind: some kinds move, and Money adds sparkles to the manager
 * that is updating it. Draw derives the rest from the age: the cel, the fade, the growth and the
 * place on a path. Pictures and the font are looked up by id at each use; a missing one is left
 * out of the drawing and measures 0.
 */
#include "game/board/Particle.h"

#include "game/board/ParticleMgr.h"

#include "game/items/drawing/GameDrawing.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/app/Tween.h"
#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float GasFall = 0.08f;
constexpr int32_t MoneyFlightTicks = 20;
constexpr int32_t MoneyFadeTicks = 50;
constexpr int32_t MoneySparkleEvery = 5;
constexpr int32_t MoneyLabelGap = 5;
constexpr int32_t MoneySparkleMinWidth = 20;
constexpr uint32_t MoneySparkleColour = 0x890088;
constexpr int32_t MoneySparkleLifetime = 50;
constexpr int32_t GasCelTicks = 4;
constexpr int32_t MoneyCelTicks = 4;
constexpr int32_t HeartFadeTicks = 10;
constexpr float HeartSway = 10.0f;
constexpr int32_t HeartSwayStep = 10;

// The id must name an image, since the cast checks nothing.
Image* Picture(int32_t id)
{
    return static_cast<Image*>(GetResourceById(id));
}

void DrawCelCentred(Graphics& g, Image* image, float cx, float cy, int32_t cel)
{
    if (image == nullptr)
        return;
    g.DrawImageCel(image, static_cast<int32_t>(cx) - image->GetCelWidth() / 2,
                   static_cast<int32_t>(cy) - image->GetCelHeight() / 2, cel);
}

// The whole picture stretched by scale about its centre, which lands on (cx, cy).
void DrawScaledCentred(Graphics& g, Image* image, float cx, float cy, float scale)
{
    if (image == nullptr)
        return;
    const float w = static_cast<float>(image->GetCelWidth()) * scale;
    const float h = static_cast<float>(image->GetCelHeight()) * scale;
    const Rect dest(static_cast<int32_t>(std::lround(cx - w / 2)), static_cast<int32_t>(std::lround(cy - h / 2)),
                    static_cast<int32_t>(std::lround(w)), static_cast<int32_t>(std::lround(h)));
    // Hearts and smileys spend most of their lives at their own size once they have grown: that
    // is a plain copy, without the stretch's work and buffers.
    if (scale == 1.0f)
        g.DrawImage(image, dest.x, dest.y, image->GetCelRect(0));
    else if (dest.width > 0 && dest.height > 0) {
        // smooth holds the inverse of the caller's setting, so !smooth puts that setting back
        // after the draw.
        const bool smooth = !g.GetFastStretch();
        g.SetFastStretch(true);
        g.DrawImage(image, dest, image->GetCelRect(0));
        g.SetFastStretch(!smooth);
    }
}

// White leaves the picture's own colours as they are, so only the alpha counts.
void SetAlpha(Graphics& g, int32_t alpha)
{
    g.SetColor(Color(255, 255, 255, alpha));
    g.SetColorizeImages(true);
}

// A cel that loops over the picture's cels.
int32_t LoopedCel(const Image* image, int32_t step)
{
    // At least 1, so that the modulo never divides by 0.
    const int32_t cels = std::max(image != nullptr ? image->GetAnimCelCount() : 1, 1);
    // The second modulo brings a negative step into range: with 4 cels, step -1 gives cel 3.
    return ((step % cels) + cels) % cels;
}

} // namespace

Particle::Particle(int32_t particleKind)
    : kind(particleKind)
{
}

Particle::~Particle() = default;

void Particle::SetPaused(bool) {}

int32_t Particle::FadeAlpha(int32_t fadeTicks) const
{
    const int32_t remaining = lifetime - age;
    // This also keeps a fadeTicks of 0 away from the division below.
    if (fadeTicks <= 0 || lifetime <= 0 || remaining >= fadeTicks)
        return 255;
    // With a lifetime of 300 and 50 fade ticks, age 275 leaves 25 ticks and gives 25 * 255 / 50 =
    // 127.
    return std::clamp(remaining * 255 / fadeTicks, 0, 255);
}

bool Particle::Update(ParticleMgr& manager)
{
    ++age;
    // The ending tick does not move the particle: from age 0, a lifetime of 50 gives 49 moves.
    if (lifetime > 0 && age >= lifetime)
        return false;
    if (age < 0)
        return true;
    switch (kind) {
    case Sparkle:
    case Mover:
        x += vx;
        y += vy;
        break;
    case HappyGas:
        x += vx;
        y += vy;
        // Added after the move, so the extra speed first counts on the next tick.
        vy += GasFall;
        break;
    case Money:
        EmitMoneySparkles(manager);
        break;
    default:
        break;
    }
    return true;
}

void Particle::EmitMoneySparkles(ParticleMgr& manager)
{
    // Sparkles come only between the arrival and the fade: with a lifetime of 300, at ages 20, 25
    // and so on up to 245. A label without an end sheds none, because its lifetime less the fade
    // is below 0.
    if (age < MoneyFlightTicks || age >= lifetime - MoneyFadeTicks || age % MoneySparkleEvery != 0)
        return;
    Font* font = static_cast<Font*>(GetResourceById(FONT_TITLE_ID));
    Image* coin = Picture(IMAGE_POWERUP_MONEY_ID);
    const int32_t celWidth = coin != nullptr ? coin->GetCelWidth() : 0;
    const int32_t celHeight = coin != nullptr ? coin->GetCelHeight() : 0;
    const int32_t textWidth = font != nullptr ? font->StringWidth(text) : 0;
    const int32_t ascent = font != nullptr ? font->GetAscent() : 0;
    const int32_t height = font != nullptr ? font->GetHeight() : 0;
    const int32_t width = std::max(textWidth + celWidth + MoneyLabelGap, MoneySparkleMinWidth);
    const RefPtr<Particle> sparkle(new Particle(Sparkle));
    sparkle->colour = MoneySparkleColour;
    sparkle->lifetime = MoneySparkleLifetime;
    // The unsigned casts keep the remainder between 0 and width - 1, whatever the sign of the
    // random number.
    sparkle->x = toX + static_cast<float>(static_cast<uint32_t>(Rand()) % static_cast<uint32_t>(width));
    // The same offset as for the text in DrawMoney; the two must change together for the sparkles
    // to start at the label.
    sparkle->y = toY + static_cast<float>((celHeight - ascent) / 2 + height);
    sparkle->vx = 0.0f;
    // Downwards at 0.2 to just under 1.2 pixels a tick.
    sparkle->vy = 0.2f + static_cast<float>(static_cast<uint32_t>(Rand()) % 1000u) / 1000.0f;
    manager.AddParticle(*sparkle);
}

void Particle::Draw(Graphics& g)
{
    const ColourStateScope keep(g);
    switch (kind) {
    case Sparkle: {
        Image* image = Picture(IMAGE_SPARKLE_ID);
        const int32_t cels = image != nullptr ? image->GetAnimCelCount() : 1;
        // Multiplying before the integer division keeps the steps: 5 cels at age 30 of 50 give cel
        // 3.
        const int32_t cel = lifetime > 0 ? std::clamp(cels * age / lifetime, 0, cels - 1) : 0;
        g.SetDrawMode(1);
        g.SetColor(Color(static_cast<int32_t>(colour & 0xFFFFFFu), 255));
        g.SetColorizeImages(true);
        DrawCelCentred(g, image, x, y, cel);
        break;
    }
    case Money:
        DrawMoney(g);
        break;
    case SpeedBolt: {
        // Without a lifetime the bolt stays at its starting point.
        const float f = lifetime > 0 ? static_cast<float>(age) / static_cast<float>(lifetime) : 0.0f;
        Image* image = Picture(IMAGE_SPEEDBOLT_ID);
        DrawCelCentred(g, image, fromX + (toX - fromX) * f, fromY + (toY - fromY) * f, 0);
        break;
    }
    case HappyGas: {
        Image* image = Picture(IMAGE_POWERUP_HAPPYGAS_ID);
        SetAlpha(g, FadeAlpha(fadeLength));
        DrawCelCentred(g, image, x, y, LoopedCel(image, age / GasCelTicks));
        break;
    }
    case BigSmiley:
    case Heart: {
        const bool heart = kind == Heart;
        Image* image = Picture(heart ? IMAGE_HAPPY_HEART_ID : IMAGE_BIGSMILEY_ID);
        const float scale = heart ? TweenFloat2(age, 0.1f, 1.3f, 1.0f, 20, 10) : TweenFloat2(age, 0.1f, 1.4f, 1.0f, 15, 5);
        float atX = x;
        float atY = y;
        if (heart) {
            // At 10 degrees a tick a full swing takes 36 ticks and reaches at most 10 pixels to
            // either side.
            const float degrees = static_cast<float>(phase + HeartSwayStep * age);
            atX = x + std::trunc(HeartSway * std::sin(degrees * Pi / 180.0f));
            // Update leaves a heart's x and y alone, so the rise is taken from the age here.
            atY = y - static_cast<float>(age);
        }
        SetAlpha(g, FadeAlpha(heart ? HeartFadeTicks : fadeLength));
        DrawScaledCentred(g, image, atX, atY, scale);
        break;
    }
    default:
        break;
    }
}

void Particle::DrawMoney(Graphics& g)
{
    Image* coin = Picture(IMAGE_POWERUP_MONEY_ID);
    // The flight takes 20 ticks whatever the lifetime: at age 5 the coin is a quarter of the way,
    // and from age 20 it stays at the end.
    const float f = std::min(static_cast<float>(age) / static_cast<float>(MoneyFlightTicks), 1.0f);
    const float atX = fromX + (toX - fromX) * f;
    const float atY = fromY + (toY - fromY) * f;
    const int32_t alpha = FadeAlpha(MoneyFadeTicks);
    SetAlpha(g, alpha);
    // These stay 0 without a coin picture, and the label then starts just the gap away from the
    // point.
    int32_t celWidth = 0;
    int32_t celHeight = 0;
    if (coin != nullptr) {
        // The looped cel is mirrored: of 8 cels, ages 0 to 3 show cel 7 and ages 4 to 7 show cel
        // 6.
        const int32_t cels = std::max(coin->GetAnimCelCount(), 1);
        // The coin spins the other way round.
        g.DrawImageCel(coin, static_cast<int32_t>(atX), static_cast<int32_t>(atY),
                       cels - 1 - LoopedCel(coin, age / MoneyCelTicks));
        celWidth = coin->GetCelWidth();
        celHeight = coin->GetCelHeight();
    }
    Font* font = static_cast<Font*>(GetResourceById(FONT_TITLE_ID));
    if (font == nullptr)
        return;
    Font* callersFont = g.GetFont();
    g.SetFont(font);
    // The label takes the coin's alpha, so both fade together.
    g.SetColor(Color(255, 255, 255, alpha));
    g.DrawString(text, static_cast<int32_t>(atX) + celWidth + MoneyLabelGap,
                 static_cast<int32_t>(atY) + (celHeight - font->GetAscent()) / 2 + font->GetHeight());
    g.SetFont(callersFont);
}

} // namespace Vorn
