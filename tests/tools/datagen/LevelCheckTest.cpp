#include "tools/datagen/LevelCheck.h"

#include "tools/datagen/LevelSet.h"
#include "tools/datagen/Output.h"
#include "tools/datagen/StringTable.h"

#include "tests/support/TestFolders.h"
#include "tests/tools/datagen/CheckFaults.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/LevelParser.h"
#include "game/levels/MenuPrototypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Vorn::datagen {
namespace {

// The generated level set and string table in a folder, and the catalogue built on those strings.
class ModeListCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(WriteLevelSet(folder.path, error)) << error;
        ASSERT_TRUE(ReadLocStrings(folder.Write("strings.xml", StringTableText())));
        if (GetItemCombiner().prototypes.empty())
            GetItemCombiner().Init();
        catalog.Build();
        generated = test::ReadFile(folder.path + "levels/Game.xml");
        ASSERT_FALSE(generated.empty());
    }

    // The faults of a level file's menus; a file that does not load is one fault.
    std::vector<std::string> Check(const std::string& gameText)
    {
        folder.Write("levels/Game.xml", gameText);
        LevelParser parser;
        parser.SetMenu(&catalog);
        if (!parser.LoadGameFile(folder.path + "levels/Game.xml"))
            return {"load: " + parser.GetErrorText().ToNarrowString()};
        return CheckModeLists(parser, catalog);
    }

    test::TempFolder folder {"levelcheck"};
    ItemCatalog catalog;
    std::string generated;
};

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The menus as the generator first wrote them: runs of consecutive even string ids taken for
// titles, each run starting on the last of the one before, and four upgrades in the first.
std::string FirstMenus()
{
    std::string text;
    for (int32_t i = 1; i <= 8; ++i) {
        std::string names;
        for (int32_t e = i == 1 ? 1 : 15 * (i - 1); e <= std::min(107, 15 * i); ++e)
            names += (names.empty() ? "" : ", ") + ("MENU_" + std::to_string(206 + 2 * e));
        if (i == 1)
            names += ", MENU_422, MENU_424, MENU_428, MENU_430";
        text += "<Mode id=\"M" + std::to_string(i) + "\"" + (i > 1 ? " copy=\"M" + std::to_string(i - 1) + "\"" : "") + ">" +
                names + "</Mode>\n";
    }
    return text;
}

// Their first menu, which names titles only, in place of the generated one.
std::string FirstMenuOnly(const std::string& generated)
{
    const std::string first = FirstMenus();
    const std::string firstLine = first.substr(0, first.find('\n') + 1);
    return Replaced(firstLine, ", MENU_430", "") + generated.substr(generated.find('\n') + 1);
}

