#include "host/font/Font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Vorn::host {
namespace {

const std::string DejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

// The program's own configuration file, found from this source file's place in the tree.
std::string ConfigFile()
{
    std::string path = __FILE__;
    path.erase(path.rfind("/tests/host/font/"));
    return path + "/tools/data/fonts.conf";
}

class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SetFontConfiguration(ConfigFile(), DejaVuFolder)); }
    // Some tests switch to a configuration of their own; the next one starts from ours again.
    void TearDown() override { ASSERT_TRUE(SetFontConfiguration(ConfigFile(), DejaVuFolder)); }

    static FontRequest Request(const std::string& face, int32_t pixelSize, bool bold = false, bool italic = false)
    {
        FontRequest request;
        request.face = face;
        request.pixelSize = pixelSize;
        request.weight = bold ? 700 : 400;
        request.italic = italic;
        return request;
    }

    // A folder holding the regular DejaVu Sans only, so bold must be made from it.
    static std::string RegularOnlyFolder()
    {
        char folderTemplate[] = "/tmp/vorn-fonttest-XXXXXX";
        const char* folder = mkdtemp(folderTemplate);
        if (folder == nullptr)
            return {};
        const std::string path = std::string(folder) + "/DejaVuSans.ttf";
        std::ifstream source(DejaVuFolder + "DejaVuSans.ttf", std::ios::binary);
        std::ofstream copy(path, std::ios::binary);
        copy << source.rdbuf();
        return folder;
    }

    static void RemoveFolder(const std::string& folder)
    {
        std::remove((folder + "/DejaVuSans.ttf").c_str());
        rmdir(folder.c_str());
    }
};

int32_t CountCovered(const CoverageMap& map)
{
    int32_t count = 0;
    for (uint8_t value : map.coverage)
        count += value != 0 ? 1 : 0;
    return count;
}

// The smallest rectangle (left, top, right, bottom inclusive) holding every covered pixel.
struct Bounds {
    int32_t left = INT32_MAX;
    int32_t top = INT32_MAX;
    int32_t right = -1;
    int32_t bottom = -1;
};

Bounds CoveredBounds(const CoverageMap& map)
{
    Bounds bounds;
    for (int32_t y = 0; y < map.height; ++y) {
        for (int32_t x = 0; x < map.width; ++x) {
            if (map.At(x, y) == 0)
                continue;
            bounds.left = std::min(bounds.left, x);
            bounds.top = std::min(bounds.top, y);
            bounds.right = std::max(bounds.right, x);
            bounds.bottom = std::max(bounds.bottom, y);
        }
    }
    return bounds;
}

TEST_F(FontTest, FacesResolveToTheShippedFiles)
{
    struct Row {
        const char* name;
        const char* face;
        bool bold;
        bool italic;
        const char* file;
        bool syntheticItalic;
    };
    static const Row rows[] = {
        {"Tahoma", "Tahoma", false, false, "DejaVuSans.ttf", false},
        {"Tahoma bold", "Tahoma", true, false, "DejaVuSans-Bold.ttf", false},
        {"Arial", "Arial", false, false, "DejaVuSans.ttf", false},
        {"Arial Unicode MS", "Arial Unicode MS", false, false, "DejaVuSans.ttf", false},
        // The folder holds DejaVu's oblique files too; only the shipped set counts.
        {"italic is slanted", "Tahoma", false, true, "DejaVuSans.ttf", true},
        {"bold italic", "Arial", true, true, "DejaVuSans-Bold.ttf", true},
        {"serif", "serif", false, false, "DejaVuSerif.ttf", false},
        {"monospace bold", "monospace", true, false, "DejaVuSansMono-Bold.ttf", false},
        {"unknown face", "No Such Face", false, false, "DejaVuSans.ttf", false},
        {"empty face", "", false, false, "DejaVuSans.ttf", false},
        {"Latin-1 face", "Caf\xe9", false, false, "DejaVuSans.ttf", false},
        // Pattern syntax in a face is part of the family name, never parsed.
        {"pattern-like face", "DejaVu Sans:bold", false, false, "DejaVuSans.ttf", false},
        {"pattern-like serif", "DejaVu Serif:weight=200:slant=100", false, false, "DejaVuSans.ttf", false},
        {"Sans:bold", "Sans:bold", false, false, "DejaVuSans.ttf", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FontMatch match;
        ASSERT_TRUE(FindFont(Request(row.face, 11, row.bold, row.italic), match));
        EXPECT_EQ(match.file, DejaVuFolder + row.file);
        EXPECT_FALSE(match.syntheticBold);
        EXPECT_EQ(match.syntheticItalic, row.syntheticItalic);
    }
}

TEST_F(FontTest, BadConfigurationKeepsTheOldOne)
{
    const std::string badFile = "/tmp/vorn-fonttest-bad.conf";
    {
        std::ofstream out(badFile);
        out << "<fontconfig><alias><family>Tahoma";
    }
    EXPECT_FALSE(SetFontConfiguration("/no/such/fonts.conf", DejaVuFolder));
    EXPECT_FALSE(SetFontConfiguration(badFile, DejaVuFolder));
    EXPECT_FALSE(SetFontConfiguration(ConfigFile(), "/no/such/folder"));
    std::remove(badFile.c_str());

    FontMatch match;
    ASSERT_TRUE(FindFont(Request("Tahoma", 11), match));
    EXPECT_EQ(match.file, DejaVuFolder + "DejaVuSans.ttf");
}

TEST_F(FontTest, MetricsAndAdvancesOfTheShippedFont)
{
    struct Row {
        int32_t pixelSize;
        int32_t ascent;
        int32_t descent;
        int32_t advanceW;
        int32_t advanceI;
        int32_t helloWidth;
    };
    // DejaVu Sans: 2048 units per em, Windows ascent 1901, descent 483.
    static const Row rows[] = {
        {11, 10, 3, 11, 3, 67},
        {13, 12, 3, 13, 4, 80},
        {16, 15, 4, 16, 4, 97},
        {32, 30, 8, 32, 9, 196},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pixelSize);
        auto font = SystemFont::Open(Request("Tahoma", row.pixelSize));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetMetrics().ascent, row.ascent);
        EXPECT_EQ(font->GetMetrics().descent, row.descent);
        EXPECT_EQ(font->GetMetrics().height, row.ascent + row.descent);
        EXPECT_EQ(font->Advance('W'), row.advanceW);
        EXPECT_EQ(font->Advance('i'), row.advanceI);
        EXPECT_EQ(font->TextWidth(NarrowToCodePoints("Hello, World")), row.helloWidth);
    }
}

