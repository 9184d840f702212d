/*
 * Defines which item types each dish class may contain and in what order. The constant lists feed
 * MakeSet, which builds one ItemTypeSet per class inside GetDishTypeSet on its first call. Each
 * set keeps two matching views: members maps a position to a type, and indexOf maps a type back to
 * its position. Callers share the same set objects, so a change to absorbs through one pointer is
 * seen by all users of that class.
 */
#include "game/items/core/ItemTypeSet.h"

#include "game/items/core/ItemTypes.h"

#include <algorithm>
#include <cassert>

namespace Vorn {

namespace {

// Members of each dish class in the order its tallies use.
constexpr int32_t BreakfastMembers[] = {
    ItemType::PlateEntree, ItemType::Hashbrown,    ItemType::HomeFries,   ItemType::EggFried,
    ItemType::SausageLink, ItemType::SausagePatty, ItemType::Bacon,       ItemType::Waffle,
    ItemType::Pancake,     ItemType::Butter,       ItemType::Syrup,       ItemType::WhipCream,
    ItemType::Sugar,       ItemType::Apples,       ItemType::Blueberries, ItemType::Strawberries};
// Positions belong to one set only: EggFried is 2 here but 3 in BreakfastMembers, so an index from
// one set must not be used with another.
constexpr int32_t BreakfastSandwichMembers[] = {
    ItemType::EnglishMuffinRaw, ItemType::EnglishMuffinTopRaw, ItemType::EggFried, ItemType::Bacon,
    ItemType::Cheese,           ItemType::SausagePatty,        ItemType::Lettuce};
constexpr int32_t BreakfastSideMembers[] = {
    ItemType::PlateEntree, ItemType::Toast, ItemType::EnglishMuffin, ItemType::Donut,    ItemType::Butter,
    ItemType::Jam,         ItemType::Sugar, ItemType::Sprinkles,     ItemType::HotFudge, ItemType::Cheese};
constexpr int32_t CerealMembers[] = {ItemType::OatmealMilkBowl, ItemType::Apples, ItemType::Blueberries,
                                     ItemType::Strawberries, ItemType::OatmealBowl};
constexpr int32_t ClownPlateMembers[] = {ItemType::PlateEntree, ItemType::SplitTopRoll, ItemType::Cornbread,
                                         ItemType::Kaiserroll,  ItemType::Phouseroll,   ItemType::Onions};
constexpr int32_t DessertMembers[] = {ItemType::PlateEntree,    ItemType::ApplePie,  ItemType::CarrotCake,
                                      ItemType::CheeseCake,     ItemType::CherryPie, ItemType::ChocolateCake,
                                      ItemType::StrawberryCake, ItemType::WhipCream, ItemType::Blueberries,
                                      ItemType::Strawberries};
constexpr int32_t DinnerMembers[] = {
    ItemType::PlateEntree,   ItemType::SplitTopRoll,    ItemType::Cornbread,    ItemType::Kaiserroll,
    ItemType::Phouseroll,    ItemType::TomatoSauce,     ItemType::DinnerCheese, ItemType::CarrotsRaw,
    ItemType::CarrotsBoiled, ItemType::PeasRaw,         ItemType::PeasBoiled,   ItemType::ChickenGrilled,
    ItemType::HamGrilled,    ItemType::RibSteakGrilled, ItemType::SteakGrilled, ItemType::SalmonGrilled,
    ItemType::PotatoBaked,   ItemType::PotatoMashed,    ItemType::PastaBoiled,  ItemType::ChickenStrip,
    ItemType::Shrimp,        ItemType::Lasagna,         ItemType::Meatloaf,     ItemType::Parsley,
    ItemType::CornCob,       ItemType::SteakFries,      ItemType::BaconBits,    ItemType::GreenOnions,
    ItemType::Gravy,         ItemType::WhipCream};
constexpr int32_t FryMembers[] = {ItemType::SmallSideCont, ItemType::LargeSideCont, ItemType::SmallFries,
                                  ItemType::SmallOnionRings, ItemType::SmallCurlyFries, ItemType::LargeFries,
                                  ItemType::LargeOnionRings, ItemType::LargeCurlyFries, ItemType::Ketchup,
                                  ItemType::Mustard, ItemType::Ranch};
// HotChocolate is position 0 and WhipCream 1; swapping them would swap their tallies for any code
// that relies on the numbers.
constexpr int32_t MugMembers[] = {ItemType::HotChocolate, ItemType::WhipCream};
constexpr int32_t PizzaMembers[] = {ItemType::PizzaDough,   ItemType::DinnerCheese, ItemType::TomatoSauce,
                                    ItemType::GreenPeppers, ItemType::Mushrooms,    ItemType::Olives,
                                    ItemType::Pepperoni,    ItemType::Ranch,        ItemType::WhipCream};
constexpr int32_t SaladMembers[] = {
    ItemType::Lettuce,      ItemType::Tomato,    ItemType::Onions,       ItemType::Olives,    ItemType::Croutons,
    ItemType::GreenPeppers, ItemType::Mushrooms, ItemType::DinnerCheese, ItemType::BaconBits, ItemType::GreenOnions,
    ItemType::Bowl,         ItemType::Ketchup,   ItemType::Mustard,      ItemType::Ranch};
constexpr int32_t SandwichMembers[] = {ItemType::BottomBun, ItemType::BeefPatty, ItemType::ChickenPatty,
                                       ItemType::Cheese,    ItemType::Lettuce,   ItemType::Tomato,
                                       ItemType::Bacon,     ItemType::TopBun,    ItemType::Ketchup,
                                       ItemType::Mustard,   ItemType::Ranch};
// A sauce and its dip are separate members: Ketchup is at position 9 and SnackDipKetchup at 13, so
// they are tallied apart.
constexpr int32_t SnackMembers[] = {
    ItemType::SnackTray,      ItemType::ChickenNugget,   ItemType::ChickenWing,     ItemType::Celery,
    ItemType::Carrot,         ItemType::SmallFries,      ItemType::SmallOnionRings, ItemType::SmallCurlyFries,
    ItemType::SnackToy,       ItemType::Ketchup,         ItemType::Mustard,         ItemType::Ranch,
    ItemType::SnackTrayFront, ItemType::SnackDipKetchup, ItemType::SnackDipMustard, ItemType::SnackDipRanch};
constexpr int32_t SoupMembers[] = {ItemType::ChickenSoup,  ItemType::PotatoSoup, ItemType::TomatoSoup,
                                   ItemType::DinnerCheese, ItemType::BaconBits,  ItemType::GreenOnions,
                                   ItemType::WhipCream};
// Small and large sizes alternate for each flavour, so the sizes of one flavour sit at
// neighbouring positions, such as 0 and 1 for vanilla; the toppings start at 6.
constexpr int32_t SundaeMembers[] = {ItemType::SmallVanillaSundae, ItemType::LargeVanillaSundae,
                                     ItemType::SmallChocolateSundae, ItemType::LargeChocolateSundae,
                                     ItemType::SmallStrawberrySundae, ItemType::LargeStrawberrySundae, ItemType::Cherry,
                                     ItemType::Sprinkles, ItemType::HotFudge, ItemType::Ketchup, ItemType::Mustard,
                                     ItemType::Ranch};
constexpr int32_t ToasterMembers[] = {ItemType::Bread, ItemType::EnglishMuffinRaw, ItemType::HashbrownRaw,
                                      ItemType::WaffleRaw};

// N is deduced from the array itself, so adding a member to a list needs no count to be updated.
template <size_t N>
ItemTypeSet MakeSet(const int32_t (&ids)[N])
{
    return ItemTypeSet(ids, static_cast<int32_t>(N));
}

} // namespace

ItemTypeSet::ItemTypeSet(const int32_t* ids, int32_t count)
{
    // Zero is a valid position, so the zeros from the member initializer cannot mean "absent".
    // Without this fill every type would appear to be at position 0.
    indexOf.fill(-1);
    // A null list, or a count of zero or less, leaves an empty set.
    for (int32_t i = 0; ids != nullptr && i < count; ++i) {
        const int32_t id = ids[i];
        if (id < 0 || id >= static_cast<int32_t>(indexOf.size()))
            continue;
        // Size() is read before the push, so it equals the position the id is about to take, and
        // skipped ids leave no gap. For {300, 5}, 300 is out of range and 5 gets position 0. A
        // repeated id would occupy two positions, with IndexOf reporting the later one.
        indexOf[static_cast<size_t>(id)] = Size();
        members.push_back(id);
    }
}

int32_t ItemTypeSet::IndexOf(int32_t type) const
{
    // Checked before the cast, because a negative type would turn into a huge index.
    if (type < 0 || type >= static_cast<int32_t>(indexOf.size()))
        return -1;
    return indexOf[static_cast<size_t>(type)];
}

int32_t ItemTypeSet::MemberAt(int32_t position) const
{
    // Assertions vanish in builds with NDEBUG, so the caller must keep the position in range, for
    // instance by testing a result of IndexOf against -1 first.
    assert(position >= 0 && position < Size());
    return members[static_cast<size_t>(position)];
}

// A linear search over absorbs; it answers false for every type until that list has been filled.
bool ItemTypeSet::CanAbsorb(int32_t dishType) const
{
    return std::find(absorbs.begin(), absorbs.end(), dishType) != absorbs.end();
}

// The sets must stand in the order of the dish type ids with the group item left out, because the
// slot is computed from the id. The static_assert catches a wrong number of sets but not a wrong
// order. Note that the sandwich set comes before the salad set, unlike the lists above.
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
    // Rejecting other ids first keeps the slot below within 0 to 15.
    if (dishType < FirstDishType || dishType > LastDishType)
        return nullptr;
    // Must come before the slot is computed, as the group id has no slot of its own. Both ids then
    // return the same object, so a change to absorbs through one applies to the other.
    if (dishType == ItemType::Group)
        dishType = ItemType::Sandwich;
    // Ids above the group item shift down by one to close the gap it leaves. For example 253 gives
    // 253 - 246 = 7, 255 gives 255 - 246 - 1 = 8, and the last id, 262, gives 15.
    const int32_t slot = dishType - FirstDishType - (dishType > ItemType::Group ? 1 : 0);
    return &sets[slot];
}

} // namespace Vorn
