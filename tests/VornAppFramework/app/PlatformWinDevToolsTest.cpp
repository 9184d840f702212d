/*
 * Checks what the desktop platform writes for developers: numbered screenshots, the image dump,
 * the video statistics text and the text reports. The base fixture builds a 64 x 48 application,
 * initialises its platform and points the global user data folder at a temporary folder; the tests
 * then call the platform and compare the files or text with values worked out from images they
 * made themselves. A derived fixture also redirects the default data folder through the
 * environment and repeats the outputs with no usable folder, a failing write and a FIFO in the
 * file's place. A screenshot needs InitDisplay first, while the dump and the statistics also work
 * without a display.
 */
#include "VornAppFramework/app/PlatformWin.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/display/X3DRecordingDevice.h"
#include "VornAppFramework/display/X3DTextureData.h"
#include "VornAppFramework/devtools/LeakReport.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/events/Events.h"
#include "host/fs/Fs.h"
#include "host/window/Window.h"
#include "tests/support/TestFolders.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::ReadFile;

using test::Lines;

// The desktop platform of an application whose user data folder is a fresh folder.
class PlatformWinDevTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.companyName = "VornTest";
        // The process id keeps test processes running at the same time from sharing a product
        // name, and with it the folders derived from that name.
        app.productName = "PlatformWinDevToolsTest" + std::to_string(::getpid());
        app.useAppDataFolder = false;
        app.width = 64;
        app.height = 48;
        app.platform = std::make_unique<PlatformWin>(&app);
        // Borrowed: app.platform stays the owner, so this pointer is good only as long as app
        // keeps that platform.
        platform = static_cast<PlatformWin*>(app.platform.get());
        platform->Init();
        // The user data folder is global state. It is read after Init, so TearDown puts back the
        // value that stood once the platform was initialised.
        previousFolder = GetAppDataFolder();
        SetAppDataFolder(folder.path);
    }
    void TearDown() override
    {
        // Runs while app and the work area override are still alive, since members are destroyed
        // only after TearDown.
        platform->DestroyWindow();
        SetAppDataFolder(previousFolder);
    }

    // Declared before app, so the fixed 1280 x 1024 work area is in force before the application
    // is built and is lifted only after it is gone.
    host::WorkAreaOverrideScope workArea = host::OverrideWorkArea(host::WindowRect { 0, 0, 1280, 1024 });
    VornAppBase app;
    PlatformWin* platform = nullptr;
    test::TempFolder folder { "vorn-devtools" };
    std::string previousFolder;
};

