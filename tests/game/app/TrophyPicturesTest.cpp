// Trophy and badge pictures: where decorations go on each shape, how the composed picture is
// bounded, the tinted copies of the "Trophy" pictures and which picture each relax badge shows.
#include "game/app/MyApp.h"
#include "game/app/TrophyMgr.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceGroups.h"
#include "game/resources/ResourceIds.h"
#include "tests/support/BuildPaths.h"

#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "host/settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using TM = TrophyMgr;

TEST(TrophyPictures, DecorationOffsetsByShape)
{
    struct Row {
        int32_t shape;
        int32_t bit;
        int32_t x;
        int32_t y;
    };
    static const Row rows[] = {
        { 3, TM::FlairLaurel, -14, 31 },
        { 1, TM::FlairBigStar, 20, -5 },
        { 4, TM::FlairButterflyWings, -30, 44 },
        { 6, TM::FlairCrown, 41, 11 },
        { 7, TM::FlairThreeStars, -8, 4 },
        { 2, TM::FlairBigRibbon, -28, 32 },
        { 5, TM::FlairRing, -4, 28 },
        // No shape 0 or 8, and only single decoration bits have places.
        { 0, TM::FlairLaurel, -1000, -1000 },
        { 8, TM::FlairLaurel, -1000, -1000 },
        { 1, TM::FlairLaurel | TM::FlairRing, -1000, -1000 },
        { 1, 2048, -1000, -1000 },
        { 1, 0, -1000, -1000 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.shape) + "/" + std::to_string(row.bit));
        const Point offset = GetFlairOffset(row.shape, row.bit);
        EXPECT_EQ(offset.x, row.x);
        EXPECT_EQ(offset.y, row.y);
    }
}

TEST(TrophyPictures, DecorationNamesInAnyCase)
{
    struct Row {
        const char* name;
        int32_t bit;
    };
    static const Row rows[] = {
        { "Laurel", 1 },      { "butterflywings", 2 }, { "RING", 4 },      { "Horseshoe", 8 },
        { "BirdWings", 16 },  { "BirdWingsWide", 32 }, { "BigRibbon", 64 }, { "Ribbon", 128 },
        { "BigStar", 256 },   { "Crown", 512 },        { "ThreeStars", 1024 }, { " Crown", 0 },
        { "Crowns", 0 },      { "", 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GetFlairBit(row.name), row.bit);
    }
}

// Without a resource manager every picture is a blank 10 x 10 stand-in, so the bounds follow
// from the offsets alone (and no caption font: the caption box is 10 wide, 5 below the shape and
// 8 high).
TEST(TrophyPictures, TheComposedPictureSpansTheShapeAndItsDecorations)
{
    struct Row {
        const char* name;
        int32_t shape;
        int32_t decorations;
        int32_t width;
        int32_t height;
        int32_t pictureHeight;
    };
    static const Row rows[] = {
        // Shape 10 x 10, caption box from y 15 to 23.
        { "shape alone", 3, 0, 10, 23, 10 },
        // Laurel 14 left and 31 below: x -14..10, y 0..41.
        { "shape 3 with Laurel", 3, TM::FlairLaurel, 24, 41, 41 },
        // Laurel at (-7, 13), Big Star at (20, -5): x -7..30, y -5..23; caption y 15..23.
        { "shape 1, back and front", 1, TM::FlairLaurel | TM::FlairBigStar, 37, 28, 28 },
        // Shapes outside 1..7 draw shape 1, but no decoration has a place on them.
        { "shape 0", 0, TM::FlairLaurel, 10, 23, 10 },
    };
    LevelParser levels;
    TrophyMgr trophies(levels, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TrophyInfo trophy;
        trophy.shape = row.shape;
        trophy.decorations = row.decorations;
        trophy.colour = 1;
        MemoryImage* picture = trophies.ComposePicture(trophy);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(trophy.picture.get(), picture);
        EXPECT_EQ(picture->GetWidth(), row.width);
        EXPECT_EQ(picture->GetHeight(), row.height);
        EXPECT_EQ(trophy.pictureHeight, row.pictureHeight);
    }
}

TEST(TrophyPictures, DecorationsByLayer)
{
    LevelParser levels;
    TrophyMgr trophies(levels, nullptr);
    TrophyInfo trophy;
    trophy.shape = 2;
    trophy.decorations = TM::FlairLaurel | TM::FlairBigStar;
    struct Row {
        int32_t bit;
        int32_t layer;
        bool drawn;
    };
    static const Row rows[] = {
        { TM::FlairLaurel, -1, true }, { TM::FlairLaurel, 0, true },  { TM::FlairLaurel, 1, false },
        { TM::FlairBigStar, -1, false }, { TM::FlairBigStar, 0, true }, { TM::FlairBigStar, 1, true },
        { TM::FlairRing, 0, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.bit) + " layer " + std::to_string(row.layer));
        Point offset(1, 1);
        EXPECT_EQ(trophies.GetFlairPicture(trophy, row.bit, offset, row.layer) != nullptr, row.drawn);
        if (row.drawn) {
            EXPECT_EQ(offset.x, GetFlairOffset(2, row.bit).x);
            EXPECT_EQ(offset.y, GetFlairOffset(2, row.bit).y);
        }
    }
    trophy.shape = 9;
    Point offset;
    EXPECT_EQ(trophies.GetFlairPicture(trophy, TM::FlairLaurel, offset, 0), nullptr);
}

