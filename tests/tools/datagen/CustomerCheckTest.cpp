/*
 * Tests the check of customer sheets from both sides: generated sheets must yield no faults, and
 * copies damaged on purpose must yield the expected message. Sheets are drawn from their catalogue
 * recipes into memory images, so no picture files are read. A further test skips the check and
 * counts pixels in the drawn portrait itself. Cel numbers run row by row through a sheet, and the
 * tests turn them into pixel offsets with the column count.
 */
#include "tools/datagen/CustomerCheck.h"

#include "tests/support/GraphicsTestSupport.h"
#include "tests/tools/datagen/CheckFaults.h"
#include "tools/datagen/ArtKit.h"
#include "tools/datagen/Catalog.h"

#include "game/board/CustomerFrames.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::datagen {

namespace {

std::unique_ptr<MemoryImage> Drawn(ResourceId id)
{
    // Gives null when the catalogue has no recipe under the resource's name, so callers assert the
    // result before using it.
    ImageRecipe recipe;
    if (!FindImageRecipe(ResourceNames[id], recipe))
        return nullptr;
    auto sheet = test::NewImage(recipe.width, recipe.height, DrawRecipe(recipe).ToArgb());
    // The pixel buffer says nothing about cels. The grid is set here because the check receives
    // only the image and has to find single cels in it.
    sheet->rows = recipe.rows;
    sheet->columns = recipe.cols;
    return sheet;
}

TEST(CustomerCheck, TheGeneratedSheetsShowEveryPoseTheGameAsksFor)
{
    for (int32_t kind = 0; kind <= 22; ++kind) {
        SCOPED_TRACE(kind);
        // Relies on the customer image ids following each other in the order of the kind numbers,
        // starting at the alien with 0. Kind 15, for example, is the OldChap's sheet.
        const auto id = static_cast<ResourceId>(IMAGE_CUSTOMER_ALIEN_ID + kind);
        auto sheet = Drawn(id);
        ASSERT_NE(sheet, nullptr);
        // Comparing the joined text with an empty string prints the faults themselves when the
        // test fails.
        EXPECT_EQ(Joined(CheckCustomerSheet(kind, *sheet, ResourceNames[id])), "");
    }
}

TEST(CustomerCheck, MissingPosesAndAMisplacedHeadAreFaults)
{
    auto reader = Drawn(IMAGE_CUSTOMER_OLDCHAP_ID);
    ASSERT_NE(reader, nullptr);
    struct Row {
        const char* name;
        int32_t kind;
        // A rectangle of the sheet made transparent, in cel coordinates of cel.
        int32_t cel;
        Rect cleared;
        int32_t rows;
        const char* fault;
    };
    // The second row clears the top 130 of 160 pixel rows, so whatever is left in the lowest 30
    // must not pass as a figure. The third clears nothing and only cuts the sheet to 3 rows of 6,
    // cels 0 to 17, which leaves cel 20 outside. The last clears columns 25 to 64 around the
    // anchor's 45.
    static const Row rows[] = {
        // The OldChap reads the menu on cels 16 to 20.
        {"an empty menu cel", 15, 20, {0, 0, 200, 160}, 4, "IMAGE_CUSTOMER_OLDCHAP cel 20: no figure"},
        {"a pose only below the screen's edge", 15, 11, {0, 0, 200, 130}, 4, "IMAGE_CUSTOMER_OLDCHAP cel 11: no figure"},
        {"a sheet too short for the menu", 15, 0, {0, 0, 0, 0}, 3, "cel 20: shown by the frame lists but outside the sheet's 18 cels"},
        {"no head at the anchor", 15, 0, {25, 0, 40, 40}, 4, "IMAGE_CUSTOMER_OLDCHAP: no head at the head anchor (45, 0)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh copy for each row keeps one case's damage out of the next. The size is fixed at
        // 6 cels of 200 by 4 of 160.
        std::vector<uint32_t> pixels(reader->GetBits(), reader->GetBits() + 1200 * 640);
        // Cel 20 lies in column 20 % 6 = 2 and row 20 / 6 = 3, so its corner is at (400, 480).
        const int32_t left = row.cel % 6 * 200;
        const int32_t top = row.cel / 6 * 160;
        for (int32_t y = row.cleared.y; y < row.cleared.y + row.cleared.height; ++y) {
            for (int32_t x = row.cleared.x; x < row.cleared.x + row.cleared.width; ++x)
                pixels[static_cast<size_t>((top + y) * 1200 + left + x)] = 0;
        }
        const int32_t height = 160 * row.rows;
        // Pixels are stored row by row from the top, so shortening the buffer cuts off the bottom
        // row of cels.
        pixels.resize(static_cast<size_t>(1200 * height));
        auto sheet = test::NewImage(1200, height, pixels);
        sheet->rows = row.rows;
        sheet->columns = 6;
        const std::string faults = Joined(CheckCustomerSheet(row.kind, *sheet, "IMAGE_CUSTOMER_OLDCHAP"));
        // Searches for the message instead of comparing everything, since one kind of damage may
        // cause several faults.
        EXPECT_NE(faults.find(row.fault), std::string::npos) << faults;
    }
}

TEST(CustomerArt, TheIntroductionsPortraitShowsAFaceOfOneSkinNotAWhitePatch)
{
    // The introduction shows the kind's intro cel; light skin lit by the usual lightness step
    // showed a white crescent over the left half of the face.
    for (const CustomerKind kind : { CustomerKind::Standard, CustomerKind::BizChick }) {
        const int32_t number = CustomerKindNumber(kind);
        SCOPED_TRACE(number);
        ImageRecipe recipe;
        ASSERT_TRUE(FindImageRecipe(ResourceNames[IMAGE_CUSTOMER_ALIEN_ID + number], recipe));
        const std::vector<uint32_t> sheet = DrawRecipe(recipe).ToArgb();
        const int32_t cel = GetCustomerKindInfo(kind).intro.cel;
        const int32_t celX = (cel % recipe.cols) * recipe.CelWidth();
        const int32_t celY = (cel / recipe.cols) * recipe.CelHeight();
        // The anchor is relative to the cel, so the cel's corner is added when the sheet is read
        // below.
        const Point head = GetCustomerHeadAnchor(number);
        // The face below the hair: 44 x 40 pixels from 14 below the head's top.
        int32_t white = 0;
        for (int32_t y = head.y + 14; y < head.y + 54; ++y) {
            for (int32_t x = head.x - 22; x < head.x + 22; ++x) {
                const uint32_t argb = sheet[static_cast<size_t>((celY + y) * recipe.width + celX + x)];
                const bool opaque = (argb >> 24) > 200;
                // The blue limit is lower, so a slightly warm white such as (240, 240, 230) still
                // counts, while a cream with blue at 201 does not.
                const bool light = ((argb >> 16) & 0xFFu) > 235 && ((argb >> 8) & 0xFFu) > 235 && (argb & 0xFFu) > 225;
                white += opaque && light ? 1 : 0;
            }
        }
        // The window holds 44 * 40 = 1760 pixels, so a few bright ones, just over 1 %, are allowed
        // but a patch is not.
        EXPECT_LE(white, 20) << "near-white pixels over the face";
    }
}

} // namespace

} // namespace Vorn::datagen
