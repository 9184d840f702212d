/*
 * Tests ImageFont and the FontData, FontLayer and CharData records behind it, over small
 * one-colour pictures. Most tests build the same two-layer font, change its tags, scale or
 * colours, call Prepare, and then read the active layers or the metrics worked out from them.
 * Fonts copied from one another share a reference-counted FontData. The storage and kerning tests
 * use a bare FontLayer without a picture, and the last test loads width files from a temporary
 * folder.
 */
#include "VornAppFramework/graphics/ImageFont.h"

#include "VornAppFramework/graphics/MemoryImage.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// A font over one 20 x 13 image whose only layer "" has ascent 7, height 13 and padding 3, plus a
// layer "TAGGED" (same image) that needs the tag "big".
std::unique_ptr<ImageFont> TwoLayerFont(MemoryImage* picture)
{
    auto font = std::make_unique<ImageFont>(picture, false);
    FontData& data = *font->data;
    FontLayer& base = *data.layers.front();
    base.ascent = 7;
    base.height = 13;
    base.ascentPadding = 3;
    base.GetCharData('A').imageRect = Rect(0, 0, 4, 13);
    base.GetCharData('B').imageRect = Rect(4, 0, 6, 13);
    // The copy is taken after the metrics and the 'A' and 'B' rectangles are set, so the tagged
    // layer starts with the same ones and differs only in what is assigned below.
    auto tagged = std::make_unique<FontLayer>(base);
    tagged->name = "TAGGED";
    // Written in upper case because AddTag stores its tags that way.
    tagged->requiredTags = {"BIG"};
    tagged->ascent = 10;
    tagged->baseOrder = -3;
    // The table keeps a plain pointer while the layers list owns the object. The pointer must be
    // taken before the move, which leaves the local variable null.
    data.layerTable[tagged->name] = tagged.get();
    data.layers.push_back(std::move(tagged));
    return font;
}

TEST(ImageFont, CopiesShareTheData)
{
    auto picture = test::NewFilled(20, 13, 0xFFFFFFFF);
    auto first = TwoLayerFont(picture.get());
    // Kept to read the count after the first font is gone; valid only while another font still
    // holds the data.
    FontData* data = first->data;
    EXPECT_EQ(data->refCount, 1);
    std::unique_ptr<Font> second = first->Duplicate();
    EXPECT_TRUE(second->SharesDataWith(first.get()));
    EXPECT_EQ(data->refCount, 2);
    first->Prepare();
    ImageFont third(*first);
    EXPECT_TRUE(third.activeLayersReady) << "ready layers are copied";
    EXPECT_EQ(third.activeLayers.size(), first->activeLayers.size());
    // Three fonts hold the data at this point, so dropping one must leave a count of 2.
    first.reset();
    EXPECT_EQ(data->refCount, 2);
    third.Prepare();
    EXPECT_EQ(third.GetAscent(), 7) << "still working after the first copy went";
    // Sharing depends on the data and not on the picture: this font uses the same picture but has
    // its own FontData.
    ImageFont unrelated(picture.get(), false);
    EXPECT_FALSE(third.SharesDataWith(&unrelated));
}

TEST(ImageFont, TagsSelectLayersAndScaleTheMetrics)
{
    auto picture = test::NewFilled(20, 13, 0xFFFFFFFF);
    auto font = TwoLayerFont(picture.get());
    font->Prepare();
    EXPECT_EQ(font->activeLayers.size(), 1u) << "the tagged layer needs BIG";
    EXPECT_EQ(font->GetAscent(), 7);
    EXPECT_EQ(font->minOrder, 0);

    EXPECT_TRUE(font->AddTag("big"));
    EXPECT_FALSE(font->activeLayersReady);
    // Prepare makes the list ready again, so the next check can show that adding a duplicate tag
    // does not invalidate it.
    font->Prepare();
    EXPECT_FALSE(font->AddTag("BIG"));
    EXPECT_TRUE(font->activeLayersReady) << "an existing tag changes nothing";
    EXPECT_TRUE(font->HasTag("BIG"));
    EXPECT_FALSE(font->HasTag("big")) << "stored upper-case, compared exactly";
    EXPECT_EQ(font->activeLayers.size(), 2u);
    EXPECT_EQ(font->GetAscent(), 10);
    EXPECT_EQ(font->minOrder, -3);

    // Removal ignores case, unlike HasTag. The second call finds nothing left to remove and
    // returns false.
    EXPECT_TRUE(font->RemoveTag("Big"));
    EXPECT_FALSE(font->RemoveTag("Big"));
    // With scaled images off, the metrics still follow the scale. Only the base layer is active
    // again, so 13, 7 and 3 become 26, 14 and 6.
    font->scaledLayerImages = false;
    font->SetScale(2.0f);
    font->Prepare();
    EXPECT_EQ(font->GetHeight(), 26);
    EXPECT_EQ(font->GetAscent(), 14);
    EXPECT_EQ(font->GetAscentPadding(), 6);

    font->data->layers.front()->image = static_cast<MemoryImage*>(nullptr);
    // Changing the scale makes the next Prepare work out the metrics again, now from a layer whose
    // image is gone.
    font->SetScale(1.0f);
    font->Prepare();
    EXPECT_EQ(font->activeLayers.size(), 1u) << "a layer without image stays active";
    EXPECT_EQ(font->GetHeight(), 0) << "but adds no metrics";
}

