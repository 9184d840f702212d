/*
 * Checks how LevelParser reads level files, and how a customer file may adjust the current level
 * while it loads. LoadedFile writes a text to a temporary folder, gives the parser a small menu
 * and loads it; the tests then look at the resulting LevelDef records, stage lookups and mode item
 * lists. Customer file tests go on from there: they choose a current level, load a second file,
 * and compare the current settings with the untouched record. The remaining tests cover LevelDef's
 * medals and room looks, the rule for file names, and includes that pass through symbolic links.
 */
#include "game/levels/LevelParser.h"

#include "VornAppFramework/base/Paths.h"
#include "tests/game/levels/ParserMessage.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vorn {

namespace {

// Knows the menu items "Cola" (5) and "Fries" (9).
class TwoItemMenu : public OrderMenu {
public:
    bool IsTypeAvailable(int32_t, int32_t) const override { return true; }
    bool AcceptsName(const std::string&) const override { return true; }
    // The ids come back as the bytes of a mode's item list, and -1 marks an unknown name, which
    // the parser turns into "Invalid mode item". The comparison here is case-sensitive.
    int32_t GetIdByName(const std::string& name) const override
    {
        return name == "Cola" ? 5 : name == "Fries" ? 9 : -1;
    }
};

// The parser is given a pointer to the menu, so the menu is declared before it and is destroyed
// after it.
struct LoadedFile {
    test::TempFolder folder;
    TwoItemMenu menu;
    LevelParser parser;
    bool loaded = false;

