/*
 * Tests how ImageLib finds, loads and combines pictures: the order of extensions, alpha images,
 * the file table, size limits and error texts. Most tests run on FakeLoader, which the fixture
 * puts into the first three loader slots and which notes each requested name in gLoaderCalls, so a
 * test can check which files were tried as well as what came back. Tests of the real formats call
 * InstallLoaders first to replace it. Loaders, options and the file table are shared by the whole
 * process, so the fixture sets them up before a test and resets the table and options afterwards.
 * The last tests lower process limits to force failures.
 */
#include "VornAppFramework/resources/ImageLib.h"

#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/PakWriter.h"
#include "VornAppFramework/resources/VornFileTablePak.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// Names the stand-in reader was asked for, in order.
std::vector<std::string> gLoaderCalls;

// Each byte is widened before shifting: a plain uint8_t is promoted to int, and a top byte of 0x80
// or more would be shifted into the sign bit.
uint32_t ReadLE32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// A stand-in format, so the library's own logic is tested apart from the real readers: four
// little-endian words (width, height, first pixel, step); pixel i = first + i * step. A file of
// fewer than 16 bytes exists but does not decode.
ImageLib::Image* FakeLoader(const std::string& fileName, ImageLoadRequest& request)
{
    // Noted before the file is opened, so names of missing files appear in the list too.
    gLoaderCalls.push_back(fileName);
    PFILE* file = PakOpen(fileName, "rb");
    if (file == nullptr)
        return nullptr;
    uint8_t header[16] = {};
    const int32_t got = PakRead(header, 1, 16, file);
    // Closed before the length is judged, so a short file does not leave it open.
    PakClose(file);
    if (got != 16)
        return nullptr;
    const auto width = static_cast<int32_t>(ReadLE32(header));
    const auto height = static_cast<int32_t>(ReadLE32(header + 4));
    // An image with a size but no pixels, which is all a header-only request asks for.
    if (request.headerOnly)
        return new ImageLib::Image(nullptr, width, height, false);
    // The smart pointer frees the image if Create refuses the size; release() at the end hands it
    // to the caller.
    auto image = std::make_unique<ImageLib::Image>();
    if (!image->Create(width, height, false))
        return nullptr;
    const uint32_t first = ReadLE32(header + 8);
    const uint32_t step = ReadLE32(header + 12);
    // The arithmetic wraps at 32 bits. With first 0x80 and step 0x01010101, pixel 1 is 0x01010181.
    for (uint32_t i = 0; i < static_cast<uint32_t>(width * height); ++i)
        image->bits[i] = first + i * step;
    return image.release();
}

// The counterpart of FakeLoader: writes the four words with the lowest byte first, so a width of 3
// begins with the bytes 03 00 00 00.
std::string FakeFile(uint32_t width, uint32_t height, uint32_t first, uint32_t step)
{
    std::string bytes;
    for (uint32_t word : {width, height, first, step}) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((word >> shift) & 0xFF));
    }
    return bytes;
}

class ImageLibTest : public ::testing::Test {
protected:
    // Slot order is search order for names without an extension: .jpg, then .png, then .gif. The
    // other slots get no loader. Setting the slots here also removes real readers that an earlier
    // test may have installed.
    ImageLibTest()
    {
        gLoaderCalls.clear();
        ImageLib::SetLoader(0, ".jpg", FakeLoader);
        ImageLib::SetLoader(1, ".png", FakeLoader);
        ImageLib::SetLoader(2, ".gif", FakeLoader);
        for (int32_t slot = 3; slot < ImageLib::LoaderSlotCount; ++slot)
            ImageLib::SetLoader(slot, ".none", nullptr);
        ImageLib::SetUnderscoreNameRetry(true);
        ImageLib::SetFileTableOnly(true);
    }
    ~ImageLibTest() override
    {
        // A table left open would hide files from later tests, since by default unlisted files are
        // not looked for on disk while a table exists.
        VornFileTable::ResetGlobalForTesting();
        ImageLib::SetUnderscoreNameRetry(true);
        ImageLib::SetFileTableOnly(true);
    }

    // Creates the parent folders first, so the name may contain some, and returns the full path.
    std::string Write(const std::string& name, uint32_t width, uint32_t height, uint32_t first, uint32_t step)
    {
        std::filesystem::create_directories(std::filesystem::path(temp.path + name).parent_path());
        return temp.Write(name, FakeFile(width, height, first, step));
    }

