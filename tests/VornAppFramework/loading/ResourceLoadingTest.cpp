/*
 * Drives ResourceManager through manifests and small files written into a temporary data folder.
 * The fixture gives an application a recording sound manager and platform, and the manager under
 * test exposes its records, so a test can read a manifest, load, reload or free a group, and then
 * look at both the records and the calls made. Results are checked on three levels: return values,
 * the error text, and the state of the single record. The data folder and the draw frame are
 * process-wide, so the tests that change them put the old value back.
 */
#include "VornAppFramework/loading/ResourceManager.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/graphics/ImageFont.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/SysFont.h"
#include "VornAppFramework/loading/ResourceLoadAhead.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/resources/ImagePrefetch.h"
#include "VornAppFramework/sound/SoundManager.h"
#include "host/msgbox/MsgBox.h"

#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Vorn {

namespace {

// A sound manager that "loads" any file that exists, hands out ids 0, 1, ... up to its capacity,
// and checks that every load runs under its lock.
class FakeSoundManager : public SoundManager {
public:
    // The file name is noted before the checks, so failed attempts are counted in loads too. A
    // missing file and a used-up capacity both give -1; GetFreeSoundId is what sets the two cases
    // apart.
    int FindOrLoadSound(const std::string& fileName) override
    {
        EXPECT_GT(lockDepth, 0) << "a sound loads under the sound manager's lock";
        loads.push_back(fileName);
        if (!std::filesystem::exists(fileName) || nextId >= capacity)
            return -1;
        return nextId++;
    }
    // Loads into an id that exists already, as a reload does. It is recorded apart from loads and
    // takes no new id, so a test can tell a reload from a first load.
    bool LoadSound(int id, const std::string& fileName) override
    {
        EXPECT_GT(lockDepth, 0);
        loadsInto.emplace_back(id, fileName);
        return std::filesystem::exists(fileName);
    }
    int GetFreeSoundId() override { return nextId < capacity ? nextId : -1; }
    bool SetBaseVolume(int id, double volume) override
    {
        volumes[id] = volume;
        return true;
    }
    bool SetBasePan(int id, int pan) override
    {
        pans[id] = pan;
        return true;
    }
    // Just recorded: a released id does not become free again, because nextId only goes up.
    void ReleaseSound(int id) override { released.push_back(id); }
    // A counter instead of a real lock, so nested locking works and a test can see that each Lock
    // was paired with an Unlock: the depth is back at 0.
    void Lock() override { ++lockDepth; }
    void Unlock() override { --lockDepth; }

    // Setting this to 0 makes every FindOrLoadSound fail and GetFreeSoundId answer -1, even if the
    // file exists.
    int capacity = 100;
    int nextId = 0;
    int lockDepth = 0;
    std::vector<std::string> loads;
    std::vector<std::pair<int, std::string>> loadsInto;
    std::map<int, double> volumes;
    std::map<int, int> pans;
    std::vector<int> released;
};

// System fonts as the Linux platform makes them, so that "!sys:" entries and placeholders load.
class FontPlatform : public Platform {
public:
    using Platform::Platform;

    // Notes the request as face and size, followed by the styles that are on, for example
    // "Tahoma:12:bold" or "Arial:10". The caller receives a new font through a plain pointer and
    // has to own it.
    Font* CreateSysFont(const DualString& face, int32_t size, bool bold, bool italic, bool underline,
                        bool /*keepSystemFont*/) override
    {
        requests.push_back(face.ToNarrowString() + ":" + std::to_string(size) + (bold ? ":bold" : "") +
                           (italic ? ":italic" : "") + (underline ? ":underline" : ""));
        return new SysFont(face, size, bold, italic, underline);
    }

    std::vector<std::string> requests;
};

// The manager with its records in reach of the tests.
class Loader : public ResourceManager {
public:
    using ResourceManager::ResourceManager;

    // The casts in these three are unchecked and rely on each map holding records of its own kind.
    // Unlike GetImage, they load nothing, so a test can look at a record without changing it.
    ImageRes& Image(const std::string& id) { return static_cast<ImageRes&>(Find(images, id)); }
    SoundRes& Sound(const std::string& id) { return static_cast<SoundRes&>(Find(sounds, id)); }
    FontRes& Font(const std::string& id) { return static_cast<FontRes&>(Find(fonts, id)); }

    // Ids in the order in which their loads were reported. It builds up over several group loads,
    // so a test that wants a single group clears it first.
    std::vector<std::string> loaded;
    // What the deletion hook heard: each record's id, and whether its object was gone by then.
    std::vector<std::pair<std::string, bool>> deleted;

protected:
    void ResourceLoaded(BaseRes& record) override { loaded.push_back(record.id); }

private:
    static BaseRes& Find(ResMap& map, const std::string& id)
    {
        // Uses find instead of operator[], which would add an empty entry for a mistyped id. The
        // exception makes the running test fail with the id in its message.
        const auto found = map.find(id);
        if (found == map.end())
            throw std::runtime_error("no record " + id);
        return *found->second;
    }
};

// A picture of one colour, written with our PNG writer.
void WritePng(const std::string& path, int width, int height, uint32_t argb)
{
    ImageLib::Image picture(width, height, false);
    // A fatal assertion leaves just the function it stands in, which must return void. The calling
    // test is marked as failed but goes on.
    ASSERT_NE(picture.bits, nullptr);
    // The pixels lie row after row without padding, so width * height values from bits cover the
    // whole picture.
    std::fill(picture.bits, picture.bits + width * height, argb);
    ASSERT_TRUE(ImageLib::WritePNG(path, picture)) << path;
}

// A data folder with "properties/", "images/" and "sounds/", and an application whose sound
// manager and platform are the doubles above.
class ResourceLoading : public ::testing::Test {
protected:
    // The old data folder is saved in the initialiser list, before the body points the global one
    // at the temporary folder.
    ResourceLoading() : previousDataFolder(DataFolder)
    {
        // The names are appended directly, here and in Data, which relies on folder.path ending
        // with a separator.
        for (const char* sub : { "properties", "images", "sounds", "fonts" })
            std::filesystem::create_directories(folder.path + sub);
        SetDataFolder(folder.path);
        auto fontPlatform = std::make_unique<FontPlatform>(&app);
        // The plain pointers are taken before the move, since the unique_ptr is null afterwards.
        // The application owns both doubles, so platform and sounds are valid for as long as app
        // lives.
        platform = fontPlatform.get();
        app.platform = std::move(fontPlatform);
        auto fakeSounds = std::make_unique<FakeSoundManager>();
        sounds = fakeSounds.get();
        app.soundManager = std::move(fakeSounds);
    }
    ~ResourceLoading() override { DataFolder = previousDataFolder; }

    // Writes and reads the manifest; the reading must succeed.
    void Manifest(const std::string& groupsXml)
    {
        const std::string path = folder.Write("properties/resources.xml",
                                              "<ResourceManifest>\n" + groupsXml + "</ResourceManifest>\n");
        // A failed assertion here ends only this helper, and the test then runs on with whatever
        // the manager has read so far.
        ASSERT_TRUE(manager.LoadResourcesFile(path)) << manager.GetErrorText().ToNarrowString();
    }
    std::string Error() const { return manager.GetErrorText().ToNarrowString(); }
    std::string Data(const std::string& inside) const { return folder.path + inside; }
    // Loads the group one record per call; the number of records loaded.
    int LoadStepwise(const std::string& group)
    {
        // Starting a group also clears the error of an earlier load. LoadNextResource answers
        // false both at the end of the group and at a failure, so a caller who needs to know which
        // must ask HadError afterwards. Records that load without being reported, such as an
        // "!empty" sound, are in the count as well.
        manager.StartLoadResources(group);
        int count = 0;
        while (manager.LoadNextResource())
            ++count;
        return count;
    }