TEST_F(PlatformWinDevTools, ScreenshotNumbersFollowTheHighestImageNumber)
{
    struct Row {
        const char* name;
        std::vector<std::string> files;
        // 0 when no file name counts, which makes the first screenshot image1.png.
        int32_t highest;
    };
    // The second row holds the traps: image12.jpg has the higher number but the wrong extension,
    // imagex.png has no number, and 10 must beat 3 as a number although "image10.png" sorts before
    // "image3.png" as text.
    const Row rows[] = {
        { "none", {}, 0 },
        { "image3 and image10 among others", { "image3.png", "image10.png", "other.png", "image12.jpg", "imagex.png" }, 10 },
        { "one", { "image1.png" }, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new folder for each row, so that files of an earlier row cannot raise the number
        // found.
        test::TempFolder shots("vorn-shots");
        for (const std::string& name : row.files)
            shots.Write(name, "x");
        EXPECT_EQ(HighestScreenshotNumber(shots.path), row.highest);
    }
}

TEST_F(PlatformWinDevTools, CtrlScreenshotIsThePresentedFrameAsTheNextNumberedPng)
{
    // 0 means success; without a display there would be no screen image to draw on.
    ASSERT_EQ(platform->InitDisplay(true), 0);
    Image* screen = app.display->GetScreenImage();
    ASSERT_NE(screen, nullptr);
    Graphics g(screen);
    g.SetColor(Color(0xFF2040C0u));
    g.FillRect(0, 0, 64, 48);
    // A second colour in part of the frame, so that an image of one flat colour could not pass for
    // the right one.
    g.SetColor(Color(0xFFE0A020u));
    g.FillRect(8, 4, 20, 10);
    ASSERT_TRUE(platform->RedrawDisplay(nullptr));

    // Without Ctrl nothing is written.
    platform->TakeScreenshot();
    EXPECT_FALSE(std::filesystem::exists(folder.path + "_screenshots"));

    // The highest number here is 10, so the next shot must be image11.png; the gap between 3 and
    // 10 is not filled, and other.png does not count.
    std::filesystem::create_directory(folder.path + "_screenshots");
    folder.Write("_screenshots/image3.png", "x");
    folder.Write("_screenshots/image10.png", "x");
    folder.Write("_screenshots/other.png", "x");
    // 0x11 is the virtual key code of Ctrl, set directly in the key table instead of sending a key
    // event.
    app.widgetManager->keyDown[0x11] = true;
    platform->TakeScreenshot();
    const std::string shot = folder.path + "_screenshots/image11.png";
    ASSERT_TRUE(std::filesystem::exists(shot));

    ImageLoadRequest request(shot, false);
    std::unique_ptr<ImageLib::Image> decoded(ImageLib::LoadPNG(shot, request));
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(decoded->width, 64);
    ASSERT_EQ(decoded->height, 48);
    // The file holds the frame as the display presented it, pixel for pixel.
    auto* presented = dynamic_cast<MemoryImage*>(screen);
    ASSERT_NE(presented, nullptr);
    const uint32_t* expected = presented->GetBits();
    const uint32_t* pixels = decoded->GetBits();
    // The mask drops the top byte, so only red, green and blue are compared and a difference in
    // alpha does not matter.
    for (int i = 0; i < 64 * 48; ++i)
        ASSERT_EQ(pixels[i] & 0xFFFFFFu, expected[i] & 0xFFFFFFu) << "pixel " << i % 64 << "," << i / 64;
    // Pixel (9, 5) lies in the second rectangle, which covers x 8 to 27 and y 4 to 13, and pixel 0
    // lies in the background. Their difference shows that the comparison above was not between two
    // blank images.
    EXPECT_NE(pixels[5 * 64 + 9], pixels[0]);
}

// Images named, sized and given forms by the test; the totals of the dump rows follow.
struct TestImages {
    explicit TestImages(VornAppBase& app)
    {
        // 8 x 4, bits: 128 bytes.
        first = Make(app, 8, 4, "images/first");
        // Equal total: the two keep the image set's order.
        second = Make(app, 4, 8, "images/second, \"quoted\"");
        // 16 x 16 with a palette and native bits: 1,024 + 256 indices + 1,024 native.
        paletted = std::make_unique<MemoryImage>(&app);
        // Each of the 256 pixels is a one-byte index, and the 256 palette entries take 4 bytes
        // each: 256 + 1,024 = 1,280 bytes.
        paletted->SetPaletteData(std::vector<uint8_t>(256, 2), 16, 16, std::vector<uint32_t>(256, 0xFF102030u));
        // Four elements are enough to make the native form present. The 1,024 bytes expected for
        // it are 16 x 16 x 4, which follows from the image's dimensions.
        paletted->nativeBits.assign(4, 0);
        // No requested path.
        program = Make(app, 2, 2, "");
    }
    // Makes an image of one opaque colour that takes w x h x 4 bytes, so the callers choose its
    // total through its size: 2 x 2 gives 16.
    static std::unique_ptr<MemoryImage> Make(VornAppBase& app, int w, int h, const std::string& path)
    {
        auto image = std::make_unique<MemoryImage>(&app);
        image->Create(w, h);
        std::fill(image->GetBits(), image->GetBits() + w * h, 0xFF336699u);
        // The pixels were written through the raw pointer, so the image has to be told of the
        // change afterwards.
        image->BitsChanged();
        image->requestedPath = path;
        return image;
    }

    // The images are built with a pointer to the application and must not outlive it; as locals of
    // a test body they go before the fixture's app does.
    std::unique_ptr<MemoryImage> first;
    std::unique_ptr<MemoryImage> second;
    std::unique_ptr<MemoryImage> paletted;
    std::unique_ptr<MemoryImage> program;
};

TEST_F(PlatformWinDevTools, ImageMemoryFormsOfAPalettedImageWithNativeBits)
{
    TestImages images(app);
    const ImageMemoryForms forms = ImageMemoryForms::Of(*images.paletted);
    // Indices and palette are counted together as one form, apart from the native bits.
    EXPECT_EQ(forms.palettized, 256 + 1024);
    EXPECT_EQ(forms.nativeAlpha, 1024);
    EXPECT_EQ(forms.surface, 0);
    EXPECT_EQ(forms.texture, 0);
    const ImageMemoryForms plain = ImageMemoryForms::Of(*images.first);
    EXPECT_EQ(plain.bits, 128);
    // With no other form present the total is the bits alone, 8 x 4 x 4.
    EXPECT_EQ(plain.Total(), 128);
}

TEST_F(PlatformWinDevTools, DumpWritesItsListsLargestFirstWithItsPictures)
{
    TestImages images(app);
    const int64_t palettedTotal = ImageMemoryForms::Of(*images.paletted).Total();
    // Precondition for the order checked below: the paletted image has to outweigh the two images
    // of 128 bytes to come first.
    ASSERT_GT(palettedTotal, 128);
    platform->DumpImages();
    const std::string dump = folder.path + "_dump/";

    const std::vector<std::string> csv = Lines(ReadFile(dump + "imagelist.csv"));
    // The heading and one line for each of the four images.
    ASSERT_EQ(csv.size(), 5u);
    EXPECT_EQ(csv[0], "Path,Size,Width,Height,Palette");
    // The paletted image keeps indices and palette only: 256 + 1,024 bytes.
    EXPECT_EQ(csv[1], "\"Program Image\",1280,16,16,");
    const std::string firstLine = "\"images/first\",128,8,4,";
    // Inside a quoted CSV field a quote is doubled, and the comma needs no further escape.
    const std::string secondLine = "\"images/second, \"\"quoted\"\"\",128,4,8,";
    // Both images take 128 bytes, so size does not decide between them and their addresses do.
    // These differ from run to run, hence the two accepted orders; std::less gives a valid order
    // even for pointers to unrelated objects.
    const bool firstInSetOrder = std::less<MemoryImage*>()(images.first.get(), images.second.get());
    EXPECT_EQ(csv[2], firstInSetOrder ? firstLine : secondLine);
    EXPECT_EQ(csv[3], firstInSetOrder ? secondLine : firstLine);
    EXPECT_EQ(csv[4], "\"Program Image\",16,2,2,");

    const std::string html = ReadFile(dump + "imagelist.html");
    // rfind with position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(html.rfind("<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>", 0), 0u);
    // Pictures are numbered from 0 in list order: 0000 is the paletted image and 0001 the first of
    // the two equal ones. An &nbsp; cell stands for a form the image does not have.
    EXPECT_NE(html.find("<TD><A HREF=img0001.png><IMG SRC=thumb0001.jpg WIDTH=64 HEIGHT=64></A></TD>\n"
                        "<TD ALIGN=RIGHT>" + std::string(firstInSetOrder ? "8 x 4" : "4 x 8") + "<BR>128 bytes</TD>\n"
                        "<TD>mBits<BR>128</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"),
              std::string::npos);
    // The page shows the native form that the 1,280 bytes in the CSV list leave out.
    EXPECT_NE(html.find("<TD>NativeAlpha<BR>1,024</TD>\n"), std::string::npos);
    // The image without a requested path has an empty path cell: the last cell of its row.
    EXPECT_NE(html.find("<TD>&nbsp;</TD>\n</TR>\n<TR>\n<TD>Totals</TD>\n"), std::string::npos);
    const std::string end = "</TABLE></CENTER></BODY></HTML>";
    // Guards the subtraction below, which would wrap around for a page shorter than its expected
    // end.
    ASSERT_GE(html.size(), end.size());
    EXPECT_EQ(html.substr(html.size() - end.size()), end);

    for (int i = 0; i < 4; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "img%04d.png", i);
        EXPECT_TRUE(std::filesystem::exists(dump + name)) << name;
        std::snprintf(name, sizeof name, "thumb%04d.jpg", i);
        EXPECT_TRUE(std::filesystem::exists(dump + name)) << name;
    }
    const std::string firstPng = dump + "img0001.png";
    ImageLoadRequest request(firstPng, false);
    std::unique_ptr<ImageLib::Image> decoded(ImageLib::LoadPNG(firstPng, request));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width, firstInSetOrder ? 8 : 4);
    EXPECT_EQ(decoded->height, firstInSetOrder ? 4 : 8);
    // Alpha is compared too here, unlike in the screenshot test: the dumped picture keeps the fill
    // colour in full.
    EXPECT_EQ(decoded->GetBits()[0], 0xFF336699u);
}