    // Takes ownership of what GetImage returns. The request is passed by reference because the
    // tests read the error text from it afterwards.
    std::unique_ptr<ImageLib::Image> Load(ImageLoadRequest& request)
    {
        return std::unique_ptr<ImageLib::Image>(ImageLib::GetImage(request));
    }

    // Opens an empty program-wide file table (no pak over it) and lists the given entries.
    void OpenTable(const std::vector<std::pair<std::string, std::pair<int32_t, int32_t>>>& listed)
    {
        std::string error;
        ASSERT_TRUE(PakWriter().WriteFileTablePak(temp.path + "table.pak", error)) << error;
        ASSERT_TRUE(VornFileTable::CreateGlobal(temp.path + "table.pak", 0));
        // The sizes need not match the files. A test can list a size that differs from the file's
        // own and so tell which of the two was used.
        for (const auto& [name, size] : listed) {
            VornFileTableInfo& info = VornFileTable::GetGlobal()->entries[name];
            info.imageWidth = size.first;
            info.imageHeight = size.second;
        }
    }

    test::TempFolder temp {"vorn-imagelib"};
};

TEST_F(ImageLibTest, FindsFilesByTheExtensionOrder)
{
    struct Row {
        const char* name;
        std::vector<std::string> files;
        std::string request;
        std::string found;  // empty: no picture
        // The exact list of names handed to the loaders, in order; the search has to stop at the
        // first that succeeds. For a name with an unsupported extension it is empty: no other
        // extension is tried.
        std::vector<std::string> tried;
    };
    const Row rows[] = {
        {"jpg before png", {"title.jpg", "title.png"}, "title", "title.jpg", {"title.jpg"}},
        {"png after a missing jpg", {"title.png"}, "title", "title.png", {"title.jpg", "title.png"}},
        {"an extension picks its loader", {"title.jpg", "title.png"}, "title.png", "title.png", {"title.png"}},
        {"extensions compare without case", {"title.png"}, "title.PNG", "title.png", {"title.png"}},
        {"a dot in a folder is no extension", {"data.old/pic.gif"}, "data.old/pic", "data.old/pic.gif",
         {"data.old/pic.jpg", "data.old/pic.png", "data.old/pic.gif"}},
        {"missing everywhere", {}, "none", "", {"none.jpg", "none.png", "none.gif"}},
        {"an extension without a loader", {"title.png"}, "title.bmp", "", {}},
        {"an unknown extension", {"title.png"}, "title.txt", "", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh folder per row, since a title.jpg left from an earlier row would be found first.
        test::TempFolder folder {"vorn-imagelib-order"};
        std::filesystem::create_directories(folder.path + "data.old");
        for (const std::string& file : row.files)
            folder.Write(file, FakeFile(2, 1, 0xFF000000, 1));
        gLoaderCalls.clear();
        ImageLoadRequest request(folder.path + row.request, false);
        // A leftover value from an earlier use of the request must be cleared, even when nothing
        // is found.
        request.foundPath = "stale";
        std::unique_ptr<ImageLib::Image> image = Load(request);

        std::vector<std::string> expectedCalls;
        for (const std::string& tried : row.tried)
            expectedCalls.push_back(folder.path + tried);
        EXPECT_EQ(gLoaderCalls, expectedCalls);
        EXPECT_TRUE(request.foundPath.empty());
        if (row.found.empty()) {
            EXPECT_EQ(image, nullptr);
        } else {
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->fileName, folder.path + row.found);
        }
        EXPECT_EQ(request.errorText, row.found.empty() ? "Image not found: " + folder.path + row.request : "");
    }
}

TEST_F(ImageLibTest, HeaderOnlyReadsTheSizeAndSkipsTheAlpha)
{
    Write("pic.png", 5, 3, 0xFF000000, 1);
    // Its size differs from the main picture's on purpose: if it were looked at, the mismatch
    // would show up in the error text.
    Write("pic_alpha.png", 9, 9, 0, 1);
    ImageLoadRequest request(temp.path + "pic", false);
    request.alphaPath = temp.path + "pic_alpha";
    request.headerOnly = true;
    std::unique_ptr<ImageLib::Image> image = Load(request);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(image->bits, nullptr);
    EXPECT_EQ(request.errorText, "") << "the alpha image is not even looked at";
    EXPECT_EQ(gLoaderCalls.back(), temp.path + "pic.png");
}

