#pragma once

#include "game/app/GameScreen.h"
#include "game/app/TrophyMgr.h"
#include "game/board/SoundMgr.h"
#include "game/screens/ScreenHelpers.h"

#include "VornAppFramework/resources/RefCount.h"
#include "VornAppFramework/widgets/ButtonListener.h"
#include "VornAppFramework/widgets/CheckboxListener.h"
#include "VornAppFramework/widgets/DialogListener.h"
#include "VornAppFramework/widgets/SimpleDialog.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {

class DialogButton;
class MyApp;
class QuorvaneProfile;
class SimpleCheckbox;
class SimpleLabelButton;
struct LevelDef;

// Where the player picks a restaurant for Challenge (a tile per finished restaurant with its medal)
// or Relax (a restaurant and a meal as radio groups, the earnings and the badge panel) and starts
// it. It always works on the main campaign.
class ModeScreen : public GameScreen, public ButtonListener, public CheckboxListener, public DialogListener,
                   public BurstSoundSink {
public:
    static constexpr int32_t RestaurantCount = 8;
    static constexpr int32_t OptionCount = 4;
    static constexpr int32_t MenuButtonId = 25;
    static constexpr int32_t PlayButtonId = 26;
    static constexpr int32_t FirstRestaurantBoxId = 100;
    static constexpr int32_t FirstOptionBoxId = 200;
    static constexpr int32_t ChallengeStage = 12;
    static constexpr int32_t RelaxStage = 13;

    ModeScreen(MyApp& application, bool challengeMode);
    ~ModeScreen() override;

    void ButtonDepress(int id) override;
    void CheckboxChecked(int id, bool checked) override;
    void DialogButtonPress(int /*dialogId*/, int /*buttonId*/) override {}
    void DialogButtonDepress(int dialogId, int buttonId) override;
    void PlayBurstSound(int32_t soundId, int32_t minGap, float pan, float volume) override;
    void Update() override;
    void Draw(Graphics& g) override;
    void KeyChar(char16_t character) override;
    // Remembers the pointer for the developer keys that act on the tile under it.
    void MouseMove(int mouseX, int mouseY) override;

    // index < 0: the Relax play button with the checked restaurant and meal.
    void StartPlay(int32_t index);
    // Radio behaviour: exactly one box of each group stays checked.
    void SetGroupChecked(std::vector<std::unique_ptr<SimpleCheckbox>>& group, int32_t index, bool checked);

    bool challenge = true;
    bool titleLightsShown = true;
    std::array<BlinkTimer, 2> titleLights;
    std::array<const LevelDef*, RestaurantCount> restaurantLevels {};
    // The highest restaurant open in the modes, -1 for none.
    int32_t lastRestaurant = -1;
    std::unique_ptr<DialogButton> menuButton;
    std::vector<std::unique_ptr<SimpleLabelButton>> tileButtons;
    std::unique_ptr<DialogButton> playButton;
    std::vector<std::unique_ptr<SimpleCheckbox>> restaurantBoxes;
    std::vector<std::unique_ptr<SimpleCheckbox>> optionBoxes;
    std::unique_ptr<SimpleCheckbox> extraBox;
    // The Relax page's badge for the money shown; null without one.
    RefPtr<RelaxBadgeInfo> badge;
    // The developer keys' Relax money in place of the player's; -1 for none.
    int32_t relaxMoneyOverride = -1;

private:
    void BuildWidgets();
    void RemoveWidgets();
    std::unique_ptr<SimpleCheckbox> MakeCheckbox(const DualString& label, int32_t id);
    void DrawChallengePage(Graphics& g);
    void DrawRelaxPage(Graphics& g);
    void DrawTitle(Graphics& g, int32_t signString, Image* sign, Image* first, int32_t firstX, int32_t firstY,
                   Image* second, int32_t secondX, int32_t secondY);
    int32_t ShownRelaxMoney() const;
    void RefreshBadge();
    void DrawBadgePanel(Graphics& g);
    // The Challenge tile under the pointer, or -1.
    int32_t TileAt(int32_t pointX, int32_t pointY) const;

    MyApp& app;
    RefPtr<QuorvaneProfile> profile;
    SoundMgr sounds;
    int32_t pointerX = 0;
    int32_t pointerY = 0;
};

// The dialog that explains a mode level: the medal goals of a Challenge level or the money
// power-up of a Relax level. Dialog 13; restaurant < 0 gives one footer button (1000), else two.
class ModeIntroDialog : public SimpleDialog {
public:
    static constexpr int32_t DialogId = 13;

    ModeIntroDialog(const LevelDef& level, int32_t restaurant);

    void Layout();
    void Update() override;
    void Draw(Graphics& g) override;

    bool relax = false;
    int32_t frameCount = 0;

private:
    const LevelDef& level;
    int32_t textHeight = 0;
};

} // namespace Vorn
