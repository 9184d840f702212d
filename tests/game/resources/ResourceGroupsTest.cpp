/*
 * Checks which resources each named group extracts and how extraction fills the global resource
 * variables. The first tests look just at the lists: their order, their lengths and the manifest
 * group of a resource. The later ones use a fixture that writes a manifest, loads groups into a
 * manager and then extracts from it, in that order, since extraction finds only what has been
 * loaded. The globals are shared by the whole process, so the fixture clears them before and after
 * each test. Reloading, deleting and loading a single image by id are checked through the same
 * globals.
 */
#include "game/resources/ResourceGroups.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/SysFont.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "host/msgbox/MsgBox.h"

#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// Keeps the order and any duplicates of the ids, so comparing the names also compares the
// sequence.
std::vector<std::string> Names(const std::vector<ResourceId>& ids)
{
    std::vector<std::string> names;
    for (const ResourceId id : ids)
        names.push_back(GetResourceNameById(id));
    return names;
}

TEST(ResourceGroupLists, InitListIsItsBlockByNameThenTheFirstBackground)
{
    // The last entry shows that the background is appended and not sorted in: by name it would
    // stand before IMAGE_MM_BACKGROUND.
    const std::vector<std::string> expected = {
        "FONT_TITLE", "FONT_TITLE_NOOUTLINE", "IMAGE_BLANKIMAGE", "IMAGE_CURSOR_DRAGGING", "IMAGE_CURSOR_HAND",
        "IMAGE_CURSOR_POINTER", "IMAGE_CURSOR_TEXT", "IMAGE_LOADING_LOADINGBAR", "IMAGE_LOADING_LOADINGBAR_FILL",
        "IMAGE_MM_BACKGROUND", "IMAGE_SIMPLEBUBBLES", "SOUND_BUTTON_CLICK", "SOUND_RIGHTCLICK_COMPLETE",
        "IMAGE_LS_BACKGROUND1A",
    };
    EXPECT_EQ(Names(GetGroupExtractList("Init")), expected);
}

TEST(ResourceGroupLists, LengthsKindsAndEnds)
{
    struct Row {
        const char* group;
        size_t length;
        int fonts;
        int images;
        int sounds;
        const char* first;
        const char* last;
    };
    // In every row the fonts, images and sounds add up to the length, for example 15 + 793 + 79 =
    // 887, so an entry with some other prefix would make a count fail.
    static const Row rows[] = {
        {"Fame", 24, 2, 22, 0, "IMAGE_FAME_BACKGROUND", "FONT_EU_ARIAL_MEDIUM"},
        {"Fonts_eu", 2, 2, 0, 0, "FONT_EU_ARIAL_LARGE", "FONT_EU_ARIAL_MEDIUM"},
        {"Fonts_ja", 2, 2, 0, 0, "FONT_JA_ARIAL_LARGE", "FONT_JA_ARIAL_MEDIUM"},
        {"Fonts_ko", 2, 2, 0, 0, "FONT_KO_ARIAL_LARGE", "FONT_KO_ARIAL_MEDIUM"},
        {"Fonts_ru", 2, 2, 0, 0, "FONT_RU_ARIAL_LARGE", "FONT_RU_ARIAL_MEDIUM"},
        {"Fonts_zh", 2, 2, 0, 0, "FONT_ZH_ARIAL_LARGE", "FONT_ZH_ARIAL_MEDIUM"},
        {"Help", 12, 1, 11, 0, "IMAGE_HELP_ORDERBUBBLE", "FONT_TITLE"},
        {"Init", 14, 2, 10, 2, "FONT_TITLE", "IMAGE_LS_BACKGROUND1A"},
        {"LSBack", 6, 0, 6, 0, "IMAGE_LS_BACKGROUND1A", "IMAGE_LS_BACKGROUND3B"},
        {"LoadingScreen", 4, 0, 3, 1, "IMAGE_LOADING_ZUMEL_GAMES", "SOUND_ZUMEL_BOING"},
        {"LoadingThread", 887, 15, 793, 79, "FONT_LABEL", "IMAGE_TROPHY_TROPHY7"},
        {"Map", 75, 0, 75, 0, "IMAGE_MAP_BACKGROUND_BOTTOM", "IMAGE_MODE_RELAX_PANEL"},
        {"Mode", 12, 0, 12, 0, "IMAGE_MODE_BACKGROUND", "IMAGE_STORY_CLOCK_HOUR"},
        {"Story", 7, 0, 7, 0, "IMAGE_STORY_CLOCK_HOUR", "IMAGE_STORY_SPEECHBUBBLE_POINTER_UP"},
        {"StoryEnd", 12, 1, 11, 0, "IMAGE_STORYEND_ALIEN_CENTER_EYES", "FONT_LABEL_BIG"},
        {"Touch", 16, 1, 15, 0, "FONT_LABEL_BIG", "IMAGE_TROPHY_BADGE1"},
        {"Trophy", 28, 0, 28, 0, "IMAGE_TROPHY_BADGE1", "IMAGE_TROPHY_TROPHY7"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.group);
        const std::vector<std::string> names = Names(GetGroupExtractList(row.group));
        // Stops the test on a wrong length. No row expects zero, so front and back below have an
        // element to return.
        ASSERT_EQ(names.size(), row.length);
        int fonts = 0;
        int images = 0;
        int sounds = 0;
        for (const std::string& name : names) {
            // The comparison adds 1 or 0, and rfind with position 0 matches at the start of the
            // name alone.
            fonts += name.rfind("FONT_", 0) == 0;
            images += name.rfind("IMAGE_", 0) == 0;
            sounds += name.rfind("SOUND_", 0) == 0;
        }
        EXPECT_EQ(fonts, row.fonts);
        EXPECT_EQ(images, row.images);
        EXPECT_EQ(sounds, row.sounds);
        EXPECT_EQ(names.front(), row.first);
        EXPECT_EQ(names.back(), row.last);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "no entry twice";
    }
    // Group names are case-sensitive, and an unknown one gives an empty list instead of an error.
    EXPECT_TRUE(GetGroupExtractList("init").empty());
    EXPECT_TRUE(GetGroupExtractList("").empty());
}