TEST_F(ImageLibTest, SeparateAlphaImages)
{
    enum class Error { None, Mismatch, Missing };
    struct Row {
        const char* name;
        uint32_t alphaWidth;  // 0: no alpha file
        uint32_t alphaHeight;
        bool mainExists;
        int32_t colour;
        Error error;
        uint32_t expectedPixel1;  // of the result, after GetBits
    };
    // Main pixels 0xFF102030 + i; alpha pixels 0x80 + i * 0x01010101, so pixel 1's blue is 0x81.
    const Row rows[] = {
        {"alpha of the same size", 3, 2, true, 0xFFFFFF, Error::None, 0x81102031},
        {"alpha of another size", 2, 2, true, 0xFFFFFF, Error::Mismatch, 0xFF102031},
        {"missing alpha", 0, 0, true, 0xFFFFFF, Error::Missing, 0xFF102031},
        {"alpha alone, coloured", 3, 2, false, 0x12FF0000, Error::None, 0x81FF0000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder folder {"vorn-imagelib-alpha"};
        const std::string mainPath = folder.path + "a.jpg";
        const std::string alphaPath = folder.path + "a_alpha.png";
        if (row.mainExists)
            folder.Write("a.jpg", FakeFile(3, 2, 0xFF102030, 1));
        if (row.alphaWidth != 0)
            folder.Write("a_alpha.png", FakeFile(row.alphaWidth, row.alphaHeight, 0x80, 0x01010101));
        ImageLoadRequest request(mainPath, true);
        request.alphaPath = alphaPath;
        request.colour = row.colour;
        std::unique_ptr<ImageLib::Image> image = Load(request);
        // Not null even for the two error rows: a faulty alpha image does not cost the caller the
        // main picture.
        ASSERT_NE(image, nullptr);

        switch (row.error) {
        case Error::None:
            EXPECT_EQ(request.errorText, "");
            EXPECT_EQ(image->alphaFileName, row.mainExists ? alphaPath : "");
            break;
        case Error::Mismatch:
            EXPECT_EQ(request.errorText, "AlphaImage size mismatch between " + mainPath + " and " + alphaPath);
            EXPECT_EQ(image->alphaFileName, "");
            break;
        case Error::Missing:
            EXPECT_EQ(request.errorText, "Alpha image not found: " + alphaPath);
            break;
        }
        if (!row.mainExists) {
            ASSERT_NE(image->indices, nullptr) << "an alpha-only picture is an index image";
            EXPECT_EQ(image->palette[0x81], 0x81FF0000u);
        }
        // GetBits turns an index picture into 32-bit pixels; before this call the picture made
        // from alpha alone has no bits to read.
        ASSERT_NE(image->GetBits(), nullptr);
        EXPECT_EQ(image->bits[1], row.expectedPixel1);
    }
}

TEST_F(ImageLibTest, GridAlphaRepeatsInEveryCel)
{
    struct Row {
        const char* name;
        int32_t columns;
        int32_t rows;
        uint32_t alphaWidth;
        uint32_t alphaHeight;
        bool fits;
    };
    // The strip is 8 x 2, so four columns and one row need an alpha of 2 x 2, and two by two needs
    // 4 x 1. With three columns 8 / 3 rounds down to 2, which would seem to fit the 2 x 2 alpha,
    // so the remainder has to be checked too.
    const Row rows[] = {
        {"four columns", 4, 1, 2, 2, true},
        {"two by two", 2, 2, 4, 1, true},
        {"cel size differs", 4, 1, 3, 2, false},
        {"width not a multiple", 3, 1, 2, 2, false},
        {"no columns", 0, 2, 2, 2, false},
        {"negative rows", 2, -1, 2, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder folder {"vorn-imagelib-grid"};
        folder.Write("strip.png", FakeFile(8, 2, 0xFF000000, 0));
        folder.Write("cel.png", FakeFile(row.alphaWidth, row.alphaHeight, 0, 1));
        ImageLoadRequest request(folder.path + "strip", false);
        request.alphaPath = folder.path + "cel";
        request.gridColumns = row.columns;
        request.gridRows = row.rows;
        std::unique_ptr<ImageLib::Image> image = Load(request);
        ASSERT_NE(image, nullptr);
        if (!row.fits) {
            EXPECT_EQ(request.errorText, "GridAlphaImage size mismatch between " + folder.path + "strip and " +
                                             folder.path + "cel");
            EXPECT_EQ(image->bits[0], 0xFF000000u);
            // Leaves before the divisions below, which would divide by zero for the row without
            // columns.
            continue;
        }
        EXPECT_EQ(request.errorText, "");
        const int32_t celWidth = 8 / row.columns;
        const int32_t celHeight = 2 / row.rows;
        for (int32_t y = 0; y < 2; ++y) {
            for (int32_t x = 0; x < 8; ++x) {
                // Alpha pixel i has the value i, so the expected alpha is the position within the
                // cel. With four columns, x = 5 and y = 1 give 1 * 2 + 1 = 3, hence the pixel
                // 0x03000000.
                const auto expectedAlpha = static_cast<uint32_t>((y % celHeight) * celWidth + x % celWidth);
                ASSERT_EQ(image->bits[y * 8 + x], expectedAlpha << 24) << "at " << x << "," << y;
            }
        }
    }
}

TEST_F(ImageLibTest, UnderscoreAlphaAndItsNameRetry)
{
    // The alpha for pic may be called pic_ or, while the retry is on, _pic. In both cases the
    // underscore goes on the file name and not on the folder.
    struct Row {
        const char* name;
        const char* alphaFile;
        bool retry;
        bool alphaApplied;
    };
    const Row rows[] = {
        {"name with _ appended", "images/pic_.png", true, true},
        {"_ before the name, retry on", "images/_pic.png", true, true},
        {"_ before the name, retry off", "images/_pic.png", false, false},
        {"no alpha at all", nullptr, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder folder {"vorn-imagelib-underscore"};
        std::filesystem::create_directories(folder.path + "images");
        folder.Write("images/pic.jpg", FakeFile(2, 1, 0xFF00FF00, 0));
        if (row.alphaFile != nullptr)
            folder.Write(row.alphaFile, FakeFile(2, 1, 0x40, 0));
        ImageLib::SetUnderscoreNameRetry(row.retry);
        ImageLoadRequest request(folder.path + "images/pic.jpg", true);
        std::unique_ptr<ImageLib::Image> image = Load(request);
        ASSERT_NE(image, nullptr);
        // The alpha file's pixels are 0x00000040, so its blue byte 0x40 becomes the alpha of the
        // green picture.
        EXPECT_EQ(image->bits[0], row.alphaApplied ? 0x4000FF00u : 0xFF00FF00u);
        EXPECT_EQ(request.errorText, "") << "a missing _ alpha is no error";
    }

    // Without the main picture a header-only request answers the alpha image's size as it is.
    Write("lone_.png", 7, 4, 0, 1);
    ImageLoadRequest headerOnly(temp.path + "lone", true);
    headerOnly.headerOnly = true;
    std::unique_ptr<ImageLib::Image> size = Load(headerOnly);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->width, 7);
    EXPECT_EQ(size->height, 4);
    EXPECT_EQ(size->bits, nullptr);
    EXPECT_EQ(size->indices, nullptr);
}

TEST_F(ImageLibTest, UndecodableFileIsReportedNotReplaced)
{
    // Five bytes, fewer than the 16 FakeLoader needs: the file exists but cannot be decoded, which
    // has to be told apart from a missing one.
    temp.Write("broken.png", "short");
    Write("broken_.png", 2, 2, 0, 1);
    ImageLoadRequest request(temp.path + "broken", true);
    EXPECT_EQ(Load(request), nullptr) << "the _ alpha image must not stand in for a damaged picture";
    // FakeLoader gives no reason of its own, so the general wording in brackets appears; the real
    // readers supply theirs, as a later test shows.
    EXPECT_EQ(request.errorText, "Failed to decode image: " + temp.path + "broken.png (corrupt or not a picture)");

    // A damaged file in an earlier slot does not hide a good one in a later slot.
    temp.Write("two.jpg", "short");
    Write("two.png", 1, 1, 0xFF123456, 0);
    ImageLoadRequest twoRequest(temp.path + "two", false);
    std::unique_ptr<ImageLib::Image> two = Load(twoRequest);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->fileName, temp.path + "two.png");
    EXPECT_EQ(twoRequest.errorText, "");
}

TEST_F(ImageLibTest, FileTableShortcutsAndFileTableOnly)
{
    const std::string listed = Write("listed.png", 4, 4, 0xFF000000, 0);
    const std::string unlisted = Write("unlisted.png", 4, 4, 0xFF000000, 0);
    const std::string damaged = temp.Write("damaged.png", "bad");
    // The keys are full paths. The listed 640 x 480 differs from the 4 x 4 in the file, and
    // huge.png has an entry but was never written, so a correct answer about it can only come from
    // the table.
    OpenTable({{listed, {640, 480}}, {damaged, {32, 16}}, {temp.path + "huge.png", {20000, 10}}});

    // Header-only: the table's size, no decoding.
    ImageLoadRequest header(temp.path + "listed", false);
    header.headerOnly = true;
    gLoaderCalls.clear();
    std::unique_ptr<ImageLib::Image> size = Load(header);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->width, 640);
    EXPECT_EQ(size->height, 480);
    EXPECT_EQ(size->fileName, listed);
    EXPECT_TRUE(gLoaderCalls.empty());

    // A listed file is decoded from its bytes.
    ImageLoadRequest full(listed, false);
    std::unique_ptr<ImageLib::Image> image = Load(full);
    ASSERT_NE(image, nullptr);
    // The decoded size counts here, not the 640 from the table.
    EXPECT_EQ(image->width, 4);

    // Unlisted: not looked for on disk while the option is on.
    ImageLoadRequest missing(unlisted, false);
    gLoaderCalls.clear();
    EXPECT_EQ(Load(missing), nullptr);
    EXPECT_TRUE(gLoaderCalls.empty());
    ImageLib::SetFileTableOnly(false);
    // The same request now succeeds, which shows that the option, and not the file, was the reason
    // for the failure before.
    EXPECT_NE(Load(missing), nullptr);
    ImageLib::SetFileTableOnly(true);

    // Listed but undecodable: an error, not a transparent placeholder that counts as loaded.
    ImageLoadRequest broken(damaged, false);
    EXPECT_EQ(Load(broken), nullptr);
    EXPECT_EQ(broken.errorText, "Failed to decode image: " + damaged + " (corrupt or not a picture)");

    // A listed size beyond the limits is refused like a header's.
    ImageLoadRequest huge(temp.path + "huge.png", false);
    huge.headerOnly = true;
    EXPECT_EQ(Load(huge), nullptr);
    EXPECT_EQ(huge.errorText, "Image too large: " + temp.path + "huge.png (20000 x 10 pixels)");
}

