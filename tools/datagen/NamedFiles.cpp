/*
 * Gathers the files that the game's data refers to and tests whether they exist and whether the
 * room pictures have the shape the game needs. CollectNamedFiles drives one Collector: the level
 * files come first, because they fill the sets of customer and layout files that are scanned next,
 * followed by the story and the resource manifest. Paths pass through Collector::Add, which
 * resolves them against the data folder and drops repeats. HasNamedFile then answers for a single
 * collected entry, by a rule that depends on its kind. CheckRoomPictures works apart from the
 * collection and decodes the pictures themselves. Problems are appended as text to a list of
 * faults, and the work goes on.
 */
#include "tools/datagen/NamedFiles.h"

#include "game/items/menu/OrderMenu.h"
#include "game/levels/LevelDef.h"
#include "game/levels/LevelParser.h"

#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/resources/XMLElement.h"
#include "VornAppFramework/resources/XMLParser.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>

namespace Vorn::datagen {

namespace {

// Mode lists name menu items; which ones does not matter here.
class AnyMenu : public OrderMenu {
public:
    // The three answers accept whatever the level parser asks about, so that an item name cannot
    // make a level file fail to load here.
    bool IsTypeAvailable(int32_t, int32_t) const override { return true; }
    bool AcceptsName(const std::string&) const override { return true; }
    // Every name gets the same id, so ids from this menu cannot tell items apart.
    int32_t GetIdByName(const std::string&) const override { return 1; }
};

// Gives the resource manager's parsed records to the collection.
class ManifestRecords : public ResourceManager {
public:
    ManifestRecords() : ResourceManager(nullptr) {}

    // Visits images, then sounds, then fonts. The visitor receives the base record and has to look
    // at its kind before casting.
    template <typename Visit>
    void ForEachRecord(Visit visit) const
    {
        for (const ResMap* map : {&images, &sounds, &fonts}) {
            for (const auto& entry : *map)
                visit(*entry.second);
        }
    }
};

// Holds the state of one collection: the result list, the sets that stop repeats, and the files
// found in the levels that still have to be scanned.
class Collector {
public:
    // Keeps a reference to the caller's fault list, which must therefore outlive the collector.
    Collector(const std::string& folder, std::vector<std::string>& faultList) : data(folder), faults(faultList) {}

    // A name relative to the folder of the file that names it ("" for the data folder itself).
    bool Add(const std::string& folder, const std::string& name, const std::string& namedBy, NamedFile::Kind kind,
             std::string* resolved = nullptr)
    {
        // An empty name means that an optional reference is not set, so it is no fault and leaves
        // resolved untouched.
        if (name.empty())
            return false;
        // Folder and name are simply joined, so the folder must end with a slash or be empty.
        // Normalising is textual and does not touch the disk: "levels/" with "../images/a.png"
        // gives "images/a.png".
        const std::filesystem::path path = std::filesystem::path(folder + name).lexically_normal();
        const std::string text = path.generic_string();
        // After normalising, parent steps can only remain at the front, so "levels/" with
        // "../../a.png" becomes "../a.png" and is refused. A backslash is refused anywhere, since
        // only some platforms treat it as a separator.
        if (path.is_absolute() || text.rfind("..", 0) == 0 || name.find('\\') != std::string::npos) {
            faults.push_back(namedBy + " names " + name + ", which lies outside the data folder");
            return false;
        }
        // Set before the check for repeats, so a caller learns the path even when the result is
        // false because the file was already collected.
        if (resolved != nullptr)
            *resolved = text;
        // The first mention wins: a later one under another kind or from another file changes
        // nothing in the list.
        if (!seen.insert(text).second)
            return false;
        files.push_back({text, namedBy, kind});
        return true;
    }

