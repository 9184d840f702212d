#include "game/items/drawing/GameDrawing.h"

#include "game/items/drawing/GameState.h"
#include "game/resources/ResourceTable.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/TestFolders.h"

#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace Vorn {
namespace {

using test::Hex;

// A picture whose decoding waits for its first use (only its size was read while its group
// loaded) still has a grey form the first time one is asked for, not its coloured self.
TEST(DeferredPictureGrey, TheFirstGreyFormOfAnUndecodedPictureIsGrey)
{
    ImageLib::InstallLoaders();
    test::TempFolder folder("vorn-deferred-grey");
    ImageLib::Image red(2, 2, false);
    std::fill(red.bits, red.bits + 4, 0xFFFF0000u);
    const std::string path = folder.path + "red.png";
    ASSERT_TRUE(ImageLib::WritePNG(path, red));

    MemoryImage picture(nullptr);
    const ImageLoadRequest request(path, false);
    ImageLib::Image sizeOnly(nullptr, 2, 2, false);
    picture.SetFromLibImage(sizeOnly, &request);
    ASSERT_FALSE(picture.HasImageData());

    SetResourceGlobal(IMAGE_HORZLINE_ID, &picture);
    Image* grey = GetResourceImageOrGrey(IMAGE_HORZLINE_ID, true);
    ASSERT_NE(grey, nullptr);
    EXPECT_NE(grey, &picture);
    // Pure red turns to the grey level 73.
    EXPECT_EQ(Hex(GetImagePixel(*static_cast<MemoryImage*>(grey), 1, 1)), Hex(0xFF494949u));
    EXPECT_EQ(Hex(GetImagePixel(picture, 0, 0)), Hex(0xFFFF0000u)) << "the picture itself keeps its colours";
    FreeGreyImageCache();
    ClearResourceGlobal(IMAGE_HORZLINE_ID);
}

} // namespace
} // namespace Vorn
