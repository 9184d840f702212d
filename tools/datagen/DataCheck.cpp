// datacheck: holds a generated data folder to what the game needs of it. It reads the manifest
// with the real resource manager, loads every group headless, extracts every group into the
// resource globals, and checks the pictures' sizes and grids, nine-part boxes and button rows,
// the fonts' layers and characters, the sounds' format, loudness and seams, the music as the
// game decodes it, the level data, and that every file the data names is there. Any failure is
// printed and ends the program with exit code 1, which fails the build.

#include "tools/datagen/Catalog.h"
#include "tools/datagen/CustomerCheck.h"
#include "tools/datagen/DataSet.h"
#include "tools/datagen/DishCheck.h"
#include "tools/datagen/FoodCheck.h"
#include "tools/datagen/KitchenClicks.h"
#include "tools/datagen/LayoutCheck.h"
#include "tools/datagen/Fonts.h"
#include "tools/datagen/LevelCheck.h"
#include "tools/datagen/LevelSet.h"
#include "tools/datagen/MusicCheck.h"
#include "tools/datagen/MusicScore.h"
#include "tools/datagen/NamedFiles.h"
#include "tools/datagen/ParamsFile.h"
#include "tools/datagen/Sounds.h"
#include "tools/datagen/RatingWordsCheck.h"
#include "tools/datagen/ScreenPicturesCheck.h"
#include "tools/datagen/StoryCheck.h"
#include "tools/datagen/StringCheck.h"
#include "tools/datagen/TextFitCheck.h"
#include "tools/datagen/TitleCheck.h"
#include "tools/datagen/TrophyCheck.h"

#include "game/app/MyApp.h"
#include "game/resources/ResourceGroups.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/graphics/ImageFont.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/SysFont.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/sound/SoundManager.h"
#include "host/bass24/ByteSource.h"
#include "host/bass24/WaveFile.h"
#include "host/font/Font.h"
#include "host/fs/Fs.h"
#include "host/msgbox/MsgBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Vorn;
using namespace Vorn::datagen;

std::vector<std::string> failures;

void Fail(const std::string& message)
{
    failures.push_back(message);
}

// Pop-ups of a headless run are failures of the data.
// The game's application, so that the screen checks build the screens as the game does.
class CheckApp : public MyApp {
public:
    void Popup(const DualString& text, bool /*fatal*/) override { Fail("pop-up: " + text.ToNarrowString()); }
};

// System fonts as the desktop platform makes them; a face without a font file is a failure.
class CheckPlatform : public Platform {
public:
    using Platform::Platform;

    Font* CreateSysFont(const DualString& face, int32_t size, bool bold, bool italic, bool underline, bool /*keep*/) override
    {
        auto font = std::make_unique<SysFont>(face, size, bold, italic, underline);
        if (!font->Ok())
            return nullptr;
        return font.release();
    }
};

// Loads a sound by reading it with our WAVE reader; every sound gets an id of its own.
class CheckSounds : public SoundManager {
public:
    int FindOrLoadSound(const std::string& fileName) override { return LoadSound(next, fileName) ? next++ : -1; }
    bool LoadSound(int /*id*/, const std::string& fileName) override
    {
        std::unique_ptr<host::ByteSource> source;
        host::WaveLayout layout;
        if (host::OpenFileSource(fileName, 0, 0, source) != host::BassOk || host::ReadWaveLayout(*source, layout) != host::BassOk)
            return false;
        if (layout.format.channels != 1 || layout.format.frequency != static_cast<uint32_t>(SampleRate) ||
            layout.format.encoding != host::PcmEncoding::Signed16 || layout.frames == 0) {
            Fail(fileName + ": not 16-bit mono PCM at 44100 Hz with samples");
        }
        return true;
    }
    int GetFreeSoundId() override { return next; }

private:
    int next = 0;
};

std::string Name(ResourceId id)
{
    return ResourceNames[id];
}

