#pragma once

#include "game/board/SoundMgr.h"

#include "game/levels/DataFiles.h"

#include "VornAppFramework/base/DualString.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vorn {

class Board;
class BoardLesson;
class BoardMenuHost;
class BoardProfile;
class DialogListener;
class Image;
class LevelParser;
class Station;

// Reads a restaurant layout file for a level: places the stations it activates on the board.
// The board asks for one at each level load and drops it when the load ends.
class LayoutReader {
public:
    virtual ~LayoutReader() = default;
    // The named list of stations to place; empty lets the active-station set decide. Empties the
    // active-station set.
    virtual void SetActiveLayout(const std::string& name) = 0;
    // True when the name was not yet in the active-station set.
    virtual bool AddActiveStation(const std::string& name) = 0;
    // A define the layout file's IfDef sections may test (the level's meal).
    virtual void AddDefine(const std::string& name) { static_cast<void>(name); }
    // Reads the file and adds its stations to the board; false with ErrorText set.
    virtual bool Read(const std::string& path) = 0;
    virtual DualString ErrorText() const = 0;
    // The placed station of the layout id; null when it was not placed.
    virtual Station* FindStation(const std::string& id) = 0;
};

// What the board needs of the game's application and of the screens around a level: with the
// sounds' output (SoundOutput) and the data files' reader (DataFiles), whose defaults play nothing
// and read the plain files. The game's application implements it for the board's lifetime; tests
// stand in for it.
class BoardHost : public SoundOutput, public DataFiles {
public:
    virtual ~BoardHost() = default;

    // Null when no player is chosen.
    virtual BoardProfile* GetCurrentProfile() = 0;
    // The level parser of the current campaign.
    virtual LevelParser& GetLevelParser() = 0;
    // Where "levels/" lies; empty for the program folder.
    virtual std::string GetDataFolder() = 0;
    // The layout reader of a level load; null while the game has none.
    virtual std::unique_ptr<LayoutReader> CreateLayoutReader(Board& board) = 0;
    // The board's lessons, asked for once as the board is made; null: the board teaches none.
    virtual std::unique_ptr<BoardLesson> CreateLesson(Board& board);

    // A level did not load: shows the text in the "Game.xml error" box; true for Retry.
    virtual bool AskRetryLevelLoad(const DualString& error) = 0;
    // Cancel after a failed level load: saves the dirty profiles and the high scores and ends the
    // process with exit code 1. Returns only when the process goes on (a test).
    virtual void ExitAfterLevelLoadFailure() = 0;
    // A message that does not stop play.
    virtual void Popup(const DualString& text) = 0;

    // The pointer the game shows where nothing special is under it; the framework's arrow here.
    virtual void SetDefaultCursor();
    // The pointer as a framework cursor kind (CursorKind); a host without a window shows none.
    virtual void SetCursor(int32_t kind) { static_cast<void>(kind); }
    // A picture of the data set ("images/..."), the caller's own; null when there is none, or the
    // host shows none.
    virtual std::unique_ptr<Image> LoadImage(const std::string& path);
    // The localised build: the served customers' moods show as words and stars instead of the
    // pictures with their words baked in.
    virtual bool IsLocalized() { return false; }

    virtual bool IsActive() = 0;
    virtual int32_t GetDialogCount() = 0;
    virtual void AddDemoMarker(const std::string& text) = 0;
    virtual void ResetUpdateTimer() = 0;
    virtual void PlayMusicTrack(int32_t restaurant) = 0;
    // The level ended: the result sound, then the end-level screen.
    virtual void PlayLevelEndJingle(bool won, int32_t medal) = 0;
    virtual void TransitionToMapOrStory(int32_t how, int32_t level) = 0;
    virtual void TransitionToModeScreen(int32_t mode) = 0;
    // Shows the Challenge or Relax introduction (once per player).
    virtual void ShowModeIntro(Board& board) = 0;

    // The level screens: the level results record starts afresh at each level start.
    virtual void ResetLevelResults() = 0;
    // A finished Challenge run goes to the high-score list.
    virtual void SubmitScore(BoardProfile& profile, int32_t restaurant, int32_t money, int32_t round,
                             int32_t served) = 0;
    // The trophies found during the level are forgotten when it ends.
    virtual void ClearPendingTrophies() = 0;
    // The menu, dialogs and developer keys' part of the host; null: the board has none.
    virtual BoardMenuHost* GetMenuHost() { return nullptr; }

    // The tutorial's lesson dialog (BoardLesson::DialogId) over the board, with the footer text
    // and OK button of a plain message, answered to the listener. A host without dialogs shows
    // nothing.
    virtual void ShowLessonDialog(const DualString& header, const DualString& lines, DialogListener& listener);
};

} // namespace Vorn
