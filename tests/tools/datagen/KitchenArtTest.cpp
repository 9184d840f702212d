// The kitchen machines' pictures as the generator draws them, with the data set's fonts.
#include "tools/datagen/ArtKit.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/Catalog.h"

#include "host/font/Font.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/SourceRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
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

// While a pizza bakes, the grill's glow and then the closed door are drawn over the pizza and
// over its power-up icons, a row of 16-pixel icons centred 15 pixels above the oven's position
// (55, 100 in its pictures): up to four of them span 23 to 87 across and 85 to 101 down. The glow
// stands at (10, 30), the door at (3, 25).
TEST(KitchenArt, TheOvensGlowAndClosedDoorLetThePowerupIconsShowThrough)
{
    ImageRecipe glow;
    ImageRecipe door;
    ASSERT_TRUE(FindImageRecipe("IMAGE_OVENANIM_GRILL", glow));
    ASSERT_TRUE(FindImageRecipe("IMAGE_OVENDOOR_CLOSED", door));
    const std::vector<uint32_t> glowCels = DrawRecipe(glow).ToArgb();
    const std::vector<uint32_t> doorPicture = DrawRecipe(door).ToArgb();
    // The share of an icon's pixel at (x, y) of the oven that shows through both.
    const auto through = [&](int32_t cel, int32_t x, int32_t y) {
        const int32_t glowX = x - 10 + cel % glow.cols * glow.CelWidth();
        const int32_t glowY = y - 30 + cel / glow.cols * glow.CelHeight();
        const uint32_t glowAlpha = glowCels[static_cast<size_t>(glowY * glow.width + glowX)] >> 24;
        const uint32_t doorAlpha = doorPicture[static_cast<size_t>((y - 25) * door.width + x - 3)] >> 24;
        return (1.0 - glowAlpha / 255.0) * (1.0 - doorAlpha / 255.0);
    };
    double faintest = 1.0;
    for (int32_t cel = 0; cel < glow.CelCount(); ++cel) {
        for (int32_t y = 85; y < 101; ++y) {
            for (int32_t x = 23; x < 87; ++x)
                faintest = std::min(faintest, through(cel, x, y));
        }
    }
    // At least three quarters of each icon's strength shows.
    EXPECT_GE(faintest, 0.75);
}

