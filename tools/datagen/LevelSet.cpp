// The game's level data, written from tables: eight restaurants of fifteen story levels each,
// the mode levels, the expert campaign, their customers and orders in the order language, the
// item coordinates and the belt paths.
//
// Difficulty rises within each restaurant (more customers, less patience, bigger orders, more
// dishes unlocked by level) and from one restaurant to the next; every value steps linearly
// between the restaurant's opening and closing values.

#include "tools/datagen/LevelSet.h"

#include "tools/datagen/LayoutFiles.h"
#include "tools/datagen/LevelTable.h"
#include "tools/datagen/Output.h"
#include "tools/datagen/PickPaths.h"

#include "game/items/dishes/ItemCombiner.h"
#include "game/items/menu/MenuCatalog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace Vorn::datagen {

namespace {

struct Restaurant {
    const char* name;
    int32_t customersA;
    int32_t customersD;
    int32_t timeA;
    int32_t timeD;
    int32_t entriesA;
    int32_t entriesD;
    int32_t seatsEarly;
    int32_t seatsLate;
    int32_t slotWaitMin;
    int32_t specialDraw;
    const char* shadow;
};

// The last four restaurants' patience falls little within the restaurant: their kitchens are the
// fullest, their three-entry orders wait longest on the belt's parts, and their goals ask most.
// A story level seats three: a casual player keeps up with three orders at once, and what makes
// a later restaurant harder is its orders and its crowd, not more of them at a time.
const Restaurant Restaurants[RestaurantCount] = {
    { "Corner Diner", 8, 14, 6000, 5000, 1, 2, 3, 3, 500, 2, "0x80301810" },
    { "Sunrise Cafe", 10, 16, 5500, 5000, 2, 2, 3, 3, 375, 1, "0x70402000" },
    { "Hilltop Trattoria", 12, 17, 4500, 4200, 2, 2, 3, 3, 350, 0, "0x80203010" },
    { "Boardwalk Shack", 14, 18, 4500, 4300, 2, 2, 3, 3, 325, 1, "0x60403020" },
    { "Alpine Lodge", 15, 19, 4600, 4400, 2, 3, 3, 3, 300, 2, "0x80102040" },
    { "Stadium Grill", 16, 20, 4700, 4500, 2, 3, 3, 3, 275, 1, "0x80101010" },
    { "Riverside Steakhouse", 17, 21, 4800, 4600, 2, 3, 3, 3, 250, 0, "0x90201008" },
    { "Orbit Diner", 18, 22, 4900, 4700, 2, 3, 3, 3, 225, 2, "0x80000030" },
};

// The dog walker, whose last order entry is the dog's.
constexpr const char* DogKind = "DogBag";

// Global level number (1..120) at which each kind first comes in, and which introduces it: one
// kind a level, as a level introduces one. The regulars come with the first lesson. A level where
// the menu pick starts play at once never shows its customers' page, so no kind comes in there.
struct KindIntro {
    int32_t level;
    const char* kind;
};
constexpr const char* RegularKind = "Standard";
const KindIntro KindIntros[] = {
    { 1, RegularKind },
    { 7, "BizChick" },     { 17, "OldChap" },    { 24, "Mimic" },       { 33, "DogBag" },
    { 38, "Skater" },      { 47, "Cowboy" },     { 50, "Cowgirl" },     { 53, "BizDude" },
    { 56, "Punk" },        { 62, "Clown" },      { 66, "SchoolGirls" }, { 71, "MomAndKid" },
    { 77, "SportsFan" },   { 81, "SoftballPlayer" }, { 86, "Annoying" }, { 92, "Hippy" },
    { 96, "Surfer" },      { 101, "Sumo" },      { 107, "Ninja" },      { 112, "Alien" },
};

// A minimum level (below) that no story level reaches.
constexpr int32_t StoryLevelsOnward = (RestaurantCount * LevelsPerRestaurant) / 3 + 1;

// Dish families: what an order can hold. A family's dishes come in with the menu: each is pruned
// until the menu makes all it needs orderable in its prune category (the catalogue entry that
// brings it, in that entry's pool, so that the dish a player picks is the one the level makes sure
// of), and a minimum level m keeps a dish out of the first campaign until level number 3m. Each
// catalogue entry's dish is in a family, made from what its least menu holds (the entries a player
// has certainly chosen when it is offered), so every pick can be ordered where it is made.
struct Family {
    const char* id;
    int32_t minLevel;
    const char* pruneCategory;
    bool prune;
    const char* text;
};
const Family Families[] = {
    // The staples, ordered before any choice.
    { "B_Plate", 0, "Breakfast", true,
      "Breakfast PlateEntreeSmall EggFried, Breakfast PlateEntreeSmall Bacon, "
      "Breakfast PlateEntreeSmall SausagePatty, Breakfast PlateEntreeSmall EggFried Bacon" },
    { "L_Burger", 0, "Generic", false, "Sandwich BottomBun BeefPatty TopBun" },
    { "D_Burger", 0, "Generic", false, "Sandwich BottomBun BeefPatty TopBun" },
    // No lesson or menu card shows meatloaf, its fries or the corn, so the story's dinners do not
    // order these plates.
    { "D_Plate", StoryLevelsOnward, "Generic", true,
      "Dinner PlateEntreeSmall Meatloaf, Dinner PlateEntreeSmall Meatloaf SteakFries, "
      "Dinner PlateEntreeSmall Meatloaf CornCob" },
    // Breakfast.
    { "B_Platter", 0, "Breakfast", true,
      "Breakfast PlateEntreeSmall SausageLink, Breakfast PlateEntreeSmall HomeFries, "
      "Breakfast PlateEntreeSmall Hashbrown" },
    { "B_Pancake", 0, "Generic", true, "Pancake" },
    { "B_Muffin", 0, "BreakSan", true,
      "BreakfastSandwich EnglishMuffinRaw SausagePatty, BreakfastSandwich EnglishMuffinRaw EggFried, "
      "BreakfastSandwich EnglishMuffinRaw Cheese SausagePatty, BreakfastSandwich EnglishMuffinRaw Bacon EggFried" },
    // The waffle and the toast of the fourth level's lesson, alone or as the menu's card plates them.
    { "B_Waffle", 0, "Generic", true, "Waffle" },
    // A waffle with its topping, on no plate: a waffle ordered alone comes so too.
    { "B_WaffleTop", 0, "Waffle", true,
      "Breakfast Waffle Strawberries, Breakfast Waffle Blueberries, Breakfast Waffle Apples, Breakfast Waffle Sugar, "
      "Breakfast Waffle Syrup, Breakfast Waffle WhipCream" },
    { "B_Drink", 0, "Generic", true, "Coffee, OJ, MilkGlass, HotChocolate" },
    { "B_Cocoa", 0, "Drink", true, "HotChocolate B_Whip+" },
    { "B_Toast", 0, "Generic", true,
      "Toast, EnglishMuffin, BreakfastSide PlateEntreeSmall Toast, BreakfastSide PlateEntreeSmall EnglishMuffin" },
    { "B_Jam", 0, "Toast", true, "BreakfastSide PlateEntreeSmall Jam Toast" },
    { "B_Cereal", 0, "Generic", true, "FlakesMilkBowl, FruityOsMilkBowl, OatmealMilkBowl" },
    { "B_CerealFruit", 0, "Cereal", true,
      "Cereal OatmealMilkBowl Strawberries, Cereal OatmealMilkBowl Blueberries, Cereal OatmealMilkBowl Apples" },
    { "B_Donut", 0, "Generic", true, "BreakfastSide PlateEntreeSmall Donut" },
    { "B_DonutTop", 0, "Donut", true,
      "BreakfastSide PlateEntreeSmall Donut Sugar, BreakfastSide PlateEntreeSmall Donut Jam, "
      "BreakfastSide PlateEntreeSmall Donut Sprinkles, BreakfastSide PlateEntreeSmall Donut HotFudge" },
    // Lunch: the sandwiches and snack trays are ordered by name, as the menu names them.
    { "L_Sandwich", 0, "Generic", true,
      "San_Chicken, San_Lettuce, San_Tomato, San_Bacon, San_BLT, San_Double, San_DoubleBacon, San_Triple, San_TripleBacon" },
    { "L_Snack", 0, "Generic", true,
      "Snack_3Nuggets, Snack_6Nuggets, Snack_NuggetsCelery, Snack_FunMeal, Snack_VeggiePack, Snack_VeggieFunMeal" },
    // The one dish a unit dearer than the rest (OrderEntryPrice) comes as a side, at most once an
    // order.
    { "L_SideSnack", 0, "Generic", true, "Snack_SuperFunMeal" },
    // A condiment goes on the lesson's burger, ketchup on fries too.
    { "L_Condiment", 0, "Generic", true,
      "L_Burger_1 L_Ketchup+, L_Burger_1 L_Mustard+, L_Burger_1 L_Ranch+, LargeFries Ketchup+" },
    { "L_Salad", 0, "Salad", true,
      "Salad Bowl Lettuce DinnerCheese, Salad Bowl Lettuce GreenOnions DinnerCheese, "
      "Salad Bowl Lettuce BaconBits DinnerCheese, Salad Bowl Lettuce Mushrooms DinnerCheese, "
      "Salad Bowl Lettuce GreenPeppers DinnerCheese" },
    { "L_Soda", 0, "Drink", true,
      "SmallCola, LargeCola, SmallOrangeSoda, LargeOrangeSoda, SmallLemonLimeSoda, LargeLemonLimeSoda" },
    { "L_Shake", 0, "Generic", true, "LargeVanillaShake, LargeChocolateShake, LargeStrawberryShake, LargeVanillaColaFloat" },
    { "L_Fries", 0, "Potato", true,
      "SmallFries, LargeFries, SmallOnionRings, LargeOnionRings, SmallCurlyFries, LargeCurlyFries" },
    { "L_Sundae", 0, "Generic", true, "LargeVanillaSundae, LargeChocolateSundae, LargeStrawberrySundae" },
    { "L_SundaeTop", 0, "Sundae", true,
      "LargeVanillaSundae Cherry+, LargeChocolateSundae Cherry+, LargeStrawberrySundae Cherry+, "
      "LargeVanillaSundae HotFudge+, LargeChocolateSundae HotFudge+, LargeStrawberrySundae HotFudge+, "
      "LargeVanillaSundae Sprinkles+, LargeChocolateSundae Sprinkles+, LargeStrawberrySundae Sprinkles+" },
    // Dinner. Grilled food is served on a plate, as the oven's lesson and the menu's cards show it.
    { "D_Grill", 0, "Generic", true,
      "Dinner PlateEntreeSmall ChickenGrilled, Dinner PlateEntreeSmall SteakGrilled, Dinner PlateEntreeSmall HamGrilled, "
      "Dinner PlateEntreeSmall SalmonGrilled, Dinner PlateEntreeSmall RibSteakGrilled" },
    { "D_GrillTop", 0, "Generic", true, "Dinner PlateEntreeSmall SteakGrilled Gravy" },
    { "D_Platter", 0, "Generic", true,
      "Dinner PlateEntreeSmall Lasagna, ChickenStrip, Dinner PlateEntreeSmall Shrimp" },
    { "D_Pasta", 0, "Generic", true, "Pasta_Cheese, Pasta_TomatoSauce" },
    // The cheese pizza by its name, and with each topping the menu brings (a topping of the pizza's
    // own category, which the menu's entries for the toppings fill).
    { "D_Pizza", 0, "Pizza", true,
      "Pizza_Cheese, Pizza_Cheese D_Pepperoni+, Pizza_Cheese D_Olives+, Pizza_Cheese D_GreenPeppers+, "
      "Pizza_Cheese D_Mushrooms+" },
    { "D_Salad", 0, "Salad", true,
      "Salad Bowl Lettuce, Salad Bowl Lettuce Tomato, Salad Bowl Lettuce Onions, Salad Bowl Lettuce Olives, "
      "Salad Bowl Lettuce Croutons" },
    { "D_Soup", 0, "Soup", true, "ChickenSoup, PotatoSoup, TomatoSoup" },
    { "D_SoupTop", 0, "Soup", true, "Soup PotatoSoup DinnerCheese, Soup PotatoSoup BaconBits, Soup PotatoSoup GreenOnions" },
    { "D_Dessert", 0, "Generic", true,
      "Dessert PlateEntreeSmall CheeseCake, Dessert PlateEntreeSmall CherryPie, Dessert PlateEntreeSmall ChocolateCake, "
      "Dessert PlateEntreeSmall CarrotCake, Dessert PlateEntreeSmall ApplePie, Dessert PlateEntreeSmall StrawberryCake" },
    { "D_DessertTop", 0, "Dessert", true,
      "Dessert PlateEntreeSmall CheeseCake Blueberries, Dessert PlateEntreeSmall CheeseCake Strawberries, "
      "Dessert PlateEntreeSmall ChocolateCake WhipCream" },
    { "D_Veg", 0, "Generic", true,
      "Dinner PlateEntreeSmall PeasBoiled, Dinner PlateEntreeSmall CarrotsBoiled, Dinner PlateEntreeSmall PotatoMashed, "
      "Dinner PlateEntreeSmall PotatoBaked, Veg_PeasCarrots" },
    { "D_VegTop", 0, "Potato", true, "Dinner PlateEntreeSmall PotatoBaked DinnerCheese BaconBits GreenOnions" },
    { "D_Bread", 0, "Generic", true, "Cornbread, Kaiserroll, SplitTopRoll" },
};

// Toppings that go on a dish as a whole (the flairs of the order language), each pruned by the
// dish's category.
const char* const Flairs[][2] = {
    { "B_Whip", "WhipCream" },
    { "L_Ketchup", "Ketchup" },
    { "L_Mustard", "Mustard" },
    { "L_Ranch", "Ranch" },
    { "D_Pepperoni", "Pepperoni" },
    { "D_Olives", "Olives" },
    { "D_GreenPeppers", "GreenPeppers" },
    { "D_Mushrooms", "Mushrooms" },
};

// The menu's named dishes, ordered by their names: the menu's name filter keeps them, and only
// their flairs are pruned. Prune category, name, dish.
const char* const NamedOrders[][3] = {
    { "Generic", "San_Chicken", "Sandwich BottomBun ChickenPatty TopBun" },
    { "Generic", "San_Lettuce", "Sandwich BottomBun BeefPatty Lettuce TopBun" },
    { "Generic", "San_Tomato", "Sandwich BottomBun BeefPatty Tomato TopBun" },
    { "Generic", "San_Bacon", "Sandwich BottomBun BeefPatty Bacon TopBun" },
    { "Generic", "San_BLT", "Sandwich BottomBun Bacon Lettuce Tomato TopBun" },
    { "Generic", "San_Double", "Sandwich BottomBun BeefPatty BeefPatty Cheese TopBun" },
    { "Generic", "San_DoubleBacon", "Sandwich BottomBun BeefPatty Bacon Bacon TopBun" },
    { "Generic", "San_Triple", "Sandwich BottomBun BeefPatty BeefPatty BeefPatty Cheese TopBun" },
    { "Generic", "San_TripleBacon", "Sandwich BottomBun BeefPatty Bacon Bacon Bacon TopBun" },
    { "Generic", "Snack_3Nuggets", "Snack SnackTray ChickenNugget ChickenNugget ChickenNugget" },
    { "Generic", "Snack_6Nuggets",
      "Snack SnackTray ChickenNugget ChickenNugget ChickenNugget ChickenNugget ChickenNugget ChickenNugget" },
    { "Generic", "Snack_NuggetsCelery", "Snack SnackTray ChickenNugget ChickenNugget ChickenNugget Celery Celery" },
    { "Generic", "Snack_FunMeal", "Snack SnackTray ChickenNugget ChickenNugget ChickenNugget SnackToy" },
    { "Generic", "Snack_VeggiePack", "Snack SnackTray Celery Celery Carrot Carrot" },
    { "Generic", "Snack_SuperFunMeal", "Snack SnackTray ChickenNugget ChickenNugget ChickenNugget SmallFries SnackToy" },
    { "Generic", "Snack_VeggieFunMeal", "Snack SnackTray Celery Carrot SnackToy" },
    { "Generic", "Pasta_Cheese", "Dinner PlateEntreeSmall PastaBoiled DinnerCheese" },
    { "Generic", "Pasta_TomatoSauce", "Dinner PlateEntreeSmall PastaBoiled TomatoSauce" },
    { "Pizza", "Pizza_Cheese", "Pizza PizzaDough TomatoSauce DinnerCheese" },
    { "Generic", "Veg_PeasCarrots", "Dinner PlateEntreeSmall PeasBoiled CarrotsBoiled" },
};

// Per meal: the main dishes, the drinks and the sides, each a weighted choice of families.
struct MealGroups {
    const char* define;
    const char* main;
    const char* drink;
    const char* side;
};
const MealGroups Meals[] = {
    { "Breakfast", "3 B_Plate, 1 B_Platter, 1 B_Pancake, 2 B_Muffin, 1 B_Waffle, 1 B_WaffleTop",
      "3 B_Drink, 1 B_Cocoa", "2 B_Toast, 1 B_Jam, 1 B_Cereal, 1 B_CerealFruit, 1 B_Donut, 1 B_DonutTop" },
    { "Lunch", "3 L_Burger, 3 L_Sandwich, 1 L_Snack, 1 L_Condiment, 1 L_Salad", "3 L_Soda, 1 L_Shake",
      "3 L_Fries, 1 L_Sundae, 1 L_SundaeTop, 1 L_SideSnack" },
    { "Dinner", "3 D_Plate, 3 D_Burger, 3 D_Grill, 1 D_GrillTop, 1 D_Platter, 1 D_Salad, 1 D_Pasta, 1 D_Pizza",
      "3 D_Soup, 1 D_SoupTop", "2 D_Dessert, 1 D_DessertTop, 1 D_Veg, 1 D_VegTop, 1 D_Bread" },
};

const char* const NamedDishes[][2] = {
    { "San_Beef", "Sandwich BottomBun BeefPatty TopBun" },
    { "San_Cheese", "Sandwich BottomBun BeefPatty Cheese TopBun" },
    { "San_Chicken", "Sandwich BottomBun ChickenPatty TopBun" },
    { "San_BLT", "Sandwich BottomBun Bacon Lettuce Tomato TopBun" },
    { "San_Double", "Sandwich BottomBun BeefPatty BeefPatty Cheese TopBun" },
    { "San_TripleBacon", "Sandwich BottomBun BeefPatty Bacon Bacon Bacon TopBun" },
    { "Snack_3Nuggets", "Snack SnackTray ChickenNugget ChickenNugget ChickenNugget" },
    { "Snack_Wings", "Snack SnackTray ChickenWing ChickenWing ChickenWing" },
    { "Snack_VeggieFunMeal", "Snack SnackTray Celery Carrot SnackToy" },
    { "San_Lettuce", "Sandwich BottomBun BeefPatty Lettuce TopBun" },
    { "San_Tomato", "Sandwich BottomBun BeefPatty Tomato TopBun" },
    { "San_Bacon", "Sandwich BottomBun BeefPatty Bacon TopBun" },
    { "San_DoubleBacon", "Sandwich BottomBun BeefPatty Bacon Bacon TopBun" },
    { "San_Triple", "Sandwich BottomBun BeefPatty BeefPatty BeefPatty Cheese TopBun" },
    { "Snack_6Nuggets", "Snack SnackTray ChickenNugget ChickenNugget ChickenNugget ChickenNugget ChickenNugget ChickenNugget" },
    { "Snack_NuggetsCelery", "Snack SnackTray ChickenNugget ChickenNugget ChickenNugget Celery Celery" },
    { "Snack_FunMeal", "Snack SnackTray ChickenNugget ChickenNugget ChickenNugget SnackToy" },
    { "Snack_VeggiePack", "Snack SnackTray Celery Celery Carrot Carrot" },
    { "Snack_SuperFunMeal", "Snack SnackTray ChickenNugget ChickenNugget ChickenNugget SmallFries SnackToy" },
};

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// a at level 1, b at level 15, in between on a straight line.
int32_t Step(int32_t a, int32_t b, int32_t level)
{
    return static_cast<int32_t>(std::lround(a + (b - a) * static_cast<double>(level - 1) / 14.0));
}

constexpr int32_t PeakBand = 3;

int32_t Band(int32_t level)
{
    return level <= 3 ? 0 : level <= 7 ? 1 : level <= 11 ? 2 : 3;
}

int32_t GlobalLevel(int32_t restaurant, int32_t level)
{
    return (restaurant - 1) * LevelsPerRestaurant + level;
}

// The level set is calibrated for people (tools/calibrate): a learner, a person in the first hour,
// wins every level of the first restaurant and the first level of every later one, and a
// practised player wins every level. These are the easings that calibration asked for, on top of
// the restaurants' plans.
//
// Lunch and dinner are the hard steps of a day: lunch's burgers have the most parts, and late
// dinners keep the ovens and pots full. Their customers wait longer, in per cent of the
// restaurant's patience (breakfast, lunch, dinner).
constexpr int32_t MealPatience[MealCount] = { 100, 150, 140 };
// A restaurant's opening day (its first level) comes after the lesson of its upgrade: a real
// level of the restaurant, with its crowd, its orders and its goal, whose customers only wait a
// little longer (per cent) and are seated further apart (ticks), while the player finds the new
// kitchen. The expert campaign, played after the story, opens its restaurants as planned.
constexpr int32_t OpeningPatience = 130;
constexpr int32_t OpeningSlotWait = 500;
constexpr int32_t ThreeEntryPatience = 150;
// Per restaurant, how much longer (per cent) its customers wait than its plan says, so that a
// player who makes a move a second keeps up with the queue: the pass line within reach of an
// average player with a retry or two.
constexpr int32_t CasualPatience[RestaurantCount] = { 135, 160, 190, 215, 240, 240, 240, 240 };
// The first lunch is where the player builds the first burgers, just after the lesson that shows
// one: its customers are seated far apart and wait longer (per cent).
constexpr int32_t FirstLunchLevel = 2;
constexpr int32_t FirstLunchSlotWait = 1200;
constexpr int32_t FirstLunchPatience = 150;
// The first dinner is where the player first grills, on its goal the learner was the slowest of
// the first restaurant: its customers wait longer (per cent).
constexpr int32_t FirstDinnerLevel = 3;
constexpr int32_t FirstDinnerPatience = 200;
// The customers of each story level. A level's goal is a share of its orders' prices, every
// entry of an order costs the same, and a player reads the goal in money: it never falls from one
// level of a restaurant to the next, so neither do a level's customers nor their entries. How
// hard a meal plays is its customers' patience's business (MealPatience).
//
// The first restaurant's orders grow from one dish to a meal: one entry until the lessons of the
// first four levels are done, then two, and three on its last level.
constexpr int32_t FirstMealLevel = 5;
// The goals in per cent of the orders' prices, from the first level of a campaign to its last:
// the earning goal and the expert goal, of the story and of the expert campaign.
constexpr int32_t GoalFirst = 85;
constexpr int32_t GoalLast = 90;
constexpr int32_t TopFirst = 120;
constexpr int32_t TopLast = 135;
constexpr int32_t ExpertGoalFirst = 84;
constexpr int32_t ExpertGoalLast = 88;
constexpr int32_t ExpertTopFirst = 125;
constexpr int32_t ExpertTopLast = 135;
// The expert campaign's customers wait less and more of them come, in per cent of the story's.
constexpr int32_t ExpertPatience = 100;
constexpr int32_t ExpertCustomers = 125;
// A dinner's plates are put together one at a time on the kitchen's one work station, its
// grilled food and pies each on a plate of their own from the belt: a dinner order holds at most
// this many entries, in both campaigns, and so does every order, as a level's entries never fall
// within a restaurant.
constexpr int32_t MostEntries = 3;
constexpr int32_t LunchMeal = 1;

// Levels whose customers wait longer (per cent): the steakhouse's expert lunch, whose queue, drawn
// from its own seed, has a customer wait for burgers whose buns the belt brings late, among many
// other orders, long enough to leave even when every move is right; the last restaurant's opening
// day, whose kitchen holds the most a player meets for the first time there; and the peak lunches
// of the stadium and the orbit diner, whose burger orders come fastest, and the stadium's last
// expert breakfast and the steakhouse's second expert lunch, whose three-entry orders wait on the
// belt's parts the longest; the orbit diner's fourth lunch; and the stadium's fourth expert dinner
// and the steakhouse's last expert breakfast, whose menus hold every topped waffle, cake and bowl;
// the stadium's fourth and last story dinners, whose menus add the berry cheesecakes and pasta
// marinara to its grills; the dinners whose queues add the loaded potatoes, the topped soups and
// the steaks with gravy, each a few moves more than the plain dish, or whose pizzas, put together
// and baked between the plates on the one work station, hold up the rest; and the last peak
// levels of the lodge, the steakhouse and the orbit diner, whose belts, keeping their last place
// for a seated customer's missing part, stock less ahead for the customers still to come; and the
// diner's fourth breakfast and the stadium's last expert dinner, where a belt that brings first
// the part it carries none of leaves the second of a kind for later. The second lunches of the
// stadium, the steakhouse's and the orbit diner's third, whose burgers of many parts a player
// new to the game builds slowest, and the diner's third expert lunch, the first of two entries
// and four seats, wait longer too. The steakhouse's last expert
// dinner and the orbit diner's last expert lunch wait longer again since the belt holds its line
// also behind a dish put together on it and taken off.
// (restaurant, level, expert campaign, patience)
struct EasedLevel {
    int32_t restaurant = 0;
    int32_t level = 0;
    bool expert = false;
    int32_t patience = 100;
};
constexpr EasedLevel EasedLevels[] = { { 7, 14, true, 180 }, { 8, 1, false, 150 },  { 6, 14, false, 140 }, { 6, 14, true, 150 },
                                        { 8, 5, false, 115 },  { 8, 14, false, 175 }, { 8, 14, true, 200 }, { 6, 13, true, 140 },
                                        { 7, 5, true, 170 },   { 8, 11, false, 150 }, { 6, 12, true, 150 },
                                        { 7, 13, true, 115 },  { 6, 12, false, 125 }, { 6, 15, false, 175 },
                                        { 7, 15, false, 180 }, { 8, 9, false, 130 },   { 8, 12, false, 190 },
                                        { 8, 15, false, 135 }, { 5, 12, true, 130 },   { 6, 15, true, 160 },
                                        { 8, 12, true, 155 },  { 7, 12, true, 125 },
                                        { 7, 11, false, 125 }, { 7, 12, false, 130 }, { 5, 14, true, 125 },
                                        { 5, 15, true, 125 },  { 7, 9, true, 130 },   { 7, 15, true, 150 },
                                        { 8, 13, true, 130 },  { 1, 10, false, 110 },
                                        { 6, 5, false, 130 },  { 7, 8, false, 130 },  { 8, 8, false, 160 },
                                        { 1, 8, true, 130 } };

// Levels whose queue is drawn from a seed of its own: the one their place gives queues a
// customer whose order even the perfect player cannot bring in time, or, on the steakhouse's last
// peak levels and second dinner and on the orbit diner's last dinner, orders whose parts come so
// late that the practised player rarely wins or the perfect player cannot serve them all; likewise
// the steakhouse's second expert lunch.
// (restaurant, level, expert campaign, added to the seed)
constexpr std::array<int32_t, 4> ReseededLevels[] = { { 4, 11, 0, 500 }, { 7, 2, 1, 700 }, { 7, 6, 0, 500 }, { 7, 11, 0, 500 }, { 7, 14, 1, 1100 }, { 7, 15, 0, 500 }, { 8, 15, 0, 500 }, { 7, 5, 1, 500 } };

int32_t LevelSeed(int32_t restaurant, int32_t level, bool expert)
{
    const int32_t index = (restaurant - 1) * LevelsPerRestaurant + level - 1;
    int32_t seed = (expert ? 2000 : 1000) + index;
    for (const std::array<int32_t, 4>& reseeded : ReseededLevels) {
        if (reseeded[0] == restaurant && reseeded[1] == level && reseeded[2] == (expert ? 1 : 0))
            seed += reseeded[3];
    }
    return seed;
}

int32_t PlannedTime(int32_t restaurant, int32_t level, bool expert)
{
    const Restaurant& r = Restaurants[restaurant - 1];
    int32_t time = Step(r.timeA, r.timeD, level) * MealPatience[(level - 1) % MealCount] / 100;
    time = time * CasualPatience[restaurant - 1] / 100;
    // A customer waits for a meal of three entries half as long again as for one of two: the
    // player brings each entry in turn.
    if (PlannedMaxEntries(restaurant, level, expert) >= 3)
        time = time * ThreeEntryPatience / 100;
    if (level == 1 && !expert)
        time = time * OpeningPatience / 100;
    if (restaurant == 1 && level == FirstDinnerLevel && !expert)
        time = time * FirstDinnerPatience / 100;
    if (restaurant == 1 && level == FirstLunchLevel && !expert)
        time = time * FirstLunchPatience / 100;
    for (const EasedLevel& eased : EasedLevels) {
        if (eased.restaurant == restaurant && eased.level == level && eased.expert == expert)
            time = time * eased.patience / 100;
    }
    return expert ? time * ExpertPatience / 100 : time;
}

// Ticks between two seatings.
int32_t PlannedSlotWait(int32_t restaurant, int32_t level, bool expert)
{
    const Restaurant& r = Restaurants[restaurant - 1];
    if (expert)
        return r.slotWaitMin;
    if (restaurant == 1 && level == FirstLunchLevel)
        return FirstLunchSlotWait;
    return level == 1 ? std::max(r.slotWaitMin, OpeningSlotWait) : r.slotWaitMin;
}

int32_t PlannedSeats(int32_t restaurant, int32_t level, bool expert)
{
    const Restaurant& r = Restaurants[restaurant - 1];
    const int32_t seats = Band(level) < 2 ? r.seatsEarly : r.seatsLate;
    return std::min(4, expert ? seats + 1 : seats);
}

// The kinds a level's walk-in customers are drawn from, with weights; introduced kinds weigh
// more on their first levels.
std::string KindPool(int32_t global)
{
    std::string pool = "8 Standard";
    for (const KindIntro& intro : KindIntros) {
        // A dog walker's last entry is the dog's: drawn from this pool it would take the last
        // dish of an ordinary meal for the dog's, so dog walkers come only as their own customer.
        if (intro.level <= global && std::strcmp(intro.kind, DogKind) != 0 && std::strcmp(intro.kind, RegularKind) != 0)
            pool += Format(", %d %s", global - intro.level < 5 ? 3 : 2, intro.kind);
    }
    return pool;
}

int32_t FirstLevelOf(const char* kind)
{
    for (const KindIntro& intro : KindIntros) {
        if (std::strcmp(intro.kind, kind) == 0)
            return intro.level;
    }
    return 0;
}

// A Challenge or Relax round's customers order at most this many entries; from one restaurant to
// the next a Challenge round's customers come this many ticks sooner (their patience stays, so
// that the practised player's runs reach the bronze medal in the later restaurants too).
constexpr int32_t MostEndlessEntries = 3;
constexpr int32_t ChallengeWaitStep = 10;

int32_t EndlessEntries(int32_t restaurant)
{
    return std::min(Restaurants[restaurant - 1].entriesD, MostEndlessEntries);
}

// The tip meter. Tips fill it, a full one wakes its robot, and a meter partly full empties in
// TipMeterSeconds: a player who serves well wakes the robot once or twice a level. A customer
// served at five hearts tips half the order's price, so a level's tips come to at most half its
// takings, and the meter holds the TipMeterShare-th part of the takings (tools/calibrate counts
// the wakes). A Challenge or Relax meter holds the tips of this many full orders.
constexpr int32_t TipMeterSeconds = 240;
constexpr int32_t TipMeterShare = 6;
constexpr int32_t MostTipMeterShare = 10;
constexpr int32_t TipMeterRoundOrders = 3;

int32_t PlannedTipMeterFull(int32_t restaurant, int32_t level, bool expert)
{
    // Later restaurants' customers, the expert campaign's and those of a restaurant's last days
    // leave happy less often, its last lunches' least: their meter holds a smaller part.
    const int32_t peak = restaurant > 4 && Band(level) == PeakBand ? ((level - 1) % MealCount == LunchMeal ? 2 : 1) : 0;
    // The best player's tips, half the takings, fill it at most five times.
    const int32_t share = std::min(TipMeterShare + (restaurant - 1) / 4 + (expert ? 1 : 0) + peak, MostTipMeterShare);
    return std::max(1, (PlannedTakings(restaurant, level, expert, false) + share - 1) / share);
}

// A customer keeps every entry drawn for its order: none is dropped for going with another (a
// soda beside a shake, a shake beside a sundae, small fries beside a snack tray holding some), so
// an order holds as many entries as its meal says.
constexpr const char* AnyOrder = " SundaeShakeRestriction=\"false\" ShakeDrinkRestriction=\"false\" SideSnackRestriction=\"false\"";

// The entries a dog walker's own meal has: as many as every other customer's, the dog's biscuit
// besides. A Mimic behind a dog walker copies the meal without the biscuit, so that it too orders
// as many entries as the others and the level's takings hang on no customer's place in the queue.
int32_t DogMealEntries(int32_t entries)
{
    return std::clamp(entries, 1, 3);
}

const char* IntroducedKind(int32_t global)
{
    for (const KindIntro& intro : KindIntros) {
        if (intro.level == global)
            return intro.kind;
    }
    return nullptr;
}

// How many customers of the kind the level that brings it in shows (the dog walker: RegularVisits).
int32_t IntroducedVisits(int32_t level)
{
    return 2 + level % 2;
}

// The dog walker and the annoying customer come this many times a level once they are in, so that
// their end-of-level hints can show; not on a level of fewer than six customers; the annoying one
// not on a level that brings in another kind, whose newcomers have the level's attention; the dog
// not where orders hold one entry, where its biscuit would double its walker's order. The dogs'
// biscuits are part of a level's takings, so they come on every level of a restaurant once they
// are in, and a level's goal need not make up for their absence.
constexpr const char* AnnoyingKind = "Annoying";
constexpr int32_t RegularVisits = 2;
constexpr int32_t LeastCustomersForRegulars = 6;

std::string CustomerFileText(int32_t restaurant)
{
    std::string text;
    for (const auto& flair : Flairs)
        text += Format("<Flair id=\"%s\">%s</Flair>\n", flair[0], flair[1]);
    text += "<ItemChoose val=\"true\"/>\n";
    for (const auto& named : NamedOrders)
        text += Format("<Item id=\"%s\" configid=\"%s\" prunecat=\"%s\">%s</Item>\n", named[1], named[1], named[0], named[2]);
    text += "<ItemChoose val=\"false\"/>\n";
    // The level bound goes on each dish of a family, not on the family: a choice node of a
    // minimum level keeps its entries whole, so they would go unpruned by the menu too.
    for (const Family& family : Families) {
        const char* keep = family.prune ? "" : " Prune=\"false\"";
        std::string members;
        const std::string dishes = family.text;
        size_t start = 0;
        for (int32_t n = 1; start < dishes.size(); ++n) {
            const size_t comma = std::min(dishes.find(", ", start), dishes.size());
            text += Format("<Item id=\"%s_%d\" minlevel=\"%d\" prunecat=\"%s\"%s>%s</Item>\n", family.id, n,
                           family.minLevel, family.pruneCategory, keep, dishes.substr(start, comma - start).c_str());
            members += Format("%s%s_%d", members.empty() ? "" : ", ", family.id, n);
            start = comma + 2;
        }
        text += Format("<Item id=\"%s\" prunecat=\"%s\"%s>%s</Item>\n", family.id, family.pruneCategory, keep,
                       members.c_str());
    }
    for (const MealGroups& meal : Meals) {
        const char prefix = meal.define[0];
        text += Format("<Item id=\"%c_Main\">%s</Item>\n", prefix, meal.main);
        text += Format("<Item id=\"%c_Drinks\">%s</Item>\n", prefix, meal.drink);
        text += Format("<Item id=\"%c_Sides\">%s</Item>\n", prefix, meal.side);
    }
    for (const MealGroups& meal : Meals) {
        const char prefix = meal.define[0];
        text += Format("<IfDef val=\"%s\">\n<Item id=\"Main\">%c_Main</Item>\n<Item id=\"Drink\">%c_Drinks</Item>\n"
                       "<Item id=\"Side\">%c_Sides</Item>\n</IfDef>\n",
                       meal.define, prefix, prefix, prefix);
    }
    text += "<IfDef val=\"All\">\n<Item id=\"Main\">B_Main, L_Main, D_Main</Item>\n"
            "<Item id=\"Drink\">B_Drinks, L_Drinks, D_Drinks</Item>\n"
            "<Item id=\"Side\">B_Sides, L_Sides, D_Sides</Item>\n</IfDef>\n";
    // A one-entry order is a main, or now and then a drink or a side alone: the second level's
    // chosen cola or fries, the fourth's toast. An order of n entries holds n whatever the menu:
    // a drink or side the menu does not offer yet is a main instead, so a level's takings do not
    // hang on the player's choices.
    text += "<Item id=\"Extra\">3 Drink, 2 Side</Item>\n"
            "<Item id=\"Meal1\">3 Main, 1 Extra</Item>\n"
            "<Item id=\"ExtraOrMain\">3 Drink, 2 Side, 2 Main</Item>\n"
            "<Item id=\"DrinkOrMain\">3 Drink, 1 Main</Item>\n"
            "<Item id=\"SideOrMain\">3 Side, 1 Main</Item>\n"
            "<Item id=\"Meal2\" type=\"list\">Main, ExtraOrMain</Item>\n"
            "<Item id=\"Meal3\" type=\"list\">Main, DrinkOrMain, SideOrMain</Item>\n";
    // A dog walker orders a meal, and last the dog's biscuit.
    for (int32_t size = 1; size <= 3; ++size)
        text += Format("<Item id=\"DogMeal%d\" type=\"list\">Meal%d, DogBiscuit</Item>\n", size, size);

    for (int expert = 0; expert < 2; ++expert) {
        const char* tag = expert != 0 ? "X" : "L";
        for (int32_t level = 1; level <= LevelsPerRestaurant; ++level) {
            const int32_t global = GlobalLevel(restaurant, level);
            const int32_t reduction = restaurant <= 4 ? 800 : 700;
            const int32_t entries = PlannedMaxEntries(restaurant, level, expert != 0);
            text += Format("<CustomerTime id=\"%sT%02d\">time %d 1 %d</CustomerTime>\n", tag, level,
                           PlannedTime(restaurant, level, expert != 0), reduction);
            text += Format("<CustomerImage id=\"%sP%02d\">%s</CustomerImage>\n", tag, level, KindPool(global).c_str());
            text += Format("<Customer id=\"%sC%02d\" image=\"%sP%02d\" time=\"%sT%02d\"%s>Meal%d</Customer>\n", tag, level, tag,
                           level, tag, level, AnyOrder, entries);
            int32_t total = PlannedCustomers(restaurant, level, expert != 0);
            std::string root = "";
            // The level that brings a kind in shows it two or three times (the regulars come anyway).
            const char* introduced = expert != 0 ? nullptr : IntroducedKind(global);
            const int32_t dogs = PlannedDogWalkers(restaurant, level, expert != 0);
            const bool dogIntroduced = introduced != nullptr && std::strcmp(introduced, DogKind) == 0;
            if (introduced != nullptr && std::strcmp(introduced, RegularKind) != 0) {
                const int32_t visits = dogIntroduced ? dogs : IntroducedVisits(level);
                text += Format("<Customer id=\"%sI%02d\" image=\"%s\" time=\"%sT%02d\"%s>%s%d</Customer>\n", tag, level,
                               introduced, tag, level, AnyOrder, dogIntroduced ? "DogMeal" : "Meal",
                               dogIntroduced ? DogMealEntries(entries) : entries);
                root += Format("%d %sI%02d, ", visits, tag, level);
                total -= visits;
            }
            if (dogs > 0 && !dogIntroduced) {
                text += Format("<Customer id=\"%s%s%02d\" image=\"%s\" time=\"%sT%02d\"%s>DogMeal%d</Customer>\n", tag, DogKind,
                               level, DogKind, tag, level, AnyOrder, DogMealEntries(entries));
                root += Format("%d %s%s%02d, ", dogs, tag, DogKind, level);
                total -= dogs;
            }
            if (introduced == nullptr && global > FirstLevelOf(AnnoyingKind) && total >= LeastCustomersForRegulars) {
                text += Format("<Customer id=\"%s%s%02d\" image=\"%s\" time=\"%sT%02d\"%s>Meal%d</Customer>\n", tag,
                               AnnoyingKind, level, AnnoyingKind, tag, level, AnyOrder, entries);
                root += Format("%d %s%s%02d, ", RegularVisits, tag, AnnoyingKind, level);
                total -= RegularVisits;
            }
            root += Format("%d %sC%02d", total, tag, level);
            text += Format("<Customer id=\"%s%02d\" type=\"shufflelist\" SpaceItemNum=\"3\" SpaceCustomerNum=\"1\">%s</Customer>\n",
                           expert != 0 ? "X" : "L", level, root.c_str());
        }
    }
    const int32_t endlessTime = Step(Restaurants[restaurant - 1].timeA, Restaurants[restaurant - 1].timeD, 8);
    text += Format("<CustomerTime id=\"TE\">time %d 1 %d</CustomerTime>\n", endlessTime, restaurant <= 4 ? 800 : 700);
    text += Format("<CustomerImage id=\"PE\">%s</CustomerImage>\n", KindPool(GlobalLevel(restaurant, 15)).c_str());
    text += Format("<Customer id=\"CE\" image=\"PE\" time=\"TE\"%s>Meal%d</Customer>\n", AnyOrder, EndlessEntries(restaurant));
    if (GlobalLevel(restaurant, LevelsPerRestaurant) > FirstLevelOf(DogKind)) {
        text += Format("<Customer id=\"CD\" image=\"%s\" time=\"TE\"%s>DogMeal%d</Customer>\n", DogKind, AnyOrder,
                       DogMealEntries(EndlessEntries(restaurant)));
        text += "<Customer id=\"Endless\" type=\"shufflelist\" SpaceCustomerNum=\"1\">8 CE, 2 CD</Customer>\n";
    } else {
        text += "<Customer id=\"Endless\" type=\"shufflelist\" SpaceCustomerNum=\"1\">10 CE</Customer>\n";
    }
    return text;
}

std::string PowerupAttributes(int32_t restaurant, bool relax)
{
    static const char* const kinds[] = { "Cookie", "AllHappy", "Money", "Speed", "CloseSlot", "HappyGas" };
    static const int32_t levels[] = { 3, 800, 25, 1000, 1500, 0 };
    const int32_t frequency = restaurant >= 6 ? 1200 : 1500;
    std::string text;
    for (size_t k = 0; k < 6; ++k) {
        const int32_t freq = relax ? (k == 2 ? 800 : 1500) : frequency;
        text += Format(" PowerupFreq_%s=\"%d\" PowerupLevel_%s=\"%d\" PowerupDuration_%s=\"20\"", kinds[k], freq, kinds[k],
                       levels[k], kinds[k]);
    }
    return text;
}

std::string LayoutAttributes(int32_t restaurant)
{
    return Format(" LayoutFileBreakfast=\"%s\" LayoutFileLunch=\"%s\" LayoutFileDinner=\"%s\"",
                  LayoutFileName(restaurant, 0).c_str(), LayoutFileName(restaurant, 1).c_str(),
                  LayoutFileName(restaurant, 2).c_str());
}

// The menu item name of a catalogue entry: its title's key in the string table.
std::string MenuName(const MenuItemInfo& entry)
{
    return Format("MENU_%d", entry.stringId);
}

// Whether catalogue entry e is on the Challenge and Relax menu of restaurant r: a dish once the
// story has offered its tier by the end of that restaurant (tier t from level number 3t, so tier
// 5r at the last level of restaurant r), of the upgrades and power-ups the tip meter, the treat
// tray, Cookie and Speed from the first restaurant on and the rest from the second.
bool OnModeMenu(const MenuItemInfo& entry, int32_t restaurant)
{
    // Categories 0 and 1 are the upgrades and the power-ups.
    if (entry.category >= 2)
        return entry.unlockTier <= 5 * restaurant;
    return restaurant > 1 || entry.index == 108 || entry.index == 109 || entry.index == 111 || entry.index == 112;
}

// "M1" to "M8", each naming what the one before lacks. The reader wants at least one name after
// a copy, so a menu that adds nothing (no tier lies above 30) is written out whole instead.
std::string ModeLists()
{
    if (GetItemCombiner().prototypes.empty())
        GetItemCombiner().Init();
    ItemCatalog catalog;
    catalog.Build();
    std::vector<bool> listed(static_cast<size_t>(catalog.GetEntryCount()), false);
    std::string text;
    for (int32_t r = 1; r <= RestaurantCount; ++r) {
        std::vector<int32_t> added;
        std::vector<int32_t> all;
        for (int32_t e = 1; e < catalog.GetEntryCount(); ++e) {
            if (!OnModeMenu(*catalog.GetItemInfo(e), r))
                continue;
            all.push_back(e);
            if (!listed[static_cast<size_t>(e)])
                added.push_back(e);
            listed[static_cast<size_t>(e)] = true;
        }
        const bool copy = r > 1 && !added.empty();
        std::string names;
        for (const int32_t e : copy ? added : all)
            names += (names.empty() ? "" : ", ") + MenuName(*catalog.GetItemInfo(e));
        text += (copy ? Format("<Mode id=\"M%d\" copy=\"M%d\">", r, r - 1) : Format("<Mode id=\"M%d\">", r)) + names + "</Mode>\n";
    }
    return text;
}

// The bonus of a level finished with every customer at five hearts, in hundreds: it grows with the
// restaurants' takings, and the expert campaign pays one more.
int32_t PerfectBonusHundreds(int32_t restaurant, bool expert)
{
    return 1 + (restaurant - 1) / 2 + (expert ? 1 : 0);
}

const char* Description(int32_t level)
{
    static const char* const texts[] = {
        "Opening days: learn the kitchen and keep every seat moving.",
        "The regulars are back and a new face walks in.",
        "The menu grows and the orders with it.",
        "Peak season: a full house until closing time.",
    };
    return texts[Band(level)];
}

// The goals of story (or expert) level n (1..15) of restaurant r: the measured ones of the level
// table, else the planned ones.
void LevelGoals(const std::vector<LevelNumbers>& numbers, int32_t restaurant, int32_t level, bool expert,
                int32_t& earn, int32_t& expertGoal)
{
    PlannedGoals(restaurant, level, expert, earn, expertGoal);
    if (const LevelNumbers* measured =
            FindLevelNumbers(numbers, CampaignLevelKey(GlobalLevel(restaurant, level) - 1, expert))) {
        earn = measured->goal;
        expertGoal = measured->expert;
    }
}

// The bronze, silver and gold medals of restaurant r's Challenge or Relax level: the silver one
// lies where the planned one does between the other two.
void ModeMedals(const std::vector<LevelNumbers>& numbers, int32_t restaurant, bool relax, std::array<int32_t, 3>& medals)
{
    PlannedMedals(restaurant, relax, medals);
    const LevelNumbers* measured = FindLevelNumbers(numbers, ModeLevelKey(restaurant, relax));
    if (measured == nullptr)
        return;
    const int64_t span = static_cast<int64_t>(measured->expert) - measured->goal;
    const int64_t plannedSpan = std::max(medals[2] - medals[0], 1);
    const auto silver = static_cast<int32_t>(measured->goal + span * (medals[1] - medals[0]) / plannedSpan);
    medals = { measured->goal, silver, measured->expert };
}

// Each story level shows its restaurant's room and sky at its meal.
std::string RoomLooks(int32_t restaurant, int32_t meal)
{
    return Format(" RoomImage=\"%s\" CloudImage1=\"%s\" CloudImage2=\"%s\"", DinerPictureName(restaurant, meal, 0).c_str(),
                  DinerPictureName(restaurant, meal, 1).c_str(), DinerPictureName(restaurant, meal, 2).c_str());
}

std::string GameFileText(bool expert, const std::vector<LevelNumbers>& numbers)
{
    std::string text = expert ? "" : ModeLists();
    for (int32_t r = 1; r <= RestaurantCount; ++r) {
        const Restaurant& info = Restaurants[r - 1];
        text += Format("<DefVals%s CustomerFile=\"customers/r%d.xml\" SlotWaitMin=\"%d\" MinPatience=\"300\" "
                       "TipMeterDec=\"%d\"",
                       LayoutAttributes(r).c_str(), r, info.slotWaitMin, TipMeterSeconds);
        if (!expert)
            text += Format(" RoomImage=\"%s\" CloudImage1=\"%s\" CloudImage2=\"%s\" ShadowColor=\"%s\" SpecialDraw=\"%d\"",
                           DinerPictureName(r, 0, 0).c_str(), DinerPictureName(r, 0, 1).c_str(), DinerPictureName(r, 0, 2).c_str(),
                           info.shadow, info.specialDraw);
        text += "/>\n";
        for (int32_t level = 1; level <= LevelsPerRestaurant; ++level) {
            const int32_t global = GlobalLevel(r, level);
            int32_t earn = 0;
            int32_t expertGoal = 0;
            LevelGoals(numbers, r, level, expert, earn, expertGoal);
            text += Format("<Level id=\"%s\" Stage=\"%d\" CustomerId=\"%s%02d\" Seed=\"%d\" CustomerSlots=\"%d\" "
                           "EarningGoal=\"%d%%\" ExpertGoal=\"%d%%\" TipMeterFull=\"%d\"",
                           StoryLevelId(r, level, expert).c_str(), r, expert ? "X" : "L", level,
                           LevelSeed(r, level, expert), PlannedSeats(r, level, expert), earn, expertGoal,
                           PlannedTipMeterFull(r, level, expert));
            text += Format(" PerfectBonus=\"%d\"", PerfectBonusHundreds(r, expert));
            if (PlannedSlotWait(r, level, expert) != info.slotWaitMin)
                text += Format(" SlotWaitMin=\"%d\"", PlannedSlotWait(r, level, expert));
            if (expert)
                text += Format(" ActiveLayout=\"%s\"", ExpertListId(r, Band(level)).c_str());
            if (!expert)
                text += RoomLooks(r, (level - 1) % MealCount);
            const char* introduced = expert ? nullptr : IntroducedKind(global);
            if (introduced != nullptr)
                text += Format(" CustomerIntro=\"%s\"", introduced);
            if (global >= 9)
                text += PowerupAttributes(r, false);
            text += Format(">%s</Level>\n", Description(level));
        }
    }
    if (expert)
        return text;
    for (int32_t mode = 0; mode < 2; ++mode) {
        const bool relax = mode == 1;
        for (int32_t r = 1; r <= RestaurantCount; ++r) {
            const Restaurant& info = Restaurants[r - 1];
            text += Format("<DefVals%s/>\n", LayoutAttributes(r).c_str());
            std::string balance;
            static const int32_t seats[] = { 2, 3, 3, 3, 4, 4 };
            static const int32_t waits[] = { 450, 400, 350, 300, 300, 250 };
            static const int32_t patience[] = { 120, 110, 100, 95, 90, 85 };
            for (size_t k = 0; k < 6; ++k) {
                const int32_t p = patience[k];
                balance += Format("%ss%d:w%d:p%d.%02d", k == 0 ? "" : " ", seats[k], waits[k] - ChallengeWaitStep * (r - 1), p / 100,
                                  p % 100);
            }
            text += Format("<Level id=\"%s %s\" Mode=\"%s\" Stage=\"%d\" CustomerFile=\"customers/r%d.xml\" "
                           "CustomerId=\"Endless\" ModeItems=\"M%d\" CustomerSlots=\"3\" SlotWaitMin=\"%d\" "
                           "TipMeterDec=\"%d\" TipMeterFull=\"%d\"",
                           relax ? "Relax" : "Challenge", RestaurantShortName(r).c_str(), relax ? "Relax" : "Challenge",
                           relax ? 13 : 12, r, r, info.slotWaitMin, TipMeterSeconds,
                           TipMeterRoundOrders * OrderEntryPrice * EndlessEntries(r));
            std::array<int32_t, 3> medals {};
            ModeMedals(numbers, r, relax, medals);
            if (relax)
                text += Format(" Medal_Bronze=\"%d\" Medal_Silver=\"%d\" Medal_Gold=\"%d\"", medals[0], medals[1],
                               medals[2]);
            else
                text += Format(" InitCustomerDelay=\"150\" LevelBalance=\"%s\" Medal_Bronze=\"%d\" Medal_Silver=\"%d\" "
                               "Medal_Gold=\"%d\"",
                               balance.c_str(), medals[0], medals[1], medals[2]);
            text += PowerupAttributes(r, relax);
            text += "/>\n";
        }
    }
    return text;
}

std::string ComplexItemsText()
{
    std::string text = "<ItemChoose val=\"true\"/>\n";
    for (const auto& dish : NamedDishes)
        text += Format("<Item id=\"%s\" configid=\"%s\">%s</Item>\n", dish[0], dish[0], dish[1]);
    text += "<ItemChoose val=\"false\"/>\n";
    return text;
}

} // namespace

