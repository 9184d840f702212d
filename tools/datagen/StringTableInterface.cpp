// The texts of the game's buttons, screens and dialogs, the customer introductions, the
// end-of-level tips and the two tables of score titles.

#include "tools/datagen/StringTable.h"

#include <cstddef>
#include <iterator>
#include <string>

namespace Vorn::datagen {

namespace {

// Fills one shared vector of string entries from constant tables, giving each entry an id, a key,
// a text and sometimes attributes. AddInterfaceTexts writes this table first, then single entries
// that need layout attributes, then blocks whose ids are a start id plus the row's position. Those
// blocks lie in gaps of this table: customers at 48 to 110, tips at 508 to 529, restaurants at 530
// to 537, score titles with their end markers at 660 to 709. A row added here must stay out of
// these gaps, and a block must not outgrow its gap.
const FixedString FixedTexts[] = {
    // Dialog buttons and formats.
    {0, "BUTTON_OK", "OK"},
    {1, "BUTTON_CANCEL", "Cancel"},
    {2, "BUTTON_YES", "Yes"},
    {3, "BUTTON_NO", "No"},
    {4, "BUTTON_MORE", "More"},
    {5, "BUTTON_BACK_PAGE", "Back"},
    {6, "MONEY", "$%s1"},
    {7, "MONEY_NEGATIVE", "-$%s1"},
    {8, "TIP", "+%s1 tip"},
    {10, "THOUSANDS_SEPARATOR", ","},
    {11, "BUTTON_ARROW_BACK", "Back"},
    {12, "BUTTON_ARROW_NEXT", "Next"},
    {13, "BUTTON_MENU", "Menu"},
    // The meals of Relax play; the fourth changes the meal every round.
    {14, "RELAX_MEAL_BREAKFAST", "Breakfast"},
    {15, "RELAX_MEAL_LUNCH", "Lunch"},
    {16, "RELAX_MEAL_DINNER", "Dinner"},
    {17, "RELAX_MEAL_ROTATE", "Meals in turn"},
    // Message texts the framework shows around the display settings.
    {18, "HARDWARE_ACCEL_NOT_WORKING",
     "3D acceleration may not have worked properly during this session.\n"
     "If the pictures looked wrong, it is better switched off.\n"
     "Keep 3D acceleration switched on?"},
    {19, "HARDWARE_ACCEL_CONFIRMATION", "3D Acceleration"},
    {20, "HARDWARE_ACCEL_SWITCHED_ON",
     "3D acceleration was switched on during this session.\n"
     "If the game ran slower than before, it is better switched off.\n"
     "Keep 3D acceleration switched on?"},
    {21, "FATAL_ERROR", "Quorvane 2 Error"},
    {22, "PLEASE_SET_COLOR_DEPTH", "Please set your desktop to 16-bit or 32-bit colour to play in a window."},
    {23, "LOADING", "Loading..."},
    // The board's top bar.
    {24, "HUD_GOAL_REACHED", "Goal!"},
    {25, "HUD_MENU", "Menu"},
    {28, "HUD_LEVEL", "Level"},
    {30, "HUD_MONEY_RELAX", "$"},
    {31, "HUD_MONEY", "$"},
    {32, "STILL_BACKGROUND_OFF", "Moving sky"},
    {33, "STILL_BACKGROUND_ON", "Still sky"},
    // Mood words above a served customer, one to five hearts.
    {34, "MOOD_1", "Unhappy"},
    {35, "MOOD_2", "So-so"},
    {36, "MOOD_3", "Good"},
    {37, "MOOD_4", "Great!"},
    {38, "MOOD_5", "Perfect!"},
    // The customer introduction: header, footer, labels and closing lines.
    {39, "NEW_CUSTOMER", "A New Customer!"},
    {40, "NEW_CUSTOMER_OK", "Nice to meet you"},
    {41, "NEW_CUSTOMER_HABITS", "Habits:"},
    {42, "NEW_CUSTOMER_HINT", "Hint:"},
    {43, "NEW_CUSTOMER_CLOSING_EASY", "The perfect guest to practise on."},
    {44, "NEW_CUSTOMER_CLOSING_FAST", "Serve quickly for the biggest tip."},
    {45, "NEW_CUSTOMER_CLOSING_HAPPY", "A happy visit earns a generous tip."},
    {46, "NEW_CUSTOMER_CLOSING_BUSINESS", "Time is money: never keep him waiting."},
    {47, "NEW_CUSTOMER_CLOSING_LOUD", "Grumbles loudly when the wait gets long."},
    {111, "NEW_CUSTOMER_CLOSING_DOG", "Give the dog a biscuit and its owner will wait longer."},
    // The hall of fame.
    {112, "FAME_SIGN", "Hall of Fame"},
    {113, "FAME_HEAD_NAME", "Player"},
    {114, "FAME_HEAD_SCORE", "Score"},
    {115, "FAME_HEAD_LEVEL", "Level"},
    {116, "FAME_HEAD_RATING", "Rating"},
    {117, "FAME_HEAD_SERVED", "Served"},
    {119, "FAME_HEAD_ROUNDS", "Rounds"},
    {120, "FAME_ALL_LEVELS", "All"},
    {121, "FAME_RATING", "%s1"},
    {122, "FAME_TROPHIES_EARNED", "Trophies won: %s1 of %s2"},
    {123, "FAME_EXPERT_MARK", "Expert"},
    {125, "FAME_TAB_TROPHIES", "Trophies"},
    {126, "FAME_TAB_STORY", "Story"},
    {127, "FAME_TAB_CHALLENGE", "Challenge"},
    {129, "FAME_TAB_STATISTICS", "Statistics"},
    // Help and recipe dialogs.
    {130, "HELP_TITLE", "How to Play"},
    {131, "HELP_DONE", "Done"},
    {133, "RECIPE_TITLE", "Recipe"},
    {134, "RECIPE_BOOK_TITLE", "Recipe Book"},
    {135, "RECIPE_OK", "OK"},
    {136, "RECIPE_BACK", "Back"},
    {137, "RECIPE_CLOSE", "Close"},
    {139, "RECIPE_INDEX_TITLE", "Recipe Index, page %s1 of %s2"},
    {140, "RECIPE_TO_INDEX", "Index"},
    {141, "RECIPE_TIP_TITLE", "Kitchen Tip"},
    {142, "RECIPE_TIP_TEXT",
     "Many dishes you add to the menu come with a recipe page like this one. The recipe book in the options "
     "keeps them all: open it whenever you want to look again."},
    {143, "RECIPE_CEREAL_HEADING", "Cereal"},
    // Choosing a menu item, the begin-level and end-level screens.
    {450, "CHOOSE_TITLE", "Choose a New Menu Item"},
    {451, "CHOOSE_TEXT", "Pick one item to add to your menu."},
    {452, "BEGIN_PLAY", "Play"},
    {453, "BEGIN_MAP", "Map"},
    {454, "BEGIN_CHANGE_MENU", "Change Menu"},
    {455, "CHOOSE_DONE", "Done"},
    {456, "CHOOSE_RANDOM", "Surprise Me"},
    {457, "END_MAP", "Map"},
    {458, "END_RESTAURANTS", "Restaurants"},
    {459, "END_NEXT_LEVEL", "Next Level"},
    {460, "END_NEXT_ROUND", "Next Round"},
    {461, "END_TRY_AGAIN", "Try Again"},
    {462, "END_MAIN_MENU", "Main Menu"},
    {463, "END_CONTINUE_STORY", "Continue"},
    {464, "LEVEL_DESCRIPTION", "%s1"},
    {465, "END_TROPHY_WAITING", "You won a trophy! Click here to see it."},
    {466, "LEVEL_TITLE_1", "Level %s1"},
    {467, "LEVEL_TITLE_2", "Level %s1"},
    {468, "LEVEL_TITLE_3", "Level %s1"},
    {469, "ROUND_TITLE_1", "Round %s1"},
    {470, "ROUND_TITLE_2", "Round %s1"},
    {471, "ROUND_TITLE_3", "Round %s1"},
    {472, "ROUND_CHALLENGE_AT", "Challenge at the %s1"},
    {473, "ROUND_RELAX_AT", "Relaxing at the %s1"},
    {474, "BEST_LEVEL", "Best Score"},
    {476, "GOAL_LEVEL", "Goal"},
    {477, "TODAYS_CUSTOMERS", "Today's Customers"},
    {478, "TODAYS_CUSTOMERS_HINT", "Click a face to meet that customer."},
    {479, "CHOOSE_AGAIN_TITLE", "Choose Again?"},
    {480, "CHOOSE_AGAIN_TEXT", "You already picked a menu item for this level. A new pick replaces it, and the levels after this one start over."},
    {481, "CHOOSE_CURRENT", "Your current pick"},
    {485, "NEXT_MEDAL_BRONZE", "Bronze at %s1"},
    {486, "NEXT_MEDAL_SILVER", "Silver at %s1"},
    {487, "NEXT_MEDAL_GOLD", "Gold at %s1"},
    {488, "RESULT_GOAL_MET", "Goal Reached!"},
    {489, "RESULT_GOAL_MISSED", "Goal Missed"},
    {490, "RESULT_ROUND_WON", "Well Done!"},
    {491, "RESULT_RUN_OVER", "Run Over"},
    {492, "RESULT_TOTAL_EARNED", "Total earnings"},
    {493, "BEST_RELAX", "Best Total"},
    {494, "GOAL_RELAX", "Served"},
    {495, "BEST_CHALLENGE", "Best Run"},
    {496, "RESULT_TITLE_KEEP_GOING", "Keep cooking to earn the next title."},
    {497, "RESULT_TITLE_NEW", "You earned a new title!"},
    {498, "RESULT_TITLE", "Your title: %s1"},
    {499, "RESULT_BADGE_AT", "Badge earned at"},
    {500, "RESULT_SALES", "Sales"},
    {501, "RESULT_TIPS", "Tips"},
    {502, "RESULT_POWERUPS", "Power-ups"},
    {503, "RESULT_BONUS", "Bonus"},
    {504, "RESULT_TOTAL", "Total"},
    {505, "RESULT_LOST", "Walked out"},
    {507, "RESULT_TIP_HEADER", "Chef-bot's tip"},
    // The main menu and its notices.
    {538, "MAINMENU_CHANGE_PLAYER", "Not you? Change player"},
    {539, "MAINMENU_STORY", "Story"},
    {540, "MAINMENU_CHALLENGE", "Challenge"},
    {541, "MAINMENU_RELAX", "Relax"},
    {542, "MAINMENU_EXPERT", "Expert Campaign"},
    {543, "MAINMENU_FAME", "Hall of Fame"},
    {544, "MAINMENU_OPTIONS", "Options"},
    {545, "MAINMENU_QUIT", "Quit"},
    {549, "NOTICE_EXPERT_TITLE", "The Expert Campaign Is Open!"},
    {550, "NOTICE_MODES_TITLE", "New Ways to Play!"},
    {551, "NOTICE_CONTINUE", "Continue"},
    {552, "NOTICE_LOCKED", "Not Yet Open"},
    {553, "QUIT_BUTTON", "Quit"},
    {554, "QUIT_TITLE", "Quit Quorvane 2?"},
    {555, "QUIT_TEXT", "Do you really want to close up shop for today?"},
    {556, "LOCKED_MODES", "Finish the fifteen levels of the first restaurant to open Challenge and Relax play."},
    {557, "LOCKED_EXPERT", "Finish the story to open the expert campaign."},
    {558, "UNLOCKED_MODES",
     "You finished your first restaurant! Challenge and Relax play are now open from the main menu."},
    {559, "UNLOCKED_EXPERT_TOO", "You finished the whole story, too: the expert campaign is open as well."},
    {560, "UNLOCKED_EXPERT",
     "You finished the story! The expert campaign is now open from the main menu: the same restaurants, "
     "busier days and hungrier customers."},
    // The map.
    {561, "MAP_TOTAL", "Total %s1"},
    {562, "MAP_TITLE", "Your title: %s1"},
    {563, "MAP_NEXT_TITLE", "Next title at %s1"},
    {567, "CHOOSE_AGAIN_YES", "Choose"},
    {570, "MAP_LEVEL", "Level %s1"},
    {571, "MAP_LEVEL_NAME", "%s1"},
    {572, "MAP_BEST", "Best: %s1"},
    {574, "MAP_PLAY", "Play"},
    {575, "MAP_REPLAY", "Play Again"},
    {576, "MAP_HOVER", "Click to visit"},
    // Challenge and Relax.
    {581, "RELAX_ALL_MEALS", "All meals at once"},
    {583, "RELAX_HEAD_RESTAURANT", "Restaurant"},
    {584, "RELAX_HEAD_MEAL", "Meal"},
    {585, "CHALLENGE_TITLE", "%s1 Challenge"},
    {586, "CHALLENGE_TEXT",
     "How long can you keep up at the %s1? Every round lasts one minute and your money carries over."},
    {587, "CHALLENGE_MORE", " The run ends with the first customer who leaves unserved."},
    {588, "RELAX_TITLE", "Relax at the %s1"},
    {589, "RELAX_TEXT", "Take it easy at the %s1: nobody leaves, and twenty serves make a round."},
    {590, "RELAX_MORE", " Power-ups pay out money here."},
    {591, "RELAX_MONEY_POWERUP", "Each money power-up: %s1"},
    {592, "RELAX_ROUND", "Twenty serves finish a round."},
    {593, "MEDAL_ROW_GOLD", "Gold"},
    {594, "MEDAL_ROW_SILVER", "Silver"},
    {595, "MEDAL_ROW_BRONZE", "Bronze"},
    {596, "MEDAL_ROW_AT", "at %s1"},
    {597, "CHALLENGE_FIRST_MEDAL", "Bronze medal at %s1"},
    {598, "RELAX_MONEY_TOTAL", "Relax earnings: %s1"},
    {599, "RELAX_SERVED_TOTAL", "Customers served: %s1"},
    {600, "CHALLENGE_PLAY", "Play"},
    {602, "CHALLENGE_BEST", "Best"},
    {603, "BADGE_PANEL", "Your Badge"},
    {604, "BADGE_LABEL", "Relax Badge"},
    {605, "BADGE_NEXT", "Next badge at"},
    {606, "BADGE_ALL", "All badges won!"},
    {607, "BADGE_FORTUNE", "a fortune"},
    {610, "MEDAL_NONE", "no"},
    {611, "MEDAL_BRONZE", "Bronze"},
    {612, "MEDAL_SILVER", "Silver"},
    {613, "MEDAL_GOLD", "Gold"},
    {616, "TROPHY_STATUS_CHALLENGE", "Best so far: %s1 medal"},
    {617, "TROPHY_STATUS_RELAX", "Best so far: %s1 medal"},
    // The options dialog: the framework's fourteen texts, then the game's own controls.
    {619, "OPTIONS_MAIN_MENU", "Main Menu"},
    {620, "OPTIONS_HELP", "Help"},
    {621, "OPTIONS_CREDITS", "Credits"},
    {622, "OPTIONS_FULL_SCREEN", "Full Screen"},
    {623, "OPTIONS_3D", "3D Acceleration"},
    {624, "OPTIONS_MUSIC", "Music Volume"},
    {625, "OPTIONS_SOUND", "Sound Effects"},
    {626, "OPTIONS_NO_WINDOW_TITLE", "No Window Mode"},
    {627, "OPTIONS_NO_WINDOW_TEXT",
     "The game can only run in a window when your desktop uses 16-bit or 32-bit colour and the whole "
     "window fits on the screen."},
    {628, "OPTIONS_NO_3D_TITLE", "Not Available"},
    {629, "OPTIONS_NO_3D_TEXT",
     "3D acceleration cannot be switched on on this computer.\nThe graphics card does not offer what the "
     "game needs."},
    {630, "OPTIONS_3D_WARNING_TITLE", "Warning"},
    {631, "OPTIONS_3D_WARNING_TEXT",
     "Your graphics card may not fully support 3D acceleration.\nIf the game runs slower, switch it off "
     "again."},
    {632, "OPTIONS_RECIPE_BOOK", "Recipe Book"},
    {633, "OPTIONS_JUKEBOX", "Jukebox"},
    {634, "OPTIONS_RESTART_LEVEL", "Restart Level"},
    {635, "OPTIONS_END_RUN", "End Game"},
    {636, "OPTIONS_STRETCH", "Stretch to Wide Screen"},
    // The jukebox: header, text, one label per song (string 629 + song id 10 to 15), shuffle.
    {637, "JUKEBOX_TITLE", "Jukebox"},
    {638, "JUKEBOX_TEXT", "Tick the songs the diner plays. Press a round button to hear a song now."},
    {639, "SONG_1", "Morning Shift"},
    {640, "SONG_2", "Sizzle and Swing"},
    {641, "SONG_3", "Counter Culture"},
    {642, "SONG_4", "Blue Plate Special"},
    {643, "SONG_5", "Neon Booth"},
    {644, "SONG_6", "Last Call at the Grill"},
    {645, "JUKEBOX_SHUFFLE", "Shuffle"},
    // No player is made silently at the first start: the new-player dialog asks for a name.
    {646, "DEFAULT_PLAYER", ""},
    // The thirteen texts of the player dialogs, in the framework's order.
    {647, "PROFILE_DELETE_TITLE", "Delete Player?"},
    {648, "PROFILE_DELETE_TEXT", "Do you really want to delete %s1 and all of that player's progress?"},
    {649, "PROFILE_DELETE", "Delete"},
    {650, "PROFILE_RENAME", "Rename"},
    {651, "PROFILE_ENTER_NAME_TITLE", "Enter Your Name"},
    {652, "PROFILE_ENTER_NAME_TEXT", "Type your name to start a new player. Your progress is saved under it."},
    {653, "PROFILE_NAME_TAKEN_TITLE", "Name Taken"},
    {654, "PROFILE_NAME_TAKEN_TEXT", "Another player already uses that name."},
    {655, "PROFILE_NAME_EMPTY", "Please type a name."},
    {656, "PROFILE_RENAME_TITLE", "Rename Player"},
    {657, "PROFILE_NEW_TITLE", "New Player"},
    {658, "PROFILE_CHOOSE_TITLE", "Choose Player"},
    {659, "PROFILE_ADD", "Add New Player"},
    // The trophy dialog.
    {710, "TROPHY_DIALOG_TITLE", "Trophies"},
    {711, "TROPHY_DIALOG_OK", "Great!"},
    {712, "TROPHY_DIALOG_TITLES", "Your Title"},
    {713, "TROPHY_DIALOG_BEFORE", "Before: %s1"},
    {714, "TROPHY_DIALOG_NOW", "Now: %s1"},
    {715, "TROPHY_DIALOG_TOP", "Top title reached!"},
    {716, "TROPHY_DIALOG_SCORE", "Score: %s1"},
    {717, "TROPHY_DIALOG_NEXT", "Next title at %s1"},
    {718, "TROPHY_DIALOG_ONE", "You won a new trophy!"},
    {719, "TROPHY_DIALOG_MANY", "You won new trophies!"},
    {720, "TROPHY_DIALOG_MORE", "Keep playing to win them all."},
    // Trophy status and progress texts; a progress text is put in front of a description's
    // final full stop.
    {721, "TROPHY_STATUS_RESTAURANTS", "%s1 restaurants still below that medal"},
    {722, "TROPHY_STATUS_STAGE", "%s1 of the 15 levels done so far"},
    {723, "TROPHY_STATUS_CUSTOMER_TYPE", "%s1 %s2 served before losing a star so far"},
    {724, "TROPHY_PROGRESS_CUSTOMER_TYPE", " (%s1 so far)"},
    {725, "TROPHY_STATUS_ITEMS", "%s1 %s2 served so far"},
    {726, "TROPHY_PROGRESS_ITEMS", " (%s1 so far)"},
    {727, "TROPHY_STATUS_PERFECT", "%s1 perfect %s2 so far"},
    {728, "TROPHY_STATUS_SERVED", "%s1 %s2 served so far"},
    {729, "TROPHY_PROGRESS_SERVED", " (%s1 so far)"},
    {730, "TROPHY_STATUS_TOTAL_STORY", "Best story total: %s1"},
    {731, "TROPHY_STATUS_TOTAL_EXPERT", "Best expert total: %s1"},
    {732, "CUSTOMER_SINGULAR", "customer"},
    {733, "CUSTOMER_PLURAL", "customers"},
    {734, "LEVEL_SINGULAR", "level"},
    {735, "LEVEL_PLURAL", "levels"},
};

// The restaurants in story order, named after the buildings the map shows for them: the diner,
// the boardwalk, the saloon, the city, the circus, the sports bar, the beach hut, the pagoda.
const char* const RestaurantNames[] = {
    "Corner Diner", "Boardwalk Cafe", "Hilltop Saloon", "Downtown Deli",
    "Circus Canteen", "Stadium Bar", "Beach Hut Grill", "Star Pagoda",
};

// The kinds of customer in kind order: name, who they are, and their habits.
const char* const CustomerTexts[][3] = {
    {"Alien", "Took a wrong turn at the moon and stayed for the food.",
     "Orders anything, now and then something straight off the belt."},
    {"Business Woman", "Runs three companies between breakfast and lunch.",
     "Knows exactly what she wants before she sits down."},
    {"Business Man", "Eats between two phone calls.", "Reads the market news while he waits."},
    {"Clown", "Comes straight from the circus, shoes and all.", "Loves the kids' food and a colourful plate."},
    {"Cowboy", "Rode into town with a big appetite.", "Tips his hat to every cook in town."},
    {"Cowgirl", "Fresh from the rodeo and hungry.", "Likes her food fast and her coffee strong."},
    {"Hippy", "Peace, love and a good sandwich.", "Brings good vibes to every table."},
    {"Mom and Kid", "Two hungry mouths, one seat.", "Order a little more than most: keep both of them happy."},
    {"Punk", "Loud jacket, louder music, short fuse.", "Drums the beat on the counter while he waits."},
    {"Regular", "Your everyday customer.", "Fair, friendly and hungry."},
    {"School Girls", "Straight out of class, with lots to talk about.",
     "Share one seat and order a little more than most."},
    {"Softball Player", "Still dusty from the last inning.", "Comes with the team and orders big."},
    {"Sports Fan", "Wears the team colours on every visit.", "Orders a little more than most on game days."},
    {"Sumo Wrestler", "A champion with a champion's appetite.",
     "Orders more than anybody and is never bothered by the chatterbox."},
    {"Surfer", "Waiting for the next big wave.", "Talks about the waves while he waits."},
    {"Old Chap", "Has been coming here for fifty years.", "Orders what everybody orders, and always says thank you."},
    {"Mime", "Never says a word.", "Shows the order with big gestures: watch the bubble closely."},
    {"Skater", "Rolls in at full speed.", "Parks the board by the door and orders at once."},
    {"Chatterbox", "Talks and talks and talks.",
     "Annoys everyone nearby until you hand over a shirt from the belt."},
    {"Ninja", "You never see her come in.", "Appears without a sound and leaves just as quietly."},
    {"Dog Walker", "Never goes anywhere without the dog.", "The dog wants a biscuit of its own."},
};

// End-of-level tips; "req" says when a tip may show: empty always, "@adv" in the story modes,
// "@story" in the first campaign, "@expert" in the second, "@" and a number from that level index
// on in the first campaign, or a menu item name while that item is on the menu. "upgrade" names
// the menu item that changes the way the tip teaches: with it on the menu the results page shows
// that item's description instead.
struct TipText {
    // Condition in text form, copied unparsed into the entry's "req" attribute. An empty string
    // means that the entry gets no such attribute at all. It must not be null, because
    // AddInterfaceTexts reads its first character. A menu item is named by its key, as in
    // "MENU_380", which is the key AddMenuTexts builds for the waffles.
    const char* req;
    // The tip itself, stored as the entry's text. It may be reworded freely: the entry's id and
    // key come from the row's position, not from the wording.
    const char* text;
    // The default lets a row stop after its text, as nearly all of them do. It is an empty string
    // and not null because the loop that writes the tips looks at the first character to decide
    // whether to add the attribute.
    const char* upgrade = "";
};

// A row's position fixes both its id and its key: the row for "MENU_432" has index 8 and becomes
// entry 516 with the key TIP_8. Inserting or removing a row in the middle therefore renumbers the
// tips behind it. The 22 rows fill ids 508 to 529 exactly, and a row more would reach 530, where
// the restaurant names begin.
const TipText TipTexts[] = {
    {"", "Serve customers before their stars run down: every star still shining means a bigger tip."},
    {"@adv", "Reach the day's goal to open the next level."},
    {"@story", "Finish all fifteen levels of a restaurant to open the next one on the map."},
    {"@3", "Keep every machine busy: start the next order while another one cooks."},
    {"", "Made a mistake? Drop the dish in the trash can and start again."},
    {"MENU_380", "Waffles come out of the toaster too, so plan the toaster's turns."},
    {"", "Watch the stars under each order and serve the customer with the fewest left first."},
    {"@8", "Power-ups ride the conveyor belt. Serve one with an order to use it."},
    {"MENU_432", "When the tip meter is full, click the robot, then a customer: it serves that whole order.",
     "MENU_436"},
    {"MENU_434", "A treat from the sample tray wins back a waiting customer's patience."},
    {"@adv", "Replay a level from the map to raise its best score and rating."},
    {"MENU_258", "A pizza needs dough, sauce and cheese, then its topping, then a turn in the oven."},
    {"@32", "Give the dog a biscuit and its owner waits longer."},
    // From the first level whose orders hold more than one entry: before it every order pays the same.
    {"@4", "Bigger orders pay more, and a happy customer adds a tip on top."},
    {"MENU_292", "Gravy comes from its own machine: add it to the plate with the steak."},
    {"@85", "A chatterbox annoys everyone nearby. Hand over a shirt from the belt to quiet things down."},
    {"@expert", "Expert levels open the whole kitchen at once: plan before you cook."},
    {"", "New menu items bring new orders: pick dishes your kitchen makes fast."},
    {"MENU_420", "Shakes start at the ice-cream machine and finish in the shake mixer."},
    {"", "Free seats fill faster when orders go out quickly, so a fast kitchen earns more."},
    {"MENU_374", "Toast comes from the toaster: keep bread in it before the breakfast rush."},
    {"", "Relax play lets you practise every dish without anyone walking out."},
};

// Score titles of the normal and the expert table, lowest first, with their thresholds, spread
// over what a good player earns in each campaign.
struct ScoreTitle {
    // Shown text of the title, stored as the entry's text. The key is built from the row's index,
    // so renaming a title leaves its key as it was.
    const char* title;
    // Threshold that goes with the title. AddScoreTable turns it into decimal text for the "score"
    // attribute, so 8500 for "Fry Cook" is stored as "8500".
    int32_t score;
};

// The first threshold is 0, so a score of nothing already has a title, and each later threshold is
// higher than the one before. The 37 rows take ids 660 to 696, and the end marker takes 697. There
// is no room to grow: a 38th title would push the marker to 698, the id of the first expert title.
const ScoreTitle NormalScoreTitles[] = {
    {"Dish Washer", 0},           {"Bus Boy", 250},            {"Table Wiper", 750},
    {"Napkin Folder", 1500},      {"Water Pourer", 2750},      {"Counter Hand", 3750},
    {"Toast Maker", 5250},        {"Egg Cracker", 6750},       {"Fry Cook", 8500},
    {"Burger Flipper", 10500},    {"Salad Tosser", 12500},     {"Soda Jerk", 14750},
    {"Short-Order Cook", 17000},  {"Line Cook", 19500},        {"Grill Master", 22000},
    {"Pancake Pro", 24750},       {"Sundae Artist", 27750},    {"Soup Stirrer", 30750},
    {"Pizza Tosser", 33750},      {"Prep Chef", 37000},        {"Sous Chef", 40500},
    {"Head Cook", 44000},         {"Kitchen Captain", 47500},  {"Chef", 51250},
    {"Head Chef", 55250},         {"Master Chef", 59250},      {"Diner Star", 63250},
    {"Counter Legend", 67500},    {"Restaurateur", 71750},     {"Chain Owner", 76250},
    {"Food Critic's Pick", 80750}, {"Celebrity Chef", 85250},  {"Culinary Wizard", 90000},
    {"Kitchen Hero", 95000},      {"Diner Tycoon", 100000},    {"Food Empire", 105000},
    {"Quorvane Legend", 110000},
};

// Also starts at 0 and rises with every row. Its 11 rows take ids 698 to 708 with the end marker
// at 709, directly below TROPHY_DIALOG_TITLE at 710. One more row would move the marker onto that
// dialog text.
const ScoreTitle ExpertScoreTitles[] = {
    {"Expert Cook", 0},             {"Expert Chef", 5000},      {"Expert Head Chef", 15000},
    {"Expert Master Chef", 28000},  {"Grand Chef", 43000},      {"Grand Master Chef", 60000},
    {"Kitchen Royalty", 79000},     {"Diner Monarch", 100000},  {"Quorvane Immortal", 122000},
    {"Beyond Legend", 145000},      {"The Perfect Chef", 170000},
};

// Writes one score table as a run of consecutive ids starting at "first" and closes it with an end
// marker, so it uses count + 1 ids. The caller passes the count because the array arrives here as
// a plain pointer without its length. With a count of 0 only the marker would be written, at
// "first" itself.
void AddScoreTable(std::vector<StringEntry>& entries, int32_t first, const char* keyPrefix, const ScoreTitle* titles,
                   size_t count)
{
    // The index drives id and key together, which keeps the run free of holes. For i = 3 in the
    // normal table this gives id 663, key SCORE_TITLE_3, text "Napkin Folder" and score "1500".
    // Rows are taken in table order without sorting, so the tables themselves have to be in
    // ascending order.
    for (size_t i = 0; i < count; ++i)
        SetStringEntry(entries, first + static_cast<int32_t>(i), keyPrefix + std::to_string(i), titles[i].title,
                       {{"score", std::to_string(titles[i].score)}});
    // The table ends at the first entry without a "score" attribute.
    SetStringEntry(entries, first + static_cast<int32_t>(count), std::string(keyPrefix) + "END", "");
}

} // namespace

// Adds the interface part of the table to "entries". It has to run before AddLevelNames, which
// reads the restaurant names back from entries 530 to 537 to build names such as "Corner Diner:
// Opening Day, Breakfast". AddMenuTexts reads nothing from the vector and its ids 144 to 449 are
// not used here, so its place in the order does not matter to this function.
void AddInterfaceTexts(std::vector<StringEntry>& entries)
{
    // The rows of this table hold only id, key and text. Entries that also need attributes are
    // left out of it and written one by one below, which is why the table jumps from 25 to 28 and
    // from 505 to 507. An id should appear in one place only, either in the table or below.
    SetFixedStrings(entries, FixedTexts);

    // Language-dependent positions: the top bar's labels, the options dialog's width, the mode
    // screen's play button and sign pictures.
    SetStringEntry(entries, 26, "HUD_ROUND", "Round", {{"challengedx", "0"}, {"relaxdx", "0"}});
    // Attribute values are text even when they hold numbers, so "29" is written in quotes here
    // just as AddScoreTable converts its thresholds with std::to_string.
    SetStringEntry(entries, 27, "HUD_GOAL", "Goal", {{"rx", "29"}});
    // The customers panel is at least as wide as the service line with five stars needs left of
    // the badge (the results page's text boxes hold the label to it).
    SetStringEntry(entries, 506, "RESULT_SERVICE", "Service", {{"MinBoxWidth", "380"}});
    // The width belongs to the Relax button alone. CHALLENGE_PLAY at 600 has the same text "Play"
    // but comes from the fixed table without a width. The two are separate entries, so one can be
    // translated or sized without touching the other.
    SetStringEntry(entries, 601, "RELAX_PLAY", "Play", {{"width", "160"}});
    // The position is stored with the word because it has to suit the word's length. When the text
    // changes, for example in a translation, x needs to be looked at again.
    SetStringEntry(entries, 608, "CHALLENGE_SIGN", "Challenge", {{"x", "120"}, {"y", "6"}});
    // Shares y 6 with the Challenge sign, so both words sit at the same height value. Only x
    // differs: 174 for this shorter word against 120 for the longer one.
    SetStringEntry(entries, 609, "RELAX_SIGN", "Relax", {{"x", "174"}, {"y", "6"}});
    // The width hangs on the dialog's title entry, so it can change with the language without a
    // change to the code. Longer labels in the entries from 619 on may need a larger value here.
    SetStringEntry(entries, 618, "OPTIONS_TITLE", "Options", {{"dlgwidth", "365"}});
    // The calls need not follow the order of the ids, since each one names its own: 124 and 132
    // come after 618 here. Both fill single gaps left in the fixed table.
    SetStringEntry(entries, 124, "FAME_TROPHY_PAGE", "Page %s1 of %s2", {{"space", "150"}});
    // Same text as FAME_TROPHY_PAGE but a separate entry, because the two pages carry different
    // attributes: "space" there and "squeeze" here. Merging them would force one setting on both.
    SetStringEntry(entries, 132, "HELP_PAGE", "Page %s1 of %s2", {{"squeeze", "0"}});

    // std::size counts the rows of the two-dimensional array, not the single strings, so this runs
    // once for each of the 21 kinds. The row number is the kind number, which makes the order of
    // CustomerTexts part of the data: moving a row gives that customer other ids and keys.
    for (size_t kind = 0; kind < std::size(CustomerTexts); ++kind) {
        // Three ids per kind, starting at 48. Kind 7, "Mom and Kid", gets 48 + 21 = 69 for the
        // name, 70 for who they are and 71 for the habits. The last kind, 20, ends at 110, and 111
        // is already NEW_CUSTOMER_CLOSING_DOG, so a further kind would run into ids of the fixed
        // table.
        const auto id = static_cast<int32_t>(48 + 3 * kind);
        // Key endings in the same order as the columns of CustomerTexts. The two are matched by
        // index only, so swapping columns without swapping these would file a habit under a _WHO
        // key.
        static const char* const parts[] = {"_NAME", "_WHO", "_HABITS"};
        for (int32_t line = 0; line < 3; ++line)
            SetStringEntry(entries, id + line, "CUSTOMER_" + std::to_string(kind) + parts[line],
                           CustomerTexts[kind][line]);
    }
    // Every tip is written, whatever its condition says. Nothing is filtered at this stage, the
    // condition only travels along as an attribute.
    for (size_t tip = 0; tip < std::size(TipTexts); ++tip) {
        // Declared inside the loop so that each tip starts with an empty list. Otherwise the
        // condition of one tip could carry over to the next, and the list is given away by the
        // move at the end of each pass.
        StringAttributes attributes;
        // Tests for an empty string by its first character. Comparing the pointer with "" would
        // not be reliable, since equal string literals need not share an address. The first tip
        // has an empty condition and is therefore written without a "req" attribute, while the
        // second gets "@adv".
        if (TipTexts[tip].req[0] != '\0')
            attributes.emplace_back("req", TipTexts[tip].req);
        // Independent of the condition above: a tip can have neither attribute, one of them or
        // both. The tip meter's tip has both, with req "MENU_432" and upgrade "MENU_436".
        if (TipTexts[tip].upgrade[0] != '\0')
            attributes.emplace_back("upgrade", TipTexts[tip].upgrade);
        // The key counts from 0 like the index, so entry 508 is TIP_0 and entry 529 is TIP_21. The
        // attribute list is moved because it is not used again in this pass.
        SetStringEntry(entries, static_cast<int32_t>(508 + tip), "TIP_" + std::to_string(tip), TipTexts[tip].text,
                       std::move(attributes));
    }
    // The ids count from 530 with index 0, but the keys count from 1: "Corner Diner" is entry 530
    // with the key RESTAURANT_1, and "Star Pagoda" is entry 537 with the key RESTAURANT_8.
    // AddLevelNames relies on the same order, as it finds the name for level index 47 at 530 + 47
    // / 15 = 533.
    for (size_t i = 0; i < std::size(RestaurantNames); ++i)
        SetStringEntry(entries, static_cast<int32_t>(530 + i), "RESTAURANT_" + std::to_string(i + 1),
                       RestaurantNames[i]);
    // The fame screen's restaurant buttons are 165 pixels wide: the longest names sit tighter.
    entries[532].attributes.emplace_back("spacing", "-1");
    // The vector is indexed directly by string id, so 533 is the fourth restaurant, "Downtown
    // Deli". The attribute is tied to the position and not to the name: when RestaurantNames is
    // reordered or a name is replaced, these numbers have to be checked again.
    entries[533].attributes.emplace_back("spacing", "-1");
    // Entry 536 is the seventh name, "Beach Hut Grill", which gets a stronger value than the other
    // two. operator[] does no bounds check, so these lines must stay behind the loop that writes
    // the restaurant entries.
    entries[536].attributes.emplace_back("spacing", "-2");

    // The start id, the key prefix and the array belong together. The table has 37 titles, so this
    // call writes 660 to 697, including SCORE_TITLE_END.
    AddScoreTable(entries, 660, "SCORE_TITLE_", NormalScoreTitles, std::size(NormalScoreTitles));
    // Starts at 698, one above the end marker of the normal table. Without that marker in between,
    // a reader who walks up to the first entry without a score would carry on from the normal
    // titles into the expert ones. This call writes up to EXPERT_TITLE_END at 709.
    AddScoreTable(entries, 698, "EXPERT_TITLE_", ExpertScoreTitles, std::size(ExpertScoreTitles));
}

} // namespace Vorn::datagen
