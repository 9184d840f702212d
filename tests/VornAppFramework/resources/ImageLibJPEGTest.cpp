/*
 * Checks JPEG loading, writing and trailer handling by building files in memory or in a temporary
 * folder and comparing the decoded pixels with known values. Reference pixels come from two
 * sources: libjpeg's own decode of the same bytes, which must match exactly, and the generated
 * source picture, which must match within a tolerance because JPEG is lossy. Files the project's
 * writer does not produce are encoded with libjpeg directly, or made by patching, cutting or
 * appending bytes to a good file. Helpers turn pixels into file bytes, and the tests pass those
 * bytes, or a path to them, back to the loader.
 */
#include "VornAppFramework/resources/ImageLib.h"

#include "VornAppFramework/resources/MemFile.h"
#include "tests/support/ImageLibTestSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

constexpr int32_t Width = 64;
constexpr int32_t Height = 48;

// A smooth picture with some detail, so that quality-80 JPEG stays close to it.
std::vector<uint32_t> SourcePixels()
{
    // Each channel stays inside its byte, so the shifts below need no masking: red ends at 63 * 4
    // = 252, green at 47 * 5 = 235, and blue runs from 105 to 159.
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < Height; ++y) {
        for (int32_t x = 0; x < Width; ++x) {
            const auto red = static_cast<uint32_t>(x * 4);
            const auto green = static_cast<uint32_t>(y * 5);
            const auto blue = static_cast<uint32_t>(128 + (x - y) / 2);
            pixels.push_back(0xFF000000u | red << 16 | green << 8 | blue);
        }
    }
    return pixels;
}

// The vector must hold no more than width * height pixels, since the copy is bounded by the vector
// and not by the image.
std::unique_ptr<ImageLib::Image> ImageOf(const std::vector<uint32_t>& pixels, int32_t width, int32_t height)
{
    auto image = std::make_unique<ImageLib::Image>(width, height, false);
    std::copy(pixels.begin(), pixels.end(), image->bits);
    return image;
}

// Returns the file's bytes and also leaves source.jpg in the folder; several tests load that file
// by name afterwards. A second call with the same folder overwrites it.
std::string WrittenJPEG(const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
                        const test::TempFolder& folder)
{
    const std::unique_ptr<ImageLib::Image> image = ImageOf(pixels, width, height);
    const std::string path = folder.path + "source.jpg";
    // A non-fatal check, because the fatal ASSERT macros can only be used in functions that return
    // void.
    EXPECT_TRUE(ImageLib::WriteJPEG(path, *image));
    return test::ReadFile(path);
}

// A JPEG made by libjpeg directly, for the colour spaces and the progressive mode our writer never
// produces.
std::string EncodeWithLibrary(int32_t width, int32_t height, int components, J_COLOR_SPACE space,
                              bool progressive = false)
{
    jpeg_compress_struct info = {};
    jpeg_error_mgr errors = {};
    // The standard error manager ends the process on a fatal libjpeg error, so callers have no
    // failure result to check.
    info.err = jpeg_std_error(&errors);
    jpeg_CreateCompress(&info, JPEG_LIB_VERSION, sizeof info);
    // Starting from null makes libjpeg allocate the output itself and grow it as needed. The final
    // pointer and size are stored only when compression finishes, so neither may be read before
    // that.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    // The defaults depend on the input colour space and component count, so those must be set
    // first. The progressive script in turn replaces the default scan settings and must come after
    // this call, but before compression starts.
    jpeg_set_defaults(&info);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width * components));
    while (info.next_scanline < info.image_height) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<JSAMPLE>((i * 3 + info.next_scanline * 5) & 0xFF);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    // The memory destination hands its malloc'd buffer to the caller, and destroying the
    // compressor does not release it. The bytes are copied into the string first.
    std::free(buffer);
    return bytes;
}

