#pragma once

#include "game/resources/ResourceIds.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
class MemoryImage;
}

namespace Vorn::datagen {

// The food pictures the generator draws, published as the game's loaded pictures for the object's
// lifetime, for programs that play the board without the data set's pictures loaded: an item is
// hit only where its picture has pixels. Other name prefixes publish other pictures (the robot's,
// the tray's) the same way.
class FoodPictures {
public:
    explicit FoodPictures(const std::vector<std::string>& prefixes = { "IMAGE_FOOD_" });
    ~FoodPictures();
    FoodPictures(const FoodPictures&) = delete;
    FoodPictures& operator=(const FoodPictures&) = delete;

    size_t Count() const { return pictures.size(); }

private:
    std::vector<std::unique_ptr<MemoryImage>> pictures;
    std::vector<ResourceId> published;
};

} // namespace Vorn::datagen
