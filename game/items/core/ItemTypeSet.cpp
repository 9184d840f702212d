#include "game/items/core/ItemTypeSet.h"

#include <algorithm>
#include <cassert>

namespace Vorn {

namespace {

constexpr int32_t FirstDishType = 246;
constexpr int32_t LastDishType = 262;
constexpr int32_t GroupItemType = 254;
constexpr int32_t SandwichItemType = 257;

// Members of each dish class in the order its tallies use.
constexpr int32_t BreakfastMembers[] = {58, 40, 46, 43, 44, 45, 6, 138, 42, 47, 48, 49, 54, 50, 51, 52};
constexpr int32_t BreakfastSandwichMembers[] = {55, 225, 43, 6, 3, 45, 4};
constexpr int32_t BreakfastSideMembers[] = {58, 137, 139, 56, 47, 53, 54, 30, 31, 3};
constexpr int32_t CerealMembers[] = {130, 50, 51, 52, 127};
constexpr int32_t ClownPlateMembers[] = {58, 59, 60, 61, 62, 8};
constexpr int32_t DessertMembers[] = {58, 83, 84, 85, 86, 87, 88, 49, 51, 52};
constexpr int32_t DinnerMembers[] = {58,  59,  60,  61,  62,  63, 64, 65, 140, 66, 141, 145, 146, 147, 149,
                                     148, 142, 143, 144, 74,  75, 78, 79, 76,  77, 80,  89,  90,  35,  49};
constexpr int32_t FryMembers[] = {21, 22, 100, 102, 104, 101, 103, 105, 32, 33, 34};
constexpr int32_t MugMembers[] = {132, 49};
constexpr int32_t PizzaMembers[] = {81, 64, 63, 11, 12, 9, 82, 34, 49};
constexpr int32_t SaladMembers[] = {4, 5, 8, 9, 10, 11, 12, 64, 89, 90, 57, 32, 33, 34};
constexpr int32_t SandwichMembers[] = {0, 1, 2, 3, 4, 5, 6, 7, 32, 33, 34};
constexpr int32_t SnackMembers[] = {13, 15, 16, 17, 18, 100, 102, 104, 14, 32, 33, 34, 173, 174, 175, 176};
constexpr int32_t SoupMembers[] = {150, 151, 152, 64, 89, 90, 49};
constexpr int32_t SundaeMembers[] = {118, 119, 120, 121, 122, 123, 29, 30, 31, 32, 33, 34};
constexpr int32_t ToasterMembers[] = {38, 55, 39, 41};

template <size_t N>
ItemTypeSet MakeSet(const int32_t (&ids)[N])
{
    return ItemTypeSet(ids, static_cast<int32_t>(N));
}

} // namespace

ItemTypeSet::ItemTypeSet(const int32_t* ids, int32_t count)
{
    indexOf.fill(-1);
    for (int32_t i = 0; ids != nullptr && i < count; ++i) {
        const int32_t id = ids[i];
        if (id < 0 || id >= static_cast<int32_t>(indexOf.size()))
            continue;
        indexOf[static_cast<size_t>(id)] = Size();
        members.push_back(id);
    }
}

int32_t ItemTypeSet::IndexOf(int32_t type) const
{
    if (type < 0 || type >= static_cast<int32_t>(indexOf.size()))
        return -1;
    return indexOf[static_cast<size_t>(type)];
}

int32_t ItemTypeSet::MemberAt(int32_t position) const
{
    assert(position >= 0 && position < Size());
    return members[static_cast<size_t>(position)];
}

bool ItemTypeSet::CanAbsorb(int32_t dishType) const
{
    return std::find(absorbs.begin(), absorbs.end(), dishType) != absorbs.end();
}

ItemTypeSet* GetDishTypeSet(int32_t dishType)
{
    // Built on first use, so dishes made by other start-up code never see an unbuilt set.
    static ItemTypeSet sets[] = {
        MakeSet(BreakfastMembers), MakeSet(BreakfastSandwichMembers), MakeSet(BreakfastSideMembers),
        MakeSet(CerealMembers),    MakeSet(ClownPlateMembers),        MakeSet(DessertMembers),
        MakeSet(DinnerMembers),    MakeSet(FryMembers),               MakeSet(MugMembers),
        MakeSet(PizzaMembers),     MakeSet(SandwichMembers),          MakeSet(SaladMembers),
        MakeSet(SnackMembers),     MakeSet(SoupMembers),              MakeSet(SundaeMembers),
        MakeSet(ToasterMembers),
    };
    // One set per dish type except the group item, which has none of its own.
    static_assert(sizeof(sets) / sizeof(sets[0]) == LastDishType - FirstDishType, "one set per dish class");
    if (dishType < FirstDishType || dishType > LastDishType)
        return nullptr;
    if (dishType == GroupItemType)
        dishType = SandwichItemType;
    const int32_t slot = dishType - FirstDishType - (dishType > GroupItemType ? 1 : 0);
    return &sets[slot];
}

} // namespace Vorn
