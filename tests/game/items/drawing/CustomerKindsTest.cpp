/*
 * Checks the customer kind lookups against a hand-written copy of the table, then checks the rules
 * the table keeps by itself. A kind number is followed to its name, picture id and display
 * position, and a name back to its number. Inputs outside the table must give fixed answers: -1
 * for a name, RESOURCE_ID_COUNT for a picture id, a null picture, or the None entry. The copy is
 * kept separate from the code under test, so a changed number or place fails here.
 */
#include "game/items/drawing/CustomerKinds.h"

#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace Vorn {
namespace {

struct KindRow {
    int32_t kind;
    const char* name;
    const char* picture;
    int32_t position;
};

// Kinds run from 0 to 20 without a gap, and the positions use each number from 0 to 20 once. A
// name need not match the end of its picture's name: Standard is shown by IMAGE_CUSTOMER_RED.
const KindRow Kinds[] = {
    {0, "Alien", "IMAGE_CUSTOMER_ALIEN", 20},
    {1, "BizChick", "IMAGE_CUSTOMER_BIZCHICK", 1},
    {2, "BizDude", "IMAGE_CUSTOMER_BIZDUDE", 8},
    {3, "Clown", "IMAGE_CUSTOMER_CLOWN", 10},
    {4, "Cowboy", "IMAGE_CUSTOMER_COWBOY", 6},
    {5, "Cowgirl", "IMAGE_CUSTOMER_COWGIRL", 7},
    {6, "Hippy", "IMAGE_CUSTOMER_HIPPY", 16},
    {7, "MomAndKid", "IMAGE_CUSTOMER_MOMANDKID", 12},
    {8, "Punk", "IMAGE_CUSTOMER_PUNK", 9},
    {9, "Standard", "IMAGE_CUSTOMER_RED", 0},
    {10, "SchoolGirls", "IMAGE_CUSTOMER_SCHOOLGIRLS", 11},
    {11, "SoftballPlayer", "IMAGE_CUSTOMER_SPORTSCHICK", 14},
    {12, "SportsFan", "IMAGE_CUSTOMER_SPORTSFAN", 13},
    {13, "Sumo", "IMAGE_CUSTOMER_SUMO", 18},
    {14, "Surfer", "IMAGE_CUSTOMER_SURFER", 17},
    {15, "OldChap", "IMAGE_CUSTOMER_OLDCHAP", 2},
    {16, "Mimic", "IMAGE_CUSTOMER_MIMIC", 3},
    {17, "Skater", "IMAGE_CUSTOMER_SKATER", 5},
    {18, "Annoying", "IMAGE_CUSTOMER_ANNOYING", 15},
    {19, "Ninja", "IMAGE_CUSTOMER_NINJA", 19},
    {20, "DogBag", "IMAGE_CUSTOMER_DOGBAG", 4},
};

TEST(CustomerKinds, NamesPicturesAndDisplayPositions)
{
    for (const KindRow& row : Kinds) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GetCustomerTypeByName(row.name), row.kind);
        EXPECT_STREQ(GetResourceNameById(GetCustomerKindImageId(row.kind)), row.picture);
        EXPECT_EQ(CustomerOrderIndex()[static_cast<size_t>(row.kind)], row.position);
    }
}

TEST(CustomerKinds, NamesIgnoreCaseOnly)
{
    EXPECT_EQ(GetCustomerTypeByName("sumo"), 13);
    EXPECT_EQ(GetCustomerTypeByName("DOGBAG"), 20);
    // Red and SportsChick end picture names but are no kind names, and the trailing space in "Sumo
    // " shows that names are not trimmed.
    for (const char* name : {"", "Red", "Sumo ", "SportsChick", "Nobody"})
        EXPECT_EQ(GetCustomerTypeByName(name), -1) << name;
}

TEST(CustomerKinds, KindsOutsideTheTableHaveNoPicture)
{
    // -1 and 21 lie just past the two ends; the extreme values would expose a range check that
    // overflows.
    for (const int32_t kind : {-1, 21, 22, -314, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(GetCustomerKindImageId(kind), RESOURCE_ID_COUNT);
        EXPECT_EQ(GetCustomerKindImage(kind), nullptr);
    }
    Image dogBag;
    // The table gets the address of a local picture, so the entry is cleared before the test ends.
    SetResourceGlobal(IMAGE_CUSTOMER_DOGBAG_ID, &dogBag);
    EXPECT_EQ(GetCustomerKindImage(20), &dogBag);
    EXPECT_EQ(GetCustomerKindImage(21), nullptr) << "not the next picture, the second annoying customer";
    ClearResourceGlobal(IMAGE_CUSTOMER_DOGBAG_ID);
}

// The screens that show the kinds side by side give each its own place; a kind without a name,
// a picture or a place could not be met in a level or shown there.
TEST(CustomerKinds, EveryFileKindHasANameAPictureAndAPlaceOfItsOwn)
{
    std::set<int32_t> places;
    for (int32_t kind = 0; kind < CustomerKindCount; ++kind) {
        SCOPED_TRACE(kind);
        const CustomerKindInfo& info = GetCustomerKindInfo(kind);
        EXPECT_EQ(CustomerKindNumber(info.kind), kind);
        ASSERT_NE(info.name, nullptr);
        EXPECT_EQ(GetCustomerTypeByName(info.name), kind);
        EXPECT_NE(info.picture, RESOURCE_ID_COUNT);
        EXPECT_TRUE(places.insert(info.displayPosition).second) << info.displayPosition;
    }
    // As many different places as kinds, the lowest 0 and the highest one less than the count,
    // leave no gap.
    EXPECT_EQ(places.size(), static_cast<size_t>(CustomerKindCount));
    EXPECT_EQ(*places.begin(), 0);
    EXPECT_EQ(*places.rbegin(), CustomerKindCount - 1);
}

TEST(CustomerKinds, TheShirtedLookIsNoFileKindAndCountsAsTheAnnoyingCustomer)
{
    const CustomerKindInfo& annoying = GetCustomerKindInfo(CustomerKind::Annoying);
    // An assertion, since the next lookup goes through this value.
    ASSERT_EQ(annoying.rules.shirtedKind, CustomerKind::AnnoyingWithShirt);
    const CustomerKindInfo& shirted = GetCustomerKindInfo(annoying.rules.shirtedKind);
    EXPECT_EQ(shirted.name, nullptr);
    EXPECT_EQ(shirted.rules.countsAs, CustomerKind::Annoying);
    EXPECT_FALSE(shirted.rules.annoys);
    EXPECT_STREQ(GetResourceNameById(shirted.picture), "IMAGE_CUSTOMER_ANNOYING2");
    // The shirted look has an entry although it is no file kind, so the first number past the
    // entries is one above it.
    for (const int32_t outside : { -1, CustomerKindNumber(CustomerKind::AnnoyingWithShirt) + 1, INT32_MIN }) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(GetCustomerKindInfo(outside).kind, CustomerKind::None);
        EXPECT_EQ(CustomerKindFromNumber(outside), CustomerKind::None);
    }
}

} // namespace
} // namespace Vorn
