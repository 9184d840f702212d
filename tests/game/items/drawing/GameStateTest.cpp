#include "game/items/drawing/GameState.h"

#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/menu/MenuCatalog.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/sound/SoundInstance.h"
#include "VornAppFramework/sound/SoundManager.h"
#include "host/thread/Thread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

class FakeBoard : public BoardQueries {
public:
    bool IsPaused() override { return paused; }
    bool IsWaitingFlagSet() override { return waiting; }
    int32_t GetLevelMode() override { return mode; }
    BoardLesson* GetTutorial() override { return tutorial; }
    bool IsTutorialActive() override { return tutorialActive; }

    bool paused = false;
    bool waiting = false;
    int32_t mode = 0;
    BoardLesson* tutorial = nullptr;
    bool tutorialActive = false;
};

// Registers itself as the game for its lifetime. Use one at a time: the destructor sets the
// registration to null whatever was there before, which is also why copies are forbidden.
class FakeGameApp : public GameAppQueries {
public:
    FakeGameApp() { SetGameAppQueries(this); }
    ~FakeGameApp() { SetGameAppQueries(nullptr); }
    FakeGameApp(const FakeGameApp&) = delete;
    FakeGameApp& operator=(const FakeGameApp&) = delete;

    BoardQueries* GetCurrentBoard() override { return board; }
    bool CheatsEnabled() override { return cheats; }
    bool IsTransitionRunning() override { return false; }

    // Null until a test sets it, which stands for a game without a running level. The board is not
    // owned.
    BoardQueries* board = nullptr;
    bool cheats = false;
};

TEST(GameState, BoardQueriesAnswerNoWithoutABoard)
{
    EXPECT_FALSE(IsBoardPaused());
    EXPECT_FALSE(IsBoardWaiting());
    EXPECT_EQ(GetLevelMode(), 0);
    EXPECT_EQ(GetBoardTutorial(), nullptr);
    EXPECT_FALSE(IsTutorialRunning());
    EXPECT_FALSE(IsCheatMode());

    // From here a game is registered but has no board, a second way to have nothing to ask.
    FakeGameApp app;
    EXPECT_FALSE(IsBoardPaused());
    EXPECT_FALSE(IsBoardWaiting());
    EXPECT_EQ(GetLevelMode(), 0);
    EXPECT_FALSE(IsTutorialRunning());
}

TEST(GameState, BoardQueriesFollowTheRunningBoard)
{
    FakeGameApp app;
    FakeBoard board;
    app.board = &board;
    board.waiting = true;
    EXPECT_FALSE(IsBoardWaiting()); // waiting counts only while paused
    board.paused = true;
    EXPECT_TRUE(IsBoardPaused());
    EXPECT_TRUE(IsBoardWaiting());
    board.mode = 2;
    EXPECT_EQ(GetLevelMode(), 2);
    board.tutorialActive = true;
    EXPECT_FALSE(IsTutorialRunning()); // no tutorial object
    // The address only serves as a pointer that is not null. It is compared and never used as a
    // lesson.
    auto* tutorial = reinterpret_cast<BoardLesson*>(&board);
    board.tutorial = tutorial;
    EXPECT_EQ(GetBoardTutorial(), tutorial);
    EXPECT_TRUE(IsTutorialRunning());
}

TEST(GameState, RelaxPlayShowsTheMoneyIconForFourSlots)
{
    FakeGameApp app;
    FakeBoard board;
    app.board = &board;
    struct Row {
        int32_t mode;
        bool alternative[6];
    };
    static const Row rows[] = {
        {0, {false, false, false, false, false, false}},
        {1, {false, false, false, false, false, false}},
        {2, {false, true, true, false, true, true}},
        {3, {false, false, false, false, false, false}},
    };
    // The other icon appears in mode 2 only, for slots 1, 2, 4 and 5; slots just outside 0 to 5
    // must answer false.
    for (const Row& row : rows) {
        board.mode = row.mode;
        for (int32_t slot = 0; slot < 6; ++slot)
            EXPECT_EQ(UseAltCondimentIcon(slot), row.alternative[slot]) << "mode " << row.mode << " slot " << slot;
        EXPECT_FALSE(UseAltCondimentIcon(-1));
        EXPECT_FALSE(UseAltCondimentIcon(6));
    }
}

