#include "game/board/stations/FillingStation.h"

#include "game/items/core/ItemTypes.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Vorn {

namespace {

// How a product's picture shows the pour. Every picture is drawn at the item's own picture
// corner: the generator draws them on the container's canvas.
enum class Pour {
    // The liquid rises from the bottom with the drink's progress.
    Rise,
    // The surface fades in with the drink's progress (mugs and bowls seen from the side).
    FadeIn,
    // The picture's cels play over the last 20 ticks (the fries dropping into the box).
    CelsAtEnd,
    // The picture fades in over the last 20 ticks (cereal and oatmeal settling in the bowl).
    FadeAtEnd,
    // The picture grows from the bowl's middle over the last 40 ticks (the ladled soup).
    GrowAtEnd,
    // The picture's cels play over the whole fill (ice cream piling up).
    Cels,
    // The picture's cels play from a tick of the fill to its end (fudge poured over a sundae).
    CelsFrom,
    // The picture fades in over the whole fill (milk turning into hot chocolate).
    FadeOverFill,
    // The mixed shake fades in over the unmixed fill and the melting ice cream, which fade out.
    Mix,
};

struct ProductPour {
    int32_t output;
    Image* const* picture;
    Pour pour;
    // The surface drawn over a rising liquid; null for none.
    Image* const* surface = nullptr;
    // CelsFrom: the tick the cels start at.
    int32_t fromTick = 0;
    // Mix: the melting ice cream and the unmixed fill.
    Image* const* melt = nullptr;
    Image* const* unmixed = nullptr;
};

// The drink machines' products, the sides machines' and the ice cream machines'.
const ProductPour DrinkPours[] = {
    { ItemType::SmallCola, &IMAGE_SODAMID_COLA_SM, Pour::Rise },
    { ItemType::LargeCola, &IMAGE_SODAMID_COLA_LG, Pour::Rise },
    { ItemType::SmallOrangeSoda, &IMAGE_SODAMID_ORANGE_SM, Pour::Rise },
    { ItemType::LargeOrangeSoda, &IMAGE_SODAMID_ORANGE_LG, Pour::Rise },
    { ItemType::SmallLemonLimeSoda, &IMAGE_SODAMID_LEMONLIME_SM, Pour::Rise },
    { ItemType::LargeLemonLimeSoda, &IMAGE_SODAMID_LEMONLIME_LG, Pour::Rise },
    { ItemType::SmallVanillaColaFloat, &IMAGE_FLOATMID_COLA_SM, Pour::Rise },
    { ItemType::LargeVanillaColaFloat, &IMAGE_FLOATMID_COLA_LG, Pour::Rise },
    { ItemType::OJ, &IMAGE_OJ_TUBE, Pour::Rise, &IMAGE_OJ_TUBE_TOP },
    { ItemType::MilkGlass, &IMAGE_MILK_TUBE, Pour::Rise, &IMAGE_MILK_TUBE_TOP },
    { ItemType::Coffee, &IMAGE_COFFEE_TUBE_TOP, Pour::FadeIn },
    { ItemType::MilkMug, &IMAGE_MILKMUG_TOP, Pour::FadeIn },
    { ItemType::HotChocolate, &IMAGE_HOTCHOCOLATE_TOP, Pour::FadeIn },
    { ItemType::MilkBowl, &IMAGE_MILKBOWL_TOP, Pour::FadeIn },
    { ItemType::FlakesMilkBowl, &IMAGE_FLAKES_MILK_RING, Pour::FadeIn },
    { ItemType::FruityOsMilkBowl, &IMAGE_FRUITYOS_MILK_RING, Pour::FadeIn },
    { ItemType::OatmealMilkBowl, &IMAGE_OATMEAL_MILK_RING, Pour::FadeIn },
};

const ProductPour SidePours[] = {
    { ItemType::SmallFries, &IMAGE_FILL_FRIES_SM, Pour::CelsAtEnd },
    { ItemType::LargeFries, &IMAGE_FILL_FRIES_LG, Pour::CelsAtEnd },
    { ItemType::SmallOnionRings, &IMAGE_FILL_ONIONRINGS_SM, Pour::CelsAtEnd },
    { ItemType::LargeOnionRings, &IMAGE_FILL_ONIONRINGS_LG, Pour::CelsAtEnd },
    { ItemType::SmallCurlyFries, &IMAGE_FILL_CURLYFRIES_SM, Pour::CelsAtEnd },
    { ItemType::LargeCurlyFries, &IMAGE_FILL_CURLYFRIES_LG, Pour::CelsAtEnd },
    { ItemType::FlakesBowl, &IMAGE_CEREAL_FLAKES_FILL, Pour::FadeAtEnd },
    { ItemType::FlakesMilkBowl, &IMAGE_CEREAL_FLAKES_FILL, Pour::FadeAtEnd },
    { ItemType::FruityOsBowl, &IMAGE_CEREAL_FRUITYOS_FILL, Pour::FadeAtEnd },
    { ItemType::FruityOsMilkBowl, &IMAGE_CEREAL_FRUITYOS_FILL, Pour::FadeAtEnd },
    { ItemType::OatmealBowl, &IMAGE_OATMEAL_TOP, Pour::FadeAtEnd },
    { ItemType::OatmealMilkBowl, &IMAGE_OATMEAL_TOP, Pour::FadeAtEnd },
    { ItemType::ChickenSoup, &IMAGE_CHICKENSOUP_TOP, Pour::GrowAtEnd },
    { ItemType::PotatoSoup, &IMAGE_POTATOSOUP_TOP, Pour::GrowAtEnd },
    { ItemType::TomatoSoup, &IMAGE_TOMATOSOUP_TOP, Pour::GrowAtEnd },
};

const ProductPour IceCreamPours[] = {
    { ItemType::SmallVanillaShakePre, &IMAGE_FILL_VANILLA_SM, Pour::Cels },
    { ItemType::LargeVanillaShakePre, &IMAGE_FILL_VANILLA_LG, Pour::Cels },
    { ItemType::SmallChocolateShakePre, &IMAGE_FILL_CHOCOLATE_SM, Pour::Cels },
    { ItemType::LargeChocolateShakePre, &IMAGE_FILL_CHOCOLATE_LG, Pour::Cels },
    { ItemType::SmallStrawberryShakePre, &IMAGE_FILL_STRAWBERRY_SM, Pour::Cels },
    { ItemType::LargeStrawberryShakePre, &IMAGE_FILL_STRAWBERRY_LG, Pour::Cels },
    { ItemType::SmallVanillaSundae, &IMAGE_FILL_SUNDAE_VANILLA_SM, Pour::Cels },
    { ItemType::LargeVanillaSundae, &IMAGE_FILL_SUNDAE_VANILLA_LG, Pour::Cels },
    { ItemType::SmallChocolateSundae, &IMAGE_FILL_SUNDAE_CHOCOLATE_SM, Pour::Cels },
    { ItemType::LargeChocolateSundae, &IMAGE_FILL_SUNDAE_CHOCOLATE_LG, Pour::Cels },
    { ItemType::SmallStrawberrySundae, &IMAGE_FILL_SUNDAE_STRAWBERRY_SM, Pour::Cels },
    { ItemType::LargeStrawberrySundae, &IMAGE_FILL_SUNDAE_STRAWBERRY_LG, Pour::Cels },
    { ItemType::SmallVanillaColaFloat, &IMAGE_FLOATMID_COLA_SM, Pour::Cels },
    { ItemType::LargeVanillaColaFloat, &IMAGE_FLOATMID_COLA_LG, Pour::Cels },
};

// The shake machine's mixes.
const ProductPour ShakePours[] = {
    { ItemType::SmallVanillaShake, &IMAGE_SHAKEMID_VANILLA_SM, Pour::Mix, nullptr, 0, &IMAGE_MELT_VANILLA_SM,
      &IMAGE_FILL_VANILLA_SM },
    { ItemType::LargeVanillaShake, &IMAGE_SHAKEMID_VANILLA_LG, Pour::Mix, nullptr, 0, &IMAGE_MELT_VANILLA_LG,
      &IMAGE_FILL_VANILLA_LG },
    { ItemType::SmallChocolateShake, &IMAGE_SHAKEMID_CHOCOLATE_SM, Pour::Mix, nullptr, 0, &IMAGE_MELT_CHOCOLATE_SM,
      &IMAGE_FILL_CHOCOLATE_SM },
    { ItemType::LargeChocolateShake, &IMAGE_SHAKEMID_CHOCOLATE_LG, Pour::Mix, nullptr, 0, &IMAGE_MELT_CHOCOLATE_LG,
      &IMAGE_FILL_CHOCOLATE_LG },
    { ItemType::SmallStrawberryShake, &IMAGE_SHAKEMID_STRAWBERRY_SM, Pour::Mix, nullptr, 0, &IMAGE_MELT_STRAWBERRY_SM,
      &IMAGE_FILL_STRAWBERRY_SM },
    { ItemType::LargeStrawberryShake, &IMAGE_SHAKEMID_STRAWBERRY_LG, Pour::Mix, nullptr, 0,
      &IMAGE_MELT_STRAWBERRY_LG, &IMAGE_FILL_STRAWBERRY_LG },
};
// The unmixed fill shows this many cels before its last.
constexpr int32_t UnmixedFromEnd = 6;
constexpr int32_t MixFaintest = 150;

// The topping machine's pours, by the item that goes in: its fudge is an add-on, so the item keeps
// its type while the fudge runs over it.
const ProductPour ToppingPours[] = {
    { ItemType::SmallVanillaSundae, &IMAGE_FILL_FUDGE_SM, Pour::CelsFrom, nullptr, 15 },
    { ItemType::SmallChocolateSundae, &IMAGE_FILL_FUDGE_SM, Pour::CelsFrom, nullptr, 15 },
    { ItemType::SmallStrawberrySundae, &IMAGE_FILL_FUDGE_SM, Pour::CelsFrom, nullptr, 15 },
    { ItemType::LargeVanillaSundae, &IMAGE_FILL_FUDGE_LG, Pour::CelsFrom, nullptr, 15 },
    { ItemType::LargeChocolateSundae, &IMAGE_FILL_FUDGE_LG, Pour::CelsFrom, nullptr, 15 },
    { ItemType::LargeStrawberrySundae, &IMAGE_FILL_FUDGE_LG, Pour::CelsFrom, nullptr, 15 },
    { ItemType::Donut, &IMAGE_FILL_FUDGE_DONUT, Pour::CelsFrom, nullptr, 105 },
    { ItemType::CoffeeMug, &IMAGE_FILL_FUDGE_MUG, Pour::CelsFrom, nullptr, 105 },
    { ItemType::MilkMug, &IMAGE_HOTCHOCOLATE_TOP, Pour::FadeOverFill },
};

// The drinks rise over all but the last 40 ticks of a fill longer than that.
constexpr int32_t DrinkSettleTicks = 40;
constexpr int32_t EndTicks = 20;
constexpr int32_t LadleTicks = 40;
// The rising liquid of a glass stops at the glass's rim line, this far down its picture.
constexpr int32_t GlassRimRows = 12;
// The bowl pictures' rim runs this far down; the soup grows about its middle there.
constexpr float BowlRimY = 13.0f;
constexpr int32_t FizzCelTicks = 4;

template <size_t N>
const ProductPour* FindPour(const ProductPour (&table)[N], int32_t output)
{
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [output](const ProductPour& pour) { return pour.output == output; });
    return found != std::end(table) ? found : nullptr;
}

