#pragma once

#include "game/items/drawing/GameState.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

class Board;
class CoordParser;
class KelParser;
class LevelParser;
class MyProfileMgr;
class Profile;
class QuorvaneProfile;

// The game's program-wide switches of its texts: the localisation switch, the switch to the
// texts of the other desktop ("mac" define), and the flag raised for exactly one update after
// the texts changed.
extern bool LocalizeFlag;
extern bool MacTextsFlag;
extern bool TextsChangedFlag;

// The game's application object: the product's identity and start-up settings, the game's
// managers and parsers, the game data loaded before the window exists, the game's command-line
// options, and saving at shut-down. There is one, made by the program entry; it installs itself
// as the items' application queries for its lifetime.
class MyApp : public VornAppBase, public GameAppQueries {
public:
    // The main campaign's, the second campaign's and the complex items' files.
    static constexpr const char* GameFile = "levels/Game.xml";
    static constexpr const char* ExpansionFile = "levels/GameExp.xml";
    static constexpr const char* ComplexItemsFile = "levels/ComplexItems.xml";
    static constexpr const char* CoordsFile = "levels/Coords.xml";
    static constexpr const char* ParamsFile = "properties/params.xml";
    static constexpr const char* StringsFile = "properties/strings.xml";
    static constexpr const char* PakFile = "Quorvane2.pak";

    // No file is touched here.
    MyApp();
    ~MyApp() override;

    // The pak step of start-up: the game's file-table pak "Quorvane2.pak" in the working folder.
    // Without it the data are loose files; one that is not a readable archive is a fatal error.
    void OpenPak() override;
    // The data-load step of start-up (before the registry and the window), in this order: the
    // params file, the user-data folder, the song order, the texts, the item coordinates and the
    // dishes' prototypes, the complex items, the menu catalogue, both campaigns' level files, and
    // the settings of the params file. A broken params file or string table ends the program
    // with code 1 after its popup; every other file offers Retry and Cancel (LoadWithRetry).
    void LoadData() override;
    // The last step of start-up: the users folder and the start-up player.
    void Init() override;
    // Saves the players and what else is dirty.
    void PreTerminate() override;
    // Releases the game's shared objects and every loaded resource.
    void Cleanup() override;
    // "-playdlg", "-timeload" and "-quitafterload"; anything else goes to the base.
    void HandleCommandOption(const std::string& key, const std::string& value) override;
    void ReadFromRegistry() override;
    void WriteToRegistry() override;
    // Once loading is done: the load time with "-timeload", and the end with "-quitafterload".
    void LoadingThreadCompleted() override;

    // The items' questions to the application.
    BoardQueries* GetCurrentBoard() override;
    bool CheatsEnabled() override;
    bool IsTransitionRunning() override;

    // The profile factory of the player manager: a new QuorvaneProfile with a count of 0.
    static Profile* CreateProfile();
    // The current player, or null when none is chosen.
    QuorvaneProfile* GetCurrentProfile() const;
    // The second campaign's parser while the current player plays it, else the main campaign's.
    LevelParser& GetLevelParser() const;
    LevelParser& GetMainLevelParser() const { return *mainLevels; }
    LevelParser& GetExpansionLevelParser() const { return *expansionLevels; }
    LevelParser& GetComplexItemParser() const { return *complexItems; }
    CoordParser& GetCoordParser() const { return *coords; }
    MyProfileMgr& GetProfileMgr() const { return *profileMgr; }

    // "properties/params.xml" into the property tables, with files the pak lacks read from the
    // disk meanwhile; false after the loader's popup when it is missing or broken.
    bool LoadParams();
    // The string table, with the "mac" define while MacTextsFlag is set; a failure ends the
    // program after its popup.
    void LoadStrings();
    // The string table and every text taken from it: the player dialogs', the application's
    // messages, the dialog buttons and the thousands separator. A later load also rebuilds the
    // menu catalogue, whose names come from the strings.
    void LoadTexts();
    // The song ids of the property "SongOrder" ("3, 1, 7": 12, 10, 16), up to its first entry
    // that is not a number.
    void ReadSongOrder();
    // The cheat switch; on also turns the developer keys on.
    void SetCheatsEnabled(bool on);
    // Loads until load() succeeds: each failure shows the parser's error in a Retry/Cancel box
    // titled boxTitle. Cancel saves what is dirty, writes the error to standard error and ends the
    // program with code 1.
    void LoadWithRetry(const std::function<bool()>& load, const KelParser& parser, const std::string& boxTitle);

    // The board that shows now; the screen switch sets it.
    Board* board = nullptr;
    // Song ids from "SongOrder".
    std::vector<int32_t> songOrder;
    // "LoadingMusic": the loading screen plays the loading music.
    bool loadingMusic = false;
    // "-timeload": the profiler runs from the command line until loading is done.
    bool loadTiming = false;
    // "-quitafterload": the program ends once the game data and the loading are done (tests).
    bool quitAfterLoad = false;

private:
    // "-playdlg": the demo chosen in the desktop's open-file dialog plays; Cancel ends the program
    // with code 0. The dialog starts where the last chosen demo was.
    void ChooseDemoToPlay();
    // Cancel in a data-file error box.
    [[noreturn]] void CancelLoading(const std::string& boxTitle, const DualString& error);
    // Saves what is dirty (PreTerminate), then ends the process at once.
    [[noreturn]] void SaveBeforeExitAndQuit(int exitCode);

    RefPtr<MyProfileMgr> profileMgr;
    std::unique_ptr<LevelParser> mainLevels;
    std::unique_ptr<LevelParser> expansionLevels;
    std::unique_ptr<LevelParser> complexItems;
    std::unique_ptr<CoordParser> coords;
    // The first load of the texts builds nothing twice.
    bool firstTextLoad = true;
    // The player list has been read: only then may it be saved, or an early exit would replace
    // the list on the disk with an empty one.
    bool playersLoaded = false;
};

} // namespace Vorn
