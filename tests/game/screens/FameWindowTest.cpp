// The hall of fame in the real game's window on an X server of its own, for a new player and for
// one halfway through the story with high scores and statistics: every tab, a trophy's hover
// text, the next trophy page, another Challenge restaurant and the statistics further down. The
// pictures go to the build folder for people to look at; their looks are pinned by hashes.
#include "game/app/HighScoreMgr.h"
#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/QuorvaneProfile.h"
#include "game/items/core/ItemTypeIds.h"

#include "host/settings/Settings.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/game/screens/GameWindowSupport.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {
namespace {

std::string FameShotFolder() { return test::ShotFolder("fame"); }

// The built-in names of the tables come from these draws, so that they repeat.
int drawState = 0;
int FixedDraw()
{
    drawState = (drawState * 1103 + 12345) & 0x7FFF;
    return drawState;
}

// A player halfway through the city restaurant with a Challenge record, things served and
// customers of several moods.
void AddMidCampaignPlayer(MyApp& app, QuorvaneProfile*& added)
{
    auto* player = static_cast<QuorvaneProfile*>(app.GetProfileMgr().AddProfile(DualString("Tester"), true));
    ASSERT_NE(player, nullptr);
    for (int32_t level = 0; level < 52; ++level) {
        player->SetLevelReached(level);
        player->SetLevelResult(level, static_cast<float>(1 + level % 5), 150 + 10 * level);
    }
    player->SetLevelReached(52);
    player->SetChallengeBest(1, 4000);
    // Five of the first page's customer trophies.
    player->customersServed = 1200;
    player->SetStoryFlag(false);
    player->notice558Shown = true;
    player->notice559Shown = true;
    struct Served {
        int32_t type;
        int32_t count;
    };
    static const Served served[] = {
        { ItemType::Sandwich, 1520 }, { ItemType::BeefPatty, 1490 }, { ItemType::Cheese, 870 },
        { ItemType::Lettuce, 640 },   { ItemType::Tomato, 655 },     { ItemType::LargeCola, 412 },
        { ItemType::SmallCola, 230 }, { ItemType::Coffee, 97 },      { ItemType::Pancake, 315 },
        { ItemType::Toast, 12345 },   { ItemType::SmallFries, 222 }, { ItemType::ApplePie, 3 },
    };
    for (const Served& item : served)
        player->servedItems[static_cast<size_t>(item.type)] = item.count;
    for (int32_t kind = 0; kind < QuorvaneProfile::CustomerKindCount; ++kind) {
        for (int32_t row = 0; row < QuorvaneProfile::MoodRowCount; ++row) {
            for (int32_t n = 0; n < (kind * 7 + row * 13) % 9; ++n)
                player->AddCustomerMood(kind, row);
        }
    }
    ASSERT_TRUE(app.GetProfileMgr().Save());
    added = player;
}

// The machine's high-score tables before the game starts: the built-in entries and, with a
// player, the player's results beside others': a finished campaign, a second-campaign entry and
// Challenge scores of each medal. Without a player made first, the game asks for one.
void WriteGameData(const std::string& dataHome, bool midCampaign)
{
    host::MemorySettingsStore settings;
    const host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    const test::UserDataFolderScope folders(dataHome + "Zumel Games/Quorvane2/");
    MyApp app;
    app.LoadPlayers();
    QuorvaneProfile* player = nullptr;
    if (midCampaign) {
        AddMidCampaignPlayer(app, player);
        ASSERT_NE(player, nullptr);
    }
    HighScoreMgr& scores = app.GetHighScoreMgr();
    drawState = 0;
    scores.random = &FixedDraw;
    scores.LoadAndFillDefaults();
    if (player == nullptr) {
        ASSERT_TRUE(scores.Save());
        return;
    }
    const RefPtr<HighScoreInfo> done = scores.campaignList.Insert(2500000, -1, -1, false);
    ASSERT_NE(done.Get(), nullptr);
    done->name = DualString("Finisher");
    done->level = 120;
    done->rating = 4.875f;
    const RefPtr<HighScoreInfo> second = scores.campaignList.Insert(800000, -1, -1, true);
    ASSERT_NE(second.Get(), nullptr);
    second->name = DualString("Expert Eve");
    second->level = 31;
    second->rating = 3.5f;
    ASSERT_TRUE(scores.SubmitCampaign(*player));
    // Restaurant 1's medals lie at 960, 1,920 and 3,200.
    for (const int32_t score : { 4000, 2500, 1000 })
        ASSERT_TRUE(scores.SubmitScore(*player, 1, score, score / 400, score / 30));
    ASSERT_TRUE(scores.Save());
}

// The new-player dialog's suggested name erased and "Tester" typed.
constexpr const char* NewPlayer = R"(wait dialog 1
updates 30
key 8
key 8
key 8
key 8
key 8
key 8
chars Tester
key 13
wait nodialog
)";