    test::TempFolder folder { "vorn-resload" };
    std::string previousDataFolder;
    // Declared before manager, which is given its address: members are built in this order and
    // destroyed in reverse, so the manager goes first. The same rule holds for answerer and
    // answererScope below.
    VornAppBase app;
    FontPlatform* platform = nullptr;
    FakeSoundManager* sounds = nullptr;
    Loader manager { &app };
    // Font descriptions report their errors in boxes; keep them off standard error.
    host::MessageBoxAnswerer answerer;
    host::MessageBoxAnswererScope answererScope = host::InstallMessageBoxAnswerer(answerer);
};

TEST_F(ResourceLoading, GroupLoadsOneRecordPerCallWithTheRecordsOptions)
{
    WritePng(Data("images/plain.png"), 4, 3, 0xFF112233);
    WritePng(Data("images/strip.png"), 6, 4, 0xFF445566);
    WritePng(Data("images/pal.png"), 5, 5, 0xFF00FF00);
    folder.Write("sounds/click.ogg", "x");
    Manifest("<Resources id=\"Init\">\n"
             "  <Image id=\"plain\" path=\"images/plain\"/>\n"
             "  <Image id=\"strip\" path=\"images/strip\" rows=\"2\" cols=\"3\" anim=\"loop\" tex=\"3\""
             " flags=\"a8r8g8b8 noalpha\" minalpha16=\"5\"/>\n"
             "  <Image id=\"pal\" path=\"images/pal\" pal=\"true\"/>\n"
             "  <Image id=\"supplied\" path=\"!program\"/>\n"
             "  <Image id=\"blank\" path=\"!empty\"/>\n"
             "  <Sound id=\"click\" path=\"sounds/click.ogg\" volume=\"0.5\" pan=\"20\"/>\n"
             "  <Sound id=\"quiet\" path=\"!empty\"/>\n"
             "</Resources>\n"
             "<Resources id=\"Map\"><Image id=\"again\" path=\"images/plain\"/></Resources>\n");

    // "!program" is neither counted nor loaded; the empty name counts the whole maps.
    EXPECT_EQ(manager.GetNumResources("Init"), 6);
    // Four pictures and two sounds make up the 6 above: plain, strip, pal and blank, then click
    // and quiet.
    EXPECT_EQ(manager.CountGroupResources("Init", ResourceManager::ResKind::Image), 4);
    // This time the program's own picture does count: five image records in "Init", with
    // "supplied" among them, and one in "Map".
    EXPECT_EQ(manager.CountGroupResources("", ResourceManager::ResKind::Image), 6);
    EXPECT_EQ(manager.GetNumResources("NoSuchGroup"), 0);

    EXPECT_EQ(LoadStepwise("Init"), 6);
    EXPECT_FALSE(manager.HadError()) << Error();
    EXPECT_EQ(manager.loaded, (std::vector<std::string> { "plain", "strip", "pal", "blank", "click" }))
        << "an \"!empty\" sound loads nothing to report";
    EXPECT_EQ(LoadStepwise("Init"), 0) << "a loaded group loads nothing again";

    const MemoryImage* plain = manager.Image("plain").image;
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetWidth(), 4);
    EXPECT_EQ(plain->GetHeight(), 3);
    // No anim attribute, so the image gets no animation data at all, whereas "strip" below gets
    // its own copy.
    EXPECT_EQ(plain->GetAnimInfo(), nullptr);

    const MemoryImage* strip = manager.Image("strip").image;
    ASSERT_NE(strip, nullptr);
    // Rows and columns divide the 6 by 4 picture into cells of 3 by 2.
    EXPECT_EQ(strip->GetRows(), 2);
    EXPECT_EQ(strip->GetColumns(), 3);
    ASSERT_NE(strip->GetAnimInfo(), nullptr);
    EXPECT_EQ(strip->GetAnimInfo()->type, AnimType::Loop);
    EXPECT_NE(strip->GetAnimInfo(), &manager.Image("strip").anim) << "the image owns a copy";
    EXPECT_EQ(strip->sharedTextureGroup, 3);
    EXPECT_EQ(strip->textureFlags, 8u);
    EXPECT_EQ(strip->minAlpha16, 5);

    const MemoryImage* pal = manager.Image("pal").image;
    ASSERT_NE(pal, nullptr);
    // The palette has a fixed size of 256 entries, even though this picture has a single colour.
    EXPECT_EQ(pal->palette.size(), 256u) << "palettised at once, as it has pixels";

    EXPECT_TRUE(manager.Image("supplied").image.IsNull());
    const MemoryImage* blank = manager.Image("blank").image;
    ASSERT_NE(blank, nullptr);
    // An "!empty" picture is a real image of one pixel, so code that draws it needs no null check;
    // an "!empty" sound has just a marker id.
    EXPECT_EQ(blank->GetWidth(), 1);
    EXPECT_EQ(blank->GetHeight(), 1);

    EXPECT_EQ(manager.Sound("click").soundId, 0);
    EXPECT_EQ(sounds->loads, std::vector<std::string> { Data("sounds/click.ogg") })
        << "the path inside the data folder; \"!empty\" reads no file";
    EXPECT_EQ(sounds->volumes.at(0), 0.5);
    EXPECT_EQ(sounds->pans.at(0), 20);
    // -2 marks a sound that is settled without a sound behind it. It differs from -1, not loaded,
    // so the next group load does not try the record again.
    EXPECT_EQ(manager.Sound("quiet").soundId, -2);
    EXPECT_EQ(sounds->lockDepth, 0);

    // The same file in another group is the same shared image, decoded once.
    ASSERT_TRUE(manager.LoadResources("Map"));
    // The pointers are compared, not the sizes: a second decode would give an equal picture at
    // another address.
    EXPECT_EQ(manager.Image("again").image.GetImage(), plain);
}

