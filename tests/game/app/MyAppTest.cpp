// The game's application object in the test process: its retry boxes, the song order, the cheat
// switch and the campaign's level parser. The whole start-up from the data is GameStartTest's.
#include "game/app/MyApp.h"

#include "game/app/MyProfileMgr.h"
#include "game/app/QuorvaneProfile.h"
#include "game/items/drawing/GameState.h"
#include "game/levels/CoordParser.h"
#include "game/levels/LevelParser.h"

#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/crash/ProgramStatics.h"
#include "VornAppFramework/userdata/ProfileMgr.h"
#include "host/msgbox/MsgBox.h"
#include "host/settings/Settings.h"
#include "host/shell/Shell.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/game/app/AppSetup.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::AppSetup;

// A load that fails with a parser's error until its count runs out.
struct FailingLoad {
    // Each call is counted before the comparison, so failures is the number of failed loads: with
    // 2, calls 1 and 2 return false and call 3 returns true.
    bool operator()()
    {
        ++calls;
        if (calls > failures)
            return true;
        // The error is left in the parser because the retry box takes its text from there; the
        // returned value is of no use here.
        static_cast<void>(parser.FailWithLocation(DualString("Unexpected element: Bogus")));
        return false;
    }

    KelParser& parser;
    int failures = 0;
    int calls = 0;
};

TEST(MyApp, RetryLoadsTheFileAgainUntilItLoads)
{
    AppSetup setup;
    host::MessageBoxAnswerer answerer;
    answerer.answers = { host::IDRETRY, host::IDRETRY };
    const host::MessageBoxAnswererScope answererScope = host::InstallMessageBoxAnswerer(answerer);
    KelParser parser;
    FailingLoad load { parser, 2 };
    // std::ref passes this very object, so the calls made inside LoadWithRetry are counted in load
    // and not in a copy.
    setup.app.LoadWithRetry(std::ref(load), parser, "Game.xml error");
    EXPECT_EQ(load.calls, 3);
    ASSERT_EQ(answerer.calls.size(), 2u);
    EXPECT_EQ(answerer.calls[0].caption, "Game.xml error");
    EXPECT_EQ(answerer.calls[0].text, "Unexpected element: Bogus");
    EXPECT_EQ(answerer.calls[0].flags & host::MB_BUTTONMASK, host::MB_RETRYCANCEL);
}

TEST(MyAppDeathTest, CancelSavesThePlayersAndEndsWithCode1)
{
    // The forked child shares this folder and these players: what it saves, the test reads.
    AppSetup setup;
    setup.app.LoadPlayers();
    MyProfileMgr& players = setup.app.GetProfileMgr();
    ASSERT_NE(players.AddProfile(DualString("Ann"), true), nullptr);
    players.SelectProfile(DualString("Ann"));
    QuorvaneProfile* ann = setup.app.GetCurrentProfile();
    ASSERT_NE(ann, nullptr);
    const std::string annFile = setup.folder.path + ann->GetFileName();

    const auto cancelAfterProgress = [&] {
        host::MessageBoxAnswerer answerer;
        answerer.answers = { host::IDCANCEL };
        const host::MessageBoxAnswererScope answererScope = host::InstallMessageBoxAnswerer(answerer);
        // This runs in the child alone, so the parent's ann never gains the customer. The 3 is the
        // kind of customer, not how many, hence one served and customersByKind[3] at 1 below.
        ann->AddCustomerServed(3);
        KelParser parser;
        FailingLoad load { parser, 1 };
        setup.app.LoadWithRetry(std::ref(load), parser, "GameExp.xml error");
    };
    // The text is a pattern looked for in the child's stderr. A LoadWithRetry that returned after
    // Cancel would fail here too, as the child would not have exited.
    EXPECT_EXIT(cancelAfterProgress(), testing::ExitedWithCode(1),
                "quorvane2: GameExp.xml error: Unexpected element: Bogus");

    // The progress made before Cancel was saved by the process that ended.
    RefPtr<QuorvaneProfile> reloaded(new QuorvaneProfile());
    reloaded->id = ann->id;
    reloaded->Load();
    EXPECT_EQ(reloaded->customersServed, 1);
    EXPECT_EQ(reloaded->customersByKind[3], 1);
    EXPECT_FALSE(test::ReadFile(annFile).empty());
}