// Byte order puts digits and "M" before "_", so ten sorts between one and two.
TEST(ResourceGroupLists, RunsAreInByteOrder)
{
    const std::vector<std::string> trophy = Names(GetGroupExtractList("Trophy"));
    EXPECT_EQ(std::vector<std::string>(trophy.begin(), trophy.begin() + 3),
              (std::vector<std::string> {"IMAGE_TROPHY_BADGE1", "IMAGE_TROPHY_BADGE10", "IMAGE_TROPHY_BADGE2"}));
    const std::vector<std::string> mode = Names(GetGroupExtractList("Mode"));
    // Skips IMAGE_MODE_BACKGROUND at the front. The next names share a prefix and then differ in
    // "M" (0x4D) against "_" (0x5F), which puts CHALLENGEMODE_ON before CHALLENGE_ON.
    EXPECT_EQ(std::vector<std::string>(mode.begin() + 1, mode.begin() + 4),
              (std::vector<std::string> {"IMAGE_MODE_CHALLENGE", "IMAGE_MODE_CHALLENGEMODE_ON", "IMAGE_MODE_CHALLENGE_ON"}));
}

// Its own 750 resources, then six whole blocks in the byte order of their group names.
TEST(ResourceGroupLists, LoadingThreadTakesWholeBlocksAfterItsOwn)
{
    const std::vector<ResourceId> list = GetGroupExtractList("LoadingThread");
    ASSERT_EQ(list.size(), 887u);
    struct Run {
        const char* block;
        size_t start;
        size_t length;
    };
    // Each start is the previous start plus the previous length, and the last run ends at 859 + 28
    // = 887. A block can be shorter than its group's list: Map extracts 75 entries but adds 65
    // here, because the other ten belong to other blocks.
    static const Run runs[] = {
        {"LoadingThread", 0, 750}, {"Map", 750, 65}, {"Mode", 815, 11}, {"Story", 826, 7},
        {"StoryEnd", 833, 11}, {"Touch", 844, 15}, {"Trophy", 859, 28},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.block);
        for (size_t i = run.start; i < run.start + run.length; ++i)
            EXPECT_STREQ(FindResourceBlock(list[i])->group, run.block) << GetResourceNameById(list[i]);
    }
    const std::vector<std::string> map = Names(GetGroupExtractList("Map"));
    // The Map list borrows single images from the Mode block and not the whole block, so one Mode
    // image is absent while another appears once.
    EXPECT_EQ(std::count(map.begin(), map.end(), "IMAGE_MODE_SERVED_ICON_BIG"), 0);
    EXPECT_EQ(std::count(map.begin(), map.end(), "IMAGE_MODE_BACKGROUND"), 1);
}

