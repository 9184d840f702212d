/*
 * Checks ImageLib's PNG reader and writer against pictures built with libpng or by hand. For
 * decoding, MakeRaw turns a DecodeCase row into raw samples, Encode turns those into file bytes,
 * and ExpectDecodes compares the loaded image with what ExpectedFor works out from the same
 * samples. The header and size-limit tests look at dimensions and flags, the latter on files
 * assembled chunk by chunk without usable pixel data. The writer tests go the other way:
 * WriteAndLoad saves an image under a fixed name and loads it again, and CountPaletteChunks can
 * then inspect that same file.
 */
#include "VornAppFramework/resources/ImageLib.h"

#include "VornAppFramework/resources/MemFile.h"
#include "tests/support/ImageLibTestSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// A PNG as the test encodes it with libpng: raw samples, one per channel per pixel, in the
// file's own bit depth.
struct RawPNG {
    // A width of 13 makes packed rows end inside a byte at depths 1, 2 and 4: thirteen 1-bit
    // samples fill one byte and 5 bits of the next, thirteen 4-bit samples take six and a half
    // bytes.
    uint32_t width = 13;
    uint32_t height = 11;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    // Holds width * height * ChannelCount values, row by row, with the channels of a pixel side by
    // side. PackRow and ExpectedFor index it without a bounds check, so fill it after the size and
    // colour type are final.
    std::vector<uint16_t> samples;
    std::vector<png_color> palette;
    // May be shorter than the palette: entries past its end count as opaque.
    std::vector<png_byte> alphas;
    bool hasKey = false;
    png_color_16 key = {};
};

// Palette and grey pictures take the default, since both store a single sample per pixel: an index
// or a grey level.
int ChannelCount(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// Samples that differ between neighbours and use the whole range of the depth.
void FillSamples(RawPNG& raw, uint16_t limit)
{
    const int channels = ChannelCount(raw.colourType);
    raw.samples.clear();
    for (uint32_t y = 0; y < raw.height; ++y) {
        for (uint32_t x = 0; x < raw.width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // With limit 255 the first pixel of an RGB picture becomes 0, 105, 210 (0, 31337
                // and 62674 modulo 256) and its right neighbour starts with 7919 % 256 = 239. The
                // formula has no random part, so a failure repeats exactly.
                const uint32_t value = x * 7919u + y * 104729u + static_cast<uint32_t>(c) * 31337u + x * y * 17u;
                // The limit is widened before 1 is added: for 16-bit samples the divisor must be
                // 65536, which does not fit in uint16_t.
                raw.samples.push_back(static_cast<uint16_t>(value % (uint32_t{limit} + 1)));
            }
        }
    }
}

// Turns one row of samples into the bytes PNG stores before filtering: 16-bit samples with the
// high byte first, 8-bit ones as they are, and smaller ones packed from the high bits down. The
// 4-bit samples 0xA, 0x3, 0x7 give the bytes 0xA3 and 0x70.
std::vector<uint8_t> PackRow(const RawPNG& raw, uint32_t y)
{
    const int channels = ChannelCount(raw.colourType);
    const size_t perRow = static_cast<size_t>(raw.width) * static_cast<size_t>(channels);
    std::vector<uint8_t> row;
    uint32_t bitBuffer = 0;
    int bitCount = 0;
    for (size_t i = 0; i < perRow; ++i) {
        const uint16_t sample = raw.samples[y * perRow + i];
        if (raw.bitDepth == 16) {
            row.push_back(static_cast<uint8_t>(sample >> 8));
            row.push_back(static_cast<uint8_t>(sample));
        } else if (raw.bitDepth == 8) {
            row.push_back(static_cast<uint8_t>(sample));
        } else {
            // The earlier samples move up and the new one enters at the bottom, so the leftmost
            // pixel ends in the highest bits. A sample larger than the depth allows would spill
            // into its neighbour.
            bitBuffer = bitBuffer << raw.bitDepth | sample;
            bitCount += raw.bitDepth;
            // Depths 1, 2 and 4 divide 8, so the count hits exactly 8 and no sample is split
            // between two bytes.
            if (bitCount == 8) {
                row.push_back(static_cast<uint8_t>(bitBuffer));
                bitBuffer = 0;
                bitCount = 0;
            }
        }
    }
    // A row starts on a byte boundary, so a partly filled last byte is moved to the high end and
    // padded with zeros. With thirteen 1-bit samples, 5 bits are left over and shifted up by 3.
    if (bitCount > 0)
        row.push_back(static_cast<uint8_t>(bitBuffer << (8 - bitCount)));
    return row;
}

