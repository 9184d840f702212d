#include "host/font/Font.h"
#include "tests/support/SourceRoot.h"

#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace Vorn::host {
namespace {

const std::string DejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

// The program's own configuration file.
std::string ConfigFile()
{
    return Vorn::test::SourceRoot() + "/tools/data/fonts.conf";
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

// A FIFO in the place of the configuration or of a font file that nothing writes to: an open
// that waited for a writer would never return, so each case runs in a child process whose
// watchdog turns a hang into a failure.
TEST_F(FontTest, AFifoInTheConfigurationsOrAFontsPlaceIsRefused)
{
    const test::TempFolder temp("vorn-font-fifo");
    std::filesystem::copy_file(DejaVuFolder + "DejaVuSans.ttf", temp.path + "DejaVuSans.ttf");
    ASSERT_EQ(mkfifo((temp.path + "fonts.conf").c_str(), 0600), 0);
    struct Row {
        const char* name;
        std::function<bool()> refused;
    };
    const Row rows[] = {
        { "the configuration",
          [&temp] {
              FontMatch match;
              return !SetFontConfiguration(temp.path + "fonts.conf", DejaVuFolder)
                  && FindFont(Request("Tahoma", 11), match) && match.file == DejaVuFolder + "DejaVuSans.ttf";
          } },
        { "a font file replaced after the configuration found it",
          [&temp] {
              const std::string font = temp.path + "DejaVuSans.ttf";
              return SetFontConfiguration(ConfigFile(), temp.path) && std::remove(font.c_str()) == 0
                  && mkfifo(font.c_str(), 0600) == 0 && SystemFont::Open(Request("Arial", 12)) == nullptr;
          } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EXIT(
            {
                alarm(60);
                _exit(row.refused() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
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

// Draws as a font that keeps no glyph renders every glyph afresh: the reference for kept ones.
std::unique_ptr<SystemFont> UncachedFont(const FontRequest& request)
{
    auto font = SystemFont::Open(request);
    if (font)
        font->SetGlyphCacheLimits(0, 0);
    return font;
}

// A font keeping glyphs within the given bounds, beside one that keeps none.
struct BoundedAndReference {
    BoundedAndReference(const FontRequest& request, size_t maxBytes, size_t maxGlyphs)
        : bounded(SystemFont::Open(request)), reference(UncachedFont(request))
    {
        if (bounded)
            bounded->SetGlyphCacheLimits(maxBytes, maxGlyphs);
    }

    std::unique_ptr<SystemFont> bounded;
    std::unique_ptr<SystemFont> reference;
};

// Reports the first pixel where two maps differ.
::testing::AssertionResult SameCoverage(const CoverageMap& actual, const CoverageMap& expected)
{
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << " is not "
                                             << expected.width << "x" << expected.height;
    for (int32_t y = 0; y < actual.height; ++y) {
        for (int32_t x = 0; x < actual.width; ++x) {
            if (actual.At(x, y) != expected.At(x, y))
                return ::testing::AssertionFailure() << "at " << x << "," << y << ": " << int {actual.At(x, y)}
                                                     << " is not " << int {expected.At(x, y)};
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(FontTest, KeptGlyphsDrawTheSamePixelsAsFreshRendering)
{
    struct Variant {
        const char* name;
        bool syntheticBold;
        bool italic;
        bool underline;
    };
    static const Variant variants[] = {
        {"regular", false, false, false},
        {"synthetic bold", true, false, false},
        {"synthetic italic", false, true, false},
        {"bold italic underlined", true, true, true},
        {"underlined", false, false, true},
    };
    struct Placement {
        const char* name;
        int32_t x;
        int32_t y;
    };
    // On a 40 x 20 map; the text is about 70 pixels wide and its cell 24 high.
    static const Placement placements[] = {
        {"inside", 1, -2},
        {"over the left edge", -9, -2},
        {"over the top edge", 1, -12},
        {"over the right edge", 28, -2},
        {"over the bottom edge", 1, 9},
        {"over every edge", -13, -7},
        {"left of the map", -200, 0},
        {"right of the map", 40, 0},
    };
    // Repeated letters come from the cache within one text; a space renders nothing, and the
    // two ideographs the font lacks both draw its missing-glyph box.
    const CodePoints text = U"Wig W\u4E00gi\u4E01";
    const std::string folder = RegularOnlyFolder();
    ASSERT_FALSE(folder.empty());
    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.name);
        FontRequest request = Request("Tahoma", 20, variant.syntheticBold, variant.italic);
        request.underline = variant.underline;
        ASSERT_TRUE(SetFontConfiguration(ConfigFile(), variant.syntheticBold ? folder : DejaVuFolder));
        auto reference = UncachedFont(request);
        auto kept = SystemFont::Open(request);
        ASSERT_NE(reference, nullptr);
        ASSERT_NE(kept, nullptr);
        ASSERT_EQ(kept->GetMatch().syntheticBold, variant.syntheticBold);
        ASSERT_EQ(kept->GetMatch().syntheticItalic, variant.italic);
        // One font object through every pen and placement: fills and strokes of one glyph
        // must never stand in for each other.
        for (int32_t penWidth : {0, 1, 3, 0}) {
            for (const Placement& placement : placements) {
                SCOPED_TRACE(::testing::Message() << placement.name << ", pen " << penWidth);
                CoverageMap expected(40, 20);
                reference->DrawText(expected, placement.x, placement.y, text, penWidth);
                auto fresh = SystemFont::Open(request);
                ASSERT_NE(fresh, nullptr);
                CoverageMap once(40, 20);
                fresh->DrawText(once, placement.x, placement.y, text, penWidth);
                EXPECT_TRUE(SameCoverage(once, expected));
                for (int pass = 0; pass < 2; ++pass) {
                    CoverageMap again(40, 20);
                    kept->DrawText(again, placement.x, placement.y, text, penWidth);
                    EXPECT_TRUE(SameCoverage(again, expected)) << "pass " << pass;
                }
            }
        }
    }
    RemoveFolder(folder);
}

TEST_F(FontTest, KeptGlyphsStayWithinTheirBounds)
{
    // Room for a few glyphs only: a text of many different characters keeps dropping them.
    BoundedAndReference fonts(Request("Tahoma", 16), 600, 8);
    ASSERT_NE(fonts.bounded, nullptr);
    ASSERT_NE(fonts.reference, nullptr);
    SystemFont& font = *fonts.bounded;
    CodePoints text;
    for (char32_t ch = 0x21; ch < 0x180; ++ch)
        text.push_back(ch);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        CoverageMap expected(4000, 20);
        fonts.reference->DrawText(expected, 0, 0, text);
        CoverageMap map(4000, 20);
        font.DrawText(map, 0, 0, text);
        EXPECT_TRUE(SameCoverage(map, expected));
        EXPECT_LE(font.GetGlyphCacheBytes(), 600u);
        EXPECT_LE(font.GetGlyphCacheGlyphs(), 8u);
        EXPECT_GT(font.GetGlyphCacheGlyphs(), 0u);
    }

    // With the usual bounds, text made of thousands of different characters stays within them.
    auto usual = SystemFont::Open(Request("Tahoma", 24));
    ASSERT_NE(usual, nullptr);
    CoverageMap line(4000, 30);
    for (char32_t first = 0x20; first < 0x3000; first += 256) {
        CodePoints many;
        for (char32_t ch = first; ch < first + 256; ++ch)
            many.push_back(ch);
        usual->DrawText(line, 0, 0, many);
        ASSERT_LE(usual->GetGlyphCacheBytes(), SystemFont::DefaultGlyphCacheBytes);
        ASSERT_LE(usual->GetGlyphCacheGlyphs(), SystemFont::DefaultGlyphCacheGlyphs);
    }
}

TEST_F(FontTest, GlyphsTooLargeToKeepAreDrawnAnyway)
{
    // A 32-pixel "W" covers about 32 x 23 pixels, a "." about 4 x 4.
    BoundedAndReference fonts(Request("Tahoma", 32), 100, 16);
    ASSERT_NE(fonts.bounded, nullptr);
    ASSERT_NE(fonts.reference, nullptr);
    CoverageMap expected(80, 40);
    fonts.reference->DrawText(expected, 0, 0, U"W.W.");
    CoverageMap map(80, 40);
    fonts.bounded->DrawText(map, 0, 0, U"W.W.");
    EXPECT_TRUE(SameCoverage(map, expected));
    EXPECT_GT(CountCovered(map), 0);
    EXPECT_EQ(fonts.bounded->GetGlyphCacheGlyphs(), 1u);
    EXPECT_GT(fonts.bounded->GetGlyphCacheBytes(), 0u);
    EXPECT_LE(fonts.bounded->GetGlyphCacheBytes(), 100u);
}

TEST_F(FontTest, GlyphsWithNothingToDrawAreKeptWithoutCoverage)
{
    auto font = SystemFont::Open(Request("Tahoma", 16));
    ASSERT_NE(font, nullptr);
    CoverageMap map(100, 20);
    font->DrawText(map, 0, 0, U"   ");
    EXPECT_EQ(CountCovered(map), 0);
    EXPECT_EQ(font->GetGlyphCacheGlyphs(), 1u);
    EXPECT_EQ(font->GetGlyphCacheBytes(), 0u);
    // Characters the font lacks share its one missing-glyph box.
    font->DrawText(map, 0, 0, U"\u4E00\u4E01\u4E02");
    EXPECT_GT(CountCovered(map), 0);
    EXPECT_EQ(font->GetGlyphCacheGlyphs(), 2u);
    // Changing the bounds drops what is kept.
    font->SetGlyphCacheLimits(SystemFont::DefaultGlyphCacheBytes, SystemFont::DefaultGlyphCacheGlyphs);
    EXPECT_EQ(font->GetGlyphCacheGlyphs(), 0u);
    EXPECT_EQ(font->GetGlyphCacheBytes(), 0u);
}

TEST(FontText, NarrowConversionReusesTheTarget)
{
    CodePoints text = U"left over from before";
    NarrowToCodePoints(std::string("\x80x"), text);
    EXPECT_EQ(text, (CodePoints {0x20AC, U'x'}));
    NarrowToCodePoints(std::string(), text);
    EXPECT_TRUE(text.empty());
}

} // namespace
} // namespace Vorn::host
