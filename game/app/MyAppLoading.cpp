// The game data the application loads before its window exists, and the texts it takes from
// the string table.
#include "game/app/MyApp.h"

#include "game/app/MyProfileMgr.h"
#include "game/app/TrophyMgr.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/LevelParser.h"
#include "game/levels/MenuPrototypes.h"
#include "game/levels/TextScanner.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/StartTimeline.h"
#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/resources/VornFileTablePak.h"
#include "VornAppFramework/userdata/ProfileDialogs.h"
#include "VornAppFramework/widgets/Dialog.h"
#include "VornAppFramework/widgets/ProfileDialogTexts.h"
#include "VornAppFramework/widgets/SimpleOptionsDialog.h"
#include "host/msgbox/MsgBox.h"

#include <cstdio>
#include <string>
#include <tuple>
#include <limits>
#include <vector>

namespace Vorn {

namespace {

// The playlist's song id of a number in "SongOrder".
constexpr int32_t SongIdOffset = 9;
// Ties the key under which the application looks up one of its own messages to the string table
// entry that supplies the text. LoadTexts copies every row over with SetString.
struct MessageText {
    const char* id;
    int32_t stringId;
};

// The rows are copied again on each LoadTexts, so a later load in another language replaces the
// texts of the first.
constexpr MessageText MessageTexts[] = {
    { "HARDWARE_ACCEL_NOT_WORKING", StringId::HardwareAccelNotWorking },
    { "HARDWARE_ACCEL_CONFIRMATION", StringId::HardwareAccelConfirmation },
    { "HARDWARE_ACCEL_SWITCHED_ON", StringId::HardwareAccelSwitchedOn },
    { "FATAL_ERROR", StringId::FatalError },
    { "PLEASE_SET_COLOR_DEPTH", StringId::PleaseSetColorDepth },
};

// The partner becomes a folder level of the user data folder: one plain name, nothing that
// could lead elsewhere.
bool IsSafeFolderName(const std::string& name)
{
    // The leading dot rules out "." and ".." as well as hidden folders. Empty is refused here too,
    // although LoadData accepts an empty partner before it asks.
    if (name.empty() || name[0] == '.')
        return false;
    for (const char ch : name) {
        // The ranges are spelled out in ASCII so that the answer does not depend on the locale.
        // Slashes, backslashes, colons and bytes above 127 all fall through to the refusal, while
        // a dot inside the name passes: "a.b" is accepted, "a/b" is not.
        const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                           ch == ' ' || ch == '-' || ch == '_' || ch == '.';
        if (!plain)
            return false;
    }
    return true;
}

// The pictures of the loading thread's groups that the main menu and its first dialogs draw as
// they open: decoded while the loading screen shows. The rest wait for their first use, so that
// start-up does not decode the pictures of every later screen.
const std::vector<std::string> FirstScreenPictures = {
    "IMAGE_MM_MENU", "IMAGE_MM_QUORVANE_ON", "IMAGE_MM_TAVO_ON", "IMAGE_MM_TWO_ON",
    "IMAGE_MM_WELCOME", "IMAGE_MM_WELCOMEBACK", "IMAGE_MM_LOCK", "IMAGE_FLAG_STORY",
    "IMAGE_FLAG_EXPERT", "IMAGE_FLAG_SUPER", "IMAGE_DIALOG_BACK", "IMAGE_DIALOG_BUTTON",
    "IMAGE_DIALOG_BUTTON_BIG", "IMAGE_DIALOG_BUTTON_LEFT", "IMAGE_DIALOG_BUTTON_RIGHT",
    "IMAGE_DIALOG_BUTTON_SMALL", "IMAGE_DIALOG_BUTTON_TINY", "IMAGE_DIALOG_INNER_WINDOW",
    "IMAGE_DIALOG_ROBO_LEFT", "IMAGE_DIALOG_ROBO_RIGHT", "IMAGE_DIALOG_SPARKLE", "IMAGE_EDITBORDER",
    "IMAGE_CHECKBOX", "IMAGE_SLIDER", "IMAGE_SLIDER_BAR", "IMAGE_SCROLLBAR_BAR", "IMAGE_SCROLLBAR_THUMB",
    "IMAGE_SCROLLBAR_UPARROW", "IMAGE_SCROLLBAR_DOWNARROW",
};

// Restores the pak's loose-file switch however the scope ends.
class LooseFilesScope {
public:
    // The old value is taken in the initializer, before the body overwrites it; the destructor
    // needs it to put the switch back.
    LooseFilesScope()
        : previous(VornFileTablePak::GetLooseFilesAllowed())
    {
        VornFileTablePak::SetLooseFilesAllowed(true);
    }
    ~LooseFilesScope() { VornFileTablePak::SetLooseFilesAllowed(previous); }
    // A copy would restore the switch a second time, possibly while the first scope still relies
    // on it.
    LooseFilesScope(const LooseFilesScope&) = delete;
    LooseFilesScope& operator=(const LooseFilesScope&) = delete;

private:
    bool previous = true;
};

} // namespace

// The steps depend on each other: the properties come first because the partner, the song order
// and the final switches are read from them, and the catalogue must exist before the level files
// that name its items. A step that fails for good does not return, so each later step can count on
// the data before it.
void MyApp::LoadData()
{
    // The item type table needs no filling: it is built on first use.
    if (!LoadParams()) {
        // The properties loader has shown what is wrong.
        SaveBeforeExitAndQuit(1);
    }
    // The partner has to be settled before InitAppDataFolder. A refused name is reported and
    // leaves dataSubfolder as it was; start-up goes on.
    const std::string partner = GetNarrowString("Partner", "");
    if (partner.empty() || IsSafeFolderName(partner))
        dataSubfolder = partner;
    else
        std::fprintf(stderr, "quorvane2: the partner name \"%s\" is no folder name; it is left out of the user data folder\n",
                     partner.c_str());
    InitAppDataFolder();
    ReadSongOrder();
    MarkStartStep("properties read");
    LoadTexts();
    MarkStartStep("texts, trophies and story read");

    LoadWithRetry([this] { return coords->LoadFile(CoordsFile, false); }, *coords, "Coords.xml error");
    SetItemCoordsTable(&coords->GetTable());
    // Filled only when empty, so prototypes that are already there are not added again.
    if (GetItemCombiner().prototypes.empty())
        GetItemCombiner().Init();
    MarkStartStep("coordinates read");
    LoadWithRetry([this] { return ReadComplexItemDefinitions(*complexItems, ComplexItemsFile); }, *complexItems,
                  "ComplexItems.xml error");
    BuildItemCatalog(complexItems.get());
    MarkStartStep("complex items read");
    // The level files name their mode menus by the catalogue's names.
    mainLevels->SetMenu(&GetItemCatalog());
    expansionLevels->SetMenu(&GetItemCatalog());
    LoadWithRetry([this] { return mainLevels->LoadGameFile(GameFile); }, *mainLevels, "Game.xml error");
    LoadWithRetry([this] { return expansionLevels->LoadGameFile(ExpansionFile); }, *expansionLevels,
                  "GameExp.xml error");
    // Needs both campaigns loaded, since it copies from the main one into the second.
    mainLevels->CopyRoomLooksTo(*expansionLevels);
    MarkStartStep("level files read");
    challengeAvailable = HasModeLevels(*mainLevels, 12);
    relaxAvailable = HasModeLevels(*mainLevels, 13);
    // The tuples hold copies of the two flags; the loop only reports. A missing mode is not an
    // error that stops start-up.
    for (const auto& [available, stage, mode] : { std::tuple(challengeAvailable, 12, "Challenge"),
                                                  std::tuple(relaxAvailable, 13, "Relax") }) {
        if (!available)
            std::fprintf(stderr, "quorvane2: %s: stage %d does not hold the 8 levels of the %s mode; the mode is hidden\n",
                         GameFile, stage, mode);
    }

    // The property is the opposite of the field: without "FullScreen" the default false makes the
    // game windowed.
    windowed = !GetBoolean("FullScreen", false);
    wsStretch = GetBoolean("FullScreenStretch", false);
    LocalizeFlag = GetBoolean("Localize", false);
    loadingMusic = GetBoolean("LoadingMusic", false);
    SetCheatsEnabled(GetBoolean("Cheat", false));
}

void MyApp::DeferLaterPictures(const std::vector<std::string>& groups)
{
    // The same list of exceptions goes with every group. A picture newly drawn by the main menu's
    // opening belongs in FirstScreenPictures, or its decoding waits until it is first drawn.
    for (const std::string& group : groups)
        resourceManager->DeferGroupPictures(group, FirstScreenPictures);
}

bool MyApp::HasModeLevels(LevelParser& levels, int32_t stage)
{
    constexpr int32_t RestaurantCount = 8;
    const int32_t first = levels.GetStageFirstLevel(stage);
    // This keeps the indices below in range. With first at 60 and 67 levels, 68 > 67 refuses the
    // stage; with 68 levels, indices 60 to 67 are checked.
    if (first < 0 || first + RestaurantCount > levels.GetLevelCount())
        return false;
    for (int32_t i = 0; i < RestaurantCount; ++i) {
        // The eight levels must be consecutive and all of this stage, so a stage with fewer levels
        // fails at the first level of the next one.
        if (levels.GetLevelDef(first + i)->stage != stage)
            return false;
    }
    return true;
}

bool MyApp::LoadParams()
{
    // Lives until the return value has been computed, so the switch is on for the whole load and
    // restored whether it succeeds or fails.
    const LooseFilesScope looseFiles;
    return LoadProperties(ParamsFile, true, false, false);
}

void MyApp::LoadStrings()
{
    // Cleared first, so that a "mac" define from an earlier load does not linger after
    // MacTextsFlag is switched off.
    LocStrings.ClearDefines();
    if (MacTextsFlag)
        LocStrings.AddDefine("mac");
    // Returning at all means the table was read; callers need no check of their own.
    if (ReadLocStrings(StringsFile))
        return;
    Popup(LocStrings.GetErrorText(), false);
    SaveBeforeExitAndQuit(1);
}

void MyApp::LoadTexts()
{
    if (!firstTextLoad)
        trophies->ReleaseBadgeImages();
    LoadStrings();
    // On the first load the complex items have not been read yet, so LoadData builds the catalogue
    // later. Afterwards it is rebuilt here, after the strings that give it its names.
    if (firstTextLoad)
        firstTextLoad = false;
    else
        BuildItemCatalog(complexItems.get());
    // A retry in here may read the string table again, so the dialog and message texts are taken
    // from it only afterwards.
    LoadTrophies();
    LoadWithRetry([this] { return story->LoadFile(StoryParser::File, false); }, *story, "Story.xml error");
    // The player dialogs' thirteen texts and the options dialog's fourteen.
    SetProfileDialogTexts(LocStrings, StringId::ProfileDeleteTitle, StringId::ProfileAdd);
    SetOptionsDialogTexts(LocStrings, StringId::OptionsTitle, StringId::Options3dWarningText);
    for (const MessageText& message : MessageTexts)
        SetString(message.id, GetLocString(message.stringId));
    DialogDefaults& buttons = GetDialogDefaults();
    buttons.yesLabel = GetLocString(StringId::ButtonYes);
    buttons.noLabel = GetLocString(StringId::ButtonNo);
    buttons.okLabel = GetLocString(StringId::ButtonOk);
    buttons.cancelLabel = GetLocString(StringId::ButtonCancel);
    const DualString separator = GetLocString(StringId::ThousandsSeparator);
    // An empty text keeps the separator already in use; of a longer one only the first character
    // counts.
    if (!separator.Empty())
        ThousandsSeparator = static_cast<uint16_t>(separator.CharAt(0));
}

void MyApp::ReadSongOrder()
{
    songOrder.clear();
    const std::string text = GetNarrowString("SongOrder", "");
    TextScanner scanner;
    scanner.text = text.c_str();
    // Zero and negative numbers are skipped without ending the list: "3, 0, 7" gives 12 and 16.
    // Anything but a comma after a number ends it, including the end of the text, so "3; 1" gives
    // only 12.
    for (;;) {
        const int32_t number = scanner.ReadInt(0);
        // A number past the last id could not name a song; it is skipped rather than wrapped.
        if (number > 0 && number <= std::numeric_limits<int32_t>::max() - SongIdOffset)
            songOrder.push_back(number + SongIdOffset);
        scanner.SkipWhitespace();
        if (scanner.text[scanner.position] != ',')
            break;
        ++scanner.position;
    }
}

void MyApp::LoadWithRetry(const std::function<bool()>& load, const KelParser& parser, const std::string& boxTitle)
{
    // The text is asked for after each failure, so the box shows the latest error and not one from
    // before the call.
    LoadWithRetry(load, [&parser] { return parser.GetErrorText(); }, boxTitle);
}

void MyApp::LoadWithRetry(const std::function<bool()>& load, const std::function<DualString()>& errorText,
                          const std::string& boxTitle)
{
    // There is no limit on the attempts. The loop ends only when load() succeeds, because
    // CancelLoading does not return.
    while (!load()) {
        const DualString error = errorText();
        if (MsgBox(error, DualString(boxTitle), host::MB_RETRYCANCEL) == host::IDCANCEL)
            CancelLoading(boxTitle, error);
    }
}

void MyApp::LoadTrophies()
{
    // Captured by reference, so the value outlasts each call of the loader. The first attempt
    // skips LoadStrings, as LoadTexts has just read the table.
    bool retry = false;
    LoadWithRetry(
        [this, &retry] {
            // The definitions live in the string table: a retry reads the fixed file again.
            if (retry)
                LoadStrings();
            retry = true;
            return trophies->Init();
        },
        [this] { return trophies->GetErrorText(); }, "TrophyMgr error");
}

void MyApp::CancelLoading(const std::string& boxTitle, const DualString& error)
{
    // Written before the exit, since the next call does not come back.
    std::fprintf(stderr, "quorvane2: %s: %s\n", boxTitle.c_str(), error.ToNarrowString().c_str());
    SaveBeforeExitAndQuit(1);
}

void MyApp::SaveBeforeExitAndQuit(int exitCode)
{
    // LoadData can get here before the player list has been read, the case that playersLoaded
    // tells apart when saving.
    PreTerminate();
    DoExit(exitCode);
}

} // namespace Vorn