TEST(ResourceGroupLists, ManifestGroupIsTheFirstGroupThatExtractsTheResource)
{
    struct Row {
        const char* name;
        const char* group;
    };
    // Several of these are in more than one list. FONT_TITLE ends the Help list and also opens
    // Init, and Init wins, so the order of the groups is not alphabetical. FONT_EU_ARIAL_LARGE is
    // in both Fame and Fonts_eu and belongs to Fame, while the Russian font stays with its own
    // group.
    static const Row rows[] = {
        {"FONT_TITLE", "Init"},
        {"IMAGE_LS_BACKGROUND1A", "Init"},
        {"IMAGE_LS_BACKGROUND1B", "LSBack"},
        {"SOUND_ZUMEL_BOING", "LoadingScreen"},
        {"IMAGE_MAP_DIALOG", "LoadingThread"},
        {"IMAGE_MODE_SERVED_ICON_BIG", "LoadingThread"},
        {"IMAGE_STORY_CLOCK_HOUR", "LoadingThread"},
        {"FONT_LABEL_BIG", "LoadingThread"},
        {"IMAGE_TROPHY_BADGE10", "LoadingThread"},
        {"IMAGE_HELP_PAGE3", "Help"},
        {"IMAGE_FAME_GOLD", "Fame"},
        {"FONT_EU_ARIAL_LARGE", "Fame"},
        {"FONT_RU_ARIAL_LARGE", "Fonts_ru"},
        {"FONT_ZH_ARIAL_MEDIUM", "Fonts_zh"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(GetManifestGroup(GetResourceIdByName(row.name)), row.group);
    }
    // Valid ids run from 0 to RESOURCE_ID_COUNT - 1; one step outside on either side gives null.
    EXPECT_EQ(GetManifestGroup(-1), nullptr);
    EXPECT_EQ(GetManifestGroup(RESOURCE_ID_COUNT), nullptr);
}

// System fonts as the desktop platform makes them, so that "!sys:" entries load.
class FontPlatform : public Platform {
public:
    using Platform::Platform;

    // Builds a new SysFont from the other arguments; keepSystemFont has no effect here.
    Font* CreateSysFont(const DualString& face, int32_t size, bool bold, bool italic, bool underline,
                        bool /*keepSystemFont*/) override
    {
        return new SysFont(face, size, bold, italic, underline);
    }
};

// A manager reading a manifest of every resource in its manifest group, each standing for
// itself without a file ("!empty" images and sounds, system fonts), and globals that start at
// zero in every test.
class Extraction : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the folder exists and the manager
    // holds the app's address. The platform has to be set before a test loads its first font.
    Extraction()
    {
        SetDataFolder(folder.path);
        app.platform = std::make_unique<FontPlatform>(&app);
        ClearGlobals();
    }
    // Runs before the members are destroyed, so the globals are emptied while the manager still
    // exists and no pointer is carried into the next test.
    ~Extraction() override
    {
        ClearGlobals();
        SetDataFolder("");
    }

    static void ClearGlobals()
    {
        // Goes by id instead of by group list, so resources outside the group under test are reset
        // too.
        for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id)
            ClearResourceGlobal(static_cast<ResourceId>(id));
    }

    // Every resource but those left out; "paths" gives some images a file path instead.
    void WriteManifest(const std::set<std::string>& leftOut = {}, const std::set<std::string>& reload = {},
                       const std::map<std::string, std::string>& paths = {})
    {
        WriteManifestInto(manager, leftOut, reload, paths);
    }
    // Places each resource under its manifest group, which need not be the group that uses it:
    // IMAGE_MAP_DIALOG is extracted by Map but written under LoadingThread. Each block gets an
    // element even when no resource falls into it, so its name can still be passed to
    // LoadResources.
    void WriteManifestInto(ResourceManager& target, const std::set<std::string>& leftOut,
                           const std::set<std::string>& reload, const std::map<std::string, std::string>& paths)
    {
        std::string xml = "<ResourceManifest>\n";
        for (const ResourceBlock& block : ResourceBlocks) {
            xml += "<Resources id=\"" + std::string(block.group) + "\">\n";
            for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id) {
                const std::string name = GetResourceNameById(id);
                // Each id has one manifest group, so over all the blocks it is written at most
                // once. Names in leftOut are dropped entirely, which is how a test makes a
                // resource missing.
                if (std::strcmp(GetManifestGroup(id), block.group) != 0 || leftOut.count(name) != 0)
                    continue;
                const std::string reloadAttribute = reload.count(name) != 0 ? " reload=\"true\"" : "";
                const auto path = paths.find(name);
                // The replacement path applies to images alone; a font or sound named in "paths"
                // keeps its usual entry.
                switch (GetResourceKind(static_cast<ResourceId>(id))) {
                case ResourceKind::Font:
                    xml += "<Font id=\"" + name + "\" path=\"!sys:Arial\" size=\"10\"" + reloadAttribute + "/>\n";
                    break;
                case ResourceKind::Image:
                    xml += "<Image id=\"" + name + "\" path=\"" + (path != paths.end() ? path->second : "!empty") +
                           "\"" + reloadAttribute + "/>\n";
                    break;
                case ResourceKind::Sound:
                    xml += "<Sound id=\"" + name + "\" path=\"!empty\"" + reloadAttribute + "/>\n";
                    break;
                }
            }
            xml += "</Resources>\n";
        }
        xml += "</ResourceManifest>\n";
        // Every call reuses the same file name, so a later manifest replaces the earlier one. That
        // works because the target reads the file right here.
        const std::string file = folder.Write("resources.xml", xml);
        ASSERT_TRUE(target.LoadResourcesFile(file)) << target.GetErrorText().ToNarrowString();
    }

    void LoadGroups(std::initializer_list<const char*> groups) { LoadGroupsInto(manager, groups); }
    static void LoadGroupsInto(ResourceManager& target, std::initializer_list<const char*> groups)
    {
        // A failed ASSERT leaves this helper but not the calling test, which goes on with the
        // groups loaded so far.
        for (const char* group : groups)
            ASSERT_TRUE(target.LoadResources(group)) << group << ": " << target.GetErrorText().ToNarrowString();
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // manager goes before the app it points to, and the answerer's scope ends before the answerer
    // does.
    test::TempFolder folder {"quorvane-extract"};
    VornAppBase app;
    ResourceManager manager {&app};
    host::MessageBoxAnswerer answerer;
    host::MessageBoxAnswererScope answererScope = host::InstallMessageBoxAnswerer(answerer);
};