TEST_F(PlatformWinDevTools, DumpEmptiesItsFolderWithoutFollowingALinkIntoAnother)
{
    test::TempFolder outside("vorn-outside");
    const std::string kept = outside.Write("keep.txt", "kept");
    std::filesystem::create_directory(folder.path + "_dump");
    folder.Write("_dump/old.png", "old");
    // A link to a folder inside the dump folder: a clean-up that went through it would delete
    // keep.txt.
    std::filesystem::create_directory_symlink(outside.path, folder.path + "_dump/link");
    platform->DumpImages();
    EXPECT_FALSE(std::filesystem::exists(folder.path + "_dump/old.png"));
    // is_symlink looks at the link itself, whereas exists would follow it to its target.
    EXPECT_FALSE(std::filesystem::is_symlink(folder.path + "_dump/link"));
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_TRUE(std::filesystem::exists(folder.path + "_dump/imagelist.csv"));
}

TEST_F(PlatformWinDevTools, VideoStatsListEveryTextureFormatEvenWithoutTextures)
{
    TestImages images(app);
    const std::vector<std::string> lines = Lines(platform->VideoStatsText());
    // Needed before the last four lines are taken, as going back past the beginning would be
    // undefined.
    ASSERT_GE(lines.size(), 4u);
    // The expected lines keep their \r, because the text has Windows line ends and is split at the
    // \n.
    EXPECT_EQ(lines[0], "3D-Mode is Off (3D is Unsupported on this system)\r");
    const std::vector<std::string> tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string> { "A8R8G8B8: 0 - 0 KB\r", "A4R4G4B4: 0 - 0 KB\r", "R5G6B5: 0 - 0 KB\r",
                                               "Palette8: 0 - 0 KB\r" }));
    // Taken from the image set itself, so the test does not depend on how many images exist
    // besides its own.
    const std::string count = "Num Images: " + std::to_string(app.imageSet.size()) + "\r";
    EXPECT_NE(std::find(lines.begin(), lines.end(), count), lines.end());
}