TEST(ImageLibImage, SizeLimits)
{
    struct Row {
        int64_t width;
        int64_t height;
        bool allowed;
    };
    // A side may be at most 16384 and the pixels at 4 bytes each at most 256 MiB, so 16385 x 1
    // fails on its side and 16384 x 4097 on its bytes. Two negative sides have a positive product,
    // and the huge values would overflow a 64-bit byte count, so the sides must be checked before
    // multiplying.
    const Row rows[] = {
        {1, 1, true},
        {0, 1, false},
        {1, 0, false},
        {-1, -1, false},
        {16384, 4096, true},  // 256 MiB exactly
        {16384, 4097, false},
        {4096, 16384, true},
        {16385, 1, false},
        {1, 16385, false},
        {8192, 8192, true},
        {8193, 8192, false},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), false},
        {std::numeric_limits<int64_t>::max(), 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        EXPECT_EQ(ImageLib::IsImageSizeAllowed(row.width, row.height), row.allowed);
    }

    ImageLib::Image image(2, 2, false);
    ASSERT_NE(image.bits, nullptr);
    // Create is called on an image that already has pixels: a refusal must drop those as well, not
    // leave old pixels behind with a size of 0.
    EXPECT_FALSE(image.Create(16384, 4097, true));
    EXPECT_EQ(image.bits, nullptr) << "a refused size leaves an empty image";
    EXPECT_EQ(image.indices, nullptr);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    ImageLib::Image refused(-3, 5, false);
    EXPECT_EQ(refused.bits, nullptr);
}