TEST(GameState, CheatModeNeedsTheSettingAndTheSwitch)
{
    FakeGameApp app;
    // The switch is on from the start, so the setting alone decides until the switch is turned
    // off. It is turned on again at the end for later tests.
    EXPECT_TRUE(CheatSwitch);
    EXPECT_FALSE(IsCheatMode());
    app.cheats = true;
    EXPECT_TRUE(IsCheatMode());
    CheatSwitch = false;
    EXPECT_FALSE(IsCheatMode());
    CheatSwitch = true;
}

TEST(GameState, TheIntroBlinksForOneAndAHalfSeconds)
{
    // The phases last 20 ticks each. Running up to 200 covers 160 to 179, which would be lit if
    // the pattern did not stop at 150.
    for (int32_t tick = 0; tick <= 200; ++tick) {
        LevelTickCount = tick;
        // On at 0-19, 40-59, 80-99 and 120-139; off from 150 on.
        const bool on = tick <= 19 || (tick >= 40 && tick <= 59) || (tick >= 80 && tick <= 99) ||
                        (tick >= 120 && tick <= 139);
        EXPECT_EQ(IsIntroBlinkOn(), on) << tick;
    }
    // The tick counter is global and would otherwise stay at 200.
    LevelTickCount = 0;
}

// The name becomes part of a file path. Letters, digits, dot, dash and underscore pass; an empty
// name, two dots in a row, a slash of either kind, a space and bytes beyond ASCII are refused.
TEST(GameState, DinerNamesFromLevelDataStayInTheDinerFolder)
{
    struct Row {
        const char* name;
        bool safe;
    };
    static const Row rows[] = {
        {"diner1", true},       {"Diner_2.png", true},  {"a-b.c", true},      {"", false},
        {"..", false},          {"a..b", false},        {"../x", false},      {"sub/x", false},
        {"/etc/passwd", false}, {"x\\y", false},        {"a b", false},       {"caf\xC3\xA9", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsSafeDinerName(row.name), row.safe) << row.name;
}

class QuietPlatform : public Platform {
public:
    explicit QuietPlatform(VornAppBase* application) : Platform(application) {}
    uint32_t GetCurrentThreadId() override { return host::GetCurrentThreadId(); }
};

// Writes the calls whose order matters, release, pitch and play, into a log shared with its
// manager. The log is held by reference and must outlive the sound.
class FakeSound : public SoundInstance {
public:
    explicit FakeSound(std::vector<std::string>& calls) : log(calls) {}
    void Release() override { log.push_back("release"); }
    void SetBaseVolume(double /*volume*/) override {}
    void SetBasePan(int /*pan*/) override {}
    // The pitch is cut to a whole number, so 12.0 is logged as "pitch 12".
    void AdjustPitch(double semitones) override { log.push_back("pitch " + std::to_string(static_cast<int>(semitones))); }
    void SetVolume(double /*volume*/) override {}
    void SetPan(int /*pan*/) override {}
    bool Play(bool looping, bool autoRelease) override
    {
        log.push_back(std::string("play") + (looping ? " looping" : "") + (autoRelease ? " auto-release" : ""));
        return true;
    }
    void Stop(bool /*reset*/) override {}
    bool IsPlaying() override { return false; }
    bool IsReleased() override { return false; }
    double GetVolume() override { return 1.0; }
    void SetAutoRelease(bool /*autoRelease*/) override {}
    bool IsAutoRelease() override { return true; }
    int GetPosition() override { return 0; }
    void SetPosition(int /*position*/) override {}

private:
    std::vector<std::string>& log;
};

// Hands out one recorded instance for sound 5 and none for other ids.
class FakeSounds : public SoundManager {
public:
    SoundInstance* GetSoundInstance(int id) override
    {
        log.push_back("instance " + std::to_string(id));
        if (id != 5)
            return nullptr;
        // The manager keeps ownership and hands out a plain pointer. Each sound has its own
        // allocation, so the pointer stays valid when the list grows.
        instances.push_back(std::make_unique<FakeSound>(log));
        return instances.back().get();
    }

    // Declared before the instances, so it is destroyed after the sounds that refer to it.
    std::vector<std::string> log;
    std::vector<std::unique_ptr<FakeSound>> instances;
};

// Loads pictures from nowhere: a 1 x 1 picture for every path asked for, counted.
class PictureApp : public VornAppBase {
public:
    PictureApp()
    {
        platform = std::make_unique<QuietPlatform>(this);
        auto own = std::make_unique<FakeSounds>();
        // The plain pointer is taken before the move, since the app owns the manager afterwards
        // and the tests still need its log.
        sounds = own.get();
        soundManager = std::move(own);
    }
    // A path containing "missing" plays the failed load, but it is recorded like the others. The
    // new picture is not kept here; it passes to the caller.
    MemoryImage* GetImage(ImageLoadRequest& request, bool commit, bool useCache) override
    {
        requests.push_back(request.path + (commit ? " commit" : "") + (useCache ? " cache" : ""));
        if (request.path.find("missing") != std::string::npos)
            return nullptr;
        auto* image = new MemoryImage(nullptr);
        image->SetBits({0xFFFFFFFFu}, 1, 1);
        image->requestedPath = request.path;
        return image;
    }

    std::vector<std::string> requests;
    FakeSounds* sounds = nullptr;
};

TEST(GameState, PitchedSamplesShiftTheirPitchBeforeTheyPlay)
{
    PictureApp app;
    PlaySamplePitched(5, 12.0);
    PlaySamplePitched(6, 12.0);
    PlaySample(5);
    // Sound 6 has no instance, so its request is logged and nothing follows. The plain sample
    // plays without a pitch step.
    EXPECT_EQ(app.sounds->log, (std::vector<std::string> {"instance 5", "pitch 12", "play auto-release", "instance 6",
                                                          "instance 5", "play auto-release"}));
}

TEST(GameState, DinerPicturesLoadOncePerPathAndCanBeFreed)
{
    PictureApp app;
    LoadDinerImage(0, "diner1.png");
    // The same name in other letter case counts as loaded already, so only one request is
    // recorded.
    LoadDinerImage(0, "DINER1.PNG");
    ASSERT_NE(DinerPictures[0], nullptr);
    EXPECT_EQ(app.requests, (std::vector<std::string> {"images/diners/diner1.png commit cache"}));

    // The cheat key's forced reload and the old pictures' folder.
    ForceDinerReload = true;
    // Forced, the same name is requested again, which gives the second entry below. Both flags are
    // global and are switched off right after use.
    LoadDinerImage(0, "diner1.png");
    ForceDinerReload = false;
    UseOldDinerPictures = true;
    LoadDinerImage(1, "diner2.png");
    UseOldDinerPictures = false;
    EXPECT_EQ(app.requests, (std::vector<std::string> {"images/diners/diner1.png commit cache",
                                                       "images/diners/diner1.png commit cache",
                                                       "images/diners/old/diner2.png commit cache"}));

    // An empty name, an unsafe one and a failed load leave the slot empty.
    LoadDinerImage(1, "");
    EXPECT_EQ(DinerPictures[1], nullptr);
    LoadDinerImage(0, "../../secret.png");
    EXPECT_EQ(DinerPictures[0], nullptr);
    LoadDinerImage(2, "missing.png");
    EXPECT_EQ(DinerPictures[2], nullptr);
    LoadDinerImage(3, "diner3.png");
    LoadDinerImage(-1, "diner3.png");
    // The requests are diner1 twice, diner2 and the missing picture. The empty and the refused
    // name, and slots 3 and -1, never reach the loader.
    EXPECT_EQ(app.requests.size(), 4u);

    // Fills a slot again, so that freeing has a picture to remove.
    LoadDinerImage(2, "diner3.png");
    ASSERT_NE(DinerPictures[2], nullptr);
    FreeDinerImages();
    for (const auto& picture : DinerPictures)
        EXPECT_EQ(picture, nullptr);
}

TEST(GameState, ShutdownFreesTheGreyCacheAndTheCombinersPrototypes)
{
    // The slot is filled by hand; no resource or drawing is needed to see that it is emptied.
    GreyImageCache[0] = std::make_unique<MemoryImage>(nullptr);
    GetItemCombiner().Init();
    EXPECT_FALSE(GetItemCombiner().prototypes.empty());
    FreeGreyImageCache();
    FreeDinerImages();
    FreeItemGlobals();
    EXPECT_EQ(GreyImageCache[0], nullptr);
    EXPECT_TRUE(GetItemCombiner().prototypes.empty());
    // After the globals are freed, the pair only has to run through.
    BeginDropHighlight();
    EndDropHighlight();
}

} // namespace
} // namespace Vorn