void CheckBox(const MemoryImage& image, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& what)
{
    if (!NinePartRepeats(const_cast<MemoryImage&>(image).GetBits(), image.GetWidth(), x, y, w, h))
        Fail(what + ": the middle third does not repeat seamlessly");
}

// Words baked into the kitchen's pictures are at least as tall as the art design asks.
void CheckKitchenWords(ResourceId id, const MemoryImage& image)
{
    ImageRecipe recipe;
    if (!FindImageRecipe(Name(id), recipe) || (recipe.folder != "kitchen" && recipe.folder != "robot"))
        return;
    PictureColours picture;
    picture.width = image.GetWidth();
    picture.height = image.GetHeight();
    const uint32_t* bits = const_cast<MemoryImage&>(image).GetBits();
    for (int32_t y = 0; y < picture.height; ++y)
        picture.argb.insert(picture.argb.end(), bits + static_cast<ptrdiff_t>(y * image.GetBitsWidth()),
                            bits + static_cast<ptrdiff_t>(y * image.GetBitsWidth() + picture.width));
    for (const std::string& fault : FindSmallWords(Name(id), picture))
        Fail(fault);
}

void CheckImage(ResourceId id, const MemoryImage& image)
{
    ImageRecipe recipe;
    if (!FindImageRecipe(Name(id), recipe)) {
        Fail(Name(id) + ": no recipe");
        return;
    }
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    if (w != recipe.width || h != recipe.height)
        Fail(Name(id) + ": " + std::to_string(w) + " x " + std::to_string(h) + " loaded, " + std::to_string(recipe.width) + " x " +
             std::to_string(recipe.height) + " made");
    if (image.rows != recipe.rows || image.columns != recipe.cols || w % image.columns != 0 || h % image.rows != 0)
        Fail(Name(id) + ": the cel grid does not divide the picture");
    if (image.rows > 1 && image.columns > 1 && recipe.folder != "customers")
        Fail(Name(id) + ": an animated strip must be one row or one column");
    const uint32_t* bits = const_cast<MemoryImage&>(image).GetBits();
    if (bits == nullptr) {
        Fail(Name(id) + ": no pixels");
        return;
    }
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    // The box drawing splits at a third of each side, rounded down, so sizes that are no multiple
    // of 3 work too; what matters is that the middle repeats.
    if ((recipe.checks & CheckNinePart) != 0)
        CheckBox(image, 0, 0, w, h, Name(id));
    if ((recipe.checks & CheckButtonRows) != 0) {
        if (h % 3 != 0)
            Fail(Name(id) + ": button rows must split into three");
        for (int row = 0; row < 3; ++row)
            CheckBox(image, 0, row * (h / 3), w, h / 3, Name(id) + " row " + std::to_string(row));
    }
    if ((recipe.checks & CheckHalves) != 0 && h % 2 != 0)
        Fail(Name(id) + ": two halves need an even height");
    bool opaque = true;
    bool blank = true;
    bool grey = true;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t v = bits[i];
        opaque = opaque && (v >> 24) == 0xFF;
        blank = blank && v == 0;
        if ((v >> 24) != 0) {
            const int r = static_cast<int>((v >> 16) & 0xFF);
            const int g = static_cast<int>((v >> 8) & 0xFF);
            const int b = static_cast<int>(v & 0xFF);
            grey = grey && std::abs(r - g) <= 2 && std::abs(g - b) <= 2;
        }
    }
    if ((recipe.checks & CheckOpaque) != 0 && !opaque)
        Fail(Name(id) + ": must be opaque");
    if ((recipe.checks & CheckBlank) != 0 && !blank)
        Fail(Name(id) + ": must be fully transparent");
    if ((recipe.checks & CheckGrey) != 0 && !grey)
        Fail(Name(id) + ": is tinted by the code, so it must be white or grey");
    if ((recipe.checks & CheckClearCorners) != 0 &&
        ((bits[0] >> 24) != 0 || (bits[w - 1] >> 24) != 0 || (bits[count - static_cast<size_t>(w)] >> 24) != 0 || (bits[count - 1] >> 24) != 0))
        Fail(Name(id) + ": the corners must be transparent");
}