// From the main menu through every tab and back. Tabs at x 25, 216, 408 and 599 (160 wide, from
// y 133); the first trophy slot from (34, 208); the arrows and restaurant buttons as the screen
// places them.
std::string FameTour(const std::string& prefix)
{
    return "updates 70\nclick 405 445\nwait fame\nupdates 20\nmove 0 0\nshot " + prefix + "-trophies\n" +
           "move 118 300\nupdates 2\nshot " + prefix + "-trophy-hover\n" +
           "click 540 193\nupdates 2\nmove 0 0\nshot " + prefix + "-trophies-page2\n" +
           "click 296 155\nupdates 5\nmove 0 0\nshot " + prefix + "-story\n" +
           "click 488 155\nupdates 5\nmove 0 0\nshot " + prefix + "-challenge\n" +
           "click 306 470\nupdates 5\nmove 0 0\nshot " + prefix + "-challenge-cafe\n" +
           "click 679 155\nupdates 5\nmove 0 0\nshot " + prefix + "-statistics\n" +
           "click 740 450\nclick 740 450\nclick 740 450\nclick 740 450\nclick 740 450\nclick 740 450\nupdates 5\nmove 0 0\nshot " + prefix +
           "-statistics-moods\n" + "click 740 572\nwait mainmenu\nquit\n";
}

struct FameRun {
    const char* name;
    bool midCampaign;
    std::string script;
    std::vector<test::ShotPin> shots;
};

class FameWindow : public test::GameTourTest {};

TEST_F(FameWindow, FreshAndMidCampaignPlayersVisitEveryTabOfTheHallOfFame)
{
    const FameRun runs[] = {
        { "a new player", false, std::string("seed 7\nwait mainmenu\n") + NewPlayer + FameTour("fame-fresh"),
          { { "fame-fresh-trophies", 0x35c0676c6321490eull },
            { "fame-fresh-trophy-hover", 0x94c1e8e967d02744ull },
            { "fame-fresh-trophies-page2", 0x1f7c1b48a356e74dull },
            { "fame-fresh-story", 0x2aabbea07888561aull },
            { "fame-fresh-challenge", 0x1a5e50a33b015775ull },
            { "fame-fresh-challenge-cafe", 0x9139f617ff689347ull },
            { "fame-fresh-statistics", 0x9b065fd7aac008f2ull },
            { "fame-fresh-statistics-moods", 0xa41bcd1ba45f4335ull } } },
        { "halfway through the story", true, std::string("seed 7\nwait mainmenu\n") + FameTour("fame-mid"),
          { { "fame-mid-trophies", 0xb0eaf22235593fb2ull },
            { "fame-mid-trophy-hover", 0x714a823bea649873ull },
            { "fame-mid-trophies-page2", 0x8265d5f9df8d4635ull },
            { "fame-mid-story", 0xc1fab12846e4ac9aull },
            { "fame-mid-challenge", 0x033061cef20f64c4ull },
            { "fame-mid-challenge-cafe", 0x0ac40165c36d14fbull },
            { "fame-mid-statistics", 0xf4a22de911f4ed99ull },
            { "fame-mid-statistics-moods", 0xaf58fa8aa392474dull } } },
    };
    for (const FameRun& fameRun : runs) {
        SCOPED_TRACE(fameRun.name);
        const test::TempFolder folder("vorn-game-fame");
        ASSERT_NO_FATAL_FAILURE(WriteGameData(folder.path + "data/", fameRun.midCampaign));
        const test::ChildRun run = PlayTour(folder, fameRun.script, FameShotFolder());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        test::ExpectPins(FameShotFolder(), fameRun.shots);
    }
}

} // namespace
} // namespace Vorn
