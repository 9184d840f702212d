#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/base/StartTimeline.h"
#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "VornAppFramework/resources/WinPak.h"
#include "VornAppFramework/sound/MusicInterface.h"
#include "VornAppFramework/sound/SoundManager.h"
#include "VornAppFramework/userdata/UserDataMgr.h"
#include "VornAppFramework/widgets/Dialog.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/fs/Fs.h"
#include "host/msgbox/MsgBox.h"
#include "host/process/Process.h"
#include "host/time/Time.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Vorn {

namespace {

// The framework's own archive, in the working folder.
constexpr const char* MainPakName = "main.pak";

// Thread priorities as the platform takes them.
constexpr int32_t NormalPriority = 0;
constexpr int32_t AboveNormalPriority = 1;

uint32_t LoadingThreadEntry(void* argument)
{
    auto* app = static_cast<VornAppBase*>(argument);
    NameStartThread("loading");
    MarkStartStep("loading thread runs");
    app->LoadingThreadProc();
    MarkStartStep("loading thread done");
    // Release order: whatever the hook built is visible to the main thread once it sees the flag.
    app->loadingThreadDone.store(true, std::memory_order_release);
    return 0;
}

// At exit, after a run that changed the 3D setting: keeps "Is3D" in step with the display. When
// nothing is stored yet and the display's 3D test was not clean (so it may have been a bad choice),
// the player is asked whether to keep 3D on.
void AskToKeepHardwareAcceleration(VornAppBase& app)
{
    if (!app.is3DChanged)
        return;
    bool stored = false;
    bool asked = false;
    if (!app.RegistryReadBoolean("Is3D", stored) && !app.GetDisplayStat2()) {
        if (!app.Is3DAccelerated())
            return;
        const DualString caption = DualString(app.companyName) + " "
            + app.GetString("HARDWARE_ACCEL_CONFIRMATION", "Hardware Acceleration Confirmation");
        const DualString text = app.GetString("HARDWARE_ACCEL_SWITCHED_ON",
                                              "Hardware Acceleration was switched on during this session.\r\n"
                                              "If this resulted in slower performance, it should be switched off.\r\n"
                                              "Would you like to keep Hardware Acceleration switched on?");
        const int32_t answer =
            app.platform->MessageBox(text, caption, host::MB_YESNO | host::MB_ICONQUESTION, true);
        app.display->is3D = answer == host::IDYES;
        // On No nothing is stored, so the next run decides afresh.
        if (!app.display->is3D)
            return;
        asked = true;
    }
    app.RegistryWriteBoolean("Is3D", app.Is3DAccelerated());
    if (!asked && app.Is3DAccelerated())
        app.platform->Confirm3DAcceleration();
}

// Chooses the demo file and, when playing, opens it; a demo that cannot be played ends the
// program as an error after saying why.
void SetupDemo(VornAppBase& app)
{
    if (app.recordingDemo) {
        if (app.recordNum > 0)
            app.SetupRecordFile(app.recordNum);
        app.demoBuffer.Clear();
        app.lastDemoUpdate = app.updateCount;
        return;
    }
    if (!app.playingDemo)
        return;
    if (app.playNum >= 0)
        app.SetupPlayFile(app.playNum);
    std::string error;
    if (!app.OpenDemo(error)) {
        app.Popup(DualString(error), false);
        app.DoExit(1);
    }
}

// The recording starts with the display header written when the display was made; the player
// takes it right after its own window exists. Another first record is left to the replay.
void ReadDemoDisplayHeader(VornAppBase& app)
{
    if (!app.playingDemo || !app.demoNeedHeader || !app.ReadDemoTimingBlock())
        return;
    app.demoNeedHeader = false;
    if (app.demoShortForm || app.demoNextType != 23 || app.updateCount != app.lastDemoUpdate)
        return;
    app.demoNeedHeader = true;
    app.windowed = app.demoBuffer.ReadBoolean();
    app.refreshRate = app.demoBuffer.ReadByte();
}

// Saves that were killed in the middle (the program ended by force, the machine off) leave their
// temporary files in the folders where the settings and the user files are written, and in the
// folders right below the user data folder (the players').
void RemoveAbandonedSaves(VornAppBase& app)
{
    std::vector<std::string> folders { host::ConfigFolderPath() };
    for (const std::string& base : { app.userData->GetConfiguredFolder(), UserDataMgr::GetGlobalFolder() }) {
        std::vector<host::FolderEntry> entries;
        if (base.empty() || !host::ListFolder(base, entries))
            continue;
        folders.push_back(base);
        for (const host::FolderEntry& entry : entries) {
            // A link leads out of the program's folders.
            if (entry.isFolder && !entry.isLink)
                folders.push_back(base + entry.name + "/");
        }
    }
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        if (const size_t removed = host::RemoveAbandonedTemporaries(folder); removed > 0)
            OutputDebug("%s: %zu temporary files of saves that were cut off removed", folder.c_str(), removed);
    }
}