// The pictures a group load decodes, as requests for a prefetch; loaded with one installed, the
// group gives the same images as without.
TEST_F(ResourceLoading, GroupImageRequestsNameThePicturesAGroupLoadDecodes)
{
    WritePng(Data("images/plain.png"), 4, 3, 0xFF112233);
    WritePng(Data("images/strip.png"), 6, 4, 0xFF445566);
    WritePng(Data("images/strip_a.png"), 2, 2, 0xFF808080);
    WritePng(Data("images/late.png"), 2, 2, 0xFF778899);
    Manifest("<Resources id=\"Early\"><Image id=\"first\" path=\"images/plain\"/></Resources>\n"
             "<Resources id=\"Main\">\n"
             "  <Image id=\"again\" path=\"images/plain\"/>\n"
             "  <Image id=\"strip\" path=\"images/strip\" alphagrid=\"images/strip_a\" rows=\"2\" cols=\"3\"/>\n"
             "  <Image id=\"supplied\" path=\"!program\"/>\n"
             "  <Image id=\"blank\" path=\"!empty\"/>\n"
             "  <Image id=\"late\" path=\"images/late\" delay=\"true\"/>\n"
             "  <Sound id=\"quiet\" path=\"!empty\"/>\n"
             "</Resources>\n");
    // Loading "Early" first puts plain.png in memory before the requests for "Main" are made,
    // which is the case checked at the end.
    ASSERT_TRUE(manager.LoadResources("Early"));
    // Drops the id reported for "Early", so that the later comparison sees the records of "Main"
    // alone.
    manager.loaded.clear();

    const std::vector<ImageLoadRequest> requests = manager.GetGroupImageRequests("Main");
    ASSERT_EQ(requests.size(), 2u) << "no program, empty or delayed picture";
    // Requests follow the records, not the files: "again" is listed although its picture is
    // already in memory through "Early". The paths have no extension, just as in the manifest.
    EXPECT_EQ(requests[0].path, Data("images/plain"));
    EXPECT_EQ(requests[1].path, Data("images/strip"));
    EXPECT_EQ(requests[1].alphaPath, Data("images/strip_a"));
    EXPECT_EQ(requests[1].gridRows, 2);
    EXPECT_EQ(requests[1].gridColumns, 3);
    EXPECT_TRUE(manager.GetGroupImageRequests("Early").empty()) << "loaded already";
    EXPECT_TRUE(manager.GetGroupImageRequests("NoSuchGroup").empty());

    ImagePrefetch prefetch(requests);
    prefetch.Start();
    {
        // Installed for this block only; the group load inside takes decoded pictures from the
        // prefetch, and the installation ends before prefetch itself is destroyed.
        const ImagePrefetch::Install installed(&prefetch);
        ASSERT_TRUE(manager.LoadResources("Main")) << Error();
    }
    // The delayed picture is reported as loaded too, although it was not among the requests.
    EXPECT_EQ(manager.loaded, (std::vector<std::string> { "again", "strip", "blank", "late" }));
    const MemoryImage* strip = manager.Image("strip").image;
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetWidth(), 6);
    EXPECT_EQ(strip->GetHeight(), 4);
    // Taken by the load (the first is the shared image of "Early" and was never asked for).
    ImageLoadRequest stripAgain = requests[1];
    std::unique_ptr<ImageLib::Image> none;
    // A decoded picture can be taken once. The group load has taken this one, so asking again with
    // an equal request gives false.
    EXPECT_FALSE(prefetch.Take(stripAgain, none));
}

TEST_F(ResourceLoading, AGroupOfProgramRecordsIsCompleteWithoutFiles)
{
    Manifest("<Resources id=\"Own\"><Image id=\"a\" path=\"!program\"/><Image id=\"b\" path=\"!program\"/>"
             "</Resources>\n");
    // Nothing to load is a success: the count is 0 and LoadResources answers true, as it does for
    // an unknown group. True therefore means that no record failed, not that something was loaded.
    EXPECT_EQ(manager.GetNumResources("Own"), 0);
    EXPECT_TRUE(manager.LoadResources("Own"));
    EXPECT_TRUE(manager.LoadResources("NoSuchGroup"));
    EXPECT_TRUE(manager.GetImage("a").IsNull()) << "supplied by the program, never loaded here";
    EXPECT_FALSE(manager.HadError());
    // Asking for "a" above must not leave an empty shared entry behind either.
    EXPECT_TRUE(app.sharedImages.empty());
}

// A delayed entry reads only the size at first; the pixels, with the entry's separate alpha image,
// arrive from its load request when they are first used.
TEST_F(ResourceLoading, DelayedImageLoadsItsPixelsWhenFirstUsed)
{
    WritePng(Data("images/later.png"), 3, 2, 0xFF336699);
    // The alpha picture is opaque itself; its blue value 0x80 is what becomes the alpha of the
    // loaded one. 0xFF336699 and 0xFF000080 combine to the 0x80336699 expected below.
    WritePng(Data("images/later_alpha.png"), 3, 2, 0xFF000080);
    Manifest("<Resources id=\"Init\">\n"
             "  <Image id=\"later\" path=\"images/later\" alphaimage=\"images/later_alpha\" delay=\"true\"/>\n"
             "</Resources>\n");
    ASSERT_TRUE(manager.LoadResources("Init")) << Error();
    MemoryImage* later = manager.Image("later").image;
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->GetWidth(), 3);
    EXPECT_EQ(later->GetHeight(), 2);
    EXPECT_FALSE(later->HasImageData()) << "only the size is read while loading";

    // The first pixel read triggers the decode, so HasImageData has to be checked before this
    // loop.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(GetImagePixel(*later, x, y), 0x80336699u) << x << ", " << y;
    }
    // Having its pixels does not use up the load request: the image can still be read from its
    // file again.
    EXPECT_TRUE(later->CanReload());
    EXPECT_FALSE(manager.HadError()) << Error();
}

// Deferring a group's pictures leaves out those named to decode now: a group load reads the others'
// size only, and their pixels arrive when first used; program, empty and sound records are untouched.
TEST_F(ResourceLoading, DeferredGroupPicturesDecodeWhenFirstUsedButTheNamedOnes)
{
    WritePng(Data("images/menu.png"), 2, 2, 0xFF102030);
    WritePng(Data("images/later.png"), 3, 2, 0xFF405060);
    Manifest("<Resources id=\"Main\">\n"
             "  <Image id=\"menu\" path=\"images/menu\"/>\n"
             "  <Image id=\"later\" path=\"images/later\"/>\n"
             "  <Image id=\"blank\" path=\"!empty\"/>\n"
             "  <Image id=\"supplied\" path=\"!program\"/>\n"
             "</Resources>\n"
             "<Resources id=\"Other\"><Image id=\"other\" path=\"images/later\"/></Resources>\n");
    // Called after the manifest is read, when the records exist, and before the group loads. The
    // list names the exceptions: "menu" decodes at once and "later" is deferred.
    manager.DeferGroupPictures("Main", { "menu" });
    // An unknown group is passed over without an error.
    manager.DeferGroupPictures("NoSuchGroup", {});

    const std::vector<ImageLoadRequest> requests = manager.GetGroupImageRequests("Main");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, Data("images/menu"));
    // "other" uses the same file as the deferred "later", yet still asks for a decode: deferring
    // is set on the record, not on the file.
    EXPECT_EQ(manager.GetGroupImageRequests("Other").size(), 1u) << "another group is left as it was";

    ASSERT_TRUE(manager.LoadResources("Main")) << Error();
    EXPECT_EQ(manager.loaded, (std::vector<std::string> { "menu", "later", "blank" }));
    MemoryImage* menu = manager.Image("menu").image;
    MemoryImage* later = manager.Image("later").image;
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(menu->HasImageData());
    // Width and height are known here without pixels. Reading the pixel at (2, 1) below decodes
    // the picture, so these checks have to come in this order.
    EXPECT_FALSE(later->HasImageData()) << "only the size is read while loading";
    EXPECT_EQ(later->GetWidth(), 3);
    EXPECT_EQ(later->GetHeight(), 2);
    EXPECT_EQ(GetImagePixel(*later, 2, 1), 0xFF405060u);
    EXPECT_TRUE(later->HasImageData());
    EXPECT_EQ(GetImagePixel(*menu, 1, 1), 0xFF102030u);
}

