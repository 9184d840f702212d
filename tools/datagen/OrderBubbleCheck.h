#pragma once

#include "tools/datagen/FoodCheck.h"

#include "game/board/Board.h"

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {
class Customer;
class Graphics;
class Item;
} // namespace Vorn

namespace Vorn::datagen {

// The frame the checks draw a seated customer's bubble in. The customer sits at a middle seat, so
// that its bubble stays where the layout puts it; the frame covers the 160 x 100 bubble (81 left of
// the seat and 45 above it) with 20 pixels at its sides, 40 above it for what rises over its edge
// and 50 below it for the patience meter.
constexpr int32_t BubbleSeatX = 320;
constexpr int32_t BubbleFrameLeft = BubbleSeatX - 81 - 20;
constexpr int32_t BubbleFrameTop = Board::SeatY - 45 - 40;
constexpr int32_t BubbleFrameWidth = 200;
constexpr int32_t BubbleFrameHeight = 190;

// A customer of the kind (a number of the customer files; -1 for the standard one) seated at the
// checks' seat of the board, ordering the items as the board queues a drawn customer, its order
// laid out. The customer holds the items themselves: the layout moves them.
RefPtr<Customer> SeatOrder(Board& board, const std::vector<RefPtr<Item>>& items, int32_t kind = -1);

// The seated customer's order bubble and its patience meter with every star, onto the bubble frame,
// as the board draws them.
void DrawSeatedOrder(Graphics& g, Customer& customer);

// What a bubble shows of each entry of the speech bubble (the dog's thought bubble is left out),
// with the meter under it: the pixels (more than half opaque) each entry draws on its own, how many
// of them the meter covers so, how many lie off the bubble's picture (none are counted when the
// bubble picture is not loaded), and how many each two entries both draw.
struct BubbleSight {
    std::vector<std::string> names;
    std::vector<int32_t> own;
    std::vector<int32_t> underMeter;
    std::vector<int32_t> outsideBubble;
    // shared[i][j] for i < j.
    std::vector<std::vector<int32_t>> shared;
};
BubbleSight SeeBubble(Customer& customer);

// Two entries of one bubble may share, the meter may cover of an entry, and an entry may draw off
// its bubble, at most this share of its pixels: the soft rims of two pictures that touch, not one
// drawn over the other.
constexpr float MostCoveredShare = 0.03f;

// One customer's order as the level data draws it, and the customer's kind number (-1: none).
struct DrawnOrder {
    int32_t kind = -1;
    std::vector<RefPtr<Item>> items;
};

// The orders one level's customers bring.
struct LevelOrders {
    // "Game.xml level 8, Diner Lunch 3".
    std::string level;
    std::vector<DrawnOrder> orders;
};

// Draws the customers of every story level of Game.xml and GameExp.xml draws times each, with the
// level's seed and others, as the board draws them at a level start under the level's meal, but
// with every item of the meal ordered from the first level on: the orders of every player's menu
// and progress are among them or their parts. The lessons' scripted customers follow, each as a
// level of its own ("the lessons' customer 3"). Needs the item globals. False with the readers' message when a file does
// not load.
bool ReadLevelOrders(const std::string& dataFolder, int32_t draws, std::vector<LevelOrders>& levels, std::string& error);

// An item drawn alone in a customer's speech bubble, where the bubble puts it, with the bubble
// itself left out (transparent): what a player sees of it and compares.
struct BubbleLook {
    std::string name;
    std::vector<uint32_t> pixels;
};
BubbleLook LookInBubble(Board& board, Item& item);

// The share (0..1) of what either look shows that tells the two apart, their rows paired in order
// (StackedDifference): a layer one holds and the other lacks, not how much higher the layers
// over it stand.
float BubbleDifference(const BubbleLook& a, const BubbleLook& b);

// Two items one level orders differ in at least this share of what their bubbles show. Measured
// with the rows paired, one topping, side or layer of its own on the same plate or bun differs in
// a sixth or more; a slice of cheese drawn as a 3-pixel line under a burger's bun differs in about
// a seventh and must not pass.
constexpr float LeastBubbleDifference = 0.15f;

// The faults of the levels' order bubbles: entries of one bubble that share more than
// MostCoveredShare of one of them, that the patience meter covers so, or that draw so much off
// their bubble, in the orders drawn and in
// every order of two or more of their entries (a player's menu leaves some out); and two items one
// level orders that differ less than LeastBubbleDifference. One message per order or pair, naming
// the first level. With a sheet path, the bubbles of the faults and of the first levels' orders are
// written there for people to look at.
std::vector<std::string> CheckOrderBubbles(const std::vector<LevelOrders>& levels, const std::string& sheetPath = "");

} // namespace Vorn::datagen
