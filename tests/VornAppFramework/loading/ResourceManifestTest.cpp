/*
 * Checks how ResourceManager turns manifest XML into image, sound and font records, groups and
 * error texts. The Manifest fixture writes the XML into a temporary data folder and has a
 * ManifestReader parse it; the tests then compare the records with what the XML asked for.
 * DataFolder is state shared beyond a single test, so the fixture redirects it before any parsing
 * and puts the old value back afterwards. A manager keeps its records from one reading to the
 * next, which is why the table-driven tests build a new reader for every row, while the reparse
 * and budget tests reuse one on purpose.
 */
#include "VornAppFramework/loading/ResourceManager.h"

#include "VornAppFramework/base/Paths.h"

#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vorn {

namespace {

// The manager with its records in reach of the tests.
class ManifestReader : public ResourceManager {
public:
    ManifestReader() : ResourceManager(nullptr) {}

    using ResourceManager::allResources;
    using ResourceManager::fonts;
    using ResourceManager::groups;
    using ResourceManager::images;
    using ResourceManager::paramSubs;
    using ResourceManager::sounds;

    // The three accessors downcast without a check, so they rely on each map holding records of
    // its own kind only. An id that is absent ends in the exception from Find, not in a null
    // reference.
    const ImageRes& Image(const std::string& id) const { return static_cast<const ImageRes&>(*Find(images, id)); }
    const SoundRes& Sound(const std::string& id) const { return static_cast<const SoundRes&>(*Find(sounds, id)); }
    const FontRes& Font(const std::string& id) const { return static_cast<const FontRes&>(*Find(fonts, id)); }

