/*
 * Draws and times the badge stamped onto the results page when a bonus is earned, plus the small
 * copy that an outdated expert badge leaves behind. The badge takes its place and the starting
 * counter values from the screen in its constructor. From then on its age alone drives it: Update
 * advances the age, starts the sparks and writes the bonus line's alpha and both counters back to
 * the screen, while Draw derives size and text opacity from the same age. ShrinkAway ends an
 * expert badge and hands its picture and position to a MiniBadgeParticle, which works out its
 * flight while drawing.
 */
#include "game/screens/BadgeParticle.h"

#include "game/board/ParticleMgr.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/EndLevelScreen.h"

#include "VornAppFramework/app/Tween.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int32_t SparkAge = 25;
constexpr int32_t SparkCount = 31;
constexpr int32_t SparkLifetime = 30;
constexpr int32_t AlphaStart = 26;
constexpr int32_t AlphaTicks = 40;
// The count starts at 65 while the fade runs to 66, so the two phases overlap at those two ages
// and the first counted value appears just as the line becomes opaque.
constexpr int32_t CountStart = 65;
constexpr int32_t CountTicks = 50;
constexpr int32_t LandingTicks = 20;
constexpr int32_t TextFadeTicks = 5;
constexpr int32_t MiniFlightTicks = 10;
constexpr uint32_t PerfectSparks = 0xFF8800;
constexpr uint32_t ExpertSparks = 0x444444;
const Color OutlineRed(0xA0, 0x00, 0x00);

// A missing picture counts as size 0, so the badge's position and the text below it can still be
// worked out.
int32_t PictureWidth(const Image* image)
{
    return image != nullptr ? image->GetWidth() : 0;
}

int32_t PictureHeight(const Image* image)
{
    return image != nullptr ? image->GetHeight() : 0;
}

void DrawScaledCentred(Graphics& g, Image* image, float centreX, float centreY, float scale)
{
    if (image == nullptr)
        return;
    // Filtered: grown four times as it stamps down, the badge's lettering would turn to blocks.
    g.PushState();
    g.SetLinearBlend(true);
    // The scale is centred on the badge's middle, so the image is placed at its unscaled size and
    // still grows or shrinks around that point.
    g.PushScale(scale, scale, centreX, centreY);
    g.DrawImageF(image, centreX - static_cast<float>(image->GetWidth()) / 2.0f,
                 centreY - static_cast<float>(image->GetHeight()) / 2.0f);
    g.PopState();
}

} // namespace

BadgeParticle::BadgeParticle(EndLevelScreen& owner, int32_t kindOfBadge, int32_t bonusAmount)
    : Particle(Plain)
    , screen(owner)
    , picture(kindOfBadge == PerfectKind ? IMAGE_LS_BADGE_PERFECT : IMAGE_LS_BADGE_EXPERT)
    , badgeKind(kindOfBadge)
    , bonus(bonusAmount)
{
    kind = EndLevelScreen::BadgeKind;
    lifetime = 0;
    const Rect& panel = screen.GetCustomersPanelRect();
    x = static_cast<float>(panel.x + panel.width - PictureWidth(picture) / 2 - 12);
    y = static_cast<float>(panel.y + panel.height - PictureHeight(picture) / 2 - 50);
    // The counters are sampled once here, so the screen must already show the amounts from which
    // this badge is to count up.
    countFrom = screen.GetShownBonus();
    countTo = countFrom + bonus;
    totalAtStart = screen.GetShownTotal();
    // Without a bonus moneyText stays empty, which Draw takes as the sign to show the picture
    // alone, and Update skips the sparks and counting.
    if (bonus <= 0)
        return;
    moneyText = PrependChar('+', FormatNumber(bonus, true));
    Font* font = screen.GetOutlineFont();
    const int32_t textWidth = font != nullptr ? font->StringWidth(moneyText) : 0;
    const int32_t plusWidth = font != nullptr ? font->StringWidth(DualString("+")) : 0;
    const int32_t ascent = font != nullptr ? font->GetAscent() : 0;
    // The extra half plus sign centres the digits, not the whole text, under the badge: with a
    // text 60 wide and a plus of 10, the text starts at x - 35 and the digits run from x - 25 to x
    // + 25.
    textX = static_cast<int32_t>(x) - textWidth / 2 - plusWidth / 2;
    // Our badges are opaque to their lowest point: the amount stands below, clear of the stamp.
    textY = static_cast<int32_t>(y) + PictureHeight(picture) / 2 + ascent + 2;
    sparkX = static_cast<float>(textX);
    sparkY = static_cast<float>(textY - 4);
}