TEST(ImageLibImage, IndexFormConvertsAndMakeAlphaOnly)
{
    ImageLib::Image image(3, 1, true);
    ASSERT_NE(image.indices, nullptr);
    // Fills the palette with one colour, so bits[0] is known whatever index that pixel holds;
    // entry 7 is then changed for pixel 1.
    image.FillPalette(0xFF000000);
    image.palette[7] = 0x11223344;
    image.indices[1] = 7;
    // The conversion replaces the index form: afterwards indices and palette are gone and must not
    // be used.
    uint32_t* bits = image.GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[0], 0xFF000000u);
    EXPECT_EQ(bits[1], 0x11223344u);
    EXPECT_EQ(image.indices, nullptr);
    EXPECT_EQ(image.palette, nullptr);

    // ARGB alpha image: indices from the blue byte, palette of alpha ramps in one colour.
    image.bits[0] = 0x000000FF;
    image.bits[1] = 0xFFFFFF80;
    image.bits[2] = 0x12345600;
    // The top byte 0xAA of the colour is ignored: entry 0x80 becomes 0x8000FF00, alpha from its
    // index and colour from the argument. The alpha bytes of the source pixels, 0x00, 0xFF and
    // 0x12, play no part.
    ASSERT_TRUE(image.MakeAlphaOnly(static_cast<int32_t>(0xAA00FF00)));
    EXPECT_EQ(image.bits, nullptr);
    ASSERT_NE(image.indices, nullptr);
    EXPECT_EQ(image.indices[0], 0xFF);
    EXPECT_EQ(image.indices[1], 0x80);
    EXPECT_EQ(image.indices[2], 0x00);
    EXPECT_EQ(image.palette[0x80], 0x8000FF00u);

    // Index alpha image: indices kept, each entry's blue byte becomes its alpha.
    image.palette[5] = 0xFF000042;
    ASSERT_TRUE(image.MakeAlphaOnly(0x0000FF));
    EXPECT_EQ(image.palette[5], 0x420000FFu);

    // Has the same 4 x 4 size as the target below, so the refusal there is due to the missing
    // pixels and not to a mismatch.
    ImageLib::Image sizeOnly(nullptr, 4, 4, false);
    EXPECT_FALSE(sizeOnly.MakeAlphaOnly(0));
    ImageLib::Image target(4, 4, false);
    EXPECT_FALSE(target.ApplyAlphaImage(sizeOnly)) << "an alpha image without pixels does not fit";
}

