// datagen: writes the game's whole data folder from code: every picture, font and sound of the
// resource list, the manifest that names them, the rooms and skies the level files name, the
// level files, the string table and the music. The output depends on nothing but this program
// and the shipped DejaVu fonts: fixed seeds, no time stamps (every file gets the same fixed
// modification time, so that the archive made from the folder is the same on every run).

#include "tools/datagen/ArtKit.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/Catalog.h"
#include "tools/datagen/ContactSheet.h"
#include "tools/datagen/DataSet.h"
#include "tools/datagen/Fonts.h"
#include "tools/datagen/LevelSet.h"
#include "tools/datagen/Music.h"
#include "tools/datagen/OggWriter.h"
#include "tools/datagen/Output.h"
#include "tools/datagen/ParamsFile.h"
#include "tools/datagen/Sounds.h"
#include "tools/datagen/Story.h"
#include "tools/datagen/StringTable.h"

#include "game/resources/ResourceTable.h"
#include "VornAppFramework/base/Paths.h"
#include "host/font/Font.h"

#include <sys/stat.h>
#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Vorn;
using namespace Vorn::datagen;

constexpr const char* Usage = "Usage: datagen <data folder> <contact sheet folder> <font folder>\n"
                              "Writes the game's data set into the data folder (emptied first), contact sheets of the\n"
                              "pictures (one per picture folder) and a board mock-up into the second folder, drawing\n"
                              "text with the fonts and font configuration (fonts.conf) of the font folder.\n";

// 2001-01-01 00:00:00 UTC.
constexpr time_t FixedFileTime = 978307200;

// The state the worker threads share. The folder and the diner list are filled in before the
// threads start and are then only read, so they need no lock; the two result lists change while
// the threads run and are touched only under the lock until the threads are joined.
struct Work {
    std::string dataFolder;
    // Drawn after the resources, by the same workers.
    std::vector<DinerPicture> diners;
    // The next task number to hand out. The numbers run through the music pieces, then the
    // resource ids, then the diner pictures.
    std::atomic<int32_t> next {0};
    std::mutex lock;
    std::vector<std::string> errors;
    // Filled in the order in which the workers finish, which can differ from run to run.
    std::vector<SheetPicture> sheetPictures;
};

// The resource's file in the data folder, its folder made; false with a message when it cannot be.
bool PrepareFile(const Work& work, ResourceId id, std::string& path, std::string& error)
{
    path = work.dataFolder + EntryFor(id).path;
    return MakeFolder(std::filesystem::path(path).parent_path().string(), error);
}

// Draws one picture of the resource list, writes it and keeps a contact sheet entry for it. The
// entry is added only once the file is written, so a failed picture leaves just its message.
bool MakeImage(ResourceId id, Work& work, std::string& error)
{
    const std::string name = ResourceNames[id];
    ImageRecipe recipe;
    if (!FindImageRecipe(name, recipe)) {
        error = "no picture recipe for " + name;
        return false;
    }
    // Cels are equal parts of the picture, so a remainder would cut them unevenly: a width of 100
    // in 3 columns leaves 1 pixel over and is refused.
    if (recipe.width % recipe.cols != 0 || recipe.height % recipe.rows != 0) {
        error = name + ": the size does not divide into its cel grid";
        return false;
    }
    const std::vector<uint32_t> argb = DrawRecipe(recipe).ToArgb();
    std::string path;
    if (!PrepareFile(work, id, path, error) || !WritePicture(path, argb, recipe.width, recipe.height, error))
        return false;
    SheetPicture sheetPicture = MakeSheetPicture(id, recipe, argb);
    // The lock is taken only for the append. Drawing and writing happen before it, so the workers
    // do not wait for each other during the slow part.
    const std::lock_guard<std::mutex> scope(work.lock);
    work.sheetPictures.push_back(std::move(sheetPicture));
    return true;
}

// These pictures have no resource id, so the path is built from the recipe's folder and the
// picture's own name instead of a manifest entry. They add nothing to the contact sheets.
bool MakeDinerPicture(const DinerPicture& picture, Work& work, std::string& error)
{
    const std::string folder = work.dataFolder + "images/" + picture.recipe.folder;
    const Canvas canvas = DrawRecipe(picture.recipe);
    return MakeFolder(folder, error) &&
           WritePicture(folder + "/" + picture.name, canvas.ToArgb(), picture.recipe.width, picture.recipe.height, error);
}

