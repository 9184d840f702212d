/*
 * Pins how Color converts between four integer components, a packed 32-bit value and a DataSync
 * stream. The packed form treats a zero top byte as opaque, so a fully transparent colour does not
 * survive ToInt and back. The stream keeps each component as a full int32 and so returns even
 * values that no byte could hold. The other tests cover the defaults, CopyOpaque and comparison.
 */
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/resources/DataSync.h"
#include "tests/support/VornPrinters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace Vorn {

namespace {

TEST(Color, DefaultIsOpaqueBlack)
{
    EXPECT_EQ(Color(), Color(0, 0, 0, 255));
    EXPECT_EQ(Color(10, 20, 30), Color(10, 20, 30, 255));
    EXPECT_EQ(Color::White, Color(255, 255, 255, 255));
}

TEST(Color, UnpacksWithTopByteZeroMeaningOpaque)
{
    struct Row {
        const char* name;
        uint32_t packed;
        Color expected;
    };
    // The top byte is the alpha unless it is 0, which gives 255; 0x01000000 is therefore the
    // lowest packed value that is not opaque, with alpha 1.
    static const Row rows[] = {
        {"zero is opaque black", 0x00000000u, Color(0, 0, 0, 255)},
        {"translucent red", 0x80FF0000u, Color(255, 0, 0, 128)},
        {"opaque green", 0xFF00FF00u, Color(0, 255, 0, 255)},
        {"24-bit white is opaque", 0x00FFFFFFu, Color(255, 255, 255, 255)},
        {"first value with a top byte", 0x01000000u, Color(0, 0, 0, 1)},
        {"all bits", 0xFFFFFFFFu, Color(255, 255, 255, 255)},
        {"channels in their bytes", 0x7F123456u, Color(0x12, 0x34, 0x56, 0x7F)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Color(row.packed), row.expected);
        // The signed form reads the same bits.
        EXPECT_EQ(Color(static_cast<int32_t>(row.packed)), row.expected);
    }
}

TEST(Color, PackedRgbWithSeparateAlpha)
{
    EXPECT_EQ(Color(0x123456, 7), Color(0x12, 0x34, 0x56, 7));
    // Only the low 24 bits count; the alpha is stored unchanged, even out of range.
    EXPECT_EQ(Color(static_cast<int32_t>(0xAB123456u), 300), Color(0x12, 0x34, 0x56, 300));
    // Here an alpha of 0 stays 0, because the zero-means-opaque rule applies to the one-argument
    // form.
    EXPECT_EQ(Color(-1, 0), Color(255, 255, 255, 0));
}

TEST(Color, ToIntPacksWithoutMasking)
{
    EXPECT_EQ(Color(0).ToInt(), 0xFF000000u);
    EXPECT_EQ(Color(0x80FF0000u).ToInt(), 0x80FF0000u);
    // Alpha 0 packs with a zero top byte, which unpacks as opaque again.
    const Color transparent(1, 2, 3, 0);
    EXPECT_EQ(transparent.ToInt(), 0x00010203u);
    EXPECT_EQ(Color(transparent.ToInt()), Color(1, 2, 3, 255));
    // Out-of-range components spill into the neighbouring byte.
    EXPECT_EQ(Color(256, 0, 0, 0).ToInt(), 0x01000000u);
    // 0x1FF has bit 8 set, which is the lowest bit of green's byte.
    EXPECT_EQ(Color(0, 0, 0x1FF, 0).ToInt(), 0x000001FFu);
    // The sign bits of -1 fill the whole word, so one negative component overwrites the other
    // three.
    EXPECT_EQ(Color(0, 0, -1, 0).ToInt(), 0xFFFFFFFFu);
}

TEST(Color, CopyOpaqueAndComparison)
{
    Color color(1, 2, 3, 4);
    // The alpha of 6 is dropped and the old alpha of 4 is overwritten with 255.
    color.CopyOpaque(Color(9, 8, 7, 6));
    EXPECT_EQ(color, Color(9, 8, 7, 255));
    EXPECT_EQ(color.GetRed(), 9);
    EXPECT_EQ(color.GetGreen(), 8);
    EXPECT_EQ(color.GetBlue(), 7);

    const Color base(10, 20, 30, 40);
    // Each entry differs from base in one component, so a comparison that skipped a component
    // would fail for that entry.
    const Color differing[] = {Color(11, 20, 30, 40), Color(10, 21, 30, 40), Color(10, 20, 31, 40),
                               Color(10, 20, 30, 41)};
    for (const Color& other : differing) {
        SCOPED_TRACE(testing::PrintToString(other));
        EXPECT_TRUE(base != other);
        EXPECT_FALSE(base == other);
    }
    EXPECT_FALSE(base != Color(10, 20, 30, 40));
}

TEST(Color, SyncWritesFourInt32AndReadsThemBack)
{
    // 0x345 and -1 don't fit in a byte; they show that components are stored at full width, low
    // byte first.
    Color written(0x12, 0x345, -1, 0);
    DataSync writer;
    writer.InitWrite(16);
    written.Sync(writer);
    const uint8_t* data = writer.GetDataPtr();
    const std::vector<uint8_t> bytes(data, data + writer.GetDataLen());
    const std::vector<uint8_t> expected = {
        0x12, 0x00, 0x00, 0x00,  // red
        0x45, 0x03, 0x00, 0x00,  // green
        0xFF, 0xFF, 0xFF, 0xFF,  // blue
        0x00, 0x00, 0x00, 0x00,  // alpha
    };
    EXPECT_EQ(bytes, expected);

    // Filled with 9s so that a component the reader skipped would show up in the comparison.
    Color read(9, 9, 9, 9);
    DataSync reader;
    reader.InitReadVector(bytes);
    read.Sync(reader);
    EXPECT_EQ(read, written);
}

} // namespace
} // namespace Vorn
