/*
 * Holds one constant row for each kind of customer and answers lookups by number, enum value or
 * name. The kind's number is the row's index, and compile-time checks below keep the two in step.
 * Lookups that return a row accept all the rows, the look worn only on the board included, while
 * the picture and display order functions stop at the file kinds. Numbers outside the table lead
 * to a neutral row, so callers get usable defaults instead of having to test for null.
 */
#include "game/items/drawing/CustomerKinds.h"

#include "game/resources/ResourceTable.h"

#include "VornAppFramework/resources/VornFileTablePak.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>

namespace Vorn {

namespace {

// The rules with the flags set.
constexpr CustomerRules Rules(std::initializer_list<bool CustomerRules::*> flags,
                              CustomerKind shirtedKind = CustomerKind::None, CustomerKind countsAs = CustomerKind::None)
{
    // Starts from the default rules, so a flag that is not listed stays false. The two kind
    // members are no bools and cannot go in the flag list, hence their own parameters. Being
    // constexpr, this lets the whole table be built and checked by the compiler.
    CustomerRules rules;
    for (bool CustomerRules::*flag : flags)
        rules.*flag = true;
    rules.shirtedKind = shirtedKind;
    rules.countsAs = countsAs;
    return rules;
}

// One row a kind, in kind order:
//   kind, name, picture, display position, draw offset, head anchor, companion,
//   frames { idle, angry start, impatient, happy, menu, happy offset, sad frame, rests when impatient },
//   introduction { cel, closing string, portrait, portrait offset }, rules.
constexpr CustomerKindInfo Kinds[] = {
    { CustomerKind::Alien, "Alien", IMAGE_CUSTOMER_ALIEN_ID, 20, { -5, 28 }, { 76, 0 }, RESOURCE_ID_COUNT,
      { "1:200,2,3,4:200,3,2,1:200,2,3,4:300,3,2", "1",
        "1,2,5,6,5,6,5,6,5:75,2,1",
        "8,9,10,11,10,11,10,11", "1", 0, 5, true },
      { 3, StringId::NewCustomerClosingFast }, CustomerRules {} },
    { CustomerKind::BizChick, "BizChick", IMAGE_CUSTOMER_BIZCHICK_ID, 1, { 15, 0 }, { 43, 0 }, RESOURCE_ID_COUNT,
      { "2:10,3:10,2:10,3:200,2:10,3:300", "1",
        "1:50,2,3:100,2,1",
        "1,2,3,2,4,2,4", "1", CustomerFrames::FollowImpatient, 1, true },
      { 0, StringId::NewCustomerClosingHappy }, CustomerRules {} },
    { CustomerKind::BizDude, "BizDude", IMAGE_CUSTOMER_BIZDUDE_ID, 8, { 5, 0 }, { 55, 0 }, RESOURCE_ID_COUNT,
      { "2,3,2,4,2,3,2:200", "1",
        "1,2,3,2,4,2,3,2:500",
        "1,2,3,4,5,6,7,6,5,4,5,6,7,6,5,4,3", "1", CustomerFrames::FollowImpatient, 1, true },
      { 0, StringId::NewCustomerClosingBusiness }, Rules({ &CustomerRules::keepsItsOrder }) },
    { CustomerKind::Clown, "Clown", IMAGE_CUSTOMER_CLOWN_ID, 10, { 20, 1 }, { 42, 0 }, RESOURCE_ID_COUNT,
      { "1:200,2,3:100,2,1:300,2,3:150,2", "1",
        "1,4,5,6,7:200",
        "1,2,3,4,5,4,3,6,3,4,5,4,3", "1", CustomerFrames::FollowImpatient, 7, true },
      { 0, StringId::NewCustomerClosingFast }, CustomerRules {} },
    { CustomerKind::Cowboy, "Cowboy", IMAGE_CUSTOMER_COWBOY_ID, 6, { 0, -10 }, { 62, 5 }, RESOURCE_ID_COUNT,
      { "1:250,2,3,4:80,2,1:200,2,3,4:30,2,1", "1",
        "1,2,3,4:50,2,5,6,1",
        "1,2,3,2,1,4,5,4,1,2,3,2,1", "1", CustomerFrames::FollowImpatient, 1, true },
      { 0, StringId::NewCustomerClosingFast }, CustomerRules {} },
    { CustomerKind::Cowgirl, "Cowgirl", IMAGE_CUSTOMER_COWGIRL_ID, 7, { 25, -5 }, { 38, 5 }, RESOURCE_ID_COUNT,
      { "5:200,4,3,2,1:150,2,3,4,5:300,4,3,2,1:200,2,3,4", "1",
        "1,2,3,4,5:300",
        "1,2,3,4,3,4,3,4", "1", CustomerFrames::FollowImpatient, 4, true },
      { 0, StringId::NewCustomerClosingFast }, CustomerRules {} },
    { CustomerKind::Hippy, "Hippy", IMAGE_CUSTOMER_HIPPY_ID, 16, { 10, 0 }, { 48, 10 }, RESOURCE_ID_COUNT,
      { "1:200,5,6,7:200,6,5,1:300,5,6,7:150,6,5", "1",
        "1,2,3,4:100,3,2,1",
        "1,2,3,4,5,4,5,4,5", "1", CustomerFrames::FollowImpatient, 4, true },
      { 0, StringId::NewCustomerClosingFast }, CustomerRules {} },
    { CustomerKind::MomAndKid, "MomAndKid", IMAGE_CUSTOMER_MOMANDKID_ID, 12, { 20, 0 }, { 45, 5 }, RESOURCE_ID_COUNT,
      { "3:225,2,1:150,2,3:250,2,1:130,2", "3",
        "3,2,1:500",
        "1,2,1,3,1,2,1,3,1", "1", CustomerFrames::FollowImpatient, 3, true },
      { 0, StringId::NewCustomerClosingHappy }, CustomerRules {} },
    { CustomerKind::Punk, "Punk", IMAGE_CUSTOMER_PUNK_ID, 9, { -20, -20 }, { 82, 25 }, RESOURCE_ID_COUNT,
      { "3:200,4,5:40,4,3:250,4,5:70,4,2,1:150,2", "1",
        "2,3:500",
        "4,5,6,5,4,5,6", "1", 5, 1, true },
      { 0, StringId::NewCustomerClosingLoud }, CustomerRules {} },
    { CustomerKind::Standard, "Standard", IMAGE_CUSTOMER_RED_ID, 0, { 15, 0 }, { 35, 0 }, RESOURCE_ID_COUNT,
      { "1:200,4:100,1:100,5:100,1:100,4:200,5:100", "1",
        "1,2,3,2,1,4,1,2,3,2,1",
        "1,5,6,7,6,7,6,7,8", "1", 0, 1, true },
      { 0, StringId::NewCustomerClosingEasy }, CustomerRules {} },
    { CustomerKind::SchoolGirls, "SchoolGirls", IMAGE_CUSTOMER_SCHOOLGIRLS_ID, 11, { -25, 30 }, { 104, 5 }, RESOURCE_ID_COUNT,
      { "3:200,2,1:75,2,3:300,2,1:100,2", "1",
        "1,2,3:100,2",
        "1,2,3,4,5,4,5,4,5,4,3,2,1", "1", CustomerFrames::FollowImpatient, 1, true },
      { 0, StringId::NewCustomerClosingHappy }, CustomerRules {} },
    { CustomerKind::SoftballPlayer, "SoftballPlayer", IMAGE_CUSTOMER_SPORTSCHICK_ID, 14, { 25, 0 }, { 32, 5 }, RESOURCE_ID_COUNT,
      { "1:200,2,3:200,2,1:200,2,3,4:300,3,2", "1",
        "1,2,3,4,5,4,3,2,1,2,3,4,5,4,3,2,1",
        "6,7,8,9,8,10,8,9,8,10,8,9,8,10", "1", 0, 1, true },
      { 0, StringId::NewCustomerClosingFast }, CustomerRules {} },
    { CustomerKind::SportsFan, "SportsFan", IMAGE_CUSTOMER_SPORTSFAN_ID, 13, { -15, -5 }, { 80, 10 }, RESOURCE_ID_COUNT,
      { "1:200,7:20,1:200,7:20,1:20,7:20", "1",
        "1,2,3,4,5,6:500",
        "1,7,8,7,1,9,10,9", "1", 0, 6, true },
      { 0, StringId::NewCustomerClosingFast }, CustomerRules {} },
    { CustomerKind::Sumo, "Sumo", IMAGE_CUSTOMER_SUMO_ID, 18, { -25, -20 }, { 93, 5 }, RESOURCE_ID_COUNT,
      { "1:100,8,9:200,8,1:200", "1",
        "1,2,3,2,1,4,5,4,1,2,3,2,1:500",
        "1,6,1,7,1,6,1,7,1", "1", 0, 1, true },
      { 0, StringId::NewCustomerClosingFast }, Rules({ &CustomerRules::immuneToAnnoyance }) },
    { CustomerKind::Surfer, "Surfer", IMAGE_CUSTOMER_SURFER_ID, 17, { 0, -10 }, { 64, 5 }, RESOURCE_ID_COUNT,
      { "2,3:40,4,5:200,2,3:70,4,5:250", "5",
        "2,3:150,4,5:500",
        "1,2,3,2,1,2,3,2,1", "1", CustomerFrames::FollowImpatient, 5, true },
      { 0, StringId::NewCustomerClosingEasy }, CustomerRules {} },
    { CustomerKind::OldChap, "OldChap", IMAGE_CUSTOMER_OLDCHAP_ID, 2, { 0, 0 }, { 45, 0 }, RESOURCE_ID_COUNT,
      { "1:200,2,3,4:50,3,2,1:100", "9,10,11,12",
        "12,11,10,11,12,11,10,11,12,11,10,11,12:500",
        "14:6,15:6,16:50,15", "17:4,18:4,19:4,20:4,21:200,20:4,19:4,18:4,17:85", 0, 1, true },
      { 0, StringId::NewCustomerClosingHappy }, Rules({ &CustomerRules::readsMenu }) },
    { CustomerKind::Mimic, "Mimic", IMAGE_CUSTOMER_MIMIC_ID, 3, { -12, -10 }, { 45, 5 }, RESOURCE_ID_COUNT,
      { "1:200,2,3,4:20,2,1:100", "9,10,11",
        "11,13,11,12,11,13,11,12,11,13,11:500",
        "8:4,9:4,14:4,15:4,16:4,15:4,14:4,13", "1", 0, 1, false },
      { 0, StringId::NewCustomerClosingFast }, Rules({ &CustomerRules::copiesOrderInFront }) },
    { CustomerKind::Skater, "Skater", IMAGE_CUSTOMER_SKATER_ID, 5, { 20, -5 }, { 50, 0 }, RESOURCE_ID_COUNT,
      { "1:200,2,3:100,2,1:100", "1",
        "8,9,10,11,12,11,10,11,12,11,10,11,12,11,10,9,8,1:500",
        "8:4,9:4,13:4,14:4,15:4,16", "1", 0, 1, false },
      { 0, StringId::NewCustomerClosingHappy }, CustomerRules {} },
    { CustomerKind::Annoying, "Annoying", IMAGE_CUSTOMER_ANNOYING_ID, 15, { -30, -30 }, { 60, 20 }, RESOURCE_ID_COUNT,
      { "1:200,2,3,4:100,3,2", "9,10,11,12",
        "12,11,10,11,12,11,10,11,12,11,10,11,12:500",
        "8:4,9:4,14:4,15:4,16", "1", 0, 1, false },
      { 0, StringId::NewCustomerClosingFast, IMAGE_CUSTOMER_ANNOYING_INTRO_ID },
      Rules({ &CustomerRules::annoys, &CustomerRules::immuneToAnnoyance }, CustomerKind::AnnoyingWithShirt) },
    { CustomerKind::Ninja, "Ninja", IMAGE_CUSTOMER_NINJA_ID, 19, { 0, -10 }, { 53, 0 }, RESOURCE_ID_COUNT,
      { "1:200,2,3,4,5,6,7", "9,10,11,12",
        "12,11,10,11,12,11,10,11,12:500",
        "8:4,9:4,13,14,15,16,15,14,13", "1", 0, 1, false },
      { 10, StringId::NewCustomerClosingFast }, Rules({ &CustomerRules::fades }) },
    { CustomerKind::DogBag, "DogBag", IMAGE_CUSTOMER_DOGBAG_ID, 4, { 0, 5 }, { 30, 5 }, IMAGE_CUSTOMER_DOGBAG_DOG_ID,
      { "2:200,2,3,4:300,3", "8,9,10",
        "10,11,10,12,10,11,10,12,10,11:500",
        "8:4,9:4,13:4,14:4,15:4,14:4,13:4,14:4,15:4", "1", 0, 11, false },
      { 0, StringId::NewCustomerClosingDog, RESOURCE_ID_COUNT, 23 }, Rules({ &CustomerRules::hasDog }) },
    { CustomerKind::AnnoyingWithShirt, nullptr, IMAGE_CUSTOMER_ANNOYING2_ID, -1, { -30, -30 }, { 60, 20 }, RESOURCE_ID_COUNT,
      { "1:200,2,3,4:100,3,2", "9,10,11,12",
        "12,11,10,11,12,11,10,11,12,11,10,11,12:500",
        "8:4,9:4,14:4,15:4,16", "1", 0, 1, false },
      { 0, StringId::NewCustomerClosingFast }, Rules({ &CustomerRules::immuneToAnnoyance }, CustomerKind::None, CustomerKind::Annoying) },
};

// The row for None and for numbers outside the table. It lives entirely on the defaults of
// CustomerKindInfo, so a changed default there also changes what unknown kinds get.
constexpr CustomerKindInfo NoKind {};

// Compares the kind written in each row with the row's index. It is evaluated by the assertion
// below, so it costs nothing at run time.
constexpr bool RowsInKindOrder()
{
    for (size_t i = 0; i < std::size(Kinds); ++i) {
        if (Kinds[i].kind != static_cast<CustomerKind>(i))
            return false;
    }
    return true;
}

// The lookups index the table directly by number. Two swapped rows would otherwise compile and
// give each kind the other's picture, frames and rules.
static_assert(RowsInKindOrder(), "the kinds' rows follow the kinds' numbers");
// Rows run from 0 for Alien to 21 for AnnoyingWithShirt, 22 in all. A new file kind therefore goes
// in just before AnnoyingWithShirt, in the enum and in the table alike. Another board-only look
// placed after it would need this check to name the new last kind.
static_assert(std::size(Kinds) == static_cast<size_t>(CustomerKind::AnnoyingWithShirt) + 1, "one row a kind");

} // namespace

// The one place where a number is checked against the whole table; the enum version,
// CustomerKindFromNumber and GetCustomerDrawOffset all come through here. The reference points
// into constant data and stays valid for the whole run.
const CustomerKindInfo& GetCustomerKindInfo(int32_t kind)
{
    // Both -1 and 22 end here, while 21, the shirted look, is a real row. The lower test must
    // stay, since None is -1 and would index before the table.
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(Kinds)))
        return NoKind;
    return Kinds[kind];
}