TEST_F(Extraction, EveryGroupExtractsOnceTheStartGroupsAndItsOwnAreLoaded)
{
    WriteManifest();
    // All groups are loaded before the first extraction because lists reach into each other's
    // groups. Fonts_eu, for instance, needs a font that the manifest keeps in Fame.
    for (const ResourceBlock& block : ResourceBlocks)
        LoadGroups({block.group});
    for (const ResourceBlock& block : ResourceBlocks) {
        SCOPED_TRACE(block.group);
        EXPECT_TRUE(ExtractResourcesByName(manager, block.group)) << manager.GetErrorText().ToNarrowString();
    }
    for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id) {
        SCOPED_TRACE(GetResourceNameById(id));
        // A sound's global holds a number and not a pointer. GetResourceById returns it in pointer
        // form, so it is cast back before comparing.
        if (GetResourceKind(static_cast<ResourceId>(id)) == ResourceKind::Sound)
            EXPECT_EQ(reinterpret_cast<intptr_t>(GetResourceById(id)), -2) << "an \"!empty\" sound's id";
        else
            EXPECT_NE(GetResourceById(id), nullptr);
    }
}

// The manifest puts every resource a start group's list needs into that group, so the lists hold
// after loading the start groups alone.
TEST_F(Extraction, StartGroupsCarryWhatTheirListsNeed)
{
    WriteManifest();
    LoadGroups({"Init", "LoadingScreen", "LoadingThread"});
    // Map, Mode, Story, StoryEnd, Touch and Trophy are not loaded by name, yet they extract,
    // because what they use sits in the three start groups.
    for (const char* group : {"Init", "LoadingScreen", "LoadingThread", "Map", "Mode", "Story", "StoryEnd", "Touch",
                              "Trophy"}) {
        SCOPED_TRACE(group);
        EXPECT_TRUE(ExtractResourcesByName(manager, group)) << manager.GetErrorText().ToNarrowString();
    }
    EXPECT_FALSE(ExtractResourcesByName(manager, "Help")) << "its own group is not loaded yet";
}