// A picture whose every pixel differs, so that a decode into the wrong place shows.
void WritePatternPng(const std::string& path, int width, int height, uint32_t seed)
{
    ImageLib::Image picture(width, height, false);
    ASSERT_NE(picture.bits, nullptr);
    // Pixel i is the seed plus i times 0x010203, made opaque. With seed 0x102030 the first is
    // 0xFF102030, the second 0xFF112233 and the last of 5 by 3 pixels 0xFF1E3C5A. With the sizes
    // and seeds used here no colour byte overflows into its neighbour.
    for (int i = 0; i < width * height; ++i)
        picture.bits[i] = 0xFF000000u | (seed + static_cast<uint32_t>(i) * 0x010203u);
    ASSERT_TRUE(ImageLib::WritePNG(path, picture)) << path;
}

// Puts the draw frame back for the tests that follow.
class DrawFrameScope {
public:
    DrawFrameScope() : previous(CurrentDrawFrame) {}
    ~DrawFrameScope() { CurrentDrawFrame = previous; }
    // A copy would write the saved frame back a second time, possibly over a newer value.
    DrawFrameScope(const DrawFrameScope&) = delete;
    DrawFrameScope& operator=(const DrawFrameScope&) = delete;

private:
    int32_t previous;
};

// Draws the whole picture at the canvas's top left, at the given draw frame, and answers what
// the canvas shows there, row by row.
std::vector<uint32_t> DrawAndRead(MemoryImage& canvas, MemoryImage& picture, int32_t frame)
{
    // The frame must be set before the draw, because the draw marks the picture as used in the
    // current frame. ReleasePicturesNotDrawnSince later goes by that mark.
    CurrentDrawFrame = frame;
    // The pixels are read back from the canvas, so it is the draw itself that has to bring a
    // released picture back. The canvas must be at least as large as the picture.
    canvas.Blt(&picture, 0, 0, Rect(0, 0, picture.GetWidth(), picture.GetHeight()), Color::White, 0);
    std::vector<uint32_t> shown;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x)
            shown.push_back(GetImagePixel(canvas, x, y));
    }
    return shown;
}

// Between rounds the pictures not drawn since a frame give their pixels back: each stays the same
// object at its size wherever it is held, and the next draw decodes the file's pixels again, in
// the form its load left them (palettised). A picture drawn since the frame is in use and
// keeps its pixels, and so does one whose pixels are no longer the file's.
TEST_F(ResourceLoading, PicturesNotDrawnSinceAFrameGiveBackTheirPixelsUntilDrawnAgain)
{
    // Comes first, so that the frame is put back even when a fatal assertion leaves the test
    // early.
    const DrawFrameScope frameScope;
    WritePatternPng(Data("images/idle.png"), 5, 3, 0x102030);
    WritePatternPng(Data("images/used.png"), 4, 2, 0x405060);
    WritePatternPng(Data("images/changed.png"), 2, 2, 0x708090);
    WritePng(Data("images/flat.png"), 3, 3, 0xFF224466);
    Manifest("<Resources id=\"Round\">\n"
             "  <Image id=\"idle\" path=\"images/idle\" purgebits=\"true\"/>\n"
             "  <Image id=\"used\" path=\"images/used\" purgebits=\"true\"/>\n"
             "  <Image id=\"changed\" path=\"images/changed\"/>\n"
             "  <Image id=\"flat\" path=\"images/flat\" pal=\"true\"/>\n"
             "  <Image id=\"later\" path=\"images/idle\" delay=\"true\"/>\n"
             "  <Image id=\"blank\" path=\"!empty\"/>\n"
             "</Resources>\n");
    // Loading happens at frame 3, well before the frame 9 asked about below, so having just been
    // loaded does not keep a picture's pixels.
    CurrentDrawFrame = 3;
    ASSERT_TRUE(manager.LoadResources("Round")) << Error();
    MemoryImage* idle = manager.Image("idle").image;
    MemoryImage* used = manager.Image("used").image;
    MemoryImage* changed = manager.Image("changed").image;
    MemoryImage* flat = manager.Image("flat").image;
    ASSERT_TRUE(idle != nullptr && used != nullptr && changed != nullptr && flat != nullptr);
    ASSERT_FALSE(flat->palette.empty()) << "the fixture's palettised picture";
    // Writes straight into the pixels and then reports it. From here on a decode of the file would
    // lose the change, so this picture has to keep what it holds.
    changed->GetBits()[0] = 0xFFFFFFFF;
    changed->BitsChanged();

    MemoryImage canvas(&app);
    canvas.Create(8, 8);
    // Idle and flat are drawn at frame 4 and used at frame 9. With the limit at 9, the first two
    // are too old and the third is just inside: a draw at the limit itself still counts as use.
    const std::vector<uint32_t> idleFirst = DrawAndRead(canvas, *idle, 4);
    const std::vector<uint32_t> flatFirst = DrawAndRead(canvas, *flat, 4);
    const std::vector<uint32_t> usedFirst = DrawAndRead(canvas, *used, 9);

    // The answer is the number of pictures that gave their pixels back. The delayed "later", which
    // names the same file as idle, adds nothing to it, and neither does the file-less "blank".
    EXPECT_EQ(manager.ReleasePicturesNotDrawnSince(9), 2) << "idle and flat";
    EXPECT_FALSE(idle->HasImageData());
    EXPECT_FALSE(flat->HasImageData());
    EXPECT_TRUE(used->HasImageData()) << "drawn at the frame: in use";
    EXPECT_TRUE(changed->HasImageData()) << "its pixels are no longer the file's";
    EXPECT_EQ(GetImagePixel(*changed, 0, 0), 0xFFFFFFFFu);
    // Pointers taken before the release stay valid, as only the pixels go. The tests below draw
    // through the same pointers.
    EXPECT_EQ(manager.Image("idle").image.GetImage(), idle) << "the record keeps the same picture";
    EXPECT_EQ(idle->GetWidth(), 5);
    EXPECT_EQ(idle->GetHeight(), 3);
    EXPECT_EQ(manager.ReleasePicturesNotDrawnSince(9), 0) << "nothing left to give back";

    // Wipes what the earlier draws left; otherwise a draw that did nothing could pass with the old
    // pixels.
    canvas.Clear();
    EXPECT_EQ(DrawAndRead(canvas, *idle, 10), idleFirst);
    EXPECT_TRUE(idle->HasImageData());
    EXPECT_EQ(DrawAndRead(canvas, *flat, 10), flatFirst);
    EXPECT_FALSE(flat->palette.empty()) << "palettised again once decoded";
    EXPECT_EQ(DrawAndRead(canvas, *used, 10), usedFirst);
    EXPECT_FALSE(manager.HadError()) << Error();
}