Image* FizzFor(int32_t typeId)
{
    switch (GetMachineKindInfo(typeId).kind) {
    case MachineKind::Cola:
        return IMAGE_FIZZY_COLA;
    case MachineKind::Orange:
        return IMAGE_FIZZY_ORANGE;
    case MachineKind::LemonLime:
        return IMAGE_FIZZY_LIME;
    default:
        return nullptr;
    }
}

float Clamp01(float f)
{
    return std::clamp(f, 0.0f, 1.0f);
}

// The lowest rows of the picture's cel, as many as the fraction of its height below its top rows.
void DrawLowerRows(Graphics& g, Image* image, const Point& corner, float fraction, int32_t cel, int32_t topRows)
{
    if (image == nullptr)
        return;
    const Rect celRect = image->GetCelRect(cel);
    const int32_t depth = std::max(celRect.height - topRows, 0);
    const auto rows = static_cast<int32_t>(static_cast<float>(depth) * Clamp01(fraction));
    if (rows <= 0)
        return;
    const int32_t skip = celRect.height - rows;
    g.DrawImage(image, corner.x, corner.y + skip, Rect(celRect.x, celRect.y + skip, celRect.width, rows));
}

void DrawFaded(Graphics& g, Image* image, int32_t atX, int32_t atY, int32_t cel, float fraction)
{
    const auto alpha = static_cast<int32_t>(std::lround(255.0f * Clamp01(fraction)));
    if (image == nullptr || alpha <= 0)
        return;
    const bool colorize = g.GetColorizeImages();
    const Color colour = g.GetColor();
    g.SetColorizeImages(true);
    g.SetColor(Color(0xFFFFFF, alpha));
    g.DrawImageCel(image, atX, atY, cel);
    g.SetColor(colour);
    g.SetColorizeImages(colorize);
}

