/*
 * Builds the recipes that say how a picture is made, and finds one by its name. Single and Strip
 * join a drawing function to a size and a cel grid; FindImageRecipe asks the families in turn and
 * stops at the first that answers. ItemTypeText puts an item type into words and falls back to its
 * number.
 */
#include "tools/datagen/Catalog.h"

#include "game/items/core/ItemTypes.h"

#include <utility>

namespace Vorn::datagen {

ImageRecipe Single(int32_t width, int32_t height, std::string folder, std::function<void(Canvas&)> draw,
                   uint32_t checks)
{
    ImageRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.folder = std::move(folder);
    recipe.checks = checks;
    // A one-cel picture has no use for the cel index, so the wrapper drops it.
    recipe.draw = [whole = std::move(draw)](Canvas& canvas, int32_t) { whole(canvas); };
    return recipe;
}

ImageRecipe Strip(int32_t celWidth, int32_t celHeight, int32_t count, bool column, std::string folder,
                  std::function<void(Canvas&, int32_t)> draw, uint32_t checks)
{
    ImageRecipe recipe;
    // Five cels of 40 x 30 give 40 x 150 as a column and 200 x 30 as a row.
    recipe.rows = column ? count : 1;
    recipe.cols = column ? 1 : count;
    recipe.width = celWidth * recipe.cols;
    recipe.height = celHeight * recipe.rows;
    recipe.folder = std::move(folder);
    recipe.checks = checks;
    recipe.draw = std::move(draw);
    return recipe;
}

bool FindImageRecipe(const std::string& name, ImageRecipe& recipe)
{
    using Finder = bool (*)(const std::string&, ImageRecipe&);
    // The order counts if two families answer for one name: the earlier one wins.
    static constexpr Finder Families[] = {
        FindUiRecipe,      FindIconRecipe,   FindFoodPartRecipe, FindFoodRecipe, FindKitchenRecipe,
        FindAnimationRecipe, FindPeopleRecipe, FindSceneRecipe,   FindMapRecipe,
        FindHelpRecipe,
    };
    for (const Finder family : Families) {
        if (family(name, recipe))
            return true;
    }
    return false;
}

std::string ItemTypeText(int32_t type)
{
    if (type == ItemType::Robot)
        return "the robot";
    if (type == ItemType::Sampler)
        return "the sample tray";
    for (const ItemTypeName& entry : ItemTypeNames) {
        if (entry.type == type)
            return entry.name;
    }
    return "type " + std::to_string(type);
}

} // namespace Vorn::datagen