void CheckFont(ResourceId id, Font* font)
{
    FontRecipe recipe;
    if (!FindFontRecipe(Name(id), recipe) || recipe.system)
        return;
    auto* imageFont = dynamic_cast<ImageFont*>(font);
    if (imageFont == nullptr || !imageFont->IsLoaded()) {
        Fail(Name(id) + ": not an image font");
        return;
    }
    const FontData& data = *imageFont->data;
    if (!data.CharRectsFitImages())
        Fail(Name(id) + ": a glyph lies outside its layer image");
    const FontLayer* main = data.FindLayer("Main");
    if (main == nullptr) {
        Fail(Name(id) + ": no Main layer");
        return;
    }
    if ((data.FindLayer("Outline") != nullptr) != (recipe.outline > 0) || (data.FindLayer("Shadow") != nullptr) != recipe.shadow)
        Fail(Name(id) + ": the Outline and Shadow layers differ from the font's recipe");
    for (const int32_t code : FontCharacterCodes()) {
        if (main->FindCharDataIndex(code) == 0)
            Fail(Name(id) + ": no character " + std::to_string(code));
    }
    // Every letter has ink: a font whose glyphs lost their rectangles would draw nothing.
    for (const int32_t code : {int32_t {'A'}, int32_t {'g'}, int32_t {0xE9}, int32_t {0x416}}) {
        if (main->FindCharData(code).imageRect.width <= 0)
            Fail(Name(id) + ": character " + std::to_string(code) + " has no glyph");
    }
    for (const char* layerName : {"Main", "Outline", "Shadow"}) {
        const FontLayer* layer = data.FindLayer(layerName);
        if (layer == nullptr)
            continue;
        MemoryImage* image = layer->image.GetImage();
        if (image == nullptr || image->GetBits() == nullptr) {
            Fail(Name(id) + ": layer " + layerName + " has no image");
            continue;
        }
        std::set<uint32_t> colours(image->GetBits(), image->GetBits() + static_cast<size_t>(image->GetWidth()) * static_cast<size_t>(image->GetHeight()));
        if (colours.size() > 256)
            Fail(Name(id) + ": layer " + layerName + " has more than 256 colours");
    }
}

// The file as written: a canonical header, 16-bit samples, the loudness of its kind (a cue or a
// bed) with peaks at or below -1 dBFS, heard within 20 ms of its start, and for a loop a step across the seam below 2 % of full
// scale or, for noisy loops, no larger than the largest step inside the loop.
void CheckSoundFile(ResourceId id, const std::string& path)
{
    std::string bytes;
    if (host::ReadWholeFile(path, bytes, 64u << 20) != host::ReadStatus::Read || bytes.size() <= 44) {
        Fail(path + ": unreadable or empty");
        return;
    }
    if (bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 || bytes.compare(36, 4, "data") != 0)
        Fail(path + ": not a canonical WAVE header");
    std::vector<int> samples;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        samples.push_back(static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(bytes[i]) |
                                                                     (static_cast<unsigned char>(bytes[i + 1]) << 8))));
    Sound recipe;
    if (!MakeSound(Name(id), recipe)) {
        Fail(path + ": no recipe");
        return;
    }
    std::vector<float> levels;
    for (const int s : samples)
        levels.push_back(static_cast<float>(s) / 32767.0f);
    for (const std::string& fault : CheckSoundLevel(levels, recipe.TargetLoudness()))
        Fail(path + ": " + fault);
    for (const std::string& fault : CheckSoundOnset(levels))
        Fail(path + ": " + fault);
    if (recipe.loop) {
        int largestStep = 0;
        for (size_t i = 1; i < samples.size(); ++i)
            largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
        if (std::abs(samples.back() - samples.front()) > std::max(655, largestStep))
            Fail(path + ": the loop clicks at its seam");
    }
}

