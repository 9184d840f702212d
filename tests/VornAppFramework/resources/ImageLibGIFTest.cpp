/*
 * Builds GIF files byte by byte, loads them with ImageLib::LoadGIF and compares the size, palette
 * and colour indices of the result with what went in. A test fills in a GifFile, whose Encode
 * writes the header, tables and extensions and runs the pixels through EncodeLzw, BitWriter and
 * SubBlocks. The fixture's Load stores the bytes in a temporary file and keeps the request, so a
 * test can look at its error text after a failed load. Tests of damaged input replace the code
 * stream, cut it short or edit the finished bytes.
 */
#include "VornAppFramework/resources/ImageLib.h"

#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vorn {

namespace {

using ImagePtr = std::unique_ptr<ImageLib::Image>;

// Packs codes lowest bit first, as GIF does.
class BitWriter {
public:
    void Write(uint32_t code, int length)
    {
        // The code is not masked, so it must fit in length bits. At most 7 bits are left over from
        // the call before, and with a code of 12 bits that makes 19 of the 32. Codes 4, 1, 5 at
        // three bits add up to 4 + 8 + 320 = 0x14C, which gives the bytes 4C 01.
        accumulator |= code << bits;
        bits += length;
        while (bits >= 8) {
            bytes.push_back(static_cast<char>(accumulator & 0xFF));
            accumulator >>= 8;
            bits -= 8;
        }
    }
    std::string Finish()
    {
        // The last byte is filled up with zero bits; a stream that ends on a byte boundary gets no
        // extra byte.
        if (bits > 0)
            bytes.push_back(static_cast<char>(accumulator & 0xFF));
        accumulator = 0;
        bits = 0;
        return bytes;
    }

private:
    std::string bytes;
    uint32_t accumulator = 0;
    int bits = 0;
};

struct LzwResult {
    std::string bytes;
    // With clearWhenFull off: the pixels a reader that stops at a full table still gets.
    size_t pixelsBeforeFullTable = 0;
};

// A plain greedy LZW encoder. It widens the code when the next free entry no longer fits and,
// with clearWhenFull, emits a clear code when the table is full; without, it goes on with 12-bit
// codes and no new entries.
LzwResult EncodeLzw(const std::vector<uint8_t>& pixels, int minCodeSize, bool clearWhenFull)
{
    // The pixels must not be empty, and each value must be below clear, since a single pixel is
    // written as its own code. With a minimum code size of 2, clear is 4, end is 5 and new entries
    // start at 6. The pixels 1, 1, 1 then become 4, 1, 6, 5: the first pair defines entry 6, and
    // the remaining two pixels use it at once.
    const uint32_t clear = 1u << minCodeSize;
    const uint32_t end = clear + 1;
    BitWriter out;
    // Maps a known run plus one more pixel to the code of the longer run. The key is the run's
    // code shifted left by 8 with the pixel in the low byte; codes stay below 4096, so keys cannot
    // collide.
    std::unordered_map<uint32_t, uint32_t> table;
    uint32_t next = clear + 2;
    int length = minCodeSize + 1;
    out.Write(clear, length);
    LzwResult result;
    bool fullCodeWritten = false;
    // Number of pixels that the codes written so far stand for.
    size_t covered = 0;

    // Writes the code of a run that ends just before pixel runEnd. The test for a full table comes
    // before the caller adds an entry, because the reader defines each entry one code later than
    // this encoder does.
    auto emit = [&](uint32_t code, size_t runEnd) {
        out.Write(code, length);
        covered = runEnd;
        if (next == 4096 && !clearWhenFull && !fullCodeWritten) {
            // The reader adds its last entry for this code and stops at the next one.
            fullCodeWritten = true;
            result.pixelsBeforeFullTable = covered;
        }
    };

    uint32_t w = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        const uint32_t key = w << 8 | pixels[i];
        const auto found = table.find(key);
        if (found != table.end()) {
            w = found->second;
            continue;
        }
        // The run cannot grow by pixel i, so it is written without it, and pixel i starts the next
        // run below.
        emit(w, i);
        if (next < 4096) {
            table[key] = next++;
            // Greater than, not equal: the reader is one entry behind. With three-bit codes, the
            // third code after the clear defines entry 8 here and next becomes 9, while the reader
            // has just added entry 7. Both then use four bits for the following code.
            if (next > (1u << length) && length < 12)
                ++length;
        }
        if (next == 4096 && clearWhenFull) {
            // The clear code still has the full 12-bit width; only the codes after it start again
            // at minCodeSize + 1.
            out.Write(clear, length);
            table.clear();
            next = clear + 2;
            length = minCodeSize + 1;
        }
        w = pixels[i];
    }
    // A run is still pending here, as w holds at least the last pixel.
    emit(w, pixels.size());
    out.Write(end, length);
    // Either the table was cleared each time it filled or it never filled in time, so a reader
    // gets the whole image.
    if (!fullCodeWritten)
        result.pixelsBeforeFullTable = pixels.size();
    result.bytes = out.Finish();
    return result;
}

