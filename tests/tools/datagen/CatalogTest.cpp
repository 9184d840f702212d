#include "tools/datagen/Catalog.h"
#include "tools/datagen/DataSet.h"
#include "tools/datagen/Fonts.h"

#include "game/resources/ResourceTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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
        {"IMAGE_CHEFBOT_METER", 40, 990, 11, 1},
        {"IMAGE_CHEFBOT_20_BUTTON", 60, 90, 3, 1},
        {"IMAGE_CHEFBOT_DORMANT", 60, 48, 1, 1},
        {"IMAGE_CHEFBOT_DARKEYES", 24, 10, 1, 1},
        {"IMAGE_PLATFORM_COLA", 60, 72, 3, 1},
        {"IMAGE_PLATFORMLIGHT_VANILLA", 60, 40, 4, 1},
        {"IMAGE_COLA_ANIM", 12, 350, 7, 1},
        {"IMAGE_STREAM_VANILLA", 16, 2460, 41, 1},
        {"IMAGE_KNOB_STRAWBERRY", 24, 1224, 51, 1},
        {"IMAGE_SHAKEMIXERANIM", 50, 3600, 45, 1},
        {"IMAGE_HOTFUDGESTREAM", 14, 3660, 61, 1},
        {"IMAGE_OVENANIM_GRILL", 120, 770, 11, 1},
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
        {"IMAGE_DIALOG_BUTTON_LEFT", 120, 120, 3, 1},
        {"IMAGE_PAGEPIP", 24, 12, 1, 2},
        {"IMAGE_SLIDER", 24, 30, 1, 1},
        {"IMAGE_CHECKBOX", 28, 56, 1, 1},
        {"IMAGE_RADIOBUTTON", 28, 56, 1, 1},
        {"IMAGE_JUKEBUTTON", 150, 108, 3, 1},
        {"IMAGE_ITEM_BUTTON", 72, 216, 3, 1},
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
        {"IMAGE_FOOD_SmallDrinkCont", 40, 56, 1, 1},
        {"IMAGE_FOOD_LargeDrinkCont", 46, 70, 1, 1},
        {"IMAGE_CONT_DRINKFRONT_LG", 46, 70, 1, 1},
        {"IMAGE_FOOD_PlateEntreeSmall", 90, 40, 1, 1},
        {"IMAGE_FOOD_SnackTray", 100, 60, 1, 1},
        {"IMAGE_SNACKTRAY_PLATE", 100, 60, 1, 1},
        {"IMAGE_HELP_PAGE10", 500, 283, 1, 1},
        {"IMAGE_MODE_CHECKER_SEPARATOR", 714, 12, 1, 1},
        {"IMAGE_FAME_TROPHY_BORDER_SELECT", 168, 170, 1, 1},
        {"IMAGE_STORY_CLOCK_MINUTE", 6, 56, 1, 1},
        {"IMAGE_STORYEND_SPACE", 400, 300, 1, 1},
        {"IMAGE_MAP_PIP", 60, 20, 1, 3},
        {"IMAGE_MAP_SEPARATOR", 24, 512, 32, 1},
        {"IMAGE_MAP_DIALOG", 340, 230, 1, 1},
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

TEST(DataGenCatalog, ManifestNamesEveryResourceInItsGroup)
{
    const std::string manifest = ManifestText();
    static const char* const lines[] = {
        "<ResourceManifest>\n  <Resources id=\"Init\">\n    <Font id=\"FONT_TITLE_NOOUTLINE\" path=\"fonts/TITLE_NOOUTLINE.txt\"/>\n",
        "    <Image id=\"IMAGE_CUSTOMER_ALIEN\" path=\"images/customers/CUSTOMER_ALIEN.png\" rows=\"4\" cols=\"6\"/>\n",
        "    <Sound id=\"SOUND_ZAPPY1\" path=\"sounds/ZAPPY1.wav\"/>\n",
        // The first group's end and the next one's start, one after the other.
        ("    <Image id=\"IMAGE_LS_BACKGROUND1A\" path=\"images/screens/LS_BACKGROUND1A.png\"/>\n  </Resources>\n"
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
