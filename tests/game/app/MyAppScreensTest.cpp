// The application's playlist and its screen transitions, in the test process without a window
// or music: what plays is the application's current song.
#include "game/app/AppBoardHost.h"
#include "game/app/InputScript.h"
#include "game/app/MyApp.h"
#include "game/app/TransitionScreen.h"
#include "game/board/Board.h"
#include "game/board/Station.h"
#include "game/items/drawing/ButtonMakers.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/events/Events.h"
#include "host/settings/Settings.h"
#include "tests/VornAppFramework/app/CursorPlatform.h"
#include "tests/game/app/AppSetup.h"
#include "tests/game/board/PictureScope.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

const char* KindName(ScreenKind kind)
{
    // The kind's value is the index, so the names must keep the order of ScreenKind, and a new
    // kind needs its name here before it is looked up.
    static const char* const names[] = { "loading", "mainmenu", "map",   "mode",    "story",
                                         "credits", "fame",     "begin", "endlevel" };
    return names[static_cast<size_t>(kind)];
}

// A screen that writes down what the application tells it.
class RecordingScreen : public GameScreen {
public:
    RecordingScreen(ScreenKind screenKind, std::vector<std::string>& calls)
        : kind(screenKind)
        , log(calls)
    {
    }
    // The stage is written down exactly as it arrives, so the log shows what the application made
    // of its own map stage.
    void FocusStage(int32_t stage) override { log.push_back("focus " + std::to_string(stage)); }

    ScreenKind kind;
    // Refers to the factory's list, so a screen must not write to it once the factory is gone.
    std::vector<std::string>& log;
};

// A picture that counts how often it is asked to get ready for the display.
class PrecacheCounter : public MemoryImage {
public:
    void Precache(bool prepareTexture) override
    {
        ++calls;
        forTexture = prepareTexture;
        // The call still reaches the real picture, so counting does not change what the transition
        // gets.
        MemoryImage::Precache(prepareTexture);
    }

    int32_t calls = 0;
    bool forTexture = false;
};

// The screens of the application are recording screens; the dialogs are none.
class RecordingFactory : public ScreenFactory {
public:
    std::unique_ptr<GameScreen> MakeScreen(ScreenKind kind) override
    {
        // Every screen shares the factory's one log, which keeps calls to different screens in the
        // order they happened.
        return std::make_unique<RecordingScreen>(kind, log);
    }
    std::unique_ptr<Dialog> MakeOptionsDialog(int32_t, int32_t) override { return nullptr; }
    DialogSkin* MakeDialogSkin() override { return nullptr; }
    std::unique_ptr<Dialog> MakeModeIntroDialog(const LevelDef&, int32_t) override { return nullptr; }
    void ReloadScreen(GameScreen& screen) override
    {
        // The cast holds because MakeScreen makes nothing but recording screens; a screen of
        // another class handed in here would break it.
        log.push_back(std::string("reload ") + KindName(static_cast<RecordingScreen&>(screen).kind));
    }

    std::vector<std::string> log;
};

using test::AppSetup;

// The application with recording screens.
struct RecordingSetup : AppSetup {
    RecordingSetup()
    {
        auto made = std::make_unique<RecordingFactory>();
        // The plain pointer is taken before the move, since the application owns the factory
        // afterwards. It stays good only while the application keeps that factory.
        factory = made.get();
        app.SetScreenFactory(std::move(made));
    }
    RecordingFactory* factory = nullptr;
};

// A shuffle whose every draw is 0: entry i changes places with entry 0.
int ZeroDraw()
{
    return 0;
}

// Both ends are included: Songs(10, 12) gives 10, 11, 12. A last song below the first gives an
// empty list.
std::vector<int32_t> Songs(int32_t first, int32_t last)
{
    std::vector<int32_t> songs;
    for (int32_t song = first; song <= last; ++song)
        songs.push_back(song);
    return songs;
}

