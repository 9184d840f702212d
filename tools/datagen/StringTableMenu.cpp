// The menu catalogue's titles and descriptions and the texts of the recipe pages.

#include "tools/datagen/StringTable.h"

#include <string>

namespace Vorn::datagen {

namespace {

// Supplies the menu part of the shared string entries from two constant tables. AddMenuTexts first
// writes the recipe paragraphs under the ids given in their rows, then two neighbouring entries
// for each menu item, the title and one id above it the description. CatalogTitleIds reads the
// same item table but not the entries, so it can be called before or after AddMenuTexts. The item
// rows are not sorted by id, and CatalogTitleIds passes their order on as it stands. Both
// functions loop over the whole table, so a new row reaches both without further changes.
struct MenuText {
    // Id of the title entry; the description takes id + 1, so every item uses up two ids and the
    // ids in the table are all even. An odd one would hit a neighbour: 381 is already the
    // description of "Waffles" at 380. The items run from 208, directly after the last recipe
    // paragraph at 207, to 448, whose description at 449 is the last id before CHOOSE_TITLE at
    // 450.
    int32_t id;
    // Shown name only. Other data refers to an item by the key made from its id, so a title can be
    // reworded or translated without breaking a reference. Changing the id is what breaks one.
    const char* title;
    // Should make sense on its own, because it is not only read on the item's card: when a tip
    // names this item as its upgrade, the description stands in for the tip. That is so for 436,
    // whose description at 437 can replace the tip about the tip meter. Long texts are split into
    // adjacent literals, which the compiler joins without adding anything, so the space between
    // the two parts has to be written inside the quotes, as in the text for 432.
    const char* description;
};

// Paragraphs of the recipe pages: the fixed pages' texts and the texts each catalogue entry
// shows before and after its recipe.
const FixedString RecipeTexts[] = {
    {144, "RECIPE_CEREAL_BEFORE", "Fill a bowl at the cereal machine, then add milk at the milk tap."},
    {145, "RECIPE_CEREAL_AFTER", "Once fruit is on the menu, customers may ask for some on top."},
    {146, "RECIPE_COCOA_BEFORE", "Fill a mug with milk, then add hot fudge from the topping machine."},
    {147, "RECIPE_COCOA_AFTER", "Serve it while it is hot."},
    {148, "RECIPE_CREAM_COCOA_BEFORE", "Start with a mug of hot chocolate."},
    {149, "RECIPE_CREAM_COCOA_AFTER", "Top it with whipped cream from the cream machine."},
    {150, "RECIPE_GRILL_CHICKEN", "Put raw chicken in the oven and wait until it is done."},
    {151, "RECIPE_GRILL_STEAK", "Put a raw steak in the oven and wait until it is done."},
    {152, "RECIPE_GRILL_HAM", "Put a raw ham in the oven and wait until it is done."},
    {153, "RECIPE_GRILL_SALMON", "Put a raw salmon fillet in the oven and wait until it is done."},
    {154, "RECIPE_GRILL_RIB_STEAK", "Put a raw rib steak in the oven and wait until it is done."},
    {155, "RECIPE_GRILL_AFTER", "Take it out as soon as it is done and serve it on a plate."},
    {156, "RECIPE_SHAKE_BEFORE", "Fill a cup at the ice-cream machine, then mix it in the shake mixer."},
    {157, "RECIPE_SHAKE_AFTER", "Chocolate and strawberry shakes start with their own ice cream."},
    {158, "RECIPE_FLOAT_BEFORE", "Fill a cup with vanilla ice cream, then top it up with cola."},
    {159, "RECIPE_FLOAT_AFTER", "Serve it before the fizz is gone."},
    {160, "RECIPE_SAUCE_BEFORE", "Build the burger first, then bring it to the sauce machine."},
    {161, "RECIPE_SAUCE_AFTER", "The order bubble shows which sauce the customer wants."},
    {162, "RECIPE_PIZZA_TOPPING_BEFORE", "Add the topping to a cheese pizza, then bake it in the oven."},
    {163, "RECIPE_PIZZA_TOPPING_AFTER", "Take the pizza out as soon as it is baked."},
    {164, "RECIPE_PIZZA_BEFORE", "Spread tomato sauce and cheese on the dough."},
    {165, "RECIPE_PIZZA_AFTER", "Then bake the pizza in the oven."},
    {166, "RECIPE_PASTA_TOMATO_COOK", "Boil the pasta in the pot."},
    {167, "RECIPE_PASTA_TOMATO_TOP", "Put the pasta on a plate and add tomato sauce."},
    {168, "RECIPE_PASTA_TOMATO_AFTER", "Serve it while it is hot."},
    {169, "RECIPE_PASTA_CHEESE_COOK", "Boil the pasta in the pot."},
    {170, "RECIPE_PASTA_CHEESE_TOP", "Put the pasta on a plate and add cheese."},
    {171, "RECIPE_PASTA_CHEESE_AFTER", "Serve it while the cheese melts."},
    {172, "RECIPE_VEGETABLES_BEFORE", "Boil peas and carrots together in the pot."},
    {173, "RECIPE_VEGETABLES_AFTER", "Serve them on a plate as a side."},
    {174, "RECIPE_MUFFIN_BEFORE", "Start with an English muffin, then add the filling."},
    {175, "RECIPE_MUFFIN_AFTER", "The order bubble shows which filling goes in."},
    {176, "RECIPE_DONUT_SUGAR", "Put a donut on a plate and dust it with sugar."},
    {177, "RECIPE_DONUT_JAM", "Put a donut on a plate and add jam."},
    {178, "RECIPE_DONUT_FUDGE", "Put a donut on a plate, then pour hot fudge over it at the topping machine."},
    {179, "RECIPE_WAFFLE", "Put waffle batter in the toaster."},
    {180, "RECIPE_TOAST", "Put bread in the toaster."},
    {181, "RECIPE_ENGLISH_MUFFIN", "Toast an English muffin in the toaster."},
    {182, "RECIPE_TOAST_JAM", "Put toast on a plate and add jam."},
    {183, "RECIPE_MUFFIN_JAM", "Jam goes on a toasted English muffin too."},
    {184, "RECIPE_TOASTER_AFTER", "It pops up when it is ready and stays warm in the toaster until you take it out."},
    {185, "RECIPE_WAFFLE_SUGAR", "Dust a waffle from the toaster with sugar."},
    {186, "RECIPE_WAFFLE_SYRUP", "Pour syrup over a plate of waffles at the syrup machine."},
    {187, "RECIPE_WAFFLE_CREAM", "Add whipped cream to a plate of waffles at the cream machine."},
    {188, "RECIPE_MACHINE_TOPPING_AFTER", "Bring the dish to the machine to pour its topping on."},
    {189, "RECIPE_SOUP_CHEESE", "Fill a bowl with potato soup, then add cheese."},
    {190, "RECIPE_SOUP_GREEN_ONIONS", "Fill a bowl with potato soup, then add green onions."},
    {191, "RECIPE_SOUP_BACON", "Fill a bowl with potato soup, then add bacon bits."},
    {192, "RECIPE_SALAD_DELUXE", "Salads can now have onions, olives and croutons."},
    {193, "RECIPE_SALAD_CHEESE", "Add cheese to a bowl of lettuce."},
    {194, "RECIPE_SALAD_GREEN_ONIONS", "Add green onions and cheese to a bowl of lettuce."},
    {195, "RECIPE_SALAD_SAMPLER", "Three new salads, each with cheese: with bacon bits, mushrooms or green peppers."},
    {196, "RECIPE_SUNDAE_FUDGE", "Pour hot fudge over a sundae at the topping machine."},
    {197, "RECIPE_CAKE_CREAM", "Top a slice of chocolate cake with whipped cream."},
    {198, "RECIPE_STEAK_GRAVY", "Plate a grilled steak with gravy from the gravy machine."},
    {199, "RECIPE_PEAS", "Boil the peas in the pot."},
    {200, "RECIPE_PEAS_AFTER", "Serve them on a plate."},
    {201, "RECIPE_CARROTS", "Boil the carrots in the pot."},
    {202, "RECIPE_CARROTS_AFTER", "Serve them on a plate."},
    {203, "RECIPE_MASHED", "Boil potatoes in the pot to mash them."},
    {204, "RECIPE_MASHED_AFTER", "Serve them on a plate."},
    {205, "RECIPE_BAKED", "Bake a potato in the oven."},
    {206, "RECIPE_BAKED_AFTER", "Serve it on a plate."},
    {207, "RECIPE_LOADED", "Top a baked potato with cheese, bacon bits or green onions."},
};

// The titles and descriptions of the menu catalogue's entries; each description is the next id. The
// item chooser shows the description on the entry's card: an entry without a recipe page says
// there how its dish is made.
const MenuText MenuTexts[] = {
    {226, "Sausage Muffin", "An English muffin from the belt with a hot sausage patty."},
    {228, "Egg Muffin", "An English muffin from the belt with a fried egg."},
    {230, "Sausage and Cheese Muffin", "Sausage and a slice of cheese on an English muffin."},
    {232, "Bacon and Egg Muffin", "An English muffin with crispy bacon and a fried egg from the belt."},
    {364, "Donuts", "A donut from the belt on a small plate."},
    {370, "Sprinkle Donuts", "A donut on a plate, topped with sprinkles from the belt."},
    {366, "Sugar Donuts", "Donuts rolled in sugar."},
    {368, "Jelly Donuts", "Donuts with a spoon of jam."},
    {372, "Fudge Donuts", "Donuts under warm fudge from the topping machine."},
    {394, "Sausage Links", "Sausage links from the belt on a plate, as many as the order shows."},
    {396, "Pancakes", "Two pancakes from the belt on a plate."},
    {398, "Home Fries", "Two scoops of home fries from the belt on a plate."},
    {400, "Hash Browns", "Two hash browns from the belt on a plate."},
    {356, "Fruity Rings", "A bowl of fruity rings with milk."},
    {358, "Corn Flakes", "Fill a bowl at the flakes machine, then add milk at the milk tap."},
    {360, "Oatmeal", "Fill a bowl at the oatmeal machine, then add milk at the milk tap."},
    {362, "Fruit Cereal", "A bowl of cereal with milk, topped with apples, blueberries or strawberries."},
    {340, "Orange Juice", "Put an empty glass in the orange juice tap."},
    {338, "Milk", "Put an empty glass in the milk tap."},
    {342, "Coffee", "Put an empty mug in the coffee machine."},
    {344, "Hot Chocolate", "A mug of hot chocolate."},
    {346, "Whipped Cream Cocoa", "Hot chocolate with a swirl of whipped cream."},
    {374, "Toast", "Two slices of buttered toast."},
    {376, "Toasted Muffin", "A toasted English muffin on a plate."},
    {378, "Toast and Jam", "Toast with a spoon of jam."},
    {380, "Waffles", "Two golden waffles."},
    {386, "Strawberry Waffles", "A waffle from the toaster, with strawberries from the belt on it."},
    {384, "Blueberry Waffles", "A waffle from the toaster, with blueberries from the belt on it."},
    {382, "Apple Waffles", "A waffle from the toaster, with apples from the belt on it."},
    {388, "Sugar Waffles", "Waffles with a dusting of sugar."},
    {390, "Syrup Waffles", "Waffles with maple syrup."},
    {392, "Whipped Cream Waffles", "Waffles with whipped cream."},
    {208, "Chicken Burger", "Bottom bun, chicken patty, top bun: built from the bottom up."},
    {212, "Lettuce Burger", "Bottom bun, beef patty, lettuce, top bun: built from the bottom up."},
    {216, "Tomato Burger", "Bottom bun, beef patty, tomato, top bun: built from the bottom up."},
    {214, "Bacon Burger", "Bottom bun, beef patty, bacon, top bun: built from the bottom up."},
    {218, "BLT", "Bottom bun, bacon, lettuce, tomato, top bun."},
    {210, "Double Burger", "Two beef patties and cheese between the bottom and the top bun."},
    {220, "Double Bacon Burger", "Two beef patties and crispy bacon between the buns."},
    {222, "Triple Burger", "Three beef patties and cheese between the buns, for the very hungry."},
    {224, "Triple Bacon Burger", "Three beef patties with bacon between the buns."},
    {244, "Cheese Salad", "Lettuce with grated cheese."},
    {246, "Green Onion Salad", "Lettuce, green onions and cheese."},
    {250, "Salad Sampler", "Cheese salads with bacon bits, mushrooms or green peppers."},
    {316, "Nugget Tray", "Three chicken nuggets from the belt on a snack tray."},
    {318, "Big Nugget Tray", "Six chicken nuggets from the belt on a snack tray."},
    {320, "Nuggets and Celery", "Chicken nuggets and celery sticks from the belt on a snack tray."},
    {322, "Fun Meal", "Three nuggets and a little toy from the belt on a snack tray."},
    {324, "Veggie Pack", "Carrot and celery sticks from the belt on a snack tray."},
    {326, "Super Fun Meal", "Nuggets, a small pack of fries and a toy on a snack tray."},
    {328, "Veggie Fun Meal", "Celery, carrots and a toy from the belt on a snack tray."},
    {330, "Large Cola", "Put an empty large cup in the cola machine."},
    {332, "Large Orange Soda", "Put an empty large cup in the orange soda machine."},
    {334, "Large Lemon-Lime Soda", "Put an empty large cup in the lemon-lime machine."},
    {336, "Small Sodas", "Small cups of cola, orange and lemon-lime: put an empty small cup in the machine."},
    {348, "Large Fries", "Put an empty large carton in the fryer."},
    {350, "Large Onion Rings", "Put an empty large carton in the onion ring fryer."},
    {352, "Large Curly Fries", "Put an empty large carton in the curly fry fryer."},
    {354, "Small Sides", "Small packs of fries, onion rings and curly fries: put an empty small carton in the fryer."},
    {408, "Large Vanilla Sundae", "Put an empty sundae cup in the vanilla ice-cream machine."},
    {410, "Large Chocolate Sundae", "Put an empty sundae cup in the chocolate ice-cream machine."},
    {412, "Large Strawberry Sundae", "Put an empty sundae cup in the strawberry ice-cream machine."},
    {414, "Cherry on Top", "A cherry from the belt on top of a sundae."},
    {416, "Hot Fudge Topping", "Warm fudge for your sundaes."},
    {418, "Sprinkles Topping", "Sprinkles from the belt on top of a sundae."},
    {420, "Milkshakes", "Vanilla, chocolate and strawberry shakes."},
    {422, "Cola Float", "Vanilla ice cream in cola."},
    {424, "Ketchup", "Ketchup for burgers and fries."},
    {426, "Mustard", "Bring a finished burger to the mustard machine."},
    {428, "Ranch Dressing", "Bring a finished salad to the ranch machine."},
    {310, "Lasagna", "A square of lasagna from the belt on a plate."},
    {278, "Bread Basket", "Cornbread, rolls and split-top rolls from the belt, each served as the order shows it."},
    {312, "Chicken Strips", "Three chicken strips from the belt on a plate."},
    {314, "Shrimp", "Three golden fried shrimp from the belt on a plate."},
    {234, "Garden Salad", "Put lettuce from the belt into a bowl."},
    {236, "Tomato Salad", "A bowl of lettuce with tomato from the belt."},
    {248, "Deluxe Salad", "Lettuce with onions, olives and croutons."},
    {268, "Cakes and Pies", "Cheesecake, cherry pie or chocolate cake from the belt, on a plate."},
    {270, "More Desserts", "Carrot cake, apple pie or strawberry cake from the belt, on a plate."},
    {274, "Blueberry Cheesecake", "Cheesecake on a plate, topped with blueberries from the belt."},
    {272, "Strawberry Cheesecake", "Cheesecake on a plate, topped with strawberries from the belt."},
    {276, "Chocolate Cake Deluxe", "Chocolate cake with whipped cream."},
    {406, "Tomato Soup", "Put an empty bowl in the tomato soup machine."},
    {402, "Chicken Soup", "Put an empty bowl in the chicken soup machine."},
    {404, "Potato Soup", "Put an empty bowl in the potato soup machine."},
    {252, "Cheesy Potato Soup", "Potato soup with cheese."},
    {256, "Bacon Potato Soup", "Potato soup with bacon bits."},
    {254, "Green Onion Soup", "Potato soup with green onions."},
    {258, "Cheese Pizza", "A pizza with tomato sauce and cheese."},
    {260, "Pepperoni Pizza", "A cheese pizza with pepperoni."},
    {262, "Olive Pizza", "A cheese pizza with olives."},
    {264, "Green Pepper Pizza", "A cheese pizza with green peppers."},
    {266, "Mushroom Pizza", "A cheese pizza with mushrooms."},
    {282, "Grilled Chicken", "A grilled chicken breast."},
    {290, "Grilled Steak", "A juicy grilled steak."},
    {288, "Grilled Salmon", "A grilled salmon fillet."},
    {284, "Grilled Ham", "A slice of grilled ham."},
    {286, "Rib Steak", "A grilled rib steak."},
    {292, "Steak and Gravy", "A grilled steak with plenty of gravy."},
    {294, "Pasta Marinara", "Pasta with tomato sauce."},
    {296, "Cheese Pasta", "Pasta with melted cheese."},
    {300, "Peas", "A side of boiled peas."},
    {298, "Carrots", "A side of boiled carrots."},
    {302, "Mashed Potatoes", "A side of mashed potatoes."},
    {304, "Baked Potato", "A baked potato."},
    {306, "Peas and Carrots", "Peas and carrots together."},
    {308, "Loaded Potato", "A baked potato with cheese, bacon bits or green onions."},
    {432, "Tip Meter",
     "Tips fill the meter. When it is full, click the robot, then a customer: it fetches and serves that customer's "
     "whole order."},
    {434, "Sample Tray", "Treats on the counter win back a waiting customer's patience."},
    {436, "Tip Meter Upgrade", "Click the full tip meter and the robot brings every customer one missing item."},
    {438, "Cookie Power-up", "Fills the sample tray with treats."},
    {440, "Speed Power-up", "Everything cooks faster for a while."},
    {442, "Happy Power-up", "Every seated customer stops losing patience for a while."},
    {444, "Money Power-up", "Pays extra money on the spot."},
    {446, "Break Power-up", "Closes a seat for a short breather."},
    {448, "Happy Gas Power-up", "Gives the customer you serve full patience again."},
};

} // namespace

// Adds entries 144 to 449, with some ids in between left unused. This range falls into the gap
// that AddInterfaceTexts leaves between RECIPE_CEREAL_HEADING at 143 and CHOOSE_TITLE at 450, so
// neither function writes an id of the other. Nothing is read back from the vector here. That sets
// it apart from AddLevelNames, which needs the restaurant names to be present, and it means that
// this function may run before or after the others.
void AddMenuTexts(std::vector<StringEntry>& entries)
{
    // The recipe rows carry their own ids and keys, so their place in the table has no effect on
    // the result. Their keys are written out by hand and describe the paragraph, as in
    // RECIPE_COCOA_BEFORE for 146, while the menu keys below are computed from the id.
    SetFixedStrings(entries, RecipeTexts);
    // The level files name menu items by their title keys.
    for (const MenuText& menu : MenuTexts) {
        // The number in the key is the id itself: "Waffles" with id 380 gets the key MENU_380. The
        // same key stands as a condition in TipTexts, where the tip about the toaster's turns is
        // tied to MENU_380. Renumbering an item therefore means changing every place that spells
        // out its key, in the tips as well as in the level files. The compiler cannot help with
        // this, because both sides are plain strings.
        SetStringEntry(entries, menu.id, "MENU_" + std::to_string(menu.id), menu.title);
        // The description goes to the next id, but its key keeps the number of the title: entry
        // 381 is MENU_380_DESC and not MENU_381. In this way both entries of an item can be found
        // from the one title id, either by adding 1 to the id or by adding _DESC to the key.
        SetStringEntry(entries, menu.id + 1, "MENU_" + std::to_string(menu.id) + "_DESC", menu.description);
    }
}

// Lists the title ids of all menu items in the order of the table, which starts with 226, 228,
// 230, 232, 364, 370, 366. The list is neither sorted nor free of gaps, so an item's position
// cannot be worked out from its id. Moving a row changes this list, although the entries written
// by AddMenuTexts stay the same. A caller who wants another order has to sort a copy.
const std::vector<int32_t>& CatalogTitleIds()
{
    // Built on the first call and kept for the rest of the program. The lambda is called on the
    // spot, which allows the vector to be filled in a loop and still be const afterwards.
    // Initialising a local static is thread-safe in C++, so two first calls at the same time still
    // build one list. It cannot go stale, because the table it is made from is constant.
    static const std::vector<int32_t> ids = [] {
        // Working copy that can still be changed. It exists only while the lambda runs, and
        // nothing outside sees it half filled.
        std::vector<int32_t> list;
        // Takes the title ids only; a caller gets the description's id by adding 1, the same rule
        // AddMenuTexts writes by. Nothing is checked for duplicates, so an id used in two rows
        // would be listed twice here, while AddMenuTexts would write to the same two ids twice.
        for (const MenuText& menu : MenuTexts)
            list.push_back(menu.id);
        // Returned by value, which moves the list into the static or builds it there directly. The
        // ids are not copied element by element.
        return list;
    }();
    // Refers to the static vector, so the result stays valid after the call, and each call hands
    // out the same object.
    return ids;
}

} // namespace Vorn::datagen