// libpng hands over the output in pieces; the io pointer is the string that WriteRaw registered
// together with this callback.
void AppendToString(png_structp png, png_bytep data, size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Must exist although there is nothing to flush: given a null callback, libpng falls back on its
// own flush, which takes the io pointer for a FILE*.
void FlushNothing(png_structp) {}

// Kept apart from Encode because libpng reports errors with longjmp. The jump lands in this frame,
// which has no objects with destructors; the vectors and the string live in the caller and are
// destroyed normally after a false result.
bool WriteRaw(png_structp png, png_infop info, const RawPNG& raw, png_bytepp rows, std::string* out)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_write_fn(png, out, AppendToString, FlushNothing);
    png_set_IHDR(png, info, raw.width, raw.height, raw.bitDepth, raw.colourType,
                 raw.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!raw.palette.empty())
        png_set_PLTE(png, info, raw.palette.data(), static_cast<int>(raw.palette.size()));
    // One tRNS chunk serves both kinds of transparency: alphas for palette entries, or a single
    // key colour. The unused kind is passed as null, and with neither no chunk is written.
    if (!raw.alphas.empty() || raw.hasKey)
        png_set_tRNS(png, info, raw.alphas.empty() ? nullptr : raw.alphas.data(), static_cast<int>(raw.alphas.size()),
                     raw.hasKey ? &raw.key : nullptr);
    png_write_info(png, info);
    // For an interlaced picture png_write_image makes the seven Adam7 passes itself, so the rows
    // are always given whole and in normal order.
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// Gives the complete file as bytes. A libpng error is recorded as a test failure but does not stop
// the test, and the string then holds only what was written before the error.
std::string Encode(const RawPNG& raw)
{
    std::vector<std::vector<uint8_t>> packed;
    std::vector<png_bytep> rows;
    for (uint32_t y = 0; y < raw.height; ++y)
        packed.push_back(PackRow(raw, y));
    // These pointers lead into the buffers of packed, which therefore has to stay alive and
    // unchanged until WriteRaw returns.
    for (auto& row : packed)
        rows.push_back(row.data());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::string out;
    const bool written = WriteRaw(png, info, raw, rows.data(), &out);
    png_destroy_write_struct(&png, &info);
    EXPECT_TRUE(written);
    return out;
}

// Scales a sample to 8 bits. 16-bit samples keep the high byte without rounding, so 0x12FF gives
// 0x12; smaller depths are stretched to the full range, so the 2-bit values 0 to 3 give 0, 85, 170
// and 255.
uint32_t To8(uint16_t sample, int bitDepth)
{
    if (bitDepth == 16)
        return sample >> 8u;
    return static_cast<uint32_t>(sample) * 255u / ((1u << bitDepth) - 1u);
}

// What the reader must give: index bytes and the 256-entry palette, or ARGB words.
struct Expected {
    std::vector<uint8_t> indices;
    std::vector<uint32_t> palette;
    // Left empty for palette and grey pictures; ExpectDecodes takes that as the sign that the
    // index form is wanted.
    std::vector<uint32_t> bits;
};

// Works out the wanted result from the raw samples alone, without calling libpng or the reader.
// Palette and grey pictures of whatever depth end as one index byte per pixel; the others end as
// 32-bit ARGB.
Expected ExpectedFor(const RawPNG& raw)
{
    Expected expected;
    const size_t count = static_cast<size_t>(raw.width) * raw.height;
    const int channels = ChannelCount(raw.colourType);
    const auto sample = [&](size_t pixel, int channel) {
        return raw.samples[pixel * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
    };
    if (raw.colourType == PNG_COLOR_TYPE_PALETTE) {
        // Entries beyond the file's palette are expected to be zero, that is transparent black,
        // not opaque.
        expected.palette.assign(256, 0);
        for (size_t i = 0; i < raw.palette.size(); ++i) {
            // With the test colours and alphas, entry 0 is 0x0301FF00 (alpha 3, colour 1, 255, 0),
            // while entry 3, past the three alphas, is the opaque 0xFF31E46F.
            const png_byte alpha = i < raw.alphas.size() ? raw.alphas[i] : 0xFF;
            expected.palette[i] = static_cast<uint32_t>(alpha) << 24 | uint32_t{raw.palette[i].red} << 16 |
                                  uint32_t{raw.palette[i].green} << 8 | raw.palette[i].blue;
        }
        for (size_t i = 0; i < count; ++i)
            expected.indices.push_back(static_cast<uint8_t>(sample(i, 0)));
        return expected;
    }
    if (raw.colourType == PNG_COLOR_TYPE_GRAY) {
        // A grey picture gets a ramp in which entry i is opaque grey i. Its samples are scaled
        // before they serve as indices, so a 1-bit picture uses only entries 0 and 255.
        for (uint32_t i = 0; i < 256; ++i)
            expected.palette.push_back(0xFF000000u | i * 0x010101u);
        for (size_t i = 0; i < count; ++i)
            expected.indices.push_back(static_cast<uint8_t>(To8(sample(i, 0), raw.bitDepth)));
        return expected;
    }
    for (size_t i = 0; i < count; ++i) {
        uint32_t red = 0;
        uint32_t green = 0;
        uint32_t blue = 0;
        uint32_t alpha = 0xFF;
        if (raw.colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
            red = green = blue = To8(sample(i, 0), raw.bitDepth);
            alpha = To8(sample(i, 1), raw.bitDepth);
        } else {
            red = To8(sample(i, 0), raw.bitDepth);
            green = To8(sample(i, 1), raw.bitDepth);
            blue = To8(sample(i, 2), raw.bitDepth);
            // The key is compared with the unscaled samples, and all three channels must match. A
            // matching pixel keeps its colour and only its alpha drops to 0.
            if (raw.colourType == PNG_COLOR_TYPE_RGB_ALPHA)
                alpha = To8(sample(i, 3), raw.bitDepth);
            else if (raw.hasKey && sample(i, 0) == raw.key.red && sample(i, 1) == raw.key.green &&
                     sample(i, 2) == raw.key.blue)
                alpha = 0;
        }
        expected.bits.push_back(alpha << 24 | red << 16 | green << 8 | blue);
    }
    return expected;
}

// Reports only the first difference, so one wrong row does not flood the log. The array's length
// cannot be seen here: it must hold at least as many elements as the expected vector.
template <typename T>
void ExpectSame(const T* actual, const std::vector<T>& expected, const char* what)
{
    ASSERT_NE(actual, nullptr) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (actual[i] != expected[i]) {
            // The braces widen a byte to a number; streamed as uint8_t it would be printed as a
            // character.
            ADD_FAILURE() << what << " differ first at " << i << ": 0x" << std::hex << uint32_t{actual[i]}
                          << " instead of 0x" << uint32_t{expected[i]};
            return;
        }
    }
}

// Besides the contents this checks that just one form is present: an index picture must have no
// 32-bit pixels, and a 32-bit one no indices.
void ExpectDecodes(const ImageLib::Image& image, const RawPNG& raw)
{
    EXPECT_EQ(image.width, static_cast<int32_t>(raw.width));
    EXPECT_EQ(image.height, static_cast<int32_t>(raw.height));
    const Expected expected = ExpectedFor(raw);
    if (expected.bits.empty()) {
        EXPECT_EQ(image.bits, nullptr);
        ExpectSame(image.indices, expected.indices, "indices");
        ExpectSame(image.palette, expected.palette, "palette entries");
    } else {
        EXPECT_EQ(image.indices, nullptr);
        ExpectSame(image.bits, expected.bits, "pixels");
    }
}

// The casts wrap modulo 256, which lets the same formula fill 256 entries: red runs 1, 17, ... 241
// and starts again at entry 16.
std::vector<png_color> Colours(int count)
{
    std::vector<png_color> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back({static_cast<png_byte>(i * 16 + 1), static_cast<png_byte>(255 - i * 9),
                           static_cast<png_byte>(i * 37)});
    return colours;
}

// The start offset is where the picture begins within the bytes. The caller gets ownership of the
// result, which is null when the reader refuses the data.
std::unique_ptr<ImageLib::Image> ReadFromMemory(const std::string& bytes, bool headerOnly = false, int32_t start = 0)
{
    auto file = MemFile::Create(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()),
                                "rb", false);
    file->Seek(start, 0);
    ImageLoadRequest request("memory.png", false);
    request.headerOnly = headerOnly;
    return std::unique_ptr<ImageLib::Image>(ImageLib::ReadPNG(file.get(), request));
}

