#include "game/resources/ResourceTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

namespace Vorn {
namespace {

TEST(ResourceTable, NamesById)
{
    struct Row {
        int32_t id;
        const char* name;
    };
    static const Row rows[] = {
        {0, "FONT_TITLE_NOOUTLINE"},
        {8, "IMAGE_MM_BACKGROUND"},
        {12, "SOUND_RIGHTCLICK_COMPLETE"},
        {17, "FONT_MEDIUM"},
        {32, "SOUND_ZAPPY1"},
        {109, "SOUND_PICKUP"},
        {110, "IMAGE_CHEFTRON_LEFT"},
        {313, "IMAGE_CUSTOMER_ALIEN"},
        {333, "IMAGE_CUSTOMER_DOGBAG"},
        {465, "IMAGE_FOOD_BottomBun"},
        {478, "IMAGE_FOOD_SaladCroutons"},
        {708, "IMAGE_FOOD_PizzaPepperoniUC"},
        {766, "IMAGE_FLOATMID_COLA_SM"},
        {767, "IMAGE_HELP_PAGE1"},
        {922, "IMAGE_LS_BACKGROUND1A"},
        {928, "FONT_LABEL_BIG"},
        {952, "FONT_ZH_ARIAL_LARGE"},
        {953, ""},
        {-1, ""},
        {INT32_MIN, ""},
        {INT32_MAX, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_STREQ(GetResourceNameById(row.id), row.name);
    }
}

TEST(ResourceTable, IdsByExactName)
{
    struct Row {
        const char* name;
        int32_t id;
    };
    static const Row rows[] = {
        {"IMAGE_FOOD_SaladCroutons", 478},
        {"image_food_saladcroutons", 953},
        {"IMAGE_FOOD_SALADCROUTONS", 953},
        {"", 953},
        {"Init", 953},
        {"IMAGE_FOOD_SaladCroutons ", 953},
        {"FONT_TITLE", 1},
        {"SOUND_ZAPPY5", 36},
        {"FONT_ZH_ARIAL_LARGE", 952},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GetResourceIdByName(row.name), row.id);
    }
    EXPECT_EQ(RESOURCE_ID_COUNT, 953);
}

TEST(ResourceTable, EveryNameRoundTripsAndHasItsKindsPrefix)
{
    std::set<std::string> seen;
    int fonts = 0;
    int images = 0;
    int sounds = 0;
    for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id) {
        SCOPED_TRACE(id);
        const std::string name = GetResourceNameById(id);
        EXPECT_TRUE(seen.insert(name).second) << name << " twice";
        EXPECT_EQ(GetResourceIdByName(name), id);
        switch (GetResourceKind(static_cast<ResourceId>(id))) {
        case ResourceKind::Font:
            EXPECT_EQ(name.rfind("FONT_", 0), 0u);
            ++fonts;
            break;
        case ResourceKind::Image:
            EXPECT_EQ(name.rfind("IMAGE_", 0), 0u);
            ++images;
            break;
        case ResourceKind::Sound:
            EXPECT_EQ(name.rfind("SOUND_", 0), 0u);
            ++sounds;
            break;
        }
    }
    EXPECT_EQ(fonts, 27);
    EXPECT_EQ(images, 844);
    EXPECT_EQ(sounds, 82);
}

TEST(ResourceTable, BlocksCoverTheIdsGroupByGroup)
{
    struct Row {
        const char* group;
        int32_t first;
        int32_t last;
        int fonts;
        int images;
        int sounds;
    };
    static const Row rows[] = {
        {"Init", 0, 12, 2, 9, 2},
        {"LoadingScreen", 13, 16, 0, 3, 1},
        {"LoadingThread", 17, 766, 14, 657, 79},
        {"Help", 767, 777, 0, 11, 0},
        {"Mode", 778, 788, 0, 11, 0},
        {"Fame", 789, 810, 0, 22, 0},
        {"Story", 811, 817, 0, 7, 0},
        {"StoryEnd", 818, 828, 0, 11, 0},
        {"Trophy", 829, 856, 0, 28, 0},
        {"Map", 857, 921, 0, 65, 0},
        {"LSBack", 922, 927, 0, 6, 0},
        {"Touch", 928, 942, 1, 14, 0},
        {"Fonts_eu", 943, 944, 2, 0, 0},
        {"Fonts_ru", 945, 946, 2, 0, 0},
        {"Fonts_ja", 947, 948, 2, 0, 0},
        {"Fonts_ko", 949, 950, 2, 0, 0},
        {"Fonts_zh", 951, 952, 2, 0, 0},
    };
    ASSERT_EQ(ResourceBlockCount, 17);
    for (int i = 0; i < ResourceBlockCount; ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.group);
        const ResourceBlock& block = ResourceBlocks[i];
        EXPECT_STREQ(block.group, row.group);
        EXPECT_EQ(block.firstId, row.first);
        EXPECT_EQ(block.firstId + block.count - 1, row.last);
        int counts[3] = {0, 0, 0};
        for (int32_t id = block.firstId; id < block.firstId + block.count; ++id)
            ++counts[static_cast<int>(GetResourceKind(static_cast<ResourceId>(id)))];
        EXPECT_EQ(counts[static_cast<int>(ResourceKind::Font)], row.fonts);
        EXPECT_EQ(counts[static_cast<int>(ResourceKind::Image)], row.images);
        EXPECT_EQ(counts[static_cast<int>(ResourceKind::Sound)], row.sounds);
        EXPECT_EQ(FindResourceBlockByName(row.group), &block);
        EXPECT_EQ(FindResourceBlock(row.first), &block);
        EXPECT_EQ(FindResourceBlock(row.last), &block);
    }
    EXPECT_EQ(FindResourceBlock(-1), nullptr);
    EXPECT_EQ(FindResourceBlock(953), nullptr);
    EXPECT_EQ(FindResourceBlockByName("init"), nullptr);
}