// The picture scaled by the fraction about the point (px, py) of the picture.
void DrawGrown(Graphics& g, Image* image, const Point& corner, float px, float py, float fraction)
{
    const float f = Clamp01(fraction);
    if (image == nullptr || f <= 0.0f)
        return;
    const float w = static_cast<float>(image->GetWidth()) * f;
    const float h = static_cast<float>(image->GetHeight()) * f;
    const Rect dest(static_cast<int32_t>(std::lround(static_cast<float>(corner.x) + px * (1.0f - f))),
                    static_cast<int32_t>(std::lround(static_cast<float>(corner.y) + py * (1.0f - f))),
                    static_cast<int32_t>(std::lround(w)), static_cast<int32_t>(std::lround(h)));
    if (dest.width > 0 && dest.height > 0)
        g.DrawImage(image, dest, Rect(0, 0, image->GetWidth(), image->GetHeight()));
}

int32_t CelCount(const Image* image)
{
    return image != nullptr ? std::max(image->GetAnimCelCount(), 1) : 1;
}

// The pour of the recipe's product, or of the item going in, on the machine; null when the
// machine has none of its own.
const ProductPour* FindProductPour(int32_t typeId, const FillRecipe* recipe, int32_t input)
{
    if (recipe == nullptr)
        return nullptr;
    const int32_t output = recipe->output;
    switch (GetMachineKindInfo(typeId).family) {
    case MachineFamily::Topping:
        return FindPour(ToppingPours, input);
    case MachineFamily::Shake:
        return FindPour(ShakePours, output);
    case MachineFamily::Drink:
        return FindPour(DrinkPours, output);
    case MachineFamily::Sides:
        return FindPour(SidePours, output);
    case MachineFamily::IceCream:
        return FindPour(IceCreamPours, output);
    default:
        return nullptr;
    }
}