bool BadgeParticle::Update(ParticleMgr& manager)
{
    ++age;
    if (ended)
        return false;
    if (bonus <= 0 || age < 0)
        return true;
    // The age rises by one for each Update, so testing for equality releases the sparks exactly
    // once.
    if (age == SparkAge) {
        const FPoint target = screen.GetSparkTarget();
        for (int32_t k = 0; k < SparkCount; ++k) {
            RefPtr<Particle> spark(new Particle(Sparkle));
            const float f = static_cast<float>(k) / static_cast<float>(SparkCount - 1);
            spark->x = sparkX + (target.x - sparkX) * f;
            spark->y = sparkY + (target.y - sparkY) * f;
            spark->lifetime = SparkLifetime;
            // Integer division starts the sparks in threes: k = 0 to 2 get age 0, k = 3 to 5 get
            // -1, and the last, k = 30, gets -10, so the line runs from the amount towards the
            // target.
            spark->age = -(k / 3);
            spark->colour = badgeKind == PerfectKind ? PerfectSparks : ExpertSparks;
            manager.AddParticle(*spark);
        }
    }
    if (age >= AlphaStart && age <= AlphaStart + AlphaTicks)
        screen.SetBonusLineAlpha(TweenInt(age - AlphaStart, 0, 255, AlphaTicks));
    // Both ends are included, so the last step at age 115 writes the full countTo. With 100 shown,
    // a total of 1000 and a bonus of 50, a shown bonus of 125 gives a total of 1025.
    if (age >= CountStart && age <= CountStart + CountTicks) {
        const int32_t shown = TweenInt(age - CountStart, countFrom, countTo, CountTicks);
        screen.SetShownBonus(shown);
        screen.SetShownTotal(totalAtStart + shown - countFrom);
    }
    return true;
}

void BadgeParticle::Draw(Graphics& g)
{
    const ColourStateScope keep(g);
    const float scale = TweenFloat(age, 4.0f, 1.0f, LandingTicks);
    DrawScaledCentred(g, picture, x, y, scale);
    Font* font = screen.GetOutlineFont();
    if (age < LandingTicks || moneyText.Empty() || font == nullptr)
        return;
    // Starts at 0 when the badge has landed at age 20 and is full at 25, the age at which the
    // sparks leave the text.
    const int32_t alpha = TweenInt(age - LandingTicks, 0, 255, TextFadeTicks);
    font->SetLayerColor(DualString("outline"), Color(OutlineRed.red, OutlineRed.green, OutlineRed.blue, alpha));
    g.SetFont(font);
    g.SetColor(Color(255, 255, 255, alpha));
    g.DrawString(moneyText, textX, textY);
}

void BadgeParticle::ShrinkAway(ParticleMgr& manager)
{
    if (badgeKind != ExpertKind)
        return;
    // From now on Update returns false before it reaches the sparks or the counters, so this badge
    // changes nothing more on the screen.
    ended = true;
    RefPtr<Particle> mini(new MiniBadgeParticle(picture, x, y));
    manager.AddParticle(*mini);
}

MiniBadgeParticle::MiniBadgeParticle(Image* badgePicture, float startX, float startY)
    : Particle(Plain)
    , picture(badgePicture)
{
    kind = EndLevelScreen::BadgeKind;
    lifetime = 0;
    fromX = startX;
    fromY = startY;
    toX = TargetX;
    toY = TargetY;
}

void MiniBadgeParticle::Draw(Graphics& g)
{
    // The clamp holds the picture at its start for a negative age and at the corner after tick 10.
    // From (480, 320), age 5 gives f = 0.5 and the point (530, 270).
    const float f = std::clamp(static_cast<float>(age) / static_cast<float>(MiniFlightTicks), 0.0f, 1.0f);
    x = fromX + (toX - fromX) * f;
    y = fromY + (toY - fromY) * f;
    DrawScaledCentred(g, picture, x, y, TweenFloat(age, 1.0f, 0.4f, MiniFlightTicks));
}

} // namespace Vorn
