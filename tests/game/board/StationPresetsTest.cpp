/*
 * Checks the factories that turn a machine type number into a ready station: its class, home
 * position, pictures and recipes. CreateStationForType is the common entrance, and the named
 * Create functions are called where a test needs the concrete class or a variant the number does
 * not give. Which pictures a machine gets can depend on the global StationExtrasFlag, which is
 * read while the station is built, so a test has to set the flag before it creates the machine.
 */
#include "game/board/stations/StationPresets.h"

#include "game/board/Board.h"
#include "game/board/stations/BoilingPot.h"
#include "game/board/stations/FillingStation.h"
#include "game/board/stations/Oven.h"

#include "game/items/core/ItemTypes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Vorn {

namespace {

// Restores the station-extras flag that the level loader sets.
struct ExtrasScope {
    // The old value is saved in the initializer, before the body overwrites the flag.
    explicit ExtrasScope(bool on) : saved(StationExtrasFlag) { StationExtrasFlag = on; }
    // Runs on an early return from a failed ASSERT as well, so the flag does not leak into later
    // tests.
    ~ExtrasScope() { StationExtrasFlag = saved; }
    bool saved;
};

} // namespace

TEST(StationPresets, EveryMachineTypeBuildsAStationOfThatType)
{
    for (int32_t type = 2; type <= 30; ++type) {
        SCOPED_TRACE(type);
        RefPtr<Station> station = CreateStationForType(type);
        ASSERT_TRUE(station);
        EXPECT_EQ(station->typeId, type);
        // The toaster is left out because it need not be a FillingStation. For the other types
        // this check backs the unchecked static_casts in the tests below.
        if (type != MachineKindNumber(MachineKind::Toaster)) {
            EXPECT_NE(dynamic_cast<FillingStation*>(station.Get()), nullptr);
        }
    }
    // Numbers on both sides of the range 2 to 30 give a null station, so callers have to test the
    // result.
    for (int32_t type : { -1, 0, 1, 31, 153 }) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(CreateStationForType(type));
    }
}