// How far into the last ticks of the fill it is; negative before them.
float EndFraction(int32_t elapsed, int32_t total, int32_t lastTicks)
{
    return static_cast<float>(elapsed - (total - lastTicks)) / static_cast<float>(lastTicks);
}

// A stream runs this far into the top of what the item it falls into shows.
constexpr int32_t StreamDepth = 8;
// The pour picture starts after this tick of the fill.
constexpr int32_t PourPictureFrom = 15;
// The fryer's oil shows through the cage at this strength while it fries.
constexpr int32_t ShimmerAlpha = 150;

} // namespace

void FillingStation::DrawPourPicture(Graphics& g, int32_t streamEnd)
{
    if (pourPicture == nullptr || !heldItem || elapsed <= PourPictureFrom || elapsed >= streamEnd)
        return;
    const int32_t cels = CelCount(pourPicture);
    const auto cel = static_cast<int32_t>(int64_t { cels } * (elapsed - PourPictureFrom) / (streamEnd - PourPictureFrom));
    // It lands where the stream meets the top of what the dish shows.
    Rect drawn;
    heldItem->GetHitRect(drawn);
    int32_t landX = x;
    if (streamPicture && streamPicture->image != nullptr)
        landX = streamPicture->x + streamPicture->image->GetCelWidth() / 2;
    g.DrawImageCel(pourPicture, landX - pourPicture->GetCelWidth() / 2, drawn.y + pourPicture->GetCelHeight() / 4,
                   std::clamp(cel, 0, cels - 1));
}

