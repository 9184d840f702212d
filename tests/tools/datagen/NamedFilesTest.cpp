/*
 * Checks that the file names written in the game's data lead to files that are there, and that the
 * room pictures have the right shapes. SetUp writes a small complete data folder;
 * CollectNamedFiles lists what its files name and HasNamedFile looks for each one. The tests then
 * spoil one thing at a time and expect exactly one report. A file that is not found shows up in
 * the list from Missing, while a name that may not be used at all goes into the separate faults
 * list. CheckRoomPictures reads the same folder but reports only through the faults it returns.
 */
#include "tools/datagen/NamedFiles.h"

#include "tools/datagen/Output.h"

#include "tests/support/TestFolders.h"

#include "VornAppFramework/base/Paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Vorn::datagen {
namespace {

// A small data folder in which every kind of data names a file: the level files name customer
// and layout files and the room pictures (one without its extension), a customer file includes
// another, the layout names its belt path and robot picture, the story a panel picture (and the
// closing scene, which is no file), the manifest a picture, a sound without its extension and a
// font (and a system font, which is no file). Every named file is there.
class NamedFilesTest : public ::testing::Test {
protected:
    // gtest makes a new fixture for each test, so a test may delete or overwrite these files
    // without putting them back for the next one. Paths are joined by plain concatenation, so
    // data.path has to end in a separator.
    void SetUp() override
    {
        for (const char* folder : {"levels/customers", "levels/layouts", "levels/paths", "images/diners", "images/robot",
                                   "images/story", "properties", "sounds", "fonts"})
            std::filesystem::create_directories(data.path + folder);
        // One layout is named three times here and again in GameExp.xml, to show that a file is
        // listed once. Names are relative to different folders: layouts and customer files to
        // levels, room and cloud pictures to images/diners.
        data.Write("levels/Game.xml",
                   "<DefVals LayoutFileBreakfast=\"layouts/b.xml\" LayoutFileLunch=\"layouts/b.xml\" "
                   "LayoutFileDinner=\"layouts/b.xml\" CustomerFile=\"customers/c.xml\" RoomImage=\"room.png\" "
                   "CloudImage1=\"sky1.png\" CloudImage2=\"sky2\" SpecialDraw=\"1\"/>\n"
                   "<Level id=\"One\" CustomerId=\"A\"/>\n");
        data.Write("levels/GameExp.xml", "<Level id=\"Two\" CustomerFile=\"customers/c.xml\" CustomerId=\"A\" LayoutFile=\"layouts/b.xml\"/>\n");
        // The include is relative to the folder of customer files, not to levels as in the level
        // files.
        data.Write("levels/customers/c.xml", "<IncludeFile path=\"shared.xml\"/>\n<Item id=\"A\">Cola</Item>\n");
        data.Write("levels/customers/shared.xml", "<Item id=\"B\">Cola</Item>\n");
        // The belt path is looked up under levels and the belt's picture under images, although
        // both are named in the same element.
        data.Write("levels/layouts/b.xml", "<ConveyorBelt x=\"0\" y=\"0\" image=\"robot/arm.png\">paths/belt.path</ConveyorBelt>\n");
        data.Write("levels/paths/belt.path", "belt");
        data.Write("properties/story.xml", "<Story><Panel image=\"office\">Hello</Panel><Panel image=\"!aliens\"/></Story>\n");
        data.Write("properties/resources.xml",
                   "<ResourceManifest><Resources id=\"Init\"><Image id=\"IMAGE_A\" path=\"images/a.png\"/>"
                   "<Sound id=\"SOUND_B\" path=\"sounds/b\"/><Font id=\"FONT_C\" path=\"fonts/c.txt\"/>"
                   "<Font id=\"FONT_D\" path=\"!sys:DejaVu Sans\" size=\"14\"/></Resources></ResourceManifest>\n");
        // Four bytes are enough: a sound or a font only has to exist, whereas a picture must also
        // decode.
        data.Write("sounds/b.wav", "RIFF");
        data.Write("fonts/c.txt", "font");
        // These have to be real pictures for HasNamedFile to accept them, but 2 x 2 pixels will
        // do, as it does not judge their size. sky2.png and office.png are named without their
        // extension.
        for (const char* picture : {"images/diners/room.png", "images/diners/sky1.png", "images/diners/sky2.png",
                                    "images/robot/arm.png", "images/story/office.png", "images/a.png"}) {
            std::string error;
            ASSERT_TRUE(WritePicture(data.path + picture, {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u}, 2, 2, error)) << error;
        }
        // The data folder is a setting shared by the whole process, so the old value is kept
        // before it is replaced.
        previousDataFolder = DataFolder;
        SetDataFolder(data.path);
    }

