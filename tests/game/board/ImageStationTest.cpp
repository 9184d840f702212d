/*
 * Draws a counter station with an overlay picture onto a black canvas and reads the lit pixels
 * back to see which part of the overlay appears and where. The station is drawn twice, first
 * without a request and then with overlayRequested set. The second draw must paint just the part
 * named by overlayRect, clear the request and pass a highlight request on to the partner station,
 * so one request serves one draw.
 */
#include "game/board/stations/ImageStation.h"

#include "game/board/stations/FillingStation.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include "tests/game/board/PlainColours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

constexpr uint32_t Black = 0xFF000000u;
using test::White;

void Fill(MemoryImage& image, int32_t width, int32_t height, uint32_t colour)
{
    image.SetBits(std::vector<uint32_t>(static_cast<size_t>(width * height), colour), width, height);
}

// The canvas's points that are not black.
std::vector<Point> LitPoints(MemoryImage& canvas)
{
    // Rows are scanned from the top and each from the left, so for a filled rectangle front() is
    // its top left point and back() its bottom right one.
    std::vector<Point> lit;
    const uint32_t* bits = canvas.GetBits();
    for (int32_t py = 0; py < canvas.GetHeight(); ++py) {
        for (int32_t px = 0; px < canvas.GetWidth(); ++px) {
            if (bits[py * canvas.GetWidth() + px] != Black)
                lit.emplace_back(px, py);
        }
    }
    return lit;
}

} // namespace

TEST(ImageStation, TheRequestedOverlayPartIsRedrawnWhereItLiesInThePicture)
{
    MemoryImage overlay;
    Fill(overlay, 10, 10, White);
    RefPtr<ImageStation> counter(new ImageStation());
    counter->overlay = RefPtr<ImageInfo>(new ImageInfo(&overlay, 5, 5, 1, -1, -1, false));
    // The part is measured from the picture's own corner at (5, 5): 5 + 4 = 9 across and 5 + 2 = 7
    // down, three pixels each way, which gives the 9 points from (9, 7) to (11, 9).
    counter->overlayRect = Rect(4, 2, 3, 3);
    RefPtr<FillingStation> fudge(new FillingStation());
    counter->partner = fudge.Get();

    MemoryImage canvas;
    Fill(canvas, 30, 30, Black);
    {
        Graphics g(&canvas);
        counter->Draw(g);
    }
    EXPECT_TRUE(LitPoints(canvas).empty()) << "nothing without a request";
    EXPECT_FALSE(fudge->highlightRequested);

    counter->overlayRequested = true;
    {
        Graphics g(&canvas);
        counter->Draw(g);
    }
    const std::vector<Point> lit = LitPoints(canvas);
    ASSERT_EQ(lit.size(), 9u);
    EXPECT_EQ(lit.front(), Point(9, 7));
    EXPECT_EQ(lit.back(), Point(11, 9));
    EXPECT_FALSE(counter->overlayRequested);
    EXPECT_TRUE(fudge->highlightRequested) << "the machine glows with its counter";
}

} // namespace Vorn
