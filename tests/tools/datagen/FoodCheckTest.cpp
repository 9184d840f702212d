#include "tools/datagen/ArtFood.h"
#include "tools/datagen/ArtKit.h"
#include "tools/datagen/Catalog.h"
#include "tools/datagen/FoodCheck.h"

#include "game/resources/ResourceTable.h"
#include "host/font/Font.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/SourceRoot.h"
#include "tests/tools/datagen/CheckFaults.h"
#include "tests/tools/datagen/SolidColours.h"

#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::datagen {
namespace {

constexpr uint32_t Clear = 0x00000000u;
constexpr uint32_t Orange = 0xFFE0A044u;

// A w x h picture with the colour paint gives each pixel.
FoodPicture Picture(const std::string& name, int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& paint)
{
    FoodPicture picture;
    picture.name = name;
    picture.width = w;
    picture.height = h;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x)
            picture.argb.push_back(paint(x, y));
    }
    return picture;
}

FoodPicture Solid(const std::string& name, int32_t w, int32_t h, uint32_t colour)
{
    return Picture(name, w, h, [colour](int32_t, int32_t) { return colour; });
}

// Two diagonals across a 10 x 10 box: 20 of its 100 pixels.
FoodPicture ThinCross(const std::string& name)
{
    return Picture(name, 10, 10, [](int32_t x, int32_t y) { return x == y || x == 9 - y ? Orange : Clear; });
}

// An 8 x 8 frame round a see-through 4 x 4 middle.
FoodPicture Frame(const std::string& name)
{
    return Picture(name, 8, 8, [](int32_t x, int32_t y) { return x >= 2 && x <= 5 && y >= 2 && y <= 5 ? Clear : Orange; });
}

// The faults hold exactly one, which contains fault; or none when fault is empty.
void ExpectFault(const std::vector<std::string>& faults, const char* fault)
{
    if (fault[0] == '\0') {
        EXPECT_TRUE(faults.empty()) << Joined(faults);
        return;
    }
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_NE(faults[0].find(fault), std::string::npos) << faults[0];
}

