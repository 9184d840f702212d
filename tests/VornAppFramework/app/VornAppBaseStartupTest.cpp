/*
 * Drives the application base class through start-up, background loading, shut-down and
 * destruction and checks the exact order of the calls it makes. HookLoggingApp overrides the hooks
 * and hands the base a SwitchedPlatform; both append to one Record, which the test compares with
 * an expected list after the application is gone. Switches on the platform and callbacks on the
 * application set up each case, so a test fills them in before it calls the step under test. Paths
 * that end the process run as death tests, where the exit code and the text on stderr are the
 * evidence. Further fixtures cover pak files, the working folder and the stored 3D setting.
 */
#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/resources/Buffer.h"
#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "VornAppFramework/resources/WinPak.h"
#include "VornAppFramework/sound/MusicInterface.h"
#include "VornAppFramework/sound/SoundManager.h"
#include "host/msgbox/MsgBox.h"
#include "host/settings/Settings.h"
#include "host/thread/Thread.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// What a test application and its platform did, kept outside both so that it outlives them.
struct Record {
    // The lock covers log alone. MessageBox fills boxes and boxFlags without it, and the tests
    // read log directly, so they do that when no other thread is adding entries.
    void Add(const std::string& entry)
    {
        std::lock_guard<std::mutex> guard(mutex);
        log.push_back(entry);
    }

    std::mutex mutex;
    std::vector<std::string> log;
    std::vector<std::string> boxes; // caption, then text, of every message box
    // One value per box against two strings in boxes: box i has its caption at boxes[2 * i], its
    // text at boxes[2 * i + 1] and its flags here at i.
    std::vector<int32_t> boxFlags;
    // Atomic, as is the thread id below, because the loading thread writes them while the test's
    // thread may read them.
    std::atomic<int> loadingRuns { 0 };
    std::atomic<uint32_t> loadingThreadId { 0 };
};

// Stands for music supplied by the platform. InitSound's silent replacement is a different type,
// so a dynamic_cast to this class tells the two apart.
class TestMusic : public MusicInterface {
public:
    explicit TestMusic(Record& what) : record(what) {}
    ~TestMusic() override { record.Add("~music"); }
    // std::to_string prints six decimals, so a volume of 0.5 is logged as "music volume 0.500000";
    // the expected lists depend on that form.
    void SetVolume(double volume) override { record.Add("music volume " + std::to_string(volume)); }
    void StopAllMusic() override { record.Add("stop music"); }

    Record& record;
};

// The platform's sound manager with a chosen answer for Initialized. With false, InitSound drops
// it and puts another manager in its place.
class TestSound : public SoundManager {
public:
    TestSound(Record& what, bool isInitialized) : record(what), initialized(isInitialized) {}
    ~TestSound() override { record.Add("~sound"); }
    bool Initialized() override { return initialized; }
    void SetVolume(double volume) override { record.Add("sound volume " + std::to_string(volume)); }

    Record& record;
    bool initialized = true;
};

// Real threads from the host; every other answer comes from its switches.
class SwitchedPlatform : public Platform {
public:
    SwitchedPlatform(VornAppBase* application, Record& what) : Platform(application), record(what) {}
    ~SwitchedPlatform() override { record.Add("~platform"); }

    void Init() override { record.Add("platform init"); }
    void AfterShutdown() override { record.Add("after shutdown"); }
    // The question is logged as well as answered, so a list can show where in start-up it is
    // asked, even when the answer is no.
    bool IsAnotherInstanceRunning() override
    {
        record.Add("another instance?");
        return anotherInstance;
    }
    void SignalOtherInstance() override
    {
        record.Add("signal other instance");
        // In a death test the Record disappears with the child process, so this line on stderr is
        // what the parent can match.
        std::fputs("signalled the running instance\n", stderr);
    }
    void AfterCleanup() override { record.Add("after cleanup"); }
    bool VetoShutdown() override { return veto; }
    void DestroyWindow() override { record.Add("destroy window"); }
    void RestoreDisplayMode() override { record.Add("restore display mode"); }
    bool Confirm3DAcceleration() override
    {
        record.Add("confirm 3D");
        return true;
    }
    void ShowWindow(int32_t showCommand) override { record.Add("show window " + std::to_string(showCommand)); }
    // Pushes caption and text as a pair and then returns the prepared answer without showing
    // anything, so a test never waits for a user.
    int32_t MessageBox(const DualString& text, const DualString& caption, int32_t flags, bool) override
    {
        record.boxes.push_back(caption.ToNarrowString());
        record.boxes.push_back(text.ToNarrowString());
        record.boxFlags.push_back(flags);
        return boxAnswer;
    }
    bool IsMinimized() override { return minimized; }
    void BringToFront() override { record.Add("bring to front"); }
    // Logs before it decides, so a request that is answered with null still leaves an entry. The
    // caller takes ownership of the new object, whose destructor logs "~music".
    MusicInterface* CreateMusicInterface() override
    {
        record.Add("platform music");
        return giveMusic ? new TestMusic(record) : nullptr;
    }
    SoundManager* CreateSoundManager() override
    {
        record.Add("platform sound");
        return giveSound ? new TestSound(record, soundInitialized) : nullptr;
    }
    uint32_t GetCurrentThreadId() override { return host::GetCurrentThreadId(); }
    // A default-constructed handle stands for a failed thread creation. The attempt is logged in
    // both cases.
    host::ThreadHandle CreateThread(host::ThreadEntry entry, void* argument) override
    {
        record.Add("create thread");
        return giveThreads ? host::CreateThread(entry, argument) : host::ThreadHandle();
    }
    // The handle is passed by reference because closing it also has to invalidate the caller's
    // copy: the progress test checks that loadingThreadHandle is no longer valid after the wait.
    void WaitAndCloseThread(host::ThreadHandle& thread) override
    {
        record.Add("wait for thread");
        host::WaitAndCloseThread(thread);
    }
    // The handle is ignored and the thread's real priority stays as it is; the tests just follow
    // the values, 1 when loading starts and 0 when it is completed.
    void SetThreadPriority(host::ThreadHandle*, int32_t priority) override
    {
        record.Add("priority " + std::to_string(priority));
    }

