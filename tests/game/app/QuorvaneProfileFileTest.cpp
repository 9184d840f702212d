// The player file of the game: version 111 byte for byte, the older versions it reads, and the
// files it refuses.
#include "game/app/QuorvaneProfile.h"

#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/game/app/ProfileBytes.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::Byte;
using test::IntList;
using test::IntRun;
using test::Le16;
using test::Le32;
using test::ListHead;

// Pieces of a body that the refusal cases replace.
struct BodyParts {
    std::string bestScores = IntList({ 500, 400 });
    std::string bestRatings = Le32(2) + Le32(0x40900000) + Le32(0x40500000); // 4.5, 3.25
    std::string itemChoices = Le32(3) + Byte(5) + Byte(9) + Byte(200);
    std::string servedItems = IntRun(264, 0, 2);
    std::string customersByKind = IntRun(21, 10, 1);
    std::string moodRow0 = IntRun(21, 100, 1);
    std::string perfects = IntRun(21, 50, 1);
    std::string trophies = Le32(3) + Byte(0x06); // false, true, true
    std::string modeChoice = Le32(2) + Byte(7);   // saved meal, saved restaurant
};

// The body of a player of the given file version, written out field by field.
std::string Body(int version, const BodyParts& parts = BodyParts())
{
    std::string b;
    // Campaign 0.
    b += Le32(2);                    // playthrough
    b += Le32(17);                   // highest reached
    b += Le32(16);                   // next level
    b += Le32(900);                  // total
    b += Le16(0xFFFF);               // tip-meter level -1, low 16 bits
    b += parts.bestScores;           // best scores
    b += parts.bestRatings;          // best ratings
    b += Byte(0x02);                 // completed no, story pending yes
    b += Le32(3) + Byte(0x05);       // expert flags true, false, true
    if (version >= 104)
        b += Le32(1000);             // best total
    // Campaign 1.
    b += Le32(0) + Le32(3) + Le32(3) + Le32(120); // playthrough, highest, next, total
    b += Le16(2);                    // tip-meter level
    b += Le32(0) + Le32(0);          // no best scores, no ratings
    b += Byte(0x01);                 // completed yes, story pending no
    b += Le32(0);                    // no expert flags
    if (version >= 104)
        b += Le32(120);              // best total
    // Per restaurant: Challenge best, Relax served, Relax money, Relax values, Relax games.
    for (int32_t i = 0; i < 8; ++i)
        b += Le32(1000 + i) + Le32(2000 + i) + Le32(3000 + i) + Le32(4000 + i) + Le32(5000 + i);
    b += parts.itemChoices;          // item choices 5, 9, 200
    // Notice 558 yes, 559 no, hint flag yes, dog-bag hint no, annoying hint yes, saved all-meals
    // yes, shuffle no, still background yes: bits 0 to 7.
    b += Byte(0xB5);
    if (version >= 110)
        b += Byte(0x01);             // option flag
    b += Le32(0);                    // the unused list, empty
    b += Le32(777);                  // customers served
    b += parts.servedItems;          // served items k * 2
    b += parts.customersByKind;      // customers by kind 10 + k
    if (version >= 107) {
        b += parts.moodRow0;         // mood rows r: 100 (r + 1) + k
        for (int32_t row = 1; row < 6; ++row)
            b += IntRun(21, 100 * (row + 1), 1);
    } else {
        b += IntRun(21, 600, 1);     // mood row 5 alone
    }
    if (version >= 109)
        b += parts.perfects;         // Challenge perfects 50 + k
    b += Le32(0x2003);               // tutorial bits
    b += Le32(1000);                 // hint counter
    if (version != 102) {
        if (version >= 105)
            b += IntList({ 12, 15 }); // songs off
        if (version >= 106)
            b += parts.modeChoice;   // saved meal, saved restaurant
        if (version >= 108)
            b += Le32(5);            // end-level hint
    }
    if (version >= 111)
        b += parts.trophies;         // trophies announced
    return b;
}

