/*
 * Checks the tables and rules that answer questions about an item type: its name, its picture, its
 * container's back picture, and the type it was made from. The tables are tested against each
 * other where possible, by going from type to picture name and back to the type. Parents are
 * followed step by step until a type is its own parent, and that end must match GetBaseItemType.
 * Two tests register a local Image in the shared resource table and must clear it again before
 * they end.
 */
#include "game/items/core/ItemTypes.h"

#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace Vorn {
namespace {

struct NameRow {
    const char* name;
    int32_t type;
};

// Changes the letters A to Z alone, by adding 32 to the character code, so the result does not
// depend on the locale; digits and underscores stay as they are.
std::string Lower(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
    return text;
}

std::string Upper(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    return text;
}

// This is an array and not a pointer, so std::size counts its characters: 12 with the closing
// zero, which is why the uses subtract 1 to get a prefix of 11.
constexpr const char FoodPicturePrefix[] = "IMAGE_FOOD_";

// The types whose picture is the blank one: the gaps, "no item" and the dishes and specials.
bool HasBlankPicture(int32_t type)
{
    return type == 91 || type == 153 || (type >= 244 && type <= 262) || type == 264;
}

// The picture of a type is named after the type's first name, so the picture table and the
// name table must agree: type -> picture name -> type, for every type that has a picture of its
// own, in any letter case.
TEST(ItemTypes, EveryPictureNameLeadsBackToItsType)
{
    // Collects the pictures met so far; an insert that fails means that two types share one.
    std::set<ResourceId> pictures;
    for (int32_t type = 0; type < ItemTypeCount; ++type) {
        SCOPED_TRACE(type);
        const ResourceId picture = GetItemTypeImageId(type);
        const std::string pictureName = GetResourceNameById(picture);
        if (HasBlankPicture(type)) {
            EXPECT_EQ(picture, IMAGE_BLANKIMAGE_ID) << pictureName;
            // The blank picture is shared and says nothing about the type, so there is no name to
            // lead back from.
            continue;
        }
        EXPECT_GE(picture, 465);
        EXPECT_LE(picture, 708);
        // Gravy on its own is only shown poured over mashed potatoes, the picture of 209.
        const int32_t named = type == 35 ? 209 : type;
        // 35 must stay out of the set: it comes before 209 in the loop, so adding their shared
        // picture here would make 209 fail as a duplicate.
        if (type != 35) {
            EXPECT_TRUE(pictures.insert(picture).second) << pictureName << " shows two types";
        }
        // This has to stop the test on failure, because the substr below throws when the name is
        // shorter than the prefix.
        ASSERT_EQ(pictureName.compare(0, std::size(FoodPicturePrefix) - 1, FoodPicturePrefix), 0) << pictureName;
        const std::string name = pictureName.substr(std::size(FoodPicturePrefix) - 1);
        EXPECT_EQ(GetItemTypeByName(name), named) << name;
        EXPECT_EQ(GetItemTypeByName(Lower(name)), named) << name;
        EXPECT_EQ(GetItemTypeByName(Upper(name)), named) << name;
    }
    EXPECT_EQ(GetItemTypeImageId(35), GetItemTypeImageId(209));
    EXPECT_STREQ(GetResourceNameById(GetItemTypeImageId(35)), "IMAGE_FOOD_Gravy_MashedPotatos");
    for (const int32_t outside : {-1, 265, INT32_MIN, INT32_MAX})
        EXPECT_EQ(GetItemTypeImageId(outside), IMAGE_BLANKIMAGE_ID) << outside;
}

// Names the picture table cannot reach: further names of a type, types without a picture, and a
// few first names at the edges of their ranges.
TEST(ItemTypes, NamesWithoutAPictureOfTheirOwn)
{
    static const NameRow rows[] = {
        {"BottomBun", 0}, {"Gravy", 35}, {"PlateEntreeSmall", 58}, {"PlateEntree", 58}, {"PlateSide", 58},
        {"plateside", 58}, {"GreenOnions", 90}, {"SmallCola", 92}, {"TomatoSoup", 152}, {"CheeseMelt", 154},
        {"Shrimp5", 243}, {"Butter_Sugar", 263},
        {"_Sampler", 245}, {"Breakfast", 246}, {"BreakfastSandwich", 247}, {"BreakfastSide", 248}, {"Cereal", 249},
        {"ClownPlate", 250}, {"Dessert", 251}, {"Dinner", 252}, {"Pizza", 256}, {"Sandwich", 257}, {"Salad", 258},
        {"Snack", 259}, {"SOUP", 260},
    };
    for (const NameRow& row : rows)
        EXPECT_EQ(GetItemTypeByName(row.name), row.type) << row.name;
}

TEST(ItemTypes, NamesThatFindNoType)
{
    // The whole name has to match: a space at either end or an extra underscore is enough to miss.
    // Letter case is the one difference allowed, as the checks after the loop show.
    static const char* const names[] = {"", "NoSuchThing", "BottomBun ", " BottomBun", "Bottom_Bun", "Robot", "Fry"};
    for (const char* name : names)
        EXPECT_EQ(GetItemTypeByName(name), 153) << name;
    EXPECT_EQ(GetItemTypeByName("plateside"), 58);
    EXPECT_EQ(GetItemTypeByName("PLATEENTREE"), 58);
    EXPECT_EQ(GetItemTypeByName("Gravy"), 35);
}

TEST(ItemTypes, ToppingNames)
{
    // Toppings have a lookup of their own with fewer names. "Gravy" is type 35 in the general
    // lookup but gives 153 here, and so does "WhipCream".
    static const NameRow rows[] = {
        {"Cherry", 29}, {"HotFudge", 31}, {"Ketchup", 32}, {"Mustard", 33}, {"Ranch", 34}, {"Sprinkles", 30},
        {"sprinkles", 30}, {"HOTFUDGE", 31}, {"Gravy", 153}, {"", 153}, {"Cherry ", 153}, {"WhipCream", 153},
    };
    for (const NameRow& row : rows)
        EXPECT_EQ(GetToppingTypeByName(row.name), row.type) << row.name;
}

TEST(ItemTypes, PictureBeforeExtractionIsEmptyNotNull)
{
    // The list mixes real types with 153 and with numbers outside the table, since callers get an
    // image to measure in each of these cases.
    for (const int32_t type : {0, 35, 153, 264, -5, 1000}) {
        SCOPED_TRACE(type);
        Image* picture = GetItemTypeImage(type);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetWidth(), 0);
        EXPECT_EQ(picture->GetHeight(), 0);
    }
    // Once an image is registered under the picture's id, the lookup must return that very object,
    // which the pointer comparison shows.
    Image bun;
    SetResourceGlobal(IMAGE_FOOD_BottomBun_ID, &bun);
    EXPECT_EQ(GetItemTypeImage(0), &bun);
    // The table holds a pointer to the local image, so it has to be cleared before bun goes out of
    // scope, or later tests would find a dangling pointer.
    ClearResourceGlobal(IMAGE_FOOD_BottomBun_ID);
}

