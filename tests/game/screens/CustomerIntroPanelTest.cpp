// The customer introduction's portrait: the figure of a kind's sheet stands whole in the frame,
// the top of its head (the kind's head anchor in the cel) centred below the frame's top.
#include "game/screens/CustomerIntroDialog.h"

#include "game/board/CustomerFrames.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"
#include "tests/game/board/PictureScope.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Vorn {
namespace {

constexpr uint32_t Marker = 0xFFFF0000u;

// A customer sheet of 6 x 4 cels of 200 x 160, clear but for a 5 x 5 marker whose top middle is
// the head anchor of cel 0.
void MarkHead(MemoryImage& sheet, const Point& head)
{
    ResizeMemoryImage(sheet, 1200, 640);
    sheet.columns = 6;
    sheet.rows = 4;
    uint32_t* bits = sheet.GetBits();
    for (int32_t y = head.y; y < head.y + 5; ++y) {
        for (int32_t x = head.x - 2; x <= head.x + 2; ++x)
            bits[y * 1200 + x] = Marker;
    }
    sheet.BitsChanged();
}

bool LooksLikeMarker(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFFu) > 200 && ((pixel >> 8) & 0xFFu) < 60 && (pixel & 0xFFu) < 60;
}

TEST(CustomerIntroPanel, TheFigureStandsWithItsHeadCentredBelowTheFramesTop)
{
    const test::SkinScope skin(new test::TestSkin);
    // Heads far left, near the middle and far right in their cels.
    for (const int32_t kind : { 9, 1, 13, 10 }) {
        SCOPED_TRACE(kind);
        MemoryImage sheet;
        MarkHead(sheet, GetCustomerHeadAnchor(kind));
        const test::PictureScope shown(static_cast<ResourceId>(IMAGE_CUSTOMER_ALIEN_ID + kind), &sheet);
        CustomerIntroDialog panel(kind);
        MemoryImage canvas;
        ResizeMemoryImage(canvas, 800, 600);
        Graphics g(&canvas);
        panel.DrawPanel(g, 100, 50, 595, 225);
        // The frame's middle is 126 pixels in, the head's top 44 down.
        EXPECT_TRUE(LooksLikeMarker(canvas.GetBits()[(50 + 46) * 800 + 100 + 126])) << std::hex
            << canvas.GetBits()[(50 + 46) * 800 + 100 + 126];
    }
}

} // namespace
} // namespace Vorn