    // gtest runs this after a failed assertion in the test body too, so the tests that follow do
    // not inherit this folder.
    void TearDown() override { SetDataFolder(previousDataFolder); }

    // The named files the data folder lacks, each as "path < named by".
    std::vector<std::string> Missing(std::vector<std::string>& faults) const
    {
        std::vector<std::string> missing;
        for (const NamedFile& file : CollectNamedFiles(data.path, faults)) {
            if (!HasNamedFile(data.path, file))
                missing.push_back(file.path + " < " + file.namedBy);
        }
        return missing;
    }

    test::TempFolder data {"namedfiles"};
    std::string previousDataFolder;
};

TEST_F(NamedFilesTest, CollectsWhatEveryKindOfDataNames)
{
    std::vector<std::string> faults;
    std::set<std::string> paths;
    for (const NamedFile& file : CollectNamedFiles(data.path, faults)) {
        EXPECT_TRUE(HasNamedFile(data.path, file)) << file.path;
        // insert reports false in second for a path already seen, which catches a file listed once
        // for each place that names it.
        EXPECT_TRUE(paths.insert(file.path).second) << file.path << " twice";
    }
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    // Paths start from the data folder but keep the name as the data spells it, so sky2, office
    // and b appear without an extension. The names beginning with '!' must not appear. Being a
    // set, this says nothing about the order of collection.
    const std::set<std::string> expected = {
        "levels/customers/c.xml", "levels/layouts/b.xml", "images/diners/room.png", "images/diners/sky1.png",
        "images/diners/sky2", "levels/customers/shared.xml", "levels/paths/belt.path", "images/robot/arm.png",
        "images/story/office", "images/a.png", "sounds/b", "fonts/c.txt",
    };
    EXPECT_EQ(paths, expected);
}

TEST_F(NamedFilesTest, AMissingFileIsReportedWithWhatNamesIt)
{
    struct Case {
        const char* removed;
        const char* missing;
    };
    // Where two level files name the same file, the report goes to the first: b.xml is also named
    // by level Two in GameExp.xml, yet level One is given. The removed column has the real file
    // name, the missing column the name as the data writes it.
    const Case cases[] = {
        {"images/diners/room.png", "images/diners/room.png < levels/Game.xml level One"},
        {"images/diners/sky1.png", "images/diners/sky1.png < levels/Game.xml level One"},
        {"images/diners/sky2.png", "images/diners/sky2 < levels/Game.xml level One"},
        {"levels/layouts/b.xml", "levels/layouts/b.xml < levels/Game.xml level One"},
        {"levels/customers/shared.xml", "levels/customers/shared.xml < levels/customers/c.xml"},
        {"levels/paths/belt.path", "levels/paths/belt.path < levels/layouts/b.xml"},
        {"images/robot/arm.png", "images/robot/arm.png < levels/layouts/b.xml"},
        {"images/story/office.png", "images/story/office < properties/story.xml"},
        {"images/a.png", "images/a.png < properties/resources.xml IMAGE_A"},
        {"sounds/b.wav", "sounds/b < properties/resources.xml SOUND_B"},
        {"fonts/c.txt", "fonts/c.txt < properties/resources.xml FONT_C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        // The content is put back at the end of each round; otherwise the removals would add up
        // and later rounds would report several files.
        const std::string kept = test::ReadFile(data.path + c.removed);
        // A mistyped name in the table stops the test here.
        ASSERT_EQ(std::remove((data.path + c.removed).c_str()), 0);
        std::vector<std::string> faults;
        // Exactly one entry is expected even when the removed file names others: without
        // layouts/b.xml, nothing names the belt path or the robot picture any more, so they are
        // not reported along with it.
        EXPECT_EQ(Missing(faults), std::vector<std::string> {c.missing});
        data.Write(c.removed, kept);
    }
}

TEST_F(NamedFilesTest, APictureThatDoesNotDecodeCountsAsMissing)
{
    // The file still exists, so looking for its name alone would not notice this.
    data.Write("images/diners/room.png", "not a picture");
    std::vector<std::string> faults;
    EXPECT_EQ(Missing(faults), std::vector<std::string> {"images/diners/room.png < levels/Game.xml level One"});
}

TEST_F(NamedFilesTest, ANameOutsideTheDataFolderIsAFault)
{
    // The include starts from levels/customers, two folders down, so the first two steps up reach
    // the data folder and the third leaves it.
    data.Write("levels/customers/c.xml", "<IncludeFile path=\"../../../elsewhere.xml\"/>\n");
    std::vector<std::string> faults;
    // Called for the faults it fills in; the list of missing files is not looked at here.
    Missing(faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults.front(), "levels/customers/c.xml names ../../../elsewhere.xml, which lies outside the data folder");
}

TEST_F(NamedFilesTest, StoryFileIsOptional)
{
    // images/story/office.png stays behind with nothing naming it, and that is not reported
    // either.
    ASSERT_EQ(std::remove((data.path + "properties/story.xml").c_str()), 0);
    std::vector<std::string> faults;
    EXPECT_TRUE(Missing(faults).empty());
    EXPECT_TRUE(faults.empty()) << faults.front();
}

// Pictures of size w x h in one colour, with the pixels listed in clear made transparent.
void WriteFlat(const std::string& path, int32_t w, int32_t h, uint32_t argb, const std::vector<std::pair<int32_t, int32_t>>& clear = {})
{
    // Widened before multiplying, so the product is not computed in 32-bit signed arithmetic.
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), argb);
    // Pixels are stored row by row: (400, 300) in a picture 800 wide is index 240400. The points
    // are not checked against the size, so the caller must keep them inside w x h. Zero clears the
    // alpha along with the colour.
    for (const auto& [x, y] : clear)
        pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = 0;
    std::string error;
    // A fatal assertion leaves only this function; the calling test carries on with its next line.
    ASSERT_TRUE(WritePicture(path, pixels, w, h, error)) << error;
}