TEST(ImageFont, ScaledLayerImagesHoldEachGlyphScaled)
{
    auto picture = test::NewFilled(20, 13, 0xFF102030);
    auto font = TwoLayerFont(picture.get());
    font->SetScale(2.0f);
    font->Prepare();
    ASSERT_EQ(font->activeLayers.size(), 1u);
    const ActiveFontLayer& layer = *font->activeLayers.front();
    MemoryImage* scaled = layer.GetImage();
    ASSERT_NE(scaled, nullptr);
    EXPECT_NE(scaled, picture.get());
    // The scaled rectangles run parallel to the base layer's characters, so one index serves both
    // lists.
    const std::vector<CharData>& chars = layer.baseLayer->characters;
    ASSERT_EQ(layer.scaledRects.size(), chars.size());
    const size_t a = static_cast<size_t>(layer.baseLayer->FindCharDataIndex('A'));
    const size_t b = static_cast<size_t>(layer.baseLayer->FindCharDataIndex('B'));
    // Scaled glyphs are packed side by side: 'A' grows from 4 x 13 to 8 x 26, and 'B' from 6 x 13
    // to 12 x 26 starting at x 8. That gives an image of 8 + 12 = 20 by 26.
    EXPECT_EQ(layer.scaledRects[a], Rect(0, 0, 8, 26));
    EXPECT_EQ(layer.scaledRects[b], Rect(8, 0, 12, 26));
    EXPECT_EQ(scaled->width, 20);
    EXPECT_EQ(scaled->height, 26);
    // Row 5, column 10 lies inside the rectangle of 'B', which covers columns 8 to 19.
    EXPECT_EQ(scaled->GetBits()[5 * 20 + 10] >> 24, 0xFFu) << "the glyph was drawn into it";

    ImageFont copy(*font);
    EXPECT_EQ(copy.activeLayers.front()->GetImage(), scaled) << "copies share the scaled image";
}

TEST(ImageFont, DenseAndSparseStorage)
{
    FontData data;
    FontLayer layer(&data);
    EXPECT_EQ(layer.FindCharData('x').code, 0) << "missing characters give the code-0 record";
    layer.GetCharData('x').width = 5;
    EXPECT_TRUE(layer.dense);
    EXPECT_EQ(layer.characters.size(), 256u);
    EXPECT_EQ(layer.FindCharData('x').width, 5);
    layer.GetCharData(300).width = 9;
    EXPECT_FALSE(layer.dense) << "a code of 256 or more switches to sparse storage for good";
    EXPECT_EQ(layer.FindCharData('x').width, 5);
    EXPECT_EQ(layer.FindCharData(300).width, 9);
    // Code 299 lies between firstCode and lastCode but was never created, so being in range does
    // not mean a record exists.
    EXPECT_EQ(layer.FindCharData(299).code, 0);
    EXPECT_EQ(layer.firstCode, 0);
    EXPECT_EQ(layer.lastCode, 300);
    layer.GetCharData(1000);
    EXPECT_EQ(layer.lastCode, 1000);
    EXPECT_EQ(layer.FindCharData(300).width, 9);
}