TEST(ImageLoadRequestTest, TakeAlphaPath)
{
    // With a main picture, the alpha path is dropped and the request asks for the header only.
    // Without one, the alpha path moves into the main path. In both cases alphaPath ends empty.
    ImageLoadRequest withPath("pic", true);
    withPath.alphaPath = "pic_a";
    withPath.TakeAlphaPath();
    EXPECT_TRUE(withPath.headerOnly);
    EXPECT_EQ(withPath.path, "pic");
    EXPECT_EQ(withPath.alphaPath, "");

    ImageLoadRequest alphaOnly("", true);
    alphaOnly.alphaPath = "pic_a";
    alphaOnly.TakeAlphaPath();
    EXPECT_EQ(alphaOnly.path, "pic_a");
    EXPECT_EQ(alphaOnly.alphaPath, "");
}

// Through the real readers: a PNG written by our writer, with an "_" alpha PNG beside it.
TEST_F(ImageLibTest, RealPngWithUnderscoreAlpha)
{
    ImageLib::InstallLoaders();
    ImageLib::Image picture(3, 2, false);
    ImageLib::Image alpha(3, 2, false);
    for (uint32_t i = 0; i < 6; ++i) {
        picture.bits[i] = 0xFF000000u | (i * 0x00102030u);
        alpha.bits[i] = 0xFF000000u | (i * 40u) * 0x010101u;
    }
    ASSERT_TRUE(ImageLib::WritePNG(temp.path + "real.png", picture));
    ASSERT_TRUE(ImageLib::WritePNG(temp.path + "real_.png", alpha));

    ImageLoadRequest request(temp.path + "real", true);
    std::unique_ptr<ImageLib::Image> image = Load(request);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(request.errorText, "");
    EXPECT_EQ(image->fileName, temp.path + "real.png");
    ASSERT_NE(image->GetBits(), nullptr);
    // For i = 2 the picture pixel is 0xFF204060 and the alpha grey 80, or 0x50, so the result is
    // 0x50204060. The largest values, 5 * 0x30 = 240 and 5 * 40 = 200, still fit in a byte, so no
    // channel carries into the next.
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(image->bits[i], ((i * 40u) << 24) | (i * 0x00102030u)) << "pixel " << i;
}

