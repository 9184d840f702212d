#pragma once

#include "tools/datagen/ArtKit.h"

#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::test {

// The food pictures drawn by the data generator (or those of other name prefixes), published as
// the loaded pictures for a test's length: an item is hit only where its picture has pixels.
class FoodPictures {
public:
    explicit FoodPictures(std::vector<std::string> prefixes = { "IMAGE_FOOD_" })
    {
        for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id) {
            const std::string name = GetResourceNameById(id);
            datagen::ImageRecipe recipe;
            const bool named = std::any_of(prefixes.begin(), prefixes.end(),
                                           [&name](const std::string& prefix) { return name.rfind(prefix, 0) == 0; });
            if (!named || !datagen::FindImageRecipe(name, recipe))
                continue;
            auto picture = std::make_unique<MemoryImage>();
            picture->SetBits(datagen::DrawRecipe(recipe).ToArgb(), recipe.width, recipe.height);
            picture->rows = recipe.rows;
            picture->columns = recipe.cols;
            SetResourceGlobal(static_cast<ResourceId>(id), picture.get());
            published.push_back(static_cast<ResourceId>(id));
            pictures.push_back(std::move(picture));
        }
    }
    ~FoodPictures()
    {
        for (const ResourceId id : published)
            ClearResourceGlobal(id);
    }
    FoodPictures(const FoodPictures&) = delete;
    FoodPictures& operator=(const FoodPictures&) = delete;

    size_t Count() const { return pictures.size(); }

private:
    std::vector<std::unique_ptr<MemoryImage>> pictures;
    std::vector<ResourceId> published;
};

} // namespace Vorn::test
