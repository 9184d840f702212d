#include "tools/datagen/ArtKit.h"
#include "tools/datagen/Catalog.h"
#include "tools/datagen/DataSet.h"
#include "tools/datagen/Fonts.h"

#include "game/resources/ResourceTable.h"
#include "tests/tools/datagen/PixelLightness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Vorn::datagen {
namespace {

TEST(DataGenCatalog, EveryPictureHasARecipeThatFitsItsGrid)
{
    std::set<std::string> files;
    for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id) {
        const std::string name = GetResourceNameById(id);
        SCOPED_TRACE(name);
        const ManifestEntry entry = EntryFor(static_cast<ResourceId>(id));
        EXPECT_FALSE(entry.path.empty());
        if (entry.path.rfind("!sys:", 0) != 0) {
            EXPECT_TRUE(files.insert(entry.path).second) << "one file per resource";
        }
        if (name.rfind("IMAGE_", 0) != 0)
            continue;
        ImageRecipe recipe;
        ASSERT_TRUE(FindImageRecipe(name, recipe));
        EXPECT_GT(recipe.width, 0);
        EXPECT_GT(recipe.height, 0);
        EXPECT_EQ(recipe.width % recipe.cols, 0);
        EXPECT_EQ(recipe.height % recipe.rows, 0);
        if (recipe.folder != "customers") {
            EXPECT_TRUE(recipe.rows == 1 || recipe.cols == 1) << "a strip is one row or one column";
        }
        EXPECT_TRUE(static_cast<bool>(recipe.draw));
    }
    ImageRecipe none;
    EXPECT_FALSE(FindImageRecipe("IMAGE_NOTHING", none));
}