bool MakeFont(ResourceId id, Work& work, std::string& error)
{
    const std::string name = ResourceNames[id];
    FontRecipe recipe;
    if (!FindFontRecipe(name, recipe)) {
        error = "no font recipe for " + name;
        return false;
    }
    // A system font has no file of its own to write, so it counts as done.
    if (recipe.system)
        return true;
    std::string path;
    if (!PrepareFile(work, id, path, error))
        return false;
    const std::filesystem::path file(path);
    // The writer takes the folder and the bare name apart: a path ending in fonts/a.txt is passed
    // as the folder up to fonts/ and the name a.
    return WriteImageFont(file.parent_path().string() + "/", file.stem().string(), recipe, error);
}

bool MakeSoundFile(ResourceId id, Work& work, std::string& error)
{
    const std::string name = ResourceNames[id];
    Sound sound;
    if (!MakeSound(name, sound)) {
        error = "no sound recipe for " + name;
        return false;
    }
    // Changes the sound in place, so it has to come before the samples are encoded.
    FinishSound(sound);
    std::string path;
    return PrepareFile(work, id, path, error) && WriteBytes(path, EncodeWave(sound.samples), error);
}

// Renders and encodes in memory first, so a piece that fails to encode leaves no file. The encoder
// gets the piece's fixed seed, which keeps its input the same on every run.
bool MakeMusicFile(const MusicPiece& piece, Work& work, std::string& error)
{
    std::vector<uint8_t> bytes;
    const std::string path = work.dataFolder + piece.file;
    return EncodeOggVorbis(RenderPiece(piece), MusicQuality, static_cast<uint32_t>(piece.seed), bytes, error) &&
           MakeFolder(std::filesystem::path(path).parent_path().string(), error) && WriteBytes(path, bytes, error);
}

// Takes tasks until the numbers run out. A failure is recorded and the worker goes on, so one run
// reports the faults of all tasks.
void Worker(Work& work)
{
    // The music pieces take longest, so they are handed out first.
    const auto pieces = static_cast<int32_t>(MusicPieces().size());
    for (;;) {
        // The atomic step gives each number to exactly one worker. Every worker also draws one
        // number past the end, which is how it learns to stop.
        const int32_t task = work.next.fetch_add(1);
        if (task < pieces) {
            std::string error;
            if (!MakeMusicFile(MusicPieces()[static_cast<size_t>(task)], work, error)) {
                const std::lock_guard<std::mutex> scope(work.lock);
                work.errors.push_back(error);
            }
            continue;
        }
        // Shifts the number past the music. With 10 pieces, task 10 would be resource 0, and the
        // first diner picture would be task 10 plus the resource count.
        const int32_t id = task - pieces;
        if (id >= RESOURCE_ID_COUNT + static_cast<int32_t>(work.diners.size()))
            return;
        std::string error;
        bool ok = false;
        if (id >= RESOURCE_ID_COUNT) {
            if (!MakeDinerPicture(work.diners[static_cast<size_t>(id - RESOURCE_ID_COUNT)], work, error)) {
                const std::lock_guard<std::mutex> scope(work.lock);
                work.errors.push_back(error);
            }
            continue;
        }
        const auto resourceId = static_cast<ResourceId>(id);
        switch (GetResourceKind(resourceId)) {
        case ResourceKind::Image:
            ok = MakeImage(resourceId, work, error);
            break;
        case ResourceKind::Font:
            ok = MakeFont(resourceId, work, error);
            break;
        case ResourceKind::Sound:
            ok = MakeSoundFile(resourceId, work, error);
            break;
        }
        if (!ok) {
            const std::lock_guard<std::mutex> scope(work.lock);
            work.errors.push_back(error);
        }
    }
}