TEST(ItemTypes, KindPredicatesAtTheirEdges)
{
    // Each list holds the first and last type of the range and the neighbour on either side, so a
    // bound that is off by one fails.
    for (const int32_t type : {99, 100, 105, 106})
        EXPECT_EQ(IsFriesType(type), type >= 100 && type <= 105) << type;
    for (const int32_t type : {117, 118, 123, 124})
        EXPECT_EQ(IsSundaeType(type), type >= 118 && type <= 123) << type;
    for (const int32_t type : {-1, 0, 263, 264})
        EXPECT_EQ(IsItemType(type), type == 0 || type == 263) << type;
}

TEST(ItemTypes, ParentOfEachMadeType)
{
    struct Row {
        int32_t type;
        // The type the whole walk back began with. Some types can be made in more than one way,
        // and this value decides which way is taken.
        int32_t start;
        int32_t parent;
    };
    // A walk from 98 goes 98, 106, 92, 19, while one from 112 goes 112, 106, 19: the parent of 106
    // depends on the start. A type made from nothing is its own parent, such as 19. A type outside
    // the table gives 153 whatever the start.
    static const Row rows[] = {
        {92, 92, 19}, {94, 94, 19}, {96, 96, 19}, {108, 108, 19}, {110, 110, 19},
        {93, 93, 20}, {95, 95, 20}, {97, 97, 20}, {109, 109, 20}, {111, 111, 20},
        {98, 98, 106}, {99, 99, 107},
        {100, 100, 21}, {102, 102, 21}, {104, 104, 21}, {101, 101, 22}, {103, 103, 22}, {105, 105, 22},
        {106, 98, 92}, {106, 106, 19}, {106, 112, 19}, {107, 99, 93}, {107, 107, 20}, {107, 98, 20},
        {112, 112, 106}, {113, 113, 107}, {114, 114, 108}, {115, 115, 109}, {116, 116, 110}, {117, 117, 111},
        {118, 118, 23}, {120, 120, 23}, {122, 122, 23}, {119, 119, 24}, {121, 121, 24}, {123, 123, 24},
        {124, 124, 57}, {150, 150, 57}, {151, 151, 57}, {152, 152, 57},
        {125, 125, 57}, {125, 128, 124}, {126, 126, 57}, {126, 129, 124}, {127, 127, 57}, {127, 130, 124},
        {128, 128, 125}, {129, 129, 126}, {130, 130, 127},
        {131, 131, 37}, {133, 133, 37}, {132, 132, 134}, {134, 132, 133}, {134, 134, 37},
        {135, 135, 36}, {136, 136, 36},
        {137, 137, 38}, {138, 138, 41}, {139, 139, 55},
        {140, 140, 65}, {141, 141, 66}, {142, 142, 67}, {143, 143, 67}, {144, 144, 68},
        {145, 145, 69}, {146, 146, 70}, {147, 147, 71}, {148, 148, 72}, {149, 149, 73},
        {0, 0, 0}, {19, 19, 19}, {57, 57, 57}, {153, 153, 153}, {250, 250, 250}, {263, 263, 263},
        // Outside the table: no item.
        {-1, -1, 153}, {264, 264, 153}, {264, 98, 153}, {INT32_MIN, 98, 153}, {INT32_MAX, 0, 153},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetParentItemType(row.type, row.start), row.parent) << row.type << " from " << row.start;
}