TEST(MyAppMusic, TheFirstSongFollowsTheOrderOrTheFirstSongRule)
{
    struct Row {
        const char* name;
        std::vector<int32_t> playlist;
        std::vector<int32_t> songOrder;
        int firstSong;
        int32_t expected;
    };
    // A firstSong of -1 stands for a setting that is not made. The order row expects 15 although
    // FirstSong 2 would have meant song 11.
    const Row rows[] = {
        // "SongOrder" 2,5: the order is the playlist, its first song plays first.
        { "song order", Songs(10, 20), { 11, 14 }, -1, 11 },
        // Drawn 0, [11, 10] shuffles to [10, 11]: song 10 never plays first.
        { "not song 10 first", { 11, 10 }, {}, -1, 11 },
        { "FirstSong 4", Songs(10, 15), {}, 4, 13 },
        // A song order ignores FirstSong.
        { "order beats FirstSong", Songs(10, 15), { 15, 10 }, 2, 15 },
        { "one song", { 17 }, {}, -1, 17 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AppSetup setup;
        // A fixed draw makes the shuffle repeatable; with real random numbers the expected first
        // song of the row with 11 and 10 would not be certain to test the rule.
        setup.app.shuffleRandom = &ZeroDraw;
        setup.app.playlist = row.playlist;
        setup.app.allSongs = row.playlist;
        setup.app.songOrder = row.songOrder;
        // The setting counts from 1 with song 10 as the first, so 4 means 10 + 4 - 1 = 13.
        if (row.firstSong >= 0)
            setup.app.SetInteger("FirstSong", row.firstSong);
        setup.app.ApplySongOrder();
        setup.app.PlayNextSong();
        EXPECT_EQ(setup.app.currentSong, row.expected);
    }
}

TEST(MyAppMusic, NoSongPlaysTwiceInARowAcrossTheWrap)
{
    AppSetup setup;
    setup.app.playlist = Songs(10, 12);
    setup.app.allSongs = setup.app.playlist;
    // No song has the number -1, and it is also what currentSong holds when nothing plays, so the
    // first round fails if no song was started.
    int32_t previous = -1;
    // Sixty songs from a list of three pass the end of the list many times, which is where a new
    // shuffle could put the last song first again.
    for (int i = 0; i < 60; ++i) {
        setup.app.PlayNextSong();
        EXPECT_NE(setup.app.currentSong, previous) << "song " << i;
        previous = setup.app.currentSong;
    }
}

TEST(MyAppMusic, AnEmptyPlaylistStopsTheMusicAndOneSongRepeats)
{
    AppSetup setup;
    // Nothing has been put into the playlist yet, so there is no song to choose.
    setup.app.PlayNextSong();
    EXPECT_EQ(setup.app.currentSong, -1);
    setup.app.playlist = { 14 };
    // With a single song the rule against playing one twice in a row has to give way, or the music
    // would stop.
    for (int i = 0; i < 3; ++i) {
        setup.app.PlayNextSong();
        EXPECT_EQ(setup.app.currentSong, 14);
    }
    // Emptied after a song has played: currentSong must go back from 14 to -1 and not keep the old
    // song.
    setup.app.playlist.clear();
    setup.app.PlayNextSong();
    EXPECT_EQ(setup.app.currentSong, -1);
}

TEST(MyAppScreens, AStoryChapterPast8StartsNoTransition)
{
    AppSetup setup;
    // The refused chapters lie just outside the range on both sides, and chapter 8 below is the
    // last one accepted. A refusal must leave no transition behind, which is checked before the
    // good call starts one.
    EXPECT_FALSE(setup.app.TransitionToStory(9, false));
    EXPECT_FALSE(setup.app.TransitionToStory(-1, false));
    EXPECT_FALSE(setup.app.IsTransitionActive());
    EXPECT_TRUE(setup.app.TransitionToStory(8, true));
    EXPECT_TRUE(setup.app.IsTransitionActive());
    EXPECT_EQ(setup.app.storyChapter, 8);
    setup.app.RemoveTransition();
}

TEST(MyAppScreens, TheNoTransitionFlagSwitchesOnceAtOnce)
{
    AppSetup setup;
    // The flag serves one switch only. The first call uses it up and clears it, so the same call
    // made again starts a real transition.
    setup.app.noTransition = true;
    setup.app.TransitionToFameScreen();
    EXPECT_FALSE(setup.app.IsTransitionActive());
    EXPECT_FALSE(setup.app.noTransition);
    setup.app.TransitionToFameScreen();
    EXPECT_TRUE(setup.app.IsTransitionActive());
    setup.app.RemoveTransition();
}

TEST(MyAppScreens, ASecondTransitionReplacesTheFirst)
{
    AppSetup setup;
    setup.app.TransitionToFameScreen();
    // Kept only to compare addresses; nothing may read through it once the second transition has
    // taken its place.
    const TransitionScreen* first = setup.app.GetTransition();
    setup.app.TransitionToMainMenu();
    EXPECT_NE(setup.app.GetTransition(), nullptr);
    EXPECT_NE(setup.app.GetTransition(), first);
    setup.app.RemoveTransition();
    EXPECT_FALSE(setup.app.IsTransitionActive());
}

TEST(MyAppScreens, APreparedBoardShowsUnchangedAndTheNextScreenRemovesIt)
{
    AppSetup setup;
    // The board is handed to the application, which takes it down in RemoveScreens, so the test
    // does not delete it.
    auto* prepared = new Board(setup.app.GetBoardHost());
    setup.app.noTransition = true;
    setup.app.TransitionToBoard(prepared);
    EXPECT_EQ(setup.app.board, prepared);
    // preparedBoard is only the waiting place: once the board is shown it has moved to board, and
    // the waiting place must be empty.
    EXPECT_EQ(setup.app.preparedBoard, nullptr);
    // Shown as handed over: no level was started on it.
    EXPECT_FALSE(prepared->running);
    EXPECT_EQ(prepared->width, setup.app.width);
    setup.app.RemoveScreens();
    EXPECT_EQ(setup.app.board, nullptr);
}

TEST(MyAppScreens, ATransitionGetsBothBunsReadyWhenItIsMade)
{
    AppSetup setup;
    PrecacheCounter top;
    PrecacheCounter bottom;
    top.Create(8, 4);
    bottom.Create(8, 4);
    // The scopes are declared after the pictures and the transition after both, so they are
    // destroyed in the reverse order and the pictures outlast everything that points to them.
    test::PictureScope topScope(IMAGE_SW_GIANTBUN_TOP_ID, &top);
    test::PictureScope bottomScope(IMAGE_SW_GIANTBUN_BOTTOM_ID, &bottom);
    // Built directly and neither updated nor drawn, so the single call counted on each picture
    // comes from the constructor.
    const TransitionScreen_Buns transition(setup.app, nullptr, false);
    EXPECT_EQ(top.calls, 1);
    EXPECT_EQ(bottom.calls, 1);
    EXPECT_TRUE(top.forTexture);
    EXPECT_TRUE(bottom.forTexture);
}

TEST(MyAppScreens, ABoardTransitionWaitsForItsSwitchPoint)
{
    AppSetup setup;
    auto* prepared = new Board(setup.app.GetBoardHost());
    // noTransition is left off here, so the board stays in preparedBoard and nothing is shown
    // until the transition reaches its switch.
    setup.app.TransitionToBoard(prepared);
    EXPECT_TRUE(setup.app.IsTransitionActive());
    EXPECT_EQ(setup.app.board, nullptr);
    EXPECT_EQ(setup.app.preparedBoard, prepared);
    setup.app.RemoveTransition();
}

TEST(MyAppScreens, TheDeveloperLevelStartWithoutAPlayerShowsNoBoard)
{
    AppSetup setup;
    setup.app.StartLevelNow(false, 0);
    EXPECT_EQ(setup.app.board, nullptr);
    // A flag left on by the failed start would make the next, unrelated transition switch at once.
    EXPECT_FALSE(setup.app.noTransition);
}

TEST(MyAppScreens, TheMapFocusesOnlyAStageItWasGiven)
{
    struct Row {
        int32_t stage;
        std::vector<std::string> told;
    };
    // Stages 1 to 8 are passed on unchanged and 0 is turned into -1, while -1 and 9 lead to no
    // call at all.
    const Row rows[] = {
        // The default map shows as built, its dialog with it.
        { -1, {} },
        // Stage 0: the map without its dialog.
        { 0, { "focus -1" } },
        { 1, { "focus 1" } },
        { 8, { "focus 8" } },
        { 9, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stage);
        RecordingSetup setup;
        setup.app.mapStage = row.stage;
        setup.app.ShowMapScreen();
        // Without this check a map that was never made would also give an empty log and pass the
        // rows that expect no call.
        ASSERT_NE(setup.app.GetScreen(ScreenKind::Map), nullptr);
        EXPECT_EQ(setup.factory->log, row.told);
        setup.app.RemoveScreens();
        // Comes after the screens are removed, so that deletions still waiting are carried out
        // while the application and the log exist.
        setup.app.ProcessDelayedDeletes();
    }
}

// A station that writes down each time the board lays it out again.
class RecordingStation : public Station {
public:
    explicit RecordingStation(std::vector<std::string>& calls) : log(calls) {}
    // Does not call the base class, so the log entry is the only effect and no real layout is
    // needed.
    void Refresh() override { log.push_back("refresh station"); }

    std::vector<std::string>& log;
};

// A level running on a board of one recording station.
void ShowRunningBoard(RecordingSetup& setup)
{
    auto* running = new Board(setup.app.GetBoardHost());
    // The station is made on the heap because it has to outlive this function together with the
    // board.
    running->AddStation(*new RecordingStation(setup.factory->log));
    // Must be set before the call below, or the board would only wait behind a transition and not
    // be the one on show.
    setup.app.noTransition = true;
    setup.app.TransitionToBoard(running);
    // Set by hand and last, because a prepared board is shown without a level being started on it.
    running->running = true;
}

TEST(MyAppScreens, AltRReloadsTheBoardTheCreditsOrTheStoryWithCheatsOn)
{
    struct Row {
        const char* name;
        // A plain function pointer, so the lambdas in the rows may capture nothing and get all
        // they need from the setup.
        void (*show)(RecordingSetup& setup);
        bool cheats;
        bool alt;
        std::vector<std::string> told;
    };
    const Row rows[] = {
        { "a running board", ShowRunningBoard, true, true, { "refresh station" } },
        { "credits", [](RecordingSetup& setup) { setup.app.ShowCreditsScreen(); }, true, true, { "reload credits" } },
        { "story", [](RecordingSetup& setup) { setup.app.ShowStoryScreen(); }, true, true, { "reload story" } },
        { "another screen", [](RecordingSetup& setup) { setup.app.ShowFameScreen(); }, true, true, {} },
        { "without Alt", [](RecordingSetup& setup) { setup.app.ShowCreditsScreen(); }, true, false, {} },
        { "without cheats", [](RecordingSetup& setup) { setup.app.ShowCreditsScreen(); }, false, true, {} },
        { "a board without cheats", ShowRunningBoard, false, true, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingSetup setup;
        // Cheats are a switch apart from the developer keys: with the keys on and the cheats off,
        // Alt+R must do nothing.
        setup.app.SetCheatsEnabled(row.cheats);
        // The developer keys themselves are on in every row.
        setup.app.debugKeysEnabled = true;
        row.show(setup);
        // DebugKey is told only the letter, so the state of Alt is written straight into the
        // widget manager's key table.
        setup.app.widgetManager->keyDown[host::VK_MENU] = row.alt;
        static_cast<void>(setup.app.DebugKey('R'));
        EXPECT_EQ(setup.factory->log, row.told);
        setup.app.RemoveScreens();
        setup.app.ProcessDelayedDeletes();
    }
}

TEST(MyAppScreens, ACloseRequestStopsTheRunningLevel)
{
    for (const bool forced : { false, true }) {
        SCOPED_TRACE(forced);
        AppSetup setup;
        auto* running = new Board(setup.app.GetBoardHost());
        setup.app.noTransition = true;
        setup.app.TransitionToBoard(running);
        // A board shown this way is not running yet; without this line the check after the close
        // request would pass even if the request did nothing.
        running->running = true;
        setup.app.CloseRequested(forced);
        // The board is read after the request, so it has to exist until RemoveScreens below.
        EXPECT_FALSE(running->running);
        EXPECT_EQ(setup.app.IsTransitionActive(), !forced) << "on to the main menu, or the game ends";
        setup.app.RemoveTransition();
        setup.app.RemoveScreens();
        setup.app.ProcessDelayedDeletes();
    }
}

TEST(MyAppLoading, TheSmallTextFontFollowsTheLanguageAndTheGreyCopiesGo)
{
    // Two separate fonts, so that comparing addresses tells which one was chosen.
    test::BlockFont small;
    test::BlockFont nano;
    FONT_SMALL = &small;
    FONT_NANO = &nano;
    struct Row {
        const char* language;
        const Font* font;
    };
    const Row rows[] = { { "", &nano }, { "fr", &nano }, { "zh", &small }, { "ko", &small }, { "ja", &small } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        AppSetup setup;
        // Must be set before the two calls below, since the choice of font depends on it.
        LanguageCode = row.language;
        // A grey copy made before the loading thread replaced its picture.
        GreyImageCache[IMAGE_MM_LOCK_ID] = std::make_unique<MemoryImage>();
        setup.app.SetupFontsAndSkin();
        setup.app.LoadingThreadCompleted();
        EXPECT_EQ(SmallButtonFont, row.font);
        EXPECT_EQ(GreyImageCache[IMAGE_MM_LOCK_ID], nullptr);
    }
    // The fonts live in this function, so the global pointers to them are cleared before it ends;
    // a later test would otherwise use destroyed fonts or the last row's language.
    LanguageCode.clear();
    SmallButtonFont = nullptr;
    FONT_SMALL = nullptr;
    FONT_NANO = nullptr;
}

TEST(MyAppLoading, AFullScreenStartHidesTheSystemCursorUntilTheLoadingScreen)
{
    for (const bool windowed : { false, true }) {
        SCOPED_TRACE(windowed);
        AppSetup setup;
        auto platform = std::make_unique<test::CursorPlatform>(&setup.app);
        // The reference is taken before the pointer is moved. The object itself stays where it is,
        // so it can be read for as long as the application holds it.
        test::CursorPlatform& cursor = *platform;
        setup.app.platform = std::move(platform);
        setup.app.windowed = windowed;
        setup.app.PreDisplayHook();
        // Full screen expects exactly one call, with false; in a window the list must be empty, so
        // even a call that shows the cursor would fail.
        EXPECT_EQ(cursor.shows, windowed ? std::vector<bool> {} : std::vector<bool> { false });
    }
}

TEST(InputScript, EachLineIsACommandOrTheScriptIsRefusedWithItsLine)
{
    struct Row {
        const char* source;
        size_t steps;
        const char* error;
    };
    // Comments and blank lines make no steps: the first script has four lines but two steps.
    // Commands are refused for missing or surplus words, numbers out of range such as key 300 or
    // updates -3, and a picture name that contains a path.
    static const Row rows[] = {
        { "wait mainmenu\n# note\n\nclick 1 2\n", 2, "" },
        { "press 12 1000\nchars Tester\nshot main-menu\nseed 7\nquit\n", 5, "" },
        { "wait nowhere\n", 0, "line 1: not a command: wait nowhere" },
        { "click 1\n", 0, "line 1: not a command: click 1" },
        { "updates 5 6\n", 0, "line 1: not a command: updates 5 6" },
        { "key 300\n", 0, "line 1: not a command: key 300" },
        { "updates -3\n", 0, "line 1: not a command: updates -3" },
        { "updates 1234567\n", 0, "line 1: not a command: updates 1234567" },
        { "move 0 0\nshot ../escape\n", 0, "line 2: not a command: shot ../escape" },
        { "jump\n", 0, "line 1: not a command: jump" },
        { "wait board\ncheats\nselect 13\nplay 1200 700\npause\n", 5, "" },
        { "select\n", 0, "line 1: not a command: select" },
        { "play 1200\n", 0, "line 1: not a command: play 1200" },
        { "play 1200 700 pointer\n", 1, "" },
        { "play 1200 700 hand\n", 0, "line 1: not a command: play 1200 700 hand" },
        { "pause now\n", 0, "line 1: not a command: pause now" },
        { "level 6 6\nwait beginlevel\nwait board\n", 3, "" },
        { "level 6\n", 0, "line 1: not a command: level 6" },
        { "level 6 -1\n", 0, "line 1: not a command: level 6 -1" },
        { "wait board\nplayround 30000 40\nwait endlevel\n", 3, "" },
        { "playround 30000\n", 0, "line 1: not a command: playround 30000" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        InputScript script;
        std::string error;
        // The expected result follows from the error text: a row without one must parse, a row
        // with one must be refused.
        EXPECT_EQ(script.Parse(row.source, error), row.error[0] == '\0');
        EXPECT_EQ(error, row.error);
        // A refused script keeps no steps, not even the good ones before the bad line: "move 0 0"
        // followed by a bad "shot" gives 0, not 1.
        EXPECT_EQ(script.steps.size(), row.steps);
    }
}

} // namespace
} // namespace Vorn
