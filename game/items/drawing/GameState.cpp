/*
 * Answers questions about the running board for code that has no pointer to it, and also plays
 * samples and owns the level's diner pictures. Each board query fetches the board again through
 * the installed application object, so none is kept between calls, and a fixed answer stands in
 * when either is null. The two picture caches are global arrays, so their pictures live until
 * replaced or until the Free functions empty them.
 */
#include "game/items/drawing/GameState.h"

#include "game/items/drawing/GameDrawing.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/sound/SoundInstance.h"
#include "VornAppFramework/sound/SoundManager.h"

namespace Vorn {

int32_t LevelTickCount = 0;
bool CheatSwitch = true;
std::array<std::unique_ptr<MemoryImage>, DinerPictureCount> DinerPictures;
bool UseOldDinerPictures = false;
bool ForceDinerReload = false;

namespace {

constexpr int32_t RelaxMode = 2;
constexpr int32_t IntroBlinkTicks = 150;
constexpr int32_t IntroBlinkPhase = 20;

BoardQueries* CurrentBoard()
{
    GameAppQueries* app = InstalledGameAppQueries();
    return app != nullptr ? app->GetCurrentBoard() : nullptr;
}

bool IsNameCharacter(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' ||
           ch == '.' || ch == '-';
}

} // namespace

bool IsBoardPaused()
{
    BoardQueries* board = CurrentBoard();
    return board != nullptr && board->IsPaused();
}

bool IsBoardWaiting()
{
    BoardQueries* board = CurrentBoard();
    // The waiting flag counts only while the board is paused; on a running board it is not even
    // asked.
    return board != nullptr && board->IsPaused() && board->IsWaitingFlagSet();
}

int32_t GetLevelMode()
{
    BoardQueries* board = CurrentBoard();
    return board != nullptr ? board->GetLevelMode() : 0;
}

BoardLesson* GetBoardTutorial()
{
    BoardQueries* board = CurrentBoard();
    return board != nullptr ? board->GetTutorial() : nullptr;
}

bool IsItemGlowAllowed()
{
    BoardQueries* board = CurrentBoard();
    return board == nullptr || board->AllowsItemGlow();
}

bool IsTutorialRunning()
{
    BoardQueries* board = CurrentBoard();
    return board != nullptr && board->GetTutorial() != nullptr && board->IsTutorialActive();
}

int32_t GetCurrentLevelProgress()
{
    BoardQueries* board = CurrentBoard();
    return board != nullptr ? board->GetLevelProgress() : -1;
}

bool UseAltCondimentIcon(int32_t slot)
{
    return GetLevelMode() == RelaxMode && (slot == 1 || slot == 2 || slot == 4 || slot == 5);
}

bool IsCheatMode()
{
    GameAppQueries* app = InstalledGameAppQueries();
    return app != nullptr && app->CheatsEnabled() && CheatSwitch;
}

bool IsIntroBlinkOn()
{
    // Ticks 0 to 19 divide to 0, which is even, so the blink is on; 20 to 39 give 1 and are off.
    // The last phase, 140 to 149, gives 7, so the blink ends in the off state.
    return LevelTickCount < IntroBlinkTicks && (LevelTickCount / IntroBlinkPhase) % 2 == 0;
}

void PlaySample(int32_t soundId)
{
    if (gVornApp != nullptr)
        gVornApp->PlaySample(soundId);
}

void PlaySamplePitched(int32_t soundId, double semitones)
{
    if (gVornApp == nullptr || gVornApp->soundManager == nullptr)
        return;
    SoundInstance* sound = gVornApp->soundManager->GetSoundInstance(soundId);
    if (sound == nullptr)
        return;
    // The pitch is set before Play so that the sample starts at it.
    sound->AdjustPitch(semitones);
    sound->Play(false, true);
}

bool IsSafeDinerName(const std::string& name)
{
    if (name.empty() || name.find("..") != std::string::npos)
        return false;
    for (const char ch : name) {
        if (!IsNameCharacter(ch))
            return false;
    }
    return true;
}

void LoadDinerImage(int32_t slot, const std::string& name)
{
    // Checked before the cast, which would turn a negative slot into a huge index.
    if (slot < 0 || slot >= DinerPictureCount)
        return;
    std::unique_ptr<MemoryImage>& picture = DinerPictures[static_cast<size_t>(slot)];
    // The name comes from level data: anything that could leave the diner folder is refused.
    const bool safe = IsSafeDinerName(name);
    const std::string path = std::string(UseOldDinerPictures ? "images/diners/old/" : "images/diners/") + name;
    // The folder is part of the comparison, so flipping UseOldDinerPictures causes a reload, while
    // a name differing only in case keeps the picture.
    if (safe && picture != nullptr && !ForceDinerReload &&
        UpperCaseNarrow(picture->requestedPath) == UpperCaseNarrow(path))
        return;
    // Emptied before the checks below, so a refused name never leaves the former diner showing.
    // Raw pointers to the old picture dangle from here on.
    picture.reset();
    if (!safe || gVornApp == nullptr)
        return;
    ImageLoadRequest request(path, true);
    picture.reset(gVornApp->GetImage(request, true, true));
}

void BeginDropHighlight() {}

void EndDropHighlight() {}

void FreeGreyImageCache()
{
    for (std::unique_ptr<MemoryImage>& grey : GreyImageCache)
        grey.reset();
}

void FreeDinerImages()
{
    for (std::unique_ptr<MemoryImage>& picture : DinerPictures)
        picture.reset();
}

} // namespace Vorn