struct DecodeCase {
    const char* name;
    int colourType;
    int bitDepth;
    bool interlaced;
    int paletteSize;
    int alphaCount;
    bool hasKey;
};

// Other tests pick rows by position: 5 is the interlaced 4-bit palette picture and 18 the 8-bit
// RGBA one. Add new rows at the end, or adjust those numbers too.
const DecodeCase DecodeCases[] = {
    {"palette 8-bit, 16 colours, 3 alphas", PNG_COLOR_TYPE_PALETTE, 8, false, 16, 3, false},
    {"palette 4-bit, 16 colours, 3 alphas", PNG_COLOR_TYPE_PALETTE, 4, false, 16, 3, false},
    {"palette 2-bit", PNG_COLOR_TYPE_PALETTE, 2, false, 4, 0, false},
    {"palette 1-bit", PNG_COLOR_TYPE_PALETTE, 1, false, 2, 2, false},
    {"palette 8-bit, 256 colours", PNG_COLOR_TYPE_PALETTE, 8, false, 256, 256, false},
    {"palette 4-bit interlaced", PNG_COLOR_TYPE_PALETTE, 4, true, 16, 3, false},
    {"grey 8-bit", PNG_COLOR_TYPE_GRAY, 8, false, 0, 0, false},
    {"grey 4-bit", PNG_COLOR_TYPE_GRAY, 4, false, 0, 0, false},
    {"grey 2-bit", PNG_COLOR_TYPE_GRAY, 2, false, 0, 0, false},
    {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, false, 0, 0, false},
    {"grey 16-bit", PNG_COLOR_TYPE_GRAY, 16, false, 0, 0, false},
    {"grey 2-bit interlaced", PNG_COLOR_TYPE_GRAY, 2, true, 0, 0, false},
    {"grey with alpha 8-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, 0, 0, false},
    {"grey with alpha 16-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, 0, 0, false},
    {"RGB 8-bit", PNG_COLOR_TYPE_RGB, 8, false, 0, 0, false},
    {"RGB 16-bit", PNG_COLOR_TYPE_RGB, 16, false, 0, 0, false},
    {"RGB 8-bit with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, 0, 0, true},
    {"RGB 8-bit interlaced", PNG_COLOR_TYPE_RGB, 8, true, 0, 0, false},
    {"RGBA 8-bit", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, 0, 0, false},
    {"RGBA 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, 0, 0, false},
    {"RGBA 16-bit interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, true, 0, 0, false},
};

RawPNG MakeRaw(const DecodeCase& row)
{
    RawPNG raw;
    raw.colourType = row.colourType;
    raw.bitDepth = row.bitDepth;
    raw.interlaced = row.interlaced;
    if (row.colourType == PNG_COLOR_TYPE_PALETTE) {
        raw.palette = Colours(row.paletteSize);
        // Three alphas come out as 3, 73 and 143; with 256 of them the cast wraps the values.
        for (int i = 0; i < row.alphaCount; ++i)
            raw.alphas.push_back(static_cast<png_byte>(i * 70 + 3));
        // Limits the samples to existing palette entries: 16 colours allow indices 0 to 15.
        FillSamples(raw, static_cast<uint16_t>(row.paletteSize - 1));
    } else {
        FillSamples(raw, static_cast<uint16_t>((1u << row.bitDepth) - 1u));
    }
    if (row.hasKey) {
        raw.hasKey = true;
        // Samples 3 to 5 are the second pixel of the first row, so at least one pixel is sure to
        // match the key. In the 8-bit RGB case it is 239, 88, 193.
        raw.key.red = raw.samples[3];
        raw.key.green = raw.samples[4];
        raw.key.blue = raw.samples[5];
    }
    return raw;
}

// Non-interlaced 32-bit pictures are decoded row by row into the pixel store, which a memory
// image can then take over; index pictures and interlaced ones keep their own buffers.
void ExpectPixelStore(ImageLib::Image& image, const RawPNG& raw, const DecodeCase& row)
{
    const bool indexed = row.colourType == PNG_COLOR_TYPE_PALETTE || row.colourType == PNG_COLOR_TYPE_GRAY;
    const bool inStore = !indexed && !row.interlaced;
    // The null test comes first because an empty vector's data() may be null as well, which would
    // otherwise look like a picture in the store.
    EXPECT_EQ(image.bits != nullptr && image.bits == image.pixelStore.data(), inStore);
    if (!inStore)
        return;
    // For 13 x 11 that is 143 pixels and one extra word, 144 in all.
    EXPECT_EQ(image.pixelStore.size(), size_t { raw.width } * raw.height + 1) << "with the spare word";
    // The vector frees these pixels; an image that also claimed them would free them twice.
    EXPECT_FALSE(image.ownsBits);
    // Taken out, the store leaves the image without pixels but with its size.
    const std::vector<uint32_t> store = image.TakePixelStore();
    EXPECT_EQ(store.size(), size_t { raw.width } * raw.height + 1);
    EXPECT_EQ(image.bits, nullptr);
    EXPECT_EQ(image.width, static_cast<int32_t>(raw.width));
    EXPECT_TRUE(image.TakePixelStore().empty());
}

TEST(ImageLibPNG, DecodesEveryColourTypeAndDepth)
{
    test::TempFolder folder("pngtest");
    for (const DecodeCase& row : DecodeCases) {
        SCOPED_TRACE(row.name);
        const RawPNG raw = MakeRaw(row);
        const std::string path = folder.Write("picture.png", Encode(raw));
        ImageLoadRequest request(path, false);
        const std::unique_ptr<ImageLib::Image> image(ImageLib::LoadPNG(path, request));
        ASSERT_NE(image, nullptr);
        ExpectDecodes(*image, raw);
        ExpectPixelStore(*image, raw, row);
    }
}

TEST(ImageLibPNG, HeaderOnlyGivesTheSizeAndTheKindOfPicture)
{
    struct Row {
        const char* name;
        int colourType;
        int32_t flags;
    };
    static const Row rows[] = {
        {"grey", PNG_COLOR_TYPE_GRAY, 3},
        {"palette", PNG_COLOR_TYPE_PALETTE, 1},
        {"grey with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 0},
        {"RGB", PNG_COLOR_TYPE_RGB, 0},
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RawPNG raw;
        raw.colourType = row.colourType;
        if (row.colourType == PNG_COLOR_TYPE_PALETTE)
            raw.palette = Colours(4);
        FillSamples(raw, row.colourType == PNG_COLOR_TYPE_PALETTE ? 3 : 255);
        // The file is complete, so missing pixels and a missing palette come from the header-only
        // request and not from a lack of data.
        const std::unique_ptr<ImageLib::Image> image = ReadFromMemory(Encode(raw), true);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, 13);
        EXPECT_EQ(image->height, 11);
        // The two kinds that decode to indices share bit 0, and grey has bit 1 as well.
        EXPECT_EQ(image->flags, row.flags);
        EXPECT_EQ(image->bits, nullptr);
        EXPECT_EQ(image->indices, nullptr);
        EXPECT_EQ(image->palette, nullptr);
    }
}

TEST(ImageLibPNG, ReadsAPictureEmbeddedInAnotherFile)
{
    const RawPNG raw = MakeRaw(DecodeCases[18]);
    const std::string png = Encode(raw);
    // The reader has to begin at the current position, byte 37, and not at the start of the file;
    // the text after the end chunk must do no harm.
    const std::string bytes = std::string(37, 'x') + png + "trailing bytes";
    const std::unique_ptr<ImageLib::Image> image = ReadFromMemory(bytes, false, 37);
    ASSERT_NE(image, nullptr);
    ExpectDecodes(*image, raw);
}

TEST(ImageLibPNG, MissingTruncatedAndGarbageFilesGiveNull)
{
    test::TempFolder folder("pngtest");
    ImageLoadRequest request(folder.path + "missing.png", false);
    EXPECT_EQ(ImageLib::LoadPNG(folder.path + "missing.png", request), nullptr);

    // Every cut of a whole file, down to nothing, is refused: a cut inside the chunks after the
    // pixels too, since the end chunk can no longer be read.
    const std::string png = Encode(MakeRaw(DecodeCases[5]));
    for (size_t length = 0; length < png.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_EQ(ReadFromMemory(png.substr(0, length)), nullptr);
    }

    // One flipped bit keeps the length, so this covers what the cuts above cannot: a file of full
    // size whose bytes no longer agree with each other.
    std::string badChecksum = png;
    badChecksum[png.size() / 2] = static_cast<char>(badChecksum[png.size() / 2] ^ 0x40);
    EXPECT_EQ(ReadFromMemory(badChecksum), nullptr);
    // The first byte of the PNG signature is right here and the next one is wrong, so a check of
    // one byte would not be enough.
    EXPECT_EQ(ReadFromMemory(std::string(200, '\x89')), nullptr);
    EXPECT_EQ(ReadFromMemory("GIF89a not a png at all"), nullptr);
}

// A file of the signature, a header chunk of the given size and a small data chunk: enough for a
// header-only load, and a full load stops at the data.
std::string HeaderOnlyFile(uint32_t width, uint32_t height, uint8_t colourType)
{
    // Builds a chunk in PNG order: the data length, the four-letter type, the data and a CRC. The
    // length counts the data alone, while the CRC covers type and data.
    const auto chunk = [](const char* type, const std::string& data) {
        std::string out;
        const auto put32 = [&out](uint32_t value) {
            for (int shift = 24; shift >= 0; shift -= 8)
                out.push_back(static_cast<char>(value >> shift));
        };
        put32(static_cast<uint32_t>(data.size()));
        const std::string body = type + data;
        out += body;
        put32(static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
        return out;
    };
    std::string header;
    for (const uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<char>(value >> shift));
    }
    // Five bytes follow the two sizes and make the header's 13: bit depth 8, colour type,
    // compression, filter and interlace. The braces select the character-list constructor, so the
    // zeros are stored as bytes.
    header += std::string{8, static_cast<char>(colourType), 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", std::string(16, '\0')) +
           chunk("IEND", "");
}

TEST(ImageLibPNG, PicturesAboveTheSizeLimitAreRefused)
{
    struct Row {
        const char* name;
        uint32_t width;
        uint32_t height;
        uint8_t colourType;
        bool allowed;
    };
    // Palette pictures count as 32-bit too: the application turns every picture into pixels.
    static const Row rows[] = {
        {"widest", 16384, 1, PNG_COLOR_TYPE_RGB, true},
        {"one column too wide", 16385, 1, PNG_COLOR_TYPE_RGB, false},
        {"tallest", 1, 16384, PNG_COLOR_TYPE_GRAY, true},
        {"one row too tall", 1, 16385, PNG_COLOR_TYPE_GRAY, false},
        {"exactly 256 MiB of pixels", 8192, 8192, PNG_COLOR_TYPE_RGB_ALPHA, true},
        {"one row past 256 MiB", 8192, 8193, PNG_COLOR_TYPE_RGB_ALPHA, false},
        {"palette past 256 MiB", 16384, 16384, PNG_COLOR_TYPE_GRAY, false},
        {"side past 32 bits", 0x80000000u, 1, PNG_COLOR_TYPE_RGB, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string bytes = HeaderOnlyFile(row.width, row.height, row.colourType);
        const std::unique_ptr<ImageLib::Image> header = ReadFromMemory(bytes, true);
        // A header-only load must apply the limit as well. 8192 x 8192 pixels of 4 bytes are
        // exactly 268435456 bytes, and one more row adds 32768.
        EXPECT_EQ(header != nullptr, row.allowed);
        if (header != nullptr) {
            EXPECT_EQ(header->width, static_cast<int32_t>(row.width));
            EXPECT_EQ(header->height, static_cast<int32_t>(row.height));
        }
        // Allowed rows are not loaded in full, because sixteen zero bytes are no valid compressed
        // stream and would fail for a reason other than size.
        if (!row.allowed) {
            EXPECT_EQ(ReadFromMemory(bytes), nullptr);
        }
    }
}

// Each call overwrites written.png in the folder, so the file there belongs to the latest image. A
// failed write is recorded and the load is still tried.
std::unique_ptr<ImageLib::Image> WriteAndLoad(ImageLib::Image& image, const test::TempFolder& folder)
{
    const std::string path = folder.path + "written.png";
    EXPECT_TRUE(ImageLib::WritePNG(path, image));
    ImageLoadRequest request(path, false);
    return std::unique_ptr<ImageLib::Image>(ImageLib::LoadPNG(path, request));
}

TEST(ImageLibPNG, WrittenPixelsLoadBackExactly)
{
    test::TempFolder folder("pngtest");
    ImageLib::Image image(23, 17, false);
    std::vector<uint32_t> pixels;
    uint32_t state = 12345;
    for (int i = 0; i < 23 * 17; ++i) {
        // The sequence fills all four bytes, so alpha varies too, and colours under a low alpha
        // must come back unchanged rather than premultiplied.
        state = state * 1664525u + 1013904223u;
        pixels.push_back(state);
        image.bits[i] = state;
    }
    const std::unique_ptr<ImageLib::Image> loaded = WriteAndLoad(image, folder);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width, 23);
    EXPECT_EQ(loaded->height, 17);
    ExpectSame(loaded->bits, pixels, "pixels");
}

// The lengths of a written file's palette and transparency chunks, from a walk over its chunks.
void CountPaletteChunks(const std::string& path, int& colourCount, int& alphaCount)
{
    const std::string bytes = test::ReadFile(path);
    colourCount = 0;
    alphaCount = 0;
    // Skips the 8-byte signature. Each chunk then takes 12 bytes besides its data: length, type
    // and checksum. After the 13-byte header chunk at 8, the next one starts at 33.
    size_t at = 8;
    while (at + 8 <= bytes.size()) {
        uint32_t length = 0;
        for (size_t i = 0; i < 4; ++i)
            length = length << 8 | static_cast<uint8_t>(bytes[at + i]);
        const std::string type = bytes.substr(at + 4, 4);
        if (type == "PLTE")
            colourCount = static_cast<int>(length / 3);
        if (type == "tRNS")
            alphaCount = static_cast<int>(length);
        at += 12 + length;
    }
}

TEST(ImageLibPNG, WrittenPaletteCoversEveryUsedIndex)
{
    struct Row {
        const char* name;
        // Entries from this number on are zero. The writer must store colours up to the last
        // nonzero entry or the largest index in use, whichever is higher, and alphas up to the
        // last stored entry that is not opaque. With 16 colours and index 20 in use, both counts
        // are 21; with entry 3 translucent, 16 colours need only 4 alphas.
        int nonZeroEntries;
        int translucentEntry;
        uint8_t largestIndex;
        int colourCount;
        int alphaCount;
    };
    static const Row rows[] = {
        {"palette ends in zeros: shorter palette, all opaque: no transparency", 16, -1, 15, 16, 0},
        {"pixels use a zero entry past the last colour", 16, -1, 20, 21, 21},
        {"one translucent entry", 16, 3, 15, 16, 4},
        {"a palette of zeros used by index 0", 0, -1, 0, 1, 1},
        {"every entry used", 256, -1, 255, 256, 0},
    };
    test::TempFolder folder("pngtest");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ImageLib::Image image(9, 5, true);
        // At k = 255 the product is 0x010100FD and carries into the alpha byte, which is already
        // 0xFF, so the entry stays opaque.
        for (int k = 0; k < 256; ++k)
            image.palette[k] = k < row.nonZeroEntries ? 0xFF000000u | static_cast<uint32_t>(k) * 0x010203u : 0;
        if (row.translucentEntry >= 0)
            image.palette[row.translucentEntry] = 0x80123456u;
        for (int i = 0; i < 45; ++i)
            image.indices[i] = static_cast<uint8_t>(i % (row.largestIndex + 1));
        // With 45 pixels the loop above never gets past index 44, so the largest index is placed
        // by hand for the row that uses 255.
        image.indices[44] = row.largestIndex;
        // Copied before writing, so the comparison is against the original contents even if the
        // writer were to change the image.
        const std::vector<uint8_t> indices(image.indices, image.indices + 45);
        const std::vector<uint32_t> palette(image.palette, image.palette + 256);

        const std::unique_ptr<ImageLib::Image> loaded = WriteAndLoad(image, folder);
        ASSERT_NE(loaded, nullptr);
        ExpectSame(loaded->indices, indices, "indices");
        ExpectSame(loaded->palette, palette, "palette entries");
        int colourCount = 0;
        int alphaCount = 0;
        CountPaletteChunks(folder.path + "written.png", colourCount, alphaCount);
        EXPECT_EQ(colourCount, row.colourCount);
        EXPECT_EQ(alphaCount, row.alphaCount);
    }
}

TEST(ImageLibPNG, WriterRefusesWhatItCannotWrite)
{
    test::ExpectWriterRefusesWhatItCannotWrite(ImageLib::WritePNG, ".png");
}

} // namespace
} // namespace Vorn
