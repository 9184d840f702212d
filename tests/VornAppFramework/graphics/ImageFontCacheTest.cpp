#include "VornAppFramework/graphics/ImageFont.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// Little-endian bytes of a hand-made cache file.
struct Bytes {
    void Long(int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            text += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    }
    void Short(int value)
    {
        text += static_cast<char>(value & 0xFF);
        text += static_cast<char>((value >> 8) & 0xFF);
    }
    void Byte(int value) { text += static_cast<char>(value & 0xFF); }
    void Str(const std::string& value)
    {
        Short(static_cast<int>(value.size()));
        text += value;
    }
    std::string text;
};

// One layer "MAIN" with three characters (codes 0, 1, 2): code 2 has the rectangle (1, 2, 3, 4),
// offsets (5, -6), width 7 and order -1; character 2 after character 1 kerns by -2. Versions
// before 6 keep that kerning on character 1, indexed by 2; version 2 stores no codes of its own.
std::string OldCache(int version)
{
    Bytes b;
    b.Long(version);
    b.Long(11); // default point size
    if (version < 4)
        b.Str("ignored/source.txt");
    for (int i = 0; i < 256; ++i)
        b.Byte(i == 'a' ? 'A' : i); // character map
    b.Long(1); // layer count
    if (version >= 6)
        b.Byte(0x01); // dense, no insets
    b.Str("MAIN");
    b.Long(1); // required tags
    b.Str("BIG");
    b.Long(0); // excluded tags
    for (int value : {10, 20, 30, 40, 1, 2, 3, 4}) // colour multiply, colour add
        b.Byte(value);
    for (int value : {1, 0, 0, 3}) // draw mode, offset x, offset y, spacing
        b.Long(value);
    for (int i = 0; i < 3; ++i)
        b.Long(99); // reserved, ignored
    b.Long(8); // ascent
    b.Long(2); // ascent padding
    if (version >= 5) {
        b.Long(12); // height, also the default height
    } else {
        b.Long(0);  // height
        b.Long(12); // default height
    }
    b.Long(-1); // line spacing offset
    b.Long(0);  // base order
    b.Long(3);  // characters
    for (int code = 0; code < 3; ++code) {
        if (version >= 6) {
            if (code < 2) {
                b.Byte(0); // nothing but the code
                b.Byte(code);
                continue;
            }
            b.Byte(0x02 | 0x04 | 0x08 | 0x10 | 0x20 | 0x40);
            b.Byte(code);
            b.Long(1); // kerning table: one entry for character 1
            b.Byte(-2);
            b.Byte(1); // kerning first
            for (int value : {1, 2, 3, 4})
                b.Short(value);
            b.Short(5);
            b.Short(-6);
            b.Short(7);
            b.Byte(-1);
            continue;
        }
        if (code == 1) {
            b.Long(3); // kerning on the first character, indexed by the second
            b.Byte(0);
            b.Byte(0);
            b.Byte(-2);
        } else {
            b.Long(0);
        }
        b.Byte(version <= 2 ? 77 : code); // version 2: the index is the code
        const bool glyph = code == 2;
        for (int value : {1, 2, 3, 4, 5, -6, 7, -1})
            b.Long(glyph ? value : 0);
    }
    b.Str(""); // image path
    if (version >= 6)
        b.Short(0); // dense base code
    return b.text;
}

class FontCache : public ::testing::Test {
protected:
    FontCache()
    {
        ImageLib::InstallLoaders();
        SetDataFolder(temp.path);
        SetCacheFolder(temp.path + "cache/");
        ImageLib::Image picture(40, 20, false);
        for (int i = 0; i < 40 * 20; ++i)
            picture.bits[i] = 0xFF00FF00u;
        EXPECT_TRUE(ImageLib::WritePNG(temp.path + "glyphs.png", picture));
    }
    ~FontCache() override
    {
        app.sharedImagesDirty = true;
        app.CleanSharedImages();
        SetDataFolder("");
        SetCacheFolder("");
    }

    // A description whose layer ascent tells which version of it was read.
    std::string WriteDescription(int ascent)
    {
        return temp.Write("font.txt", "CreateLayer Main; LayerSetImage Main glyphs.png;"
                                      "LayerSetImageMap Main ('A' 'B') ((0 0 10 20) (10 0 10 20));"
                                      "LayerSetCharWidths Main ('A' 'B') (10 11);"
                                      "LayerSetKerningPairs Main ('AB') (-2);"
                                      "CreateLayerFrom Shadow Main; LayerSetOffset Shadow (1 1);"
                                      "LayerSetAscent Main " +
                                          std::to_string(ascent) + ";");
    }

    static int AscentOf(const ImageFont& font)
    {
        const FontLayer* layer = font.data->FindLayer("MAIN");
        return layer != nullptr ? layer->ascent : -1;
    }

