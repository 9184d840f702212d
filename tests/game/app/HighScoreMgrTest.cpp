// The high-score tables: placing results, the built-in entries, the file "users/highscores.dat"
// byte for byte, damaged files, failed writes and saves killed half-way.
#include "game/app/HighScoreMgr.h"

#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"

#include "VornAppFramework/userdata/ProfileMgr.h"
#include "host/fs/Fs.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/game/app/AppSetup.h"
#include "tests/game/app/KilledSaveTiming.h"
#include "tests/support/KilledSaves.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::Le32;
using test::Text16;

// Relative to the user data folder; the tests join it to the path of their own temporary folder.
const char* const ScoresFile = "users/highscores.dat";

// A user data folder with its "users/" folder and the application whose store holds the file.
struct ScoresSetup {
    // The folder is made up front, so a test can put a scores file, or something else in its
    // place, there before any manager has run.
    ScoresSetup() { std::filesystem::create_directories(setup.Path("users")); }
    std::string Path() const { return setup.Path(ScoresFile); }
    // Puts raw bytes in place without going through the manager, so that loading can be tested
    // apart from saving.
    void Write(const std::string& bytes) { setup.folder.Write(ScoresFile, bytes); }

    test::PlayerDataSetup setup;
};

// Seven lists without entries: the mode lists 2 to 8.
std::string EmptyModeLists2To8()
{
    // Each empty list is nothing but a four-byte count of 0, so the seven take 28 bytes.
    std::string bytes;
    for (int list = 2; list <= 8; ++list)
        bytes += Le32(0);
    return bytes;
}

// A file with every kind of value, written by hand.
const std::string Fixture = Le32(6) // version
    // the campaign list: two entries
    + Le32(2)
    + Le32(-1) + "\x73" // new body; profile id, key, level, rating, second campaign
    + Text16("Ann") + Le32(30000) // name, score
    + Le32(4) + Le32(2) + Le32(57) // profile id, campaign key, level
    + Le32(0x40900000) // rating 4.5
    + Le32(-1) + std::string(1, '\0') + Text16("Bo") + Le32(5000) // nothing optional
    // the relax list: one entry with served and play time
    + Le32(1) + Le32(-1) + "\x0C" + Text16("Cy") + Le32(9000) + Le32(640) + Le32(1000000)
    // mode list 1: Ann's result, then the campaign list's second entry again (body id 1)
    + Le32(2) + Le32(-1) + "\x15" + Text16("Ann") + Le32(1200) + Le32(4) + Le32(95) + Le32(7)
    + Le32(1)
    + EmptyModeLists2To8();

// Keeps the order of the list, so one comparison checks the values, their places and their number.
std::vector<int32_t> Scores(const HighScoreList& list)
{
    std::vector<int32_t> scores;
    for (const RefPtr<HighScoreInfo>& entry : list.entries)
        scores.push_back(entry->score);
    return scores;
}

// Walks the mode lists as well as the two single lists, because a failed load must not leave
// entries in any of them.
void ExpectAllListsEmpty(HighScoreMgr& scores)
{
    EXPECT_TRUE(scores.campaignList.entries.empty());
    EXPECT_TRUE(scores.relaxList.entries.empty());
    for (const HighScoreList& list : scores.modeLists)
        EXPECT_TRUE(list.entries.empty());
}

