// The story dialog's buttons, the hint banners and the kitchen lessons: the dialogs that open and
// close each lesson and the speech bubbles of its steps with their places on the board. A
// lesson with two variants (steak or chicken, waffles or toast) keeps the first variant's words
// under the step's key and the second's in the entry right after it, keyed "<key>_alt1".

#include "tools/datagen/StringTable.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace Vorn::datagen {

namespace {

const FixedString FixedTexts[] = {
    {1634, "STORY_CONTINUE", "Continue"},
    {1635, "STORY_NEXT", "Next"},
    {1636, "STORY_TITLE", "The Story So Far"},
    {1637, "STORY_SKIP", "Skip the story"},
    // Banners the robot flies across the board.
    {1639, "HINT_HELP", "Stuck? Press Menu, then Help!"},
    {1640, "HINT_CHATTERBOX", "A chatterbox is coming: keep a shirt ready!"},
    {1641, "HINT_DOG", "A dog is coming: keep a biscuit ready!"},
    // Lesson dialog headers: two open a lesson, one closes it.
    {1642, "LESSON_TITLE", "Kitchen Lesson"},
    {1643, "LESSON_TITLE_MORE", "One More Thing"},
    {1644, "LESSON_DONE", "Lesson Learned!"},
    // Notes that rise over the board the first time the player meets what they explain.
    {1847, "NOTE_POWERUP_BADGE", "A power-up! Serve this item to a customer and its power works at once."},
    {1848, "NOTE_SPEED_BOLT", "Speed! The machines with a bolt work fast for a while."},
};

// Where every bubble stands: on the floor below the belt, left of the trash can and the work
// station, above the customers' order bubbles. The hand works at the belt, the machines, the work station, the tip
// meter and the customers, so what it carries never covers the words, and the words stay in one
// place from step to step. Inside the board above its bottom strip.
StringAttributes Layout(bool rightClick)
{
    StringAttributes attributes = {{"x", "160"}, {"y", "235"}, {"width", "310"}};
    // The right mouse button, blinking just below the bubble's right end, clear of the panel of a
    // bubble of two lines.
    if (rightClick) {
        attributes.push_back({"rx", "8"});
        attributes.push_back({"ry", "58"});
    }
    return attributes;
}

const FixedString Dialogs[] = {
    {1648, "LESSON_BASICS",
     "Welcome to your first day! Customers sit at the counter and show their order in a bubble. Everything "
     "you need comes along the conveyor belt. The lesson's guests pay nothing; the day's customers come after it."},
    {1655, "LESSON_BASICS_MORE",
     "The work station holds a dish for you while you fetch the next part, and the belt takes things back "
     "too."},
    {1662, "LESSON_BASICS_DONE",
     "Well done! Pick up, put together, serve, and throw away what nobody wants: that is the whole job. "
     "Here come the day's customers, and they pay!"},
    {1663, "LESSON_MACHINE",
     "This restaurant has a new machine. Put an empty container in it and the machine fills it for you."},
    {1684, "LESSON_MACHINE_DONE",
     "Great! Machines work on their own while you build the burgers. Keep them busy! Each meal has a kitchen "
     "of its own: what you add for lunch is there at every lunch, not at breakfast or dinner."},
    {1750, "LESSON_BURGER",
     "Lunch means burgers. A burger is built from the bottom up: the bottom bun first, then the patty and "
     "whatever else the order shows, and the top bun last."},
    {1685, "LESSON_GRILL",
     "Dinner has a kitchen of its own: lunch's machines stay in the lunch kitchen. This kitchen has an oven. "
     "Raw meat goes in, and out comes a hot dinner."},
    {1702, "LESSON_GRILL_DONE",
     "Well done! Grilled food goes on a plate before you serve it, and extra food goes in the trash."},
    {1703, "LESSON_TOASTER", "This kitchen has a toaster. It makes toast and bakes waffles."},
    // Both variants close with this dialog (the next id is another lesson's), so it names no bread.
    {1728, "LESSON_TOASTER_DONE",
     "You have mastered the toaster! Serve what comes out of it as each order shows it: on a plate only when the order "
     "shows one."},
    {1729, "LESSON_READY_MADE", "Cheeseburgers today! They come along the belt ready to serve."},
    {1733, "LESSON_READY_MADE_DONE", "Well done! A dish fits every customer who ordered it, whoever it was made for."},
    {1734, "LESSON_TIP_METER",
     "See the tip meter on the left? Tips fill it up, and a full meter wakes up the robot."},
    {1737, "LESSON_TIP_METER_DONE",
     "The robot is a great help on a busy day. Keep the tips coming to fill the meter again."},
    {1738, "LESSON_TIP_METER_UPGRADE",
     "Your tip meter has been upgraded! When it is full, click its button and the robot brings every customer "
     "one missing item."},
    {1741, "LESSON_TIP_METER_UPGRADE_DONE", "Well done! Save the full meter for the moment the counter is packed."},
    {1742, "LESSON_SAMPLES",
     "The sample tray holds treats. A treat makes a waiting customer a little more patient."},
    {1749, "LESSON_SAMPLES_DONE",
     "Treats are few, so save them for customers who are about to leave."},
    // The notes on machines no lesson teaches, where one first stands in a kitchen.
    {1846, "LESSON_NOTE_TITLE", "A New Machine"},
    {1843, "LESSON_NOTE_FRYER",
     "This kitchen has a new fryer. Put an empty fry carton from the belt in it, and the fryer fills it for you. "
     "Take the carton out when it is full and serve it."},
    {1844, "LESSON_NOTE_SOUP",
     "This kitchen has a soup machine. Put an empty bowl from the belt in it, and the machine fills it with hot "
     "soup. Take the bowl out when it is full and serve it."},
    {1845, "LESSON_NOTE_JUICE",
     "This kitchen has an orange juice tap. Put an empty glass from the belt in it, and the tap fills it with "
     "juice. Take the glass out when it is full and serve it."},
};

// One step's bubble; alt is the second variant's text, or null when both variants read the same.
struct Step {
    int32_t id;
    const char* key;
    const char* text;
    const char* alt;
};

const Step Steps[] = {
    // The basics: a breakfast plate put together on the belt.
    {1649, "LESSON_BASICS_S2", "Here comes a plate on the belt. Click it to pick it up.", nullptr},
    {1650, "LESSON_BASICS_S3", "Now click the fried egg on the belt to add it to your plate.", nullptr},
    {1651, "LESSON_BASICS_S4", "Add the bacon and the second egg the same way.", nullptr},
    {1652, "LESSON_BASICS_S5", "Breakfast is ready! Click the customer to serve it.", nullptr},
    {1653, "LESSON_BASICS_S7", "This order comes along the belt ready to go. Pick it up.", nullptr},
    {1654, "LESSON_BASICS_S8", "A right click serves what you hold to the customer who ordered it. Try it!", nullptr},
    {1656, "LESSON_BASICS_S9", "Pick up the plate with the egg.", nullptr},
    {1657, "LESSON_BASICS_S10", "Put it on the work station.", nullptr},
    {1658, "LESSON_BASICS_S11", "Now pick it up from the work station again.", nullptr},
    {1659, "LESSON_BASICS_S12", "You can put things back on the belt, too. Drop it there.", nullptr},
    {1660, "LESSON_BASICS_S13", "Pick it up from the belt once more.", nullptr},
    {1661, "LESSON_BASICS_S14", "Nobody ordered this one. Throw it in the trash can.", nullptr},
    // A drink machine (first text of each pair) or the fryer (second).
    {1664, "LESSON_COLA_S17", "Pick up an empty cup from the belt.", nullptr},
    {1665, "LESSON_FRIES_S17", "Pick up an empty fry carton from the belt.", nullptr},
    {1666, "LESSON_COLA_S18", "Put it in the cola machine.", nullptr},
    {1667, "LESSON_FRIES_S18", "Put it in the fryer.", nullptr},
    {1668, "LESSON_COLA_S19", "When the cola is ready, take it and serve it.", nullptr},
    {1669, "LESSON_FRIES_S19", "When the fries are ready, take them and serve them.", nullptr},
    {1670, "LESSON_COLA_S20", "Two more thirsty customers! Put another cup in the cola machine.",
     nullptr},
    {1671, "LESSON_FRIES_S20", "Two more hungry customers! Put another carton in the fryer.", nullptr},
    {1672, "LESSON_COLA_S21", "Pick up the last cup from the belt.", nullptr},
    {1673, "LESSON_FRIES_S21", "Pick up the last carton from the belt.", nullptr},
    // The machine holds one container: an empty one dropped on a finished product swaps the two.
    {1674, "LESSON_COLA_S22", "The machine holds one cup. When the cola is full, click the machine with this cup to swap it for the cola.", nullptr},
    {1675, "LESSON_FRIES_S22", "The fryer holds one carton. When the fries are done, click the fryer with this carton to swap it for the fries.", nullptr},
    {1676, "LESSON_COLA_S23", "Right-click the cola in your hand to serve it at once.", nullptr},
    {1677, "LESSON_FRIES_S23", "Right-click the fries in your hand to serve them at once.", nullptr},
    // The last customer waits for this one: the words say why it is not served at once.
    {1678, "LESSON_COLA_S24",
     "When the next cola is full, take it out. The last customer can wait: first see where a finished cola waits.",
     nullptr},
    {1679, "LESSON_FRIES_S24",
     "When the next fries are done, take them out. The last customer can wait: first see where finished fries wait.",
     nullptr},
    {1680, "LESSON_COLA_S25", "A finished cola can wait in the machine until a customer needs it. Click the machine to put it back in.", nullptr},
    {1681, "LESSON_FRIES_S25", "Finished fries can wait in the fryer until a customer needs them. Click the fryer to put them back in.", nullptr},
    {1682, "LESSON_COLA_S26", "Right-click the cola in the machine to serve the last customer.", nullptr},
    {1683, "LESSON_FRIES_S26", "Right-click the fries in the fryer to serve the last customer.", nullptr},
    // The drink lesson's burger, put together on the work station.
    {1751, "LESSON_BURGER_S84", "This customer wants a burger. Start with the bottom bun: pick it up.", nullptr},
    {1752, "LESSON_BURGER_S85", "Put the bun on the work station.", nullptr},
    {1753, "LESSON_BURGER_S86",
     "Now pick up the patty and put it on the bun. The work station hands you the two together.", nullptr},
    {1754, "LESSON_BURGER_S87", "Click the top bun on the belt to finish the burger.", nullptr},
    {1755, "LESSON_BURGER_S88", "The burger is ready. Serve it!", nullptr},
    // The basics' breakfast as the hand holds it: the words name what the plate still lacks.
    {1756, "LESSON_BASICS_ONTO_PLATE", "Now click the plate on the belt to put this on it.", nullptr},
    {1757, "LESSON_BASICS_ADD_EGGS", "Add the two fried eggs the same way.", nullptr},
    {1758, "LESSON_BASICS_ADD_EGG", "Now add the second egg.", nullptr},
    {1759, "LESSON_BASICS_ADD_BACON", "Now add the bacon.", nullptr},
    // What a step says when the board refuses what the player tried: how to do it instead. A step
    // without words of its own for that puts "Not quite!" before its own (LESSON_NOT_QUITE).
    {1826, "LESSON_BASICS_S8_NO",
     "Use the right mouse button this time: right-click, and the plate in your hand goes to the customer who "
     "ordered it.", nullptr},
    {1827, "LESSON_COLA_S23_NO",
     "Use the right mouse button this time: right-click, and the cola in your hand goes to the customer who "
     "ordered it.", nullptr},
    {1828, "LESSON_FRIES_S23_NO",
     "Use the right mouse button this time: right-click, and the fries in your hand go to the customer who "
     "ordered them.", nullptr},
    {1829, "LESSON_COLA_S25_NO",
     "Hold on to this cola: click the machine to put it back in. Next you serve it straight from the machine.", nullptr},
    {1830, "LESSON_FRIES_S25_NO",
     "Hold on to these fries: click the fryer to put them back in. Next you serve them straight from the fryer.", nullptr},
    {1831, "LESSON_COLA_S26_NO", "Leave the cola in the machine: right-click it there, and it goes to the last customer.",
     nullptr},
    {1832, "LESSON_FRIES_S26_NO",
     "Leave the fries in the fryer: right-click them there, and they go to the last customer.", nullptr},
    {1833, "LESSON_GRILL_S34_NO", "Leave the steak on the belt: right-click it there, and it goes into the oven by itself.",
     "Leave the chicken on the belt: right-click it there, and it goes into the oven by itself."},
    {1835, "LESSON_TOASTER_S49_NO",
     "Leave the batter on the belt: right-click it there, and it goes into the toaster by itself.",
     "Leave the bread on the belt: right-click it there, and it goes into the toaster by itself."},
    // A plate offered to the toaster takes one finished piece a click; the two-piece orders need
    // the second click.
    {1841, "LESSON_TOASTER_S47_NO", "This order takes two waffles: click the toaster again with the plate to add the second.",
     "This order takes two slices of toast: click the toaster again with the plate to add the second."},
    {1837, "LESSON_READY_MADE_S54_NO",
     "Use the right mouse button this time: right-click, and the burger in your hand goes to the customer who "
     "ordered it.", nullptr},
    {1838, "LESSON_READY_MADE_S55_NO", "Serve these with the right mouse button too: pick up a burger, then right-click.",
     nullptr},
    {1839, "LESSON_TIP_METER_S60_NO",
     "Click the customer with the robot in your hand: it fetches and serves the whole order.", nullptr},
    {1840, "LESSON_SAMPLES_S77_NO",
     "Use the right mouse button this time: right-click, and the tray goes back on its stand by itself.", nullptr},
    // The oven: a steak, or chicken in the second variant.
    {1686, "LESSON_GRILL_S29", "Pick up the raw steak from the belt.",
     "Pick up the raw chicken from the belt."},
    {1688, "LESSON_GRILL_S30", "Put it in the oven.", nullptr},
    {1690, "LESSON_GRILL_S31", "The steak is done! Take it out of the oven.",
     "The chicken is done! Take it out of the oven."},
    {1692, "LESSON_GRILL_S32", "Click the plate on the belt to put the steak on it.",
     "Click the plate on the belt to put the chicken on it."},
    {1694, "LESSON_GRILL_S33", "Serve the steak dinner to the customer.",
     "Serve the chicken dinner to the customer."},
    {1696, "LESSON_GRILL_S34", "A right click sends food straight into its machine. Right-click this steak.",
     "A right click sends food straight into its machine. Right-click this chicken."},
    {1698, "LESSON_GRILL_S35", "When it is done, take it out of the oven.", nullptr},
    {1700, "LESSON_GRILL_S36", "Nobody ordered this steak, so throw it in the trash can.",
     "Nobody ordered this chicken, so throw it in the trash can."},
    // The toaster: waffles, or toast in the second variant.
    {1704, "LESSON_TOASTER_S39", "Pick up the waffle batter from the belt.",
     "Pick up the bread from the belt."},
    {1706, "LESSON_TOASTER_S40", "Put it in the toaster.", nullptr},
    {1708, "LESSON_TOASTER_S41", "When the waffle is ready, put it on the plate from the belt and serve it.",
     "When the toast is ready, put it on the plate from the belt and serve it."},
    {1710, "LESSON_TOASTER_S42", "This customer wants two waffles. Pick up some batter.",
     "This customer wants two slices of toast. Pick up some bread."},
    {1712, "LESSON_TOASTER_S43", "Click the second batter on the belt to carry both.",
     "Click the second slice of bread on the belt to carry both."},
    {1714, "LESSON_TOASTER_S44", "Put both in the toaster at once.", nullptr},
    {1716, "LESSON_TOASTER_S45", "Another customer! Pick up two more pieces of batter.",
     "Another customer! Pick up two more slices of bread."},
    {1718, "LESSON_TOASTER_S46", "Click the toaster to take out the finished waffles.",
     "Click the toaster to take out the finished toast."},
    {1720, "LESSON_TOASTER_S47", "Put them on a plate from the belt and serve them.", nullptr},
    {1722, "LESSON_TOASTER_S48", "Now finish the next order the same way: both waffles on one plate.",
     "Now finish the next order the same way: both slices of toast on one plate."},
    {1724, "LESSON_TOASTER_S49", "One more customer! Right-click the batter to send it into the toaster.",
     "One more customer! Right-click the bread to send it into the toaster."},
    {1726, "LESSON_TOASTER_S50", "Serve this last order on your own.", nullptr},
    // Ready-made dishes.
    {1730, "LESSON_READY_MADE_S53", "Pick up a cheeseburger from the belt.", nullptr},
    {1731, "LESSON_READY_MADE_S54", "Right-click the burger to serve it to the customer who ordered it.", nullptr},
    {1732, "LESSON_READY_MADE_S55", "Two more customers want the same. Pick up each burger and right-click to serve!", nullptr},
    // The tip meter and its robot.
    {1735, "LESSON_TIP_METER_S59", "The meter is full! Click the robot to pick it up.", nullptr},
    {1736, "LESSON_TIP_METER_S60", "Now click the customer: the robot fetches and serves the whole order!",
     nullptr},
    {1739, "LESSON_TIP_METER_UPGRADE_S64", "Click the full tip meter.", nullptr},
    {1740, "LESSON_TIP_METER_UPGRADE_S68", "The robot brought everyone one item. Finish the orders from the belt.",
     nullptr},
    // The sample tray.
    {1743, "LESSON_SAMPLES_S73", "Pick up the sample tray.", nullptr},
    {1744, "LESSON_SAMPLES_S74", "Click the waiting customer with the tray to hand out a treat.", nullptr},
    {1745, "LESSON_SAMPLES_S75", "The customer is happier already. Put the tray back.", nullptr},
    {1746, "LESSON_SAMPLES_S76", "Treats work more than once. Give the customer another one.", nullptr},
    {1747, "LESSON_SAMPLES_S77", "Right-click the tray to put it back on its stand.", nullptr},
    {1748, "LESSON_SAMPLES_S78", "Here comes the burger. Serve it!", nullptr},
};

// The bubbles that ask for a right click (the player may only serve, or send, that way): the steps'
// own, and the words that answer a refused left click.
const int32_t RightClickSteps[] = {1654, 1676, 1677, 1682, 1683, 1696, 1724, 1731, 1732, 1747,
                                   1826, 1827, 1828, 1831, 1832, 1833, 1835, 1837, 1838, 1840};

} // namespace

void AddTutorialTexts(std::vector<StringEntry>& entries)
{
    SetFixedStrings(entries, FixedTexts);
    SetFixedStrings(entries, Dialogs);
    // A template: the step's own words fill "%s1"; the bubble stands where the step's stands.
    SetStringEntry(entries, 1760, "LESSON_NOT_QUITE", "Not quite! %s1");
    for (const Step& step : Steps) {
        const bool rightClick = std::find(std::begin(RightClickSteps), std::end(RightClickSteps), step.id) != std::end(RightClickSteps);
        SetStringEntry(entries, step.id, step.key, step.text, Layout(rightClick));
        if (step.alt != nullptr)
            SetStringEntry(entries, step.id + 1, std::string(step.key) + "_alt1", step.alt, Layout(rightClick));
    }
}

} // namespace Vorn::datagen