// Codes of a fixed width, for hand-made streams.
std::string PackCodes(const std::vector<uint32_t>& codes, int length)
{
    BitWriter out;
    for (uint32_t code : codes)
        out.Write(code, length);
    return out.Finish();
}

std::string SubBlocks(const std::string& data, bool terminate = true)
{
    std::string blocks;
    // The size byte can hold 255 at most, so 600 bytes become blocks of 255, 255 and 90. Empty
    // data gives the terminator alone.
    for (size_t at = 0; at < data.size(); at += 255) {
        const std::string piece = data.substr(at, 255);
        blocks += static_cast<char>(piece.size());
        blocks += piece;
    }
    if (terminate)
        blocks += '\0';
    return blocks;
}

void AppendUint16(std::string& out, uint32_t value)
{
    // Low byte first: 0x1234 is stored as 34 12. Bits above the sixteenth are lost.
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

// The size field of a colour table of at least count entries (it holds 2^(field + 1)).
int TableBits(size_t count)
{
    // A count of 5 gives 2, for a table of 8, and 256 gives 7, the most the three-bit field holds.
    // An empty table also gives 0, the field for two entries, so callers test for emptiness
    // themselves.
    int bits = 0;
    while ((size_t { 2 } << bits) < count)
        ++bits;
    return bits;
}

void AppendTable(std::string& out, const std::vector<uint32_t>& rgb)
{
    // The file must hold as many entries as its size field announces, so a short table is filled
    // up with black.
    const size_t count = size_t { 2 } << TableBits(rgb.size());
    for (size_t k = 0; k < count; ++k) {
        const uint32_t colour = k < rgb.size() ? rgb[k] : 0;
        out += static_cast<char>(colour >> 16 & 0xFF);
        out += static_cast<char>(colour >> 8 & 0xFF);
        out += static_cast<char>(colour & 0xFF);
    }
}

// The rows of an interlaced image in the order the file holds them.
std::vector<int> InterlacedOrder(int height)
{
    std::vector<int> order;
    // First row and row distance of the four passes. A pass that starts beyond the height adds
    // nothing: height 3 gives 0, then no row, then 2, then 1.
    const int starts[] = { 0, 4, 2, 1 };
    const int steps[] = { 8, 8, 4, 2 };
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = starts[pass]; y < height; y += steps[pass])
            order.push_back(y);
    }
    return order;
}

// One GIF file: a header, optional tables and graphic control, one image, the GIF trailer and
// whatever follows it.
struct GifFile {
    int screenWidth = 0;  // 0: the image's size
    int screenHeight = 0;
    int width = 1;
    int height = 1;
    std::vector<uint32_t> globalTable;  // 0xRRGGBB; padded to a power of two
    std::vector<uint32_t> localTable;
    // Index of the transparent entry; a negative value leaves the graphic control extension out.
    int transparent = -1;
    bool interlaced = false;
    std::vector<uint8_t> pixels;  // row-major, width x height
    int minCodeSize = 8;
    bool clearWhenFull = true;
    // Replaces the encoded data when set (the sub-blocks are still made).
    std::string rawData;
    // A flag of its own, because empty raw data is a case to be tested too.
    bool useRawData = false;
    // Keeps this many bytes of the encoded data and drops the rest, terminator included.
    size_t cutDataAt = std::string::npos;
    std::string after;  // bytes after the GIF trailer