// A strip of clouds: clear down its first and last column.
std::vector<std::pair<int32_t, int32_t>> Edges(int32_t w, int32_t h)
{
    // For 700 x 80 this gives x = 0 and x = 699 in each of the 80 rows, 160 points.
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (int32_t y = 0; y < h; ++y) {
        edges.emplace_back(0, y);
        edges.emplace_back(w - 1, y);
    }
    return edges;
}

// A window frame: clear inside a 20-pixel frame, so clear over (w - 40) x (h - 40).
std::vector<std::pair<int32_t, int32_t>> Pane(int32_t w, int32_t h)
{
    // For 210 x 150 the clear part is x 20 to 189 and y 20 to 129, so 170 x 110. A picture 40
    // pixels or less in either direction gets no clear points.
    std::vector<std::pair<int32_t, int32_t>> pane;
    for (int32_t y = 20; y < h - 20; ++y) {
        for (int32_t x = 20; x < w - 20; ++x)
            pane.emplace_back(x, y);
    }
    return pane;
}

TEST_F(NamedFilesTest, RoomPicturesHaveTheShapesTheBoardDrawsThemIn)
{
    struct Case {
        const char* what;
        // 1 makes both cloud pictures strips; 2 makes the first one a window frame with its own
        // size rules, while the second stays a strip.
        int32_t specialDraw;
        int32_t roomW;
        int32_t roomH;
        bool roomHole;
        int32_t sky1W;
        int32_t sky1H;
        // Whether the first cloud picture gets its clear part: the edge columns of a strip or the
        // pane of a window frame.
        bool sky1Clear;
        int32_t sky2W;
        // The one fault expected, or null for pictures that must pass.
        const char* fault;
    };
    // Each failing row departs from a passing one in a single property, so only one fault can be
    // expected. The passing rows have second strips 900 and 600 wide, which shows that both limits
    // are included.
    const Case cases[] = {
        {"scrolling clouds", 1, 800, 600, false, 700, 80, true, 900, nullptr},
        {"a corner window", 2, 800, 600, false, 210, 150, true, 600, nullptr},
        {"a room of the wrong size", 1, 640, 480, false, 700, 80, true, 900, "images/diners/room.png: a room must be 800 x 600 and opaque"},
        {"a room with a hole", 1, 800, 600, true, 700, 80, true, 900, "images/diners/room.png: a room must be 800 x 600 and opaque"},
        {"a strip too narrow", 1, 800, 600, false, 500, 80, true, 900, "images/diners/sky1.png: a cloud strip must be 600 to 900 wide and 80 high, not 500 x 80"},
        {"a strip too high", 1, 800, 600, false, 700, 100, true, 900, "images/diners/sky1.png: a cloud strip must be 600 to 900 wide and 80 high, not 700 x 100"},
        {"a strip with a hard edge", 1, 800, 600, false, 700, 80, false, 900, "images/diners/sky1.png: a cloud strip must be clear down its first and last column"},
        {"the second strip too wide", 2, 800, 600, false, 210, 150, true, 1000, "images/diners/sky2.png: a cloud strip must be 600 to 900 wide and 80 high, not 1000 x 80"},
        {"a window frame too low", 2, 800, 600, false, 210, 60, true, 600, "images/diners/sky1.png: a window frame must be at most 800 wide and 80 to 600 high"},
        {"a window without a pane", 2, 800, 600, false, 210, 150, false, 600, "images/diners/sky1.png: the window frame hides the clouds behind it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only Game.xml is rewritten; GameExp.xml stays as SetUp left it and names no room
        // picture, so it adds no faults.
        data.Write("levels/Game.xml", "<DefVals LayoutFile=\"layouts/b.xml\" CustomerFile=\"customers/c.xml\" RoomImage=\"room.png\" "
                                      "CloudImage1=\"sky1.png\" CloudImage2=\"sky2.png\" SpecialDraw=\"" +
                                          std::to_string(c.specialDraw) + "\"/>\n<Level id=\"One\" CustomerId=\"A\"/>\n");
        // One transparent pixel in the middle is enough to make the room count as not opaque.
        WriteFlat(data.path + "images/diners/room.png", c.roomW, c.roomH, 0xFF806040u,
                  c.roomHole ? std::vector<std::pair<int32_t, int32_t>> {{400, 300}} : std::vector<std::pair<int32_t, int32_t>> {});
        // Left empty when sky1Clear is false, which makes the picture solid white: a strip with
        // hard edges or a frame with no opening.
        std::vector<std::pair<int32_t, int32_t>> sky1Clear;
        if (c.sky1Clear)
            sky1Clear = c.specialDraw == 2 ? Pane(c.sky1W, c.sky1H) : Edges(c.sky1W, c.sky1H);
        WriteFlat(data.path + "images/diners/sky1.png", c.sky1W, c.sky1H, 0xFFFFFFFFu, sky1Clear);
        // Its height and clear edges are right in every row, so only its width can be at fault.
        // All three pictures are written anew each round, as the 2 x 2 ones from SetUp fit none of
        // these shapes.
        WriteFlat(data.path + "images/diners/sky2.png", c.sky2W, 80, 0xFFFFFFFFu, Edges(c.sky2W, 80));
        const std::vector<std::string> faults = CheckRoomPictures(data.path);
        // Null has to be handled apart, because a std::string cannot be built from it.
        if (c.fault == nullptr)
            EXPECT_TRUE(faults.empty()) << faults.front();
        else
            EXPECT_EQ(faults, std::vector<std::string> {c.fault});
    }
}

} // namespace
} // namespace Vorn::datagen
