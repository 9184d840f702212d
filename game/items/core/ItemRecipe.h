#pragma once

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <vector>

namespace Vorn {

// The ingredient types of one item type, in the order the complex-item definitions list them.
class ItemRecipe : public RefCount {
public:
    explicit ItemRecipe(int32_t type);
    ~ItemRecipe() override;

    void AddIngredient(int32_t type);

    std::vector<int32_t> ingredients;
    int32_t itemType = 0;
};

} // namespace Vorn
