#include "game/app/MyApp.h"

#include "game/app/AppBoardHost.h"
#include "game/app/HighScoreMgr.h"
#include "game/app/InputScript.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/QuorvaneProfile.h"
#include "game/app/TransitionScreen.h"
#include "game/app/TrophyMgr.h"
#include "game/board/Board.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/drawing/ButtonMakers.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceGroups.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/app/SocialLogin.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/base/StartTimeline.h"
#include "VornAppFramework/devtools/Profiler.h"
#include "VornAppFramework/display/X3DInterface.h"
#include "VornAppFramework/loading/ResourceLoadAhead.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/resources/ImagePrefetch.h"
#include "VornAppFramework/resources/VornFileTablePak.h"
#include "VornAppFramework/sound/MusicInterface.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "VornAppFramework/userdata/ProfileDialogs.h"
#include "host/events/Events.h"
#include "host/fs/Fs.h"
#include "host/process/Process.h"
#include "host/shell/Shell.h"
#include "host/time/Time.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

namespace Vorn {

bool LocalizeFlag = false;
bool MacTextsFlag = false;
bool TextsChangedFlag = false;
std::string LanguageCode;
std::string MakerWebLink = "https://quorvane2.example/";

namespace {

constexpr const char* DemoPrefix = "demos/Quorvane2-";
// The default window grows to this share of the desktop's smaller side.
constexpr float PreferredDesktopShare = 0.55f;
constexpr int32_t MaxPlayerNameLength = 30;
// Where "-playdlg" remembers the last demo it played.
constexpr const char* DemoFolderValue = "FileDialog_DemoDir";
constexpr const char* DemoNameValue = "FileDialog_DemoName";
// Developer keys (key codes): the texts again, and the resource globals again.
constexpr int ReloadTextsKey = 112;
constexpr int ReassignKey = 113;
// With Alt: the current screen's data again.
constexpr int ReloadScreenKey = 'R';
// Seeking this far before its end lets a song end soon.
constexpr int SongEndSeekBytes = 1000000;
// A test's input script is a few hundred lines at most.
constexpr size_t MaxInputScriptSize = 1u << 20;
// The groups the loading thread loads, in order.
constexpr const char* LoadingThreadGroups[] = { "LoadingThread", "Map" };
// The cursor kinds of the game's cursor pictures.
constexpr int32_t PointerCursor = 0;
constexpr int32_t HandCursor = 1;
constexpr int32_t DraggingCursor = 2;
constexpr int32_t TextCursor = 3;

} // namespace

MyApp::MyApp()
{
    companyName = "Zumel";
    fullCompanyName = "Zumel Games";
    productName = "Quorvane2";
    registryKey = "Zumel\\Quorvane2";
    title = DualString("Quorvane 2 v") + DualString(versionString);
    demoPrefix = DemoPrefix;
    demoFileName = demoPrefix + ".dmo";
    width = 800;
    height = 600;
    // The main menu after the loading builds its pictures from the start's heap too.
    host::HoldStartupHeap();
    colorDepth = 32;
    try3D = true;
    appDataBeforeVista = true;
    // LoadData sets the user-data folder up itself, once it knows the partner.
    useAppDataFolder = false;
    muteStopsMusic = true;
    resizable = true;
    desktopFraction = PreferredDesktopShare;
    useBass24 = true;
    resourceManager->SetParamSub("sounds", "sounds");
    ImageLib::SetUnderscoreNameRetry(false);
    ShareTexturesWanted = false;
    // Said when the platform finds no display: in one line, with the reason.
    SetString("YOU_NEED_DIRECTX", DualString("quorvane2"));
    SetString("APP_REQUIRES_DIRECTX", DualString("the game needs a display to show its window"));

    profileMgr = new MyProfileMgr(this, &MyApp::CreateProfile);
    mainLevels = std::make_unique<LevelParser>();
    expansionLevels = std::make_unique<LevelParser>();
    complexItems = std::make_unique<LevelParser>();
    complexItems->SetDefinitionOrder(true);
    coords = std::make_unique<CoordParser>();
    boardHost = std::make_unique<AppBoardHost>(*this);
    highScores = std::make_unique<HighScoreMgr>(this);
    trophies = std::make_unique<TrophyMgr>(*this);
    SetGameAppQueries(this);
}

MyApp::~MyApp()
{
    // Their helpers read through the pak and load through the resource manager; they stop
    // before anything goes.
    loadAhead.reset();
    loadingPrefetch.reset();
    // A board handed over for a transition that never reached its switch point; it is in no
    // widget tree, so nothing else deletes it.
    delete preparedBoard;
    preparedBoard = nullptr;
    // A transition still running when the application goes without its clean-up (a level that
    // ended in a test): the widget tree does not own it.
    if (transition != nullptr) {
        widgetManager->RemoveWidget(transition);
        SafeDeleteLater(transition);
        transition = nullptr;
    }
    // Pictures cached by drawing outside a full run (tests, tools) go while the images' registry,
    // this application, still exists.
    FreeGreyImageCache();
    FreeDinerImages();
    SetGameAppQueries(nullptr);
    // The items keep pointers into the coordinates until their globals are freed.
    if (GetItemCoordsTable() == &coords->GetTable())
        SetItemCoordsTable(nullptr);
    profileMgr = nullptr;
    highScores.reset();
    trophies.reset();
}

Profile* MyApp::CreateProfile()
{
    return new QuorvaneProfile();
}

QuorvaneProfile* MyApp::GetCurrentProfile() const
{
    return dynamic_cast<QuorvaneProfile*>(profileMgr->GetCurrent());
}

LevelParser& MyApp::GetLevelParser() const
{
    const QuorvaneProfile* profile = GetCurrentProfile();
    return profile != nullptr && profile->campaignIndex == 1 ? *expansionLevels : *mainLevels;
}

void MyApp::OpenPak()
{
    host::FileStatus status;
    if (!host::GetFileStatus(PakFile, status))
        return;
    if (!VornFileTablePak::Install(PakFile, 0))
        Popup(DualString(std::string(PakFile) + " is not a readable archive"), true);
}

void MyApp::Init()
{
    if (musicInterface != nullptr)
        static_cast<void>(musicInterface->LoadMusic(LoadingMusicId, "music/loading.ogg"));
    ProfileMgr::SetUsersFolder("users/");
    for (int32_t song = FirstSongId; song <= LastSongId; ++song) {
        const std::string file = "music/music" + std::to_string(song - FirstSongId + 1) + ".ogg";
        if (musicInterface != nullptr && musicInterface->LoadMusic(song, file)) {
            allSongs.push_back(song);
            playlist.push_back(song);
        }
    }
    MarkStartStep("music listed");
    LoadResourceManifest();
    MarkStartStep("resource list read");
    DeferLaterPictures({ std::begin(LoadingThreadGroups), std::end(LoadingThreadGroups) });
    loadingPrefetch = std::make_unique<ImagePrefetch>(resourceManager->GetGroupImageRequests(LoadingThreadGroups[0]));
    loadingPrefetch->Start();
    for (const char* group : { "Init", "LoadingScreen" }) {
        bool loaded = false;
        {
            // A second thread decodes the group's pictures ahead; it has stopped before an error
            // ends the program.
            ImagePrefetch prefetch(resourceManager->GetGroupImageRequests(group));
            prefetch.Start();
            const ImagePrefetch::Install installed(&prefetch);
            loaded = resourceManager->LoadResources(group);
        }
        if (!loaded || !ExtractResourcesByName(*resourceManager, group))
            ShowResourceError(true);
        MarkStartStep(group == std::string("Init") ? "group Init loaded" : "group LoadingScreen loaded");
    }
    // Nothing else loads through the manager until the loading thread has waited for it.
    loadAhead = std::make_unique<ResourceLoadAhead>(
        *resourceManager, LoadingThreadGroups[0],
        std::vector<ResourceManager::ResKind> { ResourceManager::ResKind::Sound, ResourceManager::ResKind::Font });
    loadAhead->Start();
    SetCursorImage(PointerCursor, IMAGE_CURSOR_POINTER);
    SetCursorImage(HandCursor, IMAGE_CURSOR_HAND);
    SetCursorImage(TextCursor, IMAGE_CURSOR_TEXT);
    SetCursorImage(DraggingCursor, IMAGE_CURSOR_DRAGGING);
    LoadPlayers();
    RebuildPlaylist();
    ApplySongOrder();
    // A missing or damaged file leaves the built-in tables; it has said why.
    static_cast<void>(highScores->LoadAndFillDefaults());
    MarkStartStep("players and scores read");
    ShowLoadingScreen();
    MarkStartStep("loading screen made");
}

void MyApp::LoadPlayers()
{
    ProfileMgr::SetUsersFolder("users/");
    profileMgr->GetDialogs().nameLimit = MaxPlayerNameLength;
    // The start-up player's default name; empty in our data, so that the first start asks.
    static_cast<void>(profileMgr->Load(GetLocString(StringId::DefaultPlayer)));
    playersLoaded = true;
}

void MyApp::LoadingThreadProc()
{
    int32_t total = 0;
    for (const char* group : LoadingThreadGroups)
        total += resourceManager->GetNumResources(group);
    loadingTotal.store(total);
    if (loadAhead != nullptr) {
        loadingDone.fetch_add(loadAhead->Finish());
        loadAhead.reset();
    }
    for (const char* group : LoadingThreadGroups) {
        // A second thread decodes the group's pictures ahead (for the first group, since the
        // start-up loads ended); the records still load one by one in their order here.
        std::unique_ptr<ImagePrefetch> prefetch = std::move(loadingPrefetch);
        if (prefetch != nullptr) {
            prefetch->MoveToThisThread();
        } else {
            prefetch = std::make_unique<ImagePrefetch>(resourceManager->GetGroupImageRequests(group));
            prefetch->Start();
        }
        const ImagePrefetch::Install installed(prefetch.get());
        resourceManager->StartLoadResources(group);
        for (;;) {
            if (shutdown.load())
                return;
            if (!resourceManager->LoadNextResource())
                break;
            loadingDone.fetch_add(1);
        }
        if (shutdown.load())
            return;
        if (resourceManager->HadError() || !ExtractResourcesByName(*resourceManager, group)) {
            // Off the main thread this becomes the pending error and a shut-down request.
            ShowResourceError(false);
            return;
        }
        MarkStartStep(group == std::string("Map") ? "group Map loaded" : "group LoadingThread loaded");
    }
    SetupFontsAndSkin();
    MarkStartStep("fonts and skin set up");
}

void MyApp::SetupFontsAndSkin()
{
    // The nano font is too small for the strokes of Chinese, Korean and Japanese.
    const bool eastAsian = LanguageCode == "zh" || LanguageCode == "ko" || LanguageCode == "ja";
    loadedSmallFont.store(eastAsian ? FONT_SMALL : FONT_NANO, std::memory_order_release);
    // Grey copies made before the loading thread replaced their pictures would show the old ones.
    FreeGreyImageCache();
    if (screenFactory != nullptr)
        loadedSkin.store(screenFactory->MakeDialogSkin(), std::memory_order_release);
}

void MyApp::UpdateFrames()
{
    VornAppBase::UpdateFrames();
    if (printResults && firstUpdateMs == 0)
        firstUpdateMs = host::TickCountMs();
    UpdateMusic();
    TextsChangedFlag = false;
    if (inputScript != nullptr) {
        std::string error;
        if (!inputScript->Update(*this, error)) {
            std::fprintf(stderr, "quorvane2: input script: %s\n", error.c_str());
            DoExit(1);
        }
    }
}

void MyApp::DemoPlaybackStopped(const DualString& message)
{
    if (!fastPlay) {
        VornAppBase::DemoPlaybackStopped(message);
        return;
    }
    // A fast replay runs with nobody at the screen to answer a box, and its game would run on
    // with nobody at the controls.
    std::fprintf(stderr, "quorvane2: %s\n", message.ToNarrowString().c_str());
    DoExit(1);
}

void MyApp::LoadingThreadCompleted()
{
    VornAppBase::LoadingThreadCompleted();
    // The loading thread made these last and published them with a release store.
    if (Font* smallFont = loadedSmallFont.load(std::memory_order_acquire))
        SmallButtonFont = smallFont;
    if (DialogSkin* skin = loadedSkin.exchange(nullptr, std::memory_order_acquire)) {
        SetCurrentDialogSkin(skin);
    }
    if (loadTiming) {
        loadTiming = false;
        // The base's developer key stops the profiler and shows its report.
        DebugKey('Q');
    }
    if (quitAfterLoad) {
        std::printf("quorvane2: loaded, quitting\n");
        std::fflush(stdout);
        Shutdown();
    }
}

bool MyApp::Redraw(bool full)
{
    const uint32_t start = printResults ? host::TickCountMs() : 0;
    const bool drew = VornAppBase::Redraw(full);
    if (printResults)
        drawMs += host::TickCountMs() - start;
    if (drew && !mainMenuPresented && GetScreen(ScreenKind::MainMenu) != nullptr) {
        mainMenuPresented = true;
        MarkStartStep("first main menu frame");
        if (startTimeline)
            WriteStartTimeline(stdout);
        host::EndStartupHeap(true);
    }
    return drew;
}

void MyApp::PreTerminate()
{
    if (printResults) {
        std::printf("quorvane2: run updates=%d ms=%u drawms=%llu\n", updateCount, host::TickCountMs() - firstUpdateMs,
                    static_cast<unsigned long long>(drawMs));
        std::fflush(stdout);
    }
    VornAppBase::PreTerminate();
    // A failed save has said so on standard error and stays marked for the next one.
    if (playersLoaded)
        static_cast<void>(profileMgr->Save());
    static_cast<void>(highScores->SaveIfDirty());
}

void MyApp::Cleanup()
{
    VornAppBase::Cleanup();
    RemoveScreens();
    delete preparedBoard;
    preparedBoard = nullptr;
    if (board != nullptr) {
        widgetManager->RemoveWidget(board);
        delete board;
        board = nullptr;
    }
    if (transition != nullptr) {
        widgetManager->RemoveWidget(transition);
        SafeDeleteLater(transition);
        transition = nullptr;
    }
    UpdateScreenFlags();
    ReleaseDialogSkin();
    // A skin the loading thread made but the main thread never took.
    if (DialogSkin* skin = loadedSkin.exchange(nullptr))
        RefPtr<DialogSkin> release(skin);
    // The relax badges borrow loaded pictures.
    trophies->ReleaseBadgeImages();
    DeleteResourceGroup(*resourceManager, "");
    FreeGreyImageCache();
    FreeDinerImages();
    FreeItemGlobals();
}

void MyApp::HandleCommandOption(const std::string& key, const std::string& value)
{
    if (key == "-playdlg") {
        ChooseDemoToPlay();
    } else if (key == "-timeload") {
        ProfileStart();
        loadTiming = true;
    } else if (key == "-starttimeline") {
        startTimeline = true;
    } else if (key == "-quitafterload") {
        quitAfterLoad = true;
    } else if (key == "-inputscript") {
        ReadInputScript(value);
    } else if (key == "-printresults") {
        printResults = true;
    } else if (key == "-fastplay") {
        // The demo plays at full speed: every update runs as soon as the last is done, and a
        // frame shows once a second of game time, the same frames on every machine.
        playingDemo = true;
        fastPlay = true;
        recordingDemo = false;
        fastForwardTo = std::numeric_limits<int32_t>::max();
        fastForwardFrameUpdates = (1000 + updateInterval - 1) / std::max(updateInterval, 1);
    } else if (key == "-shotdir") {
        if (inputScript == nullptr)
            inputScript = std::make_unique<InputScript>();
        inputScript->shotFolder = value.empty() ? value : AddTrailingSlash(value);
    } else {
        VornAppBase::HandleCommandOption(key, value);
    }
}

void MyApp::ReadInputScript(const std::string& path)
{
    std::string source;
    std::string error;
    if (host::ReadWholeFile(path, source, MaxInputScriptSize) != host::ReadStatus::Read)
        error = "cannot be read";
    if (inputScript == nullptr)
        inputScript = std::make_unique<InputScript>();
    if (error.empty() && !inputScript->Parse(source, error))
        error = error.empty() ? "not a script" : error;
    if (!error.empty()) {
        std::fprintf(stderr, "quorvane2: input script %s: %s\n", path.c_str(), error.c_str());
        DoExit(1);
    }
}

void MyApp::ChooseDemoToPlay()
{
    host::OpenFileRequest request;
    request.title = "Choose Demo File";
    request.filters = { { "*.dmo", "Demo Files" } };
    std::string folder;
    // The user data folder is not set up yet (the partner comes with the data): its base will do.
    if (!RegistryReadString(DemoFolderValue, folder) || folder.empty())
        folder = host::UserDataFolder();
    request.startFolder = folder.empty() ? folder : AddTrailingSlash(folder);
    static_cast<void>(RegistryReadString(DemoNameValue, request.startName));
    std::string chosen;
    std::string problem;
    switch (host::ShowOpenFileDialog(request, chosen, problem)) {
    case host::FileDialogOutcome::Chosen: break;
    case host::FileDialogOutcome::Cancelled: DoExit(0);
    case host::FileDialogOutcome::Unavailable:
        // Not a cancel: the player asked for a dialog and saw none, so say why and end as an error.
        std::fprintf(stderr, "quorvane2: -playdlg: no file dialog can be shown: %s\n", problem.c_str());
        DoExit(1);
    }
    RegistryWriteString(DemoFolderValue, GetFileDir(chosen, true));
    RegistryWriteString(DemoNameValue, GetFileName(chosen));
    demoFileName = chosen;
    playingDemo = true;
    recordingDemo = false;
}

void MyApp::ReadFromRegistry()
{
    VornAppBase::ReadFromRegistry();
    SocialLoadState();
}

void MyApp::WriteToRegistry()
{
    VornAppBase::WriteToRegistry();
    SocialSaveState();
}

BoardQueries* MyApp::GetCurrentBoard()
{
    return board;
}

AppBoardHost& MyApp::GetBoardHost()
{
    return *boardHost;
}

bool MyApp::CheatsEnabled()
{
    return debugKeysEnabled;
}

bool MyApp::IsTransitionRunning()
{
    return transition != nullptr;
}

bool MyApp::DebugKey(int key)
{
    const bool cheats = IsCheatMode();
    const auto held = [this](int code) { return widgetManager->keyDown[static_cast<size_t>(code)]; };
    const bool shift = held(host::VK_SHIFT);
    const bool ctrl = held(host::VK_CONTROL);
    if (key == ReloadTextsKey) {
        if (cheats) {
            if (shift) {
                if (ctrl)
                    LocalizeFlag = !LocalizeFlag;
                else
                    MacTextsFlag = !MacTextsFlag;
            }
            LoadTexts();
            TextsChangedFlag = true;
        }
        return true;
    }
    if (cheats && shift && key == ReassignKey) {
        ReassignResourceGlobals(*resourceManager, true);
        return true;
    }
    if (cheats && shift && key == '5')
        return true;
    if (cheats && ctrl && key == 'J') {
        if (musicInterface != nullptr && currentSong >= 0)
            musicInterface->SeekMusicFromEnd(currentSong, SongEndSeekBytes);
        return true;
    }
    if (cheats && ctrl && key >= '0' && key <= '9')
        return true;
    const bool result = VornAppBase::DebugKey(key);
    if (cheats && key == ReloadScreenKey && held(host::VK_MENU))
        ReloadScreenData();
    return result;
}

void MyApp::ReloadScreenData()
{
    if (board != nullptr) {
        // The board's own developer key lays every station and the carried item out again.
        board->DebugKey(u'c');
        return;
    }
    if (screenFactory == nullptr)
        return;
    for (const ScreenKind kind : { ScreenKind::Credits, ScreenKind::Story }) {
        if (GameScreen* screen = GetScreen(kind)) {
            screenFactory->ReloadScreen(*screen);
            return;
        }
    }
}

void MyApp::PreDisplayHook()
{
    // Until the loading screen shows it, no system cursor sits over the full-screen picture.
    if (!windowed)
        platform->ShowCursor(false);
}

void MyApp::SetCheatsEnabled(bool on)
{
    CheatSwitch = on;
    if (on)
        debugKeysEnabled = true;
}

} // namespace Vorn