const CustomerKindInfo& GetCustomerKindInfo(CustomerKind kind)
{
    // Goes by way of the number so that an enum value cast from an arbitrary integer gets the same
    // range check.
    return GetCustomerKindInfo(CustomerKindNumber(kind));
}

CustomerKind CustomerKindFromNumber(int32_t kind)
{
    // Reading the kind back from the row turns a stray number into None without a second check: 9
    // gives Standard, 40 gives None. A plain cast would let 40 through as an enum value with no
    // name.
    return GetCustomerKindInfo(kind).kind;
}

// Searches the rows from the top and returns the first match as a number. The row without a name
// is skipped, so AnnoyingWithShirt can never be asked for by a level file.
int32_t GetCustomerTypeByName(const std::string& name)
{
    const CaseInsensitiveLess less;
    for (const CustomerKindInfo& row : Kinds) {
        // Two texts are equal when neither sorts before the other, so "bizdude" finds BizDude and
        // returns 2. The null test has to come first, because the comparison needs a text to read.
        if (row.name != nullptr && !less(name, row.name) && !less(row.name, name))
            return CustomerKindNumber(row.kind);
    }
    return CustomerKindNone;
}

ResourceId GetCustomerKindImageId(int32_t kind)
{
    // The limit is the 21 file kinds, not the 22 rows: 20 gives the DogBag picture, 21 gives none.
    // The picture of the shirted look has to be read from its row through GetCustomerKindInfo.
    if (kind < 0 || kind >= CustomerKindCount)
        return RESOURCE_ID_COUNT;
    return Kinds[kind].picture;
}

