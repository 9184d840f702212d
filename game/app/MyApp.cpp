#include "game/app/MyApp.h"

#include "game/app/MyProfileMgr.h"
#include "game/app/QuorvaneProfile.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/LevelParser.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/app/SocialLogin.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/devtools/Profiler.h"
#include "VornAppFramework/display/X3DInterface.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/resources/VornFileTablePak.h"
#include "VornAppFramework/userdata/ProfileDialogs.h"
#include "host/fs/Fs.h"
#include "host/shell/Shell.h"

#include <cstdio>

namespace Vorn {

bool LocalizeFlag = false;
bool MacTextsFlag = false;
bool TextsChangedFlag = false;

namespace {

constexpr const char* DemoPrefix = "demos/Quorvane2-";
// The default window grows to this share of the desktop's smaller side.
constexpr float PreferredDesktopShare = 0.55f;
constexpr int32_t MaxPlayerNameLength = 30;
// The start-up player's default name; empty in our data, so that the first start asks.
constexpr int32_t DefaultPlayerString = 646;
// Where "-playdlg" remembers the last demo it played.
constexpr const char* DemoFolderValue = "FileDialog_DemoDir";
constexpr const char* DemoNameValue = "FileDialog_DemoName";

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

    profileMgr = new MyProfileMgr(this, &MyApp::CreateProfile);
    mainLevels = std::make_unique<LevelParser>();
    expansionLevels = std::make_unique<LevelParser>();
    complexItems = std::make_unique<LevelParser>();
    complexItems->SetDefinitionOrder(true);
    coords = std::make_unique<CoordParser>();
    // TODO: the high scores, the story and the trophies join the owned managers with their
    // readers; nothing reads them yet.
    SetGameAppQueries(this);
}

MyApp::~MyApp()
{
    SetGameAppQueries(nullptr);
    // The items keep pointers into the coordinates until their globals are freed.
    if (GetItemCoordsTable() == &coords->GetTable())
        SetItemCoordsTable(nullptr);
    profileMgr = nullptr;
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
    // TODO: the music, the resource groups, the cursors, the playlist, the high scores and the
    // loading screen come here with the screens.
    ProfileMgr::SetUsersFolder("users/");
    profileMgr->GetDialogs().nameLimit = MaxPlayerNameLength;
    static_cast<void>(profileMgr->Load(GetLocString(DefaultPlayerString)));
    playersLoaded = true;
}

void MyApp::LoadingThreadCompleted()
{
    VornAppBase::LoadingThreadCompleted();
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

void MyApp::PreTerminate()
{
    VornAppBase::PreTerminate();
    // A failed save has said so on standard error and stays marked for the next one.
    if (playersLoaded)
        static_cast<void>(profileMgr->Save());
    // TODO: the high scores are saved here once they exist.
}

void MyApp::Cleanup()
{
    VornAppBase::Cleanup();
    // TODO: the screens, the transition and the dialog skin are released here with the screens.
    resourceManager->DeleteResources("");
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
    } else if (key == "-quitafterload") {
        quitAfterLoad = true;
    } else {
        VornAppBase::HandleCommandOption(key, value);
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
    if (!host::ShowOpenFileDialog(request, chosen))
        DoExit(0);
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
    // TODO: the board answers once it exists; until then no level runs.
    return nullptr;
}

bool MyApp::CheatsEnabled()
{
    return debugKeysEnabled;
}

bool MyApp::IsTransitionRunning()
{
    // TODO: the screen transitions come with the screens.
    return false;
}

void MyApp::SetCheatsEnabled(bool on)
{
    CheatSwitch = on;
    if (on)
        debugKeysEnabled = true;
}

} // namespace Vorn