// Checks the reader field by field and then the writer against the same bytes. The final
// comparison also fixes the order of the lists, which optional values are written, and that a
// shared entry is written once.
TEST(HighScoreMgr, AHandWrittenFileLoadsAndSavesToTheSameBytes)
{
    ScoresSetup setup;
    setup.Write(Fixture);
    HighScoreMgr scores(&setup.setup.app);
    ASSERT_TRUE(scores.Load());

    ASSERT_EQ(scores.campaignList.entries.size(), 2u);
    const HighScoreInfo& ann = *scores.campaignList.entries[0];
    EXPECT_EQ(ann.name, "Ann");
    EXPECT_EQ(ann.score, 30000);
    EXPECT_EQ(ann.profileId, 4);
    EXPECT_EQ(ann.campaignKey, 2);
    EXPECT_EQ(ann.level, 57);
    // 4.5 has an exact binary form, so comparing with == is right here.
    EXPECT_EQ(ann.rating, 4.5f);
    EXPECT_TRUE(ann.secondCampaign);
    EXPECT_FALSE(ann.isNew);
    // Optional values absent from the entry's body come back as -1, not 0, so a stored zero stays
    // distinct from no value.
    EXPECT_EQ(ann.served, -1);
    EXPECT_EQ(ann.playTime, -1);
    const HighScoreInfo& bo = *scores.campaignList.entries[1];
    EXPECT_EQ(bo.name, "Bo");
    EXPECT_EQ(bo.score, 5000);
    EXPECT_EQ(bo.profileId, -1);
    EXPECT_EQ(bo.rating, -1.0f);
    EXPECT_FALSE(bo.secondCampaign);
    ASSERT_EQ(scores.relaxList.entries.size(), 1u);
    EXPECT_EQ(scores.relaxList.entries[0]->served, 640);
    EXPECT_EQ(scores.relaxList.entries[0]->playTime, 1000000);
    ASSERT_EQ(scores.modeLists[0].entries.size(), 2u);
    EXPECT_EQ(scores.modeLists[0].entries[0]->level, 7);
    // Compares pointers, not contents. Bodies are numbered from 0 as they appear in the file: Ann
    // is 0 and Bo is 1, so the reference 1 in the mode list must lead to the very object that the
    // campaign list holds.
    EXPECT_EQ(scores.modeLists[0].entries[1].Get(), scores.campaignList.entries[1].Get());

    ASSERT_TRUE(scores.Save());
    EXPECT_EQ(test::ReadFile(setup.Path()), Fixture);
}