Image* GetCustomerKindImage(int32_t kind)
{
    // The cast holds as long as the picture column contains nothing but image ids. The id for "no
    // picture" is passed on too, and the lookup is relied on to answer it with null.
    return static_cast<Image*>(GetResourceById(GetCustomerKindImageId(kind)));
}

Point GetCustomerDrawOffset(int32_t kind)
{
    // Covers the shirted look as well. Its offset equals that of Annoying, (-30, -30), so the
    // figure does not jump when it puts the shirt on.
    return GetCustomerKindInfo(kind).drawOffset;
}

const std::array<int32_t, CustomerKindCount>& CustomerOrderIndex()
{
    // Filled on the first call and kept from then on; C++ guarantees that this happens once even
    // if two threads arrive together.
    static const std::array<int32_t, CustomerKindCount> index = [] {
        // Indexed by kind, holding the place, and not the other way round: entry 9 is 0 because
        // Standard comes first, and entry 0 is 20 because Alien comes last.
        std::array<int32_t, CustomerKindCount> positions {};
        // Stops before the shirted look, whose -1 is no place. The file kinds use the places 0 to
        // 20 once each; a new kind needs a free place, or two kinds would tie when sorted.
        for (int32_t kind = 0; kind < CustomerKindCount; ++kind)
            positions[static_cast<size_t>(kind)] = Kinds[kind].displayPosition;
        return positions;
    }();
    return index;
}

} // namespace Vorn