    test::TempFolder temp {"vorn-fontcache"};
    VornAppBase app;
};

TEST_F(FontCache, WritesAndReadsBackEqual)
{
    const std::string description = WriteDescription(9);
    FontData written;
    ASSERT_TRUE(written.Load(&app, description));
    ASSERT_TRUE(written.loaded);
    FontLayer& main = *written.FindLayer("MAIN");
    main.GetCharData(300).width = 4; // a 16-bit code makes the layer sparse
    main.GetCharData('B').insets = {1, 2, 3, 4};
    main.hasInsets = true;
    written.defaultPointSize = 14;
    const std::string path = temp.path + "saved.bin";
    ASSERT_TRUE(written.SaveCache(path));

    FontData read;
    ASSERT_TRUE(read.LoadCache(&app, path, ""));
    EXPECT_EQ(read.defaultPointSize, 14);
    EXPECT_EQ(read.charMap, written.charMap);
    ASSERT_EQ(read.layers.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const FontLayer& a = *written.layers[i];
        const FontLayer& b = *read.layers[i];
        SCOPED_TRACE(a.name);
        EXPECT_EQ(read.FindLayer(a.name), &b);
        EXPECT_EQ(b.imagePath, a.imagePath);
        EXPECT_EQ(b.image.GetImage(), a.image.GetImage()) << "the same shared picture";
        EXPECT_EQ(b.offsetX, a.offsetX);
        EXPECT_EQ(b.ascent, a.ascent);
        EXPECT_EQ(b.height, a.defaultHeight);
        EXPECT_EQ(b.dense, a.dense);
        if (!a.dense) {
            EXPECT_EQ(b.firstCode, a.firstCode);
            EXPECT_EQ(b.lastCode, a.lastCode);
        }
        EXPECT_EQ(b.hasInsets, a.hasInsets);
        ASSERT_EQ(b.characters.size(), a.characters.size());
        for (size_t c = 0; c < a.characters.size(); ++c) {
            EXPECT_EQ(b.characters[c].code, a.characters[c].code);
            EXPECT_EQ(b.characters[c].imageRect, a.characters[c].imageRect);
            EXPECT_EQ(b.characters[c].width, a.characters[c].width);
            EXPECT_EQ(b.characters[c].kerning, a.characters[c].kerning);
            EXPECT_EQ(b.characters[c].insets, a.characters[c].insets);
        }
    }
    const FontLayer& readMain = *read.FindLayer("MAIN");
    EXPECT_FALSE(readMain.dense);
    EXPECT_EQ(readMain.lastCode, 300);
    EXPECT_EQ(readMain.FindCharData(300).width, 4);
    EXPECT_EQ(readMain.FindCharData('B').GetKern('A'), -2);
    EXPECT_EQ(readMain.FindCharData('B').width, 11);
}

TEST_F(FontCache, EmptyCharactersTakeAFlagAndACodeByte)
{
    FontData font;
    font.loaded = true;
    auto layer = std::make_unique<FontLayer>(&font);
    layer->name = "L";
    layer->characters = {CharData(0), CharData(1), CharData(2)};
    font.layers.push_back(std::move(layer));
    const std::string path = temp.path + "small.bin";
    ASSERT_TRUE(font.SaveCache(path));
    // File head 4 + 4 + 256 + 4; layer: flags 1, name 2 + 1, tags 4 + 4, colours 8, four ints 16,
    // reserved 12, ascent and padding 8, height 4, spacing offset and order 8, characters 4 + 3 x 2,
    // image path 2, dense base code 2.
    EXPECT_EQ(test::ReadFile(path).size(), 268u + 1 + 3 + 8 + 8 + 16 + 12 + 8 + 4 + 8 + 10 + 2 + 2);

    font.layers.front()->characters.resize(51);
    ASSERT_TRUE(font.SaveCache(path));
    EXPECT_NE(test::ReadFile(path).find("TCEV"), std::string::npos) << "vectors above 50 carry the tag";
}