// Sizes and cel grids that the code drawing these pictures depends on.
TEST(DataGenCatalog, SizesAndGridsTheGameDrawsWith)
{
    struct Row {
        const char* name;
        int32_t width;
        int32_t height;
        int32_t rows;
        int32_t cols;
    };
    static const Row rows[] = {
        {"IMAGE_BLANKIMAGE", 2, 2, 1, 1},
        {"IMAGE_SIMPLEBUBBLES", 16, 8, 1, 2},
        {"IMAGE_MM_BACKGROUND", 800, 600, 1, 1},
        {"IMAGE_LOADING_LOADINGBAR", 306, 48, 1, 1},
        {"IMAGE_LOADING_LOADINGBAR_FILL", 24, 15, 1, 1},
        {"IMAGE_LOADING_ZUMEL_PERSON", 80, 110, 1, 1},
        {"IMAGE_CHEFTRON_LEFT", 230, 190, 1, 1},
        {"IMAGE_CHEFTRONEYES", 40, 80, 5, 1},
        {"IMAGE_CHEFBOT_ROTATE", 56, 1024, 16, 1},
        {"IMAGE_CHEFBOTBLAST_ROTATE", 56, 1024, 16, 1},
        {"IMAGE_CHEFBOT_RISE", 56, 384, 6, 1},
        {"IMAGE_CHEFBOTBLAST_RISE", 56, 320, 5, 1},
        {"IMAGE_CHEFBOT_METER", 66, 990, 11, 1},
        {"IMAGE_CHEFBOT_20_BUTTON", 60, 90, 3, 1},
        {"IMAGE_CHEFBOT_DORMANT", 60, 48, 1, 1},
        {"IMAGE_CHEFBOT_DARKEYES", 24, 10, 1, 1},
        {"IMAGE_PLATFORM_COLA", 60, 120, 3, 1},
        {"IMAGE_PLATFORMLIGHT_VANILLA", 60, 128, 4, 1},
        {"IMAGE_COLA_ANIM", 8, 420, 7, 1},
        {"IMAGE_STREAM_VANILLA", 28, 3280, 41, 1},
        {"IMAGE_KNOB_STRAWBERRY", 32, 3264, 51, 1},
        {"IMAGE_SHAKEMIXERANIM", 50, 4500, 45, 1},
        {"IMAGE_HOTFUDGESTREAM", 14, 3904, 61, 1},
        {"IMAGE_OVENANIM_GRILL", 110, 990, 11, 1},
        {"IMAGE_RECYCLER_ANIM", 120, 960, 16, 1},
        {"IMAGE_OATMEAL_POUR", 64, 1144, 26, 1},
        {"IMAGE_FOOD_STEAM", 32, 320, 8, 1},
        {"IMAGE_POWERUP_COOKIE", 64, 16, 1, 4},
        {"IMAGE_POWERUP_HAPPYGAS", 64, 16, 1, 4},
        {"IMAGE_POWERUP_MONEY", 16, 256, 16, 1},
        {"IMAGE_POWERUP_GENERIC", 32, 32, 1, 1},
        {"IMAGE_CUSTOMER_ALIEN", 1200, 640, 4, 6},
        {"IMAGE_CUSTOMER_DOGBAG", 1200, 640, 4, 6},
        {"IMAGE_CUSTOMER_ANNOYING2", 1200, 640, 4, 6},
        {"IMAGE_CUSTOMER_DOGBAG_DOG", 1200, 640, 4, 6},
        {"IMAGE_CUSTOMERS_SMALL", 560, 240, 3, 7},
        {"IMAGE_CUSTOMERS_MICRO", 224, 96, 3, 7},
        {"IMAGE_THOUGHTBUBBLE", 96, 66, 1, 1},
        {"IMAGE_PATIENCE_WIDGET", 84, 24, 1, 1},
        {"IMAGE_PATIENCE_BAR", 70, 50, 5, 1},
        {"IMAGE_TRAFFIC_CONE", 56, 72, 1, 1},
        {"IMAGE_MM_MENU", 340, 400, 1, 1},
        {"IMAGE_LS_BOX", 60, 60, 1, 1},
        {"IMAGE_LS_SERVICE_SLOT", 30, 24, 1, 1},
        {"IMAGE_LS_CHALLENGE_GOLD", 96, 96, 1, 1},
        {"IMAGE_BBP_PROP", 10, 90, 3, 1},
        {"IMAGE_BBP_HEAD", 30, 180, 6, 1},
        {"IMAGE_BBP_BANNER_MID", 24, 30, 1, 1},
        {"IMAGE_GOAL", 360, 120, 1, 1},
        {"IMAGE_INTERFACE_NORMAL_LEFT", 200, 58, 1, 1},
        {"IMAGE_INTERFACE_NORMAL_RIGHT", 180, 58, 1, 1},
        {"IMAGE_INTERFACE_PROGRESS_BAR", 150, 16, 1, 1},
        {"IMAGE_DIALOG_BACK", 96, 96, 1, 1},
        {"IMAGE_DIALOG_BUTTON", 150, 120, 3, 1},
        {"IMAGE_DIALOG_BUTTON_SMALL", 84, 99, 3, 1},
        {"IMAGE_DIALOG_BUTTON_TINY", 60, 78, 3, 1},
        {"IMAGE_DIALOG_BUTTON_LEFT", 120, 96, 3, 1},
        {"IMAGE_PAGEPIP", 24, 12, 1, 2},
        {"IMAGE_SLIDER", 24, 30, 1, 1},
        {"IMAGE_CHECKBOX", 28, 56, 1, 1},
        {"IMAGE_RADIOBUTTON", 28, 56, 1, 1},
        {"IMAGE_JUKEBUTTON", 36, 72, 1, 1},
        {"IMAGE_ITEM_BUTTON", 90, 270, 3, 1},
        {"IMAGE_SHURIKEN", 96, 24, 1, 4},
        {"IMAGE_SPARKLE", 16, 128, 8, 1},
        {"IMAGE_SCROLLBAR_BAR", 16, 48, 1, 1},
        {"IMAGE_SCREENFRAME_LEFT", 12, 600, 1, 1},
        {"IMAGE_SCREENFRAME_TOP", 776, 12, 1, 1},
        {"IMAGE_SCREENFRAME_RIGHT", 12, 600, 1, 1},
        {"IMAGE_SCREENFRAME_BOTTOM", 776, 12, 1, 1},
        {"IMAGE_SCREENFRAME_CORNER", 40, 40, 1, 1},
        {"IMAGE_SCREENFRAME_MENUCORNER", 104, 52, 1, 1},
        {"IMAGE_HORZLINE", 30, 9, 1, 1},
        {"IMAGE_FOOD_SmallDrinkCont", 36, 50, 1, 1},
        {"IMAGE_FOOD_LargeDrinkCont", 52, 76, 1, 1},
        {"IMAGE_CONT_DRINKFRONT_LG", 52, 76, 1, 1},
        {"IMAGE_FOOD_PlateEntreeSmall", 90, 40, 1, 1},
        {"IMAGE_FOOD_SnackTray", 70, 44, 1, 1},
        {"IMAGE_SNACKTRAY_PLATE", 100, 60, 1, 1},
        {"IMAGE_HELP_PAGE10", 500, 283, 1, 1},
        {"IMAGE_MODE_CHECKER_SEPARATOR", 714, 12, 1, 1},
        {"IMAGE_FAME_TROPHY_BORDER_SELECT", 168, 170, 1, 1},
        {"IMAGE_STORY_CLOCK_MINUTE", 6, 56, 1, 1},
        {"IMAGE_STORYEND_SPACE", 400, 300, 1, 1},
        {"IMAGE_MAP_PIP", 60, 20, 1, 3},
        {"IMAGE_MAP_PIP_PERFECT_BIG", 96, 32, 1, 3},
        {"IMAGE_LOADING_ZUMEL_ZUMEL", 380, 96, 1, 1},
        {"IMAGE_LOADING_ZUMEL_GAMES", 240, 48, 1, 1},
        {"IMAGE_MM_WELCOME", 140, 40, 1, 1},
        {"IMAGE_MM_WELCOMEBACK", 210, 40, 1, 1},
        {"IMAGE_FLAG_EXPERT", 90, 110, 1, 1},
        {"IMAGE_MAP_SEPARATOR", 24, 512, 32, 1},
        {"IMAGE_LS_BACKGROUND3B", 800, 300, 1, 1},
        {"IMAGE_DIALOG_BUTTON_BIG", 210, 162, 3, 1},
        {"IMAGE_DIALOG_BUTTON_GIANT", 300, 210, 3, 1},
        {"IMAGE_SS_RELAXBOTTOM", 800, 40, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ImageRecipe recipe;
        ASSERT_TRUE(FindImageRecipe(row.name, recipe));
        EXPECT_EQ(recipe.width, row.width);
        EXPECT_EQ(recipe.height, row.height);
        EXPECT_EQ(recipe.rows, row.rows);
        EXPECT_EQ(recipe.cols, row.cols);
    }
}

// The screens draw a given cel of these pictures: the map's pips their selected (1), blinking (0)
// and resting (2) looks, the big last pip the same, balloons rise (0) and pop (1, 2), the second
// of the map's waves runs ten frames, a dialog picks one of six sparkles. A picture with fewer
// cels would show nothing there.
TEST(DataGenCatalog, PicturesHaveTheCelsTheScreensDraw)
{
    struct Row {
        const char* name;
        int32_t highestCel;
    };
    static const Row rows[] = {
        {"IMAGE_MAP_PIP", 2},           {"IMAGE_MAP_PIP_EXPERT_BIG", 2}, {"IMAGE_MAP_PIP_BIG", 2},
        {"IMAGE_MAP_BALLOON_RED", 2},   {"IMAGE_DIALOG_SPARKLE", 5},     {"IMAGE_MAP_SEPARATOR", 31},
        {"IMAGE_MAP_CITY_LIGHTS", 1},   {"IMAGE_PAGEPIP", 1},            {"IMAGE_MAP_WAVE2", 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ImageRecipe recipe;
        ASSERT_TRUE(FindImageRecipe(row.name, recipe));
        EXPECT_GT(recipe.CelCount(), row.highestCel);
    }
}

// The screen change closes a bun top from above and a bun bottom from below until they meet: they
// hide the whole 800 x 600 screen only if both span its width, are opaque and together reach 600.
TEST(DataGenCatalog, TransitionBunsCoverTheScreenWhenClosed)
{
    int32_t height = 0;
    for (const char* name : {"IMAGE_SW_GIANTBUN_TOP", "IMAGE_SW_GIANTBUN_BOTTOM"}) {
        SCOPED_TRACE(name);
        ImageRecipe recipe;
        ASSERT_TRUE(FindImageRecipe(name, recipe));
        EXPECT_EQ(recipe.width, 800);
        height += recipe.height;
        const std::vector<uint32_t> argb = DrawRecipe(recipe).ToArgb();
        EXPECT_TRUE(std::all_of(argb.begin(), argb.end(), [](uint32_t v) { return v >> 24 == 0xFFu; }));
    }
    EXPECT_GE(height, 600);
}

// The map draws its pips under the restaurants; a restaurant picture that is opaque over a pip
// hides a step of the path. Every pip centre on a restaurant must stay clear.
TEST(DataGenCatalog, RestaurantsLeaveThePipsUnderThemInSight)
{
    static const char* const kinds[] = {"DINER", "BOARDWALK", "SALOON", "CITY", "CIRCUS", "SPORTSBAR", "BEACHHUT", "PAGODA"};
    int32_t checked = 0;
    for (int32_t stage = 1; stage <= 8; ++stage) {
        for (const bool shiny : {true, false}) {
            if (stage == 1 && !shiny)
                continue;
            const std::string name = std::string("IMAGE_MAP_") + kinds[stage - 1] + (shiny ? "_SHINY" : "_DINGY");
            SCOPED_TRACE(name);
            ImageRecipe recipe;
            ASSERT_TRUE(FindImageRecipe(name, recipe));
            const std::vector<uint32_t> argb = DrawRecipe(recipe).ToArgb();
            const Vec at = MapRestaurantPlace(stage, shiny);
            for (int32_t pip = 0; pip < 120; ++pip) {
                const float half = pip == 119 ? 16.0f : 10.0f;
                const int32_t x = static_cast<int32_t>(MapPipCorner(pip).x + half - at.x);
                const int32_t y = static_cast<int32_t>(MapPipCorner(pip).y + half - at.y);
                if (x < 0 || y < 0 || x >= recipe.width || y >= recipe.height)
                    continue;
                ++checked;
                EXPECT_EQ(argb[static_cast<size_t>(y) * static_cast<size_t>(recipe.width) + static_cast<size_t>(x)] >> 24, 0u) << "pip " << pip;
            }
        }
    }
    EXPECT_GT(checked, 0) << "some pips lie on restaurants";
}

// The frame piece around the menu button is drawn over the button: the button's whole rectangle
// (84 x 33 at (708, 559), the piece at (696, 548)) must stay clear or the button is hidden.
TEST(DataGenCatalog, MenuButtonFramesLeaveTheButtonClear)
{
    for (const char* name : {"IMAGE_SCREENFRAME_MENUCORNER", "IMAGE_SS_BOARD_MENUBUTTON_FRAME"}) {
        SCOPED_TRACE(name);
        ImageRecipe recipe;
        ASSERT_TRUE(FindImageRecipe(name, recipe));
        const std::vector<uint32_t> argb = DrawRecipe(recipe).ToArgb();
        for (int32_t y = 11; y < 11 + 33; ++y) {
            for (int32_t x = 12; x < 12 + 84; ++x)
                ASSERT_EQ(argb[static_cast<size_t>(y) * static_cast<size_t>(recipe.width) + static_cast<size_t>(x)] >> 24, 0u) << x << ", " << y;
        }
    }
}

// The map puts its dialog at fixed spots; an oval that reaches the Menu button (84 x 33 at
// (708, 559)) from the lowest right one, (430, 415), takes the button's clicks, as the dialog lies
// over the screen and answers wherever its alpha is above 192.
TEST(DataGenCatalog, MapDialogStaysOffTheMenuButton)
{
    ImageRecipe recipe;
    ASSERT_TRUE(FindImageRecipe("IMAGE_MAP_DIALOG", recipe));
    const std::vector<uint32_t> argb = DrawRecipe(recipe).ToArgb();
    for (int32_t y = 559; y < 559 + 33; ++y) {
        for (int32_t x = 708; x < 708 + 84; ++x) {
            const int32_t lx = x - 430;
            const int32_t ly = y - 415;
            if (lx < recipe.width && ly < recipe.height) {
                ASSERT_LE(argb[static_cast<size_t>(ly) * static_cast<size_t>(recipe.width) + static_cast<size_t>(lx)] >> 24, 192u) << x << ", " << y;
            }
        }
    }
}

// The HUD writes its dark money sign ("$" in FONT_MEDIUM on the top line, y 17) over the left
// plate: centred on x 21 in the campaign, ending at x 20 in Relax, centred on x 9 in Challenge.
// The box the sign takes there must be the plate's light field, not its frame.
TEST(DataGenCatalog, HudMoneySignsStandOnTheLightField)
{
    struct Row {
        const char* name;
        int32_t left;
        int32_t right;
    };
    static const Row rows[] = {
        {"IMAGE_INTERFACE_NORMAL_LEFT", 15, 27},
        {"IMAGE_INTERFACE_RELAX_LEFT", 8, 20},
        {"IMAGE_INTERFACE_CHALLENGE_LEFT", 3, 15},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ImageRecipe recipe;
        ASSERT_TRUE(FindImageRecipe(row.name, recipe));
        const std::vector<uint32_t> argb = DrawRecipe(recipe).ToArgb();
        for (int32_t y = 6; y <= 20; ++y) {
            for (int32_t x = row.left; x <= row.right; ++x)
                ASSERT_GE(PixelLightness(argb[static_cast<size_t>(y) * static_cast<size_t>(recipe.width) + static_cast<size_t>(x)]), 0.75f)
                    << x << ", " << y;
        }
    }
}

// Every number the HUD writes stands on the plate's light field, with room for its dark text,
// and each number that has no word beside it has a dark-outlined mark just right of where it is
// right-aligned: the campaign's customers still to come (x 124, first line), Relax's customers
// left in the round (x 48, second line), the Challenge clock (x 70, second line). The words the
// HUD writes near a plate's edge (the goal's caption ending at x 29, Relax's "Round" centred on
// x 30 of its right plate) stand on the field too, not on the frame.
TEST(DataGenCatalog, HudNumbersStandOnTheLightFieldAndTheUnnamedOnesHaveTheirMark)
{
    struct Box {
        int32_t left, top, right, bottom;
    };
    struct Row {
        const char* name;
        std::vector<Box> light;
        // Empty for a plate without a mark.
        std::vector<Box> marks;
    };
    const Row rows[] = {
        {"IMAGE_INTERFACE_NORMAL_LEFT", {{40, 8, 75, 17}, {106, 8, 124, 17}, {0, 29, 29, 36}}, {{126, 4, 142, 22}}},
        {"IMAGE_INTERFACE_RELAX_LEFT", {{40, 8, 68, 17}, {30, 29, 48, 38}}, {{50, 26, 66, 44}}},
        {"IMAGE_INTERFACE_CHALLENGE_LEFT", {{40, 8, 78, 17}, {40, 29, 70, 38}}, {{72, 26, 88, 44}}},
        {"IMAGE_INTERFACE_NORMAL_RIGHT", {{34, 8, 107, 17}}, {}},
        {"IMAGE_INTERFACE_RELAX_RIGHT", {{10, 9, 50, 18}, {90, 8, 107, 17}}, {}},
        {"IMAGE_INTERFACE_CHALLENGE_RIGHT", {{42, 9, 82, 18}, {95, 8, 112, 17}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ImageRecipe recipe;
        ASSERT_TRUE(FindImageRecipe(row.name, recipe));
        const std::vector<uint32_t> argb = DrawRecipe(recipe).ToArgb();
        const auto at = [&](int32_t x, int32_t y) {
            return argb[static_cast<size_t>(y) * static_cast<size_t>(recipe.width) + static_cast<size_t>(x)];
        };
        for (const Box& box : row.light) {
            for (int32_t y = box.top; y <= box.bottom; ++y) {
                for (int32_t x = box.left; x <= box.right; ++x)
                    ASSERT_GE(PixelLightness(at(x, y)), 0.75f) << x << ", " << y;
            }
        }
        for (const Box& box : row.marks) {
            int32_t dark = 0;
            for (int32_t y = box.top; y <= box.bottom; ++y) {
                for (int32_t x = box.left; x <= box.right; ++x)
                    dark += at(x, y) >> 24 == 0xFFu && PixelLightness(at(x, y)) < 0.3f ? 1 : 0;
            }
            EXPECT_GE(dark, 20) << "a mark outlined in ink";
        }
    }
}

// The goal bar: the campaign's left plate holds its trough, outlined in ink, at the bar's place
// (31, 26, 150 x 16), light inside for the goal written over it; the bar picture, drawn over the
// trough from its left end as far as the money has come, is light fill without an outline of its
// own, so that a short piece of it never shows as a stray curve.
TEST(DataGenCatalog, TheGoalBarHasItsTroughAndAPlainFill)
{
    ImageRecipe plate;
    ASSERT_TRUE(FindImageRecipe("IMAGE_INTERFACE_NORMAL_LEFT", plate));
    const std::vector<uint32_t> plateArgb = DrawRecipe(plate).ToArgb();
    const auto platePixel = [&](int32_t x, int32_t y) {
        return plateArgb[static_cast<size_t>(y) * static_cast<size_t>(plate.width) + static_cast<size_t>(x)];
    };
    // Across the middle row: ink at both ends, a light inside different from the field around.
    const int32_t middle = 26 + 8;
    const auto darkIn = [&](int32_t from, int32_t to, int32_t y) {
        for (int32_t x = from; x <= to; ++x) {
            if (PixelLightness(platePixel(x, y)) < 0.45f)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(darkIn(31, 35, middle)) << "the trough's left end";
    EXPECT_TRUE(darkIn(176, 180, middle)) << "its right end";
    for (int32_t x = 40; x <= 170; ++x) {
        for (int32_t y = 29; y <= 38; ++y)
            ASSERT_GE(PixelLightness(platePixel(x, y)), 0.75f) << x << ", " << y;
    }
    EXPECT_NE(platePixel(100, middle), platePixel(20, middle)) << "the trough stands out of the field";

    ImageRecipe bar;
    ASSERT_TRUE(FindImageRecipe("IMAGE_INTERFACE_PROGRESS_BAR", bar));
    const std::vector<uint32_t> barArgb = DrawRecipe(bar).ToArgb();
    for (size_t i = 0; i < barArgb.size(); ++i) {
        if (barArgb[i] >> 24 >= 0x40u) {
            ASSERT_GE(PixelLightness(barArgb[i]), 0.75f) << "pixel " << i % 150 << ", " << i / 150;
        }
    }
    const uint32_t fill = barArgb[8 * 150 + 75];
    EXPECT_EQ(fill >> 24, 0xFFu) << "filled in its middle";
    EXPECT_NE(fill & 0xFFFFFFu, platePixel(106, middle) & 0xFFFFFFu) << "the fill stands out of the trough";
}

// The level pages write their title (y 44), goal and best boxes (y 37 and below), the description
// line (y 75), the item chooser's heading and the portraits' captions (lower with more rows of
// portraits) over the upper background: inside the screen frame it stays plain, one colour a
// row, so no pattern runs through the words. The top band is plain that way in each of its three
// parts: the goal box's strip, the title between, the best box's strip.
TEST(DataGenCatalog, LevelPagesKeepTheirTextBackgroundPlain)
{
    struct Span {
        int32_t top;
        int32_t bottom;
        int32_t left;
        int32_t right;
    };
    const Span spans[] = {{12, 64, 30, 270}, {12, 64, 282, 518}, {12, 64, 530, 770}, {64, 300, 12, 788}};
    for (const char* name : {"IMAGE_LS_BACKGROUND1A", "IMAGE_LS_BACKGROUND2A", "IMAGE_LS_BACKGROUND3A"}) {
        SCOPED_TRACE(name);
        ImageRecipe recipe;
        ASSERT_TRUE(FindImageRecipe(name, recipe));
        const std::vector<uint32_t> argb = DrawRecipe(recipe).ToArgb();
        for (const Span& span : spans) {
            for (int32_t y = span.top; y < std::min(span.bottom, recipe.height); ++y) {
                const size_t row = static_cast<size_t>(y) * static_cast<size_t>(recipe.width);
                for (int32_t x = span.left; x < span.right; ++x)
                    ASSERT_EQ(argb[row + static_cast<size_t>(x)], argb[row + static_cast<size_t>(span.left)]) << x << ", " << y;
            }
        }
    }
}

// A dialog draws its sparkles under its text, and a body line may run across one: every visible
// part of a sparkle is light, so the dark letters (0x494744) over it stay readable.
TEST(DataGenCatalog, DialogSparklesAreLightUnderText)
{
    ImageRecipe recipe;
    ASSERT_TRUE(FindImageRecipe("IMAGE_DIALOG_SPARKLE", recipe));
    const std::vector<uint32_t> argb = DrawRecipe(recipe).ToArgb();
    for (size_t at = 0; at < argb.size(); ++at) {
        if (argb[at] >> 24 >= 0x80u) {
            ASSERT_GE(PixelLightness(argb[at]), 0.75f) << "pixel " << at % static_cast<size_t>(recipe.width) << ", "
                                                  << at / static_cast<size_t>(recipe.width);
        }
    }
}

TEST(DataGenCatalog, ManifestNamesEveryResourceInItsGroup)
{
    const std::string manifest = ManifestText();
    static const char* const lines[] = {
        "<ResourceManifest>\n  <Resources id=\"Init\">\n    <Font id=\"FONT_TITLE_NOOUTLINE\" path=\"fonts/TITLE_NOOUTLINE.bin\"/>\n",
        "    <Image id=\"IMAGE_CUSTOMER_ALIEN\" path=\"images/customers/CUSTOMER_ALIEN.png\" rows=\"4\" cols=\"6\" purgebits=\"true\"/>\n",
        "    <Sound id=\"SOUND_ZAPPY1\" path=\"sounds/ZAPPY1.wav\"/>\n",
        // The first group's end and the next one's start, one after the other.
        ("    <Image id=\"IMAGE_LS_BACKGROUND1A\" path=\"images/screens/LS_BACKGROUND1A.png\" purgebits=\"true\"/>\n  </Resources>\n"
         "  <Resources id=\"LoadingScreen\">\n"),
        "  <Resources id=\"Fame\">\n    <Image id=\"IMAGE_FAME_BACKGROUND\"",
        "    <Font id=\"FONT_EU_ARIAL_MEDIUM\" path=\"!sys:Arial\" size=\"14\"/>\n",
        "  <Resources id=\"Map\">\n  </Resources>\n",
        "    <Font id=\"FONT_ZH_ARIAL_LARGE\" path=\"!sys:Arial\" size=\"20\"/>\n  </Resources>\n</ResourceManifest>\n",
    };
    for (const char* line : lines)
        EXPECT_NE(manifest.find(line), std::string::npos) << line;
    size_t entries = 0;
    for (size_t at = manifest.find(" id=\""); at != std::string::npos; at = manifest.find(" id=\"", at + 1))
        ++entries;
    EXPECT_EQ(entries, 953u + 17u) << "every resource once and every group";
}

} // namespace
} // namespace Vorn::datagen
