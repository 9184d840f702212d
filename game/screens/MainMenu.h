#pragma once

#include "game/app/GameScreen.h"
#include "game/board/SoundMgr.h"
#include "game/screens/ScreenHelpers.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/RefCount.h"
#include "VornAppFramework/widgets/ButtonListener.h"
#include "VornAppFramework/widgets/DialogListener.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vorn {

class MemoryImage;
class MyApp;
class QuorvaneProfile;
class SimpleLabelButton;

// The title screen: the diner with its sign, whose three title words blink, the menu board with
// the player's name and seven buttons (story, Challenge, Relax, the second campaign, fame,
// options, quit), the trophy shelf, and notices when play modes unlock. After loading it opens
// with the sign and the board dropping in. Typing "credits" shows the credits.
class MainMenu : public GameScreen, public ButtonListener, public DialogListener, public BurstSoundSink {
public:
    static constexpr int NameButtonId = 7;
    static constexpr int ButtonCount = 8;

    explicit MainMenu(MyApp& application);
    ~MainMenu() override;

    void Update() override;
    void Draw(Graphics& g) override;
    void KeyChar(char16_t character) override;
    void ButtonDepress(int id) override;
    void DialogButtonPress(int dialogId, int buttonId) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;
    void PlayBurstSound(int32_t soundId, int32_t minGap, float pan, float volume) override;

    void StartOpening() override;
    void ShowUnlockNotices() override;
    void RefreshPlayer() override;

    // 0 while none runs.
    int32_t openingCounter = 0;
    // -1 while the shelf rests.
    int32_t shelfCounter = -1;
    int32_t shelfLevel = 0;
    bool modesLocked = true;
    bool secondCampaignLocked = true;
    std::array<BlinkTimer, 3> titleWords;
    std::array<std::unique_ptr<SimpleLabelButton>, ButtonCount> buttons;
    // The developer display "Level stage-level" of the player's current level.
    bool levelDisplay = false;
    DualString levelText;
    // Level digits typed (0 to 2); they count again from the first after the timeout.
    int32_t levelDigits = 0;
    int32_t digitTimeout = 0;
    // The diner and its menu board in one picture, for displays that are not 3D accelerated.
    std::unique_ptr<MemoryImage> cachedBackground;
    // The menu board with the player's name, the greeting and the buttons on it, for the opening,
    // where it drops in and rocks as one picture.
    std::unique_ptr<MemoryImage> cachedBoard;

private:
    void MakeButtons();
    void RemoveButtons();
    void HideMissingModes();
    void ShowLockedNotice(int32_t textString);
    void SlideDialog(int dialogId, bool modal, int32_t header, const DualString& lines, int32_t footer, int mode);
    void StepOpening();
    void DrawPlayerArea(Graphics& g);
    void DrawTitleWords(Graphics& g, bool allLit);
    void DrawShelf(Graphics& g);
    void BuildCachedBackground();
    void BuildCachedBoard();
    bool DialogOpen();
    // The keys of cheat mode; see KeyChar.
    void DeveloperKey(char16_t character);
    // The recipe dialog stepping through the catalogue, or with book the player's recipe book.
    void ShowRecipeDialog(bool book);
    void TypeLevelDigit(int32_t digit);
    // Q: every picture of the screens and items loaded, decoded and made ready for the 3D device.
    void PrepareAllPictures();
    // l: the first level of the Test mode on its board, with the board's level choice.
    void StartTestLevel();
    // i: the first customer's introduction.
    void ShowCustomerIntro();
    // o: the item choices made so far; O: the level's items.
    void ShowItemChooser(bool levelItems);

    MyApp& app;
    RefPtr<QuorvaneProfile> player;
    KeySequence creditsKeys;
    // The opening's drop and landing and the title words' buzz.
    SoundMgr sounds;
    // The stage and the first digit of the level being typed.
    int32_t digitStage = 0;
    int32_t firstDigit = 0;
};

} // namespace Vorn