    // Fills lzw only when the pixels are really encoded; with raw data it is left as it was.
    std::string Encode(LzwResult* lzw = nullptr) const
    {
        std::string out = "GIF89a";
        AppendUint16(out, static_cast<uint32_t>(screenWidth != 0 ? screenWidth : width));
        AppendUint16(out, static_cast<uint32_t>(screenHeight != 0 ? screenHeight : height));
        // The top bit says that a table follows and the low bits give its size: four entries make
        // 0x80 | 1 = 0x81.
        out += static_cast<char>(globalTable.empty() ? 0 : 0x80 | TableBits(globalTable.size()));
        out += '\0';  // background colour
        out += '\0';  // aspect
        if (!globalTable.empty())
            AppendTable(out, globalTable);
        // A comment extension, read and skipped.
        out += "\x21\xFE";
        out += SubBlocks("made by the test");
        if (transparent >= 0) {
            out += "\x21\xF9\x04";
            out += '\x01';                               // transparent colour flag
            // Built with a count, since appending a literal that starts with a zero byte would add
            // nothing.
            out += std::string(2, '\0');                 // delay
            out += static_cast<char>(transparent);       // transparent index
            out += '\0';
        }
        out += '\x2C';
        AppendUint16(out, 0);
        AppendUint16(out, 0);
        AppendUint16(out, static_cast<uint32_t>(width));
        AppendUint16(out, static_cast<uint32_t>(height));
        // Same layout as in the screen header for the local table, with 0x40 for interlaced rows.
        int packed = interlaced ? 0x40 : 0;
        if (!localTable.empty())
            packed |= 0x80 | TableBits(localTable.size());
        out += static_cast<char>(packed);
        if (!localTable.empty())
            AppendTable(out, localTable);
        out += static_cast<char>(minCodeSize);

        std::string data = rawData;
        if (!useRawData) {
            std::vector<uint8_t> ordered;
            if (interlaced) {
                // Only the stored order changes. The pixels member stays in display order, so
                // tests can compare it directly with the loaded image.
                for (int y : InterlacedOrder(height)) {
                    ordered.insert(ordered.end(), pixels.begin() + y * width, pixels.begin() + (y + 1) * width);
                }
            } else {
                ordered = pixels;
            }
            LzwResult result = EncodeLzw(ordered, minCodeSize, clearWhenFull);
            data = result.bytes;
            if (lzw != nullptr)
                *lzw = result;
        }
        // The cut counts code bytes, before the size bytes are put in. The file ends right there,
        // so the GIF trailer and the bytes in after are missing as well.
        if (cutDataAt != std::string::npos) {
            out += SubBlocks(data.substr(0, cutDataAt), false);
            return out;
        }
        out += SubBlocks(data);
        out += '\x3B';
        out += after;
        return out;
    }
};

std::vector<uint8_t> Pattern(int width, int height, int colours, int seed = 0)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height));
    // Values run from 0 to colours - 1; with four colours the row starts 0, 3, 2, 1. The i / 13
    // term shifts the cycle now and then, so it does not simply repeat.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>((i * 7 + i / 13 + static_cast<size_t>(seed)) % static_cast<size_t>(colours));
    return pixels;
}

std::vector<uint32_t> Greys(int count)
{
    std::vector<uint32_t> rgb;
    // Red is 0x10 above green and blue: entry 5 is 0x150505. Exchanged channels therefore show,
    // and entry 0 differs from a zeroed one. From index 240 on, red no longer fits its byte; the
    // tables that large belong to tests that compare only pixels.
    for (int k = 0; k < count; ++k)
        rgb.push_back(static_cast<uint32_t>(k * 0x010101 + 0x100000));
    return rgb;
}

std::string Trailer(const std::vector<uint8_t>& alpha)
{
    // One alpha byte for each colour table entry follows the magic text.
    return "!gifalpha_zumel_version1!" + std::string(alpha.begin(), alpha.end());
}

class GifFiles : public ::testing::Test {
protected:
    ImagePtr Load(const std::string& bytes, bool headerOnly = false)
    {
        const std::string path = folder.Write("pic.gif", bytes);
        // The request is replaced as a whole, which drops the error text of an earlier load, so
        // headerOnly has to be set afterwards.
        request = ImageLoadRequest(path, false);
        request.headerOnly = headerOnly;
        // The returned pointer is owned from here on; it is null when the load fails.
        return ImagePtr(ImageLib::LoadGIF(path, request));
    }

    test::TempFolder folder { "vorn-gif" };
    ImageLoadRequest request { "", false };
};

