/*
 * Collects ingredient types in insertion order; a type added twice is kept twice.
 */
#include "game/items/core/ItemRecipe.h"

namespace Vorn {

ItemRecipe::ItemRecipe(int32_t type)
    : itemType(type)
{
}

ItemRecipe::~ItemRecipe() = default;

void ItemRecipe::AddIngredient(int32_t type)
{
    ingredients.push_back(type);
}

} // namespace Vorn