    // Every start element of an XML file of the data folder, with the text right after it, and
    // the same for the files it includes; all IfDef branches count.
    template <typename Visit>
    void ScanXml(const std::string& file, Visit visit)
    {
        // Marking the file before reading it ends include cycles: if a includes b and b includes
        // a, the second visit to a returns here. A file that does not exist is passed over without
        // a fault.
        if (!scanned.insert(file).second || !std::filesystem::is_regular_file(data + file))
            return;
        XMLParser parser;
        if (!parser.OpenFile(data + file)) {
            faults.push_back(file + " does not open");
            return;
        }
        const std::string folder = GetFileDir(file, true);
        XMLElement element;
        // A copy of the last start element, needed because its text only arrives with the next
        // call, which overwrites element.
        XMLElement start;
        bool pending = false;
        std::vector<std::string> includes;
        // Handles the remembered start element once its text is known. Includes are collected and
        // not shown to the visitor.
        const auto finish = [&](const std::string& text) {
            if (start.value.ToNarrowString() == "IncludeFile") {
                std::string included;
                // Add is false for a file that was already named, so an include is followed only
                // at its first mention.
                if (Add(folder, start.GetString("path"), file, NamedFile::Kind::Exact, &included))
                    includes.push_back(included);
            } else {
                visit(file, start, text);
            }
            pending = false;
        };
        while (parser.NextElement(element)) {
            // Whatever follows a start element completes it. In <ConveyorBelt>a.xml</ConveyorBelt>
            // the text "a.xml" does so; if a child or an end tag comes next, the text is empty.
            if (pending)
                finish(element.type == XMLElement::TypeText ? element.value.ToNarrowString() : std::string());
            if (element.type == XMLElement::TypeStart) {
                start = element;
                pending = true;
            }
        }
        // The input can stop right after a start element, which would otherwise be lost.
        if (pending)
            finish("");
        // The loop ends in the same way at the end of the file and at an error, so the two are
        // told apart here. Elements before the error have already been visited.
        if (parser.HasFailed())
            faults.push_back(file + ": " + parser.GetErrorText().ToNarrowString());
        for (const std::string& included : includes)
            ScanXml(included, visit);
    }

    void LevelFile(const std::string& file)
    {
        // Declared before the parser, which is given its address, so that it is destroyed after
        // it.
        AnyMenu menu;
        LevelParser parser;
        parser.SetMenu(&menu);
        if (!std::filesystem::is_regular_file(data + file)) {
            faults.push_back("there is no " + file);
            return;
        }
        if (!parser.LoadGameFile(data + file)) {
            faults.push_back(parser.GetErrorText().ToNarrowString());
            return;
        }
        for (int32_t i = 0; i < parser.GetLevelCount(); ++i) {
            const LevelDef& level = *parser.GetLevelDef(i);
            const std::string where = file + " level " + level.name;
            std::string customers;
            Add("levels/", level.customerFile, where, NamedFile::Kind::Exact, &customers);
            // Tests the resolved path and not Add's result, which is also false for a file that an
            // earlier level named.
            if (!customers.empty())
                customerFiles.insert(customers);
            for (const std::string* layout :
                 {&level.layoutFile, &level.layoutFileBreakfast, &level.layoutFileLunch, &level.layoutFileDinner}) {
                std::string resolved;
                Add("levels/", *layout, where, NamedFile::Kind::Exact, &resolved);
                if (!resolved.empty())
                    layouts.insert(resolved);
            }
            for (const std::string* picture : {&level.roomImage, &level.cloudImage1, &level.cloudImage2})
                Add("images/diners/", *picture, where, NamedFile::Kind::Picture);
        }
    }

    void Manifest()
    {
        const std::string file = "properties/resources.xml";
        ManifestRecords manifest;
        if (!manifest.LoadResourcesFile(data + file)) {
            faults.push_back(file + ": " + manifest.GetErrorText().ToNarrowString());
            return;
        }
        const std::string root = AddTrailingSlash(DataFolder);
        // Strips the data folder from the front of a record's path, as Add expects relative names.
        // With a root of "data/", "data/images/a.png" becomes "images/a.png"; other paths stay as
        // they are.
        const auto relative = [&root](const std::string& path) {
            return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
        };
        manifest.ForEachRecord([&](const ResourceManager::BaseRes& record) {
            if (record.path.rfind('!', 0) == 0)
                return;
            const std::string where = file + " " + record.id;
            switch (record.kind) {
            case ResourceManager::ResKind::Image: {
                const auto& image = static_cast<const ResourceManager::ImageRes&>(record);
                Add("", relative(image.path), where, NamedFile::Kind::Picture);
                Add("", relative(image.alphaImage), where, NamedFile::Kind::Picture);
                Add("", relative(image.alphaGrid), where, NamedFile::Kind::Picture);
                break;
            }
            case ResourceManager::ResKind::Sound:
                Add("", relative(record.path), where, NamedFile::Kind::Sound);
                break;
            case ResourceManager::ResKind::Font: {
                const auto& font = static_cast<const ResourceManager::FontRes&>(record);
                // A system font's path is the name of its face.
                if (!font.isSysFont)
                    Add("", relative(font.path), where, NamedFile::Kind::Exact);
                Add("", relative(font.imagePath), where, NamedFile::Kind::Picture);
                break;
            }
            }
        });
    }