TEST_F(FontTest, NoKerningBetweenCharacters)
{
    auto font = SystemFont::Open(Request("Tahoma", 32));
    ASSERT_NE(font, nullptr);
    // "AV" kerns tightly in the font's tables; plain output ignores that.
    EXPECT_EQ(font->TextWidth(U"AV"), font->Advance('A') + font->Advance('V'));
    EXPECT_EQ(font->TextWidth(U""), 0);
}

TEST_F(FontTest, OpenRefusesSizesOutOfRange)
{
    EXPECT_EQ(SystemFont::Open(Request("Tahoma", 0)), nullptr);
    EXPECT_EQ(SystemFont::Open(Request("Tahoma", -11)), nullptr);
    EXPECT_EQ(SystemFont::Open(Request("Tahoma", 2049)), nullptr);
    EXPECT_NE(SystemFont::Open(Request("Tahoma", 1)), nullptr);
}

TEST(FontText, NarrowTextIsWindows1252)
{
    EXPECT_EQ(NarrowToCodePoints(std::string("A\x80\x81\x92\x9f\xa0\xe9\xff", 8)),
              (CodePoints {U'A', 0x20AC, 0x81, 0x2019, 0x178, 0xA0, 0xE9, 0xFF}));
    EXPECT_EQ(NarrowToCodePoints(std::string("\0x", 2)), (CodePoints {0, U'x'}));
}

TEST(FontText, WideTextJoinsSurrogatePairs)
{
    EXPECT_EQ(WideToCodePoints(u"a\xD83D\xDE00" "b"), (CodePoints {U'a', 0x1F600, U'b'}));
    // Unpaired halves stay as they are.
    EXPECT_EQ(WideToCodePoints(std::u16string {0xDC00, 0xD800}), (CodePoints {0xDC00, 0xD800}));
    EXPECT_EQ(WideToCodePoints(std::u16string {0xD800, u'x'}), (CodePoints {0xD800, U'x'}));
}

TEST_F(FontTest, DrawTextCoversTheGlyphInsideItsCell)
{
    auto font = SystemFont::Open(Request("Tahoma", 32));
    ASSERT_NE(font, nullptr);
    CoverageMap map(40, 40);
    font->DrawText(map, 2, 0, U"I");
    const Bounds bounds = CoveredBounds(map);
    // DejaVu's "I" is a bar from the cap height (ascent 30 less 23.3 pixels) to the baseline.
    EXPECT_EQ(bounds.left, 5);
    EXPECT_EQ(bounds.right, 8);
    EXPECT_EQ(bounds.top, 6);
    EXPECT_EQ(bounds.bottom, 29);
    // The middle of the bar is fully covered.
    EXPECT_EQ(map.At(6, 15), 255);
    EXPECT_EQ(map.At(7, 15), 255);
    EXPECT_EQ(map.At(4, 15), 0);

    // Moved by (10, 3), the same pixels move along.
    CoverageMap moved(40, 40);
    font->DrawText(moved, 12, 3, U"I");
    for (int32_t y = 0; y + 3 < 40; ++y) {
        for (int32_t x = 0; x + 10 < 40; ++x)
            ASSERT_EQ(moved.At(x + 10, y + 3), map.At(x, y)) << x << "," << y;
    }
}

TEST_F(FontTest, DrawTextClipsToTheMap)
{
    auto font = SystemFont::Open(Request("Tahoma", 32));
    ASSERT_NE(font, nullptr);
    CoverageMap map(6, 10);
    font->DrawText(map, -3, -8, U"WWW");
    font->DrawText(map, 4, 5, U"WWW");
    font->DrawText(map, 1000000, 1000000, U"W");
    font->DrawText(map, -1000000, -1000000, U"W");
    EXPECT_GT(CountCovered(map), 0);
    CoverageMap empty;
    font->DrawText(empty, 0, 0, U"W");
    EXPECT_TRUE(empty.coverage.empty());
}