TEST(StationPresets, MachinesStandAtTheirHomes)
{
    struct Row {
        int32_t type;
        int32_t homeX;
        int32_t homeY;
    };
    // A sample of the types. Homes need not be unique: 7 and 11 share the point (530, 104).
    static const Row rows[] = {
        { 2, 739, 339 }, { 3, 685, 325 }, { 5, 55, 100 },  { 6, 38, 16 },   { 7, 530, 104 },  { 8, 472, 101 },
        { 10, 585, 99 }, { 11, 530, 104 }, { 14, 234, 101 }, { 18, 342, 96 }, { 21, 287, 101 }, { 22, 643, 142 },
        { 24, 765, 150 }, { 26, 69, 367 }, { 27, 215, 342 }, { 30, 142, 347 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        RefPtr<Station> station = CreateStationForType(row.type);
        ASSERT_TRUE(station);
        EXPECT_EQ(station->homeX, row.homeX);
        EXPECT_EQ(station->homeY, row.homeY);
        // A new machine already stands at its home, without a call to ResetToHome.
        EXPECT_EQ(station->x, row.homeX);
        EXPECT_EQ(station->y, row.homeY);
    }
}

TEST(StationPresets, MovingAMachineShiftsEveryPictureByTheSameAmount)
{
    // The flag has to be up before the machine is built; the ASSERT below needs basePicture, which
    // drink machines lack when the flag is down.
    ExtrasScope extras(true);
    RefPtr<FillingStation> orange = CreateSodaMachine(MachineKind::Orange);
    ASSERT_TRUE(orange->mainPicture && orange->basePicture && orange->stagePicture && orange->streamPicture);
    ASSERT_EQ(orange->backPictures.size(), 1u);
    ASSERT_EQ(orange->frontPictures.size(), 1u);
    orange->MoveTo(500.0f, 150.0f);
    // The orange machine's home is (472, 101), so moving it to (500, 150) gives the offset 500 -
    // 472 = 28 and 150 - 101 = 49. The picture checks below add that offset to each picture's own
    // starting point, which differs from the station's.
    EXPECT_EQ(orange->homeOffsetX, 28);
    EXPECT_EQ(orange->homeOffsetY, 49);
    EXPECT_EQ(orange->mainPicture->x, 448 + 28);
    EXPECT_EQ(orange->mainPicture->y, 96 + 49);
    EXPECT_EQ(orange->basePicture->x, 484 + 28);
    EXPECT_EQ(orange->stagePicture->y, 104 + 49);
    EXPECT_EQ(orange->backPictures[0]->x, 461 + 28);
    EXPECT_EQ(orange->frontPictures[0]->y, 0 + 49);
    EXPECT_EQ(orange->streamPicture->x, 470 + 28);
}

TEST(StationPresets, ShadowsOfDrinkSidesAndIceCreamMachinesFollowTheExtrasFlag)
{
    for (bool on : { true, false }) {
        SCOPED_TRACE(on);
        // Declared inside the loop so that each pass builds its machines under its own flag value
        // and restores the old one afterwards.
        ExtrasScope extras(on);
        for (int32_t type : { 7, 15, 23 }) {
            SCOPED_TRACE(type);
            RefPtr<Station> station = CreateStationForType(type);
            EXPECT_EQ(static_cast<bool>(static_cast<FillingStation&>(*station).basePicture), on);
        }
        // Built under both flag values, so its base is shown not to depend on the flag.
        RefPtr<FillingStation> ketchup = CreateCondimentMachine(MachineKind::Ketchup);
        EXPECT_TRUE(ketchup->basePicture) << "condiment machines keep their base";
    }
}

TEST(StationPresets, TheOvenOfItsTypeIsTheBottomOne)
{
    RefPtr<Station> station = CreateStationForType(MachineKindNumber(MachineKind::Oven));
    auto* oven = dynamic_cast<Oven*>(station.Get());
    ASSERT_NE(oven, nullptr);
    EXPECT_TRUE(oven->bottom);
    EXPECT_EQ(oven->backPictures.size(), 2u) << "feet and body";
    EXPECT_TRUE(oven->basePicture) << "the shadow";
    EXPECT_TRUE(oven->autoSendTarget);

    // The argument picks the bottom oven or the top one. The top oven has one back picture instead
    // of two and no shadow, so code that handles both must not count on basePicture.
    RefPtr<Oven> top = CreateOven(false);
    EXPECT_EQ(top->backPictures.size(), 1u);
    EXPECT_FALSE(top->basePicture);
    RefPtr<BoilingPot> pot = CreateBoilingPot();
    EXPECT_TRUE(pot->autoSendTarget);
    EXPECT_EQ(pot->typeId, MachineKindNumber(MachineKind::BoilingPot));
}

TEST(StationPresets, RecipesByMachine)
{
    struct Row {
        int32_t type;
        int32_t input;
        int32_t output;
        int32_t addOn;
    };
    // Each row fills either output or addOn and leaves the other at ItemTypeNone: an output
    // replaces the item, an add-on goes onto it. One machine can do both, as type 3 does with a
    // mug and a donut. A float can be made from either side: the shake at type 7 or the cola at
    // type 22 gives the same LargeVanillaColaFloat.
    static const Row rows[] = {
        { 2, ItemType::LargeStrawberryShakePre, ItemType::LargeStrawberryShake, ItemTypeNone },
        { 3, ItemType::MilkMug, ItemType::HotChocolate, ItemTypeNone },
        { 3, ItemType::Donut, ItemTypeNone, ItemType::HotFudge },
        { 7, ItemType::LargeVanillaShakePre, ItemType::LargeVanillaColaFloat, ItemTypeNone },
        { 9, ItemType::LargeDrinkCont, ItemType::LargeLemonLimeSoda, ItemTypeNone },
        { 12, ItemType::FudgeMug, ItemType::HotChocolate, ItemTypeNone },
        { 15, ItemType::LargeSideCont, ItemType::LargeCurlyFries, ItemTypeNone },
        { 17, ItemType::MilkBowl, ItemType::FruityOsMilkBowl, ItemTypeNone },
        { 20, ItemType::Bowl, ItemType::PotatoSoup, ItemTypeNone },
        { 22, ItemType::LargeCola, ItemType::LargeVanillaColaFloat, ItemTypeNone },
        { 23, ItemType::SmallDrinkCont, ItemType::SmallChocolateShakePre, ItemTypeNone },
        { 24, ItemType::LargeSundaeCont, ItemType::LargeStrawberrySundae, ItemTypeNone },
        { 26, ItemType::BeefPatty, ItemTypeNone, ItemType::Mustard },
        { 28, ItemType::Waffle, ItemTypeNone, ItemType::Syrup },
        { 30, ItemType::PotatoMashed, ItemTypeNone, ItemType::Gravy },
        { 5, ItemType::PotatoRaw, ItemType::PotatoBaked, ItemTypeNone },
        { 6, ItemType::PotatoRaw, ItemType::PotatoMashed, ItemTypeNone },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.type << ": " << row.input);
        RefPtr<Station> station = CreateStationForType(row.type);
        // The cast is unchecked, so a row may name only types that build a FillingStation.
        FillRecipe* recipe = static_cast<FillingStation&>(*station).GetRecipe(row.input);
        ASSERT_NE(recipe, nullptr);
        EXPECT_EQ(recipe->output, row.output);
        EXPECT_EQ(recipe->addOn, row.addOn);
    }
    // An input without a recipe gives null rather than an empty recipe, so callers have to check
    // before reading it.
    RefPtr<Station> chocolate = CreateStationForType(MachineKindNumber(MachineKind::Chocolate));
    EXPECT_EQ(static_cast<FillingStation&>(*chocolate).GetRecipe(ItemType::SmallCola), nullptr)
        << "only vanilla makes floats";
}

} // namespace Vorn