TEST_F(ResourceLoading, LoadingThreadLoadsAGroupWhileTheMainThreadLooksUpAnEarlierOne)
{
    constexpr int MapImages = 40;
    std::string xml = "<Resources id=\"Init\">\n";
    for (int i = 0; i < 4; ++i) {
        const std::string name = "init" + std::to_string(i);
        // Widths run from 2 to 5, one for each picture, so a lookup that returned a neighbour's
        // image would show up as a wrong width.
        WritePng(Data("images/" + name + ".png"), 2 + i, 2, 0xFF000000u + static_cast<uint32_t>(i));
        xml += "<Image id=\"" + name + "\" path=\"images/" + name + "\"/>\n";
    }
    xml += "</Resources>\n<Resources id=\"Map\">\n";
    for (int i = 0; i < MapImages; ++i) {
        const std::string name = "map" + std::to_string(i);
        // Heights repeat from 1 to 5, which lets the last loop tell whether a record got its own
        // picture: map7 has to be 3 high.
        WritePng(Data("images/" + name + ".png"), 3, 1 + i % 5, 0xFF0000FFu);
        xml += "<Image id=\"" + name + "\" path=\"images/" + name + "\"/>\n";
    }
    xml += "</Resources>\n";
    Manifest(xml);
    ASSERT_TRUE(manager.LoadResources("Init"));

    // Neither thread asserts while the other runs: a fatal failure would leave the loading thread
    // unjoined and end the whole binary. Each thread records what it saw; the checks come after
    // the join.
    int loadedOnThread = 0;
    // Written by the loading thread and read after the join, which orders the two; so it needs no
    // lock. The same goes for loadedOnThread.
    std::string loadingFailure;
    std::atomic<bool> done { false };
    // Captures by reference, so all that it uses has to outlive the thread; the join below takes
    // care of that.
    std::thread loadingThread([&] {
        try {
            // The total is raised before the first record loads, so a progress display does not
            // see more done than there is to do.
            app.loadingTotal += manager.GetNumResources("Map");
            manager.StartLoadResources("Map");
            while (manager.LoadNextResource()) {
                ++loadedOnThread;
                ++app.loadingDone;
            }
        } catch (const std::exception& error) {
            // An exception that left the thread function would end the process through
            // std::terminate, so its text is kept for the main thread to check.
            loadingFailure = error.what();
        }
        // Set after the try block, so a failed load sets it too; otherwise the main thread would
        // go on looking up without end.
        done = true;
    });
    struct Lookup {
        std::string name;
        int32_t expectedWidth = 0;
        int32_t width = 0;
        bool sameImage = false;
    };
    std::vector<Lookup> wrong;
    std::string lookupFailure;
    int lookups = 0;
    // Asking for at least one round keeps the test meaningful when the loading thread finishes
    // first. The first wrong result or exception ends the loop, so the records stay few.
    while ((!done || lookups == 0) && wrong.empty() && lookupFailure.empty()) {
        for (int i = 0; i < 4; ++i) {
            const std::string name = "init" + std::to_string(i);
            try {
                // Holds a reference to the shared image while its width is read and while the
                // second lookup runs. Both kinds of lookup must lead to the same picture.
                const SharedImageRef image = manager.GetImageThrow(name);
                // -1 stands for a missing picture. It matches none of the expected widths, so it
                // is recorded as wrong instead of crashing.
                const int32_t width = image.GetImage() != nullptr ? image.GetImage()->GetWidth() : -1;
                const bool same = manager.GetImage(name).GetImage() == image.GetImage();
                if (width != 2 + i || !same)
                    wrong.push_back({ name, 2 + i, width, same });
            } catch (const std::exception& error) {
                lookupFailure = error.what();
            }
        }
        ++lookups;
    }
    loadingThread.join();

    EXPECT_EQ(loadingFailure, "");
    EXPECT_EQ(lookupFailure, "");
    for (const Lookup& lookup : wrong) {
        SCOPED_TRACE(lookup.name);
        EXPECT_EQ(lookup.width, lookup.expectedWidth);
        EXPECT_TRUE(lookup.sameImage);
    }
    EXPECT_EQ(loadedOnThread, MapImages);
    // The total and the number done cover "Map" alone, because the load of "Init" on the main
    // thread does not touch these counters.
    EXPECT_EQ(app.loadingTotal, MapImages);
    EXPECT_EQ(app.loadingDone, MapImages);
    EXPECT_FALSE(manager.HadError()) << Error();
    for (int i = 0; i < MapImages; ++i)
        EXPECT_EQ(manager.GetImageThrow("map" + std::to_string(i)).GetImage()->GetHeight(), 1 + i % 5);
}

// A helper thread loads the group's sounds and fonts ahead; the group load then loads only the
// rest, and meets a record that failed ahead with that failure, without loading it twice.
TEST_F(ResourceLoading, LoadingAheadLeavesTheGroupLoadTheRestAndTheFailure)
{
    WritePng(Data("images/picture.png"), 2, 2, 0xFFFFFFFF);
    folder.Write("sounds/one.wav", "one");
    folder.Write("sounds/three.wav", "three");
    Manifest("<Resources id=\"Level\"><Image id=\"picture\" path=\"images/picture\"/>"
             "<Sound id=\"one\" path=\"sounds/one.wav\"/><Font id=\"font\" path=\"!sys:Arial\" size=\"10\"/>"
             "<Sound id=\"gone\" path=\"sounds/gone.wav\"/><Sound id=\"three\" path=\"sounds/three.wav\"/></Resources>\n");

    // The kinds select what the helper thread may load. The records keep their manifest order:
    // one, font, gone, three.
    ResourceLoadAhead ahead(manager, "Level", { ResourceManager::ResKind::Sound, ResourceManager::ResKind::Font });
    ahead.Start();
    // Finish waits for the helper and answers how many records it loaded, so the records can be
    // read from here on. The count is handed out once: a second call gives 0.
    EXPECT_EQ(ahead.Finish(), 2) << "the sound and the font before the failing sound";
    EXPECT_EQ(ahead.Finish(), 0);
    EXPECT_FALSE(manager.HadError()) << "the failure is the group load's to report";
    EXPECT_NE(manager.Sound("one").soundId, -1);
    EXPECT_NE(manager.Font("font").font, nullptr);
    EXPECT_TRUE(manager.Image("picture").image.IsNull()) << "pictures are not of the kinds asked for";
    EXPECT_EQ(manager.Sound("three").soundId, -1) << "nothing after the failure";

    // The group load takes the picture, passes over the sound and font that are there, and stops
    // at "gone". Since that record already failed ahead, its failure is reported without a new
    // attempt.
    EXPECT_EQ(LoadStepwise("Level"), 1) << "only the picture is left before the failure";
    EXPECT_EQ(Error(), "Failed to load sound: " + Data("sounds/gone.wav"));
    // One attempt in total, made by the helper; the group load has added none.
    EXPECT_EQ(std::count(sounds->loads.begin(), sounds->loads.end(), Data("sounds/gone.wav")), 1);
    EXPECT_EQ(manager.Sound("three").soundId, -1);
    EXPECT_EQ(std::count(sounds->loads.begin(), sounds->loads.end(), Data("sounds/one.wav")), 1);

    // Once reported, the record is tried again like any other.
    EXPECT_FALSE(manager.LoadResources("Level"));
    EXPECT_EQ(std::count(sounds->loads.begin(), sounds->loads.end(), Data("sounds/gone.wav")), 2);
}