// Cleared again however makeApp leaves.
struct DesktopPlatformScope {
    DesktopPlatformScope() { VornAppBase::constructDesktopPlatform = true; }
    ~DesktopPlatformScope() { VornAppBase::constructDesktopPlatform = false; }
    DesktopPlatformScope(const DesktopPlatformScope&) = delete;
    DesktopPlatformScope& operator=(const DesktopPlatformScope&) = delete;
};

} // namespace

int VornAppBase::RunProgram(std::unique_ptr<VornAppBase> (*makeApp)())
{
    MarkStartStep("program entry");
    host::BeginStartupHeap();
    // TODO: clear the display layer's start flag once the display back end has one.
    // The real window and message pump from the constructor on; a platform that makeApp
    // installs afterwards (a test double) stays.
    std::unique_ptr<VornAppBase> app;
    {
        DesktopPlatformScope desktop;
        app = makeApp();
    }
    MarkStartStep("application made");
    app->InitApp();
    app->Start();
    app->Shutdown();
    app.reset();
    return 0;
}

void VornAppBase::InitApp()
{
    mainThreadId = platform->GetCurrentThreadId();
    if (shutdown)
        return;
    platform->Init();
    MarkStartStep("platform ready");
    if (!cmdLineParsed)
        ParseCommandLine();
    if (IsScreenSaver())
        singleInstance = false;
    ChangeToProgramDir();
    OpenPak();
    if (platform->IsAnotherInstanceRunning())
        SwitchToOtherInstance();

    randomSeed = host::TickCountMs();
    SRand(randomSeed);

    {
        // The program's own data loads before the demo is chosen and opened: a recording starts
        // empty after it, so neither side may take these reads into or out of the demo.
        const bool playing = playingDemo;
        const bool recording = recordingDemo;
        playingDemo = false;
        recordingDemo = false;
        MarkStartStep("pak open");
        LoadData();
        PostLoadHook();
        MarkStartStep("data loaded");
        playingDemo = playing;
        recordingDemo = recording;
    }
    SetupDemo(*this);
    ReadFromRegistry();
    ClampPreferredSize();
    RemoveAbandonedSaves(*this);
    userData->Load();
    MarkStartStep("user data loaded");
    // A demo's replay draws what its recording drew: both start from the demo's seed.
    std::srand(recordingDemo || playingDemo ? randomSeed : host::TickCountMs());
    PreDisplayHook();
    // Until a display gives its own presentation rectangle, window and logical coordinates agree.
    const Rect logicalRect(0, 0, width, height);
    widgetManager->SetInputRects(logicalRect, logicalRect);
    MakeWindow();
    MarkStartStep("window made");
    ReadDemoDisplayHeader(*this);
    InitSound();
    MarkStartStep("sound ready");
    SetSfxVolume(sfxVolume);
    SetMusicVolume(musicVolume);
    if (screenSaver)
        SetCursor(CursorKind::Hidden);
    Init();
    MarkStartStep("game initialised");
    initDone = true;
}

void VornAppBase::Start()
{
    if (shutdown)
        return;
    running = true;
    if (autoStartLoadingThread)
        StartLoadingThread();
    platform->ShowWindow(ShowCommandNormal);
    mainLoopActive = true;
    lastTimerTick = host::TickCountMs();
    lastInputTick = lastTimerTick;
    if (!runMainLoop)
        return;

    MarkStartStep("main loop starts");
    MainLoop();
    if (running) {
        running = false;
        ProcessDelayedDeletes();
        mainLoopActive = false;
        WaitForLoadingThread();
        MainLoopExited();
        WriteToRegistry();
    }
}