TEST_F(Extraction, StopsAtTheFirstMissingEntry)
{
    struct Row {
        const char* group;
        const char* missing;
        size_t writtenBefore;
        const char* error;
    };
    // writtenBefore is the list index of the missing entry. Init has 14 entries and lacks its
    // last, giving 13; Fame has 22 images before its two fonts, giving 22; a missing first entry
    // gives 0.
    static const Row rows[] = {
        {"Init", "IMAGE_LS_BACKGROUND1A", 13, "Image resource not found: IMAGE_LS_BACKGROUND1A"},
        {"Fame", "FONT_EU_ARIAL_LARGE", 22, "Font resource not found: FONT_EU_ARIAL_LARGE"},
        {"Init", "FONT_TITLE", 0, "Font resource not found: FONT_TITLE"},
        {"LoadingScreen", "SOUND_ZUMEL_BOING", 3, "Sound resource not found: SOUND_ZUMEL_BOING"},
        {"Touch", "IMAGE_TROPHY_BADGE1", 15, "Image resource not found: IMAGE_TROPHY_BADGE1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.missing);
        // Each row leaves out a different resource, so it needs a manager that has read no other
        // manifest.
        ResourceManager rowManager(&app);
        WriteManifestInto(rowManager, {row.missing}, {}, {});
        // For the Init and LoadingScreen rows the group is named twice, so loading a group again
        // has to succeed as well.
        LoadGroupsInto(rowManager, {"Init", "LoadingScreen", "LoadingThread", row.group});
        // Drops what the previous row extracted; otherwise its leftovers would look like values
        // written in this row.
        ClearGlobals();
        // A value the extraction must leave alone.
        auto* sentinel = reinterpret_cast<Image*>(&answerer);
        const std::vector<ResourceId>& list = GetGroupExtractList(row.group);
        // Images get the sentinel, an address that is compared but not dereferenced. Fonts and
        // sounds stay at null or zero from the clearing above, so "untouched" means something
        // different for each kind.
        for (const ResourceId id : list) {
            if (GetResourceKind(id) == ResourceKind::Image)
                SetResourceGlobal(id, sentinel);
        }

        EXPECT_FALSE(ExtractResourcesByName(rowManager, row.group));
        EXPECT_TRUE(rowManager.HadError());
        EXPECT_NE(rowManager.GetErrorText().ToNarrowString().find(row.error), std::string::npos)
            << rowManager.GetErrorText().ToNarrowString();
        for (size_t i = 0; i < list.size(); ++i) {
            SCOPED_TRACE(GetResourceNameById(list[i]));
            const void* value = GetResourceById(list[i]);
            const bool kept = GetResourceKind(list[i]) == ResourceKind::Image ? value == sentinel : value == nullptr;
            // Entries before the missing one were written; the missing one and those after it keep
            // their old value. In the Fame row, 0 to 21 are written and 22 and 23 are kept, so a
            // failure leaves a half-filled group and does not roll back.
            EXPECT_EQ(kept, i >= row.writtenBefore);
        }
    }
}

TEST_F(Extraction, GroupNamesMatchExactly)
{
    WriteManifest();
    LoadGroups({"Init", "LoadingScreen", "LoadingThread", "Map"});
    for (const char* name : {"map", "Map ", " Map", "", "MAP", "Maps"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ExtractResourcesByName(manager, name));
        // An unknown group returns false like a missing resource does, but leaves no error in the
        // manager, so a caller cannot rely on the error text here.
        EXPECT_FALSE(manager.HadError()) << "no error is recorded";
    }
    EXPECT_FALSE(ExtractResourcesByName(manager, nullptr));
    // The image is loaded by now, but loading does not touch the globals; the extraction below
    // fills this one in.
    EXPECT_EQ(IMAGE_MAP_DIALOG, nullptr);
    EXPECT_TRUE(ExtractResourcesByName(manager, "Map"));
    EXPECT_NE(IMAGE_MAP_DIALOG, nullptr);
}

TEST_F(Extraction, ExtractingAgainWritesTheSameValues)
{
    WriteManifest();
    LoadGroups({"Init", "LoadingScreen", "LoadingThread", "Fame"});
    ASSERT_TRUE(ExtractFameResources(manager));
    std::vector<void*> first;
    // Position in the vector equals the id, since ids are walked from 0 without gaps.
    for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id)
        first.push_back(GetResourceById(id));
    ASSERT_TRUE(ExtractFameResources(manager));
    for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id)
        EXPECT_EQ(GetResourceById(id), first[static_cast<size_t>(id)]) << GetResourceNameById(id);
    // Without this, two runs that both left null would pass as equal.
    EXPECT_NE(FONT_EU_ARIAL_LARGE, nullptr);
}

