/*
 * Checks how NativeDisplay turns channel masks into shifts, bit counts and saturation tables, how
 * it derives the frame period from the refresh rate, and what it passes on to its renderer. Masks,
 * bit counts and refresh rate are set before InitTables, which works from them. Each test that
 * builds tables first creates a TriFillContextScope, which therefore outlives the displays.
 * RecordingRenderer stands in for a real renderer and keeps the calls it receives, so the tests
 * can tell forwarded calls from dropped ones.
 */
#include "VornAppFramework/display/NativeDisplay.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/X3DInterface.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {
namespace {

// The shift is the index of the lowest set bit. For 0x07E0 the set bits run from 5 to 10, so the
// shift is 5 and the count 10 - 5 + 1 = 6.
TEST(NativeDisplay, MaskGivesShiftAndBitCount)
{
    struct Row {
        const char* name;
        uint32_t mask;
        int32_t shift;
        int32_t bits;
    };
    static const Row rows[] = {
        { "565 red", 0xF800, 11, 5 },
        { "565 green", 0x07E0, 5, 6 },
        { "565 and 555 blue", 0x001F, 0, 5 },
        { "555 red", 0x7C00, 10, 5 },
        { "555 green", 0x03E0, 5, 5 },
        { "32-bit red", 0xFF0000, 16, 8 },
        { "32-bit blue", 0x0000FF, 0, 8 },
        { "top bit", 0x80000000, 31, 1 },
        { "all bits", 0xFFFFFFFF, 0, 32 },
        // The count spans from the lowest to the highest set bit, holes included.
        { "holes", 0x0101, 0, 9 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // No row expects -1, so an output that is never written shows up as a mismatch.
        int32_t shift = -1;
        int32_t bits = -1;
        NativeDisplay::MaskToShiftAndBits(row.mask, shift, bits);
        EXPECT_EQ(shift, row.shift);
        EXPECT_EQ(bits, row.bits);
    }
}

// A zero mask has no lowest bit to find, so both outputs keep what the caller put there. Callers
// must therefore initialise them; 7 and 3 are arbitrary.
TEST(NativeDisplay, ZeroMaskLeavesShiftAndBitCount)
{
    int32_t shift = 7;
    int32_t bits = 3;
    NativeDisplay::MaskToShiftAndBits(0, shift, bits);
    EXPECT_EQ(shift, 7);
    EXPECT_EQ(bits, 3);
}

// A table is indexed by the sum of two channel values, each from 0 to max, so it needs 2 * max + 1
// entries and clamps at max. With 5 bits, max is 31, there are 63 entries, and entry 40 holds 31.
void ExpectSaturationTable(const std::vector<int32_t>& table, int32_t bits)
{
    const int32_t max = (1 << bits) - 1;
    ASSERT_EQ(table.size(), static_cast<size_t>(2 * max + 1));
    for (size_t i = 0; i < table.size(); ++i)
        ASSERT_EQ(table[i], std::min(static_cast<int32_t>(i), max)) << "entry " << i;
}

// Table length depends on a channel's bit count and not on its position: B5G6R5 swaps red and blue
// yet expects the same tables as 565, while green drops from 127 entries in 565 to 63 in 555.
TEST(NativeDisplay, TablesFollowTheMasks)
{
    struct Row {
        const char* name;
        uint32_t red, green, blue;
        int32_t redShift, greenShift, blueShift;
        int32_t redBits, greenBits, blueBits;
    };
    static const Row rows[] = {
        { "565", 0xF800, 0x07E0, 0x001F, 11, 5, 0, 5, 6, 5 },
        { "555", 0x7C00, 0x03E0, 0x001F, 10, 5, 0, 5, 5, 5 },
        { "B5G6R5", 0x001F, 0x07E0, 0xF800, 0, 5, 11, 5, 6, 5 },
        { "32-bit", 0xFF0000, 0xFF00, 0xFF, 16, 8, 0, 8, 8, 8 },
    };
    TriFillContextScope rasteriser;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new display for each row keeps tables of the previous format from hiding one that was
        // not rebuilt.
        NativeDisplay display(nullptr);
        display.redMask = row.red;
        display.greenMask = row.green;
        display.blueMask = row.blue;
        NativeDisplay::MaskToShiftAndBits(row.red, display.redShift, display.redBits);
        NativeDisplay::MaskToShiftAndBits(row.green, display.greenShift, display.greenBits);
        NativeDisplay::MaskToShiftAndBits(row.blue, display.blueShift, display.blueBits);
        display.InitTables();
        // Read after InitTables, so this also shows that building the tables leaves the shifts
        // intact.
        EXPECT_EQ(display.redShift, row.redShift);
        EXPECT_EQ(display.greenShift, row.greenShift);
        EXPECT_EQ(display.blueShift, row.blueShift);
        ExpectSaturationTable(display.redAddTable, row.redBits);
        ExpectSaturationTable(display.greenAddTable, row.greenBits);
        ExpectSaturationTable(display.blueAddTable, row.blueBits);
    }
}

// With no masks set the bit count is 0, so max is 0 and the table has 2 * 0 + 1 = 1 entry. It is
// not empty, so index 0 stays valid.
TEST(NativeDisplay, ChannelWithoutBitsHasOneEntry)
{
    TriFillContextScope rasteriser;
    NativeDisplay display(nullptr);
    display.InitTables();
    EXPECT_EQ(display.redAddTable, std::vector<int32_t>{ 0 });
}

// No call to InitTables here: choosing the default format must fill the tables as well as the
// shifts.
TEST(NativeDisplay, Default32BitFormat)
{
    TriFillContextScope rasteriser;
    NativeDisplay display(nullptr);
    display.SetDefault32BitFormat();
    EXPECT_EQ(display.bitsPerPixel, 32);
    EXPECT_EQ(display.redShift, 16);
    EXPECT_EQ(display.greenShift, 8);
    EXPECT_EQ(display.blueShift, 0);
    ExpectSaturationTable(display.redAddTable, 8);
    ExpectSaturationTable(display.blueAddTable, 8);
}

// The rate is clamped to 60 to 100 Hz and the period is 1000 / rate in whole milliseconds, so 75
// gives 13. A rate that had to be clamped marks vsync as unreliable; the limits themselves do not.
TEST(NativeDisplay, FramePeriodFollowsRefreshRate)
{
    struct Row {
        int32_t rate;
        int32_t refreshRate;
        int32_t framePeriod;
        bool unreliable;
    };
    static const Row rows[] = {
        { 0, 60, 16, true },    // unknown
        { 59, 60, 16, true },
        { 60, 60, 16, false },
        { 75, 75, 13, false },
        { 100, 100, 10, false },
        { 101, 100, 10, true },
        { 120, 100, 10, true },
    };
    TriFillContextScope rasteriser;
    VornAppBase app;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rate);
        NativeDisplay display(&app);
        display.refreshRate = row.rate;
        // Starts from the opposite of the expected value, so InitTables must write the flag in
        // both directions and cannot pass by leaving it alone.
        app.vsyncUnreliable = !row.unreliable;
        EXPECT_EQ(display.InitTables(), row.framePeriod);
        EXPECT_EQ(display.refreshRate, row.refreshRate);
        EXPECT_EQ(display.framePeriod, row.framePeriod);
        EXPECT_EQ(app.vsyncUnreliable, row.unreliable);
    }
}

