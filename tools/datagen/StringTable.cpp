#include "tools/datagen/StringTable.h"

#include <cstddef>
#include <string>

namespace Vorn::datagen {

namespace {

struct FixedText {
    int32_t id;
    const char* key;
    const char* text;
};

struct MenuText {
    int32_t id;
    const char* title;
    const char* description;
};

// Texts the game reads by a fixed id. Texts are templates: "%s1" to "%s4" are filled in, "%%" is a
// percent sign.
const FixedText FixedTexts[] = {
    {0, "BUTTON_OK", "OK"},
    {1, "BUTTON_CANCEL", "Cancel"},
    {2, "BUTTON_YES", "Yes"},
    {3, "BUTTON_NO", "No"},
    {4, "BUTTON_MORE", "More"},
    {5, "BUTTON_PREVIOUS", "Previous"},
    {6, "MONEY", "$%s1"},
    {7, "MONEY_NEGATIVE", "-$%s1"},
    {8, "TIP", "+%s1 tip"},
    {9, "CLOCK_LABEL", "Time"},
    {10, "THOUSANDS_SEPARATOR", ","},
    {11, "BUTTON_BACK", "Back"},
    {12, "BUTTON_NEXT", "Next"},
    {13, "BUTTON_MENU", "Menu"},
    {14, "RELAX_OPTION_1", "Slow customers"},
    {15, "RELAX_OPTION_2", "No power-ups"},
    {16, "RELAX_OPTION_3", "Quiet counter"},
    {17, "RELAX_OPTION_4", "Big tips"},
    {23, "LOADING", "Loading..."},
    {24, "GOAL_REACHED", "Goal!"},
    {25, "BUTTON_OPTIONS", "Options"},
    {26, "TOP_BAR_ROUND", "Round"},
    {27, "TOP_BAR_GOAL", "Goal"},
    {28, "TOP_BAR_EARNED", "Earned"},
    {29, "TOP_BAR_SERVED", "Served"},
    {30, "TOP_BAR_DAY", "Day"},
    {31, "TOP_BAR_LEVEL", "Level"},
    {32, "SOUND_OFF", "Sound off"},
    {33, "SOUND_ON", "Sound on"},
    {34, "MOOD_1", "Grumpy"},
    {35, "MOOD_2", "Unhappy"},
    {36, "MOOD_3", "Content"},
    {37, "MOOD_4", "Happy"},
    {38, "MOOD_5", "Delighted"},
    {39, "NEW_CUSTOMER", "A New Customer!"},
    {40, "NEW_CUSTOMER_OK", "Got it"},
    {112, "FAME_TITLE", "Hall of Fame"},
    {113, "HEAD_PLAYER", "Player"},
    {114, "HEAD_SCORE", "Score"},
    {115, "HEAD_LEVEL", "Level"},
    {116, "HEAD_RATING", "Rating"},
    {117, "FAME_TAB_SCORES", "Scores"},
    {118, "FAME_TAB_TROPHIES", "Trophies"},
    {119, "FAME_TAB_STATS", "Statistics"},
    {120, "ALL_LEVELS_DONE", "Done"},
    {121, "RATING", "%s1 stars"},
    {122, "TROPHIES_EARNED", "You have earned %s1 of %s2 trophies."},
    {123, "FAME_TAB_CHALLENGE", "Challenge"},
    {124, "TROPHY_PAGE", "Page %s1 of %s2"},
    {125, "CHALLENGE_COLUMNS", ""},
    {126, "CAMPAIGN_COLUMNS", ""},
    {130, "HELP_TITLE", "How to Play"},
    {131, "HELP_CLOSE", "Close"},
    {132, "HELP_PAGE", "Page %s1 of %s2"},
    {133, "RECIPE_TITLE", "Recipe"},
    {134, "RECIPE_BOOK", "Recipe Book"},
    {135, "RECIPE_OK", "OK"},
    {136, "RECIPE_CANCEL", "Cancel"},
    {137, "RECIPE_INDEX", "Index"},
    {139, "RECIPE_INDEX_PAGE", "Recipes, page %s1 of %s2"},
    {140, "RECIPE_BOOK_BUTTON", "Recipe Book"},
    {141, "RECIPE_TIP_TITLE", "Kitchen Tip"},
    {142, "RECIPE_TIP", "Drop an ingredient on the work station to start a dish, then add the rest one by one."},
    {143, "RECIPE_CEREAL_NAME", "Cereal"},
    {144, "RECIPE_STEP_TAKE", "Take it from the station:"},
    {145, "RECIPE_STEP_COOK", "Cook it first:"},
    {146, "RECIPE_STEP_COMBINE", "Put them together on the work station:"},
    {147, "RECIPE_STEP_SERVE", "Then serve it to the customer."},
    {450, "CHOOSE_TITLE", "Choose a New Menu Item"},
    {451, "CHOOSE_TEXT", "Pick one item to add to your menu."},
    {455, "BUTTON_DONE", "Done"},
    {456, "BUTTON_RANDOM", "Random"},
    {457, "BUTTON_NEXT_LEVEL", "Next Level"},
    {461, "BUTTON_REPLAY", "Replay"},
    {464, "LEVEL_DESCRIPTION", "%s1"},
    {465, "TROPHY_UNKNOWN", "???"},
    {466, "LEVEL_TITLE_1", "Level %s1"},
    {467, "LEVEL_TITLE_2", "Level %s1"},
    {468, "LEVEL_TITLE_3", "Level %s1"},
    {469, "ROUND_TITLE_1", "Round %s1"},
    {470, "ROUND_TITLE_2", "Round %s1"},
    {471, "ROUND_TITLE_3", "Round %s1"},
    {472, "CHALLENGE_AT", "Challenge at %s1"},
    {473, "RELAX_AT", "Relaxing at %s1"},
    {476, "LEVEL_GOAL_LABEL", "Goal"},
    {477, "TODAYS_CUSTOMERS", "Today's customers"},
    {479, "QUIT_LEVEL_TITLE", "Leave the Level?"},
    {480, "QUIT_LEVEL_TEXT", "Your progress in this level will be lost."},
    {494, "RELAX_GOAL_LABEL", "Customers"},
    {498, "RANK", "Your rank: %s1"},
    {506, "SCORE_BOX", "Score"},
    {507, "CHEFBOT_TIP", "Chef-bot says:"},
    {529, "TIP_21", "A happy customer leaves a bigger tip."},
    {530, "RESTAURANT_1", "Quorvane Diner"},
    {531, "RESTAURANT_2", "Boardwalk Grill"},
    {532, "RESTAURANT_3", "Dusty Spur Saloon"},
    {533, "RESTAURANT_4", "Uptown Bistro"},
    {534, "RESTAURANT_5", "Big Top Cafe"},
    {535, "RESTAURANT_6", "Halftime Sports Bar"},
    {536, "RESTAURANT_7", "Sandbar Shack"},
    {537, "RESTAURANT_8", "Jade Pagoda"},
    {549, "WELCOME_TITLE", "Welcome!"},
    {550, "UNLOCKED_TITLE", "Something New!"},
    {551, "DIALOG_CONTINUE", "Continue"},
    {552, "LOCKED_TITLE", "Locked"},
    {553, "BUTTON_QUIT", "Quit"},
    {554, "QUIT_TITLE", "Quit the Game?"},
    {555, "QUIT_TEXT", "Do you really want to close the diner for today?"},
    {556, "MODES_LOCKED", "Finish the first restaurant to open Challenge and Relax play."},
    {557, "CAMPAIGN_LOCKED", "Finish the story to open the second campaign."},
    {558, "MODES_UNLOCKED", "Challenge and Relax play are now open from the main menu."},
    {559, "CAMPAIGN_UNLOCKED", "The second campaign is now open."},
    {560, "WELCOME_TEXT", "Run the counter, cook the orders and keep every customer smiling."},
    {561, "CAMPAIGN_TOTAL", "Total: %s1"},
    {567, "BUTTON_LEAVE", "Leave"},
    {570, "MAP_LEVEL", "Level %s1"},
    {571, "MAP_LEVEL_NAME", "%s1"},
    {572, "MAP_BEST", "Best: %s1"},
    {574, "BUTTON_PLAY", "Play"},
    {575, "BUTTON_PLAY_AGAIN", "Play Again"},
    {576, "MAP_HOVER", "Click to play"},
    {581, "RELAX_ENDLESS", "Endless day"},
    {583, "RELAX_RESTAURANTS", "Restaurants"},
    {584, "RELAX_OPTIONS", "Options"},
    {585, "CHALLENGE_TITLE", "%s1 Challenge"},
    {586, "CHALLENGE_TEXT", "Serve as many rounds at %s1 as you can."},
    {587, "CHALLENGE_MORE", " One lost customer ends the game."},
    {588, "RELAX_TITLE", "Relax at %s1"},
    {589, "RELAX_TEXT", "Serve twenty customers at %s1 at your own pace."},
    {590, "RELAX_MORE", " Nobody leaves angry here."},
    {593, "MEDAL_NAME_GOLD", "Gold"},
    {594, "MEDAL_NAME_SILVER", "Silver"},
    {595, "MEDAL_NAME_BRONZE", "Bronze"},
    {596, "MEDAL_SCORE", "%s1"},
    {599, "RELAX_SERVED", "Customers served: %s1"},
    {600, "BUTTON_START", "Start"},
    {601, "RELAX_PANEL", ""},
    {604, "BADGE_TEXT", "Relax Badge"},
    {605, "BADGE_NEXT", "Next badge at"},
    {606, "BADGE_ALL", "Every badge earned!"},
    {607, "BADGE_MILLION", "a million"},
    {608, "CHALLENGE_SIGN", ""},
    {609, "RELAX_SIGN", ""},
    {610, "MEDAL_NONE", "no"},
    {611, "MEDAL_BRONZE", "Bronze"},
    {612, "MEDAL_SILVER", "Silver"},
    {613, "MEDAL_GOLD", "Gold"},
    {616, "TROPHY_CHALLENGE_MEDAL", "Best so far: %s1 medal"},
    {617, "TROPHY_RELAX_MEDAL", "Best so far: %s1 medal"},
    {632, "OPTIONS_CREDITS", "Credits"},
    {633, "OPTIONS_HELP", "Help"},
    {634, "OPTIONS_MAIN_MENU", "Main Menu"},
    {635, "OPTIONS_END_GAME", "End Game"},
    {636, "OPTIONS_STRETCH", "Stretch to wide screen"},
    {637, "JUKEBOX_TITLE", "Jukebox"},
    {638, "JUKEBOX_TEXT", "Pick the songs the diner plays."},
    {645, "JUKEBOX_SHUFFLE", "Shuffle"},
    {646, "DEFAULT_PLAYER", "Player"},
    {647, "PROFILE_1", "Who is playing?"},
    {648, "PROFILE_2", "New Player"},
    {649, "PROFILE_3", "Rename"},
    {650, "PROFILE_4", "Delete"},
    {651, "PROFILE_5", "Enter your name:"},
    {652, "PROFILE_6", "That name is taken."},
    {653, "PROFILE_7", "Delete this player?"},
    {654, "PROFILE_8", "All of this player's progress will be lost."},
    {655, "PROFILE_9", "Please enter a name."},
    {656, "PROFILE_10", "Change Player"},
    {657, "PROFILE_11", "Welcome back, %s1!"},
    {658, "PROFILE_12", "Player list"},
    {659, "PROFILE_13", "Done"},
    {710, "TROPHY_TITLE", "Trophies"},
    {711, "TROPHY_CLOSE", "Great!"},
    {712, "TROPHY_RANK", "Your title"},
    {713, "TROPHY_RANK_FROM", "From: %s1"},
    {714, "TROPHY_RANK_TO", "Now: %s1"},
    {715, "TROPHY_RANK_TOP", "Top title reached"},
    {716, "TROPHY_SCORE", "%s1"},
    {717, "TROPHY_NEXT", "Next title at %s1"},
    {718, "TROPHY_NEW_ONE", "You earned a new trophy!"},
    {719, "TROPHY_NEW_MANY", "You earned new trophies!"},
    {720, "TROPHY_KEEP_GOING", "Keep going for more."},
    {721, "TROPHY_STATUS_LEVELS", "%s1 of %s2 levels"},
    {722, "TROPHY_STATUS_EXPERT", "%s1 expert levels"},
    {723, "TROPHY_STATUS_CUSTOMERS", "%s1 %s2 served"},
    {724, "TROPHY_STATUS_ITEMS", "%s1 %s2 served"},
    {725, "TROPHY_STATUS_MEDALS", "%s1 medals"},
    {726, "TROPHY_STATUS_TIPS", "%s1 in tips"},
    {727, "TROPHY_STATUS_PERFECT", "%s1 perfect %s2"},
    {728, "TROPHY_STATUS_SERVED", "%s1 %s2 served"},
    {729, "TROPHY_PROGRESS_SERVED", "%s1 so far"},
    {730, "TROPHY_TOTAL_1", "Campaign total: %s1"},
    {731, "TROPHY_TOTAL_2", "Second campaign total: %s1"},
    {732, "CUSTOMER_SINGULAR", "customer"},
    {733, "CUSTOMER_PLURAL", "customers"},
    {734, "LEVEL_SINGULAR", "level"},
    {735, "LEVEL_PLURAL", "levels"},
    {1067, "CREDITS_TITLE", "Credits"},
    {1068, "CREDITS_CAST", "The Regulars"},
    {1069, "CREDITS_CAST_1", "Every customer who ever waited for a sandwich"},
    {1070, "CREDITS_CAST_2", "The kitchen robots"},
    {1071, "CREDITS_CAST_3", "The conveyor belt"},
    {1072, "CREDITS_CAST_4", "The soda machine"},
    {1073, "CREDITS_CAST_5", "And you, the chef"},
    {1074, "CREDITS_CAST_SECOND", "The Regulars, Second Helping"},
    {1075, "CREDITS_THANKS", "Thank you for playing!"},
    {1076, "CREDITS_END", "The End"},
    {1077, "CREDITS_MORE", "Made with care for everyone who likes a busy kitchen."},
    {1139, "CREDITS_CUSTOMERS", "Our Customers"},
    {1455, "STATS_TITLE", "Your lifetime statistics"},
    {1623, "STATS_CUSTOMERS", "Customers"},
    {1624, "STATS_CUSTOMERS_NOTE", "How each kind of customer left the counter:"},
    {1625, "STATS_ALL_CUSTOMERS", "All customers"},
    {1626, "STATS_MOOD_VALUE", "%s1 (%s2%%)"},
    {1627, "STATS_MOOD_0", "Left angry"},
    {1628, "STATS_MOOD_1", "One heart"},
    {1629, "STATS_MOOD_2", "Two hearts"},
    {1630, "STATS_MOOD_3", "Three hearts"},
    {1631, "STATS_MOOD_4", "Four hearts"},
    {1632, "STATS_MOOD_5", "Five hearts"},
    {1633, "STATS_TOTAL", "Total"},
    {1634, "STORY_CONTINUE", "Continue"},
    {1635, "STORY_NEXT", "Next"},
    {1636, "STORY_TITLE", "The Story So Far"},
    {1637, "STORY_SKIP", "Skip the story"},
    {1639, "ROBOT_EXIT_HINT", "Bye for now!"},
    {1640, "ROBOT_ANNOYING_HINT", "Serve the chatty one fast!"},
    {1641, "ROBOT_DOGBAG_HINT", "Wrap it up to go!"},
    {1642, "TUTORIAL_TITLE", "Kitchen Lesson"},
    {1643, "TUTORIAL_TITLE_2", "Another Lesson"},
    {1644, "TUTORIAL_DONE", "Lesson Complete"},
    {1819, "BUTTON_SHARE", "Share"},
    {1820, "TROPHY_SINGLE_TITLE", "Trophy"},
    {1821, "TROPHY_SINGLE", "This is your trophy:"},
    {1823, "WAIT_TITLE", "Please Wait"},
    {1824, "WAIT_TEXT", "Saving your progress..."},
    {1825, "LAST_ENTRY", "Thanks for stopping by!"},
};

// The titles and descriptions of the menu catalogue's entries; each description is the next id.
const MenuText MenuTexts[] = {
    {226, "Sausage Muffin", "A toasted English muffin with a hot sausage patty."},
    {228, "Egg Muffin", "A toasted English muffin with a fried egg."},
    {230, "Sausage and Cheese Muffin", "Sausage and a slice of cheese on a toasted muffin."},
    {232, "Bacon and Egg Muffin", "Crispy bacon and a fried egg on a toasted muffin."},
    {364, "Donuts", "Fresh donuts served on a small plate."},
    {370, "Sprinkle Donuts", "Donuts with a shower of coloured sprinkles."},
    {366, "Sugar Donuts", "Donuts rolled in sugar."},
    {368, "Jelly Donuts", "Donuts with a spoon of jam."},
    {372, "Fudge Donuts", "Donuts under warm fudge from the topping machine."},
    {394, "Sausage Links", "Two sausage links on a plate."},
    {396, "Pancakes", "A short stack of fluffy pancakes."},
    {398, "Home Fries", "Two scoops of golden home fries."},
    {400, "Hash Browns", "Two crispy hash browns."},
    {356, "Fruity Rings", "A bowl of fruity rings with milk."},
    {358, "Corn Flakes", "A bowl of flakes with milk."},
    {360, "Oatmeal", "A warm bowl of oatmeal with milk."},
    {362, "Fruit Oatmeal", "Oatmeal topped with apples, blueberries or strawberries."},
    {340, "Orange Juice", "A tall glass of orange juice."},
    {338, "Milk", "A cold glass of milk."},
    {342, "Coffee", "A hot mug of coffee."},
    {344, "Hot Chocolate", "A mug of hot chocolate."},
    {346, "Whipped Cream Cocoa", "Hot chocolate with a swirl of whipped cream."},
    {374, "Toast", "Two slices of buttered toast."},
    {376, "Toasted Muffin", "A toasted English muffin on the side."},
    {378, "Toast and Jam", "Toast with a spoon of jam."},
    {380, "Waffles", "Two golden waffles."},
    {386, "Strawberry Waffles", "Waffles with sliced strawberries."},
    {384, "Blueberry Waffles", "Waffles with blueberries."},
    {382, "Apple Waffles", "Waffles with baked apples."},
    {388, "Sugar Waffles", "Waffles with a dusting of sugar."},
    {390, "Syrup Waffles", "Waffles with maple syrup."},
    {392, "Whipped Cream Waffles", "Waffles with whipped cream."},
    {208, "Chicken Sandwich", "A chicken patty on a bun."},
    {212, "Lettuce", "Crisp lettuce for your sandwiches."},
    {216, "Tomato", "Fresh tomato slices for your sandwiches."},
    {214, "Bacon", "Crispy bacon for your sandwiches."},
    {218, "BLT", "Bacon, lettuce and tomato on a bun."},
    {210, "Double Burger", "Two beef patties on one bun."},
    {220, "Double Bacon Burger", "Two patties and crispy bacon."},
    {222, "Triple Burger", "Three beef patties for the very hungry."},
    {224, "Triple Bacon Burger", "Three patties with bacon on top."},
    {244, "Cheese Salad", "Lettuce with grated cheese."},
    {246, "Green Onion Salad", "Lettuce, green onions and cheese."},
    {250, "Salad Toppings", "Bacon bits, mushrooms and green peppers for salads."},
    {316, "Nugget Tray", "Three chicken nuggets on a snack tray."},
    {318, "Big Nugget Tray", "Six chicken nuggets on a snack tray."},
    {320, "Nuggets and Celery", "Chicken nuggets with celery sticks."},
    {322, "Fun Meal", "Nuggets, fries and a drink for the kids."},
    {324, "Veggie Pack", "Carrot and celery sticks on a tray."},
    {326, "Super Fun Meal", "A bigger fun meal with a surprise."},
    {328, "Veggie Fun Meal", "A fun meal with vegetables."},
    {330, "Large Cola", "A large cup of cola."},
    {332, "Large Orange Soda", "A large cup of orange soda."},
    {334, "Large Lemon-Lime Soda", "A large cup of lemon-lime soda."},
    {336, "Soda Flavours", "Orange and lemon-lime soda beside the cola."},
    {348, "Large Fries", "A large pack of fries."},
    {350, "Large Onion Rings", "A large pack of onion rings."},
    {352, "Large Curly Fries", "A large pack of curly fries."},
    {354, "Side Choices", "Onion rings and curly fries beside the fries."},
    {408, "Large Vanilla Sundae", "A tall vanilla sundae."},
    {410, "Large Chocolate Sundae", "A tall chocolate sundae."},
    {412, "Large Strawberry Sundae", "A tall strawberry sundae."},
    {414, "Cherry on Top", "A cherry for your sundaes."},
    {416, "Hot Fudge Topping", "Warm fudge for your sundaes."},
    {418, "Sprinkles Topping", "Sprinkles for your sundaes."},
    {420, "Milkshakes", "Vanilla, chocolate and strawberry shakes."},
    {422, "Cola Float", "Vanilla ice cream in cola."},
    {424, "Ketchup", "Ketchup for burgers and fries."},
    {426, "Mustard", "Mustard for burgers."},
    {428, "Ranch Dressing", "Ranch dressing for salads."},
    {310, "Lasagna", "A hot square of lasagna."},
    {278, "Bread Basket", "Cornbread, rolls and split-top rolls on the side."},
    {312, "Chicken Strips", "Three crispy chicken strips."},
    {314, "Shrimp", "Three golden fried shrimp."},
    {234, "Garden Salad", "A bowl of fresh lettuce."},
    {236, "Tomato Salad", "Lettuce with tomato."},
    {248, "Deluxe Salad", "Onions, olives and croutons on your salads."},
    {268, "Cakes and Pies", "Cheesecake, cherry pie and chocolate cake."},
    {270, "More Desserts", "Carrot cake, apple pie and strawberry cake."},
    {274, "Blueberry Cheesecake", "Cheesecake topped with blueberries."},
    {272, "Strawberry Cheesecake", "Cheesecake topped with strawberries."},
    {276, "Chocolate Cake Deluxe", "Chocolate cake with whipped cream."},
    {406, "Tomato Soup", "A bowl of tomato soup."},
    {402, "Chicken Soup", "A bowl of chicken soup."},
    {404, "Potato Soup", "A bowl of creamy potato soup."},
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
    {292, "Steak and Gravy", "Steak with mashed potatoes and gravy."},
    {294, "Pasta Marinara", "Pasta with tomato sauce."},
    {296, "Cheese Pasta", "Pasta with melted cheese."},
    {300, "Peas", "A side of boiled peas."},
    {298, "Carrots", "A side of boiled carrots."},
    {302, "Mashed Potatoes", "A side of mashed potatoes."},
    {304, "Baked Potato", "A baked potato."},
    {306, "Peas and Carrots", "Peas and carrots together."},
    {308, "Loaded Potato", "A baked potato with cheese, bacon bits and green onions."},
    {432, "Longer Patience", "Customers wait a little longer before they leave."},
    {434, "Faster Kitchen", "Everything cooks a little faster."},
    {436, "Tip Jar", "A bigger tip meter for bigger tips."},
    {438, "Cookie Power-up", "Cookies on the conveyor calm a customer down."},
    {440, "Speed Power-up", "Speed up every machine for a while."},
    {442, "Happy Power-up", "Makes every customer happy at once."},
    {444, "Money Power-up", "Doubles the money of the next order."},
    {446, "Close Seat Power-up", "Closes a seat for a short break."},
    {448, "Happy Gas Power-up", "A cloud that keeps the whole counter smiling."},
};

// The kinds of customer in kind order: name and two lines of introduction.
const char* const CustomerTexts[][3] = {
    {"Alien", "Came a long way for a burger.", "Orders fast and tips in any currency."},
    {"Business Woman", "Always on a tight schedule.", "Serve her quickly and she tips well."},
    {"Business Man", "Lunch between two meetings.", "Hates to wait, loves a double burger."},
    {"Clown", "Brings the circus to the counter.", "Patient, but likes a colourful plate."},
    {"Cowboy", "Rode in from the ranch.", "Hungry enough for a big order."},
    {"Cowgirl", "Fresh from the rodeo.", "Likes her coffee strong."},
    {"Hippy", "Takes life easy.", "Waits a long time without a frown."},
    {"Mom and Kid", "Two orders, one seat.", "Keep the little one happy too."},
    {"Punk", "Loud jacket, quick temper.", "Do not keep him waiting."},
    {"Regular", "Your everyday customer.", "Fair, friendly and hungry."},
    {"School Girls", "Fresh out of class.", "They share a seat and a big order."},
    {"Softball Player", "Straight from the game.", "Orders big after a win."},
    {"Sports Fan", "Wears the team colours.", "Cheers loudly for a fast meal."},
    {"Sumo", "A champion appetite.", "Orders more than anybody."},
    {"Surfer", "Waiting for the next wave.", "Relaxed, but never forgets an order."},
    {"Old Chap", "Has been coming here for years.", "Patient and polite, tips generously."},
    {"Mimic", "Orders what the neighbour has.", "Watch the seat beside him."},
    {"Skater", "Rolls in at full speed.", "Wants it now."},
    {"Chatterbox", "Talks the whole time.", "Annoys the customers nearby."},
    {"Ninja", "You never see him come in.", "Leaves just as quietly."},
    {"Doggy Bag", "Takes the food home.", "Pack the order to go."},
};

// Score titles of the normal and the expert table, lowest first, with their thresholds.
struct ScoreTitle {
    const char* title;
    int32_t score;
};

const ScoreTitle NormalScoreTitles[] = {
    {"Dish Washer", 0},           {"Bus Boy", 2000},           {"Table Wiper", 5000},
    {"Napkin Folder", 9000},      {"Water Pourer", 14000},     {"Counter Hand", 20000},
    {"Toast Maker", 27000},       {"Egg Cracker", 35000},      {"Fry Cook", 44000},
    {"Burger Flipper", 54000},    {"Salad Tosser", 65000},     {"Soda Jerk", 77000},
    {"Short-Order Cook", 90000},  {"Line Cook", 105000},       {"Grill Master", 120000},
    {"Pancake Pro", 137000},      {"Sundae Artist", 155000},   {"Soup Stirrer", 175000},
    {"Pizza Tosser", 196000},     {"Prep Chef", 218000},       {"Sous Chef", 242000},
    {"Head Cook", 268000},        {"Kitchen Captain", 295000}, {"Chef", 325000},
    {"Head Chef", 357000},        {"Master Chef", 391000},     {"Diner Star", 427000},
    {"Counter Legend", 465000},   {"Restaurateur", 505000},    {"Chain Owner", 550000},
    {"Food Critic's Pick", 600000}, {"Celebrity Chef", 655000}, {"Culinary Wizard", 715000},
    {"Kitchen Hero", 780000},     {"Diner Tycoon", 850000},    {"Food Empire", 925000},
    {"Quorvane Legend", 1000000},
};

const ScoreTitle ExpertScoreTitles[] = {
    {"Expert Cook", 0},         {"Expert Chef", 100000},      {"Expert Head Chef", 250000},
    {"Expert Master Chef", 450000}, {"Grand Chef", 700000},   {"Grand Master Chef", 1000000},
    {"Kitchen Royalty", 1400000}, {"Diner Monarch", 1900000}, {"Quorvane Immortal", 2500000},
    {"Beyond Legend", 3200000}, {"The Perfect Chef", 4000000},
};

// Tips of the end-of-level screen.
const char* const TipTexts[] = {
    "Drop a dish on the trash can to start over.",
    "Cook two things at once: every machine works on its own.",
    "Customers who wait long leave fewer hearts.",
    "A flashing customer is about to leave: serve them first.",
    "Hover over a dish to see it glow before you drop it.",
    "Drinks can be poured while the toaster works.",
    "Place ingredients on the work station in any order.",
    "Power-ups ride the conveyor belt: click to use them.",
    "Seat a happy customer next to a grumpy one to calm them.",
    "Sundaes need the cup first, then the toppings.",
    "Burnt food goes in the trash.",
    "Every new menu item brings new customers.",
    "Expert levels pay more for the same order.",
    "Gold medals need fast and friendly service.",
    "Soup stays hot on the stove.",
    "The robot helpers carry dishes for you.",
    "Pizza needs dough, sauce and cheese before its toppings.",
    "Right-click to put an item back.",
    "Check the order bubble twice before you serve.",
    "Relax play lets you learn new recipes without a clock.",
    "Challenge play ends with the first lost customer.",
};

// Statistics lines: a group title alone, or an entry with the served item it counts ("type") and
// optional sums of other items ("plus", "minus").
struct StatLine {
    const char* text;
    const char* type;
};

const StatLine StatLines[] = {
    {"Drinks", nullptr},
    {"Cups of soda", "@cups"},
    {"Coffee", "Coffee"},
    {"Hot chocolate", "HotChocolate"},
    {"Glasses of milk", "MilkGlass"},
    {"Orange juice", "OJ"},
    {"Sides", nullptr},
    {"Packs of fries and rings", "@frypacks"},
    {"Bowls", "@bowls"},
    {"Toast", "Toast"},
    {"Waffles", "Waffle"},
    {"Pancakes", "Pancake"},
    {"Hash browns", "Hashbrown"},
    {"Home fries", "HomeFries"},
    {"Sausage links", "SausageLink"},
    {"Donuts", "Donut"},
    {"Lunch", nullptr},
    {"Beef patties", "BeefPatty"},
    {"Chicken patties", "ChickenPatty"},
    {"Slices of cheese", "Cheese"},
    {"Lettuce", "Lettuce"},
    {"Tomatoes", "Tomato"},
    {"Bacon", "Bacon"},
    {"Dinner", nullptr},
    {"Lasagna", "Lasagna"},
    {"Chicken strips", "ChickenStrip"},
    {"Shrimp", "Shrimp"},
    {"Grilled chicken", "ChickenGrilled"},
    {"Grilled steaks", "SteakGrilled"},
    {"Grilled salmon", "SalmonGrilled"},
    {"Baked potatoes", "PotatoBaked"},
    {"Mashed potatoes", "PotatoMashed"},
    {"Desserts", nullptr},
    {"Cheesecakes", "CheeseCake"},
    {"Cherry pies", "CherryPie"},
    {"Chocolate cakes", "ChocolateCake"},
    {"Cherries", "Cherry"},
    {"Hot fudge", "HotFudge"},
    {"Sprinkles", "Sprinkles"},
};

// Help pages in text form: "Page" keys open a page, the lines after it fill it.
const char* const HelpPages[][4] = {
    {"Customers take a seat at the counter and show their order.", "Watch their hearts: the longer they wait, the fewer they keep.", "", ""},
    {"Click a station to take an ingredient.", "Click again on another station to drop it.", "", ""},
    {"Build dishes on the work station.", "Put the parts together one at a time.", "", ""},
    {"Machines cook for you.", "Take the food out before it burns.", "", ""},
    {"Serve the dish by dropping it on the customer.", "A finished order pays with a tip.", "", ""},
    {"Power-ups arrive on the conveyor belt.", "Click one to use it at once.", "", ""},
    {"Reach the goal before the day ends.", "Earn medals for high scores.", "", ""},
};

std::string Escape(const std::string& text)
{
    std::string out;
    for (const char ch : text) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

void Set(std::vector<StringEntry>& entries, int32_t id, std::string key, std::string text)
{
    StringEntry& entry = entries[static_cast<size_t>(id)];
    entry.key = std::move(key);
    entry.text = std::move(text);
}

void AddAttribute(std::vector<StringEntry>& entries, int32_t id, std::string name, std::string value)
{
    entries[static_cast<size_t>(id)].attributes.emplace_back(std::move(name), std::move(value));
}

// Ids nothing reads by a fixed meaning still get an entry, so that every later id keeps its
// position; they carry a short kitchen saying.
const char* const Sayings[] = {
    "Order up!",
    "Hot plate coming through!",
    "Two more for the counter!",
    "Fresh from the grill!",
    "Service with a smile.",
    "Keep the coffee coming.",
    "Nobody leaves hungry.",
    "Wipe the counter, ready for more.",
};

} // namespace

std::vector<StringEntry> GameStringEntries()
{
    std::vector<StringEntry> entries(static_cast<size_t>(StringEntryCount));
    for (int32_t id = 0; id < StringEntryCount; ++id)
        Set(entries, id, "TEXT_" + std::to_string(id), Sayings[static_cast<size_t>(id) % std::size(Sayings)]);

    for (int32_t id = 148; id <= 207; ++id)
        Set(entries, id, "RECIPE_NOTE_" + std::to_string(id), "Follow the pictures from left to right.");
    for (const FixedText& fixed : FixedTexts)
        Set(entries, fixed.id, fixed.key, fixed.text);
    AddAttribute(entries, 26, "challengedx", "0");
    AddAttribute(entries, 26, "relaxdx", "0");
    AddAttribute(entries, 27, "rx", "780");
    AddAttribute(entries, 124, "space", "90");
    AddAttribute(entries, 132, "squeeze", "0");
    AddAttribute(entries, 506, "MinBoxWidth", "0");

    for (size_t kind = 0; kind < std::size(CustomerTexts); ++kind) {
        const auto id = static_cast<int32_t>(48 + 3 * kind);
        for (int32_t line = 0; line < 3; ++line)
            Set(entries, id + line, "CUSTOMER_" + std::to_string(kind) + "_" + std::to_string(line),
                CustomerTexts[kind][line]);
    }
    for (size_t tip = 0; tip < std::size(TipTexts); ++tip)
        Set(entries, static_cast<int32_t>(508 + tip), "TIP_" + std::to_string(tip), TipTexts[tip]);

    for (const MenuText& menu : MenuTexts) {
        Set(entries, menu.id, "MENU_" + std::to_string(menu.id), menu.title);
        Set(entries, menu.id + 1, "MENU_" + std::to_string(menu.id) + "_DESC", menu.description);
    }

    // Each score table ends at an entry without a "score" attribute.
    for (size_t i = 0; i < std::size(NormalScoreTitles); ++i) {
        const auto id = static_cast<int32_t>(660 + i);
        Set(entries, id, "SCORE_TITLE_" + std::to_string(i), NormalScoreTitles[i].title);
        AddAttribute(entries, id, "score", std::to_string(NormalScoreTitles[i].score));
    }
    Set(entries, 697, "SCORE_TITLE_END", "");
    for (size_t i = 0; i < std::size(ExpertScoreTitles); ++i) {
        const auto id = static_cast<int32_t>(698 + i);
        Set(entries, id, "EXPERT_TITLE_" + std::to_string(i), ExpertScoreTitles[i].title);
        AddAttribute(entries, id, "score", std::to_string(ExpertScoreTitles[i].score));
    }
    Set(entries, 709, "EXPERT_TITLE_END", "");

    for (int32_t stage = 0; stage < 8; ++stage) {
        for (int32_t level = 0; level < 15; ++level) {
            const int32_t first = 1215 + stage * 15 + level;
            const std::string place = entries[static_cast<size_t>(530 + stage)].text;
            Set(entries, first, "LEVEL_NAME_" + std::to_string(stage * 15 + level),
                place + ", day " + std::to_string(level + 1));
            Set(entries, first + 120, "LEVEL_NAME_B_" + std::to_string(stage * 15 + level),
                place + ", second visit, day " + std::to_string(level + 1));
        }
    }

    int32_t stat = 1456;
    for (const StatLine& line : StatLines) {
        Set(entries, stat, "STAT_" + std::to_string(stat), line.text);
        if (line.type != nullptr)
            AddAttribute(entries, stat, "type", line.type);
        ++stat;
    }
    // The remaining statistics ids up to 1621 are entries counting nothing yet.
    for (; stat <= 1621; ++stat) {
        Set(entries, stat, "STAT_" + std::to_string(stat), "Other dishes");
        AddAttribute(entries, stat, "type", "@none");
    }

    int32_t help = 1769;
    for (size_t page = 0; page < std::size(HelpPages); ++page) {
        Set(entries, help++, "Page" + std::to_string(page + 1), HelpPages[page][0]);
        for (size_t line = 1; line < 4 && help <= 1815; ++line)
            Set(entries, help++, "HelpLine" + std::to_string(page + 1) + "_" + std::to_string(line),
                HelpPages[page][line]);
    }
    for (; help <= 1815; ++help)
        Set(entries, help, "HelpBlank" + std::to_string(help), "");
    return entries;
}

std::string StringTableText()
{
    std::string xml = "<!-- The game's texts, by position: the n-th String is string id n. -->\n";
    for (const StringEntry& entry : GameStringEntries()) {
        xml += "<String id=\"" + Escape(entry.key) + "\"";
        for (const auto& [name, value] : entry.attributes)
            xml += " " + name + "=\"" + Escape(value) + "\"";
        xml += ">" + Escape(entry.text) + "</String>\n";
    }
    return xml;
}

const std::vector<int32_t>& CatalogTitleIds()
{
    static const std::vector<int32_t> ids = [] {
        std::vector<int32_t> list;
        for (const MenuText& menu : MenuTexts)
            list.push_back(menu.id);
        return list;
    }();
    return ids;
}

} // namespace Vorn::datagen
