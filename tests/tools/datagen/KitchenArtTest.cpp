// The kitchen machines' pictures as the generator draws them, with the data set's fonts.
#include "tools/datagen/ArtKit.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/Catalog.h"

#include "host/font/Font.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/SourceRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Vorn::datagen {
namespace {

// Pixels of a colour, within two steps a channel, fully opaque.
int32_t PixelsOf(const std::vector<uint32_t>& picture, uint32_t rgb)
{
    int32_t count = 0;
    for (const uint32_t argb : picture) {
        const auto near = [argb, rgb](int shift) {
            return std::abs(static_cast<int>((argb >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) <= 2;
        };
        if ((argb >> 24) > 0xF0 && near(16) && near(8) && near(0))
            ++count;
    }
    return count;
}

TEST(KitchenArt, MachineBodiesThatOtherMachinesShareShowNoFood)
{
    ASSERT_TRUE(host::SetFontConfiguration(test::SourceRoot() + "/tools/data/fonts.conf", test::DejaVuFolder()));
    // The board draws the syrup body for the gravy machine too, and the three fryers' bodies for
    // the cereals and the soups at their places: a word or a picture of a food on them would name
    // the wrong food there. A machine of its own shows its food by a picture on its plate, told
    // here by a colour of that picture (the orange's and the tomato's leaf, the paper cup, the
    // milk), which the shared bodies must not hold, nor a baked word's Cream.
    const uint32_t Cream = 0xFFF4DC;
    const uint32_t Leaf = 0x6CC04A;
    const uint32_t CupPaper = 0xF7F7F2;
    const uint32_t Milk = 0xFAFAF5;
    struct Case {
        const char* name;
        // The colour of its sign, and at least how many pixels of it; 0 for a shared body.
        uint32_t sign;
        int32_t least;
    };
    const Case cases[] = {
        { "IMAGE_SYRUP_MACHINE", 0, 0 },          { "IMAGE_FRENCHFRY_MACHINE", 0, 0 },
        { "IMAGE_ONIONRING_MACHINE", 0, 0 },      { "IMAGE_CURLYFRY_MACHINE", 0, 0 },
        { "IMAGE_KETCHUP_MACHINE", Leaf, 3 },     { "IMAGE_ORANGE_MACHINE", Leaf, 10 },
        { "IMAGE_COLA_MACHINE", CupPaper, 20 },   { "IMAGE_MILK_MACHINE", Milk, 20 },
    };
    for (const Case& machine : cases) {
        SCOPED_TRACE(machine.name);
        ImageRecipe recipe;
        ASSERT_TRUE(FindImageRecipe(machine.name, recipe));
        const std::vector<uint32_t> picture = DrawRecipe(recipe).ToArgb();
        EXPECT_EQ(PixelsOf(picture, Cream), 0) << "no word";
        if (machine.least > 0) {
            EXPECT_GE(PixelsOf(picture, machine.sign), machine.least) << "its sign";
            continue;
        }
        for (const uint32_t sign : { Leaf, CupPaper, Milk })
            EXPECT_EQ(PixelsOf(picture, sign), 0) << "no sign";
    }
}

} // namespace
} // namespace Vorn::datagen