    Record& record;
    bool anotherInstance = false;
    bool veto = false;
    bool minimized = false;
    // With No as the default, a test that does not expect a question cannot have a 3D setting
    // stored by an accidental Yes.
    int32_t boxAnswer = host::IDNO;
    bool giveMusic = true;
    bool giveSound = true;
    bool soundInitialized = true;
    bool giveThreads = true;
};

// Logs every hook start-up and shut-down call; the loading thread only counts itself, since its
// place among the main thread's calls is not fixed.
class HookLoggingApp : public VornAppBase {
public:
    // The raw pointer is taken before the move, since own is empty afterwards. The base owns the
    // platform, so switchedPlatform is valid as long as the application and must not be deleted
    // through it.
    explicit HookLoggingApp(Record& what) : record(what)
    {
        auto own = std::make_unique<SwitchedPlatform>(this, what);
        switchedPlatform = own.get();
        platform = std::move(own);
    }
    // This body runs before the base destructor, so "~app" comes ahead of the base's own clean-up
    // entries. Hooks the base calls after that no longer reach the overrides in this class.
    ~HookLoggingApp() override { record.Add("~app"); }

    void ParseCommandLine() override { record.Add("ParseCommandLine"); }
    bool SkipChangeDir(const std::string&) override
    {
        record.Add("SkipChangeDir");
        return skipChangeDir;
    }
    void OpenPak() override { record.Add("OpenPak"); }
    void LoadData() override { record.Add("LoadData"); }
    void PostLoadHook() override { record.Add("PostLoadHook"); }
    // registryRead has to be set here because this override replaces the base's reading. Without
    // it shut-down does not write the settings back, and "WriteToRegistry" would be missing from
    // the lists.
    void ReadFromRegistry() override
    {
        record.Add("ReadFromRegistry");
        registryRead = true;
    }
    void ClampPreferredSize() override { record.Add("ClampPreferredSize"); }
    void PreDisplayHook() override { record.Add("PreDisplayHook"); }
    void MakeWindow() override { record.Add("MakeWindow"); }
    // Logs and then runs the base version, so the choice between the platform's objects and the
    // silent ones is the real one.
    void InitSound() override
    {
        record.Add("InitSound");
        VornAppBase::InitSound();
    }
    void Init() override { record.Add("Init"); }
    // Returns at once when no action is set, which lets Start go straight on to its closing steps.
    void MainLoop() override
    {
        record.Add("MainLoop");
        if (mainLoopAction)
            mainLoopAction(*this);
    }
    // Runs on the thread made by the platform, or on the caller's when there is none. The id and
    // the count are stored before the action, so they are already set while the action blocks or
    // calls Shutdown.
    void LoadingThreadProc() override
    {
        record.loadingThreadId = host::GetCurrentThreadId();
        ++record.loadingRuns;
        if (loadingAction)
            loadingAction(*this);
    }
    void LoadingThreadCompleted() override { record.Add("LoadingThreadCompleted"); }
    // Folds loadingThreadDone into the entry, so comparing the log also proves that the loading
    // thread had ended before this hook was called.
    void MainLoopExited() override
    {
        record.Add(loadingThreadDone ? "MainLoopExited after loading" : "MainLoopExited while loading");
    }
    void PreTerminate() override { record.Add("PreTerminate"); }
    void Cleanup() override { record.Add("Cleanup"); }
    void WriteToRegistry() override { record.Add("WriteToRegistry"); }

    // A reference, and the destructors still write to it, so a test must declare its Record before
    // the application.
    Record& record;
    SwitchedPlatform* switchedPlatform = nullptr;
    bool skipChangeDir = false;
    // Runs on the thread that calls Start, while loadingAction normally runs on the loading
    // thread. Whatever both touch needs an atomic or a wait between them.
    std::function<void(HookLoggingApp&)> mainLoopAction;
    std::function<void(HookLoggingApp&)> loadingAction;
};

// The factory given to RunProgram takes no arguments, so the test passes its Record through this
// pointer. It must be set before RunProgram and is cleared afterwards, because the Record is local
// to the test.
Record* runRecord = nullptr;

std::unique_ptr<VornAppBase> MakeRunApp()
{
    auto app = std::make_unique<HookLoggingApp>(*runRecord);
    // The two volumes differ so that a sound volume sent to the music, or the reverse, would
    // change the log.
    app->sfxVolume = 0.25;
    app->musicVolume = 0.5;
    return app;
}

TEST(VornAppBaseStartup, ProgramEntryRunsStartUpMainLoopShutDownAndDestructionInOrder)
{
    Record record;
    runRecord = &record;
    EXPECT_EQ(VornAppBase::RunProgram(&MakeRunApp), 0);
    runRecord = nullptr;

    // "WriteToRegistry" stands here twice on purpose: once at the end of Start and once within the
    // shut-down. The loading itself has no entry; its count and thread id are checked separately
    // below.
    const std::vector<std::string> expected = {
        // InitApp
        "platform init", "ParseCommandLine", "SkipChangeDir", "OpenPak", "another instance?", "LoadData",
        "PostLoadHook", "ReadFromRegistry", "ClampPreferredSize", "PreDisplayHook", "MakeWindow", "InitSound",
        "platform sound", "platform music", "sound volume 0.250000", "music volume 0.500000", "Init",
        // Start
        "priority 1", "create thread", "show window 1", "MainLoop", "wait for thread", "MainLoopExited after loading",
        "WriteToRegistry",
        // Shutdown
        "stop music", "restore display mode", "PreTerminate", "Cleanup", "WriteToRegistry", "after cleanup",
        // destruction
        "~app", "after shutdown", "~music", "~sound", "destroy window", "~platform"
    };
    EXPECT_EQ(record.log, expected);
    EXPECT_EQ(record.loadingRuns.load(), 1);
    EXPECT_NE(record.loadingThreadId.load(), host::GetCurrentThreadId());
    // The global pointer must not outlast the application that RunProgram created and destroyed.
    EXPECT_EQ(gVornApp, nullptr);
}

