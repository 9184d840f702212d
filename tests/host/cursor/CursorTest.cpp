/*
 * Checks how cursors are built from a pair of one-bit masks, how their pixels read back, and how
 * selecting, hiding and destroying them changes what is visible. SetBit and SquareMasks produce
 * the mask pairs that FromMasks turns into cursors. Selection, the shown flag and mouse capture
 * live behind free functions, not in a cursor object, so the tests set that state before reading
 * it. The X11 test needs a running display and skips itself otherwise.
 */
#include "host/cursor/Cursor.h"

#include "host/window/Window.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace Vorn::host {
namespace {

// Rows are 4 bytes wide and the leftmost pixel is the highest bit of its byte. For x = 10, y = 2
// that is byte 2 * 4 + 1 = 9 and bit 0x80 >> 2 = 0x20.
void SetBit(CursorMask& mask, int32_t x, int32_t y, bool on)
{
    const auto at = static_cast<size_t>(y * 4 + x / 8);
    const auto bit = static_cast<uint8_t>(0x80u >> (x % 8));
    mask[at] = static_cast<uint8_t>(on ? (mask[at] | bit) : (mask[at] & ~bit));
}

// A square of size x size at the top left: outlined in black, white inside, with one inverting
// pixel in the middle; transparent elsewhere.
struct Masks {
    CursorMask andMask {};
    CursorMask xorMask {};
};

Masks SquareMasks(int32_t size)
{
    Masks masks;
    masks.andMask.fill(0xFF);
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            const bool middle = x == size / 2 && y == size / 2;
            // AND and XOR bits together pick the pixel: 1/0 is transparent, 0/0 black, 0/1 white
            // and 1/1 inverting. The middle pixel must not lie on the edge, so a size below 3
            // gives no inverting pixel.
            SetBit(masks.andMask, x, y, middle);
            SetBit(masks.xorMask, x, y, !edge);
        }
    }
    return masks;
}

// The hot spots of the eleven drawn cursor kinds.
constexpr std::array<std::array<int32_t, 2>, 11> hotSpots { {
    { 10, 10 }, { 10, 10 }, { 15, 10 }, { 10, 10 }, { 10, 10 }, { 10, 10 },
    { 10, 10 }, { 10, 10 }, { 10, 10 }, { 10, 10 }, { 10, 10 },
} };

TEST(Cursor, MasksGiveTransparentBlackWhiteAndInvertingPixels)
{
    const Masks masks = SquareMasks(9);
    std::unique_ptr<Cursor> cursor = Cursor::FromMasks(masks.andMask, masks.xorMask, 0, 31);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->HotX(), 0);
    EXPECT_EQ(cursor->HotY(), 31);
    EXPECT_EQ(cursor->Pixel(0, 0), CursorPixel::Black);
    // Column 8 is the right edge of the square of 9 and sits in the second byte of its row.
    EXPECT_EQ(cursor->Pixel(8, 3), CursorPixel::Black);
    EXPECT_EQ(cursor->Pixel(1, 1), CursorPixel::White);
    EXPECT_EQ(cursor->Pixel(7, 1), CursorPixel::White); // last bit of the first byte's neighbour
    EXPECT_EQ(cursor->Pixel(4, 4), CursorPixel::Invert);
    EXPECT_EQ(cursor->Pixel(9, 0), CursorPixel::Transparent);
    EXPECT_EQ(cursor->Pixel(31, 31), CursorPixel::Transparent);
    EXPECT_EQ(cursor->Pixel(32, 0), CursorPixel::Transparent);
    EXPECT_EQ(cursor->Pixel(-1, 0), CursorPixel::Transparent);
}