// Covers both sides of the limit. With 50 entries the first body follows the count directly; with
// 51 four tag bytes stand between them.
TEST(HighScoreMgr, ACountAbove50IsFollowedByTheVectorTag)
{
    struct Row {
        const char* name;
        int entries;
        // The four bytes expected right after the count: the -1 that opens a new body, or the tag.
        std::string afterCount;
    };
    static const Row rows[] = {
        { "50 entries", 50, Le32(-1) },
        { "51 entries", 51, "TCEV" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScoresSetup setup;
        HighScoreMgr scores(&setup.setup.app);
        for (int i = 0; i < row.entries; ++i) {
            // A new object each time. One object added repeatedly would be written as a single
            // body followed by references to it.
            RefPtr<HighScoreInfo> entry(new HighScoreInfo());
            entry->score = 100;
            scores.relaxList.entries.push_back(entry);
        }
        ASSERT_TRUE(scores.Save());
        const std::string bytes = test::ReadFile(setup.Path());
        // version, then the empty campaign list, then the relax list's count
        ASSERT_GE(bytes.size(), 16u);
        // Bytes 0 to 3 are the version, 4 to 7 the campaign list's count of 0, and 8 to 11 this
        // list's count. What follows the count therefore starts at byte 12.
        EXPECT_EQ(bytes.substr(8, 4), Le32(row.entries));
        EXPECT_EQ(bytes.substr(12, 4), row.afterCount);

        HighScoreMgr again(&setup.setup.app);
        ASSERT_TRUE(again.Load());
        EXPECT_EQ(again.relaxList.entries.size(), static_cast<size_t>(row.entries));
    }
}

TEST(HighScoreMgr, ADamagedFileEmptiesTheListsAndIsKeptAsideBeforeTheBuiltInOnesAreSaved)
{
    struct Row {
        const char* name;
        std::string bytes;
        // The expected result of loading. A file of another version counts as loaded, although its
        // entries are dropped and built-in ones take their place just as for a damaged file.
        bool loads;
    };
    // A complete body with no optional values. The count rows add it so that the count alone is
    // what makes the file wrong.
    const std::string campaignBody = Le32(-1) + std::string(1, '\0') + Text16("Bo") + Le32(5000);
    // The rows break the file at successive points: the version, the lists, a body's name, its
    // score, an optional value, the count and a reference. The last two rows keep the fixture's
    // lists and change just the version number.
    const Row rows[] = {
        { "empty file", "", false },
        { "half a version", std::string("\x06\x00", 2), false },
        { "no lists", Le32(6), false },
        { "a body cut in its name", Le32(6) + Le32(1) + Le32(-1) + std::string("\0\x05\x00", 3) + "Bo", false },
        { "a body without its score", Le32(6) + Le32(1) + Le32(-1) + std::string(1, '\0') + Text16("Bo"), false },
        { "a present value missing", Le32(6) + Le32(1) + Le32(-1) + "\x01" + Text16("Bo") + Le32(5000), false },
        { "count above 50 without the tag", Le32(6) + Le32(51) + campaignBody, false },
        { "count larger than the bytes left", Le32(6) + Le32(52) + "TCEV" + campaignBody, false },
        { "largest count", Le32(6) + Le32(0x7FFFFFFF) + "TCEV" + campaignBody, false },
        { "negative count", Le32(6) + Le32(-1) + "TCEV" + campaignBody, false },
        { "reference to no body", Le32(6) + Le32(1) + Le32(0) + EmptyModeLists2To8(), false },
        { "newer version", Le32(7) + Fixture.substr(4), true },
        { "older version", Le32(5) + Fixture.substr(4), true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScoresSetup setup;
        setup.Write(row.bytes);
        HighScoreMgr scores(&setup.setup.app);
        EXPECT_EQ(scores.LoadAndFillDefaults(), row.loads);
        // Exactly the built-in scores, 50000 down to 5000 in steps of 5000. A surviving entry of
        // the fixture would show, for example as a second 30000.
        EXPECT_EQ(Scores(scores.campaignList), (std::vector<int32_t> { 50000, 45000, 40000, 35000, 30000, 25000,
                                                                       20000, 15000, 10000, 5000 }));
        // Nothing was replaced yet.
        EXPECT_EQ(test::ReadFile(setup.Path()), row.bytes);
        // Loading alone must not touch the disk; the copy is made when a save is about to replace
        // the file.
        EXPECT_FALSE(std::filesystem::exists(setup.Path() + ".bad"));

        // The first save keeps the old bytes under the name with ".bad" and then writes the new
        // tables. The order matters, since the player's only copy would be lost if the tables were
        // written first.
        ASSERT_TRUE(scores.Save());
        EXPECT_EQ(test::ReadFile(setup.Path() + ".bad"), row.bytes);
        HighScoreMgr reread(&setup.setup.app);
        EXPECT_TRUE(reread.Load());
        EXPECT_EQ(reread.campaignList.entries.size(), 10u);
        // Kept once: the next save replaces the file without a second copy.
        ASSERT_TRUE(scores.Save());
        EXPECT_FALSE(std::filesystem::exists(setup.Path() + ".bad2"));
    }
}

TEST(HighScoreMgr, ADamagedFileLeavesEveryListEmpty)
{
    ScoresSetup setup;
    // Readable lists before a broken one: what was read must not stay.
    setup.Write(Le32(6) + Fixture.substr(4, 47) + Le32(51));
    // The bytes written hold a whole campaign list of 47 bytes: 4 for the count, 30 for Ann and 13
    // for Bo. The relax list after it then claims 51 entries without the tag. Loading fails only
    // after two entries were read, and those have to be cleared too.
    HighScoreMgr scores(&setup.setup.app);
    EXPECT_FALSE(scores.Load());
    ExpectAllListsEmpty(scores);
}

TEST(HighScoreMgr, NoFileLoadsFalseAndEveryListGetsTenBuiltInEntries)
{
    ScoresSetup setup;
    HighScoreMgr scores(&setup.setup.app);
    // A fixed value in place of chance makes every derived number of the built-in entries
    // predictable.
    scores.random = [] { return 7; };
    EXPECT_FALSE(scores.LoadAndFillDefaults());
    // Built-in entries do not count as a change, so filling the lists leaves no save due and
    // creates no file.
    EXPECT_FALSE(scores.dirty);
    EXPECT_FALSE(std::filesystem::exists(setup.Path()));

    ASSERT_EQ(scores.campaignList.entries.size(), 10u);
    EXPECT_EQ(scores.campaignList.entries[0]->level, 120);
    EXPECT_EQ(scores.campaignList.entries[0]->rating, 4.2f);
    EXPECT_EQ(scores.campaignList.entries[9]->score, 5000);
    EXPECT_EQ(scores.campaignList.entries[9]->level, 29);
    EXPECT_EQ(scores.campaignList.entries[9]->rating, 3.9f);

    EXPECT_EQ(Scores(scores.relaxList),
              (std::vector<int32_t> { 10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000 }));
    // 7 % 100 + 10000 / 15; (673 * 15 + 7 % 1000) * 100
    EXPECT_EQ(scores.relaxList.entries[0]->served, 673);
    // 673 * 15 is 10095; adding 7 gives 10102, and times 100 that is 1010200.
    EXPECT_EQ(scores.relaxList.entries[0]->playTime, 1010200);

    for (const HighScoreList& list : scores.modeLists) {
        ASSERT_EQ(Scores(list),
                  (std::vector<int32_t> { 1300, 1200, 1100, 1000, 900, 800, 700, 600, 500, 400 }));
        // 7 % 10 + 1300 / 13; 7 % 3 + 1300 / 200
        EXPECT_EQ(list.entries[0]->served, 107);
        EXPECT_EQ(list.entries[0]->level, 7);
        // The random number is also the index into the table of names.
        EXPECT_EQ(list.entries[0]->name, DefaultHighScoreNames[7]);
        // 7 % 10 + 400 / 13; 7 % 3 + 400 / 200
        EXPECT_EQ(list.entries[9]->served, 37);
        EXPECT_EQ(list.entries[9]->level, 3);
    }
}

TEST(HighScoreMgr, OnlyListsShorterThanTenGetBuiltInEntries)
{
    ScoresSetup setup;
    HighScoreMgr scores(&setup.setup.app);
    scores.random = [] { return 2; };
    // Ten equal scores are all placed, since an equal one goes below the others and the last still
    // lands in tenth place. The profile id -1 stands for no player, so they do not replace one
    // another.
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(scores.campaignList.Insert(90000, -1, -1, false).Get(), nullptr);
    ASSERT_NE(scores.modeLists[2].Insert(1250, -1, -1, false).Get(), nullptr);
    scores.FillCampaignListDefaults();
    // Lists are numbered from 1 here, so number 3 is the element with index 2.
    scores.FillModeListDefaults(3);
    // A list that already has ten entries is left alone, even though none of them is built in.
    EXPECT_EQ(Scores(scores.campaignList), std::vector<int32_t>(10, 90000));
    // Filled up to ten around the list's own entry; 2 % 3 + 1300 / 200 rounds.
    EXPECT_EQ(Scores(scores.modeLists[2]),
              (std::vector<int32_t> { 1300, 1250, 1200, 1100, 1000, 900, 800, 700, 600, 500 }));
    // 2 % 3 is 2 and 1300 / 200 is 6, so the top built-in entry has reached 8.
    EXPECT_EQ(scores.modeLists[2].entries[0]->level, 8);
}

// The limit of ten concerns the place a new entry would take, not the length of the list. An
// accepted entry pushes the former tenth to eleventh place, where it stays.
TEST(HighScoreList, InsertPlacesBelowEqualScoresWithinTheFirstTen)
{
    struct Row {
        const char* name;
        int32_t score;
        bool placed;
        std::vector<int32_t> after;
    };
    // Ten entries 1000, 900, ..., 100.
    const std::vector<int32_t> ten { 1000, 900, 800, 700, 600, 500, 400, 300, 200, 100 };
    const Row rows[] = {
        { "top", 2000, true, { 2000, 1000, 900, 800, 700, 600, 500, 400, 300, 200, 100 } },
        { "equal to the first goes below it", 1000, true, { 1000, 1000, 900, 800, 700, 600, 500, 400, 300, 200, 100 } },
        { "tenth place", 150, true, { 1000, 900, 800, 700, 600, 500, 400, 300, 200, 150, 100 } },
        { "equal to the tenth would be eleventh", 100, false, ten },
        { "below all", 50, false, ten },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HighScoreList list;
        for (const int32_t score : ten)
            ASSERT_NE(list.Insert(score, -1, -1, false).Get(), nullptr);
        const RefPtr<HighScoreInfo> placed = list.Insert(row.score, -1, -1, false);
        // A null result means the score was refused and the list is unchanged.
        EXPECT_EQ(placed.Get() != nullptr, row.placed);
        if (placed.Get() != nullptr) {
            EXPECT_TRUE(placed->isNew);
            // Insert knows no name. It hands the new entry back so that its caller can fill in the
            // name and the other values.
            EXPECT_EQ(placed->name, "");
        }
        EXPECT_EQ(Scores(list), row.after);
    }
}

// An earlier entry is the same one if the player, the campaign key and the first or second
// campaign agree. A total at least as high removes it and is placed anew; a lower one is refused.
TEST(HighScoreList, APlayerKeepsOneCampaignEntryReplacedByATotalAtLeastAsHigh)
{
    struct Row {
        const char* name;
        int32_t score;
        int32_t key;
        bool second;
        bool placed;
        std::vector<int32_t> after;
        // The scores alone do not tell whose entry moved or vanished, so the ids are compared in
        // the same order.
        std::vector<int32_t> playerIds;
    };
    // Player 5 (key 1, first campaign) holds 500 between 600 and 400 of players 6 and 7.
    const Row rows[] = {
        { "beaten", 700, 1, false, true, { 700, 600, 400 }, { 5, 6, 7 } },
        { "equal replaces", 500, 1, false, true, { 600, 500, 400 }, { 6, 5, 7 } },
        { "lower refused", 450, 1, false, false, { 600, 500, 400 }, { 6, 5, 7 } },
        { "any key matches key -1", 300, -1, false, false, { 600, 500, 400 }, { 6, 5, 7 } },
        { "another playthrough", 450, 2, false, true, { 600, 500, 450, 400 }, { 6, 5, 5, 7 } },
        { "the second campaign", 450, 1, true, true, { 600, 500, 450, 400 }, { 6, 5, 5, 7 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HighScoreList list;
        ASSERT_NE(list.Insert(600, 6, 1, false).Get(), nullptr);
        ASSERT_NE(list.Insert(500, 5, 1, false).Get(), nullptr);
        ASSERT_NE(list.Insert(400, 7, 1, false).Get(), nullptr);
        // All rows insert for player 5. With key -1 the stored entry with key 1 still matches, so
        // 300 is refused as lower than 500; with key 2 it does not match, and 450 is added beside
        // the 500.
        EXPECT_EQ(list.Insert(row.score, 5, row.key, row.second).Get() != nullptr, row.placed);
        EXPECT_EQ(Scores(list), row.after);
        std::vector<int32_t> ids;
        for (const RefPtr<HighScoreInfo>& entry : list.entries)
            ids.push_back(entry->profileId);
        EXPECT_EQ(ids, row.playerIds);
    }
}

TEST(HighScoreMgr, ChallengeResultsEnterTheirRestaurantsListAndAreSaved)
{
    ScoresSetup setup;
    HighScoreMgr scores(&setup.setup.app);
    scores.random = [] { return 0; };
    // There is no file yet, so the result is false and carries no news. The call is needed for the
    // ten built-in entries the results compete with.
    static_cast<void>(scores.LoadAndFillDefaults());
    RefPtr<QuorvaneProfile> ann(new QuorvaneProfile());
    ann->id = 3;
    ann->name = "Ann";

    struct Row {
        const char* name;
        int32_t restaurant;
        int32_t score;
        bool placed;
    };
    // Restaurants run from 1 to 8, and numbers outside are refused. A score of 400 equals the
    // tenth built-in entry, would go below it to eleventh place, and is refused as well.
    const Row rows[] = {
        { "restaurant 0", 0, 5000, false },
        { "restaurant 9", 9, 5000, false },
        { "below the tenth", 1, 400, false },
        { "restaurant 1", 1, 5000, true },
        { "the same player again", 1, 5000, true },
        { "restaurant 8", 8, 1250, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string before = test::ReadFile(setup.Path());
        EXPECT_EQ(scores.SubmitScore(*ann, row.restaurant, row.score, 4, 61), row.placed);
        // Holds for both outcomes: a placed result was saved within the call, and a refused one
        // changed nothing.
        EXPECT_FALSE(scores.dirty);
        if (!row.placed) {
            EXPECT_EQ(test::ReadFile(setup.Path()), before);
        }
    }
    EXPECT_EQ(Scores(scores.modeLists[0]).front(), 5000);
    EXPECT_EQ(scores.modeLists[0].entries[1]->score, 5000);
    // Two results of one player over ten built-in entries make 12. In contrast to the campaign
    // list, the same player may stand here more than once, and the list is not cut back to ten.
    EXPECT_EQ(scores.modeLists[0].entries.size(), 12u);
    EXPECT_EQ(Scores(scores.modeLists[7])[1], 1250);

    HighScoreMgr reread(&setup.setup.app);
    ASSERT_TRUE(reread.Load());
    ASSERT_EQ(reread.modeLists[0].entries.size(), 12u);
    const HighScoreInfo& entry = *reread.modeLists[0].entries[0];
    EXPECT_EQ(entry.name, "Ann");
    EXPECT_EQ(entry.profileId, 3);
    EXPECT_EQ(entry.level, 4);
    EXPECT_EQ(entry.served, 61);
    // A Challenge result belongs to no playthrough of a campaign, so it carries no key.
    EXPECT_EQ(entry.campaignKey, -1);
}

TEST(HighScoreMgr, TheCampaignTotalIsEnteredWithTheCampaignsProgress)
{
    ScoresSetup setup;
    HighScoreMgr scores(&setup.setup.app);
    RefPtr<QuorvaneProfile> ann(new QuorvaneProfile());
    ann->id = 3;
    ann->name = "Ann";
    // Index 1 is the second campaign. The playthrough becomes the entry's key, and the next level
    // its progress.
    ann->campaignIndex = 1;
    ann->campaigns[1].total = 7000;
    ann->campaigns[1].playthrough = 2;
    ann->campaigns[1].nextLevel = 12;
    // The entry's rating is the average over the rated levels: (4 + 5) / 2 is 4.5.
    ann->campaigns[1].bestRatings = { 4.0f, 5.0f };
    ASSERT_TRUE(scores.SubmitCampaign(*ann));
    // One point less than the player's own entry for the same playthrough, so it is refused and
    // the 7000 stays.
    ann->campaigns[1].total = 6999;
    EXPECT_FALSE(scores.SubmitCampaign(*ann));

    HighScoreMgr reread(&setup.setup.app);
    ASSERT_TRUE(reread.Load());
    ASSERT_EQ(reread.campaignList.entries.size(), 1u);
    const HighScoreInfo& entry = *reread.campaignList.entries[0];
    EXPECT_EQ(entry.name, "Ann");
    EXPECT_EQ(entry.score, 7000);
    EXPECT_EQ(entry.profileId, 3);
    EXPECT_EQ(entry.campaignKey, 2);
    EXPECT_TRUE(entry.secondCampaign);
    EXPECT_EQ(entry.level, 12);
    EXPECT_EQ(entry.rating, 4.5f);
}

TEST(HighScoreMgr, RenamedPlayersAreRenamedInEveryListWithoutASave)
{
    ScoresSetup setup;
    // A player manager of the test's own; RefreshNames is given the players to look in and does
    // not have to take the application's.
    const RefPtr<ProfileMgr> players(new ProfileMgr(&setup.setup.app, test::MakeGameProfile));
    Profile* ann = players->AddProfile(DualString("Ann"), true);
    ASSERT_NE(ann, nullptr);
    HighScoreMgr scores(&setup.setup.app);
    static_cast<void>(scores.LoadAndFillDefaults());
    // Entered in two lists, so that a refresh that stopped at the first match would be caught.
    // Restaurants 2 and 5 are the elements 1 and 4.
    ASSERT_TRUE(scores.SubmitScore(*ann, 2, 5000, 1, 1));
    ASSERT_TRUE(scores.SubmitScore(*ann, 5, 5000, 1, 1));
    const std::string saved = test::ReadFile(setup.Path());

    scores.RefreshNames(*players);
    EXPECT_FALSE(scores.dirty) << "no name changed";
    ASSERT_TRUE(players->RenameProfile(ann, DualString("Annabel")));
    // Entries are matched to players by id, which the renaming leaves as it was; the name is what
    // differs now.
    scores.RefreshNames(*players);
    EXPECT_TRUE(scores.dirty);
    EXPECT_EQ(scores.modeLists[1].entries[0]->name, "Annabel");
    EXPECT_EQ(scores.modeLists[4].entries[0]->name, "Annabel");
    // Built-in entries carry no player and keep their names.
    EXPECT_EQ(scores.modeLists[1].entries[1]->profileId, -1);
    // Refreshing just marks the tables as changed. The file keeps the old name until the next
    // save.
    EXPECT_EQ(test::ReadFile(setup.Path()), saved);

    ASSERT_TRUE(scores.SaveIfDirty());
    HighScoreMgr reread(&setup.setup.app);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.modeLists[4].entries[0]->name, "Annabel");
}

TEST(HighScoreMgr, AFailedWriteKeepsTheOldFileAndTheChangeDueForTheNextSave)
{
    ScoresSetup setup;
    setup.Write(Fixture);
    HighScoreMgr scores(&setup.setup.app);
    ASSERT_TRUE(scores.LoadAndFillDefaults());
    RefPtr<QuorvaneProfile> ann(new QuorvaneProfile());
    ann->id = 9;
    ann->name = "Dee";
    {
        // The failure lasts as long as the scope object in this block, so the save after the
        // closing brace can succeed.
        host::WriteFailures fullDisk;
        fullDisk.failingNames = { "highscores.dat" };
        const host::WriteFailuresScope scope = host::InstallWriteFailures(fullDisk);
        testing::internal::CaptureStderr();
        // The result says whether the score was placed, not whether it reached the disk. The
        // failed write shows in the log and in the dirty flag.
        EXPECT_TRUE(scores.SubmitScore(*ann, 1, 9999, 2, 3));
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find("highscores.dat not saved"), std::string::npos) << logged;
        // Shows that a write was really attempted and refused, so the unchanged file is not owed
        // to a save that never began.
        EXPECT_FALSE(fullDisk.attempts.empty());
        EXPECT_TRUE(scores.dirty);
        EXPECT_EQ(test::ReadFile(setup.Path()), Fixture);
        // A second failure must not clear the flag either, or the result would be lost at the
        // application's end.
        EXPECT_FALSE(scores.SaveIfDirty());
        EXPECT_TRUE(scores.dirty);
    }
    EXPECT_EQ(test::ReadFile(setup.Path()), Fixture);
    ASSERT_TRUE(scores.SaveIfDirty());
    EXPECT_FALSE(scores.dirty);
    HighScoreMgr reread(&setup.setup.app);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.modeLists[0].entries[0]->name, "Dee");
}

TEST(HighScoreMgr, AFileThatCannotBeReadIsNotReplaced)
{
    ScoresSetup setup;
    // A FIFO exists but is never data: it cannot be read, so it cannot be kept aside either.
    ASSERT_EQ(mkfifo(setup.Path().c_str(), 0600), 0);
    HighScoreMgr scores(&setup.setup.app);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(scores.LoadAndFillDefaults());
    // Loading and filling do not set the flag, and without it SaveIfDirty would have nothing to
    // do.
    scores.dirty = true;
    // A file that cannot be read cannot be kept aside, and replacing it would destroy what it
    // holds. The save is therefore given up and stays due.
    EXPECT_FALSE(scores.SaveIfDirty());
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("cannot be read"), std::string::npos) << logged;
    EXPECT_TRUE(scores.dirty);
    struct stat status {};
    ASSERT_EQ(stat(setup.Path().c_str(), &status), 0);
    // A save that put a new file in place of the old one would have left a regular file here.
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

using test::GenerationsPerRound;
using test::MaxWait;

// Every entry of a generation carries its number, so that a file mixing two is told apart.
void SetGeneration(HighScoreMgr& scores, int32_t generation)
{
    scores.ClearLists();
    // The first two lists and the last one of the file are filled, so that a file made of an old
    // part and a new part differs at one end.
    for (HighScoreList* list : { &scores.campaignList, &scores.relaxList, &scores.modeLists[7] }) {
        for (int i = 0; i < 12; ++i) {
            RefPtr<HighScoreInfo> entry(new HighScoreInfo());
            entry->score = generation;
            // The position is added, so a missing, repeated or swapped entry shows even though all
            // scores of a generation are equal.
            entry->served = generation + i;
            entry->name = "Gen";
            list->entries.push_back(entry);
        }
    }
}

bool IsGeneration(const HighScoreMgr& scores, int32_t generation)
{
    for (const HighScoreList* list : { &scores.campaignList, &scores.relaxList, &scores.modeLists[7] }) {
        // The number of entries is checked first: a shortened list whose remaining entries agree
        // would otherwise pass.
        if (list->entries.size() != 12)
            return false;
        for (size_t i = 0; i < list->entries.size(); ++i) {
            const HighScoreInfo& entry = *list->entries[i];
            if (entry.score != generation || entry.served != generation + static_cast<int32_t>(i))
                return false;
        }
    }
    return true;
}

TEST(HighScoreMgr, KilledSavesLeaveTheOldOrTheNewTablesAndTheyLoad)
{
    ScoresSetup setup;
    {
        // Gives the first round a complete file to fall back on when the saving process is killed
        // before its first save is done.
        HighScoreMgr first(&setup.setup.app);
        SetGeneration(first, 1);
        ASSERT_TRUE(first.Save());
    }
    int32_t previous = 1;
    test::KilledSaveRounds rounds;
    rounds.rounds = 100;
    rounds.generationsPerRound = GenerationsPerRound;
    rounds.maxWait = MaxWait;
    // A fixed seed, so that the rounds draw the same random numbers in every run.
    rounds.seed = 20261215;
    // Body of the process that gets killed. It writes one byte to the pipe before each save, which
    // tells the killing side that a save is about to start.
    const auto saveUntilKilled = [&](int pipeOut, int32_t firstGeneration) {
        HighScoreMgr scores(&setup.setup.app);
        for (int32_t generation = firstGeneration; generation < firstGeneration + GenerationsPerRound; ++generation) {
            SetGeneration(scores, generation);
            const char announce = 1;
            // Ends with _exit and not by returning, so that the copied test program runs none of
            // its destructors or exit handlers. Code 5 reports a broken pipe or a failed save.
            if (write(pipeOut, &announce, 1) != 1 || !scores.Save())
                _exit(5);
        }
        _exit(0);
    };
    test::KillSavesInRounds(rounds, saveUntilKilled, [&](int32_t firstGeneration, int status) {
        // The process must have died from the signal. If it had finished all its generations
        // first, the round would have tested no interrupted save and fails here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended with " << WEXITSTATUS(status);
        HighScoreMgr loaded(&setup.setup.app);
        ASSERT_TRUE(loaded.Load());
        ASSERT_FALSE(loaded.campaignList.entries.empty());
        const int32_t generation = loaded.campaignList.entries[0]->score;
        // Allowed are the generation left by the round before or one this round had begun to
        // write. If 1 was left and the round starts at 2, the range is 2 up to 1 +
        // GenerationsPerRound.
        const bool oldOrNew = generation == previous
            || (generation >= firstGeneration && generation < firstGeneration + GenerationsPerRound);
        // The number taken from the first entry has to hold for all 36 entries, which rules out a
        // mixture of two saves.
        ASSERT_TRUE(oldOrNew && IsGeneration(loaded, generation)) << "the file holds generation " << generation;
        ASSERT_FALSE(std::filesystem::exists(setup.Path() + ".bad"));
        // A round may end with any of its generations on disk, so the next one has to compare with
        // what was really found.
        previous = generation;
    });
}

using test::AppSetup;

TEST(HighScoreMgr, TheApplicationSavesChangedHighScoresAtExit)
{
    AppSetup setup;
    std::filesystem::create_directories(setup.folder.path + "users");
    // The application's own manager, the one PreTerminate saves; a separate one would not be
    // noticed by it.
    HighScoreMgr& scores = setup.app.GetHighScoreMgr();
    static_cast<void>(scores.LoadAndFillDefaults());
    setup.app.PreTerminate();
    EXPECT_FALSE(std::filesystem::exists(setup.folder.path + ScoresFile)) << "nothing changed";

    scores.relaxList.entries[0]->name = "Renamed";
    // The name was changed directly on the entry, past the manager, so the flag has to be set by
    // hand for the exit to write it.
    scores.dirty = true;
    setup.app.PreTerminate();
    HighScoreMgr reread(&setup.app);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.relaxList.entries[0]->name, "Renamed");
}

} // namespace
} // namespace Vorn