// libjpeg's own decode of the file into 0xAARRGGBB words: what the loader must give exactly.
std::vector<uint32_t> DecodeWithLibrary(const std::string& bytes)
{
    jpeg_decompress_struct info = {};
    jpeg_error_mgr errors = {};
    info.err = jpeg_std_error(&errors);
    jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    // Reading the header picks a default output space, so the override has to come after it and
    // before decompression starts. With RGB forced, a grey file also yields three samples a pixel,
    // which the row size below relies on.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    std::vector<JSAMPLE> row(info.output_width * 3u);
    std::vector<uint32_t> pixels;
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (size_t x = 0; x < info.output_width; ++x)
            pixels.push_back(0xFF000000u | uint32_t{row[x * 3]} << 16 | uint32_t{row[x * 3 + 1]} << 8 | row[x * 3 + 2]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

// Reports only the first difference, so a wholly wrong picture gives one message instead of
// thousands. The caller must make sure that actual holds at least expected.size() pixels. A failed
// ASSERT here leaves only this helper; the calling test goes on.
void ExpectPixels(const uint32_t* actual, const std::vector<uint32_t>& expected)
{
    ASSERT_NE(actual, nullptr);
    for (size_t i = 0; i < expected.size(); ++i) {
        if (actual[i] != expected[i]) {
            ADD_FAILURE() << "pixels differ first at " << i << ": 0x" << std::hex << actual[i] << " instead of 0x"
                          << expected[i];
            return;
        }
    }
}

// Each channel within tolerance of the source, alpha exactly as expected.
void ExpectClose(const uint32_t* actual, const std::vector<uint32_t>& expected, int tolerance, uint32_t alpha)
{
    ASSERT_NE(actual, nullptr);
    for (size_t i = 0; i < expected.size(); ++i) {
        // Shifts 0, 8 and 16 pick blue, green and red. Alpha is left to the separate check below,
        // so the alpha in the expected words is ignored.
        for (int shift = 0; shift <= 16; shift += 8) {
            const int difference = static_cast<int>((actual[i] >> shift) & 0xFF) -
                                   static_cast<int>((expected[i] >> shift) & 0xFF);
            if (std::abs(difference) > tolerance) {
                ADD_FAILURE() << "pixel " << i << " is 0x" << std::hex << actual[i] << ", too far from 0x"
                              << expected[i];
                return;
            }
        }
        if (actual[i] >> 24 != alpha) {
            ADD_FAILURE() << "pixel " << i << " has alpha " << (actual[i] >> 24);
            return;
        }
    }
}

// Null means the load was refused or failed; tests compare the result with nullptr rather than
// expect an exception. With headerOnly set, the image carries a size but no pixels.
std::unique_ptr<ImageLib::Image> Load(const std::string& path, bool headerOnly = false)
{
    ImageLoadRequest request(path, false);
    request.headerOnly = headerOnly;
    return std::unique_ptr<ImageLib::Image>(ImageLib::LoadJPEG(path, request));
}

TEST(ImageLibJPEG, DecodesLikeTheLibraryAndCloseToTheWrittenSource)
{
    test::TempFolder folder("jpegtest");
    const std::vector<uint32_t> source = SourcePixels();
    const std::string bytes = WrittenJPEG(source, Width, Height, folder);
    const std::unique_ptr<ImageLib::Image> image = Load(folder.path + "source.jpg");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, Width);
    EXPECT_EQ(image->height, Height);
    EXPECT_EQ(image->indices, nullptr);
    // The exact comparison pins the decoder's output; the loose one below catches mistakes both
    // decodes could share, such as a writer that swaps red and blue.
    ExpectPixels(image->bits, DecodeWithLibrary(bytes));
    ExpectClose(image->bits, source, 12, 0xFF);
}

TEST(ImageLibJPEG, GreyPicturesGiveEqualRedGreenAndBlue)
{
    test::TempFolder folder("jpegtest");
    const std::string bytes = EncodeWithLibrary(19, 7, 1, JCS_GRAYSCALE);
    const std::unique_ptr<ImageLib::Image> image = Load(folder.Write("grey.jpg", bytes));
    ASSERT_NE(image, nullptr);
    ExpectPixels(image->bits, DecodeWithLibrary(bytes));
    for (int32_t i = 0; i < 19 * 7; ++i) {
        const uint32_t pixel = image->bits[i];
        // Multiplying the low byte by 0x010101 repeats it in all three channels: 0x2A becomes
        // 0x2A2A2A. The test thus holds for whatever grey value the pixel has.
        ASSERT_EQ(pixel, 0xFF000000u | (pixel & 0xFF) * 0x010101u) << i;
    }
}

TEST(ImageLibJPEG, OnlyGreyAndColourPicturesAreRead)
{
    struct Row {
        const char* name;
        int components;
        J_COLOR_SPACE space;
    };
    // Four components would be read as three bytes a pixel and two would overrun the row.
    static const Row rows[] = {
        {"CMYK", 4, JCS_CMYK},
        {"two components", 2, JCS_UNKNOWN},
    };
    test::TempFolder folder("jpegtest");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = folder.Write("refused.jpg", EncodeWithLibrary(16, 8, row.components, row.space));
        EXPECT_EQ(Load(path), nullptr);
        // The header-only path must refuse these too, or a caller asking for the size would be
        // told that an unreadable picture is fine.
        EXPECT_EQ(Load(path, true), nullptr);
    }
}