TEST(Cursor, HotSpotOutsideTheCursorIsRefused)
{
    const Masks masks = SquareMasks(4);
    const std::array<std::array<int32_t, 2>, 4> bad { { { -1, 0 }, { 0, -1 }, { 32, 0 }, { 0, 32 } } };
    for (const auto& hot : bad) {
        std::string error;
        EXPECT_EQ(Cursor::FromMasks(masks.andMask, masks.xorMask, hot[0], hot[1], &error), nullptr);
        EXPECT_NE(error.find("hot spot"), std::string::npos);
    }
}

TEST(Cursor, NullSelectionOrHidingHidesAndOneShowUndoesHides)
{
    const Masks masks = SquareMasks(4);
    std::unique_ptr<Cursor> cursor = Cursor::FromMasks(masks.andMask, masks.xorMask, 1, 1);
    ASSERT_NE(cursor, nullptr);
    SetCursor(cursor.get());
    EXPECT_EQ(GetSelectedCursor(), cursor.get());
    EXPECT_TRUE(IsCursorVisible());
    // Two hides are undone by one show, so hiding is a flag here and not the counter that Win32
    // ShowCursor keeps.
    ShowCursor(false);
    ShowCursor(false);
    EXPECT_FALSE(IsCursorVisible());
    ShowCursor(true);
    EXPECT_TRUE(IsCursorVisible());
    SetCursor(nullptr);
    EXPECT_FALSE(IsCursorVisible());
    EXPECT_TRUE(IsCursorShown());

    SetCursor(cursor.get());
    // Destroying the selected cursor has to clear the selection, or a dangling pointer would stay
    // selected.
    cursor.reset();
    EXPECT_EQ(GetSelectedCursor(), nullptr);
}

// A real X display draws cursors: every drawn kind becomes a system cursor, kinds 11 and 12 (none)
// hide, and the standard arrow is the system's.
TEST(Cursor, ThirteenKindsOnX11Display)
{
    VideoScope video("x11");
    if (!video.Started())
        GTEST_SKIP() << "no X display: " << video.Error();
    std::unique_ptr<Window> window = Window::Create("cursors", 64, 64);
    ASSERT_NE(window, nullptr);
    window->Show();

    std::array<std::unique_ptr<Cursor>, 13> kinds;
    // The squares grow from 8 to 28 pixels. Kind 0 puts its hot spot (10, 10) outside its 8 x 8
    // square, which is accepted because the limit is the 32 x 32 cursor.
    for (size_t kind = 0; kind < hotSpots.size(); ++kind) {
        SCOPED_TRACE(kind);
        const Masks masks = SquareMasks(static_cast<int32_t>(8 + kind * 2));
        kinds[kind] = Cursor::FromMasks(masks.andMask, masks.xorMask, hotSpots[kind][0], hotSpots[kind][1]);
        ASSERT_NE(kinds[kind], nullptr);
        EXPECT_TRUE(kinds[kind]->IsShownBySystem());
        SetCursor(kinds[kind].get());
        EXPECT_TRUE(IsCursorVisible());
    }
    // These two slots were never filled, so a null cursor is selected.
    for (size_t kind : { size_t { 11 }, size_t { 12 } }) {
        SetCursor(kinds[kind].get());
        EXPECT_FALSE(IsCursorVisible());
    }
    std::unique_ptr<Cursor> arrow = Cursor::StandardArrow();
    EXPECT_TRUE(arrow->IsStandardArrow());
    EXPECT_TRUE(arrow->IsShownBySystem());
    SetCursor(arrow.get());
    EXPECT_TRUE(IsCursorVisible());

    SetCursorClientPos(*window, 12, 34);
    int32_t x = 0;
    int32_t y = 0;
    GetCursorClientPos(*window, x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
    SetCursor(nullptr);
}

TEST(Cursor, CaptureIsRememberedEvenWhereTheDriverCannot)
{
    CaptureMouse();
    EXPECT_TRUE(IsMouseCaptured());
    ReleaseMouse();
    EXPECT_FALSE(IsMouseCaptured());
}

} // namespace
} // namespace Vorn::host