TEST(VornAppBaseStartup, InitAppRecordsTheMainThreadAndStopsThereWhenShutDown)
{
    Record record;
    HookLoggingApp app(record);
    // Set before InitApp, so that the call notes the thread id and then returns before the first
    // hook, which leaves the log empty.
    app.shutdown = true;
    app.InitApp();
    EXPECT_EQ(app.mainThreadId, host::GetCurrentThreadId());
    EXPECT_TRUE(record.log.empty());
    EXPECT_FALSE(app.initDone);

    // Start has to respect the same flag: it neither enters the running state nor starts a loading
    // thread.
    app.Start();
    EXPECT_FALSE(app.running);
    EXPECT_FALSE(app.loadingThreadStarted);
}

TEST(VornAppBaseStartup, InitAppSeedsTheProgramGeneratorAndMarksItselfDone)
{
    Record record;
    HookLoggingApp app(record);
    app.InitApp();
    EXPECT_TRUE(app.initDone);
    EXPECT_EQ(app.mainThreadId, host::GetCurrentThreadId());
    TwisterRandom expected;
    expected.SRand(app.randomSeed);
    // Compares the first number after seeding. If start-up drew a number after the seeding, the
    // two generators would be one step apart and this would fail.
    EXPECT_EQ(Rand(), expected.Next());
}

TEST(VornAppBaseStartup, ShutdownOnTheLoadingThreadIsOnlyFlaggedThereAndCarriedOutByTheMainThread)
{
    Record record;
    // Both start as true, the opposite of what is expected, so the test also fails if the loading
    // action never runs.
    std::atomic<bool> shutDownOnLoadingThread { true };
    std::atomic<bool> exitLoopOnLoadingThread { true };
    bool flagSeenByLoop = false;
    std::string textSeenByLoop;
    {
        // The application lives in an inner block so that its destruction entries are in the log
        // before the final comparison.
        HookLoggingApp app(record);
        app.InitApp();
        // Runs on the loading thread. The text is stored before Shutdown, because the main thread
        // reads it once it sees errorPending; the two flags copied afterwards show that the call
        // did not shut anything down there.
        app.loadingAction = [&](HookLoggingApp& self) {
            self.pendingError = "Image resource not found: IMAGE_LOGO";
            self.Shutdown();
            shutDownOnLoadingThread = self.shutdown.load();
            exitLoopOnLoadingThread = self.exitLoop;
        };
        // Stands in for the main loop's pass that notices the request.
        app.mainLoopAction = [&](HookLoggingApp& self) {
            // Waiting first makes the outcome certain: the loading action has finished, so the
            // flag is either raised by now or never will be.
            self.WaitForLoadingThread();
            // The acquire load comes before the read of pendingError, so a raised flag also makes
            // the text written by the other thread visible.
            flagSeenByLoop = self.errorPending.load(std::memory_order_acquire);
            if (flagSeenByLoop) {
                textSeenByLoop = self.pendingError.ToNarrowString();
                // The same call as on the loading thread, but made on the main thread it carries
                // out the whole shut-down, while the loop is still active.
                self.Shutdown();
            }
        };
        // Drops the entries of InitApp, so the expected list starts with Start.
        record.log.clear();
        app.Start();
        EXPECT_TRUE(app.shutdown);
        EXPECT_TRUE(app.exitLoop);
        EXPECT_FALSE(app.running);

        // The program entry's own call after the loop finds everything done.
        const size_t before = record.log.size();
        app.Shutdown();
        EXPECT_EQ(record.log.size(), before);
    }
    EXPECT_FALSE(shutDownOnLoadingThread);
    EXPECT_FALSE(exitLoopOnLoadingThread);
    EXPECT_TRUE(flagSeenByLoop);
    EXPECT_EQ(textSeenByLoop, "Image resource not found: IMAGE_LOGO");

    // The shut-down entries come before "MainLoopExited after loading", because here Shutdown is
    // called inside the loop; in the program-entry test they follow the end of Start.
    const std::vector<std::string> expected = {
        "priority 1", "create thread", "show window 1", "MainLoop", "wait for thread",
        // the main thread's shut-down inside the loop
        "stop music", "restore display mode", "PreTerminate", "Cleanup", "WriteToRegistry", "after cleanup",
        // the end of Start
        "MainLoopExited after loading", "WriteToRegistry",
        "~app", "after shutdown", "~music", "~sound", "destroy window", "~platform"
    };
    EXPECT_EQ(record.log, expected);
}