    // Put in front of relative paths as it stands, so it must end with a separator.
    std::string data;
    std::vector<std::string>& faults;
    std::vector<NamedFile> files;
    std::set<std::string> seen;
    // Kept apart from seen, because a file is normally named before it is scanned and a shared set
    // would stop the scan at once.
    std::set<std::string> scanned;
    std::set<std::string> layouts;
    std::set<std::string> customerFiles;
};

// The picture as the game loads it (full or only its header); null when it is missing or broken.
std::unique_ptr<ImageLib::Image> LoadPicture(const std::string& path, bool headerOnly, std::string& error)
{
    ImageLib::InstallLoaders();
    ImageLoadRequest request(path, false);
    request.headerOnly = headerOnly;
    std::unique_ptr<ImageLib::Image> image(ImageLib::GetImage(request));
    error = request.errorText;
    return image;
}

// The alpha is the top byte of a 32-bit pixel: 0x80FFFFFF gives 128. Rows lie one after another
// without padding. Neither the coordinates nor the presence of the pixels is checked, so callers
// must ensure both.
uint32_t Alpha(const ImageLib::Image& image, int32_t x, int32_t y)
{
    return image.bits[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] >> 24;
}

// At least a quarter of the picture fully transparent: a window's pane.
bool MostlyClear(const ImageLib::Image& image)
{
    int64_t clear = 0;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x)
            clear += Alpha(image, x, y) == 0 ? 1 : 0;
    }
    // Multiplying avoids the rounding of a division. At 800 x 600 this needs 120000 pixels with an
    // alpha of exactly 0; nearly clear ones do not count.
    return clear * 4 >= static_cast<int64_t>(image.width) * image.height;
}

// A strip that slides across the sky: 600 to 900 wide, 80 high, clear down its first and last column.
void CheckCloudStrip(const ImageLib::Image& image, const std::string& name, std::vector<std::string>& faults)
{
    if (image.width < 600 || image.width > 900 || image.height != 80) {
        faults.push_back(name + ": a cloud strip must be 600 to 900 wide and 80 high, not " + std::to_string(image.width) +
                         " x " + std::to_string(image.height));
        // Nothing more is checked on a strip of the wrong size; past this point the width is at
        // least 600, so both columns exist.
        return;
    }
    for (int32_t y = 0; y < image.height; ++y) {
        if (Alpha(image, 0, y) != 0 || Alpha(image, image.width - 1, y) != 0) {
            faults.push_back(name + ": a cloud strip must be clear down its first and last column");
            return;
        }
    }
}

} // namespace