std::string DinerPictureName(int32_t restaurant, int32_t meal, int32_t which)
{
    static const char* const meals[MealCount] = { "breakfast", "lunch", "dinner" };
    return which == 0 ? Format("r%d_%s_room.png", restaurant, meals[meal])
                      : Format("r%d_%s_sky%d.png", restaurant, meals[meal], which);
}

int32_t RestaurantSkyKind(int32_t restaurant)
{
    return Restaurants[restaurant - 1].specialDraw;
}

// The first story level whose customers can order the one dearer dish (OrderEntryPrice): the
// first lunch after as many lunches as the dish's menu entry needs choices of its meal before it
// (PickPaths.h); every lunch of the expert campaign, whose menu holds everything.
int32_t FirstDearerDishLevel()
{
    static const int32_t first = [] {
        if (GetItemCombiner().prototypes.empty())
            GetItemCombiner().Init();
        ItemCatalog catalog;
        catalog.Build();
        int32_t level = RestaurantCount * LevelsPerRestaurant + 1;
        for (const PickMenu& pick : LeastPickMenus(catalog)) {
            if (catalog.GetItemInfo(pick.entry) == nullptr || catalog.GetItemInfo(pick.entry)->name != "Snack_SuperFunMeal")
                continue;
            int32_t lunches = 0;
            for (const uint8_t before : pick.before)
                lunches += ItemCatalog::CategoryInMealPeriod(catalog.GetItemInfo(before)->category, LunchMeal) ? 1 : 0;
            level = std::min(level, LunchMeal + 1 + MealCount * lunches);
        }
        return level;
    }();
    return first;
}