// Gives every regular file below the folder the fixed time; the folders themselves keep theirs.
bool StampFiles(const std::string& folder, std::string& error)
{
    std::error_code code;
    // The walk reports errors through the code instead of throwing. An error also ends the loop,
    // so the code is looked at afterwards to tell a failed listing from a finished one.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, code); !code && it != std::filesystem::recursive_directory_iterator();
         it.increment(code)) {
        if (!it->is_regular_file())
            continue;
        // The first entry is the access time, the second the modification time.
        const timespec times[2] = {{FixedFileTime, 0}, {FixedFileTime, 0}};
        if (utimensat(AT_FDCWD, it->path().c_str(), times, 0) != 0) {
            error = "cannot set the time of " + it->path().string();
            return false;
        }
    }
    if (code) {
        error = "cannot list " + folder + ": " + code.message();
        return false;
    }
    return true;
}

// Works in three stages: empty the folders, let the workers make the separate files, then write
// the files that describe the whole set. Returns 2 for wrong arguments, 1 for a failure and 0 when
// everything is written.
int Run(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs(Usage, stderr);
        return 2;
    }
    Work work;
    work.dataFolder = std::string(argv[1]) + "/";
    const std::string contactFolder = std::string(argv[2]) + "/";
    const std::string fontFolder = std::string(argv[3]) + "/";
    if (!host::SetFontConfiguration(fontFolder + "fonts.conf", fontFolder)) {
        std::fprintf(stderr, "datagen: cannot load the fonts of %s\n", fontFolder.c_str());
        return 1;
    }
    // The fonts' descriptions are read as the game reads data files: inside the data folder.
    SetDataFolder(work.dataFolder);
    std::error_code code;
    // Deletes whatever the two folders hold, not only earlier output, so neither may contain
    // anything worth keeping.
    std::filesystem::remove_all(work.dataFolder, code);
    std::filesystem::remove_all(contactFolder, code);
    std::string error;
    if (!MakeFolder(work.dataFolder + "properties", error) || !MakeFolder(contactFolder, error)) {
        std::fprintf(stderr, "datagen: %s\n", error.c_str());
        return 1;
    }

    // The list must be complete before the first thread starts, because the workers read its size
    // and entries without the lock.
    work.diners = DinerPictures();
    for (DinerPicture& picture : StoryPictures())
        work.diners.push_back(std::move(picture));
    for (DinerPicture& picture : ChooserIconPictures())
        work.diners.push_back(std::move(picture));
    // The core count may be reported as 0 when it is unknown, which becomes 1 thread; 16 cores are
    // held to 8.
    const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < cores; ++i)
        threads.emplace_back(Worker, std::ref(work));
    // After the joins no worker is left, so the lists can be read and moved from without the lock.
    for (std::thread& thread : threads)
        thread.join();
    // Workers fail in no fixed order; sorting makes the same faults print the same way each time.
    std::sort(work.errors.begin(), work.errors.end());
    for (const std::string& message : work.errors)
        std::fprintf(stderr, "datagen: %s\n", message.c_str());
    // Stops before the manifest is written, so a set with failed files never gets one.
    if (!work.errors.empty())
        return 1;

    // The chain stops at the first step that fails, and the message is that step's. Stamping comes
    // last because any file written into the data folder after it would carry the current time.
    // The contact sheets are not stamped.
    if (!WriteText(work.dataFolder + "properties/resources.xml", ManifestText(), error) ||
        !WriteLevelSet(work.dataFolder, error) ||
        !WriteStringTable(work.dataFolder + "properties/strings.xml", GameStringEntries(), error) ||
        !WriteText(work.dataFolder + "properties/params.xml", ParamsFileText(), error) ||
        !WriteText(work.dataFolder + "properties/story.xml", StoryFileText(), error) ||
        !WritePictureSheets(contactFolder, std::move(work.sheetPictures), error) || !WriteBoardMockUp(contactFolder, error) ||
        !WriteScreenMockUps(contactFolder, error) ||
        !StampFiles(work.dataFolder, error)) {
        std::fprintf(stderr, "datagen: %s\n", error.c_str());
        return 1;
    }
    std::printf("datagen: %d resources and %d music pieces written to %s\n", static_cast<int>(RESOURCE_ID_COUNT),
                static_cast<int>(MusicPieces().size()), work.dataFolder.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return Run(argc, argv);
}