TEST(ImageLibJPEG, HeaderOnlyGivesJustTheSize)
{
    test::TempFolder folder("jpegtest");
    WrittenJPEG(SourcePixels(), Width, Height, folder);
    const std::unique_ptr<ImageLib::Image> image = Load(folder.path + "source.jpg", true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, Width);
    EXPECT_EQ(image->height, Height);
    EXPECT_EQ(image->flags, 0);
    EXPECT_EQ(image->bits, nullptr);
    EXPECT_EQ(image->indices, nullptr);
}

// The bytes with the picture's size in the frame header (baseline or progressive) replaced.
std::string WithFrameSize(std::string bytes, uint32_t width, uint32_t height)
{
    // The frame header is the marker (2 bytes), a length (2), the sample precision (1), then
    // height and width as big-endian 16-bit values. Height therefore starts at offset 5 and width
    // at 7: a height of 8193 (0x2001) is stored as 0x20, 0x01. The compressed data is left alone
    // and no longer fits the claimed size.
    size_t frame = bytes.find("\xFF\xC0");
    if (frame == std::string::npos)
        frame = bytes.find("\xFF\xC2");
    EXPECT_NE(frame, std::string::npos);
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width);
    return bytes;
}

TEST(ImageLibJPEG, PicturesAboveTheSizeLimitAreRefused)
{
    struct Row {
        const char* name;
        uint32_t width;
        uint32_t height;
        bool allowed;
    };
    // Two separate limits are probed at their edges. A row of 16385 pixels takes only about 64 KiB
    // yet is refused for its width, while 8192 x 8192 at 4 bytes a pixel is exactly 256 MiB and
    // passes; one more row adds 32 KiB and fails.
    static const Row rows[] = {
        {"widest", 16384, 1, true},
        {"one column too wide", 16385, 1, false},
        {"exactly 256 MiB of pixels", 8192, 8192, true},
        {"one row past 256 MiB", 8192, 8193, false},
        {"the format's largest", 65500, 65500, false},
    };
    test::TempFolder folder("jpegtest");
    const std::string bytes = WrittenJPEG(SourcePixels(), Width, Height, folder);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = folder.Write("sized.jpg", WithFrameSize(bytes, row.width, row.height));
        // Allowed sizes are checked through the header alone, since the scan data still belongs to
        // a 64 x 48 picture. Refused sizes must fail in a full load as well.
        const std::unique_ptr<ImageLib::Image> header = Load(path, true);
        EXPECT_EQ(header != nullptr, row.allowed);
        if (header != nullptr) {
            EXPECT_EQ(header->width, static_cast<int32_t>(row.width));
            EXPECT_EQ(header->height, static_cast<int32_t>(row.height));
        } else {
            EXPECT_EQ(Load(path), nullptr);
        }
    }
}

