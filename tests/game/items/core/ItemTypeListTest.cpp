/*
 * Checks that the item type constants, the ids written out in the rows and the name lookup agree
 * with one another. Sample rows run a name through GetItemTypeByName and compare the answer with
 * the constant's number, first for names that data may use and then for constants whose names must
 * find nothing. The last test walks the name table itself to check its size, its order and the ids
 * it leaves out.
 */
#include "game/items/core/ItemTypeIds.h"

#include "game/items/core/ItemTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace Vorn {
namespace {

struct ConstantRow {
    int32_t constant;
    const char* name;
    int32_t id;
};

TEST(ItemTypeList, EachDataNameIsAConstantOfItsId)
{
    static const ConstantRow rows[] = {
        {ItemType::BottomBun, "BottomBun", 0},
        {ItemType::Bacon, "Bacon", 6},
        {ItemType::PlateEntreeSmall, "PlateEntreeSmall", 58},
        {ItemType::PlateEntree, "PlateEntree", 58},
        {ItemType::PlateSide, "PlateSide", 58},
        {ItemType::GreenOnions, "GreenOnions", 90},
        {ItemType::SmallCola, "SmallCola", 92},
        {ItemType::CheeseMelt, "CheeseMelt", 154},
        {ItemType::Sprinkles_Fudge_LG, "Sprinkles_Fudge_LG", 180},
        {ItemType::Breakfast, "Breakfast", 246},
        {ItemType::Soup, "Soup", 260},
        {ItemType::Butter_Sugar, "Butter_Sugar", 263},
    };
    for (const ConstantRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.constant, row.id);
        EXPECT_EQ(GetItemTypeByName(row.name), row.id);
    }
}

TEST(ItemTypeList, BracketedNamesAreForCodeAlone)
{
    static const ConstantRow rows[] = {
        {ItemType::None, "None", 153},     {ItemType::Robot, "Robot", 244}, {ItemType::Sampler, "Sampler", 245},
        {ItemType::Fry, "Fry", 253},       {ItemType::Group, "Group", 254}, {ItemType::Mug, "Mug", 255},
        {ItemType::Sundae, "Sundae", 261}, {ItemType::Toaster, "Toaster", 262},
    };
    for (const ConstantRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.constant, row.id);
        // 153 is also the value of ItemType::None, the answer for an unknown name, so for "None" a
        // hit and a miss would look alike.
        EXPECT_EQ(GetItemTypeByName(row.name), 153) << "no data file can give the name";
    }
    // The sampler's data name begins with "_", which no constant may.
    EXPECT_EQ(GetItemTypeByName("_Sampler"), 245);
}

TEST(ItemTypeList, NamesEveryTypeButTheUnnamedOnesInIdOrder)
{
    EXPECT_EQ(ItemTypeCount, 264);
    // A wrong count stops the test here, because the last entry is reached through this count
    // below.
    ASSERT_EQ(ItemTypeNameCount, 258);
    EXPECT_EQ(std::string(ItemTypeNames[0].name), "BottomBun");
    EXPECT_EQ(std::string(ItemTypeNames[ItemTypeNameCount - 1].name), "Butter_Sugar");
    int32_t previous = 0;
    std::set<int32_t> named;
    for (const ItemTypeName& entry : ItemTypeNames) {
        SCOPED_TRACE(entry.name);
        // Equal neighbours are allowed because 58 has three names; a strict comparison would fail
        // there.
        EXPECT_GE(entry.type, previous);
        previous = entry.type;
        named.insert(entry.type);
    }
    // 258 names less the two extra ones for 58 leave 256 ids, and the eight unnamed ids below
    // bring that to 264.
    EXPECT_EQ(named.size(), 256u);
    for (const int32_t unnamed : {91, 153, 244, 253, 254, 255, 261, 262})
        EXPECT_EQ(named.count(unnamed), 0u) << unnamed;
}

} // namespace
} // namespace Vorn