// A player holding every value of Body(111).
void Fill(QuorvaneProfile& p)
{
    CampaignRecord& first = p.campaigns[0];
    first.playthrough = 2;
    first.highestReached = 17;
    first.nextLevel = 16;
    first.total = 900;
    first.tipMeterLevel = -1;
    first.bestScores = { 500, 400 };
    first.bestRatings = { 4.5f, 3.25f };
    first.storyPending = true;
    first.expertFlags = { true, false, true };
    first.bestTotal = 1000;
    CampaignRecord& second = p.campaigns[1];
    second.highestReached = 3;
    second.nextLevel = 3;
    second.total = 120;
    second.tipMeterLevel = 2;
    second.completed = true;
    second.bestTotal = 120;
    for (size_t i = 0; i < 8; ++i) {
        const auto n = static_cast<int32_t>(i);
        p.challengeBest[i] = 1000 + n;
        p.relaxServed[i] = 2000 + n;
        p.relaxMoney[i] = 3000 + n;
        p.relaxValues[i] = 4000 + n;
        p.relaxGames[i] = 5000 + n;
    }
    p.itemChoices.saved = { 5, 9, 200 };
    p.notice558Shown = true;
    p.hintFlag = true;
    p.annoyingHint = true;
    p.savedAllMeals = true;
    p.stillBackground = true;
    p.optionFlag = true;
    p.customersServed = 777;
    for (size_t k = 0; k < 264; ++k)
        p.servedItems[k] = static_cast<int32_t>(k) * 2;
    for (size_t k = 0; k < 21; ++k) {
        const auto n = static_cast<int32_t>(k);
        p.customersByKind[k] = 10 + n;
        p.challengePerfects[k] = 50 + n;
        for (size_t row = 0; row < 6; ++row)
            p.moodCounts[row][k] = 100 * (static_cast<int32_t>(row) + 1) + n;
    }
    p.tutorialBits = 0x2003;
    p.hintCounter = 1000;
    p.songsOff = { 12, 15 };
    p.savedMeal = 2;
    p.savedRestaurant = 7;
    p.endLevelHint = 5;
    p.trophiesAnnounced = { false, true, true };
}

std::string PlayerFile(const test::PlayerDataSetup& setup)
{
    return test::ReadFile(setup.Path("users/user1.dat"));
}

void WritePlayerFile(const test::PlayerDataSetup& setup, const std::string& bytes)
{
    std::filesystem::create_directories(setup.Path("users"));
    setup.folder.Write("users/user1.dat", bytes);
}

// A player with id 1 read from the file; its state beforehand is Fill's, so that a reset shows.
RefPtr<QuorvaneProfile> LoadPlayer()
{
    RefPtr<QuorvaneProfile> player(new QuorvaneProfile());
    player->id = 1;
    Fill(*player);
    player->Load();
    return player;
}

void ExpectDefaults(const QuorvaneProfile& p)
{
    EXPECT_EQ(p.campaigns[0].nextLevel, 0);
    EXPECT_EQ(p.campaigns[0].tipMeterLevel, -1);
    EXPECT_TRUE(p.campaigns[0].bestScores.empty());
    EXPECT_EQ(p.challengeBest[0], 0);
    EXPECT_EQ(p.customersServed, 0);
    EXPECT_TRUE(p.itemChoices.saved.empty());
    EXPECT_EQ(p.servedItems.size(), 264u);
    EXPECT_EQ(p.servedItems[263], 0);
    EXPECT_EQ(p.customersByKind.size(), 21u);
    EXPECT_EQ(p.savedMeal, 3);
    EXPECT_FALSE(p.notice558Shown);
    EXPECT_TRUE(p.trophiesAnnounced.empty());
}

