#pragma once

#include "game/app/GameScreen.h"
#include "game/app/StoryParser.h"
#include "game/board/SoundMgr.h"
#include "game/items/drawing/GameState.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/resources/RefCount.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

class AppBoardHost;
class Board;
class CoordParser;
class DialogSkin;
class Font;
class HighScoreMgr;
class InputScript;
class KelParser;
class LevelParser;
class MyProfileMgr;
class Profile;
class QuorvaneProfile;
class TransitionScreen;
class TrophyMgr;
class ImagePrefetch;
class ResourceLoadAhead;

// The game's program-wide switches of its texts: the localisation switch, the switch to the
// texts of the other desktop ("mac" define), and the flag raised for exactly one update after
// the texts changed.
extern bool LocalizeFlag;
extern bool MacTextsFlag;
extern bool TextsChangedFlag;
// The language of the texts ("zh", "ko", "ja", ...); empty unless set. The small text font follows
// it when the loading ends.
extern std::string LanguageCode;
// A link to the maker's web site, for a screen that offers one. A setting, not a constant, so
// that a build for another maker can change it in one place.
extern std::string MakerWebLink;

// The game's application object: the product's identity and start-up settings, the game's
// managers and parsers, the game data loaded before the window exists, the game's command-line
// options, and saving at shut-down. There is one, made by the program entry; it installs itself
// as the items' application queries for its lifetime.
class MyApp : public VornAppBase, public GameAppQueries, public SoundOutput {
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
    // The last step of start-up: the loading music, the users folder, the songs, the "Init" and
    // "LoadingScreen" groups, the cursors, the start-up player, the playlist, the high scores, then
    // the loading screen. A group that fails to load ends the program after its popup.
    void Init() override;
    // The player list from "users/" and the start-up player (Init's step).
    void LoadPlayers();
    // Leaves the pixels of the groups' pictures that the first screens do not draw to their first use.
    void DeferLaterPictures(const std::vector<std::string>& groups);
    // Saves the players, then the high scores when they changed.
    void PreTerminate() override;
    // With "-printresults", the time drawing takes is added up for the run's last line.
    bool Redraw(bool full) override;
    // Releases the game's shared objects and every loaded resource.
    void Cleanup() override;
    // "-playdlg", "-timeload", "-quitafterload", "-inputscript" and "-shotdir"; anything else goes
    // to the base.
    void HandleCommandOption(const std::string& key, const std::string& value) override;
    void ReadFromRegistry() override;
    void WriteToRegistry() override;
    // Once loading is done: the load time with "-timeload", and the end with "-quitafterload".
    void LoadingThreadCompleted() override;
    void DemoPlaybackStopped(const DualString& message) override;

    // On the loading thread: the groups "LoadingThread" and "Map", counting each loaded resource,
    // then the small font and the dialog skin. A failing group becomes the pending error and a
    // shut-down request.
    void LoadingThreadProc() override;
    // The loading thread's last step: the small text font for the language (LanguageCode), the
    // grey copies of pictures emptied, and a new dialog skin; the main thread takes font and skin
    // over when it sees the loading complete.
    void SetupFontsAndSkin();
    // The base update, the playlist, then TextsChangedFlag back off.
    void UpdateFrames() override;
    // The game's dialogs are drawn in its skin, which the loading installs at its end; and none is
    // made while a screen that would cover it is still to come (the loading screen shows, or a
    // transition runs).
    bool CanMakeDialogs() override;
    Dialog* NewDialog(int id, bool modal, const DualString& header, const DualString& lines, const DualString& footer,
                      int buttonMode) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;
    void CloseRequested(bool force) override;
    void GotFocus() override;
    void LostFocus() override;
    void SendSuspendEvent() override;
    int AppEvent(int code, AppRequest& request) override;
    // Alt+R with cheats (after the base's keys): the current screen's data again, see
    // ReloadScreenData.
    bool DebugKey(int key) override;
    // The board's stations laid out again, else the credits' text read again, else the story
    // panel shown again.
    void ReloadScreenData();
    // In full screen the system cursor hides until the loading screen shows it.
    void PreDisplayHook() override;

    // The items' questions to the application.
    BoardQueries* GetCurrentBoard() override;
    bool CheatsEnabled() override;
    bool IsTransitionRunning() override;
    // The sounds of the board and the screens play through the application's sound manager.
    SoundManager* GetSoundManager() override { return soundManager.get(); }
    int32_t GetUpdateCount() override { return updateCount; }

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
    StoryParser& GetStoryParser() const { return *story; }
    MyProfileMgr& GetProfileMgr() const { return *profileMgr; }
    HighScoreMgr& GetHighScoreMgr() const { return *highScores; }
    TrophyMgr& GetTrophyMgr() const { return *trophies; }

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
    // Whether the level file holds the eight levels of a mode's stage (12 Challenge, 13 Relax), one
    // per restaurant.
    static bool HasModeLevels(LevelParser& levels, int32_t stage);
    // The cheat switch; on also turns the developer keys on.
    void SetCheatsEnabled(bool on);
    // Loads until load() succeeds: each failure shows the parser's error in a Retry/Cancel box
    // titled boxTitle. Cancel saves what is dirty, writes the error to standard error and ends the
    // program with code 1.
    void LoadWithRetry(const std::function<bool()>& load, const KelParser& parser, const std::string& boxTitle);
    // The same for a loader that is no parser: errorText gives the text of its last failure.
    void LoadWithRetry(const std::function<bool()>& load, const std::function<DualString()>& errorText,
                       const std::string& boxTitle);
    // The trophy definitions from the string table, with their Retry/Cancel box; Retry reads the
    // string table again first.
    void LoadTrophies();

