#include "game/items/core/MachineKinds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <string>

namespace Vorn {
namespace {

// The kitchens name a machine by its first layout id within its family, so two kinds of a family
// with one name would leave the second unreachable; every kind also needs a family, or no preset
// builds it.
TEST(MachineKinds, EveryKindHasAFamilyAndANameNoOtherKindOfItsFamilyHas)
{
    std::set<std::pair<MachineFamily, std::string>> names;
    for (int32_t type = MachineKindNumber(FirstMachineKind); type <= MachineKindNumber(LastMachineKind); ++type) {
        SCOPED_TRACE(type);
        const MachineKindInfo& machine = GetMachineKindInfo(type);
        EXPECT_EQ(MachineKindNumber(machine.kind), type);
        EXPECT_NE(machine.family, MachineFamily::None);
        ASSERT_NE(machine.layoutIds[0], nullptr);
        EXPECT_TRUE(names.insert({ machine.family, machine.layoutIds[0] }).second) << machine.layoutIds[0];
    }
}

TEST(MachineKinds, StationTypesThatAreNoMachineHaveNoRow)
{
    for (const int32_t type : { 0, 1, 31, -1, INT32_MAX, INT32_MIN }) {
        SCOPED_TRACE(type);
        const MachineKindInfo& none = GetMachineKindInfo(type);
        EXPECT_EQ(none.kind, MachineKind::None);
        EXPECT_EQ(none.family, MachineFamily::None);
        EXPECT_EQ(none.layoutIds[0], nullptr);
        EXPECT_STREQ(MachineStepName(none.step), "");
    }
    EXPECT_EQ(IndexInFamily(MachineKind::None), -1);
}

// The presets pick a machine's place and pictures by its place in the family.
TEST(MachineKinds, AKindsIndexCountsTheKindsOfItsFamilyBeforeIt)
{
    struct Row {
        MachineKind kind;
        int32_t index;
    };
    static const Row rows[] = {
        { MachineKind::Shake, 0 },      { MachineKind::Cola, 0 },     { MachineKind::Milk, 5 },
        { MachineKind::Fries, 0 },      { MachineKind::Oatmeal, 5 },  { MachineKind::TomatoSoup, 8 },
        { MachineKind::Strawberry, 2 }, { MachineKind::Ketchup, 0 },  { MachineKind::Gravy, 5 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(MachineKindNumber(row.kind));
        EXPECT_EQ(IndexInFamily(row.kind), row.index);
    }
}

} // namespace
} // namespace Vorn