// Code computes these ids from a first one, so the runs must stay in this order.
TEST(ResourceTable, RunsThatCodeCountsThrough)
{
    static const char* const customers[] = {
        "ALIEN", "BIZCHICK", "BIZDUDE", "CLOWN", "COWBOY", "COWGIRL", "HIPPY", "MOMANDKID", "PUNK", "RED", "SCHOOLGIRLS",
        "SPORTSCHICK", "SPORTSFAN", "SUMO", "SURFER", "OLDCHAP", "MIMIC", "SKATER", "ANNOYING", "NINJA", "DOGBAG",
    };
    for (int kind = 0; kind < 21; ++kind)
        EXPECT_EQ(GetResourceNameById(313 + kind), std::string("IMAGE_CUSTOMER_") + customers[kind]);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GetResourceNameById(32 + i), "SOUND_ZAPPY" + std::to_string(i + 1));
    for (int pair = 0; pair < 3; ++pair) {
        EXPECT_EQ(GetResourceNameById(922 + 2 * pair), "IMAGE_LS_BACKGROUND" + std::to_string(pair + 1) + "A");
        EXPECT_EQ(GetResourceNameById(923 + 2 * pair), "IMAGE_LS_BACKGROUND" + std::to_string(pair + 1) + "B");
    }
    for (int page = 0; page < 10; ++page)
        EXPECT_EQ(GetResourceNameById(767 + page), "IMAGE_HELP_PAGE" + std::to_string(page + 1));
}

TEST(ResourceTable, GlobalsStartEmptyAndReadBackByKind)
{
    for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id)
        EXPECT_EQ(GetResourceById(id), nullptr) << GetResourceNameById(id);
    EXPECT_EQ(GetResourceById(-1), nullptr);
    EXPECT_EQ(GetResourceById(RESOURCE_ID_COUNT), nullptr);

    SetResourceGlobal(SOUND_ZAPPY1_ID, 17);
    EXPECT_EQ(SOUND_ZAPPY1, 17);
    EXPECT_EQ(reinterpret_cast<intptr_t>(GetResourceById(32)), 17);
    auto* image = reinterpret_cast<Image*>(&SOUND_ZAPPY2);
    SetResourceGlobal(IMAGE_MM_BACKGROUND_ID, image);
    EXPECT_EQ(IMAGE_MM_BACKGROUND, image);
    EXPECT_EQ(GetResourceById(8), image);
    ClearResourceGlobal(SOUND_ZAPPY1_ID);
    ClearResourceGlobal(IMAGE_MM_BACKGROUND_ID);
    EXPECT_EQ(GetResourceById(32), nullptr);
    EXPECT_EQ(GetResourceById(8), nullptr);
}

} // namespace
} // namespace Vorn