std::vector<uint8_t> Indices(const ImageLib::Image& image)
{
    // Needs an image with indices, so it cannot be used on a header-only result.
    return std::vector<uint8_t>(image.indices, image.indices + image.width * image.height);
}

// Names the first pixel that differs.
::testing::AssertionResult SamePixels(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual)
{
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "sizes " << expected.size() << " and " << actual.size();
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != actual[i]) {
            // The conversion to int makes the bytes print as numbers instead of characters.
            return ::testing::AssertionFailure() << "first difference at pixel " << i << ": expected "
                                                 << int { expected[i] } << ", got " << int { actual[i] };
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(GifFiles, GlobalPaletteGivesOpaqueEntriesAndZeroBeyondTheTable)
{
    GifFile gif;
    gif.width = 5;
    gif.height = 3;
    gif.globalTable = { 0xFF0000, 0x00FF00, 0x0000FF, 0x123456 };
    gif.pixels = Pattern(5, 3, 4);
    gif.minCodeSize = 2;
    const ImagePtr image = Load(gif.Encode());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(image->bits, nullptr);
    EXPECT_TRUE(SamePixels(gif.pixels, Indices(*image)));
    // Entries are 0xAARRGGBB, with alpha FF added to each colour of the file.
    EXPECT_EQ(image->palette[0], 0xFFFF0000u);
    EXPECT_EQ(image->palette[1], 0xFF00FF00u);
    EXPECT_EQ(image->palette[2], 0xFF0000FFu);
    EXPECT_EQ(image->palette[3], 0xFF123456u);
    for (int k = 4; k < 256; ++k)
        ASSERT_EQ(image->palette[k], 0u) << "entry " << k;
}

TEST_F(GifFiles, LocalPaletteReplacesTheGlobalOne)
{
    GifFile gif;
    gif.width = 4;
    gif.height = 4;
    // All white, so any entry still taken from the global table would stand out.
    gif.globalTable = { 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF };
    gif.localTable = Greys(16);
    gif.pixels = Pattern(4, 4, 16);
    gif.minCodeSize = 4;
    const ImagePtr image = Load(gif.Encode());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(SamePixels(gif.pixels, Indices(*image)));
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(image->palette[k], 0xFF000000u | gif.localTable[static_cast<size_t>(k)]) << "entry " << k;
    for (int k = 16; k < 256; ++k)
        ASSERT_EQ(image->palette[k], 0u) << "entry " << k;
}

TEST_F(GifFiles, NoColourTableLeavesTheWholePaletteZero)
{
    GifFile gif;
    gif.width = 3;
    gif.height = 2;
    gif.pixels = Pattern(3, 2, 4);
    gif.minCodeSize = 2;
    // Without a table the image still loads and its indices are decoded; only the colours are
    // missing.
    const ImagePtr image = Load(gif.Encode());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(SamePixels(gif.pixels, Indices(*image)));
    for (int k = 0; k < 256; ++k)
        ASSERT_EQ(image->palette[k], 0u) << "entry " << k;
}

TEST_F(GifFiles, GraphicControlMarksOneEntryTransparent)
{
    GifFile gif;
    gif.width = 8;
    gif.height = 2;
    gif.globalTable = Greys(8);
    gif.transparent = 5;
    gif.pixels = Pattern(8, 2, 8);
    gif.minCodeSize = 3;
    const ImagePtr image = Load(gif.Encode());
    ASSERT_NE(image, nullptr);
    for (int k = 0; k < 8; ++k) {
        // The transparent entry loses its colour along with its alpha, so it is 0 and not
        // 0x00150505.
        const uint32_t expected = k == 5 ? 0u : 0xFF000000u | gif.globalTable[static_cast<size_t>(k)];
        EXPECT_EQ(image->palette[k], expected) << "entry " << k;
    }
}

TEST_F(GifFiles, TransparentIndexOutsideTheTableChangesNothing)
{
    GifFile gif;
    gif.width = 2;
    gif.height = 2;
    gif.globalTable = Greys(4);
    gif.transparent = 200;
    gif.pixels = { 0, 1, 2, 3 };
    gif.minCodeSize = 2;
    const ImagePtr image = Load(gif.Encode());
    ASSERT_NE(image, nullptr);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(image->palette[k] >> 24, 0xFFu) << "entry " << k;
    EXPECT_EQ(image->palette[200], 0u);
}

TEST_F(GifFiles, InterlacedRowsLandInTheirPlaces)
{
    // The order the rows are stored in, written out for two heights from the format's passes.
    EXPECT_EQ(InterlacedOrder(10), (std::vector<int> { 0, 8, 4, 2, 6, 1, 3, 5, 7, 9 }));
    EXPECT_EQ(InterlacedOrder(3), (std::vector<int> { 0, 2, 1 }));
    // Up to height 4 the second pass has no rows, and 5 is the first height that gives it one.
    // Heights 9 and 17 each add a last row to the first pass. Values start at 1, so a row that was
    // never written shows as 0.
    for (int height : { 1, 2, 3, 4, 5, 8, 9, 10, 17 }) {
        SCOPED_TRACE(height);
        GifFile gif;
        gif.width = 3;
        gif.height = height;
        gif.globalTable = Greys(32);
        gif.interlaced = true;
        gif.minCodeSize = 5;
        // Every row its own value, so a row in the wrong place shows.
        for (int y = 0; y < height; ++y)
            gif.pixels.insert(gif.pixels.end(), 3, static_cast<uint8_t>(y + 1));
        const ImagePtr image = Load(gif.Encode());
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(SamePixels(gif.pixels, Indices(*image)));
    }
}

TEST_F(GifFiles, AlphaTrailerGivesEveryEntryItsAlpha)
{
    GifFile gif;
    gif.width = 4;
    gif.height = 4;
    gif.localTable = Greys(16);
    gif.transparent = 3;
    gif.pixels = Pattern(4, 4, 16);
    gif.minCodeSize = 4;
    std::vector<uint8_t> alpha;
    for (int k = 0; k < 16; ++k)
        alpha.push_back(static_cast<uint8_t>(k * 16 + 1));
    // The alphas are 1, 17, 33 and so on up to 241, all different and none of them 0 or FF. Entry
    // 5 thus becomes 0x51150505.
    gif.after = Trailer(alpha);
    const ImagePtr image = Load(gif.Encode());
    ASSERT_NE(image, nullptr);
    for (int k = 0; k < 16; ++k) {
        // The transparent entry takes its alpha too; its colour stays black.
        const uint32_t colour = k == 3 ? 0u : gif.localTable[static_cast<size_t>(k)];
        // Widened before the shift, because an alpha of 128 or more shifted by 24 would not fit in
        // a signed int.
        EXPECT_EQ(image->palette[k], uint32_t { alpha[static_cast<size_t>(k)] } << 24 | colour) << "entry " << k;
    }
    EXPECT_TRUE(SamePixels(gif.pixels, Indices(*image)));
}

TEST_F(GifFiles, TrailersThatDoNotFitAreIgnored)
{
    struct Row {
        const char* name;
        std::string after;
    };
    // An alpha of 0x40 differs from the usual FF, so a trailer applied even in part would change
    // the palette.
    const std::vector<uint8_t> sixteen(16, 0x40);
    const std::vector<uint8_t> fifteen(15, 0x40);
    std::string wrongMagic = Trailer(sixteen);
    // Differs only in case, so the magic must match exactly.
    wrongMagic[1] = 'G';
    const Row rows[] = {
        { "one alpha byte short", Trailer(fifteen) },
        { "magic misspelt", wrongMagic },
        { "magic cut short", Trailer(sixteen).substr(3) },
        { "nothing after the GIF", "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GifFile gif;
        gif.width = 2;
        gif.height = 2;
        gif.globalTable = Greys(16);
        gif.pixels = { 1, 2, 3, 4 };
        gif.minCodeSize = 4;
        gif.after = row.after;
        const ImagePtr image = Load(gif.Encode());
        ASSERT_NE(image, nullptr);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(image->palette[k], 0xFF000000u | gif.globalTable[static_cast<size_t>(k)]) << "entry " << k;
    }
}

TEST_F(GifFiles, TrailerWithoutColourTableIsIgnored)
{
    GifFile gif;
    gif.width = 2;
    gif.height = 1;
    gif.pixels = { 0, 1 };
    gif.minCodeSize = 2;
    // With no table there are no entries to give alpha to, so the magic stands alone.
    gif.after = Trailer({});
    const ImagePtr image = Load(gif.Encode());
    ASSERT_NE(image, nullptr);
    for (int k = 0; k < 256; ++k)
        ASSERT_EQ(image->palette[k], 0u) << "entry " << k;
}

TEST_F(GifFiles, HeaderOnlyGivesTheLogicalScreenSize)
{
    GifFile gif;
    // Differs from the image's 3 x 2, so it shows which of the two sizes is reported.
    gif.screenWidth = 7;
    gif.screenHeight = 9;
    gif.width = 3;
    gif.height = 2;
    gif.globalTable = Greys(4);
    gif.pixels = Pattern(3, 2, 4);
    gif.minCodeSize = 2;
    const ImagePtr image = Load(gif.Encode(), true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 7);
    EXPECT_EQ(image->height, 9);
    EXPECT_EQ(image->flags, 1);
    EXPECT_EQ(image->bits, nullptr);
    EXPECT_EQ(image->indices, nullptr);
    EXPECT_EQ(image->palette, nullptr);
}

TEST_F(GifFiles, HeaderOnlySizesMeetTheLimits)
{
    struct Row {
        uint32_t width;
        uint32_t height;
        bool loads;
    };
    // The limit of 16384 is itself allowed, and a size of 0 passes when only the header is read.
    // 40000 and 65535 would be negative as signed 16-bit numbers and slip under an upper limit.
    const Row rows[] = {
        { 16384, 1, true },
        { 0, 0, true },
        { 16385, 1, false },
        { 40000, 3, false },
        { 65535, 65535, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        // Nothing after the screen size is read, so the header alone is enough.
        std::string bytes = "GIF89a";
        AppendUint16(bytes, row.width);
        AppendUint16(bytes, row.height);
        const ImagePtr image = Load(bytes, true);
        ASSERT_EQ(image != nullptr, row.loads) << request.errorText;
        if (row.loads) {
            EXPECT_EQ(image->width, static_cast<int>(row.width));
            EXPECT_EQ(image->height, static_cast<int>(row.height));
        } else {
            EXPECT_NE(request.errorText.find("too large"), std::string::npos) << request.errorText;
        }
    }
}

TEST_F(GifFiles, TruncatedDataKeepsWhatWasDecodedAndZeroesTheRest)
{
    GifFile gif;
    gif.width = 20;
    gif.height = 20;
    gif.globalTable = Greys(64);
    // No zero pixels, so the zeroed rest is unmistakable.
    gif.pixels = Pattern(20, 20, 63);
    for (uint8_t& pixel : gif.pixels)
        ++pixel;
    gif.minCodeSize = 6;
    // Measured on the plain row order. The interlaced stream may differ in length, so the checks
    // below ask only that some pixels were decoded and some were not.
    const size_t fullSize = EncodeLzw(gif.pixels, 6, true).bytes.size();
    for (const bool interlaced : { false, true }) {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        gif.interlaced = interlaced;
        gif.cutDataAt = fullSize / 2;
        const ImagePtr image = Load(gif.Encode());
        ASSERT_NE(image, nullptr);
        const std::vector<uint8_t> actual = Indices(*image);
        // In file order: a run of correct pixels, then zeros only.
        std::vector<int> order = InterlacedOrder(20);
        // The plain file stores its rows from top to bottom, so the interlaced order is
        // overwritten with 0 to 19.
        if (!interlaced) {
            for (int y = 0; y < 20; ++y)
                order[static_cast<size_t>(y)] = y;
        }
        size_t decoded = 0;
        bool inZeros = false;
        for (int y : order) {
            for (int x = 0; x < 20; ++x) {
                const size_t at = static_cast<size_t>(y * 20 + x);
                // Once one pixel is wrong, inZeros stays set and every later pixel in file order
                // has to be 0. A correct pixel after a gap therefore fails too.
                if (!inZeros && actual[at] == gif.pixels[at]) {
                    ++decoded;
                    continue;
                }
                inZeros = true;
                ASSERT_EQ(actual[at], 0) << "row " << y << ", column " << x;
            }
        }
        EXPECT_GT(decoded, 0u);
        EXPECT_LT(decoded, 400u);
    }
}

TEST_F(GifFiles, HandMadeCodeStreams)
{
    // Minimum code size 2: clear 4, end 5, first free entry 6; codes three bits wide (the streams
    // stay short enough not to widen them). The image is 4 x 1.
    struct Row {
        const char* name;
        std::vector<uint32_t> codes;
        std::vector<uint8_t> expected;
    };
    // In 4, 1, 2, 6 the code 2 defines entry 6 as 1, 2, so 6 repeats both. In 4, 1, 6 the entry is
    // used while being defined: the previous run 1 plus its own first pixel, giving 1, 1. After 4,
    // 1 the next free entry is 6, so 7 ends the decoding. The pixels not reached stay 0.
    const Row rows[] = {
        { "plain codes then end", { 4, 1, 2, 5 }, { 1, 2, 0, 0 } },
        { "no clear code at the start", { 3, 2, 1, 0 }, { 3, 2, 1, 0 } },
        { "the entry being defined (KwKwK)", { 4, 1, 6, 5 }, { 1, 1, 1, 0 } },
        { "a defined entry", { 4, 1, 2, 6 }, { 1, 2, 1, 2 } },
        { "KwKwK right after a clear", { 4, 1, 4, 2, 6 }, { 1, 2, 2, 2 } },
        { "undefined entry first after the clear", { 4, 6, 1, 5 }, { 0, 0, 0, 0 } },
        { "undefined entry first in the stream", { 6, 1, 5 }, { 0, 0, 0, 0 } },
        { "entry left over from before a clear", { 4, 1, 2, 4, 6 }, { 1, 2, 0, 0 } },
        { "code beyond the next entry", { 4, 1, 7, 2 }, { 1, 0, 0, 0 } },
        { "end code first", { 5, 1, 2 }, { 0, 0, 0, 0 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GifFile gif;
        gif.width = 4;
        gif.height = 1;
        gif.globalTable = Greys(4);
        gif.minCodeSize = 2;
        gif.useRawData = true;
        gif.rawData = PackCodes(row.codes, 3);
        const ImagePtr image = Load(gif.Encode());
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(SamePixels(row.expected, Indices(*image)));
    }
}

TEST_F(GifFiles, EmptyAndUnusableDataGiveAZeroImage)
{
    struct Row {
        const char* name;
        int minCodeSize;
        std::string data;
    };
    // For size 9 the stream itself is well formed, with clear 512, end 513 and ten-bit codes, so
    // the zeros come from the size being refused.
    const Row rows[] = {
        { "no data sub-blocks", 2, "" },
        { "minimum code size above 8", 9, PackCodes({ 512, 1, 2, 513 }, 10) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GifFile gif;
        gif.width = 4;
        gif.height = 2;
        gif.globalTable = Greys(4);
        gif.minCodeSize = row.minCodeSize;
        gif.useRawData = true;
        gif.rawData = row.data;
        const ImagePtr image = Load(gif.Encode());
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(SamePixels(std::vector<uint8_t>(8, 0), Indices(*image)));
    }
}

TEST_F(GifFiles, LargeImageWithClearCodesDecodesWhole)
{
    // Enough varied data to fill the 4096-entry table several times over.
    GifFile gif;
    gif.width = 300;
    gif.height = 200;
    gif.globalTable = Greys(256);
    gif.minCodeSize = 8;
    gif.pixels.resize(300 * 200);
    // A fixed start value gives the same pixels on every run. The upper bits are used because the
    // low bits of such a generator repeat after a short cycle. Each clear leaves room for 4096 -
    // 258 = 3838 new entries, against 60000 pixels.
    uint32_t state = 12345;
    for (uint8_t& pixel : gif.pixels) {
        state = state * 1103515245u + 12345u;
        pixel = static_cast<uint8_t>((state >> 16) % 40);
    }
    for (const bool interlaced : { false, true }) {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        gif.interlaced = interlaced;
        const ImagePtr image = Load(gif.Encode());
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(SamePixels(gif.pixels, Indices(*image)));
    }
}

TEST_F(GifFiles, FullTableWithoutClearCodeEndsTheDecoding)
{
    GifFile gif;
    gif.width = 300;
    gif.height = 200;
    gif.globalTable = Greys(256);
    gif.minCodeSize = 8;
    gif.clearWhenFull = false;
    gif.pixels.resize(300 * 200);
    uint32_t state = 777;
    for (uint8_t& pixel : gif.pixels) {
        state = state * 1103515245u + 12345u;
        // Values 1 to 40, so a decoded pixel cannot be mistaken for the zero fill.
        pixel = static_cast<uint8_t>((state >> 16) % 40 + 1);
    }
    LzwResult lzw;
    const ImagePtr image = Load(gif.Encode(&lzw));
    ASSERT_NE(image, nullptr);
    // These two make sure that the table really filled up before the last pixel; otherwise the
    // comparison would prove nothing about stopping.
    ASSERT_GT(lzw.pixelsBeforeFullTable, 0u);
    ASSERT_LT(lzw.pixelsBeforeFullTable, gif.pixels.size());
    std::vector<uint8_t> expected = gif.pixels;
    std::fill(expected.begin() + static_cast<std::ptrdiff_t>(lzw.pixelsBeforeFullTable), expected.end(), 0);
    EXPECT_TRUE(SamePixels(expected, Indices(*image)));
}

TEST_F(GifFiles, FilesThatAreNoImageGiveNull)
{
    GifFile good;
    good.width = 2;
    good.height = 2;
    good.globalTable = Greys(4);
    good.pixels = { 0, 1, 2, 3 };
    good.minCodeSize = 2;
    const std::string valid = good.Encode();
    // The comma byte does not occur in the header, the table or the comment text, so the first
    // match is the image descriptor, at 13 + 12 + 20 = 45.
    const size_t descriptor = valid.find('\x2C');
    ASSERT_NE(descriptor, std::string::npos);

    std::string zeroWidth = valid;
    // The width follows the separator byte and two 16-bit offsets, so it takes bytes 5 and 6 of
    // the descriptor.
    zeroWidth[descriptor + 5] = '\0';
    zeroWidth[descriptor + 6] = '\0';
    std::string gif87 = valid;
    gif87[4] = '7';

    struct Row {
        const char* name;
        std::string bytes;
        bool loads;
    };
    // 13 + 12 is the signature and screen header plus four table entries of three bytes each. The
    // whole descriptor has ten bytes, so keeping six cuts it inside the width.
    const Row rows[] = {
        { "valid", valid, true },
        { "GIF87a", gif87, true },
        { "empty file", "", false },
        { "other signature", "GIF90a" + valid.substr(6), false },
        { "PNG bytes", "\x89PNG\r\n\x1a\n", false },
        { "header cut short", valid.substr(0, 8), false },
        { "only a GIF trailer after the header", valid.substr(0, 13 + 12) + "\x3B", false },
        { "ends before any image", valid.substr(0, descriptor), false },
        { "descriptor cut short", valid.substr(0, descriptor + 6), false },
        { "image of width 0", zeroWidth, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ImagePtr image = Load(row.bytes);
        EXPECT_EQ(image != nullptr, row.loads);
    }
}

TEST_F(GifFiles, MissingFileGivesNull)
{
    // Load would create the file, so this test makes its own request.
    ImageLoadRequest missing(folder.path + "none.gif", false);
    EXPECT_EQ(ImageLib::LoadGIF(folder.path + "none.gif", missing), nullptr);
}

TEST_F(GifFiles, SizesAreCheckedBeforeAllocating)
{
    struct Row {
        int width;
        int height;
        bool loads;
    };
    // 256 MiB of 32-bit pixels at most, and no side above 16384.
    const Row rows[] = {
        { 16384, 1, true },
        { 16385, 1, false },
        { 1, 16385, false },
        { 65535, 65535, false },
        { 8192, 8193, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        GifFile gif;
        gif.width = row.width;
        gif.height = row.height;
        gif.globalTable = Greys(4);
        gif.minCodeSize = 2;
        gif.useRawData = true;
        // Three codes for a single pixel are enough, since short data still loads. Raw data also
        // spares the test from building pixel arrays for the huge sizes.
        gif.rawData = PackCodes({ 4, 1, 5 }, 3);
        const ImagePtr image = Load(gif.Encode());
        // 8192 x 8192 pixels of four bytes are exactly 256 MiB, so 8193 rows go over the limit
        // although both sides are below 16384.
        EXPECT_EQ(image != nullptr, row.loads);
        if (!row.loads) {
            EXPECT_NE(request.errorText.find("too large"), std::string::npos) << request.errorText;
            EXPECT_NE(request.errorText.find("pic.gif"), std::string::npos) << request.errorText;
        }
    }
}

} // namespace

} // namespace Vorn