// The tip meter stands at the screen's left edge, whose frame covers the first 12 columns: its full
// level must show whole beside the frame and wide enough to read at a glance, where a thin tube
// once lay half under the frame.
TEST(KitchenArt, TheTipMetersLevelShowsWideClearOfTheScreensFrame)
{
    ImageRecipe recipe;
    ASSERT_TRUE(FindImageRecipe("IMAGE_CHEFBOT_METER", recipe));
    ASSERT_EQ(recipe.height % 11, 0);
    const int32_t celHeight = recipe.height / 11;
    const std::vector<uint32_t> strip = DrawRecipe(recipe).ToArgb();
    // The full meter's green level, the last cel.
    int32_t left = recipe.width;
    int32_t right = -1;
    for (int32_t y = 10 * celHeight; y < 11 * celHeight; ++y) {
        for (int32_t x = 0; x < recipe.width; ++x) {
            const uint32_t argb = strip[static_cast<size_t>(y * recipe.width + x)];
            const int r = static_cast<int>((argb >> 16) & 0xFF);
            const int g = static_cast<int>((argb >> 8) & 0xFF);
            const int b = static_cast<int>(argb & 0xFF);
            if ((argb >> 24) > 0xF0 && g > r + 60 && g > b + 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_GE(left, 14) << "clear of the frame";
    EXPECT_GE(right - left + 1, 20) << "wide enough to read";
}

// The board draws the toaster, then over each slot's food the toaster's front below that slot,
// the left piece at (7, 3) of the toaster and the right one at (51, 13). Over the body each piece
// shows the body itself, or a player sees two boxes where the pieces meet; above each slot's
// front edge, where the board puts the food ((44, 7) and (86, 16)), it leaves the food in sight.
TEST(KitchenArt, TheToastersFrontPiecesAreTheToasterItself)
{
    ImageRecipe body;
    ASSERT_TRUE(FindImageRecipe("IMAGE_TOASTER", body));
    const std::vector<uint32_t> toaster = DrawRecipe(body).ToArgb();
    struct Piece {
        const char* name;
        int32_t x;
        int32_t y;
        // A point of the slot's opening, where the food rises.
        int32_t slotX;
        int32_t slotY;
    };
    const Piece pieces[] = { { "IMAGE_TOASTER_MASK_LEFT", 7, 3, 44, 13 }, { "IMAGE_TOASTER_MASK_RIGHT", 51, 13, 86, 22 } };
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.name);
        ImageRecipe recipe;
        ASSERT_TRUE(FindImageRecipe(piece.name, recipe));
        const std::vector<uint32_t> front = DrawRecipe(recipe).ToArgb();
        int32_t unlike = 0;
        int32_t firstX = -1;
        int32_t firstY = -1;
        for (int32_t y = 0; y < recipe.height; ++y) {
            for (int32_t x = 0; x < recipe.width; ++x) {
                const uint32_t mine = front[static_cast<size_t>(y * recipe.width + x)];
                const int32_t bx = x + piece.x;
                const int32_t by = y + piece.y;
                // The soft edge of an opening is the body's colour, fainter.
                if ((mine >> 24) < 128 || bx >= body.width || by >= body.height)
                    continue;
                const uint32_t theirs = toaster[static_cast<size_t>(by * body.width + bx)];
                bool same = (mine >> 24) <= (theirs >> 24) + 2;
                for (const int shift : { 0, 8, 16 })
                    same = same && std::abs(static_cast<int>((mine >> shift) & 0xFF) - static_cast<int>((theirs >> shift) & 0xFF)) <= 2;
                if (!same && unlike++ == 0) {
                    firstX = bx;
                    firstY = by;
                }
            }
        }
        EXPECT_EQ(unlike, 0) << "first at (" << firstX << ", " << firstY << ") of the toaster";
        EXPECT_EQ(front[static_cast<size_t>((piece.slotY - piece.y) * recipe.width + piece.slotX - piece.x)] >> 24, 0u)
            << "the slot's opening";
    }
}

// The opaque pixels (alpha at least half) of the generated picture drawn at (x, y) of the board.
std::vector<bool> OnTheBoard(const char* name, int32_t x, int32_t y)
{
    std::vector<bool> board(static_cast<size_t>(800 * 600), false);
    ImageRecipe recipe;
    EXPECT_TRUE(FindImageRecipe(name, recipe)) << name;
    const std::vector<uint32_t> picture = DrawRecipe(recipe).ToArgb();
    for (int32_t row = 0; row < recipe.height && !picture.empty(); ++row) {
        for (int32_t column = 0; column < recipe.width; ++column) {
            if (x + column < 800 && y + row < 600 && (picture[static_cast<size_t>(row * recipe.width + column)] >> 24) >= 128)
                board[static_cast<size_t>((y + row) * 800 + x + column)] = true;
        }
    }
    return board;
}

// The ice-cream tank was a bar of steel in the gap between the HUD's right plate and the taps'
// heads, which hung in the air over the empty wall with only the vanilla tap in the kitchen. The
// tank, drawn at (674, 0), hangs from behind the plate, drawn at (620, 0): each of its pixels
// holds on to the row right under the plate's edge through the tank's own pixels; and it keeps
// clear of the plate and of the three taps' pictures at their places, so that it looks the same
// over any of them.
TEST(KitchenArt, TheIceCreamTankHangsFromBehindTheHudsRightPlateClearOfTheTaps)
{
    ASSERT_TRUE(host::SetFontConfiguration(test::SourceRoot() + "/tools/data/fonts.conf", test::DejaVuFolder()));
    const std::vector<bool> tank = OnTheBoard("IMAGE_ICECREAM_TANK", 674, 0);
    const std::vector<bool> plate = OnTheBoard("IMAGE_INTERFACE_NORMAL_RIGHT", 620, 0);
    const std::vector<std::vector<bool>> taps = { OnTheBoard("IMAGE_VANILLA_MACHINE", 638, 32), OnTheBoard("IMAGE_CHOCOLATE_MACHINE", 677, 35),
                                                  OnTheBoard("IMAGE_STRAWBERRY_MACHINE", 729, 36) };
    std::vector<size_t> held;
    std::vector<bool> reached(tank.size(), false);
    int32_t pixels = 0;
    for (size_t at = 0; at < tank.size(); ++at) {
        if (!tank[at])
            continue;
        ++pixels;
        EXPECT_FALSE(plate[at]) << "it meets the plate at (" << at % 800 << ", " << at / 800 << ")";
        for (const std::vector<bool>& tap : taps)
            EXPECT_FALSE(tap[at]) << "it meets a tap at (" << at % 800 << ", " << at / 800 << ")";
        if (at >= 800 && plate[at - 800]) {
            reached[at] = true;
            held.push_back(at);
        }
    }
    ASSERT_GT(pixels, 0);
    EXPECT_FALSE(held.empty()) << "nothing of it reaches up to the plate";
    int32_t holding = 0;
    while (!held.empty()) {
        const size_t at = held.back();
        held.pop_back();
        ++holding;
        const auto x = static_cast<int32_t>(at % 800);
        for (const auto& [dx, dy] : { std::pair { -1, 0 }, std::pair { 1, 0 }, std::pair { 0, -1 }, std::pair { 0, 1 } }) {
            const int32_t nx = x + dx;
            const int32_t ny = static_cast<int32_t>(at / 800) + dy;
            if (nx < 0 || ny < 0 || nx >= 800 || ny >= 600)
                continue;
            const auto next = static_cast<size_t>(ny * 800 + nx);
            if (tank[next] && !reached[next]) {
                reached[next] = true;
                held.push_back(next);
            }
        }
    }
    EXPECT_EQ(holding, pixels) << "pixels of it hang in the air";
    // Each tap's pipe meets the tank: a pixel of the tap lies beside one of the tank's.
    for (size_t tap = 0; tap < taps.size(); ++tap) {
        SCOPED_TRACE(tap);
        bool joined = false;
        for (size_t at = 800; at + 800 < tank.size() && !joined; ++at)
            joined = taps[tap][at] && (tank[at - 1] || tank[at + 1] || tank[at - 800] || tank[at + 800]);
        EXPECT_TRUE(joined) << "a pipe joins the tap to the tank";
    }
}

// The dessert stand's shelf is drawn at (626, 208) and must end before the screen's right frame
// (from x 788), where it once ran on off the screen.
TEST(KitchenArt, TheDessertShelfEndsBeforeTheScreensRightFrame)
{
    const std::vector<bool> shelf = OnTheBoard("IMAGE_SHAKEANDHOTFUDGEBASE", 626, 208);
    int32_t right = -1;
    for (size_t at = 0; at < shelf.size(); ++at) {
        if (shelf[at])
            right = std::max(right, static_cast<int32_t>(at % 800));
    }
    EXPECT_GT(right, 700);
    EXPECT_LT(right, 788);
}

} // namespace
} // namespace Vorn::datagen
