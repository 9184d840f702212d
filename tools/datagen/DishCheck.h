#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vorn {
class ComplexItem;
class Graphics;
} // namespace Vorn

namespace Vorn::datagen {

// A dish as an order names it: the dish class's type and its parts in the order's sequence. A dish
// nobody orders is one a player holds on the way to an order.
struct DishRecipe {
    int32_t dishType = 0;
    std::vector<int32_t> parts;
    bool ordered = true;
};

// How much of one drawn part of a dish a player sees.
struct PartSight {
    int32_t type = 0;
    // Pixels the dish draws of it (alpha above half).
    int32_t own = 0;
    // Pixels of the scene that change at a glance when the part is left out.
    int32_t seen = 0;

    float Share() const { return own > 0 ? static_cast<float>(seen) / static_cast<float>(own) : 1.0f; }
};

// The share of its own pixels each drawn part keeps in sight, wherever the dish is drawn: enough
// to tell the part at a glance, by its colour and the edge of its shape, not merely by its
// outline. A part under a neighbour keeps its band; one of two copies keeps half of itself.
constexpr float LeastSeenShare = 0.4f;

// Draws a scene that shows the dish, into a frame of the size given to SeeParts.
using DishScene = std::function<void(Graphics&)>;

// The frame's pixels (ARGB, row by row) after the scene is drawn into a clear frame of the size.
std::vector<uint32_t> RenderScene(int32_t width, int32_t height, const DishScene& scene);

// Two pixels a player tells apart at a glance: composited on black, their lightness or colour
// differ by more than a tenth.
bool ClearlyDiffers(uint32_t a, uint32_t b);

// A scene as drawn, for the sheets people look at.
struct Shot {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

// One row of a sheet: a label and its shots, wrapped at the sheet's width.
struct SheetRow {
    std::string label;
    std::vector<Shot> shots;
};

// The rows on a light ground as a PNG; false when the file cannot be written.
bool WriteSheet(const std::vector<SheetRow>& rows, const std::string& path);

// Each drawn part of the dish (display type other than 153), in the order of its children, as the
// scene shows it: the scene is drawn whole and once without each part, and a pixel is seen where
// the two differ clearly in lightness or colour. A piece the dish adds to a part by itself (a
// tray's front, a dip's cup) is seen with that part. Needs the parts' pictures loaded. The whole
// scene's pixels go to shot when one is given.
std::vector<PartSight> SeeParts(ComplexItem& dish, int32_t width, int32_t height, const DishScene& scene,
                                std::vector<uint32_t>* shot = nullptr);

// The faults of the dishes, drawn with the loaded pictures and the installed item coordinates: a
// part that keeps less than LeastSeenShare in sight in the hand while a player builds the dish
// part by part (in every order the combiner takes, each state of the dish once), and, of an
// ordered dish, in the dish with one more of any of its parts, or in the order bubble of a
// customer who orders it, its patience meter over it. With a sheet path, a picture of every dish
// as the order makes it, with one more of each part and in its bubble, one dish a row, is written
// there for people to look at.
std::vector<std::string> CheckDishes(const std::vector<DishRecipe>& dishes, const std::string& sheetPath = "");

// Every dish the level data of the folder orders: the dish orders in the customer trees of every
// level of Game.xml and GameExp.xml, read under every meal, and the named dishes of
// ComplexItems.xml, each recipe once. False with the readers' message when a file does not load.
bool ReadOrderedDishes(const std::string& dataFolder, std::vector<DishRecipe>& dishes, std::string& error);

// Two of the raw food a machine makes an ordered type from, held together as a dish (two slices of
// bread for the toaster), for each ordered type whose raw food combines so; each dish once, not
// ordered. Needs the combiner.
std::vector<DishRecipe> HeldRawPairs(const std::vector<int32_t>& orderedTypes);

// ReadOrderedDishes and CheckDishes, with the raw pairs held on the way to every type the levels
// order (HeldRawPairs), and the order bubbles of every level (CheckOrderBubbles), with the
// folder's item coordinates installed for the check; the food, bubble and customer pictures must
// be loaded. With a sheet folder, the sheets go there as dishes.png and order-bubbles.png, and the
// dishes new players took for one another, side by side in their bubbles, as look-alikes.png.
std::vector<std::string> CheckOrderedDishes(const std::string& dataFolder, const std::string& sheetFolder = "");

} // namespace Vorn::datagen
