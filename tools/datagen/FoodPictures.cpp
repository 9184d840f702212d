/*
 * Draws each resource whose name starts with a given prefix and that has a recipe, then registers
 * a raw pointer to it while the object keeps ownership.
 */
#include "tools/datagen/FoodPictures.h"

#include "tools/datagen/ArtKit.h"
#include "tools/datagen/Catalog.h"

#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <string>

namespace Vorn::datagen {

FoodPictures::FoodPictures(const std::vector<std::string>& prefixes)
{
    for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id) {
        const std::string name = GetResourceNameById(id);
        ImageRecipe recipe;
        // Searching backwards from position 0 can match only at the start; an empty prefix list
        // publishes nothing.
        const bool named = std::any_of(prefixes.begin(), prefixes.end(),
                                       [&name](const std::string& prefix) { return name.rfind(prefix, 0) == 0; });
        if (!named || !FindImageRecipe(name, recipe))
            continue;
        auto picture = std::make_unique<MemoryImage>();
        picture->SetBits(DrawRecipe(recipe).ToArgb(), recipe.width, recipe.height);
        picture->rows = recipe.rows;
        picture->columns = recipe.cols;
        // The pointer stays valid when the unique_ptr moves into the vector below.
        SetResourceGlobal(static_cast<ResourceId>(id), picture.get());
        published.push_back(static_cast<ResourceId>(id));
        pictures.push_back(std::move(picture));
    }
}

FoodPictures::~FoodPictures()
{
    // This body runs before the members are destroyed, so the pictures still exist while their
    // globals are cleared.
    for (const ResourceId id : published)
        ClearResourceGlobal(id);
}

} // namespace Vorn::datagen