TEST_F(Extraction, LoadImageByIdLoadsOneImageOrStoresNull)
{
    // Page 2 points to a file that does not exist, so its load fails although the manifest itself
    // is accepted.
    WriteManifest({}, {}, {{"IMAGE_HELP_PAGE2", "images/missing"}});
    Image* page = LoadImageById(manager, IMAGE_HELP_PAGE1_ID);
    ASSERT_NE(page, nullptr) << "loaded although its group never was";
    EXPECT_EQ(IMAGE_HELP_PAGE1, page);
    EXPECT_EQ(IMAGE_HELP_PAGE3, nullptr) << "only that one";

    // Plants a value first, so the null below must have been written by the failed load and was
    // not there from the start.
    SetResourceGlobal(IMAGE_HELP_PAGE2_ID, page);
    EXPECT_EQ(LoadImageById(manager, IMAGE_HELP_PAGE2_ID), nullptr);
    EXPECT_EQ(IMAGE_HELP_PAGE2, nullptr) << "a failed load stores null";

    // A sound, a font and an id just outside either end of the range are refused with null, and
    // the globals of that sound and font stay unset.
    for (const int32_t notAnImage : {static_cast<int32_t>(SOUND_ZAPPY1_ID), static_cast<int32_t>(FONT_TITLE_ID), -1,
                                     static_cast<int32_t>(RESOURCE_ID_COUNT)})
        EXPECT_EQ(LoadImageById(manager, notAnImage), nullptr) << notAnImage;
    EXPECT_EQ(SOUND_ZAPPY1, 0);
    EXPECT_EQ(FONT_TITLE, nullptr);
}

TEST_F(Extraction, ReassignWritesOnlyTheRecordsMarkedForReload)
{
    WriteManifest({}, {"IMAGE_MM_BACKGROUND", "SOUND_BUTTON_CLICK"});
    LoadGroups({"Init"});
    ASSERT_TRUE(ExtractInitResources(manager));
    Image* cursor = IMAGE_CURSOR_HAND;
    // Both sounds would normally hold -2, so the planted 99 and 98 show afterwards which global
    // was written again.
    SetResourceGlobal(SOUND_BUTTON_CLICK_ID, 99);
    SetResourceGlobal(SOUND_RIGHTCLICK_COMPLETE_ID, 98);

    ReassignResourceGlobals(manager, false);
    EXPECT_NE(IMAGE_MM_BACKGROUND, nullptr);
    EXPECT_EQ(IMAGE_MM_BACKGROUND, static_cast<Image*>(manager.GetImage("IMAGE_MM_BACKGROUND").GetImage()));
    EXPECT_EQ(SOUND_BUTTON_CLICK, -2) << "reloaded and written";
    EXPECT_EQ(SOUND_RIGHTCLICK_COMPLETE, 98) << "not marked, not written";
    EXPECT_EQ(IMAGE_CURSOR_HAND, cursor);

    // With true the reload mark no longer matters, and the unmarked sound goes from 98 back to -2.
    ReassignResourceGlobals(manager, true);
    EXPECT_EQ(SOUND_RIGHTCLICK_COMPLETE, -2);
}