bool DearerDishOrdered(int32_t restaurant, int32_t level, bool expert)
{
    return (level - 1) % MealCount == LunchMeal && (expert || GlobalLevel(restaurant, level) >= FirstDearerDishLevel());
}

int32_t PlannedCustomers(int32_t restaurant, int32_t level, bool expert)
{
    const Restaurant& r = Restaurants[restaurant - 1];
    int32_t customers = 0;
    for (int32_t n = 1; n <= level; ++n) {
        const int32_t step = expert ? (Step(r.customersA, r.customersD, n) * ExpertCustomers + 99) / 100
                                    : Step(r.customersA, r.customersD, n);
        // After a lunch whose customers may order the dearer dish, enough more customers come that
        // the least takings still reach the lunch's most, so that the goal need not rise for it.
        int32_t least = step;
        if (n > 1 && DearerDishOrdered(restaurant, n - 1, expert)) {
            const int64_t before = int64_t { customers } * (OrderEntryPrice * PlannedMaxEntries(restaurant, n - 1, expert) + 1);
            const int64_t perCustomer = OrderEntryPrice * PlannedMaxEntries(restaurant, n, expert);
            least = static_cast<int32_t>((before + perCustomer - 1) / perCustomer);
        }
        customers = std::max({ customers, step, least });
    }
    return customers;
}