TEST_F(ResourceLoading, ThrowingLookupsNameTheMissingId)
{
    WritePng(Data("images/pic.png"), 2, 2, 0xFFFFFFFF);
    Manifest("<Resources id=\"G\">\n"
             "  <Image id=\"pic\" path=\"images/pic\"/>\n"
             "  <Sound id=\"mute\" path=\"!empty\"/>\n"
             "  <Sound id=\"later\" path=\"sounds/none.ogg\"/>\n"
             "  <Font id=\"unloaded\" path=\"!sys:Arial\" size=\"9\"/>\n"
             "</Resources>\n");

    // Nothing is loaded yet: known records do not count, and the lookups never load.
    struct Row {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing and get the manager
        // as an argument.
        void (*lookup)(Loader&);
        const char* message;
    };
    static const Row rows[] = {
        { "unknown image", [](Loader& m) { m.GetImageThrow("nope"); }, "Image resource not found: nope" },
        { "image not loaded", [](Loader& m) { m.GetImageThrow("pic"); }, "Image resource not found: pic" },
        { "unknown sound", [](Loader& m) { m.GetSoundThrow("nope"); }, "Sound resource not found: nope" },
        { "sound not loaded", [](Loader& m) { m.GetSoundThrow("later"); }, "Sound resource not found: later" },
        { "unknown font", [](Loader& m) { m.GetFontThrow("nope"); }, "Font resource not found: nope" },
        { "font not loaded", [](Loader& m) { m.GetFontThrow("unloaded"); }, "Font resource not found: unloaded" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            row.lookup(manager);
            ADD_FAILURE() << "no throw";
        } catch (const ResourceManagerException& exception) {
            // The text is there twice, as the framework's own string and through the standard
            // what(), and both must agree.
            EXPECT_EQ(exception.message.ToNarrowString(), row.message);
            EXPECT_STREQ(exception.what(), row.message);
        }
        // A throwing lookup also leaves its text in the manager, replacing the one from the row
        // before.
        EXPECT_TRUE(manager.HadError());
        EXPECT_EQ(Error(), row.message);
    }
    // Shows that six failed lookups, one of them for this very picture, have started no load.
    EXPECT_TRUE(manager.Image("pic").image.IsNull());
    EXPECT_TRUE(sounds->loads.empty());

    // The non-throwing lookup of an unknown id records nothing; of a known one it loads.
    manager.StartLoadResources("G");
    // StartLoadResources has just cleared the error of the last row, so HadError now answers for
    // this lookup alone.
    EXPECT_TRUE(manager.GetImage("nope").IsNull());
    EXPECT_FALSE(manager.HadError());
    // The record is known, so this call loads the picture. GetImageThrow, which refused "pic" in
    // the table, finds it from now on.
    EXPECT_FALSE(manager.GetImage("pic").IsNull());
    EXPECT_EQ(manager.GetImageThrow("pic").GetImage(), manager.Image("pic").image.GetImage());

    // A sound given up (-2) is returned as it is.
    bool skipped = false;
    ASSERT_TRUE(manager.LoadResource(manager.Sound("mute"), skipped));
    EXPECT_EQ(manager.GetSoundThrow("mute"), -2);
    // False together with skipped set means that there was nothing to do. A caller must look at
    // skipped before taking false for a failure.
    EXPECT_FALSE(manager.LoadResource(manager.Sound("mute"), skipped));
    EXPECT_TRUE(skipped);
}

TEST_F(ResourceLoading, EveryFailedLoadReportsFailureWithItsText)
{
    WritePng(Data("images/ok.png"), 2, 2, 0xFFFFFFFF);
    // "after" uses the file of "ok" under another variant, so it does not share that image. Its
    // null image therefore shows that the load stopped at "gone".
    Manifest("<Resources id=\"Missing\"><Image id=\"ok\" path=\"images/ok\"/><Image id=\"gone\" path=\"images/gone\"/>"
             "<Image id=\"after\" path=\"images/ok\" variant=\"v\"/></Resources>\n"
             "<Resources id=\"Alpha\"><Image id=\"a\" path=\"images/ok\" variant=\"alpha\" alphaimage=\"images/noalpha\"/></Resources>\n"
             "<Resources id=\"Sound\"><Sound id=\"s\" path=\"sounds/none.ogg\"/></Resources>\n"
             "<Resources id=\"Ref\"><Font id=\"copy\" path=\"!ref:original\"/>"
             "<Font id=\"original\" path=\"!sys:Arial\" size=\"10\"/></Resources>\n");

    // Failing twice: the second attempt fails as loudly as the first, and the group stops at the
    // failing record both times.
    const std::string missing = "Failed to load image: " + Data("images/gone");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_FALSE(manager.LoadResources("Missing"));
        EXPECT_EQ(Error(), missing);
        // Each failed attempt adds one, and the record stays open to another try.
        EXPECT_EQ(manager.Image("gone").failCount, attempt);
        EXPECT_FALSE(manager.Image("ok").image.IsNull()) << "records before the failure stay loaded";
        EXPECT_TRUE(manager.Image("after").image.IsNull());
    }
    // The on-demand lookup fails with the text every time too.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Clears the error left by the loop above, so the text checked next can only come from the
        // lookup. That no group has this name does not matter.
        manager.StartLoadResources("Other");
        EXPECT_TRUE(manager.GetImage("gone").IsNull());
        EXPECT_EQ(Error(), missing);
    }

    EXPECT_FALSE(manager.LoadResources("Alpha"));
    // The first line names the picture, although that file exists; the reason names the alpha
    // image that was not found. An alpha image that is asked for is thus required.
    EXPECT_EQ(Error(), "Failed to load image: " + Data("images/ok") + "\r\n\r\nReason: Alpha image not found: " +
                           Data("images/noalpha"));

    EXPECT_FALSE(manager.LoadResources("Sound"));
    EXPECT_EQ(Error(), "Failed to load sound: " + Data("sounds/none.ogg"));
    // The file is still missing, but now there is no free id either, and that is what gets
    // reported.
    sounds->capacity = 0;
    EXPECT_FALSE(manager.LoadResources("Sound"));
    EXPECT_EQ(Error(), "Out of free sound ids");
    // A failed first load leaves -1, so the record can be tried again, whereas a failed reload
    // gives the sound up with -2.
    EXPECT_EQ(manager.Sound("s").soundId, -1);

    // The referenced font comes later in the group, so the copy fails, every time.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // A "!ref:" entry needs a font that is loaded already, so the order in the manifest
        // matters. The group stops at "copy" and does not reach "original", which is why trying
        // again cannot help.
        EXPECT_FALSE(manager.LoadResources("Ref"));
        EXPECT_EQ(Error(), "Ref font not found: original");
        EXPECT_EQ(manager.Font("copy").failCount, attempt);
    }
}