TEST(ItemTypes, BaseOfAReductionChain)
{
    struct Row {
        int32_t type;
        int32_t base;
    };
    // The base is the end of the walk begun at the type itself: 99 goes over 107 and 93 to 20, and
    // 132 over 134 and 133 to 37. Numbers outside the table give 153.
    static const Row rows[] = {
        {98, 19}, {99, 20}, {112, 19}, {117, 20}, {128, 57}, {125, 57}, {132, 37}, {134, 37}, {131, 37},
        {137, 38}, {143, 67}, {105, 22}, {0, 0}, {250, 250}, {263, 263}, {153, 153},
        {-1, 153}, {264, 153}, {INT32_MIN, 153}, {INT32_MAX, 153},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetBaseItemType(row.type), row.base) << row.type;
}

// Whatever type a reduction began with, every walk back stays among the types and ends within a
// few steps at a type made from nothing; from the type itself, that end is its base.
TEST(ItemTypes, EveryReductionChainEndsAtATypeMadeFromNothing)
{
    // The longest chain takes three steps (132, 134, 133, 37).
    constexpr int StepLimit = 8;
    for (int32_t start = 0; start < ItemTypeCount; ++start) {
        // Pairing each type with each start also covers pairs that no real walk produces, so a
        // mismatched start cannot cause an endless loop.
        for (int32_t type = 0; type < ItemTypeCount; ++type) {
            int32_t current = type;
            int steps = 0;
            for (; steps < StepLimit; ++steps) {
                const int32_t parent = GetParentItemType(current, start);
                if (parent == current)
                    break;
                // The parent is fed back into the next step, so the test stops at the first one
                // that is not a type.
                ASSERT_TRUE(IsItemType(parent)) << current << " from " << start << " gives " << parent;
                current = parent;
            }
            // The counter reaches the limit only when the loop never broke out, which means that
            // no type on the way was its own parent.
            ASSERT_LT(steps, StepLimit) << "no end from " << type << " started at " << start;
            // The end was found with a foreign start, so it is asked again with itself as the
            // start to show that it truly is made from nothing.
            EXPECT_EQ(GetParentItemType(current, current), current) << current;
            // GetBaseItemType takes no start and begins at the type itself, so its answer can be
            // compared only when the two are equal.
            if (type == start) {
                EXPECT_EQ(GetBaseItemType(type), current) << type;
                EXPECT_EQ(GetBaseItemType(current), current) << type;
            }
        }
    }
}

TEST(ItemTypes, ContainerBackPictures)
{
    struct Row {
        const char* picture;
        std::initializer_list<int32_t> types;
    };
    static const Row rows[] = {
        {"IMAGE_CONT_DRINKBACK_SM", {19, 92, 94, 96, 106, 108, 110, 112, 114, 116}},
        {"IMAGE_CONT_DRINKBACK_LG", {20, 93, 95, 97, 107, 109, 111, 113, 115, 117}},
        {"IMAGE_CONT_SUNDAEBACK_SM", {23, 118, 120, 122}},
        {"IMAGE_CONT_SUNDAEBACK_LG", {24, 119, 121, 123}},
        {"IMAGE_GLASS_BACK", {36, 135, 136}},
        {"IMAGE_BOWL_BACK", {57, 124, 125, 126, 127, 128, 129, 130}},
    };
    // Remembers the types listed above, so that the next loop can demand "no picture" from the
    // remaining ones.
    std::set<int32_t> withBack;
    for (const Row& row : rows) {
        for (const int32_t type : row.types) {
            EXPECT_STREQ(GetResourceNameById(GetContainerImageId(type)), row.picture) << type;
            withBack.insert(type);
        }
    }
    // The range runs past both ends of the table. RESOURCE_ID_COUNT is the answer for a type
    // without a back picture.
    for (int32_t type = -1; type <= 265; ++type) {
        if (withBack.count(type) == 0) {
            EXPECT_EQ(GetContainerImageId(type), RESOURCE_ID_COUNT) << type;
        }
    }
    // Unlike GetItemTypeImage, which gives an empty image, this lookup gives null until the
    // picture is registered, so callers have to check.
    EXPECT_EQ(GetContainerImage(92), nullptr) << "not extracted yet";
    Image cup;
    SetResourceGlobal(IMAGE_CONT_DRINKBACK_SM_ID, &cup);
    EXPECT_EQ(GetContainerImage(92), &cup);
    // 98 has no back picture of its own, although 106 and 92, the types it is made from, do have
    // one.
    EXPECT_EQ(GetContainerImage(98), nullptr);
    // The cup is a local as well, so its pointer must leave the table before the test returns.
    ClearResourceGlobal(IMAGE_CONT_DRINKBACK_SM_ID);
}

} // namespace
} // namespace Vorn