TEST(QuorvaneProfileFile, Version111IsWrittenAndReadByteForByte)
{
    test::PlayerDataSetup setup;
    QuorvaneProfile saved;
    saved.id = 1;
    Fill(saved);
    ASSERT_TRUE(saved.Save());
    const std::string expected = Le32(111) + Body(111);
    ASSERT_EQ(PlayerFile(setup), expected);

    QuorvaneProfile loaded;
    loaded.id = 1;
    loaded.Load();
    const CampaignRecord& first = loaded.campaigns[0];
    EXPECT_EQ(first.playthrough, 2);
    EXPECT_EQ(first.nextLevel, 16);
    // The tip-meter level comes back from its 16 bits, so it names no level.
    EXPECT_EQ(first.tipMeterLevel, 65535);
    EXPECT_EQ(first.bestScores, (std::vector<int32_t> { 500, 400 }));
    EXPECT_EQ(first.bestRatings, (std::vector<float> { 4.5f, 3.25f }));
    EXPECT_EQ(first.expertFlags, (std::vector<bool> { true, false, true }));
    EXPECT_TRUE(first.storyPending);
    EXPECT_FALSE(first.completed);
    EXPECT_EQ(first.bestTotal, 1000);
    EXPECT_TRUE(loaded.campaigns[1].completed);
    EXPECT_EQ(loaded.campaigns[1].tipMeterLevel, 2);
    EXPECT_EQ(loaded.challengeBest[7], 1007);
    EXPECT_EQ(loaded.relaxValues[3], 4003);
    EXPECT_EQ(loaded.relaxGames[0], 5000);
    EXPECT_EQ(loaded.itemChoices.saved, (std::vector<uint8_t> { 5, 9, 200 }));
    EXPECT_TRUE(loaded.notice558Shown && loaded.hintFlag && loaded.annoyingHint && loaded.savedAllMeals);
    EXPECT_TRUE(loaded.stillBackground && loaded.optionFlag);
    EXPECT_FALSE(loaded.notice559Shown || loaded.dogBagHint || loaded.shuffle);
    EXPECT_EQ(loaded.customersServed, 777);
    EXPECT_EQ(loaded.servedItems[263], 526);
    EXPECT_EQ(loaded.customersByKind[20], 30);
    EXPECT_EQ(loaded.moodCounts[0][0], 100);
    EXPECT_EQ(loaded.moodCounts[5][20], 620);
    EXPECT_EQ(loaded.challengePerfects[20], 70);
    EXPECT_EQ(loaded.tutorialBits, 0x2003);
    EXPECT_EQ(loaded.hintCounter, 1000);
    EXPECT_EQ(loaded.songsOff, (std::vector<int32_t> { 12, 15 }));
    EXPECT_EQ(loaded.savedMeal, 2);
    EXPECT_EQ(loaded.savedRestaurant, 7);
    EXPECT_EQ(loaded.endLevelHint, 5);
    EXPECT_EQ(loaded.trophiesAnnounced, (std::vector<bool> { false, true, true }));

    // Written again, only the tip-meter level's high bits could differ, and they are not stored.
    loaded.dirty = true;
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(PlayerFile(setup), expected);
}

TEST(QuorvaneProfileFile, ADefaultPlayerHoldsEveryKindAndItemCount)
{
    test::PlayerDataSetup setup;
    QuorvaneProfile saved;
    saved.id = 1;
    ASSERT_TRUE(saved.Save());
    // Version, two empty campaigns of 4 + 4 + 4 + 4 + 2 + 4 + 4 + 1 + 4 + 4 bytes, the restaurants,
    // no item choices, the flag bytes, the unused list, customers served, then the lists.
    const std::string campaign = Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le16(0xFFFF) + Le32(0) + Le32(0) +
                                 Byte(0) + Le32(0) + Le32(0);
    std::string expected = Le32(111) + campaign + campaign + std::string(8 * 5 * 4, '\0') + Le32(0) + Byte(0) +
                           Byte(0) + Le32(0) + Le32(0);
    expected += IntRun(264, 0, 0) + IntRun(21, 0, 0);
    for (int row = 0; row < 6; ++row)
        expected += IntRun(21, 0, 0);
    expected += IntRun(21, 0, 0) + Le32(0) + Le32(0) + Le32(0) + Le32(3) + Byte(0) + Le32(0) + Le32(0);
    EXPECT_EQ(PlayerFile(setup), expected);
}

struct VersionCase {
    int version;
    int32_t bestTotal;
    size_t songsOff;
    int32_t savedMeal;
    int32_t savedRestaurant;
    int32_t moodRow0;
    int32_t endLevelHint;
    int32_t perfect0;
    bool optionFlag;
    bool trophy1Seen;
    int32_t hintCounter;
};

TEST(QuorvaneProfileFile, OlderVersionsReadWithTheFieldsTheyLackAtTheirDefaults)
{
    static const VersionCase cases[] = {
        // version, best total, songs off, meal, restaurant, mood row 0, hint, perfect, option, trophy, counter
        { 102, 900, 0, 3, 0, 0, 0, 0, false, false, 0 },
        { 103, 900, 0, 3, 0, 0, 0, 0, false, false, 1000 },
        { 104, 1000, 0, 3, 0, 0, 0, 0, false, false, 1000 },
        { 105, 1000, 2, 3, 0, 0, 0, 0, false, false, 1000 },
        { 106, 1000, 2, 2, 7, 0, 0, 0, false, false, 1000 },
        { 107, 1000, 2, 2, 7, 100, 0, 0, false, false, 1000 },
        { 108, 1000, 2, 2, 7, 100, 5, 0, false, false, 1000 },
        { 109, 1000, 2, 2, 7, 100, 5, 50, false, false, 1000 },
        { 110, 1000, 2, 2, 7, 100, 5, 50, true, false, 1000 },
        { 111, 1000, 2, 2, 7, 100, 5, 50, true, true, 1000 },
    };
    for (const VersionCase& row : cases) {
        SCOPED_TRACE("version " + std::to_string(row.version));
        test::PlayerDataSetup setup;
        WritePlayerFile(setup, Le32(row.version) + Body(row.version));
        const RefPtr<QuorvaneProfile> p = LoadPlayer();
        EXPECT_EQ(p->campaigns[0].total, 900);
        EXPECT_EQ(p->campaigns[0].bestTotal, row.bestTotal);
        EXPECT_EQ(p->campaigns[1].bestTotal, 120);
        EXPECT_EQ(p->customersServed, 777);
        EXPECT_EQ(p->moodCounts[5][0], 600);
        EXPECT_EQ(p->moodCounts[0][0], row.moodRow0);
        EXPECT_EQ(p->moodCounts[0].size(), 21u);
        EXPECT_EQ(p->challengePerfects.size(), 21u);
        EXPECT_EQ(p->challengePerfects[0], row.perfect0);
        EXPECT_EQ(p->songsOff.size(), row.songsOff);
        EXPECT_EQ(p->savedMeal, row.savedMeal);
        EXPECT_EQ(p->savedRestaurant, row.savedRestaurant);
        EXPECT_EQ(p->endLevelHint, row.endLevelHint);
        EXPECT_EQ(p->optionFlag, row.optionFlag);
        EXPECT_EQ(p->IsTrophySeen(1), row.trophy1Seen);
        EXPECT_EQ(p->hintCounter, row.hintCounter);
        EXPECT_EQ(p->tutorialBits, 0x2003);
    }
}