int32_t PlannedMaxEntries(int32_t restaurant, int32_t level, bool /*expert*/)
{
    const Restaurant& r = Restaurants[restaurant - 1];
    // The peak band orders the restaurant's largest orders.
    int32_t entries = Band(level) < PeakBand ? r.entriesA : r.entriesD;
    if (restaurant == 1)
        entries = level < FirstMealLevel ? 1 : level == LevelsPerRestaurant ? 3 : 2;
    return std::min(MostEntries, entries);
}

int32_t PlannedEntries(int32_t restaurant, int32_t level, bool expert)
{
    return PlannedCustomers(restaurant, level, expert) * PlannedMaxEntries(restaurant, level, expert);
}

int32_t PlannedDogWalkers(int32_t restaurant, int32_t level, bool expert)
{
    const int32_t global = GlobalLevel(restaurant, level);
    const char* introduced = expert ? nullptr : IntroducedKind(global);
    if (introduced != nullptr && std::strcmp(introduced, DogKind) == 0)
        return RegularVisits;
    if (global <= FirstLevelOf(DogKind) || PlannedMaxEntries(restaurant, level, expert) < 2)
        return 0;
    int32_t others = PlannedCustomers(restaurant, level, expert);
    if (introduced != nullptr && std::strcmp(introduced, RegularKind) != 0)
        others -= IntroducedVisits(level);
    return others >= LeastCustomersForRegulars ? RegularVisits : 0;
}