// Peaks of this process's memory in KiB, as /proc/self/status reports them; -1 when unreadable.
struct MemoryPeaks {
    int64_t resident = -1; // VmHWM: pages touched
    int64_t mapped = -1;   // VmPeak: address space taken, touched or not
};

MemoryPeaks ReadMemoryPeaks()
{
    MemoryPeaks peaks;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind with position 0 is a prefix test that does not search the rest of the line. The
        // offsets 6 and 7 skip the labels; atoll then passes over the blanks and stops at the
        // unit.
        if (line.rfind("VmHWM:", 0) == 0)
            peaks.resident = std::atoll(line.c_str() + 6);
        else if (line.rfind("VmPeak:", 0) == 0)
            peaks.mapped = std::atoll(line.c_str() + 7);
    }
    return peaks;
}

TEST(ImageLibJPEG, ProgressiveFileClaimingAHugeSizeFailsWithinTheMemoryBudget)
{
    // A progressive decode keeps every coefficient of the picture: at 8000 x 8000 about 192 MB,
    // beside 256 MB of pixels, all claimed by a file of about a kilobyte.
    const std::string bytes = WithFrameSize(EncodeWithLibrary(16, 16, 3, JCS_RGB, true), 8000, 8000);
    ASSERT_LT(bytes.size(), 2048u);
    test::TempFolder folder("jpegtest");
    const std::string path = folder.Write("huge.jpg", bytes);
    // Shows that the size check lets this file through, so the failure measured below comes from a
    // later stage of the load.
    ASSERT_NE(Load(path, true), nullptr) << "the size alone is within the limits";

    // Loaded in a child process, whose peaks start from what it holds at the fork. The address
    // space counts too: the coefficient buffer is taken whole before the file's data is read,
    // even when damaged data ends the decode before much of it is touched.
    int channel[2] = {};
    // The pipe must exist before the fork so that both processes share it.
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const MemoryPeaks before = ReadMemoryPeaks();
        const bool loaded = Load(path) != nullptr;
        const MemoryPeaks after = ReadMemoryPeaks();
        const bool readable = before.resident >= 0 && before.mapped >= 0 && after.resident >= 0 && after.mapped >= 0;
        // Peaks only ever grow, so a real difference is never negative and -1 can stand for
        // unreadable figures without ambiguity.
        const int64_t report[3] = { loaded ? 1 : 0, readable ? after.resident - before.resident : -1,
                                    readable ? after.mapped - before.mapped : -1 };
        // _exit leaves at once, without running destructors or the rest of the test program in the
        // child's copy of the process. A short write becomes exit status 1, which the parent
        // checks.
        _exit(write(channel[1], report, sizeof report) == sizeof report ? 0 : 1);
    }
    // The parent has to drop its own write end before reading. Otherwise, if the child died
    // without reporting, the read would wait forever instead of returning 0.
    close(channel[1]);
    int64_t report[3] = { -1, -1, -1 };
    const ssize_t got = read(channel[0], report, sizeof report);
    close(channel[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Checked before the byte count, so a crashed child is reported as such and not as a short
    // read.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof report));
    EXPECT_EQ(report[0], 0) << "the picture does not load";
    ASSERT_GE(report[1], 0) << "memory peaks unreadable";
    // 64 * 1024 KiB is 64 MiB, well under either the coefficient buffer or the pixel buffer alone,
    // so allocating just one of them already fails the test.
    EXPECT_LT(report[1], 64 * 1024) << "KiB resident at the peak";
    EXPECT_LT(report[2], 64 * 1024) << "KiB of address space at the peak";
}

// Where the entropy-coded data lies: from the end of the start-of-scan segment to the
// end-of-image marker.
struct ScanData {
    size_t begin = 0;
    size_t end = 0;
};

ScanData FindScanData(const std::string& bytes)
{
    const size_t scan = bytes.find("\xFF\xDA");
    // Inside the scan data a 0xFF byte is followed by a stuffed zero or a restart marker, so the
    // last FF D9 is taken as the real end marker.
    const size_t end = bytes.rfind("\xFF\xD9");
    EXPECT_NE(scan, std::string::npos);
    EXPECT_NE(end, std::string::npos);
    // The length is big-endian and counts its own two bytes but not the marker, hence scan + 2 +
    // length. A three-component scan has length 12, so its data begins 14 bytes after the marker
    // starts. The uint8_t casts keep bytes above 0x7F from being sign-extended.
    const size_t length = static_cast<size_t>(static_cast<uint8_t>(bytes[scan + 2]) << 8 |
                                              static_cast<uint8_t>(bytes[scan + 3]));
    return { scan + 2 + length, end };
}

// libjpeg only warns about such files and fills the missing blocks with grey; a picture that is
// not what the file should hold is a failed load.
TEST(ImageLibJPEG, DamagedFilesGiveNull)
{
    test::TempFolder folder("jpegtest");
    const std::string bytes = WrittenJPEG(SourcePixels(), Width, Height, folder);
    const ScanData scan = FindScanData(bytes);
    // One bits throughout (0xFF stuffed with 0x00): no Huffman code is all ones.
    std::string ones = bytes;
    // Bytes are replaced in whole pairs, so no 0xFF is left without its zero and the end marker
    // stays intact. With an odd length the last data byte keeps its old value.
    for (size_t i = scan.begin; i + 1 < scan.end; i += 2) {
        ones[i] = '\xFF';
        ones[i + 1] = '\0';
    }
    struct Row {
        const char* name;
        std::string bytes;
    };
    // The first three rows have a complete header, so their faults show only while the pixels are
    // being decoded; the last three fail before that.
    const Row rows[] = {
        { "cut halfway through the scan data", bytes.substr(0, (scan.begin + scan.end) / 2) },
        { "no scan data before the end marker", bytes.substr(0, scan.begin) + "\xFF\xD9" },
        { "scan data that is no Huffman code", ones },
        { "empty", "" },
        { "cut inside the header", bytes.substr(0, 40) },
        { "not a JPEG", std::string(300, 'j') },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Load(folder.Write("damaged.jpg", row.bytes)), nullptr);
    }
    EXPECT_EQ(Load(folder.path + "missing.jpg"), nullptr);
    // The intact file still loads, so each row fails for its damage alone.
    EXPECT_NE(Load(folder.Write("intact.jpg", bytes)), nullptr);
}