TEST_F(ResourceLoading, FontEntriesOfEveryKind)
{
    // A font description: one layer, two glyphs cut from a picture next to it.
    WritePng(Data("fonts/glyphs.png"), 8, 8, 0xFFFFFFFF);
    // The picture is named relative to the description's own folder, fonts/. Of the two layers,
    // just Main requires a tag, which the manifest entry supplies.
    folder.Write("fonts/small.txt", "CreateLayer Main;\n"
                                    "LayerSetImage Main 'glyphs.png';\n"
                                    "LayerSetAscent Main 7;\n"
                                    "LayerRequireTags Main ('bold');\n"
                                    "CreateLayer Plain;\n"
                                    "LayerSetImage Plain 'glyphs.png';\n"
                                    "LayerSetAscent Plain 6;\n"
                                    "LayerSetImageMap Main ('A' 'B') ((0 0 4 8) (4 0 4 8));\n"
                                    "LayerSetCharWidths Main ('A' 'B') (5 6);\n");
    // A simple font: a picture and its width file.
    WritePng(Data("fonts/simple.png"), 12, 6, 0xFFFFFFFF);
    // The widths of A and B, 4 and 8, add up to the 12 pixels of the picture.
    folder.Write("fonts/simple.txt", "2 5\nA 4\nB 8\n");
    Manifest("<Resources id=\"Fonts\">\n"
             "  <Font id=\"desc\" path=\"fonts/small.txt\" tags=\"bold, other\" scale=\"2\"/>\n"
             "  <Font id=\"copy\" path=\"!ref:desc\"/>\n"
             "  <Font id=\"simple\" path=\"fonts/simple.txt\" image=\"fonts/simple\"/>\n"
             "  <Font id=\"sys\" path=\"!sys:Tahoma\" size=\"12\" bold=\"false\" shadow=\"2,-1\""
             " shadowcolor=\"0x80102030\" outline=\"1\" outlinecolor=\"0x405060\"/>\n"
             "</Resources>\n"
             "<Resources id=\"Broken\"><Font id=\"missing\" path=\"fonts/none.txt\"/></Resources>\n");

    // A faulty font description reports through a message box, so the first box is printed along
    // with the manager's text.
    ASSERT_TRUE(manager.LoadResources("Fonts")) << Error() << (answerer.calls.empty() ? "" : answerer.calls[0].text);

    auto* desc = dynamic_cast<ImageFont*>(manager.GetFontThrow("desc"));
    ASSERT_NE(desc, nullptr);
    // The attribute "bold, other" is split at the comma, the blank is dropped and the names are
    // put in upper case.
    EXPECT_EQ(desc->tags, (std::vector<std::string> { "BOLD", "OTHER" }));
    EXPECT_EQ(desc->scale, 2.0f);
    EXPECT_TRUE(desc->activeLayersReady) << "prepared after the tags";

    Font* copy = manager.GetFontThrow("copy");
    // A reference gives a font object of its own, which can be changed or freed apart from the
    // first, while the glyph data behind both is shared.
    EXPECT_NE(copy, desc);
    EXPECT_TRUE(copy->SharesDataWith(desc));

    auto* simple = dynamic_cast<ImageFont*>(manager.GetFontThrow("simple"));
    ASSERT_NE(simple, nullptr);
    EXPECT_TRUE(simple->IsLoaded());
    // The picture belongs to the font's record and has to live as long as the font that draws from
    // it.
    ASSERT_NE(manager.Font("simple").fontImage, nullptr);
    EXPECT_EQ(manager.Font("simple").fontImage->GetWidth(), 12);

    auto* sys = dynamic_cast<SysFont*>(manager.GetFontThrow("sys"));
    ASSERT_NE(sys, nullptr);
    // The value of the bold attribute is not read: bold="false" still asks for a bold font. To get
    // a plain one, the attribute has to be left out.
    EXPECT_EQ(platform->requests, std::vector<std::string> { "Tahoma:12:bold" }) << "presence alone makes it bold";
    EXPECT_TRUE(sys->shadowOn);
    EXPECT_EQ(sys->shadowOffsetX, 2);
    EXPECT_EQ(sys->shadowOffsetY, -1);
    // The number is read as alpha, red, green, blue: 0x80102030 gives red 0x10, green 0x20, blue
    // 0x30 and alpha 0x80.
    EXPECT_EQ(sys->shadowColor, Color(0x10, 0x20, 0x30, 0x80));
    EXPECT_EQ(sys->outlineWidth, 1);
    EXPECT_EQ(sys->outlineColor, Color(0x40, 0x50, 0x60, 255)) << "a top byte of 0 is opaque";

    EXPECT_FALSE(manager.LoadResources("Broken"));
    EXPECT_EQ(Error(), "Failed to load font: " + Data("fonts/none.txt"));
    // This lookup answers null for a record that has no font, where GetFontThrow would throw.
    EXPECT_EQ(manager.GetFontRef("missing"), nullptr);
}

TEST_F(ResourceLoading, DeletionAndReloadWithPlaceholders)
{
    WritePng(Data("images/keep.png"), 3, 3, 0xFFFFFFFF);
    WritePng(Data("images/change.png"), 4, 4, 0xFFFFFFFF);
    WritePng(Data("images/vanish.png"), 5, 5, 0xFFFFFFFF);
    WritePng(Data("images/cels.png"), 6, 4, 0xFFFFFFFF);
    folder.Write("sounds/beep.ogg", "x");
    Manifest("<Resources id=\"G\">\n"
             "  <Image id=\"keep\" path=\"images/keep\"/>\n"
             "  <Image id=\"change\" path=\"images/change\" reload=\"true\"/>\n"
             "  <Image id=\"vanish\" path=\"images/vanish\" reload=\"true\"/>\n"
             "  <Image id=\"cels\" path=\"images/cels\" rows=\"2\" cols=\"3\" reload=\"true\"/>\n"
             "  <Sound id=\"beep\" path=\"sounds/beep.ogg\" reload=\"true\"/>\n"
             "  <Font id=\"font\" path=\"!sys:Arial\" size=\"8\" reload=\"true\"/>\n"
             "</Resources>\n");

    // Freeing a group that was never loaded, or an unknown one, changes nothing.
    manager.DeleteResources("G");
    manager.DeleteResources("NoSuchGroup");
    EXPECT_TRUE(sounds->released.empty());

    ASSERT_TRUE(manager.LoadResources("G")) << Error();
    // Taken before the reload, to tell afterwards that the picture is the same object and that the
    // sound went back into the same id.
    const MemoryImage* kept = manager.Image("keep").image;
    const int beepId = manager.Sound("beep").soundId;

    WritePng(Data("images/change.png"), 7, 2, 0xFFFFFFFF);
    std::filesystem::remove(Data("images/vanish.png"));
    std::filesystem::remove(Data("images/cels.png"));
    // Answers true although two pictures can no longer be read. The failed ones get placeholders,
    // and the error text lists their ids, one to a line.
    ASSERT_TRUE(manager.ReloadResources(false));

    EXPECT_EQ(manager.Image("keep").image.GetImage(), kept) << "not marked reload";
    const MemoryImage* changed = manager.Image("change").image;
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->GetWidth(), 7) << "the file is read again";
    const MemoryImage* vanished = manager.Image("vanish").image;
    ASSERT_NE(vanished, nullptr);
    // A picture without cells gets a placeholder of 10 by 10, whatever size it had before.
    EXPECT_EQ(vanished->GetWidth(), 10);
    EXPECT_EQ(vanished->GetHeight(), 10);
    const MemoryImage* cels = manager.Image("cels").image;
    ASSERT_NE(cels, nullptr);
    // With cells, the placeholder has one pixel for each: 3 columns and 2 rows make it 3 by 2.
    // Code that draws a cell by number thus still finds it.
    EXPECT_EQ(cels->GetWidth(), 3);
    EXPECT_EQ(cels->GetHeight(), 2);
    EXPECT_EQ(cels->GetRows(), 2);
    EXPECT_EQ(cels->GetColumns(), 3);
    EXPECT_EQ(Error(), "Failed to load resources:\r\n\r\nvanish\r\ncels\r\n");
    EXPECT_EQ(sounds->released, std::vector<int> { beepId });
    ASSERT_EQ(sounds->loadsInto.size(), 1u);
    EXPECT_EQ(sounds->loadsInto[0].first, beepId) << "a sound reloads into its old id";
    EXPECT_NE(manager.GetFontRef("font"), nullptr);

    // A sound that fails to reload is given up; a font that fails gets the plain Arial 10.
    std::filesystem::remove(Data("sounds/beep.ogg"));
    // Forgets the font requests made so far by the first load and the first reload.
    platform->requests.clear();
    ASSERT_TRUE(manager.ReloadResources(false));
    EXPECT_EQ(manager.Sound("beep").soundId, -2);
    EXPECT_EQ(Error(), "Failed to load resources:\r\n\r\nbeep\r\nvanish\r\ncels\r\n") << "sounds reload in the walk";

    // With all, every loaded record is freed and loaded again.
    WritePng(Data("images/keep.png"), 9, 9, 0xFFFFFFFF);
    ASSERT_TRUE(manager.ReloadResources(true));
    // "keep" is not marked for reloading and kept its object above; asking for all replaces it,
    // and the new width comes from the file just written.
    EXPECT_EQ(manager.Image("keep").image.GetImage()->GetWidth(), 9);

    manager.DeleteResources("");
    EXPECT_TRUE(manager.Image("keep").image.IsNull());
    // Freeing also takes back the -2 of a sound that was given up, so the record counts as not
    // loaded and may be tried again.
    EXPECT_EQ(manager.Sound("beep").soundId, -1);
    EXPECT_EQ(manager.GetFontRef("font"), nullptr);
    // Freed records load again with the next group load.
    WritePng(Data("images/vanish.png"), 5, 5, 0xFFFFFFFF);
    WritePng(Data("images/cels.png"), 6, 4, 0xFFFFFFFF);
    folder.Write("sounds/beep.ogg", "x");
    // The failed attempts left empty shared entries behind, which the main loop clears each update.
    app.CleanSharedImages();
    // The placeholders are gone with the deletion, so "vanish" comes from its file again, 5 wide
    // instead of 10.
    EXPECT_TRUE(manager.LoadResources("G")) << Error();
    EXPECT_EQ(manager.Image("vanish").image.GetImage()->GetWidth(), 5);
}

