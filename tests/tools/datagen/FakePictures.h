#pragma once

#include "game/items/drawing/GameState.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::datagen {

// A picture of the size, opaque inside the block and clear elsewhere; an animated one is that
// many such cels in one column.
struct FakePicture {
    std::string name;
    int32_t width;
    int32_t height;
    // The opaque block.
    int32_t left;
    int32_t top;
    int32_t blockWidth;
    int32_t blockHeight;
    int32_t cels = 1;
};

// Installs the pictures as the game's pictures of their names for the scope's life, each in a grey
// of its own; every other picture stays unset and draws nothing.
class FakePictures {
public:
    explicit FakePictures(const std::vector<FakePicture>& pictures)
    {
        for (const FakePicture& fake : pictures) {
            const ResourceId id = GetResourceIdByName(fake.name);
            EXPECT_TRUE(IsResourceId(id)) << fake.name;
            if (!IsResourceId(id))
                continue;
            auto picture = std::make_unique<MemoryImage>();
            picture->Create(fake.width, fake.height * fake.cels);
            picture->rows = fake.cels;
            uint32_t* bits = picture->GetBits();
            for (int32_t y = 0; y < fake.height * fake.cels; ++y) {
                const int32_t celY = y % fake.height;
                for (int32_t x = 0; x < fake.width; ++x) {
                    const bool inside = x >= fake.left && x < fake.left + fake.blockWidth && celY >= fake.top &&
                                        celY < fake.top + fake.blockHeight;
                    bits[y * picture->GetBitsWidth() + x] = inside ? Grey(id) : 0u;
                }
            }
            picture->BitsChanged();
            SetResourceGlobal(id, picture.get());
            installed.emplace_back(id, std::move(picture));
        }
    }
    ~FakePictures()
    {
        for (const auto& [id, picture] : installed)
            ClearResourceGlobal(id);
        FreeGreyImageCache();
    }
    FakePictures(const FakePictures&) = delete;
    FakePictures& operator=(const FakePictures&) = delete;

private:
    static uint32_t Grey(ResourceId id)
    {
        const uint32_t level = 64u + static_cast<uint32_t>(id) * 37u % 160u;
        return 0xFF000000u | level << 16 | level << 8 | level;
    }

    std::vector<std::pair<ResourceId, std::unique_ptr<MemoryImage>>> installed;
};

} // namespace Vorn::datagen