// The manifest names every resource once, in its manifest group, groups in block order and ids
// in order inside a group, with paths inside the data folder.
void CheckManifestText(const std::string& text)
{
    std::vector<std::string> ids;
    size_t at = 0;
    while ((at = text.find(" id=\"", at)) != std::string::npos) {
        const size_t end = text.find('"', at + 5);
        const std::string value = text.substr(at + 5, end - at - 5);
        if (text.compare(text.rfind('<', at), 10, "<Resources") != 0)
            ids.push_back(value);
        at = end;
    }
    std::vector<std::string> expected;
    for (const ResourceBlock& block : ResourceBlocks)
        for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id)
            if (std::string(GetManifestGroup(id)) == block.group)
                expected.push_back(ResourceNames[id]);
    if (ids != expected)
        Fail("the manifest's names differ from the resource list");
    if (text.find("path=\"/") != std::string::npos || text.find("..") != std::string::npos)
        Fail("the manifest holds a path outside the data folder");
}

// Every file that the data names is there, and the rooms and their clouds have the shapes the
// board draws them in.
void CheckNamedFiles(const std::string& dataFolder)
{
    std::vector<std::string> faults;
    int32_t layoutsToCome = 0;
    for (const NamedFile& file : CollectNamedFiles(dataFolder, faults)) {
        if (HasNamedFile(dataFolder, file))
            continue;
        if (!WritesLayoutFiles && file.path.rfind("levels/layouts/", 0) == 0)
            ++layoutsToCome;
        else
            Fail(file.namedBy + " names " + file.path + ", which the data set lacks");
    }
    for (const std::string& fault : CheckRoomPictures(dataFolder))
        faults.push_back(fault);
    for (const std::string& fault : faults)
        Fail(fault);
    if (layoutsToCome > 0)
        std::printf("datacheck: note: the %d layout files the level files name are not generated yet\n", layoutsToCome);
}

// The params file loads through the game's properties loader with every key the game reads, no
// cheats, and a song order of distinct songs the data set ships.
void CheckParams(VornAppBase& app, const std::string& dataFolder)
{
    if (!app.LoadProperties(dataFolder + "properties/params.xml", true, false, true))
        return;
    for (const char* key : { "Partner", "PartnerImage1", "SongOrder" }) {
        if (app.stringProps.count(key) == 0)
            Fail(std::string("params.xml lacks the text ") + key);
    }
    for (const char* key : { "FSDelay", "FirstSong" }) {
        if (app.intProps.count(key) == 0)
            Fail(std::string("params.xml lacks the number ") + key);
    }
    for (const char* key : { "FullScreen", "FullScreenStretch", "Localize", "LoadingMusic", "Cheat" }) {
        if (app.boolProps.count(key) == 0)
            Fail(std::string("params.xml lacks the switch ") + key);
    }
    if (app.GetBoolean("Cheat", true))
        Fail("params.xml turns the cheats on");
    std::istringstream order(app.GetNarrowString("SongOrder", ""));
    std::set<int> songs;
    for (std::string entry; std::getline(order, entry, ',');) {
        const int song = std::atoi(entry.c_str());
        const std::string songFile = "music/music" + std::to_string(song) + ".ogg";
        if (song < 1 || song > PlaylistSongs || !std::filesystem::is_regular_file(dataFolder + songFile))
            Fail("params.xml: the song order names \"" + entry + "\", and the data set has no " + songFile);
        else if (!songs.insert(song).second)
            Fail("params.xml: the song order names song " + std::to_string(song) + " twice");
    }
}