TEST_F(PlatformWinDevTools, VideoStatsListTheSwitchesOfTheCommonHardwareRenderer)
{
    auto display = std::make_unique<DDInterface>(&app, 0);
    auto* device = new X3DRecordingDevice(64, 64);
    // The renderer the display made for itself, when the platform found Direct3D 7, gives way.
    delete display->renderer;
    display->renderer = device; // the display owns it
    device->SharedTextures = true;
    device->LagPrevent = false;
    // Only lent to the platform; the unique_ptr remains the owner.
    platform->display = display.get();
    const std::vector<std::string> lines = Lines(platform->VideoStatsText());
    // Taken back before display is destroyed, or TearDown would work on a dangling pointer.
    // Assertions that can return early belong after this line.
    platform->display = nullptr;
    // The last two values are read from the globals, because they depend on the system.
    // NonPow2Capable is the inverse of Pow2TexturesRequired.
    const std::vector<std::string> switches { "SharedTextures (alt-shift): on\r", "DrawPrimAccum (alt): on\r",
                                              "LagPrevent (control-alt): off\r",
                                              std::string("AllowNonPow2 (control-alt-shift): ")
                                                  + (AllowNonPow2 ? "on" : "off") + "\r",
                                              std::string("NonPow2Capable: ") + (Pow2TexturesRequired ? "no" : "yes")
                                                  + "\r" };
    const auto first = std::find(lines.begin(), lines.end(), switches[0]);
    ASSERT_NE(first, lines.end());
    // Makes sure that first + 5 stays within the lines.
    ASSERT_GE(lines.end() - first, 5);
    EXPECT_EQ(std::vector<std::string>(first, first + 5), switches);
}

// The developer outputs, with a working folder and a user data folder of the test's own.
class DeveloperOutputs : public PlatformWinDevTools {
protected:
    void SetUp() override
    {
        // Comes first, because the path below is built from the company and product names it sets.
        PlatformWinDevTools::SetUp();
        std::filesystem::create_directory(places.path + "work");
        // The default user data folder: company and product below XDG_DATA_HOME, which dataHome
        // points at places/home.
        userData = places.path + "home/" + app.companyName + "/" + app.productName + "/";
    }

    struct Output {
        const char* name;
        std::string file;    // below the output folder
        const char* begins;  // what the written file begins with
        const char* keptByFailedWrite; // the file's contents after a write that failed: "" for none
        std::function<void()> write;
    };