// The generated "Trophy" pictures, loaded as the game loads them.
class TrophyPicturesTest : public ::testing::Test {
protected:
    // The pictures load once for the suite, the most of a test's time; each test tints them with a
    // trophy manager of its own, which keeps its own copies.
    struct LoadedPictures {
        host::MemorySettingsStore settings;
        host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
        MyApp app;
        std::filesystem::path previousFolder = std::filesystem::current_path();
        // Why the pictures did not load, when they did not.
        std::string error;
    };

    static void SetUpTestSuite()
    {
        loaded = std::make_unique<LoadedPictures>();
        std::filesystem::current_path(test::GameDataFolder());
        // The "Trophy" block loads with the loading thread's group; its sounds go nowhere.
        loaded->app.noSound = true;
        loaded->app.InitSound();
        ResourceManager& resources = *loaded->app.resourceManager;
        if (!resources.LoadResourcesFile("properties/resources.xml"))
            loaded->error = "the manifest does not load";
        else if (!resources.LoadResources("LoadingThread") || !ExtractTrophyResources(resources))
            loaded->error = resources.GetErrorText().ToNarrowString();
    }
    static void TearDownTestSuite()
    {
        DeleteResourceGroup(*loaded->app.resourceManager, "");
        std::filesystem::current_path(loaded->previousFolder);
        loaded.reset();
    }

    void SetUp() override { ASSERT_EQ(loaded->error, ""); }
    void TearDown() override { trophies.ReleaseBadgeImages(); }

    static std::vector<uint32_t> Pixels(Image* image)
    {
        auto* memory = dynamic_cast<MemoryImage*>(image);
        if (memory == nullptr)
            return {};
        const uint32_t* bits = memory->GetBits();
        return std::vector<uint32_t>(bits, bits + memory->GetWidth() * memory->GetHeight());
    }

    static inline std::unique_ptr<LoadedPictures> loaded;
    MyApp& app = loaded->app;
    LevelParser levels;
    TrophyMgr trophies { levels, app.resourceManager.get() };
};

TEST_F(TrophyPicturesTest, SilverAndBronzeAreShiftedCopiesKeptOnce)
{
    struct Row {
        const char* name;
        ResourceId id;
        int32_t colour;
        // The shifts on the 0..255 scales: degrees x 255 / 360 and percent x 255 / 100, truncated.
        int hue;
        int saturation;
        int lightness;
    };
    static const Row rows[] = {
        { "silver shape", IMAGE_TROPHY_TROPHY3_ID, 1, -3, -229, 35 },
        { "silver badge", IMAGE_TROPHY_BADGE4_ID, 1, -3, -229, 22 },
        { "silver decoration", IMAGE_TROPHY_LAUREL_ID, 1, -3, -229, 22 },
        { "bronze shape", IMAGE_TROPHY_TROPHY7_ID, 2, -17, -43, -15 },
        { "bronze decoration", IMAGE_TROPHY_THREESTARS_ID, 2, -19, -48, -15 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* source = dynamic_cast<MemoryImage*>(static_cast<Image*>(GetResourceById(row.id)));
        ASSERT_NE(source, nullptr);
        Image* tinted = trophies.GetTrophyPicture(row.id, row.colour);
        ASSERT_NE(tinted, nullptr);
        EXPECT_NE(tinted, source);
        const std::unique_ptr<MemoryImage> expected =
            CreateHSLShiftedImage(*source, row.hue, row.saturation, row.lightness);
        EXPECT_EQ(Pixels(tinted), Pixels(expected.get()));
        EXPECT_EQ(trophies.GetTrophyPicture(row.id, row.colour), tinted);
    }
    // Colours 0 and 3 are the picture itself.
    for (int32_t colour : { 0, 3 })
        EXPECT_EQ(trophies.GetTrophyPicture(IMAGE_TROPHY_TROPHY1_ID, colour), GetResourceById(IMAGE_TROPHY_TROPHY1_ID));
}

TEST_F(TrophyPicturesTest, EachRelaxBadgeShowsItsPicture)
{
    trophies.BuildRelaxBadges();
    struct Row {
        int32_t position;
        ResourceId id;
        int32_t colour;
    };
    static const Row rows[] = {
        { 1, IMAGE_TROPHY_BADGE1_ID, 1 },  { 2, IMAGE_TROPHY_BADGE1_ID, 0 },  { 3, IMAGE_TROPHY_BADGE2_ID, 1 },
        { 17, IMAGE_TROPHY_BADGE9_ID, 1 }, { 18, IMAGE_TROPHY_BADGE9_ID, 0 },
        // The last badge has no next one and is never tinted.
        { 19, IMAGE_TROPHY_BADGE10_ID, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.position);
        RelaxBadgeInfo& badge = *trophies.GetRelaxBadges()[static_cast<size_t>(row.position)];
        trophies.EnsureBadgePicture(badge, row.position);
        EXPECT_EQ(badge.picture, trophies.GetTrophyPicture(row.id, row.colour));
        EXPECT_EQ(badge.colourKind, row.colour);
        EXPECT_FALSE(badge.IsPictureOwned());
    }
}

TEST_F(TrophyPicturesTest, AMissingPictureGivesABlankStandIn)
{
    // A picture id outside the "Trophy" group that is no image at all.
    Image* blank = trophies.GetTrophyPicture(FONT_LABEL_ID, 1);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->GetWidth(), 10);
    EXPECT_EQ(blank->GetHeight(), 10);
    EXPECT_EQ(trophies.GetTrophyPicture(FONT_LABEL_ID, 1), blank);
}

} // namespace
} // namespace Vorn