    // The screens. The factory is installed once by the program entry, before start-up.
    void SetScreenFactory(std::unique_ptr<ScreenFactory> factory);
    // Null until one is installed.
    ScreenFactory* GetScreenFactory() const { return screenFactory.get(); }
    // The screen of the kind that shows now, or null.
    GameScreen* GetScreen(ScreenKind kind) const { return screens[static_cast<size_t>(kind)]; }
    bool IsTransitionActive() const { return transition != nullptr; }
    TransitionScreen* GetTransition() const { return transition; }
    void ShowLoadingScreen();
    // fresh: the opening plays (after loading).
    void ShowMainMenu(bool fresh);
    void ShowMainMenuPlain();
    void ShowMainMenuAfterLoading();
    void ShowModeScreen();
    void ShowMapScreen();
    void ShowStoryScreen();
    void ShowCreditsScreen();
    void ShowFameScreen();
    // The prepared board when one was handed over (shown as it is, then forgotten), else a new
    // board that starts the current player's level.
    void ShowBoard();
    // The board, prepared or null, shows at the transition's switch point; the application owns
    // a prepared board from here on.
    void TransitionToBoard(Board* prepared);
    // The developer start of a level: previous steps back one level; kind 0 plays the selected
    // (or highest reached) level, 1 the first Challenge and 2 the first Relax level, any other
    // kind the selection as it is. The board shows at once, without a transition.
    void StartLevelNow(bool previous, int32_t kind);
    void TransitionToMainMenu();
    void TransitionToModeScreen(bool challenge);
    void TransitionToFameScreen();
    void TransitionToCredits(bool keepMusic, int32_t argument);
    // False, changing nothing, for a chapter above 8.
    bool TransitionToStory(int32_t chapter, bool storyFlag);
    void TransitionToMapOrStory(bool askForStory, int32_t stage);
    // The page before the current player's selected level (none selected: the campaign's next
    // level); the very first level of the first campaign starts on its board at once instead.
    void ShowBeginLevelScreen();
    void TransitionToBeginLevel();
    // The board's introduction of its Challenge or Relax level, as dialog 13: centred over the
    // board, its top at most 20 (Challenge) or 100 (Relax), and answered by the board.
    void ShowModeIntroDialog(Board& levelBoard);
    // A level ended: the result sound (medal 0 for the plain won or lost sound, 1 completed, 2
    // expert, 3 perfect; Challenge and Relax wins sound as completed, a perfect Relax round as
    // perfect), the music paused, then the transition to the results page.
    void PlayLevelEndJingle(bool won, int32_t medal);
    // The shown board leaves the widget tree and the results page takes it over.
    void ShowEndLevelScreen();
    // The switch callback runs at the transition's switch point (at once while the no-transition
    // flag is set, which it clears); a running transition is dropped with its callback.
    using SwitchCallback = void (MyApp::*)();
    void TransitionTo(SwitchCallback callback, bool startSound);
    void RemoveScreens();
    void RemoveTransition();
    // The screens below a running transition neither update nor take the mouse.
    void UpdateScreenFlags();
    void SetScreensVisible(bool show);
    // Removed at once, or at the running transition's switch point.
    void KillDialogAfterTransition(int32_t dialogId);
    void ShowOptionsDialog(bool slide);
    // The jukebox, sliding in from the top.
    void ShowJukeboxDialog();
    // The help at the top of the screen, sliding in when slide is set, with the focus.
    void ShowHelpDialog(bool slide);
    // A dialog of the factory (none: nothing) centred at the top, with the focus.
    void ShowTopDialog(std::unique_ptr<Dialog> dialog, bool slide);
    // Saves what is dirty (PreTerminate), then ends the process at once.
    [[noreturn]] void SaveBeforeExitAndQuit(int exitCode);
    // The next TransitionTo switches at once.
    bool noTransition = false;
    // What the next screens show.
    int32_t mapStage = -1;
    int32_t storyChapter = 0;
    bool storyFlag = false;
    int32_t creditsArgument = 0;
    bool creditsKeepMusic = false;
    bool modeChallenge = true;
    // False when the main campaign's level file lacks the mode's levels: the mode is hidden.
    bool challengeAvailable = true;
    bool relaxAvailable = true;