    // The text reports, and the image dump's two lists (the dump empties its folder first).
    std::vector<Output> Reports()
    {
        return {
            { "image memory report", "_pal.txt", "Pal Mem: ", "old", [this] { app.DumpImageMemory(); } },
            { "leak report", "mem_leaks.txt", "Memory Leak Report for ", "old",
              [] {
                  // Static, so that the address entered in the table stays valid. The entry is
                  // added anew on each call and cleared afterwards, since the tests write this
                  // report more than once.
                  static const int leaked = 0;
                  LeakTableAdd(&leaked, 4, "Station.cpp", 12);
                  ReportLeaks();
                  LeakTableClear();
              } },
            { "image dump, page", "_dump/imagelist.html", "<HTML>", "", [this] { platform->DumpImages(); } },
            { "image dump, list", "_dump/imagelist.csv", "Path,Size,", "", [this] { platform->DumpImages(); } },
        };
    }

    test::TempFolder places { "vorn-outputs" };
    // Declared after places, whose path it uses. Both exist before SetUp runs, so the platform is
    // initialised with the changed environment.
    test::ScopedEnvironment dataHome { "XDG_DATA_HOME", places.path + "home" };
    std::string userData;
};

TEST_F(DeveloperOutputs, GoToTheUserDataFolderAndNeverToTheWorkingFolder)
{
    ASSERT_EQ(platform->InitDisplay(true), 0);
    std::vector<Output> outputs = Reports();
    // Not among the reports, as it needs a display and Ctrl held. An empty folder makes it
    // image1.png.
    outputs.push_back({ "screenshot", "_screenshots/image1.png", "\x89PNG", "", [this] {
                           app.widgetManager->keyDown[host::VK_CONTROL] = true;
                           platform->TakeScreenshot();
                       } });
    const test::WorkingFolderScope inWork(places.path + "work");
    // Before the application has set its folder, or when it keeps none.
    SetAppDataFolder("");
    for (const Output& output : outputs) {
        SCOPED_TRACE(output.name);
        output.write();
        EXPECT_EQ(test::ReadFile(userData + output.file).rfind(output.begins, 0), 0u);
        // Removed so that the next check can tell whether the second write created it again.
        std::filesystem::remove_all(userData);
        {
            const test::NoUserDataFolderScope noUserData;
            output.write();
        }
        EXPECT_FALSE(std::filesystem::exists(userData)) << "without a user data folder nothing is written";
        // Checked after both writes, so neither may have fallen back to a relative path.
        EXPECT_EQ(test::FolderNames(places.path + "work"), std::vector<std::string> {});
    }
}

// A report replaces its file as a whole. A full disk leaves what was there; a FIFO in the file's
// place is replaced, never written into (its reading end is held open here, so that a writer that
// opened it would not wait for ever).
TEST_F(DeveloperOutputs, ReportsReplaceTheirFilesAsAWhole)
{
    for (const Output& output : Reports()) {
        SCOPED_TRACE(output.name);
        const std::filesystem::path path = folder.path + output.file;
        std::filesystem::create_directories(path.parent_path());
        folder.Write(output.file, "old");
        {
            host::WriteFailures failures;
            // Failures are chosen by bare file name, so the dump's other files can still be
            // written.
            failures.failingNames.insert(path.filename().string());
            const auto failing = host::InstallWriteFailures(failures);
            output.write();
            // Proves that the write was tried; otherwise a report that did nothing would also
            // leave "old" in place.
            EXPECT_NE(std::find(failures.attempts.begin(), failures.attempts.end(), path.string()),
                      failures.attempts.end());
        }
        EXPECT_EQ(test::ReadFile(path.string()), output.keptByFailedWrite);

        // mkfifo needs the name to be free. After a failed dump there may be no file left, which
        // remove accepts.
        std::filesystem::remove(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        // O_NONBLOCK lets the reading end open at once, although there is no writer yet.
        const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        output.write();
        close(reader);
        // Read only once replaced: reading a FIFO would wait for a writer.
        const bool replaced = std::filesystem::is_regular_file(std::filesystem::symlink_status(path));
        // Not an assertion that returns, so the remaining reports are still checked.
        EXPECT_TRUE(replaced);
        if (replaced) {
            EXPECT_EQ(test::ReadFile(path.string()).rfind(output.begins, 0), 0u);
        }
    }
}

} // namespace
} // namespace Vorn