TEST_F(FontCache, ReadsVersionsTwoToSix)
{
    for (int version = 2; version <= 6; ++version) {
        SCOPED_TRACE(version);
        const std::string path = temp.Write("old.bin", OldCache(version));
        FontData font;
        ASSERT_TRUE(font.LoadCache(nullptr, path, ""));
        EXPECT_TRUE(font.loaded);
        EXPECT_EQ(font.defaultPointSize, 11);
        EXPECT_EQ(font.MapChar('a'), 'A');
        EXPECT_EQ(font.MapChar(160), ' ') << "the fixed entries are applied again";
        ASSERT_EQ(font.layers.size(), 1u);
        const FontLayer& layer = *font.FindLayer("MAIN");
        EXPECT_EQ(layer.requiredTags, std::vector<std::string> {"BIG"});
        EXPECT_EQ(layer.colorMult, Color(10, 20, 30, 40));
        EXPECT_EQ(layer.colorAdd, Color(1, 2, 3, 4));
        EXPECT_EQ(layer.drawMode, 1);
        EXPECT_EQ(layer.spacing, 3);
        EXPECT_EQ(layer.ascent, 8);
        EXPECT_EQ(layer.ascentPadding, 2);
        EXPECT_EQ(layer.defaultHeight, 12);
        EXPECT_EQ(layer.lineSpacingOffset, -1);
        EXPECT_TRUE(layer.dense);
        ASSERT_EQ(layer.characters.size(), 3u);
        const CharData& glyph = layer.FindCharData(2);
        EXPECT_EQ(glyph.code, 2);
        EXPECT_EQ(glyph.imageRect, Rect(1, 2, 3, 4));
        EXPECT_EQ(glyph.offsetX, 5);
        EXPECT_EQ(glyph.offsetY, -6);
        EXPECT_EQ(glyph.width, 7);
        EXPECT_EQ(glyph.order, -1);
        EXPECT_EQ(glyph.GetKern(1), -2) << "kerning lives on the second character";
        EXPECT_EQ(layer.FindCharData(1).GetKern(2), 0);
    }
}

