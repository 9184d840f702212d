#pragma once

#include "game/items/drawing/GameDrawing.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::test {

// A picture file of the data set as a memory image; null when it does not load.
inline std::unique_ptr<MemoryImage> LoadDataPicture(const std::string& path)
{
    ImageLoadRequest request(path, false);
    std::unique_ptr<ImageLib::Image> loaded(ImageLib::LoadPNG(path, request));
    if (loaded == nullptr || loaded->GetBits() == nullptr)
        return nullptr;
    auto picture = std::make_unique<MemoryImage>();
    ResizeMemoryImage(*picture, loaded->width, loaded->height);
    std::memcpy(picture->GetBits(), loaded->GetBits(),
                sizeof(uint32_t) * static_cast<size_t>(loaded->width) * static_cast<size_t>(loaded->height));
    return picture;
}

// The game's pictures by resource name, as the manifest places them, installed for the scope's
// life; a picture that does not load stays out.
class GamePictures {
public:
    GamePictures(const std::string& dataFolder, const std::vector<std::string>& names)
    {
        std::ifstream file(dataFolder + "properties/resources.xml");
        std::stringstream text;
        text << file.rdbuf();
        const std::string manifest = text.str();
        for (const std::string& name : names) {
            const std::regex entry("<Image id=\"" + name + "\" path=\"([^\"]+)\"( rows=\"([0-9]+)\")?( cols=\"([0-9]+)\")?");
            std::smatch match;
            if (!std::regex_search(manifest, match, entry))
                continue;
            std::unique_ptr<MemoryImage> picture = LoadDataPicture(dataFolder + match[1].str());
            if (picture == nullptr)
                continue;
            if (match[3].matched)
                picture->rows = std::stoi(match[3].str());
            if (match[5].matched)
                picture->columns = std::stoi(match[5].str());
            const ResourceId id = GetResourceIdByName(name);
            SetResourceGlobal(id, picture.get());
            installed.emplace_back(id, std::move(picture));
        }
    }
    ~GamePictures()
    {
        for (const auto& [id, picture] : installed)
            ClearResourceGlobal(id);
        FreeGreyImageCache();
    }
    GamePictures(const GamePictures&) = delete;
    GamePictures& operator=(const GamePictures&) = delete;

    size_t Count() const { return installed.size(); }

private:
    std::vector<std::pair<ResourceId, std::unique_ptr<MemoryImage>>> installed;
};

// Every picture the data set's manifest names, in its order.
inline std::vector<std::string> ManifestPictureNames(const std::string& dataFolder)
{
    std::ifstream file(dataFolder + "properties/resources.xml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string manifest = text.str();
    std::vector<std::string> names;
    const std::regex entry("<Image id=\"(IMAGE_[A-Za-z0-9_]+)\"");
    for (auto it = std::sregex_iterator(manifest.begin(), manifest.end(), entry); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1].str());
    return names;
}

} // namespace Vorn::test