void FillingStation::DrawStream(Graphics& g, int32_t streamEnd)
{
    if (!streamPicture || !heldItem || elapsed >= streamEnd)
        return;
    const MachineFamily family = GetMachineKindInfo(typeId).family;
    if (family != MachineFamily::Topping && family != MachineFamily::Condiment) {
        streamPicture->DrawProgress(g, elapsed, streamEnd);
        return;
    }
    // The stream pours from the top of its picture down into the item and no further: not over
    // the front of the cup or past the food it lands on.
    Rect drawn;
    heldItem->GetHitRect(drawn);
    Rect stream(-1, -1, -1, -1);
    streamPicture->GetBounds(stream);
    const int32_t bottom = drawn.y + StreamDepth;
    if (bottom <= stream.y)
        return;
    g.PushState();
    g.ClipRect(stream.x, stream.y, stream.width, bottom - stream.y);
    streamPicture->DrawProgress(g, elapsed, streamEnd);
    g.PopState();
}

void FillingStation::DrawFryerOil(Graphics& g)
{
    if (bubbleSpots.empty())
        return;
    Rect cage(-1, -1, -1, -1);
    if (!frontPictures.empty())
        frontPictures.front()->GetBounds(cage);
    g.PushState();
    if (cage.width > 0)
        g.ClipRect(cage);
    if (IsFilling()) {
        if (Image* oil = IMAGE_SIDE_OIL) {
            // Over the middle of the bubbles, as they stand when still.
            float left = bubbleSpots.front().x;
            float right = left;
            float top = bubbleSpots.front().y;
            float bottom = top;
            for (const BubbleSpot& spot : bubbleSpots) {
                left = std::min(left, spot.x);
                right = std::max(right, spot.x);
                top = std::min(top, spot.y);
                bottom = std::max(bottom, spot.y);
            }
            const auto middleX = static_cast<int32_t>(std::lround((left + right) / 2.0f));
            const auto middleY = static_cast<int32_t>(std::lround((top + bottom) / 2.0f));
            DrawFaded(g, oil, middleX - oil->GetWidth() / 2, middleY - oil->GetHeight() / 2, 0,
                      static_cast<float>(ShimmerAlpha) / 255.0f);
        }
    }
    if (Image* bubble = IMAGE_SIMPLEBUBBLES) {
        const int32_t cels = CelCount(bubble);
        for (const BubbleSpot& spot : bubbleSpots) {
            g.DrawImageCel(bubble, static_cast<int32_t>(spot.x) + spot.jitterX, static_cast<int32_t>(spot.y) + spot.jitterY,
                           std::clamp(spot.kind, 0, cels - 1));
        }
    }
    g.PopState();
}