    explicit LoadedFile(const std::string& body)
    {
        // The menu has to be set before loading, because the names in Mode elements are turned
        // into ids while the file is read.
        parser.SetMenu(&menu);
        loaded = parser.LoadGameFile(folder.Write("Game.xml", body));
    }
};

// A level with the attributes every level needs, plus extra ones.
std::string Level(const std::string& extra)
{
    // The trailing newline and the closed element let several results be joined into one file. The
    // extra text comes last, so it may also name one of the three attributes again.
    return "<Level LayoutFile=\"l.xml\" CustomerFile=\"c.xml\" CustomerId=\"L1\" " + extra + "/>\n";
}

TEST(LevelFile, DefaultsOfALevelWithOnlyItsRequiredAttributes)
{
    LoadedFile file("<Level LayoutFile=\"l.xml\" CustomerFile=\"c.xml\" CustomerId=\"L1\"/>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    const LevelDef& level = *file.parser.GetLevelDef(0);
    // A level without an id is named after its position, counted from 1: index 0 gives "Level 1".
    EXPECT_EQ(level.name, "Level 1");
    EXPECT_EQ(level.mode, LevelMode::Adventure);
    EXPECT_EQ(level.customerSlots, 3u);
    EXPECT_EQ(level.earningGoal, 100);
    EXPECT_EQ(level.shadowColor, 0x80000000u);
    EXPECT_EQ(level.medalGold, 800);
    EXPECT_EQ(level.customerIntro, -1);
    // A power-up has a duration even when its frequency is 0; index 2 stands in for the other
    // kinds here.
    EXPECT_EQ(level.powerupDurations[2], 30);
    EXPECT_EQ(level.powerupFreqs[2], 0);
    EXPECT_FLOAT_EQ(level.patienceMult, 1.0f);
}

TEST(LevelFile, BrokenFilesFailWithTheirMessages)
{
    // The body is a std::string because many rows are built by Level() at run time.
    struct Row {
        const char* name;
        std::string body;
        const char* message;
    };
    // Some rows fix rules beyond their message. A mode must be defined above the level that uses
    // it, and mode ids differing only in case count as the same id. "challenge" in lower case is a
    // known mode, since the complaint is about its missing items. In the climbing layout row
    // LayoutFile appears twice, and the message is about the second value. The drive letter row
    // shows that file names in DefVals are checked as well.
    const Row rows[] = {
        { "unknown element", "<Levels/>", "Unexpected element: Levels" },
        { "unknown mode", Level("Mode=\"Story\""), "Unknown mode: Story" },
        { "no layout", "<Level CustomerFile=\"c.xml\" CustomerId=\"L1\"/>", "LayoutFile required" },
        { "no customer file", "<Level LayoutFile=\"l.xml\" CustomerId=\"L1\"/>", "Customer File required" },
        { "no customer id", "<Level LayoutFile=\"l.xml\" CustomerFile=\"c.xml\"/>", "Customer Id required" },
        { "challenge without items", Level("Mode=\"challenge\""), "Challenge level needs mode items" },
        { "mode defined later", Level("ModeItems=\"M1\"") + "<Mode id=\"M1\">Cola</Mode>",
          "Mode items not found: M1" },
        { "unknown kind", Level("CustomerIntro=\"Pirate\""), "Invalid Customer Type: Pirate" },
        { "unknown mode item", "<Mode id=\"M1\">Cola, Pie</Mode>", "Invalid mode item: Pie" },
        { "mode copy missing", "<Mode id=\"M2\" copy=\"M1\">Cola</Mode>", "Mode copy not found: M1" },
        { "mode twice", "<Mode id=\"M1\">Cola</Mode><Mode id=\"m1\">Fries</Mode>", "Mode id already exists: m1" },
        { "element in a level", "<Level LayoutFile=\"l.xml\" CustomerFile=\"c.xml\" CustomerId=\"L1\"><x/></Level>",
          "Expecting either end element or description text." },
        { "goal not a number", Level("EarningGoal=\"lots\""), "Integer expected (EarningGoal)" },
        { "no seats", Level("CustomerSlots=\"0\""), "CustomerSlots must be 1..4" },
        { "five seats", Level("CustomerSlots=\"5\""), "CustomerSlots must be 1..4" },
        { "absolute customer file", "<Level LayoutFile=\"l.xml\" CustomerFile=\"/etc/passwd\" CustomerId=\"L1\"/>",
          "CustomerFile must name a file inside the data folder: /etc/passwd" },
        { "climbing layout", Level("LayoutFile=\"../../x.xml\""),
          "LayoutFile must name a file inside the data folder: ../../x.xml" },
        { "backslash picture", Level("RoomImage=\"a\\b.png\""),
          "RoomImage must name a file inside the data folder: a\\b.png" },
        { "drive letter", "<DefVals LayoutFileLunch=\"c:x.xml\"/>",
          "LayoutFileLunch must name a file inside the data folder: c:x.xml" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoadedFile file(row.body);
        EXPECT_FALSE(file.loaded);
        EXPECT_EQ(test::ParserMessage(file.parser), row.message);
    }
}

// The accepted neighbours of the refused counts 0 and 5: both ends of the range 1..4 are allowed.
TEST(LevelFile, SeatCountsAtTheEdgesLoad)
{
    LoadedFile file(Level("CustomerSlots=\"1\"") + Level("CustomerSlots=\"4\""));
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    EXPECT_EQ(file.parser.GetLevelDef(0)->customerSlots, 1u);
    EXPECT_EQ(file.parser.GetLevelDef(1)->customerSlots, 4u);
}

TEST(LevelFile, AttributesNamesAndDescription)
{
    // Two plain levels follow, so that the automatic name can be checked at an index other than 0.
    LoadedFile file("<Level id=\"Opening\" LayoutFile=\"l.xml\" CustomerFile=\"c.xml\" CustomerId=\"L1\" "
                    "EarningGoal=\"25%\" ExpertGoal=\"25\" ShadowColor=\"0x40102030\" CustomerIntro=\"dogbag\" "
                    "PatienceMult=\"1.5\" PruneByLayout=\"yes\">Serve them all</Level>" +
                    Level("") + Level(""));
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    const LevelDef& first = *file.parser.GetLevelDef(0);
    EXPECT_EQ(first.name, "Opening");
    EXPECT_EQ(first.description, "Serve them all");
    // A percentage is kept in the same integer field as an amount, told apart by its sign: "25%"
    // becomes -25, while the plain "25" below stays 25. Code that reads a goal must look at the
    // sign first.
    EXPECT_EQ(first.earningGoal, -25);
    EXPECT_EQ(first.expertGoal, 25);
    EXPECT_EQ(first.shadowColor, 0x40102030u);
    // The customer kind is stored as its number, with -1 for none as in the defaults test.
    EXPECT_EQ(first.customerIntro, 20);
    EXPECT_FLOAT_EQ(first.patienceMult, 1.5f);
    EXPECT_TRUE(first.pruneByLayout);
    // The count behind automatic names includes levels that have their own id, so index 2 is
    // "Level 3" although the first is called "Opening".
    EXPECT_EQ(file.parser.GetLevelDef(2)->name, "Level 3");
}

TEST(LevelFile, OneCommonPowerupFrequencyForAllKinds)
{
    // The first level uses the common attribute alone. The second gives a common duration followed
    // by one for a single kind, and sets one frequency and one level by kind.
    LoadedFile file(Level("PowerupFreq=\"10\"") + Level("PowerupDuration=\"20\" PowerupFreq_Money=\"800\" "
                                                        "PowerupLevel_Speed=\"3\" PowerupDuration_Cookie=\"5\""));
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    const LevelDef& common = *file.parser.GetLevelDef(0);
    for (int32_t kind = 0; kind < PowerupKindCount; ++kind) {
        EXPECT_EQ(common.powerupFreqs[static_cast<size_t>(kind)], 10);
        // Setting the common frequency leaves the durations at their default of 30.
        EXPECT_EQ(common.powerupDurations[static_cast<size_t>(kind)], 30);
    }
    const LevelDef& single = *file.parser.GetLevelDef(1);
    // The arrays are indexed by power-up kind: Cookie is 0, Money is 2 and Speed is 3.
    EXPECT_EQ(single.powerupFreqs, (std::array<int32_t, 6> { 0, 0, 800, 0, 0, 0 }));
    EXPECT_EQ(single.powerupLevels, (std::array<int32_t, 6> { 0, 0, 0, 3, 0, 0 }));
    // The common value 20 fills all six places, and the Cookie value then replaces index 0 with 5.
    EXPECT_EQ(single.powerupDurations, (std::array<int32_t, 6> { 5, 20, 20, 20, 20, 20 }));
}

TEST(LevelFile, TemplateChangesOnlyLaterLevelsAndGivesMealLayouts)
{
    // The empty Level elements load only because DefVals supplies the otherwise required customer
    // file, customer id and layouts. The first level stands above DefVals, so it must bring its
    // own.
    LoadedFile file("<Level CustomerFile=\"c.xml\" CustomerId=\"a\" LayoutFile=\"own.xml\"/>"
                    "<DefVals TipMeterDec=\"40\" LayoutFileBreakfast=\"b.xml\" LayoutFileLunch=\"l.xml\" "
                    "LayoutFileDinner=\"d.xml\" CustomerFile=\"c.xml\" CustomerId=\"a\"/>"
                    "<Level/><Level/><Level/>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    // DefVals does not reach back: this level was read before it and keeps the default of 5.
    EXPECT_EQ(file.parser.GetLevelDef(0)->tipMeterDec, 5);
    EXPECT_EQ(file.parser.GetLevelDef(1)->tipMeterDec, 40);
    // Layouts follow the level's index modulo 3: 1 lunch, 2 dinner, 3 breakfast.
    EXPECT_EQ(file.parser.GetLevelDef(1)->layoutFile, "l.xml");
    EXPECT_EQ(file.parser.GetLevelDef(2)->layoutFile, "d.xml");
    EXPECT_EQ(file.parser.GetLevelDef(3)->layoutFile, "b.xml");
}

TEST(LevelFile, StagesNumberLevelsAndMapTheirStarts)
{
    // The indices are 0 without a stage, 1 and 2 in stage 1, 3 in stage 2, and 4 and 5 in stage
    // 12. The Mode element in between takes no index.
    LoadedFile file(Level("") + Level("Stage=\"1\"") + Level("Stage=\"1\"") + Level("Stage=\"2\"") +
                    "<Mode id=\"M1\">Cola</Mode>" + Level("Stage=\"12\" Mode=\"Relax\"") +
                    Level("Stage=\"12\" Mode=\"Relax\""));
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    LevelParser& parser = file.parser;
    // -1 means that no level starts the stage. Level 0 names no stage and so does not register as
    // the start of one.
    EXPECT_EQ(parser.GetStageFirstLevel(0), -1);
    EXPECT_EQ(parser.GetStageFirstLevel(1), 1);
    EXPECT_EQ(parser.GetStageFirstLevel(2), 3);
    EXPECT_EQ(parser.GetStageFirstLevel(12), 4);
    // The number restarts at 1 with each new stage: index 4 is the first level of stage 12 and
    // index 5 the second.
    EXPECT_EQ(parser.GetLevelDef(4)->numberInStage, 1);
    EXPECT_EQ(parser.GetLevelDef(5)->numberInStage, 2);
    // A level without a stage still gets an answer, stage 1, although the first level registered
    // for stage 1 is index 1.
    EXPECT_EQ(parser.GetStageOfLevel(0), 1);
    EXPECT_EQ(parser.GetStageOfLevel(3), 2);
    EXPECT_EQ(parser.GetStageOfLevel(5), 12);
    int32_t stage = 0;
    int32_t subLevel = 0;
    ASSERT_TRUE(parser.GetStageAndSubLevel(5, stage, subLevel));
    EXPECT_EQ(stage, 12);
    EXPECT_EQ(subLevel, 2);
    // Indices out of range are clamped to the nearest level instead of giving null: -5 becomes 0
    // and 99 becomes 5, the last one.
    EXPECT_EQ(parser.GetLevelDef(-5), parser.GetLevelDef(0));
    EXPECT_EQ(parser.GetLevelDef(99), parser.GetLevelDef(5));
    // Mode ids are looked up without regard to case, and an unknown id gives null, so the result
    // has to be tested before it is dereferenced.
    ASSERT_NE(parser.FindModeItems("m1"), nullptr);
    EXPECT_EQ(*parser.FindModeItems("m1"), (std::vector<uint8_t> { 5 }));
    EXPECT_EQ(parser.FindModeItems("M9"), nullptr);
}

TEST(LevelFile, ModeLevelsShowTheRoomOfTheStoryStageOfTheirNumber)
{
    // The two Relax levels of stage 13 give no looks of their own. They borrow them by their
    // number in the stage: the first from story stage 1, the second from story stage 2.
    LoadedFile file(Level("Stage=\"1\" RoomImage=\"one.png\" SpecialDraw=\"1\"") +
                    Level("Stage=\"2\" RoomImage=\"two.png\" ShadowColor=\"0x11223344\"") +
                    Level("Stage=\"13\" Mode=\"Relax\"") + Level("Stage=\"13\" Mode=\"Relax\""));
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    // Index 3 is number 2 in stage 13, hence the picture and shadow colour of stage 2.
    const LevelDef& second = *file.parser.GetLevelDef(3);
    EXPECT_EQ(second.roomImage, "two.png");
    EXPECT_EQ(second.shadowColor, 0x11223344u);
    EXPECT_EQ(file.parser.GetLevelDef(2)->roomImage, "one.png");
    EXPECT_EQ(file.parser.GetLevelDef(2)->specialDraw, 1);
}

TEST(LevelFile, ModeCopyAppendsToTheCopiedItems)
{
    LoadedFile file("<Mode id=\"M1\">Cola</Mode><Mode id=\"M2\" copy=\"M1\">Fries, Cola</Mode>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    // The copied list {5} comes first, then 9 and 5 are appended in file order. The repeated 5 is
    // kept, so a list may hold duplicates.
    EXPECT_EQ(*file.parser.FindModeItems("M2"), (std::vector<uint8_t> { 5, 9, 5 }));
}

// A customer file's Level element sets the level's settings for that load only: the files,
// seats, timing and look of the room, not its mode, stage, goals, medals, power-ups or
// introduced customer, and never the level's own record.
TEST(LevelFile, LevelElementOfACustomerFileChangesOnlyTheLoadsSettings)
{
    // The record gets values that differ from both the defaults and the customer file below, so
    // that each check can tell which of the three a setting came from.
    LoadedFile file("<Mode id=\"M1\">Cola</Mode>"
                    "<Level id=\"Opening\" Mode=\"Relax\" Stage=\"3\" LayoutFile=\"l.xml\" CustomerFile=\"c.xml\" "
                    "CustomerId=\"L1\" Seed=\"1\" Medal_Gold=\"900\" EarningGoal=\"150\" "
                    "PowerupFreq_Money=\"6\"/>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    LevelParser& parser = file.parser;
    // This pointer leads to the parser's own record, not to a copy, which is what lets the checks
    // at the end show that the load left it alone.
    const LevelDef* record = parser.GetLevelDef(0);
    const std::string overriding = file.folder.Write(
        "c.xml", "<Level id=\"Renamed\" Mode=\"Challenge\" Stage=\"9\" Seed=\"42\" CustomerSlots=\"2\" "
                 "LayoutFile=\"other.xml\" RoomImage=\"r.png\" CustomerId=\"L2\" ActiveLayout=\"A\" "
                 "PatienceMult=\"2.5\" ModeItems=\"M1\" PruneByLayout=\"yes\" ShadowColor=\"0x10203040\" "
                 "LevelBalance=\"s2\" TipMeterFull=\"5\" CustomerIntro=\"dogbag\" SampleTray_Level=\"3\" "
                 "SampleTray_SinglePickup=\"true\" PowerupFreq=\"4\" PowerupLevel_Money=\"9\" "
                 "Medal_Gold=\"1\" Medal_Silver=\"1\" Medal_Bronze=\"1\" EarningGoal=\"7\" ExpertGoal=\"7\"/>");
    // The current level must be chosen before the customer file is loaded, since its settings are
    // the base that the file's Level element changes.
    parser.SetCurrentLevel(record);
    ASSERT_TRUE(parser.LoadCustomerFile(overriding)) << test::ParserMessage(parser);

    const LevelDef& loaded = parser.GetCurrentLevel();
    EXPECT_EQ(loaded.seed, 42);
    EXPECT_EQ(loaded.customerSlots, 2u);
    EXPECT_EQ(loaded.layoutFile, "other.xml");
    EXPECT_EQ(loaded.roomImage, "r.png");
    EXPECT_EQ(loaded.customerId, "L2");
    EXPECT_EQ(loaded.activeLayout, "A");
    EXPECT_FLOAT_EQ(loaded.patienceMult, 2.5f);
    EXPECT_EQ(loaded.modeItems, "M1");
    EXPECT_TRUE(loaded.pruneByLayout);
    EXPECT_EQ(loaded.shadowColor, 0x10203040u);
    EXPECT_EQ(loaded.levelBalance, "s2");
    EXPECT_EQ(loaded.tipMeterFull, 5);

    // From here on the customer file's values must have been ignored. The expected ones come from
    // the level file, such as "Opening" and 900, or from the defaults where it is silent, such as
    // 500 for silver.
    EXPECT_EQ(loaded.name, "Opening");
    EXPECT_EQ(loaded.mode, LevelMode::Relax);
    EXPECT_EQ(loaded.stage, 3);
    EXPECT_EQ(loaded.customerIntro, -1);
    EXPECT_EQ(loaded.sampleTrayLevel, 100);
    EXPECT_FALSE(loaded.sampleTraySinglePickup);
    // Neither the common frequency 4 nor the Money level 9 of the customer file gets through; the
    // 6 for Money is the record's own.
    EXPECT_EQ(loaded.powerupFreqs, (std::array<int32_t, 6> { 0, 0, 6, 0, 0, 0 }));
    EXPECT_EQ(loaded.powerupLevels, (std::array<int32_t, 6> {}));
    EXPECT_EQ(loaded.medalGold, 900);
    EXPECT_EQ(loaded.medalSilver, 500);
    EXPECT_EQ(loaded.medalBronze, 200);
    EXPECT_EQ(loaded.earningGoal, 150);
    EXPECT_EQ(loaded.expertGoal, 100);

    // The record keeps what the level file says, and the next load starts from it again.
    EXPECT_EQ(record->seed, 1);
    EXPECT_EQ(record->mode, LevelMode::Relax);
    EXPECT_EQ(record->layoutFile, "l.xml");
    EXPECT_EQ(record->medalGold, 900);
    // Choosing the record again discards the earlier changes. The second customer file has no
    // Level element, so the settings must equal the record: seed 1, not 42.
    parser.SetCurrentLevel(record);
    ASSERT_TRUE(parser.LoadCustomerFile(file.folder.Write("plain.xml", "<Item id=\"I\">1 Lettuce</Item>")))
        << test::ParserMessage(parser);
    EXPECT_EQ(parser.GetCurrentLevel().seed, 1);
    EXPECT_EQ(parser.GetCurrentLevel().layoutFile, "l.xml");
}

TEST(LevelFile, LevelElementOfACustomerFileIsCheckedAsInALevelFile)
{
    struct Row {
        const char* name;
        const char* body;
        const char* message;
    };
    // These elements omit the file names and customer id without being refused for it, because the
    // level already has them. Unlike in a level file, text inside the element is an error here,
    // not a description.
    static const Row rows[] = {
        { "climbing layout", "<Level LayoutFile=\"../x.xml\"/>",
          "LayoutFile must name a file inside the data folder: ../x.xml" },
        { "unknown mode items", "<Level ModeItems=\"M9\"/>", "Mode items not found: M9" },
        { "five seats", "<Level CustomerSlots=\"5\"/>", "CustomerSlots must be 1..4" },
        { "not empty", "<Level Seed=\"2\">text</Level>", "Expecting end element" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The level file itself is valid, and only the customer file written below breaks a rule.
        LoadedFile file(Level(""));
        ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
        file.parser.SetCurrentLevel(file.parser.GetLevelDef(0));
        EXPECT_FALSE(file.parser.LoadCustomerFile(file.folder.Write("c.xml", row.body)));
        EXPECT_EQ(test::ParserMessage(file.parser), row.message);
        // The record is unchanged after a failed load as well. The "not empty" row matters most
        // here, as it does give a seed, 2.
        EXPECT_EQ(file.parser.GetLevelDef(0)->seed, 0);
    }
}

TEST(LevelDef, MedalsByThreshold)
{
    LevelDef level;
    struct Row {
        int32_t score;
        int32_t medal;
    };
    // The default thresholds are 200, 500 and 800, each tried at the score itself and one below.
    // The result is -1 for no medal, then 0 for bronze, 1 for silver and 2 for gold.
    static const Row rows[] = { { 199, -1 }, { 200, 0 }, { 499, 0 }, { 500, 1 }, { 799, 1 }, { 800, 2 } };
    for (const Row& row : rows)
        EXPECT_EQ(level.GetMedal(row.score), row.medal) << row.score;
    // Unordered thresholds: gold is asked first.
    level.medalGold = 100;
    // 150 is below bronze at 200 and silver at 500, yet it reaches the lowered gold threshold and
    // earns 2.
    EXPECT_EQ(level.GetMedal(150), 2);
}

TEST(LevelDef, CopyRoomLooksCopiesOnlyTheLooks)
{
    LevelDef source;
    source.roomImage = "r.png";
    source.cloudImage1 = "c1.png";
    source.cloudImage2 = "c2.png";
    source.shadowColor = 1;
    source.specialDraw = 2;
    // The seed is no part of the looks. It is set so that a copy of the whole record would be
    // noticed: the target must keep 0, not 77.
    source.seed = 77;
    LevelDef target;
    // The copy goes from the object it is called on into the argument.
    source.CopyRoomLooks(target);
    EXPECT_EQ(target.roomImage, "r.png");
    EXPECT_EQ(target.cloudImage2, "c2.png");
    EXPECT_EQ(target.shadowColor, 1u);
    EXPECT_EQ(target.specialDraw, 2);
    EXPECT_EQ(target.seed, 0);
}

// Makes a folder the data folder for the life of the object, then puts back the one before.
class DataFolderScope {
public:
    // The old folder is saved in the initializer list, which runs before the body replaces the
    // global.
    explicit DataFolderScope(const std::string& folder)
        : previous(DataFolder)
    {
        SetDataFolder(folder);
    }
    // Assigns the global directly, so the saved text goes back exactly as it was. This also runs
    // when a failed ASSERT leaves the test early.
    ~DataFolderScope() { DataFolder = previous; }
    // Copies are forbidden because each one would put the folder back at the end of its own life,
    // possibly while another scope still needs its own.
    DataFolderScope(const DataFolderScope&) = delete;
    DataFolderScope& operator=(const DataFolderScope&) = delete;

private:
    std::string previous;
};

// An include is judged by its text alone (absolute and climbing paths are refused elsewhere); a
// link in the data folder is the installation's own and is followed, out of the folder too.
TEST(LevelFile, AnIncludeFollowsTheInstallationsLinks)
{
    const test::TempFolder root("vorn-level-links");
    std::filesystem::create_directories(root.path + "data/levels");
    std::filesystem::create_directories(root.path + "outside");
    // The two target files hold levels with different ids, so the name of the level read tells
    // which file the include reached.
    root.Write("outside/levels.xml", Level("id=\"Outside\""));
    root.Write("data/levels/real.xml", Level("id=\"Inside\""));
    struct Link {
        const char* name;
        const char* target;
    };
    // A relative target is resolved from the folder that holds the link, not from the working
    // directory: "../outside/levels.xml" in data/ leads to outside/levels.xml beside it.
    static const Link links[] = {
        { "data/escape.xml", "../outside/levels.xml" },
        { "data/outside-folder", "../outside" },
        { "data/alias.xml", "levels/real.xml" },
    };
    for (const Link& link : links)
        std::filesystem::create_symlink(link.target, root.path + link.name);
    struct Row {
        const char* name;
        const char* include;
        const char* level; // the level read
    };
    static const Row rows[] = {
        { "a link to a file outside", "escape.xml", "Outside" },
        { "a link to a folder outside", "outside-folder/levels.xml", "Outside" },
        { "a link that stays inside", "alias.xml", "Inside" },
    };
    // Includes are looked up in the data folder, so it must be set before the loads. It is
    // declared after root and therefore put back before the temporary folder goes away.
    const DataFolderScope dataFolder(root.path + "data/");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TwoItemMenu menu;
        LevelParser parser;
        parser.SetMenu(&menu);
        // Game.xml is written again for each row, with that row's include as its only content.
        ASSERT_TRUE(
            parser.LoadGameFile(root.Write("data/Game.xml", "<IncludeFile path=\"" + std::string(row.include) + "\"/>\n")))
            << test::ParserMessage(parser);
        // Checked before the name, since the record at index 0 means something only if the include
        // brought in its one level.
        ASSERT_EQ(parser.GetLevelCount(), 1);
        EXPECT_EQ(parser.GetLevelDef(0)->name, row.level);
    }
}

TEST(LevelDef, DataNamesMustStayInsideTheDataFolder)
{
    struct Row {
        const char* name;
        bool accepted;
    };
    // Two dots are refused only as a whole path component: "a..b.xml" passes, while "a/.." and
    // ".." do not. Backslashes, a drive prefix and control characters such as the tab are refused
    // too. An empty name is accepted, so a caller that needs a file must check for that itself.
    static const Row rows[] = {
        { "customers/r1.xml", true }, { "a..b.xml", true },  { "../x", false },   { "a/../b", false },
        { "a/..", false },            { "/abs", false },     { "a\\b", false },   { "C:x", false },
        { "tab\there", false },       { "..", false },       { "", true },
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsDataRelativeName(row.name), row.accepted) << row.name;
}

} // namespace

} // namespace Vorn