int32_t PlannedTakings(int32_t restaurant, int32_t level, bool expert, bool most)
{
    return OrderEntryPrice * (PlannedEntries(restaurant, level, expert) + PlannedDogWalkers(restaurant, level, expert)) +
           (most && DearerDishOrdered(restaurant, level, expert) ? PlannedCustomers(restaurant, level, expert) : 0);
}

void PlannedGoals(int32_t restaurant, int32_t level, bool expert, int32_t& earn, int32_t& expertGoal)
{
    // One rule for each campaign: the goals rise with the level's place in it, a little from one
    // level to the next, so that no restaurant asks less than one before it and no hard level
    // holds down the goals around it. How hard a level plays is the customers' and their
    // patience's business. A practised player earns about one and a half times the orders'
    // prices (customers tip up to half of them); the goal asks for a good part of it, a little
    // more restaurant by restaurant. A restaurant's opening day asks less: its kitchen is new.
    const int32_t last = RestaurantCount * LevelsPerRestaurant - 1;
    const auto rule = [&](int32_t n) {
        const int32_t index = GlobalLevel(restaurant, n) - 1;
        // The goals rise fastest over the first restaurants, where the practised player's lead over
        // them is widest, and least over the last, whose busiest lunches leave it the least.
        const double along = std::sqrt(static_cast<double>(index) / static_cast<double>(last));
        const int32_t percent = expert ? ExpertGoalFirst + static_cast<int32_t>((ExpertGoalLast - ExpertGoalFirst) * along)
                                       : GoalFirst + static_cast<int32_t>((GoalLast - GoalFirst) * along);
        return percent;
    };
    // The goal in money, as the board reckons it from the takings.
    const auto money = [](int32_t percent, int32_t takings) { return 5 * (takings * percent / 500); };
    // Whatever the player's menu, no level asks less than the most an earlier level of the
    // restaurant can ask (PlannedTakings): where the rule would, the percentage rises enough.
    earn = rule(1);
    for (int32_t n = 2; n <= level; ++n) {
        const int32_t before = money(earn, PlannedTakings(restaurant, n - 1, expert, true));
        earn = std::max(rule(n), earn);
        while (money(earn, PlannedTakings(restaurant, n, expert, false)) < before)
            ++earn;
    }
    const int32_t index = GlobalLevel(restaurant, level) - 1;
    expertGoal = std::max(earn + 1, (expert ? ExpertTopFirst + (ExpertTopLast - ExpertTopFirst) * index / last
                                            : TopFirst + (TopLast - TopFirst) * index / last));
}