void VornAppBase::Shutdown()
{
    // Only the main thread shuts down; another thread's request is carried out by the main loop.
    if (mainThreadId != 0 && platform->GetCurrentThreadId() != mainThreadId) {
        errorPending.store(true, std::memory_order_release);
        return;
    }
    if (shutdown || platform->VetoShutdown())
        return;
    exitLoop = true;
    shutdown = true;
    WaitForLoadingThread();
    if (musicInterface != nullptr)
        musicInterface->StopAllMusic();
    platform->RestoreDisplayMode();

    PreTerminate();
    Cleanup();
    SaveBeforeExit();
    platform->AfterCleanup();
    ImageLib::FreeExtraLibrary();
}

void VornAppBase::UserDataWriteFailed(const std::string& path)
{
    // Shut-down saves come after the last update: nothing can be shown any more.
    if (saveFailureTold || shutdown)
        return;
    saveFailureTold = true;
    // Asked now: the disk may look different by the time the notice shows.
    DualString advice;
    switch (host::FindWriteObstacle(path)) {
    case host::WriteObstacle::NotAFile:
        advice = GetString("SAVE_FAILED_NOT_A_FILE", "Something that is not a file (a folder or a pipe) is in its "
                                                     "place, and the game does not replace it: move it away.");
        break;
    case host::WriteObstacle::UnreadableFile:
        advice = GetString("SAVE_FAILED_UNREADABLE", "The file there cannot be read, and the game does not save "
                                                     "over what it cannot read: make it readable, or move it away.");
        break;
    case host::WriteObstacle::ReadOnlyFolder:
        advice = GetString("SAVE_FAILED_READ_ONLY", "Make that folder writable.");
        break;
    case host::WriteObstacle::DiskFull:
        advice = GetString("SAVE_FAILED_DISK_FULL", "Free some space on its disk.");
        break;
    case host::WriteObstacle::Unknown:
        advice = GetString("SAVE_FAILED_UNKNOWN", "Make that folder writable, or free some space on its disk.");
        break;
    }
    saveFailurePending = GetString("UNABLE_SAVE_FILE", "Unable to save file ") + DualString(path) + DualString("\n\n")
                         + GetString("SAVE_FAILED_ADVICE", "The game goes on and saves again at the next chance. "
                                                           "Until a save works, what you play now is kept only while "
                                                           "the game runs.")
                         + DualString(" ") + advice;
}

void VornAppBase::SaveBeforeExit()
{
    if (registryRead)
        WriteToRegistry();
    // A failed save has said so on standard error; the previous index stays on the disk.
    static_cast<void>(userData->Save());
}

VornAppBase::~VornAppBase()
{
    Shutdown();
    platform->AfterShutdown();
    AskToKeepHardwareAcceleration(*this);

    for (auto& [id, dialog] : dialogMap) {
        widgetManager->RemoveWidget(dialog);
        delete dialog;
    }
    dialogMap.clear();
    dialogList.clear();
    // Objects still waiting for deletion belong to nobody else; nothing can use them any more.
    for (auto& [depth, object] : deferredDeletes)
        delete object;
    deferredDeletes.clear();
    widgetManager.reset();
    resourceManager.reset();
    // TODO: delete the image cache once there is one (the overlay's objects are members).
    // Handles that outlive the application only forget their entries.
    for (auto& [key, entry] : sharedImages)
        delete entry.image;
    sharedImages.clear();
    musicInterface.reset();
    soundManager.reset();
    platform->DestroyWindow();
    // A platform that made no window leaves the display to its owner.
    delete display;
    display = nullptr;
    WaitForLoadingThread();
    TriFillSetAddTable(nullptr);
    SetRetryPrompt(nullptr);
    SetSoundOwner(nullptr);
    SetDefaultImageRegistry(nullptr);
    gVornApp = nullptr;
    WriteDemoFile();
    SetPakInterface(nullptr);
    platform.reset();
    userData.reset();
}

void VornAppBase::InitSound()
{
    if (soundManager == nullptr) {
        std::unique_ptr<SoundManager> made;
        if (!noSound)
            made.reset(platform->CreateSoundManager());
        if (made != nullptr && !made->Initialized())
            made.reset();
        soundManager = made != nullptr ? std::move(made) : std::make_unique<SoundManager>();
    }
    if (musicInterface == nullptr)
        musicInterface.reset(CreateMusicInterface());
}

