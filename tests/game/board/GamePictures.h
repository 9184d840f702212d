#pragma once

#include "game/items/drawing/GameDrawing.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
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

// One picture entry of the data set's manifest: its path and, when given, its cells.
struct ManifestPicture {
    std::string path;
    int32_t rows = -1;
    int32_t columns = -1;
};

// The text of the data set's manifest.
inline std::string ReadManifest(const std::string& dataFolder)
{
    std::ifstream file(dataFolder + "properties/resources.xml");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The picture entries of the manifest, <Image id="..." path="..."> with the rows and then the
// columns right after the path when present, in the manifest's order; read in one pass, since
// the data set names hundreds of pictures and a search of the whole text for each one takes long
// under the sanitizers.
inline std::vector<std::pair<std::string, ManifestPicture>> ManifestPictures(const std::string& manifest)
{
    std::vector<std::pair<std::string, ManifestPicture>> entries;
    // The quoted value of `key` at `at`, moving `at` past it; false when the text there differs.
    const auto quoted = [&manifest](size_t& at, const char* key, std::string& value) {
        const std::string opening = std::string(key) + "=\"";
        if (manifest.compare(at, opening.size(), opening) != 0)
            return false;
        const size_t close = manifest.find('"', at + opening.size());
        if (close == std::string::npos)
            return false;
        value = manifest.substr(at + opening.size(), close - at - opening.size());
        at = close + 1;
        return true;
    };
    const auto number = [&quoted](size_t& at, const char* key, int32_t& value) {
        size_t after = at;
        std::string digits;
        if (!quoted(after, key, digits) || digits.empty() ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return;
        value = std::stoi(digits);
        at = after;
    };
    const std::string tag = "<Image ";
    for (size_t at = manifest.find(tag); at != std::string::npos; at = manifest.find(tag, at + 1)) {
        size_t cursor = at + tag.size();
        std::string id;
        ManifestPicture picture;
        if (!quoted(cursor, "id", id))
            continue;
        // An entry without a path right after its name keeps an empty one.
        if (quoted(cursor, " path", picture.path)) {
            number(cursor, " rows", picture.rows);
            number(cursor, " cols", picture.columns);
        }
        entries.emplace_back(id, picture);
    }
    return entries;
}

// The game's pictures by resource name, as the manifest places them, installed for the scope's
// life; a picture that does not load stays out.
class GamePictures {
public:
    GamePictures(const std::string& dataFolder, const std::vector<std::string>& names)
    {
        // The first entry of each name with a path, as a search of the manifest finds it.
        std::map<std::string, ManifestPicture> entries;
        for (auto& [id, picture] : ManifestPictures(ReadManifest(dataFolder))) {
            if (!picture.path.empty())
                entries.emplace(id, std::move(picture));
        }
        for (const std::string& name : names) {
            const auto entry = entries.find(name);
            if (entry == entries.end())
                continue;
            std::unique_ptr<MemoryImage> picture = LoadDataPicture(dataFolder + entry->second.path);
            if (picture == nullptr)
                continue;
            if (entry->second.rows >= 0)
                picture->rows = entry->second.rows;
            if (entry->second.columns >= 0)
                picture->columns = entry->second.columns;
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

// Every picture the data set's manifest names with a resource name, in its order.
inline std::vector<std::string> ManifestPictureNames(const std::string& dataFolder)
{
    std::vector<std::string> names;
    for (const auto& [id, picture] : ManifestPictures(ReadManifest(dataFolder))) {
        if (id.size() > 6 && id.compare(0, 6, "IMAGE_") == 0 &&
            id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos)
            names.push_back(id);
    }
    return names;
}

// The picture as name.png into the shot folder, for people to look at; false when it cannot be
// written.
inline bool WriteShot(MemoryImage& image, const std::string& shotFolder, const std::string& name)
{
    std::filesystem::create_directories(shotFolder);
    ImageLib::Image picture(image.GetBits(), image.GetBitsWidth(), image.GetBitsHeight(), false);
    return ImageLib::WritePNG(shotFolder + name + ".png", picture);
}

} // namespace Vorn::test