    // Gives the ids in the order the group stores its records, so tests can check manifest order
    // as well as membership. An unknown group gives an empty list, the same as a group without
    // records.
    std::vector<std::string> GroupIds(const std::string& group) const
    {
        std::vector<std::string> ids;
        const auto found = groups.find(group);
        if (found != groups.end()) {
            for (const auto& record : found->second)
                ids.push_back(record->id);
        }
        return ids;
    }

private:
    // Throws for an absent id because the callers dereference the result at once. The message
    // carries the id, so the failing test shows which record was expected.
    static const BaseRes* Find(const ResMap& map, const std::string& id)
    {
        const auto found = map.find(id);
        if (found == map.end())
            throw std::runtime_error("no record " + id);
        return found->second.Get();
    }
};

// A count of zero or less gives an empty string.
std::string Repeated(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// The manifest lives in "properties/" of a data folder made for the test.
class Manifest : public ::testing::Test {
protected:
    // The old DataFolder is copied in the initializer list, before the body replaces it. The
    // folder member is declared first and so already exists when the body uses its path.
    Manifest()
        : previousDataFolder(DataFolder)
    {
        std::filesystem::create_directories(folder.path + "properties");
        SetDataFolder(folder.path);
    }
    // Runs before the members are destroyed, so DataFolder no longer names the temporary folder by
    // the time that member goes away.
    ~Manifest() override { DataFolder = previousDataFolder; }

    // Writes and reads the manifest; the error text, empty on success.
    std::string Load(const std::string& body)
    {
        // The path is kept in the fixture because At builds the expected error suffix from it.
        path = folder.Write("properties/resources.xml", body);
        const bool ok = manager.LoadResourcesFile(path);
        // The return value and HadError must agree on every load, whether the test expects success
        // or an error.
        EXPECT_EQ(ok, !manager.HadError());
        return manager.GetErrorText().ToNarrowString();
    }

    // Plain concatenation, so it needs folder.path to end in a separator. The expected record
    // paths are full paths built this way.
    std::string Data(const std::string& inside) const { return folder.path + inside; }
    std::string At(int line) const { return " (" + path + ":" + std::to_string(line) + ")"; }

    // Declared before the manager, so it is destroyed after it.
    test::TempFolder folder { "vorn-manifest" };
    std::string previousDataFolder;
    std::string path;
    ManifestReader manager;
};

// Builds the XML and the expected records side by side in the same loops, so a change to one of
// them needs the matching change to the other.
TEST_F(Manifest, GeneratedManifestBuildsRecordsAndGroups)
{
    // Three groups; "Game" is declared twice and collects both parts. Defaults change between
    // and inside groups and stay in force across them.
    struct Expected {
        // Holds the id with its prefix already applied, which is the key the record is stored
        // under.
        std::string id;
        std::string group;
        std::string path;
        int tex = 0;
        bool reload = false;
        bool delay = false;
    };
    // These locals are the expectations; the manager's own maps of the same names are always
    // reached through the manager.
    std::vector<Expected> images;
    std::vector<Expected> sounds;
    std::string xml = "<ResourceManifest>\n";
    // The value for "sounds" must lose against the one set on the manager before loading, and the
    // second value for "music" must lose against the first: without force, the first value stays.
    xml += "<SetParamSub sounds=\"ignored\" music=\"tunes\"/>\n";
    xml += "<SetParamSub music=\"songs\"/>\n";
    const char* const groupNames[] = { "Init", "Game", "Map", "Game" };
    for (int g = 0; g < 4; ++g) {
        const std::string group = groupNames[g];
        const std::string number = std::to_string(g);
        const std::string prefix = "g" + number + "_";
        const std::string latePrefix = "late" + number;
        // The path ends in a backslash and the id prefix in a slash to test the clean-up of both.
        // For g = 1 the defaults "images/Game\" and "g1_/" turn the entry pic0 into id "g1_pic0"
        // with path "images/Game/pic0" in the data folder.
        xml += "<SetDefaults path=\"images/" + group + "\\\" idprefix=\"" + prefix + "/\" tex=\"" + number +
               "\" reload=\"" + (g % 2 == 1 ? "true" : "false") + "\"/>\n";
        xml += "<Resources id=\"" + group + "\">\n";
        for (int k = 0; k < 12; ++k) {
            const std::string name = "pic" + std::to_string(k);
            // The new path starts from the value of "music", and the unset "nothing" adds no text:
            // for g = 0 it becomes "tunes/x0". The id prefix loses its closing backslash, giving
            // "late0".
            if (k == 6) {
                // Set inside a group; the delay stays on for the rest of the manifest.
                xml += "  <SetDefaults delay=\"true\" path=\"$(music)/$(nothing)x" + number + "\" idprefix=\"" +
                       latePrefix + "\\\"/>\n";
            }
            // The entry with k = 6 already counts as late, because the new defaults are written
            // just before it.
            const bool late = k >= 6;
            xml += "  <Image id=\"" + name + "\" path=\"" + name + "\"/>\n";
            // The second SetDefaults names neither tex nor reload, so both keep the group's values
            // for all twelve images. Delay is first switched on halfway through group 0, so only
            // that group's first six images are without it.
            images.push_back({ (late ? latePrefix : prefix) + name, group,
                               Data(late ? "tunes/x" + number + "/" + name : "images/" + group + "/" + name), g,
                               g % 2 == 1, late || g > 0 });
        }
        // The sound's own tex and reload override the defaults, which shows in groups 1 and 3,
        // where the default reload is true. Prefix, path and delay still come from the late
        // defaults.
        xml += "  <Sound id=\"snd" + number + "\" path=\"snd" + number + "\" tex=\"9\" reload=\"false\"/>\n";
        sounds.push_back({ latePrefix + "snd" + number, group, Data("tunes/x" + number + "/snd" + number), 9, false,
                           true });
        xml += "</Resources>\n";
    }
    xml += "</ResourceManifest>\n";

    // Must happen before the load, so that the manifest meets a name that already has a value.
    manager.SetParamSub("sounds", "sounds");
    ASSERT_EQ(Load(xml), "");
    EXPECT_EQ(manager.paramSubs["sounds"], "sounds");
    EXPECT_EQ(manager.paramSubs["music"], "tunes");

    // The loops below look up only the expected ids, so the sizes are what reveals a surplus
    // record: 4 x 12 = 48 images and 4 sounds, 52 in all.
    ASSERT_EQ(manager.images.size(), images.size());
    ASSERT_EQ(manager.sounds.size(), sounds.size());
    ASSERT_EQ(manager.allResources.size(), images.size() + sounds.size());
    for (const Expected& expected : images) {
        SCOPED_TRACE(expected.id);
        const auto& record = manager.Image(expected.id);
        EXPECT_EQ(record.kind, ResourceManager::ResKind::Image);
        EXPECT_EQ(record.group, expected.group);
        EXPECT_EQ(record.path, expected.path);
        EXPECT_EQ(record.texGroup, expected.tex);
        EXPECT_EQ(record.reload, expected.reload);
        EXPECT_EQ(record.delay, expected.delay);
    }
    for (const Expected& expected : sounds) {
        SCOPED_TRACE(expected.id);
        const auto& record = manager.Sound(expected.id);
        EXPECT_EQ(record.kind, ResourceManager::ResKind::Sound);
        EXPECT_EQ(record.group, expected.group);
        EXPECT_EQ(record.path, expected.path);
        EXPECT_EQ(record.texGroup, 9);
        EXPECT_FALSE(record.reload);
        EXPECT_TRUE(record.delay);
        EXPECT_EQ(record.soundId, -1);
    }

    // Groups hold their records in manifest order; "Game" holds both of its parts.
    const std::vector<std::string> game = manager.GroupIds("Game");
    // Two parts of 12 images and a sound give 2 x 13 = 26. This has to be an ASSERT, since the
    // lines below index the list without a bounds check.
    ASSERT_EQ(game.size(), 26u);
    EXPECT_EQ(game[0], "g1_pic0");
    // Index 12 is the sound that closes the first part, and index 13 the first image of the second
    // part.
    EXPECT_EQ(game[12], "late1snd1");
    EXPECT_EQ(game[13], "g3_pic0");
    EXPECT_EQ(manager.GroupIds("Init").size(), 13u);
    EXPECT_EQ(manager.allResources.front()->id, "g0_pic0");
    EXPECT_EQ(manager.allResources.back()->id, "late3snd3");
}

// Fixes the values an image has when its entry says nothing about them. With no SetDefaults in the
// manifest, the path is just the data folder plus the entry's path.
TEST_F(Manifest, ImageEntryWithOnlyIdAndPathKeepsTheDefaults)
{
    ASSERT_EQ(Load("<ResourceManifest><Resources id=\"G\"><Image id=\"a\" path=\"a\"/></Resources></ResourceManifest>"),
              "");
    const auto& image = manager.Image("a");
    EXPECT_EQ(image.path, Data("a"));
    EXPECT_EQ(image.flags, 0);
    EXPECT_TRUE(image.findAlphaImage);
    EXPECT_FALSE(image.palettize);
    EXPECT_FALSE(image.ddSurface);
    EXPECT_FALSE(image.purgeBits);
    EXPECT_EQ(image.rows, 1);
    EXPECT_EQ(image.cols, 1);
    EXPECT_EQ(image.minAlpha16, 0);
    EXPECT_EQ(image.alphaColor, 0xFFFFFF);
    EXPECT_EQ(image.anim.type, AnimType::None);
    EXPECT_EQ(image.alphaImage, "");
    EXPECT_EQ(image.alphaGrid, "");
    EXPECT_EQ(image.variant, "");
    EXPECT_FALSE(image.isProgram);
    EXPECT_FALSE(image.isEmpty);
    // Attributes are kept only when saveattr is on, and here it is not set.
    EXPECT_TRUE(image.extraAttrs.empty());
}

// Covers attributes given on the entry itself, how they override the defaults, and which of the
// paths take the default path as a prefix.
TEST_F(Manifest, ImageAttributes)
{
    ASSERT_EQ(Load("<ResourceManifest>\n"
                   "<SetDefaults path=\"img\" purgebits=\"true\" saveattr=\"on\"/>\n"
                   "<Resources id=\"G\">\n"
                   "<Image id=\"all\" path=\"all\" rows=\"2\" cols=\"4\" pal=\"yes\" purgebits=\"false\""
                   " alphaimage=\"all_a\" alphagrid=\"ignored\" alphacolor=\"0xFF0000\" minalpha16=\"12\""
                   " variant=\"small\"/>\n"
                   "<Image id=\"grid\" path=\"grid\" alphagrid=\"sub/grid_a\"/>\n"
                   "<Image id=\"prog\" path=\"!program\"/>\n"
                   "<Image id=\"empty\" path=\"!empty\"/>\n"
                   "<Image id=\"tidy\" path=\"./sub/../b\\c\"/>\n"
                   "</Resources></ResourceManifest>"),
              "");
    const auto& all = manager.Image("all");
    // The default path "img" has no closing slash; one is put between it and the entry's path.
    EXPECT_EQ(all.path, Data("img/all"));
    EXPECT_EQ(all.rows, 2);
    EXPECT_EQ(all.cols, 4);
    EXPECT_TRUE(all.palettize);
    // The entry's "false" beats the default "true"; the "grid" image below, which does not mention
    // it, keeps the default.
    EXPECT_FALSE(all.purgeBits);
    EXPECT_EQ(all.alphaImage, Data("img/all_a"));
    // An alpha image on the same entry makes the alpha grid be ignored. Given alone, as on "grid",
    // it is used and takes the path prefix.
    EXPECT_EQ(all.alphaGrid, "");
    EXPECT_EQ(all.alphaColor, 0xFF0000);
    EXPECT_EQ(all.minAlpha16, 12);
    EXPECT_EQ(all.variant, "small");
    // All eleven attributes of the entry are saved as written, including id, path and the
    // alphagrid that had no effect.
    EXPECT_EQ(all.extraAttrs.size(), 11u);
    EXPECT_EQ(all.extraAttrs.at("variant"), "small");

    const auto& grid = manager.Image("grid");
    EXPECT_TRUE(grid.purgeBits);
    EXPECT_EQ(grid.alphaGrid, Data("img/sub/grid_a"));

    // Paths such as "!program" and "!empty" stay as they are, without default path or data folder,
    // and set a flag on the record.
    EXPECT_EQ(manager.Image("prog").path, "!program");
    EXPECT_TRUE(manager.Image("prog").isProgram);
    EXPECT_EQ(manager.Image("empty").path, "!empty");
    EXPECT_TRUE(manager.Image("empty").isEmpty);
    // Dot parts are resolved and backslashes turned: "./sub/../b\c" becomes "b/c" before the
    // prefix goes in front.
    EXPECT_EQ(manager.Image("tidy").path, Data("img/b/c"));
}

// Flag words match in any case and may be separated by commas or blanks. The bits add up: 0x11
// from the second row and 8 from the first make the 0x19 of the third.
TEST_F(Manifest, ImageFlags)
{
    struct Row {
        const char* flags;
        int bits;
        bool ddSurface;
        bool findAlpha;
    };
    // After the three flag words only the first found of screenalign, ddsurface and noalpha counts.
    const Row rows[] = {
        { "A8R8G8B8", 8, false, true },
        { "minsubdivide,genmipmap", 0x11, false, true },
        { "a8r8g8b8 MinSubdivide GenMipMap", 0x19, false, true },
        { "screenalign ddsurface noalpha", 0x20000, false, true },
        { "ddsurface noalpha", 0, true, true },
        { "NoAlpha", 0, false, false },
        { "", 0, false, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        // All rows define the image "a", which one manager would refuse as already defined from
        // the second row on.
        ManifestReader fresh;
        path = folder.Write("properties/resources.xml",
                            std::string("<ResourceManifest><Resources id=\"G\"><Image id=\"a\" path=\"a\" flags=\"") +
                                row.flags + "\"/></Resources></ResourceManifest>");
        ASSERT_TRUE(fresh.LoadResourcesFile(path)) << fresh.GetErrorText().ToNarrowString();
        const auto& image = fresh.Image("a");
        EXPECT_EQ(image.flags, row.bits);
        EXPECT_EQ(image.ddSurface, row.ddSurface);
        EXPECT_EQ(image.findAlphaImage, row.findAlpha);
    }
}

// Follows the frame map, the delays and the frame count that are worked out from an entry's
// attributes.
TEST_F(Manifest, Animations)
{
    ASSERT_EQ(Load("<ResourceManifest><Resources id=\"G\">\n"
                   "<Image id=\"pp\" path=\"pp\" rows=\"4\" anim=\"PingPong\" framedelay=\"3\"/>\n"
                   "<Image id=\"loop\" path=\"loop\" cols=\"3\" rows=\"2\" anim=\"loop\" framedelay=\"2\""
                   " perframedelay=\"5, -1,x,+7\" begindelay=\"9\"/>\n"
                   "<Image id=\"map\" path=\"map\" cols=\"3\" anim=\"ONCE\" framemap=\"2,0, 1junk,\"/>\n"
                   "<Image id=\"none\" path=\"none\" cols=\"3\" anim=\"none\" framedelay=\"8\"/>\n"
                   "</Resources></ResourceManifest>"),
              "");
    const AnimInfo& pingPong = manager.Image("pp").anim;
    EXPECT_EQ(pingPong.type, AnimType::PingPong);
    // Four cels run forward and back without repeating either end: 0 to 3, then 2 and 1. That
    // makes 6 frames, and at a delay of 3 a total of 18.
    EXPECT_EQ(pingPong.frameMap, (std::vector<int32_t> { 0, 1, 2, 3, 2, 1 }));
    EXPECT_EQ(pingPong.frameCount, 6);
    EXPECT_EQ(pingPong.totalTime, 18);

    // Three cels (the larger of rows and cols); delays below 1 become the frame delay, and the
    // begin delay replaces the first frame's.
    const AnimInfo& loop = manager.Image("loop").anim;
    EXPECT_EQ(loop.type, AnimType::Loop);
    EXPECT_EQ(loop.frameCount, 3);
    // The list "5, -1,x,+7" reads as 5, -1, 0 and 7. The 5 gives way to the begin delay 9, the -1
    // and 0 become the frame delay 2, and the 7 has no fourth frame to go to.
    EXPECT_EQ(loop.perFrameDelay, (std::vector<int32_t> { 9, 2, 2 }));

    // Items scan from just after each comma; an empty item gives 0.
    const AnimInfo& map = manager.Image("map").anim;
    EXPECT_EQ(map.type, AnimType::Once);
    // Text after a number is ignored, so "1junk" gives 1. The closing comma starts one more, empty
    // item, which is the last 0.
    EXPECT_EQ(map.frameMap, (std::vector<int32_t> { 2, 0, 1, 0 }));

    const AnimInfo& none = manager.Image("none").anim;
    EXPECT_EQ(none.type, AnimType::None);
    // With the animation type "none" the framedelay of 8 is not taken over.
    EXPECT_EQ(none.frameDelay, AnimInfo().frameDelay);
}

// Covers the font forms told apart by their attributes and path: a descriptor file, a widths file
// with an image, a system font and a reference to another font.
TEST_F(Manifest, SoundAndFontRecords)
{
    ASSERT_EQ(Load("<ResourceManifest>\n"
                   "<SetDefaults path=\"fonts/\" purgebits=\"1\"/>\n"
                   "<Resources id=\"G\">\n"
                   "<Sound id=\"s\" path=\"boom\" volume=\"0.5\" pan=\"-300\"/>\n"
                   "<Sound id=\"plain\" path=\"!empty\"/>\n"
                   "<Font id=\"desc\" path=\"title.txt\" tags=\"big, shiny\" scale=\"1.5\"/>\n"
                   "<Font id=\"simple\" path=\"widths.txt\" image=\"images/font\" purgebits=\"false\"/>\n"
                   "<Font id=\"sys\" path=\"!sys:Arial Bold\" size=\"12\" bold=\"false\" underline=\"\""
                   " outline=\"2\" outlinecolor=\"0xFF102030\" shadowcolor=\"0x80000000\" shadow=\"2,-3\"/>\n"
                   "<Font id=\"half\" path=\"!sys:Mono\" size=\"9\" shadow=\"4 ,5\"/>\n"
                   "<Font id=\"copy\" path=\"!ref:desc\"/>\n"
                   "<Image id=\"desc\" path=\"shared-id\"/>\n"
                   "</Resources></ResourceManifest>"),
              "");
    const auto& sound = manager.Sound("s");
    EXPECT_EQ(sound.path, Data("fonts/boom"));
    EXPECT_DOUBLE_EQ(sound.volume, 0.5);
    EXPECT_EQ(sound.pan, -300);
    // A volume of -1 means that the entry gave none.
    EXPECT_DOUBLE_EQ(manager.Sound("plain").volume, -1.0);
    EXPECT_TRUE(manager.Sound("plain").isEmpty);

    const auto& desc = manager.Font("desc");
    EXPECT_EQ(desc.path, Data("fonts/title.txt"));
    EXPECT_EQ(desc.tags, "big, shiny");
    EXPECT_FLOAT_EQ(desc.scale, 1.5f);
    // Comes from the default written as "1", so numbers work as booleans here; the "simple" font
    // switches it off again.
    EXPECT_TRUE(desc.purgeBits);
    EXPECT_FALSE(desc.isSysFont);
    EXPECT_EQ(desc.imagePath, "");

    // The image of a simple font ignores the path prefix.
    const auto& simple = manager.Font("simple");
    EXPECT_EQ(simple.imagePath, Data("images/font"));
    EXPECT_EQ(simple.path, Data("fonts/widths.txt"));
    EXPECT_FALSE(simple.purgeBits);
    EXPECT_FLOAT_EQ(simple.scale, 1.0f);

    const auto& sys = manager.Font("sys");
    EXPECT_TRUE(sys.isSysFont);
    // The "!sys:" marker is cut off and the rest, blanks included, is the font's name.
    EXPECT_EQ(sys.path, "Arial Bold");
    EXPECT_EQ(sys.size, 12);
    // For bold, italic and underline the presence of the attribute counts, not its text: "false"
    // and an empty value both switch the style on, and only the absent italic stays off.
    EXPECT_TRUE(sys.bold);
    EXPECT_FALSE(sys.italic);
    EXPECT_TRUE(sys.underline);
    EXPECT_EQ(sys.outline, 2);
    // Compared as unsigned because both colours have their top bit set and would be negative in a
    // signed 32-bit value.
    EXPECT_EQ(static_cast<uint32_t>(sys.outlineColor), 0xFF102030u);
    EXPECT_EQ(static_cast<uint32_t>(sys.shadowColor), 0x80000000u);
    EXPECT_EQ(sys.shadowX, 2);
    EXPECT_EQ(sys.shadowY, -3);

    // "%d,%d": a blank before the comma stops the scan after the first number.
    EXPECT_EQ(manager.Font("half").shadowX, 4);
    EXPECT_EQ(manager.Font("half").shadowY, 0);

    // Unlike "!sys:", the "!ref:" marker stays in the path, and neither prefix nor data folder is
    // added.
    EXPECT_EQ(manager.Font("copy").path, "!ref:desc");
    // Kinds have id spaces of their own.
    EXPECT_EQ(manager.Image("desc").path, Data("fonts/shared-id"));
}

// The sounds are placed between changes of the defaults, so each path shows which defaults were in
// force at that point.
TEST_F(Manifest, SetDefaultsTargetAndSubstitution)
{
    manager.SetParamSub("sounds", "sounds");
    ASSERT_EQ(Load("<ResourceManifest>\n"
                   "<SetParamSub depth=\"deep\"/>\n"
                   "<SetParamSub depth=\"shallow\" extra=\"e\"/>\n"
                   "<Resources id=\"G\">\n"
                   "<SetDefaults path=\"$(sounds)/\" idprefix=\"snd\\\"/>\n"
                   "<Sound id=\"a\" path=\"a.ogg\"/>\n"
                   "<Sound id=\"lit\" path=\"$(sounds)/b.ogg\"/>\n"
                   "<SetDefaults target=\"xbox\" path=\"console\" idprefix=\"x\"/>\n"
                   "<Sound id=\"b\" path=\"b.ogg\"/>\n"
                   "<SetDefaults target=\"PC\" path=\"$(depth)$(unknown)/$(extra\" idprefix=\"\"/>\n"
                   "<Sound id=\"c\" path=\"c.ogg\"/>\n"
                   "<SetParamSub depth=\"forced\" _force=\"true\"/>\n"
                   "<SetDefaults path=\"$(depth)\"/>\n"
                   "<Sound id=\"d\" path=\"d.ogg\"/>\n"
                   "</Resources></ResourceManifest>"),
              "");
    // The default path ends in a slash already and no second one is added; the id prefix "snd\"
    // loses its backslash.
    EXPECT_EQ(manager.Sound("snda").path, Data("sounds/a.ogg"));
    // Entries are not substituted.
    EXPECT_EQ(manager.Sound("sndlit").path, Data("sounds/$(sounds)/b.ogg"));
    // Another platform's defaults change nothing.
    EXPECT_EQ(manager.Sound("sndb").path, Data("sounds/b.ogg"));
    // An unknown name gives nothing; an unclosed "$(" is dropped and the rest kept.
    EXPECT_EQ(manager.Sound("c").path, Data("deep/extra/c.ogg"));
    // With _force the new value replaces "deep", which a plain SetParamSub could not do. The
    // SetDefaults after it names only a path, so the id prefix stays empty from before.
    EXPECT_EQ(manager.Sound("d").path, Data("forced/d.ogg"));
    // The switch itself must not end up as a parameter.
    EXPECT_EQ(manager.paramSubs.count("_force"), 0u);
}

// The definition holds its elements as escaped text, and DoSub turns them into real entries of the
// group it stands in.
TEST_F(Manifest, DefSubExpandsInsideTheManifest)
{
    ASSERT_EQ(Load("<ResourceManifest>\n"
                   "<DefSub id=\"pair\">&lt;Image id=\"x\" path=\"x\"/&gt;&lt;Sound id=\"x\" path=\"x\"/&gt;</DefSub>\n"
                   "<Resources id=\"G\"><DoSub id=\"pair\"/></Resources>\n"
                   "<!-- a comment -->\n"
                   "</ResourceManifest>"),
              "");
    // The same id appears twice because one record is an image and the other a sound.
    EXPECT_EQ(manager.GroupIds("G"), (std::vector<std::string> { "x", "x" }));
}

// A table of bodies that must fail, each with the start of its error text and the line it names.
// The bodies leave out their closing tags, as reading stops at the error.
TEST_F(Manifest, ErrorsNameTheFileAndLine)
{
    struct Row {
        const char* name;
        std::string body;  // the lines after the root's start
        std::string message;
        int line;
    };
    const std::string group = "<Resources id=\"G\">\n";
    const Row rows[] = {
        { "group without id", "<Resources>\n", "id parameter required", 2 },
        { "group with an empty id", "<Resources id=\"\">\n", "No id specified.", 2 },
        { "invalid top-level section", "<Bitmaps/>\n", "Invalid Section 'Bitmaps'", 2 },
        { "invalid top-level section with content", "<Bitmaps>\n<Image/>\n", "Expecting end element", 3 },
        { "invalid section in a group", group + "<Bitmap id=\"a\" path=\"a\"/>\n", "Invalid Section 'Bitmap'", 3 },
        { "text in a group", group + "hello\n<Image id=\"a\" path=\"a\"/>\n", "Element Not Expected 'hello'", 4 },
        { "entry without id", group + "<Image path=\"a\"/>\n", "id parameter required", 3 },
        { "entry without path", group + "<Sound id=\"a\"/>\n", "path parameter required", 3 },
        { "entry with content", group + "<Image id=\"a\" path=\"a\">\n<Image id=\"b\" path=\"b\"/>\n",
          "Expecting end element", 4 },
        { "image defined twice", group + "<Image id=\"a\" path=\"a\"/>\n<Image id=\"a\" path=\"b\"/>\n",
          "Resource already defined.", 4 },
        { "id prefix makes two ids equal",
          group + "<SetDefaults idprefix=\"p\"/>\n<Font id=\"a\" path=\"a\"/>\n<SetDefaults idprefix=\"\"/>\n"
                  "<Font id=\"pa\" path=\"b\"/>\n",
          "Resource already defined.", 6 },
        { "unknown animation", group + "<Image id=\"a\" path=\"a\" anim=\"bounce\"/>\n", "Invalid animation type.",
          3 },
        { "system font without size", group + "<Font id=\"a\" path=\"!sys:Arial\"/>\n", "SysFont needs point size",
          3 },
        { "system font of size 0", group + "<Font id=\"a\" path=\"!sys:Arial\" size=\"0\"/>\n",
          "SysFont needs point size", 3 },
        { "rows 0", group + "<Image id=\"a\" path=\"a\" rows=\"0\"/>\n", "Invalid rows: 0 (1 or more expected)", 3 },
        { "cols -1", group + "<Image id=\"a\" path=\"a\" cols=\"-1\"/>\n", "Invalid cols: -1 (1 or more expected)",
          3 },
        { "strict boolean", group + "<Image id=\"a\" path=\"a\" pal=\"maybe\"/>\n", "Boolean expected (pal)", 3 },
        { "absolute path", group + "<Image id=\"a\" path=\"/etc/passwd\"/>\n", "Absolute path refused: /etc/passwd",
          3 },
        { "backslash absolute path", group + "<Sound id=\"a\" path=\"\\share\\x\"/>\n",
          "Absolute path refused: \\share\\x", 3 },
        { "path climbing out", group + "<Image id=\"a\" path=\"images/../../secret\"/>\n",
          "Path climbs above the data folder: images/../../secret", 3 },
        { "alpha image climbing out", group + "<Image id=\"a\" path=\"a\" alphaimage=\"../a_\"/>\n",
          "Path climbs above the data folder: ../a_", 3 },
        { "alpha grid absolute", group + "<Image id=\"a\" path=\"a\" alphagrid=\"/tmp/g\"/>\n",
          "Absolute path refused: /tmp/g", 3 },
        { "font image climbing out", group + "<Font id=\"a\" path=\"w.txt\" image=\"../../f\"/>\n",
          "Path climbs above the data folder: ../../f", 3 },
        { "prefix climbing out", group + "<SetDefaults path=\"../\"/>\n<Image id=\"a\" path=\"x\"/>\n",
          "File outside the data folder: ", 4 },
        { "absolute prefix", group + "<SetDefaults path=\"/usr/share\"/>\n<Image id=\"a\" path=\"x\"/>\n",
          "File outside the data folder: ", 4 },
        { "group never ends", group + "<Image id=\"a\" path=\"a\"/>\n", "Never got Resources end tag.", 4 },
        // A text of 1 MiB that expands itself first: each expansion adds 1 MiB and reads 18 characters.
        { "DoSub expanding past the character budget",
          "<DefSub id=\"grow\">&lt;DoSub id=\"grow\"/&gt;" + std::string(1 << 20, 'x') + "</DefSub>\n" + group +
              "<DoSub id=\"grow\"/>\n",
          "DoSub expansions add more than 8388608 characters in one parse", 4 },
        { "parameter substitution past the character budget",
          "<SetParamSub big=\"" + std::string(64 * 1024, 'p') + "\"/>\n" + group + "<SetDefaults idprefix=\"" +
              Repeated("$(big)", 17) + "\"/>\n",
          "Parameter substitution adds more than 1048576 characters", 4 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ManifestReader fresh;
        path = folder.Write("properties/resources.xml", "<ResourceManifest>\n" + row.body);
        EXPECT_FALSE(fresh.LoadResourcesFile(path));
        const std::string error = fresh.GetErrorText().ToNarrowString();
        // Tests for a matching start only, so a row may leave out the end of a message, as those
        // with "File outside the data folder: " do.
        EXPECT_EQ(error.rfind(row.message, 0), 0u) << error;
        const std::string location = At(row.line);
        // Compares the end of the text. A text shorter than the suffix is compared whole, because
        // the unsigned subtraction would wrap around and substr would throw.
        EXPECT_EQ(error.size() >= location.size() ? error.substr(error.size() - location.size()) : error, location)
            << error;
    }
}

// The data folder as a distribution installs it: a folder, a file and an alpha picture linked to
// system packages outside it. Only the text of a path is judged (the rows above); what the
// installation put in place is read where its links lead.
TEST_F(Manifest, TheInstallationsLinksAreFollowed)
{
    // A second folder outside the data folder, standing for the system's packages.
    const test::TempFolder system("vorn-manifest-system");
    const std::string fontPackage = system.path + "fonts-package";
    std::filesystem::create_directories(fontPackage);
    system.Write("fonts-package/TITLE.txt", "font");
    const std::string picture = system.Write("picture.png", "picture");
    // The folder has to exist before links can be created in it, whereas "fonts" must not exist
    // yet, since it becomes a link itself.
    std::filesystem::create_directories(Data("images"));
    std::filesystem::create_directory_symlink(fontPackage, Data("fonts"));
    std::filesystem::create_symlink(picture, Data("images/logo.png"));
    std::filesystem::create_symlink(picture, Data("images/logo_.png"));
    path = folder.Write("properties/resources.xml",
                        "<ResourceManifest>\n<Resources id=\"G\">\n"
                        "<Font id=\"title\" path=\"fonts/TITLE.txt\"/>\n"
                        "<Image id=\"logo\" path=\"images/logo\" alphaimage=\"images/logo_\"/>\n"
                        "</Resources>\n</ResourceManifest>");
    ASSERT_TRUE(manager.LoadResourcesFile(path)) << manager.GetErrorText().ToNarrowString();
    // The record keeps the path inside the data folder, not the place the link leads to.
    EXPECT_EQ(manager.Font("title").path, Data("fonts/TITLE.txt"));
    EXPECT_EQ(manager.Image("logo").path, Data("images/logo"));
    EXPECT_EQ(test::ReadFile(manager.Font("title").path), "font") << "read through the folder's link";
}

// The budget covers the parameter text put in during one reading of the manifest: exactly 1 MiB
// is kept, one character more in a later value fails, and the next reading starts afresh.
TEST_F(Manifest, ParameterSubstitutionHasABudgetPerReading)
{
    // 65535 letters and a slash make 65536 characters, and 16 copies of that are exactly 1048576.
    const std::string big = std::string(64 * 1024 - 1, 'p') + "/";
    const std::string fill = "<SetParamSub big=\"" + big + "\" one=\"q\"/>\n"
                             "<SetDefaults idprefix=\"" + Repeated("$(big)", 16) + "\"/>\n";
    // Uses up the budget to the last character and must still succeed.
    ASSERT_EQ(Load("<ResourceManifest>\n" + fill + "<Resources id=\"G\"><Image id=\"a\" path=\"a\"/></Resources>\n"
                   "</ResourceManifest>"),
              "");
    // Only the one slash at the very end is lost; those between the copies stay part of the id.
    std::string prefix = Repeated(big, 16);
    prefix.pop_back();  // the id prefix loses its trailing "/"
    EXPECT_EQ(manager.Image(prefix + "a").path, Data("a"));

    EXPECT_EQ(Load("<ResourceManifest>\n" + fill + "<SetDefaults path=\"$(one)\"/>\n</ResourceManifest>"),
              "Parameter substitution adds more than 1048576 characters" + At(4));
}

TEST_F(Manifest, RootMustComeFirst)
{
    // A well-formed element of another name is still refused as the root.
    std::string error = Load("<Resources id=\"G\"/>");
    EXPECT_EQ(error, "Expecting ResourceManifest tag" + At(1));
    // Not even an XML declaration may come first.
    error = Load("<?xml version=\"1.0\"?>\n<ResourceManifest></ResourceManifest>");
    EXPECT_EQ(error, "Expecting start element" + At(1));
}

TEST_F(Manifest, RecordsBeforeAnErrorStay)
{
    const std::string error = Load("<ResourceManifest><Resources id=\"G\">\n<Image id=\"a\" path=\"a\"/>\n"
                                   "<Sound id=\"a\" path=\"a\"/>\n<Image id=\"a\" path=\"b\"/>\n");
    EXPECT_EQ(error, "Resource already defined." + At(4));
    EXPECT_EQ(manager.images.size(), 1u);
    EXPECT_EQ(manager.sounds.size(), 1u);
    // The refused second entry must not have changed the first record's path to "b".
    EXPECT_EQ(manager.Image("a").path, Data("a"));
    EXPECT_EQ(manager.GroupIds("G").size(), 2u);
}

// Rereading a changed manifest must reuse the records already there, so that pointers to them stay
// good, and add only what is new.
TEST_F(Manifest, ReparseUpdatesRecordsInPlace)
{
    ASSERT_EQ(Load("<ResourceManifest><Resources id=\"G\">\n"
                   "<Image id=\"a\" path=\"a\" rows=\"3\" alphaimage=\"a_\" flags=\"noalpha\" anim=\"loop\"/>\n"
                   "<Sound id=\"s\" path=\"s\" volume=\"0.25\"/>\n"
                   "</Resources></ResourceManifest>"),
              "");
    // Kept as a bare address, just to compare identity after the second reading.
    const ResourceManager::BaseRes* before = manager.images.at("a").Get();
    // Overwrites the file that Load wrote, so the fixture's path still names it for the last
    // check.
    folder.Write("properties/resources.xml", "<ResourceManifest><Resources id=\"G\">\n"
                                             "<Image id=\"a\" path=\"b\" cols=\"2\"/>\n"
                                             "<Sound id=\"s\" path=\"s\"/>\n"
                                             "<Image id=\"new\" path=\"n\"/>\n"
                                             "</Resources></ResourceManifest>");
    ASSERT_TRUE(manager.ReparseManifest("")) << manager.GetErrorText().ToNarrowString();
    // The same record, its options back at their defaults before the new entry's apply.
    EXPECT_EQ(manager.images.at("a").Get(), before);
    const auto& image = manager.Image("a");
    EXPECT_EQ(image.path, Data("b"));
    // The first manifest set 3 rows and the second does not mention them, so the value returns to
    // 1 and does not linger.
    EXPECT_EQ(image.rows, 1);
    EXPECT_EQ(image.cols, 2);
    EXPECT_EQ(image.alphaImage, "");
    EXPECT_TRUE(image.findAlphaImage);
    EXPECT_EQ(image.anim.type, AnimType::None);
    EXPECT_DOUBLE_EQ(manager.Sound("s").volume, -1.0);
    // Records that were known already are not entered a second time; the new one follows them,
    // which leaves 3 records in all.
    EXPECT_EQ(manager.GroupIds("G"), (std::vector<std::string> { "a", "s", "new" }));
    EXPECT_EQ(manager.allResources.size(), 3u);
    // A first load without redefinition still refuses the same ids.
    EXPECT_FALSE(manager.LoadResourcesFile(path));
}

} // namespace

} // namespace Vorn
