/*
 * Named constants for the ids used in the dish tests, so that their part tables and expected
 * pictures can be read without looking up numbers. Types and pictures share one range of numbers,
 * which lets a test compare a part's displayType with the same names.
 */
#pragma once

#include <cstdint>

// Item type ids the dish tests build from, by the names players know them by.
namespace Vorn::DishTestIds {

constexpr int32_t BottomBun = 0;
constexpr int32_t BeefPatty = 1;
constexpr int32_t Cheese = 3;
constexpr int32_t Lettuce = 4;
constexpr int32_t Tomato = 5;
constexpr int32_t Bacon = 6;
constexpr int32_t TopBun = 7;
constexpr int32_t Onions = 8;
constexpr int32_t Olives = 9;
constexpr int32_t Croutons = 10;
constexpr int32_t Mushrooms = 12;
constexpr int32_t SnackTray = 13;
constexpr int32_t SnackToy = 14;
constexpr int32_t Nugget = 15;
constexpr int32_t Wing = 16;
constexpr int32_t Celery = 17;
constexpr int32_t Carrot = 18;
constexpr int32_t SmallSideCont = 21;
constexpr int32_t LargeSideCont = 22;
constexpr int32_t Cherry = 29;
constexpr int32_t Sprinkles = 30;
constexpr int32_t HotFudge = 31;
constexpr int32_t Ketchup = 32;
constexpr int32_t Mustard = 33;
constexpr int32_t Ranch = 34;
constexpr int32_t Bowl = 57;
constexpr int32_t DinnerCheese = 64;
constexpr int32_t BaconBits = 89;
constexpr int32_t SmallFries = 100;
constexpr int32_t LargeFries = 101;
constexpr int32_t SmallOnionRings = 102;
constexpr int32_t SmallVanillaSundae = 118;
constexpr int32_t LargeVanillaSundae = 119;
// Stands for "nothing": the expected picture of a part that is drawn as part of another one.
constexpr int32_t None = 153;
// A picture for cheese on a patty; the part itself keeps the type Cheese.
constexpr int32_t CheeseMelt = 154;
constexpr int32_t SaladLettuce = 161;
constexpr int32_t SaladTomato = 165;
constexpr int32_t SnackTrayFront = 173;
constexpr int32_t SnackDipKetchup = 174;
constexpr int32_t FryType = 253;
constexpr int32_t GroupType = 254;
constexpr int32_t SandwichType = 257;
constexpr int32_t SaladType = 258;
constexpr int32_t SnackType = 259;
constexpr int32_t SundaeType = 261;

} // namespace Vorn::DishTestIds