// Appends the value least significant byte first: 0x01020304 becomes 04 03 02 01. The trailer and
// the info block both use this order, unlike the big-endian fields of the JPEG itself.
void Put32(std::string& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>(value >> shift));
}

// A JPEG with an alpha trailer: the JPEG, an embedded PNG, the info block, then the 14 bytes.
struct TrailerFile {
    std::string jpeg;
    std::string png;
    std::string info;
    // Stands in for the info block's offset when not 0.
    uint32_t infoOffset = 0;
    // How many bytes of the info block the length field claims, when not 0.
    uint16_t infoLength = 0;

    std::string Bytes() const
    {
        std::string out = jpeg + png + info + "zumljpeg";
        // Offsets count from the start of the file. With a 1000-byte JPEG and a 200-byte PNG the
        // info block lies at 1200. Because 0 means "work it out", an offset of 0 cannot be written
        // through this struct.
        Put32(out, infoOffset != 0 ? infoOffset : static_cast<uint32_t>(jpeg.size() + png.size()));
        const uint16_t length = infoLength != 0 ? infoLength : static_cast<uint16_t>(info.size());
        out.push_back(static_cast<char>(length));
        out.push_back(static_cast<char>(length >> 8));
        return out;
    }
};

// The info block: the two flags in one byte, the alpha offset, the palette section.
std::string InfoBlock(bool hasAlpha, uint32_t alphaOffset, const std::vector<uint32_t>& palette, bool hasMask)
{
    // Bit 0 announces the alpha offset, bit 1 the palette section. An absent section takes no
    // bytes, so the position of the palette depends on the alpha flag.
    std::string info(1, static_cast<char>((hasAlpha ? 1 : 0) | (palette.empty() ? 0 : 2)));
    if (hasAlpha)
        Put32(info, alphaOffset);
    if (!palette.empty()) {
        info.push_back(static_cast<char>(hasMask ? 1 : 0));
        info.push_back(2);
        // Storing the count less one lets a byte cover 1 to 256 entries; sixteen colours are
        // stored as 15. With alpha and sixteen colours the whole block is 1 + 4 + 3 + 64 = 72
        // bytes.
        info.push_back(static_cast<char>(palette.size() - 1));
        for (const uint32_t entry : palette)
            Put32(info, entry);
        if (hasMask)
            Put32(info, 0xFFFFFFFFu);
    }
    return info;
}

