/*
 * Draws a customer with its fade, red tint, shake, glow, companion and steam, and tells whether a
 * point lies on the picture. The look is worked out on each call from counters such as walkStep,
 * wait and annoyedTicks. The animations and the companion are borrowed from shared stores, and
 * until BuildAnimations has run ChooseCel falls back on an empty set. Draw and IsPictureAt work
 * out the picture's corner by the same sums and have to stay in step.
 */
#include "game/board/Customer.h"

#include "game/items/drawing/CustomerKinds.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/app/Tween.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <optional>

namespace Vorn {

namespace {

// The picture hangs 160 pixels left of the customer's position and 11 below it.
constexpr int32_t PictureLeft = 160;
constexpr int32_t PictureDrop = 11;
constexpr int32_t WalkPixels = 4;
constexpr int32_t FadeInSteps = 30;
constexpr int32_t FadeOutSteps = 50;
// CustomerOrderDraw.cpp has its own constant of this name behind IsAnnoyed; the two have to stay
// equal for the steam and the annoyed meter to appear together.
constexpr int32_t AnnoyedTicks = 100;
constexpr int32_t GlowLevel = 64;
constexpr int32_t SteamCelTicks = 6;
constexpr int32_t SteamDrop = 15;
// Tint levels are the green and blue parts of the drawing colour: 255 leaves the picture as it is,
// and lower values redden it.
constexpr int32_t TintLightest = 255;
constexpr int32_t TintDarkest = 80;
// The reddening deepens by this much for every TintStepTicks waited past the threshold.
constexpr int32_t TintStep = 50;
constexpr int32_t TintStepTicks = 1000;
// A pixel this faint or fainter is not part of the figure (the items' own hit test agrees).
constexpr uint32_t PictureHitAlpha = 32;

Image* PictureById(int32_t id)
{
    return static_cast<Image*>(GetResourceById(id));
}

// Whether the cel's pixel at (dx, dy) from its top-left is opaque enough to count as the picture.
// Only a decoded picture has pixels; an unloaded one is never hit.
bool IsCelPixelAt(Image* image, int32_t celIndex, int64_t dx, int64_t dy)
{
    // The cast also gives null for a null image, so that case needs no test of its own.
    auto* picture = dynamic_cast<MemoryImage*>(image);
    if (picture == nullptr)
        return false;
    const Rect cel = picture->GetCelRect(celIndex);
    if (dx < 0 || dy < 0 || dx >= cel.width || dy >= cel.height)
        return false;
    const uint32_t colour = GetImagePixel(*picture, static_cast<int>(cel.x + dx), static_cast<int>(cel.y + dy));
    return (colour >> 24) > PictureHitAlpha;
}

} // namespace

void Customer::BuildAnimations()
{
    // Clears the old companion first, since a kind without one leaves overlay untouched below.
    DeleteAnimations();
    Image* picture = PictureById(GetImageId());
    animations = &SharedCustomerAnimSet(CustomerKindNumber(kind), picture != nullptr ? picture->GetAnimCelCount() : 1);
    if (GetKindInfo().companion != RESOURCE_ID_COUNT)
        overlay = &CustomerAnim::Shared(GetKindInfo().companion);
}

void Customer::DeleteAnimations()
{
    // The sets belong to the shared stores, so the pointers are dropped and nothing is freed.
    animations = nullptr;
    overlay = nullptr;
}

int32_t Customer::ChooseCel() const
{
    static const CustomerAnimSet none;
    // The table's sad frame counts from 1, the cel from 0.
    return CelForState(animations != nullptr ? *animations : none, *this, done && wait >= t3,
                       GetKindInfo().frames.sadFrame - 1);
}

int32_t Customer::GetTintLevel() const
{
    if (done)
        return -1;
    if (annoyedTicks > 0)
        return TweenInt(annoyedTicks, TintLightest, TintDarkest, AnnoyedTicks);
    if (impatientTicks > 0) {
        // With a threshold of 2000 and a wait of 4500, steps is 2 and the level 255 - 100 = 155.
        // From four steps on the clamp holds it at 80, and a wait below the threshold cannot lift
        // it over 255.
        const int32_t steps = (wait - impatienceThreshold) / TintStepTicks;
        return std::clamp(TintLightest - TintStep * steps, TintDarkest, TintLightest);
    }
    return -1;
}

int32_t Customer::GetFadeAlpha() const
{
    if (!GetKindInfo().rules.fades || walkStep <= 0)
        return 255;
    const int32_t steps = leaveTicks > 0 ? FadeOutSteps : FadeInSteps;
    // At walkStep 15 a customer coming in has alpha 255 - 127 = 128, and one leaving, over 50
    // steps, 255 - 76 = 179.
    return walkStep < steps ? 255 - walkStep * 255 / steps : 255;
}

FPoint Customer::GetHeadAnchor(bool withWalk) const
{
    const Point offset = GetKindInfo().drawOffset;
    const Point anchor = GetKindInfo().headAnchor;
    FPoint head(static_cast<float>(x + offset.x + anchor.x - PictureLeft), static_cast<float>(y + offset.y + PictureDrop));
    // Without withWalk, y stays at the top edge of the resting picture. A kind that fades gets no
    // walk shift; for the others walkStep 10 lowers the head by 40 pixels.
    if (withWalk) {
        head.y += static_cast<float>(anchor.y);
        if (!GetKindInfo().rules.fades)
            head.y += static_cast<float>(WalkPixels * walkStep);
    }
    return head;
}

bool Customer::IsPictureAt(int32_t px, int32_t py) const
{
    const Point offset = GetKindInfo().drawOffset;
    const int32_t drawX = x + offset.x - PictureLeft;
    const int32_t drawY = GetDrawY() + offset.y + PictureDrop;
    // Widened before subtracting, so that far-off points cannot overflow.
    const int64_t dx = int64_t { px } - drawX;
    const int64_t dy = int64_t { py } - drawY;
    if (IsCelPixelAt(PictureById(GetImageId()), ChooseCel(), dx, dy))
        return true;
    // The dog stands beside its owner and is drawn as part of her: what is put on it is meant for her.
    return overlay != nullptr && IsCelPixelAt(overlay->GetPicture(), overlay->ChooseCel(*this),
                                              dx - overlay->offsetX, dy - overlay->offsetY);
}

void Customer::Draw(Graphics& g)
{
    // Held in an optional so that it can end before the steam is drawn, ahead of the function's
    // end.
    std::optional<ColourStateScope> colours(std::in_place, g);
    const int32_t alpha = GetFadeAlpha();
    if (alpha < 255) {
        g.SetColor(Color(255, 255, 255, alpha));
        g.SetColorizeImages(true);
    }
    const int32_t tint = GetTintLevel();
    if (tint >= 0) {
        // Replaces the fade colour set above, so it has to carry the same alpha for a customer
        // that is both tinted and fading.
        g.SetColor(Color(255, tint, tint, alpha));
        g.SetColorizeImages(true);
    }
    const bool shaking = impatientTicks > 0 && !done;
    if (shaking)
        g.Translate(shakeX, shakeY);

    const Point offset = GetKindInfo().drawOffset;
    const int32_t drawX = x + offset.x - PictureLeft;
    const int32_t drawY = GetDrawY() + offset.y + PictureDrop;
    DrawCustomerCel(g, PictureById(GetImageId()), ChooseCel(), drawX, drawY, GetGlowAlpha(GlowLevel),
                    glowHeld || glowCount > 0);
    if (overlay != nullptr)
        overlay->Draw(g, *this, drawX, drawY);

    colours.reset();
    // Undone before the steam, which therefore does not shake with the customer.
    if (shaking)
        g.Translate(-shakeX, -shakeY);

    if (annoyedTicks >= AnnoyedTicks && !IsWalkingIn() && !done) {
        Image* steam = PictureById(IMAGE_BOILINGPOTANIM_BOILSTEAM_ID);
        if (steam != nullptr) {
            const FPoint head = GetHeadAnchor(true);
            // Each steam cel lasts 6 ticks, so tick 40 gives cel 6 of a longer strip. The lower
            // bound of 1 keeps the remainder from dividing by zero.
            const int32_t cel = (ticksOnBoard / SteamCelTicks) % std::max(steam->GetAnimCelCount(), 1);
            g.DrawImageCel(steam, static_cast<int32_t>(head.x) - steam->GetCelWidth() / 2,
                           static_cast<int32_t>(head.y) + SteamDrop - steam->GetCelHeight(), cel);
        }
    }
}

} // namespace Vorn