TEST(VornAppBaseStartup, LoadingThreadReportsProgressAndCompletesOnceOnTheMainThread)
{
    Record record;
    HookLoggingApp app(record);
    // The two promises form a handshake: reached tells the test that the counts are set, and
    // proceed keeps the loading thread waiting there, so the state in between can be checked
    // without timing.
    std::promise<void> reached;
    std::promise<void> proceed;
    std::shared_future<void> proceedSignal = proceed.get_future().share();
    app.loadingAction = [&](HookLoggingApp& self) {
        self.loadingTotal = 4;
        // With 1 of 4 done the progress is 1 / 4 = 0.25, the value checked while the thread is
        // held.
        self.loadingDone = 1;
        reached.set_value();
        proceedSignal.wait();
        self.loadingDone = 4;
    };

    EXPECT_EQ(app.GetLoadingThreadProgress(), 0.0);
    app.StartLoadingThread();
    reached.get_future().wait();
    EXPECT_TRUE(app.loadingThreadStarted);
    EXPECT_TRUE(app.loadingThreadRunning);
    EXPECT_TRUE(app.loadingSleep);
    EXPECT_FALSE(app.loadingThreadDone);
    EXPECT_DOUBLE_EQ(app.GetLoadingThreadProgress(), 0.25);
    // Completion is refused while the thread is still running, and the refusal leaves no log
    // entry.
    EXPECT_FALSE(app.CompleteLoadingThread());
    // Released before any check can stop the test, so the thread always ends.
    proceed.set_value();

    // Ends the thread and closes its handle but does not complete the loading: loadingCompleted
    // stays false until CompleteLoadingThread is called on this thread.
    app.WaitForLoadingThread();
    EXPECT_TRUE(app.loadingThreadDone);
    EXPECT_FALSE(app.loadingThreadHandle.IsValid());
    EXPECT_FALSE(app.loadingCompleted);
    EXPECT_NE(record.loadingThreadId.load(), host::GetCurrentThreadId());

    // The memory statistics are taken when the loading ends.
    app.imageMemory = -1;
    EXPECT_TRUE(app.CompleteLoadingThread());
    EXPECT_GE(app.imageMemory, 0);
    // The first call returned true and ran the hook; this one returns false, so a main loop may
    // call it on each pass without repeating the completion.
    EXPECT_FALSE(app.CompleteLoadingThread());
    EXPECT_TRUE(app.loadingCompleted);
    EXPECT_FALSE(app.loadingThreadRunning);
    EXPECT_EQ(app.GetLoadingThreadProgress(), 1.0);

    // Once per run: a second start makes no thread.
    app.StartLoadingThread();
    EXPECT_EQ(record.loadingRuns.load(), 1);
    // "priority 0" follows the wait, so it belongs to the completion, which undoes the "priority
    // 1" set at the start. The second start adds nothing.
    const std::vector<std::string> expected = {
        "priority 1", "create thread", "wait for thread", "priority 0", "LoadingThreadCompleted"
    };
    EXPECT_EQ(record.log, expected);
}

TEST(VornAppBaseStartup, LoadingRunsOnTheCallingThreadWhenThePlatformGivesNoThread)
{
    Record record;
    HookLoggingApp app(record);
    // Loading then runs inside StartLoadingThread itself and is over when the call returns, so the
    // test can complete it without a wait.
    app.switchedPlatform->giveThreads = false;
    app.StartLoadingThread();
    EXPECT_EQ(record.loadingRuns.load(), 1);
    EXPECT_EQ(record.loadingThreadId.load(), host::GetCurrentThreadId());
    EXPECT_TRUE(app.loadingThreadDone);
    EXPECT_TRUE(app.CompleteLoadingThread());
}

