#pragma once

#include "tools/calibrate/LevelPlay.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Vorn {
class Board;
class Item;
} // namespace Vorn

namespace Vorn::calibrate {

// What a player must know to make an item in the board's kitchen, as the steps of its making:
// what it takes from the belt, a dish class's name ("Sandwich": a dish of that class put
// together from its parts), and per machine kind the step it does: "fill" (a container or dish
// put into a machine that fills it: taps, fryers, soups, ice cream), "mix" (the shake mixer),
// "pour" (a topping or sauce machine), "toast", "oven", "pot". A dish's part that the belt
// brings, or that a machine makes from what the belt brings, is "belt <type>" of that: a player
// looks for a part on the belt only after seeing it in a dish. The container a machine fills for
// a drink or a side alone is "belt". A part no machine of the kitchen makes and the belt does not
// bring is a step of its own, "make <type>".
std::set<std::string> StepsToMake(Board& board, Item& item);

// Plays the story from its first level as a new player with the playground's menu choices, who
// sees everything the game shows before and in a level: the item chooser's card of the item
// chosen for the level, with the picture of its finished dish; from the fifth level on that
// item's recipe page, where it has one; and the lesson the level starts, played to its end by a
// pupil who does what the bubbles ask. A step is shown by a lesson when the pupil served by hand a
// dish made with it, by a recipe page when the page's dish is made with it, and by a card when it
// puts the card's dish together from parts the belt brings (a picture shows no machine at work).
// For each story level (index below levels) every order of its queue must be made with steps
// shown on this level or before. One line per dish kind a level orders with a step not yet
// shown, naming the level, the kind and the steps. Lessons are switched off again at the end.
std::vector<std::string> FindDishesOrderedBeforeShown(LevelPlayground& playground, int32_t levels);

// The story levels (index below levels) that order the dish the player chose before them fewer
// than three times, played with the playground's menu choices: the chooser shows the dish so that
// the level brings it. One line per level, naming the level, the dish and its count.
std::vector<std::string> FindChosenDishesSeldomOrdered(LevelPlayground& playground, int32_t levels);

} // namespace Vorn::calibrate