TEST(MyApp, PlaydlgPlaysTheChosenDemoAndRemembersWhereItWas)
{
    AppSetup setup;
    host::FileDialogAnswerer answerer;
    answerer.answers = { "/srv/demos/run 7.dmo", "/srv/other/b.dmo" };
    const host::FileDialogAnswererScope answererScope = host::InstallFileDialogAnswerer(answerer);
    setup.app.recordingDemo = true;
    setup.app.HandleCommandOption("-playdlg", "");
    EXPECT_EQ(setup.app.demoFileName, "/srv/demos/run 7.dmo");
    EXPECT_TRUE(setup.app.playingDemo);
    EXPECT_FALSE(setup.app.recordingDemo);
    ASSERT_EQ(answerer.requests.size(), 1u);
    EXPECT_EQ(answerer.requests[0].title, "Choose Demo File");
    EXPECT_TRUE(answerer.requests[0].startName.empty());

    // The next run starts where this one's demo was.
    setup.app.playingDemo = false;
    setup.app.HandleCommandOption("-playdlg", "");
    ASSERT_EQ(answerer.requests.size(), 2u);
    // The remembered path is split after its last slash: the folder keeps the slash and the name
    // keeps its space.
    EXPECT_EQ(answerer.requests[1].startFolder, "/srv/demos/");
    EXPECT_EQ(answerer.requests[1].startName, "run 7.dmo");
    EXPECT_EQ(setup.app.demoFileName, "/srv/other/b.dmo");
}

TEST(MyAppDeathTest, CancellingTheDemoDialogEndsWithCode0)
{
    AppSetup setup;
    const auto cancel = [&] {
        // No answer is listed, which stands for a dialog closed without a choice; that is a normal
        // end, unlike a dialog that cannot open.
        host::FileDialogAnswerer answerer;
        const host::FileDialogAnswererScope answererScope = host::InstallFileDialogAnswerer(answerer);
        setup.app.HandleCommandOption("-playdlg", "");
    };
    EXPECT_EXIT(cancel(), testing::ExitedWithCode(0), "");
}

TEST(MyAppDeathTest, ADemoDialogThatCannotBeShownSaysWhyAndEndsWithCode1)
{
    AppSetup setup;
    const auto ask = [&] {
        host::FileDialogAnswerer answerer;
        answerer.unavailable = "zenity is missing";
        const host::FileDialogAnswererScope answererScope = host::InstallFileDialogAnswerer(answerer);
        setup.app.HandleCommandOption("-playdlg", "");
    };
    EXPECT_EXIT(ask(), testing::ExitedWithCode(1), "-playdlg: no file dialog can be shown: zenity is missing");
}

struct SongOrderCase {
    const char* text;
    std::vector<int32_t> songs;
};

TEST(MyApp, TheSongOrderIsReadUpToItsFirstEntryThatIsNoNumber)
{
    // Entry n becomes song n + 9, so 3,1,7 gives 12, 10, 16. Entries below 1 and empty ones
    // between commas are skipped and reading goes on: 0,-2,4 gives 13 alone. In 1,2 3 the 2 still
    // counts, but no comma follows it, so reading stops there. 2147483647, to which 9 cannot be
    // added in an int32_t, is dropped too.
    static const SongOrderCase cases[] = {
        { "", {} },
        { "3,1,7", { 12, 10, 16 } },
        { " 3 , 1 ,7", { 12, 10, 16 } },
        { "2,5", { 11, 14 } },
        { "x,3", {} },
        { "2,x,3", { 11 } },
        { "1,2 3", { 10, 11 } },
        { "0,-2,4", { 13 } },
        { "4,,6", { 13, 15 } },
        { "2147483647,1", { 10 } },
    };
    AppSetup setup;
    // The rows share one application, so each read has to replace the order of the row before: x,3
    // follows 2,5 and must leave an empty list.
    for (const SongOrderCase& row : cases) {
        SCOPED_TRACE(row.text);
        setup.app.SetString("SongOrder", DualString(row.text));
        setup.app.ReadSongOrder();
        EXPECT_EQ(setup.app.songOrder, row.songs);
    }
}