TEST_F(ModeListCheck, GeneratedMenusPass)
{
    const std::vector<std::string> faults = Check(generated);
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(ModeListCheck, FindsWrongMenus)
{
    const std::string withoutModes = generated.substr(generated.find("<DefVals"));
    struct Case {
        const char* what;
        std::string text;
        const char* fault;
    };
    const Case cases[] = {
        {"the first generated menus", FirstMenus() + withoutModes, "Invalid mode item: MENU_430"},
        {"the first generated menu of restaurant 1", FirstMenuOnly(generated), "M1 lacks entry 5 (MENU_364)"},
        {"the first generated menu of restaurant 1", FirstMenuOnly(generated), "(MENU_210) (tier 20)"},
        {"a breakfast dish missing", Replaced(generated, "<Mode id=\"M1\">MENU_226, ", "<Mode id=\"M1\">"), "M1 lacks entry 1 (MENU_226)"},
        {"the next menu names an entry again", Replaced(generated, "copy=\"M1\">", "copy=\"M1\">MENU_226, "),
         "M2 names entry 1 (MENU_226) twice"},
        {"a tier-10 dish too early", Replaced(generated, "<Mode id=\"M1\">", "<Mode id=\"M1\">MENU_388, "),
         "M1 holds entry 30 (MENU_388) (tier 10)"},
        {"the upgrade of the tip meter too early", Replaced(generated, "<Mode id=\"M1\">", "<Mode id=\"M1\">MENU_436, "),
         "M1 holds entry 110 (MENU_436)"},
        {"a Challenge level on another restaurant's menu", Replaced(generated, "ModeItems=\"M3\"", "ModeItems=\"M2\""),
         "plays menu \"M2\", not M3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> faults = Check(c.text);
        EXPECT_TRUE(Mentions(faults, c.fault)) << (faults.empty() ? "no fault" : faults.front());
    }
}

// The story's goals in money over every menu: the generated file's rise; a level whose percentage
// drops below its earlier levels' asks for less money than they can.
TEST_F(ModeListCheck, GoalMoneyNeverFallsWithinARestaurant)
{
    const auto faultsOf = [this](const std::string& text) {
        folder.Write("levels/Game.xml", text);
        LevelParser parser;
        parser.SetMenu(&catalog);
        EXPECT_TRUE(parser.LoadGameFile(folder.path + "levels/Game.xml")) << parser.GetErrorText().ToNarrowString();
        return CheckGoalMoney(parser, false);
    };
    EXPECT_EQ(faultsOf(generated), std::vector<std::string> {});
    // The fifth level of the second restaurant (level 20) asks for a third of its takings.
    std::string lowered = generated;
    const size_t level = lowered.find("CustomerId=\"L05\"", lowered.find("Stage=\"2\""));
    ASSERT_NE(level, std::string::npos);
    const size_t goal = lowered.find("EarningGoal=\"", level) + std::string("EarningGoal=\"").size();
    lowered.replace(goal, lowered.find('%', goal) - goal, "33");
    const std::vector<std::string> faults = faultsOf(lowered);
    ASSERT_EQ(faults.size(), 1u) << testing::PrintToString(faults);
    EXPECT_NE(faults.front().find("Game.xml level 20: its goal can come to"), std::string::npos) << faults.front();
}

TEST(TipMeterCheck, AGoodPlayerFillsTheMeterOnceOrTwice)
{
    struct Case {
        const char* what;
        int32_t full, seconds, takings, customers, slotWait;
        const char* fault;
    };
    static const Case cases[] = {
        // Nine customers of a first restaurant's level, 20 each: 63 in tips at four hearts.
        {"a meter of 70 that empties in a minute", 70, 60, 180, 9, 500, "is not filled by tips of 63"},
        {"a meter of 63 that never empties", 63, 0, 180, 9, 500, nullptr},
        {"a meter of 64 that never empties", 64, 0, 180, 9, 500, "is not filled by tips of 63"},
        // The queue comes over 45 s: the meter loses three tenths of itself in 150 s.
        {"a meter of 48 that empties in 150 s", 48, 150, 180, 9, 500, nullptr},
        {"a meter of 49 that empties in 150 s", 49, 150, 180, 9, 500, "is not filled by tips of 63"},
        // Tips of 90 at five hearts.
        {"a meter that a perfect player fills five times", 18, 240, 180, 9, 500, nullptr},
        {"a meter that a perfect player fills more than five times", 17, 240, 180, 9, 500,
         "fills more than five times with tips of 90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fault = CheckTipMeter(c.full, c.seconds, c.takings, c.customers, c.slotWait);
        if (c.fault == nullptr)
            EXPECT_EQ(fault, "");
        else
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

TEST(CustomerIntroCheck, EachKindIsIntroducedWhereItFirstComes)
{
    // Kinds: 9 the regulars, 1 the business woman, 15 the old chap.
    constexpr int32_t Regular = 9;
    constexpr int32_t BizChick = 1;
    constexpr int32_t OldChap = 15;
    struct Case {
        const char* what;
        std::vector<std::vector<int32_t>> kinds;
        std::vector<int32_t> intros;
        std::vector<std::string> faults;
        std::vector<bool> customersShown {};
    };
    const Case cases[] = {
        {"each kind introduced where it first comes", {{Regular}, {Regular, BizChick}, {BizChick, Regular}}, {Regular, BizChick, -1}, {}},
        {"the regulars come on the first level without an introduction", {{Regular}, {Regular}}, {-1, -1},
         {"level 1: Standard comes for the first time and is not introduced"}},
        // The business woman came two levels before the level that introduces her.
        {"a kind introduced after it came", {{Regular}, {Regular, BizChick}, {BizChick}, {Regular, BizChick}}, {Regular, -1, -1, BizChick},
         {"level 2: BizChick comes for the first time and is not introduced", "level 4: introduces BizChick, which came before"}},
        {"a kind introduced where it does not come", {{Regular}, {Regular}}, {Regular, OldChap},
         {"level 2: introduces OldChap, which does not come"}},
        {"two kinds first come on one level", {{Regular}, {BizChick, OldChap}}, {Regular, BizChick},
         {"level 2: OldChap comes for the first time and is not introduced"}},
        // A pick that starts the level at once skips the page where the business woman is met.
        {"a kind introduced where its page does not show", {{Regular}, {Regular, BizChick}}, {Regular, BizChick},
         {"level 2: introduces BizChick where the menu pick starts the level without showing its customers"},
         {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckCustomerIntros(c.kinds, c.intros, c.customersShown), c.faults);
    }
}

// The generated level set read as the data check reads it: the item coordinates, the catalogue with
// its named dishes, the story's level file.
class PickCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(WriteLevelSet(folder.path, error)) << error;
        ASSERT_TRUE(ReadLocStrings(folder.Write("strings.xml", StringTableText())));
        if (GetItemCombiner().prototypes.empty())
            GetItemCombiner().Init();
        ASSERT_TRUE(coords.LoadFile(folder.path + "levels/Coords.xml", false));
        previous = GetItemCoordsTable();
        SetItemCoordsTable(&coords.GetTable());
        ASSERT_TRUE(ReadComplexItemDefinitions(definitions, folder.path + "levels/ComplexItems.xml"));
        BuildItemCatalog(&definitions);
        game.SetMenu(&GetItemCatalog());
        ASSERT_TRUE(game.LoadGameFile(folder.path + "levels/Game.xml"));
        firstCustomers = test::ReadFile(folder.path + "levels/customers/r1.xml");
        ASSERT_FALSE(firstCustomers.empty());
    }
    void TearDown() override
    {
        FreeItemGlobals();
        SetItemCoordsTable(previous);
    }

    // The faults of the picks of the restaurants up to the given one, with that one's customer
    // file so.
    std::vector<std::string> Check(const std::string& customerText, int32_t restaurant = 1)
    {
        folder.Write("levels/customers/r" + std::to_string(restaurant) + ".xml", customerText);
        return CheckPicksOrdered(folder.path, game, GetItemCatalog(), restaurant);
    }

    // The dish as an order makes it: its parts added one by one, then laid out once.
    static RefPtr<Item> Ordered(int32_t dishType, const std::vector<int32_t>& parts)
    {
        RefPtr<Item> made;
        GetItemCombiner().CreateItem(made, dishType);
        if (!made || !made->IsComplex())
            return made;
        auto& dish = static_cast<ComplexItem&>(*made);
        dish.BeginUpdate();
        for (const int32_t type : parts) {
            RefPtr<Item> part(CreateItem(type));
            EXPECT_TRUE(part && dish.AddItem(*part, true)) << "part " << type;
        }
        dish.Refresh();
        dish.EndUpdate(false);
        return made;
    }

    test::TempFolder folder {"pickcheck"};
    CoordParser coords;
    const ItemCoordsTable* previous = nullptr;
    LevelParser definitions;
    LevelParser game;
    std::string firstCustomers;
};

TEST_F(PickCheck, EveryPickOfTheFirstRestaurantIsOrdered)
{
    const std::vector<std::string> faults = Check(firstCustomers);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST_F(PickCheck, FindsPicksNotOrdered)
{
    struct Case {
        const char* what;
        std::string text;
        const char* fault;
    };
    const Case cases[] = {
        {"no order names the chicken burger",
         Replaced(firstCustomers, "prunecat=\"Generic\">San_Chicken</Item>", "prunecat=\"Generic\">San_Lettuce</Item>"),
         "picking Chicken Burger (entry 33) after nothing: its customers order it 0 times"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> faults = Check(c.text);
        EXPECT_TRUE(Mentions(faults, c.fault)) << Joined(faults);
    }
}

// Every entry of an order costs the same: a dish built on a portion priced alone (a waffle, toast,
// oatmeal) costs nothing of its own, and a plate of breakfast or dinner costs its plate.
TEST_F(PickCheck, EachDishAnOrderHoldsCostsOneEntry)
{
    using namespace ItemType;
    struct Case {
        const char* what;
        int32_t dishType;
        std::vector<int32_t> parts;
    };
    const Case cases[] = {
        {"a waffle with fruit on it", Breakfast, {Waffle, Strawberries}},
        {"a waffle dusted with sugar", Breakfast, {Waffle, Sugar}},
        {"eggs and bacon on a plate", Breakfast, {PlateEntree, EggFried, Bacon}},
        {"a slice of toast on a plate", BreakfastSide, {PlateEntree, Toast}},
        {"a donut under fudge on a plate", BreakfastSide, {PlateEntree, Donut, HotFudge}},
        {"oatmeal with fruit", Cereal, {OatmealMilkBowl, Apples}},
        {"cheesecake with berries on a plate", Dessert, {PlateEntree, CheeseCake, Blueberries}},
        {"a steak on a plate", Dinner, {PlateEntree, SteakGrilled}},
        {"a waffle under syrup", Breakfast, {Waffle, Syrup}},
        {"a waffle under cream", Breakfast, {Waffle, WhipCream}},
        {"chocolate cake with cream on a plate", Dessert, {PlateEntree, ChocolateCake, WhipCream}},
        {"potato soup with bacon bits", Soup, {PotatoSoup, BaconBits}},
        {"a steak with gravy on a plate", Dinner, {PlateEntree, SteakGrilled, Gravy}},
        {"a loaded potato on a plate", Dinner, {PlateEntree, PotatoBaked, DinnerCheese, BaconBits, GreenOnions}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RefPtr<Item> dish = Ordered(c.dishType, c.parts);
        ASSERT_TRUE(dish && dish->type == c.dishType);
        EXPECT_EQ(dish->GetPrice(), OrderEntryPrice);
    }
}

} // namespace
} // namespace Vorn::datagen