// The position in the array is the result code, so the order matters. Codes just outside the
// range, -1 and 9, share the name of code 7 and must not index past the names.
TEST(NativeDisplay, ResultNames)
{
    static const char* const names[] = {
        "RESULT_OK", "RESULT_FAIL", "RESULT_DD_CREATE_FAIL", "RESULT_SURFACE_FAIL",
        "RESULT_EXCLUSIVE_FAIL", "RESULT_DISPCHANGE_FAIL", "RESULT_INVALID_COLORDEPTH",
        "RESULT_UNKNOWN", "RESULT_DISPLAY_SCALE_FAIL",
    };
    for (int code = 0; code < 9; ++code)
        EXPECT_EQ(NativeDisplay::ResultName(code), names[code]) << code;
    EXPECT_EQ(NativeDisplay::ResultName(DisplayResultUnknown), "RESULT_UNKNOWN");
    EXPECT_EQ(NativeDisplay::ResultName(-1), "RESULT_UNKNOWN");
    EXPECT_EQ(NativeDisplay::ResultName(9), "RESULT_UNKNOWN");
}

// Records what the display forwards.
class RecordingRenderer : public X3DInterface {
public:
    RecordingRenderer(NativeDisplay* owner, bool drawable) : X3DInterface(owner), canDraw(drawable) {}
    bool CanDraw() override { return canDraw; }
    void Remove3DData(MemoryImage* image) override { removed.push_back(image); }
    // Packs both arguments into one number, so 3 and 4 become 304. This is unambiguous while the
    // second stays within 0 to 99.
    void RendererNotify(int first, int second) override { notified.push_back(first * 100 + second); }