    // Music: ids 0 the loading music, 10 to 20 the songs "music/music1.ogg" to "music11.ogg".
    void PlayNextSong();
    void UpdateMusic();
    void ApplySongOrder();
    void RebuildPlaylist();
    void SetShuffle(bool on);
    // The jukebox's play button: the song once from its start, now; with advance, the playlist
    // does not play it again next when it stood there.
    void PlayJukeboxSong(int32_t song, bool advance);
    // The current song ends soon (a developer key of the jukebox).
    void SkipToSongEnd();
    void PlayLoadingMusic();
    void StopMusic();
    bool IsPlaylistSongPlaying() const { return currentSong >= FirstSongId; }
    // Records the level's track (n - 1 from 2 on) when such a song exists, else -1; plays nothing.
    void PlayMusicTrack(int32_t track);
    void PauseMusic();
    void ResumeMusic();
    static constexpr int32_t LoadingMusicId = 0;
    static constexpr int32_t FirstSongId = 10;
    static constexpr int32_t LastSongId = 20;
    std::vector<int32_t> allSongs;
    std::vector<int32_t> playlist;
    size_t playlistPosition = 0;
    int32_t currentSong = -1;
    bool shuffle = false;
    bool musicPaused = false;
    int32_t selectedTrack = -1;
    bool firstSong = true;
    // The draws of the playlist shuffle; the runtime library's rand unless a test sets another.
    int (*shuffleRandom)() = nullptr;

    // The board that shows now; the screen switch sets it. Owned by the widget tree's owner, the
    // application: removed and deleted like the screens.
    Board* board = nullptr;
    // Handed over by TransitionToBoard until ShowBoard shows it; owned.
    Board* preparedBoard = nullptr;
    // What a board asks of the application; boards are made on it.
    AppBoardHost& GetBoardHost();
    // Song ids from "SongOrder".
    std::vector<int32_t> songOrder;
    // "LoadingMusic": the loading screen plays the loading music.
    bool loadingMusic = false;
    // The loading screen has shown the system cursor; it does so once per run.
    bool systemCursorShown = false;
    // "-timeload": the profiler runs from the command line until loading is done.
    bool loadTiming = false;
    // "-quitafterload": the program ends once the game data and the loading are done (tests).
    bool quitAfterLoad = false;
    // "-inputscript=<file>" (with "-shotdir=<folder>" for its pictures): the player input of a
    // test, run update by update; a script that cannot be read or run ends the program with code 1.
    std::unique_ptr<InputScript> inputScript;
    // "-printresults": each level or round that ends says so in one line on standard output
    // ("quorvane2: result level=... mode=... won=... money=... goal=... served=... lost=..."), for
    // the tests that play the game through.
    bool printResults = false;
    // "-fastplay": the demo plays at full speed and the program ends with it.
    bool fastPlay = false;
    // "-starttimeline": the start-up's steps are written to standard output at the main menu's
    // first frame.
    bool startTimeline = false;
    bool mainMenuPresented = false;
    // With it, the milliseconds spent drawing and the tick count at the first update; the run's
    // last line gives the updates, the milliseconds since the first update and those drawing.
    uint64_t drawMs = 0;
    uint32_t firstUpdateMs = 0;

private:
    void ShowScreen(ScreenKind kind, bool focus);
    void ShufflePlaylist();
    void StartSong(int32_t song);
    // "-playdlg": the demo chosen in the desktop's open-file dialog plays; Cancel ends the program
    // with code 0. The dialog starts where the last chosen demo was.
    void ChooseDemoToPlay();
    void ReadInputScript(const std::string& path);
    // Cancel in a data-file error box.
    [[noreturn]] void CancelLoading(const std::string& boxTitle, const DualString& error);

    RefPtr<MyProfileMgr> profileMgr;
    std::unique_ptr<HighScoreMgr> highScores;
    std::unique_ptr<TrophyMgr> trophies;
    std::unique_ptr<AppBoardHost> boardHost;
    std::unique_ptr<LevelParser> mainLevels;
    std::unique_ptr<LevelParser> expansionLevels;
    std::unique_ptr<LevelParser> complexItems;
    std::unique_ptr<CoordParser> coords;
    std::unique_ptr<StoryParser> story = std::make_unique<StoryParser>();
    std::unique_ptr<ScreenFactory> screenFactory;
    std::array<GameScreen*, ScreenKindCount> screens {};
    // Made by the loading thread at its end; taken by the main thread once loading completed.
    std::atomic<Font*> loadedSmallFont { nullptr };
    std::atomic<DialogSkin*> loadedSkin { nullptr };
    TransitionScreen* transition = nullptr;
    bool repeatGuard = false;
    // The first load of the texts builds nothing twice.
    bool firstTextLoad = true;
    // The player list has been read: only then may it be saved, or an early exit would replace
    // the list on the disk with an empty one.
    bool playersLoaded = false;
    // Decodes the first loading-thread group's pictures from the manifest's load on, beside the
    // start-up groups and while the loading screen fades in; the loading thread takes it over.
    std::unique_ptr<ImagePrefetch> loadingPrefetch;
    // Loads the first loading-thread group's sounds and fonts from the end of the start-up groups
    // on, while the loading screen opens; the loading thread waits for it and then skips them.
    std::unique_ptr<ResourceLoadAhead> loadAhead;
};

} // namespace Vorn