MusicInterface* VornAppBase::CreateMusicInterface()
{
    if (!noSound && !noMusic) {
        if (MusicInterface* made = platform->CreateMusicInterface(); made != nullptr)
            return made;
    }
    return new MusicInterface();
}

void VornAppBase::StartLoadingThread()
{
    if (loadingThreadStarted)
        return;
    WaitForLoadingThread();
    loadingThreadRunning = true;
    loadingSleep = true;
    platform->SetThreadPriority(nullptr, AboveNormalPriority);
    loadingThreadStarted = true;
    MarkStartStep("loading thread started");
    loadingThreadHandle = CreateThread(&LoadingThreadEntry, this);
    // Without a thread the loading would never end and the loop would wait for it forever.
    if (!loadingThreadHandle.IsValid())
        LoadingThreadEntry(this);
}

void VornAppBase::WaitForLoadingThread()
{
    if (!loadingThreadHandle.IsValid())
        return;
    platform->WaitAndCloseThread(loadingThreadHandle);
    loadingThreadHandle = host::ThreadHandle();
}

bool VornAppBase::CompleteLoadingThread()
{
    if (!loadingThreadDone.load(std::memory_order_acquire) || loadingCompleted)
        return false;
    platform->SetThreadPriority(nullptr, NormalPriority);
    loadingCompleted = true;
    loadingThreadRunning = false;
    MarkStartStep("loading completion seen");
    // Until the loading ends the start's heap holds (unless the application holds it longer).
    host::EndStartupHeap();
    MeasureMemory();
    LoadingThreadCompleted();
    return true;
}

double VornAppBase::GetLoadingThreadProgress()
{
    if (loadingCompleted)
        return 1.0;
    const int32_t total = loadingTotal;
    const int32_t done = loadingDone;
    if (!loadingThreadStarted || total <= 0 || done <= 0)
        return 0.0;
    if (done >= total)
        return 1.0;
    return static_cast<double>(done) / total;
}

host::ThreadHandle VornAppBase::CreateThread(host::ThreadEntry entry, void* argument)
{
    return platform->CreateThread(entry, argument);
}

void VornAppBase::ChangeToProgramDir()
{
    if (changeDirDone)
        return;
    changeDirDone = true;
    if (SkipChangeDir(changeDir))
        return;
    // An empty folder means the executable's path is unknown: the current folder stays. A folder
    // that cannot be entered leaves it too; the data files then report themselves as missing.
    if (!changeDir.empty())
        static_cast<void>(ChangeDir(changeDir));
}

void VornAppBase::LoadResourceManifest()
{
    // DataFolder ends with a separator, or is empty and the path stays relative.
    if (!resourceManager->LoadResourcesFile(DataFolder + "properties/resources.xml"))
        ShowResourceError(true);
}

void VornAppBase::OpenPak()
{
    // A pak installed before (the game's own, or a test's) stays the program's pak.
    if (GetPakInterface() != nullptr)
        return;
    // Without the archive the data are loose files in the working folder, read from the disk.
    host::FileStatus status;
    if (!host::GetFileStatus(MainPakName, status))
        return;
    auto pak = std::make_unique<WinPak>();
    // Carrying on would turn every data file into a puzzling "not found" later.
    if (!pak->AddPakFile(MainPakName)) {
        Popup(DualString(std::string(MainPakName) + " is not a readable archive"), true);
        return;
    }
    SetPakInterface(std::move(pak));
}

void VornAppBase::SwitchToOtherInstance()
{
    if (!singleInstance)
        return;
    platform->SignalOtherInstance();
    // Without a word a second start looks like a failure to start at all.
    std::fprintf(stderr, "%s is already running: its window comes to the front and this copy ends.\n",
                 title.ToNarrowString().c_str());
    DoExit(0);
}

void VornAppBase::HandleInstanceMessage(int64_t param, int64_t /*extra*/)
{
    if (param != 0)
        return;
    if (platform->IsMinimized())
        platform->ShowWindow(ShowCommandRestore);
    platform->BringToFront();
}

} // namespace Vorn
