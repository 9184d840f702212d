#pragma once

#include "game/board/ParticleMgr.h"
#include "game/board/SoundMgr.h"
#include "game/screens/EndLevelResults.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/ScreenHelpers.h"

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/resources/RefCount.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {

class ButtonWidget;
class Customer;
class Font;

// The results page after a level. Built from the board that has just ended, which it owns from
// then on: it counts the money lines, sorts the customers by hearts, decides goal, expert,
// perfect and their bonus (added to the board's money), records a won level in the player's
// profile and saves it, picks a tip, and reveals it all in a timed animation (ticks of 1/100 s):
// the money lines, the customer rows and average stars, the expert or perfect badge with its
// bonus, then the side panels and the buttons. A click skips to the end. The right button goes
// on (next level, next round, or the same level again), the left one to the main menu and the
// middle one to the map, the story, the credits or the mode screen.
class EndLevelScreen : public LevelScreen {
public:
    enum State : int32_t {
        Waiting = 0,
        MoneyLines = 1,
        Customers = 3,
        Badges = 4,
        Buttons = 5,
        Trophy = 6,
        Lost = 8,
        Final = 10,
    };
    static constexpr int ContinueId = 0;
    static constexpr int MainMenuId = 1;
    static constexpr int MiddleId = 2;
    static constexpr int PanelButtonId = 100;
    // The page hides the buttons below its bottom edge until they slide in.
    static constexpr int32_t HiddenButtonY = 600;
    static constexpr int32_t BadgeKind = 8;
    static constexpr int32_t NoChapter = -1;

    // The board has ended (EndLevel has run); the screen owns it from here.
    EndLevelScreen(MyApp& application, Board* endedBoard);
    ~EndLevelScreen() override;

    void RemovedFromManager(WidgetManager* oldManager) override;
    void Update() override;
    void Draw(Graphics& g) override;
    void KeyChar(char16_t character) override;
    void MouseLeave() override;
    void MouseDownClicks(int mouseX, int mouseY, int clicks) override;
    void LayoutButtons() override;
    void ButtonDepress(int id) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;

    // The animation at once to its end (the trophy panel, when trophies wait, still zooms in).
    void SkipToEnd() override;
    // Runs the steps, without sounds, until the final state, or the trophy state when trophies
    // wait; also while the application is inactive.
    void SkipAll();
    // One tick of the animation; paused while the application is inactive unless evenInactive.
    void Step(bool evenInactive = false);
    void StartAnimation();
    void Continue();

    State GetState() const { return state; }
    int32_t GetSubStep() const { return subStep; }
    int32_t GetTimer() const { return timer; }
    int32_t GetDuration() const { return duration; }
    const HeartsTally& GetTally() const { return tally; }
    const StoryOutcome& GetOutcome() const { return outcome; }
    int32_t GetTotal() const { return total; }
    int32_t GetShownTotal() const { return shownTotal; }
    int32_t GetShownBonus() const { return shownBonus; }
    int32_t GetBonusLineAlpha() const { return bonusLineAlpha; }
    int32_t GetTipIndex() const { return tipIndex; }
    // The chosen tip as the panel shows it: an upgrade the tip names and the player has gives
    // its own description instead.
    const DualString& GetTipText() const { return tipText; }
    int32_t GetStoryChapterDue() const { return storyChapterDue; }
    bool IsLevelUp() const { return levelUp; }
    bool AreTrophiesWaiting() const { return trophiesWaiting; }
    int32_t GetButtonRowY() const { return buttonRowY; }
    ButtonWidget& GetPanelButton() { return *panelButton; }
    DialogButton& GetLeftButton() { return *leftButton; }
    DialogButton& GetMiddleButton() { return *middleButton; }
    DialogButton& GetRightButton() { return *rightButton; }
    ParticleMgr& GetParticles() { return particles; }
    Board* GetBoard() const { return board; }
    // The sound requests started while the sounds were on, for the developer and the tests:
    // (sound id, pitch offset).
    const std::vector<std::pair<int32_t, float>>& GetSoundLog() const { return soundLog; }

    // For the badge particles.
    const Rect& GetCustomersPanelRect() const { return customersPanel; }
    // How long a row's box is when its portraits fit, as last drawn.
    int32_t GetRowsWidth() const { return rowsWidth; }
    FPoint GetSparkTarget() const { return sparkTarget; }
    void SetBonusLineAlpha(int32_t alpha) { bonusLineAlpha = alpha; }
    void SetShownBonus(int32_t value) { shownBonus = value; }
    void SetShownTotal(int32_t value) { shownTotal = value; }
    Font* GetOutlineFont() const { return outlineFont.get(); }
    void PlayScreenSound(int32_t soundId, float pitch, int32_t minGap);

    // The drawers (EndLevelDraw.cpp).
    static Rect GetMoneyBoxRect(int32_t screenWidth);
    static Rect GetSidePanelRect(int32_t screenWidth);
    void DrawModeTitle(Graphics& g);
    void DrawGoalCheck(Graphics& g);
    void DrawMoneyBox(Graphics& g);
    void DrawCustomersPanel(Graphics& g);
    void DrawResultPanels(Graphics& g);
    void DrawChallengePanel(Graphics& g, const Rect& panel);
    void DrawRelaxPanel(Graphics& g, const Rect& panel);
    void DrawRankPanel(Graphics& g, const Rect& panel);
    void DrawTipPanel(Graphics& g);
    void DrawTrophyPanel(Graphics& g);

private:
    void SortCustomers();
    void ComputeResults();
    TipConditions MakeTipConditions() const;
    DualString MakeTipText() const;
    void ChooseTip();
    void RecordResults();
    bool CheckTrophies();
    void OpenTrophyDialog();
    void RenderOnce();
    void HideButtons();
    void PutButtonsInPlace();
    // The last click of a quick run of serving clicks must not land on a button that has just
    // come up under it: the buttons (the panel's too) take clicks only once they have stood in
    // their row, with no transition over the page, for a moment. Once an update.
    void ArmButtons();
    void SetState(State newState, int32_t ticks);
    void NextState();
    void StateTick();
    void NextMoneyLine();
    void StartCustomersState();
    void StarsStep();
    void PlayStarSound(int32_t star);
    void FinishStars();
    void StartBadgeState();
    void NextBadge();
    void StartButtonsState();
    void TrophyState();
    void PlayStartSound();
    bool IsAdventureLike() const;
    // The campaign total the rank panel shows, the relax money the badge panel shows, or the
    // developer's preview of either.
    int32_t RankScore() const;
    int32_t RelaxScore() const;
    bool IsWon() const;
    int32_t SlidingPanelX(int32_t from, int32_t to) const;
    // The developer keys.
    void ForceResult(char16_t key, bool shift);
    void RandomizeHearts();
    void StepScoreOverride(bool up);

    int32_t bonus = 0;
    int32_t bonusLineAlpha = 0;
    int32_t shownBonus = 0;
    FPoint sparkTarget { -1000.0f, -1000.0f };
    int32_t powerupMoney = 0;
    int32_t tipIndex = 0;
    // Made once with the tip's choice: the panel draws it every frame.
    DualString tipText;
    int32_t buttonRowY = -1;
    std::array<std::vector<RefPtr<Customer>>, HeartsTally::Rows> customerRows;
    int32_t sales = 0;
    bool trophiesWaiting = false;
    StoryOutcome outcome;
    HeartsTally tally;
    // Portraits a row shows before "...+n"; 10000 for no limit.
    int32_t rowLimit = 10000;
    int32_t total = 0;
    int32_t shownTotal = 0;
    // How far this level raised the campaign total: a replay adds only what beats the level's
    // best, so the total less this level's money is not the total before it.
    int64_t rankGain = 0;
    // Updates left before the buttons take clicks.
    int32_t buttonArmTicks = 0;
    std::unique_ptr<Font> outlineFont;
    ParticleMgr particles;
    int32_t round = 0;
    Rect customersPanel;
    int32_t rowsWidth = 0;
    int32_t storyChapterDue = NoChapter;
    SoundMgr sounds;
    State state = Waiting;
    int32_t timer = 0;
    int32_t duration = 0;
    int32_t subStep = 0;
    int32_t tips = 0;
    std::unique_ptr<Font> titleFont;
    std::unique_ptr<ButtonWidget> panelButton;
    bool levelUp = false;
    WidgetSlider slides;
    // Cleared while a skip runs: the skipped steps are silent.
    bool soundsOn = true;
    // The developer's preview of the right panel's score; -1 for the real one.
    int32_t scoreOverride = -1;
    std::vector<std::pair<int32_t, float>> soundLog;
};

} // namespace Vorn