// Sixteen colours far apart, laid out as a 4 x 3 grid of 16-pixel blocks (the rest unused).
const std::vector<uint32_t> BlockColours = {
    0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF,
    0xFF808080, 0xFF800000, 0xFF008000, 0xFF000080, 0xFF808000, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
};

int BlockOf(int32_t x, int32_t y)
{
    // The picture is four blocks wide, so each row of blocks adds 4: pixel (20, 35) is in row 2,
    // column 1, which is block 9. Results run from 0 to 11 for a 64 x 48 picture.
    return (y / 16) * 4 + x / 16;
}

std::vector<uint32_t> BlockPixels()
{
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < Height; ++y) {
        for (int32_t x = 0; x < Width; ++x)
            pixels.push_back(BlockColours[static_cast<size_t>(BlockOf(x, y))]);
    }
    return pixels;
}

// The alpha PNG's blue channel is the alpha; its other channels must not matter.
std::string AlphaPNG(int32_t width, int32_t height, const test::TempFolder& folder)
{
    ImageLib::Image alpha(width, height, false);
    // Alpha goes up by 7 a pixel and wraps at 256, so a shifted or misaligned read shows up. The
    // tests that check alpha repeat this formula and must change with it. The fixed 0x5A and 0x3C
    // would give wrong results if the reader took another channel.
    for (int32_t i = 0; i < width * height; ++i)
        alpha.bits[i] = 0x5A3C0000u | static_cast<uint32_t>((i * 7) & 0xFF);
    const std::string path = folder.path + "alpha.png";
    EXPECT_TRUE(ImageLib::WritePNG(path, alpha));
    return test::ReadFile(path);
}

