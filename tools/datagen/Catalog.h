#pragma once

#include "tools/datagen/Canvas.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vorn::datagen {

// What the validation holds a picture to beyond loading.
enum ImageCheck : uint32_t {
    CheckNone = 0,
    // Both sides multiples of 3; the middle third repeats seamlessly.
    CheckNinePart = 1u << 0,
    // Three equal rows (normal, over, down), each a nine-part box whose middle repeats.
    CheckButtonRows = 1u << 1,
    // An even height: one state in each half.
    CheckHalves = 1u << 2,
    // Every pixel opaque.
    CheckOpaque = 1u << 3,
    // Every pixel zero.
    CheckBlank = 1u << 4,
    // White and grey only: the code tints it.
    CheckGrey = 1u << 5,
    // The four corner pixels fully transparent.
    CheckClearCorners = 1u << 6,
};

// How one picture is made: its size, its cel grid (cel n at column n mod cols, row n / cols),
// the folder below "images/" and the drawing of one cel, called with the canvas's view set to
// that cel so that (0, 0) is the cel's top-left corner.
struct ImageRecipe {
    int32_t width = 0;
    int32_t height = 0;
    int32_t rows = 1;
    int32_t cols = 1;
    std::string folder;
    uint32_t checks = CheckNone;
    std::function<void(Canvas& canvas, int32_t cel)> draw;

    int32_t CelWidth() const { return width / cols; }
    int32_t CelHeight() const { return height / rows; }
    int32_t CelCount() const { return rows * cols; }
};

// A one-cel picture.
ImageRecipe Single(int32_t width, int32_t height, std::string folder, std::function<void(Canvas&)> draw,
                   uint32_t checks = CheckNone);
// count cels of celWidth x celHeight stacked in one column (or laid in one row).
ImageRecipe Strip(int32_t celWidth, int32_t celHeight, int32_t count, bool column, std::string folder,
                  std::function<void(Canvas&, int32_t)> draw, uint32_t checks = CheckNone);

// The recipe of every image name of the resource list; false for a name no family knows, which
// the generator reports as an error.
bool FindImageRecipe(const std::string& name, ImageRecipe& recipe);

// The families, each answering for the names it draws.
bool FindUiRecipe(const std::string& name, ImageRecipe& recipe);
bool FindIconRecipe(const std::string& name, ImageRecipe& recipe);
bool FindFoodRecipe(const std::string& name, ImageRecipe& recipe);
bool FindFoodPartRecipe(const std::string& name, ImageRecipe& recipe);
bool FindKitchenRecipe(const std::string& name, ImageRecipe& recipe);
bool FindAnimationRecipe(const std::string& name, ImageRecipe& recipe);
bool FindPeopleRecipe(const std::string& name, ImageRecipe& recipe);
bool FindSceneRecipe(const std::string& name, ImageRecipe& recipe);
bool FindMapRecipe(const std::string& name, ImageRecipe& recipe);
bool FindHelpRecipe(const std::string& name, ImageRecipe& recipe);

// A picture that the level files name rather than the manifest: its file name under the
// recipe's folder.
struct DinerPicture {
    std::string name;
    ImageRecipe recipe;
};
// Each restaurant's room and its two cloud pictures.
std::vector<DinerPicture> DinerPictures();
// The item chooser's card pictures of the power-ups (ChooserIconFile), in the folder "icons".
std::vector<DinerPicture> ChooserIconPictures();

// A piece on a room's back wall that the room is known by (a chalkboard, a poster, a
// scoreboard): the kitchen's stations must leave it in sight. Its box on the board.
struct WallPiece {
    const char* name;
    float x;
    float y;
    float w;
    float h;
};
// The pieces of a restaurant's room (1 to the restaurant count), the same at every meal.
std::vector<WallPiece> RoomWallPieces(int32_t restaurant);

// An item type as the data files name it, for the checks' findings; the robot and the sample
// tray, which no data file names, by what they are.
std::string ItemTypeText(int32_t type);

} // namespace Vorn::datagen