int Run(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fputs("Usage: datacheck <data folder> <font folder> [<contact sheet folder>]\n", stderr);
        return 2;
    }
    const std::string dataFolder = std::string(argv[1]) + "/";
    const std::string fontFolder = std::string(argv[2]) + "/";
    if (!host::SetFontConfiguration(fontFolder + "fonts.conf", fontFolder)) {
        std::fprintf(stderr, "datacheck: cannot load the fonts of %s\n", fontFolder.c_str());
        return 1;
    }
    SetDataFolder(dataFolder);
    host::MessageBoxAnswerer answerer;
    const host::MessageBoxAnswererScope answererScope = host::InstallMessageBoxAnswerer(answerer);
    CheckApp app;
    app.platform = std::make_unique<CheckPlatform>(&app);
    app.soundManager = std::make_unique<CheckSounds>();
    ResourceManager manager(&app);

    std::string manifest;
    if (host::ReadWholeFile(dataFolder + "properties/resources.xml", manifest, 16u << 20) != host::ReadStatus::Read)
        Fail("no manifest");
    CheckManifestText(manifest);
    if (!manager.LoadResourcesFile(dataFolder + "properties/resources.xml"))
        Fail("the manifest does not parse: " + manager.GetErrorText().ToNarrowString());
    for (const ResourceBlock& block : ResourceBlocks) {
        if (!manager.LoadResources(block.group))
            Fail(std::string("group ") + block.group + " does not load: " + manager.GetErrorText().ToNarrowString());
    }
    for (const ResourceBlock& block : ResourceBlocks) {
        if (!ExtractResourcesByName(manager, block.group))
            Fail(std::string("group ") + block.group + " does not extract: " + manager.GetErrorText().ToNarrowString());
    }
    for (int32_t i = 0; i < RESOURCE_ID_COUNT; ++i) {
        const auto id = static_cast<ResourceId>(i);
        switch (GetResourceKind(id)) {
        case ResourceKind::Image: {
            auto* image = dynamic_cast<MemoryImage*>(static_cast<Image*>(GetResourceById(id)));
            if (image == nullptr)
                Fail(Name(id) + ": not loaded");
            else {
                CheckImage(id, *image);
                CheckKitchenWords(id, *image);
            }
            break;
        }
        case ResourceKind::Font:
            if (GetResourceById(id) == nullptr)
                Fail(Name(id) + ": not loaded");
            else
                CheckFont(id, static_cast<Font*>(GetResourceById(id)));
            break;
        case ResourceKind::Sound:
            CheckSoundFile(id, dataFolder + EntryFor(id).path);
            break;
        }
    }
    for (const std::string& fault : CheckLoadedCustomerSheets())
        Fail(fault);
    for (const std::string& fault : CheckLoadedFoodPictures()) Fail(fault);
    // The dishes and order bubbles as the check draws them go beside the contact sheets, when there
    // are any.
    for (const std::string& fault : CheckOrderedDishes(dataFolder, argc == 4 ? std::string(argv[3]) : ""))
        Fail(fault);
    for (const std::string& fault : CheckKitchenPictures(dataFolder))
        Fail(fault);
    for (const std::string& fault : CheckKitchenClicks(dataFolder))
        Fail(fault);
    for (const std::string& fault : CheckMusicFolder(dataFolder)) Fail(fault);
    for (const std::string& fault : CheckStringTable(dataFolder + "properties/strings.xml", dataFolder + "levels/"))
        Fail(fault);
    for (const std::string& fault : CheckLevelSet(dataFolder, std::string(argv[1]) + "-levels.txt"))
        Fail(fault);
    for (const std::string& fault : CheckTrophies(manager))
        Fail(fault);
    for (const std::string& fault : CheckScreenTexts(app, manager))
        Fail(fault);
    for (const std::string& fault : CheckTitleSigns())
        Fail(fault);
    for (const std::string& fault : CheckRatingWords(GameStringEntries()))
        Fail(fault);
    for (const std::string& fault : CheckStoryScenesDiffer())
        Fail(fault);
    for (const std::string& fault : CheckScreenPictures(dataFolder))
        Fail(fault);
    CheckNamedFiles(dataFolder);
    CheckParams(app, dataFolder);
    for (const std::string& failure : failures)
        std::fprintf(stderr, "datacheck: %s\n", failure.c_str());
    if (!failures.empty())
        return 1;
    std::printf("datacheck: %d resources load, extract and pass their checks\n", static_cast<int>(RESOURCE_ID_COUNT));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return Run(argc, argv);
}