    // Public so that a test can change the answer while the display is already using the renderer.
    bool canDraw = false;
    std::vector<MemoryImage*> removed;
    std::vector<int> notified;
};

// Unlike the calls in RendererQueriesNeed3D, this one ignores is3D. An image removed while in 2D
// must still be reported, or the renderer would not learn that it is gone.
TEST(NativeDisplay, RemovingAnImageReachesTheRendererAlsoIn2D)
{
    NativeDisplay display(nullptr);
    MemoryImage image;
    display.Remove3DData(&image);  // no renderer: nothing to tell

    auto* renderer = new RecordingRenderer(&display, true);
    display.renderer = renderer;
    display.is3D = false;
    display.Remove3DData(&image);
    EXPECT_EQ(renderer->removed, std::vector<MemoryImage*>{ &image });
}

TEST(NativeDisplay, RendererQueriesNeed3D)
{
    NativeDisplay display(nullptr);
    EXPECT_FALSE(display.CanDraw3D());
    auto* renderer = new RecordingRenderer(&display, true);
    display.renderer = renderer;

    // Sent while is3D is false, so it is dropped and not queued: after the switch to 3D only 304
    // is recorded.
    display.RendererNotify(1, 2);
    EXPECT_FALSE(display.CanDraw3D());
    display.is3D = true;
    display.RendererNotify(3, 4);
    EXPECT_TRUE(display.CanDraw3D());
    EXPECT_EQ(renderer->notified, std::vector<int>{ 304 });

    // The display asks the renderer each time, so a change in its answer shows at once although
    // is3D is still true.
    renderer->canDraw = false;
    EXPECT_FALSE(display.CanDraw3D());
}

// A refresh rate of 0 means unknown, which InitTables later turns into 60.
TEST(NativeDisplay, NewDisplayAnswersAsAbsent)
{
    NativeDisplay display(nullptr);
    EXPECT_EQ(display.GetScreenImage(), nullptr);
    EXPECT_FALSE(display.Is3DTestPassed());
    EXPECT_FALSE(display.Is3DTestClean());
    EXPECT_FALSE(display.PrefersHardware3D());
    EXPECT_FALSE(display.MatchesDesktopSize());
    EXPECT_EQ(display.refreshRate, 0);
    EXPECT_TRUE(display.errorText.empty());
}

TEST(NativeDisplay, PresentationFillsDisplay)
{
    NativeDisplay display(nullptr);
    display.displayWidth = 1680;
    display.displayHeight = 1050;
    // A 4:3 picture centred on a 16:10 display: 1050 * 4 / 3 = 1400 wide, with (1680 - 1400) / 2 =
    // 140 left on each side. Matching the height alone does not count as filling.
    display.presentationRect = Rect(140, 0, 1400, 1050);
    EXPECT_FALSE(display.PresentationFillsDisplay());
    display.presentationRect = Rect(0, 0, 1680, 1050);
    EXPECT_TRUE(display.PresentationFillsDisplay());
    EXPECT_EQ(display.GetPresentationRect().width, 1680);
}

} // namespace
} // namespace Vorn