TEST_F(FontCache, RefusesForeignAndBrokenFiles)
{
    struct Row {
        const char* name;
        std::string bytes;
    };
    std::string badVector = OldCache(6);
    // The required-tag count of the layer: 51 needs the tag, which is missing.
    badVector[4 + 4 + 256 + 4 + 1 + 6] = 51;
    std::string unsorted = OldCache(6);
    unsorted[4 + 4 + 256 + 4] = 0x00; // sparse storage
    // Character 1's code byte, before character 2's 23 bytes, image path and dense base code.
    unsorted[unsorted.size() - 2 - 2 - 23 - 1] = 9; // codes 0, 9, 2: out of order
    const Row rows[] = {
        {"version 1", [] { std::string v = OldCache(2); v[0] = 1; return v; }()},
        {"version 8", [] { std::string v = OldCache(6); v[0] = 8; return v; }()},
        {"missing vector tag", badVector},
        {"sparse codes out of order", unsorted},
        {"empty", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = temp.Write("bad.bin", row.bytes);
        FontData font;
        EXPECT_FALSE(font.LoadCache(nullptr, path, ""));
        EXPECT_FALSE(font.loaded);
        EXPECT_TRUE(font.layers.empty());
    }

    // Every truncation of a good file fails cleanly.
    const std::string whole = OldCache(6);
    for (size_t length = 0; length < whole.size(); ++length) {
        FontData font;
        DataSync sync;
        const std::string part = whole.substr(0, length);
        sync.InitReadBytes(reinterpret_cast<const uint8_t*>(part.data()), static_cast<int>(part.size()), false);
        EXPECT_THROW(font.Sync(sync), KelException) << length;
        EXPECT_FALSE(font.loaded);
    }
}

TEST_F(FontCache, CachePathStaysInsideTheCacheFolder)
{
    struct Row {
        const char* path;
        const char* inside;
    };
    static const Row rows[] = {
        {"fonts/a.txt", "fonts/a.bin"},
        {"./fonts/./a.txt", "fonts/a.bin"},
        {"../x/a.txt", "%2E%2E/x/a.bin"},
        {"a\\..\\..\\b.txt", "a/%2E%2E/%2E%2E/b.bin"},
        {"/etc/a.txt", "%2F/etc/a.bin"},
        {"C:\\f\\a.txt", "C%3A/f/a.bin"},
        {"%2E%2E/a.txt", "%252E%252E/a.bin"},
        {"x/...txt", "x/%2E%2E.bin"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const std::string cache = FontData::CacheFilePath(row.path);
        EXPECT_EQ(cache, temp.path + "cache/" + row.inside);
        const std::string normal = std::filesystem::path(cache).lexically_normal().string();
        EXPECT_EQ(normal.rfind(temp.path + "cache/", 0), 0u) << normal;
    }
}

TEST_F(FontCache, WithoutACacheFolderTheDescriptionIsReadAndNothingIsWritten)
{
    const std::string description = WriteDescription(9);
    const test::TempFolder work { "vorn-fontcache-work" };
    const test::WorkingFolderScope inWork(work.path);
    const test::NoUserDataFolderScope noUserData;
    const std::string previousAppData = AppDataFolder;
    SetAppDataFolder("");
    SetCacheFolder("");
    EXPECT_EQ(FontData::CacheFilePath(description), "");
    for (int load = 0; load < 2; ++load) {
        ImageFont font(&app, description, true);
        EXPECT_EQ(AscentOf(font), 9);
    }
    EXPECT_EQ(test::FolderNames(work.path), std::vector<std::string> {});
    SetAppDataFolder(previousAppData);
}

TEST_F(FontCache, DescriptionWritesTheCacheAndATouchRefreshesIt)
{
    const std::string description = WriteDescription(9);
    const std::string cache = FontData::CacheFilePath(description);
    {
        ImageFont font(&app, description, true);
        ASSERT_TRUE(font.IsLoaded());
        EXPECT_EQ(AscentOf(font), 9);
    }
    ASSERT_TRUE(std::filesystem::exists(cache));
    const int64_t time = GetFileDate(description);
    EXPECT_EQ(GetDiskFileDate(cache), time);

    // Changed text with the old time: the cache is used, including the "CreateLayerFrom" layer.
    WriteDescription(5);
    ASSERT_TRUE(SetFileDate(description, time));
    {
        ImageFont font(&app, description, true);
        ASSERT_TRUE(font.IsLoaded());
        EXPECT_EQ(AscentOf(font), 9) << "read from the cache";
        ASSERT_NE(font.data->FindLayer("SHADOW"), nullptr);
        EXPECT_NE(font.data->FindLayer("SHADOW")->image.GetImage(), nullptr);
        EXPECT_EQ(font.activeLayers.size(), 2u);
    }

    // A new file time: parsed again and the cache rewritten with the new time.
    ASSERT_TRUE(SetFileDate(description, time + 10));
    {
        ImageFont font(&app, description, true);
        EXPECT_EQ(AscentOf(font), 5);
    }
    EXPECT_EQ(GetDiskFileDate(cache), time + 10);
    FontData reread;
    ASSERT_TRUE(reread.LoadCache(&app, cache, temp.path));
    EXPECT_EQ(reread.FindLayer("MAIN")->ascent, 5);

    // Without the cache flag nothing is read or written.
    std::filesystem::remove(cache);
    ImageFont uncached(&app, description, false);
    EXPECT_EQ(AscentOf(uncached), 5);
    EXPECT_FALSE(std::filesystem::exists(cache));
}

TEST_F(FontCache, BadCachesAreIgnoredAndTheDescriptionParsed)
{
    const std::string description = WriteDescription(9);
    const std::string cache = FontData::CacheFilePath(description);
    const int64_t time = GetFileDate(description);

    FontData parsed;
    ASSERT_TRUE(parsed.Load(&app, description));
    parsed.FindLayer("MAIN")->ascent = 77;
    parsed.FindLayer("MAIN")->GetCharData('B').imageRect = Rect(35, 0, 10, 20); // past the right edge
    ASSERT_TRUE(parsed.SaveCache(cache));
    ASSERT_TRUE(SetFileDate(cache, time));
    {
        ImageFont font(&app, description, true);
        ASSERT_TRUE(font.IsLoaded());
        EXPECT_EQ(AscentOf(font), 9) << "rectangle outside the picture: the cache is not used";
    }
    FontData rewritten;
    ASSERT_TRUE(rewritten.LoadCache(&app, cache, temp.path)) << "and a good one replaces it";

    std::string bytes = test::ReadFile(cache);
    bytes[0] = 8; // version 8
    ASSERT_TRUE(WriteBytesToDiskFile(cache, bytes.data(), bytes.size()));
    ASSERT_TRUE(SetFileDate(cache, time));
    ImageFont font(&app, description, true);
    EXPECT_EQ(AscentOf(font), 9);
}

TEST_F(FontCache, ExplicitAndChosenBinaryFiles)
{
    const std::string description = WriteDescription(9);
    FontData parsed;
    ASSERT_TRUE(parsed.Load(&app, description));
    parsed.FindLayer("MAIN")->ascent = 4;
    ASSERT_TRUE(parsed.SaveCache(temp.path + "font.bin"));

    ImageFont explicitBinary(&app, temp.path + "font.bin", true);
    EXPECT_EQ(AscentOf(explicitBinary), 4) << "no time check; images from the file's own folder";
    EXPECT_NE(explicitBinary.data->FindLayer("MAIN")->image.GetImage(), nullptr);

    ImageFont chosen(&app, temp.path + "font", false);
    EXPECT_EQ(AscentOf(chosen), 4) << "without an extension an existing .bin is preferred";
    std::filesystem::remove(temp.path + "font.bin");
    ImageFont text(&app, temp.path + "font", false);
    EXPECT_EQ(AscentOf(text), 9);

    temp.Write("broken.bin", "junk");
    ImageFont broken(&app, temp.path + "broken.bin", true);
    EXPECT_FALSE(broken.IsLoaded());
    EXPECT_TRUE(broken.activeLayers.empty());
}

} // namespace
} // namespace Vorn