TEST(ImageLibJPEG, TrailerGivesAlphaAndPaletteOrLeavesThePictureAsDecoded)
{
    enum class Outcome { Unchanged, Alpha, Palette, AlphaAndPalette };
    struct Row {
        const char* name;
        bool hasAlpha;
        bool pngOfAnotherSize;
        bool alphaOffsetOnGarbage;
        bool hasPalette;
        bool hasMask;
        int cutInfoBy;
        uint32_t infoOffset;
        uint16_t infoLength;
        Outcome outcome;
    };
    // The trailer applies as a whole or not at all: if one section is bad, the other is dropped
    // too. Cutting 3 of the 5 bytes of an alpha-only block leaves a single offset byte; cutting 9
    // of 72 leaves 13 whole palette entries. An offset of 0xFFFFFFF0 reads as -16 when taken as
    // signed.
    static const Row rows[] = {
        {"alpha", true, false, false, false, false, 0, 0, 0, Outcome::Alpha},
        {"palette", false, false, false, true, false, 0, 0, 0, Outcome::Palette},
        {"palette with a colour mask", false, false, false, true, true, 0, 0, 0, Outcome::Palette},
        {"alpha and palette", true, false, false, true, false, 0, 0, 0, Outcome::AlphaAndPalette},
        {"alpha PNG of another size", true, true, false, false, false, 0, 0, 0, Outcome::Unchanged},
        {"alpha PNG missing: neither applies", true, false, true, true, false, 0, 0, 0, Outcome::Unchanged},
        {"info block cut inside the alpha offset", true, false, false, false, false, 3, 0, 0, Outcome::Unchanged},
        {"palette section cut short", true, false, false, true, false, 9, 0, 0, Outcome::Unchanged},
        {"info block past the end of the file", true, false, false, false, false, 0, 0x7FFF0000, 0,
         Outcome::Unchanged},
        {"info block at a negative offset", true, false, false, false, false, 0, 0xFFFFFFF0, 0, Outcome::Unchanged},
        {"info block longer than the file", true, false, false, true, false, 0, 0, 0xFFFF, Outcome::Unchanged},
    };
    test::TempFolder folder("jpegtest");
    const std::string jpeg = WrittenJPEG(BlockPixels(), Width, Height, folder);
    const std::vector<uint32_t> decoded = DecodeWithLibrary(jpeg);
    const std::string png = AlphaPNG(Width, Height, folder);
    // This overwrites alpha.png on disk, which does no harm because the first PNG's bytes are
    // already held in memory.
    const std::string otherPNG = AlphaPNG(Width, Height - 1, folder);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TrailerFile trailer;
        trailer.jpeg = jpeg;
        trailer.png = row.pngOfAnotherSize ? otherPNG : png;
        // Offset 3 lies inside the JPEG's own header, where no PNG begins, although a good PNG is
        // still present in the file.
        const uint32_t alphaOffset = static_cast<uint32_t>(row.alphaOffsetOnGarbage ? 3 : jpeg.size());
        trailer.info = InfoBlock(row.hasAlpha, alphaOffset, row.hasPalette ? BlockColours : std::vector<uint32_t>(),
                                 row.hasMask);
        trailer.info.resize(trailer.info.size() - static_cast<size_t>(row.cutInfoBy));
        trailer.infoOffset = row.infoOffset;
        trailer.infoLength = row.infoLength;
        const std::string bytes = trailer.Bytes();

        // The trailer reader gets a fresh image filled with the reference decode, so each row
        // tests the trailer alone and nothing carries over from the row before.
        auto image = ImageOf(decoded, Width, Height);
        auto file = MemFile::Create(reinterpret_cast<const uint8_t*>(bytes.data()),
                                    static_cast<int32_t>(bytes.size()), "rb", false);
        ImageLoadRequest request("trailer.jpg", false);
        const bool applied = ImageLib::ReadJPEGTrailer(request, file.get(), *image);
        // The return value must agree with the effect: false goes with pixels and indices left as
        // they were, which is checked further down.
        EXPECT_EQ(applied, row.outcome != Outcome::Unchanged);

        const bool alpha = row.outcome == Outcome::Alpha || row.outcome == Outcome::AlphaAndPalette;
        const bool palette = row.outcome == Outcome::Palette || row.outcome == Outcome::AlphaAndPalette;
        std::vector<uint32_t> expected = decoded;
        if (alpha) {
            // The colour stays as decoded and only the top byte is replaced. Pixel 40 gets 40 * 7
            // = 280, which wraps to 24.
            for (size_t i = 0; i < expected.size(); ++i)
                expected[i] = (expected[i] & 0x00FFFFFFu) | static_cast<uint32_t>((i * 7) & 0xFF) << 24;
        }
        if (!palette) {
            EXPECT_EQ(image->indices, nullptr);
            ExpectPixels(image->bits, expected);
            continue;
        }
        ASSERT_NE(image->indices, nullptr);
        ASSERT_NE(image->palette, nullptr);
        // All 256 entries are checked, so those beyond the stored sixteen must be zero rather than
        // leftover memory.
        for (size_t k = 0; k < 256; ++k)
            EXPECT_EQ(image->palette[k], k < BlockColours.size() ? BlockColours[k] : 0u) << k;
        // Opaque pixels find their block's colour; block centres are clear of the JPEG's edge blur.
        if (!alpha) {
            // The steps of 16 visit y = 4, 20, 36 and x = 4, 20, 36, 52: twelve samples, one in
            // each block.
            for (int32_t y = 4; y < Height; y += 16) {
                for (int32_t x = 4; x < Width; x += 16)
                    EXPECT_EQ(image->indices[y * Width + x], BlockOf(x, y)) << x << ", " << y;
            }
        }
    }
}