TEST(ImageFont, KerningLivesOnTheSecondCharacter)
{
    FontData data;
    FontLayer layer(&data);
    layer.SetKerning('A', 'V', -3);
    layer.SetKerning('A', 300, 4); // ignored: codes of 256 and above
    EXPECT_EQ(layer.FindCharData('V').GetKern('A'), -3);
    EXPECT_EQ(layer.FindCharData('A').GetKern('V'), 0);
    // Still dense, so the ignored pair did not create a record for 300 either.
    EXPECT_TRUE(layer.dense);
    CharData record(5);
    // 0x181 keeps only 0x81, which is 129 unsigned and 129 - 256 = -127 as a signed byte.
    record.SetKern(2, 0x181); // low byte, signed
    EXPECT_EQ(record.GetKern(2), -127);
    EXPECT_EQ(record.GetKern(256), 0);
    record.kerning = {7};
    // The first table entry now stands for code 40. Setting code 3 later lies below that start, so
    // the table has to be extended downwards.
    record.kerningFirst = 40; // as read from a cache
    EXPECT_EQ(record.GetKern(40), 7);
    record.SetKern(3, 1);
    EXPECT_EQ(record.GetKern(40), 7) << "the table is rebased, not lost";
    EXPECT_EQ(record.GetKern(3), 1);
}

TEST(ImageFont, LayerColoursDefinesAndCharMap)
{
    auto picture = test::NewFilled(20, 13, 0xFFFFFFFF);
    auto font = TwoLayerFont(picture.get());
    font->AddTag("BIG");
    font->SetLayerColor("tagged", Color(1, 2, 3, 4));
    font->SetLayerColor2("Tagged", Color(5, 6, 7, 8));
    ASSERT_EQ(font->activeLayers.size(), 2u);
    // An alpha of -1 marks a layer whose colour was not overridden. Layer names are matched
    // without regard to case.
    EXPECT_EQ(font->activeLayers[0]->colorAddOverride.alpha, -1);
    EXPECT_EQ(font->activeLayers[1]->colorAddOverride, Color(1, 2, 3, 4));
    EXPECT_EQ(font->activeLayers[1]->colorMultOverride, Color(5, 6, 7, 8));
    font->SetSpacing(3);
    EXPECT_EQ(font->GetSpacing(), 3);

    EXPECT_TRUE(font->data->ProcessCommand("Define Width (1 2)"));
    EXPECT_EQ(font->GetDefine("width").ToNarrowString(), "(1, 2)");
    EXPECT_TRUE(font->GetDefine("none").Empty());

    FontData& data = *font->data;
    EXPECT_EQ(data.MapChar(160), ' ');
    EXPECT_EQ(data.MapChar(1), '-');
    EXPECT_EQ(data.MapChar(300), 300);
    data.SetCharMap('a', 256);
    EXPECT_EQ(data.MapChar('a'), 'a') << "both codes must be below 256";
}

// The width text starts with the width of the space and the ascent, followed by pairs of a
// character and its width.
struct SimpleCase {
    const char* name;
    const char* widths;
    bool loads;
};

TEST(ImageFont, LoadSimpleReadsWidthFiles)
{
    test::TempFolder temp {"vorn-simplefont"};
    auto picture = test::NewFilled(12, 9, 0xFFFFFFFF);
    // Glyphs are cut from left to right: 'a' at 0, 'b' at 3 and 'c' at 7, ending at 12, exactly
    // the picture width. A 'c' of width 6 would end at 13 and is refused.
    static const SimpleCase cases[] = {
        {"letters", "4 7\na 3\nb 4\nc 5\n", true},
        {"fields run together", "4 7 a3b4c5", true},
        {"past the image", "4 7 a 3 b 4 c 6", false},
        {"negative width", "4 7 a -1", false},
        {"no header", "x", false},
    };
    for (const SimpleCase& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string path = temp.Write("widths.txt", row.widths);
        ImageFont font(picture.get(), path);
        EXPECT_EQ(font.IsLoaded(), row.loads);
        if (!row.loads)
            continue;
        const FontLayer& layer = *font.data->layers.front();
        EXPECT_EQ(layer.ascent, 7);
        EXPECT_EQ(layer.FindCharData(' ').width, 4);
        EXPECT_EQ(layer.FindCharData('b').imageRect, Rect(3, 0, 4, 9));
        EXPECT_EQ(layer.FindCharData('c').imageRect, Rect(7, 0, 5, 9));
        EXPECT_EQ(font.data->MapChar('B'), 'b') << "upper case falls back to lower case";
        // Neither 'd' nor 'D' is in the file, so the code maps to itself.
        EXPECT_EQ(font.data->MapChar('d'), 'd');
        EXPECT_EQ(font.data->sourcePath, path);
        EXPECT_FALSE(font.LoadSimple(picture.get(), path)) << "refused once loaded";
    }
    ImageFont missing(picture.get(), temp.path + "none.txt");
    EXPECT_FALSE(missing.IsLoaded());
}

} // namespace
} // namespace Vorn