TEST(MyApp, CheatModeNeedsTheCheatSwitch)
{
    AppSetup setup;
    setup.app.SetCheatsEnabled(false);
    EXPECT_FALSE(IsCheatMode());
    setup.app.SetCheatsEnabled(true);
    EXPECT_TRUE(IsCheatMode());
    // The switch raises the developer flag too, and cheat mode holds only while that flag is up.
    EXPECT_TRUE(setup.app.debugKeysEnabled);
    // The developer flag toggled off by its keys turns cheating off as well.
    setup.app.debugKeysEnabled = false;
    EXPECT_FALSE(IsCheatMode());
    // IsCheatMode takes no application, so the switch is put back for tests that run later in the
    // same process.
    setup.app.SetCheatsEnabled(false);
}

TEST(MyApp, TheSecondCampaignsParserServesItsPlayers)
{
    AppSetup setup;
    setup.app.LoadPlayers();
    // Addresses are compared, since the question is which parser object is served; with no player
    // selected it is the main one.
    EXPECT_EQ(&setup.app.GetLevelParser(), &setup.app.GetMainLevelParser());
    MyProfileMgr& players = setup.app.GetProfileMgr();
    ASSERT_NE(players.AddProfile(DualString("Bo"), true), nullptr);
    players.SelectProfile(DualString("Bo"));
    ASSERT_NE(setup.app.GetCurrentProfile(), nullptr);
    EXPECT_EQ(&setup.app.GetLevelParser(), &setup.app.GetMainLevelParser());
    // The choice follows the current player's campaignIndex at the time of the call: changing the
    // field is enough, with no new selection.
    setup.app.GetCurrentProfile()->campaignIndex = 1;
    EXPECT_EQ(&setup.app.GetLevelParser(), &setup.app.GetExpansionLevelParser());
}

// Every value written to the settings, on top of a store in memory.
class RecordingSettings : public host::SettingsStore {
public:
    bool WriteValue(host::SettingsHive hive, const std::string& keyPath, const std::string& valueName, uint32_t type,
                    const void* data, uint32_t size) override
    {
        // The bytes are taken by size and not up to a zero, so that a search sees the whole value.
        // A write the store then refuses is listed too.
        written.push_back(valueName + "=" + std::string(static_cast<const char*>(data), size));
        return store.WriteValue(hive, keyPath, valueName, type, data, size);
    }
    bool ReadValue(host::SettingsHive hive, const std::string& keyPath, const std::string& valueName, uint32_t& type,
                   void* buffer, uint32_t& size) override
    {
        return store.ReadValue(hive, keyPath, valueName, type, buffer, size);
    }
    bool EraseValue(host::SettingsHive hive, const std::string& keyPath, const std::string& valueName) override
    {
        return store.EraseValue(hive, keyPath, valueName);
    }

    host::MemorySettingsStore store;
    std::vector<std::string> written;
};

TEST(MyApp, NoSocialLoginIsReadOrStored)
{
    const test::TempFolder folder("vorn-myapp");
    RecordingSettings settings;
    // The store and the folder are in place before MyApp is built, and being declared earlier they
    // also outlive it.
    const host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    const test::UserDataFolderScope folders(folder.path);
    MyApp app;
    EXPECT_TRUE(SocialAppId.Empty());
    // A value an earlier service kept stays where it is and is not taken as a login.
    app.RegistryWriteString("SocialToken", "kept-by-an-old-service");
    app.ReadFromRegistry();
    EXPECT_TRUE(SocialToken.Empty());

    SocialToken = DualString("secret-token");
    // The value planted above was recorded as well and begins with Social, so it would fail the
    // loop; only what WriteToRegistry writes may be left.
    settings.written.clear();
    app.WriteToRegistry();
    // Without this check an application that wrote nothing would pass the loop unseen.
    EXPECT_FALSE(settings.written.empty());
    for (const std::string& value : settings.written) {
        SCOPED_TRACE(value);
        EXPECT_EQ(value.find("secret-token"), std::string::npos);
        // Searching back from position 0 can match only at the start, so the result is 0 just when
        // the value's name begins with Social.
        EXPECT_NE(value.rfind("Social", 0), 0u);
    }
    // The token does not belong to app, so it would still be set for later tests.
    SocialToken.Clear();
}

TEST(MyApp, TheItemsAskTheApplicationWhileItLives)
{
    {
        AppSetup setup;
        EXPECT_EQ(InstalledGameAppQueries(), &setup.app);
        EXPECT_EQ(setup.app.GetCurrentBoard(), nullptr);
    }
    // The end of the block destroyed the application; a pointer left installed would dangle, and
    // items asking through it would reach a dead object.
    EXPECT_EQ(InstalledGameAppQueries(), nullptr);
}

} // namespace
} // namespace Vorn
