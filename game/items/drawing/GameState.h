#pragma once

#include "VornAppFramework/base/Installed.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Vorn {

class MemoryImage;
class BoardLesson;

// What game code that does not hold the board asks of the running board. The board implements
// it; the game's application hands out the current one.
class BoardQueries {
public:
    // The application is inactive, the board is paused or a modal state holds.
    virtual bool IsPaused() = 0;
    // The board's waiting flag.
    virtual bool IsWaitingFlagSet() = 0;
    // The running level's mode: 0 Adventure, 1 Challenge, 2 Relax, 3 Test.
    virtual int32_t GetLevelMode() = 0;
    // Null when the level has no tutorial.
    virtual BoardLesson* GetTutorial() = 0;
    // A tutorial step is running.
    virtual bool IsTutorialActive() = 0;
    // The progress number of the level being played, -1 while none is loaded: the level's index
    // plus 1 in the first campaign's story, 15 times its restaurant minus 1 in Challenge and Relax.
    virtual int32_t GetLevelProgress() { return -1; }
    // Items may show their highlight glow (a tutorial step may turn it off).
    virtual bool AllowsItemGlow() { return true; }

    virtual ~BoardQueries() = default;
};

// What the shared game state asks of the game's application object, which installs itself for
// its lifetime (SetGameAppQueries).
class GameAppQueries {
public:
    // Null while no board exists.
    virtual BoardQueries* GetCurrentBoard() = 0;
    // The application's cheat setting.
    virtual bool CheatsEnabled() = 0;
    // A screen transition is running.
    virtual bool IsTransitionRunning() = 0;

    virtual ~GameAppQueries() = default;
};

// Null while none is installed; every query below then answers as with no board.
inline GameAppQueries* InstalledGameAppQueries()
{
    return Installed<GameAppQueries>::Get();
}

// Not owned; null withdraws it.
inline void SetGameAppQueries(GameAppQueries* queries)
{
    Installed<GameAppQueries>::Set(queries);
}

// The running level's tick count, copied in by the board every tick. Main thread only, like all
// the state below.
extern int32_t LevelTickCount;
// Second condition of IsCheatMode; the application's cheat setting writes it.
extern bool CheatSwitch;
constexpr int32_t DinerPictureCount = 3;
// The running level's diner pictures, owned here.
extern std::array<std::unique_ptr<MemoryImage>, DinerPictureCount> DinerPictures;
// Diner pictures come from "images/diners/old/" instead of "images/diners/".
extern bool UseOldDinerPictures;
// Loads the pictures again even when the path is unchanged.
extern bool ForceDinerReload;

// False, 0 or null without a board.
bool IsBoardPaused();
bool IsBoardWaiting();
int32_t GetLevelMode();
BoardLesson* GetBoardTutorial();
bool IsTutorialRunning();
// True without a board.
bool IsItemGlowAllowed();
// The running board's level progress; -1 without a board.
int32_t GetCurrentLevelProgress();
// In Relax play the power-up slots 1, 2, 4 and 5 show the money icon.
bool UseAltCondimentIcon(int32_t slot);

bool IsCheatMode();
// The first 1.5 seconds of a level blink in 0.2-second phases, starting on.
bool IsIntroBlinkOn();

void PlaySample(int32_t soundId);
// One octave per 12 semitones; nothing without a sound instance.
void PlaySamplePitched(int32_t soundId, double semitones);

// A diner picture name from level data: letters, digits, "_", "." and "-", without "..".
bool IsSafeDinerName(const std::string& name);
// Loads "images/diners/" (or ".../old/") plus the name into slot 0 to 2, unless the slot already
// holds that file and no reload is forced. An empty or unsafe name, or a failed load, leaves the
// slot empty. Slots outside 0 to 2 change nothing.
void LoadDinerImage(int32_t slot, const std::string& name);

// Drop highlighting is switched off in this game: both do nothing.
void BeginDropHighlight();
void EndDropHighlight();

// The shutdown order is FreeGreyImageCache, FreeDinerImages, then the menu catalogue's
// FreeItemGlobals.
void FreeGreyImageCache();
void FreeDinerImages();

} // namespace Vorn