// The result is in order of discovery, each path once. The scans below do not change the two sets
// being looped over.
std::vector<NamedFile> CollectNamedFiles(const std::string& dataFolder, std::vector<std::string>& faults)
{
    Collector collect(dataFolder, faults);
    collect.LevelFile("levels/Game.xml");
    collect.LevelFile("levels/GameExp.xml");
    // Customer files are scanned only for their includes, which ScanXml collects itself.
    const auto none = [](const std::string&, const XMLElement&, const std::string&) {};
    for (const std::string& file : collect.customerFiles)
        collect.ScanXml(file, none);
    for (const std::string& layout : collect.layouts) {
        collect.ScanXml(layout, [&collect](const std::string& file, const XMLElement& element, const std::string& text) {
            if (element.value.ToNarrowString() != "ConveyorBelt")
                return;
            // Both names are relative to fixed folders, not to the layout that holds them.
            collect.Add("levels/", text, file, NamedFile::Kind::Exact);
            collect.Add("images/", element.GetString("image"), file, NamedFile::Kind::Picture);
        });
    }
    collect.ScanXml("properties/story.xml", [&collect](const std::string& file, const XMLElement& element, const std::string&) {
        const std::string image = element.GetString("image");
        // "!aliens" names the animated closing scene, not a picture.
        if (element.value.ToNarrowString() == "Panel" && image.rfind('!', 0) != 0)
            collect.Add("images/story/", image, file, NamedFile::Kind::Picture);
    });
    collect.Manifest();
    // A member is not moved from implicitly on return, so without the move the whole list would be
    // copied.
    return std::move(collect.files);
}

bool HasNamedFile(const std::string& dataFolder, const NamedFile& file)
{
    const std::string path = dataFolder + file.path;
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.rfind('.');
    // A dot counts only after the last slash: "sounds/v1.2/bell" has no extension.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    switch (file.kind) {
    case NamedFile::Kind::Exact:
        break;
    case NamedFile::Kind::Picture: {
        std::string error;
        // Goes through the game's image loader, so a file whose header cannot be loaded counts as
        // absent.
        return LoadPicture(path, true, error) != nullptr;
    }
    case NamedFile::Kind::Sound:
        // A sound named without an extension is present if either format exists; with one, the
        // exact file is required below.
        if (!hasExtension)
            return std::filesystem::is_regular_file(path + ".ogg") || std::filesystem::is_regular_file(path + ".wav");
        break;
    }
    return std::filesystem::is_regular_file(path);
}

std::vector<std::string> CheckRoomPictures(const std::string& dataFolder)
{
    std::vector<std::string> faults;
    AnyMenu menu;
    LevelParser parser;
    parser.SetMenu(&menu);
    if (!parser.LoadGameFile(dataFolder + "levels/Game.xml")) {
        faults.push_back(parser.GetErrorText().ToNarrowString());
        return faults;
    }
    std::set<std::string> checked;
    for (int32_t i = 0; i < parser.GetLevelCount(); ++i) {
        const LevelDef& level = *parser.GetLevelDef(i);
        // The order matters, as the index chooses the check: 0 is the room, 1 the first cloud
        // picture, which is a window frame when specialDraw is 2, and 2 the second.
        const std::string* names[] = {&level.roomImage, &level.cloudImage1, &level.cloudImage2};
        for (int32_t which = 0; which < 3; ++which) {
            const std::string& name = *names[which];
            // The corner window's frame and a strip are different pictures under one name only
            // if two levels disagree; each use is checked.
            const std::string use = name + (which == 1 && level.specialDraw == 2 ? "#frame" : "");
            if (name.empty() || !checked.insert(use).second)
                continue;
            std::string error;
            const std::unique_ptr<ImageLib::Image> image = LoadPicture(dataFolder + "images/diners/" + name, false, error);
            // Alpha reads the pixels unchecked, so a picture without them must not go further. It
            // adds no fault here.
            if (image == nullptr || image->GetBits() == nullptr)
                continue;
            const std::string where = "images/diners/" + name;
            if (which == 0) {
                bool opaque = true;
                // Both loops stop at the first pixel that is not fully opaque.
                for (int32_t y = 0; y < image->height && opaque; ++y) {
                    for (int32_t x = 0; x < image->width && opaque; ++x)
                        opaque = Alpha(*image, x, y) == 255;
                }
                if (image->width != 800 || image->height != 600 || !opaque)
                    faults.push_back(where + ": a room must be 800 x 600 and opaque");
            } else if (which == 1 && level.specialDraw == 2) {
                if (image->width > 800 || image->height < 80 || image->height > 600)
                    faults.push_back(where + ": a window frame must be at most 800 wide and 80 to 600 high");
                else if (!MostlyClear(*image))
                    faults.push_back(where + ": the window frame hides the clouds behind it");
            } else {
                CheckCloudStrip(*image, where, faults);
            }
        }
    }
    return faults;
}

} // namespace Vorn::datagen