TEST(FoodCheck, MeasuresTheClickableShareOfTheBoundingBoxAndItsHoles)
{
    // A 10 x 10 picture: a bar over rows 4 and 5 and one pixel of the given alpha at (5, 0).
    const auto barAndDot = [](uint32_t alpha) {
        return Picture("bar", 10, 10, [alpha](int32_t x, int32_t y) {
            if (y == 4 || y == 5)
                return Orange;
            return x == 5 && y == 0 ? (alpha << 24) | 0xE0A044u : Clear;
        });
    };
    struct Row {
        const char* name;
        FoodPicture picture;
        float share;
        int32_t hole;
    };
    const Row rows[] = {
        {"a solid block", Solid("block", 10, 6, Orange), 1.0f, 0},
        {"a transparent margin is outside the box",
         Picture("margin", 12, 10, [](int32_t x, int32_t y) { return x >= 2 && x <= 9 && y >= 3 && y <= 6 ? Orange : Clear; }), 1.0f, 0},
        {"alpha 32 cannot be clicked, so it does not widen the box", barAndDot(32), 1.0f, 0},
        {"alpha 33 can: the box reaches row 0 and holds 21 of 60 clickable pixels", barAndDot(33), 21.0f / 60.0f, 0},
        {"a thin cross", ThinCross("cross"), 0.2f, 0},
        {"a frame round a see-through middle", Frame("frame"), 48.0f / 64.0f, 16},
        {"a slot open to the edge is no hole",
         Picture("slot", 8, 8, [](int32_t x, int32_t y) { return (x == 3 || x == 4) && y <= 3 ? Clear : Orange; }), 56.0f / 64.0f, 0},
        {"nothing to click", Solid("nothing", 6, 6, Clear), 0.0f, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ClickArea area = MeasureClickArea(row.picture);
        EXPECT_NEAR(area.share, row.share, 1e-6f);
        EXPECT_EQ(area.largestHole, row.hole);
    }
}

TEST(FoodCheck, FailsAThinPictureAndAPictureWithAHole)
{
    struct Row {
        const char* name;
        FoodPicture picture;
        // A piece of the fault, or empty for a picture that passes.
        const char* fault;
    };
    const Row rows[] = {
        {"a thin cross", ThinCross("IMAGE_FOOD_Thin"), "IMAGE_FOOD_Thin: only 20 % of its bounding box can be clicked"},
        {"a frame", Frame("IMAGE_FOOD_Framed"), "IMAGE_FOOD_Framed: a hole of 16 pixels"},
        {"a one-pixel seam between pieces",
         Picture("IMAGE_FOOD_Seam", 9, 5, [](int32_t x, int32_t y) { return x == 4 && y == 2 ? Clear : Blue; }), ""},
        {"a solid block", Solid("IMAGE_FOOD_Solid", 12, 8, Orange), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectFault(CheckFoodPictures({row.picture}), row.fault);
    }
}

TEST(FoodCheck, LookDistanceComparesWhatShowsOnANeutralGround)
{
    const FoodPicture block = Solid("block", 16, 12, Orange);
    const FoodPicture padded = Picture("padded", 20, 16, [](int32_t x, int32_t y) {
        return x >= 2 && x < 18 && y >= 2 && y < 14 ? Orange : Clear;
    });
    FoodPicture dotted = block;
    dotted.argb[5 * 16 + 7] = 0xFF000000u;
    // White and black differ by the whole lightness scale and not at all in colour.
    EXPECT_FLOAT_EQ(LookDistance(Solid("white", 4, 4, 0xFFFFFFFFu), Solid("black", 4, 4, 0xFF000000u)), 1.0f);
    EXPECT_FLOAT_EQ(LookDistance(block, block), 0.0f);
    EXPECT_NEAR(LookDistance(block, padded), 0.0f, 1e-6f) << "a transparent margin does not change the look";
    EXPECT_LT(LookDistance(block, dotted), LeastLookDistance) << "one pixel is no difference at a glance";
    EXPECT_GT(LookDistance(block, Solid("blue", 16, 12, Blue)), 0.3f);
}

TEST(FoodCheck, FailsNearIdenticalPicturesOfDifferentItems)
{
    FoodPicture copy = Solid("IMAGE_FOOD_Copy", 16, 12, Orange);
    copy.argb[5 * 16 + 7] = 0xFF000000u;
    struct Row {
        const char* name;
        std::vector<FoodPicture> pictures;
        const char* fault;
    };
    const Row rows[] = {
        {"a copy with one pixel changed", {Solid("IMAGE_FOOD_First", 16, 12, Orange), copy},
         "IMAGE_FOOD_First and IMAGE_FOOD_Copy look near-identical"},
        {"two colours", {Solid("IMAGE_FOOD_First", 16, 12, Orange), Solid("IMAGE_FOOD_Second", 16, 12, Blue)}, ""},
        {"the toaster shows the waffle it holds", {Solid("IMAGE_FOOD_WaffleRaw", 16, 12, Orange), Solid("IMAGE_FOOD_WaffleRawSide", 16, 12, Orange)}, ""},
        // A slice in the toaster's slot stands on its edge, held or on a plate it shows its face.
        {"bread and the slice in the slot", {Solid("IMAGE_FOOD_Bread", 16, 12, Orange), Solid("IMAGE_FOOD_BreadSide", 16, 12, Orange)},
         "IMAGE_FOOD_Bread and IMAGE_FOOD_BreadSide look near-identical"},
        {"toast and the slice in the slot", {Solid("IMAGE_FOOD_Toast", 16, 12, Orange), Solid("IMAGE_FOOD_ToastSide", 16, 12, Orange)},
         "IMAGE_FOOD_Toast and IMAGE_FOOD_ToastSide look near-identical"},
        {"gravy is gravy on any dish", {Solid("IMAGE_FOOD_Gravy_Ham", 16, 12, Orange), Solid("IMAGE_FOOD_Gravy_Steak", 16, 12, Orange)}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectFault(CheckFoodPictures(row.pictures), row.fault);
    }
}

TEST(FoodCheck, FailsTwoFoodsOfOneFamilyThatDifferInTooLittleOfWhatShows)
{
    // A 40 x 40 body with its top rows in blue: a cup or a mug with something in it.
    const auto filled = [](const std::string& name, int32_t h, int32_t rows) {
        return Picture(name, 40, h, [rows](int32_t, int32_t y) { return y < rows ? Blue : Orange; });
    };
    struct Row {
        const char* name;
        std::vector<FoodPicture> pictures;
        const char* fault;
    };
    const Row rows[] = {
        // 4 of 40 rows: 10 of the 100 glance cells differ.
        {"told apart by a thin band", {filled("IMAGE_FOOD_Empty", 40, 0), filled("IMAGE_FOOD_Ringed", 40, 4)},
         "IMAGE_FOOD_Empty and IMAGE_FOOD_Ringed differ in only 10 % of what shows; foods of one family need 16 %"},
        {"told apart by a quarter of what shows", {filled("IMAGE_FOOD_Empty", 40, 0), filled("IMAGE_FOOD_Full", 40, 12)}, ""},
        {"of two sizes, so of two families", {filled("IMAGE_FOOD_Empty", 40, 0), filled("IMAGE_FOOD_Taller", 44, 4)}, ""},
        {"the same topping baked and fresh",
         {filled("IMAGE_FOOD_PizzaOlivesC", 40, 0), filled("IMAGE_FOOD_PizzaOlivesUC", 40, 4)}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectFault(CheckFoodPictures(row.pictures), row.fault);
    }
}

TEST(FoodCheck, ChecksTheLoadedOneCelFoodPictures)
{
    const FoodPicture cross = ThinCross("");
    MemoryImage cherry;
    cherry.CopyBits(cross.argb.data(), cross.width, cross.height, true);
    // The steam is an animation drawn over food, not an item: thin wisps are what it should be.
    MemoryImage steam;
    steam.CopyBits(cross.argb.data(), cross.width, cross.height, true);
    steam.rows = 2;
    SetResourceGlobal(IMAGE_FOOD_Cherry_ID, &cherry);
    SetResourceGlobal(IMAGE_FOOD_STEAM_ID, &steam);
    const std::vector<std::string> faults = CheckLoadedFoodPictures();
    ClearResourceGlobal(IMAGE_FOOD_Cherry_ID);
    ClearResourceGlobal(IMAGE_FOOD_STEAM_ID);
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_EQ(faults[0].rfind("IMAGE_FOOD_Cherry: only 20 %", 0), 0u) << faults[0];
}

// The median HSL lightness and hue (degrees) of what a picture shows (alpha at least 128): the
// body's colour, which the outline and the shading bands do not outweigh.
struct BodyColour {
    float lightness;
    float hue;
};

BodyColour MedianBodyColour(const std::vector<uint32_t>& argb)
{
    std::vector<float> lightness;
    std::vector<float> hue;
    for (const uint32_t pixel : argb) {
        if (pixel >> 24 < 128)
            continue;
        const float r = static_cast<float>((pixel >> 16) & 0xFF) / 255.0f;
        const float g = static_cast<float>((pixel >> 8) & 0xFF) / 255.0f;
        const float b = static_cast<float>(pixel & 0xFF) / 255.0f;
        const float high = std::max({r, g, b});
        const float low = std::min({r, g, b});
        lightness.push_back((high + low) / 2.0f);
        if (high - low < 0.05f)
            continue;
        float h = high == r ? (g - b) / (high - low) : high == g ? 2.0f + (b - r) / (high - low) : 4.0f + (r - g) / (high - low);
        hue.push_back(std::fmod(h * 60.0f + 360.0f, 360.0f));
    }
    const auto median = [](std::vector<float>& values) {
        if (values.empty())
            return 0.0f;
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    return {median(lightness), median(hue)};
}

TEST(FoodCheck, RawChickenIsPaleAndGrilledChickenGolden)
{
    // A player tells what the oven has done at a glance, on the belt and in the hand: pale raw
    // chicken, golden (an orange-yellow hue, well darker) once grilled.
    ImageRecipe raw;
    ImageRecipe grilled;
    ASSERT_TRUE(FindImageRecipe("IMAGE_FOOD_ChickenRaw", raw));
    ASSERT_TRUE(FindImageRecipe("IMAGE_FOOD_ChickenGrilled", grilled));
    const BodyColour pale = MedianBodyColour(DrawRecipe(raw).ToArgb());
    const BodyColour golden = MedianBodyColour(DrawRecipe(grilled).ToArgb());
    EXPECT_GE(pale.lightness, 0.85f) << "raw chicken is pale";
    EXPECT_LE(golden.lightness, pale.lightness - 0.2f) << "grilled chicken is well darker than raw";
    EXPECT_GE(golden.hue, 25.0f) << "grilled chicken is golden, not red";
    EXPECT_LE(golden.hue, 50.0f) << "grilled chicken is golden, not green";
}

// MedianBodyColour of what a picture shows, its ink outline left out: small and thin food is
// outline for a good part.
BodyColour MedianFoodColour(const std::vector<uint32_t>& argb)
{
    std::vector<uint32_t> food;
    std::copy_if(argb.begin(), argb.end(), std::back_inserter(food), [](uint32_t pixel) {
        const uint32_t high = std::max({(pixel >> 16) & 0xFFu, (pixel >> 8) & 0xFFu, pixel & 0xFFu});
        const uint32_t low = std::min({(pixel >> 16) & 0xFFu, (pixel >> 8) & 0xFFu, pixel & 0xFFu});
        return high + low >= 2 * 64;
    });
    return MedianBodyColour(food);
}

// A generated picture by its resource name.
FoodPicture Generated(const std::string& name)
{
    ImageRecipe recipe;
    EXPECT_TRUE(FindImageRecipe(name, recipe)) << name;
    FoodPicture picture;
    picture.name = name;
    picture.width = recipe.width;
    picture.height = recipe.height;
    picture.argb = DrawRecipe(recipe).ToArgb();
    return picture;
}

// The rows [top, bottom) of a picture.
std::vector<uint32_t> Rows(const FoodPicture& picture, int32_t top, int32_t bottom)
{
    return std::vector<uint32_t>(picture.argb.begin() + static_cast<std::ptrdiff_t>(top) * picture.width,
                                 picture.argb.begin() + static_cast<std::ptrdiff_t>(bottom) * picture.width);
}

// The share of what a picture shows (alpha at least 128) in a clear colour (HSL saturation 0.3 or
// more) whose hue lies from low to high degrees, through 0 when low > high.
float HueShare(const std::vector<uint32_t>& argb, float low, float high)
{
    int32_t shown = 0;
    int32_t inside = 0;
    for (const uint32_t pixel : argb) {
        if (pixel >> 24 < 128)
            continue;
        ++shown;
        const float r = static_cast<float>((pixel >> 16) & 0xFF) / 255.0f;
        const float g = static_cast<float>((pixel >> 8) & 0xFF) / 255.0f;
        const float b = static_cast<float>(pixel & 0xFF) / 255.0f;
        const float high3 = std::max({r, g, b});
        const float low3 = std::min({r, g, b});
        const float lightness = (high3 + low3) / 2.0f;
        const float chroma = high3 - low3;
        if (chroma < 0.05f || chroma / (1.0f - std::fabs(2.0f * lightness - 1.0f)) < 0.3f)
            continue;
        float h = high3 == r ? (g - b) / chroma : high3 == g ? 2.0f + (b - r) / chroma : 4.0f + (r - g) / chroma;
        h = std::fmod(h * 60.0f + 360.0f, 360.0f);
        inside += (low <= high ? h >= low && h <= high : h >= low || h <= high) ? 1 : 0;
    }
    return shown == 0 ? 0.0f : static_cast<float>(inside) / static_cast<float>(shown);
}

// Pixels a click still takes (alpha above 32) through which what lies below shows (alpha under
// 128), in the picture's largest patch of them that the food encloses: a hole in the outline that
// the eye sees.
int32_t LargestSeeThroughHole(const FoodPicture& picture)
{
    const int32_t w = picture.width;
    const int32_t h = picture.height;
    const auto solid = [&](int32_t x, int32_t y) { return picture.argb[static_cast<size_t>(y * w + x)] >> 24 >= 128; };
    std::vector<uint8_t> seen(static_cast<size_t>(w * h), 0);
    int32_t largest = 0;
    for (int32_t start = 0; start < w * h; ++start) {
        if (seen[static_cast<size_t>(start)] != 0 || solid(start % w, start / w))
            continue;
        std::vector<int32_t> stack = {start};
        seen[static_cast<size_t>(start)] = 1;
        int32_t tinted = 0;
        bool edge = false;
        while (!stack.empty()) {
            const int32_t i = stack.back();
            stack.pop_back();
            const int32_t x = i % w;
            const int32_t y = i / w;
            tinted += picture.argb[static_cast<size_t>(i)] >> 24 > 32 ? 1 : 0;
            edge = edge || x == 0 || y == 0 || x == w - 1 || y == h - 1;
            for (const auto& [nx, ny] : {std::pair {x - 1, y}, std::pair {x + 1, y}, std::pair {x, y - 1}, std::pair {x, y + 1}}) {
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[static_cast<size_t>(ny * w + nx)] != 0 || solid(nx, ny))
                    continue;
                seen[static_cast<size_t>(ny * w + nx)] = 1;
                stack.push_back(ny * w + nx);
            }
        }
        if (!edge)
            largest = std::max(largest, tinted);
    }
    return largest;
}

// The rows of each column of a picture that show food.
int32_t ColumnHeight(const FoodPicture& picture, int32_t x)
{
    int32_t rows = 0;
    for (int32_t y = 0; y < picture.height; ++y)
        rows += picture.argb[static_cast<size_t>(y * picture.width + x)] >> 24 >= 128 ? 1 : 0;
    return rows;
}

// Foods that new players took for one another in the order bubbles differ in outline and colour,
// not in detail alone.
TEST(FoodCheck, ADonutIsARingWithAHoleWhereAnEnglishMuffinIsSolid)
{
    struct Row {
        const char* name;
        bool hole;
    };
    const Row rows[] = {
        {"IMAGE_FOOD_Donut", true}, {"IMAGE_FOOD_DonutSugar", true}, {"IMAGE_FOOD_DonutJam", true},
        {"IMAGE_FOOD_EnglishMuffin", false}, {"IMAGE_FOOD_EnglishMuffinRaw", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const FoodPicture picture = Generated(row.name);
        // A hole the eye finds at a glance: some 12 x 6 pixels at least.
        if (row.hole)
            EXPECT_GE(LargestSeeThroughHole(picture), 70);
        else
            EXPECT_EQ(LargestSeeThroughHole(picture), 0);
        const uint32_t middle = picture.argb[static_cast<size_t>(picture.height / 2 * picture.width + picture.width / 2)];
        EXPECT_GT(middle >> 24, 32u) << "a click on the middle takes the food";
    }
    // The muffin's top is pale where the donut is golden brown.
    EXPECT_GE(MedianFoodColour(Generated("IMAGE_FOOD_EnglishMuffin").argb).lightness,
              MedianFoodColour(Generated("IMAGE_FOOD_Donut").argb).lightness + 0.1f);
}

TEST(FoodCheck, OnionRingsArePaleGoldenRingsAndCurlyFriesRedOrangeSprings)
{
    struct Row {
        const char* rings;
        const char* curly;
        // The rows above the box, where the food shows; the whole picture for the tray's pieces.
        int32_t shownRows;
        // The see-through middle of a ring, in pixels.
        int32_t hole;
    };
    const Row rows[] = {
        {"IMAGE_FOOD_SmallOnionRings", "IMAGE_FOOD_SmallCurlyFries", static_cast<int32_t>(SmallSideBox.h * SideBoxTop), 15},
        {"IMAGE_FOOD_LargeOnionRings", "IMAGE_FOOD_LargeCurlyFries", static_cast<int32_t>(LargeSideBox.h * SideBoxTop), 15},
        {"IMAGE_FOOD_SnackOnionRings", "IMAGE_FOOD_SnackCurlyFries", 20, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rings);
        const FoodPicture rings = Generated(row.rings);
        const FoodPicture curly = Generated(row.curly);
        const BodyColour ringColour = MedianFoodColour(Rows(rings, 0, row.shownRows));
        const BodyColour curlyColour = MedianFoodColour(Rows(curly, 0, row.shownRows));
        EXPECT_GE(ringColour.lightness, curlyColour.lightness + 0.1f) << "rings are paler";
        EXPECT_GE(ringColour.hue, curlyColour.hue + 8.0f) << "rings are golden, curly fries redder";
        EXPECT_LE(curlyColour.hue, 30.0f) << "curly fries are red-orange";
        EXPECT_GE(LargestSeeThroughHole(rings), row.hole) << "each ring shows its hole";
    }
}

TEST(FoodCheck, ABoxOfOnionRingsIsToldFromABoxOfFriesByTheBoxItself)
{
    // On the belt the red box is most of what shows of either, the food above its rim a narrow
    // band: new players took the two for one another. Below the rim, the box of rings differs from
    // the box of fries as much as two foods of one family must.
    for (const char* size : {"Small", "Large"}) {
        SCOPED_TRACE(size);
        const FoodPicture fries = Generated(std::string("IMAGE_FOOD_") + size + "Fries");
        const FoodPicture rings = Generated(std::string("IMAGE_FOOD_") + size + "OnionRings");
        const int32_t rim = static_cast<int32_t>(static_cast<float>(fries.height) * SideBoxTop);
        const auto box = [rim](const FoodPicture& picture) {
            return FoodPicture {picture.name, picture.width, picture.height - rim, Rows(picture, rim, picture.height)};
        };
        EXPECT_GE(DifferingShare(box(fries), box(rings)), LeastFamilyDifference);
    }
}

// The share of what a picture shows (alpha at least 128) in a pale green: lightness 0.7 or more,
// green the strongest channel.
float PaleGreenShare(const FoodPicture& picture)
{
    int32_t shown = 0;
    int32_t pale = 0;
    for (const uint32_t pixel : picture.argb) {
        if (pixel >> 24 < 128)
            continue;
        ++shown;
        const uint32_t r = (pixel >> 16) & 0xFF;
        const uint32_t g = (pixel >> 8) & 0xFF;
        const uint32_t b = pixel & 0xFF;
        pale += std::max({r, g, b}) + std::min({r, g, b}) >= 2 * 179 && g >= r && g > b ? 1 : 0;
    }
    return shown == 0 ? 0.0f : static_cast<float>(pale) / static_cast<float>(shown);
}

TEST(FoodCheck, LettuceShowsThePaleRibsOfItsLeaves)
{
    // A salad's lettuce drawn as a heap of small green rounds read as peas in a bowl: a leaf is told
    // by its pale rib and the pale heart of the head, where peas are one green.
    for (const char* name : {"IMAGE_FOOD_SaladLettuce", "IMAGE_FOOD_Lettuce"}) {
        SCOPED_TRACE(name);
        EXPECT_GE(PaleGreenShare(Generated(name)), 0.08f);
    }
}

TEST(FoodCheck, ACheesecakeIsAPointedPaleWedgeAndALasagnaALayeredBlockInADish)
{
    const FoodPicture cheesecake = Generated("IMAGE_FOOD_CheeseCake");
    const FoodPicture lasagna = Generated("IMAGE_FOOD_Lasagna");
    // The slice's point: low at its left end, full height at its back.
    EXPECT_LE(ColumnHeight(cheesecake, cheesecake.width / 10), ColumnHeight(cheesecake, cheesecake.width * 9 / 10) * 6 / 10);
    // A pale yellow body under a cream top; no red (berries laid on it are the red or blue a
    // slice with berries shows), no teal.
    EXPECT_GE(HueShare(cheesecake.argb, 40.0f, 60.0f), 0.25f) << "pale yellow filling";
    EXPECT_LE(HueShare(cheesecake.argb, 340.0f, 10.0f), 0.02f) << "no red top";
    EXPECT_LE(HueShare(cheesecake.argb, 160.0f, 200.0f), 0.02f);
    // Red and yellow layers over a teal dish.
    EXPECT_GE(HueShare(lasagna.argb, 160.0f, 200.0f), 0.2f) << "teal dish";
    EXPECT_GE(HueShare(lasagna.argb, 0.0f, 12.0f), 0.15f) << "red sauce";
    EXPECT_GE(HueShare(lasagna.argb, 40.0f, 60.0f), 0.12f) << "yellow pasta and cheese";
}

// The box of the pixels a player sees of a picture (alpha at least 128).
struct SeenBox {
    int32_t width = 0;
    int32_t height = 0;
};

SeenBox SeenBoxOf(const FoodPicture& picture)
{
    int32_t left = picture.width;
    int32_t right = -1;
    int32_t top = picture.height;
    int32_t bottom = -1;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            if ((picture.argb[static_cast<size_t>(y * picture.width + x)] >> 24) < 128)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < left ? SeenBox() : SeenBox { right - left + 1, bottom - top + 1 };
}

TEST(FoodCheck, ALargeDrinkIsClearlyTallerAndWiderThanASmallOne)
{
    // An order bubble shows one drink alone at its own size: the player tells the large one from
    // the small one by its size, so it stands two fifths taller and a third wider.
    for (const char* drink : { "DrinkCont", "Cola", "OrangeSoda", "LemonLimeSoda", "VanillaColaFloat", "VanillaShake",
                               "ChocolateShake", "StrawberryShake" }) {
        SCOPED_TRACE(drink);
        const SeenBox small = SeenBoxOf(Generated(std::string("IMAGE_FOOD_Small") + drink));
        const SeenBox large = SeenBoxOf(Generated(std::string("IMAGE_FOOD_Large") + drink));
        ASSERT_GT(small.height, 0);
        EXPECT_GE(5 * large.height, 7 * small.height) << small.height << " and " << large.height << " pixels high";
        EXPECT_GE(3 * large.width, 4 * small.width) << small.width << " and " << large.width << " pixels wide";
    }
}

TEST(FoodCheck, TheGeneratedFoodPicturesPass)
{
    ASSERT_TRUE(host::SetFontConfiguration(test::SourceRoot() + "/tools/data/fonts.conf", test::DejaVuFolder()));
    std::vector<FoodPicture> pictures;
    for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id) {
        const std::string name = ResourceNames[id];
        ImageRecipe recipe;
        if (name.rfind("IMAGE_FOOD_", 0) != 0 || !FindImageRecipe(name, recipe) || recipe.CelCount() > 1)
            continue;
        FoodPicture picture;
        picture.name = name;
        picture.width = recipe.width;
        picture.height = recipe.height;
        picture.argb = DrawRecipe(recipe).ToArgb();
        pictures.push_back(std::move(picture));
    }
    EXPECT_GT(pictures.size(), 200u);
    const std::vector<std::string> faults = CheckFoodPictures(pictures);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

} // namespace
} // namespace Vorn::datagen