bool FillingStation::DrawPour(Graphics& g)
{
    if (!heldItem)
        return false;
    const ProductPour* pour = FindProductPour(typeId, currentRecipe, heldItem->type);
    if (pour == nullptr)
        return false;
    Image* picture = *pour->picture;
    Point corner;
    heldItem->GetImageTopLeft(corner);
    switch (pour->pour) {
    case Pour::Rise: {
        const int32_t rising = total > DrinkSettleTicks ? total - DrinkSettleTicks : total;
        const float f = rising > 0 ? static_cast<float>(elapsed) / static_cast<float>(rising) : 1.0f;
        const int32_t rim = pour->surface != nullptr ? GlassRimRows : 0;
        DrawLowerRows(g, picture, corner, f, 0, rim);
        if (Image* fizz = FizzFor(typeId))
            DrawLowerRows(g, fizz, corner, f, (elapsed / FizzCelTicks) % CelCount(fizz), 0);
        if (pour->surface != nullptr && *pour->surface != nullptr && f > 0.0f) {
            // The surface sinks with the liquid below the rim.
            const int32_t depth = picture != nullptr ? picture->GetHeight() - rim : 0;
            const auto drop = static_cast<int32_t>(static_cast<float>(depth) * (1.0f - Clamp01(f)));
            g.DrawImage(*pour->surface, corner.x, corner.y + drop);
        }
        break;
    }
    case Pour::FadeIn: {
        const int32_t rising = total > DrinkSettleTicks ? total - DrinkSettleTicks : total;
        DrawFaded(g, picture, corner.x, corner.y, 0,
                  rising > 0 ? static_cast<float>(elapsed) / static_cast<float>(rising) : 1.0f);
        break;
    }
    case Pour::CelsAtEnd: {
        const float f = EndFraction(elapsed, total, EndTicks);
        if (f > 0.0f && picture != nullptr) {
            const int32_t cels = CelCount(picture);
            g.DrawImageCel(picture, corner.x, corner.y,
                           std::clamp(static_cast<int32_t>(static_cast<float>(cels) * f), 0, cels - 1));
        }
        break;
    }
    case Pour::FadeAtEnd:
        DrawFaded(g, picture, corner.x, corner.y, 0, EndFraction(elapsed, total, EndTicks));
        break;
    case Pour::GrowAtEnd:
        if (picture != nullptr)
            DrawGrown(g, picture, corner, static_cast<float>(picture->GetWidth()) / 2.0f, BowlRimY, EndFraction(elapsed, total, LadleTicks));
        break;
    case Pour::Cels:
        if (picture != nullptr) {
            const int32_t cels = CelCount(picture);
            g.DrawImageCel(picture, corner.x, corner.y, std::clamp(ScaledProgress(cels), 0, cels - 1));
        }
        break;
    case Pour::CelsFrom:
        if (picture != nullptr && elapsed >= pour->fromTick && total > pour->fromTick) {
            const int32_t cels = CelCount(picture);
            const auto cel = static_cast<int32_t>(int64_t { cels } * (elapsed - pour->fromTick) / (total - pour->fromTick));
            g.DrawImageCel(picture, corner.x, corner.y, std::clamp(cel, 0, cels - 1));
        }
        break;
    case Pour::Mix: {
        const float f = total > 0 ? Clamp01(static_cast<float>(elapsed) / static_cast<float>(total)) : 1.0f;
        if (Image* unmixed = *pour->unmixed) {
            const int32_t cels = CelCount(unmixed);
            DrawFaded(g, unmixed, corner.x, corner.y, std::max(cels - UnmixedFromEnd, 0), 1.0f - f);
        }
        if (Image* melt = *pour->melt) {
            const int32_t cels = CelCount(melt);
            DrawFaded(g, melt, corner.x, corner.y, std::clamp(ScaledProgress(cels), 0, cels - 1), 1.0f - f);
        }
        const float strength = (static_cast<float>(MixFaintest) + (255.0f - MixFaintest) * f) / 255.0f;
        DrawFaded(g, picture, corner.x, corner.y, 0, strength);
        break;
    }
    case Pour::FadeOverFill:
        DrawFaded(g, picture, corner.x, corner.y, 0,
                  total > 0 ? static_cast<float>(elapsed) / static_cast<float>(total) : 1.0f);
        break;
    }
    // The container's front stands before what was poured into it.
    heldItem->DrawFront(g);
    return true;
}

} // namespace Vorn
