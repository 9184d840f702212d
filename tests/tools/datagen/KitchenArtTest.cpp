// The kitchen machines' pictures as the generator draws them, with the data set's fonts.
#include "tools/datagen/ArtKit.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/Catalog.h"

#include "host/font/Font.h"
#include "tests/support/SourceRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Vorn::datagen {
namespace {

// Pixels of a baked word's fill, Cream #FFF4DC, within two steps a channel.
int32_t CreamPixels(const std::vector<uint32_t>& picture)
{
    int32_t count = 0;
    for (const uint32_t argb : picture) {
        const int r = static_cast<int>((argb >> 16) & 0xFF);
        const int g = static_cast<int>((argb >> 8) & 0xFF);
        const int b = static_cast<int>(argb & 0xFF);
        if ((argb >> 24) > 0xF0 && std::abs(r - 0xFF) <= 2 && std::abs(g - 0xF4) <= 2 && std::abs(b - 0xDC) <= 2)
            ++count;
    }
    return count;
}

TEST(KitchenArt, MachineBodiesThatOtherMachinesShareNameNoFood)
{
    ASSERT_TRUE(host::SetFontConfiguration(test::SourceRoot() + "/tools/data/fonts.conf", VORN_DEJAVU_DIR));
    // The board draws the syrup body for the gravy machine too, and the three fryers' bodies for
    // the cereals and the soups at their places: a word on them would name the wrong food there.
    struct Case {
        const char* name;
        bool shared;
    };
    const Case cases[] = {
        { "IMAGE_SYRUP_MACHINE", true },     { "IMAGE_FRENCHFRY_MACHINE", true },
        { "IMAGE_ONIONRING_MACHINE", true }, { "IMAGE_CURLYFRY_MACHINE", true },
        { "IMAGE_KETCHUP_MACHINE", false },  { "IMAGE_WHIPCREAM_MACHINE", false },
    };
    for (const Case& machine : cases) {
        SCOPED_TRACE(machine.name);
        ImageRecipe recipe;
        ASSERT_TRUE(FindImageRecipe(machine.name, recipe));
        const int32_t cream = CreamPixels(DrawRecipe(recipe).ToArgb());
        if (machine.shared)
            EXPECT_EQ(cream, 0);
        else
            EXPECT_GT(cream, 20) << "a machine of its own shows its word";
    }
}

} // namespace
} // namespace Vorn::datagen