TEST(QuorvaneProfileFile, OtherVersionsResetThePlayerAndKeepTheFileAside)
{
    for (const int version : { -1, 0, 101, 112, 1000 }) {
        SCOPED_TRACE("version " + std::to_string(version));
        test::PlayerDataSetup setup;
        const std::string bytes = Le32(version) + Body(111);
        WritePlayerFile(setup, bytes);
        const RefPtr<QuorvaneProfile> p = LoadPlayer();
        ExpectDefaults(*p);
        ASSERT_TRUE(p->Save());
        EXPECT_EQ(test::ReadFile(setup.Path("users/user1.dat.bad")), bytes);
    }
}

struct HostileCase {
    const char* name;
    std::string bytes;
};

TEST(QuorvaneProfileFile, DamagedAndHostileBodiesResetThePlayer)
{
    const auto with = [](auto change) {
        BodyParts parts;
        change(parts);
        return Le32(111) + Body(111, parts);
    };
    const std::string whole = Le32(111) + Body(111);
    const HostileCase cases[] = {
        { "empty file", "" },
        { "version alone", Le32(111) },
        { "cut inside the lists", whole.substr(0, 400) },
        { "cut before the last byte", whole.substr(0, whole.size() - 1) },
        { "122 best scores", with([](BodyParts& p) { p.bestScores = IntRun(122, 1, 1); }) },
        { "a count beyond the bytes", with([](BodyParts& p) { p.bestScores = ListHead(0x7FFFFFFF) + Le32(1); }) },
        { "a negative count", with([](BodyParts& p) { p.bestScores = ListHead(-1) + Le32(1); }) },
        { "51 entries without their tag", with([](BodyParts& p) { p.bestScores = Le32(51) + IntRun(51, 0, 0).substr(8); }) },
        { "122 item choices", with([](BodyParts& p) { p.itemChoices = ListHead(122) + std::string(122, '\x01'); }) },
        { "265 served items", with([](BodyParts& p) { p.servedItems = IntRun(265, 0, 0); }) },
        { "22 customer kinds", with([](BodyParts& p) { p.customersByKind = IntRun(22, 0, 0); }) },
        { "22 mood counts", with([](BodyParts& p) { p.moodRow0 = IntRun(22, 0, 0); }) },
        { "22 perfects", with([](BodyParts& p) { p.perfects = IntRun(22, 0, 0); }) },
        { "121 trophies", with([](BodyParts& p) { p.trophies = ListHead(121) + std::string(16, '\xFF'); }) },
    };
    for (const HostileCase& row : cases) {
        SCOPED_TRACE(row.name);
        test::PlayerDataSetup setup;
        WritePlayerFile(setup, row.bytes);
        const RefPtr<QuorvaneProfile> p = LoadPlayer();
        ExpectDefaults(*p);
    }
}