void PlannedMedals(int32_t restaurant, bool relax, std::array<int32_t, 3>& medals)
{
    // One round's money at this restaurant, as the calibration's practised player makes it: a
    // Challenge round of a minute (its pace hardly changes from restaurant to restaurant), a Relax
    // round of twenty serves. A Challenge's bronze asks for two rounds: the practised player's run
    // can end in its third.
    const int32_t round = 300 + 20 * (restaurant - 1);
    const int32_t relaxRound = 650 + 50 * (restaurant - 1);
    medals = relax ? std::array<int32_t, 3> { 10 * relaxRound, 25 * relaxRound, 50 * relaxRound }
                   : std::array<int32_t, 3> { 2 * round, 6 * round, 10 * round };
}

const std::vector<std::string>& ComplexItemNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& dish : NamedDishes)
            list.push_back(dish[0]);
        return list;
    }();
    return names;
}

std::string CoordsFileText();

bool WriteLevelSet(const std::string& dataFolder, std::string& error)
{
    const std::string levels = dataFolder + "levels/";
    if (!MakeFolder(levels + "customers", error) || !WriteLayoutFiles(dataFolder, error))
        return false;
    std::vector<LevelNumbers> numbers;
    if (!BuiltInLevelTable(numbers, error))
        return false;
    if (!WriteText(levels + "Game.xml", GameFileText(false, numbers), error) ||
        !WriteText(levels + "GameExp.xml", GameFileText(true, numbers), error) ||
        !WriteText(levels + "ComplexItems.xml", ComplexItemsText(), error) ||
        !WriteText(levels + "Coords.xml", CoordsFileText(), error))
        return false;
    for (int32_t r = 1; r <= RestaurantCount; ++r) {
        if (!WriteText(levels + Format("customers/r%d.xml", r), CustomerFileText(r), error))
            return false;
    }
    return true;
}

} // namespace Vorn::datagen