TEST(ImageLibJPEG, LoadingAppliesTheTrailerAndKeepsThePictureWhenItIsDamaged)
{
    test::TempFolder folder("jpegtest");
    const std::string jpeg = WrittenJPEG(BlockPixels(), Width, Height, folder);
    const std::vector<uint32_t> decoded = DecodeWithLibrary(jpeg);
    TrailerFile trailer;
    trailer.jpeg = jpeg;
    trailer.png = AlphaPNG(Width, Height, folder);
    trailer.info = InfoBlock(true, static_cast<uint32_t>(jpeg.size()), {}, false);

    const std::unique_ptr<ImageLib::Image> withAlpha = Load(folder.Write("alpha.jpg", trailer.Bytes()));
    ASSERT_NE(withAlpha, nullptr);
    // Pixel 5 of the alpha picture holds 5 * 7 = 35. One pixel is enough here, as the trailer test
    // compares the whole picture.
    EXPECT_EQ(withAlpha->bits[5] >> 24, 35u);

    trailer.info = InfoBlock(true, static_cast<uint32_t>(jpeg.size()), BlockColours, false);
    // Losing two bytes leaves the last palette entry incomplete. The alpha section before it is
    // whole, yet the picture must come back fully opaque, and the load itself must still succeed.
    trailer.info.resize(trailer.info.size() - 2);
    const std::unique_ptr<ImageLib::Image> damaged = Load(folder.Write("damaged.jpg", trailer.Bytes()));
    ASSERT_NE(damaged, nullptr);
    ExpectPixels(damaged->bits, decoded);

    std::string emptyTrailer = jpeg + "zumljpeg";
    Put32(emptyTrailer, 0);
    // Built with a count because a literal of zero bytes would be read as an empty C string and
    // append nothing. The result is a trailer with offset 0 and length 0, which must not stop the
    // picture from loading.
    emptyTrailer += std::string(2, '\0');
    const std::unique_ptr<ImageLib::Image> opaque = Load(folder.Write("empty.jpg", emptyTrailer));
    ASSERT_NE(opaque, nullptr);
    ExpectPixels(opaque->bits, decoded);
}

TEST(ImageLibJPEG, WriterStoresColoursAsOpaque)
{
    test::TempFolder folder("jpegtest");
    std::vector<uint32_t> transparent = SourcePixels();
    // Clears alpha to 0 while keeping the colours. The loaded picture must match the opaque
    // source, which shows that the writer neither drops nor darkens the colours of transparent
    // pixels.
    for (uint32_t& pixel : transparent)
        pixel &= 0x00FFFFFFu;
    WrittenJPEG(transparent, Width, Height, folder);
    const std::unique_ptr<ImageLib::Image> loaded = Load(folder.path + "source.jpg");
    ASSERT_NE(loaded, nullptr);
    ExpectClose(loaded->bits, SourcePixels(), 12, 0xFF);

    // An index picture is written through its palette.
    ImageLib::Image indexed(16, 16, true);
    // Every index is 0, so only this palette entry matters and the file should be one flat colour.
    indexed.palette[0] = 0xFF2040C0u;
    std::fill(indexed.indices, indexed.indices + 256, 0);
    ASSERT_TRUE(ImageLib::WriteJPEG(folder.path + "indexed.jpg", indexed));
    const std::unique_ptr<ImageLib::Image> flat = Load(folder.path + "indexed.jpg");
    ASSERT_NE(flat, nullptr);
    // A flat colour has no detail to lose, so the tolerance is 3 here instead of the 12 allowed
    // for the gradient.
    ExpectClose(flat->bits, std::vector<uint32_t>(256, 0xFF2040C0u), 3, 0xFF);
}

TEST(ImageLibJPEG, WriterRefusesWhatItCannotWrite)
{
    test::ExpectWriterRefusesWhatItCannotWrite(ImageLib::WriteJPEG, ".jpg");
}

} // namespace
} // namespace Vorn