TEST_F(FontTest, OutlineStrokesTheGlyphEdges)
{
    auto font = SystemFont::Open(Request("Tahoma", 32));
    ASSERT_NE(font, nullptr);
    CoverageMap fill(40, 40);
    font->DrawText(fill, 2, 0, U"I");
    CoverageMap thin(40, 40);
    font->DrawText(thin, 2, 0, U"I", 1);
    CoverageMap thick(40, 40);
    font->DrawText(thick, 2, 0, U"I", 3);

    const Bounds fillBounds = CoveredBounds(fill);
    const Bounds thinBounds = CoveredBounds(thin);
    const Bounds thickBounds = CoveredBounds(thick);
    // A one-pixel pen straddles the edges: half a pixel outside, half inside, so the middle of
    // the three-pixel bar stays almost empty.
    EXPECT_EQ(thinBounds.left, fillBounds.left - 1);
    EXPECT_EQ(thinBounds.bottom, fillBounds.bottom + 1);
    EXPECT_LT(thin.At(6, 15), 128);
    EXPECT_GT(thin.At(5, 15), 0);
    // A three-pixel pen reaches further out and covers the bar.
    EXPECT_LT(thickBounds.left, thinBounds.left);
    EXPECT_GT(thickBounds.right, thinBounds.right);
    EXPECT_GT(thick.At(6, 15), 128);
}

TEST_F(FontTest, SyntheticItalicSlantsAndKeepsAdvances)
{
    auto upright = SystemFont::Open(Request("Tahoma", 32));
    auto slanted = SystemFont::Open(Request("Tahoma", 32, false, true));
    ASSERT_NE(upright, nullptr);
    ASSERT_NE(slanted, nullptr);
    EXPECT_TRUE(slanted->GetMatch().syntheticItalic);
    EXPECT_EQ(slanted->Advance('I'), upright->Advance('I'));
    CoverageMap uprightMap(40, 40);
    upright->DrawText(uprightMap, 2, 0, U"I");
    CoverageMap slantedMap(40, 40);
    slanted->DrawText(slantedMap, 2, 0, U"I");
    // The top of the bar leans right, its foot stays on the baseline.
    EXPECT_GT(CoveredBounds(slantedMap).right, CoveredBounds(uprightMap).right + 3);
    EXPECT_EQ(CoveredBounds(slantedMap).bottom, CoveredBounds(uprightMap).bottom);
}

TEST_F(FontTest, SyntheticBoldWhenTheFamilyHasNoBoldFace)
{
    const std::string folder = RegularOnlyFolder();
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(SetFontConfiguration(ConfigFile(), folder));
    auto regular = SystemFont::Open(Request("Tahoma", 32));
    auto bold = SystemFont::Open(Request("Tahoma", 32, true));
    RemoveFolder(folder);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_FALSE(regular->GetMatch().syntheticBold);
    EXPECT_TRUE(bold->GetMatch().syntheticBold);
    EXPECT_EQ(bold->GetMatch().file, folder + "/DejaVuSans.ttf");
    // One pixel wider per character, drawn one pixel wider.
    EXPECT_EQ(bold->Advance('I'), regular->Advance('I') + 1);
    EXPECT_EQ(bold->TextWidth(U"Hello"), regular->TextWidth(U"Hello") + 5);
    CoverageMap regularMap(40, 40);
    regular->DrawText(regularMap, 2, 0, U"I");
    CoverageMap boldMap(40, 40);
    bold->DrawText(boldMap, 2, 0, U"I");
    EXPECT_EQ(CoveredBounds(boldMap).left, CoveredBounds(regularMap).left);
    EXPECT_EQ(CoveredBounds(boldMap).right, CoveredBounds(regularMap).right + 1);
    EXPECT_GT(CountCovered(boldMap), CountCovered(regularMap));
}

TEST_F(FontTest, UnderlineRunsUnderTheWholeText)
{
    FontRequest request = Request("Tahoma", 32);
    request.underline = true;
    auto font = SystemFont::Open(request);
    ASSERT_NE(font, nullptr);
    const int32_t width = font->TextWidth(U"..");
    CoverageMap map(width + 10, 40);
    font->DrawText(map, 0, 0, U"..");
    // The dots sit on the baseline (row 29); the line lies below it, across the full advance.
    bool found = false;
    for (int32_t y = 30; y < 40 && !found; ++y) {
        if (map.At(0, y) == 255 && map.At(width - 1, y) == 255 && map.At(width, y) == 0)
            found = true;
    }
    EXPECT_TRUE(found);
    // The outline pass draws no underline.
    CoverageMap outline(width + 10, 40);
    font->DrawText(outline, 0, 0, U"..", 1);
    for (int32_t y = 33; y < 40; ++y)
        EXPECT_EQ(outline.At(width / 2, y), 0) << y;
}

} // namespace
} // namespace Vorn::host