TEST_F(ResourceLoading, DeletionHookHearsOfEveryRecordOfTheGroupOnceFreed)
{
    WritePng(Data("images/a.png"), 2, 2, 0xFFFFFFFF);
    folder.Write("sounds/beep.ogg", "x");
    Manifest("<Resources id=\"A\">\n"
             "  <Image id=\"picture\" path=\"images/a\"/>\n"
             "  <Sound id=\"beep\" path=\"sounds/beep.ogg\"/>\n"
             "  <Font id=\"font\" path=\"!sys:Arial\" size=\"8\"/>\n"
             "</Resources>\n"
             "<Resources id=\"B\"><Image id=\"other\" path=\"images/a\"/></Resources>\n");
    ASSERT_TRUE(manager.LoadResources("A")) << Error();
    ASSERT_TRUE(manager.LoadResources("B")) << Error();
    using Heard = std::vector<std::pair<std::string, bool>>;
    // The hook gets the plain manager; the cast holds because the fixture's manager is a Loader.
    // It looks the record up again by id and notes whether its object is gone at that very moment,
    // which a check after DeleteResources could not show.
    manager.SetDeletionHook([](ResourceManager& from, const ResourceManager::BaseRes& record) {
        auto& loader = static_cast<Loader&>(from);
        bool gone = false;
        switch (record.kind) {
        case ResourceManager::ResKind::Image:
            gone = loader.Image(record.id).image.IsNull();
            break;
        case ResourceManager::ResKind::Sound:
            gone = loader.Sound(record.id).soundId == -1;
            break;
        case ResourceManager::ResKind::Font:
            gone = loader.Font(record.id).font == nullptr;
            break;
        }
        loader.deleted.emplace_back(record.id, gone);
    });

    manager.DeleteResources("NoSuchGroup");
    EXPECT_TRUE(manager.deleted.empty());
    manager.DeleteResources("A");
    // Records are heard in manifest order, and each is already empty when its turn comes.
    EXPECT_EQ(manager.deleted, (Heard {{"picture", true}, {"beep", true}, {"font", true}}));
    EXPECT_FALSE(manager.Image("other").image.IsNull()) << "another group's record stays loaded";

    manager.deleted.clear();
    manager.DeleteResources("");
    // The records of "A" are heard again, although they were freed before: the hook tells of each
    // record in the group, loaded or not. "other" comes after the font, so the order is not by
    // kind.
    EXPECT_EQ(manager.deleted, (Heard {{"picture", true}, {"beep", true}, {"font", true}, {"other", true}}));

    manager.deleted.clear();
    // A null hook removes the old one, and freeing then runs without it.
    manager.SetDeletionHook(nullptr);
    manager.DeleteResources("");
    EXPECT_TRUE(manager.deleted.empty());
}

TEST_F(ResourceLoading, FailedFontReloadGetsThePlaceholder)
{
    WritePng(Data("fonts/glyphs.png"), 8, 8, 0xFFFFFFFF);
    folder.Write("fonts/f.txt", "CreateLayer Main;\nLayerSetImage Main 'glyphs.png';\n");
    Manifest("<Resources id=\"G\"><Font id=\"f\" path=\"fonts/f.txt\" reload=\"true\"/></Resources>\n");
    ASSERT_TRUE(manager.LoadResources("G")) << Error();
    // The description can no longer be read, so the reload frees the font and finds nothing to
    // replace it with.
    std::filesystem::remove(Data("fonts/f.txt"));
    ASSERT_TRUE(manager.ReloadResources(false));
    EXPECT_EQ(Error(), "Failed to load resources:\r\n\r\nf\r\n");
    // The cast checks the type: an ImageFont went in and a system font came out, so code that
    // holds on to the record must not count on the old type.
    EXPECT_NE(dynamic_cast<SysFont*>(manager.GetFontRef("f")), nullptr);
    EXPECT_EQ(platform->requests, std::vector<std::string> { "Arial:10" });
}

TEST(LoadResourceManifest, ReadsThePropertiesManifestOfTheDataFolder)
{
    // Works without the fixture, because here the application itself creates the manager and finds
    // the manifest through the data folder.
    test::TempFolder folder("vorn-manifest-app");
    const std::string previous = DataFolder;
    std::filesystem::create_directories(folder.path + "properties");
    folder.Write("properties/resources.xml",
                 "<ResourceManifest><Resources id=\"G\"><Image id=\"e\" path=\"!empty\"/></Resources>"
                 "</ResourceManifest>");
    SetDataFolder(folder.path);
    {
        // The inner block ends the application before the data folder is put back, so it sees the
        // same folder for its whole life.
        VornAppBase app;
        app.LoadResourceManifest();
        EXPECT_FALSE(app.resourceManager->HadError());
        // The one "!empty" picture is enough to show that the file was read, and it needs no
        // picture on disk.
        EXPECT_EQ(app.resourceManager->GetNumResources("G"), 1);
    }
    DataFolder = previous;
}

TEST(LoadResourceManifest, AFailureIsShownAndEndsTheProgram)
{
    // In this style the child process runs the test binary afresh up to the statement, instead of
    // going on from a fork, which matters once threads have been started.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::TempFolder folder("vorn-manifest-missing");
    const std::string previous = DataFolder;
    // The folder is left empty, so there is no manifest to find.
    SetDataFolder(folder.path);
    // The statement runs in the child. It has to exit with code 1 and write text to standard error
    // that matches the pattern, here the path of the manifest.
    EXPECT_EXIT(
        {
            VornAppBase app;
            app.LoadResourceManifest();
        },
        ::testing::ExitedWithCode(1), "properties/resources.xml");
    // The exit ended just the child, so this process still has to put its own data folder back.
    DataFolder = previous;
}

} // namespace

} // namespace Vorn