// Sets the counters directly and starts no thread, so the calculation is tested on its own.
TEST(VornAppBaseStartup, LoadingProgress)
{
    struct Row {
        const char* name;
        bool started;
        int32_t total;
        int32_t done;
        bool completed;
        double expected;
    };
    // The ratio is kept within 0 and 1: 9 of 4 would be 2.25 and gives 1.0, -1 of 4 would be -0.25
    // and gives 0.0. A total of 0 gives 0.0 instead of a division by zero. Completed takes
    // precedence over the other fields and gives 1.0 even when the loading was never started.
    static const Row rows[] = {
        { "not started", false, 4, 2, false, 0.0 },
        { "no total yet", true, 0, 0, false, 0.0 },
        { "no total but some done", true, 0, 3, false, 0.0 },
        { "half", true, 4, 2, false, 0.5 },
        { "all", true, 4, 4, false, 1.0 },
        { "more than the total", true, 4, 9, false, 1.0 },
        { "negative count", true, 4, -1, false, 0.0 },
        { "completed", true, 0, 0, true, 1.0 },
        { "completed before a count", false, 4, 0, true, 1.0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Record record;
        HookLoggingApp app(record);
        app.loadingThreadStarted = row.started;
        app.loadingTotal = row.total;
        app.loadingDone = row.done;
        app.loadingCompleted = row.completed;
        EXPECT_DOUBLE_EQ(app.GetLoadingThreadProgress(), row.expected);
    }
}

TEST(VornAppBaseStartup, StartWithoutTheMainLoopLeavesTheLoopToTheCaller)
{
    Record record;
    HookLoggingApp app(record);
    // Start then returns with running and mainLoopActive still set and leaves out its closing
    // steps, so the list has neither "MainLoopExited" nor the write that normally ends Start.
    app.runMainLoop = false;
    app.InitApp();
    record.log.clear();
    app.Start();
    EXPECT_TRUE(app.running);
    EXPECT_TRUE(app.mainLoopActive);
    // Shut-down waits for the loading thread.
    app.Shutdown();
    EXPECT_TRUE(app.loadingThreadDone);
    EXPECT_EQ(record.loadingRuns.load(), 1);
    const std::vector<std::string> expected = {
        "priority 1", "create thread", "show window 1",
        "wait for thread", "stop music", "restore display mode", "PreTerminate", "Cleanup", "WriteToRegistry",
        "after cleanup"
    };
    EXPECT_EQ(record.log, expected);
}

TEST(VornAppBaseStartup, ShutdownRunsOnceAndNotWhenThePlatformVetoes)
{
    Record record;
    HookLoggingApp app(record);
    // A veto has to leave no trace: the flags stay false and nothing is logged, so the next
    // attempt can still do the full shut-down.
    app.switchedPlatform->veto = true;
    app.Shutdown();
    EXPECT_FALSE(app.shutdown);
    EXPECT_FALSE(app.exitLoop);
    EXPECT_TRUE(record.log.empty());

    app.switchedPlatform->veto = false;
    app.Shutdown();
    EXPECT_TRUE(app.shutdown);
    EXPECT_TRUE(app.exitLoop);
    // The count is taken after the first complete shut-down; an equal count after the second call
    // shows that no step was repeated.
    const size_t afterFirst = record.log.size();
    app.Shutdown();
    EXPECT_EQ(record.log.size(), afterFirst);
    // Settings are written back only when they were read.
    for (const std::string& entry : record.log)
        EXPECT_NE(entry, "WriteToRegistry");
}

TEST(VornAppBaseStartup, SoundManagerAndMusicInterfaceChoice)
{
    // The expect fields say whose object ends up installed, and the asked fields whether the
    // platform was called. They differ when the platform is asked but gives nothing, or gives a
    // sound manager that is not initialized.
    struct Row {
        const char* name;
        bool noSound;
        bool noMusic;
        bool giveSound;
        bool soundInitialized;
        bool giveMusic;
        bool expectPlatformSound;
        bool expectPlatformMusic;
        bool soundAsked;
        bool musicAsked;
    };
    static const Row rows[] = {
        { "the platform's", false, false, true, true, true, true, true, true, true },
        { "no sound: both silent, nothing asked", true, false, true, true, true, false, false, false, false },
        { "no music: silent music only", false, true, true, true, true, true, false, true, false },
        { "the platform has none", false, false, false, true, false, false, false, true, true },
        { "a manager that failed is replaced", false, false, true, false, true, false, true, true, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Record record;
        HookLoggingApp app(record);
        app.noSound = row.noSound;
        app.noMusic = row.noMusic;
        app.switchedPlatform->giveSound = row.giveSound;
        app.switchedPlatform->soundInitialized = row.soundInitialized;
        app.switchedPlatform->giveMusic = row.giveMusic;
        // Called directly, without InitApp, so the log holds nothing but the entries of this one
        // step.
        app.InitSound();
        ASSERT_NE(app.soundManager, nullptr);
        ASSERT_NE(app.musicInterface, nullptr);
        // Checks the type and not the pointer, since a silent fallback is installed when the
        // platform's object is not used and the pointer is never null.
        EXPECT_EQ(dynamic_cast<TestSound*>(app.soundManager.get()) != nullptr, row.expectPlatformSound);
        EXPECT_EQ(dynamic_cast<TestMusic*>(app.musicInterface.get()) != nullptr, row.expectPlatformMusic);
        // Holds in the failed-manager row too: the TestSound answering false is gone and its
        // replacement reports itself initialized.
        EXPECT_TRUE(app.soundManager->Initialized());
        const auto asked = [&](const char* entry) {
            return std::find(record.log.begin(), record.log.end(), entry) != record.log.end();
        };
        EXPECT_EQ(asked("platform sound"), row.soundAsked);
        EXPECT_EQ(asked("platform music"), row.musicAsked);

        // Made once: a second call keeps what is there.
        SoundManager* const sound = app.soundManager.get();
        MusicInterface* const music = app.musicInterface.get();
        app.InitSound();
        EXPECT_EQ(app.soundManager.get(), sound);
        EXPECT_EQ(app.musicInterface.get(), music);
    }
}

// Puts the working folder back when the test ends.
class WorkingFolderScope {
public:
    // The working folder belongs to the whole process, so a test that left it changed would affect
    // the tests after it. The destructor also runs when an ASSERT leaves the test early.
    WorkingFolderScope() : saved(std::filesystem::current_path()) {}
    ~WorkingFolderScope() { std::filesystem::current_path(saved); }
    // A copy would restore the folder a second time, at a moment nobody expects.
    WorkingFolderScope(const WorkingFolderScope&) = delete;
    WorkingFolderScope& operator=(const WorkingFolderScope&) = delete;

private:
    std::filesystem::path saved;
};

TEST(VornAppBaseStartup, ChangeToProgramDirOncePerRunUnlessSkipped)
{
    WorkingFolderScope restore;
    const std::filesystem::path start = std::filesystem::current_path();
    // The temporary folder may be reached through a symbolic link, while current_path reports the
    // resolved path. Without canonical the comparisons below could fail for the same folder.
    const std::filesystem::path folder = std::filesystem::canonical(std::filesystem::temp_directory_path());
    {
        Record record;
        HookLoggingApp app(record);
        app.changeDir = folder.string();
        app.ChangeToProgramDir();
        EXPECT_TRUE(app.changeDirDone);
        EXPECT_EQ(std::filesystem::current_path(), folder);

        // A different target on purpose: the folder stays where it was, because changeDirDone
        // already blocks a second change.
        app.changeDir = start.string();
        app.ChangeToProgramDir();
        EXPECT_EQ(std::filesystem::current_path(), folder);
    }
    // The next two cases expect to find the start folder, so the change made by the first one is
    // undone here.
    std::filesystem::current_path(start);
    {
        Record record;
        HookLoggingApp app(record);
        // Skipping still counts as done, so changeDirDone is true although the folder has not
        // moved.
        app.skipChangeDir = true;
        app.changeDir = folder.string();
        app.ChangeToProgramDir();
        EXPECT_TRUE(app.changeDirDone);
        EXPECT_EQ(std::filesystem::current_path(), start);
    }
    {
        Record record;
        HookLoggingApp app(record);
        // A folder that does not exist leaves the working folder as it was, and the call returns
        // without an exception.
        app.changeDir = (folder / "no such folder here").string();
        app.ChangeToProgramDir();
        EXPECT_EQ(std::filesystem::current_path(), start);
    }
}

// googletest runs suites whose names end in DeathTest before the others, which keeps the child
// processes away from tests that have already started threads.
TEST(VornAppBaseStartupDeathTest, SecondInstanceSignalsTheRunningOneAndExitsWithZero)
{
    // The block runs in a child process. It reaches exit(3) if InitApp returns, so code 3 means
    // that the second instance failed to end itself; code 0 and the text on stderr prove the
    // intended path.
    EXPECT_EXIT(
        {
            Record record;
            HookLoggingApp app(record);
            app.switchedPlatform->anotherInstance = true;
            app.InitApp();
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "signalled the running instance");
    // And it says why it ends.
    EXPECT_EXIT(
        {
            Record record;
            HookLoggingApp app(record);
            app.title = DualString("Test Game");
            app.switchedPlatform->anotherInstance = true;
            app.InitApp();
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "Test Game is already running: its window comes to the front and this copy ends");
}

// Popups are echoed to stderr, where a death test can match them, and then shown as usual.
class EchoingApp : public HookLoggingApp {
public:
    using HookLoggingApp::HookLoggingApp;
    // The box itself goes to the Record, which is lost with the child process, so the text is
    // written to stderr as well. The fatal flag is printed as 1 or 0 so that the pattern can check
    // it too.
    void Popup(const DualString& text, bool fatal) override
    {
        std::fprintf(stderr, "popup(fatal=%d): %s\n", fatal ? 1 : 0, text.ToNarrowString().c_str());
        HookLoggingApp::Popup(text, fatal);
    }
};

TEST(VornAppBaseStartupDeathTest, ADemoThatCannotBePlayedIsReportedAndExitsWithCodeOne)
{
    test::TempFolder folder { "vorn-startup-demo" };
    // The paths are joined by plain concatenation, so folder.path is relied on to end with a
    // separator.
    std::filesystem::create_directories(folder.path + "demos");
    struct Row {
        const char* name;
        const char* fileBytes; // null: no file
        // A regular expression, hence the escaped brackets and dots; the ".*" takes up the
        // temporary folder's path, which is not known in advance.
        std::string message;
    };
    const Row rows[] = {
        { "missing", nullptr, "popup\\(fatal=0\\): Demo file not found: .*demos/vornapp\\.dmo" },
        { "not a demo", "not a demo at all", "popup\\(fatal=0\\): Invalid demo file\\." },
    };
    // The order of the rows matters: they share one folder, so the missing-file row must run
    // before the next one writes the demo.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.fileBytes != nullptr)
            folder.Write("demos/vornapp.dmo", row.fileBytes);
        // The data folder is set inside the child process, so the parent keeps its own. The popup
        // is not fatal, yet the exit code must be 1; code 3 would mean that InitApp carried on
        // without the demo.
        EXPECT_EXIT(
            {
                SetAppDataFolder(folder.path);
                Record record;
                EchoingApp app(record);
                app.skipChangeDir = true;
                app.playingDemo = true;
                app.InitApp();
                std::exit(3);
            },
            ::testing::ExitedWithCode(1), row.message);
    }
}

// A scrambled archive holding one file, "data\a.txt" with the bytes "hello", scrambled with 0x5A.
std::string OneFileArchive()
{
    // Parts with zero bytes are given an explicit length, since a plain literal would end at the
    // first zero. The name length 0x0A is a literal of its own because the "da" of "data" would
    // otherwise be read as further hex digits of the escape. It is 10, the length of data\a.txt,
    // and the size 5 is that of "hello".
    std::string bytes = std::string("\xC0\x4A\xC0\xBA", 4) // magic 0xBAC04AC0
        + std::string(4, '\0')                           // version 0
        + std::string(1, '\0')                           // flags: an entry
        + "\x0A" "data\\a.txt"                           // name length and name
        + std::string("\x05\0\0\0", 4)                   // size
        + std::string(8, '\0')                           // file time
        + "\x80"                                         // end of the directory
        + "hello";
    // XOR with the same byte undoes itself, so a reader using 0x5A gets the plain bytes back. The
    // first byte, for example, turns from 0xC0 into 0x9A.
    for (char& byte : bytes)
        byte = static_cast<char>(byte ^ 0x5A);
    return bytes;
}

// The base's pak hook on its own: the test applications stand in for the game, which replaces it.
class PakApp : public VornAppBase {
public:
    // Prints before it calls the base, so the text is on stderr even if that call does not return.
    void Popup(const DualString& text, bool fatal) override
    {
        std::fprintf(stderr, "popup(fatal=%d): %s\n", fatal ? 1 : 0, text.ToNarrowString().c_str());
        VornAppBase::Popup(text, fatal);
    }
};

class VornAppBaseMainPak : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The number is stored as four bytes, lowest first, so this is 0x5A, the byte
        // OneFileArchive scrambles with. If the two differ, the archive cannot be read.
        const uint8_t scramble[4] = { 0x5A, 0, 0, 0 };
        ASSERT_TRUE(store.WriteValue(host::SettingsHive::CurrentUser, "SOFTWARE\\Vorn\\DataKeys", "PakScrambleByte",
                                     host::SettingTypeNumber, scramble, sizeof scramble));
        // OpenPak looks for main.pak in the working folder, so the tests have to run inside the
        // temporary one.
        std::filesystem::current_path(folder.path);
    }
    // The installed pak is shared by the whole process; removing it keeps one test's archive from
    // serving the files of the next.
    void TearDown() override { SetPakInterface(nullptr); }

    // Returns a fixed text on failure, different from the file contents used here, so a failed
    // read shows up in the comparison. The length comes from the buffer, so the data need no
    // terminating zero.
    static std::string ReadText(const std::string& path)
    {
        Buffer buffer;
        if (!ReadFileToBuffer(path, buffer))
            return "(unreadable)";
        return std::string(reinterpret_cast<const char*>(buffer.GetDataPtr()),
                           static_cast<size_t>(buffer.GetDataLen()));
    }

    host::MemorySettingsStore store;
    // Members are destroyed in reverse order, so the scope is released while the store it refers
    // to still exists.
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(store);
    // Declared before the scope, so the working folder is back before the folder goes.
    test::TempFolder folder { "vorn-main-pak" };
    WorkingFolderScope restore;
};

TEST_F(VornAppBaseMainPak, MainPakInTheWorkingFolderServesTheData)
{
    folder.Write("main.pak", OneFileArchive());
    PakApp app;
    app.OpenPak();
    ASSERT_NE(GetPakInterface(), nullptr);
    // The archive holds the name with a backslash and the request uses a forward slash, so this
    // also checks that the lookup treats both alike.
    EXPECT_EQ(ReadText("data/a.txt"), "hello");
}

TEST_F(VornAppBaseMainPak, WithoutMainPakTheDataAreLooseFiles)
{
    std::filesystem::create_directories(folder.path + "data");
    folder.Write("data/a.txt", "loose");
    PakApp app;
    app.OpenPak();
    // A missing archive is not an error: no pak is installed, and reading goes to the disk.
    EXPECT_EQ(GetPakInterface(), nullptr);
    EXPECT_EQ(ReadText("data/a.txt"), "loose");
}

TEST_F(VornAppBaseMainPak, APakInstalledBeforeStays)
{
    folder.Write("main.pak", OneFileArchive());
    // This pak has no archive added to it, while a readable main.pak lies in the folder. The
    // failed read below proves that OpenPak neither replaced it nor added the file to it.
    SetPakInterface(std::make_unique<WinPak>(uint8_t { 0x5A }));
    PakInterface* installed = GetPakInterface();
    PakApp app;
    app.OpenPak();
    EXPECT_EQ(GetPakInterface(), installed);
    EXPECT_EQ(ReadText("data/a.txt"), "(unreadable)");
}

TEST_F(VornAppBaseMainPak, ABrokenMainPakIsReportedAndExitsWithCodeOne)
{
    const std::string archive = OneFileArchive();
    struct Row {
        const char* name;
        std::string bytes;
    };
    // Flipping one bit of the first byte is enough to spoil the magic. Twelve bytes cover the
    // magic, version, flags and name length, 4 + 4 + 1 + 1 = 10, and then just "da" of the
    // ten-character name.
    const Row rows[] = {
        { "empty", "" },
        { "wrong magic", std::string(1, static_cast<char>(archive[0] ^ 1)) + archive.substr(1) },
        { "directory cut short", archive.substr(0, 12) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        folder.Write("main.pak", row.bytes);
        // Opening has to stop the program here; falling back to loose files would reach exit(3)
        // and fail the check.
        EXPECT_EXIT(
            {
                PakApp app;
                app.OpenPak();
                std::exit(3);
            },
            ::testing::ExitedWithCode(1), "popup\\(fatal=1\\): main\\.pak is not a readable archive");
    }
}

TEST(VornAppBaseStartup, SecondInstanceRunsBesideTheFirstWithoutSingleInstance)
{
    struct Row {
        const char* name;
        bool singleInstance;
        bool screenSaver;
    };
    // The second row starts with singleInstance set and expects it cleared, so it covers the
    // screen-saver rule; in both rows another instance is reported as running.
    static const Row rows[] = {
        { "single instance off", false, false },
        { "screen-saver mode clears single instance", true, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Record record;
        HookLoggingApp app(record);
        app.switchedPlatform->anotherInstance = true;
        app.singleInstance = row.singleInstance;
        app.screenSaver = row.screenSaver;
        app.InitApp();
        EXPECT_TRUE(app.initDone);
        EXPECT_FALSE(app.singleInstance);
        // Checks that the other instance gets no signal; whether the platform was asked about it
        // is left open.
        EXPECT_EQ(std::find(record.log.begin(), record.log.end(), "signal other instance"), record.log.end());
    }
}

TEST(VornAppBaseStartup, InstanceMessageBringsTheWindowForward)
{
    struct Row {
        const char* name;
        int64_t param;
        bool minimized;
        std::vector<std::string> expected;
    };
    // The ignored message is sent to a minimised window, so a wrong reaction would log both calls.
    // In the first row the restore must come before the raise.
    const Row rows[] = {
        { "minimised: restored, then raised", 0, true, { "show window 9", "bring to front" } },
        { "not minimised: raised", 0, false, { "bring to front" } },
        { "other messages are ignored", 1, true, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Record record;
        HookLoggingApp app(record);
        app.switchedPlatform->minimized = row.minimized;
        app.HandleInstanceMessage(row.param, 0);
        EXPECT_EQ(record.log, row.expected);
    }
}

// Gives a chosen answer about the 3D test; the 3D state itself is set from outside through the
// inherited is3D.
class TestDisplay : public DDInterface {
public:
    TestDisplay(VornAppBase* owner, bool testClean) : DDInterface(owner, -1), clean(testClean) {}
    bool Is3DTestClean() override { return clean; }

    bool clean = false;
};

// Three states, because a missing value and a stored false lead to different behaviour at exit:
// the first may bring up the question, the second is updated without asking.
enum class Stored3D { None, False, True };

constexpr const char* TestKey = "TestCo\\Game";

// size goes in as the room in bytes and comes back as the stored length. EXPECT is used because
// ASSERT needs a function that returns void. The first byte is enough to tell the stored 0 from 1.
Stored3D ReadIs3D(host::MemorySettingsStore& store)
{
    uint32_t type = 0;
    uint8_t bytes[4] = {};
    uint32_t size = sizeof bytes;
    if (!store.ReadValue(host::SettingsHive::CurrentUser, std::string("SOFTWARE\\") + TestKey, "Is3D", type, bytes,
                         size))
        return Stored3D::None;
    EXPECT_EQ(type, host::SettingTypeNumber);
    EXPECT_EQ(size, 4u);
    return bytes[0] != 0 ? Stored3D::True : Stored3D::False;
}

TEST(VornAppBaseStartup, HardwareAccelerationQuestionAtExit)
{
    struct Row {
        const char* name;
        bool changed;
        Stored3D before;
        bool testClean;
        bool displayIs3D;
        int32_t answer;
        bool expectAsked;
        Stored3D expectAfter;
        bool expectConfirm;
    };
    // The question is asked when the setting changed, nothing is stored yet, the test is not clean
    // and the display is in 3D. In the other rows with a change and 3D, the answer No would store
    // nothing, so a question asked by mistake would show up in the stored value too.
    static const Row rows[] = {
        { "3D setting unchanged", false, Stored3D::None, false, true, host::IDYES, false, Stored3D::None, false },
        { "asked, Yes keeps 3D", true, Stored3D::None, false, true, host::IDYES, true, Stored3D::True, false },
        { "asked, No stores nothing", true, Stored3D::None, false, true, host::IDNO, true, Stored3D::None, false },
        { "display not in 3D: nothing", true, Stored3D::None, false, false, host::IDYES, false, Stored3D::None, false },
        { "clean test: stored and confirmed", true, Stored3D::None, true, true, host::IDNO, false, Stored3D::True,
          true },
        { "already stored: updated, confirmed", true, Stored3D::False, false, true, host::IDNO, false, Stored3D::True,
          true },
        { "already stored, now 2D", true, Stored3D::True, true, false, host::IDNO, false, Stored3D::False, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host::MemorySettingsStore store;
        // Declared after the store so that it is released first, and before the application, which
        // writes the setting while it is being destroyed.
        auto storeScope = host::InstallSettingsStore(store);
        if (row.before != Stored3D::None) {
            const uint8_t bytes[4] = { static_cast<uint8_t>(row.before == Stored3D::True ? 1 : 0), 0, 0, 0 };
            ASSERT_TRUE(store.WriteValue(host::SettingsHive::CurrentUser, std::string("SOFTWARE\\") + TestKey,
                                         "Is3D", host::SettingTypeNumber, bytes, sizeof bytes));
        }
        Record record;
        {
            // The inner block ends the application's life, and that is when the question is asked
            // and the setting stored; the checks follow after it.
            HookLoggingApp app(record);
            app.registryKey = TestKey;
            app.companyName = "TestCo";
            app.is3DChanged = row.changed;
            // The application takes over the raw pointer and destroys the display itself.
            app.display = new TestDisplay(&app, row.testClean);
            app.display->is3D = row.displayIs3D;
            app.switchedPlatform->boxAnswer = row.answer;
        }
        // ASSERT, because the lines below index into the vector. One question gives two strings,
        // caption and text.
        ASSERT_EQ(record.boxes.size(), row.expectAsked ? 2u : 0u);
        if (row.expectAsked) {
            EXPECT_EQ(record.boxes[0], "TestCo Hardware Acceleration Confirmation");
            EXPECT_EQ(record.boxes[1],
                      "Hardware Acceleration was switched on during this session.\r\n"
                      "If this resulted in slower performance, it should be switched off.\r\n"
                      "Would you like to keep Hardware Acceleration switched on?");
            EXPECT_EQ(record.boxFlags[0], host::MB_YESNO | host::MB_ICONQUESTION);
        }
        EXPECT_EQ(ReadIs3D(store), row.expectAfter);
        const bool confirmed =
            std::find(record.log.begin(), record.log.end(), "confirm 3D") != record.log.end();
        EXPECT_EQ(confirmed, row.expectConfirm);
    }
}

TEST(VornAppBaseStartup, HardwareAccelerationAnswerSetsTheDisplaysFlag)
{
    for (const int32_t answer : { host::IDYES, host::IDNO }) {
        SCOPED_TRACE(answer);
        host::MemorySettingsStore store;
        auto storeScope = host::InstallSettingsStore(store);
        Record record;
        // Starts as false, so the Yes case also fails if the display is never destroyed.
        bool is3DAtDestruction = false;
        // Looks at the flag when the display is destroyed, after the question.
        class WatchedDisplay : public TestDisplay {
        public:
            WatchedDisplay(VornAppBase* owner, bool* seen) : TestDisplay(owner, false), watched(seen) {}
            // is3D belongs to a base class and is still alive in this destructor. The value is
            // copied out through the pointer because the display is gone when the test checks it.
            ~WatchedDisplay() override { *watched = is3D; }
            bool* watched = nullptr;
        };
        {
            HookLoggingApp app(record);
            app.registryKey = TestKey;
            app.is3DChanged = true;
            app.display = new WatchedDisplay(&app, &is3DAtDestruction);
            app.display->is3D = true;
            app.switchedPlatform->boxAnswer = answer;
        }
        EXPECT_EQ(is3DAtDestruction, answer == host::IDYES);
    }
}

// The three display answers the exit question and the video statistics ask the application.
TEST(VornAppBaseStartup, DisplayStatsAreTheDisplaysAnswersAndFalseWithoutADisplay)
{
    class AnsweringDisplay : public DDInterface {
    public:
        AnsweringDisplay(VornAppBase* owner, bool passed, bool clean, bool prefers)
            : DDInterface(owner, -1), testPassed(passed), testClean(clean), prefersHardware(prefers)
        {
        }
        bool Is3DTestPassed() override { return testPassed; }
        bool Is3DTestClean() override { return testClean; }
        bool PrefersHardware3D() override { return prefersHardware; }

        bool testPassed;
        bool testClean;
        bool prefersHardware;
    };
    struct Row {
        const char* name;
        bool passed;
        bool clean;
        bool prefers;
    };
    // Each of the first three rows sets a single answer, so two swapped getters would be noticed;
    // the last row shows that the answers do not exclude each other.
    static const Row rows[] = {
        { "passed only", true, false, false },
        { "clean only", false, true, false },
        { "prefers hardware only", false, false, true },
        { "all three", true, true, true },
    };
    Record record;
    HookLoggingApp app(record);
    // No display has been set yet, and the getters must cope with the null pointer.
    EXPECT_FALSE(app.GetDisplayStat());
    EXPECT_FALSE(app.GetDisplayStat2());
    EXPECT_FALSE(app.GetDisplayStat3());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The application holds a raw pointer, so the old display is deleted before it is
        // replaced; deleting null on the first pass does nothing. The last display is left for the
        // application to destroy.
        delete app.display;
        app.display = new AnsweringDisplay(&app, row.passed, row.clean, row.prefers);
        EXPECT_EQ(app.GetDisplayStat(), row.passed);
        EXPECT_EQ(app.GetDisplayStat2(), row.clean);
        EXPECT_EQ(app.GetDisplayStat3(), row.prefers);
    }
}

} // namespace
} // namespace Vorn