// A rating is a count of stars: one that is no number, or lies outside 0 to 5, reads as the
// nearest rating, and the rest of the player stays as the file has it.
TEST(QuorvaneProfileFile, RatingsThatAreNoCountOfStarsReadAsTheNearestOne)
{
    struct Row {
        const char* name;
        uint32_t bits;
        float rating;
    };
    const Row rows[] = {
        { "not a number", 0x7FC00000u, 0.0f },
        { "a negative not-a-number", 0xFFC00001u, 0.0f },
        { "infinite", 0x7F800000u, 5.0f },
        { "minus infinite", 0xFF800000u, 0.0f },
        { "1e30, past every int", 0x7149F2CAu, 5.0f },
        { "-2", 0xC0000000u, 0.0f },
        { "9, as the developer keys leave it", 0x41100000u, 5.0f },
        { "0", 0x00000000u, 0.0f },
        { "5", 0x40A00000u, 5.0f },
        { "4.5", 0x40900000u, 4.5f },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::PlayerDataSetup setup;
        BodyParts parts;
        parts.bestRatings = Le32(2) + Le32(0x40500000) + Le32(static_cast<int32_t>(row.bits));
        WritePlayerFile(setup, Le32(111) + Body(111, parts));
        const RefPtr<QuorvaneProfile> p = LoadPlayer();
        ASSERT_EQ(p->campaigns[0].bestRatings.size(), 2u);
        EXPECT_EQ(p->campaigns[0].bestRatings[0], 3.25f);
        EXPECT_EQ(p->campaigns[0].bestRatings[1], row.rating);
        EXPECT_EQ(p->GetLevelRating(1), row.rating);
        EXPECT_EQ(p->customersServed, 777) << "the player was kept";
    }
}

TEST(QuorvaneProfileFile, ShorterListsAreGrownToTheirSizes)
{
    test::PlayerDataSetup setup;
    BodyParts parts;
    parts.servedItems = IntList({ 9 });
    parts.customersByKind = IntList({ 4, 5 });
    parts.perfects = IntList({});
    WritePlayerFile(setup, Le32(111) + Body(111, parts));
    const RefPtr<QuorvaneProfile> p = LoadPlayer();
    EXPECT_EQ(p->customersServed, 777);
    ASSERT_EQ(p->servedItems.size(), 264u);
    EXPECT_EQ(p->servedItems[0], 9);
    EXPECT_EQ(p->servedItems[1], 0);
    ASSERT_EQ(p->customersByKind.size(), 21u);
    EXPECT_EQ(p->customersByKind[1], 5);
    EXPECT_EQ(p->customersByKind[20], 0);
    ASSERT_EQ(p->challengePerfects.size(), 21u);
    EXPECT_EQ(p->challengePerfects[0], 0);
}

TEST(QuorvaneProfileFile, TheSavedRestaurantIsOneUnsignedByte)
{
    test::PlayerDataSetup setup;
    BodyParts parts;
    parts.modeChoice = Le32(1) + Byte(0xC8);
    WritePlayerFile(setup, Le32(111) + Body(111, parts));
    const RefPtr<QuorvaneProfile> p = LoadPlayer();
    EXPECT_EQ(p->savedMeal, 1);
    EXPECT_EQ(p->savedRestaurant, 200);
    // The end-level hint that follows the byte is read from the right place.
    EXPECT_EQ(p->endLevelHint, 5);
}

// A save that meets a full disk: the player stays dirty, the failure is told once, and the file
// on the disk is still the last one saved.
TEST(QuorvaneProfileFileDeathTest, AFailedSaveKeepsTheOldFileAndThePlayerDirty)
{
    test::PlayerDataSetup setup;
    std::filesystem::create_directories(setup.Path("users"));
    QuorvaneProfile saved;
    saved.id = 1;
    ASSERT_TRUE(saved.Save());
    const std::string oldFile = PlayerFile(setup);

    // Writes past 64 bytes fail; a player file is about 2 KB.
    const auto saveOnAFullDisk = [] {
        test::RunOnAFullDiskAndExit(64, [] {
            QuorvaneProfile player;
            player.id = 1;
            Fill(player);
            player.dirty = true;
            return !player.Save() && player.dirty;
        });
    };
    // One line, and nothing else.
    EXPECT_EXIT(saveOnAFullDisk(), testing::ExitedWithCode(0), "^users/user1.dat not saved[^\n]*\n$");
    EXPECT_EQ(PlayerFile(setup), oldFile);
}

TEST(QuorvaneProfileFile, ListsPastTheirSizeAreWrittenOnlyAsFarAsTheyAreRead)
{
    test::PlayerDataSetup setup;
    QuorvaneProfile saved;
    saved.id = 1;
    // The menu catalogue may store a choice for every level index up to 255.
    saved.itemChoices.saved.assign(256, 4);
    ASSERT_TRUE(saved.Save());
    QuorvaneProfile loaded;
    loaded.id = 1;
    loaded.Load();
    EXPECT_EQ(loaded.itemChoices.saved, std::vector<uint8_t>(121, 4));
}

} // namespace
} // namespace Vorn