TEST_F(Extraction, DeletingAGroupClearsTheGlobalsOfItsRecords)
{
    struct Row {
        const char* name;
        void (*remove)(ResourceManager& from, const std::string& group);
    };
    // Both ways of deleting must clear the globals, so both run through the same steps. The lambda
    // captures nothing, which lets it convert to a plain function pointer.
    static const Row rows[] = {
        {"the game's call", DeleteResourceGroup},
        {"the manager's own call, as screens make it",
         [](ResourceManager& from, const std::string& group) { from.DeleteResources(group); }},
    };
    WriteManifest();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The second row loads the same groups again after the first row deleted them, so a
        // deleted group must remain loadable from the same manifest.
        LoadGroups({"Init", "Help"});
        ASSERT_TRUE(ExtractHelpResources(manager));
        ASSERT_TRUE(ExtractInitResources(manager));
        ASSERT_NE(IMAGE_HELP_PAGE1, nullptr);
        ASSERT_NE(FONT_TITLE, nullptr);
        ASSERT_EQ(SOUND_BUTTON_CLICK, -2);

        row.remove(manager, "Help");
        // Counts up from PAGE1 to ORDERBUBBLE, so it depends on the ids keeping that order, which
        // is not the order of the names in the Help list.
        for (int32_t id = IMAGE_HELP_PAGE1_ID; id <= IMAGE_HELP_ORDERBUBBLE_ID; ++id)
            EXPECT_EQ(GetResourceById(id), nullptr) << GetResourceNameById(id);
        EXPECT_NE(FONT_TITLE, nullptr) << "defined in \"Init\", so not freed";
        EXPECT_EQ(SOUND_BUTTON_CLICK, -2);

        row.remove(manager, "");
        EXPECT_EQ(FONT_TITLE, nullptr);
        EXPECT_EQ(IMAGE_CURSOR_HAND, nullptr);
        // A cleared sound is 0, while a loaded "!empty" one is -2, so the two states can be told
        // apart.
        EXPECT_EQ(SOUND_BUTTON_CLICK, 0);
    }
}

// A screen's image loaded on its own, by id, is forgotten too when the manager frees its group.
TEST_F(Extraction, DeletingAGroupClearsAGlobalLoadedById)
{
    WriteManifest();
    // Help was neither loaded as a group nor extracted here, so its global is set by this call
    // alone.
    ASSERT_NE(LoadImageById(manager, IMAGE_HELP_PAGE1_ID), nullptr);
    manager.DeleteResources("Help");
    EXPECT_EQ(IMAGE_HELP_PAGE1, nullptr);
}

TEST_F(Extraction, ManifestPathsStayInsideTheDataFolder)
{
    // An absolute path, a path that climbs at once, and one that goes down a folder and then up
    // two, ending above its start. The last shows that looking at the beginning of the path is not
    // enough.
    static const char* const paths[] = {"/tmp/picture", "../picture", "images/../../picture"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        ResourceManager fresh(&app);
        const std::string file = folder.Write("paths.xml", std::string("<ResourceManifest><Resources id=\"Init\">"
                                                                       "<Image id=\"IMAGE_BLANKIMAGE\" path=\"") +
                                                               path + "\"/></Resources></ResourceManifest>");
        // The manifest is rejected while it is being read, before any group is loaded. The manager
        // is new for each path, so an earlier failure cannot cause this one.
        EXPECT_FALSE(fresh.LoadResourcesFile(file));
    }
}

} // namespace
} // namespace Vorn
