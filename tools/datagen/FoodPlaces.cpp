// Where each food sits in the dishes it is part of, as the item coordinates tell the dish classes:
// the height a layer adds to a stack, the layer that orders the parts whatever order the player
// adds them in (a plate under its food, a bun at each end of a burger), the step from one piece to
// the next, and the named places of toppings and portions. The values follow the pictures' sizes
// in ArtFood.cpp: a filling shows a band of its own under the next one, and pieces laid on a plate
// lie beside each other.
#include "tools/datagen/ArtFood.h"

#include "game/items/core/ItemTypes.h"

#include <cstdio>
#include <map>

namespace Vorn::datagen {

namespace {

// A named place: "absx"/"absy" when given (the NoPlace value leaves them out), else "adjustx",
// "adjusty", "height" and "layer".
constexpr int32_t NoPlace = -1000;
struct Named {
    const char* id;
    int32_t absX;
    int32_t absY;
    int32_t adjustX;
    int32_t adjustY;
    int32_t height;
    int32_t layer;
};

std::string SubItem(const Named& place)
{
    char line[200];
    if (place.absX != NoPlace)
        std::snprintf(line, sizeof line, "<SubItem id=\"%s\" absx=\"%d\" absy=\"%d\"/>\n", place.id, place.absX, place.absY);
    else
        std::snprintf(line, sizeof line, "<SubItem id=\"%s\" adjustx=\"%d\" adjusty=\"%d\" height=\"%d\" layer=\"%d\"/>\n",
                      place.id, place.adjustX, place.adjustY, place.height, place.layer);
    return line;
}

// A piece laid on a breakfast plate: its layer among the plate's portions (1 to 19, one per food,
// so that each food is a portion of its own) and the step to its next piece.
Named OnPlate(int32_t layer, int32_t stepX, int32_t stepY, int32_t height = 0)
{
    return { "Breakfast", NoPlace, NoPlace, stepX, stepY, height, layer };
}

// A topping on a breakfast plate: above every portion.
Named ToppingOnPlate(int32_t layer)
{
    return { "Breakfast", NoPlace, NoPlace, 0, 0, 0, layer };
}

// Where a topping's picture lies on a waffle or a pancake, from the portion's picture corner.
Named OnPortion(const char* portion, int32_t x, int32_t y)
{
    return { portion, x, y, 0, 0, 0, 0 };
}

const std::map<int32_t, FoodPlace>& Places()
{
    static const std::map<int32_t, FoodPlace> places = [] {
        std::map<int32_t, FoodPlace> p;
        // A burger, bottom to top: bun, patty, cheese, bacon, lettuce, tomato, bun. Copies of a
        // filling stack 20 layers apart, so the top bun lies above any number of them. Each
        // filling lifts the next one by the band of it that stays in sight.
        p[ItemType::BottomBun] = { 7, 0, 0, 0, "" };
        p[ItemType::BeefPatty] = { 8, 2, 0, 0, "" };
        p[ItemType::ChickenPatty] = { 8, 2, 0, 0, "" };
        // In a breakfast sandwich, bacon and cheese lie on the egg.
        const std::string inMuffinBacon = SubItem({ "BreakfastSandwich", NoPlace, NoPlace, 0, 0, 6, 4 });
        const std::string inMuffinCheese = SubItem({ "BreakfastSandwich", NoPlace, NoPlace, 0, 0, 6, 5 });
        p[ItemType::Cheese] = { 9, 4, 0, 0, inMuffinCheese };
        p[ItemType::CheeseMelt] = { 9, 4, 0, 0, inMuffinCheese };
        // Stacked bacon sits 5 pixels into the rasher below it, so a rasher lifts the next by 11:
        // each of three keeps its band.
        p[ItemType::Bacon] = { 11, 6, 0, 0, inMuffinBacon };
        p[ItemType::Lettuce] = { 6, 8, 0, 0, "" };
        p[ItemType::Tomato] = { 9, 10, 0, 0, "" };
        // The top bun is twice as tall as a filling: raised by the difference, it covers as much of
        // the filling under it as a filling would.
        p[ItemType::TopBun] = { 0, 200, 0, -6, "" };

        // A breakfast sandwich: a muffin's halves round the fillings, each filling with its band.
        const auto inMuffin = [](int32_t layer, int32_t height, int32_t raise = 0) {
            return SubItem({ "BreakfastSandwich", NoPlace, NoPlace, 0, raise, height, layer });
        };
        p[ItemType::EnglishMuffinBottomRaw] = { 0, 0, 0, 0, inMuffin(0, 7) };
        p[ItemType::EnglishMuffinBottom] = { 0, 0, 0, 0, inMuffin(0, 7) };
        p[ItemType::SausagePatty] = { 0, 0, 0, 0, inMuffin(2, 8) };
        p[ItemType::EggFried_Sandwich] = { 0, 0, 0, 0, inMuffin(3, 6) };
        p[ItemType::EnglishMuffinTopRaw] = { 0, 0, 0, 0, inMuffin(100, 0, -3) };
        p[ItemType::EnglishMuffinTop] = { 0, 0, 0, 0, inMuffin(100, 0, -3) };

        // A breakfast plate: the plate under everything, each food its own portion, the portions
        // side by side, the toppings on top.
        std::string plate = SubItem({ "Breakfast", NoPlace, NoPlace, 0, 0, 0, 0 });
        for (const Named& portion : { Named { "Breakfast1", NoPlace, NoPlace, -22, -2, 0, 0 },
                                      Named { "Breakfast2", NoPlace, NoPlace, 24, 3, 0, 0 },
                                      Named { "Breakfast1b", NoPlace, NoPlace, -30, -3, 0, 0 },
                                      Named { "Breakfast2b", NoPlace, NoPlace, 2, 6, 0, 0 },
                                      Named { "Breakfast3b", NoPlace, NoPlace, 32, -2, 0, 0 } })
            plate += SubItem(portion);
        p[ItemType::PlateEntreeBig] = { 0, 0, 0, 0, plate };
        p[ItemType::Hashbrown] = { 0, 0, 0, 0, SubItem(OnPlate(3, 14, 5)) };
        p[ItemType::HomeFries] = { 0, 0, 0, 0, SubItem(OnPlate(4, 0, 0)) };
        p[ItemType::EggFried_Plate] = { 0, 0, 0, 0, SubItem(OnPlate(5, 24, 6)) };
        p[ItemType::SausageLink] = { 0, 0, 0, 0, SubItem(OnPlate(6, 4, 9)) };
        p[ItemType::SausagePatty_Plate] = { 0, 0, 0, 0, SubItem(OnPlate(7, 15, 6)) };
        p[ItemType::Bacon_Plate] = { 0, 0, 0, 0, SubItem(OnPlate(8, 0, 0)) };
        // A second waffle lies well to the right of the first and above it, which keeps half of itself
        // in sight.
        p[ItemType::Waffle] = { 0, 0, 0, 0, SubItem(OnPlate(9, 12, 0, 8)) };
        p[ItemType::Pancake] = { 0, 0, 0, 0, SubItem(OnPlate(10, 0, 0, 6)) };
        p[ItemType::Syrup_Pancake] = { 0, 0, 0, 0, SubItem(ToppingOnPlate(22)) };
        // Syrup runs over the middle of a waffle's top, which shows round it.
        p[ItemType::Syrup] = { 0, 0, 0, 0,
                               SubItem(ToppingOnPlate(22)) + SubItem(OnPortion("Pancake", 3, -2)) + SubItem(OnPortion("Waffle", -1, 7)) };
        p[ItemType::Butter] = { 0, 0, 0, 0, SubItem(ToppingOnPlate(24)) + SubItem(OnPortion("Pancake", 13, -8)) };
        p[ItemType::Butter_Sugar] = { 0, 0, 0, 0, SubItem(ToppingOnPlate(24)) };
        p[ItemType::Sugar_Waffle] = { 0, 0, 0, 0, SubItem(ToppingOnPlate(25)) };
        p[ItemType::Sugar] = { 0, 0, 0, 0, SubItem(OnPortion("Waffle", 1, 4)) };
        // Cream on a plate is the dollop of a mug's cream: on the middle of a waffle's top, and on a
        // cake's top face, above the cake.
        p[ItemType::WhipCream] = { 0, 0, 0, 0, SubItem(ToppingOnPlate(26)) + SubItem(OnPortion("Waffle", 6, 2)) };
        p[ItemType::WhipCream_Mug] = { 0, 0, 2, -17, SubItem(ToppingOnPlate(26)) };
        // Fruit lies in the middle of a waffle's top, of the oatmeal in its bowl and of a cake's top,
        // above the cake.
        for (const int32_t fruit : { ItemType::Apples, ItemType::Blueberries, ItemType::Strawberries })
            p[fruit] = { 0, 6, 0, -11,
                         SubItem(ToppingOnPlate(23)) + SubItem(OnPortion("Waffle", 4, 2)) + SubItem(OnPortion("Cereal", 12, -2)) };

        // Toast on its plate: a second slice stands above the first, which keeps a band of itself in
        // sight below it, so that an order of two slices shows two. Two slices of bread held
        // together for the toaster stand the same way.
        p[ItemType::Toast] = { 17, 0, 0, 0, "" };
        p[ItemType::Bread] = { 17, 0, 0, 0, "" };
        // Two of the other raw foods for the toaster lie one on the other, the upper one raised by
        // a band of the lower one.
        for (const int32_t raw : { ItemType::WaffleRaw, ItemType::HashbrownRaw, ItemType::EnglishMuffinRaw,
                                   ItemType::EnglishMuffinRawSide })
            p[raw] = { 14, 0, 0, 0, "" };

        // A sundae's toppings, bottom to top over its scoop: fudge, sprinkles, the cherry, in
        // whatever order they come (the fudge machine adds its fudge to a sundae that may hold the
        // others already). Their places on the sundae are named ones of their own.
        for (const int32_t fudge : { ItemType::HotFudge, ItemType::HotFudge_SM })
            p[fudge] = { 0, 1, 0, 0, "" };
        for (const int32_t sprinkles : { ItemType::Sprinkles, ItemType::Sprinkles_SM, ItemType::Sprinkles_LG,
                                         ItemType::Sprinkles_Fudge_SM, ItemType::Sprinkles_Fudge_LG })
            p[sprinkles] = { 0, 2, 0, 0, "" };
        p[ItemType::Cherry] = { 0, 3, 0, 0, "" };

        // A dessert sits on its plate.
        for (const int32_t dessert : { ItemType::ApplePie, ItemType::CarrotCake, ItemType::CheeseCake,
                                       ItemType::CherryPie, ItemType::ChocolateCake, ItemType::StrawberryCake })
            p[dessert] = { 0, 5, 0, -7, "" };

        // A dinner plate's side lies at the back on the left and its main in front on the right;
        // the steps keep both on the plate.
        for (const int32_t side : { ItemType::SteakFries, ItemType::CornCob, ItemType::PotatoMashed, ItemType::PotatoBaked })
            p[side] = { 0, 0, -2, 5, "" };
        for (const int32_t main : { ItemType::Meatloaf, ItemType::Lasagna })
            p[main] = { 0, 0, 8, -2, "" };
        // A loaded potato's toppings from the potato's picture corner: each scattered over the
        // potato's top and a little past its sides, between the others' pieces.
        for (const int32_t topping : { ItemType::ShreddedCheese_Potato, ItemType::GreenOnions_Potato, ItemType::BaconBits_Potato })
            p[topping] = { 0, 0, 0, 0, "", -3, 0 };
        // A soup's topping lies over the soup in whatever order the two come.
        for (const int32_t topping : { ItemType::ShreddedCheese_Soup, ItemType::GreenOnions_Soup, ItemType::BaconBits_Soup })
            p[topping] = { 0, 1, 0, 0, "" };
        // Gravy over a steak's round end, from the steak's picture corner.
        p[ItemType::Gravy_Steak] = { 0, 0, 0, 0, "", 16, 1 };

        // A pizza, bottom to top: dough, sauce, cheese, topping, in whatever order a player puts
        // them together.
        for (const int32_t dough : { ItemType::PizzaDough, ItemType::CheesePizza })
            p[dough] = { 0, 1, 0, 0, "" };
        p[ItemType::PizzaTomatoSauce] = { 0, 2, 0, 0, "" };
        p[ItemType::PizzaCheese] = { 0, 3, 0, 0, "" };
        for (const int32_t topping : { ItemType::PizzaPepperoniUC, ItemType::PizzaPepperoniC, ItemType::PizzaOlivesUC, ItemType::PizzaOlivesC,
                                       ItemType::PizzaGreenPeppersUC, ItemType::PizzaGreenPeppersC, ItemType::PizzaMushroomsUC,
                                       ItemType::PizzaMushroomsC })
            p[topping] = { 0, 4, 0, 0, "" };

        // A snack tray: the small things at the back on the left (sticks, then a side, then the
        // toy), the meat in front of them on the right, the tray's front over all. The tray sets
        // its pieces a few pixels apart from a point of its own; the steps move each kind to its
        // side.
        p[ItemType::SnackNugget] = { 0, 10, 2, -4, "" };
        p[ItemType::SnackWing] = { 0, 10, 2, -3, "" };
        p[ItemType::SnackCelery] = { 0, 3, -14, -4, "" };
        p[ItemType::SnackCarrot] = { 0, 4, -14, -4, "" };
        for (const int32_t side : { ItemType::SnackFries, ItemType::SnackOnionRings, ItemType::SnackCurlyFries })
            p[side] = { 0, 6, -14, -3, "" };
        p[ItemType::SnackToy] = { 0, 7, -12, -2, "" };
        p[ItemType::SnackTrayFront] = { 0, 50, 0, 0, "" };

        // A salad: lettuce heaped in the bowl, each other topping on a place of its own (left,
        // right or in front), chosen so that no two a salad can hold share one.
        p[ItemType::SaladLettuce] = { 0, 2, 0, 0, "" };
        for (const int32_t left : { ItemType::SaladTomato, ItemType::SaladOnions, ItemType::SaladCheese })
            p[left] = { 0, 4, 0, 0, "" };
        for (const int32_t right : { ItemType::SaladCroutons, ItemType::SaladGreenPeppers, ItemType::SaladMushrooms })
            p[right] = { 0, 5, 0, 0, "" };
        for (const int32_t front : { ItemType::SaladOlives, ItemType::SaladBaconBits, ItemType::SaladGreenOnions })
            p[front] = { 0, 6, 0, 0, "" };
        return p;
    }();
    return places;
}

// Where a salad topping's picture lies from the bowl's picture corner.
struct SaladSpot {
    int32_t type;
    int32_t x;
    int32_t y;
};
// The lettuce fills the bowl's opening (64 wide, from y 2 to 24) and rises above its rim; the three
// places lie on its front, so that its top stays in sight: the left one and the right one overlap
// a little, the one in front lies over both their lower edges.
constexpr SaladSpot SaladSpots[] = {
    { ItemType::SaladLettuce, 0, -12 },     { ItemType::SaladTomato, 0, -1 },      { ItemType::SaladOnions, 0, -1 },
    { ItemType::SaladCheese, 0, -1 },       { ItemType::SaladCroutons, 30, -2 },   { ItemType::SaladGreenPeppers, 30, -2 },
    { ItemType::SaladMushrooms, 30, -2 },   { ItemType::SaladOlives, 13, 6 },      { ItemType::SaladBaconBits, 13, 6 },
    { ItemType::SaladGreenOnions, 13, 6 },
};

} // namespace

bool FindFoodPlace(int32_t type, FoodPlace& place)
{
    const auto found = Places().find(type);
    if (found == Places().end())
        return false;
    place = found->second;
    for (const SaladSpot& spot : SaladSpots) {
        if (spot.type == type) {
            place.absX = spot.x;
            place.absY = spot.y;
        }
    }
    return true;
}

} // namespace Vorn::datagen