// Lowers the limit on the size of files this process writes, as a full disk would stop a write,
// and ignores SIGXFSZ meanwhile so that the write fails with an error instead of ending the process.
class FileSizeLimitScope {
public:
    explicit FileSizeLimitScope(rlim_t bytes)
    {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit lowered = previous;
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
        // limit again without special rights.
        lowered.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimitScope()
    {
        // The limit goes back before the handler: in the other order a write in between could
        // still raise the signal and end the process.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    // A copy would restore the old limit a second time, at the end of its own life.
    FileSizeLimitScope(const FileSizeLimitScope&) = delete;
    FileSizeLimitScope& operator=(const FileSizeLimitScope&) = delete;

private:
    rlimit previous {};
    void (*previousHandler)(int) = SIG_DFL;
};

// The PNG chunk checksum (CRC-32, polynomial 0xEDB88320, as the PNG format defines it).
uint32_t PngCrc(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The cast matters where char is signed: a byte of 0x89 would otherwise be extended to
        // 0xFFFFFF89 and disturb the upper bits.
        crc ^= static_cast<uint8_t>(byte);
        // Works from the lowest bit up. 0 - (crc & 1) is all ones when that bit is set and 0
        // otherwise, so the polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// Highest byte first, as PNG stores its numbers: 13 becomes 00 00 00 0D. The character list keeps
// zero bytes, so the result is four bytes long for every value.
std::string BigEndian32(uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// A PNG signature, the header chunk and the start of a data chunk: enough for the reader to learn
// the size, never enough to decode.
std::string PngHeaderOnly(uint32_t width, uint32_t height)
{
    // width, height, bit depth 8, colour type 6 (RGBA), compression, filter, interlace
    const std::string body = "IHDR" + BigEndian32(width) + BigEndian32(height) + std::string("\x08\x06\0\0\0", 5);
    // 13 is the header's data without the letters IHDR: two sizes of 4 bytes and five single
    // bytes. The checksum does include the letters. The data chunk announces one byte and the file
    // ends before it.
    return std::string("\x89PNG\r\n\x1A\n", 8) + BigEndian32(13) + body + BigEndian32(PngCrc(body)) +
           BigEndian32(1) + "IDAT";
}

TEST_F(ImageLibTest, EveryFailureSaysWhichFileAndWhy)
{
    ImageLib::InstallLoaders();
    struct Row {
        const char* name;
        const char* file;     // written with the contents below; null: nothing written
        std::string contents;
        const char* request;
        std::string expected; // the file's path is put in front of the first "%"
    };
    // Rows share one folder, so their file names have to differ. 16384 x 16384 keeps both sides
    // within the limit but needs 1 GiB, so the total is what fails, and the text must give the
    // size from the header. The three JPEG bytes start a file and then stop.
    const Row rows[] = {
        {"not found", nullptr, "", "absent", "Image not found: %absent"},
        {"corrupt", "junk.png", "not a picture at all", "junk", "Failed to decode image: %junk.png (Not a PNG file)"},
        {"too large", "huge.png", PngHeaderOnly(16384, 16384), "huge",
         "Failed to decode image: %huge.png (too large: 16384 x 16384 pixels)"},
        {"truncated jpeg", "cut.jpg", std::string("\xFF\xD8\xFF", 3), "cut.jpg",
         "Failed to decode image: %cut.jpg ("},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.file != nullptr)
            temp.Write(row.file, row.contents);
        ImageLoadRequest request(temp.path + row.request, false);
        EXPECT_EQ(Load(request), nullptr);
        std::string expected = row.expected;
        expected.replace(expected.find('%'), 1, temp.path);
        // An expected text ending in an open bracket is only a beginning: the rest of the message
        // is not compared.
        if (expected.back() == '(') {
            // libjpeg words the reason itself: the file and a reason must be there.
            EXPECT_EQ(request.errorText.substr(0, expected.size()), expected);
            // More than one further character, so that a closing bracket alone does not pass for a
            // reason.
            EXPECT_GT(request.errorText.size(), expected.size() + 1);
        } else {
            EXPECT_EQ(request.errorText, expected);
        }
    }
}

// No file can be opened while it lasts, whatever the rights of the user.
class NoFileDescriptorsScope {
public:
    NoFileDescriptorsScope()
    {
        EXPECT_EQ(getrlimit(RLIMIT_NOFILE, &previous), 0);
        rlimit lowered = previous;
        // Descriptors already open keep working; each new one fails with the error "Too many open
        // files". This holds for the whole process, test framework included, so the scope should
        // cover only the call under test.
        lowered.rlim_cur = 0;
        EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    }
    // The hard limit was left alone, so an ordinary user may go back to the old value.
    ~NoFileDescriptorsScope() { setrlimit(RLIMIT_NOFILE, &previous); }
    NoFileDescriptorsScope(const NoFileDescriptorsScope&) = delete;
    NoFileDescriptorsScope& operator=(const NoFileDescriptorsScope&) = delete;

private:
    rlimit previous {};
};

// A file that exists but cannot be opened is refused with the reason. File modes would not stop
// the superuser, who runs the tests on the build machines: a folder and a process out of file
// descriptors stop everyone.
TEST_F(ImageLibTest, AFileThatCannotBeOpenedIsReportedAsRefused)
{
    struct Row {
        const char* name;
        bool folder; // a folder in place of the file, else a good picture file
        bool noDescriptors;
        // The system's own wording for the error, which the message has to pass on in brackets.
        const char* reason;
    };
    const Row rows[] = {
        { "a folder in place of the file", true, false, "Is a directory" },
        { "no file descriptor left", false, true, "Too many open files" },
    };
    ImageLib::InstallLoaders();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder folder("vorn-refused");
        const std::string path = folder.path + "picture.png";
        if (row.folder) {
            ASSERT_TRUE(std::filesystem::create_directory(path));
        } else {
            ImageLib::Image picture(1, 1, false);
            picture.bits[0] = 0xFF102030u;
            ASSERT_TRUE(ImageLib::WritePNG(path, picture));
        }
        ImageLoadRequest request(folder.path + "picture", false);
        std::unique_ptr<ImageLib::Image> image;
        {
            // The optional creates the limit only for the row that needs it, and the block ends it
            // right after the load, before the checks and before the temporary folder is removed.
            std::optional<NoFileDescriptorsScope> limit;
            if (row.noDescriptors)
                limit.emplace();
            image = Load(request);
        }
        EXPECT_EQ(image, nullptr);
        // Names the file with its extension although the request had none, and says refused rather
        // than not found, because the file does exist.
        EXPECT_EQ(request.errorText, "Image file refused: " + path + " (" + row.reason + ")");
    }
}

TEST(ImageLibWriters, AFailedWriteKeepsThePreviousPicture)
{
    struct Row {
        const char* name;
        bool (*write)(const std::string& path, ImageLib::Image& image);
        const char* extension;
    };
    static const Row rows[] = {
        { "PNG", ImageLib::WritePNG, ".png" },
        { "JPEG", ImageLib::WriteJPEG, ".jpg" },
    };
    ImageLib::Image previous(4, 4, false);
    // A single colour compresses well, so this picture stays under the 1024 bytes allowed later.
    std::fill(previous.bits, previous.bits + 16, 0xFF204060u);
    // Noise, so that the new picture's file is well past the limit in either format.
    ImageLib::Image next(64, 64, false);
    // The product wraps at 32 bits and the shift keeps its upper 24, so the colour never reaches
    // the alpha byte. The picture has 12288 bytes of colour that hardly compress.
    for (uint32_t i = 0; i < 64 * 64; ++i)
        next.bits[i] = 0xFF000000u | (i * 2654435761u >> 8);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder folder("vorn-writer");
        const std::string path = folder.path + "picture" + row.extension;
        ASSERT_TRUE(row.write(path, previous));
        const std::string before = test::ReadFile(path);
        // Makes sure that the limit stops the new picture because of its content: the previous one
        // would have fitted.
        ASSERT_LT(before.size(), 1024u);
        {
            // Ends with this block, so the reading and the second write below run under the normal
            // limit.
            const FileSizeLimitScope limit(1024);
            EXPECT_FALSE(row.write(path, next));
        }
        // A writer that opened the target directly would have emptied or cut it by now; the old
        // bytes must be untouched.
        EXPECT_EQ(test::ReadFile(path), before);
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
            EXPECT_EQ(entry.path().filename().string(), "picture" + std::string(row.extension))
                << "no temporary file is left";
            ++files;
        }
        EXPECT_EQ(files, 1);

        // The same write without the limit replaces the file.
        EXPECT_TRUE(row.write(path, next));
        // Shows that the failure above came from the limit and that this picture can be written to
        // the same path.
        EXPECT_NE(test::ReadFile(path), before);
    }
}

} // namespace
} // namespace Vorn
